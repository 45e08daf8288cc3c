/*
 * Runs a report, from its database or its saved data, and sets up its pages over a device on which
 * one unit is one twip. The measuring device is made with the struct, before open() is called;
 * open() then checks that the device, document and data source exist before it builds the grids
 * and the pages that use them.
 */
#include "tools/lumora/pages/FormattedReport.h"

#include "platform/gdi/DeviceContext.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ProgressLines.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

namespace {

// Pages are measured at 1440 dots per inch, one device unit a twip.
constexpr int32_t MeasuringResolution = 1440;

} // namespace

MeasuringDevice::MeasuringDevice()
{
    // The context is created while the display is set to 1440 dots per inch, and the screen's 96
    // is put back straight after, whether creation succeeded or not.
    SetDisplayGeometry(1920, 1080, MeasuringResolution);
    m_ready = m_dc.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
    SetDisplayGeometry(1920, 1080, ScreenResolution);
    if (m_ready)
        m_port = std::make_unique<CSPort>(&m_dc);
}

MeasuringDevice::~MeasuringDevice()
{
    // The font is deselected while both the port and its context still exist; the port member is
    // destroyed after this body, then the context.
    if (m_port)
        m_port->selectFont(nullptr, 0);
}

int FormattedReport::open(const CommandArguments& arguments, ProgressLines* progress)
{
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    options.progress = progress;
    const bool saved = arguments.has("--saved");
    if (saved && !options.parameters.empty())
        return ReportUsageError("--saved formats the saved data, which takes no --param");
    if (const int code = saved ? run.runSaved(arguments.operand(0)) : run.run(arguments.operand(0), options))
        return code;
    // Ends the progress output before either error below is reported; on success it is left open
    // for the caller.
    if (progress && (!device.port() || !run.document() || !run.dataSource()))
        progress->finish();
    if (!device.port()) {
        ReportCommandError("no device to measure text on");
        return 1;
    }
    if (!run.document() || !run.dataSource()) {
        ReportCommandError("the report %s has no data source to format", TerminalSafe(arguments.operand(0)).c_str());
        return 1;
    }
    crossTabGrids = std::make_unique<CrossTabPageGrids>(run);
    pages = std::make_unique<PFReportPages>(*run.document(), *run.dataSource(), device.port());
    pages->setSubreportRunContext(run.formattingContext());
    // The pages are the report's printer's, landscape or of a user size
    // included; a report without a printer keeps Letter.
    RDReportDefinition* definition = run.document()->getReportDefinition();
    if (definition && definition->getPrinter()) {
        // A size with a zero or negative side is ignored and the pages keep the one they have.
        SIZE page{};
        definition->getPrintablePageWidth(page);
        if (page.cx > 0 && page.cy > 0)
            pages->setPageSize(page);
    }
    return 0;
}
