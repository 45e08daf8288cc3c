#pragma once
// The one UTF codec of the engine: surrogate tests, composing and splitting
// surrogate pairs, and UTF-8 <-> UTF-16 in two forms.
//
// The strict form (ToUtf8, FromUtf8) is for file paths, logs and the command
// line: ill-formed input of either kind becomes U+FFFD.
//
// The kept-surrogate form is for stored text that must read back exactly as
// it was written: a UTF-16 unit that is not part of a pair is encoded on its
// own as a three-byte sequence (0xD800 as ED A0 80), which the decoder takes
// back as that unit. Any other ill-formed sequence ends the decoding there.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr char32_t ReplacementCodePoint = 0xFFFD;
constexpr char32_t FirstSupplementaryCodePoint = 0x10000;
constexpr char32_t LastCodePoint = 0x10FFFF;

constexpr bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr bool IsSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The code point of a high and a low surrogate; the caller has checked
// their kinds.
constexpr char32_t ComposeSurrogatePair(char32_t high, char32_t low)
{
    return FirstSupplementaryCodePoint + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The halves of a supplementary code point (0x10000 to 0x10FFFF).
constexpr char16_t HighSurrogateOf(char32_t codePoint)
{
    return static_cast<char16_t>(0xD800 + ((codePoint - FirstSupplementaryCodePoint) >> 10));
}

constexpr char16_t LowSurrogateOf(char32_t codePoint)
{
    return static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// True at `index` when the unit there and the next one form a pair.
constexpr bool StartsSurrogatePair(std::u16string_view text, size_t index)
{
    return index + 1 < text.size() && IsHighSurrogate(text[index]) && IsLowSurrogate(text[index + 1]);
}

// The strict form.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// One sequence of the strict form: its code point and its length in bytes,
// 0 when the bytes at the start are ill-formed.
struct Utf8Sequence {
    char32_t code;
    size_t length;
};
// The sequence at the start of the `available` (at least 1) bytes at
// `bytes`, for a reader that must tell well-formed text from stray bytes.
Utf8Sequence DecodeUtf8Sequence(const uint8_t* bytes, size_t available);

// The kept-surrogate form. No unit takes more than this many bytes (a pair
// takes four for its two units).
constexpr size_t MaxUtf8BytesPerUnit = 3;
// Encodes `units` units into `out`, which holds at least
// MaxUtf8BytesPerUnit * units bytes; returns the bytes written.
size_t EncodeUtf8KeepingSurrogates(const char16_t* text, size_t units, uint8_t* out);
// Decodes `count` bytes into `out`, which holds at least `count` units, up
// to the first ill-formed sequence; returns the units written.
size_t DecodeUtf8KeepingSurrogates(const uint8_t* bytes, size_t count, char16_t* out);
