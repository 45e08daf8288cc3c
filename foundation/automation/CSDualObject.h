#pragma once
// Automation objects with a dual interface: the engine recognises its own
// objects behind interface pointers through a private interface, and the
// dispatch half of every dual interface goes through the type information
// of the module's type library.
#include "foundation/automation/CSCOMObject.h"

struct ITypeInfo;
class CSDualObject;

constexpr IID IID_ICSDualObject = {0xA81D1BB6, 0xFE92, 0x4BE9, {0x9B, 0x1F, 0xBC, 0xDE, 0x76, 0xA4, 0x6C, 0x12}};

// The private interface of the engine's dual objects.
struct ICSDualObject : IUnknown {
    // The object that implements the interface; no reference is added.
    virtual CSDualObject* getDualObject() = 0;

protected:
    ~ICSDualObject() = default;
};

class CSDualObject : public CSCOMObject {
    DECLARE_DYNAMIC(CSDualObject)
public:
    CSDualObject();
    ~CSDualObject() override;

    // The IID of the object's dual interface in the type library; GUID_NULL
    // (none) in the base.
    virtual GUID getDualIID() const;
    // The part registered for IDispatch in the interface map.
    IDispatch* getIDispatch(BOOL addRef) override;

    // The dual object behind an interface pointer; null for null and for
    // objects of other components.
    static CSDualObject* fromInterface(IUnknown* object);

    // The type information of `part` (getDualIID when null) for `locale`,
    // with a reference; null when there is no IID or the module has no
    // information for it.
    ITypeInfo* getTypeInfo(LCID locale, const IID* part = nullptr);

    // The dispatch calls of a dual part (see CSDualPart). `instance` is the
    // dual interface on which the type information calls the member;
    // `part` the IID of that interface, null for the object's dual one.
    HRESULT GetTypeInfoCount(UINT* count);
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo, const IID* part = nullptr);
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids,
        const IID* part = nullptr);
    HRESULT Invoke(void* instance, DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError, const IID* part = nullptr);

protected:
    // IUnknown and the private interface with the dual part.
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XDualObject final : ICSDualObject, CInterfacePart<CSDualObject> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        CSDualObject* getDualObject() override;
    };
    XDualObject m_xDualObject{this};
};

// The dual part of a derived class: a nested part implementing a generated
// dual interface `IThing : IDispatch`. Its IUnknown methods take the
// outer object's locking references, its IDispatch methods go to the outer
// type information of its own interface (the object's dual one when the
// type library does not declare it); the derived part writes only the
// interface's own methods:
//     struct XThing final : CSDualPart<CMThing, IThing> {
//         using CSDualPart::CSDualPart;
//         HRESULT get_Name(BSTR* value) override;
//     } m_xThing{this};
// and the outer class answers IID_IThing and IID_IDispatch with &m_xThing.
template <class Outer, class Interface>
struct CSDualPart : Interface, CInterfacePart<Outer> {
    explicit CSDualPart(Outer* outer) : CInterfacePart<Outer>(outer) {}

    HRESULT QueryInterface(REFIID iid, void** object) override { return dual()->queryInterfaceAndLock(iid, object); }
    ULONG AddRef() override { return dual()->addRefAndLock(); }
    ULONG Release() override { return dual()->ExternalRelease(); }

    HRESULT GetTypeInfoCount(UINT* count) override { return dual()->GetTypeInfoCount(count); }
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) override
    {
        return dual()->GetTypeInfo(index, locale, typeInfo, InterfaceIdOf<Interface>);
    }
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return dual()->GetIDsOfNames(iid, names, count, locale, ids, InterfaceIdOf<Interface>);
    }
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) override
    {
        return dual()->Invoke(static_cast<Interface*>(this), member, iid, locale, flags, parameters, result,
            exception, argumentError, InterfaceIdOf<Interface>);
    }

protected:
    ~CSDualPart() = default;

private:
    CSDualObject* dual() const { return this->outer(); }
};
