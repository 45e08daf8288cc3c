#pragma once
// The sink a chart's automation object advises on each font object it hands
// out or takes: a client's change to that font (through IFont) becomes the
// chart's font of the slot. It never vetoes a change. It holds the proxy by
// plain pointer; the proxy detaches it before it goes, after which a late
// change answers E_POINTER.
#include "platform/com/IPropertyNotifySink.h"

#include <atomic>
#include <cstdint>

class RDChartObjectProxy;

class CMChartFontEventSink final : public IPropertyNotifySink {
public:
    // Made with one reference, the proxy's.
    CMChartFontEventSink(RDChartObjectProxy* proxy, int32_t slot) : m_proxy(proxy), m_slot(slot) {}
    CMChartFontEventSink(const CMChartFontEventSink&) = delete;
    CMChartFontEventSink& operator=(const CMChartFontEventSink&) = delete;

    // IPropertyNotifySink and IUnknown. The count is atomic: a font object
    // may be released from another thread than the proxy's.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // Whatever property changed, the font as it now stands goes to the
    // chart, under the automation mutex.
    HRESULT OnChanged(DISPID dispid) override;
    HRESULT OnRequestEdit(DISPID dispid) override;

    // The proxy is going: later changes reach nothing.
    void detach() { m_proxy.store(nullptr); }

private:
    ~CMChartFontEventSink() = default;

    std::atomic<RDChartObjectProxy*> m_proxy;
    int32_t m_slot;
    std::atomic<uint32_t> m_references{1};
};
