// The logon sheet clicked through as a person would: its pages come in the
// description's order with Back and Next as the position asks; a hidden
// first tab opens on the next and an update brings it back in its place;
// the page the description names opens first; tab updates show, hide,
// activate and rebuild; Finish hands the tabs' properties back to the
// connection, Cancel nothing, and a failing engine its status; a large
// description is shown whole.
#include "designer/database/DbLogonAdvancePage.h"

#include "tests/designer/database/DbLogonTestSupport.h"

namespace {

using namespace logontest;
using Buttons = DbLogonSheetProbe::Buttons;

// Clicks through whole logon sheets of several tabs and checks which pages exist, which is in
// front, how Back and Next are enabled and what reaches the connection. threeTabs() supplies the
// usual description and answer() the updates that its Refresh button fetches. The probe records a
// look before each press of Back, Next, Finish or Cancel, so the number of looks equals the number
// of those presses and the last look shows the state just before the sheet closed. Refresh itself
// leaves no look.
class DbLogonSheetTest : public DbLogonFixture {
protected:
    // Two shown tabs and the advanced one; the first tab has an action
    // button that sends request 5.
    ComPtr<IQECollection> threeTabs(ULONG activePage = 0)
    {
        // Host is control 0 and Refresh control 1 of the first tab, so "click 1" sends request 5.
        // Host appears again in the advanced tab, which lets the Finish test see whether a shared
        // name is handed back twice.
        return collection({text(LogonPropInfo::DialogCaption, u"Memory Logon"),
            tab(u"Server", -1,
                {text(u"Host", u"db1", u"Host Name"), control(text(u"Refresh", u""), 10, 5)}),
            tab(u"Options", -1, {text(u"Mode", u"fast")}), advancedTab(u"Advanced", {text(u"Host", u"db1")}),
            number(LogonPropInfo::ActivePage, activePage)});
    }
    // Request 5 answers `updates`.
    void answer(std::vector<ComPtr<IQEProperty>> updates)
    {
        memory->scriptLogonAnswer([updates](const MemoryConnection::LogonRequest& request) -> IQECollection* {
            // Nothing is counted here, so each further request 5 gets the same updates again.
            return request.code == 5 ? collection(updates).handOut() : nullptr;
        });
    }
    static std::vector<CString> pageTitles(DbLogonSheet& sheet)
    {
        // Lists the pages the sheet holds at the moment, in sheet order; a hidden tab is not among
        // them.
        std::vector<CString> titles;
        for (int index = 0; index < sheet.GetPageCount(); ++index)
            titles.push_back(sheet.GetPage(index)->m_strHeaderTitle);
        return titles;
    }
};

TEST_F(DbLogonSheetTest, PagesComeInTheDescriptionsOrderWithBackAndNextByPosition)
{
    DbLogonSheetProbe sheet(connection(), CString());
    // Next, Next, Back, Cancel.
    const char* steps = "click 12324\nclick 12324\nclick 12323\nclick 2\n";
    EXPECT_EQ(run(sheet, threeTabs().get(), steps), DbLogonSheetCancelled);
    // One entry for the opening page and one for each of the three moves. Back is off on the first
    // page and Next on the last, and the advanced page counts as the last.
    const std::vector<Buttons> expected = {
        {u"Server", false, true}, {u"Options", true, true}, {u"Advanced", true, false}, {u"Options", true, true}};
    EXPECT_EQ(sheet.buttons, expected);
    // Four presses give four looks, each taken before the move; the first is therefore still
    // Server.
    ASSERT_EQ(sheet.looks.size(), 4u);
    EXPECT_EQ(sheet.looks[0].page, CString(u"Server"));
    EXPECT_TRUE(connectionNames().empty()) << "Cancel writes nothing back";
}

TEST_F(DbLogonSheetTest, OnePageAndTheAdvancedOneOfferNextThenBack)
{
    ComPtr<IQECollection> description = collection({text(LogonPropInfo::DialogCaption, u"Logon"),
        tab(u"Server", -1, {text(u"Host", u"")}), advancedTab(u"Advanced", {text(u"Host", u"")})});
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, description.get(), "click 12324\nclick 2\n"), DbLogonSheetCancelled);
    // With a single ordinary tab the advanced page still counts as a second position, so Server
    // offers Next.
    const std::vector<Buttons> expected = {{u"Server", false, true}, {u"Advanced", true, false}};
    EXPECT_EQ(sheet.buttons, expected);
}

TEST_F(DbLogonSheetTest, AHiddenFirstTabOpensOnTheNextAndAnUpdateBringsItBackInPlace)
{
    // The flag 0 keeps the tab out of the sheet at the start, although it comes first in the
    // description.
    ComPtr<IQEProperty> hidden = tab(u"Hidden", 0, {text(u"Port", u"")});
    ComPtr<IQECollection> description = collection({text(LogonPropInfo::DialogCaption, u"Logon"), hidden,
        tab(u"Shown", -1, {text(u"Host", u""), control(text(u"Reveal", u""), 10, 5)}), advancedTab(u"Advanced", {})});
    answer({update(u"Hidden", LogonUpdateShow, boolean(u"", -1))});
    DbLogonSheetProbe sheet(connection(), CString());
    // This run must come first: the second one uses the same description and turns the hidden
    // tab's flag on.
    EXPECT_EQ(run(sheet, description.get(), "click 2\n"), DbLogonSheetCancelled);
    ASSERT_EQ(sheet.looks.size(), 1u);
    EXPECT_EQ(sheet.looks[0].page, CString(u"Shown"));
    EXPECT_EQ(pageTitles(sheet), (std::vector<CString>{u"Shown", u"Advanced"}));

    // The action button (the page's control 1) sends request 5; its answer shows the tab.
    DbLogonSheetProbe again(connection(), CString());
    EXPECT_EQ(run(again, description.get(), "click 1\nclick 12323\nclick 2\n"), DbLogonSheetCancelled);
    ASSERT_EQ(memory->logonRequests().size(), 1u);
    EXPECT_EQ(memory->logonRequests()[0].message, std::u16string(LogonPropInfo::ButtonClick));
    // The tab returns at its place in the description, before Shown, and is not appended at the
    // end.
    EXPECT_EQ(pageTitles(again), (std::vector<CString>{u"Hidden", u"Shown", u"Advanced"}));
    ASSERT_EQ(again.looks.size(), 2u);
    EXPECT_EQ(again.looks[0].page, CString(u"Shown")) << "the page in front stays in front";
    EXPECT_EQ(again.looks[1].page, CString(u"Hidden")) << "Back goes to the tab put back before it";
    // Hidden is now the first page, so Back is off although the sheet did not open on it.
    EXPECT_EQ(again.buttons.back(), (Buttons{u"Hidden", false, true}));
    ComPtr<IQEProperty> flag;
    short shown = 0;
    // The update is also written into the description: the flag that began as 0 is no longer 0.
    ASSERT_EQ(LogonPropertyAccess::findProperty(hidden.get(), LogonPropInfo::Tab, flag.out(), false), S_OK);
    ASSERT_EQ(LogonPropertyAccess::getBoolValue(flag.get(), shown), S_OK);
    EXPECT_NE(shown, 0);
}

TEST_F(DbLogonSheetTest, TheActivePageOfTheDescriptionOpensFirst)
{
    struct Case {
        ULONG activePage;
        const char16_t* opened;
    };
    // Two ordinary pages: 2 names the advanced one, 3 is past it.
    const Case cases[] = {{0, u"Server"}, {1, u"Options"}, {2, u"Advanced"}, {3, u"Server"}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.activePage);
        DbLogonSheetProbe sheet(connection(), CString());
        EXPECT_EQ(run(sheet, threeTabs(entry.activePage).get(), "click 2\n"), DbLogonSheetCancelled);
        ASSERT_EQ(sheet.looks.size(), 1u);
        EXPECT_EQ(sheet.looks[0].page, CString(entry.opened));
    }
}

TEST_F(DbLogonSheetTest, TabUpdatesShowHideAndActivateTheTabTheyName)
{
    struct Case {
        const char* name;
        ComPtr<IQEProperty> update;
        std::vector<CString> pages;
        const char16_t* front;
    };
    // Enable with 0 removes the page just as Show with 0 does. Show needs exactly -1: a 1 hides
    // the tab, so a plain non-zero test in the sheet would break the third case. A name that
    // matches no tab changes nothing.
    const Case cases[] = {
        {"activate", update(u"Options", LogonUpdateActivate, text(u"", u"")), {u"Server", u"Options", u"Advanced"},
            u"Options"},
        {"disable hides", update(u"Options", LogonUpdateEnable, boolean(u"", 0)), {u"Server", u"Advanced"}, u"Server"},
        {"1 is not -1", update(u"Options", LogonUpdateShow, boolean(u"", 1)), {u"Server", u"Advanced"}, u"Server"},
        {"names nothing", update(u"Nowhere", LogonUpdateShow, boolean(u"", 0)), {u"Server", u"Options", u"Advanced"},
            u"Server"},
        {"hide advanced", update(u"Advanced", LogonUpdateShow, boolean(u"", 0)), {u"Server", u"Options"}, u"Server"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        answer({entry.update});
        DbLogonSheetProbe sheet(connection(), CString());
        // Refresh applies the update and Cancel takes the single look, which therefore shows the
        // page in front after the update.
        EXPECT_EQ(run(sheet, threeTabs().get(), "click 1\nclick 2\n"), DbLogonSheetCancelled);
        EXPECT_EQ(pageTitles(sheet), entry.pages);
        ASSERT_EQ(sheet.looks.size(), 1u);
        EXPECT_EQ(sheet.looks[0].page, CString(entry.front));
    }
}

TEST_F(DbLogonSheetTest, ARebuildUpdateDropsTheTabsControlsAndItsProperties)
{
    ComPtr<IQECollection> description = threeTabs();
    ComPtr<IQEProperty> options;
    // A reference to the tab is taken before the run, so its property list can be examined once
    // the sheet has closed.
    ASSERT_EQ(LogonPropertyAccess::itemNamed(description.get(), u"Options", options.out()), S_OK);
    answer({update(u"Options", LogonUpdateRebuild, text(u"", u""))});
    DbLogonSheetProbe sheet(connection(), CString());
    // Options is shown once (its edit made), then rebuilt from nothing.
    EXPECT_EQ(run(sheet, description.get(), "click 12324\nclick 12323\nclick 1\nclick 12324\nclick 2\n"),
        DbLogonSheetCancelled);
    ASSERT_EQ(sheet.looks.size(), 4u);
    // This look is Server with its one edit, Host. It shows that edits are found when they exist,
    // so the empty result for Options below means something.
    EXPECT_EQ(textsOf(sheet.looks[0], u"Edit").size(), 1u);
    EXPECT_EQ(sheet.looks[3].page, CString(u"Options"));
    EXPECT_TRUE(textsOf(sheet.looks[3], u"Edit").empty());
    ComPtr<IQEProperty> holder;
    // The property list itself has been removed from the tab, not merely emptied, so looking it up
    // fails.
    EXPECT_EQ(LogonPropertyAccess::findProperty(options.get(), LogonPropInfo::TabProperties, holder.out(), false),
        DISP_E_BADINDEX);
}

TEST_F(DbLogonSheetTest, FinishHandsTheTabsPropertiesBackInOrderAndCancelNothing)
{
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, threeTabs().get(), "click 12325\n"), DbLogonSheetFinished);
    // Each property once, in the order the tabs show them; the description's own items stay its own.
    EXPECT_EQ(connectionNames(), (std::vector<CString>{u"Host", u"Refresh", u"Mode"}));

    VARIANT kept = emptyValue();
    kept.vt = VT_BSTR;
    kept.bstrVal = SysAllocString(u"kept");
    // Gives the connection one more property before the cancelled run, so the comparison below
    // works on a known list and not on an empty one.
    memory->setLogonProperty(u"Server", kept, 0);
    // The string was allocated here, so it is released here once the call is over.
    VariantClear(&kept);
    const std::vector<CString> before = connectionNames();
    DbLogonSheetProbe cancelled(connection(), CString());
    EXPECT_EQ(run(cancelled, threeTabs().get(), "click 12324\nclick 2\n"), DbLogonSheetCancelled);
    EXPECT_EQ(connectionNames(), before);
}

TEST_F(DbLogonSheetTest, FailuresKeepTheirKinds)
{
    DbLogonSheetProbe noConnection(nullptr, CString());
    // Called directly and without a driver, because without a connection the sheet has to return
    // before it waits for input.
    EXPECT_EQ(noConnection.DoModal(), DbLogonSheetUnavailable);
    memory->failLogonDescription(E_ACCESSDENIED);
    DbLogonSheetProbe failing(connection(), CString());
    // The result is the engine's own status, not a general failure code. The click in the script
    // finds no sheet to act on.
    EXPECT_EQ(run(failing, nullptr, "click 12325\n"), static_cast<INT_PTR>(E_ACCESSDENIED));
    EXPECT_TRUE(failing.looks.empty()) << "no window was shown";
}

TEST_F(DbLogonSheetTest, ALargeDescriptionIsShownWhole)
{
    std::vector<ComPtr<IQEProperty>> many;
    // The names stay distinct past 26 because the last letter changes: index 0 gives PAa, 26 gives
    // PAb and 27 gives PBb.
    for (int index = 0; index < 40; ++index)
        many.push_back(text(u"P" + std::u16string(1, static_cast<char16_t>(u'A' + index % 26)) + std::u16string(
            1, static_cast<char16_t>(u'a' + index / 26)), u"v"));
    std::vector<ComPtr<IQEProperty>> tabs{text(LogonPropInfo::DialogCaption, u"Logon"), tab(u"Tab0", -1, many)};
    for (int index = 1; index < 10; ++index)
        tabs.push_back(tab(u"Tab" + std::u16string(1, static_cast<char16_t>(u'0' + index)), -1, {text(u"x", u"")}));
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, collection(tabs).get(), "click 2\n"), DbLogonSheetCancelled);
    // There is no advanced tab here, so the count is just Tab0 to Tab9.
    EXPECT_EQ(sheet.GetPageCount(), 10);
    EXPECT_EQ(sheet.pageCount(), 10);
    ASSERT_EQ(sheet.looks.size(), 1u);
    // Counts the edit windows that exist on the first page: each of the 40 properties must have
    // got one.
    EXPECT_EQ(textsOf(sheet.looks[0], u"Edit").size(), 40u);
    EXPECT_EQ(sheet.page(0)->controlCount(), 40);
}

} // namespace
