#include "platform/mfc/windows/CWnd.h"

#include "platform/user/Dialogs.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowState.h"

#include <map>
#include <mutex>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

struct WindowObjects {
    std::mutex lock;
    std::map<HWND, CWnd*> objects;
};

WindowObjects& windowObjects()
{
    static auto* instance = new WindowObjects;
    return *instance;
}

} // namespace

CWnd::~CWnd()
{
    if (m_hWnd)
        UnsubclassWindow();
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
    if (m_hWnd || !IsWindow(window))
        return FALSE;
    {
        WindowObjects& table = windowObjects();
        std::lock_guard guard(table.lock);
        if (!table.objects.emplace(window, this).second)
            return FALSE;
    }
    m_hWnd = window;
    m_previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::subclassProcedure)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND window = m_hWnd;
    if (!window)
        return nullptr;
    if (IsWindow(window))
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProcedure));
    {
        WindowObjects& table = windowObjects();
        std::lock_guard guard(table.lock);
        table.objects.erase(window);
    }
    m_hWnd = nullptr;
    m_previousProcedure = nullptr;
    return window;
}

CWnd* CWnd::GetParent() const
{
    return FromHandlePermanent(::GetParent(m_hWnd));
}

CString CWnd::GetWindowText() const
{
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

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(m_previousProcedure, m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_COMMAND || !OnCommand(wParam, lParam))
        return FALSE;
    *result = 0;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    auto control = reinterpret_cast<HWND>(lParam);
    LRESULT ignored = 0;
    if (CWnd* child = control ? FromHandlePermanent(control) : nullptr;
        child && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
        return TRUE;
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
    object->UnsubclassWindow();
    object->PostNcDestroy();
    return result;
}
