// The Specified Order page's named groups: the condition a typed value
// makes for each field type, the quoting of a text holding quotes, values
// that are no value of the field refused, names compared without case, New
// with the condition every value meets, the arrows, and the record written
// by the page and the Others page.
#include "designer/experts/VGroupOrderPageModel.h"

#include "designer/experts/VGroupOthersPageModel.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"

namespace {

using namespace groupsheettest;

class VGroupOrderPageModelTest : public GroupSheetReportTest {
protected:
    void setUpOn(VGroupOrderPageModel& model, const char* field)
    {
        // This record is gone when the function returns, while the tests go on using the model, so
        // the model must not depend on it after setup().
        RDGroupOptions record(databaseField(field), 0, RDGroupOptions::SpecifiedOrder);
        model.setup(record, &definition());
    }
};

TEST_F(VGroupOrderPageModelTest, ATypedValueBecomesTheConditionOfItsField)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* condition;
    };
    // Text goes in double quotes unless it contains one; then single quotes are used and an
    // apostrophe inside is doubled. So it's stays "it's", but it's "x" becomes 'it''s "x"'.
    const Case cases[] = {
        {"customers.country", "Austria", "{customers.country} = \"Austria\""},
        {"customers.country", "say \"hi\"", "{customers.country} = 'say \"hi\"'"},
        {"customers.country", "it's \"x\"", "{customers.country} = 'it''s \"x\"'"},
        {"customers.country", "it's", "{customers.country} = \"it's\""},
        {"order_lines.quantity", "12", "{order_lines.quantity} = 12"},
        {"order_lines.unit_price", "2.50", "{order_lines.unit_price} = 2.5"},
    };
    for (const Case& c : cases) {
        VGroupOrderPageModel model;
        setUpOn(model, c.field);
        ASSERT_NE(model.getField(), nullptr) << c.field;
        ASSERT_TRUE(model.addTypedValue(CString::FromUtf8(c.typed))) << c.typed;
        ASSERT_EQ(model.getCount(), 1);
        // The name keeps the text as typed while the condition holds the value: 2.50 stays the
        // name "2.50", but the condition ends in 2.5.
        EXPECT_EQ(model.getName(0).ToUtf8(), c.typed);
        EXPECT_EQ(model.getList().ranges.range(0)->condition.ToUtf8(), c.condition);
    }
}

TEST_F(VGroupOrderPageModelTest, ATextThatIsNoValueOfTheFieldAddsNothing)
{
    VGroupOrderPageModel model;
    setUpOn(model, "order_lines.quantity");
    EXPECT_FALSE(model.addTypedValue(CString(u"twelve")));
    // Beginning with a number is not enough. The typed text ends up in a formula, and taken as it
    // is this one would give a condition that is true for every record.
    EXPECT_FALSE(model.addTypedValue(CString(u"1 or true")));
    EXPECT_FALSE(model.addTypedValue(CString()));
    EXPECT_EQ(model.getCount(), 0);
}

TEST_F(VGroupOrderPageModelTest, ANameInOtherCaseSelectsTheEntryAndNewUsesTheAnyValueCondition)
{
    VGroupOrderPageModel model;
    setUpOn(model, "customers.country");
    ASSERT_TRUE(model.addTypedValue(CString(u"Austria")));
    ASSERT_TRUE(model.addTypedValue(CString(u"Brazil")));
    EXPECT_EQ(model.getSelection(), 1);
    // False means that nothing was added, not that nothing happened: the selection moves from
    // Brazil at 1 to the existing Austria at 0.
    EXPECT_FALSE(model.addTypedValue(CString(u"AUSTRIA")));
    EXPECT_EQ(model.getCount(), 2);
    EXPECT_EQ(model.getSelection(), 0);
    // An empty name becomes "Untitled", and the return value is the index of the new last entry.
    // Its condition compares the field with itself.
    const int32_t added = model.appendNewGroup(CString());
    ASSERT_EQ(added, 2);
    EXPECT_EQ(model.getName(added).ToUtf8(), "Untitled");
    EXPECT_EQ(model.getList().ranges.range(added)->condition.ToUtf8(), "{customers.country} = {customers.country}");
}

TEST_F(VGroupOrderPageModelTest, TheArrowsMoveTheSelectedGroupAndFollowIt)
{
    VGroupOrderPageModel model;
    setUpOn(model, "customers.country");
    for (const char16_t* value : {u"A", u"B", u"C"})
        ASSERT_TRUE(model.addTypedValue(CString(value)));
    model.select(0);
    EXPECT_FALSE(model.canMoveUp());
    EXPECT_TRUE(model.canMoveDown());
    // The second argument is the distance, the result the new index: A, B, C becomes B, A, C, and
    // the selection goes with A to 1. A move past the end returns the old index.
    EXPECT_EQ(model.move(0, 1), 1);
    EXPECT_EQ(model.getName(0).ToUtf8(), "B");
    EXPECT_EQ(model.getName(1).ToUtf8(), "A");
    EXPECT_EQ(model.getSelection(), 1);
    model.select(2);
    EXPECT_FALSE(model.canMoveDown());
    EXPECT_EQ(model.move(2, 1), 2) << "nothing below the last";
    // Removing the selected last entry leaves no entry at 2, so the selection falls back to the
    // new last one at 1.
    model.removeAt(2);
    EXPECT_EQ(model.getSelection(), 1) << "the last one left";
}

TEST_F(VGroupOrderPageModelTest, TheRecordTakesTheGroupsAndTheOthersChoice)
{
    struct Case {
        int32_t choice;
        const char* name;
        int32_t handling;
        const char* othersName;
    };
    const Case cases[] = {
        {VGroupOthersPageModel::TogetherChoice, "The rest", 1, "The rest"},
        // The record names an empty name "Others".
        {VGroupOthersPageModel::TogetherChoice, "", 1, "Others"},
        {VGroupOthersPageModel::DiscardChoice, "ignored", 0, "Others"},
        {VGroupOthersPageModel::OwnGroupsChoice, "ignored", 2, "Others"},
    };
    for (const Case& c : cases) {
        VGroupOrderPageModel model;
        setUpOn(model, "customers.country");
        ASSERT_TRUE(model.addTypedValue(CString(u"Austria")));
        RDGroupOptions record(databaseField("customers.country"), 0, RDGroupOptions::SpecifiedOrder);
        // A known name is set beforehand, so the Discard and own groups cases can show that the
        // name typed on the page does not reach the record.
        record.setSpecifiedOthersName(CString(u"Others"));
        // The groups are written before the Others page loads the record, the order in which the
        // two pages' results come together in it.
        model.applyTo(record);
        VGroupOthersPageModel others;
        others.load(record);
        EXPECT_EQ(others.choice, VGroupOthersPageModel::TogetherChoice);
        others.choice = c.choice;
        others.name = CString::FromUtf8(c.name);
        others.applyTo(record);
        ASSERT_NE(record.getValueRangeList(), nullptr);
        EXPECT_EQ(record.getValueRangeList()->getCount(), 1);
        // The record's number is not in the order of the cases: together is 1, discard is 0 and
        // own groups is 2. Loading the record again below checks the way back.
        EXPECT_EQ(record.getValueRangeList()->othersOption, c.handling) << c.name;
        EXPECT_EQ(record.getSpecifiedOthersName().ToUtf8(), c.othersName);
        VGroupOthersPageModel reread;
        reread.load(record);
        EXPECT_EQ(reread.choice, c.choice);
    }
}

} // namespace
