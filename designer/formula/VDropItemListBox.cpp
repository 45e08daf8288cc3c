#include "designer/formula/VDropItemListBox.h"

#include "platform/user/WindowFromPoint.h"

IMPLEMENT_DYNAMIC(VDropItemListBox, VDDListBox)

BOOL VDropItemListBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAGDROP_QUERY && message != WM_DRAGDROP_DROP)
        return VDDListBox::OnWndMsg(message, wParam, lParam, result);
    m_touchedByDrop = 1;
    CWnd* parent = GetParent();
    *result = parent ? parent->SendMessage(message, wParam, lParam) : 0;
    return TRUE;
}
