#pragma once
// The application's per-machine settings: values under HKEY_LOCAL_MACHINE
// "SOFTWARE\<registry key>\<profile name>\<section>", the registry key and
// profile name being those of the current application object. They are
// read only; a missing key is never created.
#include "platform/mfc/core/CString.h"
#include "platform/registry/Registry.h"

#include <cstdint>

// "SOFTWARE\<registry key>\<profile name>\<section>"; false, with `path`
// unchanged, when there is no application object or it has no registry key
// or no profile name.
bool GetMachineKeyPath(const char16_t* section, CString& path);
// The string value `valueName` of the section (REG_SZ or REG_EXPAND_SZ, of
// any length, not expanded); `defaultText` when the path, the key or the
// value is missing.
void GetMachineText(CString& text, const char16_t* section, const char16_t* valueName, const char16_t* defaultText);
// The REG_DWORD value `valueName` of the section; `defaultValue` when
// anything is missing or the value is not 4 bytes.
uint32_t GetMachineNumber(const char16_t* section, const char16_t* valueName, uint32_t defaultValue);

// A REG_SZ value of the open key that fits 255 bytes (126 characters and the
// terminator); false, with `text` unchanged, for a longer one, another type
// or a missing value.
bool RegQueryText(HKEY key, const char16_t* valueName, CString& text);
// A REG_DWORD value of exactly 4 bytes of the open key; false, with `value`
// unchanged, otherwise.
bool RegQueryNumber(HKEY key, const char16_t* valueName, DWORD& value);
