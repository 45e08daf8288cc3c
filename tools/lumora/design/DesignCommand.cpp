/*
 * Carries out the design command: it checks the options, installs the designer's dialogs, opens
 * the report and runs one dialog or editor on it. runDesign chooses the route, and the dialog,
 * --format and --edit-text routes meet in runOnDesignSession, which prints the result, draws the
 * picture and saves. A route hands over its work as a callback that fills a DesignOutcome, whose
 * changed flag decides the save. Arguments and script files are checked before a report is opened,
 * so a mistake there costs nothing.
 */
#include "tools/lumora/design/DesignCommand.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/shared/DesignerOptionGroups.h"
#include "automation/shared/NewObjectDefaults.h"
#include "designer/database/DbLogonSheetHost.h"
#include "designer/database/DesignerDatabaseDialogs.h"
#include "designer/database/PromptDialogs.h"
#include "designer/database/VParameterDialogExperts.h"
#include "designer/experts/DesignerExperts.h"
#include "designer/formula/ChooseFieldDialogInstallation.h"
#include "designer/formula/DesignerOptionsDialogs.h"
#include "designer/formula/FormulaWorkshopInstallation.h"
#include "designer/formula/ReportPartLinkChildren.h"
#include "designer/formula/ReportWizardPages.h"
#include "designer/experts/VMapFieldMappingHost.h"
#include "designer/format/DesignerEditors.h"
#include "designer/format/VDesignerHost.h"
#include "foundation/document/CSDoc.h"
#include "platform/gdi/DisplaySession.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/DisplaySelection.h"
#include "platform/user/MessageBox.h"
#include "objects/text/RDTextObject.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/design/FormatEditorRun.h"
#include "tools/lumora/design/GridStyleDialog.h"
#include "tools/lumora/design/HeadlessDesignSession.h"
#include "tools/lumora/design/ReportWizardRun.h"
#include "tools/lumora/design/TextEditRun.h"
#include "tools/lumora/host/EngineFolders.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/ScriptFiles.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// The second text is the placeholder for the option's value, and checkDesignOptionValues puts it
// in its message: an empty --file gives "--file needs SUB.rpt". An option without one, as --list,
// is a plain switch.
const CommandOption DialogOption{"--dialog", "NAME"};
const CommandOption EditTextOption{"--edit-text", "OBJECT"};
const CommandOption FieldOption{"--field", "NAME"};
const CommandOption FileOption{"--file", "SUB.rpt"};
const CommandOption FormatOption{"--format", "OBJECT"};
const CommandOption GroupOption{"--group", "N"};
const CommandOption ListOption{"--list"};
const CommandOption NameOption{"--name", "NAME"};
const CommandOption FormulaOption{"--formula", "NAME"};
const CommandOption SqlOption{"--sql", "NAME"};
const CommandOption ObjectOption{"--object", "NAME"};
const CommandOption PageOption{"--page", "NAME"};
const CommandOption ScriptOption{"--script", "FILE"};
const CommandOption RenderOption{"--render", "FILE.png"};
const CommandOption StepsOption{"--steps", "FILE"};
const CommandOption WizardOption{"--wizard", "KIND"};
const CommandOption RenderPagesOption{"--render-pages", "DIR"};

// Where the toolbar button a drop-down opens under is pressed, in the
// dialog's client coordinates: just above its top-left corner.
constexpr POINT designButtonPoint{8, -8};

// Dialogs may end with a number of their own, so other results are printed as they are: 7 gives
// "7".
std::string designResultText(INT_PTR result)
{
    if (result == IDOK)
        return "IDOK";
    if (result == IDCANCEL)
        return "IDCANCEL";
    return std::to_string(result);
}

// What the arguments ask of the dialog that it cannot do; empty when they fit.
std::string designArgumentProblem(const DesignDialog& dialog, const CommandArguments& arguments)
{
    // The tests run in order and the first misfit is returned, so the order settles which message
    // a user with several mistakes sees. A new dialog that takes --field, --file, --name,
    // --formula or --sql has to be added to the name lists below, while --object and --steps
    // follow flags in the dialog table.
    const bool report = !arguments.operands().empty();
    if (dialog.needsReport && !report)
        return std::string("the dialog ") + dialog.name + " needs a REPORT";
    if (arguments.has(ObjectOption.name) && !dialog.takesObject)
        return std::string("the dialog ") + dialog.name + " takes no --object";
    if (arguments.has(ObjectOption.name) && !report)
        return "--object needs a REPORT";
    // Only the field value list and the select expert are opened on a field.
    if (arguments.has(FieldOption.name) && std::strcmp(dialog.name, "field-values") != 0
        && std::strcmp(dialog.name, "select-expert") != 0)
        return std::string("the dialog ") + dialog.name + " takes no --field";
    if (arguments.has(StepsOption.name) && !dialog.takesSteps)
        return std::string("the dialog ") + dialog.name + " takes no --steps";
    // Only the insert-subreport sheet takes a report file in, the set
    // location, SQL command, database expert and report wizard dialogs a database, and
    // the data source defaults the folder last used, the folder chooser a repository.
    if (arguments.has(FileOption.name) && std::strcmp(dialog.name, "insert-subreport") != 0
        && std::strcmp(dialog.name, "export-custom-function") != 0
        && std::strcmp(dialog.name, "set-location") != 0 && std::strcmp(dialog.name, "sql-command") != 0
        && std::strcmp(dialog.name, "datasource-defaults") != 0 && std::strcmp(dialog.name, "database-expert") != 0
        && std::strcmp(dialog.name, "report-wizard") != 0)
        return std::string("the dialog ") + dialog.name + " takes no --file";
    // Only the parameter definition dialog, the custom function
    // properties and editor and the alert editor are opened on a field or
    // alert by name, the Supply Value dialog takes the value type so and
    // the folder chooser the folder it selects first.
    if (arguments.has(NameOption.name) && std::strcmp(dialog.name, "parameter") != 0
        && std::strcmp(dialog.name, "export-custom-function") != 0
        && std::strcmp(dialog.name, "custom-function-properties") != 0
        && std::strcmp(dialog.name, "custom-function-editor") != 0
        && std::strcmp(dialog.name, "extract-custom-function") != 0 && std::strcmp(dialog.name, "supply-value") != 0
        && std::strcmp(dialog.name, "alert") != 0)
        return std::string("the dialog ") + dialog.name + " takes no --name";
    // Only the formula workshop, the extraction and the expert open on a formula.
    if (arguments.has(FormulaOption.name) && std::strcmp(dialog.name, "formula-workshop") != 0
        && std::strcmp(dialog.name, "extract-custom-function") != 0 && std::strcmp(dialog.name, "formula-expert") != 0)
        return std::string("the dialog ") + dialog.name + " takes no --formula";
    if (arguments.has(SqlOption.name) && std::strcmp(dialog.name, "formula-workshop") != 0)
        return std::string("the dialog ") + dialog.name + " takes no --sql";
    // With --sql present, this point is reached for the formula workshop alone, as the test above
    // turned other dialogs away; that is why the message can name it.
    if (arguments.has(SqlOption.name) && arguments.has(FormulaOption.name))
        return "the formula workshop opens on --formula or --sql, not both";
    // Only the change of one group's options is opened on a group.
    const bool groupDialog = std::strcmp(dialog.name, "change-group") == 0;
    // The inequality catches both mistakes at once: change-group without --group, and --group with
    // another dialog. When both sides agree the arguments fit.
    if (arguments.has(GroupOption.name) != groupDialog)
        return groupDialog ? std::string("the dialog change-group needs --group N")
                           : std::string("the dialog ") + dialog.name + " takes no --group";
    return std::string();
}

int saveDesignedReport(const std::string& file, RDReportDocument& document, bool changed)
{
    // An unchanged report is not written at all, so its file keeps its content and time.
    if (!changed) {
        std::printf("unchanged, not saved\n");
        // A failed flush means the printed lines may not have arrived, so it turns the exit code
        // into 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The document's own save writes beside the file and renames it over
    // it once whole: a failed save leaves the report as it was.
    if (!document.OnSaveDocument(CString::FromUtf8(file))) {
        // The status is taken from the document because OnSaveDocument itself tells no more than
        // success or failure.
        ReportWriteFailure(file, document.getLastOpenOrSaveStatus(), NothingSaved);
        return 1;
    }
    // Written without allocating: the report is saved already.
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, file);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The display the dialog shows on: none (headless) when it is driven by a
// script or drawn into a picture, or when no display is chosen or, unasked
// for by name, none opens. Sets `failed` (after saying why in one line)
// when the display asked for cannot be used.
std::unique_ptr<DisplaySession> openDesignDisplay(const CommandArguments& arguments, int& failed)
{
    // A null result has two meanings, told apart by this value: 0 means run headless, anything
    // else is the exit code to leave with. Callers must look at it before using the pointer.
    failed = 0;
    // Tested before the environment is read, so a scripted or rendered run works the same whatever
    // LUMORA_DISPLAY holds, even an unknown word.
    if (arguments.has(ScriptOption.name) || arguments.has(RenderOption.name))
        return nullptr;
    const DisplayChoice choice = ChooseDisplayFromEnvironment();
    if (choice == DisplayChoice::Unknown) {
        failed = ReportUsageError("LUMORA_DISPLAY must be headless or gtk");
        return nullptr;
    }
    if (choice == DisplayChoice::Headless)
        return nullptr;
    auto display = std::make_unique<DisplaySession>(EngineFolders());
    if (display->opened())
        return display;
    // A display that does not open is an error when gtk was asked for by name. Under the automatic
    // choice the run goes on headless without a message.
    if (choice == DisplayChoice::Gtk) {
        std::fprintf(stderr, "%s\n", DisplayOpenFailureText(display->error()).c_str());
        failed = 1;
    }
    return nullptr;
}

// The dialogs, a line each: the name, padded to the longest, then what it is.
int listDesignDialogs(const CommandArguments& arguments)
{
    // Listing is a request of its own; naming a report or a dialog beside it is refused instead of
    // being ignored.
    if (arguments.has(DialogOption.name) || !arguments.operands().empty())
        return ReportUsageError("--list takes no REPORT and no --dialog");
    // Two passes are needed, as the column width must be known before the first line is printed.
    // With names of 5 and 9 letters both are padded to 9, followed by two spaces and the
    // description.
    size_t width = 0;
    for (const DesignDialog& dialog : DesignDialogs())
        width = std::max(width, std::strlen(dialog.name));
    // The star in the format takes its width as an int, hence the cast from size_t.
    for (const DesignDialog& dialog : DesignDialogs())
        std::printf("%-*s  %s\n", static_cast<int>(width), dialog.name, dialog.description);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Opens REPORT (read-write when the run may change it) and checks that it
// is no output's database; 0, or 1 after saying why it cannot be used.
int openDesignReport(const std::string& file, UINT mode, std::unique_ptr<RDReportDocument>& document)
{
    // The document is handed out before it is opened, so on failure the caller still owns it and
    // releases it on return.
    document = MakeHostDocument();
    // What the report asks of its host reaches the designer's dialogs.
    document->setDesignerHost(&VDesignerHost::instance());
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), mode, FALSE)) {
        ReportOpenFailure(file, status);
        return 1;
    }
    // Runs after the open because the databases a report uses are known from the opened document.
    return CheckOutputIsNoDatabaseOf(*document) ? 0 : 1;
}

using DesignRun = std::function<int(HeadlessDesignSession& session, DesignOutcome& outcome)>;

// Runs a dialog on the display or headless on the script's steps, prints
// how it ended and what it chose, draws --render's picture, and saves REPORT
// when the dialog changed it.
int runOnDesignSession(const CommandArguments& arguments, const std::string& script, bool buttonDown,
    const std::string& file, RDReportDocument* document, const DesignRun& run)
{
    // Declared before the display, so the session is destroyed after it.
    HeadlessDesignSession session;
    int displayFailed = 0;
    const std::unique_ptr<DisplaySession> display = openDesignDisplay(arguments, displayFailed);
    // The message was printed already; the code is passed on unchanged because a usage error and a
    // failed open may differ.
    if (displayFailed)
        return displayFailed;
    // The press is queued before the dialog runs, since run does not return until the dialog has
    // ended. A real display gets it as an event, a headless session through its driver.
    if (buttonDown && display)
        display->events().clickFirst(designButtonPoint);
    else if (buttonDown)
        session.driver().pressAt(designButtonPoint);
    // Without --script the text is empty. The steps are read before the dialog opens, so a bad
    // step is reported with the script's name and no dialog runs.
    if (std::string problem; !session.readScript(script, problem)) {
        ReportCommandError("%s: %s", TerminalSafe(arguments.value(ScriptOption.name)).c_str(), problem.c_str());
        return 1;
    }
    DesignOutcome outcome;
    // A non-zero code means the run failed and has said why, so neither a result line nor a
    // picture follows and the report is not saved.
    if (const int code = run(session, outcome))
        return code;
    // The open dialogs were cancelled as the display went: nothing they chose is kept.
    if (display && display->lost()) {
        ReportCommandError("the display was lost (%s); the dialog was cancelled and nothing was saved",
            display->lostReason().c_str());
        return 1;
    }
    std::printf("%s\n", designResultText(outcome.result).c_str());
    for (const std::string& line : outcome.chosen)
        std::printf("%s\n", line.c_str());
    // The picture comes before the save on purpose: when it cannot be written the run returns 1
    // with the report file still as it was. Moving it after the save would leave a changed report
    // behind a failing exit code.
    if (arguments.has(RenderOption.name)) {
        const std::string png = arguments.value(RenderOption.name);
        if (!session.hasEndImage()) {
            ReportCommandError("the dialog was never shown; %s was not written", TerminalSafe(png).c_str());
            return 1;
        }
        // The session writes to the path that WriteBeside passes in, which need not be the name
        // the user gave.
        if (!WriteBeside(png, true, [&](const std::string& path) { return session.writeEndImage(path); }))
            return 1;
    }
    // A dialog run without REPORT has nothing to save, so flushing the output is the last thing
    // that can fail.
    if (!document)
        return std::fflush(stdout) == 0 ? 0 : 1;
    return saveDesignedReport(file, *document, outcome.changed);
}

// The group number --group gives: 1 to 9999, or 0 for any other text.
int32_t designGroupNumber(const std::string& text)
{
    // At most four digits keep std::stoi from throwing on overflow or on text that is no number.
    // "12" gives 12, "0012" also 12, while "12345", "-1" and an empty text give 0.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<int32_t>(std::stoi(text));
}

// The options that need a value have one; 0, or the usage error's code.
int checkDesignOptionValues(const CommandArguments& arguments)
{
    // Pointers are listed so that the options are not copied. An option that was not given passes;
    // one given with an empty value is refused.
    for (const CommandOption* option :
        {&ScriptOption, &RenderOption, &StepsOption, &ObjectOption, &FormatOption, &PageOption, &FieldOption,
            &GroupOption, &FileOption, &NameOption, &FormulaOption, &SqlOption}) {
        if (arguments.has(option->name) && arguments.value(option->name).empty())
            return ReportUsageError(std::string(option->name) + " needs " + option->valueName);
    }
    // The empty value was dealt with above, so what fails here is text such as "0" or "x", for
    // which designGroupNumber gives 0.
    if (arguments.has(GroupOption.name) && designGroupNumber(arguments.value(GroupOption.name)) < 1)
        return ReportUsageError("--group needs a group number from 1");
    return 0;
}

// The format editor on the object --format names, which saves REPORT when
// OK ran a command.
int runFormatDesign(const CommandArguments& arguments)
{
    // These options name or feed a dialog, whereas here the object's kind decides the editor.
    // --page, --script and --render remain usable with --format.
    for (const CommandOption* option :
        {&DialogOption, &ObjectOption, &StepsOption, &FieldOption, &GroupOption, &NameOption, &FormulaOption,
            &SqlOption}) {
        if (arguments.has(option->name))
            return ReportUsageError(std::string("--format takes no ") + option->name);
    }
    if (arguments.operands().empty())
        return ReportUsageError("--format needs a REPORT");
    if (const int code = checkDesignOptionValues(arguments))
        return code;
    std::string script;
    // Read before the report is opened for writing, so an unreadable script ends the run without
    // touching the report. ReadScriptFile failing leads straight to code 1.
    if (arguments.has(ScriptOption.name) && !ReadScriptFile(arguments.value(ScriptOption.name), script))
        return 1;
    // Declared before the document so that it is destroyed after it; swapping the two would take
    // the host away from a live document.
    ReportHost host;
    const std::string file = arguments.operand(0);
    std::unique_ptr<RDReportDocument> document;
    if (const int code = openDesignReport(file, CSDoc::OpenReadWrite, document))
        return code;
    const std::string name = arguments.value(FormatOption.name);
    RDReportObject* object = FindHistoryObject(*document, name);
    if (!object) {
        ReportCommandError("%s: no object '%s'", TerminalSafe(file).c_str(), TerminalSafe(name).c_str());
        return 1;
    }
    // An empty page means that none was asked for.
    const std::string page = arguments.has(PageOption.name) ? arguments.value(PageOption.name) : std::string();
    // A cross-tab is formatted in its expert's Style tab, its one page here.
    if (dynamic_cast<RDCrossTabObject*>(object)) {
        // Checked here because the page name is not passed on to the grid style dialog, which
        // would otherwise open as if it had been accepted.
        if (!page.empty() && page != "Style") {
            ReportCommandError("the Format Editor of '%s' has no page '%s'; its pages: Style",
                TerminalSafe(name).c_str(), TerminalSafe(page).c_str());
            return 1;
        }
        // The callback captures locals by reference, which holds because runOnDesignSession calls
        // it before returning. No toolbar button is involved, hence false.
        return runOnDesignSession(arguments, script, false, file, document.get(),
            [&](HeadlessDesignSession& session, DesignOutcome& outcome) {
                // The document and the object are the two members filled in; the rest of the
                // context keeps its initial values.
                DesignContext context;
                context.document = document.get();
                context.object = object;
                return RunGridStyleDialog(context, session, outcome);
            });
    }
    return runOnDesignSession(arguments, script, false, file, document.get(),
        [&](HeadlessDesignSession&, DesignOutcome& outcome) {
            return RunFormatEditor(*document, *object, page, outcome);
        });
}

// The in-place text editor on the text object --edit-text names, which
// saves REPORT when editing ended with save.
int runEditTextDesign(const CommandArguments& arguments)
{
    // --format is refused here because runDesign looks for --edit-text first and would otherwise
    // drop it silently.
    for (const CommandOption* option : {&DialogOption, &FormatOption, &ObjectOption, &StepsOption}) {
        if (arguments.has(option->name))
            return ReportUsageError(std::string("--edit-text takes no ") + option->name);
    }
    if (arguments.operands().empty())
        return ReportUsageError("--edit-text needs a REPORT");
    // Tested here because checkDesignOptionValues does not include --edit-text in its list.
    if (arguments.value(EditTextOption.name).empty())
        return ReportUsageError("--edit-text needs OBJECT");
    if (const int code = checkDesignOptionValues(arguments))
        return code;
    std::string script;
    if (arguments.has(ScriptOption.name) && !ReadScriptFile(arguments.value(ScriptOption.name), script))
        return 1;
    ReportHost host;
    const std::string file = arguments.operand(0);
    std::unique_ptr<RDReportDocument> document;
    if (const int code = openDesignReport(file, CSDoc::OpenReadWrite, document))
        return code;
    const std::string name = arguments.value(EditTextOption.name);
    // Null both when no object has the name and when the object found is not a text object, so one
    // message covers the two.
    auto* object = dynamic_cast<RDTextObject*>(FindHistoryObject(*document, name));
    if (!object) {
        ReportCommandError("%s: no text object '%s'", TerminalSafe(file).c_str(), TerminalSafe(name).c_str());
        return 1;
    }
    return runOnDesignSession(arguments, script, false, file, document.get(),
        [&](HeadlessDesignSession&, DesignOutcome& outcome) { return RunTextEditor(*document, *object, outcome); });
}

// Installs the designer's parts first, then picks a route in a fixed order: wizard, text editing,
// list, format editor, dialog. The first one whose option is present wins, so a combination must
// be refused inside the winning route if it is not to be ignored.
int runDesign(const CommandArguments& arguments)
{
    // The designer's options as the module has them: read from the registry
    // folder on first use, new objects taking their fonts from them.
    InstallDesignerOptionGroups();
    InstallNewObjectDefaults();
    InstallDesignerEditors();
    InstallDesignerExperts();
    // Kept in a local for the length of the run, as are the four scope objects further down.
    // Dropping the name would end a temporary at once, before a dialog could use what it installs.
    const auto formulaWorkshop = InstallFormulaWorkshop();
    const ReportPartLinkChildrenInstallation reportPartLinks;
    InstallReportWizardPages();
    InstallDesignerDatabaseDialogs();
    InstallDesignerOptionsDialogs();
    InstallChooseFieldDialog();
    const VMapFieldMappingHost::Scope fieldMapping;
    const ScopedPromptDialogs promptDialogs;
    InstallParameterDialogExperts();
    const auto logonSheet = InstallDbLogonSheetHost();
    // The wizard leaves before the checks below, so it gets the arguments with none of them tested
    // here.
    if (arguments.has(WizardOption.name))
        return RunReportWizardDesign(arguments);
    // Null without --dialog and for an unknown name. With --page an unknown dialog is therefore
    // refused as a usage error before the message listing the dialogs is reached.
    const DesignDialog* paged =
        arguments.has(DialogOption.name) ? FindDesignDialog(arguments.value(DialogOption.name)) : nullptr;
    if (arguments.has(PageOption.name) && !arguments.has(FormatOption.name) && !(paged && paged->takesPage))
        return ReportUsageError("--page goes with --format or a dialog of pages");
    if (arguments.has(EditTextOption.name))
        return runEditTextDesign(arguments);
    if (arguments.has(ListOption.name))
        return listDesignDialogs(arguments);
    if (arguments.has(FormatOption.name))
        return runFormatDesign(arguments);
    if (!arguments.has(DialogOption.name))
        return ReportUsageError("missing --dialog NAME (or --list)");
    const std::string name = arguments.value(DialogOption.name);
    const DesignDialog* dialog = FindDesignDialog(name);
    // Ends with 2, unlike the 1 used for a report or script that cannot be used.
    if (!dialog) {
        ReportCommandError("no dialog '%s'; the dialogs: %s", TerminalSafe(name).c_str(),
            DesignDialogNames().c_str());
        return 2;
    }
    // The option's fit with the dialog is tested before its value, so an option the dialog does
    // not take is named as such even when its value is empty.
    if (const std::string problem = designArgumentProblem(*dialog, arguments); !problem.empty())
        return ReportUsageError(problem);
    if (const int code = checkDesignOptionValues(arguments))
        return code;
    std::string script;
    if (arguments.has(ScriptOption.name) && !ReadScriptFile(arguments.value(ScriptOption.name), script))
        return 1;
    DesignContext context;
    // The steps are read straight into the context, before the report is opened, so a missing file
    // leaves the report alone.
    if (arguments.has(StepsOption.name) && !ReadScriptFile(arguments.value(StepsOption.name), context.steps))
        return 1;
    if (arguments.has(FieldOption.name))
        context.field = arguments.value(FieldOption.name);
    // The value passed checkDesignOptionValues, so the number is from 1 to 9999 here. Without
    // --group the member keeps its initial value.
    if (arguments.has(GroupOption.name))
        context.group = designGroupNumber(arguments.value(GroupOption.name));
    if (arguments.has(FileOption.name))
        context.file = arguments.value(FileOption.name);
    if (arguments.has(PageOption.name))
        context.page = arguments.value(PageOption.name);
    if (arguments.has(NameOption.name))
        context.name = arguments.value(NameOption.name);
    if (arguments.has(FormulaOption.name))
        context.formula = arguments.value(FormulaOption.name);
    if (arguments.has(SqlOption.name))
        context.sql = arguments.value(SqlOption.name);

    // Created even when no report is given, and ahead of the document so that it outlives it.
    ReportHost host;
    std::unique_ptr<RDReportDocument> document;
    const std::string file = arguments.operands().empty() ? std::string() : arguments.operand(0);
    // Dialogs that need no report skip this block and run with a null document in the context.
    if (!file.empty()) {
        // Only a dialog that may change the report opens it for writing.
        const UINT mode =
            dialog->takesSteps || dialog->changesReport ? CSDoc::OpenReadWrite : CSDoc::OpenReadOnlyDenyWrite;
        if (const int code = openDesignReport(file, mode, document))
            return code;
        context.document = document.get();
        // --object without a report was refused by designArgumentProblem, so the lookup can rest
        // inside this block. The pointer belongs to the document and is valid as long as it is.
        if (arguments.has(ObjectOption.name)) {
            context.object = FindHistoryObject(*document, arguments.value(ObjectOption.name));
            if (!context.object) {
                ReportCommandError("%s: no object '%s'", TerminalSafe(file).c_str(),
                    TerminalSafe(arguments.value(ObjectOption.name)).c_str());
                return 1;
            }
        }
    }
    // document.get() is null without a report, which makes the session end after printing instead
    // of saving.
    return runOnDesignSession(arguments, script, dialog->buttonDown, file, document.get(),
        [&](HeadlessDesignSession& session, DesignOutcome& outcome) { return dialog->run(context, session, outcome); });
}

const std::string& designDescription()
{
    // Built once, on the first call, from the dialog table, so a dialog added there appears in the
    // help without a change here. The function can return a reference because the text lives until
    // the program ends.
    static const std::string description = [] {
        std::string text = "Opens the designer dialog NAME, on REPORT when one is given: on the desktop when a "
                           "display is chosen (LUMORA_DISPLAY=gtk, or unset with DISPLAY or WAYLAND_DISPLAY naming "
                           "one that opens) and neither --script nor --render is given, else headless. Headless it "
                           "runs the steps "
                           "of the script FILE on it, one a line (type TEXT, key NAME, tab, shift-tab, click ID, "
                           "click X,Y, double-click ID, double-click X,Y, pick ID TEXT, press X,Y, move X,Y, "
                           "release X,Y, right-click X,Y, close, size W,H; points in "
                           "the dialog's client coordinates), and prints how it ended (IDOK, IDCANCEL or the "
                           "number it ended with), then what it chose. With --render the dialog is drawn as it "
                           "was when it ended into the PNG file. When the dialog changed REPORT, the report is "
                           "saved in place (a failed save leaves it as it was), else \"unchanged, not saved\" is "
                           "printed. The dialogs: ";
        // Puts the separator before each entry but the first, giving "name, description; name,
        // description".
        bool first = true;
        for (const DesignDialog& dialog : DesignDialogs()) {
            text += (first ? "" : "; ") + std::string(dialog.name) + ", " + dialog.description;
            first = false;
        }
        return text + ". --object names an object of REPORT for a dialog on an object. --format OBJECT, in place of "
                      "--dialog, opens the Format Editor of that object's kind on it (for a field its Common, Border, "
                      "Font, value type and Hyperlink pages; the Hyperlink page's Report Part Drilldown and Another "
                      "Report Object show the fields of the next group level to choose from and the report "
                      "object link with its pasted link and formula buttons), with --page NAME on the page of "
                      "that caption; on OK "
                      "what changed runs as one undoable command, printed with its name, and REPORT is saved. "
                      "--edit-text OBJECT, in place of --dialog, edits that text object of REPORT in place: "
                      "Ctrl+Enter leaves with save (one \"Edit Text\" command, REPORT saved), Escape or running "
                      "out of steps without. --field NAME names the field of REPORT (\"{customers.country}\") for a "
                      "dialog on a field's values. --group N names the group of REPORT (1 the outermost) "
                      "for a dialog on one group. --file SUB.rpt names the report file a dialog takes in. "
                      "--name NAME names the parameter or custom function of REPORT a dialog edits. "
                      "--formula NAME names the report formula the formula workshop opens on, --sql NAME the SQL "
                      "expression field. "
                      "--list prints the dialogs, a line each: the name, then what it is. "
                      "--wizard KIND, in place of --dialog, runs the report wizard of KIND (4 standard, 6 cross-tab, "
                      "7 mailing labels) headless on --script's steps, on REPORT or on a new report (the standard "
                      "wizard's Summaries, Group Sorting and Chart pages, the cross-tab wizard's Cross-Tab, Chart and "
                      "Grid Style pages among its pages): it prints each "
                      "page as it was left, then cancelled, or finished with the fields, groups and style chosen; "
                      "Finish builds the report (its summaries, top groups, chart and cross-tab as the pages chose "
                      "them) and saves REPORT, Cancel leaves it as it was. --render-pages DIR "
                      "draws each page as it was left into DIR (01-data.png, 02-fields.png ...); --file DATABASE has the Data "
                      "page's explorer open that SQLite file, its connection selected.";
    }();
    return description;
}

} // namespace

const std::vector<HostCommand>& DesignCommands()
{
    // Made on the first call and kept, so the returned reference stays valid. The output entry
    // declares --render as the file written and the first operand, --script, --steps and --file as
    // files read. An option used by the code above has to be in this list too.
    static const std::vector<HostCommand> commands = {
        {"design", "[REPORT]",
            {DialogOption, FormatOption, PageOption, ObjectOption, ScriptOption, RenderOption, StepsOption, ListOption,
                EditTextOption, FieldOption, GroupOption, FileOption, NameOption, FormulaOption, SqlOption,
                WizardOption, RenderPagesOption},
            nullptr, runDesign,
            CommandOutput{.option = "--render", .inputs = {0}, .inputOptions = {"--script", "--steps", "--file"}},
            CommandDatabases::None, designDescription},
    };
    return commands;
}
