/*
 * Moves the user's choices between the dialog's controls and its m_model, and tells the editor
 * when a button has made a request. OnInitDialog loads the model from the options and fills the
 * controls. Each request handler then reads the controls back with UpdateData(TRUE), sets the
 * request in the model and posts a message without data. The editor finds the details in the
 * model, so the model must be complete before post runs.
 */
#include "designer/formula/VFindDlg.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VFindDlg, CSResizeModelessDialog)

namespace {

// Switched together by enableControls. The find text and the radio buttons are left out, so the
// user can still search and change where to search while these are disabled.
constexpr int findDialogControls[] = {VFindDlg::MatchCaseBox, VFindDlg::MarkAllButton, VFindDlg::ReplaceButton,
    VFindDlg::ReplaceAllButton, VFindDlg::DirectionList, VFindDlg::ReplaceCombo};

} // namespace

// The dialog belongs to the editor's top-level window, so that it is a window
// of its own beside the workshop; its requests still go to the editor.
VFindDlg::VFindDlg(CWnd* editor, int32_t editorFieldKind)
    : CSResizeModelessDialog(TemplateId, editor ? editor->GetTopLevelFrame() : nullptr, FALSE, FALSE, FALSE),
      m_editor(editor), m_model(editorFieldKind)
{
}

VFindDlg::~VFindDlg()
{
    // Works from the model alone: OnCancel has already read the controls into it, so no control is
    // needed here.
    m_model.store(FormulaEditorOptions::getInstance());
}

// The model must already hold the typed text, through load or UpdateData(TRUE), because the text
// is put back from there. An id other than FindCombo gets the replace text.
void VFindDlg::fillCombo(int id, const std::vector<CString>& entries)
{
    const HWND combo = GetDlgItem(id);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const CString& entry : entries)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    // The list changed under the text: the text stays what was typed.
    const CString& text = id == FindCombo ? m_model.findText : m_model.replaceText;
    ::SetWindowTextW(combo, text.GetString());
}

BOOL VFindDlg::OnInitDialog()
{
    CSResizeModelessDialog::OnInitDialog();
    // Must come before the combos are filled, since their entries and texts are taken from the
    // model.
    m_model.load(FormulaEditorOptions::getInstance());
    fillCombo(FindCombo, m_model.findEntries());
    fillCombo(ReplaceCombo, m_model.replaceEntries());
    const HWND direction = GetDlgItem(DirectionList);
    // Up is added before Down because DoDataExchange stores the list index as the direction: 0 is
    // DirectionUp and 1 is DirectionDown. This holds as long as the list does not sort its
    // entries.
    for (uint32_t id : {UpText, DownText}) {
        CString text;
        (void)text.LoadString(id);
        ::SendMessageW(direction, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    if (!m_model.fieldsChoiceShown())
        ::ShowWindow(GetDlgItem(FieldsRadio), SW_HIDE);
    // The model goes out to the controls and is read back at once, so that enableControls decides
    // by what the controls really show.
    UpdateData(FALSE);
    UpdateData(TRUE);
    enableControls();
    return TRUE;
}

void VFindDlg::DoDataExchange(CDataExchange* exchange)
{
    CSResizeModelessDialog::DoDataExchange(exchange);
    DDX_Text(exchange, FindCombo, m_model.findText);
    DDX_Text(exchange, ReplaceCombo, m_model.replaceText);
    // The exchange functions work on int references, so the values pass through locals. The same
    // lines serve both directions: when writing to the controls, the copy back changes nothing of
    // substance.
    int searchType = m_model.searchType;
    DDX_Radio(exchange, FieldsRadio, searchType);
    m_model.searchType = searchType;
    int direction = m_model.direction;
    DDX_CBIndex(exchange, DirectionList, direction);
    m_model.direction = direction;
    int matchCase = m_model.matchCase;
    DDX_Check(exchange, MatchCaseBox, matchCase);
    // A checked state other than 0 is stored as 1.
    m_model.matchCase = matchCase ? 1 : 0;
}

void VFindDlg::enableControls()
{
    const BOOL enable = m_model.editTextControlsEnabled() ? TRUE : FALSE;
    for (int id : findDialogControls)
        ::EnableWindow(GetDlgItem(id), enable);
}

void VFindDlg::post()
{
    // Posting returns before the editor has handled the message, so the request flags have to stay
    // in the model until it reads them.
    if (m_editor && m_editor->m_hWnd)
        ::PostMessageW(m_editor->m_hWnd, RequestMessage, 0, 0);
}

void VFindDlg::OnOK()
{
    // Find Next. The base class's OnOK is not called, so the dialog stays open for the next
    // search.
    UpdateData(TRUE);
    m_model.requestFindNext(false, FormulaEditorOptions::getInstance());
    fillCombo(FindCombo, m_model.findEntries());
    post();
}

void VFindDlg::OnCancel()
{
    // The close request is set and posted before the base class closes the dialog.
    UpdateData(TRUE);
    m_model.requestClose();
    post();
    CSResizeModelessDialog::OnCancel();
}

BOOL VFindDlg::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        switch (id) {
        case FieldsRadio:
        case FunctionsRadio:
        case OperatorsRadio:
        case EditTextRadio:
            // The new search type has to be in the model before enableControls asks it.
            UpdateData(TRUE);
            enableControls();
            return TRUE;
        case MarkAllButton:
            UpdateData(TRUE);
            m_model.requestFindNext(true, FormulaEditorOptions::getInstance());
            fillCombo(FindCombo, m_model.findEntries());
            post();
            return TRUE;
        case ReplaceButton:
        case ReplaceAllButton:
            UpdateData(TRUE);
            m_model.requestReplace(id == ReplaceAllButton, FormulaEditorOptions::getInstance());
            fillCombo(FindCombo, m_model.findEntries());
            fillCombo(ReplaceCombo, m_model.replaceEntries());
            post();
            return TRUE;
        case HelpButton:
            // Help is sent, not posted, and leaves the model's request untouched.
            if (m_editor && m_editor->m_hWnd)
                ::SendMessageW(m_editor->m_hWnd, WM_COMMANDHELP, 0, 0);
            return TRUE;
        default:
            break;
        }
    }
    return CSResizeModelessDialog::OnCmdMsg(id, code);
}
