/*
 * Keeps a linked chain of hook objects per window behind one installed window procedure, with a
 * process-wide map from the handle to the chain's head. A message enters hookProcedure, goes to
 * the head's handleMessage and moves along m_nextHook until CallWindowProcW hands it to the
 * procedure the window had before its first hook. Every hook in a chain holds that same procedure
 * in m_prevProc, so hooks can leave in any order and the last one out can restore it.
 */
#include "widgets/menus/CSubclassWnd.h"

#include "platform/mfc/windows/CWnd.h"

IMPLEMENT_DYNAMIC(CSubclassWnd, CObject)
IMPLEMENT_DYNAMIC(CSubclassWndMap, CMapPtrToPtr)

namespace {

thread_local MSG subclassWndCurrentMessage;

// The thread's record of the message being handled, put back when the handling ends.
class SubclassWndMessageRecord {
public:
    SubclassWndMessageRecord(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
        : m_saved(subclassWndCurrentMessage)
    {
        // The initializer above has already saved the outer message, so a message sent while
        // another is being handled can overwrite the record, and the destructor brings the outer
        // one back.
        subclassWndCurrentMessage.hwnd = window;
        subclassWndCurrentMessage.message = msg;
        subclassWndCurrentMessage.wParam = wParam;
        subclassWndCurrentMessage.lParam = lParam;
    }
    ~SubclassWndMessageRecord() { subclassWndCurrentMessage = m_saved; }
    SubclassWndMessageRecord(const SubclassWndMessageRecord&) = delete;
    SubclassWndMessageRecord& operator=(const SubclassWndMessageRecord&) = delete;

private:
    MSG m_saved;
};

} // namespace

CSubclassWnd::~CSubclassWnd()
{
    if (m_window)
        hook(nullptr);
}

const MSG& CSubclassWnd::currentMessage()
{
    return subclassWndCurrentMessage;
}

BOOL CSubclassWnd::hook(CWnd* pWnd)
{
    if (pWnd) {
        if (m_window)
            hook(nullptr);
        HWND window = pWnd->GetSafeHwnd();
        CSubclassWndMap& map = CSubclassWndMap::instance();
        CSubclassWnd* first = map.lookup(window);
        // With A hooked first and B second, the map holds B, B's m_nextHook is A, and both keep
        // the window's procedure; the procedure is replaced only for A.
        m_nextHook = first;
        if (first)
            m_prevProc = first->m_prevProc;
        else
            m_prevProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSubclassWnd::hookProcedure)));
        map.add(window, this);
        m_window = pWnd;
        m_hookedWindow = window;
        return TRUE;
    }
    // remove reads m_hookedWindow, m_nextHook and m_prevProc, so the fields are cleared only after
    // it.
    if (m_window)
        CSubclassWndMap::instance().remove(this);
    m_window = nullptr;
    m_hookedWindow = nullptr;
    m_prevProc = nullptr;
    m_nextHook = nullptr;
    return TRUE;
}

LRESULT CSubclassWnd::handleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_nextHook)
        return m_nextHook->handleMessage(msg, wParam, lParam);
    return m_hookedWindow ? CallWindowProcW(m_prevProc, m_hookedWindow, msg, wParam, lParam) : 0;
}

LRESULT CSubclassWnd::hookProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SubclassWndMessageRecord record(window, msg, wParam, lParam);
    CSubclassWndMap& map = CSubclassWndMap::instance();
    CSubclassWnd* first = map.lookup(window);
    if (!first)
        return DefWindowProcW(window, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // removeAll clears m_prevProc, so the procedure is read first; this message goes past the
        // hooks' handleMessage.
        WNDPROC own = first->m_prevProc;
        map.removeAll(window);
        return CallWindowProcW(own, window, msg, wParam, lParam);
    }
    return first->handleMessage(msg, wParam, lParam);
}

CSubclassWndMap& CSubclassWndMap::instance()
{
    static CSubclassWndMap map;
    return map;
}

void CSubclassWndMap::add(HWND window, CSubclassWnd* hook)
{
    SetAt(window, hook);
}

CSubclassWnd* CSubclassWndMap::lookup(HWND window) const
{
    void* found = nullptr;
    return Lookup(window, found) ? static_cast<CSubclassWnd*>(found) : nullptr;
}

void CSubclassWndMap::remove(CSubclassWnd* hook)
{
    HWND window = hook->m_hookedWindow;
    CSubclassWnd* first = lookup(window);
    if (first == hook) {
        // The window keeps hookProcedure while another hook remains; only the map's head moves.
        if (hook->m_nextHook) {
            SetAt(window, hook->m_nextHook);
        } else {
            RemoveKey(window);
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->m_prevProc));
        }
        return;
    }
    for (CSubclassWnd* before = first; before; before = before->m_nextHook)
        if (before->m_nextHook == hook) {
            before->m_nextHook = hook->m_nextHook;
            return;
        }
}

void CSubclassWndMap::removeAll(HWND window)
{
    // Unhooked from the first down, each leaving the window's own procedure in place at the last.
    while (CSubclassWnd* first = lookup(window))
        first->hook(nullptr);
}
