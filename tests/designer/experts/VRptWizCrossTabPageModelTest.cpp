// The cross-tab wizard's cross-tab as the Cross-Tab page edits it: fields
// taken as rows and columns once, dates again under a name of their own,
// conditions by value type, summary details, entries moved between the
// lists, and what the store writes into the wizard's cross-tab.
#include "designer/experts/VRptWizCrossTabPageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;
using List = VRptWizCrossTabPageModel::List;

// One model over one info serves the whole test, so every edit builds on those before it. The info
// must stay declared above the model, since members are constructed in that order and the model is
// given the info.
class VRptWizCrossTabPageModelTest : public ReportTest {
protected:
    TestReport report;
    RDFieldDefinition* country = report.addDatabaseField(u"customers", u"Country", RDFieldDefinition::StringType);
    RDFieldDefinition* ordered = report.addDatabaseField(u"orders", u"Ordered", RDFieldDefinition::DateType);
    RDFieldDefinition* paid = report.addDatabaseField(u"orders", u"Paid", RDFieldDefinition::BooleanType);
    RDFieldDefinition* amount = report.addDatabaseField(u"orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* notes = report.addDatabaseField(u"orders", u"Notes", RDFieldDefinition::PersistentMemoType);
    ReportWizardInfo info;
    VRptWizCrossTabPageModel model{info};

    // Reads the names of a group list. Anything but Rows gives the columns, so it is not meant for
    // the summaries, whose lines are read with text instead.
    std::vector<CString> names(List list) const
    {
        std::vector<CString> found;
        for (const VRptWizCrossTabPageModel::GroupEntry& entry : list == List::Rows ? model.rows() : model.columns())
            found.push_back(entry.name);
        return found;
    }
};

// The cases run in order against the same rows, so the second entry for a field is the repeat.
// Country and Amount, a string and a number, are refused then; the date and the boolean are taken
// again, with a number added to the name.
TEST_F(VRptWizCrossTabPageModelTest, AFieldIsARowOnceUnlessItsGroupingHasConditions)
{
    struct AddCase {
        RDFieldDefinition* field;
        bool added;
    };
    const AddCase cases[] = {{country, true}, {country, false}, {ordered, true}, {ordered, true}, {paid, true},
        {paid, true}, {amount, true}, {amount, false}};
    for (const AddCase& c : cases)
        EXPECT_EQ(model.add(List::Rows, c.field), c.added) << c.field->getFormulaName().ToUtf8();
    EXPECT_EQ(names(List::Rows), (std::vector<CString>{u"customers.Country", u"orders.Ordered", u"orders.Ordered1",
                                     u"orders.Paid", u"orders.Paid1", u"orders.Amount"}));
    // The columns' names count too: a third date group is the second's next name.
    EXPECT_TRUE(model.add(List::Columns, ordered));
    // Ordered and Ordered1 are taken by the rows, so the first date among the columns is already
    // Ordered2.
    EXPECT_EQ(names(List::Columns), (std::vector<CString>{u"orders.Ordered2"}));
    // A repeat is refused within one list only: Country is a row and may still be a column.
    EXPECT_TRUE(model.add(List::Columns, country));
}

// The types with an empty list here are the ones that can be added just once as a row. A date with
// time gets the eight date conditions followed by the four time conditions, twelve in all.
TEST_F(VRptWizCrossTabPageModelTest, ConditionsAreOfferedByValueType)
{
    struct ConditionCase {
        int32_t valueType;
        std::vector<UINT> texts;
    };
    const ConditionCase cases[] = {
        {RDFieldDefinition::BooleanType, {20512, 20513, 20514, 20515, 20516, 20517, 20518}},
        {RDFieldDefinition::DateType, {20500, 20501, 20502, 20503, 20504, 20505, 20506, 20507}},
        {RDFieldDefinition::TimeType, {20508, 20509, 20510, 20511}},
        {RDFieldDefinition::DateTimeType,
            {20500, 20501, 20502, 20503, 20504, 20505, 20506, 20507, 20508, 20509, 20510, 20511}},
        {RDFieldDefinition::StringType, {}},
        {RDFieldDefinition::NumberType, {}},
    };
    for (const ConditionCase& c : cases)
        EXPECT_EQ(VRptWizCrossTabPageModel::conditionTexts(c.valueType), c.texts) << c.valueType;
    ASSERT_TRUE(model.add(List::Columns, ordered));
    // A date has eight conditions, numbered 0 to 7, so 7 is the last one accepted. The 8 tried
    // next is ignored and the condition stays as it was.
    model.setCondition(List::Columns, 0, 7);
    EXPECT_EQ(model.columns()[0].options.getCondition(), 7);
    model.setCondition(List::Columns, 0, 8);
    EXPECT_EQ(model.columns()[0].options.getCondition(), 7);
}

// The starting operation depends on the field: 0 for a number, 6 for a memo and 4 for a string.
TEST_F(VRptWizCrossTabPageModelTest, SummariesStartByTypeAndKeepTheirParameterInBounds)
{
    ASSERT_TRUE(model.add(List::Summaries, amount));
    ASSERT_TRUE(model.add(List::Summaries, notes));
    ASSERT_TRUE(model.add(List::Summaries, country));
    EXPECT_EQ(model.summaries()[0].operation, 0);
    EXPECT_EQ(model.summaries()[1].operation, 6);
    EXPECT_EQ(model.summaries()[2].operation, 4);
    model.setOperation(0, 15);
    model.setOperation(0, 14);
    // The parameter stands at 50 after the change from operation 15 to 14, before any value is
    // committed.
    EXPECT_EQ(model.summaries()[0].parameter, 50);
    model.setOperation(0, 15);
    // A value outside the range is moved to the nearest bound and not refused: 0 becomes 1 and 250
    // becomes 100.
    model.commitParameter(0, 0);
    EXPECT_EQ(model.summaries()[0].parameter, 1);
    model.commitParameter(0, 250);
    EXPECT_EQ(model.summaries()[0].parameter, 100);
    EXPECT_EQ(model.text(List::Summaries, 1), CString(u"Count of orders.Notes"));
}

// A row does not open the way to the next page, a summary does, and taking that summary out closes
// it again. The answer follows the present lists, not what was once added.
TEST_F(VRptWizCrossTabPageModelTest, NextWaitsForASummarizedField)
{
    EXPECT_FALSE(model.canGoNext());
    ASSERT_TRUE(model.add(List::Rows, country));
    EXPECT_FALSE(model.canGoNext());
    ASSERT_TRUE(model.add(List::Summaries, amount));
    EXPECT_TRUE(model.canGoNext());
    ASSERT_TRUE(model.remove(List::Summaries, 0));
    EXPECT_FALSE(model.canGoNext());
}

// A move between lists obeys the rule of the list it goes to. When that list refuses the entry, it
// stays where it was, which is why the column can still be moved afterwards.
TEST_F(VRptWizCrossTabPageModelTest, EntriesMoveBetweenTheListsUnderTheRuleOfAdding)
{
    ASSERT_TRUE(model.add(List::Rows, country));
    ASSERT_TRUE(model.add(List::Columns, country));
    // The column cannot join the rows, which hold the country already.
    EXPECT_FALSE(model.moveBetween(List::Columns, 0, List::Rows));
    EXPECT_TRUE(model.moveBetween(List::Columns, 0, List::Summaries));
    EXPECT_EQ(model.count(List::Columns), 0);
    // The entry arrives as a newly added summary would, with the starting operation of a string,
    // Max. Moved back to the columns it is a plain field name again.
    EXPECT_EQ(model.text(List::Summaries, 0), CString(u"Max of customers.Country"));
    EXPECT_TRUE(model.moveBetween(List::Summaries, 0, List::Columns));
    EXPECT_EQ(model.count(List::Summaries), 0);
    EXPECT_EQ(model.text(List::Columns, 0), CString(u"customers.Country"));
    ASSERT_TRUE(model.add(List::Rows, ordered));
    // The return value is the entry's new place, so the caller can keep it selected. From the top
    // there is no way up, and the answer is -1.
    EXPECT_EQ(model.move(List::Rows, 1, -1), 0);
    EXPECT_EQ(names(List::Rows), (std::vector<CString>{u"orders.Ordered", u"customers.Country"}));
    EXPECT_EQ(model.move(List::Rows, 0, -1), -1);
}

// Adding lets through repeats that the store removes. Rows 0 and 2 both keep condition 0, so the
// third goes; row 1 differs by condition 4 and stays. Of the summaries, 0 and 1 are both sums, so
// the second goes and the maximum moves up to index 1.
TEST_F(VRptWizCrossTabPageModelTest, TheStoreDropsRepeatsWithinEachListAndShowsAgain)
{
    ASSERT_TRUE(model.add(List::Rows, ordered));
    ASSERT_TRUE(model.add(List::Rows, ordered));
    ASSERT_TRUE(model.add(List::Rows, ordered));
    model.setCondition(List::Rows, 1, 4);
    ASSERT_TRUE(model.add(List::Columns, ordered));
    ASSERT_TRUE(model.add(List::Summaries, amount));
    ASSERT_TRUE(model.add(List::Summaries, amount));
    ASSERT_TRUE(model.add(List::Summaries, amount));
    // The third summary is set apart by its operation; with the starting one it would be a repeat
    // as well.
    model.setOperation(2, 4);
    model.store();
    const CrossTabDescription& crossTab = info.crossTab;
    ASSERT_EQ(crossTab.rowGroups.size(), 2u);
    EXPECT_EQ(crossTab.rowGroups[0]->options.getCondition(), 0);
    EXPECT_EQ(crossTab.rowGroups[1]->options.getCondition(), 4);
    // The surviving row keeps the name it was given when added, stored as its alias.
    EXPECT_EQ(crossTab.rowGroups[1]->alias, CString(u"orders.Ordered1"));
    // The column of the same field and condition stays: repeats go within one list.
    ASSERT_EQ(crossTab.columnGroups.size(), 1u);
    ASSERT_EQ(crossTab.summarizedFields.size(), 2u);
    EXPECT_EQ(crossTab.summarizedFields[1].operation, 4);
    // A second model over the same info has to show the lists as stored, without the dropped
    // repeats.
    VRptWizCrossTabPageModel again(info);
    again.activate();
    EXPECT_EQ(again.count(List::Rows), 2);
    EXPECT_EQ(again.count(List::Columns), 1);
    EXPECT_EQ(again.text(List::Summaries, 1), CString(u"Max of orders.Amount"));
}

} // namespace
