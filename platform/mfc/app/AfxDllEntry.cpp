/*
 * Runs the application object's start-up and exit hooks when a module loads and unloads.
 */
#include "platform/mfc/app/AfxDllEntry.h"

#include "platform/mfc/com/COleObjectFactory.h"
#include "platform/mfc/core/AfxState.h"

BOOL AfxDllInitModule(CWinApp& app)
{
    app.m_hInstance = AfxGetInstanceHandle();
    CString title;
    // Without a title string, the name given at construction stays.
    if (title.LoadString(AFX_IDS_APP_TITLE))
        app.m_pszAppName = title;
    return app.InitInstance();
}

int AfxDllTermModule(CWinApp& app)
{
    // Class factories stay registered while ExitInstance runs.
    int result = app.ExitInstance();
    COleObjectFactory::RevokeAll();
    return result;
}
