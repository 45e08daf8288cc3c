/*
 * Runs the whole report wizard from a script, without a user, and builds the report from the
 * result. The command line is checked first, then the script is read, the report opened or
 * created, and the wizard run under an observer that notes each page as it is left and can draw
 * it. Only an accepted wizard with no failed page image gets to the builder, and only a run with a
 * REPORT file is saved. ReportWizardChoices is also used by the single-page wizard dialog.
 */
#include "tools/lumora/design/ReportWizardRun.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/database/OfferedDatabaseFile.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VWizardPage.h"
#include "designer/format/VDesignerHost.h"
#include "designer/formula/ReportWizardPages.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/document/CSDoc.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/GroupSheetTablesInstalled.h"
#include "tools/lumora/design/HeadlessDesignSession.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/ScriptFiles.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The options of `lumora design` that do not go with --wizard.
constexpr const char* wizardRunRefusedOptions[] = {"--dialog", "--format", "--edit-text", "--object", "--steps",
    "--page", "--field", "--group", "--name", "--render", "--list"};

// 4, 6, 7 or another number up to 9999; -1 for a text that is none.
int32_t wizardRunKind(const std::string& text)
{
    // The limit of four characters keeps std::stoi far from overflow, and the digit test keeps it
    // from throwing. "0007" gives 7, while "-4", "+4" and "12345" give -1.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return static_cast<int32_t>(std::stoi(text));
}

// "03-record-selection.png": the page's place in the run, then its title in
// lower case with blanks as dashes and nothing but letters and digits else.
std::string wizardRunPageFile(int number, const CString& title)
{
    // Page 3 titled "Record Selection" goes from "3" to "03" to "03-" and ends as
    // "03-record-selection.png". The leading zero makes the files sort in page order up to page
    // 99.
    std::string name = std::to_string(number);
    if (name.size() < 2)
        name.insert(0, "0");
    name += "-";
    // This walks UTF-8 bytes, so every byte of a non-ASCII letter fails the tests and is dropped.
    // A title made only of such letters leaves just the number and dash; the number still keeps
    // the names apart.
    for (char letter : title.ToUtf8()) {
        if (letter >= 'A' && letter <= 'Z')
            name += static_cast<char>(letter - 'A' + 'a');
        else if ((letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9'))
            name += letter;
        else if (letter == ' ' || letter == '-')
            name += '-';
    }
    return name + ".png";
}

// Draws each page as it is left, a file each, for the life of the object.
class WizardRunPageRenderer {
public:
    WizardRunPageRenderer(HeadlessDesignSession& session, std::string folder)
        : m_session(session), m_folder(std::move(folder))
    {
        // The observer is global to VWizardSheet and captures this object, so it must not outlive
        // it. The one it replaces is kept for the destructor.
        m_previous = VWizardSheet::setPageLeaveObserver([this](VWizardSheet& sheet, VWizardPage& page) {
            // Recorded before the folder test, because the titles are printed even when nothing is
            // drawn, and because the list's size is the page number in the file name. A page left
            // twice therefore gets two numbers and two files.
            m_left.push_back(page.m_strHeaderTitle);
            // After the first failed image no more are tried, so the error is reported once, but
            // titles are still collected.
            if (m_folder.empty() || !m_written)
                return;
            const std::string path =
                (std::filesystem::path(m_folder) / wizardRunPageFile(static_cast<int>(m_left.size()),
                    page.m_strHeaderTitle)).string();
            if (!m_session.writeWindowImage(sheet.m_hWnd, path)) {
                ReportCommandError("%s cannot be written", TerminalSafe(path).c_str());
                m_written = false;
            }
        });
    }
    // Puts the earlier observer back, which also drops the lambda that points to this object.
    ~WizardRunPageRenderer() { (void)VWizardSheet::setPageLeaveObserver(std::move(m_previous)); }
    // A copy would not be the object the installed lambda points to, and both destructors would
    // restore an observer.
    WizardRunPageRenderer(const WizardRunPageRenderer&) = delete;
    WizardRunPageRenderer& operator=(const WizardRunPageRenderer&) = delete;

    const std::vector<CString>& pagesLeft() const { return m_left; }
    bool written() const { return m_written; }

private:
    // Not owned; the session has to outlive this object.
    HeadlessDesignSession& m_session;
    // Empty when the pages are only to be listed, not drawn.
    std::string m_folder;
    std::vector<CString> m_left;
    // Turns false at the first image that cannot be written and never goes back to true.
    bool m_written = true;
    VWizardSheet::PageLeaveObserver m_previous;
};

// Fills document with a new report when file is empty, otherwise with the report opened for
// reading and writing. Returns 0, or 1 after the failure was reported; document is set in both
// cases.
int wizardRunOpen(const std::string& file, std::unique_ptr<RDReportDocument>& document)
{
    document = MakeHostDocument();
    document->setDesignerHost(&VDesignerHost::instance());
    if (file.empty()) {
        if (!document->OnNewDocument()) {
            ReportHostFailure("a new report", document->getLastOpenOrSaveStatus(), NothingSaved);
            return 1;
        }
        return 0;
    }
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadWrite, FALSE)) {
        ReportOpenFailure(file, status);
        return 1;
    }
    // Checked before the wizard runs, so a REPORT that fails this test is turned away before
    // anything is built or saved.
    return CheckOutputIsNoDatabaseOf(*document) ? 0 : 1;
}

} // namespace

// Lines come in a fixed order: fields, groups, style, then the label for mailing labels only. It
// reads info without changing it, and both callers use it before the build.
std::vector<std::string> ReportWizardChoices(const ReportWizardInfo& info)
{
    std::vector<std::string> lines;
    for (const RDFieldDefinition* field : info.fields)
        lines.push_back("field: " + TerminalSafe(field->getFormulaName().ToUtf8()));
    for (const std::unique_ptr<GroupWizardInfo>& group : info.groups) {
        // The cast gives null for a missing condition field as well as for one of another type;
        // either prints "group: (none)".
        const auto* field = dynamic_cast<const RDFieldDefinition*>(group->getOptions().getConditionField());
        lines.push_back("group: " + (field ? TerminalSafe(field->getFormulaName().ToUtf8()) : std::string("(none)")));
    }
    lines.push_back("style: " + std::to_string(info.style));
    if (info.kind == ReportWizardInfo::MailingLabelKind)
        lines.push_back("label: " + TerminalSafe(info.labelLayout.name.ToUtf8()));
    return lines;
}

// Usage errors are settled before any file is touched, and the script is read before the report is
// opened, so a bad call fails early. Each later step depends on the one before it.
int RunReportWizardDesign(const CommandArguments& arguments)
{
    for (const char* option : wizardRunRefusedOptions) {
        if (arguments.has(option))
            return ReportUsageError(std::string("--wizard takes no ") + option);
    }
    // Any number up to 9999 passes here; whether the kind is offered is decided later by
    // RunReportWizard.
    const int32_t kind = wizardRunKind(arguments.value("--wizard"));
    if (kind < 0)
        return ReportUsageError("--wizard needs a wizard kind: 4 standard, 6 cross-tab or 7 mailing labels");
    if (!arguments.has("--script") || arguments.value("--script").empty())
        return ReportUsageError("--wizard needs --script FILE");
    if (arguments.has("--render-pages") && arguments.value("--render-pages").empty())
        return ReportUsageError("--render-pages needs DIR");
    if (arguments.operands().size() > 1)
        return ReportUsageError("--wizard takes one REPORT at most");
    std::string script;
    if (!ReadScriptFile(arguments.value("--script"), script))
        return 1;
    // An empty value was refused above, so an empty folder here stands for no --render-pages at
    // all.
    const std::string folder = arguments.value("--render-pages");
    if (!folder.empty() && !std::filesystem::is_directory(folder)) {
        ReportCommandError("%s is no folder", TerminalSafe(folder).c_str());
        return 1;
    }
    // Declared before document so that it is destroyed after it.
    ReportHost host;
    const std::string file = arguments.operands().empty() ? std::string() : arguments.operand(0);
    std::unique_ptr<RDReportDocument> document;
    if (const int code = wizardRunOpen(file, document))
        return code;
    // Declared before the renderer, which holds a reference to it and so has to be destroyed
    // first.
    HeadlessDesignSession session;
    if (std::string problem; !session.readScript(script, problem)) {
        ReportCommandError("%s: %s", TerminalSafe(arguments.value("--script")).c_str(), problem.c_str());
        return 1;
    }
    const GroupSheetTablesInstalled tables;
    InstallReportWizardPages();
    // The database file --file names, opened by the Data page's explorer as it is made.
    const OfferedDatabaseFileScope offered(arguments.value("--file"));
    const WizardRunPageRenderer renderer(session, folder);
    ReportWizardInfo info;
    info.document = document.get();
    // A nonzero return is the kind that was refused, and it goes into the message.
    if (const int16_t refused = RunReportWizard(nullptr, kind, info, nullptr)) {
        ReportCommandError("the report wizard of kind %d is not offered here (4 standard, 6 cross-tab, 7 mailing "
                           "labels); nothing was shown",
            static_cast<int>(refused));
        return 1;
    }
    // Printed for cancelled runs and after a failed image too, so the output shows how far the
    // script got.
    for (const CString& page : renderer.pagesLeft())
        std::printf("page: %s\n", TerminalSafe(page.ToUtf8()).c_str());
    // The observer has already reported the failure. Leaving here keeps a finished wizard from
    // being built and saved when its images are incomplete.
    if (!renderer.written())
        return 1;
    if (!info.accepted) {
        std::printf("cancelled\nunchanged, not saved\n");
        // The flush shows whether the output really got out; a write error turns the exit code
        // into 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::printf("finished\n");
    for (const std::string& line : ReportWizardChoices(info))
        std::printf("%s\n", line.c_str());
    ReportWizardBuilder builder(*document, *document->getReportDefinition());
    if (const uint32_t status = builder.build(info)) {
        ReportHostFailure(file.empty() ? std::string("the new report") : file, status, NothingSaved);
        return 1;
    }
    // The build is still carried out without a REPORT, so its errors show up, but the result goes
    // away with document.
    if (file.empty()) {
        std::printf("built, not saved (no REPORT)\n");
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!document->OnSaveDocument(CString::FromUtf8(file))) {
        ReportWriteFailure(file, document->getLastOpenOrSaveStatus(), NothingSaved);
        return 1;
    }
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, file);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
