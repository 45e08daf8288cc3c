/*
 * Serves a host's reads and writes of one engine property by passing each on to the engine object
 * under the automation lock. Texts come back through handOnEngineText and go in through
 * textOrEmpty, while engineFailure turns a refusal by the engine into error information for
 * IConnectionProperty. No text or value is kept here, so each read asks the engine again. The
 * value has its own path: a read looks at the secret flag first, and a write sets the type before
 * the value.
 */
#include "automation/database/CMConnectionProperty.h"

#include "automation/database/CMConnectionProperties.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/engine/QEValueTypes.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"

IMPLEMENT_DYNAMIC(CMConnectionProperty, CSDualWrapperObject)

namespace {

// A text the engine hands out through `call(BSTR*)`, handed on as a new
// BSTR; an engine failure reported for IConnectionProperty.
template <class Call> HRESULT handOnEngineText(Call&& call, BSTR* out, HRESULT (*failure)(HRESULT))
{
    // Refused before the engine is called. Once past this test the caller's pointer is null until
    // a text is ready, so a failure leaves no stale pointer behind.
    if (!out)
        return E_POINTER;
    *out = nullptr;
    BSTR text = nullptr;
    // `text` starts as null, so freeing it on failure is right whether or not the engine had set
    // it: SysFreeString ignores null.
    if (const HRESULT result = call(&text); FAILED(result)) {
        SysFreeString(text);
        return failure(result);
    }
    // The length comes from the BSTR itself, not from a search for a terminator. A null text is
    // handed on as an empty one. The engine's BSTR is freed afterwards, whatever ReturnBstr
    // answered.
    const HRESULT result = ReturnBstr(out, text ? CString(text, static_cast<int>(SysStringLen(text))) : CString());
    SysFreeString(text);
    return result;
}

// A null BSTR stands for an empty string by COM convention, so the engine's setters get "" and not
// null. The result is borrowed from `text` and owns nothing.
const char16_t* textOrEmpty(BSTR text)
{
    return text ? text : u"";
}

} // namespace

CMConnectionProperty::CMConnectionProperty(CSDoc* document, IQEProperty* property)
    : CSDualWrapperObject(document), m_property(property)
{
}

CMConnectionProperty::~CMConnectionProperty() = default;

GUID CMConnectionProperty::getDualIID() const
{
    return IID_IConnectionProperty;
}

void* CMConnectionProperty::GetInterfaceHook(REFIID iid)
{
    // IDispatch is answered by the same part as IConnectionProperty, so late-bound and typed calls
    // reach the same methods.
    if (iid == IID_IConnectionProperty || iid == IID_IDispatch)
        return static_cast<IConnectionProperty*>(&m_xConnectionProperty);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

bool CMConnectionProperty::isSecret() const
{
    LONG attributes = 0;
    // The order counts: `attributes` is looked at only after a successful getAttributes, and a
    // null property answers true before any call is made.
    return !m_property || FAILED(m_property->getAttributes(&attributes)) || (attributes & QEPropertySecret) != 0;
}

// Static, so that its address can be passed to handOnEngineText as the failure handler.
HRESULT CMConnectionProperty::engineFailure(HRESULT result)
{
    return SetAutomationErrorFromStatus(IID_IConnectionProperty, GetErrorInfoText(result));
}

HRESULT CMConnectionProperty::XConnectionProperty::get_Name(BSTR* name)
{
    const AutomationLock lock;
    IQEProperty* property = outer()->m_property.get();
    if (!property)
        return E_POINTER;
    return handOnEngineText([&](BSTR* text) { return property->getName(text); }, name, &engineFailure);
}

HRESULT CMConnectionProperty::XConnectionProperty::put_Name(BSTR name)
{
    const AutomationLock lock;
    IQEProperty* property = outer()->m_property.get();
    if (!property)
        return E_POINTER;
    const HRESULT result = property->setName(textOrEmpty(name));
    return FAILED(result) ? engineFailure(result) : S_OK;
}

HRESULT CMConnectionProperty::XConnectionProperty::get_LocalizedName(BSTR* name)
{
    const AutomationLock lock;
    IQEProperty* property = outer()->m_property.get();
    if (!property)
        return E_POINTER;
    return handOnEngineText([&](BSTR* text) { return property->getDisplayName(text); }, name, &engineFailure);
}

HRESULT CMConnectionProperty::XConnectionProperty::put_LocalizedName(BSTR name)
{
    const AutomationLock lock;
    IQEProperty* property = outer()->m_property.get();
    if (!property)
        return E_POINTER;
    const HRESULT result = property->setDisplayName(textOrEmpty(name));
    return FAILED(result) ? engineFailure(result) : S_OK;
}

HRESULT CMConnectionProperty::XConnectionProperty::get_Description(BSTR* description)
{
    const AutomationLock lock;
    IQEProperty* property = outer()->m_property.get();
    if (!property)
        return E_POINTER;
    return handOnEngineText([&](BSTR* text) { return property->getDescription(text); }, description, &engineFailure);
}

HRESULT CMConnectionProperty::XConnectionProperty::put_Description(BSTR description)
{
    const AutomationLock lock;
    IQEProperty* property = outer()->m_property.get();
    if (!property)
        return E_POINTER;
    const HRESULT result = property->setDescription(textOrEmpty(description));
    return FAILED(result) ? engineFailure(result) : S_OK;
}

HRESULT CMConnectionProperty::XConnectionProperty::get_Value(VARIANT* value)
{
    const AutomationLock lock;
    if (!value)
        return E_POINTER;
    // The host's variant may be uninitialized, so it is initialized and not cleared; an old
    // content would not be freed.
    VariantInit(value);
    IQEProperty* property = outer()->m_property.get();
    if (!property)
        return E_POINTER;
    // A secret value is write-only: a host reads an empty string, never the
    // secret, whether the flag says so or the engine refuses to tell.
    LONG attributes = 0;
    if (const HRESULT result = property->getAttributes(&attributes); FAILED(result))
        return engineFailure(result);
    // A secret property never reaches getValue. The flag and an engine's own E_ACCESSDENIED give
    // the same result and so share the branch below.
    HRESULT result = (attributes & QEPropertySecret) ? E_ACCESSDENIED : property->getValue(value);
    if (result == E_ACCESSDENIED) {
        // Drops whatever a refusing getValue may have left in the variant before the empty string
        // is put in.
        VariantClear(value);
        value->vt = VT_BSTR;
        value->bstrVal = SysAllocString(u"");
        return value->bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    return FAILED(result) ? engineFailure(result) : S_OK;
}

HRESULT CMConnectionProperty::XConnectionProperty::put_Value(VARIANT value)
{
    const AutomationLock lock;
    IQEProperty* property = outer()->m_property.get();
    if (!property)
        return E_POINTER;
    // The engine keeps the value, never a host's reference to one.
    ScopedVariant copy;
    // VariantCopyInd follows VT_BYREF, so the copy holds the value itself. Its failure is returned
    // as it is, since the engine took no part in it.
    HRESULT result = VariantCopyInd(copy.ptr(), &value);
    if (FAILED(result))
        return result;
    // The type goes first, and the value is sent only when the engine accepted the type.
    result = property->setType(VariantTypeToEngineType(value.vt));
    if (SUCCEEDED(result))
        result = property->setValue(copy.get());
    return FAILED(result) ? engineFailure(result) : S_OK;
}

HRESULT CMConnectionProperty::XConnectionProperty::get_ChildProperties(INameValuePairs** properties)
{
    const AutomationLock lock;
    if (!properties)
        return E_POINTER;
    *properties = nullptr;
    IQEProperty* property = outer()->m_property.get();
    if (!property)
        return E_POINTER;
    ComPtr<IQECollection> children;
    if (const HRESULT result = property->getChildProperties(children.out()); FAILED(result))
        return engineFailure(result);
    // The new collection takes its own reference on the bag, so `children` may let go of its one
    // on return.
    return CMConnectionProperties::create(outer()->getDocument(), children.get(), properties);
}
