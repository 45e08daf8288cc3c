#pragma once
// Searches a list of directories, in order, for the files whose names match
// a name or a wildcard pattern ('*' and '?', compared exactly).
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <dirent.h>

struct CSFileFinder {
    // The folder of this platform that stands for the Windows folder; the
    // engine's own folder "lumora" is searched under it.
    static constexpr const char16_t* WindowsFolder = u"/usr/lib";
    // The folder of this platform that stands for the system folder.
    static constexpr const char16_t* SystemFolder = u"/usr/lib";

    CSFileFinder() = default;
    ~CSFileFinder();
    CSFileFinder(const CSFileFinder&) = delete;
    CSFileFinder& operator=(const CSFileFinder&) = delete;

    // Starts a search for `name` over: `directories` (separated by ';'),
    // then the text value `registryValue` under the HKLM key
    // `registrySubkey` (when both are given), then, with
    // `addWindowsFolders`, "lumora" under the Windows folder and the system
    // folder, then, with `addPath`, the folders of the PATH variable.
    void setup(const CString& name, const CString& directories, bool addWindowsFolders, bool addPath,
        const CString& registrySubkey = CString(), const CString& registryValue = CString());
    // The next hit: its full path (the folder, a '/' when the folder ends in
    // neither '/' nor '\', the name) when `fullPath`, else its name. Empty
    // entries of the list are skipped; when the list is done, 14562 "No more
    // files." is reported.
    [[nodiscard]] uint32_t next(CString& found, bool fullPath);
    // The name of the last hit.
    const CString& currentName() const { return m_foundName; }

    // 0 take the next folder, 1 search it, 2 go on in it, 4 done.
    uint8_t m_state = 0;
    CString m_name;
    CString m_directories;
    CString m_directory;
    DIR* m_search = nullptr;
    CString m_foundName;

private:
    void closeSearch();
    bool takeNextDirectory();
    // The next matching entry of the open folder.
    bool nextMatch();
};
