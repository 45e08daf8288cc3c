/*
 * Implements the constants that highlighting conditions compare with, together with their stored
 * forms, texts, ordering and conversions. One walkPayload per class names its stored fields in
 * order, and HighlightingValueOf runs that walk with a reader or writer of the legacy or the
 * record form, so saving and loading share one field order. Loading takes a tag or class code, has
 * makeHighlightingValueOfCode make an empty object of that class, then lets the object read its
 * own payload. Display texts go through one services pointer shared by all values and fall back to
 * the formula text. Numbers and amounts are held in hundredths, so 12.5 is kept as 1250.
 */
#include "fields/objects/HighlightingValue.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(HighlightingValue, CSSortableObject)
IMPLEMENT_DYNAMIC(HighlightingStringValue, HighlightingValue)
IMPLEMENT_DYNAMIC(HighlightingNumberValue, HighlightingValue)
IMPLEMENT_DYNAMIC(HighlightingCurrencyValue, HighlightingValue)
IMPLEMENT_DYNAMIC(HighlightingBooleanValue, HighlightingValue)
IMPLEMENT_DYNAMIC(HighlightingDateTimeValue, HighlightingValue)
IMPLEMENT_DYNAMIC(HighlightingDateValue, HighlightingValue)
IMPLEMENT_DYNAMIC(HighlightingTimeValue, HighlightingValue)

namespace {

constexpr uint16_t HighlightingValueLengthSize = 4;
// Null until SetHighlightingValueTextServices installs something; it is not owned and nothing here
// deletes it.
HighlightingValueTextServices* installedHighlightingValueTexts = nullptr;

CString highlightingPlainNumber(double amount)
{
    char buffer[64];
    // to_chars writes the shortest digits that read back as the same double, whatever the locale:
    // 12.5 gives 12.5 and 12.0 gives 12. A failed conversion gives an empty text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
    return CString::FromUtf8(std::string(buffer, result.ec == std::errc() ? result.ptr : buffer));
}

// The arguments of Date (...): year, two-digit month and day; 0, 0, 0 for
// the empty date.
std::string highlightingDateArguments(uint32_t date)
{
    // The empty date is a marker, not a day to split, so it has to be answered before DatePartsOf
    // is called.
    if (date == HighlightingValue::EmptyDate)
        return "0, 0, 0";
    const DateParts parts = DatePartsOf(static_cast<int32_t>(date));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d, %02u, %02u", parts.year, static_cast<unsigned>(parts.month),
        static_cast<unsigned>(parts.day));
    return buffer;
}

std::string highlightingTimeArguments(uint32_t time, bool twoDigitHour)
{
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    SplitSecondsToHMS(static_cast<int32_t>(time), hours, minutes, seconds);
    char buffer[48];
    // The two callers want different hours: 32707 seconds gives 09, 05, 07 inside DateTime and 9,
    // 05, 07 inside Time.
    std::snprintf(buffer, sizeof buffer, twoDigitHour ? "%02d, %02d, %02d" : "%d, %02d, %02d", hours, minutes, seconds);
    return buffer;
}

// The display text through the installed services; the formula text
// without them or when they make none.
CString highlightingDisplayText(int32_t valueType, const void* raw, const HighlightingValue& value)
{
    CString text;
    // raw must point at the storage that goes with the type code: an int32 for WholeNumberType, a
    // double for 6 and 7, a 16-bit word for 8, a uint32 for 9 and 10, two uint32 for 15. The
    // pointer carries no size, so a mismatch would go unnoticed.
    if (installedHighlightingValueTexts && installedHighlightingValueTexts->formatDisplayText(valueType, raw, text))
        return text;
    return value.getFormulaText();
}

bool isHighlightingValueTag(uint16_t tag)
{
    // This relies on the tags lying between StringTag and BooleanTag. A number inside the range
    // without a class is still refused by the factory below.
    return tag >= HighlightingValue::StringTag && tag <= HighlightingValue::BooleanTag;
}

// A new, empty value of the class a code names; none (14596, or 14594 when
// memory runs out) for a code outside the table.
uint32_t makeHighlightingValueOfCode(uint16_t code, std::unique_ptr<HighlightingValue>& value)
{
    switch (code) {
    case HighlightingValue::StringTag: value.reset(new (std::nothrow) HighlightingStringValue); break;
    case HighlightingValue::CurrencyTag: value.reset(new (std::nothrow) HighlightingCurrencyValue); break;
    case HighlightingValue::NumberTag: value.reset(new (std::nothrow) HighlightingNumberValue); break;
    case HighlightingValue::DateTag: value.reset(new (std::nothrow) HighlightingDateValue); break;
    case HighlightingValue::DateTimeTag: value.reset(new (std::nothrow) HighlightingDateTimeValue); break;
    case HighlightingValue::TimeTag: value.reset(new (std::nothrow) HighlightingTimeValue); break;
    case HighlightingValue::BooleanTag: value.reset(new (std::nothrow) HighlightingBooleanValue); break;
    default: return ReportError(Status::NotSupported);
    }
    // The nothrow allocations leave the pointer null when memory runs out, so one test here serves
    // every case above.
    return value ? 0 : ReportError(Status::MemoryFull);
}

} // namespace

// ---- the stored forms, one walk per class ----

template <typename Io, typename Self> uint32_t HighlightingStringValue::walkPayload(Io& io, Self& value)
{
    // Only the text is stored; the case flag given to the constructor is in neither form and does
    // not survive a save and load.
    return io.field(value.text);
}

template <typename Io, typename Self> uint32_t HighlightingNumberValue::walkPayload(Io& io, Self& value)
{
    // The flag comes before the number in both stored forms. Swapping the two would misread
    // existing data, since no field carries a mark of its own.
    if (uint32_t status = io.field(value.integerFlag))
        return status;
    return io.field(value.number);
}

template <typename Io, typename Self> uint32_t HighlightingCurrencyValue::walkPayload(Io& io, Self& value)
{
    return io.field(value.number);
}

template <typename Io, typename Self> uint32_t HighlightingBooleanValue::walkPayload(Io& io, Self& value)
{
    return io.field(value.truth);
}

template <typename Io, typename Self> uint32_t HighlightingDateTimeValue::walkPayload(Io& io, Self& value)
{
    // The date precedes the time, the same order as the pair passed to the text services.
    if (uint32_t status = io.field(value.date))
        return status;
    return io.field(value.time);
}

template <typename Io, typename Self> uint32_t HighlightingDateValue::walkPayload(Io& io, Self& value)
{
    return io.field(value.date);
}

template <typename Io, typename Self> uint32_t HighlightingTimeValue::walkPayload(Io& io, Self& value)
{
    return io.field(value.time);
}

template <typename Derived> uint32_t HighlightingValueOf<Derived>::storeLegacy(CSArchive& archive) const
{
    // The class code is written here but not read back in loadLegacy: loadHighlightingValueLegacy
    // has to consume it first to know which class to make.
    if (uint32_t status = archive.writeWordSafe(getClassCode()))
        return status;
    LegacyFieldWriter io{archive};
    return Derived::walkPayload(io, static_cast<const Derived&>(*this));
}

template <typename Derived> uint32_t HighlightingValueOf<Derived>::loadLegacy(CSArchive& archive)
{
    LegacyFieldReader io{archive};
    return Derived::walkPayload(io, static_cast<Derived&>(*this));
}

template <typename Derived> uint32_t HighlightingValueOf<Derived>::storeRecord(CSRecordArchive& archive) const
{
    // The record's tag is the class code itself, which is how the loader picks the class.
    if (uint32_t status = archive.beginRecord(getClassCode(), RecordFormat::Version, HighlightingValueLengthSize))
        return status;
    // An empty opening record stands before the payload. loadHighlightingValueRecord searches for
    // it and ends it before reading any field, so it must be written first.
    if (uint32_t status = archive.beginRecord(OpeningRecordTag, RecordFormat::Version, 0))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    RecordFieldWriter io{archive};
    if (uint32_t status = Derived::walkPayload(io, static_cast<const Derived&>(*this)))
        return status;
    return archive.endRecord();
}

template <typename Derived> uint32_t HighlightingValueOf<Derived>::loadRecord(CSRecordArchive& archive)
{
    // The value record's header and the opening record must already be consumed, and the caller
    // ends the value record afterwards.
    RecordFieldReader io{archive};
    return Derived::walkPayload(io, static_cast<Derived&>(*this));
}

template <typename Derived> HighlightingValue* HighlightingValueOf<Derived>::clone() const
{
    // Copies through the derived class's copy constructor. The caller owns the result, which is
    // null when memory runs out.
    return new (std::nothrow) Derived(static_cast<const Derived&>(*this));
}

// The template's bodies are in this source file, so other sources can link to them only through
// these instantiations. A new value class needs its own line here, as well as a case in the
// factory.
template class HighlightingValueOf<HighlightingStringValue>;
template class HighlightingValueOf<HighlightingNumberValue>;
template class HighlightingValueOf<HighlightingCurrencyValue>;
template class HighlightingValueOf<HighlightingBooleanValue>;
template class HighlightingValueOf<HighlightingDateTimeValue>;
template class HighlightingValueOf<HighlightingDateValue>;
template class HighlightingValueOf<HighlightingTimeValue>;

// ---- the base ----

BOOL HighlightingValue::isEqual(const CSObject* other) const
{
    const auto* value = dynamic_cast<const HighlightingValue*>(other);
    // A null or foreign object fails the cast and is unequal. The class must match too, so a
    // number and an amount that both hold 500 are not equal, although isLessThan can rank the two
    // classes.
    if (!value || value->getClassCode() != getClassCode())
        return FALSE;
    return compareWith(*value) == 0 ? TRUE : FALSE;
}

bool HighlightingValue::isLessThan(const CSSortableObject* other) const
{
    const auto* value = dynamic_cast<const HighlightingValue*>(other);
    if (!value)
        return false;
    // Numbers and amounts order against each other by their numbers; a value
    // of another class has no order against this one.
    if (value->getClassCode() != getClassCode() && isNumeric() && value->isNumeric()) {
        // Both sides are wrapped as amounts, so the nested call sees equal class codes and goes
        // straight to compareWith. A number of 500 is thus less than an amount of 750.
        const HighlightingCurrencyValue asAmount(GetHighlightingNumber(value));
        return HighlightingCurrencyValue(GetHighlightingNumber(this)).isLessThan(asAmount);
    }
    // Neither of two values from such different classes is less than the other, so a sort cannot
    // tell them apart.
    if (value->getClassCode() != getClassCode())
        return false;
    return compareWith(*value) < 0;
}

bool HighlightingValue::hasEmptyDisplayText() const
{
    // Only texts and dates have an empty state. A date-time counts as empty by its date alone,
    // whatever its time, while a zero number or a time still has something to show.
    if (const auto* text = dynamic_cast<const HighlightingStringValue*>(this))
        return text->text.IsEmpty();
    if (const auto* date = dynamic_cast<const HighlightingDateValue*>(this))
        return date->date == EmptyDate;
    if (const auto* dateTime = dynamic_cast<const HighlightingDateTimeValue*>(this))
        return dateTime->date == EmptyDate;
    return false;
}

// ---- texts ----

CString HighlightingStringValue::getFormulaText() const
{
    // Line breaks cannot stand inside a formula string: they are spliced in
    // as chr terms between quoted pieces.
    CString literal(u"\"");
    // The letter a, a CR LF pair and the letter b become "a"+chr(13)+chr(10)+"b". An empty text
    // yields just the two enclosing quotes.
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        if (c == u'\r' && i + 1 < text.GetLength() && text.GetAt(i + 1) == u'\n') {
            literal += u"\"+chr(13)+chr(10)+\"";
            // Steps over the line feed already written as chr(10); otherwise the next pass would
            // add it a second time.
            ++i;
        } else if (c == u'\r') {
            literal += u"\"+chr(13)+\"";
        } else if (c == u'\n') {
            literal += u"\"+chr(10)+\"";
        } else {
            // A quote is doubled so that it does not end the literal: 5" wide becomes "5"" wide".
            literal += c;
            if (c == u'"')
                literal += c;
        }
    }
    literal += u'"';
    return literal;
}

int32_t HighlightingStringValue::getValueType() const
{
    return 11;
}

bool HighlightingStringValue::acceptsValueType(int32_t valueType) const
{
    // A text takes no other type, so convertHighlightingValue refuses to turn it into anything
    // else.
    return valueType == 11;
}

CString HighlightingNumberValue::getDisplayText() const
{
    // A whole number beyond an integer's range (only a damaged record holds one) shows as a number.
    if (const double whole = std::trunc(number / 100);
        integerFlag && whole >= static_cast<double>(INT32_MIN) && whole <= static_cast<double>(INT32_MAX)) {
        // The cast is defined only within the range just tested. With the flag set, 1250 is passed
        // on as the integer 12, already divided by 100.
        const auto value = static_cast<int32_t>(whole);
        return highlightingDisplayText(WholeNumberType, &value, *this);
    }
    // Here the double goes out still in hundredths, so 12.5 reaches the services as 1250.
    return highlightingDisplayText(6, &number, *this);
}

// trunc cuts toward zero: with the flag set 1250 gives 12 and -1250 gives -12, while without it
// 1250 gives 12.5.
CString HighlightingNumberValue::getFormulaText() const
{
    // A whole number is kept as an integer: its hundredths do not count.
    return highlightingPlainNumber(integerFlag ? std::trunc(number / 100) : number / 100);
}

CString HighlightingCurrencyValue::getDisplayText() const
{
    // As with type 6, the amount is passed in hundredths, whereas the formula text divides it.
    return highlightingDisplayText(7, &number, *this);
}

CString HighlightingCurrencyValue::getFormulaText() const
{
    return highlightingPlainNumber(number / 100);
}

CString HighlightingBooleanValue::getDisplayText() const
{
    // Copied into a 16-bit word because the services get only an address; the word lives until the
    // call returns.
    const auto word = static_cast<int16_t>(truth);
    return highlightingDisplayText(8, &word, *this);
}

CString HighlightingBooleanValue::getFormulaText() const
{
    // Any nonzero value counts as true.
    return CString(truth ? u"True" : u"False");
}

CString HighlightingDateTimeValue::getDisplayText() const
{
    const uint32_t words[2] = {date, time};
    return highlightingDisplayText(15, words, *this);
}

CString HighlightingDateTimeValue::getFormulaText() const
{
    // A value with the empty date still writes its time, as in DateTime (0, 0, 0, 09, 05, 07).
    return CString::FromUtf8("DateTime (" + highlightingDateArguments(date) + ", "
        + highlightingTimeArguments(time, true) + ")");
}

CString HighlightingDateValue::getDisplayText() const
{
    return highlightingDisplayText(9, &date, *this);
}

CString HighlightingDateValue::getFormulaText() const
{
    return CString::FromUtf8("Date (" + highlightingDateArguments(date) + ")");
}

CString HighlightingTimeValue::getDisplayText() const
{
    return highlightingDisplayText(10, &time, *this);
}

CString HighlightingTimeValue::getFormulaText() const
{
    return CString::FromUtf8("Time (" + highlightingTimeArguments(time, false) + ")");
}

// ---- reading ----

// A value record at the current position. A record of another tag stands
// where a value of a kind outside the table would: it is refused, as the
// writer refuses such a kind, so that neither it nor the values after it
// are passed over or read as another.
uint32_t loadHighlightingValueRecord(CSRecordArchive& archive, HighlightingValue*& value)
{
    // Cleared first, so that every failing return leaves the caller with no value.
    value = nullptr;
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    if (tag == RecordFormat::StopTag)
        return ReportError(Status::TslvRecordNotFound);
    if (!isHighlightingValueTag(tag))
        return ReportError(Status::NotSupported);
    if (version > RecordFormat::Version)
        return ReportError(Status::BadVersion);
    // Holds the value while it is being read, so each early return below frees a half-read one.
    std::unique_ptr<HighlightingValue> made;
    if (uint32_t status = makeHighlightingValueOfCode(tag, made))
        return status;
    uint16_t openingVersion = RecordFormat::Version;
    uint32_t openingLength = 0;
    // Positions the archive at the opening record inside the value record; reaching the stop tag
    // instead makes the load fail.
    if (uint32_t status = archive.findRecord(HighlightingValue::OpeningRecordTag, openingVersion,
            RecordFormat::StopTag, openingLength))
        return status;
    // Ends the opening record only, which leaves the archive at the first payload field. The
    // second endRecordRead below ends the value record itself.
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = made->loadRecord(archive))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Ownership passes to the caller only after the whole record has been read.
    value = made.release();
    return 0;
}

// A legacy value: its class code, then the payload.
uint32_t loadHighlightingValueLegacy(CSArchive& archive, HighlightingValue*& value)
{
    value = nullptr;
    uint16_t code = 0;
    if (uint32_t status = archive.readWordSafe(code))
        return status;
    std::unique_ptr<HighlightingValue> made;
    // No range test is needed before this: the factory refuses an unknown code, and does so before
    // any payload is read.
    if (uint32_t status = makeHighlightingValueOfCode(code, made))
        return status;
    if (uint32_t status = made->loadLegacy(archive))
        return status;
    value = made.release();
    return 0;
}

// ---- making and converting ----

double GetHighlightingNumber(const HighlightingValue* value)
{
    // The result is in hundredths. Null and values that are neither number nor amount give 0, so a
    // caller that must tell them from a real zero has to check isNumeric first.
    if (const auto* number = dynamic_cast<const HighlightingNumberValue*>(value))
        return number->number;
    const auto* amount = dynamic_cast<const HighlightingCurrencyValue*>(value);
    return amount ? amount->number : 0;
}


HighlightingValue* createHighlightingValue(int32_t valueType, const void* rawValue, bool caseSensitive,
    bool rawIsScaled)
{
    // The type of the fallback decides how rawValue is read, so each case below must pass a
    // fallback of exactly the type its code stands for. A null rawValue yields the fallback.
    const auto raw = [rawValue]<typename T>(T fallback) {
        return rawValue ? *static_cast<const T*>(rawValue) : fallback;
    };
    const auto whole = [rawIsScaled, &raw](double scaledInteger) -> HighlightingValue* {
        // An int32 of 12 becomes 1200 with the flag set. When rawIsScaled is set, rawValue must
        // instead point at a double already in hundredths, which is taken as it is.
        return new (std::nothrow) HighlightingNumberValue(rawIsScaled ? raw(0.0) : scaledInteger, 1);
    };
    switch (valueType) {
    case 0:
        return whole(raw(int8_t{0}) * 100.0);
    case 1:
        return whole(raw(uint8_t{0}) * 100.0);
    case 2:
        return whole(raw(int16_t{0}) * 100.0);
    case 3:
        return whole(raw(uint16_t{0}) * 100.0);
    case 4:
        return whole(raw(int32_t{0}) * 100.0);
    case 5:
        return whole(raw(uint32_t{0}) * 100.0);
    case 6:
        // Types 6 and 7 expect a double already in hundredths, whether or not rawIsScaled is set.
        return new (std::nothrow) HighlightingNumberValue(raw(0.0), 0);
    case 7:
        return new (std::nothrow) HighlightingCurrencyValue(raw(0.0));
    case 8:
        return new (std::nothrow) HighlightingBooleanValue(raw(uint16_t{0}));
    case 9:
        return new (std::nothrow) HighlightingDateValue(raw(HighlightingValue::EmptyDate));
    case 10:
        return new (std::nothrow) HighlightingTimeValue(raw(uint32_t{0}));
    case 11:
        // The text is read up to its terminating null, and null gives an empty text.
        return new (std::nothrow) HighlightingStringValue(
            rawValue ? CString(static_cast<const char16_t*>(rawValue)) : CString(), caseSensitive ? 1 : 0);
    case 15: {
        // Two adjacent uint32 are expected, date then time; null gives the empty date at time 0.
        const auto* pair = static_cast<const uint32_t*>(rawValue);
        return new (std::nothrow)
            HighlightingDateTimeValue(pair ? pair[0] : HighlightingValue::EmptyDate, pair ? pair[1] : 0);
    }
    default:
        // A code without a class gives null, the same answer as running out of memory.
        return nullptr;
    }
}

HighlightingValue* MakeHighlightingNumber(double amount)
{
    // Takes the amount in plain units, unlike createHighlightingValue: 12.5 is stored as 1250.
    return new (std::nothrow) HighlightingNumberValue(amount * 100, 0);
}

HighlightingValue* MakeHighlightingText(const CString& text)
{
    return new (std::nothrow) HighlightingStringValue(text, 0);
}

bool convertHighlightingValue(int32_t valueType, HighlightingValue*& value)
{
    // Every false return leaves the value as it was, so the caller may keep using it.
    if (!value)
        return false;
    if (value->getValueType() == valueType)
        return true;
    // Negative codes must stop here, because they would pass the whole-number comparison below.
    if (!value->acceptsValueType(valueType) || valueType < 0 || valueType == 8)
        return false;
    HighlightingValue* made = nullptr;
    if (valueType <= HighlightingValue::WholeNumberRangeEnd || valueType == 6) {
        const uint16_t flag = valueType == 6 ? 0 : 1;
        // A number changes in place and keeps its hundredths: 1250 turned whole shows 12, and
        // turned back to type 6 shows 12.5 again.
        if (auto* number = dynamic_cast<HighlightingNumberValue*>(value)) {
            number->integerFlag = flag;
            return true;
        }
        // Both classes hold hundredths, so the stored number moves across without rescaling, here
        // and in the opposite direction.
        if (const auto* currency = dynamic_cast<const HighlightingCurrencyValue*>(value))
            made = new (std::nothrow) HighlightingNumberValue(currency->number, flag);
    } else if (valueType == 7) {
        if (const auto* number = dynamic_cast<const HighlightingNumberValue*>(value))
            made = new (std::nothrow) HighlightingCurrencyValue(number->number);
    } else if (valueType == 9) {
        // The time of day is dropped, so converting back to type 15 gives time 0.
        if (const auto* dateTime = dynamic_cast<const HighlightingDateTimeValue*>(value))
            made = new (std::nothrow) HighlightingDateValue(dateTime->date);
    } else if (valueType == 15) {
        if (const auto* date = dynamic_cast<const HighlightingDateValue*>(value))
            made = new (std::nothrow) HighlightingDateTimeValue(date->date, 0);
    }
    // Reached with nothing made when the pair of types has no branch above or memory ran out.
    if (!made)
        return false;
    // The old object goes only once its replacement exists. Other pointers to it are invalid from
    // here on, so callers must read the value again through the reference.
    delete value;
    value = made;
    return true;
}

HighlightingValueTextServices* SetHighlightingValueTextServices(HighlightingValueTextServices* services)
{
    // The former services are handed back so that a caller can reinstall them later. Passing null
    // uninstalls, and display texts then equal the formula texts.
    HighlightingValueTextServices* previous = installedHighlightingValueTexts;
    installedHighlightingValueTexts = services;
    return previous;
}

HighlightingValueTextServices* GetHighlightingValueTextServices()
{
    // May be null, so callers have to test it before use.
    return installedHighlightingValueTexts;
}
