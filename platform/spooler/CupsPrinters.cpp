/*
 * Asks the CUPS server for its destinations, turns each into a PrinterModel, and sends finished
 * files to one of them. Each entry point first checks that libcups loaded, then opens its own
 * connection, which closes itself on return. While loading, modelOf fills in defaults and a
 * DestinationReader replaces those for which the destination reports something usable. The order
 * matters: the readers expect the defaults to be in place already.
 */
#include "platform/spooler/CupsPrinters.h"

#include "platform/base/Utf.h"
#include "platform/spooler/BuiltInPrinter.h"
#include "platform/spooler/CupsLibrary.h"
#include "platform/spooler/CupsMedia.h"
#include "platform/spooler/DevMode.h"
#include "platform/spooler/Spooler.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/socket.h>

namespace {

constexpr int connectTimeoutMilliseconds = 1000;
// CUPS limits copies itself (MaxCopies); this is what it allows by default.
constexpr int32_t cupsDefaultMaxCopies = 9999;

// Called only below the entry points, which return first when libcups is
// missing.
const CupsLibrary& cups()
{
    return *LoadCupsLibrary();
}

struct HttpClose {
    void operator()(http_t* http) const { cups().httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cups().cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

Connection connectToServer()
{
    // Forget the server chosen earlier on this thread, so CUPS_SERVER is read
    // again.
    cups().cupsSetServer(nullptr);
    // The argument 1 asks for a blocking connection. A failed attempt gives a null Connection,
    // which both entry points test.
    return Connection(cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                          cups().cupsEncryption(), 1, connectTimeoutMilliseconds, nullptr));
}

// Copies the value into a new string, so the text outlives the destination list. A missing option
// gives an empty string.
std::u16string optionText(const cups_dest_t& dest, const char* name)
{
    const char* value = cups().cupsGetOption(name, dest.num_options, dest.options);
    return value ? FromUtf8(value) : std::u16string();
}

// Profile entries separate names with commas, so a driver name has none.
std::u16string withoutCommas(std::u16string text)
{
    std::replace(text.begin(), text.end(), u',', u' ');
    return text;
}

// Overwrites parts of a model with what one destination supports. It borrows the connection,
// destination and info without owning them, so it must not outlive the DestInfo in modelOf.
class DestinationReader {
public:
    DestinationReader(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) : m_http(http), m_dest(dest), m_info(info) {}

    void readMedia(PrinterModel& model) const
    {
        std::vector<CupsMediaSize> sizes;
        int count = cups().cupsGetDestMediaCount(m_http, m_dest, m_info, CUPS_MEDIA_FLAGS_DEFAULT);
        for (int index = 0; index < count; ++index) {
            cups_size_t size{};
            if (cups().cupsGetDestMediaByIndex(m_http, m_dest, m_info, index, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                sizes.push_back(mediaSize(size));
        }
        std::vector<PaperOption> papers = PaperOptionsFromMedia(sizes);
        // Without a usable size the model keeps the built-in papers and their default, which
        // belong together.
        if (papers.empty())
            return;
        model.papers = std::move(papers);
        cups_size_t size{};
        SHORT number = 0;
        if (cups().cupsGetDestMediaDefault(m_http, m_dest, m_info, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            number = PaperNumberForMedia(model.papers, mediaSize(size));
        // The search runs in the new papers. If the destination's default matched none of them,
        // the locale's paper stays when this printer has it; otherwise the paper with the lowest
        // number takes over, so the default is one the model lists.
        if (number == 0 && !model.findPaper(model.defaultPaper))
            number = model.papers.front().number;
        if (number != 0)
            model.defaultPaper = number;
    }

    void readResolutions(PrinterModel& model) const
    {
        std::vector<Resolution> resolutions;
        if (ipp_attribute_t* supported = supportedValues("printer-resolution"))
            for (int index = 0; index < cups().ippGetCount(supported); ++index)
                if (Resolution resolution = resolutionAt(supported, index); resolution.x > 0 && resolution.y > 0)
                    resolutions.push_back(resolution);
        if (resolutions.empty())
            return;
        // Sorting brings equal entries together for unique and puts the highest resolution last.
        // For example 600x600, 300x300, 600x600 becomes 300x300, 600x600, and 600x600 is the
        // default unless the destination names another.
        std::sort(resolutions.begin(), resolutions.end(),
                  [](Resolution a, Resolution b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        resolutions.erase(std::unique(resolutions.begin(), resolutions.end()), resolutions.end());
        model.resolutions = resolutions;
        Resolution chosen = resolutions.back();
        // The preset counts only if it is in the list. An unreadable one comes back as 0x0, which
        // was filtered out above, so the highest resolution stays.
        if (ipp_attribute_t* preset = cups().cupsFindDestDefault(m_http, m_dest, m_info, "printer-resolution"))
            if (Resolution resolution = resolutionAt(preset, 0);
                std::find(resolutions.begin(), resolutions.end(), resolution) != resolutions.end())
                chosen = resolution;
        model.defaultResolution = chosen;
    }

    // Replaces the built-in bins with the destination's media sources. Keywords in the table get
    // their standard DMBIN number, others a number from DMBIN_USER on.
    void readBins(PrinterModel& model) const
    {
        struct KnownBin {
            const char* keyword;
            SHORT number;
            const char16_t* name;
        };
        static constexpr KnownBin knownBins[] = {
            {"auto", DMBIN_AUTO, u"Automatically Select"}, {"manual", DMBIN_MANUAL, u"Manual Feed"},
            {"envelope", DMBIN_ENVELOPE, u"Envelope"},     {"large-capacity", DMBIN_LARGECAPACITY, u"Large Capacity"},
            {"top", DMBIN_UPPER, u"Upper Tray"},           {"middle", DMBIN_MIDDLE, u"Middle Tray"},
            {"bottom", DMBIN_LOWER, u"Lower Tray"},
        };
        ipp_attribute_t* supported = supportedValues("media-source");
        if (!supported)
            return;
        // The keyword is kept beside each bin because the default is reported as a keyword, while
        // the bin itself holds a display name that may be localised.
        std::vector<std::pair<std::string, BinOption>> bins;
        SHORT nextOwnNumber = DMBIN_USER;
        // The bound on nextOwnNumber keeps its increment within a SHORT.
        for (int index = 0; index < cups().ippGetCount(supported) && nextOwnNumber < 0x7FFF; ++index) {
            const char* keyword = cups().ippGetString(supported, index, nullptr);
            if (!keyword)
                continue;
            const KnownBin* known = std::find_if(std::begin(knownBins), std::end(knownBins), [&](const KnownBin& bin) {
                return std::strcmp(bin.keyword, keyword) == 0;
            });
            const char* localised = cups().cupsLocalizeDestValue(m_http, m_dest, m_info, "media-source", keyword);
            // The destination's own wording comes first, then the table's English name, then the
            // bare keyword.
            std::u16string name = localised && *localised        ? FromUtf8(localised)
                                  : known != std::end(knownBins) ? std::u16string(known->name)
                                                                 : FromUtf8(keyword);
            // The sources auto, tray-1, tray-2 get the numbers 7, 256 and 257; known sources do
            // not use up a number of their own.
            SHORT number = known != std::end(knownBins) ? known->number : nextOwnNumber++;
            bins.push_back({keyword, {number, name}});
        }
        if (bins.empty())
            return;
        model.bins.clear();
        for (const auto& [keyword, bin] : bins)
            model.bins.push_back(bin);
        // The first bin is the default until the preset below matches a listed keyword.
        model.defaultBin = model.bins.front().number;
        if (ipp_attribute_t* preset = cups().cupsFindDestDefault(m_http, m_dest, m_info, "media-source"))
            if (const char* keyword = cups().ippGetString(preset, 0, nullptr))
                for (const auto& [name, bin] : bins)
                    if (name == keyword)
                        model.defaultBin = bin.number;
    }

    // Unlike the other readers, this one sets color, duplex and collate even when the destination
    // reports nothing, and then to false. The copy limit changes only for a valid range.
    void readAbilities(PrinterModel& model) const
    {
        model.color = offers("print-color-mode", "color");
        model.duplex = offers("sides", "two-sided-long-edge");
        model.collate = offers("multiple-document-handling", "separate-documents-collated-copies");
        if (ipp_attribute_t* copies = supportedValues("copies")) {
            int upper = 0;
            // ippGetRange returns the lower bound and stores the upper one, so a range of 1 to 99
            // gives 99. The cap keeps the limit within the 16-bit dmCopies.
            if (cups().ippGetValueTag(copies) == IPP_TAG_RANGE && cups().ippGetRange(copies, 0, &upper) >= 1 &&
                upper >= 1)
                model.maxCopies = std::min(upper, 0x7FFF);
        }
    }

private:
    ipp_attribute_t* supportedValues(const char* option) const
    {
        return cups().cupsFindDestSupported(m_http, m_dest, m_info, option);
    }

    bool offers(const char* option, const char* value) const
    {
        ipp_attribute_t* supported = supportedValues(option);
        return supported && cups().ippContainsString(supported, value);
    }

    // Gives dots per inch, or 0x0 for an attribute of another type, which the callers discard.
    // Values per centimetre are multiplied by 2.54 and rounded: 118 becomes (118 * 254 + 50) / 100
    // = 300.
    static Resolution resolutionAt(ipp_attribute_t* attribute, int index)
    {
        if (cups().ippGetValueTag(attribute) != IPP_TAG_RESOLUTION)
            return {0, 0};
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        int x = cups().ippGetResolution(attribute, index, &y, &units);
        if (units == IPP_RES_PER_CM) {
            x = static_cast<int>((static_cast<int64_t>(x) * 254 + 50) / 100);
            y = static_cast<int>((static_cast<int64_t>(y) * 254 + 50) / 100);
        }
        return {x, y};
    }

    // displayName stays empty, so a size outside the paper table is shown under its media name.
    // strnlen bounds the copy to the array should the name fill it without a terminator.
    static CupsMediaSize mediaSize(const cups_size_t& size)
    {
        CupsMediaSize result;
        result.media.assign(size.media, strnlen(size.media, sizeof size.media));
        result.width = size.width;
        result.length = size.length;
        result.left = size.left;
        result.top = size.top;
        result.right = size.right;
        result.bottom = size.bottom;
        return result;
    }

    http_t* m_http;
    cups_dest_t* m_dest;
    cups_dinfo_t* m_info;
};

// Starts from the built-in printer, replaces its identity and limits, then lets the destination's
// details override the rest. When no details can be had, the model is still returned with those
// defaults.
PrinterModel modelOf(http_t* http, cups_dest_t& dest)
{
    PrinterModel model = BuiltInPrinterModel();
    model.kind = PrinterKind::cups;
    model.cupsName = dest.name;
    model.name = FromUtf8(dest.name);
    std::u16string makeAndModel = withoutCommas(optionText(dest, "printer-make-and-model"));
    model.driver = makeAndModel.empty() ? std::u16string(u"CUPS") : makeAndModel;
    model.port = u"CUPS:";
    model.comment = optionText(dest, "printer-info");
    model.location = optionText(dest, "printer-location");
    model.isDefault = dest.is_default != 0;
    // The server takes only its own media; sizes of the caller's own are
    // matched to them.
    model.maxWidth = model.maxLength = model.minWidth = model.minLength = 0;
    // These two apply when the details cannot be read; otherwise readAbilities decides collate and
    // may lower or raise maxCopies.
    model.collate = true;
    model.maxCopies = cupsDefaultMaxCopies;
    if (DestInfo info{cups().cupsCopyDestInfo(http, &dest)}) {
        DestinationReader reader(http, &dest, info.get());
        reader.readMedia(model);
        reader.readResolutions(model);
        reader.readBins(model);
        reader.readAbilities(model);
    }
    return model;
}

} // namespace

std::vector<PrinterModel> LoadCupsPrinters()
{
    std::vector<PrinterModel> printers;
    if (!LoadCupsLibrary())
        return printers;
    Connection http = connectToServer();
    if (!http)
        return printers;
    cups_dest_t* dests = nullptr;
    int count = cups().cupsGetDests2(http.get(), &dests);
    // An instance is a saved set of options for a queue that is also listed by itself, so taking
    // it would show the same printer name twice.
    for (int index = 0; index < count; ++index)
        if (!dests[index].instance && dests[index].name)
            printers.push_back(modelOf(http.get(), dests[index]));
    // Must come after the loop, since modelOf reads names and options out of this array. The
    // models hold their own copies.
    cups().cupsFreeDests(count, dests);
    // Makes the first printer the default when the server marks none, so a list that is not empty
    // has a default.
    if (!printers.empty() &&
        std::none_of(printers.begin(), printers.end(), [](const PrinterModel& model) { return model.isDefault; }))
        printers.front().isDefault = true;
    return printers;
}

// Submits the file over a connection of its own and waits for the server's answer, not for the
// printing. The destination is addressed by cupsName, the name exactly as CUPS gave it.
DWORD PrintFileWithCups(const PrinterModel& printer, const std::string& path, const std::string& title, int32_t copies)
{
    if (!LoadCupsLibrary())
        return ERROR_NOT_READY;
    Connection http = connectToServer();
    if (!http)
        return ERROR_NOT_READY;
    cups_option_t* options = nullptr;
    // Returns the new option count, which both calls below need. Copies below 1 are sent as 1.
    int optionCount = cups().cupsAddOption("copies", std::to_string(std::max(copies, 1)).c_str(), 0, &options);
    int job = cups().cupsPrintFile2(http.get(), printer.cupsName.c_str(), path.c_str(), title.c_str(), optionCount, options);
    cups().cupsFreeOptions(optionCount, options);
    if (job > 0)
        return 0;
    // A job number of 0 means failure, and the reason is the status of the last request on this
    // thread, so it is read before another request replaces it.
    ipp_status_t status = cups().cupsLastError();
    // An unavailable service or an internal error counts as not ready; other failures, such as a
    // refused authorisation, are reported as a cancelled print.
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL
               ? ERROR_NOT_READY
               : ERROR_PRINT_CANCELLED;
}
