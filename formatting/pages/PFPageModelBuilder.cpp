/*
 * Builds the in-memory model of one formatted page: its fills, lines, boxes, text lines, fonts and
 * borders. build() sets the page origin, adds the drawing pieces, then the sections, whose objects
 * receive the builder through addToPageModel(). A false from a step means that the page cannot be
 * put into the model; it travels up to build(), which gives built as false and status 0. The font
 * and border lists are kept from page to page, so an index once given stays good, while the
 * lookups by address are emptied for each page.
 */
#include "formatting/pages/PFPageModelBuilder.h"

#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/LogicalFont.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFEncapsulatedPageWriter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFLineAndBoxFormatter.h"
#include "formatting/pages/PFPageModelValues.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextObject.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <new>

namespace {

using exportlibs::EpfBorder;
using exportlibs::EpfFont;
using exportlibs::EpfPage;
using exportlibs::EpfRectangle;

// The most items the page's reader takes.
constexpr size_t MostItems = size_t(1) << 20;
// A section colour with its top byte set is none; white is the paper.
constexpr uint32_t NoColourBits = 0xFF000000u;
constexpr uint32_t Paper = 0xFFFFFFu;

// Every list of the model emptied, their room kept for the next page (its
// text lines are refilled in place: see nextText).
void emptyModel(EpfPage& model)
{
    model.pageNumber = 0;
    model.lastPage = false;
    model.fills.clear();
    model.lines.clear();
    model.boxes.clear();
    model.pictures.clear();
    model.images.clear();
    model.metafiles.clear();
    model.subPages.clear();
}

// The font record the page writes for a font and colour, as read back.
bool modelFontOf(const CSFontDescription& description, uint32_t colour, std::string& face, EpfFont& font)
{
    // face is a working buffer of the caller. When this or the size conversion fails, the font is
    // not complete and must not be used.
    if (!PFPageText(description.faceName.GetString(), static_cast<size_t>(description.faceName.GetLength()), face))
        return false;
    font.face = face;
    font.effects = description.effects;
    font.weight = static_cast<uint32_t>(description.weight);
    font.colour = colour;
    return PFPageCoordinate(description.size, font.size);
}

} // namespace

PFPageModelBuilder::PFPageModelBuilder() : m_layoutFonts(*this) {}

PFPageModelBuilder::~PFPageModelBuilder() = default;

bool PFPageModelBuilder::takesOptions(const std::map<uint16_t, uint32_t>& options)
{
    // An option missing from the map counts as 0, so the value format and the placeholder may be
    // absent or 0, while the third option must equal WideNumbers.
    const auto value = [&](uint16_t key) {
        const auto found = options.find(key);
        return found == options.end() ? 0u : found->second;
    };
    return value(EPOptionValueFormat) == 0 && value(EPOptionPlaceHolder) == 0
        && value(EPOptionCssClass) == PFPageExtras::WideNumbers;
}

uint32_t PFPageModelBuilder::build(PFFormattedPage& page, const PFEncapsulatedPageRequest& request, EpfPage& model,
    bool& built)
{
    built = false;
    // A page with subreports is declined before the model is touched: status 0, built false.
    if (!request.subreports.empty())
        return 0;
    try {
        emptyModel(model);
        m_model = &model;
        m_items = 0;
        m_texts = 0;
        // Keyed by the address of an instance, which a later page could use again for other
        // values. The lists behind them stay.
        m_pageFonts.clear();
        m_pageBorders.clear();
        // The geometry record: the printable area, the margins and whether
        // the page is the last.
        bool inside = PFPageCoordinate(request.leftMargin, model.leftMargin)
            && PFPageCoordinate(request.topMargin, model.topMargin)
            && PFPageCoordinate(request.rightMargin, model.rightMargin)
            && PFPageCoordinate(request.bottomMargin, model.bottomMargin)
            && PFPageCoordinate(request.printableWidth, model.printableWidth)
            && PFPageCoordinate(request.printableHeight, model.printableHeight);
        model.pageNumber = static_cast<uint32_t>(PFPagePackedLong(static_cast<int32_t>(page.pageNumber)));
        // The total is consulted only when it is known: page 12 of a known 12 is the last even
        // without its own flag.
        model.lastPage = page.isLastPage != 0
            || (request.totalPageCountKnown && request.totalPageCount == page.pageNumber);
        // Drawings and sections are placed from this origin, so it must be set before either is
        // added. With a left margin of 720, a line at x 100 lands at 820.
        m_originX = model.leftMargin;
        m_originY = model.topMargin;
        // Stops at the first step that fails. The model may then be partly filled, and built =
        // false tells the caller so.
        built = inside && addDrawings(page) && addSections(page);
        // Drops the lines left from a fuller page: if the last page used 50 and this one 30, 20
        // go. This has to follow addSections(), which raises m_texts.
        model.texts.resize(m_texts);
        // The whole list goes along, with the entries of earlier pages, because text lines refer
        // to fonts by position.
        model.fonts = m_fonts;
        model.borders = m_borders;
        m_model = nullptr;
        return 0;
    } catch (const std::bad_alloc&) {
        // The model belongs to the caller, so its pointer is not kept beyond the call, on this way
        // out either.
        m_model = nullptr;
        built = false;
        return ReportError(Status::MemoryFull);
    }
}

bool PFPageModelBuilder::counted(size_t more)
{
    // One total serves fills, lines, boxes and text lines together. Exactly 1048576 items still
    // pass; the next one fails the page.
    m_items += more;
    return m_items <= MostItems;
}

// The line may still hold values from an earlier page, so the caller must set all its fields. The
// pointer holds only until the next call, which can move the vector. Null when the item limit is
// passed.
exportlibs::EpfTextLine* PFPageModelBuilder::nextText()
{
    if (!counted(1))
        return nullptr;
    std::vector<exportlibs::EpfTextLine>& texts = m_model->texts;
    if (m_texts == texts.size())
        texts.emplace_back();
    return &texts[m_texts++];
}

bool PFPageModelBuilder::addDrawings(PFFormattedPage& page)
{
    // Lines and boxes stand on the page, from its origin; each records the
    // two corners it joins.
    const auto add = [&](const PFFormattedDrawingObject* piece) {
        // A missing or hidden piece is skipped and does not fail the page.
        if (!piece || piece->isHidden())
            return true;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        uint16_t border = 0;
        // A coordinate out of range or a missing border gives up the whole page, as a model
        // without this piece would be incomplete.
        if (!PFPageCoordinate(piece->left, left) || !PFPageCoordinate(piece->top, top)
            || !PFPageCoordinate(piece->right, right) || !PFPageCoordinate(piece->bottom, bottom)
            || !borderOf(piece->getDesignBorder(), border) || !counted(1))
            return false;
        // A line keeps its two corners in the order given, so its direction survives.
        if (!piece->isBox()) {
            m_model->lines.push_back(
                {left + m_originX, top + m_originY, right + m_originX, bottom + m_originY, border});
            return true;
        }
        exportlibs::EpfBox box;
        // A box becomes an upper left corner with a positive size: left 500 and right 200 give x
        // 200 and width 300, before the origin is added.
        box.frame = {std::min(left, right) + m_originX, std::min(top, bottom) + m_originY, std::abs(right - left),
            std::abs(bottom - top)};
        box.border = border;
        // The same byte that writeToArchive() puts into the box record.
        box.edges = static_cast<const PFFormattedBoxObject*>(piece)->recordFlags();
        m_model->boxes.push_back(box);
        return true;
    };
    for (int32_t i = 0; i < page.getLineCount(); ++i)
        if (!add(page.getLine(i)))
            return false;
    for (int32_t i = 0; i < page.getBoxCount(); ++i)
        if (!add(page.getBox(i)))
            return false;
    return true;
}

bool PFPageModelBuilder::addSections(PFFormattedPage& page)
{
    PFSectionWriteSettings settings;
    settings.mainPage = true;
    for (int32_t s = 0; s < page.getSectionCount(); ++s) {
        const PFFormattedSection* section = page.getSection(s);
        if (!section || section->notPrinted)
            continue;
        // A printed section without options fails the page.
        const RDSectionOptionsInstance* options = section->getSectionOptions();
        EpfRectangle frame;
        if (!options || !PFPageCoordinate(section->x, frame.x) || !PFPageCoordinate(section->y, frame.y)
            || !PFPageCoordinate(section->width, frame.width) || !PFPageCoordinate(section->height, frame.height))
            return false;
        frame.x += m_originX;
        frame.y += m_originY;
        // frameOf() adds these to each object's position, so they must be set before the section's
        // objects are visited.
        m_sectionX = frame.x;
        m_sectionY = frame.y;
        const uint32_t colour = options->backColour;
        // 0x00FF0000 gives a fill; 0x00FFFFFF and anything with a bit in the top byte give none.
        if ((colour & NoColourBits) == 0 && colour != Paper) {
            if (!counted(1))
                return false;
            m_model->fills.push_back({frame, colour});
        }
        const PFFormattedReportObjectList& objects = section->getObjects();
        for (int32_t i = 0; i < objects.getSize(); ++i) {
            PFFormattedReportObjectBase& object = *objects.object(i);
            // An object that is not written is passed over; only a false from addToPageModel()
            // gives up the page.
            if (!PFFormattedSection::isWrittenToPage(object, settings))
                continue;
            if (!object.addToPageModel(*this))
                return false;
        }
    }
    return true;
}

bool PFPageModelBuilder::frameOf(const PFFormattedReportObjectBase& object, EpfRectangle& frame) const
{
    // As the common header writes it: a top above the section is cut off.
    int32_t top = object.y;
    int32_t height = object.height;
    // With top -30 and height 200 the frame starts at 0 and is 170 high, so the bottom edge stays
    // where it was.
    if (top < 1) {
        height += top;
        top = 0;
    }
    if (!PFPageCoordinate(object.x, frame.x) || !PFPageCoordinate(top, frame.y)
        || !PFPageCoordinate(object.width, frame.width) || !PFPageCoordinate(height, frame.height))
        return false;
    frame.x += m_sectionX;
    frame.y += m_sectionY;
    return true;
}

// Looks up the instance by address first, then by its values, so equal fonts from different
// instances share one entry. On false the index has no meaning.
bool PFPageModelBuilder::fontOf(const RDFontColourInstance* font, uint16_t& index)
{
    if (!font)
        return false;
    if (const auto found = m_pageFonts.find(font); found != m_pageFonts.end()) {
        index = found->second;
        return true;
    }
    FontValues values;
    const LogicalFont* logical = font->getFont();
    // Without a description the default CSFontDescription is used below, and such fonts are
    // matched by colour and formula flag alone.
    values.described = logical && logical->getFontDescription(values.description);
    values.colour = font->getColour();
    values.changedByFormulas = font->getChangedByFormulas();
    const auto known = std::find_if(m_fontValues.begin(), m_fontValues.end(), [&](const FontValues& other) {
        return other.colour == values.colour && other.changedByFormulas == values.changedByFormulas
            && other.described == values.described
            && (!values.described || CSFontDescription::equals(other.description, values.description));
    });
    // If nothing was found this equals the list's size, which is the position the new entry is
    // about to take.
    index = static_cast<uint16_t>(known - m_fontValues.begin());
    if (known == m_fontValues.end()) {
        EpfFont made;
        // At most 32767 entries, so the highest index is 32766. The conversion overwrites m_text,
        // so a text held there must be used up before a font is looked up.
        if (m_fonts.size() >= 0x7FFF
            || !modelFontOf(values.described ? values.description : CSFontDescription(), values.colour, m_text, made))
            return false;
        // Both lists grow together, because a position found in m_fontValues is used as the index
        // into m_fonts.
        m_fonts.push_back(std::move(made));
        m_fontValues.push_back(std::move(values));
    }
    m_pageFonts.emplace(font, index);
    return true;
}

bool PFPageModelBuilder::borderOf(const RDAdornmentTypeInstance* border, uint16_t& index)
{
    if (!border)
        return false;
    if (const auto found = m_pageBorders.find(border); found != m_pageBorders.end()) {
        index = found->second;
        return true;
    }
    // Only the four line styles and two colours are taken over, so borders that differ in line
    // width alone share an entry.
    EpfBorder made;
    made.left = PFPagePackedSignedWord(border->getLeftLineStyle());
    made.right = PFPagePackedSignedWord(border->getRightLineStyle());
    made.top = PFPagePackedSignedWord(border->getTopLineStyle());
    made.bottom = PFPagePackedSignedWord(border->getBottomLineStyle());
    made.borderColour = border->getBorderColor();
    made.backColour = border->getBackColor();
    const auto known = std::find(m_borders.begin(), m_borders.end(), made);
    index = static_cast<uint16_t>(known - m_borders.begin());
    if (known == m_borders.end()) {
        if (m_borders.size() >= 0x7FFF)
            return false;
        m_borders.push_back(made);
    }
    m_pageBorders.emplace(border, index);
    return true;
}

uint16_t PFPageModelBuilder::alignmentOf(const RDReportObjectFormatInstance* format)
{
    return format ? PFPagePackedSignedWord(format->getHorAlignment()) : exportlibs::EpfAlign::Default;
}

bool PFPageModelBuilder::addStackedText(const char16_t* text, size_t units, const EpfRectangle& frame,
    uint32_t number, uint16_t font, uint16_t alignment)
{
    if (!PFPageText(text, units, m_text))
        return false;
    // The lines come from nextText(), so they count towards the item limit and reuse the room of
    // earlier pages.
    return exportlibs::EpfStackTextLines(m_text, frame, number, 0, font, alignment, [this] { return nextText(); });
}

bool PFPageModelBuilder::addLayoutLines(const std::vector<exportlibs::EpfLayoutLine>& lines, size_t first,
    size_t last, const EpfRectangle& frame, int32_t top, uint16_t alignment)
{
    for (size_t i = first; i < last && i < lines.size(); ++i) {
        exportlibs::EpfTextLine* line = nextText();
        if (!line)
            return false;
        exportlibs::EpfPlaceLayoutLine(lines[i], frame, top, alignment, *line);
    }
    return true;
}

bool PFPageModelBuilder::namesStringField(const PFFormattedReportObjectBase& object)
{
    constexpr uint16_t StringValueType = 11;
    // Gives null for other kinds of object and for none, and the answer is then false.
    const auto* field = dynamic_cast<const RDFieldObject*>(object.reportObject);
    return field && field->getField()
        && PFPagePackedSignedWord(field->getField()->getValueType()) == StringValueType;
}

const std::vector<exportlibs::EpfLayoutLine>* PFPageModelBuilder::definitionLines(const RDTextObject& text)
{
    // Kept across pages by the address of the text object. The font indexes inside stay valid
    // because build() does not empty m_fonts.
    auto& kept = m_textLines[&text];
    if (!kept) {
        auto lines = std::make_unique<std::vector<exportlibs::EpfLayoutLine>>();
        // A nonzero status leaves the entry empty, so a later call tries again.
        if (text.addPageModelLines(*lines, m_layoutFonts))
            return nullptr;
        kept = std::move(lines);
    }
    // The map keeps ownership; callers only read the lines.
    return kept.get();
}

uint32_t PFPageModelBuilder::LayoutFonts::getFontColourIndex(const RDFontColour& fontColour, uint16_t& index)
{
    // No error is reported: the page is then written as an encapsulated
    // page, whose writing reports what is wrong.
    return m_builder.fontOf(&fontColour, index) ? 0 : Status::NotSupported;
}
