/*
 * Checks the cross-tab style's defaults, its options as reached through the grid style base, and
 * its layout form. Two helpers turn a style into bytes and bytes back into a style, so a test can
 * compare lengths or feed in a layout that is too short.
 */
#include "analysis/crosstab/RDCrossTabStyle.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "platform/mfc/files/CArchive.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Closing the archive before the file's data is read puts all bytes in the file. A file without a
// buffer gives an empty vector.
std::vector<uint8_t> writtenLayout(const RDGridStyle& style)
{
    CSMemFile file(1024);
    std::vector<uint8_t> bytes;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        EXPECT_EQ(style.writeLayout(archive), Status::Ok);
        archive.Close();
    }
    const BYTE* data = file.data();
    return data ? std::vector<uint8_t>(data, data + file.getLength()) : std::vector<uint8_t>();
}

// Returns the read's status unchecked, so a test can expect either success or failure.
uint32_t readLayout(RDGridStyle& style, const std::vector<uint8_t>& bytes)
{
    CSMemFile file(1024);
    if (!bytes.empty()) {
        EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file.seekToBegin(), Status::Ok);
    CSArchive archive(&file, CArchive::load, 4096);
    const uint32_t status = style.readLayout(archive);
    archive.Abort();
    return status;
}

TEST(RDCrossTabStyleTest, DefaultsAndTheVirtualOptions)
{
    RDCrossTabStyle style;
    EXPECT_FALSE(style.isRowGrandTotalSuppressed());
    EXPECT_FALSE(style.isColumnGrandTotalSuppressed());
    EXPECT_EQ(style.getRowOption(), -1);
    EXPECT_EQ(style.columnOption, -1);
    EXPECT_EQ(style.showSummaryLabels, 0);
    // The calls go through the base reference to show that they reach the cross-tab's own values.
    RDGridStyle& base = style;
    base.setRowGrandTotalSuppressed(true);
    base.setRowOption(7);
    EXPECT_TRUE(base.isRowGrandTotalSuppressed());
    EXPECT_FALSE(base.isColumnGrandTotalSuppressed());
    EXPECT_EQ(base.getRowOption(), 7);
}

TEST(RDCrossTabStyleTest, TheLayoutFormReadsBackFieldForField)
{
    RDCrossTabStyle style;
    style.suppressRowGrandTotals = 1;
    style.suppressColumnGrandTotals = 0;
    style.rowOption = 42;
    style.columnOption = -7;
    // A mixed pattern, so that flags read in the wrong order would show.
    style.gridLineFlags = {1, 0, 1, 1};
    style.showSummaryLabels = 1;
    style.indentRowLabels = 1;
    style.rowLabelIndent = 360;
    const std::vector<uint8_t> bytes = writtenLayout(style);
    // The grid style's part, then 2 + 2 + 4 + 4 + 4 x 2 + 2 bytes.
    EXPECT_EQ(bytes.size(), writtenLayout(RDGridStyle()).size() + 22);

    RDCrossTabStyle read;
    ASSERT_EQ(readLayout(read, bytes), Status::Ok);
    EXPECT_EQ(read.suppressRowGrandTotals, 1);
    EXPECT_EQ(read.suppressColumnGrandTotals, 0);
    EXPECT_EQ(read.rowOption, 42);
    EXPECT_EQ(read.columnOption, -7);
    EXPECT_EQ(read.gridLineFlags, style.gridLineFlags);
    EXPECT_EQ(read.showSummaryLabels, 1);
    EXPECT_EQ(read.indentRowLabels, 1);
    EXPECT_EQ(read.rowLabelIndent, 360);
}

TEST(RDCrossTabStyleTest, ALayoutThatEndsAfterTheGridStylesPartFails)
{
    // These bytes stop exactly where the cross-tab's own 22 bytes should begin; the missing part
    // is an error and is not filled with defaults.
    const std::vector<uint8_t> gridPart = writtenLayout(RDGridStyle());
    RDCrossTabStyle read;
    EXPECT_NE(readLayout(read, gridPart), Status::Ok);
}

} // namespace
