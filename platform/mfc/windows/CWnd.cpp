/*
 * Ties C++ objects to window handles and routes window messages through them. SubclassWindow
 * records the object in a shared, locked table and replaces the window's procedure with
 * subclassProcedure, which looks the object up for each message and calls WindowProc. That offers
 * the message to OnWndMsg and passes what is left to the earlier procedure through DefWindowProc.
 * Colour, owner-draw, notify and command messages go first to the object of the control concerned,
 * through OnChildNotify. WM_NCDESTROY ends the tie: the object is detached, then PostNcDestroy
 * runs.
 */
#include "platform/mfc/windows/CWnd.h"

#include "platform/controls/Notifications.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// Both maps share one lock. The permanent map only points at objects owned elsewhere, while the
// temporary map owns its objects and deletes them when their entries go.
struct WindowObjects {
    std::mutex lock;
    std::map<HWND, CWnd*> objects;
    std::map<HWND, std::unique_ptr<CWnd>> temporaries;
    size_t temporaryLimit = 64;
};

WindowObjects& windowObjects()
{
    // Allocated once and never deleted, so that window objects destroyed during program exit still
    // find the table and its lock.
    static auto* instance = new WindowObjects;
    return *instance;
}

} // namespace

CWnd::~CWnd()
{
    // A window must not keep calling a procedure for an object that is gone, so an attached object
    // detaches here. Temporary ones never replaced a procedure and have nothing to undo.
    if (m_hWnd && !m_temporary)
        UnsubclassWindow();
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    // Looked up before the lock is taken below: FromHandlePermanent locks the same mutex, which is
    // not recursive.
    if (CWnd* permanent = FromHandlePermanent(window))
        return permanent;
    WindowObjects& table = windowObjects();
    std::lock_guard guard(table.lock);
    // Handles are never reused: the objects of windows gone since are dropped
    // now and then, so that the map stays as small as the windows alive.
    if (table.temporaries.size() >= table.temporaryLimit) {
        std::erase_if(table.temporaries, [](const auto& entry) { return !IsWindow(entry.first); });
        // The next sweep waits until the map has doubled: 50 survivors give a limit of 100, 10
        // survivors give the minimum of 64. This keeps sweeps rare when many windows are alive.
        table.temporaryLimit = std::max<size_t>(64, 2 * table.temporaries.size());
    }
    // Indexing creates an empty entry for a new handle, filled in below; later calls with that
    // handle return the same object until it is dropped.
    std::unique_ptr<CWnd>& temporary = table.temporaries[window];
    if (!temporary) {
        temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = window;
        temporary->m_temporary = true;
    }
    return temporary.get();
}

void CWnd::DeleteTempMap()
{
    // Declared outside the locked block, so the objects are destroyed after the lock is released.
    // Pointers obtained earlier from FromHandle to temporary objects are invalid from then on.
    std::map<HWND, std::unique_ptr<CWnd>> temporaries;
    {
        WindowObjects& table = windowObjects();
        std::lock_guard guard(table.lock);
        temporaries.swap(table.temporaries);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    WindowObjects& table = windowObjects();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(window);
    return found == table.objects.end() ? nullptr : found->second;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    if (m_hWnd || m_temporary || !IsWindow(window))
        return FALSE;
    {
        WindowObjects& table = windowObjects();
        std::lock_guard guard(table.lock);
        // The insertion fails when the window already has an object, which makes the check and the
        // registration one step under the lock. It precedes the change of procedure so that
        // subclassProcedure can find the object from the first message.
        if (!table.objects.emplace(window, this).second)
            return FALSE;
    }
    m_hWnd = window;
    m_previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::subclassProcedure)));
    installPreTranslateFilter();
    return TRUE;
}

void CWnd::installPreTranslateFilter()
{
    // The filter belongs to a thread, so the flag does too: the first window attached on each
    // thread installs it, later ones skip it.
    thread_local bool installed = false;
    if (installed)
        return;
    installed = true;
    SetThreadMessageFilter([](int, MSG& msg) { return WalkPreTranslateTree(msg) != FALSE; });
}

BOOL CWnd::WalkPreTranslateTree(MSG& msg)
{
    for (HWND window = msg.hwnd; window; window = ::GetParent(window)) {
        // The table's lock is already released when PreTranslateMessage runs, so an override may
        // itself look up or attach windows.
        CWnd* object = FromHandlePermanent(window);
        if (object && object->PreTranslateMessage(&msg))
            return TRUE;
    }
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

INT_PTR CWnd::OnToolHitTest(POINT, TOOLINFOW*)
{
    return -1;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // When the parent has no such control the handle is null, and SubclassWindow refuses it.
    return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND window = m_hWnd;
    if (!window || m_temporary)
        return window;
    // A window already destroyed has no procedure to restore, but its table entry and the object's
    // fields still have to be cleared.
    if (IsWindow(window))
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProcedure));
    {
        WindowObjects& table = windowObjects();
        std::lock_guard guard(table.lock);
        table.objects.erase(window);
    }
    // Clearing the handle makes a second call, or the destructor's check, do nothing.
    m_hWnd = nullptr;
    m_previousProcedure = nullptr;
    return window;
}

CWnd* CWnd::GetParent() const
{
    // Null also when the parent window exists but has no attached object; unlike GetOwner, this
    // makes no temporary one.
    return FromHandlePermanent(::GetParent(m_hWnd));
}

CString CWnd::GetWindowText() const
{
    // One extra character leaves room for the terminator, and the second resize cuts to what was
    // copied: for "Save" the buffer is 5 long, then 4.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(m_hWnd)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()))));
    return CString(std::move(text));
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

void CWnd::SetFocus()
{
    ::SetFocus(m_hWnd);
}

void CWnd::Invalidate(BOOL erase)
{
    InvalidateRect(m_hWnd, nullptr, erase);
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

CWnd* CWnd::GetOwner() const
{
    // The owner is kept as a handle and resolved on each call, so the result may be a temporary
    // object and should not be stored.
    return m_hWndOwner ? FromHandle(m_hWndOwner) : FromHandle(::GetParent(m_hWnd));
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Parents without an attached object, or with one that is not a frame, are passed over rather
    // than ending the search.
    for (HWND window = ::GetParent(m_hWnd); window; window = ::GetParent(window))
        if (CWnd* object = FromHandlePermanent(window); object && object->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(object);
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                          : GetParentFrame();
    // Climbs from frame to frame until none lies above; the result is null when the window is no
    // frame and has none among its parents.
    while (frame)
        if (CFrameWnd* above = frame->GetParentFrame())
            frame = above;
        else
            break;
    return frame;
}

namespace {

BOOL modifyLong(HWND window, int index, DWORD remove, DWORD add)
{
    auto style = static_cast<DWORD>(GetWindowLongW(window, index));
    // Removal comes before addition, so a bit named in both ends up set: 0110 with 0010 removed
    // and 0011 added gives 0111.
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    SetWindowLongPtrW(window, index, static_cast<LONG>(changed));
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    return modifyLong(m_hWnd, GWL_STYLE, remove, add);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    return modifyLong(m_hWnd, GWL_EXSTYLE, remove, add);
}

void CWnd::GetWindowRect(RECT* rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(RECT* rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::ScreenToClient(RECT* rect) const
{
    // The rectangle is mapped in place as two points, left-top and right-bottom; the null window
    // stands for the screen.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ClientToScreen(RECT* rect) const
{
    MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    // Default repeats the colour message being handled, so the earlier procedure's answer is the
    // brush.
    return reinterpret_cast<HBRUSH>(Default());
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_currentMessage, m_currentWParam, m_currentLParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may send this same window another message before it returns. Saving the outer
    // message and restoring it afterwards keeps Default working on the right one. The fields are
    // written after the handler ends, so the object must outlive the call.
    const UINT outerMessage = m_currentMessage;
    const WPARAM outerWParam = m_currentWParam;
    const LPARAM outerLParam = m_currentLParam;
    m_currentMessage = message;
    m_currentWParam = wParam;
    m_currentLParam = lParam;
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    m_currentMessage = outerMessage;
    m_currentWParam = outerWParam;
    m_currentLParam = outerLParam;
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(m_previousProcedure, m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The control's own object answers first, as it does for its commands.
        auto control = reinterpret_cast<HWND>(lParam);
        // The child's own result stands when it takes the message; otherwise this window's
        // OnCtlColor supplies the brush.
        if (CWnd* child = control ? FromHandlePermanent(control) : nullptr;
            child && child->OnChildNotify(message, wParam, lParam, result))
            return TRUE;
        *result = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                       FromHandle(reinterpret_cast<HWND>(lParam)),
                                                       message - WM_CTLCOLORMSGBOX));
        return TRUE;
    }
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM)
        return reflectOwnerDraw(message, wParam, lParam, result);
    if (message == WM_NOTIFY && lParam) {
        // A notification is offered back to the object of the window that sent it first.
        auto* header = reinterpret_cast<const NMHDR*>(lParam);
        CWnd* child = FromHandlePermanent(header->hwndFrom);
        // A window that notifies itself is not offered its own message here. When nobody takes it,
        // FALSE sends it on to the default procedure.
        return child && child != this && child->OnChildNotify(message, wParam, lParam, result);
    }
    if (message != WM_COMMAND || !OnCommand(wParam, lParam))
        return FALSE;
    *result = 0;
    return TRUE;
}

BOOL CWnd::reflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A control's item goes back to the control's own object; menus' items stay with this window.
    HWND control = nullptr;
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        control = item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
    } else {
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        // A measure request carries only the control's id, not its handle as a draw request does,
        // so the control is looked up among this window's children.
        control = item && item->CtlType != ODT_MENU ? ::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID)) : nullptr;
    }
    CWnd* child = control ? FromHandlePermanent(control) : nullptr;
    // When the child takes the request, the answer is set to TRUE whatever result it stored.
    if (!child || !child->OnChildNotify(message, wParam, lParam, result))
        return FALSE;
    *result = TRUE;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Null for commands from menus and accelerators, which therefore go straight to OnCmdMsg.
    auto control = reinterpret_cast<HWND>(lParam);
    LRESULT ignored = 0;
    if (CWnd* child = control ? FromHandlePermanent(control) : nullptr;
        child && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
        return TRUE;
    // The low word is the id and the high word the notification code: 0x00010005 means id 5, code
    // 1.
    return OnCmdMsg(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)));
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

BOOL CWnd::OnCmdMsg(UINT, int)
{
    return FALSE;
}

LRESULT CWnd::subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* object = FromHandlePermanent(window);
    if (!object)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message != WM_NCDESTROY)
        return object->WindowProc(message, wParam, lParam);
    // The window's last message: the object lets go of it, then may free itself.
    LRESULT result = object->DefWindowProc(message, wParam, lParam);
    // Detaching waits until the default handling above is done, since it clears the earlier
    // procedure that handling calls. This message bypasses WindowProc, so OnWndMsg overrides do
    // not see it.
    object->UnsubclassWindow();
    // An override may delete the object, so nothing of it is touched afterwards; the result is
    // already in a local variable.
    object->PostNcDestroy();
    return result;
}
