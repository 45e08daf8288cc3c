#pragma once
// A top-level window owning a designer tree, recording the tree's private
// messages as they arrive (sent ones at once, posted ones when the queue is
// pumped) and answering them as a test asks; input comes from a test
// driver, and the queue is pumped as a modal loop would, through the
// windows' message filters.
#include "platform/controls/StandardControls.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MouseTracking.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

struct TreeTestMessage {
    UINT message = 0;
    LPARAM lParam = 0;
    bool operator==(const TreeTestMessage&) const = default;
};

class TreeTestOwner : public CWnd {
public:
    std::vector<TreeTestMessage> received;
    std::map<UINT, LRESULT> answers;
    // Called with each message before it is answered.
    std::function<void(UINT, LPARAM)> onMessage;

    std::vector<UINT> messagesOnly() const
    {
        std::vector<UINT> codes;
        for (const TreeTestMessage& each : received)
            codes.push_back(each.message);
        return codes;
    }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const bool ours = (message >= CSTN_ITEMEXPANDING && message <= CSTN_ENDLABELEDIT) ||
                          (message >= VTN_DRAGSTART && message <= VTN_DROP);
        if (!ours)
            return CWnd::OnWndMsg(message, wParam, lParam, result);
        received.push_back({message, lParam});
        if (onMessage)
            onMessage(message, lParam);
        const auto answer = answers.find(message);
        *result = answer == answers.end() ? 0 : answer->second;
        return TRUE;
    }
};

class TreeTestFixture : public ::testing::Test {
protected:
    // The tree's place in the owner's client area.
    static constexpr LONG treeLeft = 10;
    static constexpr LONG treeTop = 10;

    void SetUp() override
    {
        InstallStandardControls();
        previousSource = SetEventSource(&driver);
        previousRenderer = SetWindowRenderer(&renderer);
        HWND window = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(owner.SubclassWindow(window));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        pump();
        SetEventSource(previousSource);
        SetWindowRenderer(previousRenderer);
        CWnd::DeleteTempMap();
    }
    // Handles everything that waits, the driver's steps included.
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CWnd::WalkPreTranslateTree(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    }
    // A point in the owner's client area: x from the tree's left edge, in
    // the middle of the row.
    static POINT atRow(int row, LONG x)
    {
        return POINT{treeLeft + x, treeTop + row * 18 + 9};
    }
    // The mouse placed there, as the last mouse event leaves it, for code that asks where it was.
    void placeMouse(POINT ownerPoint)
    {
        ClientToScreen(owner.m_hWnd, &ownerPoint);
        NoteMouseEvent(ownerPoint, false, nullptr);
    }
    // Holds a key down around the steps `during` adds.
    void holding(int key, const std::function<void()>& during)
    {
        InputEvent down;
        down.kind = InputEventKind::KeyDown;
        down.key = key;
        DeliverInputEvent(down);
        pump();
        during();
        pump();
        InputEvent up = down;
        up.kind = InputEventKind::KeyUp;
        DeliverInputEvent(up);
        pump();
    }

    InputDriver driver;
    EventSource* previousSource = nullptr;
    HeadlessRenderer renderer;
    WindowRenderer* previousRenderer = nullptr;
    TreeTestOwner owner;
};
