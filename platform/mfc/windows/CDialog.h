#pragma once
// The framework's dialog: a window object made from an RT_DIALOG template
// of the resource handle, run modally by DoModal or made modeless by
// Create. OnInitDialog loads the controls from the members (UpdateData
// FALSE), OnOK saves and checks them (UpdateData TRUE) before ending with
// IDOK, OnCancel ends with IDCANCEL; WM_KICKIDLE reaches OnKickIdle.
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/mfc/windows/CWnd.h"

// Asks the window for the help topic of what has the focus (both parameters
// 0); the answer is nonzero when help was shown.
constexpr UINT WM_COMMANDHELP = 0x0365;
// The id of a dialog's Help button.
constexpr int ID_HELP = 0xE146;
// The help contexts of dialog templates start here; a dialog's topic is
// this plus its help id.
constexpr DWORD HID_BASE_RESOURCE = 0x00020000;
// The resource type of dialog-initialisation data: records of a control id
// (2 bytes), a message (2 bytes: 0x0401 adds a list box string, 0x0403 a
// combo box string), a length (4 bytes) and that many bytes of terminated
// ANSI text, ended by a control id of 0.
inline LPCWSTR const RT_DLGINIT = reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(240));

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog(LPCWSTR templateName, CWnd* parent = nullptr);
    CDialog(UINT templateId, CWnd* parent = nullptr);

    // The dialog's result: IDOK, IDCANCEL or EndDialog's; IDCANCEL at once
    // when no event source is installed; -1 when the template is missing or
    // damaged.
    virtual INT_PTR DoModal();
    // Makes the dialog modeless; FALSE when the template is missing or damaged.
    BOOL Create();
    // The same from another template of the resource handle, with another parent.
    virtual BOOL Create(LPCWSTR templateName, CWnd* parent = nullptr);
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modeless from a template in a global block (the caller's), with
    // dialog-initialisation data (RT_DLGINIT layout, `initSize` bytes, kept
    // by the caller until the dialog is made) run in OnInitDialog.
    BOOL CreateIndirect(HGLOBAL dialogTemplate, CWnd* parent = nullptr);
    BOOL CreateIndirect(HGLOBAL dialogTemplate, CWnd* parent, const void* dialogInit, size_t initSize);
    // DoModal runs from the template in the block (the caller's; it must
    // outlive the run) when the template name is null, with the
    // dialog-initialisation data given (kept by the caller likewise).
    BOOL InitModalIndirect(HGLOBAL dialogTemplate, CWnd* parent = nullptr, const void* dialogInit = nullptr,
                           size_t initSize = 0);
    void EndDialog(int result);
    // Runs dialog-initialisation data: the RT_DLGINIT resource of the name
    // (none is no fault), or the data given. FALSE for damaged data.
    BOOL ExecuteDlgInit(LPCWSTR templateName);
    BOOL ExecuteDlgInit(const void* dialogInit, size_t size);

    // Moves the values between the members and the controls; FALSE when a
    // value being saved was refused (the control then has the focus).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Called while the modal loop is idle; TRUE asks for more calls.
    virtual BOOL OnKickIdle(LONG idleCount);

protected:
    virtual void DoDataExchange(CDataExchange* exchange);
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static INT_PTR dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL createFrom(const void* bytes, size_t size, CWnd* parent);

public:
    // The template's resource name (null: the template block is used), the
    // block InitModalIndirect gave, the help id (the template id when made
    // by id) and the parent.
    LPCWSTR m_lpszTemplateName;
    HGLOBAL m_hDialogTemplate = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd;

private:
    // Dialog-initialisation data given to CreateIndirect, for OnInitDialog.
    const void* m_lpDialogInit = nullptr;
    size_t m_dialogInitSize = 0;
};
