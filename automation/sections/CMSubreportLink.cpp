#include "automation/sections/CMSubreportLink.h"

#include "automation/sections/RDSubreportObjectProxy.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "typelib/Lumora/ISubreportObject.h"

IMPLEMENT_DYNAMIC(CMSubreportLink, CSDualWrapperObject)

CMSubreportLink::CMSubreportLink(RDReportDocument* document, ISubreportObject* parent, int16_t index)
    : CSDualWrapperObject(document), m_parent(parent), m_index(index)
{
    m_parent->AddRef();
}

CMSubreportLink::~CMSubreportLink()
{
    m_parent->Release();
}

void* CMSubreportLink::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISubreportLink || iid == IID_IDispatch)
        return static_cast<ISubreportLink*>(&m_xSubreportLink);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

HRESULT CMSubreportLink::XSubreportLink::get_Parent(ISubreportObject** subreport)
{
    const AutomationLock lock;
    if (!subreport)
        return E_POINTER;
    *subreport = nullptr;
    if (!SubreportObjectOfInterface(outer()->m_parent))
        return E_POINTER;
    outer()->m_parent->AddRef();
    *subreport = outer()->m_parent;
    return S_OK;
}

HRESULT CMSubreportLink::XSubreportLink::get_MainReportField(IFieldDefinition** field)
{
    const AutomationLock lock;
    return outer()->handOutField(true, field);
}

HRESULT CMSubreportLink::XSubreportLink::get_SubreportField(IFieldDefinition** field)
{
    const AutomationLock lock;
    return outer()->handOutField(false, field);
}

HRESULT CMSubreportLink::handOutField(bool mainField, IFieldDefinition** field) const
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDSubreportObject* object = SubreportObjectOfInterface(m_parent);
    if (!object)
        return E_POINTER;
    if (m_index < 1 || m_index > object->getLinkCount())
        return DISP_E_BADINDEX;
    const RDPromptingVarLinkItem* item = object->getLinkObject()->getLinks().item(m_index - 1);
    RDFieldDefinitionInterface* linked = mainField ? item->getMainField() : item->getSubreportField();
    RDFieldDefinition* definition = linked ? linked->asFieldDefinition() : nullptr;
    if (!definition)
        return E_INVALIDARG;
    RDFieldDefinitionProxy::install();
    return definition->queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(field));
}
