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
