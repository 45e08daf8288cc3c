/*
 * Tracks the most recently constructed application object in one atomic pointer, through which
 * AfxGetApp and AfxGetMainWnd reach it, and supplies the default hooks and the recent file list.
 */
#include "platform/mfc/app/CWinApp.h"

#include "platform/mfc/core/AfxState.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<CWinApp*> currentApp{nullptr};
}

IMPLEMENT_DYNAMIC(CWinApp, CObject)

CWinApp::CWinApp(const char16_t* appName) : m_pszAppName(appName)
{
    m_hInstance = AfxGetInstanceHandle();
    currentApp.store(this);
}

CWinApp::~CWinApp()
{
    CWinApp* self = this;
    // Clears the pointer only if it still names this object, so a later application object stays
    // current.
    currentApp.compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
BOOL CWinApp::OnIdle(LONG) { return FALSE; }
BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

void CWinApp::SetRegistryKey(const char16_t* key)
{
    m_pszRegistryKey = key;
    // Copied now, so a later change of the application name does not move the profile.
    m_pszProfileName = m_pszAppName;
}

CWinApp* AfxGetApp()
{
    return currentApp.load();
}

void CWinApp::AddToRecentFileList(const char16_t* path)
{
    // Copied first because the path may point into a list entry that the erase destroys.
    const CString entry(path);
    if (entry.IsEmpty())
        return;
    std::erase(m_recentFiles, entry);
    m_recentFiles.insert(m_recentFiles.begin(), entry);
    if (m_recentFiles.size() > nMaxRecentFiles)
        m_recentFiles.resize(nMaxRecentFiles);
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}
