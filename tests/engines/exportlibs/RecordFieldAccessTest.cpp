// The little-endian field access every record of the export protocol goes
// through: each width writes only its own bytes, low byte first, and a
// field that does not fit its record is neither written nor read.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// No value written in the cases below contains this byte or a zero byte, so a stray write or a
// cleared byte shows up in the comparison.
constexpr uint8_t Untouched = 0xEE;

struct FieldCase {
    const char* what;
    uint32_t size;
    uint32_t offset;
    // Counted in bytes. Widths 1 to 4 are taken; the cases with 0 and 5 expect no write at all,
    // not a write cut to four bytes.
    uint32_t width;
    uint32_t value;
    // The record's bytes after the write (all Untouched before), and what
    // reading the field back gives.
    std::vector<uint8_t> bytes;
    // The field zero-extended to 32 bits, or 0 where the field is refused.
    uint32_t read;
};

TEST(RecordFieldAccess, EachWidthWritesItsOwnBytesLowFirstAndNothingPastTheRecord)
{
    // A value wider than its field loses its high bytes: 0x12345678 in three bytes at offset 1 is
    // stored as 78 56 34 and reads back as 0x345678. A field fits while offset plus width is at
    // most the size, so 0 + 4 in 4 is written, while 3 + 2 in 4 is refused whole and even the byte
    // at offset 3 stays as it was.
    const FieldCase cases[] = {
        {"one byte", 4, 1, 1, 0x12345678, {0xEE, 0x78, 0xEE, 0xEE}, 0x78},
        {"two bytes", 4, 1, 2, 0x12345678, {0xEE, 0x78, 0x56, 0xEE}, 0x5678},
        {"three bytes", 5, 1, 3, 0x12345678, {0xEE, 0x78, 0x56, 0x34, 0xEE}, 0x345678},
        {"four bytes", 6, 1, 4, 0x12345678, {0xEE, 0x78, 0x56, 0x34, 0x12, 0xEE}, 0x12345678},
        {"four bytes ending at the record's end", 4, 0, 4, 0x01020304, {0x04, 0x03, 0x02, 0x01}, 0x01020304},
        {"two bytes ending one past the end", 4, 3, 2, 0xFFFF, {0xEE, 0xEE, 0xEE, 0xEE}, 0},
        {"an offset past the end", 4, 5, 1, 0xFF, {0xEE, 0xEE, 0xEE, 0xEE}, 0},
        {"no width", 4, 0, 0, 0xFF, {0xEE, 0xEE, 0xEE, 0xEE}, 0},
        {"a width wider than a field", 8, 0, 5, 0xFF, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, 0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(c.size, Untouched);
        exportlibs::WriteField(bytes.data(), c.size, c.offset, c.width, c.value);
        EXPECT_EQ(bytes, c.bytes);
        // The read has to refuse a bad field by itself: the buffer still holds 0xEE bytes there,
        // so a 0 cannot come from its contents.
        EXPECT_EQ(exportlibs::ReadField(bytes.data(), c.size, c.offset, c.width), c.read);
    }
}

TEST(RecordFieldAccess, AMissingRecordReadsAsZeroAndTakesNoWrite)
{
    // Size, offset and width would fit a real record, which leaves the null pointer as the sole
    // reason for the zero.
    EXPECT_EQ(exportlibs::ReadField(nullptr, 4, 0, 4), 0u);
    // There is nothing to compare afterwards; the check is that the call returns without touching
    // memory.
    exportlibs::WriteField(nullptr, 4, 0, 4, 1);
    // A field read where the record holds its top byte set keeps it.
    const std::vector<uint8_t> high{0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(exportlibs::ReadField(high.data(), 4, 0, 4), 0x80000000u);
}

// A count taken from writes() serves as a mark: isUnwrittenSince looks at the first so many
// handles and is true when none of their blocks was written after that mark.
TEST(TableBuilderWrites, ABlockCountsAsWrittenFromItsLastWriteOn)
{
    exportlibs::TableBuilder table;
    // A braced list is evaluated left to right, so handles[2] is surely the block added last,
    // which the checks against made - 1 depend on.
    const std::vector<uint32_t> handles{table.addRecord(8), table.addRecord(8), table.addRecord(8)};
    const uint64_t made = table.writes();
    EXPECT_TRUE(table.isUnwrittenSince(handles, 3, made));
    EXPECT_FALSE(table.isUnwrittenSince(handles, 3, made - 1)) << "the last block was added after";
    EXPECT_TRUE(table.isUnwrittenSince(handles, 2, made - 1));

    // This raises the table's count but belongs to no block in handles, so the older mark must
    // still hold for them.
    const uint32_t other = table.addRecord(8);
    table.set(other, 2, 4, 7);
    EXPECT_TRUE(table.isUnwrittenSince(handles, 3, made)) << "another block written";

    // Writing the middle block spoils the answer for the first three and the first two handles,
    // but not for the first one alone.
    table.set(handles[1], 2, 4, 7);
    EXPECT_FALSE(table.isUnwrittenSince(handles, 3, made)) << "a field set";
    EXPECT_FALSE(table.isUnwrittenSince(handles, 2, made));
    EXPECT_TRUE(table.isUnwrittenSince(handles, 1, made));
    const uint64_t set = table.writes();
    EXPECT_TRUE(table.isUnwrittenSince(handles, 3, set));

    const uint8_t bytes[] = {8, 0, 1, 2, 3, 4, 5, 6};
    table.assign(handles[2], bytes, sizeof bytes);
    EXPECT_FALSE(table.isUnwrittenSince(handles, 3, set)) << "a block assigned";
    const uint64_t assigned = table.writes();
    table.replace(handles[0], std::vector<uint8_t>(bytes, bytes + 4));
    EXPECT_FALSE(table.isUnwrittenSince(handles, 1, assigned)) << "a block replaced";

    const uint64_t now = table.writes();
    // Asking for four of three handles gives false instead of reading past the vector. The mark is
    // the newest one here and in the next two checks, so a later write cannot be the cause.
    EXPECT_FALSE(table.isUnwrittenSince(handles, 4, now)) << "more blocks than handles";
    EXPECT_FALSE(table.isUnwrittenSince({0}, 1, now)) << "no handle";
    EXPECT_FALSE(table.isUnwrittenSince({99}, 1, now)) << "a handle past the table";
    EXPECT_TRUE(table.isUnwrittenSince(handles, 0, 0)) << "no blocks";
}

TEST(TableBuilderWrites, ABlockWrittenAgainShowsJustItsLastBytes)
{
    // A block rewritten for every value, now longer and now shorter, as a
    // value's text is; the table is also laid out anew between writes.
    struct Step {
        const char* what;
        std::vector<uint8_t> bytes;
        bool replace = false;
        bool addBlock = false;
    };
    // The steps share one block, so their order matters: six bytes after ten and then three must
    // not bring back bytes of the first write.
    const Step steps[] = {
        {"longer", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"shorter", {11, 12, 13}},
        {"as long", {14, 15, 16}},
        {"longer than before, shorter than at first", {17, 18, 19, 20, 21, 22}},
        {"nothing", {}},
        {"shorter, laid out anew", {23, 24}, false, true},
        {"replaced", {25, 26, 27, 28}, true},
        {"longer after a replace", {29, 30, 31, 32, 33, 34, 35}},
        {"shorter, laid out anew again", {36}, false, true},
    };
    exportlibs::TableBuilder table;
    const uint32_t handle = table.addRecord(8);
    // A neighbour whose bytes must survive each change of length in the block before it.
    const uint32_t after = table.addBytes({0xAA, 0xBB});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.replace)
            table.replace(handle, step.bytes);
        else
            table.assign(handle, step.bytes.data(), step.bytes.size());
        if (step.addBlock)
            (void)table.addBytes({1});
        // Fetched anew in each step, after the writes, so that no pointer from an earlier layout
        // is used.
        const XRObjectTable* view = table.table();
        const XRBlock* block = exportlibs::ResolveBlock(view, handle);
        ASSERT_NE(block, nullptr);
        // Nothing becomes an empty block, which is one zero byte.
        const std::vector<uint8_t> shown = step.bytes.empty() ? std::vector<uint8_t>{0} : step.bytes;
        EXPECT_EQ(std::vector<uint8_t>(block->bytes, block->bytes + block->size), shown);
        const XRBlock* next = exportlibs::ResolveBlock(view, after);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(next->bytes, next->bytes + next->size), (std::vector<uint8_t>{0xAA, 0xBB}));
    }
    // A field past the block's bytes is not written, however large the
    // block once was.
    table.set(handle, 0, 1, 0x55);
    // The last step left one byte, so offset 0 could be set but offset 4 is refused, although the
    // block once held ten bytes.
    table.set(handle, 4, 1, 0x66);
    const XRBlock* block = exportlibs::ResolveBlock(table.table(), handle);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(block->bytes, block->bytes + block->size), (std::vector<uint8_t>{0x55}));
    const uint8_t longer[] = {1, 2, 3, 4, 5, 6};
    table.assign(handle, longer, sizeof longer);
    block = exportlibs::ResolveBlock(table.table(), handle);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(block->bytes, block->bytes + block->size), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

} // namespace
