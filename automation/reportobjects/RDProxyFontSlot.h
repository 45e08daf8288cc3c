#pragma once
// The font object a report object's automation object hands out (a field's
// or a text's Font; a chart has one slot per font it shows) with the sink
// advised on it, so that a client's change to the font reaches the report
// object through the proxy's applyClientFont.
#include "platform/com/OleFont.h"

#include <cstdint>

class CMFontEventSink;
class RDReportObjectProxy;

class RDProxyFontSlot {
public:
    // `number` tells the proxy which of its fonts changed (0 for kinds with
    // one).
    explicit RDProxyFontSlot(RDReportObjectProxy& proxy, int32_t number = 0) : m_proxy(proxy), m_number(number) {}
    RDProxyFontSlot(const RDProxyFontSlot&) = delete;
    RDProxyFontSlot& operator=(const RDProxyFontSlot&) = delete;
    // Unadvises the sink, releases the font and the sink.
    ~RDProxyFontSlot();

    // Replaces the font (none empties the slot); the slot takes a reference
    // of its own. The font already held: S_OK, nothing done. A failed
    // unadvise keeps the old font and answers its HRESULT; a failed advise
    // leaves the slot empty and answers its HRESULT.
    HRESULT attachFont(IFont* font);
    // The font held, without a reference; none when empty.
    IFont* getFont() const { return m_font; }

    // The sink's entry: the held font applied to the report object (S_OK
    // when no logical font can be made of it); E_POINTER for an orphan.
    HRESULT fontChanged();

private:
    HRESULT detachFont();

    RDReportObjectProxy& m_proxy;
    int32_t m_number;
    IFont* m_font = nullptr;
    // Made on the first attach, kept until the slot goes.
    CMFontEventSink* m_sink = nullptr;
    DWORD m_cookie = 0;
};
