/*
 * Runs the dialogs that insert or edit a summary, with choices and rules kept in a model and the
 * controls acting as its view. OnInitDialog fills the controls from the model. After that,
 * OnCmdMsg passes a user's choice to the model and redraws whatever that choice may have changed.
 * While m_showing is set, notifications skip this handling, so filling controls can't feed back
 * into the model. The insert, edit, chart and cross-tab variants bring their own model and replace
 * a few steps: which controls are visible, the last part of initialisation, and extra commands.
 * OnOK reads the controls once more and closes only when the N value is acceptable.
 */
#include "designer/experts/VSummaryDialog.h"

#include "designer/experts/GroupOptionsSheets.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDGroupOptions.h"

#include <cwctype>
#include <new>
#include <string>

// The second argument must name the direct base class, because IsKindOf walks this chain at run
// time.
IMPLEMENT_DYNAMIC(VSummaryDialog, CSDialog)
IMPLEMENT_DYNAMIC(VInsertSummaryDialog, VSummaryDialog)
IMPLEMENT_DYNAMIC(VEditSummaryDialog, VSummaryDialog)
IMPLEMENT_DYNAMIC(VChartSummaryDialog, VSummaryDialog)
IMPLEMENT_DYNAMIC(VCrossTabSummaryDialogBase, VSummaryDialog)
IMPLEMENT_DYNAMIC(VCrossTabSummaryDialog, VCrossTabSummaryDialogBase)
IMPLEMENT_DYNAMIC(VEditCrossTabSummaryDialog, VCrossTabSummaryDialogBase)

namespace {

// The whole text as a decimal integer of at most nine digits; false for
// anything else.
bool summaryParseInteger(const std::u16string& text, int32_t& value)
{
    // Nine digits reach at most 999999999, which fits an int32_t, so the loop can't overflow. A
    // tenth digit could.
    if (text.empty() || text.size() > 9)
        return false;
    int32_t result = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        // For "120" the result goes 1, 12, 120. A sign or a blank has already failed the digit
        // test.
        result = result * 10 + (c - u'0');
    }
    // Written only on success, so a caller's value survives a failed parse.
    value = result;
    return true;
}

// Null when the combo has no selected item; the result goes to the model as it is.
RDFieldDefinition* summaryItemField(const RVGroupFieldCombo& combo)
{
    VFieldListItem* item = combo.getSelectedItem();
    return item ? item->getFieldDefinition(true) : nullptr;
}

} // namespace

VSummaryDialog::VSummaryDialog(UINT templateId, CWnd* parent, std::unique_ptr<VSummaryDialogModel> model)
    : CSDialog(templateId, parent), m_model(std::move(model))
{
}

VSummaryDialog::~VSummaryDialog() = default;

void VSummaryDialog::showControl(int id, bool shown)
{
    ::ShowWindow(GetDlgItem(id), shown ? SW_SHOW : SW_HIDE);
}

void VSummaryDialog::enableControl(int id, bool enabled)
{
    ::EnableWindow(GetDlgItem(id), enabled ? TRUE : FALSE);
}

void VSummaryDialog::setCheck(int id, bool checked)
{
    ::SendMessageW(GetDlgItem(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool VSummaryDialog::isChecked(int id) const
{
    // Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
    return ::SendMessageW(GetDlgItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Replaces the combo's whole content. A selection of -1 leaves no entry selected.
void VSummaryDialog::fillTextCombo(HWND combo, const std::vector<CString>& texts, int32_t selection)
{
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const CString& text : texts)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

// The default layout has the hierarchy box and no row or column choice. Chart and cross-tab
// dialogs replace it.
void VSummaryDialog::showVariantControls()
{
    showControl(AcrossHierarchyBox, true);
    showControl(FromLabel, false);
    showControl(RowRadio, false);
    showControl(ColumnRadio, false);
}

BOOL VSummaryDialog::OnInitDialog()
{
    const BOOL focus = CSDialog::OnInitDialog();
    // Set before the first control is touched and cleared after the last, so notifications raised
    // by the filling below go to the base class only.
    m_showing = true;
    showVariantControls();
    (void)m_model->buildLists();
    m_fieldCombo.SubclassDlgItem(FieldCombo, this);
    m_fieldCombo.fill(RVGroupFieldCombo::AllFields, m_model->getFieldList(), nullptr);
    // Entry 1 is the starting choice; a field already set in the model, by a constructor for
    // example, is then looked up by its formula name.
    m_fieldCombo.select(1);
    if (m_model->field)
        m_fieldCombo.selectByFormulaName(m_model->field->getFormulaName());
    m_secondFieldCombo.SubclassDlgItem(SecondFieldCombo, this);
    m_secondFieldCombo.fill(RVGroupFieldCombo::NumericFields, m_model->getFieldList(), nullptr);
    m_secondFieldCombo.selectByFormulaName(m_model->secondField ? m_model->secondField->getFormulaName() : CString());
    // The model takes the field the combo really shows, which may differ from the one it started
    // with, before anything that depends on the field is drawn.
    m_model->chooseField(summaryItemField(m_fieldCombo));
    // Runs after the field is chosen and before the model is drawn, so a variant's changes to the
    // model here still reach the controls.
    finishInitialisation();
    showExtraControl();
    showModel();
    m_showing = false;
    return focus;
}

void VSummaryDialog::showOperations()
{
    HWND combo = GetDlgItem(OperationCombo);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const VSummaryDialogModel::OperationEntry& entry : m_model->getOperationEntries()) {
        // The operation is stored at the index CB_ADDSTRING returns, the position where the entry
        // actually landed.
        const auto index = ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.caption.GetString()));
        ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(entry.operation));
    }
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(m_model->operationPosition()), 0);
}

// The N edit and the second field combo are alternatives: at most one is visible, and for any
// other kind of operation both are hidden. The visible one is reloaded from the model.
void VSummaryDialog::showExtraControl()
{
    const VSummaryDialogModel::ExtraControl extra = m_model->extraControl();
    showControl(NEdit, extra == VSummaryDialogModel::NEditControl);
    showControl(SecondFieldCombo, extra == VSummaryDialogModel::SecondFieldControl);
    if (extra == VSummaryDialogModel::SecondFieldControl) {
        const RDFieldDefinition* second = m_model->secondField;
        m_secondFieldCombo.selectByFormulaName(second ? second->getFormulaName() : CString());
    } else if (extra == VSummaryDialogModel::NEditControl) {
        const CString text = CString::FromUtf8(std::to_string(m_model->nValue));
        ::SetWindowTextW(GetDlgItem(NEdit), text.GetString());
    }
}

// Redraws the percentage controls and the hierarchy box from the model alone, so any state held
// only in those controls must be moved into the model first.
void VSummaryDialog::showPercentage()
{
    enableControl(PercentageBox, m_model->isPercentageCheckEnabled());
    setCheck(PercentageBox, m_model->showAsPercentage != 0);
    fillTextCombo(GetDlgItem(PercentageBaseCombo), m_model->getPercentageEntries(),
        m_model->getPercentageSelection());
    enableControl(PercentageBaseCombo, m_model->isPercentageBaseEnabled());
    enableControl(AcrossHierarchyBox, m_model->isAcrossHierarchyEnabled());
    setCheck(AcrossHierarchyBox, m_model->acrossHierarchy != 0);
}

void VSummaryDialog::showModel()
{
    showOperations();
    showPercentage();
}

// Copies the check boxes, the percentage base and N into the model. False means only that N isn't
// a plain number; by then the boxes and the base are already stored, while nValue keeps its old
// value.
bool VSummaryDialog::exchangeIntoModel()
{
    m_model->showAsPercentage = isChecked(PercentageBox) ? 1 : 0;
    m_model->acrossHierarchy = isChecked(AcrossHierarchyBox) ? 1 : 0;
    // With the percentage box off, the base list's selection is not read.
    if (m_model->showAsPercentage) {
        m_model->choosePercentageBase(
            static_cast<int32_t>(::SendMessageW(GetDlgItem(PercentageBaseCombo), CB_GETCURSEL, 0, 0)));
    }
    // N is parsed only when the current operation shows its edit, so leftover text in the hidden
    // control can't block OK.
    if (m_model->extraControl() != VSummaryDialogModel::NEditControl)
        return true;
    int32_t value = 0;
    if (!summaryParseInteger(ControlText(GetDlgItem(NEdit)), value))
        return false;
    m_model->nValue = value;
    return true;
}

void VSummaryDialog::OnOK()
{
    // The order matters: the exchange must store the typed N before isNValueValid judges it. If
    // the text doesn't parse, the second test is skipped.
    if (!exchangeIntoModel() || !m_model->isNValueValid()) {
        const CString message = m_model->nValueMessage();
        const CString title(ControlText(m_hWnd));
        MessageBoxW(m_hWnd, message.GetString(), title.GetString(), MB_OK | MB_ICONEXCLAMATION);
        // Focus returns to the edit with all its text selected, so typing replaces it. Returning
        // without EndDialog keeps the dialog open.
        HWND edit = GetDlgItem(NEdit);
        ::SetFocus(edit);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        return;
    }
    // -1 stands for no percentage base, which clears a base chosen before the box was unchecked.
    if (!m_model->showAsPercentage)
        m_model->percentageBase = -1;
    EndDialog(IDOK);
}

BOOL VSummaryDialog::OnCmdMsg(UINT id, int code)
{
    if (m_showing)
        return CSDialog::OnCmdMsg(id, code);
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case FieldCombo:
            // A new field can change the operations, the extra control and the percentage choices,
            // so all of them are redrawn.
            m_model->chooseField(summaryItemField(m_fieldCombo));
            showExtraControl();
            showModel();
            return TRUE;
        case OperationCombo:
            // The second field combo's current field goes along with the new operation, even if
            // that combo is hidden at this moment.
            m_model->chooseOperation(
                static_cast<int32_t>(::SendMessageW(GetDlgItem(OperationCombo), CB_GETCURSEL, 0, 0)),
                summaryItemField(m_secondFieldCombo));
            showExtraControl();
            showModel();
            return TRUE;
        case SecondFieldCombo:
            m_model->chooseSecondField(summaryItemField(m_secondFieldCombo));
            // The list must be rebuilt before showPercentage, which copies its entries into the
            // combo. The operations are left as they are.
            m_model->fillPercentageList();
            showPercentage();
            return TRUE;
        case PercentageBaseCombo:
            m_model->choosePercentageBase(
                static_cast<int32_t>(::SendMessageW(GetDlgItem(PercentageBaseCombo), CB_GETCURSEL, 0, 0)));
            return TRUE;
        default:
            break;
        }
    } else if (code == BN_CLICKED && id == PercentageBox) {
        (void)exchangeIntoModel();
        // The exchange above keeps the current control state, since showModel redraws the boxes
        // from the model. Its result is ignored because a bad N matters only at OK.
        m_model->onShowAsPercentage(isChecked(PercentageBox));
        showModel();
        return TRUE;
    } else if (code == BN_CLICKED && id == AcrossHierarchyBox) {
        m_model->acrossHierarchy = isChecked(AcrossHierarchyBox) ? 1 : 0;
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

// Insert Summary.

VInsertSummaryDialog::VInsertSummaryDialog(RDReportDefinition& definition, RDFieldDefinition* field, CWnd* parent)
    : VSummaryDialog(InsertTemplateId, parent, std::make_unique<VInsertSummaryDialogModel>(definition))
{
    // Set before the window exists, so OnInitDialog can preselect it; null leaves the combo's
    // default entry.
    m_model->field = field;
}

void VInsertSummaryDialog::showLocations()
{
    std::vector<CString> texts;
    for (const VInsertSummaryDialogModel::LocationEntry& entry : insertModel().getLocationEntries())
        texts.push_back(entry.text);
    fillTextCombo(GetDlgItem(LocationCombo), texts, insertModel().getLocationSelection());
}

void VInsertSummaryDialog::finishInitialisation()
{
    showLocations();
}

// Lets the user define a new group through the options sheet and offers it as a location. The
// options object is deleted here if the sheet is cancelled; otherwise it is handed to the model.
void VInsertSummaryDialog::insertGroup()
{
    auto* options = new (std::nothrow) RDGroupOptions();
    if (!options)
        return;
    int32_t repeatHeader = 0;
    int32_t keepTogether = 0;
    if (!RunChangeGroupSheet(*options, m_model->getDefinition(), repeatHeader, keepTogether, true)) {
        delete options;
        return;
    }
    // The count taken before the call shows whether a group was really added: if it was 1 and is
    // still 1, the controls are left alone.
    const int32_t before = insertModel().getNewGroupCount();
    insertModel().addNewGroup(options, repeatHeader, keepTogether);
    if (insertModel().getNewGroupCount() == before)
        return;
    // Both the locations and the model's controls are refilled, so the guard is raised as it is
    // during initialisation.
    m_showing = true;
    showLocations();
    showModel();
    m_showing = false;
    ::SetFocus(GetDlgItem(LocationCombo));
}

BOOL VInsertSummaryDialog::OnCmdMsg(UINT id, int code)
{
    // Handles only the two controls this variant adds. Everything else, and anything arriving
    // while controls are being filled, goes to the base handler.
    if (!m_showing && code == CBN_SELCHANGE && id == LocationCombo) {
        insertModel().chooseLocation(
            static_cast<int32_t>(::SendMessageW(GetDlgItem(LocationCombo), CB_GETCURSEL, 0, 0)));
        showModel();
        return TRUE;
    }
    if (!m_showing && code == BN_CLICKED && id == InsertGroupButton) {
        insertGroup();
        return TRUE;
    }
    return VSummaryDialog::OnCmdMsg(id, code);
}

// Edit Summary.

VEditSummaryDialog::VEditSummaryDialog(RDReportDefinition& definition, const RDSummaryFieldDefinition& summary,
    CWnd* parent)
    : VSummaryDialog(EditTemplateId, parent, std::make_unique<VEditSummaryDialogModel>(definition))
{
    // The model is loaded from the summary here, ahead of OnInitDialog, which reads its fields to
    // set up the combos.
    editModel().initFromSummary(summary);
}

void VEditSummaryDialog::finishInitialisation()
{
    // The model's own last step has to wait until its lists are built and the field is chosen.
    editModel().finishInitialisation();
}

// Chart summaries.

VChartSummaryDialog::VChartSummaryDialog(RDReportDefinition& definition, const RDSummaryFieldDefinition& summary,
    bool hasGroupLevel, const CString& groupText, CWnd* parent)
    : VSummaryDialog(EditTemplateId, parent,
          std::make_unique<VChartSummaryDialogModel>(definition, hasGroupLevel, groupText))
{
    chartModel().initFromSummary(summary);
}

// Charts offer neither the hierarchy box nor the row and column choice, so all four controls are
// hidden.
void VChartSummaryDialog::showVariantControls()
{
    for (int id : {AcrossHierarchyBox, FromLabel, RowRadio, ColumnRadio})
        showControl(id, false);
}

// Cross-tab summaries.

VCrossTabSummaryDialogBase::VCrossTabSummaryDialogBase(CWnd* parent,
    std::unique_ptr<VCrossTabSummaryDialogModelBase> model)
    : VSummaryDialog(EditTemplateId, parent, std::move(model))
{
}

// The reverse of the default layout: the direction controls replace the hierarchy box.
void VCrossTabSummaryDialogBase::showVariantControls()
{
    showControl(AcrossHierarchyBox, false);
    for (int id : {FromLabel, RowRadio, ColumnRadio})
        showControl(id, true);
}

void VCrossTabSummaryDialogBase::showModel()
{
    VSummaryDialog::showModel();
    const bool enabled = crossTabModel().isDirectionEnabled();
    for (int id : {FromLabel, RowRadio, ColumnRadio})
        enableControl(id, enabled);
    // Both radios are set explicitly, because BM_SETCHECK on one does not clear the other.
    setCheck(RowRadio, crossTabModel().isRow != 0);
    setCheck(ColumnRadio, crossTabModel().isRow == 0);
}

BOOL VCrossTabSummaryDialogBase::OnCmdMsg(UINT id, int code)
{
    // The percentage state is exchanged first because showModel redraws it. One call serves both
    // buttons: true for the row, false for the column.
    if (!m_showing && code == BN_CLICKED && (id == RowRadio || id == ColumnRadio)) {
        (void)exchangeIntoModel();
        crossTabModel().chooseRow(id == RowRadio);
        showModel();
        return TRUE;
    }
    return VSummaryDialog::OnCmdMsg(id, code);
}

VCrossTabSummaryDialog::VCrossTabSummaryDialog(RDReportDefinition& definition,
    VCrossTabSummarizedFieldListItem& item, const CSObArray* rowGroupings, const CSObArray* columnGroupings,
    CWnd* parent)
    : VCrossTabSummaryDialogBase(parent,
          std::make_unique<VCrossTabSummaryDialogModel>(definition, item, rowGroupings, columnGroupings))
{
    // The cast is valid because this constructor has just created the model with exactly that
    // type. The base class already owns it by now.
    static_cast<VCrossTabSummaryDialogModel&>(*m_model).startFromItem();
}

VEditCrossTabSummaryDialog::VEditCrossTabSummaryDialog(RDReportDefinition& definition,
    const RDSummaryFieldDefinition& summary, const CSObArray* rowGroupings, const CSObArray* columnGroupings,
    CWnd* parent)
    : VCrossTabSummaryDialogBase(parent,
          std::make_unique<VEditCrossTabSummaryDialogModel>(definition, rowGroupings, columnGroupings))
{
    editModel().initFromSummary(summary);
}
