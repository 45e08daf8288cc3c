// The result slot's inline stores fill the block exactly as the full
// store does, whatever block the slot held before, or leave it alone.
#include "formula/interpreter/FLFormulaResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The room is reserved before the bytes are assigned, so the block ends up with size bytes and
// space for at least capacity of them. A block of 40 bytes with room for 200 stands for a slot
// that once held a longer result.
std::vector<uint8_t> filledBlock(size_t size, size_t capacity, uint8_t filler)
{
    std::vector<uint8_t> block;
    block.reserve(capacity);
    block.assign(size, filler);
    return block;
}

// Each text is stored at each capacity over each earlier block, and the full store into a fresh
// slot is the reference. Size, cut and terminator must all agree, so a stale byte or a wrong
// length shows as a block mismatch.
TEST(FLFormulaResultTest, AStringStoredInPlaceFillsTheBlockAsTheFullStoreDoes)
{
    // With those of a length at each edge of the copies a short text takes.
    const std::u16string texts[] = {
        u"", u"a", u"Order large", u"abcdefghijklmnopqrstuvwxyz0123456789", u"ab\U0001F600cd", u"abc\U0001F600",
        u"ab", u"abc", u"abcdefg", u"abcdefgh", u"abcdefghijklmno", u"abcdefghijklmnop",
    };
    // A text takes two bytes per UTF-16 unit and a two-byte terminator: "Order large" needs 11 * 2
    // + 2 = 24 and the 36-character text 74. The list therefore has capacities at, below and above
    // an exact fit, odd ones that end inside a unit, and ones too small for even one character.
    const uint32_t capacities[] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 24, 25, 26, 74, 512};
    // The block the slot held: none, a short one, one with room to spare
    // and stale bytes, one of exactly a text's size.
    const std::vector<uint8_t> earlier[] = {
        {}, filledBlock(2, 2, 0x55), filledBlock(8, 8, 0x11), filledBlock(40, 200, 0xAA), filledBlock(24, 24, 0x77),
    };
    for (const std::u16string& text : texts) {
        FLEvalValue value;
        value.kind = FLEvalKind::String;
        value.text = CString(text);
        for (const uint32_t capacity : capacities) {
            for (const std::vector<uint8_t>& before : earlier) {
                SCOPED_TRACE(CString(text).ToUtf8() + " capacity " + std::to_string(capacity) + " over " +
                             std::to_string(before.size()) + " bytes");
                FLFormulaResult full;
                ASSERT_EQ(StoreFormulaResult(value, capacity, full), 0u);
                FLFormulaResult inPlace;
                // The slot starts with another kind, so a store that fills the block but forgets
                // the kind is caught.
                inPlace.kind = FLEvalKind::Number;
                // Copying a vector carries over its bytes but not its spare capacity, so the room
                // is reserved first; the assignment then reuses it.
                inPlace.block.reserve(before.capacity());
                inPlace.block = before;
                ASSERT_EQ(StoreFormulaResultInPlace(value, capacity, inPlace), 0u);
                EXPECT_EQ(inPlace.kind, FLEvalKind::String);
                EXPECT_EQ(inPlace.block, full.block);
                EXPECT_EQ(inPlace.readString(), full.readString());
                // Even capacities 0 and 1 must give a block with a whole terminator. This check
                // also keeps the two subscripts below from wrapping around on an empty block.
                ASSERT_GE(full.block.size(), 2u);
                EXPECT_EQ(full.block[full.block.size() - 1], 0u);
                EXPECT_EQ(full.block[full.block.size() - 2], 0u);
            }
        }
    }
}

// `store` puts `value` over a slot of `slotKind` and `blockSize` bytes in
// place exactly when `inPlace`: then as the full store would, else leaving
// the slot untouched.
void expectStoredInPlaceAsInFull(bool (*store)(const FLEvalValue&, FLFormulaResult&), const FLEvalValue& value,
    uint32_t slotKind, size_t blockSize, bool inPlace)
{
    // The filler 0xAA is no byte pattern the stores are expected to leave, so a byte they skip
    // differs from the fully stored block.
    FLFormulaResult slot;
    slot.kind = slotKind;
    slot.block.assign(blockSize, 0xAA);
    const FLFormulaResult before = slot;
    ASSERT_EQ(store(value, slot), inPlace);
    if (!inPlace) {
        EXPECT_EQ(slot.kind, before.kind) << "the slot is untouched";
        EXPECT_EQ(slot.block, before.block);
        return;
    }
    FLFormulaResult full;
    ASSERT_EQ(StoreFormulaResult(value, 512, full), 0u);
    EXPECT_EQ(slot.kind, full.kind);
    EXPECT_EQ(slot.block, full.block);
}

// The accepted cases need both an amount kind and a block of exactly eight bytes; the rows break
// one condition at a time. A refused store must report false and change nothing, since its caller
// still has to do the full store.
TEST(FLFormulaResultTest, AnAmountIsStoredInPlaceOnlyOverABlockOfEightBytes)
{
    struct Case {
        const char* name;
        uint32_t kind;
        size_t blockSize;
        bool inPlace;
    };
    const Case cases[] = {
        {"a number over 8 bytes", FLEvalKind::Number, 8, true},
        {"a currency amount over 8 bytes", FLEvalKind::Currency, 8, true},
        {"a number over no block", FLEvalKind::Number, 0, false},
        {"a number over 10 bytes", FLEvalKind::Number, 10, false},
        {"an integer over 8 bytes", FLEvalKind::Integer, 8, false},
        {"a date over 8 bytes", FLEvalKind::Date, 8, false},
        {"a string over 8 bytes", FLEvalKind::String, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FLEvalValue value;
        value.kind = c.kind;
        // Every member gets a value whatever the kind, so a store that reads the wrong member
        // writes visibly wrong bytes.
        value.amount = -1234.5;
        value.integer = 7;
        value.date = 730000;
        value.text = u"abc";
        expectStoredInPlaceAsInFull(StoreAmountInPlace, value, FLEvalKind::Boolean, c.blockSize, c.inPlace);
    }
}

// The same bargain for Booleans, with two bytes as the only fitting size. False matters as much as
// true here: its zero bytes have to replace the filler, not merely be assumed.
TEST(FLFormulaResultTest, ABooleanIsStoredInPlaceOnlyOverABlockOfTwoBytes)
{
    struct Case {
        const char* name;
        uint32_t kind;
        uint8_t boolean;
        size_t blockSize;
        bool inPlace;
    };
    const Case cases[] = {
        {"true over 2 bytes", FLEvalKind::Boolean, 1, 2, true},
        {"false over 2 bytes", FLEvalKind::Boolean, 0, 2, true},
        {"true over no block", FLEvalKind::Boolean, 1, 0, false},
        {"true over 8 bytes", FLEvalKind::Boolean, 1, 8, false},
        {"a number over 2 bytes", FLEvalKind::Number, 1, 2, false},
        {"an integer over 2 bytes", FLEvalKind::Integer, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FLEvalValue value;
        value.kind = c.kind;
        value.boolean = c.boolean;
        value.amount = 2.5;
        value.integer = 7;
        expectStoredInPlaceAsInFull(StoreBooleanInPlace, value, FLEvalKind::Number, c.blockSize, c.inPlace);
    }
}

// A condition evaluated for every record overwrites the block of the
// record before: each result reads back as its own, not the last one's.
TEST(FLFormulaResultTest, BooleansStoredInTurnInOneSlotReadBackEachAsItself)
{
    FLFormulaResult slot;
    FLEvalValue value;
    value.kind = FLEvalKind::Boolean;
    // The full store comes first because it gives the slot its two-byte block; over an empty slot
    // the in-place store would return false.
    ASSERT_EQ(StoreFormulaResult(value, 512, slot), 0u);
    for (const bool expected : {true, false, false, true, false}) {
        value.boolean = expected ? 1 : 0;
        ASSERT_TRUE(StoreBooleanInPlace(value, slot));
        // The variable starts as the opposite of the expected answer, so a reader that succeeds
        // without writing it fails the comparison.
        bool read = !expected;
        ASSERT_TRUE(slot.readBoolean(read));
        EXPECT_EQ(read, expected);
    }
}

TEST(FLFormulaResultTest, AValueReadBackIsTheValueStored)
{
    struct Case {
        const char* name;
        FLEvalValue value;
    };
    // Builds one value of the given kind and lets the row set only the members that kind uses,
    // leaving the others at their defaults.
    auto made = [](uint32_t kind, auto fill) {
        FLEvalValue value;
        value.kind = kind;
        fill(value);
        return value;
    };
    const Case cases[] = {
        {"a number", made(FLEvalKind::Number, [](FLEvalValue& v) { v.amount = -1234.5; })},
        {"a currency", made(FLEvalKind::Currency, [](FLEvalValue& v) { v.amount = 0.01; })},
        {"true", made(FLEvalKind::Boolean, [](FLEvalValue& v) { v.boolean = 1; })},
        {"false", made(FLEvalKind::Boolean, [](FLEvalValue& v) { v.boolean = 0; })},
        {"a date", made(FLEvalKind::Date, [](FLEvalValue& v) { v.date = 2461041; })},
        {"a time", made(FLEvalKind::Time, [](FLEvalValue& v) { v.time = 86399; })},
        {"a date-time", made(FLEvalKind::DateTime, [](FLEvalValue& v) {
             v.date = 2451545;
             v.time = 43200;
         })},
        {"a text", made(FLEvalKind::String, [](FLEvalValue& v) { v.text = CString(u"ab\U0001F600cd"); })},
        {"an empty text", made(FLEvalKind::String, [](FLEvalValue& v) { v.text = CString(u""); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FLFormulaResult result;
        ASSERT_EQ(StoreFormulaResult(c.value, 512, result), 0u);
        FLEvalValue read;
        ASSERT_TRUE(result.readValue(read));
        EXPECT_EQ(read.kind, c.value.kind);
        switch (c.value.kind) {
        case FLEvalKind::Number:
        case FLEvalKind::Currency:
            EXPECT_EQ(read.amount, c.value.amount);
            break;
        case FLEvalKind::Boolean:
            EXPECT_EQ(read.boolean, c.value.boolean);
            break;
        case FLEvalKind::String:
            EXPECT_EQ(read.text, c.value.text);
            break;
        default:
            // A time carries no date and a date no time, so each check is skipped for the kind
            // that lacks the part; a date-time goes through both.
            if (c.value.kind != FLEvalKind::Time) {
                EXPECT_EQ(read.date, c.value.date);
            }
            if (c.value.kind != FLEvalKind::Date) {
                EXPECT_EQ(read.time, c.value.time);
            }
        }
    }
    // Nothing held, or a block cut short, reads as no value.
    FLFormulaResult none;
    FLEvalValue read;
    EXPECT_FALSE(none.readValue(read));
    FLFormulaResult cut;
    cut.kind = FLEvalKind::DateTime;
    // A date-time needs two four-byte words, and four bytes hold only the first, so the read must
    // fail instead of giving a date alone.
    cut.block.assign(4, 0);
    EXPECT_FALSE(cut.readValue(read));
}

// The readers take the block's bytes as little-endian words, whatever the
// machine: the second word of a date-time is bytes 4 to 7.
TEST(FLFormulaResultTest, TheReadersTakeTheBlockAsLittleEndianBytes)
{
    FLFormulaResult result;
    result.kind = FLEvalKind::DateTime;
    result.block = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    FLEvalValue read;
    ASSERT_TRUE(result.readValue(read));
    EXPECT_EQ(read.date, 0x04030201u);
    EXPECT_EQ(read.time, 0x08070605u);
    // Word 2 would be bytes 8 to 11, just after the eight held.
    uint32_t word = 0;
    EXPECT_FALSE(result.readWord(2, word)) << "past the block";

    // 1234.5 is 0x40934A0000000000 as an f64.
    result.kind = FLEvalKind::Currency;
    result.block = {0x00, 0x00, 0x00, 0x00, 0x00, 0x4A, 0x93, 0x40};
    double amount = 0;
    ASSERT_TRUE(result.readNumber(amount));
    EXPECT_EQ(amount, 1234.5);
    // Seven bytes are left, one short of a double.
    result.block.pop_back();
    EXPECT_FALSE(result.readNumber(amount)) << "a block cut short";
}

} // namespace
