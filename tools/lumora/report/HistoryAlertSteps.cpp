/*
 * Runs the `param` and `alert` lines of a history script by building a command to create, change
 * or delete and handing it to the document. Both steps first read the name after the action word
 * with takeStepName, which moves the position `at` along the words; what follows from `at` is then
 * a type, a new name, a prompt or a condition. Parameters to delete and alerts to modify or delete
 * are looked up in the report first, and an unknown name is refused with a message.
 */
#include "tools/lumora/report/HistoryAlertSteps.h"

#include "commands/parameters/RDAddAlertCommand.h"
#include "commands/parameters/RDDeleteAlertCommand.h"
#include "commands/parameters/RDDeletePromptVarCommand.h"
#include "commands/parameters/RDModifyAlertCommand.h"
#include "commands/parameters/RDNewPromptVarCommand.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

const char* const HistoryParamStepOperands = "new NAME string|number|boolean [PROMPT...] | delete NAME";
const char* const HistoryAlertStepOperands
    = "add NAME CONDITION... | modify NAME NEWNAME [CONDITION...] | delete NAME";

namespace {

using Words = std::vector<std::string>;

uint32_t refuseEditStep(std::string& problem, std::string text)
{
    problem = std::move(text);
    return ReportError(Status::NotSupported);
}

// Executes a new command as the designer's automation does.
uint32_t executeEditStep(RDReportDocument& document, CSCommand* command, HistoryStepOutcome& outcome)
{
    // A null command is a `new (std::nothrow)` that found no memory; the callers pass its result
    // on untested and rely on this check.
    if (!command)
        return ReportError(Status::MemoryFull);
    bool executed = false;
    const uint32_t status = document.executeCommandWithConfirmation(command, executed);
    // `executed` starts false, so a command that fails before it runs can read as declined too;
    // look at the status first.
    outcome.declined = !executed;
    return status;
}

// The name starting at `words[at]`, one word or several in double quotes;
// false when there is none or its quote is not closed. `at` moves past it.
bool takeStepName(const Words& words, size_t& at, CString& name)
{
    if (at >= words.size())
        return false;
    std::string text = words[at++];
    if (text.front() == '"') {
        // Joins words until one ends in a quote: `"Large` and `country"` become `"Large country"`,
        // which then loses both quotes. The size test keeps a lone quote from counting as its own
        // closing one. An empty pair of quotes leaves no name and gives false at the end.
        while (text.size() < 2 || text.back() != '"') {
            if (at >= words.size())
                return false;
            text += ' ' + words[at++];
        }
        text = text.substr(1, text.size() - 2);
    }
    name = CString::FromUtf8(text);
    return !name.IsEmpty();
}

// Gives an empty text when `at` is at or past the end, which is how a prompt left out becomes
// empty.
CString restOfStep(const Words& words, size_t at)
{
    std::string text;
    for (size_t i = at; i < words.size(); ++i)
        text += (text.empty() ? "" : " ") + words[i];
    return CString::FromUtf8(text);
}

RDFieldManager* stepFieldsOf(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    // The cast holds only for a report's field manager, so isReportFieldManager is asked first;
    // with null the caller finds no parameter.
    return manager && manager->isReportFieldManager() ? static_cast<RDFieldManager*>(manager) : nullptr;
}

struct StepValueType {
    const char* word;
    int32_t type;
};

constexpr StepValueType StepValueTypes[] = {
    {"string", RDFieldDefinitionInterface::StringType},
    {"number", RDFieldDefinitionInterface::NumberType},
    {"boolean", RDFieldDefinitionInterface::BooleanType},
};

} // namespace

uint32_t RunHistoryParamStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const std::string usage = std::string("param takes ") + HistoryParamStepOperands;
    size_t at = 1;
    CString name;
    if (words.empty() || !takeStepName(words, at, name))
        return refuseEditStep(problem, usage);
    if (words[0] == "delete" && at == words.size()) {
        RDFieldManager* fields = stepFieldsOf(document);
        const RDPromptingVarFieldDefinition* parameter = fields ? fields->findPromptingVarFieldByName(name) : nullptr;
        if (!parameter)
            return refuseEditStep(problem, "no parameter field is called " + name.ToUtf8());
        return executeEditStep(document, new (std::nothrow) RDDeletePromptVarCommand(&document, parameter), outcome);
    }
    // A `delete` with words left after the name ends here too, as does a `new` without a type
    // word.
    if (words[0] != "new" || at >= words.size())
        return refuseEditStep(problem, usage);
    RDPromptVarProperties properties;
    properties.name = name;
    bool known = false;
    for (const StepValueType& type : StepValueTypes) {
        if (words[at] == type.word) {
            properties.valueType = type.type;
            known = true;
        }
    }
    if (!known)
        return refuseEditStep(problem, usage);
    properties.promptText = restOfStep(words, at + 1);
    return executeEditStep(document, new (std::nothrow) RDNewPromptVarCommand(&document, properties), outcome);
}

uint32_t RunHistoryAlertStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const std::string usage = std::string("alert takes ") + HistoryAlertStepOperands;
    size_t at = 1;
    CString name;
    if (words.empty() || !takeStepName(words, at, name))
        return refuseEditStep(problem, usage);
    RDReportDefinition* definition = document.getReportDefinition();
    RDReportAlert* alert = definition ? definition->findAlert(name) : nullptr;
    // An `add` without a condition fails this test and is refused by the next one.
    if (words[0] == "add" && at < words.size()) {
        RDAlertSettings settings;
        settings.name = name;
        settings.conditionText = restOfStep(words, at);
        settings.conditionSyntax = document.getFormulaSyntax();
        return executeEditStep(document, new (std::nothrow) RDAddAlertCommand(&document, settings), outcome);
    }
    if (words[0] != "modify" && words[0] != "delete")
        return refuseEditStep(problem, usage);
    if (!alert)
        return refuseEditStep(problem, "no alert is called " + name.ToUtf8());
    if (words[0] == "delete") {
        if (at != words.size())
            return refuseEditStep(problem, usage);
        return executeEditStep(document, new (std::nothrow) RDDeleteAlertCommand(&document, alert), outcome);
    }
    RDAlertSettings settings;
    // The new name is required even when it stays the same: `alert modify Big Big` keeps both the
    // name and the condition.
    if (!takeStepName(words, at, settings.name))
        return refuseEditStep(problem, usage);
    // The command gets a full set of settings, so what the step does not name is copied from the
    // alert: message, enabled state and message formula. Without condition words the old condition
    // keeps its own syntax, while new text takes the document's; text and syntax must therefore be
    // chosen by the same test.
    settings.message = alert->getDefaultMessage();
    settings.enabled = alert->isEnabled() ? 1 : 0;
    const RDFieldDefinitionInterface* condition = alert->getConditionFormula();
    const RDFieldDefinitionInterface* message = alert->getMessageFormula();
    settings.conditionText = at < words.size() ? restOfStep(words, at)
                                               : (condition ? condition->getFormulaText() : CString());
    settings.conditionSyntax = at < words.size() ? document.getFormulaSyntax() : (condition ? condition->getSyntax() : 0);
    settings.messageText = message ? message->getFormulaText() : CString();
    settings.messageSyntax = message ? message->getSyntax() : 0;
    return executeEditStep(document, new (std::nothrow) RDModifyAlertCommand(&document, alert, settings), outcome);
}
