/*
 * Runs in-place editing of an item's label in an edit control laid over it. treeEditLabel asks the
 * parent, creates the control, replaces its window procedure and records the session in the
 * window's TreeState. Enter, Escape or loss of focus then reaches treeEditProcedure, which calls
 * treeEndEdit to report the result and destroy the control. A non-null edit field marks a running
 * session, and both ends of the session rely on it.
 */
#include "platform/controls/TreeViewItems.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>

namespace treeview {

namespace {

LRESULT treeEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetParent(edit);
    TreeState& state = treeStates().of(window);
    WNDPROC previous = state.editProcedure;
    // False once treeEndEdit has cleared the field, so the focus loss caused by its own cleanup
    // does not end the session twice.
    const bool editing = state.edit == edit;
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | CallWindowProcW(previous, edit, message, wParam, lParam);
    case WM_KEYDOWN:
        if (editing && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            treeEndEdit(window, wParam == VK_ESCAPE);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == u'\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS: {
        // The replaced procedure handles the message first, because treeEndEdit destroys the
        // control.
        LRESULT result = CallWindowProcW(previous, edit, message, wParam, lParam);
        if (editing)
            treeEndEdit(window, false);
        return result;
    }
    default:
        break;
    }
    return CallWindowProcW(previous, edit, message, wParam, lParam);
}

} // namespace

LRESULT treeEditLabel(HWND window, uintptr_t id)
{
    TreeState* state = &treeStates().of(window);
    if (!treeNode(*state, id))
        return 0;
    if (state->edit)
        treeEndEdit(window, false);
    treeEnsureVisible(window, id);
    state = &treeStates().of(window);
    NMTVDISPINFOW notice;
    std::u16string text;
    notice.item = treeDescribe(*state, id, text);
    if (treeSendToParent(window, notice.hdr, TVN_BEGINLABELEDITW))
        return 0;
    // The parent's handler may delete the item or collapse its branch, so state, node and row are
    // looked up again.
    state = &treeStates().of(window);
    TreeNode* node = treeNode(*state, id);
    const int row = treeRowOf(treeVisibleItems(*state), id);
    if (!node || row < 0)
        return 0;
    const TreeRowLayout layout = treeLayoutRow(window, *state, id, row);
    RECT client;
    GetClientRect(window, &client);
    HWND edit = CreateWindowExW(0, u"Edit", node->text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER,
                                layout.label.left, layout.label.top,
                                std::max(40, static_cast<int>(client.right - layout.label.left)),
                                static_cast<int>(layout.label.bottom - layout.label.top), window, nullptr, nullptr,
                                nullptr);
    if (!edit)
        return 0;
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(treeFont(window)), 0);
    state->edit = edit;
    state->editItem = id;
    state->editProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(treeEditProcedure)));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return reinterpret_cast<LRESULT>(edit);
}

void treeEndEdit(HWND window, bool cancel)
{
    TreeState* state = &treeStates().of(window);
    HWND edit = state->edit;
    const uintptr_t id = state->editItem;
    if (!edit)
        return;
    // Cleared before the parent is told or the focus moves, so a nested call finds no session and
    // returns.
    state->edit = nullptr;
    state->editItem = 0;
    std::u16string typed = ControlText(edit);
    NMTVDISPINFOW notice;
    std::u16string text;
    notice.item = treeDescribe(*state, id, text);
    // Null text tells the parent that the edit was cancelled.
    notice.item.pszText = cancel ? nullptr : typed.data();
    notice.item.cchTextMax = static_cast<int>(typed.size()) + 1;
    const LRESULT accepted = treeSendToParent(window, notice.hdr, TVN_ENDLABELEDITW);
    state = &treeStates().of(window);
    if (!cancel && accepted)
        if (TreeNode* node = treeNode(*state, id))
            node->text = typed;
    // The focus returns to the tree only if the edit control still holds it; a focus that has
    // moved elsewhere stays there.
    if (GetFocus() == edit)
        SetFocus(window);
    DestroyWindow(edit);
    treeInvalidate(window);
}

} // namespace treeview
