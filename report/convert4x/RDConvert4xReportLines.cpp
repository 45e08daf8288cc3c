// The lines of a 4.x report's areas: each line's text runs and elements
// become text and field objects at the line's top, lined up on a horizontal
// guideline at the line's baseline.
#include "report/convert4x/RDConvert4xReport.h"

#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/printers/Printer.h"
#include "report/convert4x/Convert4xObjectMakers.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>
#include <utility>

using namespace convert4x;

namespace {

// "There are not enough free System Resources to perform this operation."
constexpr uint32_t noSystemResources = 14595;
// A tab run stands for this much of the line.
constexpr int32_t TabRunWidth = 360;

uint16_t strongerStyle(uint16_t a, uint16_t b)
{
    // Double over single over none.
    return std::max(a, b);
}

// Only the space character counts as blank, so a tab run, whose text is a tab character, makes the
// line non-blank. Empty texts do not.
bool holdsNonBlank(const std::vector<Convert4xRun>& runs)
{
    for (const Convert4xRun& run : runs) {
        for (const char16_t c : run.text.view()) {
            if (c != u' ')
                return true;
        }
    }
    return false;
}

// Keeps each maximum on its own, so they may come from different fonts. Ascent 180, descent 40,
// leading 10 together with 150, 60, 20 give an ascent of 180, descent plus leading of 80 and a
// leading of 20.
void raiseByFont(LineMeasure& measure, int32_t& maxExternalLeading, const LogicalFont& font)
{
    measure.maxAscent = std::max(measure.maxAscent, font.getAscent());
    measure.maxDescentPlusLeading
        = std::max(measure.maxDescentPlusLeading, font.getDescent() + font.getExternalLeading());
    maxExternalLeading = std::max(maxExternalLeading, font.getExternalLeading());
}

} // namespace

uint32_t RDConvert4xReport::readLines(TLVDescriptor& items, RDSection& section, uint16_t count, bool mayGrowSplit,
    bool& split)
{
    split = false;
    RDSection* current = &section;
    int32_t y = 0;
    std::vector<int32_t> offsets;
    std::vector<uint16_t> splitsBefore;
    uint16_t splits = 0;
    for (uint16_t i = 0; i < count; ++i) {
        offsets.push_back(y);
        splitsBefore.push_back(splits);
        // Marks where this line's objects will begin, so that an earlier growing line in the same
        // section is not counted again.
        const int32_t before = current->getObjectCount();
        int32_t height = 0;
        if (const uint32_t status = readLine(items, *current, y, height))
            return status;
        y += height;
        if (!mayGrowSplit || i + 1 == count || !lineGrows(*current, before))
            continue;
        // What follows a growing line starts a section of its own, so that
        // it moves down with the growth. The offsets still run on in the
        // one record, each line with the sections it moved on.
        current->setHeight(std::max(current->getHeight(), y));
        current->growToFitObjects();
        RDSection* next = nullptr;
        if (const uint32_t status = newSectionAfter(*current, next))
            return status;
        current = next;
        // Positions are relative to the section, so the next line starts at its top.
        y = 0;
        ++splits;
    }
    // The closing entry gives the last line an end too; placePoint reads the entry after a line to
    // find its foot.
    offsets.push_back(y);
    splitsBefore.push_back(splits);
    split = splits > 0;
    // An empty vector is how placePoint recognises an area whose lines all stayed in one section.
    if (!split)
        splitsBefore.clear();
    recordLineOffsets(section, std::move(offsets), std::move(splitsBefore));
    current->setHeight(std::max(current->getHeight(), y));
    current->growToFitObjects();
    return Status::Ok;
}

bool RDConvert4xReport::lineGrows(const RDSection& section, int32_t firstObject) const
{
    for (int32_t i = firstObject; i < section.getObjectCount(); ++i) {
        if (growsForSplit(*section.getObject(i)))
            return true;
    }
    return false;
}

// The new section goes into the same area, directly behind the given one, and takes over its
// options so that the parts of a split area behave alike.
uint32_t RDConvert4xReport::newSectionAfter(RDSection& section, RDSection*& next)
{
    next = nullptr;
    RDAreaPair* pair = section.getAreaPair();
    RDArea* area = section.getArea();
    if (!pair || !area)
        return ReportError(Status::NotSupported);
    if (const uint32_t status
        = newSection(*pair, area->isHeader(), static_cast<uint16_t>(section.getNumber() + 1), next))
        return status;
    return next->setSectionOptions(section.getDesignOptions());
}

// Ok guarantees a font that is not null, which callers rely on when they use it unchecked. A
// missing font manager is reported the same way as a font that could not be had.
uint32_t RDConvert4xReport::readFont(TLVDescriptor& items, LogicalFont*& font)
{
    font = nullptr;
    Convert4xFont read;
    if (const uint32_t status = Read4xFont(items, read))
        return status;
    FontManager* fonts = m_definition->getFontManager();
    if (fonts)
        font = fonts->getFont(read.faceName, read.family, read.pitch, read.size, read.italic ? 1 : 0,
            read.underline ? 1 : 0, read.strikeOut ? 1 : 0, read.weight);
    return font ? Status::Ok : ReportError(Status::MemoryFull);
}

// A tab has a fixed width and needs no printer. Other runs are measured with the font selected on
// the report's printer, and an empty text still fails if there is no printer or the font cannot be
// selected.
uint32_t RDConvert4xReport::runWidth(const CString& text, LogicalFont* font, bool tab, int32_t& width)
{
    width = 0;
    if (tab) {
        width = TabRunWidth;
        return Status::Ok;
    }
    Printer* printer = m_definition->getPrinter();
    if (!printer)
        return ReportError(noSystemResources);
    CSPort& port = printer->getPort();
    if (!port.selectFont(font, 0))
        return ReportError(noSystemResources);
    width = text.IsEmpty() ? 0 : static_cast<int32_t>(port.getTextExtent(text).cx);
    return Status::Ok;
}

// Takes a tag item, a font, a colour and sometimes a text for each run. Two or more runs with
// something other than spaces become one object; otherwise the runs leave just their measurements
// for lineGeometry.
uint32_t RDConvert4xReport::readRuns(TLVDescriptor& items, RDSection& section, int32_t y, const Convert4xLine& line,
    LineMeasure& measure, std::vector<RDReportObject*>& made)
{
    std::vector<Convert4xRun> runs;
    int32_t width = 0;
    int32_t maxExternalLeading = 0;
    for (uint16_t i = 0; i < line.runCount; ++i) {
        uint16_t tag = 0;
        Bytes value;
        if (const uint32_t status = readAnyItem(items, tag, value))
            return status;
        if (tag == Tag::TextRun && value.size() < 2)
            return ReportError(Status::InvalidTlvRecord);
        Convert4xRun run;
        if (const uint32_t status = readFont(items, run.font))
            return status;
        if (const uint32_t status = Read4xColour(items, run.colour))
            return status;
        if (tag == Tag::TextRun && nextIs(items, Tag::RunText)) {
            if (const uint32_t status = readTextItem(items, Tag::RunText, run.text))
                return status;
        }
        // Done before the tag is looked at, so a run of another kind still adds to the line's
        // height, though neither to its width nor to the text.
        raiseByFont(measure, maxExternalLeading, *run.font);
        if (tag != Tag::TextRun && tag != Tag::TabRun)
            continue;
        if (tag == Tag::TabRun)
            run.text = u"\t";
        int32_t runExtent = 0;
        if (const uint32_t status = runWidth(run.text, run.font, tag == Tag::TabRun, runExtent))
            return status;
        width += runExtent;
        runs.push_back(run);
    }
    if (line.runCount >= 2 && holdsNonBlank(runs)) {
        RDReportObject* object = nullptr;
        if (const uint32_t status = makeRunsObject(&section, runs, object))
            return status;
        // Takes the largest leading out again: an ascent of 180, a leading of 20 and descent plus
        // leading of 80 give 180 - 20 + 80 = 240.
        const int32_t height = measure.maxAscent - maxExternalLeading + measure.maxDescentPlusLeading;
        object->setBounds(RECT {0, y, width, y + height});
        section.addObject(object);
        made.push_back(object);
        return Status::Ok;
    }
    // With no object made, the font sizes move to the runs' own fields and the maxima restart at
    // zero, so that the elements are measured apart from the runs.
    measure.runsHeight = measure.maxAscent + measure.maxDescentPlusLeading;
    measure.runsAscent = measure.maxAscent;
    measure.maxAscent = 0;
    measure.maxDescentPlusLeading = 0;
    return Status::Ok;
}

// The items come in a fixed order: format, border, font, colour, field reference. The object is
// added to the section and also returned through made, which lets readCrossTabCells delete it
// again. The field parameter may be null.
uint32_t RDConvert4xReport::readElement(TLVDescriptor& items, RDSection& section, int32_t y, LineMeasure& measure,
    RDReportObject*& made, bool inCrossTabCell, RDFieldDefinitionInterface** field)
{
    made = nullptr;
    const bool beforeVersion2 = m_header.versionMajor() < 2;
    Convert4xElement element;
    if (const uint32_t status = Read4xFormat(items, beforeVersion2, element.format))
        return status;
    if (const uint32_t status = Read4xBorder(items, beforeVersion2, element.border))
        return status;
    if (const uint32_t status = readFont(items, element.font))
        return status;
    if (const uint32_t status = Read4xColour(items, element.colour))
        return status;
    CString text;
    if (const uint32_t status = readFieldReference(items, element.field, text))
        return status;
    // The text that came with the reference is used only when it led to no field.
    if (!element.field)
        element.text = elementText(text);
    element.inCrossTabCell = inCrossTabCell;
    if (field)
        *field = element.field;

    // The object lies inside its border: position 100 and width 1000 with insets of 20 on both
    // sides give x = 120 and a width of 960.
    const ElementInsets insets = elementInsets(element.border);
    const int32_t x = element.format.word(0) + insets.left;
    const int32_t width = element.format.word(2) - insets.left - insets.right;
    const int32_t height = element.font->getAscent() + element.font->getDescent();
    element.bounds = RECT {x, y, x + width, y + height};
    if (const uint32_t status = makeElementObject(&section, element, made))
        return status;
    section.addObject(made);

    // Needed just to call raiseByFont; the height of an element leaves the leading out from the
    // start.
    int32_t maxExternalLeading = 0;
    raiseByFont(measure, maxExternalLeading, *element.font);
    if (element.border) {
        // The line ends up with the strongest border styles among its elements, and with a shadow
        // as soon as one of them has it.
        measure.topStyle = strongerStyle(measure.topStyle, element.border->top);
        measure.bottomStyle = strongerStyle(measure.bottomStyle, element.border->bottom);
        measure.dropShadow = measure.dropShadow || element.border->dropShadow;
    }
    return Status::Ok;
}

// The runs must be read before the elements, both because the items come in that order and because
// readRuns may reset the maxima that the elements then raise.
uint32_t RDConvert4xReport::readLine(TLVDescriptor& items, RDSection& section, int32_t y, int32_t& height)
{
    height = 0;
    Convert4xLine line;
    if (const uint32_t status = Read4xLine(items, line))
        return status;
    LineMeasure measure;
    std::vector<RDReportObject*> made;
    if (const uint32_t status = readRuns(items, section, y, line, measure, made))
        return status;
    for (uint16_t i = 0; i < line.elementCount; ++i) {
        RDReportObject* object = nullptr;
        if (const uint32_t status = readElement(items, section, y, measure, object))
            return status;
        made.push_back(object);
    }
    return placeOnGuideline(section, y, line, measure, made, height);
}

// Sets the line's height even when there is no guideline; the objects then stay at the line's top.
// With one at 180 in a line starting at 300, the guideline lies at 480 in the section.
uint32_t RDConvert4xReport::placeOnGuideline(RDSection& section, int32_t y, const Convert4xLine& line,
    LineMeasure& measure, const std::vector<RDReportObject*>& made, int32_t& height)
{
    measure.hasObjects = !made.empty();
    for (const RDReportObject* object : made) {
        measure.largestObjectBaseline = std::max(measure.largestObjectBaseline, object->getLineOffset());
        measure.tallestObject = std::max(measure.tallestObject, object->getHeight());
    }
    const LineGeometry geometry = lineGeometry(line, measure);
    height = geometry.height;
    if (!geometry.guideline)
        return Status::Ok;
    // Makes room for the line first, so that the guideline is added to a section that already
    // reaches the line's bottom.
    if (section.getHeight() < y + height)
        section.setHeight(y + height);
    RDHorizontalGuideline* guideline = section.addGuideline(y + *geometry.guideline);
    if (!guideline)
        return ReportError(Status::MemoryFull);
    for (RDReportObject* object : made) {
        if (const uint32_t status = guideline->snapObject(object, false))
            return status;
        // An object that would start above the section keeps its bottom.
        const RECT outer = object->getOuterBounds();
        // With an outer top of -30 and an inner top of -10, the inner top becomes 20. The bottom
        // stays on its place, so the object gets 30 lower in height.
        if (outer.top < 0) {
            RECT bounds = object->getBounds();
            bounds.top -= outer.top;
            object->setBounds(bounds);
        }
        (void)object->attachToGuideline(guideline);
    }
    return Status::Ok;
}
