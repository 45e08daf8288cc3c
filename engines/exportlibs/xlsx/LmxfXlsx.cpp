// The XLSX format (lmxf_xlsx.so): a workbook whose first sheet holds one
// row for each detail record, the values of the detail sections' fields
// and texts from left to right as the report shows them, and one sheet
// for each cross-tab of the report, its computed cells with their
// headings as the grid record gives them (summaries as numbers). An outer
// member's heading cell stands only in the first row (column) of the run
// it spans, so each outer member is written once, unmerged.
#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/records/RecordExportLibrary.h"
#include "engines/exportlibs/xlsx/GridCells.h"
#include "engines/exportlibs/xlsx/XlsxWorkbook.h"

namespace {

using namespace lmxfrecords;
using lmxfxlsx::GridCellValue;

class WorkbookFormat : public RecordFormat {
public:
    int32_t startJob(JobServices&) override
    {
        if (!m_book.open(error))
            return XR_FAILED;
        m_details = m_book.addSheet("Details", error);
        return m_details < 0 ? XR_FAILED : XR_OK;
    }

    int32_t processRecord(JobServices& job, const JobServices::Position& position) override
    {
        if (const int32_t status = job.detailValues(layout, position, m_values, error))
            return status;
        if (!JobServices::isNoRecord(position, m_values)) {
            for (size_t c = 0; c < m_values.size(); ++c) {
                if (!m_book.writeText(
                        m_details, m_row, static_cast<uint32_t>(c), exportlibs::Utf16ToUtf8(m_values[c]), error))
                    return XR_FAILED;
            }
            ++m_row;
        }
        // The grids' contents are had while the job's records are open;
        // by the last record every one has been read.
        return position.last ? writeGrids(job) : XR_OK;
    }

    int32_t endJob(JobServices& job) override
    {
        std::string bytes;
        if (!m_book.finish(bytes, error))
            return XR_FAILED;
        job.write(bytes);
        return XR_OK;
    }

private:
    int32_t writeGrids(JobServices& job)
    {
        uint32_t number = 0;
        for (const ReportArea& area : layout.areas) {
            for (const ReportSection& section : area.sections) {
                for (const ReportGrid& grid : section.grids) {
                    if (const int32_t status = writeGrid(job, grid, ++number))
                        return status;
                }
            }
        }
        return XR_OK;
    }

    int32_t writeGrid(JobServices& job, const ReportGrid& grid, uint32_t number)
    {
        uint32_t record = 0;
        if (const int32_t status = job.gridRecord(grid.handle, record)) {
            error = "the contents of cross-tab " + std::to_string(number) + " cannot be had";
            return status;
        }
        if (record == 0)
            return XR_OK;
        lmxfxlsx::GridCellRows rows;
        if (!lmxfxlsx::ReadGridCells(job.table(), record, grid, rows, error))
            return XR_FAILED;
        const int32_t sheet = m_book.addSheet("Cross-tab " + std::to_string(number), error);
        if (sheet < 0)
            return XR_FAILED;
        for (uint32_t r = 0; r < rows.size(); ++r) {
            for (uint32_t c = 0; c < rows[r].size(); ++c) {
                const GridCellValue& cell = rows[r][c];
                const bool written = cell.kind == GridCellValue::Kind::Number
                    ? m_book.writeNumber(sheet, r, c, cell.number, error)
                    : cell.kind != GridCellValue::Kind::Text
                    || m_book.writeText(sheet, r, c, exportlibs::Utf16ToUtf8(cell.text), error);
                if (!written)
                    return XR_FAILED;
            }
        }
        return XR_OK;
    }

    lmxfxlsx::XlsxWorkbook m_book;
    int32_t m_details = -1;
    uint32_t m_row = 0;
    std::vector<std::u16string> m_values;
};

std::unique_ptr<RecordFormat> makeWorkbook(const void*, std::string&)
{
    return std::make_unique<WorkbookFormat>();
}

const RecordLibraryDescription WorkbookLibrary{u"Workbook (XLSX)", u"report.xlsx",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", u"xlsx", &makeWorkbook};

} // namespace

LMXF_RECORD_LIBRARY_ENTRY_POINTS(WorkbookLibrary)
