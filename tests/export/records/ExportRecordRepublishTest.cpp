// A record handed out anew for every value takes the same blocks of the
// job's table each time: its texts and sub-records are written again in
// place, and only a record that reaches more blocks than before adds some.
#include "export/records/ExportRecord.h"

#include "engines/exportlibs/ExportRecordBytes.h"

#include <gtest/gtest.h>

namespace {

std::u16string textAt(const XRObjectTable* table, uint32_t record, uint32_t offset)
{
    const exportlibs::RecordView view(exportlibs::ResolveBlock(table, record));
    std::u16string text;
    EXPECT_TRUE(exportlibs::ResolveWideString(table, view.u(offset, 4), text));
    return text;
}

TEST(ExportRecordRepublishTest, TheSameBlocksCarryEachNewValue)
{
    exportlibs::TableBuilder table;
    const uint32_t before = table.addBytes({7});
    ExportRecord record(16);
    std::vector<uint32_t> blocks;
    struct Case {
        const char16_t* first;
        const char16_t* second;
        size_t blocks;
    };
    // A second text at 8 adds one block; taking it away again keeps them.
    const Case cases[] = {{u"1,678.00", nullptr, 2}, {u"21-03-27", nullptr, 2}, {u"Blue", u"Cheese", 3},
        {u"", nullptr, 3}, {u"a text longer than any before it", u"x", 3}};
    uint32_t handle = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first, c.first + std::char_traits<char16_t>::length(c.first)));
        ASSERT_EQ(record.setText(4, c.first), 0u);
        ASSERT_EQ(record.setText(8, c.second), 0u);
        const uint32_t again = record.republish(table, blocks);
        if (handle) {
            EXPECT_EQ(again, handle);
        }
        handle = again;
        EXPECT_EQ(blocks.size(), c.blocks);
        EXPECT_EQ(blocks.front(), handle);
        EXPECT_NE(handle, before);
        const XRObjectTable* view = table.table();
        EXPECT_EQ(view->blockCount, 1 + c.blocks);
        EXPECT_EQ(textAt(view, handle, 4), c.first);
        if (c.second) {
            EXPECT_EQ(textAt(view, handle, 8), c.second);
        } else {
            EXPECT_EQ(exportlibs::RecordView(exportlibs::ResolveBlock(view, handle)).u(8, 4), 0u);
        }
    }
}

} // namespace
