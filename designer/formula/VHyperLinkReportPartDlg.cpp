/*
 * Keeps a child dialog's controls and its model in step. Text moves two ways: showTexts writes the
 * four model texts to the controls, and readTexts takes back the two that can be typed. Pasting
 * and formula editing run readTexts first, change the model, then run showTexts, so typed text is
 * not overwritten by older model text. The bookmark changes only in applyToBookmark.
 */
#include "designer/formula/VHyperLinkReportPartDlg.h"

#include "designer/formula/VReportPartMapFieldDialog.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Menus.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportPartLinks.h"

IMPLEMENT_DYNAMIC(VHyperLinkReportPartDlg, CSDialog)

namespace {

// OnInitDialog walks this list by the size of m_formulaButtons, so both must keep the same length.
constexpr int reportPartFormulaButtons[3] = {VHyperLinkReportPartDlg::URIFormulaButton,
    VHyperLinkReportPartDlg::ObjectNameFormulaButton, VHyperLinkReportPartDlg::DataContextFormulaButton};

// The map dialog run on the report's and the copied context's fields.
bool mapReportPartFields(CWnd* owner, const std::vector<CString>& reportFields,
    const std::vector<CString>& contextFields, std::vector<CString>& from, std::vector<CString>& to)
{
    // The dialog works on a local model, so from and to stay untouched when the user cancels.
    VReportPartMapFieldDialogModel model(reportFields, contextFields);
    VReportPartMapFieldDialog dialog(model, owner);
    if (dialog.DoModal() != IDOK)
        return false;
    from = model.mappedFrom();
    to = model.mappedTo();
    return true;
}

} // namespace

VHyperLinkReportPartDlg::VHyperLinkReportPartDlg(VHyperLinkReportPartDlgModel& model,
    ReportPartHyperlinkRecord& record)
    : CSDialog(TemplateId, nullptr), m_model(model), m_record(record)
{
}

// The model is set up before Create, because OnInitDialog runs inside Create and already reads the
// texts and the paste state.
bool VHyperLinkReportPartDlg::create(CWnd& parent)
{
    m_model.setUp(m_record);
    return Create(TemplateId, &parent) != FALSE;
}

BOOL VHyperLinkReportPartDlg::OnInitDialog()
{
    CSDialog::OnInitDialog();
    for (size_t i = 0; i < m_formulaButtons.size(); ++i)
        m_formulaButtons[i].subclassDlgItem(static_cast<UINT>(reportPartFormulaButtons[i]), this);
    ::ShowWindow(GetDlgItem(ObjectNameFormulaButton), SW_HIDE);
    // The popup's items are grayed once, from the state setUp left. A later change to the paste
    // rules would not reach the menu without running this again.
    if (HMENU items = GetSubMenu(m_pasteButton.getMenu(), 0)) {
        const auto enable = [](bool on) { return static_cast<UINT>(MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
        (void)EnableMenuItem(items, VHyperLinkReportPartDlgModel::PreviewReportPartItem,
            enable(m_model.isPreviewItemEnabled()));
        (void)EnableMenuItem(items, VHyperLinkReportPartDlgModel::DesignViewReportPartItem,
            enable(m_model.isDesignViewItemEnabled()));
    }
    m_pasteButton.subclassDlgItem(PasteLinkButton, this);
    for (const int id : {URIEdit, TitleEdit})
        ::SendMessageW(GetDlgItem(id), EM_SETREADONLY, TRUE, 0);
    ::EnableWindow(GetDlgItem(PasteLinkButton), m_model.isPasteEnabled() ? TRUE : FALSE);
    showTexts();
    return TRUE;
}

void VHyperLinkReportPartDlg::showTexts()
{
    // The model can change before the window exists; OnInitDialog shows its texts later.
    if (!m_hWnd)
        return;
    ::SetWindowTextW(GetDlgItem(URIEdit), m_model.uri().GetString());
    ::SetWindowTextW(GetDlgItem(TitleEdit), m_model.title().GetString());
    ::SetWindowTextW(GetDlgItem(ObjectNameEdit), m_model.objectName().GetString());
    ::SetWindowTextW(GetDlgItem(DataContextEdit), m_model.dataContext().GetString());
}

// Reads only the object name and data context. The URI and title controls are read-only, so the
// model already holds their current text.
void VHyperLinkReportPartDlg::readTexts()
{
    if (!m_hWnd)
        return;
    m_model.setObjectName(CString(ControlText(GetDlgItem(ObjectNameEdit))));
    m_model.setDataContext(CString(ControlText(GetDlgItem(DataContextEdit))));
}

int32_t VHyperLinkReportPartDlg::applyToBookmark()
{
    readTexts();
    return m_model.applyToBookmark(m_record);
}

// Uses the model's texts, so typing counts only after readTexts, which applyToBookmark runs. An
// empty object name is classified with empty URI and context even if the model still holds them,
// matching what applyToBookmark writes.
uint32_t VHyperLinkReportPartDlg::resultKind() const
{
    const CString& name = m_model.objectName();
    return name.IsEmpty() ? classifyReportPartLink(CString(), CString(), CString())
                          : classifyReportPartLink(m_model.uri(), name, m_model.dataContext());
}

void VHyperLinkReportPartDlg::paste(int32_t item)
{
    // Needed before the paste: a successful one replaces every text, while a refused one leaves
    // the typed text in the model.
    readTexts();
    const auto mapper = [this](const std::vector<CString>& reportFields, const std::vector<CString>& contextFields,
                            std::vector<CString>& from, std::vector<CString>& to) {
        return mapReportPartFields(this, reportFields, contextFields, from, to);
    };
    if (m_model.paste(item, mapper))
        showTexts();
}

void VHyperLinkReportPartDlg::editFormula(int buttonId)
{
    if (!m_formulaEditor)
        return;
    // Two buttons reach this method, so any id other than the URI button's means the data context.
    const int editId = buttonId == URIFormulaButton ? URIEdit : DataContextEdit;
    CString text(ControlText(GetDlgItem(editId)));
    // A data context of only "/" goes to the editor as no formula.
    if (editId == DataContextEdit && text == u"/")
        text = CString();
    if (!m_formulaEditor(text))
        return;
    // setUp masks this bit out before comparing the kind, so a link of kind 8 with the bit added
    // is still recognised as 8.
    m_record.kind |= ReportPartHyperlinkRecord::HyperlinkFormulaBit;
    text = unquoteStringLiteral(text);
    if (text.IsEmpty())
        return;
    // Picks up typing in the other field before showTexts rewrites all four controls.
    readTexts();
    if (editId == URIEdit)
        m_model.setURI(text);
    else
        m_model.setDataContext(text);
    showTexts();
}

BOOL VHyperLinkReportPartDlg::OnCmdMsg(UINT id, int code)
{
    // The object name's formula button is hidden in OnInitDialog and has no case here; its id goes
    // to the base class.
    const bool formulaButton =
        id == static_cast<UINT>(URIFormulaButton) || id == static_cast<UINT>(DataContextFormulaButton);
    if (code == BN_CLICKED && formulaButton) {
        editFormula(static_cast<int>(id));
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL VHyperLinkReportPartDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && lParam) {
        // Only the common header is read until both the sender's id and the code match; kind and
        // value exist only in the drop-down's own notification.
        const auto* notice = reinterpret_cast<const CSDropDownNotification*>(lParam);
        if (notice->header.idFrom == static_cast<UINT_PTR>(PasteLinkButton)
            && notice->header.code == CSDropDownButtonNotifyCode) {
            // The button's face pastes as "Context Report Part" does.
            paste(notice->kind == CSDropDownButtonMenuCommand ? notice->value
                                                               : VHyperLinkReportPartDlgModel::ContextReportPartItem);
            *result = 0;
            return TRUE;
        }
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}
