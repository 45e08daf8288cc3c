/*
 * Runs the window in which a running total field is created or edited. The model holds the
 * choices; the handlers pass clicks and selections to it and then redraw the dependent controls
 * from it. updateButtons also goes the other way, storing the typed name before it asks whether OK
 * is allowed. Opening fills the controls with notifications held back by m_showing, and OnOK reads
 * the N value and has the model accept the whole before the dialog closes.
 */
#include "designer/experts/VRTotalEditDialog.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/MessageBox.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"

#include <string>

IMPLEMENT_DYNAMIC(VRTotalEditDialog, CSDialog)

namespace {

using Condition = VRTotalEditDialogModel::Condition;

constexpr const char16_t* runningTotalEditCaption = u"Edit Running Total Field";
constexpr const char16_t* runningTotalCreateCaption = u"Create Running Total Field";
constexpr const char16_t* runningTotalInvalidField = u"Invalid field selection";
constexpr const char16_t* runningTotalDuplicateName = u"Running Total name already exists!";
constexpr const char16_t* runningTotalVariablesWarning =
    u"Warning: Reset/evaluate condition formula contains variables. Do you want to keep it? ";

CString runningTotalCaption()
{
    CString caption;
    caption.LoadString(VRTotalEditDialog::CaptionStringId);
    return caption;
}

int runningTotalListSelection(HWND control, UINT message)
{
    return static_cast<int>(::SendMessageW(control, message, 0, 0));
}

} // namespace

VRTotalEditDialog::VRTotalEditDialog(VRTotalEditDialogModel& model, CWnd* parent)
    : CSDialog(TemplateId, parent), m_model(model)
{
}

void VRTotalEditDialog::enableControl(int id, bool enabled)
{
    ::EnableWindow(GetDlgItem(id), enabled ? TRUE : FALSE);
}

void VRTotalEditDialog::showControl(int id, bool shown)
{
    ::ShowWindow(GetDlgItem(id), shown ? SW_SHOW : SW_HIDE);
}

void VRTotalEditDialog::setFieldText(int id, const RDFieldDefinition* field)
{
    const CString text = field ? field->getFormulaName() : CString();
    ::SetWindowTextW(GetDlgItem(id), text.GetString());
}

BOOL VRTotalEditDialog::OnInitDialog()
{
    const BOOL focus = CSDialog::OnInitDialog();
    // Filling the name box sends EN_CHANGE at once. Until m_showing is cleared, OnCmdMsg passes
    // such messages to the base class, so updateButtons does not run on half-filled controls.
    m_showing = true;
    // The brushes are members because OnCtlColor hands out their handles, which Windows uses after
    // the call returns.
    m_windowBrush.CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    m_menuBrush.CreateSolidBrush(GetSysColor(COLOR_MENU));
    m_evaluateFormulaButton.subclassDlgItem(EvaluateFormulaButton, this);
    m_resetFormulaButton.subclassDlgItem(ResetFormulaButton, this);
    (void)m_model.prepare();
    if (m_model.isEdit())
        m_nIDHelp = EditHelpContext;
    ::SetWindowTextW(m_hWnd, m_model.isEdit() ? runningTotalEditCaption : runningTotalCreateCaption);
    HWND list = GetDlgItem(FieldList);
    // A table's fields stand indented under it.
    bool underTable = false;
    // Each item adds one row, an empty one if it is no VFieldListItem, because selectedField uses
    // the row number as the item index; the list must therefore stay unsorted. A table followed by
    // two database fields gives those two rows three leading spaces; an item of another kind ends
    // the indenting until the next table.
    for (int32_t i = 0; i < m_model.getFieldItems().getSize(); ++i) {
        const auto* item = dynamic_cast<const VFieldListItem*>(m_model.getFieldItems().getAt(i));
        CString text = item ? item->getText() : CString();
        if (item && item->isTableItem())
            underTable = true;
        else if (item && underTable && item->isDatabaseFieldItem())
            text = CString(u"   ") + text;
        else
            underTable = false;
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    HWND name = GetDlgItem(NameEdit);
    ::SendMessageW(name, EM_LIMITTEXT, VRTotalEditDialogModel::MaxNameLength, 0);
    ::SetWindowTextW(name, m_model.name.GetString());
    enableControl(NameEdit, !m_model.isEdit());
    setFieldText(SummarizedEdit, m_model.summarizedField);
    setFieldText(SecondEdit, m_model.secondField);
    showOperations();
    if (m_model.isFieldFixed()) {
        enableControl(SummarizedEdit, false);
        enableControl(SummarizedButton, false);
    }
    showControl(PercentageBox, false);
    showConditions();
    m_showing = false;
    return focus;
}

void VRTotalEditDialog::showOperations()
{
    // Setting the selection by message sends no CBN_SELCHANGE, so refilling the list does not
    // choose the operation again in the model.
    HWND list = GetDlgItem(OperationList);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const CString& text : m_model.getOperationNames())
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_model.operationIndex()), 0);
    showOperationExtras();
}

void VRTotalEditDialog::showOperationExtras()
{
    // A label number of 0 hides the label; any other is the string resource shown in it.
    const UINT label = m_model.extraLabel();
    showControl(SecondLabel, label != 0);
    if (label) {
        CString text;
        text.LoadString(label);
        ::SetWindowTextW(GetDlgItem(SecondLabel), text.GetString());
    }
    showControl(SecondEdit, m_model.showsSecondField());
    showControl(SecondButton, m_model.showsSecondField());
    showControl(NEdit, m_model.showsNEdit());
    setFieldText(SecondEdit, m_model.secondField);
    if (m_model.showsNEdit()) {
        const CString text = CString::FromUtf8(std::to_string(m_model.nValue));
        ::SetWindowTextW(GetDlgItem(NEdit), text.GetString());
    }
}

void VRTotalEditDialog::fillGroupList(int id, const Condition& condition)
{
    HWND list = GetDlgItem(id);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // Stays -1 when the condition has no group or none matches, and CB_SETCURSEL then leaves the
    // list with nothing selected.
    int32_t selection = -1;
    const std::vector<CString> names = m_model.groupNames();
    for (size_t i = 0; i < names.size(); ++i) {
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].GetString()));
        // Row i stands for group area pair i, so the group is found by comparing pointers, and
        // chooseGroup later gets the same row number.
        if (condition.group && m_model.getDefinition().getGroupAreaPair(static_cast<int32_t>(i)) == condition.group)
            selection = static_cast<int32_t>(i);
    }
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

void VRTotalEditDialog::showCondition(const Condition& condition, const ConditionControls& controls)
{
    for (uint32_t kind = 0; kind < 4; ++kind) {
        // The radios are not numbered without gaps: kinds 0, 1, 2 and 3 sit at offsets 0, 1, 3 and
        // 5 from the first, so kind 2 checks firstRadio + 3. Renumbered controls have to keep
        // these distances.
        const int radio = controls.firstRadio + (kind == 0 ? 0 : kind == 1 ? 1 : kind == 2 ? 3 : 5);
        ::SendMessageW(GetDlgItem(radio), BM_SETCHECK, condition.kind == kind ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    const bool byField = condition.kind == RDRTotalConditionRef::OnChangeOfField;
    enableControl(controls.fieldEdit, byField);
    // The field is shown only under its own kind; under another the box is blank, even if the
    // model still holds a field.
    setFieldText(controls.fieldEdit, byField ? condition.field : nullptr);
    fillGroupList(controls.groupList, condition);
    enableControl(controls.groupList,
        condition.kind == RDRTotalConditionRef::OnChangeOfGroup && m_model.getDefinition().getNGroups() > 0);
    enableControl(controls.formulaButton, condition.kind == RDRTotalConditionRef::OnFormula);
}

void VRTotalEditDialog::showConditions()
{
    showCondition(m_model.evaluate, {EachRecordRadio, EvaluateFieldEdit, EvaluateFieldButton, EvaluateGroupList,
                                        EvaluateFormulaButton, EvaluateFormulaRadio});
    showCondition(m_model.reset,
        {NeverRadio, ResetFieldEdit, ResetFieldButton, ResetGroupList, ResetFormulaButton, ResetFormulaRadio});
    (void)SetFormulaButtonBitmap(m_model.evaluate.formula, m_evaluateFormulaButton, false);
    (void)SetFormulaButtonBitmap(m_model.reset.formula, m_resetFormulaButton, false);
    updateButtons();
}

RDFieldDefinition* VRTotalEditDialog::selectedField() const
{
    const int selection = runningTotalListSelection(GetDlgItem(FieldList), LB_GETCURSEL);
    m_model.selectedItem = selection;
    if (selection < 0 || selection >= m_model.getFieldItems().getSize())
        return nullptr;
    auto* item = dynamic_cast<VFieldListItem*>(m_model.getFieldItems().getAt(selection));
    // A row that is not field-like gives null, on which takeField does nothing.
    return item && item->isFieldLike() ? item->getFieldDefinition(true) : nullptr;
}

void VRTotalEditDialog::updateButtons()
{
    const int selection = runningTotalListSelection(GetDlgItem(FieldList), LB_GETCURSEL);
    const auto* item = selection >= 0 && selection < m_model.getFieldItems().getSize()
        ? dynamic_cast<const VFieldListItem*>(m_model.getFieldItems().getAt(selection))
        : nullptr;
    const bool field = item && item->isFieldLike();
    // The four field buttons take the selected row, so each needs a field-like row and a use for
    // it: a summarized field that is not fixed, an operation with a second field, or a condition
    // on change of field.
    enableControl(SummarizedButton, field && !m_model.isFieldFixed());
    enableControl(SecondButton, field && m_model.showsSecondField());
    enableControl(ResetFieldButton, field && m_model.reset.kind == RDRTotalConditionRef::OnChangeOfField);
    enableControl(EvaluateFieldButton, field && m_model.evaluate.kind == RDRTotalConditionRef::OnChangeOfField);
    // The name goes into the model before isOkEnabled is asked, so OK follows the typing at each
    // EN_CHANGE.
    m_model.name = CString(ControlText(GetDlgItem(NameEdit)));
    enableControl(IDOK, m_model.isOkEnabled());
}

void VRTotalEditDialog::takeField(VRTotalEditDialogModel::FieldRow row, int edit)
{
    RDFieldDefinition* field = selectedField();
    if (!field)
        return;
    // A refused field leaves the box text as it was, and the focus goes to that box.
    if (!m_model.chooseField(row, field)) {
        const CString caption = runningTotalCaption();
        MessageBoxW(m_hWnd, runningTotalInvalidField, caption.GetString(), MB_OK);
        ::SetFocus(GetDlgItem(edit));
        return;
    }
    setFieldText(edit, field);
    // The operation list is read again from the model for the new summarized field.
    if (row == VRTotalEditDialogModel::SummarizedRow)
        showOperations();
    updateButtons();
}

void VRTotalEditDialog::editFormula(Condition& condition, int button, int radio)
{
    if (!m_model.editConditionFormula(condition, this))
        return;
    // Reached only when the model reports the formula edited. Answering No discards it before the
    // button's bitmap is set below, so the picture matches what is left.
    if (VRTotalEditDialogModel::formulaHasVariables(condition)) {
        const CString caption = runningTotalCaption();
        if (MessageBoxW(m_hWnd, runningTotalVariablesWarning, caption.GetString(),
                MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
            m_model.discardFormula(condition);
    }
    (void)SetFormulaButtonBitmap(condition.formula,
        button == EvaluateFormulaButton ? m_evaluateFormulaButton : m_resetFormulaButton, false);
    ::SetFocus(GetDlgItem(radio));
    updateButtons();
}

bool VRTotalEditDialog::readN()
{
    // A hidden box counts as valid, and nValue keeps its old value.
    if (!m_model.showsNEdit())
        return true;
    const std::u16string text = ControlText(GetDlgItem(NEdit));
    // Four digits at most keep the value at 9999 or below, which fits the int16_t it is cast to.
    // The text 25 builds up as 2, then 2 * 10 + 5. Signs, spaces and decimal points are refused.
    if (text.empty() || text.size() > 4)
        return false;
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    m_model.nValue = static_cast<int16_t>(value);
    return m_model.isNValid();
}

void VRTotalEditDialog::OnOK()
{
    m_model.name = CString(ControlText(GetDlgItem(NameEdit)));
    if (!m_model.isOkEnabled())
        return;
    if (!readN()) {
        // The message names 0 as the lower bound for a percentile and 1 for other operations, so
        // its range reads 0 to 100 or 1 to 100.
        const int32_t low = m_model.operation == VSummaryDialogModel::PercentileOperation ? 0 : 1;
        CString message;
        message.LoadString(VSummaryDialogModel::IntegerRangeText);
        message.Replace(u"%1", CString::FromUtf8(std::to_string(low)).GetString());
        message.Replace(u"%2", u"100");
        MessageBoxW(m_hWnd, message.GetString(), runningTotalCaption().GetString(), MB_OK | MB_ICONEXCLAMATION);
        HWND edit = GetDlgItem(NEdit);
        ::SetFocus(edit);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        return;
    }
    // N has to be in the model by now, since accept works from the model alone. A refusal is
    // reported as a name already in use, and the box is emptied for another one.
    if (!m_model.accept()) {
        MessageBoxW(m_hWnd, runningTotalDuplicateName, runningTotalCaption().GetString(), MB_OK);
        HWND name = GetDlgItem(NameEdit);
        ::SetWindowTextW(name, u"");
        ::SetFocus(name);
        updateButtons();
        return;
    }
    EndDialog(IDOK);
}

BOOL VRTotalEditDialog::OnCmdMsg(UINT id, int code)
{
    if (m_showing)
        return CSDialog::OnCmdMsg(id, code);
    if (code == EN_CHANGE && id == NameEdit) {
        updateButtons();
        return TRUE;
    }
    // LBN_SELCHANGE and CBN_SELCHANGE are both 1, so the list box is recognised by its id before
    // the combo boxes are handled.
    if (code == LBN_SELCHANGE && id == FieldList) {
        updateButtons();
        return TRUE;
    }
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case OperationList:
            m_model.chooseOperation(runningTotalListSelection(GetDlgItem(OperationList), CB_GETCURSEL), true);
            showOperationExtras();
            updateButtons();
            return TRUE;
        case EvaluateGroupList:
        case ResetGroupList:
            m_model.chooseGroup(id == EvaluateGroupList ? m_model.evaluate : m_model.reset,
                runningTotalListSelection(GetDlgItem(static_cast<int>(id)), CB_GETCURSEL));
            updateButtons();
            return TRUE;
        default:
            return CSDialog::OnCmdMsg(id, code);
        }
    }
    if (code != BN_CLICKED)
        return CSDialog::OnCmdMsg(id, code);
    switch (id) {
    case SummarizedButton:
        takeField(VRTotalEditDialogModel::SummarizedRow, SummarizedEdit);
        return TRUE;
    case SecondButton:
        takeField(VRTotalEditDialogModel::SecondRow, SecondEdit);
        return TRUE;
    case ResetFieldButton:
        takeField(VRTotalEditDialogModel::ResetRow, ResetFieldEdit);
        return TRUE;
    case EvaluateFieldButton:
        takeField(VRTotalEditDialogModel::EvaluateRow, EvaluateFieldEdit);
        return TRUE;
    case EachRecordRadio:
    case EvaluateFieldRadio:
    case EvaluateGroupRadio:
    case EvaluateFormulaRadio:
        // The radios map to the kinds 0 to 3, which showCondition turns back into radio offsets;
        // the two have to agree.
        m_model.chooseEvaluateKind(id == EachRecordRadio ? 0u : id == EvaluateFieldRadio ? 1u
                                       : id == EvaluateGroupRadio                       ? 2u
                                                                                        : 3u);
        showConditions();
        return TRUE;
    case NeverRadio:
    case ResetFieldRadio:
    case ResetGroupRadio:
    case ResetFormulaRadio:
        m_model.chooseResetKind(id == NeverRadio ? 0u : id == ResetFieldRadio ? 1u : id == ResetGroupRadio ? 2u : 3u);
        showConditions();
        return TRUE;
    case EvaluateFormulaButton:
        editFormula(m_model.evaluate, EvaluateFormulaButton, EvaluateFormulaRadio);
        return TRUE;
    case ResetFormulaButton:
        editFormula(m_model.reset, ResetFormulaButton, ResetFormulaRadio);
        return TRUE;
    default:
        return CSDialog::OnCmdMsg(id, code);
    }
}

HBRUSH VRTotalEditDialog::OnCtlColor(CDC* dc, CWnd* control, UINT colourType)
{
    // The base class is asked first; its brush is the answer for controls without colours of their
    // own here, and when a brush or the device context is missing.
    HBRUSH brush = CSDialog::OnCtlColor(dc, control, colourType);
    const int id = control ? control->GetDlgCtrlID() : 0;
    bool inUse = false;
    switch (id) {
    case SummarizedEdit:
        inUse = !m_model.isFieldFixed();
        break;
    case SecondEdit:
        inUse = m_model.showsSecondField();
        break;
    case EvaluateFieldEdit:
        inUse = m_model.evaluate.kind == RDRTotalConditionRef::OnChangeOfField;
        break;
    case ResetFieldEdit:
        inUse = m_model.reset.kind == RDRTotalConditionRef::OnChangeOfField;
        break;
    case NameEdit:
        // While creating, the name box keeps its normal colours; when editing, it goes on with
        // inUse false and gets the menu background.
        if (!m_model.isEdit())
            return brush;
        break;
    default:
        return brush;
    }
    if (!dc || !m_windowBrush.GetSafeHandle() || !m_menuBrush.GetSafeHandle())
        return brush;
    // Three looks result: a box in use has window text on the window colour, one out of use has
    // grey text on the menu colour, and a fixed name or summarized field has window text on the
    // menu colour.
    const bool greyed = !inUse && id != NameEdit && !(id == SummarizedEdit && m_model.isFieldFixed());
    dc->SetTextColor(GetSysColor(greyed ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    dc->SetBkColor(GetSysColor(inUse ? COLOR_WINDOW : COLOR_MENU));
    return static_cast<HBRUSH>((inUse ? m_windowBrush : m_menuBrush).GetSafeHandle());
}

bool RunRunningTotalExpert(VRTotalEditDialogModel& model, CWnd* parent)
{
    // The handlers write to the model as the user works, so after a cancel it may hold changed
    // choices; accept is called only from OnOK.
    VRTotalEditDialog dialog(model, parent);
    return dialog.DoModal() == IDOK;
}
