// The highlighting expert on a row heading of an OLAP grid over the sample
// sales cube: the value lists offer the member names of the heading field's
// level, read from the grid's cube, and a group the server gave no
// dimension offers none.
#include "designer/format/HighlightingDialogModel.h"

#include "designer/format/HighlightingDialog.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "fields/objects/HighlightingValue.h"
#include "fields/objects/RDFieldObject.h"
#include "platform/mfc/windows/CWnd.h"
#include "tests/analysis/olap/OlapGridReportTest.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Puts a single Time row into an OLAP grid over a sales cube and checks which member names the
// highlighting model and dialog offer for that row's heading. SetUp attaches the inherited cube to
// the sales cube's interface before a test makes a grid. timeRowHeading then registers the grid,
// adds the row and returns the heading, which a test hands to the model or to the scripted dialog.
// The outcomes turn on the generation shown and on whether the row was given the server's
// dimension.
class HighlightingOlapMembersTest : public olaptest::OlapGridReportTest {
protected:
    void SetUp() override
    {
        OlapGridReportTest::SetUp();
        sales = std::make_unique<olaptest::SalesCube>();
        // A fatal failure here makes googletest skip the test body, so no test builds a grid on an
        // unattached cube. TearDown still runs.
        ASSERT_TRUE(cube.init(sales->cube.get(), sales->cube.get(),
            {u"OLE DB for OLAP", u"Sales", nullptr, nullptr, nullptr, u"x", nullptr}));
    }
    void TearDown() override
    {
        // The inherited list is emptied while the sales cube still exists, so the cleanup of its
        // entries comes before the cube goes. The base TearDown runs last, as its SetUp ran first.
        made.clear();
        sales.reset();
        CWnd::DeleteTempMap();
        OlapGridReportTest::TearDown();
    }
    // A grid whose one row shows generation `generation` of Time (with the
    // server's dimension when `served`); its heading object.
    RDFieldObject* timeRowHeading(int16_t generation, bool served = true)
    {
        RDOlapGridObject* grid = make();
        EXPECT_NE(grid, nullptr);
        // ASSERT macros need a function returning void, so EXPECT records the failure and this
        // return keeps the null from being dereferenced.
        if (!grid)
            return nullptr;
        EXPECT_TRUE(grid->registerWithReport(report.definition, false));
        RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
        auto* row = new RDOlapGridRow(definition, 0);
        row->setGenerationField(level(u"Time", generation));
        ComPtr<IOlapDimension> time = sales->dimension(u"Time");
        // The generation field is set either way. Leaving out this one call is what makes a row
        // the server gave no dimension.
        if (served)
            row->setDimensionObject(time.get());
        EXPECT_EQ(definition->addRow(row), Status::Ok);
        EXPECT_EQ(row->createHeadingObject(nullptr), Status::Ok);
        // The cast gives null for a heading that is not a field object, so callers assert the
        // result before using it.
        return dynamic_cast<RDFieldObject*>(row->getHeading());
    }
    static std::vector<std::u16string> browsedTexts(const HighlightingDialogModel& model)
    {
        std::vector<std::u16string> texts;
        for (const BrowsedFieldValue& value : model.getBrowsedValues())
            texts.emplace_back(value.text.GetString());
        return texts;
    }

    formatdialogtest::FormatDialogResources resources;
    std::unique_ptr<olaptest::SalesCube> sales;
};

TEST_F(HighlightingOlapMembersTest, TheValueListsOfferTheMembersOfTheHeadingFieldsLevel)
{
    struct Case {
        int16_t generation;
        std::vector<std::u16string> names;
    };
    // Generations count from 0 at the top of Time. Generation 1 must offer exactly Q1 and Q2, in
    // that order, with neither the years above it nor the entries below it.
    const Case cases[] = {
        {0, {u"2020", u"2021"}},
        {1, {u"Q1", u"Q2"}},
        {2, {u"01", u"04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        RDFieldObject* heading = timeRowHeading(c.generation);
        ASSERT_NE(heading, nullptr);
        ASSERT_TRUE(heading->getFieldDefinition()->isOlapGenerationField());
        HighlightingDialogModel model(*heading, heading->getHighlightingItemList());
        ASSERT_EQ(model.start(report.definition), Status::Ok);
        ASSERT_TRUE(model.newCondition(HighlightingItem::DefaultColour, HighlightingItem::DefaultColour, nullptr));
        EXPECT_EQ(browsedTexts(model), c.names);
        EXPECT_TRUE(model.areValueListsInUse());
        // A matching name is not enough: the value must also carry the heading field's own value
        // type.
        for (const BrowsedFieldValue& value : model.getBrowsedValues())
            EXPECT_EQ(value.valueType, heading->getFieldDefinition()->getValueType());
    }
}

// New, then a member picked by its name from the first value list and OK:
// the condition compares with that member's name.
TEST_F(HighlightingOlapMembersTest, AMemberPickedFromTheValueListIsTheConditionsValue)
{
    RDFieldObject* heading = timeRowHeading(1);
    ASSERT_NE(heading, nullptr);
    HighlightingDialog dialog(*heading, heading->getHighlightingItemList(), nullptr);
    // The script runs in order: 16977 is New, 17458 is the first value list, and 1 is IDOK, which
    // ends the dialog with the result asserted here.
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, "click 16977\npick 17458 Q2\nclick 1\n"), IDOK);
    EXPECT_TRUE(formatdialogtest::ShownMessageTexts().empty());
    std::unique_ptr<HighlightingItemList> result(dialog.takeResult());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->getSize(), 1);
    ASSERT_NE(result->item(0)->getFirstValue(), nullptr);
    EXPECT_EQ(std::u16string(result->item(0)->getFirstValue()->getDisplayText().GetString()), u"Q2");
    // The item is deleted by hand, apart from the list that result owns, so this must stay its
    // last use.
    delete result->item(0);
}

TEST_F(HighlightingOlapMembersTest, AGroupWithoutTheServersDimensionOffersNoMembers)
{
    // Generation 1 offers two names when served, so the empty list below comes from the missing
    // dimension and not from an empty level.
    RDFieldObject* heading = timeRowHeading(1, false);
    ASSERT_NE(heading, nullptr);
    HighlightingDialogModel model(*heading, heading->getHighlightingItemList());
    ASSERT_EQ(model.start(report.definition), Status::Ok);
    ASSERT_TRUE(model.newCondition(HighlightingItem::DefaultColour, HighlightingItem::DefaultColour, nullptr));
    EXPECT_TRUE(browsedTexts(model).empty());
    EXPECT_FALSE(model.areValueListsInUse());
}

} // namespace
