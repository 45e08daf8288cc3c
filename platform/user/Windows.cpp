#include "platform/user/Windows.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr DWORD invalidParameter = 87;
constexpr DWORD notEnoughMemory = 8;
constexpr ATOM firstClassAtom = 0xC000;
constexpr uintptr_t firstHandle = 0x00010000;
constexpr uintptr_t handleStep = 4;

// Present from the start, without a procedure: nothing in this process
// answers their messages.
constexpr LPCWSTR systemClasses[] = {u"Button", u"Edit",      u"Static",   u"ListBox",  u"ScrollBar",
                                     u"ComboBox", u"ComboLBox", u"#32770", MDICLIENT_CLASS};

struct WindowClass {
    std::u16string name;
    WNDPROC procedure = nullptr;
    bool system = false;
    size_t windows = 0;
};

struct Window {
    ATOM classAtom = 0;
    HWND parent = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    bool destroying = false;
};

char16_t foldCase(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool sameClassName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

bool isAtom(LPCWSTR name)
{
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}

class WindowTable {
public:
    WindowTable()
    {
        for (LPCWSTR name : systemClasses)
            addClass(name, nullptr, true);
    }

    std::mutex lock;

    ATOM addClass(std::u16string_view name, WNDPROC procedure, bool system)
    {
        ATOM atom = firstClassAtom;
        while (m_classes.count(atom)) {
            if (atom == 0xFFFF)
                return 0;
            ++atom;
        }
        m_classes[atom] = WindowClass{std::u16string(name), procedure, system, 0};
        return atom;
    }

    // The atom of a class given by name or by atom; 0 when there is none.
    ATOM findClass(LPCWSTR name) const
    {
        if (!name)
            return 0;
        if (isAtom(name)) {
            auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
            return m_classes.count(atom) ? atom : 0;
        }
        for (const auto& [atom, windowClass] : m_classes)
            if (sameClassName(windowClass.name, name))
                return atom;
        return 0;
    }

    WindowClass& classOf(ATOM atom) { return m_classes.at(atom); }
    void removeClass(ATOM atom) { m_classes.erase(atom); }

    HWND addWindow(const Window& window)
    {
        auto handle = reinterpret_cast<HWND>(m_nextHandle);
        m_nextHandle += handleStep;
        m_windows[handle] = window;
        ++m_classes.at(window.classAtom).windows;
        return handle;
    }

    Window* find(HWND handle)
    {
        auto found = m_windows.find(handle);
        return found == m_windows.end() ? nullptr : &found->second;
    }

    void removeWindow(HWND handle)
    {
        auto found = m_windows.find(handle);
        if (found == m_windows.end())
            return;
        --m_classes.at(found->second.classAtom).windows;
        m_windows.erase(found);
    }

    std::vector<HWND> childrenOf(HWND parent) const
    {
        std::vector<HWND> children;
        for (const auto& [handle, window] : m_windows)
            if (window.parent == parent && !window.destroying)
                children.push_back(handle);
        return children;
    }

private:
    std::map<ATOM, WindowClass> m_classes;
    std::map<HWND, Window> m_windows;
    uintptr_t m_nextHandle = firstHandle;
};

// Never destroyed: windows may be torn down by static destructors.
WindowTable& table()
{
    static auto* instance = new WindowTable;
    return *instance;
}

WNDPROC procedureOf(HWND handle)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    Window* window = windows.find(handle);
    return window ? windows.classOf(window->classAtom).procedure : nullptr;
}

} // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpszClassName ||
        isAtom(windowClass->lpszClassName) || !*windowClass->lpszClassName) {
        SetLastError(invalidParameter);
        return 0;
    }
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    if (windows.findClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ATOM atom = windows.addClass(windowClass->lpszClassName, windowClass->lpfnWndProc, false);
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
    if (windows.classOf(atom).windows != 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    windows.removeClass(atom);
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    HWND handle = nullptr;
    WNDPROC procedure = nullptr;
    std::u16string classText;
    {
        WindowTable& windows = table();
        std::lock_guard<std::mutex> guard(windows.lock);
        ATOM atom = windows.findClass(className);
        if (!atom) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (parent) {
            const Window* parentWindow = windows.find(parent);
            if (!parentWindow || parentWindow->destroying) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        handle = windows.addWindow(Window{atom, parent, style, exStyle, false});
        procedure = windows.classOf(atom).procedure;
        classText = windows.classOf(atom).name;
    }
    if (procedure) {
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
        if (procedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
            DestroyWindow(handle);
            return nullptr;
        }
    }
    return handle;
}

BOOL DestroyWindow(HWND handle)
{
    WindowTable& windows = table();
    {
        std::lock_guard<std::mutex> guard(windows.lock);
        Window* window = windows.find(handle);
        if (!window || window->destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        window->destroying = true;
    }
    SendMessageW(handle, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> guard(windows.lock);
        children = windows.childrenOf(handle);
    }
    for (HWND child : children)
        DestroyWindow(child);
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
    return window ? window->parent : nullptr;
}

LONG GetWindowLongW(HWND handle, int index)
{
    WindowTable& windows = table();
    std::lock_guard<std::mutex> guard(windows.lock);
    const Window* window = windows.find(handle);
    if (!window)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    default:
        return 0;
    }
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
    size_t copied = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    std::copy_n(name.begin(), copied, className);
    className[copied] = 0;
    return static_cast<int>(copied);
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = procedureOf(handle);
    return procedure ? procedure(handle, message, wParam, lParam) : 0;
}
