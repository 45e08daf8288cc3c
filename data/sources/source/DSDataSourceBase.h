#pragma once
// What every data source shares, whatever it reads from: the object that
// reads a document's records for one parameter set, keeps them as saved
// data and writes itself into the "DataSourceManager" stream. The manager
// creates data sources through an installed maker (DSDataSource.h) and
// owns every one it holds.
//
// A data source is shared by use counts (its users) and holds (objects
// that must keep it); releasing the last use while nothing holds it hands
// it back to its manager, which deletes it. Observers registered with
// addDependent hear hint 2 when it is destroyed.
//
// Beside that the base keeps the links between data sources: a parent
// holds its children (subreports, drill-downs), a data source holds the
// master whose records it uses and its linked data source. Each link is an
// observer registration plus one attachment of the held data source; the
// release that brings a data source's attachments from 1 to 0 makes its
// manager delete it. It numbers the formatting runs (children attached in
// an earlier run are released), pumps the host's event loop between
// records at most once per poll interval, holds the cancel and halt state,
// and lists the report alerts that records triggered.
#include "data/parameters/GroupPath.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "platform/mfc/core/CString.h"
#include "report/views/VSViewState.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSRecordArchive;
class CSStatusSink;
class DSDataSet;
class DSDataSourceParameters;
class DSSubreportRunContext;
class DSEngineDataSourceManager;
class DSReportDefinitionInterface;
class DSReportState;
class RDReportAlert;
class RDReportDocument;
struct DSLinkFieldRange;

// The current group value of a data source at one level of a parameter
// path, as a linked data source asks its parent for it: the field's value
// type (9 date, 10 time, 15 date-time; any other is one value), the date
// and time parts, the group's period condition and the value's bytes for
// the other types.
struct DSLinkGroupValue {
    int32_t type = -1;
    bool isNull = true;
    int32_t date = -1;
    int32_t time = -1;
    int32_t condition = 0;
    std::vector<uint8_t> bytes;
};

// What processing asks of the application while it runs: the tick count
// its throttles measure, one step of the thread's event loop, and whether
// the documents let the event loop run. The default host takes the
// monotonic clock and the document's own yield to the host; a test hands
// in its own clock.
class DSProcessingHost {
public:
    virtual ~DSProcessingHost() = default;
    // Milliseconds, 32 bits, wrapping.
    virtual uint32_t getTickCount() = 0;
    // Handles one waiting event (or idle work when none waits); true when
    // another event still waits.
    virtual bool runEventLoopStep(RDReportDocument* document) = 0;
    // Whether `document` and its parents allow the event loop to run.
    virtual bool isPumpingAllowed(RDReportDocument* document) = 0;
};

// The process's default host.
DSProcessingHost& GetDefaultProcessingHost();

class DSDataSourceBase : public CSObjectWithDependencies, public VSDataSourceUse {
    DECLARE_DYNAMIC(DSDataSourceBase)
public:
    // The packed kinds of record 54 (and of getKind).
    static constexpr uint16_t KindDataSource = 1;
    static constexpr uint16_t KindDrillDown = 2;
    // The record that opens a data source's own records.
    static constexpr uint16_t KindRecordTag = 54;
    static constexpr uint16_t RecordVersion = 0x0701;
    // The observer hint of a destroyed data source.
    static constexpr int32_t DestroyedHint = 2;
    // The poll intervals: while reading, and while a two-pass report is
    // read before its first record is handed out.
    static constexpr uint32_t PollInterval = 250;
    static constexpr uint32_t TwoPassPollInterval = 500;
    // The least time between two progress reports, unless the host asks
    // for them more or less often.
    static constexpr uint32_t StatusInterval = 501;

    // Takes `parameters` (may be none); `base` is the data source this one
    // reads through (none: itself).
    DSDataSourceBase(uint16_t kind, DSDataSourceParameters* parameters, DSDataSourceBase* base);
    // Releases the children, drops the links, the report state and the
    // alerts; the kinds tell their dependants that they go away.
    ~DSDataSourceBase() override;
    DSDataSourceBase(const DSDataSourceBase&) = delete;
    DSDataSourceBase& operator=(const DSDataSourceBase&) = delete;

    uint16_t getKind() const { return m_kind; }
    DSDataSourceParameters* getParameters() const { return m_parameters.get(); }
    // The length of the parameters' group path.
    uint16_t getLevel() const;
    DSDataSourceBase* getBaseDataSource() { return m_base ? m_base : this; }
    void setBaseDataSource(DSDataSourceBase* base) { m_base = base == this ? nullptr : base; }
    bool isOwnBase() const { return m_base == nullptr; }
    // Parameters with values in use, or a drill-down.
    bool hasActiveParameters() const;
    // The parameters hold parameters or a drill-down.
    bool hasParameters() const;
    // Has active parameters and is its own master.
    bool ownsItsData() const { return hasActiveParameters() && !m_master; }
    // Has a master whose data it reads: one whose parameters nothing uses
    // any more (a selection that named them was emptied) and that has no
    // master reads its own.
    bool sharesMasterData() const { return hasParameters() && !ownsItsData() && m_master; }

    DSEngineDataSourceManager* getManager() const { return m_manager; }
    void setManager(DSEngineDataSourceManager* manager) { m_manager = manager; }
    DSEngineDataSourceManager* getDataSourceManager() const { return m_manager; }

    uint16_t getUseCount() const { return m_useCount; }
    uint16_t getHoldCount() const { return m_holdCount; }
    void addUse() { ++m_useCount; }
    // One use less; the last use with no hold left gives the data source
    // back to its manager, which deletes it: do not touch it afterwards.
    void releaseUse();
    // A view state showing the data source holds one use of it.
    void addViewUse() override { addUse(); }
    void releaseViewUse() override { releaseUse(); }
    void hold() { ++m_holdCount; }
    void releaseHold()
    {
        if (m_holdCount > 0)
            --m_holdCount;
    }

    // ---- what the report and the document give it ----
    RDReportDocument* getDocument() const { return m_document; }
    void setDocument(RDReportDocument* document) { m_document = document; }
    // The definition it reads; its data set owns it and outlives the data
    // sources that read it while they are used.
    DSReportDefinitionInterface* getDefinition() const { return m_definition; }
    void setDefinition(DSReportDefinitionInterface* definition);
    DSReportState* getReportState() const { return m_reportState; }
    // Replaces the counted report state.
    virtual void setReportState(DSReportState* state);
    // The default sink of progress (counted).
    CSStatusSink* getStatusSink() const { return m_statusSink; }
    void setStatusSink(CSStatusSink* sink);
    DSProcessingHost& getProcessingHost() const { return *m_host; }
    // None: the default host. The host must outlive the data source.
    void setProcessingHost(DSProcessingHost* host);

    // ---- attachments and links ----
    uint32_t getAttachCount() const { return m_attachCount; }
    void addAttachment() { ++m_attachCount; }
    // One attachment less; from 1 to 0 the manager (when there is one and
    // it lists the data source) deletes it: do not touch it afterwards.
    void releaseAttachment();
    DSDataSourceBase* getMaster() const { return m_master; }
    DSDataSourceBase* getLinkedDataSource() const { return m_linked; }
    void setMasterDataSource(DSDataSourceBase* source);
    virtual void setLinkedDataSource(DSDataSourceBase* source);
    // The master when it has parameters and a master, else itself.
    DSDataSourceBase* getMasterDataSource();
    int32_t getChildCount() const { return static_cast<int32_t>(m_children.size()); }
    DSDataSourceBase* getChild(int32_t index) const { return m_children[static_cast<size_t>(index)]; }
    // Attaches `child` in the current run.
    void addChildDataSource(DSDataSourceBase* child);
    // Mode 0 every child, mode 1 those attached in an earlier run; with a
    // document only the children of that document. Then the manager drops
    // the data sources of the subreport documents that nothing attaches.
    void releaseSubreportDataSources(int32_t mode, RDReportDocument* document);
    // Hint 2 of the master, the linked data source or a child.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // The path of the master's records from a path of this data source's:
    // each level of the parameters' group path adds its key.
    void convertGroupPathBack(const GroupPath& in, GroupPath& out) const;

    // ---- run numbers ----
    uint16_t getDataSourceNumber() const { return m_number; }
    uint16_t getParentNumber() const { return m_parentNumber; }
    void setParentNumber(uint16_t number) { m_parentNumber = number; }
    // Takes the next number of the top-level document's run counter (the
    // data source's own counter without a document).
    uint16_t renewDataSourceNumber();
    void propagateDataSourceNumber();
    // The stamp given to the object instances and grids of this data
    // source, so that those of an earlier run can be told apart.
    uint16_t getInstanceStamp() const { return m_instanceStamp; }
    void stampObjectInstances() { m_instanceStamp = m_number; }
    bool isInstanceOutOfDate(uint16_t stamp) const { return stamp < m_number; }

    // ---- cancellation and polling ----
    // Pumps the event loop when forced or when more than the poll interval
    // passed (or the tick wrapped), refreshes the current tick and checks
    // the processing limits; a limit cancels. The answer of handleCancel
    // (0 when not cancelled).
    virtual bool pollForCancel(bool force);
    // Decides whether a cancelled read keeps what it read; the cancelled
    // flag afterwards.
    virtual bool handleCancel(bool keep);
    bool isCancelled() const { return m_cancelled != 0; }
    bool getAskOnCancel() const { return m_askOnCancel != 0; }
    bool isIncomplete() const { return m_incomplete != 0; }
    // Also cancels this data source's query; with `children` every child.
    virtual void setCancelled(bool value, bool children);
    void setAskOnCancel(bool value) { m_askOnCancel = value ? 1 : 0; }
    void setIncomplete(bool value) { m_incomplete = value ? 1 : 0; }
    bool getDiscardOnCancel() const { return m_discardOnCancel != 0; }
    void setDiscardOnCancel(bool value) { m_discardOnCancel = value ? 1 : 0; }
    bool isHaltRequested() const { return m_haltRequested != 0; }
    void setHaltRequested(bool value) { m_haltRequested = value ? 1 : 0; }
    // Returns the previous interval.
    uint32_t setPollInterval(uint32_t milliseconds);
    uint32_t getPollInterval() const { return m_pollInterval; }
    uint32_t getLastPollTick() const { return m_lastPollTick; }
    uint32_t getCurrentTick() const { return m_currentTick; }
    uint32_t getLastStatusTick() const { return m_lastStatusTick; }
    void setLastStatusTick(uint32_t tick) { m_lastStatusTick = tick; }
    // The least milliseconds between two progress reports (StatusInterval
    // unless set).
    void setStatusInterval(uint32_t milliseconds) { m_statusInterval = milliseconds; }
    uint32_t getStatusInterval() const { return m_statusInterval; }
    // The last status tick is 0, the current tick below it, or at least the
    // status interval passed since.
    bool isStatusDue() const;
    uint16_t getProcessingDepth() const { return m_processingDepth; }
    uint16_t getPumpDepth() const { return m_pumpDepth; }
    // How many times the event loop was run (for the throttle's tests and
    // the statistics).
    uint32_t getPumpCount() const { return m_pumpCount; }
    // No processing under way, or the event loop is running.
    bool isIdle() const { return m_processingDepth == 0 || m_pumpDepth > 0; }

    // ---- triggered alerts ----
    bool addTriggeredAlert(RDReportAlert* alert);
    bool removeTriggeredAlert(RDReportAlert* alert, bool recurse);
    int32_t getTriggeredAlertCount(bool recurse) const;
    // The alert at `index`; beyond this list the index is reduced by its
    // size and, with `recurse`, the children are asked in turn.
    RDReportAlert* getTriggeredAlert(int32_t& index, bool recurse) const;
    bool isAlertTriggered(const RDReportAlert* alert, bool recurse) const;
    uint32_t getAlertTriggerCount(const RDReportAlert* alert, bool recurse) const;
    void clearTriggeredAlerts();

    // Runs the subreports of this data source's report for every set of
    // link values its records give (DSSubreportRunner.cpp); `run` clear does
    // nothing. A data source that reads no records of its own runs none.
    [[nodiscard]] virtual uint32_t runSubreports(DSSubreportRunContext& context, uint16_t& wantMore, bool run,
        bool allRecords);

    // ---- the answers every data source gives ----
    // The limits of the document's processing: true when one was reached.
    virtual bool checkProcessingLimits(uint32_t recordsRead, bool atEnd, bool fromDatabase);
    // The larger of the saved records and the records read.
    virtual uint32_t getNumberOfRecords() const { return getNumberOfSavedRecords(); }
    virtual uint32_t toMasterRecordNumber(uint32_t recordNumber) const { return recordNumber; }
    virtual uint32_t getFirstMasterRecord() const { return 0; }
    virtual bool isComplete() const { return isReadComplete(); }

    // ---- what the manager asks of every kind ----
    // Whether it holds data: its records, its saved data, or with
    // `includePending` data still being read.
    virtual bool hasData(bool includePending) const = 0;
    virtual bool isReadComplete() const = 0;
    // Reads (or goes on reading) its records; a status.
    [[nodiscard]] virtual uint32_t startBackgroundProcessing() = 0;
    // Whether the last read ended at a reading limit rather than at the end
    // of the data.
    virtual bool wasEndedByLimit() const = 0;
    // Forgets its data (`regenerate`: it is to be read again).
    virtual void invalidate(bool regenerate) = 0;
    virtual void setDropTotals(bool drop) = 0;
    virtual void setDropRecords(bool drop) = 0;
    virtual uint32_t getNumberOfSavedRecords() const = 0;
    // Whether its saved data has been converted to Unicode.
    virtual bool isUnicodeConverted() const { return true; }
    // The set's check of its data sources after the report was compared
    // with what the data was made for (`changed`: it was not the same).
    [[nodiscard]] virtual uint32_t checkForChanges(bool changed) = 0;
    // Its current group value at `level` of a linked data source's path.
    [[nodiscard]] virtual uint32_t getLinkValue(uint16_t level, DSLinkGroupValue& value) = 0;
    // Takes the ranges its parent's current groups impose on a linked
    // read, outermost first.
    virtual void setLinkFieldRanges(std::vector<DSLinkFieldRange> ranges) { (void)ranges; }
    // Writes its records, opening with record 54 (writeKindRecord).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override = 0;
    // Reads what store wrote after record 54 (whose 16-bit value is
    // `value`), for the data set `set`.
    [[nodiscard]] virtual uint32_t loadFromArchive(CSRecordArchive& archive, DSDataSet& set, uint16_t value) = 0;
    // The work the manager passes on to every data source; each a status.
    // After the document was saved: makes the saved data it wrote with
    // the file its own, so that nothing reads an older file any longer.
    [[nodiscard]] virtual uint32_t reattachSavedData() { return 0; }
    // Its saved data is to be written anew at the next store.
    [[nodiscard]] virtual uint32_t markForRewrite() { return 0; }
    // Before the document stores with data.
    [[nodiscard]] virtual uint32_t prepareForStore() { return 0; }
    // The totals it read no longer hold.
    [[nodiscard]] virtual uint32_t notifyTotalsChanged() { return 0; }
    // Where its memo values lie in its saved records' batch file: the
    // region's start and length, a shift to add when the data before it
    // moved, and whether the region stays where it is.
    virtual uint32_t getMemoRegionStart() const { return 0; }
    virtual uint32_t getMemoRegionLength() const { return 0; }
    virtual void addMemoRegionShift(uint32_t amount) { (void)amount; }
    virtual bool isMemoRegionFixed() const { return true; }
    // The saved data it keeps, for listings: how many streams of saved data
    // it has (0: none).
    virtual int32_t getSavedStreamCount() const { return 0; }

    // Record 54: the packed kind and the 16-bit value.
    [[nodiscard]] static uint32_t writeKindRecord(CSRecordArchive& archive, uint16_t kind, uint16_t value);

protected:
    void enterProcessing() { ++m_processingDepth; }
    void leaveProcessing()
    {
        if (m_processingDepth > 0)
            --m_processingDepth;
    }
    void setCancelledFlag(bool value) { m_cancelled = value ? 1 : 0; }
    // Takes `parameters` in place of those held (a load that read them).
    void replaceParameters(DSDataSourceParameters* parameters);
    // Asks the host's question box; the pressed button.
    int askUser(const CString& caption, const CString& text, uint32_t style);

private:
    void dropLinks();
    void releaseChild(size_t index);

    uint16_t m_kind;
    std::unique_ptr<DSDataSourceParameters> m_parameters;
    DSDataSourceBase* m_base;
    DSEngineDataSourceManager* m_manager = nullptr;
    uint16_t m_useCount = 0;
    uint16_t m_holdCount = 0;

    RDReportDocument* m_document = nullptr;
    DSReportDefinitionInterface* m_definition = nullptr;
    DSReportState* m_reportState = nullptr;
    uint32_t m_attachCount = 0;
    std::vector<DSDataSourceBase*> m_children;
    uint32_t m_pollInterval = PollInterval;
    uint32_t m_lastPollTick = 0;
    uint32_t m_lastStatusTick = 0;
    uint32_t m_statusInterval = StatusInterval;
    uint32_t m_currentTick = 0;
    uint16_t m_cancelled = 0;
    uint16_t m_askOnCancel = 1;
    uint16_t m_incomplete = 0;
    uint16_t m_discardOnCancel = 0;
    uint16_t m_processingDepth = 0;
    uint16_t m_pumpDepth = 0;
    uint16_t m_haltRequested = 0;
    CSStatusSink* m_statusSink = nullptr;
    uint16_t m_number = 0;
    uint16_t m_parentNumber = 0;
    uint16_t m_ownRunCounter = 0;
    uint16_t m_instanceStamp = 0;
    DSDataSourceBase* m_master = nullptr;
    DSDataSourceBase* m_linked = nullptr;
    std::vector<RDReportAlert*> m_triggeredAlerts;
    std::vector<uint32_t> m_triggerCounts;
    DSProcessingHost* m_host;
    uint32_t m_pumpCount = 0;
};
