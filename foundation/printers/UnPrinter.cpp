/*
 * Stands in where there is no usable printer: it works out a page size from the DEVMODE alone and
 * offers the display as information context. The settings getters report the display driver with
 * empty device and port names, and an output context is refused, so nothing can be printed through
 * it. Storing and reading use a record pair like that of a named printer, but without names.
 */
#include "foundation/printers/UnPrinter.h"

#include "foundation/records/CSRecordArchive.h"
#include "foundation/printers/PaperSizeTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"

#include <utility>

IMPLEMENT_SERIAL(UnPrinter, Printer, 0)

namespace {

constexpr char16_t displayDriver[] = u"DISPLAY";
// 8.5 by 11 inches in twips, at 1440 to the inch.
constexpr SIZE letter{12240, 15840};

// Tenths of a millimetre to twips, truncated.
int32_t tenthsToTwips(SHORT tenths)
{
    // 567 twips make a centimetre, which is 100 tenths of a millimetre: 2100 gives 11907. Widening
    // first keeps the product in range for the largest SHORT.
    return int32_t{tenths} * 567 / 100;
}

} // namespace

UnPrinter::UnPrinter() = default;

UnPrinter::UnPrinter(const DEVMODEW* devmode) : Printer(devmode) {}

SIZE UnPrinter::getPaperSize()
{
    SIZE size = letter;
    const DEVMODEW* devmode = m_devMode.get();
    if (!devmode)
        return size;
    // Later steps override earlier ones, each side by itself: a paper number with a width of 1000
    // gives 5670 twips across and keeps the paper's height. A number not in the table leaves
    // letter.
    if (devmode->dmFields & DM_PAPERSIZE)
        if (const PaperTwips* paper = FindPaperTwips(devmode->dmPaperSize))
            size = SIZE{paper->width, paper->height};
    if (devmode->dmFields & DM_PAPERWIDTH)
        size.cx = tenthsToTwips(devmode->dmPaperWidth);
    if (devmode->dmFields & DM_PAPERLENGTH)
        size.cy = tenthsToTwips(devmode->dmPaperLength);
    // Swapped last, since the sides above are those of the upright page: letter becomes 15840 by
    // 12240.
    if ((devmode->dmFields & DM_ORIENTATION) && devmode->dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(size.cx, size.cy);
    return size;
}

int16_t UnPrinter::getMinimumMargins(int32_t& left, int32_t& right, int32_t& top, int32_t& bottom)
{
    left = right = top = bottom = 0;
    return 1;
}

int16_t UnPrinter::getSettings(CString& driver, CString& device, CString& port, DevModePtr& devmode)
{
    driver = displayDriver;
    device.Empty();
    port.Empty();
    devmode = CopyDevMode(m_devMode.get());
    // As for a named printer, 0 means only that existing settings could not be copied.
    return !m_devMode || devmode ? 1 : 0;
}

int16_t UnPrinter::getDeviceSettings(CString& device, CString& driverName, CString& port, DevModePtr& devmode)
{
    device.Empty();
    driverName = displayDriver;
    port.Empty();
    if (m_devMode) {
        devmode = copyWithPaperFix(m_devMode.get());
    } else if ((devmode = NewPublicDevMode())) {
        // dmFields names the members that count; without these bits the two values below would be
        // ignored.
        devmode->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
        devmode->dmOrientation = DMORIENT_PORTRAIT;
        devmode->dmPaperSize = DMPAPER_LETTER;
    }
    return devmode ? 1 : 0;
}

int16_t UnPrinter::createDeviceContext(CDC& dc, int16_t forOutput)
{
    // Refusing here is what keeps a job from starting on the display.
    if (forOutput)
        return 0;
    HDC context = CreateICW(displayDriver, nullptr, nullptr, nullptr);
    if (!context)
        return 0;
    if (!dc.Attach(context)) {
        DeleteDC(context);
        return 0;
    }
    return 1;
}

uint32_t UnPrinter::store(CSRecordArchive& archive)
{
    // Null for the names: this record holds none, and read goes straight from the flag to the end
    // of the record.
    return storePrinterRecords(archive, UnPrinterTag, 1, UnPrinterEndTag, nullptr);
}

uint32_t UnPrinter::read(CSRecordArchive& archive)
{
    int16_t hasDevMode = 0;
    if (uint32_t status = archive.readShort(hasDevMode))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (hasDevMode)
        if (uint32_t status = readDevModeRecord(archive))
            return status;
    return readEndRecord(archive, UnPrinterEndTag);
}
