#include "automation/sections/RDSectionProxy.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

namespace {

// "Error in File %1s:\nInvalid section." for a section of the wrong kind.
constexpr uint32_t crossTabInvalidSectionString = 30420;
constexpr LONG crossTabSide = 1440;

} // namespace

HRESULT RDSectionProxy::addCrossTabObject(LONG left, LONG top, IDispatch** result)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    RDReportDefinition* definition = section->getReportDefinition();
    RDAreaPair* pair = section->getAreaPair();
    // A cross-tab summarises the records of a report or a group: the page
    // and the details have none of their own.
    if (!definition || !pair || (pair != definition->getReportAreaPair() && !dynamic_cast<RDGroupAreaPair*>(pair)))
        return SetAutomationErrorFromStringId(IID_ISection, crossTabInvalidSectionString);
    RDCrossTabObject* made = RDCrossTabObject::createCrossTab(section);
    if (!made)
        return E_OUTOFMEMORY;
    made->setSize(SIZE{crossTabSide, crossTabSide});
    return finishAdd(made, left, top, crossTabSide, crossTabSide, result);
}

HRESULT RDSectionProxy::XSection::AddCrossTabObject(LONG left, LONG top, IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addCrossTabObject(left, top, object);
}
