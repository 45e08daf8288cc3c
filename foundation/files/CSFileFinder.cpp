/*
 * Walks a list of folders and hands out, one per call, the entries whose names match a pattern.
 * setup joins the sources into one ';' list in search order, and next runs a small state machine
 * over it, taking folders off the front as it goes. The open directory handle and the state live
 * between calls, so each call resumes behind the last hit. The list is used up by the search, so
 * searching again needs a new setup.
 */
#include "foundation/files/CSFileFinder.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TemporaryFiles.h"
#include "foundation/text/WildcardMatch.h"
#include "platform/registry/Registry.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr char16_t kListSeparator = u';';

// A part may itself be a list, such as a PATH text; it is joined unchanged and split later by
// takeNextDirectory.
void appendPart(CString& list, const CString& part)
{
    if (part.IsEmpty())
        return;
    if (!list.IsEmpty())
        list += kListSeparator;
    list += part;
}

CString registryText(const CString& subkey, const CString& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.GetString(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    CString text;
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks just for the type and the size in bytes, so that the buffer can be made
    // to fit.
    if (RegQueryValueExW(key, value.GetString(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size >= sizeof(char16_t)) {
        // The extra zero unit ends the text even when the stored value has no terminator: 10 bytes
        // give 5 units plus 1.
        std::vector<char16_t> buffer(size / sizeof(char16_t) + 1, u'\0');
        if (RegQueryValueExW(key, value.GetString(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
            ERROR_SUCCESS)
            text = CString(buffer.data());
    }
    RegCloseKey(key);
    return text;
}

// PATH separates its folders by ':' on this platform.
CString pathVariable()
{
    const char* path = std::getenv("PATH");
    if (!path)
        return CString();
    CString text = CString::FromUtf8(path);
    // Brought to the separator of the list: "/usr/bin:/bin" becomes "/usr/bin;/bin".
    text.Replace(u":", u";");
    return text;
}

} // namespace

CSFileFinder::~CSFileFinder()
{
    closeSearch();
}

void CSFileFinder::closeSearch()
{
    if (m_search)
        ::closedir(m_search);
    // Nulled so that a repeated call, as from setup and then the destructor, does not close the
    // handle twice.
    m_search = nullptr;
}

void CSFileFinder::setup(const CString& name, const CString& directories, bool addWindowsFolders, bool addPath,
    const CString& registrySubkey, const CString& registryValue)
{
    closeSearch();
    m_state = 0;
    m_name = name;
    m_directory.Empty();
    m_foundName.Empty();
    m_directories = directories;
    if (!registrySubkey.IsEmpty() && !registryValue.IsEmpty())
        appendPart(m_directories, registryText(registrySubkey, registryValue));
    if (addWindowsFolders) {
        appendPart(m_directories, FolderWithSeparator(WindowsFolder) + u"lumora");
        appendPart(m_directories, SystemFolder);
    }
    if (addPath)
        appendPart(m_directories, pathVariable());
}

bool CSFileFinder::takeNextDirectory()
{
    while (!m_directories.IsEmpty()) {
        // From ";/a;;/b" the first call skips the empty entry, takes "/a" and leaves ";/b" for the
        // next one.
        const int separator = m_directories.Find(kListSeparator);
        CString entry = separator < 0 ? m_directories : m_directories.Left(separator);
        m_directories = separator < 0 ? CString() : m_directories.Mid(separator + 1);
        if (!entry.IsEmpty()) {
            m_directory = entry;
            return true;
        }
    }
    return false;
}

bool CSFileFinder::nextMatch()
{
    while (const dirent* entry = ::readdir(m_search)) {
        const CString name = CString::FromUtf8(entry->d_name);
        // A pattern such as "*" would match these two entries, which are the folder itself and its
        // parent.
        if (name == u"." || name == u"..")
            continue;
        if (WildcardMatchCase(name.GetString(), m_name.GetString(), true)) {
            m_foundName = name;
            return true;
        }
    }
    return false;
}

uint32_t CSFileFinder::next(CString& found, bool fullPath)
{
    found.Empty();
    for (;;) {
        switch (m_state) {
        case 0:
            closeSearch();
            m_state = takeNextDirectory() ? 1 : 4;
            break;
        case 1:
            m_search = ::opendir(m_directory.ToUtf8().c_str());
            // A folder that cannot be opened is passed over without an error, and the search goes
            // on with the next one.
            m_state = m_search ? 2 : 0;
            break;
        case 2:
            if (!nextMatch()) {
                m_state = 0;
                break;
            }
            found = fullPath ? FolderWithSeparator(m_directory) + m_foundName : m_foundName;
            // The state stays 2, so the next call reads on in the same folder.
            return Status::Ok;
        default:
            // State 4 is not left except through setup, so further calls report the same status.
            closeSearch();
            return ReportError(Status::NoMoreFiles);
        }
    }
}
