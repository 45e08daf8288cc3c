#pragma once
// The export library names an export option record takes for each
// FormatType and DestinationType put: one table, for every reader that
// needs a format's or a destination's library by its type.
#include <cstdint>

// The last FormatType and DestinationType there are.
constexpr uint32_t LastExportFormatType = 38;
constexpr uint32_t LastExportDestinationType = 6;

// The format library of a FormatType: null for 0 and 15 to 17, which
// name none, and for values past LastExportFormatType.
const char16_t* ExportFormatLibraryName(uint32_t formatType);
// Whether the format is one no library of ours makes (the three old
// spreadsheet formats 11 to 13).
bool IsUnsupportedExportFormat(uint32_t formatType);
// The destination library of a DestinationType: null for 0 and for values
// past LastExportDestinationType.
const char16_t* ExportDestinationLibraryName(uint32_t destinationType);
