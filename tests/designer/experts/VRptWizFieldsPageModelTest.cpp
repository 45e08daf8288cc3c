// The Fields page's list of fields to display: added once, at the end or
// before a place; moved up, down and to another place; taken out; and
// written back with the group fields first, or with every group dropped
// when it is left empty.
#include "designer/experts/VRptWizFieldsPageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Provides four string fields, reached by index, and a wizard info. The models are built inside
// the tests; load brings the info's fields into the model and store writes the edited list back.
class VRptWizFieldsPageModelTest : public reporttest::ReportTest {
protected:
    // The order here gives the indexes used throughout: 0 is name, 1 city, 2 amount and 3 country.
    void SetUp() override
    {
        ReportTest::SetUp();
        for (const char16_t* name : {u"name", u"city", u"amount", u"country"})
            fields.push_back(report.addDatabaseField(u"customers", name, RDFieldDefinition::StringType));
    }
    RDFieldDefinition* field(size_t index) const { return fields[index]; }
    std::vector<std::string> names(const std::vector<RDFieldDefinition*>& list) const
    {
        std::vector<std::string> shown;
        for (RDFieldDefinition* each : list)
            shown.push_back(each->getShortName().ToUtf8());
        return shown;
    }
    // Adds a group without adding its field to info.fields, so a test can group on a field that is
    // not shown.
    void groupOn(RDFieldDefinition* on)
    {
        info.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(on, 0, 0)));
    }

    reporttest::TestReport report;
    std::vector<RDFieldDefinition*> fields;
    ReportWizardInfo info;
};

// Each case starts with a new model that is not loaded, so the list is empty and what is shown
// comes from the edit alone. The edits may hold expectations of their own on what the calls
// return.
TEST_F(VRptWizFieldsPageModelTest, EditsKeepEachFieldOnceInTheirPlaceWithTheSelectionOnTheEditedOne)
{
    struct EditCase {
        const char* name;
        std::function<void(VRptWizFieldsPageModel&)> edit;
        std::vector<std::string> shown;
        int32_t selection;
    } cases[] = {
        {"the first field added is selected", [&](VRptWizFieldsPageModel& model) { model.add(field(0)); },
            {"name"}, 0},
        {"a field shown already is not added again",
            [&](VRptWizFieldsPageModel& model) {
                model.add(field(0));
                model.add(field(1));
                // A field already shown and a null field are both refused, and neither changes the
                // list. The selection stays on the first field, as adding the second did not move
                // it either.
                EXPECT_FALSE(model.add(field(0)));
                EXPECT_FALSE(model.add(nullptr));
            },
            {"name", "city"}, 0},
        {"added before a place",
            [&](VRptWizFieldsPageModel& model) {
                model.add(field(0));
                model.add(field(1));
                // The number is the place the new field takes: amount goes in at 1 and pushes city
                // to 2.
                model.add(field(2), 1);
            },
            {"name", "amount", "city"}, 0},
        {"moved up",
            [&](VRptWizFieldsPageModel& model) {
                for (size_t i = 0; i < 3; ++i)
                    model.add(field(i));
                model.select(2);
                // The selection goes with the moved field, from 2 to 1, so repeated moves act on
                // the same one.
                model.moveSelected(-1);
            },
            {"name", "amount", "city"}, 1},
        {"moved down off the end stays",
            [&](VRptWizFieldsPageModel& model) {
                model.add(field(0));
                model.add(field(1));
                model.select(1);
                EXPECT_FALSE(model.canMoveDown());
                // Moving past the end changes nothing, in agreement with canMoveDown just before.
                model.moveSelected(1);
            },
            {"name", "city"}, 1},
        {"dragged before an earlier one",
            [&](VRptWizFieldsPageModel& model) {
                for (size_t i = 0; i < 3; ++i)
                    model.add(field(i));
                // The selection ends on the field that was moved, amount at 0, although it had not
                // been selected before.
                model.move(2, 0);
            },
            {"amount", "name", "city"}, 0},
        {"dragged to the end",
            [&](VRptWizFieldsPageModel& model) {
                for (size_t i = 0; i < 3; ++i)
                    model.add(field(i));
                // A target of -1 means the end of the list, so name goes from 0 to 2 and is
                // selected there.
                model.move(0, -1);
            },
            {"city", "amount", "name"}, 2},
        {"the selected one taken out selects the next",
            [&](VRptWizFieldsPageModel& model) {
                for (size_t i = 0; i < 3; ++i)
                    model.add(field(i));
                model.select(1);
                // The selection keeps its number, 1, which is now the place of amount, the field
                // after the one taken out.
                EXPECT_TRUE(model.removeSelected());
            },
            {"name", "amount"}, 1},
        {"the last one taken out selects the one before",
            [&](VRptWizFieldsPageModel& model) {
                model.add(field(0));
                model.add(field(1));
                model.select(1);
                // Nothing follows the field taken out, so the selection steps back from 1 to 0 and
                // stays within the list.
                model.removeSelected();
            },
            {"name"}, 0},
        {"all taken out", [&](VRptWizFieldsPageModel& model) {
             model.add(field(0));
             model.removeAll();
             // An empty list has selection -1, and there is nothing left to remove.
             EXPECT_FALSE(model.removeSelected());
         },
            {}, -1},
    };
    for (const EditCase& example : cases) {
        // Names the case in a failure, including one raised inside the edit itself.
        SCOPED_TRACE(example.name);
        VRptWizFieldsPageModel model(info);
        example.edit(model);
        EXPECT_EQ(names(model.getFields()), example.shown);
        EXPECT_EQ(model.getSelection(), example.selection);
    }
}

// Country is grouped on but not shown, so loading lists three fields and the store adds it as a
// fourth. The group fields lead in group order, Country then City, and the others keep their own
// order behind them; City is moved forward and not written twice.
TEST_F(VRptWizFieldsPageModelTest, StoringPutsTheGroupFieldsFirstInGroupOrder)
{
    // Name, City and Amount chosen, grouped on Country (not shown) and City.
    info.fields = {field(0), field(1), field(2)};
    groupOn(field(3));
    groupOn(field(1));
    VRptWizFieldsPageModel model(info);
    model.load();
    EXPECT_EQ(names(model.getFields()), (std::vector<std::string>{"name", "city", "amount"}));
    EXPECT_EQ(model.getSelection(), 0);
    model.store();
    EXPECT_EQ(names(info.fields), (std::vector<std::string>{"country", "city", "name", "amount"}));
    EXPECT_EQ(info.groups.size(), 2u);
}

// With no fields left the groups cannot stay, since storing a group's field would bring it back
// into the list. The store therefore clears both, even though the group itself was not edited.
TEST_F(VRptWizFieldsPageModelTest, StoringNoFieldsDropsEveryGroup)
{
    info.fields = {field(0)};
    groupOn(field(0));
    VRptWizFieldsPageModel model(info);
    model.load();
    model.removeAll();
    model.store();
    EXPECT_TRUE(info.fields.empty());
    EXPECT_TRUE(info.groups.empty());
}

} // namespace
