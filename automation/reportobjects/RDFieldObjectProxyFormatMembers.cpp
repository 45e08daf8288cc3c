#include "automation/reportobjects/RDFieldObjectProxyFormatMembers.h"

#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The accessors of a row, made from the sub-format's own getter and setter
// so that each row names them once.
template <auto Get> struct NumberGetter;
template <typename Format, typename Value, Value (Format::*Get)() const> struct NumberGetter<Get> {
    static int32_t apply(const RDFormatOptionsBase& format)
    {
        return static_cast<int32_t>((static_cast<const Format&>(format).*Get)());
    }
};

template <auto Set> struct NumberSetter;
template <typename Format, typename Value, void (Format::*Set)(Value)> struct NumberSetter<Set> {
    static void apply(RDFormatOptionsBase& format, int32_t value)
    {
        (static_cast<Format&>(format).*Set)(static_cast<Value>(value));
    }
};

template <auto Get> struct TextGetter;
template <typename Format, const CString& (Format::*Get)() const> struct TextGetter<Get> {
    static const CString& apply(const RDFormatOptionsBase& format) { return (static_cast<const Format&>(format).*Get)(); }
};

template <auto Set> struct TextSetter;
template <typename Format, void (Format::*Set)(const CString&)> struct TextSetter<Set> {
    static void apply(RDFormatOptionsBase& format, const CString& text) { (static_cast<Format&>(format).*Set)(text); }
};

using Slot = FieldFormatSlot;
using Kind = FieldFormatValueKind;
using Check = FieldFormatCheck;
using Unchanged = FieldFormatUnchanged;
using Leave = LeaveSystemDefaults;
using Road = FieldFormatRoad;

template <auto Get, auto Set>
constexpr FieldFormatMember number(DISPID dispid, const char16_t* name, Slot slot, Kind kind, Check check, int32_t low,
    int32_t high, Unchanged unchanged, int32_t formulaId, Leave leave, Road road = Road::Pattern)
{
    return {dispid, name, road, slot, kind, check, low, high, unchanged, formulaId, leave, &NumberGetter<Get>::apply,
        &NumberSetter<Set>::apply, nullptr, nullptr};
}

// A flag: any non-zero value is true; no check.
template <auto Get, auto Set>
constexpr FieldFormatMember flag(DISPID dispid, const char16_t* name, Slot slot, int32_t formulaId, Leave leave)
{
    return number<Get, Set>(dispid, name, slot, Kind::Flag, Check::None, 0, 1, Unchanged::ValueAndNoFormula,
        formulaId, leave);
}

template <auto Get, auto Set>
constexpr FieldFormatMember text(DISPID dispid, const char16_t* name, Slot slot, Unchanged unchanged,
    int32_t formulaId, Leave leave)
{
    return {dispid, name, Road::Pattern, slot, Kind::Text, Check::None, 0, 0, unchanged, formulaId, leave, nullptr,
        nullptr, &TextGetter<Get>::apply, &TextSetter<Set>::apply};
}

using Common = RDCommonFieldFormatInstance;
using Numeric = RDNumericFieldFormatInstance;
using Boolean = RDBooleanFieldFormatInstance;
using Date = RDDateFieldFormatInstance;
using Time = RDTimeFieldFormatInstance;
using String = RDStringFieldFormatInstance;

constexpr Unchanged WithFormula = Unchanged::ValueAndNoFormula;
constexpr Unchanged ValueOnly = Unchanged::ValueOnly;

// The formula ids are the model's internal ones (ConditionFormulaIdentities
// gives their automation numbers); the maximum line count's formula has no
// automation number.
constexpr FieldFormatMember Members[] = {
    flag<&Common::getSuppressIfDuplicated, &Common::setSuppressIfDuplicated>(0x7B, u"SuppressIfDuplicated",
        Slot::Common, 1, Leave::No),
    flag<&Numeric::getSuppressIfZero, &Numeric::setSuppressIfZero>(0x7C, u"SuppressIfZero", Slot::NumberOrCurrency, 2,
        Leave::Yes),
    number<&Common::getUseSystemDefaults, &Common::setUseSystemDefaults>(0x7D, u"UseSystemDefaults", Slot::Common,
        Kind::Flag, Check::None, 0, 1, Unchanged::Never, 0, Leave::No, Road::UseSystemDefaults),
    number<&Numeric::getNegativeType, &Numeric::setNegativeType>(0x7E, u"NegativeType", Slot::NumberOrCurrency,
        Kind::Number, Check::RangeBeforeEdit, 0, 3, WithFormula, 3, Leave::Yes),
    flag<&Numeric::getUseThousandsSeparators, &Numeric::setUseThousandsSeparators>(0x7F, u"ThousandsSeparators",
        Slot::NumberOrCurrency, 4, Leave::Yes),
    flag<&Numeric::getUseLeadingZero, &Numeric::setUseLeadingZero>(0x80, u"UseLeadingZero", Slot::NumberOrCurrency, 5,
        Leave::Yes),
    number<&Numeric::getDecimalPlaces, &Numeric::setDecimalPlaces>(0x81, u"DecimalPlaces", Slot::NumberOrCurrency,
        Kind::Number, Check::Range, 0, 10, WithFormula, 6, Leave::Yes),
    number<&Numeric::getRoundingType, &Numeric::setRoundingType>(0x82, u"RoundingType", Slot::NumberOrCurrency,
        Kind::Number, Check::Range, 1, 17, WithFormula, 7, Leave::Yes),
    text<&Numeric::getThousandSymbol, &Numeric::setThousandSymbol>(0x83, u"ThousandSymbol", Slot::NumberOrCurrency,
        WithFormula, 11, Leave::Yes),
    text<&Numeric::getDecimalSymbol, &Numeric::setDecimalSymbol>(0x84, u"DecimalSymbol", Slot::NumberOrCurrency,
        WithFormula, 12, Leave::Yes),
    number<&Numeric::getCurrencySymbolType, &Numeric::setCurrencySymbolType>(0x85, u"CurrencySymbolType",
        Slot::NumberOrCurrency, Kind::Number, Check::Range, 0, 2, WithFormula, 8, Leave::ForCurrencyField),
    flag<&Numeric::getUseOneSymbolPerPage, &Numeric::setUseOneSymbolPerPage>(0x86, u"UseOneSymbolPerPage",
        Slot::NumberOrCurrency, 9, Leave::No),
    number<&Numeric::getCurrencyPositionType, &Numeric::setCurrencyPositionType>(0x87, u"CurrencyPositionType",
        Slot::NumberOrCurrency, Kind::Number, Check::Range, 0, 3, WithFormula, 10, Leave::ForCurrencyField),
    text<&Numeric::getCurrencySymbol, &Numeric::setCurrencySymbol>(0x88, u"CurrencySymbol", Slot::NumberOrCurrency,
        WithFormula, 13, Leave::ForCurrencyField),
    number<&Boolean::getOutputType, &Boolean::setOutputType>(0x89, u"BooleanOutputType", Slot::Boolean, Kind::Number,
        Check::Range, 0, 4, WithFormula, 15, Leave::No),
    number<&Date::getWindowsDefaultType, &Date::setWindowsDefaultType>(0x8A, u"DateWindowsDefaultType", Slot::Date,
        Kind::Number, Check::Range, 0, 2, Unchanged::Never, 0, Leave::ForNotUsingWindowsDefaults,
        Road::DateWindowsDefaultType),
    number<&Date::getDateOrder, &Date::setDateOrder>(0x8B, u"DateOrder", Slot::Date, Kind::Number, Check::Range, 0, 2,
        WithFormula, 17, Leave::Yes),
    number<&Date::getYearType, &Date::setYearType>(0x8C, u"YearType", Slot::Date, Kind::Number, Check::Range, 0, 2,
        WithFormula, 18, Leave::Yes),
    number<&Date::getMonthType, &Date::setMonthType>(0x8D, u"MonthType", Slot::Date, Kind::Number, Check::Range, 0, 4,
        WithFormula, 19, Leave::Yes),
    number<&Date::getDayType, &Date::setDayType>(0x8E, u"DayType", Slot::Date, Kind::Number, Check::Range, 0, 2,
        WithFormula, 20, Leave::Yes),
    number<&Date::getDayOfWeekType, &Date::setDayOfWeekType>(0x8F, u"LeadingDayType", Slot::Date, Kind::Number,
        Check::Range, 0, 2, WithFormula, 23, Leave::Yes),
    text<&Date::getDayOfWeekSeparator, &Date::setDayOfWeekSeparator>(0x90, u"LeadingDaySeparator", Slot::Date,
        WithFormula, 24, Leave::Yes),
    text<&Date::getFirstSeparator, &Date::setFirstSeparator>(0x91, u"DateFirstSeparator", Slot::Date, WithFormula, 21,
        Leave::Yes),
    text<&Date::getSecondSeparator, &Date::setSecondSeparator>(0x92, u"DateSecondSeparator", Slot::Date, WithFormula,
        22, Leave::Yes),
    number<&Time::getTimeBase, &Time::setTimeBase>(0x93, u"TimeBase", Slot::Time, Kind::Number, Check::Range, 0, 1,
        WithFormula, 25, Leave::Yes),
    number<&Time::getAmPmType, &Time::setAmPmType>(0x94, u"AmPmType", Slot::Time, Kind::Number, Check::Range, 0, 1,
        WithFormula, 26, Leave::Yes),
    number<&Time::getHourType, &Time::setHourType>(0x95, u"HourType", Slot::Time, Kind::Number, Check::Range, 0, 2,
        WithFormula, 27, Leave::Yes),
    number<&Time::getMinuteType, &Time::setMinuteType>(0x96, u"MinuteType", Slot::Time, Kind::Number, Check::Range, 0,
        2, WithFormula, 28, Leave::Yes),
    number<&Time::getSecondType, &Time::setSecondType>(0x97, u"SecondType", Slot::Time, Kind::Number, Check::Range, 0,
        2, WithFormula, 29, Leave::Yes),
    text<&Time::getPmString, &Time::setPmString>(0x98, u"PmString", Slot::Time, WithFormula, 33, Leave::Yes),
    text<&Time::getAmString, &Time::setAmString>(0x99, u"AmString", Slot::Time, WithFormula, 32, Leave::Yes),
    text<&Time::getMinuteSecondSeparator, &Time::setMinuteSecondSeparator>(0x9A, u"MinuteSecondSeparator", Slot::Time,
        WithFormula, 31, Leave::Yes),
    text<&Time::getHourMinuteSeparator, &Time::setHourMinuteSeparator>(0x9B, u"HourMinuteSeparator", Slot::Time,
        WithFormula, 30, Leave::Yes),
    number<&String::getMaxNumberOfLines, &String::setMaxNumberOfLines>(0x9C, u"MaxNumberOfLines", Slot::String,
        Kind::Number, Check::NotNegative, 0, 0x7FFF, WithFormula, 40, Leave::No),
    number<&Date::getDayOfWeekPosition, &Date::setDayOfWeekPosition>(0x18F, u"LeadingDayPosition", Slot::Date,
        Kind::Number, Check::Range, 0, 1, WithFormula, 75, Leave::Yes),
    number<&Date::getEraType, &Date::setEraType>(0x190, u"DateEraType", Slot::Date, Kind::Number, Check::Range, 0, 2,
        WithFormula, 71, Leave::Yes),
    number<&Date::getCalendarType, &Date::setCalendarType>(0x191, u"DateCalendarType", Slot::Date, Kind::Number,
        Check::Calendar, 1, 12, WithFormula, 72, Leave::Yes),
    text<&Date::getPrefixSeparator, &Date::setPrefixSeparator>(0x192, u"DatePrefixSeparator", Slot::Date, WithFormula,
        73, Leave::Yes),
    text<&Date::getSuffixSeparator, &Date::setSuffixSeparator>(0x193, u"DateSuffixSeparator", Slot::Date, WithFormula,
        74, Leave::Yes),
    flag<&Numeric::getDisplayReverseSign, &Numeric::setDisplayReverseSign>(0x1F1, u"DisplayReverseSign",
        Slot::NumberOrCurrency, 79, Leave::Yes),
    text<&Numeric::getZeroValueString, &Numeric::setZeroValueString>(0x1F2, u"ZeroValueString",
        Slot::NumberOrCurrency, ValueOnly, 0, Leave::Yes),
    number<&String::getCharacterSpacing, &String::setCharacterSpacing>(0x1F3, u"CharacterSpacing", Slot::String,
        Kind::Number, Check::Range, 0, 500, ValueOnly, 0, Leave::No),
    number<&String::getFirstLineIndent, &String::setFirstLineIndent>(0x1F8, u"FirstLineIndent", Slot::String,
        Kind::Number, Check::None, 0, 0, ValueOnly, 0, Leave::No),
    number<&String::getLeftIndent, &String::setLeftIndent>(0x1F9, u"LeftIndent", Slot::String, Kind::Number,
        Check::None, 0, 0, ValueOnly, 0, Leave::No),
    number<&String::getRightIndent, &String::setRightIndent>(0x1FA, u"RightIndent", Slot::String, Kind::Number,
        Check::None, 0, 0, ValueOnly, 0, Leave::No),
    // Only the three text interpretations: any other number would be kept
    // and then read as plain text by the layout, unlike what was put.
    number<&String::getTextInterpretation, &String::setTextInterpretation>(0x1FB, u"TextFormat", Slot::String,
        Kind::Number, Check::Range, 0, 2, ValueOnly, 0, Leave::No),
};

// A multiple spacing of 32768 times 65536 no longer fits 32 bits.
constexpr double LineSpacingLimit = 32768.0;

} // namespace

const FieldFormatMember* GetFieldFormatMembers(int32_t& count)
{
    count = static_cast<int32_t>(std::size(Members));
    return Members;
}

const FieldFormatMember* FindFieldFormatMember(DISPID dispid)
{
    for (const FieldFormatMember& member : Members) {
        if (member.dispid == dispid)
            return &member;
    }
    return nullptr;
}

const RDFormatOptionsBase& FieldFormatSubFormat(const RDFieldFormat& format, FieldFormatSlot slot,
    bool currencyField)
{
    switch (slot) {
    case FieldFormatSlot::Common:
        return format.getCommonFormat();
    case FieldFormatSlot::NumberOrCurrency:
        if (currencyField)
            return format.getCurrencyFormat();
        return format.getNumericFormat();
    case FieldFormatSlot::Boolean:
        return format.getBooleanFormat();
    case FieldFormatSlot::Date:
        return format.getDateFormat();
    case FieldFormatSlot::Time:
        return format.getTimeFormat();
    case FieldFormatSlot::DateTime:
        return format.getDateTimeFormat();
    case FieldFormatSlot::String:
        break;
    }
    return format.getStringFormat();
}

RDFormatOptionsBase& FieldFormatSubFormat(RDFieldFormat& format, FieldFormatSlot slot, bool currencyField)
{
    return const_cast<RDFormatOptionsBase&>(FieldFormatSubFormat(std::as_const(format), slot, currencyField));
}

bool LeavesSystemDefaults(const FieldFormatMember& member, bool currencyField)
{
    return member.leave == LeaveSystemDefaults::Yes
        || (member.leave == LeaveSystemDefaults::ForCurrencyField && currencyField);
}

HRESULT StoredLineSpacing(double spacing, int32_t type, uint32_t& stored)
{
    if (type != RDStringFieldFormatInstance::MultipleSpacing && type != RDStringFieldFormatInstance::ExactSpacing)
        return E_INVALIDARG;
    if (!(spacing >= 0.0 && spacing < LineSpacingLimit))
        return E_INVALIDARG;
    const double scaled = type == RDStringFieldFormatInstance::ExactSpacing ? spacing : spacing * 65536.0;
    stored = static_cast<uint32_t>(std::trunc(scaled));
    return S_OK;
}

double LineSpacingOfStored(uint32_t stored, int32_t type)
{
    if (type == RDStringFieldFormatInstance::ExactSpacing)
        return static_cast<double>(stored);
    return static_cast<int32_t>(stored) / 65536.0;
}
