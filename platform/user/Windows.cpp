/*
 * Creates, destroys and queries windows and their classes on top of the shared table, and routes
 * messages to window procedures. Table state is touched under the table's lock, which is released
 * before a procedure runs, because procedures may call back into these functions and the mutex is
 * not recursive. A handler may destroy its own window, so code that goes on afterwards looks the
 * handle up again. SendMessageW counts the handlers running on each window; DestroyWindow leaves a
 * window with a running handler in the table, and the last finishCall sends WM_NCDESTROY and
 * removes it.
 */
#include "platform/user/Windows.h"

#include "platform/kernel/Threads.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTable.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

using windowtable::table;
using windowtable::Window;
using windowtable::WindowTable;

namespace {

constexpr DWORD invalidParameter = 87;
constexpr DWORD notEnoughMemory = 8;
// The most extra bytes a class may ask for its windows.
constexpr int maximumExtraBytes = 0x10000;

// Whether a value of `width` bytes at the offset lies wholly inside the window's extra bytes.
bool insideExtra(const Window& window, int offset, size_t width)
{
    // The sign is tested before the cast, which would turn a negative offset into a huge one. With
    // 8 extra bytes, offset 4 passes for a 4-byte value and fails for an 8-byte one, as 12 exceeds
    // 8.
    return offset >= 0 && static_cast<size_t>(offset) + width <= window.extra.size();
}

LONG_PTR readExtra(const Window& window, int offset, size_t width)
{
    // The value is put together byte by byte, lowest first, so the offset needs no alignment:
    // bytes 01 02 00 00 read as 0x0201. The range must have passed insideExtra.
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(window.extra[static_cast<size_t>(offset) + i]) << (8 * i);
    // A 4-byte value reads as a signed LONG, as GetWindowLongW answers.
    if (width == 4)
        return static_cast<LONG>(static_cast<uint32_t>(value));
    return static_cast<LONG_PTR>(value);
}

void writeExtra(Window& window, int offset, size_t width, LONG_PTR value)
{
    // Uses the byte order of readExtra, so a value reads back as it was written. The range must
    // have passed insideExtra here too.
    auto bits = static_cast<uint64_t>(value);
    for (size_t i = 0; i < width; ++i)
        window.extra[static_cast<size_t>(offset) + i] = static_cast<BYTE>(bits >> (8 * i));
}

bool isAtom(LPCWSTR name)
{
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}

// Ends one handler call on the window; the last one out of a window
// destroyed meanwhile delivers its WM_NCDESTROY and frees it.
void finishCall(HWND handle)
{
    WindowTable& windows = table();
    WNDPROC procedure = nullptr;
    {
        std::lock_guard<std::mutex> guard(windows.lock);
        // findAny is needed because find hides a window marked gone, and that is the one whose
        // last message is due.
        Window* window = windows.findAny(handle);
        // With two handlers nested on a destroyed window the count goes from 2 to 1, which returns
        // here, and then to 0, which goes on. A window that is not gone just has its count
        // lowered.
        if (!window || --window->calls > 0 || !window->gone)
            return;
        procedure = window->procedure;
    }
    // SendMessageW would not reach the window any more, since it looks it up with find, so the
    // procedure is called directly.
    CallWindowProcW(procedure, handle, WM_NCDESTROY, 0, 0);
    // The entry goes only after the procedure has returned, so the handle is not dropped from the
    // table while its last message is handled.
    std::lock_guard<std::mutex> guard(windows.lock);
    windows.removeWindow(handle);
}

} // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    // The order matters: the name is tested for null and for being an atom before its first
    // character is read.
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpszClassName ||
        isAtom(windowClass->lpszClassName) || !*windowClass->lpszClassName || windowClass->cbWndExtra < 0 ||
        windowClass->cbWndExtra > maximumExtraBytes) {
        SetLastError(invalidParameter);
        return 0;
    }
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    // The lookup and the adding share one lock, so two threads cannot both register a name. System
    // classes are in the same table and the match ignores ASCII case, so "button" is refused as
    // well.
    if (windows.findClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ATOM atom = windows.addClass(windowClass->lpszClassName, windowClass->lpfnWndProc, false, windowClass->cbWndExtra,
                                 windowClass->style);
    if (!atom)
        SetLastError(notEnoughMemory);
    return atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    ATOM atom = windows.findClass(className);
    if (!atom || windows.classOf(atom).system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows refer to their class by atom, and classOf throws for an atom that is not in the map,
    // so a class must outlast its windows.
    if (windows.classOf(atom).windows != 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    windows.removeClass(atom);
    return TRUE;
}

BOOL InstallSystemClassProcedure(LPCWSTR className, WNDPROC procedure)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    ATOM atom = windows.findClass(className);
    if (!atom || !windows.classOf(atom).system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Each window copies the class's procedure when it is created, so this reaches only windows
    // made afterwards.
    windows.classOf(atom).procedure = procedure;
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    // Without a screen there is no default place or size to choose.
    auto given = [](int value) { return value == CW_USEDEFAULT ? 0 : value; };
    HWND handle = nullptr;
    std::u16string classText;
    {
        WindowTable& windows = table();
        std::lock_guard<std::mutex> guard(windows.lock);
        ATOM atom = windows.findClass(className);
        if (!atom) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // A parent being destroyed takes no new children: DestroyWindow may already have copied
        // the list of those it will take down, and a late one would be left behind.
        if (parent) {
            const Window* parentWindow = windows.find(parent);
            if (!parentWindow || parentWindow->destroying) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        Window window;
        window.classAtom = atom;
        window.parent = parent;
        window.style = style;
        window.exStyle = exStyle;
        window.procedure = windows.classOf(atom).procedure;
        // The menu argument doubles as the control's id, but only for a child; for other windows
        // the id is 0.
        window.id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
        // A negative size becomes 0, so x 10 with width -5 gives left 10 and right 10, never an
        // inverted rectangle.
        window.rect = RECT{given(x), given(y), given(x) + std::max(given(width), 0), given(y) + std::max(given(height), 0)};
        window.text = windowName ? std::u16string(windowName) : std::u16string();
        window.threadId = GetCurrentThreadId();
        window.extra.assign(static_cast<size_t>(windows.classOf(atom).extraBytes), 0);
        handle = windows.addWindow(window);
        // The class entry may be read only under the lock, while create.lpszClass has to stay
        // readable throughout WM_CREATE, so the name is copied out.
        classText = windows.classOf(atom).name;
    }
    // The handler gets the arguments as the caller gave them, so cx and cy may hold CW_USEDEFAULT
    // or a negative size where the table's rectangle has 0.
    CREATESTRUCTW create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = classText.c_str();
    create.dwExStyle = exStyle;
    // The window is already in the table, so the handler can use its handle and create children in
    // it. An answer of -1 refuses the creation, and the window is taken down through the normal
    // path, WM_DESTROY included.
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // A procedure may also have destroyed the window itself while it was made.
    if (!IsWindow(handle))
        return nullptr;
    RepaintAfterChange(handle, nullptr);
    return handle;
}

BOOL DestroyWindow(HWND handle)
{
    WindowTable& windows = table();
    {
        std::lock_guard<std::mutex> guard(windows.lock);
        Window* window = windows.find(handle);
        // A second call for the same window, from its WM_DESTROY handler for instance, fails here
        // instead of running the teardown twice.
        if (!window || window->destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        window->destroying = true;
        // The focus is dropped when it is on the window or anywhere inside it, by clearing the
        // field directly: no WM_KILLFOCUS is sent from here.
        if (windows.focus == handle || windows.isDescendant(handle, windows.focus))
            windows.focus = nullptr;
    }
    // The handle still works during this message and the children still exist, so a handler can
    // read them one last time. A parent therefore hears WM_DESTROY before its children do.
    SendMessageW(handle, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> guard(windows.lock);
        // Copied after WM_DESTROY, so children that the handler destroyed itself are not in the
        // list. The lock is free again before the recursion, which takes it anew.
        children = windows.childrenOf(handle);
    }
    for (HWND child : children)
        DestroyWindow(child);
    // The renderer is told before the entry is removed, because its contract is that the handle is
    // still valid at this point.
    if (WindowRenderer* renderer = GetWindowRenderer())
        renderer->windowDestroyed(handle);
    RECT area;
    HWND parent = nullptr;
    {
        std::lock_guard<std::mutex> guard(windows.lock);
        // Only a child leaves an area in its parent to repaint. The rectangle is already in the
        // parent's client coordinates, so it is passed on unmapped, once the lock is released.
        if (Window* window = windows.find(handle); window && (window->style & WS_CHILD)) {
            area = window->rect;
            parent = window->parent;
        }
    }
    if (parent)
        InvalidateRect(parent, &area, TRUE);
    {
        std::lock_guard<std::mutex> guard(windows.lock);
        Window* window = windows.find(handle);
        // A handler of this window is still running further up the call stack, as when WM_CLOSE
        // leads here. The entry stays for finishCall, but find no longer answers for it and its
        // siblings' z-order no longer lists it.
        if (window && window->calls > 0) {
            window->gone = true;
            windows.unlink(handle);
            return TRUE;
        }
    }
    // This send's own finishCall does not remove the window, because `gone` is not set on this
    // path; the removal follows below.
    SendMessageW(handle, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> guard(windows.lock);
    windows.removeWindow(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    return windows.find(handle) ? TRUE : FALSE;
}

HWND GetParent(HWND handle)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    // For an owned pop-up this is its owner, as both kinds of parent share the field.
    return window ? window->parent : nullptr;
}

BOOL IsChild(HWND parent, HWND handle)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    return parent && windows.isDescendant(parent, handle) ? TRUE : FALSE;
}

LONG GetWindowLongW(HWND handle, int index)
{
    // The lock is taken inside this branch only: GetWindowLongPtrW, called below for the styles,
    // locks the same mutex itself.
    if (index >= 0) {
        WindowTable& windows = table();
        std::lock_guard<std::mutex> guard(windows.lock);
        const Window* window = windows.find(handle);
        if (!window || !insideExtra(*window, index, sizeof(LONG))) {
            SetLastError(window ? ERROR_INVALID_INDEX : ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        return static_cast<LONG>(readExtra(*window, index, sizeof(LONG)));
    }
    // Other negative indexes give 0 here; the procedure, id and user data are read with
    // GetWindowLongPtrW, which returns them at full width.
    return index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<LONG>(GetWindowLongPtrW(handle, index)) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND handle, int index)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window)
        return 0;
    if (index >= 0) {
        if (insideExtra(*window, index, sizeof(LONG_PTR)))
            return readExtra(*window, index, sizeof(LONG_PTR));
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        // Going through LONG extends the sign, so a style of 0x80000000 comes back as -2147483648,
        // the same number GetWindowLongW gives.
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_ID:
        return window->id;
    case GWLP_USERDATA:
        return window->userData;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    Window* window = windows.find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR previous = 0;
    if (index >= 0) {
        if (!insideExtra(*window, index, sizeof(LONG_PTR))) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        previous = readExtra(*window, index, sizeof(LONG_PTR));
        writeExtra(*window, index, sizeof(LONG_PTR), value);
        // A previous value of 0 is a valid answer, so the last error is cleared to let callers
        // tell it from a failure.
        SetLastError(0);
        return previous;
    }
    switch (index) {
    case GWL_STYLE:
        previous = static_cast<LONG>(window->style);
        // Only the stored bits change: no message is sent and nothing is repainted from here,
        // unlike ShowWindow and EnableWindow.
        window->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        previous = static_cast<LONG>(window->exStyle);
        window->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(window->procedure);
        // SendMessageW reads the procedure afresh for each message, so the new one serves from the
        // next send on, while a handler already running finishes in the old one. The returned
        // previous value is what a subclass hands to CallWindowProcW.
        window->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_ID:
        previous = window->id;
        window->id = value;
        break;
    case GWLP_USERDATA:
        previous = window->userData;
        window->userData = value;
        break;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    SetLastError(0);
    return previous;
}

DWORD GetWindowThreadProcessId(HWND handle, DWORD* processId)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window)
        return 0;
    if (processId)
        *processId = static_cast<DWORD>(getpid());
    return window->threadId;
}

HWND GetDlgItem(HWND parent, int id)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    // Only direct children are searched, from the top of the z-order down, so of two with the same
    // id the upper one is found. childrenOf leaves out windows being destroyed, so find gives a
    // live window for each handle.
    for (HWND child : windows.childrenOf(parent))
        if (windows.find(child)->id == id)
            return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    // An id of 0 and a handle that is no window both give 0.
    return static_cast<int>(GetWindowLongPtrW(handle, GWLP_ID));
}

int GetClassNameW(HWND handle, LPWSTR className, int maxCount)
{
    if (!className || maxCount <= 0)
        return 0;
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        className[0] = 0;
        return 0;
    }
    const std::u16string& name = windows.classOf(window->classAtom).name;
    // One place is kept for the terminator: "Button" with a maxCount of 4 is cut to "But" and 3 is
    // returned.
    size_t copied = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    std::copy_n(name.begin(), copied, className);
    className[copied] = 0;
    return static_cast<int>(copied);
}

DWORD GetClassLongW(HWND handle, int index)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (index != GCL_STYLE) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return windows.classOf(window->classAtom).style;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        WindowTable& windows = table();
        std::lock_guard<std::mutex> guard(windows.lock);
        Window* window = windows.find(handle);
        if (!window)
            return 0;
        // The procedure is read and the call counted under one lock. From here until finishCall
        // the count keeps the entry in the table, even if the handler destroys the window.
        procedure = window->procedure;
        ++window->calls;
    }
    LRESULT result = CallWindowProcW(procedure, handle, message, wParam, lParam);
    // This may send WM_NCDESTROY and remove the window, so nothing after it may rely on the
    // handle; the result was saved beforehand.
    finishCall(handle);
    return result;
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // With no procedure, as for a system class before InstallSystemClassProcedure, the default
    // handling answers.
    return procedure ? procedure(handle, message, wParam, lParam) : DefWindowProcW(handle, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        // When WM_CLOSE came through SendMessageW, the window's call count is above zero, so its
        // WM_NCDESTROY waits until that send finishes.
        DestroyWindow(handle);
        return 0;
    }
    // A mode the window was in ends: a drag holding the mouse lets it go.
    if (message == WM_CANCELMODE) {
        if (GetCapture() == handle)
            ReleaseCapture();
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // Nothing is drawn in between, but the pair must still run so that the pending area counts
        // as painted.
        BeginPaint(handle, &paint);
        EndPaint(handle, &paint);
        return 0;
    }
    // The close box's command closes the window; other system commands (the
    // caption's help button among them) have nothing to do without a screen.
    if (message == WM_SYSCOMMAND) {
        // The low four bits are masked off before the comparison, so 0xF063 is taken as 0xF060,
        // which is SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageW(handle, WM_CLOSE, 0, 0);
        return 0;
    }
    if (message == WM_SETFONT) {
        {
            WindowTable& windows = table();
            std::lock_guard<std::mutex> guard(windows.lock);
            Window* window = windows.find(handle);
            if (!window)
                return 0;
            // The inner scope ends the lock before InvalidateRect below. The handle is stored as
            // it came, and a nonzero lParam asks for the repaint.
            window->font = reinterpret_cast<HFONT>(wParam);
        }
        if (lParam)
            InvalidateRect(handle, nullptr, TRUE);
        return 0;
    }
    // The messages that remain all need the window's entry, so the others are answered before the
    // lock is taken.
    if (message != WM_SETTEXT && message != WM_GETTEXT && message != WM_GETTEXTLENGTH && message != WM_GETFONT)
        return 0;
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    Window* window = windows.find(handle);
    if (!window)
        return 0;
    if (message == WM_GETFONT)
        return reinterpret_cast<LRESULT>(window->font);
    if (message == WM_SETTEXT) {
        auto text = reinterpret_cast<LPCWSTR>(lParam);
        window->text = text ? std::u16string(text) : std::u16string();
        return TRUE;
    }
    if (message == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(window->text.size());
    auto buffer = reinterpret_cast<LPWSTR>(lParam);
    // wParam counts the terminator, so 0 leaves no room even for that, and wParam - 1 would wrap
    // round to a huge count.
    if (!buffer || wParam == 0)
        return 0;
    size_t copied = std::min(window->text.size(), static_cast<size_t>(wParam - 1));
    std::copy_n(window->text.begin(), copied, buffer);
    buffer[copied] = 0;
    return static_cast<LRESULT>(copied);
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text)
{
    // SendMessageW answers 0 for a dead handle without setting an error, so the handle is checked
    // first to report one.
    if (!IsWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND handle, LPWSTR text, int maxCount)
{
    if (!text || maxCount <= 0)
        return 0;
    // Ended beforehand, so the caller finds an empty string when the window does not exist or its
    // procedure writes nothing.
    text[0] = 0;
    return static_cast<int>(
        SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND handle)
{
    // The length excludes the terminator, so a buffer for GetWindowTextW needs one more. 0 means
    // either an empty text or no window.
    return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
}
