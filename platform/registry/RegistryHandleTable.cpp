/*
 * Maps handle numbers to open keys: the constructor enters the three predefined roots, open adds
 * keys under new numbers, and find and close look them up.
 */
#include "platform/registry/RegistryHandleTable.h"

namespace {

uintptr_t handleValue(HKEY handle)
{
    return reinterpret_cast<uintptr_t>(handle);
}

bool isPredefined(HKEY handle)
{
    return handle == HKEY_CLASSES_ROOT || handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE;
}

} // namespace

RegistryHandleTable::RegistryHandleTable()
{
    m_keys[handleValue(HKEY_LOCAL_MACHINE)] = {RegistryHiveKind::LocalMachine, {}, KEY_ALL_ACCESS, true};
    m_keys[handleValue(HKEY_CURRENT_USER)] = {RegistryHiveKind::CurrentUser, {}, KEY_ALL_ACCESS, true};
    // Not a hive of its own but a path in the machine hive, matching how ReadRegistryText files
    // such sections.
    m_keys[handleValue(HKEY_CLASSES_ROOT)] = {RegistryHiveKind::LocalMachine, {u"Software", u"Classes"}, KEY_ALL_ACCESS, true};
}

const RegistryOpenKey* RegistryHandleTable::find(HKEY handle) const
{
    auto it = m_keys.find(handleValue(handle));
    // Points into the table, so it dangles once close erases the handle.
    return it == m_keys.end() ? nullptr : &it->second;
}

HKEY RegistryHandleTable::open(RegistryOpenKey key)
{
    // Handles are never reused, so a stale copy of a closed one stays invalid.
    uintptr_t value = m_next;
    m_next += 4;
    m_keys.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

bool RegistryHandleTable::close(HKEY handle)
{
    // Roots stay open however often they are closed; a second close of another handle gives false.
    if (isPredefined(handle))
        return true;
    return m_keys.erase(handleValue(handle)) != 0;
}
