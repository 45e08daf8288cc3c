/*
 * Asks for a replacement for a missing query file and supplies the program's query file dialogs.
 * The dialog holds no rules itself: edits, clicks and browsed files go to m_model, and showModel
 * then writes the model's state back to the controls. While the code itself changes controls,
 * m_showing keeps their notifications from being taken for user input. InstallChooseQueryDialog
 * registers the handler object that runs this dialog and the SQL command dialog.
 */
#include "designer/database/chooseQueryDialog.h"

#include "database/queryfiles/QueryFileDialogs.h"
#include "designer/database/PromptValueText.h"
#include "designer/database/SQLCommandDialog.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/FileHelpers.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(chooseQueryDialog, CSDialog)

namespace {

constexpr UINT chooseQueryFilterId = 40006;

class DesignerQueryFileDialogs : public QueryFileDialogs {
public:
    void chooseQueryFile(const CString& missing, CString& chosen, bool& useSavedProperties) override
    {
        chooseQueryDialog dialog(nullptr, missing, useSavedProperties);
        CString path;
        // run writes the flag even after a cancel, so it works on a copy and the caller's flag is
        // set separately on each path.
        bool useCached = useSavedProperties;
        if (dialog.run(path, useCached) != Status::Ok) {
            // A cancelled choice is no file, the saved query kept.
            chosen.Empty();
            useSavedProperties = true;
            return;
        }
        chosen = path;
        useSavedProperties = useCached;
    }
    // The SQL command dialog: a new command in add mode, a report's command
    // in modify mode or, only to be read, in view mode; the parameters
    // follow from the text's marks.
    bool editCommand(HWND, int32_t mode, CString& text) override
    {
        // A mode that is neither new nor view opens the dialog in modify mode.
        const int32_t shown = mode == NewCommandMode ? SQLCommandModel::AddMode
            : mode == ViewCommandMode                ? SQLCommandModel::ViewMode
                                                     : SQLCommandModel::ModifyMode;
        SQLCommandDialog dialog(nullptr, shown, true);
        dialog.setCommandText(text);
        if (dialog.DoModal() != IDOK)
            return false;
        // Viewing leaves the caller's text alone but still returns true when closed with OK.
        if (mode != ViewCommandMode)
            text = dialog.getCommandText();
        return true;
    }
};

} // namespace

// The model gets its file test as a function, so it does not reach the file system by itself.
chooseQueryDialog::chooseQueryDialog(CWnd* parent, const CString& queryPath, bool useCachedQuery)
    : CSDialog(TemplateId, parent),
      m_model(queryPath, useCachedQuery, [](const CString& path) { return fileExists(path); })
{
}

uint32_t chooseQueryDialog::run(CString& path, bool& useCachedQuery)
{
    const bool confirmed = DoModal() == IDOK;
    path = confirmed ? m_model.getPath() : CString();
    useCachedQuery = m_model.getUseCachedQuery();
    return confirmed ? Status::Ok : Status::UserCancelled;
}

BOOL chooseQueryDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    showModel();
    return TRUE;
}

// The path text is deliberately not written here: this runs on each change while the user types,
// and setting the text again would reset the caret. It clears m_showing at its end, so it must not
// be called inside another section that relies on the flag.
void chooseQueryDialog::showModel()
{
    m_showing = true;
    ::SetWindowTextW(::GetDlgItem(m_hWnd, MessageText), m_model.getMessage().GetString());
    ::EnableWindow(::GetDlgItem(m_hWnd, PathEdit), m_model.isPathEnabled());
    ::SendMessageW(::GetDlgItem(m_hWnd, UseCachedQueryBox), BM_SETCHECK,
        m_model.getUseCachedQuery() ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_model.isOkEnabled());
    m_showing = false;
}

void chooseQueryDialog::browse()
{
    FileDialogRequest request;
    request.owner = m_hWnd;
    const CString filter = PromptString(chooseQueryFilterId);
    request.filter = std::u16string(filter.GetString(), static_cast<size_t>(filter.GetLength()));
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    std::u16string chosen;
    IHostFileDialogSink* sink = GetHostFileDialogSink();
    // Without a sink, or when no file is chosen, the model and controls stay as they were.
    if (!sink || !sink->showFileDialog(request, chosen))
        return;
    m_model.browsed(CString(chosen.c_str()));
    // Setting the edit's text sends EN_CHANGE at once; the flag stops OnCmdMsg from passing the
    // path to the model a second time.
    m_showing = true;
    ::SetWindowTextW(::GetDlgItem(m_hWnd, PathEdit), chosen.c_str());
    m_showing = false;
    showModel();
}

BOOL chooseQueryDialog::OnCmdMsg(UINT id, int code)
{
    if (m_showing)
        return CSDialog::OnCmdMsg(id, code);
    if (id == PathEdit && code == EN_CHANGE) {
        m_model.setPath(CString(ControlText(::GetDlgItem(m_hWnd, PathEdit)).c_str()));
        showModel();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CSDialog::OnCmdMsg(id, code);
    // The model's state decides: it is toggled first, and showModel then sets the check mark from
    // it.
    if (id == UseCachedQueryBox) {
        m_model.toggleUseCachedQuery();
        showModel();
        return TRUE;
    }
    if (id == BrowseButton) {
        browse();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

// When the model does not confirm, the dialog stays open and is redrawn from the model.
void chooseQueryDialog::OnOK()
{
    if (m_model.confirm()) {
        CSDialog::OnOK();
        return;
    }
    showModel();
}

void InstallChooseQueryDialog()
{
    // Created once and never deleted, so the installed pointer stays valid until the program ends;
    // a repeated call installs the same object.
    static auto* dialogs = new DesignerQueryFileDialogs;
    InstallQueryFileDialogs(dialogs);
}
