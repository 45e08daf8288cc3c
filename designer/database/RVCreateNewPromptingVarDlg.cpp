/*
 * Connects the controls of the parameter dialog to RVCreateNewPromptingVarModel: user input goes
 * into the model, the model applies its rules, and refresh() writes the result back to the
 * controls. OnCmdMsg() receives the notifications and picks the handler. readControls() does not
 * cover the name, the multiple-values check or the group number; these reach the model through
 * applyValueSet(), setMultipleValues() and checkOk(). The two functions at the end set up a model,
 * run the dialog and turn an accepted model into a command.
 */
#include "designer/database/RVCreateNewPromptingVarDlg.h"

#include "designer/database/RVSetDefaultValueDlg.h"
#include "designer/database/VOLAPFilterInfo.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/user/Dialogs.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNAMIC(RVCreateNewPromptingVarDlg, CSDialog)

namespace {

// Answers null when the report has no definition or its field manager is of another class; the
// model then skips its lookups by parameter name.
RDFieldManager* promptingVarManagerOf(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// Falls back to mode 0 when the document has no definition.
int32_t promptingVarCompareMode(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    return definition ? definition->getStringCompareMode() : 0;
}

} // namespace

// The dialog keeps references to the document and the model and the plain `info` pointer, so these
// must outlive it. The caller reads the outcome from the same model after DoModal().
RVCreateNewPromptingVarDlg::RVCreateNewPromptingVarDlg(CWnd* parent, RDReportDocument& document,
    RVCreateNewPromptingVarModel& model, VOLAPFilterInfo* info)
    : CSDialog(TemplateId, parent), m_document(document), m_model(model), m_info(info)
{
}

BOOL RVCreateNewPromptingVarDlg::OnInitDialog()
{
    CSDialog::OnInitDialog();
    m_nameEdit.SubclassDlgItem(NameEdit, this);
    m_nameEdit.setFilter(CString(u"{}"));
    ::SendMessageW(GetDlgItem(NameEdit), EM_LIMITTEXT, RVCreateNewPromptingVarModel::NameLimit, 0);
    CString caption;
    // Caption id 0 means link mode, whose caption comes from linkCaption() and not from a string
    // id.
    if (const UINT id = m_model.captionId())
        (void)caption.LoadString(id);
    else
        caption = RVCreateNewPromptingVarModel::linkCaption();
    SetWindowText(caption.GetString());
    // The seven texts have consecutive string ids and go in by entry number, because the model
    // translates a selected index to a value type through a table in this same order.
    for (int32_t entry = 0; entry < RVCreateNewPromptingVarModel::ValueTypeEntries; ++entry) {
        CString text;
        (void)text.LoadString(RVCreateNewPromptingVarModel::FirstValueTypeText + static_cast<UINT>(entry));
        ::SendMessageW(GetDlgItem(ValueTypeCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    // The names are added in the order of the value sets, because updateOk() and onLinkChosen()
    // use the selected index to look up the set.
    for (int32_t i = 0; i < m_model.m_valueSets.getSize(); ++i)
        if (const CPromptFieldValues* set = m_model.m_valueSets.valuesAt(i)) {
            const CString name = set->getName();
            ::SendMessageW(GetDlgItem(LinkCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
        }
    // Setting the text of an edit control sends EN_CHANGE at once. The flag makes OnCmdMsg() leave
    // such notifications to the base class while the dialog fills its own controls.
    m_refreshing = true;
    ::SetWindowTextW(GetDlgItem(NameEdit), m_model.m_name.GetString());
    ::SetWindowTextW(GetDlgItem(PromptEdit), m_model.m_promptText.GetString());
    m_refreshing = false;
    // Runs last, since the state of the OK button depends on the name text set above.
    refresh();
    return TRUE;
}

bool RVCreateNewPromptingVarDlg::checked(int id) const
{
    return ::SendMessageW(GetDlgItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void RVCreateNewPromptingVarDlg::setChecked(int id, bool on)
{
    ::SendMessageW(GetDlgItem(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void RVCreateNewPromptingVarDlg::enable(int id, bool on)
{
    ::EnableWindow(GetDlgItem(id), on ? TRUE : FALSE);
}

void RVCreateNewPromptingVarDlg::show(int id, bool on)
{
    ::ShowWindow(GetDlgItem(id), on ? SW_SHOW : SW_HIDE);
}

// Leaves the name and prompt edits' texts alone, so what the user typed there survives. The group
// number text is rewritten from the model.
void RVCreateNewPromptingVarDlg::refresh()
{
    // Keeps notifications caused by these changes from being handled as user input.
    m_refreshing = true;
    const RVCreateNewPromptingVarModel& model = m_model;
    ::SendMessageW(GetDlgItem(ValueTypeCombo), CB_SETCURSEL,
        static_cast<WPARAM>(RVCreateNewPromptingVarModel::entryOfValueType(model.m_valueType)), 0);
    enable(NameEdit, model.nameEnabled());
    show(NameEdit, !model.isLinkMode());
    show(LinkCombo, model.isLinkMode());
    enable(PromptEdit, model.promptEnabled());
    enable(ValueTypeCombo, model.valueTypeEnabled());
    const bool boolean = model.isBoolean();
    // Boolean parameters and the others use different sets of controls, so one set is hidden
    // whenever the other is shown.
    for (const int id : {MultipleCheck, DiscreteRadio, RangeRadio, DiscreteAndRangeRadio})
        show(id, !boolean);
    for (const int id : {PlaceInGroupCheck, GroupNumberLabel, GroupNumberEdit, ExclusiveCheck})
        show(id, boolean);
    setChecked(MultipleCheck, model.m_multipleValues != 0);
    enable(MultipleCheck, model.multipleEnabled());
    // The three radio buttons show one number: 0 for discrete, 1 for range, 2 for both.
    // readControls() translates it back.
    setChecked(DiscreteRadio, model.m_discreteOrRange == 0);
    setChecked(RangeRadio, model.m_discreteOrRange == 1);
    setChecked(DiscreteAndRangeRadio, model.m_discreteOrRange == 2);
    enable(DiscreteRadio, model.discreteEnabled());
    enable(RangeRadio, model.rangeEnabled());
    enable(DiscreteAndRangeRadio, model.discreteAndRangeEnabled());
    setChecked(PlaceInGroupCheck, model.m_placeInGroup != 0);
    enable(PlaceInGroupCheck, model.placeInGroupEnabled());
    for (const int id : {GroupNumberLabel, GroupNumberEdit, ExclusiveCheck})
        enable(id, model.groupControlsEnabled());
    ::SetWindowTextW(GetDlgItem(GroupNumberEdit), model.groupNumberText().GetString());
    setChecked(ExclusiveCheck, model.m_exclusiveGroup != 0);
    enable(DefaultValuesButton, true);
    setChecked(AllowEditingCheck, model.m_allowEditing != 0);
    enable(AllowEditingCheck, model.allowEditingEnabled());
    show(AllowEditingCheck, model.allowEditingShown());
    m_refreshing = false;
    // Called after the flag is cleared and the name control for the mode is visible, so OK follows
    // the text now in force.
    updateOk();
}

void RVCreateNewPromptingVarDlg::updateOk()
{
    CString text;
    if (m_model.isLinkMode()) {
        text = CString(ControlText(GetDlgItem(LinkCombo)));
        const auto entry = static_cast<int32_t>(::SendMessageW(GetDlgItem(LinkCombo), CB_GETCURSEL, 0, 0));
        // The combo box text can still be empty while an entry is already selected; the name of
        // that entry's value set then decides.
        if (text.IsEmpty() && entry >= 0 && entry < m_model.m_valueSets.getSize())
            text = m_model.m_valueSets.valuesAt(entry)->getName();
    } else {
        text = CString(ControlText(GetDlgItem(NameEdit)));
    }
    enable(IDOK, RVCreateNewPromptingVarModel::okEnabled(text));
}

// Stores the prompt text, the checks and the radio choice as they stand on screen. It applies no
// rules, so callers that need the model to correct a combination do so afterwards.
void RVCreateNewPromptingVarDlg::readControls()
{
    m_model.m_promptText = CString(ControlText(GetDlgItem(PromptEdit)));
    m_model.m_allowEditing = checked(AllowEditingCheck) ? 1 : 0;
    m_model.m_exclusiveGroup = checked(ExclusiveCheck) ? 1 : 0;
    m_model.m_placeInGroup = checked(PlaceInGroupCheck) ? 1 : 0;
    // Tested from the combined choice down; with no button checked the result is 0, discrete.
    m_model.m_discreteOrRange = checked(DiscreteAndRangeRadio) ? 2 : checked(RangeRadio) ? 1 : 0;
}

void RVCreateNewPromptingVarDlg::onValueTypeChosen()
{
    const auto entry = static_cast<int32_t>(::SendMessageW(GetDlgItem(ValueTypeCombo), CB_GETCURSEL, 0, 0));
    // Must come before chooseValueType(): that call may reset the discrete/range choice, and
    // reading the old radio buttons afterwards would undo the reset. With no selection the entry
    // is -1, which the model ignores.
    readControls();
    m_model.chooseValueType(RVCreateNewPromptingVarModel::valueTypeOfEntry(entry));
    refresh();
}

void RVCreateNewPromptingVarDlg::onLinkChosen(bool selection)
{
    CString name;
    // On CBN_SELCHANGE the edit part of a combo box does not hold the new text yet, so the name is
    // taken from the selected entry. On CBN_EDITCHANGE the typed text is current and is used
    // directly.
    if (selection) {
        const auto entry = static_cast<int32_t>(::SendMessageW(GetDlgItem(LinkCombo), CB_GETCURSEL, 0, 0));
        if (entry >= 0 && entry < m_model.m_valueSets.getSize())
            name = m_model.m_valueSets.valuesAt(entry)->getName();
    } else {
        name = CString(ControlText(GetDlgItem(LinkCombo)));
    }
    // A name that matches no value set changes nothing in the model, so a partly typed name is
    // harmless here. An error status is shown, but the controls are still refreshed.
    if (!name.IsEmpty())
        if (const uint32_t status = m_model.applyValueSet(name, m_info))
            (void)ShowError(status, m_hWnd);
    refresh();
}

// Works on a request filled from the model, so Cancel in the default values dialog leaves the
// model's pick list, mask and limits as they were.
void RVCreateNewPromptingVarDlg::runDefaultValues()
{
    // Stores the current choices first, because the refresh() at the end rewrites the checks and
    // radio buttons from the model.
    readControls();
    RVDefaultValueRequest request;
    request.valueType = m_model.m_valueType;
    request.mode = m_model.isCreate() ? RVSetDefaultValueModel::CreateMode : RVSetDefaultValueModel::EditMode;
    request.parameterType = m_model.m_parameterType;
    request.pickList.copyFrom(m_model.m_pickList);
    request.definition = m_document.getReportDefinition();
    request.browseFieldName = m_model.m_browseFieldName;
    request.editMask = m_model.m_editMask;
    request.rangeLimit = m_model.m_rangeLimit;
    request.minimum = m_model.m_minimum;
    request.maximum = m_model.m_maximum;
    std::copy(std::begin(m_model.m_limits), std::end(m_model.m_limits), std::begin(request.limits));
    if (RunDefaultValuesDialog(this, request) == IDOK) {
        m_model.copyPickListIn(request.pickList);
        // A boolean parameter takes back just its pick list; its mask, limits and browse field
        // stay as they are in the model.
        if (!m_model.isBoolean()) {
            m_model.m_editMask = request.editMask;
            m_model.m_rangeLimit = request.rangeLimit;
            m_model.m_browseFieldName = request.browseFieldName;
            m_model.m_minimum = request.minimum;
            m_model.m_maximum = request.maximum;
            std::copy(std::begin(request.limits), std::end(request.limits), std::begin(m_model.m_limits));
        }
        // The edit mask may have become a password mask, which rules out multiple values and
        // ranges.
        m_model.applyPasswordRule();
    }
    refresh();
}

void RVCreateNewPromptingVarDlg::message(UINT id, const CString& argument, UINT icon, bool parentCaption)
{
    CString text;
    (void)text.LoadString(id);
    // The loaded text marks the place of the argument with "%1s"; an empty argument simply removes
    // the mark.
    text.Replace(u"%1s", argument.GetString());
    // This window supplies the title alone; the message box is still owned by this dialog. Without
    // a parent the dialog's own caption is used.
    HWND owner = parentCaption && ::GetParent(m_hWnd) ? ::GetParent(m_hWnd) : m_hWnd;
    const CString title(ControlText(owner));
    MessageBoxW(m_hWnd, text.GetString(), title.GetString(), MB_OK | icon);
}

void RVCreateNewPromptingVarDlg::OnOK()
{
    // checkOk() works on the stored choices, so the controls are read before it. Name, type entry
    // and group number are passed as arguments, because readControls() does not take them.
    readControls();
    const auto entry = static_cast<int32_t>(::SendMessageW(GetDlgItem(ValueTypeCombo), CB_GETCURSEL, 0, 0));
    const CString name(ControlText(GetDlgItem(m_model.isLinkMode() ? LinkCombo : NameEdit)));
    const CString group(ControlText(GetDlgItem(GroupNumberEdit)));
    const RVCreateNewPromptingVarModel::OkCheck check = m_model.checkOk(name, entry, group, m_info != nullptr);
    if (check.message) {
        // The message about missing default values is shown as information under the parent's
        // caption, the others as warnings under this dialog's caption.
        const bool information = check.message == RVCreateNewPromptingVarModel::NoDefaultValuesMessage;
        message(check.message, check.message == RVCreateNewPromptingVarModel::NameTakenMessage ? name : CString(),
            information ? MB_ICONASTERISK : MB_ICONEXCLAMATION, information);
        // Focus::None gives 0, and the focus then stays where it was.
        const int focus = check.focus == RVCreateNewPromptingVarModel::Focus::Name ? NameEdit
            : check.focus == RVCreateNewPromptingVarModel::Focus::ValueType       ? ValueTypeCombo
            : check.focus == RVCreateNewPromptingVarModel::Focus::GroupNumber     ? GroupNumberEdit
                                                                                  : 0;
        if (focus)
            ::SetFocus(GetDlgItem(focus));
        // Returning without the base call keeps the dialog open with the user's input.
        return;
    }
    CSDialog::OnOK();
}

BOOL RVCreateNewPromptingVarDlg::OnCmdMsg(UINT id, int code)
{
    // Notifications raised by the dialog's own updates go straight to the base class, so refresh()
    // cannot start a handler that calls refresh() again.
    if (m_refreshing)
        return CSDialog::OnCmdMsg(id, code);
    const int control = static_cast<int>(id);
    if (control == NameEdit && code == EN_CHANGE) {
        updateOk();
        return TRUE;
    }
    if (control == LinkCombo && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
        onLinkChosen(code == CBN_SELCHANGE);
        return TRUE;
    }
    if (control == ValueTypeCombo && code == CBN_SELCHANGE) {
        onValueTypeChosen();
        return TRUE;
    }
    // Edit and combo box codes are handled above; from here on clicks alone matter, and the rest
    // goes to the base class.
    if (code != BN_CLICKED)
        return CSDialog::OnCmdMsg(id, code);
    switch (control) {
    case MultipleCheck:
        // The radio choice is stored first, so that switching multiple values off can turn a
        // stored 2 into 0 before refresh() shows it.
        readControls();
        m_model.setMultipleValues(checked(MultipleCheck));
        refresh();
        return TRUE;
    case DiscreteRadio:
    case RangeRadio:
    case DiscreteAndRangeRadio:
    case ExclusiveCheck:
    case AllowEditingCheck:
        readControls();
        return TRUE;
    case PlaceInGroupCheck:
        readControls();
        // Changes just the enabling. A full refresh() would also replace a group number being
        // typed with the one in the model.
        for (const int group : {GroupNumberLabel, GroupNumberEdit, ExclusiveCheck})
            enable(group, m_model.groupControlsEnabled());
        return TRUE;
    case DefaultValuesButton:
        runDefaultValues();
        return TRUE;
    // Buttons not handled here, such as OK and Cancel, are left to the base class.
    default:
        return CSDialog::OnCmdMsg(id, code);
    }
}

uint32_t RunNewParameterFieldDialog(CWnd* parent, RDReportDocument& document, CString& name, CSCommand*& command,
    VOLAPFilterInfo* info)
{
    // Cleared first, so after a return of 0 a null command tells the caller that the user
    // cancelled. `name` is written after OK alone.
    command = nullptr;
    RVCreateNewPromptingVarModel model;
    model.setupCreate(promptingVarManagerOf(document), promptingVarCompareMode(document), info);
    RVCreateNewPromptingVarDlg dialog(parent, document, model, info);
    if (dialog.DoModal() != IDOK)
        return 0;
    // In link mode checkOk() stores the name in m_linkName, otherwise in m_name.
    name = model.isLinkMode() ? model.m_linkName : model.m_name;
    command = model.makeCommand(&document, info == nullptr);
    // A null command after OK means that the allocation failed.
    return command ? 0 : Status::MemoryFull;
}

uint32_t RunEditParameterFieldDialog(CWnd* parent, RDReportDocument& document,
    const RDPromptingVarFieldDefinition& parameter, CSCommand*& command, VOLAPFilterInfo* info)
{
    // As for a new parameter, Cancel answers 0 with a null command.
    command = nullptr;
    RVCreateNewPromptingVarModel model;
    model.setupEdit(promptingVarManagerOf(document), promptingVarCompareMode(document), parameter, info);
    RVCreateNewPromptingVarDlg dialog(parent, document, model, info);
    if (dialog.DoModal() != IDOK)
        return 0;
    command = model.makeCommand(&document, info == nullptr);
    return command ? 0 : Status::MemoryFull;
}
