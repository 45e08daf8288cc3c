/*
 * Checks how a menu manager attached to a frame turns a pop-up's items into owner-drawn ones, and
 * makes them plain again when the menu loop ends. Some tests send the frame the menu messages
 * directly and inspect the item records; others run the real tracking loop with input queued
 * beforehand, and read pixels through a callback at each paint. The event source, renderer, pop-up
 * procedure and callback are process-wide, so each test installs its own and TearDown undoes them.
 * Records may be read only while the menu is converted.
 */
#include "widgets/menus/CCoolMenuManager.h"

#include "platform/controls/PopupMenuControl.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT coolMenuTestSave = 57603;
constexpr UINT coolMenuTestOpen = 57601;
constexpr UINT coolMenuTestOptions = 57602;
constexpr UINT coolMenuTestRuler = 57604;
constexpr UINT coolMenuTestToggle = 43101;
// Stands only in the image strip; no item of the test menu uses it.
constexpr UINT coolMenuTestAdd = 45540;

// Run at each paint of the open pop-up, after it drew.
std::function<void(HWND popup)> coolMenuTestWhileOpen;

LRESULT coolMenuTestFrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// The pop-up's own procedure, with a look at each picture it painted.
LRESULT coolMenuTestPopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The real procedure runs first, so the callback finds a finished picture; its result is
    // returned unchanged, and the callback can't alter the handling of the message.
    LRESULT result = PopupMenuProcedure(window, message, wParam, lParam);
    if (message == WM_PAINT && coolMenuTestWhileOpen)
        coolMenuTestWhileOpen(window);
    return result;
}

// A frame with the save command on Ctrl+S and then F12, hooked by a
// manager that has the workshop's strip of images, and a pop-up of: Save,
// a separator, Open and Options (both marking O), a checked Ruler, the
// toggle command (which has an image), and an item of another party's data.
class CCoolMenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // Pop-ups reach the callback only through this procedure, so it is in place before a test
        // can open one.
        previousProcedure = SetPopupMenuProcedure(coolMenuTestPopupProcedure);
        coolMenuTestWhileOpen = nullptr;
        AfxSetResourceHandle(ModuleInstanceHandle());
        previousSource = SetEventSource(&driver);
        previousRenderer = SetWindowRenderer(&renderer);
        WNDCLASSEXW frameClass;
        frameClass.lpfnWndProc = coolMenuTestFrameProcedure;
        frameClass.lpszClassName = u"LumoraCoolMenuTestFrame";
        ASSERT_NE(RegisterClassExW(&frameClass), 0);
        HWND window = CreateWindowExW(0, u"LumoraCoolMenuTestFrame", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                      nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(frame.SubclassWindow(window));
        SetFocus(window);
        // The order of the entries matters: Ctrl+S stands before F12 for the same command, and the
        // tests expect the text to name F12 first.
        const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(coolMenuTestSave)},
                                 {FVIRTKEY, 0x7B, static_cast<WORD>(coolMenuTestSave)},
                                 {FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(coolMenuTestOpen)}};
        accelerators = CreateAcceleratorTableW(entries, 3);
        frame.m_hAccelTable = accelerators;
        manager.attachFrame(&frame);
        // Each place in the strip belongs to one command, and the 0 in the second place leaves
        // that image without one. Four places therefore give three usable images, with the toggle
        // command at index 0.
        const UINT strip[] = {coolMenuTestToggle, 0, coolMenuTestAdd, 45541};
        manager.addImageStrip(16916, nullptr, 16, 15, strip, 4);
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, coolMenuTestSave, u"&Save");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        // Open already has text after a tab, which shows whether a shortcut mode replaces it or
        // leaves it.
        AppendMenuW(menu, MF_STRING, coolMenuTestOpen, u"&Open\tOld");
        AppendMenuW(menu, MF_STRING, coolMenuTestOptions, u"&Options");
        AppendMenuW(menu, MF_STRING | MF_CHECKED, coolMenuTestRuler, u"&Ruler");
        AppendMenuW(menu, MF_STRING, coolMenuTestToggle, u"&Toggle properties display");
        AppendMenuW(menu, MF_STRING, 99, u"&Foreign");
        MENUITEMINFOW foreign;
        // Only the data is set, so the item stays a plain string item whose data is not one of the
        // manager's records.
        foreign.fMask = MIIM_DATA;
        foreign.dwItemData = 0x5151;
        SetMenuItemInfoW(menu, 99, FALSE, &foreign);
    }
    void TearDown() override
    {
        DestroyMenu(menu);
        // The window goes before the accelerator table its frame refers to, and before its class,
        // which can't be unregistered while a window uses it.
        frame.DestroyWindow();
        DestroyAcceleratorTable(accelerators);
        UnregisterClassW(u"LumoraCoolMenuTestFrame", nullptr);
        // Renderer and driver are members of this fixture, so the globals must stop pointing at
        // them before it is destroyed.
        SetWindowRenderer(previousRenderer);
        SetEventSource(previousSource);
        SetPopupMenuProcedure(previousProcedure);
        // The callbacks capture local variables of a test body by reference, and those no longer
        // exist once the body has ended.
        coolMenuTestWhileOpen = nullptr;
    }
    // With TPM_RETURNCMD the call returns the chosen command, or 0 if the menu was cancelled. It
    // doesn't return until the menu closes, so the input that closes it must be queued first.
    UINT track() { return static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 20, frame.m_hWnd, nullptr)); }
    MENUITEMINFOW itemInfo(UINT position, std::u16string* text = nullptr) const
    {
        // One buffer serves all calls, so dwTypeData in an earlier result shows the text of the
        // latest item read. Callers that need the text pass a string to have it copied.
        static char16_t buffer[300];
        MENUITEMINFOW info;
        info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = buffer;
        info.cch = 300;
        GetMenuItemInfoW(menu, position, TRUE, &info);
        if (text)
            *text = buffer;
        return info;
    }
    const CoolMenuItemData* recordOf(UINT position) const
    {
        // Valid only for items the manager has converted. The item at position 6 holds 0x5151,
        // which is no pointer, and after the menu loop plain items hold 0.
        return reinterpret_cast<const CoolMenuItemData*>(itemInfo(position).dwItemData);
    }

    InputDriver driver;
    HeadlessRenderer renderer;
    EventSource* previousSource = nullptr;
    WindowRenderer* previousRenderer = nullptr;
    WNDPROC previousProcedure = nullptr;
    CFrameWnd frame;
    CCoolMenuManager manager;
    HACCEL accelerators = nullptr;
    HMENU menu = nullptr;
};

// Sends the messages of a menu's opening and closing without running a menu loop, so that the item
// data can be examined in between.
TEST_F(CCoolMenuManagerTest, OpeningAMenuMakesItsItemsOwnerDrawnWithTheirShortcutsLaterEntriesFirst)
{
    SendMessageW(frame.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELONG(0, FALSE));
    ASSERT_TRUE(itemInfo(0).fType & MFT_OWNERDRAW);
    ASSERT_TRUE(manager.isOwnData(itemInfo(0).dwItemData));
    EXPECT_EQ(recordOf(0)->text, u"&Save\tF12, Ctrl+S");
    // Mode 1 replaces what followed the tab.
    EXPECT_EQ(recordOf(2)->text, u"&Open\tCtrl+O");
    EXPECT_EQ(recordOf(3)->text, u"&Options");
    // The toggle command is first in the strip, hence index 0; -1 marks an item without an image.
    EXPECT_EQ(recordOf(5)->imageIndex, 0);
    EXPECT_EQ(recordOf(0)->imageIndex, -1);
    // Another party's item is left as it was.
    EXPECT_EQ(itemInfo(6).fType, MFT_STRING);
    EXPECT_EQ(itemInfo(6).dwItemData, 0x5151u);

    // When the menu loop ends the items are plain again, their shortcuts in their text.
    SendMessageW(frame.m_hWnd, WM_MENUSELECT, MAKELONG(0, 0xFFFF), 0);
    std::u16string text;
    EXPECT_EQ(itemInfo(0, &text).fType, MFT_STRING);
    EXPECT_EQ(itemInfo(0).dwItemData, 0u);
    EXPECT_EQ(text, u"&Save\tF12, Ctrl+S");
    EXPECT_TRUE(manager.m_convertedMenus.empty());
}

TEST_F(CCoolMenuManagerTest, ModeTwoAddsShortcutsOnlyToItemsWithoutATab)
{
    manager.m_accelMode = 2;
    SendMessageW(frame.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELONG(0, FALSE));
    // Save has no tab and gets its shortcuts; Open keeps "Old" although Ctrl+O exists for it.
    EXPECT_EQ(recordOf(0)->text, u"&Save\tF12, Ctrl+S");
    EXPECT_EQ(recordOf(2)->text, u"&Open\tOld");
    // Closing makes the items plain again, so the next opening converts them anew under mode 0.
    SendMessageW(frame.m_hWnd, WM_MENUSELECT, MAKELONG(0, 0xFFFF), 0);
    manager.m_accelMode = 0;
    SendMessageW(frame.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELONG(0, FALSE));
    EXPECT_EQ(recordOf(3)->text, u"&Options");
}

TEST_F(CCoolMenuManagerTest, ASeparatorIsHalfAMenuItemHighAndATextItemAtLeastOne)
{
    SendMessageW(frame.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELONG(0, FALSE));
    MEASUREITEMSTRUCT separator;
    separator.CtlType = ODT_MENU;
    // The manager finds the item through this data, so the struct needs just the control type and
    // the record, as a real menu would pass them.
    separator.itemData = itemInfo(1).dwItemData;
    EXPECT_EQ(SendMessageW(frame.m_hWnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&separator)), TRUE);
    EXPECT_EQ(separator.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENU) / 2));
    EXPECT_EQ(separator.itemWidth, 0u);
    MEASUREITEMSTRUCT save;
    save.CtlType = ODT_MENU;
    save.itemData = itemInfo(0).dwItemData;
    SendMessageW(frame.m_hWnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&save));
    EXPECT_EQ(save.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENU)));
    // Room for the text, the box on both sides and 6 pixels, less the check mark the menu adds.
    EXPECT_GT(save.itemWidth, static_cast<UINT>(2 * 20 + 6 - GetSystemMetrics(SM_CXMENUCHECK)));
    // An item of another party is not the manager's to measure.
    MEASUREITEMSTRUCT foreign;
    foreign.CtlType = ODT_MENU;
    foreign.itemData = 0x5151;
    // Asked of the manager directly, so the refusal is its own answer and not that of the window's
    // default handling.
    EXPECT_FALSE(manager.onMeasureItem(&foreign));
}

TEST_F(CCoolMenuManagerTest, TypingALetterTwoItemsMarkHighlightsTheFirstAfterTheHighlightedOne)
{
    // O: Open first, then Options; Enter chooses Options.
    driver.type(u"o");
    driver.type(u"o");
    driver.key(VK_RETURN);
    EXPECT_EQ(track(), coolMenuTestOptions);
    // A letter only one item marks chooses it at once.
    driver.type(u"r");
    EXPECT_EQ(track(), coolMenuTestRuler);
    // Three o's go round to Open again.
    driver.type(u"ooo");
    driver.key(VK_RETURN);
    EXPECT_EQ(track(), coolMenuTestOpen);
    // Outside the loop the menu holds plain items again.
    EXPECT_EQ(itemInfo(3).fType, MFT_STRING);
}

TEST_F(CCoolMenuManagerTest, TheOpenMenuShowsTheCheckInASunkenBoxAndTheSeparatorAsAnEtchedLine)
{
    // Colours are gathered during the paint and compared after the loop. An ASSERT that fails in
    // the callback leaves only the callback, and the colours then stay CLR_INVALID, so the later
    // comparisons fail too.
    COLORREF boxTopLeft = CLR_INVALID;
    COLORREF boxInside = CLR_INVALID;
    COLORREF separatorTop = CLR_INVALID;
    COLORREF separatorBelow = CLR_INVALID;
    COLORREF imagePixel = CLR_INVALID;
    const int height = GetSystemMetrics(SM_CYMENU);
    coolMenuTestWhileOpen = [&](HWND popup) {
        PopupMenuTracking* tracking = PopupMenuTrackingOf(popup);
        ASSERT_NE(tracking, nullptr);
        ASSERT_EQ(tracking->itemRects.size(), 7u);
        EXPECT_EQ(tracking->itemRects[1].bottom - tracking->itemRects[1].top, height / 2);
        HDC image = renderer.imageOf(popup);
        // The ruler's box: 20 by 19 at the item's left, centred, grown by 1 for the smaller check mark.
        const RECT ruler = tracking->itemRects[4];
        // The box is 19 high and centred in the item: in an item 23 high it would start 2 below
        // the top. The sunken edge lies one pixel further out, hence the -1 in the next line.
        const LONG boxTop = ruler.top + (ruler.bottom - ruler.top - 19) / 2;
        boxTopLeft = GetPixel(image, ruler.left - 1, boxTop - 1);
        boxInside = GetPixel(image, ruler.left + 1, boxTop + 1);
        const RECT separator = tracking->itemRects[1];
        const LONG middle = separator.top + (separator.bottom - separator.top) / 2;
        separatorTop = GetPixel(image, separator.left + 5, middle);
        separatorBelow = GetPixel(image, separator.left + 5, middle + 1);
        // The toggle command's image: its teal-free first glyph is white inside a black frame.
        const RECT toggle = tracking->itemRects[5];
        // A 16 by 15 image in a 20 by 19 box has a margin of 2 on each side, which is the 2 added
        // here and to the left edge; 7 more lands near the image's middle.
        const LONG imageTop = toggle.top + (toggle.bottom - toggle.top - 19) / 2 + 2;
        imagePixel = GetPixel(image, toggle.left + 2 + 7, imageTop + 7);
    };
    // Escape is waiting when the menu opens and ends the loop without a choice, so track returns
    // 0.
    driver.key(VK_ESCAPE);
    EXPECT_EQ(track(), 0u);
    EXPECT_EQ(boxTopLeft, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(boxInside, GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(separatorTop, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(separatorBelow, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_NE(imagePixel, GetSysColor(COLOR_MENU));
}

TEST_F(CCoolMenuManagerTest, ADisabledCommandShowsItsImageEmbossed)
{
    EnableMenuItem(menu, coolMenuTestToggle, MF_BYCOMMAND | MF_GRAYED);
    std::vector<COLORREF> box;
    coolMenuTestWhileOpen = [&](HWND popup) {
        PopupMenuTracking* tracking = PopupMenuTrackingOf(popup);
        HDC image = renderer.imageOf(popup);
        const RECT toggle = tracking->itemRects[5];
        const LONG top = toggle.top + (toggle.bottom - toggle.top - 19) / 2;
        // The menu may paint more than once; clearing keeps only the pixels of the latest picture,
        // 20 by 19 of them.
        box.clear();
        for (LONG y = top; y < top + 19; ++y)
            for (LONG x = toggle.left; x < toggle.left + 20; ++x)
                box.push_back(GetPixel(image, x, y));
    };
    driver.key(VK_ESCAPE);
    track();
    auto has = [&box](COLORREF colour) { return std::find(box.begin(), box.end(), colour) != box.end(); };
    EXPECT_TRUE(has(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_TRUE(has(GetSysColor(COLOR_BTNHIGHLIGHT)));
    // The image's own black frame is not drawn, only its relief.
    EXPECT_FALSE(has(RGB(0, 0, 0)));
}

TEST_F(CCoolMenuManagerTest, ALargerMenuFontLeavesRoomForFewerRecentFilesInTheSecondMenu)
{
    struct Case {
        WORD pointSize;
        UINT firstRemoved;
    };
    // Heights -11, -21 and -31 pixels.
    const Case cases[] = {{8, 0xE119}, {16, 0xE115}, {23, 0xE111}};
    const SystemDialogFont before = GetSystemDialogFont();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.pointSize);
        HMENU recent = CreatePopupMenu();
        for (UINT command = 0xE110; command <= 0xE118; ++command)
            AppendMenuW(recent, MF_STRING, command, u"file");
        // The dialog font is global, so the larger size is set just for the opening message and
        // put back before the checks.
        SetSystemDialogFont(u"", entry.pointSize);
        SendMessageW(frame.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(recent), MAKELONG(1, FALSE));
        SetSystemDialogFont(u"", before.pointSize);
        for (UINT command = 0xE110; command <= 0xE118; ++command)
            EXPECT_EQ(GetMenuState(recent, command, MF_BYCOMMAND) != static_cast<UINT>(-1), command < entry.firstRemoved)
                << command;
        // Only the menu at index 1 is trimmed.
        SetSystemDialogFont(u"", entry.pointSize);
        HMENU other = CreatePopupMenu();
        // Uses the last command, which the two larger fonts remove from the menu at index 1, so
        // that its staying here depends on the index alone.
        AppendMenuW(other, MF_STRING, 0xE118, u"file");
        SendMessageW(frame.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(other), MAKELONG(2, FALSE));
        SetSystemDialogFont(u"", before.pointSize);
        EXPECT_EQ(GetMenuItemCount(other), 1);
        // Ends the menu loop while both menus still exist, so the manager makes their items plain
        // and lets go of them before they are destroyed.
        SendMessageW(frame.m_hWnd, WM_MENUSELECT, MAKELONG(0, 0xFFFF), 0);
        DestroyMenu(recent);
        DestroyMenu(other);
    }
}

TEST_F(CCoolMenuManagerTest, AMissingStripLeavesItsCommandsWithoutImages)
{
    CCoolMenuManager other;
    const UINT ids[] = {coolMenuTestSave};
    other.addImageStrip(0, u"NOSUCHBITMAP", 16, 15, ids, 1);
    EXPECT_EQ(other.m_images.count(), 0);
    // The strip is remembered even though no bitmap was found for it, while the image list stays
    // empty.
    EXPECT_EQ(other.m_strips.size(), 1u);
    EXPECT_EQ(manager.m_images.count(), 3);
    // Reloading builds the list again and doesn't add to it: the count stays 3 and doesn't become
    // 6.
    manager.reloadImages();
    EXPECT_EQ(manager.m_images.count(), 3);
    EXPECT_EQ(manager.m_boxSize, (SIZE{20, 19}));
}

} // namespace
