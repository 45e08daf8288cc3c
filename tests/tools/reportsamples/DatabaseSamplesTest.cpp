// The samples on the sample database read back with what they were built
// with: the orders sample's tables and links, groups, Amount formula, sums
// and counts, year parameter and record selection, and the records `lumora
// query` reads for it are those SQLite gives for the SQL it prints; the
// pictures sample's BLOB field object holds the first product's picture,
// and an independent reader deciphers and inflates its stream to the same
// PNG.
#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "database/interface/DBDataInterface.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/records/DocumentKey.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/IndependentReportBody.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;
using Bytes = std::vector<uint8_t>;

// The first column of the first row SQLite gives for `sql` on the sample
// database, as bytes; and the number of rows.
struct SqliteAnswer {
    // Stays empty when the query gives no row, and also when the first row's column is NULL or has
    // no bytes.
    Bytes first;
    size_t rows = 0;
};

// Each call opens its own read-only connection and steps through the whole result: the first row's
// bytes are copied, the later rows only counted. Failures are reported with EXPECT because the
// function returns a value, which a fatal ASSERT does not allow.
SqliteAnswer askSqlite(const std::string& sql)
{
    SqliteAnswer answer;
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(connection);
    // A statement that did not prepare is null, so the loop is skipped and the answer keeps zero
    // rows.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        if (answer.rows++ == 0) {
            // SQLite owns these bytes and they last only until the next step or the finalize, so
            // they are copied at once. The blob is fetched before its length, the order SQLite
            // advises; a NULL column gives a null pointer and length 0, hence an empty vector.
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0));
            answer.first.assign(bytes, bytes + sqlite3_column_bytes(statement, 0));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return answer;
}

// Reads in binary mode so that no byte is translated on the way. A file that cannot be opened
// gives an empty vector rather than an error, which the comparisons in the tests then show.
Bytes bytesOfFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Walks the area pairs in order and takes the first section of the first pair that has both the
// kind and the area asked for. A pair of the right kind without that area is passed over. Null
// means that no pair matched, so callers assert on the result before using it.
RDSection* firstSectionOf(const RDReportDefinition& definition, uint32_t kind, bool header)
{
    for (int32_t i = 0; i < definition.getAreaPairCount(); ++i) {
        RDAreaPair* pair = definition.getAreaPair(i);
        if (pair->getKind() == kind && pair->getArea(header))
            return pair->getArea(header)->getSection(0);
    }
    return nullptr;
}

// Gives each test its own folder, with the registry folder named inside it, so that the samples of
// one test do not meet those of another. A test calls written() first; that also leaves the
// sample's path in m_path for the checks that go back to the file itself.
class DatabaseSamplesTest : public ::testing::Test {
protected:
    // Writes the sample and opens it again.
    std::unique_ptr<RDReportDocument> written(const char* fileName)
    {
        // An unknown name gives a null document, which the tests stop on with ASSERT_NE. A failed
        // write or open only records a failure and still returns the document, so a non-null
        // result alone does not mean that the file was read.
        const SampleReport* sample = FindSampleReport(fileName);
        EXPECT_NE(sample, nullptr);
        if (!sample)
            return nullptr;
        m_path = m_folder.path() / fileName;
        EXPECT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_path.string())), 0u);
        auto document = std::make_unique<RDReportDocument>();
        EXPECT_TRUE(document->OnOpenDocument(CString::FromUtf8(m_path.string())));
        return document;
    }
    static RDFieldManager& fieldsOf(RDReportDocument& document)
    {
        // The reference is to what the document's own definition hands out, so it is used only
        // while the document is open.
        return *dynamic_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
    }
    static DBDataInterface& dataOf(RDReportDocument& document)
    {
        return *dynamic_cast<DBDataInterface*>(document.getReportDefinition()->getDataInterface());
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Must stay below m_folder: members are initialised in the order they are declared, and this
    // one builds its value from the folder's path. Destruction runs the other way, so it ends
    // before the folder does.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_path;
};

TEST_F(DatabaseSamplesTest, TheCrossTabSampleHoldsACrossTabOfAmountByCountryAndYearThatInfoLists)
{
    // The kinds are installed before written(), since that call both writes the sample and reads
    // it back.
    installCrossTabObjectKind();
    installChartObjectKind();
    std::unique_ptr<RDReportDocument> document = written("orders-crosstab.rpt");
    ASSERT_NE(document, nullptr);
    RDReportDefinition& definition = *document->getReportDefinition();
    ASSERT_EQ(definition.getCrossTabObjectCount(), 1);
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(definition.getCrossTabObjectAt(0));
    ASSERT_NE(crossTab, nullptr);
    const RDCrossTabDefinition& grid = *crossTab->getCrossTabDefinition();
    ASSERT_EQ(grid.countRowGroupings(), 1);
    ASSERT_EQ(grid.countColumnGroupings(), 1);
    EXPECT_EQ(grid.getRowGroupCondition(0)->getConditionField()->getFormulaName(), CString(u"customers.country"));
    const RDGroupOptions& byYear = *grid.getColumnGroupCondition(0);
    EXPECT_EQ(byYear.getConditionField()->getFormulaName(), CString(u"orders.order_date"));
    // The name is looked up from the field's value type together with the condition, so both have
    // to be right for it to read "annually".
    EXPECT_EQ(RDGroupOptions::getConditionName(byYear.getConditionField()->getValueType(), byYear.getCondition()),
        CString(u"annually"));
    ASSERT_EQ(grid.getSummaryCount(), 1);
    const auto* sum = dynamic_cast<const RDSummaryFieldDefinition*>(grid.getSummaryField(0));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->getOperation(), 0);
    EXPECT_EQ(sum->getSummarizedField()->getName(), CString(u"Amount"));
    EXPECT_EQ(grid.getCellCount(), 4);
    EXPECT_TRUE(grid.isValid());
    // The open document keeps the file: info opens it on its own.
    document.reset();

    const CommandLineRun info = RunCommandLineCaptured({"lumora", "info", m_path.string()});
    // The newline put in front lets the first line of the output match like the others. Each
    // expected line is searched for with a newline on both sides, so its indentation counts and "
    // cross-tabs: 1" is not found in "  cross-tabs: 12".
    const std::string output = "\n" + info.output;
    EXPECT_EQ(info.status, 0);
    for (const char* line : {"  cross-tabs: 1", "      row groupings: 1", "        customers.country",
             "      column groupings: 1", "        orders.order_date, annually", "      summaries: 1",
             "        Sum of @Amount"})
        EXPECT_NE(output.find("\n" + std::string(line) + "\n"), std::string::npos) << line << output;
}

// Every cross-tab sample, read back, holds its cells where its rows and
// columns are and each summary inside its cell's margins: the pages take a
// summary's place in its cell from there, on the text line of the row's
// heading, which stands inside the heading's margins.
TEST_F(DatabaseSamplesTest, TheCrossTabSamplesHoldTheirSummariesInsideTheirCellsMargins)
{
    installCrossTabObjectKind();
    installChartObjectKind();
    for (const char* name : {"orders-crosstab.rpt", "orders-crosstab-grown.rpt", "orders-country-crosstab.rpt",
             "orders-detail-crosstab.rpt"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<RDReportDocument> document = written(name);
        ASSERT_NE(document, nullptr);
        RDReportDefinition& definition = *document->getReportDefinition();
        // Without this a sample that lost its cross-tabs would pass, as the loop below would have
        // nothing to check.
        ASSERT_GE(definition.getCrossTabObjectCount(), 1);
        for (int32_t g = 0; g < definition.getCrossTabObjectCount(); ++g) {
            auto* crossTab = dynamic_cast<RDCrossTabObject*>(definition.getCrossTabObjectAt(g));
            ASSERT_NE(crossTab, nullptr);
            const RDCrossTabDefinition& grid = *crossTab->getCrossTabDefinition();
            int32_t summaries = 0;
            for (int32_t r = 0; r < crossTab->getRowCount(); ++r) {
                const RDGridRow* row = crossTab->getRow(r);
                // Rows are placed on the same origin as the cross-tab itself, so the first row can
                // start no higher than the lower edge of the column headings.
                EXPECT_GE(row->getY(), crossTab->getTopLeft().y + crossTab->getColumnHeadingHeight()) << "row " << r;
                for (int32_t c = 0; c < crossTab->getColumnCount(); ++c) {
                    const RDGridCell* cell = grid.findCell(row, crossTab->getColumn(c));
                    // A missing cell ends the whole test, the samples still to come included,
                    // because the checks below read through the pointer.
                    ASSERT_NE(cell, nullptr);
                    EXPECT_EQ(cell->getX(), crossTab->getColumn(c)->getX());
                    EXPECT_EQ(cell->getY(), row->getY());
                    const int32_t h = cell->getHorizontalMargin();
                    const int32_t v = cell->getVerticalMargin();
                    // With a margin of zero the checks below would hold for a summary lying right
                    // on the cell's edge.
                    ASSERT_GT(v, 0);
                    for (int16_t i = 0; i < cell->getSummaryCount(); ++i) {
                        const RECT bounds = cell->getSummaryObject(i)->getBounds();
                        // The top must be exact, while the other three sides need only stay within
                        // the margins. With a cell at y 300, 240 high and a margin of 20, the top
                        // has to be 320 and the bottom at most 520.
                        EXPECT_EQ(bounds.top, cell->getY() + v) << "row " << r << " column " << c;
                        EXPECT_GE(bounds.left, cell->getX() + h) << "row " << r << " column " << c;
                        EXPECT_LE(bounds.right, cell->getX() + cell->getWidth() - h) << "row " << r << " column " << c;
                        EXPECT_LE(bounds.bottom, cell->getY() + cell->getHeight() - v) << "row " << r << " column " << c;
                        ++summaries;
                    }
                }
            }
            // Shows that the loops really met every summary: one summary over two rows and two
            // columns must have been counted 4 times. A cell holding too few would otherwise go
            // unnoticed, since only the summaries present are measured.
            EXPECT_EQ(summaries, grid.getSummaryCount() * crossTab->getRowCount() * crossTab->getColumnCount());
        }
    }
}

TEST_F(DatabaseSamplesTest, TheOrdersSampleHoldsItsTablesGroupsAmountParameterAndSelection)
{
    std::unique_ptr<RDReportDocument> document = written("orders-by-country.rpt");
    ASSERT_NE(document, nullptr);
    RDReportDefinition& definition = *document->getReportDefinition();
    RDFieldManager& fields = fieldsOf(*document);

    DBDataInterface& data = dataOf(*document);
    std::vector<std::string> tables;
    for (int32_t i = 0; i < data.getNumberOfTables(); ++i)
        tables.push_back(data.getTableAlias(i).ToUtf8());
    // Vectors compare element by element, so the order of the tables is checked along with their
    // names.
    EXPECT_EQ(tables, (std::vector<std::string>{"orders", "order_lines", "customers", "products"}));
    // Each table after the first joins the ones before by its foreign key.
    EXPECT_EQ(data.getLinks().getSize(), 3);

    // Fatal because the loop below asks for the groups at levels 0 and 1; level 0 is the outer
    // one, by country.
    ASSERT_EQ(definition.getNGroups(), 2);
    const char16_t* conditions[] = {u"{customers.country}", u"{customers.company}"};
    for (int32_t level = 0; level < 2; ++level) {
        const RDFieldDefinitionInterface* condition
            = definition.getGroupAreaPair(level)->getGroupOptions().getConditionField();
        ASSERT_NE(condition, nullptr) << level;
        EXPECT_EQ(condition->getFormulaForm(), CString(conditions[level])) << level;
    }

    // Kept for the totals further down, which compare their summarized field with this very object
    // and not merely with its name.
    RDFieldDefinitionInterface* amount = fields.findFieldForFormula(u"@Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getFormulaText(),
        CString(u"{order_lines.quantity} * {order_lines.unit_price} * (1 - {order_lines.discount})"));

    // The cast gives null both when the field is not found and when it is of another kind, so the
    // one assertion below covers both.
    auto* year = dynamic_cast<RDPromptingVarFieldDefinition*>(fields.findFieldForFormula(u"?Year"));
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->getValueType(), RDFieldDefinition::NumberType);
    ASSERT_EQ(year->getDefaultValues().size(), 1u);
    EXPECT_FALSE(year->getDefaultValues()[0].isNull);
    // The value is held at a hundred times the year: 2021 is stored as 202100.
    EXPECT_EQ(year->getDefaultValues()[0].number, 2021 * 100.0);

    const RDFieldDefinitionInterface* selection
        = definition.getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getFormulaText(), CString(u"Year({orders.order_date}) = {?Year}"));

    // A sum of Amount and a count of the order lines in each group's footer
    // and in the report's, beside the cross-tab's sum.
    std::set<std::pair<const RDAreaPair*, int32_t>> totals;
    for (int32_t i = 0; i < fields.getNSummaryFields(); ++i) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(fields.getSummaryField(i));
        ASSERT_NE(summary, nullptr);
        // The cross-tab's sum is the cross-tab's, checked on its own.
        if (summary->getLocationKind() == RDSummaryFieldDefinition::CrossTabLocation)
            continue;
        const int32_t operation = summary->getOperation();
        const RDFieldDefinition* summarized = summary->getSummarizedField();
        if (operation == RDSummaryFieldDefinition::SumOperation) {
            EXPECT_EQ(summarized, amount->asFieldDefinition());
        } else {
            // Anything that is not a sum has to be a count; a third kind of operation fails here.
            EXPECT_EQ(operation, RDSummaryFieldDefinition::CountOperation);
            EXPECT_EQ(summarized->getFormulaForm(), CString(u"{order_lines.line_number}"));
        }
        totals.insert({summary->getAreaPair(), operation});
    }
    // Three places with two operations each make 6. The loop below accounts for four of them in
    // the two groups, which leaves two for area pairs outside the groups.
    EXPECT_EQ(totals.size(), 6u);
    for (const RDAreaPair* pair : {static_cast<const RDAreaPair*>(definition.getGroupAreaPair(0)),
             static_cast<const RDAreaPair*>(definition.getGroupAreaPair(1))}) {
        EXPECT_TRUE(totals.count({pair, RDSummaryFieldDefinition::SumOperation}));
        EXPECT_TRUE(totals.count({pair, RDSummaryFieldDefinition::CountOperation}));
    }
    // The detail's section is reached through the header area of its pair, hence the true.
    RDSection* detail = firstSectionOf(definition, RDAreaPairCode::DetailKind, true);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getObjectCount(), 5);
}

TEST_F(DatabaseSamplesTest, TheRecordsQueryPrintsForTheOrdersSampleAreThoseOfItsSql)
{
    // The returned document is destroyed within this statement, so the file is no longer held open
    // when the program reads it by its path.
    ASSERT_NE(written("orders-by-country.rpt"), nullptr);
    // The SQL with the selection's values written in, after the
    // explanation.
    const ProgramRun run = RunLumoraOutputOnly("query --explain " + Quoted(m_path.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines = linesOf(run.output);
    // The explanation can have any number of lines; the SQL is the first line that begins with
    // "SELECT ", as rfind with position 0 matches only at the start.
    const auto first = std::find_if(lines.begin(), lines.end(),
        [](const std::string& line) { return line.rfind("SELECT ", 0) == 0; });
    ASSERT_NE(first, lines.end()) << run.output;
    lines.erase(lines.begin(), first);
    // Taken after the erase, which moves the SQL to the front. From here on the list is the SQL
    // followed by one line for each record.
    const std::string& sql = lines.front();
    // The quotation marks are part of the search, so each table has to appear under its full name.
    for (const char* joined : {"\"order_lines\"", "\"orders\"", "\"customers\"", "\"products\""})
        EXPECT_NE(sql.find(joined), std::string::npos) << joined;
    const SqliteAnswer answer = askSqlite(sql);
    // Keeps the comparison below from passing with no records on either side.
    EXPECT_GT(answer.rows, 0u);
    // One line is the SQL itself: 4 lines left would mean 3 records.
    EXPECT_EQ(lines.size() - 1, answer.rows);

    // The listing names the groups by their fields, outer first.
    const ProgramRun info = RunLumoraOutputOnly("info " + Quoted(m_path.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    const size_t country = info.output.find("group index 0: Group #1: customers.country");
    const size_t customer = info.output.find("group index 1: Group #2: customers.company");
    EXPECT_NE(country, std::string::npos) << info.output;
    EXPECT_NE(customer, std::string::npos) << info.output;
    // A group that is not found has the position npos, the largest value, and could pass this
    // comparison as the second one; the two checks above rule that out.
    EXPECT_LT(country, customer);
}

TEST_F(DatabaseSamplesTest, ThePicturesSampleSavesTheFirstProductsPictureInBothStreams)
{
    std::unique_ptr<RDReportDocument> document = written("product-pictures.rpt");
    ASSERT_NE(document, nullptr);
    // Ordered by product_id, so the first row is the product with the lowest number and does not
    // depend on how SQLite happens to read the table.
    const Bytes expected = askSqlite("SELECT picture FROM products ORDER BY product_id").first;
    // Fatal because the next line reads four bytes from the front; a PNG's signature alone takes
    // eight.
    ASSERT_GT(expected.size(), 8u);
    EXPECT_EQ(Bytes(expected.begin(), expected.begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));

    RDSection* detail = firstSectionOf(*document->getReportDefinition(), RDAreaPairCode::DetailKind, true);
    ASSERT_NE(detail, nullptr);
    RDBlobFieldObject* blob = nullptr;
    // The loop does not stop at a match, so if the section held several such objects the last
    // would be used.
    for (int32_t i = 0; i < detail->getObjectCount(); ++i) {
        if (detail->getObject(i)->isBlobFieldObject())
            blob = dynamic_cast<RDBlobFieldObject*>(detail->getObject(i));
    }
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(blob->getFieldDefinition(), nullptr);
    EXPECT_EQ(blob->getFieldDefinition()->getFormulaForm(), CString(u"{products.picture}"));
    EXPECT_TRUE(blob->isStoredWithZlib());
    // Read back from the zlib stream.
    EXPECT_EQ(BytesOfGlobalBlock(blob->getPicture()), expected);
    // Read before the reset, since the blob object goes away with its document. The reset also
    // lets go of the file, which the independent reader then opens on its own.
    const std::string number = std::to_string(blob->getZlibStreamNumber());
    document.reset();

    // Placed after the checks that need no outside tool, so those run on a machine without
    // Python's packages too.
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile and python3-cryptography");
    const fs::path listing = m_folder.path() / "streams.txt";
    ASSERT_EQ(independentbody::listStreams(m_path, listing), 0);
    const Bytes listed = bytesOfFile(listing);
    const std::vector<std::string> streams = linesOf(std::string(listed.begin(), listed.end()));
    // Both names carry the same number: for 1 they are "zlibBLOB 1l" and "BLOB 1l". The search
    // compares whole lines, so the longer name cannot stand in for the shorter.
    EXPECT_NE(std::find(streams.begin(), streams.end(), "zlibBLOB " + number + "l"), streams.end());
    EXPECT_NE(std::find(streams.begin(), streams.end(), "BLOB " + number + "l"), streams.end());
    // Only the key and the initial register come from the program; the deciphering and inflating
    // are done by the independent reader, so an error made alike in writing and reading would
    // still show.
    const PictureCipherSettings cipher = GetPictureCipherSettings();
    const fs::path inflated = m_folder.path() / "picture.png";
    ASSERT_EQ(independentbody::inflatePictureStream(
                  m_path, "zlibBLOB " + number + "l", cipher.key, cipher.initialRegister, inflated),
        0);
    EXPECT_EQ(bytesOfFile(inflated), expected);
}

TEST(SampleDatabasePictures, EveryProductHasAPictureOfItsOwn)
{
    const SqliteAnswer all = askSqlite("SELECT picture FROM products");
    // Leaves out missing pictures and merges equal ones. With 30 products, a single shared or
    // missing picture would give 29 rows here and fail the last comparison.
    const SqliteAnswer distinct = askSqlite("SELECT DISTINCT picture FROM products WHERE picture IS NOT NULL");
    EXPECT_EQ(all.rows, 30u);
    EXPECT_EQ(distinct.rows, all.rows);
}

} // namespace
