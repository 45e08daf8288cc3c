/*
 * Runs a folder choice through the installed host and keeps the path only if it is usable. The
 * host gets the browse settings and the browser itself, and reports its events back through
 * callback while the picker is open.
 */
#include "widgets/browse/CSBrowseFolder.h"

#include "platform/mfc/windows/CWnd.h"

IMPLEMENT_DYNAMIC(CSBrowseFolder, CSObject)

namespace {

class CancellingFolderBrowserHost : public IFolderBrowserHost {
public:
    bool browseForFolder(const BrowseInfo&, CSBrowseFolder&, FolderItem&) override { return false; }
};

IFolderBrowserHost* installedFolderBrowserHost = nullptr;

} // namespace

IFolderBrowserHost* SetFolderBrowserHost(IFolderBrowserHost* host)
{
    // Read through the getter, so the first install returns the cancelling host and not null.
    IFolderBrowserHost* previous = GetFolderBrowserHost();
    installedFolderBrowserHost = host;
    return previous;
}

IFolderBrowserHost* GetFolderBrowserHost()
{
    static CancellingFolderBrowserHost cancelling;
    return installedFolderBrowserHost ? installedFolderBrowserHost : &cancelling;
}

CSBrowseFolder::CSBrowseFolder(const CString& initialFolder, const CString& title, CWnd* parent)
    : m_initialFolder(initialFolder), m_title(title)
{
    m_browseInfo.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_browseInfo.lpszTitle = m_title;
    m_browseInfo.ulFlags = BrowseFlags;
}

BOOL CSBrowseFolder::browse()
{
    FolderItem chosen;
    // A path of 259 characters passes and one of 260 is refused, which leaves room for the
    // terminator. On each refusal m_path keeps what it held before.
    if (!GetFolderBrowserHost()->browseForFolder(m_browseInfo, *this, chosen) || !chosen.fileSystem
        || chosen.path.empty() || chosen.path.size() >= static_cast<size_t>(PathBuffer))
        return FALSE;
    m_path = CString(chosen.path.c_str());
    return TRUE;
}

int CSBrowseFolder::callback(UINT event, const FolderItem* item, FolderBrowserWindow& window)
{
    if (event == BFFM_INITIALIZED)
        window.setSelection(std::u16string(m_initialFolder.GetString()));
    else if (event == BFFM_SELCHANGED && item && item->fileSystem)
        window.setStatusText(item->path);
    return 0;
}
