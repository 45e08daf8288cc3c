/*
 * Bounds the length of a date or time picture's output by adding up the widest text of its tokens.
 * The widths are gathered first, from the locale's month and day names and the default time
 * format's AM and PM texts; the picture is then tokenized and summed against them. Widths are
 * gathered anew at each measuring call, and 0 stands for a picture without a bound.
 */
#include "formatting/dates/PFDateTimeFormatMeasure.h"

#include "formula/functions/datetime/LocaleDateRules.h"
#include "formula/functions/pictures/FLPictureTokenizer.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/nls/Locale.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A year is an int16: "-32768" is its widest text.
constexpr uint32_t YearCharacters = 6;
constexpr uint32_t NumberCharacters = 2;

// A name the locale cannot give counts as 0 and so leaves the maximum it is folded into unchanged.
uint32_t lengthOf(const std::optional<std::u16string>& text)
{
    return text ? static_cast<uint32_t>(text->size()) : 0;
}

// For field tokens only: a literal would fall into the default case and count as two characters
// whatever its length.
uint32_t fieldWidth(uint16_t kind, const DateTimeFieldWidths& widths)
{
    switch (kind) {
    case FLPictureTokenKind::Year:
        return YearCharacters;
    case FLPictureTokenKind::AbbreviatedMonth:
        return widths.abbreviatedMonth;
    case FLPictureTokenKind::MonthName:
        return widths.monthName;
    case FLPictureTokenKind::AbbreviatedDay:
        return widths.abbreviatedDay;
    case FLPictureTokenKind::DayName:
        return widths.dayName;
    case FLPictureTokenKind::AmPmLetter:
        return 1;
    case FLPictureTokenKind::AmPm:
        return widths.amPm;
    default:
        return NumberCharacters;
    }
}

} // namespace

DateTimeFieldWidths CurrentDateTimeFieldWidths(FLValueType type)
{
    DateTimeFieldWidths widths;
    for (int32_t month = 1; month <= 12; ++month) {
        widths.monthName = std::max(widths.monthName, lengthOf(LocaleMonthName(LOCALE_USER_DEFAULT, month, false)));
        widths.abbreviatedMonth =
            std::max(widths.abbreviatedMonth, lengthOf(LocaleMonthName(LOCALE_USER_DEFAULT, month, true)));
    }
    for (int32_t day = 1; day <= 7; ++day) {
        widths.dayName = std::max(widths.dayName, lengthOf(LocaleDayName(LOCALE_USER_DEFAULT, day, false)));
        widths.abbreviatedDay =
            std::max(widths.abbreviatedDay, lengthOf(LocaleDayName(LOCALE_USER_DEFAULT, day, true)));
    }
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    const RDFieldFormat* defaults =
        settings && type != FLType::Date
            ? settings->getSettingsForValueType(type == FLType::Time ? RDFieldDefinitionInterface::TimeType
                                                                     : RDFieldDefinitionInterface::DateTimeType)
            : nullptr;
    // Missing or incomplete defaults leave the AM/PM width at 0, which the caller may still raise.
    if (defaults && defaults->isComplete()) {
        const RDTimeFieldFormat& time = defaults->getTimeFormat();
        widths.amPm = std::max({widths.amPm, static_cast<uint32_t>(time.getAmString().GetLength()),
                                static_cast<uint32_t>(time.getPmString().GetLength())});
    }
    return widths;
}

uint32_t MeasurePictureWidth(FLValueType type, std::u16string_view picture, const DateTimeFieldWidths& widths)
{
    if (picture.empty() || (type != FLType::Date && type != FLType::Time && type != FLType::DateTime))
        return 0;
    constexpr uint32_t refused = 1;
    std::vector<FLPictureToken> tokens;
    // The two flags choose which letters are fields: a time turns the date letters off, a date the
    // time letters, and a dateTime keeps both.
    if (TokenizePicture(picture, type != FLType::Time, type != FLType::Date, tokens, refused) != Status::Ok)
        return 0;
    // Summed in 64 bits so that a total above UINT32_MAX is seen and answered with 0 instead of
    // wrapping to a small width. Year, "-", month number, "-", day number gives 6 + 1 + 2 + 1 + 2
    // = 12.
    uint64_t characters = 0;
    for (const FLPictureToken& token : tokens)
        characters += token.kind == FLPictureTokenKind::Literal ? token.text.size() : fieldWidth(token.kind, widths);
    return characters <= UINT32_MAX ? static_cast<uint32_t>(characters) : 0;
}

uint32_t PFDateTimeFormatMeasure::measureDateTimeFormat(FLValueType type, const CString& format,
    uint32_t amPmCharacters) const
{
    DateTimeFieldWidths widths = CurrentDateTimeFieldWidths(type);
    // The call's width can only raise the default one: with defaults of 2, a call's 4 gives 4 and
    // its 0 leaves 2.
    widths.amPm = std::max(widths.amPm, amPmCharacters);
    return MeasurePictureWidth(type, format.view(), widths);
}

void InstallFormattingDateTimeFormatMeasure()
{
    // Static, so the address handed over stays valid after this function returns.
    static PFDateTimeFormatMeasure measure;
    (void)SetDateTimeFormatMeasure(&measure);
}
