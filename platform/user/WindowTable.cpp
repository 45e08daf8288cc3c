/*
 * Stores the process's window classes and windows in maps keyed by atom and handle, with one
 * z-order list per parent. The member functions take no lock: callers hold `lock` around them and
 * for as long as they use a returned pointer or reference. A window enters the map and its
 * parent's list together, but unlink can take it off the list earlier, after which findAny still
 * reaches it until removeWindow.
 */
#include "platform/user/WindowTable.h"

#include <algorithm>

namespace windowtable {

namespace {

constexpr ATOM firstClassAtom = 0xC000;
// Starting this high keeps a handle from being equal to null or to HWND_BOTTOM, which is 1.
constexpr uintptr_t firstHandle = 0x00010000;
constexpr uintptr_t handleStep = 4;

// Present from the start, without a procedure: the layer's default handling answers their messages.
constexpr LPCWSTR systemClasses[] = {u"Button", u"Edit",      u"Static",   u"ListBox",  u"ScrollBar",
                                     u"ComboBox", u"ComboLBox", u"#32770", MDICLIENT_CLASS};

// Only ASCII letters fold, so names differing in the case of other letters are different classes.
char16_t foldClassCase(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool sameClassName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return foldClassCase(x) == foldClassCase(y);
           });
}

// A pointer value that fits in 16 bits is an atom passed in place of a name. Null fits as well, so
// findClass tests for it first.
bool isClassAtom(LPCWSTR name)
{
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}

} // namespace

WindowTable::WindowTable()
    : m_nextHandle(firstHandle)
{
    for (LPCWSTR name : systemClasses) {
        const std::u16string_view named = name;
        // A list box tells a double click on an item (LBN_DBLCLK); the other
        // controls take a second press as a press.
        const UINT style = named == u"ListBox" ? CS_DBLCLKS : 0;
        addClass(name, nullptr, true, named == u"#32770" ? DLGWINDOWEXTRA : 0, style);
    }
}

ATOM WindowTable::addClass(std::u16string_view name, WNDPROC procedure, bool system, int extraBytes, UINT style)
{
    // The lowest free atom is taken, so a removed class's atom can be given out again. With 0xC000
    // and 0xC001 in use the next is 0xC002. Duplicate names are not refused here; RegisterClassExW
    // looks for them first.
    ATOM atom = firstClassAtom;
    while (m_classes.count(atom)) {
        if (atom == 0xFFFF)
            return 0;
        ++atom;
    }
    m_classes[atom] = WindowClass{std::u16string(name), procedure, system, 0, std::max(extraBytes, 0), style};
    return atom;
}

ATOM WindowTable::findClass(LPCWSTR name) const
{
    if (!name)
        return 0;
    if (isClassAtom(name)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        return m_classes.count(atom) ? atom : 0;
    }
    for (const auto& [atom, windowClass] : m_classes)
        if (sameClassName(windowClass.name, name))
            return atom;
    return 0;
}

HWND WindowTable::addWindow(const Window& window)
{
    auto handle = reinterpret_cast<HWND>(m_nextHandle);
    // Handles run 0x10000, 0x10004, 0x10008 and are not taken back on removal, so a stale handle
    // does not come to name a newer window.
    m_nextHandle += handleStep;
    m_windows[handle] = window;
    // This count is what keeps UnregisterClassW from dropping a class in use; removeWindow lowers
    // it again.
    ++m_classes.at(window.classAtom).windows;
    // Children go below their siblings, so that the z-order from the top is the order of creation.
    std::vector<HWND>& siblings = m_zOrder[window.parent];
    if (window.style & WS_CHILD)
        siblings.push_back(handle);
    else
        siblings.insert(siblings.begin(), handle);
    return handle;
}

Window* WindowTable::find(HWND handle)
{
    Window* window = findAny(handle);
    return window && !window->gone ? window : nullptr;
}

Window* WindowTable::findAny(HWND handle)
{
    auto found = m_windows.find(handle);
    return found == m_windows.end() ? nullptr : &found->second;
}

void WindowTable::removeWindow(HWND handle)
{
    auto found = m_windows.find(handle);
    if (found == m_windows.end())
        return;
    // unlink reads the parent from the window's entry, so it has to run before that entry is
    // erased.
    unlink(handle);
    m_zOrder.erase(handle);
    --m_classes.at(found->second.classAtom).windows;
    m_windows.erase(found);
}

std::vector<HWND> WindowTable::childrenOf(HWND parent) const
{
    // The result is a copy, so a caller can release the lock and destroy the children while
    // walking it.
    std::vector<HWND> children;
    auto found = m_zOrder.find(parent);
    if (found == m_zOrder.end())
        return children;
    for (HWND handle : found->second) {
        const Window& window = m_windows.at(handle);
        if (!window.destroying)
            children.push_back(handle);
    }
    return children;
}

void WindowTable::unlink(HWND handle)
{
    const Window* window = findAny(handle);
    if (!window)
        return;
    std::vector<HWND>& siblings = m_zOrder[window->parent];
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
}

bool WindowTable::isDescendant(HWND ancestor, HWND handle)
{
    // A window is not its own descendant, and a null ancestor matches nothing, as the loop body
    // sees only windows with a parent.
    for (const Window* window = find(handle); window && window->parent; window = find(window->parent))
        if (window->parent == ancestor)
            return true;
    return false;
}

POINT WindowTable::screenOrigin(HWND handle)
{
    POINT origin;
    // A child at (10, 5) in a top-level window at (100, 50) gives (110, 55).
    for (const Window* window = find(handle); window; window = windowAbove(*window)) {
        origin.x += window->rect.left;
        origin.y += window->rect.top;
    }
    return origin;
}

bool WindowTable::isShown(HWND handle)
{
    const Window* window = find(handle);
    if (!window)
        return false;
    for (; window; window = windowAbove(*window))
        if (!(window->style & WS_VISIBLE))
            return false;
    return true;
}

Window* WindowTable::windowAbove(const Window& window)
{
    // An owned pop-up keeps its owner in `parent` without WS_CHILD, so the walks for place and
    // visibility stop at it.
    return (window.style & WS_CHILD) && window.parent ? find(window.parent) : nullptr;
}

WindowTable& table()
{
    // Built on the first call; the language runs this initialisation once even when several
    // threads arrive together.
    static auto* instance = new WindowTable;
    return *instance;
}

} // namespace windowtable
