#include "automation/pages/CMPrintingJobGuard.h"

#include "automation/pages/CMPrintingSupervisor.h"

#include "export/RFPageRouter.h"
#include "export/RFRoutedDataSource.h"

uint32_t CMPrintingJobGuard::askPage(RFPageViewRouter& router, uint32_t& pageNumber, CSPort& port,
    PFFormattedPage*& page)
{
    page = nullptr;
    RFRoutedDataSource* dataSource = router.getDataSource();
    const bool wasHalted = dataSource && dataSource->isHalted();
    const uint32_t status = router.getPage(&pageNumber, &port, &page);
    // A view router answers a cancel with the last page it finished and
    // leaves the data source halted instead of cancelled.
    m_halted = m_halted || (dataSource && !wasHalted && dataSource->isHalted());
    return status;
}

bool CMPrintingJobGuard::wasCancelled(RFPageViewRouter& router) const
{
    const RFRoutedDataSource* dataSource = router.getDataSource();
    return m_halted || router.isCancelled() || (dataSource && dataSource->isCancelled());
}

void CMPrintingJobGuard::detach()
{
    if (m_detached)
        return;
    m_detached = true;
    // A cancel ends the job it reached, not the next request's.
    auto* router = dynamic_cast<RFReportRouter*>(m_supervisor.getCurrentJob());
    if (RFRoutedDataSource* dataSource = router ? router->getDataSource() : nullptr) {
        if (dataSource->isCancelled())
            dataSource->setCancelled(false, true);
        if (m_halted)
            dataSource->setHalted(false);
    }
    m_supervisor.attachJob(nullptr);
    m_supervisor.releaseViewSelection();
}
