// The property list of the Properties dialog: one row a stored pair in
// order, line breaks shown as two spaces, and the two columns' widths.
#include "designer/database/DbPropertyListCtrl.h"

#include "database/explorer/DbItem.h"
#include "database/explorer/DbPropertyItem.h"
#include "platform/controls/ListMessages.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

namespace {

using namespace explorertest;

// `list` wraps a real list box, so rows are read back from the control and widths are measured on
// it.
class DbPropertyListCtrlTest : public ExplorerTreeTest {
protected:
    void SetUp() override
    {
        ExplorerTreeTest::SetUp();
        // The window is 300 pixels wide with no border or scroll bar style, so half its width is
        // the 150 the tests expect. The tab stop style makes the box expand the tab between name
        // and value.
        HWND window = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS, 10, 10, 300, 200,
            owner.m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(31)), nullptr, nullptr);
        ASSERT_TRUE(list.SubclassWindow(window));
    }
    std::vector<CString> shown() const
    {
        std::vector<CString> texts;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            texts.push_back(text);
        }
        return texts;
    }

    DbPropertyListCtrl list;
};

TEST_F(DbPropertyListCtrlTest, RowsFollowThePairsAndLineBreaksShowAsTwoSpaces)
{
    DbItem item(DbItem::SavedConnectionKind);
    item.setProperty(u"Server", u"db1");
    // Only the pair \r\n turns into two spaces; the lone \n before "third" stays as it is.
    item.setProperty(u"Note", u"first\r\nsecond\nthird");
    item.setProperty(u"Options", u"a;b");
    list.fill(&item);
    EXPECT_EQ(shown(), (std::vector<CString>{u"Server\tdb1", u"Note\tfirst  second\nthird", u"Options\ta;b"}));
    ASSERT_EQ(list.getRows().size(), 3u);
    EXPECT_EQ(list.getRows()[1].value, CString(u"first  second\nthird"));
    ASSERT_EQ(list.getColumns().size(), 2u);
    EXPECT_EQ(list.getColumns()[0].header, CString(u"Name"));
    EXPECT_EQ(list.getColumns()[1].header, CString(u"Value"));
    EXPECT_EQ(list.getColumns()[0].width, 150);
    // The value column is only bounded from below, as the text's measured width depends on the
    // font.
    EXPECT_GE(list.getColumns()[1].width, 150);

    // A value wider than half the list widens its column.
    DbItem wide(DbItem::SavedConnectionKind);
    // 120 letters pass 150 pixels even at two pixels each.
    wide.setProperty(u"Database", CString(u'w', 120));
    list.fill(&wide);
    EXPECT_GT(list.getColumns()[1].width, 150);
    // No item changes nothing.
    list.fill(nullptr);
    // The one row left is the wide item's Database row; a null item that cleared the list would
    // give 0.
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(DbPropertyListCtrlTest, NoPropertiesGiveTwoEmptyHalfWidthColumns)
{
    DbItem item(DbItem::SavedConnectionKind);
    list.fill(&item);
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(list.getColumns().size(), 2u);
    EXPECT_EQ(list.getColumns()[0].width, 150);
    EXPECT_EQ(list.getColumns()[1].width, 150);

    const DbPropertyItem line(u"Server", u"db1", true);
    // Asked through the base reference, the answers come from the property line's own overrides,
    // and read-only follows its third constructor argument.
    const DbItemBase& asBase = line;
    EXPECT_FALSE(asBase.isDbItem());
    EXPECT_TRUE(asBase.isPropertyItem());
    EXPECT_TRUE(asBase.isReadOnly());
    EXPECT_FALSE(DbPropertyItem(u"User", u"", false).isReadOnly());
    const DbItemBase& node = item;
    EXPECT_TRUE(node.isDbItem());
    EXPECT_FALSE(node.isPropertyItem());
    EXPECT_TRUE(node.isReadOnly());
}

} // namespace
