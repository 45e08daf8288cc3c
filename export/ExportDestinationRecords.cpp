/*
 * Carries export data between the engine's own objects and the handle-based records and option
 * blocks of the format and destination libraries. ReadOutputItems copies a format's item list into
 * owned strings, which CreateDestinationRecord writes into another table together with the
 * report's texts; CreateIntermediateFilesRecord does the same for the router's files. Both
 * creators give out the record's handle only when the record is complete. The other functions run
 * the two libraries' option calls, format first, and turn library failures into engine statuses.
 * No state is kept here between calls.
 */
#include "export/ExportDestinationRecords.h"

#include "export/ExportLibraryLists.h"
#include "export/ExportStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

using exportlibs::TableBuilder;

namespace {

// Counted in UTF-16 units over the whole pattern, the dot and extension included.
constexpr size_t MaxPatternLength = 260;

// Keeps absent and empty apart: null gives handle 0, while an empty text is still added as a
// string.
uint32_t optionalString(TableBuilder& table, const std::u16string* text)
{
    return text ? table.addWideString(*text) : 0;
}

// A null result with `ok` untouched means the text is absent; damage is told only through `ok`.
// Since `ok` is never set back to true here, a caller can read several fields in a row and test it
// once.
std::unique_ptr<std::u16string> readOptional(const XRObjectTable* table, uint32_t handle, bool& ok)
{
    std::u16string text;
    bool present = false;
    if (!exportlibs::ResolveWideString(table, handle, text, &present)) {
        ok = false;
        return nullptr;
    }
    return present ? std::make_unique<std::u16string>(std::move(text)) : nullptr;
}

} // namespace

// The files are held by unique_ptr, so each is rebuilt along with its name, and a null name stays
// null. A field added to IntermediateFile must be copied here too, or copies of the list lose it.
IntermediateFileList::IntermediateFileList(const IntermediateFileList& other)
{
    for (const auto& file : other.files) {
        auto copy = std::make_unique<IntermediateFile>();
        if (file->name)
            copy->name = std::make_unique<std::u16string>(*file->name);
        copy->released = file->released;
        copy->temporary = file->temporary;
        copy->ready = file->ready;
        copy->reserved = file->reserved;
        files.push_back(std::move(copy));
    }
}

uint32_t CreateIntermediateFilesRecord(
    TableBuilder& table, uint32_t* record, const IntermediateFileList& files, uint32_t job,
    const IntermediateFileEntries& entries)
{
    if (!record)
        return XR_BAD_ARGUMENT;
    *record = 0;
    // The record's count field is 2 bytes wide, so 65535 files are the most it can tell. A longer
    // list is refused before anything is added to the table.
    if (files.files.size() > 0xFFFF)
        return XR_NO_MEMORY;
    // Running out of memory becomes a result code here, so that the exception does not reach the
    // caller. `*record` is still 0 then, but strings already added are not taken back from the
    // table.
    try {
        std::vector<uint32_t> names;
        bool anyOurs = false;
        for (const auto& file : files.files) {
            // A file without a name keeps its place in the array, so an index there is also the
            // file's index in the list.
            names.push_back(file->name ? table.addWideString(*file->name) : 0);
            anyOurs = anyOurs || (file->name && !file->released);
        }
        const uint32_t nameArray = table.addHandleArray(names);
        const uint32_t handle = table.addRecord(XR_INTERMEDIATE_FILES_SIZE);
        table.set(handle, XR_ExportIntermediateFilesRecord_fileCount, 2, static_cast<uint32_t>(names.size()));
        table.set(handle, XR_ExportIntermediateFilesRecord_fileNames, 4, nameArray);
        table.set(handle, XR_ExportIntermediateFilesRecord_job, 4, job);
        if (anyOurs) {
            // The entries have two function types; casting them to XRCallback lets one loop store
            // them. This array and `offsets` must keep the same order, since they are paired by
            // index. A null entry is stored as 0 and not added to the table.
            const XRCallback all[] = {reinterpret_cast<XRCallback>(entries.entry0),
                reinterpret_cast<XRCallback>(entries.entry1), reinterpret_cast<XRCallback>(entries.entry2),
                reinterpret_cast<XRCallback>(entries.entry3), reinterpret_cast<XRCallback>(entries.entry4)};
            const uint32_t offsets[] = {XR_ExportIntermediateFilesRecord_entry0,
                XR_ExportIntermediateFilesRecord_entry1, XR_ExportIntermediateFilesRecord_entry2,
                XR_ExportIntermediateFilesRecord_entry3, XR_ExportIntermediateFilesRecord_entry4};
            for (size_t i = 0; i < 5; ++i)
                table.set(handle, offsets[i], 4, all[i] ? table.addEntry(all[i]) : 0);
        }
        *record = handle;
        return XR_OK;
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

// Sizes are checked before fields are read. On false, `items` may still hold those read before the
// damaged one, so the result must be tested before the items are used.
bool ReadOutputItems(const XRObjectTable* itemTable, uint32_t itemList, std::vector<OutputItemStrings>& items)
{
    items.clear();
    if (itemList == 0)
        return true; // a format without items
    const exportlibs::RecordView list(exportlibs::ResolveBlock(itemTable, itemList));
    // Only a block that is too short is refused; a longer one passes, and its extra bytes are
    // ignored.
    if (!list.valid() || list.size() < XR_OUTPUT_ITEM_LIST_SIZE)
        return false;
    std::vector<uint32_t> handles;
    if (!exportlibs::ResolveHandleArray(
            itemTable, list.u(XR_OutputItemList_items, 4), list.u(XR_OutputItemList_count, 2), handles))
        return false;
    for (uint32_t handle : handles) {
        const exportlibs::RecordView item(exportlibs::ResolveBlock(itemTable, handle));
        if (!item.valid() || item.size() < XR_OUTPUT_ITEM_SIZE)
            return false;
        bool ok = true;
        OutputItemStrings read;
        read.writtenByFormat = item.u(XR_OutputItem_writtenByFormat, 4);
        read.fileName = readOptional(itemTable, item.u(XR_OutputItem_fileName, 4), ok);
        read.text1 = readOptional(itemTable, item.u(XR_OutputItem_text1, 4), ok);
        read.text2 = readOptional(itemTable, item.u(XR_OutputItem_text2, 4), ok);
        read.text3 = readOptional(itemTable, item.u(XR_OutputItem_text3, 4), ok);
        read.extension = readOptional(itemTable, item.u(XR_OutputItem_extension, 4), ok);
        if (!ok)
            return false;
        items.push_back(std::move(read));
    }
    return true;
}

// "C:\Reports\sales.v2.rpt" with the extension "pdf" gives "sales.v2.pdf": only the last dot and
// what follows it are cut from the name.
std::u16string ItemFileNamePattern(const std::u16string& reportName, const std::u16string* extension)
{
    std::u16string name = reportName;
    // The folder goes first, so that a dot in it is not taken for the extension's: "/a.b/report"
    // must give "report", not "a".
    if (const size_t separator = name.find_last_of(u"/\\:"); separator != std::u16string::npos)
        name.erase(0, separator + 1);
    if (const size_t dot = name.rfind(u'.'); dot != std::u16string::npos)
        name.resize(dot);
    // Reached by an empty report name, by one that ends in a separator, and by one such as ".rpt"
    // that has nothing before its dot.
    if (name.empty())
        name = u"*";
    // An empty extension counts as none, so the pattern never ends in a bare dot here.
    std::u16string pattern = name + (extension && !extension->empty() ? u"." + *extension : u".*");
    if (pattern.size() > MaxPatternLength)
        pattern.resize(MaxPatternLength);
    return pattern;
}

uint32_t CreateDestinationRecord(TableBuilder& table, uint32_t* record, uint32_t formatIndex, uint32_t formatInstance,
    const std::vector<OutputItemStrings>& items, const std::u16string& lastFolder,
    const DestinationReportTexts& report)
{
    if (!record)
        return XR_BAD_ARGUMENT;
    *record = 0;
    // The item count is stored in 2 bytes, as the file count is above.
    if (items.size() > 0xFFFF)
        return XR_NO_MEMORY;
    try {
        std::vector<uint32_t> descriptions;
        for (const OutputItemStrings& item : items) {
            // Fields are set through the handle and not through a pointer, so the strings can be
            // added to the table between them.
            const uint32_t handle = table.addRecord(XR_ITEM_DESCRIPTION_SIZE);
            table.set(handle, XR_ItemDescription_writtenByFormat, 4, item.writtenByFormat);
            table.set(handle, XR_ItemDescription_fileName, 4, optionalString(table, item.fileName.get()));
            table.set(handle, XR_ItemDescription_text1, 4, optionalString(table, item.text1.get()));
            table.set(handle, XR_ItemDescription_text2, 4, optionalString(table, item.text2.get()));
            table.set(handle, XR_ItemDescription_text3, 4, optionalString(table, item.text3.get()));
            // The last folder is the same for each item, while the pattern differs only by the
            // item's extension.
            table.set(handle, XR_ItemDescription_lastFolder, 4, table.addWideString(lastFolder));
            table.set(handle, XR_ItemDescription_pattern, 4,
                table.addWideString(ItemFileNamePattern(report.reportName, item.extension.get())));
            table.set(handle, XR_ItemDescription_extension, 4, optionalString(table, item.extension.get()));
            descriptions.push_back(handle);
        }
        // The array is made of the descriptions' handles, so it can be added only after all of
        // them.
        const uint32_t array = table.addHandleArray(descriptions);
        const uint32_t handle = table.addRecord(XR_DESTINATION_RECORD_SIZE);
        table.set(handle, XR_ExportDestinationRecord_formatIndex, 4, formatIndex);
        table.set(handle, XR_ExportDestinationRecord_formatInstance, 4, formatInstance);
        table.set(handle, XR_ExportDestinationRecord_itemCount, 2, static_cast<uint32_t>(descriptions.size()));
        table.set(handle, XR_ExportDestinationRecord_items, 4, array);
        table.set(handle, XR_ExportDestinationRecord_reportName, 4, table.addWideString(report.reportName));
        table.set(handle, XR_ExportDestinationRecord_reportPath, 4, table.addWideString(report.reportPath));
        table.set(handle, XR_ExportDestinationRecord_comments, 4, optionalString(table, report.comments.get()));
        table.set(handle, XR_ExportDestinationRecord_one, 4, 1);
        *record = handle;
        return XR_OK;
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

// Only the disk-full and failed cases go through ReportError; the others just return their status,
// and raising it is left to the caller. `errorText` is used for XR_FAILED alone.
uint32_t MapLibraryResult(int32_t result, const std::u16string& errorText)
{
    switch (result) {
    case XR_OK:
        return Status::Ok;
    case XR_NOT_HANDLED:
    case XR_NOT_IMPLEMENTED:
        return Status::NotImplemented;
    case XR_NO_MEMORY:
        return Status::MemoryFull;
    case XR_DISK_FULL:
        return ReportError(Status::DiskFull, 0, CString());
    case XR_CANCELLED:
        return Status::UserCancelled;
    case XR_FAILED:
        return ReportError(ExportStatus::LibraryError, 0, CString(errorText.c_str()));
    default:
        return Status::NotSupported;
    }
}

// Any result but XR_OK counts as a failure, and the library's own code is not passed on, only its
// text. When the destination fails, `encoded.format` is already filled and stays with the caller.
uint32_t EncodeExportOptions(RXExportFormatDLL& format, const ExportListEntry& formatEntry, void* formatOptions,
    RXExportDestinationDLL& destination, const ExportListEntry& destinationEntry, void* destinationOptions,
    EncodedExportOptions& encoded)
{
    if (format.encodeFormatOptions(formatEntry.index, formatOptions, &encoded.format) != XR_OK)
        return ReportError(ExportStatus::EncodeFormatOptions, 0, CString(format.getErrorText(0).c_str()));
    if (destination.encodeDestinationOptions(destinationEntry.index, destinationOptions, &encoded.destination)
        != XR_OK)
        return ReportError(ExportStatus::EncodeDestinationOptions, 0, CString(destination.getErrorText(0).c_str()));
    return Status::Ok;
}

// Unlike encoding, this passes no list index: each library gets just its encoded block. If the
// destination fails, `*formatOptions` already holds the decoded options, which FreeExportOptions
// can take.
uint32_t DecodeExportOptions(RXExportFormatDLL& format, const XRBlock& encodedFormat, void** formatOptions,
    RXExportDestinationDLL& destination, const XRBlock& encodedDestination, void** destinationOptions)
{
    if (format.decodeFormatOptions(&encodedFormat, formatOptions) != XR_OK)
        return ReportError(ExportStatus::DecodeFormatOptions, 0, CString(format.getErrorText(0).c_str()));
    if (destination.decodeDestinationOptions(&encodedDestination, destinationOptions) != XR_OK)
        return ReportError(ExportStatus::DecodeDestinationOptions, 0, CString(destination.getErrorText(0).c_str()));
    return Status::Ok;
}

// The two halves are independent, so a caller can pass null for a side it never reached. Clearing
// the pointer makes a second call do nothing, and a failed free is ignored.
void FreeExportOptions(RXExportFormatDLL* format, const ExportListEntry* formatEntry, void** formatOptions,
    RXExportDestinationDLL* destination, const ExportListEntry* destinationEntry, void** destinationOptions)
{
    if (format && formatEntry && formatOptions && *formatOptions) {
        (void)format->freeFormatOptions(formatEntry->index, *formatOptions);
        *formatOptions = nullptr;
    }
    if (destination && destinationEntry && destinationOptions && *destinationOptions) {
        (void)destination->freeDestinationOptions(destinationEntry->index, *destinationOptions);
        *destinationOptions = nullptr;
    }
}
