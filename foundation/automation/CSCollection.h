#pragma once
// The base of the automation collections: the standard enumerator over
// three operations each collection supplies (a clone, the count and the
// item at a 1-based position). The enumeration position belongs to the
// collection object, so enumerating it again without Reset continues where
// the last enumeration stopped. Collections are made per request and own
// nothing of the model.
#include "foundation/automation/CSDualWrapperObject.h"
#include "platform/com/IEnumVARIANT.h"

class CSCollection : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CSCollection)
public:
    explicit CSCollection(CSDoc* document = nullptr) : CSDualWrapperObject(document) {}

    // A new collection of the same kind over the same data, already holding
    // one client reference (addRefAndLock); null when memory runs out.
    virtual CSCollection* createClone() = 0;
    virtual int32_t getCount() = 0;
    // The item at `position` (1 to getCount) with a reference for the
    // caller; null when it cannot be made.
    virtual IDispatch* getItemDispatch(int32_t position) = 0;

    // The enumerator part (no reference added).
    IEnumVARIANT* getEnumerator() { return &m_xEnumVARIANT; }
    // A `_NewEnum`: the enumerator of a new clone, whose one reference
    // becomes the caller's; E_POINTER without a place, E_OUTOFMEMORY.
    HRESULT newEnumerator(IUnknown** enumerator);
    // 0 before the first item, n after the n-th.
    int32_t getPosition() const { return m_position; }

protected:
    // IEnumVARIANT with the enumerator part.
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XEnumVARIANT final : IEnumVARIANT, CInterfacePart<CSCollection> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // Without `fetched` only a count of 0 or 1 is allowed
        // (E_INVALIDARG); E_UNEXPECTED when an item cannot be made, the
        // variants filled before it staying filled.
        HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override;
        HRESULT Skip(ULONG count) override;
        HRESULT Reset() override;
        // The clone's enumerator, at the beginning; E_OUTOFMEMORY without one.
        HRESULT Clone(IEnumVARIANT** clone) override;
    };

    int32_t m_position = 0;
    XEnumVARIANT m_xEnumVARIANT{this};
};
