#include "analysis/grid/RDGridStyle.h"
#include "foundation/object/CSArchive.h"
#include "tests/analysis/grid/GridTestSupport.h"

using namespace gridtest;

namespace {

// A memory file written in the plain form by `write` and read back by
// `read`, whose status is answered.
uint32_t throughPlainArchive(const std::function<uint32_t(CSArchive&)>& write,
    const std::function<uint32_t(CSArchive&)>& read, uint32_t keepBytes = 0xFFFFFFFF)
{
    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        EXPECT_EQ(write(archive), Status::Ok);
        archive.Close();
    }
    if (keepBytes < file.getLength()) {
        EXPECT_EQ(file.setLength(keepBytes), Status::Ok);
    }
    EXPECT_EQ(file.seekToBegin(), Status::Ok);
    CSArchive archive(&file, CArchive::load, 4096);
    const uint32_t status = read(archive);
    archive.Abort();
    return status;
}

TEST(GridLayoutFormTest, GridLinesAndStyleReadBackTheirPlainForm)
{
    RDGridObjectFormattingOptions options;
    options.setWidth(13, 45);
    options.setStyle(3, 4);
    options.setColour(9, 0x123456);
    options.setShown(16, true);
    RDGridObjectFormattingOptions copy;
    ASSERT_EQ(throughPlainArchive([&](CSArchive& a) { return options.writeLayout(a); },
                  [&](CSArchive& a) { return copy.readLayout(a); }),
        Status::Ok);
    EXPECT_EQ(copy, options);

    RDGridStyle style;
    style.showGridLines = 0;
    style.gridValue = 0xDEADBEEF;
    style.suppressEmptyColumns = 1;
    style.rowTotalsOnLeft = 1;
    style.indentRowLabels = 1;
    style.rowLabelIndent = -20;
    RDGridStyle read;
    ASSERT_EQ(throughPlainArchive([&](CSArchive& a) { return style.writeLayout(a); },
                  [&](CSArchive& a) { return read.readLayout(a); }),
        Status::Ok);
    EXPECT_EQ(read.showGridLines, 0);
    EXPECT_EQ(read.showGrid, 1);
    EXPECT_EQ(read.gridValue, 0xDEADBEEFu);
    EXPECT_EQ(read.keepColumnsTogether, 1);
    EXPECT_EQ(read.suppressEmptyColumns, 1);
    EXPECT_EQ(read.suppressEmptyRows, 0);
    EXPECT_EQ(read.rowTotalsOnLeft, 1);
    EXPECT_EQ(read.indentRowLabels, 1);
    EXPECT_EQ(read.rowLabelIndent, -20);
}

TEST(GridLayoutFormTest, CellsAndGroupsReadBackTheirPlainForm)
{
    StackedDefinition grid;
    ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    RDGridCell* cell = grid.getCell(0, 0);
    cell->setMargins(30, -40);
    cell->setX(7);
    cell->setY(8);
    cell->setSize(900, 450);
    StackedCell copy;
    ASSERT_EQ(throughPlainArchive([&](CSArchive& a) { return cell->writeLayout(a); },
                  [&](CSArchive& a) { return copy.readLayout(a); }),
        Status::Ok);
    EXPECT_EQ(copy.getHorizontalMargin(), 30);
    EXPECT_EQ(copy.getVerticalMargin(), -40);
    EXPECT_EQ(copy.getX(), 7);
    EXPECT_EQ(copy.getY(), 8);
    EXPECT_EQ(copy.getWidth(), 900);
    EXPECT_EQ(copy.getHeight(), 450);

    RDGridRow* row = grid.getRowGrouping(0);
    row->setTotalLabel(nullptr);
    row->setColour(0xAB112233);
    row->setWidth(1000);
    row->setHeight(-2);
    row->setTotalLabelSize(1440, 300);
    row->setCounted(false);
    row->setAlias(CString(u"Quarter"));
    RDGridRow read;
    read.setTotalLabel(new SizedObject(1, 1));
    ASSERT_EQ(throughPlainArchive([&](CSArchive& a) { return row->writeLayout(a); },
                  [&](CSArchive& a) { return read.readLayout(a, nullptr); }),
        Status::Ok);
    EXPECT_EQ(read.getColour(), 0x112233u) << "the top byte is cleared";
    EXPECT_EQ(read.getWidth(), 1000);
    EXPECT_EQ(read.getHeight(), -2);
    EXPECT_EQ(read.getTotalLabelWidth(), 1440);
    EXPECT_FALSE(read.isCounted());
    EXPECT_EQ(read.getAlias(), CString(u"Quarter"));
    EXPECT_NE(read.getTotalLabel(), nullptr) << "a form without a label leaves the group's own";
}

TEST(GridLayoutFormTest, ACutPlainFormAnswersAStatus)
{
    RDGridStyle style;
    for (uint32_t keep : {0u, 3u, 10u, 25u}) {
        RDGridStyle read;
        EXPECT_NE(throughPlainArchive([&](CSArchive& a) { return style.writeLayout(a); },
                      [&](CSArchive& a) { return read.readLayout(a); }, keep),
            Status::Ok)
            << "kept " << keep;
    }
    RDGridObjectFormattingOptions options;
    RDGridObjectFormattingOptions read;
    EXPECT_NE(throughPlainArchive([&](CSArchive& a) { return options.writeLayout(a); },
                  [&](CSArchive& a) { return read.readLayout(a); }, 12 * 19 + 5),
        Status::Ok);
}

} // namespace
