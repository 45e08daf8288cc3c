#include "automation/sections/RDSubreportObjectProxy.h"

#include "automation/sections/CMSubreportLinks.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeNameData.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IReport.h"

#include <new>

IMPLEMENT_DYNAMIC(RDSubreportObjectProxy, RDReportObjectProxy)

namespace {

// "Error in File %1s:\nInvalid subreport name."
constexpr uint32_t invalidSubreportNameString = 30464;
// The views' hint of a renamed subreport.
constexpr int32_t subreportRenamedHint = 2002;

CSProxy* makeSubreportObjectProxy(RDSubreportObject* object)
{
    return new (std::nothrow) RDSubreportObjectProxy(object);
}

} // namespace

RDSubreportObjectProxy::RDSubreportObjectProxy(RDSubreportObject* object) : RDReportObjectProxy(object) {}

void RDSubreportObjectProxy::install()
{
    static const bool installed = [] {
        (void)RDSubreportObject::setProxyMaker(&makeSubreportObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDSubreportObjectProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISubreportObject || iid == IID_IDispatch)
        return static_cast<ISubreportObject*>(&m_xSubreportObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

RDSubreportObject* RDSubreportObjectProxy::getSubreportObject() const
{
    return static_cast<RDSubreportObject*>(m_modelObject);
}

RDSubreportObject* SubreportObjectOfInterface(ISubreportObject* subreport)
{
    CSObjectWithProxy* model = GetModelObject(subreport);
    return model && model->IsKindOf(RUNTIME_CLASS(RDSubreportObject)) ? static_cast<RDSubreportObject*>(model)
                                                                       : nullptr;
}

template <typename Out> HRESULT RDSubreportObjectProxy::reach(Out* out, RDSubreportObject*& object) const
{
    if (!out)
        return E_POINTER;
    object = getSubreportObject();
    return object ? S_OK : E_POINTER;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Name(BSTR* name)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(name, object); FAILED(result))
        return result;
    return ReturnBstr(name, object->getName());
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Kind(LMObjectKind* kind)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(kind, object); FAILED(result))
        return result;
    *kind = lmSubreportObject;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Left(LONG* left)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(left, object); FAILED(result))
        return result;
    *left = object->getTopLeft().x;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Top(LONG* top)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(top, object); FAILED(result))
        return result;
    *top = object->getTopLeft().y;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Width(LONG* width)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(width, object); FAILED(result))
        return result;
    *width = object->getWidth();
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Height(LONG* height)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(height, object); FAILED(result))
        return result;
    *height = object->getHeight();
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_SubreportName(BSTR* name)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(name, object); FAILED(result))
        return result;
    return ReturnBstr(name, object->getSubreportName());
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Links(ISubreportLinks** links)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(links, object); FAILED(result))
        return result;
    *links = nullptr;
    auto* made = new (std::nothrow)
        CMSubreportLinks(static_cast<RDReportDocument*>(outer()->m_document), outer()->getSubreportObjectInterface());
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *links = made->getSubreportLinks();
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_SubreportName(BSTR name)
{
    const AutomationLock lock;
    RDSubreportObject* object = outer()->getSubreportObject();
    if (!object)
        return E_POINTER;
    RDSection* section = object->getSection();
    if (!section || (section->getState() & RDSection::DesignState) == 0)
        return E_ACCESSDENIED;
    RDReportDocument* subDocument = object->getSubreportDocument();
    auto* document = static_cast<RDReportDocument*>(outer()->m_document);
    if (!subDocument || !document)
        return E_POINTER;
    const CString newName = name ? CString(std::u16string_view(name, SysStringLen(name))) : CString();
    if (newName.IsEmpty())
        return SetAutomationErrorFromStringId(IID_ISubreportObject, invalidSubreportNameString);
    RDReportDocument* main = document->getTopLevelReportDocument();
    for (int32_t i = 0; i < main->getSubDocumentCount(); ++i) {
        const RDReportDocument* other = main->getSubDocument(i);
        if (other && other != subDocument && other->getSubreportName() == newName)
            return SetAutomationErrorFromStringId(IID_ISubreportObject, invalidSubreportNameString);
    }
    const CString oldName = subDocument->getSubreportName();
    subDocument->setSubreportName(newName);
    if (const HRESULT cleaned = main->cleanUndoStack(IID_ISubreportObject); FAILED(cleaned))
        return cleaned;
    RDChangeNameData record(object, oldName);
    document->fireChange(nullptr, subreportRenamedHint, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::OpenSubreport(IReport** report)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(report, object); FAILED(result))
        return result;
    *report = nullptr;
    RDReportDocument* subDocument = object->getSubreportDocument();
    auto* document = static_cast<RDReportDocument*>(outer()->m_document);
    if (!subDocument || !document)
        return E_POINTER;
    RDReportApplication* application = document->getTopLevelReportDocument()->getApplication();
    if (!subDocument->getApplication() && application) {
        // Listed among the application's reports; the main report holds the
        // application for it.
        application->addOpenReport(subDocument);
        subDocument->setApplication(application);
    }
    return subDocument->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_EnableOnDemand(VARIANT_BOOL* onDemand)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(onDemand, object); FAILED(result))
        return result;
    *onDemand = object->isOnDemand() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
