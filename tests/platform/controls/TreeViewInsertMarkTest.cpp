/*
 * Renders a small tree into an image and reads one pixel column back to find the rows the insert
 * mark covers. Each test sets or removes the mark by message, forces a repaint and compares the
 * row numbers found. The fixture exchanges the window renderer before it creates the tree and puts
 * the former one back after the tree is destroyed.
 */
#include "platform/controls/TreeView.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The insert mark painted by the tree: a line after or before an item's
// row, gone when taken away or when its item is deleted.
namespace {

class TreeViewInsertMarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // Exchanged before the window exists, so the tree's painting lands in an image that
        // imageOf can hand out.
        previous = SetWindowRenderer(&renderer);
        tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_POPUP | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 0,
                               200, 120, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(tree, nullptr);
        // Each literal becomes a string of its own because pszText wants a pointer to non-const
        // characters. The string lives until the insert message has returned.
        for (std::u16string text : {u"one", u"two", u"three"}) {
            TVINSERTSTRUCTW item;
            item.hParent = TVI_ROOT;
            item.hInsertAfter = TVI_LAST;
            item.item.mask = TVIF_TEXT;
            item.item.pszText = text.data();
            items.push_back(reinterpret_cast<HTREEITEM>(
                SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item))));
            ASSERT_NE(items.back(), nullptr);
        }
    }
    void TearDown() override
    {
        // The tree goes first, while the renderer holding its image is still installed.
        DestroyWindow(tree);
        SetWindowRenderer(previous);
    }
    // TRUE puts the mark after the item and FALSE before it; a null item takes the mark away.
    LRESULT mark(HTREEITEM item, BOOL after)
    {
        return SendMessageW(tree, TVM_SETINSERTMARK, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(item));
    }
    // The rows of the column right of every label that are painted in the text colour.
    std::vector<int> markedRows()
    {
        // Paints at once, so the image shows the mark just set and not a paint still waiting in
        // the queue.
        RedrawWindow(tree, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC image = renderer.imageOf(tree);
        EXPECT_NE(image, nullptr);
        std::vector<int> rows;
        // The top byte is masked off here and below, so only red, green and blue are compared.
        const COLORREF text = GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF;
        for (int y = 0; image && y < 120; ++y) {
            if ((GetPixel(image, 180, y) & 0xFFFFFF) == text)
                rows.push_back(y);
        }
        return rows;
    }

    HeadlessRenderer renderer;
    WindowRenderer* previous = nullptr;
    HWND tree = nullptr;
    std::vector<HTREEITEM> items;
};

TEST_F(TreeViewInsertMarkTest, TheMarkIsALineAfterOrBeforeItsItemsRow)
{
    EXPECT_EQ(markedRows(), std::vector<int>{});
    EXPECT_EQ(mark(items[1], TRUE), TRUE);
    // The second item's row ends just above twice the height, and the mark takes its last two
    // pixel rows. With a height of 18 these would be 34 and 35; before the item it would be 18 and
    // 19.
    const int after = 2 * treeViewItemHeight;
    EXPECT_EQ(markedRows(), (std::vector<int>{after - 2, after - 1}));
    EXPECT_EQ(mark(items[1], FALSE), TRUE);
    EXPECT_EQ(markedRows(), (std::vector<int>{treeViewItemHeight, treeViewItemHeight + 1}));
    EXPECT_EQ(mark(nullptr, TRUE), TRUE);
    EXPECT_EQ(markedRows(), std::vector<int>{});
}

TEST_F(TreeViewInsertMarkTest, AMarkedItemThatIsDeletedTakesTheMarkWithIt)
{
    EXPECT_EQ(mark(items[2], TRUE), TRUE);
    EXPECT_EQ(markedRows().size(), 2u);
    // The vector keeps the handle after the deletion, and the test uses it below as a handle that
    // names no item.
    EXPECT_EQ(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(items[2])), TRUE);
    EXPECT_EQ(markedRows(), std::vector<int>{});
    // An item that is none is refused and leaves no mark.
    EXPECT_EQ(mark(items[2], TRUE), FALSE);
    EXPECT_EQ(markedRows(), std::vector<int>{});
}

} // namespace
