// The grid export records of the sample's OLAP grid: its object record is
// of kind 7 with a grid object record for an OLAP grid, and its grid
// record, read back by the independent decoder, holds the member texts
// and the cells `lumora crosstab` prints for it.
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridStyle.h"
#include "analysis/olap/RDOlapGridDefinition.h"
#include "analysis/olap/RDOlapGridObject.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportOlapGridRecords.h"
#include "export/records/ExportRecordContext.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/export/records/FieldRecordDump.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/OlapSampleFolder.h"
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/analysis/OlapGridPrint.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> olapRecordFields(const std::string& line)
{
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;)
        if (const size_t equals = word.find('='); equals != std::string::npos)
            fields[word.substr(0, equals)] = word.substr(equals + 1);
    return fields;
}

// The decoder's lines without their indentation.
std::vector<std::string> decodedOlapLines(const ExportRecord& record, recordtest::FieldRecordDump::Kind root)
{
    recordtest::FieldRecordDump dump;
    dump.add(root, record);
    bool failed = true;
    const std::string output = dump.decode(failed);
    EXPECT_FALSE(failed) << output;
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        if (const size_t at = line.find_first_not_of(' '); at != std::string::npos)
            lines.push_back(line.substr(at));
    return lines;
}

// The UTF-16 text a decoder prints as hex, as UTF-8.
std::string olapHexText(const std::string& hex)
{
    std::u16string text;
    for (size_t i = 0; i + 3 < hex.size(); i += 4) {
        const auto low = static_cast<char16_t>(std::stoul(hex.substr(i, 2), nullptr, 16));
        const auto high = static_cast<char16_t>(std::stoul(hex.substr(i + 2, 2), nullptr, 16));
        if (const char16_t unit = static_cast<char16_t>(low | (high << 8)))
            text += unit;
    }
    return CString(text).ToUtf8();
}

// A cell's number as `lumora crosstab` prints it.
std::string olapPrintedNumber(const std::string& hex)
{
    uint8_t bytes[8] = {};
    for (size_t i = 0; i < 8 && 2 * i + 1 < hex.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value / 100.0);
    return text;
}

std::vector<std::vector<std::string>> tabbedLines(const std::string& printed)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(printed);
    for (std::string line; std::getline(stream, line);) {
        std::vector<std::string>& fields = lines.emplace_back();
        size_t from = 0;
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));
    }
    return lines;
}

class OlapGridRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WriteOlapSampleBesideItsCube("sales-olap.rpt", m_folder.path(), m_report));
        ASSERT_EQ(m_run.run(m_report.string(), ReportRunOptions{}), 0);
        RDReportDefinition* definition = m_run.document()->getReportDefinition();
        ASSERT_EQ(definition->getOlapGridObjectCount(), 1);
        m_grid = dynamic_cast<RDOlapGridObject*>(definition->getOlapGridObjectAt(0));
        ASSERT_NE(m_grid, nullptr);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "sales-olap.rpt";
    ReportRun m_run;
    RDOlapGridObject* m_grid = nullptr;
};

} // namespace

// Kind 7, one heading record per grouping after the grand total's (each
// naming a field), the grid's summaries, 20 lines and 1 at 46.
TEST_F(OlapGridRecordsTest, TheObjectRecordCarriesAnOlapGridObjectRecord)
{
    ExportRecordContext context;
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateObjectRecord(record, m_grid, context), 0u);
    ExportObjectKind kind = ExportObjectKind::Field;
    ASSERT_TRUE(ExportObjectKindOf(*m_grid, kind));
    EXPECT_EQ(static_cast<int>(kind), 7);
    const ExportRecord* design = record->getRecord(XR_Object_kindRecord);
    ASSERT_NE(design, nullptr);
    const std::vector<std::string> lines = decodedOlapLines(*design, recordtest::FieldRecordDump::GridObject);
    ASSERT_FALSE(lines.empty());
    const auto fields = olapRecordFields(lines[0]);
    const RDOlapGridDefinition& definition = *m_grid->getOlapGridDefinition();
    ASSERT_GT(definition.getRowGroupingCount(), 0);
    ASSERT_GT(definition.getColumnGroupingCount(), 0);
    EXPECT_EQ(fields.at("olap"), "1");
    EXPECT_EQ(fields.at("rowHeadings"), std::to_string(definition.getRowGroupingCount() + 1));
    EXPECT_EQ(fields.at("columnHeadings"), std::to_string(definition.getColumnGroupingCount() + 1));
    EXPECT_EQ(fields.at("summaries"), std::to_string(definition.getSummaryCount()));
    EXPECT_EQ(fields.at("layoutMode"), "0");
    size_t rows = 0, columns = 0, lineRecords = 0;
    for (const std::string& line : lines) {
        if (line.rfind("gridheading ", 0) == 0) {
            const auto heading = olapRecordFields(line);
            (heading.at("of") == "rows" ? rows : columns) += 1;
        }
        lineRecords += line.rfind("gridline ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(rows, static_cast<size_t>(definition.getRowGroupingCount() + 1));
    EXPECT_EQ(columns, static_cast<size_t>(definition.getColumnGroupingCount() + 1));
    EXPECT_EQ(lineRecords, 20u);
}

// Every heading and every cell `lumora crosstab` prints, in its order:
// heading rows first with the column members, then per data row its
// member and its cells' numbers; rows keep level 0 and kind 0.
TEST_F(OlapGridRecordsTest, TheGridRecordHoldsTheCellsTheCrosstabCommandPrints)
{
    std::string printed;
    ASSERT_EQ(PrintOlapGrid(*m_run.document(), *m_grid, printed), 0u);
    const std::vector<std::vector<std::string>> wanted = tabbedLines(printed);
    ASSERT_GT(wanted.size(), 2u) << printed;
    DSOLAPGrid* fetched = nullptr;
    ASSERT_EQ(m_grid->getOlapGridDefinition()->fetchGridData(
                  *m_run.document()->getOlapGridManager(), CString(), fetched),
        0u);
    ASSERT_NE(fetched, nullptr);
    ExportRecordContext context;
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateGridRecord(record, *m_grid, *fetched, &context), 0u);
    const std::vector<std::string> lines = decodedOlapLines(*record, recordtest::FieldRecordDump::Grid);

    const size_t headingRows = std::max<size_t>(1, m_grid->getOlapGridDefinition()->getColumnGroupingCount());
    const size_t headingSlots = std::max<size_t>(1, m_grid->getOlapGridDefinition()->getRowGroupingCount());
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::vector<std::map<std::string, std::string>>> cells;
    for (const std::string& line : lines) {
        if (line.rfind("gridrow ", 0) == 0) {
            rows.push_back(olapRecordFields(line));
            cells.emplace_back();
        } else if (!cells.empty() && (line == "none" || line.rfind("gridcell ", 0) == 0)) {
            cells.back().push_back(line == "none" ? std::map<std::string, std::string>{} : olapRecordFields(line));
        }
    }
    ASSERT_EQ(rows.size(), headingRows + wanted.size() - 1);
    // The printed heading line: the column members, each in its heading
    // row's slot of its column.
    const size_t columns = wanted[0].size() - 1;
    for (size_t c = 0; c < columns; ++c) {
        std::string shown;
        for (size_t h = 0; h < headingRows; ++h) {
            ASSERT_EQ(cells[h].size(), headingSlots + columns);
            if (const auto& cell = cells[h][headingSlots + c]; !cell.empty())
                shown = olapHexText(cell.at("value"));
        }
        EXPECT_EQ(shown, wanted[0][c + 1]) << "column " << c;
    }
    for (size_t r = 1; r < wanted.size(); ++r) {
        SCOPED_TRACE("printed row " + std::to_string(r));
        const size_t at = headingRows + r - 1;
        EXPECT_EQ(rows[at].at("level"), "0");
        EXPECT_EQ(rows[at].at("kind"), "0");
        ASSERT_EQ(cells[at].size(), headingSlots + columns);
        std::string member;
        for (size_t k = 0; k < headingSlots; ++k)
            if (!cells[at][k].empty())
                member = olapHexText(cells[at][k].at("value"));
        ASSERT_FALSE(member.empty());
        const std::string& heading = wanted[r][0];
        EXPECT_EQ(heading.substr(heading.size() - std::min(heading.size(), member.size())), member)
            << "the printed heading ends with the row's member";
        ASSERT_EQ(wanted[r].size(), columns + 1);
        for (size_t c = 0; c < columns; ++c) {
            const auto& cell = cells[at][headingSlots + c];
            ASSERT_FALSE(cell.empty());
            const std::string value = cell.at("value");
            EXPECT_EQ(value == "-" ? std::string() : olapPrintedNumber(value), wanted[r][c + 1]) << "column " << c;
        }
    }
}

// The sample lays one dimension on each axis and reads every position, so
// each axis's one span is as many members as `lumora crosstab` prints rows
// (columns) for it.
TEST_F(OlapGridRecordsTest, EachAxisDimensionSpansTheMembersItsPositionsRead)
{
    std::string printed;
    ASSERT_EQ(PrintOlapGrid(*m_run.document(), *m_grid, printed), 0u);
    const std::vector<std::vector<std::string>> wanted = tabbedLines(printed);
    ASSERT_GT(wanted.size(), 2u) << printed;
    DSOLAPGrid* fetched = nullptr;
    ASSERT_EQ(m_grid->getOlapGridDefinition()->fetchGridData(
                  *m_run.document()->getOlapGridManager(), CString(), fetched),
        0u);
    ASSERT_NE(fetched, nullptr);
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateGridRecord(record, *m_grid, *fetched, nullptr), 0u);
    std::map<std::string, std::string> spans;
    for (const std::string& line : decodedOlapLines(*record, recordtest::FieldRecordDump::Grid))
        if (line.rfind("gridspans ", 0) == 0)
            spans = olapRecordFields(line);
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.at("rows"), std::to_string(wanted.size() - 1));
    EXPECT_EQ(spans.at("columns"), std::to_string(wanted[0].size() - 1));
}

// With a record context each data cell carries the object record of its
// definition cell's summary object; where that object leaves its
// background at the default, the row grouping's colour fills it, else the
// column grouping's.
TEST_F(OlapGridRecordsTest, DataCellsShowTheirDefinitionCellsObjectOnTheirGroupingsColour)
{
    // Printing readies the grid's view, as the pages do.
    std::string printed;
    ASSERT_EQ(PrintOlapGrid(*m_run.document(), *m_grid, printed), 0u);
    DSOLAPGrid* fetched = nullptr;
    ASSERT_EQ(m_grid->getOlapGridDefinition()->fetchGridData(
                  *m_run.document()->getOlapGridManager(), CString(), fetched),
        0u);
    ASSERT_NE(fetched, nullptr);
    const RDOlapGridDefinition& definition = *m_grid->getOlapGridDefinition();
    ASSERT_EQ(definition.getRowGroupingCount(), 1);
    ASSERT_EQ(definition.getColumnGroupingCount(), 1);
    const RDGridCell* cell = definition.getCell(0, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_GT(cell->getSummaryCount(), 0);
    const std::string name = "'" + cell->getSummaryObject(0)->getName().ToUtf8() + "'";
    RDGridGroup* row = definition.getRowGrouping(0);
    RDGridGroup* column = definition.getColumnGrouping(0);
    constexpr uint32_t None = RDGridGroup::NoColour;
    struct Case {
        uint32_t rowColour;
        uint32_t columnColour;
        uint32_t wanted;
    };
    for (const Case& each : {Case{None, None, None}, Case{0x00112233, None, 0x00112233},
             Case{None, 0x00445566, 0x00445566}, Case{0x00112233, 0x00445566, 0x00112233}}) {
        SCOPED_TRACE(testing::Message() << std::hex << each.rowColour << " " << each.columnColour);
        row->setColour(each.rowColour);
        column->setColour(each.columnColour);
        ExportRecordContext context;
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateGridRecord(record, *m_grid, *fetched, &context), 0u);
        const std::vector<std::string> lines = decodedOlapLines(*record, recordtest::FieldRecordDump::Grid);
        // Data rows follow the one heading row; their cells follow the one
        // heading slot. Each data cell's object and border lines come next.
        size_t rows = 0, dataCells = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("gridrow ", 0) == 0) {
                ++rows;
                for (size_t k = i + 1, slot = 0; k < lines.size() && lines[k].rfind("gridrow ", 0) != 0; ++k) {
                    if (lines[k] != "none" && lines[k].rfind("gridcell ", 0) != 0)
                        continue;
                    if (rows > 1 && slot > 0) {
                        ++dataCells;
                        ASSERT_LT(k + 2, lines.size());
                        ASSERT_EQ(lines[k + 1].rfind("object ", 0), 0u) << lines[k];
                        EXPECT_EQ(olapRecordFields(lines[k + 1]).at("name"), name);
                        size_t border = k + 2;
                        while (border < lines.size() && lines[border].rfind("border ", 0) != 0)
                            ++border;
                        ASSERT_LT(border, lines.size());
                        EXPECT_EQ(olapRecordFields(lines[border]).at("backColour"), std::to_string(each.wanted));
                    }
                    ++slot;
                }
            }
        }
        size_t visible = 0;
        for (int32_t r = 0; r < fetched->getRowCount(); ++r)
            visible += fetched->getRow(r, false)->isHidden() ? 0 : 1;
        EXPECT_EQ(rows, visible + 1);
        EXPECT_GT(dataCells, visible);
    }
    row->setColour(None);
    column->setColour(None);
}

// Empty rows and columns of an OLAP grid are neither marked nor dropped,
// whatever the suppress options say: its rows keep level 0 and kind 0,
// its cells their span and kind. The sample's grid is given an empty
// column (its last) and an empty row (its first) first.
TEST_F(OlapGridRecordsTest, EmptyRowsAndColumnsStayAsTheyAreUnderTheSuppressOptions)
{
    // Printing readies the grid's view, as the pages do.
    std::string printed;
    ASSERT_EQ(PrintOlapGrid(*m_run.document(), *m_grid, printed), 0u);
    DSOLAPGrid* fetched = nullptr;
    ASSERT_EQ(m_grid->getOlapGridDefinition()->fetchGridData(
                  *m_run.document()->getOlapGridManager(), CString(), fetched),
        0u);
    ASSERT_NE(fetched, nullptr);
    int32_t lastColumn = -1;
    for (int32_t c = 0; c < fetched->getColumnCount(); ++c)
        lastColumn = fetched->getColumn(c, false)->isHidden() ? lastColumn : c;
    ASSERT_GE(lastColumn, 0);
    bool firstRow = true;
    for (int32_t r = 0; r < fetched->getRowCount(); ++r) {
        DSGridRow* row = fetched->getRow(r, false);
        if (row->isHidden())
            continue;
        for (int32_t c = firstRow ? 0 : lastColumn; c <= lastColumn; ++c) {
            DSGridCell* cell = row->findCell(c);
            if (cell && cell->getColumnIndex() == c) {
                row->removeCell(c);
                delete cell;
            }
        }
        firstRow = false;
    }
    RDGridStyle* style = m_grid->getOlapGridDefinition()->getStyle();
    ASSERT_NE(style, nullptr);
    const auto decodedWith = [&](uint16_t rows, uint16_t columns) {
        style->suppressEmptyRows = rows;
        style->suppressEmptyColumns = columns;
        std::unique_ptr<ExportRecord> record;
        EXPECT_EQ(CreateGridRecord(record, *m_grid, *fetched, nullptr), 0u);
        return record ? decodedOlapLines(*record, recordtest::FieldRecordDump::Grid) : std::vector<std::string>{};
    };
    const std::vector<std::string> plain = decodedWith(0, 0);
    size_t emptyCells = 0;
    for (const std::string& line : plain) {
        if (line.rfind("gridcell ", 0) != 0)
            continue;
        const auto cell = olapRecordFields(line);
        EXPECT_NE(cell.at("kind"), "2") << line;
        emptyCells += cell.at("value") == "-" ? 1 : 0;
    }
    EXPECT_GT(emptyCells, 0u);
    for (const auto& [rows, columns] : {std::pair<uint16_t, uint16_t>{1, 0}, {0, 1}, {1, 1}}) {
        SCOPED_TRACE(testing::Message() << "suppress rows " << rows << ", columns " << columns);
        EXPECT_EQ(decodedWith(rows, columns), plain);
    }
    style->suppressEmptyRows = 0;
    style->suppressEmptyColumns = 0;
}
