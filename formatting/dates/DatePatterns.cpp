/*
 * Turns the default date and time formats into picture text. The builders fetch the default
 * settings, pick one format holder and hand its sub-format to DatePatternOf or TimePatternOf.
 * Those two map each field type to a part, take its literal or localized text, join the parts with
 * the format's separators and pass the result through one last step that settles its case. A field
 * that is not shown travels as a null part and then as empty text, which is how the joining knows
 * to drop its separator. Each builder empties its output first, so an early return leaves it
 * empty.
 */
#include "formatting/dates/DatePatterns.h"

#include "foundation/calendar/CalendarList.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <string>

namespace {

using Date = RDDateFieldFormatInstance;
using Time = RDTimeFieldFormatInstance;

// A picture part and the string resource of its localized form.
struct PicturePart {
    const char16_t* text;
    uint32_t localizedId;
};

// Case tells these parts apart: "MM" is the month and "mm" the minute, "HH" the 24-hour clock and
// "hh" the 12-hour one.
constexpr PicturePart YearPart{u"yyyy", 17584};
constexpr PicturePart TwoDigitMonthPart{u"MM", 17585};
constexpr PicturePart MonthPart{u"M", 17586};
constexpr PicturePart TwoDigitDayPart{u"dd", 17587};
constexpr PicturePart DayPart{u"d", 17588};
constexpr PicturePart TwelveHourTwoDigitPart{u"hh", 17591};
constexpr PicturePart TwelveHourPart{u"h", 17592};
constexpr PicturePart TwoDigitHourPart{u"HH", 17593};
constexpr PicturePart HourPart{u"H", 17594};
constexpr PicturePart TwoDigitMinutePart{u"mm", 17595};
constexpr PicturePart MinutePart{u"m", 17596};
constexpr PicturePart TwoDigitSecondPart{u"ss", 17597};
constexpr PicturePart SecondPart{u"s", 17598};
constexpr PicturePart AmPmPart{u"tt", 17599};

std::u16string textOf(const PicturePart* part, bool localized)
{
    if (!part)
        return std::u16string();
    // When the string resource cannot be loaded, the literal part is used, so a shown part does
    // not vanish for want of a translation.
    CString text;
    if (localized && text.LoadString(part->localizedId))
        return std::u16string(text.view());
    return part->text;
}

std::u16string separator(const CString& text, bool quote)
{
    return quote ? u"'" + std::u16string(text.view()) + u"'" : std::u16string(text.view());
}

// The three parts joined as a date or a time joins them: the first
// separator where the first part and one after it are shown, the second
// where both its neighbours are.
std::u16string joined(const std::u16string& first, const std::u16string& firstSeparator, const std::u16string& second,
                      const std::u16string& secondSeparator, const std::u16string& third)
{
    // With "dd", "/", no second part, "-" and "yyyy" this gives "dd/yyyy": the first separator
    // bridges the gap and the second is dropped. Without the first part, "MM" and "yyyy" are
    // joined by the second separator alone.
    std::u16string text = first;
    if (!first.empty() && (!second.empty() || !third.empty()))
        text += firstSeparator;
    text += second;
    if (!second.empty() && !third.empty())
        text += secondSeparator;
    return text + third;
}

// Capitals are applied to the whole picture, separators and localized parts included, and only
// when it is unquoted. "HH:mm" becomes "HH:MM", so month and minute can then be told apart only by
// position.
CString finished(std::u16string picture, bool quote)
{
    CString text(std::move(picture));
    if (!quote)
        text.MakeUpper();
    return text;
}

const PicturePart* monthPart(int32_t monthType)
{
    if (monthType == Date::NumericMonth)
        return &MonthPart;
    // The range test relies on the short and long month names lying between these two values; a
    // named month therefore gives "MM" as well.
    if (monthType >= Date::LeadingZeroNumericMonth && monthType <= Date::LongMonth)
        return &TwoDigitMonthPart;
    return nullptr;
}

const PicturePart* dayPart(int32_t dayType)
{
    if (dayType == Date::NumericDay)
        return &DayPart;
    return dayType == Date::LeadingZeroNumericDay ? &TwoDigitDayPart : nullptr;
}

// The part of a time field by its type: the first with a leading zero,
// the second without, none for the rest.
const PicturePart* timePart(int32_t type, const PicturePart& twoDigits, const PicturePart& oneDigit)
{
    if (type == Time::Numeric)
        return &twoDigits;
    return type == Time::NumericNoLeadingZero ? &oneDigit : nullptr;
}

} // namespace

CString DatePatternOf(const RDDateFieldFormatInstance& format, bool quoteSeparators, bool localized)
{
    // The format's year type is not consulted, so even a date with a short year or none gets the
    // year part.
    const std::u16string year = textOf(&YearPart, localized);
    const std::u16string month = textOf(monthPart(format.getMonthType()), localized);
    const std::u16string day = textOf(dayPart(format.getDayType()), localized);
    const std::u16string first = separator(format.getFirstSeparator(), quoteSeparators);
    const std::u16string second = separator(format.getSecondSeparator(), quoteSeparators);
    std::u16string picture;
    // A numeric month, a two-digit day and "/" in month-day-year order give "M'/'dd'/'yyyy" quoted
    // and "M/DD/YYYY" unquoted. Any order other than the two named cases puts the year first.
    switch (format.getDateOrder()) {
    case Date::DayMonthYear:
        picture = joined(day, first, month, second, year);
        break;
    case Date::MonthDayYear:
        picture = joined(month, first, day, second, year);
        break;
    default:
        picture = joined(year, first, month, second, day);
        break;
    }
    return finished(std::move(picture), quoteSeparators);
}

CString TimePatternOf(const RDTimeFieldFormatInstance& format, bool quoteSeparators, bool localized)
{
    const bool twelveHour = format.getTimeBase() == Time::TwelveHour;
    const std::u16string hour =
        textOf(twelveHour ? timePart(format.getHourType(), TwelveHourTwoDigitPart, TwelveHourPart)
                          : timePart(format.getHourType(), TwoDigitHourPart, HourPart),
               localized);
    const std::u16string minute = textOf(timePart(format.getMinuteType(), TwoDigitMinutePart, MinutePart), localized);
    const std::u16string second = textOf(timePart(format.getSecondType(), TwoDigitSecondPart, SecondPart), localized);
    std::u16string picture = joined(hour, separator(format.getHourMinuteSeparator(), quoteSeparators), minute,
                                    separator(format.getMinuteSecondSeparator(), quoteSeparators), second);
    // The marker is set off by one plain, unquoted space and goes in front for every type but
    // AmPmAfter. A one-digit hour and two-digit minute with ":" and no seconds give "h':'mm tt",
    // or "H:MM TT" unquoted, where only the marker still shows the 12-hour clock.
    if (twelveHour) {
        const std::u16string amPm = textOf(&AmPmPart, localized);
        picture = format.getAmPmType() == Time::AmPmAfter ? picture + u" " + amPm : amPm + u" " + picture;
    }
    return finished(std::move(picture), quoteSeparators);
}

void BuildDatePattern(CString& out, uint16_t quoteSeparators, uint16_t, uint16_t localized, uint16_t longForm)
{
    out = CString();
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    if (!settings)
        return;
    const RDFieldFormat& holder = longForm ? settings->getLongDateFormat() : settings->getShortDateFormat();
    if (holder.isComplete())
        out = DatePatternOf(holder.getDateFormat(), quoteSeparators != 0, localized != 0);
}

void BuildDefaultDatePattern(CString& out)
{
    out = CString();
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    // Calendar and era are both read from the long date, so an incomplete long date ends here even
    // though the short date's picture might be the one wanted.
    if (!settings || !settings->getLongDateFormat().isComplete())
        return;
    const RDDateFieldFormatInstance& longDate = settings->getLongDateFormat().getDateFormat();
    const bool eras = IsEraCalendar(static_cast<DWORD>(longDate.getCalendarType()));
    BuildDatePattern(out, 1, 0, 0, eras ? 1 : 0);
    const int32_t era = longDate.getEraType();
    // An era calendar whose era type is neither short nor long keeps the long date's picture
    // unchanged.
    if (!eras || (era != Date::ShortEra && era != Date::LongEra))
        return;
    // For a year-first picture the cut leaves a two-letter year: "yyyy'/'MM'/'dd" with a long era
    // becomes "gggg yy'/'MM'/'dd". The length test keeps substr within the text when the picture
    // is empty.
    const std::u16string rest = out.GetLength() > 2 ? std::u16string(out.view().substr(2)) : std::u16string();
    out = CString((era == Date::LongEra ? u"gggg " : u"gg ") + rest);
}

void BuildTimeFormatPattern(CString& out, uint16_t quoteSeparators, uint16_t fromDateTime, uint16_t localized)
{
    out = CString();
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    // Missing settings and a value type without a format both end as a null holder, which the test
    // below turns into an empty result.
    const RDFieldFormat* holder = settings ? settings->getSettingsForValueType(
        fromDateTime ? RDFieldDefinitionInterface::DateTimeType : RDFieldDefinitionInterface::TimeType) : nullptr;
    if (holder && holder->isComplete())
        out = TimePatternOf(holder->getTimeFormat(), quoteSeparators != 0, localized != 0);
}
