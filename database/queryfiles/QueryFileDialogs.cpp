/*
 * Keeps one shared pointer to the host's dialogs and falls back to a built-in object while none is
 * installed.
 */
#include "database/queryfiles/QueryFileDialogs.h"

namespace {

// Used only on the library's apartment thread.
QueryFileDialogs* installedDialogs = nullptr;

} // namespace

bool QueryFileDialogs::editCommand(HWND, int32_t, CString&)
{
    return true;
}

void QueryFileDialogs::chooseQueryFile(const CString&, CString& chosen, bool& useSavedProperties)
{
    chosen.Empty();
    useSavedProperties = true;
}

QueryFileDialogs& GetQueryFileDialogs()
{
    static QueryFileDialogs headless;
    // Tested on each call, so installing null brings the fallback back.
    return installedDialogs ? *installedDialogs : headless;
}

void InstallQueryFileDialogs(QueryFileDialogs* dialogs)
{
    installedDialogs = dialogs;
}
