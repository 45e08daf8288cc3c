/*
 * Computes the report-wide special values from the document, its summary info and the data source,
 * and stores them one behind the other in the constant record. A full build first settles the
 * print and data dates, since values are read from them, then walks constantKinds() in order:
 * valueOfKind gives a SpecialValue, and placeValue stores a copy and moves the running position on
 * by its size. The refresh walks the first two kinds alone and counts on finding them where the
 * build put them. A failed step in either walk ends in fail.
 */
#include "data/records/DSSpecialFieldValues.h"

#include "data/records/DSConstantRecord.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <cstring>

namespace {

using Kind = RDSpecialVarFieldDefinition;

constexpr uint32_t kNotKnown = 0xFFFFFFFF;
constexpr uint32_t kNumberSize = 4;

// One special field's value as the record keeps it.
struct SpecialValue {
    // The bytes it takes in the row image.
    uint32_t size = kNumberSize;
    bool text = false;
    // Whether a value is stored; else the place is reserved only.
    bool stored = false;
    uint32_t number = 0;
    CString characters;
};

SpecialValue numberValue(uint32_t number)
{
    SpecialValue value;
    value.stored = true;
    value.number = number;
    return value;
}

// Keeps the default size of 4 with nothing stored, so the values behind it start where they would
// with a number there.
SpecialValue noNumber()
{
    return SpecialValue{};
}

SpecialValue textValue(const CString& characters)
{
    SpecialValue value;
    value.text = true;
    value.stored = true;
    // Cut here as well as in textSize: the size of an uncut text would end on a character instead
    // of the terminator. A text of 70000 characters is kept as 65534 and takes 131070 bytes.
    value.characters = characters.GetLength() > static_cast<int>(DSSpecialFieldValues::MaxTextLength)
        ? characters.Left(static_cast<int>(DSSpecialFieldValues::MaxTextLength))
        : characters;
    value.size = DSSpecialFieldValues::textSize(value.characters);
    return value;
}

// An empty text with no value stored: its terminator's place only.
SpecialValue noText()
{
    SpecialValue value;
    value.text = true;
    value.size = 2;
    return value;
}

// The text of the definition's selection formula of `useKind`; false when
// it has none or an empty one.
bool selectionText(const RDReportDefinition* definition, uint32_t useKind, CString& text)
{
    const RDFieldDefinitionInterface* formula = definition ? definition->getSelectionFormula(useKind) : nullptr;
    if (!formula || formula->getFormulaText().IsEmpty())
        return false;
    text = formula->getFormulaText();
    return true;
}

// The value of `kind` for the report of `definition`.
SpecialValue valueOfKind(uint32_t kind, RDReportDefinition* definition, DSSpecialFieldHost& host)
{
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    // Also true without a document, so a false value proves `document` is set; the Filename case
    // dereferences it on that ground.
    const bool subreport = !document || document->getParentReportDocument() != nullptr;
    const CSSummaryInfo* summary = document ? document->getSummaryInfo() : nullptr;
    CString text;
    switch (kind) {
    case Kind::PrintDate:
        return numberValue(static_cast<uint32_t>(document ? document->getPrintDate() : -1));
    case Kind::PrintTime:
        return numberValue(static_cast<uint32_t>(document ? document->getPrintTime() : -1));
    case Kind::ModificationDate:
        return numberValue(static_cast<uint32_t>(document ? document->getModifiedDate() : -1));
    case Kind::ModificationTime:
        return numberValue(static_cast<uint32_t>(document ? document->getModifiedTime() : -1));
    case Kind::DataDate:
        return numberValue(host.getDataDate());
    case Kind::DataTime:
        return numberValue(host.getDataTime());
    case Kind::ReportTitle:
        if (subreport)
            return textValue(document ? document->getSubreportName() : CString());
        // Without summary info the text stays empty but still counts as a stored value, whereas
        // noText reserves the same two bytes with no value.
        if (summary)
            (void)summary->getTitle(text);
        return textValue(text);
    case Kind::ReportComments:
        if (subreport)
            return noText();
        if (summary)
            (void)summary->getComments(text);
        return textValue(text);
    case Kind::RecordSelection:
        return selectionText(definition, RDFieldDefinitionInterface::RecordSelection, text) ? textValue(text) : noText();
    case Kind::GroupSelection:
        return selectionText(definition, RDFieldDefinitionInterface::GroupSelection, text) ? textValue(text) : noText();
    case Kind::Filename:
        return subreport ? noText() : textValue(document->GetPathName());
    case Kind::FileAuthor:
        if (subreport)
            return noText();
        if (summary)
            (void)summary->getText(SummaryProperty::Author, text);
        return textValue(text);
    case Kind::FileCreationDate: {
        const int32_t day = subreport || !summary ? -1 : summary->getCreationDayNumber();
        if (day == -1)
            return noNumber();
        return numberValue(static_cast<uint32_t>(day));
    }
    case Kind::HPageNumber:
        return numberValue(1);
    case Kind::CurrentUserName:
        return textValue(CString());
    // Shares the zero with any kind not listed above; such a kind is stored as a value of four
    // bytes, not skipped.
    case Kind::CurrentUserID:
    default:
        return numberValue(0);
    }
}

// The special field of `kind` that the field manager has; none (it is not
// made here).
RDFieldDefinition* specialFieldOf(const RDFieldManager* manager, uint32_t kind)
{
    if (!manager)
        return nullptr;
    for (int32_t index = 0; index < manager->getNSpecialFields(); ++index) {
        RDSpecialVarFieldDefinition* field = manager->getSpecialField(index);
        if (field && field->getSpecialKind() == kind)
            return field;
    }
    return nullptr;
}

// Null when the definition's manager is of another class; specialFieldOf then finds nothing and no
// value is laid out.
RDFieldManager* fieldManagerOf(const RDReportDefinition* definition)
{
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// The value's bytes in a value buffer of its own; true with none for a
// place without a value, false when memory runs out.
bool copyOf(const SpecialValue& value, void*& copy)
{
    copy = nullptr;
    if (!value.stored)
        return true;
    if (value.text) {
        // c_str() ends in a zero unit, so the size counted by textSize, terminator included, can
        // be read from it in full.
        std::u16string bytes(value.characters.GetString(), static_cast<size_t>(value.characters.GetLength()));
        return AllocateValueBuffer(copy, value.size, bytes.c_str()) != nullptr;
    }
    // Written low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
    const uint8_t bytes[kNumberSize] = {static_cast<uint8_t>(value.number), static_cast<uint8_t>(value.number >> 8),
        static_cast<uint8_t>(value.number >> 16), static_cast<uint8_t>(value.number >> 24)};
    return AllocateValueBuffer(copy, kNumberSize, bytes) != nullptr;
}

// Clears what was built, has the data source clean up, and reports the
// failure with `cause` (0: none).
uint32_t fail(DSSpecialFieldHost& host, DSConstantRecord* record, uint32_t cause)
{
    if (record)
        record->clearRowValues();
    host.dataSourceErrorCleanup();
    return ReportError(DSSpecialFieldStatus::BuildFailed, cause);
}

// Places one value at `position` of the record's row image under the
// field's index, moving `position` past it.
uint32_t placeValue(DSSpecialFieldHost& host, DSConstantRecord& record, RDFieldDefinition* field,
    const SpecialValue& value, uint32_t& position)
{
    uint16_t index = 0;
    if (const uint32_t status = host.getSpecialFieldOffset(field, index))
        return status;
    void* copy = nullptr;
    if (!copyOf(value, copy))
        return ReportError(Status::MemoryFull);
    const uint32_t start = position;
    // Moves on by the full size even when no value is stored. From position 102 a date takes 102
    // to 105 and the next value starts at 106.
    position += value.size;
    return record.setSpecialValue(index, start, copy, value.size, value.text);
}

} // namespace

const std::vector<uint32_t>& DSSpecialFieldValues::constantKinds()
{
    // The print date and time must stay first and in this order: refreshPrintDateTime finds their
    // places without knowing the sizes of the other values. A text put ahead of them would shift
    // them by a length it does not count.
    static const std::vector<uint32_t> kinds{Kind::PrintDate, Kind::PrintTime, Kind::ModificationDate,
        Kind::ModificationTime, Kind::DataDate, Kind::DataTime, Kind::ReportTitle, Kind::ReportComments,
        Kind::RecordSelection, Kind::GroupSelection, Kind::Filename, Kind::FileAuthor, Kind::FileCreationDate,
        Kind::HPageNumber, Kind::CurrentUserName, Kind::CurrentUserID};
    return kinds;
}

bool DSSpecialFieldValues::isConstantKind(uint32_t kind)
{
    const std::vector<uint32_t>& kinds = constantKinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

uint32_t DSSpecialFieldValues::textSize(const CString& text)
{
    const uint32_t characters = std::min(static_cast<uint32_t>(text.GetLength()), MaxTextLength);
    return (characters + 1) * 2;
}

uint32_t DSSpecialFieldValues::buildSpecialFieldValues(DSSpecialFieldHost& host)
{
    RDReportDefinition* definition = host.getSpecialFieldDefinition();
    DSConstantRecord* record = host.getSpecialFieldRecord();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    if (!record || !document)
        return fail(host, record, ReportError(Status::NotSupported));
    const RDFieldManager* manager = fieldManagerOf(definition);

    // The print date and time hold from the first build on.
    if (document->getPrintDate() == -1)
        document->setPrintDate(GetCurrentDateNumber(), document->isPrintDateFixed());
    if (document->getPrintTime() == -1)
        document->setPrintTime(GetCurrentTimeSeconds(), document->isPrintDateFixed());
    // Needs the print date and time settled above, which stand in for an unknown data date or
    // time. The setter takes both halves, so the other one is passed through unchanged.
    if (host.getDataDate() == kNotKnown)
        host.setDataDateTime(static_cast<uint32_t>(document->getPrintDate()), host.getDataTime());
    if (host.getDataTime() == kNotKnown)
        host.setDataDateTime(host.getDataDate(), static_cast<uint32_t>(document->getPrintTime()));
    // Comes last so that the current moment replaces whatever data date and time were kept or
    // filled in above.
    if (host.isFirstReadFromDatabase())
        host.setDataDateTime(static_cast<uint32_t>(GetCurrentDateNumber()),
            static_cast<uint32_t>(GetCurrentTimeSeconds()));

    if (!record->holdsRowValues()) {
        if (const uint32_t status = record->prepareRowValues(record->getRowOffsets().size()))
            return fail(host, record, status);
    }
    record->dropCachedValues();
    // With a constant database length of 100 the first value starts at 102. refreshPrintDateTime
    // repeats this sum and must agree with it.
    uint32_t position = host.getConstantDatabaseLength() + 2;
    for (const uint32_t kind : constantKinds()) {
        // A kind without a field takes no room: the next kind that has one moves up into its
        // place.
        RDFieldDefinition* field = specialFieldOf(manager, kind);
        if (!field)
            continue;
        if (const uint32_t status = placeValue(host, *record, field, valueOfKind(kind, definition, host), position))
            return fail(host, record, status);
    }
    // The position now stands just past the last value. The refresh need not set it, as its two
    // values keep their sizes.
    record->setRowImageLength(position);
    return Status::Ok;
}

uint32_t DSSpecialFieldValues::refreshPrintDateTime(DSSpecialFieldHost& host)
{
    RDReportDefinition* definition = host.getSpecialFieldDefinition();
    DSConstantRecord* record = host.getSpecialFieldRecord();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    // Needs an earlier build, as only the first two places are rewritten and the rest of the row
    // image is taken as it stands.
    if (!record || !record->holdsRowValues() || !document)
        return fail(host, record, 0);
    record->dropCachedValues();
    const RDFieldManager* manager = fieldManagerOf(definition);
    uint32_t position = host.getConstantDatabaseLength() + 2;
    // Same order and same skipping of absent fields as in the build, and both sizes are 4 even for
    // an unknown value, so the computed places match the built ones.
    for (const uint32_t kind : {Kind::PrintDate, Kind::PrintTime}) {
        RDFieldDefinition* field = specialFieldOf(manager, kind);
        if (!field)
            continue;
        const int32_t number = kind == Kind::PrintDate ? document->getPrintDate() : document->getPrintTime();
        // Not fixed here: an unknown date or time is no value.
        const SpecialValue value = number == -1 ? noNumber() : numberValue(static_cast<uint32_t>(number));
        if (const uint32_t status = placeValue(host, *record, field, value, position))
            return fail(host, record, status);
    }
    return Status::Ok;
}
