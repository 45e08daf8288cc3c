/*
 * Wraps the alert functions of RDAlertEditing in an undoable command. Both constructors reduce
 * their input to m_settings, which setup checks, perform builds an alert from and undo uses to
 * find it again by name.
 */
#include "commands/parameters/RDAddAlertCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDAddAlertCommand, RDReportCommand)

RDAddAlertCommand::RDAddAlertCommand(RDReportDocument* document, const CString& name, const CString& message,
    uint16_t enabled, const RDFieldDefinitionInterface* condition, const RDFieldDefinitionInterface* messageFormula)
    : RDReportCommand(document, NameId)
{
    m_settings.name = name;
    m_settings.message = message;
    m_settings.enabled = enabled;
    if (condition) {
        m_settings.conditionText = condition->getFormulaText();
        m_settings.conditionSyntax = condition->getSyntax();
    }
    if (messageFormula) {
        m_settings.messageText = messageFormula->getFormulaText();
        m_settings.messageSyntax = messageFormula->getSyntax();
    }
}

RDAddAlertCommand::RDAddAlertCommand(RDReportDocument* document, const RDAlertSettings& settings)
    : RDReportCommand(document, NameId), m_settings(settings)
{
}

uint32_t RDAddAlertCommand::setup()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // No alert is being renamed, so null is passed and any alert already holding the name counts
    // as a clash.
    if (uint32_t status = CheckAlertName(*definition, m_settings.name, nullptr))
        return status;
    return CheckAlertFormulas(*definition, m_settings);
}

uint32_t RDAddAlertCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // The name and formulas are checked again in there, so a change to the report since setup is
    // still caught. The new alert is not asked for, as undo looks it up.
    return AddReportAlert(*definition, m_settings, nullptr);
}

uint32_t RDAddAlertCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    // The lookup goes by the name given at creation, so a later rename has to be undone before
    // this can find the alert.
    RDReportAlert* alert = definition ? definition->findAlert(m_settings.name) : nullptr;
    if (!alert)
        return ReportError(Status::MemoryFull);
    return RemoveReportAlert(*alert);
}
