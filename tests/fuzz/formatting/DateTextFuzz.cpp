// Feeds arbitrary bytes, read as UTF-8 text, to the readers of date texts
// and pictures that formulas hand to the date functions: the date text
// parser in three locales, the date and time picture formatters and their
// measure, and the number picture merge (the text as picture, then as the
// number). What parses must lie in range, and no formatted text may be
// longer than the measure of its picture, the formula's or the formatting
// layer's by the locale's names. The value text parsing reads the text as a
// date, a time and a date-time: what it reads must lie in range and read
// back the same from its formula literal.
#include "data/values/ValueBuffers.h"
#include "formatting/dates/PFDateTimeFormatMeasure.h"
#include "formatting/values/ValueTextParsing.h"
#include "formula/functions/datetime/DateTextParser.h"
#include "formula/functions/pictures/FLDateTimePicture.h"
#include "formula/functions/pictures/FLNumberPicture.h"
#include "formula/functions/pictures/FLPictureTokenizer.h"
#include "foundation/calendar/DayNumbers.h"
#include "platform/mfc/core/CString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void parseDates(std::u16string_view text)
{
    for (LCID locale : {0x0409u, 0x0809u, 0x0407u}) {
        ParsedDateText parsed;
        if (!ParseDateText(text, locale, parsed))
            continue;
        if (parsed.time < 0 || parsed.time > 86399)
            __builtin_trap();
        if (parsed.hasDate && (parsed.date < DateToDayNumber(1, 1, 1) || parsed.date > DateToDayNumber(9999, 12, 31)))
            __builtin_trap();
    }
}

void formatPictures(std::u16string_view picture)
{
    // A Wednesday in September: the longest English day and month names.
    const auto date = static_cast<uint32_t>(DateToDayNumber(2000, 9, 27));
    const uint32_t time = 23 * 3600 + 59 * 60 + 59;
    const uint32_t measure = MeasureDateTimePicture(picture);
    std::u16string out;
    if (FormatDateTimeByPicture(date, time, picture, u"AM", u"PM", out) == 0 && out.size() > measure)
        __builtin_trap();
    // The formatting layer's measure of each kind, told of the AM and PM
    // texts given here; 0 is a picture it cannot tell.
    const auto within = [picture](FLValueType type, const std::u16string& text) {
        DateTimeFieldWidths widths = CurrentDateTimeFieldWidths(type);
        widths.amPm = std::max<uint32_t>(widths.amPm, 2);
        const uint32_t measured = MeasurePictureWidth(type, picture, widths);
        if (measured != 0 && text.size() > measured)
            __builtin_trap();
    };
    if (FormatDateTimeByPicture(date, time, picture, u"AM", u"PM", out) == 0)
        within(FLType::DateTime, out);
    if (FormatDateByPicture(date, picture, out) == 0)
        within(FLType::Date, out);
    if (FormatTimeByPicture(time, picture, u"AM", u"PM", out) == 0)
        within(FLType::Time, out);
    (void)MergeNumberWithPicture(u"-1234567.891", picture, u",", u".", out);
    (void)MergeNumberWithPicture(picture, u"#,##0.00", u",", u".", out);
}

uint32_t fuzzWord(const void* value, size_t offset)
{
    uint32_t word = 0;
    std::memcpy(&word, static_cast<const uint8_t*>(value) + offset, 4);
    return word;
}

void checkDateWord(uint32_t date)
{
    if (date != 0xFFFFFFFF &&
        (date < static_cast<uint32_t>(DateToDayNumber(100, 1, 1)) ||
         date > static_cast<uint32_t>(DateToDayNumber(9999, 12, 31))))
        __builtin_trap();
}

void checkTimeWord(uint32_t time)
{
    if (time != 0xFFFFFFFF && time > 86399)
        __builtin_trap();
}

void parseValueTexts(const CString& text)
{
    for (int32_t type : {9, 10, 15}) {
        uint16_t valid = 0;
        void* value = ParseValueTextChecked(type, text, &valid);
        if (!value)
            continue;
        if (!valid)
            __builtin_trap();
        const uint32_t first = fuzzWord(value, 0);
        const uint32_t second = type == 15 ? fuzzWord(value, 4) : 0;
        if (type == 10)
            checkTimeWord(first);
        else
            checkDateWord(first);
        if (type == 15)
            checkTimeWord(second);
        // The literal of what was read reads back as the same value.
        CString literal;
        if (!FormatValueAsFormulaText(type, value, 0, literal))
            __builtin_trap();
        uint16_t again = 0;
        void* back = ParseValueTextChecked(type, literal, &again);
        if (!back || !again || fuzzWord(back, 0) != first || (type == 15 && fuzzWord(back, 4) != second &&
                                                                !(second == 0xFFFFFFFF && fuzzWord(back, 4) == 0)))
            __builtin_trap();
        FreeValueBuffer(back);
        FreeValueBuffer(value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool localeSet = setenv("LC_ALL", "en_US.UTF-8", 1) == 0;
    (void)localeSet;
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::u16string_view view = text.view();
    parseDates(view);
    formatPictures(view);
    parseValueTexts(text);
    return 0;
}
