#include "designer/experts/VChartExpertStylePage.h"

IMPLEMENT_DYNAMIC(VChartExpertStylePage, CSPropertyPage)

void VChartExpertStylePage::initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style)
{
    m_sheet = &sheet;
    m_style = &style;
}
