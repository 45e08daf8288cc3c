#pragma once
// The data engine's data-source manager of one report document (the main
// report or a subreport), installed over the document's seam with
// InstallDSEngineDataSourceManager. It owns the document's data sources,
// groups them into data sets by the range of group levels they read, keeps
// the trees of data nodes keyed by parameter paths, creates and finds data
// sources, checks them against changes of the report before they are used,
// invalidates, deletes and tidies them, and writes and reads them in the
// "DataSourceManager" stream of the report file.
//
// Opening a report never changes its file: the streams a load reads or
// gives up stay where they are and are marked; the next successful store
// removes them from the storage it writes.
#include "data/definition/DSGroupLevelRanges.h"
#include "data/grouping/DSGroupByAnalysis.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/reading/DSReadingLimits.h"
#include "data/sources/saved/DSDataSourceStreams.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSLinkFieldRange.h"
#include "platform/mfc/core/CString.h"
#include "report/datasources/DSDataSourceManager.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSArchive;
class CSChangeData;
class CSRecordArchive;
class DSDataSourceParameters;
class DSReportDefinitionInterface;
class DSReportState;
class DSSummaryInfoList;
class RDReportDocument;
class ReportParameterSet;
class VSViewStateController;

// What the change check needs to know of the database and the report
// that the manager cannot tell by itself; each answer defaults to no.
class DSChangeCheckEnvironment {
public:
    virtual ~DSChangeCheckEnvironment() = default;
    // A set's report state says the report changed since its data was made.
    virtual bool reportStateChanged(DSDataSet& set)
    {
        (void)set;
        return false;
    }
    // The report groups on the server, but the server cannot: the data sets
    // are to be read as one range (0, G + 1). By default the manager's own
    // test (DSEngineDataSourceManager::mustReadAsOneRange). A status.
    [[nodiscard]] virtual uint32_t mustReadAsOneRange(DSEngineDataSourceManager& manager, DSDataSource& dataSource,
        bool& oneRange);
    // A set's report state holds saved data that the changed report
    // cannot keep.
    virtual bool savedDataCannotBeKept(DSDataSet& set)
    {
        (void)set;
        return false;
    }
    // The database must be verified before the data source reads.
    virtual bool mustVerify(DSDataSource& dataSource)
    {
        (void)dataSource;
        return false;
    }
    // Verifies the database; 14597 when the user cancelled.
    [[nodiscard]] virtual uint32_t verifyDatabase() { return 0; }
    // The grouping analysis of the data sets' ranges before a check; it may
    // replace the manager's ranges. By default the manager's own analysis,
    // for a document whose report reads a database. A status.
    [[nodiscard]] virtual uint32_t analyzeGrouping(DSEngineDataSourceManager& manager, DSDataSource& dataSource);
};

// Reads the data source of one stream of the older layout (its legacy
// archive, with the first data set) and answers it, or a status. None
// installed: such data sources cannot be read, and the report opens without
// them.
using DSLegacyDataSourceReader = uint32_t (*)(CSArchive& archive, DSEngineDataSourceManager& manager,
    DSDataSet& set, DSDataSourceBase*& dataSource);
DSLegacyDataSourceReader SetDSLegacyDataSourceReader(DSLegacyDataSourceReader reader);
DSLegacyDataSourceReader GetDSLegacyDataSourceReader();

// The records of a set's report state in the "DataSourceManager" stream,
// written after the set's record 3 and read back into the set's state, and
// the count of positioned data the state holds (non-zero: the data sources'
// saved data is placed before they are stored). None installed: a state
// writes nothing, reads nothing and holds no positioned data.
struct DSReportStateRecords {
    uint32_t (*store)(CSRecordArchive& archive, DSReportState& state) = nullptr;
    uint32_t (*load)(CSRecordArchive& archive, DSReportState& state) = nullptr;
    uint32_t (*positionedCount)(const DSReportState& state) = nullptr;
};
// Installs `records`; returns those installed before.
DSReportStateRecords SetDSReportStateRecords(const DSReportStateRecords& records);
// The report state's own: its records 5 to 10 with the lists between them,
// and as positioned data the field items it placed in the saved records.
// InstallDSEngineDataSourceManager installs them with the manager.
DSReportStateRecords ReportStateRecordsOfTheState();

class DSEngineDataSourceManager : public DSDataSourceManager, public DSGroupByManager {
public:
    // ---- the grouping analysis (DSEngineDataSourceManagerGrouping.cpp) ----
    // Runs the analysis of the document's groups: the data-set ranges and
    // the formatting ranges; what it said stays in getGroupByTrace.
    [[nodiscard]] uint32_t analyzeGrouping();
    // Compiles the formulas the analysis and the reading need: custom
    // functions, the selection formulas, the formula fields, the alerts'
    // formulas and the subreports' selection formulas; with `all` also
    // those compiled already. The first failure as 29706 with its cause.
    [[nodiscard]] uint32_t checkFormulas(bool all);
    // Whether the server can group: never with dummy values.
    bool canPushDownGrouping() const;
    // Whether the report has a database interface of the engine.
    bool readsDatabase() const;
    // The report groups on the server, dummy values are not in use, the
    // server cannot group and the first table has a connection of its own:
    // the data sets are read as one range.
    [[nodiscard]] uint32_t mustReadAsOneRange(bool& oneRange);
    const DSGroupLevelRanges& getFormattingRanges() const { return m_formattingRanges; }
    uint16_t getFormattingLevel(uint16_t objectLevel) const;
    const DSGroupByTrace& getGroupByTrace() const { return m_groupByTrace; }
    RDReportDefinition* getDefinition() const override;
    bool isSubreportDocument() const override;
    bool usesDummyValues() const override;
    bool isSelectionMarkedForServerGrouping() const override;
    void clearAnalysisNeeded() override { m_analysisNeeded = 0; }
    void fixPrintDateAndTime() override;
    [[nodiscard]] uint32_t compileFormulas() override { return checkFormulas(false); }
    [[nodiscard]] uint32_t resolveSqlExpressions() override;
    bool holdsOnlyLoadedData() const override { return isDataLoaded(true); }
    [[nodiscard]] uint32_t testConnectionKind(bool& answer) override;
    [[nodiscard]] uint32_t canPushDownSelection(bool& whole) override;
    DSGroupLevelRanges& dataSetRanges() override { return m_dataSetRanges; }
    DSGroupLevelRanges& formattingRanges() override { return m_formattingRanges; }
    void setOnlyDataSetLevels(uint16_t first, uint16_t last) override;
    void dropDataSourcesFrom(uint16_t start) override { deleteDataSourcesFromLevel(start); }

private:
    DSGroupLevelRanges m_formattingRanges;
    DSGroupByTrace m_groupByTrace;

public:
    // Failures of these operations.
    static constexpr uint32_t CreateDataSourceFailed = 29836;
    static constexpr uint32_t LevelOutsideRanges = 30347;
    static constexpr uint32_t DrillDownWithoutSavedRecords = 31635;
    // Stream and record layout of "DataSourceManager".
    static constexpr uint16_t ArchiveVersion = 0x0701;
    static constexpr uint16_t CountRecordTag = 1;
    static constexpr uint16_t EndRecordTag = 2;
    static constexpr uint16_t SetRecordTag = 3;
    static constexpr uint16_t SetEndRecordTag = 4;
    // Document change hints.
    static constexpr int32_t HintDataSourcesInvalidated = 1038;
    // Told to the document when the report changed from what its saved
    // data was made for and the saved data may be kept.
    static constexpr int32_t HintKeepSavedData = 1080;
    static constexpr int32_t HintSavedDataKept = 1080;
    // Texts.
    static constexpr UINT PartialDataCaption = 16959;
    static constexpr UINT PartialDataQuestion = 16960;
    static constexpr UINT TodayText = 17124;

    explicit DSEngineDataSourceManager(RDReportDocument* document);
    ~DSEngineDataSourceManager() override;

    // ---- the document's seam ----
    int32_t getDataSourceCount() const override { return static_cast<int32_t>(m_dataSources.size()); }
    int32_t getGroupLevelRangeCount() const override { return m_dataSetRanges.getSize(); }
    [[nodiscard]] uint32_t LoadDataSources(uint32_t streamNumber, uint16_t fileVersion, bool& loaded) override;
    [[nodiscard]] uint32_t StoreDataSources(uint32_t streamNumber, uint16_t fileVersion) override;
    void invalidateAllDataSources(bool regenerate) override;
    bool hasSavedData() const override;
    bool isDataAvailable() const override { return hasSavedData(); }
    // "Saved Data", then its first data source's categories
    // (DSDataSourceStatistics.cpp).
    [[nodiscard]] uint32_t collectPerformanceStats(RDPerformanceStatsCategoryList& list) override;
    [[nodiscard]] uint32_t checkSavedDataForChanges(bool keepSavedData) override;
    // The data source of the set's parameters for this document: it has
    // data when its saved records are valid, and all stays valid only while
    // its totals and records are complete (DSEngineDataSourceManagerStreams.cpp).
    [[nodiscard]] uint32_t checkParameterSet(ReportParameterSet& set, bool& allValid, bool& hasData,
        bool refresh) override;
    // After a load: the view states of this document show the data sources
    // of their sets, then the tidy after the load runs
    // (DSEngineDataSourceManagerViews.cpp).
    [[nodiscard]] uint32_t checkDataSources() override;
    // The data source a parameter set shows in this document: the one of
    // its parameters for the document, else the only one; null when none.
    DSDataSourceBase* findDataSourceForSet(const ReportParameterSet& set);
    // Each view state of this document without a data source shows the one
    // of its set, taking a use of it.
    void attachViewStates();
    // Whether a view state shows this document.
    bool hasViewStates() const;
    // The storage the manager's streams are read from and written to in
    // place of the document's root storage (referenced; none: the
    // document's).
    // Each data source makes what it saved its own; the first error.
    [[nodiscard]] uint32_t commitSavedData() override { return commitAllDataSources(); }
    // Before a save with data: every data source prepares to be stored.
    [[nodiscard]] uint32_t prepareSavedData() override
    {
        int32_t prepared = 0;
        return prepareAllForStore(prepared);
    }
    void setRootStorage(IStorage* storage) override;
    void releaseRootStorage() override;

    // ---- data sources, sets and nodes ----
    // The list holds data sources of every kind: a drill-down is a window
    // (DSDrillDownDataSource) onto its master's group.
    DSDataSourceBase* getDataSource(int32_t index) const { return m_dataSources[static_cast<size_t>(index)]; }
    // The data source at `index` when it reads records of its own; none for
    // a drill-down window.
    DSDataSource* getReadingDataSource(int32_t index) const;
    // The data source at `index`, the old layout's list read first when it
    // is waiting; `dataSource` is left as it is past the end. 0.
    [[nodiscard]] uint32_t getDataSourceAt(int32_t index, DSDataSourceBase*& dataSource);
    int32_t getDataSetCount() const override { return static_cast<int32_t>(m_dataSets.size()); }
    DSDataSet* getDataSet(int32_t index) const { return m_dataSets[static_cast<size_t>(index)].get(); }
    int32_t getRootNodeCount() const { return static_cast<int32_t>(m_roots.size()); }
    DSDataNode* getRootNode(int32_t index) const { return m_roots[static_cast<size_t>(index)].get(); }
    const DSGroupLevelRanges& getDataSetRanges() const { return m_dataSetRanges; }
    // Replaces the ranges the data sets read (the grouping analysis decides
    // them); the data sources of levels from the first change on go.
    [[nodiscard]] uint32_t applyDataSetRanges(const DSGroupLevelRanges& ranges);

    // The root whose data source's parameters match `parameters` (in the
    // partial form with `allowPartial` when they have triggered alerts and
    // no drill-down), then the deepest node down `parameters`' group path
    // (with `allowPartial` the deepest that exists when the whole path does
    // not).
    DSDataNode* findDataNode(const DSDataSourceParameters& parameters, bool allowPartial) const;
    DSDataSourceBase* findDataSource(const DSDataSourceParameters& parameters) const;
    // The same when that data source reads records of its own; none for a
    // drill-down window.
    DSDataSource* findReadingDataSource(const DSDataSourceParameters& parameters) const;
    // A drill-down without a path: the first drill-down data source of equal
    // parameters; otherwise findDataSource.
    DSDataSourceBase* findDataSourceForObject(const DSDataSourceParameters& parameters) const;
    // The data source of `parameters`, made when none exists (the same
    // parameters give the same data source); a drill-down's is a window
    // onto its master.
    [[nodiscard]] uint32_t getOrCreateDataSource(const DSDataSourceParameters& parameters,
        DSDataSourceBase*& dataSource);
    // The same for a caller that reads records through the data source
    // itself: 14596 (not supported) when `parameters` name a drill-down
    // window, which is found or made all the same.
    [[nodiscard]] uint32_t getOrCreateDataSource(const DSDataSourceParameters& parameters,
        DSDataSource*& dataSource);
    [[nodiscard]] uint32_t createNewDataSource(const DSDataSourceParameters& parameters, DSDataNode*& node);
    // Takes `dataSource` into the list and its node into the trees and its
    // data set. The manager holds one attachment of every data source it
    // lists, so that a holder letting it go (a drill-down its master) never
    // deletes it under the manager.
    [[nodiscard]] uint32_t addDataSource(DSDataSourceBase* dataSource, DSDataNode*& node, bool forceRoot);
    [[nodiscard]] uint32_t findDataSetForDataSource(const DSDataSourceBase& dataSource, DSDataSet*& set);
    // The set whose range holds `pathLength` + 1 (the first in order).
    [[nodiscard]] uint32_t findDataSetForLevel(uint16_t pathLength, DSDataSet*& set);
    [[nodiscard]] uint32_t findOrCreateDataSet(uint16_t first, uint16_t last, DSDataSet*& set);
    // One set reading the whole report, prepared.
    [[nodiscard]] uint32_t resetDataSets();
    void markAllDataSetsForCheck();
    bool isAnalysisNeeded() const override { return m_analysisNeeded != 0; }

    // ---- loaded data ----
    void markDataLoaded(bool recurse);
    bool isDataLoaded(bool recurse) const;
    void clearDataLoaded() { m_dataLoadedWithFile = 0; }

    // ---- checking and invalidating ----
    // Checks the report against what the data of `dataSource` was made for
    // and lets the data sets check their data sources. A check that asks
    // for the data sets to be read as one range, or for the database to be
    // verified, checks once more, nested at most once within one outer
    // check. `dataSource` may be made anew when the check deleted it.
    [[nodiscard]] uint32_t checkForDataSourceChanges(DSDataSource*& dataSource, bool keepSavedData);
    // Deletes the data sources nobody uses and invalidates the others;
    // sends hint 1038 to the document (and, with `recurse`, to each
    // subreport's, once each).
    uint32_t invalidateAllDataSourcesOf(bool recurse);
    // Compares the report with every data set's state, and each
    // subreport's: `changed` when one changed, and then every data source
    // drops its results and every state is reset. Without `keepSavedData`,
    // saved data that may be kept (`allowKeep`, and no state says it cannot
    // be) is left to the document with hint 1080; otherwise every data
    // source is invalidated and the states are compared once more.
    [[nodiscard]] uint32_t checkReportStates(DSChangeCheckEnvironment& environment, bool& changed,
        bool keepSavedData, bool allowKeep);
    void deleteAllDataSources();
    // Removes and deletes it; when none is left every set is marked for a
    // check.
    void releaseDataSource(DSDataSourceBase* dataSource);
    // The attachment the manager holds of each data source it lists.
    static constexpr uint32_t ListedAttachment = 1;
    // Whether nothing but the manager's own listing attaches `dataSource`.
    static bool isAttachedOnlyByList(const DSDataSourceBase& dataSource)
    {
        return dataSource.getAttachCount() <= ListedAttachment;
    }
    // Deletes the data sources of the subreport documents of `document`
    // that no data source attaches any more.
    void deleteUnattachedSubreportDataSources(RDReportDocument* document);
    // The data sources whose level + 1 is at or above `start` go.
    void deleteDataSourcesFromLevel(uint16_t start);
    [[nodiscard]] uint32_t releaseDataSourcesWithoutData();
    [[nodiscard]] uint32_t deleteUnusedDataSources();
    // Releases the data sources without data and, when a view state shows
    // the document, deletes those that no view state or parent data source
    // uses; then the view states' sets are
    // made whole (a main report) or take a subreport's parameters, and every
    // data set is marked for a check.
    [[nodiscard]] uint32_t tidyAfterLoad();
    // Every view state's report parameters made whole, nothing asked.
    [[nodiscard]] uint32_t forwardToReportParameters();
    // A subreport: the first of its data sources with no parameter values
    // and no triggered alerts puts a copy of its parameters in place of the
    // main report's view state's set for this document.
    [[nodiscard]] uint32_t shareParametersWithMainView();
    // Every data source's parameters, and every subreport's, made ready to
    // be asked for: values that no longer fit dropped, a value set made for
    // each parameter field without one. The first failure.
    [[nodiscard]] uint32_t prepareAllParametersForPrompting();

    // ---- what report objects ask (DSEngineDataSourceManagerObjects.cpp) ----
    // The data source of an object's `parameters` (made when `create` is
    // set and none exists), read to its end first when it has no usable
    // data, reporting to a status sink of its own: 14597 when that read was
    // cancelled or halted. `dataMissing` when there is no such data source.
    [[nodiscard]] uint32_t readDataForObject(const DSDataSourceParameters& parameters, bool create,
        DSDataSourceBase*& dataSource, bool& dataMissing);
    // The summary information of the report state of the data set serving
    // `dataSource` (not owned); none when no set serves it.
    DSSummaryInfoList* getSummaryInfoList(const DSDataSourceBase& dataSource);
    bool hasDataForDocument() const;
    void forceSelectionCheckOfAll() { markAllDataSetsForCheck(); }
    bool isRecheckedAfterVerify() const { return m_recheckedAfterVerify != 0; }
    bool isOverrideGroupBy() const override { return m_overrideGroupBy != 0; }
    void setCheckEnvironment(DSChangeCheckEnvironment* environment) { m_checkEnvironment = environment; }

    // ---- work passed on to every data source (the first error stops) ----
    [[nodiscard]] uint32_t commitAllDataSources();
    [[nodiscard]] uint32_t markAllDataSourcesForRewrite();
    // `prepared` counts the data sources of every set that were asked.
    [[nodiscard]] uint32_t prepareAllForStore(int32_t& prepared);
    [[nodiscard]] uint32_t notifyTotalsChangedOfAll();
    // Whether some data source has not converted its saved data to
    // Unicode.
    bool anyDataSourceNotConverted() const;
    // Set by a set's check when its state's totaller information changed;
    // with `recurse` any subreport's counts too.
    void setTotallerInfoChanged() { m_totallerInfoChanged = 1; }
    bool anyTotallerInfoChanged(bool recurse) const;
    void clearTotallerInfoChanged(bool recurse);
    // The report-definition interface of the first set, the set made and
    // prepared when needed.
    [[nodiscard]] uint32_t getFirstDefinitionInterface(DSReportDefinitionInterface*& interface);
    // The data sources that their own parameters no longer find go (a
    // used one loses one use instead); then those of every subreport.
    void removeUnmatchedDataSources();

    // ---- linking values ----
    // The ranges a linked data source's parent imposes on it, from the
    // outermost level of its path to the deepest.
    [[nodiscard]] uint32_t getLinkFieldRanges(const DSDataSourceBase& dataSource, DSDataSource& parent,
        std::vector<DSLinkFieldRange>& ranges);

    // Before a linked data source reads: its parent, brought up to date and
    // read, hands it the ranges of the parent's current groups. Only for a
    // data source that reads by itself and has active parameters; 14596 when
    // the manager holds no node of it.
    [[nodiscard]] uint32_t prepareParentDataSource(DSDataSource& dataSource);

    // ---- reading limits and partial data ----
    // The document's limits (none: reading is unlimited); the manager owns
    // them.
    void setReadingLimits(std::unique_ptr<DSReadingLimits> limits) { m_readingLimits = std::move(limits); }
    DSReadingLimits* getReadingLimits() const { return m_readingLimits.get(); }
    // The Yes/No question whether to print with the data read so far.
    bool askUsePartialData() const;
    // Whether `dataSource` may be printed: a read ended by a limit is whole
    // only when the user says to use what was read; a status 14597 when not.
    [[nodiscard]] uint32_t acceptReadData(const DSDataSource& dataSource) const;
    // The text of a data date and time: the date by the default format (the
    // word for today when it is today), two blanks, the time in 24 hours
    // with ":" (seconds with `withSeconds`); empty when either cannot be
    // written.
    void formatDataDateTime(int32_t date, int32_t time, CString& text, bool withSeconds) const;

    // ---- the streams ----
    // Records 1 to 4 and 2 of the "DataSourceManager" stream.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadDataSets(CSRecordArchive& archive);
    // The older layout's list in the legacy "Contents" archive.
    [[nodiscard]] uint32_t LoadDataSourcesV60(CSArchive& legacyArchive, bool& loaded, uint16_t fileVersion) override;
    [[nodiscard]] uint32_t loadDataSourcesFromStreamList();
    const DSDataSourceStreamsList& getStreamsList() const { return m_streamsList; }
    // The streams a load read or gave up, removed at the next store.
    const std::vector<DSNamedStream>& getStreamsToRemove() const { return m_streamsToRemove; }
    // Marks a stream that a load read or gave up: the next store removes it.
    void markStreamForRemoval(const CString& baseName, uint32_t number);
    // The storage the manager's streams live in.
    IStorage* getStorage() const;
    // The 16-bit position of `object` in `list` (0xFFFF when absent).
    [[nodiscard]] static uint32_t writeIndexOf(CSRecordArchive& archive, const std::vector<DSDataSourceBase*>& list,
        const DSDataSourceBase* object);

protected:
    // Hands a change record to the document's views and hosts.
    virtual void fireDocumentChange(int32_t hint, CSChangeData* record);

private:
    // The top-level document's view states; null when it has none.
    VSViewStateController* viewStates() const;
    RDReportDefinition* definition() const;
    uint16_t groupCount() const;
    DSEngineDataSourceManager* subreportManager(int32_t index) const;
    int32_t subreportCount() const;
    bool isMainReport() const;
    void deleteDataSourceAt(size_t index);
    void detachNodesOf(const DSDataSourceBase* dataSource);
    void removeEmptyDataSets();
    void destroyStreamsOf(const DSDataSourceStreams& entry);
    [[nodiscard]] uint32_t storeSet(CSRecordArchive& archive, DSDataSet& set, bool filtered);
    [[nodiscard]] uint32_t checkOnce(DSDataSource*& dataSource, bool keepSavedData, bool nested);
    // Step one of checkReportStates, in this manager and with `recurse` in
    // every subreport's.
    bool reportStatesChanged(DSChangeCheckEnvironment& environment, bool recurse);
    [[nodiscard]] uint32_t loadV60DataSource(uint32_t streamNumber, int32_t index);
    void removeMarkedStreams(IStorage* storage);
    [[nodiscard]] uint32_t closePermanentStreams();

    std::vector<DSDataSourceBase*> m_dataSources;
    DSDataSourceStreamsList m_streamsList;
    uint16_t m_dataLoadedWithFile = 0;
    DSGroupLevelRanges m_dataSetRanges;
    std::vector<std::unique_ptr<DSDataSet>> m_dataSets;
    std::vector<std::unique_ptr<DSDataNode>> m_roots;
    // Nodes of drill-downs without a path: in no tree, only in their set.
    std::vector<std::unique_ptr<DSDataNode>> m_forcedNodes;
    uint16_t m_analysisNeeded = 1;
    uint16_t m_recheckedAfterVerify = 0;
    uint16_t m_dataSetsResetPending = 0;
    uint16_t m_overrideGroupBy = 0;
    uint16_t m_checkAllFormulas = 0;
    uint16_t m_totallerInfoChanged = 0;
    // Within one outer change check: whether it already checked again.
    uint16_t m_checkDepth = 0;
    uint16_t m_recheckedInThisCheck = 0;
    std::unique_ptr<DSReadingLimits> m_readingLimits;
    DSChangeCheckEnvironment* m_checkEnvironment = nullptr;
    std::vector<DSNamedStream> m_streamsToRemove;
    IStorage* m_storage = nullptr;
};

// Installs the data engine's manager as every new document's; returns the
// maker it replaced.
DSDataSourceManager::Maker InstallDSEngineDataSourceManager();
