// The Subreport Links dialog driven as a person would: a field picked and
// added, its subreport field chosen, then OK running the links' command;
// Cancel leaving the report as it was.
#include "designer/experts/VSubreportLinkDialog.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/designer/experts/SubreportTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Fixture that inserts a subreport into the report and runs the dialog on it from a script.
// `subreport` is a borrowed pointer, set in SetUp and read by the helpers below.
class VSubreportLinkDialogTest : public subreporttest::SubreportTest {
protected:
    void SetUp() override
    {
        SubreportTest::SetUp();
        subreport = insertOrders();
        ASSERT_NE(subreport, nullptr);
        ASSERT_NE(subreportField(*subreport, u"orders.customer_id"), nullptr);
        ASSERT_NE(mainField(u"customers.customer_id"), nullptr);
        RDFieldDefinitionInterface* formula = subreport->getSubreportDefinition()->getSelectionFormula(
            RDFieldDefinitionInterface::RecordSelection);
        ASSERT_NE(formula, nullptr);
        // The record selection starts empty, so whatever a test later reads from recordSelection()
        // was put there by the links' command.
        formula->setFormulaText(u"", 0);
    }
    // Plays the steps into the dialog and returns its result. The command is handed back without
    // being executed, so the caller decides whether the report changes; callers start it as null
    // to see whether the dialog set it.
    int run(const char* steps, CSCommand*& command)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const int result = RunSubreportLinkDialog(nullptr, *main->getReportDefinition(), subreport, command);
        // The driver is a local object, so the previous event source goes back before it is
        // destroyed.
        SetEventSource(previous);
        return result;
    }
    std::string recordSelection() const
    {
        return selectionText(*subreport, RDFieldDefinitionInterface::RecordSelection).ToUtf8();
    }
    // A link shows up in the subreport as a prompting parameter named "Pm-" plus the main report's
    // field, here Pm-customers.customer_id.
    bool hasLinkParameter() const
    {
        return static_cast<RDFieldManager*>(subreport->getSubreportDefinition()->getFieldManager())
                   ->findPromptingVarFieldByName(u"Pm-customers.customer_id")
            != nullptr;
    }

    RDSubreportObject* subreport = nullptr;
};

TEST_F(VSubreportLinkDialogTest, AFieldAddedAndOkLinksItAndSelectsTheSubreportsRecords)
{
    CSCommand* command = nullptr;
    ASSERT_EQ(run("pick 17135 customers.customer_id\nclick 17127\npick 17128 orders.customer_id\nclick 1\n", command),
        IDOK);
    ASSERT_NE(command, nullptr);
    // OK alone changes nothing in the report; the link exists once the command has run, and 0 is
    // its success result.
    ASSERT_EQ(main->executeCommand(command), 0u);
    EXPECT_TRUE(hasLinkParameter());
    EXPECT_EQ(recordSelection(), "{orders.customer_id} = {?Pm-customers.customer_id}");
    CString undo;
    ASSERT_TRUE(main->getUndoCommandName(undo));
    EXPECT_EQ(undo.ToUtf8(), "Change Subreport Links");
}

TEST_F(VSubreportLinkDialogTest, TheCheckBoxClearedLinksWithoutSelecting)
{
    CSCommand* command = nullptr;
    // Without the selection the parameter is still created, but the record selection stays empty.
    ASSERT_EQ(run("pick 17135 customers.customer_id\nclick 17127\nclick 17273\nclick 1\n", command), IDOK);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(main->executeCommand(command), 0u);
    EXPECT_TRUE(hasLinkParameter());
    EXPECT_EQ(recordSelection(), "");
}

TEST_F(VSubreportLinkDialogTest, CancelChangesNothing)
{
    CSCommand* command = nullptr;
    EXPECT_EQ(run("pick 17135 customers.customer_id\nclick 17127\nclick 2\n", command), IDCANCEL);
    // The field had already been added in the dialog, yet no command comes back, so there is
    // nothing to execute or undo.
    EXPECT_EQ(command, nullptr);
    EXPECT_FALSE(hasLinkParameter());
    EXPECT_EQ(recordSelection(), "");
}

} // namespace
