/*
 * Holds a pending style between the wizard's info and the page, so that a choice reaches the
 * wizard only through store().
 */
#include "designer/experts/VRptWizStylePageModel.h"

#include "automation/designer/ReportWizardInfo.h"

void VRptWizStylePageModel::activate()
{
    select(m_info.style);
}

void VRptWizStylePageModel::select(int32_t style)
{
    if (style >= 0 && style < StyleCount)
        m_selection = style;
}

void VRptWizStylePageModel::store()
{
    m_info.style = m_selection;
}
