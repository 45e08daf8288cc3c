/*
 * Adapts the expert's Data page to charts: it creates the chart's own option dialogs and limits
 * the layouts by the chart's type. The limits are worked out again on each activation, before the
 * base page acts on them.
 */
#include "designer/experts/VChartExpertDataPage.h"

#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/VAnalysisExpertDataCrosstabOptions.h"
#include "designer/experts/VAnalysisExpertDataDetailOptions.h"
#include "designer/experts/VAnalysisExpertDataGroupOptions.h"
#include "designer/experts/VChartExpertPages.h"
#include "designer/experts/VChartExpertSheet.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <new>

IMPLEMENT_DYNAMIC(VChartExpertDataPage, VAnalysisExpertDataPage)

namespace {

constexpr uint32_t chartDataPageGanttType = 13;

} // namespace

VChartExpertDataPage::VChartExpertDataPage(VChartExpertSheet& sheet)
    : VAnalysisExpertDataPage(sheet), m_chartSheet(sheet)
{
    createOptionDialogs();
}

void VChartExpertDataPage::createOptionDialogs()
{
    // Each allocation may give null, which ends the creation and leaves the later members unset;
    // users of these pointers have to check them, as OnInitDialog does.
    m_groupOptions.reset(new (std::nothrow) VChartExpertDataGroupOptions);
    if (!m_groupOptions)
        return;
    m_detailOptions.reset(new (std::nothrow) VChartExpertDataDetailOptions);
    if (!m_detailOptions)
        return;
    m_crossTabOptions.reset(new (std::nothrow) VChartExpertDataCrosstabOptions);
    if (!m_crossTabOptions)
        return;
    m_olapOptions = CreateChartExpertOlapOptions();
}

void VChartExpertDataPage::updateLayoutAvailability()
{
    const uint32_t type = m_style ? m_style->graphType : RDChartStyle::NoFamily;
    // These types lose the group, cross-tab and OLAP layouts without asking the base class.
    if (type == 7 || type == 9 || type == 10 || type == chartDataPageGanttType) {
        m_groupLayoutAvailable = m_crossTabLayoutAvailable = m_olapLayoutAvailable = 0;
        return;
    }
    VAnalysisExpertDataPage::updateLayoutAvailability();
    // Done after the base class has decided, so that this exclusion has the last word.
    if (type == 11)
        m_olapLayoutAvailable = 0;
}

BOOL VChartExpertDataPage::OnInitDialog()
{
    // Only a chart that became Gantt within the expert is switched to one entry per record: a
    // start type of 0 and a present type of 13 qualifies, while a chart that started as 13 keeps
    // its mode. It happens once and before the base class sets up the dialog.
    if (!m_shown && m_style && m_detailOptions && m_style->graphType == chartDataPageGanttType
        && m_chartSheet.getInitialGraphType() != chartDataPageGanttType)
        m_detailOptions->setMode(VAnalysisExpertDataDetailOptions::ForEachRecordMode);
    m_shown = true;
    const BOOL focus = VAnalysisExpertDataPage::OnInitDialog();
    if (m_chartSheet.arePagesDisabled())
        ::EnableWindow(m_hWnd, FALSE);
    return focus;
}

BOOL VChartExpertDataPage::OnSetActive()
{
    // The type may have changed since the last visit, so the flags must be current before the base
    // class runs.
    updateLayoutAvailability();
    return VAnalysisExpertDataPage::OnSetActive();
}
