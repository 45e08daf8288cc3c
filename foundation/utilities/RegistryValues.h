#pragma once
// Reading single values from an open registry key, shared by the profile,
// machine and product settings.
#include "platform/mfc/core/CString.h"
#include "platform/registry/Registry.h"

#include <vector>

// Reads the value `valueName` after asking for its size. Its type goes to
// `type`; when it is REG_SZ or REG_EXPAND_SZ the text (up to the first
// terminator) goes to `text`, which other types leave unchanged. Returns
// the registry's result.
LONG QueryRegistryText(HKEY key, const char16_t* valueName, DWORD& type, CString& text);
// Reads a REG_DWORD of exactly 4 bytes into `value`; false, with `value`
// unchanged, for anything else.
bool QueryRegistryDword(HKEY key, const char16_t* valueName, DWORD& value);
// Decodes registry string data (UTF-16LE bytes) up to the first terminator.
CString RegistryDataToText(const BYTE* data, DWORD size);
// String data for a REG_SZ value: the text's UTF-16LE bytes and a terminator.
std::vector<BYTE> TextToRegistryData(const char16_t* text);
