/*
 * Passes the request to the held supervisor; null without one.
 */
#include "export/supervisor/ExportProcessingContext.h"

#include "export/supervisor/RFExportSupervisor.h"

void* CMSubExportProcessingContext::getDataContext()
{
    return m_supervisor ? m_supervisor->dataContext() : nullptr;
}
