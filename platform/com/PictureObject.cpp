/*
 * Wraps a packed device-independent bitmap in a COM object that answers both IPicture and
 * late-bound IDispatch calls. CreatePictureFromDib checks the header, works out the extent in
 * HIMETRIC once and moves the bytes into a PictureObject, whose fields no method changes
 * afterwards. The IPicture getters and Invoke read the same fields, so both faces give the same
 * answers.
 */
#include "platform/com/PictureObject.h"

#include "platform/com/ComObject.h"
#include "platform/com/DispatchNames.h"
#include "platform/com/TypeInfo.h"

#include <new>

namespace {

// Smallest input accepted. The furthest header read starts at offset 28 and ends before byte 32,
// so this one check covers them all.
constexpr size_t InfoHeaderBytes = 40;
// 96 pixels an inch.
constexpr int64_t DefaultPixelsPerMetre = 3780;
constexpr int64_t HimetricPerMetre = 100000;

// Builds a little-endian value byte by byte, so neither the buffer's alignment nor the host's byte
// order matters. The caller must have made sure that four bytes exist at `offset`.
int32_t readInt32(const std::vector<uint8_t>& bytes, size_t offset)
{
    const uint32_t value = static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8
        | static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
    return static_cast<int32_t>(value);
}

// `pixels` at `perMetre` pixels a metre, in HIMETRIC.
LONG toHimetric(int64_t pixels, int32_t perMetre)
{
    const int64_t density = perMetre > 0 ? perMetre : DefaultPixelsPerMetre;
    // Adding half the divisor rounds to the nearest unit: 96 pixels at the default density give
    // (9600000 + 1890) / 3780 = 2540, one inch.
    return static_cast<LONG>((pixels * HimetricPerMetre + density / 2) / density);
}

class PictureObject final
    : public ComObject<ComInterface<IPicture, IID_IPicture>, ComInterface<IDispatch, IID_IPictureDisp, IID_IDispatch>> {
public:
    PictureObject(std::vector<uint8_t> dib, LONG width, LONG height)
        : m_dib(std::move(dib)), m_width(width), m_height(height)
    {
    }

    HRESULT get_Type(SHORT* type) override
    {
        if (!type)
            return E_POINTER;
        *type = PICTYPE_BITMAP;
        return S_OK;
    }
    HRESULT get_Width(LONG* width) override
    {
        if (!width)
            return E_POINTER;
        *width = m_width;
        return S_OK;
    }
    HRESULT get_Height(LONG* height) override
    {
        if (!height)
            return E_POINTER;
        *height = m_height;
        return S_OK;
    }
    // Lends the object's own buffer without a copy; the pointer holds only as long as the caller
    // keeps a reference to the picture.
    HRESULT GetDib(const BYTE** bits, ULONG* size) override
    {
        if (!bits || !size)
            return E_POINTER;
        *bits = m_dib.data();
        *size = static_cast<ULONG>(m_dib.size());
        return S_OK;
    }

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
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (!names || !ids || count == 0)
            return E_POINTER;
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        if (SameDispatchName(names[0], u"Type"))
            ids[0] = DISPID_PICT_TYPE;
        else if (SameDispatchName(names[0], u"Width"))
            ids[0] = DISPID_PICT_WIDTH;
        else if (SameDispatchName(names[0], u"Height"))
            ids[0] = DISPID_PICT_HEIGHT;
        // Further names would be parameters, which these properties lack, so a count above 1 fails
        // even when ids[0] was found.
        return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
        UINT*) override
    {
        if (member != DISPID_PICT_TYPE && member != DISPID_PICT_WIDTH && member != DISPID_PICT_HEIGHT)
            return DISP_E_MEMBERNOTFOUND;
        // The three are read-only properties.
        if (!(flags & DISPATCH_PROPERTYGET))
            return DISP_E_MEMBERNOTFOUND;
        if (parameters && parameters->cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        if (!result)
            return S_OK;
        // `result` is taken as uninitialised: a value already in it is overwritten, not released.
        VariantInit(result);
        if (member == DISPID_PICT_TYPE) {
            result->vt = VT_I2;
            result->iVal = PICTYPE_BITMAP;
        } else {
            result->vt = VT_I4;
            result->lVal = member == DISPID_PICT_WIDTH ? m_width : m_height;
        }
        return S_OK;
    }

private:
    std::vector<uint8_t> m_dib;
    LONG m_width;
    LONG m_height;
};

} // namespace

HRESULT CreatePictureFromDib(std::vector<uint8_t> dib, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (dib.size() < InfoHeaderBytes)
        return E_INVALIDARG;
    const int32_t pixelWidth = readInt32(dib, 4);
    // Negated below in 64 bits, because the smallest int32_t has no positive counterpart in 32.
    const int32_t rawHeight = readInt32(dib, 8);
    // A negative height marks a top-down bitmap.
    const int64_t pixelHeight = rawHeight < 0 ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return E_INVALIDARG;
    // Offsets 24 and 28 hold the horizontal and vertical pixels per metre. Both are read here
    // because the move into the picture gives the buffer away.
    const LONG width = toHimetric(pixelWidth, readInt32(dib, 24));
    const LONG height = toHimetric(pixelHeight, readInt32(dib, 28));
    auto* picture = new (std::nothrow) PictureObject(std::move(dib), width, height);
    if (!picture)
        return E_OUTOFMEMORY;
    // The query takes the caller's own reference. Dropping the creation reference then leaves the
    // caller as owner or, after a failed query, destroys the picture.
    const HRESULT result = picture->QueryInterface(iid, object);
    picture->Release();
    return result;
}
