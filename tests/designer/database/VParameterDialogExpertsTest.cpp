// The designer report interface's new parameter field runs the definition
// dialog once installed, and every other dialog still reaches the experts
// installed before.
#include "designer/database/VParameterDialogExperts.h"

#include "automation/designer/DesignerReportInserts.h"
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
    SetEventSource(events);
    SetDesignerReportExperts(previous);
    EXPECT_EQ(result, S_OK);
    const RDPromptingVarFieldDefinition* made
        = report.report.fields->findPromptingVarFieldByName(CString(u"Country"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getValueType(), RDFieldDefinitionInterface::StringType);
}

} // namespace
