/*
 * Holds the table of script steps and the runner that carries out one script line. runLine splits
 * a line at blanks, finds the step by its first word and calls its function with the other words.
 * The steps written here check those words, then pass a command to `execute`, while undo and redo
 * call the document directly. HistoryListener, attached to the document as a view, gathers the
 * changes reported meanwhile, and runLine moves them into the outcome together with the names of
 * the next undo and redo.
 */
#include "tools/lumora/report/HistoryScript.h"
#include "commands/report/RDChangeMultiColumnInfo.h"
#include "commands/report/RDChangeReportKindCommand.h"
#include "commands/report/RDChangeSortFieldsCommand.h"
#include "commands/report/RDFormatStyleCommand.h"
#include "commands/report/RDSetPageMarginCommand.h"
#include "commands/report/RDSetReportDateCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDSortField.h"
#include "report/styles/RDReportStyle.h"
#include "tools/lumora/report/CrossTabHistorySteps.h"
#include "tools/lumora/report/FontHistorySteps.h"
#include "tools/lumora/report/FormatHistorySteps.h"
#include "tools/lumora/report/ChartHistorySteps.h"
#include "tools/lumora/report/FormulaHistorySteps.h"
#include "tools/lumora/report/GroupHistorySteps.h"
#include "tools/lumora/report/GuidelineHistorySteps.h"
#include "tools/lumora/report/HistoryAlertSteps.h"
#include "tools/lumora/report/HistoryStepWords.h"
#include "tools/lumora/report/ObjectEditHistorySteps.h"
#include "tools/lumora/report/ObjectInsertHistorySteps.h"
#include "tools/lumora/report/OlapHistorySteps.h"
#include "tools/lumora/report/RunningTotalHistorySteps.h"
#include "tools/lumora/report/SectionHistorySteps.h"
#include "tools/lumora/report/SelectionHistorySteps.h"
#include "tools/lumora/report/TextHistorySteps.h"

#include <memory>
#include <new>
#include <sstream>

namespace {

using Words = std::vector<std::string>;

// Filling `problem` is what makes the history command print this text; a failure that leaves it
// empty is shown by its status alone.
uint32_t refuse(std::string& problem, std::string text)
{
    problem = std::move(text);
    return ReportError(Status::NotSupported);
}

// Reads `words` as whole numbers of twips from `low` to HistoryMaximumTwips.
bool readTwips(const Words& words, size_t count, int64_t low, std::vector<int32_t>& values)
{
    // The loop reads words[0] to words[count - 1] without looking at the size, so callers have to
    // test the number of words before the call.
    values.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (!ReadHistoryNumber(words[i], low, HistoryMaximumTwips, values[i]))
            return false;
    }
    return true;
}

// Executes a newly made command as the designer's automation does, asking
// first for one that cannot be undone.
uint32_t execute(RDReportDocument& document, CSCommand* command, HistoryStepOutcome& outcome)
{
    if (!command)
        return ReportError(Status::MemoryFull);
    // Starts false, so `declined` tells of a refusal by the user only when the status is Ok.
    bool executed = false;
    const uint32_t status = document.executeCommandWithConfirmation(command, executed);
    outcome.declined = !executed;
    return status;
}

uint32_t runMargins(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome, std::string& problem)
{
    std::vector<int32_t> m;
    if (words.size() != 4 || !readTwips(words, 4, 0, m))
        return refuse(problem, "margins takes LEFT TOP RIGHT BOTTOM, whole twips from 0 to 31680");
    const uint16_t adjust = document.getReportDefinition()->getRescaleMarginsWithPrinter();
    // The words come as left, top, right, bottom but are passed on as left, right, top, bottom:
    // `margins 720 360 700 500` hands over 720, 700, 360, 500.
    return execute(document, new (std::nothrow) RDSetPageMarginCommand(&document, m[0], m[2], m[1], m[3], adjust),
        outcome);
}

// "YYYY-MM-DD" as a day number; -1 when it is no date.
int32_t readDate(const std::string& word)
{
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    // The length is tested first, so the places of the dashes and the cuts lie inside the word.
    // `2024-03-05` is cut into 2024, 03 and 05; `2024-3-5` has 8 characters and gives -1.
    if (word.size() != 10 || word[4] != '-' || word[7] != '-' || !ReadHistoryNumber(word.substr(0, 4), 1, 9999, year)
        || !ReadHistoryNumber(word.substr(5, 2), 1, 12, month) || !ReadHistoryNumber(word.substr(8, 2), 1, 31, day))
        return -1;
    return DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day));
}

// "HH:MM" or "HH:MM:SS" as seconds after midnight; -1 when it is no time.
int32_t readTime(const std::string& word)
{
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    if ((word.size() != 5 && word.size() != 8) || word[2] != ':' || !ReadHistoryNumber(word.substr(0, 2), 0, 23, hours)
        || !ReadHistoryNumber(word.substr(3, 2), 0, 59, minutes))
        return -1;
    if (word.size() == 8 && (word[5] != ':' || !ReadHistoryNumber(word.substr(6, 2), 0, 59, seconds)))
        return -1;
    // `14:30` gives 14 * 3600 + 30 * 60 = 52200. Midnight is 0 and the largest result 86399, so -1
    // cannot be mistaken for a time.
    return hours * 3600 + minutes * 60 + seconds;
}

uint32_t runPrintDate(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    // With `none` both values are -1 and the last argument is 0, where a given date passes 1.
    if (words.size() == 1 && words[0] == "none")
        return execute(document, new (std::nothrow) RDSetReportDateCommand(&document, -1, -1, 0), outcome);
    const int32_t date = words.empty() || words.size() > 2 ? -1 : readDate(words[0]);
    // Without a time the report takes the time of its first use.
    const int32_t time = date != -1 && words.size() == 2 ? readTime(words[1]) : -1;
    // A time of -1 means either left out or unreadable; the word count tells them apart, so only a
    // second word that is no time is refused.
    if (date == -1 || (words.size() == 2 && time == -1))
        return refuse(problem, "print-date takes YYYY-MM-DD [HH:MM[:SS]] or none");
    return execute(document, new (std::nothrow) RDSetReportDateCommand(&document, date, time, 1), outcome);
}

// The record sort fields with `field` sorted on last, in `direction`.
uint32_t runSort(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome, std::string& problem)
{
    if (words.size() != 2 || (words[0] != "+" && words[0] != "-") || words[1].size() < 3 || words[1].front() != '{'
        || words[1].back() != '}')
        return refuse(problem, "sort takes + (ascending) or - (descending) and a field such as {table.field}");
    RDReportDefinition& definition = *document.getReportDefinition();
    auto* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    if (!fields)
        return ReportError(Status::NotSupported);
    RDFieldDefinition* field = nullptr;
    const CString name = CString::FromUtf8(words[1].substr(1, words[1].size() - 2));
    // An error status is passed on as it is, while Ok with a null field means that the report has
    // no such field.
    if (const uint32_t status = fields->findFieldByFormulaName(name, field))
        return status;
    if (!field)
        return refuse(problem, "the report has no field " + words[1]);
    RDSortFieldList list;
    uint32_t status = Status::Ok;
    // Copies the sort fields the report has but leaves out `field`, so that it appears once, at
    // the end. With {t.a} ascending and {t.b} descending, `sort - {t.a}` gives {t.b} descending,
    // then {t.a} descending. A failed copy ends the loop through the status test.
    for (int32_t i = 0; status == Status::Ok && i < definition.getNRecordSortFields(); ++i) {
        const RDSortField* kept = definition.getRecordSortField(i);
        if (kept->getField() == field)
            continue;
        auto* copy = new (std::nothrow) RDSortField(*kept);
        // A copy the list did not take has to be deleted here, as deleteAll only reaches those in
        // the list.
        if (!copy || !list.add(copy)) {
            delete copy;
            status = ReportError(Status::MemoryFull);
        }
    }
    const int32_t direction = words[0] == "+" ? RDSortField::Ascending : RDSortField::Descending;
    auto* added = status == Status::Ok ? new (std::nothrow) RDSortField(field, direction) : nullptr;
    if (status == Status::Ok && (!added || !list.add(added))) {
        delete added;
        status = ReportError(Status::MemoryFull);
    }
    // The command keeps its own image of the list.
    if (status == Status::Ok)
        status = execute(document, new (std::nothrow) RDChangeSortFieldsCommand(&document, list, 0), outcome);
    // Reached on success and failure alike to free the copies, so no early return may be added
    // once the list begins to fill.
    list.deleteAll();
    return status;
}

uint32_t runReportKind(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    int32_t kind = 0;
    if (words.size() != 1 || !ReadHistoryNumber(words[0], 0, 2, kind))
        return refuse(problem, "report-kind takes 0 (columnar), 1 (mailing label) or 2 (multi-column)");
    return execute(document, new (std::nothrow) RDChangeReportKindCommand(&document, kind), outcome);
}

uint32_t runColumns(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome, std::string& problem)
{
    std::vector<int32_t> sizes;
    const bool directed = words.size() == 5;
    // The order of the tests matters: the word count guards readTwips and words[4], and readTwips
    // fills `sizes` before its entries are read. The gaps may be 0, the width and height may not.
    if ((words.size() != 4 && !directed) || !readTwips(words, 4, 0, sizes) || sizes[0] == 0 || sizes[1] == 0
        || (directed && words[4] != "across" && words[4] != "down"))
        return refuse(problem, "columns takes WIDTH HEIGHT HGAP VGAP in twips (a width and height from 1 to 31680) "
                               "and across or down");
    // Starts from a copy of the report's layout, so the direction stays as it is without a fifth
    // word, as do the settings this step does not touch.
    RDMultiColumnInfo layout = document.getReportDefinition()->getMultiColumnInfo();
    layout.detailWidth = sizes[0];
    layout.detailHeight = sizes[1];
    layout.horizontalGap = sizes[2];
    layout.verticalGap = sizes[3];
    if (directed)
        layout.printingDirection = words[4] == "down" ? 1 : 0;
    return execute(document, new (std::nothrow) RDChangeMultiColumnInfo(&document, layout), outcome);
}

struct StyleName {
    const char* name;
    int32_t style;
};

// Both the lookup in runStyle and the list in messages and help read this table, so a new row is
// accepted and shown at once.
const StyleName styleNames[] = {
    {"standard", RDReportStyle::Standard},
    {"leading-break", RDReportStyle::LeadingBreak},
    {"trailing-break", RDReportStyle::TrailingBreak},
    {"table", RDReportStyle::Table},
    {"drop-table", RDReportStyle::DropTable},
    {"executive-leading-break", RDReportStyle::ExecutiveLeadingBreak},
    {"executive-trailing-break", RDReportStyle::ExecutiveTrailingBreak},
    {"shading", RDReportStyle::Shading},
    {"red-blue-border", RDReportStyle::RedBlueBorder},
    {"maroon-teal-box", RDReportStyle::MaroonTealBox},
};

std::string styleNameList(const char* separator)
{
    std::string list;
    for (const StyleName& entry : styleNames)
        list += (list.empty() ? "" : separator) + std::string(entry.name);
    return list;
}

// The style's command asks and clears the history; once the user agreed
// the style is applied, as the designer's style expert does.
uint32_t runStyle(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome, std::string& problem)
{
    const StyleName* found = nullptr;
    for (const StyleName& entry : styleNames) {
        if (words.size() == 1 && words[0] == entry.name)
            found = &entry;
    }
    if (!found)
        return refuse(problem, "style takes one of " + styleNameList(", "));
    // A declined command ends the step here with status Ok; going on would apply a style the user
    // had just turned down.
    if (const uint32_t status = execute(document, new (std::nothrow) RDFormatStyleCommand(&document, found->style),
            outcome);
        status != Status::Ok || outcome.declined)
        return status;
    RDReportDefinition& definition = *document.getReportDefinition();
    // applyReportStyle is given no style, so the report's own has to be set before the call.
    definition.setReportStyle(found->style);
    return definition.applyReportStyle();
}

uint32_t runUndo(RDReportDocument& document, const Words& words, HistoryStepOutcome&, std::string& problem)
{
    if (!words.empty())
        return refuse(problem, "undo takes no words");
    return document.undoCommand();
}

uint32_t runRedo(RDReportDocument& document, const Words& words, HistoryStepOutcome&, std::string& problem)
{
    if (!words.empty())
        return refuse(problem, "redo takes no words");
    return document.redoCommand();
}

// Ignores `name` when nothing was found; the empty string is what the history command prints as
// `-`.
std::string commandName(bool found, const CString& name)
{
    return found ? name.ToUtf8() : std::string();
}

} // namespace

// Built on the first call and shared from then on. A name must be one word and appear once, since
// runLine reads it up to the first blank and would take the last match. The function gets the
// words after the name: `group delete 2` calls RunGroupStep with `delete` and `2`.
const std::vector<HistoryStep>& HistorySteps()
{
    static const std::vector<HistoryStep> steps = {
        {"margins", "LEFT TOP RIGHT BOTTOM", runMargins},
        {"print-date", "YYYY-MM-DD [HH:MM[:SS]] | none", runPrintDate},
        {"sort", "+|- {table.field}", runSort},
        {"report-kind", "0|1|2", runReportKind},
        {"columns", "WIDTH HEIGHT HGAP VGAP [across|down]", runColumns},
        {"style", "NAME (" + styleNameList(", ") + ")", runStyle},
        {"formula", FormulaStepOperands, RunFormulaStep},
        {"sql", SQLExpressionStepOperands, RunSQLExpressionStep},
        {"function", CustomFunctionStepOperands, RunCustomFunctionStep},
        {"running-total", RunningTotalStepOperands, RunRunningTotalStep},
        {"guideline", GuidelineStepOperands, RunGuidelineStep},
        // Parameter fields and alerts.
        {"param", HistoryParamStepOperands, RunHistoryParamStep},
        {"alert", HistoryAlertStepOperands, RunHistoryAlertStep},
        {"insert", InsertStepOperands, RunInsertStep},
        // A selection, worked on through the designer interface.
        {"select", SelectStepOperands, RunSelectStep},
        {"copy", SelectionCopyStepOperands, RunSelectionCopyStep},
        {"paste", PasteStepOperands, RunSelectionPasteStep},
        {"delete", DeleteStepOperands, RunDeleteStep},
        {"font-size", FontSizeStepOperands, RunFontSizeStep},
        {"clipboard-save", ClipboardSaveStepOperands, RunClipboardSaveStep},
        {"clear", ClearStepOperands, RunClearStep},
        {"move", MoveStepOperands, RunMoveStep},
        {"bounds", BoundsStepOperands, RunBoundsStep},
        {"order", OrderStepOperands, RunOrderStep},
        {"rename", RenameStepOperands, RunRenameStep},
        {"format", FormatStepOperands, RunFormatStep},
        {"font", FontStepOperands, RunFontStep},
        {"colour", ColourStepOperands, RunColourStep},
        {"text", TextStepOperands, RunTextStep},
        {"align", SelectionAlignStepOperands, RunSelectionAlignStep},
        {"section", SectionStepOperands, RunSectionStep},
        {"area", AreaStepOperands, RunAreaStep},
        {"crosstab", CrossTabStepOperands, RunCrossTabStep},
        {"link", LinkStepOperands, RunLinkStep},
        {"group", GroupStepOperands, RunGroupStep},
        {"topn", TopNStepOperands, RunTopNStep},
        {"summary", SummaryStepOperands, RunSummaryStep},
        {"chart", ChartStepOperands, RunChartStep},
        {"olap", OlapStepOperands, RunOlapStep},
        {"undo", "", runUndo},
        {"redo", "", runRedo},
    };
    return steps;
}

// Lets step functions in other source files, such as the guideline steps, run a command with the
// same confirmation and memory check as the steps here.
uint32_t ExecuteHistoryCommand(RDReportDocument& document, CSCommand* command, HistoryStepOutcome& outcome)
{
    return execute(document, command, outcome);
}

uint32_t RefuseHistoryStep(std::string& problem, std::string text)
{
    return refuse(problem, std::move(text));
}

// Follows the order of the table; a step without operands, such as undo, gets no trailing blank.
std::string HistoryStepsHelp()
{
    std::string help;
    for (const HistoryStep& step : HistorySteps())
        help += (help.empty() ? "" : "; ") + std::string(step.name) + (step.operands.empty() ? "" : " ") + step.operands;
    return help;
}

// Called by the document when it updates its views. A change that comes without a record is noted
// as `none`, otherwise under the record's run-time class name.
void HistoryListener::OnUpdate(CView*, LPARAM hint, CObject* record)
{
    heard.push_back({static_cast<int32_t>(hint), record ? record->GetRuntimeClass()->m_lpszClassName : "none"});
}

HistoryScriptRunner::HistoryScriptRunner(RDReportDocument& document) : m_document(document)
{
    // The host owns the document: it must not go with its last view.
    m_document.m_bAutoDelete = FALSE;
    m_document.AddView(&m_listener);
}

HistoryScriptRunner::~HistoryScriptRunner()
{
    detach();
}

// May be called more than once: RemoveView clears the listener's document, so the destructor does
// nothing after an earlier detach.
void HistoryScriptRunner::detach()
{
    if (m_listener.GetDocument())
        m_document.RemoveView(&m_listener);
}

uint32_t HistoryScriptRunner::runLine(const std::string& line, HistoryStepOutcome& outcome, std::string& problem,
    bool* isStep)
{
    // Reset before the first return, so a caller that reuses its variables sees nothing of the
    // line before.
    outcome = HistoryStepOutcome{};
    problem.clear();
    if (isStep)
        *isStep = false;
    // Tested before the line is split, so the limit holds for comment lines too.
    if (line.size() > MaximumHistoryLineLength)
        return refuse(problem, "longer than " + std::to_string(MaximumHistoryLineLength) + " characters");
    std::istringstream split(line);
    std::string name;
    // Reading a word fails on a blank line, which ends with Ok and `isStep` still false, just like
    // a comment.
    if (!(split >> name) || name[0] == '#')
        return Status::Ok;
    if (isStep)
        *isStep = true;
    Words words;
    for (std::string word; split >> word;)
        words.push_back(word);
    const HistoryStep* step = nullptr;
    for (const HistoryStep& candidate : HistorySteps()) {
        if (name == candidate.name)
            step = &candidate;
    }
    if (!step)
        return refuse(problem, "unknown step '" + name + "'");
    // Drops what was heard since the last step, so that the hints belong to this step alone.
    m_listener.heard.clear();
    const uint32_t status = step->run(m_document, words, outcome, problem);
    outcome.hints = std::move(m_listener.heard);
    m_listener.heard.clear();
    CString undo;
    CString redo;
    // Read after the step has run, whether it succeeded or not, as the step may have changed the
    // history.
    const bool hasUndo = m_document.getUndoCommandName(undo);
    outcome.undoName = commandName(hasUndo, undo);
    const bool hasRedo = m_document.getRedoCommandName(redo);
    outcome.redoName = commandName(hasRedo, redo);
    return status;
}
