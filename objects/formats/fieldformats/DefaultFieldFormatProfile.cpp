/*
 * Reads and writes the default options of new fields as named texts and numbers in the profile. A
 * single set of walk templates lists the options, and either a reader or a writer is passed
 * through it, so both directions use the same names and choices. An operation that answers true
 * makes the walk call the setter; the writer's answer false, so writing leaves the format alone.
 * Entry names are the kind's prefix followed by the option, which lets one section hold the
 * options of all kinds.
 */
#include "objects/formats/fieldformats/DefaultFieldFormatProfile.h"

#include "foundation/utilities/ProfileSettings.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"

#include <span>

namespace {

// Shared by all kinds; the prefix tells them apart, as in "NumericDecimalPlaces" and
// "CurrencyDecimalPlaces".
constexpr const char16_t* Section = u"NewObject";
// A text no stored value holds: what a missing value reads as.
constexpr const char16_t* Missing = u"\uFFFF";

using Choices = std::span<const char16_t* const>;

// In this and the following lists a text's place is the option's value, and the text is what the
// profile stores: "Trailing" is negative type 2. Moving an entry changes the meaning of stored
// settings, and respelling one makes them unreadable.
constexpr const char16_t* NegativeTypes[] = {u"None", u"Leading", u"Trailing", u"Bracketed"};
// The texts are compared as they stand, not as numbers: ".1" is type 10, while "0.1" would match
// nothing.
constexpr const char16_t* RoundingTypes[] = {u"None", u"0.0000000001", u"0.000000001", u"0.00000001",
    u"0.0000001", u"0.000001", u"0.00001", u"0.0001", u"0.001", u"0.01", u".1", u"1", u"10", u"100", u"1000",
    u"10000", u"100000", u"1000000"};
constexpr const char16_t* SymbolTypes[] = {u"None", u"Fixed", u"Float"};
constexpr const char16_t* OutputTypes[] = {u"TrueFalse", u"TF", u"YesNo", u"YN", u"10"};
constexpr const char16_t* WindowsDefaultTypes[] = {u"LongDate", u"ShortDate", u"None"};
constexpr const char16_t* DateOrders[] = {u"YMD", u"DMY", u"MDY"};
// The platform's calendar ids 1 to 3.
constexpr const char16_t* CalendarTypes[] = {u"Gregorian", u"GregorianEnglish", u"Japanese"};
// Serves the era, year and day-of-week types, so those three must go on numbering their values
// alike.
constexpr const char16_t* ShortLongNone[] = {u"Short", u"Long", u"None"};
// The same numbering as the month tokens of a date picture: "M" gives 0, Numeric, and "MMM" gives
// 2, Short.
constexpr const char16_t* MonthTypes[] = {u"Numeric", u"Leading", u"Short", u"Long", u"None"};
constexpr const char16_t* DayTypes[] = {u"Numeric", u"Leading", u"None"};
constexpr const char16_t* DayOfWeekPositions[] = {u"Leading", u"Trailing"};
constexpr const char16_t* TimeBases[] = {u"12Hour", u"24Hour"};
constexpr const char16_t* AmPmTypes[] = {u"Before", u"After"};
// Used for hours, minutes and seconds alike.
constexpr const char16_t* TimePartTypes[] = {u"Numeric", u"NoZero", u"None"};
constexpr const char16_t* DateTimeOrders[] = {u"DateThenTime", u"TimeThenDate", u"DateOnly", u"TimeOnly"};
constexpr const char16_t* WordWraps[] = {u"Off", u"On"};
constexpr const char16_t* TextInterpretations[] = {u"Uninterpreted", u"RTF", u"HTML"};

// A value outside the list becomes an empty text. No list has an empty entry, so reading it back
// matches nothing and leaves the option as it was.
const char16_t* choiceText(Choices choices, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < choices.size() ? choices[static_cast<size_t>(index)] : u"";
}

// Each operation answers whether it changed the value it was given.
class ProfileReader {
public:
    explicit ProfileReader(const char16_t* prefix) : m_prefix(prefix) {}

    // The current value serves as the fallback, so a missing entry reads as what the format
    // already has. A text other than Yes or No leaves `value` alone.
    bool flag(const char16_t* option, uint16_t& value) const
    {
        const CString text = read(option, value ? u"Yes" : u"No");
        if (text != CString(u"Yes") && text != CString(u"No"))
            return false;
        value = text == CString(u"Yes") ? 1 : 0;
        return true;
    }
    // The older name is tried only when the newer entry is missing; one that is present but
    // matches no choice does not fall back to it. `value` changes only on a match.
    bool choice(const char16_t* option, Choices choices, int32_t& value, const char16_t* olderOption = nullptr) const
    {
        CString text = read(option, Missing);
        if (text == CString(Missing) && olderOption)
            text = read(olderOption, Missing);
        for (size_t i = 0; i < choices.size(); ++i) {
            if (text == CString(choices[i])) {
                value = static_cast<int32_t>(i);
                return true;
            }
        }
        return false;
    }
    // Answers true even for a missing entry, as the current value is the fallback and setting it
    // again does no harm. The number travels unsigned and is cast back, so -1 goes through as
    // 4294967295 and returns as -1.
    bool number(const char16_t* option, int32_t& value) const
    {
        const CString name = m_prefix + option;
        value = static_cast<int32_t>(GetProfileNumber(Section, name, static_cast<uint32_t>(value)));
        return true;
    }
    // The special fallback tells a missing entry from an empty one: an empty text is a real value
    // here, such as a separator of nothing, and is taken over.
    bool text(const char16_t* option, CString& value, const char16_t* olderOption = nullptr) const
    {
        CString text = read(option, Missing);
        if (text == CString(Missing) && olderOption)
            text = read(olderOption, Missing);
        if (text == CString(Missing))
            return false;
        value = text;
        return true;
    }

private:
    // Gives `fallback` when the entry is missing; choice and text rely on that to notice it.
    CString read(const char16_t* option, const char16_t* fallback) const
    {
        CString text;
        GetProfileText(Section, m_prefix + option, fallback, text);
        return text;
    }
    CString m_prefix;
};

// Has the reader's operations with the same parameters, so that the walks compile with either.
// Each answers false, which keeps the walks from calling a setter.
class ProfileWriter {
public:
    explicit ProfileWriter(const char16_t* prefix) : m_prefix(prefix) {}

    bool flag(const char16_t* option, uint16_t& value) const
    {
        // A value that is neither 0 nor 1 is not written, and the stored entry stays as it was.
        if (value == 0 || value == 1)
            WriteProfileText(Section, m_prefix + option, value ? u"Yes" : u"No");
        return false;
    }
    // The older name is accepted to match the reader but ignored: settings are written under the
    // newer name.
    bool choice(const char16_t* option, Choices choices, int32_t& value, const char16_t* = nullptr) const
    {
        WriteProfileText(Section, m_prefix + option, choiceText(choices, value));
        return false;
    }
    bool number(const char16_t* option, int32_t& value) const
    {
        WriteProfileNumber(Section, m_prefix + option, static_cast<uint32_t>(value));
        return false;
    }
    bool text(const char16_t* option, CString& value, const char16_t* = nullptr) const
    {
        WriteProfileText(Section, m_prefix + option, value);
        return false;
    }

private:
    CString m_prefix;
};

// The pattern of all the walks: fetch the current value, pass it through `io`, and set it when
// `io` answers true. The current value is needed in both directions, for the writer to store and
// for the reader to fall back on or keep.
template <typename Io> void walkCommon(const Io& io, RDCommonFieldFormat& format)
{
    if (uint16_t value = format.getSuppressIfDuplicated(); io.flag(u"SuppressIfDuplicate", value))
        format.setSuppressIfDuplicated(value);
    if (uint16_t value = format.getUseSystemDefaults(); io.flag(u"UseSystemDefaults", value))
        format.setUseSystemDefaults(value);
}

// Serves both the number and the currency format. The decimal places must not be negative before
// they are narrowed to 16 bits, or a stored -1 would turn into 65535; such a value is skipped.
template <typename Io> void walkNumeric(const Io& io, RDNumericFieldFormat& format)
{
    if (uint16_t value = format.getAccountingFormat(); io.flag(u"AccountingFormat", value))
        format.setAccountingFormat(value);
    if (uint16_t value = format.getSuppressIfZero(); io.flag(u"SuppressIfZero", value))
        format.setSuppressIfZero(value);
    if (int32_t value = format.getNegativeType(); io.choice(u"NegativeType", NegativeTypes, value))
        format.setNegativeType(value);
    if (uint16_t value = format.getDisplayReverseSign(); io.flag(u"ReverseSign", value))
        format.setDisplayReverseSign(value);
    if (uint16_t value = format.getUseThousandsSeparators(); io.flag(u"ThousandSeparator", value))
        format.setUseThousandsSeparators(value);
    if (uint16_t value = format.getUseLeadingZero(); io.flag(u"LeadingZero", value))
        format.setUseLeadingZero(value);
    // The decimals before the rounding, which never keeps more of them.
    if (int32_t value = format.getDecimalPlaces(); io.number(u"DecimalPlaces", value) && value >= 0)
        format.setDecimalPlaces(static_cast<uint16_t>(value));
    if (int32_t value = format.getRoundingType(); io.choice(u"RoundingType", RoundingTypes, value))
        format.setRoundingType(value);
    if (int32_t value = format.getCurrencySymbolType(); io.choice(u"SymbolType", SymbolTypes, value))
        format.setCurrencySymbolType(value);
    if (uint16_t value = format.getUseOneSymbolPerPage(); io.flag(u"OneSymbolPerPage", value))
        format.setUseOneSymbolPerPage(value);
    // Two entries feed one setter. `outside` is the reverse of what the format keeps, so it is
    // turned round on the way in and again on the way out: LeftCurrency Yes with
    // CurrencyOutsideNegative No sets (true, true).
    uint16_t leading = format.isCurrencyLeading() ? 1 : 0;
    uint16_t outside = format.isCurrencyInsideNegative() ? 0 : 1;
    // Kept in a variable so that both entries are handled every time; joining the two calls with
    // || could skip the second. If just one can be read, the other part keeps its current value.
    const bool leadingRead = io.flag(u"LeftCurrency", leading);
    if (io.flag(u"CurrencyOutsideNegative", outside) || leadingRead)
        format.setCurrencyPosition(leading != 0, outside == 0);
    if (CString value = format.getThousandSymbol(); io.text(u"ThousandSymbol", value))
        format.setThousandSymbol(value);
    if (CString value = format.getDecimalSymbol(); io.text(u"DecimalSymbol", value))
        format.setDecimalSymbol(value);
    if (CString value = format.getCurrencySymbol(); io.text(u"Symbol", value))
        format.setCurrencySymbol(value);
    if (uint16_t value = format.getAllowFieldClipping(); io.flag(u"AllowFieldClipping", value))
        format.setAllowFieldClipping(value);
    if (CString value = format.getZeroValueString(); io.text(u"ZeroValue", value))
        format.setZeroValueString(value);
}

template <typename Io> void walkDate(const Io& io, RDDateFieldFormat& format)
{
    if (int32_t value = format.getWindowsDefaultType(); io.choice(u"WindowsDefaultType", WindowsDefaultTypes, value))
        format.setWindowsDefaultType(value);
    if (int32_t value = format.getDateOrder(); io.choice(u"Order", DateOrders, value))
        format.setDateOrder(value);
    // Calendar types count from 1 and the list from 0: type 3 is looked up at place 2, "Japanese",
    // and a text read at place 2 becomes type 3 again.
    if (int32_t value = format.getCalendarType() - 1; io.choice(u"CalendarType", CalendarTypes, value))
        format.setCalendarType(value + 1);
    if (int32_t value = format.getEraType(); io.choice(u"EraType", ShortLongNone, value))
        format.setEraType(value);
    if (int32_t value = format.getYearType(); io.choice(u"YearType", ShortLongNone, value))
        format.setYearType(value);
    if (int32_t value = format.getMonthType(); io.choice(u"MonthType", MonthTypes, value))
        format.setMonthType(value);
    if (int32_t value = format.getDayType(); io.choice(u"DayType", DayTypes, value))
        format.setDayType(value);
    // Profiles that hold the day of week under the LeadingDayType name are still understood, as
    // long as DayOfWeekType is missing.
    if (int32_t value = format.getDayOfWeekType(); io.choice(u"DayOfWeekType", ShortLongNone, value, u"LeadingDayType"))
        format.setDayOfWeekType(value);
    if (CString value = format.getPrefixSeparator(); io.text(u"Separator0", value))
        format.setPrefixSeparator(value);
    if (CString value = format.getFirstSeparator(); io.text(u"Separator1", value))
        format.setFirstSeparator(value);
    if (CString value = format.getSecondSeparator(); io.text(u"Separator2", value))
        format.setSecondSeparator(value);
    if (CString value = format.getSuffixSeparator(); io.text(u"Separator3", value))
        format.setSuffixSeparator(value);
    // Reads the older separator name in the same way. An empty DayOfWeekSeparator counts as
    // present and hides the older entry.
    if (CString value = format.getDayOfWeekSeparator();
        io.text(u"DayOfWeekSeparator", value, u"LeadingDaySeparator"))
        format.setDayOfWeekSeparator(value);
    if (int32_t value = format.getDayOfWeekPosition(); io.choice(u"DayOfWeekPosition", DayOfWeekPositions, value))
        format.setDayOfWeekPosition(value);
}

// Runs for the time kind and for the date-time kind, each time on the holder's one time format but
// under a different prefix.
template <typename Io> void walkTime(const Io& io, RDTimeFieldFormat& format)
{
    if (int32_t value = format.getTimeBase(); io.choice(u"TimeBase", TimeBases, value))
        format.setTimeBase(value);
    if (int32_t value = format.getAmPmType(); io.choice(u"AMPMType", AmPmTypes, value))
        format.setAmPmType(value);
    if (int32_t value = format.getHourType(); io.choice(u"HourType", TimePartTypes, value))
        format.setHourType(value);
    if (int32_t value = format.getMinuteType(); io.choice(u"MinuteType", TimePartTypes, value))
        format.setMinuteType(value);
    if (int32_t value = format.getSecondType(); io.choice(u"SecondType", TimePartTypes, value))
        format.setSecondType(value);
    if (CString value = format.getPmString(); io.text(u"PMString", value))
        format.setPmString(value);
    if (CString value = format.getAmString(); io.text(u"AMString", value))
        format.setAmString(value);
    if (CString value = format.getMinuteSecondSeparator(); io.text(u"MinuteSecondSeparator", value))
        format.setMinuteSecondSeparator(value);
    if (CString value = format.getHourMinuteSeparator(); io.text(u"HourMinuteSeparator", value))
        format.setHourMinuteSeparator(value);
}

// Holds just what joins the two halves; the date-time walk handles the halves themselves first.
// With the prefix, the order is stored as "DateTimeDateTimeOrder".
template <typename Io> void walkDateTime(const Io& io, RDDateTimeFieldFormat& format)
{
    if (int32_t value = format.getDateTimeOrder(); io.choice(u"DateTimeOrder", DateTimeOrders, value))
        format.setDateTimeOrder(value);
    if (CString value = format.getDateTimeSeparator(); io.text(u"SeparatorString", value))
        format.setDateTimeSeparator(value);
}

template <typename Io> void walkText(const Io& io, RDStringFieldFormat& format)
{
    if (int32_t value = format.getWordWrap(); io.choice(u"WordWrap", WordWraps, value))
        format.setWordWrap(value);
    // Indents may be negative: -360 is written as 4294966936 and read back as -360.
    if (int32_t value = format.getFirstLineIndent(); io.number(u"FirstLineIndent", value))
        format.setFirstLineIndent(value);
    if (int32_t value = format.getLeftIndent(); io.number(u"LeftIndent", value))
        format.setLeftIndent(value);
    if (int32_t value = format.getRightIndent(); io.number(u"RightIndent", value))
        format.setRightIndent(value);
    if (int32_t value = format.getMaxNumberOfLines(); io.number(u"MaxNLines", value))
        format.setMaxNumberOfLines(static_cast<uint16_t>(value));
    if (int32_t value = format.getTextInterpretation(); io.choice(u"TextInterpretation", TextInterpretations, value))
        format.setTextInterpretation(value);
}

// The holder's sub-formats are its own to change even through a constant
// holder; the writer changes none of them.
template <typename Io> void walk(const Io& io, DefaultFieldFormatKind kind, const RDFieldFormat& format)
{
    // The common options are stored once per kind, under that kind's prefix, although the holder
    // has a single common format.
    walkCommon(io, format.getCommonFormat());
    switch (kind) {
    case DefaultFieldFormatKind::Number:
        walkNumeric(io, format.getNumericFormat());
        break;
    case DefaultFieldFormatKind::Currency:
        // Same options as for numbers, but in the holder's separate currency format.
        walkNumeric(io, format.getCurrencyFormat());
        break;
    case DefaultFieldFormatKind::Boolean:
        if (int32_t value = format.getBooleanFormat().getOutputType(); io.choice(u"OutputType", OutputTypes, value))
            format.getBooleanFormat().setOutputType(value);
        break;
    case DefaultFieldFormatKind::DateTime:
        // Works on the same date format as the date kind, with entries of its own:
        // "DateTimeYearType" here, "DateYearType" there. Reading one kind after the other into one
        // holder therefore leaves the date options of the last.
        walkDate(io, format.getDateFormat());
        walkTime(io, format.getTimeFormat());
        walkDateTime(io, format.getDateTimeFormat());
        break;
    case DefaultFieldFormatKind::Date:
        walkDate(io, format.getDateFormat());
        break;
    case DefaultFieldFormatKind::Time:
        walkTime(io, format.getTimeFormat());
        break;
    case DefaultFieldFormatKind::Text:
        walkText(io, format.getStringFormat());
        break;
    }
}

} // namespace

// The list is indexed by the kind's number without a check, so it must follow the order of the
// enumeration and grow with it. The texts are part of the stored entry names. The pointer returned
// is to a literal and stays valid.
const char16_t* DefaultFieldFormatPrefix(DefaultFieldFormatKind kind)
{
    constexpr const char16_t* prefixes[] = {u"Numeric", u"Currency", u"Boolean", u"DateTime", u"Date", u"Time",
        u"Text"};
    return prefixes[static_cast<size_t>(kind)];
}

// A holder that is not complete is left untouched, since the walk reaches straight into its
// sub-formats. Options that the profile lacks, or holds in an unknown form, keep the values they
// had, so the caller should pass a format already filled with sensible ones.
void ReadDefaultFieldFormat(DefaultFieldFormatKind kind, RDFieldFormat& format)
{
    if (format.isComplete())
        walk(ProfileReader(DefaultFieldFormatPrefix(kind)), kind, format);
}

// An incomplete holder writes nothing, and its stored settings remain.
void WriteDefaultFieldFormat(DefaultFieldFormatKind kind, const RDFieldFormat& format)
{
    if (format.isComplete())
        walk(ProfileWriter(DefaultFieldFormatPrefix(kind)), kind, format);
}
