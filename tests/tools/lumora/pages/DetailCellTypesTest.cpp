// The orders-by-country sample with a second details section of fields of
// every type the records hold (a whole number, a Boolean, a currency shown
// with a symbol after it, a number, a time and a date-time from formulas)
// exported by the built program to XLSX and read back with openpyxl: the
// sheet "Details" has the heading row of the fields' names, then each
// value in a cell of its type under its field's number format, held
// against the order line's row that SQLite gives.
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "platform/base/Utf.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/FieldObjectSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The second details section, left to right: each field, and for a
// formula its text.
struct TypedField {
    // For a database field this is the table and field name the lookup takes; for a formula it is
    // the name the new formula field gets. In both cases the sheet's heading cell is expected to
    // read the same.
    const char16_t* name;
    // Null marks a database field; buildTypedOrders creates a formula field only when there is a
    // text here.
    const char16_t* formula;
};
// The order is part of the test: the columns listed in the test body follow it one for one, and
// the first two entries give the order and line number by which a sheet row is matched to its
// SQLite row.
const TypedField typedFields[] = {
    {u"orders.order_id", nullptr},
    {u"order_lines.line_number", nullptr},
    {u"products.discontinued", nullptr},
    {u"order_lines.unit_price", nullptr},
    {u"order_lines.discount", nullptr},
    {u"Line time", u"Time({order_lines.line_number}, 30, 15)"},
    {u"Ordered at", u"DateTime({orders.order_date}, Time({order_lines.line_number}, 30, 15))"},
};
constexpr int32_t typedFieldSpacing = 1440;
// The unit price is shown with a fixed symbol after the amount.
constexpr char16_t priceSymbol[] = u"\u20ac";
// Passed to setCurrencyPositionType to put the symbol behind the amount, which is why the number
// format expected below ends in the symbol.
constexpr int32_t trailingPosition = 2;

// Builds the orders-by-country sample into `document`, then adds a second details section holding
// typedFields. It has the signature of a SampleReport build function, so the fixture can hand it
// to WriteSampleReport; the first status that is not Ok ends the build and is returned.
uint32_t buildTypedOrders(RDReportDocument& document)
{
    const SampleReport* orders = FindSampleReport("orders-by-country.rpt");
    RDReportDefinition* definition = document.getReportDefinition();
    if (!orders || !definition)
        return ReportError(Status::NotSupported);
    // The base report comes first, because the new section is appended to the detail area looked
    // up below and counts the sections already there.
    if (const uint32_t status = orders->build(document))
        return status;
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    RDAreaPair* details = SamplePairOfKind(*definition, RDAreaPairCode::DetailKind);
    RDArea* area = details ? details->getArea(true) : nullptr;
    if (!fields || !area)
        return ReportError(Status::NotSupported);
    // The present section count serves as the new section's number, so with one section in the
    // area it gets 1 and stands behind it. The test relies on this: it looks for these fields to
    // the right of the first section's values.
    RDSection* section = details->createSection(true, static_cast<uint16_t>(area->getSectionCount()));
    if (!section)
        return ReportError(Status::MemoryFull);
    // A section the definition refused still belongs to this function and must be deleted here.
    // Once inserted it is left to the definition, so the later early returns do not delete it.
    if (const uint32_t inserted = definition->insertSection(section)) {
        delete section;
        return inserted;
    }
    section->setHeight(240);
    int32_t left = 0;
    for (const TypedField& typed : typedFields) {
        RDFieldDefinition* field = nullptr;
        if (typed.formula) {
            RDFormulaFieldDefinition* formula = nullptr;
            if (const uint32_t status
                = fields->createFormulaField(CString(typed.name), formula, RDFieldDefinitionInterface::ReportFormula))
                return status;
            formula->setFormulaText(CString(typed.formula), 0);
            field = formula;
        } else if (const uint32_t status = fields->findOrCreateDatabaseFieldByName(typed.name, field)) {
            return status;
        }
        RDFieldObject* object = nullptr;
        if (const uint32_t status = PlaceSampleField(*definition, section, field, left, 0x000000, object))
            return status;
        // Narrower than the spacing, so neighbours do not touch: the first object covers 0 to 1320
        // and the second starts at 1440.
        object->setWidth(typedFieldSpacing - 120);
        // The string_view makes this a comparison of characters; comparing the two pointers would
        // not tell whether the names are equal.
        if (std::u16string_view(typed.name) == u"order_lines.unit_price") {
            auto* format = dynamic_cast<RDFieldFormat*>(object->getDesignFieldFormat());
            if (!format)
                return ReportError(Status::NotSupported);
            format->getCurrencyFormat().setCurrencySymbolType(RDFieldFormatInterface::FixedCurrencySymbol);
            format->getCurrencyFormat().setCurrencyPositionType(trailingPosition);
            format->getCurrencyFormat().setCurrencySymbol(CString(priceSymbol));
        }
        left += typedFieldSpacing;
    }
    return Status::Ok;
}

// A cell as the sheet reader writes it with --typed: its kind ("n", "t",
// "b", "d"), its value and its number format.
struct SheetCell {
    std::string kind;
    std::string value;
    std::string format;
};

// Splits the reader's output into one row per line and one cell per tab-separated piece, each
// written kind:value|format. An empty line still gives a row, with no cells, so row numbers stay
// those of the listing.
std::vector<std::vector<SheetCell>> sheetCells(const std::string& listing)
{
    std::vector<std::vector<SheetCell>> rows;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::vector<SheetCell>& row = rows.emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            // The first colon and the last bar delimit the value, since a time has colons of its
            // own: "d:03:30:15|hh:mm:ss" gives kind "d", value "03:30:15" and format "hh:mm:ss".
            const size_t colon = cell.find(':');
            const size_t bar = cell.rfind('|');
            if (colon == std::string::npos || bar == std::string::npos || bar < colon) {
                // A piece without both separators becomes an empty cell instead of being dropped,
                // so the cells after it keep their column.
                row.push_back({});
                continue;
            }
            row.push_back({cell.substr(0, colon), cell.substr(colon + 1, bar - colon - 1), cell.substr(bar + 1)});
        }
    }
    return rows;
}

// Pads a line number to the hour of a time as the sheet shows it: "3" gives "03" and "12" stays
// "12".
std::string twoDigits(const std::string& number)
{
    const long value = std::strtol(number.c_str(), nullptr, 10);
    char text[8];
    std::snprintf(text, sizeof text, "%02ld", value);
    return text;
}

class DetailCellTypesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sample database is set up before the report is written, because building the report
        // looks up database fields by name.
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport sample{"orders-typed.rpt", "orders with fields of every type", &buildTypedOrders};
        ASSERT_EQ(WriteSampleReport(sample, CString::FromUtf8(m_report.string())), 0u);
    }

    // Members are initialised in the order declared, so m_folder has to stand before m_registry
    // and m_report, which both take their path from it.
    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders-typed.rpt";
};

TEST_F(DetailCellTypesTest, EachValueIsACellOfItsTypeUnderItsFieldsNumberFormat)
{
    if (!fs::exists("/usr/bin/python3"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    const fs::path book = m_folder.path() / "typed.xlsx";
    const ProgramRun exported = RunLumoraSendingErrors(
        "export " + Quoted(m_report.string()) + " --format xlsx " + Quoted(book.string()), "2>&1");
    ASSERT_EQ(exported.status, 0) << exported.output;
    std::string listing;
    const int read = RunForOutput("/usr/bin/python3 " + Quoted(LUMORA_XLSX_SHEET_READER) + " "
            + Quoted(book.string()) + " Details --typed 2>&1",
        listing);
    // The reader's exit status 77 is taken as openpyxl being absent, which is handled apart from a
    // real failure to read the sheet.
    if (read == 77)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("openpyxl (python3-openpyxl)");
    ASSERT_EQ(read, 0) << listing;
    const std::vector<std::vector<SheetCell>> rows = sheetCells(listing);

    // The order lines of the sample's year, by order and line.
    using Line = std::vector<std::string>;
    // Keyed by order and line number, so a sheet row finds its order line whatever order the
    // report prints in. Each Line holds the query's six columns in the order selected: line[0] is
    // the order and line[5] the order date.
    std::map<std::pair<long, long>, Line> lines;
    for (Line& line : ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
             "SELECT order_id, line_number, discontinued, order_lines.unit_price, discount, order_date "
             "FROM order_lines JOIN orders USING (order_id) JOIN products USING (product_id) "
             "WHERE strftime('%Y', order_date) = '" + std::to_string(SampleDefaultYear) + "'"))
        lines[{std::stol(line[0]), std::stol(line[1])}] = std::move(line);
    // With no order lines, a sheet of just its heading row would pass every check below.
    ASSERT_FALSE(lines.empty());

    // Each field of the second section: its heading, and its cell for the
    // order line (a number's value compared as a number).
    struct Column {
        const char* heading;
        std::function<SheetCell(const Line&)> cell;
    };
    const std::string priceFormat = "#,##0.00\\" + ToUtf8(priceSymbol);
    const std::string time = ":30:15";
    const Column columns[] = {
        {"orders.order_id", [](const Line& line) { return SheetCell{"n", line[0], "0"}; }},
        {"order_lines.line_number", [](const Line& line) { return SheetCell{"n", line[1], "0"}; }},
        {"products.discontinued",
            [](const Line& line) { return SheetCell{"b", line[2] == "1" ? "True" : "False", "General"}; }},
        {"order_lines.unit_price", [&](const Line& line) { return SheetCell{"n", line[3], priceFormat}; }},
        {"order_lines.discount", [](const Line& line) { return SheetCell{"n", line[4], "#,##0.00"}; }},
        {"Line time", [&](const Line& line) { return SheetCell{"d", twoDigits(line[1]) + time, "hh:mm:ss"}; }},
        {"Ordered at",
            [&](const Line& line) {
                return SheetCell{"d", line[5] + " " + twoDigits(line[1]) + time, "yyyy-mm-dd hh:mm:ss"};
            }},
    };
    // Each sheet row starts with five values from the first details section. Column c of the
    // second is therefore at 5 + c: the order number at index 5, the line number at 6, and twelve
    // cells in all.
    constexpr size_t firstSectionValues = 5;
    ASSERT_EQ(rows.size(), lines.size() + 1) << listing.substr(0, 2000);
    ASSERT_EQ(rows[0].size(), firstSectionValues + std::size(columns)) << listing.substr(0, 2000);
    for (size_t c = 0; c < std::size(columns); ++c) {
        const SheetCell& heading = rows[0][firstSectionValues + c];
        EXPECT_EQ(heading.kind + ":" + heading.value, std::string("t:") + columns[c].heading);
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<SheetCell>& row = rows[r];
        ASSERT_EQ(row.size(), firstSectionValues + std::size(columns)) << "row " << r;
        // Parsed as a double and rounded, so that a whole number written as "3.0" gives the same
        // key as "3".
        const std::pair<long, long> key{std::lround(std::stod(row[firstSectionValues].value)),
            std::lround(std::stod(row[firstSectionValues + 1].value))};
        const auto found = lines.find(key);
        ASSERT_NE(found, lines.end()) << "row " << r << ": order " << key.first << ", line " << key.second;
        for (size_t c = 0; c < std::size(columns); ++c) {
            SCOPED_TRACE(std::string(columns[c].heading) + ", row " + std::to_string(r));
            const SheetCell expected = columns[c].cell(found->second);
            const SheetCell& seen = row[firstSectionValues + c];
            EXPECT_EQ(seen.kind, expected.kind);
            EXPECT_EQ(seen.format, expected.format);
            // Numbers are compared by value because their texts may differ, as "12.5" and "12.50"
            // do; the other kinds must match to the letter.
            if (expected.kind == "n") {
                EXPECT_NEAR(std::stod(seen.value), std::stod(expected.value), 1e-9) << seen.value;
            } else {
                EXPECT_EQ(seen.value, expected.value);
            }
        }
        // A matched order line is taken out, so a second row for the same line fails the lookup
        // above.
        lines.erase(found);
    }
    EXPECT_TRUE(lines.empty()) << lines.size() << " order lines have no row";
}

} // namespace
