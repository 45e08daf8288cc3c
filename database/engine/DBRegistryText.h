#pragma once
// Text settings of the product read from the registry: the user's value
// first, else the machine's.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The product's key, under which the database settings lie.
constexpr const char16_t* DBProductKey = u"Software\\Orvanta\\10.5\\Lumora Reports";

// The REG_SZ value `valueName` of the key `baseKey` + "\" + `subKey` (one
// separator between them, none added when either brings it) under
// HKEY_CURRENT_USER, else HKEY_LOCAL_MACHINE, cut to `maximumLength`
// characters; false when neither has it, and at once for a missing
// argument, an empty base key or a maximum of 0.
bool ReadRegistryString(const char16_t* baseKey, const char16_t* subKey, const char16_t* valueName, CString& text,
    int maximumLength);
// The REG_DWORD value likewise; false (and `value` unchanged) when neither
// has it.
bool ReadRegistryDword(const char16_t* baseKey, const char16_t* subKey, const char16_t* valueName, uint32_t& value);
