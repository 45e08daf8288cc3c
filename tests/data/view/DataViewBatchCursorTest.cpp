// The cursor a data view keeps over one batch (items in sorted order, their
// marks, the filter), and the shapes and layout record of the filter.
#include "data/view/DSBatchView.h"
#include "data/view/DSDataFilter.h"

#include "foundation/errors/StatusCodes.h"
#include "tests/data/view/DataViewTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace dataviewtest;

TEST(DataViewBatchCursorTest, ItemsUnderTheCursorFollowTheIndexTable)
{
    // The view covers four items. The cursor starts before the first of them, so one advance is
    // needed before an item can be read, and without a table the place in the order is the item
    // itself.
    DSBatchView view(2, 2000, 4);
    EXPECT_EQ(view.currentItem(), -1) << "before the first item without a table";
    view.advance();
    EXPECT_EQ(view.currentItem(), 0);
    EXPECT_EQ(view.itemAt(3), 3);

    const std::array<uint16_t, 4> table = {2, 0, 3, 1};
    view.setIndexTable(table.data());
    EXPECT_EQ(table, (std::array<uint16_t, 4>{2, 0, 3, 1})) << "the caller's table is copied, not taken";
    // The advance above left the cursor on an item. The loop below begins with an advance of its
    // own, so without the rewind it would skip the first entries of the new table.
    view.rewind();
    EXPECT_EQ(view.currentItem(), -1);
    std::vector<int16_t> items;
    for (view.advance(); !view.atEnd(); view.advance())
        items.push_back(view.currentItem());
    EXPECT_EQ(items, (std::vector<int16_t>{2, 0, 3, 1}));
    EXPECT_EQ(view.currentItem(), -1) << "past the last item";
    EXPECT_EQ(view.itemAt(0), 2);
    EXPECT_EQ(view.itemAt(3), 1);

    view.setIndexTable(std::vector<uint16_t>{3, 2, 1, 0});
    EXPECT_EQ(view.itemAt(0), 3) << "an adopted table";
    view.setIndexTable(nullptr);
    EXPECT_FALSE(view.hasOrder()) << "none: the stored order";
    EXPECT_EQ(view.itemAt(2), 2);
}

TEST(DataViewBatchCursorTest, ATableOrMarksThatDoNotFitTheBatchLeaveNone)
{
    DSBatchView view(0, 0, 3);
    view.setIndexTable(std::vector<uint16_t>{0, 1, 2});
    ASSERT_TRUE(view.hasOrder());
    // Three items need exactly three entries, each below 3. The first table is too short, the
    // second names item 3, which does not exist, and the third is too long and repeats item 0.
    const std::vector<std::vector<uint16_t>> unfit = {{0, 1}, {0, 1, 3}, {0, 1, 2, 0}};
    for (const std::vector<uint16_t>& table : unfit) {
        // A fitting table goes in first on each round. Otherwise hasOrder would still be false
        // from the round before, and nothing would show that the unfit table drops the one in use.
        view.setIndexTable(std::vector<uint16_t>{0, 1, 2});
        view.setIndexTable(table);
        EXPECT_FALSE(view.hasOrder()) << table.size();
    }
    // One mark bit an item makes (3 + 7) / 8 = 1 byte for three items, so a list of one byte fits
    // and a list of two or none does not.
    view.setItemMarks({0x04});
    EXPECT_TRUE(view.hasEqualBits());
    view.setItemMarks({0x04, 0x00});
    EXPECT_FALSE(view.hasEqualBits()) << "two bytes for three items";
    view.setItemMarks({0x04});
    view.setItemMarks({});
    EXPECT_FALSE(view.hasEqualBits());
}

TEST(DataViewBatchCursorTest, FilterRowsBlocksAndTheBitOfARecord)
{
    DSDataFilter filter;
    // A row of 1000 bits takes 125 bytes, and 524 whole rows make 65500 bytes. 1200 batches fill
    // two such blocks with 1048 rows, and the remaining 152 rows make the last block 152 x 125 =
    // 19000 bytes.
    ASSERT_EQ(filter.init(std::vector<uint16_t>(1200, 1000)), Status::Ok);
    EXPECT_EQ(filter.getBytesPerBatch(), 125u);
    EXPECT_EQ(filter.getBatchesPerBlock(), 524u);
    EXPECT_EQ(filter.getBlockSize(), 65500u);
    ASSERT_EQ(filter.getBlockCount(), 3u);
    EXPECT_EQ(filter.getBlock(0).size(), 65500u);
    EXPECT_EQ(filter.getBlock(1).size(), 65500u);
    EXPECT_EQ(filter.getBlock(2).size(), 19000u);
    EXPECT_EQ(filter.getLastBlockSize(), 19000u);
    ASSERT_TRUE(filter.setBit(530, 13));
    // Batch 530 is row 530 - 524 = 6 of block 1, which starts at byte 750. Record 13 lies in byte
    // 13 / 8 = 1 of the row at bit 13 % 8 = 5, hence byte 751 and mask 0x20.
    EXPECT_EQ(filter.getBlock(1)[751], 0x20);

    // Batches that hold no item give no blocks, and the layout ends.
    DSDataFilter empty;
    ASSERT_EQ(empty.init({0, 0, 0}), Status::Ok);
    EXPECT_EQ(empty.getBlockCount(), 0u);
    EXPECT_FALSE(empty.setBit(1, 0));
    EXPECT_FALSE(empty.testBit(1, 0));
}

TEST(DataViewBatchCursorTest, TheLayoutRecordGivesItsSevenValuesBackAndRefusesSizesThatDisagree)
{
    DSDataFilter filter;
    ASSERT_EQ(filter.init(std::vector<uint16_t>(1200, 1000)), Status::Ok);
    ASSERT_TRUE(filter.setBit(7, 1));
    ASSERT_TRUE(filter.setBit(1100, 999));
    uint32_t stored = Status::Ok;
    // The status is carried out of the lambda and checked outside it, because a failing ASSERT
    // inside would leave only the lambda and the test would run on.
    const Bytes bytes = writeViewArchive([&](CSRecordArchive& archive) { stored = filter.store(archive); });
    ASSERT_EQ(stored, Status::Ok);

    std::unique_ptr<CSRecordArchive> archive = readViewArchive(bytes);
    uint16_t version = DSDataFilter::RecordVersion;
    uint32_t length = 0;
    ASSERT_EQ(archive->findRecord(DSDataFilter::RecordTag, version, 47, length), Status::Ok);
    DSDataFilter read;
    // Loading takes two steps: loadFields reads and checks the numbers, and allocateLoaded then
    // makes the blocks from them. The order lets a bad record be refused before its sizes are
    // used.
    ASSERT_EQ(read.loadFields(*archive), Status::Ok);
    ASSERT_EQ(read.allocateLoaded(), Status::Ok);
    EXPECT_EQ(read.getRecordCount(), filter.getRecordCount());
    EXPECT_EQ(read.getPassCount(), 2u);
    EXPECT_EQ(read.getBlockSize(), 65500u);
    EXPECT_EQ(read.getBatchesPerBlock(), 524u);
    EXPECT_EQ(read.getBytesPerBatch(), 125u);
    EXPECT_EQ(read.getLastBlockSize(), 19000u);
    ASSERT_EQ(read.getBlockCount(), 3u);
    EXPECT_EQ(read.getBlock(2).size(), 19000u);

    // A block size that is not rows times bytes per row is refused before
    // any block is allocated.
    const Bytes damaged = writeViewArchive([&](CSRecordArchive& out) {
        ASSERT_EQ(out.beginRecord(DSDataFilter::RecordTag, DSDataFilter::RecordVersion, 4), Status::Ok);
        // The third value is the damaged one: 524 rows of 125 bytes make 65500, not 65536. The
        // record is otherwise well formed, so the refusal comes from comparing the sizes with each
        // other.
        for (uint32_t value : {1000u, 0u, 65536u, 524u, 125u, 19000u})
            ASSERT_EQ(out.writeDword(value), Status::Ok);
        ASSERT_EQ(out.writeWord(3), Status::Ok);
        ASSERT_EQ(out.endRecord(), Status::Ok);
    });
    std::unique_ptr<CSRecordArchive> damagedArchive = readViewArchive(damaged);
    version = DSDataFilter::RecordVersion;
    ASSERT_EQ(damagedArchive->findRecord(DSDataFilter::RecordTag, version, 47, length), Status::Ok);
    DSDataFilter refused;
    EXPECT_EQ(refused.loadFields(*damagedArchive), Status::InvalidTlvRecord);
    EXPECT_EQ(refused.getBlockCount(), 0u);
}
