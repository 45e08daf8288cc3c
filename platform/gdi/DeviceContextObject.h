#pragma once
// The layer's device context behind an HDC: what it draws on, its current
// drawing state and the states saved with SaveDC.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/RegionRects.h"

#include <memory>
#include <string>
#include <vector>

namespace gdi {

class EmfRecorder;
class PrintJob;
struct RealizedFont;

enum class DcKind { Display, Memory, Information, Printer, Metafile };

// Everything SaveDC keeps.
struct DcState {
    GdiPen* pen = nullptr;
    GdiBrush* brush = nullptr;
    GdiFont* font = nullptr;
    GdiPalette* palette = nullptr;
    GdiBitmap* bitmap = nullptr; // memory contexts only
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0x000000;
    int32_t bkMode = OPAQUE;
    int32_t rop2 = R2_COPYPEN;
    int32_t stretchMode = BLACKONWHITE;
    int32_t polyFillMode = ALTERNATE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int32_t mapMode = MM_TEXT;
    POINT windowOrg{};
    POINT viewportOrg{};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT position{};
    POINT brushOrg{};
    bool hasClip = false;
    RegionRects clip; // device units
    int32_t charExtra = 0;
    int32_t breakExtra = 0;
    int32_t breakCount = 0;
    DWORD mapperFlags = 0;
    // Device units onward to the surface's: the scale and offset a playing
    // picture (or its world transform) puts on its records; none otherwise.
    bool transformed = false;
    double sx = 1;
    double sy = 1;
    double tx = 0;
    double ty = 0;
};

// While a picture plays into a context, the context's clip at the start
// bounds everything its records draw.
struct PlaybackMapping {
    bool hasMetaClip = false;
    RegionRects metaClip; // surface device units
};

class DeviceContext : public HDC__ {
public:
    DeviceContext();
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    DcKind kind = DcKind::Display;
    DcState state;
    std::vector<DcState> saved;

    // The device: its printable area in pixels and resolution; printers also
    // the sheet and the printable area's offset on it.
    int32_t deviceWidth = 0;
    int32_t deviceHeight = 0;
    int32_t dpiX = 96;
    int32_t dpiY = 96;
    int32_t technology = DT_RASDISPLAY;
    int32_t bitsPixel = 32;
    int32_t physicalWidth = 0;
    int32_t physicalHeight = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::u16string deviceName;
    std::vector<uint8_t> devmode; // the printer settings given, dmSize + dmDriverExtra bytes
    int32_t orientation = 1;

    std::unique_ptr<PrintJob> job;
    std::unique_ptr<EmfRecorder> recorder;
    PlaybackMapping playback;

    // Puts object into its slot of the current state, keeping use counts.
    void selectPen(GdiPen* pen);
    void selectBrush(GdiBrush* brush);
    void selectFont(GdiFont* font);
    void selectPalette(GdiPalette* palette);
    void selectBitmap(GdiBitmap* bitmap);
    // Takes counted uses of every object of a state (for a saved copy) or
    // gives them back.
    static void useState(const DcState& state);
    static void releaseState(const DcState& state);

    // Logical to device and back through the window and viewport.
    POINT toDevice(LONG x, LONG y) const;
    POINT toLogical(LONG x, LONG y) const;
    RECT toDeviceRect(const RECT& rect) const; // ordered
    RECT toLogicalRect(const RECT& rect) const;
    // Lengths (unsigned) along one axis.
    LONG deviceLengthX(LONG logical) const;
    LONG deviceLengthY(LONG logical) const;
    LONG logicalLengthX(LONG device) const;
    LONG logicalLengthY(LONG device) const;
    // Device units per logical unit, with the sign of the axis.
    double scaleX() const { return static_cast<double>(state.viewportExt.cx) / state.windowExt.cx; }
    double scaleY() const { return static_cast<double>(state.viewportExt.cy) / state.windowExt.cy; }

    // The surface drawn on: the display's, the selected bitmap's or the
    // printer page's; null for information and recording contexts and for
    // a printer between pages.
    cairo_surface_t* surface();
    // Pixels can be read and written exactly (an image surface, no scaling).
    bool exactPixels();
    // The surface's size in its own device units.
    int32_t surfaceWidth();
    int32_t surfaceHeight();
    // The part of the surface that may be drawn, in surface device units:
    // the clip (through the playback mapping) within the meta clip and the
    // surface.
    RegionRects drawableRegion();
    // The clip in this context's device units, or the whole device.
    RegionRects clipOrDevice() const;

    // The selected font realised at this context's scale.
    const RealizedFont* realizedFont();

    // Isotropic mapping keeps both axes at the same physical scale.
    void adjustIsotropic();
};

// The live context of a handle; null for anything else.
DeviceContext* FindDC(HDC dc);
// A new context of the kind; null when cairo is missing.
DeviceContext* NewDC(DcKind kind);
void DestroyDC(DeviceContext* dc);

// x * numerator / denominator rounded half away from zero, saturated to 32
// bits; 0 when the denominator is 0.
LONG ScaleRound(int64_t x, int64_t numerator, int64_t denominator);

// The display's size and resolution.
struct DisplayGeometry {
    int32_t width;
    int32_t height;
    int32_t dpi;
};
DisplayGeometry CurrentDisplay();

} // namespace gdi
