// The application's members beyond opening reports and logging on: the
// can-close test, the process-wide switches, the version, the report
// wizard and the designer's settings change.
#include "automation/application/CMApplication.h"

#include "automation/application/ApplicationErrors.h"
#include "database/engine/DBDatabaseOptions.h"
#include "foundation/automation/AutomationMutex.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/com/ComPtr.h"
#include "typelib/Lumora/IDReport.h"
#include "typelib/Lumora/IReport.h"

namespace {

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

HRESULT CMApplication::XApplication::RunReportWizard(IReport* pReport, VARIANT dataSource)
{
    const AutomationLock lock;
    if (!pReport)
        return E_POINTER;
    ComPtr<IDReport> designerReport;
    if (const HRESULT found = pReport->QueryInterface(IID_IDReport, reinterpret_cast<void**>(designerReport.out()));
        FAILED(found))
        return found;
    // The expert runs under the lock this call holds; it clears the flag
    // only when the user finished a report.
    VARIANT_BOOL cancelled = VARIANT_TRUE;
    const HRESULT result = designerReport->reportExpert(0, nullptr, dataSource, &cancelled);
    if (FAILED(result) || cancelled)
        return result;
    return S_OK;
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
