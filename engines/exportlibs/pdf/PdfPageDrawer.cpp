#include "engines/exportlibs/pdf/PdfPageDrawer.h"

#include "engines/exportlibs/pdf/PdfMetafilePlayer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <vector>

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

// The PDF surface keeps one region of everything drawn on a page and
// merges each drawing into it, which costs as much as the region has
// bands; a page of many items (a long cross-tab) is therefore drawn in
// horizontal bands, each a group of its own.
constexpr size_t ItemsPerBand = 1024;

size_t itemCount(const EpfPage& page)
{
    return page.fills.size() + page.pictures.size() + page.boxes.size() + page.lines.size() + page.texts.size()
        + page.subPages.size();
}

// Where a text line stands: a laid-out line by its baseline (its top is
// not kept), any other by its top.
int32_t placeOf(const EpfTextLine& text)
{
    return text.baselineKnown ? text.baseline : text.top;
}

// The page's items in bands of `height` twips by their top edges, each
// band in the page's drawing order.
std::vector<EpfPage> bandsOf(const EpfPage& page, int32_t height)
{
    int32_t top = 0;
    int32_t bottom = 0;
    const auto reach = [&](int32_t y) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    for (const EpfFill& fill : page.fills)
        reach(fill.frame.y);
    for (const EpfPicture& picture : page.pictures)
        reach(picture.frame.y);
    for (const EpfBox& box : page.boxes)
        reach(box.frame.y);
    for (const EpfLine& line : page.lines)
        reach(std::min(line.y1, line.y2));
    for (const EpfTextLine& text : page.texts)
        reach(placeOf(text));
    for (const EpfSubPage& sub : page.subPages)
        reach(sub.clip.y);
    std::vector<EpfPage> bands(static_cast<size_t>((static_cast<int64_t>(bottom) - top) / height + 1));
    const auto band = [&](int32_t y) -> EpfPage& {
        return bands[static_cast<size_t>((static_cast<int64_t>(y) - top) / height)];
    };
    for (const EpfFill& fill : page.fills)
        band(fill.frame.y).fills.push_back(fill);
    for (const EpfPicture& picture : page.pictures)
        band(picture.frame.y).pictures.push_back(picture);
    for (const EpfBox& box : page.boxes)
        band(box.frame.y).boxes.push_back(box);
    for (const EpfLine& line : page.lines)
        band(std::min(line.y1, line.y2)).lines.push_back(line);
    for (const EpfTextLine& text : page.texts)
        band(placeOf(text)).texts.push_back(text);
    for (const EpfSubPage& sub : page.subPages)
        band(sub.clip.y).subPages.push_back(sub);
    return bands;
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

void PdfPageDrawer::setFont(cairo_t* cr, const EpfPage& page, uint16_t index)
{
    const EpfFont* font = index < page.fonts.size() ? &page.fonts[index] : nullptr;
    cairo_set_font_face(cr, font ? faceFor(*font) : nullptr);
    cairo_set_font_size(cr, pt(font && font->size > 0 ? font->size : 200));
}

void PdfPageDrawer::drawText(cairo_t* cr, const EpfPage& page, const EpfTextLine& line)
{
    if (line.segments.empty() || line.clip.width <= 0 || line.clip.height <= 0)
        return;
    // The line in runs: the part before the first tab, then one per tab.
    struct Run {
        size_t first, last;
        double width;
        double x;
    };
    std::vector<Run> runs;
    std::vector<cairo_text_extents_t> inks(line.segments.size());
    double ascent = 0, height = 0;
    for (size_t i = 0; i < line.segments.size(); ++i) {
        const EpfTextSegment& segment = line.segments[i];
        if (runs.empty() || segment.tabbed)
            runs.push_back({i, i, 0, 0});
        setFont(cr, page, segment.font);
        cairo_text_extents(cr, segment.text.c_str(), &inks[i]);
        runs.back().last = i + 1;
        runs.back().width += inks[i].x_advance;
        if (i == 0) {
            cairo_font_extents_t metrics;
            cairo_font_extents(cr, &metrics);
            ascent = metrics.ascent;
            height = metrics.height;
        }
    }
    const double baseline = line.baselineKnown ? pt(line.baseline) : pt(line.top) + ascent + line.line * height;
    for (Run& run : runs) {
        const EpfTextSegment& opening = line.segments[run.first];
        run.x = pt(line.x);
        if (opening.tabbed) {
            run.x += pt(opening.anchor);
            if (opening.tabMode == EpfTab::Centred)
                run.x -= run.width / 2;
            else if (opening.tabMode == EpfTab::Right || opening.tabMode == EpfTab::Decimal)
                run.x -= run.width;
        } else if (runs.size() == 1 && line.alignment == EpfAlign::Centred) {
            run.x += (pt(line.width) - run.width) / 2;
        } else if (runs.size() == 1 && line.alignment == EpfAlign::Right) {
            run.x += pt(line.width) - run.width;
        }
    }
    // Only a line whose ink reaches past its clip is cut: cut whole, a
    // cross-tab's document grew by a third.
    const double clipLeft = pt(line.clip.x), clipTop = pt(line.clip.y);
    const double clipRight = clipLeft + pt(line.clip.width), clipBottom = clipTop + pt(line.clip.height);
    bool inside = true;
    for (const Run& run : runs) {
        double x = run.x;
        for (size_t i = run.first; i < run.last; ++i) {
            const cairo_text_extents_t& ink = inks[i];
            const EpfTextSegment& segment = line.segments[i];
            const bool ruled = segment.font < page.fonts.size() && (page.fonts[segment.font].effects & 0x0C);
            if (ink.width > 0 || ink.height > 0)
                inside = inside && x + ink.x_bearing >= clipLeft && x + ink.x_bearing + ink.width <= clipRight
                    && baseline + ink.y_bearing >= clipTop && baseline + ink.y_bearing + ink.height <= clipBottom;
            if (ruled)
                inside = inside && x >= clipLeft && x + ink.x_advance <= clipRight
                    && baseline - ascent / 3 >= clipTop && baseline + 1.5 + ThinLine <= clipBottom;
            x += ink.x_advance;
        }
    }
    if (!inside) {
        cairo_save(cr);
        cairo_rectangle(cr, clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop);
        cairo_clip(cr);
    }
    for (const Run& run : runs) {
        double x = run.x;
        for (size_t i = run.first; i < run.last; ++i) {
            const EpfTextSegment& segment = line.segments[i];
            const EpfFont* font = segment.font < page.fonts.size() ? &page.fonts[segment.font] : nullptr;
            setFont(cr, page, segment.font);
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
    if (!inside)
        cairo_restore(cr);
}

void PdfPageDrawer::drawItems(cairo_t* cr, const EpfPage& shared, const EpfPage& items)
{
    for (const EpfFill& fill : items.fills) {
        setColour(cr, fill.colour);
        cairo_rectangle(cr, pt(fill.frame.x), pt(fill.frame.y), pt(fill.frame.width), pt(fill.frame.height));
        cairo_fill(cr);
    }
    PdfMetafilePlayer metafiles([this](const EpfFont& font) { return faceFor(font); });
    for (const EpfPicture& picture : items.pictures) {
        // A metafile draws in vectors; its bitmap stands in for one that
        // gives no frame.
        if (picture.metafile != EpfPicture::None
            && metafiles.play(cr, shared.metafiles[picture.metafile], pt(picture.frame.x), pt(picture.frame.y),
                pt(picture.frame.width), pt(picture.frame.height)))
            continue;
        if (picture.image == EpfPicture::None)
            continue;
        const EpfImage& image = shared.images[picture.image];
        cairo_surface_t* pixels = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels.data())), CAIRO_FORMAT_ARGB32,
            image.width, image.height, image.width * 4);
        // A picture cairo cannot hold (wider or higher than it takes) is left out.
        if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(pixels);
            continue;
        }
        cairo_save(cr);
        cairo_rectangle(cr, pt(picture.frame.x), pt(picture.frame.y), pt(picture.frame.width),
            pt(picture.frame.height));
        cairo_clip(cr);
        cairo_translate(cr, pt(picture.frame.x), pt(picture.frame.y));
        cairo_scale(cr, pt(picture.frame.width) / image.width, pt(picture.frame.height) / image.height);
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pixels);
    }
    cairo_set_line_width(cr, ThinLine);
    for (const EpfBox& box : items.boxes) {
        const EpfBorder* border = borderOf(shared, box.border);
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
    for (const EpfLine& line : items.lines) {
        const EpfBorder* border = borderOf(shared, line.border);
        setColour(cr, border ? border->borderColour : 0);
        cairo_move_to(cr, pt(line.x1), pt(line.y1));
        cairo_line_to(cr, pt(line.x2), pt(line.y2));
        cairo_stroke(cr);
    }
    for (const EpfTextLine& line : items.texts)
        drawText(cr, shared, line);
    // Each subreport's page inside its object, cut at the object's edges.
    for (const EpfSubPage& sub : items.subPages) {
        cairo_save(cr);
        cairo_rectangle(cr, pt(sub.clip.x), pt(sub.clip.y), pt(sub.clip.width), pt(sub.clip.height));
        cairo_clip(cr);
        drawItems(cr, shared, sub.content);
        cairo_restore(cr);
    }
}

bool PdfPageDrawer::drawPage(cairo_surface_t* surface, const EpfPage& page, std::string& error)
{
    cairo_pdf_surface_set_size(surface, pt(page.pageWidth()), pt(page.pageHeight()));
    cairo_t* cr = cairo_create(surface);
    const size_t items = itemCount(page);
    if (items <= ItemsPerBand) {
        drawItems(cr, page, page);
    } else {
        const auto height = static_cast<int32_t>(
            std::max<int64_t>(1, static_cast<int64_t>(page.pageHeight()) * static_cast<int64_t>(ItemsPerBand)
                    / static_cast<int64_t>(items)));
        for (const EpfPage& band : bandsOf(page, height)) {
            if (itemCount(band) == 0)
                continue;
            cairo_push_group(cr);
            drawItems(cr, page, band);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        }
    }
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
