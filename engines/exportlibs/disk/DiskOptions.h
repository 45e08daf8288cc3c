#pragma once
// The disk destination's options in encoded form (see XRDiskOptions).
#include "engines/exportlibs/ExportRecordBytes.h"

#include <string>
#include <vector>

namespace exportlibs {

// No path is longer than this many units.
constexpr uint32_t MaxDiskPathUnits = 4096;

inline std::vector<uint8_t> EncodeDiskOptions(const std::u16string& path)
{
    std::vector<uint8_t> bytes(XR_DISK_OPTIONS_HEADER + 2 * path.size(), 0);
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    WriteField(bytes.data(), size, 0, 2, size);
    WriteField(bytes.data(), size, 2, 2, 1);
    WriteField(bytes.data(), size, 4, 4, static_cast<uint32_t>(path.size()));
    for (size_t i = 0; i < path.size(); ++i)
        WriteField(bytes.data(), size, static_cast<uint32_t>(XR_DISK_OPTIONS_HEADER + 2 * i), 2, path[i]);
    return bytes;
}

// False for a block that is not one encoded path: a size past the block,
// another version, a count past the bytes or the limit, a zero unit.
inline bool DecodeDiskOptions(const uint8_t* bytes, uint32_t blockSize, std::u16string& path)
{
    path.clear();
    if (!bytes || blockSize < XR_DISK_OPTIONS_HEADER)
        return false;
    const uint32_t size = ReadField(bytes, blockSize, 0, 2);
    if (size < XR_DISK_OPTIONS_HEADER || size > blockSize || ReadField(bytes, size, 2, 2) != 1)
        return false;
    const uint32_t units = ReadField(bytes, size, 4, 4);
    if (units == 0 || units > MaxDiskPathUnits || units != (size - XR_DISK_OPTIONS_HEADER) / 2
        || (size - XR_DISK_OPTIONS_HEADER) % 2 != 0)
        return false;
    for (uint32_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(ReadField(bytes, size, XR_DISK_OPTIONS_HEADER + 2 * i, 2));
        if (unit == 0)
            return false;
        path.push_back(unit);
    }
    return true;
}

// The parts of a destination record a destination reads: the item
// descriptions' file names, patterns and extensions. False when the
// record or a description is damaged.
struct ItemDescriptionView {
    uint32_t writtenByFormat = 0;
    std::u16string fileName, pattern, extension, lastFolder;
};
inline bool ReadDestinationRecord(const XRObjectTable* table, uint32_t record, uint32_t& formatIndex,
    std::u16string& reportName, std::vector<ItemDescriptionView>& items)
{
    items.clear();
    const RecordView view(ResolveBlock(table, record));
    if (!view.valid() || view.size() < XR_DESTINATION_RECORD_SIZE)
        return false;
    formatIndex = view.u(XR_ExportDestinationRecord_formatIndex, 4);
    if (!ResolveWideString(table, view.u(XR_ExportDestinationRecord_reportName, 4), reportName))
        return false;
    std::vector<uint32_t> handles;
    if (!ResolveHandleArray(table, view.u(XR_ExportDestinationRecord_items, 4),
            view.u(XR_ExportDestinationRecord_itemCount, 2), handles))
        return false;
    for (uint32_t handle : handles) {
        const RecordView item(ResolveBlock(table, handle));
        ItemDescriptionView read;
        if (!item.valid() || item.size() < XR_ITEM_DESCRIPTION_SIZE
            || !ResolveWideString(table, item.u(XR_ItemDescription_fileName, 4), read.fileName)
            || !ResolveWideString(table, item.u(XR_ItemDescription_pattern, 4), read.pattern)
            || !ResolveWideString(table, item.u(XR_ItemDescription_extension, 4), read.extension)
            || !ResolveWideString(table, item.u(XR_ItemDescription_lastFolder, 4), read.lastFolder))
            return false;
        read.writtenByFormat = item.u(XR_ItemDescription_writtenByFormat, 4);
        items.push_back(std::move(read));
    }
    return true;
}

} // namespace exportlibs
