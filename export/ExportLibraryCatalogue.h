#pragma once
// Flat catalogues of every format and every destination of the listed
// export libraries, and the disk destination's options made from a path:
// for hosts that offer exports by name without the export dialog.
#include "engines/exportlibs/ExportLibraryApi.h"

#include <cstdint>
#include <string>

// One format of a format library. Texts are cut to the lengths the
// record holds: 255 units for the name and the two texts, 64 for the
// library's file name.
struct ExportFormatCatalogueItem {
    uint16_t kind = 835;
    std::u16string name;
    // The entry's strings at offsets 18 and 22 (entries of 26 bytes and
    // more of libraries below version 0x0800, which put page-export flags
    // there).
    std::u16string text1;
    std::u16string text2;
    uint32_t formatIndex = 0;
    std::u16string libraryName;
};

struct ExportDestinationCatalogueItem {
    uint16_t kind = 257;
    std::u16string name;
    uint32_t destinationIndex = 0;
    std::u16string libraryName;
};

// Build the lists when needed, then the catalogue of every entry with a
// non-empty name, once until the lists are cleared: 0, or the lists'
// failure.
uint32_t BuildExportFormatCatalogue();
uint32_t BuildExportDestinationCatalogue();
uint32_t ExportFormatCatalogueCount();
uint32_t ExportDestinationCatalogueCount();
// The item at `position`, or null past the end.
const ExportFormatCatalogueItem* ExportFormatCatalogueAt(uint32_t position);
const ExportDestinationCatalogueItem* ExportDestinationCatalogueAt(uint32_t position);
// The item of the library of this file name (folder and extension
// ignored, case too; no older-prefix forms) and index, or null.
const ExportFormatCatalogueItem* FindExportFormatCatalogueItem(const std::u16string& libraryName, uint32_t formatIndex);
const ExportDestinationCatalogueItem* FindExportDestinationCatalogueItem(
    const std::u16string& libraryName, uint32_t destinationIndex);
// Frees both catalogues (ClearExportLibraryLists calls it first).
void ClearExportCatalogues();

// The disk destination's options for a path: the record xpddisk reads,
// followed by its own copy of the path.
// It points into itself, so it is neither copied nor moved.
struct DiskDestinationOptions {
    DiskDestinationOptions() = default;
    DiskDestinationOptions(const DiskDestinationOptions&) = delete;
    DiskDestinationOptions& operator=(const DiskDestinationOptions&) = delete;
    XRDiskOptions options{};
    std::u16string path;
};
// 0 with `out` filled; 30093 with cause 30096 for a path that cannot name
// a file (empty, a folder, a zero unit, too long); 30094 when the lists
// hold no disk destination.
uint32_t BuildDiskDestinationOptions(const std::u16string& path, DiskDestinationOptions& out);
