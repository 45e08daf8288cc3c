// The application's members beyond opening reports and logging on: the
// can-close test, the process-wide switches, the version, the report
// wizard and the designer's settings change.
#include "automation/application/CMApplication.h"

#include "automation/application/ApplicationErrors.h"
#include "database/engine/DBDatabaseOptions.h"
#include "foundation/automation/AutomationMutex.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/com/ComPtr.h"
#include "typelib/Lumora/IReport.h"

namespace {

// The designer's face of a report, which carries the report expert; the
// report document does not answer it yet.
constexpr IID applicationDesignerReportIID = {
    0xC3E6A400, 0x5B2F, 0x4E91, {0xA7, 0xC4, 0x8D, 0x1F, 0x06, 0xB2, 0xE5, 0xA9}};

bool isSettingsSection(BSTR section, const char16_t* name)
{
    const CString text = section ? CString(section, static_cast<int>(SysStringLen(section))) : CString();
    return text.IsEmpty() || text.CompareNoCase(name) == 0;
}

} // namespace

HRESULT CMApplication::canCloseAll(bool& canClose)
{
    canClose = true;
    PEApp* module = GetTheApp();
    if (!module)
        return S_OK;
    int16_t flag = 1;
    if (const uint32_t status = module->canCloseAllReports(flag))
        return SetApplicationErrorFromStatus(IID_IApplication, status);
    canClose = flag != 0;
    return S_OK;
}

HRESULT CMApplication::XApplication::CanClose(VARIANT_BOOL* pBool)
{
    const AutomationLock lock;
    if (!pBool)
        return E_POINTER;
    bool canClose = true;
    if (const HRESULT result = canCloseAll(canClose); FAILED(result))
        return result;
    *pBool = canClose ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CMApplication::XApplication::SetMorePrintEngineErrorMessages(VARIANT_BOOL)
{
    const AutomationLock lock;
    return S_OK;
}

HRESULT CMApplication::XApplication::SetMatchLogOnInfo(VARIANT_BOOL bl)
{
    const AutomationLock lock;
    DBDatabaseOptions::setMatchLogOnInfo(bl != 0 ? 1 : 0);
    return S_OK;
}

HRESULT CMApplication::XApplication::GetVersion(SHORT* versionNumber)
{
    const AutomationLock lock;
    if (!versionNumber)
        return E_POINTER;
    *versionNumber = Version;
    return S_OK;
}

HRESULT CMApplication::XApplication::RunReportWizard(IReport* pReport, VARIANT)
{
    const AutomationLock lock;
    if (!pReport)
        return E_POINTER;
    // The report expert is reached through the report's designer face;
    // until the document answers it, the query's failure is the result.
    ComPtr<IUnknown> designerReport;
    return pReport->QueryInterface(applicationDesignerReportIID, reinterpret_cast<void**>(designerReport.out()));
}

HRESULT CMApplication::settingsChanged(BSTR section)
{
    const AutomationLock lock;
    bool intl = isSettingsSection(section, u"intl");
    const bool windows = isSettingsSection(section, u"windows");
    if (intl) {
        if (VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings())
            settings->load();
        else
            intl = false;
    }
    if (!intl && !windows)
        return S_OK;
    for (int32_t index = 0; index < getReportCount(); ++index) {
        RDReportDocument* document = getReportDocument(index);
        if (intl)
            document->onIntlSettingsChanged();
        if (windows)
            document->onWindowsSettingsChanged();
    }
    return S_OK;
}

HRESULT CMApplication::XDesignerApplication::settingsChanged(BSTR section)
{
    return outer()->settingsChanged(section);
}
