// The alert list's and the alert editor's rules on a report with alerts:
// every change runs as one command of the history, names are checked
// against the list ignoring case (but renaming an alert in place to its own
// name in other capitals is no duplicate), an enabled alert needs a
// condition, and a deletion that is refused says the alert is in use.
#include "designer/experts/VReportAlertCreateDialogModel.h"
#include "designer/experts/VReportAlertListDialogModel.h"

#include "commands/parameters/RDAddAlertCommand.h"
#include "commands/parameters/RDModifyAlertCommand.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/commands/CSCommand.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/commands/parameters/ParameterAndAlertTestSupport.h"
#include "tests/formula/services/FormulaServicesReportTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace reporttest;
using alerttest::AlertReport;

// Answers the workshop with a text, or as the user's Cancel.
struct AlertModelWorkshop {
    // These statics outlive a test. SetUp resets accept and runs but leaves answer as it was, so a
    // test that reads the text has to set answer before it calls editCondition.
    static inline bool accept = true;
    static inline CString answer;
    static inline int32_t runs = 0;
    // The count goes up before accept is looked at, so a cancelled run is counted too. On Cancel
    // request.text keeps the text it came with.
    static bool run(AlertFormulaWorkshopRequest& request)
    {
        ++runs;
        if (accept)
            request.text = answer;
        return accept;
    }
};

// Each test starts with Late, Early and Big at positions 0, 1 and 2, all enabled with the same
// condition. The row numbers in the tests rest on that order.
class VReportAlertDialogModelsTest : public FormulaServicesReportTest {
protected:
    void SetUp() override
    {
        FormulaServicesReportTest::SetUp();
        // Made once the formula services are in, for its formula interface.
        m_report = std::make_unique<AlertReport>();
        document = m_report->report.document;
        m_previousRunner = VReportAlertCreateDialogModel::setWorkshopRunner(AlertModelWorkshop::run);
        AlertModelWorkshop::accept = true;
        AlertModelWorkshop::runs = 0;
        for (const char16_t* name : {u"Late", u"Early", u"Big"})
            addAlert(name);
    }
    // Takes down in the reverse order of SetUp: the report goes while the formula services it was
    // made with are still there.
    void TearDown() override
    {
        VReportAlertCreateDialogModel::setWorkshopRunner(m_previousRunner);
        m_report.reset();
        FormulaServicesReportTest::TearDown();
    }
    // Adds through a command of the document, so the alerts made in SetUp are themselves steps in
    // the history. A failed assertion leaves this helper, not the test that called it.
    void addAlert(const char16_t* name)
    {
        RDAlertSettings settings;
        settings.name = name;
        settings.message = u"message";
        settings.conditionText = u"{@GroupA} > 0";
        ASSERT_EQ(document->executeCommand(new RDAddAlertCommand(document, settings)), Status::Ok);
    }
    // Reads the report definition and not the list model, so a test can tell a change of the
    // report from a change of the rows shown.
    std::vector<CString> alertNames() const
    {
        std::vector<CString> names;
        const RDReportDefinition& definition = *m_report->report.definition;
        for (int32_t i = 0; i < definition.getNReportAlerts(false); ++i)
            names.push_back(definition.getReportAlert(i, false)->getName());
        return names;
    }
    CString undoName()
    {
        CString name;
        EXPECT_TRUE(document->getUndoCommandName(name));
        return name;
    }

    std::unique_ptr<AlertReport> m_report;
    RDReportDocument* document = nullptr;
    VReportAlertCreateDialogModel::WorkshopRunner m_previousRunner = nullptr;
};

TEST_F(VReportAlertDialogModelsTest, TheListShowsTheAlertsWithTheirStatusAndSelectsTheFirst)
{
    // Starts from the alert's current settings so that the modify command changes the enabled flag
    // and leaves the name, message and condition as they were.
    RDAlertSettings off = VReportAlertListDialogModel::currentSettings(*m_report->definition().findAlert(u"Early"));
    off.enabled = 0;
    ASSERT_EQ(document->executeCommand(
                  new RDModifyAlertCommand(document, m_report->definition().findAlert(u"Early"), off)),
        Status::Ok);
    // Built after the command has run, so the disabled state of Early is read when the list is
    // constructed.
    const VReportAlertListDialogModel list(*document);
    ASSERT_EQ(list.getCount(), 3);
    EXPECT_EQ(list.getName(0), CString(u"Late"));
    EXPECT_EQ(list.getImage(0), 1);
    EXPECT_EQ(list.getStatusText(0), CString(u"Enabled"));
    EXPECT_EQ(list.getImage(1), 0);
    EXPECT_EQ(list.getStatusText(1), CString(u"Disabled"));
    EXPECT_EQ(list.getSelection(), std::vector<int32_t>{0});
    EXPECT_TRUE(list.canEdit());
    EXPECT_TRUE(list.nameExists(u"bIG"));
    EXPECT_FALSE(list.nameExists(u"Bigger"));
    // The list holds each alert while it shows it.
    EXPECT_EQ(list.getAlert(0)->getReferenceCount(), m_report->definition().findAlert(u"Late")->getReferenceCount());
}

TEST_F(VReportAlertDialogModelsTest, DeletingTwoAlertsIsOneUndoStepThatUndoGivesBack)
{
    VReportAlertListDialogModel list(*document);
    // Rows 0 and 2 are not neighbours: once Late is gone, Big moves from 2 to 1. Early being the
    // one left shows that the shift does not make the deletion hit the wrong alert.
    list.setSelection({0, 2});
    ASSERT_EQ(list.deleteSelected(), Status::Ok);
    EXPECT_EQ(alertNames(), std::vector<CString>{u"Early"});
    EXPECT_EQ(list.getCount(), 1);
    EXPECT_EQ(undoName(), CString(u"Delete Alert"));
    EXPECT_TRUE(list.isModified());
    // A single undo has to bring the count from 1 back to 3. Two separate delete steps would give
    // only 2 here.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(alertNames().size(), 3u);
}

TEST_F(VReportAlertDialogModelsTest, DeletingTheLastItemSelectsTheNewLastAndTheOnlyOneDisablesEditAndDelete)
{
    VReportAlertListDialogModel again(*document);
    // Row 2 no longer exists after the deletion, so the selection falls back to row 1, the last of
    // the two left. The next two deletions of row 0 then empty the list.
    again.setSelection({2});
    ASSERT_EQ(again.deleteSelected(), Status::Ok);
    EXPECT_EQ(again.getSelection(), std::vector<int32_t>{1});
    again.setSelection({0});
    ASSERT_EQ(again.deleteSelected(), Status::Ok);
    again.setSelection({0});
    ASSERT_EQ(again.deleteSelected(), Status::Ok);
    EXPECT_EQ(again.getCount(), 0);
    EXPECT_FALSE(again.canEdit());
    EXPECT_FALSE(again.canDelete());
}

TEST_F(VReportAlertDialogModelsTest, DeletingAnAlertAFormulaUsesIsRefusedAsInUse)
{
    // The formula names Big in its text. It is marked as used and compiled before the deletion is
    // tried, and the use is given back at the end of the test.
    RDFormulaFieldDefinition* watcher = m_report->report.addFormula(u"Watcher", u"IsAlertTriggered(\"Big\")");
    watcher->addUse();
    ASSERT_EQ(watcher->compile(), Status::Ok);
    VReportAlertListDialogModel list(*document);
    list.setSelection({2});
    const uint32_t status = list.deleteSelected();
    EXPECT_TRUE(VReportAlertListDialogModel::isInUseRefusal(status)) << status;
    EXPECT_EQ(list.getCount(), 3);
    EXPECT_EQ(alertNames().size(), 3u);
    EXPECT_EQ(list.getAlert(2)->getName(), CString(u"Big"));
    watcher->releaseUse();
}

TEST_F(VReportAlertDialogModelsTest, RenamingInPlaceComparesTheOtherNamesIgnoringCase)
{
    struct RenameCase {
        const char16_t* text;
        VReportAlertListDialogModel::RenameResult result;
        const char16_t* nameAfter;
    };
    using Result = VReportAlertListDialogModel::RenameResult;
    // The cases share one list and run in order, so each starts from the name the one before left:
    // LATE is set over Late, and Overdue over LATE. Moving a row changes what it tests.
    const RenameCase cases[] = {
        {u"", Result::Unchanged, u"Late"},
        {u"Late", Result::Unchanged, u"Late"},
        {u"EARLY", Result::Duplicate, u"Late"},
        {u"LATE", Result::Renamed, u"LATE"},
        {u"Overdue", Result::Renamed, u"Overdue"},
    };
    VReportAlertListDialogModel list(*document);
    for (const RenameCase& c : cases) {
        // Starts at 1 so that the 0 expected below must have been written by renameItem, also when
        // the name is unchanged or a duplicate.
        uint32_t status = 1;
        EXPECT_EQ(list.renameItem(0, c.text, status), c.result) << CString(c.text).ToUtf8();
        EXPECT_EQ(list.getName(0), CString(c.nameAfter)) << CString(c.text).ToUtf8();
        EXPECT_EQ(status, 0u);
    }
    EXPECT_EQ(undoName(), CString(u"Modify Alert"));
}

TEST_F(VReportAlertDialogModelsTest, TheEditorRefusesATakenNameEvenInTheAlertsOwnOtherCapitals)
{
    VReportAlertListDialogModel list(*document);
    // The editor opens on Late, and its untouched name passes. LATE is then refused, although
    // renaming the same row in place accepts it.
    VReportAlertCreateDialogModel edit(list, *document, list.getAlert(0));
    EXPECT_EQ(edit.getCaptionId(), VReportAlertCreateDialogModel::EditCaption);
    EXPECT_TRUE(edit.checkName());
    edit.setName(u"LATE");
    EXPECT_FALSE(edit.checkName());
    // A taken name stops both ways on: no command is built, and editCondition gives up before the
    // workshop is started, which the run count of 0 proves.
    EXPECT_EQ(edit.buildCommand(), nullptr);
    EXPECT_FALSE(edit.editCondition());
    EXPECT_EQ(AlertModelWorkshop::runs, 0);
    edit.setName(u"Later");
    EXPECT_TRUE(edit.checkName());
}

TEST_F(VReportAlertDialogModelsTest, AnEnabledNewAlertNeedsAConditionToBeConfirmed)
{
    VReportAlertListDialogModel list(*document);
    // Passing no alert makes this the create form of the editor, with an empty name and no
    // condition. It cannot be confirmed until a name is given, and while enabled a condition as
    // well.
    VReportAlertCreateDialogModel create(list, *document, nullptr);
    EXPECT_EQ(create.getCaptionId(), VReportAlertCreateDialogModel::CreateCaption);
    EXPECT_FALSE(create.canConfirm());
    create.setName(u"Small");
    EXPECT_FALSE(create.canConfirm());
    create.setEnabled(false);
    EXPECT_TRUE(create.canConfirm());
    create.setEnabled(true);
    // The workshop is accepted, so editCondition returns true, yet a text of three blanks still
    // counts as no condition.
    AlertModelWorkshop::answer = u"   ";
    ASSERT_TRUE(create.editCondition());
    EXPECT_FALSE(create.canConfirm());
    AlertModelWorkshop::answer = u"{@GroupA} < 0";
    ASSERT_TRUE(create.editCondition());
    EXPECT_TRUE(create.canConfirm());

    ASSERT_EQ(list.runNewCommand(create.buildCommand()), Status::Ok);
    EXPECT_EQ(list.getCount(), 4);
    EXPECT_EQ(list.getName(3), CString(u"Small"));
    EXPECT_EQ(list.getSelection(), std::vector<int32_t>{3});
    const RDReportAlert* small = m_report->definition().findAlert(u"Small");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(small->getConditionFormula(), nullptr);
    EXPECT_EQ(small->getConditionFormula()->getFormulaText(), CString(u"{@GroupA} < 0"));
    // A null command, such as buildCommand returns for a refused name, is answered with a status
    // and not run.
    EXPECT_EQ(list.runNewCommand(nullptr), Status::MemoryFull);
}

TEST_F(VReportAlertDialogModelsTest, ACancelledWorkshopKeepsTheAlertsOldCondition)
{
    VReportAlertListDialogModel list(*document);
    VReportAlertCreateDialogModel edit(list, *document, list.getAlert(1));
    EXPECT_TRUE(edit.hasCondition());
    AlertModelWorkshop::accept = false;
    // The answer differs from the condition in place, so a model that took the text in spite of
    // the Cancel would fail the checks below.
    AlertModelWorkshop::answer = u"{@GroupA} = 7";
    EXPECT_FALSE(edit.editCondition());
    EXPECT_EQ(AlertModelWorkshop::runs, 1);
    EXPECT_FALSE(edit.isConditionEdited());
    edit.setMessage(u"new message");
    // The selected row is the one the editor was opened on. The command built carries just the new
    // message, and the condition must come through it unchanged.
    list.setSelection({1});
    ASSERT_EQ(list.runEditCommand(edit.buildCommand()), Status::Ok);
    const RDReportAlert* early = m_report->definition().findAlert(u"Early");
    EXPECT_EQ(early->getDefaultMessage(), CString(u"new message"));
    EXPECT_EQ(early->getConditionFormula()->getFormulaText(), CString(u"{@GroupA} > 0"));
    EXPECT_EQ(undoName(), CString(u"Modify Alert"));
}

} // namespace
