/*
 * Copies a report's definition into the tree of records that an export format library reads, from
 * the report record down to its sort, area, group and link records. Each Create function empties
 * `out`, builds its record locally and moves it into `out` only at the end, so a failure leaves
 * `out` null. fillReport does what the main report and a subreport's document have in common, and
 * areaRecords picks the area layout by the library version in the shared context. Helpers such as
 * multiColumnRecord let std::bad_alloc pass, and the Create functions turn it into XR_NO_MEMORY.
 */
#include "export/records/ExportReportRecords.h"

#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "export/records/ExportFontRecord.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportOlderAreaRecords.h"
#include "export/records/ExportRecordContext.h"
#include "export/records/ExportSectionRecords.h"
#include "export/records/ExportXmlTagRecord.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/DevModeHelpers.h"
#include "foundation/printers/Printer.h"
#include "platform/kernel/TempFolders.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDSortField.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <array>
#include <new>
#include <utility>
#include <vector>

namespace {

// Libraries below this version get the older area records and the grid search. From 0x500 on they
// get the records of CreateAreaRecord and the multi-column record instead.
constexpr uint16_t OlderLibraryVersion = 0x500;
// Written for a margin that is 0 or still NotSet once the definition has been asked.
constexpr int32_t DefaultMargin = 360;
constexpr uint32_t GridReportWord = 3;
constexpr uint32_t ReportBufferSize = 1024;

// The areas handed out, in pair-list order: each pair's header area when it
// has sections, then (but for the detail pair) its footer area when it has.
std::vector<std::pair<const RDAreaPair*, bool>> areasWithSections(const RDReportDefinition& definition)
{
    // The bool is true for a header area, the same sense as the `header` argument it is later
    // passed as. A report with a page header, a page footer and details, all with sections, gives
    // (page, true), (page, false), (detail, true) when the page pair comes first.
    std::vector<std::pair<const RDAreaPair*, bool>> areas;
    for (int32_t i = 0; i < definition.getAreaPairCount(); ++i) {
        const RDAreaPair* pair = definition.getAreaPair(i);
        if (!pair)
            continue;
        if (pair->getHeaderArea() && pair->getHeaderArea()->getSectionCount() > 0)
            areas.emplace_back(pair, true);
        // CreateAreaRecord maps both sides of a detail pair to kind 3 and so to its header area.
        // Listing the footer as well would hand out the same area twice.
        if (pair->getKind() != RDAreaPairCode::DetailKind && pair->getFooterArea()
            && pair->getFooterArea()->getSectionCount() > 0)
            areas.emplace_back(pair, false);
    }
    return areas;
}

// Tells the drill-down adjustment where an options record belongs. `areaRecord` is true for the
// options of the area itself and false for those of its sections, because the adjustment forces
// the show-area flag only on the former.
ExportSectionPlace placeOf(const RDAreaPair& pair, bool areaRecord)
{
    const RDReportDefinition* definition = pair.getReportDefinition();
    ExportSectionPlace place;
    place.areaPairKind = pair.getKind();
    place.groupNumber = pair.getLevel();
    place.areaRecord = areaRecord;
    // Details count as one level below the innermost group: 2 groups give level 3. A report
    // without groups, or a pair without a definition, gives level 1.
    place.detailLevel = (definition ? definition->getNGroups() : 0) + 1;
    return place;
}

// The shared record of a field, none for none.
uint32_t fieldRecord(
    ExportRecord& record, uint32_t offset, const RDFieldDefinitionInterface* field, ExportRecordContext& context)
{
    if (!field)
        return Status::Ok;
    ExportFieldDefinitionRecord* made = nullptr;
    if (const uint32_t status = GetFieldDefinitionRecord(made, field->asFieldDefinition(), nullptr, context))
        return status;
    // The record takes over the use that came with `made`, so it is not released here.
    return record.setShared(offset, made);
}

// One sort-field list: the field records at `fieldsOffset`, the sort
// records at `sortsOffset`, the count at `countOffset`.
template <typename At>
uint32_t sortList(ExportRecord& record, int32_t count, At at, uint32_t countOffset, uint32_t fieldsOffset,
    uint32_t sortsOffset, ExportRecordContext& context)
{
    // The two lists grow in step, so entry i of the field records and entry i of the sort records
    // come from the same sort field.
    std::vector<ExportSharedRecord*> fields;
    std::vector<std::unique_ptr<ExportRecord>> sorts;
    // Gives back the uses held by `fields` when the list is abandoned. It must not run after the
    // vector has been moved into the record, which owns those uses from then on.
    const auto releaseFields = [&] {
        for (ExportSharedRecord* field : fields)
            ExportSharedRecord::release(field);
    };
    try {
        for (int32_t i = 0; i < count; ++i) {
            const RDSortField* sortField = at(i);
            // Missing sort fields leave no gap: a count of 3 with one of them null yields two
            // entries, and the stored count is 2.
            if (!sortField)
                continue;
            const RDFieldDefinitionInterface* field = sortField->getField();
            ExportFieldDefinitionRecord* made = nullptr;
            if (const uint32_t status
                = GetFieldDefinitionRecord(made, field ? field->asFieldDefinition() : nullptr, nullptr, context)) {
                releaseFields();
                return status;
            }
            fields.push_back(made);
            auto sort = std::make_unique<ExportRecord>(XR_SORT_SIZE);
            sort->set(XR_Sort_direction, 2, Low16(sortField->getDirection()));
            // The field record is referred to twice, from the array and from its sort record, and
            // each reference is released on its own. Without this extra use the record would be
            // released once too often.
            made->addUse();
            if (sort->setShared(XR_Sort_field, made) != Status::Ok) {
                releaseFields();
                return XR_NO_MEMORY;
            }
            sorts.push_back(std::move(sort));
        }
    } catch (const std::bad_alloc&) {
        releaseFields();
        return XR_NO_MEMORY;
    }
    // Taken from the vector, not from `count`, since null sort fields were skipped. It has to be
    // read before the move below, which gives the contents away.
    record.set(countOffset, 2, static_cast<uint32_t>(fields.size()));
    if (record.setSharedArray(fieldsOffset, std::move(fields)) != Status::Ok
        || record.setRecordArray(sortsOffset, std::move(sorts)) != Status::Ok)
        return XR_NO_MEMORY;
    return Status::Ok;
}

// Used only for libraries from 0x500 on. The record stays local until both texts are stored, so
// `out` is left as it was when memory runs out.
uint32_t multiColumnRecord(std::unique_ptr<ExportRecord>& out, const RDMultiColumnInfo& info)
{
    auto record = std::make_unique<ExportRecord>(XR_MULTI_COLUMN_SIZE);
    if (record->setText(XR_MultiColumn_name, info.name) != Status::Ok
        || record->setText(XR_MultiColumn_secondText, info.secondText) != Status::Ok)
        return XR_NO_MEMORY;
    record->set(XR_MultiColumn_detailWidth, 2, Low16(info.detailWidth));
    record->set(XR_MultiColumn_detailHeight, 2, Low16(info.detailHeight));
    record->set(XR_MultiColumn_horizontalGap, 2, Low16(info.horizontalGap));
    record->set(XR_MultiColumn_verticalGap, 2, Low16(info.verticalGap));
    record->set(XR_MultiColumn_printingDirection, 2, Low16(info.printingDirection));
    out = std::move(record);
    return Status::Ok;
}

// The printer's names and a copy of its settings (main report only).
uint32_t printerFields(ExportRecord& record, RDReportDefinition& definition)
{
    // A report without a printer, or one whose settings cannot be read, is still exported: the
    // printer fields stay as the new record has them and the result is Ok.
    Printer* printer = definition.getPrinter();
    if (!printer)
        return Status::Ok;
    CString driver, device, port;
    DevModePtr devmode;
    if (!printer->getSettings(driver, device, port, devmode))
        return Status::Ok;
    if (record.setText(XR_ExportReportRecord_driver, driver) != Status::Ok
        || record.setText(XR_ExportReportRecord_device, device) != Status::Ok
        || record.setText(XR_ExportReportRecord_port, port) != Status::Ok)
        return XR_NO_MEMORY;
    // The settings block is optional even when the names are known. It is copied by the size that
    // DevModeBytes computes for this block, not by the size of the structure type, because driver
    // data can follow the public part of a DEVMODE.
    if (devmode && IsUsableDevMode(devmode.get())
        && record.setBytes(
               XR_ExportReportRecord_devMode, reinterpret_cast<const uint8_t*>(devmode.get()), DevModeBytes(*devmode))
            != Status::Ok)
        return XR_NO_MEMORY;
    return Status::Ok;
}

// The engine's own scratch folder, which only this user can read: a
// library's working files can hold report bodies.
uint32_t tempFolderField(ExportRecord& record)
{
    std::string folder;
    TempFolderFailure failure;
    // Having no scratch folder does not stop the export. The field is left unset and the result is
    // Ok, so the only failure passed on is that of storing the text.
    if (!EngineTempFolderPath(TempFileUse::Scratch, folder, failure))
        return Status::Ok;
    return record.setText(XR_ExportReportRecord_tempFolder, CString::FromUtf8(folder));
}

// Builds one record for each area with sections, in the layout the library's version calls for,
// and stores the array in the field of that layout only. If one area fails, its status is returned
// and the records made so far are freed with the vector.
uint32_t areaRecords(ExportRecord& record, const RDReportDefinition& definition, bool subreport,
    ExportRecordContext& context)
{
    const auto areas = areasWithSections(definition);
    const auto count = static_cast<uint32_t>(areas.size());
    record.set(XR_ExportReportRecord_areaCount, 2, count);
    // Both counts are written whatever the version, though only one array is filled. A subreport
    // with 3 such areas gets 3 here above and 5 in this field, the 2 being the extra entries
    // appended below for older libraries.
    record.set(XR_ExportReportRecord_olderAreaCount, 2, count + (subreport ? 2 : 0));
    std::vector<std::unique_ptr<ExportRecord>> made;
    const bool older = context.libraryVersion < OlderLibraryVersion;
    for (const auto& [pair, header] : areas) {
        std::unique_ptr<ExportRecord> area;
        const uint32_t status = older ? CreateOlderAreaRecord(area, &definition, nullptr, pair, header, context)
                                      : CreateAreaRecord(area, pair, header, context);
        if (status != Status::Ok)
            return status;
        made.push_back(std::move(area));
    }
    // The newer layout ends here. It takes no extra subreport entries, so its array length equals
    // `areaCount` as it stands.
    if (!older) {
        std::unique_ptr<ExportRecord> multiColumn;
        if (multiColumnRecord(multiColumn, definition.getMultiColumnInfo()) != Status::Ok
            || record.setRecordArray(XR_ExportReportRecord_areas, std::move(made)) != Status::Ok
            || record.setRecord(XR_ExportReportRecord_multiColumn, std::move(multiColumn)) != Status::Ok)
            return XR_NO_MEMORY;
        return Status::Ok;
    }
    // These entries must come after the real areas and number exactly two, or the array would no
    // longer match the count stored at the start.
    if (subreport) {
        for (uint16_t which = 0; which < 2; ++which) {
            std::unique_ptr<ExportRecord> extra;
            if (CreateExtraSubreportEntry(extra, which) != Status::Ok)
                return XR_NO_MEMORY;
            made.push_back(std::move(extra));
        }
    }
    return record.setRecordArray(XR_ExportReportRecord_olderAreas, std::move(made));
}

// What the main report's and a subreport's records share.
uint32_t fillReport(ExportRecord& record, const RDReportDocument& document, RDReportDefinition& definition,
    bool subreport, ExportRecordContext& context)
{
    record.set(XR_ExportReportRecord_one94, 4, 1);
    record.set(XR_ExportReportRecord_one110, 4, 1);
    record.set(XR_ExportReportRecord_bufferSize, 4, ReportBufferSize);
    // The major version goes in the high half and the minor in the low half: major 8 and minor 5
    // give 0x00080005.
    record.set(XR_ExportReportRecord_version, 4,
        (static_cast<uint32_t>(document.getVersionMajor()) << 16) | document.getVersionMinor());
    record.set(XR_ExportReportRecord_documentWord, 2, Low16(document.getReportKind()));
    record.set(XR_ExportReportRecord_definitionWord, 2, definition.getCompatibilityFlag());
    record.setSigned16(XR_ExportReportRecord_definitionValue, static_cast<int16_t>(definition.getTextCompatibility()));
    record.setSigned16(
        XR_ExportReportRecord_definitionValue2, static_cast<int16_t>(definition.getReportObjectSwitch()));
    record.set(XR_ExportReportRecord_definitionWord2, 2, definition.getXmlOption());
    if (record.setText(XR_ExportReportRecord_definitionText, definition.getXmlText()) != Status::Ok)
        return XR_NO_MEMORY;
    std::array<int32_t, 4> margins{};
    // Marking all four first means that an entry the definition leaves untouched is recognised
    // below and gets the default.
    margins.fill(RDReportDefinition::NotSet);
    // A format that does without the printer takes the report's own margins:
    // those left to the printer would ask the print system.
    if (context.printerUnused)
        margins = std::as_const(definition).getPageMargins();
    else
        definition.getPageMargins(margins);
    // Each side is judged separately: 0, 720, NotSet, 500 becomes 360, 720, 360, 500. The entries
    // stand for left, top, right and bottom in that order, as the four lines after the loop rely
    // on.
    for (int32_t& margin : margins) {
        if (margin == 0 || margin == RDReportDefinition::NotSet)
            margin = DefaultMargin;
    }
    record.set(XR_ExportReportRecord_leftMargin, 2, Low16(margins[0]));
    record.set(XR_ExportReportRecord_topMargin, 2, Low16(margins[1]));
    record.set(XR_ExportReportRecord_rightMargin, 2, Low16(margins[2]));
    record.set(XR_ExportReportRecord_bottomMargin, 2, Low16(margins[3]));
    // This has to follow the first write of documentWord, because a grid found in the report
    // replaces the document's own report kind there. Newer libraries keep the report kind, and the
    // search is not run for them.
    if (context.libraryVersion < OlderLibraryVersion) {
        SearchOlderReportGrid(&definition, context);
        if (context.firstGrid)
            record.set(XR_ExportReportRecord_documentWord, 2, GridReportWord);
    }
    // From here on each step runs only while the status is Ok, so the first failure is the one
    // returned and later steps do not touch the record. What was already attached goes away with
    // the record in the caller.
    uint32_t status = fieldRecord(record, XR_ExportReportRecord_recordSelection,
        definition.getSelectionFormula(RDFieldDefinitionInterface::RecordSelection), context);
    if (status == Status::Ok)
        status = fieldRecord(record, XR_ExportReportRecord_groupSelection,
            definition.getSelectionFormula(RDFieldDefinitionInterface::GroupSelection), context);
    if (status == Status::Ok)
        status = sortList(
            record, definition.getNRecordSortFields(), [&](int32_t i) { return definition.getRecordSortField(i); },
            XR_ExportReportRecord_recordSortCount, XR_ExportReportRecord_recordSortFields,
            XR_ExportReportRecord_recordSorts, context);
    if (status == Status::Ok)
        status = sortList(
            record, definition.getNGroupSortFields(), [&](int32_t i) { return definition.getGroupSortField(i); },
            XR_ExportReportRecord_groupSortCount, XR_ExportReportRecord_groupSortFields,
            XR_ExportReportRecord_groupSorts, context);
    if (status == Status::Ok)
        status = areaRecords(record, definition, subreport, context);
    if (status == Status::Ok)
        status = AttachXmlTagRecord(record, XR_ExportReportRecord_xmlTags, definition.getXmlTag(), context);
    return status;
}

} // namespace

// Only the length is tested, so a title made up of blanks is kept as it is.
CString ExportReportName(const RDReportDocument& document)
{
    const CString& title = document.GetTitle();
    return title.GetLength() > 0 ? title : CString(u"Untitled");
}

// This numbering is separate from that of ExportAreaKindOf and must not be mixed with it: page is
// 0 and report 1 here, while there a report header is 0 and a page header 1. A kind outside the
// four gives 4.
uint16_t ExportAreaPairKindOf(const RDAreaPair& pair)
{
    switch (pair.getKind()) {
    case RDAreaPairCode::PageKind:
        return 0;
    case RDAreaPairCode::ReportKind:
        return 1;
    case RDAreaPairCode::GroupKind:
        return 2;
    case RDAreaPairCode::DetailKind:
        return 3;
    default:
        return 4;
    }
}

// The headers and details take 0 to 3 and the footers the numbers above, which CreateAreaRecord
// uses to choose the side. 5 is not given here; OlderAreaKindOf uses it for a report footer. For
// details, and for a kind not listed, `header` makes no difference and the result is 3.
uint16_t ExportAreaKindOf(const RDAreaPair& pair, bool header)
{
    switch (pair.getKind()) {
    case RDAreaPairCode::ReportKind:
        return header ? 0 : 7;
    case RDAreaPairCode::PageKind:
        return header ? 1 : 6;
    case RDAreaPairCode::GroupKind:
        return header ? 2 : 4;
    default:
        return 3;
    }
}

uint32_t CreateGroupRecord(std::unique_ptr<ExportRecord>& out, const RDAreaPair* pair, ExportRecordContext& context)
{
    out.reset();
    // The cast gives null both for a null pair and for a pair of another kind, so this one test
    // covers the two bad arguments.
    const auto* group = dynamic_cast<const RDGroupAreaPair*>(pair);
    if (!group)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_GROUP_SIZE);
        const RDGroupOptions& options = group->getGroupOptions();
        record->set(XR_Group_number, 2, Low16(group->getLevel()));
        record->set(XR_Group_optionWord1, 2, Low16(options.getOptionWord(0)));
        record->set(XR_Group_optionWord2, 2, Low16(options.getOptionWord(1)));
        record->set(XR_Group_optionValue1, 4, static_cast<uint32_t>(options.getCondition()));
        record->set(XR_Group_optionValue2, 4, static_cast<uint32_t>(options.getSortDirection()));
        // A group without a condition field is accepted: fieldRecord returns Ok and leaves the
        // reference unset.
        if (const uint32_t status = fieldRecord(*record, XR_Group_condition, options.getConditionField(), context))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Assembles an area from the inside out: kind record, options, sections, then the link, each
// attached only once it is complete. Sub-records are owned by smart pointers, so an early return
// frees whatever has been built. A pair that lacks the wanted area is a bad argument, not an empty
// record.
uint32_t CreateAreaRecord(
    std::unique_ptr<ExportRecord>& out, const RDAreaPair* pair, bool header, ExportRecordContext& context)
{
    out.reset();
    if (!pair)
        return XR_BAD_ARGUMENT;
    const uint16_t kind = ExportAreaKindOf(*pair, header);
    // Kinds 0 to 3 are taken from the header side and 4, 6 and 7 from the footer side. A detail
    // pair asked for with `header` false has kind 3 and therefore still yields its header area.
    const RDArea* area = pair->getArea(kind <= 3);
    if (!area)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_AREA_SIZE);
        // The record remembers the model area it was made from.
        record->setSubject(area);
        record->set(XR_ExportAreaRecord_kind, 2, kind);
        std::unique_ptr<ExportRecord> kindRecord;
        uint32_t status = Status::Ok;
        // Only group and detail areas have a kind record. For report and page areas `kindRecord`
        // stays null and is stored as such.
        if (kind == 2 || kind == 4)
            status = CreateGroupRecord(kindRecord, pair, context);
        else if (kind == 3)
            status = CreateDetailRecord(kindRecord, pair->getReportDefinition(), 1, context);
        if (status != Status::Ok)
            return status;
        if (record->setRecord(XR_ExportAreaRecord_kindRecord, std::move(kindRecord)) != Status::Ok)
            return XR_NO_MEMORY;
        std::unique_ptr<ExportRecord> options;
        // The area's options are placed as an area record and the sections' options further down
        // are not. With a drill-down limit in force, the area can therefore have its show-area
        // flag forced on while its sections do not.
        if ((status = CreateSectionOptionsRecord(options, &area->getAreaOptions(), placeOf(*pair, true), context)))
            return status;
        if (record->setRecord(XR_ExportAreaRecord_options, std::move(options)) != Status::Ok)
            return XR_NO_MEMORY;
        std::vector<std::unique_ptr<ExportRecord>> sections;
        for (int32_t i = 0; i < area->getSectionCount(); ++i) {
            std::unique_ptr<ExportRecord> section;
            if ((status = CreateSectionRecord(section, area->getSection(i), placeOf(*pair, false), context)))
                return status;
            sections.push_back(std::move(section));
        }
        // Counted before the move below empties the vector. Each section adds exactly one record
        // or ends the whole area with its status.
        record->set(XR_ExportAreaRecord_sectionCount, 2, static_cast<uint32_t>(sections.size()));
        if (record->setRecordArray(XR_ExportAreaRecord_sections, std::move(sections)) != Status::Ok)
            return XR_NO_MEMORY;
        auto link = std::make_unique<ExportRecord>(XR_AREA_LINK_SIZE);
        // The link carries the kind and tags of the pair, while the tags attached to the area
        // record itself come from the area. A header and a footer of one pair thus get equal
        // links.
        link->set(XR_AreaLink_pairKind, 2, ExportAreaPairKindOf(*pair));
        if ((status = AttachXmlTagRecord(*link, XR_AreaLink_xmlTags, pair->getXmlTag(), context)))
            return status;
        if (record->setRecord(XR_ExportAreaRecord_link, std::move(link)) != Status::Ok)
            return XR_NO_MEMORY;
        if ((status = AttachXmlTagRecord(*record, XR_ExportAreaRecord_xmlTags, area->getXmlTag(), context)))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Builds the report's own texts and printer fields first and leaves the rest to fillReport. The
// document is const, but the definition is taken as non-const because the printer and the
// printer-aware margins are asked for through it.
uint32_t CreateReportRecord(std::unique_ptr<ExportRecord>& out, const RDReportDocument* document, const CString& name,
    ExportRecordContext& context)
{
    out.reset();
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    if (!definition)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_REPORT_SIZE);
        CString comments;
        document->getCommentsProperty(comments);
        // A failure in this chain is reported as lack of memory. A missing temp folder or printer
        // does not count as one, since those helpers return Ok for it. With `printerUnused` set
        // the printer is not asked at all.
        if (record->setText(XR_ExportReportRecord_name, name) != Status::Ok || tempFolderField(*record) != Status::Ok
            || record->setText(XR_ExportReportRecord_path, document->GetPathName()) != Status::Ok
            || record->setText(XR_ExportReportRecord_comments, comments) != Status::Ok
            || (!context.printerUnused && printerFields(*record, *definition) != Status::Ok))
            return XR_NO_MEMORY;
        if (const uint32_t status = fillReport(*record, *document, *definition, false, context))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t CreateSubreportReportRecord(
    std::unique_ptr<ExportRecord>& out, const RDSubreportObject* subreport, ExportRecordContext& context)
{
    out.reset();
    // A null subreport, one without a document and a document without a definition all end as the
    // same bad argument, which CreateSubreportRecord accepts as "no report".
    const RDReportDocument* document = subreport ? subreport->getSubreportDocument() : nullptr;
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    if (!definition)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_REPORT_SIZE);
        if (record->setText(XR_ExportReportRecord_name, u"") != Status::Ok || tempFolderField(*record) != Status::Ok
            || record->setText(XR_ExportReportRecord_path, subreport->getSubreportName()) != Status::Ok
            || record->setText(XR_ExportReportRecord_comments, u"") != Status::Ok)
            return XR_NO_MEMORY;
        // The `true` adds 2 to the older area count and, for libraries below 0x500, the two extra
        // entries that go with it.
        if (const uint32_t status = fillReport(*record, *document, *definition, true, context))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// An on-demand subreport is described by its caption font alone and its document is not walked.
// Any other is described by a full report record, which brings in the subreport's own areas and
// sections.
uint32_t CreateSubreportRecord(
    std::unique_ptr<ExportRecord>& out, const RDSubreportObject* subreport, ExportRecordContext& context)
{
    out.reset();
    if (!subreport)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_SUBREPORT_SIZE);
        const bool onDemand = subreport->isOnDemand();
        record->setSigned16(XR_Subreport_onDemand, onDemand ? 1 : 0);
        if (onDemand) {
            ExportFontRecord* font = nullptr;
            const uint32_t status = GetFieldOrSubreportFontRecord(font, subreport, context);
            // Only lack of memory ends the call. With any other status the record is still made,
            // with `font` as the call left it, null if it was not set.
            if (status == XR_NO_MEMORY)
                return status;
            if (record->setShared(XR_Subreport_captionFont, font) != Status::Ok)
                return XR_NO_MEMORY;
        } else {
            std::unique_ptr<ExportRecord> report;
            const uint32_t status = CreateSubreportReportRecord(report, subreport, context);
            // A bad argument, as for a subreport without a document, leaves `report` null, and the
            // subreport record is still delivered with its flag. Other failures are passed on.
            if (status != Status::Ok && status != XR_BAD_ARGUMENT)
                return status;
            if (record->setRecord(XR_Subreport_report, std::move(report)) != Status::Ok)
                return XR_NO_MEMORY;
        }
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}
