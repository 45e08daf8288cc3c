/*
 * Turns the engine's record table into a ReportLayout tree and drives a RecordFormat over it, with
 * one Instance kept per handle in a shared state. InitExportFormat builds the format and its
 * layout, StartJob binds the job's callbacks, and ProcessRecordEx and EndJob then work through
 * those bindings, so they need a StartJob first. Output gathers in the JobServices buffer and is
 * written at the end of StartJob and EndJob, after a record once the buffer is large enough, and
 * before a subreport runs. Subreports get instances of their own in the same state, which
 * TermExportFormat ends along with their parent.
 */
#include "engines/exportlibs/records/RecordExportLibrary.h"

#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/exportlibs/FormatLibraryState.h"

#include <algorithm>
#include <map>
#include <new>

using namespace exportlibs;

namespace lmxfrecords {

namespace {

// The entry's kind word: the engine walks the records.
constexpr uint32_t RecordExportKind = 1;
constexpr uint16_t OutputItem = 0;
// The job takes a piece's length as a 16-bit number, so this is the longest piece one write can
// carry; flush splits anything longer.
constexpr size_t MaxWrite = 0xFFFF;
// How much output is gathered before it goes to the item.
constexpr size_t FlushThreshold = 1 << 16;

// What one handle stands for between InitExportFormat and TermExportFormat. The nested map holds
// handles, not instances: the nested instances live in the shared state, so erasing the parent
// alone does not end them.
struct Instance : FormatInstanceBase {
    const RecordLibraryDescription* library = nullptr;
    std::unique_ptr<RecordFormat> format;
    JobServices job;
    // The instances of the subreports' nested jobs, by subreport object.
    std::map<uint32_t, uint32_t> nested;

    // A format's own failure carries its message.
    int32_t result(int32_t status)
    {
        // Passes the status through unchanged and only fills in the error text. A cancelled job is
        // not a failure of the format, so it takes no message from it.
        if (status != XR_OK && status != XR_CANCELLED && format && !format->error.empty())
            errorText.assign(format->error.begin(), format->error.end());
        return status;
    }
};

FormatLibraryState<Instance>& state()
{
    // A function-local static is built at the first call, so it does not depend on the order in
    // which static objects of other source files are initialised.
    static FormatLibraryState<Instance> s;
    return s;
}

Instance* instanceOf(uint32_t handle)
{
    return state().find(handle);
}

// The instance that exports the nested jobs of `subreport` for `parent`,
// made at the first call; 0 when it cannot be made.
uint32_t nestedInstance(Instance& parent, const ReportSubreport& subreport)
{
    const auto found = parent.nested.find(subreport.handle);
    // A subreport in a detail section comes up once per record, and each time the same instance
    // serves it. Only successes are remembered, so a subreport for which no instance could be made
    // is tried again at the next call.
    if (found != parent.nested.end())
        return found->second;
    try {
        auto instance = std::make_unique<Instance>();
        instance->library = parent.library;
        // The base class's makeNested gives null, so a format that does not override it ends here
        // with 0, and exportSubreport turns that into a failure.
        instance->format = parent.format->makeNested(subreport);
        if (!instance->format || !subreport.layout)
            return 0;
        // The nested format works on its own copy of the layout, which was read and checked
        // together with the main report's; the table is not read again.
        instance->format->layout = *subreport.layout;
        // The state hands these out with every new instance. The main instance's caller receives
        // them from InitExportFormat, while for a nested one they are dropped.
        const XRObjectTable* items = nullptr;
        uint32_t itemList = 0;
        const RecordLibraryDescription& library = *parent.library;
        const uint32_t handle = state().add(
            std::move(instance), library.fileName, library.mediaType, library.extension, &items, &itemList);
        parent.nested.emplace(subreport.handle, handle);
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool readGrid(const XRObjectTable* table, uint32_t handle, ReportGrid& grid, std::string& why,
    const ReportLayoutLimits& limits)
{
    const RecordView record(ResolveBlock(table, handle));
    if (!record.valid() || record.size() < XR_GRID_OBJECT_SIZE) {
        why = "a grid object record is missing or short";
        return false;
    }
    const uint32_t rows = record.u(XR_ExportGridObjectRecord_rowHeadingCount, 2);
    const uint32_t columns = record.u(XR_ExportGridObjectRecord_columnHeadingCount, 2);
    const uint32_t summaries = record.u(XR_ExportGridObjectRecord_summaryCount, 2);
    // Entry 0 of each heading list is the grand total.
    if (rows == 0 || columns == 0 || rows - 1 > limits.maxGridGroupings || columns - 1 > limits.maxGridGroupings
        || summaries > limits.maxGridSummaries) {
        why = "a grid object record holds more groupings or summaries than the library takes";
        return false;
    }
    grid.handle = handle;
    // The count includes the grand total, so 3 row headings make 2 groupings. The check above has
    // ruled out 0, for which the unsigned subtraction would wrap round to a huge number.
    grid.rowGroupings = static_cast<uint16_t>(rows - 1);
    grid.columnGroupings = static_cast<uint16_t>(columns - 1);
    std::vector<uint32_t> definitions;
    if (!ResolveHandleArray(table, record.u(XR_ExportGridObjectRecord_summaries, 4), summaries, definitions)) {
        why = "a grid's summary list is missing or short";
        return false;
    }
    // One type is kept for each summary, in list order, so a position in summaryTypes is the
    // summary's position in the grid. A bad definition therefore refuses the whole grid, as
    // leaving it out would shift the types after it.
    for (uint32_t definition : definitions) {
        const RecordView summary(ResolveBlock(table, definition));
        if (!summary.valid() || summary.size() < XR_FIELD_DEFINITION_SIZE) {
            why = "a grid summary's field definition is missing or short";
            return false;
        }
        grid.summaryTypes.push_back(static_cast<uint16_t>(summary.u(XR_FieldDefinition_valueType, 2)));
    }
    return true;
}

// The name a heading gives the field of formula form `form`: "{x}" as x
// without a leading kind sign (@ formula, ? parameter, # running total,
// % SQL expression); a form of another shape (a special field's keyword,
// a summary's call) as it is.
std::u16string headingOfFormulaForm(std::u16string form)
{
    // The first closing brace must also be the last character. "{a} + {b}" has its first one at
    // index 2 of 9 characters, so it is an expression and not a single field, and comes back
    // whole.
    if (form.size() < 2 || form.front() != u'{' || form.find(u'}') != form.size() - 1)
        return form;
    form = form.substr(1, form.size() - 2);
    // "{@Total}" has become "@Total" by now and ends as "Total". "{}" has become empty, so
    // emptiness is tested before the first character is looked at. Only one sign is removed.
    if (!form.empty() && std::u16string_view(u"@?#%").find(form.front()) != std::u16string_view::npos)
        form.erase(0, 1);
    return form;
}

// What a field object's records tell of its field: its name, its value
// type, whether it shows a display string and its number format. A record
// missing or short leaves what it would tell as the defaults: the object
// still exports its shown value.
void readFieldOf(const XRObjectTable* table, const RecordView& object, ReportObject& read)
{
    // The display string is read first and by itself, so it is known even when the field's own
    // records below are missing.
    const RecordView objectFormat(ResolveBlock(table, object.u(XR_ExportObjectRecord_format, 4)));
    if (objectFormat.valid() && objectFormat.size() >= XR_OBJECT_FORMAT_SIZE)
        read.shownAsText = objectFormat.u(XR_ObjectFormat_displayString, 4) != 0
            || objectFormat.u(XR_ObjectFormat_displayStringFormula, 4) != 0;
    const RecordView info(ResolveBlock(table, object.u(XR_ExportObjectRecord_kindRecord, 4)));
    // Both the definition and the number format are reached through this record, so without it
    // there is nothing more to read.
    if (!info.valid() || info.size() < XR_FIELD_FORMAT_INFO_SIZE)
        return;
    const RecordView definition(ResolveBlock(table, info.u(XR_FieldFormatInfo_definition, 4)));
    // A bad definition does not return: the number format below does not depend on it and is still
    // read.
    if (definition.valid() && definition.size() >= XR_FIELD_DEFINITION_SIZE) {
        std::u16string form;
        if (ResolveWideString(table, definition.u(XR_FieldDefinition_name, 4), form))
            read.name = headingOfFormulaForm(std::move(form));
        read.valueType = static_cast<uint16_t>(definition.u(XR_FieldDefinition_valueType, 2));
    }
    const RecordView format(ResolveBlock(table, info.u(XR_FieldFormatInfo_format, 4)));
    if (!format.valid() || format.size() < XR_FIELD_FORMAT_SIZE)
        return;
    const RecordView number(ResolveBlock(table, format.u(XR_ExportFieldFormatRecord_number, 4)));
    if (!number.valid() || number.size() < XR_NUMBER_FORMAT_SIZE)
        return;
    read.number.decimalPlaces = static_cast<uint16_t>(number.u(XR_NumberFormat_decimalPlaces, 2));
    read.number.thousandsSeparators = number.u(XR_NumberFormat_thousandsSeparators, 4) != 0;
    // 1 a fixed, 2 a floating symbol; positions 0 and 1 lead.
    const uint32_t symbolType = number.u(XR_NumberFormat_currencySymbolType, 2);
    // With any other symbol type the symbol stays empty, which stands for a number shown without
    // one. A symbol whose text cannot be resolved is cleared to the same state, so no partial text
    // is left.
    if ((symbolType == 1 || symbolType == 2)
        && !ResolveWideString(table, number.u(XR_NumberFormat_currencySymbol, 4), read.number.currencySymbol))
        read.number.currencySymbol.clear();
    read.number.currencyLeading = number.u(XR_NumberFormat_currencyPositionType, 2) <= 1;
}

// `subreports` counts the subreports read so far in the whole table.
bool readLayout(const XRObjectTable* table, uint32_t report, ReportLayout& layout, std::string& why,
    const ReportLayoutLimits& limits, uint32_t depth, uint32_t& subreports);

// An in-place subreport's object and its report's layout; an on-demand
// one is left out (`kept` false).
bool readSubreport(const XRObjectTable* table, const RecordView& object, uint32_t handle, ReportSubreport& subreport,
    bool& kept, std::string& why, const ReportLayoutLimits& limits, uint32_t depth, uint32_t& subreports)
{
    // The return value tells only whether the table could be read. The caller must look at `kept`
    // as well, since a subreport that is left out also returns true.
    kept = false;
    const RecordView record(ResolveBlock(table, object.u(XR_ExportObjectRecord_kindRecord, 4)));
    if (!record.valid() || record.size() < XR_SUBREPORT_SIZE) {
        why = "a subreport record is missing or short";
        return false;
    }
    // This comes before the depth and count checks, so on-demand subreports use up neither limit
    // and their reports are not read.
    if (record.u(XR_Subreport_onDemand, 4) != 0)
        return true;
    // The main report is at depth 1. With the limit of 8, a subreport found at depth 7 is still
    // read, at depth 8, and one found inside that is refused. This also ends the recursion for a
    // report that contains itself.
    if (depth >= limits.maxSubreportDepth) {
        why = "subreports are nested deeper than the library takes";
        return false;
    }
    // Each subreport is read whole, so a table that names one report from
    // many places is bounded too.
    if (++subreports > limits.maxSubreports) {
        why = "the report holds more subreports than the library takes";
        return false;
    }
    // Held by shared pointer, so copying a layout, as nestedInstance does, shares the layouts of
    // the subreports within it instead of copying the whole tree.
    auto layout = std::make_shared<ReportLayout>();
    // The counter goes down by reference, so subreports at every level add to one total for the
    // table.
    if (!readLayout(table, record.u(XR_Subreport_report, 4), *layout, why, limits, depth + 1, subreports))
        return false;
    subreport.handle = handle;
    subreport.left = static_cast<int32_t>(object.u(XR_ExportObjectRecord_left, 4));
    subreport.layout = std::move(layout);
    kept = true;
    return true;
}

// Sorts a section's objects into three lists by kind. It calls readSubreport, which calls
// readLayout, which comes back here one level deeper. On failure the section is left half filled,
// and the callers give up the whole layout.
bool readSection(const XRObjectTable* table, uint32_t handle, ReportSection& section, std::string& why,
    const ReportLayoutLimits& limits, uint32_t depth, uint32_t& subreports)
{
    const RecordView record(ResolveBlock(table, handle));
    if (!record.valid() || record.size() < XR_SECTION_SIZE) {
        why = "a section record is missing or short";
        return false;
    }
    section.handle = handle;
    const uint32_t count = record.u(XR_ExportSectionRecord_objectCount, 2);
    // Checked before the list is resolved, so a count past the limit never sizes the handle
    // vector.
    if (count > limits.maxObjectsPerSection) {
        why = "a section holds more objects than the library takes";
        return false;
    }
    std::vector<uint32_t> objects;
    if (!ResolveHandleArray(table, record.u(XR_ExportSectionRecord_objects, 4), count, objects)) {
        why = "a section's object list is missing or short";
        return false;
    }
    for (uint32_t handleOfObject : objects) {
        const RecordView object(ResolveBlock(table, handleOfObject));
        if (!object.valid() || object.size() < XR_OBJECT_SIZE) {
            why = "an object record is missing or short";
            return false;
        }
        const auto kind = static_cast<uint16_t>(object.u(XR_ExportObjectRecord_kind, 2));
        if (kind == GridObjectKind) {
            ReportGrid grid;
            if (!readGrid(table, object.u(XR_ExportObjectRecord_kindRecord, 4), grid, why, limits))
                return false;
            section.grids.push_back(std::move(grid));
            continue;
        }
        if (kind == SubreportObjectKind) {
            ReportSubreport subreport;
            bool kept = false;
            if (!readSubreport(table, object, handleOfObject, subreport, kept, why, limits, depth, subreports))
                return false;
            if (kept)
                section.subreports.push_back(std::move(subreport));
            continue;
        }
        // Lines, boxes and whatever else is neither field nor text have no value to export. They
        // are skipped without failing the report.
        if (kind != FieldObjectKind && kind != TextObjectKind)
            continue;
        // The reference points into the vector and would dangle after the next emplace_back, so it
        // is used only within this pass of the loop.
        ReportObject& read = section.objects.emplace_back();
        read.handle = handleOfObject;
        read.kind = kind;
        // The record's field is read unsigned, and the cast restores the sign: 0xFFFFFFFF becomes
        // -1 and sorts before 0.
        read.left = static_cast<int32_t>(object.u(XR_ExportObjectRecord_left, 4));
        read.width = static_cast<int32_t>(object.u(XR_ExportObjectRecord_width, 4));
        // A text object is named by its object record and keeps the default value type, a string.
        // A name that cannot be resolved becomes empty and does not refuse the report.
        if (kind == FieldObjectKind)
            readFieldOf(table, object, read);
        else if (!ResolveWideString(table, object.u(XR_ExportObjectRecord_name, 4), read.name))
            read.name.clear();
    }
    // Left edges 300, 100, 100 come out as second, third, first: the stable sort keeps list order
    // between equal edges. DetailObjects and detailValues both walk this order, so the sort must
    // be finished before either is used. Grids are not sorted.
    std::stable_sort(section.objects.begin(), section.objects.end(),
        [](const ReportObject& a, const ReportObject& b) { return a.left < b.left; });
    std::stable_sort(section.subreports.begin(), section.subreports.end(),
        [](const ReportSubreport& a, const ReportSubreport& b) { return a.left < b.left; });
    return true;
}

} // namespace

namespace {

// Appends to `layout` without emptying it first, so the callers pass a fresh one. On failure it
// holds whatever was read up to then, and the callers throw it away.
bool readLayout(const XRObjectTable* table, uint32_t report, ReportLayout& layout, std::string& why,
    const ReportLayoutLimits& limits, uint32_t depth, uint32_t& subreports)
{
    try {
        const RecordView record(ResolveBlock(table, report));
        if (!record.valid() || record.size() < XR_REPORT_SIZE) {
            why = "the report record is missing or short";
            return false;
        }
        const uint32_t count = record.u(XR_ExportReportRecord_areaCount, 2);
        if (count > limits.maxAreas) {
            why = "the report holds more areas than the library takes";
            return false;
        }
        std::vector<uint32_t> areas;
        if (!ResolveHandleArray(table, record.u(XR_ExportReportRecord_areas, 4), count, areas)) {
            why = "the report's area list is missing or short";
            return false;
        }
        for (uint32_t handle : areas) {
            const RecordView area(ResolveBlock(table, handle));
            if (!area.valid() || area.size() < XR_AREA_SIZE) {
                why = "an area record is missing or short";
                return false;
            }
            ReportArea read;
            read.handle = handle;
            read.kind = static_cast<uint16_t>(area.u(XR_ExportAreaRecord_kind, 2));
            // Only group areas have their kind record read here. Group number 0 is refused because
            // 0 is the value that marks an area without a group.
            if (read.kind == GroupHeaderArea || read.kind == GroupFooterArea) {
                const RecordView group(ResolveBlock(table, area.u(XR_ExportAreaRecord_kindRecord, 4)));
                if (!group.valid() || group.size() < XR_GROUP_SIZE || group.u(XR_Group_number, 2) == 0) {
                    why = "a group area's group record is missing or short";
                    return false;
                }
                read.group = static_cast<uint16_t>(group.u(XR_Group_number, 2));
                // This is the highest number seen, not a count of areas: group areas numbered 1,
                // 2, 2 and 1 give 2.
                layout.groups = std::max(layout.groups, read.group);
            }
            const uint32_t sectionCount = area.u(XR_ExportAreaRecord_sectionCount, 2);
            if (sectionCount > limits.maxSectionsPerArea) {
                why = "an area holds more sections than the library takes";
                return false;
            }
            std::vector<uint32_t> sections;
            if (!ResolveHandleArray(table, area.u(XR_ExportAreaRecord_sections, 4), sectionCount, sections)) {
                why = "an area's section list is missing or short";
                return false;
            }
            for (uint32_t sectionHandle : sections) {
                ReportSection section;
                if (!readSection(table, sectionHandle, section, why, limits, depth, subreports))
                    return false;
                read.sections.push_back(std::move(section));
            }
            layout.areas.push_back(std::move(read));
        }
    } catch (const std::bad_alloc&) {
        why = "Memory full.";
        return false;
    }
    return true;
}

} // namespace

std::vector<const ReportObject*> DetailObjects(const ReportLayout& layout)
{
    // The pointers go into `layout` and hold only while it is neither changed nor destroyed. Entry
    // i belongs to value i of detailValues, since both walk areas, sections and objects the same
    // way.
    std::vector<const ReportObject*> objects;
    for (const ReportArea& area : layout.areas) {
        if (area.kind != DetailArea)
            continue;
        for (const ReportSection& section : area.sections) {
            for (const ReportObject& object : section.objects)
                objects.push_back(&object);
        }
    }
    return objects;
}

bool ReadReportLayout(const XRObjectTable* table, uint32_t report, ReportLayout& layout, std::string& why,
    const ReportLayoutLimits& limits)
{
    // Emptied first, because reading appends: a layout used before would otherwise keep its old
    // areas and its old highest group number.
    layout = ReportLayout();
    why.clear();
    uint32_t subreports = 0;
    if (readLayout(table, report, layout, why, limits, 1, subreports))
        return true;
    // A refused table leaves nothing half read.
    layout = ReportLayout();
    return false;
}

bool JobServices::bind(const XRObjectTable* table, uint32_t callbackRecord)
{
    // Nothing is stored before the record has passed this check, so a short record leaves the
    // earlier bindings as they were.
    const RecordView record(ResolveBlock(table, callbackRecord));
    if (!record.valid() || record.size() < XR_CALLBACK_RECORD_SIZE)
        return false;
    m_table = table;
    m_job = record.u(XR_CallbackRecord_handle, 4);
    // Each service is a handle in the callback record, resolved in the same table. The casts below
    // give every entry its number of arguments and must match the service behind that slot.
    auto entry = [&](uint32_t offset) { return ResolveEntry(table, record.u(offset, 4)); };
    m_enterSectionGroup = reinterpret_cast<XRJobEntry2>(entry(XR_CallbackRecord_entry0));
    m_leaveSection = reinterpret_cast<XRJobEntry0>(entry(XR_CallbackRecord_entry1));
    m_getFormattedFieldValue = reinterpret_cast<XRJobEntry3>(entry(XR_CallbackRecord_entry3));
    // Only the formats that keep values as their types call on it.
    m_getFieldValue = reinterpret_cast<XRJobEntry3>(entry(XR_CallbackRecord_entry4));
    m_writeItem = reinterpret_cast<XRJobEntry4>(entry(XR_CallbackRecord_entry7));
    // Only the formats that show grids call on it.
    m_getGridRecord = reinterpret_cast<XRJobEntry2>(entry(XR_CallbackRecord_entry14));
    // Only reports with in-place subreports call on it.
    m_exportSubreport = reinterpret_cast<XRJobEntry2>(entry(XR_CallbackRecord_entry21));
    // Bytes that a previous job of this instance gathered but did not write must not turn up at
    // the start of this one's output.
    m_pending.clear();
    // Only these four are required. The other three may be null, and the methods that use them
    // test for that and return XR_NOT_IMPLEMENTED.
    return m_enterSectionGroup && m_leaveSection && m_getFormattedFieldValue && m_writeItem;
}

// Each successful call needs a matching leave. After entering an area, detailValues leaves it on
// each of its returns, also when a value or the caller's step fails.
int32_t JobServices::enterArea(uint32_t area)
{
    return m_enterSectionGroup(m_job, area, 1);
}

int32_t JobServices::leave()
{
    return m_leaveSection(m_job);
}

int32_t JobServices::shownValue(uint32_t object, std::u16string& text)
{
    // The view ends with the next call to the job, so the text is copied out here and the caller
    // may keep it.
    WideTextView seen;
    const int32_t status = shownValue(object, seen);
    CopyWideText(seen, text);
    return status;
}

int32_t JobServices::heldValue(uint32_t object, const void*& value)
{
    // Set before the service is looked at, so the caller gets null and not an old pointer when
    // there is no service.
    value = nullptr;
    if (!m_getFieldValue)
        return XR_NOT_IMPLEMENTED;
    // The service wants a place for this flag, but it is not looked at: unlike shownValue, a
    // suppressed duplicate still gives its value here.
    uint16_t duplicate = 0;
    return m_getFieldValue(
        m_job, object, reinterpret_cast<uintptr_t>(&value), reinterpret_cast<uintptr_t>(&duplicate));
}

int32_t JobServices::detailValues(const ReportLayout& layout, const Position& position,
    std::vector<std::u16string>& values, std::string& error, const AreaStep& whileCurrent)
{
    // The texts of the last record are read into again: a record's values
    // then take no storage of their own.
    size_t read = 0;
    // Overwrites the strings from the front and adds a new one only past the end, so `read` and
    // not the vector's size tells how many values belong to this record.
    const auto readInto = [&](const WideTextView& value) {
        if (read == values.size())
            values.emplace_back();
        CopyWideText(value, values[read++]);
    };
    // Cuts off the last record's leftovers before the caller's step sees the vector. With two
    // detail areas of 3 and 2 objects, the vector arrives with 5 strings, and the first step must
    // see only the 3 just read.
    const auto keepRead = [&](const ReportArea& area, bool last) {
        values.resize(read);
        return whileCurrent ? whileCurrent(area, last) : XR_OK;
    };
    const int32_t status = detailValues(layout, position, readInto, error, keepRead);
    // Needed once more for a failure between two steps and for a layout without detail areas,
    // where keepRead has not trimmed the vector to what was read.
    values.resize(read);
    return status;
}

// Nothing was made current, so there is nothing to leave here, unlike in cannotShow.
int32_t JobServices::cannotEnter(const Position& position, int32_t status, std::string& error)
{
    error = "the detail sections cannot be made current for record " + std::to_string(position.record);
    return status;
}

// Leaves the area that was entered. The status of leaving is dropped so that the first failure is
// the one reported.
int32_t JobServices::cannotShow(const Position& position, int32_t status, std::string& error)
{
    (void)leave();
    error = "a value of record " + std::to_string(position.record) + " cannot be had";
    return status;
}

const ReportArea* JobServices::lastDetailArea(const ReportLayout& layout)
{
    // Searches from the back. detailValues compares the result by address with the area it is at,
    // so both must work on the same layout object.
    const auto found = std::find_if(
        layout.areas.rbegin(), layout.areas.rend(), [](const ReportArea& area) { return area.kind == DetailArea; });
    return found == layout.areas.rend() ? nullptr : &*found;
}

int32_t JobServices::exportSubreport(const ReportSubreport& subreport, std::string& error)
{
    if (!m_exportSubreport) {
        error = "the engine gave no service to export a subreport";
        return XR_NOT_IMPLEMENTED;
    }
    // Zero covers every reason for having no instance, from lack of memory to a format that makes
    // no nested ones, and all of them return the same status.
    const uint32_t nested = m_nested ? m_nested(subreport) : 0;
    if (!nested) {
        error = "no format instance could be made for a subreport";
        return XR_NO_MEMORY;
    }
    // The subreport's output follows what came before it.
    if (const int32_t status = flush())
        return status;
    // The nested instance has a JobServices with a buffer of its own. Anything still pending here
    // would reach the output behind the subreport's bytes, which is why the flush comes first.
    if (const int32_t status = m_exportSubreport(m_job, subreport.handle, nested)) {
        error = "a subreport's records cannot be exported";
        return status;
    }
    return XR_OK;
}

std::vector<const ReportSubreport*> JobServices::subreportsOf(const ReportArea& area)
{
    // Order is by section, and within a section by left edge as readSection sorted them. The
    // pointers go into `area` and live no longer than it does.
    std::vector<const ReportSubreport*> subreports;
    for (const ReportSection& section : area.sections) {
        for (const ReportSubreport& subreport : section.subreports)
            subreports.push_back(&subreport);
    }
    return subreports;
}

bool JobServices::isNoRecord(const Position& position, const std::vector<std::u16string>& values)
{
    // A report without detail objects gives an empty vector, for which any_of is false, so it
    // counts as showing nothing.
    return isNoRecord(
        position, std::any_of(values.begin(), values.end(), [](const std::u16string& value) { return !value.empty(); }));
}

// A report with a single record and no groups also has number 0, is last and begins no group. One
// value that is not empty is what marks it as a real record.
bool JobServices::isNoRecord(const Position& position, bool anyShown)
{
    // The first record has number 0 too, so the values tell.
    return position.record == 0 && position.last && position.headers == 0 && !anyShown;
}

int32_t JobServices::gridRecord(uint32_t gridObject, uint32_t& record)
{
    record = 0;
    if (!m_getGridRecord)
        return XR_NOT_IMPLEMENTED;
    return m_getGridRecord(m_job, gridObject, reinterpret_cast<uintptr_t>(&record));
}

int32_t JobServices::flush()
{
    const auto* data = reinterpret_cast<const uint8_t*>(m_pending.data());
    size_t left = m_pending.size();
    // 150000 pending bytes go out as pieces of 65535, 65535 and 18930. An empty buffer makes no
    // call at all.
    while (left > 0) {
        const auto piece = static_cast<uint16_t>(std::min(left, MaxWrite));
        uint16_t written = 0;
        const int32_t result = m_writeItem(
            m_job, OutputItem, piece, reinterpret_cast<uintptr_t>(&written), reinterpret_cast<uintptr_t>(data));
        if (result != XR_OK)
            return result;
        // The job can report success and still have taken fewer bytes than it was given; that
        // counts as a full disk.
        if (written != piece)
            return XR_DISK_FULL;
        data += piece;
        left -= piece;
    }
    m_pending.clear();
    return XR_OK;
}

bool JobServices::position(uint32_t handle, Position& out) const
{
    const RecordView record(ResolveBlock(m_table, handle));
    if (record.size() < XR_RECORD_POSITION_SIZE)
        return false;
    // Every field lies inside the size just checked, which is read once.
    const uint8_t* bytes = record.bytes();
    const auto field = [bytes](uint32_t offset, uint32_t width) {
        return ReadField(bytes, XR_RECORD_POSITION_SIZE, offset, width);
    };
    // `out` is filled only after the size check, so a false return leaves it untouched.
    out.record = field(XR_RecordPosition_recordNumber, 4);
    out.headers = static_cast<uint16_t>(field(XR_RecordPosition_groupHeaders, 2));
    out.footers = static_cast<uint16_t>(field(XR_RecordPosition_groupFooters, 2));
    out.last = field(XR_RecordPosition_lastRecord, 4) != 0;
    return true;
}

uint32_t GetExportFormats(const RecordLibraryDescription& library, const XRObjectTable** table)
{
    try {
        // The record formats write values: none of them reads a font's
        // realised height, the printer's settings or its device.
        return state().formatList(library.formatName, RecordExportKind, table, XR_PRINTER_UNUSED);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t InitExportFormat(const RecordLibraryDescription& library, const XRObjectTable* reportTable,
    uint32_t reportRecord, uint32_t formatIndex, void* options, uint32_t* formatInstance,
    const XRObjectTable** itemTable, uint32_t* outputItems)
{
    // The three places for results are tested before any work, since they are written only at the
    // very end.
    if (formatIndex != LibraryFormatIndex || !formatInstance || !itemTable || !outputItems)
        return XR_BAD_ARGUMENT;
    try {
        auto instance = std::make_unique<Instance>();
        // Only the address is kept, and nestedInstance reads through it later, so the description
        // must outlive the instance. The entry point macro passes one that belongs to the module.
        instance->library = &library;
        std::string why;
        instance->format = library.makeFormat(options, why);
        if (!instance->format)
            return XR_BAD_ARGUMENT;
        // The format has to exist by now because the layout is read straight into it. A failure
        // here destroys the new instance with its unique_ptr, and no handle is given out.
        if (!ReadReportLayout(reportTable, reportRecord, instance->format->layout, why))
            return XR_BAD_ARGUMENT;
        *formatInstance = state().add(
            std::move(instance), library.fileName, library.mediaType, library.extension, itemTable, outputItems);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return XR_OK;
}

int32_t TermExportFormat(uint32_t formatInstance)
{
    // The handles are copied out first, since erasing the instance destroys its map. Each nested
    // instance then goes through the same function, because it may have made nested ones itself.
    std::vector<uint32_t> nested;
    if (const Instance* instance = instanceOf(formatInstance)) {
        for (const auto& [subreport, handle] : instance->nested)
            nested.push_back(handle);
    }
    state().erase(formatInstance);
    for (uint32_t handle : nested)
        (void)TermExportFormat(handle);
    return XR_OK;
}

void TerminateLibrary()
{
    state().clear();
}

int32_t StartJob(uint32_t formatInstance, const XRObjectTable* table, uint32_t callbackRecord)
{
    Instance* instance = instanceOf(formatInstance);
    if (!instance)
        return XR_BAD_ARGUMENT;
    // Must come before the format's startJob, which may already enter areas, ask for values or
    // write.
    if (!instance->job.bind(table, callbackRecord))
        return instance->fail("the job's callback record is missing, short or lacks a service the format needs");
    // The callback holds a plain pointer to the instance, but it is stored in that same instance's
    // job and so goes away with it.
    instance->job.setNestedInstances(
        [instance](const ReportSubreport& subreport) { return nestedInstance(*instance, subreport); });
    try {
        // A failing format skips the flush, so what it had gathered is not written.
        if (const int32_t status = instance->format->startJob(instance->job))
            return instance->result(status);
        return instance->result(instance->job.flush());
    } catch (const std::bad_alloc&) {
        // Turns running out of memory into a status, so that this exception does not pass through
        // the exported entry point into the host.
        return XR_NO_MEMORY;
    }
}

int32_t EndJob(uint32_t formatInstance)
{
    Instance* instance = instanceOf(formatInstance);
    if (!instance)
        return XR_BAD_ARGUMENT;
    try {
        if (const int32_t status = instance->format->endJob(instance->job))
            return instance->result(status);
        // Writes the remainder that ProcessRecordEx left because it was below the threshold, along
        // with what endJob added.
        return instance->result(instance->job.flush());
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

int32_t ProcessRecordEx(uint32_t formatInstance, uint32_t positionRecord)
{
    Instance* instance = instanceOf(formatInstance);
    if (!instance)
        return XR_BAD_ARGUMENT;
    JobServices::Position position;
    // The handle is looked up in the table StartJob bound, as this call brings none of its own.
    if (!instance->job.position(positionRecord, position))
        return instance->fail("the record's position record is missing or short");
    try {
        if (const int32_t status = instance->format->processRecord(instance->job, position))
            return instance->result(status);
        // Checked only between records, so the buffer can grow past the threshold. With 60000
        // bytes held, a record of 6000 makes 66000, which goes out as 65535 and 465.
        return instance->result(instance->job.flushAbove(FlushThreshold));
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

const void* GetErrorText(uint32_t formatInstance)
{
    return state().errorText(formatInstance);
}

} // namespace lmxfrecords
