#include "platform/controls/StandardControls.h"

#include "platform/controls/ComboBoxEdit.h"
#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlStates.h"
#include "platform/controls/StringItems.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <optional>

namespace {

// The list of a combo box; its window text is the selected item's.
struct ComboBoxState {
    StringItems items;
    int selected = -1;
    // A drop-down combo box's window is its selection field; the height
    // it was made or sized with is that of the field with its list dropped.
    int droppedHeight = 0;
};

ControlStates<ComboBoxState>& comboBoxStates()
{
    static auto* instance = new ControlStates<ComboBoxState>;
    return *instance;
}

std::optional<ItemRequest> comboBoxRequest(UINT message)
{
    switch (message) {
    case CB_ADDSTRING:
        return ItemRequest::Add;
    case CB_INSERTSTRING:
        return ItemRequest::Insert;
    case CB_DELETESTRING:
        return ItemRequest::Delete;
    case CB_RESETCONTENT:
        return ItemRequest::Reset;
    case CB_SETCURSEL:
        return ItemRequest::SetSelection;
    case CB_GETCURSEL:
        return ItemRequest::GetSelection;
    case CB_GETLBTEXT:
        return ItemRequest::GetText;
    case CB_GETLBTEXTLEN:
        return ItemRequest::GetTextLength;
    case CB_GETCOUNT:
        return ItemRequest::Count;
    case CB_FINDSTRING:
        return ItemRequest::Find;
    case CB_FINDSTRINGEXACT:
        return ItemRequest::FindExact;
    case CB_SELECTSTRING:
        return ItemRequest::Select;
    default:
        return std::nullopt;
    }
}

// Shows the selected item's text, or none.
void showSelection(HWND window)
{
    const ComboBoxState& state = comboBoxStates().of(window);
    const std::u16string* item = state.items.at(state.selected);
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(item ? item->c_str() : u""));
    SetComboBoxEditText(window, item ? *item : u"");
    InvalidateRect(window, nullptr, TRUE);
}

// The height of a drop-down combo box's selection field.
constexpr int comboFieldHeight = ControlLineHeight + 4;

bool isDropDown(HWND window)
{
    DWORD type = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & 0x3;
    return type == CBS_DROPDOWN || type == CBS_DROPDOWNLIST;
}

// Keeps a height above the field's as the dropped height and the window at the field's height.
void keepFieldHeight(HWND window)
{
    if (!isDropDown(window))
        return;
    RECT rect;
    GetWindowRect(window, &rect);
    const int height = rect.bottom - rect.top;
    ComboBoxState& state = comboBoxStates().of(window);
    if (height <= comboFieldHeight) {
        state.droppedHeight = std::max(state.droppedHeight, height);
        return;
    }
    state.droppedHeight = height;
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, comboFieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> answer = ForwardToComboBoxEdit(window, message, wParam, lParam))
        return *answer;
    if (std::optional<ItemRequest> request = comboBoxRequest(message)) {
        ComboBoxState& state = comboBoxStates().of(window);
        int before = state.selected;
        bool sorted = (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & CBS_SORT) != 0;
        LRESULT answer = AnswerItemRequest(state.items, state.selected, *request, wParam, lParam, sorted);
        if (state.selected != before || *request == ItemRequest::SetSelection)
            showSelection(window);
        return answer;
    }
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
        keepFieldHeight(window);
        if (message == WM_CREATE)
            CreateComboBoxEdit(window);
        else
            PlaceComboBoxEdit(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case CB_GETDROPPEDCONTROLRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return FALSE;
        GetWindowRect(window, rect);
        if (isDropDown(window))
            rect->bottom = rect->top + std::max<LONG>(comboBoxStates().of(window).droppedHeight,
                                                      rect->bottom - rect->top);
        return TRUE;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return 0;
    case WM_KEYDOWN: {
        ComboBoxState& state = comboBoxStates().of(window);
        int next = wParam == VK_DOWN ? state.selected + 1 : wParam == VK_UP ? state.selected - 1 : -1;
        if (state.items.at(next)) {
            state.selected = next;
            showSelection(window);
            NotifyControlParent(window, CBN_SELCHANGE);
        }
        return 0;
    }
    case WM_PAINT: {
        ControlPaintOptions options;
        options.colourMessage = WM_CTLCOLOREDIT;
        PaintControl(window, COLOR_WINDOW, {ControlText(window)}, -1, true, options);
        return 0;
    }
    case WM_NCDESTROY:
        comboBoxStates().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
