#include "automation/database/CMConnectionProperties.h"

#include "automation/database/CMConnectionProperty.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/engine/QEValueTypes.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "platform/com/SafeArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <iterator>
#include <new>

IMPLEMENT_DYNAMIC(CMConnectionProperties, CSCollection)

namespace {

// An engine failure of a member of INameValuePairs, with the engine's text.
HRESULT pairsEngineFailure(HRESULT result)
{
    return SetAutomationErrorFromStatus(IID_INameValuePairs, GetErrorInfoText(result));
}

// The name a Delete index stands for: a string, or the name of a connection
// property object. E_INVALIDARG for anything else.
HRESULT nameOfDeleteIndex(const VARIANT& index, CString& name)
{
    const VARTYPE type = static_cast<VARTYPE>(index.vt & ~VT_BYREF);
    const bool byReference = (index.vt & VT_BYREF) != 0;
    if (type == VT_BSTR) {
        const BSTR text = byReference ? (index.pbstrVal ? *index.pbstrVal : nullptr) : index.bstrVal;
        name = text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
        return S_OK;
    }
    if (type != VT_DISPATCH && type != VT_UNKNOWN)
        return E_INVALIDARG;
    IUnknown* object = nullptr;
    if (type == VT_DISPATCH)
        object = byReference ? (index.ppdispVal ? *index.ppdispVal : nullptr) : index.pdispVal;
    else
        object = byReference ? (index.ppunkVal ? *index.ppunkVal : nullptr) : index.punkVal;
    auto property = ComPtr<IConnectionProperty>::query(object, IID_IConnectionProperty);
    if (!property)
        return E_INVALIDARG;
    BSTR text = nullptr;
    if (const HRESULT result = property->get_Name(&text); FAILED(result))
        return pairsEngineFailure(result);
    name = text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
    SysFreeString(text);
    return S_OK;
}

} // namespace

CMConnectionProperties::CMConnectionProperties(CSDoc* document, IQECollection* bag)
    : CSCollection(document), m_bag(bag)
{
}

CMConnectionProperties::~CMConnectionProperties() = default;

HRESULT CMConnectionProperties::create(CSDoc* document, IQECollection* bag, INameValuePairs** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    auto* made = new (std::nothrow) CMConnectionProperties(document, bag);
    if (!made)
        return E_OUTOFMEMORY;
    return made->queryInterfaceAndLock(IID_INameValuePairs, reinterpret_cast<void**>(out));
}

GUID CMConnectionProperties::getDualIID() const
{
    return IID_INameValuePairs;
}

void* CMConnectionProperties::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_INameValuePairs || iid == IID_IDispatch)
        return static_cast<INameValuePairs*>(&m_xConnectionProperties);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

bool CMConnectionProperties::isPasswordName(const CString& name)
{
    static constexpr char16_t Suffix[] = u"password";
    constexpr int length = static_cast<int>(std::size(Suffix)) - 1;
    if (name.GetLength() < length)
        return false;
    const char16_t* tail = name.GetString() + (name.GetLength() - length);
    for (int at = 0; at < length; ++at) {
        char16_t c = tail[at];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != Suffix[at])
            return false;
    }
    return true;
}

RDReportDocument* CMConnectionProperties::getReportDocument() const
{
    return dynamic_cast<RDReportDocument*>(getDocument());
}

HRESULT CMConnectionProperties::checkChangesAllowed() const
{
    const RDReportDocument* document = getReportDocument();
    return document && !document->allowsAutomationChanges() ? E_ACCESSDENIED : S_OK;
}

HRESULT CMConnectionProperties::lookUp(const CString& name, ComPtr<IDispatch>& item) const
{
    if (!m_bag)
        return E_POINTER;
    VARIANT key = NameKey(name);
    if (!key.bstrVal) {
        VariantClear(&key);
        return E_OUTOFMEMORY;
    }
    const HRESULT result = m_bag->getItem(key, item.out());
    VariantClear(&key);
    return result;
}

HRESULT CMConnectionProperties::makeProperty(const CString& name, const VARIANT& value, LONG engineType, LONG flags)
{
    RDReportDocument* document = getReportDocument();
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    auto* data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    ComPtr<IQEEngine> session;
    if (data)
        data->getEngineSession(session);
    if (!session || !m_bag)
        return E_POINTER;
    ComPtr<IQEProperty> property;
    HRESULT result = session->newProperty(property.out());
    if (SUCCEEDED(result) && !property)
        result = E_POINTER;
    if (SUCCEEDED(result))
        result = property->setName(name);
    if (SUCCEEDED(result))
        result = property->setType(engineType);
    if (SUCCEEDED(result))
        result = property->setValue(value);
    if (SUCCEEDED(result))
        result = property->setAttributes(flags);
    if (SUCCEEDED(result))
        result = m_bag->add(property.get());
    return FAILED(result) ? pairsEngineFailure(result) : S_OK;
}

CSCollection* CMConnectionProperties::createClone()
{
    auto* clone = new (std::nothrow) CMConnectionProperties(getDocument(), m_bag.get());
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMConnectionProperties::getCount()
{
    LONG count = 0;
    if (!m_bag || FAILED(m_bag->getCount(&count)))
        return 0;
    return count;
}

IDispatch* CMConnectionProperties::getItemDispatch(int32_t position)
{
    if (!m_bag)
        return nullptr;
    ComPtr<IDispatch> item;
    if (FAILED(m_bag->getItem(IndexKey(position - 1), item.out())))
        return nullptr;
    auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
    if (!property)
        return nullptr;
    auto* wrapper = new (std::nothrow) CMConnectionProperty(getDocument(), property.get());
    if (!wrapper)
        return nullptr;
    IDispatch* dispatch = nullptr;
    (void)wrapper->queryInterfaceAndLock(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

HRESULT CMConnectionProperties::XConnectionProperties::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    auto* made = new (std::nothrow) CMConnectionProperties(outer()->getDocument(), outer()->m_bag.get());
    if (!made)
        return E_OUTOFMEMORY;
    return made->queryInterfaceAndLock(IID_IUnknown, reinterpret_cast<void**>(enumerator));
}

HRESULT CMConnectionProperties::XConnectionProperties::get_Item(BSTR Name, VARIANT* pValue)
{
    const AutomationLock lock;
    if (!pValue)
        return E_POINTER;
    VariantInit(pValue);
    CMConnectionProperties* self = outer();
    const CString name = Name ? CString(Name, static_cast<int>(SysStringLen(Name))) : CString();
    ComPtr<IDispatch> item;
    HRESULT result = self->lookUp(name, item);
    // Asking for a password that is not there makes it, secret and empty,
    // for the host to put the value into.
    if (result == DISP_E_BADINDEX && isPasswordName(name)) {
        VARIANT empty;
        VariantInit(&empty);
        empty.vt = VT_BSTR;
        empty.bstrVal = SysAllocString(u"");
        if (!empty.bstrVal)
            return E_OUTOFMEMORY;
        result = self->makeProperty(name, empty, VariantTypeToEngineType(VT_BSTR), QEPropertySecret);
        VariantClear(&empty);
        if (FAILED(result))
            return result;
        result = self->lookUp(name, item);
    }
    if (result == DISP_E_BADINDEX)
        return result;
    if (FAILED(result))
        return pairsEngineFailure(result);
    auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
    if (!property)
        return pairsEngineFailure(E_NOINTERFACE);
    auto* wrapper = new (std::nothrow) CMConnectionProperty(self->getDocument(), property.get());
    if (!wrapper)
        return E_OUTOFMEMORY;
    IDispatch* dispatch = nullptr;
    if (const HRESULT made = wrapper->queryInterfaceAndLock(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
        FAILED(made))
        return made;
    pValue->vt = VT_DISPATCH;
    pValue->pdispVal = dispatch;
    return S_OK;
}

HRESULT CMConnectionProperties::XConnectionProperties::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    const RDReportDocument* document = outer()->getReportDocument();
    if (!document || !document->getReportDefinition() || !outer()->m_bag)
        return E_POINTER;
    if (const HRESULT result = outer()->m_bag->getCount(count); FAILED(result))
        return pairsEngineFailure(result);
    return S_OK;
}

HRESULT CMConnectionProperties::XConnectionProperties::Add(BSTR Name, VARIANT Value)
{
    const AutomationLock lock;
    CMConnectionProperties* self = outer();
    // The orphan test, then the change test.
    if (!self->m_bag)
        return E_POINTER;
    if (const HRESULT allowed = self->checkChangesAllowed(); FAILED(allowed))
        return allowed;
    const CString name = Name ? CString(Name, static_cast<int>(SysStringLen(Name))) : CString();
    ComPtr<IDispatch> existing;
    if (SUCCEEDED(self->lookUp(name, existing)))
        return E_INVALIDARG;
    // The engine keeps the value, never a host's reference to one.
    ScopedVariant copy;
    if (const HRESULT copied = VariantCopyInd(copy.ptr(), &Value); FAILED(copied))
        return copied;
    // A password is secret from the moment it is added: the value never sits
    // in an unflagged property.
    const LONG flags = isPasswordName(name) ? QEPropertySecret : 0;
    return self->makeProperty(name, copy.get(), VariantTypeToEngineType(Value.vt), flags);
}

HRESULT CMConnectionProperties::XConnectionProperties::Delete(VARIANT index)
{
    const AutomationLock lock;
    CMConnectionProperties* self = outer();
    // The orphan test, then the change test.
    if (!self->m_bag)
        return E_POINTER;
    if (const HRESULT allowed = self->checkChangesAllowed(); FAILED(allowed))
        return allowed;
    CString name;
    if (const HRESULT named = nameOfDeleteIndex(index, name); FAILED(named))
        return named;
    if (name.IsEmpty())
        return S_OK;
    VARIANT key = NameKey(name);
    const HRESULT result = key.bstrVal ? self->m_bag->remove(key) : E_OUTOFMEMORY;
    VariantClear(&key);
    if (FAILED(result))
        return pairsEngineFailure(result);
    if (CSDoc* document = self->getDocument())
        document->setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT CMConnectionProperties::XConnectionProperties::DeleteAll()
{
    const AutomationLock lock;
    CMConnectionProperties* self = outer();
    // The orphan test, then the change test.
    if (!self->m_bag)
        return E_POINTER;
    if (const HRESULT allowed = self->checkChangesAllowed(); FAILED(allowed))
        return allowed;
    if (const HRESULT result = self->m_bag->clear(); FAILED(result))
        return pairsEngineFailure(result);
    if (CSDoc* document = self->getDocument())
        document->setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT CMConnectionProperties::XConnectionProperties::get_NameIDs(VARIANT* pIDs)
{
    const AutomationLock lock;
    if (!pIDs)
        return E_POINTER;
    VariantInit(pIDs);
    IQECollection* bag = outer()->m_bag.get();
    if (!bag)
        return E_POINTER;
    LONG count = 0;
    if (const HRESULT result = bag->getCount(&count); FAILED(result))
        return pairsEngineFailure(result);
    SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(count < 0 ? 0 : count));
    if (!names)
        return E_OUTOFMEMORY;
    for (LONG at = 0; at < count; ++at) {
        ComPtr<IDispatch> item;
        HRESULT result = bag->getItem(IndexKey(at), item.out());
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        if (SUCCEEDED(result) && !property)
            result = E_NOINTERFACE;
        BSTR name = nullptr;
        if (SUCCEEDED(result))
            result = property->getName(&name);
        if (SUCCEEDED(result))
            result = SafeArrayPutElement(names, &at, name);
        SysFreeString(name);
        if (FAILED(result)) {
            SafeArrayDestroy(names);
            return pairsEngineFailure(result);
        }
    }
    pIDs->vt = VT_ARRAY | VT_BSTR;
    pIDs->parray = names;
    return S_OK;
}
