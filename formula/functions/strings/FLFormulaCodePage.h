#pragma once
// The 8-bit (or double-byte) code page through which Chr and Asc turn
// character codes into text and back: windows-1252 unless the host sets
// another. One setting for the process; it is read at each call.
#include "platform/base/WinTypes.h"

#include <cstdint>

constexpr UINT FLDefaultFormulaCodePage = 1252;

UINT GetFormulaCodePage();
// Ok, or "Not supported." (the setting unchanged) for a code page that
// cannot be converted or whose characters are not one or two bytes (UTF-8,
// UTF-7, the ISO-2022 forms).
[[nodiscard]] uint32_t SetFormulaCodePage(UINT codePage);
