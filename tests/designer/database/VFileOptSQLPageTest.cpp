// The options' "Data Source Defaults" page as a person uses it: it shows
// the database options' data directory and file filter, Browse takes a
// confirmed folder and keeps the text on a cancel or an empty choice, OK
// writes the values back and forgets the folder last used unless the
// directory changed only in letter case, and Cancel writes nothing.
#include "designer/database/VFileOptSQLPage.h"

#include "automation/shared/DBManagerOptions.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CPropertySheet.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "widgets/browse/CSBrowseFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using formatdialogtest::FormatDialogResources;
using formatdialogtest::ReplaceEditText;
using formatdialogtest::RunFormatDialog;

// Answers each browse with the folder given, or cancels without one.
class DefaultsFolderHost : public IFolderBrowserHost {
public:
    bool browseForFolder(const BrowseInfo& info, CSBrowseFolder& browser, FolderItem& chosen) override
    {
        // Noted before the answer is looked at, so a cancelled browse is counted too.
        started.push_back(browser.m_initialFolder);
        titles.push_back(info.lpszTitle);
        if (!answer)
            return false;
        // An empty answer is not a null one: u"" passes the test above and is reported as a
        // confirmed folder with an empty path, which the page has to turn down itself.
        chosen = FolderItem{true, answer};
        return true;
    }
    const char16_t* answer = nullptr;
    std::vector<CString> started;
    std::vector<CString> titles;
};

// What the page's controls showed when it was left.
class DefaultsTestPage : public VFileOptSQLPage {
public:
    // The controls are read before the base class handles the leaving, while they still hold what
    // the person saw. A property sheet calls this on OK but not on Cancel, so after a cancelled
    // run the texts stay empty.
    BOOL OnKillActive() override
    {
        directoryShown = CString(ControlText(GetDlgItem(DataDirectoryEdit)).c_str());
        filterShown = CString(ControlText(GetDlgItem(FileFilterEdit)).c_str());
        dictionaryVisible = ::IsWindowVisible(GetDlgItem(DictionaryEdit)) != FALSE;
        return VFileOptSQLPage::OnKillActive();
    }
    CString directoryShown;
    CString filterShown;
    // Starts as true so that a false after the run proves the control was looked at.
    bool dictionaryVisible = true;
};

class VFileOptSQLPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options = DBManagerOptions::getInstance();
        ASSERT_NE(options, nullptr);
        // Takes the DBManagerValues part of the options by value; TearDown assigns the same part
        // back through the base reference and leaves the rest of the object alone.
        saved = *options;
        previousHost = SetFolderBrowserHost(&folders);
    }
    void TearDown() override
    {
        // The host is a member of the fixture, so it has to be unhooked before the fixture goes
        // away.
        SetFolderBrowserHost(previousHost);
        static_cast<DBManagerValues&>(*options) = saved;
        GetOptionGroups().setLastDataDirectory(CString());
    }
    // The page alone in a sheet on the steps; saved only after OK, as the options sheet does.
    INT_PTR run(DefaultsTestPage& page, const std::string& steps)
    {
        page.load();
        CPropertySheet sheet(static_cast<UINT>(0));
        sheet.AddPage(&page);
        const INT_PTR result = RunFormatDialog(sheet, steps);
        if (result == IDOK)
            page.save();
        return result;
    }
    FormatDialogResources resources;
    DBManagerOptions* options = nullptr;
    DBManagerValues saved;
    DefaultsFolderHost folders;
    IFolderBrowserHost* previousHost = nullptr;
};

TEST_F(VFileOptSQLPageTest, ANewGroupOffersItsFilterAndNoDirectory)
{
    static_cast<DBManagerValues&>(*options) = DBManagerValues();
    DefaultsTestPage page;
    ASSERT_EQ(run(page, "click 1\n"), IDOK);
    EXPECT_EQ(page.directoryShown, u"");
    EXPECT_EQ(page.filterShown, u"*.mdb;*.xls;*.xlw;*.xml;*.xsd;*.ttx;*.db;*.dbf;*.ddf;*.udl");
    EXPECT_FALSE(page.dictionaryVisible);
}

TEST_F(VFileOptSQLPageTest, OnlyARealChangeOfTheDirectoryForgetsTheLastFolder)
{
    // The folder is set as "/srv/reports/last/file.db" and read back as "/srv/reports/last/" as
    // long as it is remembered. Once forgotten, the getter answers with the data directory
    // instead, hence "/data/stock" without a closing slash.
    const struct {
        const char* what;
        const char* typed;
        const char* button;
        const char16_t* directory;
        const char16_t* lastFolder;
    } cases[] = {
        {"case only", "/Data/Sales", "1", u"/Data/Sales", u"/srv/reports/last/"},
        {"another folder", "/data/stock", "1", u"/data/stock", u"/data/stock"},
        {"cancelled", "/data/stock", "2", u"/data/sales", u"/srv/reports/last/"},
    };
    for (const auto& each : cases) {
        // Set afresh each turn because the turn before may have saved its own values.
        options->dataDirectory = u"/data/sales";
        options->databaseSelector = u"*.db";
        // A value with no control in these steps; it has to come through both the OK and the
        // Cancel unchanged.
        options->carriedTexts[0] = u"kept";
        GetOptionGroups().setLastDataDirectory(u"/srv/reports/last/file.db");
        DefaultsTestPage page;
        const std::string steps = ReplaceEditText(VFileOptSQLPage::DataDirectoryEdit, each.typed)
            + ReplaceEditText(VFileOptSQLPage::FileFilterEdit, "*.sqlite") + "click " + each.button + "\n";
        run(page, steps);
        EXPECT_EQ(options->dataDirectory, each.directory) << each.what;
        EXPECT_EQ(options->databaseSelector, std::string(each.button) == "1" ? u"*.sqlite" : u"*.db") << each.what;
        EXPECT_EQ(options->carriedTexts[0], u"kept") << each.what;
        EXPECT_EQ(GetOptionGroups().getLastDataDirectory(), each.lastFolder) << each.what;
    }
}

TEST_F(VFileOptSQLPageTest, BrowseTakesOnlyAConfirmedFolder)
{
    const struct {
        const char* what;
        const char16_t* answer;
        const char16_t* directory;
    } cases[] = {
        {"confirmed", u"/data/cubes", u"/data/cubes"},
        {"cancelled", nullptr, u"/typed"},
        {"empty", u"", u"/typed"},
    };
    for (const auto& each : cases) {
        options->dataDirectory = u"/data/sales";
        folders.answer = each.answer;
        // The host serves the whole loop; without the clearing, the count of one below would fail
        // from the second turn on.
        folders.started.clear();
        folders.titles.clear();
        DefaultsTestPage page;
        // The edit is changed to "/typed" before the browse while the option still says
        // "/data/sales", so the recorded start shows that Browse begins at the text in the edit.
        // In the two cases without a usable folder the same text is what OK then saves.
        const std::string steps = ReplaceEditText(VFileOptSQLPage::DataDirectoryEdit, "/typed") + "click 16422\nclick 1\n";
        ASSERT_EQ(run(page, steps), IDOK) << each.what;
        EXPECT_EQ(options->dataDirectory, each.directory) << each.what;
        ASSERT_EQ(folders.started.size(), 1U) << each.what;
        EXPECT_EQ(folders.started[0], u"/typed") << each.what;
        EXPECT_EQ(folders.titles[0], u"Choose Directory") << each.what;
    }
}

} // namespace
