#pragma once
// The framework's command target: the root of objects that hand out
// component interfaces. It keeps the object's reference count, answers
// interface requests from its interface map and can offer a dispatch
// interface whose calls go to two virtual hooks.
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CObject.h"

// The base of a nested interface part: the part keeps a pointer to the
// object it belongs to, given when the object constructs it, so outer()
// needs no address arithmetic. A part is written as
//     struct XThing final : IThing, CInterfacePart<CMyTarget> {
//         using CInterfacePart::CInterfacePart;
//         LUMORA_INTERFACE_PART_UNKNOWN(CMyTarget)
//         ... the methods of IThing, reaching the object through outer() ...
//     };
//     XThing m_xThing{this};
// and the object answers IID_IThing with &m_xThing in its GetInterfaceHook.
template <typename Outer>
class CInterfacePart {
public:
    explicit CInterfacePart(Outer* outer) : m_pOuter(outer) {}
    CInterfacePart(const CInterfacePart&) = delete;
    CInterfacePart& operator=(const CInterfacePart&) = delete;

    Outer* outer() const { return m_pOuter; }

private:
    Outer* const m_pOuter;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // The counted interface of the object: AddRef and Release of every part
    // come here. The count starts at 1; when Release brings it to 0,
    // OnFinalRelease runs.
    DWORD InternalAddRef();
    DWORD InternalRelease();
    // Looks `iid` up in the interface map; the found part gets a reference.
    HRESULT InternalQueryInterface(REFIID iid, void** object);

    // Without aggregation the external forms are the internal ones.
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    HRESULT ExternalQueryInterface(REFIID iid, void** object);

    // The part answering `iid`, without a reference; null when the map has
    // none. IUnknown is answered by the map's first part.
    void* GetInterface(REFIID iid);

    // Makes the object answer IDispatch with its dispatch part.
    void EnableAutomation();
    // The dispatch part (null unless automation is enabled), with a
    // reference when `addRef` is set.
    IDispatch* GetIDispatch(BOOL addRef);
    // The object behind a dispatch part of this framework; null for others.
    static CCmdTarget* FromIDispatch(IDispatch* dispatch);

    // Deletes the object (through deleteHeld); derived classes that outlive
    // their references override it.
    virtual void OnFinalRelease();
    // Deletes the object with its count held high: what its destruction
    // takes and gives back (a lock of a document, a record's reference)
    // then never releases it, and deletes it, a second time.
    void deleteHeld();

    LONG m_dwRef = 1;

protected:
    // The interface map: the part that answers `iid`, or null. Overrides
    // answer their own interfaces (IUnknown with their first part) and chain
    // to their base for the rest. The base answers IUnknown and IDispatch
    // with the dispatch part once automation is enabled.
    virtual void* GetInterfaceHook(REFIID iid);

    // The dispatch part's calls. The base has no type information and no
    // members: DISP_E_UNKNOWNNAME and DISP_E_MEMBERNOTFOUND.
    virtual HRESULT OnGetTypeInfoCount(UINT* count);
    virtual HRESULT OnGetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo);
    virtual HRESULT OnGetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids);
    virtual HRESULT OnInvoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError);

private:
    struct XDispatch final : IDispatch, CInterfacePart<CCmdTarget> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetTypeInfoCount(UINT* count) override;
        HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) override;
        HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
        HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
            EXCEPINFO* exception, UINT* argumentError) override;
        CCmdTarget* owner();
    };
    XDispatch m_xDispatch;
    bool m_automationEnabled = false;
};

// Declares a nested interface part X<name> implementing `interface_name`
// whose IUnknown methods go to the outer object's external count; the part
// reaches its outer object through outer().
#define LUMORA_INTERFACE_PART_UNKNOWN(outer_class) \
    HRESULT QueryInterface(REFIID iid, void** object) override { return outer()->ExternalQueryInterface(iid, object); } \
    ULONG AddRef() override { return outer()->ExternalAddRef(); } \
    ULONG Release() override { return outer()->ExternalRelease(); }
