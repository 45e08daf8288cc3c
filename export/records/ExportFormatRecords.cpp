/*
 * Carries field formats between the engine and the export libraries' records, in both directions.
 * The Fill and Create functions write a format into records, either the full set of options with
 * their condition formulas or the shorter display record; the Apply functions read such a record
 * back into a format. ExportFormatKindOf picks the record type from a field's value type, and the
 * table of typed slots says where that record hangs and how large it is. An Apply function checks
 * the whole record's size first and returns false with the format unchanged if it doesn't fit.
 */
#include "export/records/ExportFormatRecords.h"

#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/NumericFormatCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <new>

namespace {

// Counts as a number, but its format sits in a slot of its own in the holder, so it has to be told
// apart wherever a number format is fetched.
constexpr int32_t CurrencyValueType = 7;
// What the new-object options show for an unset zero-value text; never a
// text of the user's, so it never reaches a library.
constexpr char16_t DefaultFormatMarker[] = u"<Default Format>";

// Condition formula ids of the sub-formats' options.
namespace FormulaId {
// These ids are handed to getConditionFormula. They aren't in one run: ReverseSign is 79, the
// prefix and suffix separators are 73 and 74, and TextInterpretation is 77.
constexpr int32_t SuppressIfDuplicated = 1;
constexpr int32_t SuppressIfZero = 2, NegativeType = 3, ThousandsSeparators = 4, LeadingZero = 5, DecimalPlaces = 6,
                  Rounding = 7, CurrencySymbolType = 8, OneSymbolPerPage = 9, CurrencyPosition = 10,
                  ThousandSymbol = 11, DecimalSymbol = 12, CurrencySymbol = 13, FieldClipping = 14, ReverseSign = 79;
constexpr int32_t BooleanOutput = 15;
constexpr int32_t WindowsDefault = 16, DateOrder = 17, Year = 18, Month = 19, Day = 20, FirstSeparator = 21,
                  SecondSeparator = 22, DayOfWeekType = 23, DayOfWeekSeparator = 24, PrefixSeparator = 73,
                  SuffixSeparator = 74;
constexpr int32_t TimeBase = 25, AmPm = 26, Hour = 27, Minute = 28, Second = 29, HourMinute = 30, MinuteSecond = 31,
                  AmString = 32, PmString = 33;
constexpr int32_t DateTimeOrder = 34, DateTimeSeparator = 35;
constexpr int32_t WordWrap = 36, FirstLineIndent = 37, LeftIndent = 38, RightIndent = 39, MaxLines = 40,
                  TextInterpretation = 77;
} // namespace FormulaId

// Fills options into a record, remembering the first failure.
class RecordFiller {
public:
    // Keeps references to the record and the format, so it must not outlive them. The setters
    // return the filler itself, which lets a chain on a temporary end in status() within one
    // statement.
    RecordFiller(ExportRecord& record, const RDFormatOptionsBase& format, bool withFormulas)
        : m_record(record), m_format(format), m_withFormulas(withFormulas)
    {
    }
    RecordFiller& value(uint32_t offset, uint32_t width, uint32_t value)
    {
        m_record.set(offset, width, value);
        return *this;
    }
    // A 16-bit flag, sign-extended into its 32-bit field.
    RecordFiller& flag(uint32_t offset, int32_t value)
    {
        m_record.setSigned16(offset, value);
        return *this;
    }
    // Can fail, unlike value and flag. The chain goes on after a failure, so later options are
    // still written and the caller learns of it through status().
    RecordFiller& text(uint32_t offset, const CString& text)
    {
        keep(m_record.setText(offset, text));
        return *this;
    }
    // With formulas turned off the field isn't touched and keeps the text it had, which is what a
    // refill with computed values relies on. With them on, an option without a formula passes
    // null.
    RecordFiller& formula(uint32_t offset, int32_t id)
    {
        if (m_withFormulas) {
            const RDFormulaFieldDefinition* formula = m_format.getConditionFormula(id);
            keep(m_record.setText(offset, formula ? formula->getFormulaText().GetString() : nullptr));
        }
        return *this;
    }
    uint32_t status() const { return m_status; }

private:
    // A later success or another failure doesn't replace the first failure.
    void keep(uint32_t status)
    {
        if (m_status == Status::Ok)
            m_status = status;
    }
    ExportRecord& m_record;
    const RDFormatOptionsBase& m_format;
    bool m_withFormulas;
    uint32_t m_status = Status::Ok;
};

// Cuts a signed code to its low 16 bits: -1 becomes 65535, and signed16 turns that back into -1.
uint32_t in16(int32_t value)
{
    return static_cast<uint32_t>(value) & 0xFFFF;
}

// Lets 0 to 3 through and writes 0 for everything else, so a reader doesn't meet an unknown code.
uint32_t negativeTypeOf(int32_t value)
{
    return value >= 0 && value <= 3 ? static_cast<uint32_t>(value) : 0;
}

// A record's view through its table, at least `size` bytes long.
exportlibs::RecordView viewOf(const XRObjectTable* table, uint32_t record, uint32_t size)
{
    // A record that is missing or shorter than `size` gives an invalid view. Callers test valid()
    // once and may then read every field of the record without further checks.
    const exportlibs::RecordView view(exportlibs::ResolveBlock(table, record));
    return view.valid() && view.size() >= size ? view : exportlibs::RecordView();
}

// The text of a text field; a null or damaged text reads as empty.
CString textOf(const XRObjectTable* table, const exportlibs::RecordView& view, uint32_t offset)
{
    // A text that cannot be resolved may leave something behind in the string, hence the clear
    // before it is used.
    std::u16string text;
    if (!exportlibs::ResolveWideString(table, view.u(offset, 4), text))
        text.clear();
    return CString(text.c_str());
}

// The way back from in16: the bits are taken as a 16-bit signed number and then widened, so 65176
// reads as -360 and 360 stays 360.
int32_t signed16(uint32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

RDFieldFormat* designFormatOf(const RDFieldObject& object)
{
    return dynamic_cast<RDFieldFormat*>(object.getDesignFieldFormat());
}

// Without a format the alignment is 0. The limited form, used for fields, turns codes outside 0 to
// 3 into 0; the other, used for text objects, passes the low 16 bits on as they are.
uint32_t alignmentOf(const RDReportObjectFormatInterface* format, bool limited)
{
    const int32_t alignment = format ? format->getHorizontalAlignment() : 0;
    if (!limited)
        return in16(alignment);
    return alignment >= 0 && alignment <= 3 ? static_cast<uint32_t>(alignment) : 0;
}

} // namespace

// The records number the roundings in another order. The engine's 1 to 5 run backwards to 17 to
// 13, and 6 to 17 move down to 1 to 12: rounding 2 is written as 16, rounding 8 as 3. Any other
// value gives 0.
uint16_t ExportRoundingType(int32_t rounding)
{
    if (rounding >= 1 && rounding <= 5)
        return static_cast<uint16_t>(18 - rounding);
    if (rounding >= 6 && rounding <= 17)
        return static_cast<uint16_t>(rounding - 5);
    return 0;
}

// Reverses ExportRoundingType: 3 gives 8 and 16 gives 2. An exported 0, which stands for a
// rounding the other map didn't know, is read as 1. Above 17 it returns false and leaves
// `rounding` alone, so the caller can keep the rounding it has.
bool RoundingTypeOfExport(uint32_t exported, int32_t& rounding)
{
    if (exported == 0)
        rounding = 1;
    else if (exported <= 12)
        rounding = static_cast<int32_t>(exported) + 5;
    else if (exported <= 17)
        rounding = 18 - static_cast<int32_t>(exported);
    else
        return false;
    return true;
}

// Takes the engine's value types, not the numbers ExportValueTypeOf writes. 0 to 7 are numbers,
// with currency as 7, and 11 to 13 all count as strings. Type 14 and unknown types have no kind
// and so no typed record.
ExportFormatKind ExportFormatKindOf(int32_t valueType)
{
    if (valueType >= 0 && valueType <= 7)
        return ExportFormatKind::Number;
    switch (valueType) {
    case 8:
        return ExportFormatKind::Boolean;
    case 9:
        return ExportFormatKind::Date;
    case 10:
        return ExportFormatKind::Time;
    case 11:
    case 12:
    case 13:
        return ExportFormatKind::String;
    case 15:
        return ExportFormatKind::DateTime;
    default:
        return ExportFormatKind::None;
    }
}

// Writes the options every kind of field has. The system-defaults flag has no formula field beside
// it.
uint32_t FillCommonFormatRecord(ExportRecord& record, const RDCommonFieldFormatInstance& format, bool withFormulas)
{
    return RecordFiller(record, format, withFormulas)
        .flag(XR_CommonFormat_suppressIfDuplicated, format.getSuppressIfDuplicated())
        .formula(XR_CommonFormat_suppressIfDuplicatedFormula, FormulaId::SuppressIfDuplicated)
        .flag(XR_CommonFormat_useSystemDefaults, format.getUseSystemDefaults())
        .status();
}

// Decimal places and the rounding type are written independently here; their order matters when
// the record is read back, not when it is filled.
uint32_t FillNumberFormatRecord(ExportRecord& record, const RDNumericFieldFormatInstance& format, bool withFormulas)
{
    RecordFiller filler(record, format, withFormulas);
    // The filler has a name here, unlike in the other Fill functions, because the zero-value text
    // is settled after the chain and its status has to be added.
    filler.flag(XR_NumberFormat_suppressIfZero, format.getSuppressIfZero())
        .formula(XR_NumberFormat_suppressIfZeroFormula, FormulaId::SuppressIfZero)
        .value(XR_NumberFormat_negativeType, 2, negativeTypeOf(format.getNegativeType()))
        .formula(XR_NumberFormat_negativeTypeFormula, FormulaId::NegativeType)
        .flag(XR_NumberFormat_thousandsSeparators, format.getUseThousandsSeparators())
        .formula(XR_NumberFormat_thousandsSeparatorsFormula, FormulaId::ThousandsSeparators)
        .flag(XR_NumberFormat_useLeadingZero, format.getUseLeadingZero())
        .formula(XR_NumberFormat_useLeadingZeroFormula, FormulaId::LeadingZero)
        .value(XR_NumberFormat_decimalPlaces, 2, format.getDecimalPlaces())
        .formula(XR_NumberFormat_decimalPlacesFormula, FormulaId::DecimalPlaces)
        .value(XR_NumberFormat_roundingType, 2, ExportRoundingType(format.getRoundingType()))
        .formula(XR_NumberFormat_roundingTypeFormula, FormulaId::Rounding)
        .value(XR_NumberFormat_currencySymbolType, 2, in16(format.getCurrencySymbolType()))
        .formula(XR_NumberFormat_currencySymbolTypeFormula, FormulaId::CurrencySymbolType)
        .flag(XR_NumberFormat_useOneSymbolPerPage, format.getUseOneSymbolPerPage())
        .formula(XR_NumberFormat_useOneSymbolPerPageFormula, FormulaId::OneSymbolPerPage)
        .value(XR_NumberFormat_currencyPositionType, 2, in16(format.getCurrencyPositionType()))
        .formula(XR_NumberFormat_currencyPositionTypeFormula, FormulaId::CurrencyPosition)
        .text(XR_NumberFormat_thousandSymbol, format.getThousandSymbol())
        .formula(XR_NumberFormat_thousandSymbolFormula, FormulaId::ThousandSymbol)
        .text(XR_NumberFormat_decimalSymbol, format.getDecimalSymbol())
        .formula(XR_NumberFormat_decimalSymbolFormula, FormulaId::DecimalSymbol)
        .text(XR_NumberFormat_currencySymbol, format.getCurrencySymbol())
        .formula(XR_NumberFormat_currencySymbolFormula, FormulaId::CurrencySymbol)
        .flag(XR_NumberFormat_allowFieldClipping, format.getAllowFieldClipping())
        .formula(XR_NumberFormat_allowFieldClippingFormula, FormulaId::FieldClipping)
        .flag(XR_NumberFormat_displayReverseSign, format.getDisplayReverseSign())
        .formula(XR_NumberFormat_displayReverseSignFormula, FormulaId::ReverseSign);
    // The marker is compared as a whole text. When it is found the reference is cleared, so that a
    // text left from an earlier fill of the same record doesn't stay either.
    if (format.getZeroValueString().str() == DefaultFormatMarker)
        record.clearReference(XR_NumberFormat_zeroValueString);
    else
        filler.text(XR_NumberFormat_zeroValueString, format.getZeroValueString());
    return filler.status();
}

uint32_t FillBooleanFormatRecord(ExportRecord& record, const RDBooleanFieldFormatInstance& format, bool withFormulas)
{
    return RecordFiller(record, format, withFormulas)
        .value(XR_BooleanFormat_outputType, 2, in16(format.getOutputType()))
        .formula(XR_BooleanFormat_outputTypeFormula, FormulaId::BooleanOutput)
        .status();
}

// The record's leading-day fields take the day-of-week type and separator. All codes are cut to 16
// bits, and ApplyDateFormatRecord widens them again with their sign.
uint32_t FillDateFormatRecord(ExportRecord& record, const RDDateFieldFormatInstance& format, bool withFormulas)
{
    return RecordFiller(record, format, withFormulas)
        .value(XR_DateFormat_windowsDefaultType, 2, in16(format.getWindowsDefaultType()))
        .formula(XR_DateFormat_windowsDefaultTypeFormula, FormulaId::WindowsDefault)
        .value(XR_DateFormat_dateOrder, 2, in16(format.getDateOrder()))
        .formula(XR_DateFormat_dateOrderFormula, FormulaId::DateOrder)
        .value(XR_DateFormat_yearType, 2, in16(format.getYearType()))
        .formula(XR_DateFormat_yearTypeFormula, FormulaId::Year)
        .value(XR_DateFormat_monthType, 2, in16(format.getMonthType()))
        .formula(XR_DateFormat_monthTypeFormula, FormulaId::Month)
        .value(XR_DateFormat_dayType, 2, in16(format.getDayType()))
        .formula(XR_DateFormat_dayTypeFormula, FormulaId::Day)
        .value(XR_DateFormat_leadingDayType, 2, in16(format.getDayOfWeekType()))
        .formula(XR_DateFormat_leadingDayTypeFormula, FormulaId::DayOfWeekType)
        .text(XR_DateFormat_firstSeparator, format.getFirstSeparator())
        .formula(XR_DateFormat_firstSeparatorFormula, FormulaId::FirstSeparator)
        .text(XR_DateFormat_secondSeparator, format.getSecondSeparator())
        .formula(XR_DateFormat_secondSeparatorFormula, FormulaId::SecondSeparator)
        .text(XR_DateFormat_leadingDaySeparator, format.getDayOfWeekSeparator())
        .formula(XR_DateFormat_leadingDaySeparatorFormula, FormulaId::DayOfWeekSeparator)
        .text(XR_DateFormat_prefixSeparator, format.getPrefixSeparator())
        .formula(XR_DateFormat_prefixSeparatorFormula, FormulaId::PrefixSeparator)
        .text(XR_DateFormat_suffixSeparator, format.getSuffixSeparator())
        .formula(XR_DateFormat_suffixSeparatorFormula, FormulaId::SuffixSeparator)
        .status();
}

// The four texts, AM, PM and the two separators, are the values that can fail here; the codes are
// plain writes.
uint32_t FillTimeFormatRecord(ExportRecord& record, const RDTimeFieldFormatInstance& format, bool withFormulas)
{
    return RecordFiller(record, format, withFormulas)
        .value(XR_TimeFormat_timeBase, 2, in16(format.getTimeBase()))
        .formula(XR_TimeFormat_timeBaseFormula, FormulaId::TimeBase)
        .value(XR_TimeFormat_amPmType, 2, in16(format.getAmPmType()))
        .formula(XR_TimeFormat_amPmTypeFormula, FormulaId::AmPm)
        .value(XR_TimeFormat_hourType, 2, in16(format.getHourType()))
        .formula(XR_TimeFormat_hourTypeFormula, FormulaId::Hour)
        .value(XR_TimeFormat_minuteType, 2, in16(format.getMinuteType()))
        .formula(XR_TimeFormat_minuteTypeFormula, FormulaId::Minute)
        .value(XR_TimeFormat_secondType, 2, in16(format.getSecondType()))
        .formula(XR_TimeFormat_secondTypeFormula, FormulaId::Second)
        .text(XR_TimeFormat_amString, format.getAmString())
        .formula(XR_TimeFormat_amStringFormula, FormulaId::AmString)
        .text(XR_TimeFormat_pmString, format.getPmString())
        .formula(XR_TimeFormat_pmStringFormula, FormulaId::PmString)
        .text(XR_TimeFormat_hourMinuteSeparator, format.getHourMinuteSeparator())
        .formula(XR_TimeFormat_hourMinuteSeparatorFormula, FormulaId::HourMinute)
        .text(XR_TimeFormat_minuteSecondSeparator, format.getMinuteSecondSeparator())
        .formula(XR_TimeFormat_minuteSecondSeparatorFormula, FormulaId::MinuteSecond)
        .status();
}

// Holds just what joins a date and a time: their order and the text between them. The date and
// time parts have records of their own.
uint32_t FillDateTimeFormatRecord(ExportRecord& record, const RDDateTimeFieldFormatInstance& format, bool withFormulas)
{
    return RecordFiller(record, format, withFormulas)
        .value(XR_DateTimeFormat_order, 2, in16(format.getDateTimeOrder()))
        .formula(XR_DateTimeFormat_orderFormula, FormulaId::DateTimeOrder)
        .text(XR_DateTimeFormat_separator, format.getDateTimeSeparator())
        .formula(XR_DateTimeFormat_separatorFormula, FormulaId::DateTimeSeparator)
        .status();
}

// Word wrap is written as 1 for the engine's 1 and as 0 for every other value. Indents may be
// negative and go out as their low 16 bits: -360 is written as 65176.
uint32_t FillStringFormatRecord(ExportRecord& record, const RDStringFieldFormatInstance& format, bool withFormulas)
{
    return RecordFiller(record, format, withFormulas)
        .value(XR_StringFormat_wordWrap, 4, format.getWordWrap() == 1 ? 1 : 0)
        .formula(XR_StringFormat_wordWrapFormula, FormulaId::WordWrap)
        .value(XR_StringFormat_firstLineIndent, 2, in16(format.getFirstLineIndent()))
        .formula(XR_StringFormat_firstLineIndentFormula, FormulaId::FirstLineIndent)
        .value(XR_StringFormat_leftIndent, 2, in16(format.getLeftIndent()))
        .formula(XR_StringFormat_leftIndentFormula, FormulaId::LeftIndent)
        .value(XR_StringFormat_rightIndent, 2, in16(format.getRightIndent()))
        .formula(XR_StringFormat_rightIndentFormula, FormulaId::RightIndent)
        .value(XR_StringFormat_maxNumberOfLines, 2, format.getMaxNumberOfLines())
        .formula(XR_StringFormat_maxNumberOfLinesFormula, FormulaId::MaxLines)
        .value(XR_StringFormat_textFormat, 2, in16(format.getTextInterpretation()))
        .formula(XR_StringFormat_textFormatFormula, FormulaId::TextInterpretation)
        .status();
}

namespace {

// Where the typed record of one kind hangs in a field-format record, and the size it is created
// with.
struct TypedSlot {
    ExportFormatKind kind;
    uint32_t offset;
    uint32_t size;
};
// Create and refill both walk this table. A new kind needs a row here and a case in fillTyped;
// without the row its record is neither created nor refilled. None has no row.
constexpr TypedSlot TypedSlots[] = {
    {ExportFormatKind::Number, XR_ExportFieldFormatRecord_number, XR_NUMBER_FORMAT_SIZE},
    {ExportFormatKind::Boolean, XR_ExportFieldFormatRecord_boolean, XR_BOOLEAN_FORMAT_SIZE},
    {ExportFormatKind::Date, XR_ExportFieldFormatRecord_date, XR_DATE_FORMAT_SIZE},
    {ExportFormatKind::Time, XR_ExportFieldFormatRecord_time, XR_TIME_FORMAT_SIZE},
    {ExportFormatKind::DateTime, XR_ExportFieldFormatRecord_dateTime, XR_DATE_TIME_FORMAT_SIZE},
    {ExportFormatKind::String, XR_ExportFieldFormatRecord_string, XR_STRING_FORMAT_SIZE},
};

// Null when the slot is empty or holds a format of another type, so callers need one test for
// both.
template <typename SubFormat> const SubFormat* subFormat(const RDFieldFormatInstance& format, int32_t slot)
{
    return dynamic_cast<const SubFormat*>(format.getSubFormat(slot));
}

// The typed record of `kind` from the holder's sub-format; a holder
// without that sub-format leaves the record as it is.
uint32_t fillTyped(ExportRecord& record, ExportFormatKind kind, const RDFieldFormatInstance& format, int32_t valueType,
    bool withFormulas)
{
    // The switch covers every kind by name and has no default, so a compiler that warns about
    // unhandled enumerators can point here when a kind is added.
    switch (kind) {
    case ExportFormatKind::Number: {
        // The value type matters for numbers alone: 7 takes the currency format, and every other
        // type the plain numeric one. The other kinds have one slot each.
        const int32_t slot = valueType == CurrencyValueType ? RDFieldFormatInstance::CurrencySlot
                                                            : RDFieldFormatInstance::NumericSlot;
        const auto* number = subFormat<RDNumericFieldFormatInstance>(format, slot);
        return number ? FillNumberFormatRecord(record, *number, withFormulas) : Status::Ok;
    }
    case ExportFormatKind::Boolean: {
        const auto* boolean = subFormat<RDBooleanFieldFormatInstance>(format, RDFieldFormatInstance::BooleanSlot);
        return boolean ? FillBooleanFormatRecord(record, *boolean, withFormulas) : Status::Ok;
    }
    case ExportFormatKind::Date: {
        const auto* date = subFormat<RDDateFieldFormatInstance>(format, RDFieldFormatInstance::DateSlot);
        return date ? FillDateFormatRecord(record, *date, withFormulas) : Status::Ok;
    }
    case ExportFormatKind::Time: {
        const auto* time = subFormat<RDTimeFieldFormatInstance>(format, RDFieldFormatInstance::TimeSlot);
        return time ? FillTimeFormatRecord(record, *time, withFormulas) : Status::Ok;
    }
    case ExportFormatKind::DateTime: {
        const auto* dateTime = subFormat<RDDateTimeFieldFormatInstance>(format, RDFieldFormatInstance::DateTimeSlot);
        return dateTime ? FillDateTimeFormatRecord(record, *dateTime, withFormulas) : Status::Ok;
    }
    case ExportFormatKind::String: {
        const auto* string = subFormat<RDStringFieldFormatInstance>(format, RDFieldFormatInstance::StringSlot);
        return string ? FillStringFormatRecord(record, *string, withFormulas) : Status::Ok;
    }
    case ExportFormatKind::None:
        break;
    }
    return Status::Ok;
}

} // namespace

// With a format, the record gets its common part and the one typed record that fits the value
// type: type 7 gives a number record filled from the currency slot, type 14 gives no typed record.
// Without a format it gets all six typed records, left at their initial values but for the
// negative type. `out` is set when everything is in place, so a failure leaves it null.
uint32_t CreateFieldFormatRecord(std::unique_ptr<ExportRecord>& out, const RDFieldFormat* format, int32_t valueType)
{
    out.reset();
    try {
        auto record = std::make_unique<ExportRecord>(XR_FIELD_FORMAT_SIZE);
        auto common = std::make_unique<ExportRecord>(XR_COMMON_FORMAT_SIZE);
        if (format) {
            // A holder without common options still gets a common record, with its initial values.
            if (const auto* source = subFormat<RDCommonFieldFormatInstance>(*format, RDFieldFormatInstance::CommonSlot);
                source && FillCommonFormatRecord(*common, *source, true) != Status::Ok)
                return XR_NO_MEMORY;
        }
        if (record->setRecord(XR_ExportFieldFormatRecord_common, std::move(common)) != Status::Ok)
            return XR_NO_MEMORY;
        for (const TypedSlot& slot : TypedSlots) {
            // The kind is compared only when there is a format; a missing format lets every slot
            // through.
            if (format && slot.kind != ExportFormatKindOf(valueType))
                continue;
            auto typed = std::make_unique<ExportRecord>(slot.size);
            if (format && fillTyped(*typed, slot.kind, *format, valueType, true) != Status::Ok)
                return XR_NO_MEMORY;
            // The one value that differs from the record's initial state when there is no format:
            // the negative type is 1.
            if (!format && slot.kind == ExportFormatKind::Number)
                typed->set(XR_NumberFormat_negativeType, 2, 1);
            if (record->setRecord(slot.offset, std::move(typed)) != Status::Ok)
                return XR_NO_MEMORY;
        }
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Refills a record that CreateFieldFormatRecord made, with the values computed for one instance.
// The parts that exist decide what is written: a missing one is skipped, not created. Formulas are
// off, so the formula texts from the creation stay in place.
uint32_t FillFieldFormatRecord(ExportRecord& record, const RDFieldFormatInstance& format, int32_t valueType)
{
    if (ExportRecord* common = record.getRecord(XR_ExportFieldFormatRecord_common)) {
        if (const auto* source = subFormat<RDCommonFieldFormatInstance>(format, RDFieldFormatInstance::CommonSlot);
            source && FillCommonFormatRecord(*common, *source, false) != Status::Ok)
            return XR_NO_MEMORY;
    }
    for (const TypedSlot& slot : TypedSlots) {
        // The slot's own kind chooses the sub-format here; `valueType` merely tells currency from
        // plain numbers.
        ExportRecord* typed = record.getRecord(slot.offset);
        if (typed && fillTyped(*typed, slot.kind, format, valueType, false) != Status::Ok)
            return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// The target decides how much is taken over: the reverse-sign flag, the zero-value text and a
// negative type of 0 are applied for a field element and left alone otherwise.
bool ApplyNumberFormatRecord(
    const XRObjectTable* table, uint32_t record, RDNumericFieldFormatInstance& format, NumberRecordTarget target)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_NUMBER_FORMAT_SIZE);
    if (!view.valid())
        return false;
    // Flags take 32 bits in the record and 16 in the format. A flag of -1 stands there as
    // 0xFFFFFFFF and arrives as 0xFFFF, the same value in 16 bits.
    format.setSuppressIfZero(static_cast<uint16_t>(view.u(XR_NumberFormat_suppressIfZero, 4)));
    const uint32_t negative = view.u(XR_NumberFormat_negativeType, 2);
    // Codes above 3 leave the format's negative type as it is. A 0 does so too unless the target
    // is a field element: with 0 in the record, a format of type 2 keeps 2 in the one case and
    // becomes 0 in the other.
    if (negative <= 3 && (negative != 0 || target == NumberRecordTarget::FieldElement))
        format.setNegativeType(static_cast<int32_t>(negative));
    format.setUseThousandsSeparators(static_cast<uint16_t>(view.u(XR_NumberFormat_thousandsSeparators, 4)));
    format.setUseLeadingZero(static_cast<uint16_t>(view.u(XR_NumberFormat_useLeadingZero, 4)));
    // Decimals first: a rounding finer than the decimals in place would be
    // cut back to them.
    format.setDecimalPlaces(static_cast<uint16_t>(view.u(XR_NumberFormat_decimalPlaces, 2)));
    // A rounding code above 17 has no counterpart, and the format keeps its own.
    if (int32_t rounding = 0; RoundingTypeOfExport(view.u(XR_NumberFormat_roundingType, 2), rounding))
        format.setRoundingType(rounding);
    format.setCurrencySymbolType(signed16(view.u(XR_NumberFormat_currencySymbolType, 2)));
    format.setUseOneSymbolPerPage(static_cast<uint16_t>(view.u(XR_NumberFormat_useOneSymbolPerPage, 4)));
    format.setCurrencyPositionType(signed16(view.u(XR_NumberFormat_currencyPositionType, 2)));
    format.setThousandSymbol(textOf(table, view, XR_NumberFormat_thousandSymbol));
    format.setDecimalSymbol(textOf(table, view, XR_NumberFormat_decimalSymbol));
    format.setCurrencySymbol(textOf(table, view, XR_NumberFormat_currencySymbol));
    format.setAllowFieldClipping(static_cast<uint16_t>(view.u(XR_NumberFormat_allowFieldClipping, 4)));
    // For other targets the values in the record are passed over and the format keeps what it had.
    if (target == NumberRecordTarget::FieldElement) {
        format.setDisplayReverseSign(static_cast<uint16_t>(view.u(XR_NumberFormat_displayReverseSign, 4)));
        format.setZeroValueString(textOf(table, view, XR_NumberFormat_zeroValueString));
    }
    return true;
}

// The output code is read with its sign, as the counterpart of in16 in FillBooleanFormatRecord.
bool ApplyBooleanFormatRecord(const XRObjectTable* table, uint32_t record, RDBooleanFieldFormatInstance& format)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_BOOLEAN_FORMAT_SIZE);
    if (!view.valid())
        return false;
    format.setOutputType(signed16(view.u(XR_BooleanFormat_outputType, 2)));
    return true;
}

// Takes over every option that FillDateFormatRecord writes, but not the formula texts beside them.
// A separator that is null in the record sets an empty one in the format, it doesn't keep the old
// one.
bool ApplyDateFormatRecord(const XRObjectTable* table, uint32_t record, RDDateFieldFormatInstance& format)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_DATE_FORMAT_SIZE);
    if (!view.valid())
        return false;
    format.setWindowsDefaultType(signed16(view.u(XR_DateFormat_windowsDefaultType, 2)));
    format.setDateOrder(signed16(view.u(XR_DateFormat_dateOrder, 2)));
    format.setYearType(signed16(view.u(XR_DateFormat_yearType, 2)));
    format.setMonthType(signed16(view.u(XR_DateFormat_monthType, 2)));
    format.setDayType(signed16(view.u(XR_DateFormat_dayType, 2)));
    format.setDayOfWeekType(signed16(view.u(XR_DateFormat_leadingDayType, 2)));
    format.setDayOfWeekSeparator(textOf(table, view, XR_DateFormat_leadingDaySeparator));
    format.setFirstSeparator(textOf(table, view, XR_DateFormat_firstSeparator));
    format.setSecondSeparator(textOf(table, view, XR_DateFormat_secondSeparator));
    format.setPrefixSeparator(textOf(table, view, XR_DateFormat_prefixSeparator));
    format.setSuffixSeparator(textOf(table, view, XR_DateFormat_suffixSeparator));
    return true;
}

// Reads back the values of FillTimeFormatRecord and leaves the formula texts aside. An unreadable
// AM or PM text becomes empty.
bool ApplyTimeFormatRecord(const XRObjectTable* table, uint32_t record, RDTimeFieldFormatInstance& format)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_TIME_FORMAT_SIZE);
    if (!view.valid())
        return false;
    format.setTimeBase(signed16(view.u(XR_TimeFormat_timeBase, 2)));
    format.setAmPmType(signed16(view.u(XR_TimeFormat_amPmType, 2)));
    format.setHourType(signed16(view.u(XR_TimeFormat_hourType, 2)));
    format.setMinuteType(signed16(view.u(XR_TimeFormat_minuteType, 2)));
    format.setSecondType(signed16(view.u(XR_TimeFormat_secondType, 2)));
    format.setAmString(textOf(table, view, XR_TimeFormat_amString));
    format.setPmString(textOf(table, view, XR_TimeFormat_pmString));
    format.setHourMinuteSeparator(textOf(table, view, XR_TimeFormat_hourMinuteSeparator));
    format.setMinuteSecondSeparator(textOf(table, view, XR_TimeFormat_minuteSecondSeparator));
    return true;
}

// Sets just the order and the separator between the parts; the date and time formats have Apply
// functions of their own.
bool ApplyDateTimeFormatRecord(const XRObjectTable* table, uint32_t record, RDDateTimeFieldFormatInstance& format)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_DATE_TIME_FORMAT_SIZE);
    if (!view.valid())
        return false;
    format.setDateTimeOrder(signed16(view.u(XR_DateTimeFormat_order, 2)));
    format.setDateTimeSeparator(textOf(table, view, XR_DateTimeFormat_separator));
    return true;
}

// Any nonzero word wrap becomes 1. The indents are read with their sign, so 65176 comes back as
// -360, while the number of lines is unsigned and may go up to 65535.
bool ApplyStringFormatRecord(const XRObjectTable* table, uint32_t record, RDStringFieldFormatInstance& format)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_STRING_FORMAT_SIZE);
    if (!view.valid())
        return false;
    format.setWordWrap(view.u(XR_StringFormat_wordWrap, 4) != 0 ? 1 : 0);
    format.setFirstLineIndent(signed16(view.u(XR_StringFormat_firstLineIndent, 2)));
    format.setLeftIndent(signed16(view.u(XR_StringFormat_leftIndent, 2)));
    format.setRightIndent(signed16(view.u(XR_StringFormat_rightIndent, 2)));
    format.setMaxNumberOfLines(static_cast<uint16_t>(view.u(XR_StringFormat_maxNumberOfLines, 2)));
    format.setTextInterpretation(signed16(view.u(XR_StringFormat_textFormat, 2)));
    return true;
}

namespace {

// The display record is a simpler view of a number format: no formulas, one-character separators,
// and the currency position split into two yes-or-no values. The currency symbol is the single
// text, so its status is the function's.
uint32_t fillNumberDisplay(ExportRecord& record, const RDNumericFieldFormatInstance& format, uint32_t alignment)
{
    const int32_t negative = format.getNegativeType();
    const int32_t position = format.getCurrencyPositionType();
    const CString& thousand = format.getThousandSymbol();
    const CString& decimal = format.getDecimalSymbol();
    record.set(XR_ExportNumberDisplayRecord_alignment, 2, alignment);
    record.setSigned16(XR_ExportNumberDisplayRecord_suppressIfZero, format.getSuppressIfZero());
    // Types 1 and 2 keep their code, 0 and 3 are both written as 3, and other values give 0. A
    // reader therefore can't tell 0 from 3.
    record.set(XR_ExportNumberDisplayRecord_negativeType, 2,
        negative == 1 || negative == 2 ? static_cast<uint32_t>(negative) : (negative == 0 || negative == 3 ? 3 : 0));
    record.setSigned16(XR_ExportNumberDisplayRecord_thousandsSeparators, format.getUseThousandsSeparators());
    record.setSigned16(XR_ExportNumberDisplayRecord_useLeadingZero, format.getUseLeadingZero());
    record.set(XR_ExportNumberDisplayRecord_decimalPlaces, 2, format.getDecimalPlaces());
    record.set(XR_ExportNumberDisplayRecord_roundingType, 2, ExportRoundingType(format.getRoundingType()));
    record.set(XR_ExportNumberDisplayRecord_currencySymbolType, 2, in16(format.getCurrencySymbolType()));
    record.setSigned16(XR_ExportNumberDisplayRecord_useOneSymbolPerPage, format.getUseOneSymbolPerPage());
    // The two answers together describe the position; ApplyNumberDisplayRecord joins them again
    // through CurrencyPositionOf.
    record.set(XR_ExportNumberDisplayRecord_currencyLeading, 4, IsLeadingCurrencyPosition(position) ? 1 : 0);
    record.set(XR_ExportNumberDisplayRecord_currencyInsideNegative, 4,
        IsInsideNegativeCurrencyPosition(position) ? 1 : 0);
    // Just the first character is kept, and 0 stands for an empty separator: "." is written as
    // 0x2E, and a separator of two characters loses the second.
    record.set(XR_ExportNumberDisplayRecord_thousandSymbol, 2, thousand.GetLength() > 0 ? thousand.str()[0] : 0);
    record.set(XR_ExportNumberDisplayRecord_decimalSymbol, 2, decimal.GetLength() > 0 ? decimal.str()[0] : 0);
    return record.setText(XR_ExportNumberDisplayRecord_currencySymbol, format.getCurrencySymbol());
}

// Covers the order, day, month and year types and the two separators between them. Day of week,
// prefix and suffix aren't part of the display record.
uint32_t fillDateDisplay(ExportRecord& record, const RDDateFieldFormatInstance& format, uint32_t alignment)
{
    record.set(XR_ExportDateDisplayRecord_alignment, 2, alignment);
    record.set(XR_ExportDateDisplayRecord_dateOrder, 2, in16(format.getDateOrder()));
    record.set(XR_ExportDateDisplayRecord_dayType, 2, in16(format.getDayType()));
    record.set(XR_ExportDateDisplayRecord_monthType, 2, in16(format.getMonthType()));
    record.set(XR_ExportDateDisplayRecord_yearType, 2, in16(format.getYearType()));
    if (record.setText(XR_ExportDateDisplayRecord_firstSeparator, format.getFirstSeparator()) != Status::Ok)
        return XR_NO_MEMORY;
    return record.setText(XR_ExportDateDisplayRecord_secondSeparator, format.getSecondSeparator());
}

} // namespace

namespace {

// Memory that runs out throws; the caller makes that status 2.
uint32_t createDisplayRecord(std::unique_ptr<ExportRecord>& out, const RDReportObject* object)
{
    // Expects a non-null object, which CreateDisplayRecord tests. An Ok status with a null `out`
    // is a regular result: it means that the object has nothing to display through such a record.
    const RDReportObjectFormatInterface* objectFormat = object->getObjectFormat();
    std::unique_ptr<ExportRecord> record;
    uint32_t status = Status::Ok;
    if (dynamic_cast<const RDTextObject*>(object)) {
        record = std::make_unique<ExportRecord>(XR_STRING_DISPLAY_SIZE);
        // Text objects take the alignment without the limit to 0 to 3 that applies to fields
        // below.
        record->set(XR_ExportStringDisplayRecord_alignment, 2, alignmentOf(objectFormat, false));
        record->setSigned16(XR_ExportStringDisplayRecord_canGrow, objectFormat && objectFormat->canGrow() ? 1 : 0);
        out = std::move(record);
        return Status::Ok;
    }
    const auto* fieldObject = dynamic_cast<const RDFieldObject*>(object);
    const RDFieldFormat* format = fieldObject ? designFormatOf(*fieldObject) : nullptr;
    // Reached for objects that are neither text nor field, where `fieldObject` is null: `format`
    // is null as well then, and the test stops before getField is called.
    if (!format || !fieldObject->getField())
        return Status::Ok;
    const int32_t valueType = fieldObject->getField()->getValueType();
    const uint32_t alignment = alignmentOf(objectFormat, true);
    switch (ExportFormatKindOf(valueType)) {
    case ExportFormatKind::Number: {
        const auto* number = subFormat<RDNumericFieldFormatInstance>(*format,
            valueType == CurrencyValueType ? RDFieldFormatInstance::CurrencySlot : RDFieldFormatInstance::NumericSlot);
        if (!number)
            return Status::Ok;
        record = std::make_unique<ExportRecord>(XR_NUMBER_DISPLAY_SIZE);
        status = fillNumberDisplay(*record, *number, alignment);
        break;
    }
    case ExportFormatKind::Boolean: {
        const auto* boolean = subFormat<RDBooleanFieldFormatInstance>(*format, RDFieldFormatInstance::BooleanSlot);
        if (!boolean)
            return Status::Ok;
        record = std::make_unique<ExportRecord>(XR_BOOLEAN_DISPLAY_SIZE);
        record->set(XR_ExportBooleanDisplayRecord_alignment, 2, alignment);
        record->set(XR_ExportBooleanDisplayRecord_outputType, 2, in16(boolean->getOutputType()));
        break;
    }
    // Dates, times and date-times all get the date display record, filled from the date
    // sub-format. For a time field it thus shows the holder's date options.
    case ExportFormatKind::Date:
    case ExportFormatKind::Time:
    case ExportFormatKind::DateTime: {
        const auto* date = subFormat<RDDateFieldFormatInstance>(*format, RDFieldFormatInstance::DateSlot);
        if (!date)
            return Status::Ok;
        record = std::make_unique<ExportRecord>(XR_DATE_DISPLAY_SIZE);
        status = fillDateDisplay(*record, *date, alignment);
        break;
    }
    // Needs no sub-format: alignment and the can-grow flag both come from the object's own format.
    // This record has the same layout as that of a text object.
    case ExportFormatKind::String:
        record = std::make_unique<ExportRecord>(XR_STRING_DISPLAY_SIZE);
        record->set(XR_ExportStringDisplayRecord_alignment, 2, alignment);
        record->setSigned16(XR_ExportStringDisplayRecord_canGrow, objectFormat && objectFormat->canGrow() ? 1 : 0);
        break;
    case ExportFormatKind::None:
        return Status::Ok;
    }
    // `record` still owns the half-filled record here and frees it, and `out` stays null.
    if (status != Status::Ok)
        return status;
    out = std::move(record);
    return Status::Ok;
}

} // namespace

// The outer shell of createDisplayRecord: it checks the argument and turns a thrown std::bad_alloc
// into a status. `out` is emptied at the start, so a record from an earlier call can't be taken
// for a new one.
uint32_t CreateDisplayRecord(std::unique_ptr<ExportRecord>& out, const RDReportObject* object)
{
    out.reset();
    if (!object)
        return XR_BAD_ARGUMENT;
    try {
        return createDisplayRecord(out, object);
    } catch (const std::bad_alloc&) {
        out.reset();
        return XR_NO_MEMORY;
    }
}

// Reads back what fillNumberDisplay writes, except the alignment, which isn't part of a number
// format.
bool ApplyNumberDisplayRecord(const XRObjectTable* table, uint32_t record, RDNumericFieldFormatInstance& format)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_NUMBER_DISPLAY_SIZE);
    if (!view.valid())
        return false;
    format.setSuppressIfZero(static_cast<uint16_t>(view.u(XR_ExportNumberDisplayRecord_suppressIfZero, 4)));
    const uint32_t negative = view.u(XR_ExportNumberDisplayRecord_negativeType, 2);
    // Codes 1 to 3 are taken as they are and anything else becomes 0, so the type is set in every
    // case, unlike in ApplyNumberFormatRecord. Since type 0 is written as 3, it arrives here as 3.
    format.setNegativeType(negative >= 1 && negative <= 3 ? static_cast<int32_t>(negative) : 0);
    format.setUseThousandsSeparators(
        static_cast<uint16_t>(view.u(XR_ExportNumberDisplayRecord_thousandsSeparators, 4)));
    format.setUseLeadingZero(static_cast<uint16_t>(view.u(XR_ExportNumberDisplayRecord_useLeadingZero, 4)));
    // Set before the rounding, for the reason given in ApplyNumberFormatRecord.
    format.setDecimalPlaces(static_cast<uint16_t>(view.u(XR_ExportNumberDisplayRecord_decimalPlaces, 2)));
    if (int32_t rounding = 0; RoundingTypeOfExport(view.u(XR_ExportNumberDisplayRecord_roundingType, 2), rounding))
        format.setRoundingType(rounding);
    format.setCurrencySymbolType(signed16(view.u(XR_ExportNumberDisplayRecord_currencySymbolType, 2)));
    format.setUseOneSymbolPerPage(static_cast<uint16_t>(view.u(XR_ExportNumberDisplayRecord_useOneSymbolPerPage, 4)));
    format.setCurrencyPositionType(CurrencyPositionOf(view.u(XR_ExportNumberDisplayRecord_currencyLeading, 4) != 0,
        view.u(XR_ExportNumberDisplayRecord_currencyInsideNegative, 4) != 0));
    // The character becomes a text of length one. A stored 0 is itself the terminator, so it gives
    // an empty separator, matching how fillNumberDisplay writes an empty one.
    const char16_t thousand[] = {static_cast<char16_t>(view.u(XR_ExportNumberDisplayRecord_thousandSymbol, 2)), 0};
    const char16_t decimal[] = {static_cast<char16_t>(view.u(XR_ExportNumberDisplayRecord_decimalSymbol, 2)), 0};
    format.setThousandSymbol(CString(thousand));
    format.setDecimalSymbol(CString(decimal));
    format.setCurrencySymbol(textOf(table, view, XR_ExportNumberDisplayRecord_currencySymbol));
    return true;
}

// The output type is the one value taken over; the record's alignment is not applied, as the
// format has no place for it here.
bool ApplyBooleanDisplayRecord(const XRObjectTable* table, uint32_t record, RDBooleanFieldFormatInstance& format)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_BOOLEAN_DISPLAY_SIZE);
    if (!view.valid())
        return false;
    format.setOutputType(signed16(view.u(XR_ExportBooleanDisplayRecord_outputType, 2)));
    return true;
}

// Sets the order, the three part types and the two separators. Day-of-week, prefix and suffix
// options keep their values, since the display record has none.
bool ApplyDateDisplayRecord(const XRObjectTable* table, uint32_t record, RDDateFieldFormatInstance& format)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_DATE_DISPLAY_SIZE);
    if (!view.valid())
        return false;
    format.setDateOrder(signed16(view.u(XR_ExportDateDisplayRecord_dateOrder, 2)));
    format.setYearType(signed16(view.u(XR_ExportDateDisplayRecord_yearType, 2)));
    format.setMonthType(signed16(view.u(XR_ExportDateDisplayRecord_monthType, 2)));
    format.setDayType(signed16(view.u(XR_ExportDateDisplayRecord_dayType, 2)));
    format.setFirstSeparator(textOf(table, view, XR_ExportDateDisplayRecord_firstSeparator));
    format.setSecondSeparator(textOf(table, view, XR_ExportDateDisplayRecord_secondSeparator));
    return true;
}

// The can-grow flag of the record decides word wrap: nonzero sets 1, zero sets 0. Indents, line
// limit and text interpretation stay as they are.
bool ApplyStringDisplayRecord(const XRObjectTable* table, uint32_t record, RDStringFieldFormatInstance& format)
{
    const exportlibs::RecordView view = viewOf(table, record, XR_STRING_DISPLAY_SIZE);
    if (!view.valid())
        return false;
    format.setWordWrap(view.u(XR_ExportStringDisplayRecord_canGrow, 4) != 0 ? 1 : 0);
    return true;
}
