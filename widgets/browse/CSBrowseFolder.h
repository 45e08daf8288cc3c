#pragma once
// The folder picker: a title above the folder tree, the tree opened at an
// initial folder, a status line that shows the path of the folder under
// the cursor, and the chosen folder's file-system path as the answer. The
// picker itself is the host's (IFolderBrowserHost); it tells the browser
// its events through `callback`, which answers with what the picker is to
// show. Without a host installed every browse is cancelled.
//
//     CSBrowseFolder browser(start, title, parent);
//     if (browser.browse()) ... browser.getPath() ...
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <string>

class CWnd;

// The picker's flags: only file-system folders, a status line, file-system
// ancestors, an edit box and the resizable layout.
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

// The picker's events.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;

// A folder of the picker's tree; a virtual folder has no file-system path.
struct FolderItem {
    bool fileSystem = false;
    std::u16string path;
};

// What the picker is set up with.
struct BrowseInfo {
    HWND hwndOwner = nullptr;
    CString lpszTitle;
    UINT ulFlags = 0;
};

// What the picker does when the browser answers an event.
class FolderBrowserWindow {
public:
    virtual ~FolderBrowserWindow() = default;
    // Selects the folder of the path (an empty or missing one keeps the selection).
    virtual void setSelection(const std::u16string& path) = 0;
    virtual void setStatusText(const std::u16string& text) = 0;
};

class CSBrowseFolder;

class IFolderBrowserHost {
public:
    virtual ~IFolderBrowserHost() = default;
    // Runs the picker modally, telling `browser.callback` its events; true
    // with the chosen folder in `chosen`, false when the user cancelled.
    virtual bool browseForFolder(const BrowseInfo& info, CSBrowseFolder& browser, FolderItem& chosen) = 0;
};

// Installs the host's picker (null restores the cancelling default) and
// returns the previous one; it must stay alive while installed.
IFolderBrowserHost* SetFolderBrowserHost(IFolderBrowserHost* host);
IFolderBrowserHost* GetFolderBrowserHost();

class CSBrowseFolder : public CSObject {
    DECLARE_DYNAMIC(CSBrowseFolder)
public:
    static constexpr UINT BrowseFlags
        = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_RETURNFSANCESTORS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    // The longest path kept, with its terminator.
    static constexpr int PathBuffer = 260;

    CSBrowseFolder(const CString& initialFolder, const CString& title, CWnd* parent);

    // TRUE when a folder with a file-system path was chosen (the path is
    // then in getPath); FALSE when cancelled or the folder is virtual.
    BOOL browse();
    CString getPath() const { return m_path; }

    // The picker's events: on BFFM_INITIALIZED it selects the initial
    // folder, on BFFM_SELCHANGED it shows the path of a file-system folder
    // in the status line (a virtual one keeps the line). Always 0.
    int callback(UINT event, const FolderItem* item, FolderBrowserWindow& window);

    CString m_initialFolder;
    CString m_title;
    BrowseInfo m_browseInfo;
    // Empty until a folder is chosen.
    CString m_path;
};
