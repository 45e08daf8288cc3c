#include "designer/format/VSampleBox.h"

#include "designer/format/ReportObjectSample.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/Painting.h"

IMPLEMENT_DYNAMIC(VSampleBox, CButton)

void VSampleBox::redraw()
{
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
}

void VSampleBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
    if (!dc || !m_sample)
        return;
    // A sample that cannot be drawn leaves the box empty.
    (void)m_sample->draw(*dc, item->rcItem, m_smallMargins);
}
