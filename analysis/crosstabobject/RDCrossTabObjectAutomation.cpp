// What a cross-tab gives the automation model: its proxy and coclass, and
// the groupings added and counted by direction.
#include "analysis/crosstabobject/RDCrossTabObject.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "typelib/Lumora/CrossTabObject.h"

namespace {

// Constant initialization makes the slot usable before any dynamic initializer runs, so a maker
// can already be set during program start.
constinit ProxyMakerSlot<RDCrossTabObject::ProxyMaker> crossTabProxyMaker;

} // namespace

RDCrossTabObject::ProxyMaker RDCrossTabObject::setProxyMaker(ProxyMaker maker)
{
    return crossTabProxyMaker.set(maker);
}

CSProxy* RDCrossTabObject::createProxy()
{
    // The qualified call in the lambda runs the base class's version, so making that proxy does
    // not come back into this method.
    return crossTabProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}

bool RDCrossTabObject::getClassId(CLSID& classId) const
{
    classId = CLSID_CrossTabObject;
    return true;
}

uint32_t RDCrossTabObject::addRowGroup(RDFieldDefinition* field)
{
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // A nonzero status ends the call before updateLayout, so a field the definition refuses causes
    // no new layout.
    if (uint32_t status = definition->addRowGrouping(field))
        return status;
    return updateLayout();
}

uint32_t RDCrossTabObject::addColumnGroup(RDFieldDefinition* field)
{
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    if (uint32_t status = definition->addColumnGrouping(field))
        return status;
    // The grouping is already in the definition here, so an error from this step concerns the
    // layout alone.
    return updateLayout();
}

int32_t RDCrossTabObject::getRowGroupCount() const
{
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    // Without a definition the count is 0, while the add methods report NotSupported.
    return definition ? definition->countRowGroupings() : 0;
}

int32_t RDCrossTabObject::getColumnGroupCount() const
{
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    return definition ? definition->countColumnGroupings() : 0;
}
