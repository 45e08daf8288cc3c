#pragma once
// The objects the report structure makes itself, as the designer makes a
// new one (a report format style's lines, boxes, fields and labels): placed
// in a section with the kind's new-object formats and font, ready for
// insertReportObject. The subsystems of the kinds install the makers
// (install); until then no such object can be made and the makers answer
// 14596 "Not supported.".
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinitionInterface;
class RDReportObject;
class RDSection;

namespace RDNewObjects {

struct Makers {
    // A line (a box with `box`) from `start` of `section` to `end` of
    // `endSection` (a later section, or the same), its bounds reaching
    // over the sections between; none when memory is short.
    RDReportObject* (*drawing)(bool box, RDSection* section, const POINT& start, RDSection* endSection,
        const POINT& end);
    // A field object of `section` showing `field` at its natural size; none
    // when it cannot be made.
    RDReportObject* (*field)(RDSection* section, RDFieldDefinitionInterface* field);
    // A text object of `section` holding `text`; none when it cannot be made.
    RDReportObject* (*text)(RDSection* section, const CString& text);
};

// Installs `makers` (kept, not owned; none uninstalls) and returns the
// previous installation.
const Makers* install(const Makers* makers);

// The installed makers' objects, owned by the caller; 14596 without
// makers, 14594 when the maker makes none.
[[nodiscard]] uint32_t makeDrawing(bool box, RDSection* section, const POINT& start, RDSection* endSection,
    const POINT& end, RDReportObject*& object);
[[nodiscard]] uint32_t makeField(RDSection* section, RDFieldDefinitionInterface* field, RDReportObject*& object);
[[nodiscard]] uint32_t makeText(RDSection* section, const CString& text, RDReportObject*& object);

} // namespace RDNewObjects
