/*
 * Implements device contexts: their creation and destruction, the mapping between logical and
 * device coordinates, the save stack and the calls that read or set drawing state. A handle is the
 * address of a DeviceContext, and it is looked up in a set of live contexts before it is used. The
 * current state and each saved state hold their own uses of the selected pen, brush, font, palette
 * and bitmap, so copying or dropping a state must be matched by useState or releaseState. Where a
 * context has a recorder, setters that are part of a picture write their record before they change
 * the state.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/base/Utf.h"
#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/EmfRecorder.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/PrintJob.h"
#include "platform/spooler/Spooler.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace gdi {

namespace {

// The one display description of the process, returned by reference so that SetDisplayGeometry can
// overwrite it. Contexts copy it when they are made, so a later change does not reach their stored
// sizes.
DisplayGeometry& display()
{
    static DisplayGeometry geometry{1920, 1080, 96};
    return geometry;
}

// Live contexts by handle, so that a handle is checked before it is used.
std::unordered_set<HDC__*>& contexts()
{
    // Allocated and never deleted, so handles can still be looked up while static objects are
    // being destroyed at exit.
    static auto* live = new std::unordered_set<HDC__*>;
    return *live;
}

// The screen every display context draws on.
cairo_surface_t* displaySurface()
{
    // Made on first use, filled with white, and made anew when the display's width or height has
    // changed. What was drawn before is then lost, and a pointer kept from an earlier call no
    // longer counts; a change of dpi alone keeps the surface.
    static cairo_surface_t* surface = nullptr;
    const DisplayGeometry& geometry = display();
    if (surface && (Cairo().cairo_image_surface_get_width(surface) != geometry.width ||
                    Cairo().cairo_image_surface_get_height(surface) != geometry.height)) {
        Cairo().cairo_surface_destroy(surface);
        surface = nullptr;
    }
    if (!surface) {
        surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, geometry.width, geometry.height);
        cairo_t* cr = Cairo().cairo_create(surface);
        Cairo().cairo_set_source_rgb(cr, 1, 1, 1);
        Cairo().cairo_paint(cr);
        Cairo().cairo_destroy(cr);
    }
    return surface;
}

// Folds only a to z of text, so expected must be given in capitals. Null text matches nothing.
bool equalsIgnoringCase(LPCWSTR text, const char16_t* expected)
{
    if (!text)
        return false;
    for (; *text && *expected; ++text, ++expected) {
        char16_t a = *text >= u'a' && *text <= u'z' ? static_cast<char16_t>(*text - 32) : *text;
        if (a != *expected)
            return false;
    }
    // Both strings must end together, otherwise a mere prefix such as "DISP" would match
    // "DISPLAY".
    return *text == 0 && *expected == 0;
}

void describeDisplay(DeviceContext& dc)
{
    const DisplayGeometry& geometry = display();
    dc.deviceWidth = geometry.width;
    dc.deviceHeight = geometry.height;
    dc.physicalWidth = geometry.width;
    dc.physicalHeight = geometry.height;
    dc.dpiX = geometry.dpi;
    dc.dpiY = geometry.dpi;
    dc.technology = DT_RASDISPLAY;
    dc.bitsPixel = 32;
}

// Copies what describes the device and nothing else: the kind, the job and the drawing state of
// the target stay its own.
void copyDevice(DeviceContext& to, const DeviceContext& from)
{
    to.deviceWidth = from.deviceWidth;
    to.deviceHeight = from.deviceHeight;
    to.physicalWidth = from.physicalWidth;
    to.physicalHeight = from.physicalHeight;
    to.offsetX = from.offsetX;
    to.offsetY = from.offsetY;
    to.dpiX = from.dpiX;
    to.dpiY = from.dpiY;
    to.technology = from.technology;
    to.bitsPixel = from.bitsPixel;
    to.deviceName = from.deviceName;
    to.devmode = from.devmode;
    to.orientation = from.orientation;
}

bool describePrinter(DeviceContext& dc, LPCWSTR device, const DEVMODEW* devmode)
{
    PrinterGeometry geometry{};
    // Tested before the first write, so a failure leaves dc as it was; ResetDCW relies on that to
    // keep its context usable. The resolutions must be positive because they are divisors later,
    // in adjustIsotropic and in GetDeviceCaps.
    if (!GetPrinterGeometry(device, devmode, geometry) || geometry.dpiX <= 0 || geometry.dpiY <= 0)
        return false;
    dc.dpiX = geometry.dpiX;
    dc.dpiY = geometry.dpiY;
    dc.physicalWidth = geometry.physicalWidth;
    dc.physicalHeight = geometry.physicalHeight;
    dc.offsetX = geometry.offsetX;
    dc.offsetY = geometry.offsetY;
    dc.deviceWidth = geometry.printableWidth;
    dc.deviceHeight = geometry.printableHeight;
    dc.technology = DT_RASPRINTER;
    dc.bitsPixel = 24;
    // A null device is kept as an empty name, which ResetDCW turns back into null.
    dc.deviceName = device ? std::u16string(device) : std::u16string();
    if (devmode && devmode->dmSize >= offsetof(DEVMODEW, dmFormName)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(devmode);
        // The driver's private bytes follow the public part directly, so one copy takes both:
        // dmSize 220 with dmDriverExtra 100 stores 320 bytes.
        dc.devmode.assign(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
        if (devmode->dmFields & DM_ORIENTATION)
            dc.orientation = devmode->dmOrientation == DMORIENT_LANDSCAPE ? 2 : 1;
    } else {
        dc.devmode.clear();
    }
    // With no orientation asked for, the shape of the paper decides: 6600 by 5100 gives 2, 5100 by
    // 6600 gives 1, and so does a square.
    if (!(devmode && (devmode->dmFields & DM_ORIENTATION)))
        dc.orientation = geometry.physicalWidth > geometry.physicalHeight ? 2 : 1;
    return true;
}

// Lets a unique_ptr give up a context through DestroyDC. A plain delete would leave its handle
// registered and the uses of its objects counted.
struct ContextDestroyer {
    void operator()(DeviceContext* dc) const { DestroyDC(dc); }
};

HDC createContext(LPCWSTR driver, LPCWSTR device, const DEVMODEW* devmode, bool information)
{
    // Either name may say DISPLAY, and two null names mean the display as well. The information
    // flag changes the kind of the context but not which device is described.
    bool isDisplay = equalsIgnoringCase(driver, u"DISPLAY") || equalsIgnoringCase(device, u"DISPLAY") ||
                     (!device && !driver);
    // Destroyed on every way out but success, a throw from the description
    // included.
    std::unique_ptr<DeviceContext, ContextDestroyer> dc(
        NewDC(information ? DcKind::Information : (isDisplay ? DcKind::Display : DcKind::Printer)));
    if (!dc)
        return nullptr;
    if (isDisplay) {
        describeDisplay(*dc);
        return dc.release();
    }
    if (!describePrinter(*dc, device, devmode))
        return nullptr;
    return dc.release();
}

// The extents a fixed mapping mode puts on a device of this resolution:
// units per inch in the window, pixels per inch in the viewport, y upwards.
bool fixedExtents(int32_t mode, const DeviceContext& dc, SIZE& window, SIZE& viewport)
{
    int32_t unitsPerInch;
    switch (mode) {
    case MM_LOMETRIC:
        unitsPerInch = 254;
        break;
    case MM_HIMETRIC:
        unitsPerInch = 2540;
        break;
    case MM_LOENGLISH:
        unitsPerInch = 100;
        break;
    case MM_HIENGLISH:
        unitsPerInch = 1000;
        break;
    case MM_TWIPS:
        unitsPerInch = 1440;
        break;
    default:
        return false;
    }
    // The viewport's negative height turns the y axis upwards. At 96 dpi MM_LOENGLISH gives a
    // window of 100 by 100 and a viewport of 96 by -96, so logical y 50 becomes device y -48. For
    // a mode without fixed extents both outputs stay untouched.
    window = {unitsPerInch, unitsPerInch};
    viewport = {dc.dpiX, -dc.dpiY};
    return true;
}

} // namespace

// Computes x * numerator / denominator, rounded to the nearest whole number with halves away from
// zero and clamped to 32 bits. A zero denominator gives 0.
LONG ScaleRound(int64_t x, int64_t numerator, int64_t denominator)
{
    if (denominator == 0)
        return 0;
    // Two 64-bit factors can overflow 64 bits, so the product is taken in 128.
    __int128 product = static_cast<__int128>(x) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    // The sign is taken off before half the divisor is added, because C++ division truncates
    // towards zero. For -5 * 1 / 2 this gives (5 + 1) / 2 = 3 and then -3; adding the half to the
    // negative value would give -2.
    __int128 magnitude = product < 0 ? -product : product;
    __int128 divisor = denominator < 0 ? -static_cast<__int128>(denominator) : denominator;
    __int128 quotient = (magnitude + divisor / 2) / divisor;
    __int128 result = negative ? -quotient : quotient;
    if (result > INT32_MAX)
        return INT32_MAX;
    if (result < INT32_MIN)
        return INT32_MIN;
    return static_cast<LONG>(result);
}

DisplayGeometry CurrentDisplay()
{
    return display();
}

DeviceContext::DeviceContext() = default;
DeviceContext::~DeviceContext() = default;

void DeviceContext::selectPen(GdiPen* pen)
{
    // The new pen is counted before the old one is released, so selecting the same pen again
    // cannot drop its last use in between. The other select methods keep the same order.
    UseObject(pen);
    ReleaseObject(state.pen);
    state.pen = pen;
}

void DeviceContext::selectBrush(GdiBrush* brush)
{
    UseObject(brush);
    ReleaseObject(state.brush);
    state.brush = brush;
}

void DeviceContext::selectFont(GdiFont* font)
{
    UseObject(font);
    ReleaseObject(state.font);
    state.font = font;
}

void DeviceContext::selectPalette(GdiPalette* palette)
{
    UseObject(palette);
    ReleaseObject(state.palette);
    state.palette = palette;
}

void DeviceContext::selectBitmap(GdiBitmap* bitmap)
{
    UseObject(bitmap);
    // The bitmap's link back to this context is cleared before the release, which may drop its
    // last use. A link to another context is left alone.
    if (state.bitmap && state.bitmap->selectedInto == this)
        state.bitmap->selectedInto = nullptr;
    ReleaseObject(state.bitmap);
    state.bitmap = bitmap;
    // The stock bitmap starts out in every memory context, so it is not tied to a single one.
    // Selecting the same bitmap again sets the link that was just cleared.
    if (bitmap && !bitmap->stock)
        bitmap->selectedInto = this;
}

// Counts one more use of each object in a state, for a copy that is about to live on its own. Each
// call needs a matching releaseState, unless the uses pass to another copy as in RestoreDC.
void DeviceContext::useState(const DcState& saved)
{
    UseObject(saved.pen);
    UseObject(saved.brush);
    UseObject(saved.font);
    UseObject(saved.palette);
    UseObject(saved.bitmap);
}

void DeviceContext::releaseState(const DcState& saved)
{
    ReleaseObject(saved.pen);
    ReleaseObject(saved.brush);
    ReleaseObject(saved.font);
    ReleaseObject(saved.palette);
    ReleaseObject(saved.bitmap);
}

// Subtracts the window origin, scales by viewport over window extent and adds the viewport origin.
// With window origin 100, extents 100 to 96 and viewport origin 10, x = 150 gives 50 * 96 / 100 +
// 10 = 58.
POINT DeviceContext::toDevice(LONG x, LONG y) const
{
    // The origin added in 64 bits and clamped: a point at the edge of the
    // coordinate space plus an origin must not overflow.
    const auto clamped = [](int64_t value) {
        return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    return {clamped(int64_t{ScaleRound(static_cast<int64_t>(x) - state.windowOrg.x, state.viewportExt.cx,
                        state.windowExt.cx)}
                + state.viewportOrg.x),
        clamped(int64_t{ScaleRound(static_cast<int64_t>(y) - state.windowOrg.y, state.viewportExt.cy,
                    state.windowExt.cy)}
            + state.viewportOrg.y)};
}

// The reverse mapping, with the extents swapped. Both directions round, so a round trip need not
// return the same point: in MM_HIMETRIC at 96 dpi with zero origins, logical 10 becomes pixel 0
// and comes back as 0.
POINT DeviceContext::toLogical(LONG x, LONG y) const
{
    return {ScaleRound(static_cast<int64_t>(x) - state.viewportOrg.x, state.windowExt.cx, state.viewportExt.cx) +
                state.windowOrg.x,
            ScaleRound(static_cast<int64_t>(y) - state.viewportOrg.y, state.windowExt.cy, state.viewportExt.cy) +
                state.windowOrg.y};
}

// Extents of opposite sign flip an axis, so the mapped corners are sorted again. In MM_LOENGLISH
// at 96 dpi with zero origins, top 0 and bottom 100 map to 0 and -96, and the result has top -96
// and bottom 0.
RECT DeviceContext::toDeviceRect(const RECT& rect) const
{
    POINT a = toDevice(rect.left, rect.top);
    POINT b = toDevice(rect.right, rect.bottom);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT DeviceContext::toLogicalRect(const RECT& rect) const
{
    POINT a = toLogical(rect.left, rect.top);
    POINT b = toLogical(rect.right, rect.bottom);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A length has no position, so the origins play no part, and the sign that a flipped axis would
// give it is dropped. The three methods below work the same way.
LONG DeviceContext::deviceLengthX(LONG logical) const
{
    LONG length = ScaleRound(logical, state.viewportExt.cx, state.windowExt.cx);
    return length < 0 ? -length : length;
}

LONG DeviceContext::deviceLengthY(LONG logical) const
{
    LONG length = ScaleRound(logical, state.viewportExt.cy, state.windowExt.cy);
    return length < 0 ? -length : length;
}

LONG DeviceContext::logicalLengthX(LONG device) const
{
    LONG length = ScaleRound(device, state.windowExt.cx, state.viewportExt.cx);
    return length < 0 ? -length : length;
}

LONG DeviceContext::logicalLengthY(LONG device) const
{
    LONG length = ScaleRound(device, state.windowExt.cy, state.viewportExt.cy);
    return length < 0 ? -length : length;
}

// The surface to draw on, or null when there is none: a memory context without a bitmap, a printer
// context without a job or an open page, and any other kind such as an information context.
// Callers must expect null.
cairo_surface_t* DeviceContext::surface()
{
    switch (kind) {
    case DcKind::Display:
        return displaySurface();
    case DcKind::Memory:
        return state.bitmap ? state.bitmap->surface : nullptr;
    case DcKind::Printer:
        return job ? job->page() : nullptr;
    default:
        return nullptr;
    }
}

// True when one unit of the playback transform is exactly one pixel: no scaling and a shift by
// whole pixels. A shift of 0.5 fails the floor test, since its floor is 0. Printer contexts are
// refused outright.
bool DeviceContext::exactPixels()
{
    if (kind != DcKind::Display && kind != DcKind::Memory)
        return false;
    if (state.transformed && (state.sx != 1 || state.sy != 1 || state.tx != std::floor(state.tx) ||
                              state.ty != std::floor(state.ty)))
        return false;
    return surface() != nullptr;
}

// A memory context keeps the size of the device it was made compatible with in deviceWidth, so its
// real drawing width has to come from the bitmap.
int32_t DeviceContext::surfaceWidth()
{
    if (kind == DcKind::Memory)
        return state.bitmap ? state.bitmap->width : 0;
    return deviceWidth;
}

int32_t DeviceContext::surfaceHeight()
{
    if (kind == DcKind::Memory)
        return state.bitmap ? state.bitmap->height : 0;
    return deviceHeight;
}

// Returns the clip just as it is stored, without the playback transform that drawableRegion
// applies; without a clip it gives the full extent of the bitmap or device.
RegionRects DeviceContext::clipOrDevice() const
{
    if (state.hasClip)
        return state.clip;
    if (kind == DcKind::Memory)
        return RegionRects(RECT{0, 0, state.bitmap ? state.bitmap->width : 0, state.bitmap ? state.bitmap->height : 0});
    return RegionRects(RECT{0, 0, deviceWidth, deviceHeight});
}

// Starts from the whole surface and combines it with the clip and then with the playback clip. The
// context's own clip goes through the transform first, whereas the playback clip is used as it
// stands.
RegionRects DeviceContext::drawableRegion()
{
    RegionRects region(RECT{0, 0, surfaceWidth(), surfaceHeight()});
    if (state.hasClip) {
        RegionRects clip = state.transformed ? state.clip.transformed(state.sx, state.sy, state.tx, state.ty)
                                             : state.clip;
        region = RegionRects::combine(region, clip, 1);
    }
    if (playback.hasMetaClip)
        region = RegionRects::combine(region, playback.metaClip, 1);
    return region;
}

const RealizedFont* DeviceContext::realizedFont()
{
    const LOGFONTW& logFont = state.font->logFont;
    // Fonts are realised up to 32767 device pixels, as large as any device
    // shows, so that advances and extents stay within 32 bits.
    auto signedLength = [](LONG logical, LONG device) {
        if (logical == 0)
            return 0;
        // A nonzero size stays at least one pixel, since 0 asks for a default size in a LOGFONT.
        // In MM_HIMETRIC at 96 dpi a height of -3 scales to 0 pixels and is realised as -1. The
        // sign is kept because it tells an em height from a cell height.
        device = std::clamp<LONG>(device, 1, 32767);
        return logical < 0 ? -device : device;
    };
    int32_t height = signedLength(logFont.lfHeight, deviceLengthY(logFont.lfHeight));
    int32_t width = signedLength(logFont.lfWidth, deviceLengthX(logFont.lfWidth));
    // Logical units per device pixel on each axis, about 1.04 for a window extent of 100 over a
    // viewport extent of 96.
    double perDeviceX = std::abs(static_cast<double>(state.windowExt.cx) / state.viewportExt.cx);
    double perDeviceY = std::abs(static_cast<double>(state.windowExt.cy) / state.viewportExt.cy);
    return FontCatalog::instance().realize(logFont, height, width, dpiX, dpiY, perDeviceX, perDeviceY);
}

// Shrinks the viewport extent of the axis with the larger scale until a logical unit has the same
// physical size on both axes. The window extents are never changed, and outside MM_ISOTROPIC
// nothing happens.
void DeviceContext::adjustIsotropic()
{
    if (state.mapMode != MM_ISOTROPIC || state.windowExt.cx == 0 || state.windowExt.cy == 0)
        return;
    // Compare the scales in physical units: device pixels may not be square.
    double scaleX = std::abs(static_cast<double>(state.viewportExt.cx) / state.windowExt.cx) / dpiX;
    double scaleY = std::abs(static_cast<double>(state.viewportExt.cy) / state.windowExt.cy) / dpiY;
    auto withSign = [](LONG magnitude, LONG sign) { return sign < 0 ? -magnitude : magnitude; };
    if (scaleX > scaleY) {
        // Solves for the width that matches the y scale. With a 100 by 100 window, a 400 by 100
        // viewport and 600 by 300 dpi, it is 100 * (100 * 600) / (100 * 300) = 200.
        LONG magnitude = std::abs(ScaleRound(state.windowExt.cx, static_cast<int64_t>(std::abs(state.viewportExt.cy)) *
                                                                      dpiX,
                                             static_cast<int64_t>(std::abs(state.windowExt.cy)) * dpiY));
        // At least 1, because a viewport extent of 0 would later be a divisor. The sign is kept so
        // that a flipped axis stays flipped.
        state.viewportExt.cx = withSign(std::max<LONG>(magnitude, 1), state.viewportExt.cx);
    } else if (scaleY > scaleX) {
        LONG magnitude = std::abs(ScaleRound(state.windowExt.cy, static_cast<int64_t>(std::abs(state.viewportExt.cx)) *
                                                                      dpiY,
                                             static_cast<int64_t>(std::abs(state.windowExt.cx)) * dpiX));
        state.viewportExt.cy = withSign(std::max<LONG>(magnitude, 1), state.viewportExt.cy);
    }
}

// Checks the address against the live set before the cast and does not read through it, so a null
// handle or one already destroyed gives null.
DeviceContext* FindDC(HDC handle)
{
    if (!handle || !contexts().count(handle))
        return nullptr;
    return static_cast<DeviceContext*>(handle);
}

DeviceContext* NewDC(DcKind kind)
{
    // Every context draws through cairo, so none is made without it.
    if (!LoadCairoLibrary())
        return nullptr;
    // Owned here until registered: making a stock object or registering
    // can run out of memory; counting the uses of the state cannot.
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind;
    // Each kind starts as a display; describePrinter or copyDevice overwrite this afterwards where
    // another device is meant.
    describeDisplay(*dc);
    dc->state.pen = static_cast<GdiPen*>(StockObject(BLACK_PEN));
    dc->state.brush = static_cast<GdiBrush*>(StockObject(WHITE_BRUSH));
    dc->state.font = static_cast<GdiFont*>(StockObject(SYSTEM_FONT));
    dc->state.palette = static_cast<GdiPalette*>(StockObject(DEFAULT_PALETTE));
    // Other kinds keep no bitmap here, which is why code that reads state.bitmap has to test it.
    if (kind == DcKind::Memory)
        dc->state.bitmap = StockBitmap();
    contexts().insert(dc.get());
    // Counted after the registration, so if insert throws, the context is freed with no uses left
    // to give back.
    DeviceContext::useState(dc->state);
    return dc.release();
}

// Takes a live, non-null context and ends it: afterwards the handle is no longer found. A job is
// not looked at here; DeleteDC aborts it first.
void DestroyDC(DeviceContext* dc)
{
    contexts().erase(dc);
    if (dc->state.bitmap && dc->state.bitmap->selectedInto == dc)
        dc->state.bitmap->selectedInto = nullptr;
    // Each level of the save stack holds uses of its own, so contexts destroyed without a matching
    // RestoreDC must give those back too.
    for (const DcState& saved : dc->saved)
        DeviceContext::releaseState(saved);
    DeviceContext::releaseState(dc->state);
    delete dc;
}

} // namespace gdi

using namespace gdi;

// The unnamed third argument is ignored. The result is null if cairo cannot be loaded or the
// printer cannot be described.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* devmode)
{
    return createContext(driver, device, devmode, false);
}

// The context describes the same device as CreateDCW would, but its kind has no surface, so it
// serves for queries and measuring.
HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* devmode)
{
    return createContext(driver, device, devmode, true);
}

// A null handle means compatible with the display, which NewDC has already described. A handle
// that is not null but unknown is an error.
HDC CreateCompatibleDC(HDC handle)
{
    DeviceContext* reference = nullptr;
    if (handle) {
        reference = FindDC(handle);
        if (!reference)
            return nullptr;
    }
    DeviceContext* dc = NewDC(DcKind::Memory);
    if (!dc)
        return nullptr;
    if (reference)
        copyDevice(*dc, *reference);
    // A metafile reference hands on its technology through copyDevice, but a memory context draws
    // into a bitmap and so reports a raster display.
    if (dc->technology == DT_METAFILE)
        dc->technology = DT_RASDISPLAY;
    return dc;
}

BOOL DeleteDC(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    // A job still attached is aborted while the context exists; destroying the context comes
    // after.
    if (dc->job)
        dc->job->abort();
    DestroyDC(dc);
    return TRUE;
}

// The window is ignored: the context covers the whole shared screen. Each call makes a new context
// that ReleaseDC has to end.
HDC GetDC(HWND)
{
    return createContext(u"DISPLAY", nullptr, nullptr, false);
}

int32_t ReleaseDC(HWND, HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    // Refuses memory, printer and information contexts, which stay alive and need DeleteDC.
    if (!dc || dc->kind != DcKind::Display)
        return 0;
    DestroyDC(dc);
    return 1;
}

// Describes the printer anew from devmode under the same handle. Selected objects, mapping and
// saved states stay, and a failure changes nothing.
HDC ResetDCW(HDC handle, const DEVMODEW* devmode)
{
    DeviceContext* dc = FindDC(handle);
    // The kind alone is not enough: an information context may describe the display, which cannot
    // be reset.
    if (!dc || (dc->kind != DcKind::Printer && dc->kind != DcKind::Information) || dc->technology != DT_RASPRINTER)
        return nullptr;
    // The size of a page cannot change while that page is open, so the reset has to come between
    // pages.
    if (dc->job && dc->job->page())
        return nullptr;
    std::u16string device = dc->deviceName;
    if (!describePrinter(*dc, device.empty() ? nullptr : device.c_str(), devmode))
        return nullptr;
    return handle;
}

void SetDisplayGeometry(int32_t width, int32_t height, int32_t pixelsPerInch)
{
    // Values of zero or less are ignored as a whole, which keeps the dpi valid as a divisor and
    // the screen surface non-empty.
    if (width <= 0 || height <= 0 || pixelsPerInch <= 0)
        return;
    display() = {width, height, pixelsPerInch};
}

UINT GetDpiForSystem()
{
    return static_cast<UINT>(display().dpi);
}

// Returns the new depth of the stack, so the first save gives 1, and RestoreDC takes that number
// back as its level. 0 is left to mean failure.
int32_t SaveDC(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return 0;
    if (dc->recorder)
        dc->recorder->bare(EMR_SAVEDC);
    // Pushed before the uses are counted: if push_back runs out of memory, no count has been
    // raised.
    dc->saved.push_back(dc->state);
    DeviceContext::useState(dc->state);
    return static_cast<int32_t>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int32_t savedState)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || savedState == 0)
        return FALSE;
    auto depth = static_cast<int32_t>(dc->saved.size());
    // Levels count from 1 and negative values count back from the top. At depth 3, -1 means level
    // 3 and -3 means level 1; going below 1 or above the depth fails without any change.
    int32_t target = savedState < 0 ? depth + savedState + 1 : savedState;
    if (target < 1 || target > depth)
        return FALSE;
    // Pictures keep restores relative to the latest state.
    if (dc->recorder)
        dc->recorder->value(EMR_RESTOREDC, static_cast<uint32_t>(target - depth - 1));
    GdiBitmap* previousBitmap = dc->state.bitmap;
    // Copied out first, because the resize below removes this level along with those above it.
    DcState restored = dc->saved[static_cast<size_t>(target - 1)];
    DeviceContext::releaseState(dc->state);
    // Index target is the level just above the restored one, so the restored level itself is
    // skipped and its uses move to the current state.
    for (auto i = static_cast<size_t>(target); i < dc->saved.size(); ++i)
        DeviceContext::releaseState(dc->saved[i]);
    dc->saved.resize(static_cast<size_t>(target - 1));
    // The restored state keeps the uses its saved copy held.
    dc->state = restored;
    if (previousBitmap != dc->state.bitmap) {
        if (previousBitmap && previousBitmap->selectedInto == dc)
            previousBitmap->selectedInto = nullptr;
        if (dc->state.bitmap && !dc->state.bitmap->stock)
            dc->state.bitmap->selectedInto = dc;
    }
    return TRUE;
}

// Returns the previous mode, or 0 for an unknown handle or mode; no mapping mode has the value 0.
// The origins are left as they are.
int32_t SetMapMode(HDC handle, int32_t mode)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    if (dc->recorder)
        dc->recorder->value(EMR_SETMAPMODE, static_cast<uint32_t>(mode));
    int32_t previous = dc->state.mapMode;
    DcState& state = dc->state;
    // Stored before the branches below, since adjustIsotropic returns at once unless the mode is
    // already MM_ISOTROPIC.
    state.mapMode = mode;
    if (mode == MM_TEXT) {
        state.windowExt = {1, 1};
        state.viewportExt = {1, 1};
    } else if (mode == MM_ISOTROPIC) {
        // Coming from MM_TEXT or a fixed mode, the extents start as those of MM_LOMETRIC. Coming
        // from MM_ANISOTROPIC, the caller's extents are kept and evened out, and setting
        // MM_ISOTROPIC twice changes nothing. MM_ANISOTROPIC itself simply takes over the extents
        // in place.
        if (previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC)
            fixedExtents(MM_LOMETRIC, *dc, state.windowExt, state.viewportExt);
        else if (previous == MM_ANISOTROPIC)
            dc->adjustIsotropic();
    } else if (mode != MM_ANISOTROPIC) {
        fixedExtents(mode, *dc, state.windowExt, state.viewportExt);
    }
    return previous;
}

int32_t GetMapMode(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->state.mapMode : 0;
}

namespace {

// Shared by the window, viewport and brush origins, with the member pointer choosing the field.
// The old value is written out before it is replaced, and previous may be null.
BOOL setPoint(HDC handle, POINT DcState::*member, DWORD recordType, int32_t x, int32_t y, POINT* previous)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    if (dc->recorder)
        dc->recorder->pair(recordType, x, y);
    if (previous)
        *previous = dc->state.*member;
    dc->state.*member = {x, y};
    return TRUE;
}

BOOL getPoint(HDC handle, POINT DcState::*member, POINT* value)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !value)
        return FALSE;
    *value = dc->state.*member;
    return TRUE;
}

// Sets the window or viewport extent. The old extent is handed out first, so previous is filled
// even when the call then changes nothing or fails.
BOOL setExtent(HDC handle, bool window, int32_t x, int32_t y, SIZE* previous)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    SIZE& extent = window ? dc->state.windowExt : dc->state.viewportExt;
    if (previous)
        *previous = extent;
    // Outside the two free modes the extents belong to the mode: the call succeeds, changes
    // nothing and records nothing.
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC)
        return TRUE;
    // An extent of 0 would become a divisor in toDevice or toLogical.
    if (x == 0 || y == 0)
        return FALSE;
    if (dc->recorder)
        dc->recorder->pair(window ? EMR_SETWINDOWEXTEX : EMR_SETVIEWPORTEXTEX, x, y);
    extent = {x, y};
    // In MM_ISOTROPIC the stored viewport can therefore differ from the one asked for: on a device
    // with square pixels, 200 by 100 over a 100 by 100 window is kept as 100 by 100.
    dc->adjustIsotropic();
    return TRUE;
}

BOOL scaleExtent(HDC handle, bool window, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom, SIZE* previous)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || xDenom == 0 || yDenom == 0)
        return FALSE;
    SIZE& extent = window ? dc->state.windowExt : dc->state.viewportExt;
    if (previous)
        *previous = extent;
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC)
        return TRUE;
    // The product is rounded before it is tested, so a small extent can fail: 1 scaled by 1/3
    // gives 0 and is refused, while 3 scaled by 1/2 gives 2.
    LONG x = ScaleRound(extent.cx, xNum, xDenom);
    LONG y = ScaleRound(extent.cy, yNum, yDenom);
    if (x == 0 || y == 0)
        return FALSE;
    // The record holds the four factors rather than the resulting extent.
    if (dc->recorder)
        dc->recorder->quad(window ? EMR_SCALEWINDOWEXTEX : EMR_SCALEVIEWPORTEXTEX, xNum, xDenom, yNum, yDenom);
    extent = {x, y};
    dc->adjustIsotropic();
    return TRUE;
}

} // namespace

BOOL SetWindowOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous)
{
    return setPoint(dc, &DcState::windowOrg, EMR_SETWINDOWORGEX, x, y, previous);
}

BOOL GetWindowOrgEx(HDC dc, POINT* origin)
{
    return getPoint(dc, &DcState::windowOrg, origin);
}

BOOL SetViewportOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous)
{
    return setPoint(dc, &DcState::viewportOrg, EMR_SETVIEWPORTORGEX, x, y, previous);
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin)
{
    return getPoint(dc, &DcState::viewportOrg, origin);
}

BOOL OffsetWindowOrgEx(HDC handle, int32_t dx, int32_t dy, POINT* previous)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    POINT origin = dc->state.windowOrg;
    // Goes through SetWindowOrgEx, so a recorder receives the resulting absolute origin and not
    // the offset.
    return SetWindowOrgEx(handle, origin.x + dx, origin.y + dy, previous);
}

BOOL OffsetViewportOrgEx(HDC handle, int32_t dx, int32_t dy, POINT* previous)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    POINT origin = dc->state.viewportOrg;
    return SetViewportOrgEx(handle, origin.x + dx, origin.y + dy, previous);
}

BOOL SetWindowExtEx(HDC dc, int32_t x, int32_t y, SIZE* previous)
{
    return setExtent(dc, true, x, y, previous);
}

BOOL GetWindowExtEx(HDC handle, SIZE* extent)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !extent)
        return FALSE;
    *extent = dc->state.windowExt;
    return TRUE;
}

BOOL SetViewportExtEx(HDC dc, int32_t x, int32_t y, SIZE* previous)
{
    return setExtent(dc, false, x, y, previous);
}

BOOL GetViewportExtEx(HDC handle, SIZE* extent)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !extent)
        return FALSE;
    *extent = dc->state.viewportExt;
    return TRUE;
}

BOOL ScaleViewportExtEx(HDC dc, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom, SIZE* previous)
{
    return scaleExtent(dc, false, xNum, xDenom, yNum, yDenom, previous);
}

BOOL ScaleWindowExtEx(HDC dc, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom, SIZE* previous)
{
    return scaleExtent(dc, true, xNum, xDenom, yNum, yDenom, previous);
}

// Converts the points in place. A count of 0 succeeds even with null points; a negative count
// fails.
BOOL LPtoDP(HDC handle, POINT* points, int32_t count)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || count < 0 || (count > 0 && !points))
        return FALSE;
    for (int32_t i = 0; i < count; ++i)
        points[i] = dc->toDevice(points[i].x, points[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC handle, POINT* points, int32_t count)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || count < 0 || (count > 0 && !points))
        return FALSE;
    for (int32_t i = 0; i < count; ++i)
        points[i] = dc->toLogical(points[i].x, points[i].y);
    return TRUE;
}

namespace {

// Stores a value in the state and returns the one before it, or failure for an unknown handle.
// Range checks are up to the callers. A recordType of 0 keeps the change out of the picture.
template <class T>
T setValue(HDC handle, T DcState::*member, T value, T failure, DWORD recordType)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return failure;
    if (dc->recorder && recordType)
        dc->recorder->value(recordType, static_cast<uint32_t>(value));
    T previous = dc->state.*member;
    dc->state.*member = value;
    return previous;
}

template <class T>
T getValue(HDC handle, T DcState::*member, T failure)
{
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->state.*member : failure;
}

} // namespace

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return setValue(dc, &DcState::textColor, color, CLR_INVALID, EMR_SETTEXTCOLOR);
}

COLORREF GetTextColor(HDC dc)
{
    return getValue(dc, &DcState::textColor, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return setValue(dc, &DcState::bkColor, color, CLR_INVALID, EMR_SETBKCOLOR);
}

COLORREF GetBkColor(HDC dc)
{
    return getValue(dc, &DcState::bkColor, CLR_INVALID);
}

COLORREF SetDCBrushColor(HDC dc, COLORREF color)
{
    // Record type 0: the change is kept in the context but not written to a picture. The pen
    // colour below is treated alike.
    return setValue(dc, &DcState::dcBrushColor, color, CLR_INVALID, 0);
}

COLORREF SetDCPenColor(HDC dc, COLORREF color)
{
    return setValue(dc, &DcState::dcPenColor, color, CLR_INVALID, 0);
}

int32_t SetBkMode(HDC dc, int32_t mode)
{
    // Checked before setValue so that a bad mode is neither recorded nor stored. 0 is not a
    // background mode and can stand for failure.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return setValue(dc, &DcState::bkMode, mode, 0, EMR_SETBKMODE);
}

int32_t GetBkMode(HDC dc)
{
    return getValue(dc, &DcState::bkMode, 0);
}

UINT SetTextAlign(HDC dc, UINT align)
{
    // Bits outside TA_MASK are dropped before the value is stored and recorded. Failure is
    // GDI_ERROR because 0 is a real alignment, left and top.
    return setValue(dc, &DcState::textAlign, align & TA_MASK, GDI_ERROR, EMR_SETTEXTALIGN);
}

UINT GetTextAlign(HDC dc)
{
    return getValue(dc, &DcState::textAlign, GDI_ERROR);
}

int32_t SetStretchBltMode(HDC dc, int32_t mode)
{
    // The stretch modes are consecutive numbers, so two comparisons cover them; SetROP2 tests its
    // modes the same way.
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return setValue(dc, &DcState::stretchMode, mode, 0, EMR_SETSTRETCHBLTMODE);
}

int32_t GetStretchBltMode(HDC dc)
{
    return getValue(dc, &DcState::stretchMode, 0);
}

int32_t SetROP2(HDC dc, int32_t mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return setValue(dc, &DcState::rop2, mode, 0, EMR_SETROP2);
}

int32_t GetROP2(HDC dc)
{
    return getValue(dc, &DcState::rop2, 0);
}

int32_t SetPolyFillMode(HDC dc, int32_t mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return setValue(dc, &DcState::polyFillMode, mode, 0, EMR_SETPOLYFILLMODE);
}

int32_t GetPolyFillMode(HDC dc)
{
    return getValue(dc, &DcState::polyFillMode, 0);
}

BOOL SetBrushOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous)
{
    return setPoint(dc, &DcState::brushOrg, EMR_SETBRUSHORGEX, x, y, previous);
}

BOOL GetBrushOrgEx(HDC dc, POINT* origin)
{
    return getPoint(dc, &DcState::brushOrg, origin);
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return dc->state.pen->handle();
    case OBJ_BRUSH:
        return dc->state.brush->handle();
    case OBJ_FONT:
        return dc->state.font->handle();
    case OBJ_PAL:
        return dc->state.palette->handle();
    case OBJ_BITMAP:
        // Only the bitmap is tested for null, since NewDC selects the other four objects into each
        // context but gives a bitmap to memory contexts alone.
        return dc->state.bitmap ? dc->state.bitmap->handle() : nullptr;
    default:
        return nullptr;
    }
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position)
{
    return getPoint(dc, &DcState::position, position);
}

// Answers from the description stored in the context. 0 stands for an unknown handle and an
// unknown index as well as for real zeros, so callers cannot tell these apart.
int32_t GetDeviceCaps(HDC handle, int32_t index)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return 0;
    // Goes by technology and not by kind, so an information context for a printer, or a memory
    // context compatible with one, answers as a printer too.
    bool printer = dc->technology == DT_RASPRINTER;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return dc->technology;
    case HORZSIZE:
        // Millimetres, as pixels * 25.4 / dpi with both sides multiplied by 10 to stay in whole
        // numbers: 1920 pixels at 96 dpi give 1920 * 254 / 960 = 508.
        return ScaleRound(dc->deviceWidth, 254, static_cast<int64_t>(dc->dpiX) * 10);
    case VERTSIZE:
        return ScaleRound(dc->deviceHeight, 254, static_cast<int64_t>(dc->dpiY) * 10);
    case HORZRES:
        return dc->deviceWidth;
    case VERTRES:
        return dc->deviceHeight;
    case DESKTOPHORZRES:
        // For a display this reads the current geometry, which may differ from HORZRES if
        // SetDisplayGeometry was called after the context was made.
        return printer ? dc->deviceWidth : CurrentDisplay().width;
    case DESKTOPVERTRES:
        return printer ? dc->deviceHeight : CurrentDisplay().height;
    case BITSPIXEL:
        return dc->bitsPixel;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMMARKERS:
        return 0;
    case NUMFONTS:
        return 0;
    case PDEVICESIZE:
        return 0;
    case CURVECAPS:
        return 0x01FF;
    case LINECAPS:
        return 0x00FE;
    case POLYGONALCAPS:
        return 0x00FF;
    case TEXTCAPS:
        return TC_OP_CHARACTER | TC_CR_ANY | TC_SF_X_YINDEP | TC_SA_DOUBLE | TC_SA_INTEGER | TC_SA_CONTIN |
               TC_EA_DOUBLE | TC_IA_ABLE | TC_UA_ABLE | TC_SO_ABLE | TC_RA_ABLE;
    case CLIPCAPS:
        return CP_RECTANGLE | CP_REGION;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB | (printer ? RC_BANDING : RC_FLOODFILL);
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of the 36 by 36 pixel aspect above: 36 times the square root of 2 is 50.9,
        // rounded to 51.
        return 51;
    case LOGPIXELSX:
        return dc->dpiX;
    case LOGPIXELSY:
        return dc->dpiY;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
        // The paper size and the margins apply to printers alone; a display answers 0 although
        // describeDisplay fills in its physical size.
        return printer ? dc->physicalWidth : 0;
    case PHYSICALHEIGHT:
        return printer ? dc->physicalHeight : 0;
    case PHYSICALOFFSETX:
        return printer ? dc->offsetX : 0;
    case PHYSICALOFFSETY:
        return printer ? dc->offsetY : 0;
    case SCALINGFACTORX:
    case SCALINGFACTORY:
        return 0;
    case VREFRESH:
        return printer ? 0 : 60;
    case BLTALIGNMENT:
        return 0;
    case SHADEBLENDCAPS:
    case COLORMGMTCAPS:
        return 0;
    default:
        return 0;
    }
}
