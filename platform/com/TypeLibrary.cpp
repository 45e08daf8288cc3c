/*
 * Implements type library and type info objects on top of generated tables. A library object wraps
 * one table and owns a type info object per type; both answer by looking up rows and copying them
 * into heap descriptors or BSTRs that the caller gives back. Type infos forward their reference
 * count to the library, so holding one keeps the whole library. ViewOfFunction decides whether a
 * trailing retval is hidden, and names, dispatch descriptions and calls share it so that parameter
 * positions agree. A mutex guards the process-wide list of tables, which holds bare pointers: a
 * registered table must stay in place.
 */
#include "platform/com/TypeLibrary.h"

#include "platform/com/TypeLibraryIndex.h"
#include "platform/com/TypeLibraryLookup.h"
#include "platform/com/TypeLibraryObjects.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <string>

namespace {

// A null `out` means that the caller does not want this text, and an absent text gives a null BSTR
// with success. Only a failed allocation is an error.
HRESULT copyText(const char16_t* text, BSTR* out)
{
    if (!out)
        return S_OK;
    *out = nullptr;
    if (!text)
        return S_OK;
    *out = SysAllocString(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT describe(const char16_t* name, const char16_t* docString, DWORD context, const char16_t* file, BSTR* nameOut,
    BSTR* docStringOut, DWORD* contextOut, BSTR* fileOut)
{
    BSTR* outputs[] = {nameOut, docStringOut, fileOut};
    const char16_t* texts[] = {name, docString, file};
    for (int i = 0; i < 3; ++i) {
        if (FAILED(copyText(texts[i], outputs[i]))) {
            // The strings made before the failing one are freed and nulled, so the caller gets
            // either all or none. The failing output is already null through copyText.
            for (int k = 0; k < i; ++k) {
                if (outputs[k]) {
                    SysFreeString(*outputs[k]);
                    *outputs[k] = nullptr;
                }
            }
            return E_OUTOFMEMORY;
        }
    }
    if (contextOut)
        *contextOut = context;
    return S_OK;
}

ELEMDESC elementOf(VARTYPE type, int32_t typeIndex)
{
    ELEMDESC element;
    element.tdesc.vt = type;
    // The table's type index itself becomes the HREFTYPE, which referencedType later reads back. A
    // negative index means that no type is referred to, and hreftype is left alone.
    if (typeIndex >= 0)
        element.tdesc.hreftype = static_cast<HREFTYPE>(typeIndex);
    return element;
}

void freeParameters(ELEMDESC* parameters, SHORT count)
{
    if (!parameters)
        return;
    for (SHORT i = 0; i < count; ++i) {
        // Parameters with a default value carry this block. The variant is cleared before the
        // delete because the default may own a string.
        if (PARAMDESCEX* extra = parameters[i].paramdesc.pparamdescex) {
            VariantClear(&extra->varDefaultValue);
            delete extra;
        }
    }
    delete[] parameters;
}

// The registered tables, in the order they were registered.
struct Registry {
    std::mutex mutex;
    std::vector<const TypeLibraryTable*> tables;
};

Registry& registry()
{
    // Built on first use, so tables can be registered from the initialisers of other static
    // objects, in whatever order those run.
    static Registry instance;
    return instance;
}

} // namespace

// A null name equals nothing, not even another null.
bool NamesEqual(const char16_t* name, const char16_t* other)
{
    return name && other && CompareTypeLibraryNames(name, other) == 0;
}

FunctionView ViewOfFunction(
    const TypeLibraryTable& library, const TypeLibraryType& type, const TypeLibraryFunction& function)
{
    FunctionView view{function.parameterCount, nullptr};
    const std::span<const TypeLibraryParameter> parameters = ParametersOf(library, function);
    // The retval is hidden only for types that have a generated invoke function; others show all
    // their parameters. With three parameters of which the last is flagged, `visible` is 2 and
    // `retval` points at parameters[2].
    if (InvokeOf(library, type) && !parameters.empty() && (parameters.back().flags & PARAMFLAG_FRETVAL)) {
        view.visible = function.parameterCount - 1u;
        view.retval = &parameters[view.visible];
    }
    return view;
}

HRESULT MakeDefaultValue(const TypeLibraryTable& library, const TypeLibraryParameter& parameter, VARIANT& value)
{
    // Initialised first, so the caller may clear `value` even when the allocation fails.
    VariantInit(&value);
    VARIANT text;
    text.vt = VT_BSTR;
    const char16_t* given = TextOf(library, parameter.defaultValue);
    text.bstrVal = SysAllocString(given ? given : u"");
    if (!text.bstrVal)
        return E_OUTOFMEMORY;
    // Defaults are kept in the table as text and get their type here: "10" with a defaultType of
    // VT_I4 becomes the number 10.
    HRESULT converted = VariantChangeType(&value, &text, 0, parameter.defaultType);
    VariantClear(&text);
    return converted;
}

TypeInfoObject::TypeInfoObject(TypeLibraryObject& library, UINT index) : m_library(library), m_index(index) {}

const TypeLibraryType& TypeInfoObject::type() const
{
    return m_library.table().types[m_index];
}

HRESULT TypeInfoObject::QueryInterface(REFIID iid, void** object)
{
    return QueryComInterface<ComInterface<ITypeInfo, IID_ITypeInfo>>(this, iid, object);
}

ULONG TypeInfoObject::AddRef()
{
    // The object lives inside the library's m_typeInfos, so it has no count of its own. A client
    // that keeps just an ITypeInfo thereby keeps the library and its other type infos too.
    return m_library.AddRef();
}

ULONG TypeInfoObject::Release()
{
    return m_library.Release();
}

HRESULT TypeInfoObject::GetTypeAttr(TYPEATTR** attributes)
{
    if (!attributes)
        return E_INVALIDARG;
    const TypeLibraryType& t = type();
    const TypeLibraryTable& table = m_library.table();
    auto* a = new (std::nothrow) TYPEATTR{};
    if (!a)
        return E_OUTOFMEMORY;
    a->guid = t.guid;
    a->lcid = table.lcid;
    a->memidConstructor = MEMBERID_NIL;
    a->memidDestructor = MEMBERID_NIL;
    a->typekind = t.kind;
    a->cFuncs = t.functionCount;
    a->cVars = t.constantCount;
    // A coclass counts its list; any other type has its base as the one implemented type, or none.
    // GetRefTypeOfImplType and GetImplTypeFlags accept exactly the indexes below this count.
    a->cImplTypes = t.kind == TKIND_COCLASS ? t.implementedTypeCount : t.baseType >= 0 ? 1 : 0;
    bool isInterface = t.kind == TKIND_INTERFACE || t.kind == TKIND_DISPATCH;
    a->cbSizeInstance = isInterface ? sizeof(void*) : t.kind == TKIND_ENUM ? sizeof(LONG) : 0;
    // vtableBase counts the slots in front of the type's own. With a base of 7, three functions
    // and 8-byte pointers the table has 10 slots, 80 bytes. Without an invoke function only the
    // base counts.
    const UINT slots = t.vtableBase + (InvokeOf(table, t) ? t.functionCount : 0);
    a->cbSizeVft = isInterface ? static_cast<WORD>(slots * sizeof(void*)) : 0;
    a->cbAlignment = alignof(void*);
    a->wTypeFlags = t.flags;
    a->wMajorVerNum = table.majorVersion;
    a->wMinorVerNum = table.minorVersion;
    *attributes = a;
    return S_OK;
}

void TypeInfoObject::ReleaseTypeAttr(TYPEATTR* attributes)
{
    delete attributes;
}

HRESULT TypeInfoObject::GetFuncDesc(UINT index, FUNCDESC** description)
{
    if (!description)
        return E_INVALIDARG;
    *description = nullptr;
    const TypeLibraryType& t = type();
    const TypeLibraryTable& table = m_library.table();
    if (index >= t.functionCount)
        return TYPE_E_ELEMENTNOTFOUND;
    const TypeLibraryFunction& function = FunctionsOf(table, t)[index];
    // Dispatch views hide the retval parameter and return its type.
    const bool dispatchView = t.kind == TKIND_DISPATCH;
    // Outside a dispatch type the function is described as it stands in the vtable, so the retval
    // remains an ordinary parameter.
    const FunctionView view
        = dispatchView ? ViewOfFunction(table, t, function) : FunctionView{function.parameterCount, nullptr};
    auto* d = new (std::nothrow) FUNCDESC{};
    if (!d)
        return E_OUTOFMEMORY;
    d->memid = function.memid;
    d->funckind = dispatchView ? FUNC_DISPATCH : FUNC_PUREVIRTUAL;
    d->invkind = function.invkind;
    d->callconv = CC_STDCALL;
    d->cParams = static_cast<SHORT>(view.visible);
    // With a vtableBase of 7 and 8-byte pointers, function 2 lies at (7 + 2) * 8 = 72. Dispatch
    // members are called by id and report 0.
    d->oVft = dispatchView ? 0 : static_cast<SHORT>((t.vtableBase + index) * sizeof(void*));
    d->wFuncFlags = function.flags;
    // A retval declared VT_BYREF | VT_BSTR is reported as a VT_BSTR return type, the pointer being
    // just the way the method delivers it. With no retval, a dispatch type that has an invoke
    // function reports VT_VOID in place of the method's declared return type.
    if (view.retval)
        d->elemdescFunc = elementOf(view.retval->vt & ~VT_BYREF, view.retval->type);
    else
        d->elemdescFunc = elementOf(
            dispatchView && InvokeOf(table, t) ? VARTYPE{VT_VOID} : function.returnType, function.returnTypeIndex);
    if (view.visible > 0) {
        d->lprgelemdescParam = new (std::nothrow) ELEMDESC[view.visible];
        if (!d->lprgelemdescParam) {
            delete d;
            return E_OUTOFMEMORY;
        }
        for (UINT i = 0; i < view.visible; ++i) {
            const TypeLibraryParameter& parameter = ParametersOf(table, function)[i];
            ELEMDESC& element = d->lprgelemdescParam[i];
            element = elementOf(parameter.vt, parameter.type);
            element.paramdesc.wParamFlags = parameter.flags;
            if (parameter.flags & PARAMFLAG_FOPT)
                ++d->cParamsOpt;
            if (parameter.flags & PARAMFLAG_FHASDEFAULT) {
                auto* extra = new (std::nothrow) PARAMDESCEX;
                // The variant must be valid before MakeDefaultValue sees it, but the allocation
                // may have failed, hence the two separate tests of `extra`.
                if (extra)
                    VariantInit(&extra->varDefaultValue);
                if (!extra || FAILED(MakeDefaultValue(table, parameter, extra->varDefaultValue))) {
                    delete extra;
                    // Passing i frees the defaults of the parameters before this one. The current
                    // element does not refer to `extra` yet, which was deleted just above.
                    freeParameters(d->lprgelemdescParam, static_cast<SHORT>(i));
                    delete d;
                    return E_OUTOFMEMORY;
                }
                element.paramdesc.pparamdescex = extra;
            }
        }
    }
    *description = d;
    return S_OK;
}

void TypeInfoObject::ReleaseFuncDesc(FUNCDESC* description)
{
    if (!description)
        return;
    // cParams tells how many elements to look through, so the caller must hand the description
    // back with that count unchanged.
    freeParameters(description->lprgelemdescParam, description->cParams);
    delete description;
}

HRESULT TypeInfoObject::GetVarDesc(UINT index, VARDESC** description)
{
    if (!description)
        return E_INVALIDARG;
    *description = nullptr;
    const TypeLibraryType& t = type();
    if (index >= t.constantCount)
        return TYPE_E_ELEMENTNOTFOUND;
    auto* d = new (std::nothrow) VARDESC{};
    auto* value = new (std::nothrow) VARIANT;
    // Both allocations are tried before the test; deleting a null pointer does nothing, so one
    // branch covers either failure.
    if (!d || !value) {
        delete d;
        delete value;
        return E_OUTOFMEMORY;
    }
    value->vt = VT_I4;
    value->lVal = ConstantsOf(m_library.table(), t)[index].value;
    // A constant's id is derived from its position: index 2 gets ConstantMemberIdBase + 2.
    // GetIDsOfNames and FindName build the same id, and GetNames and GetDocumentation subtract the
    // base again, so all of them must change together.
    d->memid = ConstantMemberIdBase + static_cast<MEMBERID>(index);
    d->lpvarValue = value;
    d->elemdescVar = elementOf(VT_I4, -1);
    d->wVarFlags = 0;
    d->varkind = VAR_CONST;
    *description = d;
    return S_OK;
}

void TypeInfoObject::ReleaseVarDesc(VARDESC* description)
{
    if (!description)
        return;
    // A plain delete is enough, since a VT_I4 variant owns nothing.
    delete description->lpvarValue;
    delete description;
}

HRESULT TypeInfoObject::GetNames(MEMBERID member, BSTR* names, UINT maxNames, UINT* count)
{
    if (!names || !count)
        return E_INVALIDARG;
    *count = 0;
    const TypeLibraryType& t = type();
    const TypeLibraryTable& table = m_library.table();
    std::vector<const char16_t*> found;
    // Several forms, such as a get and a put, may share one id; the first form supplies the names.
    if (const std::span<const uint16_t> forms = FunctionsWithId(table, t, member); !forms.empty()) {
        const TypeLibraryFunction& function = FunctionsOf(table, t)[forms.front()];
        found.push_back(TextOf(table, function.name));
        FunctionView view = ViewOfFunction(table, t, function);
        for (UINT p = 0; p < view.visible; ++p)
            found.push_back(TextOf(table, ParametersOf(table, function)[p].name));
    }
    // Functions take precedence over constants. The difference is computed in 64 bits, so it
    // cannot overflow before it is compared with the count.
    if (found.empty() && member >= ConstantMemberIdBase
        && static_cast<int64_t>(member) - ConstantMemberIdBase < t.constantCount)
        found.push_back(TextOf(table, ConstantsOf(table, t)[member - ConstantMemberIdBase].name));
    if (found.empty())
        return TYPE_E_ELEMENTNOTFOUND;
    // The member's name comes first, then its parameters, cut off at maxNames: a function with two
    // parameters and a maxNames of 2 yields its own name and that of its first parameter.
    UINT given = std::min<UINT>(maxNames, static_cast<UINT>(found.size()));
    for (UINT i = 0; i < given; ++i) {
        names[i] = SysAllocString(found[i]);
        if (!names[i]) {
            for (UINT k = 0; k < i; ++k)
                SysFreeString(names[k]);
            return E_OUTOFMEMORY;
        }
    }
    *count = given;
    return S_OK;
}

HRESULT TypeInfoObject::GetRefTypeOfImplType(UINT index, HREFTYPE* refType)
{
    if (!refType)
        return E_INVALIDARG;
    const TypeLibraryType& t = type();
    if (t.kind == TKIND_COCLASS && index < t.implementedTypeCount) {
        *refType = static_cast<HREFTYPE>(ImplementedTypesOf(m_library.table(), t)[index].type);
        return S_OK;
    }
    if (t.kind != TKIND_COCLASS && index == 0 && t.baseType >= 0) {
        *refType = static_cast<HREFTYPE>(t.baseType);
        return S_OK;
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfoObject::GetImplTypeFlags(UINT index, INT* flags)
{
    if (!flags)
        return E_INVALIDARG;
    const TypeLibraryType& t = type();
    if (t.kind == TKIND_COCLASS && index < t.implementedTypeCount) {
        *flags = ImplementedTypesOf(m_library.table(), t)[index].flags;
        return S_OK;
    }
    // A base type has no entry in a list of implemented types and so no flags to report.
    if (t.kind != TKIND_COCLASS && index == 0 && t.baseType >= 0) {
        *flags = 0;
        return S_OK;
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfoObject::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    // Presetting the ids leaves MEMBERID_NIL in those not found, and the loop over the parameter
    // names reads that value as "still to be found".
    for (UINT i = 0; i < count; ++i)
        ids[i] = MEMBERID_NIL;
    const TypeLibraryType& t = type();
    const TypeLibraryTable& table = m_library.table();
    const std::span<const TypeLibraryFunction> functions = FunctionsOf(table, t);
    const int32_t member = names[0] ? FindMemberNamed(table, t, names[0]) : -1;
    if (member < 0)
        return DISP_E_UNKNOWNNAME;
    // Member numbers run through the functions first and the constants after them: with 5
    // functions, member 7 is constant 2. A constant has no parameters, so further names are
    // unknown, although ids[0] is still filled in.
    if (member >= t.functionCount) {
        ids[0] = ConstantMemberIdBase + static_cast<MEMBERID>(member - t.functionCount);
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
    ids[0] = functions[member].memid;
    const std::span<const uint16_t> forms = FunctionsWithId(table, t, ids[0]);
    HRESULT result = S_OK;
    // Parameter names may come from any of the member's forms (a put has
    // its value after the get's parameters).
    for (UINT i = 1; i < count; ++i) {
        // With a get(index) and a put(index, value), "value" is not in the get and is found at
        // position 1 of the put. That position is the id, in the numbering InvokeTableMember uses
        // for named arguments.
        for (auto f = forms.begin(); f != forms.end() && ids[i] == MEMBERID_NIL; ++f) {
            const TypeLibraryFunction& function = functions[*f];
            FunctionView view = ViewOfFunction(table, t, function);
            for (UINT p = 0; p < view.visible; ++p) {
                if (NamesEqual(TextOf(table, ParametersOf(table, function)[p].name), names[i])) {
                    ids[i] = static_cast<MEMBERID>(p);
                    break;
                }
            }
        }
        // The search goes on after an unknown name, so the remaining ids are still filled in.
        if (ids[i] == MEMBERID_NIL)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT TypeInfoObject::Invoke(void* instance, MEMBERID member, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    EXCEPINFO* exception, UINT* argumentError)
{
    return InvokeTableMember(m_library.table(), type(), instance, member, flags, parameters, result, exception, argumentError);
}

HRESULT TypeInfoObject::GetDocumentation(MEMBERID member, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile)
{
    const TypeLibraryType& t = type();
    const TypeLibraryTable& table = m_library.table();
    // The help file belongs to the library; types and members differ only in their context number.
    const char16_t* file = TextOf(table, table.helpFile);
    if (member == MEMBERID_NIL)
        return describe(TextOf(table, t.name), TextOf(table, t.helpString), t.helpContext, file, name, docString,
            helpContext, helpFile);
    if (const std::span<const uint16_t> forms = FunctionsWithId(table, t, member); !forms.empty()) {
        const TypeLibraryFunction& function = FunctionsOf(table, t)[forms.front()];
        return describe(TextOf(table, function.name), TextOf(table, function.helpString), function.helpContext, file,
            name, docString, helpContext, helpFile);
    }
    if (member >= ConstantMemberIdBase && static_cast<int64_t>(member) - ConstantMemberIdBase < t.constantCount) {
        const TypeLibraryConstant& constant = ConstantsOf(table, t)[member - ConstantMemberIdBase];
        return describe(TextOf(table, constant.name), TextOf(table, constant.helpString), constant.helpContext, file,
            name, docString, helpContext, helpFile);
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfoObject::GetRefTypeInfo(HREFTYPE refType, ITypeInfo** typeInfo)
{
    return m_library.referencedType(refType, typeInfo);
}

HRESULT TypeInfoObject::GetContainingTypeLib(ITypeLib** typeLib, UINT* index)
{
    if (!typeLib)
        return E_INVALIDARG;
    // The pointer handed out is a new reference, which the caller has to release.
    m_library.AddRef();
    *typeLib = &m_library;
    if (index)
        *index = m_index;
    return S_OK;
}

TypeLibraryObject::TypeLibraryObject(const TypeLibraryTable& table, std::shared_ptr<TypeLibraryReferences> keeper)
    : m_table(table), m_keeper(std::move(keeper))
{
    // Creating the type infos here lets GetTypeInfo hand them out without allocating. A failed
    // allocation throws and is turned into a result by CreateTypeLibFromTable.
    m_typeInfos.reserve(table.typeCount);
    for (UINT i = 0; i < table.typeCount; ++i)
        m_typeInfos.push_back(std::make_unique<TypeInfoObject>(*this, i));
}

TypeInfoObject* TypeLibraryObject::typeInfo(UINT index)
{
    // Adds objects until `index` exists, each numbered by its place in the vector. Growing moves
    // only the unique_ptrs, so type info pointers already handed out stay valid.
    while (m_typeInfos.size() <= index)
        m_typeInfos.push_back(std::make_unique<TypeInfoObject>(*this, static_cast<UINT>(m_typeInfos.size())));
    return m_typeInfos[index].get();
}

HRESULT TypeLibraryObject::referencedType(HREFTYPE refType, ITypeInfo** info)
{
    // References below the base are indexes into this library. The others belong to m_keeper and
    // are renumbered from zero: ForeignTypeReferenceBase + 3 asks it for reference 3. Without a
    // keeper such a reference is not found.
    if (refType < ForeignTypeReferenceBase)
        return GetTypeInfo(refType, info);
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    return m_keeper ? m_keeper->referencedType(refType - ForeignTypeReferenceBase, info) : TYPE_E_ELEMENTNOTFOUND;
}

UINT TypeLibraryObject::GetTypeInfoCount()
{
    return m_table.typeCount;
}

HRESULT TypeLibraryObject::GetTypeInfo(UINT index, ITypeInfo** info)
{
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    if (index >= m_table.typeCount)
        return TYPE_E_ELEMENTNOTFOUND;
    *info = typeInfo(index);
    (*info)->AddRef();
    return S_OK;
}

HRESULT TypeLibraryObject::GetTypeInfoType(UINT index, TYPEKIND* kind)
{
    if (!kind)
        return E_INVALIDARG;
    if (index >= m_table.typeCount)
        return TYPE_E_ELEMENTNOTFOUND;
    *kind = m_table.types[index].kind;
    return S_OK;
}

HRESULT TypeLibraryObject::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info)
{
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    if (guid == GUID_NULL)
        return TYPE_E_ELEMENTNOTFOUND;
    const int32_t found = FindTypeOfGuid(m_table, guid);
    return found >= 0 ? GetTypeInfo(static_cast<UINT>(found), info) : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeLibraryObject::GetLibAttr(TLIBATTR** attributes)
{
    if (!attributes)
        return E_INVALIDARG;
    auto* a = new (std::nothrow) TLIBATTR{};
    if (!a)
        return E_OUTOFMEMORY;
    a->guid = m_table.guid;
    a->lcid = m_table.lcid;
    // Taken from the pointer size of the running code, not from the table. RegisterTypeLib turns
    // it into the win32 or win64 key.
    a->syskind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
    a->wMajorVerNum = m_table.majorVersion;
    a->wMinorVerNum = m_table.minorVersion;
    a->wLibFlags = m_table.flags;
    *attributes = a;
    return S_OK;
}

void TypeLibraryObject::ReleaseTLibAttr(TLIBATTR* attributes)
{
    delete attributes;
}

HRESULT TypeLibraryObject::GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile)
{
    // Index -1 stands for the library itself; other negative values are refused before the cast to
    // unsigned.
    if (index == -1)
        return describe(TextOf(m_table, m_table.name), TextOf(m_table, m_table.helpString), m_table.helpContext,
            TextOf(m_table, m_table.helpFile), name, docString, helpContext, helpFile);
    if (index < 0 || static_cast<UINT>(index) >= m_table.typeCount)
        return TYPE_E_ELEMENTNOTFOUND;
    const TypeLibraryType& t = m_table.types[index];
    return describe(TextOf(m_table, t.name), TextOf(m_table, t.helpString), t.helpContext,
        TextOf(m_table, m_table.helpFile), name, docString, helpContext, helpFile);
}

HRESULT TypeLibraryObject::IsName(LPOLESTR name, ULONG, BOOL* found)
{
    if (!name || !found)
        return E_INVALIDARG;
    *found = FALSE;
    const std::span<const TypeLibraryName> equal = NamesEqualTo(m_table, name);
    if (!equal.empty()) {
        // Folding keeps lengths, so the library's spelling fits the buffer.
        const char16_t* spelling = TextOf(m_table, equal.front().name);
        // The caller's own buffer is overwritten. Its terminator stays where it is, as both
        // spellings have the same length.
        std::char_traits<char16_t>::copy(name, spelling, std::char_traits<char16_t>::length(spelling));
        *found = TRUE;
    }
    return S_OK;
}

HRESULT TypeLibraryObject::FindName(LPOLESTR name, ULONG, ITypeInfo** typeInfos, MEMBERID* members, USHORT* found)
{
    if (!name || !typeInfos || !members || !found)
        return E_INVALIDARG;
    // `found` works both ways: on entry it holds the room in the two arrays, on return the number
    // of matches stored.
    const USHORT capacity = *found;
    USHORT given = 0;
    // Per type the first of its names counts: its own, a function's, then a
    // constant's; parameters are not members.
    for (const TypeLibraryName& entry : NamesEqualTo(m_table, name)) {
        if (given == capacity)
            break;
        // Only the type stored last is compared, so the entries of one type must lie next to each
        // other, the preferred one first. Comparing pointers works because typeInfo gives the same
        // object for the same index.
        if (entry.kind == TypeLibraryParameterName || (given > 0 && typeInfos[given - 1] == typeInfo(entry.type)))
            continue;
        const TypeLibraryType& t = m_table.types[entry.type];
        typeInfos[given] = typeInfo(entry.type);
        // Each pointer stored is a reference of its own for the caller to release.
        typeInfos[given]->AddRef();
        members[given] = entry.kind == TypeLibraryFunctionName ? FunctionsOf(m_table, t)[entry.member].memid
            : entry.kind == TypeLibraryConstantName            ? ConstantMemberIdBase + static_cast<MEMBERID>(entry.member)
                                                               : MEMBERID_NIL;
        ++given;
    }
    *found = given;
    return S_OK;
}

void RegisterTypeLibraryTable(const TypeLibraryTable* table)
{
    if (!table)
        return;
    Registry& list = registry();
    std::lock_guard<std::mutex> guard(list.mutex);
    // Registering the same table again changes nothing. The comparison is by address, so two
    // tables with the same guid and version both stay in the list.
    if (std::find(list.tables.begin(), list.tables.end(), table) == list.tables.end())
        list.tables.push_back(table);
}

HRESULT CreateTypeLibFromTable(const TypeLibraryTable& table, ITypeLib** typeLib)
{
    if (!typeLib)
        return E_INVALIDARG;
    *typeLib = nullptr;
    // The constructor can throw, and an exception must not leave through a function that reports
    // by HRESULT.
    try {
        *typeLib = new TypeLibraryObject(table);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID, ITypeLib** typeLib)
{
    if (!typeLib)
        return E_INVALIDARG;
    *typeLib = nullptr;
    // The wildcard works only when both numbers carry it; otherwise they are compared as ordinary
    // versions.
    const bool anyVersion = major == TypeLibraryAnyVersion && minor == TypeLibraryAnyVersion;
    const TypeLibraryTable* best = nullptr;
    {
        Registry& list = registry();
        // The lock ends with this block, so the library object is created without holding it.
        std::lock_guard<std::mutex> guard(list.mutex);
        for (const TypeLibraryTable* table : list.tables) {
            if (table->guid != libid)
                continue;
            // The major version must be equal and the minor at least the one asked for; the
            // highest that fits wins. Asked for 1.2 with 1.1, 1.3, 1.5 and 2.0 registered, the
            // search returns 1.5. Between equal versions the one registered first stays.
            if (!anyVersion && (table->majorVersion != major || table->minorVersion < minor))
                continue;
            if (!best || table->majorVersion > best->majorVersion
                || (table->majorVersion == best->majorVersion && table->minorVersion > best->minorVersion))
                best = table;
        }
    }
    if (!best)
        return TYPE_E_LIBNOTREGISTERED;
    return CreateTypeLibFromTable(*best, typeLib);
}
