// The makers through which a report definition, which cannot include the
// field definitions, gets its field manager.
#include "fields/manager/RDFieldManager.h"

#include <new>

namespace {

RDFieldManagerInterface* makeFieldManager(RDReportDefinition* definition)
{
    return new (std::nothrow) RDFieldManager(definition);
}

uint32_t loadFieldManager(CSRecordArchive& archive, RDReportDefinition* definition, RDFieldManagerInterface*& manager)
{
    RDFieldManager* read = nullptr;
    const uint32_t status = RDFieldManager::createAndLoad(archive, definition, read);
    manager = read;
    return status;
}

const RDFieldManagerInterface::Makers fieldManagerMakers{makeFieldManager, loadFieldManager};

} // namespace

void RDFieldManager::installMakers()
{
    RDFieldManagerInterface::setMakers(&fieldManagerMakers);
}
