/*
 * Finds the export libraries in the folders, checks that each can be loaded and has the entry
 * points needed, and keeps wrappers of the usable ones in one process-wide state. Format libraries
 * go through two stages: discovery puts them on a waiting list, and probing moves those a request
 * needs into the ordered library list. Lookups match a library by title and then read its entries
 * for the wanted index, so a build has to come first. Clearing destroys the wrappers, and library
 * pointers and entries obtained earlier end with them.
 */
#include "export/ExportLibraryLists.h"

#include "engines/exportlibs/ExportRecordBytes.h"
#include "export/ExportLibraryCatalogue.h"
#include "export/ExportLibraryNames.h"
#include "export/ExportStatusCodes.h"
#include "export/RXExportDestinationDLLA.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/TrustedLibraryFiles.h"
#include "platform/base/Utf.h"

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <new>

using exportnames::fileTitle;
using exportnames::lowerUnit;
using exportnames::sameNoCase;

namespace {

struct Candidate {
    std::string path;
    std::string title; // upper case, without ".so"
    ExportLibraryKind kind;
};

// A format library found in the folders but not loaded yet, and its place
// among all that were found.
struct UnprobedFormat {
    size_t place = 0;
    Candidate candidate;
};

// One lock guards all of this. It is recursive because buildLists calls ClearExportLibraryLists
// while holding it. Where the catalogue's lock is needed too, this one is taken first.
struct ExportLibraryState {
    std::recursive_mutex lock;
    // Set only after a build that ended with at least one format and one destination; until then
    // the library getters return null.
    uint16_t listsBuilt = 0;
    std::unique_ptr<RXExportFormatDLLList> formatLibraries;
    std::unique_ptr<RXExportDestinationDLLList> destinationLibraries;
    // Names added by callers. A build keeps those already present and counts them as an available
    // format or destination; clearing the lists drops them.
    std::unique_ptr<std::map<std::u16string, std::unique_ptr<ExportNameItem>>> formatNames;
    std::unique_ptr<std::map<std::u16string, std::unique_ptr<ExportNameItem>>> destinationNames;
    uint16_t dialogNamesFilled = 0;
    std::vector<ExportLibraryFinding> findings;
    // An export of one format loads only the libraries of that format; the
    // others wait here until a complete list is asked for. The listed
    // libraries' places keep the list in the order of discovery.
    std::vector<UnprobedFormat> unprobedFormats;
    // Runs parallel to formatLibraries: element i is the discovery place of library i, in
    // ascending order. The two must be changed together.
    std::vector<size_t> formatPlaces;
};

ExportLibraryState& state()
{
    // Never deleted, so neither the state nor the wrappers in it are destroyed at process exit.
    static ExportLibraryState* instance = new ExportLibraryState();
    return *instance;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool startsNoCase(const std::u16string& text, const char16_t* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || lowerUnit(text[i]) != lowerUnit(prefix[i]))
            return false;
    }
    return true;
}

// The files of a folder whose prefix is of `kind`, sorted, so that a
// folder always yields the same order. Every other file is a finding.
std::vector<std::string> folderFiles(const std::string& folder, std::initializer_list<ExportLibraryKind> kinds,
    std::vector<ExportLibraryFinding>* findings, bool reportOthers)
{
    std::vector<std::string> names;
    // A folder that cannot be opened, such as a user folder that was never created, yields no
    // files and no finding.
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return names;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // A file of a known kind that is not asked for is passed over silently, because another
        // pass over the folder collects it. Files of no kind are reported only when `reportOthers`
        // is set, which one pass does, so each appears once.
        const ExportLibraryKind kind = ExportLibraryKindOf(name);
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            names.push_back(name);
        else if (reportOthers && kind == ExportLibraryKind::None && findings)
            findings->push_back({folder + "/" + name, kind, false, "unknown prefix (not lmxf_, xpf or xpd)"});
    }
    closedir(directory);
    // readdir promises no order, and the order here decides the places in the library list.
    std::sort(names.begin(), names.end());
    return names;
}

// The comparison is exact, so `title` has to be in upper case, as titleOf makes it.
bool listed(const std::vector<Candidate>& candidates, const std::string& title)
{
    return std::any_of(
        candidates.begin(), candidates.end(), [&](const Candidate& each) { return each.title == title; });
}

std::string titleOf(const std::string& fileName)
{
    // Cuts off the three characters of ".so", so it may be given only names that
    // ExportLibraryKindOf has accepted: "xpfText.so" becomes "XPFTEXT".
    return upper(fileName.substr(0, fileName.size() - 3));
}

// Loads the file only to see which entry points it has.
void* probe(const std::string& path, ExportLibraryFinding& finding)
{
    std::string why;
    // This check has to precede dlopen, since loading a library already runs its initialisers.
    if (!IsTrustedLibraryFile(path, why)) {
        finding.why = why;
        return nullptr;
    }
    // RTLD_NOW makes a library with unresolved functions fail here and not at its first call.
    // RTLD_LOCAL keeps its symbols from being used to resolve those of libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        finding.why = "cannot be loaded";
    return handle;
}

void addFinding(std::vector<ExportLibraryFinding>* findings, ExportLibraryFinding finding)
{
    if (findings)
        findings->push_back(std::move(finding));
}

// The format libraries of the folders in the order they are used; a name
// found before and an older-prefix library whose format has a newer-prefix
// one are findings.
std::vector<Candidate> formatCandidates(const std::vector<std::string>& folders,
    std::vector<ExportLibraryFinding>* findings)
{
    std::vector<Candidate> candidates;
    // Newer names first, over all folders: a newer library of a format
    // replaces the older one wherever either lies.
    for (const std::string& folder : folders) {
        for (const std::string& name : folderFiles(folder, {ExportLibraryKind::Format}, findings, true)) {
            const std::string title = titleOf(name);
            // The first folder wins, so with the default folders an installed library is used
            // before one of the same name in the user's folder.
            if (listed(candidates, title)) {
                addFinding(findings, {folder + "/" + name, ExportLibraryKind::Format, false,
                    "a library of this name was found first in another folder"});
                continue;
            }
            candidates.push_back({folder + "/" + name, title, ExportLibraryKind::Format});
        }
    }
    for (const std::string& folder : folders) {
        for (const std::string& name : folderFiles(folder, {ExportLibraryKind::OlderFormat}, findings, false)) {
            const std::string title = titleOf(name);
            // "XPFPDF" gives "LMXF_PDF", the title under which the first loop would have recorded
            // the newer library.
            const std::string newer = "LMXF_" + title.substr(3);
            // This works only after the first loop has gone through all folders; in a single loop,
            // an older library in the first folder would be accepted before its newer form in the
            // second was seen.
            if (listed(candidates, title) || listed(candidates, newer)) {
                addFinding(findings, {folder + "/" + name, ExportLibraryKind::OlderFormat, false,
                    listed(candidates, newer) ? "replaced by the library of its format under the lmxf_ prefix"
                                              : "a library of this name was found first in another folder"});
                continue;
            }
            candidates.push_back({folder + "/" + name, title, ExportLibraryKind::OlderFormat});
        }
    }
    return candidates;
}

// The wrapper of a format library with the wide entry points, else null;
// the finding says which.
std::unique_ptr<RXExportFormatDLL> probeFormat(const Candidate& candidate, uint32_t engineVersion,
    std::vector<ExportLibraryFinding>* findings)
{
    ExportLibraryFinding finding{candidate.path, candidate.kind, false, std::string()};
    std::unique_ptr<RXExportFormatDLL> wrapper;
    if (void* handle = probe(candidate.path, finding)) {
        // The handle serves this one question and is closed at once. The wrapper is given the
        // path, not the handle.
        const bool wide = dlsym(handle, "XRFInitializeW") != nullptr;
        dlclose(handle);
        if (wide) {
            wrapper.reset(new (std::nothrow) RXExportFormatDLLW(CString(FromUtf8(candidate.path)), engineVersion));
            finding.used = wrapper != nullptr;
        } else {
            finding.why = "has no wide entry points (XRFInitializeW)";
        }
    }
    addFinding(findings, std::move(finding));
    return wrapper;
}

// The file titles a format name is found under: its own, the oldest prefix
// read as XPF, and an XPF title's newer lmxf_ form.
std::vector<std::u16string> formatTitlesOf(const std::u16string& name)
{
    // "xrfpdf.dll" becomes "XPFpdf" and gives the titles "XPFpdf" and "lmxf_pdf". A name that
    // already has the lmxf_ prefix gives only itself, so it does not lead to an older library.
    std::u16string title = fileTitle(name);
    if (startsNoCase(title, u"xrf"))
        title = u"XPF" + title.substr(3);
    std::vector<std::u16string> titles{title};
    if (startsNoCase(title, u"xpf"))
        titles.push_back(u"lmxf_" + title.substr(3));
    return titles;
}

std::u16string wrapperTitle(const CSDLL& library)
{
    CString title;
    library.getFileTitle(title);
    return title.str();
}

bool hasTitle(const std::vector<std::u16string>& titles, const std::u16string& title)
{
    return std::any_of(titles.begin(), titles.end(), [&](const std::u16string& each) { return sameNoCase(each, title); });
}

} // namespace

bool GetFormatEntries(RXExportFormatDLL& library, std::vector<ExportListEntry>& entries)
{
    entries.clear();
    const XRObjectTable* table = nullptr;
    const uint32_t listHandle = library.getExportFormats(&table);
    const exportlibs::RecordView list(exportlibs::ResolveBlock(table, listHandle));
    // The size is tested before a field is read: the list comes from the library, and one too
    // short for its header counts as no list.
    if (!list.valid() || list.size() < XR_FORMAT_LIST_SIZE)
        return false;
    std::vector<uint32_t> handles;
    if (!exportlibs::ResolveHandleArray(table, list.u(XR_FormatList_entries, 4), list.u(XR_FormatList_count, 2), handles))
        return false;
    for (uint32_t handle : handles) {
        const exportlibs::RecordView entry(exportlibs::ResolveBlock(table, handle));
        ExportListEntry read;
        // The least size ends where the sort flag begins, so an entry without that flag is
        // accepted. A bad entry ends the read with false, while the entries before it stay in the
        // vector.
        if (!entry.valid() || entry.size() < XR_FormatEntry_sortFlag
            || !exportlibs::ResolveWideString(table, entry.u(XR_FormatEntry_name, 4), read.name))
            return false;
        // The record is not copied. The table and handle let ExportKindOfEntry and others resolve
        // it again later, so the entry is of use only while the library's table exists.
        read.table = table;
        read.handle = handle;
        read.index = entry.u(XR_FormatEntry_formatIndex, 4);
        read.sortFlag = static_cast<uint16_t>(entry.u(XR_FormatEntry_sortFlag, 2));
        entries.push_back(std::move(read));
    }
    return true;
}

bool GetDestinationEntries(RXExportDestinationDLL& library, std::vector<ExportListEntry>& entries)
{
    entries.clear();
    const XRObjectTable* table = nullptr;
    const uint32_t listHandle = library.getExportDestinations(&table);
    const exportlibs::RecordView list(exportlibs::ResolveBlock(table, listHandle));
    if (!list.valid() || list.size() < XR_DESTINATION_LIST_SIZE)
        return false;
    std::vector<uint32_t> handles;
    if (!exportlibs::ResolveHandleArray(
            table, list.u(XR_DestinationList_entries, 4), list.u(XR_DestinationList_count, 2), handles))
        return false;
    for (uint32_t handle : handles) {
        const exportlibs::RecordView entry(exportlibs::ResolveBlock(table, handle));
        ExportListEntry read;
        // Unlike a format entry, a destination entry has to be present in its full size. It has no
        // sort flag to read, so that field keeps its default.
        if (!entry.valid() || entry.size() < XR_DESTINATION_ENTRY_SIZE
            || !exportlibs::ResolveWideString(table, entry.u(XR_DestinationEntry_name, 4), read.name))
            return false;
        read.table = table;
        read.handle = handle;
        read.index = entry.u(XR_DestinationEntry_destinationIndex, 4);
        entries.push_back(std::move(read));
    }
    return true;
}

// Probes every candidate at once and does not touch the process-wide state, so the caller gets a
// complete list of its own. buildLists goes through the waiting list instead, to load fewer
// libraries.
void BuildExportFormatDLLList(RXExportFormatDLLList& list, uint32_t engineVersion,
    const std::vector<std::string>& folders, std::vector<ExportLibraryFinding>* findings)
{
    for (const Candidate& candidate : formatCandidates(folders, findings)) {
        if (std::unique_ptr<RXExportFormatDLL> wrapper = probeFormat(candidate, engineVersion, findings))
            list.push_back(std::move(wrapper));
    }
}

void BuildExportDestinationDLLList(RXExportDestinationDLLList& list, uint32_t engineVersion,
    const std::vector<std::string>& folders, std::vector<ExportLibraryFinding>* findings)
{
    // The files are chosen first and loaded afterwards, so one that is passed over is never
    // loaded.
    std::vector<Candidate> candidates;
    for (const std::string& folder : folders) {
        for (const std::string& name : folderFiles(folder, {ExportLibraryKind::Destination}, findings, false)) {
            const std::string title = titleOf(name);
            // Titles are in upper case here, so "xpddisk.so" and "XPDdisk.so" both pass.
            if (title != "XPDDISK") {
                addFinding(findings, {folder + "/" + name, ExportLibraryKind::Destination, false,
                    "only the disk destination (xpddisk) is used"});
            } else if (listed(candidates, title)) {
                addFinding(findings, {folder + "/" + name, ExportLibraryKind::Destination, false,
                    "a library of this name was found first in another folder"});
            } else {
                candidates.push_back({folder + "/" + name, title, ExportLibraryKind::Destination});
            }
        }
    }
    for (const Candidate& candidate : candidates) {
        ExportLibraryFinding finding{candidate.path, candidate.kind, false, std::string()};
        if (void* handle = probe(candidate.path, finding)) {
            // The wide form is preferred when a library has both. The narrow one is accepted only
            // together with the two functions that convert its options between wide and narrow.
            const bool wide = dlsym(handle, "XRDInitializeW") != nullptr;
            const bool narrow = dlsym(handle, "XRDInitialize") && dlsym(handle, "XRDDestinationOptionsW2A")
                && dlsym(handle, "XRDA2WDestinationOptions");
            dlclose(handle);
            std::unique_ptr<RXExportDestinationDLL> wrapper;
            const CString path(FromUtf8(candidate.path));
            if (wide)
                wrapper.reset(new (std::nothrow) RXExportDestinationDLLW(path, engineVersion));
            else if (narrow)
                wrapper.reset(new (std::nothrow) RXExportDestinationDLLA(path, engineVersion));
            else
                finding.why = "has neither the wide nor the narrow entry points";
            if (wrapper) {
                list.push_back(std::move(wrapper));
                finding.used = true;
            }
        }
        // Reached whether or not the library is used, so each candidate leaves exactly one finding
        // from this loop.
        addFinding(findings, std::move(finding));
    }
}

namespace {

// Probes the waiting format libraries under one of `titles` (all of them
// when null) and lists those that can be used in their place.
void probeWaitingFormats(ExportLibraryState& s, const std::vector<std::u16string>* titles)
{
    // Collects only the libraries not asked for. One that is probed leaves the waiting list even
    // if it cannot be used, so it is not tried again, nor reported twice, until the lists are
    // built anew.
    std::vector<UnprobedFormat> waiting;
    for (UnprobedFormat& each : s.unprobedFormats) {
        if (titles && !hasTitle(*titles, FromUtf8(each.candidate.title))) {
            waiting.push_back(std::move(each));
            continue;
        }
        if (std::unique_ptr<RXExportFormatDLL> wrapper = probeFormat(each.candidate, XR_ENGINE_VERSION, &s.findings)) {
            // Keeps discovery order when libraries are probed out of turn: with places 0 and 3
            // listed, place 2 goes in at offset 1, giving 0, 2, 3.
            const auto at = std::upper_bound(s.formatPlaces.begin(), s.formatPlaces.end(), each.place);
            const auto offset = at - s.formatPlaces.begin();
            s.formatLibraries->insert(s.formatLibraries->begin() + offset, std::move(wrapper));
            // `at` is still valid, because only the other vector has changed since it was found.
            // Inserting there moves the owning pointers and not the wrappers, so library pointers
            // held by callers stay good.
            s.formatPlaces.insert(at, each.place);
        }
    }
    s.unprobedFormats = std::move(waiting);
}

bool listsFormatTitled(const ExportLibraryState& s, const std::vector<std::u16string>& titles)
{
    // Only titles are compared. A listed library that lacks the wanted format index still counts
    // as found, and the remaining libraries are then not probed.
    return std::any_of(s.formatLibraries->begin(), s.formatLibraries->end(),
        [&](const std::unique_ptr<RXExportFormatDLL>& library) { return hasTitle(titles, wrapperTitle(*library)); });
}

// Probes the waiting libraries under one of `titles`, and every other one
// when none of them can be listed, so that a failure reads as it does for
// the complete lists.
void probeFormatsFor(ExportLibraryState& s, const std::vector<std::u16string>* titles)
{
    probeWaitingFormats(s, titles);
    // An empty `titles` matches nothing, so it also ends with all waiting libraries probed.
    if (titles && !listsFormatTitled(s, *titles))
        probeWaitingFormats(s, nullptr);
}

// BuildExportLibraryLists, probing only the format libraries under one of
// `titles` when given (see probeFormatsFor).
uint32_t buildLists(const std::vector<std::u16string>* titles)
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    // Lists that are built may still be incomplete after an export of one format, so probing
    // continues here. The folders are not read again: a newly added file is seen only after the
    // lists are cleared.
    if (s.listsBuilt) {
        probeFormatsFor(s, titles);
        return Status::Ok;
    }
    s.formatLibraries.reset(new (std::nothrow) RXExportFormatDLLList());
    s.destinationLibraries.reset(new (std::nothrow) RXExportDestinationDLLList());
    // Both lists exist or neither does, so that the lookups do not meet a state with only one of
    // them.
    if (!s.formatLibraries || !s.destinationLibraries) {
        s.formatLibraries.reset();
        s.destinationLibraries.reset();
        return ReportError(ExportStatus::ListsNotBuilt, Status::MemoryFull);
    }
    const std::vector<std::string> folders = ExportLibraryFolders();
    s.findings.clear();
    // Created only when missing, which keeps the names that callers added before the first build.
    if (!s.destinationNames)
        s.destinationNames.reset(new (std::nothrow) std::map<std::u16string, std::unique_ptr<ExportNameItem>>());
    if (!s.destinationNames) {
        ClearExportLibraryLists();
        return ReportError(ExportStatus::ListsNotBuilt, Status::MemoryFull);
    }
    BuildExportDestinationDLLList(*s.destinationLibraries, XR_ENGINE_VERSION, folders, &s.findings);
    if (!s.formatNames)
        s.formatNames.reset(new (std::nothrow) std::map<std::u16string, std::unique_ptr<ExportNameItem>>());
    if (!s.formatNames) {
        ClearExportLibraryLists();
        return ReportError(ExportStatus::ListsNotBuilt, Status::MemoryFull);
    }
    s.unprobedFormats.clear();
    s.formatPlaces.clear();
    // The size before each insertion is the candidate's place, so places run 0, 1, 2 and so on,
    // and are fixed before the first library is loaded.
    for (Candidate& candidate : formatCandidates(folders, &s.findings))
        s.unprobedFormats.push_back({s.unprobedFormats.size(), std::move(candidate)});
    probeFormatsFor(s, titles);
    // A name added by a caller is enough even without a library. This is evaluated after probing,
    // which has by then tried every candidate if none of the wanted titles could be listed.
    const bool haveFormat = !s.formatNames->empty() || !s.formatLibraries->empty();
    const bool haveDestination = !s.destinationNames->empty() || !s.destinationLibraries->empty();
    if (haveFormat && haveDestination) {
        s.listsBuilt = 1;
        return Status::Ok;
    }
    // Clearing would discard the findings, and after a failed build they are what tells why no
    // library was usable. They are set aside and put back.
    std::vector<ExportLibraryFinding> findings = std::move(s.findings);
    ClearExportLibraryLists();
    s.findings = std::move(findings);
    return ReportError(ExportStatus::ListsNotBuilt, ExportStatus::NoExportLibraries);
}

} // namespace

uint32_t BuildExportLibraryLists()
{
    return buildLists(nullptr);
}

uint32_t BuildExportLibraryListsFor(const std::vector<std::u16string>& formatNames)
{
    std::vector<std::u16string> titles;
    for (const std::u16string& name : formatNames) {
        const std::vector<std::u16string> own = formatTitlesOf(name);
        titles.insert(titles.end(), own.begin(), own.end());
    }
    // A pointer is passed even when no names were given, which selects probing by title; null
    // would ask for the complete lists directly.
    return buildLists(&titles);
}

// Has to cope with a half-filled state, since buildLists also calls it to undo a failed build. It
// releases the names added by callers as well as the libraries.
void ClearExportLibraryLists()
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    ClearExportCatalogues();
    s.dialogNamesFilled = 0;
    s.formatNames.reset();
    s.destinationNames.reset();
    s.formatLibraries.reset();
    s.destinationLibraries.reset();
    s.listsBuilt = 0;
    s.findings.clear();
    s.unprobedFormats.clear();
    s.formatPlaces.clear();
}

RXExportFormatDLLList* ExportFormatLibraries()
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    // This is the live list and not a copy, and the lock is released on return. A later build may
    // insert into it, and clearing frees it, so it must not be walked while either can happen.
    return s.listsBuilt ? s.formatLibraries.get() : nullptr;
}

RXExportDestinationDLLList* ExportDestinationLibraries()
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    return s.listsBuilt ? s.destinationLibraries.get() : nullptr;
}

std::vector<ExportLibraryFinding> ExportLibraryFindings()
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    // A copy, which stays usable after the lists are built again or cleared.
    return s.findings;
}

namespace {

uint16_t addName(std::unique_ptr<std::map<std::u16string, std::unique_ptr<ExportNameItem>>>& map,
    const std::u16string& name, std::unique_ptr<ExportNameItem>& item)
{
    if (!map)
        map.reset(new (std::nothrow) std::map<std::u16string, std::unique_ptr<ExportNameItem>>());
    // A name already present is not replaced. With a result of 0 the item stays with the caller;
    // it is taken over only with 1.
    if (!map || !item || map->count(name))
        return 0;
    (*map)[name] = std::move(item);
    return 1;
}

std::vector<std::pair<std::u16string, ExportNameItem>> nameItems(
    const std::unique_ptr<std::map<std::u16string, std::unique_ptr<ExportNameItem>>>& map)
{
    std::vector<std::pair<std::u16string, ExportNameItem>> items;
    if (map) {
        // The items are copied, in the order of their names as the map keeps them.
        for (const auto& [name, item] : *map)
            items.emplace_back(name, *item);
    }
    return items;
}

} // namespace

uint16_t AddExportFormatName(const std::u16string& name, std::unique_ptr<ExportNameItem>& item)
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    return addName(s.formatNames, name, item);
}

uint16_t AddExportDestinationName(const std::u16string& name, std::unique_ptr<ExportNameItem>& item)
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    return addName(s.destinationNames, name, item);
}

std::vector<std::pair<std::u16string, ExportNameItem>> ExportFormatNameItems()
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    return nameItems(s.formatNames);
}

std::vector<std::pair<std::u16string, ExportNameItem>> ExportDestinationNameItems()
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    return nameItems(s.destinationNames);
}

void RemoveExportFormatName(const std::u16string& name)
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    if (s.formatNames)
        s.formatNames->erase(name);
}

uint16_t SetExportListsFlag(uint16_t value)
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    s.dialogNamesFilled = value;
    return 1;
}

uint16_t ExportListsFlag()
{
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    return s.dialogNamesFilled;
}

uint16_t FindExportFormatLibrary(
    const std::u16string& name, uint32_t formatIndex, RXExportFormatDLL** library, ExportListEntry* entry)
{
    // Both results are reset before the search, so a caller that gets 0 does not find values from
    // an earlier call in them.
    if (library)
        *library = nullptr;
    if (entry)
        *entry = ExportListEntry();
    const std::vector<std::u16string> titles = formatTitlesOf(name);
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    // Only listed libraries are searched, not waiting ones. The lists must have been built
    // completely or for this name beforehand, or an existing library is not found.
    if (!s.formatLibraries)
        return 0;
    for (const auto& wrapper : *s.formatLibraries) {
        if (!hasTitle(titles, wrapperTitle(*wrapper)))
            continue;
        std::vector<ExportListEntry> entries;
        (void)GetFormatEntries(*wrapper, entries);
        for (const ExportListEntry& each : entries) {
            // The number stored in the entry is compared, not its position. If no entry matches,
            // the search goes on, since another library may have one of the other titles.
            if (each.index == formatIndex) {
                if (library)
                    *library = wrapper.get();
                if (entry)
                    *entry = each;
                return 1;
            }
        }
    }
    return 0;
}

uint16_t FindExportDestinationLibrary(
    const std::u16string& name, uint32_t destinationIndex, RXExportDestinationDLL** library, ExportListEntry* entry)
{
    if (library)
        *library = nullptr;
    if (entry)
        *entry = ExportListEntry();
    std::u16string title = fileTitle(name);
    // "xrddisk.dll" is looked up as "XPDdisk", which matches the listed xpddisk because case is
    // ignored.
    if (startsNoCase(title, u"xrd"))
        title = u"XPD" + title.substr(3);
    ExportLibraryState& s = state();
    std::lock_guard guard(s.lock);
    if (!s.destinationLibraries)
        return 0;
    for (const auto& wrapper : *s.destinationLibraries) {
        if (!sameNoCase(wrapperTitle(*wrapper), title))
            continue;
        std::vector<ExportListEntry> entries;
        (void)GetDestinationEntries(*wrapper, entries);
        for (const ExportListEntry& each : entries) {
            if (each.index == destinationIndex) {
                if (library)
                    *library = wrapper.get();
                if (entry)
                    *entry = each;
                return 1;
            }
        }
    }
    return 0;
}

uint32_t FindExportLibraries(const std::u16string& formatName, uint32_t formatIndex,
    const std::u16string& destinationName, uint32_t destinationIndex, RXExportFormatDLL** formatLibrary,
    ExportListEntry* formatEntry, RXExportDestinationDLL** destinationLibrary, ExportListEntry* destinationEntry)
{
    // Builds for this one format, so that an export does not load the libraries of all the others.
    if (BuildExportLibraryListsFor({formatName}) != Status::Ok)
        return ReportError(ExportStatus::LibrariesNotFound, ExportStatus::ListsUnavailable);
    if (!FindExportFormatLibrary(formatName, formatIndex, formatLibrary, formatEntry)) {
        return ReportError(ExportStatus::LibrariesNotFound, ExportStatus::NoSuchFormat);
    }
    (void)FindExportDestinationLibrary(destinationName, destinationIndex, destinationLibrary, destinationEntry);
    // Success speaks for the format only. When the destination is not found, `*destinationLibrary`
    // is null, and the caller has to test it.
    return Status::Ok;
}
