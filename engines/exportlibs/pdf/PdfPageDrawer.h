#pragma once
// Draws read pages onto a cairo surface (the PDF library's document), one
// surface page per page, in points; faces are matched once per distinct
// font through fontconfig and kept for the document.
#include "engines/exportlibs/pdf/EpfPage.h"

#include <cairo.h>

#include <map>
#include <string>
#include <tuple>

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
    cairo_font_face_t* faceFor(const EpfFont& font);
    void setFont(cairo_t* cr, const EpfPage& page, uint16_t index);
    void drawText(cairo_t* cr, const EpfPage& page, const EpfTextLine& line);
    // `items` on the page `shared` gives fonts, borders and images of.
    void drawItems(cairo_t* cr, const EpfPage& shared, const EpfPage& items);

    std::map<FaceKey, cairo_font_face_t*> m_faces;
};

} // namespace lmxfpdf
