/*
 * Translates between the process's clipboard blocks and what a desktop clipboard carries, for
 * types and for text. Outgoing, a format number is looked up as a name and the name is escaped
 * into a MIME type; incoming, the type is unescaped to a name, which is registered to get this
 * process's number for it. The encoder and the decoder share one test for the bytes that stay
 * unescaped, so the two must change together. The text conversion is separate and keeps no state.
 */
#include "platform/user/ClipboardMimeTypes.h"

#include "platform/base/HexDigits.h"
#include "platform/base/Utf.h"
#include "platform/user/ClipboardFormats.h"

#include <algorithm>
#include <cstring>

namespace {

// The MIME type of the text of a desktop that names no character set.
constexpr std::string_view PlainTextMimeType = "text/plain";

// Capitals count as kept so that the decoder refuses %41 for A; the encoder has already written
// them small before it asks.
bool keptInMimeType(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
        || byte == '.' || byte == '-' || byte == '_';
}

bool sameMimeText(std::string_view a, std::string_view b)
{
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// Whether the bytes are well-formed UTF-8 (no surrogates, nothing past U+10FFFF).
bool mimeNameIsUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t at = 0; at < text.size();) {
        // A length of 0 marks an ill-formed sequence; going on with it would never advance `at`.
        Utf8Sequence sequence = DecodeUtf8Sequence(bytes + at, text.size() - at);
        if (sequence.length == 0)
            return false;
        at += sequence.length;
    }
    return true;
}

} // namespace

std::string PrivateFormatMimeType(std::u16string_view name)
{
    if (name.empty() || name.size() > MaxPrivateFormatNameUnits)
        return std::string();
    static constexpr char digits[] = "0123456789abcdef";
    std::string type(PrivateFormatMimePrefix);
    // "My Data" becomes my%20data after the prefix, and an é, two bytes in UTF-8, becomes %c3%a9.
    for (unsigned char byte : ToUtf8(name)) {
        if (byte >= 'A' && byte <= 'Z')
            type += static_cast<char>(byte - 'A' + 'a');
        else if (keptInMimeType(byte))
            type += static_cast<char>(byte);
        else
            type += {'%', digits[byte >> 4], digits[byte & 15]};
    }
    return type;
}

bool PrivateFormatNameOfMimeType(std::string_view mimeType, std::u16string& name)
{
    name.clear();
    if (mimeType.size() <= PrivateFormatMimePrefix.size()
        || !sameMimeText(mimeType.substr(0, PrivateFormatMimePrefix.size()), PrivateFormatMimePrefix))
        return false;
    // MIME types compare without case, and a display may hand one back in small letters.
    std::string encoded(mimeType.substr(PrivateFormatMimePrefix.size()));
    for (char& c : encoded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // A name of the most units takes at most three bytes a unit, each written as three characters.
    if (encoded.size() > MaxPrivateFormatNameUnits * MaxUtf8BytesPerUnit * 3)
        return false;
    std::string utf8;
    for (size_t at = 0; at < encoded.size(); ++at) {
        auto byte = static_cast<unsigned char>(encoded[at]);
        if (keptInMimeType(byte)) {
            utf8 += static_cast<char>(byte);
            continue;
        }
        if (byte != '%' || at + 2 >= encoded.size())
            return false;
        const int high = HexDigitValue(static_cast<char16_t>(encoded[at + 1]));
        const int low = HexDigitValue(static_cast<char16_t>(encoded[at + 2]));
        // One spelling per name: only the bytes the encoder writes as %XX.
        const auto decoded = static_cast<unsigned char>(high * 16 + low);
        // `decoded` means nothing if either digit was bad, so the digits are tested first and the
        // byte is used only after both pass.
        if (high < 0 || low < 0 || keptInMimeType(decoded))
            return false;
        utf8 += static_cast<char>(decoded);
        at += 2;
    }
    // Tested before the conversion, which would turn ill-formed bytes into U+FFFD and so let
    // different types yield the same name.
    if (!mimeNameIsUtf8(utf8))
        return false;
    std::u16string decoded = FromUtf8(utf8);
    // A registered name ends at its terminator, so it holds none.
    if (decoded.empty() || decoded.size() > MaxPrivateFormatNameUnits || decoded.find(u'\0') != std::u16string::npos)
        return false;
    name = std::move(decoded);
    return true;
}

std::vector<std::string> ClipboardMimeTypesOfFormat(UINT format)
{
    if (format == CF_UNICODETEXT)
        return {std::string(ClipboardTextMimeType), std::string(PlainTextMimeType)};
    // Room for one unit more than may travel, plus the terminator: a 300-unit name is cut to 256,
    // which is over 255 and refused, where a smaller buffer would pass its first 255 units off as
    // the name.
    WCHAR name[MaxPrivateFormatNameUnits + 2];
    const int length = GetClipboardFormatNameW(format, name, static_cast<int>(std::size(name)));
    if (length <= 0 || static_cast<size_t>(length) > MaxPrivateFormatNameUnits)
        return {};
    return {PrivateFormatMimeType(std::u16string_view(name, static_cast<size_t>(length)))};
}

UINT ClipboardFormatOfMimeType(std::string_view mimeType)
{
    if (sameMimeText(mimeType, ClipboardTextMimeType) || sameMimeText(mimeType, PlainTextMimeType))
        return CF_UNICODETEXT;
    std::u16string name;
    if (!PrivateFormatNameOfMimeType(mimeType, name))
        return 0;
    // The name arrives in small letters, but registration compares without case, so a type made
    // from "My Data" finds that format again instead of adding a second one.
    return RegisterClipboardFormatW(name.c_str());
}

std::string ClipboardTextToDesktop(const std::vector<uint8_t>& block)
{
    std::u16string units(block.size() / sizeof(char16_t), u'\0');
    if (!units.empty())
        std::memcpy(units.data(), block.data(), units.size() * sizeof(char16_t));
    // Without a terminator find gives npos, and min then keeps the whole text.
    units.resize(std::min(units.size(), units.find(u'\0')));
    std::u16string lines;
    lines.reserve(units.size());
    for (size_t at = 0; at < units.size(); ++at) {
        // Only the CR of a CR LF pair is dropped; the LF is copied on the next round, and a lone
        // CR stays.
        if (units[at] == u'\r' && at + 1 < units.size() && units[at + 1] == u'\n')
            continue;
        lines += units[at];
    }
    return ToUtf8(lines);
}

std::vector<uint8_t> ClipboardTextFromDesktop(const std::vector<uint8_t>& text)
{
    std::string_view utf8(reinterpret_cast<const char*>(text.data()), text.size());
    utf8 = utf8.substr(0, std::min(utf8.size(), utf8.find('\0')));
    std::u16string units = FromUtf8(utf8);
    std::u16string lines;
    lines.reserve(units.size() + units.size() / 8 + 1);
    for (size_t at = 0; at < units.size(); ++at) {
        // Looks back in the input, not in `lines`. "a\nb" gives a, CR, LF, b and the terminator, 5
        // units or 10 bytes; "a\r\nb" gives the same block.
        if (units[at] == u'\n' && (at == 0 || units[at - 1] != u'\r'))
            lines += u'\r';
        lines += units[at];
    }
    lines += u'\0';
    std::vector<uint8_t> block(lines.size() * sizeof(char16_t));
    std::memcpy(block.data(), lines.data(), block.size());
    return block;
}
