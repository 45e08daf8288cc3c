#include "formula/functions/pictures/FLPictureTokenizer.h"

#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {

struct FieldText {
    const char16_t* text;
    uint16_t kind;
    uint32_t maximumLength;
};

// Every field a run of letters can name; the kind is also the row's index.
constexpr FieldText fieldTexts[] = {
    {u"yy", FLPictureTokenKind::ShortYear, 2},    {u"yyyy", FLPictureTokenKind::Year, 4},
    {u"M", FLPictureTokenKind::Month, 2},          {u"MM", FLPictureTokenKind::Month2, 2},
    {u"MMM", FLPictureTokenKind::AbbreviatedMonth, 11}, {u"MMMM", FLPictureTokenKind::MonthName, 25},
    {u"d", FLPictureTokenKind::Day, 2},            {u"dd", FLPictureTokenKind::Day2, 2},
    {u"ddd", FLPictureTokenKind::AbbreviatedDay, 18}, {u"dddd", FLPictureTokenKind::DayName, 14},
    {u"h", FLPictureTokenKind::Hour12, 2},         {u"hh", FLPictureTokenKind::Hour12Two, 2},
    {u"H", FLPictureTokenKind::Hour24, 2},         {u"HH", FLPictureTokenKind::Hour24Two, 2},
    {u"m", FLPictureTokenKind::Minute, 2},         {u"mm", FLPictureTokenKind::Minute2, 2},
    {u"s", FLPictureTokenKind::Second, 2},         {u"ss", FLPictureTokenKind::Second2, 2},
    {u"t", FLPictureTokenKind::AmPmLetter, 1},     {u"tt", FLPictureTokenKind::AmPm, 2},
};

bool isDateLetter(char16_t c)
{
    return c == u'y' || c == u'M' || c == u'd';
}

bool isTimeLetter(char16_t c)
{
    return c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u't';
}

bool isQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

class Tokenizer {
public:
    Tokenizer(bool datesAllowed, bool timesAllowed, std::vector<FLPictureToken>& tokens)
        : m_dates(datesAllowed), m_times(timesAllowed), m_tokens(tokens)
    {
    }

    bool isFieldLetter(char16_t c) const { return (m_dates && isDateLetter(c)) || (m_times && isTimeLetter(c)); }

    // False when the run is no field text.
    bool addField(std::u16string_view run)
    {
        for (const FieldText& field : fieldTexts) {
            if (run == field.text) {
                m_tokens.push_back(FLPictureToken{field.kind, std::u16string(run)});
                return true;
            }
        }
        return false;
    }

    void addLiteral(std::u16string_view text)
    {
        while (!text.empty()) {
            const std::u16string_view piece = text.substr(0, FLPictureTokenTextRoom);
            m_tokens.push_back(FLPictureToken{FLPictureTokenKind::Literal, std::u16string(piece)});
            text.remove_prefix(piece.size());
        }
    }

    bool run(std::u16string_view picture)
    {
        size_t at = 0;
        while (at < picture.size()) {
            const char16_t c = picture[at];
            if (isQuote(c)) {
                const size_t close = picture.find(c, at + 1);
                if (close == std::u16string_view::npos)
                    return false;
                addLiteral(picture.substr(at + 1, close - at - 1));
                at = close + 1;
            } else if (isFieldLetter(c)) {
                size_t end = at;
                while (end < picture.size() && picture[end] == c)
                    ++end;
                if (!addField(picture.substr(at, end - at)))
                    return false;
                at = end;
            } else {
                size_t end = at;
                while (end < picture.size() && !isQuote(picture[end]) && !isFieldLetter(picture[end]))
                    ++end;
                addLiteral(picture.substr(at, end - at));
                at = end;
            }
        }
        return true;
    }

private:
    bool m_dates;
    bool m_times;
    std::vector<FLPictureToken>& m_tokens;
};

} // namespace

bool IsDatePictureToken(uint16_t kind)
{
    return kind <= FLPictureTokenKind::DayName;
}

uint32_t TokenizePicture(std::u16string_view picture, bool datesAllowed, bool timesAllowed,
                         std::vector<FLPictureToken>& tokens, uint32_t badPictureId)
{
    tokens.clear();
    try {
        Tokenizer tokenizer(datesAllowed, timesAllowed, tokens);
        if (tokenizer.run(picture))
            return Status::Ok;
    } catch (const std::bad_alloc&) {
        tokens.clear();
        return Status::MemoryFull;
    }
    tokens.clear();
    return badPictureId;
}

uint32_t MeasureDateTimePicture(std::u16string_view picture)
{
    constexpr uint32_t unmeasurable = 65534;
    constexpr uint32_t failed = 1;
    std::vector<FLPictureToken> tokens;
    if (TokenizePicture(picture, true, true, tokens, failed) != Status::Ok)
        return unmeasurable;
    uint64_t length = 0;
    for (const FLPictureToken& token : tokens) {
        if (token.kind == FLPictureTokenKind::Literal || token.kind == FLPictureTokenKind::AmPm)
            length += token.text.size();
        else
            length += fieldTexts[token.kind].maximumLength;
    }
    return length < unmeasurable ? static_cast<uint32_t>(length) : unmeasurable;
}
