#include "platform/registry/RegistryKey.h"

#include "platform/registry/RegistryName.h"

#include <algorithm>

std::vector<RegistryKey>::iterator RegistryKey::lowerBound(std::u16string_view name)
{
    return std::lower_bound(m_subkeys.begin(), m_subkeys.end(), name,
        [](const RegistryKey& key, std::u16string_view wanted) { return RegistryCompareNames(key.m_name, wanted) < 0; });
}

RegistryKey* RegistryKey::findSubkey(std::u16string_view name)
{
    auto it = lowerBound(name);
    return it != m_subkeys.end() && RegistryNamesEqual(it->m_name, name) ? &*it : nullptr;
}

const RegistryKey* RegistryKey::findSubkey(std::u16string_view name) const
{
    return const_cast<RegistryKey*>(this)->findSubkey(name);
}

RegistryKey& RegistryKey::createSubkey(std::u16string_view name, bool& created)
{
    auto it = lowerBound(name);
    created = it == m_subkeys.end() || !RegistryNamesEqual(it->m_name, name);
    if (created)
        it = m_subkeys.insert(it, RegistryKey(std::u16string(name)));
    return *it;
}

bool RegistryKey::removeSubkey(std::u16string_view name)
{
    auto it = lowerBound(name);
    if (it == m_subkeys.end() || !RegistryNamesEqual(it->m_name, name))
        return false;
    m_subkeys.erase(it);
    return true;
}

RegistryKey* RegistryKey::find(const std::vector<std::u16string>& path)
{
    RegistryKey* key = this;
    for (const std::u16string& name : path) {
        key = key->findSubkey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

const RegistryKey* RegistryKey::find(const std::vector<std::u16string>& path) const
{
    return const_cast<RegistryKey*>(this)->find(path);
}

RegistryKey& RegistryKey::create(const std::vector<std::u16string>& path, bool& created)
{
    RegistryKey* key = this;
    created = false;
    for (const std::u16string& name : path)
        key = &key->createSubkey(name, created);
    return *key;
}

const RegistryValue* RegistryKey::findValue(std::u16string_view name) const
{
    for (const RegistryValue& value : m_values)
        if (RegistryNamesEqual(value.name, name))
            return &value;
    return nullptr;
}

void RegistryKey::setValue(std::u16string_view name, DWORD type, std::vector<BYTE> data)
{
    for (RegistryValue& value : m_values) {
        if (RegistryNamesEqual(value.name, name)) {
            value.type = type;
            value.data = std::move(data);
            return;
        }
    }
    m_values.push_back(RegistryValue{std::u16string(name), type, std::move(data)});
}

bool RegistryKey::removeValue(std::u16string_view name)
{
    auto it = std::find_if(m_values.begin(), m_values.end(), [&](const RegistryValue& value) { return RegistryNamesEqual(value.name, name); });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}
