// A formatting formula added for an object inside a cross-tab is captioned
// with the object's kind and the names of its cell's row and column, and
// the cross-tab stands for the object in the tree; an object in no grid
// gets no caption of its own.
#include "designer/formula/GridMemberCaption.h"

#include "analysis/grid/RDGridGroup.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "objects/text/RDTextObject.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

#include <gtest/gtest.h>

namespace {

using GridMemberCaptionTest = crosstabtest::CrossTabReport;

TEST_F(GridMemberCaptionTest, AnObjectInACrossTabIsNamedByItsKindAndItsCell)
{
    RDCrossTabObject* grid = make();
    ASSERT_NE(grid, nullptr);
    RDCrossTabDefinition& definition = *grid->getCrossTabDefinition();
    // The order of the calls sets the indexes used below: country becomes row 0, region row 1 and
    // the order date column 0.
    ASSERT_EQ(definition.addRowGrouping(country), Status::Ok);
    ASSERT_EQ(definition.addRowGrouping(region), Status::Ok);
    ASSERT_EQ(definition.addColumnGrouping(orderDate), Status::Ok);
    ASSERT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
    // The captions show these aliases, which is why the expected texts say Region and Ordered.
    grid->getRow(0)->setAlias(u"Country");
    grid->getRow(1)->setAlias(u"Region");
    grid->getColumn(0)->setAlias(u"Ordered");

    RDFormulaFieldDefinition* formula = nullptr;
    ASSERT_EQ(report.fields->createFormulaField(u"Shade", formula, RDFieldDefinition::ReportFormula), 0u);
    // The caption begins with the formula's title, or with its name when the title is empty.
    // Working it out the same way here keeps the test valid in both cases.
    const CString title = GetFormulaTitle(*formula).IsEmpty() ? formula->getName() : GetFormulaTitle(*formula);

    // A missing cell gives null here, which the loop then reports under the case's name instead of
    // crashing.
    RDReportObject* summary = grid->getCell(1, 0) ? grid->getCell(1, 0)->getSummaryObject(0) : nullptr;
    RDReportObject* heading = grid->getRow(1)->getHeading();
    RDReportObject* columnHeading = grid->getColumn(0)->getHeading();
    RDReportObject* totalLabel = grid->getColumn(0)->getTotalLabel();
    struct Case {
        const char* what;
        RDReportObject* object;
        const char16_t* cell;
    };
    // An object in a cell names both row and column, a heading just its own side, and the total
    // label only its kind. With the title Shade, the summary of cell (1, 0) reads "Shade (Field -
    // Row: Region Column: Ordered)".
    const Case cases[] = {
        {"a summary of a cell", summary, u" (Field - Row: Region Column: Ordered)"},
        {"a row's heading", heading, u" (Field - Row: Region)"},
        {"a column's heading", columnHeading, u" (Field - Column: Ordered)"},
        {"a column's total label", totalLabel, u" (Text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.object, nullptr);
        EXPECT_EQ(GetGridStandIn(c.object), grid);
        EXPECT_EQ(GetGridMemberLeafCaption(*formula, c.object), title + c.cell);
    }

    RDTextObject plain(section);
    EXPECT_EQ(GetGridStandIn(&plain), nullptr);
    EXPECT_TRUE(GetGridMemberLeafCaption(*formula, &plain).IsEmpty()) << "an object in no grid keeps its node";
    EXPECT_EQ(GetGridStandIn(grid), nullptr) << "the cross-tab is in no grid itself";
    // A section is accepted as well and, being in no grid, also gets an empty caption.
    EXPECT_TRUE(GetGridMemberLeafCaption(*formula, section).IsEmpty());
}

} // namespace
