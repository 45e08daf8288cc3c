/*
 * Runs CSPropertySheet, filled with two sample pages, and checks page selection, data exchange,
 * layout, fonts and help. Modal tests feed a key and mouse script to DoModal through the fixture's
 * event source; the others call Create and inspect the live windows. The pages and the sheet
 * record what reaches them in plain fields, which stay readable after the windows are gone. Flags
 * and font substitution have to be set before the sheet's window is created. Layout tests take
 * their expected numbers from a plain CPropertySheet measured first, so no system metrics are
 * written into them.
 */
#include "widgets/sheets/CSPropertySheet.h"

#include "platform/gdi/Fonts.h"
#include "platform/user/WindowState.h"
#include "tests/widgets/sheets/SheetsFixture.h"
#include "widgets/dialogs/CSDialogFontSettings.h"

#include <cmath>
#include <vector>

namespace {

using sheetstest::SheetsFixture;
using sheetstest::SubstitutedFace;
using sheetstest::SubstitutedSize;

// The sample sheet's pages, with their values and what they heard.
class CSPropertySheetTestGeneral : public CSPropertyPage {
public:
    CSPropertySheetTestGeneral() : CSPropertyPage(32001) {}
    CString m_name = CString(u"Ann");
    int m_count = 3;
    int m_helpRequests = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Text(exchange, 1101, m_name);
        DDX_Text(exchange, 1102, m_count);
        // DDV_MinMaxInt reports on the control that the latest DDX call named, so it has to stay
        // directly behind the transfer of m_count. The start value 3 and the typed 8 both lie
        // within 1 to 9.
        DDV_MinMaxInt(exchange, m_count, 1, 9);
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Counted before the base class sees the message, so the count does not depend on how the
        // base handles it.
        if (message == WM_COMMANDHELP)
            ++m_helpRequests;
        return CSPropertyPage::OnWndMsg(message, wParam, lParam, result);
    }
};

class CSPropertySheetTestOptions : public CSPropertyPage {
public:
    CSPropertySheetTestOptions() : CSPropertyPage(32002) {}
    int m_wrap = 0;
    CString m_note;

protected:
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Check(exchange, 1111, m_wrap);
        DDX_Text(exchange, 1112, m_note);
    }
};

// Records the page it opened on and the context menus the default handling saw.
class CSPropertySheetTestSheet : public CSPropertySheet {
public:
    // The pages are members of the sheet and are constructed before this body runs, so their
    // addresses can be added here. The base receives selectPage while it has no pages yet.
    explicit CSPropertySheetTestSheet(UINT selectPage = 0) : CSPropertySheet(u"Sample", nullptr, selectPage)
    {
        AddPage(&general);
        AddPage(&options);
    }
    BOOL OnInitDialog() override
    {
        // The base runs first and openedOn is read afterwards, so it holds the page on which the
        // sheet settled. It stays -1 if the dialog is never initialised.
        BOOL result = CSPropertySheet::OnInitDialog();
        openedOn = GetActiveIndex();
        return result;
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only messages that no handler of the sheet kept back arrive here. wParam is the window
        // the menu was requested for.
        if (message == WM_CONTEXTMENU)
            menus.push_back(reinterpret_cast<HWND>(wParam));
        return CSPropertySheet::DefWindowProc(message, wParam, lParam);
    }
    CSPropertySheetTestGeneral general;
    CSPropertySheetTestOptions options;
    int openedOn = -1;
    std::vector<HWND> menus;
};

class CSPropertySheetTest : public SheetsFixture {
protected:
    // Closes a sheet that a test opened with Create. This comes before the fixture clears the font
    // settings and the temporary window map; after a modal run there is no window left and the
    // step is skipped.
    void TearDown() override
    {
        if (sheet.m_hWnd)
            sheet.DestroyWindow();
        SheetsFixture::TearDown();
    }
    // TCM_ADJUSTRECT with FALSE turns the tab control's outer rectangle into the area left for a
    // page. The input is already in the sheet's client coordinates, so the result compares
    // directly with placeIn for a page.
    RECT displayArea() const
    {
        HWND tab = sheet.GetDlgItem(PropertySheetTabControlId);
        RECT area = placeIn(sheet.m_hWnd, tab);
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        return area;
    }
    CSPropertySheetTestSheet sheet;
};

TEST_F(CSPropertySheetTest, TheStartPageIdOpensItsPageAndAnUnknownOneTheFirst)
{
    sheet.m_startPageId = 32002;
    EXPECT_EQ(runModal(sheet, "key Escape\n"), IDCANCEL);
    EXPECT_EQ(sheet.openedOn, 1);

    // Page 1 is selected on purpose: opening on 0 then shows that an unknown id overrides the
    // selection, instead of just leaving the default in place.
    CSPropertySheetTestSheet unknown(1);
    unknown.m_startPageId = 31999;
    EXPECT_EQ(runModal(unknown, "key Escape\n"), IDCANCEL);
    EXPECT_EQ(unknown.openedOn, 0);

    CSPropertySheetTestSheet none(1); // no start page id: the selected page stays
    EXPECT_EQ(runModal(none, "key Escape\n"), IDCANCEL);
    EXPECT_EQ(none.openedOn, 1);
}

// The script ticks the box, types the note, and returns with Control+Tab, which wraps from the
// second page to the first. Home and Delete remove the 3 before 8 is typed, and Enter presses OK.
// The options page is not in front at that moment, so its two values show that OK saves more than
// the current page.
TEST_F(CSPropertySheetTest, APersonFillsBothPagesAndOkSavesThem)
{
    // The options tab right of "General" (at 11 + 2 + 54 in the sheet); its check box from (26, 48), its note
    // from (26, 73); the general page's count from (90, 81). There is no Apply button.
    const char* steps = "click 80,20\nclick 40,55\nclick 60,80\ntype wide\nkey Control+Tab\n"
                        "click 100,85\nkey Home\nkey Delete\ntype 8\nkey Enter\n";
    EXPECT_EQ(runModal(sheet, steps), IDOK);
    EXPECT_EQ(sheet.options.m_wrap, 1);
    EXPECT_EQ(sheet.options.m_note, CString(u"wide"));
    EXPECT_EQ(sheet.general.m_count, 8);
    EXPECT_EQ(sheet.general.m_name, CString(u"Ann"));
    // Nothing in the test sets this flag on the sheet, so it comes from CSPropertySheet itself.
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
}

TEST_F(CSPropertySheetTest, WithoutSubstitutionEachPageStillMovesIntoTheDisplayArea)
{
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.m_sheetFont.GetSafeHandle(), nullptr);
    // The page is handed the address of the sheet's font object even though that object has no
    // handle.
    EXPECT_EQ(sheet.general.m_font, &sheet.m_sheetFont);
    // Shrinks the page out of place, so the rectangles below can match only if activating it again
    // moves it back. Going to page 1 first makes the return to page 0 a real change of page.
    MoveWindow(sheet.general.m_hWnd, 0, 0, 20, 20, TRUE);
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.SetActivePage(0));
    RECT page = placeIn(sheet.m_hWnd, sheet.general.m_hWnd);
    RECT area = displayArea();
    EXPECT_EQ(page.left, area.left);
    EXPECT_EQ(page.top, area.top);
    EXPECT_EQ(page.right, area.right);
    EXPECT_EQ(page.bottom, area.bottom);
    EXPECT_FALSE(sheet.general.m_fontApplied); // a font without a handle is not put on
}

TEST_F(CSPropertySheetTest, WithSubstitutionTheFrameAndEachPageTakeTheSheetFont)
{
    // The baseline frame has the same two pages and no Apply button, so font scaling is the only
    // difference to measure. It has to be measured before substitute(), which changes settings for
    // the whole process.
    CPropertySheet plain(u"Sample");
    CSPropertySheetTestGeneral general;
    CSPropertySheetTestOptions options;
    plain.AddPage(&general);
    plain.AddPage(&options);
    plain.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    ASSERT_TRUE(plain.Create());
    RECT systems;
    GetClientRect(plain.m_hWnd, &systems);
    plain.DestroyWindow();

    // The sheet object was built with the fixture, before this call, so the font it has after
    // Create shows that the settings are read later than construction.
    substitute();
    ASSERT_TRUE(CSDialogFontSettings::substitutionOn());
    ASSERT_TRUE(sheet.Create());
    ASSERT_NE(sheet.m_sheetFont.GetSafeHandle(), nullptr);
    LOGFONTW logFont{};
    sheet.m_sheetFont.GetLogFont(&logFont);
    EXPECT_EQ(std::u16string(logFont.lfFaceName), SubstitutedFace);
    EXPECT_EQ(logFont.lfHeight, pointSizeToHeight(SubstitutedSize));
    auto fontOf = [](HWND window) { return reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)); };
    EXPECT_EQ(fontOf(sheet.m_hWnd), sheet.m_sheetFont.GetSafeHandle());
    // The frame grows by the scale factors of the substituted face: 7 / 6 across and 15 / 13 down.
    RECT grown;
    GetClientRect(sheet.m_hWnd, &grown);
    // Part pixels round up: a client width of 100 at 7 / 6 is 116.67 and becomes 117.
    EXPECT_EQ(grown.right, static_cast<LONG>(std::ceil(systems.right * CSDialogFontSettings::horizontalScale())));
    EXPECT_EQ(grown.bottom, static_cast<LONG>(std::ceil(systems.bottom * CSDialogFontSettings::verticalScale())));
    // With factors of 1.0 the two size checks would pass without any growth, so this keeps them
    // meaningful.
    EXPECT_GT(CSDialogFontSettings::horizontalScale(), 1.0);
    EXPECT_EQ(fontOf(sheet.general.m_hWnd), sheet.m_sheetFont.GetSafeHandle());
    EXPECT_TRUE(sheet.general.m_fontApplied);
    // The options page has not been shown yet; a page takes the font when it is activated, not
    // when the sheet is created.
    EXPECT_FALSE(sheet.options.m_fontApplied);
    ASSERT_TRUE(sheet.SetActivePage(&sheet.options));
    EXPECT_EQ(fontOf(sheet.options.m_hWnd), sheet.m_sheetFont.GetSafeHandle());
    RECT page = placeIn(sheet.m_hWnd, sheet.options.m_hWnd);
    RECT area = displayArea();
    EXPECT_EQ(page.left, area.left);
    EXPECT_EQ(page.top, area.top);

    // A page removed and added again is made anew and takes the font again.
    sheet.RemovePage(&sheet.options);
    // Removal has to clear both the window and the flag, otherwise the TRUE expected after adding
    // the page again would prove nothing.
    EXPECT_EQ(sheet.options.m_hWnd, nullptr);
    EXPECT_FALSE(sheet.options.m_fontApplied);
    sheet.AddPage(&sheet.options);
    ASSERT_TRUE(sheet.SetActivePage(&sheet.options));
    EXPECT_TRUE(sheet.options.m_fontApplied);
    EXPECT_EQ(fontOf(sheet.options.m_hWnd), sheet.m_sheetFont.GetSafeHandle());
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
}

TEST_F(CSPropertySheetTest, HelpMovesToTheCaptionAndOkAndCancelTakeItsPlace)
{
    // The frame as the system lays it out, for comparison.
    CPropertySheet plain(u"Sample");
    CSPropertySheetTestGeneral general;
    plain.AddPage(&general);
    plain.m_psh.dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
    ASSERT_TRUE(plain.Create());
    // Indexed as 0 for OK, 1 for Cancel and 2 for Help.
    RECT before[3];
    for (int i : {0, 1, 2})
        before[i] = placeIn(plain.m_hWnd, plain.GetDlgItem(std::vector<int>{IDOK, IDCANCEL, IDHELP}[i]));
    plain.DestroyWindow();

    sheet.m_psh.dwFlags |= PSH_HASHELP;
    ASSERT_TRUE(sheet.Create());
    HWND help = sheet.GetDlgItem(IDHELP);
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(IsWindowVisible(help));
    EXPECT_TRUE(GetWindowLongW(sheet.m_hWnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    // The distance from one button to the next. If Cancel ended at 200 and Help at 281, dx would
    // be 81: OK and Cancel both move 81 to the right, and Cancel then ends at 281, where Help
    // ended. Checking left and right edges also shows that the widths are kept.
    int dx = before[2].right - before[1].right;
    ASSERT_GT(dx, 0);
    RECT ok = placeIn(sheet.m_hWnd, sheet.GetDlgItem(IDOK));
    RECT cancel = placeIn(sheet.m_hWnd, sheet.GetDlgItem(IDCANCEL));
    EXPECT_EQ(ok.left, before[0].left + dx);
    EXPECT_EQ(ok.right, before[0].right + dx);
    EXPECT_EQ(cancel.left, before[1].left + dx);
    EXPECT_EQ(cancel.right, before[2].right);
    EXPECT_EQ(placeIn(sheet.m_hWnd, help).left, before[2].left); // Help itself stays, hidden
}

TEST_F(CSPropertySheetTest, TheContextMenuIsTheSystemsOnlyOnOkCancelAndHelp)
{
    // Without this flag the frame would have no Help button to ask about.
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    ASSERT_TRUE(sheet.Create());
    for (int id : {PropertySheetTabControlId, IDOK, IDCANCEL, IDHELP})
        sheet.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(sheet.GetDlgItem(id)), 0);
    sheet.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(sheet.general.m_hWnd), 0);
    // The tab control and the page were asked too, but must leave no entry. The comparison also
    // fixes the order, which is that of the synchronous sends.
    EXPECT_EQ(sheet.menus, (std::vector<HWND>{sheet.GetDlgItem(IDOK), sheet.GetDlgItem(IDCANCEL),
                                             sheet.GetDlgItem(IDHELP)}));
}

TEST_F(CSPropertySheetTest, CaptionHelpAndTheHelpCommandReachTheCurrentPage)
{
    ASSERT_TRUE(sheet.Create());
    // SC_CONTEXTHELP is 0xF180, so 0xF182 arrives. A handler comparing the whole value would miss
    // it; masking with 0xFFF0 gives 0xF180 again.
    sheet.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP | 0x0002, 0); // the low bits are the system's own
    EXPECT_EQ(sheet.general.m_helpRequests, 1);
    sheet.SendMessage(WM_COMMAND, MAKELONG(static_cast<WORD>(ID_HELP), 0), 0);
    EXPECT_EQ(sheet.general.m_helpRequests, 2);
    // The count belongs to the page object, so it can still be read whatever closing does to the
    // window.
    sheet.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); // any other command is the sheet's own
    EXPECT_EQ(sheet.general.m_helpRequests, 2);
}

} // namespace
