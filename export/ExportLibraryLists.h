#pragma once
// The process-wide export libraries: a list of format library wrappers and
// a list of destination library wrappers, found once by discovery and kept
// until ClearExportLibraryLists, and the two name maps of the export
// dialog.
#include "export/ExportLibraryFolders.h"
#include "export/RXExportDLL.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using RXExportFormatDLLList = std::vector<std::unique_ptr<RXExportFormatDLL>>;
using RXExportDestinationDLLList = std::vector<std::unique_ptr<RXExportDestinationDLL>>;

// One entry of a format or destination list, read from the library's
// records: its block (the library's, valid while the library is loaded),
// its number in the library and its name.
struct ExportListEntry {
    const XRObjectTable* table = nullptr;
    uint32_t handle = 0;
    uint32_t index = 0;
    std::u16string name;
    // Format entries: the sort flag at offset 10.
    uint16_t sortFlag = 0;
};

// The entries of a library's list; false when the list is missing or
// damaged (a damaged entry ends the reading).
bool GetFormatEntries(RXExportFormatDLL& library, std::vector<ExportListEntry>& entries);
bool GetDestinationEntries(RXExportDestinationDLL& library, std::vector<ExportListEntry>& entries);

// Discovery: every usable library of `folders`, in folder order; a file of
// a name found before is left out, and so is an older-prefix format library
// whose format a newer-prefix one has. Every file seen is added to
// `findings` when given.
void BuildExportFormatDLLList(RXExportFormatDLLList& list, uint32_t engineVersion,
    const std::vector<std::string>& folders, std::vector<ExportLibraryFinding>* findings = nullptr);
// Only the disk destination (xpddisk.so) is ever used.
void BuildExportDestinationDLLList(RXExportDestinationDLLList& list, uint32_t engineVersion,
    const std::vector<std::string>& folders, std::vector<ExportLibraryFinding>* findings = nullptr);

// A name map's item: the entry's number in its library, the library's file
// name in lower case, a second text, and 1 for entries the engine built.
struct ExportNameItem {
    uint32_t number = 0;
    std::u16string libraryName;
    std::u16string secondText;
    uint32_t flag = 1;
};

// Builds the lists once per process, under a lock: 0, or 30081 with cause
// 14594 (no memory) or 30083 (no format or no destination found; nothing
// is kept and the next call tries again).
uint32_t BuildExportLibraryLists();
// The same for an export of one format: only the format libraries that
// FindExportFormatLibrary could give for one of the names are loaded,
// unless none of them can be listed; the others are loaded, in their
// places, when the complete lists are built.
uint32_t BuildExportLibraryListsFor(const std::vector<std::u16string>& formatNames);
// Ends and unloads every library and forgets the lists and the name maps.
void ClearExportLibraryLists();
// The built lists (null before a successful build). Use them only while
// no one clears them.
RXExportFormatDLLList* ExportFormatLibraries();
RXExportDestinationDLLList* ExportDestinationLibraries();
// What the last build saw in the folders.
std::vector<ExportLibraryFinding> ExportLibraryFindings();

// 1 when the name was new and the item is kept, 0 when the name is known
// (the caller keeps the item).
uint16_t AddExportFormatName(const std::u16string& name, std::unique_ptr<ExportNameItem>& item);
uint16_t AddExportDestinationName(const std::u16string& name, std::unique_ptr<ExportNameItem>& item);
// The name maps' names and items in key order (copies).
std::vector<std::pair<std::u16string, ExportNameItem>> ExportFormatNameItems();
std::vector<std::pair<std::u16string, ExportNameItem>> ExportDestinationNameItems();
// Forgets the format name and deletes its item.
void RemoveExportFormatName(const std::u16string& name);
// Sets the flag the export dialog raises once it filled the name maps;
// returns 1.
uint16_t SetExportListsFlag(uint16_t value);
uint16_t ExportListsFlag();

// Finds the format library of `name` (the older XRF prefix read as XPF,
// an XPF name also matched by its newer lmxf_ form) with the format of
// `formatIndex`: 1 with both outputs set, else 0 with both null.
uint16_t FindExportFormatLibrary(
    const std::u16string& name, uint32_t formatIndex, RXExportFormatDLL** library, ExportListEntry* entry);
uint16_t FindExportDestinationLibrary(
    const std::u16string& name, uint32_t destinationIndex, RXExportDestinationDLL** library, ExportListEntry* entry);
// Builds the lists for the format and finds both libraries: 30090 with
// cause 30094 when the lists cannot be built, 30090 with cause 30112
// without the format; a missing destination leaves its outputs null with
// result 0.
uint32_t FindExportLibraries(const std::u16string& formatName, uint32_t formatIndex,
    const std::u16string& destinationName, uint32_t destinationIndex, RXExportFormatDLL** formatLibrary,
    ExportListEntry* formatEntry, RXExportDestinationDLL** destinationLibrary, ExportListEntry* destinationEntry);
