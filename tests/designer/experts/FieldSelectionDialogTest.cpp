// The select expert clicked and typed into as a person would, through the
// driver: a range typed in becomes the record selection's term and undo
// takes it back; a value that is no number is refused with its message;
// Cancel leaves both formulas; Delete takes the field's terms out; a term
// naming two fields shows the composite note and keeps its text; a field
// chosen from "<New>" gets its list of values; the whole text typed after
// Show Formula becomes the formula.
#include "designer/experts/FieldSelectionDialog.h"

#include "designer/experts/RunSelectExpert.h"
#include "designer/format/ChooseFieldRequest.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "formula/services/FormulaLanguageServices.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "report/formulas/FormulaServices.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "resources/ModuleResources.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// What the chooser below returns while the expert runs; null stands for a user who picks no field.
// SetUp resets it, so a test sets it before opening the expert.
RDFieldDefinitionInterface* fieldSelectionChosenField = nullptr;

RDFieldDefinitionInterface* fieldSelectionChooser(const ChooseFieldRequest&)
{
    return fieldSelectionChosenField;
}

int fieldSelectionBrowser(FieldValueBrowseRequest& request)
{
    request.chosenText = u"42";
    return 1;
}

// The field the browser was last asked about. It keeps its old value when no browsing happens.
RDFieldDefinitionInterface* fieldSelectionBrowsedField = nullptr;

int fieldSelectionRecordingBrowser(FieldValueBrowseRequest& request)
{
    fieldSelectionBrowsedField = request.field;
    request.chosenText = u"42";
    return 1;
}

// What the windows showed when OK was pressed.
class FieldSelectionProbe : public FieldSelectionDialog {
public:
    using FieldSelectionDialog::FieldSelectionDialog;
    // The windows are read before the base OnOK, which can close the dialog. The note and the
    // operator list are children of the panel, while Delete belongs to the expert itself.
    void OnOK() override
    {
        compositeNoteShown = ::IsWindowVisible(panel().GetDlgItem(ConditionPanel::CompositeNote)) != FALSE;
        operatorEnabled = ::IsWindowEnabled(panel().GetDlgItem(ConditionPanel::OperatorList)) != FALSE;
        deleteEnabled = ::IsWindowEnabled(GetDlgItem(DeleteButton)) != FALSE;
        FieldSelectionDialog::OnOK();
    }
    // The starting values are the reverse of what the composite-note test expects, so it fails if
    // OnOK is never reached.
    bool compositeNoteShown = false;
    bool operatorEnabled = true;
    bool deleteEnabled = true;
};

// Gives the expert a report with three fields and two empty selection formulas, and replaces the
// shared hooks it works with: the resource module, the formula services and the field chooser. The
// earlier values are kept in members and put back by TearDown, so one test does not affect the
// next.
class FieldSelectionDialogTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        InstallStandardControls();
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        GetHeadlessMessageSink().clear();
        m_previousServices = SetFormulaServices(&m_services);
        amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        tax = m_report.addDatabaseField(u"Orders", u"Tax", RDFieldDefinition::NumberType);
        region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        // The order fixes the indexes the tests use: formulas[0] is the record selection,
        // formulas[1] the group selection.
        for (uint32_t kind : {RDFieldDefinition::RecordSelection, RDFieldDefinition::GroupSelection}) {
            RDFormulaFieldDefinition* formula = nullptr;
            ASSERT_EQ(m_report.fields->createFormulaField(
                          kind == RDFieldDefinition::RecordSelection ? u"record" : u"group", formula, kind),
                0u);
            m_report.definition->setSelectionFormula(kind, formula);
            formulas.push_back(formula);
        }
        m_previousChooser = SetFieldChooserRunner(fieldSelectionChooser);
        fieldSelectionChosenField = nullptr;
    }
    void TearDown() override
    {
        SetFieldChooserRunner(m_previousChooser);
        SetFormulaServices(m_previousServices);
        // Drops the temporary CWnd objects that MFC makes for handles, such as those from
        // GetDlgItem, so that none is left for a handle used again in a later test.
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(m_previousResources);
        ReportTest::TearDown();
    }
    // Compiles the text and expects success, so it suits only a formula that parses.
    void setRecordSelection(const char16_t* text)
    {
        ASSERT_EQ(SetFormulaTextAndCompile(formulas[0], text, 0), 0u);
    }
    // Runs `run` with the driver reading the steps.
    template <typename Run>
    static auto withSteps(const char* steps, Run run)
    {
        // The driver lives only inside this call, so the previous event source is put back before
        // it goes out of scope. If the steps run out while a dialog is still open, the dialog ends
        // as cancelled.
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        auto result = run();
        SetEventSource(previous);
        return result;
    }
    SelectExpertResult runExpert(RDFieldDefinitionInterface* initial, const char* steps)
    {
        return withSteps(steps, [&] { return RunSelectExpert(*m_report.document, nullptr, initial); });
    }
    static std::vector<std::u16string> shownMessages()
    {
        std::vector<std::u16string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(request.text);
        return texts;
    }
    int undoCount()
    {
        CSStringArray names;
        return m_report.document->getUndoNames(names);
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    HINSTANCE m_previousResources = nullptr;
    FieldChooserRunner m_previousChooser = nullptr;
    reporttest::TestReport m_report;
    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* tax = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    std::vector<RDFormulaFieldDefinition*> formulas;
};

// 4402 is the operator list, 4404 and 4405 are the two value boxes; 100 and 200 become "in 100 to
// 200". The test adds "click 1" itself. In all the steps 1 is IDOK and 2 is IDCANCEL.
constexpr const char* fieldSelectionBetweenSteps =
    "pick 4402 is between\nclick 4404\ntype 100\nclick 4405\ntype 200\n";

TEST_F(FieldSelectionDialogTest, ARangeTypedInIsTheFieldsTermAndUndoTakesItBack)
{
    setRecordSelection(u"{Orders.Region} = 'x'");
    const SelectExpertResult run = runExpert(amount, (std::string(fieldSelectionBetweenSteps) + "click 1\n").c_str());
    ASSERT_EQ(run.result, IDOK);
    // One command, since only the record selection changed. The region's term keeps its single
    // quotes because its tab was not applied; the new term follows after "and" and a line break.
    EXPECT_EQ(run.commands, 1);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Region} = 'x' and\r\n{Orders.Amount} in 100 to 200");
    EXPECT_EQ(formulas[1]->getFormulaText().ToUtf8(), "");
    EXPECT_EQ(undoCount(), 1);
    ASSERT_EQ(m_report.document->undoCommand(), 0u);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Region} = 'x'");
}

TEST_F(FieldSelectionDialogTest, AValueThatIsNoNumberIsRefusedAndTheDialogStaysOpen)
{
    setRecordSelection(u"{Orders.Region} = 'x'");
    // "ten" is refused when OK is pressed and the dialog stays open. The steps end there, which
    // gives IDCANCEL; an accepted value would have given IDOK.
    const SelectExpertResult run = runExpert(amount, "pick 4402 is equal to\nclick 4404\ntype ten\nclick 1\n");
    EXPECT_EQ(run.result, IDCANCEL) << "open until the steps ran out";
    EXPECT_EQ(shownMessages(), std::vector<std::u16string>{u"Please enter a number."});
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Region} = 'x'");
    EXPECT_EQ(undoCount(), 0);
}

// The condition panel is a child dialog of the expert: Tab steps from its
// operator into its value box, where the typing goes, and Shift+Tab back.
TEST_F(FieldSelectionDialogTest, TabGoesFromTheOperatorIntoTheValueBox)
{
    struct Case {
        const char* what;
        const char* steps;
        const char* formula;
    };
    // In the second case Down moves from "is equal to" to the next operator, so the term gets <>.
    // That shows Shift+Tab really went back to the operator list.
    const Case cases[] = {
        {"Tab", "pick 4402 is equal to\ntab\ntype 150\nclick 1\n",
            "{Orders.Region} = 'x' and\r\n{Orders.Amount} = 150"},
        {"Tab, Shift+Tab and a new operator", "pick 4402 is equal to\ntab\nshift-tab\nkey Down\ntab\ntype 150\nclick 1\n",
            "{Orders.Region} = 'x' and\r\n{Orders.Amount} <> 150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has left its own term in the formula, so the text is set afresh.
        setRecordSelection(u"{Orders.Region} = 'x'");
        const SelectExpertResult run = runExpert(amount, c.steps);
        ASSERT_EQ(run.result, IDOK);
        EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), c.formula);
    }
}

TEST_F(FieldSelectionDialogTest, CancelLeavesBothFormulasAsTheyWere)
{
    // In the steps, Home and Shift+End select the old 5 in the value box, so that the 7 replaces
    // it instead of standing beside it.
    setRecordSelection(u"{Orders.Amount} < 5");
    // Show Formula writes the changed condition into the formula before Cancel.
    const SelectExpertResult run = runExpert(amount,
        "click 4404\nkey Home\nkey Shift+End\ntype 7\nclick 4428\nclick 2\n");
    EXPECT_EQ(run.result, IDCANCEL);
    // Cancel has to put back the text and the syntax number together and leave nothing to undo.
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Amount} < 5");
    EXPECT_EQ(formulas[0]->getSyntax(), 0u);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_TRUE(shownMessages().empty());
}

TEST_F(FieldSelectionDialogTest, DeleteTakesTheFieldsTermsOut)
{
    setRecordSelection(u"{Orders.Amount} < 5 and {Orders.Region} = 'x'");
    const SelectExpertResult run = runExpert(amount, "click 4470\nclick 1\n");
    ASSERT_EQ(run.result, IDOK);
    // OK applies the tab left current, the region's, written as the expert writes it.
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Region} = \"x\"");
    // Taking out the amount's term and rewriting the region's both change the same formula, and
    // the run counts one command.
    EXPECT_EQ(run.commands, 1);
}

TEST_F(FieldSelectionDialogTest, ATermNamingTwoFieldsShowsTheCompositeNoteAndKeepsItsText)
{
    setRecordSelection(u"{Orders.Amount} > {Orders.Tax}");
    // The probe has to be the dialog, so the test holds the run itself: start() comes before the
    // dialog is built, and cancel() ends the run once the formula has been checked.
    SelectExpertRun run(*m_report.document);
    ASSERT_EQ(run.start(), 0u);
    FieldSelectionProbe dialog(nullptr, run, m_report.definition->getFieldManager(), amount, true);
    EXPECT_EQ(withSteps("click 1\n", [&] { return dialog.DoModal(); }), IDOK);
    // One operator with its values cannot express a comparison of two fields, so the note takes
    // their place and OK must leave the text untouched.
    EXPECT_TRUE(dialog.compositeNoteShown);
    EXPECT_FALSE(dialog.operatorEnabled);
    EXPECT_FALSE(dialog.deleteEnabled);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Amount} > {Orders.Tax}");
    EXPECT_EQ(run.cancel(), 0u);
}

TEST_F(FieldSelectionDialogTest, AFieldChosenFromNewGetsItsListOfValues)
{
    fieldSelectionChosenField = region;
    // No condition yet: the chooser opens at once.
    const SelectExpertResult run = runExpert(nullptr,
        "pick 4402 is one of\nclick 4404\ntype b\nclick 4413\nclick 4404\ntype a\nclick 1\n");
    // Only b was added with 4413; a was still in the box when OK was pressed and joins the list
    // all the same. The values keep the order in which they were entered.
    ASSERT_EQ(run.result, IDOK);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Region} in [\"b\", \"a\"]");
}

// The field-added flag tells only a field the user added: the tabs of the
// fields with conditions and of the field the expert opens on do not count.
TEST_F(FieldSelectionDialogTest, TheFieldAddedFlagIsSetOnlyByAFieldTheUserAdds)
{
    struct Case {
        const char* name;
        const char16_t* selection;
        RDFieldDefinitionInterface* initial;
        RDFieldDefinitionInterface* chosen;
        const char* steps;
        INT_PTR result;
        int16_t fieldAdded;
    };
    // 4451 opens the chooser, and a null `chosen` makes it pick nothing. The flag tells of the
    // adding, not of the outcome: it is 1 even when the expert is then cancelled. Opening on tax,
    // which has no condition, leaves it 0.
    const Case cases[] = {
        {"conditioned fields only", u"{Orders.Amount} < 5", amount, nullptr, "click 1\n", IDOK, 0},
        {"opened on a field without a condition", u"{Orders.Amount} < 5", tax, nullptr, "click 1\n", IDOK, 0},
        {"New choosing nothing", u"{Orders.Amount} < 5", amount, nullptr, "click 4451\nclick 1\n", IDOK, 0},
        {"New choosing a field", u"{Orders.Amount} < 5", amount, region,
            "click 4451\npick 4402 is equal to\nclick 4404\ntype x\nclick 1\n", IDOK, 1},
        {"New choosing a field, then Cancel", u"{Orders.Amount} < 5", amount, region,
            "click 4451\nclick 2\n", IDCANCEL, 1},
        {"no condition: the chooser at once", u"", nullptr, region,
            "pick 4402 is equal to\nclick 4404\ntype x\nclick 1\n", IDOK, 1},
    };
    for (const Case& c : cases) {
        setRecordSelection(c.selection);
        fieldSelectionChosenField = c.chosen;
        const SelectExpertResult run = runExpert(c.initial, c.steps);
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_EQ(run.fieldAdded, c.fieldAdded) << c.name;
    }
}

TEST_F(FieldSelectionDialogTest, WithoutAConditionOrAChosenFieldTheExpertEndsUnchanged)
{
    // SetUp left the chooser's field null, so the expert ends by itself and needs no steps.
    const SelectExpertResult run = runExpert(nullptr, "");
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "");
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(FieldSelectionDialogTest, BrowseFillsTheFirstValueThenTheSecond)
{
    const FieldValueBrowser previous = SetFieldValueBrowser(fieldSelectionBrowser);
    // 4407 is Browse. Each press brings 42, first into one value box and then into the other, so
    // the range runs from 42 to 42.
    const SelectExpertResult run = runExpert(amount, "pick 4402 is between\nclick 4407\nclick 4407\nclick 1\n");
    // Put back before the assertion, which would leave the test early on a failure.
    SetFieldValueBrowser(previous);
    ASSERT_EQ(run.result, IDOK);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Amount} in 42 to 42");
}

TEST_F(FieldSelectionDialogTest, ASummaryBrowsesTheFieldItSummarizesButACountBrowsesNothing)
{
    auto* byRegion = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(byRegion));
    byRegion->setGroupOptions(RDGroupOptions(region, 0, 0));
    struct Case {
        int32_t operation;
        RDFieldDefinitionInterface* browsed;
    };
    // With operation 0 the amount's own values are offered. A count is not one of the field's
    // values, so for both counts the browser must not be called and the recorded field stays null.
    const Case cases[] = {{0, amount}, {RDSummaryFieldDefinitionBase::CountOperation, nullptr},
        {RDSummaryFieldDefinitionBase::DistinctCountOperation, nullptr}};
    const FieldValueBrowser previous = SetFieldValueBrowser(fieldSelectionRecordingBrowser);
    for (const Case& c : cases) {
        RDSummaryFieldDefinition* summary = nullptr;
        ASSERT_EQ(m_report.fields->createSummaryField(byRegion, amount, c.operation, nullptr, 0, summary, 0, 0, 0),
            Status::Ok);
        // Cleared each time, or a count would still see the amount recorded by the first case.
        fieldSelectionBrowsedField = nullptr;
        runExpert(summary, "pick 4402 is equal to\nclick 4407\nclick 2\n");
        EXPECT_EQ(fieldSelectionBrowsedField, c.browsed) << c.operation;
    }
    SetFieldValueBrowser(previous);
}

TEST_F(FieldSelectionDialogTest, TheWholeTextTypedAfterShowFormulaBecomesTheFormula)
{
    setRecordSelection(u"{Orders.Amount} < 5");
    // 4428 shows the formula and 4427 is its text box. Home and Shift+End select its single line,
    // so the typing replaces all of it and the amount's term must not come back on OK.
    const SelectExpertResult run = runExpert(amount,
        "click 4428\nclick 4427\nkey Home\nkey Shift+End\ntype {Orders.Tax} > 1\nclick 1\n");
    ASSERT_EQ(run.result, IDOK);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Tax} > 1");
    EXPECT_EQ(run.commands, 1);
}

TEST_F(FieldSelectionDialogTest, TheGroupSelectionIsEditedAfterItsButtonAndTheRecordsTermStays)
{
    setRecordSelection(u"{Orders.Amount} < 5");
    // The tab is applied to the record selection before the group selection's text is shown.
    const SelectExpertResult run = runExpert(amount,
        "click 4404\nkey Home\nkey Shift+End\ntype 7\nclick 4428\nclick 4435\nclick 4427\n"
        "type {Orders.Tax} > 1\nclick 1\n");
    ASSERT_EQ(run.result, IDOK);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Amount} < 7");
    EXPECT_EQ(formulas[1]->getFormulaText().ToUtf8(), "{Orders.Tax} > 1");
    // Two commands, one for each formula changed. The group selection was empty, so the steps
    // typed its text without selecting anything first.
    EXPECT_EQ(run.commands, 2);
}

TEST_F(FieldSelectionDialogTest, AnotherTabAppliesTheFirstAndNewWithoutAChoiceStaysOnIt)
{
    setRecordSelection(u"{Orders.Amount} < 5 and {Orders.Region} = 'x'");
    // A click on the first tab gives the strip the focus and Right goes on
    // to the region's tab, applying the amount's. Back on the first, Right
    // twice reaches "<New>", whose chooser picks nothing: the region's tab
    // stays current.
    const SelectExpertResult run = runExpert(amount,
        "click 4404\nkey Home\nkey Shift+End\ntype 7\nclick 20,20\nkey Right\npick 4402 is not equal to\n"
        "click 20,20\nkey Right\nkey Right\nclick 1\n");
    // The 7 shows that leaving a tab applies it. The region's quotes went from single to double
    // because its term was written anew.
    ASSERT_EQ(run.result, IDOK);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Amount} < 7 and\r\n{Orders.Region} <> \"x\"");
}

TEST_F(FieldSelectionDialogTest, AFormulaThatDoesNotParseKeepsItsTabEmptyAndItsTextEditable)
{
    // Set without compiling, because setRecordSelection expects success and this comparison lacks
    // its right side.
    formulas[0]->setFormulaText(u"{Orders.Amount} <", 0);
    // The workshop offered first answers Cancel: the expert opens without the formula's tree.
    const SelectExpertResult untouched = runExpert(amount, "click 1\n");
    ASSERT_EQ(untouched.result, IDOK);
    // OK on the empty tab changes nothing, so the second run starts from the same broken text and
    // has to replace it through the formula box.
    EXPECT_EQ(untouched.commands, 0);
    const SelectExpertResult typed = runExpert(amount,
        "click 4428\nclick 4427\nkey Home\nkey Shift+End\ntype {Orders.Amount} < 3\nclick 1\n");
    ASSERT_EQ(typed.result, IDOK);
    EXPECT_EQ(formulas[0]->getFormulaText().ToUtf8(), "{Orders.Amount} < 3");
    EXPECT_EQ(typed.commands, 1);
}

} // namespace
