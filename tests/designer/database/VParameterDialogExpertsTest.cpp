// The designer report interface's new parameter field runs the definition
// dialog once installed, and every other dialog still reaches the experts
// installed before; the designer host then edits a parameter in it.
#include "designer/database/VParameterDialogExperts.h"

#include "automation/designer/DesignerReportInserts.h"
#include "commands/parameters/RDNewPromptVarCommand.h"
#include "designer/format/VDesignerHost.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace formatdialogtest;

// Answers the style expert with a style of its own.
class ParameterExpertsNext : public IDesignerReportExperts {
public:
    int runStyleExpert(HWND, RDReportDocument&, int32_t& style) override
    {
        // A value the test does not start from (it passes 0), so a 7 shows that this object
        // answered.
        style = 7;
        return IDOK;
    }
};

TEST(VParameterDialogExpertsTest, NewParameterFieldRunsTheDialogAndOtherDialogsGoOn)
{
    FormatDialogResources resources;
    reporttest::EditedReport report;
    ParameterExpertsNext next;
    IDesignerReportExperts* previous = SetDesignerReportExperts(&next);
    // The new experts are given `next` and put in front of it, so the style call below goes
    // through them to reach it. Both are locals: the previous experts have to be back before the
    // test returns.
    VParameterDialogExperts experts(next);
    SetDesignerReportExperts(&experts);
    int32_t style = 0;
    EXPECT_EQ(GetDesignerReportExperts().runStyleExpert(nullptr, *report.report.document, style), IDOK);
    EXPECT_EQ(style, 7);

    InputDriver driver;
    std::istringstream script(ReplaceEditText(16987, "Country") + "click 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* events = SetEventSource(&driver);
    const HRESULT result = DesignerReportInserts::newParameterField(*report.report.document, nullptr);
    // The driver and the experts are taken out before the checks, because the ASSERT below can
    // leave the test early and would otherwise leave pointers to dead locals registered.
    SetEventSource(events);
    SetDesignerReportExperts(previous);
    EXPECT_EQ(result, S_OK);
    const RDPromptingVarFieldDefinition* made
        = report.report.fields->findPromptingVarFieldByName(CString(u"Country"));
    ASSERT_NE(made, nullptr);
    // The steps typed a name and no type, so this is the type the dialog starts with.
    EXPECT_EQ(made->getValueType(), RDFieldDefinitionInterface::StringType);
}

TEST(VParameterDialogExpertsTest, TheHostEditsAParameterInTheDefinitionDialogOnceInstalled)
{
    FormatDialogResources resources;
    reporttest::EditedReport report;
    RDPromptVarProperties old;
    old.name = u"Region";
    old.promptText = u"Old prompt";
    ASSERT_EQ(report.report.document->executeCommand(new RDNewPromptVarCommand(report.report.document, old)), 0u);
    RDPromptingVarFieldDefinition* parameter
        = report.report.fields->findPromptingVarFieldByName(CString(u"Region"));
    ASSERT_NE(parameter, nullptr);
    VDesignerHost& host = VDesignerHost::instance();
    // A filler address that the test does not dereference: starting non-null, it lets the check
    // show that the call itself wrote null.
    CSCommand* command = reinterpret_cast<CSCommand*>(&host);
    // With no dialog registered the call still reports 0, so a caller has to look at the command
    // as well as the status.
    EXPECT_EQ(host.editPromptingVarWithDialog(*report.report.document, *parameter, nullptr, command), 0u);
    EXPECT_EQ(command, nullptr) << "no dialog is registered before the install";

    IDesignerReportExperts* previous = &GetDesignerReportExperts();
    InstallParameterDialogExperts();
    InputDriver driver;
    std::istringstream script(ReplaceEditText(16989, "New prompt") + "click 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* events = SetEventSource(&driver);
    const uint32_t status = host.editPromptingVarWithDialog(*report.report.document, *parameter, nullptr, command);
    SetEventSource(events);
    SetDesignerReportExperts(previous);
    // The install also registered a dialog with the host, which is a shared instance; the empty
    // one takes its place, so that the check for no dialog holds if the test is run once more.
    host.registerEditPromptingVarDialog({});
    ASSERT_EQ(status, 0u);
    ASSERT_NE(command, nullptr);
    // The edit comes back as a command; it is for the caller to have the document execute it.
    ASSERT_EQ(report.report.document->executeCommand(command), 0u);
    EXPECT_EQ(report.report.fields->findPromptingVarFieldByName(CString(u"Region"))->getPromptText(),
        CString(u"New prompt"));
}

} // namespace
