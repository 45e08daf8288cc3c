#pragma once
// The clipboard of several objects that a designer host copies and pastes
// through the designer interface: the objects' archive
// ("MultiLumoraObjects": u16 n, then each object's clipboard form), and two
// fixed blocks the host reads for its drop feedback, little-endian and
// zero past the n-th entry:
//   "MultiLumoraObjectDescriptors"   5002 bytes: u16 n, then at 2 + 50 i the
//                                    50-byte descriptor of object i;
//   "MultiLumoraObjectSectionOffset" 2404 bytes: u16 n, two zero bytes, at
//                                    4 + 8 i the host's section offset pair
//                                    (x, y) of object i, at 804 + 16 i the
//                                    object's rectangle (left, top, right,
//                                    bottom) in its section.
// The blocks hold 100 entries; at most 99 objects are copied at once.
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RDClipboardData;
class RDReportObjectList;

namespace MultiObjectClipboard {

constexpr int32_t MaximumObjects = 99;
constexpr size_t DescriptorBlockSize = 5002;
constexpr size_t OffsetBlockSize = 2404;
constexpr size_t DescriptorsAt = 2;
constexpr size_t OffsetPairsAt = 4;
constexpr size_t RectanglesAt = 804;

UINT sectionOffsetFormat();

// The three blocks of the objects, in list order, into `data`; `offsets`
// gives object i's pair when it has an i-th entry, else (0, 0). E_FAIL for
// no object, more than MaximumObjects, a missing object or a descriptor or
// archive that cannot be made; `data` is untouched then.
[[nodiscard]] HRESULT copyObjects(const RDReportObjectList& objects, const std::vector<POINT>& offsets,
    RDClipboardData& data);

} // namespace MultiObjectClipboard
