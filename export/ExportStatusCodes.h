#pragma once
// Status codes of exports and of the export libraries. None of these has a
// message text of its own but 30084; they are captioned by their group,
// 30080 "Lumora Reports: Export Error".
#include <cstdint>

namespace ExportStatus {
constexpr uint32_t ErrorGroup = 30080;
constexpr uint32_t ListsNotBuilt = 30081;
constexpr uint32_t NoExportLibraries = 30083;
constexpr uint32_t ExportFailed = 30084;
constexpr uint32_t LibraryError = 30085;
constexpr uint32_t LibrariesNotFound = 30090;
constexpr uint32_t BadDiskOptions = 30093;
constexpr uint32_t ListsUnavailable = 30094;
constexpr uint32_t UnusableDiskPath = 30096;
constexpr uint32_t EncodeFormatOptions = 30099;
constexpr uint32_t EncodeDestinationOptions = 30100;
constexpr uint32_t DecodeFormatOptions = 30101;
constexpr uint32_t DecodeDestinationOptions = 30102;
constexpr uint32_t DestinationFailed = 30103;
constexpr uint32_t MissingEntryPoint = 30104;
constexpr uint32_t FormatInitFailed = 30105;
constexpr uint32_t DestinationInitFailed = 30109;
constexpr uint32_t BadLibraryVersion = 30110;
constexpr uint32_t NoSuchFormat = 30112;
constexpr uint32_t NoPagesExported = 30113;
constexpr uint32_t PageRangeBeyondEnd = 30116;
} // namespace ExportStatus
