#pragma once
// The font object a report object's automation object hands out (a field's
// or a text's Font; a chart has one slot per font it shows) with the sink
// advised on it, so that a client's change to the font reaches the report
// object through the proxy's applyClientFont. The font object is the OLE
// font's IFontDisp, as the Font members hand it out and take it.
#include "platform/com/ComPtr.h"
#include "platform/com/OleFont.h"

#include <cstdint>

class CMFontEventSink;
class LogicalFont;
class RDReportObjectProxy;
struct IConnectionPoint;

// The font object's IPropertyNotifySink connection point, with a reference.
HRESULT FindFontConnectionPoint(IUnknown& font, ComPtr<IConnectionPoint>& point);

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
    HRESULT attachFont(IFontDisp* font);
    // attachFont with the IFontDisp of `font` (a client's font object, or
    // one just made); the query's HRESULT, nothing changed, when it answers
    // none; E_POINTER for none.
    HRESULT attachFontOf(IUnknown* font);
    // The font held, without a reference; none when empty.
    IFontDisp* getFont() const { return m_font; }
    // What a Font get answers: the held font with a reference for the
    // caller in *font (null first). An empty slot first attaches an OLE
    // font made of `makeFrom` (E_FAIL without one, E_OUTOFMEMORY when none
    // can be made, an attach failure's HRESULT); later calls answer the
    // same object. E_POINTER for a null `font`.
    HRESULT handOutFont(const LogicalFont* makeFrom, IFontDisp** font);

    // The sink's entry: the held font applied to the report object (S_OK
    // when no logical font can be made of it); E_POINTER for an orphan.
    HRESULT fontChanged();

private:
    HRESULT detachFont();

    RDReportObjectProxy& m_proxy;
    int32_t m_number;
    IFontDisp* m_font = nullptr;
    // Made on the first attach, kept until the slot goes.
    CMFontEventSink* m_sink = nullptr;
    DWORD m_cookie = 0;
};
