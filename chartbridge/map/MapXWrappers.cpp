/*
 * Turns typed wrapper calls into automation calls on the map engine's objects and keeps their
 * reference counts balanced. Numbers, texts and objects are first packed into variants;
 * MapXDispatch::invoke then sends them, clears them and throws when the call fails, and the get,
 * put and call helpers convert or pass on its answer. Printing first goes through paintOnto, which
 * supplies the engine with a cairo surface for the target device context. View size and event
 * sinks bypass automation and reach the control by a cast. CMapX::Create has to succeed before the
 * control's other members have any effect.
 */
#include "chartbridge/map/MapXWrappers.h"

#include "engines/mapcontrol/MCControl.h"
#include "platform/com/Bstr.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/Drawing.h"

#include "platform/gdi/CairoLibrary.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A drawing of the engine's onto a device context: straight onto the
// context's cairo surface when it has one; else (a recording context) as a
// picture of the device size, placed by StretchDIBits.
void paintOnto(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
    const std::function<void(int64_t cr, double x, double y, double width, double height)>& draw)
{
    // Only zero extents stop here; negative ones are sorted out after the mapping.
    if (!dc || width == 0 || height == 0)
        return;
    // Both corners are mapped, not just the size, because the context may scale, shift or flip its
    // axes. With zero origins and two pixels to a unit, x 10 and width 100 give corners 20 and
    // 220, so left is 20 and pixelsWide 200. The minimum and absolute difference also cover an
    // axis that runs the other way.
    POINT corners[2] = {{x, y}, {x + width, y + height}};
    static_cast<void>(LPtoDP(dc, corners, 2));
    const int32_t left = std::min(corners[0].x, corners[1].x);
    const int32_t top = std::min(corners[0].y, corners[1].y);
    const int32_t pixelsWide = std::abs(corners[1].x - corners[0].x);
    const int32_t pixelsHigh = std::abs(corners[1].y - corners[0].y);
    if (gdi::DeviceContext* context = gdi::FindDC(dc)) {
        gdi::Canvas canvas(*context);
        if (canvas.ready()) {
            canvas.paint(
                [&](cairo_t* cr) {
                    // The rectangle is already in device pixels. The cairo pointer travels as an
                    // integer because it has to fit in a variant.
                    draw(reinterpret_cast<intptr_t>(cr), left, top, pixelsWide, pixelsHigh);
                },
                R2_COPYPEN);
            return;
        }
    }
    // A small logical extent can map to zero pixels, so the size is tested again. The limit of
    // 8192 a side keeps the buffer at 256 MiB or less (8192 × 8192 × 4 bytes). Past it, or without
    // cairo, nothing is drawn.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > 8192 || pixelsHigh > 8192 || !LoadCairoLibrary())
        return;
    cairo_surface_t* surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelsWide, pixelsHigh);
    cairo_t* cr = Cairo().cairo_create(surface);
    // A new image surface starts as zeros, which is black, so it is filled with white before the
    // engine draws.
    Cairo().cairo_set_source_rgb(cr, 1, 1, 1);
    Cairo().cairo_paint(cr);
    // The picture holds only this drawing, so it starts at 0, 0; StretchDIBits applies the
    // position later.
    draw(reinterpret_cast<intptr_t>(cr), 0, 0, pixelsWide, pixelsHigh);
    Cairo().cairo_destroy(cr);
    // Pending drawing must reach the pixel memory before it is read below.
    Cairo().cairo_surface_flush(surface);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixelsWide;
    // A negative height marks the rows as top-down, the order cairo stores them in; a positive one
    // would turn the picture upside down.
    info.bmiHeader.biHeight = -pixelsHigh;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    const int stride = Cairo().cairo_image_surface_get_stride(surface);
    std::vector<uint8_t> rows(static_cast<size_t>(pixelsWide) * 4 * static_cast<size_t>(pixelsHigh));
    const unsigned char* data = Cairo().cairo_image_surface_get_data(surface);
    // Source rows are found by cairo's stride and packed at four bytes a pixel, which already
    // meets the bitmap's row alignment.
    for (int32_t row = 0; row < pixelsHigh; ++row)
        std::copy_n(data + row * stride, pixelsWide * 4, rows.begin() + static_cast<std::ptrdiff_t>(row) * pixelsWide * 4);
    // The pixel memory belongs to the surface, so it goes only after the copy.
    Cairo().cairo_surface_destroy(surface);
    // The target is given in logical units, since the context maps it itself, and the source in
    // pixels: 100 units against 200 pixels in the case above.
    static_cast<void>(StretchDIBits(dc, x, y, width, height, 0, 0, pixelsWide, pixelsHigh, rows.data(), &info,
        DIB_RGB_COLORS, SRCCOPY));
}

// Gives null for an empty wrapper or an object of another class. The pointer is borrowed; no
// reference is added.
mapcontrol::MCControl* controlOf(IDispatch* object)
{
    return object ? dynamic_cast<mapcontrol::MCControl*>(object) : nullptr;
}

} // namespace

VARIANT MapXMissing()
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_ERROR;
    variant.scode = DISP_E_PARAMNOTFOUND;
    return variant;
}

VARIANT MapXNumber(VARTYPE type, double value)
{
    VARIANT variant;
    VariantInit(&variant);
    mapcontrol::SetNumberVariant(variant, type, value);
    return variant;
}

// Carries the pointer's value only: clearing the variant leaves the surface alone, and the caller
// must keep it alive during the call.
VARIANT MapXHandle(int64_t handle)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I8;
    variant.llVal = handle;
    return variant;
}

// The variant owns a fresh copy of the text, which invoke frees after the call.
VARIANT MapXText(const CString& text)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = SysAllocString(text.GetString());
    return variant;
}

VARIANT MapXObject(IDispatch* object)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_DISPATCH;
    variant.pdispVal = object;
    // invoke clears its arguments, which releases this reference; without it the caller's own
    // would be lost.
    if (object)
        object->AddRef();
    return variant;
}

// The copy adds its own reference, so it must release it even when the source was only borrowing.
MapXDispatch::MapXDispatch(const MapXDispatch& other) : m_object(other.m_object), m_autoRelease(true)
{
    if (m_object)
        m_object->AddRef();
}

MapXDispatch& MapXDispatch::operator=(const MapXDispatch& other)
{
    // Without this test release() would null the very pointer that is read afterwards, and the
    // wrapper would end up empty.
    if (this == &other)
        return *this;
    // Added before the old object is released, in case that release would otherwise destroy the
    // new one.
    if (other.m_object)
        other.m_object->AddRef();
    release();
    m_object = other.m_object;
    m_autoRelease = true;
    return *this;
}

MapXDispatch::~MapXDispatch()
{
    release();
}

// Adds no reference. The old object goes first, so passing the pointer already held needs a
// reference of its own.
void MapXDispatch::attach(IDispatch* object, bool autoRelease)
{
    release();
    m_object = object;
    m_autoRelease = autoRelease;
}

void MapXDispatch::release()
{
    if (m_object && m_autoRelease)
        m_object->Release();
    m_object = nullptr;
}

// On failure the wrapper keeps whatever object it held before.
bool MapXDispatch::createDispatch(const CLSID& classId)
{
    IDispatch* made = nullptr;
    if (mapcontrol::CreateMapObject(classId, &made) != S_OK)
        return false;
    attach(made);
    return true;
}

// Sends one call and consumes the arguments, whether it succeeds, fails or finds the wrapper
// empty.
void MapXDispatch::invoke(DISPID member, WORD kind, VARIANT* result, std::initializer_list<VARIANT> arguments) const
{
    // Automation expects the last argument first: ZoomTo's zoom, x, y are sent as y, x, zoom.
    std::vector<VARIANT> reversed(arguments.begin(), arguments.end());
    std::reverse(reversed.begin(), reversed.end());
    // Set before anything can fail, so a caller has nothing to clear after an exception.
    if (result)
        VariantInit(result);
    HRESULT status = S_OK;
    if (m_object) {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters;
        parameters.rgvarg = reversed.data();
        parameters.cArgs = static_cast<UINT>(reversed.size());
        // By automation convention a property put must name its new value with DISPID_PROPERTYPUT.
        if (kind == DISPATCH_PROPERTYPUT) {
            parameters.rgdispidNamedArgs = &named;
            parameters.cNamedArgs = 1;
        }
        VARIANT answer;
        VariantInit(&answer);
        status = m_object->Invoke(member, IID_NULL, 0, kind, &parameters, &answer, nullptr, nullptr);
        // The answer is handed over without a copy, so the caller now clears it. Any status other
        // than S_OK counts as failure, even a success code such as S_FALSE.
        if (result && status == S_OK)
            *result = answer;
        else
            VariantClear(&answer);
    }
    // By-reference arguments point at the caller's variables and own nothing.
    for (VARIANT& argument : reversed)
        if (!(argument.vt & VT_BYREF))
            VariantClear(&argument);
    // Thrown last, so that the arguments are already freed. An empty wrapper leaves the status at
    // S_OK and does not throw.
    if (status != S_OK)
        throw MapXException(status);
}

double MapXDispatch::getNumber(DISPID member) const
{
    VARIANT value;
    invoke(member, DISPATCH_PROPERTYGET, &value, {});
    const double number = mapcontrol::VariantNumber(&value);
    VariantClear(&value);
    return number;
}

CString MapXDispatch::getText(DISPID member) const
{
    VARIANT value;
    invoke(member, DISPATCH_PROPERTYGET, &value, {});
    // The text is taken before VariantClear frees what the variant holds.
    const CString text(mapcontrol::VariantText(&value));
    VariantClear(&value);
    return text;
}

IDispatch* MapXDispatch::getObject(DISPID member) const
{
    VARIANT value;
    invoke(member, DISPATCH_PROPERTYGET, &value, {});
    // Not cleared here, because the variant's reference passes to the caller, usually straight
    // into a wrapper's constructor. Other types are cleared and give null.
    if (value.vt == VT_DISPATCH)
        return value.pdispVal;
    VariantClear(&value);
    return nullptr;
}

void MapXDispatch::putNumber(DISPID member, VARTYPE type, double value) const
{
    invoke(member, DISPATCH_PROPERTYPUT, nullptr, {MapXNumber(type, value)});
}

void MapXDispatch::putText(DISPID member, const CString& text) const
{
    invoke(member, DISPATCH_PROPERTYPUT, nullptr, {MapXText(text)});
}

// An empty wrapper's null pointer is sent on as a null object.
void MapXDispatch::putObject(DISPID member, IDispatch* object) const
{
    invoke(member, DISPATCH_PROPERTYPUT, nullptr, {MapXObject(object)});
}

// The method counterpart of getObject, with the same passing on of the reference.
IDispatch* MapXDispatch::callForObject(DISPID member, std::initializer_list<VARIANT> arguments) const
{
    VARIANT value;
    invoke(member, DISPATCH_METHOD, &value, arguments);
    if (value.vt == VT_DISPATCH)
        return value.pdispVal;
    VariantClear(&value);
    return nullptr;
}

double MapXDispatch::callForNumber(DISPID member, std::initializer_list<VARIANT> arguments) const
{
    VARIANT value;
    invoke(member, DISPATCH_METHOD, &value, arguments);
    const double number = mapcontrol::VariantNumber(&value);
    VariantClear(&value);
    return number;
}

void CMapXStyle::SetSymbolSetting(DISPID member, double value) const
{
    // The type follows the member number: 1 and 40 are short, the five listed below are flags, and
    // others such as 15 or 38 stay VT_I4.
    VARTYPE type = VT_I4;
    if (member == 1 || member == 40)
        type = VT_I2;
    else if (member == 17 || member == 19 || member == 20 || member == 33 || member == 34)
        type = VT_BOOL;
    putNumber(member, type, value);
}

void CMapXLegend::PrintLegend(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) const
{
    // Tested before painting, since the picture path would otherwise put a blank white rectangle
    // on the target.
    if (empty())
        return;
    paintOnto(dc, x, y, width, height, [&](int64_t cr, double left, double top, double wide, double high) {
        invoke(20, DISPATCH_METHOD, nullptr,
            {MapXHandle(cr), MapXNumber(VT_R8, left), MapXNumber(VT_R8, top),
                MapXNumber(VT_R8, wide), MapXNumber(VT_R8, high)});
    });
}

VARIANT CMapXDataset::GetValue(int32_t row, int32_t field) const
{
    VARIANT value;
    invoke(9, DISPATCH_PROPERTYGET, &value, {MapXNumber(VT_I4, row), MapXNumber(VT_I4, field)});
    return value;
}

// Uses the same member as GetValue, with the feature object in place of the row number. The caller
// clears the result.
VARIANT CMapXDataset::GetFeatureValue(const CMapXFeature& feature, int32_t field) const
{
    VARIANT value;
    invoke(9, DISPATCH_PROPERTYGET, &value, {MapXObject(feature.dispatch()), MapXNumber(VT_I4, field)});
    return value;
}

// The array reference fixes the length at eight, so a shorter array does not compile.
void CMapXDatum::Set(int16_t ellipsoid, const double (&parameters)[8]) const
{
    invoke(14, DISPATCH_METHOD, nullptr,
        {MapXNumber(VT_I2, ellipsoid), MapXNumber(VT_R8, parameters[0]), MapXNumber(VT_R8, parameters[1]),
            MapXNumber(VT_R8, parameters[2]), MapXNumber(VT_R8, parameters[3]), MapXNumber(VT_R8, parameters[4]),
            MapXNumber(VT_R8, parameters[5]), MapXNumber(VT_R8, parameters[6]), MapXNumber(VT_R8, parameters[7])});
}

void CMapXAffineTransform::Set(int16_t units, const double (&coefficients)[6]) const
{
    invoke(8, DISPATCH_METHOD, nullptr,
        {MapXNumber(VT_I2, units), MapXNumber(VT_R8, coefficients[0]), MapXNumber(VT_R8, coefficients[1]),
            MapXNumber(VT_R8, coefficients[2]), MapXNumber(VT_R8, coefficients[3]), MapXNumber(VT_R8, coefficients[4]),
            MapXNumber(VT_R8, coefficients[5])});
}

// Sends fourteen arguments: 1 type, 2 variants, 9 parameters and 2 more. invoke clears them, so
// the caller must not clear or reuse variants that own a text or an object.
void CMapXCoordSys::Set(int16_t type, VARIANT datum, VARIANT units, const VARIANT (&parameters)[9], VARIANT bounds,
    VARIANT transform) const
{
    invoke(15, DISPATCH_METHOD, nullptr,
        {MapXNumber(VT_I2, type), datum, units, parameters[0], parameters[1], parameters[2], parameters[3],
            parameters[4], parameters[5], parameters[6], parameters[7], parameters[8], bounds, transform});
}

uint32_t CMapX::Create(int32_t width, int32_t height)
{
    if (!createDispatch(mapcontrol::CLSID_MapControl))
        return 14594;
    // Comes after creation because it does nothing on an empty wrapper.
    MoveWindow(width, height);
    return 0;
}

void CMapX::MoveWindow(int32_t width, int32_t height) const
{
    if (mapcontrol::MCControl* control = controlOf(dispatch()))
        control->setViewSize(width, height);
}

void CMapX::AdviseEvents(IDispatch* sink) const
{
    if (mapcontrol::MCControl* control = controlOf(dispatch()))
        control->advise(sink);
}

// The engine reads and writes the caller's four variables directly; on an empty wrapper they stay
// unchanged.
void CMapX::ConvertCoord(float& screenX, float& screenY, double& mapX, double& mapY, int16_t direction) const
{
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_BYREF | VT_R4;
    x.pfltVal = &screenX;
    // Copying keeps the by-reference type, and only the pointer changes. That type must match the
    // variable: VT_R4 for the floats, VT_R8 for the doubles.
    VARIANT y = x;
    y.pfltVal = &screenY;
    VARIANT mx;
    VariantInit(&mx);
    mx.vt = VT_BYREF | VT_R8;
    mx.pdblVal = &mapX;
    VARIANT my = mx;
    my.pdblVal = &mapY;
    invoke(34, DISPATCH_METHOD, nullptr, {x, y, mx, my, MapXNumber(VT_I2, direction)});
}

void CMapX::PrintMap(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (empty())
        return;
    // For (10, 10) sized 100 by 50 at two pixels a unit, the engine gets 20, 20, 200, 100 when
    // drawing directly and 0, 0, 200, 100 for a picture.
    paintOnto(dc, x, y, width, height, [&](int64_t cr, double left, double top, double wide, double high) {
        invoke(38, DISPATCH_METHOD, nullptr,
            {MapXHandle(cr), MapXNumber(VT_R8, left), MapXNumber(VT_R8, top),
                MapXNumber(VT_R8, wide), MapXNumber(VT_R8, high)});
    });
}
