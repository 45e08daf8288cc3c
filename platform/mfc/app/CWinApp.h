#pragma once
// The least of the framework's application object: its names, instance
// handle, registry key, start-up and exit, idle and message hooks.
#include "platform/mfc/core/CObject.h"
#include "platform/mfc/core/CString.h"

#include <vector>

struct MSG;
class CWnd;

class CWinApp : public CObject {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char16_t* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Idle work for the given turn; TRUE asks for another turn. The base has
    // no idle work.
    virtual BOOL OnIdle(LONG count);
    // TRUE when the message was consumed and must not be dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Per-user settings go under HKCU\Software\<key>\<profile name>.
    void SetRegistryKey(const char16_t* key);

    // The recently used files, the most recent first, at most
    // nMaxRecentFiles; a path already listed moves to the front.
    virtual void AddToRecentFileList(const char16_t* path);
    const std::vector<CString>& GetRecentFileList() const { return m_recentFiles; }
    static constexpr size_t nMaxRecentFiles = 4;

    CString m_pszAppName;
    CString m_pszRegistryKey;
    CString m_pszProfileName;
    HINSTANCE m_hInstance = nullptr;
    // The application's main window, parent of the windows that name none.
    CWnd* m_pMainWnd = nullptr;

private:
    std::vector<CString> m_recentFiles;
};

CWinApp* AfxGetApp();
// The main window of the application object; null without either.
CWnd* AfxGetMainWnd();
