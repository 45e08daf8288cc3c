#pragma once
// The form in which the delete-section command keeps a deleted section
// until its undo history goes: a legacy archive of the section's own
// values (its class, code, height, option values, guidelines, name, XML
// tag and object XML flag) and, beside the archive, one entry per object
// in drawing order with the object's rectangle and its clipboard form.
#include "report/objects/RDObjectClipboard.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

class CSArchive;
class CSMemFile;
class RDArea;
class RDAreaCode;
class RDSection;

struct RDSectionUndoObject {
    // Left, top, left + width, top + height in twips.
    RECT bounds{0, 0, 0, 0};
    RDClipboardData data;
};
using RDSectionUndoGeometry = std::vector<RDSectionUndoObject>;

// Opens a storing archive over `file` and writes the section's undo form.
[[nodiscard]] uint32_t saveSectionForUndo(RDSection& section, CSMemFile& file, RDSectionUndoGeometry& geometry);
// Reads the class, makes a section of that kind for `area`, gives it the
// group number and header flag of `areaCode` and section index 0, and
// reads the rest with the definition's field manager. 14596 for a class
// that is none of the seven section kinds (nothing is made); on any
// failure the new section is deleted and `section` is none.
[[nodiscard]] uint32_t restoreSectionForUndo(CSArchive& archive, RDArea* area, const RDAreaCode& areaCode,
    const RDSectionUndoGeometry& geometry, RDSection*& section);
