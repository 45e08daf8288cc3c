/*
 * Draws one page in layers: fills, pictures, boxes, lines, texts and last the subpages, which go
 * through the same routine inside their own clip. drawPage sets up the context and the per-page
 * state, then draws the items directly or sorts a crowded page into bands and paints these as
 * groups. A text is measured by shape, placed by drawText and left in a queue that flushGlyphs
 * empties into cairo. The font the context holds and the glyphs still waiting are remembered
 * between calls, so waiting glyphs must be flushed before a clip changes or something is drawn
 * over them, and forgetFont must follow a restore that may bring back another font.
 */
#include "engines/exportlibs/pdf/PdfPageDrawer.h"

#include "engines/exportlibs/pdf/PdfMetafilePlayer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace lmxfpdf {

namespace {

constexpr double PointsPerTwip = 1.0 / 20.0;
constexpr double ThinLine = 0.5; // points

// Red lies in the lowest byte, then green, then blue; the top byte is ignored. 0x000000FF is pure
// red and 0x00FF0000 pure blue.
void setColour(cairo_t* cr, uint32_t colour)
{
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

double pt(int32_t twips)
{
    return twips * PointsPerTwip;
}

// An index past the table gives null, which drawItems draws as a black border.
const EpfBorder* borderOf(const EpfPage& page, uint16_t index)
{
    return index < page.borders.size() ? &page.borders[index] : nullptr;
}

// The PDF surface keeps one region of everything drawn on a page and
// merges each drawing into it, which costs as much as the region has
// bands; a page of many items (a long cross-tab) is therefore drawn in
// horizontal bands, each a group of its own.
constexpr size_t ItemsPerBand = 1024;

// A subpage counts as one item however much it holds, so its content alone never causes banding.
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
    // Both limits start at 0, so the range takes in the page's top edge even when all items lie
    // below it; an item above the page (negative y) moves `top` up and keeps the band index from
    // going negative.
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
    // `height` must be above 0. The extra band holds the lowest item: with top 0, bottom 15840 and
    // height 7920 there are 3 bands, and an item at 15840 falls in band 2. The differences are
    // taken in 64 bits because two 32-bit edges can lie further apart than 32 bits hold.
    std::vector<EpfPage> bands(static_cast<size_t>((static_cast<int64_t>(bottom) - top) / height + 1));
    const auto band = [&](int32_t y) -> EpfPage& {
        return bands[static_cast<size_t>((static_cast<int64_t>(y) - top) / height)];
    };
    // The keys used from here on must be those given to `reach` above, or an index could fall
    // outside the bands. Bands receive copies of items but no fonts, borders, images or metafiles,
    // which is why drawItems takes the full page beside them.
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

// The map owns one reference to each face, released here; the faces in m_pageFaces are borrowed
// from it and are not destroyed again.
PdfPageDrawer::~PdfPageDrawer()
{
    forgetShapedTexts();
    for (auto& [key, face] : m_faces)
        cairo_font_face_destroy(face);
}

// Fonts are told apart by address, which works because an entry holds a reference to its font.
// Adding an entry can move the others, so the returned reference lasts only until the next call
// that adds one or until forgetShapedTexts.
PdfPageDrawer::FontTexts& PdfPageDrawer::textsOf(cairo_scaled_font_t* font)
{
    for (FontTexts& texts : m_shapedTexts) {
        if (texts.font == font)
            return texts;
    }
    FontTexts& made = m_shapedTexts.emplace_back();
    made.font = cairo_scaled_font_reference(font);
    return made;
}

// Gives back the font references taken in textsOf and resets the count along with the entries.
// References and pointers into the memo are invalid afterwards.
void PdfPageDrawer::forgetShapedTexts()
{
    for (FontTexts& texts : m_shapedTexts)
        cairo_scaled_font_destroy(texts.font);
    m_shapedTexts.clear();
    m_shapedTextCount = 0;
}

// Returns a face that m_faces owns, so callers must not destroy it, or null on failure. Failures
// are not stored, so the next call for that font tries again. Size and colour are not in the key:
// fonts that differ only in these share one face.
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
    // The clamp turns a weight of 0 into 1 and caps large ones at 1000 before fontconfig converts
    // the scale: 400 becomes its regular weight, 80, and 700 its bold, 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(std::clamp(font.weight, 1u, 1000u))));
    FcPatternAddInteger(pattern, FC_SLANT, std::get<2>(key) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions have to run before FcFontMatch: they add the configured aliases and the
    // defaults that the match relies on.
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

// An index outside the page's fonts, or a face that could not be made, selects cairo's default
// face; a missing or non-positive size becomes 200 twips, 10 points. The index has meaning only
// within one page, so drawPage forgets the font before each page.
void PdfPageDrawer::useFont(cairo_t* cr, const EpfPage& page, uint16_t index)
{
    if (m_fontInUse == index)
        return;
    // NoFont is wider than 16 bits, so no page index equals it and the first call after forgetFont
    // always reaches cairo.
    m_fontInUse = index;
    const EpfFont* font = index < page.fonts.size() ? &page.fonts[index] : nullptr;
    cairo_set_font_face(cr, font && index < m_pageFaces.size() ? m_pageFaces[index] : nullptr);
    cairo_set_font_size(cr, pt(font && font->size > 0 ? font->size : 200));
}

namespace {

// Where cairo's own text call starts a text: the current point it keeps
// is in 1/256 units of the device.
double onCairoGrid(double value)
{
    // For example 10.3 * 256 = 2636.8 rounds to 2637, which gives 10.30078125.
    return std::nearbyint(value * 256) / 256;
}

} // namespace

// Appends the segment's glyphs to the line's buffers and records in `shaped` where they lie and
// how far they reach. The segment's font must already be set by useFont, since the scaled font is
// taken from the context. False means the context is in error.
bool PdfPageDrawer::shape(cairo_t* cr, const EpfTextSegment& segment, Shaped& shaped)
{
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    const size_t bytes = segment.text.size();
    // Texts kept without clusters are of no use to a surface that wants them, so a change of
    // m_textGlyphs empties the memo just as a full one does. This has to come before textsOf,
    // whose result it would invalidate.
    if (m_shapedWithClusters != m_textGlyphs || m_shapedTextCount >= MostShapedTexts) {
        forgetShapedTexts();
        m_shapedWithClusters = m_textGlyphs;
    }
    // A font in error has no glyphs to keep: it takes the path below.
    FontTexts* texts = cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS ? &textsOf(font) : nullptr;
    if (texts) {
        if (auto found = texts->texts.find(segment.text); found != texts->texts.end()) {
            const ShapedText& known = found->second;
            // Positions are kept as offsets, not pointers, because the buffers may move as later
            // segments are added. They are read before the insertion, while the sizes still mark
            // this segment's start.
            shaped.glyph = m_lineGlyphs.size();
            shaped.cluster = m_lineClusters.size();
            m_lineGlyphs.insert(m_lineGlyphs.end(), known.glyphs.begin(), known.glyphs.end());
            m_lineClusters.insert(m_lineClusters.end(), known.clusters.begin(), known.clusters.end());
            shaped.glyphs = known.glyphs.size();
            shaped.clusters = known.clusters.size();
            shaped.flags = known.flags;
            shaped.ink = known.ink;
            return true;
        }
    }
    // A text of n bytes has at most n glyphs and clusters: cairo fills the
    // line's buffers without allocating.
    shaped.glyph = m_lineGlyphs.size();
    shaped.cluster = m_lineClusters.size();
    // With 12 glyphs already in the line, a text of 5 bytes grows the buffer to 17; if it shapes
    // to 3 glyphs, the trim below leaves 15. The pointers are taken after the resize, which may
    // move the buffer.
    m_lineGlyphs.resize(shaped.glyph + bytes);
    m_lineClusters.resize(shaped.cluster + bytes);
    cairo_glyph_t* const glyphBuffer = m_lineGlyphs.data() + shaped.glyph;
    cairo_text_cluster_t* const clusterBuffer = m_lineClusters.data() + shaped.cluster;
    cairo_glyph_t* glyphs = glyphBuffer;
    cairo_text_cluster_t* clusters = clusterBuffer;
    // cairo reads these counts as the room available and writes back the number used.
    int glyphCount = static_cast<int>(bytes);
    int clusterCount = static_cast<int>(bytes);
    shaped.flags = cairo_text_cluster_flags_t(0);
    const cairo_status_t status = bytes == 0 ? CAIRO_STATUS_SUCCESS
                                             : cairo_scaled_font_text_to_glyphs(font, 0, 0, segment.text.data(),
                                                   static_cast<int>(bytes), &glyphs, &glyphCount,
                                                   m_textGlyphs ? &clusters : nullptr,
                                                   m_textGlyphs ? &clusterCount : nullptr,
                                                   m_textGlyphs ? &shaped.flags : nullptr);
    // Zero counts make the copying and trimming below leave nothing of an empty or failed text in
    // the line's buffers.
    if (status != CAIRO_STATUS_SUCCESS || bytes == 0) {
        glyphCount = 0;
        clusterCount = 0;
    }
    // A changed pointer means cairo allocated an array of its own. It is copied out, then freed
    // with cairo's own function; the clusters below are treated alike.
    if (glyphs != glyphBuffer) {
        const std::vector<cairo_glyph_t> own(glyphs, glyphs + glyphCount);
        cairo_glyph_free(glyphs);
        m_lineGlyphs.resize(shaped.glyph);
        m_lineGlyphs.insert(m_lineGlyphs.end(), own.begin(), own.end());
    }
    // Dropping the unused tail lets the next segment start right after this one, and makes the
    // buffer's end this segment's end, which the copy into the memo relies on.
    m_lineGlyphs.resize(shaped.glyph + static_cast<size_t>(glyphCount));
    if (m_textGlyphs && clusters != clusterBuffer) {
        const std::vector<cairo_text_cluster_t> own(clusters, clusters + clusterCount);
        cairo_text_cluster_free(clusters);
        m_lineClusters.resize(shaped.cluster);
        m_lineClusters.insert(m_lineClusters.end(), own.begin(), own.end());
    }
    m_lineClusters.resize(shaped.cluster + (m_textGlyphs ? static_cast<size_t>(clusterCount) : 0));
    shaped.glyphs = static_cast<size_t>(glyphCount);
    shaped.clusters = m_textGlyphs ? static_cast<size_t>(clusterCount) : 0;
    if (status != CAIRO_STATUS_SUCCESS) {
        // cairo's own call fails the same way and leaves the context in
        // error, which fails the page.
        cairo_show_text(cr, segment.text.c_str());
        return false;
    }
    // Measured from the origin, so the result holds wherever the text is placed: drawText adds the
    // position to the ink box and takes x_advance as the width.
    cairo_scaled_font_glyph_extents(font, m_lineGlyphs.data() + shaped.glyph, glyphCount, &shaped.ink);
    if (texts) {
        ShapedText& kept = texts->texts[segment.text];
        kept.glyphs.assign(m_lineGlyphs.begin() + static_cast<ptrdiff_t>(shaped.glyph), m_lineGlyphs.end());
        kept.clusters.assign(m_lineClusters.begin() + static_cast<ptrdiff_t>(shaped.cluster), m_lineClusters.end());
        kept.flags = shaped.flags;
        kept.ink = shaped.ink;
        ++m_shapedTextCount;
    }
    return true;
}

// Copies the glyphs out of the line's buffers, moved to (x, y), so they outlive the line. One
// cairo call takes a single font and a single set of cluster flags, so a change of either first
// draws what is waiting.
void PdfPageDrawer::queueGlyphs(cairo_t* cr, const EpfPage& page, const EpfTextSegment& segment,
    const Shaped& shaped, double x, double y)
{
    if (shaped.glyphs == 0)
        return;
    if (!m_queuedGlyphs.empty() && (m_queuedFont != segment.font || m_queuedFlags != shaped.flags))
        flushGlyphs(cr, page);
    m_queuedFont = segment.font;
    m_queuedFlags = shaped.flags;
    // Text, glyphs and clusters must grow together: cairo demands that the clusters cover exactly
    // the bytes and glyphs passed with them. A segment without glyphs therefore returned above
    // before adding its text.
    m_queuedText += segment.text;
    for (size_t i = 0; i < shaped.glyphs; ++i) {
        const cairo_glyph_t& glyph = m_lineGlyphs[shaped.glyph + i];
        m_queuedGlyphs.push_back({glyph.index, glyph.x + x, glyph.y + y});
    }
    m_queuedClusters.insert(m_queuedClusters.end(), m_lineClusters.begin() + static_cast<ptrdiff_t>(shaped.cluster),
        m_lineClusters.begin() + static_cast<ptrdiff_t>(shaped.cluster + shaped.clusters));
}

// Draws the waiting glyphs under the clip in force now and empties the queue. It changes the
// context's font and colour, so a caller that needs a colour of its own sets it after this call.
void PdfPageDrawer::flushGlyphs(cairo_t* cr, const EpfPage& page)
{
    if (m_queuedGlyphs.empty())
        return;
    const auto index = static_cast<uint16_t>(m_queuedFont);
    // Shaping later segments may have put another font in the context since these glyphs were
    // queued.
    useFont(cr, page, index);
    setColour(cr, index < page.fonts.size() ? page.fonts[index].colour : 0);
    // As cairo's own text call draws them: with their text where the
    // surface keeps it.
    if (m_textGlyphs)
        cairo_show_text_glyphs(cr, m_queuedText.data(), static_cast<int>(m_queuedText.size()), m_queuedGlyphs.data(),
            static_cast<int>(m_queuedGlyphs.size()), m_queuedClusters.data(),
            static_cast<int>(m_queuedClusters.size()), m_queuedFlags);
    else
        cairo_show_glyphs(cr, m_queuedGlyphs.data(), static_cast<int>(m_queuedGlyphs.size()));
    m_queuedText.clear();
    m_queuedGlyphs.clear();
    m_queuedClusters.clear();
}

// Works in passes: shape all segments, place the runs by their widths, test the ink against the
// clip, then queue the glyphs. Alignment and clipping need the widths of the whole line before
// anything is drawn.
void PdfPageDrawer::drawText(cairo_t* cr, const EpfPage& page, const EpfTextLine& line)
{
    if (line.segments.empty() || line.clip.width <= 0 || line.clip.height <= 0)
        return;
    // The line in runs: the part before the first tab, then one per tab.
    std::vector<Run>& runs = m_runs;
    runs.clear();
    m_shaped.assign(line.segments.size(), Shaped());
    // Glyphs of earlier lines still waiting are not lost here, as the queue holds copies.
    m_lineGlyphs.clear();
    m_lineClusters.clear();
    double ascent = 0, height = 0;
    // Segments A, B and a tabbed C make the runs [0, 2) and [2, 3); `last` is one past the run's
    // end.
    for (size_t i = 0; i < line.segments.size(); ++i) {
        const EpfTextSegment& segment = line.segments[i];
        if (runs.empty() || segment.tabbed)
            runs.push_back({i, i, 0, 0});
        useFont(cr, page, segment.font);
        if (!shape(cr, segment, m_shaped[i]))
            return;
        runs.back().last = i + 1;
        runs.back().width += m_shaped[i].ink.x_advance;
        // The first segment's font sets ascent and height for the whole line, and must be measured
        // now, before the next segment's font replaces it.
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
        // A tab's anchor counts from the line's x. With x 0, an anchor of 2880 twips (144 points)
        // and a run 40 wide, a centred tab starts the run at 124, a right or decimal one at 104,
        // and other modes at 144.
        if (opening.tabbed) {
            run.x += pt(opening.anchor);
            if (opening.tabMode == EpfTab::Centred)
                run.x -= run.width / 2;
            else if (opening.tabMode == EpfTab::Right || opening.tabMode == EpfTab::Decimal)
                run.x -= run.width;
        } else if (runs.size() == 1 && line.alignment == EpfAlign::Centred) {
            // The line's alignment applies only when it is a single run that does not open with a
            // tab. A run of 60 points in a width of 200 moves right by 70 when centred and by 140
            // when aligned right.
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
            const cairo_text_extents_t& ink = m_shaped[i].ink;
            const EpfTextSegment& segment = line.segments[i];
            // The two bits are the line below the text (0x04) and the one through it (0x08), drawn
            // further down. They can pass the clip where the glyphs do not, such as under a blank
            // text with no ink, so they are tested on their own.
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
        // Glyphs of earlier lines must be drawn before this line's clip is set, or it would cut
        // them too.
        flushGlyphs(cr, page);
        cairo_save(cr);
        cairo_rectangle(cr, clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop);
        cairo_clip(cr);
    }
    const double originY = onCairoGrid(baseline);
    for (const Run& run : runs) {
        double x = run.x;
        for (size_t i = run.first; i < run.last; ++i) {
            const EpfTextSegment& segment = line.segments[i];
            const EpfFont* font = segment.font < page.fonts.size() ? &page.fonts[segment.font] : nullptr;
            const double originX = onCairoGrid(x);
            queueGlyphs(cr, page, segment, m_shaped[i], originX, originY);
            // Rounding the advance as well starts the next segment where cairo's current point
            // would stand after its own text call, so a line of several segments does not drift
            // from that placement.
            const double advanceX = onCairoGrid(originX + m_shaped[i].ink.x_advance);
            if (font && (font->effects & 0x0C)) {
                // The flush keeps the glyphs beneath the rules drawn over them, and comes before
                // setColour because it sets the colour itself.
                flushGlyphs(cr, page);
                setColour(cr, font->colour);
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
    if (!inside) {
        // This line's glyphs have to be drawn while its clip still holds. The restore then brings
        // back the font from before the save, which may differ from the one remembered.
        flushGlyphs(cr, page);
        cairo_restore(cr);
        forgetFont();
    }
}

// Indexes in `items` always refer to the tables of `shared`. For an unbanded page both are the
// same object; for a band or a subpage only the items differ. The glyph queue is flushed before
// the subpages, so it is empty on return and the caller may restore or pop its group.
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
        if (picture.metafile != EpfPicture::None) {
            const bool played = metafiles.play(cr, shared.metafiles[picture.metafile], pt(picture.frame.x),
                pt(picture.frame.y), pt(picture.frame.width), pt(picture.frame.height));
            // The metafile chooses fonts of its own.
            forgetFont();
            if (played)
                continue;
        }
        if (picture.image == EpfPicture::None)
            continue;
        const EpfImage& image = shared.images[picture.image];
        // The surface reads the image's pixels in place, in rows of width * 4 bytes. It serves
        // only as a source, hence the cast from const. cairo takes this format as 32-bit values
        // with colour already multiplied by alpha.
        cairo_surface_t* pixels = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels.data())), CAIRO_FORMAT_ARGB32,
            image.width, image.height, image.width * 4);
        // A picture cairo cannot hold (wider or higher than it takes) is left out.
        if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(pixels);
            continue;
        }
        cairo_save(cr);
        // The clip is set in page points, so it comes before the translate and scale. A frame 2880
        // twips wide is 144 points; an image of 288 pixels is then scaled by 0.5 to fill it.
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
        // The left and right sides are drawn for every box; the top needs bit 0x01 and the bottom
        // bit 0x02. All sides share one stroke in the box's colour.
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
    // Texts wait across lines, so the last ones are drawn here, before a subpage's clip could cut
    // them or its content be covered by them.
    flushGlyphs(cr, shared);
    // Each subreport's page inside its object, cut at the object's edges.
    for (const EpfSubPage& sub : items.subPages) {
        cairo_save(cr);
        cairo_rectangle(cr, pt(sub.clip.x), pt(sub.clip.y), pt(sub.clip.width), pt(sub.clip.height));
        cairo_clip(cr);
        // There is a clip but no translation: the subpage's items are already in the page's
        // coordinates. Nested subpages are cut by all the clips around them.
        drawItems(cr, shared, sub.content);
        cairo_restore(cr);
        forgetFont();
    }
}

// cairo keeps the first error and ignores later drawing on the context, so one status check at the
// end covers the whole page.
bool PdfPageDrawer::drawPage(cairo_surface_t* surface, const EpfPage& page, std::string& error)
{
    // The size has to be set before anything is drawn on the page.
    cairo_pdf_surface_set_size(surface, pt(page.pageWidth()), pt(page.pageHeight()));
    cairo_t* cr = cairo_create(surface);
    forgetFont();
    // Must be known before any text is shaped, as it decides whether clusters are made and which
    // drawing call is used.
    m_textGlyphs = cairo_surface_has_show_text_glyphs(surface) != 0;
    m_pageFaces.clear();
    for (const EpfFont& font : page.fonts)
        m_pageFaces.push_back(faceFor(font));
    const size_t items = itemCount(page);
    if (items <= ItemsPerBand) {
        drawItems(cr, page, page);
    } else {
        // The height aims at ItemsPerBand items a band if they were spread evenly: 15840 twips
        // with 4096 items gives 3960. It is at least 1 because bandsOf divides by it, and 64 bits
        // keep the product from overflowing.
        const auto height = static_cast<int32_t>(
            std::max<int64_t>(1, static_cast<int64_t>(page.pageHeight()) * static_cast<int64_t>(ItemsPerBand)
                    / static_cast<int64_t>(items)));
        for (const EpfPage& band : bandsOf(page, height)) {
            if (itemCount(band) == 0)
                continue;
            cairo_push_group(cr);
            drawItems(cr, page, band);
            cairo_pop_group_to_source(cr);
            // Popping the group restores the state from before the push, including the font.
            forgetFont();
            cairo_paint(cr);
        }
    }
    cairo_show_page(cr);
    // The status is read before the context is destroyed, and after cairo_show_page so that an
    // error there counts too.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace lmxfpdf
