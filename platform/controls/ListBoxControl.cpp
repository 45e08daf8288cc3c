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

struct ListBoxState {
    StringItems items;
    int selected = -1;
};

ControlStates<ListBoxState>& listBoxStates()
{
    static auto* instance = new ControlStates<ListBoxState>;
    return *instance;
}

std::optional<ItemRequest> listBoxRequest(UINT message)
{
    switch (message) {
    case LB_ADDSTRING:
        return ItemRequest::Add;
    case LB_INSERTSTRING:
        return ItemRequest::Insert;
    case LB_DELETESTRING:
        return ItemRequest::Delete;
    case LB_RESETCONTENT:
        return ItemRequest::Reset;
    case LB_SETCURSEL:
        return ItemRequest::SetSelection;
    case LB_GETCURSEL:
        return ItemRequest::GetSelection;
    case LB_GETTEXT:
        return ItemRequest::GetText;
    case LB_GETTEXTLEN:
        return ItemRequest::GetTextLength;
    case LB_GETCOUNT:
        return ItemRequest::Count;
    case LB_FINDSTRING:
        return ItemRequest::Find;
    case LB_FINDSTRINGEXACT:
        return ItemRequest::FindExact;
    case LB_SELECTSTRING:
        return ItemRequest::Select;
    default:
        return std::nullopt;
    }
}

// The user picked the item: it is selected and the parent told.
void pick(HWND window, int index)
{
    ListBoxState& state = listBoxStates().of(window);
    if (!state.items.at(index) || index == state.selected)
        return;
    state.selected = index;
    InvalidateRect(window, nullptr, TRUE);
    NotifyControlParent(window, LBN_SELCHANGE);
}

} // namespace

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<ItemRequest> request = listBoxRequest(message)) {
        ListBoxState& state = listBoxStates().of(window);
        bool sorted = (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & LBS_SORT) != 0;
        LRESULT answer = AnswerItemRequest(state.items, state.selected, *request, wParam, lParam, sorted);
        InvalidateRect(window, nullptr, TRUE);
        return answer;
    }
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        pick(window, static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))) / ControlLineHeight);
        return 0;
    case WM_KEYDOWN: {
        int selected = listBoxStates().of(window).selected;
        if (wParam == VK_DOWN)
            pick(window, selected + 1);
        else if (wParam == VK_UP && selected > 0)
            pick(window, selected - 1);
        return 0;
    }
    case WM_PAINT: {
        const ListBoxState& state = listBoxStates().of(window);
        std::vector<std::u16string> lines;
        for (int i = 0; i < state.items.count(); ++i)
            lines.push_back(*state.items.at(i));
        ControlPaintOptions options;
        options.colourMessage = WM_CTLCOLORLISTBOX;
        PaintControl(window, COLOR_WINDOW, lines, state.selected, true, options);
        return 0;
    }
    case WM_NCDESTROY:
        listBoxStates().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
