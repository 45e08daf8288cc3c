// Record buffers saved with 8-bit strings, converted to the current layout:
// strings through the saved data's code page, other values as they are,
// and damaged plans or buffers refused.
#include "data/state/SavedDataCodePage.h"
#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"
#include "tests/data/state/Cp1252Table.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <cstring>

using namespace statetest;

namespace {

// Builds small saved buffers by hand, describes them with a layout, runs them through
// convertSavedBuffer and compares the bytes that come out. Both buffers begin with a bitmap that
// has one bit for each value, lowest bit first. A layout entry gives the value's type, its width
// in the new buffer, its old offset, its new offset and its bit. Strings are zero-terminated, with
// one or two bytes a character in the old buffer and 16-bit units in the new one.
constexpr int32_t kString = RDFieldDefinition::StringType;
constexpr int32_t kNumber = RDFieldDefinition::NumberType;

class SavedBufferConversionTest : public ReportStateTest {
protected:
    // Converts `old` into a new buffer of `newSize` bytes, first filled
    // with 0xEE so that what the conversion leaves is seen.
    Bytes convert(uint32_t kind, const DSSavedBufferLayout& layout, const Bytes& old, uint32_t newSize,
        uint32_t expected = Status::Ok)
    {
        Bytes converted(newSize, 0xEE);
        EXPECT_EQ(m_state->convertSavedBuffer(kind, layout, old.data(), static_cast<uint32_t>(old.size()),
                      converted.data(), newSize),
            expected);
        return converted;
    }

    // Reads little-endian 16-bit units up to a zero unit or the end of the buffer, so a missing
    // terminator gives a longer string instead of a read past the end. Bytes 0x10 0x04 give
    // U+0410.
    static std::u16string stringAt(const Bytes& buffer, uint32_t offset)
    {
        std::u16string text;
        for (uint32_t at = offset; at + 1 < buffer.size(); at += 2) {
            const auto unit = static_cast<char16_t>(buffer[at] | (buffer[at + 1] << 8));
            if (!unit)
                break;
            text.push_back(unit);
        }
        return text;
    }

    // Bit 10, for example, is mask 0x04 in byte 1.
    static void setBit(Bytes& buffer, uint32_t bit) { buffer[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8)); }

    // Writes the machine-wide setting, so it has to be called before the code page is read. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void setCodePageSetting(DWORD codePage)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr),
            ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, u"SavedDataCodePage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&codePage),
                      sizeof(codePage)),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

TEST_F(SavedBufferConversionTest, EveryByteBecomesWhatTheCodePageSays)
{
    // The expected units come from a table for 1252, so any other page would make the comparisons
    // below meaningless.
    ASSERT_EQ(m_state->getSavedDataCodePage(), 1252u);
    // One field per byte value: the byte and its terminator in the old
    // buffer, a slot of two characters in the new one.
    DSSavedBufferLayout layout;
    layout.bitmapCount = 256;
    // 256 bits take 32 bytes. Byte 0x41 then lies at 32 + 130 = 162 in the old buffer and its slot
    // at 32 + 260 = 292 in the new one.
    const uint32_t bitmap = 32;
    Bytes old(bitmap + 2 * 256, 0);
    for (uint32_t byte = 0; byte < 256; ++byte) {
        layout.fields.push_back({kString, 4, bitmap + 2 * byte, bitmap + 4 * byte, static_cast<uint16_t>(byte)});
        old[bitmap + 2 * byte] = static_cast<uint8_t>(byte);
        setBit(old, byte);
    }
    const Bytes converted = convert(DSReportState::ConstantFormulaBuffer, layout, old, bitmap + 4 * 256);
    EXPECT_TRUE(std::equal(old.begin(), old.begin() + bitmap, converted.begin()));
    for (uint32_t byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        // Byte 0 is itself the terminator, so its string is empty.
        const std::u16string expected = byte ? std::u16string(1, kCp1252Units[byte]) : std::u16string();
        EXPECT_EQ(stringAt(converted, bitmap + 4 * byte), expected);
        EXPECT_EQ(converted[bitmap + 4 * byte + 2], 0);
        EXPECT_EQ(converted[bitmap + 4 * byte + 3], 0);
    }

    // All of them in one string.
    DSSavedBufferLayout one;
    one.bitmapCount = 1;
    // The slot holds 255 characters and a terminator, 256 units of two bytes. Byte 0 is left out
    // because it would end the string.
    one.fields.push_back({kString, 2 * 256, 1, 1, 0});
    Bytes text(1 + 256, 0);
    text[0] = 1;
    std::u16string expected;
    for (uint32_t byte = 1; byte < 256; ++byte) {
        text[byte] = static_cast<uint8_t>(byte);
        expected.push_back(kCp1252Units[byte]);
    }
    EXPECT_EQ(stringAt(convert(DSReportState::RecurringFormulaBuffer, one, text, 1 + 2 * 256), 1), expected);
}

TEST_F(SavedBufferConversionTest, PresentValuesMoveAndAbsentOnesStayEmpty)
{
    // A string of 10 bytes (5 old) then a number, as the plan shifted them.
    DSSavedBufferLayout layout;
    layout.bitmapCount = 3;
    // The string grows from 5 bytes to 10, so each number moves up by 5: from 6 to 11 and from 14
    // to 19. The old tag follows at 22, the new one at 27.
    layout.fields = {{kString, 10, 1, 1, 0}, {kNumber, 8, 6, 11, 1}, {kNumber, 8, 14, 19, 2}};
    Bytes old = {0b011, 'd', 'a', 't', 'a', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9, 0xA1, 0xA2, 0xA3, 0xA4};
    const Bytes row = convert(DSReportState::DatabaseRowBuffer, layout, old, 27 + 4);
    EXPECT_EQ(row[0], 0b011);
    EXPECT_EQ(stringAt(row, 1), u"data");
    EXPECT_EQ(Bytes(row.begin() + 11, row.begin() + 19), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // The absent number is not copied; the row's tag ends the new row.
    EXPECT_EQ(Bytes(row.begin() + 19, row.begin() + 27), Bytes(8, 0));
    EXPECT_EQ(Bytes(row.end() - 4, row.end()), (Bytes{0xA1, 0xA2, 0xA3, 0xA4}));

    // Other buffers have no tag.
    const Bytes formulas = convert(DSReportState::RecurringFormulaBuffer, layout, old, 31);
    // The spare bytes at the end are zeroed, not left at 0xEE.
    EXPECT_EQ(Bytes(formulas.end() - 4, formulas.end()), Bytes(4, 0));
}

TEST_F(SavedBufferConversionTest, AStringIsCutToItsSlot)
{
    DSSavedBufferLayout layout;
    layout.bitmapCount = 2;
    // Eight bytes hold three characters and the terminator. The number is read from its own old
    // offset, 13, so cutting the string does not disturb it.
    layout.fields = {{kString, 8, 1, 1, 0}, {kNumber, 2, 13, 9, 1}};
    Bytes old = {0b11, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 0, 0x34, 0x12};
    const Bytes converted = convert(DSReportState::ConstantFormulaBuffer, layout, old, 11);
    EXPECT_EQ(stringAt(converted, 1), u"abc");
    EXPECT_EQ(converted[7], 0);
    EXPECT_EQ(converted[8], 0);
    EXPECT_EQ(converted[9], 0x34);
    EXPECT_EQ(converted[10], 0x12);
}

TEST_F(SavedBufferConversionTest, AnEmptyStringInAWideSlotKeepsWhatFollowsIt)
{
    // An older writer's stand-in for a value kept outside the buffer: an
    // empty string followed by the value's place.
    Bytes old(1 + 600, 0);
    old[0] = 0b11;
    // Twenty marked bytes are four more than the conversion keeps, so the checks below also show
    // where the copy stops.
    for (uint32_t i = 0; i < 20; ++i)
        old[2 + i] = static_cast<uint8_t>(0x40 + i);
    old[301] = 0;
    // This byte follows the second empty string and must not turn up in the new buffer.
    old[302] = 0x55;
    DSSavedBufferLayout layout;
    layout.bitmapCount = 2;
    layout.fields = {{kString, 512, 1, 1, 0}, {kString, 14, 301, 513, 1}};
    const Bytes converted = convert(DSReportState::ConstantFormulaBuffer, layout, old, 513 + 14);
    EXPECT_EQ(converted[1], 0);
    EXPECT_EQ(converted[2], 0);
    // The terminator grows from one byte to two, so the 16 bytes kept move from offset 2 to offset
    // 3. Together they need 18 bytes, which the second slot of 14 does not have.
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(converted[3 + i], 0x40 + i) << i;
    EXPECT_EQ(converted[19], 0);
    // A slot narrower than that keeps nothing but the empty string.
    EXPECT_EQ(Bytes(converted.begin() + 513, converted.end()), Bytes(14, 0));
}

TEST_F(SavedBufferConversionTest, TheBufferMayBeConvertedInPlace)
{
    DSSavedBufferLayout layout;
    layout.bitmapCount = 2;
    layout.fields = {{kString, 6, 1, 1, 0}, {kNumber, 4, 4, 7, 1}};
    Bytes buffer = {0b11, 'x', 'y', 0, 0xDE, 0xAD, 0xBE, 0xEF, 0, 0, 0};
    // The new layout overlaps the old one: 'x' written as two bytes covers the old 'y' at 2, and
    // the string's slot runs over the number at 4. No old byte may be overwritten before it has
    // been used.
    ASSERT_EQ(m_state->convertSavedBuffer(DSReportState::RecurringFormulaBuffer, layout, buffer.data(), 8,
                  buffer.data(), static_cast<uint32_t>(buffer.size())),
        Status::Ok);
    EXPECT_EQ(buffer, (Bytes{0b11, 'x', 0, 'y', 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF}));
}

TEST_F(SavedBufferConversionTest, ADamagedPlanOrBufferLeavesAnEmptyBuffer)
{
    // All three bits are set, so an entry for bits 0 to 2 counts as present and its offsets are
    // checked.
    const Bytes old = {0b111, 'a', 0, 1, 2, 3, 4};
    struct Case {
        const char* what;
        uint32_t kind;
        DSSavedBufferLayout layout;
        uint32_t oldSize;
        uint32_t newSize;
    };
    // The sizes miss narrowly: 60 bits need 8 bytes of 7, 20 bits need 3 of 2, and a number of 4
    // bytes at 14 ends at 18 of 16. 0xFFFFFFF8 + 8 is 0 in 32 bits, so a plain check of the end
    // would let that offset through. A string slot needs two bytes for its terminator alone, and a
    // row needs its bitmap byte plus 4 bytes of tag.
    const Case cases[] = {
        {"a bitmap longer than the old buffer", 2, {60, {}}, 7, 16},
        {"a bitmap longer than the new buffer", 2, {20, {}}, 7, 2},
        {"a bit past the bitmap", 2, {3, {{kNumber, 1, 3, 3, 3}}}, 7, 16},
        {"a value past the new buffer", 2, {3, {{kNumber, 4, 3, 14, 1}}}, 7, 16},
        {"a value past the old buffer", 2, {3, {{kNumber, 8, 3, 3, 1}}}, 7, 16},
        {"an offset that wraps around", 2, {3, {{kNumber, 8, 3, 0xFFFFFFF8u, 1}}}, 7, 16},
        {"a string past the old buffer", 2, {3, {{kString, 4, 7, 3, 0}}}, 7, 16},
        {"a string slot without room for its terminator", 2, {3, {{kString, 1, 1, 3, 0}}}, 7, 16},
        {"a row without its tag", 1, {3, {}}, 3, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes converted(c.newSize, 0xEE);
        // Without this, the error left by the case before could satisfy the last check.
        ClearCurrentError();
        EXPECT_EQ(m_state->convertSavedBuffer(c.kind, c.layout, old.data(), c.oldSize, converted.data(), c.newSize),
            Status::InvalidTlvRecord);
        // The bitmap is zeroed too, so no bit claims a value that was not converted.
        EXPECT_EQ(converted, Bytes(c.newSize, 0));
        EXPECT_EQ(reporttest::currentErrorCode(), Status::InvalidTlvRecord);
    }
    // A bit that is clear names no value: its place is never looked at.
    DSSavedBufferLayout unused{3, {{kNumber, 8, 3, 0xFFFFFFF8u, 1}}};
    // Bit 1, the one the entry names, is clear here.
    const Bytes absent = {0b101, 'a', 0, 1, 2, 3, 4};
    EXPECT_EQ(convert(2, unused, absent, 16), (Bytes{0b101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Kinds 1 and 2 are accepted one at a time, but their sum 3 is not. An unknown kind gets
    // another status than damaged data.
    for (uint32_t kind : {0u, 3u, 16u}) {
        Bytes converted(16, 0xEE);
        EXPECT_EQ(m_state->convertSavedBuffer(kind, {}, old.data(), 7, converted.data(), 16), Status::NotSupported);
    }
    EXPECT_EQ(m_state->convertSavedBuffer(2, {}, nullptr, 7, nullptr, 0), Status::NotSupported);
}

TEST_F(SavedBufferConversionTest, TheCodePageIsASetting)
{
    struct Case {
        DWORD setting;
        uint32_t codePage;
    };
    // 1251 and 932 are taken as they are. UTF-8 (65001), 0 and the unknown 4711 fall back to 1252.
    for (const Case& c : {Case{1251, 1251}, Case{932, 932}, Case{65001, 1252}, Case{0, 1252}, Case{4711, 1252}}) {
        SCOPED_TRACE(c.setting);
        setCodePageSetting(c.setting);
        EXPECT_EQ(GetSavedDataCodePage(), c.codePage);
    }
    setCodePageSetting(1251);
    // Made after the setting is written, so that it takes up 1251.
    DSReportState state(m_report.definition);
    EXPECT_EQ(state.getSavedDataCodePage(), 1251u);
    DSSavedBufferLayout layout{1, {{kString, 6, 1, 1, 0}}};
    const Bytes old = {1, 0xC0, 0xFF, 0};
    Bytes converted(7, 0);
    ASSERT_EQ(state.convertSavedBuffer(8, layout, old.data(), 4, converted.data(), 7), Status::Ok);
    EXPECT_EQ(stringAt(converted, 1), u"\u0410\u044F");

    // A double-byte code page keeps a character's two bytes together.
    state.setSavedDataCodePage(932);
    // Three old bytes become two units, 0x82 0xA0 being one character, and with the terminator
    // they fill the slot of 6 bytes exactly.
    const Bytes japanese = {1, 0x82, 0xA0, 'A', 0};
    ASSERT_EQ(state.convertSavedBuffer(8, layout, japanese.data(), 5, converted.data(), 7), Status::Ok);
    EXPECT_EQ(stringAt(converted, 1), u"\u3042A");
    // A page set directly is not replaced by 1252 as the setting is; the conversion refuses it.
    state.setSavedDataCodePage(4711);
    EXPECT_EQ(state.convertSavedBuffer(8, layout, japanese.data(), 5, converted.data(), 7), Status::NotSupported);
}

} // namespace
