#pragma once
// How an OLAP printing's key reaches the cube: each row or column
// parameter's dimension made to stand at the member the key names, and the
// members a parameter's record values name selected in their order.
#include "platform/base/WinTypes.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>
#include <vector>

class RDOlapGridRowColumnParameter;
class RDOlapGridRowColumnParameterList;
struct IOlapDimension;
struct IOlapView;
struct IUnknown;

// The dimension of that matching name ("[Time]") or name on the view's
// orientations `first` to `last` (1 columns, 2 rows, 3 the slicer); none
// when no dimension has it. 31779 when the server fails.
[[nodiscard]] uint32_t FindOlapViewDimension(IOlapView& view, const CString& name, ComPtr<IOlapDimension>& found,
    LONG first = 1, LONG last = 3);

// With one key value per parameter (`changed` set then, else cleared and
// nothing done): for each parameter bound to a field, its dimension (by
// matching name or name) in the viewpoint `query` is made to stand at the member whose
// unique name is the parameter's key value; a dimension the query lacks is
// skipped. `captions` gets, per parameter, the caption of its member
// (empty for a skipped one). 31779 when a server call fails or a key value
// names no member; the dimensions set so far keep their members.
[[nodiscard]] uint32_t ApplyOlapKeyToCube(IUnknown* query, const RDOlapGridRowColumnParameterList& parameters,
    const std::vector<CString>& keyValues, bool& changed, std::vector<CString>& captions);

// The dimension's selection cleared, then the member of each text (its
// path or its value) added in the order of the texts; a text that names no
// member is skipped. 31779 when a server call fails.
[[nodiscard]] uint32_t SelectOlapMembers(IOlapDimension* dimension, const std::vector<CString>& texts);

// Range flags of a parameter's range values.
namespace OlapRangeFlags {
constexpr uint8_t IncludeUpperBound = 1;
constexpr uint8_t IncludeLowerBound = 2;
constexpr uint8_t NoUpperBound = 4;
constexpr uint8_t NoLowerBound = 8;
} // namespace OlapRangeFlags

// The members between `start` and `end` (in the server's member order, at
// the level of the bound end that is given, every level when neither is)
// added to the dimension's selection as `flags` says. 31779 when a server
// call fails or a bound names no member.
[[nodiscard]] uint32_t AddOlapMemberRange(IOlapDimension* dimension, const CString& start, const CString& end,
    uint8_t flags);

// One parameter's values at the current record: discrete texts, or, when
// `rangeFlags` is not empty, a start and an end text per range (flags as
// above) with the bound report parameter's default values.
struct RDOlapParameterValues {
    std::vector<CString> values;
    std::vector<uint8_t> rangeFlags;
    std::vector<CString> defaults;
};

// The dimension's selection made from the values: discrete texts in their
// order; else the defaults, then each range. 14596 when the ranges lack an
// end, 31779 when a server call fails.
[[nodiscard]] uint32_t SelectParameterMembers(IOlapDimension* dimension, const RDOlapParameterValues& values);

// Gives a parameter's values at the current record; a nonzero status ends
// the walk with it.
using RDOlapParameterValueSource =
    std::function<uint32_t(const RDOlapGridRowColumnParameter& parameter, RDOlapParameterValues& values)>;

// Each parameter's dimension, found by name on its own axis (skipped when
// not there), gets the members of the values `valuesOf` gives it. 31779
// when the query is no viewpoint or the server fails.
[[nodiscard]] uint32_t ResolveOlapParameters(IUnknown* query, const RDOlapGridRowColumnParameterList& parameters,
    const RDOlapParameterValueSource& valuesOf);
