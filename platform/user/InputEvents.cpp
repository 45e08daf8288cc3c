/*
 * Turns input events into window messages and keeps the key, button and double-click state those
 * messages depend on. DeliverNextInputEvent pulls one event from the installed source and hands it
 * to DeliverInputEvent, which passes keys, characters and wheel turns to deliverKey and buttons
 * and moves to deliverPointer. Both work with one table of held keys, the one GetKeyState answers
 * from, so the point at which a key is marked decides what its own message says. The table, the
 * last press and the source are shared by the whole process, behind locks or atomics.
 */
#include "platform/user/InputEvents.h"

#include "platform/user/Activation.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/MouseTracking.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTable.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

using windowtable::table;
using windowtable::Window;
using windowtable::WindowTable;

namespace {

std::atomic<EventSource*> installedSource{nullptr};

struct KeyStates {
    std::mutex lock;
    std::array<bool, 256> down{};
};

KeyStates& keyStates()
{
    // Allocated once and never freed, so a source destroyed while the process exits can still
    // count its keys as released.
    static auto* instance = new KeyStates;
    return *instance;
}

void setKeyDown(int key, bool down)
{
    if (key < 0 || key > 255)
        return;
    KeyStates& states = keyStates();
    std::lock_guard guard(states.lock);
    states.down[static_cast<size_t>(key)] = down;
}

bool keyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// The x goes in the low word and the y in the high word: (10, 20) becomes 0x0014000A. A negative
// coordinate, as a drag outside the window gives, keeps its 16-bit two's complement form, so -5
// travels as 0xFFFB.
LPARAM packedPoint(POINT point)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// The mouse keys and buttons held, as mouse messages carry them in wParam.
WPARAM heldKeys()
{
    WPARAM held = 0;
    held |= keyDown(VK_SHIFT) ? MK_SHIFT : 0;
    held |= keyDown(VK_CONTROL) ? MK_CONTROL : 0;
    held |= keyDown(0x01) ? MK_LBUTTON : 0;
    held |= keyDown(0x02) ? MK_RBUTTON : 0;
    held |= keyDown(0x04) ? MK_MBUTTON : 0;
    return held;
}

// The deepest shown child of `top` under the point (moved into its client
// coordinates); null when the point is outside `top` or the window found,
// or one it lies in, is disabled.
HWND windowUnder(HWND top, POINT& point)
{
    WindowTable& windows = table();
    // Held for the whole descent, because the Window pointers found are read straight from the
    // table.
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(top);
    if (!window || !windows.isShown(top))
        return nullptr;
    RECT client{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    if (!PtInRect(&client, point))
        return nullptr;
    HWND hit = top;
    for (bool deeper = true; deeper;) {
        // Tested at the start of each round, so the last window found is checked too: finding it
        // set `deeper` for one more round.
        if (windows.find(hit)->style & WS_DISABLED)
            return nullptr;
        deeper = false;
        for (HWND child : windows.zOrder(hit)) {
            const Window* childWindow = windows.find(child);
            if ((childWindow->style & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE) &&
                PtInRect(&childWindow->rect, point)) {
                // A child's rectangle is in its parent's coordinates, so each step down moves the
                // point to the child's origin: (50, 40) in a parent is (20, 30) in a child at (30,
                // 10). The first match in zOrder wins and its siblings are not tried.
                point.x -= childWindow->rect.left;
                point.y -= childWindow->rect.top;
                hit = child;
                deeper = true;
                break;
            }
        }
    }
    return hit;
}

struct ButtonMessages {
    UINT down;
    UINT up;
    UINT doubleClick;
    int key;
};

ButtonMessages messagesOf(MouseButton button)
{
    switch (button) {
    case MouseButton::Right:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, 0x02};
    case MouseButton::Middle:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, 0x04};
    case MouseButton::Left:
        break;
    }
    return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, 0x01};
}

constexpr UINT standardDoubleClickTime = 500;
std::atomic<UINT> doubleClickTime{standardDoubleClickTime};

// The press a next one may make a double click with.
struct LastPress {
    std::mutex lock;
    bool counts = false;
    MouseButton button = MouseButton::Left;
    HWND target = nullptr;
    POINT screen;
    DWORD time = 0;
};

LastPress& lastPress()
{
    static auto* instance = new LastPress;
    return *instance;
}

// Whether this press (stamped with its time) makes a double click with the
// last one; it becomes the last one unless it does, so that a third press
// starts afresh.
bool makesDoubleClick(const InputEvent& event, HWND target, POINT screen)
{
    LastPress& last = lastPress();
    std::lock_guard guard(last.lock);
    const bool near = std::abs(screen.x - last.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                      std::abs(screen.y - last.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // The unsigned subtraction stays right when the millisecond clock wraps around. With a limit
    // of 500, presses at 1000, 1200 and 1400 give single, double, single: the second clears
    // `counts`, and the third sets it again.
    const bool twice = event.time != 0 && last.counts && last.button == event.button && last.target == target &&
                       event.time - last.time <= GetDoubleClickTime() && near;
    last.counts = !twice && event.time != 0;
    last.button = event.button;
    last.target = target;
    last.screen = screen;
    last.time = event.time;
    return twice;
}

// The parents of a pressed child hear of the press before the child does,
// up the chain while each window is a child that tells its parent.
void notifyParentsOfPress(HWND pressed, UINT down, POINT screen)
{
    for (HWND child = pressed; child;) {
        const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        const auto extended = static_cast<DWORD>(GetWindowLongW(child, GWL_EXSTYLE));
        HWND parent = GetParent(child);
        if (!(style & WS_CHILD) || (extended & WS_EX_NOPARENTNOTIFY) || !parent)
            return;
        POINT point = screen;
        ScreenToClient(parent, &point);
        // Sent, not posted, so each parent has handled the notice before the press itself is
        // queued.
        SendMessageW(parent, WM_PARENTNOTIFY, down, packedPoint(point));
        // A parent may destroy itself while handling the notice, so the climb goes on only from a
        // window that still exists.
        child = IsWindow(parent) ? parent : nullptr;
    }
}

void deliverPointer(const InputEvent& event)
{
    // The button's state changes before the message is built, so heldKeys reports MK_LBUTTON in a
    // left press but no longer in its release.
    ButtonMessages button = messagesOf(event.button);
    if (event.kind == InputEventKind::ButtonDown)
        setKeyDown(button.key, true);
    if (event.kind == InputEventKind::ButtonUp)
        setKeyDown(button.key, false);
    UINT message = event.kind == InputEventKind::MouseMove ? WM_MOUSEMOVE
        : event.kind == InputEventKind::ButtonDown         ? button.down
                                                           : button.up;
    POINT point = event.point;
    POINT screen = event.point;
    ClientToScreen(event.window, &screen);
    HWND target = GetCapture();
    if (target)
        MapWindowPoints(event.window, target, &point, 1);
    else
        target = windowUnder(event.window, point);
    NoteMouseEvent(screen, message == WM_MOUSEMOVE, target);
    // makesDoubleClick must stand before the tests of the target: it also records the press, and a
    // press on no window or on a class without CS_DBLCLKS has to replace the last one as well.
    if (event.kind == InputEventKind::ButtonDown && makesDoubleClick(event, target, screen) && target &&
        (GetClassLongW(target, GCL_STYLE) & CS_DBLCLKS))
        message = button.doubleClick;
    if (event.kind == InputEventKind::ButtonDown && target)
        notifyParentsOfPress(target, button.down, screen);
    if (target)
        PostMessageW(target, message, heldKeys(), packedPoint(point));
}

// The pointer went out of the top-level window: a window tracking the
// mouse's leave hears of it, as when a move goes to another window.
void deliverLeave(const InputEvent& event)
{
    POINT screen = event.point;
    ClientToScreen(event.window, &screen);
    NoteMouseEvent(screen, true, nullptr);
}

void deliverActivation(HWND top)
{
    SetApplicationActive(true);
    HWND focus = GetFocus();
    // A focus already on `top` or one of its descendants stays, so activating a window does not
    // take it from the control that had it.
    if (IsWindow(top) && focus != top && !IsChild(top, focus))
        SetFocus(top);
}

void deliverKey(const InputEvent& event)
{
    HWND target = GetFocus() ? GetFocus() : event.window;
    switch (event.kind) {
    // With Alt held, keys and characters come as the system's (WM_SYSKEYDOWN, WM_SYSCHAR), flagged in lParam.
    case InputEventKind::KeyDown: {
        // Marked first, so Alt's own press already counts as held and goes out as WM_SYSKEYDOWN.
        setKeyDown(event.key, true);
        const bool alt = keyDown(VK_MENU);
        PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(event.key),
                     alt ? static_cast<LPARAM>(0x20000001) : 1);
        break;
    }
    case InputEventKind::KeyUp: {
        // Read before the key is cleared, so Alt's own release still goes out as WM_SYSKEYUP. In
        // lParam, bits 30 and 31 mark a release, bit 29 a held Alt, and the low word is a repeat
        // count of 1.
        const bool alt = keyDown(VK_MENU);
        setKeyDown(event.key, false);
        PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(event.key),
                     static_cast<LPARAM>(alt ? 0xE0000001u : 0xC0000001u));
        break;
    }
    case InputEventKind::Character:
        if (keyDown(VK_MENU))
            PostMessageW(target, WM_SYSCHAR, static_cast<WPARAM>(event.character), static_cast<LPARAM>(0x20000001));
        else
            PostMessageW(target, WM_CHAR, static_cast<WPARAM>(event.character), 1);
        break;
    case InputEventKind::Wheel: {
        POINT point = event.point;
        // The wheel message carries screen coordinates, unlike the button messages; its delta is
        // signed in the high word, so -120 travels as 0xFF88.
        ClientToScreen(event.window, &point);
        auto delta = static_cast<WORD>(static_cast<SHORT>(event.wheelDelta));
        PostMessageW(target, WM_MOUSEWHEEL, MAKELONG(static_cast<WORD>(heldKeys()), delta), packedPoint(point));
        break;
    }
    default:
        break;
    }
}

} // namespace

EventSource* SetEventSource(EventSource* source)
{
    return installedSource.exchange(source);
}

EventSource* GetEventSource()
{
    return installedSource.load();
}

void ReleaseUndeliveredKey(const InputEvent& release)
{
    // Changes the key table alone and posts no message; events of other kinds are ignored.
    if (release.kind == InputEventKind::KeyUp)
        setKeyDown(release.key, false);
    else if (release.kind == InputEventKind::ButtonUp)
        setKeyDown(messagesOf(release.button).key, false);
}

void DeliverInputEvent(const InputEvent& event)
{
    switch (event.kind) {
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
    case InputEventKind::Character:
    case InputEventKind::Wheel:
        deliverKey(event);
        break;
    case InputEventKind::ButtonDown:
    case InputEventKind::ButtonUp:
    case InputEventKind::MouseMove:
        deliverPointer(event);
        break;
    case InputEventKind::Focus:
        SetFocus(event.window);
        break;
    case InputEventKind::Close:
        PostMessageW(event.window, WM_CLOSE, 0, 0);
        break;
    case InputEventKind::Size:
        SetWindowPos(event.window, nullptr, 0, 0, event.size.cx, event.size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case InputEventKind::Leave:
        deliverLeave(event);
        break;
    case InputEventKind::Activate:
        deliverActivation(event.window);
        break;
    case InputEventKind::Deactivate:
        SetApplicationActive(false);
        break;
    }
}

bool DeliverNextInputEvent()
{
    EventSource* source = GetEventSource();
    InputEvent event;
    if (!source || !source->nextEvent(event))
        return false;
    DeliverInputEvent(event);
    return true;
}

UINT GetDoubleClickTime()
{
    return doubleClickTime.load();
}

BOOL SetDoubleClickTime(UINT milliseconds)
{
    doubleClickTime.store(milliseconds ? milliseconds : standardDoubleClickTime);
    return TRUE;
}

SHORT GetKeyState(int key)
{
    if (key < 0 || key > 255)
        return 0;
    KeyStates& states = keyStates();
    std::lock_guard guard(states.lock);
    // As a SHORT the high bit makes the answer negative, so a caller may test either the bit or
    // the sign; the low bit, the toggle state of a lock key, is never set.
    return states.down[static_cast<size_t>(key)] ? static_cast<SHORT>(0x8000) : 0;
}
