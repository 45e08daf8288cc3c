// The Cross-Tab layout of the chart expert's Data page on the sample
// cross-tabs: what it charts on change of and subdivided by (the
// orientation), the numeric summaries it offers and the summary index it
// stores, and the definition it builds.
#include "designer/experts/VAnalysisExpertDataCrosstabOptions.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "tests/tools/lumora/design/ChartExpertTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using chartexperttest::ChartExpertReportTest;

// Turns the names into UTF-8 strings in the same order, so a whole list can be compared with
// literals in one expectation and a failure prints readable text.
std::vector<std::string> crosstabOptionsTexts(const std::vector<CString>& names)
{
    std::vector<std::string> texts;
    for (const CString& name : names)
        texts.push_back(name.ToUtf8());
    return texts;
}

// The Max operation, whose summary of a string is a string.
constexpr int32_t crosstabOptionsMaximum = 4;

class VAnalysisExpertDataCrosstabOptionsTest : public ChartExpertReportTest {
protected:
    // The report owns the object, so callers must not delete it. The cast gives null when the
    // first cross-tab entry is of another type.
    RDCrossTabObject* crossTab() { return dynamic_cast<RDCrossTabObject*>(definition().getCrossTabObjectAt(0)); }
    // Starts the layout for a new chart: a cross-tab object and no stored definition. The lists
    // are arranged from what initialize() took in, so the two calls keep this order.
    void start(VAnalysisExpertDataCrosstabOptions& options)
    {
        options.initialize(crossTab(), nullptr, &definition());
        options.arrangeChoices();
    }
};

TEST_F(VAnalysisExpertDataCrosstabOptionsTest, TwoRowGroupsAndNoColumnsOfferTheFirstRowSubdividedByTheSecond)
{
    open("orders-crosstab.rpt");
    RDSection* header = definition().getReportAreaPair()->getHeaderArea()->getSection(0);
    // This second cross-tab is built by the test, which therefore owns it. It is declared before
    // the layout, so it is destroyed after it.
    const std::unique_ptr<RDCrossTabObject> rowsOnly(RDCrossTabObject::createCrossTab(header));
    ASSERT_NE(rowsOnly, nullptr);
    RDCrossTabDefinition& grid = *rowsOnly->getCrossTabDefinition();
    ASSERT_EQ(grid.addRowGrouping(field("customers.country")), 0u);
    ASSERT_EQ(grid.addRowGrouping(field("customers.company")), 0u);
    ASSERT_EQ(grid.addSummary(m_manager->findFormulaFieldByName(CString(u"Amount")), 0, nullptr, 0, 0, 0), 0u);
    VChartExpertDataCrosstabOptions options;
    options.initialize(rowsOnly.get(), nullptr, &definition());
    options.arrangeChoices();
    ASSERT_TRUE(options.isAvailable());
    EXPECT_EQ(crosstabOptionsTexts(options.getOnChangeNames()), (std::vector<std::string>{"country"}));
    EXPECT_EQ(crosstabOptionsTexts(options.getSubdividedNames()), (std::vector<std::string>{"None", "company"}));
    EXPECT_EQ(options.getChartOrientation(), 0);
    EXPECT_EQ(options.getOnChangeCount(), 1);
    options.selectSubdivided(1);
    // The orientation is 0 both with None and with "company" chosen: here the subdivision shows
    // only in isSubdivided() and in the second name.
    EXPECT_EQ(options.getChartOrientation(), 0);
    EXPECT_TRUE(options.isSubdivided());
    // Index 0 names the 'On change of' field and index 1 the subdivision, which is empty as long
    // as None is chosen.
    EXPECT_EQ(options.getOnChangeName(1).ToUtf8(), "company");
}

TEST_F(VAnalysisExpertDataCrosstabOptionsTest, OneRowAndOneColumnChartTheColumnUnlessSubdividedByTheRow)
{
    open("orders-crosstab.rpt");
    VChartExpertDataCrosstabOptions options;
    start(options);
    ASSERT_EQ(options.getOnChangeNames().size(), 2u);
    EXPECT_EQ(options.getOnChangeNames()[1].ToUtf8(), "country");
    // Entry 0 is the column and entry 1 the row "country", so an untouched layout charts the
    // column alone, orientation 1.
    EXPECT_EQ(options.getOnChangeIndex(), 0);
    EXPECT_EQ(options.getChartOrientation(), 1);
    EXPECT_FALSE(options.isSubdivided());
    EXPECT_EQ(crosstabOptionsTexts(options.getSubdividedNames()), (std::vector<std::string>{"None", "country"}));
    EXPECT_EQ(options.getOnChangeName(0), options.getOnChangeNames()[0]);
    EXPECT_TRUE(options.getOnChangeName(1).IsEmpty());
    struct Case {
        int32_t onChange, subdivided, orientation;
        bool isSubdivided;
    };
    // The four pairs cover every orientation: column alone 1, column by row 3, row by column 2,
    // row alone 0. Each pass sets both lists, the 'On change of' one first, so no case depends on
    // what the one before it left behind.
    for (const Case& c : {Case{0, 1, 3, true}, Case{0, 0, 1, false}, Case{1, 1, 2, true}, Case{1, 0, 0, false}}) {
        options.selectOnChange(c.onChange);
        options.selectSubdivided(c.subdivided);
        EXPECT_EQ(options.getChartOrientation(), c.orientation) << c.onChange << " " << c.subdivided;
        EXPECT_EQ(options.isSubdivided(), c.isSubdivided) << c.onChange << " " << c.subdivided;
    }
    // The loop ended on the row without a subdivision. Choosing 0 and 1 again gives the column
    // subdivided by the row, which the definition must store as layout 3 with the subdivide flag
    // at 1.
    options.selectOnChange(0);
    options.selectSubdivided(1);
    EXPECT_EQ(options.getOnChangeName(1).ToUtf8(), "country");
    RDValueGridDefinitionBase* built = nullptr;
    ASSERT_EQ(options.buildDefinition(built), 0u);
    // The built definition belongs to the caller; holding it at once frees it even when a later
    // assertion leaves the test.
    const std::unique_ptr<RDValueGridDefinitionBase> owned(built);
    auto* chart = dynamic_cast<RDCrossTabValueGridDefinition*>(built);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->getStoredLayout(), 3u);
    EXPECT_EQ(chart->getSubdivide(), 1);
    EXPECT_EQ(chart->getGridObject(), crossTab());
}

TEST_F(VAnalysisExpertDataCrosstabOptionsTest, OnlyNumericSummariesAreOfferedAndTheIndexCountsThemAll)
{
    open("orders-crosstab.rpt");
    // Inserting at position 0 puts the string summary ahead of the numeric one. The offered list
    // then starts at the cross-tab's second summary, so the two ways of counting give different
    // indexes.
    ASSERT_EQ(crossTab()->getCrossTabDefinition()->insertSummary(0, field("customers.company"),
                  crosstabOptionsMaximum, 0, nullptr, 0, 0),
        0u);
    ASSERT_EQ(crossTab()->getDefinition()->getSummaryCount(), 2);
    VChartExpertDataCrosstabOptions options;
    start(options);
    EXPECT_EQ(crosstabOptionsTexts(options.getShowNames()), (std::vector<std::string>{"Sum of @Amount"}));
    EXPECT_EQ(options.getValuesDescription().ToUtf8(), "Sum of @Amount");
    RDValueGridDefinitionBase* built = nullptr;
    ASSERT_EQ(options.buildDefinition(built), 0u);
    const std::unique_ptr<RDValueGridDefinitionBase> owned(built);
    auto* chart = dynamic_cast<RDCrossTabValueGridDefinition*>(built);
    ASSERT_NE(chart, nullptr);
    // "Sum of @Amount" is entry 0 of the offered list but summary 1 of the cross-tab, and the
    // cross-tab's count is the one stored.
    EXPECT_EQ(chart->getSummaryIndex(), 1);
    // The stored index brings the same summary back.
    VChartExpertDataCrosstabOptions reopened;
    // No cross-tab is passed, so the layout has to find it through the stored chart definition.
    // Stored summary 1 then becomes offered entry 0 again.
    reopened.initialize(nullptr, chart, &definition());
    EXPECT_EQ(reopened.getShowIndex(), 0);
    EXPECT_TRUE(reopened.isAvailable());
}

TEST_F(VAnalysisExpertDataCrosstabOptionsTest, AReportWithoutACrossTabHasNoCrossTabLayout)
{
    open("orders-by-country.rpt");
    VChartExpertDataCrosstabOptions options;
    // With neither an object nor a stored definition the layout can only look in the report, and
    // this one has no cross-tab to find.
    options.initialize(nullptr, nullptr, &definition());
    EXPECT_FALSE(options.isAvailable());
    EXPECT_FALSE(options.isComplete());
}

} // namespace
