/*
 * Runs a real tree control inside a recording owner window and checks its selection, messages,
 * saved expansion, searching, painting, images and label editing. Most tests call build() first,
 * which creates the tree with five known items and then empties the owner's record, so that only
 * the messages of the step under test are compared. Sent messages are recorded during the call
 * that causes them, posted ones only when pump() runs. The driver's input also waits for pump(),
 * so a test must pump between input and expectation. Mouse points are computed from a row height
 * of 18 pixels and an indent of 19.
 */
#include "widgets/trees/CSTreeCtrl.h"

#include "TreeTestFixture.h"

#include "foundation/containers/CSStringArray.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "resources/ModuleResources.h"

#include <functional>
#include <string>

namespace {

// TVS_SHOWSELALWAYS keeps the selection visible while another window has the focus, which the
// picture comparison below relies on.
constexpr DWORD csTreeTestStyle = WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

// Z holds Y, which holds X, and W; V stands alone. Pre-order: Z Y X W V.
struct CSTreeTestItems {
    // The handles belong to the tree of the latest build() and are replaced by the next one.
    HTREEITEM z = nullptr;
    HTREEITEM y = nullptr;
    HTREEITEM x = nullptr;
    HTREEITEM w = nullptr;
    HTREEITEM v = nullptr;
};

class CSTreeCtrlTest : public TreeTestFixture {
protected:
    // All branches start collapsed, so the rows on screen are Zone 0 and Vale 1 until a test
    // expands something. Whatever creation and insertion left in the queue is pumped out before
    // the record is emptied.
    void build(BOOL multiSelect, DWORD extraStyle = 0)
    {
        ASSERT_TRUE(tree.create(csTreeTestStyle | extraStyle, RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 200},
                                &owner, 7, multiSelect));
        items.z = tree.insertItem(u"Zone", -1);
        items.y = tree.insertItem(items.z, u"Yard", -1);
        items.x = tree.insertItem(items.y, u"Xylo", -1);
        items.w = tree.insertItem(items.z, u"Wharf", -1);
        items.v = tree.insertItem(u"Vale", -1);
        pump();
        owner.received.clear();
    }
    // Where a click lands on an item's label: its row and its depth's indent.
    static POINT labelAt(int row, int depth) { return atRow(row, 19 * (depth + 1) + 6); }
    // The button sits in the indent before the label: at depth 0 this gives x = 10 and labelAt()
    // gives x = 25, at depth 1 they give 29 and 44, all from the tree's left edge.
    static POINT buttonAt(int row, int depth) { return atRow(row, 19 * (depth + 1) - 9); }
    // The driver only lines the click up; pump() makes it happen, so its posted messages have also
    // arrived on return.
    void clickAt(POINT point)
    {
        driver.clickAt(point);
        pump();
    }
    // Follows the control's own chain of selected items, so the expected lists must be in tree
    // order, not in the order of the clicks.
    std::vector<HTREEITEM> selected() const
    {
        std::vector<HTREEITEM> found;
        for (HTREEITEM item = tree.getFirstSelectedItem(); item; item = tree.getNextSelectedItem(item))
            found.push_back(item);
        return found;
    }
    // The owner's messages carry the item handle in lParam, and this gives the same form for
    // comparing.
    static LPARAM of(HTREEITEM item) { return reinterpret_cast<LPARAM>(item); }

    CSTreeCtrl tree;
    CSTreeTestItems items;
};

struct CSTreeNotifyCase {
    const char* name;
    // Brings the tree into the starting state; its messages are pumped out and dropped. Null when
    // the built tree will do.
    std::function<void(CSTreeCtrlTest&, CSTreeCtrl&, const CSTreeTestItems&)> prepare;
    // The step whose messages are compared. What arrives before it returns counts as sent, what
    // the following pump brings counts as posted.
    std::function<void(CSTreeCtrlTest&, CSTreeCtrl&, const CSTreeTestItems&)> act;
    // Which item each message names: 'z', 'v', or '0' for none.
    std::vector<std::pair<UINT, char>> sent;
    std::vector<std::pair<UINT, char>> posted;
};

// The table's functions get a CSTreeCtrlTest reference, through which the protected fixture
// members cannot be reached. They cast it to this class and use its public wrappers; the cast
// holds because the running test is derived from this class.
class CSTreeNotifyTest : public CSTreeCtrlTest {
public:
    void placeOn(POINT point) { placeMouse(point); }
    // Pumps by itself, so whatever the drag posts is recorded before the step returns and would
    // show up in the sent list.
    void dragFrom(POINT point)
    {
        driver.pressAt(point);
        // Ten pixels sideways is far enough to count as a drag rather than a click, and stays
        // within the same row.
        driver.moveTo(POINT{point.x + 10, point.y});
        driver.releaseAt(POINT{point.x + 10, point.y});
        pump();
    }
    void pumpAll() { pump(); }
};

TEST_F(CSTreeNotifyTest, EachEventReachesTheOwnerAsTabledAndNothingWhileNotificationsAreOff)
{
    const std::vector<CSTreeNotifyCase> cases = {
        {"first expansion", nullptr, [](auto&, CSTreeCtrl& t, auto& i) { t.expandItem(i.z, TRUE); },
         {{CSTN_ITEMEXPANDING, 'z'}}, {{CSTN_ITEMEXPANDED, 'z'}}},
        {"collapse by the Left key",
         [](auto&, CSTreeCtrl& t, auto& i) {
             // Left collapses only an item that is expanded, and acts on the selected one, so Zone
             // has to be both.
             t.expandItem(i.z, TRUE);
             t.SelectItem(i.z);
         },
         [](auto&, CSTreeCtrl& t, auto&) { t.SendMessage(WM_KEYDOWN, VK_LEFT); },
         {{CSTN_ITEMCOLLAPSING, 'z'}}, {{CSTN_ITEMCOLLAPSED, 'z'}}},
        {"selection", nullptr, [](auto&, CSTreeCtrl& t, auto& i) { t.SelectItem(i.v); },
         {{CSTN_SELCHANGING, 'v'}}, {{CSTN_SELCHANGED, 'v'}}},
        {"right click on an item",
         nullptr,
         [](CSTreeCtrlTest& test, CSTreeCtrl& t, auto&) {
             // The message holds tree coordinates and the mouse is placed in the owner's. Both
             // name one point: labelAt(1, 0) is (35, 37), less the tree's offset of 10 each way
             // (25, 27), on the row of Vale.
             static_cast<CSTreeNotifyTest&>(test).placeOn(labelAt(1, 0));
             t.SendMessage(WM_RBUTTONDOWN, 0, MAKELONG(25, 27));
         },
         {{CSTN_RCLICK, 'v'}, {CSTN_CONTEXTMENU, '0'}}, {}},
        {"double click on an item",
         nullptr,
         [](CSTreeCtrlTest& test, CSTreeCtrl& t, auto&) {
             static_cast<CSTreeNotifyTest&>(test).placeOn(labelAt(1, 0));
             t.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELONG(25, 27));
         },
         {{CSTN_DBLCLK, 'v'}}, {}},
        {"drag of an item", nullptr,
         [](CSTreeCtrlTest& test, CSTreeCtrl&, auto&) { static_cast<CSTreeNotifyTest&>(test).dragFrom(labelAt(1, 0)); },
         {{CSTN_BEGINDRAG, 'v'}}, {}},
        {"label edit ended with Enter", nullptr,
         [](auto&, CSTreeCtrl& t, auto& i) {
             HWND edit = t.EditLabel(i.v);
             ASSERT_NE(edit, nullptr);
             // Sent straight to the edit window, so the edit ends within this call and both
             // messages count as sent.
             SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
         },
         {{CSTN_BEGINLABELEDIT, 'v'}, {CSTN_ENDLABELEDIT, 'v'}}, {}},
        {"deleting every item with one selected",
         [](auto&, CSTreeCtrl& t, auto& i) { t.SelectItem(i.v); },
         [](auto&, CSTreeCtrl& t, auto&) { t.DeleteAllItems(); },
         {{CSTN_SELCHANGING, '0'}}, {{CSTN_SELCHANGED, '0'}}},
    };
    // The same table runs twice; with the flag at 0 each expected list is empty, which proves that
    // the flag silences sent and posted messages alike.
    for (const int16_t notify : {1, 0}) {
        for (const CSTreeNotifyCase& c : cases) {
            // A fresh tree for each case, so that no selection or expansion carries over from the
            // one before.
            build(FALSE);
            if (c.prepare)
                c.prepare(*this, tree, items);
            pump();
            owner.received.clear();
            tree.m_notifyParent = notify;
            // Turns the table's letters into the handles of the current tree, for example 'v' into
            // of(items.v). It reads items by reference because each build() gives new handles.
            auto expected = [&](const std::vector<std::pair<UINT, char>>& list) {
                std::vector<TreeTestMessage> messages;
                if (notify)
                    for (const auto& [message, which] : list)
                        messages.push_back(
                            {message, which == 'z' ? of(items.z) : which == 'v' ? of(items.v) : LPARAM{0}});
                return messages;
            };
            c.act(*this, tree, items);
            // Compared before pumping: a message wrongly posted instead of sent would be absent
            // here and turn up in the second comparison.
            EXPECT_EQ(owner.received, expected(c.sent)) << c.name << ", sent, notifications " << notify;
            owner.received.clear();
            pump();
            EXPECT_EQ(owner.received, expected(c.posted)) << c.name << ", posted, notifications " << notify;
            // The window goes but the tree object stays, ready to be created again by the next
            // case's build().
            tree.DestroyWindow();
            pump();
        }
    }
}

TEST_F(CSTreeCtrlTest, DeletingEveryItemSilentlyTellsTheOwnerNothing)
{
    build(FALSE);
    // With an item selected, a plain deletion would report a selection change, as the last case of
    // the table shows; without one the silence would prove little.
    tree.SelectItem(items.v);
    pump();
    owner.received.clear();
    tree.deleteAllItemsSilently();
    pump();
    EXPECT_TRUE(owner.received.empty());
    EXPECT_EQ(tree.m_notifyParent, 1) << "the flag is back";
    EXPECT_EQ(tree.getCount(), 0u);
}

TEST_F(CSTreeCtrlTest, ClickingTheFocusedItemSendsSelChangingForItAndPostsSelChanged)
{
    build(FALSE);
    clickAt(labelAt(1, 0));
    ASSERT_EQ(tree.getSelectedItem(), items.v);
    owner.received.clear();
    // Vale is selected already, so the selection does not change, and yet the owner must hear the
    // same pair as for a new selection.
    clickAt(labelAt(1, 0));
    const std::vector<TreeTestMessage> expected = {{CSTN_SELCHANGING, of(items.v)}, {CSTN_SELCHANGED, of(items.v)}};
    EXPECT_EQ(owner.received, expected);

    // A refusal keeps the second message back.
    owner.received.clear();
    // A nonzero answer refuses the change.
    owner.answers[CSTN_SELCHANGING] = 1;
    clickAt(labelAt(1, 0));
    EXPECT_EQ(owner.received, (std::vector<TreeTestMessage>{{CSTN_SELCHANGING, of(items.v)}}));
}

TEST_F(CSTreeCtrlTest, KeysMoveTheSelectionAndExpandAsAPersonSeesIt)
{
    build(FALSE);
    clickAt(labelAt(0, 0));
    ASSERT_EQ(tree.getSelectedItem(), items.z);
    owner.received.clear();
    // Right expands Zone, the first Down goes to Yard and the second to Wharf, since Xylo is
    // hidden in the collapsed Yard.
    driver.key(VK_RIGHT);
    driver.key(VK_DOWN);
    driver.key(VK_DOWN);
    pump();
    EXPECT_TRUE(tree.isExpanded(items.z));
    EXPECT_EQ(tree.getSelectedItem(), items.w) << "Yard, then Wharf below its collapsed branch";
    // The order also shows that a message posted by one key arrives before the next key is
    // handled.
    const std::vector<UINT> expected = {CSTN_ITEMEXPANDING, CSTN_ITEMEXPANDED, CSTN_SELCHANGING, CSTN_SELCHANGED,
                                        CSTN_SELCHANGING, CSTN_SELCHANGED};
    EXPECT_EQ(owner.messagesOnly(), expected);
    // Wharf has no children to collapse, so the first Left moves to Zone; the second finds Zone
    // expanded and closes it.
    driver.key(VK_LEFT);
    driver.key(VK_LEFT);
    pump();
    EXPECT_FALSE(tree.isExpanded(items.z)) << "Left went to the parent, then collapsed it";
    EXPECT_EQ(tree.getSelectedItem(), items.z);
    // A refused change leaves the selection where it is.
    owner.answers[CSTN_SELCHANGING] = 1;
    // Zone is collapsed again, so without the refusal this key would select Vale.
    driver.key(VK_DOWN);
    pump();
    EXPECT_EQ(tree.getSelectedItem(), items.z);
}

TEST_F(CSTreeCtrlTest, ControlTogglesShiftSelectsARangeAndACollapseKeepsTheCollapsingItemSelected)
{
    build(TRUE);
    tree.expandItem(items.z, TRUE);
    pump();
    // Rows: Zone 0, Yard 1, Wharf 2, Vale 3.
    clickAt(labelAt(1, 1));
    ASSERT_EQ(selected(), (std::vector<HTREEITEM>{items.y}));
    // Only the driver is called here, because holding() pumps after the function and before it
    // releases the key; the click is thus handled while Ctrl is down.
    holding(VK_CONTROL, [&] { driver.clickAt(labelAt(3, 0)); });
    EXPECT_EQ(selected(), (std::vector<HTREEITEM>{items.y, items.v})) << "Ctrl adds";
    EXPECT_EQ(tree.getSelectedItem(), items.v);
    // Yard loses its selection but becomes the anchor, the place from which the Shift click below
    // counts its range.
    holding(VK_CONTROL, [&] { driver.clickAt(labelAt(1, 1)); });
    EXPECT_EQ(selected(), (std::vector<HTREEITEM>{items.v})) << "Ctrl takes away again";
    owner.received.clear();
    holding(VK_SHIFT, [&] { driver.clickAt(labelAt(3, 0)); });
    EXPECT_EQ(selected(), (std::vector<HTREEITEM>{items.y, items.w, items.v})) << "Shift: from the anchor, Yard";
    EXPECT_EQ(tree.getSelectedItem(), items.v);
    EXPECT_FALSE(owner.received.empty());
    EXPECT_EQ(owner.received.back(), (TreeTestMessage{CSTN_SELCHANGED, of(items.v)})) << "told after the click";

    // A plain click leaves the one item; collapsing its branch leaves the branch's item selected.
    clickAt(labelAt(1, 1));
    ASSERT_EQ(selected(), (std::vector<HTREEITEM>{items.y}));
    // Collapsing Zone hides the selected Yard. The selection must move up to Zone, and Yard must
    // lose its own selected state, or the list would hold an item nobody can see.
    clickAt(buttonAt(0, 0));
    EXPECT_FALSE(tree.isExpanded(items.z));
    EXPECT_EQ(tree.getSelectedItem(), items.z);
    EXPECT_TRUE(tree.isSelected(items.z));
    EXPECT_FALSE(tree.isSelected(items.y));
    EXPECT_EQ(selected(), (std::vector<HTREEITEM>{items.z}));
}

TEST_F(CSTreeCtrlTest, ShiftWithTheArrowsGrowsAndShrinksTheRange)
{
    build(TRUE);
    // Zone is collapsed, so only Zone and Vale can be reached. The first Down extends the range to
    // Vale and the second has nowhere to go; Up then shrinks the range back to the anchor, Zone.
    clickAt(labelAt(0, 0));
    holding(VK_SHIFT, [&] {
        driver.key(VK_DOWN);
        driver.key(VK_DOWN);
    });
    EXPECT_EQ(selected(), (std::vector<HTREEITEM>{items.z, items.v}));
    holding(VK_SHIFT, [&] { driver.key(VK_UP); });
    EXPECT_EQ(selected(), (std::vector<HTREEITEM>{items.z}));
    driver.key(VK_DOWN);
    pump();
    EXPECT_EQ(selected(), (std::vector<HTREEITEM>{items.v})) << "a plain arrow leaves one";
}

TEST_F(CSTreeCtrlTest, APathRunsFromTheItemUpToItsTopLevelAncestor)
{
    build(FALSE);
    // The item's own text comes first and the top-level text last, joined by dots.
    EXPECT_EQ(tree.getItemPath(items.x), CString(u"Xylo.Yard.Zone"));
    EXPECT_EQ(tree.getItemPath(items.z), CString(u"Zone"));
}

TEST_F(CSTreeCtrlTest, ExpandedBranchesAreSavedByPathAndRestored)
{
    build(FALSE);
    // A second top-level Zone: its expanded branch has the same path and gives one entry.
    HTREEITEM twin = tree.insertItem(u"Zone", -1);
    tree.insertItem(twin, u"Inner", -1);
    for (HTREEITEM item : {items.z, items.y, twin})
        tree.expandItem(item, TRUE);
    CSStringArray saved;
    // Must be gone after saving: the list is replaced, not added to.
    saved.add(u"stale");
    tree.saveExpandedState(saved);
    // Three branches are expanded but two share the path Zone, which leaves Zone and Yard.Zone, in
    // tree order.
    ASSERT_EQ(saved.getSize(), 2);
    EXPECT_EQ(saved.getAt(0), CString(u"Zone"));
    EXPECT_EQ(saved.getAt(1), CString(u"Yard.Zone"));

    for (HTREEITEM item : {items.z, items.y, twin})
        tree.expandItem(item, FALSE);
    // Yard is open inside a closed Zone, a state that the restore with the empty list has to leave
    // alone and the one after it has to undo.
    tree.expandItem(items.y, TRUE);
    CSStringArray empty;
    tree.restoreExpandedState(empty);
    EXPECT_TRUE(tree.isExpanded(items.y)) << "an empty list changes nothing";

    CSStringArray onlyZone;
    // One entry opens both top-level Zones, since a path cannot tell them apart.
    onlyZone.add(u"ZONE");
    tree.restoreExpandedState(onlyZone);
    EXPECT_TRUE(tree.isExpanded(items.z)) << "paths compare ignoring case";
    EXPECT_TRUE(tree.isExpanded(twin));
    EXPECT_FALSE(tree.isExpanded(items.y)) << "a branch not in the list is collapsed";
    tree.restoreExpandedState(saved);
    EXPECT_TRUE(tree.isExpanded(items.y));
}

TEST_F(CSTreeCtrlTest, RestoringAnUnloadedBranchLetsTheOwnerFillItAndWalksIntoIt)
{
    build(FALSE);
    // The last argument marks the item as having children before any are inserted, so it can be
    // expanded and the owner asked to fill it.
    HTREEITEM lazy = tree.insertItem(u"Lazy", -1, TRUE);
    ASSERT_TRUE(tree.childrenNotLoaded(lazy));
    owner.onMessage = [&](UINT message, LPARAM item) {
        // The check for an existing child keeps a repeated message from filling the branch twice.
        if (message == CSTN_ITEMEXPANDING && reinterpret_cast<HTREEITEM>(item) == lazy && !tree.getChildItem(lazy)) {
            HTREEITEM inner = tree.insertItem(lazy, u"Inner", -1);
            // Inner needs a child of its own, since an item without children cannot be expanded.
            tree.insertItem(inner, u"Leaf", -1);
        }
    };
    CSStringArray list;
    list.add(u"Lazy");
    // Matches nothing until Lazy has been filled, so the restore must look at the children that
    // appear while it is running.
    list.add(u"Inner.Lazy");
    tree.restoreExpandedState(list);
    const HTREEITEM inner = tree.getChildItem(lazy);
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(tree.isExpanded(lazy));
    EXPECT_TRUE(tree.isExpanded(inner));
    // The function holds references to locals of this test, while the owner lives on until
    // teardown and may still receive messages.
    owner.onMessage = nullptr;
}

TEST_F(CSTreeCtrlTest, ItemsAreNumberedInPreOrderCollapsedBranchesIncluded)
{
    build(FALSE);
    // Zone 0, Yard 1, Xylo 2, Wharf 3, Vale 4; Xylo counts although its branch is closed. Outside
    // 0 to 4 there is no item, and no item has the index -1.
    const HTREEITEM order[] = {items.z, items.y, items.x, items.w, items.v};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tree.getItemIndex(order[i]), i);
        EXPECT_EQ(tree.getItemAtIndex(i), order[i]);
    }
    EXPECT_EQ(tree.getItemIndex(nullptr), -1);
    EXPECT_EQ(tree.getItemAtIndex(-1), nullptr);
    EXPECT_EQ(tree.getItemAtIndex(5), nullptr);
}

TEST_F(CSTreeCtrlTest, ExpandBranchExpandsWhenAskedToExpandAndCollapsesWhenAskedToCollapse)
{
    build(FALSE);
    // The second argument asks for recursion, the third chooses between expanding and collapsing.
    tree.expandBranch(items.z, TRUE, TRUE);
    EXPECT_TRUE(tree.isExpanded(items.z));
    EXPECT_TRUE(tree.isExpanded(items.y)) << "every descendant with children";
    tree.expandBranch(items.z, TRUE, FALSE);
    EXPECT_FALSE(tree.isExpanded(items.z));
    EXPECT_FALSE(tree.isExpanded(items.y)) << "a collapse does not expand the descendants";
    // Yard was closed by the recursive collapse, so it shows whether this call goes deeper than
    // Zone.
    tree.expandBranch(items.z, FALSE, TRUE);
    EXPECT_TRUE(tree.isExpanded(items.z));
    EXPECT_FALSE(tree.isExpanded(items.y)) << "without recursion only the item";
    tree.expandBranch(items.v, TRUE, TRUE);
    EXPECT_FALSE(tree.isExpanded(items.v)) << "an item without children stays";
}

TEST_F(CSTreeCtrlTest, SearchMatchesIgnoringCaseFromAnItemOnwards)
{
    build(FALSE);
    // The blanks set the two kinds of search apart: findFirst() finds this item as WHARF,
    // findChildByText() does not find it as Wharf.
    tree.setItemText(items.w, u"  wharf");
    EXPECT_EQ(tree.findFromItem(u"zone", items.z, FALSE, FALSE), items.z) << "the starting item itself";
    EXPECT_EQ(tree.findFirst(u"WHARF", FALSE, FALSE), items.w) << "leading blanks left out";
    EXPECT_EQ(tree.findFirst(u"yl", TRUE, FALSE), items.x) << "partial, inside a collapsed branch";
    // From Wharf only Wharf and Vale are left in pre-order, and Zone lies before them.
    EXPECT_EQ(tree.findFromItem(u"Zone", items.w, FALSE, FALSE), nullptr) << "no wrapping round";
    // Xylo has no child or sibling, so the search climbs to Yard, tries its sibling Wharf, climbs
    // to Zone and reaches its sibling Vale.
    EXPECT_EQ(tree.findFromItem(u"Vale", items.x, FALSE, FALSE), items.v) << "on through the ancestors' siblings";
    EXPECT_EQ(tree.findFirst(u"Zonex", TRUE, FALSE), nullptr) << "a longer pattern matches nothing";
    EXPECT_EQ(tree.findChildByText(u"YARD", items.z, FALSE), items.y);
    EXPECT_EQ(tree.findChildByText(u"Wharf", items.z, FALSE), nullptr) << "no trimming here";
    // The last argument limits the search to items with children; TVI_ROOT stands for the top
    // level.
    EXPECT_EQ(tree.findChildByText(u"Vale", TVI_ROOT, TRUE), nullptr) << "Vale has no children";
    EXPECT_EQ(tree.findChildByText(u"Zone", TVI_ROOT, TRUE), items.z);
}

TEST_F(CSTreeCtrlTest, LooksKeepWhatTheOtherSettersSetAndGoWithTheirItems)
{
    build(FALSE);
    // An item has one entry for all its looks, so each setter must change its own part and keep
    // the rest, apart from the two underlines, which exclude each other.
    tree.setItemDottedUnderline(items.y, TRUE);
    tree.setItemColor(items.y, RGB(200, 0, 0));
    CSTreeCtrl::CTreeColorFont look;
    ASSERT_TRUE(tree.getItemLook(items.y, look));
    EXPECT_EQ(look.color, RGB(200, 0, 0));
    EXPECT_EQ(look.dottedUnderline, 1);
    tree.setItemUnderline(items.y, TRUE);
    ASSERT_TRUE(tree.getItemLook(items.y, look));
    EXPECT_EQ(look.underline, 1);
    EXPECT_EQ(look.dottedUnderline, 0) << "an underline clears the dotted line";
    EXPECT_EQ(look.color, RGB(200, 0, 0));
    // Even switching a look off creates an entry. CLR_NONE keeps it from forcing a colour, where a
    // plain zero would mean black.
    tree.setItemUnderline(items.v, FALSE);
    ASSERT_TRUE(tree.getItemLook(items.v, look));
    EXPECT_EQ(look.color, CLR_NONE) << "a new entry has no colour of its own";
    tree.DeleteItem(items.y);
    // The handle is stale by now and serves only as a key to look up.
    EXPECT_FALSE(tree.getItemLook(items.y, look));
    tree.DeleteAllItems();
    EXPECT_TRUE(tree.m_colorFontMap.IsEmpty());
}

TEST_F(CSTreeCtrlTest, AnItemsOwnColourIsPaintedOverTheTreesText)
{
    build(FALSE);
    // Counts reddish pixels in the first row, starting right of the button. The limits leave room
    // for smoothed letter edges: (255, 0, 0) counts, a half-way blend with white such as (255,
    // 128, 128) does not.
    auto redPixels = [&] {
        UpdateWindow(owner.m_hWnd);
        // RDW_UPDATENOW paints before the call returns, so the image read next is up to date.
        RedrawWindow(owner.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HDC image = renderer.imageOf(owner.m_hWnd);
        int count = 0;
        for (int y = treeTop; y < treeTop + 18; ++y)
            for (int x = treeLeft + 19; x < treeLeft + 80; ++x)
                if (const COLORREF pixel = GetPixel(image, x, y);
                    GetRValue(pixel) > 150 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100)
                    ++count;
        return count;
    };
    // The zero beforehand shows that any red found later comes from the item's colour.
    EXPECT_EQ(redPixels(), 0);
    tree.setItemColor(items.z, RGB(255, 0, 0));
    EXPECT_GT(redPixels(), 0) << "Zone's text in red";
}

TEST_F(CSTreeCtrlTest, AnEntryWithoutColourOrFlagsPaintsAsThePlainTree)
{
    build(FALSE);
    tree.expandItem(items.z, TRUE);
    tree.SelectItem(items.y);
    // Takes the four rows Zone, Yard, Wharf and Vale, 72 by 120 pixels, for an exact comparison.
    auto picture = [&] {
        RedrawWindow(owner.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HDC image = renderer.imageOf(owner.m_hWnd);
        std::vector<COLORREF> pixels;
        for (int y = treeTop; y < treeTop + 4 * 18; ++y)
            for (int x = treeLeft; x < treeLeft + 120; ++x)
                pixels.push_back(GetPixel(image, x, y));
        return pixels;
    };
    // The owner has the focus, so the selected Yard shows the inactive highlight and no focus frame.
    owner.SetFocus();
    const std::vector<COLORREF> plain = picture();
    // One entry for an unselected item and one for the selected, since the two are drawn in
    // different colours.
    tree.setItemUnderline(items.w, FALSE);
    tree.setItemUnderline(items.y, FALSE);
    // Without an entry in the map the comparison below would hold for no reason.
    ASSERT_FALSE(tree.m_colorFontMap.IsEmpty());
    EXPECT_EQ(picture(), plain);
}

TEST_F(CSTreeCtrlTest, ChecksLiveInTheStateImageOrInTheImages)
{
    build(FALSE);
    HTREEITEM checked = tree.insertItem(u"Checked", 2);
    EXPECT_EQ(tree.getCheck(checked), 2);
    tree.setCheck(checked, 1);
    EXPECT_EQ(tree.getCheck(checked), 1);
    // The state image index is kept from bit 12 upwards, so check 1 reads as 1 << 12, or 0x1000.
    EXPECT_EQ(tree.GetItemState(checked, TVIS_STATEIMAGEMASK), 0x1000u);
    // From here on a new item's check value is kept as its normal and selected image instead of
    // its state image.
    tree.useImageChecks(TRUE);
    HTREEITEM imaged = tree.insertItem(u"Imaged", 3);
    int image = 0;
    int selectedImage = 0;
    tree.GetItemImage(imaged, image, selectedImage);
    EXPECT_EQ(image, 3);
    EXPECT_EQ(selectedImage, 3);
    EXPECT_EQ(tree.getCheck(imaged), 3);
}

TEST_F(CSTreeCtrlTest, TheFirstAddedImageIsOneAfterABlankImage)
{
    build(FALSE);
    CBitmap bitmap;
    // Sixteen rows of 16 one-bit pixels take 2 bytes each, 32 in all.
    const BYTE bits[32] = {};
    ASSERT_TRUE(bitmap.CreateBitmap(16, 16, 1, 1, bits));
    // State image 0 means no image to a tree view, so the list starts with a blank one and the
    // first usable index is 1.
    EXPECT_EQ(tree.addImage(&bitmap), 1);
    EXPECT_EQ(tree.addImage(&bitmap), 2);
    EXPECT_EQ(tree.GetImageList(TVSIL_STATE), tree.m_imageList.GetSafeHandle());
}

TEST_F(CSTreeCtrlTest, StateImagesComeFromAStripOfTheModulesBitmaps)
{
    build(FALSE);
    HINSTANCE previousResources = AfxGetResourceHandle();
    // Bitmaps are looked up through the current resource handle, which is switched to the module
    // for the two loads and then put back.
    AfxSetResourceHandle(ModuleInstanceHandle());
    EXPECT_FALSE(tree.loadStateImages(1, 16, 1, RGB(255, 0, 255))) << "no such bitmap";
    ASSERT_TRUE(tree.loadStateImages(16916, 16, 1, RGB(255, 0, 255)));
    AfxSetResourceHandle(previousResources);
    EXPECT_EQ(tree.GetImageList(TVSIL_STATE), tree.m_stateImageList.GetSafeHandle());
    EXPECT_EQ(tree.m_stateImageList.GetImageCount(), 3) << "a 48-pixel strip of 16-pixel images";
}

TEST_F(CSTreeCtrlTest, AReadOnlyTreeSwallowsNavigationAndClicksButNotTab)
{
    // Counts the calls of the hook, to show that input is swallowed knowingly and not merely lost.
    struct ReadOnlyTree : CSTreeCtrl {
        int blocked = 0;
        void onInputBlocked() override { ++blocked; }
    } readOnly;
    ASSERT_TRUE(readOnly.create(csTreeTestStyle, RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 200}, &owner, 8,
                                FALSE));
    HTREEITEM first = readOnly.insertItem(u"First", -1);
    readOnly.insertItem(u"Second", -1);
    readOnly.SelectItem(first);
    readOnly.m_interactive = 0;
    // Keys go to the window with the focus; without this the Down key would never reach the tree.
    readOnly.SetFocus();
    driver.key(VK_DOWN);
    driver.clickAt(atRow(1, 25));
    pump();
    EXPECT_EQ(readOnly.GetSelectedItem(), first);
    // One for the key and one for the whole click: press and release do not count separately.
    EXPECT_EQ(readOnly.blocked, 2);
    driver.key(VK_TAB);
    pump();
    EXPECT_EQ(readOnly.blocked, 2) << "Tab passes";
    // The object is a local of this test, so its window must go before it does and not with the
    // owner in teardown.
    readOnly.DestroyWindow();
}

TEST_F(CSTreeCtrlTest, ALabelEditCancelledWithEscapeKeepsTheTextAndAnAcceptedOneChangesIt)
{
    build(FALSE, TVS_EDITLABELS);
    HWND edit = tree.EditLabel(items.v);
    ASSERT_NE(edit, nullptr);
    driver.type(u"Glen");
    driver.key(VK_ESCAPE);
    pump();
    EXPECT_EQ(tree.getItemText(items.v), CString(u"Vale"));
    EXPECT_EQ(tree.GetEditControl(), nullptr);

    // With this answer the owner accepts the new text.
    owner.answers[CSTN_ENDLABELEDIT] = 1;
    edit = tree.EditLabel(items.v);
    ASSERT_NE(edit, nullptr);
    // Emptied first, so that the typed letters are the whole text and do not mix with Vale.
    SetWindowTextW(edit, u"");
    driver.type(u"Glen");
    driver.key(VK_RETURN);
    pump();
    EXPECT_EQ(tree.getItemText(items.v), CString(u"Glen"));

    // Here a nonzero answer means refusal, the reverse of its effect at the end of an edit, and no
    // edit window is returned.
    owner.answers[CSTN_BEGINLABELEDIT] = 1;
    EXPECT_EQ(tree.EditLabel(items.v), nullptr) << "the owner refused";
}

} // namespace
