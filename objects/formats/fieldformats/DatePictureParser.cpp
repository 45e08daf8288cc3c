/*
 * Turns a date picture into the options of a date format. The picture is checked and split into
 * tokens before any option is reset, so a refused picture costs the format nothing. Three passes
 * then use up the same token array in a fixed order: the day of week with its brackets and
 * separator, the era, and last the day, month and year with the text between them. The calendar
 * type has to be set beforehand, because it decides what a two-letter year means.
 */
#include "objects/formats/fieldformats/DatePictureParser.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/shared/PictureText.h"
#include "platform/nls/Locale.h"
#include "platform/nls/SystemCalendars.h"

#include <new>
#include <string>

namespace {

constexpr std::u16string_view ElementLetters = u"dMyg";

// Counts how often the letter at `position` repeats: 4 for the start of "MMMM d". At least 1
// inside the picture, which keeps tokenize moving forward.
size_t runLength(std::u16string_view picture, size_t position)
{
    size_t end = position;
    while (end < picture.size() && picture[end] == picture[position])
        ++end;
    return end - position;
}

// The option stores the place in the table plus one, leaving 0 for no brackets; the order of the
// rows is therefore fixed.
struct Enclosure {
    char16_t open;
    char16_t close;
};

// Enclosures 1 to 4.
constexpr Enclosure Enclosures[] = {{u'(', u')'}, {u'\uFF08', u'\uFF09'}, {u'[', u']'}, {u'\uFF3B', u'\uFF3D'}};

} // namespace

DatePictureParser::DatePictureParser(std::u16string_view picture, RDDateFieldFormatInstance& format)
    : m_picture(picture), m_format(format)
{
}

// Takes charge of `token` whatever happens: the array gets it, or it is deleted here. Null means
// that the caller's allocation failed.
uint32_t DatePictureParser::addToken(RDDateTokenArray& tokens, RDDateToken* token) const
{
    if (!token)
        return ReportError(Status::MemoryFull);
    if (!tokens.add(token)) {
        delete token;
        return ReportError(Status::NotSupported);
    }
    return 0;
}

// One token per run of a letter and one per stretch of literal text. On failure the tokens added
// so far stay in the array.
uint32_t DatePictureParser::tokenize(RDDateTokenArray& tokens) const
{
    const bool longTwoLetterYear = m_format.getCalendarType() == 3 || m_format.getCalendarType() == 4;
    size_t position = 0;
    while (position < m_picture.size()) {
        const char16_t c = m_picture[position];
        const size_t n = runLength(m_picture, position);
        RDDateToken* token = nullptr;
        switch (c) {
        // One or two letters are the day of the month (values 0 and 1), three or more the day of
        // week: "ddd" gives 0, "dddd" and longer give 1.
        case u'd':
            if (n <= 2)
                token = new (std::nothrow) RDDayToken(n == 1 ? 0 : 1);
            else
                token = new (std::nothrow) RDDayOfWeekToken(n == 3 ? 0 : 1);
            break;
        case u'M':
            // "M" to "MMM" give 0 to 2, and four or more letters give 3.
            token = new (std::nothrow) RDMonthToken(n >= 4 ? 3 : static_cast<int32_t>(n) - 1);
            break;
        case u'y':
            // "y" gives 0 and three or more letters give 1; "yy" gives 1 in calendars 3 and 4 and
            // 0 in the others.
            token = new (std::nothrow) RDYearToken(n == 1 ? 0 : n == 2 ? (longTwoLetterYear ? 1 : 0) : 1);
            break;
        case u'g':
            token = new (std::nothrow) RDEraToken(n <= 2 ? 0 : 1);
            break;
        default: {
            std::u16string text;
            // Moves `position` past the text itself, which is why this case continues the loop and
            // skips the step by `n` below. Text that comes out empty makes no token.
            position = ReadPictureLiteral(m_picture, position, ElementLetters, text);
            if (text.empty())
                continue;
            if (uint32_t status = addToken(tokens, new (std::nothrow) RDLiteralToken(CString(std::move(text)))))
                return status;
            continue;
        }
        }
        if (uint32_t status = addToken(tokens, token))
            return status;
        // In "gg yy" the space is passed over, so era and year become neighbours. With two spaces
        // the next character is not a "y", and both are kept as literal text.
        position += n;
        // The space between an era and its year belongs to neither.
        if (c == u'g' && position + 1 < m_picture.size() && m_picture[position] == u' '
            && m_picture[position + 1] == u'y')
            ++position;
    }
    return 0;
}

// In "dddd, MMMM d, yyyy" the day of week is met before any element, so its position is Before; it
// is deleted and the ", " now in front becomes its separator. Only the first day of week is taken;
// a later one stays and stops takeElements.
void DatePictureParser::takeDayOfWeek(RDDateTokenArray& tokens) const
{
    bool elementSeen = false;
    for (int32_t i = 0; i < tokens.getSize(); ++i) {
        RDDateToken* token = tokens.tokenAt(i);
        if (token->isDateElement()) {
            elementSeen = true;
            continue;
        }
        if (token->getKind() != RDDateToken::DayOfWeek)
            continue;
        m_format.setDayOfWeekType(static_cast<RDDayOfWeekToken*>(token)->getValue());
        const int32_t position = elementSeen ? RDDateFieldFormatInstance::DayOfWeekAfter
                                             : RDDateFieldFormatInstance::DayOfWeekBefore;
        m_format.setDayOfWeekPosition(position);
        m_format.setDayOfWeekEnclosure(0);
        RDLiteralToken* before = tokens.literalAt(i - 1);
        RDLiteralToken* after = tokens.literalAt(i + 1);
        // Brackets count only as a pair, one touching each side. In "yyyy/M/d (ddd)" the texts "
        // (" and ")" give enclosure 1 and are cut to " " and an empty text, so the bracket does
        // not end up in the separator.
        if (i > 0 && before && after && !before->getText().IsEmpty() && !after->getText().IsEmpty()) {
            const CString& left = before->getText();
            const CString& right = after->getText();
            for (int32_t e = 0; e < 4; ++e) {
                if (left[left.GetLength() - 1] != Enclosures[e].open || right[0] != Enclosures[e].close)
                    continue;
                m_format.setDayOfWeekEnclosure(e + 1);
                before->setText(left.Left(left.GetLength() - 1));
                after->setText(right.Mid(1));
                break;
            }
        }
        if (position == RDDateFieldFormatInstance::DayOfWeekBefore) {
            // Whatever stood before the day of week goes with it.
            tokens.deleteRange(0, i);
            if (RDLiteralToken* separator = tokens.literalAt(0)) {
                m_format.setDayOfWeekSeparator(separator->getText());
                tokens.deleteAt(0);
            }
        } else {
            // Everything from the day of week to the end goes; the literal now last is the
            // separator, " " in the bracket example.
            tokens.deleteRange(i, tokens.getSize() - 1);
            if (RDLiteralToken* separator = tokens.literalAt(tokens.getSize() - 1)) {
                m_format.setDayOfWeekSeparator(separator->getText());
                tokens.deleteAt(tokens.getSize() - 1);
            }
        }
        return;
    }
}

// Text on either side of the era stays in the array for takeElements.
void DatePictureParser::takeEra(RDDateTokenArray& tokens) const
{
    for (int32_t i = 0; i < tokens.getSize(); ++i) {
        if (tokens.tokenAt(i)->getKind() != RDDateToken::Era)
            continue;
        m_format.setEraType(static_cast<RDEraToken*>(tokens.tokenAt(i))->getValue());
        tokens.deleteAt(i);
        return;
    }
}

void DatePictureParser::takeElements(const RDDateTokenArray& tokens) const
{
    // Moves on only when a token fits the place being filled. A missing literal thus leaves its
    // separator empty and the next element still finds its token.
    int32_t cursor = 0;
    const auto literal = [&](void (RDDateFieldFormatInstance::*set)(const CString&)) {
        if (RDLiteralToken* token = tokens.literalAt(cursor)) {
            (m_format.*set)(token->getText());
            ++cursor;
        }
    };
    // The first element alone settles the order: "d/M" gives day, month, year, although it has no
    // year and the year stays at none.
    const auto element = [&](bool first) {
        if (cursor >= tokens.getSize() || !tokens.tokenAt(cursor)->isDateElement())
            return;
        const auto* token = static_cast<const RDDateElementToken*>(tokens.tokenAt(cursor));
        switch (token->getKind()) {
        case RDDateToken::Day:
            m_format.setDayType(token->getValue());
            if (first)
                m_format.setDateOrder(RDDateFieldFormatInstance::DayMonthYear);
            break;
        case RDDateToken::Month:
            m_format.setMonthType(token->getValue());
            if (first)
                m_format.setDateOrder(RDDateFieldFormatInstance::MonthDayYear);
            break;
        default:
            m_format.setYearType(token->getValue());
            if (first)
                m_format.setDateOrder(RDDateFieldFormatInstance::YearMonthDay);
            break;
        }
        ++cursor;
    };
    literal(&RDDateFieldFormatInstance::setPrefixSeparator);
    element(true);
    literal(&RDDateFieldFormatInstance::setFirstSeparator);
    element(false);
    literal(&RDDateFieldFormatInstance::setSecondSeparator);
    element(false);
    literal(&RDDateFieldFormatInstance::setSuffixSeparator);
}

uint16_t DatePictureParser::read()
{
    if (CheckPicture(m_picture))
        return 0;
    RDDateTokenArray tokens;
    if (tokenize(tokens))
        return 0;
    // From here on the format changes. The passes set only what the picture holds, so everything
    // else must first be put to none or empty.
    m_format.setDateOrder(RDDateFieldFormatInstance::YearMonthDay);
    m_format.setYearType(RDDateFieldFormatInstance::NoYear);
    m_format.setMonthType(RDDateFieldFormatInstance::NoMonth);
    m_format.setDayType(RDDateFieldFormatInstance::NoDay);
    for (auto set : {&RDDateFieldFormatInstance::setPrefixSeparator, &RDDateFieldFormatInstance::setFirstSeparator,
             &RDDateFieldFormatInstance::setSecondSeparator, &RDDateFieldFormatInstance::setSuffixSeparator})
        (m_format.*set)(CString());
    m_format.setDayOfWeekType(RDDateFieldFormatInstance::NoDayOfWeek);
    m_format.setDayOfWeekPosition(RDDateFieldFormatInstance::DayOfWeekBefore);
    m_format.setDayOfWeekEnclosure(0);
    m_format.setDayOfWeekSeparator(CString());
    m_format.setEraType(RDDateFieldFormatInstance::NoEra);
    // The day of week and the era go first, as takeElements cannot step over either of them.
    takeDayOfWeek(tokens);
    takeEra(tokens);
    takeElements(tokens);
    return 1;
}

uint16_t setFromDatePicture(RDDateFieldFormatInstance& format, std::u16string_view picture)
{
    // Checked here as well as in read, so that a refused picture does not change the calendar
    // type.
    if (CheckPicture(picture))
        return 0;
    char16_t calendar[100] = {};
    // The count returned includes the closing null, so 1 means an empty text and 0 a failure.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICALENDARTYPE, calendar, 100) <= 1)
        return 0;
    int32_t type = 0;
    // Reads the leading digits. The limit stops the number from overflowing: the last step starts
    // from 999 at most and gives no more than 9999.
    for (const char16_t* digit = calendar; *digit >= u'0' && *digit <= u'9' && type < 1000; ++digit)
        type = type * 10 + (*digit - u'0');
    // Must come before the parser runs, since tokenize asks the format for its calendar.
    format.setCalendarType(IsSystemCalendar(static_cast<CALID>(type)) ? type : 1);
    return DatePictureParser(picture, format).read();
}
