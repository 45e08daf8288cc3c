/*
 * Supplies the default answers to an export's questions and keeps the pointer to the host that
 * gives them. An export reaches its host through GetExportHost, which falls back on a built-in
 * instance while none is installed. The default page source wraps the report's formatted pages,
 * laid out with a printer port, and forwards each page request to them.
 */
#include "automation/export/CMExportHost.h"

#include "export/RFExportRouter.h"
#include "export/RFReportPrinterPort.h"
#include "export/dialogs/RXExpProgDlg.h"
#include "export/dialogs/RXExportDialog.h"
#include "export/supervisor/ExportRecordCursor.h"
#include "export/supervisor/ExportReportPages.h"
#include "formatting/adapters/PFReportPages.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

// The report's pages measured for its printer, owning what they need.
class PrinterMeasuredPages final : public ExportPageSource {
public:
    PrinterMeasuredPages(RDReportDocument& document, DSDataSource& dataSource, DSSubreportRunContext* subreports,
        const ExportRecordWindow& window)
        : m_port(document.getReportDefinition()), m_pages(document, dataSource, &m_port),
          m_source(m_pages, document.getReportDefinition())
    {
        // The run context and the record window are set before the first page can be asked for.
        m_pages.setSubreportRunContext(subreports);
        if (window.set)
            m_pages.setRecordWindow(window.first, window.count, window.level);
    }
    uint32_t writePage(uint32_t page, const std::map<uint16_t, uint32_t>& options, bool memory, int descriptor,
        ExportWrittenPage& written) override
    {
        return m_source.writePage(page, options, memory, descriptor, written);
    }
    uint32_t buildPageModel(uint32_t page, const std::map<uint16_t, uint32_t>& options, exportlibs::EpfPage& model,
        ExportWrittenPage& written, bool& built) override
    {
        return m_source.buildPageModel(page, options, model, written, built);
    }
    bool hasPage(uint32_t page) override { return m_source.hasPage(page); }
    bool firstRecordOfPage(uint32_t page, uint32_t& record) override
    {
        return m_source.firstRecordOfPage(page, record);
    }

private:
    // The order of these members matters: m_pages is given the address of m_port and m_source is
    // built on m_pages, so each is constructed after what it uses and destroyed before it.
    RFReportPrinterPort m_port;
    PFReportPages m_pages;
    ExportReportPages m_source;
};

CMExportHost& defaultHost()
{
    // Built on the first call, so it is ready whenever a host is first asked for.
    static CMExportHost host;
    return host;
}

CMExportHost* installedHost = nullptr;

} // namespace

bool CMExportHost::runExportDialog(RXExportDialog& dialog, const CMExportOptionRecord& record)
{
    (void)dialog;
    (void)record;
    return true;
}

uint32_t CMExportHost::promptForOptions(const CMFoundExportLibraries& chosen, const CMExportOptionRecord& record,
    CMExportJobOptions& job, std::vector<uint8_t>& formatBlock, std::vector<uint8_t>& destinationBlock)
{
    (void)chosen;
    (void)record;
    (void)job;
    // Both blocks are emptied so that bytes left from an earlier use are not taken for options.
    formatBlock.clear();
    destinationBlock.clear();
    return 0;
}

std::unique_ptr<ExportProgressView> CMExportHost::makeProgressView(RFExportRouter& router, bool displayProgress)
{
    if (!displayProgress)
        return nullptr;
    // A failed allocation gives null, the same answer as for a job that displays no progress.
    return std::unique_ptr<ExportProgressView>(new (std::nothrow) RXExpProgDlg(&router));
}

std::unique_ptr<ExportPageSource> CMExportHost::makePageSource(RDReportDocument& document, DSDataSource& dataSource,
    DSSubreportRunContext* subreports, const ExportRecordWindow& window)
{
    // Null here means that memory ran out, so the caller has to test the result.
    return std::unique_ptr<ExportPageSource>(
        new (std::nothrow) PrinterMeasuredPages(document, dataSource, subreports, window));
}

CMExportHost& GetExportHost()
{
    return installedHost ? *installedHost : defaultHost();
}

CMExportHost* SetExportHost(CMExportHost* host)
{
    // The pointer is not owned. The answer is null while the default is in use, not the default's
    // address; passing it back later restores that state just as it restores an installed host.
    CMExportHost* previous = installedHost;
    installedHost = host;
    return previous;
}
