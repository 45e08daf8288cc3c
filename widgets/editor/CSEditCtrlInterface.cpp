/*
 * Window chores shared by the text controls behind this interface, each done through the window
 * that getWnd returns, and the factory that picks the control.
 */
#include "widgets/editor/CSEditCtrlInterface.h"

#include "platform/user/Painting.h"
#include "widgets/editor/CSSECEditCtrl.h"

namespace {

// Reaches the command routing a window keeps for itself.
struct EditInterfaceRouter : CWnd {
    static BOOL route(CWnd* window, UINT id, int code)
    {
        // The member pointer named through the derived struct has CWnd's own type, so it applies
        // to any CWnd and still calls the window's override.
        return (window->*(&EditInterfaceRouter::OnCmdMsg))(id, code);
    }
};

} // namespace

CSEditCtrlInterface::~CSEditCtrlInterface() = default;

void CSEditCtrlInterface::refreshLanguage() {}

BOOL CSEditCtrlInterface::routeCommand(UINT id, int code, void*, AFX_CMDHANDLERINFO*)
{
    CWnd* window = getWnd();
    // FALSE when there is no window yet, the same answer as for an unhandled command.
    return window && window->m_hWnd ? EditInterfaceRouter::route(window, id, code) : FALSE;
}

void CSEditCtrlInterface::setFocus()
{
    if (CWnd* window = getWnd())
        window->SetFocus();
}

DWORD CSEditCtrlInterface::getExStyle()
{
    CWnd* window = getWnd();
    return window && window->m_hWnd ? window->GetExStyle() : 0;
}

void CSEditCtrlInterface::invalidate(BOOL erase)
{
    if (CWnd* window = getWnd(); window && window->m_hWnd)
        InvalidateRect(window->m_hWnd, nullptr, erase);
}

BOOL CSEditCtrlInterface::isSyntaxEditorAvailable()
{
    return TRUE;
}

std::unique_ptr<CSEditCtrlInterface> CSEditCtrlInterface::createEditor()
{
    return std::make_unique<CSSECEditCtrl>();
}
