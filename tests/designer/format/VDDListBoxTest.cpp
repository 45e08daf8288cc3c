// The drag-and-drop list: the drag record told to the drag target at each
// move and once on the release, the cursor the target's answer chooses,
// the row under a point and the drop mark.
#include "designer/format/VDDListBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the drag messages with the record's points and answers the moves as the test says.
class DDListBoxTestParent : public CWnd {
public:
    // Holds copies of the record's values, because the list drops its drag record when the drag
    // ends and the tests look at them afterwards.
    struct Seen {
        UINT message;
        POINT start;
        POINT current;
        bool capturing;
    };
    std::vector<Seen> seen;
    // Returned for each move; the end message is answered with 0 whatever this holds.
    LRESULT answer = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Only the two drag messages carry a record in lParam, so all others must go to the base
        // class before the cast.
        if (message != VDDListBox::DragOverMessage && message != VDDListBox::DragEndMessage)
            return CWnd::OnWndMsg(message, wParam, lParam, result);
        const auto* record = reinterpret_cast<const VDragInfo*>(lParam);
        seen.push_back({message, record->startPoint, record->currentPoint, record->capturing != FALSE});
        *result = message == VDDListBox::DragOverMessage ? answer : 0;
        // TRUE marks the message as handled, which makes *result the answer the list receives.
        return TRUE;
    }
};

class DDListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the control classes, which must be done before makeList creates a window of
        // class ListBox.
        InstallStandardControls();
        m_previousSource = SetEventSource(&m_driver);
        m_previousRenderer = SetWindowRenderer(&m_renderer);
        m_parent.SubclassWindow(CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                                nullptr, nullptr, nullptr, nullptr));
        SetFocus(m_parent.m_hWnd);
    }
    // The window goes first, and its child list with it, while the test's renderer and event
    // source are still in place. Then the previous ones are put back, in the reverse order of
    // SetUp.
    void TearDown() override
    {
        DestroyWindow(m_parent.m_hWnd);
        SetWindowRenderer(m_previousRenderer);
        SetEventSource(m_previousSource);
    }
    // Takes the list box styles that set the kind of selection; 0 gives a single-selection list.
    // Must run before onRow is used, as it measures the row height.
    void makeList(DWORD selection)
    {
        // LBS_NOINTEGRALHEIGHT keeps the height at 120 instead of cutting it to whole rows, which
        // leaves empty space below the third row.
        HWND window = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_HASSTRINGS |
                                      LBS_NOINTEGRALHEIGHT | selection, 10, 10, 200, 120, m_parent.m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(31)), nullptr, nullptr);
        ASSERT_TRUE(m_list.SubclassWindow(window));
        for (const char16_t* text : {u"One", u"Two", u"Three"})
            m_list.AddString(text);
        m_rowHeight = m_list.GetItemHeight(0);
    }
    void pump()
    {
        // Works through the queue as a dialog's loop does: the message filter sees each message
        // first, and one that it takes is not dispatched.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    }
    // A point of the parent's client area on the row, 20 pixels in.
    POINT onRow(int row) const { return POINT{30, 10 + row * m_rowHeight + m_rowHeight / 2}; }
    // The drag record and the drop mark work with screen points, while onRow gives points of the
    // parent.
    POINT toScreen(POINT point) const
    {
        ClientToScreen(m_parent.m_hWnd, &point);
        return point;
    }
    // The colour at the point of the list's client area once all that is due is painted.
    COLORREF pixel(int x, int y)
    {
        const std::string picture = (m_folder.path() / "list.png").string();
        EXPECT_TRUE(m_renderer.paintToPng(m_parent.m_hWnd, picture.c_str()));
        POINT at{x, y};
        // The picture is of the parent, so the list's point is moved by the list's place in it:
        // (5, 1) is read at (15, 11).
        MapWindowPoints(m_list.m_hWnd, m_parent.m_hWnd, &at, 1);
        return GetPixel(m_renderer.imageOf(m_parent.m_hWnd), at.x, at.y);
    }

    TemporaryFolder m_folder;
    InputDriver m_driver;
    EventSource* m_previousSource = nullptr;
    HeadlessRenderer m_renderer;
    WindowRenderer* m_previousRenderer = nullptr;
    DDListBoxTestParent m_parent;
    VDDListBox m_list;
    int m_rowHeight = 16;
};

TEST_F(DDListBoxTest, ADragTellsTheTargetAtEveryMoveAndOnceOnTheReleaseThenGivesTheCaptureBack)
{
    makeList(0);
    m_driver.pressAt(onRow(0));
    m_driver.moveTo(POINT{onRow(0).x + 10, onRow(0).y});
    m_driver.moveTo(onRow(2));
    pump();
    // The button is still down here, so the record exists and the list holds the capture.
    ASSERT_NE(m_list.getDragRecord(), nullptr);
    EXPECT_EQ(GetCapture(), m_list.m_hWnd);
    m_driver.releaseAt(onRow(2));
    pump();
    EXPECT_EQ(m_list.getDragRecord(), nullptr);
    EXPECT_NE(GetCapture(), m_list.m_hWnd);
    // At least one move and the end. The exact number of moves is left open.
    ASSERT_GE(m_parent.seen.size(), 2u);
    const auto& last = m_parent.seen.back();
    EXPECT_EQ(last.message, VDDListBox::DragEndMessage);
    EXPECT_FALSE(last.capturing);
    // Both are screen points. With rows 16 high, row 2 lies at 10 + 32 + 8 = 50 in the parent,
    // which is 150 on the screen.
    EXPECT_EQ(last.current.y, toScreen(onRow(2)).y);
    EXPECT_EQ(last.start.y, toScreen(onRow(0)).y);
    // The last message is known to be the end; the count shows that none was sent earlier.
    int ends = 0;
    for (const auto& each : m_parent.seen)
        ends += each.message == VDDListBox::DragEndMessage ? 1 : 0;
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(m_parent.seen.front().message, VDDListBox::DragOverMessage);
    EXPECT_TRUE(m_parent.seen.front().capturing);
}

TEST_F(DDListBoxTest, ASingleSelectionListWithNothingSelectedStartsNoDrag)
{
    makeList(0);
    // -1 clears the selection, so there is no row to drag.
    m_list.SetCurSel(-1);
    m_list.startDrag();
    EXPECT_EQ(m_list.getDragRecord(), nullptr);
    EXPECT_NE(GetCapture(), m_list.m_hWnd);
    // Now a row is selected, so only the disabled flag can keep the drag from starting.
    m_list.SetCurSel(1);
    m_list.setDragEnabled(false);
    m_list.startDrag();
    EXPECT_EQ(m_list.getDragRecord(), nullptr);
    m_list.setDragEnabled(true);
    m_list.startDrag();
    ASSERT_NE(m_list.getDragRecord(), nullptr);
    // Ends the drag without a release of the button; the record and the capture must go just the
    // same.
    m_list.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(m_list.getDragRecord(), nullptr);
    EXPECT_NE(GetCapture(), m_list.m_hWnd);
}

TEST_F(DDListBoxTest, TheTargetsAnswerChoosesTheCursorAndAnyOtherAnswerTheNoDropOne)
{
    // Answers 0 to 3 each have a cursor; 7 and -1 try values on either side of that range.
    const std::pair<LRESULT, VDDListBox::CursorSlot> cases[] = {{0, VDDListBox::DragCursor},
        {1, VDDListBox::MoveCursor}, {2, VDDListBox::RemoveCursor}, {3, VDDListBox::SwapCursor},
        {7, VDDListBox::NoDropCursor}, {-1, VDDListBox::NoDropCursor}};
    for (const auto& [answer, slot] : cases)
        EXPECT_EQ(VDDListBox::cursorSlotFor(answer), slot) << answer;
}

TEST_F(DDListBoxTest, ItemFromPointFindsTheRowUnderAClientPointOnly)
{
    makeList(0);
    const int h = m_rowHeight;
    // With rows 16 high, y = 17 is row 1 and y = 40 is row 2. At y = 49 the point is still inside
    // the list but past its last row, so it gives -1.
    const std::pair<POINT, int> cases[] = {{{5, 1}, 0}, {{5, h + 1}, 1}, {{5, 2 * h + h / 2}, 2},
        {{5, 3 * h + 1}, -1}, {{-3, 5}, -1}, {{5, 500}, -1}};
    for (const auto& [point, row] : cases)
        EXPECT_EQ(m_list.itemFromPoint(point), row) << point.x << "," << point.y;
    // Makes 13 rows, more than the list can show, so that it can scroll.
    for (int extra = 0; extra < 10; ++extra)
        m_list.AddString(u"More");
    m_list.SetTopIndex(1);
    // The same point gave row 0 before scrolling: the result counts from the first item, not from
    // the first visible row.
    EXPECT_EQ(m_list.itemFromPoint(POINT{5, 1}), 1);
}

TEST_F(DDListBoxTest, TheDropMarkMovesWithThePointAndTheSameRowTwiceLeavesNoMark)
{
    makeList(0);
    RECT first{};
    RECT second{};
    m_list.GetItemRect(0, &first);
    m_list.GetItemRect(1, &second);
    POINT onFirst = toScreen(onRow(0));
    POINT onSecond = toScreen(onRow(1));
    // The row as the list paints it without a mark.
    m_list.drawDropMark(&onSecond);
    // The second call on the same row takes the mark off again, so the pixel read next is that of
    // an unmarked row.
    m_list.drawDropMark(&onSecond);
    pump();
    const COLORREF plain = pixel(second.left, second.top + m_rowHeight / 2);
    m_list.drawDropMark(&onSecond);
    pump();
    // The point went in as a screen point, but the mark is kept in the list's client coordinates,
    // like the item's rectangle.
    EXPECT_TRUE(EqualRect(&m_list.getDropMark(), &second));
    EXPECT_NE(pixel(second.left, second.top + m_rowHeight / 2), plain);
    m_list.drawDropMark(&onSecond);
    pump();
    EXPECT_TRUE(IsRectEmpty(&m_list.getDropMark()));
    EXPECT_EQ(pixel(second.left, second.top + m_rowHeight / 2), plain);
    m_list.drawDropMark(&onSecond);
    // Moving to another row replaces the mark; only a repeat on the same row removes it.
    m_list.drawDropMark(&onFirst);
    pump();
    EXPECT_TRUE(EqualRect(&m_list.getDropMark(), &first));
    // The list covers y from 10 to 130 in the parent, so 250 is below it. A point on no row leaves
    // the mark where it was.
    POINT outside = toScreen(POINT{30, 250});
    m_list.drawDropMark(&outside);
    EXPECT_TRUE(EqualRect(&m_list.getDropMark(), &first));
    // A null point removes the mark wherever it is.
    m_list.drawDropMark(nullptr);
    EXPECT_TRUE(IsRectEmpty(&m_list.getDropMark()));
}

} // namespace
