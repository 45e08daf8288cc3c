/*
 * Runs the Insert Subreport sheet and turns its result into a single command on the document, so
 * the subreport and its links are undone together. The target section is looked up before the
 * sheet opens, which makes a report without one fail before anything is asked. After OK the sheet
 * gives up the subreport and the link command, and both go into the insert command. The lines
 * about links and undo are written after that command has run, because they read the changed
 * document.
 */
#include "tools/lumora/design/SubreportInsertDialog.h"

#include "commands/objects/RDInsertSubreportCommand.h"
#include "designer/experts/VInsertSubreportSheet.h"
#include "foundation/commands/CSCommand.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/design/SubreportLinksDialog.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>
#include <new>

namespace {

// Where the new subreport goes: the report header's first section, at its
// top left, as wide as a default subreport.
constexpr RECT subreportInsertBounds{0, 0, 4800, 280};

// Null when the report area pair, its header area or a first section is missing; the caller
// reports all three cases alike.
RDSection* subreportInsertSection(RDReportDefinition& definition)
{
    RDAreaPair* report = definition.getReportAreaPair();
    RDArea* header = report ? report->getArea(true) : nullptr;
    return header && header->getSectionCount() > 0 ? header->getSection(0) : nullptr;
}

} // namespace

int RunSubreportInsertDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    RDSection* section = definition ? subreportInsertSection(*definition) : nullptr;
    if (!section) {
        ReportCommandError("the report has no report header to put the subreport in");
        return 1;
    }
    VInsertSubreportSheet sheet(nullptr, document);
    VInsertSubreportPageModel& page = sheet.getPageModel();
    page.setDesigners({});
    // Without a file the page keeps its own initial choice and name.
    if (!context.file.empty()) {
        page.setChoice(VInsertSubreportPageModel::ExistingFile);
        page.setFileName(CString::FromUtf8(context.file));
    }
    outcome.result = sheet.DoModal();
    if (outcome.result != IDOK)
        return 0;
    // Taken only after IDOK; on any other result both stay with the sheet.
    RDReportDocument* subreport = sheet.takeSubreport();
    CSCommand* links = sheet.takeLinkCommand();
    outcome.chosen.push_back("subreport: " + TerminalSafe(subreport->getSubreportName().ToUtf8()));
    outcome.chosen.push_back(std::string("on demand: ") + (sheet.isOnDemand() ? "yes" : "no"));
    auto* command = new (std::nothrow) RDInsertSubreportCommand(&document, section, subreportInsertBounds, subreport,
        LOGFONTW{}, sheet.isOnDemand() ? 1 : 0, links);
    if (!command) {
        // The link command was to be passed on inside the insert command. As that was not created,
        // it is deleted here.
        delete links;
        ReportHostFailure("inserting the subreport", 14594, NothingSaved);
        return 1;
    }
    // Zero is success. A failure returns before outcome.changed is set, so the lines already in
    // outcome.chosen do not mean that the report changed.
    if (const uint32_t status = document.executeCommand(command)) {
        ReportHostFailure("inserting the subreport", status, NothingSaved);
        return 1;
    }
    DescribeSubreportLinks(*definition, outcome.chosen);
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = true;
    return 0;
}
