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
    m_supervisor.attachJob(nullptr);
}
