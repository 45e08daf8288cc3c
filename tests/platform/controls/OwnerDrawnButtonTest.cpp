/*
 * Checks that a BS_OWNERDRAW button draws itself through DrawItem with the right state flags. The
 * recording button keeps the state and rectangle of each drawing, and the tests change the button
 * by calls or driver input, let settle() deliver the paints, then look at the last state recorded.
 * Without settle() in between, the last entry would still be that of the earlier state.
 */
#include "platform/controls/StandardControls.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/mfc/controls/CButton.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Remembers the state of every drawing it was asked for.
class OwnerDrawnRecordingButton : public CButton {
public:
    std::vector<UINT> states;
    std::vector<RECT> rects;

    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        EXPECT_EQ(item->CtlType, ODT_BUTTON);
        EXPECT_EQ(item->hwndItem, m_hWnd);
        EXPECT_NE(item->hDC, nullptr);
        states.push_back(item->itemState);
        rects.push_back(item->rcItem);
    }
};

class OwnerDrawnButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previousRenderer = SetWindowRenderer(&renderer);
        previousSource = SetEventSource(&driver);
        HWND frame = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr,
                                     nullptr, nullptr);
        // WM_DRAWITEM goes to the button's parent, and it is the parent's CWnd that passes it back
        // to the button's DrawItem, so the frame is wrapped before the button is made.
        ASSERT_TRUE(parent.SubclassWindow(frame));
        ASSERT_TRUE(button.Create(u"Go", WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 50, 30}, &parent, 77));
    }
    void TearDown() override
    {
        // Takes the button's window along while both C++ objects still exist.
        parent.DestroyWindow();
        SetEventSource(previousSource);
        SetWindowRenderer(previousRenderer);
    }
    // Handles what is waiting, paints included.
    void settle()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    HeadlessRenderer renderer;
    WindowRenderer* previousRenderer = nullptr;
    InputDriver driver;
    EventSource* previousSource = nullptr;
    CWnd parent;
    OwnerDrawnRecordingButton button;
};

TEST_F(OwnerDrawnButtonTest, TheButtonDrawsItselfInTheStateItIsIn)
{
    settle();
    ASSERT_FALSE(button.states.empty());
    EXPECT_EQ(button.states.back(), 0u);
    // The rectangle starts at the button's own corner: 50 - 10 = 40 wide and 30 - 10 = 20 high.
    EXPECT_EQ(button.rects.back().right, 40);
    EXPECT_EQ(button.rects.back().bottom, 20);

    button.SetState(TRUE);
    settle();
    EXPECT_EQ(button.states.back() & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(button.GetState() & BST_PUSHED, BST_PUSHED);
    button.SetState(FALSE);
    button.EnableWindow(FALSE);
    settle();
    // Compared whole, without a mask, so this also proves that the pushed state is gone.
    EXPECT_EQ(button.states.back(), ODS_DISABLED);
    button.EnableWindow(TRUE);
    button.SetFocus();
    settle();
    EXPECT_EQ(button.states.back(), ODS_FOCUS);
    EXPECT_EQ(button.GetState() & BST_FOCUS, BST_FOCUS);
}

TEST_F(OwnerDrawnButtonTest, APressDrawsItPushedAndTheReleaseUpAgain)
{
    settle();
    // The point is in the parent's client area, inside the button's 10 to 50 by 10 to 30.
    driver.pressAt(POINT{20, 20});
    settle();
    EXPECT_EQ(button.states.back() & ODS_SELECTED, ODS_SELECTED);
    driver.releaseAt(POINT{20, 20});
    settle();
    // The mask leaves out other flags, such as the focus.
    EXPECT_EQ(button.states.back() & ODS_SELECTED, 0u);
}

} // namespace
