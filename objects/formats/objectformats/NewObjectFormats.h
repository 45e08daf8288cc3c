#pragma once
// The object and border formats new field objects start with, by the value
// type of their field. The designer's new object options install the source
// that gives them; without one, or for a type it has none for, a new object
// keeps the formats it was made with.
#include <cstdint>

class RDAdornmentTypeInterface;
class RDFieldObject;
class RDReportObjectFormatInterface;

namespace NewObjectFormats {

// The formats of an internal field value type; none for a type without
// defaults. The source keeps them.
struct Source {
    const RDReportObjectFormatInterface* (*objectFormat)(int32_t valueType);
    const RDAdornmentTypeInterface* (*borderFormat)(int32_t valueType);
};
// Installs `source` (kept, not owned; none uninstalls); the previous one.
const Source* installSource(const Source* source);

const RDReportObjectFormatInterface* getObjectFormat(int32_t valueType);
const RDAdornmentTypeInterface* getBorderFormat(int32_t valueType);

// A new field object takes the object format, the border format and the
// default field format of its field's value type; the first failing status,
// the object then partly formatted.
[[nodiscard]] uint32_t applyToField(RDFieldObject& object);

} // namespace NewObjectFormats
