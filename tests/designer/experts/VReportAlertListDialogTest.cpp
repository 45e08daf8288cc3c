// "Create Alerts" driven as a person would: New opens "Create Alert", whose
// OK adds the alert at once; an alert picked and deleted goes; one a
// formula refers to stays with "Alert is in use and can not be deleted";
// Close changes nothing more.
#include "designer/experts/VReportAlertListDialog.h"

#include "commands/parameters/RDAddAlertCommand.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/commands/parameters/ParameterAndAlertTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/formula/services/FormulaServicesReportTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using alerttest::AlertReport;
using formatdialogtest::RunFormatDialog;
using formatdialogtest::ShownMessageTexts;

class VReportAlertListDialogTest : public FormulaServicesReportTest {
protected:
    void SetUp() override
    {
        FormulaServicesReportTest::SetUp();
        m_report = std::make_unique<AlertReport>();
        document = m_report->report.document;
        for (const char16_t* name : {u"Late", u"Early"}) {
            RDAlertSettings settings;
            settings.name = name;
            settings.conditionText = u"{@GroupA} > 0";
            ASSERT_EQ(document->executeCommand(new RDAddAlertCommand(document, settings)), Status::Ok);
        }
    }
    void TearDown() override
    {
        m_report.reset();
        FormulaServicesReportTest::TearDown();
    }
    std::vector<CString> alertNames() const
    {
        std::vector<CString> names;
        const RDReportDefinition& definition = m_report->definition();
        for (int32_t i = 0; i < definition.getNReportAlerts(false); ++i)
            names.push_back(definition.getReportAlert(i, false)->getName());
        return names;
    }
    INT_PTR run(const std::string& steps)
    {
        VReportAlertListDialog dialog(nullptr, *document);
        return RunFormatDialog(dialog, steps);
    }

    formatdialogtest::FormatDialogResources m_resources;
    std::unique_ptr<AlertReport> m_report;
    RDReportDocument* document = nullptr;
};

TEST_F(VReportAlertListDialogTest, NewAddsTheAlertTheEditorConfirmsAtOnce)
{
    // New, then in "Create Alert": the name, Enabled unticked, OK; then Close.
    ASSERT_EQ(run("click 45470\nclick 17706\ntype Small\nclick 17273\nclick 1\nclick 1\n"), IDOK);
    EXPECT_EQ(alertNames(), (std::vector<CString>{u"Late", u"Early", u"Small"}));
    CString undo;
    ASSERT_TRUE(document->getUndoCommandName(undo));
    EXPECT_EQ(undo, CString(u"Add Alert"));
}

TEST_F(VReportAlertListDialogTest, APickedAlertIsDeletedAndOneInUseStays)
{
    // A row is the name and the status, a tab apart.
    ASSERT_EQ(run("pick 17716 Early\tEnabled\nclick 17709\nclick 1\n"), IDOK);
    EXPECT_EQ(alertNames(), std::vector<CString>{u"Late"});

    RDFormulaFieldDefinition* watcher = m_report->report.addFormula(u"Watcher", u"IsAlertTriggered(\"Late\")");
    watcher->addUse();
    ASSERT_EQ(watcher->compile(), Status::Ok);
    GetHeadlessMessageSink().clear();
    ASSERT_EQ(run("click 17709\nclick 1\n"), IDOK);
    EXPECT_EQ(alertNames(), std::vector<CString>{u"Late"});
    const std::vector<std::u16string> shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], u"Alert is in use and can not be deleted");
    watcher->releaseUse();
}

} // namespace
