/*
 * Fills three categories of performance figures with rows of a name id, a value text, a unit and a
 * note, and appends them to a list. Collection starts at the manager, which appends its own
 * category about the saved data and then passes the list to its first data source for the
 * processing and change categories. A shared helper runs each category's collect and hands the
 * category over to the list. Because the helper ignores what collect answers, a category that
 * stopped halfway still appears with the rows it had added by then.
 */
#include "data/sources/manager/DSDataSourceStatistics.h"

#include "data/saved/SRSavedRecords.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/statistics/RDPerformanceCollector.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDSavedDataPerformanceStats, RDPerformanceStatsCategory)
IMPLEMENT_DYNAMIC(RDProcessingPerformanceStats, RDPerformanceStatsCategory)
IMPLEMENT_DYNAMIC(RDChangeInfoStats, RDPerformanceStatsCategory)

namespace {

// Name ids of the saved-data rows, in the order in which collect adds them.
constexpr uint32_t DataSourcesRow = 25932;
constexpr uint32_t UnicodeRow = 25934;
constexpr uint32_t TotalRecordsRow = 25935;
constexpr uint32_t SelectedRecordsRow = 25936;
constexpr uint32_t DatabaseRecordLengthRow = 25937;
constexpr uint32_t FormulaRecordLengthRow = 25938;
constexpr uint32_t ConstantFormulaLengthRow = 25939;
constexpr uint32_t SavedRecordsSizeRow = 25940;
constexpr uint32_t SavedMemosSizeRow = 25941;

// Name ids of the processing rows, also in the order of adding, which is not numeric: the page
// count row 25953 comes before the group tree rows that begin at 25944. The two record rows that
// close the category have their ids in the class.
constexpr uint32_t GroupingOnServerRow = 25949;
constexpr uint32_t SortingOnServerRow = 25950;
constexpr uint32_t SelectionOnServerRow = 25951;
constexpr uint32_t TwoPassesRow = 25952;
constexpr uint32_t TotalPageCountRow = 25953;
constexpr uint32_t GroupTreeNodesRow = 25944;
constexpr uint32_t SummaryValuesRow = 25945;
constexpr uint32_t GroupTreeSizeRow = 25946;
constexpr uint32_t GroupTreeInProgressRow = 25947;

// Collects the category and appends it; 14594 when it cannot be made or
// appended.
uint32_t collectInto(RDPerformanceStatsCategoryList& list, std::unique_ptr<RDPerformanceStatsCategory> category)
{
    // The callers allocate with nothrow new, so a failed allocation arrives here as an empty
    // pointer and becomes a status in this one place.
    if (!category)
        return ReportError(Status::MemoryFull);
    (void)category->collect();
    // A failed collect does not keep the category out of the list. Only a list that cannot grow is
    // an error here, and the category is then deleted with its unique_ptr.
    if (!list.add(category.get()))
        return ReportError(Status::MemoryFull);
    // Ownership is given up only after add has succeeded. Releasing earlier would leak the
    // category when add fails.
    category.release();
    return Status::Ok;
}

} // namespace

// ---- "Saved Data" ----

RDSavedDataPerformanceStats::RDSavedDataPerformanceStats(RDReportDocument* document,
    DSEngineDataSourceManager* manager)
    : RDPerformanceStatsCategory(document, nullptr), m_manager(manager)
{
    setName(NameId);
}

uint32_t RDSavedDataPerformanceStats::collect()
{
    // Without a manager the count is 0: the first row is still written, and the missing data
    // source then ends the collection.
    const int32_t count = m_manager ? m_manager->getDataSourceCount() : 0;
    addRow(DataSourcesRow, unsignedText(static_cast<uint16_t>(count)), CString(), CString());
    // Only index 0 is looked at. When that entry is a drill-down window the cast gives none and
    // collect ends here, even if a later entry reads records.
    DSDataSource* dataSource = count > 0 ? m_manager->getReadingDataSource(0) : nullptr;
    if (!dataSource)
        return ReportError(Status::NotSupported);
    const DSReportState* state = dataSource->getReportState();
    if (!state)
        return ReportError(Status::NotSupported);
    addRow(UnicodeRow, yesNoText(dataSource->isUnicodeConverted()), CString(), CString());
    const uint32_t total = dataSource->getRecordsSaved();
    addRow(TotalRecordsRow, unsignedLongText(total), CString(), CString());
    addRow(SelectedRecordsRow, unsignedLongText(dataSource->getNumberOfSelectedRecords()), CString(), CString());
    // Both lengths serve twice, as rows of their own and in the size of the saved records. With
    // 200 and 56 bytes a record and 1000 records the size row stands for 256000 bytes; the
    // constant formulas are not part of that product.
    const uint32_t databaseLength = state->getLengths().databaseRecord;
    const uint32_t formulaLength = state->getRecurringFormulaLength();
    // formatByteSize returns the number to show and fills in the unit that goes with it, so the
    // two must come from the same call.
    const auto sizeRow = [this](uint32_t nameId, uint32_t bytes) {
        CString units;
        const uint32_t shown = formatByteSize(bytes, units);
        addRow(nameId, unsignedLongText(shown), units, CString());
    };
    sizeRow(DatabaseRecordLengthRow, databaseLength);
    sizeRow(FormulaRecordLengthRow, formulaLength);
    sizeRow(ConstantFormulaLengthRow, state->getConstantFormulaLength());
    // 32-bit arithmetic, as the lengths are.
    sizeRow(SavedRecordsSizeRow, (databaseLength + formulaLength) * total);
    uint32_t memoBytes = 0;
    // When the data source has no saved records to give, the sum stays 0 and the memo row is still
    // added.
    if (const SRSavedRecords* records = dataSource->getSavedRecords(false)) {
        memoBytes = records->getStreamLength(SRSavedRecords::DatabaseMemosKind)
            + records->getStreamLength(SRSavedRecords::FormulaMemosKind);
    }
    sizeRow(SavedMemosSizeRow, memoBytes);
    return Status::Ok;
}

// ---- "Processing" ----

RDProcessingPerformanceStats::RDProcessingPerformanceStats(RDReportDocument* document, DSDataSource* dataSource,
    RDPerformanceCollector* collector)
    : RDPerformanceStatsCategory(document, collector), m_dataSource(dataSource)
{
    setName(NameId);
}

uint32_t RDProcessingPerformanceStats::collect()
{
    if (!m_dataSource)
        return ReportError(Status::NotSupported);
    // May be none; the sorting row then says no and the selection row keeps its text for none.
    DSDataSourceReading* reading = m_dataSource->getReading();
    // The server groups when the data source's set stops above the
    // details: its records are the server's groups.
    bool groupedOnServer = false;
    if (DSEngineDataSourceManager* manager = m_dataSource->getManager()) {
        DSDataSet* set = nullptr;
        // The lookup can make the set when it is not there yet. With three groups the detail level
        // is 4, so a set of levels 0 to 2 counts as grouped on the server and one of 0 to 4 does
        // not. A failed lookup costs only this answer: its error is cleared and the row says no.
        if (manager->findDataSetForDataSource(*m_dataSource, set) == Status::Ok && set)
            groupedOnServer = !set->reachesDetails();
        else
            (void)ClearCurrentError();
    }
    addRow(GroupingOnServerRow, yesNoText(groupedOnServer), CString(), CString());
    addRow(SortingOnServerRow, yesNoText(reading && reading->isSortedOnServer()), CString(), CString());
    // The whole selection on the server, some of it (the server's records
    // are a superset the engine selects from) or none.
    const RDReportDefinition* definition = getDocument() ? getDocument()->getReportDefinition() : nullptr;
    const RDFieldDefinitionInterface* selection
        = definition ? definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection) : nullptr;
    // A selection formula with empty text counts as no selection, whatever the reading reports.
    const bool hasSelection = selection && !selection->getFormulaText().IsEmpty();
    uint32_t selectionText = NoText;
    // The full push is tested first, so it wins when the reading reports both full and partial
    // selection on the server.
    if (hasSelection && reading && reading->isSelectionPushedToServer())
        selectionText = YesText;
    else if (hasSelection && reading && reading->isSelectionPartlyOnServer())
        selectionText = PartialText;
    addRow(SelectionOnServerRow, resourceText(selectionText), CString(), CString());
    addRow(TwoPassesRow, yesNoText(m_dataSource->isTwoPassesNeeded()), CString(), CString());
    RDReportDefinition* pages = getDocument() ? getDocument()->getReportDefinition() : nullptr;
    addRow(TotalPageCountRow, yesNoText(pages && pages->requiresTotalPageCount()), CString(), CString());
    // The totaller is fetched only while it is valid. Without one the tree rows are still added,
    // from a default-made statistics object, and the in-progress row says no.
    DSDataSourceTotaller* totaller = m_dataSource->isTotallerValid() ? m_dataSource->getDataSourceTotaller() : nullptr;
    DSGroupTreeStatistics tree;
    if (totaller)
        tree = totaller->getGroupTreeStatistics();
    // A subreport's figures cover every instance it was formatted for.
    const bool subreport = getDocument() && !getDocument()->isTopLevel();
    const CString note = subreport ? resourceText(ForAllInstancesId) : CString();
    addRow(GroupTreeNodesRow, unsignedLongText(tree.nodes), CString(), note);
    addRow(SummaryValuesRow, unsignedLongText(tree.summaryValues), CString(), note);
    CString units;
    const uint32_t size = formatByteSize(tree.bytes, units);
    addRow(GroupTreeSizeRow, unsignedLongText(size), units, CString());
    addRow(GroupTreeInProgressRow, yesNoText(totaller != nullptr && tree.builtWhileReading), CString(), CString());
    addRow(RecordsReadId, unsignedLongText(m_dataSource->getRecordsRead()), CString(), CString());
    addRow(RecordsSelectedId, unsignedLongText(m_dataSource->getRecordsSelected()), CString(), CString());
    return Status::Ok;
}

// ---- "Latest Report Changes" ----

const RDChangeInfoStats::Aspect RDChangeInfoStats::Aspects[17] = {
    {DSStateChange::DatabaseFields, 25955},
    {DSStateChange::ConstantDatabaseFields, 25956},
    {DSStateChange::SummaryFields, 25957},
    {DSStateChange::RunningTotalFields, 25958},
    {DSStateChange::RecordSelection, 25959},
    {DSStateChange::GroupSelection, 25960},
    {DSStateChange::Grouping, 25961},
    {DSStateChange::CrossTabGrouping, 25962},
    {DSStateChange::ConstantFormulas, 25963},
    {DSStateChange::RecurringFormulas, 25964},
    {DSStateChange::PrintTimeFormulas, 25965},
    {DSStateChange::PrintTimeFormulaOrder, 25966},
    {DSStateChange::GroupSorting, 25967},
    {DSStateChange::Linking, 25968},
    {DSStateChange::Sorting, 25969},
    {DSStateChange::TopN, 25970},
    {DSStateChange::GroupNameFormula, 25971},
};

RDChangeInfoStats::RDChangeInfoStats(RDReportDocument* document, const DSStateChange& change)
    : RDPerformanceStatsCategory(document, nullptr), m_change(change)
{
    setName(NameId);
}

uint32_t RDChangeInfoStats::collect()
{
    // Rows follow the order of the table, not that of the words in the change. When each listed
    // word is 0 the category stays without rows but is still appended by the collecting code.
    for (const Aspect& aspect : Aspects) {
        if (m_change.get(aspect.word) != 0)
            addRow(aspect.nameId, resourceText(ChangedId), CString(), CString());
    }
    return Status::Ok;
}

// ---- collecting ----

RDPerformanceCollector* DSDataSource::performanceCollector() const
{
    RDReportDocument* document = getDocument();
    return document ? document->getPerformanceCollector() : nullptr;
}

// Both categories are tried even when the first fails, and the first failure is what the caller
// gets.
uint32_t DSDataSource::collectPerformanceStats(RDPerformanceStatsCategoryList& list)
{
    RDReportDocument* document = getDocument();
    RDPerformanceCollector* collector = document ? document->getPerformanceCollector() : nullptr;
    const uint32_t processing = collectInto(list, std::unique_ptr<RDPerformanceStatsCategory>(new (std::nothrow)
                                                      RDProcessingPerformanceStats(document, this, collector)));
    // The change the data source's set handed out at its last check.
    DSStateChange change;
    // Each word is cleared explicitly, so a data source without a manager or without a set yields
    // a change category with no rows.
    for (uint8_t word = 0; word < DSStateChange::WordCount; ++word)
        change.set(static_cast<DSStateChange::Word>(word), 0);
    if (DSEngineDataSourceManager* manager = getManager()) {
        DSDataSet* set = nullptr;
        if (manager->findDataSetForDataSource(*this, set) == Status::Ok && set)
            change = set->getLastChange();
        else
            (void)ClearCurrentError();
    }
    const uint32_t changes = collectInto(
        list, std::unique_ptr<RDPerformanceStatsCategory>(new (std::nothrow) RDChangeInfoStats(document, change)));
    return processing ? processing : changes;
}

uint32_t DSEngineDataSourceManager::collectPerformanceStats(RDPerformanceStatsCategoryList& list)
{
    // A status other than 0 means that the category could not be made or appended, and nothing
    // more is collected then. Missing saved data does not stop the collection here.
    if (const uint32_t status = collectInto(list, std::unique_ptr<RDPerformanceStatsCategory>(new (std::nothrow)
                                                      RDSavedDataPerformanceStats(getDocument(), this))))
        return status;
    // With no data source, or with a window in first place, the list ends after the saved-data
    // category and the status is still Ok.
    DSDataSource* first = m_dataSources.empty() ? nullptr : getReadingDataSource(0);
    return first ? first->collectPerformanceStats(list) : Status::Ok;
}
