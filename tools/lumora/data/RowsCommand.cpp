/*
 * Runs the `rows` command: it opens a report read-only, reads a range of its records through the
 * IReport automation interface and prints them as text. Control passes from checking the numbers,
 * through opening the document and answering its parameters, to the SQL text and then the one
 * GetNextRows call, whose array is printed cell by cell. The order matters: the reading must be
 * installed before a data source is made, and the answers must be in place before the report is
 * read. Usage errors return what ReportUsageError gives, other failures return 1, and the SQL
 * lines may already be printed when reading the rows fails.
 */
#include "tools/lumora/data/RowsCommand.h"

#include "data/parameters/DSParameterPromptDialog.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/OleDates.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/ParameterCommands.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "typelib/Lumora/IReport.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The most rows one run asks for.
constexpr long RowsCommandMaxCount = 100000;

// A whole number from `lowest` to `highest`; -1 for anything else.
long rowsNumber(const std::string& text, long lowest, long highest)
{
    // strtol stops at the first character it can't use, so the text counts only if the stop is at
    // its end: "12" gives 12, while "12x" and "" give -1. Callers must keep `lowest` at 0 or
    // above, or -1 could also be a valid number.
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    const bool whole = !text.empty() && end != text.c_str() && *end == '\0';
    return whole && number >= lowest && number <= highest ? number : -1;
}

// "lumora: rows: FILE: WHAT failed: DESCRIPTION (0xHRESULT)": the
// description of the error information the member left, else (GetNextRows
// leaves none) the engine's message of what went wrong.
void reportRowsFailure(const std::string& file, const char* what, HRESULT result)
{
    // GetErrorInfo hands over the thread's error object and clears it, so the description can be
    // fetched once and the object must be released here. The comparison is with S_OK because
    // S_FALSE, which means there is no object, would pass a SUCCEEDED test.
    CString message;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description)
            message = CString(description);
        SysFreeString(description);
        info->Release();
    }
    if (message.IsEmpty())
        GetRootCauseMessage(GetCurrentError(), message);
    // Without any message the text closes up to "WHAT failed (0x80004005)", with no stray colon.
    const std::string detail = message.IsEmpty() ? std::string() : ": " + TerminalSafeMessage(message.ToUtf8());
    ReportCommandError("%s: %s failed%s (0x%08X)", TerminalSafe(file).c_str(), what, detail.c_str(),
        static_cast<unsigned>(result));
}

// The installed parameter dialog for as long as the command runs.
class RowsPromptScope {
public:
    // Installing a dialog returns the one before it, which the destructor puts back. The dialog is
    // held by address, so it must be declared before the scope and so outlive it.
    explicit RowsPromptScope(IDSParameterPromptDialog& dialog) : m_previous(SetParameterPromptDialog(&dialog)) {}
    ~RowsPromptScope() { SetParameterPromptDialog(m_previous); }
    RowsPromptScope(const RowsPromptScope&) = delete;
    RowsPromptScope& operator=(const RowsPromptScope&) = delete;

private:
    IDSParameterPromptDialog* m_previous;
};

// Fifteen significant digits print 0.1 as "0.1" and not as 0.10000000000000001; numbers that
// differ only beyond the fifteenth digit look the same. The longest result, with sign, point and
// exponent, fits the buffer easily.
std::string rowsNumberText(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// "2021-03-27", with " 12:30:00" when the date has a time of day.
std::string rowsDateText(DATE date)
{
    // The conversion refuses a date outside its range, which prints as "?". 44282.5 gives
    // "2021-03-27 12:00:00", and 44282 gives the day alone, so a time of exactly midnight can't be
    // told from no time.
    SYSTEMTIME parts{};
    if (!VariantTimeToSystemTime(date, &parts))
        return "?";
    char text[40];
    if (parts.wHour == 0 && parts.wMinute == 0 && parts.wSecond == 0)
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", parts.wYear, parts.wMonth, parts.wDay);
    else
        std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", parts.wYear, parts.wMonth, parts.wDay,
            parts.wHour, parts.wMinute, parts.wSecond);
    return text;
}

// One element as "TYPE VALUE": the variant type's name and its value.
std::string rowsCellText(const VARIANT& cell)
{
    // Types without a case of their own print their number and no value, so a currency variant
    // would appear as "VT 6". A new case needs the matching member of the union, since the others
    // hold unrelated bytes.
    switch (cell.vt) {
    case VT_EMPTY:
        return "VT_EMPTY";
    case VT_UI1:
        return "VT_UI1 " + std::to_string(cell.bVal);
    case VT_I2:
        return "VT_I2 " + std::to_string(cell.iVal);
    case VT_I4:
        return "VT_I4 " + std::to_string(cell.lVal);
    case VT_R8:
        return "VT_R8 " + rowsNumberText(cell.dblVal);
    case VT_BOOL:
        return std::string("VT_BOOL ") + (cell.boolVal ? "true" : "false");
    case VT_DATE:
        return "VT_DATE " + rowsNumberText(cell.date) + " (" + rowsDateText(cell.date) + ")";
    // The length comes from the BSTR itself, so embedded null characters don't cut the text short.
    // A null BSTR has length 0 and prints as empty text.
    case VT_BSTR:
        return "VT_BSTR "
            + TerminalSafe(std::u16string_view(cell.bstrVal ? cell.bstrVal : u"", SysStringLen(cell.bstrVal)),
                Backslash::Doubled);
    default:
        return "VT " + std::to_string(cell.vt);
    }
}

// The rows filled of the two-dimensional array, one line a row, the cells
// tab-separated.
bool printRows(const VARIANT& rows, LONG filled)
{
    // Nothing but a two-dimensional array of variants is accepted, because the loop below reads
    // each element into a VARIANT.
    if (rows.vt != (VT_ARRAY | VT_VARIANT) || !rows.parray || SafeArrayGetDim(rows.parray) != 2)
        return false;
    // SafeArray dimensions are numbered from 1, so dimension 2 is the columns. The bound is
    // inclusive, hence the `<=` below: a bound of 3 means four columns. Rows are limited by
    // `filled` and not by the array's own bound.
    LONG lastColumn = -1;
    if (FAILED(SafeArrayGetUBound(rows.parray, 2, &lastColumn)))
        return false;
    for (LONG row = 0; row < filled; ++row) {
        std::string line;
        for (LONG column = 0; column <= lastColumn; ++column) {
            const LONG at[] = {row, column};
            VARIANT cell;
            VariantInit(&cell);
            // SafeArrayGetElement makes a copy of the element, so each cell is cleared after use;
            // the array stays whole and is freed by the caller.
            if (FAILED(SafeArrayGetElement(rows.parray, at, &cell)))
                return false;
            line += (column ? "\t" : "") + rowsCellText(cell);
            VariantClear(&cell);
        }
        std::printf("%s\n", line.c_str());
    }
    return true;
}

// Each statement of the SQL text on a line of its own.
void printSqlText(const std::u16string& text)
{
    // Statements are split at an empty line, four characters long. In "A\r\n\r\nB" the first ends
    // at 1 and the next starts at 5. Separators that follow each other leave an empty piece, which
    // is skipped, and the last statement needs no separator after it.
    constexpr std::u16string_view separator = u"\r\n\r\n";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::u16string::npos)
            end = text.size();
        if (end > start)
            std::printf("sql: %s\n", TerminalSafe(std::u16string_view(text).substr(start, end - start)).c_str());
        start = end + separator.size();
    }
}

int rows(const CommandArguments& arguments)
{
    const std::string& file = arguments.operand(0);
    // Record numbers start at 1 here and are passed to GetNextRows unchanged.
    long first = 1;
    if (arguments.has("--first")) {
        first = rowsNumber(arguments.value("--first"), 1, INT32_MAX);
        if (first < 0)
            return ReportUsageError("--first needs a whole number of at least 1, not '" + arguments.value("--first")
                + "'");
    }
    long count = 10;
    if (arguments.has("--count")) {
        // 0 is allowed and still prints the SQL text, followed by a count line without rows.
        count = rowsNumber(arguments.value("--count"), 0, RowsCommandMaxCount);
        if (count < 0)
            return ReportUsageError("--count needs a whole number from 0 to " + std::to_string(RowsCommandMaxCount)
                + ", not '" + arguments.value("--count") + "'");
    }
    // This affects only data sources made from now on, so it has to come before the report is
    // opened and read.
    InstallQueryReadings();
    ReportHost host;
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(file, status);
        return 1;
    }
    // The answers are checked against the opened document, so they can't be taken earlier. One
    // that doesn't fit is a usage error, unlike a report that fails to open.
    HeadlessParameterPromptDialog answers;
    std::string problem;
    if (!SupplyParameterAnswers(*document, arguments.values("--param"), answers, problem))
        return ReportUsageError(problem);
    const RowsPromptScope prompting(answers);
    // Declared after the document, the prompt scope and the host, so that the interface is
    // released before any of them is destroyed.
    ComPtr<IReport> report;
    HRESULT result = document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out()));
    if (FAILED(result)) {
        reportRowsFailure(file, "IReport", result);
        return 1;
    }
    if (arguments.has("--sql")) {
        const CString given = CString::FromUtf8(arguments.value("--sql"));
        // The allocation returns null only when memory runs out, which is reported as a failure of
        // SQLQueryString. SysFreeString accepts null, so one call serves both outcomes.
        BSTR text = SysAllocStringLen(given.GetString(), static_cast<UINT>(given.GetLength()));
        result = text ? report->put_SQLQueryString(text) : E_OUTOFMEMORY;
        SysFreeString(text);
        if (FAILED(result)) {
            reportRowsFailure(file, "SQLQueryString", result);
            return 1;
        }
    }
    // Read back after any --sql text was set, so the printed statement is the one the report now
    // gives and not the argument as typed.
    BSTR sql = nullptr;
    result = report->get_SQLQueryString(&sql);
    if (FAILED(result)) {
        reportRowsFailure(file, "SQLQueryString", result);
        return 1;
    }
    printSqlText(std::u16string(sql ? sql : u"", SysStringLen(sql)));
    SysFreeString(sql);
    // `filled` goes in as the number of rows wanted and comes back as the number delivered. With
    // 10 wanted and 3 delivered, the last line is "rows: 3 of 10".
    LONG filled = static_cast<LONG>(count);
    VARIANT rowset;
    VariantInit(&rowset);
    result = report->GetNextRows(static_cast<LONG>(first), &filled, &rowset);
    if (FAILED(result)) {
        VariantClear(&rowset);
        // The SQL lines are flushed first so that they come before the error message when both
        // streams go to the same place.
        std::fflush(stdout);
        reportRowsFailure(file, "GetNextRows", result);
        return 1;
    }
    const bool printed = printRows(rowset, filled);
    VariantClear(&rowset);
    if (!printed) {
        ReportCommandError("%s: GetNextRows gave no table of rows", TerminalSafe(file).c_str());
        return 1;
    }
    std::printf("rows: %ld of %ld\n", static_cast<long>(filled), count);
    // Output may still be buffered, so a failed write can show up only at this flush; it makes the
    // command return 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& RowsCommands()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. The help text repeats the defaults of rows() and the limit in
    // RowsCommandMaxCount as plain words, so a change to either must be made here as well.
    static const std::vector<HostCommand> commands = {
        {"rows", "REPORT", {{"--first", "N"}, {"--count", "M"}, {"--sql", "TEXT"}, {"--param", "NAME=VALUE", true}},
            "Read the rows of the report REPORT through its automation face, as a host of the engine reads them "
            "(GetNextRows): M rows (10 unless --count says, at most 100000) from record N on (1 the first, unless "
            "--first says). --sql first gives the report the SQL text TEXT (SQLQueryString): each of its FROM, "
            "WHERE and ORDER BY clauses that differs from the report's own takes its place from then on, the "
            "report's record selection is cleared, and a clause that could end the statement, add another or hide "
            "its rest (a ';', a comment, a parameter marker, parentheses that do not pair) fails the read; the "
            "statement reads only. The parameters take the answers given (each --param as lumora params takes it, "
            "the others their remembered or default values). Prints the SQL text in use (\"sql: STATEMENT\"), "
            "then one line a row: each value as its variant type and value, tab-separated (VT_BSTR text, VT_R8 "
            "numbers and currency, VT_DATE dates as the OLE date and the day it is, VT_EMPTY for a null or a "
            "value without a variant form); the columns are the database fields the report uses, table by table, "
            "then the formulas it uses. A last line counts the rows filled (\"rows: N of M\").",
            rows, CommandOutput{.inputs = {0}}, CommandDatabases::Connects},
    };
    return commands;
}
