/*
 * Each helper opens or creates a key by path, does one thing with it and closes it before
 * returning, so no handle outlives a call. A failure comes back as an empty result or false,
 * without the error code. What setText() writes meets the terminator rule that text() checks.
 */
#pragma once
// Reading back what a test wrote to its own registry.
#include "platform/registry/Registry.h"

#include <optional>
#include <string>
#include <vector>

namespace registrytest {

// The REG_SZ `valueName` (null: the default value) of `path` under `root`;
// none when the key or value is missing, of another type, or not stored
// with exactly one terminator counted in its size.
inline std::optional<std::u16string> text(HKEY root, const std::u16string& path, const char16_t* valueName = nullptr)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    std::optional<std::u16string> result;
    // The first query passes no buffer and learns only type and byte size. "ab" is 6 bytes, giving
    // a buffer of 3 units for the second query.
    if (RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size >= sizeof(char16_t) && size % sizeof(char16_t) == 0) {
        std::vector<char16_t> data(size / sizeof(char16_t));
        // Searching for the first NUL finds embedded ones: the units a, NUL, b, NUL give a length
        // of 1, and 1 + 1 is not 4, so the result is none.
        if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
                ERROR_SUCCESS &&
            data.back() == u'\0' && std::u16string(data.data()).size() + 1 == data.size())
            result = std::u16string(data.data());
    }
    RegCloseKey(key);
    return result;
}

inline bool exists(HKEY root, const std::u16string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A key that cannot be opened gives the same empty list as one without subkeys; use exists() to
// tell them apart.
inline std::vector<std::u16string> subKeys(HKEY root, const std::u16string& path)
{
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        char16_t name[300];
        // Goes in as the buffer's capacity and comes out as the name's length without terminator,
        // so it must be set again on each turn.
        DWORD length = 300;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

inline bool createKey(HKEY root, const std::u16string& path)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Creates the key if it is missing; the size counts the terminator, so "ab" is stored as 6 bytes.
inline bool setText(HKEY root, const std::u16string& path, const char16_t* valueName, const std::u16string& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
        static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

} // namespace registrytest
