/*
 * Holds two full settings of an alert and moves it from one to the other; perform and undo are the
 * same apply with the sets swapped. setup has to pass first, because it checks the new name and
 * the changed formulas while nothing is altered yet, and apply does not check the name again. The
 * two change flags only say that the sets differ, so they hold for both directions.
 */
#include "commands/parameters/RDModifyAlertCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeAlertData.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDModifyAlertCommand, RDReportCommand)

namespace {

// No formula reads as an empty text with syntax 0, the same as the defaults of RDAlertSettings, so
// an alert without a formula does not count as changed against untouched settings.
void formulaSettings(const RDFieldDefinitionInterface* formula, CString& text, uint32_t& syntax)
{
    text = formula ? formula->getFormulaText() : CString();
    syntax = formula ? formula->getSyntax() : 0;
}

// The alert's condition (or message) formula made to hold `text`: none
// for an empty text, made under the alert's name when it has none.
uint32_t replaceAlertFormula(RDReportDefinition& definition, RDReportAlert& alert, bool condition,
    const CString& text, uint32_t syntax)
{
    // An empty text detaches the formula, a held formula gets its new text in place, and only an
    // alert without one has a new formula made, attached once it has compiled.
    RDFieldDefinitionInterface* held = condition ? alert.getConditionFormula() : alert.getMessageFormula();
    auto attach = [&](RDFieldDefinitionInterface* formula) {
        condition ? alert.setConditionFormula(formula) : alert.setMessageFormula(formula);
    };
    // A formula let go of leaves the report with its last use.
    if (text.IsEmpty()) {
        attach(nullptr);
        return 0;
    }
    if (held)
        return ChangeAlertFormulaText(*held, text, syntax);
    // A new message formula must hold the condition before it compiles, hence the last argument.
    // When a condition is being made that argument is null, since the alert holds none on this
    // path.
    RDFieldDefinitionInterface* made = nullptr;
    if (uint32_t status
        = CreateAlertFormula(definition, alert.getName(), condition, text, syntax, made, alert.getConditionFormula()))
        return status;
    attach(made);
    return 0;
}

} // namespace

RDModifyAlertCommand::RDModifyAlertCommand(RDReportDocument* document, RDReportAlert* alert,
    const RDAlertSettings& settings)
    : RDReportCommand(document, NameId), m_new(settings)
{
    if (!alert) {
        m_captureStatus = Status::MemoryFull;
        return;
    }
    m_old.name = alert->getName();
    m_old.message = alert->getDefaultMessage();
    m_old.enabled = alert->isEnabled() ? 1 : 0;
    formulaSettings(alert->getConditionFormula(), m_old.conditionText, m_old.conditionSyntax);
    formulaSettings(alert->getMessageFormula(), m_old.messageText, m_old.messageSyntax);
    m_conditionChanged
        = m_old.conditionText != m_new.conditionText || m_old.conditionSyntax != m_new.conditionSyntax ? 1 : 0;
    m_messageChanged = m_old.messageText != m_new.messageText || m_old.messageSyntax != m_new.messageSyntax ? 1 : 0;
}

uint32_t RDModifyAlertCommand::setup()
{
    if (m_captureStatus)
        return ReportError(m_captureStatus);
    RDReportDefinition* definition = getReportDefinition();
    RDReportAlert* alert = definition ? definition->findAlert(m_old.name) : nullptr;
    if (!alert)
        return ReportError(Status::MemoryFull);
    // The alert is passed along so that it does not clash with itself: "Sales" to "SALES" counts
    // as a new name here, yet the check ignores case.
    if (m_new.name != m_old.name)
        if (uint32_t status = CheckAlertName(*definition, m_new.name, alert))
            return status;
    // An unchanged formula is not compiled again, so it cannot block an edit of, say, the message
    // alone.
    if (m_conditionChanged)
        if (uint32_t status = CheckAlertFormula(*definition, m_new.conditionText, m_new.conditionSyntax,
                RDFieldDefinitionInterface::AlertCondition))
            return status;
    if (m_messageChanged)
        if (uint32_t status = CheckAlertFormula(*definition, m_new.messageText, m_new.messageSyntax,
                RDFieldDefinitionInterface::AlertMessage))
            return status;
    return 0;
}

uint32_t RDModifyAlertCommand::apply(const RDAlertSettings& from, const RDAlertSettings& to)
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportAlert* alert = definition ? definition->findAlert(from.name) : nullptr;
    if (!alert)
        return ReportError(Status::MemoryFull);
    // The rename comes before the formula work because new formulas are named after the alert's
    // current name: "Low" renamed to "High" and given its first condition gets "High_ac".
    if (to.name != from.name)
        RenameReportAlert(*alert, to.name);
    alert->setDefaultMessage(to.message);
    alert->setEnabled(to.enabled);
    alert->clearAlertMessage();
    // The condition goes before the message, so that a message formula made below is given the
    // condition the alert now has.
    if (m_conditionChanged)
        if (uint32_t status = replaceAlertFormula(*definition, *alert, true, to.conditionText, to.conditionSyntax))
            return status;
    // The message lets go of a condition the alert let go of.
    LinkAlertMessageFormula(*alert);
    if (m_messageChanged)
        if (uint32_t status = replaceAlertFormula(*definition, *alert, false, to.messageText, to.messageSyntax))
            return status;
    // The level and the list order are brought up to date once the name and both formulas are
    // final.
    alert->updateEvaluationLevel();
    definition->sortAlerts();
    markModified();
    // The record lives on the stack and is valid only during the call. The hint goes to the
    // top-level document, even when the alert belongs to a subreport.
    RDChangeAlertData record(alert);
    getDocument()->getTopLevelDocument()->fireChange(nullptr, RDReportAlert::AlertsChangedHint, &record);
    return 0;
}

uint32_t RDModifyAlertCommand::perform()
{
    return apply(m_old, m_new);
}

uint32_t RDModifyAlertCommand::undo()
{
    return apply(m_new, m_old);
}
