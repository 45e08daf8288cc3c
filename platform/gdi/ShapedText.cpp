/*
 * Lays text out on a throwaway memory context that holds one font, then paints the glyph runs on
 * the cairo context the caller passes. Measuring and drawing go through the same layout, so a
 * width asked for beforehand is the advance of what is drawn. The run painter needs only a
 * finished layout and a position, which lets output on a device context share it.
 */
#include "platform/gdi/ShapedText.h"

#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

// A screen memory context with the font selected, for one text.
class ShapingContext {
public:
    ShapingContext(const char16_t* family, double pixels)
    {
        // When no context can be made, m_font stays null and layOut answers false.
        m_dc = CreateCompatibleDC(nullptr);
        if (!m_dc)
            return;
        LOGFONTW logFont{};
        // A negative height asks for the em height instead of the cell height. 12.4 pixels give
        // -12; 0.3 rounds to 0 and is raised to 1, since a height of 0 would ask for a default
        // size.
        logFont.lfHeight = -std::max<int32_t>(1, static_cast<int32_t>(std::lround(std::min(pixels, 4096.0))));
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfQuality = DEFAULT_QUALITY;
        // Stops one short of LF_FACESIZE, so the zeroed structure keeps its terminator.
        for (size_t i = 0; family && family[i] && i + 1 < LF_FACESIZE; ++i)
            logFont.lfFaceName[i] = family[i];
        m_font = CreateFontIndirectW(&logFont);
        if (m_font)
            m_previous = SelectObject(m_dc, m_font);
    }
    ~ShapingContext()
    {
        if (m_dc) {
            // A font still selected cannot be deleted, so it leaves the context first.
            if (m_previous)
                SelectObject(m_dc, m_previous);
            DeleteDC(m_dc);
        }
        if (m_font)
            DeleteObject(m_font);
    }
    // A copy would delete the same context and font a second time.
    ShapingContext(const ShapingContext&) = delete;
    ShapingContext& operator=(const ShapingContext&) = delete;

    // The text laid out, or false when there is no font.
    bool layOut(const char16_t* text, uint32_t count, TextLayout& layout)
    {
        DeviceContext* context = m_font ? FindDC(m_dc) : nullptr;
        const RealizedFont* font = context ? context->realizedFont() : nullptr;
        if (!font)
            return false;
        layout = LayoutText(*context, *font, text, count, false);
        return true;
    }

private:
    HDC m_dc = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_previous = nullptr;
};

} // namespace

void ShowGlyphRuns(cairo_t* cr, const TextLayout& layout, double start, double baseline, bool antialias)
{
    // Without hinting the outlines keep their shape, and only the layout's advances space them.
    // cairo copies the options, so they can be destroyed at once.
    cairo_font_options_t* fontOptions = Cairo().cairo_font_options_create();
    Cairo().cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
    Cairo().cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    Cairo().cairo_font_options_set_antialias(fontOptions, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    Cairo().cairo_set_font_options(cr, fontOptions);
    Cairo().cairo_font_options_destroy(fontOptions);
    double pen = start;
    size_t i = 0;
    while (i < layout.glyphs.size()) {
        SizedFace* face = layout.glyphs[i].face;
        std::vector<cairo_glyph_t> run;
        // A run ends where the face changes: faces A A B make two calls, with the pen running on
        // between them. dy counts upwards and cairo's y downwards, hence the subtraction.
        for (; i < layout.glyphs.size() && layout.glyphs[i].face == face; ++i) {
            run.push_back({layout.glyphs[i].glyph, pen, baseline - layout.glyphs[i].dy});
            pen += layout.glyphs[i].advance;
        }
        Cairo().cairo_set_font_face(cr, face->file->cairoFace(face->syntheticBold, face->syntheticItalic));
        cairo_matrix_t matrix;
        // emX and emY may differ, which stretches the glyphs in one direction.
        Cairo().cairo_matrix_init_scale(&matrix, face->emX, face->emY);
        Cairo().cairo_set_font_matrix(cr, &matrix);
        Cairo().cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
    }
}

double ShapedTextWidth(const char16_t* family, double pixels, const char16_t* text, uint32_t count)
{
    ShapingContext context(family, pixels);
    TextLayout layout;
    return context.layOut(text, count, layout) ? layout.width : 0.0;
}

bool DrawShapedText(cairo_t* cr, const char16_t* family, double pixels, const char16_t* text, uint32_t count, double x,
                    double y)
{
    // The layout points to faces it does not own, and their font stays selected until the painting
    // is done.
    ShapingContext context(family, pixels);
    TextLayout layout;
    if (!cr || !context.layOut(text, count, layout))
        return false;
    ShowGlyphRuns(cr, layout, x, y, true);
    return true;
}

} // namespace gdi
