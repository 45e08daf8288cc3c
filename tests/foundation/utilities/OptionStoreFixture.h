#pragma once
// A registry of its own and an application object whose profile is the
// designer's, for the tests of the option store: values are put in the
// machine or the user's key of a group's subkey and read back from them.
#include "foundation/utilities/RegistryValues.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/utilities/RegistryFixture.h"
#include "tests/support/FileContents.h"
#include "tests/support/RegistryReading.h"

#include <optional>
#include <string>

class OptionStoreFixture : public RegistryFixture {
protected:
    OptionStoreFixture()
    {
        m_module.SetRegistryKey(u"Orvanta\\10.5");
        m_module.m_pszProfileName = u"Lumora Reports Designer Component";
    }

    static std::u16string userPath(const char16_t* subkey)
    {
        return std::u16string(u"Software\\Orvanta\\10.5\\Lumora Reports Designer Component\\") + subkey;
    }
    static std::u16string machinePath(const char16_t* subkey)
    {
        return std::u16string(u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports Designer Component\\") + subkey;
    }

    void setUserText(const char16_t* subkey, const char16_t* name, const char16_t* text)
    {
        setText(HKEY_CURRENT_USER, userPath(subkey).c_str(), name, text);
    }
    void setMachineText(const char16_t* subkey, const char16_t* name, const char16_t* text)
    {
        setText(HKEY_LOCAL_MACHINE, machinePath(subkey).c_str(), name, text);
    }
    void setUserNumber(const char16_t* subkey, const char16_t* name, DWORD value)
    {
        setNumber(HKEY_CURRENT_USER, userPath(subkey).c_str(), name, value);
    }
    void setMachineNumber(const char16_t* subkey, const char16_t* name, DWORD value)
    {
        setNumber(HKEY_LOCAL_MACHINE, machinePath(subkey).c_str(), name, value);
    }

    // The user's REG_SZ value, none when missing or of another type.
    static std::optional<std::u16string> userText(const char16_t* subkey, const char16_t* name)
    {
        return registrytest::text(HKEY_CURRENT_USER, userPath(subkey), name);
    }
    // The user's REG_DWORD value, none when missing or of another type.
    static std::optional<DWORD> userNumber(const char16_t* subkey, const char16_t* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, userPath(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        DWORD value = 0;
        const bool found = QueryRegistryDword(key, name, value);
        RegCloseKey(key);
        return found ? std::optional<DWORD>(value) : std::nullopt;
    }
    // Whether the user's key of `subkey` holds `name` in any form.
    static bool userHas(const char16_t* subkey, const char16_t* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, userPath(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        DWORD type = 0;
        DWORD size = 0;
        const bool found = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found;
    }
    // The machine hive's file as it is now (none while it does not exist).
    std::optional<std::string> machineHive() const { return contentsOf(m_folder.path() / "hklm.reg"); }

    TestModule m_module;
};
