// The XLSX format (lmxf_xlsx.so): a workbook whose first sheet holds a
// heading row of the detail fields' names (unless the options leave it
// out), then one row for each detail record, the values of the detail
// sections' fields and texts from left to right as the report shows them,
// each in a cell of its type (ValueCells), and one sheet for each
// cross-tab of the report, its computed cells with their headings as the
// grid record gives them (summaries as numbers). An outer member's heading
// cell stands only in the first row (column) of the run it spans, so each
// outer member is written once, unmerged.
#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/records/RecordExportLibrary.h"
#include "engines/exportlibs/xlsx/GridCells.h"
#include "engines/exportlibs/xlsx/ValueCells.h"
#include "engines/exportlibs/xlsx/XlsxWorkbook.h"

#include <algorithm>

namespace {

using namespace lmxfrecords;
using lmxfxlsx::GridCellValue;
using lmxfxlsx::ValueCellKind;

class WorkbookFormat : public RecordFormat {
public:
    explicit WorkbookFormat(bool heading) : m_heading(heading) {}

    int32_t startJob(JobServices&) override
    {
        if (!m_book.open(error))
            return XR_FAILED;
        m_details = m_book.addSheet("Details", error);
        if (m_details < 0)
            return XR_FAILED;
        m_columns.clear();
        for (const ReportObject* object : DetailObjects(layout)) {
            Column& column = m_columns.emplace_back();
            column.kind = object->kind == FieldObjectKind && !object->shownAsText
                ? lmxfxlsx::ValueCellKindOf(object->valueType)
                : ValueCellKind::Text;
            if (const std::string code = lmxfxlsx::ValueCellFormat(column.kind, object->number); !code.empty()) {
                if ((column.format = m_book.addNumberFormat(code, error)) < 0)
                    return XR_FAILED;
            }
            if (m_heading && !m_book.writeText(m_details, 0, static_cast<uint32_t>(m_columns.size() - 1),
                    exportlibs::Utf16ToUtf8(object->name), error))
                return XR_FAILED;
        }
        m_row = m_heading ? 1 : 0;
        return XR_OK;
    }

    int32_t processRecord(JobServices& job, const JobServices::Position& position) override
    {
        // The values of a detail area are had as its values were read,
        // while its sections are current.
        const auto held = [&](const ReportArea& area, bool) { return readHeldValues(job, area); };
        if (const int32_t status = job.detailValues(layout, position, m_values, error, held))
            return status;
        if (!JobServices::isNoRecord(position, m_values)) {
            for (size_t c = 0; c < m_values.size(); ++c) {
                if (!writeCell(static_cast<uint32_t>(c)))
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
    // How a column of the details is written.
    struct Column {
        ValueCellKind kind = ValueCellKind::Text;
        int32_t format = -1;
        // The record's value as the cell's number, when it has one.
        bool held = false;
        double number = 0;
    };

    // The values of the area's typed columns as the record holds them, the
    // area's values being the last ones read. A value the report shows
    // empty (suppressed, or none) stays blank.
    int32_t readHeldValues(JobServices& job, const ReportArea& area)
    {
        size_t count = 0;
        for (const ReportSection& section : area.sections)
            count += section.objects.size();
        size_t c = m_values.size() - std::min(count, m_values.size());
        for (const ReportSection& section : area.sections) {
            for (const ReportObject& object : section.objects) {
                if (c >= m_columns.size())
                    return XR_OK;
                Column& column = m_columns[c];
                column.held = false;
                if (column.kind != ValueCellKind::Text && !m_values[c].empty()) {
                    const void* value = nullptr;
                    if (const int32_t status = job.heldValue(object.handle, value)) {
                        // A job without the service has the values' texts.
                        if (status == XR_NOT_IMPLEMENTED)
                            return XR_OK;
                        error = "a value of the details cannot be had as its type";
                        return status;
                    }
                    column.held = lmxfxlsx::ValueCellNumber(object.valueType, value, column.number);
                }
                ++c;
            }
        }
        return XR_OK;
    }

    bool writeCell(uint32_t c)
    {
        const Column* column = c < m_columns.size() ? &m_columns[c] : nullptr;
        if (!column || !column->held)
            return m_book.writeText(m_details, m_row, c, exportlibs::Utf16ToUtf8(m_values[c]), error);
        if (column->kind == ValueCellKind::Boolean)
            return m_book.writeBoolean(m_details, m_row, c, column->number != 0, error);
        return m_book.writeNumber(m_details, m_row, c, column->number, error, column->format);
    }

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

    bool m_heading;
    lmxfxlsx::XlsxWorkbook m_book;
    int32_t m_details = -1;
    uint32_t m_row = 0;
    std::vector<std::u16string> m_values;
    std::vector<Column> m_columns;
};

std::unique_ptr<RecordFormat> makeWorkbook(const void* options, std::string& why)
{
    bool heading = true;
    if (const auto* given = static_cast<const XRXlsxOptions*>(options)) {
        if (given->size < sizeof(XRXlsxOptions)) {
            why = "the options are shorter than the format's";
            return nullptr;
        }
        heading = given->heading != 0;
    }
    return std::make_unique<WorkbookFormat>(heading);
}

const RecordLibraryDescription WorkbookLibrary{u"Workbook (XLSX)", u"report.xlsx",
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", u"xlsx", &makeWorkbook};

} // namespace

LMXF_RECORD_LIBRARY_ENTRY_POINTS(WorkbookLibrary)
