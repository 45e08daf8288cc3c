// The second-field list of the report wizard's Summaries page, driven as a
// person picks in it: the numeric fields under their heading, and the
// heading picked giving way to the field next to it, as the summary stored
// after Finish shows, and the summary the report is built with.
#include "designer/experts/ReportWizardBuilder.h"
#include "designer/experts/ReportWizardPages.h"
#include "designer/experts/SelectionFormulaContext.h"
#include "designer/experts/VRptWizTotalsPage.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/controls/ListMessages.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"

#include <utility>

namespace {

using namespace reportwizardtest;

// The Summaries page telling the second-field list's rows as it is stored.
class SecondFieldListProbe : public VRptWizTotalsPage {
public:
    SecondFieldListProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizTotalsPage(sheet), m_shown(shown)
    {
    }
    void store() override
    {
        HWND list = GetDlgItem(SecondFieldList);
        m_shown.clear();
        for (LRESULT at = 0; at < ::SendMessageW(list, CB_GETCOUNT, 0, 0); ++at) {
            char16_t text[256] = {};
            ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
            m_shown.push_back(CString(text).ToUtf8());
        }
        VRptWizTotalsPage::store();
    }

private:
    std::vector<std::string>& m_shown;
};

class ReportWizardSecondFieldTest : public ReportWizardTest {
protected:
    void SetUp() override
    {
        ReportWizardTest::SetUp();
        RegisterReportWizardPages();
        setTables(1);
    }
    RDFieldDefinition* field(const char16_t* name) { return static_cast<RDFieldDefinition*>(mainField(name)); }
    static std::string pick(int id, const std::string& text)
    {
        return "pick " + std::to_string(id) + " " + text + "\n";
    }
};

TEST_F(ReportWizardSecondFieldTest, APickedHeadingGivesWayToTheFieldNextToItInTheDirectionOfThePick)
{
    std::vector<std::string> shown;
    VReportWizardPageRegistry::Scope scope(TotalsPageId, [&shown](VReportWizardDlg& sheet) {
        return std::make_unique<SecondFieldListProbe>(sheet, shown);
    });
    // Formulas of the report: a number, and a text the list leaves out.
    auto* fields = static_cast<RDFieldManager*>(main->getReportDefinition()->getFieldManager());
    for (const auto& [name, text] : {std::pair{u"Doubled", u"{customers.customer_id} * 2"},
             std::pair{u"Label", u"{customers.company} + '!'"}}) {
        RDFormulaFieldDefinition* formula = nullptr;
        ASSERT_EQ(fields->createFormulaField(name, formula, RDFormulaFieldDefinition::ReportFormula), 0u);
        ASSERT_EQ(SetFormulaTextAndCompile(formula, text, 0), 0u);
    }
    RDFieldDefinition* number = field(u"customers.customer_id");
    const auto newRun = [&] {
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        info->fields = {number};
        info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field(u"customers.country"), 0, 0)));
        return info;
    };
    // Data, Fields, Grouping; the id's sum made a correlation.
    const std::string toSecondField = click(NextButton) + click(NextButton) + click(NextButton)
        + pick(VRptWizTotalsPage::SummaryList, "Sum of customers.customer_id")
        + pick(VRptWizTotalsPage::OperationList, "Correlation with");
    std::unique_ptr<ReportWizardInfo> info = newRun();
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, toSecondField + click(FinishButton)), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Report Fields", "customers.customer_id", "@Doubled"}));
    ASSERT_EQ(info->groups[0]->summaries.size(), 1u);
    // Shown with the first field row until one is picked: none stored.
    EXPECT_EQ(info->groups[0]->summaries[0].secondField, nullptr);
    // A field picked is stored; the heading then picked going up has
    // nothing above it and gives the field below it.
    struct PickCase {
        std::string picks;
        const char* stored;
    };
    const PickCase cases[] = {
        {pick(VRptWizTotalsPage::SecondFieldList, "@Doubled"), "@Doubled"},
        {pick(VRptWizTotalsPage::SecondFieldList, "@Doubled") + pick(VRptWizTotalsPage::SecondFieldList,
             "Report Fields"), "customers.customer_id"},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.stored);
        info = newRun();
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, toSecondField + c.picks + click(FinishButton)), 0);
        ASSERT_EQ(info->groups[0]->summaries.size(), 1u);
        const SummaryWizardInfo& summary = info->groups[0]->summaries[0];
        EXPECT_EQ(summary.operation, 10);
        ASSERT_NE(summary.secondField, nullptr);
        EXPECT_EQ(summary.secondField->getFormulaName().ToUtf8(), c.stored);
    }
}

// The summary the build made of the field with the operation; null for none.
const RDSummaryFieldDefinition* builtSummary(RDReportDefinition& definition, const RDFieldDefinition* field,
    int32_t operation)
{
    const RDFieldManagerInterface* fields = definition.getFieldManager();
    for (int32_t i = 0; i < fields->getNSummaryFields(); ++i) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(fields->getSummaryField(i));
        if (summary && summary->getKey().summarizedField == field && summary->getKey().operation == operation)
            return summary;
    }
    return nullptr;
}

TEST_F(ReportWizardSecondFieldTest, AHeadingPickedGoingDownThroughSeveralTablesGivesTheNextTablesFirstField)
{
    setTables(3);
    std::vector<std::string> shown;
    VReportWizardPageRegistry::Scope scope(TotalsPageId, [&shown](VReportWizardDlg& sheet) {
        return std::make_unique<SecondFieldListProbe>(sheet, shown);
    });
    RDFieldDefinition* number = field(u"customers.customer_id");
    // The report's fields of the other tables put their tables in the lists.
    RDFieldDefinition* freight = field(u"orders.freight");
    RDFieldDefinition* employee = field(u"employees.employee_id");
    const auto newRun = [&] {
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        info->fields = {number, field(u"customers.company"), freight, employee};
        info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field(u"customers.country"), 0, 0)));
        return info;
    };
    // Data, Links, Fields, Grouping; the id's sum made a weighted average,
    // its second field list showing the id's row.
    const std::string toSecondField = click(NextButton) + click(NextButton) + click(NextButton) + click(NextButton)
        + pick(VRptWizTotalsPage::SummaryList, "Sum of customers.customer_id")
        + pick(VRptWizTotalsPage::OperationList, "Weighted average with");
    const std::string second = "pick " + std::to_string(VRptWizTotalsPage::SecondFieldList) + " ";
    struct PickCase {
        std::string picks;
        RDFieldDefinition* stored;
    };
    const PickCase cases[] = {
        // Down from the id past the employees' table onto the orders' heading: the freight under it.
        {second + "orders\n", freight},
        // Down onto the next table's heading: its field.
        {second + "employees\n", employee},
        {second + "employees.employee_id\n" + second + "orders\n", freight},
        // Up from the freight onto the employees' heading: the field above it.
        {second + "orders.freight\n" + second + "employees\n", number},
    };
    std::vector<std::unique_ptr<ReportWizardInfo>> finished;
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.picks);
        finished.push_back(newRun());
        ReportWizardInfo& info = *finished.back();
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, info, toSecondField + c.picks + click(FinishButton)), 0);
        EXPECT_EQ(shown, (std::vector<std::string>{"Report Fields", "customers.customer_id", "employees",
                             "employees.employee_id", "orders", "orders.freight"}));
        ASSERT_EQ(info.groups.size(), 1u);
        ASSERT_FALSE(info.groups[0]->summaries.empty());
        EXPECT_EQ(info.groups[0]->summaries[0].operation, 12);
        EXPECT_EQ(info.groups[0]->summaries[0].secondField, c.stored);
    }
    // The report built from the first run (a build puts the fields in the
    // report, which would change the lists of a later run).
    ReportWizardBuilder builder(*main, *main->getReportDefinition());
    ASSERT_EQ(builder.build(*finished.front()), 0u);
    const RDSummaryFieldDefinition* built = builtSummary(*main->getReportDefinition(), number, 12);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getKey().secondField, freight);
}

} // namespace
