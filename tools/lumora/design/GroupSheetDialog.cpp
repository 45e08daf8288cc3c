/*
 * Runs the sheets that insert a group and change a group's options, and applies each result as one
 * document command. The insert sheet returns a finished command, while the change sheet edits
 * local copies from which the command is built here. After success both read the group back from
 * the definition, so the printed lines show what the report now holds and not what was asked for.
 * Cancel returns 0 with nothing executed.
 */
#include "tools/lumora/design/GroupSheetDialog.h"

#include "commands/groups/RDChangeGroupOptionsCommand.h"
#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "designer/experts/GroupOptionsSheets.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/design/GroupSheetTablesInstalled.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>
#include <string>

namespace {

std::string groupSheetText(const CString& text)
{
    return TerminalSafe(text.ToUtf8());
}

const char* groupSheetOrderName(int32_t direction)
{
    switch (direction) {
    case RDGroupOptions::Descending:
        return "descending";
    case RDGroupOptions::OriginalOrder:
        return "original";
    case RDGroupOptions::SpecifiedOrder:
        return "specified";
    // Ascending is also the answer for a direction that has no case above.
    default:
        return "ascending";
    }
}

// What the group's options now are, a line each.
void describeGroupOptions(const RDGroupAreaPair& pair, DesignOutcome& outcome)
{
    const RDGroupOptions& options = pair.getGroupOptions();
    const RDFieldDefinitionInterface* field = options.getConditionField();
    outcome.chosen.push_back("field: " + (field ? groupSheetText(field->getFormulaForm()) : std::string("none")));
    outcome.chosen.push_back(std::string("order: ") + groupSheetOrderName(options.getSortDirection()));
    // The condition's name depends on the field's value type, so it can be looked up only when
    // there is a field. An empty name adds no line.
    if (field) {
        const CString condition = RDGroupOptions::getConditionName(field->getValueType(), options.getCondition());
        if (!condition.IsEmpty())
            outcome.chosen.push_back("condition: " + groupSheetText(condition));
    }
    // The list pointer may be null; then neither named groups nor the "others" line are printed.
    if (const RDValueRangeList* groups = options.getValueRangeList()) {
        for (int32_t i = 0; i < groups->getCount(); ++i)
            outcome.chosen.push_back("named group: " + groupSheetText(groups->ranges.range(i)->name) + " = " +
                groupSheetText(groups->ranges.range(i)->condition));
        static const char* const others[] = {"discarded", "together as ", "in their own groups"};
        // The option indexes the three texts, so a value outside 0 to 2 is brought to 0 first: 5
        // would print "discarded". Only 1 takes a name after it, as its text ends in "together as
        // ".
        const int32_t handling = groups->othersOption >= 0 && groups->othersOption <= 2 ? groups->othersOption : 0;
        outcome.chosen.push_back(std::string("others: ") + others[handling] +
            (handling == 1 ? groupSheetText(options.getSpecifiedOthersName()) : std::string()));
    }
    const RDFieldDefinitionInterface* name = options.getCustomNameFormula();
    // Both the switch and a formula are needed: a formula that is present while the switch is off
    // is not printed.
    if (options.getUseCustomName() && name)
        outcome.chosen.push_back("group name: " + groupSheetText(name->getFormulaText()));
    outcome.chosen.push_back(std::string("keep together: ") + (pair.getKeepGroupTogether() ? "yes" : "no"));
    outcome.chosen.push_back(std::string("repeat header: ") + (pair.getRepeatGroupHeader() ? "yes" : "no"));
}

void noteUndo(RDReportDocument& document, DesignOutcome& outcome)
{
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + groupSheetText(undo));
}

} // namespace

int RunInsertGroupSheetDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    const GroupSheetTablesInstalled tables;
    // Null covers both a document without a definition and a sheet that gave no command, and both
    // are reported as cancel. The definition is therefore known to exist in the code after this
    // check.
    std::unique_ptr<RDInsertGroupAreaPairCommand> command(
        definition ? RunInsertGroupSheet(*definition, nullptr) : nullptr);
    if (!command) {
        outcome.result = IDCANCEL;
        return 0;
    }
    outcome.result = IDOK;
    if (const uint32_t status = document.executeCommand(command.release())) {
        ReportHostFailure("inserting the group", status, NothingSaved);
        return 1;
    }
    // The last group is taken as the inserted one: with 3 groups after the command, index 2 is
    // described and "group 3 inserted" printed.
    const int32_t count = definition->getNGroups();
    if (const RDGroupAreaPair* pair = count > 0 ? definition->getGroupAreaPair(count - 1) : nullptr) {
        outcome.chosen.push_back("group " + std::to_string(count) + " inserted");
        describeGroupOptions(*pair, outcome);
    }
    noteUndo(document, outcome);
    outcome.changed = true;
    return 0;
}

int RunChangeGroupSheetDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    // A missing definition counts as 0 groups, so the range check refuses every number and the
    // definition can be used below without another test. With 3 groups, numbers 1 to 3 pass and
    // become indexes 0 to 2.
    const int32_t count = definition ? definition->getNGroups() : 0;
    if (context.group < 1 || context.group > count) {
        ReportCommandError("the report has no group %d (it has %d)", context.group, count);
        return 1;
    }
    RDGroupAreaPair* pair = definition->getGroupAreaPair(context.group - 1);
    const GroupSheetTablesInstalled tables;
    // The sheet works on copies of the options and the two switches. The group itself stays as it
    // was until the command runs, so cancel has nothing to put back.
    RDGroupOptions options(pair->getGroupOptions());
    int32_t repeatHeader = pair->getRepeatGroupHeader();
    int32_t keepTogether = pair->getKeepGroupTogether();
    if (!RunChangeGroupSheet(options, *definition, repeatHeader, keepTogether, false)) {
        outcome.result = IDCANCEL;
        return 0;
    }
    outcome.result = IDOK;
    // The sheet is not given the group indent, but the command takes one, so the present indent is
    // passed through to keep it.
    auto* command = new (std::nothrow) RDChangeGroupOptionsCommand(&document, pair, options,
        static_cast<int16_t>(repeatHeader), static_cast<int16_t>(keepTogether), pair->getGroupIndent());
    const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull;
    if (status) {
        ReportHostFailure("changing the group options", status, NothingSaved);
        return 1;
    }
    outcome.chosen.push_back("group " + std::to_string(context.group) + " changed");
    // The pair is fetched again by number instead of reusing the pointer from before the command,
    // so the lines come from the definition as it now stands.
    describeGroupOptions(*definition->getGroupAreaPair(context.group - 1), outcome);
    noteUndo(document, outcome);
    outcome.changed = true;
    return 0;
}
