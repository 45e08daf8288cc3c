// The grid export records of the sample's OLAP grid: its object record is
// of kind 7 with a grid object record for an OLAP grid, and its grid
// record, read back by the independent decoder, holds the member texts
// and the cells `lumora crosstab` prints for it.
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridStyle.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "engines/olap/IOlapComponent.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportOlapGridRecords.h"
#include "export/records/ExportRecordContext.h"
#include "fields/manager/RDFieldManager.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDSection.h"
#include "tests/analysis/olap/OlapGridFields.h"
#include "tests/export/records/FieldRecordDump.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/OlapSampleFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/analysis/OlapGridPrint.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using storagetest::Quoted;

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
    const ExportRecord* design = record->getRecord(XR_ExportObjectRecord_kindRecord);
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

namespace {

// The fields of each decoded line that starts with `kind` and a space.
std::vector<std::map<std::string, std::string>> olapLinesOf(const std::vector<std::string>& lines, const char* kind)
{
    std::vector<std::map<std::string, std::string>> found;
    const std::string prefix = std::string(kind) + " ";
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(olapRecordFields(line));
    return found;
}

// The decoded grid record's rows, each a list of its cell slots (empty for
// a slot without a cell) and the object name of each slot's cell.
struct OlapDecodedGrid {
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::vector<std::map<std::string, std::string>>> cells;
    // Per row and slot, the background of the cell's object ("" for none).
    std::vector<std::vector<std::string>> backgrounds;
};

OlapDecodedGrid olapDecodedGrid(const std::vector<std::string>& lines)
{
    OlapDecodedGrid grid;
    bool inCell = false;
    for (const std::string& line : lines) {
        if (line.rfind("gridrow ", 0) == 0) {
            grid.rows.push_back(olapRecordFields(line));
            grid.cells.emplace_back();
            grid.backgrounds.emplace_back();
            inCell = false;
        } else if (!grid.cells.empty() && (line == "none" || line.rfind("gridcell ", 0) == 0)) {
            grid.cells.back().push_back(line == "none" ? std::map<std::string, std::string>{} : olapRecordFields(line));
            grid.backgrounds.back().emplace_back();
            inCell = line != "none";
        } else if (inCell && line.rfind("border ", 0) == 0 && grid.backgrounds.back().back().empty()) {
            grid.backgrounds.back().back() = olapRecordFields(line).at("backColour");
        } else if (line.rfind("objectlist ", 0) == 0) {
            inCell = false;
        }
    }
    return grid;
}

} // namespace

// The section heading is the grid object record's object at 42 (1 at 38):
// an object record of kind 10 whose kind record says whether it stands
// above the grid and how many dimensions it shows; unplaced, it is none.
TEST_F(OlapGridRecordsTest, TheSectionHeadingIsTheGridObjectRecordsHeadingObject)
{
    auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(m_grid->getSectionHeading());
    ASSERT_NE(heading, nullptr);
    ASSERT_GT(heading->getElementCount(), 0);
    ExportObjectKind kind = ExportObjectKind::Field;
    ASSERT_TRUE(ExportObjectKindOf(*heading, kind));
    EXPECT_EQ(static_cast<int>(kind), 10);
    const uint16_t placement = static_cast<uint16_t>(heading->getPlacement());
    struct Case {
        uint16_t placement;
        const char* hasHeading;
        const char* above;
    };
    for (const Case& each : {Case{1, "1", "1"}, Case{2, "1", "0"}, Case{0, "0", nullptr}}) {
        SCOPED_TRACE(testing::Message() << "placement " << each.placement);
        heading->setPlacement(each.placement);
        ExportRecordContext context;
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateObjectRecord(record, m_grid, context), 0u);
        const std::vector<std::string> lines = decodedOlapLines(
            *record->getRecord(XR_ExportObjectRecord_kindRecord), recordtest::FieldRecordDump::GridObject);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(olapRecordFields(lines[0]).at("hasHeading"), each.hasHeading);
        const auto marker = std::find(lines.begin(), lines.end(), "headingobject");
        if (!each.above) {
            EXPECT_EQ(marker, lines.end());
            continue;
        }
        ASSERT_NE(marker, lines.end());
        ASSERT_LT(marker + 1, lines.end());
        const auto object = olapRecordFields(*(marker + 1));
        EXPECT_EQ(object.at("kind"), "10");
        EXPECT_EQ(object.at("name"), "'" + heading->getName().ToUtf8() + "'");
        EXPECT_EQ(object.at("width"), std::to_string(heading->getWidth()));
        const auto kinds = olapLinesOf(std::vector<std::string>(marker, lines.end()), "olapheading");
        ASSERT_EQ(kinds.size(), 1u);
        EXPECT_EQ(kinds[0].at("above"), each.above);
        EXPECT_EQ(kinds[0].at("dimension"), std::to_string(heading->getElementCount()));
        EXPECT_EQ(kinds[0].at("zero"), "0");
    }
    heading->setPlacement(placement);
}

// Each row of the section heading is one object list of the grid record,
// naming its labels left to right; without a heading to show, or without
// a record context, there are none.
TEST_F(OlapGridRecordsTest, EachHeadingRowsObjectListNamesItsLabels)
{
    std::string printed;
    ASSERT_EQ(PrintOlapGrid(*m_run.document(), *m_grid, printed), 0u);
    DSOLAPGrid* fetched = nullptr;
    ASSERT_EQ(m_grid->getOlapGridDefinition()->fetchGridData(
                  *m_run.document()->getOlapGridManager(), CString(), fetched),
        0u);
    ASSERT_NE(fetched, nullptr);
    auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(m_grid->getSectionHeading());
    ASSERT_NE(heading, nullptr);
    ASSERT_GT(heading->getRowCount(), 0);
    std::vector<std::vector<std::string>> wanted;
    for (int32_t i = 0; i < heading->getRowCount(); ++i) {
        std::vector<std::string>& names = wanted.emplace_back();
        for (const RDReportObject* label : heading->getRow(i)->objects)
            names.push_back("'" + const_cast<RDReportObject*>(label)->getName().ToUtf8() + "'");
        ASSERT_FALSE(names.empty());
    }
    ExportRecordContext context;
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateGridRecord(record, *m_grid, *fetched, &context), 0u);
    const std::vector<std::string> lines = decodedOlapLines(*record, recordtest::FieldRecordDump::Grid);
    EXPECT_EQ(olapRecordFields(lines.at(0)).at("objectLists"), std::to_string(wanted.size()));
    std::vector<std::vector<std::string>> listed;
    bool inList = false;
    for (const std::string& line : lines) {
        if (line.rfind("objectlist ", 0) == 0) {
            const auto list = olapRecordFields(line);
            EXPECT_EQ(list.at("number"), std::to_string(listed.size()));
            EXPECT_EQ(list.at("zero"), "0");
            listed.emplace_back();
            inList = true;
        } else if (line.rfind("gridrow ", 0) == 0) {
            inList = false;
        } else if (inList && line.rfind("object ", 0) == 0) {
            const auto object = olapRecordFields(line);
            EXPECT_EQ(object.at("kind"), "2") << "a label is a text object";
            listed.back().push_back(object.at("name"));
        }
    }
    EXPECT_EQ(listed, wanted);

    const auto listCount = [&](uint16_t placement, bool withContext) {
        heading->setPlacement(placement);
        ExportRecordContext another;
        std::unique_ptr<ExportRecord> made;
        EXPECT_EQ(CreateGridRecord(made, *m_grid, *fetched, withContext ? &another : nullptr), 0u);
        return made ? olapRecordFields(decodedOlapLines(*made, recordtest::FieldRecordDump::Grid).at(0)).at("objectLists")
                    : std::string();
    };
    const uint16_t placement = static_cast<uint16_t>(heading->getPlacement());
    EXPECT_EQ(listCount(0, true), "0");
    EXPECT_EQ(listCount(placement, false), "0");
    heading->setPlacement(placement);
}

// A heading cell's object takes its grouping's colour where it leaves its
// background at the default: row headings the row grouping's, column
// headings the column grouping's.
TEST_F(OlapGridRecordsTest, HeadingCellsShowTheirGroupingsColour)
{
    std::string printed;
    ASSERT_EQ(PrintOlapGrid(*m_run.document(), *m_grid, printed), 0u);
    DSOLAPGrid* fetched = nullptr;
    ASSERT_EQ(m_grid->getOlapGridDefinition()->fetchGridData(
                  *m_run.document()->getOlapGridManager(), CString(), fetched),
        0u);
    ASSERT_NE(fetched, nullptr);
    const RDOlapGridDefinition& definition = *m_grid->getOlapGridDefinition();
    RDGridGroup* row = definition.getRowGrouping(0);
    RDGridGroup* column = definition.getColumnGrouping(0);
    ASSERT_NE(row->getHeading(), nullptr);
    ASSERT_NE(column->getHeading(), nullptr);
    constexpr uint32_t None = RDGridGroup::NoColour;
    struct Case {
        uint32_t rowColour;
        uint32_t columnColour;
    };
    for (const Case& each : {Case{None, None}, Case{0x00102030, None}, Case{None, 0x00405060},
             Case{0x00102030, 0x00405060}}) {
        SCOPED_TRACE(testing::Message() << std::hex << each.rowColour << " " << each.columnColour);
        row->setColour(each.rowColour);
        column->setColour(each.columnColour);
        ExportRecordContext context;
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateGridRecord(record, *m_grid, *fetched, &context), 0u);
        const OlapDecodedGrid grid = olapDecodedGrid(decodedOlapLines(*record, recordtest::FieldRecordDump::Grid));
        ASSERT_GT(grid.rows.size(), 2u);
        size_t rowHeadings = 0, columnHeadings = 0;
        for (size_t r = 0; r < grid.cells.size(); ++r)
            for (size_t k = 0; k < grid.cells[r].size(); ++k) {
                if (grid.cells[r][k].empty() || (r > 0 && k > 0))
                    continue;
                const bool isRowHeading = r > 0;
                EXPECT_EQ(grid.backgrounds[r][k], std::to_string(isRowHeading ? each.rowColour : each.columnColour))
                    << "row " << r << " slot " << k;
                (isRowHeading ? rowHeadings : columnHeadings) += 1;
            }
        EXPECT_EQ(rowHeadings + 1, grid.rows.size());
        EXPECT_EQ(columnHeadings + 1, grid.cells[0].size());
    }
    row->setColour(None);
    column->setColour(None);
}

namespace {

// A second grid beside the sample's, over its cube, with the dimensions
// given on each axis (the first listed outermost).
class OlapOuterMembersRecordsTest : public OlapGridRecordsTest {
protected:
    void makeGrid(const std::vector<const char16_t*>& rows, const std::vector<const char16_t*>& columns)
    {
        RDOlapCubeInfo* cubeInfo = m_grid->getOlapGridDefinition()->getCubeInfo();
        ASSERT_NE(cubeInfo, nullptr);
        m_twoDimensions.reset(RDOlapGridObject::createNew(
            m_grid->getSection(), cubeInfo, new RDOlapGridStyle, nullptr, nullptr, nullptr));
        ASSERT_NE(m_twoDimensions, nullptr);
        // Its own grid number, under which the grid manager keeps its cells.
        ASSERT_TRUE(m_twoDimensions->registerWithReport());
        ASSERT_NE(m_twoDimensions->getGridNumber(), m_grid->getGridNumber());
        RDOlapGridDefinition* definition = m_twoDimensions->getOlapGridDefinition();
        auto& fields = *static_cast<RDFieldManager*>(m_run.document()->getReportDefinition()->getFieldManager());
        for (const char16_t* dimension : rows) {
            auto* row = new RDOlapGridRow(definition, 0);
            row->setGenerationField(
                olaptest::GenerationField(fields, definition->getCubeInfo(), dimension, m_firstGeneration));
            ASSERT_EQ(definition->addRow(row), 0u);
        }
        for (const char16_t* dimension : columns)
            for (int16_t generation = m_firstGeneration; generation < m_firstGeneration + m_columnGenerations;
                 ++generation) {
                auto* column = new RDOlapGridColumn(definition, 0);
                column->setGenerationField(
                    olaptest::GenerationField(fields, definition->getCubeInfo(), dimension, generation));
                ASSERT_EQ(definition->addColumn(column), 0u);
            }
        IUnknown* cube = nullptr;
        definition->getCubeInfo()->getCube(&cube);
        if (!cube) {
            IUnknown* connection = nullptr;
            ASSERT_EQ(definition->getCubeInfo()->connect(&connection), 0u);
            if (connection)
                connection->Release();
            definition->getCubeInfo()->getCube(&cube);
        }
        ASSERT_NE(cube, nullptr);
        const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(cube);
        ComPtr<IOlapView> view;
        ASSERT_EQ(MakeOlapGridViewpoint(*definition, cube, view), 0u);
        definition->setViewpoint(view.get());
        ASSERT_EQ(PrintOlapGrid(*m_run.document(), *m_twoDimensions, m_printed), 0u);
        ASSERT_EQ(definition->fetchGridData(*m_run.document()->getOlapGridManager(), CString(), m_fetched), 0u);
        ASSERT_NE(m_fetched, nullptr);
    }

    OlapDecodedGrid decodedRecord(ExportRecordContext* context)
    {
        std::unique_ptr<ExportRecord> record;
        EXPECT_EQ(CreateGridRecord(record, *m_twoDimensions, *m_fetched, context), 0u);
        return record ? olapDecodedGrid(decodedOlapLines(*record, recordtest::FieldRecordDump::Grid)) : OlapDecodedGrid{};
    }

    static int32_t number(const std::map<std::string, std::string>& cell, const char* field)
    {
        return std::stoi(cell.at(field));
    }
    // Tops and heights are 16-bit fields: sums compare in 16 bits.
    static int32_t low16(int32_t value) { return value & 0xFFFF; }

    // Each dimension's generation (0 reads every level, 1 the top one) and
    // the column groupings per column dimension, one per generation from it.
    int16_t m_firstGeneration = 0;
    int16_t m_columnGenerations = 1;
    std::string m_printed;
    DSOLAPGrid* m_fetched = nullptr;
    std::unique_ptr<RDOlapGridObject> m_twoDimensions;
};

} // namespace

// Each outer member heads its run of rows in the outer grouping's slot of
// the run's first row: its span is the number of rows in the run, each of
// which `lumora crosstab` prints as the outer member then the inner one,
// and its box reaches from the first row's band to the end of the last's
// inside the outer grouping's margins.
TEST_F(OlapOuterMembersRecordsTest, OuterRowMembersSpanExactlyTheirInnerMembersRows)
{
    ASSERT_NO_FATAL_FAILURE(makeGrid({u"Product", u"Geography"}, {u"Time"}));
    const std::vector<std::vector<std::string>> wanted = tabbedLines(m_printed);
    ASSERT_GT(wanted.size(), 3u) << m_printed;
    const OlapDecodedGrid grid = decodedRecord(nullptr);
    const size_t headingRows = 1;
    ASSERT_EQ(grid.rows.size(), headingRows + wanted.size() - 1);
    const RDOlapGridDefinition& definition = *m_twoDimensions->getOlapGridDefinition();
    const int32_t outerMargin = definition.getRowGrouping(0)->verticalInset();
    const int32_t innerMargin = definition.getRowGrouping(1)->verticalInset();
    size_t runs = 0;
    for (size_t r = headingRows; r < grid.rows.size();) {
        SCOPED_TRACE("record row " + std::to_string(r));
        ASSERT_GE(grid.cells[r].size(), 2u);
        const auto& outer = grid.cells[r][0];
        ASSERT_FALSE(outer.empty()) << "a run begins with its outer member";
        const std::string outerText = olapHexText(outer.at("value"));
        const int32_t span = number(outer, "span");
        ASSERT_GT(span, 0);
        ASSERT_LE(r + static_cast<size_t>(span), grid.rows.size());
        EXPECT_GT(number(outer, "width"), 0) << "as wide as the outer grouping's heading";
        EXPECT_EQ(number(outer, "grouping"), 1);
        for (size_t k = r; k < r + static_cast<size_t>(span); ++k) {
            if (k > r) {
                EXPECT_TRUE(grid.cells[k][0].empty()) << "row " << k << " lies inside the run";
            }
            const auto& inner = grid.cells[k][1];
            ASSERT_FALSE(inner.empty());
            EXPECT_EQ(number(inner, "span"), 1);
            // Each axis's groupings size its own cells.
            ASSERT_GT(grid.cells[k].size(), 2u);
            EXPECT_GT(number(grid.cells[k][2], "width"), 0);
            EXPECT_EQ(wanted[k - headingRows + 1][0], outerText + " " + olapHexText(inner.at("value")));
        }
        const size_t next = r + static_cast<size_t>(span);
        if (next < grid.rows.size()) {
            ASSERT_FALSE(grid.cells[next][0].empty()) << "the run ends where the next outer member begins";
        }
        const auto& first = grid.cells[r][1];
        const auto& last = grid.cells[next - 1][1];
        EXPECT_EQ(number(outer, "top"), low16(number(first, "top") - innerMargin + outerMargin));
        EXPECT_EQ(low16(number(outer, "top") + number(outer, "height")),
            low16(number(last, "top") + number(last, "height") + innerMargin - outerMargin));
        ++runs;
        r = next;
    }
    EXPECT_GT(runs, 1u);
    EXPECT_LT(runs, wanted.size() - 1) << "some outer member spans more than one row";
}

// Outer column members stand in the first heading row over the columns
// they span, which tile the shown columns in order; each inner member's
// heading below names the column `lumora crosstab` prints.
TEST_F(OlapOuterMembersRecordsTest, OuterColumnMembersSpanTheirInnerMembersColumns)
{
    ASSERT_NO_FATAL_FAILURE(makeGrid({u"Time"}, {u"Product", u"Geography"}));
    const std::vector<std::vector<std::string>> wanted = tabbedLines(m_printed);
    ASSERT_GT(wanted.size(), 1u) << m_printed;
    const size_t columns = wanted[0].size() - 1;
    const OlapDecodedGrid grid = decodedRecord(nullptr);
    ASSERT_GT(grid.rows.size(), 2u);
    const size_t headingSlots = 1;
    ASSERT_EQ(grid.cells[0].size(), headingSlots + columns);
    ASSERT_EQ(grid.cells[1].size(), headingSlots + columns);
    const RDOlapGridDefinition& definition = *m_twoDimensions->getOlapGridDefinition();
    const int32_t outerMargin = definition.getColumnGrouping(0)->horizontalInset();
    const int32_t innerMargin = definition.getColumnGrouping(1)->horizontalInset();
    std::set<std::string> outerTexts;
    for (size_t c = 0; c < columns;) {
        SCOPED_TRACE("column " + std::to_string(c));
        const auto& outer = grid.cells[0][headingSlots + c];
        ASSERT_FALSE(outer.empty());
        const int32_t span = number(outer, "span");
        ASSERT_GT(span, 0);
        ASSERT_LE(c + static_cast<size_t>(span), columns);
        EXPECT_TRUE(outerTexts.insert(olapHexText(outer.at("value"))).second) << "each outer member once";
        for (size_t k = c; k < c + static_cast<size_t>(span); ++k) {
            if (k > c) {
                EXPECT_TRUE(grid.cells[0][headingSlots + k].empty());
            }
            const auto& inner = grid.cells[1][headingSlots + k];
            ASSERT_FALSE(inner.empty());
            EXPECT_EQ(olapHexText(inner.at("value")), wanted[0][k + 1]);
        }
        const auto& first = grid.cells[1][headingSlots + c];
        const auto& last = grid.cells[1][headingSlots + c + static_cast<size_t>(span) - 1];
        EXPECT_EQ(number(outer, "left"), number(first, "left") - innerMargin + outerMargin);
        EXPECT_EQ(low16(number(outer, "left") + number(outer, "width")),
            low16(number(last, "left") + number(last, "width") + innerMargin - outerMargin));
        c += static_cast<size_t>(span);
    }
    EXPECT_GT(outerTexts.size(), 1u);
    EXPECT_LT(outerTexts.size(), columns);
}

// A heading cell shows its member's text; where the member has none, the
// text of a heading text object; else an empty text.
TEST_F(OlapOuterMembersRecordsTest, AHeadingCellWithoutAMemberTextShowsItsStaticText)
{
    ASSERT_NO_FATAL_FAILURE(makeGrid({u"Geography"}, {u"Time"}));
    RDGridGroup* grouping = m_twoDimensions->getOlapGridDefinition()->getColumnGrouping(0);
    DSGridColumn* column = nullptr;
    for (int32_t c = 0; c < m_fetched->getColumnCount() && !column; ++c)
        if (!m_fetched->getColumn(c, false)->isHidden())
            column = m_fetched->getColumn(c, false);
    ASSERT_NE(column, nullptr);
    const CString member = column->getText(2);
    ASSERT_FALSE(member.IsEmpty());
    ASSERT_EQ(dynamic_cast<RDTextObject*>(grouping->getHeading()), nullptr);
    struct Case {
        bool textHeading;
        bool memberText;
        std::string wanted;
    };
    const std::string memberText = member.ToUtf8();
    // The cases without a heading text object come first: the grouping
    // takes the text object for good.
    for (const Case& each : {Case{false, true, memberText}, Case{false, false, ""}, Case{true, true, memberText},
             Case{true, false, "Year"}}) {
        SCOPED_TRACE(testing::Message() << "text heading " << each.textHeading << ", member text " << each.memberText);
        if (each.textHeading && !dynamic_cast<RDTextObject*>(grouping->getHeading())) {
            RDTextObject* label = nullptr;
            ASSERT_EQ(CreateDefaultTextObject(label, m_grid->getSection()), 0u);
            grouping->setHeading(label);
            ASSERT_EQ(label->setPlainText(CString(u"Year")), 0u);
        }
        column->setText(2, each.memberText ? member : CString());
        const OlapDecodedGrid grid = decodedRecord(nullptr);
        ASSERT_GT(grid.cells.size(), 1u);
        // The first shown column stands after the row grouping's slot.
        ASSERT_GT(grid.cells[0].size(), 1u);
        const auto& cell = grid.cells[0][1];
        ASSERT_FALSE(cell.empty());
        ASSERT_NE(cell.at("value"), "-") << "a heading cell always holds a text";
        EXPECT_EQ(olapHexText(cell.at("value")), each.wanted);
    }
    column->setText(2, member);
}

// Each axis counts its own groupings: with two on each, every column
// heading is as wide as its own column grouping less its margins, and
// every data row as tall as the inner row grouping.
TEST_F(OlapOuterMembersRecordsTest, EachAxisGroupingSizesItsOwnRowsAndColumns)
{
    m_columnGenerations = 2;
    ASSERT_NO_FATAL_FAILURE(makeGrid({u"Product", u"Geography"}, {u"Time"}));
    const RDOlapGridDefinition& definition = *m_twoDimensions->getOlapGridDefinition();
    ASSERT_EQ(definition.getColumnGroupingCount(), 2);
    const int32_t widths[] = {1000, 1500};
    for (int32_t g = 0; g < 2; ++g)
        definition.getColumnGrouping(g)->setWidth(widths[g]);
    definition.getRowGrouping(0)->setHeight(300);
    definition.getRowGrouping(1)->setHeight(400);
    const OlapDecodedGrid grid = decodedRecord(nullptr);
    ASSERT_GT(grid.rows.size(), 3u);
    std::set<int32_t> groupings;
    for (size_t h = 0; h < 2; ++h)
        for (const auto& cell : grid.cells[h]) {
            if (cell.empty() || number(cell, "span") != 1)
                continue;
            const int32_t g = number(cell, "grouping") - 1;
            ASSERT_TRUE(g == 0 || g == 1) << g;
            groupings.insert(g);
            EXPECT_EQ(number(cell, "width"), widths[g] - 2 * definition.getColumnGrouping(g)->horizontalInset())
                << "heading row " << h;
        }
    EXPECT_EQ(groupings, (std::set<int32_t>{0, 1}));
    for (size_t r = 2; r < grid.rows.size(); ++r)
        EXPECT_EQ(number(grid.rows[r], "height"), 400) << "row " << r;
}

namespace {

// What a sheet cell shows: nothing (0), a text (1) or a number (2).
struct OuterSheetCell {
    enum class Kind { Blank, Text, Number } kind = Kind::Blank;
    std::string text;
    double number = 0;
};

// A cell as xlsx_sheet_cells.py prints it.
OuterSheetCell outerSheetCell(const std::string& shown)
{
    OuterSheetCell cell;
    if (shown.rfind("t:", 0) == 0) {
        cell.kind = OuterSheetCell::Kind::Text;
        cell.text = shown.substr(2);
    } else if (shown.rfind("n:", 0) == 0) {
        cell.kind = OuterSheetCell::Kind::Number;
        cell.number = std::stod(shown.substr(2));
    }
    return cell;
}

// The member texts of the shown headers of one axis, each with the text
// of the hidden header last met before it (its outer member), in order.
struct OuterAxisMember {
    std::string outer;
    std::string inner;
};

std::vector<OuterAxisMember> outerAxisMembers(const DSOLAPGrid& grid, bool rows)
{
    std::vector<OuterAxisMember> members;
    std::string outer;
    const int32_t count = rows ? grid.getRowCount() : grid.getColumnCount();
    for (int32_t i = 0; i < count; ++i) {
        const DSGridGroup& header = rows ? static_cast<const DSGridGroup&>(*grid.getRows().rowAt(i))
                                         : static_cast<const DSGridGroup&>(*grid.getColumns().columnAt(i));
        if (header.isHidden())
            outer = header.getText(2).ToUtf8();
        else
            members.push_back({outer, header.getText(2).ToUtf8()});
    }
    return members;
}

} // namespace

// `lumora export --format xlsx` of grids with two dimensions on one axis,
// read with openpyxl: the outer dimension has its own heading column (row)
// with each outer member once, at the first row (column) of its run and
// blank over the rest; the inner members stand in the next column (row);
// the data cells beside them are the numbers `lumora crosstab` prints.
TEST_F(OlapOuterMembersRecordsTest, TheWorkbookShowsEachOuterMemberOnceAtTheHeadOfItsRun)
{
    if (!fs::exists("/usr/bin/python3"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    struct Case {
        const char* name;
        std::vector<const char16_t*> rows;
        std::vector<const char16_t*> columns;
        // Read from the grid once it is made.
        std::string printed;
        std::vector<OuterAxisMember> rowMembers;
        std::vector<OuterAxisMember> columnMembers;
    };
    Case cases[] = {
        {"outer rows", {u"Product", u"Geography"}, {u"Time"}, {}, {}, {}},
        {"outer columns", {u"Time"}, {u"Product", u"Geography"}, {}, {}, {}},
    };
    // The top levels keep the grids small.
    m_firstGeneration = 1;
    std::vector<std::unique_ptr<RDOlapGridObject>> made;
    for (Case& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_NO_FATAL_FAILURE(makeGrid(each.rows, each.columns));
        each.printed = m_printed;
        each.rowMembers = outerAxisMembers(*m_fetched, true);
        each.columnMembers = outerAxisMembers(*m_fetched, false);
        made.push_back(std::move(m_twoDimensions));
        m_printed.clear();
    }
    // The grids alone in their report, in the order of the cases: the
    // workbook's sheets "Cross-tab 1", "Cross-tab 2", ...
    RDSection* section = m_grid->getSection();
    ASSERT_NE(section->removeObject(m_grid), 0);
    for (const auto& grid : made)
        ASSERT_GE(section->addObject(grid.get()), 0);
    const fs::path saved = m_folder.path() / "outer-members-saved.rpt";
    const bool written = m_run.document()->OnSaveDocument(CString::FromUtf8(saved.string()));
    for (const auto& grid : made)
        section->removeObject(grid.get());
    section->addObject(m_grid);
    ASSERT_TRUE(written) << m_run.document()->getLastOpenOrSaveStatus();
    // The document holds the file it saved; the export reads a copy.
    const fs::path report = m_folder.path() / "outer-members.rpt";
    fs::copy_file(saved, report);
    const fs::path book = m_folder.path() / "outer-members.xlsx";
    std::string exported;
    ASSERT_EQ(
        RunCommandLineInProcess({"lumora", "export", report.string(), "--format", "xlsx", book.string()}, exported), 0)
        << exported;

    for (size_t g = 0; g < std::size(cases); ++g) {
        const Case& each = cases[g];
        SCOPED_TRACE(each.name);
        std::string read;
        const int readStatus = RunForOutput("/usr/bin/python3 " + Quoted(LUMORA_XLSX_SHEET_READER) + " "
                + Quoted(book.string()) + " " + Quoted("Cross-tab " + std::to_string(g + 1)),
            read);
        if (readStatus == 77)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("openpyxl (python3-openpyxl)");
        ASSERT_EQ(readStatus, 0) << read;
        const std::vector<std::vector<std::string>> wanted = tabbedLines(each.printed);
        const std::vector<std::vector<std::string>> sheet = tabbedLines(read);
        const std::vector<OuterAxisMember>& rowMembers = each.rowMembers;
        const std::vector<OuterAxisMember>& columnMembers = each.columnMembers;

        // The members read from the grid are the headings printed: rows
        // with their outer member first, columns with their own alone.
        const bool outerRows = each.rows.size() == 2;
        ASSERT_EQ(wanted.size(), rowMembers.size() + 1) << each.printed;
        ASSERT_EQ(wanted[0].size(), columnMembers.size() + 1) << each.printed;
        for (size_t r = 0; r < rowMembers.size(); ++r) {
            const OuterAxisMember& member = rowMembers[r];
            EXPECT_EQ(wanted[r + 1][0], outerRows ? member.outer + " " + member.inner : member.inner) << "row " << r;
        }
        for (size_t c = 0; c < columnMembers.size(); ++c)
            EXPECT_EQ(wanted[0][c + 1], columnMembers[c].inner) << "column " << c;

        const size_t headingSlots = each.rows.size();
        const size_t headingRows = each.columns.size();
        const size_t columns = headingSlots + columnMembers.size();
        ASSERT_EQ(sheet.size(), headingRows + rowMembers.size()) << read.substr(0, 2000);
        auto text = [](const std::string& shown) {
            return OuterSheetCell{shown.empty() ? OuterSheetCell::Kind::Blank : OuterSheetCell::Kind::Text, shown, 0};
        };
        size_t outerRuns = 0;
        for (size_t r = 0; r < sheet.size(); ++r) {
            SCOPED_TRACE("sheet row " + std::to_string(r + 1));
            ASSERT_LE(sheet[r].size(), columns);
            for (size_t c = 0; c < columns; ++c) {
                OuterSheetCell want;
                if (r < headingRows && c >= headingSlots) {
                    const size_t k = c - headingSlots;
                    const bool outerRow = headingRows == 2 && r == 0;
                    const bool runStarts = k == 0 || columnMembers[k].outer != columnMembers[k - 1].outer;
                    outerRuns += outerRow && runStarts ? 1 : 0;
                    want = text(!outerRow ? columnMembers[k].inner : runStarts ? columnMembers[k].outer : "");
                } else if (r >= headingRows && c < headingSlots) {
                    const size_t k = r - headingRows;
                    const bool outerColumn = headingSlots == 2 && c == 0;
                    const bool runStarts = k == 0 || rowMembers[k].outer != rowMembers[k - 1].outer;
                    outerRuns += outerColumn && runStarts ? 1 : 0;
                    want = text(!outerColumn ? rowMembers[k].inner : runStarts ? rowMembers[k].outer : "");
                } else if (r >= headingRows) {
                    const std::string& value = wanted[r - headingRows + 1][c - headingSlots + 1];
                    if (!value.empty())
                        want = OuterSheetCell{OuterSheetCell::Kind::Number, std::string(), std::stod(value)};
                }
                const std::string shown = c < sheet[r].size() ? sheet[r][c] : std::string();
                const OuterSheetCell have = outerSheetCell(shown);
                ASSERT_EQ(static_cast<int>(have.kind), static_cast<int>(want.kind))
                    << "column " << c + 1 << " shows \"" << shown << "\" for \"" << want.text << "\"";
                if (want.kind == OuterSheetCell::Kind::Text) {
                    EXPECT_EQ(have.text, want.text) << "column " << c + 1;
                } else if (want.kind == OuterSheetCell::Kind::Number) {
                    // Both round one value; on a half hundredth they may part by one.
                    EXPECT_NEAR(have.number, want.number, 0.011) << "column " << c + 1;
                }
            }
        }
        const size_t outerMembers = outerRows ? rowMembers.size() : columnMembers.size();
        EXPECT_GT(outerRuns, 1u);
        EXPECT_LT(outerRuns, outerMembers) << "some outer member spans more than one of its inner members";
    }
}
