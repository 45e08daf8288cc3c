/*
 * Checks that the clipboard keeps one block of bytes per format: setting a format again replaces
 * its block, and emptying drops them all. The clipboard is shared by the whole process, so each
 * test empties it before counting formats.
 */
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipboardTest, BlocksAreKeptPerFormatAndReplacedOrEmptied)
{
    EmptyClipboard();
    UINT mine = RegisterClipboardFormatW(u"Clipboard Test Block");
    const uint8_t first[] = {1, 2, 3};
    const uint8_t second[] = {9};
    ASSERT_TRUE(SetClipboardBytes(mine, first, sizeof first));
    ASSERT_TRUE(SetClipboardBytes(CF_TEXT, second, sizeof second));
    EXPECT_EQ(CountClipboardFormats(), 2u);
    std::vector<uint8_t> read;
    ASSERT_TRUE(GetClipboardBytes(mine, read));
    EXPECT_EQ(read, (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(SetClipboardBytes(mine, second, sizeof second));
    ASSERT_TRUE(GetClipboardBytes(mine, read));
    EXPECT_EQ(read, (std::vector<uint8_t>{9}));
    // An empty block is a block.
    ASSERT_TRUE(SetClipboardBytes(CF_DIB, nullptr, 0));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EmptyClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(mine));
    // The vector still holds the 9 from the last read; a failed read must clear it.
    EXPECT_FALSE(GetClipboardBytes(mine, read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(CountClipboardFormats(), 0u);
}

TEST(ClipboardTest, FormatZeroAndMissingBytesAreRefused)
{
    EmptyClipboard();
    const uint8_t byte = 1;
    EXPECT_FALSE(SetClipboardBytes(0, &byte, 1));
    // A null pointer is refused only together with a length; with length 0 it stands for an empty
    // block.
    EXPECT_FALSE(SetClipboardBytes(CF_TEXT, nullptr, 4));
    EXPECT_EQ(CountClipboardFormats(), 0u);
}

} // namespace
