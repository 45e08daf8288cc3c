#pragma once
// The host's export services: the export libraries found, and a report
// exported to PDF, to separated values, to text or to a workbook by the
// host's own jobs (printing to a file, benchmarks).
#include "engines/exportlibs/ExportLibraryApi.h"
#include "tools/lumora/host/HostCommand.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ExportPageSource;
struct FormattedReport;
class ProgressLines;
class ReportRun;

// The command that lists the export libraries; the export command itself
// drives the report's automation objects (ReportExportCommands).
const std::vector<HostCommand>& ExportCommands();

// Looks for export libraries in the installation's folder beside the
// engine (the program's folder in a build, the module folder when
// installed), then in the user's; the folders, in that order.
std::vector<std::string> UseExportLibraryFolders();

// The libraries stay loaded while it lives: the export lists are cleared
// when it goes.
struct LoadedExportLibraries {
    LoadedExportLibraries() = default;
    ~LoadedExportLibraries();
    LoadedExportLibraries(const LoadedExportLibraries&) = delete;
    LoadedExportLibraries& operator=(const LoadedExportLibraries&) = delete;
};

// Exports `pages` of the formatted `report` (read from `reportPath`) to
// `out` through the PDF format library and the disk destination found
// beside the engine: 0, or the status with the error chain, or with
// `problem` saying what is missing. With `progress` the job shows its
// status and its counts there as it runs (left unfinished).
uint32_t ExportPagesToPdf(FormattedReport& report, const std::string& reportPath, const std::filesystem::path& out,
    const XRPdfOptions& pages, std::string& problem, ProgressLines* progress = nullptr);
// As above, every page `sheets` gives, in its order (the print command's
// copies of its range, over `report`'s pages).
uint32_t ExportPagesToPdf(FormattedReport& report, const std::string& reportPath, const std::filesystem::path& out,
    std::unique_ptr<ExportPageSource> sheets, std::string& problem);

// Every format's failure in the same words: the host's own `problem`, else
// the text the failing library left in the error chain (the destination
// names the output and says why it could not be written), else the
// engine's message for `report`.
void ReportExportFailure(const std::string& report, uint32_t status, std::string problem);

enum class RecordExportFormat { SeparatedValues, Text, Workbook };

struct RecordExportOptions {
    RecordExportFormat format = RecordExportFormat::SeparatedValues;
    // Separated values: the separator (0: a comma) and whether every
    // value is quoted.
    char16_t separator = 0;
    bool quoteAll = false;
    // Separated values and workbooks: whether a heading of the detail
    // fields' names comes first.
    bool heading = true;
};

// Exports the records of the `run` report (read from `reportPath`) to
// `out` through the separated-values (lmxf_csv), text (lmxf_text) or
// workbook (lmxf_xlsx) format library and the disk destination: the report
// table is given to the library, which walks the records and asks for the
// values as the report shows them. 0, or the status as above.
uint32_t ExportRecordsToFile(ReportRun& run, const std::string& reportPath, const std::filesystem::path& out,
    const RecordExportOptions& options, std::string& problem, ProgressLines* progress = nullptr);
