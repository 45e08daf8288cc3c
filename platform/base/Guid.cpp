/*
 * Converts GUIDs to and from their braced hexadecimal text. Parsing moves one position through the
 * text by small helpers that each report failure, so the first mismatch ends it.
 */
#include "platform/base/Guid.h"

#include "platform/base/HexDigits.h"

namespace {

// Takes the highest digit first and keeps leading zeros: 0x1F with 4 digits shifts by 12, 8, 4 and
// 0 and gives 001F.
void appendHex(std::u16string& out, uint64_t value, int digits)
{
    static const char16_t hex[] = u"0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(hex[(value >> shift) & 0xF]);
}

// Needs exactly `digits` digits and leaves `pos` just after them. Each digit shifts the value by
// four bits, so "1F" goes from 1 to 0x1F.
bool readHex(std::u16string_view text, size_t& pos, int digits, uint64_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i, ++pos) {
        if (pos >= text.size())
            return false;
        int digit = HexDigitValue(text[pos]);
        if (digit < 0)
            return false;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return true;
}

bool expect(std::u16string_view text, size_t& pos, char16_t c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

std::u16string GuidToString(const GUID& guid)
{
    std::u16string out = u"{";
    appendHex(out, guid.Data1, 8);
    out.push_back(u'-');
    appendHex(out, guid.Data2, 4);
    out.push_back(u'-');
    appendHex(out, guid.Data3, 4);
    out.push_back(u'-');
    appendHex(out, guid.Data4[0], 2);
    appendHex(out, guid.Data4[1], 2);
    out.push_back(u'-');
    for (int i = 2; i < 8; ++i)
        appendHex(out, guid.Data4[i], 2);
    out.push_back(u'}');
    return out;
}

bool GuidFromString(std::u16string_view text, GUID& guid)
{
    size_t pos = 0;
    uint64_t value = 0;
    GUID result;
    if (!expect(text, pos, u'{') || !readHex(text, pos, 8, value))
        return false;
    // Eight digits fill at most 32 bits, so the cast loses nothing; the same holds for the
    // narrower fields below.
    result.Data1 = static_cast<uint32_t>(value);
    if (!expect(text, pos, u'-') || !readHex(text, pos, 4, value))
        return false;
    result.Data2 = static_cast<uint16_t>(value);
    if (!expect(text, pos, u'-') || !readHex(text, pos, 4, value))
        return false;
    result.Data3 = static_cast<uint16_t>(value);
    if (!expect(text, pos, u'-'))
        return false;
    for (int i = 0; i < 8; ++i) {
        // The last dash stands between the second and third bytes of Data4.
        if (i == 2 && !expect(text, pos, u'-'))
            return false;
        if (!readHex(text, pos, 2, value))
            return false;
        result.Data4[i] = static_cast<uint8_t>(value);
    }
    // Text after the closing brace is refused too. `guid` is assigned only once everything has
    // matched, so a failed parse leaves the caller's value unchanged.
    if (!expect(text, pos, u'}') || pos != text.size())
        return false;
    guid = result;
    return true;
}
