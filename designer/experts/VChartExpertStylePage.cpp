/*
 * Binds a style page to its sheet and style, and greys the whole page on creation if the sheet has
 * its pages disabled.
 */
#include "designer/experts/VChartExpertStylePage.h"

#include "designer/experts/VChartExpertSheet.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VChartExpertStylePage, CSPropertyPage)

void VChartExpertStylePage::initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style)
{
    m_sheet = &sheet;
    m_style = &style;
}

BOOL VChartExpertStylePage::OnInitDialog()
{
    const BOOL focus = CSPropertyPage::OnInitDialog();
    if (m_sheet && m_sheet->arePagesDisabled())
        ::EnableWindow(m_hWnd, FALSE);
    return focus;
}
