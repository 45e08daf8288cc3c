// The OLAP grid that `lumora crosstab` prints: an OLAP grid over the sales
// cube of the sample database, each printed cell against SQLite's own sum
// of the order lines under the row's and the column's members.
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapGridObjectView.h"
#include "database/olap/OlapQueryEngineRows.h"
#include "engines/olap/IOlapComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridFields.h"
#include "tests/report/ReportTestSupport.h"
#include "tools/lumora/analysis/OlapGridPrint.h"
#include "tools/lumora/host/ReportHost.h"
#include "totals/olap/DSOlapValueGridManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// SQLite's net sales of every (row path, column path) of the levels given:
// "[Canada].[Toronto]" and "[1997].[Q1]".
std::map<std::pair<std::string, std::string>, double> salesByPaths()
{
    // Listed from the outermost level inwards, in the order of the generations that the test gives
    // its rows; the path strings match the printed ones only while the two orders agree.
    const std::vector<std::string> rows = {"c.country", "c.city"};
    // The quarter rests on integer division, hence the cast of the month text: month 3 gives 5 / 3
    // = 1, month 4 gives 6 / 3 = 2 and month 12 gives 14 / 3 = 4. The month itself stays text with
    // its leading zero, as "04".
    const std::vector<std::string> columns = {"strftime('%Y', o.order_date)",
        "'Q' || ((CAST(strftime('%m', o.order_date) AS INTEGER) + 2) / 3)", "strftime('%m', o.order_date)"};
    std::map<std::pair<std::string, std::string>, double> sums;
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // One query for each pair of depths, 2 times 3, so the map holds the subtotals of countries,
    // years and quarters as well as the innermost sums.
    for (size_t rowLevels = 1; rowLevels <= rows.size(); ++rowLevels) {
        for (size_t columnLevels = 1; columnLevels <= columns.size(); ++columnLevels) {
            std::string select;
            for (size_t i = 0; i < rowLevels; ++i)
                select += rows[i] + ", ";
            for (size_t i = 0; i < columnLevels; ++i)
                select += columns[i] + ", ";
            // Groups by position: two row levels and one column level give "1, 2, 3", which leaves
            // out the sum, the fourth column.
            std::string groups;
            for (size_t i = 1; i <= rowLevels + columnLevels; ++i)
                groups += (i > 1 ? ", " : "") + std::to_string(i);
            const std::string sql = "SELECT " + select
                + "SUM(l.quantity * l.unit_price * (1 - l.discount)) FROM order_lines AS l "
                  "JOIN orders AS o ON l.order_id = o.order_id "
                  "JOIN customers AS c ON o.customer_id = c.customer_id "
                  "JOIN products AS p ON l.product_id = p.product_id GROUP BY " + groups;
            sqlite3_stmt* statement = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
            while (statement && sqlite3_step(statement) == SQLITE_ROW) {
                std::string row;
                std::string column;
                // Runs on through both loops, so it ends on the sum. With two row levels and one
                // column level, columns 0 and 1 make the row path, 2 the column path, and 3 is the
                // sum.
                int at = 0;
                for (size_t i = 0; i < rowLevels; ++i, ++at)
                    row += (i ? ".[" : "[") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, at))) + "]";
                for (size_t i = 0; i < columnLevels; ++i, ++at)
                    column += (i ? ".[" : "[") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, at))) + "]";
                // No entry is overwritten: the number of bracketed parts tells the depths apart,
                // and within one query GROUP BY gives each path once.
                sums[{row, column}] = sqlite3_column_double(statement, at);
            }
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(database);
    return sums;
}

// Keeps the empty part after a final separator, which getline leaves out. A grid line that ends in
// a blank cell thus still has as many cells as there are headings.
std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(line);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!line.empty() && line.back() == separator)
        parts.emplace_back();
    return parts;
}

class OlapGridPrintTest : public reporttest::ReportTest {
protected:
    // The base fixture and the host come first, and the report is made after the grid manager is
    // installed; TearDown goes back through these in the opposite order.
    void SetUp() override
    {
        ReportTest::SetUp();
        host = std::make_unique<ReportHost>();
        InstallOlapGridManager();
        report = std::make_unique<reporttest::TestReport>();
        ASSERT_EQ(report->definition->createDefaultAreaPairs(), Status::Ok);
        section = report->definition->getSection(4, 0, 0, true);
        ASSERT_NE(section, nullptr);
        // A font manager that the definition already has is kept.
        if (!report->definition->getFontManager())
            report->definition->setFontManager(std::make_unique<FontManager>());
        // The query engine and its OLAP rows are in place before the cube is opened over the
        // sample database.
        InstallSqliteQueryEngine();
        InstallOlapQueryEngineRows();
        ASSERT_EQ(CreateOlapComponentObject(CLSID_OlapCube, CLSCTX_INPROC_SERVER, IID_IOlapCube,
                      reinterpret_cast<void**>(cube.out())),
            S_OK);
        // The u"" prefix joins with the macro's literal and the file name into one UTF-16 literal,
        // so LUMORA_SAMPLE_CUBES has to be a string literal and not a variable.
        ASSERT_EQ(cube->open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", CString::FromUtf8(LUMORA_SAMPLE_DATABASE)), S_OK);
    }
    void TearDown() override
    {
        // The grid object was created in a section of the report, so it is released before the
        // report is.
        object.reset();
        report.reset();
        // Passing null takes out the manager that SetUp installed, so later tests do not find it;
        // the returned value is not needed.
        static_cast<void>(InstallDSOlapGridManager(nullptr));
        host.reset();
        ReportTest::TearDown();
    }
    RDOlapGenerationFieldDefinition* level(RDOlapCubeInfo* info, const CString& dimension, int16_t generation)
    {
        return olaptest::GenerationField(*report->fields, info, dimension, generation);
    }

    // The engine's module, through which the query engine reads the cube's rows.
    std::unique_ptr<ReportHost> host;
    RDOlapCubeInfo cubeInfo;
    ComPtr<IOlapCube> cube;
    std::unique_ptr<reporttest::TestReport> report;
    RDSection* section = nullptr;
    std::unique_ptr<RDOlapGridObject> object;
};

TEST_F(OlapGridPrintTest, EveryCellIsTheSumOfTheOrderLinesUnderItsMembers)
{
    // createNew gives a raw pointer, which `object` takes over, so that TearDown can release it
    // ahead of the report.
    object.reset(RDOlapGridObject::createNew(section, &cubeInfo, new RDOlapGridStyle, nullptr, nullptr, nullptr));
    ASSERT_NE(object, nullptr);
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    // The level fields are made against the cube information that the grid's own definition
    // returns, not against the fixture's cubeInfo handed to createNew.
    RDOlapCubeInfo* bound = definition->getCubeInfo();
    // Generation 0 is the country and 1 the city; for Time below, 0, 1 and 2 are year, quarter and
    // month. Adding the outer level first gives paths such as [Canada].[Toronto].
    for (int16_t generation : {int16_t(0), int16_t(1)}) {
        auto* row = new RDOlapGridRow(definition, 0);
        row->setGenerationField(level(bound, u"Geography", generation));
        ASSERT_EQ(definition->addRow(row), Status::Ok);
    }
    for (int16_t generation : {int16_t(0), int16_t(1), int16_t(2)}) {
        auto* column = new RDOlapGridColumn(definition, 0);
        column->setGenerationField(level(bound, u"Time", generation));
        ASSERT_EQ(definition->addColumn(column), Status::Ok);
    }
    ComPtr<IOlapView> view;
    // The viewpoint is made from the definition, so all rows and columns have to be added by now.
    // `view` keeps its reference until the test ends, past the printing.
    ASSERT_EQ(MakeOlapGridViewpoint(*definition, cube.get(), view), Status::Ok);
    definition->setViewpoint(view.get());

    std::string out;
    ASSERT_EQ(PrintOlapGrid(*report->document, *object, out), Status::Ok);
    const std::vector<std::string> lines = split(out, '\n');
    ASSERT_GT(lines.size(), 2u) << out;
    const std::vector<std::string> headings = split(lines[0], '\t');
    const auto sums = salesByPaths();
    size_t compared = 0;
    size_t rows = 0;
    for (size_t l = 1; l < lines.size(); ++l) {
        // Output that ends in a newline splits into a last empty part, which is no grid row.
        if (lines[l].empty())
            continue;
        ++rows;
        const std::vector<std::string> cells = split(lines[l], '\t');
        ASSERT_EQ(cells.size(), headings.size()) << lines[l];
        for (size_t c = 1; c < cells.size(); ++c) {
            const auto found = sums.find({cells[0], headings[c]});
            // SQL gives no row for members without order lines, and the grid has to leave such a
            // cell blank instead of printing a zero.
            if (found == sums.end()) {
                EXPECT_EQ(cells[c], "") << cells[0] << " " << headings[c];
                continue;
            }
            // Checked apart from the value, since strtod turns an empty string into 0 and a blank
            // cell would then pass for a sum near zero.
            ASSERT_FALSE(cells[c].empty()) << cells[0] << " " << headings[c];
            EXPECT_NEAR(std::strtod(cells[c].c_str(), nullptr), found->second, 0.006) << cells[0] << " " << headings[c];
            ++compared;
        }
    }
    // The loop visits only what was printed, so a grid lacking rows or columns would get through
    // it; this count is what catches missing cells.
    EXPECT_EQ(compared, sums.size()) << "each sum SQLite finds is printed once";
    EXPECT_GT(rows, 12u);
}

} // namespace
