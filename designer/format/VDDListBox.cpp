/*
 * Runs a drag that starts on a list row, and draws a focus rectangle on the row where a drop would
 * land. startDrag creates the record and takes the capture; from then on OnWndMsg handles mouse
 * moves and the release itself, sending the record to the drag owner, and endDrag frees it. On a
 * release the drag flag is cleared before the record, which the owner still needs. The drop mark
 * doesn't depend on a drag: drawDropMark alone changes it, and WM_PAINT shows it.
 */
#include "designer/format/VDDListBox.h"

#include "platform/gdi/Drawing.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Cursors.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VDDListBox, CSDDListBox)

POINT VDDListBox::screenPoint(LPARAM lParam) const
{
    // The words are signed: with the capture held, the mouse can be left of or above the list. A
    // low word of 0xFFFB is x = -5, where an unsigned read would give 65531.
    POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
    ::ClientToScreen(m_hWnd, &point);
    return point;
}

int VDDListBox::rowAtScreenPoint(POINT point) const
{
    ::ScreenToClient(m_hWnd, &point);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return PtInRect(&client, point) ? pointToIndex(point.y) : -1;
}

bool VDDListBox::isOverList(POINT point) const
{
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    return PtInRect(&window, point) != FALSE;
}

VDDListBox::~VDDListBox()
{
    if (m_record)
        m_record->endCapture();
}

VDDListBox::CursorSlot VDDListBox::cursorSlotFor(LRESULT answer)
{
    switch (answer) {
    case VDragInfo::DragDrop:
        return DragCursor;
    case VDragInfo::Move:
        return MoveCursor;
    case VDragInfo::Remove:
        return RemoveCursor;
    case VDragInfo::Swap:
        return SwapCursor;
    default:
        return NoDropCursor;
    }
}

void VDDListBox::loadCursors(bool severalRows)
{
    const HINSTANCE module = AfxGetResourceHandle();
    const auto named = [module](const char16_t* name) {
        return LoadCursorW(module, reinterpret_cast<uintptr_t>(name));
    };
    if (!m_cursors[NoDropCursor])
        m_cursors[NoDropCursor] = LoadCursorW(module, VDragInfo::NoDropCursorId);
    if (!m_cursors[DragCursor])
        m_cursors[DragCursor] = named(severalRows ? u"DragMultiObjCur" : u"DragDropCursor");
    if (!m_cursors[MoveCursor])
        m_cursors[MoveCursor] = named(u"MoveCursor");
    if (!m_cursors[RemoveCursor])
        m_cursors[RemoveCursor] = named(u"DragRemoveCursor");
    if (!m_cursors[SwapCursor])
        m_cursors[SwapCursor] = named(u"DragSwapCursor");
}

void VDDListBox::startDrag()
{
    if (!m_dragEnabled || m_record)
        return;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE));
    bool severalRows = false;
    // GetSelCount works only for multiple-selection lists, and GetCurSel serves the
    // single-selection kind, so the style decides which one to ask.
    if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        const int selected = GetSelCount();
        if (selected <= 0)
            return;
        severalRows = selected > 1;
    } else if (GetCurSel() < 0) {
        return;
    }
    POINT start = m_pressPoint;
    ::ClientToScreen(m_hWnd, &start);
    m_record = std::make_unique<VDragInfo>();
    m_record->window = this;
    m_record->startPoint = start;
    m_record->currentPoint = start;
    m_record->beginCapture();
    m_dragging = true;
    loadCursors(severalRows);
}

void VDDListBox::endDrag()
{
    m_dragging = false;
    if (m_record)
        m_record->endCapture();
    m_record.reset();
}

int VDDListBox::itemFromPoint(POINT point) const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (!PtInRect(&client, point))
        return -1;
    const int top = GetTopIndex();
    const int height = GetItemHeight(0);
    if (top < 0 || height < 1)
        return -1;
    // Rows are taken as equally high. With top row 3, height 16 and y 40 the row is 3 + 40 / 16 =
    // 5, which counts only if the list has at least 6 rows.
    const int index = top + point.y / height;
    return index < GetCount() ? index : -1;
}

void VDDListBox::drawDropMark(const POINT* screenPoint)
{
    RECT mark{0, 0, 0, 0};
    if (screenPoint) {
        POINT point = *screenPoint;
        ::ScreenToClient(m_hWnd, &point);
        const int index = itemFromPoint(point);
        if (index < 0 || GetItemRect(index, &mark) == LB_ERR)
            return;
    }
    const bool hadMark = !IsRectEmpty(&m_dropMark);
    // The same row again takes its mark away: a mark toggles.
    const bool sameRow = hadMark && EqualRect(&mark, &m_dropMark);
    // The old and the new row are both repainted with their background; the next WM_PAINT then
    // draws whatever m_dropMark holds.
    if (hadMark)
        InvalidateRect(m_hWnd, &m_dropMark, TRUE);
    if (!IsRectEmpty(&mark))
        InvalidateRect(m_hWnd, &mark, TRUE);
    m_dropMark = sameRow ? RECT{0, 0, 0, 0} : mark;
}

// The list's own painting has validated the window, so the mark's rectangle is invalidated again
// to give BeginPaint an area to draw in. Nothing is erased, or the row beneath would be wiped.
void VDDListBox::paintDropMark()
{
    // Drawn over the rows the list has just painted: the mark is part of the
    // list's picture until it is taken away.
    InvalidateRect(m_hWnd, &m_dropMark, FALSE);
    PAINTSTRUCT paint;
    if (HDC dc = BeginPaint(m_hWnd, &paint))
        DrawFocusRect(dc, &m_dropMark);
    EndPaint(m_hWnd, &paint);
}

BOOL VDDListBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // This test comes before the drag test because a mark can be shown on a list that isn't itself
    // dragging, such as the target of a drop.
    if (message == WM_PAINT && !IsRectEmpty(&m_dropMark)) {
        CSDDListBox::OnWndMsg(message, wParam, lParam, result);
        paintDropMark();
        return TRUE;
    }
    if (!m_dragging)
        return CSDDListBox::OnWndMsg(message, wParam, lParam, result);
    switch (message) {
    case WM_MOUSEMOVE: {
        POINT point = screenPoint(lParam);
        m_record->currentPoint = point;
        CWnd* target = getDragOwner();
        const LRESULT answer =
            target ? target->SendMessage(DragOverMessage, 0, reinterpret_cast<LPARAM>(m_record.get())) : -1;
        SetCursor(m_cursors[cursorSlotFor(answer)]);
        *result = 0;
        return TRUE;
    }
    case WM_LBUTTONUP: {
        POINT point = screenPoint(lParam);
        m_record->currentPoint = point;
        // Capture and drag flag go before the owner is told, so messages arriving while it handles
        // the drop take the ordinary path. The record stays until endDrag because lParam points to
        // it.
        m_record->endCapture();
        m_dragging = false;
        if (CWnd* target = getDragOwner())
            target->SendMessage(DragEndMessage, 0, reinterpret_cast<LPARAM>(m_record.get()));
        endDrag();
        *result = 0;
        return TRUE;
    }
    case WM_CANCELMODE:
    case WM_DESTROY:
        // The capture taken away, or the list going, ends the drag without a drop.
        endDrag();
        break;
    default:
        break;
    }
    return CSDDListBox::OnWndMsg(message, wParam, lParam, result);
}
