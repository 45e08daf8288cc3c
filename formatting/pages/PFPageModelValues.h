#pragma once
// Values of a page model as the encapsulated page would carry them to its
// reader, so that a model filled straight from the formatted page holds
// what the same page read back holds: packed numbers keep no negative
// value, a position or size beyond any page is refused (the reader refuses
// the page; the model's maker leaves such a page to its encapsulated form),
// texts are UTF-8 in the page's kept-surrogate form up to their first zero.
#include "engines/exportlibs/ExportPageLayout.h"
#include "platform/base/Utf.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A packed long as read back: negative values are written as 0.
constexpr int32_t PFPagePackedLong(int32_t value)
{
    return value < 0 ? 0 : value;
}

// A packed word as read back: the low 16 bits, 0 when they pass 0x7FFF.
constexpr uint16_t PFPagePackedWord(uint32_t value)
{
    const auto low = static_cast<uint16_t>(value);
    return low > 0x7FFF ? 0 : low;
}

// The same written from a signed value, whose low 16 bits are signed.
constexpr uint16_t PFPagePackedSignedWord(int32_t value)
{
    const auto low = static_cast<int16_t>(static_cast<uint16_t>(value));
    return low < 0 ? 0 : static_cast<uint16_t>(low);
}

// A position or size: false where the reader would refuse it.
constexpr bool PFPageCoordinate(int32_t value, int32_t& out)
{
    out = PFPagePackedLong(value);
    return out <= exportlibs::MaxPageCoordinate;
}

// The most bytes a text of the page may take.
constexpr size_t PFPageMostTextBytes = size_t(1) << 20;

// `units` UTF-16 units as the page's reader gives them; false for a text
// longer than the reader takes.
inline bool PFPageText(const char16_t* text, size_t units, std::string& out)
{
    out.clear();
    if (!text || units == 0)
        return true;
    // A short text is encoded on the stack, so that the result is its own
    // size (most fit the string's own room and take no allocation).
    constexpr size_t ShortUnits = 64;
    uint8_t room[ShortUnits * MaxUtf8BytesPerUnit];
    if (units <= ShortUnits) {
        out.assign(reinterpret_cast<const char*>(room), EncodeUtf8KeepingSurrogates(text, units, room));
    } else {
        out.resize(units * MaxUtf8BytesPerUnit);
        out.resize(EncodeUtf8KeepingSurrogates(text, units, reinterpret_cast<uint8_t*>(out.data())));
    }
    if (const size_t zero = out.find('\0'); zero != std::string::npos)
        out.resize(zero);
    return out.size() <= PFPageMostTextBytes;
}
