#pragma once
// The host's dialogs around query files and commands: the SQL command
// dialog and the choice of a query file in place of one that has gone.
// The host installs its own; the headless default answers as the dialogs'
// default buttons would.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class QueryFileDialogs {
public:
    static constexpr int32_t EditCommandMode = 1;
    static constexpr int32_t NewCommandMode = 2;
    // The command shown read-only; the text is never changed.
    static constexpr int32_t ViewCommandMode = 3;

    virtual ~QueryFileDialogs() = default;
    // The SQL command dialog over `text` in EditCommandMode,
    // NewCommandMode or ViewCommandMode, owned by `owner`; false for Cancel. Headless: OK with
    // the text as it is.
    virtual bool editCommand(HWND owner, int32_t mode, CString& text);
    // Asked once when the query file `missing` of a loaded report is gone:
    // the file to use instead (`chosen` left empty for none) and whether the
    // saved query is kept. Headless: no file, the saved query kept.
    virtual void chooseQueryFile(const CString& missing, CString& chosen, bool& useSavedProperties);
};

// The installed dialogs, else the headless ones.
QueryFileDialogs& GetQueryFileDialogs();
// `dialogs` (not owned; null for the headless ones) from now on.
void InstallQueryFileDialogs(QueryFileDialogs* dialogs);
