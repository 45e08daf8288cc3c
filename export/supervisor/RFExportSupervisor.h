#pragma once
// One job of an export format library. The supervisor holds what lives
// for the job: the printer context and the callback record handed to the
// library, the reusable records the services hand out and the job's
// progress; the export router drives it through runJob until it is done.
// The record-oriented supervisors walk the report record by record, the
// page supervisor page by page (their exportBody), and the page
// supervisor answers 7 to every record-oriented service.
#include "export/records/ExportRecord.h"
#include "export/supervisor/ExportPageSource.h"
#include "export/supervisor/ExportRecordCursor.h"
#include "export/supervisor/RFSharedVarStateMap.h"

#include "formatting/values/PFFormattedFieldValue.h"
#include "foundation/object/CSObject.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/core/CString.h"
#include "totals/spilled/DSGroupSummaryReader.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DSCrossTabGrid;
class RDChartObject;
class RDCrossTabObject;
class RDMapObject;
class RDOlapGridObject;
class RDReportDocument;
class RDReportObject;
class RDSection;
class RDSubreportObject;
class DSSubreportRunContext;
class RDFieldDefinition;
class RDFieldElement;
class RDFieldObject;
class RDFieldFormat;
class RDFieldFormatInterface;
class RDUseCountedFormat;
class RDTextObject;
class DSDataContext;
class DSDataSource;
class DSFieldDataValue;
class RFExportRouter;
struct HDC__;

// Where a job shows its progress (the progress dialog); none without one.
class ExportProgressView {
public:
    virtual ~ExportProgressView() = default;
    virtual void showStatus(uint32_t stringId) = 0;
    virtual void setTotal(uint32_t total) = 0;
    virtual void setCurrent(uint32_t current) = 0;
    virtual void setPercent(uint32_t percent) = 0;
    // From the start of the format library's job to its end the view is
    // busy (its Cancel holds the mouse).
    virtual void beginBusy() {}
    virtual void endBusy() {}
    // The job shows a count when more than this many milliseconds passed
    // since the one before (every count for 0): a window redraws its
    // controls once a second, a printer may want them more or less often.
    virtual uint32_t countInterval() const { return DefaultCountInterval; }
    static constexpr uint32_t DefaultCountInterval = 1000;
};

class RFExportSupervisor : public CSObject {
public:
    // Milliseconds of a steady clock; the tests give their own.
    using Clock = std::function<uint32_t()>;

    RFExportSupervisor(uint32_t formatJob, RFExportRouter* router, RDReportDocument* document, DSDataSource* dataSource);
    // Frees the callback record and the printer context; a job abandoned
    // before its end counts as cancelled (the router is cancelled).
    ~RFExportSupervisor() override;
    RFExportSupervisor(const RFExportSupervisor&) = delete;
    RFExportSupervisor& operator=(const RFExportSupervisor&) = delete;

    // Makes the reusable records: formatted value, font and colour,
    // border, field format, object format, section options, record
    // position. 0, or 2 when memory runs out.
    [[nodiscard]] virtual uint32_t initialize();
    // The job's work, one step per call; `finished` when nothing is left.
    // Here the record loop: each record the library is to see, with the
    // level of the groups that end at it; a stop flag leaves it to go on
    // at the next record, a cancel ends it with 14597; a report without
    // records still gives one last call (0, 1).
    [[nodiscard]] virtual uint32_t exportBody(uint16_t& finished, uint32_t* stopFlag);
    // One record for the library: ProcessRecordEx with the record-position
    // record when it has it, else ProcessRecord(level, isLast).
    [[nodiscard]] uint32_t processRecord(uint16_t level, bool isLast);
    // The level handed over: G for the last record, G - end level + 1 when
    // groups end, else 0; and whether the record is handed over at all.
    static uint16_t recordLevel(uint16_t groups, bool isLast, uint16_t endLevel);
    static bool isRecordHandedOver(int16_t reportingLevel, bool startsGroups, uint16_t startLevel, bool endsGroups,
        uint16_t endLevel);
    // Opens the job on the first call (14596 for export kinds 3 and 4;
    // StartJob), then runs one step of the body; when the body has
    // finished, ends the job and sets `done`.
    [[nodiscard]] virtual uint32_t runJob(uint32_t parentWindow, uint16_t& done, uint32_t* stopFlag);

    // The services the callback record's entries reach; the arguments are
    // the library's words passed on unchanged. 0 done, 2 memory, 5 no open
    // record context or a bad argument, 7 not in a page export.
    virtual int32_t enterSectionGroup(uintptr_t a, uintptr_t b);
    virtual int32_t enterSection(uintptr_t a, uintptr_t b);
    virtual int32_t leaveSection();
    virtual int32_t evaluateSections();
    virtual int32_t getFormattedFieldValue(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t getFieldValue(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t formatFieldValue(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e);
    virtual int32_t getPageRecord(uintptr_t a);
    virtual int32_t getGraphicImage(uintptr_t a, uintptr_t b);
    virtual int32_t getFormattedEmbeddedFieldValue(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t getEmbeddedFieldValue(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t getSubreportName(uintptr_t a, uintptr_t b);
    virtual int32_t formatEmbeddedFieldValue(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e);
    virtual int32_t getGridRecord(uintptr_t a, uintptr_t b, uintptr_t flag);
    virtual int32_t getMapImage(uintptr_t a, uintptr_t b);
    virtual int32_t getFontColourRecord(uintptr_t a, uintptr_t b);
    virtual int32_t getFontColourRecordForValue(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t getBorderRecord(uintptr_t a, uintptr_t b);
    virtual int32_t getBorderRecordForValue(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t getFieldFormatRecord(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t getFieldFormatRecordForValue(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d);
    virtual int32_t getObjectFormatRecord(uintptr_t a, uintptr_t b);
    virtual int32_t getObjectFormatRecordForValue(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t getSectionFormatRecord(uintptr_t a, uintptr_t b);
    virtual int32_t exportSubreport(uintptr_t a, uintptr_t b);
    virtual int32_t getRecordPosition(uintptr_t a);
    virtual int32_t getGroupPath(uintptr_t a, uintptr_t b);
    virtual int32_t getFieldTextRecord(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t getTextObjectRecord(uintptr_t a, uintptr_t b);
    // Entries 7 and 8: the router's output items.
    int32_t writeItem(uintptr_t item, uintptr_t length, uintptr_t written, uintptr_t buffer);
    int32_t seekItem(uintptr_t item, uintptr_t origin, uintptr_t offset, uintptr_t position);

    // 1 when the router was cancelled, asked at most once a second.
    uint16_t checkCancel() { return checkCancelAt(now()); }
    // Shows the progress of record `index` (from 0), at most once the
    // view's count interval.
    void showRecordProgress(uint32_t index)
    {
        if (progressView)
            showRecordProgressAt(index, now());
    }
    // (index + 1) * 100 / total, 100 for no total or past it.
    static uint32_t progressPercent(uint32_t index, uint32_t total);

    // The supervisor of a live job handle (the callback record's first
    // word), or null.
    static RFExportSupervisor* fromHandle(uint32_t handle)
    {
        const LastFoundSupervisor& last = lastFoundSupervisor;
        if (handle != 0 && last.handle == handle && last.gone == supervisorsGone.load(std::memory_order_acquire))
            return last.supervisor;
        return findByHandle(handle);
    }
    uint32_t handle() const { return m_handle; }
    RFExportRouter* getRouter() const { return router; }
    const std::vector<uint8_t>* getCallbackRecord() const { return callbackRecord.get(); }
    const XRObjectTable* getCallbackTable() const;
    // A block of the job's table the job fills again for each use (0
    // without a job table).
    uint32_t addJobBlock();
    void setJobBlock(uint32_t handle, std::vector<uint8_t> bytes);
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setProgressView(std::unique_ptr<ExportProgressView> view) { progressView = std::move(view); }
    // The records the job walks; made from the data source when the job
    // opens unless given.
    void setRecordCursor(std::unique_ptr<ExportRecordCursor> cursor) { recordCursor = std::move(cursor); }
    // The report's number of groups.
    uint16_t groupCount() const;

    uint32_t formatJob = 0;
    RFExportRouter* router = nullptr;
    RDReportDocument* document = nullptr;
    DSDataSource* dataSource = nullptr;
    uint16_t libraryJobStarted = 0;
    uint16_t jobEnded = 0;
    uint16_t jobRunning = 0;
    uint16_t showProgress = 0;
    uint16_t groupDepthLimit = 0;
    uint32_t parentWindow = 0;
    uint32_t totalRecords = 0;
    uint32_t recordsProcessed = 0;
    uint32_t lastCancelCheck = 0;
    uint32_t lastProgressUpdate = 0;
    HDC__* printerDC = nullptr;
    std::unique_ptr<ExportRecord> formattedValueRecord;
    std::unique_ptr<ExportRecord> fontColourRecord;
    std::unique_ptr<ExportRecord> borderRecord;
    std::unique_ptr<ExportRecord> fieldFormatRecord;
    std::unique_ptr<ExportRecord> objectFormatRecord;
    std::unique_ptr<ExportRecord> sectionRecord;
    std::unique_ptr<ExportRecord> recordPositionRecord;
    std::unique_ptr<ExportProgressView> progressView;
    std::unique_ptr<ExportRecordCursor> recordCursor;
    // The records the job exports when they are one group's (a drill-down
    // view's); unset: every record of the data source.
    ExportRecordWindow recordWindow;
    // Handed out by getPageRecord; never filled by the supervisors.
    ExportRecord* recordGridRecord = nullptr;

    // The sections the enter services made current, in order, and how
    // many each enter added; set once a detail section was left.
    std::vector<RDSection*> sections;
    std::vector<uint32_t> sectionPushCounts;
    uint16_t detailSectionLeft = 0;
    // The value last fetched for the library (valid until the next fetch,
    // the next record or the end of the job), lent by the record or made
    // for the supervisor; the one made for it, which it holds a use of; the
    // text last joined from a value's parts.
    DSFieldDataValue* fetchedValue = nullptr;
    DSFieldDataValue* currentValue = nullptr;
    CString valueText;
    // The value last formatted, kept so that its texts keep their storage
    // from value to value; reset before each use.
    PFFormattedFieldValue formattedValue;
    // A text object's text handed out as its value; a string field's
    // plain text when the field holds rich text or HTML.
    std::u16string valueString;
    std::u16string plainText;
    // The subreport name handed out by getSubreportName.
    std::u16string subreportName;
    // The text record handed out last by the text services.
    std::unique_ptr<ExportRecord> textRecord;
    // The grid record handed out last by getGridRecord.
    std::unique_ptr<ExportRecord> gridRecord;
    // Per subreport object, the main report's shared variables as they
    // stood when its section was last entered.
    RFSharedVarStateMap sharedVariableStates;

    // The record context the services read through: none before the job
    // opens it and after a value could not be read (every service then
    // answers 5 and the record loop ends the job).
    DSDataContext* dataContext() const;
    // The grid record of an OLAP grid: -1 when its cells cannot be read.
    static constexpr int32_t OlapReadFailed = -1;
    int32_t getOlapGridRecord(const RDOlapGridObject& object, uintptr_t out);
    // The model object of a record handed back by the library: a handle of
    // the report table its format instance was given; null when it names
    // none or one of another class.
    template <typename Model> Model* subjectOf(uintptr_t handle) const
    {
        return dynamic_cast<Model*>(const_cast<CSObject*>(recordSubject(static_cast<uint32_t>(handle))));
    }
    const CSObject* recordSubject(uint32_t handle) const;
    // subjectOf<RDFieldObject> by the subject's run-time class, which
    // answers as the cast does for less: a library asks for every value of
    // every record.
    RDFieldObject* fieldObjectOf(uintptr_t handle) const;

protected:
    // The data source's records read to the end first (not for definition
    // exports), and their count as the progress total; 14597 when the
    // reading was cancelled.
    [[nodiscard]] uint32_t readRecords(uint32_t kind);
    // StartJob with a twips printer context and the callback record.
    [[nodiscard]] uint32_t startJob();
    // EndJob, then the record and the context go.
    [[nodiscard]] uint32_t endJob();
    uint32_t now() const;
    // checkCancel and showRecordProgress at the clock's reading `tick`.
    uint16_t checkCancelAt(uint32_t tick);
    void showRecordProgressAt(uint32_t index, uint32_t tick);

    // The value of `field` in the current record into currentValue (a
    // summary from the group of the totals that holds the record); its
    // bytes in `raw`, null for none. A read that fails drops the record
    // context: 14594.
    [[nodiscard]] uint32_t fetchFieldValue(RDFieldDefinition* field, const void*& raw);
    void releaseCurrentValue();
    // Whether the object's value repeats the previous record's and its
    // format suppresses duplicates (never while non-detail sections are
    // handled). 14594 when a format or the comparison fails.
    [[nodiscard]] uint32_t isDuplicateValue(
        RDReportObject& object, RDFieldDefinition* field, const void* value, bool& duplicate);
    // `design`'s effective format for `value` (the value's bytes in the
    // layout of `type`, none allowed): its formulas read that value as
    // CurrentFieldValue.
    [[nodiscard]] uint32_t computeShownFormat(
        RDFieldFormatInterface& design, int32_t type, const void* value, RDUseCountedFormat*& effective);
    // The same by the object's format `design` computed as `effective`.
    [[nodiscard]] uint32_t isDuplicateBy(
        RDFieldFormatInterface& design, RDUseCountedFormat& effective, RDFieldDefinition* field, bool& duplicate);
    // Whether the previous record holds the same value of `field` (never
    // while non-detail sections are handled, nor at the first record);
    // 14594 when the comparison fails.
    [[nodiscard]] uint32_t repeatsPreviousRecord(RDFieldDefinition& field, bool& duplicate);

    // What the value of a field object the library names needs, worked out
    // when it first asks and kept for the job: the object the handle names
    // (none for another), and the field and format it had when its format
    // was last computed, with the field's value type and the count of
    // formula changes then. `asItIs` is the format when it applied as it
    // is (no condition formula to evaluate for the type), else none. A
    // value takes the format as it is only while the object still has that
    // field and format, the type and the count are the same; otherwise the
    // format is computed and the plan follows.
    struct FieldObjectPlan {
        uint32_t handle = 0;
        RDFieldObject* object = nullptr;
        RDFieldDefinition* field = nullptr;
        RDFieldFormatInterface* design = nullptr;
        RDFieldFormat* asItIs = nullptr;
        int32_t type = 0;
        uint64_t formulaChanges = 0;
    };
    // The plan of the object `handle` names, made (or made again, for a
    // handle that shares its slot) when it is not there.
    FieldObjectPlan& fieldObjectPlan(uint32_t handle)
    {
        FieldObjectPlan& plan = m_fieldObjectPlans[handle % FieldObjectPlanSlots];
        if (plan.handle != handle || handle == 0)
            plan = FieldObjectPlan{handle, fieldObjectOf(handle)};
        return plan;
    }
    // getFormattedFieldValue of a field object with its field and format.
    [[nodiscard]] int32_t formatFieldObjectValue(FieldObjectPlan& plan, RDFieldDefinition& field,
        RDFieldFormatInterface& design, uintptr_t out, uintptr_t outDuplicate);
    // formattedValue made anew from `value` (of `type`) as `shown` has it,
    // and handed out; 5 when it cannot be formatted (the record context is
    // dropped).
    [[nodiscard]] int32_t handOutFormatted(
        int32_t type, const void* value, const PFShownFieldFormat& shown, uintptr_t out);
    // The formatted-value record filled with `text` and handed out as a
    // block of the job's table.
    [[nodiscard]] int32_t handOutFormattedValue(const char16_t* text, uintptr_t out);
    // The same with the shown text of formattedValue, which may be left
    // holding the record's text before.
    [[nodiscard]] int32_t handOutShownText(uintptr_t out);
    // `record` written into the blocks of `slot` and its handle put at
    // `out` (a u32 the library gave).
    [[nodiscard]] int32_t handOut(const ExportRecord& record, std::vector<uint32_t>& slot, uintptr_t out);
    void dropRecordContext();
    // The shared-variable states of the section's subreports that share
    // variables with the report, taken from the record context into
    // sharedVariableStates; 5 when one cannot be had.
    [[nodiscard]] int32_t keepSubreportSharedStates(RDSection& section);
    // A text object's text for the current record, its embedded fields
    // showing their values, paragraphs joined by CR LF.
    [[nodiscard]] uint32_t buildObjectText(RDTextObject& text, std::u16string& out);
    [[nodiscard]] uint32_t formatElementValue(const RDFieldElement& element, CString& text);
    // The value of `field` formatted by a copy of its computed format (the
    // library's display record, or whole field format record, applied to
    // it), and the formatted-value record handed out with its text.
    [[nodiscard]] int32_t formatValueOf(RDFieldDefinition* field, RDFieldFormatInterface* design, uintptr_t options,
        bool wholeFormatRecord, const void* value, uintptr_t out);
    // The same by `design` computed as `effective`, which the caller holds
    // a use of.
    [[nodiscard]] int32_t formatValueBy(RDFieldDefinition* field, RDFieldFormatInterface& design,
        RDUseCountedFormat& effective, uintptr_t options, bool wholeFormatRecord, const void* value, uintptr_t out);
    const RDFieldElement* elementOf(uintptr_t elementRecord) const;
    // An image of the object for the current record, owned by the caller:
    // a BLOB field's bitmap as a packed bitmap (its file header dropped),
    // another BLOB picture drawn on white at 24 bits in the object's size
    // (none when it does not decode), an OLE object's cached bitmap; a
    // chart as an enhanced metafile of its drawing, a map as a 24-bit
    // packed bitmap (none, and 0, without values at the record).
    // 14594 for another object or when the value cannot be read (the
    // record context is then dropped), 14849 for a damaged bitmap.
    [[nodiscard]] uint32_t renderObjectImage(RDReportObject* object, HGLOBAL& out);

private:
    // The supervisor this thread found last: a library calls back into its
    // job many times for every record, and the same supervisor answers while
    // none has gone since. A handle is never given while its supervisor
    // lives, so a gone one is the only way the answer can change.
    struct LastFoundSupervisor {
        uint32_t handle;
        RFExportSupervisor* supervisor;
        uint64_t gone;
    };
    static inline constinit thread_local LastFoundSupervisor lastFoundSupervisor{};
    // Grows, under the registry's lock, with every supervisor that goes.
    static inline constinit std::atomic<uint64_t> supervisorsGone{0};
    // fromHandle through the registry, which it then remembers.
    static RFExportSupervisor* findByHandle(uint32_t handle);
    // The handle leaves the registry, and supervisorsGone grows.
    static void unregisterHandle(uint32_t handle);

    [[nodiscard]] uint32_t renderChartImage(RDChartObject& chart, HGLOBAL& out);
    [[nodiscard]] uint32_t renderMapImage(RDMapObject& map, HGLOBAL& out);
    void releaseJob();
    // The blocks of the job's table each handed-out record reuses.
    std::vector<uint32_t> m_formattedValueBlocks;
    std::vector<uint32_t> m_subreportNameBlocks;
    std::vector<uint32_t> m_textRecordBlocks;
    std::vector<uint32_t> m_fontColourBlocks;
    std::vector<uint32_t> m_borderBlocks;
    std::vector<uint32_t> m_fieldFormatBlocks;
    std::vector<uint32_t> m_objectFormatBlocks;
    std::vector<uint32_t> m_sectionBlocks;
    std::vector<uint32_t> m_gridRecordBlocks;
    // Each cross-tab's grid, computed over the data source's records when
    // a library first asks for it; one use held of each.
    std::map<const RDCrossTabObject*, DSCrossTabGrid*> m_crossTabGrids;
    // The groups the last summary value was read from, until it is let go.
    DSGroupSummaryReader m_summaries;
    bool m_summaryHeld = false;
    // The field objects' plans by handle, one per slot: a detail's few
    // objects each keep theirs. Dropped with the job.
    static constexpr size_t FieldObjectPlanSlots = 64;
    std::array<FieldObjectPlan, FieldObjectPlanSlots> m_fieldObjectPlans{};

    uint32_t m_handle = 0;
    std::unique_ptr<std::vector<uint8_t>> callbackRecord;
    std::unique_ptr<exportlibs::TableBuilder> m_callbackTable;
    // The record-position record's block in the job's table.
    uint32_t m_positionHandle = 0;
    // The record loop reads the clock for a record's progress and cancel
    // only every m_clockStride records: the stride grows while readings
    // come well within a few milliseconds of each other and shrinks when
    // they come later, so that a loop of slow records still reads it at
    // each one. m_loopTick is the last reading.
    [[nodiscard]] bool readLoopClock();
    void restartLoopClock();
    uint32_t m_clockStride = 1;
    uint32_t m_recordsToClockReading = 1;
    uint32_t m_loopTick = 0;
    // The page number the record context holds for the record processRecord
    // is handing to the library; none outside it.
    std::optional<uint32_t> m_recordPageNumber;
    Clock m_clock;
};

// The supervisor of a report as a whole, made for the export router; its
// show-progress flag and depth limit come from the router.
class RFMainExportSupervisor : public RFExportSupervisor {
public:
    using RFExportSupervisor::RFExportSupervisor;
    // Entry 21: the in-place subreport the record names exported as a
    // nested job of `job` on the same router and library, its data source
    // the one of the main report's current record; 0 (nothing) for an
    // on-demand subreport, 5 without a record context or for a record
    // shorter than 18 bytes, 2 when the data or the nested job failed.
    int32_t exportSubreport(uintptr_t subreportRecord, uintptr_t job) override;

private:
    // The main report's shared variables kept for the subreport put into
    // its data source for the main record (found or made) before that is
    // read; nothing when none are kept.
    [[nodiscard]] uint32_t handOverSharedState(
        RDSubreportObject& subreport, DSSubreportRunContext& runContext, DSDataContext& context);
};

// Page by page: the record-oriented services answer 7.
class RFPageExportSupervisor : public RFExportSupervisor {
public:
    using RFExportSupervisor::RFExportSupervisor;
    int32_t enterSectionGroup(uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t enterSection(uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t leaveSection() override { return NotInPageExport; }
    int32_t evaluateSections() override { return NotInPageExport; }
    int32_t getFormattedFieldValue(uintptr_t, uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getFieldValue(uintptr_t, uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t formatFieldValue(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getPageRecord(uintptr_t) override { return NotInPageExport; }
    int32_t getGraphicImage(uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getFormattedEmbeddedFieldValue(uintptr_t, uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getEmbeddedFieldValue(uintptr_t, uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t formatEmbeddedFieldValue(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override
    {
        return NotInPageExport;
    }
    int32_t getMapImage(uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getFontColourRecord(uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getFontColourRecordForValue(uintptr_t, uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getBorderRecord(uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getBorderRecordForValue(uintptr_t, uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getFieldFormatRecord(uintptr_t, uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getFieldFormatRecordForValue(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override
    {
        return NotInPageExport;
    }
    int32_t getObjectFormatRecord(uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getObjectFormatRecordForValue(uintptr_t, uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getSectionFormatRecord(uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t exportSubreport(uintptr_t, uintptr_t) override { return NotInPageExport; }
    int32_t getGroupPath(uintptr_t, uintptr_t) override { return NotInPageExport; }
    // The first record of the page being exported (7 before a page).
    int32_t getRecordPosition(uintptr_t out) override;

    // The page loop: the library's page ranges (a last page of 0: to the
    // end), or every page it says it needs; each page encapsulated into a
    // private file (ProcessPage) or a block (ProcessMemPage) that goes
    // right after the call. Nothing handed over: 30116 when a range lay
    // beyond the report, else 30113.
    [[nodiscard]] uint32_t exportBody(uint16_t& finished, uint32_t* stopFlag) override;
    void setPageSource(std::unique_ptr<ExportPageSource> source) { pageSource = std::move(source); }

    // The page being exported, the pages exported, the library's page
    // range being worked on.
    uint32_t currentPage = 0;
    uint32_t pagesExported = 0;
    uint32_t rangeIndex = 0;
    bool rangeBeyondEnd = false;
    std::unique_ptr<ExportPageSource> pageSource;

private:
    static constexpr int32_t NotInPageExport = 7;
    struct PageRun;
    // Writes and hands over one page; `written` tells what was written.
    [[nodiscard]] uint32_t exportPage(PageRun& run, ExportWrittenPage& written);
    // What the library answered for the page handed over.
    [[nodiscard]] uint32_t handOver(PageRun& run, int32_t result);
    [[nodiscard]] uint32_t exportAllPages(PageRun& run, uint32_t from, uint32_t* stopFlag);
    void showPageProgress();
};
