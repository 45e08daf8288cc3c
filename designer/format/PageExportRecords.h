#pragma once
// The records the page export bridge hands its writer: packed,
// little-endian byte images, every text field the 32-bit handle of a
// `PageExportText` (0: none). Offsets are those of the records' layouts.
#include <array>
#include <cstddef>
#include <cstdint>

using PageExportSource = std::array<uint8_t, 26>;
using PageExportDestination = std::array<uint8_t, 6>;
using PageExportOptions = std::array<uint8_t, 202>;

namespace PageExportField {
// Source record.
constexpr size_t SourceSize = 0;
constexpr size_t SourceName = 2;
constexpr size_t SourceBaseUrl = 6;
constexpr size_t SourceGroupPath = 10;
constexpr size_t SourceKind = 14;
// Destination record.
constexpr size_t DestinationSize = 0;
constexpr size_t DestinationFile = 2;
// Options record.
constexpr size_t OptionsSize = 0;
constexpr size_t OptionsIsPage = 2;
constexpr size_t ImagePrefix = 4;
constexpr size_t Links = 8;
constexpr size_t LinkTarget = 12;
constexpr size_t LinkMode = 16;
constexpr size_t ImageFolder = 26;
constexpr size_t PageLayout = 30;
constexpr size_t TextLayout = 36;
constexpr size_t ToolbarAtTop = 38;
constexpr size_t ToolbarAtBottom = 42;
constexpr size_t RefreshButton = 46;
constexpr size_t ToolbarShown = 54;
constexpr size_t RefreshShown = 68;
constexpr size_t SearchShown = 82;
constexpr size_t PageLinks = 96;
constexpr size_t OpenGroupPath = 106;
constexpr size_t TotallerLinks = 110;
constexpr size_t FrameName = 114;
constexpr size_t FrameLinks = 118;
constexpr size_t SearchBox = 128;
constexpr size_t PageFlagA = 132;
constexpr size_t PageFlagB = 140;
} // namespace PageExportField

// The export kinds of the source record.
namespace PageExportKind {
constexpr uint16_t Page = 0;
constexpr uint16_t Totaller = 1;
} // namespace PageExportKind

// The link modes of the options record.
namespace PageExportLinkMode {
constexpr uint16_t PageLinks = 1;
constexpr uint16_t TotallerLinks = 3;
constexpr uint16_t FrameLinks = 4;
constexpr uint16_t NoLinks = 5;
} // namespace PageExportLinkMode

// The interface version the bridge and its writer agree on.
constexpr uint16_t PageExportVersion = 256;
