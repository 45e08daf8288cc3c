/*
 * Opens the report wizard directly on one titled page and, when the wizard is accepted, builds the
 * report from what was chosen. The title is looked up in a fixed table that gives both the wizard
 * kind and the page id. The wizard fills a ReportWizardInfo, which is first turned into output
 * lines and then handed to the builder. Until the builder runs, this code itself changes nothing
 * in the document.
 */
#include "tools/lumora/design/ReportWizardPageDialog.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/database/OfferedDatabaseFile.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VReportWizardFlow.h"
#include "designer/formula/ReportWizardPages.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/design/GroupSheetTablesInstalled.h"
#include "tools/lumora/design/ReportWizardRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

// Ties a page title to the wizard kind to start and the page to open in it. The titles in the
// table are unique, so a search has one match at most.
struct ReportWizardNamedPage {
    const char* title;
    int32_t kind;
    UINT pageId;
};

// The pages by their titles, each in the first wizard kind that shows it.
constexpr ReportWizardNamedPage reportWizardNamedPages[] = {
    {"Data", ReportWizardInfo::StandardKind, DataPageId},
    {"Link", ReportWizardInfo::StandardKind, LinkPageId},
    {"Fields", ReportWizardInfo::StandardKind, FieldsPageId},
    {"Grouping", ReportWizardInfo::StandardKind, GroupsPageId},
    {"Summaries", ReportWizardInfo::StandardKind, TotalsPageId},
    {"Group Sorting", ReportWizardInfo::StandardKind, TopNPageId},
    {"Chart", ReportWizardInfo::StandardKind, ChartPageId},
    {"Record Selection", ReportWizardInfo::StandardKind, SelectPageId},
    {"Report Style", ReportWizardInfo::StandardKind, StylePageId},
    {"Cross-Tab", ReportWizardInfo::CrossTabKind, CrossTabPageId},
    {"Grid Style", ReportWizardInfo::CrossTabKind, CrossTabStylePageId},
    {"Label", ReportWizardInfo::MailingLabelKind, LabelPageId},
};

} // namespace

int RunReportWizardPageDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    const std::string wanted = context.page.empty() ? std::string("Data") : context.page;
    const ReportWizardNamedPage* chosen = nullptr;
    std::string titles;
    // The loop runs on after a match because it also gathers the titles for the error message. The
    // comparison is exact: "link" does not find "Link".
    for (const ReportWizardNamedPage& page : reportWizardNamedPages) {
        titles += (titles.empty() ? "" : ", ") + std::string(page.title);
        if (wanted == page.title)
            chosen = &page;
    }
    if (!chosen) {
        ReportCommandError("the report wizard has no page '%s'; its pages: %s", TerminalSafe(wanted).c_str(),
            titles.c_str());
        return 1;
    }
    RDReportDocument& document = *context.document;
    // This object and the file scope below live until the function returns, so they cover the
    // wizard and the build alike.
    const GroupSheetTablesInstalled tables;
    InstallReportWizardPages();
    const OfferedDatabaseFileScope offered(context.file);
    ReportWizardInfo info;
    info.document = &document;
    (void)RunReportWizardOnPage(nullptr, chosen->kind, info, nullptr, chosen->pageId);
    // The wizard call's return value is dropped; info.accepted alone decides between OK and
    // Cancel.
    outcome.result = info.accepted ? IDOK : IDCANCEL;
    if (!info.accepted)
        return 0;
    outcome.chosen = ReportWizardChoices(info);
    ReportWizardBuilder builder(document, *document.getReportDefinition());
    // A nonzero status returns before outcome.changed is set, so a failed build is not announced
    // as a change.
    if (const uint32_t status = builder.build(info)) {
        ReportHostFailure("the report", status, NothingSaved);
        return 1;
    }
    outcome.changed = true;
    return 0;
}
