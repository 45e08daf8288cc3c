// The value buffers' building blocks: the two presence-bitmap rules, the
// bits, the long-value marker, slot widths, defaults and bounded texts.
#include "data/records/RecordSlots.h"
#include "data/values/DataValueTypes.h"
#include "tests/data/records/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using recordtest::Bytes;

struct BitmapCase {
    uint32_t count;
    uint32_t formulaBytes;
    uint32_t rowBytes;
};

TEST(RecordSlotsTest, BitmapSizesFollowTheirTwoRules)
{
    // Formula buffers round up; database rows take c / 8 + 1, a byte more
    // whenever c is a multiple of 8.
    const BitmapCase cases[] = {{0, 0, 1}, {1, 1, 1}, {7, 1, 1}, {8, 1, 2}, {9, 2, 2}, {16, 2, 3}, {17, 3, 3}};
    for (const BitmapCase& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(FormulaBitmapSize(c.count), c.formulaBytes);
        EXPECT_EQ(DatabaseRowBitmapSize(c.count), c.rowBytes);
    }
}

TEST(RecordSlotsTest, PresenceBitsAreLeastSignificantFirstAndBounded)
{
    uint8_t bitmap[2] = {0, 0};
    EXPECT_TRUE(SetPresenceBit(bitmap, 2, 0, true));
    EXPECT_TRUE(SetPresenceBit(bitmap, 2, 9, true));
    EXPECT_EQ(bitmap[0], 0x01);
    EXPECT_EQ(bitmap[1], 0x02);
    EXPECT_TRUE(TestPresenceBit(bitmap, 2, 9));
    EXPECT_FALSE(TestPresenceBit(bitmap, 2, 8));
    // A bit whose byte lies outside the buffer is absent and cannot be set.
    EXPECT_FALSE(TestPresenceBit(bitmap, 2, 16));
    EXPECT_FALSE(SetPresenceBit(bitmap, 2, 16, true));
    EXPECT_TRUE(SetPresenceBit(bitmap, 2, 9, false));
    EXPECT_EQ(bitmap[1], 0x00);
}

TEST(RecordSlotsTest, TheMarkerIsRecognisedInSlotsOf512BytesAndMore)
{
    Bytes slot(600, 0);
    WriteBlockMarker(slot.data());
    const Bytes expected = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Bytes(slot.begin(), slot.begin() + 6), expected);
    EXPECT_TRUE(IsBlockMarker(512, slot.data()));
    EXPECT_TRUE(IsBlockMarker(600, slot.data()));
    EXPECT_FALSE(IsBlockMarker(511, slot.data()));
    EXPECT_TRUE(SlotHoldsMarker(slot.data(), 6));
    EXPECT_FALSE(SlotHoldsMarker(slot.data(), 5));
    slot[5] = 0xFE;
    EXPECT_FALSE(IsBlockMarker(512, slot.data()));
}

struct DefaultCase {
    int32_t type;
    Bytes bytes;
};

TEST(RecordSlotsTest, DefaultsByType)
{
    const DefaultCase cases[] = {{DSValueType::Int8, {0}}, {DSValueType::UInt32, {0, 0, 0, 0}},
        {DSValueType::Number, Bytes(8, 0)}, {DSValueType::Currency, Bytes(8, 0)}, {DSValueType::Boolean, {0, 0}},
        {DSValueType::Date, Bytes(4, 0xFF)}, {DSValueType::Time, Bytes(4, 0xFF)},
        {DSValueType::DateTime, Bytes(8, 0xFF)}, {DSValueType::String, {0, 0}},
        {DSValueType::PersistentMemo, {0, 0}}};
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.type);
        uint32_t size = 99;
        const auto* bytes = static_cast<const uint8_t*>(DefaultValueBytes(c.type, size));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(Bytes(bytes, bytes + size), c.bytes);
    }
    uint32_t size = 99;
    EXPECT_EQ(DefaultValueBytes(DSValueType::Blob, size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(RecordSlotsTest, TextsAreBoundedByTheirSlot)
{
    Bytes text = recordtest::textBytes(u"abc");
    EXPECT_EQ(BoundedTextSize(text.data(), 100), 8u);
    // Without a terminator inside the bound, the last whole character
    // stands for it.
    EXPECT_EQ(BoundedTextSize(text.data(), 5), 4u);
    ASSERT_TRUE(TerminateTextWithin(text.data(), 4));
    EXPECT_EQ(recordtest::textOf(text.data()), u"a");
    EXPECT_FALSE(TerminateTextWithin(text.data(), 1));

    Bytes slot(6, 0xAA);
    const Bytes longer = recordtest::textBytes(u"abcdef");
    ASSERT_TRUE(CopyTextIntoSlot(slot.data(), 6, longer.data(), static_cast<uint32_t>(longer.size())));
    EXPECT_EQ(recordtest::textOf(slot.data()), u"ab");
}

// The units a text-ending case lays out before its bound: the units that
// are no terminator though one of their bytes is zero, and 0x8000, whose
// high bit alone is set.
struct TextEndCase {
    const char16_t* units;
    uint32_t maxBytes;
    // The size TerminateTextWithin finds: (length + 1) x 2, or the bound's
    // whole units when the text has no terminator inside it.
    uint32_t size;
};

TEST(RecordSlotsTest, ATextIsEndedAtItsFirstZeroUnitWhereverItLies)
{
    // Longer texts go past four units a word; each is tried at every
    // alignment within a patterned buffer, whose bytes past the bound must
    // stay as they were.
    const TextEndCase cases[] = {
        {u"", 2, 2},
        {u"", 9, 2},
        {u"a", 1, 0},
        {u"abc", 8, 8},
        {u"abc", 6, 6},
        {u"abcd", 10, 10},
        {u"abcd", 8, 8},
        {u"abcdefg", 16, 16},
        {u"abcdefgh", 18, 18},
        {u"abcdefgh", 17, 16},
        {u"abcdefghijk", 24, 24},
        {u"abcdefghijk", 13, 12},
        {u"\u0100\u0200\u0300\u0400\u0500", 12, 12},
        {u"\u8000\u8001\u8000\u8001\u8000\u0001", 14, 14},
        {u"\u0001\u0001\u0001\u0001\u0001\u0001\u0001", 16, 16},
        {u"\u00ff\uff00\uffff\u7fff\u0080", 12, 12},
        {u"\u8000\u0100", 5, 4},
        {u"abcdefghijklmno", 40, 32},
        {u"abcdefghijklmnop", 34, 34},
        {u"abcdefghijklmnopqrst", 33, 32},
        {u"abcdefghijklmnopqrstu", 48, 44},
        {u"abcdefghijklmnopqrstuvw\u8000", 48, 48},
    };
    for (const TextEndCase& c : cases) {
        for (size_t shift = 0; shift < 8; ++shift) {
            SCOPED_TRACE(testing::Message() << "bound " << c.maxBytes << " shift " << shift);
            const Bytes text = recordtest::textBytes(c.units);
            Bytes buffer(64, 0xA5);
            std::memcpy(buffer.data() + shift, text.data(), text.size());
            Bytes expected = buffer;
            if (c.size >= 2) {
                expected[shift + c.size - 2] = 0;
                expected[shift + c.size - 1] = 0;
            }
            EXPECT_EQ(BoundedTextSize(buffer.data() + shift, c.maxBytes), c.size);
            EXPECT_EQ(TerminateTextWithin(buffer.data() + shift, c.maxBytes), c.size >= 2);
            EXPECT_EQ(buffer, expected);
        }
    }
}

class RecordSlotWidthTest : public recordtest::RecordTest {};

TEST_F(RecordSlotWidthTest, WidthsByKindAndCap)
{
    RDDatabaseFieldDefinition* name = databaseField(u"Name", DSValueType::String, 2000);
    RDDatabaseFieldDefinition* shortName = databaseField(u"Code", DSValueType::String, 20);
    RDDatabaseFieldDefinition* amount = databaseField(u"Amount", DSValueType::Number);
    RDDatabaseFieldDefinition* notes = databaseField(u"Notes", DSValueType::PersistentMemo);
    RDDatabaseFieldDefinition* picture = databaseField(u"Picture", DSValueType::Blob);
    EXPECT_EQ(RecordSlotWidth(name, true), 512u);
    EXPECT_EQ(RecordSlotWidth(name, false), 2000u);
    EXPECT_EQ(RecordSlotWidth(shortName, true), 20u);
    EXPECT_EQ(RecordSlotWidth(amount, true), 8u);
    EXPECT_EQ(RecordSlotWidth(notes, true), 4u);
    EXPECT_EQ(RecordSlotWidth(picture, false), 4u);
    EXPECT_EQ(RecordSlotWidth(nullptr, true), 0u);
    EXPECT_TRUE(HoldsTextInSlot(groupName(0)));
    EXPECT_FALSE(HoldsTextInSlot(amount));
}

} // namespace
