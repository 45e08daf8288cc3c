/*
 * Builds a format bar with its font face and size combos inside a frame window and drives it with
 * simulated input. A subclass of the bar records the calls that focus changes, list opening and
 * Escape lead to, and a separate edit window stands as the place focus returns to. Input is queued
 * on the driver and takes effect when pump runs the message loop, so tests pump before they look
 * at the outcome. The fixture swaps in its own event source and renderer and puts the earlier ones
 * back at the end.
 */
#include "widgets/toolbars/CSFormatBar.h"

#include "foundation/drawing/CSGdiCache.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/ToolbarControl.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/InputDriver.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A format bar that records what reaches the operations a subclass supplies.
class FormatBarTestBar : public CSFormatBar {
public:
    // Holds the calls in the order they arrive, so tests can compare whole sequences.
    std::vector<std::string> calls;
    CWnd* focusTarget = nullptr;
    CDC fontDC;

    // Comparing addresses shows whether the bar passed on the very context that getFontDC
    // returned.
    void onEscape(CDC* dc) override { calls.push_back(dc == &fontDC ? "escape with the font context" : "escape"); }
    CDC* getFontDC() override { return &fontDC; }
    CWnd* getFocusTarget() override { return focusTarget; }
    void onSizeKillFocus() override { calls.push_back("size kill focus"); }
    void onFaceKillFocus() override { calls.push_back("face kill focus"); }
    void onSizeDropDown() override { calls.push_back("size drop down"); }
    void onCloseUp() override { calls.push_back("close up"); }
};

class CSFormatBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // The earlier source and renderer are kept because both settings outlast the fixture.
        previousSource = SetEventSource(&driver);
        previousRenderer = SetWindowRenderer(&renderer);
        HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 50, 50, 600, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        frame.SubclassWindow(window);
        HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 100, 100, 20, window, nullptr, nullptr,
                                    nullptr);
        target.SubclassWindow(edit);
        // Set before any input arrives, since the bar asks for this window when focus has to leave
        // a combo.
        bar.focusTarget = &target;
        ASSERT_TRUE(bar.create(&frame, 59392));
        // A 0 stands for a separator, so commands 1, 2, 3 and 4 sit at positions 0, 2, 4 and 5.
        // The tests pass positions to getButton but commands to setDropDown.
        const UINT ids[] = {1, 0, 2, 0, 3, 4};
        ASSERT_TRUE(bar.setButtons(ids, 6));
        // Must follow setButtons: the combos take over the buttons at positions 0 and 2.
        ASSERT_TRUE(bar.createCombos());
        SetWindowPos(bar.m_hWnd, nullptr, 0, 0, 600, 30, SWP_NOZORDER);
    }
    void TearDown() override
    {
        SetEventSource(previousSource);
        // Destroying the frame takes its child windows with it. The renderer is put back
        // afterwards, so the windows go while the one they were created under is still set.
        DestroyWindow(frame.m_hWnd);
        SetWindowRenderer(previousRenderer);
    }
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    }
    RECT barRect(const CWnd& child)
    {
        RECT rect{};
        child.GetWindowRect(&rect);
        // Screen corners are mapped into the bar's client area, so the result can be compared
        // directly with the rectangles from getButton.
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        MapWindowPoints(nullptr, bar.m_hWnd, corners, 2);
        return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    InputDriver driver;
    EventSource* previousSource = nullptr;
    HeadlessRenderer renderer;
    WindowRenderer* previousRenderer = nullptr;
    CWnd frame;
    CWnd target;
    FormatBarTestBar bar;
};

TEST_F(CSFormatBarTest, TheCombosSitOnTheFirstAndThirdButtonsTurnedIntoSeparators)
{
    const int average = CSGdiCache::instance().getGuiFontMetrics().tmAveCharWidth;
    ASSERT_GT(average, 0);
    EXPECT_EQ(bar.m_nAveCharWidth, average);
    EXPECT_EQ(CSFaceNameToolbarCombo::s_itemCharHeight, bar.m_nCharHeight);
    struct Case {
        int button;
        UINT id;
        CWnd* combo;
        int width;
        int limit;
    };
    // Widths are counted in average characters of the interface font: 32 for the face and 11 for
    // the size. The text limits are separate, and the size combo accepts just 6 characters.
    for (const Case& c : {Case{0, 4128, &bar.m_faceCombo, 32 * average, 32}, Case{2, 4129, &bar.m_sizeCombo, 11 * average, 6}}) {
        SCOPED_TRACE(c.id);
        UINT id = 0;
        BYTE style = 0;
        RECT button{};
        ASSERT_TRUE(bar.getButton(c.button, id, style, button));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(style, TBSTYLE_SEP);
        EXPECT_EQ(button.right - button.left, c.width);
        const RECT place = barRect(*c.combo);
        EXPECT_EQ(place.left, button.left);
        EXPECT_EQ(place.right - place.left, c.width);
        // The gaps above and below may differ by one pixel, because an odd remainder cannot be
        // halved: 3 spare pixels split into 1 and 2.
        EXPECT_LE(std::abs((place.top - button.top) - (button.bottom - place.bottom)), 1) << "centred in the button";
        // Combo and separator share one id, which ties the child window to its place on the bar.
        EXPECT_EQ(::GetDlgCtrlID(c.combo->m_hWnd), static_cast<int>(c.id));
        EXPECT_EQ(static_cast<CSToolbarCombo*>(c.combo)->m_nTextLimit, c.limit);
    }
    // An index of -1 asks for the height of the selection field rather than of a list item. Equal
    // heights let getComboHeight, compared with the face combo below, serve for both.
    EXPECT_EQ(bar.m_faceCombo.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)),
              bar.m_sizeCombo.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
    RECT face = barRect(bar.m_faceCombo);
    EXPECT_EQ(bar.getComboHeight(), face.bottom - face.top);
    EXPECT_EQ(GetWindowLongW(bar.m_hWnd, GWL_STYLE) & CCS_ADJUSTABLE, 0);
    EXPECT_EQ(bar.SendMessage(TB_GETEXTENDEDSTYLE), static_cast<LRESULT>(TBSTYLE_EX_DRAWDDARROWS));
}

TEST_F(CSFormatBarTest, ADropDownButtonGetsItsArrowPartAndKeepsItsCommand)
{
    UINT id = 0;
    BYTE style = 0;
    RECT before{};
    ASSERT_TRUE(bar.getButton(4, id, style, before));
    bar.setDropDown(3);
    RECT after{};
    ASSERT_TRUE(bar.getButton(4, id, style, after));
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(style & TBSTYLE_DROPDOWN, TBSTYLE_DROPDOWN);
    // The arrow part is added to the button's width instead of being taken from it.
    EXPECT_GT(after.right - after.left, before.right - before.left);
    // An unknown command must leave the buttons alone; position 5, the plain command 4, stands as
    // the sample.
    bar.setDropDown(99);
    ASSERT_TRUE(bar.getButton(5, id, style, after));
    EXPECT_EQ(style, TBSTYLE_BUTTON) << "no button has the command";
}

TEST_F(CSFormatBarTest, OnlyTheButtonAreaUnderAChildIsFilledWithTheBackground)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, 600, 30);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(memory, picture);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, 600, 30};
    // White differs from the button face colour, so any pixel the bar fills can be told from one
    // it leaves.
    FillRect(memory, &all, white);
    DeleteObject(white);
    CDC dc;
    dc.Attach(memory);
    bar.fillButtonBackgrounds(&dc);
    // A CDC deletes the context it still holds when it is destroyed, but memory is read and
    // deleted further down.
    dc.Detach();
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const RECT size = barRect(bar.m_sizeCombo);
    UINT id = 0;
    BYTE style = 0;
    RECT button{};
    ASSERT_TRUE(bar.getButton(2, id, style, button));
    // Nothing but fillButtonBackgrounds drew on this bitmap, so the combo's own painting cannot
    // hide the result.
    EXPECT_EQ(GetPixel(memory, size.left + 3, size.top + 3), face) << "under the combo, on its button";
    ASSERT_TRUE(bar.getButton(4, id, style, button));
    EXPECT_EQ(GetPixel(memory, button.left + 3, button.top + 3), RGB(255, 255, 255)) << "a button with no child";
    // A bitmap cannot be deleted while it is selected into a context, so the earlier one goes back
    // first.
    SelectObject(memory, previous);
    DeleteObject(picture);
    DeleteDC(memory);
}

TEST_F(CSFormatBarTest, TheCombosEventsReachTheBarsOperations)
{
    bar.m_sizeCombo.SetFocus();
    pump();
    // Drops whatever was recorded while focus was arriving.
    bar.calls.clear();
    // The first F4 opens the list and the second closes it. The focus change that follows adds the
    // last entry.
    driver.key(VK_F4);
    driver.key(VK_F4);
    pump();
    bar.m_faceCombo.SetFocus();
    pump();
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"size drop down", "close up", "size kill focus"}));
    bar.calls.clear();
    target.SetFocus();
    pump();
    EXPECT_EQ(bar.calls, std::vector<std::string>{"face kill focus"});
}

TEST_F(CSFormatBarTest, KeysInTheCombosLeaveForTheTargetOpenTheListOrDoNothing)
{
    bar.m_faceCombo.SetWindowText(u"Serif");
    bar.m_faceCombo.SetFocus();
    pump();
    // Home puts the caret before the S, where a working Delete would remove it. The typed X then
    // shows that Home did take effect.
    driver.key(VK_HOME);
    driver.key(VK_DELETE);
    pump();
    EXPECT_EQ(std::u16string(bar.m_faceCombo.GetWindowText().GetString()), u"Serif") << "Delete does nothing";
    driver.type(u"X");
    pump();
    EXPECT_EQ(std::u16string(bar.m_faceCombo.GetWindowText().GetString()), u"XSerif") << "the caret was at the start";

    // The third argument holds Control down; the second is Shift.
    driver.key(VK_UP, false, true);
    pump();
    EXPECT_FALSE(bar.m_faceCombo.SendMessage(CB_GETDROPPEDSTATE)) << "Control+Up keeps the list closed";
    driver.key(VK_UP);
    pump();
    EXPECT_TRUE(bar.m_faceCombo.SendMessage(CB_GETDROPPEDSTATE)) << "Up opens it";
    // The list is closed again so that Tab is tried on a closed combo.
    bar.m_faceCombo.SendMessage(CB_SHOWDROPDOWN, FALSE);

    driver.key(VK_TAB);
    pump();
    // Focus may rest on the combo itself or on the edit field inside it, so both count.
    EXPECT_TRUE(GetFocus() == bar.m_sizeCombo.m_hWnd || ::GetParent(GetFocus()) == bar.m_sizeCombo.m_hWnd)
        << "Tab goes to the bar's next control";

    // Return is pressed in the size combo, which Tab has just reached, and sends focus to the
    // target.
    driver.key(VK_RETURN);
    pump();
    EXPECT_EQ(GetFocus(), target.m_hWnd);

    bar.m_sizeCombo.SetFocus();
    pump();
    bar.calls.clear();
    driver.key(VK_ESCAPE);
    pump();
    EXPECT_EQ(GetFocus(), target.m_hWnd);
    ASSERT_FALSE(bar.calls.empty());
    // The first entry alone is compared, because focus leaving the combo can add more calls after
    // it.
    EXPECT_EQ(bar.calls.front(), "escape with the font context");
}

} // namespace
