/*
 * Runs the section expert on the report and applies its edits as a single command.
 * InitSectionExpert has to succeed before the expert is shown; the expert then fills a
 * SectionExpertChanges with structural edits, option changes and the column setting. If none of
 * these differs from the report, no command is made. Otherwise the command is executed, the
 * expert's sections are released and the outcome is printed.
 */
#include "tools/lumora/design/SectionExpertDialog.h"

#include "automation/designer/DesignerEditorFactory.h"
#include "commands/sections/RDFormatSectionCommand.h"
#include "designer/format/SectionExpertEditors.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

// A kind without a case of its own is printed as the plain word "edit".
const char* sectionEditName(uint16_t kind)
{
    switch (kind) {
    case RDSectionStructureEdit::Delete:
        return "delete";
    case RDSectionStructureEdit::InsertBelow:
        return "insert after";
    case RDSectionStructureEdit::MergeBelow:
        return "merge";
    case RDSectionStructureEdit::MoveUp:
        return "move up";
    case RDSectionStructureEdit::MoveDown:
        return "move down";
    case RDSectionStructureEdit::InsertFirst:
        return "insert first";
    default:
        return "edit";
    }
}

// An edit without an area still gets its line, with "?" for the name.
std::string sectionAreaName(RDArea* area)
{
    return area ? TerminalSafe(area->getDisplayName().ToUtf8()) : std::string("?");
}

} // namespace

int RunSectionExpertDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    if (const uint32_t status = InitSectionExpert(document, 0)) {
        ReportHostFailure("preparing the section expert", status, NothingSaved);
        return 1;
    }
    SectionExpertChanges changes;
    outcome.result = RunSectionExpert(document, changes);
    if (outcome.result != IDOK)
        return 0;
    // indexInArea counts from zero and the output from one: an InsertBelow edit at index 0 of an
    // area shown as "Details" prints "insert after: Details section 1".
    for (const RDSectionStructureEdit& edit : changes.structuralEdits)
        outcome.chosen.push_back(std::string(sectionEditName(edit.kind)) + ": " + sectionAreaName(edit.area) +
            " section " + std::to_string(edit.indexInArea + 1));
    outcome.chosen.push_back(std::string("multiple columns: ") + (changes.multipleColumns ? "yes" : "no"));
    // The list can hold entries whose changed mask is 0, so its size alone does not tell whether
    // an option was edited.
    const bool optionsChanged = std::any_of(changes.optionChanges.begin(), changes.optionChanges.end(),
        [](const RDSectionOptionChange& change) { return change.changed != 0; });
    const int32_t kind = document.getReportDefinition()->getReportKind();
    // A nonzero report kind is compared with the multiple-columns choice. With kind 0 and the box
    // now on, the two differ and the command runs even without any other edit.
    if (changes.structuralEdits.empty() && !optionsChanged && changes.multipleColumns == (kind != 0)) {
        ReleaseSectionExpert();
        outcome.chosen.push_back("nothing changed");
        return 0;
    }
    // The command gets pointers to the lists in changes, so changes has to stay alive until it has
    // been executed. The nothrow form gives null when memory runs out, which becomes MemoryFull
    // below.
    auto* command = new (std::nothrow) RDFormatSectionCommand(&document, RDFormatSectionCommand::FormatSectionNameId,
        &changes.optionChanges, &changes.structuralEdits, changes.multipleColumns, changes.multiColumnInfo);
    const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull;
    // The command has read the changes, and the expert's sections go
    // before the report does.
    ReleaseSectionExpert();
    // Tested only after the release, so that a failed command gives up the expert's sections too.
    if (status) {
        ReportHostFailure("formatting the sections", status, NothingSaved);
        return 1;
    }
    // Named as the report has them now, inserted sections too.
    for (const RDSectionOptionChange& change : changes.optionChanges) {
        // Entries with no change or no area are skipped, as is an index at which the area has no
        // section after the edits.
        RDSection* section = change.changed && change.area ? change.area->getSection(change.indexInArea) : nullptr;
        if (section)
            outcome.chosen.push_back("options changed: " + TerminalSafe(CString(section->getName()).ToUtf8()));
    }
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = true;
    return 0;
}
