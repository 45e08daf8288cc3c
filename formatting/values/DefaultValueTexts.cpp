/*
 * Turns one raw value, given as a type code and a pointer to its bytes, into text, and builds
 * sample texts and grouping-period bounds from the same kinds of value. The two value-text
 * functions run through one shared routine and differ in how it treats missing values. Strings are
 * copied directly, while the other types need the default settings for their type and a temporary
 * formatted value that makes the text. Dates in the forced form share one prepared format per
 * thread, rebuilt when the short date's options change. Period bounds work on the same 32-bit date
 * and time words and come back in a newly allocated buffer.
 */
#include "formatting/values/DefaultValueTexts.h"

#include "data/values/ValueBuffers.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "foundation/calendar/DatePeriods.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include <algorithm>
#include <optional>
#include <cstring>
#include <string>

namespace {

using Text = std::u16string;
using Date = RDDateFieldFormatInstance;

// All bits set marks a missing date or time. A zero time word is midnight, a real value, so the
// two need separate tests.
constexpr uint32_t NullWord = 0xFFFFFFFF;
constexpr size_t LongestStringText = 65534;

// Copies four bytes instead of casting the pointer, so `data` needs no particular alignment. The
// caller must make sure that four bytes can be read at `offset`.
uint32_t wordAt(const void* data, size_t offset)
{
    uint32_t word = 0;
    std::memcpy(&word, static_cast<const uint8_t*>(data) + offset, 4);
    return word;
}

void noBreakToSpace(Text& text)
{
    std::replace(text.begin(), text.end(), u'\u00A0', u' ');
}

// The forced date form: the short date's format with a long year, a
// numeric month for a month name and no day of week.
void forceDateForm(RDFieldFormat& format, const VDefaultFieldFormatSettings& defaults)
{
    // The copy comes first, as it would overwrite the options set below.
    CopyDefaultFieldFormat(defaults.getShortDateFormat(), format, 9);
    RDDateFieldFormat& date = format.getDateFormat();
    date.setYearType(Date::LongYear);
    // Month types other than the two names stay as the short date has them.
    if (date.getMonthType() == Date::ShortMonth || date.getMonthType() == Date::LongMonth)
        date.setMonthType(Date::LeadingZeroNumericMonth);
    date.setDayOfWeekType(Date::NoDayOfWeek);
}

// The forced form of the settings' short date, made once for each thread
// and made again when the short date's options differ from those it was
// made from.
const RDFieldFormat& forcedDateFormat(const VDefaultFieldFormatSettings& defaults)
{
    // `source` keeps the short date options that `format` was built from. `made` covers the first
    // call, when `source` has not been filled yet.
    struct Forced {
        RDDateFieldFormatInstance source;
        RDFieldFormat format;
        bool made = false;
    };
    thread_local Forced forced;
    const RDDateFieldFormatInstance& shortDate = defaults.getShortDateFormat().getDateFormat();
    bool differs = !forced.made;
    for (uint32_t mask : RDDateFieldFormatInstance::OptionMasks)
        differs = differs || forced.source.isOptionDifferent(mask, shortDate);
    if (differs && forced.format.isComplete()) {
        forced.source = shortDate;
        forceDateForm(forced.format, defaults);
        forced.made = true;
    }
    // The reference outlives the call, but a later call on the same thread may rewrite the format
    // behind it.
    return forced.format;
}

bool dateText(uint32_t date, const RDFieldFormat& format, Text& text)
{
    PFFormattedFieldValue value;
    const uint32_t status = value.formatDate(date, format);
    text = Text(value.getMainText().view());
    // A failing status still counts as success when it left some text. With false, `text` has
    // already been overwritten with the empty text, so callers pass a local one.
    return status == 0 || !text.empty();
}

Text nullTimeText(const RDTimeFieldFormatInstance& time)
{
    if (time.getTimeBase() == RDTimeFieldFormatInstance::TwelveHour)
        return u"12:00:00 " + Text(time.getAmString().view());
    return u"0:00:00";
}

// Unlike `dateText`, this reports no failure: the caller gets whatever main text the value holds.
Text timeText(uint32_t seconds, const RDFieldFormat& format)
{
    PFFormattedFieldValue value;
    (void)value.formatTime(seconds, format);
    return Text(value.getMainText().view());
}

bool formatValueText(int32_t valueType, const void* data, CString& out, uint32_t flags, bool orEmpty)
{
    if (!data) {
        out = CString();
        return true;
    }
    // Strings are handled before the settings are fetched, so they get their text even when there
    // are no default settings.
    if (valueType == 11) {
        std::u16string copy;
        Text text(AlignedStringValue(data, copy));
        // The limit counts UTF-16 units: a text of 70000 units keeps its first 65534.
        if (text.size() > LongestStringText)
            text.resize(LongestStringText);
        out = CString(text);
        return true;
    }
    const VDefaultFieldFormatSettings* defaults = GetDefaultFieldFormatSettings();
    const RDFieldFormat* holderOfType = defaults ? defaults->getSettingsForValueType(valueType) : nullptr;
    if (!holderOfType || !holderOfType->isComplete())
        return false;
    const RDFieldFormat& holder = *holderOfType;
    Text text;
    switch (valueType) {
    case 9: {
        const uint32_t date = wordAt(data, 0);
        if (date == NullWord) {
            text = orEmpty ? u"" : u"0/0/0";
        } else {
            // `orEmpty` wins over the flag, so the type's own date format is used only when
            // `orEmpty` is false and DefaultDateForm is set.
            if (orEmpty || (flags & ValueTextFlags::DefaultDateForm) == 0) {
                if (!dateText(date, forcedDateFormat(*defaults), text))
                    return false;
            } else if (!dateText(date, holder, text)) {
                return false;
            }
        }
        // `out` is assigned only once the text is made, which keeps the caller's text unchanged on
        // the false returns above.
        out = CString(text);
        return true;
    }
    case 10: {
        const uint32_t seconds = wordAt(data, 0);
        if (seconds == NullWord)
            text = orEmpty ? u"" : nullTimeText(holder.getTimeFormat());
        else
            text = timeText(seconds, holder);
        out = CString(text);
        return true;
    }
    case 15: {
        const uint32_t date = wordAt(data, 0);
        const uint32_t seconds = wordAt(data, 4);
        // A local format, because the forced form changes date options and `holder` belongs to the
        // shared settings.
        RDFieldFormat dateFormat;
        if (!dateFormat.isComplete())
            return false;
        CopyDefaultFieldFormat(holder, dateFormat, 9);
        // This copies the short date in over the options just taken from `holder`, so the
        // date-time type's own date options show only with DefaultDateForm.
        if (orEmpty || (flags & ValueTextFlags::DefaultDateForm) == 0)
            forceDateForm(dateFormat, *defaults);
        if (orEmpty) {
            // Day number 0 counts as missing here, as the null word does; the other branch formats
            // it as a date.
            if (date != 0 && date != NullWord && !dateText(date, dateFormat, text))
                return false;
            text += u' ';
            if (seconds != 0 && seconds != NullWord)
                text += timeText(seconds, holder);
            // A date-time at midnight is its date alone.
            if (!text.empty() && text.back() == u' ' && text.size() > 1)
                text.pop_back();
        } else {
            // Both halves are written here even when null: on a 24-hour default, two null words
            // give "0/0/0 0:00:00".
            if (date == NullWord) {
                text = u"0/0/0 ";
            } else {
                if (!dateText(date, dateFormat, text))
                    return false;
                text += u' ';
            }
            text += seconds == NullWord ? nullTimeText(holder.getTimeFormat()) : timeText(seconds, holder);
        }
        out = CString(text);
        return true;
    }
    default:
        break;
    }
    // Types 9, 10, 11 and 15 have returned by now, so only 0 to 8 go on.
    if (valueType < 0 || valueType > 8)
        return false;
    // The holder itself serves unless the decimals are widened: it is the
    // type's default format.
    const bool widened = (valueType == 6 || valueType == 7) && !orEmpty && (flags & ValueTextFlags::AllDecimals) != 0;
    std::optional<RDFieldFormat> format;
    if (widened) {
        format.emplace();
        if (!format->isComplete())
            return false;
        defaults->applyDefaults(*format, valueType);
        // Types 6 and 7 hold a double counted in hundredths: 12345 stands for 123.45.
        double hundredths = 0;
        std::memcpy(&hundredths, data, sizeof hundredths);
        FitDecimalsToValue(valueType == 6 ? format->getNumericFormat() : format->getCurrencyFormat(), hundredths);
    }
    PFFormattedFieldValue value;
    (void)value.format(valueType, 0, 1, data, widened ? *format : holder, 1);
    // The sign and currency symbol may sit in parts beside the main text, so the parts are joined.
    // The status is not used; an empty text is the sign of failure.
    text = value.getParts().joined();
    if (text.empty())
        return false;
    noBreakToSpace(text);
    out = CString(text);
    return true;
}

Text repeatedX(size_t count)
{
    return Text(count, u'X');
}

} // namespace

bool FormatValueText(int32_t valueType, const void* data, CString& text, uint32_t flags)
{
    return formatValueText(valueType, data, text, flags, false);
}

bool FormatValueTextOrEmpty(int32_t valueType, const void* data, CString& text)
{
    // Neither flag could matter here: `orEmpty` forces the date form and rules out widening.
    return formatValueText(valueType, data, text, 0, true);
}

void FitDecimalsToValue(RDNumericFieldFormatInstance& format, double hundredths)
{
    // The value is printed in a neutral format so that its decimals can be counted in the text.
    // Separators are off and the symbol is a point, whatever `format` uses.
    RDNumericFieldFormatInstance plain;
    plain.setUseThousandsSeparators(0);
    plain.setNegativeType(1);
    plain.setDecimalSymbol(u".");
    plain.setDecimalPlaces(10);
    // Type 1 rounds at the tenth decimal, matching the ten decimals printed.
    plain.setRoundingType(1);
    NumberTextParts parts;
    if (FormatNumberParts(hundredths, plain, 1, 2, parts) != 0)
        return;
    const Text text = parts.joined();
    // Any other character, such as the "e" of a number of 1e17 or more, means the decimals cannot
    // be counted this way, and `format` stays untouched.
    if (text.find_first_not_of(u"+-0123456789.") != Text::npos)
        return;
    const size_t point = text.find(u'.');
    if (point == Text::npos)
        return;
    const size_t last = text.find_last_not_of(u'0');
    // The distance from the point to the last nonzero digit. 12345 prints as "123.4500000000",
    // with the point at 3 and the 5 at index 5, giving 2; 300 prints as "3.0000000000", where the
    // last non-zero character is the point itself, giving 0.
    const int32_t significant = last == Text::npos || last <= point ? 0 : static_cast<int32_t>(last - point);
    if (significant > format.getDecimalPlaces())
        format.setDecimalPlaces(static_cast<uint16_t>(significant));
    // Taken from the final number of decimals, so it must follow the widening; it is set even when
    // the decimals did not change.
    format.setRoundingType(RDNumericFieldFormatInstance::roundingForDecimals(format.getDecimalPlaces()));
}

uint32_t FormatSampleValue(PFFormattedFieldValue& value, int32_t valueType, uint32_t fieldLength,
                           uint32_t alignment, uint16_t canGrow, const RDFieldFormat& format)
{
    const int8_t byte = static_cast<int8_t>(201 - 256);
    const int16_t word = -5555;
    const int32_t whole = -5555555;
    // In hundredths, like every value of types 6 and 7.
    const double number = -5555555.555555556;
    const int16_t boolean = 1;
    const uint32_t date = static_cast<uint32_t>(DateToDayNumber(1999, 3, 1));
    const uint32_t time = 13 * 3600 + 23 * 60 + 45;
    // Date first, then seconds, the layout read for type 15 at offsets 0 and 4.
    const uint32_t dateTime[2] = {date, time};
    Text x;
    switch (valueType) {
    case 0:
    case 1:
        return value.format(0, alignment, canGrow, &byte, format, 1);
    case 2:
    case 3:
        return value.format(2, alignment, canGrow, &word, format, 1);
    case 4:
    case 5:
        return value.format(4, alignment, canGrow, &whole, format, 1);
    case 6:
    // Unlike the pairs above, 6 and 7 keep their own codes, since one uses the numeric format and
    // the other the currency format.
    case 7:
        return value.format(valueType, alignment, canGrow, &number, format, 1);
    case 8:
        return value.format(8, alignment, canGrow, &boolean, format, 1);
    case 9:
        return value.format(9, alignment, canGrow, &date, format, 1);
    case 10:
        return value.format(10, alignment, canGrow, &time, format, 1);
    case 15:
        return value.format(15, alignment, canGrow, dateTime, format, 1);
    case 11:
        // Two bytes make one character and one character is left out: 22 bytes give 10, 200 bytes
        // stop at 40. The test for zero keeps lengths 0 and 1 from wrapping around in the unsigned
        // subtraction.
        x = repeatedX(std::min<size_t>(fieldLength / 2 > 0 ? fieldLength / 2 - 1 : 0, 40));
        break;
    case 12:
    case 13:
        x = repeatedX(254);
        break;
    default:
        x = repeatedX(std::min<size_t>(fieldLength / 2, 40));
        break;
    }
    // The remaining types show their X text as a string, whatever their own code is.
    return value.format(11, alignment, canGrow, x.c_str(), format, 1);
}

uint32_t FormatSampleText(PFFormattedFieldValue& value, int32_t valueType, uint32_t fieldLength,
                          const RDReportObjectFormatInstance& objectFormat, const RDFieldFormat& format,
                          RDFontColour* fontColour)
{
    value.setFontColour(fontColour);
    const int32_t alignment = objectFormat.getHorAlignment();
    // A negative alignment becomes 0, as the cast alone would turn it into a huge unsigned number.
    return FormatSampleValue(value, valueType, fieldLength, alignment > 0 ? static_cast<uint32_t>(alignment) : 0, 0,
                             format);
}

uint32_t ComputeGroupPeriodValue(const void* data, int32_t valueType, int32_t condition, void*& result,
                                 RDFieldFormat* format, uint16_t useEnd, uint16_t adjustFormat)
{
    // Cleared first, so a null `result` with an Ok status tells the caller that there is no period
    // value.
    result = nullptr;
    if (!data)
        return Status::Ok;
    // `date` is taken by value, so one word can serve as both input and output. For 15 March 1999
    // by month, `out` becomes 1 March, or 31 March with `useEnd`.
    const auto datePeriod = [&](uint32_t date, uint32_t& out) {
        int32_t first = 0;
        int32_t last = 0;
        GetDatePeriod(static_cast<int32_t>(date), condition, first, last);
        out = static_cast<uint32_t>(useEnd ? last : first);
        // From Month upward a single day no longer describes the period, so the day parts are
        // hidden; Year hides the month too.
        if (adjustFormat && format && format->isComplete() && condition >= DateGranularity::Month) {
            RDDateFieldFormat& dates = format->getDateFormat();
            dates.setDayType(Date::NoDay);
            dates.setDayOfWeekType(Date::NoDayOfWeek);
            if (condition == DateGranularity::Year)
                dates.setMonthType(Date::NoMonth);
        }
    };
    const auto timePeriod = [&](uint32_t seconds, int32_t timeCondition, uint32_t& out) {
        int32_t first = 0;
        int32_t last = 0;
        GetTimePeriod(static_cast<int32_t>(seconds), timeCondition, first, last);
        out = static_cast<uint32_t>(useEnd ? last : first);
        if (adjustFormat && format && format->isComplete() && timeCondition >= TimeGranularity::Minute)
            format->getTimeFormat().setSecondType(RDTimeFieldFormatInstance::NoPart);
    };
    // The second word is read for date-times only, as a date or time has just four bytes.
    uint32_t words[2] = {wordAt(data, 0), valueType == 15 ? wordAt(data, 4) : NullWord};
    switch (valueType) {
    case 9:
        if (condition < DateGranularity::Day || condition > DateGranularity::Year || words[0] == NullWord)
            return Status::Ok;
        datePeriod(words[0], words[0]);
        break;
    case 10:
        if (condition < TimeGranularity::Second || condition > TimeGranularity::AmPm || words[0] == NullWord)
            return Status::Ok;
        timePeriod(words[0], condition, words[0]);
        break;
    case 15:
        if (condition >= DateGranularity::Day && condition <= DateGranularity::Year && words[0] != NullWord) {
            datePeriod(words[0], words[0]);
            // Without its time, each date-time of the same period gives the same eight bytes.
            words[1] = NullWord;
            if (format && format->isComplete())
                format->getDateTimeFormat().setDateTimeOrder(RDDateTimeFieldFormatInstance::DateOnly);
        } else if (condition >= DateTimeComparisonTimeCodes &&
                   condition <= DateTimeComparisonTimeCodes + TimeGranularity::AmPm && words[1] != NullWord) {
            // Time conditions are shifted for date-times: 9 becomes time condition 1. The date
            // word stays, so the period lies within its own day.
            timePeriod(words[1], condition - DateTimeComparisonTimeCodes, words[1]);
        } else {
            return Status::Ok;
        }
        break;
    default:
        return Status::Ok;
    }
    void* buffer = nullptr;
    // For a date or time only the first word is copied. If allocation fails, `result` is still
    // null.
    if (!AllocateValueBuffer(buffer, valueType == 15 ? 8 : 4, words))
        return Status::MemoryFull;
    result = buffer;
    return Status::Ok;
}
