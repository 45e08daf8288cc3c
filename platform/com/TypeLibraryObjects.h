#pragma once
// The library and type objects served over generated tables, and the
// helpers their members share. Internal to platform/com.
#include "platform/com/ComObject.h"
#include "platform/com/TypeLibraryTable.h"

#include <memory>
#include <vector>

class TypeLibraryObject;

// References of a library made at run time to types of other libraries
// (CreateTypeLib.h): HREFTYPE values from ForeignTypeReferenceBase on; the
// made library's tables live as long as this keeper.
constexpr HREFTYPE ForeignTypeReferenceBase = 0x10000;
struct TypeLibraryReferences {
    virtual ~TypeLibraryReferences() = default;
    // The referenced type `number` (its HREFTYPE less the base), with a
    // reference for the caller.
    virtual HRESULT referencedType(HREFTYPE number, ITypeInfo** typeInfo) = 0;
};

// Constants of an enumeration have the member ids base + their index.
constexpr MEMBERID ConstantMemberIdBase = 0x40000000;

class TypeInfoObject final : public ITypeInfo {
public:
    TypeInfoObject(TypeLibraryObject& library, UINT index);

    // A type shares the reference count of its library.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeAttr(TYPEATTR** attributes) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** description) override;
    HRESULT GetVarDesc(UINT index, VARDESC** description) override;
    HRESULT GetNames(MEMBERID member, BSTR* names, UINT maxNames, UINT* count) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* refType) override;
    HRESULT GetImplTypeFlags(UINT index, INT* flags) override;
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
    HRESULT Invoke(void* instance, MEMBERID member, WORD flags, DISPPARAMS* parameters, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) override;
    HRESULT GetDocumentation(MEMBERID member, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) override;
    HRESULT GetRefTypeInfo(HREFTYPE refType, ITypeInfo** typeInfo) override;
    HRESULT GetContainingTypeLib(ITypeLib** typeLib, UINT* index) override;
    void ReleaseTypeAttr(TYPEATTR* attributes) override;
    void ReleaseFuncDesc(FUNCDESC* description) override;
    void ReleaseVarDesc(VARDESC* description) override;

    const TypeLibraryType& type() const;

private:
    TypeLibraryObject& m_library;
    const UINT m_index;
};

class TypeLibraryObject final : public ComObject<ComInterface<ITypeLib, IID_ITypeLib>> {
public:
    explicit TypeLibraryObject(const TypeLibraryTable& table, std::shared_ptr<TypeLibraryReferences> keeper = {});

    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** typeInfo) override;
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** typeInfo) override;
    HRESULT GetLibAttr(TLIBATTR** attributes) override;
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) override;
    HRESULT IsName(LPOLESTR name, ULONG hashValue, BOOL* found) override;
    HRESULT FindName(LPOLESTR name, ULONG hashValue, ITypeInfo** typeInfos, MEMBERID* members, USHORT* found) override;
    void ReleaseTLibAttr(TLIBATTR* attributes) override;

    const TypeLibraryTable& table() const { return m_table; }
    // The type object at `index` (below the table's count, which grows
    // while a made library gains types), without a reference.
    TypeInfoObject* typeInfo(UINT index);
    // A type of this library or, from ForeignTypeReferenceBase on, one
    // another library's that this one references.
    HRESULT referencedType(HREFTYPE refType, ITypeInfo** typeInfo);

private:
    ~TypeLibraryObject() override = default;

    const TypeLibraryTable& m_table;
    const std::shared_ptr<TypeLibraryReferences> m_keeper;
    std::vector<std::unique_ptr<TypeInfoObject>> m_typeInfos;
};

// How callers see a function: the parameters they pass, and the retval
// parameter (none for dispinterfaces) whose value is the result.
struct FunctionView {
    UINT visible;
    const TypeLibraryParameter* retval;
};
FunctionView ViewOfFunction(
    const TypeLibraryTable& library, const TypeLibraryType& type, const TypeLibraryFunction& function);

// Names of the library are compared ignoring case.
bool NamesEqual(const char16_t* name, const char16_t* other);

// The default of a parameter with PARAMFLAG_FHASDEFAULT, of its default type.
HRESULT MakeDefaultValue(const TypeLibraryTable& library, const TypeLibraryParameter& parameter, VARIANT& value);

// ITypeInfo::Invoke over the tables.
HRESULT InvokeTableMember(const TypeLibraryTable& library, const TypeLibraryType& type, void* instance, MEMBERID member, WORD flags,
    DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception, UINT* argumentError);
