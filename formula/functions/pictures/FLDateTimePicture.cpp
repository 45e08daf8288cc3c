#include "formula/functions/pictures/FLDateTimePicture.h"

#include "formula/functions/datetime/LocaleDateRules.h"
#include "formula/functions/pictures/FLPictureTokenizer.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/Locale.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

namespace {

void appendNumber(std::u16string& out, int64_t number, bool twoDigits)
{
    if (number < 0) {
        out += u'-';
        number = -number;
    }
    const std::string digits = std::to_string(number);
    if (twoDigits && digits.size() < 2)
        out += u'0';
    out.append(digits.begin(), digits.end());
}

class PictureWriter {
public:
    PictureWriter(uint32_t date, uint32_t time, std::u16string_view am, std::u16string_view pm, FLAmPmTexts texts)
        : m_date(date), m_time(time), m_am(am), m_pm(pm), m_texts(texts)
    {
    }

    // False when a locale name cannot be had. `next` is the token after
    // `token`, or null.
    bool write(const FLPictureToken& token, const FLPictureToken* next, std::u16string& out) const
    {
        if (token.kind == FLPictureTokenKind::Literal) {
            out += token.text;
            return true;
        }
        if (IsDatePictureToken(token.kind))
            return m_date == FLNullDateTimeWord || writeDate(token.kind, out);
        if (m_time != FLNullDateTimeWord)
            writeTime(token.kind, next, out);
        return true;
    }

private:
    bool writeDate(uint16_t kind, std::u16string& out) const
    {
        const auto day = static_cast<int32_t>(m_date);
        const DateParts parts = DatePartsOf(day);
        std::optional<std::u16string> name;
        switch (kind) {
        case FLPictureTokenKind::ShortYear:
            appendNumber(out, (parts.year % 100 + 100) % 100, true);
            return true;
        case FLPictureTokenKind::Year:
            appendNumber(out, parts.year, false);
            return true;
        case FLPictureTokenKind::Month:
        case FLPictureTokenKind::Month2:
            appendNumber(out, parts.month, kind == FLPictureTokenKind::Month2);
            return true;
        case FLPictureTokenKind::Day:
        case FLPictureTokenKind::Day2:
            appendNumber(out, parts.day, kind == FLPictureTokenKind::Day2);
            return true;
        case FLPictureTokenKind::AbbreviatedMonth:
        case FLPictureTokenKind::MonthName:
            name = LocaleMonthName(LOCALE_USER_DEFAULT, parts.month, kind == FLPictureTokenKind::AbbreviatedMonth);
            break;
        default:
            name = LocaleDayNameOf(LOCALE_USER_DEFAULT, day, kind == FLPictureTokenKind::AbbreviatedDay);
            break;
        }
        if (!name)
            return false;
        out += *name;
        return true;
    }

    // The AM or PM text as it meets the text before it and the token after.
    std::u16string_view marker(const FLPictureToken* next, const std::u16string& out) const
    {
        std::u16string_view text = m_time / 3600 < 12 ? m_am : m_pm;
        if (m_texts == FLAmPmTexts::AsWritten)
            return text;
        if (out.empty() || out.back() == u' ')
            text.remove_prefix(std::min(text.find_first_not_of(u' '), text.size()));
        const bool spaceFollows =
            next && next->kind == FLPictureTokenKind::Literal && !next->text.empty() && next->text.front() == u' ';
        if (spaceFollows)
            text.remove_suffix(text.size() - std::min(text.find_last_not_of(u' ') + 1, text.size()));
        return text;
    }

    // The first unit of the AM or PM text; of a default text, its first
    // letter with the space before it that the picture does not have.
    std::u16string_view markerLetter(std::u16string_view text) const
    {
        const size_t letter = m_texts == FLAmPmTexts::AsWritten ? 0 : text.find_first_not_of(u' ');
        return text.substr(0, letter == std::u16string_view::npos ? text.size() : letter + 1);
    }

    void writeTime(uint16_t kind, const FLPictureToken* next, std::u16string& out) const
    {
        const uint32_t hour = m_time / 3600;
        const uint32_t hour12 = hour % 12 == 0 ? 12 : hour % 12;
        switch (kind) {
        case FLPictureTokenKind::Hour12:
        case FLPictureTokenKind::Hour12Two:
            appendNumber(out, hour12, kind == FLPictureTokenKind::Hour12Two);
            break;
        case FLPictureTokenKind::Hour24:
        case FLPictureTokenKind::Hour24Two:
            appendNumber(out, hour, kind == FLPictureTokenKind::Hour24Two);
            break;
        case FLPictureTokenKind::Minute:
        case FLPictureTokenKind::Minute2:
            appendNumber(out, m_time / 60 % 60, kind == FLPictureTokenKind::Minute2);
            break;
        case FLPictureTokenKind::Second:
        case FLPictureTokenKind::Second2:
            appendNumber(out, m_time % 60, kind == FLPictureTokenKind::Second2);
            break;
        case FLPictureTokenKind::AmPmLetter:
            out += markerLetter(marker(next, out));
            break;
        default:
            out += marker(next, out);
            break;
        }
    }

    uint32_t m_date;
    uint32_t m_time;
    std::u16string_view m_am;
    std::u16string_view m_pm;
    FLAmPmTexts m_texts;
};

uint32_t formatByPicture(uint32_t date, uint32_t time, std::u16string_view picture, std::u16string_view am,
                         std::u16string_view pm, FLAmPmTexts texts, bool dates, bool times, uint32_t badPictureId,
                         std::u16string& out)
{
    try {
        std::vector<FLPictureToken> tokens;
        if (const uint32_t status = TokenizePicture(picture, dates, times, tokens, badPictureId))
            return status;
        const PictureWriter writer(date, time, am, pm, texts);
        std::u16string text;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const FLPictureToken* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
            if (!writer.write(tokens[i], next, text))
                return Status::MemoryFull;
        }
        out = std::move(text);
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        return Status::MemoryFull;
    }
}

} // namespace

uint32_t FormatDateByPicture(uint32_t date, std::u16string_view picture, std::u16string& out)
{
    return formatByPicture(date, FLNullDateTimeWord, picture, {}, {}, FLAmPmTexts::AsWritten, true, false,
                           FLPictureError::BadDate, out);
}

uint32_t FormatTimeByPicture(uint32_t time, std::u16string_view picture, std::u16string_view amText,
                             std::u16string_view pmText, std::u16string& out, FLAmPmTexts texts)
{
    return formatByPicture(FLNullDateTimeWord, time, picture, amText, pmText, texts, false, true,
                           FLPictureError::BadTime, out);
}

uint32_t FormatDateTimeByPicture(uint32_t date, uint32_t time, std::u16string_view picture,
                                 std::u16string_view amText, std::u16string_view pmText, std::u16string& out,
                                 FLAmPmTexts texts)
{
    return formatByPicture(date, time, picture, amText, pmText, texts, true, true, FLPictureError::BadDateTime,
                           out);
}
