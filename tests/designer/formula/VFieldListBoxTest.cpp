// The field lists: which rows a value-type filter shows, moving and
// collecting items, a table opened by a double click, and the drags of
// field items from an item tree onto target lists.
#include "designer/formula/VFieldListBox.h"

#include "designer/formula/VDragDropItemTree.h"
#include "designer/formula/VDropItemListBox.h"
#include "designer/formula/VItemSource.h"
#include "fields/lists/FieldListTables.h"
#include "fields/lists/VDatabaseItem.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/InputDriver.h"
#include "platform/user/SystemColors.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowFromPoint.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <set>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

using FieldListRows = std::vector<std::string>;

// A table of a number, a memo and a string field.
struct FieldListTestTable : FieldListTable {
    CString getDisplayName() const override { return u"T"; }
    CString getAlias() const override { return u"T"; }
    CString getConnectionText() const override { return u""; }
    CString getConnectionDetail() const override { return u""; }
    // Assigns the whole vector, so whatever the caller held in `out` is gone. The order here is
    // the order of an opened table's rows: ID, Notes, Name. One field per type lets each filter
    // pick out a single row.
    uint32_t getFields(std::vector<Field>& out) const override
    {
        out = {{u"ID", RDFieldDefinition::NumberType}, {u"Notes", RDFieldDefinition::PersistentMemoType},
            {u"Name", RDFieldDefinition::StringType}};
        return 0;
    }
};

// Records the drops that reach it and answers the drag queries as the test says.
class FieldListTestParent : public CWnd {
public:
    // One entry per drop message, with the items in the order they were sent. The pointers are
    // borrowed, and the tests delete the items themselves.
    std::vector<std::vector<CSObject*>> drops;
    int queries = 0;
    // Anything but 0 accepts the drag; tests set 0 to refuse it.
    LRESULT queryAnswer = 1;

protected:
    // Returning TRUE ends the handling, so `*result` becomes the answer the sender gets. All other
    // messages take the normal route through CWnd.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_DRAGDROP_QUERY) {
            ++queries;
            *result = queryAnswer;
            return TRUE;
        }
        if (message == WM_DRAGDROP_DROP) {
            // The pointers are copied out one by one, so the record does not depend on the
            // sender's list once the message has returned.
            const auto* list = reinterpret_cast<const CSObArray*>(lParam);
            std::vector<CSObject*> items;
            for (int32_t i = 0; i < list->getSize(); ++i)
                items.push_back(list->getAt(i));
            drops.push_back(items);
            *result = 1;
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

// A heading over the items the test gives, each as a tree item with the item as its data.
class FieldListTestSource : public VItemSource {
public:
    std::vector<VFieldListItem*> items;
    // Runs parallel to `items`: `treeItems[i]` is the handle of `items[i]`, which is how a test
    // names a tree row.
    std::vector<HTREEITEM> treeItems;

    // TVI_LAST keeps the tree in the order of `items`. The item pointer travels as the row's
    // LPARAM, so each item must live as long as the tree does.
    uint32_t insertRootItems(CSTreeCtrl& tree) override
    {
        for (VFieldListItem* item : items)
            treeItems.push_back(tree.insertItem(item->getText().GetString(), TVI_ROOT, TVI_LAST, -1, FALSE,
                reinterpret_cast<LPARAM>(item)));
        return 0;
    }
    uint32_t expandItem(CSTreeCtrl&, HTREEITEM) override { return 0; }
};

// Fixture with a parent window whose client area starts at the screen's origin, so a child's
// position in the parent can be used directly as a screen point for the driver. Input comes from
// `m_driver` and painting goes to `m_renderer`; both replace a previous object that has to be put
// back.
class FieldListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        InstallStandardControls();
        m_previousSource = SetEventSource(&m_driver);
        m_previousRenderer = SetWindowRenderer(&m_renderer);
        m_parent.SubclassWindow(CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                                                nullptr, nullptr, nullptr));
        SetFocus(m_parent.m_hWnd);
    }
    // The window is destroyed and the queue emptied while the test's driver and renderer are still
    // installed. Only then are the previous ones restored, in the reverse order of SetUp.
    void TearDown() override
    {
        DestroyWindow(m_parent.m_hWnd);
        pump();
        SetWindowRenderer(m_previousRenderer);
        SetEventSource(m_previousSource);
        CWnd::DeleteTempMap();
    }
    // Places the list at (left, 10) with a size of 150 by 300; the mouse points in the tests are
    // worked out from these numbers. The ASSERT leaves only this helper, not the test that called
    // it.
    void attach(VFieldListBox& box, int left, int id)
    {
        HWND window = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE |
                                      LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, left, 10, 150, 300, m_parent.m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        ASSERT_TRUE(box.SubclassWindow(window));
    }
    // Runs until the queue is empty. Each message is first offered to the message filters, as a
    // dialog's own loop would do, and one that a filter takes is not dispatched.
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    }
    static FieldListRows rowsOf(const VFieldListBox& box)
    {
        FieldListRows rows;
        for (int i = 0; i < box.GetCount(); ++i)
            rows.push_back(box.itemAt(i)->getText().ToUtf8());
        return rows;
    }
    // Every table item shares `m_table` and so has the same three fields; only the name, which is
    // the text of its row, differs. The caller must hand the item to a list or delete it.
    VDBTableItem* table(const char16_t* name)
    {
        return new VDBTableItem(m_report.fields, name, &m_table, true, 1);
    }
    // Adds a new database field to the report on each call and wraps it in an item, so two calls
    // give two different fields even for equal names.
    VReportFieldListItem* reportField(const char16_t* name, int32_t type)
    {
        return new VReportFieldListItem(name, m_report.addDatabaseField(u"R", name, type));
    }

    // The colours of the first row's icon box as the list is painted now,
    // inside the row's focus frame.
    std::set<COLORREF> iconColours(const VFieldListBox& box)
    {
        // The picture file is only a by-product: the colours are read from the renderer's image of
        // the parent, which this paint brings up to date.
        const std::string picture = (m_folder.path() / "fields.png").string();
        EXPECT_TRUE(m_renderer.paintToPng(m_parent.m_hWnd, picture.c_str()));
        RECT row{};
        box.GetItemRect(0, &row);
        std::set<COLORREF> colours;
        // Leaving out one pixel at the top, bottom and left skips the focus frame. The columns run
        // from left + 1 to left + 16, a strip 16 pixels wide.
        for (int y = row.top + 1; y < row.bottom - 1; ++y)
            for (int x = row.left + 1; x < row.left + 17; ++x) {
                POINT at{x, y};
                // The row is measured in list coordinates but the image is the parent's. For a
                // list attached at left 10, the point (1, 1) becomes (11, 11).
                MapWindowPoints(box.m_hWnd, m_parent.m_hWnd, &at, 1);
                colours.insert(GetPixel(m_renderer.imageOf(m_parent.m_hWnd), at.x, at.y));
            }
        return colours;
    }

    TestModule m_module;
    TestReport m_report;
    FieldListTestTable m_table;
    TemporaryFolder m_folder;
    InputDriver m_driver;
    EventSource* m_previousSource = nullptr;
    HeadlessRenderer m_renderer;
    WindowRenderer* m_previousRenderer = nullptr;
    FieldListTestParent m_parent;
};

// The filter decides which items get a row, while the item list keeps them all. Headings and
// closed tables stay under every filter tried here; an opened table stays only if one of its
// fields matches.
TEST_F(FieldListBoxTest, TheValueTypeFilterChoosesTheRows)
{
    VFieldListBox box;
    attach(box, 10, 31);
    VFieldItemList& items = box.getItems();
    items.add(new VFieldListItem(u"Heading", 0));
    VDBTableItem* opened = table(u"Open");
    items.add(opened);
    int32_t added = 0;
    // Opening puts the table's fields into the same item list, so they are filtered as items of
    // their own. `added` counts them: 3 for this table.
    ASSERT_EQ(opened->expand(items, added, 1, 0), 0u);
    ASSERT_EQ(added, 3);
    items.add(table(u"Closed"));
    items.add(reportField(u"Label", RDFieldDefinition::StringType));
    struct Case {
        int32_t filter;
        FieldListRows rows;
    };
    // Notes is a memo field, so the string filter leaves it out. No field is Boolean, so the
    // opened table vanishes with its fields, while the closed one remains.
    const Case cases[] = {
        {VFieldListBox::AllValueTypes, {"Heading", "Open", "ID", "Notes", "Name", "Closed", "Label"}},
        {RDFieldDefinition::NumberType, {"Heading", "Open", "ID", "Closed"}},
        {RDFieldDefinition::StringType, {"Heading", "Open", "Name", "Closed", "Label"}},
        {RDFieldDefinition::BooleanType, {"Heading", "Closed"}},
    };
    // All cases share one box. Name is hidden by the number filter and back under the string
    // filter, so each fill starts from the full item list and not from the rows last shown.
    for (const Case& c : cases) {
        box.fillByValueType(c.filter);
        EXPECT_EQ(rowsOf(box), c.rows) << c.filter;
        EXPECT_EQ(box.getValueTypeFilter(), c.filter);
    }
}

TEST_F(FieldListBoxTest, MovingTheThirdRowToTheSixthPutsItFifthAndRemovingKeepsTheItems)
{
    VFieldListBox box;
    attach(box, 10, 31);
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e", u"f"})
        box.getItems().add(new VFieldListItem(name, 0));
    box.fillByValueType(VFieldListBox::AllValueTypes);
    VFieldListItem* moved = box.itemAt(2);
    // The target row counts from before the move. Taking "c" out of row 2 shifts the later rows up
    // by one, so target 5 becomes row 4, just before "f".
    EXPECT_EQ(box.moveItem(2, 5), 1);
    EXPECT_EQ(box.itemAt(4), moved);
    EXPECT_EQ(box.GetCurSel(), 4);
    EXPECT_EQ(rowsOf(box), (FieldListRows{"a", "b", "d", "e", "c", "f"}));
    EXPECT_EQ(box.getItems().getAt(4), moved);
    // Moving a row onto itself, or from row 9 when there are only six, answers 0 and leaves the
    // selection on row 4.
    EXPECT_EQ(box.moveItem(3, 3), 0);
    EXPECT_EQ(box.moveItem(9, 1), 0);
    // The pointer is fetched first because `removeAt` takes the item out of the list without
    // deleting it. From then on it belongs to the test.
    VFieldListItem* last = box.itemAt(5);
    box.removeAt(5);
    EXPECT_EQ(box.GetCurSel(), 4);
    EXPECT_EQ(box.getItems().getSize(), 5);
    delete last;
}

TEST_F(FieldListBoxTest, ATargetListsAFieldOnceWhileTheMultipleOneAddsItAgain)
{
    VReportFieldListItem* first = reportField(u"Amount", RDFieldDefinition::NumberType);
    // A second item on the same field definition but with another text, so a match can only come
    // from the field. It lives on the stack, so no list may delete it.
    VReportFieldListItem sameField(u"Amount again", first->getFieldDefinition(false));
    VTargetFieldListBox target;
    attach(target, 10, 31);
    VTargetFieldListBoxMultiple multiple;
    attach(multiple, 200, 32);
    VTargetFieldListBox* const boxes[] = {&target, &multiple};
    for (VTargetFieldListBox* box : boxes) {
        EXPECT_EQ(box->addItem(first), 1);
        // Both lists answer 1, though the single target adds no row: it already holds the field.
        EXPECT_EQ(box->addItem(&sameField), 1);
    }
    EXPECT_EQ(rowsOf(target), (FieldListRows{"Amount"}));
    EXPECT_EQ(target.GetCurSel(), 0);
    // The single target finds `sameField` through its field, in the row of `first`. The multiple
    // list holds both items and returns the row of the very item asked for.
    EXPECT_EQ(target.findItem(&sameField), 0);
    EXPECT_EQ(multiple.GetCount(), 2);
    EXPECT_EQ(multiple.findItem(&sameField), 1);
    // The same item pointer may be listed twice: the rows are now `first`, `first`, `sameField`,
    // and the inserted one is selected.
    EXPECT_EQ(multiple.insertItem(0, first), 1);
    EXPECT_EQ(multiple.GetCurSel(), 0);
    EXPECT_EQ(multiple.getItems().getAt(0), first);
    // Borrowed items outlive the lists: the test deletes its own.
    target.DestroyWindow();
    multiple.DestroyWindow();
    EXPECT_TRUE(target.getItems().isEmpty());
    delete first;
}

TEST_F(FieldListBoxTest, ADoubleClickOpensAClosedTableAndASecondOneClosesIt)
{
    VFieldListBox box;
    attach(box, 10, 31);
    box.getItems().add(table(u"Orders"));
    box.getItems().add(new VFieldListItem(u"After", 0));
    box.fillByValueType(VFieldListBox::AllValueTypes);
    pump();
    RECT row{};
    box.GetItemRect(0, &row);
    // The list starts at (10, 10), so this is 30 pixels into the first row at half its height. The
    // fields open below the table, so the same point also hits it for the second double click.
    const POINT onTable{10 + 30, 10 + (row.top + row.bottom) / 2};
    m_driver.doubleClickAt(onTable);
    pump();
    EXPECT_EQ(rowsOf(box), (FieldListRows{"Orders", "ID", "Notes", "Name", "After"}));
    EXPECT_EQ(box.GetCurSel(), 0);
    m_driver.doubleClickAt(onTable);
    pump();
    EXPECT_EQ(rowsOf(box), (FieldListRows{"Orders", "After"}));
    // With the flag cleared, the third double click leaves the table closed and the count at 2.
    box.m_expandOnDoubleClick = 0;
    m_driver.doubleClickAt(onTable);
    pump();
    EXPECT_EQ(box.GetCount(), 2);
}

TEST_F(FieldListBoxTest, ATreeDragHandsTheTargetTheSelectedFieldItemsOnly)
{
    VReportFieldListItem* amount = reportField(u"Amount", RDFieldDefinition::NumberType);
    VReportFieldListItem* region = reportField(u"Region", RDFieldDefinition::StringType);
    VFieldListItem heading(u"Heading", 0);
    FieldListTestSource source;
    source.items = {&heading, amount, region};
    VDragDropItemTree tree(source);
    ASSERT_TRUE(tree.create(WS_VISIBLE | TVS_HASBUTTONS, RECT{10, 10, 160, 300}, &m_parent, 30, TRUE));
    VTargetFieldListBox target;
    attach(target, 200, 31);
    pump();
    // Selects the whole range, heading included, so the drop has to sort out the heading by
    // itself.
    ASSERT_TRUE(tree.SelectItems(source.treeItems[0], source.treeItems[2]));
    ASSERT_EQ(tree.getSelectedCount(), 3u);
    // A drag that starts on the heading is not begun, even though two field items are selected
    // along with it.
    tree.onBeginDrag(source.treeItems[0]);
    EXPECT_FALSE(tree.isDragging());
    tree.onBeginDrag(source.treeItems[1]);
    ASSERT_TRUE(tree.isDragging());
    EXPECT_EQ(GetCapture(), tree.m_hWnd);
    // The target spans x from 200 to 350 and y from 10 to 310, so the point lies on it. The tree
    // holds the capture, so it gets the release although the mouse is outside it.
    m_driver.moveTo(POINT{250, 50});
    m_driver.releaseAt(POINT{250, 50});
    pump();
    EXPECT_FALSE(tree.isDragging());
    EXPECT_NE(GetCapture(), tree.m_hWnd);
    ASSERT_EQ(m_parent.drops.size(), 1u);
    // The drop arrives here because the target list passes it on to its parent. The heading is
    // gone and the fields keep their tree order.
    EXPECT_EQ(m_parent.drops[0], (std::vector<CSObject*>{amount, region}));
    EXPECT_EQ(target.m_changedByDrop, 1);

    // Released over a window that takes no drop, or cancelled with Escape: nothing is sent.
    m_parent.queryAnswer = 0;
    tree.onBeginDrag(source.treeItems[2]);
    // This point is right of the tree, left of the target and below both, so only the parent lies
    // under it, and it now answers the query with 0.
    m_driver.releaseAt(POINT{180, 350});
    pump();
    tree.onBeginDrag(source.treeItems[2]);
    tree.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(tree.isDragging());
    EXPECT_EQ(m_parent.drops.size(), 1u);
    // Both windows go before the items are deleted, since their rows still point at them.
    target.DestroyWindow();
    tree.DestroyWindow();
    delete amount;
    delete region;
}

TEST_F(FieldListBoxTest, ADropListHandsTheQueryAndTheDropToItsParent)
{
    VDropItemListBox drops;
    HWND window = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, m_parent.m_hWnd,
                                  nullptr, nullptr, nullptr);
    ASSERT_TRUE(drops.SubclassWindow(window));
    POINT at{20, 20};
    m_parent.queryAnswer = 0;
    // The parent's 0 comes back as the list's own answer, yet `m_touchedByDrop` is set: being
    // queried is enough, even when the drop is refused.
    EXPECT_EQ(drops.SendMessage(WM_DRAGDROP_QUERY, 0, reinterpret_cast<LPARAM>(&at)), 0);
    EXPECT_EQ(m_parent.queries, 1);
    EXPECT_EQ(drops.m_touchedByDrop, 1);
    VFieldItemList none;
    // An empty list is still passed on, and the parent records it as one drop with no items.
    EXPECT_EQ(drops.SendMessage(WM_DRAGDROP_DROP, 0, reinterpret_cast<LPARAM>(&none)), 1);
    EXPECT_EQ(m_parent.drops.size(), 1u);
    ClientToScreen(m_parent.m_hWnd, &at);
    EXPECT_EQ(WindowFromPoint(at), drops.m_hWnd);
}

} // namespace

TEST_F(FieldListBoxTest, ADisabledListDrawsItsIconsGreyed)
{
    VFieldListBox box;
    attach(box, 10, 31);
    box.getItems().add(table(u"Orders"));
    box.fillByValueType(VFieldListBox::AllValueTypes);
    // System colours may coincide; the set then simply holds fewer entries.
    const std::set<COLORREF> greyed{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_BTNHIGHLIGHT),
        GetSysColor(COLOR_3DSHADOW), RGB(255, 255, 255)};
    // Counts distinct colours, not pixels, that fall outside the greyed set.
    const auto outsideGreyed = [&](const std::set<COLORREF>& colours) {
        int outside = 0;
        for (COLORREF colour : colours)
            outside += greyed.count(colour) ? 0 : 1;
        return outside;
    };
    const std::set<COLORREF> enabled = iconColours(box);
    EXPECT_GT(outsideGreyed(enabled), 0) << "the icon is drawn in its own colours";
    box.EnableWindow(FALSE);
    box.Invalidate();
    const std::set<COLORREF> disabled = iconColours(box);
    EXPECT_EQ(outsideGreyed(disabled), 0) << "a disabled row's icon is drawn only in the greyed colours";
    // A blank icon box would give the background as its single colour, so a second colour shows
    // that something was drawn.
    EXPECT_GT(disabled.size(), 1u) << "the greyed icon is drawn, not left out";
}
