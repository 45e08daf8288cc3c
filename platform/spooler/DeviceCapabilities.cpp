#include "platform/spooler/PrinterCatalog.h"
#include "platform/spooler/PrinterNames.h"
#include "platform/spooler/PrinterSettings.h"
#include "platform/spooler/Spooler.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Landscape is portrait turned this many degrees counter-clockwise.
constexpr int landscapeTurn = 90;

// Writes one element after another into a caller's buffer of any alignment.
class ListOutput {
public:
    explicit ListOutput(void* output) : m_output(static_cast<BYTE*>(output)) {}

    template <typename Element> void put(const Element& element)
    {
        if (m_output)
            std::memcpy(m_output + m_offset, &element, sizeof element);
        m_offset += sizeof element;
    }

    void putName(std::u16string_view name, size_t length)
    {
        std::vector<WCHAR> field(length);
        CopyToField(name, field.data(), length);
        if (m_output)
            std::memcpy(m_output + m_offset, field.data(), length * sizeof(WCHAR));
        m_offset += length * sizeof(WCHAR);
    }

private:
    BYTE* m_output;
    size_t m_offset = 0;
};

template <typename Item, typename Write> int writeList(const std::vector<Item>& items, void* output, Write write)
{
    ListOutput list(output);
    for (const Item& item : items)
        write(list, item);
    return static_cast<int>(items.size());
}

int extent(const PrinterModel& printer, bool largest)
{
    if (printer.takesCustomSize())
        return static_cast<int>(
            largest ? MAKELONG(static_cast<WORD>(printer.maxWidth), static_cast<WORD>(printer.maxLength))
                    : MAKELONG(static_cast<WORD>(printer.minWidth), static_cast<WORD>(printer.minLength)));
    int32_t width = largest ? 0 : INT32_MAX;
    int32_t length = largest ? 0 : INT32_MAX;
    for (const PaperOption& paper : printer.papers) {
        width = largest ? std::max(width, paper.width) : std::min(width, paper.width);
        length = largest ? std::max(length, paper.length) : std::min(length, paper.length);
    }
    if (printer.papers.empty())
        width = length = 0;
    return static_cast<int>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(length)));
}

int fail(DWORD error)
{
    SetLastError(error);
    return -1;
}

} // namespace

int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR, WORD capability, void* output, const DEVMODEW*)
{
    if (!device || !*device)
        return fail(ERROR_INVALID_PRINTER_NAME);
    PrinterModelRef printer = FindPrinter(device);
    if (!printer)
        return fail(ERROR_INVALID_PRINTER_NAME);
    switch (capability) {
    case DC_FIELDS:
        return static_cast<int>(SupportedFields(*printer));
    case DC_PAPERS:
        return writeList(printer->papers, output,
                         [](ListOutput& list, const PaperOption& paper) { list.put(static_cast<WORD>(paper.number)); });
    case DC_PAPERSIZE:
        return writeList(printer->papers, output, [](ListOutput& list, const PaperOption& paper) {
            list.put(POINT{paper.width, paper.length});
        });
    case DC_PAPERNAMES:
        return writeList(printer->papers, output, [](ListOutput& list, const PaperOption& paper) {
            list.putName(paper.name, PAPER_NAME_LENGTH);
        });
    case DC_BINS:
        return writeList(printer->bins, output,
                         [](ListOutput& list, const BinOption& bin) { list.put(static_cast<WORD>(bin.number)); });
    case DC_BINNAMES:
        return writeList(printer->bins, output,
                         [](ListOutput& list, const BinOption& bin) { list.putName(bin.name, BIN_NAME_LENGTH); });
    case DC_ENUMRESOLUTIONS:
        return writeList(printer->resolutions, output, [](ListOutput& list, const Resolution& resolution) {
            list.put(LONG{resolution.x});
            list.put(LONG{resolution.y});
        });
    case DC_FILEDEPENDENCIES:
        return 0;
    case DC_MINEXTENT:
        return extent(*printer, false);
    case DC_MAXEXTENT:
        return extent(*printer, true);
    case DC_DUPLEX:
        return printer->duplex ? 1 : 0;
    case DC_COLLATE:
        return printer->collate ? 1 : 0;
    case DC_COLORDEVICE:
        return printer->color ? 1 : 0;
    case DC_SIZE:
        return static_cast<int>(sizeof(DEVMODEW));
    case DC_EXTRA:
        return LUMORA_DRIVER_EXTRA;
    case DC_VERSION:
        return DM_SPECVERSION;
    case DC_DRIVER:
        return printer->driverVersion;
    case DC_ORIENTATION:
        return landscapeTurn;
    case DC_COPIES:
        return printer->maxCopies;
    case DC_TRUETYPE:
        return DCTT_DOWNLOAD;
    default:
        return fail(ERROR_NOT_SUPPORTED);
    }
}
