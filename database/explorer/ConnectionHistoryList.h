#pragma once
// The most-recently-used list that orders the connection history: at most
// five file paths, most recent first, kept in the module's registry
// settings in the section "Lumora Data Source History" under "file1" to
// "file5".
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <vector>

class ConnectionHistoryList {
public:
    static constexpr size_t MaximumEntries = 5;
    static constexpr const char16_t* Section = u"Lumora Data Source History";

    // Reads the list from the settings; empty entries close up.
    void read();
    // Writes the list back; false when the settings refuse.
    bool write() const;

    // Puts `path` in front, dropping an equal path and, past five, the
    // oldest.
    void add(const CString& path);
    // Removes the entry at `index`, closing the gap.
    void remove(size_t index);
    // The index of `path` (exact comparison); -1 when it is not listed.
    int find(const CString& path) const;
    bool hasEmptyPlace() const;

    size_t size() const { return m_paths.size(); }
    const CString& at(size_t index) const { return m_paths[index]; }

private:
    std::vector<CString> m_paths;
};
