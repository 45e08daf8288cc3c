/*
 * Connects the page's controls to its model. User actions arrive in OnCmdMsg, change the model and
 * then refresh the controls that depend on it, so enabled states are read from the model and not
 * worked out here. State set before the window exists is kept in the model and shown by
 * OnInitDialog.
 */
#include "designer/experts/RVGroupOptionsPage.h"

#include "designer/experts/VGroupPropertySheet.h"
#include "designer/format/FormulaButtonBitmap.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/sections/RDGroupOptions.h"

IMPLEMENT_DYNAMIC(RVGroupOptionsPage, CSPropertyPage)

RVGroupOptionsPage::RVGroupOptionsPage() : CSPropertyPage(TemplateId) {}

void RVGroupOptionsPage::setup(VGroupPropertySheet* sheet, RDGroupOptions* record, RDFieldManager* fieldManager)
{
    m_sheet = sheet;
    m_model.setup(record, fieldManager);
}

void RVGroupOptionsPage::check(int id, bool on)
{
    ::SendMessageW(GetDlgItem(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool RVGroupOptionsPage::isChecked(int id)
{
    // Only the checked state counts; an indeterminate box reads as off.
    return ::SendMessageW(GetDlgItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

BOOL RVGroupOptionsPage::OnInitDialog()
{
    const BOOL focus = CSPropertyPage::OnInitDialog();
    // The order matters: fill writes strings only to an attached control, and selectByFormulaName
    // searches the entries that fill has made.
    m_fieldCombo.SubclassDlgItem(FieldCombo, this);
    m_formulaButton.subclassDlgItem(FormulaButton, this);
    if (m_sheet)
        m_fieldCombo.fill(RVGroupFieldCombo::NoFormulaFields, m_sheet->getFieldList(), nullptr);
    m_fieldCombo.selectByFormulaName(m_model.namingFieldFormulaName());
    // Selecting from code raises no change notification, so the model is told here which field is
    // showing.
    m_model.chooseField(m_fieldCombo.getSelectedItem());
    check(KeepTogetherBox, m_model.keepTogether);
    check(RepeatHeaderBox, m_model.repeatHeader);
    showEnabled();
    setLayoutShown(m_model.isLayoutShown());
    return focus;
}

void RVGroupOptionsPage::setEnabled(bool enabled)
{
    m_model.setEnabled(enabled);
    showEnabled();
}

void RVGroupOptionsPage::setLayoutShown(bool shown)
{
    // Stored before the window test, so that a call made too early for the controls is carried out
    // by OnInitDialog.
    m_model.setLayoutShown(shown);
    if (!m_hWnd)
        return;
    for (int id : {KeepTogetherBox, RepeatHeaderBox})
        ::ShowWindow(GetDlgItem(id), shown ? SW_SHOW : SW_HIDE);
}

void RVGroupOptionsPage::showEnabled()
{
    if (!m_hWnd)
        return;
    const bool enabled = m_model.isEnabled();
    // A first pass over all the controls; on an enabled page showDependentControls then sets the
    // radios, the combo box and the button again, each by its own rule.
    for (int id : {CustomiseBox, ExistingFieldRadio, FormulaRadio, FieldCombo, FormulaButton})
        ::EnableWindow(GetDlgItem(id), enabled);
    check(CustomiseBox, m_model.getCustomise());
    // A disabled page leaves the radios' check marks as they were.
    if (!enabled)
        return;
    const bool formula = m_model.getChoice() == RVGroupOptionsPageModel::FormulaChoice;
    check(ExistingFieldRadio, !formula);
    check(FormulaRadio, formula);
    showDependentControls();
}

void RVGroupOptionsPage::showDependentControls()
{
    ::EnableWindow(GetDlgItem(ExistingFieldRadio), m_model.radiosEnabled());
    ::EnableWindow(GetDlgItem(FormulaRadio), m_model.radiosEnabled());
    ::EnableWindow(GetDlgItem(FieldCombo), m_model.comboEnabled());
    ::EnableWindow(GetDlgItem(FormulaButton), m_model.formulaButtonEnabled());
    RDGroupOptions* record = m_model.getRecord();
    // Without a record, or when its name formula is of another class, the bitmap is chosen for a
    // null formula.
    const auto* formula =
        record ? dynamic_cast<const RDFormulaFieldDefinition*>(record->getCustomNameFormula()) : nullptr;
    (void)SetFormulaButtonBitmap(formula, m_formulaButton, false);
}

BOOL RVGroupOptionsPage::OnCmdMsg(UINT id, int code)
{
    if (code == CBN_SELCHANGE && id == FieldCombo) {
        // Takes the entry that the combo box has settled on, not the row the control reports,
        // which may be a heading.
        m_model.chooseField(m_fieldCombo.getSelectedItem());
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CSPropertyPage::OnCmdMsg(id, code);
    switch (id) {
    case CustomiseBox:
        m_model.setCustomise(isChecked(CustomiseBox));
        showDependentControls();
        return TRUE;
    case ExistingFieldRadio:
    case FormulaRadio:
        m_model.setChoice(id == FormulaRadio ? RVGroupOptionsPageModel::FormulaChoice
                                             : RVGroupOptionsPageModel::ExistingFieldChoice);
        check(ExistingFieldRadio, id == ExistingFieldRadio);
        check(FormulaRadio, id == FormulaRadio);
        showDependentControls();
        return TRUE;
    case FormulaButton:
        (void)m_model.editNameFormula(this);
        // Needed whatever the result, since the record may have gained a formula and the button's
        // bitmap depends on it.
        showDependentControls();
        return TRUE;
    case KeepTogetherBox:
        m_model.keepTogether = isChecked(KeepTogetherBox);
        return TRUE;
    case RepeatHeaderBox:
        m_model.repeatHeader = isChecked(RepeatHeaderBox);
        return TRUE;
    default:
        return CSPropertyPage::OnCmdMsg(id, code);
    }
}
