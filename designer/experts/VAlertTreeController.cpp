/*
 * Turns a selection of tree nodes into alerts and changes their message formulas through commands
 * run on the document. The enabling checks, the command handlers and the delete builder all
 * resolve nodes through alertOf. A change runs first, and only after it succeeds are the owner's
 * node groups rebuilt. The owner may be null; errors are then not shown and nothing is rebuilt.
 */
#include "designer/experts/VAlertTreeController.h"

#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/parameters/RDModifyAlertCommand.h"
#include "designer/experts/VReportAlertListDialogModel.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/mfc/windows/CMenu.h"
#include "report/alerts/RDReportAlert.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// The text the command makes a new message formula with: one blank, so
// that it is made; the formula is emptied once the alert holds it.
constexpr const char16_t* NewMessageText = u" ";

} // namespace

VAlertTreeController::VAlertTreeController(VTreeControllerOwner* owner, RDReportDocument* document,
    VTreeControllerFormulaService* formulaService, void* editorArea, VTreeControllerTree* tree)
    : VTreeController(owner, formulaService, editorArea, tree), m_document(document)
{
}

// A missing tree also gives none, so code that got an alert from here uses m_tree without testing
// it again. The climb is one level: a child node whose parent's object is not an alert gives none.
RDReportAlert* VAlertTreeController::alertOf(HTREEITEM node) const
{
    CObject* object = nullptr;
    int32_t kind = 0;
    if (!m_tree || !m_tree->getItemRecord(node, object, kind))
        return nullptr;
    if (kind == AlertNode)
        return dynamic_cast<RDReportAlert*>(object);
    if (kind != AlertChildNode)
        return nullptr;
    CObject* parent = nullptr;
    int32_t parentKind = 0;
    if (!m_tree->getItemRecord(m_tree->getParentNode(node), parent, parentKind))
        return nullptr;
    return dynamic_cast<RDReportAlert*>(parent);
}

bool VAlertTreeController::isSpecialNode(HTREEITEM node) const
{
    CObject* object = nullptr;
    int32_t kind = 0;
    return m_tree && m_tree->getItemRecord(node, object, kind) && kind == AlertFamilyNode;
}

bool VAlertTreeController::canCreate(const std::vector<HTREEITEM>& selected) const
{
    if (selected.empty())
        return false;
    // All nodes must lead to one alert: an alert selected together with its condition's node
    // passes, nodes of two alerts do not.
    RDReportAlert* shared = nullptr;
    for (HTREEITEM node : selected) {
        RDReportAlert* alert = alertOf(node);
        if (!alert || (shared && alert != shared))
            return false;
        shared = alert;
    }
    return !shared->getMessageFormula();
}

bool VAlertTreeController::canDeleteMessageFormulas(const std::vector<HTREEITEM>& selected) const
{
    // all_of is true for an empty range, hence the separate test for an empty selection.
    return !selected.empty() && std::all_of(selected.begin(), selected.end(), [this](HTREEITEM node) {
        const RDReportAlert* alert = alertOf(node);
        return alert && alert->getMessageFormula();
    });
}

bool VAlertTreeController::updateCommandUI(uint32_t commandId, CCmdUI& commandUI,
    const std::vector<HTREEITEM>& selected)
{
    switch (commandId) {
    case NewMessageFormulaCommand:
        commandUI.Enable(canCreate(selected));
        return true;
    case RenameCommand:
        commandUI.Enable(FALSE);
        return true;
    case DeleteMessageFormulaCommand:
        commandUI.Enable(canDeleteMessageFormulas(selected));
        return true;
    default:
        return false;
    }
}

bool VAlertTreeController::onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected)
{
    if (commandId == NewMessageFormulaCommand) {
        // The check is made again here, so the command does not depend on updateCommandUI having
        // run. True means the command is this controller's, not that something changed.
        if (canCreate(selected))
            newMessageFormula(selected.front());
        return true;
    }
    if (commandId == DeleteMessageFormulaCommand) {
        if (canDeleteMessageFormulas(selected))
            deleteMessageFormulas(selected);
        return true;
    }
    return false;
}

bool VAlertTreeController::buildContextMenu(CMenu& menu)
{
    CMenu loaded;
    if (!loaded.LoadMenu(ContextMenuId))
        return true;
    const HMENU popup = loaded.GetSubMenu(ContextMenuPopup);
    const int count = popup ? ::GetMenuItemCount(popup) : 0;
    // The items are copied because the loaded menu goes away with this function. Text (up to 255
    // characters), id and the property display's check mark are set; a missing popup or a count of
    // -1 copies nothing.
    for (int position = 0; position < count; ++position) {
        const UINT id = ::GetMenuItemID(popup, position);
        const UINT state = ::GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            ::AppendMenuW(menu.GetSafeHmenu(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::array<char16_t, 256> text{};
        ::GetMenuStringW(popup, static_cast<UINT>(position), text.data(), static_cast<int>(text.size()),
            MF_BYPOSITION);
        UINT flags = MF_STRING;
        if (id == TogglePropertyDisplayCommand && m_owner && m_owner->isPropertyDisplayOn())
            flags |= MF_CHECKED;
        ::AppendMenuW(menu.GetSafeHmenu(), flags, id, text.data());
    }
    return true;
}

void VAlertTreeController::newMessageFormula(HTREEITEM node)
{
    RDReportAlert* alert = alertOf(node);
    if (!alert || !m_document)
        return;
    // Starting from the alert's current settings, only the message's text and syntax are replaced.
    RDAlertSettings settings = VReportAlertListDialogModel::currentSettings(*alert);
    settings.messageText = NewMessageText;
    settings.messageSyntax = m_document->getFormulaSyntax();
    // The command makes the formula (named after the alert) and sets it:
    // nothing else changes the alert.
    auto* command = new (std::nothrow) RDModifyAlertCommand(m_document, alert, settings);
    const uint32_t status = command ? m_document->executeCommand(command) : ReportError(Status::MemoryFull);
    if (status) {
        if (m_owner)
            m_owner->showError(status);
        return;
    }
    RDFieldDefinitionInterface* made = alert->getMessageFormula();
    if (made)
        made->setFormulaText(CString(), made->getSyntax());
    if (!m_owner)
        return;
    HTREEITEM alertNode = node;
    CObject* object = nullptr;
    int32_t kind = 0;
    if (m_tree->getItemRecord(node, object, kind) && kind == AlertChildNode)
        alertNode = m_tree->getParentNode(node);
    // The path starts at the alert even when a child node was selected; otherwise the new
    // formula's title would be appended below its sibling.
    CString path = m_tree->getNodePath(alertNode);
    if (made)
        path += u"\\" + GetFormulaTitle(*made);
    m_owner->markTreeChanged();
    m_owner->rebuildNodeGroup(AlertNodeGroup, path);
}

uint32_t VAlertTreeController::buildDeleteCommand(const std::vector<HTREEITEM>& nodes, CSCommand*& command)
{
    command = nullptr;
    auto* all = new (std::nothrow) RDMultipleCommandReverseUndoCommand(m_document,
        nodes.size() == 1 ? ModifyAlertName : ModifyAlertsName);
    if (!all)
        return ReportError(Status::MemoryFull);
    std::vector<RDReportAlert*> done;
    for (HTREEITEM node : nodes) {
        RDReportAlert* alert = alertOf(node);
        // Several nodes may lead to one alert: with an alert and its message node selected, the
        // first adds a command and the second is skipped.
        if (!alert || !alert->getMessageFormula() || std::find(done.begin(), done.end(), alert) != done.end())
            continue;
        // Recorded before the editor is asked, so a refusal is not followed by the same question
        // for another node of this alert.
        done.push_back(alert);
        if (m_owner && m_owner->isEditorShowing(alert->getMessageFormula())) {
            // Notifications are off only while the editor closes and come back whatever the
            // answer. A refusal leaves out this alert alone; the others are still handled.
            m_tree->setChangeNotifications(false);
            const bool closed = m_owner->askEditorToClose();
            m_tree->setChangeNotifications(true);
            if (!closed)
                continue;
        }
        RDAlertSettings settings = VReportAlertListDialogModel::currentSettings(*alert);
        // Empty text takes the formula away, which is why newMessageFormula passes a blank to have
        // one made.
        settings.messageText = CString();
        if (!all->addCommand(new (std::nothrow) RDModifyAlertCommand(m_document, alert, settings))) {
            delete all;
            return ReportError(Status::MemoryFull);
        }
    }
    // Nothing to change is not an error: the status is 0 and the command stays null, so a caller
    // must test both.
    if (all->getCommandCount() == 0) {
        delete all;
        return 0;
    }
    command = all;
    return 0;
}

void VAlertTreeController::deleteMessageFormulas(const std::vector<HTREEITEM>& selected)
{
    CSCommand* command = nullptr;
    uint32_t status = buildDeleteCommand(selected, command);
    if (status == 0 && command)
        status = m_document->executeCommand(command);
    if (status) {
        if (m_owner)
            m_owner->showError(status);
        return;
    }
    // Without a command nothing was changed, and the groups are left as they are.
    if (command && m_owner) {
        for (const int32_t group : {AlertNodeGroup, SecondRebuiltGroup, FirstRebuiltGroup})
            m_owner->rebuildNodeGroup(group, CString());
    }
}

// True says only that building did not fail; the command may still be null.
bool VAlertTreeController::makeDeleteCommand(HTREEITEM node, CSCommand*& command)
{
    return buildDeleteCommand({node}, command) == 0;
}
