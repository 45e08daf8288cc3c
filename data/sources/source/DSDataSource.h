#pragma once
// The data source that reads records: the first pass over the rows of the
// report's query (or dummy values when the report has no database), the
// selection of each record, the totaller it feeds and the saved records it
// fills, and the reading of those records afterwards, one by number.
//
// The first pass is cooperative: startBackgroundProcessing runs it to its
// end, continueFirstPass adds at most 1000 accepted records a call, and
// readRecord reads just 100 records beyond the one it is asked for (or the
// whole pass first when two passes are needed). Between records the data
// source polls the host's event loop (DSDataSourceBase), so a cancel or a
// halt can arrive mid-pass; a cancelled read asks the host whether to keep
// the records read so far.
//
// What the passes ask of the report, the query engine and the totaller
// goes through DSDataSourceReading.h. The manager makes data sources
// through the installed maker; a data source a report file brought with
// its saved data is a DSStoredDataSource, a reading data source that keeps
// those streams as they were.
#include "data/records/DSConstantRecord.h"
#include "data/records/DSRecordDataSource.h"
#include "data/records/DSRecurringRecord.h"
#include "data/sources/source/DSDataSourceArchiveRecords.h"
#include "data/sources/source/DSDataSourceBase.h"
#include "data/sources/source/DSDataSourceReading.h"
#include "data/sources/source/DSSpecialFieldSlot.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "data/totals/DSTotalsAccess.h"
#include "formula/state/FLFormulaStateOwner.h"
#include "report/formulas/FormulaDataSource.h"

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <unordered_map>

class CSArchive;
class CSDoc;
class DSPmtStreamMgr;
class FLFormulaVariableManager;
class FLFormulaVariableState;
class FLUserFunctionManager;
class RDReportFormulaInterface;
class DSDataContext;
class DSDataView;
class DSGroupValueGrid;
class DSDataSourceBurstingSource;
class SRBurstingIndexManager;
struct SRSortField;
class DSStateChange;
class DSOldSavedData;
class RDPerformanceCollector;
class RDPerformanceStatsCategoryList;
class SRSavedRecords;
struct IStorage;
struct FLEvalValue;
namespace DSSavedStreams {
struct Place;
}

// The texts the handling of a report change traces.
namespace ChangeTexts {
inline constexpr const char16_t* Handling = u"DataSource handling report changes";
inline constexpr const char16_t* FirstPassNotFinished = u"Marking first pass as NOT finished";
inline constexpr const char16_t* DeletingLastSavedRecords = u"Deleting the last saved records";
inline constexpr const char16_t* InvalidatingSavedRecordsFields
    = u"Invalidating saved records (something in fields/linking changed)";
inline constexpr const char16_t* InvalidatingSavedRecords = u"Invalidating saved records";
inline constexpr const char16_t* Incomplete = u"Current saved records are incomplete";
inline constexpr const char16_t* GroupRefresh = u"Group change requires refresh";
inline constexpr const char16_t* NeedRefilter = u"Need to refilter the records";
inline constexpr const char16_t* ReevaluateSelection = u"Causes us to re-evaluate record selection";
inline constexpr const char16_t* SelectionReachesFurther = u"The selection may accept records not saved";
inline constexpr const char16_t* InvalidatingTotallerCapital = u"Invalidating Totaller";
inline constexpr const char16_t* NotSureWhy = u"Not sure why";
inline constexpr const char16_t* InvalidatingFormulas = u"Invalidating Formulas";
inline constexpr const char16_t* RecurringChanged = u"Recurring formula field changed";
inline constexpr const char16_t* InvalidatingTotaller = u"Invalidating totaller";
inline constexpr const char16_t* UserChange = u"User change requires it";
inline constexpr const char16_t* DeletingSecondPassGrids = u"Deleting second pass grids";
inline constexpr const char16_t* SortOrGroupSelection = u"Sort order or group selection changed";
inline constexpr const char16_t* InvalidatingSort = u"Invalidating the sort";
inline constexpr const char16_t* SortChanged = u"Sort order was changed";
inline constexpr const char16_t* InvalidatingFilter = u"Invalidating the filter";
inline constexpr const char16_t* GroupingChanged = u"Grouping has changed";
// The operations the invalidations open.
inline constexpr const char16_t* InvalidatingSavedRecordsOperation = u"Invalidating saved records";
inline constexpr const char16_t* InvalidatingFormulasOperation = u"Invalidating formulas";
inline constexpr const char16_t* InvalidatingTotallerOperation = u"Invalidating totaller";
} // namespace ChangeTexts

class DSDataSource : public DSDataSourceBase,
                     public DSRecordDataSource,
                     public FormulaDataSource,
                     public DSTotalsForwarder,
                     public FLFormulaStateOwner {
    DECLARE_DYNAMIC(DSDataSource)
public:
    // One continueFirstPass call adds at most this many accepted records.
    static constexpr uint32_t RecordsPerContinuation = 1000;
    // readRecord reads this many records beyond the one it is asked for.
    static constexpr uint32_t ReadAhead = 100;
    // The records of dummy values.
    static constexpr uint32_t DummyRecordCount = 10;
    // A string longer than this (bytes with its terminator) goes into a
    // memo value beside the record, its place holding the long-value mark.
    static constexpr uint32_t LongestBufferedString = 512;
    static constexpr uint32_t LongValueMark = 0xFFFFFFFFu;
    // The most characters of a memo or long text read on demand.
    static constexpr uint32_t LongestOnDemandText = 65534;
    // The version of the totaller stream written now.
    static constexpr uint16_t TotallerStreamVersion = 0x900;
    // A stored totaller of this version is made again when the designer
    // hands a change.
    static constexpr uint16_t OlderTotallerStreamVersion = 0x501;
    // The entries a handling traced, in order: an operation opened is an
    // entry of its name with an empty value.
    using ChangeEntries = std::vector<std::pair<std::u16string, std::u16string>>;

    // The data source's own codes (each wraps its cause).
    struct Codes {
        static constexpr uint32_t ReadRecordFailed = 29697;
        static constexpr uint32_t RestoreFormulaStateFailed = 29699;
        static constexpr uint32_t CreateSavedRecordsFailed = 29700;
        static constexpr uint32_t FetchFailed = 29701;
        static constexpr uint32_t ReportChangeFailed = 29706;
        static constexpr uint32_t FirstPassFailed = 29717;
        static constexpr uint32_t BackgroundProcessingFailed = 29718;
        static constexpr uint32_t ReadingFailed = 29719;
        static constexpr uint32_t FormulaSnapshotFailed = 29720;
        static constexpr uint32_t InvalidateFormulasFailed = 29724;
        static constexpr uint32_t TotallerFeedFailed = 29727;
        static constexpr uint32_t CannotOpenDatabase = 29729;
        static constexpr uint32_t ConstantFormulasFailed = 29735;
        static constexpr uint32_t RecurringFormulasFailed = 29736;
        static constexpr uint32_t RecordSelectionFailed = 29738;
        static constexpr uint32_t GroupSelectionFailed = 29739;
        static constexpr uint32_t InvalidateSavedRecordsFailed = 29740;
        static constexpr uint32_t BeginReadingFailed = 29741;
        static constexpr uint32_t EndReadingFailed = 29742;
        static constexpr uint32_t ConstantRecordFailed = 29743;
        static constexpr uint32_t ConditionsFailed = 29745;
        static constexpr uint32_t CleanupFailed = 29746;
        static constexpr uint32_t CreateTotallerFailed = 29747;
        static constexpr uint32_t LoadFailed = 29748;
        static constexpr uint32_t ProcessingLimitReached = 31822;
    };

    // Takes `parameters` (may be none); `base` is the data source this one
    // reads through (none: itself). It reads nothing until it is given
    // what it reads (setReading).
    DSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base);
    // Ends a running read, releases the saved records and tells the
    // dependants that it goes away.
    ~DSDataSource() override;

    DSDataSource* getBaseDataSource() { return static_cast<DSDataSource*>(DSDataSourceBase::getBaseDataSource()); }
    void setBaseDataSource(DSDataSource* base) { DSDataSourceBase::setBaseDataSource(base); }

    // Takes the report's side of the reading.
    void setReading(std::unique_ptr<DSDataSourceReading> reading);
    DSDataSourceReading* getReading() const { return m_reading.get(); }
    // The reading follows the new state: the old one may go with it.
    void setReportState(DSReportState* state) override;
    // Takes a totaller (none: the installed maker makes one when a read
    // starts).
    void setTotaller(std::unique_ptr<DSDataSourceTotaller> totaller);
    DSDataSourceTotaller* getDataSourceTotaller() { return m_totaller.get(); }

    // ---- totals (DSTotalsForwarder) ----
    // The totaller's totals; none without a totaller or before it can tell.
    DSTotalsAccess* getTotaller() override;
    const GroupPath* getBaseGroupPath() const override;
    // The grid the totaller computed for the cross-tab `reportObject` in
    // the group holding `context`'s current record (the report's one for
    // a cross-tab of the report's sections); a cross-tab it does not total
    // gets the grid of its printing from the document's cross-tab grid
    // manager (see DSSecondPassCrossTabGrids.h). 0 and none without a
    // record.
    [[nodiscard]] uint32_t buildCrossTabGrid(const RDReportObject* reportObject, CSObject*& grid,
        const DSDataContext& context);

    // ---- data contexts ----
    // The context the data source reads its own records with.
    DSDataContext& getDataContext() { return *m_context; }
    // Contexts over this data source are told to let go of their records
    // before the records they were read from go.
    void registerContext(DSDataContext* context);
    void unregisterContext(DSDataContext* context);
    // Every registered context drops its records.
    void releaseContextRecords();
    // The report's special field of `kind` when the report uses it; none.
    RDFieldDefinition* findUsedSpecialField(uint32_t kind) const;
    // The same, looked for first at `slot`, which is set to where the
    // field was found (emptied when there is none).
    RDFieldDefinition* findUsedSpecialField(uint32_t kind, DSSpecialFieldSlot& slot) const;
    // The print-time formulas of the report state, in evaluation order.
    std::vector<RDFieldDefinition*> getPrintTimeFormulas() const;
    // Copies `source` into the formula state: the given state, else the
    // snapshot the first pass left, else an empty printing state (the
    // variables used while printing start again); then the user function
    // libraries take back the states it holds under `context`'s job. 29699
    // with the cause.
    [[nodiscard]] uint32_t restoreFormulaState(DSDataContext& context, FLFormulaState* source = nullptr);
    // Makes the formula state's values those of `source`; nothing for
    // none. 14596 for a state that holds no variable values, 14594.
    [[nodiscard]] uint32_t copyFormulaState(FLFormulaState* source);
    // Collects the states the user function libraries keep for
    // `context`'s job into `state`; 14596 for a state that holds none.
    [[nodiscard]] uint32_t getUserFunctionStates(DSDataContext& context, FLFormulaState* state);
    // The copy of the formula state (kind 1) the last first pass left, or
    // the state the saved data brought; none.
    FLFormulaState* getFormulaStateSnapshot() const;

    // ---- report changes ----
    // Takes `newState` (none: keeps its own) and decides from `change`
    // what of its results survives: a change without flags after a handled
    // one keeps everything (the quick path); fields or linking drop the
    // saved records, the formulas and the totaller; a selection without
    // formulas keeps the records and rebuilds the totaller; sorting keeps
    // the records and formulas and drops the sort. 14596 when a part to be
    // invalidated has no data-source manager; the first failure.
    [[nodiscard]] virtual uint32_t HandleReportChanges(DSReportState* newState, const DSStateChange& change,
        bool fromDesigner);
    // What the last handling traced.
    const ChangeEntries& getLastChangeEntries() const { return m_changeEntries; }
    bool areChangesHandled() const { return m_changesHandled != 0; }
    bool isSelectionChanged() const { return m_selectionChanged != 0; }
    void requestSelectionRecheck() { m_selectionRecheck = 1; }
    void requestFormulaRefresh() { m_formulaRefreshRequested = 1; }
    // Each 14596 without a data-source manager.
    [[nodiscard]] uint32_t invalidateSavedRecords();
    [[nodiscard]] uint32_t invalidateFormulas(bool force);
    [[nodiscard]] uint32_t invalidateTotaller();
    [[nodiscard]] uint32_t createTotaller(bool fromDesigner);
    // A document update: hints 1001, 1002, 1004, 1012, 1027 and 1030 halt
    // processing (0), 1005 too (1); any other does nothing (0).
    uint32_t onUpdate(int32_t hint, void* data);

    // ---- subreports (DSSubreportRunner.cpp) ----
    // Walks the report's sections: subreports that do not depend on the
    // records run at once, the others are filed by the level they print at
    // and run on each record that opens or closes their level (or on every
    // record for the details). With `allRecords` clear the walk stops at
    // the first subreport whose data source is not ready. A data source
    // with records but no saved record, or a subreport that needs
    // formatting, takes the formatting route. 31638 with the cause.
    [[nodiscard]] uint32_t runSubreports(DSSubreportRunContext& context, uint16_t& wantMore, bool run,
        bool allRecords) override;

    // ---- the first pass ----
    // The manager's read: a data source given nothing to read (no reading)
    // has nothing to do.
    [[nodiscard]] uint32_t startBackgroundProcessing() override
    {
        return m_reading ? startBackgroundProcessing(nullptr, 0, false) : 0;
    }
    [[nodiscard]] uint32_t startBackgroundProcessing(CSStatusSink* sink, uint32_t recordLimit, bool limitOn);
    // Reads up to 1000 more accepted records; `done` once the pass ended
    // (in this call or before) or was halted or cancelled. `cancelFlag`,
    // when given, stops the read as soon as it is not 0.
    [[nodiscard]] uint32_t continueFirstPass(bool& done, const std::atomic<uint32_t>* cancelFlag = nullptr);
    // stopRecord 0: no stop; else the read stops once more than stopRecord
    // records were saved.
    [[nodiscard]] uint32_t DoFirstPass(CSStatusSink* sink, uint32_t stopRecord, bool pollWhenDone,
        const std::atomic<uint32_t>* cancelFlag);
    // The first acceptable record at or after (`forward`) or at or before
    // `recordNumber`, which becomes its number; `pastEnd` when there is
    // none (a read beyond the last record leaves the number at the records
    // saved). Forward, a number above `limit` is past the end; backward,
    // one at or below it.
    [[nodiscard]] uint32_t readRecord(uint32_t& recordNumber, DSRecurringRecord& record, bool& pastEnd,
        CSStatusSink* sink, bool applyGroupSelection, uint32_t limit, bool forward);
    [[nodiscard]] uint32_t loadSavedData(CSStatusSink* sink);
    bool handleCancel(bool keep) override;
    // Halts the data source with its pass marked finished; `code` (or 29746
    // when ending the read failed).
    [[nodiscard]] uint32_t dataSourceErrorCleanup(uint32_t code);
    bool checkProcessingLimits(uint32_t recordsRead, bool atEnd, bool fromDatabase) override;
    void setCancelled(bool value, bool children) override;

    // ---- reading (the loop of the first pass) ----
    [[nodiscard]] uint32_t readFromDatabase(CSStatusSink* sink, uint32_t stopRecord,
        const std::atomic<uint32_t>* cancelFlag);
    [[nodiscard]] uint32_t beginReadingFromDatabase();
    [[nodiscard]] uint32_t endReadingFromDatabase();
    void deleteLastSavedRecords();
    // Places `value` in `buffer` at `field`'s place: its value-present bit,
    // its bytes; a text longer than LongestBufferedString bytes becomes a
    // memo value of `memos` (the field number its index) and its place
    // holds 2 zero bytes and the long-value mark. 14594.
    [[nodiscard]] static uint32_t placeValue(const DSReadingField& field, const DSRowValue& value,
        std::vector<uint8_t>& buffer, DSMemoValCollection& memos);
    // Places the lent `value` as placeValue places the same value copied;
    // `spare` holds a copy of a text too long for the record. 14596 for a
    // value that is not lent.
    [[nodiscard]] static uint32_t placeLentValue(const DSReadingField& field, const DSLentValue& value,
        std::vector<uint8_t>& buffer, DSMemoValCollection& memos, DSRowValue& spare);
    // A dummy value of internal value type `type` (`index` the running
    // count of string fields); false for a type that has none.
    bool generateDummyValue(int32_t type, DSRowValue& value, uint32_t index);

    // ---- state ----
    bool isFirstPassFinished() const { return m_firstPassFinished != 0; }
    bool isEndOfRecords() const { return m_endOfRecords != 0; }
    bool isReadingFromDatabase() const { return m_readingFromDatabase != 0; }
    bool areSavedRecordsValid() const { return m_savedRecordsValid != 0; }
    bool isTotallerValid() const { return m_totallerValid != 0; }
    bool isSortValid() const { return m_sortValid != 0; }
    bool areFormulasValid() const { return m_formulasValid != 0; }
    bool isFilterValid() const { return m_filterValid != 0; }
    bool areRecordsPreSorted() const { return m_recordsPreSorted != 0; }
    bool isTwoPassesNeeded() const { return m_twoPassesNeeded != 0; }
    // While it is set, the contexts over this data source answer no value
    // for a formula that carries none of its dependency flags.
    bool getHoldFlag() const { return m_holdFlag != 0; }
    void setHoldFlag(bool value) { m_holdFlag = value ? 1 : 0; }
    void setTwoPassesNeeded(bool value) { m_twoPassesNeeded = value ? 1 : 0; }
    bool isEvaluatingSelectionLocally() const { return m_evaluateSelectionLocally != 0; }
    bool isStartingBackgroundProcessing() const { return m_startingBackgroundProcessing != 0; }
    // Totaller, saved records, sort, formulas and filter all valid.
    bool areResultsValid() const;
    bool isComplete() const override;
    bool hasRecords(bool includeOld) const;
    uint32_t getRecordsRead() const { return m_recordsRead; }
    // Every record fetched from the database over the data source's life;
    // no invalidation resets it.
    uint64_t getDatabaseRecordsFetched() const { return m_databaseRecordsFetched; }
    uint32_t getRecordsSelected() const { return m_recordsSelected; }
    uint32_t getRecordsSaved() const { return m_recordsSaved; }
    uint32_t getMaximumRecordsExpected() const { return m_maximumRecordsExpected; }
    uint32_t getNumberOfSelectedRecords() const { return m_recordsSelected; }
    uint32_t getNumberOfRecords() const override;
    // The look-ahead level (-1: none), with or without placeholders by the
    // data source's choice.
    int16_t getLookAheadLevel() const;
    void setLookAheadLevels(int16_t level, int16_t withPlaceholders, bool usePlaceholders);
    // The saved records (loading what the report brought with `load`).
    SRSavedRecords* getSavedRecords(bool load);
    // The saved record `recordNumber` into `record` (its buffers and memo
    // values). 29697 with the cause.
    [[nodiscard]] uint32_t readSavedRecord(uint32_t recordNumber, DSRecurringRecord& record);
    // Takes `records` (one reference) as the valid saved records a file
    // brought, their first pass finished; formula records they hold
    // invalid are marked to be computed again by the next pass.
    void adoptLoadedSavedRecords(SRSavedRecords* records);
    DSRecurringRecord& getCurrentRecord() { return m_currentRecord; }
    int32_t getDataDate() const { return m_dataDate; }
    int32_t getDataTime() const { return m_dataTime; }
    // Makes the constant record anew, its special values laid out behind
    // the constant database values (the print date and time fixed on the
    // first build, the data date and time set by the first read from the
    // database). 29743 with the cause.
    [[nodiscard]] uint32_t refreshConstantRecord(bool withDatabase, bool withFormulas);
    // Renews the print date and time values alone; 29743 (no cause before
    // the constant record was made).
    [[nodiscard]] uint32_t refreshPrintDateTime();
    // Whether the coming read is this data source's first from a database.
    bool isFirstReadFromDatabase() const;

    // ---- saved data of a much older format (DSDataSourceOldSavedData.cpp) ----
    // Takes `data` as the source of the next first pass: its records are
    // read in place of the database's and converted through the report
    // state's plan; it goes once they are all read. The saved records
    // start anew and the records await their conversion.
    void setOldSavedData(std::unique_ptr<DSOldSavedData> data);
    bool hasOldSavedData() const { return m_oldSavedData != nullptr; }
    uint32_t getUniqueId();
    bool wasEndedByLimit() const override { return m_endedByLimit != 0; }

    // ---- statistics (DSDataSourceStatistics.cpp) ----
    // Appends "Processing" and "Latest Report Changes" of this data source
    // to `list`, for the caller to delete; 14594 when one cannot be made.
    [[nodiscard]] uint32_t collectPerformanceStats(RDPerformanceStatsCategoryList& list);

    // ---- what the manager asks ----
    bool hasData(bool includePending) const override;
    bool isReadComplete() const override { return isComplete(); }
    void invalidate(bool regenerate) override;
    void setDropTotals(bool drop) override { m_dropTotals = drop ? 1 : 0; }
    void setDropRecords(bool drop) override;
    uint32_t getNumberOfSavedRecords() const override { return m_recordsSaved; }
    [[nodiscard]] uint32_t checkForChanges(bool changed) override;
    [[nodiscard]] uint32_t getLinkValue(uint16_t level, DSLinkGroupValue& value) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadFromArchive(CSRecordArchive& archive, DSDataSet& set, uint16_t value) override;

    // ---- saved data (DSDataSourceSavedData.cpp) ----
    // The permanent stream manager of the data source's set (not owned),
    // given by the manager before a store or a load.
    void setPermanentStreams(DSPmtStreamMgr* streams) { m_permanentStreams = streams; }
    DSPmtStreamMgr* getPermanentStreams() const { return m_permanentStreams; }
    // What the body record carries: the layout summary, the flags and the
    // places of the constant records and the totaller in their streams.
    const DSDataSourceBodyRecord& getSavedBody() const { return m_savedBody; }
    const DSDataSourceBaseRecord& getSavedBase() const { return m_savedBase; }
    const std::vector<uint8_t>& getConstantFormulaImage() const { return m_constantFormulaImage; }
    const std::vector<uint8_t>& getConstantDatabaseImage() const { return m_constantDatabaseImage; }
    // Takes the constant images the next store writes (a reader that made
    // them, or a test).
    void setConstantImages(std::vector<uint8_t> formulaImage, std::vector<uint8_t> databaseImage);
    // Whether the totaller was read from the file but not yet taken in.
    bool isTotallerOnDisk() const { return m_totallerValid != 0 && m_totallerInMemory == 0; }
    // The numbered streams its saved data lies in, with the bytes of this
    // data source in each: the constant records, the totaller, then the
    // saved records' streams.
    struct SavedDataStream {
        CString baseName;
        uint32_t number = 0;
        uint32_t length = 0;
    };
    std::vector<SavedDataStream> getSavedDataStreams() const;
    // The SQL statements its query would send (none without a reading or a
    // database), appended to `statements`; the reading's status.
    [[nodiscard]] uint32_t getSqlQueryStatements(std::vector<CString>& statements);
    // Those statements, each followed by an empty line ("\r\n\r\n"); `text`
    // is emptied first and stays empty on failure.
    [[nodiscard]] uint32_t getSqlQueryText(CString& text);
    // `path` as text, level by level: "/" and, for a level of the report's
    // groups, the group's field name with the group's name in brackets
    // (its key when the totaller gives no group), for a deeper level
    // "ChildIndex" with the key in brackets. Appended to an emptied `text`.
    const CString& getGroupPathText(CString& text, const GroupPath& path);
    // The group whose path text (getGroupPathText) is `text`, found level by
    // level among the groups whose own path text begins it: its descriptor,
    // the path its key path. False when no group has that text.
    bool findGroupOfPathText(const CString& text, DSGroupDescriptor& found);
    // The group a chart element stands for: the group at `groupIndex` of
    // the groups at level `level` + 1 below `position` (whose first
    // `level` keys it takes) and, unless `valueIndex` is NoChartValue, its
    // subgroup with the grid's group value at `valueIndex`. `group` is none
    // when no subgroup has that value; `path`, when given, receives the
    // group's path. A drill-down that owns its data gives keys of its base
    // path's levels counted from the base. 31641, with the cause when
    // there is one, when the group cannot be had.
    static constexpr uint32_t NoChartValue = 65535;
    [[nodiscard]] uint32_t findChartElementGroup(uint16_t level, const GroupPath& position,
        const DSGroupValueGrid* grid, uint32_t groupIndex, uint32_t valueIndex,
        std::optional<DSGroupDescriptor>& group, GroupPath* path);
    // ---- service operations (DSDataSourceServices.cpp) ----
    // Whether saved records are there to read (made or loaded).
    bool isSavedDataLoaded() const { return m_savedRecords != nullptr && m_savedRecordsValid != 0; }
    // After the document was saved: the saved records and the data view
    // let go of any file other than the one just written (their batches
    // are inflated into the temporary streams first). 0 without saved
    // records; the first failure.
    [[nodiscard]] uint32_t reattachSavedData() override;
    // The store just made wrote the saved records: the next
    // reattachSavedData takes the file written as theirs. 1.
    uint32_t markSavedDataStored();
    // The data view's order finished before a store, so that the stored
    // sort index is whole: its last record is read once. 0 without saved
    // records or when the view's order needs no completion; the failure of
    // the read otherwise.
    [[nodiscard]] uint32_t completeDataView();
    // Before the document stores with data: completeDataView.
    [[nodiscard]] uint32_t prepareForStore() override { return completeDataView(); }
    // The memo region of the database memo values in the saved records'
    // batch file (0 and 0 without memo values); it never moves.
    uint32_t getMemoRegionStart() const override;
    uint32_t getMemoRegionLength() const override;
    void addMemoRegionShift(uint32_t amount) override;
    bool isMemoRegionFixed() const override { return true; }
    // The records the bursting indexes let the record selection pick, as
    // 125 bytes (1000 bits) a batch of the saved records into `bitmap`:
    // the selection's ranges answered from the indexes of every field.
    // Without saved records, or when the selection gives no ranges the
    // indexes answer, 0 with `bitmap` unchanged; the first failure.
    [[nodiscard]] uint32_t getBurstingSelection(std::vector<uint8_t>& bitmap);
    // Records 54, 43 (with 66), the parameters, the saved records, 47; the
    // constant records and the totaller into their numbered streams.
    [[nodiscard]] uint32_t storeSavedData(CSRecordArchive& archive);
    // Reads what storeSavedData wrote after record 54.
    [[nodiscard]] uint32_t loadSavedDataRecords(CSRecordArchive& archive, uint16_t hasParameters);
    // The totaller read from its stream when it is not in memory yet (its
    // first use after loading); 0 at once otherwise. The load is tried
    // once: a failure leaves the totaller invalid with a new empty one and
    // is returned (29748 with the cause). An older imploded stream is
    // converted as it is read and destroyed afterwards.
    [[nodiscard]] uint32_t loadTotallerFromStream(CSStatusSink* sink);
    // The formula language's state of this data source (kind 0): the
    // values its formulas' variables took while the records were read,
    // saved with the data (records 55 to 58 after the saved records) and
    // read back. Made on first need; none when memory runs out.
    FLFormulaVariableState* getWorkingFormulaState();
    // The state to which the working state's shared variables climb: for
    // a subreport's data source the main report's shared values as its
    // run was given them (the data source holds a use); none for a main
    // report's.
    FLFormulaState* getParentFormulaState() override { return m_parentFormulaState; }
    void setParentFormulaState(FLFormulaState* state);
    // Drops the totaller stream of `document` (none: the data source's):
    // its element is destroyed and the number forgotten.
    [[nodiscard]] uint32_t releaseTotallerStream(CSDoc* document);

    // ---- data sources stored by older versions (DSDataSourceOldArchive.cpp) ----
    static constexpr uint16_t OldArchiveVersion = 0x0501;
    static constexpr uint16_t OldArchiveVersionWithTotallerVersion = 0x0502;
    // The old archive's totaller stream version when it stores none.
    static constexpr uint16_t OldTotallerStreamVersion = 0x0900;
    // Its side streams: the stored selection text, the table names with
    // the constant database layout.
    static constexpr uint16_t OldStoredTextSideStream = 0x050B;
    static constexpr uint16_t OldTableNamesSideStream = 0x0502;
    // Reads the data source as an older version stored it in the object
    // archive, its fields interleaved with the report state's older parts;
    // the constant values are read from the old constant records stream at
    // once. 29748 with the cause; 14598 for another version.
    [[nodiscard]] virtual uint32_t Load(CSArchive& archive);
    // ---- the second pass over saved records (DSDataSourceSecondPass.cpp) ----
    // Its codes; each wraps its cause.
    struct SecondPassCodes {
        static constexpr uint32_t FilterFailed = 29719;
        static constexpr uint32_t ViewOrTotallerFailed = 29720;
        static constexpr uint32_t RecordsFailed = 29721;
        static constexpr uint32_t SortFailed = 29722;
    };
    // Re-reads the saved records one by one from the input position to make
    // what is invalid of the record filter (the data view's), the recurring
    // formulas and the totaller, without the database. It stops once more
    // than `stopRecord` records were kept (0: no stop) or when
    // `*cancelFlag` is not 0, and goes on from there at the next call. A
    // cancel resets the positions and undoes what the pass was making.
    // Without saved records 0 at once.
    [[nodiscard]] uint32_t recycle(CSStatusSink* sink, uint32_t stopRecord, const std::atomic<uint32_t>* cancelFlag);
    // Sorts the saved records batch by batch from the sort position through
    // the data view by the reading's sort fields; the records are then read
    // in that order. Resumable as recycle.
    [[nodiscard]] uint32_t sortSavedRecords(CSStatusSink* sink);
    // What the first pass runs over valid saved records: the sort (first
    // when it needs no recurring formula), the filter alone when it is to be
    // built in a pass of its own, the recycle pass for what else is
    // invalid, then the sort when it is still due.
    [[nodiscard]] uint32_t runSecondPasses(CSStatusSink* sink, uint32_t stopRecord,
        const std::atomic<uint32_t>* cancelFlag);
    // With the selection changed: the bursting filter mode is decided again
    // (3, or what the bursting indexes answer when the report uses them).
    [[nodiscard]] uint32_t updateBurstingFilter();
    [[nodiscard]] uint32_t computeBurstingFilter(uint32_t& mode);
    // Whether the record at `index` of batch `batch` is selected without
    // evaluation and whether the selection must be evaluated (the table of
    // DVBurstingFilter); 14596 for another mode.
    [[nodiscard]] uint32_t classifyByBurstingFilter(uint32_t batch, uint32_t index, uint32_t mode, bool& selected,
        bool& evaluate);
    // The bursting indexes of the saved records, built with `build` when the
    // reading has bursting fields and the saved records are valid; none
    // otherwise. Any failure while indexing leaves the index failed: it
    // answers nothing and the selection is evaluated.
    SRBurstingIndexManager* getBurstingIndexManager(bool build);
    // The n-th value indexed (from 1) fails as if memory ran out; 0: none.
    // For tests of the fall-back.
    void failBurstingValueForTesting(uint64_t ordinal) { m_burstingFailAt = ordinal; }
    // The record selection changed: the next pass builds the filter anew.
    void invalidateFilter();
    // The sort order changed: the next sort pass sorts every batch again.
    void invalidateSort();
    DSDataView* getDataView() const { return m_dataView.get(); }
    uint32_t getInputPosition() const { return m_inputPosition; }
    uint16_t getSortPosition() const { return m_sortPosition; }
    uint32_t getRecordsSorted() const { return m_recordsSorted; }
    uint32_t getBurstingFilterMode() const { return m_burstingFilterMode; }
    bool isBuildingFilterInSeparatePass() const { return m_buildFilterInSeparatePass != 0; }

    // ---- DSRecordDataSource ----
    [[nodiscard]] uint32_t fillRecord(DSRecord& record, bool wantRow, bool wantFormulas, bool wantMemos) override;
    [[nodiscard]] uint32_t loadLongValue(DSRecord& record, DSMemoValue& memoValue) override;
    void releaseRowBuffer(uint8_t* buffer) override;
    void releaseFormulaBuffer(uint8_t* buffer) override;
    [[nodiscard]] uint32_t getFieldOffsetItem(RDFieldDefinition* field, DSFieldOffsetItem*& item) override;
    // The report state's placement stamp; 0 without a state.
    uint64_t getPlacementStamp() override;
    DSConstantRecord* getConstantRecord() override { return &m_constantRecord; }
    const DSRecordLayout* getRecordLayout() override;
    // The summaries of the totaller's group of `groupLevel` that holds a
    // data context's record; a record that stands at no position gets none.
    [[nodiscard]] uint32_t fillPrintTimeValues(DSRecurringRecord& record, uint16_t groupLevel) override;
    bool getConvertNullFieldToDefault() override { return false; }
    bool getConvertOtherNullsToDefault() override { return false; }
    bool isIndependentOfPrintState(RDFieldDefinition* formula) override;
    [[nodiscard]] uint32_t evaluatePrintTimeFormula(RDFieldDefinition* formula, DSRecurringRecord& record,
        const void*& value) override;
    int32_t getConstantItemCount(bool formulas) override;
    DSFieldOffsetItem* getConstantItem(bool formulas, int32_t index) override;

    // ---- FormulaDataSource ----
    void addRef() override { addUse(); }
    void release() override { releaseUse(); }
    // The working formula state, so that every formula evaluated over this
    // data source keeps its variables there.
    FLFormulaState* getFormulaState() override;
    [[nodiscard]] uint32_t getPreviousFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    bool isInRepeatedGroupHeader() override { return false; }
    bool isOnFirstRecord() override;
    bool isOnLastRecord() override;
    [[nodiscard]] uint32_t getDrillDownGroupLevel(uint16_t& level) override;
    uint32_t getJobId() override { return getUniqueId(); }

protected:
    // Whether the data source is of a file's saved data (no reading).
    virtual bool readsRecords() const { return true; }
    // Whether what a change dropped of valid saved records (totals, the
    // filter, formula values) is made again by the passes over them.
    virtual bool passesOverSavedRecords() const { return readsRecords(); }

private:
    friend class DSDataSourceSpecialFieldHost;
    [[nodiscard]] uint32_t createSavedRecords();
    // Lets go of what the pass read (records, totals, alerts), leaving the
    // halt and cancel state as it is.
    void discardReadRecords();
    [[nodiscard]] uint32_t makeTotallerIfNone();
    [[nodiscard]] uint32_t readSavedRecordFrom(SRSavedRecords& records, uint32_t recordNumber,
        DSRecurringRecord& record);
    // Where the saved records place their fields: the reading's layout, else
    // that of the report state they were saved under, built into `built`;
    // none when neither lays them out.
    const DSReadingLayout* savedRecordsLayout(DSReadingLayout& built);
    // Gives `record` a memo value for each long string of `fields` whose
    // place in `part` (the database part of saved record `recordNumber`)
    // holds a spill slot, and leaves the long-value mark in the place.
    [[nodiscard]] uint32_t readSpilledValues(SRSavedRecords& records, uint32_t recordNumber,
        const std::vector<DSReadingField>& fields, uint8_t* part, uint32_t partSize, DSRecurringRecord& record);
    bool hasSelectionFormulas() const;
    // Keeps the selection texts the records now saved pass.
    void rememberSavedSelection();
    // Whether the report's selection accepts only records its saved
    // records' selection accepted (records the data source did not select
    // itself: yes).
    bool selectionStaysWithinSavedRecords() const;
    void dropCachedValues();
    void decideTwoPasses();
    void updatePreSorted(bool candidate);
    [[nodiscard]] uint32_t prepareRegeneration();
    [[nodiscard]] uint32_t prepareRecordBuffers(DSRecurringRecord& record, bool database, bool formulas);
    [[nodiscard]] uint32_t fetchNextRecord();
    // The next record of the old saved data into the record's buffers.
    [[nodiscard]] uint32_t fetchOldSavedRecord(bool& read);
    // Whether the old saved data's records hold the recurring formulas'
    // values, which then are not evaluated again.
    bool oldSavedDataHasFormulas() const;
    void dropOldSavedData();
    [[nodiscard]] uint32_t readRowIntoRecord();
    [[nodiscard]] uint32_t generateDummyRecord();
    [[nodiscard]] uint32_t readMemoValues();
    [[nodiscard]] uint32_t evaluateRecurringFormulas();
    [[nodiscard]] uint32_t evaluateRecordSelection(bool& passes);
    [[nodiscard]] uint32_t evaluateRecordConditions(bool& passes);
    [[nodiscard]] uint32_t feedTotaller();
    // The record-level alerts the current record is checked against: none
    // for a subreport's or a drill-down's data source.
    std::vector<RDReportAlert*> recordAlertsToCheck();
    [[nodiscard]] uint32_t evaluateRecordAlerts() { return evaluateRecordAlerts(recordAlertsToCheck()); }
    // `alerts` (recordAlertsToCheck's, asked once for the records of one
    // call) on the current record.
    [[nodiscard]] uint32_t evaluateRecordAlerts(const std::vector<RDReportAlert*>& alerts);
    // After the pass: the alerts of each group level on every group the
    // group selection accepts, from the deepest level to the report's.
    [[nodiscard]] uint32_t evaluateGroupAlerts();
    // Evaluates `alert` on `record`; triggered, it joins the triggered
    // alerts with its message.
    [[nodiscard]] uint32_t evaluateAlert(RDReportAlert* alert, DSRecurringRecord& record);
    [[nodiscard]] uint32_t saveCurrentRecord();
    void reportStatus(CSStatusSink* sink);
    void reportEndStatus(CSStatusSink* sink);
    [[nodiscard]] uint32_t finishRead(CSStatusSink* sink);
    // Wraps the current failure in `code` and cleans up.
    [[nodiscard]] uint32_t failWithCleanup(uint32_t code, uint32_t cause);
    CSStatusSink* sinkOr(CSStatusSink* sink) const { return sink ? sink : getStatusSink(); }
    // The timings' collector of the data source's document; none without.
    RDPerformanceCollector* performanceCollector() const;
    uint8_t* lendBuffer(uint32_t size);
    void takeBackBuffer(uint8_t* buffer);
    // lendBuffer for a read into `record`: the buffer of `size` bytes the
    // record kept over its reset, zeroed, when this data source lent it.
    uint8_t* lendBufferAgain(DSRecurringRecord& record, uint32_t size);
    uint32_t nextRandom();
    void resetCounters();

    // Older versions' archive.
    [[nodiscard]] uint32_t loadOldBasePart(CSArchive& archive);
    [[nodiscard]] uint32_t loadOldSavedParts(CSArchive& archive, uint16_t version);
    [[nodiscard]] uint32_t loadOldConstantValues();
    // The second pass.
    // The data view over the saved records, made on first use; none
    // without saved records or memory.
    DSDataView* makeDataView();
    // Forgets the data view (the saved records it was of are made anew).
    void dropDataView();
    // Drops the bursting indexes, first taken from the saved records.
    void dropBurstingIndexes();
    // A new, empty bursting index manager over this data source (none
    // without memory).
    std::unique_ptr<SRBurstingIndexManager> makeBurstingIndexManager();
    // New saved records: when the reading has bursting fields, a new
    // manager is fed their batches as they close during the first pass.
    void startBurstingIndexes();
    // The first pass ended: the worker drained, the indexes are completed.
    void finishBurstingIndexes();
    // The saved-record number of report record `recordNumber` through the
    // data view when it orders or filters the records, else the number
    // itself; false past the last.
    [[nodiscard]] uint32_t viewRecordNumber(uint32_t recordNumber, uint32_t& stored, bool& found);
    [[nodiscard]] uint32_t recycleRecord(uint32_t position, bool doingFilter, bool doingFormulas, bool doingTotaller,
        bool readFromDataView);
    [[nodiscard]] uint32_t abortRecycle(bool doingFilter, bool doingFormulas, bool doingTotaller);
    [[nodiscard]] uint32_t finishRecycle(CSStatusSink* sink, bool doingFilter, bool doingFormulas, bool doingTotaller);
    std::vector<SRSortField> viewSortFields() const;
    // Some sort key lies in the recurring formulas' part of the records.
    bool sortUsesRecurringFormulas() const;

    // Saved data.
    [[nodiscard]] uint32_t fillSavedBody();
    [[nodiscard]] uint32_t storeConstantRecords();
    // The totaller into a new "TotallerStream" of the saved storage, unless
    // the one it has there is current.
    [[nodiscard]] uint32_t storeTotallerStream();
    // The totaller in memory written into a new stream.
    [[nodiscard]] uint32_t compressTotallerStream(const DSSavedStreams::Place& place);
    // The totaller stream of another storage copied, byte for byte, into a
    // new stream.
    [[nodiscard]] uint32_t copyTotallerStream(const DSSavedStreams::Place& place);
    // A totaller stream of the older (imploded) form taken in and written
    // in the current form into a new stream.
    [[nodiscard]] uint32_t ConvertTotallerV60ToV70(const DSSavedStreams::Place& place);
    // A new registered totaller stream, created for writing; 29748 over
    // 14594 when it cannot be.
    [[nodiscard]] uint32_t openNewTotallerStream(const DSSavedStreams::Place& place, uint32_t& number,
        CSFileBase*& stream);
    // The new stream's number and place become the data source's.
    void keepTotallerStream(const DSSavedStreams::Place& place, uint32_t number, uint32_t start, uint32_t length);
    [[nodiscard]] uint32_t loadConstantRecords();
    IStorage* savedDataStorage() const;
    CSDoc* savedDataDocument() const;
    // The reading's temporary streams, or (a data source of a file's saved
    // data) private ones of its own in the engine's scratch folder.
    DSTempStreamMgr* savedDataTempStreams();
    // The variables of the document's formulas; none without them.
    FLFormulaVariableManager* savedDataVariables() const;
    [[nodiscard]] uint32_t storeFormulaState(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadFormulaState(CSRecordArchive& archive);
    // A formula state as older versions stored it in the object archive:
    // a none flag, then the state's older form.
    [[nodiscard]] uint32_t loadOldFormulaState(CSArchive& archive);
    // Takes `loaded` (a new state) as the snapshot and copies it into the
    // working state.
    [[nodiscard]] uint32_t takeLoadedFormulaState(FLFormulaVariableState* loaded);
    // A new snapshot of the working state with the libraries' states;
    // 14594.
    [[nodiscard]] uint32_t takeFormulaStateSnapshot();
    void releaseFormulaStateSnapshot();
    [[nodiscard]] uint32_t restoreUserFunctionStates(DSDataContext& context);
    RDReportFormulaInterface* documentFormulas() const;
    FLUserFunctionManager* userFunctionManager() const;
    // The children record 66 names that the document's sub-documents hold.
    void attachStoredChildren();
    // The data view record (95) when it follows, attached to the loaded
    // saved records with its streams; none following is no error.
    [[nodiscard]] uint32_t loadDataView(CSRecordArchive& archive);
    void releaseFormulaState();

    DSPmtStreamMgr* m_permanentStreams = nullptr;
    DSDataSourceBodyRecord m_savedBody;
    DSDataSourceBaseRecord m_savedBase;
    std::vector<uint8_t> m_constantFormulaImage;
    std::vector<uint8_t> m_constantDatabaseImage;
    // The storage the totaller stream was written into or read from.
    IStorage* m_totallerStorage = nullptr;
    // One reference, made on first need.
    FLFormulaVariableState* m_workingFormulaState = nullptr;
    // One reference; what a store saves of the formula state.
    FLFormulaVariableState* m_formulaStateSnapshot = nullptr;
    FLFormulaState* m_parentFormulaState = nullptr;
    std::unique_ptr<RDTempStreamMgr> m_ownTempFiles;
    std::unique_ptr<DSTempStreamMgr> m_ownTempStreams;

    std::unique_ptr<DSDataView> m_dataView;
    std::unique_ptr<DSDataSourceBurstingSource> m_burstingSource;
    std::unique_ptr<SRBurstingIndexManager> m_burstingIndexes;
    // Whether the indexes cover every saved record (completed after the
    // first pass, built afterwards or loaded).
    bool m_burstingComplete = false;
    uint64_t m_burstingFailAt = 0;
    uint16_t m_sortPosition = 0;
    uint32_t m_recordsSorted = 0;
    uint32_t m_burstingFilterMode = 0;
    std::unique_ptr<DSDataSourceReading> m_reading;
    std::unique_ptr<DSOldSavedData> m_oldSavedData;
    std::unique_ptr<DSDataSourceTotaller> m_totaller;
    // Its own context (one reference), and every context over it.
    DSDataContext* m_context = nullptr;
    std::vector<DSDataContext*> m_contexts;
    std::unique_ptr<DSDataSourceRowset> m_rowset;
    SRSavedRecords* m_savedRecords = nullptr;
    DSRecurringRecord m_currentRecord;
    DSConstantRecord m_constantRecord;
    std::vector<uint8_t> m_databaseBuffer;
    std::vector<uint8_t> m_formulaBuffer;
    // The recurring formulas' values of the current record, kept with
    // their buffers from record to record.
    std::vector<DSRowValue> m_formulaValues;
    // Their fixed-width values, lent (the rest are in m_formulaValues).
    std::vector<DSLentValue> m_formulaLent;
    // One value for a row's fields: its buffers serve each in turn, row
    // after row.
    DSRowValue m_rowValue;
    // The bytes of the last print-time formula's value.
    std::vector<uint8_t> m_printTimeValue;
    struct LentBuffer {
        std::unique_ptr<uint8_t[]> bytes;
        uint32_t size = 0;
    };
    using LentBuffers = std::unordered_map<uint8_t*, LentBuffer>;
    LentBuffers m_lentBuffers;
    // Buffers given back, kept with their map nodes so that reading record
    // after record lends the same few again without allocating.
    std::vector<LentBuffers::node_type> m_spareBuffers;
    // The value of the last field a formula read, kept until the next read.
    std::unique_ptr<FLEvalValue> m_lastEvalValue;

    uint16_t m_twoPassesNeeded = 0;
    uint16_t m_endOfRecords = 1;
    uint16_t m_readingFromDatabase = 0;
    uint32_t m_uniqueId = 0;
    uint16_t m_firstPassFinished = 0;
    uint16_t m_savedRecordsValid = 0;
    uint16_t m_totallerValid = 0;
    uint16_t m_sortValid = 0;
    uint16_t m_formulasValid = 0;
    uint16_t m_filterValid = 1;
    uint16_t m_recordsPreSorted = 0;
    uint16_t m_startingBackgroundProcessing = 0;
    uint16_t m_evaluateSelectionLocally = 0;
    uint16_t m_buildFilterInSeparatePass = 0;
    uint16_t m_changesHandled = 0;
    uint16_t m_readMemoValuesFirst = 0;
    uint16_t m_recordLimitOn = 0;
    uint32_t m_recordLimit = 0;
    uint32_t m_recordsSaved = 0;
    uint32_t m_inputPosition = 0;
    uint32_t m_recordsRead = 0;
    uint64_t m_databaseRecordsFetched = 0;
    uint32_t m_recordsSelected = 0;
    uint32_t m_maximumRecordsExpected = 0;
    int32_t m_dataDate = -1;
    int32_t m_dataTime = -1;
    int16_t m_lookAheadLevel = -1;
    int16_t m_lookAheadLevelWithPlaceholders = -1;
    uint16_t m_useLookAheadWithPlaceholders = 0;
    uint16_t m_totallerInMemory = 1;
    uint16_t m_totallerStreamVersion = TotallerStreamVersion;
    uint16_t m_recordsConverted = 1;
    uint16_t m_totallerConverted = 1;
    uint16_t m_selectionChanged = 1;
    uint16_t m_endedByLimit = 0;
    uint16_t m_dropTotals = 0;
    uint16_t m_rejectedBeforeFirstSave = 0;
    uint16_t m_readFromDatabaseBefore = 0;
    // The constant record's special values are this data source's own
    // layout (not a file's, kept as it was).
    uint16_t m_specialValuesBuilt = 0;
    uint16_t m_selectionRecheck = 0;
    uint16_t m_formulaRefreshRequested = 0;
    uint16_t m_previousFormulasValid = 0;
    uint16_t m_oldSavedDataKept = 0;
    // The records being read are older saved records, in their stored
    // order.
    uint16_t m_readingOldRecords = 0;
    uint16_t m_holdFlag = 0;
    // The record selection and view-time selection texts the saved records
    // were selected by; a changed selection that does not keep every one of
    // their conditions reaches records they lack (DSSelectionScope.h).
    CString m_savedRecordSelection;
    CString m_savedViewTimeSelection;
    uint16_t m_savedSelectionKnown = 0;
    ChangeEntries m_changeEntries;
    uint32_t m_randomState = 0x2545F491u;
};

// A short-lived observer of one data source: it loses the data source when
// that one announces its destruction.
class DSDataSourceWatcher : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(DSDataSourceWatcher)
public:
    explicit DSDataSourceWatcher(DSDataSourceBase* dataSource);
    ~DSDataSourceWatcher() override;
    DSDataSourceWatcher(const DSDataSourceWatcher&) = delete;
    DSDataSourceWatcher& operator=(const DSDataSourceWatcher&) = delete;

    bool isArmed() const { return m_armed != 0; }
    // None once the watched data source was destroyed.
    DSDataSourceBase* getDataSource() const { return m_dataSource; }
    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    uint16_t m_armed;
    DSDataSourceBase* m_dataSource;
};

// Makes the data source of `kind` (KindDataSource or KindDrillDown) for
// the data set `set`, taking `parameters`; none when memory runs out or the
// kind is unknown. The engine module installs the maker of reading data
// sources (InstallReadingDataSources); until then the stored data source
// (DSStoredDataSource.h) serves, which reads nothing and keeps the saved
// data a file brought.
using DSDataSourceMaker = DSDataSource* (*)(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base,
    DSDataSet& set);
// Installs `maker` (none: the stored data source); returns the previous one.
DSDataSourceMaker SetDSDataSourceMaker(DSDataSourceMaker maker);
// Through the installed maker; `parameters` is deleted when none is made.
DSDataSource* MakeDSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base,
    DSDataSet& set);
// While one lives on a thread, the installed reading maker makes stored
// data sources there: the manager loads a file's data sources under one.
class DSStoredDataScope {
public:
    DSStoredDataScope();
    ~DSStoredDataScope();
    DSStoredDataScope(const DSStoredDataScope&) = delete;
    DSStoredDataScope& operator=(const DSStoredDataScope&) = delete;
    static bool isActive();
};

// A stored data source for what a report file brought; `parameters` is
// deleted when none is made.
DSDataSource* MakeStoredDSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base);
// The maker of reading data sources: each gets its data set's definition
// and report state, and reads through `readingMaker` (none: the data source
// reads nothing until given its reading).
using DSDataSourceReadingMaker = std::unique_ptr<DSDataSourceReading> (*)(DSDataSource& dataSource, DSDataSet& set);
// Also installs the reader of data sources older versions stored
// (LoadDataSourceFromOldArchive).
void InstallReadingDataSources(DSDataSourceReadingMaker readingMaker);
// The data source an older version stored in `archive` (none when the
// archive holds none there), made through the installed maker for `set`
// (a drill-down: the window onto the master its stored parameters name)
// and read by its Load; a status (14594 for a kind other than 1 and 2).
[[nodiscard]] uint32_t LoadDataSourceFromOldArchive(CSArchive& archive, DSEngineDataSourceManager& manager,
    DSDataSet& set, DSDataSourceBase*& dataSource);
// The part of every data source older versions stored first: the
// parameters when stored (read into `parameters`), then the child data
// sources, of which none may be stored.
[[nodiscard]] uint32_t LoadOldDataSourceBasePart(CSArchive& archive, DSDataSourceParameters& parameters);
