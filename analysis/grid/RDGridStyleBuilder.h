#pragma once
// Runs a built-in grid style (BuiltInGridStyles) on a grid through its
// style operations, and the operations the styles are written in. Every
// style starts with the reset to "Original", so a style replaces the look
// before it. Label and cell fonts come from the report's font manager;
// without one a style sets options, colours and lines and leaves the label
// and cell formats as they are.
#include "analysis/grid/RDGridFormats.h"
#include "analysis/grid/RDGridStyleOperations.h"

#include <cstdint>

class CString;
class FontManager;

class RDGridStyleBuilder {
public:
    // The default fonts of new report objects a style starts its formats
    // with.
    static constexpr int32_t FieldFont = 0;
    static constexpr int32_t TextFont = 1;
    static constexpr int32_t SummaryFieldFont = 2;

    // Neither is owned; both must outlive the builder.
    RDGridStyleBuilder(RDGridStyleOperations& grid, FontManager* fonts) : m_grid(grid), m_fonts(fonts) {}

    // Style 0 to 17; 18 ("Custom") and beyond change nothing. 14594 when a
    // format cannot be made.
    [[nodiscard]] uint32_t applyStyle(uint32_t index);

    // The whole border block anew, its defaults with these eight values.
    static void setBorderOf(ObjectInGridFmtOptions& format, int32_t left, int32_t right, int32_t top, int32_t bottom,
        uint16_t tightHorizontal, uint16_t dropShadow, uint32_t borderColour, uint32_t background);
    // The font the font manager makes of these; without a font manager, or
    // when it cannot make the face, the format keeps its font.
    void setFontOf(ObjectInGridFmtOptions& format, const CString& face, uint32_t pitch, uint16_t italic,
        uint16_t underline, uint16_t strikeOut, int32_t twips, uint16_t weight) const;
    void setFontBoldItalic(ObjectInGridFmtOptions& format, const CString& face, int32_t twips) const;
    void setFontItalic(ObjectInGridFmtOptions& format, const CString& face, int32_t twips) const;
    void setFontBold(ObjectInGridFmtOptions& format, const CString& face, int32_t twips) const;
    void setFontRegular(ObjectInGridFmtOptions& format, const CString& face, int32_t twips) const;
    // The default font of new objects of `kind` (FieldFont, TextFont,
    // SummaryFieldFont).
    void setNewObjectFont(ObjectInGridFmtOptions& format, int32_t kind) const;
    // Text part: the new-text font; field part: the new-field font; both
    // flags set.
    void setDefaultLabelFonts(TextAndFieldLabelInGridFmt& label) const;
    void setAllGridLines(uint16_t draw, uint32_t colour, int32_t width, int32_t style);

    // The family of a face: swiss for the sans faces, roman for Times New
    // Roman, else none.
    static uint32_t familyOf(const CString& face);

private:
    void resetToOriginal();
    [[nodiscard]] uint32_t applyFormats(uint32_t index);

    RDGridStyleOperations& m_grid;
    FontManager* m_fonts;
};
