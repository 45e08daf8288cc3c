#pragma once
// The intermediate files of an export, the two records that tell the
// destination library about them (the destination record before the job,
// the intermediate-files record after it), and the small operations around
// the libraries' options and results.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RXExportFormatDLL;
class RXExportDestinationDLL;
struct ExportListEntry;

// A file the format writes into before the destination delivers it.
class IntermediateFile {
public:
    IntermediateFile() = default;
    ~IntermediateFile() = default;
    // The path, null (absent) until the router assigns one.
    std::unique_ptr<std::u16string> name;
    // The format library writes this file itself.
    uint16_t released = 0;
    // A temporary file of the engine's, removed with the router.
    uint16_t temporary = 0;
    // Open for writing.
    uint16_t ready = 0;
    uint32_t reserved = 0;
};

// The router's files; it owns them. Copying copies every file.
class IntermediateFileList {
public:
    IntermediateFileList() = default;
    IntermediateFileList(const IntermediateFileList& other);
    IntermediateFileList& operator=(const IntermediateFileList&) = delete;
    std::vector<std::unique_ptr<IntermediateFile>> files;
};

// The five entries of the intermediate-files record, each called with the
// job handle first.
struct IntermediateFileEntries {
    XRFileEntry1 entry0 = nullptr;
    XRFileEntry1 entry1 = nullptr;
    XRFileEntry1 entry2 = nullptr;
    XRFileEntry4 entry3 = nullptr;
    XRFileEntry4 entry4 = nullptr;
};

// Adds the intermediate-files record to `table`: the file names (a file
// without a name gives handle 0), the job handle, and the entries, all 0
// unless some file has a name and is not released. 0 with `record` set,
// 5 for a null out argument, 2 when memory runs out.
uint32_t CreateIntermediateFilesRecord(exportlibs::TableBuilder& table, uint32_t* record,
    const IntermediateFileList& files, uint32_t job, const IntermediateFileEntries& entries);

// The output items of a format, read from the library's item list.
struct OutputItemStrings {
    uint32_t writtenByFormat = 0;
    // Each absent (handle 0) or a text.
    std::unique_ptr<std::u16string> fileName, text1, text2, text3, extension;
};
// False when the list or an item is damaged.
bool ReadOutputItems(const XRObjectTable* itemTable, uint32_t itemList, std::vector<OutputItemStrings>& items);

// The report fields of the destination record.
struct DestinationReportTexts {
    std::u16string reportName;
    // Main report: the file's path; subreport: its name.
    std::u16string reportPath;
    // Main report: the summary's comments; subreport: absent.
    std::unique_ptr<std::u16string> comments;
};

// The file-name pattern of an item: the report name's name part (no
// drive, folder or extension), "*" when there is none, then "." and the
// item's extension, or ".*" without one; at most 260 units.
std::u16string ItemFileNamePattern(const std::u16string& reportName, const std::u16string* extension);

// Adds the destination record with one item description per output item.
// 0, 5 for a null out argument, 2 when memory runs out.
uint32_t CreateDestinationRecord(exportlibs::TableBuilder& table, uint32_t* record, uint32_t formatIndex,
    uint32_t formatInstance, const std::vector<OutputItemStrings>& items, const std::u16string& lastFolder,
    const DestinationReportTexts& report);

// A library result as a status: 0 ok; 1, 7 14593; 2 14594; 3 14542 (raised
// with an empty detail); 6 14597; -1 30085 raised with the library's text;
// others 14596.
uint32_t MapLibraryResult(int32_t result, const std::u16string& errorText);

// The options of an export in encoded form, as the libraries make them.
struct EncodedExportOptions {
    XRBytes format{};
    XRBytes destination{};
};
// Encodes the format's, then the destination's options: 0; 30099 or 30100
// raised with the failing library's error text (the destination is not
// asked when the format fails).
uint32_t EncodeExportOptions(RXExportFormatDLL& format, const ExportListEntry& formatEntry, void* formatOptions,
    RXExportDestinationDLL& destination, const ExportListEntry& destinationEntry, void* destinationOptions,
    EncodedExportOptions& encoded);
// The same for decoding, with 30101 and 30102.
uint32_t DecodeExportOptions(RXExportFormatDLL& format, const XRBlock& encodedFormat, void** formatOptions,
    RXExportDestinationDLL& destination, const XRBlock& encodedDestination, void** destinationOptions);
// Frees each non-null options pointer through its library and clears it.
void FreeExportOptions(RXExportFormatDLL* format, const ExportListEntry* formatEntry, void** formatOptions,
    RXExportDestinationDLL* destination, const ExportListEntry* destinationEntry, void** destinationOptions);
