/*
 * Answers an export's questions from an option record and the command's own pages and progress
 * lines instead of from a user. The constructor installs the object as the current export host,
 * the overrides serve the export while it is installed, and the destructor puts the former host
 * back.
 */
#include "tools/lumora/pages/CommandExportHost.h"

#include "automation/export/CMRecordExportAnswers.h"
#include "export/RFExportRouter.h"
#include "export/supervisor/ExportRecordCursor.h"
#include "export/supervisor/ExportReportPages.h"
#include "tools/lumora/pages/ExportProgressPrinter.h"

// The host that was installed before is kept in m_previous. Hosts that nest must therefore be
// destroyed in the reverse order of their creation, or a destroyed one could be installed again.
CommandExportHost::CommandExportHost(
    PFReportPages* pages, const RDReportDefinition* definition, ProgressLines* progress)
    : m_pages(pages), m_definition(definition), m_progress(progress), m_previous(SetExportHost(this))
{
}

CommandExportHost::~CommandExportHost()
{
    (void)SetExportHost(m_previous);
}

bool CommandExportHost::runExportDialog(RXExportDialog& dialog, const CMExportOptionRecord& record)
{
    // The reason left by an earlier dialog must not outlast a later one that succeeds.
    m_problem.clear();
    return SelectRecordExportChoices(dialog, record, m_problem);
}

uint32_t CommandExportHost::promptForOptions(const CMFoundExportLibraries&, const CMExportOptionRecord& record,
    CMExportJobOptions& job, std::vector<uint8_t>& formatBlock, std::vector<uint8_t>& destinationBlock)
{
    return BuildRecordOptionBlocks(record, job, formatBlock, destinationBlock);
}

std::unique_ptr<ExportProgressView> CommandExportHost::makeProgressView(RFExportRouter& router, bool)
{
    if (!m_progress)
        return nullptr;
    return std::make_unique<ExportProgressPrinter>(&router, *m_progress);
}

std::unique_ptr<ExportPageSource> CommandExportHost::makePageSource(RDReportDocument& document,
    DSDataSource& dataSource, DSSubreportRunContext* subreports, const ExportRecordWindow& window)
{
    // The command's pages are the whole report's.
    if (!m_pages || window.set)
        return CMExportHost::makePageSource(document, dataSource, subreports, window);
    return std::make_unique<ExportReportPages>(*m_pages, m_definition);
}
