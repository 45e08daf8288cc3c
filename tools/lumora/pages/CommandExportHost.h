#pragma once
// The export host of `lumora export`: the Export dialog and the libraries'
// option prompts answered from the options the command was given (the
// report's export option record), the export's progress on the command's
// lines, and for a page export the pages the command formatted and
// counted. Installed for as long as it lives.
#include "automation/export/CMExportHost.h"

#include <string>

class PFReportPages;
class ProgressLines;
class RDReportDefinition;

class CommandExportHost final : public CMExportHost {
public:
    // None of the pointers is owned; each may be null (no pages of the
    // command's own, no progress shown).
    CommandExportHost(PFReportPages* pages, const RDReportDefinition* definition, ProgressLines* progress);
    ~CommandExportHost() override;
    CommandExportHost(const CommandExportHost&) = delete;
    CommandExportHost& operator=(const CommandExportHost&) = delete;

    bool runExportDialog(RXExportDialog& dialog, const CMExportOptionRecord& record) override;
    uint32_t promptForOptions(const CMFoundExportLibraries& chosen, const CMExportOptionRecord& record,
        CMExportJobOptions& job, std::vector<uint8_t>& formatBlock, std::vector<uint8_t>& destinationBlock) override;
    std::unique_ptr<ExportProgressView> makeProgressView(RFExportRouter& router, bool displayProgress) override;
    std::unique_ptr<ExportPageSource> makePageSource(RDReportDocument& document, DSDataSource& dataSource,
        DSSubreportRunContext* subreports, const ExportRecordWindow& window) override;

    // Why the dialog could not be answered; empty when it was.
    const std::string& problem() const { return m_problem; }

private:
    PFReportPages* m_pages;
    const RDReportDefinition* m_definition;
    ProgressLines* m_progress;
    CMExportHost* m_previous;
    std::string m_problem;
};
