/*
 * Turns the answers collected in a ReportWizardInfo into report content, mostly by running
 * commands on the document. build is the entry and fixes the order: what an earlier build left and
 * is no longer wanted goes first, then come details, groups and summaries, and after them the
 * cross-tab, chart, texts, pictures and sorts, which look up what was placed before. m_columns
 * carries each field's left edge from the details to the report summaries, and findGroupPair ties
 * a wizard group to its area pair. Steps answer 0 or an error status, and the first error ends the
 * build.
 */
#include "designer/experts/ReportWizardBuilder.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "automation/designer/ReportWizardInfo.h"
#include "commands/analysis/RDChangeChartObjectCommand.h"
#include "commands/analysis/RDInsertChartObjectCommand.h"
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/groups/RDDeleteGroupAreaPairCommand.h"
#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "commands/groups/RDInsertSummaryCommand.h"
#include "commands/groups/RDInsertSummaryFieldCommand.h"
#include "commands/groups/RDReorderGroupAreaPairCommand.h"
#include "commands/objects/RDClearMultipleObjectCommand.h"
#include "commands/objects/RDInsertCrossTabObjectCommand.h"
#include "commands/objects/RDInsertFieldObjectCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "designer/experts/VRptWizChartPageModel.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/printers/Printer.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDSortField.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// These two are added to a field's length before objectWidth turns it into a width: a number of
// length 10 is sized as 16 on a label and as 22 for a summary.
constexpr int32_t LabelFieldExtraLength = 6;
constexpr int32_t SummaryExtraLength = 12;
// Stands in when both the field's value and its name have length 0, which would otherwise size the
// object for nothing.
constexpr int32_t NameLengthWhenNone = 6;
constexpr int32_t ChangeSummaryNameId = 16963;
constexpr int32_t ReportSummaryNameId = 22008;
constexpr int32_t FieldObjectKind = NewObjectFonts::FieldKind;
// The wizard kind that adds to the details already there.
constexpr int32_t AddedFieldsKind = 13;
// The report kind that prints its details in several columns.
constexpr int32_t MultiColumnReportKind = 2;

RDSection* lastSection(const RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1) : nullptr;
}

RDSection* firstSection(const RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
}

// Gives the font in two forms: the LOGFONTW goes into the insert commands, the LogicalFont serves
// for measuring. When there is no font the answer is false, logical is null and font is untouched.
bool fontOf(RDReportDefinition& definition, int32_t kind, LOGFONTW& font, LogicalFont*& logical)
{
    logical = NewObjectFonts::getFont(&definition, kind);
    if (!logical)
        return false;
    logical->getLogFont(font, false);
    return true;
}

int32_t lengthOf(const RDFieldDefinition* field)
{
    return field ? static_cast<int32_t>(field->getValueLength()) : 0;
}

// A group is identified by its condition field and condition alone. Sort direction, top N and the
// rest may differ, which lets wizard options find the report's group even after the user changed
// those settings.
bool sameGroupOptions(const RDGroupOptions& one, const RDGroupOptions& other)
{
    return one.getConditionField() == other.getConditionField() && one.getCondition() == other.getCondition();
}

// Placement 0 is the report itself and groups count from 1, so placement 2 is the group pair at
// index 1.
RDAreaPair* placementPair(const RDReportDefinition& definition, int16_t placementGroup)
{
    return placementGroup == 0 ? definition.getReportAreaPair() : definition.getGroupAreaPair(placementGroup - 1);
}

// Searches the header before the footer, and each area's sections and objects in order, so the
// earliest cross-tab wins. Null when the pair holds none.
RDGridObject* firstCrossTabIn(const RDAreaPair& pair)
{
    for (const RDArea* area : {pair.getHeaderArea(), pair.getFooterArea()}) {
        for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
            const RDSection* section = area->getSection(s);
            for (int32_t o = 0; o < section->getObjectCount(); ++o) {
                if (auto* grid = dynamic_cast<RDCrossTabObject*>(section->getObject(o)))
                    return grid;
            }
        }
    }
    return nullptr;
}

std::vector<RDReportObject*> chartsIn(const RDSection& section)
{
    std::vector<RDReportObject*> charts;
    for (int32_t o = 0; o < section.getObjectCount(); ++o) {
        if (dynamic_cast<RDChartObject*>(section.getObject(o)))
            charts.push_back(section.getObject(o));
    }
    return charts;
}

// The area's own shown flag, which showHideArea turns.
bool areaShown(const RDArea* area)
{
    return area && area->getAreaOptions().showArea != 0;
}

bool isDetailField(const RDReportObject* object, const RDFieldDefinition* field)
{
    const auto* shown = dynamic_cast<const RDFieldObject*>(object);
    return shown && shown->getField() == field;
}

} // namespace

ReportWizardBuilder::ReportWizardBuilder(RDReportDocument& document, RDReportDefinition& definition)
    : m_document(document), m_definition(definition)
{
}

ReportWizardBuilder::~ReportWizardBuilder() = default;

// Takes the result of a nothrow new directly: null becomes a memory error, so callers need no test
// of their own. The command belongs to the document once it is passed on, and callers do not touch
// it again.
uint32_t ReportWizardBuilder::run(CSCommand* command)
{
    if (!command)
        return ReportError(Status::MemoryFull);
    return m_document.executeCommand(command);
}

// Measures the text on the report's printer port. Whatever cannot be measured, for lack of a
// printer, font or text, gives 0, so a caller taking the larger of this and another width simply
// keeps the other.
int32_t ReportWizardBuilder::textWidth(const CString& text, LogicalFont* font)
{
    Printer* printer = m_definition.getPrinter();
    if (!printer || !font || text.IsEmpty())
        return 0;
    CSPort& port = printer->getPort();
    if (!port.selectFont(font, 0))
        return 0;
    return static_cast<int32_t>(port.getTextExtent(text).cx);
}

// A missing field is sized as a string. Strings and memos are capped at 40, so a text of length
// 200 is as wide as one of 40, while other types keep their full length.
int32_t ReportWizardBuilder::objectWidth(const RDFieldDefinition* field, int32_t length)
{
    const int32_t type = field ? field->getValueType() : RDFieldDefinitionInterface::StringType;
    const bool text = type == RDFieldDefinitionInterface::StringType
        || type == RDFieldDefinitionInterface::TransientMemoType
        || type == RDFieldDefinitionInterface::PersistentMemoType;
    return m_document.getDefaultFieldObjectSize(type, text, std::min(length, text ? 40 : length)).cx;
}

// Answers the first matching pair in report order, or null. The steps look a pair up again instead
// of storing it, because groups are deleted, inserted and reordered between them.
RDGroupAreaPair* ReportWizardBuilder::findGroupPair(const RDGroupOptions& options) const
{
    for (int32_t g = 0; g < m_definition.getNGroups(); ++g) {
        RDGroupAreaPair* pair = m_definition.getGroupAreaPair(g);
        if (sameGroupOptions(pair->getGroupOptions(), options))
            return pair;
    }
    return nullptr;
}

// Fields that fit below each other get a line each and a fieldWidth of 0, meaning no common width.
// Otherwise they share lines: 5 fields of height 300 on a label 1000 high need 1500, so there are
// 3 lines with 2 fields each.
void ReportWizardBuilder::computeLabelFieldLayout(int32_t labelHeight, int32_t labelWidth, int32_t fieldCount,
    int32_t fontHeight, int32_t& lines, int32_t& fieldsPerLine, int32_t& fieldWidth)
{
    lines = 1;
    fieldsPerLine = 1;
    fieldWidth = 0;
    if (labelHeight - fieldCount * fontHeight >= 0)
        return;
    lines = std::max(1, fontHeight > 0 ? labelHeight / fontHeight : 1);
    // Rounds up so that no field is left over: 5 fields on 3 lines give (5 + 2) / 3 = 2.
    fieldsPerLine = std::max(1, (fieldCount + lines - 1) / lines);
    // A line of n fields has n - 1 gaps. Adding one gap to the width before dividing and taking
    // one off each share makes fields and gaps fill the label exactly, apart from rounding.
    fieldWidth = std::max(0, (labelWidth + ObjectGap) / fieldsPerLine - ObjectGap);
}

uint32_t ReportWizardBuilder::build(ReportWizardInfo& info)
{
    // The OLAP report's grids come from the OLAP report flow's data: without
    // it the build is refused before anything changes.
    if (info.kind == ReportWizardInfo::OlapKind && (!info.olapReport || !info.olapReport->cube))
        return ReportError(Status::NotSupported);
    info.collectGroupSummaries();
    m_definition.setCreationWizardKind(info.kind);
    m_definition.setReportStyle(info.style);
    // Collects the group deletions that removePreviousGroups runs together.
    m_removal.reset(new (std::nothrow) RDMultipleCommandSetupPerformTogetherCommand(&m_document, -1));
    if (!m_removal)
        return ReportError(Status::MemoryFull);
    if (info.previousState) {
        // Must come before removePreviousObjects, which spares the objects of the fields kept
        // here.
        if (info.kind == AddedFieldsKind)
            keepFieldsShownBefore(info);
        if (uint32_t status = removePreviousObjects(info))
            return status;
        if (uint32_t status = removePreviousReportSummaries(info))
            return status;
        if (uint32_t status = removePreviousGroups(info))
            return status;
    }
    // Moves the group fields to the front of the details in group order. Each one is put first,
    // hence the walk from the last group: groups A, B and fields X, B, A become B, X, A and then
    // A, B, X. A group field that is not among the details is not added.
    for (size_t g = info.groups.size(); g-- > 0;) {
        auto* field = dynamic_cast<RDFieldDefinition*>(info.groups[g]->getOptions().getConditionField());
        auto found = std::find(info.fields.begin(), info.fields.end(), field);
        if (field && found != info.fields.end()) {
            info.fields.erase(found);
            info.fields.insert(info.fields.begin(), field);
        }
    }
    // The details are placed before the summaries because they fill m_columns, from which
    // insertReportSummaries takes its positions.
    const uint32_t details =
        info.kind == ReportWizardInfo::MailingLabelKind ? insertLabelFields(info) : insertDetailFields(info);
    if (details)
        return details;
    // Group and summary insertions are gathered here and performed as one command.
    m_insert.reset(new (std::nothrow) RDMultipleCommandSetupPerformTogetherCommand(&m_document, -1));
    if (!m_insert)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = insertGroups(info, *m_insert))
        return status;
    if (uint32_t status = insertReportSummaries(info, *m_insert))
        return status;
    // An empty composite is not run. release gives the command up, since run passes it on to the
    // document.
    if (m_insert->getCommandCount() > 0) {
        if (uint32_t status = run(m_insert.release()))
            return status;
    }
    // Groups inserted into a report that had some already need not stand in the wizard's order, so
    // the order is settled once they are all there.
    if (info.previousState) {
        if (uint32_t status = reorderGroups(info))
            return status;
    }
    if (uint32_t status = m_definition.applyReportStyle())
        return status;
    if (info.kind == ReportWizardInfo::MailingLabelKind) {
        m_definition.setReportKind(MultiColumnReportKind);
        m_definition.setPageMargins(info.margins);
        m_definition.getMultiColumnInfo() = info.labelLayout;
    } else if (info.kind == ReportWizardInfo::CrossTabKind && !info.crossTab.summarizedFields.empty()) {
        // Reached only with at least one summarized field; a cross-tab build without one goes on
        // without a grid.
        if (uint32_t status = insertCrossTab(info))
            return status;
    } else if (info.kind == ReportWizardInfo::OlapKind) {
        if (uint32_t status = buildOlapReport(info))
            return status;
        // The grids show the data: the details are hidden.
        info.showDetails = 0;
    }
    if (uint32_t status = insertChart(info))
        return status;
    if (uint32_t status = insertAreaTexts(info))
        return status;
    if (uint32_t status = insertAreaPictures(info))
        return status;
    if (uint32_t status = insertGroupSorts(info))
        return status;
    const int32_t kind = info.kind;
    // For these kinds the shown flags of the groups and details decide. An OLAP build has both
    // turned off by now, in insertGroups and above, so its group and detail areas are hidden here.
    if (kind == 4 || kind == 9 || kind == 11 || kind == 14 || kind == ReportWizardInfo::OlapKind) {
        if (uint32_t status = matchAreaVisibility(info))
            return status;
    } else if (kind == ReportWizardInfo::MailingLabelKind) {
        if (uint32_t status = unsuppressNonDetailSections(info))
            return status;
    }
    if (uint32_t status = insertPageHeaderPicture(info))
        return status;
    // Applied a second time because the chart, texts and pictures were placed after the first.
    if (uint32_t status = m_definition.applyReportStyle())
        return status;
    (void)warnAboutDataSources();
    // Fired once, at the end of a build that succeeded; the early returns above skip it.
    m_document.fireChange(nullptr, ReportBuiltHint, nullptr);
    return 0;
}

// Places the fields side by side in the last detail section, one command per field, and records
// each left edge in m_columns. Null and blob fields are left out and take up no room.
uint32_t ReportWizardBuilder::insertDetailFields(ReportWizardInfo& info)
{
    RDAreaPair* details = m_definition.getDetailArea();
    RDSection* section = details ? lastSection(details->getHeaderArea()) : nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    RDAreaPair* page = m_definition.getPageAreaPair();
    RDSection* headings = page ? lastSection(page->getHeaderArea()) : nullptr;
    LOGFONTW fieldFont{};
    LOGFONTW headingFont{};
    LogicalFont* fieldLogical = nullptr;
    LogicalFont* headingLogical = nullptr;
    if (!fontOf(m_definition, FieldObjectKind, fieldFont, fieldLogical)
        || !fontOf(m_definition, NewObjectFonts::FieldHeadingKind, headingFont, headingLogical))
        return ReportError(Status::MemoryFull);
    // Headings need a page header section to stand in, and these kinds go without them even when
    // there is one.
    const bool withHeadings = headings && info.kind != 12 && info.kind != 13 && info.kind != ReportWizardInfo::OlapKind;
    const int32_t height = fieldLogical->getHeight();
    int32_t x = 0;
    // Fields added to a report go below what its details show already,
    // whose columns stay where they are.
    int32_t top = 0;
    // The columns already shown are recorded as well, so that report summaries of those fields can
    // stand under them. The new row starts one gap below the lowest object.
    if (info.kind == AddedFieldsKind && section->getObjectCount() > 0) {
        int32_t lowest = 0;
        for (int32_t o = 0; o < section->getObjectCount(); ++o) {
            RDReportObject* object = section->getObject(o);
            lowest = std::max<int32_t>(lowest, object->getBounds().bottom);
            const auto* shown = dynamic_cast<const RDFieldObject*>(object);
            if (shown && shown->getField())
                m_columns[shown->getField()] = object->getBounds().left;
        }
        top = lowest + ObjectGap;
    }
    for (RDFieldDefinition* field : info.fields) {
        if (!field || field->getValueType() == RDFieldDefinitionInterface::BlobType)
            continue;
        const CString name = field->getDisplayName();
        // The column must hold the value and its heading: a value of length 8 named with 12
        // characters is sized for 12, and the measured name widens it further if the heading font
        // needs more.
        int32_t length = std::max(lengthOf(field), static_cast<int32_t>(name.GetLength()));
        if (length == 0)
            length = NameLengthWhenNone;
        const int32_t width = std::max(objectWidth(field, length), textWidth(name, headingLogical));
        m_columns[field] = x;
        const RECT rectangle{x, top, x + width, top + height};
        x += width + ObjectGap;
        // Grown before the insertion so that the field's rectangle lies inside the section.
        if (section->getHeight() < rectangle.bottom)
            section->setHeight(rectangle.bottom);
        if (uint32_t status = run(new (std::nothrow) RDInsertFieldObjectCommand(&m_document, field, fieldFont, section,
                rectangle, withHeadings ? 1 : 0, NewObjectFonts::getColour(FieldObjectKind))))
            return status;
    }
    return 0;
}

// Lays the fields out as the lines of a label. Each line is a section of the detail area marked
// for suppression when blank, so a line without data can drop out, which fields sharing one
// section could not do.
uint32_t ReportWizardBuilder::insertLabelFields(ReportWizardInfo& info)
{
    LOGFONTW font{};
    LogicalFont* logical = nullptr;
    if (!fontOf(m_definition, FieldObjectKind, font, logical))
        return ReportError(Status::MemoryFull);
    RDAreaPair* details = m_definition.getDetailArea();
    RDArea* area = details ? details->getHeaderArea() : nullptr;
    if (!area)
        return ReportError(Status::NotSupported);
    int32_t count = 0;
    // Counts by the same test as the placing loop below. The layout and the check for remaining
    // fields both rely on this number, so the two tests must stay alike.
    for (const RDFieldDefinition* field : info.fields)
        count += field && field->getValueType() != RDFieldDefinitionInterface::BlobType ? 1 : 0;
    int32_t lines = 1;
    int32_t perLine = 1;
    int32_t fieldWidth = 0;
    const int32_t height = logical->getHeight();
    computeLabelFieldLayout(info.labelLayout.detailHeight, info.labelLayout.detailWidth, count, height, lines, perLine,
        fieldWidth);
    // Gives the section for a line, appending sections until the index exists; those already in
    // the area are reused. The reference is set only once the section is there.
    auto sectionAt = [this, area](int32_t index, RDSection*& section) -> uint32_t {
        while (area->getSectionCount() <= index) {
            if (uint32_t status = run(new (std::nothrow) RDInsertSectionCommand(&m_document, area,
                    static_cast<uint16_t>(area->getSectionCount()))))
                return status;
        }
        section = area->getSection(index);
        RDSectionOptions options = section->getSectionOptions();
        options.setSuppressBlankSection(1);
        return section->setSectionOptions(options);
    };
    int32_t line = 0;
    RDSection* section = nullptr;
    if (uint32_t status = sectionAt(line, section))
        return status;
    int32_t x = 0;
    int32_t placed = 0;
    for (RDFieldDefinition* field : info.fields) {
        if (!field || field->getValueType() == RDFieldDefinitionInterface::BlobType)
            continue;
        // The natural width holds when each field has its own line. With a common width the field
        // takes its share instead, cut off at the label's right edge.
        int32_t right = x + objectWidth(field, lengthOf(field) + LabelFieldExtraLength);
        if (fieldWidth > 0)
            right = std::min(x + fieldWidth, info.labelLayout.detailWidth);
        m_columns[field] = x;
        const RECT rectangle{x, 0, right, height};
        if (section->getHeight() < rectangle.bottom)
            section->setHeight(rectangle.bottom);
        if (uint32_t status = run(new (std::nothrow)
                    RDInsertFieldObjectCommand(&m_document, field, font, section, rectangle, 0, 0)))
            return status;
        // A full line starts the next one, but only while fields remain. Five fields at two per
        // line go 2, 2, 1 into sections 0 to 2; four fields fill sections 0 and 1 and open no
        // third.
        if (++placed % perLine == 0) {
            x = 0;
            if (placed < count) {
                if (uint32_t status = sectionAt(++line, section))
                    return status;
            }
        } else {
            // Reached only with several fields on a line, where fieldWidth is their common share.
            x += fieldWidth + ObjectGap;
        }
    }
    // Drops empty sections from the end, such as those a longer label left behind. It stops at the
    // first one that holds an object, and one section remains even if it is empty.
    while (area->getSectionCount() > 1) {
        RDSection* last = lastSection(area);
        if (last->getObjectCount() > 0)
            break;
        if (uint32_t status = m_definition.removeSection(last, false))
            return status;
        // removeSection only takes the section out of the report, so it is deleted here, and not
        // when the removal failed.
        delete last;
    }
    return 0;
}

// Adds the insertions to the composite without running them. A group without summaries gets a
// group command of its own; for one with summaries, each summary command carries the group's
// options instead.
uint32_t ReportWizardBuilder::insertGroups(ReportWizardInfo& info, RDMultipleCommandSetupPerformTogetherCommand& composite)
{
    LOGFONTW font{};
    LogicalFont* logical = nullptr;
    if (!fontOf(m_definition, RDInsertSummaryCommand::SummaryFieldKind, font, logical))
        return ReportError(Status::MemoryFull);
    for (std::unique_ptr<GroupWizardInfo>& group : info.groups) {
        RDGroupOptions& options = group->getOptions();
        // matchAreaVisibility reads this later and hides the group's areas.
        if (info.kind == ReportWizardInfo::OlapKind)
            group->showSections = 0;
        // A specified order without named ranges has nothing to sort into, so the group falls back
        // to ascending.
        if (options.getSortDirection() == RDGroupOptions::SpecifiedOrder
            && (!options.getValueRangeList() || options.getValueRangeList()->getCount() == 0))
            options.setSortDirection(RDGroupOptions::Ascending);
        const auto* groupField = dynamic_cast<const RDFieldDefinition*>(options.getConditionField());
        // The summaries start to the right of the room the group's own field takes, and follow
        // each other with a gap between them.
        int32_t x = groupField ? objectWidth(groupField, lengthOf(groupField) + SummaryExtraLength) : 0;
        if (group->summaries.empty()) {
            if (RDGroupAreaPair* pair = findGroupPair(options)) {
                // A group the report has already takes the new options in place; a second
                // insertion would double it.
                pair->setGroupOptions(options);
                continue;
            }
            if (!composite.addCommand(new (std::nothrow) RDInsertGroupAreaPairCommand(&m_document, options, 0, 0, 1)))
                return ReportError(Status::MemoryFull);
            continue;
        }
        for (const SummaryWizardInfo& summary : group->summaries) {
            const int32_t width = objectWidth(summary.summary, lengthOf(summary.summary) + SummaryExtraLength);
            const RECT rectangle{x, 0, x + width, logical->getHeight()};
            x += width + ObjectGap;
            if (!composite.addCommand(new (std::nothrow) RDInsertSummaryFieldCommand(&m_document,
                    ChangeSummaryNameId, summary.summary, summary.operation, summary.parameter,
                    RDSummaryFieldOptions(), font, &options, 0, 0, 1, 1, rectangle, summary.secondField)))
                return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

// Adds one command per report summary to the composite. Null stands where insertGroups passes the
// group's options, as these summaries belong to no group.
uint32_t ReportWizardBuilder::insertReportSummaries(ReportWizardInfo& info,
    RDMultipleCommandSetupPerformTogetherCommand& composite)
{
    LOGFONTW font{};
    LogicalFont* logical = nullptr;
    if (!fontOf(m_definition, RDInsertSummaryCommand::SummaryFieldKind, font, logical))
        return ReportError(Status::MemoryFull);
    int32_t x = 0;
    for (const SummaryWizardInfo& summary : info.summaries) {
        const int32_t width = objectWidth(summary.summary, lengthOf(summary.summary) + SummaryExtraLength);
        // A summary stands under the detail column of its field. A field without a column goes
        // just right of the summary before it: after one at 3000 with width 1000, it starts at
        // 4000 plus the gap.
        const auto column = m_columns.find(summary.summary);
        const int32_t at = column != m_columns.end() ? column->second : x;
        x = at + width + ObjectGap;
        const RECT rectangle{at, 0, at + width, logical->getHeight()};
        if (!composite.addCommand(new (std::nothrow) RDInsertSummaryFieldCommand(&m_document, ReportSummaryNameId,
                summary.summary, summary.operation, summary.parameter, RDSummaryFieldOptions(), font, nullptr, 0, 0, 0,
                1, rectangle, summary.secondField)))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

// Places the cross-tab in the last section of the report header, leaving room above it when a
// chart is to come. It runs before insertChart, since a chart of a cross-tab needs the grid to
// exist.
uint32_t ReportWizardBuilder::insertCrossTab(ReportWizardInfo& info)
{
    RDAreaPair* report = m_definition.getReportAreaPair();
    RDSection* section = report ? lastSection(report->getHeaderArea()) : nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    const bool underChart = info.chart.willBePlaced();
    if (info.previousState && info.previousState->crossTab) {
        RDReportObject* previous = info.previousState->crossTab;
        // The cross-tab of an earlier build is not inserted again. It moves down only if it stands
        // in the chart's way in this section, so one that is already low enough stays where the
        // user put it.
        if (underChart && previous->getSection() == section && previous->getBounds().top < CrossTabBelowChart) {
            const RECT bounds = previous->getBounds();
            if (uint32_t status = run(new (std::nothrow) RDMoveObjectCommand(&m_document, previous, section,
                    bounds.left, CrossTabBelowChart, nullptr, 0, 0, 0, 0, 0)))
                return status;
        }
        return 0;
    }
    const RECT rectangle = underChart
        ? RECT{0, CrossTabBelowChart, section->getWidth() + 567, section->getHeight() + 567}
        : RECT{0, 0, section->getWidth(), section->getHeight()};
    // The command takes over a copy, and info keeps its own description.
    auto description = std::unique_ptr<CrossTabDescription>(new (std::nothrow) CrossTabDescription(info.crossTab));
    if (!description)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = run(new (std::nothrow)
                RDInsertCrossTabObjectCommand(&m_document, section, rectangle, std::move(description))))
        return status;
    RDAreaPair* details = m_definition.getDetailArea();
    RDArea* area = details ? details->getHeaderArea() : nullptr;
    // showHideArea turns the flag over, so the state is tested first: called on a hidden area, it
    // would show the details again.
    if (areaShown(area)) {
        if (uint32_t status = m_definition.showHideArea(area))
            return status;
    }
    return 0;
}

// Places, changes or removes the report's chart. chart.chartDefinition belongs to the wizard's
// data until a command takes it over, so each exit that places no chart after all deletes it and
// clears the pointer, leaving nothing dangling. Those exits answer 0: a chart with nothing to show
// does not fail the build.
uint32_t ReportWizardBuilder::insertChart(ReportWizardInfo& info)
{
    ChartWizardInfo& chart = info.chart;
    if (!chart.willBePlaced()) {
        std::vector<RDReportObject*> charts;
        // The charts are collected first and cleared by one command afterwards, so nothing is
        // removed while the report is being walked.
        m_definition.forEveryObject([&charts](RDReportObject& object) {
            if (dynamic_cast<RDChartObject*>(&object))
                charts.push_back(&object);
            return true;
        });
        return charts.empty() ? 0 : run(new (std::nothrow) RDClearMultipleObjectCommand(&m_document, charts));
    }
    RDAreaPair* pair = placementPair(m_definition, chart.placementGroup);
    RDSection* section = pair ? firstSection(chart.inHeader ? pair->getHeaderArea() : pair->getFooterArea()) : nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    if (chart.chartDefinition->getKind() == RDValueGridDefinitionBase::CrossTabKind) {
        // The grid must lie in the area pair the chart is placed in; a cross-tab elsewhere in the
        // report does not count.
        RDGridObject* grid = firstCrossTabIn(*pair);
        if (!grid) {
            delete chart.chartDefinition;
            chart.chartDefinition = nullptr;
            return 0;
        }
        static_cast<RDCrossTabValueGridDefinition*>(chart.chartDefinition)->setGridObject(grid);
    }
    auto* olapChart = dynamic_cast<RDOlapValueGridDefinition*>(chart.chartDefinition);
    // An OLAP chart that finds no grid to point at is dropped in the same way.
    if (olapChart && !pointAtOlapGrid(info, *olapChart)) {
        delete chart.chartDefinition;
        chart.chartDefinition = nullptr;
        return 0;
    }
    if (auto* groupChart = dynamic_cast<RDGroupValueGridDefinition*>(chart.chartDefinition)) {
        if (uint32_t status = chartGroupsAndSummary(info, *groupChart))
            return status;
        // Without a summary of the group it changes on there is nothing to
        // chart: no chart is placed.
        if (groupChart->getSummaryCount() == 0) {
            delete chart.chartDefinition;
            chart.chartDefinition = nullptr;
            return 0;
        }
    }
    RDValueGridDefinitionBase* data = chart.chartDefinition;
    if (!info.chartExists) {
        // Charts in the target section make way for the new one, while charts in other sections
        // stay.
        const std::vector<RDReportObject*> charts = chartsIn(*section);
        if (!charts.empty()) {
            if (uint32_t status = run(new (std::nothrow) RDClearMultipleObjectCommand(&m_document, charts)))
                return status;
        }
        // The inserted chart takes the data over.
        chart.chartDefinition = nullptr;
        return run(new (std::nothrow) RDInsertChartObjectCommand(&m_document, data, chart.chartStyle, section,
            RDInsertChartObjectCommand::NewChartRectangle, 1));
    }
    auto* existing = dynamic_cast<RDChartObject*>(chart.existingChart);
    if (!existing)
        return ReportError(Status::NotSupported);
    // An advanced chart is the chart expert's: the wizard leaves its data
    // and style as they are (its copy of the data shares the chart's own
    // summaries, which must not outlive the chart's data).
    if (data->getKind() == RDValueGridDefinitionBase::DetailKind) {
        delete chart.chartDefinition;
        chart.chartDefinition = nullptr;
        return 0;
    }
    // Cleared before the command runs, because the data passes to the command, whatever status it
    // returns.
    chart.chartDefinition = nullptr;
    return run(new (std::nothrow) RDChangeChartObjectCommand(&m_document, existing, data, chart.chartStyle, section));
}

// Fills an empty group chart with its groups and one summary. Answering 0 without adding a summary
// is how it reports that there is nothing to chart: insertChart then sees a summary count of 0 and
// drops the chart.
uint32_t ReportWizardBuilder::chartGroupsAndSummary(ReportWizardInfo& info, RDGroupValueGridDefinition& data)
{
    // A chart the run took up keeps what it charts.
    if (data.getGroupCount() > 0 || data.getSummaryCount() > 0)
        return 0;
    const ChartWizardInfo& chart = info.chart;
    const ChartOnChangeChoice* choice = ChartOnChangeChoice::ofChart(chart);
    if (!choice || choice->summaryGroup >= static_cast<int32_t>(info.groups.size()))
        return 0;
    // A chart on an inner group needs the groups around it too, so they are added from the
    // outermost inwards: a change on group 1 adds groups 0 and 1.
    for (int32_t g = 0; g <= choice->onChangeOfGroup && g < static_cast<int32_t>(info.groups.size()); ++g) {
        RDGroupAreaPair* pair = findGroupPair(info.groups[static_cast<size_t>(g)]->getOptions());
        if (!pair)
            return 0;
        if (uint32_t status = data.addGroup(pair->getGroupOptions()))
            return status;
    }
    const GroupWizardInfo& group = *info.groups[static_cast<size_t>(choice->summaryGroup)];
    // With no valid summary chosen the data keeps its groups but no summary, which insertChart
    // treats as no chart.
    if (chart.summaryIndex < 0 || chart.summaryIndex >= static_cast<int16_t>(group.summaries.size()))
        return 0;
    const SummaryWizardInfo& summary = group.summaries[static_cast<size_t>(chart.summaryIndex)];
    RDSummaryFieldDefinition* field = nullptr;
    if (uint32_t status = findOrAddSummaryField(&m_definition, findGroupPair(group.getOptions()), summary.summary,
            summary.operation, summary.secondField, summary.parameter, RDSummaryFieldOptions(), field))
        return status;
    data.addSummaryField(field);
    return 0;
}

// Gives each group its top N settings and turns the summaries marked as sort keys into group sort
// fields. It needs the group pairs in place, so build calls it after the insertions.
uint32_t ReportWizardBuilder::insertGroupSorts(ReportWizardInfo& info)
{
    auto* manager = dynamic_cast<RDFieldManager*>(m_definition.getFieldManager());
    for (const std::unique_ptr<GroupWizardInfo>& group : info.groups) {
        RDGroupAreaPair* pair = findGroupPair(group->getOptions());
        // The group keeps as many groups as the wizard's sort asks for; a
        // group the report had already takes the wizard's number too.
        if (pair) {
            const RDGroupOptions& wanted = group->getOptions();
            pair->getGroupOptions().setGroupSortOptions(wanted.getTopN(), wanted.getDiscardOthers(),
                wanted.getTopNWord());
        }
        for (const SummaryWizardInfo& summary : group->summaries) {
            // A group not found in the report, or a manager of another type, leaves the summary
            // without a sort instead of failing.
            if (summary.sortState == SummaryWizardInfo::NotSortKey || !pair || !manager)
                continue;
            RDSummaryFieldDefinition* field = nullptr;
            if (uint32_t status = findOrAddSummaryField(&m_definition, pair, summary.summary, summary.operation,
                    summary.secondField, summary.parameter, RDSummaryFieldOptions(), field))
                return status;
            auto* sort = new (std::nothrow) RDSortField(field, summary.sortState);
            if (!sort)
                return ReportError(Status::MemoryFull);
            // Inserting at the current count appends, so the sort fields follow the order of the
            // groups and, within a group, of its summaries. A field that was refused is still
            // owned here and must be deleted.
            if (!m_definition.insertGroupSortField(m_definition.getNGroupSortFields(), sort)) {
                delete sort;
                return ReportError(Status::MemoryFull);
            }
        }
    }
    return 0;
}

// Makes the header and footer of each group, and the detail area, shown or hidden as the wizard's
// flags ask.
uint32_t ReportWizardBuilder::matchAreaVisibility(ReportWizardInfo& info)
{
    for (const std::unique_ptr<GroupWizardInfo>& group : info.groups) {
        RDGroupAreaPair* pair = findGroupPair(group->getOptions());
        if (!pair)
            continue;
        for (RDArea* area : {pair->getHeaderArea(), pair->getFooterArea()}) {
            // The call only turns the flag over, so it is made just where the present state
            // differs from the wanted one; an area that is already right would be turned wrong.
            if (area && areaShown(area) != (group->showSections != 0)) {
                if (uint32_t status = m_definition.showHideArea(area))
                    return status;
            }
        }
    }
    RDAreaPair* details = m_definition.getDetailArea();
    RDArea* area = details ? details->getHeaderArea() : nullptr;
    if (area && areaShown(area) != (info.showDetails != 0))
        return m_definition.showHideArea(area);
    return 0;
}

// Makes the header and footer sections of each area pair visible except those of the details,
// whose sections are left as insertLabelFields set them up.
uint32_t ReportWizardBuilder::unsuppressNonDetailSections(ReportWizardInfo&)
{
    for (int32_t p = 0; p < m_definition.getAreaPairCount(); ++p) {
        const RDAreaPair* pair = m_definition.getAreaPair(p);
        if (pair->getKind() == RDAreaPairCode::DetailKind)
            continue;
        for (const RDArea* area : {pair->getHeaderArea(), pair->getFooterArea()}) {
            for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
                RDSection* section = area->getSection(s);
                RDSectionOptions options = section->getSectionOptions();
                options.setVisible(1);
                if (uint32_t status = section->setSectionOptions(options))
                    return status;
            }
        }
    }
    return 0;
}

// Takes the fields the report shows already out of info.fields, so that insertDetailFields adds
// only new ones, and notes them in m_keptFields for removePreviousObjects. It goes backwards
// because erasing an element shifts those behind it.
void ReportWizardBuilder::keepFieldsShownBefore(ReportWizardInfo& info)
{
    std::vector<ReportWizardState::ShownField>& before = info.previousState->fields;
    for (size_t i = info.fields.size(); i-- > 0;) {
        RDFieldDefinition* field = info.fields[i];
        const auto shown = std::find_if(before.begin(), before.end(),
            [field](const ReportWizardState::ShownField& entry) { return entry.field == field; });
        if (shown == before.end())
            continue;
        m_keptFields.push_back(field);
        // Each shown entry answers for one field only: a field chosen twice but shown once is kept
        // once and inserted once.
        before.erase(shown);
        info.fields.erase(info.fields.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

uint32_t ReportWizardBuilder::removePreviousObjects(ReportWizardInfo& info)
{
    // The details are laid out anew, so every field object of the earlier
    // build goes with its heading; only an added-to report keeps the
    // objects of the fields it still shows.
    std::vector<RDReportObject*> gone;
    for (RDReportObject* object : info.previousState->fieldObjects) {
        const bool kept = std::any_of(m_keptFields.begin(), m_keptFields.end(),
            [object](const RDFieldDefinition* field) { return isDetailField(object, field); });
        if (!kept)
            gone.push_back(object);
    }
    for (RDReportObject* object : info.previousState->otherObjects)
        gone.push_back(object);
    // The objects are about to be cleared, so the snapshot lets go of them before the command
    // runs.
    info.previousState->otherObjects.clear();
    // The earlier chart goes only when the wizard no longer includes one; otherwise insertChart
    // changes it.
    if (info.chart.existingChart && !info.chart.include) {
        gone.push_back(info.chart.existingChart);
        info.chart.existingChart = nullptr;
    }
    return clearPrevious(info.previousState->fieldObjects, gone);
}

// Clears the given objects by one command and takes them off the recorded list. An empty list runs
// nothing, which spares the callers a test.
uint32_t ReportWizardBuilder::clearPrevious(std::vector<RDReportObject*>& recorded,
    const std::vector<RDReportObject*>& gone)
{
    if (gone.empty())
        return 0;
    // Cleared objects are gone: the snapshot forgets them first.
    std::erase_if(recorded, [&gone](const RDReportObject* object) {
        return std::find(gone.begin(), gone.end(), object) != gone.end();
    });
    return run(new (std::nothrow) RDClearMultipleObjectCommand(&m_document, gone));
}

uint32_t ReportWizardBuilder::removePreviousReportSummaries(ReportWizardInfo& info)
{
    std::vector<RDReportObject*> gone;
    for (RDReportObject* object : info.previousState->summaryObjects) {
        const auto* shown = dynamic_cast<const RDFieldObject*>(object);
        const auto* summary = shown ? dynamic_cast<const RDSummaryFieldDefinition*>(shown->getField()) : nullptr;
        // Summaries of a group's area pair are left to removePreviousGroups; one with no pair
        // counts as the report's.
        if (!summary || (summary->getAreaPair() && summary->getAreaPair() != m_definition.getReportAreaPair()))
            continue;
        // All four must agree for the object to stay: the same field and operation with another
        // parameter is a different summary.
        const bool wanted = std::any_of(info.summaries.begin(), info.summaries.end(),
            [summary](const SummaryWizardInfo& entry) {
                return entry.summary == summary->getSummarizedField() && entry.operation == summary->getOperation()
                    && entry.secondField == summary->getSecondField()
                    && entry.parameter == summary->getOperationParameter();
            });
        if (!wanted)
            gone.push_back(object);
    }
    return clearPrevious(info.previousState->summaryObjects, gone);
}

// Deletes the groups whose field the wizard no longer groups on and, in the groups that stay, the
// summaries it no longer asks for. It must run before insertGroups, which looks at the groups left
// in the report.
uint32_t ReportWizardBuilder::removePreviousGroups(ReportWizardInfo& info)
{
    std::vector<RDReportObject*> gone;
    const GroupWizardInfoList& previous = info.previousState->groups;
    for (size_t g = previous.size(); g-- > 0;) {
        const RDGroupOptions& options = previous[g]->getOptions();
        RDGroupAreaPair* pair = findGroupPair(options);
        if (!pair)
            continue;
        const auto kept = std::find_if(info.groups.begin(), info.groups.end(),
            [&options](const std::unique_ptr<GroupWizardInfo>& group) {
                return group->getOptions().getConditionField() == options.getConditionField();
            });
        if (kept == info.groups.end()) {
            // Only collected here. The deletions run at the end, after the kept groups' summaries
            // were examined and cleared, so the pairs and objects read in this loop still exist.
            if (!m_removal->addCommand(new (std::nothrow) RDDeleteGroupAreaPairCommand(&m_document, pair)))
                return ReportError(Status::MemoryFull);
            continue;
        }
        for (RDReportObject* object : info.previousState->summaryObjects) {
            const auto* shown = dynamic_cast<const RDFieldObject*>(object);
            const auto* summary = shown ? dynamic_cast<const RDSummaryFieldDefinition*>(shown->getField()) : nullptr;
            // Objects of other groups or of the report are passed over; each kept group looks only
            // at its own.
            if (!summary || summary->getAreaPair() != pair)
                continue;
            const bool wanted = std::any_of((*kept)->summaries.begin(), (*kept)->summaries.end(),
                [summary](const SummaryWizardInfo& entry) {
                    return entry.summary == summary->getSummarizedField() && entry.operation == summary->getOperation();
                });
            if (!wanted)
                gone.push_back(object);
        }
    }
    if (uint32_t status = clearPrevious(info.previousState->summaryObjects, gone))
        return status;
    // release hands the composite to the document; with no group to delete it stays unused in
    // m_removal.
    if (m_removal->getCommandCount() > 0)
        return run(m_removal.release());
    return 0;
}

// Puts the report's group pairs in the order of the wizard's groups. The pairs are looked up only
// now, after deletions and insertions have settled which ones there are.
uint32_t ReportWizardBuilder::reorderGroups(ReportWizardInfo& info)
{
    std::vector<RDGroupAreaPair*> order;
    for (const std::unique_ptr<GroupWizardInfo>& group : info.groups) {
        if (RDGroupAreaPair* pair = findGroupPair(group->getOptions()))
            order.push_back(pair);
    }
    // An order is usable only if it covers each group of the report: with 3 groups there and 2
    // found, the order is left alone.
    if (static_cast<int32_t>(order.size()) != m_definition.getNGroups())
        return 0;
    // Compares position by position, so groups that already stand as wanted cause no command.
    bool same = true;
    for (size_t g = 0; g < order.size(); ++g)
        same = same && order[g] == m_definition.getGroupAreaPair(static_cast<int32_t>(g));
    return same ? 0 : run(new (std::nothrow) RDReorderGroupAreaPairCommand(&m_document, order));
}
