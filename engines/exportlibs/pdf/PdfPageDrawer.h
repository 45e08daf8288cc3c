#pragma once
// Draws read pages onto a cairo surface (the PDF library's document), one
// surface page per page, in points; faces are matched once per distinct
// font through fontconfig and kept for the document. Each text is turned
// into glyphs once for each font it is shown in (a report repeats most of
// its texts from page to page), and texts of one font in a row are drawn
// with one call.
#include "engines/exportlibs/pdf/EpfPage.h"

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace lmxfpdf {

class PdfPageDrawer {
public:
    PdfPageDrawer() = default;
    PdfPageDrawer(const PdfPageDrawer&) = delete;
    PdfPageDrawer& operator=(const PdfPageDrawer&) = delete;
    ~PdfPageDrawer();

    // Draws `page` as the next page of the PDF surface `surface` (its size
    // set to the page's); false with the cairo status text on failure.
    bool drawPage(cairo_surface_t* surface, const EpfPage& page, std::string& error);

private:
    using FaceKey = std::tuple<std::string, uint32_t, bool>;
    // A segment's glyphs, placed from its own origin, and its ink; its
    // glyphs and clusters lie in the line's buffers from `glyph` and
    // `cluster` on.
    struct Shaped {
        size_t glyph = 0, glyphs = 0;
        size_t cluster = 0, clusters = 0;
        cairo_text_cluster_flags_t flags = cairo_text_cluster_flags_t(0);
        cairo_text_extents_t ink{};
    };
    // The part of a line before its first tab, or from a tab to the next.
    struct Run {
        size_t first, last;
        double width;
        double x;
    };

    // A text's glyphs in one scaled font, as cairo gave them from the
    // origin, and their ink.
    struct ShapedText {
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        cairo_text_cluster_flags_t flags = cairo_text_cluster_flags_t(0);
        cairo_text_extents_t ink{};
    };
    // The shaped texts of one scaled font, which the memo holds a
    // reference to, so that its address names no other font while kept.
    struct FontTexts {
        cairo_scaled_font_t* font = nullptr;
        std::unordered_map<std::string, ShapedText> texts;
    };
    // The memo is emptied when it holds this many texts, so that a report
    // of ever new texts keeps its memory flat.
    static constexpr size_t MostShapedTexts = 16384;

    cairo_font_face_t* faceFor(const EpfFont& font);
    // The shaped texts of `font`, found or made.
    FontTexts& textsOf(cairo_scaled_font_t* font);
    void forgetShapedTexts();
    // Makes page font `index` the context's; only a change of font reaches
    // cairo, which looks its scaled font up anew at each.
    void useFont(cairo_t* cr, const EpfPage& page, uint16_t index);
    // The context's state was put back (a restore, a group popped): the
    // font it uses is no longer known.
    void forgetFont() { m_fontInUse = NoFont; }
    bool shape(cairo_t* cr, const EpfTextSegment& segment, Shaped& shaped);
    void drawText(cairo_t* cr, const EpfPage& page, const EpfTextLine& line);
    // Glyphs of one font (and so one colour) wait to be drawn together, in
    // the order they came, so that a page's texts take a few drawing calls
    // rather than one for each piece; `segment`'s go from (x, y).
    void queueGlyphs(cairo_t* cr, const EpfPage& page, const EpfTextSegment& segment, const Shaped& shaped, double x,
        double y);
    void flushGlyphs(cairo_t* cr, const EpfPage& page);
    // `items` on the page `shared` gives fonts, borders and images of.
    void drawItems(cairo_t* cr, const EpfPage& shared, const EpfPage& items);

    static constexpr uint32_t NoFont = UINT32_MAX;
    std::map<FaceKey, cairo_font_face_t*> m_faces;
    // The faces of the page's fonts by index, looked up once a page.
    std::vector<cairo_font_face_t*> m_pageFaces;
    uint32_t m_fontInUse = NoFont;
    bool m_textGlyphs = false;
    // The line being drawn: its segments' glyphs and clusters.
    std::vector<Run> m_runs;
    std::vector<Shaped> m_shaped;
    std::vector<cairo_glyph_t> m_lineGlyphs;
    std::vector<cairo_text_cluster_t> m_lineClusters;
    // The texts shaped so far, by scaled font (a page uses a few), each
    // with clusters when the surface takes them.
    std::vector<FontTexts> m_shapedTexts;
    size_t m_shapedTextCount = 0;
    bool m_shapedWithClusters = false;
    // The glyphs waiting to be drawn, with their text and clusters.
    uint32_t m_queuedFont = NoFont;
    cairo_text_cluster_flags_t m_queuedFlags = cairo_text_cluster_flags_t(0);
    std::string m_queuedText;
    std::vector<cairo_glyph_t> m_queuedGlyphs;
    std::vector<cairo_text_cluster_t> m_queuedClusters;
};

} // namespace lmxfpdf
