#pragma once
// Type libraries made at run time, in their least form: types, their
// functions, constants and implemented types are added through
// ICreateTypeInfo, and the library is served, while it is being made, by the
// same runtime that serves the generated tables (TypeLibrary.h): each
// change lays the library out again as tables of the generated shape.
// Libraries made here live in memory only; they are never saved.
#include "platform/com/TypeInfo.h"

constexpr IID IID_ICreateTypeInfo = {0x00020405, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_ICreateTypeLib = {0x00020406, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_ICreateTypeInfo2 = {0x0002040E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_ICreateTypeLib2 = {0x0002040F, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr HRESULT TYPE_E_NAMECONFLICT = MakeHResult(0x8002802Du);
constexpr HRESULT TYPE_E_WRONGTYPEKIND = MakeHResult(0x8002802Au);

// A type being made. Queried for ITypeInfo it answers the type as the
// library serves it.
struct ICreateTypeInfo : IUnknown {
    virtual HRESULT SetGuid(REFGUID guid) = 0;
    virtual HRESULT SetTypeFlags(UINT flags) = 0;
    // A reference, usable in descriptions and AddImplType, to `typeInfo`,
    // a type of this library or of another.
    virtual HRESULT AddRefTypeInfo(ITypeInfo* typeInfo, HREFTYPE* refType) = 0;
    // Inserts a function at `index` (at most the function count). Types in
    // the description are references of this library.
    virtual HRESULT AddFuncDesc(UINT index, FUNCDESC* description) = 0;
    // The interfaces of a coclass; an interface's base at index 0.
    virtual HRESULT AddImplType(UINT index, HREFTYPE refType) = 0;
    virtual HRESULT SetImplTypeFlags(UINT index, INT flags) = 0;
    // Inserts a constant (VAR_CONST of a value convertible to VT_I4).
    virtual HRESULT AddVarDesc(UINT index, VARDESC* description) = 0;
    // The function's name, then its parameters'.
    virtual HRESULT SetFuncAndParamNames(UINT index, LPOLESTR* names, UINT count) = 0;
    virtual HRESULT SetVarName(UINT index, LPOLESTR name) = 0;
    // Checks the type: every function and constant named, no two functions
    // of one id with the same kind of call.
    virtual HRESULT LayOut() = 0;

protected:
    ~ICreateTypeInfo() = default;
};

struct ICreateTypeInfo2 : ICreateTypeInfo {
    virtual HRESULT DeleteFuncDesc(UINT index) = 0;
    // Deletes the function with `member` and `kind`.
    virtual HRESULT DeleteFuncDescByMemId(MEMBERID member, INVOKEKIND kind) = 0;

protected:
    ~ICreateTypeInfo2() = default;
};

struct ICreateTypeLib : IUnknown {
    // A new type at the end of the library; TYPE_E_NAMECONFLICT when a type
    // of that name (ignoring case) exists.
    virtual HRESULT CreateTypeInfo(LPOLESTR name, TYPEKIND kind, ICreateTypeInfo** typeInfo) = 0;
    virtual HRESULT SetName(LPOLESTR name) = 0;
    virtual HRESULT SetVersion(WORD major, WORD minor) = 0;
    virtual HRESULT SetGuid(REFGUID guid) = 0;
    virtual HRESULT SetLcid(LCID locale) = 0;

protected:
    ~ICreateTypeLib() = default;
};

struct ICreateTypeLib2 : ICreateTypeLib {
    // The library as it stands, served as ITypeLib (as is QueryInterface
    // for IID_ITypeLib).
    virtual HRESULT GetTypeLib(ITypeLib** typeLib) = 0;

protected:
    ~ICreateTypeLib2() = default;
};

// A new empty library for `kind`; `file` names it (it is never written).
HRESULT CreateTypeLib2(SYSKIND kind, LPCOLESTR file, ICreateTypeLib2** typeLib);
