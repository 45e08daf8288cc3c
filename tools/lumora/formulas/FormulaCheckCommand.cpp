/*
 * Compiles one formula text, alone or against a report's fields, and prints the type, length,
 * flags, fields and variables found, or the first error. CheckFormulaText chooses the formula
 * environment; with a report it first walks the report's own formulas through listReportFormula
 * and then compiles the text with checkIn in the same environment. Only the text decides the exit
 * code: a report formula that fails is listed with its error and the walk goes on to the text.
 * Errors are passed along as the current error, which is cleared as each one is described.
 */
#include "tools/lumora/formulas/FormulaCheckCommand.h"

#include "formula/compiler/FLCompileRequest.h"
#include "formula/compiler/FLFormCompiler.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "tools/lumora/formulas/FormulaCommandErrors.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Types without a case print as "other", so a result is listed whatever its type.
const char* fieldTypeName(int32_t fieldType)
{
    switch (fieldType) {
    case RDFieldDefinitionInterface::NumberType: return "number";
    case RDFieldDefinitionInterface::CurrencyType: return "currency";
    case RDFieldDefinitionInterface::BooleanType: return "boolean";
    case RDFieldDefinitionInterface::DateType: return "date";
    case RDFieldDefinitionInterface::TimeType: return "time";
    case RDFieldDefinitionInterface::StringType: return "string";
    case RDFieldDefinitionInterface::DateTimeType: return "dateTime";
    default: return "other";
    }
}

// Whatever is neither shared nor global is shown as local.
const char* scopeName(uint32_t scope)
{
    switch (scope) {
    case FLScope::Shared: return "shared";
    case FLScope::Global: return "global";
    default: return "local";
    }
}

// Prints the names of the nonzero flags in the order of the table, not in the order the formula
// uses them: with readsRecords and usesMemoFields set, the line is "flags: readsRecords
// usesMemoFields".
void printFlags(const FLCompileFlags& flags)
{
    const struct {
        uint16_t value;
        const char* name;
    } named[] = {
        {flags.readsRecords, "readsRecords"},
        {flags.usesSummaries, "usesSummaries"},
        {flags.usesRunningTotals, "usesRunningTotals"},
        {flags.printsRecords, "printsRecords"},
        {flags.usesParameters, "usesParameters"},
        {flags.usesPreviousOrNext, "usesPreviousOrNext"},
        {flags.usesCurrentDateTime, "usesCurrentDateTime"},
        {flags.comparesStrings, "comparesStrings"},
        {flags.usesDefaultAttribute, "usesDefaultAttribute"},
        {flags.usesCurrentFieldValue, "usesCurrentFieldValue"},
        {flags.usesToWords, "usesToWords"},
        {flags.usesAlerts, "usesAlerts"},
        {flags.usesTotalPageCount, "usesTotalPageCount"},
        {flags.usesMemoFields, "usesMemoFields"},
        {flags.usesPrintTimeSpecialFields, "usesPrintTimeSpecialFields"},
    };
    std::string line = "flags:";
    for (const auto& flag : named) {
        if (flag.value)
            line += std::string(" ") + flag.name;
    }
    // The line still equals its label when no flag was set, which is how "none" is chosen; the
    // field and variable lists use the same test.
    std::printf("%s\n", line == "flags:" ? "flags: none" : line.c_str());
}

// Compiles a formula of the report through the entry of its use kind and
// lists its result or its first error; formulas it refers to compile on
// demand and keep their results.
uint32_t listReportFormula(RDFieldDefinitionInterface* formula, void* environment)
{
    // Every path returns 0, so neither a missing formula nor one that fails to compile is handed
    // to the walk as an error.
    if (!formula)
        return 0;
    const std::string name = TerminalSafe(formula->getFormulaName().view());
    // The pointer went in as void*, which keeps no type. It must come back as exactly
    // FLFormulaInterface*, the type CheckFormulaText converts to before passing it; a cast to
    // another class could give a wrong address.
    FLFormCompiler compiler(static_cast<FLFormulaInterface*>(environment), nullptr);
    FormulaCompilation compilation;
    const FLCompileRequest request = FLCompileRequest::of(*formula);
    // A compiler that could not be set up is treated as one more status, so the formula still gets
    // its line.
    const uint32_t status = compiler.init()
        ? compiler.compileThrough(request.entry(), request, request.valueType, compilation)
        : ReportError(Status::MemoryFull);
    if (status) {
        // Describing the error also clears it, so it cannot be taken for the error of the next
        // formula.
        std::printf("%s: %s\n", name.c_str(), DescribeFormulaError(status).c_str());
        return 0;
    }
    std::printf("%s: %s, length %u\n", name.c_str(), fieldTypeName(compilation.valueType),
        static_cast<unsigned>(compilation.valueLength));
    return 0;
}

// Returns 0 when the text compiles, otherwise 1. The environment is borrowed and must outlive the
// call.
int checkIn(FLFormulaInterface* environment, const std::string& text, bool basic)
{
    FLFormCompiler compiler(environment, nullptr);
    if (!compiler.init())
        return RefuseFormulaCommandForMemory();
    FormulaCompilation compilation;
    // The syntax is passed as a number: 1 for Basic, 0 for the default.
    const FLCompileRequest request = FLCompileRequest::ofText(CString::FromUtf8(text), basic ? 1 : 0);
    if (const uint32_t status = compiler.compile(request, compilation)) {
        // Running out of memory is no verdict on the text, so it goes out as a command error
        // instead of the "id start end message" line.
        if (status == Status::MemoryFull)
            return RefuseFormulaCommandForMemory();
        std::printf("%s\n", DescribeFormulaError(status).c_str());
        return 1;
    }
    std::printf("result: %s, length %u\n", fieldTypeName(compilation.valueType),
        static_cast<unsigned>(compilation.valueLength));
    printFlags(compiler.getFlags());
    std::string fields = "fields:";
    for (const RDFieldDefinitionInterface* field : compilation.fields)
        fields += " {" + TerminalSafe(field->getFormulaName().view()) + "}";
    std::printf("%s\n", fields == "fields:" ? "fields: none" : fields.c_str());
    std::string variables = "variables:";
    for (const FLReferencedVariable& variable : compiler.getReferencedVariables()) {
        // A shared variable total reads " shared total (TYPE)", and further ones follow on the
        // same line.
        variables += std::string(" ") + scopeName(variable.scope) + " " + TerminalSafe(variable.name.view()) + " ("
            + TerminalSafe(GetValueTypeTitle(variable.type).view()) + ")";
    }
    std::printf("%s\n", variables == "variables:" ? "variables: none" : variables.c_str());
    return 0;
}

} // namespace

int CheckFormulaText(const std::string& text, bool basic, const std::string& reportFile)
{
    const ReportHost host;
    if (reportFile.empty()) {
        // With no report there is no field manager either, so the environment gets null and no
        // report formulas are listed.
        FieldManagerFormulaInterface environment(nullptr);
        const int exitCode = checkIn(&environment, text, basic);
        // The compile result stands unless the output could not be written; then the exit code is
        // 1 even for a text that compiled.
        return std::fflush(stdout) == 0 ? exitCode : 1;
    }
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    // Opened for reading only, since this command never saves the document.
    const uint32_t status = document->openDocument(CString::FromUtf8(reportFile), CSDoc::OpenReadOnlyDenyWrite, FALSE);
    if (status != 0) {
        ReportOpenFailure(reportFile, status);
        return 1;
    }
    RDReportFormulaInterface* environment = document->getFormulaInterface();
    // Both are needed below: a document may open and still lack a definition or a formula
    // environment.
    if (!document->getReportDefinition() || !environment) {
        ReportCommandError("%s: the file holds no report definition", TerminalSafe(reportFile).c_str());
        return 1;
    }
    (void)environment->forEachFormula(listReportFormula, static_cast<FLFormulaInterface*>(environment));
    // Runs after the report's formulas are listed, so the lines on the text come last.
    const int exitCode = checkIn(environment, text, basic);
    return std::fflush(stdout) == 0 ? exitCode : 1;
}
