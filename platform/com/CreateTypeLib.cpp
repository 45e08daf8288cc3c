#include "platform/com/CreateTypeLib.h"

#include "platform/com/ComPtr.h"
#include "platform/com/TypeLibrary.h"
#include "platform/com/TypeLibraryIndex.h"
#include "platform/com/TypeLibraryObjects.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

namespace {

struct MadeParameter {
    std::u16string name;
    VARTYPE vt = VT_EMPTY;
    USHORT flags = PARAMFLAG_NONE;
    int32_t type = TypeLibraryNoType;
    VARTYPE defaultType = VT_EMPTY;
    std::u16string defaultValue;
};

struct MadeFunction {
    std::u16string name;
    MEMBERID memid = MEMBERID_NIL;
    INVOKEKIND invkind = INVOKE_FUNC;
    WORD flags = 0;
    VARTYPE returnType = VT_EMPTY;
    int32_t returnTypeIndex = TypeLibraryNoType;
    std::vector<MadeParameter> parameters;
};

struct MadeConstant {
    std::u16string name;
    LONG value = 0;
};

struct MadeType {
    std::u16string name;
    GUID guid = GUID_NULL;
    TYPEKIND kind = TKIND_DISPATCH;
    WORD flags = 0;
    std::vector<MadeFunction> functions;
    std::vector<MadeConstant> constants;
    std::vector<TypeLibraryImplementedType> implemented;
    // The published forms, remade by MadeLibrary::publish.
    std::vector<TypeLibraryFunction> functionTable;
    std::vector<std::vector<TypeLibraryParameter>> parameterTables;
    std::vector<TypeLibraryConstant> constantTable;
    std::vector<uint16_t> byId;
    std::vector<uint16_t> byName;
};

// The library being made and the tables it is served over. The tables are
// published anew after every change, so that what is served is always the
// library as it stands.
struct MadeLibrary final : TypeLibraryReferences {
    std::u16string name;
    GUID guid = GUID_NULL;
    WORD majorVersion = 1;
    WORD minorVersion = 0;
    LCID lcid = 0;
    std::vector<std::unique_ptr<MadeType>> types;
    std::vector<ComPtr<ITypeInfo>> references;
    std::vector<TypeLibraryType> typeTable;
    std::vector<uint16_t> typesByGuid;
    std::vector<TypeLibraryName> names;
    TypeLibraryTable table{};

    HRESULT referencedType(HREFTYPE number, ITypeInfo** typeInfo) override
    {
        if (number >= references.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *typeInfo = references[number].get();
        (*typeInfo)->AddRef();
        return S_OK;
    }

    void publishType(MadeType& type, uint16_t index);
    void publish();
};

void MadeLibrary::publishType(MadeType& type, uint16_t index)
{
    type.functionTable.clear();
    type.parameterTables.assign(type.functions.size(), {});
    for (size_t f = 0; f < type.functions.size(); ++f) {
        const MadeFunction& function = type.functions[f];
        std::vector<TypeLibraryParameter>& parameters = type.parameterTables[f];
        for (const MadeParameter& p : function.parameters)
            parameters.push_back({p.name.c_str(), p.vt, p.flags, p.type, p.defaultType, p.defaultValue.c_str()});
        type.functionTable.push_back({function.name.c_str(), function.memid, function.invkind, function.flags,
            function.returnType, function.returnTypeIndex, parameters.data(), static_cast<uint16_t>(parameters.size()),
            nullptr, 0});
    }
    type.constantTable.clear();
    for (const MadeConstant& constant : type.constants)
        type.constantTable.push_back({constant.name.c_str(), constant.value, nullptr, 0});
    const auto functionCount = static_cast<uint16_t>(type.functions.size());
    type.byId.resize(functionCount);
    for (uint16_t i = 0; i < functionCount; ++i)
        type.byId[i] = i;
    std::stable_sort(type.byId.begin(), type.byId.end(),
        [&](uint16_t a, uint16_t b) { return type.functions[a].memid < type.functions[b].memid; });
    const auto memberCount = static_cast<uint16_t>(functionCount + type.constants.size());
    type.byName.resize(memberCount);
    for (uint16_t i = 0; i < memberCount; ++i)
        type.byName[i] = i;
    auto memberName = [&](uint16_t member) {
        return member < functionCount ? type.functions[member].name.c_str()
                                      : type.constants[member - functionCount].name.c_str();
    };
    std::stable_sort(type.byName.begin(), type.byName.end(),
        [&](uint16_t a, uint16_t b) { return CompareTypeLibraryNames(memberName(a), memberName(b)) < 0; });

    // A coclass lists its interfaces; another type's entry 0 is its base.
    const bool coclass = type.kind == TKIND_COCLASS;
    const int32_t base = !coclass && !type.implemented.empty()
            && static_cast<HREFTYPE>(type.implemented[0].type) < ForeignTypeReferenceBase
        ? type.implemented[0].type
        : TypeLibraryNoType;
    const bool dispatch = type.kind == TKIND_DISPATCH;
    typeTable.push_back({type.name.c_str(), type.guid, type.kind, type.flags, nullptr, 0, base,
        static_cast<uint16_t>(dispatch ? 7 : 3), type.functionTable.data(), functionCount, type.byId.data(),
        type.constantTable.data(), static_cast<uint16_t>(type.constants.size()), type.byName.data(),
        coclass ? type.implemented.data() : nullptr, static_cast<uint16_t>(coclass ? type.implemented.size() : 0),
        nullptr});
    names.push_back({type.name.c_str(), index, TypeLibraryTypeName, 0});
    for (uint16_t f = 0; f < functionCount; ++f) {
        names.push_back({type.functions[f].name.c_str(), index, TypeLibraryFunctionName, f});
        for (const MadeParameter& parameter : type.functions[f].parameters)
            names.push_back({parameter.name.c_str(), index, TypeLibraryParameterName, f});
    }
    for (size_t c = 0; c < type.constants.size(); ++c)
        names.push_back({type.constants[c].name.c_str(), index, TypeLibraryConstantName, static_cast<uint16_t>(c)});
}

void MadeLibrary::publish()
{
    typeTable.clear();
    names.clear();
    for (size_t i = 0; i < types.size(); ++i)
        publishType(*types[i], static_cast<uint16_t>(i));
    typesByGuid.resize(types.size());
    for (size_t i = 0; i < types.size(); ++i)
        typesByGuid[i] = static_cast<uint16_t>(i);
    std::stable_sort(typesByGuid.begin(), typesByGuid.end(),
        [&](uint16_t a, uint16_t b) { return GuidSortsBefore(types[a]->guid, types[b]->guid); });
    std::stable_sort(names.begin(), names.end(),
        [](const TypeLibraryName& a, const TypeLibraryName& b) { return CompareTypeLibraryNames(a.name, b.name) < 0; });
    table = {name.c_str(), guid, majorVersion, minorVersion, lcid, 0, nullptr, nullptr, 0, typeTable.data(),
        static_cast<uint16_t>(typeTable.size()), typesByGuid.data(), names.data(), static_cast<uint32_t>(names.size())};
}

// The most types and members a made library holds: the tables count them
// in 16 bits.
constexpr size_t madeLimit = std::numeric_limits<uint16_t>::max();

class CreatedTypeLibrary;

class CreatedTypeInfo final
    : public ComObject<ComInterface<ICreateTypeInfo2, IID_ICreateTypeInfo2, IID_ICreateTypeInfo>> {
public:
    CreatedTypeInfo(CreatedTypeLibrary& library, uint16_t index);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT SetGuid(REFGUID guid) override;
    HRESULT SetTypeFlags(UINT flags) override;
    HRESULT AddRefTypeInfo(ITypeInfo* typeInfo, HREFTYPE* refType) override;
    HRESULT AddFuncDesc(UINT index, FUNCDESC* description) override;
    HRESULT AddImplType(UINT index, HREFTYPE refType) override;
    HRESULT SetImplTypeFlags(UINT index, INT flags) override;
    HRESULT AddVarDesc(UINT index, VARDESC* description) override;
    HRESULT SetFuncAndParamNames(UINT index, LPOLESTR* names, UINT count) override;
    HRESULT SetVarName(UINT index, LPOLESTR name) override;
    HRESULT LayOut() override;
    HRESULT DeleteFuncDesc(UINT index) override;
    HRESULT DeleteFuncDescByMemId(MEMBERID member, INVOKEKIND kind) override;

private:
    ~CreatedTypeInfo() override;
    MadeType& type();
    MadeLibrary& made();
    // A reference as it is kept: an index of the library or a foreign one.
    HRESULT checkReference(HREFTYPE refType) const;

    CreatedTypeLibrary& m_library;
    const uint16_t m_index;
};

class CreatedTypeLibrary final : public ComObject<ComInterface<ICreateTypeLib2, IID_ICreateTypeLib2, IID_ICreateTypeLib>> {
public:
    CreatedTypeLibrary() : m_made(std::make_shared<MadeLibrary>())
    {
        m_made->publish();
        m_served = ComPtr<TypeLibraryObject>::adopt(new TypeLibraryObject(m_made->table, m_made));
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object && iid == IID_ITypeLib)
            return GetTypeLib(reinterpret_cast<ITypeLib**>(object));
        return ComObject::QueryInterface(iid, object);
    }

    HRESULT CreateTypeInfo(LPOLESTR name, TYPEKIND kind, ICreateTypeInfo** typeInfo) override
    {
        if (!name || !typeInfo)
            return E_INVALIDARG;
        *typeInfo = nullptr;
        if (m_made->types.size() >= madeLimit)
            return E_OUTOFMEMORY;
        for (const auto& existing : m_made->types)
            if (CompareTypeLibraryNames(existing->name.c_str(), name) == 0)
                return TYPE_E_NAMECONFLICT;
        auto type = std::make_unique<MadeType>();
        type->name = name;
        type->kind = kind;
        m_made->types.push_back(std::move(type));
        m_made->publish();
        *typeInfo = new CreatedTypeInfo(*this, static_cast<uint16_t>(m_made->types.size() - 1));
        return S_OK;
    }

    HRESULT SetName(LPOLESTR name) override
    {
        if (!name)
            return E_INVALIDARG;
        m_made->name = name;
        m_made->publish();
        return S_OK;
    }

    HRESULT SetVersion(WORD major, WORD minor) override
    {
        m_made->majorVersion = major;
        m_made->minorVersion = minor;
        m_made->publish();
        return S_OK;
    }

    HRESULT SetGuid(REFGUID guid) override
    {
        m_made->guid = guid;
        m_made->publish();
        return S_OK;
    }

    HRESULT SetLcid(LCID locale) override
    {
        m_made->lcid = locale;
        m_made->publish();
        return S_OK;
    }

    HRESULT GetTypeLib(ITypeLib** typeLib) override
    {
        if (!typeLib)
            return E_INVALIDARG;
        m_served->AddRef();
        *typeLib = m_served.get();
        return S_OK;
    }

    MadeLibrary& made() { return *m_made; }
    TypeLibraryObject& served() { return *m_served; }

private:
    ~CreatedTypeLibrary() override = default;

    const std::shared_ptr<MadeLibrary> m_made;
    ComPtr<TypeLibraryObject> m_served;
};

CreatedTypeInfo::CreatedTypeInfo(CreatedTypeLibrary& library, uint16_t index) : m_library(library), m_index(index)
{
    m_library.AddRef();
}

CreatedTypeInfo::~CreatedTypeInfo()
{
    m_library.Release();
}

MadeType& CreatedTypeInfo::type()
{
    return *made().types[m_index];
}

MadeLibrary& CreatedTypeInfo::made()
{
    return m_library.made();
}

HRESULT CreatedTypeInfo::QueryInterface(REFIID iid, void** object)
{
    if (object && iid == IID_ITypeInfo) {
        ITypeInfo* served = m_library.served().typeInfo(m_index);
        served->AddRef();
        *object = served;
        return S_OK;
    }
    return ComObject::QueryInterface(iid, object);
}

HRESULT CreatedTypeInfo::checkReference(HREFTYPE refType) const
{
    MadeLibrary& library = m_library.made();
    if (refType < ForeignTypeReferenceBase)
        return refType < library.types.size() ? S_OK : TYPE_E_ELEMENTNOTFOUND;
    return refType - ForeignTypeReferenceBase < library.references.size() ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT CreatedTypeInfo::SetGuid(REFGUID guid)
{
    type().guid = guid;
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::SetTypeFlags(UINT flags)
{
    type().flags = static_cast<WORD>(flags);
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::AddRefTypeInfo(ITypeInfo* typeInfo, HREFTYPE* refType)
{
    if (!typeInfo || !refType)
        return E_INVALIDARG;
    // A type of this library is referenced by its index.
    ComPtr<ITypeLib> container;
    UINT index = 0;
    if (SUCCEEDED(typeInfo->GetContainingTypeLib(container.out(), &index))
        && container.get() == static_cast<ITypeLib*>(&m_library.served())) {
        *refType = index;
        return S_OK;
    }
    MadeLibrary& library = made();
    for (size_t i = 0; i < library.references.size(); ++i) {
        if (library.references[i].get() == typeInfo) {
            *refType = ForeignTypeReferenceBase + static_cast<HREFTYPE>(i);
            return S_OK;
        }
    }
    if (library.references.size() >= madeLimit)
        return E_OUTOFMEMORY;
    library.references.push_back(ComPtr<ITypeInfo>(typeInfo));
    *refType = ForeignTypeReferenceBase + static_cast<HREFTYPE>(library.references.size() - 1);
    return S_OK;
}

HRESULT CreatedTypeInfo::AddFuncDesc(UINT index, FUNCDESC* description)
{
    MadeType& t = type();
    if (!description || description->cParams < 0)
        return E_INVALIDARG;
    if (index > t.functions.size())
        return TYPE_E_ELEMENTNOTFOUND;
    if (t.kind != TKIND_DISPATCH && t.kind != TKIND_INTERFACE)
        return TYPE_E_WRONGTYPEKIND;
    if (t.functions.size() >= madeLimit)
        return E_OUTOFMEMORY;
    auto typeOf = [&](const TYPEDESC& desc, int32_t& typeIndex) -> HRESULT {
        typeIndex = TypeLibraryNoType;
        if (desc.hreftype == ~HREFTYPE{0})
            return S_OK;
        if (FAILED(checkReference(desc.hreftype)))
            return TYPE_E_ELEMENTNOTFOUND;
        typeIndex = static_cast<int32_t>(desc.hreftype);
        return S_OK;
    };
    MadeFunction function;
    function.memid = description->memid;
    function.invkind = description->invkind;
    function.flags = description->wFuncFlags;
    function.returnType = description->elemdescFunc.tdesc.vt;
    if (FAILED(typeOf(description->elemdescFunc.tdesc, function.returnTypeIndex)))
        return TYPE_E_ELEMENTNOTFOUND;
    for (SHORT i = 0; i < description->cParams; ++i) {
        const ELEMDESC& element = description->lprgelemdescParam[i];
        MadeParameter parameter;
        parameter.vt = element.tdesc.vt;
        parameter.flags = element.paramdesc.wParamFlags;
        if (FAILED(typeOf(element.tdesc, parameter.type)))
            return TYPE_E_ELEMENTNOTFOUND;
        if ((parameter.flags & PARAMFLAG_FHASDEFAULT) && element.paramdesc.pparamdescex) {
            const VARIANT& given = element.paramdesc.pparamdescex->varDefaultValue;
            const VARTYPE kept = given.vt == VT_I4 || given.vt == VT_R8 ? given.vt : VARTYPE{VT_BSTR};
            VARIANT text;
            VariantInit(&text);
            if (FAILED(VariantChangeType(&text, &given, 0, VT_BSTR)))
                return E_INVALIDARG;
            parameter.defaultType = kept;
            parameter.defaultValue = text.bstrVal ? text.bstrVal : u"";
            VariantClear(&text);
        } else {
            parameter.flags &= static_cast<USHORT>(~PARAMFLAG_FHASDEFAULT);
        }
        function.parameters.push_back(std::move(parameter));
    }
    t.functions.insert(t.functions.begin() + index, std::move(function));
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::AddImplType(UINT index, HREFTYPE refType)
{
    MadeType& t = type();
    if (index > t.implemented.size() || (t.kind != TKIND_COCLASS && index > 0))
        return TYPE_E_ELEMENTNOTFOUND;
    if (FAILED(checkReference(refType)))
        return TYPE_E_ELEMENTNOTFOUND;
    t.implemented.insert(t.implemented.begin() + index, {static_cast<int32_t>(refType), 0});
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::SetImplTypeFlags(UINT index, INT flags)
{
    MadeType& t = type();
    if (index >= t.implemented.size())
        return TYPE_E_ELEMENTNOTFOUND;
    t.implemented[index].flags = flags;
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::AddVarDesc(UINT index, VARDESC* description)
{
    MadeType& t = type();
    if (!description || !description->lpvarValue || description->varkind != VAR_CONST)
        return E_INVALIDARG;
    if (index > t.constants.size())
        return TYPE_E_ELEMENTNOTFOUND;
    if (t.constants.size() >= madeLimit)
        return E_OUTOFMEMORY;
    VARIANT value;
    VariantInit(&value);
    if (FAILED(VariantChangeType(&value, description->lpvarValue, 0, VT_I4)))
        return E_INVALIDARG;
    t.constants.insert(t.constants.begin() + index, {u"", value.lVal});
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::SetFuncAndParamNames(UINT index, LPOLESTR* names, UINT count)
{
    MadeType& t = type();
    if (!names || count == 0 || !names[0])
        return E_INVALIDARG;
    if (index >= t.functions.size())
        return TYPE_E_ELEMENTNOTFOUND;
    MadeFunction& function = t.functions[index];
    if (count > function.parameters.size() + 1)
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        if (!names[i])
            return E_INVALIDARG;
    function.name = names[0];
    for (UINT i = 1; i < count; ++i)
        function.parameters[i - 1].name = names[i];
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::SetVarName(UINT index, LPOLESTR name)
{
    MadeType& t = type();
    if (!name)
        return E_INVALIDARG;
    if (index >= t.constants.size())
        return TYPE_E_ELEMENTNOTFOUND;
    t.constants[index].name = name;
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::LayOut()
{
    const MadeType& t = type();
    for (size_t i = 0; i < t.functions.size(); ++i) {
        const MadeFunction& function = t.functions[i];
        if (function.name.empty())
            return E_FAIL;
        // One id has at most one function of each kind of call.
        for (size_t k = 0; k < i; ++k)
            if (t.functions[k].memid == function.memid && t.functions[k].invkind == function.invkind)
                return TYPE_E_NAMECONFLICT;
    }
    for (const MadeConstant& constant : t.constants)
        if (constant.name.empty())
            return E_FAIL;
    return S_OK;
}

HRESULT CreatedTypeInfo::DeleteFuncDesc(UINT index)
{
    MadeType& t = type();
    if (index >= t.functions.size())
        return TYPE_E_ELEMENTNOTFOUND;
    t.functions.erase(t.functions.begin() + index);
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::DeleteFuncDescByMemId(MEMBERID member, INVOKEKIND kind)
{
    const std::vector<MadeFunction>& functions = type().functions;
    const auto found = std::find_if(functions.begin(), functions.end(),
        [&](const MadeFunction& function) { return function.memid == member && function.invkind == kind; });
    if (found == functions.end())
        return TYPE_E_ELEMENTNOTFOUND;
    return DeleteFuncDesc(static_cast<UINT>(found - functions.begin()));
}

} // namespace

HRESULT CreateTypeLib2(SYSKIND, LPCOLESTR file, ICreateTypeLib2** typeLib)
{
    if (!file || !typeLib)
        return E_INVALIDARG;
    *typeLib = nullptr;
    try {
        *typeLib = new CreatedTypeLibrary();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
