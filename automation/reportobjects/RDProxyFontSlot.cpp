/*
 * Keeps one font for a report-object proxy and subscribes to its property changes. attachFont
 * connects a sink to the font and stores the font with the cookie of that connection; detachFont
 * undoes both. handOutFont gives clients the held font, and fontChanged translates it into a
 * logical font for the proxy to apply.
 */
#include "automation/reportobjects/RDProxyFontSlot.h"

#include "automation/reportobjects/CMFontEventSink.h"
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoints.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

#include <new>

HRESULT FindFontConnectionPoint(IUnknown& font, ComPtr<IConnectionPoint>& point)
{
    ComPtr<IConnectionPointContainer> container;
    const HRESULT found
        = font.QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.out()));
    if (FAILED(found))
        return found;
    return container->FindConnectionPoint(IID_IPropertyNotifySink, point.out());
}

RDProxyFontSlot::~RDProxyFontSlot()
{
    (void)detachFont();
    if (m_font) {
        // The font would not let the sink go: it keeps a sink that reaches
        // nothing.
        m_font->Release();
        m_font = nullptr;
    }
    // The sink was made with a pointer to this slot, and a font may still hold a reference to it,
    // so it is cut off before it is released.
    if (m_sink) {
        m_sink->detach();
        m_sink->Release();
    }
}

HRESULT RDProxyFontSlot::detachFont()
{
    if (!m_font)
        return S_OK;
    ComPtr<IConnectionPoint> point;
    HRESULT result = FindFontConnectionPoint(*m_font, point);
    if (SUCCEEDED(result))
        result = point->Unadvise(m_cookie);
    // Nothing has been altered yet, so after a failed Unadvise the font, its reference and the
    // cookie still belong together and the call can be repeated.
    if (FAILED(result))
        return result;
    m_font->Release();
    m_font = nullptr;
    m_cookie = 0;
    return S_OK;
}

HRESULT RDProxyFontSlot::attachFont(IFontDisp* font)
{
    // Without this test, attaching the held font again would first release it, perhaps for the
    // last time.
    if (font == m_font)
        return S_OK;
    if (const HRESULT detached = detachFont(); FAILED(detached))
        return detached;
    if (!font)
        return S_OK;
    // One sink is made on first need and serves later fonts too.
    if (!m_sink) {
        m_sink = new (std::nothrow) CMFontEventSink(this);
        if (!m_sink)
            return E_OUTOFMEMORY;
    }
    ComPtr<IConnectionPoint> point;
    HRESULT result = FindFontConnectionPoint(*font, point);
    DWORD cookie = 0;
    if (SUCCEEDED(result))
        result = point->Advise(m_sink, &cookie);
    // The former font is already gone here, so a failed Advise leaves the slot empty.
    if (FAILED(result))
        return result;
    font->AddRef();
    m_font = font;
    m_cookie = cookie;
    return S_OK;
}

HRESULT RDProxyFontSlot::attachFontOf(IUnknown* font)
{
    if (!font)
        return E_POINTER;
    ComPtr<IFontDisp> face;
    if (const HRESULT asked = font->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(face.out())); FAILED(asked))
        return asked;
    return attachFont(face.get());
}

HRESULT RDProxyFontSlot::handOutFont(const LogicalFont* makeFrom, IFontDisp** font)
{
    if (!font)
        return E_POINTER;
    *font = nullptr;
    // makeFrom counts only while no font is held; afterwards each client gets the same object.
    if (!m_font) {
        if (!makeFrom)
            return E_FAIL;
        // adopt takes over the reference from creation without adding one. It ends with this
        // block, leaving the slot's own.
        const ComPtr<IFont> made = ComPtr<IFont>::adopt(makeFrom->createOleFont());
        if (!made)
            return E_OUTOFMEMORY;
        if (const HRESULT attached = attachFontOf(made.get()); FAILED(attached))
            return attached;
    }
    m_font->AddRef();
    *font = m_font;
    return S_OK;
}

HRESULT RDProxyFontSlot::fontChanged()
{
    RDReportObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = m_proxy.reachObject(object, document); FAILED(reached))
        return reached;
    if (!m_font)
        return S_OK;
    ComPtr<IFont> font;
    if (const HRESULT asked = m_font->QueryInterface(IID_IFont, reinterpret_cast<void**>(font.out())); FAILED(asked))
        return asked;
    // The fonts are the main report's, shared by its subreports.
    RDReportDefinition* definition = document->getTopLevelReportDocument()->getReportDefinition();
    // If the definition, the manager or the matching font is missing, the change is dropped and
    // S_OK returned.
    FontManager* fonts = definition ? definition->getFontManager() : nullptr;
    LogicalFont* logical = fonts ? fonts->getFontFromOleFont(font.get()) : nullptr;
    if (!logical)
        return S_OK;
    return m_proxy.applyClientFont(m_number, *logical);
}
