#include "platform/mfc/windows/CDialog.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/dialogs/CDialogTemplate.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// A template loaded from the resource handle, held for the dialog's run.
class HeldDialogTemplate {
public:
    explicit HeldDialogTemplate(LPCWSTR name)
    {
        CDialogTemplate loaded;
        if (!loaded.Load(name))
            return;
        m_size = loaded.GetTemplateSize();
        m_block = loaded.Detach();
        m_bytes = m_block ? GlobalLock(m_block) : nullptr;
    }
    ~HeldDialogTemplate()
    {
        if (m_block) {
            GlobalUnlock(m_block);
            GlobalFree(m_block);
        }
    }
    HeldDialogTemplate(const HeldDialogTemplate&) = delete;
    HeldDialogTemplate& operator=(const HeldDialogTemplate&) = delete;

    const void* bytes() const { return m_bytes; }
    size_t size() const { return m_size; }

private:
    HGLOBAL m_block = nullptr;
    const void* m_bytes = nullptr;
    size_t m_size = 0;
};

} // namespace

CDialog::CDialog(LPCWSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName)
    , m_pParentWnd(parent)
{
}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : CDialog(MAKEINTRESOURCEW(static_cast<WORD>(templateId)), parent)
{
}

INT_PTR CDialog::DoModal()
{
    HeldDialogTemplate held(m_lpszTemplateName);
    if (!held.bytes())
        return -1;
    return DialogBoxIndirectParamW(AfxGetResourceHandle(), held.bytes(), held.size(), m_pParentWnd
                                   ? m_pParentWnd->m_hWnd : nullptr, &CDialog::dialogProcedure,
                                   reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create()
{
    HeldDialogTemplate held(m_lpszTemplateName);
    if (!held.bytes())
        return FALSE;
    return CreateDialogIndirectParamW(AfxGetResourceHandle(), held.bytes(), held.size(),
                                      m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &CDialog::dialogProcedure,
                                      reinterpret_cast<LPARAM>(this))
        ? TRUE
        : FALSE;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnKickIdle(LONG)
{
    return FALSE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCmdMsg(UINT id, int code)
{
    if (code != BN_CLICKED || (id != IDOK && id != IDCANCEL))
        return CWnd::OnCmdMsg(id, code);
    if (id == IDOK)
        OnOK();
    else
        OnCancel();
    return TRUE;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_KICKIDLE) {
        *result = OnKickIdle(static_cast<LONG>(lParam));
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

INT_PTR CDialog::dialogProcedure(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // From here on the dialog's messages reach the object first.
    auto* object = reinterpret_cast<CDialog*>(lParam);
    if (!object->SubclassWindow(dialog))
        return TRUE;
    return object->OnInitDialog();
}
