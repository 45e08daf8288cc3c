// The data interface's processing controller and its wait for the engine.
#include "database/interface/DBDataInterface.h"

#include "database/processing/QueryProcessingController.h"

namespace {

constexpr uint32_t ProcessingTimeoutMs = 1000;

} // namespace

IQueryProcessingController* DBDataInterface::getProcessingController(bool create)
{
    if (!m_processingController && create)
        m_processingController = CreateMessageController(m_processingDone->word(), ProcessingTimeoutMs, 1, 0, 0, 0);
    return m_processingController;
}

void DBDataInterface::setProcessingController(IQueryProcessingController* controller)
{
    if (m_processingController)
        m_processingController->release();
    m_processingController = controller;
    if (controller)
        controller->addRef();
}

int32_t DBDataInterface::waitForProcessing()
{
    IQueryProcessingController* controller = getProcessingController(true);
    if (!controller || m_waiting)
        return 0;
    // Messages dispatched during the wait may reach this report again.
    m_waiting = true;
    controller->addRef();
    const int32_t done = controller->wait(0);
    controller->release();
    m_waiting = false;
    return done;
}
