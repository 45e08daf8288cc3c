#pragma once
// Fills the page model a page library draws (engines/exportlibs/
// ExportPageModel.h) straight from a formatted page, so that a page export
// whose library takes models need not write each page as an encapsulated
// page for the library to read back. The model holds what the page's
// reader would have read from the encapsulated page the same request
// writes: the geometry, section backgrounds, lines and boxes, and the
// lines of fields and text objects, each placed and cut as the reader
// places it (ExportPageLayout.h, shared with the reader).
//
// A page holding anything else (pictures, charts, maps, grids, subreports,
// placeholders, a value the page could not carry) is left to its
// encapsulated form: build() says so, and the caller writes the page as
// before. One builder serves the pages of one export in turn; the fonts,
// borders and plain texts' lines it has made are kept for the next pages,
// and the report definition must outlive it.
#include "engines/exportlibs/ExportPageLayout.h"
#include "foundation/fonts/CSFontDescription.h"
#include "objects/text/RDTextLayout.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class PFFormattedPage;
class PFFormattedReportObjectBase;
class RDAdornmentTypeInstance;
class RDFontColourInstance;
class RDReportObjectFormatInstance;
class RDTextObject;
struct PFEncapsulatedPageRequest;

class PFPageModelBuilder {
public:
    PFPageModelBuilder();
    ~PFPageModelBuilder();
    PFPageModelBuilder(const PFPageModelBuilder&) = delete;
    PFPageModelBuilder& operator=(const PFPageModelBuilder&) = delete;

    // Whether pages asked for with these encapsulation options show nothing
    // beyond what a model holds (no hidden fields, values, marked objects,
    // placeholders or CSS classes) in the wide numbers models are read in.
    static bool takesOptions(const std::map<uint16_t, uint32_t>& options);

    // Fills `model` with `page` as `request` places it (the request of the
    // encapsulated page it stands for). `built` false: the page holds what
    // only its encapsulated form carries, and `model` is to be ignored.
    // 0, or 14594 when memory runs short.
    [[nodiscard]] uint32_t build(PFFormattedPage& page, const PFEncapsulatedPageRequest& request,
        exportlibs::EpfPage& model, bool& built);

    // ---- for the objects on the page ----
    // The object's frame on the page, as its record gives it to the
    // reader; false when it lies where the reader refuses a page.
    bool frameOf(const PFFormattedReportObjectBase& object, exportlibs::EpfRectangle& frame) const;
    // The model's index of a font and colour; false without one.
    bool fontOf(const RDFontColourInstance* font, uint16_t& index);
    // An object format's alignment as its record gives it.
    static uint16_t alignmentOf(const RDReportObjectFormatInstance* format);
    // A value's text of `units` units stacked in `frame` from stack line
    // `number` on.
    bool addStackedText(const char16_t* text, size_t units, const exportlibs::EpfRectangle& frame, uint32_t number,
        uint16_t font, uint16_t alignment);
    // Lines `first` to `last` (exclusive) of a laid-out text placed in its
    // object's `frame`, `top` twips of it above the frame.
    bool addLayoutLines(const std::vector<exportlibs::EpfLayoutLine>& lines, size_t first, size_t last,
        const exportlibs::EpfRectangle& frame, int32_t top, uint16_t alignment);
    // The indexes of the fonts a layout's runs name.
    RDFontColourIndexer& layoutFonts() { return m_layoutFonts; }
    // Room for an object's layout lines, emptied.
    std::vector<exportlibs::EpfLayoutLine>& layoutRoom()
    {
        m_layoutRoom.clear();
        return m_layoutRoom;
    }
    // Whether a field object's definition names a string field, as its
    // definition record tells the reader.
    static bool namesStringField(const PFFormattedReportObjectBase& object);
    // A plain text's lines as its definition lays them out for a page, made
    // once for the export; none when they cannot be made.
    const std::vector<exportlibs::EpfLayoutLine>* definitionLines(const RDTextObject& text);

private:
    class LayoutFonts : public RDFontColourIndexer {
    public:
        explicit LayoutFonts(PFPageModelBuilder& builder) : m_builder(builder) {}
        uint32_t getFontColourIndex(const RDFontColour& fontColour, uint16_t& index) override;

    private:
        PFPageModelBuilder& m_builder;
    };

    bool addDrawings(PFFormattedPage& page);
    bool addSections(PFFormattedPage& page);
    bool borderOf(const RDAdornmentTypeInstance* border, uint16_t& index);
    bool counted(size_t more);
    // The model's next text line: one left from an earlier page is filled
    // again, so that its pieces keep their room; none past the items a
    // page may hold.
    exportlibs::EpfTextLine* nextText();

    exportlibs::EpfPage* m_model = nullptr;
    // The page's origin and the section being filled, in page twips.
    int32_t m_originX = 0, m_originY = 0;
    int32_t m_sectionX = 0, m_sectionY = 0;
    size_t m_items = 0;
    size_t m_texts = 0;
    // What tells two fonts and colours apart, as the page's shared list
    // tells them (so that the library draws the same runs together).
    struct FontValues {
        bool described = false;
        CSFontDescription description;
        uint32_t colour = 0;
        uint32_t changedByFormulas = 0;
    };
    // The export's fonts and borders, by value, in the order first met;
    // the instances met on the page being filled, by address (another
    // page's may have gone).
    std::vector<exportlibs::EpfFont> m_fonts;
    std::vector<FontValues> m_fontValues;
    std::vector<exportlibs::EpfBorder> m_borders;
    std::unordered_map<const RDFontColourInstance*, uint16_t> m_pageFonts;
    std::unordered_map<const RDAdornmentTypeInstance*, uint16_t> m_pageBorders;
    // Plain texts' lines by their report object, which outlives the export.
    std::unordered_map<const RDTextObject*, std::unique_ptr<std::vector<exportlibs::EpfLayoutLine>>> m_textLines;
    LayoutFonts m_layoutFonts;
    std::vector<exportlibs::EpfLayoutLine> m_layoutRoom;
    std::string m_text;
};
