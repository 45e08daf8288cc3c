/*
 * Feeds hand-made mouse and key messages to a tooltip control and checks what it relays, shows and
 * stores. The owner window answers the hit test with a value the test picks and supplies the tip
 * text when the control asks for it. A counting window procedure placed in front of the control's
 * own sees each TTM_RELAYEVENT, which is how the tests tell a relayed message from one that was
 * held back. The fixture builds the owner first, then the tip, then the counter.
 */
#include "widgets/tips/CSToolTipCtrl.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An owner whose tool hit is set by the test; each relayed message reaches the control.
class ToolTipCtrlTestOwner : public CWnd {
public:
    // Zero and above name a tool; negative values mean none, and the test may pick which negative
    // value is returned.
    INT_PTR hit = -1;
    std::u16string text = u"a tip";
    INT_PTR OnToolHitTest(POINT, TOOLINFOW* info) override
    {
        // For a negative answer info is left as the caller passed it.
        if (hit >= 0) {
            info->hwnd = m_hWnd;
            info->uId = static_cast<UINT_PTR>(hit);
            // Each tool a row of its own, as the items of a list.
            info->rect = RECT{0, static_cast<LONG>(hit) * 20, 100, static_cast<LONG>(hit) * 20 + 20};
            // The text is not given here: this value makes the control ask for it later with a
            // TTN_NEEDTEXTW notification, which OnWndMsg below answers.
            info->lpszText = LPSTR_TEXTCALLBACKW;
        }
        return hit;
    }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // CWnd gets the message first. Past this point it is a WM_NOTIFY that the base left
        // unhandled, which the cast below relies on.
        if (CWnd::OnWndMsg(message, wParam, lParam, result) || message != WM_NOTIFY)
            return message == WM_NOTIFY;
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (request->hdr.code == TTN_NEEDTEXTW)
            request->lpszText = text.data();
        *result = 0;
        return TRUE;
    }
};

// Kept outside the fixture because a window procedure is a plain function without an object. SetUp
// resets the count for each test.
int toolTipCtrlTestRelays = 0;
WNDPROC toolTipCtrlTestPrevious = nullptr;

LRESULT toolTipCtrlTestCounting(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TTM_RELAYEVENT)
        ++toolTipCtrlTestRelays;
    // Passing the message on keeps the control working as usual while it is counted.
    return CallWindowProcW(toolTipCtrlTestPrevious, window, message, wParam, lParam);
}

class CSToolTipCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        toolTipCtrlTestRelays = 0;
        ASSERT_TRUE(owner.SubclassWindow(CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                                                         nullptr, nullptr, nullptr, nullptr)));
        // The owner needs its window by now, as the tip is created for it.
        ASSERT_TRUE(tip.Create(&owner));
        // Replacing the procedure after Create puts the counter in front of the control's own,
        // which the call returns for forwarding.
        toolTipCtrlTestPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(tip.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&toolTipCtrlTestCounting)));
    }
    void TearDown() override
    {
        // The tip goes before the window it was created for.
        tip.DestroyWindow();
        DestroyWindow(owner.m_hWnd);
    }
    int relay(UINT message, WPARAM wParam = 0)
    {
        MSG msg;
        msg.hwnd = owner.m_hWnd;
        msg.message = message;
        msg.wParam = wParam;
        // The point falls inside the row that OnToolHitTest reports: tool 3 covers 60 to 80 and
        // the mouse is at 65. Without a tool it is at 150.
        msg.lParam = MAKELONG(10, owner.hit >= 0 ? owner.hit * 20 + 5 : 150);
        return tip.relayEvent(&owner, &msg);
    }
    ToolTipCtrlTestOwner owner;
    CSToolTipCtrl tip;
};

TEST_F(CSToolTipCtrlTest, AnOwnerAnsweringMinusTwoTwiceGetsNoRelayTheSecondTime)
{
    owner.hit = -2;
    EXPECT_EQ(relay(WM_MOUSEMOVE), -2);
    EXPECT_EQ(toolTipCtrlTestRelays, 1) << "a changed hit is relayed";
    EXPECT_EQ(relay(WM_MOUSEMOVE), -2);
    EXPECT_EQ(toolTipCtrlTestRelays, 1);
    // The same real tool is relayed every time.
    owner.hit = 3;
    relay(WM_MOUSEMOVE);
    relay(WM_MOUSEMOVE);
    // One relay from the -2 answers plus two for tool 3.
    EXPECT_EQ(toolTipCtrlTestRelays, 3);
    EXPECT_EQ(tip.m_currentHit, 3);
    EXPECT_EQ(tip.m_currentTool.uId, 3u);
    EXPECT_EQ(tip.SendMessage(TTM_GETTOOLCOUNT), 1) << "only the tool under the mouse is registered";
}

TEST_F(CSToolTipCtrlTest, KeysAndButtonPressesHideTheTipUntilTheMouseMovesOntoATool)
{
    for (UINT message : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_CHAR), static_cast<UINT>(WM_LBUTTONDOWN),
                         static_cast<UINT>(WM_SYSKEYDOWN), static_cast<UINT>(WM_NCRBUTTONDOWN)}) {
        SCOPED_TRACE(message);
        // Switching between tools 1 and 2 makes each move a change of hit. With the same tool the
        // tip would stay hidden after the first key, as the end of this test shows, and the
        // assertion below would fail.
        owner.hit = owner.hit == 1 ? 2 : 1;
        relay(WM_MOUSEMOVE);
        ASSERT_TRUE(IsWindowVisible(tip.m_hWnd));
        relay(message);
        EXPECT_FALSE(IsWindowVisible(tip.m_hWnd));
    }
    // Another move onto the same tool: no change of hit, the tip stays hidden.
    relay(WM_MOUSEMOVE);
    EXPECT_FALSE(IsWindowVisible(tip.m_hWnd));
}

TEST_F(CSToolTipCtrlTest, ATextWithALineBreakShowsAsTwoLines)
{
    owner.text = u"first line\nsecond line";
    owner.hit = 1;
    relay(WM_MOUSEMOVE);
    ASSERT_TRUE(IsWindowVisible(tip.m_hWnd));
    RECT rect{};
    GetWindowRect(tip.m_hWnd, &rect);
    EXPECT_EQ(rect.bottom - rect.top, 2 * ControlLineHeight + ToolTipExtraHeight);
    EXPECT_EQ(tip.SendMessage(TTM_GETMAXTIPWIDTH), CSToolTipMaxWidth) << "set when the text was asked for";
}

TEST_F(CSToolTipCtrlTest, AWordWiderThanTheTipsLimitGoesOnOnTheNextLine)
{
    // There is no space to break at, so the control has to split the word itself to stay within
    // its width.
    owner.text = std::u16string(600, u'm');
    owner.hit = 1;
    relay(WM_MOUSEMOVE);
    ASSERT_TRUE(IsWindowVisible(tip.m_hWnd));
    RECT rect{};
    GetWindowRect(tip.m_hWnd, &rect);
    EXPECT_GE(rect.bottom - rect.top, 2 * ControlLineHeight + ToolTipExtraHeight);
    EXPECT_LE(rect.right - rect.left, CSToolTipMaxWidth + ToolTipExtraWidth);
}

TEST_F(CSToolTipCtrlTest, ANarrowTextRequestIsAnsweredFromTheOwnersWideText)
{
    owner.text = u"a narrow tip";
    // The test plays the tip's part and sends the narrow request to the owner. The owner's own
    // handler knows only the wide code, so the narrow answer has to come through the CWnd handling
    // that runs before it.
    NMTTDISPINFOA request;
    request.hdr.hwndFrom = tip.m_hWnd;
    request.hdr.idFrom = 4;
    request.hdr.code = TTN_NEEDTEXTA;
    owner.SendMessage(WM_NOTIFY, 4, reinterpret_cast<LPARAM>(&request));
    ASSERT_NE(request.lpszText, nullptr);
    EXPECT_STREQ(request.lpszText, "a narrow tip");
    // The pointer leads into memory the control owns, so the caller must not free it.
    EXPECT_EQ(request.lpszText, tip.m_narrowText.get()) << "the control keeps the converted copy";
    EXPECT_EQ(tip.SendMessage(TTM_GETMAXTIPWIDTH), CSToolTipMaxWidth);
}

} // namespace
