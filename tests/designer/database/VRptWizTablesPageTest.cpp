// The report wizard's Data page used as a person uses it, on the
// customer-orders sample with the sample database offered to its explorer:
// a table added from the explorer and the run cancelled leaves the
// report's tables as they were; a table taken out with "<" takes the
// chosen fields of it with it, and out of the database.
#include "designer/database/VRptWizTablesPage.h"

#include "designer/database/ExplorerItemCache.h"
#include "tests/designer/database/ReportTablesSteps.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace reportwizardtest;
using namespace reporttablestest;

class VRptWizTablesPageTest : public ReportWizardTest {
protected:
    void SetUp() override
    {
        ReportWizardTest::SetUp();
        probeEveryPage();
        m_dataPage = std::make_unique<VReportWizardPageRegistry::Scope>(DataPageId,
            [](VReportWizardDlg& sheet) { return std::make_unique<VRptWizTablesPage>(sheet); });
        m_previousFile = VRptWizTablesPage::setOfferedDatabaseFile(CString::FromUtf8(LUMORA_SAMPLE_DATABASE));
        releaseExplorerItemCache();
    }
    void TearDown() override
    {
        releaseExplorerItemCache();
        (void)VRptWizTablesPage::setOfferedDatabaseFile(m_previousFile);
        m_dataPage.reset();
        ReportWizardTest::TearDown();
    }
    std::vector<std::string> aliases() const { return TableAliases(data()); }
    static std::string explorerTable(int place) { return ExplorerTableSteps(place); }

private:
    std::unique_ptr<VReportWizardPageRegistry::Scope> m_dataPage;
    CString m_previousFile;
};

TEST_F(VRptWizTablesPageTest, ATableAddedAndThenCancelledIsTakenOutAgain)
{
    setTables(1);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  explorerTable(4) + click(VRptWizTablesPage::AddButton) + click(CancelButton)),
        0);
    EXPECT_EQ(info->accepted, 0);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
}

TEST_F(VRptWizTablesPageTest, AnAddedTableStaysOnFinishAndTheFlowCountsIt)
{
    setTables(1);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  explorerTable(4) + click(VRptWizTablesPage::AddButton) + click(NextButton) + click(FinishButton)),
        0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "orders"}));
    // Two tables: Next went to the Link page.
    EXPECT_EQ(log, (std::vector<std::string>{"Link", "store Link"}));
}

TEST_F(VRptWizTablesPageTest, TakingATableOutDropsTheFieldsChosenOfIt)
{
    setTables(2);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    auto* company = static_cast<RDFieldDefinition*>(mainField(u"customers.company"));
    auto* freight = static_cast<RDFieldDefinition*>(mainField(u"orders.freight"));
    info->fields = {company, freight};
    info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(freight, 0, 0)));
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  "pick " + std::to_string(VRptWizTablesPage::TableList) + " orders\n"
                      + click(VRptWizTablesPage::RemoveButton) + click(FinishButton)),
        0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
    EXPECT_EQ(info->fields, (std::vector<RDFieldDefinition*>{company}));
    EXPECT_TRUE(info->groups.empty());
}

} // namespace
