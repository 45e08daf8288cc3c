/*
 * Keeps a list of the report's alerts and changes them through commands run by the document. A
 * pointer in m_alerts carries one reference taken here, so code that adds or drops an entry must
 * adjust the count with it; fillFromReport and releaseAll do this for the whole list. m_selection
 * holds indexes into that list, and setSelection leaves them ascending and without repeats, which
 * deleteSelected depends on. A status of 0 means success, and m_modified is set only after a
 * command succeeded.
 */
#include "designer/experts/VReportAlertListDialogModel.h"

#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/parameters/RDDeleteAlertCommand.h"
#include "commands/parameters/RDModifyAlertCommand.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <new>

VReportAlertListDialogModel::VReportAlertListDialogModel(RDReportDocument& document) : m_document(document)
{
    fillFromReport();
    if (!m_alerts.empty())
        m_selection = {0};
}

VReportAlertListDialogModel::~VReportAlertListDialogModel()
{
    releaseAll();
}

void VReportAlertListDialogModel::fillFromReport()
{
    // The old references are dropped before the rebuild, so a repeated call does not count an
    // alert twice. m_selection is left as it is.
    releaseAll();
    const RDReportDefinition* definition = m_document.getReportDefinition();
    const int32_t count = definition ? definition->getNReportAlerts(false) : 0;
    for (int32_t i = 0; i < count; ++i) {
        RDReportAlert* alert = definition->getReportAlert(i, false);
        alert->addReference();
        m_alerts.push_back(alert);
    }
}

void VReportAlertListDialogModel::releaseAll()
{
    for (RDReportAlert* alert : m_alerts)
        alert->releaseReference();
    // Clearing afterwards keeps a second call, such as the destructor's, from releasing the same
    // alerts twice.
    m_alerts.clear();
}

RDReportAlert* VReportAlertListDialogModel::getAlert(int32_t index) const
{
    return index >= 0 && index < getCount() ? m_alerts[static_cast<size_t>(index)] : nullptr;
}

CString VReportAlertListDialogModel::getName(int32_t index) const
{
    const RDReportAlert* alert = getAlert(index);
    return alert ? alert->getName() : CString();
}

CString VReportAlertListDialogModel::getStatusText(int32_t index) const
{
    CString text;
    text.LoadString(getImage(index) ? EnabledText : DisabledText);
    return text;
}

int32_t VReportAlertListDialogModel::getImage(int32_t index) const
{
    const RDReportAlert* alert = getAlert(index);
    return alert && alert->isEnabled() ? 1 : 0;
}

bool VReportAlertListDialogModel::nameExists(const CString& name) const
{
    return std::any_of(m_alerts.begin(), m_alerts.end(),
        [&name](const RDReportAlert* alert) { return alert->getName().CompareNoCase(name) == 0; });
}

void VReportAlertListDialogModel::setSelection(std::vector<int32_t> selection)
{
    // With four alerts, {3, 1, 1, 9} loses 9, is sorted to {1, 1, 3} and ends as {1, 3}. The sort
    // must precede unique, which removes only neighbouring repeats.
    std::erase_if(selection, [this](int32_t index) { return index < 0 || index >= getCount(); });
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    m_selection = std::move(selection);
}

uint32_t VReportAlertListDialogModel::runNewCommand(CSCommand* command)
{
    if (!command)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = m_document.executeCommand(command))
        return status;
    m_modified = true;
    const RDReportDefinition* definition = m_document.getReportDefinition();
    const int32_t count = definition->getNReportAlerts(false);
    // The added alert is looked for at the end of the report's list. The search keeps one already
    // present from getting a second entry and reference.
    RDReportAlert* added = count > 0 ? definition->getReportAlert(count - 1, false) : nullptr;
    if (added && std::find(m_alerts.begin(), m_alerts.end(), added) == m_alerts.end()) {
        added->addReference();
        m_alerts.push_back(added);
    }
    m_selection = {getCount() - 1};
    return 0;
}

uint32_t VReportAlertListDialogModel::runEditCommand(CSCommand* command)
{
    if (!command)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = m_document.executeCommand(command))
        return status;
    m_modified = true;
    return 0;
}

uint32_t VReportAlertListDialogModel::deleteSelected()
{
    if (m_selection.empty())
        return 0;
    const int32_t first = m_selection.front();
    if (m_selection.size() == 1) {
        RDReportAlert* alert = m_alerts[static_cast<size_t>(first)];
        auto* command = new (std::nothrow) RDDeleteAlertCommand(&m_document, alert);
        if (!command)
            return ReportError(Status::MemoryFull);
        // The list's hold goes first, so that the deletion may free it.
        alert->releaseReference();
        if (const uint32_t status = m_document.executeCommand(command)) {
            // The entry stays in the list after a failure, so its reference is taken again;
            // without it releaseAll would release one too many.
            alert->addReference();
            return status;
        }
        m_alerts.erase(m_alerts.begin() + first);
    } else {
        auto* all = new (std::nothrow) RDMultipleCommandReverseUndoCommand(&m_document, DeleteAlertsNameId);
        if (!all)
            return ReportError(Status::MemoryFull);
        // The highest index goes first, so that erasing an entry does not shift those still to
        // come: for {1, 3} entry 3 goes and entry 1 stays where it was.
        for (auto index = m_selection.rbegin(); index != m_selection.rend(); ++index) {
            RDReportAlert* alert = m_alerts[static_cast<size_t>(*index)];
            if (!all->addCommand(new (std::nothrow) RDDeleteAlertCommand(&m_document, alert))) {
                delete all;
                // Some entries may already be erased and their references released, so the list is
                // read again from the report.
                fillFromReport();
                return ReportError(Status::MemoryFull);
            }
            alert->releaseReference();
            m_alerts.erase(m_alerts.begin() + *index);
        }
        if (const uint32_t status = m_document.executeCommand(all)) {
            fillFromReport();
            m_selection.clear();
            return status;
        }
    }
    m_modified = true;
    m_selection.clear();
    // The lowest deleted place is selected again, or the last alert if that place is gone.
    // Deleting {1, 3} of five leaves three and selects min(1, 2) = 1; deleting {4} of five selects
    // min(4, 3) = 3.
    if (!m_alerts.empty())
        m_selection = {std::min(first, getCount() - 1)};
    return 0;
}

VReportAlertListDialogModel::RenameResult VReportAlertListDialogModel::renameItem(int32_t index, const CString& text,
    uint32_t& status)
{
    status = 0;
    RDReportAlert* alert = getAlert(index);
    // The comparison is exact, so "Stock" to "STOCK" goes on as a real rename, while empty text
    // counts as no change and leaves status 0.
    if (!alert || text.IsEmpty() || text == alert->getName())
        return RenameResult::Unchanged;
    // Other capitals of the alert's own name are no other alert's name.
    if (text.CompareNoCase(alert->getName()) != 0 && nameExists(text))
        return RenameResult::Duplicate;
    RDAlertSettings settings = currentSettings(*alert);
    settings.name = text;
    status = runEditCommand(new (std::nothrow) RDModifyAlertCommand(&m_document, alert, settings));
    return status ? RenameResult::Failed : RenameResult::Renamed;
}

RDAlertSettings VReportAlertListDialogModel::currentSettings(const RDReportAlert& alert)
{
    RDAlertSettings settings;
    settings.name = alert.getName();
    settings.message = alert.getDefaultMessage();
    settings.enabled = alert.isEnabled() ? 1 : 0;
    // An alert without this formula leaves the text and syntax at the defaults of RDAlertSettings.
    if (const RDFieldDefinitionInterface* condition = alert.getConditionFormula()) {
        settings.conditionText = condition->getFormulaText();
        settings.conditionSyntax = condition->getSyntax();
    }
    if (const RDFieldDefinitionInterface* message = alert.getMessageFormula()) {
        settings.messageText = message->getFormulaText();
        settings.messageSyntax = message->getSyntax();
    }
    return settings;
}
