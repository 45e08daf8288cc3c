#include "widgets/tips/CSToolTipCtrl.h"

#include "platform/nls/CodePages.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSToolTipCtrl, CToolTipCtrl)

namespace {

// The framework's own flags in the two highest bits, which the control must not see.
constexpr UINT toolTipPrivateFlags = 0xC0000000u;

bool isRelayedMouseMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
        message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

bool isPressOrSystemKey(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
        return true;
    default:
        return false;
    }
}

bool anyButtonDown()
{
    return ((GetKeyState(VK_LBUTTON) | GetKeyState(VK_RBUTTON) | GetKeyState(VK_MBUTTON)) & 0x8000) != 0;
}

// The message's point in the owner's client coordinates: client messages
// carry their window's client point, non-client ones the screen's.
POINT ownerPoint(CWnd* owner, const MSG* msg)
{
    POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(msg->lParam))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD>(msg->lParam)))};
    if (msg->message != WM_NCMOUSEMOVE)
        ClientToScreen(msg->hwnd, &point);
    ScreenToClient(owner->m_hWnd, &point);
    return point;
}

} // namespace

CSToolTipCtrl::CSToolTipCtrl()
{
    m_currentTool.cbSize = 0;
}

int CSToolTipCtrl::relayEvent(CWnd* owner, MSG* msg)
{
    if (!msg || !owner || !m_hWnd)
        return m_currentHit;
    if (isRelayedMouseMessage(msg->message)) {
        if (anyButtonDown())
            return m_currentHit;
        TOOLINFOW tool;
        const auto hit = static_cast<int>(owner->OnToolHitTest(ownerPoint(owner, msg), &tool));
        if (hit == m_currentHit) {
            if (hit == -1 || hit == -2)
                return hit;
            RelayEvent(msg);
            return hit;
        }
        const bool captured = GetCapture() == owner->m_hWnd;
        if (hit != -1) {
            if (captured && m_currentTool.cbSize)
                SendMessage(TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_currentTool));
            tool.uFlags &= ~toolTipPrivateFlags;
            SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
            Activate(TRUE);
            if (captured)
                SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
        } else {
            Activate(FALSE);
        }
        RelayEvent(msg);
        if (m_currentTool.cbSize)
            SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&m_currentTool));
        m_currentHit = hit;
        m_currentTool = tool;
        return hit;
    }
    if ((msg->message >= WM_KEYDOWN && msg->message <= 0x0109) || isPressOrSystemKey(msg->message))
        Activate(FALSE);
    return m_currentHit;
}

BOOL CSToolTipCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY || !lParam)
        return CToolTipCtrl::OnChildNotify(message, wParam, lParam, result);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == TTN_NEEDTEXTW) {
        SetMaxTipWidth(CSToolTipMaxWidth);
        return FALSE; // the owner supplies the text
    }
    if (header->code != TTN_NEEDTEXTA)
        return FALSE;
    SetMaxTipWidth(CSToolTipMaxWidth);
    answerNarrowRequest(*reinterpret_cast<NMTTDISPINFOA*>(lParam));
    *result = 0;
    return TRUE;
}

void CSToolTipCtrl::answerNarrowRequest(NMTTDISPINFOA& request)
{
    NMTTDISPINFOW wide;
    wide.hdr.hwndFrom = request.hdr.hwndFrom;
    wide.hdr.idFrom = request.hdr.idFrom;
    wide.hdr.code = TTN_NEEDTEXTW;
    wide.uFlags = request.uFlags;
    wide.lParam = request.lParam;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&wide));
    if (wide.hinst) {
        request.hinst = wide.hinst;
        request.lpszText = reinterpret_cast<LPSTR>(wide.lpszText);
    } else if (wide.lpszText && wide.lpszText != LPSTR_TEXTCALLBACKW) {
        const int length = WideCharToMultiByte(CP_ACP, 0, wide.lpszText, -1, nullptr, 0, nullptr, nullptr);
        m_narrowText = std::make_unique<char[]>(static_cast<size_t>(length > 0 ? length : 1));
        m_narrowText[0] = 0;
        if (length > 0)
            WideCharToMultiByte(CP_ACP, 0, wide.lpszText, -1, m_narrowText.get(), length, nullptr, nullptr);
        request.lpszText = m_narrowText.get();
    } else {
        wide.szText[79] = 0;
        const int written = WideCharToMultiByte(CP_ACP, 0, wide.szText, -1, request.szText, 80, nullptr, nullptr);
        request.szText[written > 0 ? std::min(written, 80) - 1 : 0] = 0;
    }
    request.uFlags = wide.uFlags;
}
