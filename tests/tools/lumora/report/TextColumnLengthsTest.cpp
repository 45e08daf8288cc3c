// Text columns of declared lengths read through a report into its saved
// records: every value that fits its column's length comes out whole, as
// SQLite holds it; a longer one (SQLite does not enforce the length) is cut
// at the declared length, never between the halves of a surrogate pair, as
// the record's place for a column of up to 255 characters holds no more.
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/DetailFieldsReport.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using storagetest::Quoted;

// The declared lengths, in characters, one column each.
constexpr int DeclaredLengths[] = {1, 10, 20, 255};

std::string textColumnName(int length)
{
    return "c" + std::to_string(length);
}

// `count` units cycling through `pattern`.
std::u16string cycled(const std::u16string& pattern, size_t count)
{
    std::u16string text;
    for (size_t at = 0; at < count; ++at)
        text.push_back(pattern[at % pattern.size()]);
    return text;
}

// The kinds of value each column gets, one row a kind, by the column's
// declared length n.
struct TextLengthCase {
    const char* kind;
    std::u16string (*make)(size_t n);
};

const TextLengthCase TextLengthCases[] = {
    {"ASCII at the length", [](size_t n) { return cycled(u"abcdefghij", n); }},
    {"ASCII shorter", [](size_t n) { return cycled(u"Kl", n > 1 ? n / 2 : 1); }},
    {"ASCII longer", [](size_t n) { return cycled(u"mnopq", n + 7); }},
    // Two- and three-byte UTF-8, one unit each in UTF-16.
    {"multibyte at the length", [](size_t n) { return cycled(u"\u00E9\u00DF\u4E2D\u0436", n); }},
    {"multibyte shorter", [](size_t n) { return cycled(u"\u00F1\u20AC", n > 1 ? n - 1 : 1); }},
    {"multibyte longer", [](size_t n) { return cycled(u"\u4E2D\u6587\u00E5", n + 3); }},
    // A character outside the basic plane straddling the length.
    {"surrogate pair at the cut",
        [](size_t n) { return cycled(u"x", n - 1) + u"\U0001F600" + u"yz"; }},
};

// The longest start of `text` that `units` UTF-16 units hold without
// parting a surrogate pair.
std::u16string cutToUnits(const std::u16string& text, size_t units)
{
    if (text.size() <= units)
        return text;
    size_t count = units;
    if (count > 0 && IsHighSurrogate(text[count - 1]))
        --count;
    return text.substr(0, count);
}

std::vector<std::string> splitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// What SQLite itself gives for one column of one row: the whole value and
// its first n characters.
struct SqliteText {
    std::string whole;
    std::string start;
};

std::map<int, std::map<int, SqliteText>> sqliteTexts(const std::string& path)
{
    std::map<int, std::map<int, SqliteText>> texts;
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const int length : DeclaredLengths) {
        const std::string column = textColumnName(length);
        const std::string sql = "SELECT id, " + column + ", substr(" + column + ", 1, " + std::to_string(length)
            + ") FROM texts ORDER BY id";
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            SqliteText& text = texts[sqlite3_column_int(statement, 0)][length];
            text.whole = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            text.start = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return texts;
}

std::string sqlQuoted(const std::u16string& text)
{
    std::string quoted = "'";
    for (const char c : ToUtf8(text)) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

class TextColumnLengthsTest : public ::testing::Test {
protected:
    // This process opens the report with its database side too.
    void SetUp() override
    {
        InstallSqliteQueryEngine();
        DBDataInterface::installMaker();
    }

    // A database with one text column per declared length and one row per
    // case, and a report showing the id and every column in its details.
    void makeReport()
    {
        std::string sql = "CREATE TABLE texts (id INTEGER PRIMARY KEY";
        for (const int length : DeclaredLengths)
            sql += ", " + textColumnName(length) + " VARCHAR(" + std::to_string(length) + ")";
        sql += ");";
        int id = 1;
        for (const TextLengthCase& each : TextLengthCases) {
            sql += "INSERT INTO texts VALUES (" + std::to_string(id++);
            for (const int length : DeclaredLengths)
                sql += ", " + sqlQuoted(each.make(static_cast<size_t>(length)));
            sql += ");";
        }
        ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(m_database, sql));
        ASSERT_EQ(RunLumora("new " + Quoted(m_report)).status, 0);
        const ProgramRun added = RunLumora("add-table " + Quoted(m_report) + " " + Quoted(m_database) + " texts");
        ASSERT_EQ(added.status, 0) << added.output;

        std::vector<std::string> columns = {"texts.id"};
        for (const int length : DeclaredLengths)
            columns.push_back("texts." + textColumnName(length));
        ASSERT_NO_FATAL_FAILURE(AddDetailFieldObjects(m_report, columns));
    }

    // The saved records `lumora run` prints: the field names' line, then
    // one line a record, tab-separated, by the record's id.
    std::map<int, std::map<std::string, std::string>> runRecords()
    {
        const ProgramRun done = RunLumoraSendingErrors("run " + Quoted(m_report) + " --records 100", "2>/dev/null");
        EXPECT_EQ(done.status, 0) << done.output;
        std::map<int, std::map<std::string, std::string>> records;
        std::vector<std::string> names;
        for (const std::string& line : splitText(done.output, '\n')) {
            if (line.find('\t') == std::string::npos || line.rfind("  ", 0) == 0)
                continue;
            const std::vector<std::string> values = splitText(line, '\t');
            if (names.empty()) {
                names = values;
                continue;
            }
            EXPECT_EQ(values.size(), names.size()) << line;
            std::map<std::string, std::string> record;
            for (size_t at = 0; at < values.size() && at < names.size(); ++at)
                record[names[at]] = values[at];
            records[std::stoi(record["{texts.id}"])] = record;
        }
        return records;
    }

    TemporaryFolder m_folder;
    TestModule m_module;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::string m_database = (m_folder.path() / "texts.sqlite").string();
    std::string m_report = (m_folder.path() / "texts.rpt").string();
};

TEST_F(TextColumnLengthsTest, RecordsHoldEveryTextUpToItsColumnsDeclaredLength)
{
    ASSERT_NO_FATAL_FAILURE(makeReport());
    const auto expected = sqliteTexts(m_database);
    const auto records = runRecords();
    ASSERT_EQ(records.size(), std::size(TextLengthCases));
    int id = 1;
    for (const TextLengthCase& each : TextLengthCases) {
        const auto record = records.find(id);
        ASSERT_NE(record, records.end()) << each.kind;
        for (const int length : DeclaredLengths) {
            SCOPED_TRACE(std::string(each.kind) + ", VARCHAR(" + std::to_string(length) + ")");
            const SqliteText& text = expected.at(id).at(length);
            const std::u16string whole = FromUtf8(text.whole);
            const auto shown = record->second.find("{texts." + textColumnName(length) + "}");
            ASSERT_NE(shown, record->second.end());
            if (whole.size() <= static_cast<size_t>(length)) {
                EXPECT_EQ(shown->second, text.whole) << "a value that fits comes out whole";
            } else if (FromUtf8(text.start).size() == static_cast<size_t>(length)) {
                EXPECT_EQ(shown->second, text.start) << "a longer value keeps its first characters";
            } else {
                // SQLite counts the pair as one character; the record
                // holds UTF-16 units and drops the half that does not fit.
                EXPECT_EQ(FromUtf8(shown->second), cutToUnits(whole, static_cast<size_t>(length)));
                EXPECT_LT(shown->second.size(), text.start.size());
            }
        }
        ++id;
    }
}

// The sample report of the products' pictures exported as CSV: its
// category column holds each product's whole category, as SQLite gives it.
TEST_F(TextColumnLengthsTest, TheSampleProductsExportWithTheirWholeCategories)
{
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const SampleReport* sample = FindSampleReport("product-pictures.rpt");
    ASSERT_NE(sample, nullptr);
    const std::string report = (m_folder.path() / "product-pictures.rpt").string();
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report)), 0u);
    const std::string csv = (m_folder.path() / "products.csv").string();
    const ProgramRun exported =
        RunLumoraSendingErrors("export " + Quoted(report) + " --format csv " + Quoted(csv), "2>/dev/null");
    ASSERT_EQ(exported.status, 0) << exported.output;

    std::vector<std::string> categories;
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, "SELECT category FROM products ORDER BY product_id", -1, &statement,
                  nullptr),
        SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        categories.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    ASSERT_FALSE(categories.empty());
    // Under the heading that names the column.
    categories.insert(categories.begin(), "products.category");

    std::ifstream in(csv);
    std::stringstream content;
    content << in.rdbuf();
    std::vector<std::string> exportedCategories;
    for (std::string line : splitText(content.str(), '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // The category is the third value, after the product's number and
        // name; no name holds a comma.
        const std::vector<std::string> values = splitText(line, ',');
        ASSERT_GT(values.size(), 2u) << line;
        exportedCategories.push_back(values[2]);
    }
    EXPECT_EQ(exportedCategories, categories);
}

} // namespace
