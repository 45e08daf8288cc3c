/*
 * Builds, merges and reads the DEVMODE blocks that hold a printer's settings. DefaultSettings
 * starts from the model and lays the defaults stored for this process over it; MergeSettings then
 * checks a caller's block field by field against the model. ResolvePageSetup turns the resulting
 * block into a sheet, margins and a resolution. The stored defaults are the only shared state, and
 * a mutex guards them.
 */
#include "platform/spooler/PrinterSettings.h"

#include "platform/spooler/PaperSizes.h"
#include "platform/spooler/PrinterNames.h"
#include "platform/spooler/Spooler.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// These bits are accepted for any printer; SupportedFields adds the ones that depend on the model.
constexpr DWORD alwaysTaken = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION |
                              DM_COLOR | DM_TTOPTION | DM_FORMNAME;
constexpr DWORD paperDimensions = DM_PAPERLENGTH | DM_PAPERWIDTH;
// A paper within this of a requested size (tenths of a millimetre) is that size.
constexpr int32_t paperTolerance = 10;
constexpr SHORT largestScale = 400;

struct FieldPlace {
    DWORD bit;
    size_t offset;
    size_t size;
};

// A field can be merged only if it has a row here, because GivenFields treats a bit without a row
// as lying outside the block. A new field therefore needs a row as well as its bit in
// SupportedFields.
constexpr FieldPlace fieldPlaces[] = {
    {DM_ORIENTATION, offsetof(DEVMODEW, dmOrientation), sizeof(SHORT)},
    {DM_PAPERSIZE, offsetof(DEVMODEW, dmPaperSize), sizeof(SHORT)},
    {DM_PAPERLENGTH, offsetof(DEVMODEW, dmPaperLength), sizeof(SHORT)},
    {DM_PAPERWIDTH, offsetof(DEVMODEW, dmPaperWidth), sizeof(SHORT)},
    {DM_SCALE, offsetof(DEVMODEW, dmScale), sizeof(SHORT)},
    {DM_COPIES, offsetof(DEVMODEW, dmCopies), sizeof(SHORT)},
    {DM_DEFAULTSOURCE, offsetof(DEVMODEW, dmDefaultSource), sizeof(SHORT)},
    {DM_PRINTQUALITY, offsetof(DEVMODEW, dmPrintQuality), sizeof(SHORT)},
    {DM_COLOR, offsetof(DEVMODEW, dmColor), sizeof(SHORT)},
    {DM_DUPLEX, offsetof(DEVMODEW, dmDuplex), sizeof(SHORT)},
    {DM_YRESOLUTION, offsetof(DEVMODEW, dmYResolution), sizeof(SHORT)},
    {DM_TTOPTION, offsetof(DEVMODEW, dmTTOption), sizeof(SHORT)},
    {DM_COLLATE, offsetof(DEVMODEW, dmCollate), sizeof(SHORT)},
    {DM_FORMNAME, offsetof(DEVMODEW, dmFormName), sizeof(DEVMODEW::dmFormName)},
};

// The fields of a DEVMODE handed in that are set, that the printer takes and
// that lie inside the block's dmSize.
class GivenFields {
public:
    GivenFields(const PrinterModel& printer, const DEVMODEW& given)
        : m_fields(given.dmFields & SupportedFields(printer)), m_given(given.dmFields), m_size(given.dmSize)
    {
    }

    bool sets(DWORD bit) const { return (m_fields & bit) && inside(bit); }
    // Whether the block sets the field, whether the printer takes it or not.
    bool names(DWORD bit) const { return (m_given & bit) && inside(bit); }

private:
    bool inside(DWORD bit) const
    {
        // The whole field must fit. In the Windows layout dmOrientation starts at byte 76 and
        // takes two, so a dmSize of 78 covers it and 77 does not.
        for (const FieldPlace& place : fieldPlaces)
            if (place.bit == bit)
                return place.offset + place.size <= m_size;
        return false;
    }

    DWORD m_fields;
    DWORD m_given;
    size_t m_size;
};

void choosePaper(DEVMODEW& settings, const PaperOption& paper)
{
    // Number, name and field bits change together. Clearing the dimensions and their bits removes
    // what an earlier custom size left behind, so the block never describes two sheets at once.
    settings.dmPaperSize = paper.number;
    settings.dmPaperLength = 0;
    settings.dmPaperWidth = 0;
    settings.dmFields = (settings.dmFields & ~paperDimensions) | DM_PAPERSIZE | DM_FORMNAME;
    CopyToField(paper.name, settings.dmFormName, CCHFORMNAME);
}

const PaperOption* paperOfSize(const PrinterModel& printer, int32_t width, int32_t length, SHORT preferred)
{
    // Both sides must be near: for a request of 2100 by 2970, a paper of 2105 by 2975 matches,
    // while one of 2111 by 2970 is 11 off and does not.
    auto near = [&](const PaperOption& paper) {
        return std::abs(paper.width - width) <= paperTolerance && std::abs(paper.length - length) <= paperTolerance;
    };
    // Several papers can lie within the tolerance, so the one the caller numbered is tried before
    // the first match in list order.
    if (const PaperOption* paper = printer.findPaper(preferred); paper && near(*paper))
        return paper;
    for (const PaperOption& paper : printer.papers)
        if (near(paper))
            return &paper;
    return nullptr;
}

void mergePaper(const PrinterModel& printer, DEVMODEW& settings, const DEVMODEW& given, const GivenFields& fields)
{
    // The order of precedence is explicit size, then paper number, then form name. A choice that
    // matches nothing leaves the paper in the settings as it was.
    const PaperOption* named = fields.sets(DM_PAPERSIZE) ? printer.findPaper(given.dmPaperSize) : nullptr;
    // A size of the caller's own is matched to the printer's papers even on
    // a printer that takes only those (a CUPS destination and its media).
    bool ownSize =
        fields.names(DM_PAPERLENGTH) && fields.names(DM_PAPERWIDTH) && given.dmPaperLength > 0 && given.dmPaperWidth > 0;
    if (ownSize) {
        SHORT preferred = fields.sets(DM_PAPERSIZE) ? given.dmPaperSize : SHORT{0};
        if (const PaperOption* paper = paperOfSize(printer, given.dmPaperWidth, given.dmPaperLength, preferred)) {
            choosePaper(settings, *paper);
            return;
        }
        // With no near paper, a printer that takes custom sizes gets the request clamped to its
        // extents: a width of 3000 on a printer with maxWidth 2159 becomes 2159. On other printers
        // control falls through to the paper number or form name.
        if (printer.takesCustomSize()) {
            settings.dmPaperSize = DMPAPER_USER;
            settings.dmPaperWidth =
                static_cast<SHORT>(std::clamp<int32_t>(given.dmPaperWidth, printer.minWidth, printer.maxWidth));
            settings.dmPaperLength =
                static_cast<SHORT>(std::clamp<int32_t>(given.dmPaperLength, printer.minLength, printer.maxLength));
            // A custom sheet is described by its dimensions, so their bits go on and the form
            // name's bit comes off.
            settings.dmFields = (settings.dmFields & ~DM_FORMNAME) | DM_PAPERSIZE | paperDimensions;
            CopyToField(u"", settings.dmFormName, CCHFORMNAME);
            return;
        }
    }
    if (named) {
        choosePaper(settings, *named);
        return;
    }
    // The name counts only when no paper number is set; an unknown number does not fall back to
    // it.
    if (!fields.sets(DM_PAPERSIZE) && fields.sets(DM_FORMNAME)) {
        std::u16string_view form = FieldText(given.dmFormName, CCHFORMNAME);
        // Names are compared as choosePaper stores them, cut to CCHFORMNAME - 1 characters, so a
        // long name read from an earlier block still finds its paper.
        for (const PaperOption& paper : printer.papers)
            if (SamePrinterName(paper.name.substr(0, CCHFORMNAME - 1), form)) {
                choosePaper(settings, paper);
                return;
            }
    }
}

// The resolution a named print quality stands for: the lowest for draft and
// low, the printer's own for medium and high.
Resolution namedResolution(const PrinterModel& printer, SHORT quality)
{
    // front() is the lowest resolution only because the model lists them in rising order.
    if ((quality == DMRES_DRAFT || quality == DMRES_LOW) && !printer.resolutions.empty())
        return printer.resolutions.front();
    return printer.defaultResolution;
}

bool isNamedQuality(SHORT quality)
{
    // The DMRES constants are negative, from -4 for high to -1 for draft, so a positive quality is
    // a horizontal resolution in dpi.
    return quality >= DMRES_HIGH && quality <= DMRES_DRAFT;
}

const Resolution* resolutionWithX(const PrinterModel& printer, int32_t x)
{
    for (const Resolution& resolution : printer.resolutions)
        if (resolution.x == x)
            return &resolution;
    return nullptr;
}

void mergeResolution(const PrinterModel& printer, DEVMODEW& settings, const DEVMODEW& given, const GivenFields& fields)
{
    // Quality is settled first because the vertical check below needs its x. With 600x600 and
    // 600x1200 listed in that order, a quality of 600 first gives y 600; a given y of 1200 then
    // replaces it, while 900 is not listed and changes nothing.
    if (fields.sets(DM_PRINTQUALITY)) {
        SHORT quality = given.dmPrintQuality;
        if (isNamedQuality(quality)) {
            settings.dmPrintQuality = quality;
            settings.dmYResolution = static_cast<SHORT>(namedResolution(printer, quality).y);
        } else if (const Resolution* resolution = quality > 0 ? resolutionWithX(printer, quality) : nullptr) {
            settings.dmPrintQuality = quality;
            settings.dmYResolution = static_cast<SHORT>(resolution->y);
        }
    }
    if (fields.sets(DM_YRESOLUTION) && given.dmYResolution > 0) {
        // A named quality holds no dpi, so x comes from the resolution it stands for. If the given
        // quality was refused, the earlier one still in the settings is used.
        int32_t x = isNamedQuality(settings.dmPrintQuality) ? namedResolution(printer, settings.dmPrintQuality).x
                                                            : settings.dmPrintQuality;
        Resolution wanted{x, given.dmYResolution};
        if (std::find(printer.resolutions.begin(), printer.resolutions.end(), wanted) != printer.resolutions.end())
            settings.dmYResolution = given.dmYResolution;
    }
}

template <typename Accept> void mergeShort(SHORT& setting, SHORT value, bool set, Accept accept)
{
    if (set && accept(value))
        setting = value;
}

// Keeps one settings block per printer name, compared without ASCII case: storing again replaces
// the entry. Blocks are copied in and out under the lock, so no caller holds a reference into the
// vector.
class StoredDefaults {
public:
    bool find(const std::u16string& name, PrinterDevMode& out)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [printer, settings] : m_entries)
            if (SamePrinterName(printer, name)) {
                out = settings;
                return true;
            }
        return false;
    }

    void store(const std::u16string& name, const PrinterDevMode& settings)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& [printer, stored] : m_entries)
            if (SamePrinterName(printer, name)) {
                stored = settings;
                return;
            }
        m_entries.emplace_back(name, settings);
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::u16string, PrinterDevMode>> m_entries;
};

StoredDefaults& storedDefaults()
{
    static StoredDefaults defaults;
    return defaults;
}

} // namespace

DWORD SupportedFields(const PrinterModel& printer)
{
    DWORD fields = alwaysTaken;
    // Without custom sizes the dimension bits are missing here, which is why mergePaper asks
    // names() and not sets() about them.
    if (printer.takesCustomSize())
        fields |= paperDimensions;
    if (!printer.bins.empty())
        fields |= DM_DEFAULTSOURCE;
    if (printer.duplex)
        fields |= DM_DUPLEX;
    if (printer.collate)
        fields |= DM_COLLATE;
    return fields;
}

PrinterDevMode DefaultSettings(const PrinterModel& printer)
{
    PrinterDevMode block;
    // Zeroing the whole block gives the fields not assigned below, and any padding, a definite
    // value.
    std::memset(&block, 0, sizeof block);
    DEVMODEW& settings = block.devmode;
    CopyToField(printer.name, settings.dmDeviceName, CCHDEVICENAME);
    settings.dmSpecVersion = DM_SPECVERSION;
    settings.dmDriverVersion = printer.driverVersion;
    settings.dmSize = sizeof(DEVMODEW);
    settings.dmDriverExtra = LUMORA_DRIVER_EXTRA;
    // The defaults name a paper and not a size, so the dimension bits stay off until a custom size
    // is merged.
    settings.dmFields = SupportedFields(printer) & ~paperDimensions;
    settings.dmOrientation = DMORIENT_PORTRAIT;
    if (const PaperOption* paper = printer.findPaper(printer.defaultPaper))
        choosePaper(settings, *paper);
    settings.dmScale = 100;
    settings.dmCopies = 1;
    settings.dmDefaultSource = printer.defaultBin;
    settings.dmPrintQuality = static_cast<SHORT>(printer.defaultResolution.x);
    settings.dmYResolution = static_cast<SHORT>(printer.defaultResolution.y);
    settings.dmColor = printer.color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    settings.dmDuplex = printer.duplex ? DMDUP_SIMPLEX : SHORT{0};
    settings.dmTTOption = DMTT_DOWNLOAD;
    settings.dmCollate = printer.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    block.driver = {LUMORA_DRIVER_SIGNATURE, 1, LUMORA_DRIVER_EXTRA, static_cast<WORD>(printer.kind), 0, 0};

    PrinterDevMode stored;
    // Stored defaults are merged, not copied over the block, so each value is checked against the
    // model as it is now. A stored bin that the printer no longer lists leaves defaultBin in
    // place.
    if (storedDefaults().find(printer.name, stored))
        static_cast<void>(MergeSettings(printer, block, stored.devmode));
    return block;
}

void SetDefaultSettings(const PrinterModel& printer, const PrinterDevMode& settings)
{
    // The block is stored unchecked; the checks happen when DefaultSettings merges it.
    storedDefaults().store(printer.name, settings);
}

void ResetDefaultSettings()
{
    storedDefaults().clear();
}

bool MergeSettings(const PrinterModel& printer, PrinterDevMode& settings, const DEVMODEW& input)
{
    size_t size = input.dmSize;
    // dmFields must lie wholly inside the block, since it tells which other fields count. In the
    // Windows layout that takes 76 bytes.
    if (size < offsetof(DEVMODEW, dmFields) + sizeof(DWORD))
        return false;
    // Only the caller's dmSize bytes may be read; fields past them stay zero.
    DEVMODEW given;
    std::memset(&given, 0, sizeof given);
    // A larger dmSize from the caller is cut to our structure, so the copy cannot overrun given.
    std::memcpy(&given, &input, std::min(size, sizeof given));
    GivenFields fields(printer, given);
    DEVMODEW& out = settings.devmode;

    // Of these steps only the paper one changes the dmFields of the settings. ResolvePageSetup
    // tests those bits, so the settings should start from DefaultSettings, which turns them on.
    mergeShort(out.dmOrientation, given.dmOrientation, fields.sets(DM_ORIENTATION),
               [](SHORT value) { return value == DMORIENT_PORTRAIT || value == DMORIENT_LANDSCAPE; });
    mergePaper(printer, out, given, fields);
    mergeShort(out.dmScale, given.dmScale, fields.sets(DM_SCALE),
               [](SHORT value) { return value >= 1 && value <= largestScale; });
    // Copies are clamped where other fields are refused: with maxCopies 99, a request for 0
    // becomes 1 and one for 500 becomes 99. The clamp needs maxCopies to be at least 1.
    if (fields.sets(DM_COPIES))
        out.dmCopies = static_cast<SHORT>(std::clamp<int32_t>(given.dmCopies, 1, printer.maxCopies));
    mergeShort(out.dmDefaultSource, given.dmDefaultSource, fields.sets(DM_DEFAULTSOURCE), [&](SHORT value) {
        return std::any_of(printer.bins.begin(), printer.bins.end(),
                           [&](const BinOption& bin) { return bin.number == value; });
    });
    mergeResolution(printer, out, given, fields);
    // Monochrome is always accepted, colour only when the printer has it.
    mergeShort(out.dmColor, given.dmColor, fields.sets(DM_COLOR),
               [&](SHORT value) { return value == DMCOLOR_MONOCHROME || (value == DMCOLOR_COLOR && printer.color); });
    mergeShort(out.dmDuplex, given.dmDuplex, fields.sets(DM_DUPLEX),
               [](SHORT value) { return value >= DMDUP_SIMPLEX && value <= DMDUP_HORIZONTAL; });
    mergeShort(out.dmTTOption, given.dmTTOption, fields.sets(DM_TTOPTION),
               [](SHORT value) { return value >= DMTT_BITMAP && value <= DMTT_DOWNLOAD_OUTLINE; });
    mergeShort(out.dmCollate, given.dmCollate, fields.sets(DM_COLLATE),
               [](SHORT value) { return value == DMCOLLATE_FALSE || value == DMCOLLATE_TRUE; });
    return true;
}

PageSetup ResolvePageSetup(const PrinterModel& printer, const PrinterDevMode& settings)
{
    const DEVMODEW& devmode = settings.devmode;
    // Zeroed first, so the Letter fallback below, which sets no margins, has none.
    PageSetup page{};
    const PaperOption* paper = (devmode.dmFields & DM_PAPERSIZE) ? printer.findPaper(devmode.dmPaperSize) : nullptr;
    if (!paper)
        paper = printer.findPaper(printer.defaultPaper);
    // A custom size needs its number, both dimension bits and two positive values. If one is
    // absent, the paper found above is used, which is the printer's default when the number
    // matches none.
    if (devmode.dmPaperSize == DMPAPER_USER && (devmode.dmFields & paperDimensions) == paperDimensions &&
        devmode.dmPaperWidth > 0 && devmode.dmPaperLength > 0) {
        page.width = devmode.dmPaperWidth;
        page.length = devmode.dmPaperLength;
        page.margins = printer.customMargins;
    } else if (paper) {
        page.width = paper->width;
        page.length = paper->length;
        page.margins = paper->margins;
    } else {
        // A printer that lists no paper: the sheet is Letter, all printable.
        const PaperSize* letter = FindPaperSize(DMPAPER_LETTER);
        page.width = letter->width;
        page.length = letter->length;
    }
    // Width and length stay as the paper is named; GeometryOf swaps them when this flag is set.
    page.landscape = (devmode.dmFields & DM_ORIENTATION) && devmode.dmOrientation == DMORIENT_LANDSCAPE;

    // The default stands unless the quality yields a listed resolution. The vertical value is then
    // accepted only if the printer lists the pair, as in mergeResolution, because the block may
    // not have been through a merge.
    page.resolution = printer.defaultResolution;
    if (devmode.dmFields & DM_PRINTQUALITY) {
        SHORT quality = devmode.dmPrintQuality;
        if (isNamedQuality(quality))
            page.resolution = namedResolution(printer, quality);
        else if (const Resolution* resolution = quality > 0 ? resolutionWithX(printer, quality) : nullptr)
            page.resolution = *resolution;
        if ((devmode.dmFields & DM_YRESOLUTION) && devmode.dmYResolution > 0 &&
            std::find(printer.resolutions.begin(), printer.resolutions.end(),
                      Resolution{page.resolution.x, devmode.dmYResolution}) != printer.resolutions.end())
            page.resolution.y = devmode.dmYResolution;
    }
    return page;
}
