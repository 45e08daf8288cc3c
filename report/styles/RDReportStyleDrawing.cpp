// What a report format style draws: the table styles' column lines and
// boxes and the separator lines of the styles that break between their
// parts. Lines and boxes are made by the installed kinds (RDNewObjects.h),
// so the report structure needs no drawing class of its own.
#include "report/styles/RDReportStyleBuilder.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDNewObjects.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>

namespace RDReportStyle {
namespace {

// Plain takes whatever defaults DrawingLook declares, while Extended names its width and colour
// and sets the flag that addSpanningObject hands to setExtendToBottomOfSection.
constexpr DrawingLook Plain{};
constexpr DrawingLook Extended{LineWidth, Black, true};

// The colour of most separators: maroon in the maroon and teal style.
uint32_t separatorColour(int32_t style)
{
    return style == MaroonTealBox ? Maroon : Black;
}

// The page header's and footer's outer separators: wide, red in the red
// and blue style.
DrawingLook pageSeparator(int32_t style)
{
    // The red test comes first, so separatorColour decides between maroon and black for the
    // remaining styles only.
    return DrawingLook{PageSeparatorWidth, style == RedBlueBorder ? Red : separatorColour(style), false};
}

// The page header's line under its text stretches with the section; navy,
// the style's text colour, in the red and blue style.
DrawingLook secondHeaderLine(int32_t style)
{
    return DrawingLook{LineWidth, style == RedBlueBorder ? Navy : separatorColour(style), true};
}

// Half the way up from the guideline to the one before it (to the top for
// the topmost), where a table line starts or ends.
int32_t halfwayAbove(const RDGuideline* guideline)
{
    // A guideline at 600 lying 240 below the one before it gives 600 - 120 = 480. Null gives 0,
    // the section's top, so the result of getMaxGuideline or getMinGuideline can be passed in
    // unchecked.
    return guideline ? guideline->getPosition() - guideline->getDistanceFromPrevious() / 2 : 0;
}

} // namespace

// Null comes back for a null area as well as for one without sections, so callers chain this onto
// an area getter and test just the result.
RDSection* lastSection(RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1) : nullptr;
}

RDSection* firstSection(RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
}

// The field definition is asked for only on field objects; a text, line or box therefore never
// counts as a summary.
bool isSummaryObject(const RDReportObject& object)
{
    const RDFieldDefinitionInterface* field = object.isFieldObject() ? object.getFieldDefinition() : nullptr;
    return field && field->getFieldKind() == RDFieldDefinitionInterface::SummaryKind;
}

// Field objects are left out, so a guideline holding nothing but fields scores zero in
// guidelineWithMostTexts.
bool isTextLike(const RDReportObject& object)
{
    return object.isTextObject() || object.isFieldHeadingObject();
}

// The result is a copy of the connections, so callers can move or detach objects while walking it.
// Connections without an object are skipped, and a null guideline gives an empty list.
std::vector<RDReportObject*> connectedObjects(const RDGuideline* guideline)
{
    std::vector<RDReportObject*> objects;
    for (int32_t i = 0; guideline && i < guideline->getConnectionCount(); ++i) {
        if (RDReportObject* object = guideline->getConnections().connection(i)->getObject())
            objects.push_back(object);
    }
    return objects;
}

RDGuideline* guidelineWithMostTexts(const RDSection* section)
{
    RDGuideline* best = nullptr;
    size_t most = 0;
    for (int32_t i = 0; section && i < section->getGuidelineCount(); ++i) {
        RDGuideline* guideline = section->getGuidelineAt(i);
        std::vector<RDReportObject*> objects = connectedObjects(guideline);
        size_t texts = static_cast<size_t>(std::count_if(
            objects.begin(), objects.end(), [](const RDReportObject* object) { return isTextLike(*object); }));
        // Requiring texts > 0 means the first hit is taken through texts > most, so best is set
        // before the tie test reads it. On a tie the lower guideline wins: with three texts each
        // at 200 and 500, the one at 500 is chosen, and one at 800 with two texts changes nothing.
        if (texts > 0 && (texts > most || (texts == most && guideline->getPosition() > best->getPosition()))) {
            best = guideline;
            most = texts;
        }
    }
    return best;
}

// True removes the lines and false the boxes, over all sections of the definition. The objects are
// collected first because removing them inside the index loops would shift the indexes still to be
// visited.
uint32_t Builder::removeDrawingObjects(bool lines)
{
    std::vector<RDReportObject*> found;
    for (int32_t i = 0; i < m_definition.getSections().getSize(); ++i) {
        RDSection* section = m_definition.getSections().section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            if (lines ? object->isLineObject() : object->isBoxObject())
                found.push_back(object);
        }
    }
    // The first failure ends the loop, with the removals already made left in place.
    for (auto object = found.rbegin(); object != found.rend(); ++object) {
        if (uint32_t status = m_definition.removeReportObject(*object, true))
            return status;
    }
    return 0;
}

uint32_t Builder::addDrawingObject(bool box, RDSection* section, const RECT& bounds, const DrawingLook& look)
{
    // For a line the rectangle is not an area but two end points, left/top and right/bottom; equal
    // top and bottom give a horizontal line.
    return addSpanningObject(box, section, POINT{bounds.left, bounds.top}, section,
        POINT{bounds.right, bounds.bottom}, look);
}

// Start and end are each measured in their own section, so one object can run from the page header
// down into the page footer. It is inserted in the start section.
uint32_t Builder::addSpanningObject(bool box, RDSection* section, const POINT& start, RDSection* endSection,
    const POINT& end, const DrawingLook& look)
{
    RDReportObject* made = nullptr;
    if (uint32_t status = RDNewObjects::makeDrawing(box, section, start, endSection, end, made))
        return status;
    // Until the insertion succeeds the object belongs to this function, so an early return deletes
    // it.
    std::unique_ptr<RDReportObject> object(made);
    if (RDAdornmentTypeInterface* border = object->getDesignAdornmentType()) {
        border->setBorderLineWidth(look.width);
        border->setBorderLineColour(look.colour);
    }
    object->setExtendToBottomOfSection(look.extendToBottom);
    if (uint32_t status = m_definition.insertReportObject(object.get(), section, object->getBounds(),
            RDReportDefinition::AppendObjectIndex))
        return status;
    // The report holds the object from here on; without the release it would be deleted while
    // still in its section.
    object.release();
    return 0;
}

// The column positions come from the most connected guideline of `columns`, but the drawing goes
// into `section`, which is another section in the Table style. `box` returns the outer frame so
// that the caller can fit horizontal lines to it; it stays untouched when the guideline holds no
// objects.
uint32_t Builder::drawColumns(RDSection* columns, RDSection* section, int32_t top, RDSection* endSection,
    int32_t bottom, RECT& box, const DrawingLook& lines)
{
    std::vector<RDReportObject*> objects = connectedObjects(columns->getMostConnectedGuideline());
    if (objects.empty())
        return 0;
    // The connections need not be in left-to-right order, and both the gaps between columns and
    // the outer edges below depend on it.
    std::sort(objects.begin(), objects.end(),
        [](const RDReportObject* a, const RDReportObject* b) { return a->getBounds().left < b->getBounds().left; });
    // Starting at 1 leaves out a line before the first column, where the box has its edge: four
    // objects give three lines, each ColumnLineOffset to the left of its object.
    for (size_t i = 1; i < objects.size(); ++i) {
        int32_t x = objects[i]->getBounds().left - ColumnLineOffset;
        if (uint32_t status = addSpanningObject(false, section, POINT{x, top}, endSection, POINT{x, bottom}, lines))
            return status;
    }
    // The left edge is held at 0 so that the margin cannot push it out of the section. Top is
    // measured in `section` and bottom in `endSection`, so their difference is no height when the
    // two differ.
    box = RECT{std::max<int32_t>(0, objects.front()->getBounds().left - BoxMargin), top,
        objects.back()->getBounds().right + BoxMargin, bottom};
    return addSpanningObject(true, section, POINT{box.left, top}, endSection, POINT{box.right, bottom}, Plain);
}

// Finds where the table frame starts in the page header: above the line that precedes the column
// headings, taking the guideline with the most texts as the heading line. Without such a line the
// lowest guideline serves.
int32_t Builder::tableTop(RDSection* pageHeader)
{
    RDGuideline* text = guidelineWithMostTexts(pageHeader);
    if (!text)
        return halfwayAbove(pageHeader->getMaxGuideline());
    RDGuideline* anchor = text->getPreviousGuideline();
    if (!anchor)
        return halfwayAbove(text);
    int32_t textTop = text->getPosition() - text->getAscent();
    // When more than a line of space separates the texts from the guideline before, a new
    // guideline at the top of the texts becomes the anchor. With texts at 1000, ascent 180, the
    // previous guideline at 300 and a line height of 230, the gap is 820 - 300 = 520, so the
    // anchor goes to 820 and the frame starts at 820 - 260 = 560 rather than above 300.
    if (textTop - anchor->getPosition() > defaultLineHeight()) {
        // If no guideline can be added, the earlier anchor stays in use.
        if (RDGuideline* added = pageHeader->addGuideline(textTop))
            anchor = added;
    }
    return halfwayAbove(anchor);
}

// The value is in the footer's own coordinates, as drawColumns expects for its end section. A
// footer without guidelines gives 0, its top edge.
int32_t Builder::tableBottom(RDSection* pageFooter)
{
    return pageFooter ? halfwayAbove(pageFooter->getMinGuideline()) : 0;
}

// The Table style gets one frame from the page header to the page footer; otherwise the frame
// stays within the details and the group footers' summaries get boxes. Drawings are added without
// looking for earlier ones, so those must be removed first or they double up.
uint32_t Builder::decorateTable()
{
    RDAreaPair* detail = m_definition.getDetailArea();
    RDSection* body = detail ? lastSection(detail->getHeaderArea()) : nullptr;
    if (!body)
        return 0;
    RECT box{0, 0, 0, 0};
    if (m_style == Table) {
        RDAreaPair* page = m_definition.getPageAreaPair();
        RDSection* pageHeader = page ? lastSection(page->getHeaderArea()) : nullptr;
        RDSection* pageFooter = page ? firstSection(page->getFooterArea()) : nullptr;
        if (pageHeader && pageFooter) {
            int32_t top = tableTop(pageHeader);
            if (uint32_t status = drawColumns(body, pageHeader, top, pageFooter, tableBottom(pageFooter), box, Plain))
                return status;
        }
        // The bottom line stretches with the details.
        for (int32_t y : {0, body->getHeight()}) {
            // Both lines use the left and right edges that drawColumns returned, so they meet the
            // sides of the frame. The one at 0 keeps the Plain look.
            if (uint32_t status =
                    addDrawingObject(false, body, RECT{box.left, y, box.right, y}, y == 0 ? Plain : Extended))
                return status;
        }
        // A table shows its group headers only when drilled into.
        if (m_definition.getCreationWizardKind() == GroupLayoutWizardKind)
            return 0;
        // showHideArea takes no wanted state, so it is called just for the headers that are shown
        // now.
        for (int32_t n = 0; n < m_definition.getNGroups(); ++n) {
            RDArea* header = m_definition.getGroupAreaPair(n)->getHeaderArea();
            if (header && header->getAreaOptions().showArea) {
                if (uint32_t status = m_definition.showHideArea(header))
                    return status;
            }
        }
        return 0;
    }
    RDGuideline* last = body->getMaxGuideline();
    // The frame ends at the lowest guideline, or at the section's full height when there is none.
    // The column lines stretch with the section, while the box that drawColumns adds stays Plain.
    if (uint32_t status =
            drawColumns(body, body, 0, body, last ? last->getPosition() : body->getHeight(), box, Extended))
        return status;
    for (int32_t n = 0; n < m_definition.getNGroups(); ++n) {
        RDArea* footer = m_definition.getGroupAreaPair(n)->getFooterArea();
        for (int32_t s = 0; footer && s < footer->getSectionCount(); ++s) {
            RDSection* section = footer->getSection(s);
            RDGuideline* lowest = section->getMaxGuideline();
            int32_t bottom = lowest ? lowest->getPosition() : section->getHeight();
            for (RDReportObject* object : connectedObjects(section->getMostConnectedGuideline())) {
                if (!isSummaryObject(*object))
                    continue;
                // The left edge uses the same offset as the column lines, so a summary placed
                // under its column gets a box edge in line with the column line above.
                RECT around{object->getBounds().left - ColumnLineOffset, 0, object->getBounds().right + BoxMargin,
                    bottom};
                if (uint32_t status = addDrawingObject(true, section, around, Extended))
                    return status;
            }
        }
    }
    return 0;
}

// In each page header section, moves the guideline with the most texts down until it clears the
// lowest static picture.
uint32_t Builder::clearPageHeaderPictures()
{
    RDAreaPair* page = m_definition.getPageAreaPair();
    RDArea* area = page ? page->getHeaderArea() : nullptr;
    int32_t lineHeight = defaultLineHeight();
    for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
        RDSection* section = area->getSection(s);
        RDGuideline* text = guidelineWithMostTexts(section);
        int32_t lowest = -1;
        // Testing `text` here leaves `lowest` at -1 for a section without texts, so the check
        // below also keeps a null guideline from being used further on.
        for (int32_t i = 0; text && i < section->getObjectCount(); ++i) {
            if (section->getObject(i)->isStaticPicture())
                lowest = std::max(lowest, section->getObject(i)->getOuterBounds().bottom);
        }
        if (lowest < 0)
            continue;
        static_cast<RDHorizontalGuideline*>(text)->setOverrides(0, 0);
        // With a picture ending at 900, a distance of 240 and a line height of 230, Standard and
        // DropTable get 1370; the others add one more line and get 1600.
        int32_t target = lowest + text->getDistanceFromPrevious() + lineHeight;
        if (m_style != Standard && m_style != DropTable)
            target += lineHeight;
        // The texts are moved down only; a line already at or below the target stays put.
        if (text->getPosition() >= target)
            continue;
        // Moving the guideline is one command's work: undone when it fails.
        int32_t old = text->getPosition();
        if (uint32_t status = m_definition.moveHorizontalGuideline(text, target)) {
            (void)m_definition.moveHorizontalGuideline(text, old);
            // The caller gets the status of the failed move; the outcome of moving back is
            // dropped.
            return status;
        }
    }
    return 0;
}

uint32_t Builder::drawSeparators()
{
    if (m_style == Standard || m_style == Table || m_style == DropTable)
        return 0;
    int32_t lineHeight = defaultLineHeight();
    RDAreaPair* page = m_definition.getPageAreaPair();
    if (RDSection* header = page ? lastSection(page->getHeaderArea()) : nullptr) {
        if (RDGuideline* text = guidelineWithMostTexts(header)) {
            // The reach is the largest distance from the top of a text to its guideline, so the
            // upper separator clears the tallest text on the line.
            int32_t reach = 0;
            for (RDReportObject* object : connectedObjects(text)) {
                if (isTextLike(*object))
                    reach = std::max(reach, object->getLineOffset());
            }
            if (reach > 0) {
                // With the texts at 1000, a line height of 230 and a reach of 180, the line lands
                // at 1000 - 115 - 180 = 705. The clamp keeps it inside the section when the texts
                // sit close to the top.
                int32_t y = std::max(0, text->getPosition() - lineHeight / 2 - reach);
                if (uint32_t status = addSeparator(header, y, pageSeparator(m_style)))
                    return status;
                if (uint32_t status = addSeparator(header, text->getPosition(), secondHeaderLine(m_style)))
                    return status;
            }
        }
    }
    if (RDAreaPair* report = m_definition.getReportAreaPair()) {
        if (RDSection* footer = firstSection(report->getFooterArea())) {
            if (uint32_t status = separateSummaries(footer, DrawingLook{LineWidth, separatorColour(m_style), false}))
                return status;
        }
    }
    if (RDSection* footer = page ? firstSection(page->getFooterArea()) : nullptr) {
        if (RDGuideline* first = footer->getMinGuideline()) {
            if (uint32_t status = addSeparator(footer, first->getPosition(), pageSeparator(m_style)))
                return status;
        }
    }
    // Group separators are drawn for group 0 alone; the inner groups get theirs as object borders
    // from sectionObjectLook.
    RDGroupAreaPair* group = m_definition.getGroupAreaPair(0);
    if (!group)
        return 0;
    bool breaks = m_style == LeadingBreak || m_style == TrailingBreak || m_style == RedBlueBorder;
    RDSection* header = lastSection(group->getHeaderArea());
    RDGuideline* headerLast = header ? header->getMaxGuideline() : nullptr;
    if (breaks && headerLast) {
        if (uint32_t status = addSeparator(header, headerLast->getPosition(), Extended))
            return status;
    }
    RDSection* footer = firstSection(group->getFooterArea());
    if (!footer)
        return 0;
    if (breaks) {
        RDGuideline* first = footer->getMinGuideline();
        if (!first)
            return 0;
        // Subtracting the distance gives the start of the first line's space, so the separator
        // lies over the footer's contents: a first guideline at 240 with distance 240 puts it at
        // 0.
        return addSeparator(footer, first->getPosition() - first->getDistanceFromPrevious(),
            DrawingLook{LineWidth, separatorColour(m_style), false});
    }
    RDGuideline* last = footer->getMaxGuideline();
    // The styles that do not break close the group instead, with a line at the lowest guideline
    // that stretches with the footer.
    return last ? addSeparator(footer, last->getPosition(), DrawingLook{LineWidth, separatorColour(m_style), true}) : 0;
}

// Makes an area's visibility follow its contents. It acts on areas of exactly one section; an area
// with several is left as it is.
uint32_t Builder::printWhenFilled(RDArea* area)
{
    if (!area || area->getSectionCount() != 1)
        return 0;
    RDSection* section = area->getSection(0);
    // The options are changed in a local copy and take effect only through setSectionOptions,
    // which is skipped when visibility already matches.
    RDSectionOptions options = section->getSectionOptions();
    int16_t printed = section->getObjectCount() > 0 ? 1 : 0;
    if (options.visible == printed)
        return 0;
    options.setVisible(printed);
    return section->setSectionOptions(options);
}

int32_t Builder::defaultLineHeight() const
{
    int32_t ascent = 0;
    int32_t descent = 0;
    // When the metrics cannot be had, the DefaultLineHeight constant stands in, so the spacing
    // sums always have a value to work with.
    return m_definition.getNewTextFontMetrics(ascent, descent) ? ascent + descent : DefaultLineHeight;
}

uint32_t Builder::addSeparator(RDSection* section, int32_t y, const DrawingLook& look)
{
    return addDrawingObject(false, section, RECT{0, y, section->getWidth(), y}, look);
}

// Draws the line at the guideline following the first one that holds a summary, which puts it
// beneath the totals. A footer without summaries gets no line.
uint32_t Builder::separateSummaries(RDSection* footer, const DrawingLook& look)
{
    RDGuideline* summaries = nullptr;
    for (int32_t i = 0; i < footer->getGuidelineCount() && !summaries; ++i) {
        for (RDReportObject* object : connectedObjects(footer->getGuidelineAt(i))) {
            if (isSummaryObject(*object))
                summaries = footer->getGuidelineAt(i);
        }
    }
    if (!summaries)
        return 0;
    RDGuideline* next = summaries->getNextGuideline();
    // When the summaries rest on the last guideline, one is added at the section's bottom edge,
    // and the next step picks it up as the lowest.
    if (!next && !footer->addGuideline(footer->getHeight()))
        return ReportError(Status::MemoryFull);
    next = next ? next : footer->getMaxGuideline();
    return addSeparator(footer, next->getPosition(), look);
}

} // namespace RDReportStyle
