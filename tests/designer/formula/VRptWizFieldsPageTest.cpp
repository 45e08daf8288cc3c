// The report wizard's Fields page used as a person uses it, on the
// customer-orders sample (its table customers): fields added with ">"
// and ">>", moved with the arrows, taken out with "<" and "<<"; what
// Finish leaves in the wizard's record, and Back with one table; the
// chosen fields shown with the images of their kinds.
#include "designer/formula/VRptWizFieldsPage.h"

#include "designer/experts/SelectionFormulaContext.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/user/WindowGeometry.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace reportwizardtest;

// The Fields page telling, as it is stored, each chosen field's text and
// image, and the image the available tree shows for a field of that text.
class ImageReadingFieldsPage : public VRptWizFieldsPage {
public:
    ImageReadingFieldsPage(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizFieldsPage(sheet), m_shown(shown)
    {
    }
    void store() override
    {
        auto* display = static_cast<CSTreeCtrl*>(CWnd::FromHandle(GetDlgItem(DisplayTree)));
        auto* available = static_cast<CSTreeCtrl*>(CWnd::FromHandle(GetDlgItem(AvailableTree)));
        if (!display->GetImageList(TVSIL_NORMAL))
            m_shown.push_back("no images");
        for (HTREEITEM item = display->getRootItem(); item; item = display->getNextSiblingItem(item)) {
            const CString text = display->getItemText(item);
            int image = -1;
            int selected = -1;
            (void)display->GetItemImage(item, image, selected);
            std::string line = text.ToUtf8() + " " + std::to_string(image);
            HTREEITEM offered = available->findFirst(text, TRUE, FALSE);
            if (offered && available->GetItemImage(offered, image, selected))
                line += " offered " + std::to_string(image);
            m_shown.push_back(line);
        }
        VRptWizFieldsPage::store();
    }

private:
    std::vector<std::string>& m_shown;
};

class VRptWizFieldsPageTest : public ReportWizardTest {
protected:
    void SetUp() override
    {
        ReportWizardTest::SetUp();
        probeEveryPage();
        m_fieldsPage = std::make_unique<VReportWizardPageRegistry::Scope>(FieldsPageId,
            [](VReportWizardDlg& sheet) { return std::make_unique<VRptWizFieldsPage>(sheet); });
        setTables(1);
    }
    // Data, then the Fields page with the steps, then Finish; the fields chosen.
    std::vector<std::string> chosen(const std::string& steps, ReportWizardInfo& info)
    {
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, info, click(NextButton) + steps + click(FinishButton)), 0);
        EXPECT_EQ(info.accepted, 1);
        std::vector<std::string> names;
        for (RDFieldDefinition* field : info.fields)
            names.push_back(field->getShortName().ToUtf8());
        return names;
    }
    std::vector<std::string> chosen(const std::string& steps)
    {
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        return chosen(steps, *info);
    }
    // Selects the available node `down` places below the table customers,
    // closed and opened again (its fields: customer_id, company, country,
    // the ones the sample's report uses).
    static std::string availableNode(int down)
    {
        std::string steps =
            "click " + std::to_string(VRptWizFieldsPage::AvailableTree) + "\nkey Home\nkey Left\nkey Right\n";
        for (int step = 0; step < down; ++step)
            steps += "key Down\n";
        return steps;
    }

private:
    std::unique_ptr<VReportWizardPageRegistry::Scope> m_fieldsPage;
};

TEST_F(VRptWizFieldsPageTest, ButtonsChooseAndOrderTheFields)
{
    const std::string add = click(VRptWizFieldsPage::AddButton);
    struct ButtonsCase {
        const char* name;
        std::string steps;
        std::vector<std::string> fields;
    } cases[] = {
        {"nothing chosen", "", {}},
        {"the table adds nothing", availableNode(0) + add, {}},
        {"> adds the selected field and moves on to the next", availableNode(2) + add + add,
            {"company", "country"}},
        {">> adds every field of the table", click(VRptWizFieldsPage::AddAllButton),
            {"customer_id", "company", "country"}},
        {"a field is added once", availableNode(1) + add + availableNode(1) + add, {"customer_id"}},
        {"up moves the selected field before the one above",
            availableNode(1) + add + add + click(VRptWizFieldsPage::UpButton), {"company", "customer_id"}},
        {"down moves it back", availableNode(1) + add + add + click(VRptWizFieldsPage::UpButton)
                + click(VRptWizFieldsPage::DownButton), {"customer_id", "company"}},
        {"< takes out the selected field", availableNode(1) + add + add + click(VRptWizFieldsPage::RemoveButton),
            {"customer_id"}},
        {"<< takes out every field",
            click(VRptWizFieldsPage::AddAllButton) + click(VRptWizFieldsPage::RemoveAllButton), {}},
    };
    for (const ButtonsCase& example : cases) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(chosen(example.steps), example.fields);
    }
}

TEST_F(VRptWizFieldsPageTest, LeavingWithoutFieldsDropsTheGroupsAndGoesToStyle)
{
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    auto* company = static_cast<RDFieldDefinition*>(mainField(u"customers.company"));
    info->fields.push_back(company);
    info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(company, 0, 0)));
    // The chosen field comes back on the page; "<<" takes it out and Next goes to Style.
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  click(NextButton) + click(VRptWizFieldsPage::RemoveAllButton) + click(NextButton)
                      + click(BackButton) + click(BackButton) + click(CancelButton)),
        0);
    EXPECT_EQ(log, (std::vector<std::string>{"Data", "store Data", "Report Style", "store Report Style", "Data",
                       "store Data"}));
    EXPECT_TRUE(info->fields.empty());
    EXPECT_TRUE(info->groups.empty());
}

TEST_F(VRptWizFieldsPageTest, TheGroupFieldComesFirstWhenThePageIsLeftAgain)
{
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    auto* country = static_cast<RDFieldDefinition*>(mainField(u"customers.country"));
    info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(country, 0, 0)));
    // customer_id and country chosen in that order; the group on country puts it first.
    EXPECT_EQ(chosen(availableNode(1) + click(VRptWizFieldsPage::AddButton) + availableNode(3)
                  + click(VRptWizFieldsPage::AddButton),
                  *info),
        (std::vector<std::string>{"country", "customer_id"}));
}

TEST_F(VRptWizFieldsPageTest, TheChosenFieldsShowTheImagesOfTheirKindsAsTheOfferedOnesDo)
{
    std::vector<std::string> shown;
    const VReportWizardPageRegistry::Scope page(FieldsPageId,
        [&shown](VReportWizardDlg& sheet) { return std::make_unique<ImageReadingFieldsPage>(sheet, shown); });
    RDFormulaFieldDefinition* since = nullptr;
    auto* fields = static_cast<RDFieldManager*>(main->getReportDefinition()->getFieldManager());
    ASSERT_EQ(fields->createFormulaField(u"Since", since, RDFormulaFieldDefinition::ReportFormula), 0u);
    ASSERT_EQ(SetFormulaTextAndCompile(since, u"{customers.customer_since}", 0), 0u);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    info->fields.push_back(since);
    // The formula chosen before, customer_id added with ">".
    EXPECT_EQ(chosen(availableNode(1) + click(VRptWizFieldsPage::AddButton), *info),
        (std::vector<std::string>{"@Since", "customer_id"}));
    // The formula's heading stays closed; the table's field is shown open.
    EXPECT_EQ(shown, (std::vector<std::string>{"@Since " + std::to_string(VFieldItemSource::FormulaImage),
                         "customer_id " + std::to_string(VFieldItemSource::DatabaseFieldImage) + " offered "
                             + std::to_string(VFieldItemSource::DatabaseFieldImage)}));
}

} // namespace
