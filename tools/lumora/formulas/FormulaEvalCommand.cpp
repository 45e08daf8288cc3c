/*
 * Compiles a formula text, runs it once and prints the value as a single "kind: value" line.
 * EvaluateFormulaText checks the print date, opens the report or starts an empty document, and
 * readies its formula environment; evaluateIn then does the compiling, running and printing. The
 * fields the compiler found in the text go to a FormulaFieldValues, which serves as the
 * environment's data source only while the evaluator runs. The order matters: engines before
 * compiling, and held fields before evaluating.
 */
#include "tools/lumora/formulas/FormulaEvalCommand.h"

#include "formula/code/FLCodeBlock.h"
#include "formula/compiler/FLCompileRequest.h"
#include "formula/compiler/FLFormCompiler.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/interpreter/FLEvaluator.h"
#include "formula/interpreter/FLFieldFormulaCatalog.h"
#include "formula/interpreter/FLFormulaResult.h"
#include "formula/interpreter/FLRunnableFormula.h"
#include "formula/interpreter/FLVariableStore.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "tools/lumora/formulas/FormulaCommandErrors.h"
#include "tools/lumora/formulas/FormulaFieldValues.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The compiled text, run as a formula of no definition.
class TextFormula final : public FLRunnableFormula {
public:
    TextFormula(FLCodeBlock code, uint32_t length) : m_code(std::move(code)), m_length(length) {}

    const RDFieldDefinitionInterface* getDefinition() const override { return nullptr; }
    bool hasCode() const override { return !m_code.isEmpty(); }
    std::span<const uint8_t> getCode() const override { return m_code.getBytes(); }
    // Sized from the value length the compilation reported, not from the length of the text.
    uint32_t getStringCapacity() const override { return StringCapacityForLength(m_length); }
    bool convertsNullsToDefaults() const override { return false; }
    FLFormulaResult& getResult() override { return m_result; }

private:
    FLCodeBlock m_code;
    uint32_t m_length;
    FLFormulaResult m_result;
};

// The null marker is tested first because as a word it would otherwise be converted like an
// ordinary day number.
std::string dateText(uint32_t day)
{
    if (day == FLNullDateTimeWord)
        return "null date";
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfMonth = 0;
    DayNumberToDate(static_cast<int32_t>(day), year, month, dayOfMonth);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, dayOfMonth);
    return text;
}

std::string timeText(uint32_t seconds)
{
    if (seconds == FLNullDateTimeWord)
        return "null time";
    char text[32];
    // Seconds since midnight split into fields: 3661 gives 3661 / 3600 = 1, 61 % 60 = 1 and 3661 %
    // 60 = 1, so "01:01:01".
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The value as "kind: value".
std::string resultText(const FLFormulaResult& result)
{
    // Each case that cannot read its value breaks out of the switch, so an unreadable or missing
    // value ends as "null" like an unknown kind.
    double amount = 0;
    bool boolean = false;
    uint32_t first = 0;
    uint32_t second = 0;
    char number[64];
    switch (result.kind) {
    case FLEvalKind::Number:
    case FLEvalKind::Currency:
    case FLEvalKind::Integer:
        if (!result.readNumber(amount))
            break;
        // The number is read in hundredths: 1250 prints as 12.5. With %g trailing zeros are
        // dropped, so 1200 prints as 12, and an Integer result is labelled "number" as well.
        std::snprintf(number, sizeof number, "%.15g", amount / 100);
        return std::string(result.kind == FLEvalKind::Currency ? "currency: " : "number: ") + number;
    case FLEvalKind::Boolean:
        if (result.readBoolean(boolean))
            return std::string("boolean: ") + (boolean ? "True" : "False");
        break;
    case FLEvalKind::Date:
        if (result.readWord(0, first))
            return "date: " + dateText(first);
        break;
    case FLEvalKind::Time:
        if (result.readWord(0, first))
            return "time: " + timeText(first);
        break;
    case FLEvalKind::DateTime:
        if (result.readWord(0, first) && result.readWord(1, second))
            return "dateTime: " + dateText(first) + " " + timeText(second);
        break;
    case FLEvalKind::String:
        return "string: " + TerminalSafe(result.readString().view());
    default:
        break;
    }
    return "null";
}

// A day number for "YYYY-MM-DD"; false for anything else.
bool parsePrintDate(const std::string& text, int32_t& day)
{
    int year = 0;
    unsigned month = 0;
    unsigned dayOfMonth = 0;
    char rest = 0;
    // The trailing %c catches leftover text: "2024-01-05x" converts four items instead of three
    // and is refused. The month is tested before CalendarMonthLength is called with it, and the
    // four-character width keeps the year within int16_t.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &dayOfMonth, &rest) != 3 || year < 1
        || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > CalendarMonthLength(static_cast<int16_t>(year), static_cast<uint16_t>(month)))
        return false;
    day = DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(dayOfMonth));
    return true;
}

int evaluateIn(RDReportFormulaInterface& environment, const std::string& text, bool basic)
{
    FLFormCompiler compiler(&environment, nullptr);
    if (!compiler.init())
        return RefuseFormulaCommandForMemory();
    FormulaCompilation compilation;
    const FLCompileRequest request = FLCompileRequest::ofText(CString::FromUtf8(text), basic ? 1 : 0);
    // A compile error is this command's answer, so it goes to standard output with exit code 1;
    // only running out of memory takes the host's refusal path.
    if (const uint32_t status = compiler.compile(request, compilation)) {
        if (status == Status::MemoryFull)
            return RefuseFormulaCommandForMemory();
        std::printf("%s\n", DescribeFormulaError(status).c_str());
        return 1;
    }
    FLCodeBlock code;
    // Without a code buffer `code` stays empty, and TextFormula then answers false from hasCode.
    if (compilation.hasCodeBuffer && ReadCodeBlock(compilation.code, code) != Status::Ok)
        return RefuseFormulaCommandForMemory();
    TextFormula formula(std::move(code), compilation.valueLength);
    // The evaluator gets the addresses of the catalog and the variables, and the record refers to
    // evaluator and catalog. Declared in this order, each is destroyed before what it points to.
    FLFieldFormulaCatalog catalog;
    FLVariableValueTable variables;
    FLEvaluator evaluator(&environment, &catalog, &variables);
    if (!evaluator.initialize())
        return RefuseFormulaCommandForMemory();
    const bool caseSensitive = environment.isCaseSensitive();
    FormulaFieldValues record(evaluator, catalog, caseSensitive);
    // The formula fields the text names are compiled here, before the evaluator can ask the record
    // for their values.
    if (const uint32_t status = record.hold(compilation.fields)) {
        if (status == Status::MemoryFull)
            return RefuseFormulaCommandForMemory();
        std::printf("%s\n", DescribeFormulaError(status).c_str());
        return 1;
    }
    // The environment outlives this function but `record` is a local, so the pointer is taken back
    // right after the run, ahead of the status check. Were it cleared later, the error returns
    // below would leave it dangling.
    environment.setCurrentDataSource(&record);
    const uint32_t status = evaluator.evaluateFormula(formula, caseSensitive);
    environment.setCurrentDataSource(nullptr);
    if (status) {
        if (status == Status::MemoryFull)
            return RefuseFormulaCommandForMemory();
        std::printf("%s\n", DescribeFormulaError(status).c_str());
        return 1;
    }
    std::printf("%s\n", resultText(formula.getResult()).c_str());
    return 0;
}

} // namespace

int EvaluateFormulaText(const std::string& text, bool basic, const std::string& reportFile,
                        const std::string& printDate)
{
    // Stays -1 when no print date was given; the time part is passed as -1 in either case.
    int32_t day = -1;
    // Tested before the host and the document exist, so a mistyped date costs no report opening.
    if (!printDate.empty() && !parsePrintDate(printDate, day))
        return ReportUsageError("'" + TerminalSafe(printDate) + "' is no date of the form YYYY-MM-DD");
    // Declared before the document, so the document is destroyed while the host still lives.
    const ReportHost host;
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    // Without a report the text is compiled against a new document, which gives it a formula
    // environment all the same.
    if (reportFile.empty()) {
        if (!document->OnNewDocument())
            return RefuseFormulaCommandForMemory();
    } else if (const uint32_t status
               = document->openDocument(CString::FromUtf8(reportFile), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(reportFile, status);
        return 1;
    }
    RDReportFormulaInterface* environment = document->getFormulaInterface();
    if (!document->getReportDefinition() || !environment) {
        ReportCommandError("%s: the file holds no report definition", TerminalSafe(reportFile).c_str());
        return 1;
    }
    // The variables live in the report's engines, where the encoder finds them.
    if (!environment->getEngines()) {
        // Only done when the engines do not exist yet, so those a document already has are kept.
        if (const uint32_t status = environment->init(0)) {
            ReportHostFailure(reportFile.empty() ? std::string("formula eval") : reportFile, status);
            return 1;
        }
    }
    environment->setPrintDateTime(day, -1);
    const int exitCode = evaluateIn(*environment, text, basic);
    // Output is buffered, so a full disk or closed pipe may show only at the flush; a failed flush
    // turns exit code 0 into 1.
    return std::fflush(stdout) == 0 ? exitCode : 1;
}
