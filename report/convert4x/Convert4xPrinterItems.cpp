/*
 * Converts the printer items of a 4.x report by fixed byte offsets into the wide structures the
 * platform uses. widenDevMode starts from a zeroed DEVMODEW, widens the names through widenName
 * and copies the other fields as the narrowFields table directs. A field is taken when its bit is
 * set and its bytes lie inside the item, so a short item gives fewer fields rather than a failure.
 * printerNamesOf is independent of this and follows the offsets at the start of its item.
 */
#include "report/convert4x/Convert4xPrinterItems.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace convert4x {

namespace {

constexpr size_t NameLength = 32;
constexpr size_t FieldsOffset = 40;
constexpr size_t FormNameOffset = 70;
constexpr size_t NamesItemLength = 8;

// The printer fields of the narrow form: their bit, their offset in it,
// their width and where they go.
struct NarrowField {
    DWORD bit;
    size_t offset;
    size_t width;
    size_t wideOffset;
};

// Each row must match the width of its target member, since the loop in widenDevMode copies raw
// bytes without converting them. DM_FORMNAME has no row because its text must be widened.
constexpr NarrowField narrowFields[] = {
    {DM_ORIENTATION, 44, 2, offsetof(DEVMODEW, dmOrientation)},
    {DM_PAPERSIZE, 46, 2, offsetof(DEVMODEW, dmPaperSize)},
    {DM_PAPERLENGTH, 48, 2, offsetof(DEVMODEW, dmPaperLength)},
    {DM_PAPERWIDTH, 50, 2, offsetof(DEVMODEW, dmPaperWidth)},
    {DM_SCALE, 52, 2, offsetof(DEVMODEW, dmScale)},
    {DM_COPIES, 54, 2, offsetof(DEVMODEW, dmCopies)},
    {DM_DEFAULTSOURCE, 56, 2, offsetof(DEVMODEW, dmDefaultSource)},
    {DM_PRINTQUALITY, 58, 2, offsetof(DEVMODEW, dmPrintQuality)},
    {DM_COLOR, 60, 2, offsetof(DEVMODEW, dmColor)},
    {DM_DUPLEX, 62, 2, offsetof(DEVMODEW, dmDuplex)},
    {DM_YRESOLUTION, 64, 2, offsetof(DEVMODEW, dmYResolution)},
    {DM_TTOPTION, 66, 2, offsetof(DEVMODEW, dmTTOption)},
    {DM_COLLATE, 68, 2, offsetof(DEVMODEW, dmCollate)},
    {DM_LOGPIXELS, 102, 2, offsetof(DEVMODEW, dmLogPixels)},
    {DM_BITSPERPEL, 104, 4, offsetof(DEVMODEW, dmBitsPerPel)},
    {DM_PELSWIDTH, 108, 4, offsetof(DEVMODEW, dmPelsWidth)},
    {DM_PELSHEIGHT, 112, 4, offsetof(DEVMODEW, dmPelsHeight)},
    {DM_DISPLAYFLAGS, 116, 4, offsetof(DEVMODEW, dmDisplayFlags)},
    {DM_DISPLAYFREQUENCY, 120, 4, offsetof(DEVMODEW, dmDisplayFrequency)},
    {DM_ICMMETHOD, 124, 4, offsetof(DEVMODEW, dmICMMethod)},
    {DM_ICMINTENT, 128, 4, offsetof(DEVMODEW, dmICMIntent)},
    {DM_MEDIATYPE, 132, 4, offsetof(DEVMODEW, dmMediaType)},
    {DM_DITHERTYPE, 136, 4, offsetof(DEVMODEW, dmDitherType)},
    {DM_PANNINGWIDTH, 148, 4, offsetof(DEVMODEW, dmPanningWidth)},
    {DM_PANNINGHEIGHT, 152, 4, offsetof(DEVMODEW, dmPanningHeight)},
};

void widenName(const Bytes& narrow, size_t offset, WCHAR (&wide)[NameLength])
{
    const CString text = textAt(narrow, offset, NameLength);
    const std::u16string_view name = text.view();
    // Leaves room for the terminator: of a name of 32 characters 31 are copied and wide[31]
    // becomes 0.
    const size_t count = std::min(name.size(), NameLength - 1);
    std::memcpy(wide, name.data(), count * sizeof(WCHAR));
    wide[count] = 0;
}

} // namespace

DEVMODEW widenDevMode(const Bytes& narrow)
{
    DEVMODEW wide {};
    widenName(narrow, 0, wide.dmDeviceName);
    wide.dmSpecVersion = DM_SPECVERSION;
    wide.dmDriverVersion = wordAt(narrow, 34);
    // The size is that of the wide structure, not the one stored in the item. dmDriverExtra stays
    // 0 because no driver data is carried over.
    wide.dmSize = sizeof(DEVMODEW);
    const DWORD fields = dwordAt(narrow, FieldsOffset);
    auto* bytes = reinterpret_cast<uint8_t*>(&wide);
    for (const NarrowField& field : narrowFields) {
        // The end of the field is tested, not its start: an item of 68 bytes still gives
        // DM_TTOPTION (66 + 2 = 68) but not DM_COLLATE (68 + 2 = 70), whose bit then stays clear
        // in dmFields.
        if (!(fields & field.bit) || field.offset + field.width > narrow.size())
            continue;
        std::memcpy(bytes + field.wideOffset, narrow.data() + field.offset, field.width);
        wide.dmFields |= field.bit;
    }
    if ((fields & DM_FORMNAME) && FormNameOffset < narrow.size()) {
        widenName(narrow, FormNameOffset, wide.dmFormName);
        wide.dmFields |= DM_FORMNAME;
    }
    return wide;
}

bool printerNamesOf(const Bytes& item, Convert4xPrinterNames& names)
{
    // The test comes before anything is stored, so a short item leaves `names` as it was.
    if (item.size() < NamesItemLength)
        return false;
    names.driver = textAt(item, wordAt(item, 0));
    names.device = textAt(item, wordAt(item, 2));
    names.port = textAt(item, wordAt(item, 4));
    return true;
}

} // namespace convert4x
