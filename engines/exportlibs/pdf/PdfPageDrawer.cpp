#include "engines/exportlibs/pdf/PdfPageDrawer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace lmxfpdf {

namespace {

constexpr double PointsPerTwip = 1.0 / 20.0;
constexpr double ThinLine = 0.5; // points

void setColour(cairo_t* cr, uint32_t colour)
{
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

double pt(int32_t twips)
{
    return twips * PointsPerTwip;
}

const EpfBorder* borderOf(const EpfPage& page, uint16_t index)
{
    return index < page.borders.size() ? &page.borders[index] : nullptr;
}

} // namespace

PdfPageDrawer::~PdfPageDrawer()
{
    for (auto& [key, face] : m_faces)
        cairo_font_face_destroy(face);
}

cairo_font_face_t* PdfPageDrawer::faceFor(const EpfFont& font)
{
    const FaceKey key{font.face, font.weight, (font.effects & 0x02) != 0};
    if (auto found = m_faces.find(key); found != m_faces.end())
        return found->second;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    if (!font.face.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(std::clamp(font.weight, 1u, 1000u))));
    FcPatternAddInteger(pattern, FC_SLANT, std::get<2>(key) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    m_faces.emplace(key, face);
    return face;
}

void PdfPageDrawer::drawText(cairo_t* cr, const EpfPage& page, const EpfTextLine& line)
{
    if (line.segments.empty())
        return;
    // Widths first, to align the whole line in its room.
    double width = 0;
    double ascent = 0, height = 0;
    for (const EpfTextSegment& segment : line.segments) {
        const EpfFont* font = segment.font < page.fonts.size() ? &page.fonts[segment.font] : nullptr;
        cairo_set_font_face(cr, font ? faceFor(*font) : nullptr);
        cairo_set_font_size(cr, pt(font && font->size > 0 ? font->size : 200));
        cairo_text_extents_t extents;
        cairo_text_extents(cr, segment.text.c_str(), &extents);
        width += extents.x_advance;
        if (&segment == &line.segments.front()) {
            cairo_font_extents_t metrics;
            cairo_font_extents(cr, &metrics);
            ascent = metrics.ascent;
            height = metrics.height;
        }
    }
    double x = pt(line.x);
    if (line.alignment == EpfAlign::Centred)
        x += (pt(line.width) - width) / 2;
    else if (line.alignment == EpfAlign::Right)
        x += pt(line.width) - width;
    const double baseline = line.baselineKnown ? pt(line.baseline) : pt(line.top) + ascent + line.line * height;
    for (const EpfTextSegment& segment : line.segments) {
        const EpfFont* font = segment.font < page.fonts.size() ? &page.fonts[segment.font] : nullptr;
        cairo_set_font_face(cr, font ? faceFor(*font) : nullptr);
        cairo_set_font_size(cr, pt(font && font->size > 0 ? font->size : 200));
        setColour(cr, font ? font->colour : 0);
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, segment.text.c_str());
        double advanceX = 0, advanceY = 0;
        cairo_get_current_point(cr, &advanceX, &advanceY);
        if (font && (font->effects & 0x0C)) {
            cairo_set_line_width(cr, ThinLine);
            if (font->effects & 0x04) {
                cairo_move_to(cr, x, baseline + 1.5);
                cairo_line_to(cr, advanceX, baseline + 1.5);
            }
            if (font->effects & 0x08) {
                cairo_move_to(cr, x, baseline - ascent / 3);
                cairo_line_to(cr, advanceX, baseline - ascent / 3);
            }
            cairo_stroke(cr);
        }
        x = advanceX;
    }
}

bool PdfPageDrawer::drawPage(cairo_surface_t* surface, const EpfPage& page, std::string& error)
{
    cairo_pdf_surface_set_size(surface, pt(page.pageWidth()), pt(page.pageHeight()));
    cairo_t* cr = cairo_create(surface);
    for (const EpfFill& fill : page.fills) {
        setColour(cr, fill.colour);
        cairo_rectangle(cr, pt(fill.frame.x), pt(fill.frame.y), pt(fill.frame.width), pt(fill.frame.height));
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, ThinLine);
    for (const EpfBox& box : page.boxes) {
        const EpfBorder* border = borderOf(page, box.border);
        setColour(cr, border ? border->borderColour : 0);
        const double left = pt(box.frame.x), top = pt(box.frame.y);
        const double right = left + pt(box.frame.width), bottom = top + pt(box.frame.height);
        cairo_move_to(cr, left, top);
        cairo_line_to(cr, left, bottom);
        cairo_move_to(cr, right, top);
        cairo_line_to(cr, right, bottom);
        if (box.edges & 0x01) {
            cairo_move_to(cr, left, top);
            cairo_line_to(cr, right, top);
        }
        if (box.edges & 0x02) {
            cairo_move_to(cr, left, bottom);
            cairo_line_to(cr, right, bottom);
        }
        cairo_stroke(cr);
    }
    for (const EpfLine& line : page.lines) {
        const EpfBorder* border = borderOf(page, line.border);
        setColour(cr, border ? border->borderColour : 0);
        cairo_move_to(cr, pt(line.x1), pt(line.y1));
        cairo_line_to(cr, pt(line.x2), pt(line.y2));
        cairo_stroke(cr);
    }
    for (const EpfTextLine& line : page.texts)
        drawText(cr, page, line);
    cairo_show_page(cr);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace lmxfpdf
