/*
 * Allocates, copies, merges and repairs DEVMODE blocks, whose length is dmSize plus dmDriverExtra
 * rather than a fixed size. Blocks made here are zero-filled, owned by a DevModePtr, and null when
 * they could not be made. Merging is the shared step: a public block is an empty one merged with
 * the source, a driver block is the driver's own settings merged with it and handed back to the
 * driver. The paper functions keep a size given by number and one given by its sides from
 * contradicting each other.
 */
#include "foundation/printers/DevModeHelpers.h"

#include "foundation/printers/PaperSizeTable.h"
#include "platform/spooler/Spooler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Each row ties a dmFields bit to its member and to the member's offset, which is compared with
// dmSize to tell whether a block reaches that far.
const std::array<DevModeShortField, 13> PortableShortFields{{
    {DM_ORIENTATION, &DEVMODEW::dmOrientation, offsetof(DEVMODEW, dmOrientation)},
    {DM_PAPERSIZE, &DEVMODEW::dmPaperSize, offsetof(DEVMODEW, dmPaperSize)},
    {DM_PAPERLENGTH, &DEVMODEW::dmPaperLength, offsetof(DEVMODEW, dmPaperLength)},
    {DM_PAPERWIDTH, &DEVMODEW::dmPaperWidth, offsetof(DEVMODEW, dmPaperWidth)},
    {DM_SCALE, &DEVMODEW::dmScale, offsetof(DEVMODEW, dmScale)},
    {DM_COPIES, &DEVMODEW::dmCopies, offsetof(DEVMODEW, dmCopies)},
    {DM_DEFAULTSOURCE, &DEVMODEW::dmDefaultSource, offsetof(DEVMODEW, dmDefaultSource)},
    {DM_PRINTQUALITY, &DEVMODEW::dmPrintQuality, offsetof(DEVMODEW, dmPrintQuality)},
    {DM_COLOR, &DEVMODEW::dmColor, offsetof(DEVMODEW, dmColor)},
    {DM_DUPLEX, &DEVMODEW::dmDuplex, offsetof(DEVMODEW, dmDuplex)},
    {DM_YRESOLUTION, &DEVMODEW::dmYResolution, offsetof(DEVMODEW, dmYResolution)},
    {DM_TTOPTION, &DEVMODEW::dmTTOption, offsetof(DEVMODEW, dmTTOption)},
    {DM_COLLATE, &DEVMODEW::dmCollate, offsetof(DEVMODEW, dmCollate)},
}};

namespace {

// The same row for 32-bit members, a type of its own because a pointer to a SHORT member cannot
// hold one to a DWORD.
struct DevModeLongField {
    DWORD bit;
    DWORD DEVMODEW::*member;
    size_t offset;
};

// The 32-bit fields that are merged besides the portable ones.
constexpr std::array<DevModeLongField, 4> mergedLongFields{{
    {DM_ICMMETHOD, &DEVMODEW::dmICMMethod, offsetof(DEVMODEW, dmICMMethod)},
    {DM_ICMINTENT, &DEVMODEW::dmICMIntent, offsetof(DEVMODEW, dmICMIntent)},
    {DM_MEDIATYPE, &DEVMODEW::dmMediaType, offsetof(DEVMODEW, dmMediaType)},
    {DM_DITHERTYPE, &DEVMODEW::dmDitherType, offsetof(DEVMODEW, dmDitherType)},
}};

constexpr DWORD paperDimensionBits = DM_PAPERLENGTH | DM_PAPERWIDTH;
// How far a sheet given by its sides may be from a table size and still be it.
constexpr int32_t paperMatchTolerance = 56;

bool holds(const DEVMODEW& devmode, size_t offset, size_t width)
{
    // The whole field must lie within the public part: a 2-byte field at offset 80 needs a dmSize
    // of at least 82.
    return devmode.dmSize >= offset + width;
}

void dropPaperDimensions(DEVMODEW& devmode)
{
    // Bits and values go together, so no stale side is left behind for code that reads the members
    // without the bits.
    devmode.dmFields &= ~paperDimensionBits;
    devmode.dmPaperLength = 0;
    devmode.dmPaperWidth = 0;
}

// Tenths of a millimetre to twips, rounded.
int32_t tenthsToTwips(SHORT tenths)
{
    // A tenth is about 5.67 twips: 2100 by 2970 becomes 11907 by 16840. The product is formed in
    // 32 bits, as it outgrows a SHORT.
    return (int32_t{tenths} * 567 + 50) / 100;
}

} // namespace

void DevModeFree::operator()(DEVMODEW* devmode) const
{
    // Matches the calloc in AllocateDevMode; a block from elsewhere must not be put into a
    // DevModePtr.
    std::free(devmode);
}

size_t DevModeBytes(const DEVMODEW& devmode)
{
    return size_t{devmode.dmSize} + devmode.dmDriverExtra;
}

bool IsUsableDevMode(const DEVMODEW* devmode)
{
    // A block that ends before dmFields cannot say which of its members are set, so it is refused
    // like null.
    return devmode && holds(*devmode, offsetof(DEVMODEW, dmFields), sizeof(DWORD));
}

DevModePtr AllocateDevMode(size_t bytes)
{
    // Never less than a full DEVMODEW, so every public member can be read even when a shorter
    // block is copied in; what that block lacks reads as 0.
    return DevModePtr(static_cast<DEVMODEW*>(std::calloc(std::max(bytes, sizeof(DEVMODEW)), 1)));
}

DevModePtr NewPublicDevMode()
{
    DevModePtr devmode = AllocateDevMode(PublicDevModeSize);
    // Needed before any merge: mergeDevMode compares offsets with dmSize and would copy nothing
    // into a block whose size is 0.
    if (devmode)
        devmode->dmSize = PublicDevModeSize;
    return devmode;
}

DevModePtr CopyDevMode(const DEVMODEW* devmode)
{
    if (!IsUsableDevMode(devmode))
        return nullptr;
    // The length is the one the block states, so `devmode` must really have that many bytes,
    // driver data included.
    const size_t bytes = DevModeBytes(*devmode);
    DevModePtr copy = AllocateDevMode(bytes);
    if (copy)
        std::memcpy(static_cast<void*>(copy.get()), devmode, bytes);
    return copy;
}

// The repairs treat the bits differently. A scale without its bit becomes 100 and the bit stays
// clear; a quality of 0 becomes DMRES_HIGH and loses its bit; 0 copies under a set bit become 1
// and keep it. A member that dmSize does not cover is left alone.
void NormalizeDevMode(DEVMODEW& devmode)
{
    if (!(devmode.dmFields & DM_SCALE) && holds(devmode, offsetof(DEVMODEW, dmScale), sizeof(SHORT)))
        devmode.dmScale = 100;
    if (holds(devmode, offsetof(DEVMODEW, dmPrintQuality), sizeof(SHORT)) && devmode.dmPrintQuality == 0) {
        devmode.dmFields &= ~DM_PRINTQUALITY;
        devmode.dmPrintQuality = DMRES_HIGH;
    }
    if ((devmode.dmFields & DM_COPIES) && holds(devmode, offsetof(DEVMODEW, dmCopies), sizeof(SHORT)) &&
        devmode.dmCopies == 0)
        devmode.dmCopies = 1;
}

// Takes the listed fields that `source` marks as set and that start within the target's dmSize.
// Everything else in `target` stays, its sizes and driver data included.
void mergeDevMode(DEVMODEW& target, const DEVMODEW& source)
{
    for (const DevModeShortField& field : PortableShortFields) {
        if ((source.dmFields & field.bit) && target.dmSize > field.offset) {
            target.dmFields |= field.bit;
            target.*field.member = source.*field.member;
        }
    }
    if ((source.dmFields & DM_FORMNAME) && target.dmSize > offsetof(DEVMODEW, dmFormName)) {
        target.dmFields |= DM_FORMNAME;
        // The search stops one short of the array's end, so a name without a terminator is cut to
        // CCHFORMNAME - 1 characters. As the target is cleared first, the copied name always ends
        // in a null.
        const size_t length =
            std::find(source.dmFormName, source.dmFormName + CCHFORMNAME - 1, u'\0') - source.dmFormName;
        std::fill(std::begin(target.dmFormName), std::end(target.dmFormName), u'\0');
        std::copy_n(source.dmFormName, length, target.dmFormName);
    }
    for (const DevModeLongField& field : mergedLongFields) {
        if ((source.dmFields & field.bit) && target.dmSize > field.offset) {
            target.dmFields |= field.bit;
            target.*field.member = source.*field.member;
        }
    }
}

// Only the merged fields go over: the driver data is left behind, and the device name and version
// members stay zero.
DevModePtr publicDevMode(const DEVMODEW* source)
{
    if (!source)
        return nullptr;
    DevModePtr devmode = NewPublicDevMode();
    if (devmode)
        mergeDevMode(*devmode, *source);
    return devmode;
}

DevModePtr driverDevMode(const char16_t* deviceName, const DEVMODEW* source)
{
    HPRINTER printer = nullptr;
    if (!OpenPrinterW(deviceName, &printer, nullptr))
        return nullptr;
    DevModePtr devmode;
    // Without an output mode the call answers how many bytes the driver's block needs. A size of 0
    // or less leaves `devmode` null, which skips the steps below up to closing the printer.
    const LONG size = DocumentPropertiesW(nullptr, printer, deviceName, nullptr, nullptr, 0);
    if (size > 0)
        devmode = AllocateDevMode(static_cast<size_t>(size));
    // The driver's own settings are loaded before the merge, so that fields `source` does not set
    // keep the driver's values.
    if (devmode && DocumentPropertiesW(nullptr, printer, deviceName, devmode.get(), nullptr, DM_OUT_BUFFER) < 0)
        devmode.reset();
    if (devmode) {
        if (source)
            mergeDevMode(*devmode, *source);
        // A user-defined sheet is passed on as number 0 with all three paper bits set, so that its
        // length and width describe it.
        if (devmode->dmPaperSize == DMPAPER_USER) {
            devmode->dmFields |= DM_PAPERSIZE | paperDimensionBits;
            devmode->dmPaperSize = 0;
        }
        // The same block goes in and out: the driver checks the merged fields and brings its
        // private data into line with them.
        if (DocumentPropertiesW(nullptr, printer, deviceName, devmode.get(), devmode.get(),
                                DM_IN_BUFFER | DM_OUT_BUFFER) < 0)
            devmode.reset();
    }
    // Every path after a successful open ends here, so a new early return above would leak the
    // printer handle.
    ClosePrinter(printer);
    return devmode;
}

DevModePtr copyWithPaperFix(const DEVMODEW* devmode)
{
    DevModePtr copy = CopyDevMode(devmode);
    // A number from 1 to 255 names the sheet by itself, so its sides are dropped. 0 and
    // DMPAPER_USER (256) keep them, as nothing else describes such a sheet.
    if (copy && (copy->dmFields & DM_PAPERSIZE) && copy->dmPaperSize >= 1 && copy->dmPaperSize <= 255)
        dropPaperDimensions(*copy);
    return copy;
}

void normalizePaperSize(DEVMODEW& devmode)
{
    // A paper number that is set wins over the sides; only 0 and DMPAPER_USER leave them in place.
    if (devmode.dmFields & DM_PAPERSIZE) {
        if (devmode.dmPaperSize != DMPAPER_USER && devmode.dmPaperSize != 0)
            dropPaperDimensions(devmode);
        return;
    }
    // One side alone does not tell a sheet, so the block stays as it is.
    if ((devmode.dmFields & paperDimensionBits) != paperDimensionBits)
        return;
    const int32_t length = tenthsToTwips(devmode.dmPaperLength);
    const int32_t width = tenthsToTwips(devmode.dmPaperWidth);
    devmode.dmFields |= DM_PAPERSIZE;
    // The index is itself the paper number, and the first entry with both sides within tolerance
    // wins, so the order of the table matters. An entry of 11906 by 16838 matches 11907 by 16840,
    // but not the same sheet given sideways. FindPaperTwips must have an entry for each index
    // tried, since its result is used directly.
    for (int32_t index = 1; index < PaperSizeTableCount; ++index) {
        const PaperTwips& paper = *FindPaperTwips(index);
        if (std::abs(paper.height - length) <= paperMatchTolerance &&
            std::abs(paper.width - width) <= paperMatchTolerance) {
            devmode.dmPaperSize = static_cast<SHORT>(index);
            dropPaperDimensions(devmode);
            return;
        }
    }
    // No table size fits: the number is 0 with its bit set, and the sides stay to describe the
    // sheet.
    devmode.dmPaperSize = 0;
}
