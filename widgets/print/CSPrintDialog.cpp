/*
 * Shows print settings in a dialog and, on OK, turns the typed text back into them. The
 * constructor copies the caller's settings and builds m_model from them; OnInitDialog fills the
 * controls, and OnOK reads the edits into m_model and then calls toSettings to carry it into
 * m_settings. An edit that OnOK cannot read ends it before the base class is called, which keeps
 * the dialog open.
 */
#include "widgets/print/CSPrintDialog.h"

#include "foundation/strings/CSString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBeep.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

#include <array>
#include <string>

IMPLEMENT_DYNAMIC(CSPrintDialog, CSDialog)

namespace {

constexpr int printDialogTextLimit = 64;

CString printDialogNumberText(uint16_t value)
{
    return CString::FromUtf8(std::to_string(value));
}

} // namespace

CSPrintDialog::CSPrintDialog(CWnd* parent, HGLOBAL devMode, HGLOBAL devNames, const PrintSettings& settings,
    uint16_t minPage, uint16_t maxPage)
    : CSDialog(TemplateId, parent), m_settings(settings), m_model(PrintDialogModel::fromSettings(settings, minPage,
                                                                                                maxPage)),
      m_devMode(devMode)
{
    DevNamesText names;
    // When the names block cannot be read, the printer name from the caller's settings stays.
    if (ReadDevNames(devNames, names))
        m_settings.printerName = CString(names.device.c_str());
}

BOOL CSPrintDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    for (int id : HiddenIds)
        if (HWND control = GetDlgItem(id))
            ::ShowWindow(control, SW_HIDE);
    if (!m_settings.printerName.IsEmpty())
        ::SetDlgItemTextW(m_hWnd, PrinterNameId, m_settings.printerName.GetString());
    m_collateCheck.SubclassDlgItem(CollateId, this);
    m_collateCheck.SetCheck(m_settings.collate ? BST_CHECKED : BST_UNCHECKED);
    m_pagesRadio.SubclassDlgItem(PagesId, this);
    m_pagesRadio.SetCheck(m_model.pageNumbers ? BST_CHECKED : BST_UNCHECKED);
    // Setting one radio button by message does not clear the others, so this one gets the opposite
    // state itself.
    if (HWND all = GetDlgItem(AllId))
        ::SendMessageW(all, BM_SETCHECK, m_model.pageNumbers ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SetDlgItemTextW(m_hWnd, FromId, printDialogNumberText(m_model.fromPage).GetString());
    ::SetDlgItemTextW(m_hWnd, ToId, printDialogNumberText(m_model.toPage).GetString());
    ::SetDlgItemTextW(m_hWnd, CopiesId, printDialogNumberText(m_model.copies).GetString());
    return TRUE;
}

BOOL CSPrintDialog::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(CollateId) && code == BN_CLICKED && m_collateCheck.m_hWnd)
        m_settings.collate = m_collateCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    return CSDialog::OnCmdMsg(id, code);
}

CString CSPrintDialog::editText(int id) const
{
    // The size passed includes the terminating null, so at most 63 characters arrive: a 70-digit
    // entry is read as its first 63 digits.
    std::array<char16_t, printDialogTextLimit> text{};
    ::GetDlgItemTextW(m_hWnd, id, text.data(), static_cast<int>(text.size()));
    return CString(text.data());
}

bool CSPrintDialog::readPageEdit(int id, uint16_t& page)
{
    const CString text = editText(id);
    if (m_model.readPage(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())),
            page))
        return true;
    CSString message;
    (void)message.loadStringSafe(RangeMessageId);
    const CString caption = GetWindowText();
    ::MessageBoxW(m_hWnd, message.GetString(), caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
    if (HWND edit = GetDlgItem(id))
        ::SetFocus(edit);
    return false;
}

void CSPrintDialog::OnOK()
{
    m_model.pageNumbers = m_pagesRadio.m_hWnd && m_pagesRadio.GetCheck() == BST_CHECKED;
    // The page edits are read only when the page range is chosen, and a bad first page skips the
    // second, so one message appears at a time.
    if (m_model.pageNumbers && (!readPageEdit(FromId, m_model.fromPage) || !readPageEdit(ToId, m_model.toPage)))
        return;
    const CString copies = editText(CopiesId);
    if (!PrintDialogModel::readCopies(
            std::u16string_view(copies.GetString(), static_cast<size_t>(copies.GetLength())), m_model.copies)) {
        MessageBeep(MB_OK);
        if (HWND edit = GetDlgItem(CopiesId))
            ::SetFocus(edit);
        return;
    }
    // Clicks on the collate box changed only m_settings, so the model takes the value over before
    // toSettings runs.
    m_model.collate = m_settings.collate;
    const auto* returned = m_devMode ? static_cast<const DEVMODEW*>(GlobalLock(m_devMode)) : nullptr;
    m_model.toSettings(m_settings, returned);
    // The pointer holds only while the block is locked, so toSettings runs before this; without a
    // block, or when the lock fails, it gets null and there is nothing to unlock.
    if (returned)
        GlobalUnlock(m_devMode);
    CSDialog::OnOK();
}
