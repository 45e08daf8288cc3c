/*
 * Holds the logic of the report wizard's record: reading an existing report into it, answering
 * what can be built from it, and taking a table's fields out of it. readFromReport fills the
 * fields and the groups with their summaries from the document's definition, then has makeSnapshot
 * copy them into previousState. While that snapshot exists removeTable refuses to work, and the
 * destructor uses it to tell a sub-document the report already had from one made during the run.
 * fieldUsesTable is the shared test behind the dropping of entries by table.
 */
#include "automation/designer/ReportWizardInfo.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/document/CSDoc.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

constexpr int32_t SumOperation = 0;
constexpr int32_t MaximumOperation = 4;
constexpr int32_t CountOperation = 6;
constexpr int32_t DistinctCountOperation = 9;

// Correlation, covariance and weighted average take a second field; the
// percentile, Nth largest, Nth smallest and Nth most frequent take N.
bool takesSecondField(int32_t operation)
{
    return operation >= 10 && operation <= 12;
}

bool takesParameter(int32_t operation)
{
    return operation == 14 || operation == 15 || operation == 16 || operation == 18;
}

bool isNumericType(int32_t type)
{
    return type >= 0 && type <= RDFieldDefinitionInterface::CurrencyType;
}

// Counts can be charted whatever the field's type, since their result is a number; any other
// operation needs a field of numeric type.
bool chartableSummary(const SummaryWizardInfo& summary)
{
    return summary.operation == CountOperation || summary.operation == DistinctCountOperation
        || (summary.summary && isNumericType(summary.summary->getValueType()));
}

// The table part of a field's name: the database field's own table, else
// what comes before the first ".".
CString tableOfName(const RDFieldDefinitionInterface& field)
{
    if (const auto* database = dynamic_cast<const RDDatabaseFieldDefinition*>(&field))
        return database->getTableName();
    // "Orders.Amount" gives "Orders"; a name without a dot gives an empty string, which
    // fieldUsesTable takes as belonging to no table.
    const CString name = field.getName();
    const int dot = name.Find(u'.');
    return dot < 0 ? CString() : name.Left(dot);
}

// A summary whose own field is gone drops; one whose second field alone is
// of the table falls back to the default operation of its field.
bool dropsWithTable(SummaryWizardInfo& summary, const CString& table)
{
    if (ReportWizardInfo::fieldUsesTable(summary.summary, table))
        return true;
    // Reached when the summary's own field stays. The parameter goes back to 0 because the default
    // operations (0, 4 and 6) take none, and the false result keeps the entry in the list.
    if (summary.secondField && ReportWizardInfo::fieldUsesTable(summary.secondField, table)) {
        summary.secondField = nullptr;
        summary.operation = ReportWizardInfo::defaultOperationForField(summary.summary);
        summary.parameter = 0;
    }
    return false;
}

void dropSummariesOfTable(std::vector<SummaryWizardInfo>& summaries, const CString& table)
{
    // Walking from the end keeps the indexes still to be visited valid when erase moves the later
    // entries down.
    for (size_t i = summaries.size(); i-- > 0;) {
        if (dropsWithTable(summaries[i], table))
            summaries.erase(summaries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool groupUsesTable(const RDGroupOptions& options, const CString& table)
{
    return ReportWizardInfo::fieldUsesTable(options.getConditionField(), table);
}

// The fields a formula refers to directly, the formula itself left out.
class ReferencedFieldCollector : public RDFieldReferenceVisitor {
public:
    // Leaving the owner out keeps fieldUsesTable, which recurses into the collected fields, from
    // starting again on the same field. A field referred to several times is collected once.
    explicit ReferencedFieldCollector(const RDFieldDefinitionInterface* owner) : m_owner(owner) {}
    void visitField(RDFieldDefinitionInterface* field) override
    {
        if (field != m_owner && std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    }
    std::vector<const RDFieldDefinitionInterface*> fields;

private:
    const RDFieldDefinitionInterface* m_owner;
};

bool areaShown(const RDArea* area)
{
    return area && area->getAreaOptions().showArea != 0;
}

CString selectionText(const RDReportDefinition& definition, uint32_t use)
{
    const RDFieldDefinitionInterface* formula = definition.getSelectionFormula(use);
    return formula ? formula->getFormulaText() : CString();
}

} // namespace

ReportWizardInfo::ReportWizardInfo() = default;

ReportWizardInfo::~ReportWizardInfo()
{
    // A style that something still references is left alone; the record deletes one that was made
    // but has no references.
    if (chart.madeStyle && chart.madeStyle->getReferenceCount() == 0)
        delete chart.madeStyle;
    // Chart data no build took over is the record's.
    delete chart.chartDefinition;
    // A sub-document a cancelled run made for a report of its own goes
    // with the run.
    if (accepted || !document || document->getParentDocument() || !subreportDocument)
        return;
    // A sub-document recorded in the snapshot was in the report before the run, so cancelling must
    // not remove it.
    if (previousState && previousState->subreportDocument == subreportDocument)
        return;
    (void)document->removeSubDocument(subreportDocument);
}

bool ReportWizardInfo::isChartPossible() const
{
    // Summaries below the second group do not count: a lone summary in the third group leaves the
    // chart impossible.
    for (size_t g = 0; g < groups.size() && g < 2; ++g) {
        const std::vector<SummaryWizardInfo>& own = groups[g]->summaries;
        if (std::any_of(own.begin(), own.end(), chartableSummary))
            return true;
    }
    return false;
}

bool ReportWizardInfo::isCrossTabChartPossible() const
{
    if (crossTab.rowGroups.empty() && crossTab.columnGroups.empty())
        return false;
    return std::any_of(crossTab.summarizedFields.begin(), crossTab.summarizedFields.end(),
        [](const CrossTabDescription::SummaryEntry& entry) {
            return entry.operation == CountOperation || entry.operation == DistinctCountOperation
                || (entry.field && isNumericType(entry.field->getValueType()));
        });
}

bool ReportWizardInfo::hasGroupSummaries() const
{
    return std::any_of(groups.begin(), groups.end(),
        [](const std::unique_ptr<GroupWizardInfo>& group) { return !group->summaries.empty(); });
}

bool ReportWizardInfo::hasSortedSummary(const GroupWizardInfo& group)
{
    return std::any_of(group.summaries.begin(), group.summaries.end(),
        [](const SummaryWizardInfo& summary) { return summary.sortState != SummaryWizardInfo::NotSortKey; });
}

// Answers a what-if: `change` names one condition and `value` its assumed state, while the rest
// comes from the record, which is not modified. An unknown `change` asks about the record as it
// stands. Two answers are packed into the result: bit 16 for fields being present, bit 0 for the
// kind being usable, so both together give 0x10001.
int32_t ReportWizardInfo::canUse(int32_t change, int32_t value) const
{
    bool fieldsPresent = !fields.empty();
    bool chartReady = chart.willBePlaced();
    bool labelValid = labelLayout.detailWidth > 0 && labelLayout.detailHeight >= 1;
    bool crossTabSummaries = !crossTab.summarizedFields.empty();
    switch (change) {
    case FieldsChange:
        fieldsPresent = value != 0;
        break;
    case ChartReadyChange:
        chartReady = value != 0;
        break;
    case LabelSizeChange:
        labelValid = value != 0;
        break;
    case CrossTabSummariesChange:
        crossTabSummaries = value != 0;
        break;
    default:
        break;
    }
    bool usable = false;
    switch (kind) {
    case 0: case 1: case 2: case 4: case 5: case 8: case 9: case 11: case 14: case 15:
        usable = fieldsPresent;
        break;
    case 3: case CrossTabKind:
        usable = crossTabSummaries;
        break;
    case MailingLabelKind:
        usable = fieldsPresent && labelValid;
        break;
    case 10:
        usable = fieldsPresent && chartReady;
        break;
    case 12: case 13:
        // A picture in one of the areas can stand in for fields in these two kinds.
        usable = fieldsPresent || hasAreaPicture();
        break;
    case OlapKind:
        usable = true;
        break;
    default:
        break;
    }
    return (fieldsPresent ? 0x10000 : 0) | (usable ? 1 : 0);
}

bool ReportWizardInfo::hasAreaPicture() const
{
    if (reportHeaderContent.hasPicture() || pageHeaderContent.hasPicture() || detailContent.hasPicture())
        return true;
    return std::any_of(groupContents.begin(), groupContents.end(),
        [](const WizardAreaContent& content) { return content.hasPicture(); });
}

void ReportWizardInfo::collectGroupSummaries()
{
    // Rebuilt from nothing, in group order: entries without firstSelection are skipped, and of
    // equal summaries the first one stays, so two groups with the same summary give one entry.
    summaries.clear();
    for (const std::unique_ptr<GroupWizardInfo>& group : groups) {
        for (const SummaryWizardInfo& summary : group->summaries) {
            if (!summary.firstSelection)
                continue;
            const bool known = std::any_of(summaries.begin(), summaries.end(),
                [&summary](const SummaryWizardInfo& taken) { return taken.isSameSummary(summary); });
            if (!known)
                summaries.push_back(summary);
        }
    }
}

int16_t ReportWizardInfo::removeTable(const CString& table)
{
    // After readFromReport has succeeded a snapshot exists, so this returns 0 and the record stays
    // as it is. A result of 1 means the removal ran, not that something was dropped.
    if (previousState || subreportDocument)
        return 0;
    if (kind == CrossTabKind) {
        for (size_t i = crossTab.summarizedFields.size(); i-- > 0;) {
            CrossTabDescription::SummaryEntry& entry = crossTab.summarizedFields[i];
            if (fieldUsesTable(entry.field, table)) {
                crossTab.summarizedFields.erase(crossTab.summarizedFields.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (entry.secondField && fieldUsesTable(entry.secondField, table)) {
                // The same fallback as in dropsWithTable: losing just the second field keeps the
                // entry with its field's default operation.
                entry.secondField = nullptr;
                entry.operation = defaultOperationForField(entry.field);
                entry.n = 0;
            }
        }
        for (auto* list : {&crossTab.rowGroups, &crossTab.columnGroups}) {
            for (size_t i = list->size(); i-- > 0;) {
                if (groupUsesTable((*list)[i]->options, table))
                    list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // A cross-tab works from its own lists, so groups, summaries and fields are left
        // untouched.
        return 1;
    }
    for (size_t i = groups.size(); i-- > 0;) {
        // Erasing a group takes its summaries with it; those of a group that stays are checked one
        // by one.
        if (groupUsesTable(groups[i]->getOptions(), table))
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i));
        else
            dropSummariesOfTable(groups[i]->summaries, table);
    }
    dropSummariesOfTable(summaries, table);
    for (size_t i = fields.size(); i-- > 0;) {
        if (fieldUsesTable(fields[i], table))
            fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return 1;
}

int32_t ReportWizardInfo::defaultOperationForField(const RDFieldDefinitionInterface* field)
{
    // The -1 stands for no field and leads to operation 4. Numeric fields get 0, the two memo
    // types 6, and the remaining types 4.
    const int32_t type = field ? field->getValueType() : -1;
    if (type < 0)
        return MaximumOperation;
    if (isNumericType(type))
        return SumOperation;
    if (type == RDFieldDefinitionInterface::TransientMemoType || type == RDFieldDefinitionInterface::PersistentMemoType)
        return CountOperation;
    return MaximumOperation;
}

// A summary is judged by the field it summarizes alone. Other fields are first followed through
// their references, so a formula that uses a second formula on Orders.Amount counts as using
// Orders, and then judged by their own table name, compared without regard to case. A null field
// uses no table.
bool ReportWizardInfo::fieldUsesTable(const RDFieldDefinitionInterface* field, const CString& table)
{
    if (!field)
        return false;
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field))
        return fieldUsesTable(summary->getSummarizedField(), table);
    ReferencedFieldCollector referenced(field);
    const_cast<RDFieldDefinitionInterface*>(field)->visitFields(referenced, false, false, false);
    for (const RDFieldDefinitionInterface* used : referenced.fields) {
        if (fieldUsesTable(used, table))
            return true;
    }
    const CString own = tableOfName(*field);
    return !own.IsEmpty() && own.CompareNoCase(table) == 0;
}

// `kind` must be set before the call, since it decides which areas, pictures and grids are read.
// Fields and groups are appended, not replaced, so a second call on the same record would list the
// groups twice. A return of 0 can leave the record partly filled.
int16_t ReportWizardInfo::readFromReport(RDReportDocument* report)
{
    document = report;
    RDReportDefinition* definition = report ? report->getReportDefinition() : nullptr;
    if (!definition)
        return 0;
    RDAreaPair* details = definition->getDetailArea();
    showDetails = details && areaShown(details->getHeaderArea()) ? 1 : 0;
    style = definition->getReportStyle();
    margins = std::as_const(*definition).getPageMargins();
    labelLayout = definition->getMultiColumnInfo();

    std::vector<RDReportObject*> fieldObjects;
    std::vector<RDReportObject*> summaryObjects;
    auto takeFieldsOf = [this, definition, &fieldObjects](const RDArea* area) {
        for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
            const RDSection* section = area->getSection(s);
            for (int32_t o = 0; o < section->getObjectCount(); ++o) {
                auto* object = dynamic_cast<RDFieldObject*>(section->getObject(o));
                RDFieldDefinition* field = object ? object->getField() : nullptr;
                // Summaries are passed over here; they are entered under their groups further
                // down.
                if (!field || dynamic_cast<RDSummaryFieldDefinitionBase*>(field))
                    continue;
                // Objects are collected per placement and fields once: a field placed twice gives
                // two objects here and one entry in `fields`.
                fieldObjects.push_back(object);
                if (RDReportObject* heading = definition->findFieldHeadingFor(object->getName()))
                    fieldObjects.push_back(heading);
                if (std::find(fields.begin(), fields.end(), field) == fields.end())
                    fields.push_back(field);
            }
        }
    };
    if (details)
        takeFieldsOf(details->getHeaderArea());
    // This kind also takes the fields placed in the report and group headers and footers, after
    // those of the detail area.
    if (kind == OlapKind) {
        for (int32_t p = 0; p < definition->getAreaPairCount(); ++p) {
            const RDAreaPair* pair = definition->getAreaPair(p);
            if (pair->getKind() == RDAreaPairCode::ReportKind || pair->getKind() == RDAreaPairCode::GroupKind) {
                takeFieldsOf(pair->getHeaderArea());
                takeFieldsOf(pair->getFooterArea());
            }
        }
    }

    auto* manager = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    std::vector<const RDSummaryFieldDefinition*> taken;
    for (int32_t g = 0; g < definition->getNGroups(); ++g) {
        RDGroupAreaPair* pair = definition->getGroupAreaPair(g);
        auto group = std::unique_ptr<GroupWizardInfo>(new (std::nothrow) GroupWizardInfo(pair->getGroupOptions()));
        if (!group)
            return 0;
        group->showSections = areaShown(pair->getHeaderArea()) || areaShown(pair->getFooterArea()) ? 1 : 0;
        for (int32_t i = 0; manager && i < manager->getNSummaryFields(); ++i) {
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(manager->getSummaryField(i));
            // A summary goes to the group whose area pair it belongs to, unless nothing uses it;
            // `taken` keeps one that the manager lists twice from being entered twice.
            if (!summary || summary->getAreaPair() != pair || summary->getUseCount() == 0
                || std::find(taken.begin(), taken.end(), summary) != taken.end())
                continue;
            taken.push_back(summary);
            SummaryWizardInfo entry;
            entry.summary = summary->getSummarizedField();
            entry.operation = summary->getOperation();
            // The second field and the parameter are kept just for operations that take them:
            // operation 11 keeps a second field and parameter 0, operation 15 a parameter and no
            // second field.
            entry.secondField = takesSecondField(entry.operation) ? summary->getSecondField() : nullptr;
            entry.parameter = takesParameter(entry.operation) ? summary->getOperationParameter() : 0;
            entry.firstSelection = 1;
            entry.flagWord = summary->getPercentageFlag();
            // A summary that is no group sort field keeps the default sortState; otherwise the
            // direction is taken over, with the last matching entry winning.
            for (int32_t s = 0; s < definition->getNGroupSortFields(); ++s) {
                const RDSortField* sort = definition->getGroupSortField(s);
                if (sort && sort->getField() == summary)
                    entry.sortState = sort->getDirection();
            }
            group->summaries.push_back(entry);
        }
        groups.push_back(std::move(group));
    }
    definition->forEveryObject([&summaryObjects](RDReportObject& object) {
        const auto* field = dynamic_cast<const RDFieldObject*>(&object);
        if (field && dynamic_cast<const RDSummaryFieldDefinitionBase*>(field->getField()))
            summaryObjects.push_back(&object);
        return true;
    });
    RDReportObject* crossTabObject = nullptr;
    if (!readCrossTab(*definition, crossTabObject) || !readChart(*definition))
        return 0;
    std::vector<RDReportObject*> pictureObjects;
    if (kind == 12)
        readAreaPictures(*definition, pictureObjects);
    if (kind == 13) {
        readAreaTexts(*definition);
        readPageHeaderPicture(*definition, pictureObjects);
    }
    RDReportDocument* subreport = readSubreport(*definition);
    // Comes after the record's lists are read, as it copies them as they are now. A non-zero
    // result guarantees previousState, which the lines below dereference.
    if (!makeSnapshot(std::move(fieldObjects), std::move(summaryObjects), crossTabObject, subreport))
        return 0;
    // The pictures read back are placed again from the state: the earlier
    // build's go.
    previousState->otherObjects = std::move(pictureObjects);
    if (kind == OlapKind) {
        for (int32_t i = 0; i < definition->getOlapGridObjectCount(); ++i)
            previousState->olapGrids.push_back(definition->getOlapGridObjectAt(i));
    }
    return 1;
}

// The state is built in a local and installed in the last step, so previousState is either
// complete or null, never half filled. An older snapshot is gone even when this one fails.
int16_t ReportWizardInfo::makeSnapshot(std::vector<RDReportObject*> fieldObjects,
    std::vector<RDReportObject*> summaryObjects, RDReportObject* crossTabObject, RDReportDocument* subreport)
{
    previousState.reset();
    auto state = std::unique_ptr<ReportWizardState>(new (std::nothrow) ReportWizardState);
    if (!state)
        return 0;
    for (RDFieldDefinition* field : fields)
        state->fields.push_back({field, field ? field->getDisplayName() : CString()});
    for (const std::unique_ptr<GroupWizardInfo>& group : groups) {
        // The snapshot gets group objects of its own, so adding or dropping summaries in the
        // record's groups later leaves it as it was.
        auto copy = std::unique_ptr<GroupWizardInfo>(new (std::nothrow) GroupWizardInfo(*group));
        if (!copy)
            return 0;
        state->groups.push_back(std::move(copy));
    }
    state->summaries = summaries;
    state->fieldObjects = std::move(fieldObjects);
    state->summaryObjects = std::move(summaryObjects);
    state->crossTab = crossTabObject;
    state->subreportDocument = subreport;
    if (const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr) {
        // The formulas are kept as text, so the snapshot shows them as they were even if the
        // report's formulas change.
        state->recordSelectionText = selectionText(*definition, RDFieldDefinitionInterface::RecordSelection);
        state->groupSelectionText = selectionText(*definition, RDFieldDefinitionInterface::GroupSelection);
    }
    previousState = std::move(state);
    return 1;
}
