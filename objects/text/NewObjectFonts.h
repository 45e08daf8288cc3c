#pragma once
// The fonts and colours new objects start with, by the designer's kinds of
// new object (1 text, 2 field, 3 field heading). The designer's own options are not
// kept by this system yet, so every kind starts in its built-in default.
#include <cstdint>

class FontManager;
class LogicalFont;
class RDReportDefinition;

namespace NewObjectFonts {

constexpr int32_t TextKind = 1;
constexpr int32_t FieldKind = 2;
constexpr int32_t FieldHeadingKind = 3;

// The report's font of the kind; none without a font manager.
LogicalFont* getFont(RDReportDefinition* definition, int32_t kind);
// The same font from `manager`; none without one.
LogicalFont* getFont(FontManager* manager, int32_t kind);
uint32_t getColour(int32_t kind);

} // namespace NewObjectFonts
