// The report wizard's summaries as the Summaries page edits them: the sums
// a group starts with, fields added at the selected place, summaries moved
// within and across groups, "<<" on a group, operation details, and the
// repeated summaries dropped as the page is left.
#include "designer/experts/VRptWizTotalsPageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;

// The model shows groups and their summaries as one flat list of nodes, and a selection is an
// index into that list. As each change can shift the indexes, the tests mostly find a node by its
// text. In the records, operation 0 reads as Sum, 4 as Max and 6 as Count.
class VRptWizTotalsPageModelTest : public ReportTest {
protected:
    TestReport report;
    RDFieldDefinition* amount = report.addDatabaseField(u"orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* name = report.addDatabaseField(u"customers", u"Name", RDFieldDefinition::StringType);
    RDFieldDefinition* notes = report.addDatabaseField(u"customers", u"Notes", RDFieldDefinition::PersistentMemoType);
    RDFieldDefinition* freight = report.addDatabaseField(u"orders", u"Freight", RDFieldDefinition::CurrencyType);
    RDFieldDefinition* country = report.addDatabaseField(u"customers", u"Country", RDFieldDefinition::StringType);
    RDFieldDefinition* city = report.addDatabaseField(u"customers", u"City", RDFieldDefinition::StringType);
    ReportWizardInfo info;
    VRptWizTotalsPageModel model{info};

    void groupOn(std::initializer_list<RDFieldDefinition*> fields)
    {
        for (RDFieldDefinition* field : fields)
            info.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field, 0, 0)));
    }
    // The nodes as the list shows them: groups by field, summaries by name after a dash.
    std::vector<CString> shown() const
    {
        std::vector<CString> texts;
        // The dash keeps a summary apart from a group node, so a summary that ends up under the
        // wrong group shows as a different list.
        for (const VRptWizTotalsPageModel::Node& node : model.nodes())
            texts.push_back(node.isGroup() ? model.nodeText(node) : u"- " + model.nodeText(node));
        return texts;
    }
    // Gives the first node with this text, so it suits only texts that occur once in the list. An
    // unknown text is reported as a failure, and the -1 returned lets the test run on.
    int32_t nodeOf(const char16_t* text) const
    {
        const std::vector<CString> texts = shown();
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == CString(text))
                return static_cast<int32_t>(i);
        }
        ADD_FAILURE() << "no node " << CString(text).ToUtf8();
        return -1;
    }
};

// Country is empty and gets a sum for Amount and for Freight, in the order of the chosen fields;
// the string and the memo field are passed over. City already has a summary and is left as it is.
TEST_F(VRptWizTotalsPageModelTest, AGroupWithoutSummariesStartsWithTheSumsOfTheChosenNumericFields)
{
    groupOn({country, city});
    info.groups[1]->summaries.push_back(SummaryWizardInfo{name, 4});
    info.fields = {amount, name, notes, freight};
    model.addDefaultSummaries();
    EXPECT_EQ(shown(), (std::vector<CString>{u"customers.Country", u"- Sum of orders.Amount", u"- Sum of orders.Freight",
                           u"customers.City", u"- Max of customers.Name"}));
}

TEST_F(VRptWizTotalsPageModelTest, FieldsAreAddedAfterTheSelectionWithTheOperationTheirTypeStartsWith)
{
    groupOn({country});
    model.select(0);
    // On the group's node: at the top of the group, one after the other.
    EXPECT_EQ(model.addFields({name, notes}), 2);
    // The selection goes to the last field added. Had it stayed on the group's node, a further add
    // would go to the top again, before these two.
    EXPECT_EQ(model.getSelection(), nodeOf(u"- Count of customers.Notes"));
    model.select(nodeOf(u"- Max of customers.Name"));
    // With the summary at node 1 selected, the new one goes directly after it, so Amount lands
    // between Name and Notes and not at the end.
    EXPECT_EQ(model.addFields({amount}), 1);
    EXPECT_EQ(shown(), (std::vector<CString>{u"customers.Country", u"- Max of customers.Name", u"- Sum of orders.Amount",
                           u"- Count of customers.Notes"}));
    EXPECT_EQ(model.getSelection(), nodeOf(u"- Sum of orders.Amount"));
    // ">>" appends whatever the node selected.
    model.select(0);
    EXPECT_EQ(model.appendFields({freight}), 1);
    EXPECT_EQ(shown().back(), CString(u"- Sum of orders.Freight"));
}

// The nodes are Country 0, Amount 1, Freight 2, City 3, Name 4 and Notes 5. A move swaps the
// summary with its neighbour in this list, and if that neighbour is a group's node, the summary
// changes groups: Name going up from 4 passes City and becomes the last summary of Country.
TEST_F(VRptWizTotalsPageModelTest, MovingASummaryPastAGroupNodePutsItIntoTheNeighbouringGroup)
{
    groupOn({country, city});
    info.groups[0]->summaries = {SummaryWizardInfo{amount, 0}, SummaryWizardInfo{freight, 0}};
    info.groups[1]->summaries = {SummaryWizardInfo{name, 4}, SummaryWizardInfo{notes, 6}};
    struct MoveCase {
        const char* name;
        const char16_t* selected;
        int32_t by;
        std::vector<CString> after;
        const char16_t* stillSelected;
    };
    const MoveCase cases[] = {
        {"the first of group 2 up", u"- Max of customers.Name", -1,
            {u"customers.Country", u"- Sum of orders.Amount", u"- Sum of orders.Freight", u"- Max of customers.Name",
                u"customers.City", u"- Count of customers.Notes"},
            u"- Max of customers.Name"},
        {"the last of group 1 down", u"- Sum of orders.Freight", 1,
            {u"customers.Country", u"- Sum of orders.Amount", u"customers.City", u"- Sum of orders.Freight",
                u"- Max of customers.Name", u"- Count of customers.Notes"},
            u"- Sum of orders.Freight"},
        {"within a group", u"- Sum of orders.Amount", 1,
            {u"customers.Country", u"- Sum of orders.Freight", u"- Sum of orders.Amount", u"customers.City",
                u"- Max of customers.Name", u"- Count of customers.Notes"},
            u"- Sum of orders.Amount"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is written for the starting order, so the summaries are copied before the move
        // and put back after it.
        const std::vector<SummaryWizardInfo> first = info.groups[0]->summaries;
        const std::vector<SummaryWizardInfo> second = info.groups[1]->summaries;
        model.select(nodeOf(c.selected));
        model.moveSelected(c.by);
        EXPECT_EQ(shown(), c.after);
        // The selection follows the moved summary, so pressing the button again moves the same one
        // further.
        EXPECT_EQ(model.getSelection(), nodeOf(c.stillSelected));
        info.groups[0]->summaries = first;
        info.groups[1]->summaries = second;
    }
}

TEST_F(VRptWizTotalsPageModelTest, UpAndDownStopAtTheEndsOfTheList)
{
    groupOn({country, city});
    info.groups[0]->summaries = {SummaryWizardInfo{amount, 0}};
    info.groups[1]->summaries = {SummaryWizardInfo{name, 4}};
    model.select(nodeOf(u"- Sum of orders.Amount"));
    // Amount is the first summary of the first group. Only its own group's node is above it, and
    // no group comes before that, so there is nowhere to go.
    EXPECT_FALSE(model.canMoveUp());
    EXPECT_TRUE(model.canMoveDown());
    model.select(nodeOf(u"- Max of customers.Name"));
    EXPECT_TRUE(model.canMoveUp());
    EXPECT_FALSE(model.canMoveDown());
    // Moving past the end is harmless even if the caller did not ask canMoveDown first: the list
    // stays as it was.
    model.moveSelected(1);
    EXPECT_EQ(shown().back(), CString(u"- Max of customers.Name"));
    model.select(nodeOf(u"customers.City"));
    EXPECT_FALSE(model.canMoveUp());
    // A group's node can be neither moved nor removed here; this page changes only the summaries.
    EXPECT_FALSE(model.canRemove());
}

// The current group is that of the selected node, so selecting one summary of Country is enough to
// clear all three. The selection then falls back to the group's node, since the node it was on is
// gone.
TEST_F(VRptWizTotalsPageModelTest, RemovingAllOfAGroupEmptiesOnlyThatGroup)
{
    groupOn({country, city});
    info.groups[0]->summaries = {SummaryWizardInfo{amount, 0}, SummaryWizardInfo{freight, 0}, SummaryWizardInfo{name, 4}};
    info.groups[1]->summaries = {SummaryWizardInfo{notes, 6}};
    model.select(nodeOf(u"- Sum of orders.Freight"));
    EXPECT_TRUE(model.canRemoveAll());
    model.removeAllOfCurrentGroup();
    EXPECT_TRUE(info.groups[0]->summaries.empty());
    EXPECT_EQ(info.groups[1]->summaries.size(), 1u);
    EXPECT_EQ(model.getSelection(), nodeOf(u"customers.Country"));
    EXPECT_FALSE(model.canRemoveAll());
    // City still has its summary, so the wizard as a whole has one until that is removed as well.
    EXPECT_TRUE(info.hasGroupSummaries());
    model.select(nodeOf(u"- Count of customers.Notes"));
    EXPECT_TRUE(model.removeSelected());
    // Once a group's only summary is removed, the selection goes to the group's node.
    EXPECT_EQ(model.getSelection(), nodeOf(u"customers.City"));
    EXPECT_FALSE(info.hasGroupSummaries());
}

TEST_F(VRptWizTotalsPageModelTest, ASummarysOperationAndParameterChangeInPlace)
{
    groupOn({country});
    info.groups[0]->summaries = {SummaryWizardInfo{amount, 0}};
    model.select(1);
    struct DetailCase {
        int32_t operation;
        int32_t typed;
        int32_t parameter;
    };
    // Each row is an operation, the number typed and the number kept. Operation 15 raises 0 to 1
    // and lowers 250 to 100, 14 has the same upper limit, 16 keeps the 7, and operation 0 takes no
    // parameter, so the 9 is dropped.
    const DetailCase cases[] = {{15, 0, 1}, {15, 250, 100}, {14, 250, 100}, {16, 7, 7}, {0, 9, 0}};
    for (const DetailCase& c : cases) {
        // The operation is set first, because it decides the limits that the typed number is held
        // to.
        model.setOperation(c.operation);
        model.commitParameter(c.typed);
        EXPECT_EQ(info.groups[0]->summaries[0].operation, c.operation);
        EXPECT_EQ(info.groups[0]->summaries[0].parameter, c.parameter) << c.operation << ", " << c.typed;
    }
    // Changing the operation alone also sets the parameter to the new operation's starting value:
    // 1 for 15 and 50 for 14, whatever the earlier operation left.
    model.setOperation(15);
    EXPECT_EQ(info.groups[0]->summaries[0].parameter, 1);
    model.setOperation(14);
    EXPECT_EQ(info.groups[0]->summaries[0].parameter, 50);
    model.setOperation(10);
    model.setSecondField(freight);
    EXPECT_EQ(info.groups[0]->summaries[0].secondField, freight);
    // The second field is kept only by an operation that uses one; operation 11 does not, so the
    // change clears it and no stale field stays in the record.
    model.setOperation(11);
    EXPECT_EQ(info.groups[0]->summaries[0].secondField, nullptr);
}

// The third summary of Country repeats the name of the first and is dropped, while the Max of the
// same field has another name and stays. Names are compared within a group, so the same sum under
// City is kept.
TEST_F(VRptWizTotalsPageModelTest, LeavingThePageKeepsOneSummaryOfEachNameInEachGroup)
{
    groupOn({country, city});
    info.groups[0]->summaries = {SummaryWizardInfo{amount, 0}, SummaryWizardInfo{amount, 4}, SummaryWizardInfo{amount, 0}};
    info.groups[1]->summaries = {SummaryWizardInfo{amount, 0}};
    model.select(nodeOf(u"customers.City"));
    model.dropRepeatedSummaries();
    EXPECT_EQ(shown(), (std::vector<CString>{u"customers.Country", u"- Sum of orders.Amount", u"- Max of orders.Amount",
                           u"customers.City", u"- Sum of orders.Amount"}));
    // Dropping a node above City moves it from 4 to 3. The selection has to follow the node and
    // not keep the old number, which would now be the sum below it.
    EXPECT_EQ(model.getSelection(), nodeOf(u"customers.City"));
}

} // namespace
