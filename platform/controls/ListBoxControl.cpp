#include "platform/controls/StandardControls.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlStates.h"
#include "platform/controls/ListBoxOwnerDraw.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/Dialogs.h"
#include "platform/controls/StringItems.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The spacing of the tab stops of a list with LBS_USETABSTOPS, in dialog units.
constexpr INT DefaultTabSpacing = 32;

// `selected` is the one selected item of a single-selection list, and the
// caret item of a list of several selections, whose marks keep one flag per item.
struct ListBoxState {
    StringItems items;
    int selected = -1;
    std::vector<bool> marks;
    int top = 0;
    // The width the lines scroll sideways over (LB_SETHORIZONTALEXTENT), and
    // the anchor of a range of several selections.
    int extent = 0;
    int anchor = 0;
    // The height of a row: the lines' height, or what the owner of an
    // owner-drawn list measured (WM_MEASUREITEM) or LB_SETITEMHEIGHT set.
    int itemHeight = ControlLineHeight;
    // LB_SETITEMDATA's value of each item (an owner-drawn list without
    // LBS_HASSTRINGS keeps what it was added with).
    std::vector<DWORD_PTR> data;
    // LB_SETTABSTOPS's stops in dialog units; one stop is a spacing.
    std::vector<INT> tabStops{DefaultTabSpacing};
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

bool changesItems(ItemRequest request)
{
    switch (request) {
    case ItemRequest::GetSelection:
    case ItemRequest::GetText:
    case ItemRequest::GetTextLength:
    case ItemRequest::Count:
    case ItemRequest::Find:
    case ItemRequest::FindExact:
        return false;
    default:
        return true;
    }
}

bool listHasStyle(HWND window, DWORD style)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & style) != 0;
}

bool isMultipleSelection(HWND window)
{
    return listHasStyle(window, LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

// How many whole items the client area shows; at least one.
int visibleItems(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return std::max<int>(1, (client.bottom - client.top) / listBoxStates().of(window).itemHeight);
}

// The top index within 0 and the last index that still fills the list.
int boundedTop(HWND window, const ListBoxState& state, int top)
{
    return std::clamp(top, 0, std::max(0, state.items.count() - visibleItems(window)));
}

// The marks follow the items a request added or removed.
void followItems(ListBoxState& state, ItemRequest request, LRESULT answer, WPARAM wParam)
{
    auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
    if ((request == ItemRequest::Add || request == ItemRequest::Insert) && answer >= 0 &&
        static_cast<size_t>(answer) <= state.marks.size())
        state.marks.insert(state.marks.begin() + static_cast<std::ptrdiff_t>(answer), false);
    else if (request == ItemRequest::Delete && answer >= 0 && index >= 0 &&
             static_cast<size_t>(index) < state.marks.size())
        state.marks.erase(state.marks.begin() + index);
    else if (request == ItemRequest::Reset)
        state.marks.clear();
    state.marks.resize(static_cast<size_t>(state.items.count()), false);
    if ((request == ItemRequest::Add || request == ItemRequest::Insert) && answer >= 0 &&
        static_cast<size_t>(answer) <= state.data.size())
        state.data.insert(state.data.begin() + static_cast<std::ptrdiff_t>(answer), 0);
    else if (request == ItemRequest::Delete && answer >= 0 && index >= 0 &&
             static_cast<size_t>(index) < state.data.size())
        state.data.erase(state.data.begin() + index);
    else if (request == ItemRequest::Reset)
        state.data.clear();
    state.data.resize(static_cast<size_t>(state.items.count()), 0);
}

// Marks items first to last (either order) as `select`; a range reaching
// past the last item stops at it. False when the range holds no item.
bool markRange(ListBoxState& state, int first, int last, bool select)
{
    if (first > last)
        std::swap(first, last);
    last = std::min(last, state.items.count() - 1);
    if (first < 0 || first > last)
        return false;
    std::fill(state.marks.begin() + first, state.marks.begin() + last + 1, select);
    return true;
}

// LB_ITEMFROMPOINT's answer: the nearest item shown in the low word, 1 in
// the high word when the point is outside the client area.
LRESULT itemFromPoint(HWND window, const ListBoxState& state, POINT point)
{
    RECT client;
    GetClientRect(window, &client);
    WORD outside = PtInRect(&client, point) ? 0 : 1;
    int index = 0;
    if (state.items.count() > 0) {
        int row = std::clamp<int>(point.y < 0 ? 0 : point.y / state.itemHeight, 0, visibleItems(window) - 1);
        index = std::min(state.top + row, state.items.count() - 1);
    }
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), outside));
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

// A click on an item of a list of several selections: LBS_MULTIPLESEL and
// Control turn the item's mark over, a plain click of LBS_EXTENDEDSEL marks it alone.
void toggle(HWND window, int index, bool control)
{
    ListBoxState& state = listBoxStates().of(window);
    if (!state.items.at(index))
        return;
    auto at = static_cast<size_t>(index);
    if (listHasStyle(window, LBS_MULTIPLESEL) || control) {
        state.marks[at] = !state.marks[at];
    } else {
        std::fill(state.marks.begin(), state.marks.end(), false);
        state.marks[at] = true;
    }
    state.selected = index;
    InvalidateRect(window, nullptr, TRUE);
    NotifyControlParent(window, LBN_SELCHANGE);
}

LRESULT selectionRequest(HWND window, ListBoxState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool multiple = isMultipleSelection(window);
    auto index = static_cast<int>(lParam);
    switch (message) {
    case LB_GETSEL: {
        auto item = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!state.items.at(item))
            return LB_ERR;
        return multiple ? (state.marks[static_cast<size_t>(item)] ? 1 : 0) : (item == state.selected ? 1 : 0);
    }
    case LB_GETSELCOUNT:
        return multiple ? static_cast<LRESULT>(std::count(state.marks.begin(), state.marks.end(), true)) : LB_ERR;
    case LB_GETSELITEMS: {
        if (!multiple || !lParam)
            return LB_ERR;
        auto* into = reinterpret_cast<INT*>(lParam);
        LRESULT copied = 0;
        for (size_t i = 0; i < state.marks.size() && copied < static_cast<LRESULT>(wParam); ++i)
            if (state.marks[i])
                into[copied++] = static_cast<INT>(i);
        return copied;
    }
    case LB_SETSEL:
        if (!multiple)
            return LB_ERR;
        if (index == -1) {
            std::fill(state.marks.begin(), state.marks.end(), wParam != 0);
        } else if (!state.items.at(index)) {
            return LB_ERR;
        } else {
            state.marks[static_cast<size_t>(index)] = wParam != 0;
            state.selected = index;
        }
        break;
    case LB_SELITEMRANGE:
        if (!multiple || !markRange(state, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)),
                                    wParam != 0))
            return LB_ERR;
        break;
    case LB_SELITEMRANGEEX: {
        // A first item after the last deselects the range instead.
        auto first = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!multiple || !markRange(state, first, index, first <= index))
            return LB_ERR;
        break;
    }
    default:
        return LB_ERR;
    }
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

// The base units the tab stops are counted in: those of the list's dialog,
// else the system dialog font's.
DialogBaseUnits tabStopUnits(HWND window)
{
    DialogBaseUnits units = GetDialogBaseUnitsOf(GetParent(window));
    if (units.cx > 0 && units.cy > 0)
        return units;
    SystemDialogFont system = GetSystemDialogFont();
    return GetDialogFontBaseUnits(system.face, system.pointSize);
}

LRESULT setTabStops(HWND window, ListBoxState& state, WPARAM count, const INT* stops)
{
    if (!listHasStyle(window, LBS_USETABSTOPS) || (count > 0 && !stops))
        return FALSE;
    if (count == 0) {
        state.tabStops.assign(1, DefaultTabSpacing);
    } else {
        std::vector<INT> given(stops, stops + count);
        for (size_t i = 0; i < given.size(); ++i)
            if (given[i] <= 0 || (i > 0 && given[i] <= given[i - 1]))
                return FALSE;
        state.tabStops = std::move(given);
    }
    InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

void paintList(HWND window, const ListBoxState& state)
{
    bool multiple = isMultipleSelection(window);
    if (IsOwnerDrawnList(window)) {
        std::vector<OwnerDrawnRow> rows;
        for (int i = state.top; i < state.items.count(); ++i)
            rows.push_back(OwnerDrawnRow{i, state.data[static_cast<size_t>(i)],
                                         multiple ? state.marks[static_cast<size_t>(i)] : i == state.selected});
        PaintOwnerDrawnList(window, rows, state.itemHeight, state.selected);
        return;
    }
    std::vector<std::u16string> lines;
    std::vector<bool> selected;
    for (int i = state.top; i < state.items.count(); ++i) {
        lines.push_back(*state.items.at(i));
        selected.push_back(multiple ? state.marks[static_cast<size_t>(i)] : i == state.selected);
    }
    ControlPaintOptions options;
    options.colourMessage = WM_CTLCOLORLISTBOX;
    options.scrollX = IsScrollBarShown(window, SB_HORZ) ? GetScrollPos(window, SB_HORZ) : 0;
    if (listHasStyle(window, LBS_USETABSTOPS)) {
        options.expandTabs = true;
        const DialogBaseUnits units = tabStopUnits(window);
        for (INT stop : state.tabStops)
            options.tabStops.push_back(MulDiv(stop, units.cx, 4));
    }
    PaintControlLines(window, COLOR_WINDOW, lines, selected, true, options);
}

// A list without LBS_NOINTEGRALHEIGHT drops the part of a row it could only
// show cut; one lower than a row is left as it is.
void keepIntegralHeight(HWND window)
{
    if (listHasStyle(window, LBS_NOINTEGRALHEIGHT))
        return;
    RECT client{};
    GetClientRect(window, &client);
    RECT rect{};
    GetWindowRect(window, &rect);
    int height = client.bottom - client.top;
    const int row = listBoxStates().of(window).itemHeight;
    int whole = height / row * row;
    // A shown scroll bar keeps its strip below the rows.
    int bars = (rect.bottom - rect.top) - height;
    if (whole > 0 && height > whole)
        SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, whole + bars,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A list with WS_HSCROLL shows its horizontal bar while the extent is wider
// than its client area; the range covers the extent, the position stays
// where the last column of the extent is at the right edge or before.
void updateHorizontalBar(HWND window, const ListBoxState& state)
{
    if (!listHasStyle(window, WS_HSCROLL))
        return;
    RECT rect{};
    GetWindowRect(window, &rect);
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const bool needed = state.extent > width;
    ShowScrollBar(window, SB_HORZ, needed ? TRUE : FALSE);
    SetScrollRange(window, SB_HORZ, 0, needed ? state.extent - 1 : 0, TRUE);
    SetScrollPos(window, SB_HORZ, std::min(GetScrollPos(window, SB_HORZ), std::max(0, state.extent - width)), TRUE);
}

// WM_HSCROLL: a line is 8 pixels, a page the client width.
void scrollSideways(HWND window, const ListBoxState& state, WPARAM request)
{
    if (!IsScrollBarShown(window, SB_HORZ))
        return;
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int before = GetScrollPos(window, SB_HORZ);
    int position = before;
    switch (LOWORD(static_cast<DWORD>(request))) {
    case SB_LINELEFT:
        position -= 8;
        break;
    case SB_LINERIGHT:
        position += 8;
        break;
    case SB_PAGELEFT:
        position -= width;
        break;
    case SB_PAGERIGHT:
        position += width;
        break;
    case SB_LEFT:
        position = 0;
        break;
    case SB_RIGHT:
        position = state.extent;
        break;
    default:
        break;
    }
    position = std::clamp(position, 0, std::max(0, state.extent - width));
    if (position != before) {
        SetScrollPos(window, SB_HORZ, position, TRUE);
        InvalidateRect(window, nullptr, TRUE);
    }
}

} // namespace

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<ItemRequest> request = listBoxRequest(message)) {
        ListBoxState& state = listBoxStates().of(window);
        if ((*request == ItemRequest::Add || *request == ItemRequest::Insert) && IsOwnerDrawnList(window) &&
            !listHasStyle(window, LBS_HASSTRINGS)) {
            // An owner-drawn list without strings keeps the value it is given as the item's data.
            LRESULT answer = AnswerItemRequest(state.items, state.selected, *request, wParam,
                                               reinterpret_cast<LPARAM>(u""), false);
            followItems(state, *request, answer, wParam);
            if (answer >= 0)
                state.data[static_cast<size_t>(answer)] = static_cast<DWORD_PTR>(lParam);
            InvalidateRect(window, nullptr, TRUE);
            return answer;
        }
        bool sorted = (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & LBS_SORT) != 0;
        LRESULT answer = AnswerItemRequest(state.items, state.selected, *request, wParam, lParam, sorted);
        followItems(state, *request, answer, wParam);
        state.top = boundedTop(window, state, state.top);
        // Reading the items changes nothing to show: a paint that reads them must not ask for another.
        if (changesItems(*request))
            InvalidateRect(window, nullptr, TRUE);
        return answer;
    }
    switch (message) {
    case LB_SETHORIZONTALEXTENT: {
        ListBoxState& state = listBoxStates().of(window);
        const int extent = std::max(0, static_cast<int>(static_cast<INT_PTR>(wParam)));
        if (extent == state.extent)
            return 0;
        state.extent = extent;
        updateHorizontalBar(window, state);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case LB_GETHORIZONTALEXTENT:
        return listBoxStates().of(window).extent;
    case LB_SETTABSTOPS:
        return setTabStops(window, listBoxStates().of(window), wParam, reinterpret_cast<const INT*>(lParam));
    case WM_HSCROLL:
        scrollSideways(window, listBoxStates().of(window), wParam);
        return 0;
    case LB_GETCARETINDEX:
        return std::max(0, listBoxStates().of(window).selected);
    case LB_SETCARETINDEX: {
        ListBoxState& state = listBoxStates().of(window);
        auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!state.items.at(index))
            return LB_ERR;
        if (isMultipleSelection(window))
            state.selected = index;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case LB_GETANCHORINDEX:
        return listBoxStates().of(window).anchor;
    case LB_SETANCHORINDEX: {
        ListBoxState& state = listBoxStates().of(window);
        auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!state.items.at(index))
            return LB_ERR;
        state.anchor = index;
        return 0;
    }
    case LB_GETSEL:
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS:
    case LB_SETSEL:
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
        return selectionRequest(window, listBoxStates().of(window), message, wParam, lParam);
    case LB_GETTOPINDEX:
        return listBoxStates().of(window).top;
    case LB_SETTOPINDEX: {
        ListBoxState& state = listBoxStates().of(window);
        auto top = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (top < 0 || top >= std::max(1, state.items.count()))
            return LB_ERR;
        state.top = boundedTop(window, state, top);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        return listBoxStates().of(window).itemHeight;
    case LB_SETITEMHEIGHT: {
        const int height = LOWORD(static_cast<DWORD>(lParam));
        if (height <= 0 || height > 255)
            return LB_ERR;
        listBoxStates().of(window).itemHeight = height;
        keepIntegralHeight(window);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case LB_GETITEMDATA: {
        const ListBoxState& state = listBoxStates().of(window);
        auto item = static_cast<size_t>(static_cast<INT_PTR>(wParam));
        return item < state.data.size() ? static_cast<LRESULT>(state.data[item]) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        ListBoxState& state = listBoxStates().of(window);
        auto item = static_cast<size_t>(static_cast<INT_PTR>(wParam));
        if (item >= state.data.size())
            return LB_ERR;
        state.data[item] = static_cast<DWORD_PTR>(lParam);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case LB_GETITEMRECT: {
        const ListBoxState& state = listBoxStates().of(window);
        auto item = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!state.items.at(item) || !lParam)
            return LB_ERR;
        RECT client;
        GetClientRect(window, &client);
        int top = (item - state.top) * state.itemHeight;
        *reinterpret_cast<RECT*>(lParam) = RECT{0, top, client.right, top + state.itemHeight};
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                    static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
        return itemFromPoint(window, listBoxStates().of(window), point);
    }
    case WM_VSCROLL: {
        ListBoxState& state = listBoxStates().of(window);
        int step = wParam == SB_LINEUP ? -1 : wParam == SB_LINEDOWN ? 1 : 0;
        int top = boundedTop(window, state, state.top + step);
        if (top != state.top) {
            state.top = top;
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    }
    case WM_CREATE:
        if (IsOwnerDrawnList(window))
            listBoxStates().of(window).itemHeight = MeasureOwnerDrawnItem(window, ControlLineHeight);
        keepIntegralHeight(window);
        return 0;
    case WM_SIZE:
        keepIntegralHeight(window);
        updateHorizontalBar(window, listBoxStates().of(window));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // The second press of a double click picks as the first did, then the
    // parent hears of the double click on the item.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(window);
        const ListBoxState& state = listBoxStates().of(window);
        int row = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))) / state.itemHeight;
        if (isMultipleSelection(window))
            toggle(window, state.top + row, (wParam & MK_CONTROL) != 0);
        else
            pick(window, state.top + row);
        if (message == WM_LBUTTONDBLCLK && state.items.at(state.top + row))
            NotifyControlParent(window, LBN_DBLCLK);
        return 0;
    }
    case WM_KEYDOWN: {
        int selected = listBoxStates().of(window).selected;
        if (wParam == VK_DOWN)
            pick(window, selected + 1);
        else if (wParam == VK_UP && selected > 0)
            pick(window, selected - 1);
        return 0;
    }
    case WM_PAINT:
        paintList(window, listBoxStates().of(window));
        return 0;
    case WM_NCDESTROY:
        listBoxStates().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
