/*
 * Runs a tabbed dialog that edits the conditions in a record and a group selection formula.
 * m_current ties it together: an index into m_fields while a tab is edited, -1 while the whole
 * formula text is. Before the current tab or text is left, applyCurrentTab writes it into its
 * formula, and loadCurrentTab then fills the panel for the new position. The tab strip mirrors
 * m_fields, with one more tab at the end that opens the field chooser. Conditions are read from
 * parsed trees, so ensureTrees has to succeed before a tab can be loaded.
 */
#include "designer/experts/FieldSelectionDialog.h"

#include "designer/experts/SelectionFieldFilter.h"
#include "designer/format/ChooseFieldRequest.h"
#include "designer/format/FormatFormulaRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/TabControl.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(FieldSelectionDialog, CSDialog)

namespace {

constexpr UINT fieldSelectionNewTabText = 16788;
constexpr uint32_t fieldSelectionFirstSyntax = 0;

int tabCount(HWND strip)
{
    return static_cast<int>(::SendMessageW(strip, TCM_GETITEMCOUNT, 0, 0));
}

void insertTab(HWND strip, int at, const CString& text)
{
    CString held = text;
    TCITEMW item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(held.GetString());
    ::SendMessageW(strip, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
}

} // namespace

FieldSelectionDialog::FieldSelectionDialog(CWnd* parent, SelectExpertRun& run, RDFieldManagerInterface* fields,
    RDFieldDefinitionInterface* initialField, bool recordSelectionAvailable, int16_t* fieldAdded)
    : CSDialog(TemplateId, parent), m_run(run), m_fieldManager(fields), m_initialField(initialField),
      m_recordSelectionAvailable(recordSelectionAvailable), m_fieldAdded(fieldAdded),
      m_panel(*this, PanelPlace, nullptr, 11, true)
{
}

FieldSelectionDialog::~FieldSelectionDialog()
{
    releaseFields();
}

void FieldSelectionDialog::releaseFields()
{
    for (RDFieldDefinitionInterface* field : m_fields)
        field->releaseUse();
    m_fields.clear();
}

bool FieldSelectionDialog::isValidIndex(int32_t index) const
{
    // Both -1 and index 0 with no tabs at all are invalid; m_current can hold either.
    return index >= 0 && static_cast<size_t>(index) < m_fields.size();
}

bool FieldSelectionDialog::fieldUsesRecordSelection(const RDFieldDefinitionInterface* field) const
{
    const int32_t type = field->getValueType();
    // Three things must hold for the record formula; a field of type 12, 13 or 14 goes to the
    // group formula even when it is read with each record.
    return m_recordSelectionAvailable && field->isWhileReadingRecords() && !(type >= 12 && type <= 14);
}

bool FieldSelectionDialog::isRecordSelectionChecked() const
{
    return ::SendMessageW(GetDlgItem(RecordRadio), BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

bool FieldSelectionDialog::isRecordSelectionCurrent() const
{
    // While the text is edited no field can tell which formula is meant, so the radio button
    // decides.
    if (m_current == -1)
        return isRecordSelectionChecked();
    if (isValidIndex(m_current))
        return fieldUsesRecordSelection(m_fields[static_cast<size_t>(m_current)]);
    return m_recordSelectionAvailable;
}

SelectionFormulaContext& FieldSelectionDialog::currentContext()
{
    return m_run.context(isRecordSelectionCurrent() ? SelectExpertRun::RecordFormula : SelectExpertRun::GroupFormula);
}

SelectionFormulaContext& FieldSelectionDialog::contextForField(const RDFieldDefinitionInterface* field)
{
    return m_run.context(fieldUsesRecordSelection(field) ? SelectExpertRun::RecordFormula
                                                          : SelectExpertRun::GroupFormula);
}

bool FieldSelectionDialog::ensureTrees()
{
    for (int which : {SelectExpertRun::RecordFormula, SelectExpertRun::GroupFormula}) {
        SelectionFormulaContext& context = m_run.context(which);
        context.owner = m_hWnd;
        // A context that still has its tree is not parsed again, so code that changes a formula's
        // text must reset the tree first. The first failure ends the loop, with its error cleared
        // rather than shown.
        if (context.formula && !context.tree && ParseSelectionFormula(context.formula, context.tree) != 0) {
            ClearCurrentError();
            return false;
        }
    }
    return true;
}

bool FieldSelectionDialog::addFieldIfConditioned(RDFieldDefinitionInterface* field, bool force)
{
    SelectionFormulaContext& context = contextForField(field);
    // With force a formula that has no tree is still accepted; without it there is no tree to find
    // the field's condition in.
    if (!context.formula || (!force && !context.tree))
        return false;
    return AddFieldTabIfSelectable(context, field, force, m_fields);
}

void FieldSelectionDialog::selectFieldTab(RDFieldDefinitionInterface* field, bool force)
{
    if (!field)
        return;
    const auto found = std::find(m_fields.begin(), m_fields.end(), field);
    int32_t index = static_cast<int32_t>(found - m_fields.begin());
    if (found == m_fields.end()) {
        if (!addFieldIfConditioned(field, force))
            return;
        index = static_cast<int32_t>(m_fields.size()) - 1;
        if (m_fieldAdded)
            *m_fieldAdded = 1;
    }
    if (index != m_current) {
        m_current = index;
        onTabChanged();
    }
}

// Each field added becomes current through selectFieldTab, so m_current ends on the last one:
// three fields added to an empty list leave it at 2. A caller that needs the old position must
// save it.
void FieldSelectionDialog::collectConditionedFields()
{
    if (!m_fieldManager)
        return;
    for (int32_t kind = 0; kind < RDFieldDefinitionInterface::KindCount; ++kind)
        for (int32_t at = 0; at < m_fieldManager->getNFields(kind); ++at)
            selectFieldTab(m_fieldManager->getField(kind, at), false);
}

void FieldSelectionDialog::rebuildTabs(bool select)
{
    const HWND strip = GetDlgItem(TabStrip);
    // Deleting from the front leaves the last tab, New, which is not recreated here. Inserting
    // each field at its own index then pushes New along to the end.
    while (tabCount(strip) > 1)
        ::SendMessageW(strip, TCM_DELETEITEM, 0, 0);
    for (size_t at = 0; at < m_fields.size(); ++at)
        insertTab(strip, static_cast<int>(at), m_fields[at]->getFormulaName());
    if (!select) {
        clearTabSelection();
        return;
    }
    selectCurrentTab();
    loadCurrentTab();
}

void FieldSelectionDialog::selectCurrentTab()
{
    const HWND strip = GetDlgItem(TabStrip);
    if (m_current >= 0 && m_current < tabCount(strip))
        ::SendMessageW(strip, TCM_SETCURSEL, static_cast<WPARAM>(m_current), 0);
    // "<New>" is never current.
    if (!isValidIndex(m_current))
        clearTabSelection();
}

void FieldSelectionDialog::clearTabSelection()
{
    ::SendMessageW(GetDlgItem(TabStrip), TCM_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void FieldSelectionDialog::onTabChanged()
{
    if (m_hWnd)
        selectCurrentTab();
}

void FieldSelectionDialog::newFieldTab()
{
    if (!applyCurrentTab())
        return;
    ChooseFieldRequest request;
    request.owner = this;
    for (int32_t kind = 0; m_fieldManager && kind < RDFieldDefinitionInterface::KindCount; ++kind)
        for (int32_t at = 0; at < m_fieldManager->getNFields(kind); ++at)
            if (RDFieldDefinitionInterface* field = m_fieldManager->getField(kind, at); SelectionFieldFilter(field))
                request.fields.push_back(field);
    const size_t before = m_fields.size();
    if (RDFieldDefinitionInterface* chosen = ChooseFieldFor(request)) {
        selectFieldTab(chosen, true);
        if (m_fields.size() != before || isValidIndex(m_current)) {
            rebuildTabs(true);
            return;
        }
    }
    m_panel.focusValueControl();
    loadCurrentTab();
}

void FieldSelectionDialog::deleteFieldTab()
{
    if (!isValidIndex(m_current))
        return;
    RDFieldDefinitionInterface* field = m_fields[static_cast<size_t>(m_current)];
    // The field's condition is first replaced by any value and applied, so a failed apply leaves
    // both the tab and the list entry in place.
    m_panel.setCondition(FieldRange(field, FieldRangeOperator::AnyValue));
    if (!applyCurrentTab())
        return;
    // The list and the strip lose the same index together, or tabs and fields would no longer
    // match. The field pointer was read before the erase because its use is released afterwards.
    m_fields.erase(m_fields.begin() + m_current);
    field->releaseUse();
    ::SendMessageW(GetDlgItem(TabStrip), TCM_DELETEITEM, static_cast<WPARAM>(m_current), 0);
    // Deleting tab 2 makes 1 current; deleting tab 0 keeps 0, now the next field. If none is left,
    // 0 is invalid and loadCurrentTab empties the panel.
    m_current = std::max(0, m_current - 1);
    selectCurrentTab();
    loadCurrentTab();
}

void FieldSelectionDialog::loadCurrentTab()
{
    if (!isValidIndex(m_current) || !ensureTrees()) {
        // A panel without a field is also the sign to applyCurrentTab that nothing was loaded, so
        // that it does not write a condition back.
        m_panel.setField(nullptr, 11);
        showFormulaText();
        return;
    }
    RDFieldDefinitionInterface* field = m_fields[static_cast<size_t>(m_current)];
    SelectionFormulaContext& context = contextForField(field);
    FieldRange condition;
    bool onlyField = true;
    ConditionForField(context, field, condition, onlyField);
    m_panel.setField(field->asFieldDefinition(), field->getValueType());
    m_panel.setCondition(condition, context.rawText, onlyField);
    if (m_recordSelectionAvailable)
        setRadio(fieldUsesRecordSelection(field));
    showFormulaText();
}

bool FieldSelectionDialog::applyCurrentTab()
{
    if (m_current == -1)
        return commitFormulaText();
    // A tab whose formula could not be parsed was never loaded: nothing to apply.
    if (!isValidIndex(m_current) || !m_panel.model().getField())
        return true;
    RDFieldDefinitionInterface* field = m_fields[static_cast<size_t>(m_current)];
    FieldRange condition;
    CString rawText;
    if (!m_panel.getCondition(condition, rawText) || !ensureTrees())
        return false;
    SelectionFormulaContext& context = contextForField(field);
    // The raw text travels in the context, since ApplyFieldCondition is passed only the context
    // and the condition; it must be set before the call.
    context.rawText = rawText;
    if (!ApplyFieldCondition(context, condition)) {
        m_panel.focusValueControl();
        return false;
    }
    reparseFormula();
    return true;
}

// Only a formula left without a tree is parsed. A failure is not reported here; the next
// loadCurrentTab meets it and shows an empty panel.
void FieldSelectionDialog::reparseFormula()
{
    (void)ensureTrees();
}

void FieldSelectionDialog::showFormulaText()
{
    const SelectionFormulaContext& context = currentContext();
    const CString text = context.formula ? context.formula->getFormulaText() : CString();
    ::SetWindowTextW(GetDlgItem(FormulaText), text.GetString());
}

bool FieldSelectionDialog::applyFormulaEditText()
{
    SelectionFormulaContext& context = currentContext();
    if (!context.formula)
        return true;
    const CString text(ControlText(GetDlgItem(FormulaText)));
    // The tree describes the old text. Left in place, it would make ensureTrees skip the parse and
    // the tabs show outdated conditions.
    context.tree.reset();
    if (const uint32_t status = SetFormulaTextAndCompile(context.formula, text, fieldSelectionFirstSyntax)) {
        ShowError(status, m_hWnd);
        return false;
    }
    return true;
}

// Edited text may add or drop conditions on any field, so the whole tab list is thrown away and
// collected again from the new trees.
bool FieldSelectionDialog::commitFormulaText()
{
    if (!applyFormulaEditText()) {
        ::SetFocus(GetDlgItem(FormulaText));
        return false;
    }
    reparseFormula();
    releaseFields();
    // Collecting can move m_current to the last tab added; the saved value, -1 while text is
    // edited, is put back so that the mode does not change.
    const int32_t current = m_current;
    collectConditionedFields();
    m_current = current;
    rebuildTabs(false);
    return true;
}

void FieldSelectionDialog::measureLayout()
{
    RECT whole{};
    RECT frame{};
    ::GetWindowRect(m_hWnd, &whole);
    ::GetWindowRect(GetDlgItem(FormulaFrame), &frame);
    m_width = whole.right - whole.left;
    m_expandedHeight = whole.bottom - whole.top;
    // The collapsed window ends where the formula frame begins. With the window from 100 to 600
    // and the frame at 400, the heights are 500 and 300.
    m_collapsedHeight = frame.top - whole.top;
}

void FieldSelectionDialog::layoutFormulaArea()
{
    ::ShowWindow(GetDlgItem(HideFormulaButton), m_formulaShown ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(ShowFormulaButton), m_formulaShown ? SW_HIDE : SW_SHOW);
    for (int id : {FormulaText, FormulaFrame, WorkshopButton, RecordRadio, GroupRadio})
        ::ShowWindow(GetDlgItem(id), m_formulaShown ? SW_SHOW : SW_HIDE);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_width, m_formulaShown ? m_expandedHeight : m_collapsedHeight,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FieldSelectionDialog::setFormulaShown(bool shown)
{
    if (shown) {
        if (!applyCurrentTab())
            return;
        loadCurrentTab();
    } else if (m_current == -1) {
        // Hiding the area ends text editing, so the text has to be accepted first; if that fails,
        // the area stays open.
        if (!commitFormulaText())
            return;
        m_current = 0;
        loadCurrentTab();
        onTabChanged();
    }
    m_formulaShown = shown;
    layoutFormulaArea();
}

void FieldSelectionDialog::onFormulaEditFocus()
{
    // The guard also ends the call when the text is already being edited. Applying comes before
    // m_current turns -1, after which the panel's condition would no longer be reached.
    if (!isValidIndex(m_current) || !applyCurrentTab())
        return;
    m_current = -1;
    loadCurrentTab();
    clearTabSelection();
}

void FieldSelectionDialog::openFormulaWorkshop()
{
    const bool tabWasCurrent = isValidIndex(m_current);
    // In text mode the edit is only compiled here, so that the workshop opens on the current text;
    // the tabs are rebuilt after it returns true.
    if (m_current == -1 ? !applyFormulaEditText() : !applyCurrentTab())
        return;
    SelectionFormulaContext& context = currentContext();
    FormatFormulaRequest request;
    request.formula = context.formula
        ? dynamic_cast<RDFormulaFieldDefinition*>(context.formula->asFieldDefinition())
        : nullptr;
    request.fieldManager = static_cast<RDFieldManager*>(m_fieldManager);
    request.owner = this;
    request.valueKind = 1;
    if (RunFormulaWorkshop(request)) {
        // The edit receives the workshop's text because commitFormulaText reads from the edit, not
        // from the formula.
        const CString text = context.formula ? context.formula->getFormulaText() : CString();
        ::SetWindowTextW(GetDlgItem(FormulaText), text.GetString());
        (void)commitFormulaText();
    } else if (tabWasCurrent) {
        clearTabSelection();
        m_current = -1;
        setFormulaShown(true);
    }
}

void FieldSelectionDialog::setRadio(bool record)
{
    ::SendMessageW(GetDlgItem(RecordRadio), BM_SETCHECK, record ? BST_CHECKED : 0, 0);
    ::SendMessageW(GetDlgItem(GroupRadio), BM_SETCHECK, record ? 0 : BST_CHECKED, 0);
}

void FieldSelectionDialog::switchSelectionKind(bool record)
{
    // The clicked button is already checked: what is applied belongs to the
    // formula shown before it.
    setRadio(!record);
    // If this fails, the radio buttons stay on the formula that was shown before the click.
    if (!applyCurrentTab())
        return;
    setRadio(record);
    if (isValidIndex(m_current))
        clearTabSelection();
    m_current = -1;
    // The text edit shows the other formula before it is committed as that one's.
    showFormulaText();
    setFormulaShown(true);
    m_panel.focusValueControl();
    loadCurrentTab();
}

BOOL FieldSelectionDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    const HWND strip = GetDlgItem(TabStrip);
    CString newText;
    if (!newText.LoadString(fieldSelectionNewTabText))
        newText = u"<>";
    // The New tab must exist before rebuildTabs runs, which keeps the last tab and inserts the
    // fields ahead of it.
    insertTab(strip, 0, newText);
    if (!m_panel.create()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_formulaEdit.SubclassDlgItem(FormulaText, this);
    // Measured while the window still has its full height; layoutFormulaArea shrinks it further
    // down.
    measureLayout();
    (void)ensureTrees();
    m_current = 0;
    collectConditionedFields();
    selectFieldTab(m_initialField, true);
    layoutFormulaArea();
    rebuildTabs(true);
    // Tabs made during start-up have set the flag as well, so it is cleared only now.
    if (m_fieldAdded)
        *m_fieldAdded = 0;
    setRadio(m_recordSelectionAvailable);
    ::EnableWindow(GetDlgItem(RecordRadio), m_recordSelectionAvailable ? TRUE : FALSE);
    // Without a tab the field chooser opens at once, and giving it up closes the dialog.
    if (m_fields.empty()) {
        newFieldTab();
        if (m_fields.empty())
            EndDialog(IDCANCEL);
    }
    return TRUE;
}

void FieldSelectionDialog::OnOK()
{
    if (applyCurrentTab())
        EndDialog(IDOK);
}

BOOL FieldSelectionDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == FormulaEditFocusMessage) {
        if (::GetFocus() == GetDlgItem(FormulaText))
            onFormulaEditFocus();
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == static_cast<UINT_PTR>(TabStrip) && header->code == TCN_SELCHANGE) {
            const auto chosen = static_cast<int32_t>(::SendMessageW(GetDlgItem(TabStrip), TCM_GETCURSEL, 0, 0));
            const int count = tabCount(GetDlgItem(TabStrip));
            // The strip has already moved its selection, while m_current still names the old tab.
            // The count matters when New is the only tab: index 0 then equals m_current, yet the
            // click must open the chooser.
            if (chosen == m_current && count > 1) {
                *result = 0;
                return TRUE;
            }
            if (chosen == count - 1) {
                const int32_t before = m_current;
                const size_t fields = m_fields.size();
                newFieldTab();
                // Nothing was added and the position is the same, so the strip's selection is
                // moved back from New to what was current.
                if (m_fields.size() == fields && m_current == before) {
                    if (m_current == -1)
                        clearTabSelection();
                    else
                        selectCurrentTab();
                }
            } else if (applyCurrentTab()) {
                m_current = chosen;
                loadCurrentTab();
            } else if (m_current == -1) {
                clearTabSelection();
            } else {
                selectCurrentTab();
            }
            *result = 0;
            return TRUE;
        }
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL FieldSelectionDialog::OnCmdMsg(UINT id, int code)
{
    if (code != BN_CLICKED)
        return CSDialog::OnCmdMsg(id, code);
    switch (id) {
    case NewButton:
        newFieldTab();
        return TRUE;
    case DeleteButton:
        deleteFieldTab();
        return TRUE;
    case ShowFormulaButton:
        setFormulaShown(true);
        return TRUE;
    case HideFormulaButton:
        setFormulaShown(false);
        return TRUE;
    case WorkshopButton:
        openFormulaWorkshop();
        loadCurrentTab();
        return TRUE;
    case RecordRadio:
    case GroupRadio:
        switchSelectionKind(id == RecordRadio);
        return TRUE;
    default:
        return CSDialog::OnCmdMsg(id, code);
    }
}
