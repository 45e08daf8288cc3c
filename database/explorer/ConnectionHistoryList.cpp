/*
 * Keeps recent paths in memory between a read and a write of numbered settings entries. Adding and
 * removing change the memory copy only, so a change lasts once write has run.
 */
#include "database/explorer/ConnectionHistoryList.h"

#include "foundation/utilities/ProfileSettings.h"

#include <string>

namespace {

CString entryName(size_t index)
{
    const std::string name = "file" + std::to_string(index + 1);
    return CString::FromUtf8(name);
}

} // namespace

void ConnectionHistoryList::read()
{
    m_paths.clear();
    for (size_t i = 0; i < MaximumEntries; ++i) {
        CString path;
        GetProfileText(Section, entryName(i), u"", path);
        if (!path.IsEmpty())
            m_paths.push_back(path);
    }
}

bool ConnectionHistoryList::write() const
{
    // The write stands before `&& written`, so one refused entry does not keep the later ones from
    // being written.
    bool written = true;
    for (size_t i = 0; i < MaximumEntries; ++i) {
        if (i < m_paths.size())
            written = WriteProfileText(Section, entryName(i), m_paths[i]) && written;
        else
            // An entry that is not there any more; none may have been.
            WriteProfileText(Section, entryName(i), nullptr);
    }
    return written;
}

void ConnectionHistoryList::add(const CString& path)
{
    // An equal path goes first, so re-adding a listed path moves it to the front and pushes no
    // other out: A, B, C with C added gives C, A, B.
    if (const int index = find(path); index >= 0)
        remove(static_cast<size_t>(index));
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > MaximumEntries)
        m_paths.resize(MaximumEntries);
}

void ConnectionHistoryList::remove(size_t index)
{
    if (index < m_paths.size())
        m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(index));
}

int ConnectionHistoryList::find(const CString& path) const
{
    for (size_t i = 0; i < m_paths.size(); ++i)
        if (m_paths[i] == path)
            return static_cast<int>(i);
    return -1;
}

bool ConnectionHistoryList::hasEmptyPlace() const
{
    return m_paths.size() < MaximumEntries;
}
