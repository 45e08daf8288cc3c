#pragma once
// The fonts and colours new objects start with, by the designer's kinds of
// new object (0 field, 1 text, 2 summary field, 3 field heading, 4 group
// name field, 5 chart). The designer's new object options install the source
// that gives them; without one, or when it gives none, every kind starts in
// 10-point Arial, black.
#include <cstdint>

class FontManager;
class LogicalFont;
class RDReportDefinition;

namespace NewObjectFonts {

constexpr int32_t FieldKind = 0;
constexpr int32_t TextKind = 1;
constexpr int32_t SummaryFieldKind = 2;
constexpr int32_t FieldHeadingKind = 3;
constexpr int32_t GroupNameFieldKind = 4;
constexpr int32_t ChartKind = 5;

// The font of a kind from a font manager (none when the source has none) and
// the kind's colour.
struct Source {
    LogicalFont* (*font)(FontManager* manager, int32_t kind);
    uint32_t (*colour)(int32_t kind);
};
// Installs `source` (kept, not owned; none uninstalls); the previous one.
const Source* installSource(const Source* source);

// The report's font of the kind; none without a font manager.
LogicalFont* getFont(RDReportDefinition* definition, int32_t kind);
// The same font from `manager`; none without one.
LogicalFont* getFont(FontManager* manager, int32_t kind);
uint32_t getColour(int32_t kind);

} // namespace NewObjectFonts
