#include "platform/controls/StandardControls.h"

#include "platform/controls/ComboBoxEdit.h"
#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlStates.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <optional>

namespace {

// A combo box keeps its items in its list window (class "ComboLBox"): a
// child below the field for CBS_SIMPLE, else a hidden pop-up that drops
// below the field. CBS_SIMPLE and CBS_DROPDOWN have an edit field (a child
// Edit, id 1001); the window text of the others is the selected item's.
struct ComboBoxState {
    HWND list = nullptr;
    HWND edit = nullptr;
    WNDPROC listProcedure = nullptr;
    WNDPROC editProcedure = nullptr;
    // A drop-down combo box's window is its selection field; the height
    // it was made or sized with is that of the field with its list dropped.
    int droppedHeight = 0;
    bool dropped = false;
    // Set while the combo box puts a text into its edit field itself, which tells no one.
    bool settingText = false;
};

ControlStates<ComboBoxState>& comboBoxStates()
{
    static auto* instance = new ControlStates<ComboBoxState>;
    return *instance;
}

// The list box message that answers a combo box's item request.
std::optional<UINT> listMessageOf(UINT message)
{
    switch (message) {
    case CB_ADDSTRING:
        return LB_ADDSTRING;
    case CB_INSERTSTRING:
        return LB_INSERTSTRING;
    case CB_DELETESTRING:
        return LB_DELETESTRING;
    case CB_RESETCONTENT:
        return LB_RESETCONTENT;
    case CB_SETCURSEL:
        return LB_SETCURSEL;
    case CB_GETCURSEL:
        return LB_GETCURSEL;
    case CB_GETLBTEXT:
        return LB_GETTEXT;
    case CB_GETLBTEXTLEN:
        return LB_GETTEXTLEN;
    case CB_GETCOUNT:
        return LB_GETCOUNT;
    case CB_FINDSTRING:
        return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT:
        return LB_FINDSTRINGEXACT;
    case CB_SELECTSTRING:
        return LB_SELECTSTRING;
    case CB_GETITEMHEIGHT:
        return LB_GETITEMHEIGHT;
    case CB_SETITEMHEIGHT:
        return LB_SETITEMHEIGHT;
    case CB_GETITEMDATA:
        return LB_GETITEMDATA;
    case CB_SETITEMDATA:
        return LB_SETITEMDATA;
    case CB_GETTOPINDEX:
        return LB_GETTOPINDEX;
    case CB_SETTOPINDEX:
        return LB_SETTOPINDEX;
    case CB_GETHORIZONTALEXTENT:
        return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT:
        return LB_SETHORIZONTALEXTENT;
    default:
        return std::nullopt;
    }
}

// The height of a drop-down combo box's selection field.
constexpr int comboFieldHeight = ControlLineHeight + 4;

DWORD comboType(HWND window)
{
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & 0x3;
}

bool isDropDown(HWND window)
{
    DWORD type = comboType(window);
    return type == CBS_DROPDOWN || type == CBS_DROPDOWNLIST;
}

HWND comboOfChild(HWND child)
{
    return GetParent(child);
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

// The children follow the combo box's size: the edit along the field, left
// of a drop-down's button, a simple combo box's list below the field.
void placeChildren(HWND window)
{
    const ComboBoxState& state = comboBoxStates().of(window);
    RECT client;
    GetClientRect(window, &client);
    PlaceComboBoxEdit(window);
    if (state.edit && isDropDown(window)) {
        RECT edit;
        GetWindowRect(state.edit, &edit);
        SetWindowPos(state.edit, nullptr, 0, 0,
                     std::max<LONG>(0, edit.right - edit.left - GetSystemMetrics(SM_CXVSCROLL)), edit.bottom - edit.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (state.list && comboType(window) == CBS_SIMPLE)
        SetWindowPos(state.list, nullptr, 0, comboFieldHeight, client.right,
                     std::max<LONG>(0, client.bottom - comboFieldHeight), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT askList(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    HWND list = comboBoxStates().of(window).list;
    return list ? SendMessageW(list, message, wParam, lParam) : CB_ERR;
}

std::u16string itemText(HWND window, int index)
{
    LRESULT length = askList(window, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0)
        return {};
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    length = askList(window, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(0, length)));
    return text;
}

// Puts the text into the edit field, all of it selected, without telling anyone.
void setEditText(HWND window, const std::u16string& text)
{
    ComboBoxState& state = comboBoxStates().of(window);
    if (!state.edit)
        return;
    state.settingText = true;
    SetComboBoxEditText(window, text);
    SendMessageW(state.edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    comboBoxStates().of(window).settingText = false;
}

// Shows the selected item's text: in the edit field, or as the window's text.
void showSelection(HWND window)
{
    int selected = static_cast<int>(askList(window, LB_GETCURSEL));
    std::u16string text = selected >= 0 ? itemText(window, selected) : std::u16string();
    if (comboBoxStates().of(window).edit)
        setEditText(window, text);
    else
        DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(window, nullptr, TRUE);
}

// Drops the list below the field, as high as its items (at most the dropped
// height allows), holding the mouse; or closes it.
void showDropDown(HWND window, bool show)
{
    ComboBoxState& state = comboBoxStates().of(window);
    if (!isDropDown(window) || !state.list || state.dropped == show)
        return;
    if (!show) {
        state.dropped = false;
        if (GetCapture() == state.list)
            ReleaseCapture();
        ShowWindow(state.list, SW_HIDE);
        NotifyControlParent(window, CBN_CLOSEUP);
        return;
    }
    NotifyControlParent(window, CBN_DROPDOWN);
    ComboBoxState& now = comboBoxStates().of(window);
    RECT rect;
    GetWindowRect(window, &rect);
    // Owner-drawn rows are as high as the parent measured them.
    const int row = std::max(1, static_cast<int>(SendMessageW(now.list, LB_GETITEMHEIGHT, 0, 0)));
    const int rows = std::max(1, (now.droppedHeight - comboFieldHeight) / row);
    const int count = static_cast<int>(SendMessageW(now.list, LB_GETCOUNT, 0, 0));
    const int height = std::clamp(count, 1, rows) * row;
    now.dropped = true;
    SetWindowPos(now.list, HWND_TOP, rect.left, rect.bottom, rect.right - rect.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    int selected = static_cast<int>(SendMessageW(now.list, LB_GETCURSEL, 0, 0));
    if (selected >= 0)
        SendMessageW(now.list, LB_SETTOPINDEX, static_cast<WPARAM>(selected), 0);
    SetCapture(now.list);
}

// The user chose the item (-1: kept the selection): the list closes and the parent hears of a change.
void chooseItem(HWND window, int index)
{
    int before = static_cast<int>(askList(window, LB_GETCURSEL));
    if (index >= 0 && index != before) {
        askList(window, LB_SETCURSEL, static_cast<WPARAM>(index));
        showSelection(window);
        NotifyControlParent(window, CBN_SELCHANGE);
    }
    NotifyControlParent(window, index >= 0 ? CBN_SELENDOK : CBN_SELENDCANCEL);
    showDropDown(window, false);
}

// Up and Down step the selection, shown and told at once; F4 and Alt+Up or
// Alt+Down drop or close the list; Enter and Escape close a dropped list.
// False for a key of no meaning to the combo box.
bool comboKey(HWND window, WPARAM key, bool alt)
{
    const bool dropped = comboBoxStates().of(window).dropped;
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        showDropDown(window, !dropped);
        return true;
    }
    if (dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        chooseItem(window, key == VK_RETURN ? static_cast<int>(askList(window, LB_GETCURSEL)) : -1);
        return true;
    }
    if (key != VK_DOWN && key != VK_UP)
        return false;
    int selected = static_cast<int>(askList(window, LB_GETCURSEL));
    int next = key == VK_DOWN ? selected + 1 : selected - 1;
    if (next >= 0 && next < askList(window, LB_GETCOUNT)) {
        askList(window, LB_SETCURSEL, static_cast<WPARAM>(next));
        showSelection(window);
        NotifyControlParent(window, CBN_SELCHANGE);
    }
    return true;
}

// While the list is dropped, Enter and Escape close it: the combo box
// claims them, so that the dialog neither presses its default button nor
// cancels.
LRESULT comboDialogCode(HWND window, WPARAM key)
{
    const bool closingKey = key == VK_RETURN || key == VK_ESCAPE;
    const LRESULT claimed = closingKey && comboBoxStates().of(window).dropped ? DLGC_WANTMESSAGE : 0;
    return DLGC_WANTARROWS | DLGC_WANTCHARS | claimed;
}

POINT pointOf(LPARAM lParam)
{
    return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
}

// The dropped list holds the mouse: moves highlight the item under the
// pointer, a release on an item chooses it, a press outside closes the list.
LRESULT comboListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND combo = comboOfChild(list);
    WNDPROC previous = comboBoxStates().of(combo).listProcedure;
    const bool dropped = comboBoxStates().of(combo).dropped;
    if (!previous)
        return DefWindowProcW(list, message, wParam, lParam);
    if (dropped && (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
        RECT client;
        GetClientRect(list, &client);
        POINT point = pointOf(lParam);
        auto answer = static_cast<DWORD>(CallWindowProcW(previous, list, LB_ITEMFROMPOINT, 0, lParam));
        const bool onItem = PtInRect(&client, point) && HIWORD(answer) == 0 &&
            CallWindowProcW(previous, list, LB_GETCOUNT, 0, 0) > 0;
        if (message == WM_LBUTTONDOWN && !PtInRect(&client, point))
            chooseItem(combo, -1);
        else if (message == WM_MOUSEMOVE && onItem)
            CallWindowProcW(previous, list, LB_SETCURSEL, LOWORD(answer), 0);
        else if (message == WM_LBUTTONUP && onItem)
            chooseItem(combo, LOWORD(answer));
        return 0;
    }
    if (message == WM_LBUTTONDOWN && comboType(combo) == CBS_SIMPLE) {
        LRESULT result = CallWindowProcW(previous, list, message, wParam, lParam);
        showSelection(combo);
        NotifyControlParent(combo, CBN_SELCHANGE);
        return result;
    }
    return CallWindowProcW(previous, list, message, wParam, lParam);
}

bool isComboPart(HWND combo, HWND window)
{
    const ComboBoxState& state = comboBoxStates().of(combo);
    return window && (window == combo || window == state.list || window == state.edit);
}

// The edit field: the combo box's keys, and the focus told
// to the combo box's parent as the combo box's.
LRESULT comboEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND combo = comboOfChild(edit);
    WNDPROC previous = comboBoxStates().of(combo).editProcedure;
    if (!previous)
        return DefWindowProcW(edit, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return CallWindowProcW(previous, edit, message, wParam, lParam) | comboDialogCode(combo, wParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (comboKey(combo, wParam, message == WM_SYSKEYDOWN))
            return 0;
        break;
    case WM_SETFOCUS: {
        LRESULT result = CallWindowProcW(previous, edit, message, wParam, lParam);
        if (!isComboPart(combo, reinterpret_cast<HWND>(wParam)))
            NotifyControlParent(combo, CBN_SETFOCUS);
        return result;
    }
    case WM_KILLFOCUS: {
        LRESULT result = CallWindowProcW(previous, edit, message, wParam, lParam);
        showDropDown(combo, false);
        if (!isComboPart(combo, reinterpret_cast<HWND>(wParam)))
            NotifyControlParent(combo, CBN_KILLFOCUS);
        return result;
    }
    default:
        break;
    }
    return CallWindowProcW(previous, edit, message, wParam, lParam);
}

void createChildren(HWND window)
{
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const DWORD type = style & 0x3;
    DWORD listStyle = LBS_NOTIFY | (style & (WS_HSCROLL | WS_VSCROLL));
    listStyle |= (style & CBS_SORT) ? LBS_SORT : 0;
    listStyle |= (style & CBS_NOINTEGRALHEIGHT) ? LBS_NOINTEGRALHEIGHT : 0;
    // The list draws the items of an owner-drawn combo box, through the combo box to its parent.
    listStyle |= (style & CBS_OWNERDRAWFIXED) ? LBS_OWNERDRAWFIXED : 0;
    listStyle |= (style & CBS_OWNERDRAWVARIABLE) ? LBS_OWNERDRAWVARIABLE : 0;
    listStyle |= (style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0;
    listStyle |= type == CBS_SIMPLE ? WS_CHILD | WS_VISIBLE : WS_POPUP;
    HWND list = CreateWindowExW(0, ComboListClassName, nullptr, listStyle, 0, 0, 0, 0, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(ComboListId)), nullptr, nullptr);
    CreateComboBoxEdit(window);
    HWND edit = ComboBoxEditOf(window);
    ComboBoxState& state = comboBoxStates().of(window);
    state.list = list;
    state.edit = edit;
    if (list)
        state.listProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&comboListProcedure)));
    if (edit)
        state.editProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&comboEditProcedure)));
    placeChildren(window);
}

bool isOwnerDrawn(HWND window)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// The list's requests to measure and draw its items go to the combo box's
// parent as the combo box's own.
LRESULT forwardListItem(HWND window, UINT message, LPARAM lParam)
{
    HWND parent = GetParent(window);
    if (!parent || !lParam)
        return FALSE;
    const auto id = static_cast<UINT>(GetDlgCtrlID(window));
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->CtlType = ODT_COMBOBOX;
        measure->CtlID = id;
        return SendMessageW(parent, WM_MEASUREITEM, id, lParam);
    }
    DRAWITEMSTRUCT item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = id;
    item.hwndItem = window;
    return SendMessageW(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&item));
}

// The parent draws the selected item in the field, told it is the field's.
void drawOwnerDrawnField(HWND window, HDC dc, const RECT& field)
{
    HWND parent = GetParent(window);
    if (!parent)
        return;
    const auto selected = static_cast<int>(askList(window, LB_GETCURSEL));
    if (selected < 0)
        return;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    item.itemID = static_cast<UINT>(selected);
    item.itemAction = ODA_DRAWENTIRE;
    const bool focused = GetFocus() == window && !comboBoxStates().of(window).dropped;
    item.itemState = ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0) |
        (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = field;
    item.itemData = static_cast<ULONG_PTR>(askList(window, LB_GETITEMDATA, static_cast<WPARAM>(selected)));
    SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// After an item request: what the field shows follows the selection.
void followItemRequest(HWND window, UINT message, LRESULT answer)
{
    const bool editable = comboBoxStates().of(window).edit != nullptr;
    switch (message) {
    case CB_SETCURSEL:
        showSelection(window);
        break;
    case CB_SELECTSTRING:
        if (answer >= 0)
            showSelection(window);
        break;
    case CB_RESETCONTENT:
    case CB_DELETESTRING:
        if (!editable || message == CB_RESETCONTENT)
            showSelection(window);
        break;
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
        InvalidateRect(window, nullptr, TRUE);
        break;
    default:
        break;
    }
}

} // namespace

void RegisterComboListClass()
{
    InstallSystemClassProcedure(ComboListClassName, ListBoxProcedure);
}

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<UINT> listMessage = listMessageOf(message)) {
        LRESULT answer = askList(window, *listMessage, wParam, lParam);
        followItemRequest(window, message, answer);
        return answer;
    }
    switch (message) {
    case WM_CREATE:
        keepFieldHeight(window);
        createChildren(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SIZE:
        keepFieldHeight(window);
        placeChildren(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SETFONT:
        if (HWND list = comboBoxStates().of(window).list)
            SendMessageW(list, WM_SETFONT, wParam, lParam);
        if (std::optional<LRESULT> answer = ForwardToComboBoxEdit(window, message, wParam, lParam))
            return *answer;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_COMMAND:
        // The edit field's changes are the combo box's, unless it made them itself;
        // typed text is no longer the closed list's selection.
        if (reinterpret_cast<HWND>(lParam) == comboBoxStates().of(window).edit &&
            HIWORD(static_cast<DWORD>(wParam)) == EN_CHANGE && !comboBoxStates().of(window).settingText) {
            if (!comboBoxStates().of(window).dropped)
                askList(window, LB_SETCURSEL, static_cast<WPARAM>(-1));
            NotifyControlParent(window, CBN_EDITUPDATE);
            NotifyControlParent(window, CBN_EDITCHANGE);
        }
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // Its parts are coloured as the combo box's parent says.
        if (HWND parent = GetParent(window))
            return SendMessageW(parent, message, wParam, lParam);
        return 0;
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
    case CB_SHOWDROPDOWN:
        showDropDown(window, wParam != 0);
        return TRUE;
    case CB_GETCOMBOBOXINFO: {
        auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
        if (!info || info->cbSize != sizeof(COMBOBOXINFO))
            return FALSE;
        const ComboBoxState& state = comboBoxStates().of(window);
        info->hwndCombo = window;
        info->hwndItem = state.edit;
        info->hwndList = state.list;
        GetClientRect(window, &info->rcItem);
        info->rcButton = info->rcItem;
        if (isDropDown(window))
            info->rcButton.left = std::max<LONG>(0, info->rcButton.right - GetSystemMetrics(SM_CXVSCROLL));
        else
            info->rcButton.left = info->rcButton.right;
        info->rcItem.right = info->rcButton.left;
        return TRUE;
    }
    case CB_GETDROPPEDSTATE:
        return comboBoxStates().of(window).dropped ? TRUE : FALSE;
    case CB_SETEDITSEL:
    case CB_GETEDITSEL:
        // Answered by the edit part; a drop list has none.
        return ForwardToComboBoxEdit(window, message, wParam, lParam).value_or(CB_ERR);
    case WM_GETDLGCODE:
        return comboDialogCode(window, wParam);
    case WM_SETFOCUS:
        if (comboBoxStates().of(window).edit) {
            if (!isComboPart(window, reinterpret_cast<HWND>(wParam)))
                NotifyControlParent(window, CBN_SETFOCUS);
            // The edit field hears of the focus from the combo box: it does not tell again.
            return ForwardToComboBoxEdit(window, message, wParam, lParam).value_or(0);
        }
        NotifyControlParent(window, CBN_SETFOCUS);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        if (!comboBoxStates().of(window).edit) {
            showDropDown(window, false);
            NotifyControlParent(window, CBN_KILLFOCUS);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (comboBoxStates().of(window).dropped) {
            chooseItem(window, -1);
            return 0;
        }
        SetFocus(window);
        showDropDown(window, true);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (comboKey(window, wParam, message == WM_SYSKEYDOWN))
            return 0;
        return message == WM_KEYDOWN ? 0 : DefWindowProcW(window, message, wParam, lParam);
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        return forwardListItem(window, message, lParam);
    case WM_PAINT: {
        ControlPaintOptions options;
        options.colourMessage = WM_CTLCOLOREDIT;
        options.dropButton = isDropDown(window);
        // Without a selection the field shows the window's text, as a plain combo box does (a face the
        // machine lacks, named but not listed).
        const bool drawsField =
            !comboBoxStates().of(window).edit && isOwnerDrawn(window) && askList(window, LB_GETCURSEL) >= 0;
        if (drawsField)
            options.drawField = [window](HDC dc, const RECT& field) { drawOwnerDrawnField(window, dc, field); };
        PaintControl(window, COLOR_WINDOW,
                     {comboBoxStates().of(window).edit || drawsField ? std::u16string() : ControlText(window)}, -1,
                     true, options);
        return 0;
    }
    case WM_DESTROY: {
        // The dropped list is no child: it goes with the combo box.
        HWND list = comboBoxStates().of(window).list;
        if (list && comboType(window) != CBS_SIMPLE && IsWindow(list))
            DestroyWindow(list);
        return 0;
    }
    case WM_NCDESTROY:
        comboBoxStates().drop(window);
        return 0;
    default:
        if (std::optional<LRESULT> answer = ForwardToComboBoxEdit(window, message, wParam, lParam))
            return *answer;
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
