/*
 * Turns designer text held in memory into typed values, one line at a time. open or openBytes
 * loads the bytes; nextLine then cuts the next line into m_tokens and puts m_current on its key,
 * and the read methods convert the tokens behind it, moving m_current as they go. The order of
 * calls on a line therefore decides which token a reader sees, and the next nextLine discards the
 * tokens along with any reference to them. The number and flag conversions keep no state and
 * answer unusable text with 0 or false.
 */
#include "database/designimport/DSRParser.h"

#include "database/designimport/DSXReference.h"
#include "database/designimport/DesignFiles.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/propsets/PropertyStreamIo.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isTokenDelimiter(char16_t c)
{
    // A carriage return is not a delimiter, unlike in isDesignBlank: one that no line feed follows
    // stays inside its token.
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDesignBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

char16_t designLowered(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool designEqualsNoCase(std::u16string_view text, std::u16string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t at = 0; at < text.size(); ++at)
        if (designLowered(text[at]) != lower[at])
            return false;
    return true;
}

int designHexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// A hexadecimal number as far as it has digits, clamped to 32 bits.
uint32_t designHexNumber(std::u16string_view text)
{
    size_t at = 0;
    while (at < text.size() && isDesignBlank(text[at]))
        ++at;
    uint64_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = designHexDigit(text[at]);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Testing after each digit keeps the 64-bit value from overflowing however long the digits
        // run: 100000000 gives 0xFFFFFFFF.
        if (value > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

} // namespace

CString StripQuotes(const CString& text)
{
    const int first = text.Find(u'"');
    const int last = text.ReverseFind(u'"');
    // With a single quote both searches find the same place and the text stays whole. Quotes
    // between the outer two are kept: "a"b" gives a"b.
    if (first < 0 || last == first)
        return text;
    return text.Mid(first + 1, last - first - 1);
}

int32_t DesignNumber(std::u16string_view token)
{
    size_t at = 0;
    while (at < token.size() && isDesignBlank(token[at]))
        ++at;
    bool negative = false;
    if (at < token.size() && (token[at] == u'+' || token[at] == u'-'))
        negative = token[at++] == u'-';
    int64_t value = 0;
    for (; at < token.size() && token[at] >= u'0' && token[at] <= u'9'; ++at) {
        value = value * 10 + (token[at] - u'0');
        // The cap is one above the largest int32_t so that -2147483648 can still be reached;
        // without a minus sign the later test takes 2147483648 down to 2147483647.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            value = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

bool DesignFlag(std::u16string_view token)
{
    if (designEqualsNoCase(token, u"true"))
        return true;
    if (designEqualsNoCase(token, u"false"))
        return false;
    // Only the low 16 bits decide: -1 is true, while 65536 is false. A word that is neither flag
    // nor number converts to 0 and so is false.
    return static_cast<int16_t>(DesignNumber(token) & 0xFFFF) != 0;
}

double DesignDouble(std::u16string_view token)
{
    size_t at = 0;
    while (at < token.size() && isDesignBlank(token[at]))
        ++at;
    // Only the characters a decimal number can hold are looked at; the
    // conversion stops where they stop making one.
    std::string narrow;
    if (at < token.size() && (token[at] == u'+' || token[at] == u'-'))
        narrow += token[at] == u'-' ? '-' : '+';
    if (!narrow.empty())
        ++at;
    for (; at < token.size() && narrow.size() < 64; ++at) {
        const char16_t c = token[at];
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-')
            narrow += static_cast<char>(c);
        else
            break;
    }
    const char* begin = narrow.data();
    // std::from_chars takes a leading minus but no plus, so the plus is stepped over.
    if (!narrow.empty() && narrow.front() == '+')
        ++begin;
    double value = 0;
    const auto [end, failure] = std::from_chars(begin, narrow.data() + narrow.size(), value, std::chars_format::general);
    (void)end;
    // A number out of range, such as 1e999, gives 0 here, not infinity.
    if (failure != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

bool DesignGuid(std::u16string_view token, GUID& guid)
{
    if (!token.empty() && token.front() == u'"')
        token.remove_prefix(1);
    if (!token.empty() && token.back() == u'"')
        token.remove_suffix(1);
    uint8_t bytes[16] = {};
    // Pair n of the text is byte order[n] of the GUID.
    static constexpr int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    int pair = 0;
    int high = -1;
    // Two digits make one byte, the first waiting in high until the second comes. The text
    // 01234567 puts 01 in bytes[3] and 67 in bytes[0], so Data1 becomes 0x01234567. The GUID is
    // written only after all 16 pairs are in, so a failure leaves the caller's value alone.
    for (const char16_t c : token) {
        if (pair == 16)
            break;
        if (c == u'{' || c == u'}' || c == u'-')
            continue;
        const int digit = designHexDigit(c);
        if (digit < 0)
            return false;
        if (high < 0) {
            high = digit;
            continue;
        }
        bytes[order[pair++]] = static_cast<uint8_t>(high << 4 | digit);
        high = -1;
    }
    if (pair != 16)
        return false;
    guid.Data1 = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    guid.Data2 = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
    guid.Data3 = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
    for (int at = 0; at < 8; ++at)
        guid.Data4[at] = bytes[8 + at];
    return true;
}

std::vector<uint8_t> GuidBytes(const GUID& guid)
{
    std::vector<uint8_t> bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(guid.Data1 >> shift));
    for (const uint16_t part : {guid.Data2, guid.Data3}) {
        bytes.push_back(static_cast<uint8_t>(part));
        bytes.push_back(static_cast<uint8_t>(part >> 8));
    }
    bytes.insert(bytes.end(), guid.Data4, guid.Data4 + 8);
    return bytes;
}

bool DSRParser::open(const CString& path)
{
    close();
    std::vector<uint8_t> bytes;
    // A nonzero result means failure. close has already run, so the parser then stays closed and
    // holds no bytes of the earlier file.
    if (ReadDesignFile(path, bytes)) {
        (void)ClearCurrentError();
        return false;
    }
    openBytes(std::move(bytes));
    return true;
}

void DSRParser::openBytes(std::vector<uint8_t> bytes)
{
    close();
    m_bytes = std::move(bytes);
    m_position = 0;
    m_open = true;
}

void DSRParser::close()
{
    m_bytes.clear();
    m_position = 0;
    m_open = false;
    m_tokens.clear();
    m_current = 0;
}

bool DSRParser::nextLine(CString& key)
{
    // The tokens go before the end test, so after a false result currentToken is empty and the
    // readers find nothing of the previous line.
    m_tokens.clear();
    m_current = 0;
    if (!m_open || m_position >= m_bytes.size())
        return false;
    // One read of the original reader: up to and with the line break, at
    // most PieceBytes bytes, "\r\n" counting as the one byte "\n".
    std::string piece;
    // A line of 1500 bytes comes as pieces of 1023 and 477, and the first token of the second
    // piece is then taken as a key.
    while (piece.size() < PieceBytes && m_position < m_bytes.size()) {
        char c = static_cast<char>(m_bytes[m_position++]);
        if (c == '\r' && m_position < m_bytes.size() && m_bytes[m_position] == '\n')
            c = static_cast<char>(m_bytes[m_position++]);
        piece += c;
        if (c == '\n')
            break;
    }
    const CString line = PropertyStreamIo::wideFromAnsi(piece.data(), static_cast<uint32_t>(piece.size()));
    tokenize(std::u16string(line.view()));
    if (m_tokens.empty())
        return false;
    key = m_tokens.front();
    return true;
}

void DSRParser::tokenize(std::u16string line)
{
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isTokenDelimiter(line[at]))
            ++at;
        const size_t start = at;
        while (at < line.size() && !isTokenDelimiter(line[at]))
            ++at;
        if (at > start)
            m_tokens.emplace_back(std::u16string_view(line.data() + start, at - start));
    }
    if (m_tokens.empty())
        return;
    // A key joined to its "=" keeps only the key and the "=": what stood
    // behind the "=" in the same token is dropped.
    const CString first = m_tokens.front();
    const int equals = first.Find(u'=');
    // Position 0 is left alone, as splitting there would make an empty key. The line Width= 300
    // becomes Width, =, 300, which puts the value two places past the key, where valueToken looks.
    if (equals > 0) {
        m_tokens.front() = first.Left(equals);
        m_tokens.insert(m_tokens.begin() + 1, CString(u"="));
    }
}

bool DSRParser::hasValue() const
{
    return m_tokens.size() > 1 && m_tokens[1] == u"=";
}

bool DSRParser::nextToken()
{
    // Adding to m_current, instead of subtracting from size(), keeps the test right when there are
    // no tokens.
    if (m_current + 1 >= m_tokens.size())
        return false;
    ++m_current;
    return true;
}

const CString& DSRParser::currentToken() const
{
    static const CString none;
    return m_current < m_tokens.size() ? m_tokens[m_current] : none;
}

const CString* DSRParser::valueToken()
{
    // The token stepped over is not compared with "="; hasValue tells whether it is one. On the
    // line Width = 300, m_current goes from 0 to 2.
    if (m_current + 2 >= m_tokens.size())
        return nullptr;
    m_current += 2;
    return &m_tokens[m_current];
}

bool DSRParser::readInt(int32_t& value)
{
    const CString* token = valueToken();
    if (!token)
        return false;
    value = DesignNumber(token->view());
    return true;
}

bool DSRParser::readShort(int16_t& value)
{
    const CString* token = valueToken();
    if (!token)
        return false;
    // Larger numbers wrap to 16 bits instead of being clamped: 40000 becomes -25536.
    value = static_cast<int16_t>(DesignNumber(token->view()) & 0xFFFF);
    return true;
}

bool DSRParser::readBool(bool& value)
{
    const CString* token = valueToken();
    if (!token)
        return false;
    value = DesignFlag(token->view());
    return true;
}

bool DSRParser::readDouble(double& value)
{
    const CString* token = valueToken();
    if (!token)
        return false;
    value = DesignDouble(token->view());
    return true;
}

bool DSRParser::readString(CString& value)
{
    const CString* token = valueToken();
    if (!token)
        return false;
    CString text = *token;
    if (!text.IsEmpty() && text[0] == u'"') {
        // The length test keeps a lone opening quote from counting as its own end. The tokens
        // "Sales, by and Region" join to Sales by Region; tabs or repeated blanks between them
        // come out as one space. With no closing quote the rest of the line is joined, and
        // StripQuotes leaves the lone quote in.
        const auto closed = [](const CString& so) { return so.GetLength() > 1 && so[so.GetLength() - 1] == u'"'; };
        while (!closed(text) && m_current + 1 < m_tokens.size()) {
            ++m_current;
            text += u' ';
            text += m_tokens[m_current];
        }
    }
    value = StripQuotes(text);
    return true;
}

bool DSRParser::readGuidValue(GUID& value)
{
    const size_t before = m_current;
    const CString* token = valueToken();
    GUID read;
    if (!token || !DesignGuid(token->view(), read)) {
        // Going back to the key lets the caller try another reader on the same line; readGuid does
        // not do this.
        m_current = before;
        return false;
    }
    value = read;
    return true;
}

bool DSRParser::readBinaryRef(DSXReference& reference)
{
    const CString* token = valueToken();
    if (!token)
        return false;
    // A quoted name runs to its closing quote, so that a drive's ":" in it
    // is not taken for the one before the offset.
    const int closing = !token->IsEmpty() && (*token)[0] == u'"' ? token->Find(u'"', 1) : -1;
    // For "C:\a.dsx":1F the search starts at the closing quote, so the name keeps its drive and
    // its quotes, and the offset is 0x1F, or 31.
    const int colon = token->Find(u':', closing > 0 ? closing : 0);
    if (colon < 0) {
        reference.setReference(*token, 0xFFFFFFFFu);
        return true;
    }
    reference.setReference(token->Left(colon), designHexNumber(token->Mid(colon + 1).view()));
    return true;
}

bool DSRParser::readWord(CString& word)
{
    if (!nextToken())
        return false;
    word = m_tokens[m_current];
    return true;
}

bool DSRParser::readGuid(GUID& value)
{
    if (!nextToken())
        return false;
    GUID read;
    // The current token has already moved here, even when it is no GUID; readObjectHeader relies
    // on that to find the name next.
    if (!DesignGuid(m_tokens[m_current].view(), read))
        return false;
    value = read;
    return true;
}

bool DSRParser::matchNumberedKey(const char16_t* prefix, int16_t& number) const
{
    const std::u16string_view token = currentToken().view();
    const std::u16string_view start(prefix);
    if (token.size() < start.size() || token.substr(0, start.size()) != start)
        return false;
    // With the prefix Column, Column12 gives 12 and Column alone gives 0; number is left as it was
    // when the prefix does not match.
    number = static_cast<int16_t>(DesignNumber(token.substr(start.size())) & 0xFFFF);
    return true;
}

// True says only that the key was known: a name or version whose token is absent keeps its old
// value.
bool DSRParser::readObjectHeader(const CString& key, GUID& classGuid, CString& name, double& version)
{
    if (key == u"Begin") {
        // A GUID that does not read leaves the class GUID; the name still
        // follows it.
        (void)readGuid(classGuid);
        CString word;
        if (readWord(word))
            name = word;
        return true;
    }
    if (key == u"VERSION") {
        CString word;
        if (readWord(word))
            version = DesignDouble(word.view());
        return true;
    }
    return false;
}
