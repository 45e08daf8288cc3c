// The report definition's data interface.
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"

uint32_t RDReportDefinition::createDataInterface()
{
    RDDataInterfaceBase* made = nullptr;
    const uint32_t status = RDDataInterfaceBase::create(this, made);
    m_dataInterface.reset(made);
    return status;
}
