/*
 * Holds the working copy of one alert's settings and turns it into an add or modify command,
 * leaving the alert itself untouched. The constructor fills the copy from the alert, or sets the
 * document's formula syntax for a new one. Formula edits pass through runWorkshop to the installed
 * runner and come back only when accepted, which marks the formula as edited; buildCommand uses
 * those marks to choose between the working text and the original.
 */
#include "designer/experts/VReportAlertCreateDialogModel.h"

#include "commands/parameters/RDAddAlertCommand.h"
#include "commands/parameters/RDModifyAlertCommand.h"
#include "designer/experts/VReportAlertListDialogModel.h"
#include "report/alerts/RDReportAlert.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

// One runner shared by all models; while it is null, runWorkshop answers false.
VReportAlertCreateDialogModel::WorkshopRunner alertWorkshopRunner = nullptr;

} // namespace

VReportAlertCreateDialogModel::WorkshopRunner VReportAlertCreateDialogModel::setWorkshopRunner(WorkshopRunner runner)
{
    const WorkshopRunner previous = alertWorkshopRunner;
    alertWorkshopRunner = runner;
    return previous;
}

VReportAlertCreateDialogModel::VReportAlertCreateDialogModel(VReportAlertListDialogModel& list,
    RDReportDocument& document, RDReportAlert* alert)
    : m_list(list), m_document(document), m_alert(alert)
{
    if (!alert) {
        m_conditionSyntax = m_messageSyntax = document.getFormulaSyntax();
        return;
    }
    m_original = VReportAlertListDialogModel::currentSettings(*alert);
    m_name = m_original.name;
    m_message = m_original.message;
    m_enabled = m_original.enabled != 0;
    m_conditionText = m_original.conditionText;
    m_conditionSyntax = m_original.conditionSyntax;
    m_messageText = m_original.messageText;
    m_messageSyntax = m_original.messageSyntax;
    m_hasCondition = hasText(m_conditionText);
    m_hasMessage = hasText(m_messageText);
}

// Blank text counts as no formula: leading white space is trimmed from a copy, so "   " ends up
// empty while the caller's text keeps its spaces.
bool VReportAlertCreateDialogModel::hasText(const CString& text)
{
    CString trimmed = text;
    trimmed.TrimLeft();
    return !trimmed.IsEmpty();
}

bool VReportAlertCreateDialogModel::canConfirm() const
{
    // An enabled alert named "Low" without a condition is refused; switching it off, or giving it
    // a condition with text, makes it pass.
    return !m_name.IsEmpty() && (!m_enabled || m_hasCondition);
}

bool VReportAlertCreateDialogModel::checkName() const
{
    // The comparison is exact, so an alert named "Stock" keeps that name, but "STOCK" goes on to
    // nameExists, which ignores capitals and finds the alert itself in the list.
    if (m_alert && m_name == m_alert->getName())
        return true;
    return !m_list.nameExists(m_name);
}

bool VReportAlertCreateDialogModel::runWorkshop(int32_t kind, CString& text, uint32_t& syntax,
    const CString& linkedText)
{
    if (!checkName() || !alertWorkshopRunner)
        return false;
    AlertFormulaWorkshopRequest request;
    request.kind = kind;
    request.formulaName = kind == ConditionKind ? AlertConditionFormulaName(m_name) : AlertMessageFormulaName(m_name);
    request.text = text;
    request.syntax = syntax;
    request.alertName = m_name;
    request.alert = m_alert;
    request.enabled = m_enabled;
    request.linkedText = linkedText;
    // The runner works on a copy; text and syntax are written back only after it accepts, so a
    // cancelled run changes nothing.
    if (!alertWorkshopRunner(request))
        return false;
    text = request.text;
    syntax = request.syntax;
    return true;
}

bool VReportAlertCreateDialogModel::editCondition()
{
    if (!runWorkshop(ConditionKind, m_conditionText, m_conditionSyntax, m_messageText))
        return false;
    m_conditionEdited = true;
    m_hasCondition = hasText(m_conditionText);
    m_hasMessage = hasText(m_messageText);
    return true;
}

bool VReportAlertCreateDialogModel::editMessageFormula()
{
    if (!runWorkshop(MessageKind, m_messageText, m_messageSyntax, m_conditionText))
        return false;
    m_messageEdited = true;
    m_hasMessage = hasText(m_messageText);
    return true;
}

CSCommand* VReportAlertCreateDialogModel::buildCommand()
{
    if (!checkName())
        return nullptr;
    // Set before the allocation, so that a caller given null can tell a lack of memory from a
    // refused name.
    m_accepted = true;
    RDAlertSettings settings = m_original;
    settings.name = m_name;
    settings.message = m_message;
    settings.enabled = m_enabled ? 1 : 0;
    // A formula not accepted in the workshop here stays the alert's own.
    if (m_conditionEdited || !m_alert) {
        settings.conditionText = m_conditionEdited ? m_conditionText : CString();
        settings.conditionSyntax = m_conditionSyntax;
    }
    if (m_messageEdited || !m_alert) {
        settings.messageText = m_messageEdited ? m_messageText : CString();
        settings.messageSyntax = m_messageSyntax;
    }
    if (!m_alert)
        return new (std::nothrow) RDAddAlertCommand(&m_document, settings);
    return new (std::nothrow) RDModifyAlertCommand(&m_document, m_alert, settings);
}
