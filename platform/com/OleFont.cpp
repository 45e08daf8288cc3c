/*
 * Keeps a font's description in one FontValues and serves it through the early-bound IFont, the
 * late-bound IFontDisp and a connection point for property sinks. OleCreateFontIndirect checks a
 * description, copies it and builds the object. Late-bound calls go out to the font dispatch
 * helpers, which call back into the same getters and setters, so both faces share the stored
 * values. Each setter stores first and then passes through changed, which tells the sinks. The
 * connection point is a member of the font and shares its reference count.
 */
#include "platform/com/OleFont.h"

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/OleFontDispatch.h"
#include "platform/com/PropertyNotifySinks.h"
#include "platform/com/TypeInfo.h"

#include <new>
#include <string>

namespace {

constexpr SHORT BoldWeight = 700;
constexpr SHORT NormalWeight = 400;

// Needed by the defaulted comparison in FontValues. Currency counts ten-thousandths, so 12 points
// is 120000 in int64 and sizes compare exactly.
bool operator==(const CY& a, const CY& b)
{
    return a.int64 == b.int64;
}

// The whole description of a font: creation, Clone and IsEqual handle it as a unit. A field added
// here joins the copy and the comparison by itself, but IsEqual must also read it from the other
// font.
struct FontValues {
    std::u16string name;
    CY size{};
    SHORT weight = NormalWeight;
    SHORT charset = 0;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const FontValues&) const = default;
};

// Its property sinks hear every put, after the value is stored, whether it
// came through IFont or IFontDisp.
class OleFontObject final : public ComObject<ComInterface<IFont, IID_IFont>,
                                ComInterface<IConnectionPointContainer, IID_IConnectionPointContainer>,
                                ComInterface<IFontDisp, IID_IFontDisp, IID_IDispatch>> {
public:
    explicit OleFontObject(FontValues values) : m_values(std::move(values)) {}

    HRESULT get_Name(BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = SysAllocStringLen(m_values.name.data(), static_cast<UINT>(m_values.name.size()));
        // Even an empty name yields a non-null string, so null here means the allocation failed.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT put_Name(BSTR name) override
    {
        if (!name)
            return E_INVALIDARG;
        // Takes the length from the string itself, so embedded nulls are kept.
        m_values.name.assign(name, SysStringLen(name));
        return changed(DISPID_FONT_NAME);
    }
    HRESULT get_Size(CY* size) override { return copyOut(m_values.size, size); }
    HRESULT put_Size(CY size) override
    {
        m_values.size = size;
        return changed(DISPID_FONT_SIZE);
    }
    HRESULT get_Bold(BOOL* bold) override
    {
        if (!bold)
            return E_POINTER;
        *bold = m_values.weight >= BoldWeight ? TRUE : FALSE;
        return S_OK;
    }
    HRESULT put_Bold(BOOL bold) override
    {
        // Bold is not stored: a weight of 900 becomes 700 when Bold is set, and 400 when it is
        // cleared. The sinks hear the Bold dispid, not the weight's, though the weight is what
        // changes.
        m_values.weight = bold ? BoldWeight : NormalWeight;
        return changed(DISPID_FONT_BOLD);
    }
    HRESULT get_Italic(BOOL* italic) override { return copyOut(m_values.italic, italic); }
    HRESULT put_Italic(BOOL italic) override
    {
        // Any nonzero BOOL becomes true, so values such as 1 and -1 compare equal later.
        m_values.italic = italic != FALSE;
        return changed(DISPID_FONT_ITALIC);
    }
    HRESULT get_Underline(BOOL* underline) override { return copyOut(m_values.underline, underline); }
    HRESULT put_Underline(BOOL underline) override
    {
        m_values.underline = underline != FALSE;
        return changed(DISPID_FONT_UNDER);
    }
    HRESULT get_Strikethrough(BOOL* strikethrough) override { return copyOut(m_values.strikethrough, strikethrough); }
    HRESULT put_Strikethrough(BOOL strikethrough) override
    {
        m_values.strikethrough = strikethrough != FALSE;
        return changed(DISPID_FONT_STRIKE);
    }
    HRESULT get_Weight(SHORT* weight) override { return copyOut(m_values.weight, weight); }
    HRESULT put_Weight(SHORT weight) override
    {
        m_values.weight = weight;
        return changed(DISPID_FONT_WEIGHT);
    }
    HRESULT get_Charset(SHORT* charset) override { return copyOut(m_values.charset, charset); }
    HRESULT put_Charset(SHORT charset) override
    {
        m_values.charset = charset;
        return changed(DISPID_FONT_CHARSET);
    }

    // Only the values are copied; the clone starts with no sinks and has its own connection point,
    // and its initial reference goes to the caller.
    HRESULT Clone(IFont** clone) override
    {
        if (!clone)
            return E_POINTER;
        *clone = new (std::nothrow) OleFontObject(m_values);
        return *clone ? S_OK : E_OUTOFMEMORY;
    }

    // Reads the other font through its interface, since it may be another implementation, and
    // treats a getter that fails as a difference, not an error. Bold is not asked for, because it
    // follows from the weight.
    HRESULT IsEqual(IFont* other) override
    {
        if (!other)
            return E_POINTER;
        FontValues theirs;
        BSTR name = nullptr;
        BOOL italic = FALSE;
        BOOL underline = FALSE;
        BOOL strikethrough = FALSE;
        if (FAILED(other->get_Name(&name)))
            return S_FALSE;
        theirs.name.assign(name, SysStringLen(name));
        SysFreeString(name);
        if (FAILED(other->get_Size(&theirs.size)) || FAILED(other->get_Weight(&theirs.weight)) ||
            FAILED(other->get_Charset(&theirs.charset)) || FAILED(other->get_Italic(&italic)) ||
            FAILED(other->get_Underline(&underline)) || FAILED(other->get_Strikethrough(&strikethrough)))
            return S_FALSE;
        theirs.italic = italic != FALSE;
        theirs.underline = underline != FALSE;
        theirs.strikethrough = strikethrough != FALSE;
        return theirs == m_values ? S_OK : S_FALSE;
    }

    // The face has no type information: its names are the properties'.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) override
    {
        if (typeInfo)
            *typeInfo = nullptr;
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (iid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        return GetFontDispatchIds(names, count, ids);
    }
    HRESULT Invoke(DISPID member, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
        EXCEPINFO*, UINT* argumentError) override
    {
        if (iid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        // Passes this object as an IFont, so a late-bound put runs the same setter as an
        // early-bound one and is announced once.
        return InvokeFontProperty(*this, member, flags, parameters, result, argumentError);
    }

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override
    {
        if (points)
            *points = nullptr;
        return E_NOTIMPL;
    }
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (iid != IID_IPropertyNotifySink)
            return CONNECT_E_NOCONNECTION;
        // The reference is counted on the font, so holding the point keeps the font alive.
        m_notifyPoint.AddRef();
        *point = &m_notifyPoint;
        return S_OK;
    }

private:
    // The IPropertyNotifySink point; its references are the font's.
    class NotifyPoint final : public IConnectionPoint {
    public:
        explicit NotifyPoint(OleFontObject& font) : m_font(font) {}
        // Answers for the point alone: asking it for IFont fails, and the font is reached through
        // GetConnectionPointContainer. The count is shared, the identity is not.
        HRESULT QueryInterface(REFIID iid, void** object) override
        {
            if (!object)
                return E_POINTER;
            if (iid != IID_IUnknown && iid != IID_IConnectionPoint) {
                *object = nullptr;
                return E_NOINTERFACE;
            }
            *object = static_cast<IConnectionPoint*>(this);
            AddRef();
            return S_OK;
        }
        ULONG AddRef() override { return m_font.AddRef(); }
        ULONG Release() override { return m_font.Release(); }
        HRESULT GetConnectionInterface(IID* iid) override
        {
            if (!iid)
                return E_POINTER;
            *iid = IID_IPropertyNotifySink;
            return S_OK;
        }
        HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override
        {
            if (!container)
                return E_POINTER;
            m_font.AddRef();
            *container = &m_font;
            return S_OK;
        }
        HRESULT Advise(IUnknown* sink, DWORD* cookie) override { return m_font.m_sinks.advise(sink, cookie); }
        HRESULT Unadvise(DWORD cookie) override { return m_font.m_sinks.unadvise(cookie); }
        HRESULT EnumConnections(IEnumConnections** connections) override
        {
            if (connections)
                *connections = nullptr;
            return E_NOTIMPL;
        }

    private:
        OleFontObject& m_font;
    };

    ~OleFontObject() override = default;

    // Call this after the value is stored, so that a sink reading the property back during the
    // notification sees the new value. It fires even when a put repeats the old value, and its
    // result does not depend on the sinks.
    HRESULT changed(DISPID dispid)
    {
        m_sinks.fireChanged(dispid);
        return S_OK;
    }

    template <typename T> static HRESULT copyOut(const T& value, T* out)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
    // Chosen for the effects: bool and BOOL give the template two different types for T, so it
    // drops out.
    static HRESULT copyOut(bool value, BOOL* out)
    {
        if (!out)
            return E_POINTER;
        *out = value ? TRUE : FALSE;
        return S_OK;
    }

    FontValues m_values;
    PropertyNotifySinks m_sinks;
    NotifyPoint m_notifyPoint{*this};
};

} // namespace

HRESULT OleCreateFontIndirect(const FONTDESC* description, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!description)
        return E_POINTER;
    if (description->cbSizeofstruct != sizeof(FONTDESC) || !description->lpstrName)
        return E_INVALIDARG;
    if (iid != IID_IUnknown && iid != IID_IFont && iid != IID_IFontDisp && iid != IID_IDispatch)
        return E_NOINTERFACE;
    FontValues values;
    try {
        // Copies up to the first null character. The allocation in this copy may throw, and the
        // catch turns that into an HRESULT.
        values.name = description->lpstrName;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    values.size = description->cySize;
    values.weight = description->sWeight;
    values.charset = description->sCharset;
    values.italic = description->fItalic != FALSE;
    values.underline = description->fUnderline != FALSE;
    values.strikethrough = description->fStrikethrough != FALSE;
    auto* font = new (std::nothrow) OleFontObject(std::move(values));
    if (!font)
        return E_OUTOFMEMORY;
    // QueryInterface adds the caller's reference, then Release gives up the one from creation.
    // Releasing first would delete the font before it could be handed out; when the query fails,
    // the Release is what frees it.
    const HRESULT answered = font->QueryInterface(iid, object);
    font->Release();
    return answered;
}
