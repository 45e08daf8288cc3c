/*
 * Builds a catalogue of ready-made date and time styles from string resources and compares or
 * copies them to a field's formats. The constructor reads a count and then one spec string per
 * style, parses it into a date-time, a date and a time instance, and makes the style's name by
 * composing sample texts. Windows default rows take their values from the settings instead.
 * Instances, kinds, value types and names share one index, which findMatchingStyle returns and
 * applyStyle accepts. Set masks tell which options have a definite value, and condition formulas
 * rule out a match.
 */
#include "designer/format/DateTimeStyleInfo.h"

#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

#include <cstdlib>
#include <string>

namespace {

using DateBits = RDDateFieldFormatInstance;
using TimeStyleBits = RDTimeFieldFormatInstance;

CString dateStyleText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The value a token's digit stands for, -1 outside its table.
int32_t mappedStyleDigit(int digit, std::initializer_list<int32_t> values)
{
    // A character that was no digit arrives as -1 and fails here too. A table may also hold -1 for
    // a gap: with {2, -1, 0, -1, 1}, digit 4 gives 1 and digit 1 gives -1.
    if (digit < 0 || digit >= static_cast<int>(values.size()))
        return -1;
    return *(values.begin() + digit);
}

// Gathers references to the caller's objects for one parse, so a token writes straight into them
// and nothing has to be copied back.
struct DateStyleTarget {
    RDDateTimeFieldFormatInstance& dateTime;
    RDDateFieldFormatInstance& date;
    RDTimeFieldFormatInstance& time;
    int32_t& kind;
    int32_t& valueType;
};

// A digit token; false when the pair is no digit token or the digit is
// outside its table.
bool applyStyleDigit(const std::u16string& name, int digit, DateStyleTarget& to, bool& known)
{
    // Assumed known until the chain below runs out of names; this lets the caller tell a bad digit
    // from an unknown pair.
    known = true;
    int32_t value = -1;
    // The setter runs only for a mapped value, so a bad digit leaves the option as it was. For
    // example, "DM0" sets month type 4, "DM1" sets 0, and "DM7" sets nothing.
    const auto apply = [&](int32_t mapped, auto set) {
        value = mapped;
        if (mapped >= 0)
            set(mapped);
    };
    if (name == u"TY")
        apply(mappedStyleDigit(digit, {15, 9, 10, DateTimeStyleInfo::SystemDefaultType}),
              [&](int32_t v) { to.valueType = v; });
    else if (name == u"DF")
        apply(mappedStyleDigit(digit, {2, 1, 0}), [&](int32_t v) { to.kind = v; });
    else if (name == u"OR")
        apply(mappedStyleDigit(digit, {0, 1, 2, 3}), [&](int32_t v) { to.dateTime.setDateTimeOrder(v); });
    else if (name == u"DC")
        apply(mappedStyleDigit(digit, {1, 2, 3, 4, 5, 6, 7, 8}), [&](int32_t v) { to.date.setCalendarType(v); });
    else if (name == u"DM")
        apply(mappedStyleDigit(digit, {4, 0, 1, 2, 3}), [&](int32_t v) { to.date.setMonthType(v); });
    else if (name == u"DD")
        apply(mappedStyleDigit(digit, {2, 0, 1}), [&](int32_t v) { to.date.setDayType(v); });
    else if (name == u"DY")
        apply(mappedStyleDigit(digit, {2, -1, 0, -1, 1}), [&](int32_t v) { to.date.setYearType(v); });
    else if (name == u"DE")
        apply(mappedStyleDigit(digit, {2, 0, 1}), [&](int32_t v) { to.date.setEraType(v); });
    else if (name == u"DO")
        apply(mappedStyleDigit(digit, {0, 1, 2}), [&](int32_t v) { to.date.setDateOrder(v); });
    else if (name == u"WD")
        apply(mappedStyleDigit(digit, {2, 0, 1}), [&](int32_t v) { to.date.setDayOfWeekType(v); });
    else if (name == u"WE")
        apply(mappedStyleDigit(digit, {0, 1, 2, 3, 4}), [&](int32_t v) { to.date.setDayOfWeekEnclosure(v); });
    else if (name == u"WP")
        apply(mappedStyleDigit(digit, {0, 1}), [&](int32_t v) { to.date.setDayOfWeekPosition(v); });
    else if (name == u"TI")
        apply(mappedStyleDigit(digit, {0, 1}), [&](int32_t v) { to.time.setTimeBase(v); });
    else if (name == u"TH")
        apply(mappedStyleDigit(digit, {2, 1, 0}), [&](int32_t v) { to.time.setHourType(v); });
    else if (name == u"TM")
        apply(mappedStyleDigit(digit, {2, 1, 0}), [&](int32_t v) { to.time.setMinuteType(v); });
    else if (name == u"TS")
        apply(mappedStyleDigit(digit, {2, 1, 0}), [&](int32_t v) { to.time.setSecondType(v); });
    else if (name == u"TP")
        apply(mappedStyleDigit(digit, {0, 1}), [&](int32_t v) { to.time.setAmPmType(v); });
    else
        known = false;
    return known && value >= 0;
}

// The names handled here must stay the same as those in isStyleTextToken, which decides whether
// the parser comes here at all.
bool applyStyleText(const std::u16string& name, const CString& text, DateStyleTarget& to)
{
    if (name == u"SE")
        to.dateTime.setDateTimeSeparator(text);
    else if (name == u"WS")
        to.date.setDayOfWeekSeparator(text);
    else if (name == u"SP")
        to.date.setPrefixSeparator(text);
    else if (name == u"SF")
        to.date.setFirstSeparator(text);
    else if (name == u"SS")
        to.date.setSecondSeparator(text);
    else if (name == u"SX")
        to.date.setSuffixSeparator(text);
    else if (name == u"AM")
        to.time.setAmString(text);
    else if (name == u"PM")
        to.time.setPmString(text);
    else if (name == u"HS")
        to.time.setHourMinuteSeparator(text);
    else if (name == u"MS")
        to.time.setMinuteSecondSeparator(text);
    else
        return false;
    return true;
}

// These tokens are followed by quoted text of any length instead of one digit, so the parser has
// to recognise them before it can know how far to advance.
bool isStyleTextToken(const std::u16string& name)
{
    static const char16_t* const texts[] = {u"SE", u"WS", u"SP", u"SF", u"SS", u"SX", u"AM", u"PM", u"HS", u"MS"};
    for (const char16_t* text : texts) {
        if (name == text)
            return true;
    }
    return false;
}

// Goes through the formula rows of one format kind and stops at the first row that has a formula.
template <typename Rows> bool anyStyleFormula(const RDFormatOptionsBase& format, const Rows& rows)
{
    for (const RDConditionFormulaRow& row : rows) {
        if (format.getConditionFormula(row.internalId))
            return true;
    }
    return false;
}

// Removes the formula of each row and then adds the formula bits to the mask, so that having no
// formula counts as a definite state and hasUnsetOptions does not report it as mixed.
template <typename Rows> void clearStyleFormulas(RDFormatOptionsBase& format, const Rows& rows, uint32_t bits)
{
    for (const RDConditionFormulaRow& row : rows)
        format.setConditionFormula(nullptr, row.internalId);
    format.setSetMask(format.getSetMask() | bits);
}

// One bit for each option: 2 for date-time, 15 for date and 9 for time. A new option needs its bit
// here and its comparison in the matching code below.
constexpr uint32_t dateTimeOptionBits = 0x3;
constexpr uint32_t dateOptionBits = 0x7FFF;
constexpr uint32_t timeOptionBits = 0x1FF;

// Compares 14 of the 15 date options. The Windows default type is left out because
// findMatchingStyle compares it with the row's kind.
bool sameDateOptions(const RDDateFieldFormatInstance& a, const RDDateFieldFormatInstance& b)
{
    return a.getDateOrder() == b.getDateOrder() && a.getYearType() == b.getYearType()
        && a.getMonthType() == b.getMonthType() && a.getDayType() == b.getDayType()
        && a.getFirstSeparator() == b.getFirstSeparator() && a.getSecondSeparator() == b.getSecondSeparator()
        && a.getDayOfWeekType() == b.getDayOfWeekType() && a.getDayOfWeekPosition() == b.getDayOfWeekPosition()
        && a.getDayOfWeekEnclosure() == b.getDayOfWeekEnclosure()
        && a.getDayOfWeekSeparator() == b.getDayOfWeekSeparator() && a.getEraType() == b.getEraType()
        && a.getCalendarType() == b.getCalendarType() && a.getPrefixSeparator() == b.getPrefixSeparator()
        && a.getSuffixSeparator() == b.getSuffixSeparator();
}

// Compares all nine time options, the AM and PM texts included, so a style that differs only in
// such a text is no match.
bool sameTimeOptions(const RDTimeFieldFormatInstance& a, const RDTimeFieldFormatInstance& b)
{
    return a.getTimeBase() == b.getTimeBase() && a.getAmPmType() == b.getAmPmType()
        && a.getHourType() == b.getHourType() && a.getMinuteType() == b.getMinuteType()
        && a.getSecondType() == b.getSecondType() && a.getAmString() == b.getAmString()
        && a.getPmString() == b.getPmString() && a.getHourMinuteSeparator() == b.getHourMinuteSeparator()
        && a.getMinuteSecondSeparator() == b.getMinuteSecondSeparator();
}

// The value and its mask bit are set together; without the bit the flag would not count as set.
void setStyleUseSystemDefaults(RDCommonFieldFormatInstance& common, uint16_t value)
{
    common.setUseSystemDefaults(value);
    common.setSetMask(common.getSetMask() | RDCommonFieldFormatInstance::UseSystemDefaultsBit);
}

// Gives back the one use that loadStyles took for each instance. The list may hold only objects of
// the given type, since the cast result is used unchecked.
template <typename Instance> void releaseStyleInstances(CSObjectArray& list)
{
    for (int32_t i = 0; i < list.getSize(); ++i)
        dynamic_cast<Instance*>(list.getAt(i))->releaseUse();
}

} // namespace

// The release has to happen in the derived destructors, which run before the base array is
// destroyed and while its elements can still be read.
RDDateTimeInstanceList::~RDDateTimeInstanceList() { releaseStyleInstances<RDDateTimeFieldFormatInstance>(*this); }
RDDateInstanceList::~RDDateInstanceList() { releaseStyleInstances<RDDateFieldFormatInstance>(*this); }
RDTimeInstanceList::~RDTimeInstanceList() { releaseStyleInstances<RDTimeFieldFormatInstance>(*this); }

// The index must be that of an existing row. The reference points at the list's own object and is
// valid only as long as the list keeps it.
RDDateTimeFieldFormatInstance& RDDateTimeInstanceList::instanceAt(int32_t index) const
{
    return *dynamic_cast<RDDateTimeFieldFormatInstance*>(getAt(index));
}

RDDateFieldFormatInstance& RDDateInstanceList::instanceAt(int32_t index) const
{
    return *dynamic_cast<RDDateFieldFormatInstance*>(getAt(index));
}

RDTimeFieldFormatInstance& RDTimeInstanceList::instanceAt(int32_t index) const
{
    return *dynamic_cast<RDTimeFieldFormatInstance*>(getAt(index));
}

DateTimeStyleInfo::DateTimeStyleInfo(const VDefaultFieldFormatSettings* settings) { loadStyles(settings); }

void DateTimeStyleInfo::loadStyles(const VDefaultFieldFormatSettings* settings)
{
    // Text that does not start with a number gives 0, which leaves the catalogue empty.
    const int count = std::atoi(dateStyleText(CountTextId).ToUtf8().c_str());
    for (int i = 0; i < count; ++i) {
        CString spec;
        // Spec strings have consecutive ids, and the first one that fails to load ends the
        // catalogue even if the count is higher.
        if (!spec.LoadString(FirstStyleTextId + static_cast<UINT>(i)))
            break;
        auto* dateTime = new RDDateTimeFieldFormatInstance;
        auto* date = new RDDateFieldFormatInstance;
        auto* time = new RDTimeFieldFormatInstance;
        // This use belongs to the list and is released in the list's destructor.
        dateTime->addUse();
        date->addUse();
        time->addUse();
        // These values stay when the spec has no valid "DF" or "TY" token.
        int32_t kind = CustomKind;
        int32_t valueType = NoType;
        (void)parseStyleSpec(spec, *dateTime, *date, *time, kind, valueType);
        // A spec has no token for the Windows default type, so custom rows get it here. For the
        // other kinds the settings replace what was parsed; without settings the parsed values
        // remain.
        if (kind == CustomKind)
            date->setWindowsDefaultType(RDDateFieldFormatInstance::NotUsingWindowsDefaults);
        else
            (void)windowsDefaultValues(settings, kind == WindowsDefaultLong, *dateTime, *date, *time);
        if (!m_dateTimes.add(dateTime) || !m_dates.add(date) || !m_times.add(time)) {
            dateTime->releaseUse();
            date->releaseUse();
            time->releaseUse();
            break;
        }
        // Kinds, value types and names grow together, once the instances are in their lists, so an
        // index means the same row in each.
        m_kinds.push_back(kind);
        m_valueTypes.push_back(valueType);
        // The name is made last because it is composed from the final option values, including
        // those the settings supplied.
        m_names.push_back(makeStyleName(*dateTime, *date, *time, kind));
    }
}

// Returns true when a known digit token had a digit outside its table, and false otherwise.
// Parsing goes on after such an error. For DO2SF"/" the first token sets date order 2 and moves to
// position 3; the second finds its quotes at 5 and 7, sets the first separator to "/" and moves to
// position 8.
bool DateTimeStyleInfo::parseStyleSpec(const CString& spec, RDDateTimeFieldFormatInstance& dateTime,
    RDDateFieldFormatInstance& date, RDTimeFieldFormatInstance& time, int32_t& windowsDefaultKind,
    int32_t& valueType)
{
    DateStyleTarget to{dateTime, date, time, windowsDefaultKind, valueType};
    const std::u16string& s = spec.str();
    bool error = false;
    size_t at = 0;
    for (;;) {
        while (at < s.size() && s[at] == u' ')
            ++at;
        // The shortest token has three characters. The position never passes the end of the
        // string, so this unsigned subtraction cannot wrap.
        if (s.size() - at < 3)
            break;
        const std::u16string name = s.substr(at, 2);
        if (isStyleTextToken(name)) {
            // Text runs to the very next quote, so it cannot contain one itself. Two adjacent
            // quotes give an empty text, and a missing quote ends the parse without reporting an
            // error.
            const size_t open = s.find(u'"', at + 2);
            const size_t close = open == std::u16string::npos ? open : s.find(u'"', open + 1);
            if (close == std::u16string::npos)
                break;
            (void)applyStyleText(name, CString(s.substr(open + 1, close - open - 1)), to);
            at = close + 1;
            continue;
        }
        const char16_t c = s[at + 2];
        const int digit = c >= u'0' && c <= u'9' ? c - u'0' : -1;
        bool known = false;
        // An unknown pair is skipped with its third character and is no error; only a known name
        // with a bad digit is.
        if (!applyStyleDigit(name, digit, to, known) && known)
            error = true;
        at += 3;
    }
    return error;
}

// Types 0 to 3 map to consecutive string ids, so type 2 loads 21304. Any other type, such as the 4
// that "DM0" sets, shows no month and gives empty text.
CString DateTimeStyleInfo::monthSampleText(int32_t type)
{
    return type >= 0 && type <= 3 ? dateStyleText(21302 + static_cast<UINT>(type)) : CString();
}

CString DateTimeStyleInfo::daySampleText(int32_t type)
{
    return type == 0 || type == 1 ? dateStyleText(21307 + static_cast<UINT>(type)) : CString();
}

CString DateTimeStyleInfo::yearSampleText(int32_t type)
{
    return type == 0 || type == 1 ? dateStyleText(21310 + static_cast<UINT>(type)) : CString();
}

CString DateTimeStyleInfo::dayOfWeekSampleText(int32_t type, int32_t enclosure)
{
    const CString name = type == 0 || type == 1 ? dateStyleText(21380 + static_cast<UINT>(type)) : CString();
    if (enclosure < 1 || enclosure > 4)
        return name;
    // One string holds both halves of the enclosure, and the name goes into its middle: a text of
    // two characters puts one on each side. The string therefore needs an even length to split
    // equally.
    const CString around = dateStyleText(21536 + static_cast<UINT>(enclosure));
    const int half = around.GetLength() / 2;
    return around.Left(half) + name + around.Mid(half);
}

CString DateTimeStyleInfo::hourSampleText(int32_t base, int32_t type)
{
    if (type != 0 && type != 1)
        return CString();
    // With the 24-hour base both hour types share one sample; only the 12-hour base tells them
    // apart.
    if (base == RDTimeFieldFormatInstance::TwentyFourHour)
        return dateStyleText(21337);
    return dateStyleText(type == 0 ? 21338 : 21339);
}

CString DateTimeStyleInfo::minuteSampleText(int32_t type)
{
    // The string ids run against the type numbers here, type 0 having the higher id; the seconds
    // below are arranged the same way.
    return type == 0 ? dateStyleText(21341) : type == 1 ? dateStyleText(21340) : CString();
}

CString DateTimeStyleInfo::secondSampleText(int32_t type)
{
    return type == 0 ? dateStyleText(21343) : type == 1 ? dateStyleText(21342) : CString();
}

CString DateTimeStyleInfo::dateSampleText(const RDDateFieldFormatInstance& date)
{
    const CString dayOfWeek = dayOfWeekSampleText(date.getDayOfWeekType(), date.getDayOfWeekEnclosure());
    // The day of week goes on one side only, and its separator goes with it so that it stands
    // between the name and the date.
    const bool leading = date.getDayOfWeekPosition() == RDDateFieldFormatInstance::DayOfWeekBefore;
    const CString before = leading ? dayOfWeek + date.getDayOfWeekSeparator() : CString();
    const CString after = leading ? CString() : date.getDayOfWeekSeparator() + dayOfWeek;
    const CString year = yearSampleText(date.getYearType());
    const CString month = monthSampleText(date.getMonthType());
    const CString day = daySampleText(date.getDayType());
    // The order picks which part fills each place, while the separators belong to the places. With
    // "/" and "-" as separators, day-month-year gives day/month-year and month-day-year gives
    // month/day-year.
    const CString* parts[3];
    switch (date.getDateOrder()) {
    case RDDateFieldFormatInstance::YearMonthDay:
        parts[0] = &year, parts[1] = &month, parts[2] = &day;
        break;
    case RDDateFieldFormatInstance::DayMonthYear:
        parts[0] = &day, parts[1] = &month, parts[2] = &year;
        break;
    case RDDateFieldFormatInstance::MonthDayYear:
        parts[0] = &month, parts[1] = &day, parts[2] = &year;
        break;
    default:
        // An order outside the three gives an empty text, without even the day of week.
        return CString();
    }
    return before + date.getPrefixSeparator() + *parts[0] + date.getFirstSeparator() + *parts[1]
        + date.getSecondSeparator() + *parts[2] + date.getSuffixSeparator() + after;
}

CString DateTimeStyleInfo::timeSampleText(const RDTimeFieldFormatInstance& time)
{
    // The PM text serves as the sample, and only for the 12-hour base.
    const CString amPm =
        time.getTimeBase() == RDTimeFieldFormatInstance::TwelveHour ? time.getPmString() : CString();
    const bool noHourOrMinute = time.getHourType() == RDTimeFieldFormatInstance::NoPart
        && time.getMinuteType() == RDTimeFieldFormatInstance::NoPart;
    CString first;
    CString second;
    // A time of seconds alone gets no separators. Otherwise the first one is written, and the
    // second only when both minutes and seconds are shown: hours and minutes without seconds give
    // hour, separator, minute and nothing after.
    if (!noHourOrMinute) {
        first = time.getHourMinuteSeparator();
        if (time.getMinuteType() != RDTimeFieldFormatInstance::NoPart
            && time.getSecondType() != RDTimeFieldFormatInstance::NoPart)
            second = time.getMinuteSecondSeparator();
    }
    const CString clock = hourSampleText(time.getTimeBase(), time.getHourType()) + first
        + minuteSampleText(time.getMinuteType()) + second + secondSampleText(time.getSecondType());
    switch (time.getAmPmType()) {
    case RDTimeFieldFormatInstance::AmPmBefore:
        return amPm + u" " + clock;
    case RDTimeFieldFormatInstance::AmPmAfter:
        return clock + amPm;
    default:
        return CString();
    }
}

CString DateTimeStyleInfo::makeStyleName(const RDDateTimeFieldFormatInstance& dateTime,
    const RDDateFieldFormatInstance& date, const RDTimeFieldFormatInstance& time, int32_t windowsDefaultKind)
{
    // Windows default styles have fixed names, since their sample would change with the settings.
    if (windowsDefaultKind == WindowsDefaultLong)
        return dateStyleText(24588);
    if (windowsDefaultKind == WindowsDefaultShort)
        return dateStyleText(24589);
    // Orders 0 and 1 join both parts with the separator, date first or time first; 2 names the
    // date alone and 3 the time alone.
    switch (dateTime.getDateTimeOrder()) {
    case 0:
        return dateSampleText(date) + dateTime.getDateTimeSeparator() + timeSampleText(time);
    case 1:
        return timeSampleText(time) + dateTime.getDateTimeSeparator() + dateSampleText(date);
    case 2:
        return dateSampleText(date);
    case 3:
        return timeSampleText(time);
    default:
        return CString();
    }
}

// Returns the index of the first style equal to the given formats, so of two equal rows the lower
// index wins. A null date-time, date or time format is left out of the comparison, which lets a
// date field be matched by its date part alone.
int32_t DateTimeStyleInfo::findMatchingStyle(const RDCommonFieldFormat* common,
    const RDDateTimeFieldFormat* dateTime, const RDDateFieldFormat* date, const RDTimeFieldFormat* time) const
{
    if (!common)
        return NoMatch;
    // Styles carry no formulas, so a format with one equals none of them. The formula bits only
    // decide whether the answer is mixed or no match.
    if (hasConditionFormulas(dateTime, date, time))
        return hasUnsetOptions(dateTime, date, time, true, false) ? MixedMatch : NoMatch;
    // Must come before the loop: an option whose bit is clear has no definite value to compare.
    if (hasUnsetOptions(dateTime, date, time, false, true))
        return MixedMatch;
    for (int32_t i = 0; i < getStyleCount(); ++i) {
        const int32_t kind = getWindowsDefaultKind(i);
        // Custom rows need the flag at 0 and Windows default rows need it at 1, the same values
        // that applying a style writes.
        if (common->getUseSystemDefaults() != (kind == CustomKind ? 0 : 1))
            continue;
        if (dateTime
            && (dateTime->getDateTimeOrder() != dateTimeAt(i).getDateTimeOrder()
                || dateTime->getDateTimeSeparator() != dateTimeAt(i).getDateTimeSeparator()))
            continue;
        // The date's Windows default type is compared directly with the row's kind, so both sets
        // of constants have to use the same numbers.
        if (date && (date->getWindowsDefaultType() != kind || !sameDateOptions(*date, dateAt(i))))
            continue;
        if (time && !sameTimeOptions(*time, timeAt(i)))
            continue;
        return i;
    }
    return NoMatch;
}

bool DateTimeStyleInfo::applyStyle(int32_t index, RDCommonFieldFormat* common, RDDateTimeFieldFormat* dateTime,
    RDDateFieldFormat* date, RDTimeFieldFormat* time) const
{
    // All three formats are required, even for a style that shows only a date or only a time; the
    // common format may be null. Nothing is changed when this fails.
    if (!dateTime || !date || !time || index < 0 || index >= getStyleCount())
        return false;
    if (common)
        setStyleUseSystemDefaults(*common, getWindowsDefaultKind(index) == CustomKind ? 0 : 1);
    // The casts choose the assignment of the instance type, which is what a catalogue row holds.
    static_cast<RDDateTimeFieldFormatInstance&>(*dateTime) = dateTimeAt(index);
    static_cast<RDDateFieldFormatInstance&>(*date) = dateAt(index);
    static_cast<RDTimeFieldFormatInstance&>(*time) = timeAt(index);
    // Comes after the assignments because it adds the formula bits to whatever mask the formats
    // have by then.
    clearConditionFormulas(dateTime, date, time);
    return true;
}

// Returns false and leaves the outputs untouched without settings.
bool DateTimeStyleInfo::windowsDefaultValues(const VDefaultFieldFormatSettings* settings, bool longFormat,
    RDDateTimeFieldFormatInstance& dateTime, RDDateFieldFormatInstance& date, RDTimeFieldFormatInstance& time)
{
    if (!settings)
        return false;
    RDFieldFormat defaults;
    // The order matters: the general defaults fill the scratch format first, and the long or short
    // date format is then put over them. The long or short choice enters only in that second step.
    settings->applyDefaults(defaults, 15);
    CopyDefaultFieldFormat(longFormat ? settings->getLongDateFormat() : settings->getShortDateFormat(), defaults, 9);
    dateTime = defaults.getDateTimeFormat();
    date = defaults.getDateFormat();
    time = defaults.getTimeFormat();
    return true;
}

// Reads the values from the settings passed in, not from a catalogue row, and needs no style
// index. Everything is checked before the first write, so a false result means nothing was
// changed.
bool DateTimeStyleInfo::applyWindowsDefaultStyle(const VDefaultFieldFormatSettings* settings, bool longFormat,
    RDCommonFieldFormat* common, RDDateTimeFieldFormat* dateTime, RDDateFieldFormat* date, RDTimeFieldFormat* time)
{
    if (!settings || !dateTime || !date || !time)
        return false;
    if (common)
        setStyleUseSystemDefaults(*common, 1);
    (void)windowsDefaultValues(settings, longFormat, *dateTime, *date, *time);
    clearConditionFormulas(dateTime, date, time);
    return true;
}

void DateTimeStyleInfo::clearConditionFormulas(RDDateTimeFieldFormat* dateTime, RDDateFieldFormat* date,
    RDTimeFieldFormat* time)
{
    if (dateTime)
        clearStyleFormulas(*dateTime, RDDateTimeFormulaList::Rows, RDDateTimeFieldFormat::FormulaBits);
    if (date)
        clearStyleFormulas(*date, RDDateFormulaList::Rows, RDDateFieldFormat::FormulaBits);
    if (time)
        clearStyleFormulas(*time, RDTimeFormulaList::Rows, RDTimeFieldFormat::FormulaBits);
}

bool DateTimeStyleInfo::hasConditionFormulas(const RDDateTimeFieldFormat* dateTime, const RDDateFieldFormat* date,
    const RDTimeFieldFormat* time)
{
    return (dateTime && anyStyleFormula(*dateTime, RDDateTimeFormulaList::Rows))
        || (date && anyStyleFormula(*date, RDDateFormulaList::Rows))
        || (time && anyStyleFormula(*time, RDTimeFormulaList::Rows));
}

// Tells whether a given format lacks any of the requested bits; null formats are passed over. The
// two flags choose between option bits, formula bits or both, and with neither the answer is
// false.
bool DateTimeStyleInfo::hasUnsetOptions(const RDDateTimeFieldFormat* dateTime, const RDDateFieldFormat* date,
    const RDTimeFieldFormat* time, bool checkFormulaBits, bool checkOptionBits)
{
    const auto unset = [&](const RDFormatOptionsBase* format, uint32_t options, uint32_t formulas) {
        if (!format)
            return false;
        const uint32_t wanted = (checkOptionBits ? options : 0) | (checkFormulaBits ? formulas : 0);
        // Every wanted bit has to be present: with 0x3 wanted, a mask of 0x1 leaves 0x1 and counts
        // as unset, while 0x7 leaves 0x3 and does not.
        return (format->getSetMask() & wanted) != wanted;
    };
    return unset(dateTime, dateTimeOptionBits, RDDateTimeFieldFormat::FormulaBits)
        || unset(date, dateOptionBits, RDDateFieldFormat::FormulaBits)
        || unset(time, timeOptionBits, RDTimeFieldFormat::FormulaBits);
}
