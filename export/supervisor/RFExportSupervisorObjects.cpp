// The record export's services for whole objects: texts as text records,
// grids, a subreport's name and its nested export, and the images of
// graphic objects.
#include "export/supervisor/RFExportSupervisor.h"

#include "analysis/chart/RDChartInstanceHost.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/CrossTabGridComputation.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/map/RDMapInstanceAdapters.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSSubreportRunner.h"
#include "data/values/DSDataValue.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/RFExportRouter.h"
#include "export/records/ExportFontRecord.h"
#include "export/records/ExportGridRecords.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportOlapGridRecords.h"
#include "export/records/ExportRecordContext.h"
#include "export/supervisor/ExportBlobBitmap.h"
#include "export/supervisor/ExportPictureImage.h"
#include "export/supervisor/ExportProcessingContext.h"
#include "export/text/RVTextConverter.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "formatting/grid/PFFormattedOLAPGridObject.h"
#include "formatting/values/PFDataValueTexts.h"
#include "formula/state/FLFormulaVariableState.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/PEApp.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/RDTextObject.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/app/CWinApp.h"
#include "report/datasources/DSChartInterface.h"
#include "report/datasources/DSMapInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "totals/instances/DSMapInstance.h"

#include <new>

namespace {

// Also the answer when a field is not of a text type, or when a subreport's name has no handle or
// callback table to go to.
constexpr int32_t NoContextOrObject = 5;
// The subject was found, but its value, data or image could not be produced for the record.
constexpr int32_t NotComputed = 2;
// Kept apart from 5: the subreport object exists but has no document behind it.
constexpr int32_t NoSubreportDocument = 4;
// The least size of the subreport record a library passes.
constexpr uint32_t SubreportRecordSize = 18;

// The text of `value` split at its line ends into paragraphs of one run
// each, in `font`: a text record as a text object's has.
uint32_t plainTextRecord(std::unique_ptr<ExportRecord>& out, const std::u16string& text, ExportFontRecord* font)
{
    // Emptied first, so that every early return leaves the caller without a record.
    out.reset();
    try {
        std::vector<std::u16string> lines;
        size_t start = 0;
        // The loop adds a line before it tests for the end, so there is at least one. "a\r\nb"
        // gives "a" and "b", "a\r\n" gives "a" and an empty line, and an empty text gives one
        // empty line.
        while (true) {
            const size_t end = text.find(u"\r\n", start);
            lines.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
            if (end == std::u16string::npos)
                break;
            // Steps over both units of the line end. A lone \r or \n is not a separator and stays
            // inside its line.
            start = end + 2;
        }
        std::vector<std::unique_ptr<ExportRecord>> paragraphs;
        for (const std::u16string& line : lines) {
            auto run = std::make_unique<ExportRecord>(XR_TEXT_RUN_SIZE);
            // Each run gets a use of its own, on top of the caller's, which getFieldTextRecord
            // releases once this function is back.
            if (font)
                font->addUse();
            if (run->setShared(XR_TextRun_font, font) != Status::Ok
                || run->setText(XR_TextRun_text, line.c_str()) != Status::Ok)
                return XR_NO_MEMORY;
            // Ownership climbs from run to element to paragraph to text record, so an early return
            // frees whatever has been built so far.
            auto element = std::make_unique<ExportRecord>(XR_ELEMENT_SIZE);
            if (element->setRecord(XR_Element_record, std::move(run)) != Status::Ok)
                return XR_NO_MEMORY;
            std::vector<std::unique_ptr<ExportRecord>> elements;
            elements.push_back(std::move(element));
            auto paragraph = std::make_unique<ExportRecord>(XR_PARAGRAPH_SIZE);
            paragraph->set(XR_Paragraph_alignment, 2, 1);
            // Must agree with the single element put into the array below.
            paragraph->set(XR_Paragraph_elementCount, 2, 1);
            if (paragraph->setRecordArray(XR_Paragraph_elements, std::move(elements)) != Status::Ok)
                return XR_NO_MEMORY;
            paragraphs.push_back(std::move(paragraph));
        }
        auto record = std::make_unique<ExportRecord>(XR_TEXT_SIZE);
        // The count is taken before the vector is moved away on the next line; afterwards its size
        // would no longer tell the number of paragraphs.
        record->set(XR_Text_paragraphCount, 2, static_cast<uint32_t>(paragraphs.size()));
        if (record->setRecordArray(XR_Text_paragraphs, std::move(paragraphs)) != Status::Ok)
            return XR_NO_MEMORY;
        // Set only when the whole tree stands, so a caller never sees a partly built record.
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// getFieldTextRecord reads the raw value of these types as a null-terminated char16_t string. A
// type may be added here only if its raw value has that form.
bool isTextValueType(const RDFieldDefinition& field)
{
    const int32_t type = field.getValueType();
    return type == RDFieldDefinitionInterface::StringType || type == RDFieldDefinitionInterface::TransientMemoType
        || type == RDFieldDefinitionInterface::PersistentMemoType;
}

} // namespace

int32_t RFExportSupervisor::getFieldTextRecord(uintptr_t objectRecord, uintptr_t out, uintptr_t outDuplicate)
{
    auto* duplicate = reinterpret_cast<uint16_t*>(outDuplicate);
    // The flag is optional, and is cleared before the checks so that an early failure does not
    // leave an old answer in it.
    if (duplicate)
        *duplicate = 0;
    auto* object = fieldObjectOf(objectRecord);
    RDFieldDefinition* field = object ? object->getField() : nullptr;
    if (!dataContext() || !field || !isTextValueType(*field))
        return NoContextOrObject;
    const void* raw = nullptr;
    // The value is fetched first because the duplicate test below compares this raw value.
    if (fetchFieldValue(field, raw) != Status::Ok)
        return NotComputed;
    bool repeated = false;
    if (isDuplicateValue(*object, field, raw, repeated) != Status::Ok)
        return NotComputed;
    // From here on the flag holds its answer even if a later step, such as the conversion to plain
    // text, fails.
    if (duplicate)
        *duplicate = repeated ? 1 : 0;
    // An empty text stands for a missing value; text held as rich text or
    // HTML comes as its plain text.
    std::u16string text;
    try {
        // A null value still yields a record: the empty text becomes one paragraph with one empty
        // run.
        text = raw ? std::u16string(static_cast<const char16_t*>(raw)) : std::u16string();
        auto* format = dynamic_cast<RDFieldFormat*>(object->getFieldFormat());
        const auto* string = format ? dynamic_cast<const RDStringFieldFormatInstance*>(
                                          format->getSubFormat(RDFieldFormatInstance::StringSlot))
                                    : nullptr;
        // A field without a string format counts as standard text and so skips the converter, as
        // does an empty text whatever its interpretation.
        const int32_t interpretation = string ? string->getTextInterpretation() : RDStringFieldFormat::StandardText;
        if (!text.empty() && interpretation != RDStringFieldFormat::StandardText) {
            RVTextConverter converter(document ? document->getReportDefinition() : nullptr);
            std::u16string plain;
            if (converter.convertToPlainText(CString(text.c_str()), interpretation, plain) != Status::Ok)
                return NotComputed;
            text = plain;
        }
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    ExportRecordContext* context = router ? router->recordContext.get() : nullptr;
    ExportFontRecord* font = nullptr;
    // The font is optional here. Without a context, or when the font cannot be made, the text is
    // still handed out, with runs that carry no font.
    if (context && GetObjectFontRecord(font, object, nullptr, *context) != Status::Ok)
        font = nullptr;
    textRecord.reset();
    const uint32_t status = plainTextRecord(textRecord, text, font);
    // Gives up only this method's own use; the runs added theirs while the record was built.
    ExportSharedRecord::release(font);
    if (status != Status::Ok)
        return static_cast<int32_t>(status);
    return handOut(*textRecord, m_textRecordBlocks, out);
}

int32_t RFExportSupervisor::getTextObjectRecord(uintptr_t objectRecord, uintptr_t out)
{
    // Cleared before any check, so a handle of 0 goes with every failure that comes before
    // handOut.
    if (auto* handle = reinterpret_cast<uint32_t*>(out))
        *handle = 0;
    auto* text = subjectOf<RDTextObject>(objectRecord);
    ExportRecordContext* context = router ? router->recordContext.get() : nullptr;
    if (!dataContext() || !text || !context)
        return NoContextOrObject;
    // The text's paragraphs; its embedded fields' values for the record
    // come through the embedded-field services.
    textRecord.reset();
    // Fills the same textRecord member and block list as getFieldTextRecord, so a text obtained
    // through either service is replaced by the next call to the other. A status other than zero
    // goes back unchanged.
    if (const uint32_t status = CreateTextRecord(textRecord, text, *context))
        return static_cast<int32_t>(status);
    return handOut(*textRecord, m_textRecordBlocks, out);
}

int32_t RFExportSupervisor::getGridRecord(uintptr_t gridObjectRecord, uintptr_t out, uintptr_t extras)
{
    if (auto* handle = reinterpret_cast<uint32_t*>(out))
        *handle = 0;
    if (!dataContext())
        return NoContextOrObject;
    // The context's grid arrays are emptied before the old grid record is dropped and a new one is
    // made, for cross-tabs and OLAP grids alike.
    if (ExportRecordContext* context = router ? router->recordContext.get() : nullptr)
        context->emptyGridArrays();
    gridRecord.reset();
    if (auto* olapGrid = subjectOf<RDOlapGridObject>(gridObjectRecord))
        return getOlapGridRecord(*olapGrid, out);
    const auto* crossTab = subjectOf<RDCrossTabObject>(gridObjectRecord);
    // An object that is no grid, or a cross-tab without a data source, is not an error: the answer
    // is Ok and the handle stays 0, so callers must test the handle as well.
    if (!crossTab || !dataSource)
        return Status::Ok;
    // The lookup adds a null entry for a cross-tab not seen before, and the reference lets the
    // computation store its grid there. A later request for the same object finds the grid and
    // skips the computation.
    DSCrossTabGrid*& grid = m_crossTabGrids[crossTab];
    if (!grid) {
        if (const uint32_t status
            = ComputeCrossTabGrid(*const_cast<RDCrossTabObject*>(crossTab), *dataSource, grid)) {
            // The entry is taken out again so that no null grid stays in the map. The reference is
            // dead after this, hence the immediate return.
            m_crossTabGrids.erase(crossTab);
            return static_cast<int32_t>(status);
        }
    }
    if (const uint32_t status = CreateGridRecord(gridRecord, *crossTab, *grid, extras != 0,
            router ? router->recordContext.get() : nullptr))
        return static_cast<int32_t>(status);
    return handOut(*gridRecord, m_gridRecordBlocks, out);
}

// The document's OLAP grid manager fetches the grid once the host has
// readied its view; a failed read answers -1.
int32_t RFExportSupervisor::getOlapGridRecord(const RDOlapGridObject& object, uintptr_t out)
{
    // The object is passed as const, but fetching its definition and preparing its view need a
    // changeable one.
    auto& grid = const_cast<RDOlapGridObject&>(object);
    const RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    const RDReportDefinition* report = grid.getReportDefinition();
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    DSOlapGridManager* manager = document ? document->getOlapGridManager() : nullptr;
    // As with the cross-tab, nothing to read from means Ok with the handle left at 0 by
    // getGridRecord.
    if (!definition || !manager)
        return Status::Ok;
    DSOLAPGrid* fetched = nullptr;
    // The conditions run left to right, so the fetch happens only once preparation has succeeded.
    // A fetch that succeeds but gives no grid is also answered as a failed read.
    if (PrepareOlapGridForPrinting(grid, nullptr) != Status::Ok
        || definition->fetchGridData(*manager, CString(), fetched) != Status::Ok || !fetched)
        return OlapReadFailed;
    if (const uint32_t status
        = CreateGridRecord(gridRecord, object, *fetched, router ? router->recordContext.get() : nullptr))
        return static_cast<int32_t>(status);
    return handOut(*gridRecord, m_gridRecordBlocks, out);
}

int32_t RFExportSupervisor::getSubreportName(uintptr_t objectRecord, uintptr_t out)
{
    // The name member is emptied at the start, so a call that fails its first checks does not
    // leave the previous subreport's name behind.
    subreportName.clear();
    auto* handle = reinterpret_cast<uint32_t*>(out);
    if (handle)
        *handle = 0;
    auto* subreport = subjectOf<RDSubreportObject>(objectRecord);
    if (!dataContext() || !subreport)
        return NoContextOrObject;
    if (!subreport->getSubreportDocument())
        return NoSubreportDocument;
    try {
        // The object's own name is the starting value; it stands when there is no caption formula,
        // when its text is empty, or when its value is null.
        subreportName.assign(subreport->getSubreportName().view());
        // A caption formula with a text gives the name instead.
        RDFieldDefinitionInterface* caption = subreport->getOnDemandCaptionFormula();
        RDFieldDefinition* formula = caption ? caption->asFieldDefinition() : nullptr;
        if (formula && !formula->getFormulaText().IsEmpty()) {
            const void* raw = nullptr;
            if (fetchFieldValue(formula, raw) != Status::Ok)
                return NotComputed;
            CString text;
            bool made = false;
            PFDataValueTexts texts;
            if (raw && texts.formatValueText(formula->getValueType(), raw, text, made) != Status::Ok)
                return NotComputed;
            // Only a text that was really made replaces the name. A null value skips the
            // formatting and leaves this false.
            if (made)
                subreportName.assign(text.view());
        }
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    // Checked this late so that the name member is already set even when there is no way to hand
    // it to the library.
    if (!handle || !m_callbackTable)
        return NoContextOrObject;
    std::vector<uint8_t> bytes;
    // Each UTF-16 unit is stored low byte first: u'A', 0x0041, becomes 41 00, and 0x20AC becomes
    // AC 20.
    for (char16_t unit : subreportName) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    // Two zero bytes make the terminating unit, also for an empty name, which is then just these
    // two bytes.
    bytes.push_back(0);
    bytes.push_back(0);
    // The first call adds a block and later calls replace its contents, so the handle stays the
    // same. A reader must copy the name before asking for the next one.
    if (m_subreportNameBlocks.empty())
        m_subreportNameBlocks.push_back(m_callbackTable->addBytes(std::move(bytes)));
    else
        m_callbackTable->replace(m_subreportNameBlocks[0], std::move(bytes));
    (void)m_callbackTable->table();
    *handle = m_subreportNameBlocks[0];
    return Status::Ok;
}

// Copies the state kept for this subreport object into the working formula state of its data
// source. Without a kept state there is nothing to hand over, and the answer is Ok.
uint32_t RFMainExportSupervisor::handOverSharedState(
    RDSubreportObject& subreport, DSSubreportRunContext& runContext, DSDataContext& context)
{
    FLFormulaState* shared = sharedVariableStates.findState(&subreport);
    if (!shared)
        return Status::Ok;
    DSDataSource* subSource = nullptr;
    if (const uint32_t status
        = DSSubreportRunner::findSubreportDataSource(subreport, runContext, context, subSource, true))
        return status;
    // A missing data source and a missing working state are treated alike, since the copy has no
    // target in either case.
    FLFormulaVariableState* working = subSource ? subSource->getWorkingFormulaState() : nullptr;
    if (!working)
        return ReportError(Status::MemoryFull);
    return working->copyFrom(FLFormulaVariableState::from(shared));
}

// Runs a whole nested export for the subreport at the current record: hand over the shared state,
// read the data, link variables and router to the nested job, run it, then undo the links. The
// order of these steps matters.
int32_t RFMainExportSupervisor::exportSubreport(uintptr_t subreportRecord, uintptr_t job)
{
    DSDataContext* context = dataContext();
    const XRObjectTable* table = router ? router->reportTable : nullptr;
    // The block is resolved through the router's table, and its first field is its own size.
    // Validity is tested before that size is read; a record of 17 is refused, one of 18 or more is
    // accepted.
    const exportlibs::RecordView record(exportlibs::ResolveBlock(table, static_cast<uint32_t>(subreportRecord)));
    auto* subreport = subjectOf<RDSubreportObject>(subreportRecord);
    if (!context || !record.valid() || record.u(0, 2) < SubreportRecordSize || !subreport)
        return NoContextOrObject;
    // Not printed in place for the record: nothing to export.
    if (subreport->isOnDemand())
        return Status::Ok;
    RDReportDocument* subDocument = subreport->getSubreportDocument();
    DSSubreportRunContext* runContext = router->subreportRunContext;
    DSDataSource* subSource = nullptr;
    // The shared state has to be in place before the subreport's data is read below, so that the
    // read can already use those variables.
    if (!subDocument || !runContext || handOverSharedState(*subreport, *runContext, *context) != Status::Ok)
        return NotComputed;
    // The subreport's data for the main record is read whole first, so that
    // the nested job finds its records ready.
    uint16_t wantMore = 0;
    if (DSSubreportRunner::runSubreportForRecord(*subreport, *runContext, *context, wantMore, true, 0)
            != Status::Ok
        || DSSubreportRunner::findSubreportDataSource(*subreport, *runContext, *context, subSource, false)
            != Status::Ok
        || !subSource)
        return NotComputed;
    // The nested supervisor shares this router but has the subreport's own document and data
    // source. The nothrow form reports a lack of memory as null, which is tested next.
    auto nested = std::unique_ptr<RFExportSupervisor>(
        new (std::nothrow) RFExportSupervisor(static_cast<uint32_t>(job), router, subDocument, subSource));
    if (!nested)
        return XR_NO_MEMORY;
    // Done before the router and the formula states are touched, so a failure here has nothing to
    // undo.
    if (const uint32_t status = nested->initialize())
        return static_cast<int32_t>(status);
    // Whoever asks the router for the current data context during the
    // nested job finds the nested job's.
    CMSubExportProcessingContext processing(nested.get());
    // Remembered so that it can be put back afterwards; it may itself belong to an enclosing job.
    CMSubProcessingContext* outer = router->getSubContext();
    router->setSubContext(&processing);
    // The subreport's shared variables climb to the main report's working
    // state: it reads what the main report set, and the sections exported
    // after it read what it sets.
    FLFormulaState* shared = dataSource ? dataSource->getWorkingFormulaState() : nullptr;
    RDReportFormulaInterface* formulas = subDocument->getFormulaInterface();
    // Both the data source and the document's formulas get the same parent, and both must be
    // cleared again below. The parent is null when this supervisor has no data source.
    subSource->setParentFormulaState(shared);
    if (formulas)
        formulas->setParentFormulaState(shared);
    uint16_t done = 0;
    uint32_t status = Status::Ok;
    // Each call does a part of the job; the loop ends when the job reports that it is done or at
    // the first failing status.
    while (status == Status::Ok && !done)
        status = nested->runJob(0, done, nullptr);
    // Runs after a failed job too, because there is no return between linking and unlinking.
    // Otherwise the subreport's document would go on pointing to the main report's state.
    if (formulas)
        formulas->setParentFormulaState(nullptr);
    subSource->setParentFormulaState(nullptr);
    // The processing context lives on this call's stack and refers to the nested supervisor, so
    // the router must let go of it before either is destroyed.
    router->setSubContext(outer);
    // A nested job stopped before its end cancels the router as it goes.
    nested.reset();
    // Whatever status stopped the nested job, the library is told only that it could not be
    // computed.
    return status == Status::Ok ? Status::Ok : NotComputed;
}

// An answer of Ok with a null image means there is nothing to show for this record. When a handle
// does come back, it is not freed here and is the caller's to release.
int32_t RFExportSupervisor::getGraphicImage(uintptr_t objectRecord, uintptr_t out)
{
    if (!dataContext())
        return NoContextOrObject;
    auto* image = reinterpret_cast<HGLOBAL*>(out);
    if (image)
        *image = nullptr;
    HGLOBAL made = nullptr;
    // A record that names no report object gives null, which matches none of the kinds in
    // renderObjectImage and so ends as a failure.
    if (renderObjectImage(subjectOf<RDReportObject>(objectRecord), made) != Status::Ok)
        return NotComputed;
    if (image)
        *image = made;
    else if (made)
        GlobalFree(made);
    return Status::Ok;
}

// Takes the same path as getGraphicImage, but on failure also leaves the precise status in the
// document, since the library itself only receives 2.
int32_t RFExportSupervisor::getMapImage(uintptr_t objectRecord, uintptr_t out)
{
    if (!dataContext())
        return NoContextOrObject;
    auto* image = reinterpret_cast<HGLOBAL*>(out);
    if (image)
        *image = nullptr;
    HGLOBAL made = nullptr;
    if (const uint32_t status = renderObjectImage(subjectOf<RDReportObject>(objectRecord), made)) {
        if (document)
            document->setLastError(status);
        return NotComputed;
    }
    if (image)
        *image = made;
    else if (made)
        GlobalFree(made);
    return Status::Ok;
}

// Chooses by the object's actual class. Callers must tell an error from Ok with a null handle,
// which stands for an object without a picture at this record.
uint32_t RFExportSupervisor::renderObjectImage(RDReportObject* object, HGLOBAL& out)
{
    out = nullptr;
    if (auto* blob = dynamic_cast<RDBlobFieldObject*>(object)) {
        RDFieldDefinitionInterface* field = blob->getFieldDefinition();
        const void* raw = nullptr;
        // Besides the raw pointer, the fetch sets fetchedValue, and it is that value which is read
        // below; raw itself is not used.
        if (fetchFieldValue(field ? field->asFieldDefinition() : nullptr, raw) != Status::Ok)
            return ReportError(Status::MemoryFull);
        // The picture is read whether the record lends its value or the
        // context made it for the supervisor.
        if (!fetchedValue)
            return Status::Ok;
        HGLOBAL block = nullptr;
        if (fetchedValue->getGlobalMemory(block) != Status::Ok) {
            dropRecordContext();
            return ReportError(Status::MemoryFull);
        }
        if (!block)
            return Status::Ok;
        // The lock is undone after the last use of these bytes and before any of the later
        // returns.
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        if (!bytes)
            return ReportError(Status::MemoryFull);
        std::vector<uint8_t> packed;
        // A value read from a stream keeps room for a terminator past the
        // picture's own bytes, which are no part of the picture.
        size_t size = GlobalSize(block);
        // The own size counts only when it is above zero and smaller than the block: a block of
        // 1026 bytes with an own size of 1024 is read as 1024, while an own size of 0 leaves 1026.
        if (const auto* cached = dynamic_cast<const DSCachedDataValue*>(fetchedValue);
            cached && cached->getOwnSize() > 0 && cached->getOwnSize() < size)
            size = cached->getOwnSize();
        // There are three outcomes: a bitmap's bytes are left in packed and copied out below,
        // another kind of picture is drawn into an image, and a damaged bitmap is an error.
        const ExportBlobBitmap found = FindBlobBitmap(bytes, size, packed);
        if (found == ExportBlobBitmap::NotABitmap)
            out = DrawPictureImage(bytes, size, blob->getSize());
        GlobalUnlock(block);
        if (found == ExportBlobBitmap::Damaged)
            return ReportError(Status::UnrecognizedBitmapFormat);
        // The drawn image is already in the result. If drawing gave null, that counts as no image,
        // not as an error.
        if (found == ExportBlobBitmap::NotABitmap)
            return Status::Ok;
        // The library gets a movable block of its own with a copy of the packed bytes. Such a
        // block must be locked to obtain a pointer to write through.
        out = GlobalAlloc(GHND, packed.size());
        void* target = out ? GlobalLock(out) : nullptr;
        // A null target covers both a failed allocation and a failed lock; only in the second case
        // is there a block to free.
        if (!target) {
            if (out)
                GlobalFree(out);
            out = nullptr;
            return ReportError(Status::MemoryFull);
        }
        std::copy(packed.begin(), packed.end(), static_cast<uint8_t*>(target));
        GlobalUnlock(out);
        return Status::Ok;
    }
    if (const auto* ole = dynamic_cast<RDOleObject*>(object)) {
        // A null result is passed on with Ok, so an OLE object without a picture is not reported
        // as an error.
        out = OlePictureImage(*ole);
        return Status::Ok;
    }
    if (auto* chart = dynamic_cast<RDChartObject*>(object))
        return renderChartImage(*chart, out);
    if (auto* map = dynamic_cast<RDMapObject*>(object))
        return renderMapImage(*map, out);
    return ReportError(Status::MemoryFull);
}

// Draws through the chart interface of the document that owns the chart, which for a chart in a
// subreport need not be the main document. Without a document or interface the answer is
// NotSupported.
uint32_t RFExportSupervisor::renderChartImage(RDChartObject& chart, HGLOBAL& out)
{
    RDReportDocument* owner = chart.getReportDefinition() ? chart.getReportDefinition()->getDocument() : nullptr;
    if (!owner)
        return ReportError(Status::NotSupported);
    // No chart data (no grid rows) at this record: no image.
    IChartKey* key = FindChartInstanceKey(chart, dataContext());
    if (!key)
        return Status::Ok;
    DSChartInterface* bridge = owner->getChartInterface();
    if (!bridge)
        return ReportError(Status::NotSupported);
    // The key is set anew for each image because the interface belongs to the document, not to one
    // chart; it has to precede the drawing, and the drawing the painting.
    HGLOBAL drawing = DrawObjectImage(chart.getSize(), [&](CSPort& port, const RECT& twips) {
        (void)bridge->setChartKey(key);
        (void)bridge->drawChart();
        bridge->paintChart(port, twips);
    });
    // The drawing is only a step on the way and is freed whether or not a metafile could be made
    // from it. A failed drawing gives a null metafile and so ends in the same error.
    HENHMETAFILE metafile = drawing ? MetafileOfImage(drawing, chart.getSize()) : nullptr;
    if (drawing)
        GlobalFree(drawing);
    if (!metafile)
        return ReportError(Status::MemoryFull);
    // The handle stands for the metafile: the library knows a chart's
    // image by the object's kind.
    out = reinterpret_cast<HGLOBAL>(metafile);
    return Status::Ok;
}

uint32_t RFExportSupervisor::renderMapImage(RDMapObject& map, HGLOBAL& out)
{
    if (!map.getReportDefinition())
        return ReportError(Status::NotSupported);
    DSMapInstance* instance = FindMapInstance(map, dataContext());
    // A map without an instance or a value grid at this record gives Ok and no image.
    if (!instance || !instance->hasValueGrid())
        return Status::Ok;
    // The map interface comes from the application, not from a document. If it is absent the map
    // just has no image, whereas a chart without its interface is an error.
    auto* application = dynamic_cast<PEApp*>(AfxGetApp());
    DSMapInterfaceBase* bridge = application ? application->getMapInterface() : nullptr;
    if (!bridge)
        return Status::Ok;
    const SIZE size = map.getSize();
    // A failed build is not returned as an error; it only decides what is painted below.
    const bool built = bridge->drawMap(instance, 0) == Status::Ok;
    // Built but not valid: no image; not built: the white bitmap.
    if (built && !instance->viewTaken)
        return Status::Ok;
    // The pictures are rendered at the map's size before DrawObjectImage runs, since the callback
    // only paints what has been prepared.
    if (built)
        bridge->renderPictures(size.cx, size.cy);
    out = DrawObjectImage(size, [&](CSPort& port, const RECT& twips) {
        // When the build failed the callback paints nothing, yet an image of the full size is
        // still produced.
        if (built)
            bridge->drawMapAndLegend(port, twips, instance);
    });
    return out ? Status::Ok : ReportError(Status::MemoryFull);
}
