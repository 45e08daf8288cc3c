#pragma once
// The host's export commands: the export libraries found, and a report
// exported to PDF.
#include "engines/exportlibs/ExportLibraryApi.h"
#include "tools/lumora/HostCommand.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct FormattedReport;

const std::vector<HostCommand>& ExportCommands();

// Exports `pages` of the formatted `report` (read from `reportPath`) to
// `out` through the PDF format library and the disk destination found
// beside the engine: 0, or the status with the error chain, or with
// `problem` saying what is missing. With `progress` the job's progress
// lines are printed there as it runs.
uint32_t ExportPagesToPdf(FormattedReport& report, const std::string& reportPath, const std::filesystem::path& out,
    const XRPdfOptions& pages, std::string& problem, std::FILE* progress = nullptr);
