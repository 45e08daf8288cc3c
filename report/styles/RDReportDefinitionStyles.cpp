// applyReportStyle: the decoration a report format style gives a columnar
// report. Lines and boxes are made through the installed object kinds, so
// the report structure needs no drawing class of its own.
#include "report/definition/RDReportDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"
#include "report/styles/RDReportStyle.h"

#include <algorithm>
#include <vector>

namespace {

using namespace RDReportStyle;

RDSection* lastSection(RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1) : nullptr;
}

RDSection* firstSection(RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
}

bool isSummaryObject(const RDReportObject& object)
{
    const RDFieldDefinitionInterface* field = object.isFieldObject() ? object.getFieldDefinition() : nullptr;
    return field && field->getFieldKind() == RDFieldDefinitionInterface::SummaryKind;
}

// The objects connected to a guideline.
std::vector<RDReportObject*> connectedObjects(const RDGuideline* guideline)
{
    std::vector<RDReportObject*> objects;
    for (int32_t i = 0; guideline && i < guideline->getConnectionCount(); ++i) {
        if (RDReportObject* object = guideline->getConnections().connection(i)->getObject())
            objects.push_back(object);
    }
    return objects;
}

bool isTextLike(const RDReportObject& object)
{
    return object.isTextObject() || object.isFieldHeadingObject();
}

// The guideline holding the most text objects, the lower of two with as
// many; none when no guideline holds one.
RDGuideline* guidelineWithMostTexts(const RDSection* section)
{
    RDGuideline* best = nullptr;
    size_t most = 0;
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i) {
        RDGuideline* guideline = section->getGuidelineAt(i);
        std::vector<RDReportObject*> objects = connectedObjects(guideline);
        size_t texts = static_cast<size_t>(std::count_if(
            objects.begin(), objects.end(), [](const RDReportObject* object) { return isTextLike(*object); }));
        if (texts > 0
            && (texts > most || (texts == most && guideline->getPosition() > best->getPosition()))) {
            best = guideline;
            most = texts;
        }
    }
    return best;
}

// How far the guideline's tallest text reaches above it: its baseline's
// distance from its top, or its height without a baseline.
int32_t tallestReach(const RDGuideline* guideline)
{
    int32_t reach = 0;
    for (RDReportObject* object : connectedObjects(guideline)) {
        if (isTextLike(*object))
            reach = std::max(reach, object->getLineOffset());
    }
    return reach;
}

// How a line or box the style draws looks.
struct Look {
    int32_t width = LineWidth;
    uint32_t colour = Black;
    bool extendToBottom = false;
};

constexpr Look Plain{};
constexpr Look Extended{LineWidth, Black, true};

// The colour of most separators: maroon in the maroon and teal style.
uint32_t separatorColour(int32_t style)
{
    return style == MaroonTealBox ? Maroon : Black;
}

// The page header's and footer's outer separators: wide, red in the red
// and blue style.
Look pageSeparator(int32_t style)
{
    return Look{PageSeparatorWidth, style == RedBlueBorder ? Red : separatorColour(style), false};
}

class StyleBuilder {
public:
    explicit StyleBuilder(RDReportDefinition& definition) : m_definition(definition) {}

    // Deletes the lines (then the boxes) of every section, last found first.
    uint32_t removeDrawingObjects(bool lines)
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
        for (auto object = found.rbegin(); object != found.rend(); ++object) {
            if (uint32_t status = m_definition.removeReportObject(*object, true))
                return status;
        }
        return 0;
    }

    // A new line or box of the installed kind in `section`; 14596 when no
    // such kind is installed.
    uint32_t addDrawingObject(uint16_t record, RDSection* section, const RECT& bounds, const Look& look = Plain)
    {
        RDReportObjectKinds::Maker maker = RDReportObjectKinds::makerForRecord(record);
        if (!maker)
            return ReportError(Status::NotSupported);
        RDReportObject* object = maker();
        if (!object)
            return ReportError(Status::MemoryFull);
        if (RDAdornmentTypeInterface* border = object->getDesignAdornmentType()) {
            border->setBorderLineWidth(look.width);
            border->setBorderLineColour(look.colour);
        }
        object->setExtendToBottomOfSection(look.extendToBottom);
        uint32_t status = m_definition.insertReportObject(object, section, bounds, 0xFFFF);
        if (status)
            delete object;
        return status;
    }

    // Lines between the columns of the section's most connected guideline
    // and a box around them, from `top` to `bottom`.
    uint32_t drawColumns(RDSection* section, int32_t top, int32_t bottom, RECT& box, const Look& lines)
    {
        std::vector<RDReportObject*> columns = connectedObjects(section->getMostConnectedGuideline());
        if (columns.empty())
            return 0;
        std::sort(columns.begin(), columns.end(),
            [](const RDReportObject* a, const RDReportObject* b) { return a->getBounds().left < b->getBounds().left; });
        for (size_t i = 1; i < columns.size(); ++i) {
            int32_t x = columns[i]->getBounds().left - ColumnLineOffset;
            if (uint32_t status =
                    addDrawingObject(RDReportObjectKinds::LineRecord, section, RECT{x, top, x, bottom}, lines))
                return status;
        }
        box = RECT{std::max<int32_t>(0, columns.front()->getBounds().left - BoxMargin), top,
            columns.back()->getBounds().right + BoxMargin, bottom};
        return addDrawingObject(RDReportObjectKinds::BoxRecord, section, box);
    }

    uint32_t decorateTable(int32_t style)
    {
        RDAreaPair* detail = m_definition.getDetailArea();
        RDSection* body = detail ? lastSection(detail->getHeaderArea()) : nullptr;
        if (!body)
            return 0;
        RECT box{0, 0, 0, 0};
        if (style == Table) {
            if (m_definition.getPageAreaPair()) {
                if (uint32_t status = drawColumns(body, 0, body->getHeight(), box, Plain))
                    return status;
            }
            // The bottom line stretches with the details.
            for (int32_t y : {0, body->getHeight()}) {
                if (uint32_t status = addDrawingObject(RDReportObjectKinds::LineRecord, body,
                        RECT{box.left, y, box.right, y}, y == 0 ? Plain : Extended))
                    return status;
            }
            // A table shows its group headers only when drilled into.
            if (m_definition.getCreationWizardKind() == GroupLayoutWizardKind)
                return 0;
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
        if (uint32_t status = drawColumns(body, 0, last ? last->getPosition() : body->getHeight(), box, Extended))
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
                    RECT around{object->getBounds().left - ColumnLineOffset, 0, object->getBounds().right + BoxMargin,
                        bottom};
                    if (uint32_t status =
                            addDrawingObject(RDReportObjectKinds::BoxRecord, section, around, Extended))
                        return status;
                }
            }
        }
        return 0;
    }

    // The separator lines of the styles that break between their parts;
    // each spans the section's printable width.
    uint32_t drawSeparators(int32_t style)
    {
        if (style == Standard || style == Table || style == DropTable)
            return 0;
        int32_t lineHeight = defaultLineHeight();
        if (RDAreaPair* page = m_definition.getPageAreaPair()) {
            if (RDSection* header = lastSection(page->getHeaderArea())) {
                if (RDGuideline* text = guidelineWithMostTexts(header)) {
                    int32_t reach = tallestReach(text);
                    if (reach > 0) {
                        int32_t y = std::max(0, text->getPosition() - lineHeight / 2 - reach);
                        if (uint32_t status = addSeparator(header, y, pageSeparator(style)))
                            return status;
                        if (uint32_t status = addSeparator(header, text->getPosition(), secondHeaderLine(style)))
                            return status;
                    }
                }
            }
        }
        if (RDAreaPair* report = m_definition.getReportAreaPair()) {
            if (RDSection* footer = firstSection(report->getFooterArea())) {
                if (uint32_t status = separateSummaries(footer, Look{LineWidth, separatorColour(style), false}))
                    return status;
            }
        }
        if (RDAreaPair* page = m_definition.getPageAreaPair()) {
            RDSection* footer = firstSection(page->getFooterArea());
            if (RDGuideline* first = footer ? footer->getMinGuideline() : nullptr) {
                if (uint32_t status = addSeparator(footer, first->getPosition(), pageSeparator(style)))
                    return status;
            }
        }
        RDGroupAreaPair* group = m_definition.getGroupAreaPair(0);
        if (!group)
            return 0;
        bool breaks = style == LeadingBreak || style == TrailingBreak || style == RedBlueBorder;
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
            RDGuideline* previous = first->getPreviousGuideline();
            int32_t spacing = first->getPosition() - (previous ? previous->getPosition() : 0);
            return addSeparator(footer, first->getPosition() - spacing, Look{LineWidth, separatorColour(style), false});
        }
        RDGuideline* last = footer->getMaxGuideline();
        return last ? addSeparator(footer, last->getPosition(), Look{LineWidth, separatorColour(style), true}) : 0;
    }

    // The "Grand Total:" label goes in the styles without it and wherever
    // the report footer shows no summary.
    uint32_t removeUnwantedTotalLabel(int32_t style)
    {
        RDAreaPair* report = m_definition.getReportAreaPair();
        RDSection* footer = report ? firstSection(report->getFooterArea()) : nullptr;
        if (!footer)
            return 0;
        bool hasSummary = false;
        std::vector<RDReportObject*> labels;
        CString label;
        (void)label.LoadString(GrandTotalLabelId);
        for (int32_t i = 0; i < footer->getObjectCount(); ++i) {
            RDReportObject* object = footer->getObject(i);
            hasSummary = hasSummary || isSummaryObject(*object);
            CString text;
            if (object->isTextObject() && object->getPlainText(text) && text == label)
                labels.push_back(object);
        }
        bool wanted = hasSummary && style != TrailingBreak && style != Table && style != DropTable
            && style != ExecutiveTrailingBreak;
        for (auto object = labels.rbegin(); !wanted && object != labels.rend(); ++object) {
            if (uint32_t status = m_definition.removeReportObject(*object, true))
                return status;
        }
        return 0;
    }

    // An area of one section prints exactly when the section holds objects.
    uint32_t printWhenFilled(RDArea* area)
    {
        if (!area || area->getSectionCount() != 1)
            return 0;
        RDSection* section = area->getSection(0);
        RDSectionOptions options = section->getSectionOptions();
        int16_t printed = section->getObjectCount() > 0 ? 1 : 0;
        if (options.visible == printed)
            return 0;
        options.setVisible(printed);
        return section->setSectionOptions(options);
    }

private:
    int32_t defaultLineHeight() const
    {
        int32_t ascent = 0;
        int32_t descent = 0;
        return m_definition.getNewTextFontMetrics(ascent, descent) ? ascent + descent : DefaultLineHeight;
    }

    uint32_t addSeparator(RDSection* section, int32_t y, const Look& look)
    {
        return addDrawingObject(RDReportObjectKinds::LineRecord, section, RECT{0, y, section->getWidth(), y}, look);
    }

    // The page header's line under its text stretches with the section;
    // navy, the style's text colour, in the red and blue style.
    static Look secondHeaderLine(int32_t style)
    {
        return Look{LineWidth, style == RedBlueBorder ? Navy : separatorColour(style), true};
    }

    // The report footer's line goes under its summaries: at the guideline
    // after theirs, made at the section's bottom when there is none.
    uint32_t separateSummaries(RDSection* footer, const Look& look)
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
        if (!next && !footer->addGuideline(footer->getHeight()))
            return ReportError(Status::MemoryFull);
        next = next ? next : footer->getMaxGuideline();
        return addSeparator(footer, next->getPosition(), look);
    }

    RDReportDefinition& m_definition;
};

void askForGuidelineInit(const RDSectionList& sections)
{
    for (int32_t i = 0; i < sections.getSize(); ++i)
        sections.section(i)->setGuidelinesNeedInit(true);
}

// Which sections drop their unconnected guidelines once styled, as their
// options said before the style changed anything.
std::vector<RDSection*> sectionsDroppingUnconnected(const RDSectionList& sections)
{
    std::vector<RDSection*> dropping;
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        if (sections.section(i)->getSectionOptions().freeFormPlacement)
            dropping.push_back(sections.section(i));
    }
    return dropping;
}

void dropUnconnectedGuidelines(const std::vector<RDSection*>& sections)
{
    for (RDSection* section : sections) {
        for (int32_t i = section->getGuidelineCount() - 1; i >= 0; --i) {
            RDGuideline* guideline = section->getGuidelineAt(i);
            if (guideline->getConnectionCount() == 0)
                (void)section->deleteGuideline(guideline);
        }
    }
}

} // namespace

uint32_t RDReportDefinition::applyReportStyle()
{
    if (m_reportKind != 0 || m_creationWizardKind == CrossTabWizardKind || m_creationWizardKind == OlapWizardKind) {
        askForGuidelineInit(m_sections);
        updateViews(RDEditHints::ReportStyle);
        return 0;
    }
    std::vector<RDSection*> dropping = sectionsDroppingUnconnected(m_sections);
    askForGuidelineInit(m_sections);
    StyleBuilder builder(*this);
    if (!getParentDefinition()) {
        for (bool lines : {true, false}) {
            if (uint32_t status = builder.removeDrawingObjects(lines))
                return status;
        }
    }
    if (uint32_t status = builder.removeUnwantedTotalLabel(m_reportStyle))
        return status;
    if (m_reportStyle == Table || m_reportStyle == DropTable) {
        if (uint32_t status = builder.decorateTable(m_reportStyle))
            return status;
    }
    if (uint32_t status = builder.drawSeparators(m_reportStyle))
        return status;
    dropUnconnectedGuidelines(dropping);
    if (RDAreaPair* report = getReportAreaPair()) {
        for (bool header : {true, false}) {
            if (uint32_t status = builder.printWhenFilled(report->getArea(header)))
                return status;
        }
    }
    updateViews(RDEditHints::SectionInserted);
    markModified();
    updateViews(RDEditHints::ReportStyle);
    askForGuidelineInit(m_sections);
    return 0;
}
