/*
 * Opens property sheets and wizards from the module's dialog templates and checks what the pages
 * are told, which page is in front and where the controls lie. The pages share one dialog
 * procedure, which notes every notification in a global record and answers from a table there, so
 * a test steers a page by setting an answer before it presses a button. Sheets opened through the
 * fixture are modeless and driven by sent messages; the last test runs a modal one from scripted
 * input.
 */
#include "platform/controls/PropertySheet.h"

#include "platform/controls/StandardControls.h"
#include "platform/controls/TabControl.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The page is the number given as its lParam, counted from 1 in these tests, while the sheet's own
// indexes start at 0.
struct PropertySheetTestNote {
    LPARAM page;
    UINT code;
    LPARAM lParam;
    // Lets whole lists of notes be compared; page, code and lParam must all match.
    bool operator==(const PropertySheetTestNote&) const = default;
};

// What the pages heard and how they answer, by page (the structure's lParam) and code.
struct PropertySheetTestRecord {
    std::vector<PropertySheetTestNote> notes;
    // A pair that is absent answers 0, which agrees to what was asked. An answer stays in force
    // until the test clears it, however often the page is asked.
    std::map<std::pair<LPARAM, UINT>, LRESULT> answers;
    // Pages in the order their windows were made, which need not be the order of the sheet.
    std::vector<LPARAM> inits;
    // The note of the options page (control 1112) when it was applied.
    std::u16string appliedNote;
};
PropertySheetTestRecord propertySheetTestRecord;

INT_PTR propertySheetTestPageProcedure(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // For a property page, WM_INITDIALOG carries a pointer to the page's structure. The number
        // is put into the window because later messages no longer bring that structure;
        // currentPage() reads it from the same place.
        LPARAM which = reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam;
        SetWindowLongPtrW(page, GWLP_USERDATA, which);
        propertySheetTestRecord.inits.push_back(which);
        // TRUE leaves it to the dialog code to focus the first control, which the focus checks
        // below depend on.
        return TRUE;
    }
    if (message != WM_NOTIFY)
        return FALSE;
    const auto* notification = reinterpret_cast<const PSHNOTIFY*>(lParam);
    LPARAM which = GetWindowLongPtrW(page, GWLP_USERDATA);
    // Noted before the answer is looked up, so refused requests appear in the list as well.
    propertySheetTestRecord.notes.push_back({which, notification->hdr.code, notification->lParam});
    // Only a page that has control 1112 sets the note; the others leave it as it is. The text must
    // be read now, since the page's window is gone once a modal sheet returns.
    if (notification->hdr.code == PSN_APPLY && GetDlgItem(page, 1112)) {
        char16_t note[32] = {};
        GetDlgItemTextW(page, 1112, note, 32);
        propertySheetTestRecord.appliedNote = note;
    }
    auto found = propertySheetTestRecord.answers.find({which, notification->hdr.code});
    // The return value of a dialog procedure only says that the message was handled; the answer
    // itself travels in DWLP_MSGRESULT. It is written every time, 0 included, so that an earlier
    // refusal does not linger.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, found == propertySheetTestRecord.answers.end() ? 0 : found->second);
    return TRUE;
}

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        propertySheetTestRecord = PropertySheetTestRecord{};
    }
    void TearDown() override
    {
        // The sheet is null when opening failed or the test never used open().
        if (sheet && IsWindow(sheet))
            DestroyWindow(sheet);
    }
    static PROPSHEETPAGEW page(WORD id, LPARAM which)
    {
        PROPSHEETPAGEW made;
        made.hInstance = ModuleInstanceHandle();
        made.pszTemplate = MAKEINTRESOURCEW(id);
        made.pfnDlgProc = propertySheetTestPageProcedure;
        made.lParam = which;
        return made;
    }
    HWND open(DWORD flags, std::vector<PROPSHEETPAGEW> pages, UINT start = 0)
    {
        // The header only points at the pages, so they are kept in a member that lasts as long as
        // the fixture.
        m_pages = std::move(pages);
        PROPSHEETHEADERW header;
        // PSH_PROPSHEETPAGE says that ppsp is an array of structures and not of handles.
        // PSH_MODELESS makes PropertySheetW return the sheet's window at once, which is why its
        // result can be cast below.
        header.dwFlags = flags | PSH_PROPSHEETPAGE | PSH_MODELESS;
        header.hInstance = ModuleInstanceHandle();
        header.pszCaption = u"Sample sheet";
        header.nPages = static_cast<UINT>(m_pages.size());
        header.nStartPage = start;
        header.ppsp = m_pages.data();
        sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
        return sheet;
    }
    HWND tabbed(UINT start = 0) { return open(0, {page(32001, 1), page(32002, 2)}, start); }
    HWND wizard(DWORD flags = PSH_WIZARD97) { return open(flags, {page(32011, 1), page(32012, 2)}); }
    HWND current() const { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
    LPARAM currentPage() const { return GetWindowLongPtrW(current(), GWLP_USERDATA); }
    HWND pageWindow(int index) const
    {
        // Null for a page that has not been shown yet, as pages are made on first use.
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
    }
    RECT clientRectOf(HWND window) const
    {
        RECT rect;
        GetWindowRect(window, &rect);
        // Both corners are converted in one call as two points, from the screen (null) to the
        // sheet's client area.
        MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    void click(int id) const
    {
        // The command goes straight to the sheet and past the button, so whether the button is
        // enabled is not looked at on the way. PSM_PRESSBUTTON is used where that matters.
        SendMessageW(sheet, WM_COMMAND, MAKELONG(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(sheet, id)));
    }
    std::vector<UINT> codesOf(LPARAM which) const
    {
        std::vector<UINT> codes;
        for (const PropertySheetTestNote& note : propertySheetTestRecord.notes)
            if (note.page == which)
                codes.push_back(note.code);
        return codes;
    }
    HWND sheet = nullptr;

private:
    std::vector<PROPSHEETPAGEW> m_pages;
};

TEST_F(PropertySheetTest, ATabbedSheetOpensOnItsStartPageInsideTheTabsDisplayArea)
{
    // Index 1 is the page whose lParam is 2, so the first page is never made in this test.
    ASSERT_NE(tabbed(1), nullptr);
    HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    ASSERT_EQ(tab, GetDlgItem(sheet, PropertySheetTabControlId));
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
    char16_t caption[32] = {};
    TCITEMW item;
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 32;
    SendMessageW(tab, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::u16string(caption), u"General"); // the template's caption without PSP_USETITLE
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(currentPage(), 2);
    EXPECT_EQ(pageWindow(0), nullptr); // made only when first shown
    EXPECT_EQ(propertySheetTestRecord.inits, (std::vector<LPARAM>{2}));
    EXPECT_EQ(codesOf(2), (std::vector<UINT>{PSN_SETACTIVE}));

    // The page covers the display area, which is as large as the larger page (180 x 70 dialog units).
    RECT display = clientRectOf(tab);
    // With FALSE the message turns the control's rectangle into the area left for the page. Both
    // rectangles are in the sheet's client coordinates and can be compared directly.
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    RECT shown = clientRectOf(current());
    EXPECT_EQ(shown.left, display.left);
    EXPECT_EQ(shown.top, display.top);
    EXPECT_EQ(shown.right, display.right);
    EXPECT_EQ(shown.bottom, display.bottom);
    EXPECT_EQ(shown.right - shown.left, 270); // 180 units of 6 / 4 pixels
    EXPECT_EQ(shown.bottom - shown.top, 114); // 70 units of 13 / 8 pixels, rounded
    EXPECT_TRUE(IsWindowVisible(current()));

    // The buttons: no Help without PSH_HASHELP, Apply off until a page changes.
    EXPECT_NE(GetDlgItem(sheet, IDOK), nullptr);
    EXPECT_NE(GetDlgItem(sheet, IDCANCEL), nullptr);
    EXPECT_EQ(GetDlgItem(sheet, IDHELP), nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessageW(sheet, DM_GETDEFID, 0, 0))), IDOK);
    EXPECT_EQ(GetDlgItem(sheet, PropertySheetBottomDivider), nullptr);
}

TEST_F(PropertySheetTest, APageThatRefusesToBeLeftStaysInFront)
{
    ASSERT_NE(tabbed(), nullptr);
    // The first page now refuses three ways out: a message to the sheet, a step of the tabs, and
    // OK.
    propertySheetTestRecord.answers[{1, PSN_KILLACTIVE}] = TRUE;
    HWND tab = GetDlgItem(sheet, PropertySheetTabControlId);
    EXPECT_FALSE(SendMessageW(sheet, PSM_SETCURSEL, 1, 0));
    EXPECT_FALSE(StepTabSelection(tab, 1)); // the tab control asks the sheet first
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(currentPage(), 1);
    click(IDOK); // OK asks too, and the sheet stays open
    // The result stays -1 for as long as the sheet is open.
    EXPECT_EQ(SendMessageW(sheet, PSM_GETRESULT, 0, 0), -1);
    // The second page was never shown, so it has no window that could have heard anything.
    EXPECT_EQ(codesOf(2), std::vector<UINT>{});

    propertySheetTestRecord.answers.clear();
    EXPECT_EQ(GetParent(GetFocus()), current()); // the page's first control
    EXPECT_TRUE(StepTabSelection(tab, 1));
    EXPECT_EQ(currentPage(), 2);
    EXPECT_EQ(GetParent(GetFocus()), current()); // a page made now takes the focus as a dialog does
    // With two tabs a step forward from the last goes round to the first. That page already
    // exists, so unlike the step before, the focus is not set inside it.
    EXPECT_TRUE(StepTabSelection(tab, 1));
    EXPECT_EQ(GetFocus(), tab); // the focus of the hidden page goes to the tabs
    EXPECT_TRUE(StepTabSelection(tab, 1));
    EXPECT_FALSE(IsWindowVisible(pageWindow(0)));
    EXPECT_EQ(SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(current()), 0), 1);
    EXPECT_EQ(SendMessageW(sheet, PSM_IDTOINDEX, 0, 32002), 1);
    EXPECT_EQ(SendMessageW(sheet, PSM_INDEXTOID, 0, 0), 32001);
}

TEST_F(PropertySheetTest, OkAppliesEveryMadePageAndAnInvalidOneIsBroughtToFront)
{
    ASSERT_NE(tabbed(), nullptr);
    // Showing the second page makes it, so that both pages are there to be applied.
    SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
    propertySheetTestRecord.notes.clear();
    propertySheetTestRecord.answers[{1, PSN_APPLY}] = PSNRET_INVALID_NOCHANGEPAGE;
    click(IDOK);
    // The second page was in front when OK was pressed; the refusal brought the first one forward.
    EXPECT_EQ(currentPage(), 1);
    EXPECT_EQ(SendMessageW(sheet, PSM_GETRESULT, 0, 0), -1);

    propertySheetTestRecord.answers.clear();
    propertySheetTestRecord.notes.clear();
    click(IDOK);
    // PSN_KILLACTIVE goes only to the page in front, now the first, and PSN_APPLY then goes to
    // both in sheet order. Its lParam is TRUE because OK also closes the sheet.
    EXPECT_EQ(propertySheetTestRecord.notes,
              (std::vector<PropertySheetTestNote>{{1, PSN_KILLACTIVE, 0}, {1, PSN_APPLY, TRUE}, {2, PSN_APPLY, TRUE}}));
    EXPECT_EQ(SendMessageW(sheet, PSM_GETRESULT, 0, 0), IDOK);
    EXPECT_EQ(current(), nullptr); // the owner may destroy the sheet now
}

TEST_F(PropertySheetTest, ApplyFollowsTheChangedPagesAndCancelResetsThem)
{
    ASSERT_NE(tabbed(), nullptr);
    HWND apply = GetDlgItem(sheet, ID_APPLY_NOW);
    SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(current()), 0);
    EXPECT_TRUE(IsWindowEnabled(apply));
    SendMessageW(sheet, PSM_UNCHANGED, reinterpret_cast<WPARAM>(current()), 0);
    EXPECT_FALSE(IsWindowEnabled(apply));
    // Marked as changed once more, since a disabled Apply could not be pressed.
    SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(current()), 0);
    propertySheetTestRecord.notes.clear();
    EXPECT_TRUE(SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0));
    EXPECT_EQ(codesOf(1), (std::vector<UINT>{PSN_KILLACTIVE, PSN_APPLY}));
    EXPECT_EQ(propertySheetTestRecord.notes.back().lParam, FALSE); // Apply, not OK
    EXPECT_FALSE(IsWindowEnabled(apply));
    EXPECT_FALSE(SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0)); // disabled: not pressed
    // 42 is none of the PSBTN_ numbers.
    EXPECT_FALSE(SendMessageW(sheet, PSM_PRESSBUTTON, 42, 0));

    propertySheetTestRecord.notes.clear();
    // TRUE to PSN_QUERYCANCEL keeps the sheet open.
    propertySheetTestRecord.answers[{1, PSN_QUERYCANCEL}] = TRUE;
    click(IDCANCEL);
    EXPECT_EQ(SendMessageW(sheet, PSM_GETRESULT, 0, 0), -1);
    propertySheetTestRecord.answers.clear();
    click(IDCANCEL);
    // Asked at both attempts, but told to reset only after it had agreed.
    EXPECT_EQ(codesOf(1), (std::vector<UINT>{PSN_QUERYCANCEL, PSN_QUERYCANCEL, PSN_RESET}));
    EXPECT_EQ(SendMessageW(sheet, PSM_GETRESULT, 0, 0), IDCANCEL);
}

TEST_F(PropertySheetTest, PagesCanBeAddedAndRemovedWhileTheSheetIsOpen)
{
    ASSERT_NE(tabbed(), nullptr);
    PROPSHEETPAGEW extra = page(32011, 3);
    extra.dwFlags = PSP_USETITLE;
    std::u16string title = u"Extra";
    extra.pszTitle = title.c_str();
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&extra);
    ASSERT_NE(handle, nullptr);
    title = u"Changed"; // the page keeps its own copy
    EXPECT_TRUE(SendMessageW(sheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle)));
    EXPECT_FALSE(SendMessageW(sheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle))); // not twice
    HWND tab = GetDlgItem(sheet, PropertySheetTabControlId);
    ASSERT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    char16_t caption[32] = {};
    TCITEMW item;
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 32;
    SendMessageW(tab, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::u16string(caption), u"Extra");
    EXPECT_EQ(SendMessageW(sheet, PSM_INDEXTOPAGE, 2, 0), reinterpret_cast<LRESULT>(handle));
    // The index given is 0, yet the page with the handle comes to the front: a handle counts
    // before the index.
    EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 0, reinterpret_cast<LPARAM>(handle)));
    EXPECT_EQ(currentPage(), 3);

    // Removing the page in front shows its neighbour; its window goes with it.
    HWND removed = current();
    SendMessageW(sheet, PSM_REMOVEPAGE, 2, 0);
    EXPECT_FALSE(IsWindow(removed));
    EXPECT_EQ(currentPage(), 2);
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
    // The page in front stays the same, but its index falls from 1 to 0.
    SendMessageW(sheet, PSM_REMOVEPAGE, 0, 0); // one before the current page
    EXPECT_EQ(currentPage(), 2);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
    // A page that has been removed no longer has an index.
    EXPECT_EQ(SendMessageW(sheet, PSM_PAGETOINDEX, 0, reinterpret_cast<LPARAM>(handle)), -1);
}

TEST_F(PropertySheetTest, AWizardStepsWithBackAndNextAndEndsWithFinish)
{
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(GetDlgItem(sheet, PropertySheetTabControlId), nullptr);
    HWND top = GetDlgItem(sheet, PropertySheetTopDivider);
    HWND bottom = GetDlgItem(sheet, PropertySheetBottomDivider);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    RECT page = clientRectOf(current());
    RECT frame;
    GetClientRect(sheet, &frame);
    EXPECT_EQ(clientRectOf(bottom).left, 0);
    EXPECT_EQ(clientRectOf(bottom).right, frame.right); // across the whole frame
    EXPECT_GT(page.top, clientRectOf(top).bottom);
    EXPECT_LT(page.bottom, clientRectOf(bottom).top);
    HWND next = GetDlgItem(sheet, ID_WIZNEXT);
    HWND finish = GetDlgItem(sheet, ID_WIZFINISH);
    EXPECT_EQ(clientRectOf(finish).left, clientRectOf(next).left); // Finish shares Next's place
    EXPECT_FALSE(IsWindowVisible(finish));
    EXPECT_EQ(GetDlgItem(sheet, IDOK), nullptr);

    // -1 keeps the wizard on its page.
    propertySheetTestRecord.answers[{1, PSN_WIZNEXT}] = -1;
    click(ID_WIZNEXT);
    EXPECT_EQ(currentPage(), 1);
    propertySheetTestRecord.answers.clear();
    click(ID_WIZNEXT);
    EXPECT_EQ(currentPage(), 2);
    // The first PSN_WIZNEXT was refused and the second accepted. PSN_KILLACTIVE follows only the
    // accepted one, so a page that stays is not told that it is being left.
    EXPECT_EQ(codesOf(1), (std::vector<UINT>{PSN_SETACTIVE, PSN_WIZNEXT, PSN_WIZNEXT, PSN_KILLACTIVE}));
    click(ID_WIZBACK);
    EXPECT_EQ(currentPage(), 1);
    propertySheetTestRecord.answers[{1, PSN_WIZNEXT}] = 32012; // a page named by its template id
    click(ID_WIZNEXT);
    EXPECT_EQ(currentPage(), 2);

    // Finish takes over from Next: it shows in the same place and becomes the default button.
    SendMessageW(sheet, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
    EXPECT_TRUE(IsWindowVisible(finish));
    EXPECT_FALSE(IsWindowVisible(next));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessageW(sheet, DM_GETDEFID, 0, 0))), ID_WIZFINISH);
    // With neither PSWIZB_NEXT nor PSWIZB_FINISH there is no way forward: Finish is hidden and
    // Next is disabled, so pressing Next by message is refused too.
    SendMessageW(sheet, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK);
    EXPECT_FALSE(IsWindowVisible(finish));
    EXPECT_FALSE(IsWindowEnabled(next));
    EXPECT_FALSE(SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0));
    // Setting the text also changes the buttons: Finish is shown although the flags above left it
    // out, and Back goes.
    SendMessageW(sheet, PSM_SETFINISHTEXTW, 0, reinterpret_cast<LPARAM>(u"Done"));
    EXPECT_TRUE(IsWindowVisible(finish));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, ID_WIZBACK)));

    // TRUE refuses to finish. The press itself still answers TRUE, so only PSM_GETRESULT tells
    // whether the wizard has ended.
    propertySheetTestRecord.answers[{2, PSN_WIZFINISH}] = TRUE;
    EXPECT_TRUE(SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0));
    EXPECT_EQ(SendMessageW(sheet, PSM_GETRESULT, 0, 0), -1);
    propertySheetTestRecord.answers.clear();
    EXPECT_TRUE(SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0));
    EXPECT_EQ(SendMessageW(sheet, PSM_GETRESULT, 0, 0), ID_WIZFINISH);
}

TEST_F(PropertySheetTest, AWizardStepsOverAPageThatRefusesToBeShown)
{
    // The first and third page share a template and differ only in their lParam.
    ASSERT_NE(open(PSH_WIZARD, {page(32011, 1), page(32012, 2), page(32011, 3)}), nullptr);
    // -1 to PSN_SETACTIVE refuses to be shown, and the wizard tries the next page in the same
    // direction: Next goes from 1 past 2 to 3, and Back from 3 past 2 to 1.
    propertySheetTestRecord.answers[{2, PSN_SETACTIVE}] = -1;
    click(ID_WIZNEXT);
    EXPECT_EQ(currentPage(), 3);
    // The page was made in order to be asked, and has to be hidden again after it refused.
    EXPECT_FALSE(IsWindowVisible(pageWindow(1)));
    EXPECT_FALSE(IsWindowVisible(pageWindow(0)));
    click(ID_WIZBACK);
    EXPECT_EQ(currentPage(), 1);

    // With every page ahead refusing there is nowhere to go: the first stays in front.
    propertySheetTestRecord.answers[{3, PSN_SETACTIVE}] = -1;
    click(ID_WIZNEXT);
    EXPECT_EQ(currentPage(), 1);
    // The first page was left before the others were asked, so it has to be visible again and not
    // merely current.
    EXPECT_TRUE(IsWindowVisible(current()));
    // A tabbed sheet shows the page it was asked for, whatever the page answers.
    EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 1, 0));
    EXPECT_EQ(currentPage(), 2);
}

TEST_F(PropertySheetTest, APlainWizardHasNoTopDividerAndHelpOnlyWhenAsked)
{
    // PSH_WIZARDHASFINISH gives Finish a place of its own right of Next, where it is visible from
    // the first page on.
    ASSERT_NE(wizard(PSH_WIZARD | PSH_WIZARDHASFINISH | PSH_HASHELP), nullptr);
    EXPECT_EQ(GetDlgItem(sheet, PropertySheetTopDivider), nullptr);
    EXPECT_NE(GetDlgItem(sheet, PropertySheetBottomDivider), nullptr);
    HWND finish = GetDlgItem(sheet, ID_WIZFINISH);
    HWND help = GetDlgItem(sheet, IDHELP);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(IsWindowVisible(finish)); // with its own place
    EXPECT_LT(clientRectOf(GetDlgItem(sheet, ID_WIZNEXT)).right, clientRectOf(finish).left);
    EXPECT_LT(clientRectOf(GetDlgItem(sheet, IDCANCEL)).right, clientRectOf(help).left);
    click(IDHELP);
    EXPECT_EQ(codesOf(1).back(), PSN_HELP);
}

TEST_F(PropertySheetTest, BadHeadersAndPagesAreRefused)
{
    PROPSHEETHEADERW header;
    header.dwSize = 12;
    EXPECT_EQ(PropertySheetW(&header), -1);
    EXPECT_EQ(PropertySheetW(nullptr), -1);
    // The right size is put back so that only the page count can be the reason for the next
    // refusal.
    header.dwSize = sizeof(PROPSHEETHEADERW);
    header.nPages = MAXPROPPAGES + 1;
    EXPECT_EQ(PropertySheetW(&header), -1);

    PROPSHEETPAGEW bad = page(32001, 1);
    // Not the size of the structure, so the page is refused before its other fields matter.
    bad.dwSize = 36;
    EXPECT_EQ(CreatePropertySheetPageW(&bad), nullptr);
    bad = page(32001, 1);
    // Asks for a template in memory in place of a resource.
    bad.dwFlags = PSP_DLGINDIRECT;
    EXPECT_EQ(CreatePropertySheetPageW(&bad), nullptr);
    EXPECT_FALSE(DestroyPropertySheetPage(nullptr));

    // A page whose template is missing fails the whole sheet; without a driver a modal sheet cancels at once.
    EXPECT_EQ(open(0, {page(32001, 1), page(31999, 2)}), nullptr);
    std::vector<PROPSHEETPAGEW> pages = {page(32001, 1)};
    // The header is used again, now without PSH_MODELESS and with a valid page count, which makes
    // the sheet modal.
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.nPages = 1;
    header.ppsp = pages.data();
    EXPECT_EQ(PropertySheetW(&header), IDCANCEL);
    // Not even the good first page of the failed sheet was made, nor that of the modal one.
    EXPECT_TRUE(propertySheetTestRecord.inits.empty());
}

TEST_F(PropertySheetTest, APersonClicksATabTypesAndPressesEnter)
{
    std::vector<PROPSHEETPAGEW> pages = {page(32001, 1), page(32002, 2)};
    PROPSHEETHEADERW header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.hInstance = ModuleInstanceHandle();
    header.nPages = 2;
    header.ppsp = pages.data();
    // The script in numbers: the second tab starts at 11 + 2 + 54 = 67, so a click at x = 80 hits
    // it. The edit lies 7 * 6 / 4 = 10.5, rounded to 11, right of the page and 22 * 13 / 8 =
    // 35.75, rounded to 36, below its top: 15 + 11 = 26 and 37 + 36 = 73, so the click at (60, 80)
    // lands in it.
    InputDriver driver;
    // The second tab lies right of the first ("General": 7 * 6 + 12 = 54 pixels from x = 2) in a tab
    // control at (11, 11) of the sheet; the note's edit starts at (26, 73): the page at (15, 37) and the
    // edit at 7, 22 dialog units in it. Control+Tab goes round to the first tab and back.
    std::istringstream script("click 80,20\nclick 60,80\ntype note\nkey Control+Tab\nkey Control+Tab\nkey Enter\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    // Has to be in place before the call below, because a modal sheet takes its input inside
    // PropertySheetW and returns only when it is closed.
    EventSource* previous = SetEventSource(&driver);
    EXPECT_EQ(PropertySheetW(&header), IDOK);
    SetEventSource(previous);
    EXPECT_EQ(propertySheetTestRecord.appliedNote, u"note");
    // Active on opening, left by the click on the second tab, back with the first Control+Tab,
    // left with the second, and applied by Enter, which presses OK.
    EXPECT_EQ(codesOf(1), (std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE, PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY}));
    // Runs one step behind the first page: shown by the click and by the second Control+Tab, left
    // by the first and by OK, then applied.
    EXPECT_EQ(codesOf(2), (std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE, PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY}));
}

} // namespace
