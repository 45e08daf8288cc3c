/*
 * Drives a colour picker combo box and its popup with scripted keys and mouse steps on a headless
 * renderer, and checks the popup's cells, the picker's colours and the messages its parent gets.
 * The fixture subclasses a parent window and a combo box with the id 40. Each script is read into
 * the input driver and pumped until nothing waits, so a test sees the state after the last step.
 * The parent's record grows until a test clears it, which is why tests clear it just before the
 * step they check. The picker's popup is null once closed, so it is fetched again after each
 * opening.
 */
#include "widgets/colours/CColourPicker.h"

#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/ToolTipControl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "widgets/colours/CColourPopup.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct ColourPickerTestMessage {
    UINT message;
    COLORREF colour;
    bool operator==(const ColourPickerTestMessage&) const = default;
};

// The picker's parent: records the picker's messages.
class ColourPickerTestParent : public CWnd {
public:
    std::vector<ColourPickerTestMessage> heard;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // The drop-down, close-up and both ending messages are heard through this range too, so
        // their numbers must stay between these two.
        if (message >= WM_COLOUR_SELCHANGE && message <= WM_COLOUR_CHANGED) {
            // The picker sends its control id as lParam; the fixture's combo box is made with 40.
            EXPECT_EQ(lParam, 40);
            heard.push_back({message, static_cast<COLORREF>(wParam)});
            *result = 0;
            // TRUE ends the handling here; messages outside the range still reach CWnd.
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

class CColourPickerTest : public ::testing::Test {
protected:
    // The event source, the renderer and the resource handle are in place before the first window
    // is made. What they replace is kept for TearDown.
    void SetUp() override
    {
        InstallStandardControls();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        previousSource = SetEventSource(&driver);
        previousRenderer = SetWindowRenderer(&renderer);
        HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        parent.SubclassWindow(window);
        HWND combo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 100,
                                     window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(40)), nullptr, nullptr);
        ASSERT_TRUE(picker.SubclassWindow(combo));
        SetFocus(combo);
    }
    void TearDown() override
    {
        // A popup left open by a failed test may still hold the capture, so it is let go before
        // the windows are destroyed.
        ReleaseCapture();
        SetEventSource(previousSource);
        // The combo box is a child and goes with its parent. The renderer is put back only
        // afterwards, so it outlasts the windows.
        DestroyWindow(parent.m_hWnd);
        SetWindowRenderer(previousRenderer);
        AfxSetResourceHandle(previousResources);
    }
    // Runs the steps of a script as a modal loop would.
    void run(const std::string& steps)
    {
        std::istringstream script(steps);
        std::string error;
        // A script that cannot be read ends only run(), since a fatal assertion returns from the
        // function it stands in; the calling test goes on.
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        MSG msg;
        // Message filters see each message first, and one they take is not dispatched.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    }
    // The picker's popup once opened by the Down key; null when none opened.
    CColourPopup* openByKey()
    {
        run("key Down\n");
        return picker.popup();
    }
    // The two messages every closing ends with: close-up first, then the accepting or cancelling
    // one, both with the same colour.
    static std::vector<ColourPickerTestMessage> ending(UINT end, COLORREF colour)
    {
        return {{WM_COLOUR_CLOSEUP, colour}, {end, colour}};
    }
    InputDriver driver;
    HeadlessRenderer renderer;
    EventSource* previousSource = nullptr;
    WindowRenderer* previousRenderer = nullptr;
    HINSTANCE previousResources = nullptr;
    ColourPickerTestParent parent;
    CColourPicker picker;
};

// What the "More..." button's colour dialog was asked, and its answer.
COLORREF g_colourPickerTestAsked = 0;
BOOL g_colourPickerTestAnswer = FALSE;

BOOL colourPickerTestDialog(CWnd*, COLORREF initial, COLORREF& chosen)
{
    g_colourPickerTestAsked = initial;
    // Set even when the answer is FALSE, so a caller that took the colour without looking at the
    // answer would be caught.
    chosen = 0x123456;
    return g_colourPickerTestAnswer;
}

} // namespace

TEST_F(CColourPickerTest, MoreOpensTheColourDialogAndItsCancelEndsWithTheInitialColourChosen)
{
    const CColourPopup::ColourDialogRunner previous = CColourPopup::setColourDialogRunner(colourPickerTestDialog);
    picker.setColour(0x008080);
    // The cancelled round must come first: it leaves the picker at 0x008080, which the second
    // round expects to be asked with. After an accepted round the picker holds 0x123456.
    for (const BOOL answer : {FALSE, TRUE}) {
        SCOPED_TRACE(answer);
        g_colourPickerTestAnswer = answer;
        g_colourPickerTestAsked = 0;
        ASSERT_NE(openByKey(), nullptr);
        // Down to Black, Up from the first row to "More...".
        run("key Down\nkey Up\n");
        EXPECT_TRUE(picker.popup()->m_hot.isMore());
        parent.heard.clear();
        run("key Enter\n");
        EXPECT_EQ(g_colourPickerTestAsked, 0x008080u);
        const COLORREF chosen = answer ? 0x123456 : 0x008080;
        EXPECT_EQ(picker.m_colour, chosen);
        ASSERT_FALSE(parent.heard.empty());
        // A cancelled dialog still ends with WM_COLOUR_SELENDOK, carrying the unchanged 0x008080,
        // not with WM_COLOUR_SELENDCANCEL.
        EXPECT_EQ(parent.heard.back(), (ColourPickerTestMessage{WM_COLOUR_SELENDOK, chosen}));
    }
    CColourPopup::setColourDialogRunner(previous);
}

TEST_F(CColourPickerTest, ACustomColourOpensWithNoChosenCellAndANamedOneWithItsCell)
{
    picker.setColour(0x123456);
    CColourPopup* popup = openByKey();
    ASSERT_NE(popup, nullptr);
    // 0x123456 is none of the sixteen table colours, so no cell can be marked as chosen.
    EXPECT_TRUE(popup->m_chosen.isNone());
    EXPECT_TRUE(popup->m_hot.isNone());
    EXPECT_EQ(GetCapture(), popup->m_hWnd);
    ASSERT_FALSE(parent.heard.empty());
    EXPECT_EQ(parent.heard.front(), (ColourPickerTestMessage{WM_COLOUR_DROPDOWN, 0x123456}));
    run("key Escape\n");

    picker.setColour(0x808000); // Teal, the seventh
    popup = openByKey();
    ASSERT_NE(popup, nullptr);
    // Index 6 in rows of eight is row 0, column 6.
    EXPECT_EQ(popup->m_chosen, (ColourCell{0, 6}));
    run("key Escape\n");

    // The automatic colour keeps the colour and opens without a chosen cell.
    picker.setColour(CLR_DEFAULT);
    EXPECT_EQ(picker.m_colour, 0x808000u);
    popup = openByKey();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->m_chosen.isNone());
    run("key Escape\n");
}

TEST_F(CColourPickerTest, EscapeRestoresTheColourAndSendsCloseUpAndCancel)
{
    picker.setColour(0x0000FF);
    // With tracking on, the picker takes the hot cell's colour while the popup is still open, so
    // Escape has something to undo.
    picker.m_trackSelection = 1;
    ASSERT_NE(openByKey(), nullptr);
    // Down and Right make Black then Maroon hot; the tracking picker follows.
    run("key Down\nkey Right\n");
    EXPECT_EQ(picker.m_colour, 0x000080u);
    // Drops the drop-down message and whatever the tracking sent, leaving only what Escape sends.
    parent.heard.clear();
    run("key Escape\n");
    EXPECT_EQ(picker.popup(), nullptr);
    EXPECT_EQ(picker.m_popupActive, 0);
    EXPECT_EQ(picker.m_colour, 0x0000FFu);
    // Both messages already carry the restored 0x0000FF, not the tracked 0x000080.
    EXPECT_EQ(parent.heard, ending(WM_COLOUR_SELENDCANCEL, 0x0000FF));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), picker.m_hWnd);
}

TEST_F(CColourPickerTest, ChoosingTheSameColourSendsNoChangeAndAnotherTellsIt)
{
    picker.setColour(0xFFFFFF);
    ASSERT_NE(openByKey(), nullptr);
    // Black, Silver below it, then Left wraps to White at the row's end.
    run("key Down\nkey Down\nkey Left\n");
    EXPECT_EQ(picker.popup()->m_hot, (ColourCell{1, 7}));
    parent.heard.clear();
    run("key Enter\n");
    // White is the picker's colour already, so neither WM_COLOUR_SELCHANGE nor WM_COLOUR_CHANGED
    // comes before the closing pair.
    EXPECT_EQ(parent.heard, ending(WM_COLOUR_SELENDOK, 0xFFFFFF));
    EXPECT_EQ(picker.popup(), nullptr);

    ASSERT_NE(openByKey(), nullptr);
    // A new opening starts with no hot cell although White is chosen: Down goes to {0, 0} and
    // Right to {0, 1}, Maroon. Started from White in the last row, Down would reach "More..."
    // instead.
    run("key Down\nkey Right\n");
    parent.heard.clear();
    run("key Enter\n");
    // The order matters: both change messages come before the popup's closing pair.
    const std::vector<ColourPickerTestMessage> changed = {{WM_COLOUR_SELCHANGE, 0x000080},
                                                          {WM_COLOUR_CHANGED, 0x000080},
                                                          {WM_COLOUR_CLOSEUP, 0x000080},
                                                          {WM_COLOUR_SELENDOK, 0x000080}};
    EXPECT_EQ(parent.heard, changed);
    EXPECT_EQ(picker.m_colour, 0x000080u);
    // In text mode the text colour is the one edited.
    picker.m_mode = CColourPicker::TextMode;
    picker.setTextColour(0x000000);
    ASSERT_NE(openByKey(), nullptr);
    run("key Up\nkey Enter\n"); // from none Up goes to the last row's first cell, Silver
    EXPECT_EQ(picker.m_textColour, 0xC0C0C0u);
    EXPECT_EQ(picker.m_colour, 0x000080u);
}

TEST_F(CColourPickerTest, TheMouseOpensMovesAndChoosesAndAReleaseOutsideCancels)
{
    picker.setColour(0x000000);
    // The click's own release is the first after opening: it is ignored.
    run("click 40\n");
    CColourPopup* popup = picker.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetCapture(), popup->m_hWnd);
    RECT pickerRect;
    picker.GetWindowRect(&pickerRect);
    RECT popupRect;
    popup->GetWindowRect(&popupRect);
    EXPECT_EQ(popupRect.left, pickerRect.left);
    EXPECT_EQ(popupRect.top, pickerRect.bottom);
    // The third cell of the first row, Green: moved over, then released on.
    RECT cell{};
    // With an edge of 2 the third column starts at 2 + 2 x 18 = 38, and the 5 puts the point
    // inside the cell. The grid starts three margins below the "More..." button.
    const int margin = GetSystemMetrics(SM_CXEDGE);
    cell.left = margin + 2 * 18 + 5;
    cell.top = popup->m_moreRect.bottom + 3 * margin + 5;
    const std::string point = std::to_string(cell.left) + "," + std::to_string(cell.top);
    run("move " + point + "\n");
    EXPECT_EQ(popup->m_hot, (ColourCell{0, 2}));
    // The cell's tip names its colour, asked of the popup when the tip shows.
    TOOLINFOW tool{};
    // The answer is the cell's index, 0 x 8 + 2; a point in the margin, like 1,1 below, gives -1.
    EXPECT_EQ(popup->OnToolHitTest(POINT{cell.left, cell.top}, &tool), 2);
    EXPECT_EQ(tool.hwnd, popup->m_hWnd);
    // Built by hand as a tip control would send it, from the tool just found, so the test needs no
    // visible tip.
    NMTTDISPINFOW request{};
    request.hdr.hwndFrom = tool.hwnd;
    request.hdr.idFrom = tool.uId;
    request.hdr.code = TTN_NEEDTEXTW;
    popup->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    ASSERT_NE(request.lpszText, nullptr);
    EXPECT_EQ(std::u16string(request.lpszText), u"Green");
    EXPECT_EQ(popup->OnToolHitTest(POINT{1, 1}, &tool), -1);
    run("release " + point + "\n");
    EXPECT_EQ(picker.popup(), nullptr);
    EXPECT_EQ(picker.m_colour, 0x008000u);

    run("click 40\n");
    ASSERT_NE(picker.popup(), nullptr);
    parent.heard.clear();
    run("move " + point + "\nrelease 400,400\n");
    EXPECT_EQ(picker.popup(), nullptr);
    // The picker held Green before this opening, so its colour alone cannot tell a cancel from a
    // choice; the last message does.
    EXPECT_EQ(picker.m_colour, 0x008000u);
    ASSERT_FALSE(parent.heard.empty());
    EXPECT_EQ(parent.heard.back(), (ColourPickerTestMessage{WM_COLOUR_SELENDCANCEL, 0x008000}));
}

TEST_F(CColourPickerTest, AnOpenPopupGoesWithItsPickerTellingNoOne)
{
    picker.setColour(0x0000FF);
    CColourPopup* popup = openByKey();
    ASSERT_NE(popup, nullptr);
    // The handle is copied while the popup is open, as its object must not be used once the
    // picker's window is gone.
    HWND popupWindow = popup->m_hWnd;
    parent.heard.clear();
    DestroyWindow(picker.m_hWnd);
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_TRUE(parent.heard.empty());
    // The picker object is a fixture member and outlives its window, so it can still be asked.
    EXPECT_EQ(picker.popup(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}
