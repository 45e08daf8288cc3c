#include "platform/storage/format/ElementName.h"

#include "platform/storage/format/CompoundFileFormat.h"
#include "platform/storage/interfaces/StorageErrors.h"


namespace cfb {

namespace {

// Lower-case code units and the distance to their upper case. A stride of 2
// covers the blocks where upper and lower case alternate.
struct CaseRange {
    char16_t first;
    char16_t last;
    int32_t delta;
    uint8_t stride;
};

constexpr CaseRange caseRanges[] = {
    {0x0061, 0x007A, -0x20, 1},
    {0x00B5, 0x00B5, 0x039C - 0x00B5, 1},
    {0x00E0, 0x00F6, -0x20, 1},
    {0x00F8, 0x00FE, -0x20, 1},
    {0x00FF, 0x00FF, 0x0178 - 0x00FF, 1},
    {0x0101, 0x012F, -1, 2},
    {0x0133, 0x0137, -1, 2},
    {0x013A, 0x0148, -1, 2},
    {0x014B, 0x0177, -1, 2},
    {0x017A, 0x017E, -1, 2},
    {0x03AC, 0x03AC, 0x0386 - 0x03AC, 1},
    {0x03AD, 0x03AF, 0x0388 - 0x03AD, 1},
    {0x03B1, 0x03C1, -0x20, 1},
    {0x03C2, 0x03C2, 0x03A3 - 0x03C2, 1},
    {0x03C3, 0x03CB, -0x20, 1},
    {0x03CC, 0x03CC, 0x038C - 0x03CC, 1},
    {0x03CD, 0x03CE, 0x038E - 0x03CD, 1},
    {0x0430, 0x044F, -0x20, 1},
    {0x0450, 0x045F, -0x50, 1},
    {0x0461, 0x0481, -1, 2},
    {0x048B, 0x04BF, -1, 2},
    {0x04D1, 0x04FF, -1, 2},
    {0x0561, 0x0586, -0x30, 1},
    {0x1E01, 0x1E95, -1, 2},
    {0x1EA1, 0x1EFF, -1, 2},
    {0xFF41, 0xFF5A, -0x20, 1},
};

bool forbiddenInName(char16_t unit)
{
    return unit == u'\\' || unit == u'/' || unit == u':' || unit == u'!';
}

} // namespace

HRESULT CheckElementName(const char16_t* name, std::u16string& checked)
{
    if (!name)
        return STG_E_INVALIDPOINTER;
    // Never look further than one unit past the longest name, so that an
    // unterminated buffer is not read to its end.
    size_t length = 0;
    while (length <= MaxNameLength && name[length] != 0) {
        if (forbiddenInName(name[length]))
            return STG_E_INVALIDNAME;
        ++length;
    }
    if (length == 0 || length > MaxNameLength)
        return STG_E_INVALIDNAME;
    checked.assign(name, length);
    return S_OK;
}

namespace {

// Every unit's upper case, made once from the ranges: names are compared
// unit by unit on every lookup, so this is on the hot path.
struct UpperCaseTable {
    char16_t upper[0x10000];

    UpperCaseTable()
    {
        for (uint32_t unit = 0; unit < 0x10000; ++unit)
            upper[unit] = static_cast<char16_t>(unit);
        for (const CaseRange& range : caseRanges) {
            for (uint32_t unit = range.first; unit <= range.last; unit += range.stride)
                upper[unit] = static_cast<char16_t>(static_cast<int32_t>(unit) + range.delta);
        }
    }
};

const UpperCaseTable& upperCaseTable()
{
    static const UpperCaseTable table;
    return table;
}

} // namespace

char16_t UpcaseNameUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
    return upperCaseTable().upper[unit];
}

int CompareElementNames(std::u16string_view left, std::u16string_view right)
{
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    for (size_t i = 0; i < left.size(); ++i) {
        char16_t a = UpcaseNameUnit(left[i]);
        char16_t b = UpcaseNameUnit(right[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

} // namespace cfb
