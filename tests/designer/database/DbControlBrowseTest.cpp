// The browse controls pressed as a person would: a file chosen after
// starting from the remembered folder makes its folder the remembered one,
// ending in a separator; a property with its own initial folder, or an
// empty remembered folder, leaves the remembered folder as it was.
#include "designer/database/DbControlBrowse.h"

#include "platform/user/FileDialogs.h"
#include "widgets/browse/CSBrowseFolder.h"
#include "tests/designer/database/DbLogonTestSupport.h"

namespace {

using namespace logontest;

// Answers every file dialog with one path, keeping the requests.
class DbControlBrowseFileSink : public IHostFileDialogSink {
public:
    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        requests.push_back(request);
        chosen = u"/data/sales/orders.db";
        return true;
    }
    std::vector<FileDialogRequest> requests;
};

// Chooses one folder in every folder browser, keeping where each started
// and its title.
class DbControlBrowseFolderHost : public IFolderBrowserHost {
public:
    bool browseForFolder(const BrowseInfo& info, CSBrowseFolder& browser, FolderItem& chosen) override
    {
        started.push_back(browser.m_initialFolder);
        titles.push_back(info.lpszTitle);
        chosen = FolderItem{true, u"/data/cubes"};
        return true;
    }
    std::vector<CString> started;
    std::vector<CString> titles;
};

class DbControlBrowseTest : public DbLogonFixture {
protected:
    void SetUp() override
    {
        DbLogonFixture::SetUp();
        m_previousSink = SetHostFileDialogSink(&sink);
    }
    void TearDown() override
    {
        SetHostFileDialogSink(m_previousSink);
        DbLogonFixture::TearDown();
    }
    DbControlBrowseFileSink sink;

private:
    IHostFileDialogSink* m_previousSink = nullptr;
};

TEST_F(DbControlBrowseTest, AChosenFileSetsTheRememberedFolderOnlyWhenItStartedThere)
{
    struct Case {
        const char* name;
        const char16_t* initialFolder;
        const char16_t* remembered;
        const char16_t* askedIn;
        const char16_t* rememberedAfter;
    };
    const Case cases[] = {
        {"own folder", u"/init/", u"/start/", u"/init/", u"/start/"},
        {"from the remembered", u"", u"/start/", u"/start/", u"/data/sales/"},
        {"nothing remembered", u"", u"", u"", u""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        sink.requests.clear();
        ComPtr<IQEProperty> file = control(text(u"Database", u"", u"Database File"), 7);
        add(file.get(), {text(LogonPropInfo::FileBrowseFilter, u"Databases|*.db")});
        if (*entry.initialFolder)
            add(file.get(), {text(LogonPropInfo::FileBrowseInitDir, entry.initialFolder)});
        ComPtr<IQECollection> description =
            collection({text(LogonPropInfo::DialogCaption, u"Logon"), tab(u"Connection", -1, {file})});
        DbLogonSheetProbe sheet(connection(), CString(entry.remembered));
        // The focus is on the "..." button of the empty path.
        EXPECT_EQ(run(sheet, description.get(), "key Space\nclick 12325\n"), DbLogonSheetFinished);
        ASSERT_EQ(sink.requests.size(), 1u);
        EXPECT_EQ(sink.requests[0].initialFolder, entry.askedIn);
        EXPECT_EQ(sink.requests[0].filter, u"Databases|*.db|");
        EXPECT_EQ(sheet.browseFolder(), CString(entry.rememberedAfter));
        EXPECT_EQ(heldText(file.get()), CString(u"/data/sales/orders.db"));
        ASSERT_EQ(sheet.looks.size(), 1u);
        EXPECT_EQ(shownWindow(sheet.looks[0], u"Edit", 0)->text, CString(u"/data/sales/orders.db"));
        EXPECT_EQ(shownWindow(sheet.looks[0], u"Button", 0)->text, CString(u"..."));
    }
}

TEST_F(DbControlBrowseTest, AChosenFolderIsRememberedOnlyWhenTheBrowseStartedThere)
{
    struct Case {
        const char* name;
        const char16_t* path;
        const char16_t* remembered;
        const char16_t* startedIn;
        const char16_t* rememberedAfter;
    };
    const Case cases[] = {
        {"from the path", u"/mine", u"/start/", u"/mine", u"/start/"},
        {"from the remembered", u"", u"/start/", u"/start/", u"/data/cubes/"},
        {"nothing remembered", u"", u"", u"", u""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        DbControlBrowseFolderHost folders;
        IFolderBrowserHost* previous = SetFolderBrowserHost(&folders);
        ComPtr<IQEProperty> folder = control(text(u"Folder", entry.path, u"Data Folder"), 9);
        add(folder.get(), {text(LogonPropInfo::DialogCaption, u"Choose the data folder")});
        ComPtr<IQECollection> description = collection({text(LogonPropInfo::DialogCaption, u"Logon"),
            tab(u"Connection", -1, {text(u"Host", u""), folder})});
        DbLogonSheetProbe sheet(connection(), CString(entry.remembered));
        // The focus starts in the empty Host; Tab goes to the path, Tab again to its "...".
        EXPECT_EQ(run(sheet, description.get(), "tab\ntab\nkey Space\nclick 12325\n"), DbLogonSheetFinished);
        SetFolderBrowserHost(previous);
        ASSERT_EQ(folders.started.size(), 1u);
        EXPECT_EQ(folders.started[0], CString(entry.startedIn));
        EXPECT_EQ(folders.titles[0], CString(u"Choose the data folder"));
        EXPECT_EQ(sheet.browseFolder(), CString(entry.rememberedAfter));
        EXPECT_EQ(heldText(folder.get()), CString(u"/data/cubes"));
    }
}

} // namespace
