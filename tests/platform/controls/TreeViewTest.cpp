/*
 * Drives a tree control by window messages and checks its order, states, hit tests and
 * notifications. The tree is the child of a test parent whose procedure logs each notification in
 * a global record and answers from the refusal flags there. A test therefore sets a flag or clears
 * the log, acts on the tree, then reads the log. The double-click test goes further and feeds
 * clicks through a replaced event source and the message queue.
 */
#include "platform/controls/TreeView.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/InputDriver.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the parent heard and how it shall answer. The codes hold every notification in order of
// arrival, but newItems grows only for selection changes and expansions, so the two lists do not
// run in step.
struct TreeViewTestRecord {
    std::vector<UINT> codes;
    std::vector<HTREEITEM> newItems;
    bool refuseExpanding = false;
    bool refuseLabelEdit = false;
};
// Global because the window procedure is a plain function and gets no pointer to the fixture.
TreeViewTestRecord treeViewTestRecord;

LRESULT treeViewTestParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return DefWindowProcW(window, message, wParam, lParam);
    // Notification structures begin with an NMHDR, so the code can be read before it is known
    // which larger structure lParam points to.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    treeViewTestRecord.codes.push_back(header->code);
    // The wider cast is made only for codes that come with an NMTREEVIEWW; a label edit, for one,
    // brings a different structure.
    if (header->code == TVN_SELCHANGEDW || header->code == TVN_ITEMEXPANDINGW)
        treeViewTestRecord.newItems.push_back(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
    // The result travels back to the tree as the answer to its notification, and a nonzero one
    // forbids the expansion.
    if (header->code == TVN_ITEMEXPANDINGW)
        return treeViewTestRecord.refuseExpanding;
    // Here too nonzero means no: the tree then opens no edit control.
    if (header->code == TVN_BEGINLABELEDITW)
        return treeViewTestRecord.refuseLabelEdit;
    // Zero lets everything else go ahead, including TVN_SELCHANGINGW, where a nonzero answer would
    // hold the selection back.
    return 0;
}

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // The record outlives each fixture, so codes and flags of an earlier test have to be wiped
        // here.
        treeViewTestRecord = TreeViewTestRecord{};
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = treeViewTestParentProcedure;
        parentClass.lpszClassName = u"LumoraTreeViewTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraTreeViewTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
        // For a child window the menu parameter carries its identifier, here 5. The two tree
        // styles give root items a button, which the tests click at x 10.
        tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 0,
                               300, 200, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(5)), nullptr, nullptr);
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override
    {
        // Destroying the parent destroys the tree with it. This has to come first, since a class
        // cannot be unregistered while a window of it exists.
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraTreeViewTestParent", nullptr));
    }
    // A nonzero count of children declares that the item can be expanded even if no child has been
    // inserted. The text is taken by value to give pszText writable characters.
    HTREEITEM insert(std::u16string text, HTREEITEM parentItem = TVI_ROOT, HTREEITEM after = TVI_LAST,
                     int children = 0)
    {
        TVINSERTSTRUCTW item;
        item.hParent = parentItem;
        item.hInsertAfter = after;
        item.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        item.item.pszText = text.data();
        item.item.cChildren = children;
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    // Codes such as TVGN_ROOT and TVGN_CARET need no starting item, so callers pass null with
    // them.
    HTREEITEM next(HTREEITEM item, WPARAM code) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    std::u16string textOf(HTREEITEM item) const
    {
        char16_t buffer[64] = {};
        TVITEMW facts;
        facts.mask = TVIF_TEXT;
        facts.hItem = item;
        facts.pszText = buffer;
        facts.cchTextMax = 64;
        // The marker text keeps a refused message apart from an item whose text is empty. With 64
        // units of room, at most 63 characters come back before the terminator.
        return SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&facts)) ? std::u16string(buffer)
                                                                                     : u"<none>";
    }
    std::vector<std::u16string> rootTexts() const
    {
        std::vector<std::u16string> texts;
        // Follows the sibling links until null, so children of the root items are not listed.
        for (HTREEITEM item = next(nullptr, TVGN_ROOT); item; item = next(item, TVGN_NEXT))
            texts.push_back(textOf(item));
        return texts;
    }
    UINT state(HTREEITEM item, UINT mask) const
    {
        // Callers compare the answer directly with flag values, which relies on the tree returning
        // no bits outside the mask.
        return static_cast<UINT>(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    HTREEITEM hit(POINT point, UINT& flags) const
    {
        TVHITTESTINFO info;
        info.pt = point;
        // The tree writes its answer into the structure that brought the point, so flags and item
        // are read only after the call.
        SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
        flags = info.flags;
        return info.hItem;
    }

    HWND parent = nullptr;
    HWND tree = nullptr;
};

TEST_F(TreeViewTest, ItemsGoFirstLastSortedOrAfterASibling)
{
    // Step by step the roots become Bravo; Alpha, Bravo; Alpha, Bravo, delta; then Charlie goes in
    // right after Bravo, and the sorted insert finds its place between Charlie and delta.
    HTREEITEM bravo = insert(u"Bravo");
    insert(u"Alpha", TVI_ROOT, TVI_FIRST);
    insert(u"delta", TVI_ROOT, TVI_LAST);
    insert(u"Charlie", TVI_ROOT, bravo);
    insert(u"charlie two", TVI_ROOT, TVI_SORT);
    EXPECT_EQ(rootTexts(), (std::vector<std::u16string>{u"Alpha", u"Bravo", u"Charlie", u"charlie two", u"delta"}));
    HTREEITEM child = insert(u"Child", bravo);
    // The child sits under Bravo while the insert names the root as parent, so the request
    // contradicts itself and is refused. The count stays at six: five roots and one child.
    EXPECT_EQ(insert(u"Stray", TVI_ROOT, child), nullptr) << "after an item that is no sibling";
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 6);
    SendMessageW(tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    EXPECT_EQ(rootTexts().front(), u"Alpha");
}

TEST_F(TreeViewTest, TheExpandMessageTellsTheParentOnlyUntilTheItemWasFirstExpanded)
{
    // Declares a child without inserting one, which is enough for the tree to ask the parent about
    // expanding.
    HTREEITEM lazy = insert(u"Lazy", TVI_ROOT, TVI_LAST, 1);
    treeViewTestRecord.refuseExpanding = true;
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(lazy));
    // A refused attempt must not count as the first expansion either: the next message still has
    // to notify the parent.
    EXPECT_EQ(state(lazy, TVIS_EXPANDED), 0u) << "refused";
    treeViewTestRecord.refuseExpanding = false;
    treeViewTestRecord.codes.clear();
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(lazy));
    EXPECT_EQ(treeViewTestRecord.codes, (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    // The once flag is set along with the expanded state and stays after a collapse. From then on
    // TVM_EXPAND works silently, as the empty log after the collapse shows.
    EXPECT_EQ(state(lazy, TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    treeViewTestRecord.codes.clear();
    SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(lazy));
    EXPECT_EQ(state(lazy, TVIS_EXPANDED), 0u);
    EXPECT_TRUE(treeViewTestRecord.codes.empty());
    // A person's toggle tells the parent every time.
    SendMessageW(tree, WM_LBUTTONDOWN, 0, MAKELONG(10, 9));
    // The click at (10, 9) hits the button in the first row. The log was empty before it, so both
    // codes stem from the click although the once flag is already set.
    EXPECT_EQ(treeViewTestRecord.codes, (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
}

TEST_F(TreeViewTest, HitTestsNameThePartOfTheRowUnderThePoint)
{
    HTREEITEM top = insert(u"Top", TVI_ROOT, TVI_LAST);
    HTREEITEM child = insert(u"Child", top);
    // Without this the child would have no visible row, and the points at y 27 would hit nothing.
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
    struct Case {
        POINT point;
        HTREEITEM item;
        UINT flags;
    };
    // Y 9 falls in the first row and y 27 in the second. Y 100 is below the last item but inside
    // the 200 pixel high window, hence nowhere, while y 250 is past the window's edge, hence
    // below. The child is indented, so x 5 meets its indent and x 45 its label.
    const Case cases[] = {
        {{10, 9}, top, TVHT_ONITEMBUTTON}, {{25, 9}, top, TVHT_ONITEMLABEL},  {{280, 9}, top, TVHT_ONITEMRIGHT},
        {{5, 27}, child, TVHT_ONITEMINDENT}, {{45, 27}, child, TVHT_ONITEMLABEL}, {{50, 100}, nullptr, TVHT_NOWHERE},
        {{-4, 9}, nullptr, TVHT_TOLEFT},    {{50, 250}, nullptr, TVHT_BELOW},
    };
    for (const Case& c : cases) {
        UINT flags = 0;
        EXPECT_EQ(hit(c.point, flags), c.item) << c.point.x << "," << c.point.y;
        EXPECT_EQ(flags, c.flags) << c.point.x << "," << c.point.y;
    }
}

TEST_F(TreeViewTest, DeletingTheSelectedItemHandsTheSelectionOnWithTheNotifications)
{
    HTREEITEM first = insert(u"First");
    HTREEITEM second = insert(u"Second");
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
    // Forgets the notifications of the selection above, so the log will hold only what the
    // deletion causes.
    treeViewTestRecord = TreeViewTestRecord{};
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(next(nullptr, TVGN_CARET), second);
    EXPECT_EQ(state(second, TVIS_SELECTED), TVIS_SELECTED);
    // The order matters: the selection has already moved to the second item when the parent is
    // told of the deletion.
    EXPECT_EQ(treeViewTestRecord.codes,
              (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW, TVN_DELETEITEMW}));
    EXPECT_EQ(textOf(first), u"<none>") << "a deleted item's handle stays invalid";
    EXPECT_EQ(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first)), FALSE);
}

TEST_F(TreeViewTest, CollapsingHidesTheSelectionAndMovesItUpToTheCollapsedItem)
{
    HTREEITEM top = insert(u"Top");
    HTREEITEM child = insert(u"Child", top);
    // The child is inside a closed branch, so selecting it has to open the branch first.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child));
    EXPECT_EQ(state(top, TVIS_EXPANDED), TVIS_EXPANDED) << "selecting showed the child";
    SendMessageW(tree, WM_KEYDOWN, VK_HOME, 0);
    // Selects the child again after the Home key, so the collapse starts with the selection inside
    // the branch that closes.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child));
    SendMessageW(tree, WM_LBUTTONDOWN, 0, MAKELONG(10, 9));
    EXPECT_EQ(state(top, TVIS_EXPANDED), 0u);
    EXPECT_EQ(next(nullptr, TVGN_CARET), top);
}

TEST_F(TreeViewTest, ALabelEditTheParentRefusesMakesNoEditControl)
{
    HTREEITEM item = insert(u"Item");
    treeViewTestRecord.refuseLabelEdit = true;
    // The refusal shows as a null edit control, and the same request succeeds as soon as the
    // parent allows it.
    EXPECT_EQ(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)), 0);
    treeViewTestRecord.refuseLabelEdit = false;
    auto edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0)), edit);
    // TRUE cancels the edit instead of keeping the typed text. The parent still gets the end
    // notification, and the edit window is gone by the time the message returns.
    EXPECT_TRUE(SendMessageW(tree, TVM_ENDEDITLABELNOW, TRUE, 0));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(treeViewTestRecord.codes.back(), TVN_ENDLABELEDITW);
}

TEST_F(TreeViewTest, APersonsDoubleClickOnAnItemTogglesItsBranch)
{
    HTREEITEM root = insert(u"Customers", TVI_ROOT, TVI_LAST, 1);
    insert(u"Orders", root);
    // TVM_GETITEMRECT reads the item handle from the first bytes of the very rectangle it then
    // fills, so the handle has to be written there before the message is sent. TRUE asks for the
    // label's bounds instead of the whole row.
    RECT label;
    *reinterpret_cast<HTREEITEM*>(&label) = root;
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    const POINT middle{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    InputDriver driver;
    // The driver is a local object, so the former source must be put back before the test ends or
    // the pointer would dangle.
    EventSource* previous = SetEventSource(&driver);
    // Delivers one input event at a time and empties the message queue after each, so the tree has
    // handled an event before the next one arrives.
    const auto play = [&] {
        while (DeliverNextInputEvent()) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
    };
    const auto expanded = [&] {
        return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(root), TVIS_EXPANDED) & TVIS_EXPANDED)
            != 0;
    };
    // Two clicks apart select the item and leave its branch as it was.
    driver.clickAt(middle);
    // Both clicks hit the same point, so only their spacing keeps them from counting as a
    // double-click; the zero count of NM_DBLCLK checks that.
    driver.clickAt(middle);
    play();
    EXPECT_FALSE(expanded());
    EXPECT_EQ(std::count(treeViewTestRecord.codes.begin(), treeViewTestRecord.codes.end(), NM_DBLCLK), 0);
    driver.doubleClickAt(middle);
    play();
    EXPECT_TRUE(expanded());
    // The log is not cleared within this test, so the count covers the two single clicks as well.
    EXPECT_EQ(std::count(treeViewTestRecord.codes.begin(), treeViewTestRecord.codes.end(), NM_DBLCLK), 1);
    // The same gesture now has to close the branch, which shows that it toggles and does not
    // merely expand.
    driver.doubleClickAt(middle);
    play();
    EXPECT_FALSE(expanded());
    SetEventSource(previous);
}

} // namespace
