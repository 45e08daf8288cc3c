/*
 * Keeps the one installed designer host and supplies a default for when there is none. The default
 * answers each dialog request with IDCANCEL and adds one to a shared counter, so code that asks
 * for a dialog runs the same path as when a user cancels.
 */
#include "automation/reportobjects/ReportObjectDesignerHost.h"

namespace {

IReportObjectDesignerHost* installedReportObjectDesignerHost = nullptr;

} // namespace

int HeadlessReportObjectDesignerHost::runFormatSheet(RDReportDocument&, const ReportObjectSheetRequest&,
    CSCommand*& command)
{
    // Cleared so that a caller's uninitialised pointer is not taken for a command after the
    // cancel.
    command = nullptr;
    ++m_dialogsAsked;
    return IDCANCEL;
}

int HeadlessReportObjectDesignerHost::runChartExpert(HWND, RDReportDocument&, RDChartObject&, RDChartStyle&,
    ChartExpertPlace&)
{
    // The style and place stay as the caller passed them.
    ++m_dialogsAsked;
    return IDCANCEL;
}

int HeadlessReportObjectDesignerHost::runCrossTabExpert(HWND, RDReportDefinition&, CrossTabDescription&)
{
    ++m_dialogsAsked;
    return IDCANCEL;
}

int HeadlessReportObjectDesignerHost::runSubreportLinkDialog(HWND, RDReportDefinition&, RDSubreportObject&,
    CSCommand*& command)
{
    command = nullptr;
    ++m_dialogsAsked;
    return IDCANCEL;
}

int HeadlessReportObjectDesignerHost::runTextFormatSheet(RDReportDocument&, const TextFormatSheetRequest&,
    TextFormatSheetChanges&)
{
    ++m_dialogsAsked;
    return IDCANCEL;
}

int HeadlessReportObjectDesignerHost::runFieldElementFormatSheet(HWND, RDReportDefinition&, int32_t, RDFieldFormat&)
{
    ++m_dialogsAsked;
    return IDCANCEL;
}

IReportObjectDesignerHost* SetReportObjectDesignerHost(IReportObjectDesignerHost* host)
{
    // Null here means the default was in use, so passing the result back later restores the
    // earlier state in either case. The replaced host is not deleted; its owner keeps it.
    IReportObjectDesignerHost* previous = installedReportObjectDesignerHost;
    installedReportObjectDesignerHost = host;
    return previous;
}

IReportObjectDesignerHost* GetReportObjectDesignerHost()
{
    return installedReportObjectDesignerHost ? installedReportObjectDesignerHost
                                             : &GetHeadlessReportObjectDesignerHost();
}

HeadlessReportObjectDesignerHost& GetHeadlessReportObjectDesignerHost()
{
    // Created on first use and shared from then on, so its count adds up over all callers.
    static HeadlessReportObjectDesignerHost host;
    return host;
}
