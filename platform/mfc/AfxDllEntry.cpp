/*
 * Brackets a module's life: start-up sets the instance handle and title before InitInstance, and
 * shutdown revokes the class factories after ExitInstance.
 */
#include "platform/mfc/AfxDllEntry.h"

#include "platform/mfc/AfxState.h"
#include "platform/mfc/COleObjectFactory.h"

BOOL AfxDllInitModule(CWinApp& app)
{
    app.m_hInstance = AfxGetInstanceHandle();
    CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE))
        app.m_pszAppName = title;
    return app.InitInstance();
}

int AfxDllTermModule(CWinApp& app)
{
    int result = app.ExitInstance();
    COleObjectFactory::RevokeAll();
    return result;
}
