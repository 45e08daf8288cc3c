#pragma once
// A registry of its own for each test: LUMORA_REGISTRY_DIR points at a fresh
// folder for the test's life, so both hives start empty.
#include "platform/registry/Registry.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace registrytest {

// A handle that is closed when it goes out of scope.
class Key {
public:
    Key() = default;
    ~Key()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY* out() { return &m_key; }
    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// UTF-16LE bytes of a string with its terminator, as REG_SZ data holds it.
inline std::vector<BYTE> stringData(std::u16string_view text)
{
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

inline std::vector<BYTE> dwordData(DWORD value)
{
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
}

struct StoredValue {
    LONG status = ERROR_SUCCESS;
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Reads a value as callers do: its size first, then its data.
inline StoredValue queryValue(HKEY key, LPCWSTR name)
{
    StoredValue value;
    DWORD size = 0;
    value.status = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    if (value.status != ERROR_SUCCESS)
        return value;
    value.data.resize(size);
    value.status = RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size);
    value.data.resize(size);
    return value;
}

inline LONG setValue(HKEY key, LPCWSTR name, DWORD type, const std::vector<BYTE>& data)
{
    return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

inline LONG createKey(HKEY parent, LPCWSTR path, Key& key, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr)
{
    return RegCreateKeyExW(parent, path, 0, nullptr, 0, access, nullptr, key.out(), disposition);
}

inline LONG openKey(HKEY parent, LPCWSTR path, Key& key, REGSAM access = KEY_READ)
{
    return RegOpenKeyExW(parent, path, 0, access, key.out());
}

// The names of a key's subkeys in enumeration order.
inline std::vector<std::u16string> subkeyNames(HKEY key)
{
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
        char16_t name[256];
        DWORD length = 256;
        LONG status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
            return names;
        }
        names.emplace_back(name, length);
    }
}

// The names of a key's values in enumeration order.
inline std::vector<std::u16string> valueNames(HKEY key)
{
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
        char16_t name[256];
        DWORD length = 256;
        LONG status = RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
            return names;
        }
        names.emplace_back(name, length);
    }
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rewrites a file in place, as another program editing it would.
inline void writeFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() : m_variable("LUMORA_REGISTRY_DIR", m_folder.path().c_str()) {}
    // Without its folder a test would reach the machine's real registry.
    void SetUp() override { ASSERT_FALSE(m_folder.path().empty()); }

    const std::filesystem::path& folder() const { return m_folder.path(); }
    std::filesystem::path userHive() const { return m_folder.path() / "hkcu.reg"; }
    std::filesystem::path machineHive() const { return m_folder.path() / "hklm.reg"; }

    // Points the registry at another folder for the rest of the test.
    void moveTo(const std::filesystem::path& other) { setenv("LUMORA_REGISTRY_DIR", other.c_str(), 1); }

private:
    TemporaryFolder m_folder;
    ScopedEnvironment m_variable;
};

} // namespace registrytest
