/*
 * Checks the memory layout and the edge cases of the BSTR functions: a byte count ahead of the
 * text, a terminator behind it, and lengths that come from the count and not from a search for a
 * zero.
 */
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

// Reads the four bytes just before the first character, where a BSTR keeps its length in bytes;
// memcpy avoids reading them through a pointer of another type.
uint32_t storedPrefix(BSTR text)
{
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof(bytes), sizeof(bytes));
    return bytes;
}

TEST(BstrTest, CopiesCarryTheirByteLengthAndATerminator)
{
    BSTR text = SysAllocString(u"Lumora");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"Lumora");
    EXPECT_EQ(SysStringLen(text), 6u);
    EXPECT_EQ(SysStringByteLen(text), 12u);
    EXPECT_EQ(storedPrefix(text), 12u);
    SysFreeString(text);

    text = SysAllocString(u"");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 0u);
    EXPECT_EQ(text[0], 0);
    SysFreeString(text);
}

TEST(BstrTest, CountedCopiesKeepEmbeddedNulsAndZeroWithoutText)
{
    // The count of 3 stops before 'c', so a zero at index 3 can only be the added terminator.
    const char16_t source[] = {u'a', 0, u'b', u'c'};
    BSTR text = SysAllocStringLen(source, 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), std::u16string(source, 3));
    EXPECT_EQ(text[3], 0);
    SysFreeString(text);

    text = SysAllocStringLen(nullptr, 4);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 4u);
    // The bound includes index 4, the terminator behind the four zeroed units.
    for (UINT i = 0; i <= 4; ++i)
        EXPECT_EQ(text[i], 0);
    SysFreeString(text);
}

TEST(BstrTest, NullIsTheEmptyStringAndOversizedLengthsFail)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    // The byte length would not fit the 32-bit prefix.
    EXPECT_EQ(SysAllocStringLen(nullptr, std::numeric_limits<UINT>::max()), nullptr);
    // Twice 0x80000000 is 2^32, which would wrap to 0 in 32 bits and pass for a tiny allocation.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
}

} // namespace
