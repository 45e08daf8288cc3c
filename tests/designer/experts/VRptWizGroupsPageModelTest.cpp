// The report wizard's groups as the groups page edits them: the item texts
// with the direction's letter, the date condition a new group starts with,
// a field grouped on once only, the direction list's entries, drops before
// a group, and the group fields put first in the field list when the page
// is stored.
#include "designer/experts/VRptWizGroupsPageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;

// The model is built on info.groups itself, not on a copy, so a test may edit through the model
// and check the records, or change the records and read the model. Members are initialised in
// declaration order: the report must come before the fields it creates, and info before the model
// that refers to its groups.
class VRptWizGroupsPageModelTest : public ReportTest {
protected:
    TestReport report;
    RDFieldDefinition* orderDate = report.addDatabaseField(u"orders", u"Order Date", RDFieldDefinition::DateType);
    RDFieldDefinition* shipped = report.addDatabaseField(u"orders", u"Shipped", RDFieldDefinition::DateTimeType);
    RDFieldDefinition* city = report.addDatabaseField(u"customers", u"City", RDFieldDefinition::StringType);
    RDFieldDefinition* name = report.addDatabaseField(u"customers", u"Name", RDFieldDefinition::StringType);
    ReportWizardInfo info;
    VRptWizGroupsPageModel model{info.groups};

    // Asks the model anew for every text, so one comparison covers the count, the order and the
    // direction letters together.
    std::vector<CString> labels() const
    {
        std::vector<CString> texts;
        for (int32_t i = 0; i < model.getCount(); ++i)
            texts.push_back(model.getLabel(i));
        return texts;
    }
};

// The cases share one list, so the groups pile up and the index under test goes 0, 1, 2. A group
// added without a position goes to the end and becomes the selected one. Both date types start
// with condition 1 and a string with condition 0, while the direction is ascending for all three.
TEST_F(VRptWizGroupsPageModelTest, NewGroupsAreAscendingAndDatesGroupByTheirFirstCondition)
{
    struct GroupCase {
        RDFieldDefinition* field;
        const char16_t* label;
        int32_t condition;
    };
    const GroupCase cases[] = {
        {orderDate, u"Order Date - A", 1},
        {shipped, u"Shipped - A", 1},
        {city, u"City - A", 0},
    };
    for (const GroupCase& c : cases) {
        ASSERT_TRUE(model.addGroup(c.field));
        const int32_t at = model.getCount() - 1;
        EXPECT_EQ(model.getSelection(), at);
        EXPECT_EQ(model.getLabel(at), CString(c.label));
        EXPECT_EQ(info.groups[static_cast<size_t>(at)]->getOptions().getCondition(), c.condition)
            << CString(c.label).ToUtf8();
        EXPECT_EQ(info.groups[static_cast<size_t>(at)]->getOptions().getSortDirection(), RDGroupOptions::Ascending);
    }
}

// The constructor decides the mode: given only a group list the model acts for the wizard and
// refuses a field already grouped on, and given a flag array as well it acts for the expert and
// accepts the repeat.
TEST_F(VRptWizGroupsPageModelTest, AFieldIsGroupedOnceInTheWizardAndAsOftenAsAskedInTheExpert)
{
    ASSERT_TRUE(model.addGroup(city));
    EXPECT_FALSE(model.addGroup(city));
    EXPECT_EQ(model.getCount(), 1);
    GroupWizardInfoList expertGroups;
    CSDWordPairArray flags;
    VRptWizGroupsPageModel expert(expertGroups, flags);
    EXPECT_FALSE(expert.isWizard());
    EXPECT_TRUE(expert.addGroup(city));
    EXPECT_TRUE(expert.addGroup(city));
    // The flag array grows along with the groups: two accepted adds leave two entries.
    EXPECT_EQ(flags.getSize(), 2);
}

// Entry 0 of the list stands for ascending and entry 1 for descending, and both act on the
// selected group, which here is the one just added.
TEST_F(VRptWizGroupsPageModelTest, TheDirectionListSortsTheSelectedGroupAndDropsSpecifiedOrder)
{
    ASSERT_TRUE(model.addGroup(orderDate));
    EXPECT_EQ(model.getDirectionEntry(), 0);
    model.setDirectionEntry(1);
    EXPECT_EQ(model.getLabel(0), CString(u"Order Date - D"));
    EXPECT_EQ(info.groups[0]->getOptions().getSortDirection(), RDGroupOptions::Descending);
    // Direction 3 is set on the record, past the model, because the list has no entry that could
    // produce it. The label shows it as S at once, and choosing entry 0 afterwards replaces it
    // with ascending.
    info.groups[0]->getOptions().setSortDirection(3);
    EXPECT_EQ(model.getLabel(0), CString(u"Order Date - S"));
    EXPECT_EQ(model.getDirectionEntry(), -1) << "specified order is neither entry";
    model.setDirectionEntry(0);
    EXPECT_EQ(model.getLabel(0), CString(u"Order Date - A"));
    // With no group selected the answer is -1 as well, so -1 can mean either no selection or a
    // direction outside the list.
    model.select(-1);
    EXPECT_EQ(model.getDirectionEntry(), -1);
}

// The second argument of moveGroup is a place counted before the moved group is taken out. Moving
// group 0 before place 2 therefore lands it at index 1, as its own removal shifts the rest up.
TEST_F(VRptWizGroupsPageModelTest, GroupsAreAddedBeforeAGroupAndDroppedBeforeAnother)
{
    ASSERT_TRUE(model.addGroup(city));
    ASSERT_TRUE(model.addGroup(name));
    // Position 1 inserts before the group now at 1: City stays first, Order Date comes second and
    // Name is pushed to third. The new group is selected, not the last one.
    ASSERT_TRUE(model.addGroup(orderDate, 1));
    EXPECT_EQ(labels(), (std::vector<CString>{u"City - A", u"Order Date - A", u"Name - A"}));
    EXPECT_EQ(model.getSelection(), 1);
    model.moveGroup(0, 2); // right after its own place and one further: it lands second
    EXPECT_EQ(labels(), (std::vector<CString>{u"Order Date - A", u"City - A", u"Name - A"}));
    model.moveGroup(1, 2); // right after itself: nothing moves
    EXPECT_EQ(labels(), (std::vector<CString>{u"Order Date - A", u"City - A", u"Name - A"}));
    model.moveGroup(2, 0);
    EXPECT_EQ(labels(), (std::vector<CString>{u"Name - A", u"Order Date - A", u"City - A"}));
    EXPECT_EQ(model.getSelection(), 0);
    // moveSelected takes a distance, not a place. Name is selected at 0 after the move above, so a
    // distance of 1 swaps it with Order Date.
    model.moveSelected(1);
    EXPECT_EQ(labels(), (std::vector<CString>{u"Order Date - A", u"Name - A", u"City - A"}));
    model.removeAll();
    EXPECT_TRUE(info.groups.empty());
    EXPECT_EQ(model.getSelection(), -1);
}

// City is already a chosen field and is moved, not entered twice; Order Date is missing and is put
// in; Name is not grouped on and follows after them. So {Name, City} becomes {City, Order Date,
// Name}.
TEST_F(VRptWizGroupsPageModelTest, StoringPutsTheGroupFieldsFirstInGroupOrder)
{
    // Name and City chosen, then grouped on City and on the date, which is
    // not among the fields.
    info.fields = {name, city};
    ASSERT_TRUE(model.addGroup(city));
    ASSERT_TRUE(model.addGroup(orderDate));
    VRptWizGroupsPageModel::moveGroupFieldsToFront(info);
    EXPECT_EQ(info.fields, (std::vector<RDFieldDefinition*>{city, orderDate, name}));
}

// The groups are pushed straight into the list because addGroup works from a field and these have
// none. The number in the text counts from one, so index 0 reads as #1, and direction 2 shows the
// letter O.
TEST_F(VRptWizGroupsPageModelTest, AGroupWithoutAFieldIsNumbered)
{
    info.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(nullptr, 0, RDGroupOptions::Descending)));
    info.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(nullptr, 0, 2)));
    EXPECT_EQ(labels(), (std::vector<CString>{u"Group #1 - D", u"Group #2 - O"}));
}

} // namespace
