// The automation interface's expert requests answered by the designer's
// dialogs: a group moved in the group expert becomes the report's order
// through the interface's command, and the indent given in the
// hierarchical group options reaches the report with the rest.
#include "designer/experts/VDesignerReportExperts.h"

#include "automation/designer/DesignerReportInserts.h"
#include "designer/experts/VRptWizGroupsPage.h"
#include "designer/format/TwipsEditExchange.h"
#include "platform/user/InputDriver.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace groupsheettest;

class DesignerReportExpertsTest : public GroupSheetReportTest {
protected:
    DesignerReportExpertsTest() : m_previous(&GetDesignerReportExperts()) { InstallDesignerReportExperts(); }
    ~DesignerReportExpertsTest() override { SetDesignerReportExperts(m_previous); }

    // Runs `request` with the steps as the person's input.
    HRESULT withSteps(const std::string& steps, const std::function<HRESULT()>& request)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const HRESULT result = request();
        SetEventSource(previous);
        return result;
    }
    std::vector<std::string> groupFields()
    {
        std::vector<std::string> fields;
        for (int32_t i = 0; i < definition().getNGroups(); ++i)
            fields.push_back(
                definition().getGroupAreaPair(i)->getGroupOptions().getConditionField()->getFormulaName().ToUtf8());
        return fields;
    }

    IDesignerReportExperts* m_previous;
};

TEST_F(DesignerReportExpertsTest, AGroupMovedInTheGroupExpertBecomesTheReportsOrder)
{
    const std::string steps = "pick " + std::to_string(VRptWizGroupsPage::GroupList) + " customers.company\nclick "
        + std::to_string(VRptWizGroupsPage::UpButton) + "\nclick 1\n";
    ASSERT_EQ(withSteps(steps, [&] { return DesignerReportInserts::changeGroups(*m_document, nullptr); }), S_OK);
    EXPECT_EQ(groupFields(), (std::vector<std::string>{"customers.company", "customers.country"}));
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(groupFields(), (std::vector<std::string>{"customers.country", "customers.company"}));
    // The same move cancelled leaves the groups as they are.
    const std::string cancelled = steps.substr(0, steps.size() - std::string("click 1\n").size()) + "click 2\n";
    ASSERT_EQ(withSteps(cancelled, [&] { return DesignerReportInserts::changeGroups(*m_document, nullptr); }),
        S_OK);
    EXPECT_EQ(groupFields(), (std::vector<std::string>{"customers.country", "customers.company"}));
}

TEST_F(DesignerReportExpertsTest, TheIndentOfTheHierarchicalOptionsReachesTheReport)
{
    // The group shown first sorted by its parent, indented one and a half units.
    const std::string steps = "click 17669\npick 16928    customers.company\nclick 17670\n"
                              "key Home\nkey Shift+End\ntype 1.5\nclick 1\n";
    ASSERT_EQ(withSteps(steps, [&] { return DesignerReportInserts::changeReportHierarchicalOptions(*m_document); }),
        S_OK);
    const int32_t unit = TwipsPerMeasurementUnit(GetMeasurementUnit());
    int32_t sorted = 0;
    for (int32_t i = 0; i < definition().getNGroups(); ++i) {
        const RDGroupAreaPair* pair = definition().getGroupAreaPair(i);
        if (pair->getGroupOptions().getHierarchicalSorting() == 0)
            continue;
        ++sorted;
        EXPECT_EQ(pair->getGroupIndent(), unit * 3 / 2) << "group " << i;
    }
    EXPECT_EQ(sorted, 1);
}

} // namespace
