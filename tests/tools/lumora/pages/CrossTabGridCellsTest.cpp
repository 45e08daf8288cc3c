// Where the cells of a cross-tab's grid record stand: as the sample's
// first page shows the grid (its rows, columns, heading labels and summary
// objects; side parts one after the other), and without a formatted grid
// as the definition sizes its rows and columns. Every record is read back
// by the independent decoder.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/gridobject/RDGridObject.h"
#include "data/sources/source/DSDataSource.h"
#include "export/records/ExportGridRecords.h"
#include "export/records/ExportRecordContext.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/grid/PFFormattedCrossTabObject.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/export/records/FieldRecordDump.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A cell as the decoder printed it: its fields, and those of its object
// record and of that record's border (empty without an object).
struct DecodedGridCell {
    // These are the fields of the cell's own line; the two maps below stay empty until an object
    // or border line follows that cell.
    std::map<std::string, std::string> fields;
    std::map<std::string, std::string> object;
    std::map<std::string, std::string> border;
    // Throws when the field is missing or its text is not a number, so a lost field fails the test
    // rather than reading as 0. A field that may be printed as "-" has to be read from the map as
    // text.
    int32_t at(const std::string& name) const { return std::stoi(fields.at(name)); }
};

// rows and slots grow together, so slots[r] belongs to rows[r]. Within a data row the row-heading
// slots come first and one slot for each column shown follows them; an empty optional is a slot
// the decoder printed as "none".
struct DecodedGridTable {
    std::map<std::string, std::string> grid;
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::vector<std::optional<DecodedGridCell>>> slots;
};

// Splits a decoded line at white space and keeps the words that hold an equals sign: "gridcell
// left=10 top=20" gives left 10 and top 20, and the leading word is dropped. The first equals sign
// divides name from value, and a name that comes twice keeps its last value.
std::map<std::string, std::string> gridCellFields(const std::string& line)
{
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;)
        if (const size_t equals = word.find('='); equals != std::string::npos)
            fields[word.substr(0, equals)] = word.substr(equals + 1);
    return fields;
}

// Turns the decoder's text back into a table in one pass. The lines are flat, so `current`
// remembers the cell that later object and border lines belong to.
DecodedGridTable decodeGridCells(const ExportRecord& record)
{
    recordtest::FieldRecordDump dump;
    dump.add(recordtest::FieldRecordDump::Grid, record);
    // Starts as true, so a decode that never reports success counts as failed.
    bool failed = true;
    const std::string output = dump.decode(failed);
    EXPECT_FALSE(failed) << output;
    DecodedGridTable table;
    std::istringstream lines(output);
    DecodedGridCell* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        // Indentation is stripped first, so the tests on the line's first word do not depend on
        // how deep the record is nested.
        const std::string word = line.substr(line.find_first_not_of(' '));
        // The blank in each prefix matters: without it "grid" would also match the lines that
        // begin with "gridrow" and "gridcell".
        if (word.rfind("grid ", 0) == 0) {
            table.grid = gridCellFields(word);
        } else if (word.rfind("gridrow ", 0) == 0) {
            table.rows.push_back(gridCellFields(word));
            table.slots.emplace_back();
            // Forgets the previous row's last cell, so that an object line before this row's first
            // cell is not credited to it.
            current = nullptr;
        } else if (!table.slots.empty() && word == "none") {
            table.slots.back().emplace_back();
            current = nullptr;
        } else if (!table.slots.empty() && word.rfind("gridcell ", 0) == 0) {
            // The pointer goes into the row's vector and would dangle once that vector grows. Each
            // branch that adds a slot or a row therefore sets it anew or clears it.
            current = &table.slots.back().emplace_back(DecodedGridCell{gridCellFields(word), {}, {}}).value();
        } else if (current && word.rfind("object ", 0) == 0 && current->object.empty()) {
            // Only the first object line after a cell counts, and likewise the first border line
            // below; later ones must not overwrite the cell's own.
            current->object = gridCellFields(word);
        } else if (current && word.rfind("border ", 0) == 0 && current->border.empty()) {
            current->border = gridCellFields(word);
        }
    }
    return table;
}

// The record holds the left edge twice, in full and cut to 16 bits, and the other three measures
// in 16 bits only. A left of 70000 is expected as 70000 and as 4464 (70000 - 65536), and a top of
// -1 as 65535.
void expectPlacedAt(const DecodedGridCell& cell, int32_t left, int32_t top, int32_t width, int32_t height)
{
    EXPECT_EQ(cell.at("left"), left);
    EXPECT_EQ(cell.at("left16"), left & 0xFFFF);
    EXPECT_EQ(cell.at("top"), top & 0xFFFF);
    EXPECT_EQ(cell.at("width"), width & 0xFFFF);
    EXPECT_EQ(cell.at("height"), height & 0xFFFF);
}

class CrossTabGridCellsTest : public ::testing::Test {
protected:
    // Writes the named sample to the test's folder, runs it and prepares its pages. It returns
    // void because the ASSERT macros need that. A test may call it again for another sample once
    // it has let go of the three objects built at the end.
    void open(const char* sample)
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* found = FindSampleReport(sample);
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(WriteSampleReport(*found, CString::FromUtf8(m_report.string())), 0u);
        // A command run in this process installs the program's engine.
        std::string printed;
        ASSERT_EQ(RunCommandLineInProcess({"lumora", "fields", m_report.string()}, printed), 0) << printed;
        // The order matters: the grids are built from the run, and the pages from the document and
        // data source that the run provides, so the run must have succeeded first.
        m_run = std::make_unique<ReportRun>();
        ASSERT_EQ(m_run->run(m_report.string(), ReportRunOptions{}), 0);
        m_grids = std::make_unique<CrossTabPageGrids>(*m_run);
        m_pages = std::make_unique<PFReportPages>(*m_run->document(), *m_run->dataSource(), m_device.port());
    }
    // The first part of the first cross-tab on page 1.
    const PFFormattedCrossTabObject* firstFormattedGrid()
    {
        uint32_t asked = 1;
        PFFormattedPage* page = nullptr;
        EXPECT_EQ(m_pages->getPage(asked, page), 0u);
        // A page that could not be had leaves the loop at once and gives a null result, which the
        // callers assert against.
        for (int32_t s = 0; page && s < page->getSectionCount(); ++s) {
            const PFFormattedReportObjectList& objects = page->getSection(s)->getObjects();
            // Side parts are listed among the section's objects too. The test on previousPart
            // picks the head of the chain, from which the others are reached through
            // getContinuation.
            for (int32_t k = 0; k < objects.getSize(); ++k)
                if (auto* grid = dynamic_cast<PFFormattedCrossTabObject*>(objects.object(k)); grid && !grid->previousPart)
                    return grid;
        }
        return nullptr;
    }

    TestModule m_module;
    // The declaration order is needed: the registry folder and the report path are both built from
    // m_folder. Members are destroyed in reverse, so the pages go before the grids, the grids
    // before the run, and the folder after all of them.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::filesystem::path m_report = m_folder.path() / "crosstab.rpt";
    MeasuringDevice m_device;
    std::unique_ptr<ReportRun> m_run;
    std::unique_ptr<CrossTabPageGrids> m_grids;
    std::unique_ptr<PFReportPages> m_pages;
};

// What a formatted grid shows of one value-grid row or column, in the
// table of all its parts: a side part's columns follow the previous
// part's last column and its line.
struct ShownGrid {
    // Keyed by the index in the value grid, not by the position in a part. The pair is the y and
    // height of a row, or the x and width of a column.
    std::map<int32_t, std::pair<int32_t, int32_t>> rows;
    std::map<int32_t, std::pair<int32_t, int32_t>> columns;
    // Per (row, column) each summary object's box.
    std::map<std::pair<int32_t, int32_t>, std::vector<std::optional<std::vector<int32_t>>>> cells;
    // Each heading box is left, top, width and height, in the order expectPlacedAt takes them; the
    // summary boxes above use the same order.
    std::map<int32_t, std::vector<int32_t>> rowHeadings;
    std::map<int32_t, std::vector<int32_t>> columnHeadings;
    int32_t parts = 0;
};

// Joins the chain of parts into one table in the first part's coordinates, so that it can be
// compared with the single grid record. Only horizontal positions need moving; the y values are
// taken as they stand.
ShownGrid shownGridOf(const PFFormattedGridObject& first)
{
    ShownGrid shown;
    const int32_t v = first.lineWidth(GridLine::CellsVertical);
    int32_t previousRight = 0;
    for (const PFFormattedGridObject* part = &first; part; part = part->getContinuation()) {
        ++shown.parts;
        // Moves a side part so that its first column begins one line width after the previous
        // part's last column. If that column ends at 9000, the line is 20 wide and the part's
        // first column has x 1500, the shift is 9000 + 20 - 1500 = 7520 and the column lands at
        // 9020. The first part, and a part without columns, is not moved.
        const int32_t shift
            = part == &first || part->columns.getSize() == 0 ? 0 : previousRight + v - part->columns.at(0)->x;
        for (int32_t i = 0; i < part->columns.getSize(); ++i) {
            const PFFormattedGridColumn* column = part->columns.at(i);
            shown.columns[column->getValueGroup()->getIndex()] = {column->x + shift, column->width};
            // Includes the shift, so a third part is placed after the second one's joined position
            // and not after its position on the page. The last column of the part leaves the value
            // the next part uses.
            previousRight = column->x + shift + column->width;
        }
        // Rows are read from the first part only; side parts add columns to the table.
        for (int32_t i = 0; part == &first && i < part->rows.getSize(); ++i)
            shown.rows[part->rows.at(i)->getValueGroup()->getIndex()] = {part->rows.at(i)->y, part->rows.at(i)->height};
        for (int32_t i = 0; i < part->cells.getSize(); ++i) {
            const PFFormattedGridCell* cell = part->cells.at(i);
            // A cell's rowIndex and columnIndex count within its own part, so they are turned into
            // value-grid indexes through the part's row and column. Without that, cells of
            // different parts would share a key.
            auto& boxes = shown.cells[{part->rows.at(cell->rowIndex)->getValueGroup()->getIndex(),
                part->columns.at(cell->columnIndex)->getValueGroup()->getIndex()}];
            for (uint16_t k = 0; k < cell->getObjectCount(); ++k) {
                const PFFormattedReportObjectBase* object = cell->getObject(k);
                // A missing object still takes its place as an empty optional, so that box k stays
                // that of summary k.
                boxes.push_back(object ? std::optional(std::vector<int32_t>{object->x + shift, object->y,
                                             object->width, object->height})
                                       : std::nullopt);
            }
        }
        for (int32_t i = 0; i < part->labels.getSize(); ++i) {
            const PFFormattedGridObjectLabel* label = part->labels.at(i);
            // Labels that belong to no value group have no key here and are left out. Row headings
            // are taken from the first part only, as the rows are.
            if (!label->valueGroup || (label->isRowLabel && part != &first))
                continue;
            auto& headings = label->isRowLabel ? shown.rowHeadings : shown.columnHeadings;
            const int32_t index = label->valueGroup->getIndex();
            // Several labels can carry the same index. The first is stored whatever it holds; a
            // later one replaces it only if it has a formatted object, so an empty label cannot
            // displace a heading that is shown.
            if (headings.count(index) && !label->getFormattedObject())
                continue;
            // The box is that of the label's inside, without its margins. Only column headings are
            // shifted, because a row heading kept here always comes from the unshifted first part.
            headings[index] = {label->x + label->leftMargin + (label->isRowLabel ? 0 : shift),
                label->y + label->topMargin, label->innerWidth(), label->innerHeight()};
        }
    }
    return shown;
}

} // namespace

// The sample's small cross-tab (one part) and the grown one, wider than
// its page (side parts) and taller (rows on later pages): each data row is
// as tall as its formatted row, each data cell where its summary object
// stands, each heading where its label's object does. Rows the first page
// does not show follow the last shown row, as tall as their definition
// row.
TEST_F(CrossTabGridCellsTest, CellsStandWhereTheFormattedGridShowsThem)
{
    // The two flags say what a sample must bring about: parts side by side, and rows that the
    // first page does not show. They are checked below, so a sample that no longer does so fails
    // the test.
    struct Case {
        const char* sample;
        bool sideParts;
        bool laterRows;
    };
    for (const Case& item : {Case{"orders-crosstab.rpt", false, false}, Case{"orders-crosstab-grown.rpt", true, true}}) {
        SCOPED_TRACE(item.sample);
        open(item.sample);
        const PFFormattedCrossTabObject* formatted = firstFormattedGrid();
        ASSERT_NE(formatted, nullptr);
        // Both the value grid and the cross-tab are taken from the formatted object, so the record
        // is made from the very grid the page shows and the indexes of the two can be compared.
        auto* grid = dynamic_cast<DSCrossTabGrid*>(formatted->getValueGrid());
        auto* crossTab = dynamic_cast<const RDCrossTabObject*>(formatted->reportObject);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(crossTab, nullptr);
        const ShownGrid shown = shownGridOf(*formatted);
        EXPECT_EQ(shown.parts > 1, item.sideParts);
        ExportRecordContext context;
        std::unique_ptr<ExportRecord> record;
        // Handing over the formatted grid is what makes the record take its places from the page;
        // the tests that pass null get the places of the definition.
        ASSERT_EQ(CreateGridRecord(record, *crossTab, *grid, false, &context, formatted), 0u);
        const DecodedGridTable table = decodeGridCells(*record);

        const RDCrossTabDefinition& definition = *crossTab->getCrossTabDefinition();
        // A cross-tab without groupings on one side still has one heading row or slot there: 0
        // groupings count as 1, and 2 stay 2.
        const size_t headingRows = std::max(1, definition.countColumnGroupings());
        const size_t headingSlots = std::max(1, definition.countRowGroupings());
        const int32_t rowGroupings = definition.countRowGroupings();
        // Hidden columns have no slot in the record. Position c in this list is the slot after the
        // headings, and its value is the value-grid index: if column 0 is hidden, slot c = 0
        // stands for column 1.
        std::vector<int32_t> columns;
        for (int32_t c = 0; c < grid->getColumnCount(); ++c)
            if (!grid->getColumn(c, false)->isHidden())
                columns.push_back(c);
        // Makes sure at least one data row follows the heading rows, so that the loop below runs.
        ASSERT_GT(table.rows.size(), headingRows);
        const int32_t h = crossTab->getGridLineWidth(GridLine::CellsHorizontal);
        size_t checkedCells = 0, checkedHeadings = 0, laterRows = 0;
        int32_t previousBottom = -1;
        for (size_t r = headingRows; r < table.rows.size(); ++r) {
            // The record names the value-grid row each of its rows stands for, so nothing here
            // relies on the position r being that index.
            const int32_t value = std::stoi(table.rows[r].at("value"));
            SCOPED_TRACE("row " + std::to_string(value));
            const DSGridRow* valueRow = grid->getRow(value, false);
            ASSERT_NE(valueRow, nullptr);
            int32_t top = 0;
            // A row on the first page is held to its formatted height. One that is not found there
            // goes to the other branch, where only the definition can give a height.
            if (const auto found = shown.rows.find(value); found != shown.rows.end()) {
                top = found->second.first;
                EXPECT_EQ(table.rows[r].at("height"), std::to_string(found->second.second));
            } else {
                // After the rows the page shows, at the definition's height.
                ++laterRows;
                top = previousBottom + h;
                EXPECT_EQ(table.rows[r].at("height"),
                    std::to_string(crossTab->getRow(valueRow->getLevel())->getHeight()));
            }
            const int32_t height = std::stoi(table.rows[r].at("height"));
            const int32_t grouping = valueRow->getLevel();
            // A row of level 1 has its heading in slot 0 and one of level 2 in slot 1. The grand
            // total has level 0, and the max puts its heading in slot 0 as well.
            const auto& headingSlot = table.slots[r][static_cast<size_t>(std::max(0, grouping - 1))];
            ASSERT_TRUE(headingSlot.has_value());
            // The place can be compared only where the page shows the heading, but the object
            // record asserted after it is required for every row, also those of later pages.
            if (const auto label = shown.rowHeadings.find(value); label != shown.rowHeadings.end()) {
                expectPlacedAt(*headingSlot, label->second[0], label->second[1], label->second[2], label->second[3]);
                ++checkedHeadings;
            }
            EXPECT_FALSE(headingSlot->object.empty()) << "the heading's object record";
            for (size_t c = 0; c < columns.size(); ++c) {
                const auto& slot = table.slots[r][headingSlots + c];
                ASSERT_TRUE(slot.has_value());
                // A cell without an object gives an empty string here, which fails the comparison
                // with a message instead of throwing.
                EXPECT_EQ(slot->object.count("kind") ? slot->object.at("kind") : "", "0") << "a summary's field object";
                const auto found = shown.cells.find({value, columns[c]});
                // The place is compared for the first summary only, and only where the page shows
                // an object for this crossing. Cells outside the first page are still held to the
                // kind above.
                if (found != shown.cells.end() && !found->second.empty() && found->second[0]) {
                    const std::vector<int32_t>& box = *found->second[0];
                    expectPlacedAt(*slot, box[0], box[1], box[2], box[3]);
                    ++checkedCells;
                }
            }
            previousBottom = top + height;
        }
        // The comparisons above are skipped where the page shows nothing, so these lower bounds
        // keep the test from passing without having compared anything.
        EXPECT_GT(checkedCells, 4u);
        EXPECT_GT(checkedHeadings, 1u);
        EXPECT_EQ(laterRows > 0, item.laterRows);
        // The column headings, in the heading row of their grouping.
        size_t checkedColumnHeadings = 0;
        for (size_t c = 0; c < columns.size(); ++c) {
            const DSGridColumn* column = grid->getColumn(columns[c], false);
            // Column levels count on after the row groupings. With 2 row groupings a column of
            // level 3 belongs to column grouping 1 and so to heading row 0; the grand total, level
            // 0, uses heading row 0 too.
            const int32_t level = column->getLevel() == 0 ? 0 : column->getLevel() - rowGroupings;
            const size_t row = level == 0 ? 0 : static_cast<size_t>(level - 1);
            const auto& slot = table.slots[row][headingSlots + c];
            ASSERT_TRUE(slot.has_value()) << "column " << columns[c];
            if (const auto label = shown.columnHeadings.find(columns[c]); label != shown.columnHeadings.end()) {
                expectPlacedAt(*slot, label->second[0], label->second[1], label->second[2], label->second[3]);
                ++checkedColumnHeadings;
            }
        }
        EXPECT_GT(checkedColumnHeadings, 1u);
        // Released in the reverse of the order in which open() builds them. The next open()
        // replaces the run first, while pages and grids of the previous sample would otherwise
        // still be there.
        m_pages.reset();
        m_grids.reset();
        m_run.reset();
    }
}

// Without a formatted grid each column is as wide as its definition
// column, each row as tall as its definition row, one after the other
// from the heading area with the cell lines between; a summary stands
// where its definition cell puts it. A data cell's object takes its row's
// colour where it has none of its own.
TEST_F(CrossTabGridCellsTest, WithoutAFormattedGridCellsFollowTheDefinition)
{
    open("orders-crosstab.rpt");
    RDReportDefinition* report = m_run->document()->getReportDefinition();
    ASSERT_GT(report->getCrossTabObjectCount(), 0);
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(report->getCrossTabObjectAt(0));
    ASSERT_NE(crossTab, nullptr);
    // The page is formatted only to get at its value grid. The record itself is made further down
    // with no formatted grid, so its places come from the definition.
    const PFFormattedCrossTabObject* formatted = firstFormattedGrid();
    ASSERT_NE(formatted, nullptr);
    auto* grid = dynamic_cast<DSCrossTabGrid*>(formatted->getValueGrid());
    ASSERT_NE(grid, nullptr);
    constexpr uint32_t RowColour = 0x00336699;
    // Row 1 of the definition is the first grouping's row; row 0, the grand total, keeps its own
    // colour. The change is made before the record is created, which has to pick it up.
    crossTab->getRow(1)->setColour(RowColour);
    ExportRecordContext context;
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateGridRecord(record, *crossTab, *grid, false, &context, nullptr), 0u);
    const DecodedGridTable table = decodeGridCells(*record);

    const int32_t v = crossTab->getGridLineWidth(GridLine::CellsVertical);
    const int32_t h = crossTab->getGridLineWidth(GridLine::CellsHorizontal);
    const int32_t rowGroupings = crossTab->getCrossTabDefinition()->countRowGroupings();
    // Holds the left edge and width of each visible column, in step with `columns`. With a heading
    // width of 2000, columns 1500 wide and a line of 20, the edges are 2000, 3520 and 5040.
    std::vector<std::pair<int32_t, int32_t>> columnBands;
    std::vector<const DSGridColumn*> columns;
    for (int32_t c = 0, left = crossTab->getRowHeadingWidth(); c < grid->getColumnCount(); ++c) {
        const DSGridColumn* column = grid->getColumn(c, false);
        if (column->isHidden())
            continue;
        columns.push_back(column);
        // Gives the definition column: 0 for the grand total, otherwise the level less the row
        // groupings, so level 2 with one row grouping is column 1.
        const int32_t level = column->getLevel() == 0 ? 0 : column->getLevel() - rowGroupings;
        const int32_t width = crossTab->getColumn(level)->getWidth();
        columnBands.emplace_back(left, width);
        left += width + v;
    }
    ASSERT_GT(table.rows.size(), 2u);
    // The first data row begins right below the column headings, and each later one after the
    // height of the row before it and a line.
    int32_t top = crossTab->getColumnHeadingHeight();
    size_t coloured = 0;
    // This sample has one column grouping and so one heading row; the data begins at row 1.
    for (size_t r = 1; r < table.rows.size(); ++r) {
        const int32_t value = std::stoi(table.rows[r].at("value"));
        SCOPED_TRACE("row " + std::to_string(value));
        const DSGridRow* valueRow = grid->getRow(value, false);
        const RDGridRow* rowDefinition = crossTab->getRow(valueRow->getLevel());
        const int32_t height = rowDefinition->getHeight();
        EXPECT_EQ(table.rows[r].at("height"), std::to_string(height));
        const RDGridRow* definitionRow = crossTab->getRow(valueRow->getLevel());
        const int32_t margin = definitionRow->verticalInset();
        // The grand total has a total label where the other rows have a heading. Only the left and
        // right edges are taken from these bounds; top and height follow from the row, less its
        // inset at both ends. A row 300 tall with an inset of 30 gives a heading 240 tall,
        // starting 30 below the row's top.
        const RECT heading = (valueRow->getLevel() == 0 ? definitionRow->getTotalLabel() : definitionRow->getHeading())
                                 ->getBounds();
        ASSERT_TRUE(table.slots[r][0].has_value());
        expectPlacedAt(*table.slots[r][0], heading.left, top + margin, heading.right - heading.left, height - 2 * margin);
        for (size_t c = 0; c < columnBands.size(); ++c) {
            const DSGridColumn* column = columns[c];
            const int32_t level = column->getLevel() == 0 ? 0 : column->getLevel() - rowGroupings;
            // The definition holds one cell for each pair of levels, so many value-grid cells
            // share one of them.
            const RDGridCell* cell = crossTab->getCell(valueRow->getLevel(), level);
            const RECT summary = cell->getSummaryObject(0)->getBounds();
            const auto& slot = table.slots[r][1 + c];
            ASSERT_TRUE(slot.has_value());
            // The summary's offset inside its definition cell is carried over to the place of the
            // value-grid cell. With the summary at 3550, the definition cell at 3500 and the
            // column at 5020, the object is expected at 5070.
            expectPlacedAt(*slot, columnBands[c].first + summary.left - cell->getX(), top + summary.top - cell->getY(),
                summary.right - summary.left, summary.bottom - summary.top);
            ASSERT_FALSE(slot->border.empty());
            // Only rows of level 1 were given the colour, so the grand total row is left out. The
            // count makes sure that at least one cell was compared.
            if (valueRow->getLevel() == 1) {
                EXPECT_EQ(slot->border.at("backColour"), std::to_string(RowColour));
                ++coloured;
            }
        }
        top += height + h;
    }
    EXPECT_GT(coloured, 0u);
}

// The style's grand-total options reach the grid record (22 and 26, in
// their order) and its totals-first options the grid object record (style
// words 14 and 15), each on its own.
TEST_F(CrossTabGridCellsTest, TheStylesOptionsReachTheGridAndGridObjectRecords)
{
    open("orders-crosstab.rpt");
    const PFFormattedCrossTabObject* formatted = firstFormattedGrid();
    ASSERT_NE(formatted, nullptr);
    auto* grid = dynamic_cast<DSCrossTabGrid*>(formatted->getValueGrid());
    auto* crossTab = dynamic_cast<const RDCrossTabObject*>(formatted->reportObject);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(crossTab, nullptr);
    // The style is changed in place, and each case below makes both records again from it.
    RDCrossTabStyle& style = *crossTab->getCrossTabDefinition()->getCrossTabStyle();
    struct Case {
        uint16_t rowGrandTotals;
        uint16_t columnGrandTotals;
        uint16_t totalsOnTop;
        uint16_t totalsOnLeft;
    };
    // All off, each option alone, then all on. The single ones catch options that have changed
    // places: {0, 1, 0, 0} wants value22 to be 0 and value26 to be 1.
    const Case cases[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}};
    for (const Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.rowGrandTotals << item.columnGrandTotals << item.totalsOnTop
                                        << item.totalsOnLeft);
        // All four are set in every pass, so nothing is left over from the case before.
        style.suppressRowGrandTotals = item.rowGrandTotals;
        style.suppressColumnGrandTotals = item.columnGrandTotals;
        style.columnTotalsOnTop = item.totalsOnTop;
        style.rowTotalsOnLeft = item.totalsOnLeft;
        ExportRecordContext context;
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateGridRecord(record, *crossTab, *grid, false, &context, nullptr), 0u);
        const DecodedGridTable table = decodeGridCells(*record);
        EXPECT_EQ(table.grid.at("value22"), std::to_string(item.rowGrandTotals));
        EXPECT_EQ(table.grid.at("value26"), std::to_string(item.columnGrandTotals));
        std::unique_ptr<ExportRecord> design;
        ASSERT_EQ(CreateGridObjectRecord(design, *crossTab, context), 0u);
        recordtest::FieldRecordDump dump;
        dump.add(recordtest::FieldRecordDump::GridObject, *design);
        bool failed = true;
        const std::string decoded = dump.decode(failed);
        ASSERT_FALSE(failed) << decoded;
        // Takes only the first line of the output, which holds the fields of the grid object
        // itself; the lines after it would bring in fields of other records.
        const auto fields = gridCellFields(decoded.substr(0, decoded.find('\n')));
        EXPECT_EQ(fields.at("styleWord14"), std::to_string(item.totalsOnTop));
        EXPECT_EQ(fields.at("styleWord15"), std::to_string(item.totalsOnLeft));
    }
}

// Each heading record of the grid object record holds the background
// colour of its definition row or column, the grand total's in entry 0;
// -1 for one without a colour.
TEST_F(CrossTabGridCellsTest, HeadingRecordsHoldTheirGroupsColours)
{
    open("orders-crosstab.rpt");
    RDReportDefinition* report = m_run->document()->getReportDefinition();
    ASSERT_GT(report->getCrossTabObjectCount(), 0);
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(report->getCrossTabObjectAt(0));
    ASSERT_NE(crossTab, nullptr);
    RDCrossTabDefinition& definition = *crossTab->getCrossTabDefinition();
    // The expected lists below have exactly two entries on each side, the grand total and one
    // grouping, which holds only while the sample has one grouping each way.
    ASSERT_EQ(definition.countRowGroupings(), 1);
    ASSERT_EQ(definition.countColumnGroupings(), 1);
    definition.row(0)->setColour(0x00112233);
    definition.row(1)->setColour(0x00445566);
    // Column 0 is deliberately left without a colour, so that the -1 is covered as well.
    definition.column(1)->setColour(0x00778899);
    ExportRecordContext context;
    std::unique_ptr<ExportRecord> design;
    ASSERT_EQ(CreateGridObjectRecord(design, *crossTab, context), 0u);
    recordtest::FieldRecordDump dump;
    dump.add(recordtest::FieldRecordDump::GridObject, *design);
    bool failed = true;
    const std::string decoded = dump.decode(failed);
    ASSERT_FALSE(failed) << decoded;
    std::vector<std::string> rows, columns;
    std::istringstream lines(decoded);
    for (std::string line; std::getline(lines, line);) {
        const std::string word = line.substr(line.find_first_not_of(' '));
        if (word.rfind("gridheading ", 0) == 0) {
            const auto fields = gridCellFields(word);
            (fields.at("of") == "rows" ? rows : columns).push_back(fields.at("gridValue"));
        }
    }
    // The decoder prints colours as decimal numbers, so the rows should read 1122867 and 4478310,
    // and the second column 7833753.
    EXPECT_EQ(rows, (std::vector<std::string>{std::to_string(0x00112233), std::to_string(0x00445566)}));
    EXPECT_EQ(columns, (std::vector<std::string>{"-1", std::to_string(0x00778899)}));
}

// The groupings' type values: a heading row's level is its column
// grouping's value, its kind (and its headings') 4 when the value is 1;
// its row-heading slots hold a label cell (the value, kind 4, nothing
// shown) for each row grouping whose value is not 0, the others none.
// Data rows do not change.
TEST_F(CrossTabGridCellsTest, TypeValuesGiveHeadingRowsTheirLevelAndLabelCells)
{
    open("orders-crosstab-grown.rpt");
    RDReportDefinition* report = m_run->document()->getReportDefinition();
    ASSERT_GT(report->getCrossTabObjectCount(), 0);
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(report->getCrossTabObjectAt(0));
    ASSERT_NE(crossTab, nullptr);
    RDCrossTabDefinition& definition = *crossTab->getCrossTabDefinition();
    ASSERT_EQ(definition.countRowGroupings(), 2);
    ASSERT_EQ(definition.countColumnGroupings(), 1);
    // The value grid is asked for directly, with no page formatted, since this test looks at the
    // record's contents and not at places on a page.
    DSCrossTabGrid* grid = m_grids->gridOf(*crossTab);
    ASSERT_NE(grid, nullptr);
    // In a heading row each row grouping takes as many slots as there are summaries, and at least
    // one.
    const size_t summaries = static_cast<size_t>(std::max<int32_t>(1, definition.getSummaryCount()));
    struct Case {
        int16_t column;
        int16_t outerRow;
        int16_t innerRow;
    };
    // The first case has all values at 0 and gives the data rows the later ones are compared with,
    // so it must stay first. The negative values check how the sign is carried through.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {7, 0, 1}, {-2, -3, 9}, {0, 5, -1}};
    std::vector<std::string> plainRows;
    for (const Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.column << " " << item.outerRow << " " << item.innerRow);
        definition.getColumnGroupingAt(0)->getCrossTabCondition()->setTypeValue(item.column);
        definition.getRowGroupingAt(0)->getCrossTabCondition()->setTypeValue(item.outerRow);
        definition.getRowGroupingAt(1)->getCrossTabCondition()->setTypeValue(item.innerRow);
        ExportRecordContext context;
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateGridRecord(record, *crossTab, *grid, false, &context, nullptr), 0u);
        const DecodedGridTable table = decodeGridCells(*record);
        ASSERT_GT(table.rows.size(), 1u);
        const auto& heading = table.rows[0];
        // The level is printed unsigned after the sign has been extended to 32 bits: a type value
        // of -2 is expected as 4294967294, and 7 as 7.
        EXPECT_EQ(heading.at("level"), std::to_string(static_cast<uint32_t>(static_cast<int32_t>(item.column))));
        const std::string kind = item.column == 1 ? "4" : "0";
        EXPECT_EQ(heading.at("kind"), kind);
        const auto& slots = table.slots[0];
        ASSERT_EQ(slots.size(), std::stoul(heading.at("slots")));
        size_t headings = 0;
        // The slots of the two row groupings come first, so the column headings begin at twice the
        // number of summaries. Empty slots among them are passed over, and the count below
        // requires at least one heading.
        for (size_t k = 2 * summaries; k < slots.size(); ++k)
            if (slots[k]) {
                ++headings;
                EXPECT_EQ(slots[k]->fields.at("kind"), kind) << "heading in slot " << k;
            }
        EXPECT_GT(headings, 0u);
        for (size_t g = 0; g < 2; ++g) {
            SCOPED_TRACE("row grouping " + std::to_string(g));
            const int16_t type = g == 0 ? item.outerRow : item.innerRow;
            // A row grouping's label cell stands in the first of its slots: with one summary these
            // are slots 0 and 1, with two they are 0 and 2.
            const auto& label = slots[g * summaries];
            // Checks both directions, a cell for a value other than 0 and none for 0. As an ASSERT
            // it also stops before a missing cell could be read.
            ASSERT_EQ(label.has_value(), type != 0);
            if (!label)
                continue;
            // Unlike the heading row's level, the span keeps its sign, so -3 is expected as -3.
            EXPECT_EQ(label->at("span"), type);
            EXPECT_EQ(label->at("kind"), 4);
            for (const char* zero : {"left", "left16", "top", "width", "height", "grouping"})
                EXPECT_EQ(label->at(zero), 0) << zero;
            // Read as text, because "-" is no number and at() would throw on it.
            EXPECT_EQ(label->fields.at("value"), "-");
            EXPECT_TRUE(label->object.empty());
        }
        // Sums up each data row as level, kind and number of slots, such as "1/0/7", so that a
        // change in any of them shows.
        std::vector<std::string> dataRows;
        for (size_t r = 1; r < table.rows.size(); ++r)
            dataRows.push_back(table.rows[r].at("level") + "/" + table.rows[r].at("kind") + "/"
                + std::to_string(table.slots[r].size()));
        // Filled in the first pass only, which therefore compares the list with itself; the later
        // passes are the real check.
        if (plainRows.empty())
            plainRows = dataRows;
        EXPECT_EQ(dataRows, plainRows) << "the data rows are not the groupings' type values' business";
    }
}
