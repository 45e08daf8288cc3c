// The drill-down fields: one node's fields shown, each once, added, moved
// and removed as the buttons do, parsed from and written to the bookmark.
#include "designer/formula/VHyperLinkReportPartDrillDownModel.h"

#include "report/objects/RDReportPartBookmark.h"

#include <gtest/gtest.h>

namespace {

using DrillDownModel = VHyperLinkReportPartDrillDownModel;
using DrillDownItem = VHyperLinkReportPartDrillDownModel::AvailableItem;
using DrillDownNames = std::vector<CString>;

// Three nodes, referred to by index in the tests: 0 Details, 1 Empty, 2 Totals. An item is written
// {node, field}, where field -1 stands for the node itself, so {0, 2} is Amount. The nodes belong
// to the fixture and outlive the models built on them.
class VHyperLinkReportPartDrillDownModelTest : public ::testing::Test {
protected:
    VHyperLinkReportPartDrillDownModelTest()
    {
        addNode(u"Details", {u"Name", u"City", u"Amount"});
        addNode(u"Empty", {});
        // "name" differs from the "Name" of Details in case alone, which lets a test tell the two
        // nodes' fields apart.
        addNode(u"Totals", {u"Sum", u"name"});
    }
    void addNode(const char16_t* section, std::initializer_list<const char16_t*> fields)
    {
        auto names = std::make_unique<CSStringArray>();
        for (const char16_t* field : fields)
            EXPECT_TRUE(names->add(field));
        nodes.push_back(std::make_unique<ReportPartDrillDownNode>(section, std::move(names)));
    }
    // Stores the list as the object name of the fixture's one bookmark, so a later call overwrites
    // what an earlier record points to.
    ReportPartHyperlinkRecord drillDownRecord(const char16_t* list)
    {
        bookmark.setReportObjectName(list);
        return ReportPartHyperlinkRecord{7, &bookmark, false};
    }

    DrillDownModel::Nodes nodes;
    RDReportPartBookmark bookmark{nullptr, nullptr};
};

TEST_F(VHyperLinkReportPartDrillDownModelTest, OffersNodesWithFieldsAndParsesTheStoredList)
{
    DrillDownModel model(nodes);
    const std::vector<DrillDownItem> items = model.availableItems();
    // Details gives 1 + 3 items and Totals 1 + 2; Empty has no fields and is left out. Totals
    // therefore sits at index 4, right after the last field of Details, and the last item of the
    // list is its own successor.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(model.itemText(items[0]), CString(u"Details"));
    EXPECT_EQ(model.itemText(items[4]), CString(u"Totals"));
    EXPECT_EQ(model.nextAvailableItem(items[3]), items[4]);
    EXPECT_EQ(model.nextAvailableItem(items[6]), items[6]);

    // The empty part, the unknown name and the second Amount are dropped; the rest keeps its
    // stored order, not the node's.
    model.setUp(drillDownRecord(u"Amount;;Missing;Name;Amount"));
    EXPECT_EQ(model.shownNode(), 0);
    EXPECT_EQ(model.shownFields(), DrillDownNames({u"Amount", u"Name"}));
    EXPECT_EQ(model.listText(), CString(u"Amount;Name"));

    // Another kind's bookmark is not a field list.
    ReportPartHyperlinkRecord other{8, &bookmark, false};
    // The bookmark still holds the list, but kind 8 is not read as one, and the fields shown
    // before are cleared as well.
    model.setUp(other);
    EXPECT_TRUE(model.shownFields().empty());
}

TEST_F(VHyperLinkReportPartDrillDownModelTest, AFieldOfAnotherNodeReplacesTheDisplayAndNamesAreShownOnce)
{
    DrillDownModel model(nodes);
    // The node item {0, -1} among the selected ones adds nothing.
    model.addSelected({{0, 0}, {0, 2}, {0, -1}});
    EXPECT_EQ(model.shownFields(), DrillDownNames({u"Name", u"Amount"}));
    // City goes in at the front. Name is shown by then, so asking for it at position 2 neither
    // repeats it nor moves it from position 1.
    model.addField({0, 1}, 0);
    model.addField({0, 0}, 2);
    EXPECT_EQ(model.shownFields(), DrillDownNames({u"City", u"Name", u"Amount"}));

    // "name" of Totals is not the shown "Name" when its node differs: the
    // display moves to Totals.
    model.addField({2, 0});
    EXPECT_EQ(model.shownNode(), 2);
    EXPECT_EQ(model.shownFields(), DrillDownNames({u"Sum"}));
    // Sum is already shown, so just "name" is added behind it.
    model.addAllOfNode({2, -1});
    EXPECT_EQ(model.shownFields(), DrillDownNames({u"Sum", u"name"}));
    model.addField({2, 1});
    EXPECT_EQ(model.shownFields().size(), 2u);
}

TEST_F(VHyperLinkReportPartDrillDownModelTest, RemovingAndMovingFollowTheButtons)
{
    DrillDownModel model(nodes);
    // Any item of the node will do: {0, 1} is City, yet all three fields are added.
    model.addAllOfNode({0, 1});
    // moveField() returns the index where the field ends up, so a move past either end gives back
    // the index it was called with.
    EXPECT_EQ(model.moveField(0, -1), 0);
    EXPECT_EQ(model.moveField(0, +1), 1);
    EXPECT_EQ(model.shownFields(), DrillDownNames({u"City", u"Name", u"Amount"}));
    EXPECT_EQ(model.moveField(2, +1), 2);
    model.moveFieldTo(2, 0);
    EXPECT_EQ(model.shownFields(), DrillDownNames({u"Amount", u"City", u"Name"}));

    // Both indices count in the list as it stands before the call: Name at 2 and Amount at 0 go,
    // City stays.
    model.removeFields({2, 0});
    EXPECT_EQ(model.shownFields(), DrillDownNames({u"City"}));
    EXPECT_EQ(model.shownNode(), 0);
    // With the last field gone no node is shown, which is index -1.
    model.removeFields({0});
    EXPECT_EQ(model.shownNode(), -1);

    model.addField({0, 0});
    model.removeAll();
    EXPECT_TRUE(model.shownFields().empty());
    EXPECT_FALSE(model.canRemoveAll());
}

TEST_F(VHyperLinkReportPartDrillDownModelTest, ButtonsAreEnabledByTheSelectionAndNeverWhenReadOnly)
{
    DrillDownModel model(nodes);
    model.addAllOfNode({0, -1});
    // With three fields shown, a single selection can move unless it is at that end of the list.
    // Two selected fields can be removed but not moved.
    const struct {
        std::vector<int32_t> selected;
        bool remove;
        bool up;
        bool down;
    } cases[] = {{{}, false, false, false}, {{0}, true, false, true}, {{1}, true, true, true},
        {{2}, true, true, false}, {{0, 1}, true, false, false}};
    for (bool readOnly : {false, true}) {
        model.setReadOnly(readOnly);
        // A node item alone is not enough to add; one field item in the selection is, as the next
        // line shows.
        EXPECT_EQ(model.canAdd({{0, -1}}), false);
        EXPECT_EQ(model.canAdd({{0, -1}, {2, 0}}), !readOnly);
        EXPECT_EQ(model.canAddAll(), !readOnly);
        EXPECT_EQ(model.canRemoveAll(), !readOnly);
        for (const auto& c : cases) {
            EXPECT_EQ(model.canRemove(c.selected), c.remove && !readOnly);
            EXPECT_EQ(model.canMoveUp(c.selected), c.up && !readOnly);
            EXPECT_EQ(model.canMoveDown(c.selected), c.down && !readOnly);
        }
    }
}

// A refused paste returns false and shows nothing. An accepted one is parsed like a stored list,
// and its names settle the node: Sum is found in Totals, index 2.
TEST_F(VHyperLinkReportPartDrillDownModelTest, PastingNeedsThePasteSwitch)
{
    DrillDownModel model(nodes);
    EXPECT_FALSE(model.pasteList(u"Sum"));
    EXPECT_TRUE(model.shownFields().empty());
    model.setPasteAllowed(true);
    EXPECT_TRUE(model.pasteList(u"Sum;name"));
    EXPECT_EQ(model.shownNode(), 2);
    EXPECT_EQ(model.listText(), CString(u"Sum;name"));
}

TEST_F(VHyperLinkReportPartDrillDownModelTest, ApplyWritesTheListAndClearsAStrayURI)
{
    DrillDownModel model(nodes);
    ReportPartHyperlinkRecord record = drillDownRecord(u"Name;City");
    model.setUp(record);
    EXPECT_EQ(model.applyToBookmark(record), 0);
    EXPECT_FALSE(record.changed);

    // The list is unchanged, so the URI alone makes applyToBookmark() write: a drill-down link
    // keeps none.
    bookmark.setReportURI(u"/reports/other.rpt");
    EXPECT_EQ(model.applyToBookmark(record), 1);
    EXPECT_TRUE(record.changed);
    EXPECT_TRUE(bookmark.getReportURI().IsEmpty());
    EXPECT_EQ(bookmark.getReportObjectName(), CString(u"Name;City"));

    record.changed = false;
    model.moveField(1, -1);
    EXPECT_EQ(model.applyToBookmark(record), 1);
    EXPECT_EQ(bookmark.getReportObjectName(), CString(u"City;Name"));
    EXPECT_TRUE(bookmark.getDataContext().IsEmpty());
}

} // namespace
