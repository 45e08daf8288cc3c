/*
 * Turns a printer's settings into a page in device pixels. GetPrinterGeometry finds the printer,
 * merges the caller's DEVMODE over the defaults and passes the result to GeometryOf, which
 * resolves the page, turns it for landscape and scales it by the resolution.
 */
#include "platform/spooler/PrinterCatalog.h"
#include "platform/spooler/PrinterNames.h"
#include "platform/spooler/PrinterSettings.h"
#include "platform/spooler/Spooler.h"

#include <algorithm>

namespace {

constexpr int32_t tenthsOfMillimetrePerInch = 254;

int32_t sheetPixels(int32_t tenthsOfMillimetre, int32_t dpi)
{
    // MulDiv multiplies in 64 bits and rounds to nearest: 2100 tenths at 600 dpi is 4960.6, so
    // 4961 pixels.
    return MulDiv(tenthsOfMillimetre, dpi, tenthsOfMillimetrePerInch);
}

int32_t marginPixels(int32_t units, int32_t dpi)
{
    return MulDiv(units, dpi, MARGIN_UNITS_PER_INCH);
}

// Landscape turns the sheet a quarter counter-clockwise: its top edge becomes
// the left one, its right edge the top one.
PaperMargins turned(const PaperMargins& margins)
{
    // The values follow the member order left, top, right, bottom, so the old bottom edge becomes
    // the right one and the old left edge the bottom one.
    return {margins.top, margins.right, margins.bottom, margins.left};
}

} // namespace

PrinterGeometry GeometryOf(const PrinterModel& printer, const PrinterDevMode& settings)
{
    PageSetup page = ResolvePageSetup(printer, settings);
    // Only the paper and its margins turn; dpiX still applies across and dpiY down.
    int32_t across = page.landscape ? page.length : page.width;
    int32_t down = page.landscape ? page.width : page.length;
    PaperMargins margins = page.landscape ? turned(page.margins) : page.margins;
    PrinterGeometry geometry{};
    geometry.dpiX = page.resolution.x;
    geometry.dpiY = page.resolution.y;
    geometry.physicalWidth = sheetPixels(across, geometry.dpiX);
    geometry.physicalHeight = sheetPixels(down, geometry.dpiY);
    geometry.offsetX = marginPixels(margins.left, geometry.dpiX);
    geometry.offsetY = marginPixels(margins.top, geometry.dpiY);
    int32_t right = marginPixels(margins.right, geometry.dpiX);
    int32_t bottom = marginPixels(margins.bottom, geometry.dpiY);
    // A sheet 5100 pixels wide with 100 on either side leaves 4900; margins wider than the sheet
    // give 0, not a negative width.
    geometry.printableWidth = std::max(0, geometry.physicalWidth - geometry.offsetX - right);
    geometry.printableHeight = std::max(0, geometry.physicalHeight - geometry.offsetY - bottom);
    return geometry;
}

bool GetPrinterGeometry(const char16_t* device, const DEVMODEW* devmode, PrinterGeometry& out)
{
    PrinterModelRef printer = FindPrinter(TextOf(device));
    if (!printer) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return false;
    }
    PrinterDevMode settings = DefaultSettings(*printer);
    // A DEVMODE too short to name its fields sets nothing: the defaults stay.
    if (devmode)
        static_cast<void>(MergeSettings(*printer, settings, *devmode));
    out = GeometryOf(*printer, settings);
    return true;
}
