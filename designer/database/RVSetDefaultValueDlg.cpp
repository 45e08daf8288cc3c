/*
 * Runs the common part of the default values dialogs: it fills a model from the caller's request,
 * mirrors the model in the list box and combos, and turns commands into model calls. After a
 * change of values or their order the list is refilled from the model, which also restores the
 * selection and the button states. List and combo positions serve directly as model indexes. On OK
 * the model's pick list goes back to the request. RunDefaultValuesDialog chooses the derived
 * dialog.
 */
#include "designer/database/RVSetDefaultValueDlg.h"

#include "designer/database/RVDefineDescriptionDlg.h"
#include "designer/database/RVSetBoolDefaultDlg.h"
#include "designer/database/RVSetDateTimeDefaultDlg.h"
#include "designer/database/RVSetNumberAndStringDefaultDlg.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <vector>

IMPLEMENT_DYNAMIC(RVSetDefaultValueDlg, CSDialog)

namespace {

constexpr UINT defaultValueUpBitmap = 19111;
constexpr UINT defaultValueDownBitmap = 19112;
// Pairs of a shown name and a pattern, parted by bars and closed by two.
constexpr const char16_t* defaultValueFilter = u"Text Files|*.txt|All Files|*.*||";

void defaultValueAddString(HWND control, UINT message, UINT id)
{
    CString text;
    (void)text.LoadString(id);
    ::SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

} // namespace

// The request is kept by reference and must outlive the dialog. The model is not filled until
// OnInitDialog, so a derived constructor can still adjust the request.
RVSetDefaultValueDlg::RVSetDefaultValueDlg(UINT templateId, CWnd* parent, RVDefaultValueRequest& request)
    : CSDialog(templateId, parent), m_request(request)
{
}

BOOL RVSetDefaultValueDlg::OnInitDialog()
{
    CSDialog::OnInitDialog();
    // The model has to be set up first, because initControls fills the list and combos from it.
    // Locking comes last, so that enabling done during the set-up does not outlast it.
    m_model.setup(static_cast<uint32_t>(m_request.valueType), m_request.mode, m_request.parameterType,
        m_request.pickList);
    initControls();
    lockIfNotEditable();
    return TRUE;
}

void RVSetDefaultValueDlg::initControls()
{
    m_upButton.SubclassDlgItem(UpButton, this);
    m_upButton.setBitmap(defaultValueUpBitmap);
    m_downButton.SubclassDlgItem(DownButton, this);
    m_downButton.setBitmap(defaultValueDownBitmap);
    const int stop = tabPosition();
    ::SendMessageW(GetDlgItem(ValueList), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    HWND display = GetDlgItem(DisplayCombo);
    // The position of an entry is what m_display and m_orderBasedOn store, so the strings must go
    // in with the value first and the description second.
    defaultValueAddString(display, CB_ADDSTRING, RVSetDefaultValueModel::ValueAndDescriptionText);
    defaultValueAddString(display, CB_ADDSTRING, RVSetDefaultValueModel::DescriptionOnlyText);
    fillOrderCombo();
    HWND basedOn = GetDlgItem(OrderBasedOnCombo);
    defaultValueAddString(basedOn, CB_ADDSTRING, RVSetDefaultValueModel::OrderOnValueText);
    defaultValueAddString(basedOn, CB_ADDSTRING, RVSetDefaultValueModel::OrderOnDescriptionText);
    ::SendMessageW(display, CB_SETCURSEL, static_cast<WPARAM>(m_model.m_display), 0);
    ::SendMessageW(basedOn, CB_SETCURSEL, static_cast<WPARAM>(m_model.m_orderBasedOn), 0);
    // Values outside the limits are not offered again.
    for (int32_t i = m_model.getCount() - 1; i >= 0; --i)
        if (!isWithinLimits(m_model.getAt(i)))
            (void)m_model.removeAt(i);
    // removeAt moves the selection along, so it is set to the first value again.
    m_model.select(0);
    fillValueList();
}

// The entries depend on the value type, and m_order is a position among them, not a sort method.
// Entry 0 leaves nothing for the based-on choice to act on, so that combo is disabled.
void RVSetDefaultValueDlg::fillOrderCombo()
{
    HWND order = GetDlgItem(OrderCombo);
    ::SendMessageW(order, CB_RESETCONTENT, 0, 0);
    for (const UINT id : m_model.orderEntryIds())
        defaultValueAddString(order, CB_ADDSTRING, id);
    ::SendMessageW(order, CB_SETCURSEL, static_cast<WPARAM>(m_model.m_order), 0);
    enable(OrderBasedOnCombo, m_model.isEditable() && m_model.m_order != 0);
}

// Puts the tab at six tenths of the list's width, in dialog units, four of which make one base
// unit. A list 300 pixels wide with a base unit of 6 gives 180 * 4 / 6 = 120. A base unit of 0
// answers 0 instead of dividing.
int32_t RVSetDefaultValueDlg::tabPosition() const
{
    RECT client{};
    ::GetClientRect(GetDlgItem(ValueList), &client);
    const LONG unit = GetDialogBaseUnitsOf(m_hWnd).cx;
    return unit > 0 ? static_cast<int32_t>((client.right - client.left) * 6 / 10 * 4 / unit) : 0;
}

void RVSetDefaultValueDlg::fillValueList()
{
    HWND list = GetDlgItem(ValueList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The texts are cut for the same tab position that initControls set as the list's tab stop.
    // Rows are added in model order, so a row number is a model index.
    const int32_t tab = tabPosition();
    for (int32_t i = 0; i < m_model.getCount(); ++i) {
        const CPromptValueData& value = m_model.getAt(i);
        const CString text = RVSetDefaultValueModel::displayText(value.getValueText(), value.getDescription(), tab);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    showSelection();
}

// A selection of -1, as in an empty list, clears the highlight of the list box.
void RVSetDefaultValueDlg::showSelection()
{
    ::SendMessageW(GetDlgItem(ValueList), LB_SETCURSEL, static_cast<WPARAM>(m_model.getSelection()), 0);
    updateButtons();
}

void RVSetDefaultValueDlg::enable(int id, bool on)
{
    ::EnableWindow(GetDlgItem(id), on ? TRUE : FALSE);
}

void RVSetDefaultValueDlg::updateButtons()
{
    // Leaving here keeps the buttons as lockIfNotEditable set them.
    if (!m_model.isEditable())
        return;
    enable(UpButton, m_model.canMoveUp());
    enable(DownButton, m_model.canMoveDown());
    enable(DescriptionButton, m_model.canSetDescription());
}

void RVSetDefaultValueDlg::lockIfNotEditable()
{
    if (m_model.isEditable())
        return;
    for (const int id : {DisplayCombo, OrderCombo, OrderBasedOnCombo, UpButton, DownButton, DescriptionButton,
             ImportButton, ExportButton})
        enable(id, false);
}

// Loads the message and puts the arguments in for its placeholders; %1d also takes the first
// argument as ready text, so numbers must be formatted by the caller.
int RVSetDefaultValueDlg::ask(UINT id, UINT style, const CString& first, const CString& second)
{
    CString text;
    (void)text.LoadString(id);
    text.Replace(u"%1s", first.GetString());
    text.Replace(u"%2s", second.GetString());
    text.Replace(u"%1d", first.GetString());
    const CString caption = GetWindowText();
    return MessageBoxW(m_hWnd, text.GetString(), caption.GetString(), style);
}

void RVSetDefaultValueDlg::onSetDescription()
{
    const int32_t selected = m_model.getSelection();
    if (selected < 0)
        return;
    RVDefineDescriptionDlg dialog(this, m_model.getValueType());
    // The dialog gets the texts of all values, and the value it hands back is looked up by text,
    // so the description can land on another value than the selected one. setDescription then
    // moves the selection there, or answers -1 for an unlisted text and changes nothing.
    for (int32_t i = 0; i < m_model.getCount(); ++i)
        dialog.m_valueTexts.push_back(m_model.getAt(i).getValueText());
    dialog.m_valueText = m_model.getAt(selected).getValueText();
    dialog.m_description = m_model.getAt(selected).getDescription();
    if (dialog.DoModal() != IDOK)
        return;
    if (m_model.setDescription(dialog.m_valueText, dialog.m_description) >= 0) {
        fillValueList();
        ::SetFocus(GetDlgItem(ValueList));
    }
}

void RVSetDefaultValueDlg::onImportExport(bool import)
{
    FileDialogRequest request;
    request.owner = m_hWnd;
    request.saving = !import;
    request.filter = defaultValueFilter;
    request.defaultExtension = u"txt";
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    std::u16string chosen;
    if (!GetHostFileDialogSink()->showFileDialog(request, chosen))
        return;
    if (import) {
        // A failed import leaves the model's values and choices alone, so the controls need no
        // refresh.
        if (!m_model.importFile(CString(chosen)))
            return;
        ::SendMessageW(GetDlgItem(DisplayCombo), CB_SETCURSEL, static_cast<WPARAM>(m_model.m_display), 0);
        ::SendMessageW(GetDlgItem(OrderCombo), CB_SETCURSEL, static_cast<WPARAM>(m_model.m_order), 0);
        fillValueList();
    } else {
        (void)m_model.exportFile(CString(chosen));
    }
}

// Records the choice without sorting the list. CB_GETCURSEL answers -1 when nothing is chosen; the
// model writes that as no sort, or as the first choice in the other two combos.
void RVSetDefaultValueDlg::onComboChanged(int id)
{
    const auto entry = static_cast<int32_t>(::SendMessageW(GetDlgItem(id), CB_GETCURSEL, 0, 0));
    if (id == DisplayCombo)
        m_model.m_display = entry;
    else if (id == OrderCombo) {
        m_model.m_order = entry;
        enable(OrderBasedOnCombo, entry != 0);
    } else
        m_model.m_orderBasedOn = entry;
}

// A refusal by acceptValues leaves the request untouched and the dialog open. A dialog that is not
// editable still closes with OK but writes nothing. writeBackRequest follows the pick list, and
// the base call that ends the dialog comes last.
void RVSetDefaultValueDlg::OnOK()
{
    if (!acceptValues())
        return;
    if (m_model.isEditable()) {
        m_model.writeBackPickList();
        m_request.pickList.removeAll();
        m_request.pickList.copyFrom(m_model.pickList());
        writeBackRequest();
    }
    CSDialog::OnOK();
}

BOOL RVSetDefaultValueDlg::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    // The id must be tested with the code, as LBN_SELCHANGE and CBN_SELCHANGE are the same number.
    if (control == ValueList && code == LBN_SELCHANGE) {
        m_model.select(static_cast<int32_t>(::SendMessageW(GetDlgItem(ValueList), LB_GETCURSEL, 0, 0)));
        updateButtons();
        return TRUE;
    }
    if ((control == DisplayCombo || control == OrderCombo || control == OrderBasedOnCombo) && code == CBN_SELCHANGE) {
        onComboChanged(control);
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (control) {
        case UpButton:
            // The list is refilled only after a real move; at either end the command is taken but
            // nothing changes.
            if (m_model.moveUp())
                fillValueList();
            return TRUE;
        case DownButton:
            if (m_model.moveDown())
                fillValueList();
            return TRUE;
        case DescriptionButton:
            onSetDescription();
            return TRUE;
        case ImportButton:
            onImportExport(true);
            return TRUE;
        case ExportButton:
            onImportExport(false);
            return TRUE;
        default:
            break;
        }
    }
    return CSDialog::OnCmdMsg(id, code);
}

INT_PTR RunDefaultValuesDialog(CWnd* parent, RVDefaultValueRequest& request)
{
    switch (request.valueType) {
    case RDFieldDefinitionInterface::BooleanType: {
        RVSetBoolDefaultDlg dialog(parent, request);
        return dialog.DoModal();
    }
    case RDFieldDefinitionInterface::DateType:
    case RDFieldDefinitionInterface::TimeType:
    case RDFieldDefinitionInterface::DateTimeType: {
        RVSetDateTimeDefaultDlg dialog(parent, request);
        return dialog.DoModal();
    }
    // Numbers, currency and strings come here, as does a value type with no case of its own.
    default: {
        RVSetNumberAndStringDefaultDlg dialog(parent, request);
        return dialog.DoModal();
    }
    }
}
