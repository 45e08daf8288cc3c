/*
 * Runs the folder browser against a scripted picker in place of a real dialog. browse() reaches
 * the installed host, which replays a list of folders through the browser's callback; the callback
 * answers by calling the same host object back as its window. The fixture installs the host before
 * each of its tests and puts the previous one back, so the test outside the fixture does not see
 * it.
 */
#include "widgets/browse/CSBrowseFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picker that walks the folders given, telling the browser of each, and
// chooses the last (or cancels); it records what the browser asked of it.
class BrowseFolderTestHost : public IFolderBrowserHost, public FolderBrowserWindow {
public:
    std::vector<FolderItem> walk;
    bool cancel = false;
    BrowseInfo seen;
    std::vector<std::u16string> selections;
    std::vector<std::u16string> statusTexts;

    bool browseForFolder(const BrowseInfo& info, CSBrowseFolder& browser, FolderItem& chosen) override
    {
        // Keeps a copy of the request for the checks made after browse() has returned. The initial
        // message comes before the selection changes, as a dialog would send them.
        seen = info;
        EXPECT_EQ(browser.callback(BFFM_INITIALIZED, nullptr, *this), 0);
        for (const FolderItem& item : walk)
            EXPECT_EQ(browser.callback(BFFM_SELCHANGED, &item, *this), 0);
        // An empty walk counts as a cancel, which also keeps back() from being called on an empty
        // vector.
        if (cancel || walk.empty())
            return false;
        chosen = walk.back();
        return true;
    }
    void setSelection(const std::u16string& path) override { selections.push_back(path); }
    void setStatusText(const std::u16string& text) override { statusTexts.push_back(text); }
};

class CSBrowseFolderTest : public ::testing::Test {
protected:
    void SetUp() override { previous = SetFolderBrowserHost(&host); }
    void TearDown() override { SetFolderBrowserHost(previous); }
    BrowseFolderTestHost host;
    IFolderBrowserHost* previous = nullptr;
};

TEST_F(CSBrowseFolderTest, TheChosenFolderAnswersItsPath)
{
    host.walk = {{true, u"/srv/reports"}, {false, u""}, {true, u"/srv/reports/monthly"}};
    CSBrowseFolder browser(CString(u"/srv"), CString(u"Choose a folder"), nullptr);
    EXPECT_TRUE(browser.browse());
    EXPECT_EQ(std::u16string(browser.getPath().GetString()), u"/srv/reports/monthly");
    EXPECT_EQ(host.seen.ulFlags, 0x5Du);
    EXPECT_EQ(host.seen.hwndOwner, nullptr);
    EXPECT_EQ(std::u16string(host.seen.lpszTitle.GetString()), u"Choose a folder");
    // The starting path is selected once, and later selection changes add nothing to this list.
    EXPECT_EQ(host.selections, std::vector<std::u16string>{u"/srv"});
    // The virtual folder left the status line as it was.
    EXPECT_EQ(host.statusTexts, (std::vector<std::u16string>{u"/srv/reports", u"/srv/reports/monthly"}));
}

TEST_F(CSBrowseFolderTest, CancelOrAVirtualFolderAnswersNoPath)
{
    struct Case {
        std::vector<FolderItem> walk;
        bool cancel;
    };
    // The second walk ends on a virtual folder, so the real folder passed before it must not be
    // answered. The third path, 300 characters long, is more than the browser accepts.
    const Case cases[] = {
        {{{true, u"/srv"}}, true},
        {{{true, u"/srv"}, {false, u"Network"}}, false},
        {{{true, std::u16string(300, u'a')}}, false},
    };
    for (const Case& c : cases) {
        host.walk = c.walk;
        host.cancel = c.cancel;
        CSBrowseFolder browser(CString(), CString(), nullptr);
        EXPECT_FALSE(browser.browse());
        EXPECT_TRUE(browser.getPath().IsEmpty());
    }
}

TEST(CSBrowseFolderDefault, WithoutAHostEveryBrowseIsCancelled)
{
    CSBrowseFolder browser(CString(u"/"), CString(u"t"), nullptr);
    EXPECT_FALSE(browser.browse());
    EXPECT_TRUE(browser.getPath().IsEmpty());
}

} // namespace
