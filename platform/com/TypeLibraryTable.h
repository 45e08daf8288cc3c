#pragma once
// A type library as constant tables, the form the type library generator
// emits from a library source. The runtime (TypeLibrary.h) serves
// ITypeLib and ITypeInfo over these tables.
#include "platform/com/TypeInfo.h"

#include <span>

// Calls function number `function` (its index in the type's function table)
// of `instance`, the interface pointer of the type. `arguments` holds one
// variant per declared parameter, in declaration order, each already of the
// declared automation type (TYPEDESC form); pointer parameters carry the
// pointer in the by-reference member. Returns the method's HRESULT.
using TypeLibraryInvoke = HRESULT (*)(void* instance, UINT function, VARIANT* arguments);

constexpr int32_t TypeLibraryNoType = -1;

// A text of the tables: the offset of its first unit in the library's text
// pool, where each text ends with a zero. The tables hold offsets and first
// indexes rather than pointers, so that a program's loader relocates none
// of their entries at its start.
using TypeLibraryText = uint32_t;
constexpr TypeLibraryText TypeLibraryNoText = 0xFFFFFFFF;

struct TypeLibraryParameter {
    TypeLibraryText name;
    VARTYPE vt;                     // automation form; VT_BYREF marks a pointer
    USHORT flags;                   // PARAMFLAG_*
    int32_t type;                   // the enumeration or interface behind vt, or TypeLibraryNoType
    VARTYPE defaultType;            // VT_BSTR, VT_I4 or VT_R8 with PARAMFLAG_FHASDEFAULT
    TypeLibraryText defaultValue;   // the default's text, converted to defaultType, then to vt
};

struct TypeLibraryFunction {
    TypeLibraryText name;
    MEMBERID memid;
    INVOKEKIND invkind;
    WORD flags;                     // FUNCFLAG_*
    // VT_HRESULT for interface methods (a retval parameter carries the
    // result); the result's type (VT_VOID for none) for dispinterface ones.
    VARTYPE returnType;
    int32_t returnTypeIndex;        // the library type behind returnType
    uint32_t firstParameter;        // in the library's parameters
    uint16_t parameterCount;
    TypeLibraryText helpString;
    DWORD helpContext;
};

struct TypeLibraryConstant {
    TypeLibraryText name;
    LONG value;
    TypeLibraryText helpString;
    DWORD helpContext;
};

struct TypeLibraryImplementedType {
    int32_t type;                   // index of an interface or dispinterface
    INT flags;                      // IMPLTYPEFLAG_*
};

struct TypeLibraryType {
    TypeLibraryText name;
    GUID guid;
    TYPEKIND kind;
    WORD flags;                     // TYPEFLAG_*
    TypeLibraryText helpString;
    DWORD helpContext;
    // The library interface this one derives from, or TypeLibraryNoType
    // when it derives from IDispatch or IUnknown directly.
    int32_t baseType;
    // Virtual slots before the first function: 7 below IDispatch, 3 below
    // IUnknown.
    uint16_t vtableBase;
    // Every function, those of library base interfaces first, from
    // firstFunction on in the library's functions.
    uint32_t firstFunction;
    uint16_t functionCount;
    uint32_t firstConstant;         // in the library's constants
    uint16_t constantCount;
    // From here on in the library's member indexes: the indexes of the
    // functions sorted by memid, then index; after them the members sorted
    // by name ignoring case (TypeLibraryIndex.h), then index: functions by
    // their index, constants by functionCount + theirs.
    uint32_t firstMemberIndex;
    // The interfaces of a coclass, in the library's implemented types.
    uint32_t firstImplementedType;
    uint16_t implementedTypeCount;
};

enum TypeLibraryNameKind : uint16_t {
    TypeLibraryTypeName,
    TypeLibraryFunctionName,
    TypeLibraryParameterName,
    TypeLibraryConstantName,
};

// A name of the library: a type's, or one of its functions', their
// parameters' or its constants'.
struct TypeLibraryName {
    TypeLibraryText name;
    uint16_t type;
    TypeLibraryNameKind kind;
    uint16_t member;                // the function or constant; 0 for a type's name
};

struct TypeLibraryTable {
    TypeLibraryText name;
    GUID guid;
    WORD majorVersion;
    WORD minorVersion;
    LCID lcid;
    WORD flags;                     // LIBFLAG_*
    TypeLibraryText helpString;
    TypeLibraryText helpFile;
    DWORD helpContext;
    const TypeLibraryType* types;
    uint16_t typeCount;
    // The indexes of the types sorted by GUID, then index.
    const uint16_t* typesByGuid;
    // Every name of every type, sorted by name ignoring case, then in the
    // order of the types and within a type: its name, each function with
    // its parameters, its constants.
    const TypeLibraryName* names;
    uint32_t nameCount;
    // The entries the types and functions index.
    const TypeLibraryFunction* functions;
    const TypeLibraryParameter* parameters;
    const TypeLibraryConstant* constants;
    const uint16_t* memberIndexes;
    const TypeLibraryImplementedType* implementedTypes;
    // One per type, null for a type not called through a virtual table;
    // null for a library without such types.
    const TypeLibraryInvoke* invokes;
    const char16_t* texts;
};

// The tables' entries as their readers see them.

inline const char16_t* TextOf(const TypeLibraryTable& library, TypeLibraryText text)
{
    return text == TypeLibraryNoText ? nullptr : library.texts + text;
}

// `count` entries of `entries` from `first` on; a table without such
// entries may have none at all.
template <class Entry>
std::span<const Entry> TypeLibraryEntries(const Entry* entries, uint32_t first, size_t count)
{
    return {count ? entries + first : entries, count};
}

inline std::span<const TypeLibraryFunction> FunctionsOf(const TypeLibraryTable& library, const TypeLibraryType& type)
{
    return TypeLibraryEntries(library.functions, type.firstFunction, type.functionCount);
}

inline std::span<const TypeLibraryParameter> ParametersOf(
    const TypeLibraryTable& library, const TypeLibraryFunction& function)
{
    return TypeLibraryEntries(library.parameters, function.firstParameter, function.parameterCount);
}

inline std::span<const TypeLibraryConstant> ConstantsOf(const TypeLibraryTable& library, const TypeLibraryType& type)
{
    return TypeLibraryEntries(library.constants, type.firstConstant, type.constantCount);
}

inline std::span<const TypeLibraryImplementedType> ImplementedTypesOf(
    const TypeLibraryTable& library, const TypeLibraryType& type)
{
    return TypeLibraryEntries(library.implementedTypes, type.firstImplementedType, type.implementedTypeCount);
}

inline std::span<const uint16_t> FunctionsByIdOf(const TypeLibraryTable& library, const TypeLibraryType& type)
{
    return TypeLibraryEntries(library.memberIndexes, type.firstMemberIndex, type.functionCount);
}

inline std::span<const uint16_t> MembersByNameOf(const TypeLibraryTable& library, const TypeLibraryType& type)
{
    return TypeLibraryEntries(library.memberIndexes, type.firstMemberIndex + type.functionCount,
        size_t{type.functionCount} + type.constantCount);
}

// The invoke function of `type`, one of the library's types; null for one
// not called through a virtual table.
inline TypeLibraryInvoke InvokeOf(const TypeLibraryTable& library, const TypeLibraryType& type)
{
    return library.invokes ? library.invokes[&type - library.types] : nullptr;
}
