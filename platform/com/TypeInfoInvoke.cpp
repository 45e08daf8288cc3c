// ITypeInfo::Invoke over the generated tables: the member is chosen by id
// and kind of call, the arguments are placed, completed and converted to
// the declared types, and the generated invoke function calls the method.
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeLibraryLookup.h"
#include "platform/com/TypeLibraryObjects.h"

namespace {

// Chooses among the forms of `member` the one that `flags` asks for: a
// method call also reaches a property get (and a get a method), a put
// prefers the put form over the putref form.
const TypeLibraryFunction* chooseFunction(
    const TypeLibraryTable& library, const TypeLibraryType& type, MEMBERID member, WORD flags, UINT& index)
{
    // Rows are tried from top to bottom and the kinds in a row from left to right, so the order of
    // this table is the preference. With DISPATCH_METHOD | DISPATCH_PROPERTYGET a method wins over
    // a property get of the same id. A put row names its one kind twice to fill both places.
    static constexpr struct {
        WORD flag;
        INVOKEKIND kinds[2];
    } preferences[] = {
        {DISPATCH_METHOD, {INVOKE_FUNC, INVOKE_PROPERTYGET}},
        {DISPATCH_PROPERTYGET, {INVOKE_PROPERTYGET, INVOKE_FUNC}},
        {DISPATCH_PROPERTYPUT, {INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUT}},
        {DISPATCH_PROPERTYPUTREF, {INVOKE_PROPERTYPUTREF, INVOKE_PROPERTYPUTREF}},
    };
    const std::span<const TypeLibraryFunction> functions = FunctionsOf(library, type);
    for (const auto& preference : preferences) {
        if (!(flags & preference.flag))
            continue;
        for (INVOKEKIND kind : preference.kinds) {
            for (uint16_t f : FunctionsWithId(library, type, member)) {
                if (functions[f].invkind == kind) {
                    // This is the position among the type's functions, not a memid or a position
                    // among the forms; the generated invoke function receives it to pick the
                    // method.
                    index = f;
                    return &functions[f];
                }
            }
        }
    }
    return nullptr;
}

bool isMissingMarker(const VARIANT& value)
{
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

// What one call prepares and cleans up afterwards.
class PreparedCall {
public:
    // The vectors get their full size here and must not grow later: m_arguments holds pointers
    // into m_temporaries, which a reallocation would leave dangling.
    explicit PreparedCall(UINT count) : m_arguments(count), m_temporaries(count), m_owned(count, false), m_writeBack(count, nullptr)
    {
        for (UINT i = 0; i < count; ++i) {
            VariantInit(&m_arguments[i]);
            VariantInit(&m_temporaries[i]);
        }
    }

    ~PreparedCall()
    {
        // An argument is cleared only when byValue made it; the others borrow the caller's data or
        // point at a temporary. Temporaries are cleared in every case, which does nothing to those
        // that finish handed on and reset to empty.
        for (size_t i = 0; i < m_arguments.size(); ++i) {
            if (m_owned[i])
                VariantClear(&m_arguments[i]);
            VariantClear(&m_temporaries[i]);
        }
    }

    PreparedCall(const PreparedCall&) = delete;
    PreparedCall& operator=(const PreparedCall&) = delete;

    VARIANT* arguments() { return m_arguments.data(); }

    // Parameter `i` by value: `source` converted to the declared type.
    HRESULT byValue(UINT i, const TypeLibraryTable& library, const TypeLibraryParameter& parameter, const VARIANT& source)
    {
        VARIANT& argument = m_arguments[i];
        // A VARIANT parameter accepts any content, so the source is copied unconverted, including
        // the missing marker of an omitted optional argument.
        if (parameter.vt == VT_VARIANT) {
            HRESULT copied = VariantCopy(&argument, &source);
            m_owned[i] = SUCCEEDED(copied);
            return copied;
        }
        HRESULT converted = VariantChangeType(&argument, &source, 0, parameter.vt);
        if (FAILED(converted))
            return converted;
        // Ownership is noted before the interface is asked for, so that a failure there still
        // leaves the converted value to the destructor.
        m_owned[i] = true;
        return askForInterface(library, parameter, argument);
    }

    // Parameter `i` by reference: the caller's own storage when it has the
    // declared type, else a temporary (written back to a variant the
    // caller passed by reference).
    HRESULT byReference(UINT i, const TypeLibraryParameter& parameter, VARIANT* source)
    {
        VARIANT& argument = m_arguments[i];
        // For a declared VT_BYREF | VT_I4 the base is VT_I4. A source of exactly that type is lent
        // to the method, a VT_BYREF | VT_VARIANT goes through a temporary and back, a plain VT_I2
        // goes through a temporary whose changes are dropped, and a VT_BYREF | VT_I2 is a type
        // mismatch.
        const VARTYPE base = parameter.vt & ~VT_BYREF;
        if ((source->vt & VT_BYREF) && !source->byref)
            return E_INVALIDARG;
        if (base == VT_VARIANT) {
            argument.vt = VT_BYREF | VT_VARIANT;
            argument.pvarVal = source->vt == (VT_BYREF | VT_VARIANT) ? source->pvarVal : source;
            return S_OK;
        }
        if (source->vt == parameter.vt) {
            argument = *source;
            return S_OK;
        }
        if ((source->vt & VT_BYREF) && source->vt != (VT_BYREF | VT_VARIANT))
            return DISP_E_TYPEMISMATCH;
        VARIANT& temporary = m_temporaries[i];
        if (parameter.flags & PARAMFLAG_FIN) {
            HRESULT converted = VariantChangeType(&temporary, source, 0, base);
            if (FAILED(converted))
                return converted;
        } else {
            temporary.vt = base;
        }
        // Only the target is remembered here; the caller's variant stays untouched until finish
        // knows that the call succeeded.
        if (source->vt == (VT_BYREF | VT_VARIANT))
            m_writeBack[i] = source->pvarVal;
        argument.vt = parameter.vt;
        // The data members of a VARIANT share one address, so the address of llVal is also that of
        // lVal, bstrVal or punkVal.
        argument.byref = &temporary.llVal;
        return S_OK;
    }

    // Keeps `value` (taken over) for parameter `i` to refer to.
    VARIANT* keep(UINT i, const VARIANT& value)
    {
        // The bits are moved, not copied, so the caller must not clear `value` afterwards. That is
        // why InvokeTableMember clears `missing` after byValue but not after this.
        m_temporaries[i] = value;
        return &m_temporaries[i];
    }

    // The retval parameter `i`: a temporary that receives the result.
    void result(UINT i, const TypeLibraryParameter& parameter)
    {
        const VARTYPE base = parameter.vt & ~VT_BYREF;
        VARIANT& temporary = m_temporaries[i];
        // The method writes only the data, so the tag is set beforehand; without it neither
        // VariantClear nor the receiver would know what the temporary holds. A VARIANT result
        // instead gets the address of the whole variant and sets its own tag.
        if (base != VT_VARIANT)
            temporary.vt = base;
        m_arguments[i].vt = parameter.vt;
        m_arguments[i].byref = base == VT_VARIANT ? static_cast<void*>(&temporary) : &temporary.llVal;
    }

    // Hands the written values to the variants the caller passed by
    // reference, and the result (if any) to `result`.
    void finish(HRESULT called, int retvalIndex, VARIANT* result)
    {
        for (size_t i = 0; i < m_writeBack.size(); ++i) {
            if (!m_writeBack[i] || FAILED(called))
                continue;
            if (SUCCEEDED(VariantClear(m_writeBack[i]))) {
                *m_writeBack[i] = m_temporaries[i];
                // The value now belongs to the caller's variant. Without this reset the destructor
                // would free the same string or release the same interface again.
                VariantInit(&m_temporaries[i]);
            }
        }
        if (retvalIndex < 0) {
            if (result && SUCCEEDED(called))
                VariantInit(result);
            return;
        }
        VARIANT& value = m_temporaries[static_cast<size_t>(retvalIndex)];
        if (result && SUCCEEDED(called)) {
            *result = value;
            VariantInit(&value);
        }
    }

private:
    // A parameter of a library interface gets the argument's pointer to
    // that interface.
    HRESULT askForInterface(const TypeLibraryTable& library, const TypeLibraryParameter& parameter, VARIANT& argument)
    {
        // A negative type index means that the parameter refers to no library type. A null pointer
        // is passed on as null.
        if (parameter.type < 0 || (argument.vt != VT_DISPATCH && argument.vt != VT_UNKNOWN) || !argument.punkVal)
            return S_OK;
        const TypeLibraryType& target = library.types[parameter.type];
        if (!InvokeOf(library, target))
            return S_OK; // dispinterfaces travel as IDispatch
        void* object = nullptr;
        HRESULT found = argument.punkVal->QueryInterface(target.guid, &object);
        if (FAILED(found))
            return DISP_E_TYPEMISMATCH;
        // The reference gained by the query replaces the converted one. It is released only after
        // the query succeeded, so on failure the argument still holds a pointer for the destructor
        // to release.
        argument.punkVal->Release();
        // Every interface pointer is the object's pointer to its IUnknown part.
        argument.punkVal = static_cast<IUnknown*>(object);
        return S_OK;
    }

    std::vector<VARIANT> m_arguments;
    std::vector<VARIANT> m_temporaries;
    std::vector<bool> m_owned;
    std::vector<VARIANT*> m_writeBack;
};

// GetErrorInfo also takes the error object away from the thread, so its texts are reported once.
// Without such an object only scode is set. The strings pass to the owner of `exception`, who
// frees them.
void fillException(EXCEPINFO& exception, HRESULT failure)
{
    exception = EXCEPINFO{};
    exception.scode = failure;
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.out()) != S_OK || !info)
        return;
    info->GetSource(&exception.bstrSource);
    info->GetDescription(&exception.bstrDescription);
    info->GetHelpFile(&exception.bstrHelpFile);
    info->GetHelpContext(&exception.dwHelpContext);
}

} // namespace

HRESULT InvokeTableMember(const TypeLibraryTable& library, const TypeLibraryType& type, void* instance, MEMBERID member, WORD flags,
    DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
{
    const TypeLibraryInvoke invoke = InvokeOf(library, type);
    if (!invoke)
        return E_NOTIMPL;
    // cNamedArgs must not exceed cArgs, or the unsigned subtraction that yields `positional` would
    // wrap round to a huge count.
    if (!instance || !parameters || parameters->cNamedArgs > parameters->cArgs
        || (parameters->cArgs > 0 && !parameters->rgvarg) || (parameters->cNamedArgs > 0 && !parameters->rgdispidNamedArgs))
        return E_INVALIDARG;
    UINT index = 0;
    const TypeLibraryFunction* function = chooseFunction(library, type, member, flags, index);
    if (!function)
        return DISP_E_MEMBERNOTFOUND;
    const FunctionView view = ViewOfFunction(library, type, *function);
    const bool put = function->invkind == INVOKE_PROPERTYPUT || function->invkind == INVOKE_PROPERTYPUTREF;
    const UINT cArgs = parameters->cArgs;
    const UINT cNamed = parameters->cNamedArgs;
    // `argument` is an index into rgvarg. For named arguments the index into rgdispidNamedArgs
    // serves as well, because they come first in rgvarg.
    auto fail = [&](HRESULT status, UINT argument) {
        if (argumentError)
            *argumentError = argument;
        return status;
    };

    // Where each parameter's argument is in rgvarg; -1 while it has none.
    std::vector<int64_t> placed(view.visible, -1);
    UINT positional = cArgs - cNamed;
    UINT indexParameters = view.visible;
    if (put) {
        if (view.visible == 0)
            return DISP_E_BADPARAMCOUNT;
        indexParameters = view.visible - 1;
        // The value comes named DISPID_PROPERTYPUT, or as the last argument.
        bool namedValue = false;
        for (UINT j = 0; j < cNamed; ++j)
            namedValue = namedValue || parameters->rgdispidNamedArgs[j] == DISPID_PROPERTYPUT;
        if (!namedValue) {
            if (positional == 0)
                return DISP_E_BADPARAMCOUNT;
            // After the named arguments rgvarg holds the positional ones in reverse, so the last
            // of them is at cNamed. A put with three parameters and three unnamed arguments takes
            // its value from rgvarg[0], then parameter 0 from rgvarg[2] and parameter 1 from
            // rgvarg[1].
            placed[indexParameters] = cNamed;
            --positional;
        }
    }
    if (positional > indexParameters)
        return DISP_E_BADPARAMCOUNT;
    for (UINT k = 0; k < positional; ++k)
        placed[k] = cArgs - 1 - k;
    for (UINT j = 0; j < cNamed; ++j) {
        DISPID id = parameters->rgdispidNamedArgs[j];
        if (put && id == DISPID_PROPERTYPUT)
            id = static_cast<DISPID>(indexParameters);
        else if (id < 0 || static_cast<UINT>(id) >= indexParameters)
            return fail(DISP_E_PARAMNOTFOUND, j);
        // A parameter already filled by position or by an earlier name refuses a second argument.
        if (placed[static_cast<size_t>(id)] >= 0)
            return fail(DISP_E_PARAMNOTFOUND, j);
        placed[static_cast<size_t>(id)] = j;
    }

    // Sized by parameterCount and not by view.visible, since a hidden retval needs a slot too.
    // Each return from here on cleans up through the destructor.
    PreparedCall call(function->parameterCount);
    for (UINT i = 0; i < view.visible; ++i) {
        const TypeLibraryParameter& parameter = ParametersOf(library, *function)[i];
        VARIANT* argument = placed[i] >= 0 ? &parameters->rgvarg[placed[i]] : nullptr;
        const UINT where = placed[i] >= 0 ? static_cast<UINT>(placed[i]) : 0;
        if (!argument || isMissingMarker(*argument)) {
            if (!(parameter.flags & PARAMFLAG_FOPT)) {
                if (argument)
                    return fail(DISP_E_PARAMNOTOPTIONAL, where);
                return cNamed == 0 ? DISP_E_BADPARAMCOUNT : DISP_E_PARAMNOTOPTIONAL;
            }
            VARIANT missing;
            VariantInit(&missing);
            if (parameter.flags & PARAMFLAG_FHASDEFAULT) {
                HRESULT made = MakeDefaultValue(library, parameter, missing);
                if (FAILED(made))
                    return made;
            } else {
                missing.vt = VT_ERROR;
                missing.scode = DISP_E_PARAMNOTFOUND;
            }
            HRESULT prepared = S_OK;
            if (parameter.vt & VT_BYREF) {
                prepared = call.byReference(i, parameter, call.keep(i, missing));
            } else {
                prepared = call.byValue(i, library, parameter, missing);
                VariantClear(&missing);
            }
            if (FAILED(prepared))
                return prepared;
            continue;
        }
        HRESULT prepared = (parameter.vt & VT_BYREF) ? call.byReference(i, parameter, argument)
                                                      : call.byValue(i, library, parameter, *argument);
        if (FAILED(prepared))
            return fail(prepared, where);
    }
    int retvalIndex = -1;
    if (view.retval) {
        // The retval follows the visible parameters directly: with two visible ones it has index
        // 2.
        retvalIndex = static_cast<int>(view.visible);
        call.result(view.visible, *view.retval);
    }

    const HRESULT called = invoke(instance, index, call.arguments());
    call.finish(called, retvalIndex, result);
    if (SUCCEEDED(called))
        return S_OK;
    if (!exception)
        return called;
    // A caller that supplies `exception` gets DISP_E_EXCEPTION for any failure of the method and
    // finds the method's own code in scode.
    fillException(*exception, called);
    return DISP_E_EXCEPTION;
}
