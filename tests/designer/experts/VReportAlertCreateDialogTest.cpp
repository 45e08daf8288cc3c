// "Create Alert" and "Edit Alert" driven as a person would: names typed,
// the Enabled box and the Condition button clicked, OK and Cancel; then the
// alerts of the report after the list ran the dialog's command.
#include "designer/experts/VReportAlertCreateDialog.h"

#include "commands/parameters/RDAddAlertCommand.h"
#include "designer/experts/VReportAlertListDialogModel.h"
#include "foundation/commands/CSCommand.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/commands/parameters/ParameterAndAlertTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/formula/services/FormulaServicesReportTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using alerttest::AlertReport;
using formatdialogtest::RunFormatDialog;
using formatdialogtest::ShownMessageTexts;

// The workshop answers every condition with one text.
bool alertDialogWorkshop(AlertFormulaWorkshopRequest& request)
{
    // Differs from the condition SetUp gives to Late, so a test can see whether a condition came
    // from here or was kept.
    request.text = u"{@GroupA} > 1";
    // True reports the workshop as confirmed, which makes the dialog take over the text.
    return true;
}

class VReportAlertCreateDialogTest : public FormulaServicesReportTest {
protected:
    void SetUp() override
    {
        FormulaServicesReportTest::SetUp();
        m_report = std::make_unique<AlertReport>();
        // A plain pointer into the report, valid only as long as m_report lives.
        document = m_report->report.document;
        // The runner is set for the whole class and not for one dialog, so the previous one is
        // kept and put back in TearDown.
        m_previousRunner = VReportAlertCreateDialogModel::setWorkshopRunner(alertDialogWorkshop);
        RDAlertSettings settings;
        settings.name = u"Late";
        settings.conditionText = u"{@GroupA} > 0";
        ASSERT_EQ(document->executeCommand(new RDAddAlertCommand(document, settings)), Status::Ok);
        // Made after Late has been added, so the list starts with one alert.
        m_list = std::make_unique<VReportAlertListDialogModel>(*document);
    }
    void TearDown() override
    {
        // The list was built on the document, so it goes before the report that holds the
        // document. The base class is torn down last, in the reverse of SetUp.
        m_list.reset();
        VReportAlertCreateDialogModel::setWorkshopRunner(m_previousRunner);
        m_report.reset();
        FormulaServicesReportTest::TearDown();
    }
    // Runs the dialog on the steps; with OK the list runs its command.
    INT_PTR run(RDReportAlert* alert, const std::string& steps)
    {
        // A null alert makes a new one; otherwise the given alert is edited.
        VReportAlertCreateDialog dialog(nullptr, *m_list, *document, alert);
        const INT_PTR result = RunFormatDialog(dialog, steps);
        if (result == IDOK) {
            // The dialog only prepares a command and the list carries it out, so the report
            // changes here and not at OK. The dialog must still be alive at this point, because
            // the command is fetched from it.
            const uint32_t status =
                alert ? m_list->runEditCommand(dialog.getResultCommand()) : m_list->runNewCommand(dialog.getResultCommand());
            EXPECT_EQ(status, Status::Ok);
        }
        return result;
    }
    // Looks the alert up by name in the report at each call, so the tests see its state after the
    // command has run.
    RDReportAlert* alert(const char16_t* name) { return m_report->definition().findAlert(name); }

    formatdialogtest::FormatDialogResources m_resources;
    std::unique_ptr<AlertReport> m_report;
    RDReportDocument* document = nullptr;
    std::unique_ptr<VReportAlertListDialogModel> m_list;
    VReportAlertCreateDialogModel::WorkshopRunner m_previousRunner = nullptr;
};

TEST_F(VReportAlertCreateDialogTest, AnEnabledAlertWithoutAConditionIsNotConfirmedUntilEnabledIsUnticked)
{
    // The first OK is refused because the new alert is enabled and has no condition. The click on
    // 17273 clears Enabled, and the second OK goes through.
    const std::string steps = "click 17706\ntype Small\nclick 1\nclick 17273\nclick 1\n";
    ASSERT_EQ(run(nullptr, steps), IDOK);
    RDReportAlert* small = alert(u"Small");
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(small->isEnabled());
    EXPECT_EQ(small->getConditionFormula(), nullptr);
    // Late from SetUp and the new Small: the list has taken up what its command added.
    EXPECT_EQ(m_list->getCount(), 2);
}

TEST_F(VReportAlertCreateDialogTest, TheConditionFromTheWorkshopLetsTheNewAlertBeConfirmed)
{
    // The name, then the message, then the Condition button, which the workshop above answers at
    // once. Enabled stays ticked, and one OK is enough.
    const std::string steps = "click 17706\ntype Small\nclick 17707\ntype Look\nclick 17710\nclick 1\n";
    ASSERT_EQ(run(nullptr, steps), IDOK);
    RDReportAlert* small = alert(u"Small");
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->isEnabled());
    EXPECT_EQ(small->getDefaultMessage(), CString(u"Look"));
    ASSERT_NE(small->getConditionFormula(), nullptr);
    EXPECT_EQ(small->getConditionFormula()->getFormulaText(), CString(u"{@GroupA} > 1"));
}

TEST_F(VReportAlertCreateDialogTest, EditingToTheListsNameInOtherCapitalsIsRefusedAsADuplicate)
{
    // Late is the only alert, so the name it collides with is its own in other capitals. OK is
    // refused and leaves the dialog open, which is why the steps go on to Cancel.
    const std::string steps = formatdialogtest::ReplaceEditText(17706, "LATE") + "click 1\nclick 2\n";
    EXPECT_EQ(run(alert(u"Late"), steps), IDCANCEL);
    const std::vector<std::u16string> shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], u"An alert with this name already exists.");
    EXPECT_NE(alert(u"Late"), nullptr);
    // The refused name has not reached the alert: it keeps its first spelling.
    EXPECT_EQ(alert(u"Late")->getName(), CString(u"Late"));
}

TEST_F(VReportAlertCreateDialogTest, EditingTheMessageKeepsTheConditionAndIsOneModifyStep)
{
    // Late was added without a message, so the typed text is the whole message. The Condition
    // button is left alone.
    const std::string steps = "click 17707\ntype Too late\nclick 1\n";
    ASSERT_EQ(run(alert(u"Late"), steps), IDOK);
    EXPECT_EQ(alert(u"Late")->getDefaultMessage(), CString(u"Too late"));
    // Still the text from SetUp and not the workshop's, so an edit that does not touch the
    // condition carries it over.
    EXPECT_EQ(alert(u"Late")->getConditionFormula()->getFormulaText(), CString(u"{@GroupA} > 0"));
    CString undo;
    // The newest undo step carries the name of the edit, not that of the command that added Late
    // in SetUp.
    ASSERT_TRUE(document->getUndoCommandName(undo));
    EXPECT_EQ(undo, CString(u"Modify Alert"));
}

} // namespace
