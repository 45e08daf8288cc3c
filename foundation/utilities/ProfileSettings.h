#pragma once
// The application's per-user profile: values under HKEY_CURRENT_USER
// "Software\<registry key>\<profile name>\<section>", the registry key and
// profile name being those of the current application object. An
// application without a registry key would keep its profile in an INI file,
// which this platform does not have: reads then give the default and writes
// fail.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// Sets the string value `entry` of the section (creating the keys it needs).
// A null `value` deletes the value, a null `entry` the section's key (which
// must have no subkeys). False when the registry refuses.
bool WriteProfileText(const char16_t* section, const char16_t* entry, const char16_t* value);
// The REG_DWORD value `entry` of the section; `defaultValue` when it is
// missing or of another kind.
uint32_t GetProfileNumber(const char16_t* section, const char16_t* entry, uint32_t defaultValue);
// Sets the REG_DWORD value `entry` of the section (creating the keys it needs).
bool WriteProfileNumber(const char16_t* section, const char16_t* entry, uint32_t value);
// The REG_SZ value `entry` of the section; `defaultText` when it is missing or
// of another kind.
void GetProfileText(const char16_t* section, const char16_t* entry, const char16_t* defaultText, CString& text);

// The longest text GetWinIniText gives, its terminator included.
constexpr int32_t WIN_INI_TEXT_SIZE = 260;
// The value `entry` of `section` of the system's WIN.INI profile, cut to
// WIN_INI_TEXT_SIZE - 1 characters. This platform has no such profile: the
// answer is always the default, cut the same way.
void GetWinIniText(const char16_t* section, const char16_t* entry, const char16_t* defaultText, CString& text);
