/*
 * Edits the hierarchical sort settings of a report's groups through one set of controls that shows
 * one group at a time. Notifications arrive in OnCmdMsg; before the list moves on, storeShown
 * writes the controls into the model's entry, and showGroup then loads the next one. m_current is
 * a line of the list, not an entry index, and m_lineEntries translates between them.
 * RunHierarchicalDialog owns the entries and must call setup before DoModal, because the model
 * works on them by reference.
 */
#include "designer/experts/VHierarchicalDialog.h"

#include "designer/format/TwipsEditExchange.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(VHierarchicalDialog, CSDialog)

namespace {

constexpr UINT hierarchyInchText = 16831;

CString hierarchyString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

VHierarchicalDialog::VHierarchicalDialog(CWnd* parent, RDReportDefinition& definition)
    : CSDialog(TemplateId, parent), m_definition(definition)
{
}

void VHierarchicalDialog::setup(RVHierarchicalOptionsArray& entries, int32_t unit)
{
    m_model = std::make_unique<VHierarchicalDialogModel>(entries, unit);
    m_current = -1;
}

BOOL VHierarchicalDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    m_parentCombo.SubclassDlgItem(ParentCombo, this);
    (void)m_fields.build(m_definition);
    HWND list = GetDlgItem(GroupList);
    m_lineEntries.clear();
    for (int32_t i = 0; m_model && i < m_model->entries().getCount(); ++i) {
        const RDFieldDefinitionInterface* field = m_model->entries().getAt(i).getConditionField();
        if (!field)
            continue;
        const CString name = field->getFormulaName();
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
        m_lineEntries.push_back(i);
    }
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the first group has to be shown from here.
    showGroup(m_lineEntries.empty() ? -1 : 0);
    if (m_model && m_model->isInch())
        ::SetWindowTextW(GetDlgItem(UnitLabel), hierarchyString(hierarchyInchText).GetString());
    return TRUE;
}

bool VHierarchicalDialog::isSortTicked() const
{
    return ::SendMessageW(GetDlgItem(SortBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool VHierarchicalDialog::hasPlaceholder() const
{
    // The placeholder is told by its null item at position 0, so no separate flag has to be kept
    // in step with the combo's contents.
    return m_parentCombo.getEntryCount() > 0 && !m_parentCombo.getEntry(0).item;
}

void VHierarchicalDialog::fillParents(const RDFieldDefinitionInterface* instance, bool withPlaceholder)
{
    m_parentCombo.fillForInstanceField(instance, m_fields.items());
    if (withPlaceholder) {
        (void)m_parentCombo.insertEntry(0, hierarchyString(SelectFieldText), nullptr);
        m_parentCombo.select(0);
    }
}

void VHierarchicalDialog::dropPlaceholder(bool selectFirst)
{
    // With no group shown the combo holds the no-group text, which also has a null item, and
    // m_lineEntries has no position to look up; hence the second test.
    if (!hasPlaceholder() || m_current < 0)
        return;
    VFieldListItem* chosen = selectFirst ? nullptr : m_parentCombo.getSelectedItem();
    // The name is taken before the refill, since removing the placeholder shifts the positions and
    // only the name still identifies the choice.
    const CString name = chosen ? chosen->getFieldText(true) : CString();
    fillParents(m_model->entries().getAt(m_lineEntries[static_cast<size_t>(m_current)]).getConditionField(), false);
    m_parentCombo.selectByFormulaName(name);
}

bool VHierarchicalDialog::storeShown()
{
    if (m_current < 0 || !m_model)
        return true;
    const bool sorted = isSortTicked();
    int32_t twips = 0;
    CString message;
    // The indent is checked before anything is stored, so a refusal leaves the entry as it was.
    if (!m_model->readIndent(CString(ControlText(GetDlgItem(IndentEdit))), sorted, twips, message)) {
        MessageBoxW(m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(GetDlgItem(IndentEdit));
        return false;
    }
    // A selected placeholder is stored as a null parent, which firstWithoutParent finds on OK if
    // the group is sorted hierarchically.
    VFieldListItem* item = hasPlaceholder() && m_parentCombo.getSelection() == 0 ? nullptr
                                                                                 : m_parentCombo.getSelectedItem();
    m_model->store(m_lineEntries[static_cast<size_t>(m_current)], sorted,
        item ? item->getFieldDefinition(true) : nullptr, twips);
    return true;
}

void VHierarchicalDialog::showGroup(int32_t position)
{
    // A position outside the lines, such as the -1 (LB_ERR) of LB_GETCURSEL without a selection,
    // becomes -1, the one value that means no group is shown.
    m_current = position >= 0 && position < static_cast<int32_t>(m_lineEntries.size()) ? position : -1;
    HWND instance = GetDlgItem(InstanceEdit);
    if (m_current < 0) {
        ::SetWindowTextW(instance, u"");
        m_parentCombo.fill(RVGroupFieldCombo::AllFields, CSObArray(), nullptr);
        (void)m_parentCombo.insertEntry(0, hierarchyString(NoGroupText), nullptr);
        m_parentCombo.select(0);
        ::SendMessageW(GetDlgItem(SortBox), BM_SETCHECK, BST_UNCHECKED, 0);
        ::SetWindowTextW(GetDlgItem(IndentEdit), u"");
        ::EnableWindow(GetDlgItem(SortBox), FALSE);
        updateEnabling();
        return;
    }
    const RVHierarchicalOptions& entry = m_model->entries().getAt(m_lineEntries[static_cast<size_t>(m_current)]);
    ::EnableWindow(GetDlgItem(SortBox), TRUE);
    ::SetWindowTextW(instance, entry.getConditionField()->getFormulaName().GetString());
    // The placeholder goes in first and is dropped below only when the entry is sorted and has a
    // parent; otherwise it stays selected.
    fillParents(entry.getConditionField(), true);
    const bool sorted = entry.getSortHierarchically() != 0;
    // A group that is not sorted hierarchically shows indent 0, the same value that store writes
    // for it.
    int32_t indent = 0;
    if (sorted) {
        if (const RDFieldDefinitionInterface* parent = entry.getParentField()) {
            dropPlaceholder(true);
            m_parentCombo.selectByFormulaName(parent->getFormulaName());
        }
        indent = entry.getIndent();
    }
    ::SendMessageW(GetDlgItem(SortBox), BM_SETCHECK, sorted ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SetWindowTextW(GetDlgItem(IndentEdit), m_model->indentText(indent).GetString());
    updateEnabling();
}

void VHierarchicalDialog::updateEnabling()
{
    // Reads the tick from the control, so callers must set the box first. The box itself is not in
    // the list below, as it must stay usable to turn the others on.
    const BOOL on = m_current >= 0 && isSortTicked();
    for (int id : {InstanceLabel, ParentLabel, ParentCombo, IndentLabel, IndentEdit, UnitLabel})
        ::EnableWindow(GetDlgItem(id), on);
}

void VHierarchicalDialog::OnOK()
{
    if (!storeShown())
        return;
    const int32_t missing = m_model ? m_model->firstWithoutParent() : -1;
    if (missing >= 0) {
        for (size_t line = 0; line < m_lineEntries.size(); ++line) {
            if (m_lineEntries[line] != missing)
                continue;
            ::SendMessageW(GetDlgItem(GroupList), LB_SETCURSEL, line, 0);
            showGroup(static_cast<int32_t>(line));
        }
        (void)MessageBoxFromResourcesForWindow(m_hWnd, MissingParentCaption, MissingParentText,
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

BOOL VHierarchicalDialog::OnCmdMsg(UINT id, int code)
{
    if (id == GroupList && code == LBN_SELCHANGE) {
        const auto line = static_cast<int32_t>(::SendMessageW(GetDlgItem(GroupList), LB_GETCURSEL, 0, 0));
        // Choosing the shown line again reloads nothing, so text typed but not yet stored stays in
        // the controls.
        if (line == m_current)
            return TRUE;
        // The list box has already moved its selection when this notification arrives; after a
        // refusal it is put back on the group whose controls are still shown.
        if (!storeShown()) {
            ::SendMessageW(GetDlgItem(GroupList), LB_SETCURSEL, static_cast<WPARAM>(m_current), 0);
            return TRUE;
        }
        showGroup(line);
        return TRUE;
    }
    if (id == ParentCombo && code == CBN_SELCHANGE) {
        if (hasPlaceholder() && m_parentCombo.getSelection() > 0)
            dropPlaceholder(false);
        return TRUE;
    }
    if (id == ParentCombo && code == CBN_DROPDOWN) {
        // Opening the list removes the placeholder, so it is not offered among the fields.
        dropPlaceholder(true);
        return TRUE;
    }
    if (id == SortBox && code == BN_CLICKED) {
        // Unticking only disables the controls. Their contents stay until the group is stored, so
        // ticking again at once brings back the same parent and indent.
        updateEnabling();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

CSCommand* RunHierarchicalDialog(CWnd* parent, RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return nullptr;
    // The entries are local to this call: after Cancel the edits go with them and no command is
    // built.
    RVHierarchicalOptionsArray entries;
    entries.fill(*definition);
    VHierarchicalDialog dialog(parent, *definition);
    dialog.setup(entries, GetMeasurementUnit());
    if (dialog.DoModal() != IDOK)
        return nullptr;
    return entries.buildCommand(document);
}
