#pragma once
// The formats of the option tables that an installed library of ours
// serves under another name: the separated-values formats (XRFSEPV, index
// 0 comma, 1 tab, 2 a delimiter of the user's) by lmxf_csv, and the
// data-only workbook (XRFXLS index 10) by lmxf_xlsx; the PDF, text and
// disk libraries keep their names. The option blocks of the tables are
// turned into the records these libraries read.
#include "engines/exportlibs/ExportLibraryApi.h"

#include <cstdint>
#include <string>

struct CMExportJobOptions;
struct CMExportOptionRecord;

// The installed library and index that serve the table's library `name`
// (folder and extension ignored) at `index`; false when none does.
bool FindServingExportFormat(const std::u16string& name, uint32_t index, std::u16string& served,
    uint32_t& servedIndex);

// The records our libraries read, made from a job's blocks and kept for as
// long as the job runs; the format and destination members point into
// them (null: the block is given as it is).
class CMServedExportOptions {
public:
    CMServedExportOptions() = default;
    CMServedExportOptions(const CMServedExportOptions&) = delete;
    CMServedExportOptions& operator=(const CMServedExportOptions&) = delete;
    ~CMServedExportOptions() { clear(); }

    // The record of our format library `stem` (its lower-case file title)
    // from the job's format part. Column headings of a separated-values
    // export come from `record`'s TabHasColumnHeadings (the block has no
    // field for them; null: headings). True when the library is one of ours.
    bool serveFormat(const std::u16string& stem, const CMExportJobOptions& job, const CMExportOptionRecord* record);
    // The disk destination's record from the job's disk block.
    bool serveDestination(const std::u16string& stem, const CMExportJobOptions& job);

    void* format() const { return m_format; }
    void* destination() const { return m_destination; }
    // Forgets both records, the path wiped.
    void clear();

private:
    XRPdfOptions m_pdf{};
    XRCsvOptions m_csv{};
    XRXlsxOptions m_xlsx{};
    XRDiskOptions m_disk{};
    std::u16string m_diskPath;
    void* m_format = nullptr;
    void* m_destination = nullptr;
};
