// The report's rows, records and SQL text through its IReport face and the
// printing supervisor, on the sample report of orders by country, read as
// the host reads them (its readings of the report's query installed): the
// rows of a request against SQLite's own answers, the SQL text put back
// unchanged or with a new WHERE clause, a clause that would add a
// statement, reading every record, and `lumora rows` against `lumora run`.
#include "automation/pages/CMPrintingSupervisor.h"
#include "data/parameters/DSParameterPromptDialog.h"
#include "data/sources/source/DSDataSource.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/document/CSDoc.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The order of four lines in the sample database.
constexpr const char16_t* RowsFourLineWhere = u" WHERE \"orders\".\"order_id\" = 1678";

// Takes over the BSTR and frees it, so the caller must not use it again. The copy goes by the
// stored length rather than up to a terminator, and a null BSTR comes out as an empty string,
// since its length is 0.
std::u16string rowsTextOf(BSTR text)
{
    std::u16string copy(text ? text : u"", SysStringLen(text));
    SysFreeString(text);
    return copy;
}

// The SQL text with its WHERE clause replaced by `where` (the ORDER BY
// kept), as a host edits the text it got.
std::u16string rowsWithWhere(const std::u16string& text, const std::u16string& where)
{
    // The text must hold both clauses, with no line break before ORDER BY. "SELECT a FROM t WHERE
    // x ORDER BY a" and its closing line breaks become "SELECT a FROM t", then `where`, then "
    // ORDER BY a". The line breaks are dropped, so the result is not yet what the report gives
    // back. Without an ORDER BY the last substr would throw.
    const size_t whereAt = text.find(u" WHERE ");
    const size_t orderAt = text.find(u" ORDER BY ");
    const size_t end = text.find(u"\r\n");
    return text.substr(0, whereAt) + where + text.substr(orderAt, end - orderAt);
}

// The string stays the caller's across the put, so it is freed here whatever the result. The
// length is passed along so that the text is not cut at an embedded null.
HRESULT rowsPutSql(IReport& report, const std::u16string& text)
{
    BSTR given = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    const HRESULT result = report.put_SQLQueryString(given);
    SysFreeString(given);
    return result;
}

// Empty parts between separators are kept, but a separator at the very end adds none: "a\t\tb\t"
// gives "a", "" and "b". Printed text that ends in a line break therefore yields just its lines,
// which the exact line counts below rely on.
std::vector<std::string> rowsSplit(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Drives the report through IReport in this process, on a freshly written sample report for each
// test. Edits are made to the open document alone; no test here saves it.
class ReportRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_file.string())), 0u);
        // A command run installs the host's engine in this process.
        std::string printed;
        ASSERT_EQ(RunCommandLineInProcess({"lumora", "run", m_file.string(), "--dummy"}, printed), 0) << printed;
        // These readings are installed for the process, not for one document. A test that swaps
        // them for others has to call this again before it ends.
        InstallQueryReadings();
        m_document = MakeHostDocument();
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(m_file.string()), CSDoc::OpenReadOnlyDenyWrite, FALSE),
            0u);
        ASSERT_EQ(m_document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(m_report.out())), S_OK);
    }
    void TearDown() override
    {
        // The interface was obtained from the document, so it is let go while the document still
        // exists.
        m_report.reset();
        m_document.reset();
    }

    std::u16string sqlText()
    {
        // rowsTextOf frees the string the getter allocates, so each call leaves nothing to
        // release.
        BSTR text = nullptr;
        EXPECT_EQ(m_report->get_SQLQueryString(&text), S_OK);
        return rowsTextOf(text);
    }
    CMPrintingSupervisor& supervisor()
    {
        CMPrintingSupervisor* made = nullptr;
        EXPECT_EQ(m_document->getPrintingSupervisor(&made), S_OK);
        return *made;
    }
    // Hands out a reference to the formula's current text. A test that compares it across a change
    // must take a copy first.
    const CString& recordSelection() const
    {
        return m_document->getReportDefinition()
            ->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection)
            ->getFormulaText();
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // The order of these members matters: the registry folder and the report path are built from
    // m_folder, the variable is set before m_host is made, and the document is declared after the
    // host so that it is destroyed before it.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::filesystem::path m_file = m_folder.path() / "orders.rpt";
    ReportHost m_host;
    std::unique_ptr<RDReportDocument> m_document;
    ComPtr<IReport> m_report;
};

TEST_F(ReportRowsTest, TheSameSqlTextChangesNothing)
{
    const std::u16string text = sqlText();
    ASSERT_NE(text.find(u"SELECT "), std::u16string::npos);
    // The text ends in two line breaks; rowsWithWhere cuts at the first of them.
    EXPECT_EQ(text.substr(text.size() - 4), u"\r\n\r\n");
    // Copied by value, because a reference would follow the formula and the comparison after the
    // put would then prove nothing.
    const CString selection = recordSelection();
    ASSERT_FALSE(selection.IsEmpty());
    EXPECT_EQ(rowsPutSql(*m_report, text), S_OK);
    EXPECT_FALSE(m_document->IsModified());
    EXPECT_EQ(recordSelection(), selection);
    EXPECT_EQ(sqlText(), text);
}

TEST_F(ReportRowsTest, ANewWhereClauseSelectsTheRowsOfFourRecordsInTenRows)
{
    const std::u16string changed = rowsWithWhere(sqlText(), RowsFourLineWhere);
    ASSERT_EQ(rowsPutSql(*m_report, changed), S_OK);
    // A changed WHERE clause takes the place of the record selection formula, which is left empty,
    // and marks the document modified. Putting back equal text does neither.
    EXPECT_TRUE(recordSelection().IsEmpty());
    EXPECT_TRUE(m_document->IsModified());
    // The getter does not return the edited text literally: it puts the condition in parentheses
    // and ends the text with two line breaks again, which `changed` lacks.
    EXPECT_EQ(sqlText(), changed.substr(0, changed.find(u" WHERE ")) + u" WHERE (\"orders\".\"order_id\" = 1678)"
            + changed.substr(changed.find(u" ORDER BY ")) + u"\r\n\r\n");

    // The count goes in as the rows wanted and comes back as the rows filled: 10 in, 4 out.
    LONG count = 10;
    VARIANT rows;
    ASSERT_EQ(m_report->GetNextRows(1, &count, &rows), S_OK);
    // A VT_DATE counts days from 30 December 1899, so subtracting that day's Julian number gives
    // the same scale; 1 January 1900 would be 2. All four lines belong to one order and so share
    // one date.
    const auto lines = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT line_number, julianday(o.order_date) - julianday('1899-12-30') FROM order_lines AS l "
        "JOIN orders AS o ON o.order_id = l.order_id WHERE o.order_id = 1678 ORDER BY line_number");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(rows.vt, VT_ARRAY | VT_VARIANT);
    LONG lastRow = 0;
    LONG lastColumn = 0;
    ASSERT_EQ(SafeArrayGetUBound(rows.parray, 1, &lastRow), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(rows.parray, 2, &lastColumn), S_OK);
    // The array keeps the size asked for, not the size filled: ten rows with indexes 0 to 9, of
    // which 4 to 9 hold only empty cells.
    EXPECT_EQ(lastRow, 9);
    for (LONG row = 0; row <= lastRow; ++row) {
        bool hasDate = false;
        bool hasOrder = false;
        for (LONG column = 0; column <= lastColumn; ++column) {
            // Dimension 1 runs over the rows and dimension 2 over the columns. The columns are
            // told apart by type and value below, so their order is not assumed.
            const LONG at[] = {row, column};
            VARIANT cell;
            ASSERT_EQ(SafeArrayGetElement(rows.parray, at, &cell), S_OK);
            if (row >= 4) {
                EXPECT_EQ(cell.vt, VT_EMPTY) << "row " << row + 1 << " is beyond the records";
            } else if (cell.vt == VT_DATE) {
                hasDate = true;
                EXPECT_EQ(cell.date, std::stod(lines[static_cast<size_t>(row)][1]));
            } else if (cell.vt == VT_I4 && cell.lVal == 1678) {
                hasOrder = true;
            }
            // SafeArrayGetElement copies the cell, so each copy is cleared apart from the array
            // itself.
            VariantClear(&cell);
        }
        // Both flags must be set on the four filled rows and on none of the six after them.
        EXPECT_EQ(hasDate, row < 4);
        EXPECT_EQ(hasOrder, row < 4);
    }
    VariantClear(&rows);
    EXPECT_EQ(supervisor().getProgress(), lmPrintingCompleted);
}

TEST_F(ReportRowsTest, AFormulaNoReportObjectUsesGetsNoColumn)
{
    // Starts from -1 so that a bound that cannot be read counts as no columns. The bound is
    // zero-based: an upper bound of 9 means 10 columns.
    const auto columnsOfOneRow = [this]() {
        LONG count = 1;
        VARIANT rows;
        EXPECT_EQ(m_report->GetNextRows(1, &count, &rows), S_OK);
        LONG lastColumn = -1;
        EXPECT_EQ(SafeArrayGetUBound(rows.parray, 2, &lastColumn), S_OK);
        VariantClear(&rows);
        return lastColumn + 1;
    };
    const LONG before = columnsOfOneRow();
    // Nine database fields the report uses and its one formula that an
    // object shows ({@Amount}); its group order formulas show nowhere.
    EXPECT_EQ(before, 10);
    auto* fields = dynamic_cast<RDFieldManager*>(m_document->getReportDefinition()->getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDFormulaFieldDefinition* unused = nullptr;
    ASSERT_EQ(fields->createFormulaField(CString(u"Unused"), unused, 0), 0u);
    // The formula gets a text of its own, but no object showing it is placed on the report, so the
    // column count has to stay the same.
    unused->setFormulaText(CString(u"1 + 1"), 0);
    EXPECT_EQ(columnsOfOneRow(), before);
}

TEST_F(ReportRowsTest, ARequestBeyondTheRecordsOrWithBadArgumentsFillsNone)
{
    LONG count = 3;
    VARIANT rows;
    // Starting past the last record is no error: the call succeeds, reports 0 rows and still hands
    // back an array, which has to be cleared.
    ASSERT_EQ(m_report->GetNextRows(100000, &count, &rows), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rows.vt, VT_ARRAY | VT_VARIANT);
    VariantClear(&rows);

    count = -1;
    EXPECT_EQ(m_report->GetNextRows(1, &count, &rows), E_INVALIDARG);
    EXPECT_EQ(rows.vt, VT_EMPTY);
    // 1 << 30 is 1,073,741,824 rows, a positive count that is refused just like a negative one.
    count = 1 << 30;
    EXPECT_EQ(m_report->GetNextRows(1, &count, &rows), E_INVALIDARG);
    // A null count is told apart from a bad count by its result code, and the rows are still left
    // empty.
    EXPECT_EQ(m_report->GetNextRows(1, nullptr, &rows), E_POINTER);
    EXPECT_EQ(rows.vt, VT_EMPTY);
    count = 1;
    EXPECT_EQ(m_report->GetNextRows(1, &count, nullptr), E_POINTER);
}

TEST_F(ReportRowsTest, AClauseThatWouldAddAStatementNeverReachesTheDatabase)
{
    const auto before = ReadSqliteRows(LUMORA_SAMPLE_DATABASE, "SELECT COUNT(*) FROM order_lines");
    const std::u16string changed = rowsWithWhere(sqlText(), u" WHERE 1; DELETE FROM \"order_lines\"");
    // The put itself succeeds; the added statement is turned down only when rows are requested,
    // which is why the failure is expected from GetNextRows.
    ASSERT_EQ(rowsPutSql(*m_report, changed), S_OK);
    LONG count = 5;
    VARIANT rows;
    EXPECT_EQ(m_report->GetNextRows(1, &count, &rows), E_FAIL);
    VariantClear(&rows);
    EXPECT_EQ(supervisor().getProgress(), lmPrintingFailed);
    // An unchanged line count shows that the DELETE did not run, beyond the error code alone.
    EXPECT_EQ(ReadSqliteRows(LUMORA_SAMPLE_DATABASE, "SELECT COUNT(*) FROM order_lines"), before);
}

TEST_F(ReportRowsTest, ReadRecordsKeepsTheFirstPassCounters)
{
    ASSERT_EQ(m_report->ReadRecords(), S_OK);
    const auto selected = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT COUNT(*) FROM order_lines AS l JOIN orders AS o ON o.order_id = l.order_id "
        "WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = 2021");
    CMPrintingSupervisor& reader = supervisor();
    EXPECT_EQ(reader.getProgress(), lmPrintingCompleted);
    // ReadSqliteRows gives its values as text, so the counter is turned into text for the
    // comparison.
    EXPECT_EQ(std::to_string(reader.getRecordsSelected()), selected.at(0).at(0));
    // Records that the selection drops may still count as read, so the two counters need not be
    // equal. Nothing counts as printed, since only the first pass is run.
    EXPECT_GE(reader.getRecordsRead(), reader.getRecordsSelected());
    EXPECT_EQ(reader.getRecordsPrinted(), 0u);
    EXPECT_EQ(m_report->DiscardSavedData(), S_OK);
    // The supervisor reference taken before the discard is used again here, and now reports that
    // the parameters must be given anew.
    EXPECT_TRUE(reader.areParametersPending());
}

TEST_F(ReportRowsTest, ReadRecordsAfterDiscardSavedDataAsksForTheParametersAgain)
{
    HeadlessParameterPromptDialog answers;
    // The dialog is installed by pointer and `answers` is local, so the previous one must be back
    // before the test ends. The results are gathered first and checked after that.
    IDSParameterPromptDialog* previous = SetParameterPromptDialog(&answers);
    const HRESULT read = m_report->ReadRecords();
    // The list of questions keeps growing across both reads, so its size is noted here; the second
    // read must push it higher.
    const size_t asked = answers.asked().size();
    const HRESULT discarded = m_report->DiscardSavedData();
    const HRESULT readAgain = m_report->ReadRecords();
    SetParameterPromptDialog(previous);
    EXPECT_EQ(read, S_OK);
    EXPECT_EQ(discarded, S_OK);
    EXPECT_EQ(readAgain, S_OK);
    EXPECT_GE(asked, 1u) << "the report's parameter was asked for";
    EXPECT_GT(answers.asked().size(), asked) << "and asked for again once the saved data went";
}

TEST_F(ReportRowsTest, ReadRecordsWhoseFirstPassDoesNotFinishFails)
{
    // A data source given nothing to read never finishes its pass.
    InstallReadingDataSources(nullptr);
    const HRESULT result = m_report->ReadRecords();
    // Restored before the checks, so that later tests find the usual readings.
    InstallQueryReadings();
    // The message number is added in unsigned arithmetic, as the base does not fit a signed 32-bit
    // value, and the sum is then cast to HRESULT.
    EXPECT_EQ(result, static_cast<HRESULT>(0x80040200u + CMPrintingSupervisor::FirstPassNotFinishedMessage));
    EXPECT_EQ(supervisor().getProgress(), lmPrintingFailed);
}

// Runs whole command lines and judges them by exit status and printed text; it opens no document
// itself.
class RowsCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_file.string())), 0u);
    }
    // Puts the program name in front, as the first word of a command line, and returns the exit
    // status.
    int lumora(std::vector<std::string> words, std::string& printed)
    {
        words.insert(words.begin(), "lumora");
        return RunCommandLineInProcess(std::move(words), printed);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::filesystem::path m_file = m_folder.path() / "orders.rpt";
};

TEST_F(RowsCommandTest, TenRowsHoldTheValuesOfTheRunsFirstTenRecords)
{
    std::string ran;
    ASSERT_EQ(lumora({"run", m_file.string(), "--records", "10"}, ran), 0) << ran;
    const std::vector<std::string> runLines = rowsSplit(ran, '\n');
    // Whatever the run prints before its column header is skipped; the header is known by its
    // first field name.
    size_t header = 0;
    while (header < runLines.size() && runLines[header].rfind("{customers.country}", 0) != 0)
        ++header;
    // Makes sure ten record lines follow the header: with the header at index 3 they are 4 to 13,
    // so at least 14 lines are needed.
    ASSERT_LT(header + 10, runLines.size());

    std::string printed;
    ASSERT_EQ(lumora({"rows", m_file.string(), "--first", "1", "--count", "10"}, printed), 0) << printed;
    const std::vector<std::string> lines = rowsSplit(printed, '\n');
    // One line for the SQL text, ten rows and the closing count.
    ASSERT_EQ(lines.size(), 12u) << printed;
    EXPECT_EQ(lines[0].rfind("sql: SELECT ", 0), 0u);
    EXPECT_EQ(lines[11], "rows: 10 of 10");
    for (size_t row = 0; row < 10; ++row) {
        const std::vector<std::string> record = rowsSplit(runLines[header + 1 + row], '\t');
        const std::vector<std::string> cells = rowsSplit(lines[1 + row], '\t');
        SCOPED_TRACE(lines[1 + row]);
        // Country, company and product are the same texts either way.
        for (size_t field : {0u, 1u, 5u})
            EXPECT_NE(std::find(cells.begin(), cells.end(), "VT_BSTR " + record.at(field)), cells.end());
        // The date is checked by its type alone, not against the text that `run` prints.
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const std::string& cell) {
            return cell.rfind("VT_DATE ", 0) == 0;
        }));
    }
}

TEST_F(RowsCommandTest, AStatementThatSelectsNothingPrintsNoRow)
{
    std::string printed;
    ASSERT_EQ(lumora({"rows", m_file.string(), "--count", "1"}, printed), 0) << printed;
    // The first run only serves to get the statement; substr(5) drops the "sql: " label.
    std::string statement = rowsSplit(printed, '\n').at(0).substr(5);
    // Cutting at WHERE takes the ORDER BY away too, so the statement ends in the new condition.
    statement = statement.substr(0, statement.find(" WHERE ")) + " WHERE 0";
    ASSERT_EQ(lumora({"rows", m_file.string(), "--first", "1", "--count", "10", "--sql", statement}, printed), 0)
        << printed;
    const std::vector<std::string> lines = rowsSplit(printed, '\n');
    // Rows beyond the records are not printed, though ten were asked for: only the SQL text and
    // the count remain.
    ASSERT_EQ(lines.size(), 2u) << printed;
    EXPECT_EQ(lines[0], "sql: " + statement.substr(0, statement.find(" WHERE ")) + " WHERE (0)");
    EXPECT_EQ(lines[1], "rows: 0 of 10");
}

TEST_F(RowsCommandTest, BadNumbersAreUsageErrors)
{
    std::string printed;
    // Rows are numbered from 1, so 0 is no valid first row. The counts cover a negative number, a
    // word and a number that is too large.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"rows", m_file.string(), "--first", "0"},
             {"rows", m_file.string(), "--count", "-1"},
             {"rows", m_file.string(), "--count", "many"},
             {"rows", m_file.string(), "--count", "100001"},
         }) {
        SCOPED_TRACE(words.at(2) + " " + words.at(3));
        EXPECT_EQ(lumora(words, printed), 2);
    }
}

} // namespace
