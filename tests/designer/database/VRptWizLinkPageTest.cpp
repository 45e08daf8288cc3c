// The report wizard's Link page on the customer-orders sample with orders
// added unlinked: it lists no link, leaving it by Next warns of the two
// starting points under "Visual Linking", leaving it by Back warns of
// nothing; with the two tables linked Next warns of nothing either.
#include "designer/database/VRptWizLinkPage.h"

#include "database/fields/DBDatabaseField.h"
#include "engines/queryengine/IQELink.h"
#include "platform/user/MessageBox.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace reportwizardtest;

class VRptWizLinkPageTest : public ReportWizardTest {
protected:
    void SetUp() override
    {
        ReportWizardTest::SetUp();
        probeEveryPage();
        m_linkPage = std::make_unique<VReportWizardPageRegistry::Scope>(LinkPageId,
            [](VReportWizardDlg& sheet) { return std::make_unique<VRptWizLinkPage>(sheet); });
        setTables(2);
        GetHeadlessMessageSink().clear();
    }
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> shown;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            shown.push_back(CString(request.caption.c_str()).ToUtf8() + ": " + CString(request.text.c_str()).ToUtf8());
        return shown;
    }
    void linkCustomers()
    {
        DBDatabaseField from;
        DBDatabaseField to;
        ASSERT_EQ(data().findField(u"customers", u"customer_id", from), 0u);
        ASSERT_EQ(data().findField(u"orders", u"customer_id", to), 0u);
        ASSERT_EQ(data().addLinkBetweenFields(from, to, QELinkEqual, QELinkInner), 0u);
    }

private:
    std::unique_ptr<VReportWizardPageRegistry::Scope> m_linkPage;
};

constexpr const char* linkPageWarning = "Visual Linking: Your current link configuration contains multiple starting "
                                        "points.\nPlease be advised that this is generally not supported.";

TEST_F(VRptWizLinkPageTest, NextWarnsOfTwoStartingPointsAndBackOfNothing)
{
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, click(NextButton) + click(BackButton) + click(NextButton)
                      + click(NextButton) + click(CancelButton)),
        0);
    // Data, Link, Back to Data (nothing said), Link again, then Next to Fields.
    EXPECT_EQ(log, (std::vector<std::string>{"Data", "store Data", "Data", "store Data", "Fields", "store Fields"}));
    EXPECT_EQ(warnings(), (std::vector<std::string>{linkPageWarning}));
}

TEST_F(VRptWizLinkPageTest, LinkedTablesGoOnUnwarned)
{
    linkCustomers();
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, click(NextButton) + click(NextButton) + click(CancelButton)),
        0);
    EXPECT_EQ(log, (std::vector<std::string>{"Data", "store Data", "Fields", "store Fields"}));
    EXPECT_TRUE(warnings().empty());
}

} // namespace
