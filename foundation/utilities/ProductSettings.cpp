/*
 * Both named getters go through ReadProductSetting, which opens the product's key, fetches one
 * value and closes the key again, so no handle outlives a call.
 */
#include "foundation/utilities/ProductSettings.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/utilities/RegistryValues.h"
#include "foundation/errors/StatusCodes.h"

namespace {

constexpr const char16_t* ProductKey = ProductSettingsKey;

} // namespace

uint32_t ReadProductSetting(const char16_t* valueName, CString& text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ReportError(Status::NotSupported);
    DWORD type = REG_NONE;
    CString value;
    LONG result = QueryRegistryText(key, valueName, type, value);
    // Closed before the result is looked at, so the failure return below leaks no handle.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return ReportError(Status::NotSupported);
    // QueryRegistryText also decodes REG_EXPAND_SZ, but such text stays in `value`; the caller
    // gets Ok and an untouched `text`.
    if (type == REG_SZ)
        text = value;
    return Status::Ok;
}

uint32_t GetCommonFilesFolder(CString& text)
{
    return ReadProductSetting(u"CommonFiles", text);
}

uint32_t GetChartSupportPath(CString& text)
{
    return ReadProductSetting(u"ChartSupportPath", text);
}
