// The report definition's data interface.
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"

// Connects a report definition to its data interface: creation puts the interface in place, and
// storing, loading and releasing are forwarded to it with the document's root storage, which is
// null without a document. A definition that has no interface reports success for these calls and
// does nothing.
uint32_t RDReportDefinition::createDataInterface()
{
    RDDataInterfaceBase* made = nullptr;
    const uint32_t status = RDDataInterfaceBase::create(this, made);
    // Ownership passes before the status is returned, so the previous interface is gone even when
    // creation reports a failure.
    m_dataInterface.reset(made);
    return status;
}

namespace {

IStorage* storageOf(RDReportDocument* document)
{
    return document ? document->getRootStorage() : nullptr;
}

} // namespace

uint32_t RDReportDefinition::storeDatabase(CSRecordArchive& archive)
{
    return m_dataInterface ? m_dataInterface->storeDatabase(archive, storageOf(m_document)) : 0;
}

uint32_t RDReportDefinition::loadDatabase(CSRecordArchive& archive)
{
    return m_dataInterface ? m_dataInterface->loadDatabase(archive, storageOf(m_document)) : 0;
}

uint32_t RDReportDefinition::releaseSessionWriter()
{
    return m_dataInterface ? m_dataInterface->releaseSessionWriter() : 0;
}

bool RDReportDefinition::hasDatabaseParameterFields() const
{
    const RDFieldManagerInterface* fields = getFieldManager();
    return fields && fields->hasDatabaseParameterFields();
}
