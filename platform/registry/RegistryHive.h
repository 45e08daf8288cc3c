#pragma once
// One hive: its key tree in memory, kept in step with its file. The file is
// read again whenever it may hold something other than what the tree was read
// from or last saved as, and every change of the tree is saved before it is
// taken over. Not locked: the registry's one lock guards every hive.
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryDisk.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryLocation.h"

#include <string>
#include <string_view>

class RegistryHive {
public:
    explicit RegistryHive(RegistryHiveKind kind);
    ~RegistryHive();
    RegistryHive(const RegistryHive&) = delete;
    RegistryHive& operator=(const RegistryHive&) = delete;

    // Takes the hive's lock between processes and reads the file again
    // under it, so that a change starts from what is there now. False when
    // the lock cannot be taken; problem() then says why.
    [[nodiscard]] bool lock();
    // Releases the lock; changes staged and not saved are dropped and the
    // file is read again at the next use.
    void unlock();
    bool locked() const { return m_lockFd >= 0; }

    // Reads the hive file when the hive has moved to another folder, its
    // file has changed since it was last read or written, or it could not be
    // read last time (lock() does the same under the lock). Nothing is read
    // while the hive is locked: no other process writes it then.
    void refresh();

    const RegistryKey& root() const { return m_root; }
    // ERROR_SUCCESS when the file was read (or is missing: an empty hive);
    // ERROR_CANTREAD when it exists but cannot be read, ERROR_BADDB when it
    // is not a hive file. Only a hive that was read is used or changed.
    LONG readResult() const { return m_readResult; }
    // What the last read, lock or write of the file met, as a sentence that
    // names the file; empty when it met nothing wrong.
    const std::string& problem() const { return m_problem; }

    // Saves `tree` as the whole hive and, once the file is written, makes it
    // the tree in memory. False with nothing changed when the file cannot be
    // written, or when the file there could not be read (saving would lose
    // what it holds); problem() then says why.
    [[nodiscard]] bool commit(RegistryKey tree);
    // The tree in memory, for changes made to it in place and saved by a
    // later save() while the hive stays locked (an unlock drops them); a
    // change through it must succeed whole or leave it as it was. Null when
    // the hive is not locked or its file could not be read.
    [[nodiscard]] RegistryKey* stage();
    // Saves the staged tree, if any. False when the file cannot be written.
    [[nodiscard]] bool save();

private:
    // Reads the file at `location` again unless it is known to hold what
    // the tree was read from or last saved as.
    void bringUpToDate(const RegistryLocation& location);
    // Writes `tree` as the whole file, which then holds it. False when it
    // cannot be written or the file there could not be read.
    bool write(const RegistryKey& tree);
    void load();
    void take(RegistryReadResult result, int error, std::string content, const RegistryFileStamp& stamp);
    bool recentlyModified(const RegistryFileStamp& stamp) const;

    RegistryHiveKind m_kind;
    std::u16string_view m_rootName;
    RegistryLocation m_location;
    bool m_loaded = false;
    LONG m_readResult = ERROR_SUCCESS;
    std::string m_problem;
    RegistryFileStamp m_stamp;
    // A file written within the resolution of file times could be written
    // again without a visible change of its stamp; until that time has
    // passed, its text is compared with the one last read or written.
    bool m_racy = false;
    std::string m_content;
    RegistryFileForm m_form;
    RegistryKey m_root;
    int m_lockFd = -1;
    bool m_staged = false;
};
