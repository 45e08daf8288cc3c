#include "platform/user/MenuTracking.h"

#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <atomic>
#include <cwctype>
#include <string>

namespace {

std::atomic<WNDPROC> menuTrackingInstalledProcedure{nullptr};
std::atomic<HWND> menuTrackingTrackedPopup{nullptr};

LRESULT menuTrackingPopupTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    // The menu's input is the tracking loop's; the window's procedure only draws.
    if (message == WM_KICKIDLE)
        return 0;
    WNDPROC procedure = menuTrackingInstalledProcedure.load();
    return procedure ? procedure(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

bool menuTrackingRegisterPopupClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = menuTrackingPopupTrampoline;
        windowClass.lpszClassName = PopupMenuClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered;
}

bool menuTrackingSelectable(const PopupMenuItem& facts)
{
    return !(facts.type & MFT_SEPARATOR);
}

bool menuTrackingChoosable(const PopupMenuItem& facts)
{
    return menuTrackingSelectable(facts) && !facts.subMenu && !(facts.state & (MF_GRAYED | MF_DISABLED));
}

class MenuTrackingPopupLoop {
public:
    MenuTrackingPopupLoop(PopupMenuTracking& tracking, HWND popup) : m_tracking(tracking), m_popup(popup) {}

    bool notifies() const { return !(m_tracking.flags & TPM_NONOTIFY); }

    int count() const { return GetMenuItemCount(m_tracking.menu); }

    void highlight(int position)
    {
        if (position == m_tracking.highlighted)
            return;
        // The items carry the highlight too, as GetMenuState and WM_MENUCHAR's handlers read it.
        markHighlight(m_tracking.highlighted, false);
        markHighlight(position, true);
        m_tracking.highlighted = position;
        InvalidateRect(m_popup, nullptr, TRUE);
        if (position < 0 || !notifies())
            return;
        PopupMenuItem facts = PopupMenuItemAt(m_tracking.menu, position);
        UINT flags = MF_HILITE | (facts.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
            (facts.type & MF_OWNERDRAW) | (facts.subMenu ? MF_POPUP : 0);
        UINT item = facts.subMenu ? static_cast<UINT>(position) : facts.id;
        SendMessageW(m_tracking.owner, WM_MENUSELECT, MAKELONG(static_cast<WORD>(item), static_cast<WORD>(flags)),
                     reinterpret_cast<LPARAM>(m_tracking.menu));
    }

    void markHighlight(int position, bool on)
    {
        MENUITEMINFOW info;
        info.fMask = MIIM_STATE;
        if (position < 0 || !GetMenuItemInfoW(m_tracking.menu, static_cast<UINT>(position), TRUE, &info))
            return;
        info.fState = on ? (info.fState | MFS_HILITE) : (info.fState & ~MFS_HILITE);
        SetMenuItemInfoW(m_tracking.menu, static_cast<UINT>(position), TRUE, &info);
    }

    // The next item the highlight can stand on, `step` 1 down or -1 up, round the ends.
    void moveHighlight(int step)
    {
        const int items = count();
        int position = m_tracking.highlighted;
        for (int tried = 0; tried < items; ++tried) {
            position = position < 0 ? (step > 0 ? 0 : items - 1) : (position + step + items) % items;
            if (menuTrackingSelectable(PopupMenuItemAt(m_tracking.menu, position))) {
                highlight(position);
                return;
            }
        }
    }

    void choose(int position)
    {
        if (position < 0 || position >= count())
            return;
        PopupMenuItem facts = PopupMenuItemAt(m_tracking.menu, position);
        if (!menuTrackingChoosable(facts))
            return;
        m_tracking.chosen = facts.id;
        m_tracking.ended = true;
    }

    void character(char16_t typed)
    {
        const auto wanted = static_cast<char16_t>(std::towupper(typed));
        std::vector<int> matches;
        for (int position = 0; position < count(); ++position) {
            PopupMenuItem facts = PopupMenuItemAt(m_tracking.menu, position);
            if (!(facts.type & (MFT_OWNERDRAW | MFT_SEPARATOR)) && MenuMnemonicOf(facts.text) == wanted)
                matches.push_back(position);
        }
        if (matches.size() == 1) {
            choose(matches.front());
            return;
        }
        if (!matches.empty()) {
            int next = matches.front();
            for (int match : matches)
                if (match > m_tracking.highlighted) {
                    next = match;
                    break;
                }
            highlight(next);
            return;
        }
        // No item of the layer's own knows the letter: the owner may (owner-drawn items have no text here).
        auto answer = static_cast<DWORD>(SendMessageW(m_tracking.owner, WM_MENUCHAR, MAKELONG(typed, MF_POPUP),
                                                      reinterpret_cast<LPARAM>(m_tracking.menu)));
        switch (HIWORD(answer)) {
        case MNC_EXECUTE:
            choose(LOWORD(answer));
            break;
        case MNC_SELECT:
            highlight(LOWORD(answer));
            break;
        case MNC_CLOSE:
            m_tracking.ended = true;
            break;
        default:
            break;
        }
    }

    void key(int virtualKey)
    {
        m_lastKey = virtualKey;
        switch (virtualKey) {
        case VK_DOWN:
            moveHighlight(1);
            break;
        case VK_UP:
            moveHighlight(-1);
            break;
        case VK_HOME:
            m_tracking.highlighted = -1;
            moveHighlight(1);
            break;
        case VK_END:
            m_tracking.highlighted = -1;
            moveHighlight(-1);
            break;
        case VK_RETURN:
            choose(m_tracking.highlighted);
            break;
        case VK_ESCAPE:
        case VK_LEFT:
            m_tracking.ended = true;
            break;
        default:
            break;
        }
    }

    int itemAt(POINT point) const
    {
        for (size_t i = 0; i < m_tracking.itemRects.size(); ++i)
            if (PtInRect(&m_tracking.itemRects[i], point))
                return static_cast<int>(i);
        return -1;
    }

    void pointer(const MSG& msg)
    {
        if (msg.message != WM_MOUSEMOVE)
            m_lastKey = 0;
        POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(msg.lParam))),
                    static_cast<SHORT>(HIWORD(static_cast<DWORD>(msg.lParam)))};
        if (msg.hwnd != m_popup)
            MapWindowPoints(msg.hwnd, m_popup, &point, 1);
        RECT client;
        GetClientRect(m_popup, &client);
        const bool inside = PtInRect(&client, point) != FALSE;
        const int item = inside ? itemAt(point) : -1;
        const bool rightTracks = (m_tracking.flags & TPM_RIGHTBUTTON) != 0;
        switch (msg.message) {
        case WM_MOUSEMOVE:
            if (item >= 0 && menuTrackingSelectable(PopupMenuItemAt(m_tracking.menu, item)))
                highlight(item);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!inside)
                m_tracking.ended = true;
            else if (item >= 0 && menuTrackingSelectable(PopupMenuItemAt(m_tracking.menu, item)))
                highlight(item);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (msg.message == WM_RBUTTONUP && !rightTracks)
                break;
            // The release of the press that opened the menu lands outside it and chooses nothing.
            if (item >= 0)
                choose(item);
            break;
        default:
            break;
        }
    }

    // The message's handling when it is the menu's: keys and the pointer.
    bool filter(const MSG& msg)
    {
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            key(static_cast<int>(msg.wParam));
            return true;
        case WM_CHAR:
        case WM_SYSCHAR:
            character(static_cast<char16_t>(msg.wParam));
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Alt pressed and released alone leaves the menu; held for a letter, it does not.
            if (static_cast<int>(msg.wParam) == VK_MENU && m_lastKey == VK_MENU)
                m_tracking.ended = true;
            return true;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            pointer(msg);
            return true;
        default:
            return false;
        }
    }

    // Handles the thread's messages until `ended`: the menu takes its keys and pointer
    // messages before anything else sees them (no message filter), the rest are dispatched.
    template <class Ended>
    void run(const Ended& ended)
    {
        auto handle = [this](MSG& msg) {
            if (msg.message == WM_QUIT) {
                // The thread's own loop must see the quit too.
                PostQuitMessage(static_cast<int>(msg.wParam));
                m_tracking.ended = true;
                return;
            }
            if (!filter(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        };
        while (!ended()) {
            MSG msg;
            // What is posted and what is to be painted before the next input.
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_PAINT) ||
                PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                handle(msg);
                continue;
            }
            EventSource* source = GetEventSource();
            if (!source || source->exhausted())
                break;
            // A source fed from elsewhere wakes the queue when it has an event.
            GetMessageW(&msg, nullptr, 0, 0);
            handle(msg);
        }
    }

    // The character and the release of the key that closed the menu are the
    // menu's too: the window with the focus never saw it pressed (Enter on a
    // button would click it, its '\r' go into an edit).
    void swallowClosingKeyUp()
    {
        MSG msg;
        if (m_lastKey && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) &&
            (msg.message == WM_CHAR || msg.message == WM_SYSCHAR))
            PeekMessageW(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
        if (m_lastKey && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) &&
            (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && static_cast<int>(msg.wParam) == m_lastKey)
            PeekMessageW(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
    }

private:
    PopupMenuTracking& m_tracking;
    // The last key pressed in the menu; 0 when the pointer came after it.
    int m_lastKey = 0;
    HWND m_popup;
};

// Moves the pop-up so that the point is the corner the alignment flags name.
void menuTrackingPlacePopup(HWND popup, UINT flags, int x, int y)
{
    RECT rect;
    GetWindowRect(popup, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int left = x;
    int top = y;
    if (flags & TPM_RIGHTALIGN)
        left = x - width;
    else if (flags & TPM_CENTERALIGN)
        left = x - width / 2;
    if (flags & TPM_BOTTOMALIGN)
        top = y - height;
    else if (flags & TPM_VCENTERALIGN)
        top = y - height / 2;
    SetWindowPos(popup, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

PopupMenuItem PopupMenuItemAt(HMENU menu, int position)
{
    PopupMenuItem item;
    char16_t text[MenuTemplateMaxText + 1] = {};
    MENUITEMINFOW info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_DATA | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = static_cast<UINT>(MenuTemplateMaxText + 1);
    if (position >= 0 && GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) {
        item.id = info.wID;
        item.type = info.fType;
        item.state = info.fState;
        item.data = info.dwItemData;
        item.subMenu = info.hSubMenu;
        item.text = text;
    }
    return item;
}

char16_t MenuMnemonicOf(std::u16string_view text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return static_cast<char16_t>(std::towupper(text[i + 1]));
        ++i;
    }
    return 0;
}

WNDPROC SetPopupMenuProcedure(WNDPROC procedure)
{
    return menuTrackingInstalledProcedure.exchange(procedure);
}

PopupMenuTracking* PopupMenuTrackingOf(HWND popup)
{
    char16_t name[16] = {};
    if (!GetClassNameW(popup, name, 16) || std::u16string_view(name) != PopupMenuClass)
        return nullptr;
    return reinterpret_cast<PopupMenuTracking*>(GetWindowLongPtrW(popup, GWLP_USERDATA));
}

HWND GetTrackedPopupMenu()
{
    return menuTrackingTrackedPopup.load();
}

BOOL EndMenu()
{
    PopupMenuTracking* tracking = PopupMenuTrackingOf(menuTrackingTrackedPopup.load());
    if (!tracking)
        return FALSE;
    tracking->ended = true;
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*)
{
    if (!IsMenu(menu) || !IsWindow(owner) || menuTrackingTrackedPopup.load() || !menuTrackingRegisterPopupClass()) {
        SetLastError(!IsMenu(menu) ? ERROR_INVALID_MENU_HANDLE : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PopupMenuTracking tracking;
    tracking.menu = menu;
    tracking.owner = owner;
    tracking.flags = flags;
    const bool notify = !(flags & TPM_NONOTIFY);
    if (notify) {
        SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELONG(0, FALSE));
    }
    HWND popup = CreateWindowExW(0, PopupMenuClass, nullptr, WS_POPUP, x, y, 0, 0, owner, nullptr, nullptr, &tracking);
    if (!popup) {
        if (notify)
            SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
        return FALSE;
    }
    menuTrackingTrackedPopup.store(popup);
    menuTrackingPlacePopup(popup, flags, x, y);
    ShowWindow(popup, SW_SHOWNA);
    SetCapture(popup);
    MenuTrackingPopupLoop loop(tracking, popup);
    loop.run([&tracking, popup, owner] { return tracking.ended || !IsWindow(popup) || !IsWindow(owner); });
    if (GetCapture() == popup)
        ReleaseCapture();
    loop.swallowClosingKeyUp();
    menuTrackingTrackedPopup.store(nullptr);
    // Gone as last seen, the chosen item still highlighted; then the item loses its mark.
    if (IsWindow(popup))
        DestroyWindow(popup);
    loop.highlight(-1);
    const UINT chosen = tracking.ended ? tracking.chosen : 0;
    if (notify && IsWindow(owner)) {
        SendMessageW(owner, WM_MENUSELECT, MAKELONG(0, 0xFFFF), 0);
        SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen && IsWindow(owner))
        PostMessageW(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
