#include "platform/registry/RegistryFile.h"

#include "platform/base/AsciiText.h"
#include "platform/base/HexDigits.h"
#include "platform/base/Utf.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryName.h"

#include <optional>

namespace {

constexpr size_t HexLineWidth = 76;
constexpr std::string_view Header = "REGEDIT4";
constexpr std::string_view UnicodeHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view UnicodeByteOrderMark = "\xFF\xFE";
constexpr char HexDigits[] = "0123456789abcdef";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimLeft(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trim(std::string_view text)
{
    text = trimLeft(text);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A number of 1 to 8 hexadecimal digits, nothing else.
std::optional<DWORD> parseHexNumber(std::string_view text)
{
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    DWORD number = 0;
    for (char c : text) {
        int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        number = (number << 4) | static_cast<DWORD>(digit);
    }
    return number;
}

// A line that can only be the continuation of a hex list.
bool isHexContinuation(std::string_view line)
{
    line = trim(line);
    if (line.empty())
        return false;
    for (char c : line)
        if (HexDigitValue(c) < 0 && c != ',' && c != '\\' && !isBlank(c))
            return false;
    return true;
}

std::vector<BYTE> utf16Bytes(std::u16string_view text)
{
    std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
    }
    return bytes;
}

// ---- writing

void appendQuoted(std::string& out, std::u16string_view text)
{
    out += '"';
    // Whole runs between the characters to escape, since a value can be
    // megabytes long.
    const std::string utf8 = ToUtf8(text);
    std::string_view rest = utf8;
    for (size_t special = rest.find_first_of("\\\""); special != std::string_view::npos;
         special = rest.find_first_of("\\\"")) {
        out.append(rest.substr(0, special));
        out += '\\';
        out += rest[special];
        rest.remove_prefix(special + 1);
    }
    out.append(rest);
    out += '"';
}

// The text of REG_SZ data that survives the quoted form unchanged: one
// terminator at the end, no control characters, surrogates in pairs.
std::optional<std::u16string> plainText(const std::vector<BYTE>& data)
{
    if (data.size() < 2 || data.size() % 2 != 0)
        return std::nullopt;
    const size_t units = data.size() / 2;
    std::u16string text(units, u'\0');
    for (size_t i = 0; i < units; ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    if (text.back() != 0)
        return std::nullopt;
    text.pop_back();
    if (!RegistryIsWritableText(text))
        return std::nullopt;
    return text;
}

void appendHex(std::string& out, std::string_view prefix, const std::vector<BYTE>& data)
{
    out += prefix;
    size_t lineStart = out.rfind('\n');
    size_t column = out.size() - (lineStart == std::string::npos ? 0 : lineStart + 1);
    for (size_t i = 0; i < data.size(); ++i) {
        size_t width = i + 1 < data.size() ? 3 : 2;
        if (i > 0 && column + width > HexLineWidth) {
            out += "\\\n  ";
            column = 2;
        }
        out += HexDigits[data[i] >> 4];
        out += HexDigits[data[i] & 0x0F];
        if (i + 1 < data.size())
            out += ',';
        column += width;
    }
}

void appendValue(std::string& out, const RegistryValue& value)
{
    if (value.name.empty())
        out += '@';
    else
        appendQuoted(out, value.name);
    out += '=';
    std::optional<std::u16string> text;
    if (value.type == REG_SZ && (text = plainText(value.data))) {
        appendQuoted(out, *text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) | (static_cast<DWORD>(value.data[3]) << 24);
        out += "dword:";
        for (int shift = 28; shift >= 0; shift -= 4)
            out += HexDigits[(number >> shift) & 0x0F];
    } else if (value.type == REG_BINARY) {
        appendHex(out, "hex:", value.data);
    } else {
        std::string prefix = "hex(";
        bool started = false;
        for (int shift = 28; shift >= 0; shift -= 4) {
            DWORD digit = (value.type >> shift) & 0x0F;
            if (digit != 0 || started || shift == 0) {
                prefix += HexDigits[digit];
                started = true;
            }
        }
        prefix += "):";
        appendHex(out, prefix, value.data);
    }
    out += '\n';
}

void appendKeptLines(std::string& out, const RegistryKey& key)
{
    const std::vector<std::string>& lines = key.keptLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        out += line;
        // A line that ends in a CR of its own needs a CR LF after it: the
        // reader takes a CR before the LF for part of the line's end.
        if (!line.empty() && line.back() == '\r')
            out += '\r';
        out += '\n';
        // Kept lines are written together after the values, so a hex list
        // cut short could meet a line it was never read with and become a
        // value; a blank line ends the list where it ended.
        const std::string_view trimmed = trim(line);
        if (!trimmed.empty() && trimmed.back() == '\\' && i + 1 < lines.size() && isHexContinuation(lines[i + 1]))
            out += '\n';
    }
}

void appendSectionValues(std::string& out, std::u16string_view path, const RegistryKey& key)
{
    out += '[';
    out += ToUtf8(path);
    out += "]\n";
    for (const RegistryValue& value : key.values())
        appendValue(out, value);
}

void appendSection(std::string& out, std::u16string_view path, const RegistryKey& key)
{
    appendSectionValues(out, path, key);
    appendKeptLines(out, key);
    out += '\n';
}

void appendSubkeys(std::string& out, std::u16string& path, const RegistryKey& key)
{
    for (const RegistryKey& subkey : key.subkeys()) {
        size_t length = path.size();
        path += u'\\';
        path += subkey.name();
        appendSection(out, path, subkey);
        appendSubkeys(out, path, subkey);
        path.resize(length);
    }
}

// ---- reading

// Text that names and strings can be read from: well-formed UTF-8 only, so
// that bytes that cannot be decoded stay in a kept line as they were instead
// of becoming U+FFFD in a value.
bool isWellFormedUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t at = 0; at < text.size();) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        const Utf8Sequence sequence = DecodeUtf8Sequence(bytes + at, text.size() - at);
        if (sequence.length == 0)
            return false;
        at += sequence.length;
    }
    return true;
}

bool isHeader(std::string_view line)
{
    line = trim(line);
    return line == Header || line == UnicodeHeader;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Reads a quoted string at the start of `text` (which starts with '"') and
// moves `text` past it; false for a bad escape or a missing closing quote.
bool readQuoted(std::string_view& text, std::string& out)
{
    out.clear();
    // Whole runs up to the next quote or escape, since a value can be
    // megabytes long.
    size_t i = 1;
    while (i < text.size()) {
        const size_t special = text.find_first_of("\\\"", i);
        if (special == std::string_view::npos)
            return false;
        out.append(text.substr(i, special - i));
        if (text[special] == '"') {
            text.remove_prefix(special + 1);
            return true;
        }
        if (special + 1 >= text.size() || (text[special + 1] != '\\' && text[special + 1] != '"'))
            return false;
        out += text[special + 1];
        i = special + 2;
    }
    return false;
}

// Bytes written as two hex digits each, separated by commas.
bool parseHexBytes(std::string_view text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    text = trim(text);
    if (text.empty())
        return true;
    while (true) {
        size_t comma = text.find(',');
        std::string_view token = trim(text.substr(0, comma));
        if (token.size() != 2 || HexDigitValue(token[0]) < 0 || HexDigitValue(token[1]) < 0)
            return false;
        bytes.push_back(static_cast<BYTE>((HexDigitValue(token[0]) << 4) | HexDigitValue(token[1])));
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

class RegistryTextReader {
public:
    RegistryTextReader(std::string_view text, std::u16string_view rootName) : m_lines(splitLines(text)), m_rootName(rootName) {}

    RegistryKey read()
    {
        m_anchor = &m_root;
        for (m_index = 0; m_index < m_lines.size(); ++m_index) {
            std::string_view line = trimLeft(m_lines[m_index]);
            if (line.empty() || (m_index == 0 && isHeader(line)))
                continue;
            size_t first = m_index;
            bool understood = false;
            if (line.front() == '[') {
                m_current = openSection(line);
                understood = m_current != nullptr;
                if (m_current)
                    m_anchor = m_current;
            } else if (m_current && (line.front() == '"' || line.front() == '@')) {
                understood = readValue(line);
            }
            if (!understood)
                for (size_t kept = first; kept <= m_index && kept < m_lines.size(); ++kept)
                    m_anchor->keepLine(m_lines[kept]);
        }
        return std::move(m_root);
    }

private:
    // The key of a section line, null when the line is not a readable
    // section of this hive.
    RegistryKey* openSection(std::string_view line)
    {
        size_t close = line.rfind(']');
        if (close == std::string_view::npos || !trim(line.substr(close + 1)).empty())
            return nullptr;
        if (!isWellFormedUtf8(line.substr(1, close - 1)))
            return nullptr;
        std::u16string path = FromUtf8(line.substr(1, close - 1));
        size_t separator = path.find(u'\\');
        std::u16string_view root = std::u16string_view(path).substr(0, separator);
        std::vector<std::u16string> names;
        if (RegistryNamesEqual(m_rootName, RegistryLocalMachineName) && RegistryNamesEqual(root, RegistryClassesRootName))
            names = {u"Software", u"Classes"};
        else if (!RegistryNamesEqual(root, m_rootName))
            return nullptr;
        std::vector<std::u16string> rest;
        if (separator != std::u16string::npos && !RegistrySplitPath(std::u16string_view(path).substr(separator + 1), rest))
            return nullptr;
        names.insert(names.end(), rest.begin(), rest.end());
        if (names.size() > RegistryMaxKeyDepth)
            return nullptr;
        bool created = false;
        return &m_root.create(names, created);
    }

    // False when the value (which may go on over the following lines) is
    // not understood.
    bool readValue(std::string_view line)
    {
        std::u16string name;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            std::string raw;
            if (!readQuoted(line, raw) || !isWellFormedUtf8(raw))
                return false;
            name = FromUtf8(raw);
        }
        if (!RegistryIsValidValueName(name))
            return false;
        line = trimLeft(line);
        if (line.empty() || line.front() != '=')
            return false;
        line = trimLeft(line.substr(1));

        DWORD type = REG_BINARY;
        std::vector<BYTE> data;
        if (!line.empty() && line.front() == '"') {
            std::string raw;
            if (!readQuoted(line, raw) || !trim(line).empty() || !isWellFormedUtf8(raw))
                return false;
            type = REG_SZ;
            data = utf16Bytes(FromUtf8(raw));
        } else if (StartsWithAsciiNoCase(line, "dword:")) {
            std::optional<DWORD> number = parseHexNumber(trim(line.substr(6)));
            if (!number)
                return false;
            type = REG_DWORD;
            for (int shift = 0; shift < 32; shift += 8)
                data.push_back(static_cast<BYTE>(*number >> shift));
        } else if (StartsWithAsciiNoCase(line, "hex")) {
            line.remove_prefix(3);
            if (!line.empty() && line.front() == '(') {
                size_t close = line.find(')');
                std::optional<DWORD> number = close == std::string_view::npos ? std::nullopt : parseHexNumber(line.substr(1, close - 1));
                if (!number)
                    return false;
                type = *number;
                line.remove_prefix(close + 1);
            }
            if (line.empty() || line.front() != ':')
                return false;
            if (!readHexList(line.substr(1), data))
                return false;
        } else {
            return false;
        }
        m_current->setValue(name, type, std::move(data));
        return true;
    }

    // The bytes of a hex list that starts in `first` and goes on over the
    // following lines while a line ends in a backslash.
    bool readHexList(std::string_view first, std::vector<BYTE>& data)
    {
        std::string list;
        std::string_view part = trim(first);
        while (!part.empty() && part.back() == '\\') {
            part.remove_suffix(1);
            list += part;
            if (m_index + 1 >= m_lines.size() || !isHexContinuation(m_lines[m_index + 1]))
                return false;
            part = trim(m_lines[++m_index]);
        }
        list += part;
        return parseHexBytes(list, data);
    }

    std::vector<std::string_view> m_lines;
    std::u16string_view m_rootName;
    size_t m_index = 0;
    RegistryKey m_root;
    RegistryKey* m_current = nullptr;
    // The key that lines not understood are kept with: the one whose section
    // was read last, the root before the first.
    RegistryKey* m_anchor = nullptr;
};

} // namespace

std::string WriteRegistryText(const RegistryKey& root, std::u16string_view rootName)
{
    std::string out(Header);
    out += "\n\n";
    // The root's kept lines go before its section: most were read outside
    // any section, where a line that looks like a value must stay no value.
    if (!root.keptLines().empty()) {
        appendKeptLines(out, root);
        out += '\n';
    }
    if (!root.values().empty()) {
        appendSectionValues(out, rootName, root);
        out += '\n';
    }
    std::u16string path(rootName);
    appendSubkeys(out, path, root);
    return out;
}

std::string DecodeRegistryFile(std::string_view bytes, RegistryFileForm& form)
{
    form = {};
    std::string text;
    if (bytes.substr(0, UnicodeByteOrderMark.size()) == UnicodeByteOrderMark) {
        form.utf16 = true;
        bytes.remove_prefix(UnicodeByteOrderMark.size());
        std::u16string units;
        units.reserve(bytes.size() / 2);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        // A unit that is no part of a pair is kept as one, so that the line
        // holding it is written back with the same units.
        text.resize(units.size() * MaxUtf8BytesPerUnit);
        text.resize(EncodeUtf8KeepingSurrogates(units.data(), units.size(), reinterpret_cast<uint8_t*>(text.data())));
    } else {
        form.byteOrderMark = bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark;
        if (form.byteOrderMark)
            bytes.remove_prefix(ByteOrderMark.size());
        text = bytes;
    }
    size_t end = text.find('\n');
    form.crlf = end != std::string::npos && end > 0 && text[end - 1] == '\r';
    return text;
}

std::string EncodeRegistryFile(std::string_view text, const RegistryFileForm& form)
{
    std::string lines;
    if (form.utf16 && text.substr(0, Header.size()) == Header) {
        lines = UnicodeHeader;
        text.remove_prefix(Header.size());
    }
    if (form.crlf) {
        // A LF that has its CR already ends a kept line that ends in a CR.
        for (char c : text) {
            if (c == '\n' && (lines.empty() || lines.back() != '\r'))
                lines += '\r';
            lines += c;
        }
    } else {
        lines.append(text);
    }
    if (!form.utf16) {
        if (form.byteOrderMark)
            lines.insert(0, ByteOrderMark);
        return lines;
    }
    std::u16string units(lines.size(), u'\0');
    units.resize(DecodeUtf8KeepingSurrogates(reinterpret_cast<const uint8_t*>(lines.data()), lines.size(), units.data()));
    std::string bytes(UnicodeByteOrderMark);
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

bool IsRegistryText(std::string_view text)
{
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    for (std::string_view line : splitLines(text)) {
        if (!trim(line).empty())
            return isHeader(line);
    }
    return true;
}

RegistryKey ReadRegistryText(std::string_view text, std::u16string_view rootName)
{
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    return RegistryTextReader(text, rootName).read();
}
