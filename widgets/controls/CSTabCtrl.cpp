#include "widgets/controls/CSTabCtrl.h"

#include "platform/user/WindowGeometry.h"

IMPLEMENT_DYNAMIC(CSTabCtrl, CTabCtrl)

namespace {

// The tab area of a control without tabs.
constexpr int csTabCtrlEmptyTabArea = 21;

} // namespace

int CSTabCtrl::getTabAreaHeight() const
{
    if (GetItemCount() == 0)
        return csTabCtrlEmptyTabArea;
    RECT first;
    GetItemRect(0, &first);
    return (first.bottom - first.top) * GetRowCount() + 3;
}

void CSTabCtrl::getPageRect(RECT* rect) const
{
    if (!rect)
        return;
    ::GetWindowRect(m_hWnd, rect);
    rect->left += 2;
    rect->right -= 4;
    rect->bottom -= 4;
    rect->top += getTabAreaHeight() + 1;
}

int CSTabCtrl::OnCreate(CREATESTRUCTW* create)
{
    return CTabCtrl::OnCreate(create) == -1 ? -1 : 0;
}
