#include "designer/experts/WizardDragDrop.h"

#include "designer/experts/VWizardPage.h"
#include "designer/format/VDDListBox.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/trees/CSTreeNotifications.h"

WizardDropPlace WizardDropPlaceAt(HWND page, POINT screen, std::initializer_list<int> targets)
{
    for (int id : targets) {
        HWND target = ::GetDlgItem(page, id);
        RECT window{};
        if (!target || !::GetWindowRect(target, &window) || !PtInRect(&window, screen))
            continue;
        WizardDropPlace place{id, -1};
        if (::SendMessageW(target, LB_GETCOUNT, 0, 0) <= 0)
            return place;
        POINT point = screen;
        ::ScreenToClient(target, &point);
        const auto found = static_cast<DWORD>(::SendMessageW(target, LB_ITEMFROMPOINT, 0,
            static_cast<LPARAM>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)))));
        // The item nearest the point is answered below the rows too.
        RECT row{};
        ::SendMessageW(target, LB_GETITEMRECT, LOWORD(found), reinterpret_cast<LPARAM>(&row));
        if (HIWORD(found) == 0 && point.y < row.bottom)
            place.row = static_cast<int32_t>(LOWORD(found));
        return place;
    }
    return WizardDropPlace{};
}

bool WizardFieldDrag::handle(VWizardPage& page, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == VDDListBox::DragOverMessage || message == VDDListBox::DragEndMessage) {
        const auto* drag = reinterpret_cast<const VDragInfo*>(lParam);
        if (!drag)
            return false;
        result = 0;
        if (message == VDDListBox::DragOverMessage)
            result = m_actions.rowDragOver(*drag);
        else
            m_actions.dropRow(*drag);
        return true;
    }
    if (message == CSTN_BEGINDRAG && static_cast<int>(wParam) == m_treeId) {
        auto* item = reinterpret_cast<HTREEITEM>(lParam);
        const int32_t field = item ? m_fieldOf(item) : -1;
        result = 0;
        if (field < 0)
            return true;
        // A press on one of several selected fields drags them all.
        if (!m_tree.IsItemSelected(item))
            m_tree.SelectItem(item);
        m_field = field;
        page.beginDrag();
        ::SetCapture(page.m_hWnd);
        return true;
    }
    if (m_field < 0)
        return false;
    if (message == WM_LBUTTONUP) {
        POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        ::ClientToScreen(page.m_hWnd, &point);
        result = 0;
        end(page);
        m_actions.dropFields(point);
        return true;
    }
    if (message == WM_RBUTTONDOWN || message == WM_CANCELMODE)
        end(page);
    return false;
}

void WizardFieldDrag::end(VWizardPage& page)
{
    m_field = -1;
    page.endDrag();
    if (::GetCapture() == page.m_hWnd)
        ::ReleaseCapture();
}
