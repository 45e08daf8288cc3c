#include "automation/sections/CMReportObjects.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/ISection.h"

#include <new>

IMPLEMENT_DYNAMIC(CMReportObjects, CSCollection)

CMReportObjects::CMReportObjects(CSDoc* document, ISection* owner) : CSCollection(document), m_owner(owner)
{
    m_owner->AddRef();
}

CMReportObjects::~CMReportObjects()
{
    m_owner->Release();
}

void* CMReportObjects::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IReportObjects || iid == IID_IDispatch)
        return static_cast<IReportObjects*>(&m_xReportObjects);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

RDSection* CMReportObjects::getSection() const
{
    CSObjectWithProxy* model = GetModelObject(m_owner);
    return model && model->IsKindOf(RUNTIME_CLASS(RDSection)) ? static_cast<RDSection*>(model) : nullptr;
}

CSCollection* CMReportObjects::createClone()
{
    auto* clone = new (std::nothrow) CMReportObjects(m_document, m_owner);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

std::vector<RDReportObject*> CMReportObjects::listedObjects(const RDSection& section)
{
    std::vector<RDReportObject*> listed;
    for (int32_t i = 0; i < section.getObjectCount(); ++i)
        if (RDReportObject* object = section.getObject(i))
            listed.push_back(object);
    return listed;
}

int32_t CMReportObjects::getCount()
{
    const RDSection* section = getSection();
    return section ? static_cast<int32_t>(listedObjects(*section).size()) : -1;
}

IDispatch* CMReportObjects::getItemDispatch(int32_t position)
{
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = position;
    IDispatch* object = nullptr;
    return SUCCEEDED(item(index, &object)) ? object : nullptr;
}

HRESULT CMReportObjects::item(const VARIANT& index, IDispatch** object) const
{
    *object = nullptr;
    RDSection* section = getSection();
    if (!section)
        return E_POINTER;
    const std::vector<RDReportObject*> listed = listedObjects(*section);
    const auto count = static_cast<int32_t>(listed.size());
    int32_t position = 0;
    if (IsVariantIntegerLike(index)) {
        position = VariantToLong(index);
    } else if (IsVariantStringLike(index)) {
        const CString name = VariantToCString(index);
        for (int32_t i = 0; i < count && position == 0; ++i)
            if (listed[static_cast<size_t>(i)]->hasName(name))
                position = i + 1;
    }
    if (position < 1 || position > count)
        return DISP_E_BADINDEX;
    return listed[static_cast<size_t>(position - 1)]->queryProxyInterface(IID_IDispatch,
        reinterpret_cast<void**>(object));
}

HRESULT CMReportObjects::XReportObjects::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMReportObjects::XReportObjects::get_Item(VARIANT index, IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    return outer()->item(index, object);
}

HRESULT CMReportObjects::XReportObjects::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    const RDSection* section = outer()->getSection();
    if (!section)
        return E_POINTER;
    *count = static_cast<LONG>(listedObjects(*section).size());
    return S_OK;
}

HRESULT CMReportObjects::XReportObjects::get_Parent(ISection** section)
{
    const AutomationLock lock;
    if (!section)
        return E_POINTER;
    *section = nullptr;
    RDSection* owner = outer()->getSection();
    if (!owner)
        return E_POINTER;
    return owner->queryProxyInterface(IID_ISection, reinterpret_cast<void**>(section));
}
