// The section stack and value services of a record export: which sections
// are current for the record the library handles, and each field's value
// and its text as the report shows it.
#include "export/supervisor/RFExportSupervisor.h"

#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"
#include "data/values/DSDataValue.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/RFExportRouter.h"
#include "export/records/ExportFormatRecords.h"
#include "export/records/ExportValueRecords.h"
#include "export/text/RVTextConverter.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/ConditionFormulaChanges.h"
#include "fields/objects/RDFieldObject.h"
#include "formatting/state/PFReportFormatInfo.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaFieldValueSource.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "totals/tree/DSTotaller.h"

#include <algorithm>
#include <new>

namespace {

using Field = RDFieldDefinitionInterface;

// Status numbers the services return to the export library when the cursor, the handle or the
// section state needed for a call is not there. They sit beside Status::Ok and XR_NO_MEMORY in the
// same int32_t results.
constexpr int32_t MissingContext = 5;
// Returned when the context was there but a formula, format or value could not be worked out.
constexpr int32_t CannotCompute = 2;

// The subject as `Model` when its run-time class is `kind` or derives from
// it: this answers as the cast does for less (no virtual base lies between
// CSObject and these classes), and the library asks for every value and
// section of every record.
template <typename Model> Model* subjectOfKind(const CSObject* subject, const CRuntimeClass* kind)
{
    // A null subject and one of another class give the same null, so callers need a single test
    // after the lookup.
    return subject && subject->IsKindOf(kind) ? static_cast<Model*>(const_cast<CSObject*>(subject)) : nullptr;
}

// A null section, or one whose area has no pair, counts as not detail. The entry methods then
// treat it like a header, so a false here can lead to the header pass being switched on.
bool sectionIsDetail(const RDSection* section)
{
    const RDAreaPair* pair = section ? section->getAreaPair() : nullptr;
    return pair && pair->getKind() == RDAreaPairCode::DetailKind;
}

// Groups plain strings with both memo types. The group decides two things: that options go to the
// string slot, and that a value may need turning from RTF or HTML into plain text before it is
// formatted.
bool isStringType(int32_t type)
{
    return type == Field::StringType || type == Field::TransientMemoType || type == Field::PersistentMemoType;
}

// A computed format to format with: the holder itself when it is one,
// else the object's design format (an instance holder carries only the
// sub-formats of the value's type).
RDFieldFormat* formatOf(RDUseCountedFormat* effective, RDFieldFormatInterface* design)
{
    if (RDFieldFormat* whole = effective->asFieldFormat())
        return whole;
    return design->asFieldFormat();
}

// A display record the library handed back, applied to the copy of the
// format by the value's type.
void applyDisplayRecord(const XRObjectTable* table, uint32_t record, RDFieldFormat& format, int32_t type)
{
    // Record number 0 means no record was given, and the format keeps the settings it has.
    if (!table || record == 0)
        return;
    // The numeric type codes run from 0 up to CurrencyType without a gap, so a range test covers
    // them. Only CurrencyType itself takes the currency slot; a type one below it takes the
    // numeric slot.
    if (type >= 0 && type <= Field::CurrencyType) {
        const int32_t slot = type == Field::CurrencyType ? RDFieldFormatInstance::CurrencySlot
                                                          : RDFieldFormatInstance::NumericSlot;
        // The cast guards against a slot that is empty or holds another class: the options are
        // then passed over and the value is still formatted with what the format has.
        if (auto* number = dynamic_cast<RDNumericFieldFormatInstance*>(format.getSubFormat(slot)))
            (void)ApplyNumberDisplayRecord(table, record, *number);
    } else if (type == Field::BooleanType) {
        if (auto* boolean = dynamic_cast<RDBooleanFieldFormatInstance*>(
                format.getSubFormat(RDFieldFormatInstance::BooleanSlot)))
            (void)ApplyBooleanDisplayRecord(table, record, *boolean);
    } else if (type == Field::DateType || type == Field::TimeType || type == Field::DateTimeType) {
        if (auto* date = dynamic_cast<RDDateFieldFormatInstance*>(format.getSubFormat(RDFieldFormatInstance::DateSlot)))
            (void)ApplyDateDisplayRecord(table, record, *date);
    } else if (isStringType(type)) {
        if (auto* text = dynamic_cast<RDStringFieldFormatInstance*>(
                format.getSubFormat(RDFieldFormatInstance::StringSlot)))
            (void)ApplyStringDisplayRecord(table, record, *text);
    }
}

// The same for a whole field format record of an embedded field.
void applyFieldFormatRecord(const XRObjectTable* table, uint32_t record, RDFieldFormat& format, int32_t type)
{
    // Unlike a display record, this one holds references to further records, one for each kind of
    // value. Only the reference that fits the value's type is read and applied; the others are
    // left alone.
    const exportlibs::RecordView view(exportlibs::ResolveBlock(table, record));
    if (!view.valid())
        return;
    // Reads the four-byte reference to a nested record at the given offset; the apply function it
    // is handed to looks that record up in the same table.
    auto sub = [&](uint32_t offset) { return view.u(offset, 4); };
    if (type >= 0 && type <= Field::CurrencyType) {
        const int32_t slot = type == Field::CurrencyType ? RDFieldFormatInstance::CurrencySlot
                                                          : RDFieldFormatInstance::NumericSlot;
        if (auto* number = dynamic_cast<RDNumericFieldFormatInstance*>(format.getSubFormat(slot)))
            (void)ApplyNumberFormatRecord(
                table, sub(XR_ExportFieldFormatRecord_number), *number, NumberRecordTarget::FieldElement);
    } else if (type == Field::BooleanType) {
        if (auto* boolean = dynamic_cast<RDBooleanFieldFormatInstance*>(
                format.getSubFormat(RDFieldFormatInstance::BooleanSlot)))
            (void)ApplyBooleanFormatRecord(table, sub(XR_ExportFieldFormatRecord_boolean), *boolean);
    } else if (type == Field::DateType) {
        // Date, time and date-time values have a slot and a nested record each here, so the three
        // types need separate branches.
        if (auto* date = dynamic_cast<RDDateFieldFormatInstance*>(format.getSubFormat(RDFieldFormatInstance::DateSlot)))
            (void)ApplyDateFormatRecord(table, sub(XR_ExportFieldFormatRecord_date), *date);
    } else if (type == Field::TimeType) {
        if (auto* time = dynamic_cast<RDTimeFieldFormatInstance*>(format.getSubFormat(RDFieldFormatInstance::TimeSlot)))
            (void)ApplyTimeFormatRecord(table, sub(XR_ExportFieldFormatRecord_time), *time);
    } else if (type == Field::DateTimeType) {
        if (auto* both = dynamic_cast<RDDateTimeFieldFormatInstance*>(
                format.getSubFormat(RDFieldFormatInstance::DateTimeSlot)))
            (void)ApplyDateTimeFormatRecord(table, sub(XR_ExportFieldFormatRecord_dateTime), *both);
    } else if (isStringType(type)) {
        if (auto* text = dynamic_cast<RDStringFieldFormatInstance*>(
                format.getSubFormat(RDFieldFormatInstance::StringSlot)))
            (void)ApplyStringFormatRecord(table, sub(XR_ExportFieldFormatRecord_string), *text);
    }
}

// Tells whether a string value is to be read as plain, RTF or HTML text. A format without a string
// sub-format counts as standard text, so its values are shown unconverted.
int32_t textInterpretationOf(const RDFieldFormat& format)
{
    // The run-time class answers as a cast would, for a fraction of the
    // cast through the virtual base: every text value asks.
    const RDFormatOptionsBase* slot = format.getSubFormat(RDFieldFormatInstance::StringSlot);
    const auto* text = slot && slot->IsKindOf(RUNTIME_CLASS(RDStringFieldFormatInstance))
        ? static_cast<const RDStringFieldFormatInstance*>(slot)
        : nullptr;
    return text ? text->getTextInterpretation() : RDStringFieldFormat::StandardText;
}

} // namespace

// Null once the cursor is gone, which is how the services below learn that no record is current.
// Call it afresh in each service instead of keeping the pointer, since a failed fetch drops the
// cursor.
DSDataContext* RFExportSupervisor::dataContext() const
{
    return recordCursor ? recordCursor->dataContext() : nullptr;
}

// Turns a handle given to the library back into the report object it stands for. Handle 0, an
// unknown handle and a missing router all give null; callers still have to check the class of what
// they get.
const CSObject* RFExportSupervisor::recordSubject(uint32_t handle) const
{
    if (!router || handle == 0)
        return nullptr;
    const auto found = router->reportSubjects.find(handle);
    return found != router->reportSubjects.end() ? found->second : nullptr;
}

// Gives null for a handle that names something other than a field object. The embedded field
// services rely on this to tell field objects from text elements by one and the same handle
// argument.
RDFieldObject* RFExportSupervisor::fieldObjectOf(uintptr_t handle) const
{
    return subjectOfKind<RDFieldObject>(recordSubject(static_cast<uint32_t>(handle)), RUNTIME_CLASS(RDFieldObject));
}

// Ends the life of the last fetched value. Only currentValue carries a use to give back;
// fetchedValue may point at a value the record owns, so it is cleared and never released. Calling
// this twice in a row is harmless because each member is reset.
void RFExportSupervisor::releaseCurrentValue()
{
    if (currentValue)
        currentValue->release();
    currentValue = nullptr;
    fetchedValue = nullptr;
    if (m_summaryHeld)
        m_summaries.release();
    m_summaryHeld = false;
}

// Used when a value cannot be fetched or formatted. With the cursor reset, dataContext() gives
// null, so later service calls answer MissingContext instead of working on a half-read record.
void RFExportSupervisor::dropRecordContext()
{
    // The held value goes first, while the cursor it was fetched through still exists.
    releaseCurrentValue();
    sections.clear();
    sectionPushCounts.clear();
    recordCursor.reset();
}

// Sets raw to the field's value for the current record, or to null when there is no context, no
// field or no value; that is still Status::Ok, so callers must test raw as well as the status. The
// pointer is to be used before the next fetch, which releases an owned value or a held summary.
uint32_t RFExportSupervisor::fetchFieldValue(RDFieldDefinition* field, const void*& raw)
{
    raw = nullptr;
    // Most values are lent by the record: nothing of the last one to let go.
    if (currentValue || m_summaryHeld)
        releaseCurrentValue();
    fetchedValue = nullptr;
    DSDataContext* context = dataContext();
    if (!context || !field)
        return Status::Ok;
    uint32_t status = Status::Ok;
    if (field->isSummaryField()) {
        // The records keep no summaries: each comes from the group of the
        // totals that holds the current record, in memory or spilled.
        const DSContextRecord* current = context->getCurrent();
        if (dataSource && current && !current->isPastEnd()) {
            // A summary's group number picks the level of the totals; a negative number is raised
            // to 0 before the narrowing cast. For example -1 reads level 0 and 2 reads level 2,
            // where a bare cast would turn -1 into 65535.
            const auto level = static_cast<uint16_t>(std::max(field->getGroupNumberOfSummary(), 0));
            // Set before the read so that a read that fails halfway is also let go: the failure
            // path below ends in releaseCurrentValue(), which looks at this flag.
            m_summaryHeld = true;
            status = m_summaries.read(dataSource->getDataSourceTotaller(), level, current->getIndex(), field, raw);
        }
    } else {
        DSFieldDataValue* value = nullptr;
        bool owned = false;
        // The context reports through owned whether the value comes with a use that must be given
        // back, which decides if currentValue has to remember it.
        status = context->getFieldValue(field, value, DSDataContext::CurrentRecord, owned);
        if (status == Status::Ok && value) {
            // A lent value stays the record's; an owned one is held by the
            // use it came with.
            if (owned)
                currentValue = value;
            fetchedValue = value;
            status = value->getValuePointer(raw);
        }
    }
    // A failure here is final for the record: raw is cleared so no stale pointer gets out, then
    // the cursor and the section stack are dropped.
    if (status != Status::Ok) {
        raw = nullptr;
        dropRecordContext();
        return ReportError(Status::MemoryFull, status);
    }
    return Status::Ok;
}

// Works out the format for one value, with the value itself offered to the format's formulas. The
// result may be the design holder itself or one made for this value, and it arrives without a use
// taken for the caller, so callers add a use before working with it.
uint32_t RFExportSupervisor::computeShownFormat(
    RDFieldFormatInterface& design, int32_t type, const void* value, RDUseCountedFormat*& effective)
{
    // The source lives on the stack and serves only during the computation.
    FormulaShownValueSource shown(dataSource, type, value);
    return design.computeEffectiveFieldFormat(&shown, type, effective);
}

// The answer depends on the computed format, not just the design, because a formula may switch
// duplicate suppression on for this value. An object that is not a field object, or has no format,
// is never a duplicate.
uint32_t RFExportSupervisor::isDuplicateValue(
    RDReportObject& object, RDFieldDefinition* field, const void* value, bool& duplicate)
{
    duplicate = false;
    auto* fieldObject = dynamic_cast<RDFieldObject*>(&object);
    RDFieldFormatInterface* format = fieldObject ? fieldObject->getFieldFormat() : nullptr;
    if (!format || !field || !dataContext())
        return Status::Ok;
    RDUseCountedFormat* effective = nullptr;
    if (computeShownFormat(*format, field->getValueType(), value, effective) != Status::Ok || !effective)
        return ReportError(Status::MemoryFull);
    // The use keeps a holder made for this value alive during the test; releasing it afterwards
    // lets such a holder go. Every path after addUse must reach releaseUse.
    effective->addUse();
    const uint32_t status = isDuplicateBy(*format, *effective, field, duplicate);
    effective->releaseUse();
    return status;
}

// Splits the test from the format computation, so a caller that already has the effective format
// does not compute it again.
uint32_t RFExportSupervisor::isDuplicateBy(
    RDFieldFormatInterface& design, RDUseCountedFormat& effective, RDFieldDefinition* field, bool& duplicate)
{
    duplicate = false;
    // Most formats show duplicates: the record is not asked then.
    if (!field || !design.suppressesDuplicates(effective))
        return Status::Ok;
    return repeatsPreviousRecord(*field, duplicate);
}

uint32_t RFExportSupervisor::repeatsPreviousRecord(RDFieldDefinition& field, bool& duplicate)
{
    duplicate = false;
    DSDataContext* context = dataContext();
    // The first record has nothing before it, and during the header pass the comparison is not
    // made, so both answer false. A value in a group header is therefore shown even if the record
    // before held the same one.
    if (!context || context->isInHeaderPass() || context->isFirstRecord())
        return Status::Ok;
    if (context->isSameAsPrevious(&field, duplicate) != Status::Ok)
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

// Publishes a record into the callback table and writes its handle to the library's variable. The
// slot vector is passed on each time, so records of one kind are published again through the same
// block list.
int32_t RFExportSupervisor::handOut(const ExportRecord& record, std::vector<uint32_t>& slot, uintptr_t out)
{
    auto* handle = reinterpret_cast<uint32_t*>(out);
    if (!handle || !m_callbackTable)
        return MissingContext;
    // Running out of memory must not pass into the library as an exception: it becomes a status,
    // and the handle is set to 0 so the caller holds no handle from an earlier value.
    try {
        *handle = record.republish(*m_callbackTable, slot);
        (void)m_callbackTable->table();
    } catch (const std::bad_alloc&) {
        *handle = 0;
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// The plain route for text that is already final: fill the shared record, then publish it. There
// is one such record, so each call replaces the text of the one before.
int32_t RFExportSupervisor::handOutFormattedValue(const char16_t* text, uintptr_t out)
{
    if (!formattedValueRecord)
        return XR_NO_MEMORY;
    if (const uint32_t status = FillFormattedValueText(*formattedValueRecord, text))
        return static_cast<int32_t>(status);
    return handOut(*formattedValueRecord, m_formattedValueBlocks, out);
}

// Hands out what formattedValue holds, so it must run right after a successful format. A quick
// route rewrites just the text of a record already in the table; if that gives no handle, the text
// is filled in and published the full way.
int32_t RFExportSupervisor::handOutShownText(uintptr_t out)
{
    if (!formattedValueRecord)
        return XR_NO_MEMORY;
    // A value that is its main text alone, as nearly every value of a
    // record export is, gives the record that text's storage in exchange
    // for the record's own; any other is joined into valueText first.
    uint32_t status = Status::Ok;
    if (formattedValue.isMainTextAlone()) {
        // Handed out after a value like it, the record needs only its text
        // written into the table.
        auto* handle = reinterpret_cast<uint32_t*>(out);
        if (handle && m_callbackTable) {
            uint32_t written = 0;
            try {
                written = RepublishFormattedValueText(
                    *formattedValueRecord, *m_callbackTable, m_formattedValueBlocks, formattedValue.mainTextStorage());
            } catch (const std::bad_alloc&) {
                *handle = 0;
                return XR_NO_MEMORY;
            }
            // A handle of 0 means the quick route did not apply. The code below then reads the
            // same main text again, so RepublishFormattedValueText has to leave that text in place
            // whenever it returns 0.
            if (written) {
                *handle = written;
                (void)m_callbackTable->table();
                return Status::Ok;
            }
        }
        status = FillFormattedValueText(*formattedValueRecord, formattedValue.mainTextStorage());
    } else {
        formattedValue.getText(valueText);
        status = FillFormattedValueText(*formattedValueRecord, valueText.GetString());
    }
    if (status != Status::Ok)
        return static_cast<int32_t>(status);
    return handOut(*formattedValueRecord, m_formattedValueBlocks, out);
}

// Makes all sections of an area current in one step, to be undone by one leaveSection(). Sections
// are collected first, then each has its formulas evaluated, if asked, and its format event fired,
// in the area's order.
int32_t RFExportSupervisor::enterSectionGroup(uintptr_t areaRecord, uintptr_t evaluate)
{
    DSDataContext* context = dataContext();
    const auto* area
        = subjectOfKind<const RDArea>(recordSubject(static_cast<uint32_t>(areaRecord)), RUNTIME_CLASS(RDArea));
    // Entries do not nest: a second entry before leaveSection() is refused with MissingContext,
    // and the sections already current stay as they are.
    if (!context || !sections.empty() || !area)
        return MissingContext;
    if (RXExportFormatDLL* library = router ? router->formatLibrary : nullptr) {
        // The record's number set again is the same value written twice.
        const uint32_t page = library->getPageN(formatJob);
        if (m_recordPageNumber != page) {
            recordCursor->setPageNumber(page);
            if (m_recordPageNumber)
                m_recordPageNumber = page;
        }
    }
    try {
        for (int32_t i = 0; i < area->getSectionCount(); ++i) {
            if (RDSection* section = area->getSection(i))
                sections.push_back(section);
        }
        for (RDSection* section : sections) {
            // Only the low 16 bits of the flag count, so 1 evaluates while 0x10000 does not. If
            // one section's formulas fail, the whole group is taken back, including sections
            // already evaluated.
            if (static_cast<uint16_t>(evaluate) && context->evaluateFormulaList(section) != Status::Ok) {
                sections.clear();
                return CannotCompute;
            }
            (void)section->fireFormatEvent(nullptr);
        }
        // The first section speaks for the area, as its sections share a kind. The header pass
        // makes repeatsPreviousRecord() answer false, and it is no longer started here once a
        // detail section has been left.
        if (!sections.empty() && !sectionIsDetail(sections.front()) && !detailSectionLeft)
            context->setHeaderPass(true);
        // Recorded last, so an entry that failed leaves no count behind for leaveSection() to trip
        // over. An area of three sections pushes a 3.
        sectionPushCounts.push_back(static_cast<uint32_t>(sections.size()));
    } catch (const std::bad_alloc&) {
        sections.clear();
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// The same entry for a single section, with one step more: shared variables are kept for the
// subreports it holds. It starts the header pass for any section that is not detail, whether or
// not a detail section has been left.
int32_t RFExportSupervisor::enterSection(uintptr_t sectionRecord, uintptr_t evaluate)
{
    DSDataContext* context = dataContext();
    auto* section
        = subjectOfKind<RDSection>(recordSubject(static_cast<uint32_t>(sectionRecord)), RUNTIME_CLASS(RDSection));
    if (!context || !sections.empty() || !section)
        return MissingContext;
    try {
        sections.push_back(section);
        if (static_cast<uint16_t>(evaluate) && context->evaluateFormulaList(section) != Status::Ok) {
            sections.clear();
            return CannotCompute;
        }
        // Comes after the section's formulas, so the states copied for the subreports start from
        // the variables as those formulas left them.
        if (const int32_t status = keepSubreportSharedStates(*section)) {
            sections.clear();
            return status;
        }
        (void)section->fireFormatEvent(nullptr);
        if (!sectionIsDetail(section))
            context->setHeaderPass(true);
        sectionPushCounts.push_back(1);
    } catch (const std::bad_alloc&) {
        sections.clear();
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Gives each subreport of the section its own copy of the shared variables as they stand now,
// stored under the subreport object. Needs a data context, which enterSection() has checked before
// calling.
int32_t RFExportSupervisor::keepSubreportSharedStates(RDSection& section)
{
    bool holdsSubreport = false;
    // A cheap look through the objects, stopping at the first subreport, spares the section
    // analysis below for sections that hold none.
    for (int32_t i = 0; i < section.getObjectCount() && !holdsSubreport; ++i)
        holdsSubreport = section.getObject(i) && section.getObject(i)->isSubreportObject();
    if (!holdsSubreport)
        return Status::Ok;
    PFSectionInfo info(section);
    if (info.build() != Status::Ok)
        return MissingContext;
    FLFormulaVariableState* current = FLFormulaVariableState::from(dataContext()->getFormulaState());
    for (RDReportObject* object : info.getSubreportObjects()) {
        const FLFormulaVariableSet* variables = info.getSubreportVariables(object);
        // A subreport for which the analysis lists no variables needs no state and is skipped
        // without an error.
        if (!variables)
            continue;
        auto* subreport = dynamic_cast<RDSubreportObject*>(object);
        if (!subreport || !subreport->getSubreportDocument() || !current)
            return MissingContext;
        FLFormulaVariableState* state = FLFormulaVariableState::create(*current, FLStateKind::SharedOnly, variables);
        if (!state)
            return MissingContext;
        // On success sharedVariableStates keeps the state. When it refuses, nobody holds a
        // reference yet, so one is taken and given back to let the state's own counting dispose of
        // it.
        if (!sharedVariableStates.replaceState(subreport, state)) {
            state->addRef();
            state->release();
            return MissingContext;
        }
    }
    return Status::Ok;
}

// Undoes the last entry, however many sections it made current. It has to look at the first
// section before the stack shrinks, because leaving detail ends the header pass and marks that
// detail has been reached.
int32_t RFExportSupervisor::leaveSection()
{
    DSDataContext* context = dataContext();
    if (!context || sections.empty())
        return MissingContext;
    if (sectionIsDetail(sections.front())) {
        context->setHeaderPass(false);
        detailSectionLeft = 1;
    }
    if (sectionPushCounts.empty())
        return MissingContext;
    // The smaller of the two numbers keeps the subtraction from wrapping below zero. After
    // entering an area of three sections this is min(3, 3) = 3 and the stack shrinks to 0; with
    // only 2 sections left it would remove 2.
    const uint32_t count = std::min<uint32_t>(sectionPushCounts.back(), static_cast<uint32_t>(sections.size()));
    sections.resize(sections.size() - count);
    sectionPushCounts.pop_back();
    return Status::Ok;
}

// Evaluates the formulas of the current sections on request, for use after an entry made with the
// evaluate flag at 0. It stops at the first failure and leaves the section stack as it was.
int32_t RFExportSupervisor::evaluateSections()
{
    DSDataContext* context = dataContext();
    if (!context || sections.empty())
        return MissingContext;
    for (const RDSection* section : sections) {
        if (context->evaluateFormulaList(section) != Status::Ok)
            return CannotCompute;
    }
    return Status::Ok;
}

// Joins the paragraphs of a text object with line breaks between them and none at the end:
// paragraphs "A" and "B" give "A\r\nB". A missing paragraph still adds its break, so it shows as
// an empty line.
uint32_t RFExportSupervisor::buildObjectText(RDTextObject& text, std::u16string& out)
{
    out.clear();
    const RDTextDefinition* definition = text.getTextDefinition();
    if (!definition)
        return Status::Ok;
    // The text for the current record: each embedded field shows its value.
    for (int32_t p = 0; p < definition->getParagraphCount(); ++p) {
        const RDParagraph* paragraph = definition->getParagraph(p);
        if (p > 0)
            out += u"\r\n";
        for (int32_t e = 0; paragraph && e < paragraph->getElementCount(); ++e) {
            const RDParagraphElement* element = paragraph->getElement(e);
            const auto* field = dynamic_cast<const RDFieldElement*>(element);
            if (!field) {
                if (element)
                    out += element->getText().view();
                continue;
            }
            // Each embedded value is turned into text of its own before the next one is fetched,
            // since that fetch may release the value behind it.
            CString shown;
            if (const uint32_t status = formatElementValue(*field, shown))
                return status;
            out += shown.view();
        }
    }
    return Status::Ok;
}

// Only a failed fetch is an error here. A null value or one that cannot be formatted gives empty
// text and Status::Ok, so one bad field leaves a gap and the rest of the object's text is still
// built.
uint32_t RFExportSupervisor::formatElementValue(const RDFieldElement& element, CString& text)
{
    text.Empty();
    RDFieldDefinition* field = element.getFieldDefinition();
    const void* raw = nullptr;
    if (const uint32_t status = fetchFieldValue(field, raw))
        return status;
    if (!raw || !field)
        return Status::Ok;
    PFFormattedFieldValue shown;
    if (shown.formatPlain(field->getValueType(), raw, element.getFieldFormat()) != Status::Ok)
        return Status::Ok;
    text = shown.getText();
    return Status::Ok;
}

// Gives the library the raw value of a field object, or the finished text of a text object. Either
// output may be null if the library does not want it; both are cleared first, so an early return
// leaves no old value in them.
int32_t RFExportSupervisor::getFieldValue(uintptr_t objectRecord, uintptr_t outValue, uintptr_t outDuplicate)
{
    auto** value = reinterpret_cast<const void**>(outValue);
    auto* duplicate = reinterpret_cast<uint16_t*>(outDuplicate);
    if (value)
        *value = nullptr;
    if (duplicate)
        *duplicate = 0;
    RDReportObject* object = subjectOf<RDReportObject>(objectRecord);
    if (!dataContext() || !object)
        return MissingContext;
    auto* fieldObject = dynamic_cast<RDFieldObject*>(object);
    if (!fieldObject || !fieldObject->getField()) {
        auto* text = dynamic_cast<RDTextObject*>(object);
        if (!text)
            return MissingContext;
        try {
            if (buildObjectText(*text, valueString) != Status::Ok)
                return CannotCompute;
        } catch (const std::bad_alloc&) {
            return XR_NO_MEMORY;
        }
        // The pointer goes into valueString, which the next text object overwrites, so it is good
        // only until then. The duplicate flag stays 0 for text objects.
        if (value)
            *value = valueString.c_str();
        return Status::Ok;
    }
    RDFieldDefinition* field = fieldObject->getField();
    const void* raw = nullptr;
    if (fetchFieldValue(field, raw) != Status::Ok)
        return CannotCompute;
    // The outputs are written only after the duplicate test has passed, so on failure the library
    // sees null and 0 next to the status.
    bool repeated = false;
    if (isDuplicateValue(*object, field, raw, repeated) != Status::Ok)
        return CannotCompute;
    if (value)
        *value = raw;
    if (duplicate)
        *duplicate = repeated ? 1 : 0;
    return Status::Ok;
}

// Takes the value that getFieldValue() gave for the same object. Its meaning depends on the
// object: UTF-16 text for a text object, a raw value of the field's type for a field object.
// Passing one object's value with another's handle would misread it.
int32_t RFExportSupervisor::formatFieldValue(
    uintptr_t objectRecord, uintptr_t options, uintptr_t, uintptr_t value, uintptr_t out)
{
    RDReportObject* object = subjectOf<RDReportObject>(objectRecord);
    if (!dataContext() || !object)
        return MissingContext;
    auto* fieldObject = dynamic_cast<RDFieldObject*>(object);
    if (!fieldObject || !fieldObject->getField()) {
        // A text object's value is its text: the record takes it as it is,
        // and no value is no text (not the text of the value before).
        return handOutFormattedValue(value ? reinterpret_cast<const char16_t*>(value) : u"", out);
    }
    // False tells formatValueBy() that the options name a display record; the embedded services
    // pass true because theirs name a whole field format record.
    return formatValueOf(fieldObject->getField(), fieldObject->getFieldFormat(), options, false,
        reinterpret_cast<const void*>(value), out);
}

// Computes the effective format and holds a use of it around the formatting. It is the common way
// in for field objects and embedded elements alike.
int32_t RFExportSupervisor::formatValueOf(RDFieldDefinition* field, RDFieldFormatInterface* design,
    uintptr_t options, bool wholeFormatRecord, const void* value, uintptr_t out)
{
    if (!field || !design)
        return MissingContext;
    RDUseCountedFormat* effective = nullptr;
    if (computeShownFormat(*design, field->getValueType(), value, effective) != Status::Ok || !effective)
        return CannotCompute;
    effective->addUse();
    const int32_t result = formatValueBy(field, *design, *effective, options, wholeFormatRecord, value, out);
    effective->releaseUse();
    return result;
}

// Does the work in order: choose or copy the format, apply the library's options, convert RTF or
// HTML to plain text, format, hand out. The caller must keep effective alive throughout, since
// without options the format is used directly and not copied.
int32_t RFExportSupervisor::formatValueBy(RDFieldDefinition* field, RDFieldFormatInterface& design,
    RDUseCountedFormat& effective, uintptr_t options, bool wholeFormatRecord, const void* value, uintptr_t out)
{
    const int32_t type = field->getValueType();
    RDFieldFormat* computed = formatOf(&effective, &design);
    // Options the library hands back go into a copy; without them the
    // computed format serves as it is.
    RDFieldFormatInterface* copy = options && computed ? computed->cloneInstance() : nullptr;
    RDFieldFormat* format = options ? dynamic_cast<RDFieldFormat*>(copy) : computed;
    if (!format) {
        if (copy)
            copy->releaseUse();
        return CannotCompute;
    }
    // The copy is private to this call, so the options change neither the design nor a format
    // shared with other values; the use taken here is given back before returning.
    if (copy)
        copy->addUse();
    const XRObjectTable* table = router ? router->reportTable : nullptr;
    if (options) {
        if (wholeFormatRecord)
            applyFieldFormatRecord(table, static_cast<uint32_t>(options), *format, type);
        else
            applyDisplayRecord(table, static_cast<uint32_t>(options), *format, type);
    }
    int32_t result = Status::Ok;
    bool formatted = false;
    const void* shownValue = nullptr;
    if (RFDataValue(value).getValuePointer(shownValue) != Status::Ok)
        result = CannotCompute;
    // With no value to show, this block is skipped and the end of the method hands out empty text,
    // provided nothing failed. That way the record never keeps the text of an earlier value.
    if (shownValue) {
        const int32_t interpretation = isStringType(type) ? textInterpretationOf(*format) : 0;
        if (interpretation == RDStringFieldFormat::RtfText || interpretation == RDStringFieldFormat::HtmlText) {
            RVTextConverter converter(document ? document->getReportDefinition() : nullptr);
            const CString given(static_cast<const char16_t*>(shownValue));
            if (converter.convertToPlainText(given, interpretation, plainText) != Status::Ok)
                result = CannotCompute;
            // From here on the value is the converted text. It lives in the member plainText,
            // which outlasts this block, where the converter and the given string do not.
            shownValue = plainText.c_str();
        }
        if (result == Status::Ok) {
            // The sub-formats the formulas gave for this value (a holder
            // made for it), unless the library's options went into a copy.
            const auto* computedInstance = options || effective.asFieldFormat()
                ? nullptr
                : dynamic_cast<const RDFieldFormatInstance*>(&effective);
            result = handOutFormatted(type, shownValue, PFShownFieldFormat(*format, computedInstance), out);
            formatted = true;
        }
    }
    if (copy)
        copy->releaseUse();
    // Returns here after a failure or once a text has gone out. Only a missing value without any
    // error reaches the empty text below.
    if (result != Status::Ok || formatted)
        return result;
    return handOutFormattedValue(u"", out);
}

// Formats into the shared formattedValue and hands it out at once, because the next value
// overwrites it. A failure drops the record context, so later calls answer MissingContext too.
int32_t RFExportSupervisor::handOutFormatted(
    int32_t type, const void* value, const PFShownFieldFormat& shown, uintptr_t out)
{
    if (formattedValue.formatPlainAfresh(type, value, shown) != Status::Ok) {
        dropRecordContext();
        return MissingContext;
    }
    return handOutShownText(out);
}

int32_t RFExportSupervisor::getFormattedFieldValue(uintptr_t objectRecord, uintptr_t out, uintptr_t outDuplicate)
{
    // A field object's format is computed once for the duplicate test and
    // the text: the library asks for every value of every record.
    FieldObjectPlan& plan = fieldObjectPlan(static_cast<uint32_t>(objectRecord));
    RDFieldObject* fieldObject = plan.object;
    RDFieldDefinition* field = fieldObject ? fieldObject->getField() : nullptr;
    RDFieldFormatInterface* design = fieldObject ? fieldObject->getFieldFormat() : nullptr;
    // A field object with a format takes the planned route. Anything else, such as a text object,
    // falls to the two separate steps below, which handle both kinds and give their own error
    // statuses.
    if (field && design && dataContext())
        return formatFieldObjectValue(plan, *field, *design, out, outDuplicate);
    const void* value = nullptr;
    if (const int32_t status = getFieldValue(objectRecord, reinterpret_cast<uintptr_t>(&value), outDuplicate))
        return status;
    return formatFieldValue(objectRecord, 0, 0, reinterpret_cast<uintptr_t>(value), out);
}

// Fetches, tests for a repeat and formats one field object's value. The plan remembers, between
// records, whether the design format can be used unchanged; if so, the computation is skipped,
// otherwise the plan is renewed.
int32_t RFExportSupervisor::formatFieldObjectValue(FieldObjectPlan& plan, RDFieldDefinition& field,
    RDFieldFormatInterface& design, uintptr_t out, uintptr_t outDuplicate)
{
    auto* duplicate = reinterpret_cast<uint16_t*>(outDuplicate);
    if (duplicate)
        *duplicate = 0;
    const void* raw = nullptr;
    if (fetchFieldValue(&field, raw) != Status::Ok)
        return CannotCompute;
    const int32_t type = field.getValueType();
    bool repeated = false;
    // The format as it is, as the plan found it: nothing to compute, and
    // the design's own options answer the duplicate question.
    if (RDFieldFormat* format = plan.asItIs; format && plan.field == &field && plan.design == &design
        && plan.type == type && plan.formulaChanges == ConditionFormulaChangeCount()) {
        // The flag is asked first so the comparison with the previous record runs only for formats
        // that suppress repeats. A repeat only sets the library's flag: the text is still handed
        // out.
        if (format->getCommonFormat().getSuppressIfDuplicated() != 0
            && repeatsPreviousRecord(field, repeated) != Status::Ok)
            return CannotCompute;
        if (duplicate)
            *duplicate = repeated ? 1 : 0;
        if (!raw)
            return handOutFormattedValue(u"", out);
        // RTF and HTML values need the conversion in formatValueBy(). No use is taken on the
        // format here, because the field object keeps its own design alive.
        if (isStringType(type) && textInterpretationOf(*format) != RDStringFieldFormat::StandardText)
            return formatValueBy(&field, design, *format, 0, false, raw, out);
        return handOutFormatted(type, raw, PFShownFieldFormat(*format, nullptr), out);
    }
    // Read before the computation on purpose: if a formula changes while the format is being
    // computed, the stored count is already out of date and the next value computes again.
    const uint64_t formulaChanges = ConditionFormulaChangeCount();
    RDUseCountedFormat* effective = nullptr;
    if (computeShownFormat(design, type, raw, effective) != Status::Ok || !effective) {
        (void)ReportError(Status::MemoryFull);
        return CannotCompute;
    }
    // The design holder taken as it is lives as long as its field object
    // (which holds an instance holder's use): only a holder made for the
    // value is kept by a use of its own.
    const bool made = effective != static_cast<RDUseCountedFormat*>(&design);
    plan.field = &field;
    plan.design = &design;
    plan.type = type;
    plan.formulaChanges = formulaChanges;
    RDFieldFormat* whole = made ? nullptr : design.asFieldFormat();
    // Remembered only if the computation gave back the design itself and that format is complete.
    // In all other cases null is stored, and the format is computed for every value.
    plan.asItIs = whole && whole->isComplete() ? whole : nullptr;
    if (made)
        effective->addUse();
    int32_t result = CannotCompute;
    if (isDuplicateBy(design, *effective, &field, repeated) == Status::Ok) {
        if (duplicate)
            *duplicate = repeated ? 1 : 0;
        result = formatValueBy(&field, design, *effective, 0, false, raw, out);
    }
    // Matches the addUse above, under the same condition. Releasing the design holder here without
    // having taken a use would upset the count its field object depends on.
    if (made)
        effective->releaseUse();
    return result;
}

const RDFieldElement* RFExportSupervisor::elementOf(uintptr_t elementRecord) const
{
    return subjectOf<RDFieldElement>(elementRecord);
}

// The handle may name a field object or a field element inside a text. Field objects are tried
// first and get the duplicate test; elements do not, so their flag stays 0.
int32_t RFExportSupervisor::getEmbeddedFieldValue(uintptr_t elementRecord, uintptr_t outValue, uintptr_t outDuplicate)
{
    auto** value = reinterpret_cast<const void**>(outValue);
    auto* duplicate = reinterpret_cast<uint16_t*>(outDuplicate);
    if (value)
        *value = nullptr;
    if (duplicate)
        *duplicate = 0;
    if (!dataContext())
        return MissingContext;
    if (auto* fieldObject = fieldObjectOf(elementRecord); fieldObject && fieldObject->getField()) {
        const void* raw = nullptr;
        if (fetchFieldValue(fieldObject->getField(), raw) != Status::Ok)
            return CannotCompute;
        bool repeated = false;
        if (isDuplicateValue(*fieldObject, fieldObject->getField(), raw, repeated) != Status::Ok)
            return CannotCompute;
        if (value)
            *value = raw;
        if (duplicate)
            *duplicate = repeated ? 1 : 0;
        return Status::Ok;
    }
    const RDFieldElement* element = elementOf(elementRecord);
    if (!element)
        return MissingContext;
    // An element without a field definition gives a null value and Status::Ok, as
    // fetchFieldValue() accepts a null field.
    const void* raw = nullptr;
    if (fetchFieldValue(element->getFieldDefinition(), raw) != Status::Ok)
        return CannotCompute;
    if (value)
        *value = raw;
    return Status::Ok;
}

// Accepts the same two kinds of handle as getEmbeddedFieldValue() and in the same order, so a
// value fetched there is formatted with the format of the object it came from. Without a field
// definition the result is MissingContext.
int32_t RFExportSupervisor::formatEmbeddedFieldValue(
    uintptr_t elementRecord, uintptr_t options, uintptr_t, uintptr_t value, uintptr_t out)
{
    if (!dataContext())
        return MissingContext;
    if (auto* fieldObject = fieldObjectOf(elementRecord); fieldObject && fieldObject->getField())
        return formatValueOf(fieldObject->getField(), fieldObject->getFieldFormat(), options, true,
            reinterpret_cast<const void*>(value), out);
    const RDFieldElement* element = elementOf(elementRecord);
    if (!element)
        return MissingContext;
    return formatValueOf(element->getFieldDefinition(), &element->getFieldFormat(), options, true,
        reinterpret_cast<const void*>(value), out);
}

// Fetches and formats in one call for the library. The value is used at once, before another fetch
// can release it, and options of 0 mean the computed format is used without a copy.
int32_t RFExportSupervisor::getFormattedEmbeddedFieldValue(
    uintptr_t elementRecord, uintptr_t out, uintptr_t outDuplicate)
{
    const void* value = nullptr;
    if (const int32_t status
        = getEmbeddedFieldValue(elementRecord, reinterpret_cast<uintptr_t>(&value), outDuplicate))
        return status;
    return formatEmbeddedFieldValue(elementRecord, 0, 0, reinterpret_cast<uintptr_t>(value), out);
}
