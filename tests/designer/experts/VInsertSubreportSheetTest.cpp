// The Insert Subreport sheet driven as a person would: a name another
// subreport has refused at the Link tab and at OK, another file chosen
// after links were made dropping those links, and links made on the Link
// tab reaching the command the caller runs.
#include "designer/experts/VInsertSubreportSheet.h"
#include "platform/user/MessageBox.h"
#include "tests/designer/experts/SubreportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// The Link tab's place in the sheet's client area.
constexpr const char* insertSheetLinkTab = "click 85,18\n";
// Both tab clicks are client coordinates at one height, so a change to the sheet's tab layout or
// captions moves what they hit and the scripts below must follow.
constexpr const char* insertSheetSubreportTab = "click 30,18\n";

class VInsertSubreportSheetTest : public subreporttest::SubreportTest {
protected:
    // The script is read before the sheet opens, and the driver is the event source just for the
    // modal run. The previous source has to be put back because the driver is a local that ends
    // with this call. When the steps run out with the sheet still open, DoModal returns IDCANCEL.
    INT_PTR run(VInsertSubreportSheet& sheet, const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = sheet.DoModal();
        SetEventSource(previous);
        return result;
    }
    static bool shown(const char16_t* text)
    {
        // Searches every message the sink holds and compares whole texts, so a message that merely
        // contains the wanted words does not count.
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            if (request.text == text)
                return true;
        return false;
    }
};

TEST_F(VInsertSubreportSheetTest, ANameAnotherSubreportHasIsRefusedAtTheLinkTabAndAtOk)
{
    // Counted before the wizard's document is made, so that the last check can tell whether that
    // document was removed again.
    const int32_t before = main->getSubDocumentCount();
    {
        // The inner block ends the sheet's life before the count is checked, since this document
        // goes when the sheet is destroyed.
        VInsertSubreportSheet sheet(nullptr, *main);
        sheet.getPageModel().setDesigners({});
        // What the report wizard would have made, so that OK can be pressed.
        sheet.getPageModel().takeWizardDocument(static_cast<RDReportDocument*>(main->newSubDocument()));
        ASSERT_NE(sheet.getPageModel().getWizardDocument(), nullptr);
        // The name is typed, then the Link tab and OK are each tried once. Both refuse, which
        // gives the two messages counted below.
        const INT_PTR result =
            run(sheet, std::string("click 17123\ntype Orders\n") + insertSheetLinkTab + "click 1\n");
        EXPECT_EQ(result, IDCANCEL) << "the sheet stays open until the steps run out";
        EXPECT_EQ(GetHeadlessMessageSink().shown().size(), 2u);
        EXPECT_TRUE(shown(u"A subreport named 'Orders' already exists."));
        EXPECT_EQ(sheet.getShownTab(), 0) << "the Subreport tab stays";
        EXPECT_EQ(sheet.takeSubreport(), nullptr);
    }
    EXPECT_EQ(main->getSubDocumentCount(), before) << "the wizard's report leaves with the sheet";
}

TEST_F(VInsertSubreportSheetTest, LinksMadeOnTheLinkTabReachTheCommand)
{
    VInsertSubreportSheet sheet(nullptr, *main);
    sheet.getPageModel().setDesigners({});
    sheet.getPageModel().setChoice(VInsertSubreportPageModel::ExistingFile);
    sheet.getPageModel().setFileName(ordersFile());
    // The Subreport tab is shown again between making the link and OK, so the links have to
    // outlast a change of tab.
    ASSERT_EQ(run(sheet, std::string(insertSheetLinkTab) + "pick 17135 customers.customer_id\nclick 17127\n"
                  + insertSheetSubreportTab + insertSheetLinkTab + "click 1\n"),
        IDOK);
    RDReportDocument* subreport = sheet.takeSubreport();
    ASSERT_NE(subreport, nullptr);
    // The caller owns the command it takes, hence the unique_ptr. The command is not run in this
    // test.
    std::unique_ptr<CSCommand> links(sheet.takeLinkCommand());
    ASSERT_NE(links, nullptr) << "the links are kept while the Subreport tab is shown";
    // The parameter field that carries the link is found in the subreport although the link
    // command has not been executed.
    auto* fields = static_cast<RDFieldManager*>(subreport->getReportDefinition()->getFieldManager());
    EXPECT_NE(fields->findPromptingVarFieldByName(u"Pm-customers.customer_id"), nullptr);
}

TEST_F(VInsertSubreportSheetTest, AnotherFileChosenAfterLinkingDropsTheLinks)
{
    // The copy has the same contents under another name, so the links can be lost through the
    // change of file alone and not because the fields differ.
    const std::filesystem::path other = folder.path() / "other.rpt";
    std::filesystem::copy_file(ordersPath, other);
    VInsertSubreportSheet sheet(nullptr, *main);
    sheet.getPageModel().setDesigners({});
    sheet.getPageModel().setChoice(VInsertSubreportPageModel::ExistingFile);
    sheet.getPageModel().setFileName(ordersFile());
    // End followed by Shift+Home selects the whole old path, so the typed path replaces it instead
    // of being added to it. The Link tab is opened again before OK, which makes the sheet take up
    // the second file.
    const std::string steps = std::string(insertSheetLinkTab) + "pick 17135 customers.customer_id\nclick 17127\n"
        + insertSheetSubreportTab + "click 17124\nkey End\nkey Shift+Home\ntype " + other.string() + "\n"
        + insertSheetLinkTab + "click 1\n";
    ASSERT_EQ(run(sheet, steps), IDOK);
    RDReportDocument* subreport = sheet.takeSubreport();
    ASSERT_NE(subreport, nullptr);
    // The subreport is named after the file without its folder, which shows that the second file
    // was used.
    EXPECT_EQ(subreport->getSubreportName().ToUtf8(), "other.rpt");
    // Wrapped in a unique_ptr so that a command returned against the expectation is still freed.
    EXPECT_EQ(std::unique_ptr<CSCommand>(sheet.takeLinkCommand()), nullptr);
    auto* fields = static_cast<RDFieldManager*>(subreport->getReportDefinition()->getFieldManager());
    EXPECT_EQ(fields->findPromptingVarFieldByName(u"Pm-customers.customer_id"), nullptr);
    EXPECT_EQ(main->findSubreportDocumentByName(u"orders.rpt"), nullptr) << "the first file's report left again";
}

TEST_F(VInsertSubreportSheetTest, CancelLeavesNoDocumentBehind)
{
    const int32_t before = main->getSubDocumentCount();
    VInsertSubreportSheet sheet(nullptr, *main);
    sheet.getPageModel().setDesigners({});
    sheet.getPageModel().setChoice(VInsertSubreportPageModel::ExistingFile);
    sheet.getPageModel().setFileName(ordersFile());
    // The Link tab is visited before Cancel so that the count also covers what that visit adds to
    // the main report.
    EXPECT_EQ(run(sheet, std::string(insertSheetLinkTab) + "click 2\n"), IDCANCEL);
    // The sheet still exists here, so the clean-up must be done by the time the modal run returns
    // and cannot be left to the destructor.
    EXPECT_EQ(main->getSubDocumentCount(), before);
}

} // namespace
