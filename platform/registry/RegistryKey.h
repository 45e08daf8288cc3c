#pragma once
// The key tree of a hive. A key holds its values in the order they were
// first set and its subkeys in name order (without regard to case), which is
// the order enumeration and the hive file show them in. Keys are plain values:
// copying one copies its whole subtree.
#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

struct RegistryValue {
    std::u16string name; // empty for the key's default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

class RegistryKey {
public:
    explicit RegistryKey(std::u16string name = {}) : m_name(std::move(name)) {}

    const std::u16string& name() const { return m_name; }
    const std::vector<RegistryKey>& subkeys() const { return m_subkeys; }
    const std::vector<RegistryValue>& values() const { return m_values; }

    // Null when there is no such subkey. The pointer stays valid until a
    // subkey is added to or removed from this key.
    RegistryKey* findSubkey(std::u16string_view name);
    const RegistryKey* findSubkey(std::u16string_view name) const;
    // The subkey, added with this spelling when missing; `created` tells which.
    RegistryKey& createSubkey(std::u16string_view name, bool& created);
    // False when there is no such subkey.
    bool removeSubkey(std::u16string_view name);

    // The key at the end of `path` below this one (this key for an empty
    // path), null when a key on the way is missing.
    RegistryKey* find(const std::vector<std::u16string>& path);
    const RegistryKey* find(const std::vector<std::u16string>& path) const;
    // As find, creating the keys that are missing; `created` tells whether
    // the last one was.
    RegistryKey& create(const std::vector<std::u16string>& path, bool& created);

    const RegistryValue* findValue(std::u16string_view name) const;
    // Replaces the type and data of an existing value (keeping its spelling
    // and place) or appends a new one.
    void setValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    // False when there is no such value.
    bool removeValue(std::u16string_view name);

    // Lines of the hive file that were read in this key's place without being
    // understood (comments, values of unknown forms, sections that are not
    // this hive's), kept as they were so that a rewrite puts them back.
    const std::vector<std::string>& keptLines() const { return m_keptLines; }
    void keepLine(std::string_view line) { m_keptLines.emplace_back(line); }

private:
    std::vector<RegistryKey>::iterator lowerBound(std::u16string_view name);

    std::u16string m_name;
    std::vector<RegistryKey> m_subkeys;
    std::vector<RegistryValue> m_values;
    std::vector<std::string> m_keptLines;
};
