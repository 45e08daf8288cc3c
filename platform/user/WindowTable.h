#pragma once
// The process's table of window classes and windows, shared by the files of
// this layer; callers outside it use Windows.h and its neighbours.
#include "platform/user/Windows.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace windowtable {

struct WindowClass {
    std::u16string name;
    WNDPROC procedure = nullptr;
    bool system = false;
    size_t windows = 0;
    // Bytes each window of the class carries for its procedure (cbWndExtra).
    int extraBytes = 0;
    // CS_DBLCLKS and the other class styles.
    UINT style = 0;
};

struct Window {
    ATOM classAtom = 0;
    HWND parent = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    bool destroying = false;
    // The procedure messages reach: the class's, until the window is subclassed.
    WNDPROC procedure = nullptr;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    // In the parent's client coordinates for a child, else the screen's.
    RECT rect;
    std::u16string text;
    DWORD threadId = 0;
    // The bounds of the area to paint (client coordinates), while `updateDue`.
    RECT update;
    bool updateDue = false;
    bool eraseDue = false;
    // Handlers of this window running now; its last message waits for them.
    int calls = 0;
    // Destroyed while a handler of its own ran: gone for callers, WM_NCDESTROY still due.
    bool gone = false;
    // The class's extra bytes, zeros at creation.
    std::vector<BYTE> extra;
    // What WM_SETFONT left with the default handling.
    HFONT font = nullptr;
    // The horizontal and the vertical scroll bar (ScrollBars.h): a shown bar
    // takes its width from the bottom or the right of the client area.
    struct ScrollBar {
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        bool shown = false;
    };
    ScrollBar scrollBars[2];
};

class WindowTable {
public:
    WindowTable();

    std::mutex lock;
    // The window with the keyboard focus; one for the process, as there is one interface thread.
    HWND focus = nullptr;

    ATOM addClass(std::u16string_view name, WNDPROC procedure, bool system, int extraBytes = 0, UINT style = 0);
    // The atom of a class given by name or by atom; 0 when there is none.
    ATOM findClass(LPCWSTR name) const;
    WindowClass& classOf(ATOM atom) { return m_classes.at(atom); }
    void removeClass(ATOM atom) { m_classes.erase(atom); }

    HWND addWindow(const Window& window);
    // A live window; null for a handle that is no window or one already destroyed.
    Window* find(HWND handle);
    // Also a destroyed window whose last message is still due.
    Window* findAny(HWND handle);
    void removeWindow(HWND handle);
    std::vector<HWND> childrenOf(HWND parent) const;

    // The children of `parent` (null: the top-level windows) from the top of the z-order down.
    std::vector<HWND>& zOrder(HWND parent) { return m_zOrder[parent]; }
    // Takes the window out of its siblings' z-order.
    void unlink(HWND handle);
    // Whether `ancestor` is a parent, grandparent ... of `handle`.
    bool isDescendant(HWND ancestor, HWND handle);
    // Whether the window and every parent it is a child of are shown.
    bool isShown(HWND handle);
    // The window's origin in screen coordinates: a child's is its parent's
    // client origin moved by its own place, any other window's is its own place.
    POINT screenOrigin(HWND handle);

private:
    // The parent a child's place and visibility depend on; null for a window that is no child.
    Window* windowAbove(const Window& window);

    std::map<ATOM, WindowClass> m_classes;
    std::map<HWND, Window> m_windows;
    std::map<HWND, std::vector<HWND>> m_zOrder;
    uintptr_t m_nextHandle;
};

// Never destroyed: windows may be torn down by static destructors.
WindowTable& table();

} // namespace windowtable
