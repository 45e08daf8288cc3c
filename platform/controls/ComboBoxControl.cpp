#include "platform/controls/StandardControls.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlStates.h"
#include "platform/controls/StringItems.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"

#include <optional>

namespace {

// The list of a combo box; its window text is the selected item's.
struct ComboBoxState {
    StringItems items;
    int selected = -1;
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
    InvalidateRect(window, nullptr, TRUE);
}

} // namespace

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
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
    case WM_PAINT:
        PaintControl(window, COLOR_WINDOW, {ControlText(window)}, -1, true);
        return 0;
    case WM_NCDESTROY:
        comboBoxStates().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
