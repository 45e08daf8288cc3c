// The designer report interface's database, printer, options and saving.
#include "automation/designer/CMDesignerReport.h"

HRESULT CMDesignerReport::XDesignerReport::setPrintDate()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changeSummaryInfo(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::setDatabaseLocation(LONG, IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::canEnableLogOffServer(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::LogOnServer()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::LogOffServer()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::setAliasName(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::canDoDatabaseVisualLink(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::canDoDatabaseSetAliasName(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::doDatabaseVisualLink(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changeReportOptions(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::fileOptions(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getDesignerStartOptions(VARIANT_BOOL*, VARIANT_BOOL*, VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::setDesignerStartOptions(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::verifyDatabase(LONG, IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changePageSetup(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::addDatabase(LONG, IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::showSQLQuery(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::canShowSQLQuery(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::PrinterSetup(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::storeProcParam(LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::canStoreProcParam(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::doSaveCopyAs(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::ConvertDatabaseDriver()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::addDataEnvironment(IDispatch*, BSTR)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getReportInfoStream(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::SaveAs()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::Save(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getStorage(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::IsFileVersionCompatible(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::doFullSave()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::handsOffStorage()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::PrinterSetupEx(LONG, LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::setSaveDataWithReport(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::updateUseDummyData()
{
    return E_NOTIMPL;
}
