/*
 * Tests resizable property sheets and wizards, where a change in size passes through two layouts:
 * the sheet moves its buttons and grows the tabs and the active page, and the page then lays out
 * its own controls. Pages get their windows late, so much of the code is about changes that happen
 * before a page exists and have to be made up for when it is first shown. The test page records
 * where its list was when it was registered and when it was applied, and these serve as reference
 * points. Sheets are created modeless and their posted messages handled before measuring, except
 * for one that runs modally from a script. The fixture clears the dialog font settings around each
 * test, since these are shared by the whole process.
 */
#include "widgets/resize/CSResizePropSheet.h"

#include "foundation/dialogs/DialogFontSettings.h"
#include "platform/controls/PropertySheet.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "tests/support/RegistryReading.h"
#include "tests/support/ScratchRegistry.h"
#include "widgets/resize/CSResizeDialog.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr UINT csResizeSheetLargePage = 4191;
constexpr UINT csResizeSheetSmallPage = 4192;
constexpr int csResizeSheetList = 1100;
constexpr int csResizeSheetMore = 1101;

// Client coordinates of the parent for a window that has one, so moving the sheet does not change
// the result; a window without a parent keeps its screen coordinates.
RECT csResizeSheetPlaceOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    if (HWND parent = GetParent(window))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Moves all four edges, then adds the growth to the right and bottom. {10, 20, 60, 40} with 0, 0,
// 100, 40 becomes {10, 20, 160, 80}.
RECT csResizeSheetGrown(const RECT& rect, int dx, int dy, int growX, int growY)
{
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx + growX, rect.bottom + dy + growY};
}

// A page whose list fills it and whose button keeps to the bottom right;
// it remembers where they were registered and the help requests it got.
class CSResizeSheetTestPage : public CSResizePropPage {
public:
    explicit CSResizeSheetTestPage(UINT templateId) : CSResizePropPage(templateId, 0, 0, 0) {}
    BOOL OnInitDialog() override
    {
        CSResizePropPage::OnInitDialog();
        addControl(csResizeSheetList, 1, 1, 0, 0, TRUE);
        addControl(csResizeSheetMore, 0, 0, 1, 1);
        // Taken at registration, before the page catches up with a larger sheet or a larger
        // sibling, so later places can be given as this one plus a growth.
        m_listAtInit = csResizeSheetPlaceOf(::GetDlgItem(m_hWnd, csResizeSheetList));
        return TRUE;
    }
    RECT listPlace() const { return csResizeSheetPlaceOf(::GetDlgItem(m_hWnd, csResizeSheetList)); }
    RECT morePlace() const { return csResizeSheetPlaceOf(::GetDlgItem(m_hWnd, csResizeSheetMore)); }
    // Runs when the sheet is confirmed, while the page still has its window; after a modal run
    // there is nothing left to measure.
    BOOL OnApply() override
    {
        m_listAtApply = listPlace();
        return CSResizePropPage::OnApply();
    }
    RECT m_listAtInit{};
    RECT m_listAtApply{};
    int m_helpRequests = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message != WM_COMMANDHELP)
            return CSResizePropPage::OnWndMsg(message, wParam, lParam, result);
        // The answer 77 has no meaning of its own. It is there to be recognised when it comes back
        // from a message sent to the sheet.
        ++m_helpRequests;
        *result = 77;
        return TRUE;
    }
};

class CSResizeSheetTestSheet : public CSResizePropSheet {
public:
    // The two flags left open are whether the rectangle is kept and whether the sheet has a Finish
    // button; section and entry are fixed, and the tests read the registry under those names.
    explicit CSResizeSheetTestSheet(BOOL keepRect = FALSE, BOOL hasFinish = FALSE)
        : CSResizePropSheet(0, nullptr, 0, nullptr, nullptr, nullptr, keepRect, u"Sheets", u"Sample", hasFinish)
    {
    }
    // To be called before the sheet is created, because the frame style and the visibility of the
    // grip follow from these two members.
    void fixSize()
    {
        m_widthMayGrow = FALSE;
        m_heightMayGrow = FALSE;
    }
    RECT windowRect() const
    {
        RECT rect{};
        ::GetWindowRect(m_hWnd, &rect);
        return rect;
    }
    // Keeps the top left corner and changes the size alone.
    void resizeTo(int width, int height)
    {
        RECT rect = windowRect();
        ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, width, height, SWP_NOZORDER);
    }
};

class CSResizePropSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        app.SetRegistryKey(u"Lumora Tests");
        // One settings object serves all tests, so it is cleared before as well as after, and a
        // font chosen in one test cannot change the measurements in the next.
        DialogFontSettings::getInstance()->clear();
        // Fixes the base units for this face and size at 7 by 15, so the layout with the dialog
        // font does not depend on the fonts installed.
        PinDialogFontBaseUnits(u"Resize Sheet Test Face", 9, DialogBaseUnits{7, 15});
    }
    void TearDown() override
    {
        DialogFontSettings::getInstance()->clear();
        // Frees the temporary window objects that were made for bare handles during the test, so
        // none is left for the next test to find.
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(previousResources);
    }
    static void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
            DispatchMessageW(&msg);
    }
    // Takes the common base class, so the plain sheet without resizing can be opened in the same
    // way as the resizable one.
    static void open(CPropertySheet& sheet)
    {
        ASSERT_TRUE(sheet.Create(nullptr));
        pump();
    }
    static SIZE sizeOf(const RECT& rect) { return SIZE{rect.right - rect.left, rect.bottom - rect.top}; }

    ScratchRegistry registry;
    CWinApp app{u"SheetTests"};
    HINSTANCE previousResources = nullptr;
};

TEST_F(CSResizePropSheetTest, AWizardIsSixByFiveUnitsLargerAndNeverLessThanFiftyPixelsTallerThanThat)
{
    // The same wizard without resizing, for its own size.
    CSResizeSheetTestPage plainPage(csResizeSheetLargePage);
    // The reference is a real wizard with the same page. Comparing with it leaves the extra room
    // as the only difference.
    CSPropertySheetEx plain(0u, nullptr, 0, nullptr, nullptr, nullptr);
    plain.AddPage(&plainPage);
    plain.SetWizardMode();
    open(plain);
    RECT plainRect;
    ::GetWindowRect(plain.m_hWnd, &plainRect);
    // 6 by 5 dialog units, turned into pixels with the wizard's own font; this has to happen while
    // the window still exists.
    RECT room{0, 0, 6, 5};
    ::MapDialogRect(plain.m_hWnd, &room);
    plain.DestroyWindow();

    CSResizeSheetTestPage page(csResizeSheetLargePage);
    CSResizeSheetTestSheet sheet;
    sheet.addPage(&page);
    sheet.SetWizardMode();
    open(sheet);
    const SIZE made = sizeOf(sheet.getInitialRect());
    EXPECT_EQ(made.cx, sizeOf(plainRect).cx + room.right);
    EXPECT_EQ(made.cy, sizeOf(plainRect).cy + room.bottom);
    EXPECT_EQ(sizeOf(sheet.windowRect()).cx, made.cx);
    // Asking for 40 less in width and the created height runs into both lower limits: the width
    // stays at the created value, while the height is raised to 50 more than it.
    sheet.resizeTo(made.cx - 40, made.cy);
    EXPECT_EQ(sizeOf(sheet.windowRect()).cx, made.cx);
    EXPECT_EQ(sizeOf(sheet.windowRect()).cy, made.cy + 50);
    // 70 is above the lower limit of 50, so here the height comes out as requested.
    sheet.resizeTo(made.cx + 30, made.cy + 70);
    EXPECT_EQ(sizeOf(sheet.windowRect()).cy, made.cy + 70);
    sheet.DestroyWindow();
}

TEST_F(CSResizePropSheetTest, GrowingASheetMovesItsButtonsAndGrowsTheTabsThePageAndThePagesControls)
{
    CSResizeSheetTestPage page(csResizeSheetLargePage);
    CSResizeSheetTestSheet sheet;
    sheet.addPage(&page);
    open(sheet);
    ASSERT_NE(page.m_hWnd, nullptr);
    HWND ok = ::GetDlgItem(sheet.m_hWnd, IDOK);
    // The tab control may be missing, so its handle is taken only if there is one; the check below
    // then stops the test with a clear failure.
    HWND tabs = sheet.GetTabControl() ? sheet.GetTabControl()->m_hWnd : nullptr;
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(tabs, nullptr);
    const RECT okBefore = csResizeSheetPlaceOf(ok);
    const RECT tabsBefore = csResizeSheetPlaceOf(tabs);
    const RECT pageBefore = csResizeSheetPlaceOf(page.m_hWnd);
    const RECT listBefore = page.listPlace();
    const RECT moreBefore = page.morePlace();
    const RECT gripBefore = csResizeSheetPlaceOf(::GetDlgItem(sheet.m_hWnd, static_cast<int>(CSResizeGripId)));
    const SIZE made = sizeOf(sheet.getInitialRect());

    // The change of 100 by 40 reaches the page's list through the page window: tabs, page and list
    // each grow by the full amount, while the page's button moves with its corner as the sheet's
    // OK does.
    sheet.resizeTo(made.cx + 100, made.cy + 40);
    EXPECT_EQ(csResizeSheetPlaceOf(ok), csResizeSheetGrown(okBefore, 100, 40, 0, 0));
    EXPECT_EQ(csResizeSheetPlaceOf(::GetDlgItem(sheet.m_hWnd, static_cast<int>(CSResizeGripId))),
              csResizeSheetGrown(gripBefore, 100, 40, 0, 0));
    EXPECT_EQ(csResizeSheetPlaceOf(tabs), csResizeSheetGrown(tabsBefore, 0, 0, 100, 40));
    EXPECT_EQ(csResizeSheetPlaceOf(page.m_hWnd), csResizeSheetGrown(pageBefore, 0, 0, 100, 40));
    EXPECT_EQ(page.listPlace(), csResizeSheetGrown(listBefore, 0, 0, 100, 40));
    EXPECT_EQ(page.morePlace(), csResizeSheetGrown(moreBefore, 100, 40, 0, 0));

    sheet.resizeTo(made.cx, made.cy);
    // Both layouts have to return, the sheet's and the page's; a change applied twice on the way
    // out would show here.
    EXPECT_EQ(csResizeSheetPlaceOf(ok), okBefore);
    EXPECT_EQ(page.listPlace(), listBefore);
    EXPECT_EQ(csResizeSheetPlaceOf(page.m_hWnd), pageBefore);
    sheet.DestroyWindow();
}

TEST_F(CSResizePropSheetTest, APageAddedAfterTheSheetWasResizedOpensAtTheResizedLayout)
{
    CSResizeSheetTestPage first(csResizeSheetLargePage);
    CSResizeSheetTestPage later(csResizeSheetLargePage);
    CSResizeSheetTestSheet sheet;
    sheet.addPage(&first);
    open(sheet);
    const SIZE made = sizeOf(sheet.getInitialRect());
    sheet.resizeTo(made.cx + 80, made.cy + 30);
    sheet.addPage(&later);
    // The new page has no window yet, so the 80 by 30 the sheet has already grown is kept with the
    // page until there are controls to lay out.
    EXPECT_EQ(later.getPendingSizeChange(), (SIZE{80, 30}));
    // Activating the page creates its window and applies the waiting change.
    ASSERT_TRUE(sheet.SetActivePage(&later));
    ASSERT_NE(later.m_hWnd, nullptr);
    EXPECT_EQ(later.listPlace(), csResizeSheetGrown(later.m_listAtInit, 0, 0, 80, 30));
    // Back to nothing once applied; if it were kept, a later showing would add the 80 by 30 again.
    EXPECT_EQ(later.getPendingSizeChange(), (SIZE{0, 0}));
    EXPECT_EQ(first.listPlace(), csResizeSheetGrown(first.m_listAtInit, 0, 0, 80, 30));
    sheet.DestroyWindow();
}

TEST_F(CSResizePropSheetTest, ASmallerPageGrowsToTheLargestTrackedTemplateOnItsFirstShowing)
{
    CSResizeSheetTestPage large(csResizeSheetLargePage);
    CSResizeSheetTestPage small(csResizeSheetSmallPage);
    CSResizeSheetTestSheet sheet;
    sheet.addPage(&large);
    sheet.addPage(&small);
    SIZE largeSize;
    SIZE smallSize;
    ASSERT_TRUE(large.getTemplateSize(largeSize));
    ASSERT_TRUE(small.getTemplateSize(smallSize));
    // The sheet tracks the sizes of the page templates as pages are added, before any window
    // exists.
    EXPECT_EQ(sheet.getLargestPageTemplate(), largeSize);
    open(sheet);
    ASSERT_TRUE(sheet.SetActivePage(&small));
    // The page area is as large as the largest template needs, so the small page has to make up
    // the difference. If the templates differed by 40 by 20, the list would be 40 wider and 20
    // taller than when it was registered.
    EXPECT_EQ(small.listPlace(),
              csResizeSheetGrown(small.m_listAtInit, 0, 0, largeSize.cx - smallSize.cx, largeSize.cy - smallSize.cy));
    // That is its new base: the sheet's own change comes on top of it.
    const SIZE made = sizeOf(sheet.getInitialRect());
    // With the 40 by 20 of that example, the 10 by 10 of the sheet comes on top and the list ends
    // up 50 by 30 larger, not 10 by 10.
    sheet.resizeTo(made.cx + 10, made.cy + 10);
    EXPECT_EQ(small.listPlace(), csResizeSheetGrown(small.m_listAtInit, 0, 0, largeSize.cx - smallSize.cx + 10,
                                                    largeSize.cy - smallSize.cy + 10));
    sheet.DestroyWindow();
}

TEST_F(CSResizePropSheetTest, HelpGoesToThePageInFrontAndTheRectangleIsKept)
{
    CSResizeSheetTestPage page(csResizeSheetLargePage);
    {
        CSResizeSheetTestSheet sheet(TRUE);
        sheet.addPage(&page);
        open(sheet);
        // The message goes to the sheet, and 77 is what the page answers: the request was passed
        // to the page in front and its result handed back.
        EXPECT_EQ(SendMessageW(sheet.m_hWnd, WM_COMMANDHELP, 0, 0), 77);
        EXPECT_EQ(page.m_helpRequests, 1);
        // Nothing has been written while the sheet is merely open; the value appears when it is
        // closed at a new place.
        EXPECT_EQ(registrytest::text(HKEY_CURRENT_USER, u"Software\\Lumora Tests\\SheetTests\\Sheets", u"Sample"),
                  std::nullopt);
        const SIZE made = sizeOf(sheet.getInitialRect());
        ::SetWindowPos(sheet.m_hWnd, nullptr, 12, 14, made.cx + 20, made.cy + 10, SWP_NOZORDER);
        sheet.DestroyWindow();
    }
    const auto saved = registrytest::text(HKEY_CURRENT_USER, u"Software\\Lumora Tests\\SheetTests\\Sheets", u"Sample");
    ASSERT_TRUE(saved.has_value());
    RECT rect;
    // The dialog's reader understands what the sheet wrote, so both share one format.
    ASSERT_TRUE(CSResizeDialog::readProfileRect(u"Sheets", u"Sample", rect));
    EXPECT_EQ(rect.left, 12);
    EXPECT_EQ(rect.top, 14);

    CSResizeSheetTestPage again(csResizeSheetLargePage);
    CSResizeSheetTestSheet reopened(TRUE);
    reopened.addPage(&again);
    open(reopened);
    // A second sheet with the same section and entry has to open at exactly the rectangle read
    // from the registry, corner and size.
    EXPECT_EQ(reopened.windowRect(), rect);
    EXPECT_TRUE(IsWindowVisible(reopened.m_hWnd));
    reopened.DestroyWindow();
}

TEST_F(CSResizePropSheetTest, AWizardWithTheDialogFontStretchesItsDividersAndHeaderAndLaysOutTheFontsPlaces)
{
    // Has to be set before the sheet is created: the font is applied while the windows are made,
    // and the page header comes with it. It is the face whose base units were fixed in SetUp.
    DialogFontSettings::getInstance()->setFont(CString(u"Resize Sheet Test Face"), 9);
    CSResizeSheetTestPage page(csResizeSheetLargePage);
    CSResizeSheetTestSheet sheet;
    sheet.addPage(&page);
    sheet.SetWizardMode();
    open(sheet);
    ASSERT_NE(sheet.m_pageHeader.m_hWnd, nullptr);
    EXPECT_TRUE(page.m_fontApplied);
    HWND top = ::GetDlgItem(sheet.m_hWnd, PropertySheetTopDivider);
    HWND bottom = ::GetDlgItem(sheet.m_hWnd, PropertySheetBottomDivider);
    HWND next = ::GetDlgItem(sheet.m_hWnd, ID_WIZNEXT);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(next, nullptr);
    const RECT topBefore = csResizeSheetPlaceOf(top);
    const RECT bottomBefore = csResizeSheetPlaceOf(bottom);
    const RECT nextBefore = csResizeSheetPlaceOf(next);
    const RECT headerBefore = csResizeSheetPlaceOf(sheet.m_pageHeader.m_hWnd);
    // Where the font put the page's controls is their base now.
    const RECT listBefore = page.listPlace();
    // Applying the font moves the controls after they were registered, so their base has to be
    // taken again; with the template places as base, the first resize would undo the font's
    // layout.
    EXPECT_EQ(page.getLayout().findControl(csResizeSheetList)->m_baseRect, listBefore);
    const SIZE made = sizeOf(sheet.getInitialRect());

    // 60 is more than the 50 by which a wizard is at least taller than created, so the full change
    // takes effect.
    sheet.resizeTo(made.cx + 100, made.cy + 60);
    // Four kinds of anchoring again: the top divider and the header only widen, the bottom divider
    // widens and moves down, and the Next button moves with the corner.
    EXPECT_EQ(csResizeSheetPlaceOf(top), csResizeSheetGrown(topBefore, 0, 0, 100, 0));
    EXPECT_EQ(csResizeSheetPlaceOf(bottom), csResizeSheetGrown(bottomBefore, 0, 60, 100, 0));
    EXPECT_EQ(csResizeSheetPlaceOf(next), csResizeSheetGrown(nextBefore, 100, 60, 0, 0));
    EXPECT_EQ(csResizeSheetPlaceOf(sheet.m_pageHeader.m_hWnd), csResizeSheetGrown(headerBefore, 0, 0, 100, 0));
    EXPECT_EQ(page.listPlace(), csResizeSheetGrown(listBefore, 0, 0, 100, 60));
    sheet.DestroyWindow();
}

TEST_F(CSResizePropSheetTest, ASheetThatMayNotGrowHidesItsGripAndKeepsItsSize)
{
    CSResizeSheetTestPage page(csResizeSheetLargePage);
    CSResizeSheetTestSheet sheet(FALSE, TRUE);
    // Asking for a Finish button sets two flags in the sheet header, the button itself and the
    // absence of Apply; both are there before the sheet is created.
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_WIZARDHASFINISH);
    sheet.fixSize();
    sheet.addPage(&page);
    open(sheet);
    HWND grip = ::GetDlgItem(sheet.m_hWnd, static_cast<int>(CSResizeGripId));
    // The grip is made even for a fixed sheet and only hidden, so the test expects it to exist but
    // not to be visible.
    ASSERT_NE(grip, nullptr);
    EXPECT_FALSE(IsWindowVisible(grip));
    EXPECT_FALSE(GetWindowLongW(sheet.m_hWnd, GWL_STYLE) & WS_THICKFRAME);
    const RECT made = sheet.getInitialRect();
    // Without growth in either direction, the created size is the upper limit as well as the lower
    // one.
    sheet.resizeTo(sizeOf(made).cx + 50, sizeOf(made).cy + 50);
    EXPECT_EQ(sizeOf(sheet.windowRect()), sizeOf(made));
    sheet.DestroyWindow();

    // The counterpart with growth allowed, which shows that the missing frame and the hidden grip
    // come from the fixed size.
    CSResizeSheetTestPage growingPage(csResizeSheetLargePage);
    CSResizeSheetTestSheet growing;
    EXPECT_FALSE(growing.m_psh.dwFlags & PSH_WIZARDHASFINISH);
    growing.addPage(&growingPage);
    open(growing);
    EXPECT_TRUE(IsWindowVisible(::GetDlgItem(growing.m_hWnd, static_cast<int>(CSResizeGripId))));
    EXPECT_TRUE(GetWindowLongW(growing.m_hWnd, GWL_STYLE) & WS_THICKFRAME);
    growing.DestroyWindow();
}

TEST_F(CSResizePropSheetTest, ASheetOpenedAgainLaysOutOnlyItsNewWindows)
{
    CSResizeSheetTestPage large(csResizeSheetLargePage);
    CSResizeSheetTestPage small(csResizeSheetSmallPage);
    CSResizeSheetTestSheet sheet;
    sheet.addPage(&large);
    sheet.addPage(&small);
    SIZE largeSize;
    SIZE smallSize;
    ASSERT_TRUE(large.getTemplateSize(largeSize));
    ASSERT_TRUE(small.getTemplateSize(smallSize));
    // What the small page has to make up when it is first shown. It must come out the same in both
    // runs, so it is computed once from the templates.
    const SIZE growth{largeSize.cx - smallSize.cx, largeSize.cy - smallSize.cy};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        open(sheet);
        // Counted right after opening, as the reference for this run: neither showing another page
        // nor resizing may add records to the sheet's layout.
        const size_t records = sheet.getLayout().getCount();
        ASSERT_TRUE(sheet.SetActivePage(&small));
        EXPECT_EQ(small.listPlace(), csResizeSheetGrown(small.m_listAtInit, 0, 0, growth.cx, growth.cy));
        // The list and the button. Records kept from the first run would make this 4 in the
        // second.
        EXPECT_EQ(small.getLayout().getCount(), 2u);
        const SIZE made = sizeOf(sheet.getInitialRect());
        sheet.resizeTo(made.cx + 30, made.cy + 20);
        EXPECT_EQ(small.listPlace(),
                  csResizeSheetGrown(small.m_listAtInit, 0, 0, growth.cx + 30, growth.cy + 20));
        EXPECT_EQ(sheet.getLayout().getCount(), records);
        sheet.DestroyWindow();
        // Closing drops any change still waiting, so the next run does not start with the 30 by 20
        // of this one.
        EXPECT_EQ(small.getPendingSizeChange(), (SIZE{0, 0}));
    }
}

TEST_F(CSResizePropSheetTest, AUserDraggingTheSheetLargerGetsThePageLaidOutForIt)
{
    // A first sheet is opened modeless to learn the created size and the list's place, which the
    // script for the modal run needs beforehand.
    CSResizeSheetTestPage probePage(csResizeSheetLargePage);
    CSResizeSheetTestSheet probe;
    probe.addPage(&probePage);
    open(probe);
    const SIZE made = sizeOf(probe.getInitialRect());
    const RECT list = probePage.listPlace();
    probe.DestroyWindow();

    CSResizeSheetTestPage page(csResizeSheetLargePage);
    CSResizeSheetTestSheet sheet;
    sheet.addPage(&page);
    InputDriver driver;
    // Asks for a size below the minimum, then for 90 by 35 more than created, and clicks control
    // 1, which is IDOK and makes the page record its list in OnApply.
    std::istringstream script("size 20,20\nsize " + std::to_string(made.cx + 90) + "," + std::to_string(made.cy + 35) +
                              "\nclick 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The driver is local to the test, so the earlier source goes back in as soon as the modal run
    // ends.
    SetEventSource(previous);
    EXPECT_EQ(page.m_listAtApply, csResizeSheetGrown(list, 0, 0, 90, 35));
}

} // namespace
