#include "automation/sections/RDSectionProxy.h"

#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

HRESULT RDSectionProxy::placeNewObject(RDReportObject* object, LONG left, LONG top, LONG width, LONG height)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    RDReportDefinition* definition = section->getReportDefinition();
    if (!object || !definition)
        return E_POINTER;
    const RECT bounds{left, top, left + width, top + height};
    if (const uint32_t status =
            definition->insertReportObject(object, section, bounds, RDReportDefinition::AppendObjectIndex))
        return SetAutomationErrorFromStatus(IID_ISection, status);
    // Only growth: the section keeps any height it had above its objects.
    const int32_t needed = section->getMinimumHeight(true);
    if (needed > section->getHeight())
        definition->changeSectionHeight(section, needed, false);
    return document->getTopLevelReportDocument()->cleanUndoStack(IID_ISection);
}
