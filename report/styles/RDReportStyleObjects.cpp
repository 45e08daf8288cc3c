// What a report format style places and formats: the page header's report
// title and print date, the page footer's page number, the report footer's
// "Grand Total:" label, the group name fields, and the fonts, colours and
// borders of the objects on the sections' guidelines.
#include "report/styles/RDReportStyleBuilder.h"

#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "foundation/printers/Printer.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDNewObjects.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace RDReportStyle {
namespace {

// Gives the section at least `count` guidelines, appending them below
// the lowest; fewer when no more can be made.
void ensureGuidelines(RDSection* section, int32_t count)
{
    // insertGuideline giving nothing ends the loop, so callers must still check that the guideline
    // they ask for exists.
    while (section->getGuidelineCount() < count && section->insertGuideline(-1)) {
    }
}

// A section's guidelines and height before the style adds guidelines for
// the group name: those it added that nothing took go again, and with them
// the height they added, so a style applied once more (when the group name
// already rests on a guideline of its own) leaves the section as it was.
class GuidelinesBefore {
public:
    // Has to be built before ensureGuidelines runs, or the added guidelines would count as old
    // ones and never be dropped.
    explicit GuidelinesBefore(const RDSection& section)
        : m_height(section.getHeight()), m_objectsBottom(lowestObjectBottom(section))
    {
        for (int32_t i = 0; i < section.getGuidelineCount(); ++i)
            m_guidelines.push_back(section.getGuidelineAt(i));
    }

    // Call this once the group name has been placed, since a guideline without connections is what
    // counts as unused.
    void dropAddedAndUnused(RDSection& section) const
    {
        bool dropped = false;
        // Runs backwards because deleting a guideline shifts the indexes after it.
        for (int32_t i = section.getGuidelineCount() - 1; i >= 0; --i) {
            RDGuideline* guideline = section.getGuidelineAt(i);
            if (guideline->getConnectionCount() != 0
                || std::find(m_guidelines.begin(), m_guidelines.end(), guideline) != m_guidelines.end())
                continue;
            (void)section.deleteGuideline(guideline);
            dropped = true;
        }
        if (!dropped || section.getHeight() <= m_height)
            return;
        // An object reaching below the section already did so before: only
        // one the style moved lower keeps the added height.
        const int32_t objectsBottom = lowestObjectBottom(section);
        // If the lowest object reached 700 before and still does, it adds nothing here; if the
        // style moved one down to 850, the height stays at least 850.
        int32_t lowest = objectsBottom > m_objectsBottom ? objectsBottom : 0;
        for (int32_t i = 0; i < section.getGuidelineCount(); ++i)
            lowest = std::max(lowest, section.getGuidelineAt(i)->getPosition());
        // The section never becomes lower than it was, and no remaining guideline ends up below
        // its bottom edge.
        section.setHeight(std::max(m_height, lowest));
    }

private:
    static int32_t lowestObjectBottom(const RDSection& section)
    {
        int32_t lowest = 0;
        for (int32_t i = 0; i < section.getObjectCount(); ++i)
            lowest = std::max<int32_t>(lowest, section.getObject(i)->getBounds().bottom);
        return lowest;
    }

    int32_t m_height;
    int32_t m_objectsBottom;
    // These pointers are compared for identity only and never followed.
    std::vector<RDGuideline*> m_guidelines;
};

bool showsSpecialField(const RDReportObject& object, uint32_t kind)
{
    const RDFieldDefinitionInterface* field = object.isFieldObject() ? object.getFieldDefinition() : nullptr;
    return field && field->getSpecialVarKind() == kind;
}

// The first object on the section's guidelines that passes `test`; none.
template <typename Test> RDReportObject* findOnGuidelines(const RDSection* section, Test test)
{
    // Sees only objects attached to a guideline; one lying free in the section is not found.
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i) {
        for (RDReportObject* object : connectedObjects(section->getGuidelineAt(i))) {
            if (test(*object))
                return object;
        }
    }
    return nullptr;
}

// The guideline of `section` that holds `object`; none.
RDGuideline* guidelineHolding(const RDSection* section, const RDReportObject* object)
{
    // A null object ends the search at once, so the result of a failed lookup can be passed
    // straight in.
    for (int32_t i = 0; object && i < section->getGuidelineCount(); ++i) {
        const std::vector<RDReportObject*> held = connectedObjects(section->getGuidelineAt(i));
        if (std::find(held.begin(), held.end(), object) != held.end())
            return section->getGuidelineAt(i);
    }
    return nullptr;
}

bool tableStyle(int32_t style)
{
    return style == Table || style == DropTable;
}

// A null field matches nothing, which lets placeGroupName pass a condition or name field that is
// not there.
bool showsField(const RDReportObject& object, const RDFieldDefinitionInterface* field)
{
    return field && object.isFieldObject() && object.getFieldDefinition() == field;
}

} // namespace

uint32_t Builder::placeStandardFields()
{
    RDAreaPair* page = m_definition.getPageAreaPair();
    if (RDSection* header = page ? lastSection(page->getHeaderArea()) : nullptr) {
        // The title needs guideline 0 and the print date guideline 1, so the lines are made before
        // either is placed.
        ensureGuidelines(header, 4);
        if (uint32_t status = placeReportTitle(header))
            return status;
        if (uint32_t status = placePrintDate(header))
            return status;
    }
    if (RDSection* footer = page ? firstSection(page->getFooterArea()) : nullptr) {
        // A definition that has a parent gets no page number.
        if (!m_definition.getParentDefinition()) {
            if (uint32_t status = placePageNumber(footer))
                return status;
        }
    }
    RDAreaPair* report = m_definition.getReportAreaPair();
    RDSection* footer = report ? firstSection(report->getFooterArea()) : nullptr;
    return footer ? placeTotalLabel(footer) : 0;
}

RDReportObject* Builder::findSpecialField(const RDSection* section, uint32_t kind) const
{
    return findOnGuidelines(section, [kind](const RDReportObject& object) { return showsSpecialField(object, kind); });
}

// Success with `made` still null means the field was left out, so callers have to test the object
// as well as the status.
uint32_t Builder::placeNewField(RDFieldDefinitionInterface* field, RDSection* section, RDGuideline* guideline,
    int32_t x, RDReportObject*& made)
{
    made = nullptr;
    RDReportObject* object = nullptr;
    if (uint32_t status = RDNewObjects::makeField(section, field, object))
        return status;
    uint32_t status = m_definition.placeObjectOnGuideline(object, section, guideline, x);
    if (status) {
        // Placing fails before the section takes the object.
        if (section->getReportObjectIndex(object) < 0)
            delete object;
        // A guideline too near the section's top for the field leaves the
        // field out, not the rest of the style.
        if (status != Status::NotSupported)
            return status;
        (void)ClearCurrentError();
        return 0;
    }
    made = object;
    return 0;
}

// `object` works both ways: an existing field passed in is moved to the guideline, and with null a
// new one is made and returned through it. It can still be null after success, when placeNewField
// left the field out.
uint32_t Builder::putSpecialField(uint32_t kind, RDSection* section, RDGuideline* guideline,
    RDReportObject*& object)
{
    if (object)
        return moveOntoGuideline(object, guideline, 0);
    RDFieldManagerInterface* fields = m_definition.getFieldManager();
    if (!fields)
        return ReportError(Status::NotSupported);
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = fields->getSpecialField(kind, field))
        return status;
    return placeNewField(field, section, guideline, 0, object);
}

uint32_t Builder::moveOntoGuideline(RDReportObject* object, RDGuideline* guideline, int32_t x)
{
    RDSection* section = guideline->getSection();
    // Taking off the line offset puts the object's line of text on the guideline. A guideline at
    // 100 and an offset of 180 would give -80, so the top is held at 0.
    int32_t y = std::max(0, guideline->getPosition() - object->getLineOffset());
    // The target section comes from the guideline, so this also moves an object across sections.
    // Attaching follows a successful move only.
    if (uint32_t status = m_definition.moveReportObject(object, section, x, y, RDReportDefinition::AppendObjectIndex, 0))
        return status;
    (void)object->attachToGuideline(guideline);
    return 0;
}

// Keeps the title field in step with the document's title: an empty title removes the field, any
// other places it on the first guideline, then styles and resizes it.
uint32_t Builder::placeReportTitle(RDSection* header)
{
    CString title;
    RDReportDocument* document = m_definition.getDocument();
    // A missing document or an unreadable property counts as an empty title, so a field already
    // there is removed in that case too.
    if (!document || !document->getTitleProperty(title))
        title.Empty();
    RDGuideline* first = header->getGuidelineAt(0);
    RDReportObject* object = findSpecialField(header, ReportTitleKind);
    if (object && title.IsEmpty())
        return m_definition.removeReportObject(object, true);
    if (!first || (!object && title.IsEmpty()))
        return 0;
    if (uint32_t status = putSpecialField(ReportTitleKind, header, first, object))
        return status;
    if (!object)
        return 0;
    if (uint32_t status = applyLook(object, reportTitleLook(m_style), ReportTitleHeight))
        return status;
    if (uint32_t status = setAlignment(object, tableStyle(m_style) ? CentredAlignment : DefaultAlignment))
        return status;
    // The title's own extent in its new font, with a blank after it.
    LogicalFont* font = object->getTextFont();
    Printer* printer = m_definition.getPrinter();
    // Without a font or a printer nothing can be measured, and the field keeps its present size.
    if (!font || !printer)
        return 0;
    // The port has to measure with the font that applyLook has just set; done earlier, the extent
    // would belong to the old size.
    CSPort& port = printer->getPort();
    (void)port.selectFont(font, 0);
    SIZE extent = port.getTextExtent(title + CString(u" "));
    if (extent.cx <= 0 || extent.cy <= 0)
        return 0;
    RECT bounds = object->getBounds();
    // Left and top are kept from the current bounds, since applyLook may have shifted the object
    // to make room for its border.
    return m_definition.changeObjectBounds(
        object, RECT{bounds.left, bounds.top, bounds.left + extent.cx, bounds.top + extent.cy}, 0);
}

uint32_t Builder::placePrintDate(RDSection* header)
{
    // A print date a style placed before keeps its line: the guidelines
    // rebuilt from the objects since then count differently, and index 1
    // would move it down a line every time the style is applied.
    RDReportObject* object = findSpecialField(header, PrintDateKind);
    RDGuideline* held = guidelineHolding(header, object);
    RDGuideline* second = held ? held : header->getGuidelineAt(1);
    if (!second)
        return 0;
    if (uint32_t status = putSpecialField(PrintDateKind, header, second, object))
        return status;
    if (!object)
        return 0;
    // The date gets only a colour and an alignment, so its font and border stay as they are.
    if (uint32_t status =
            setTextColour(object, m_style == RedBlueBorder ? Navy : m_style == MaroonTealBox ? Maroon : Black))
        return status;
    return setAlignment(object, tableStyle(m_style) ? CentredAlignment : DefaultAlignment);
}

uint32_t Builder::placePageNumber(RDSection* footer)
{
    RDGuideline* last = footer->getMaxGuideline();
    if (!last)
        return 0;
    RDReportObject* object = nullptr;
    // Searches all objects of the footer, not just those on guidelines, so a page number lying
    // free is found and reused instead of a second one being added.
    for (int32_t i = 0; i < footer->getObjectCount() && !object; ++i) {
        if (showsSpecialField(*footer->getObject(i), PageNumberKind))
            object = footer->getObject(i);
    }
    if (uint32_t status = putSpecialField(PageNumberKind, footer, last, object))
        return status;
    if (!object)
        return 0;
    return setTextColour(object, m_style == RedBlueBorder || m_style == MaroonTealBox ? Navy : Black);
}

// The label is recognised by its text being equal to the loaded string, so one whose wording was
// edited is no longer found here. It is wanted only while the footer holds a summary and the style
// is one that shows it.
uint32_t Builder::placeTotalLabel(RDSection* footer)
{
    CString label;
    (void)label.LoadString(GrandTotalLabelId);
    bool hasSummary = false;
    std::vector<RDReportObject*> labels;
    for (int32_t i = 0; i < footer->getObjectCount(); ++i) {
        RDReportObject* object = footer->getObject(i);
        hasSummary = hasSummary || isSummaryObject(*object);
        CString text;
        if (object->isTextObject() && object->getPlainText(text) && text == label)
            labels.push_back(object);
    }
    bool wanted = hasSummary && m_style != TrailingBreak && m_style != Table && m_style != DropTable
        && m_style != ExecutiveTrailingBreak;
    if (!wanted) {
        // Every matching label goes, which also clears those left by an earlier style or from when
        // the footer still had summaries.
        for (auto object = labels.rbegin(); object != labels.rend(); ++object) {
            if (uint32_t status = m_definition.removeReportObject(*object, true))
                return status;
        }
        return 0;
    }
    RDGuideline* target = nullptr;
    for (int32_t i = 0; i < footer->getGuidelineCount() && !target; ++i) {
        std::vector<RDReportObject*> objects = connectedObjects(footer->getGuidelineAt(i));
        if (std::any_of(objects.begin(), objects.end(), [](RDReportObject* object) { return isSummaryObject(*object); }))
            target = footer->getGuidelineAt(i);
    }
    // The label belongs on the first line that holds a summary. Summaries attached to no guideline
    // still make it wanted, and then the first guideline is used.
    target = target ? target : footer->getGuidelineAt(0);
    if (!target)
        return 0;
    RDReportObject* object = labels.empty() ? nullptr : labels.front();
    // Reusing a label found in the section keeps a second run of the style from adding another.
    if (object) {
        if (uint32_t status = moveOntoGuideline(object, target, 0))
            return status;
    } else {
        if (uint32_t status = RDNewObjects::makeText(footer, label, object))
            return status;
        if (uint32_t status = m_definition.placeObjectOnGuideline(object, footer, target, 0)) {
            // The object is deleted only if the section does not list it; otherwise the section
            // still holds it. Unlike placeNewField, a placing failure here always goes back to the
            // caller.
            if (footer->getReportObjectIndex(object) < 0)
                delete object;
            return status;
        }
    }
    return applyLook(object, totalLabelLook(m_style));
}

// Puts the group's name or condition field on one line with the summaries of the section. `nextX`
// carries over from the header to the footer of the same group, so the footer's name starts to the
// right of the header's and the two do not share a column.
uint32_t Builder::placeGroupName(int32_t group, RDSection* section, int32_t& nextX)
{
    RDGroupAreaPair* pair = m_definition.getGroupAreaPair(group);
    const RDGroupOptions& options = pair->getGroupOptions();
    RDFieldDefinitionInterface* condition =
        m_definition.getCreationWizardKind() == GroupLayoutWizardKind ? nullptr : options.getConditionField();
    RDFieldDefinitionInterface* groupName = options.getGroupNameField();
    RDReportObject* shown = nullptr;
    for (int32_t i = 0; i < section->getObjectCount() && !shown; ++i) {
        RDReportObject* object = section->getObject(i);
        // Either field counts as the group name, so a condition field already in the section is
        // moved and no name field is added beside it.
        if (showsField(*object, condition) || showsField(*object, groupName))
            shown = object;
    }
    // As with the print date: a group name placed before keeps its line.
    RDGuideline* held = guidelineHolding(section, shown);
    RDGuideline* target = held ? held : section->getGuidelineAt(1);
    if (!target)
        return 0;
    // Summaries resting on another guideline join the target.
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i) {
        RDGuideline* guideline = section->getGuidelineAt(i);
        if (guideline == target)
            continue;
        std::vector<RDReportObject*> summaries = connectedObjects(guideline);
        // Only summaries change line; other objects on the guideline stay where they are.
        summaries.erase(std::remove_if(summaries.begin(), summaries.end(),
                            [](RDReportObject* object) { return !isSummaryObject(*object); }),
            summaries.end());
        if (summaries.empty())
            continue;
        for (RDReportObject* summary : summaries) {
            // The summary's own left edge is passed as x, so it changes line but stays under its
            // column. It is attached to the target first and detached from the old guideline
            // afterwards.
            if (uint32_t status = moveOntoGuideline(summary, target, summary->getBounds().left))
                return status;
            (void)summary->detachFromGuideline(guideline);
        }
        // Both lines have changed contents, so the overrides set for the old ones are reset. The
        // cast needs the isHorizontal test before it.
        for (RDGuideline* cleared : {guideline, target}) {
            if (cleared->isHorizontal())
                static_cast<RDHorizontalGuideline*>(cleared)->setOverrides(0, 0);
        }
    }
    if (shown) {
        if (uint32_t status = moveOntoGuideline(shown, target, nextX))
            return status;
    } else {
        // The group name field is preferred, with the condition field as the fallback; when the
        // group has neither, nothing is placed and `nextX` is unchanged.
        RDFieldDefinitionInterface* field = groupName ? groupName : options.getConditionField();
        if (!field)
            return 0;
        if (uint32_t status = placeNewField(field, section, target, nextX, shown))
            return status;
        if (!shown)
            return 0;
    }
    // A name at 0 that is 1500 wide makes the next one start at 1500 + GroupNameGap.
    nextX = shown->getBounds().left + shown->getWidth() + GroupNameGap;
    return 0;
}

// Works through each group in two passes, first placing the group names in header and footer and
// then styling both sections, and finishes with the report footer.
uint32_t Builder::styleGroupsAndFooter()
{
    bool groupLayout = m_definition.getCreationWizardKind() == GroupLayoutWizardKind;
    for (int32_t n = 0; n < m_definition.getNGroups(); ++n) {
        RDGroupAreaPair* pair = m_definition.getGroupAreaPair(n);
        // The header section next to the details is normally used; with the group layout wizard it
        // is the first one.
        RDSection* header = groupLayout ? firstSection(pair->getHeaderArea()) : lastSection(pair->getHeaderArea());
        RDSection* footer = firstSection(pair->getFooterArea());
        int32_t nextX = 0;
        for (RDSection* section : {header, footer}) {
            if (!section)
                continue;
            const GuidelinesBefore before(*section);
            // placeGroupName puts a new name on guideline 1, so the section needs two guidelines
            // by then.
            if (!tableStyle(m_style))
                ensureGuidelines(section, 2);
            if (groupLayout) {
                // showHideSection takes no wanted state, so it is called only when the footer's
                // visibility disagrees with its having objects: an empty footer is hidden and a
                // filled one shown.
                if (section == footer && (section->isShown() != (section->getObjectCount() > 0))) {
                    if (uint32_t status = m_definition.showHideSection(section))
                        return status;
                }
                continue;
            }
            bool namesGroup = m_style == Standard || m_style == LeadingBreak || m_style == ExecutiveLeadingBreak
                || m_style == Shading || m_style == RedBlueBorder || m_style == MaroonTealBox;
            bool onlyChart = section->getObjectCount() == 1 && section->getObject(0)->isChartObject();
            // A footer whose single object is a chart is left without a group name.
            if (namesGroup && !(section == footer && onlyChart)) {
                if (uint32_t status = placeGroupName(n, section, nextX))
                    return status;
            }
            before.dropAddedAndUnused(*section);
        }
        // Styling waits until the names are placed, so that newly made fields receive the style's
        // font and borders too.
        for (RDSection* section : {header, footer}) {
            if (!section)
                continue;
            if (uint32_t status = styleSection(section, n == 0, section == header, false))
                return status;
        }
    }
    RDAreaPair* report = m_definition.getReportAreaPair();
    RDSection* footer = report ? firstSection(report->getFooterArea()) : nullptr;
    // The report footer passes firstGroup as false, so the looks treat its summaries like those of
    // an inner group before the report footer rules apply.
    return footer ? styleSection(footer, false, false, true) : 0;
}

// Styles the fields on the section's guidelines and, outside the report footer, the texts and
// headings as well. Objects attached to no guideline are not touched.
uint32_t Builder::styleSection(RDSection* section, bool firstGroup, bool header, bool reportFooter)
{
    bool groupLayout = m_definition.getCreationWizardKind() == GroupLayoutWizardKind;
    // The list is complete before the first change, because applyLook can move objects while the
    // guidelines would still be being read.
    std::vector<RDReportObject*> styled;
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i) {
        std::vector<RDReportObject*> objects = connectedObjects(section->getGuidelineAt(i));
        for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
            // Texts in the report footer are passed over, so the look placeTotalLabel gave its
            // label is not overwritten.
            bool kind = (*object)->isFieldObject() || (!reportFooter && isTextLike(**object));
            // An object attached to two guidelines would turn up twice; the search keeps it in the
            // list once.
            if (kind && std::find(styled.begin(), styled.end(), *object) == styled.end())
                styled.push_back(*object);
        }
    }
    for (RDReportObject* object : styled) {
        Placement at{isSummaryObject(*object), firstGroup, header, reportFooter, groupLayout};
        if (uint32_t status = applyLook(object, sectionObjectLook(m_style, at)))
            return status;
    }
    return 0;
}

// Builds the same face in the style's weight, keeping italic and strike-out. A height of 0 means
// the present size. Null comes back when there is no font, face or manager, and applyLook then
// leaves the font alone.
LogicalFont* Builder::styledFont(const LogicalFont* font, int32_t height) const
{
    FontManager* manager = m_definition.getFontManager();
    if (!font || !font->getFace() || !manager)
        return nullptr;
    const TypeFace& face = *font->getFace();
    return manager->getFont(face.getName(), face.getFamily(), face.getPitch(), height ? height : font->getSize(),
        font->getItalic(), 0, font->getStrikeOut(), StyledWeight);
}

// Font and text colour come first and the border after them; the position is corrected last,
// because the new lines and shadow take part in the outer bounds it checks.
uint32_t Builder::applyLook(RDReportObject* object, const ObjectLook& look, int32_t height)
{
    LogicalFont* font = styledFont(object->getTextFont(), height);
    if (font && font != object->getTextFont()) {
        if (uint32_t status = object->changeTextFont(font))
            return status;
    }
    if (uint32_t status = setTextColour(object, look.textColour))
        return status;
    RDAdornmentTypeInterface* border = object->getDesignAdornmentType();
    // Without an adornment there is no border to set, and the position check is skipped as well.
    if (!border)
        return 0;
    for (int32_t side = 0; side < 4; ++side) {
        // The loop index is cast to Side, so the array has to keep that enumeration's order. An
        // unset entry leaves the side as it is.
        if (look.lines[side])
            border->setLineStyle(static_cast<RDAdornmentTypeInterface::Side>(side), *look.lines[side]);
    }
    if (look.dropShadow)
        border->setDropShadow(*look.dropShadow);
    if (look.background)
        border->setBackgroundColour(*look.background);
    if (look.borderColour)
        border->setBorderLineColour(*look.borderColour);
    // A border reaching past the section's left or top edge moves the
    // object right or down until it fits.
    RECT outer = object->getOuterBounds();
    // An outer left of -40 gives dx = 40, while an outer top of 10 gives dy = 0; the object then
    // moves 40 to the right. Adding dx to both left and right keeps its width.
    int32_t dx = std::max(0, -outer.left);
    int32_t dy = std::max(0, -outer.top);
    if (dx == 0 && dy == 0)
        return 0;
    RECT bounds = object->getBounds();
    return m_definition.changeObjectBounds(
        object, RECT{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy}, 0);
}

// Objects that are neither fields nor text-like are passed over with success, so applyLook can
// call this for whatever it is given.
uint32_t Builder::setTextColour(RDReportObject* object, uint32_t colour)
{
    if (!object->isFieldObject() && !isTextLike(*object))
        return 0;
    // The change is handed over as a callback, so changeFieldFontColour carries it out.
    // NotSupported is no reason to stop the style: the recorded error is cleared and the object
    // keeps its colour.
    uint32_t status = m_definition.changeFieldFontColour(object, [&] { return object->changeTextColour(colour); });
    if (status != Status::NotSupported)
        return status;
    (void)ClearCurrentError();
    return 0;
}

uint32_t Builder::setAlignment(RDReportObject* object, int32_t alignment)
{
    const RDReportObjectFormatInterface* current = object->getDesignObjectFormat();
    // An object without a format is skipped, and an alignment that already matches causes no
    // change to the report.
    if (!current || current->getHorizontalAlignment() == alignment)
        return 0;
    // The current format is read-only here, so a copy is altered and handed to the definition; the
    // copy is deleted on return.
    std::unique_ptr<RDReportObjectFormatInterface> format(current->clone());
    if (!format)
        return ReportError(Status::MemoryFull);
    format->setHorizontalAlignment(alignment);
    return m_definition.changeObjectFormat(object, *format);
}

} // namespace RDReportStyle
