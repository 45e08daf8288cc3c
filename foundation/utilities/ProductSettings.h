#pragma once
// The product's per-machine settings, under HKEY_LOCAL_MACHINE
// "Software\Orvanta\10.5\Lumora Reports".
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The product's key under HKEY_LOCAL_MACHINE.
constexpr const char16_t* ProductSettingsKey = u"Software\\Orvanta\\10.5\\Lumora Reports";

// Reads the string value `valueName` of the product's key into `text`.
// 14596 when the key is missing or the value cannot be read; a value that is
// not a REG_SZ leaves `text` unchanged and gives 0.
[[nodiscard]] uint32_t ReadProductSetting(const char16_t* valueName, CString& text);
// "CommonFiles": the folder of the sibling libraries (the user function
// library manager, the export libraries).
[[nodiscard]] uint32_t GetCommonFilesFolder(CString& text);
// "ChartSupportPath": used by the chart engine bridge.
[[nodiscard]] uint32_t GetChartSupportPath(CString& text);
