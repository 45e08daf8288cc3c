#pragma once
// The page model a page-drawing format library draws (the PDF library's):
// a page's geometry, the fonts and borders its items refer to by index,
// and the texts, lines, boxes, section backgrounds, pictures and in-place
// subreports at their places on the page, in twips from the page's top
// left corner. The library reads it from an encapsulated page; the engine
// may also fill it straight from the formatted page and hand it over
// through XRFProcessPageModelW (ExportLibraryApi.h), so both sides share
// this header. A model handed over that way is the engine's: the library
// reads it during the call only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace exportlibs {

// The layout of these structures as the entry takes them; a library built
// with another answers the entry as not supported.
constexpr uint32_t PageModelVersion = 1;

namespace EpfAlign {
constexpr uint16_t Default = 0;
constexpr uint16_t Left = 1;
constexpr uint16_t Centred = 2;
constexpr uint16_t Right = 3;
constexpr uint16_t Justified = 4;
} // namespace EpfAlign

struct EpfFont {
    std::string face;
    // The font's height in twips.
    int32_t size = 0;
    // 2 italic, 4 underline, 8 strikeout.
    uint32_t effects = 0;
    uint32_t weight = 400;
    // 0x00BBGGRR.
    uint32_t colour = 0;

    bool operator==(const EpfFont&) const = default;
};

struct EpfBorder {
    uint16_t left = 0, right = 0, top = 0, bottom = 0;
    uint32_t borderColour = 0;
    uint32_t backColour = 0xFFFFFFFF;

    bool operator==(const EpfBorder&) const = default;
};

// A piece of a line in one font.
namespace EpfTab {
constexpr uint16_t Left = 1;
constexpr uint16_t Centred = 2;
constexpr uint16_t Right = 3;
constexpr uint16_t Decimal = 5;
} // namespace EpfTab

// A piece of a line in one font. A tabbed piece opens the part of the line
// after a tab: it and the pieces up to the next tabbed one are placed at
// `anchor` twips from the line's start by `tabMode`, whatever the line's
// alignment.
struct EpfTextSegment {
    uint16_t font = 0;
    std::string text;
    bool tabbed = false;
    uint16_t tabMode = 0;
    int32_t anchor = 0;

    bool operator==(const EpfTextSegment&) const = default;
};

struct EpfRectangle {
    int32_t x = 0, y = 0, width = 0, height = 0;

    bool operator==(const EpfRectangle&) const = default;
};

// One line of text, aligned in the room from x to x + width. With a known
// baseline it sits there; otherwise it is line `line` of a stack of lines
// from `top` down, spaced by its first font. Nothing of it shows outside
// `clip`, where the page's own drawing cuts it (see TextLineClip.h); with
// an empty clip it is not drawn.
struct EpfTextLine {
    int32_t x = 0;
    int32_t width = 0;
    int32_t top = 0;
    int32_t baseline = 0;
    bool baselineKnown = false;
    uint32_t line = 0;
    uint16_t alignment = EpfAlign::Left;
    std::vector<EpfTextSegment> segments;
    EpfRectangle clip;

    bool operator==(const EpfTextLine&) const = default;
};

struct EpfLine {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint16_t border = 0;

    bool operator==(const EpfLine&) const = default;
};

struct EpfBox {
    EpfRectangle frame;
    uint16_t border = 0;
    // Bit 0 the top edge is drawn on this page, bit 1 the bottom edge.
    uint8_t edges = 3;

    bool operator==(const EpfBox&) const = default;
};

struct EpfFill {
    EpfRectangle frame;
    uint32_t colour = 0;

    bool operator==(const EpfFill&) const = default;
};

// A picture's pixels: 32-bit native-endian words 0xAARRGGBB (alpha
// premultiplied), top row first.
struct EpfImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    bool operator==(const EpfImage&) const = default;
};

// An enhanced metafile as the page carries it, its records checked whole:
// a header first, every record inside the bytes, an end record last.
struct EpfMetafile {
    std::vector<uint8_t> bytes;

    bool operator==(const EpfMetafile&) const = default;
};

// A picture object, BLOB field picture or OLE object's presentation,
// stretched over its frame. Once read, `image` indexes the page's bitmaps
// and `metafile` its metafiles, each `None` when the page gave none; a
// picture has one or both.
struct EpfPicture {
    static constexpr size_t None = SIZE_MAX;
    EpfRectangle frame;
    uint32_t report = 0;
    uint32_t imageIndex = 0;
    size_t image = None;
    size_t metafile = None;

    bool operator==(const EpfPicture&) const = default;
};

struct EpfSubPage;

struct EpfPage {
    uint32_t pageNumber = 0;
    bool lastPage = false;
    // The printable area and the margins around it.
    int32_t printableWidth = 0;
    int32_t printableHeight = 0;
    int32_t leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    std::vector<EpfFont> fonts;
    std::vector<EpfBorder> borders;
    std::vector<EpfFill> fills;
    std::vector<EpfLine> lines;
    std::vector<EpfBox> boxes;
    std::vector<EpfTextLine> texts;
    std::vector<EpfPicture> pictures;
    // Pixels and metafiles shared by the pictures of this page and of its
    // sub-pages.
    std::vector<EpfImage> images;
    std::vector<EpfMetafile> metafiles;
    // In-place subreports' pages, drawn in their objects' frames.
    std::vector<EpfSubPage> subPages;

    int32_t pageWidth() const { return leftMargin + printableWidth + rightMargin; }
    int32_t pageHeight() const { return topMargin + printableHeight + bottomMargin; }

    bool operator==(const EpfPage&) const;
};

// What an in-place subreport shows on this page, clipped to `clip`. Its
// items are in page twips; fonts, borders and images are the outer page's.
struct EpfSubPage {
    EpfRectangle clip;
    EpfPage content;

    bool operator==(const EpfSubPage&) const = default;
};

// Out of the class, once its sub-pages' type is whole; written out, as
// clang 14 crashes on a defaulted comparison defined here.
inline bool EpfPage::operator==(const EpfPage& other) const
{
    return pageNumber == other.pageNumber && lastPage == other.lastPage && printableWidth == other.printableWidth &&
           printableHeight == other.printableHeight && leftMargin == other.leftMargin &&
           topMargin == other.topMargin && rightMargin == other.rightMargin && bottomMargin == other.bottomMargin &&
           fonts == other.fonts && borders == other.borders && fills == other.fills && lines == other.lines &&
           boxes == other.boxes && texts == other.texts && pictures == other.pictures && images == other.images &&
           metafiles == other.metafiles && subPages == other.subPages;
}

} // namespace exportlibs
