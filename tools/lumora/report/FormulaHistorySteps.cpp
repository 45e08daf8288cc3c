/*
 * Runs the steps on formulas, SQL expressions and custom functions, with one entry function for
 * each kind. Each takes the action from the first word, checks the word count for it, and hands
 * one command to ExecuteHistoryCommand. Text edits and deletes first look the field up in the
 * report's field manager, and a delete also requires that its use count is zero. An action or word
 * count that fits no branch falls to the last line, which refuses with the operands the step
 * takes.
 */
#include "tools/lumora/report/FormulaHistorySteps.h"

#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDChangeFieldTextCommands.h"
#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "commands/formulas/RDCustomFunctionCommands.h"
#include "commands/formulas/RDFormulaFieldCommands.h"
#include "commands/formulas/RDSQLExpressionCommands.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/CaseFolding.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

using Words = std::vector<std::string>;

// The words from `first` on, joined by one space.
CString restOfLine(const Words& words, size_t first)
{
    std::string text;
    for (size_t i = first; i < words.size(); ++i)
        text += (i == first ? "" : " ") + words[i];
    return CString::FromUtf8(text);
}

// The cast gives null when the definition's manager is of another type. The lookups test for that
// and then report the field as not found.
RDFieldManager* fieldsOf(RDReportDocument& document)
{
    return dynamic_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
}

// The report formula (use kind 0) of that name, compared ignoring case.
RDFieldDefinitionInterface* reportFormula(RDReportDocument& document, const std::string& name)
{
    RDFieldManager* fields = fieldsOf(document);
    const CString wanted = CString::FromUtf8(name);
    // The null test stands in the loop condition, so without a field manager the loop ends at once
    // and the formula counts as missing. The same `true` goes to the count and to the fetch, which
    // keeps the index within the list that was counted.
    for (int32_t i = 0; fields && i < fields->getNFormulaFields(true); ++i) {
        RDFieldDefinitionInterface* formula = fields->getFormulaField(i, true);
        if (formula && NamesEqualIgnoringCase(formula->getName().view(), wanted.view()))
            return formula;
    }
    return nullptr;
}

uint32_t missing(std::string& problem, const char* kind, const std::string& name)
{
    return RefuseHistoryStep(problem, std::string("the report has no ") + kind + " " + name);
}

// The designer deletes only what nothing of the report uses: the objects,
// summaries and formulas that use a field would lose it, and a delete's
// undo gives back the field alone.
bool inUse(const RDFieldDefinitionInterface& field, std::string& problem, const char* kind, const std::string& name)
{
    if (field.getUseCount() == 0)
        return false;
    problem = std::string("the report uses the ") + kind + " " + name + "; it is not deleted";
    return true;
}

} // namespace

// New and rename pass the names on the line straight to their commands, with no lookup here. Text
// and delete need the existing field, so they look it up first and refuse an unknown name.
uint32_t RunFormulaStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    // An empty line gives an empty action, which matches no branch and so ends in the refusal;
    // words[0] is not touched.
    const std::string action = words.empty() ? std::string() : words[0];
    if (action == "new" && words.size() >= 3)
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDNewFormulaCommand(&document, CString::FromUtf8(words[1]), restOfLine(words, 2), 0),
            outcome);
    if (action == "rename" && words.size() == 3)
        return ExecuteHistoryCommand(document,
            new (std::nothrow)
                RDChangeFormulaNameCommand(&document, CString::FromUtf8(words[1]), CString::FromUtf8(words[2])),
            outcome);
    // The two actions share the lookup but not the word count: text takes everything after the
    // name, while delete takes the name alone, so "delete A B" is refused and does not delete A.
    if ((action == "text" && words.size() >= 3) || (action == "delete" && words.size() == 2)) {
        RDFieldDefinitionInterface* formula = reportFormula(document, words[1]);
        if (!formula)
            return missing(problem, "formula", words[1]);
        if (action == "text")
            return ExecuteHistoryCommand(document,
                new (std::nothrow) RDChangeFormulaTextCommand(&document, formula, restOfLine(words, 2), 0), outcome);
        // `problem` is already written at this point, so the status is reported directly;
        // RefuseHistoryStep would need a text of its own.
        if (inUse(*formula, problem, "formula", words[1]))
            return ReportError(Status::NotSupported);
        // Name, text and syntax are read from the formula found, not from the line. As the lookup
        // ignores case, "delete total" can find Total, and the command then gets the stored
        // spelling.
        return ExecuteHistoryCommand(document,
            new (std::nothrow)
                RDDeleteFormulaCommand(&document, formula->getName(), formula->getFormulaText(), formula->getSyntax()),
            outcome);
    }
    return RefuseHistoryStep(problem, std::string("formula takes ") + FormulaStepOperands);
}

// Follows the same course as the formula step but has no rename, so that word is refused. Its
// commands take no syntax argument.
uint32_t RunSQLExpressionStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const std::string action = words.empty() ? std::string() : words[0];
    if (action == "new" && words.size() >= 3)
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDNewSQLExpressionCommand(&document, CString::FromUtf8(words[1]), restOfLine(words, 2)),
            outcome);
    if ((action == "text" && words.size() >= 3) || (action == "delete" && words.size() == 2)) {
        RDFieldManager* fields = fieldsOf(document);
        // A missing field manager and an unknown name both end as null here, and both are told to
        // the user as an expression the report does not have.
        RDSQLExpressionFieldDefinition* expression
            = fields ? fields->findSQLExpressionField(CString::FromUtf8(words[1])) : nullptr;
        if (!expression)
            return missing(problem, "SQL expression", words[1]);
        if (action == "text")
            return ExecuteHistoryCommand(document,
                new (std::nothrow) RDChangeSQLExpressionTextCommand(&document, expression, restOfLine(words, 2)),
                outcome);
        if (inUse(*expression, problem, "SQL expression", words[1]))
            return ReportError(Status::NotSupported);
        // The allocation does not throw when memory runs out but yields null, which goes on to
        // ExecuteHistoryCommand like any other command pointer.
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDDeleteSQLExpressionCommand(&document, expression->getName(), expression->getText()),
            outcome);
    }
    return RefuseHistoryStep(problem, std::string("sql takes ") + SQLExpressionStepOperands);
}

// Only new and delete exist for custom functions; text and rename fall through to the refusal with
// the operands.
uint32_t RunCustomFunctionStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const std::string action = words.empty() ? std::string() : words[0];
    if (action == "new" && words.size() >= 3)
        return ExecuteHistoryCommand(document,
            new (std::nothrow)
                RDNewCustomFunctionCommand(&document, CString::FromUtf8(words[1]), restOfLine(words, 2), 0),
            outcome);
    if (action == "delete" && words.size() == 2) {
        RDFieldManager* fields = fieldsOf(document);
        RDCustomFunctionFieldDefinition* function
            = fields ? fields->findCustomFunctionField(CString::FromUtf8(words[1])) : nullptr;
        if (!function)
            return missing(problem, "custom function", words[1]);
        if (inUse(*function, problem, "custom function", words[1]))
            return ReportError(Status::NotSupported);
        // A custom function carries properties besides its text and syntax, so the delete command
        // is given these too, all read from the function before the command runs.
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDDeleteCustomFunctionCommand(&document, function->getName(),
                function->getFormulaText(), function->getSyntax(), function->getProperties()),
            outcome);
    }
    return RefuseHistoryStep(problem, std::string("function takes ") + CustomFunctionStepOperands);
}
