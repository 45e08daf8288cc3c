/*
 * Cuts the source into tokens, one for each call of next(), by moving m_position forward and never
 * back. next() skips blanks and comments, then tries the token forms in a fixed order in which the
 * GUID has to come first. Numbers and punctuation are not interpreted here; the parser gives them
 * their meaning. Whatever cannot be read ends the run with a SourceError that carries a line.
 */
#include "tools/typelibgen/TypeLibLexer.h"

#include "tools/typelibgen/TypeLibModel.h"

#include <cstdint>

namespace typelibgen {

namespace {

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Shortest forms only, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot lead,
        // such as a continuation byte.
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by length: the least code point that needs that many bytes. C0 80 decodes to 0,
        // below 0x80, and is refused.
        static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

// The one place that counts lines. No token can contain a line break, so m_line is right for the
// whole of the token that follows.
void TypeLibLexer::skipBlanksAndComments()
{
    while (m_position < m_source.size()) {
        char c = m_source[m_position];
        if (c == '\n') {
            ++m_line;
            ++m_position;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++m_position;
        } else if (m_source.substr(m_position, 2) == "//") {
            // Stops in front of the line break, so that the outer loop counts it.
            while (m_position < m_source.size() && m_source[m_position] != '\n')
                ++m_position;
        } else if (m_source.substr(m_position, 2) == "/*") {
            // An unclosed comment is reported where it opens, not at the end of the source.
            int startLine = m_line;
            m_position += 2;
            while (m_source.substr(m_position, 2) != "*/") {
                if (m_position >= m_source.size())
                    throw SourceError(startLine, "comment is not closed");
                if (m_source[m_position] == '\n')
                    ++m_line;
                ++m_position;
            }
            m_position += 2;
        } else {
            return;
        }
    }
}

// A GUID is 8-4-4-4-12 hexadecimal digits; it is read as one token so that
// its digit groups are not taken for numbers and names.
bool TypeLibLexer::guidAhead() const
{
    static constexpr int groups[] = {8, 4, 4, 4, 12};
    size_t position = m_position;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (position >= m_source.size() || m_source[position] != '-')
                return false;
            ++position;
        }
        for (int i = 0; i < groups[g]; ++i, ++position) {
            if (position >= m_source.size() || !isHexDigit(m_source[position]))
                return false;
        }
    }
    // The last group must end here: with a thirteenth hexadecimal digit the text is not a GUID and
    // is read as other tokens.
    return position >= m_source.size() || !isNameChar(m_source[position]);
}

// Called with m_position on the opening quote. The token receives the characters after escapes are
// replaced, and keeps the line where the text began.
Token TypeLibLexer::readText()
{
    Token token{TokenKind::Text, {}, m_line};
    ++m_position; // the opening quote
    while (true) {
        if (m_position >= m_source.size() || m_source[m_position] == '\n')
            throw SourceError(token.line, "text is not closed");
        char c = m_source[m_position++];
        if (c == '"') {
            // The check can wait for the closing quote because escapes add ASCII characters only.
            if (!isUtf8(token.text))
                throw SourceError(token.line, "text is not UTF-8");
            return token;
        }
        if (c != '\\') {
            token.text.push_back(c);
            continue;
        }
        if (m_position >= m_source.size())
            throw SourceError(token.line, "text is not closed");
        char escaped = m_source[m_position++];
        switch (escaped) {
        case '"':
        case '\\':
            token.text.push_back(escaped);
            break;
        case 'n':
            token.text.push_back('\n');
            break;
        case 't':
            token.text.push_back('\t');
            break;
        default:
            throw SourceError(m_line, std::string("unknown escape \\") + escaped + " in text");
        }
    }
}

// At the end of the source it returns End however often it is called.
Token TypeLibLexer::next()
{
    skipBlanksAndComments();
    if (m_position >= m_source.size())
        return Token{TokenKind::End, {}, m_line};
    char c = m_source[m_position];
    // Tried before names and numbers, since a GUID may begin with a letter or a digit. 36 is the
    // 32 digits and 4 hyphens.
    if (guidAhead()) {
        Token token{TokenKind::Guid, std::string(m_source.substr(m_position, 36)), m_line};
        m_position += 36;
        return token;
    }
    if (isNameStart(c)) {
        size_t start = m_position;
        while (m_position < m_source.size() && isNameChar(m_source[m_position]))
            ++m_position;
        return Token{TokenKind::Name, std::string(m_source.substr(start, m_position - start)), m_line};
    }
    if (c >= '0' && c <= '9') {
        // Digits, hexadecimal digits after 0x, and a fraction: the parser
        // decides what the number may be where it stands.
        size_t start = m_position;
        // Takes in more than valid numbers: 1.5, 0x1F and 12abc are one token each. A sign is
        // never part of it, so -5 arrives as '-' and 5.
        while (m_position < m_source.size() && (isNameChar(m_source[m_position]) || m_source[m_position] == '.'))
            ++m_position;
        return Token{TokenKind::Number, std::string(m_source.substr(start, m_position - start)), m_line};
    }
    if (c == '"')
        return readText();
    static constexpr std::string_view punctuation = "{}[]();,:=*-.";
    if (punctuation.find(c) != std::string_view::npos) {
        ++m_position;
        return Token{TokenKind::Punctuation, std::string(1, c), m_line};
    }
    // Control characters and bytes outside ASCII are shown by value, for example "byte 195", to
    // keep the message printable.
    std::string shown = (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
        ? "byte " + std::to_string(static_cast<unsigned char>(c))
        : std::string("'") + c + "'";
    throw SourceError(m_line, "unexpected " + shown);
}

} // namespace typelibgen
