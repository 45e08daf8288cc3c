#pragma once
// The framework's part of loading and unloading a library module that
// holds an application object.
#include "platform/mfc/app/CWinApp.h"

// The application-title string: the application's name when the module
// holds it.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

// The application's instance handle becomes the module's, its name the
// title string when there is one; then InitInstance, whose result is
// returned (false fails the load).
BOOL AfxDllInitModule(CWinApp& app);
// ExitInstance, then every class factory revoked; ExitInstance's result.
int AfxDllTermModule(CWinApp& app);
