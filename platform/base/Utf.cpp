#include "platform/base/Utf.h"

namespace {

// Writes `c` (at most 0x10FFFF) as UTF-8 and returns the bytes written.
size_t putUtf8(char32_t c, uint8_t* out)
{
    if (c < 0x80) {
        out[0] = static_cast<uint8_t>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | (c >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<uint8_t>(0xE0 | (c >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<uint8_t>(0xF0 | (c >> 18));
    out[1] = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<uint8_t>(0x80 | (c & 0x3F));
    return 4;
}

// Writes `c` as one or two units and returns the units written.
size_t putUtf16(char32_t c, char16_t* out)
{
    if (c < FirstSupplementaryCodePoint) {
        out[0] = static_cast<char16_t>(c);
        return 1;
    }
    out[0] = HighSurrogateOf(c);
    out[1] = LowSurrogateOf(c);
    return 2;
}

// One decoded UTF-8 sequence: its code point and its length, 0 when the
// sequence at the start is ill-formed.
struct Sequence {
    char32_t code;
    size_t length;
};

// The sequence at the start of `bytes` (`available` > 0). Overlong forms,
// values above 0x10FFFF and cut-off sequences are ill-formed; an encoded
// surrogate (ED A0 80 to ED BF BF) is ill-formed unless `keepSurrogates`.
Sequence decodeSequence(const uint8_t* bytes, size_t available, bool keepSurrogates)
{
    const uint8_t lead = bytes[0];
    if (lead < 0x80)
        return {lead, 1};
    size_t length = 0;
    char32_t code = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED && !keepSurrogates)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {0, 0};
    }
    if (length > available || bytes[1] < low || bytes[1] > high)
        return {0, 0};
    for (size_t k = 1; k < length; ++k) {
        if ((bytes[k] & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (bytes[k] & 0x3Fu);
    }
    return {code, length};
}

} // namespace

std::string ToUtf8(std::u16string_view text)
{
    // Most texts are names of ASCII alone: their run at the start is copied
    // unit by unit, the rest encoded.
    size_t i = 0;
    while (i < text.size() && text[i] < 0x80)
        ++i;
    std::string out(i, '\0');
    for (size_t k = 0; k < i; ++k)
        out[k] = static_cast<char>(text[k]);
    if (i == text.size())
        return out;
    out.reserve(text.size() + text.size() / 2);
    uint8_t bytes[4];
    for (; i < text.size(); ++i) {
        char32_t c = text[i];
        if (StartsSurrogatePair(text, i)) {
            c = ComposeSurrogatePair(c, text[i + 1]);
            ++i;
        } else if (IsSurrogate(c)) {
            c = ReplacementCodePoint;
        }
        out.append(reinterpret_cast<const char*>(bytes), putUtf8(c, bytes));
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // The ASCII run at the start is copied byte by byte, the rest decoded.
    size_t i = 0;
    while (i < text.size() && bytes[i] < 0x80)
        ++i;
    std::u16string out(i, u'\0');
    for (size_t k = 0; k < i; ++k)
        out[k] = bytes[k];
    if (i == text.size())
        return out;
    out.reserve(text.size());
    char16_t units[2];
    while (i < text.size()) {
        const Sequence sequence = decodeSequence(bytes + i, text.size() - i, false);
        if (sequence.length == 0) {
            // One replacement per byte that starts no well-formed sequence.
            out.push_back(static_cast<char16_t>(ReplacementCodePoint));
            ++i;
            continue;
        }
        out.append(units, putUtf16(sequence.code, units));
        i += sequence.length;
    }
    return out;
}

Utf8Sequence DecodeUtf8Sequence(const uint8_t* bytes, size_t available)
{
    const Sequence sequence = decodeSequence(bytes, available, false);
    return {sequence.code, sequence.length};
}

size_t EncodeUtf8KeepingSurrogates(const char16_t* text, size_t units, uint8_t* out)
{
    uint8_t* start = out;
    size_t i = 0;
    while (i < units) {
        // Plain ASCII, the bulk of report text, byte for byte.
        while (i < units && text[i] < 0x80)
            *out++ = static_cast<uint8_t>(text[i++]);
        if (i == units)
            break;
        char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < units && IsLowSurrogate(text[i + 1])) {
            c = ComposeSurrogatePair(c, text[i + 1]);
            ++i;
        }
        out += putUtf8(c, out);
        ++i;
    }
    return static_cast<size_t>(out - start);
}

size_t DecodeUtf8KeepingSurrogates(const uint8_t* bytes, size_t count, char16_t* out)
{
    char16_t* start = out;
    size_t i = 0;
    while (i < count) {
        while (i < count && bytes[i] < 0x80)
            *out++ = bytes[i++];
        if (i == count)
            break;
        const Sequence sequence = decodeSequence(bytes + i, count - i, true);
        if (sequence.length == 0)
            break;
        out += putUtf16(sequence.code, out);
        i += sequence.length;
    }
    return static_cast<size_t>(out - start);
}
