#include "tools/lumora/host/TerminalText.h"

#include "platform/base/HexDigits.h"
#include "platform/base/Utf.h"

#include <algorithm>
#include <cstdint>

namespace {

struct ControlLetter {
    char control;
    char letter;
};

// The controls shown by a letter; every other one is shown as \xHH.
constexpr ControlLetter controlLetters[] = {
    {'\a', 'a'}, {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\v', 'v'}, {'\f', 'f'}, {'\r', 'r'}, {'\x1B', 'e'},
};

char letterOf(char control)
{
    for (const ControlLetter& entry : controlLetters) {
        if (entry.control == control)
            return entry.letter;
    }
    return 0;
}

// The control a letter stands for, 0 for a letter that stands for none.
char controlOf(char letter)
{
    for (const ControlLetter& entry : controlLetters) {
        if (entry.letter == letter)
            return entry.control;
    }
    return 0;
}

// Code points beyond ASCII that act rather than show: the C1 controls,
// which terminals take as commands (U+009B starts one as ESC [ does), and
// the bidirectional formatting characters, which reorder the text after
// them.
bool actsOnTheTerminal(char32_t code)
{
    return (code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)
        || code == 0x200E || code == 0x200F || code == 0x061C;
}

constexpr char hexDigits[] = "0123456789ABCDEF";

// Writes `prefix` and `value` in `digits` hexadecimal digits; the length.
size_t putHex(const char* prefix, uint32_t value, int digits, char* out)
{
    size_t length = 0;
    while (*prefix)
        out[length++] = *prefix++;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out[length++] = hexDigits[(value >> shift) & 0xF];
    return length;
}

// The value of the `digits` hexadecimal digits at the start of `text`, or -1.
int32_t hexNumber(std::string_view text, size_t digits)
{
    if (text.size() < digits)
        return -1;
    int32_t value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Hands the shown text to `put(data, length)` piece by piece: runs of text
// shown as they are, and each escape. Nothing is allocated.
template <typename Put>
void escape(std::string_view text, Backslash backslash, Put&& put)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t plainFrom = 0;
    size_t at = 0;
    while (at < text.size()) {
        const uint8_t byte = bytes[at];
        size_t consumed = 1;
        char shown[8];
        size_t length = 0;
        if (byte >= 0x80) {
            const Utf8Sequence sequence = DecodeUtf8Sequence(bytes + at, text.size() - at);
            if (sequence.length == 0) {
                length = putHex("\\x", byte, 2, shown);
            } else if (actsOnTheTerminal(sequence.code)) {
                length = putHex("\\u", static_cast<uint32_t>(sequence.code), 4, shown);
                consumed = sequence.length;
            } else {
                at += sequence.length;
                continue;
            }
        } else if (byte < 0x20 || byte == 0x7F) {
            const char letter = letterOf(static_cast<char>(byte));
            if (letter) {
                shown[0] = '\\';
                shown[1] = letter;
                length = 2;
            } else {
                length = putHex("\\x", byte, 2, shown);
            }
        } else if (byte == '\\' && backslash == Backslash::Doubled) {
            shown[0] = '\\';
            shown[1] = '\\';
            length = 2;
        } else {
            ++at;
            continue;
        }
        if (at > plainFrom)
            put(text.data() + plainFrom, at - plainFrom);
        put(shown, length);
        at += consumed;
        plainFrom = at;
    }
    if (at > plainFrom)
        put(text.data() + plainFrom, at - plainFrom);
}

} // namespace

std::string TerminalSafe(std::string_view utf8, Backslash backslash)
{
    std::string shown;
    AppendTerminalSafe(shown, utf8, backslash);
    return shown;
}

std::string TerminalSafe(std::u16string_view text, Backslash backslash)
{
    return TerminalSafe(ToUtf8(text), backslash);
}

void AppendTerminalSafe(std::string& out, std::string_view utf8, Backslash backslash)
{
    escape(utf8, backslash, [&out](const char* data, size_t length) { out.append(data, length); });
}

std::string TerminalSafeMessage(std::string_view utf8)
{
    std::string line(utf8);
    for (char& c : line) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    return TerminalSafe(line);
}

void WriteTerminalSafe(std::FILE* out, std::string_view utf8)
{
    escape(utf8, Backslash::Kept, [out](const char* data, size_t length) { std::fwrite(data, 1, length, out); });
}

std::string UndoTerminalEscapes(std::string_view shown)
{
    std::string text;
    text.reserve(shown.size());
    for (size_t at = 0; at < shown.size(); ++at) {
        const char c = shown[at];
        const char next = at + 1 < shown.size() ? shown[at + 1] : 0;
        const std::string_view after = shown.substr(std::min(at + 2, shown.size()));
        if (c != '\\') {
            text += c;
        } else if (next == '\\') {
            text += '\\';
            ++at;
        } else if (const char control = controlOf(next)) {
            text += control;
            ++at;
        } else if (const int32_t byte = next == 'x' ? hexNumber(after, 2) : -1; byte >= 0) {
            text += static_cast<char>(byte);
            at += 3;
        } else if (const int32_t unit = next == 'u' ? hexNumber(after, 4) : -1; unit >= 0 && !IsSurrogate(static_cast<char32_t>(unit))) {
            const auto single = static_cast<char16_t>(unit);
            text += ToUtf8(std::u16string_view(&single, 1));
            at += 5;
        } else {
            text += c;
        }
    }
    return text;
}
