/*
 * Keeps an editable model of a type library and flattens it into the tables that the library is
 * served from. CreateTypeLib2 gives the library object, whose CreateTypeInfo gives an editor for
 * one type; the library and its editors share one MadeLibrary. An edit to a type or to the
 * library's own attributes changes the model and then calls publish, which rebuilds the tables
 * from nothing. Functions and constants are added without names and named by a later call, and
 * LayOut checks that none was left unnamed. Types are only ever appended, so a type's index stays
 * good.
 */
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

// The type is a reference that checkReference accepted, or TypeLibraryNoType. A default value is
// kept as text, whatever its type was; defaultType stays VT_EMPTY when there is none.
struct MadeParameter {
    std::u16string name;
    VARTYPE vt = VT_EMPTY;
    USHORT flags = PARAMFLAG_NONE;
    int32_t type = TypeLibraryNoType;
    VARTYPE defaultType = VT_EMPTY;
    std::u16string defaultValue;
};

// The function's name and those of its parameters stay empty until SetFuncAndParamNames. LayOut
// refuses two functions alike in both memid and invkind, so a property's getter and setter can
// share a memid.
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

// Callers address the entries of the three lists by position, so inserting or deleting one
// renumbers those after it.
struct MadeType {
    std::u16string name;
    GUID guid = GUID_NULL;
    TYPEKIND kind = TKIND_DISPATCH;
    WORD flags = 0;
    std::vector<MadeFunction> functions;
    std::vector<MadeConstant> constants;
    std::vector<TypeLibraryImplementedType> implemented;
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
    // A type's position here is its index throughout. Types are held by pointer so that a MadeType
    // keeps its address when the vector grows.
    std::vector<std::unique_ptr<MadeType>> types;
    // Types of other libraries, kept alive by these pointers. The position plus
    // ForeignTypeReferenceBase is the number callers get, and since nothing is removed, numbers
    // already given out stay valid.
    std::vector<ComPtr<ITypeInfo>> references;
    // The published forms, remade by publish.
    std::u16string texts;
    std::vector<TypeLibraryType> typeTable;
    std::vector<TypeLibraryFunction> functions;
    std::vector<TypeLibraryParameter> parameters;
    std::vector<TypeLibraryConstant> constants;
    // For one type after another: its function numbers ordered by memid, then its member numbers
    // ordered by name.
    std::vector<uint16_t> memberIndexes;
    std::vector<TypeLibraryImplementedType> implemented;
    std::vector<uint16_t> typesByGuid;
    // Names of types, functions, parameters and constants in one list, which publish sorts across
    // the whole library.
    std::vector<TypeLibraryName> names;
    TypeLibraryTable table{};

    // The number is a plain position in references, without ForeignTypeReferenceBase. The caller
    // gets a reference of its own to release.
    HRESULT referencedType(HREFTYPE number, ITypeInfo** typeInfo) override
    {
        if (number >= references.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *typeInfo = references[number].get();
        (*typeInfo)->AddRef();
        return S_OK;
    }

    TypeLibraryText addText(const std::u16string& text);
    void publishType(const MadeType& type, uint16_t index);
    void publish();
};

// Returns an offset and not a pointer, because texts can move in memory as it grows. With texts
// empty, "Lib" gets offset 0 and the next text offset 4, past the terminator. An empty text still
// takes its terminator, so its offset reads as an empty string.
TypeLibraryText MadeLibrary::addText(const std::u16string& text)
{
    const auto offset = static_cast<TypeLibraryText>(texts.size());
    texts += text;
    texts += u'\0';
    return offset;
}

// Appends one type's rows to the shared tables. The rows of a type lie together in each table, so
// its record needs just a first position and a count; each first position must be read before the
// type's own rows are appended.
void MadeLibrary::publishType(const MadeType& type, uint16_t index)
{
    const auto firstFunction = static_cast<uint32_t>(functions.size());
    const auto firstMemberIndex = static_cast<uint32_t>(memberIndexes.size());
    const TypeLibraryText typeName = addText(type.name);
    names.push_back({typeName, index, TypeLibraryTypeName, 0});
    std::vector<TypeLibraryText> memberNames;
    for (size_t f = 0; f < type.functions.size(); ++f) {
        const MadeFunction& function = type.functions[f];
        const TypeLibraryText name = addText(function.name);
        memberNames.push_back(name);
        names.push_back({name, index, TypeLibraryFunctionName, static_cast<uint16_t>(f)});
        const auto firstParameter = static_cast<uint32_t>(parameters.size());
        for (const MadeParameter& p : function.parameters) {
            const TypeLibraryText parameterName = addText(p.name);
            // The entry for a parameter's name carries the number of its function, not the
            // parameter's own position.
            names.push_back({parameterName, index, TypeLibraryParameterName, static_cast<uint16_t>(f)});
            parameters.push_back({parameterName, p.vt, p.flags, p.type, p.defaultType, addText(p.defaultValue)});
        }
        functions.push_back({name, function.memid, function.invkind, function.flags, function.returnType,
            function.returnTypeIndex, firstParameter, static_cast<uint16_t>(function.parameters.size()),
            TypeLibraryNoText, 0});
    }
    const auto firstConstant = static_cast<uint32_t>(constants.size());
    for (size_t c = 0; c < type.constants.size(); ++c) {
        const TypeLibraryText name = addText(type.constants[c].name);
        memberNames.push_back(name);
        names.push_back({name, index, TypeLibraryConstantName, static_cast<uint16_t>(c)});
        constants.push_back({name, type.constants[c].value, TypeLibraryNoText, 0});
    }
    const auto functionCount = static_cast<uint16_t>(type.functions.size());
    // Function numbers ordered by memid. The sort is stable, so functions that share an id keep
    // their order in the type.
    std::vector<uint16_t> byId(functionCount);
    for (uint16_t i = 0; i < functionCount; ++i)
        byId[i] = i;
    std::stable_sort(byId.begin(), byId.end(),
        [&](uint16_t a, uint16_t b) { return type.functions[a].memid < type.functions[b].memid; });
    // Member numbers run through the functions and then the constants, the order in which
    // memberNames was filled: with 2 functions and 1 constant, the constant is number 2.
    std::vector<uint16_t> byName(memberNames.size());
    for (size_t i = 0; i < byName.size(); ++i)
        byName[i] = static_cast<uint16_t>(i);
    std::stable_sort(byName.begin(), byName.end(), [&](uint16_t a, uint16_t b) {
        return CompareTypeLibraryNames(texts.c_str() + memberNames[a], texts.c_str() + memberNames[b]) < 0;
    });
    // The numbers by id come first, so those by name start functionCount entries after
    // firstMemberIndex. With 2 functions and 1 constant the type takes 5 entries, 2 by id and 3 by
    // name.
    memberIndexes.insert(memberIndexes.end(), byId.begin(), byId.end());
    memberIndexes.insert(memberIndexes.end(), byName.begin(), byName.end());

    // A coclass lists its interfaces; another type's entry 0 is its base.
    const bool coclass = type.kind == TKIND_COCLASS;
    // The record carries a base only when it is a type of this library. With no entry, or with a
    // reference from ForeignTypeReferenceBase upwards, it carries TypeLibraryNoType.
    const int32_t base = !coclass && !type.implemented.empty()
            && static_cast<HREFTYPE>(type.implemented[0].type) < ForeignTypeReferenceBase
        ? type.implemented[0].type
        : TypeLibraryNoType;
    const bool dispatch = type.kind == TKIND_DISPATCH;
    const auto firstImplemented = static_cast<uint32_t>(implemented.size());
    // For other kinds of type nothing is added here, and the record below gives their count as 0
    // to match.
    if (coclass)
        implemented.insert(implemented.end(), type.implemented.begin(), type.implemented.end());
    typeTable.push_back({typeName, type.guid, type.kind, type.flags, TypeLibraryNoText, 0, base,
        static_cast<uint16_t>(dispatch ? 7 : 3), firstFunction, functionCount, firstConstant,
        static_cast<uint16_t>(type.constants.size()), firstMemberIndex, firstImplemented,
        static_cast<uint16_t>(coclass ? type.implemented.size() : 0)});
}

// Starts from empty tables so that no row of an earlier state remains. Each edit therefore costs
// time in proportion to the whole library, not to the type that changed.
void MadeLibrary::publish()
{
    texts.clear();
    typeTable.clear();
    functions.clear();
    parameters.clear();
    constants.clear();
    memberIndexes.clear();
    implemented.clear();
    names.clear();
    const TypeLibraryText libraryName = addText(name);
    for (size_t i = 0; i < types.size(); ++i)
        publishType(*types[i], static_cast<uint16_t>(i));
    typesByGuid.resize(types.size());
    for (size_t i = 0; i < types.size(); ++i)
        typesByGuid[i] = static_cast<uint16_t>(i);
    // Types with equal GUIDs, such as new ones still at GUID_NULL, stay in order of creation.
    std::stable_sort(typesByGuid.begin(), typesByGuid.end(),
        [&](uint16_t a, uint16_t b) { return GuidSortsBefore(types[a]->guid, types[b]->guid); });
    // This must follow the loop over publishType, which collects the names. By now texts no longer
    // grows, so the pointers made for comparing hold throughout the sort.
    std::stable_sort(names.begin(), names.end(), [&](const TypeLibraryName& a, const TypeLibraryName& b) {
        return CompareTypeLibraryNames(texts.c_str() + a.name, texts.c_str() + b.name) < 0;
    });
    // The vectors' addresses are taken last, because appending can move their storage; they hold
    // only until the next publish. The assignment fills table in place, so the address of table
    // itself does not change.
    table = {libraryName, guid, majorVersion, minorVersion, lcid, 0, TypeLibraryNoText, TypeLibraryNoText, 0,
        typeTable.data(), static_cast<uint16_t>(typeTable.size()), typesByGuid.data(), names.data(),
        static_cast<uint32_t>(names.size()), functions.data(), parameters.data(), constants.data(),
        memberIndexes.data(), implemented.data(), nullptr, texts.c_str()};
}

// The most types and members a made library holds: the tables count them
// in 16 bits.
constexpr size_t madeLimit = std::numeric_limits<uint16_t>::max();

class CreatedTypeLibrary;

// Holds no copy of its type: each call finds it by m_index in the shared model. It keeps a counted
// reference to its library, which therefore outlives it.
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

// Holds the model and a single served object, which stays the same one through all edits.
class CreatedTypeLibrary final : public ComObject<ComInterface<ICreateTypeLib2, IID_ICreateTypeLib2, IID_ICreateTypeLib>> {
public:
    CreatedTypeLibrary() : m_made(std::make_shared<MadeLibrary>())
    {
        // The table must be filled before the served object is built on it.
        m_made->publish();
        m_served = ComPtr<TypeLibraryObject>::adopt(new TypeLibraryObject(m_made->table, m_made));
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // ITypeLib is answered with the served object, which is separate from this one.
        if (object && iid == IID_ITypeLib)
            return GetTypeLib(reinterpret_cast<ITypeLib**>(object));
        return ComObject::QueryInterface(iid, object);
    }

    HRESULT CreateTypeInfo(LPOLESTR name, TYPEKIND kind, ICreateTypeInfo** typeInfo) override
    {
        if (!name || !typeInfo)
            return E_INVALIDARG;
        *typeInfo = nullptr;
        // With at most 65535 types the highest index is 65534, and the count itself still fits in
        // 16 bits.
        if (m_made->types.size() >= madeLimit)
            return E_OUTOFMEMORY;
        for (const auto& existing : m_made->types)
            if (CompareTypeLibraryNames(existing->name.c_str(), name) == 0)
                return TYPE_E_NAMECONFLICT;
        auto type = std::make_unique<MadeType>();
        type->name = name;
        type->kind = kind;
        m_made->types.push_back(std::move(type));
        // Publishing comes before the editor is made, so the type is already in the tables when
        // the caller first asks the editor for its ITypeInfo.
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
        // Each call hands out the same object; the reference added here belongs to the caller.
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
    // The destructor gives this reference back. Without it, a caller that released the library
    // before the editor would leave m_library dangling.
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
    // The ITypeInfo comes from the served library, which knows the type by the same index. A null
    // object pointer is left to the base class.
    if (object && iid == IID_ITypeInfo) {
        ITypeInfo* served = m_library.served().typeInfo(m_index);
        served->AddRef();
        *object = served;
        return S_OK;
    }
    return ComObject::QueryInterface(iid, object);
}

// Numbers below ForeignTypeReferenceBase are indexes of this library's types; the rest are
// positions in references once the base is taken off. With 3 types, 2 is accepted and 3 is
// refused.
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
    // Only the low 16 bits of the flags are kept.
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
    // The type counts as local only if its container is the very object this library serves. One
    // that cannot name its container is treated as foreign.
    if (SUCCEEDED(typeInfo->GetContainingTypeLib(container.out(), &index))
        && container.get() == static_cast<ITypeLib*>(&m_library.served())) {
        *refType = index;
        return S_OK;
    }
    MadeLibrary& library = made();
    for (size_t i = 0; i < library.references.size(); ++i) {
        // Compared by pointer, so asking again with the same object gives the same number and adds
        // no second entry.
        if (library.references[i].get() == typeInfo) {
            *refType = ForeignTypeReferenceBase + static_cast<HREFTYPE>(i);
            return S_OK;
        }
    }
    if (library.references.size() >= madeLimit)
        return E_OUTOFMEMORY;
    // No publish is needed, since the tables hold reference numbers and not the referenced types
    // themselves.
    library.references.push_back(ComPtr<ITypeInfo>(typeInfo));
    *refType = ForeignTypeReferenceBase + static_cast<HREFTYPE>(library.references.size() - 1);
    return S_OK;
}

// The function is built in full before it is inserted, so a parameter that fails leaves the type
// as it was. An index equal to the function count appends.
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
        // All bits set means that no type is referenced. Zero does not: it is the reference to the
        // library's first type and is checked like any other.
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
            // VT_I4 and VT_R8 are remembered as they are, and any other type is recorded as
            // VT_BSTR. The value becomes text in each case: a VT_I4 of 5 is kept as "5" with
            // defaultType VT_I4.
            const VARTYPE kept = given.vt == VT_I4 || given.vt == VT_R8 ? given.vt : VARTYPE{VT_BSTR};
            VARIANT text;
            VariantInit(&text);
            if (FAILED(VariantChangeType(&text, &given, 0, VT_BSTR)))
                return E_INVALIDARG;
            parameter.defaultType = kept;
            // The text is copied before VariantClear frees it. A null BSTR stands for an empty
            // string and cannot be assigned directly.
            parameter.defaultValue = text.bstrVal ? text.bstrVal : u"";
            VariantClear(&text);
        } else {
            // The flag would announce a default that is not there, so it is dropped when no value
            // came with it.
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
    // A coclass takes an entry at any index up to the count. Other types take one only at index 0,
    // where publishType looks for the base.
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
    // Flags start at 0 in AddImplType. Only those of a coclass reach the tables, since publishType
    // copies no other type's entries.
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
    // Constants are stored as 32-bit integers, so a value that does not convert is refused before
    // the type is touched. A VT_I4 owns no memory, so value needs no clearing.
    VARIANT value;
    VariantInit(&value);
    if (FAILED(VariantChangeType(&value, description->lpvarValue, 0, VT_I4)))
        return E_INVALIDARG;
    // The constant has no name yet, and LayOut fails until SetVarName gives it one.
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
    // There is one name for the function and at most one for each parameter: with 2 parameters,
    // count may be 1 to 3. If it is 2, the second parameter keeps the name it had.
    if (count > function.parameters.size() + 1)
        return E_INVALIDARG;
    // The names are all checked before the first is stored, so a null among them leaves the
    // function unchanged.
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

// Only checks the type and publishes nothing, since each edit has already done so. The first
// problem met, functions before constants, decides the result.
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
    // Functions after this one move down by one, so a caller's noted indexes beyond it no longer
    // fit.
    t.functions.erase(t.functions.begin() + index);
    made().publish();
    return S_OK;
}

HRESULT CreatedTypeInfo::DeleteFuncDescByMemId(MEMBERID member, INVOKEKIND kind)
{
    const std::vector<MadeFunction>& functions = type().functions;
    // Both the id and the kind of call must match, so deleting a property's getter leaves its
    // setter in place.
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
    // Building the library allocates the model, its tables and the served object. A failed
    // allocation becomes a result code here, and the caller's pointer stays null.
    try {
        *typeLib = new CreatedTypeLibrary();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
