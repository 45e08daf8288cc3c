// The Advanced layout of the chart expert's Data page: the fields it
// offers, 'On change of' fields and show values as they are added, removed
// and switched between modes, the unsummarized values, and the sort and
// Top N settings that follow their field or are chosen in the Group Sort
// Expert and kept by the saved chart.
#include "designer/experts/VAnalysisExpertDataDetailOptions.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "designer/experts/VSummaryDialog.h"
#include "designer/experts/VTopNDlg.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "platform/user/InputDriver.h"
#include "report/fields/RDSortField.h"
#include "tests/tools/lumora/design/ChartExpertTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using chartexperttest::ChartExpertReportTest;

// Turns the display lines into UTF-8 strings in the same order, so the tests can compare a whole
// list, suffixes and operation names included, with literals.
std::vector<std::string> detailOptionsTexts(const std::vector<CString>& lines)
{
    std::vector<std::string> texts;
    for (const CString& line : lines)
        texts.push_back(line.ToUtf8());
    return texts;
}

// Each test gets a fresh layout that starts with no groupings and no values. The helpers add
// fields the way the page does, by setting the field selection and then calling the add method
// that reads it.
class VAnalysisExpertDataDetailOptionsTest : public ChartExpertReportTest {
protected:
    void SetUp() override
    {
        // The report has to be open first, because the layout is initialized with its definition.
        open("orders-by-country.rpt");
        m_options.initialize(nullptr, nullptr, &definition());
    }
    // Replaces the field selection with this one field and adds it as a grouping. A failed
    // assertion in here ends only the helper, and the calling test goes on.
    void onChange(const char* name)
    {
        m_options.setFieldSelection({field(name)});
        ASSERT_EQ(m_options.addOnChangeFields(), 0u);
    }
    // Takes the field itself and not a name, so that formulas such as amount() can be added as
    // well as database fields.
    void value(RDFieldDefinition* added)
    {
        m_options.setFieldSelection({added});
        ASSERT_EQ(m_options.addValues(), 0u);
    }
    RDFormulaFieldDefinition* amount() { return m_manager->findFormulaFieldByName(CString(u"Amount")); }
    // Compares pointers: the offered list must hold the very field object of the report, not one
    // that merely has the same name.
    bool offered(RDFieldDefinition* candidate)
    {
        const std::vector<RDFieldDefinition*>& fields = m_options.getOfferedFields();
        return std::find(fields.begin(), fields.end(), candidate) != fields.end();
    }

    VChartExpertDataDetailOptions m_options;
};

TEST_F(VAnalysisExpertDataDetailOptionsTest, AThirdOnChangeFieldReplacesTheSecondAndARepeatChangesNothing)
{
    onChange("customers.country");
    onChange("customers.company");
    // The repeat must neither add a line nor push "country" out: the two lines stay as they were
    // after the second call.
    onChange("customers.company");
    EXPECT_EQ(detailOptionsTexts(m_options.onChangeLines()),
        (std::vector<std::string>{"country - A", "company - A"}));
    // With two groupings present the new field takes the last place: country, company becomes
    // country, category.
    onChange("products.category");
    EXPECT_EQ(detailOptionsTexts(m_options.onChangeLines()),
        (std::vector<std::string>{"country - A", "category - A"}));
    EXPECT_EQ(m_options.getOnChangeCount(), 2);
    // Three at once are more than the mode takes; a summary is no grouping.
    m_options.setFieldSelection({field("customers.country"), field("customers.company"), field("products.category")});
    EXPECT_FALSE(m_options.canAddOnChange());
    m_options.setFieldSelection({m_manager->getSummaryField(0)});
    EXPECT_FALSE(m_options.canAddOnChange());
}

// The default operation follows the value type: a string is counted and a number is summed. For
// Each Record mode has no summaries, so there a string can serve only as a grouping.
TEST_F(VAnalysisExpertDataDetailOptionsTest, AStringValueIsCountedAndRefusedForEachRecord)
{
    onChange("customers.country");
    value(field("customers.company"));
    value(field("order_lines.quantity"));
    EXPECT_EQ(detailOptionsTexts(m_options.valueLines()),
        (std::vector<std::string>{"Count of company", "Sum of quantity"}));
    // Switching the mode edits the lists at once, so the effect is visible without adding or
    // removing anything.
    m_options.setMode(VAnalysisExpertDataDetailOptions::ForEachRecordMode);
    // The groupings and the string value went; the number stays, unsummarized.
    EXPECT_EQ(m_options.getOnChangeCount(), 0);
    EXPECT_EQ(detailOptionsTexts(m_options.valueLines()), (std::vector<std::string>{"quantity"}));
    EXPECT_EQ(m_options.getValueName(0).ToUtf8(), "quantity");
    m_options.setFieldSelection({field("customers.company")});
    EXPECT_FALSE(m_options.canAddValues());
    EXPECT_TRUE(m_options.canAddOnChange());
    ASSERT_EQ(m_options.addOnChangeFields(), 0u);
    // In this mode a grouping has no sort direction in its line: "company" here, "company - A" in
    // On Change mode.
    EXPECT_EQ(detailOptionsTexts(m_options.onChangeLines()), (std::vector<std::string>{"company"}));
    EXPECT_TRUE(m_options.isComplete());
}

TEST_F(VAnalysisExpertDataDetailOptionsTest, DontSummarizeShowsThePlainFieldAndForAllRecordsClearsIt)
{
    ASSERT_NE(amount(), nullptr);
    onChange("customers.country");
    value(amount());
    ASSERT_EQ(detailOptionsTexts(m_options.valueLines()), (std::vector<std::string>{"Sum of @Amount"}));
    // The switch and the summary operation act on the current value, so one has to be selected
    // before either can be asked about.
    m_options.selectValue(0);
    ASSERT_TRUE(m_options.canSetDontSummarize());
    EXPECT_TRUE(m_options.canSetSummaryOperation());
    m_options.setDontSummarize(true);
    EXPECT_EQ(detailOptionsTexts(m_options.valueLines()), (std::vector<std::string>{"@Amount"}));
    // An unsummarized value has no operation left to change, so setting the one switch disables
    // the other command.
    EXPECT_FALSE(m_options.canSetSummaryOperation());
    // Changing the mode resets the flag itself and not just the text, which is why the line
    // returns to "Sum of @Amount".
    m_options.setMode(VAnalysisExpertDataDetailOptions::ForAllRecordsMode);
    EXPECT_FALSE(m_options.getDontSummarize(0));
    EXPECT_EQ(detailOptionsTexts(m_options.valueLines()), (std::vector<std::string>{"Sum of @Amount"}));
    // A database field is never charted unsummarized by the switch.
    value(field("order_lines.quantity"));
    // Goes back to the mode in which the formula could be switched. The refusal for value 1, the
    // quantity, then comes from the kind of field and not from the mode.
    m_options.setMode(VAnalysisExpertDataDetailOptions::OnChangeMode);
    m_options.selectValue(1);
    EXPECT_FALSE(m_options.canSetDontSummarize());
}

TEST_F(VAnalysisExpertDataDetailOptionsTest, ParametersConstantsAndPrintTimeAssignmentsAreNotOffered)
{
    RDSpecialVarFieldDefinition* printDate = nullptr;
    ASSERT_EQ(m_manager->getSpecialField(RDSpecialVarFieldDefinition::PrintDate, printDate), 0u);
    RDFormulaFieldDefinition* assigning = nullptr;
    ASSERT_EQ(m_manager->createFormulaField(CString(u"Counter"), assigning, 0), 0u);
    // The formula assigns a shared variable and is evaluated while printing; it is this assignment
    // that keeps it out of the list.
    assigning->setFormulaText(CString(u"WhilePrintingRecords; Shared NumberVar counter := counter + 1"),
        assigning->getSyntax());
    ASSERT_EQ(assigning->compile(), 0u);
    // Confirms the premise after compiling. Without it the formula could be missing from the list
    // for some other reason and the test would still pass.
    ASSERT_TRUE(assigning->assignsSharedOrGlobalAtPrintTime());
    RDFormulaFieldDefinition* reading = nullptr;
    // The counterpart: a formula that only reads a database field must stay on offer, so formulas
    // are not excluded as such.
    ASSERT_EQ(m_manager->createFormulaField(CString(u"Doubled"), reading, 0), 0u);
    reading->setFormulaText(CString(u"{order_lines.quantity} * 2"), reading->getSyntax());
    ASSERT_EQ(reading->compile(), 0u);
    // SetUp() initialized the layout before these formulas existed, so it is initialized again
    // with both in the report.
    m_options.initialize(nullptr, nullptr, &definition());
    EXPECT_FALSE(offered(printDate));
    EXPECT_FALSE(offered(assigning));
    EXPECT_TRUE(offered(reading));
    EXPECT_TRUE(offered(field("order_lines.quantity")));
    for (RDFieldDefinition* candidate : m_options.getOfferedFields())
        EXPECT_NE(candidate->getFieldKind(), RDFieldDefinition::ParameterKind) << candidate->getFormulaName().ToUtf8();
}

// A stored chart gives each grouping its own sort: country by the quantity sum in direction 1,
// company by the company count in direction 0. The different directions show which setting
// survives when a grouping is removed.
TEST_F(VAnalysisExpertDataDetailOptionsTest, OrderAndTopNMoveWithTheirField)
{
    RDDetailValueGridDefinition chart(&definition());
    RDGroupOptions country(field("customers.country"));
    RDGroupOptions company(field("customers.company"));
    company.setSortDirection(RDGroupOptions::Descending);
    ASSERT_EQ(chart.addGroup(country), 0u);
    ASSERT_EQ(chart.addGroup(company), 0u);
    RDSummaryFieldDefinition* first = nullptr;
    RDSummaryFieldDefinition* second = nullptr;
    // Creating a grid summary does not put it among the chart's values; addSummaryField() does
    // that, and the order of those calls decides the value indexes 0 and 1.
    ASSERT_EQ(chart.createGridSummary(field("order_lines.quantity"), RDSummaryFieldDefinition::SumOperation, first), 0u);
    chart.addSummaryField(first);
    ASSERT_EQ(chart.createGridSummary(field("customers.company"), RDSummaryFieldDefinition::CountOperation, second),
        0u);
    chart.addSummaryField(second);
    // The sort fields are handed to the chart and not deleted here. Each one names a summary
    // created above, so the summaries have to exist first.
    ASSERT_TRUE(chart.addSortField0(new RDSortField(first, 1)));
    ASSERT_TRUE(chart.addSortField1(new RDSortField(second, 0)));
    m_options.initialize(nullptr, &chart, &definition());
    ASSERT_EQ(detailOptionsTexts(m_options.onChangeLines()), (std::vector<std::string>{"country - A", "company - D"}));
    ASSERT_EQ(m_options.getLevelSorts(1).size(), 1u);
    // The sort must name the summary the layout itself holds for value 1, since removing that
    // value later has to find the sort through it.
    EXPECT_EQ(m_options.getLevelSorts(1)[0]->getField(), m_options.getValueSummary(1));
    m_options.selectOnChange(0);
    // Company moves from level 1 to level 0 and its sort goes with it. Direction 0 proves that it
    // is company's setting and not the one country had at this level.
    m_options.removeSelectedOnChange();
    EXPECT_EQ(detailOptionsTexts(m_options.onChangeLines()), (std::vector<std::string>{"company - D"}));
    ASSERT_EQ(m_options.getLevelSorts(0).size(), 1u);
    EXPECT_EQ(m_options.getLevelSorts(0)[0]->getField(), m_options.getValueSummary(1));
    EXPECT_EQ(m_options.getLevelSorts(0)[0]->getDirection(), 0);
    EXPECT_TRUE(m_options.getLevelSorts(1).empty());
    // Removing a value drops the sort settings that name it.
    m_options.removeValue(1);
    // Value 1 is the company count, the key of the remaining sort, so that sort cannot outlive it.
    EXPECT_TRUE(m_options.getLevelSorts(0).empty());
}

TEST_F(VAnalysisExpertDataDetailOptionsTest, TheSummaryOperationIsChangedThroughTheChartSummaryDialog)
{
    onChange("customers.country");
    value(field("order_lines.quantity"));
    // Runs the dialog on scripted input and returns whether it was confirmed. The lambda returns a
    // value, so it uses EXPECT_TRUE: the fatal ASSERT macros need a function that returns void.
    const auto edit = [&](const std::string& steps) {
        InputDriver driver;
        std::string error;
        std::istringstream script(steps);
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const bool confirmed = m_options.editSummaryOperation();
        // The driver is local to the lambda, so the previous event source must be back before it
        // is destroyed.
        SetEventSource(previous);
        return confirmed;
    };
    // Each line of the script is one step. This one picks "Average" in the operation list, and the
    // callers add the button that closes the dialog: 1 confirms, 2 cancels.
    const std::string average = "pick " + std::to_string(VSummaryDialog::OperationCombo) + " Average\n";
    EXPECT_FALSE(edit(average + "click 1\n")) << "no value is current";
    m_options.selectValue(0);
    // The same pick followed by Cancel must leave "Sum of quantity"; only the button differs from
    // the confirmed run below.
    EXPECT_FALSE(edit(average + "click 2\n"));
    EXPECT_EQ(detailOptionsTexts(m_options.valueLines()), (std::vector<std::string>{"Sum of quantity"}));
    EXPECT_TRUE(edit(average + "click 1\n"));
    EXPECT_EQ(detailOptionsTexts(m_options.valueLines()), (std::vector<std::string>{"Avg of quantity"}));
    // Changing the operation replaces the line's text but keeps the value current, so a further
    // command acts on the same one.
    EXPECT_EQ(m_options.getSelectedValue(), 0);
}

// The fields the browser was asked to show.
struct DetailOptionsBrowser {
    // Static because the browser is a plain function without an object to keep state in. It
    // outlives a test, so it is cleared before use.
    static inline std::vector<RDFieldDefinition*> shown;
    // Records the requested field and returns 0 without opening a window; browse() reports true
    // for that result.
    static int run(FieldValueBrowseRequest& request)
    {
        shown.push_back(request.field);
        return 0;
    }
};

TEST_F(VAnalysisExpertDataDetailOptionsTest, BrowseShowsTheOnChangeFieldBeforeTheValueAndTheSelectedField)
{
    DetailOptionsBrowser::shown.clear();
    // The browser is set for the whole program and not for this layout, so the previous one is
    // kept and put back at the end of the test.
    const FieldValueBrowser previous = SetFieldValueBrowser(DetailOptionsBrowser::run);
    onChange("customers.country");
    value(amount());
    m_options.setFieldSelection({field("customers.company")});
    EXPECT_TRUE(m_options.canBrowse());
    EXPECT_TRUE(m_options.browse());
    m_options.setFieldSelection({amount()});
    EXPECT_FALSE(m_options.canBrowse()) << "a formula is no database field";
    // The selected value is the same formula as the selected field, so browseField() gives the
    // formula. Choosing the grouping next moves it to "country", a database field, and browsing is
    // possible again.
    m_options.selectValue(0);
    EXPECT_EQ(m_options.browseField(), amount());
    m_options.selectOnChange(0);
    EXPECT_TRUE(m_options.canBrowse());
    EXPECT_TRUE(m_options.browse());
    SetFieldValueBrowser(previous);
    // Only the two successful browse() calls reach the browser, company first and country second;
    // asking canBrowse() or browseField() records nothing.
    EXPECT_EQ(DetailOptionsBrowser::shown,
        (std::vector<RDFieldDefinition*>{field("customers.company"), field("customers.country")}));
}

TEST_F(VAnalysisExpertDataDetailOptionsTest, TheDefinitionCarriesGroupingsValuesFlagsAndSorts)
{
    onChange("customers.country");
    value(amount());
    m_options.selectValue(0);
    // Set before the second value is added, so just the formula is marked and the two values end
    // up with different flags.
    m_options.setDontSummarize(true);
    value(field("order_lines.quantity"));
    RDValueGridDefinitionBase* built = nullptr;
    ASSERT_EQ(m_options.buildDefinition(built), 0u);
    const std::unique_ptr<RDValueGridDefinitionBase> owned(built);
    auto* detail = dynamic_cast<RDDetailValueGridDefinition*>(built);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getGroupCount(), 1);
    EXPECT_EQ(detail->getGroupConditionField(0), field("customers.country"));
    ASSERT_EQ(detail->getSummaryCount(), 2);
    // The flag reads the other way round from its name: 1 marks the value shown unsummarized, 0
    // the one that is summed.
    EXPECT_EQ(detail->getSummarizeFlag(0), 1);
    EXPECT_EQ(detail->getSummarizeFlag(1), 0);
    EXPECT_EQ(detail->getForEachRecord(), 0);
    // Handed out: the layout cannot build again.
    RDValueGridDefinitionBase* again = nullptr;
    // Building hands the layout's definition to the caller, so a second call returns an error code
    // and leaves the pointer null.
    EXPECT_EQ(m_options.buildDefinition(again), 14596u);
    EXPECT_EQ(again, nullptr);
}

// Follows one setting all the way: chosen in the dialog, held by the layout, built into a
// definition, given to the chart, saved, and read back from a copy of the file.
TEST_F(VAnalysisExpertDataDetailOptionsTest, TheTopThreeCountriesChosenInTheGroupSortExpertAreKeptByTheSavedChart)
{
    onChange("customers.country");
    value(amount());
    value(field("order_lines.quantity"));
    const auto edit = [&](const std::string& steps) {
        InputDriver driver;
        std::string error;
        std::istringstream script(steps);
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const bool confirmed = m_options.editTopN();
        SetEventSource(previous);
        return confirmed;
    };
    // Home and Shift+End select whatever the N box holds, so typing 3 replaces it instead of
    // adding a digit to it. The sort key is picked by its display text, which requires the formula
    // value to be in the layout already.
    const std::string topThree = "pick " + std::to_string(VTopNDlg::KindList) + " Top N\nclick "
        + std::to_string(VTopNDlg::NEdit) + "\nkey Home\nkey Shift+End\ntype 3\npick "
        + std::to_string(VTopNDlg::BasedOnList) + " Sum of @Amount\nclick 1\n";
    EXPECT_FALSE(edit(topThree)) << "no 'On change of' entry is current";
    m_options.selectOnChange(0);
    // Cuts the final "click 1" step off and adds "click 2", so the dialog receives all the same
    // choices and is then cancelled.
    EXPECT_FALSE(edit(topThree.substr(0, topThree.size() - std::string("click 1\n").size()) + "click 2\n"));
    EXPECT_TRUE(m_options.getLevelSorts(0).empty()) << "Cancel keeps the sorts";
    ASSERT_TRUE(edit(topThree));
    ASSERT_EQ(m_options.getLevelSorts(0).size(), 1u);
    EXPECT_EQ(m_options.getLevelSorts(0).front()->getField(), m_options.getValueSummary(0));
    EXPECT_EQ(m_options.getLevelSorts(0).front()->getDirection(), 1);
    // The choice is kept in two places, the number in the group options and the key with its
    // direction in the level's sorts; both have to be read back after saving.
    EXPECT_EQ(m_options.getOnChangeGroup(0)->getTopN(), 3);

    RDValueGridDefinitionBase* built = nullptr;
    ASSERT_EQ(m_options.buildDefinition(built), 0u);
    auto* chart = dynamic_cast<RDChartObject*>(definition().getChartObjectAt(0));
    ASSERT_NE(chart, nullptr);
    // The chart takes over the built definition, so unlike in the test above no unique_ptr may
    // hold it: it would be deleted twice.
    chart->getChartDefinition()->setValueGridDefinition(built);
    namespace fs = std::filesystem;
    const fs::path saved = m_folder.path() / "top-three.rpt";
    ASSERT_TRUE(m_document->OnSaveDocument(CString::FromUtf8(saved.string())));
    // The saved chart keeps the Top N and its sort key; the open document
    // keeps its file, so a copy is read.
    const fs::path copy = m_folder.path() / "top-three-copy.rpt";
    fs::copy_file(saved, copy);
    RDReportDocument reopened;
    ASSERT_EQ(reopened.openDocument(CString::FromUtf8(copy.string()), CSDoc::OpenReadOnlyDenyWrite, FALSE), 0u);
    auto* again = dynamic_cast<RDChartObject*>(reopened.getReportDefinition()->getChartObjectAt(0));
    ASSERT_NE(again, nullptr);
    auto* detail = dynamic_cast<RDDetailValueGridDefinition*>(again->getValueGridDefinition());
    ASSERT_NE(detail, nullptr);
    // The sizes are asserted before anything is read by index, so a lost grouping or sort ends the
    // test instead of reading past the end.
    ASSERT_EQ(detail->getGroupCount(), 1);
    EXPECT_EQ(detail->getGroupOptions(0)->getTopN(), 3);
    ASSERT_EQ(detail->getSortFields(0).getSize(), 1);
    EXPECT_EQ(detail->getSortFields(0).field(0)->getDirection(), 1);
    // The key must be the reopened chart's own summary object, which shows that the link between
    // sort and value was restored and not just the direction.
    EXPECT_EQ(detail->getSortFields(0).field(0)->getField(), detail->getSummaryField(0));
}

// On Change mode needs both a grouping and a value, so the value alone is not enough; For All
// Records mode needs only the value. Without any value the layout is incomplete there too, and
// building returns the same code as a second build.
TEST_F(VAnalysisExpertDataDetailOptionsTest, WithoutAValueOrAGroupingTheLayoutIsIncomplete)
{
    EXPECT_FALSE(m_options.isComplete());
    value(field("order_lines.quantity"));
    EXPECT_FALSE(m_options.isComplete());
    m_options.setMode(VAnalysisExpertDataDetailOptions::ForAllRecordsMode);
    EXPECT_TRUE(m_options.isComplete());
    m_options.removeAllValues();
    EXPECT_FALSE(m_options.isComplete());
    RDValueGridDefinitionBase* built = nullptr;
    EXPECT_EQ(m_options.buildDefinition(built), 14596u);
}

} // namespace
