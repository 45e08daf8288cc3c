#pragma once
// The sink a report object's automation object advises on the font object
// it hands out: a client's change to that font (through IFont) reaches the
// report object. It never vetoes a change. It holds its font slot by plain
// pointer; the slot detaches it before it goes, after which a late change
// answers E_POINTER.
#include "platform/com/IPropertyNotifySink.h"

#include <cstdint>

class RDProxyFontSlot;

class CMFontEventSink final : public IPropertyNotifySink {
public:
    // Made with one reference, the slot's.
    explicit CMFontEventSink(RDProxyFontSlot* slot) : m_slot(slot) {}
    CMFontEventSink(const CMFontEventSink&) = delete;
    CMFontEventSink& operator=(const CMFontEventSink&) = delete;

    // IPropertyNotifySink and IUnknown; counted plainly (apartment-bound).
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // Whatever property changed, the font as it now stands goes to the
    // report object.
    HRESULT OnChanged(DISPID dispid) override;
    HRESULT OnRequestEdit(DISPID dispid) override;

    // The slot is going: later changes reach nothing.
    void detach() { m_slot = nullptr; }

private:
    ~CMFontEventSink() = default;

    RDProxyFontSlot* m_slot;
    uint32_t m_references = 1;
};
