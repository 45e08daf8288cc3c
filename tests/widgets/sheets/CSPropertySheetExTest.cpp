/*
 * Creates property sheets, tabbed and as wizards, and checks where their buttons, pages and header
 * end up and which font they carry. Expected places are measured and not written down: they come
 * from a plain CPropertySheet made with the same flags, or from the dividers and the tab control
 * of the sheet under test. Font substitution is off until a test calls substitute(), which has to
 * happen before the sheet or page is created. The last test runs a whole wizard modally from a
 * script of keys and clicks.
 */
#include "widgets/sheets/CSPropertySheetEx.h"

#include "platform/gdi/Fonts.h"
#include "platform/user/WindowState.h"
#include "tests/widgets/sheets/SheetsFixture.h"
#include "widgets/dialogs/CSDialogFontSettings.h"

#include <vector>

namespace {

using sheetstest::SheetsFixture;
using sheetstest::SubstitutedFace;
using sheetstest::SubstitutedSize;

// A wizard page with header texts of its own.
class CSPropertySheetExTestPage : public CSPropertyPageEx {
public:
    // Construct comes first because it sets up m_psp, which the later lines add to. The two header
    // pointers point into the CString members, so these are filled beforehand and must not be
    // changed while the page is in use.
    CSPropertySheetExTestPage(UINT id, const char16_t* title, const char16_t* subtitle)
    {
        Construct(id);
        m_strHeaderTitle = CString(title);
        m_strHeaderSubTitle = CString(subtitle);
        m_psp.dwFlags |= PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE;
        m_psp.pszHeaderTitle = m_strHeaderTitle;
        m_psp.pszHeaderSubTitle = m_strHeaderSubTitle;
    }
    // Counts the calls of onFontApplied, so that a test can tell a font applied once from one
    // applied again.
    int m_fontCalls = 0;
    void onFontApplied() override { ++m_fontCalls; }
};

// The wizard's last page, which offers Finish.
class CSPropertySheetExTestLast : public CSPropertySheetExTestPage {
public:
    CSPropertySheetExTestLast() : CSPropertySheetExTestPage(32012, u"Destination", u"") {}
    CString m_destination;
    // Runs each time the page comes to the front and offers Finish in place of Next, which also
    // makes Enter press Finish. The cast guards against a parent that is not a property sheet.
    BOOL OnSetActive() override
    {
        if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent()))
            sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        return CSPropertySheetExTestPage::OnSetActive();
    }
    // Finish ends the wizard without leaving the page: the page saves its values itself.
    BOOL OnWizardFinish() override { return UpdateData(TRUE); }

protected:
    // Links the edit control 1131 with m_destination; UpdateData(TRUE) in OnWizardFinish copies
    // the text from the control into the member.
    void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, 1131, m_destination); }
};

class CSPropertySheetExTestSheet : public CSPropertySheetEx {
public:
    // The pages are members and are fully built before this body runs, so their addresses can be
    // handed over here. Extra flags have to be in m_psh before Create reads them.
    explicit CSPropertySheetExTestSheet(DWORD flags) : CSPropertySheetEx(u"Wizard")
    {
        AddPage(&first);
        AddPage(&second);
        m_psh.dwFlags |= flags;
    }
    CSPropertySheetExTestPage first{32011, u"Source", u"Where the rows come from."};
    CSPropertySheetExTestPage second{32012, u"Destination", u"Where they go."};
};

// Fixes the index of each button in the rows below: 0 Back, 1 Next, 2 Finish, 3 Cancel, 4 Help.
const int csPropertySheetExTestRow[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL, IDHELP};

class CSPropertySheetExTest : public SheetsFixture {
protected:
    // The wizard's button row as the system lays it out for the flags.
    std::vector<RECT> plainRow(DWORD flags)
    {
        CPropertySheet plain(u"Wizard");
        CSPropertySheetExTestPage first(32011, u"", u"");
        plain.AddPage(&first);
        plain.m_psh.dwFlags |= flags;
        plain.SetWizardMode();
        std::vector<RECT> row;
        // A sheet that cannot be created gives an empty row, which the size check in the Help test
        // catches.
        if (!plain.Create())
            return row;
        for (int id : csPropertySheetExTestRow) {
            HWND button = plain.GetDlgItem(id);
            // A button the sheet does not have still gets an entry, an empty rectangle, so the
            // indexes stay the same.
            row.push_back(button ? placeIn(plain.m_hWnd, button) : RECT{});
        }
        // Done by hand while both the sheet and its page still exist; the page, declared later,
        // would be the first to be destroyed at the end of the function.
        plain.DestroyWindow();
        return row;
    }
    // Same order as plainRow, so the two rows can be compared index by index.
    std::vector<RECT> rowOf(CPropertySheet& sheet)
    {
        std::vector<RECT> row;
        for (int id : csPropertySheetExTestRow) {
            HWND button = sheet.GetDlgItem(id);
            row.push_back(button ? placeIn(sheet.m_hWnd, button) : RECT{});
        }
        return row;
    }
    static HGDIOBJ fontOf(HWND window) { return reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)); }
};

TEST_F(CSPropertySheetExTest, WithoutSubstitutionPagesStayWhereTheSystemPutThem)
{
    CSPropertySheetEx sheet(u"Tabs");
    CSPropertyPageEx general;
    general.Construct(32001);
    CSPropertyPageEx options;
    options.Construct(32002);
    sheet.AddPage(&general);
    sheet.AddPage(&options);
    ASSERT_TRUE(sheet.Create());
    // Puts the page somewhere the system would not. If it is still there after a switch to the
    // other page and back, the sheet has not laid it out again.
    MoveWindow(general.m_hWnd, 0, 0, 20, 20, TRUE);
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.SetActivePage(0));
    RECT page = placeIn(sheet.m_hWnd, general.m_hWnd);
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.right, 20);
    EXPECT_EQ(sheet.m_pageHeader.m_hWnd, nullptr);
    sheet.DestroyWindow();
}

TEST_F(CSPropertySheetExTest, AWizardsButtonsFillTheRowWhereHelpWas)
{
    const DWORD flags = PSH_HASHELP | PSH_WIZARDHASFINISH;
    std::vector<RECT> before = plainRow(flags);
    ASSERT_EQ(before.size(), 5u);
    CSPropertySheetExTestSheet sheet(flags);
    sheet.SetWizardMode();
    ASSERT_TRUE(sheet.Create());
    std::vector<RECT> after = rowOf(sheet);
    EXPECT_FALSE(IsWindowVisible(sheet.GetDlgItem(IDHELP)));
    EXPECT_TRUE(GetWindowLongW(sheet.m_hWnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    // How far Cancel has to move for its right edge to reach the place where Help ended.
    int dx = before[4].right - before[3].right;
    ASSERT_GT(dx, 8);
    // Cancel, Finish, Next and Back: each 8 wider, right edge at old right + dx - s + 8.
    const int order[] = {3, 2, 1, 0};
    int s = 0;
    for (int i : order) {
        // Each button is 8 wider than before, so every further one to the left moves 8 less.
        // Cancel's edges move by dx - 8 on the left and dx on the right, Finish's by dx - 16 and
        // dx - 8. Finish's right edge thus moves just as far as Cancel's left edge, and the gap
        // between them stays.
        s += 8;
        EXPECT_EQ(after[i].right, before[i].right + dx - s + 8) << i;
        EXPECT_EQ(after[i].left, before[i].left + dx - s) << i;
    }
    EXPECT_EQ(after[3].right, before[4].right); // the row ends where Help ended
    for (size_t i = 0; i + 1 < 4; ++i) // the gaps between them are kept
        EXPECT_EQ(after[i + 1].left - after[i].right, before[i + 1].left - before[i].right) << i;
}

TEST_F(CSPropertySheetExTest, AWizardWithoutHelpKeepsItsButtons)
{
    std::vector<RECT> before = plainRow(PSH_WIZARDHASFINISH);
    CSPropertySheetExTestSheet sheet(PSH_WIZARDHASFINISH);
    sheet.SetWizardMode();
    ASSERT_TRUE(sheet.Create());
    // Without PSH_HASHELP there is no Help button, so the last entry is an empty rectangle in both
    // rows and compares equal.
    EXPECT_EQ(sheet.GetDlgItem(IDHELP), nullptr);
    std::vector<RECT> after = rowOf(sheet);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].left, before[i].left) << i;
        EXPECT_EQ(after[i].right, before[i].right) << i;
    }
    EXPECT_FALSE(GetWindowLongW(sheet.m_hWnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
}

TEST_F(CSPropertySheetExTest, TheWizardHeaderIsBoldOverNormalInTheSubstitutedFace)
{
    substitute();
    CSPropertySheetExTestSheet sheet(0);
    sheet.SetWizardMode();
    ASSERT_TRUE(sheet.Create());
    CDialogHeader& header = sheet.m_pageHeader;
    ASSERT_NE(header.m_hWnd, nullptr);
    // The header takes the whole band from the top of the sheet down to this divider.
    RECT divider = placeIn(sheet.m_hWnd, sheet.GetDlgItem(PropertySheetTopDivider));
    RECT place = placeIn(sheet.m_hWnd, header.m_hWnd);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.bottom, divider.top);
    LOGFONTW title{};
    LOGFONTW subtitle{};
    ASSERT_TRUE(header.getTitleFont().GetLogFont(&title));
    ASSERT_TRUE(header.getSubtitleFont().GetLogFont(&subtitle));
    EXPECT_EQ(title.lfWeight, 700);
    EXPECT_EQ(subtitle.lfWeight, 400);
    EXPECT_EQ(std::u16string(title.lfFaceName), SubstitutedFace);
    EXPECT_EQ(std::u16string(subtitle.lfFaceName), SubstitutedFace);
    EXPECT_EQ(title.lfHeight, pointSizeToHeight(SubstitutedSize));
    // Title and subtitle share face and size; only the weight sets them apart.
    EXPECT_EQ(subtitle.lfHeight, title.lfHeight);
    EXPECT_EQ(header.getTitle(), CString(u"Source"));
    EXPECT_EQ(header.getSubtitle(), CString(u"Where the rows come from."));
    EXPECT_TRUE(sheet.first.m_fontApplied);
    EXPECT_EQ(sheet.first.m_fontCalls, 1);
    // The page uses the sheet's own font object and not a copy, so the handles are equal.
    EXPECT_EQ(fontOf(sheet.first.m_hWnd), sheet.m_sheetFont.GetSafeHandle());

    // The header follows the page in front; the page fills the area between the dividers.
    ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
    EXPECT_EQ(header.getTitle(), CString(u"Destination"));
    RECT bottom = placeIn(sheet.m_hWnd, sheet.GetDlgItem(PropertySheetBottomDivider));
    RECT page = placeIn(sheet.m_hWnd, sheet.second.m_hWnd);
    EXPECT_EQ(page.top, divider.bottom);
    EXPECT_EQ(page.bottom, bottom.top);
    EXPECT_EQ(page.right, bottom.right);
    // The second page has also had its font applied exactly once by the time it is in front.
    EXPECT_EQ(sheet.second.m_fontCalls, 1);
    sheet.DestroyWindow();
}

TEST_F(CSPropertySheetExTest, ATabbedSheetWithSubstitutionHasNoHeader)
{
    substitute();
    CSPropertySheetExTestSheet sheet(0);
    // SetWizardMode is not called, so the same pages appear under tabs. Their header texts alone
    // do not bring up a header.
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.m_pageHeader.m_hWnd, nullptr);
    EXPECT_TRUE(sheet.first.m_fontApplied);
    EXPECT_EQ(fontOf(sheet.first.m_hWnd), sheet.m_sheetFont.GetSafeHandle());
    HWND tab = sheet.GetDlgItem(PropertySheetTabControlId);
    RECT area = placeIn(sheet.m_hWnd, tab);
    // With FALSE, the message turns the tab control's outer rectangle into the area left for a
    // page, which is where the page's top left corner has to be.
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    RECT page = placeIn(sheet.m_hWnd, sheet.first.m_hWnd);
    EXPECT_EQ(page.left, area.left);
    EXPECT_EQ(page.top, area.top);
    sheet.DestroyWindow();
}

TEST_F(CSPropertySheetExTest, APageMadeAsADialogOfItsOwnCarriesTheSubstitutedFont)
{
    HWND owner = CreateWindowExW(0, u"#32770", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    // Asks the window for its font and reads the face from that, so it shows what the dialog
    // really uses and not what its template names.
    auto faceOf = [](HWND window) {
        LOGFONTW logFont{};
        GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof logFont, &logFont);
        return std::u16string(logFont.lfFaceName);
    };
    CSPropertyPageEx plain;
    ASSERT_TRUE(plain.Create(32011, CWnd::FromHandle(owner)));
    EXPECT_EQ(faceOf(plain.m_hWnd), u"Liberation Sans"); // the template's own
    plain.DestroyWindow();

    substitute();
    // The same template 32011 as above. Only the call to substitute() in between differs, so the
    // change of face comes from it.
    CSPropertyPageEx patched;
    ASSERT_TRUE(patched.Create(32011, CWnd::FromHandle(owner)));
    EXPECT_EQ(faceOf(patched.m_hWnd), SubstitutedFace);
    patched.DestroyWindow();
    CSPropertyPageEx missing;
    // There is no template 31999, and Create has to report that with substitution switched on too.
    EXPECT_FALSE(missing.Create(31999, CWnd::FromHandle(owner)));
    DestroyWindow(owner);
}

TEST_F(CSPropertySheetExTest, APersonStepsThroughTheWizardAndFinishes)
{
    CSPropertySheetEx wizard(u"Wizard");
    CSPropertySheetExTestPage first(32011, u"Source", u"");
    CSPropertySheetExTestLast last;
    wizard.AddPage(&first);
    wizard.AddPage(&last);
    wizard.SetWizardMode();
    // Enter presses Next, the default; on the last page the edit (7, 7 units in from the page at (11, 76):
    // below the 36-unit header band and its divider) takes a text and Enter presses Finish.
    EXPECT_EQ(runModal(wizard, "key Enter\nclick 100,95\ntype out.csv\nkey Enter\n"), ID_WIZFINISH);
    EXPECT_EQ(last.m_destination, CString(u"out.csv"));
    // The window is gone once the modal run ends. The text can still be read because it was copied
    // into the page object, which lives until the end of the test.
    EXPECT_EQ(wizard.m_hWnd, nullptr);
}

} // namespace
