/*
 * Turns a tree view window's messages into changes of its TreeState, most of them made by the
 * helpers of TreeViewItems.h. TreeViewProcedure looks up the state and answers simple queries
 * itself; mouse, keyboard and selection messages go to the handlers above it. These may send
 * notifications to the parent or handle other messages while they wait, and either can change the
 * tree, so the press and key handlers fetch the state again afterwards and look items up by id. A
 * left press runs in a fixed order: focus, end of a label edit, hit test, branch button, drag,
 * click notice, selection and label edit.
 */
#include "platform/controls/TreeView.h"

#include "platform/controls/TreeViewItems.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <cstdlib>

using namespace treeview;

namespace {

constexpr int treeKeyF2 = 0x71;
constexpr int treeWheelRows = 3;

// The casts through SHORT keep the sign: 0xFFFF becomes -1, not 65535. While the mouse is
// captured, points left of or above the window do come, and the drag distance is worked out from
// them.
POINT treePointOf(LPARAM lParam)
{
    return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
}

// Waits, with the mouse captured, for the left button's release or a move
// far enough to make a drag; true for a drag. The messages that come
// meanwhile are handled as usual.
bool treeDragDetect(HWND window, POINT start)
{
    EventSource* source = GetEventSource();
    // If the button is already up the press was a plain click, and waiting for its release could
    // go on for ever.
    if (!source || !(GetKeyState(VK_LBUTTON) & 0x8000))
        return false;
    HWND previousCapture = SetCapture(window);
    bool dragged = false;
    for (;;) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // GetMessageW would block on an empty queue, so the loop first asks whether the source
            // can still deliver anything.
            if (GetEventSource() && GetEventSource()->exhausted())
                break;
            if (!GetMessageW(&msg, nullptr, 0, 0)) {
                // The quit message has been taken off the queue here. It is posted again with its
                // exit code so that the program's main loop gets to see it too.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
        } else if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The release or the Escape key is used up here and not dispatched. Either one ends the
        // wait with no drag.
        if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == window) {
            const POINT at = treePointOf(msg.lParam);
            // One axis is enough, and reaching the distance exactly counts. Shorter moves are
            // dropped, not dispatched.
            if (std::abs(at.x - start.x) >= treeViewDragDistance || std::abs(at.y - start.y) >= treeViewDragDistance) {
                dragged = true;
                break;
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // A dispatched message may have destroyed the window, and then the capture is no longer
        // this function's to give back.
        if (!IsWindow(window))
            return false;
    }
    // A handler may have moved the capture elsewhere in the meantime; it is given back only if
    // this window still has it, and only to a window that still exists.
    if (GetCapture() == window) {
        ReleaseCapture();
        if (previousCapture && IsWindow(previousCapture))
            SetCapture(previousCapture);
    }
    return dragged;
}

// Sends a notice that carries nothing but its header. A nonzero answer means the parent has dealt
// with the event, and the callers then skip their own action.
LRESULT treeSimpleNotify(HWND window, UINT code)
{
    NMHDR header;
    return treeSendToParent(window, header, code);
}

void treeLeftButtonDown(HWND window, POINT point)
{
    if (GetFocus() != window)
        SetFocus(window);
    TreeState* state = &treeStates().of(window);
    if (state->edit)
        treeEndEdit(window, false);
    // The state is fetched again so that nothing rests on the pointer taken before the edit ended.
    state = &treeStates().of(window);
    UINT flags = 0;
    const uintptr_t id = treeHitTest(window, *state, point, flags);
    // A press on the expand button only toggles the branch: it returns before the click notice and
    // leaves the caret where it is.
    if (id && flags == TVHT_ONITEMBUTTON) {
        treeExpand(window, id, TVE_TOGGLE, true);
        return;
    }
    // TVHT_ONITEM is a mask of several parts of an item, hence the & test. A drag ends the press
    // here even when TVS_DISABLEDRAGDROP holds back the notice, so it neither clicks nor selects.
    if (id && (flags & TVHT_ONITEM) && treeDragDetect(window, point)) {
        if (!treeHasStyle(window, TVS_DISABLEDRAGDROP))
            treeNotify(window, TVN_BEGINDRAGW, 0, 0, id, point);
        return;
    }
    // The drag wait dispatches messages, so the window may be gone by now.
    if (!IsWindow(window) || treeSimpleNotify(window, NM_CLICK))
        return;
    state = &treeStates().of(window);
    // The parent may have deleted the item while it handled NM_CLICK, so the id is looked up once
    // more before it is selected.
    if (!id || !(flags & TVHT_ONITEM) || !treeNode(*state, id))
        return;
    // Read before the selection changes it. The first click on a label selects the item and only a
    // click on the item that was already the caret edits it; a click on its icon doesn't, since
    // the flags must be exactly the label's.
    const bool wasCaret = state->caret == id;
    treeSelectCaret(window, id, TVC_BYMOUSE);
    if (wasCaret && flags == TVHT_ONITEMLABEL && treeHasStyle(window, TVS_EDITLABELS))
        treeEditLabel(window, id);
}

void treeDoubleClick(HWND window, POINT point)
{
    TreeState& state = treeStates().of(window);
    UINT flags = 0;
    // The hit test comes before the notice, so the item is the one under the mouse when the double
    // click came.
    const uintptr_t id = treeHitTest(window, state, point, flags);
    if (treeSimpleNotify(window, NM_DBLCLK))
        return;
    if (id && (flags & TVHT_ONITEM))
        treeExpand(window, id, TVE_TOGGLE, true);
}

void treeRightButtonDown(HWND window, POINT point)
{
    if (GetFocus() != window)
        SetFocus(window);
    if (treeSimpleNotify(window, NM_RCLICK))
        return;
    // WM_CONTEXTMENU carries screen coordinates, packed as two 16-bit halves. The caret stays
    // where it is on a right press.
    POINT screen = point;
    ClientToScreen(window, &screen);
    SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                 static_cast<LPARAM>(MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
}

void treeKeyDown(HWND window, WPARAM key)
{
    NMTVKEYDOWN notice;
    notice.wVKey = static_cast<WORD>(key);
    // The parent hears of the key first and its answer is not used. The state, the caret and the
    // rows are read only after this, because the parent may change the tree.
    treeSendToParent(window, notice.hdr, TVN_KEYDOWN);
    TreeState& state = treeStates().of(window);
    const uintptr_t caret = state.caret;
    TreeNode* node = treeNode(state, caret);
    const std::vector<uintptr_t> rows = treeVisibleItems(state);
    if (rows.empty())
        return;
    const int row = treeRowOf(rows, caret);
    const int last = static_cast<int>(rows.size()) - 1;
    // A page is one row less than fits, so one row of the old view stays in sight: 9 for 10 rows.
    // It is at least 1, so a very low window still moves.
    const int page = std::max(1, treeVisibleCount(window, state) - 1);
    // Clamping makes moves past either end stop at the first or last row. It needs `last` to be 0
    // or more, which the empty check above ensures.
    auto rowItem = [&](int at) { return rows[static_cast<size_t>(std::clamp(at, 0, last))]; };
    switch (key) {
    case VK_UP:
        treeSelectCaret(window, row < 0 ? rowItem(0) : rowItem(row - 1), TVC_BYKEYBOARD);
        break;
    case VK_DOWN:
        treeSelectCaret(window, row < 0 ? rowItem(0) : rowItem(row + 1), TVC_BYKEYBOARD);
        break;
    case VK_HOME:
        treeSelectCaret(window, rowItem(0), TVC_BYKEYBOARD);
        break;
    case VK_END:
        treeSelectCaret(window, rowItem(last), TVC_BYKEYBOARD);
        break;
    case VK_PRIOR:
        treeSelectCaret(window, rowItem(row - page), TVC_BYKEYBOARD);
        break;
    case VK_NEXT:
        treeSelectCaret(window, rowItem(row + page), TVC_BYKEYBOARD);
        break;
    case VK_LEFT:
        // The first press closes an open branch and keeps the caret; on a closed or childless item
        // the key goes to the parent.
        if (node && (node->state & TVIS_EXPANDED) && treeShowsChildren(*node))
            treeExpand(window, caret, TVE_COLLAPSE, true);
        else if (node && node->parent)
            treeSelectCaret(window, node->parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        // The counterpart of VK_LEFT: the first press opens the branch, the next one goes to its
        // first child.
        if (node && !(node->state & TVIS_EXPANDED) && treeShowsChildren(*node))
            treeExpand(window, caret, TVE_EXPAND, true);
        else if (node && !node->children.empty())
            treeSelectCaret(window, node->children.front(), TVC_BYKEYBOARD);
        break;
    case VK_BACK:
        if (node && node->parent)
            treeSelectCaret(window, node->parent, TVC_BYKEYBOARD);
        break;
    case treeKeyF2:
        if (caret && treeHasStyle(window, TVS_EDITLABELS))
            treeEditLabel(window, caret);
        break;
    default:
        break;
    }
}

void treeWheel(HWND window, WPARAM wParam)
{
    TreeState& state = treeStates().of(window);
    const int delta = static_cast<SHORT>(HIWORD(static_cast<DWORD>(wParam)));
    const int rows = static_cast<int>(treeVisibleItems(state).size());
    // The furthest top row that still fills the window: 20 for 30 rows of which 10 fit. With top
    // at 5, a delta of 120 scrolls up to 2 and one of -240 down to 11.
    const int room = std::max(0, rows - treeVisibleCount(window, state));
    const int top = std::clamp(state.top - delta / WHEEL_DELTA * treeWheelRows, 0, room);
    if (top != state.top) {
        state.top = top;
        treeInvalidate(window);
    }
}

LRESULT treeSelectItem(HWND window, WPARAM code, HTREEITEM item)
{
    TreeState& state = treeStates().of(window);
    const uintptr_t id = treeId(item);
    // An id of 0 passes, as it stands for no item: it clears the caret or the drop highlight. An
    // unknown item is refused.
    if (id && !treeNode(state, id))
        return FALSE;
    switch (code) {
    case TVGN_CARET:
        return treeSelectCaret(window, id, TVC_UNKNOWN) ? TRUE : FALSE;
    case TVGN_DROPHILITE:
        treeSetDropTarget(window, id);
        return TRUE;
    case TVGN_FIRSTVISIBLE: {
        // The item has to be among the visible rows before its row can be looked up. The state is
        // then fetched again, since this call changes the view.
        treeEnsureVisible(window, id);
        TreeState& now = treeStates().of(window);
        const int row = treeRowOf(treeVisibleItems(now), id);
        if (row < 0)
            return FALSE;
        now.top = row;
        treeInvalidate(window);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

void RegisterTreeViewClass()
{
    WNDCLASSEXW treeClass;
    // A double click toggles an item's branch.
    treeClass.style = CS_DBLCLKS;
    treeClass.lpfnWndProc = TreeViewProcedure;
    treeClass.lpszClassName = WC_TREEVIEWW;
    RegisterClassExW(&treeClass);
}

LRESULT TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TreeState& state = treeStates().of(window);
    switch (message) {
    case TVM_INSERTITEMW:
        return treeInsertItem(window, state, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam));
    case TVM_DELETEITEM:
        return treeDeleteItem(window, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETITEMW:
        return treeGetItem(state, reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW: {
        auto* item = reinterpret_cast<const TVITEMW*>(lParam);
        TreeNode* node = item ? treeNode(state, treeId(item->hItem)) : nullptr;
        if (!node)
            return FALSE;
        treeSetItem(*node, *item);
        treeInvalidate(window);
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        TreeNode* node = treeNode(state, static_cast<uintptr_t>(wParam));
        return node ? static_cast<LRESULT>(node->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(
            treeHandle(treeNextItem(state, wParam, treeId(reinterpret_cast<HTREEITEM>(lParam)))));
    case TVM_SELECTITEM:
        return treeSelectItem(window, wParam, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND: {
        const uintptr_t id = treeId(reinterpret_cast<HTREEITEM>(lParam));
        TreeNode* node = treeNode(state, id);
        if (!node)
            return FALSE;
        // The parent is notified only as long as the item has not been expanded before. This is
        // read before treeExpand runs, and the mask below passes on just the collapse and expand
        // bits of wParam.
        const bool notify = !(node->state & TVIS_EXPANDEDONCE);
        treeExpand(window, id, wParam & TVE_TOGGLE, notify);
        return TRUE;
    }
    case TVM_GETITEMRECT:
        return treeGetItemRect(window, state, wParam, reinterpret_cast<RECT*>(lParam));
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        // The hit test writes the flags straight into the caller's structure; hItem is null when
        // the point is on no item.
        info->hItem = treeHandle(treeHitTest(window, state, info->pt, info->flags));
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(state.items.size());
    case TVM_GETVISIBLECOUNT:
        return treeVisibleCount(window, state);
    case TVM_GETINDENT:
        return treeViewIndent;
    case TVM_ENSUREVISIBLE:
        treeEnsureVisible(window, treeId(reinterpret_cast<HTREEITEM>(lParam)));
        return TRUE;
    case TVM_SORTCHILDREN:
        treeSortChildren(state, reinterpret_cast<HTREEITEM>(lParam));
        treeInvalidate(window);
        return TRUE;
    case TVM_SETINSERTMARK: {
        const uintptr_t id = treeId(reinterpret_cast<HTREEITEM>(lParam));
        // A null item is allowed and takes the mark away; a handle the tree doesn't know leaves
        // the old mark in place.
        if (id && !treeNode(state, id))
            return FALSE;
        state.insertMark = id;
        state.insertAfter = wParam != 0;
        treeInvalidate(window);
        return TRUE;
    }
    case TVM_SETIMAGELIST: {
        // The reference lets one swap serve both lists; any wParam other than TVSIL_STATE means
        // the normal images. The previous list is returned and not destroyed.
        HIMAGELIST& list = wParam == TVSIL_STATE ? state.stateImages : state.normalImages;
        HIMAGELIST previous = list;
        list = reinterpret_cast<HIMAGELIST>(lParam);
        treeInvalidate(window);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? state.stateImages : state.normalImages);
    case TVM_SETBKCOLOR: {
        const COLORREF previous = state.background;
        state.background = static_cast<COLORREF>(lParam);
        treeInvalidate(window);
        // Going through int32_t extends the sign, so a colour of 0xFFFFFFFF is returned as -1 in a
        // 64-bit LRESULT too.
        return static_cast<LRESULT>(static_cast<int32_t>(previous));
    }
    case TVM_GETBKCOLOR:
        return static_cast<LRESULT>(static_cast<int32_t>(state.background));
    case TVM_EDITLABELW:
        return treeEditLabel(window, treeId(reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(state.edit);
    case TVM_ENDEDITLABELNOW:
        if (!state.edit)
            return FALSE;
        treeEndEdit(window, wParam != 0);
        return TRUE;
    case CCM_SETUNICODEFORMAT:
        return TRUE;
    case WM_GETDLGCODE:
        // Without this a dialog would take the arrow keys and characters for its own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        treeInvalidate(window);
        return 0;
    case WM_LBUTTONDOWN:
        treeLeftButtonDown(window, treePointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        treeDoubleClick(window, treePointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        treeRightButtonDown(window, treePointOf(lParam));
        return 0;
    case WM_KEYDOWN:
        treeKeyDown(window, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        treeWheel(window, wParam);
        return 0;
    case WM_PAINT: {
        // With a device context in wParam the tree is drawn straight into it. BeginPaint is not
        // called, so the window's own update region stays as it was.
        if (wParam) {
            treePaint(window, reinterpret_cast<HDC>(wParam));
            return 0;
        }
        PAINTSTRUCT paint;
        if (HDC dc = BeginPaint(window, &paint))
            treePaint(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, so nothing is filled before WM_PAINT and treePaint has
        // to cover the whole area itself.
        return 1;
    case WM_NCDESTROY:
        // `state` refers to the entry dropped here, so nothing may use it after this call.
        treeStates().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
