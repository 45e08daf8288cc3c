#pragma once
// The saved-look stream: the looks of a grid's label and cell objects
// written to a legacy archive before the grid is rebuilt, and read back onto
// the objects of the rebuilt grid. A format stands in the stream as its
// class record and its option values; a text object adds its text and its
// three line options, a field object its font and colour, its field format
// and its highlighting items.
//
// The readers take the stream as outside input: a format record must name a
// format of the kind expected (14596 otherwise), sizes must not be negative
// (14598), and an object takes nothing of a look that was not read whole.
#include <cstdint>

struct CRuntimeClass;
class CSArchive;
class RDFieldManager;
class RDFieldObject;
class RDFormatOptionsBase;
class RDReportObject;
class RDTextObject;

namespace VGridLabelLook {

// The class record (CSArchive::writeValueClassSafe: formats have no
// schema), then the option values.
[[nodiscard]] uint32_t writeFormat(CSArchive& archive, const RDFormatOptionsBase& format);
// A new format of the class read, which must be `expected` or derive from
// it, holding the option values read (formulas found or made in
// `context`); the caller owns it. 14596 when no such class is read or the
// object cannot be made; none with any failure.
[[nodiscard]] uint32_t readFormat(CSArchive& archive, RDFieldManager* context, const CRuntimeClass* expected,
    RDFormatOptionsBase*& format);

// The effective object format and border (instance copy, else design
// copy) and the current width and height.
[[nodiscard]] uint32_t writeObjectLook(CSArchive& archive, const RDReportObject& object);
[[nodiscard]] uint32_t readObjectLook(CSArchive& archive, RDFieldManager* context, RDReportObject& object);

// The object look, the text, the maximum number of lines, suppress if
// duplicated and suppress blank embedded field lines; reading lays the text
// out again.
[[nodiscard]] uint32_t writeTextObjectLook(CSArchive& archive, const RDTextObject& object);
[[nodiscard]] uint32_t readTextObjectLook(CSArchive& archive, RDFieldManager* context, RDTextObject& object);

// The object look, the font and colour, the field format, the count of
// highlighting items (16-bit) and each item; reading replaces the object's
// items by those read.
[[nodiscard]] uint32_t writeFieldObjectLook(CSArchive& archive, const RDFieldObject& object);
[[nodiscard]] uint32_t readFieldObjectLook(CSArchive& archive, RDFieldManager* context, RDFieldObject& object);

} // namespace VGridLabelLook
