#pragma once
// What the record-based formats (lmxf_csv, lmxf_text, lmxf_xlsx) share: the report's
// areas, sections and objects read from the report table the engine gives
// the format instance, the job's services (enter and leave sections, a
// value as the report shows it, the output item) and the entry points.
// Each format says what it does with a record; the engine walks the
// records and calls ProcessRecordEx once for each. An in-place subreport
// is exported where its section is written: the library asks the job to
// run a nested job of the subreport's records, which the engine hands to
// a format instance of the library's own over the subreport's layout
// (one for each subreport object, made at its first use and ended with
// the instance that made it), writing to the same output.
#include "engines/exportlibs/ExportLibraryApi.h"
#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "engines/exportlibs/FormatLibraryState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lmxfrecords {

// Bounds on what the report table may hold; past them the instance is
// refused with a message.
struct ReportLayoutLimits {
    uint32_t maxAreas = 1024;
    uint32_t maxSectionsPerArea = 1024;
    uint32_t maxObjectsPerSection = 4096;
    uint32_t maxGridGroupings = 100;
    uint32_t maxGridSummaries = 100;
    // Subreports within subreports, the main report's counted as 1, and
    // the in-place subreports of the whole table.
    uint32_t maxSubreportDepth = 8;
    uint32_t maxSubreports = 256;
};

// Object kinds as the object record gives them (offset 22).
constexpr uint16_t FieldObjectKind = 0;
constexpr uint16_t TextObjectKind = 2;
constexpr uint16_t SubreportObjectKind = 6;
constexpr uint16_t GridObjectKind = 7;
// Area kinds (offset 6).
constexpr uint16_t ReportHeaderArea = 0;
constexpr uint16_t PageHeaderArea = 1;
constexpr uint16_t GroupHeaderArea = 2;
constexpr uint16_t DetailArea = 3;
constexpr uint16_t GroupFooterArea = 4;
constexpr uint16_t PageFooterArea = 6;
constexpr uint16_t ReportFooterArea = 7;

// Export value types (a field definition record's, offset 16).
// 0 to 5 are whole numbers of 8, 16 and 32 bits, signed and not.
namespace ExportValueType {
constexpr uint16_t Number = 6;
constexpr uint16_t Currency = 7;
constexpr uint16_t Boolean = 8;
constexpr uint16_t Date = 9;
constexpr uint16_t String = 10;
constexpr uint16_t Memo = 11;
constexpr uint16_t Time = 12;
constexpr uint16_t DateTime = 13;
} // namespace ExportValueType

// How the design of a field object shows a number (its field format
// record's number format, before condition formulas).
struct ReportNumberFormat {
    uint16_t decimalPlaces = 2;
    bool thousandsSeparators = true;
    // Empty when the format shows no currency symbol.
    std::u16string currencySymbol;
    bool currencyLeading = true;
};

struct ReportObject {
    uint32_t handle = 0;
    uint16_t kind = 0;
    int32_t left = 0;
    int32_t width = 0;
    // What a heading names the object by: a field object's field as the
    // report names it (orders.order_id, Amount: the field's formula form
    // without its braces and its kind's sign), a text object by its own
    // name.
    std::u16string name;
    // The export value type of its value; a text object's is a string's.
    uint16_t valueType = ExportValueType::String;
    // A display string (or its formula) shows the value as a text of its
    // own making.
    bool shownAsText = false;
    ReportNumberFormat number;
};

// A cross-tab or grid as its grid object record describes it: its
// groupings and its summaries' value types (the field definitions' export
// value types), which say how the grid record's cells read.
struct ReportGrid {
    // The grid object record, by which the job hands out its contents.
    uint32_t handle = 0;
    uint16_t rowGroupings = 0;
    uint16_t columnGroupings = 0;
    std::vector<uint16_t> summaryTypes;
};

struct ReportLayout;

// An in-place subreport: its object record (by which the job exports it),
// its left edge and its own report's layout. On-demand subreports, which
// show only their caption, are not kept.
struct ReportSubreport {
    uint32_t handle = 0;
    int32_t left = 0;
    std::shared_ptr<const ReportLayout> layout;
};

// A section's objects that show a value (fields and texts), by their left
// edge, its cross-tabs and grids in list order, and its in-place
// subreports by their left edge.
struct ReportSection {
    uint32_t handle = 0;
    std::vector<ReportObject> objects;
    std::vector<ReportGrid> grids;
    std::vector<ReportSubreport> subreports;
};

struct ReportArea {
    uint32_t handle = 0;
    uint16_t kind = 0;
    // The group's number from 1 for group areas, else 0.
    uint16_t group = 0;
    std::vector<ReportSection> sections;
};

struct ReportLayout {
    std::vector<ReportArea> areas;
    uint16_t groups = 0;
};

// The detail sections' objects that show a value, in the order
// detailValues hands out their values.
std::vector<const ReportObject*> DetailObjects(const ReportLayout& layout);

// The layout of the report record `report` in `table`; false with the
// reason for a record that is missing, damaged or past the limits.
bool ReadReportLayout(const XRObjectTable* table, uint32_t report, ReportLayout& layout, std::string& why,
    const ReportLayoutLimits& limits = ReportLayoutLimits());

// The job's services a format calls on.
class JobServices {
public:
    // From the callback record StartJob was given: false when it is short
    // or lacks an entry the formats need.
    bool bind(const XRObjectTable* table, uint32_t callbackRecord);
    // Makes the area's sections current for the record (their formulas
    // evaluated); leave undoes it.
    int32_t enterArea(uint32_t area);
    int32_t leave();
    // The value of a field or text object as the report shows it; a
    // duplicate the report suppresses comes out empty. The view is of the
    // job's table, and holds only until the job is next called.
    int32_t shownValue(uint32_t object, exportlibs::WideTextView& text)
    {
        // Inline: it is asked for every value.
        text = exportlibs::WideTextView();
        uint32_t record = 0;
        uint16_t duplicate = 0;
        const int32_t status = m_getFormattedFieldValue(
            m_job, object, reinterpret_cast<uintptr_t>(&record), reinterpret_cast<uintptr_t>(&duplicate));
        if (status != XR_OK)
            return status;
        if (duplicate)
            return XR_OK;
        const exportlibs::RecordView value(exportlibs::ResolveBlock(m_table, record));
        if (value.size() < XR_FORMATTED_VALUE_SIZE)
            return XR_BAD_ARGUMENT;
        const uint32_t handle
            = exportlibs::ReadField(value.bytes(), XR_FORMATTED_VALUE_SIZE, XR_ExportFormattedValueRecord_text, 4);
        return exportlibs::ResolveWideText(m_table, handle, text) ? XR_OK : XR_BAD_ARGUMENT;
    }
    int32_t shownValue(uint32_t object, std::u16string& text);
    // The value of a field object as the record holds it, its bytes as the
    // field's value type lays them out, null for no value; it holds only
    // until the job is next called. XR_NOT_IMPLEMENTED when the engine
    // gave no such service.
    int32_t heldValue(uint32_t object, const void*& value);
    // Appends to the output item's buffer; flush writes it through the job.
    void write(std::string_view bytes) { m_pending += bytes; }
    int32_t flush();
    int32_t flushAbove(size_t threshold) { return m_pending.size() >= threshold ? flush() : XR_OK; }
    // The record-position record the engine named (its handle in the job's
    // table): record number (from 0; also 0 at the end of the data), group headers and footers that
    // begin and end at it, and whether it is the last.
    struct Position {
        uint32_t record = 0;
        uint16_t headers = 0;
        uint16_t footers = 0;
        bool last = false;
    };
    bool position(uint32_t handle, Position& out) const;
    // The values of the detail sections' objects for the record, from
    // left to right, section by section; a failure leaves its message in
    // `error`. With `whileCurrent`, it is called for each detail area
    // after its values were read, while its sections are still current
    // (`last`: no detail area follows), and its failure ends the call.
    using AreaStep = std::function<int32_t(const ReportArea& area, bool last)>;
    int32_t detailValues(const ReportLayout& layout, const Position& position, std::vector<std::u16string>& values,
        std::string& error, const AreaStep& whileCurrent = nullptr);
    // The same values each handed to `take` (called with a
    // `const exportlibs::WideTextView&`) as soon as it is had, while its
    // view holds. A template, so that a format's step is called directly.
    template <typename Take>
    int32_t detailValues(const ReportLayout& layout, const Position& position, Take&& take, std::string& error,
        const AreaStep& whileCurrent = nullptr);
    // Runs the nested job of `subreport` while its section is current,
    // after writing what is pending; XR_NOT_IMPLEMENTED when the engine
    // gave no subreport service. A failure leaves its message in `error`.
    int32_t exportSubreport(const ReportSubreport& subreport, std::string& error);
    // The subreports of the sections of `area`, in section order.
    static std::vector<const ReportSubreport*> subreportsOf(const ReportArea& area);
    // What gives the format instance of a subreport's nested job (0: none
    // could be made); the library sets it when a job starts.
    using NestedInstances = std::function<uint32_t(const ReportSubreport& subreport)>;
    void setNestedInstances(NestedInstances nested) { m_nested = std::move(nested); }
    // A report without records still gets one call, at the end of the
    // data, where no value is had: the formats make no line of it.
    static bool isNoRecord(const Position& position, const std::vector<std::u16string>& values);
    // The same for a record of which `anyShown` tells whether a value was
    // not empty.
    static bool isNoRecord(const Position& position, bool anyShown);
    // The computed contents of a grid (its grid object record's handle):
    // the grid record's handle in table(), 0 for a grid without contents.
    int32_t gridRecord(uint32_t gridObject, uint32_t& record);
    const XRObjectTable* table() const { return m_table; }

private:
    // A failure of detailValues: its message, and the sections left
    // when a value could not be had.
    int32_t cannotEnter(const Position& position, int32_t status, std::string& error);
    int32_t cannotShow(const Position& position, int32_t status, std::string& error);
    static const ReportArea* lastDetailArea(const ReportLayout& layout);

    const XRObjectTable* m_table = nullptr;
    uint32_t m_job = 0;
    XRJobEntry2 m_enterSectionGroup = nullptr;
    XRJobEntry0 m_leaveSection = nullptr;
    XRJobEntry3 m_getFormattedFieldValue = nullptr;
    XRJobEntry3 m_getFieldValue = nullptr;
    XRJobEntry4 m_writeItem = nullptr;
    XRJobEntry2 m_getGridRecord = nullptr;
    XRJobEntry2 m_exportSubreport = nullptr;
    NestedInstances m_nested;
    std::string m_pending;
};

template <typename Take>
int32_t JobServices::detailValues(
    const ReportLayout& layout, const Position& position, Take&& take, std::string& error, const AreaStep& whileCurrent)
{
    const ReportArea* lastDetail = whileCurrent ? lastDetailArea(layout) : nullptr;
    exportlibs::WideTextView value;
    for (const ReportArea& area : layout.areas) {
        if (area.kind != DetailArea)
            continue;
        if (const int32_t status = enterArea(area.handle))
            return cannotEnter(position, status, error);
        for (const ReportSection& section : area.sections) {
            for (const ReportObject& object : section.objects) {
                if (const int32_t status = shownValue(object.handle, value))
                    return cannotShow(position, status, error);
                take(static_cast<const exportlibs::WideTextView&>(value));
            }
        }
        if (whileCurrent) {
            if (const int32_t status = whileCurrent(area, &area == lastDetail)) {
                (void)leave();
                return status;
            }
        }
        if (const int32_t status = leave())
            return status;
    }
    return XR_OK;
}

// What one format does with the report's records.
class RecordFormat {
public:
    virtual ~RecordFormat() = default;
    virtual int32_t startJob(JobServices&) { return XR_OK; }
    virtual int32_t processRecord(JobServices& job, const JobServices::Position& position) = 0;
    virtual int32_t endJob(JobServices&) { return XR_OK; }
    // A format of the same options for the nested jobs of `subreport`
    // (its layout is set by the caller); none from a format that does not
    // export subreports.
    virtual std::unique_ptr<RecordFormat> makeNested(const ReportSubreport&) const { return nullptr; }

    ReportLayout layout;
    // The library's own message of its last failure.
    std::string error;
};

// One format library: its one format and its output item.
struct RecordLibraryDescription {
    const char16_t* formatName;
    const char16_t* fileName;
    const char16_t* mediaType;
    const char16_t* extension;
    // A format for the options the host gives (null: the defaults); null
    // with the reason in `why` for options it refuses.
    std::unique_ptr<RecordFormat> (*makeFormat)(const void* options, std::string& why);
};

// The entry points' bodies, shared by the record libraries.
uint32_t GetExportFormats(const RecordLibraryDescription& library, const XRObjectTable** table);
int32_t InitExportFormat(const RecordLibraryDescription& library, const XRObjectTable* reportTable,
    uint32_t reportRecord, uint32_t formatIndex, void* options, uint32_t* formatInstance,
    const XRObjectTable** itemTable, uint32_t* outputItems);
int32_t TermExportFormat(uint32_t formatInstance);
void TerminateLibrary();
int32_t StartJob(uint32_t formatInstance, const XRObjectTable* table, uint32_t callbackRecord);
int32_t EndJob(uint32_t formatInstance);
int32_t ProcessRecordEx(uint32_t formatInstance, uint32_t positionRecord);
const void* GetErrorText(uint32_t formatInstance);

} // namespace lmxfrecords

// The entry points of a record library described by `description` (a
// RecordLibraryDescription of the module).
#define LMXF_RECORD_LIBRARY_ENTRY_POINTS(description) \
    LMXF_FIXED_ENTRY_POINTS \
    LMXF_EXPORTED int32_t XRFTerminateW(void) \
    { \
        lmxfrecords::TerminateLibrary(); \
        return XR_OK; \
    } \
    LMXF_EXPORTED uint32_t XRFGetExportFormatsW(const XRObjectTable** table) \
    { \
        return lmxfrecords::GetExportFormats(description, table); \
    } \
    LMXF_EXPORTED int32_t XRFInitExportFormatW(uint32_t, const XRObjectTable* reportTable, uint32_t reportRecord, \
        uint32_t formatIndex, void* options, uint32_t* formatInstance, const XRObjectTable** itemTable, \
        uint32_t* outputItems) \
    { \
        return lmxfrecords::InitExportFormat(description, reportTable, reportRecord, formatIndex, options, \
            formatInstance, itemTable, outputItems); \
    } \
    LMXF_EXPORTED int32_t XRFTermExportFormatW(uint32_t formatInstance, uint32_t) \
    { \
        return lmxfrecords::TermExportFormat(formatInstance); \
    } \
    LMXF_EXPORTED int32_t XRFStartJobW(uint32_t formatInstance, const XRObjectTable* table, uint32_t callbackRecord) \
    { \
        return lmxfrecords::StartJob(formatInstance, table, callbackRecord); \
    } \
    LMXF_EXPORTED int32_t XRFEndJobW(uint32_t formatInstance) { return lmxfrecords::EndJob(formatInstance); } \
    LMXF_EXPORTED int32_t XRFProcessRecordExW(uint32_t formatInstance, uint32_t positionRecord) \
    { \
        return lmxfrecords::ProcessRecordEx(formatInstance, positionRecord); \
    } \
    LMXF_EXPORTED const void* XRFGetErrorTextW(uint32_t formatInstance) \
    { \
        return lmxfrecords::GetErrorText(formatInstance); \
    }
