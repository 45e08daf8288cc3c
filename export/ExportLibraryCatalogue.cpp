/*
 * Keeps two process-wide flat lists of what the export libraries offer, and separately turns a
 * path into the disk destination's options. A build function first has the library lists built,
 * then copies the named entries into a new vector and publishes it in the shared state once it is
 * complete. Counting, access by position and lookup read that vector under the state's lock, and
 * find nothing until it is built. Clearing drops both lists, and the next build makes them again.
 */
#include "export/ExportLibraryCatalogue.h"

#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/exportlibs/disk/DiskOptions.h"
#include "export/ExportLibraryLists.h"
#include "export/ExportLibraryNames.h"
#include "export/ExportStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <mutex>
#include <new>
#include <vector>

using exportnames::fileTitle;
using exportnames::sameNoCase;

namespace {

constexpr size_t MaxCatalogueText = 255;
constexpr size_t MaxCatalogueLibraryName = 64;
// Entries this long of older libraries carry two further strings.
constexpr uint32_t EntryWithTexts = 26;
constexpr uint32_t FirstPageExportVersion = 0x0800;

// A null pointer means not built, which differs from built but empty. A published vector is not
// changed again until it is cleared, and this keeps the item pointers handed out valid.
struct CatalogueState {
    std::mutex lock;
    std::unique_ptr<std::vector<ExportFormatCatalogueItem>> formats;
    std::unique_ptr<std::vector<ExportDestinationCatalogueItem>> destinations;
};

CatalogueState& catalogueState()
{
    // The object is never deleted, so it can still be used by destructors that run at process
    // exit.
    static CatalogueState* instance = new CatalogueState();
    return *instance;
}

std::u16string cut(std::u16string text, size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

std::u16string libraryTitle(const CSDLL& library)
{
    CString title;
    library.getFileTitle(title);
    return cut(title.str(), MaxCatalogueLibraryName);
}

// A string field of an entry; a damaged or missing string reads as empty.
std::u16string entryText(const ExportListEntry& entry, uint32_t offset)
{
    const exportlibs::RecordView view(exportlibs::ResolveBlock(entry.table, entry.handle));
    std::u16string text;
    if (!exportlibs::ResolveWideString(entry.table, view.u(offset, 4), text))
        text.clear();
    return cut(std::move(text), MaxCatalogueText);
}

uint32_t entrySize(const ExportListEntry& entry)
{
    return exportlibs::RecordView(exportlibs::ResolveBlock(entry.table, entry.handle)).size();
}

} // namespace

uint32_t BuildExportFormatCatalogue()
{
    // Called even when the catalogue exists. An export of one format may have left other libraries
    // unprobed, and this call has them listed before they are read below.
    if (const uint32_t status = BuildExportLibraryLists(); status != Status::Ok)
        return status;
    // Taken before the catalogue's lock: clearing the lists takes the
    // lists' lock, then this one.
    RXExportFormatDLLList* libraries = ExportFormatLibraries();
    CatalogueState& s = catalogueState();
    std::lock_guard guard(s.lock);
    // Tested under the lock, so a second thread that waited here finds the finished catalogue and
    // does not build another.
    if (s.formats)
        return Status::Ok;
    auto items = std::unique_ptr<std::vector<ExportFormatCatalogueItem>>(
        new (std::nothrow) std::vector<ExportFormatCatalogueItem>());
    if (!items)
        return ReportError(Status::MemoryFull);
    try {
        // Stands in for a null list, which is what the getter gives if the lists were cleared
        // after the build above.
        const RXExportFormatDLLList none;
        for (const auto& library : libraries ? *libraries : none) {
            // The result of the read is not tested: when an entry is damaged, the ones read before
            // it are still in the vector and are catalogued.
            std::vector<ExportListEntry> entries;
            (void)GetFormatEntries(*library, entries);
            const bool textsPresent = (library->getVersion() & 0xFFFF) < FirstPageExportVersion;
            for (const ExportListEntry& entry : entries) {
                // Skipping makes positions differ from indexes: if the entry with index 1 of 0, 1
                // and 2 has no name, positions 0 and 1 hold formats 0 and 2.
                if (entry.name.empty())
                    continue;
                ExportFormatCatalogueItem item;
                item.name = cut(entry.name, MaxCatalogueText);
                // The second text's 4-byte field starts at 22 and ends at 26, so an entry of 24
                // bytes gets neither text.
                if (textsPresent && entrySize(entry) >= EntryWithTexts) {
                    item.text1 = entryText(entry, 18);
                    item.text2 = entryText(entry, 22);
                }
                item.formatIndex = entry.index;
                item.libraryName = libraryTitle(*library);
                items->push_back(std::move(item));
            }
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Published last: when memory runs out in the loop, the state stays unbuilt and a later call
    // can try again.
    s.formats = std::move(items);
    return Status::Ok;
}

uint32_t BuildExportDestinationCatalogue()
{
    if (const uint32_t status = BuildExportLibraryLists(); status != Status::Ok)
        return status;
    // Taken before the catalogue's lock: clearing the lists takes the
    // lists' lock, then this one.
    RXExportDestinationDLLList* libraries = ExportDestinationLibraries();
    CatalogueState& s = catalogueState();
    std::lock_guard guard(s.lock);
    if (s.destinations)
        return Status::Ok;
    auto items = std::unique_ptr<std::vector<ExportDestinationCatalogueItem>>(
        new (std::nothrow) std::vector<ExportDestinationCatalogueItem>());
    if (!items)
        return ReportError(Status::MemoryFull);
    try {
        const RXExportDestinationDLLList none;
        for (const auto& library : libraries ? *libraries : none) {
            std::vector<ExportListEntry> entries;
            (void)GetDestinationEntries(*library, entries);
            for (const ExportListEntry& entry : entries) {
                if (entry.name.empty())
                    continue;
                ExportDestinationCatalogueItem item;
                item.name = cut(entry.name, MaxCatalogueText);
                item.destinationIndex = entry.index;
                item.libraryName = libraryTitle(*library);
                items->push_back(std::move(item));
            }
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    s.destinations = std::move(items);
    return Status::Ok;
}

uint32_t ExportFormatCatalogueCount()
{
    CatalogueState& s = catalogueState();
    std::lock_guard guard(s.lock);
    // 0 stands both for a catalogue that is not built and for an empty one.
    return s.formats ? static_cast<uint32_t>(s.formats->size()) : 0;
}

uint32_t ExportDestinationCatalogueCount()
{
    CatalogueState& s = catalogueState();
    std::lock_guard guard(s.lock);
    return s.destinations ? static_cast<uint32_t>(s.destinations->size()) : 0;
}

const ExportFormatCatalogueItem* ExportFormatCatalogueAt(uint32_t position)
{
    CatalogueState& s = catalogueState();
    std::lock_guard guard(s.lock);
    // The lock covers only the lookup. The caller uses the pointer without it, and must not do so
    // after ClearExportCatalogues.
    return s.formats && position < s.formats->size() ? &(*s.formats)[position] : nullptr;
}

const ExportDestinationCatalogueItem* ExportDestinationCatalogueAt(uint32_t position)
{
    CatalogueState& s = catalogueState();
    std::lock_guard guard(s.lock);
    return s.destinations && position < s.destinations->size() ? &(*s.destinations)[position] : nullptr;
}

const ExportFormatCatalogueItem* FindExportFormatCatalogueItem(const std::u16string& libraryName, uint32_t formatIndex)
{
    const std::u16string title = fileTitle(libraryName);
    CatalogueState& s = catalogueState();
    std::lock_guard guard(s.lock);
    if (!s.formats)
        return nullptr;
    for (const ExportFormatCatalogueItem& item : *s.formats) {
        // An index is unique only within its library, so both parts have to match.
        if (item.formatIndex == formatIndex && sameNoCase(item.libraryName, title))
            return &item;
    }
    return nullptr;
}

const ExportDestinationCatalogueItem* FindExportDestinationCatalogueItem(
    const std::u16string& libraryName, uint32_t destinationIndex)
{
    const std::u16string title = fileTitle(libraryName);
    CatalogueState& s = catalogueState();
    std::lock_guard guard(s.lock);
    if (!s.destinations)
        return nullptr;
    for (const ExportDestinationCatalogueItem& item : *s.destinations) {
        if (item.destinationIndex == destinationIndex && sameNoCase(item.libraryName, title))
            return &item;
    }
    return nullptr;
}

void ClearExportCatalogues()
{
    CatalogueState& s = catalogueState();
    std::lock_guard guard(s.lock);
    s.formats.reset();
    s.destinations.reset();
}

uint32_t BuildDiskDestinationOptions(const std::u16string& path, DiskDestinationOptions& out)
{
    // The record is reset before the path it may point into, so after a failure `out` holds
    // neither an old pointer nor an old path.
    out.options = XRDiskOptions{};
    out.path.clear();
    // "/tmp/" fails for its closing slash, while "/tmp/a.pdf" passes. A zero unit inside the path
    // would end it early for a reader of the c_str() pointer stored below.
    const bool usable = !path.empty() && path.size() <= exportlibs::MaxDiskPathUnits
        && path.find(u'\0') == std::u16string::npos && path.back() != u'/' && fileTitle(path) != u""
        && fileTitle(path) != u".";
    if (!usable)
        return ReportError(ExportStatus::BadDiskOptions, ExportStatus::UnusableDiskPath);
    // The ".dll" ending does no harm, because the lookup compares titles without folder and
    // extension; a listed xpddisk.so matches.
    if (BuildExportLibraryLists() != Status::Ok
        || !FindExportDestinationLibrary(u"xpddisk.dll", 0, nullptr, nullptr))
        return ReportError(ExportStatus::ListsUnavailable);
    try {
        out.path = path;
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // The pointer is taken after the assignment, which may move the characters. Changing
    // `out.path` later would leave the record pointing at old text.
    out.options = XRDiskOptions{static_cast<uint16_t>(sizeof(XRDiskOptions)), out.path.c_str()};
    return Status::Ok;
}
