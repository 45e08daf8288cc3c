#pragma once
// A type library as constant tables, the form the type library generator
// emits from a library source. The runtime (TypeLibrary.h) serves
// ITypeLib and ITypeInfo over these tables.
#include "platform/com/TypeInfo.h"

// Calls function number `function` (its index in the type's function table)
// of `instance`, the interface pointer of the type. `arguments` holds one
// variant per declared parameter, in declaration order, each already of the
// declared automation type (TYPEDESC form); pointer parameters carry the
// pointer in the by-reference member. Returns the method's HRESULT.
using TypeLibraryInvoke = HRESULT (*)(void* instance, UINT function, VARIANT* arguments);

constexpr int32_t TypeLibraryNoType = -1;

struct TypeLibraryParameter {
    const char16_t* name;
    VARTYPE vt;                     // automation form; VT_BYREF marks a pointer
    USHORT flags;                   // PARAMFLAG_*
    int32_t type;                   // the enumeration or interface behind vt, or TypeLibraryNoType
    VARTYPE defaultType;            // VT_BSTR, VT_I4 or VT_R8 with PARAMFLAG_FHASDEFAULT
    const char16_t* defaultValue;   // the default's text, converted to defaultType, then to vt
};

struct TypeLibraryFunction {
    const char16_t* name;
    MEMBERID memid;
    INVOKEKIND invkind;
    WORD flags;                     // FUNCFLAG_*
    // VT_HRESULT for interface methods (a retval parameter carries the
    // result); the result's type (VT_VOID for none) for dispinterface ones.
    VARTYPE returnType;
    int32_t returnTypeIndex;        // the library type behind returnType
    const TypeLibraryParameter* parameters;
    uint16_t parameterCount;
    const char16_t* helpString;
    DWORD helpContext;
};

struct TypeLibraryConstant {
    const char16_t* name;
    LONG value;
    const char16_t* helpString;
    DWORD helpContext;
};

struct TypeLibraryImplementedType {
    int32_t type;                   // index of an interface or dispinterface
    INT flags;                      // IMPLTYPEFLAG_*
};

struct TypeLibraryType {
    const char16_t* name;
    GUID guid;
    TYPEKIND kind;
    WORD flags;                     // TYPEFLAG_*
    const char16_t* helpString;
    DWORD helpContext;
    // The library interface this one derives from, or TypeLibraryNoType
    // when it derives from IDispatch or IUnknown directly.
    int32_t baseType;
    // Virtual slots before the first function: 7 below IDispatch, 3 below
    // IUnknown.
    uint16_t vtableBase;
    // Every function, those of library base interfaces first.
    const TypeLibraryFunction* functions;
    uint16_t functionCount;
    // The indexes of the functions sorted by memid, then index.
    const uint16_t* functionsById;
    const TypeLibraryConstant* constants;
    uint16_t constantCount;
    // The members sorted by name ignoring case (TypeLibraryIndex.h), then
    // index: functions by their index, constants by functionCount + theirs.
    const uint16_t* membersByName;
    // The interfaces of a coclass.
    const TypeLibraryImplementedType* implementedTypes;
    uint16_t implementedTypeCount;
    // Null for types that are not called through a virtual table.
    TypeLibraryInvoke invoke;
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
    const char16_t* name;
    uint16_t type;
    TypeLibraryNameKind kind;
    uint16_t member;                // the function or constant; 0 for a type's name
};

struct TypeLibraryTable {
    const char16_t* name;
    GUID guid;
    WORD majorVersion;
    WORD minorVersion;
    LCID lcid;
    WORD flags;                     // LIBFLAG_*
    const char16_t* helpString;
    const char16_t* helpFile;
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
};
