/*
 * Gives one test a registry kept in its own temporary folder and writes text, numbers or raw bytes
 * into it through the Win32 calls. The text and number helpers turn their value into bytes and
 * hand them to one writer, which creates the key if needed.
 */
#pragma once
// A registry of its own for one test, and helpers that put values in it.
#include "foundation/utilities/RegistryValues.h"
#include "platform/registry/Registry.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <vector>

class RegistryFixture : public ::testing::Test {
protected:
    RegistryFixture() : m_registry("LUMORA_REGISTRY_DIR", m_folder.path().c_str()) {}

    static void setValue(HKEY root, const char16_t* path, const char16_t* name, DWORD type, std::vector<BYTE> data)
    {
        HKEY key = nullptr;
        // A failed assertion here leaves only this helper, so the test that called it goes on.
        ASSERT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void setText(HKEY root, const char16_t* path, const char16_t* name, const char16_t* text,
                        DWORD type = REG_SZ)
    {
        setValue(root, path, name, type, TextToRegistryData(text));
    }
    static void setNumber(HKEY root, const char16_t* path, const char16_t* name, DWORD value)
    {
        // The low byte goes first: 0x01020304 is stored as 04 03 02 01.
        setValue(root, path, name, REG_DWORD,
                 {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                  static_cast<BYTE>(value >> 24)});
    }

    // Must stay declared before m_registry, whose constructor argument is this folder's path.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry;
};
