#pragma once
// How an OLAP printing's key reaches the cube: each row or column
// parameter's dimension made to stand at the member the key names, and the
// members a parameter's record values name selected in their order.
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

class RDOlapGridRowColumnParameterList;
struct IOlapDimension;
struct IUnknown;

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
