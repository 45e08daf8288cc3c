/*
 * Makes and runs dialogs from a template that is either a named resource or a caller's global
 * block, kept locked while it is used. The object's address travels as the creation parameter to
 * dialogProcedure, which attaches the object at WM_INITDIALOG and calls OnInitDialog to fill the
 * controls. Clicks on OK and Cancel come through OnCmdMsg to OnOK and OnCancel; OnOK ends the
 * dialog only if UpdateData accepts the values.
 */
#include "platform/mfc/windows/CDialog.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/dialogs/CDialogTemplate.h"
#include "platform/controls/ControlMessages.h"
#include "platform/nls/CodePages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"

#include <cstring>
#include <string>

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// A template loaded from the resource handle, held for the dialog's run.
class HeldDialogTemplate {
public:
    // On failure bytes() stays null, which is what callers must test before using the template.
    explicit HeldDialogTemplate(LPCWSTR name)
    {
        CDialogTemplate loaded;
        if (!loaded.Load(name))
            return;
        // The size is read while loaded still holds the template; Detach then passes the block on,
        // and the destructor here frees it.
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
    // A copy would unlock and free the same block a second time.
    HeldDialogTemplate(const HeldDialogTemplate&) = delete;
    HeldDialogTemplate& operator=(const HeldDialogTemplate&) = delete;

    const void* bytes() const { return m_bytes; }
    size_t size() const { return m_size; }

private:
    HGLOBAL m_block = nullptr;
    const void* m_bytes = nullptr;
    size_t m_size = 0;
};

// A caller's global block, locked while it is used.
class LockedDialogTemplate {
public:
    explicit LockedDialogTemplate(HGLOBAL block)
        : m_block(block)
        , m_bytes(block ? GlobalLock(block) : nullptr)
        , m_size(block ? GlobalSize(block) : 0)
    {
    }
    ~LockedDialogTemplate()
    {
        // Unlocks only what was really locked, so the caller's lock count stays balanced.
        if (m_bytes)
            GlobalUnlock(m_block);
    }
    LockedDialogTemplate(const LockedDialogTemplate&) = delete;
    LockedDialogTemplate& operator=(const LockedDialogTemplate&) = delete;

    const void* bytes() const { return m_bytes; }
    size_t size() const { return m_size; }

private:
    HGLOBAL m_block;
    const void* m_bytes;
    size_t m_size;
};

// The dialog-initialisation messages of the 16-bit layout the data keeps.
constexpr WORD dialogInitListBoxString = 0x0401;
constexpr WORD dialogInitComboBoxString = 0x0403;
// The longest text one record may carry; longer records are damage.
constexpr DWORD dialogInitMaximumText = 0x10000;

// Puts a little-endian value together byte by byte, so the record may lie at an odd address: the
// bytes 03 04 read as a WORD give 0x0403.
template <typename Value>
Value readDialogInit(const BYTE* bytes)
{
    Value value = 0;
    for (size_t i = 0; i < sizeof(Value); ++i)
        value = static_cast<Value>(value | static_cast<Value>(static_cast<Value>(bytes[i]) << (8 * i)));
    return value;
}

} // namespace

// Only the pointer to the name is kept, so a string name must stay valid for as long as the dialog
// may load by it.
CDialog::CDialog(LPCWSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName)
    , m_pParentWnd(parent)
{
}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : CDialog(MAKEINTRESOURCEW(static_cast<WORD>(templateId)), parent)
{
    m_nIDHelp = templateId;
}

INT_PTR CDialog::DoModal()
{
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!m_lpszTemplateName) {
        LockedDialogTemplate locked(m_hDialogTemplate);
        if (!locked.bytes())
            return -1;
        return DialogBoxIndirectParamW(AfxGetResourceHandle(), locked.bytes(), locked.size(), parent,
                                       &CDialog::dialogProcedure, reinterpret_cast<LPARAM>(this));
    }
    // held lives until the modal run has returned, so the template stays locked throughout.
    HeldDialogTemplate held(m_lpszTemplateName);
    if (!held.bytes())
        return -1;
    return DialogBoxIndirectParamW(AfxGetResourceHandle(), held.bytes(), held.size(), parent,
                                   &CDialog::dialogProcedure, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create()
{
    // Only the name counts here: with a null name the result is FALSE, even if InitModalIndirect
    // has given a block.
    return Create(m_lpszTemplateName, m_pParentWnd);
}

BOOL CDialog::Create(LPCWSTR templateName, CWnd* parent)
{
    if (!templateName)
        return FALSE;
    // Stored before the dialog is made, because OnInitDialog runs during creation and finds the
    // RT_DLGINIT data by this name.
    m_lpszTemplateName = templateName;
    // A help id that is already set is kept; a string name supplies none.
    if (IS_INTRESOURCE(templateName) && m_nIDHelp == 0)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<uintptr_t>(templateName));
    HeldDialogTemplate held(templateName);
    if (!held.bytes())
        return FALSE;
    return createFrom(held.bytes(), held.size(), parent);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    return Create(MAKEINTRESOURCEW(static_cast<WORD>(templateId)), parent);
}

BOOL CDialog::CreateIndirect(HGLOBAL dialogTemplate, CWnd* parent)
{
    return CreateIndirect(dialogTemplate, parent, nullptr, 0);
}

BOOL CDialog::CreateIndirect(HGLOBAL dialogTemplate, CWnd* parent, const void* dialogInit, size_t initSize)
{
    LockedDialogTemplate locked(dialogTemplate);
    if (!locked.bytes())
        return FALSE;
    // OnInitDialog reads these members while createFrom is running. They are cleared afterwards so
    // that no pointer remains to data the caller may then release.
    m_lpDialogInit = dialogInit;
    m_dialogInitSize = dialogInit ? initSize : 0;
    BOOL made = createFrom(locked.bytes(), locked.size(), parent);
    m_lpDialogInit = nullptr;
    m_dialogInitSize = 0;
    return made;
}

BOOL CDialog::InitModalIndirect(HGLOBAL dialogTemplate, CWnd* parent, const void* dialogInit, size_t initSize)
{
    m_hDialogTemplate = dialogTemplate;
    // These stay set after the call, since OnInitDialog reads them only when the dialog runs; each
    // later run uses them again.
    m_lpDialogInit = dialogInit;
    m_dialogInitSize = dialogInit ? initSize : 0;
    if (parent)
        m_pParentWnd = parent;
    return dialogTemplate ? TRUE : FALSE;
}

BOOL CDialog::createFrom(const void* bytes, size_t size, CWnd* parent)
{
    // A null parent keeps the one set earlier.
    if (parent)
        m_pParentWnd = parent;
    return CreateDialogIndirectParamW(AfxGetResourceHandle(), bytes, size,
                                      m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &CDialog::dialogProcedure,
                                      reinterpret_cast<LPARAM>(this))
        ? TRUE
        : FALSE;
}

BOOL CDialog::ExecuteDlgInit(LPCWSTR templateName)
{
    if (!templateName)
        return TRUE;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, templateName, RT_DLGINIT);
    if (!found)
        return TRUE;
    return ExecuteDlgInit(LockResource(LoadResource(module, found)), SizeofResource(module, found));
}

// Walks the records in order; strings added before a damaged record stay in their controls. A
// record for control 1001 with message 0x0403, length 4 and the text "One" plus terminator takes 8
// + 4 bytes, so the next id is read at offset 12.
BOOL CDialog::ExecuteDlgInit(const void* dialogInit, size_t size)
{
    if (!dialogInit)
        return TRUE;
    const auto* bytes = static_cast<const BYTE*>(dialogInit);
    size_t at = 0;
    while (at + 2 <= size) {
        const auto id = readDialogInit<WORD>(bytes + at);
        if (id == 0)
            return TRUE;
        if (size - at < 8)
            return FALSE;
        const auto message = readDialogInit<WORD>(bytes + at + 2);
        const auto length = readDialogInit<DWORD>(bytes + at + 4);
        at += 8;
        // The length is compared with the bytes that remain rather than added to at, so a huge
        // length cannot overflow the check.
        if (length > dialogInitMaximumText || length > size - at)
            return FALSE;
        std::string text(reinterpret_cast<const char*>(bytes + at), length);
        // Moving on before the message is looked at lets the continue below skip an unknown record
        // whole.
        at += length;
        // The stored length includes the terminator; the text is cut at the first zero byte.
        text.resize(std::strlen(text.c_str()));
        UINT wide = 0;
        if (message == dialogInitListBoxString)
            wide = LB_ADDSTRING;
        else if (message == dialogInitComboBoxString)
            wide = CB_ADDSTRING;
        else
            continue;
        // The additional unit keeps the buffer non-empty for an empty text. That converts to count
        // 0 and still adds an empty string, keeping the later indexes in place.
        std::u16string converted(text.size() + 1, u'\0');
        int count = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), converted.data(),
                                        static_cast<int>(converted.size()));
        converted.resize(static_cast<size_t>(count > 0 ? count : 0));
        SendDlgItemMessageW(m_hWnd, id, wide, 0, reinterpret_cast<LPARAM>(converted.c_str()));
    }
    // Data that ends without its terminating id is taken as ended.
    return TRUE;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    // Only a CUserException, thrown by a refusal or a missing control, means FALSE; other
    // exceptions pass through to the caller.
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // The lists must be filled before UpdateData: DDX_LBIndex and DDX_CBIndex select by index, and
    // index 2 needs three strings present. Damaged data does not stop the dialog, as the result is
    // not looked at.
    if (m_lpDialogInit)
        ExecuteDlgInit(m_lpDialogInit, m_dialogInitSize);
    else
        ExecuteDlgInit(m_lpszTemplateName);
    UpdateData(FALSE);
    // TRUE lets the dialog manager give the focus to its default control.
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
    // Clicks on these two ids never reach CWnd::OnCmdMsg; a derived class changes their effect by
    // overriding OnOK or OnCancel.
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
    // FALSE leaves the message to default dialog handling. Messages sent before WM_INITDIALOG pass
    // here without the object seeing them.
    if (message != WM_INITDIALOG)
        return FALSE;
    // From here on the dialog's messages reach the object first.
    auto* object = reinterpret_cast<CDialog*>(lParam);
    if (!object->SubclassWindow(dialog))
        return TRUE;
    return object->OnInitDialog();
}
