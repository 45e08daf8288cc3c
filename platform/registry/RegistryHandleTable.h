#pragma once
// The open registry handles. A handle names its key by hive and path rather
// than by a node of the tree, because the tree is replaced whenever its file
// is read again.
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryLocation.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct RegistryOpenKey {
    RegistryHiveKind hive = RegistryHiveKind::LocalMachine;
    std::vector<std::u16string> path; // from the hive's root
    REGSAM access = 0;
    // A root (a predefined key, or one opened again with an empty path)
    // always exists: HKEY_CLASSES_ROOT reads as empty until its key is made.
    bool root = false;
};

class RegistryHandleTable {
public:
    RegistryHandleTable();
    RegistryHandleTable(const RegistryHandleTable&) = delete;
    RegistryHandleTable& operator=(const RegistryHandleTable&) = delete;

    // The key of a handle or predefined root; null for a handle that is not
    // open. The pointer stays valid until the handle is closed.
    const RegistryOpenKey* find(HKEY handle) const;
    HKEY open(RegistryOpenKey key);
    // False for a handle that is not open; the predefined roots stay open.
    bool close(HKEY handle);

private:
    std::unordered_map<uintptr_t, RegistryOpenKey> m_keys;
    uintptr_t m_next = 0x100;
};
