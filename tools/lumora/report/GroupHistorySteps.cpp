/*
 * Runs the steps that insert, delete, reorder and change groups, sort groups by their summaries,
 * and insert a summary. The words name fields in braces and groups by number, and two shared
 * helpers turn them into objects or write the reason into `problem`. Each step checks its words,
 * gathers the new settings in local copies and passes them to one command through
 * ExecuteHistoryCommand. The report is changed only by that command, so a refusal part way through
 * a line leaves no half-made change.
 */
#include "tools/lumora/report/GroupHistorySteps.h"

#include "commands/groups/RDChangeGroupOptionsCommand.h"
#include "commands/groups/RDChangeTopNCommand.h"
#include "commands/groups/RDDeleteGroupAreaPairCommand.h"
#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "commands/groups/RDInsertSummaryCommand.h"
#include "commands/groups/RDReorderGroupAreaPairCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/summaries/RDSummaryOperation.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace {

using Words = std::vector<std::string>;

// The top-N orders of the area automation.
constexpr int32_t AllGroupsUnsorted = 0;
constexpr int32_t AllGroupsSorted = 1;
constexpr int32_t TopNGroups = 2;
constexpr int32_t BottomNGroups = 3;
// The largest value an int16_t holds. RunTopNStep casts the count to that type, so a higher limit
// here would let the cast change the number.
constexpr int32_t MaximumTopN = 32767;

// The field `word` names ({table.field}, {@formula}); none with `problem`
// said.
RDFieldDefinition* namedField(RDReportDocument& document, const std::string& word, std::string& problem)
{
    auto* fields = dynamic_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
    RDFieldDefinition* field = nullptr;
    if (word.size() < 3 || word.front() != '{' || word.back() != '}' || !fields
        || fields->findFieldByFormulaName(CString::FromUtf8(word.substr(1, word.size() - 2)), field) != 0 || !field)
        problem = "the report has no field " + word;
    // Success is judged by `problem` being empty, so the caller must pass it in empty; text left
    // from earlier would turn a field that was found into null.
    return problem.empty() ? field : nullptr;
}

// Group `word` (from 1); none with `problem` said.
RDGroupAreaPair* numberedGroup(RDReportDocument& document, const std::string& word, std::string& problem)
{
    RDReportDefinition& definition = *document.getReportDefinition();
    int32_t number = 0;
    if (!ReadHistoryNumber(word, 1, definition.getNGroups(), number)) {
        problem = "the report has no group " + word + " (it has " + std::to_string(definition.getNGroups())
            + " groups)";
        return nullptr;
    }
    // Groups count from 1 on the line and from 0 in the definition, so the word "2" fetches index
    // 1. The range check above keeps the index below the number of groups.
    return definition.getGroupAreaPair(number - 1);
}

uint32_t refuseGroup(std::string& problem)
{
    return RefuseHistoryStep(problem, std::string("group takes ") + GroupStepOperands);
}

uint32_t insertGroup(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    if (words.size() != 2)
        return refuseGroup(problem);
    RDFieldDefinition* field = namedField(document, words[1], problem);
    // The helper has already said what is wrong, so only the status is returned; calling
    // refuseGroup here would replace that reason with the general operands.
    if (!field)
        return ReportError(Status::NotSupported);
    if (!field->isGroupable())
        return RefuseHistoryStep(problem, "the report cannot group on " + words[1]);
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDInsertGroupAreaPairCommand(&document, RDGroupOptions(field), 0, 0, 1), outcome);
}

// The groups are listed in their new order by their present numbers. With three groups, "order 3 1
// 2" puts the third first.
uint32_t orderGroups(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const int32_t groups = document.getReportDefinition()->getNGroups();
    std::vector<RDGroupAreaPair*> order;
    for (size_t i = 1; i < words.size(); ++i) {
        RDGroupAreaPair* pair = numberedGroup(document, words[i], problem);
        if (!pair)
            return ReportError(Status::NotSupported);
        order.push_back(pair);
    }
    // A copy is sorted by address to bring equal pointers side by side, while `order` keeps the
    // sequence asked for.
    std::vector<RDGroupAreaPair*> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    const bool twice = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    // The right count without a repeat, all of them valid groups, means each group is there
    // exactly once. With three groups, "3 1" fails on the count and "3 1 1" on the repeat.
    if (static_cast<int32_t>(order.size()) != groups || twice)
        return RefuseHistoryStep(problem,
            "group order takes each of the groups 1 to " + std::to_string(groups) + " once");
    return ExecuteHistoryCommand(document, new (std::nothrow) RDReorderGroupAreaPairCommand(&document, order), outcome);
}

uint32_t changeOptions(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    if (words.size() < 3)
        return refuseGroup(problem);
    RDGroupAreaPair* pair = numberedGroup(document, words[1], problem);
    if (!pair)
        return ReportError(Status::NotSupported);
    // Starts from the group's present settings, since the command takes the full set: an option
    // not on the line keeps its value. The changes go to these copies, so a bad word later on the
    // line leaves the group untouched.
    RDGroupOptions options(pair->getGroupOptions());
    int32_t repeat = pair->getRepeatGroupHeader();
    int32_t keep = pair->getKeepGroupTogether();
    int32_t indent = pair->getGroupIndent();
    for (size_t i = 2; i < words.size(); ++i) {
        // Without an equals sign the whole word becomes the name and the value stays empty; substr
        // accepts npos as "to the end".
        const size_t equals = words[i].find('=');
        const std::string name = words[i].substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : words[i].substr(equals + 1);
        // The sort direction is read into a variable of its own because the options take it
        // through a setter, called only once the number is known to be in range.
        int32_t sort = 0;
        bool read = false;
        if (name == "sort") {
            read = ReadHistoryNumber(value, 0, 3, sort);
            if (read)
                options.setSortDirection(sort);
        } else if (name == "repeat") {
            read = ReadHistoryNumber(value, 0, 1, repeat);
        } else if (name == "keep") {
            read = ReadHistoryNumber(value, 0, 1, keep);
        } else if (name == "indent") {
            read = ReadHistoryNumber(value, 0, HistoryMaximumTwips, indent);
        }
        // An unknown name leaves `read` false just as a bad number does, so both end in this one
        // refusal.
        if (!read)
            return RefuseHistoryStep(problem, "group options takes GROUP and sort=0-3, repeat=0|1, keep=0|1 or "
                                              "indent=TWIPS, not " + words[i]);
    }
    // Checked after the loop so that the final direction counts, whether it came from the line or
    // from the group's own options.
    if (options.getSortDirection() == RDGroupOptions::SpecifiedOrder && options.validateSpecifiedOrder() != 0)
        return RefuseHistoryStep(problem, "a specified order needs named groups, which this step does not make");
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDChangeGroupOptionsCommand(&document, pair, options, static_cast<int16_t>(repeat),
            static_cast<int16_t>(keep), indent),
        outcome);
}

// The summaries placed in the group's header and footer.
std::vector<RDFieldDefinitionInterface*> placedSummaries(const RDGroupAreaPair& pair)
{
    CSObArray list;
    std::vector<RDFieldDefinitionInterface*> summaries;
    if (pair.collectGroupFields(list, true)) {
        for (int32_t i = 0; i < list.getSize(); ++i) {
            if (auto* summary = dynamic_cast<RDFieldDefinitionInterface*>(list.getAt(i)))
                summaries.push_back(summary);
        }
    }
    return summaries;
}

} // namespace

// Insert, order and options check their own word counts. Delete is handled here, so the test below
// refuses both an unknown action and a delete with too few or too many words.
uint32_t RunGroupStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    const std::string action = words.empty() ? std::string() : words[0];
    if (action == "insert")
        return insertGroup(document, words, outcome, problem);
    if (action == "order")
        return orderGroups(document, words, outcome, problem);
    if (action == "options")
        return changeOptions(document, words, outcome, problem);
    if (action != "delete" || words.size() != 2)
        return refuseGroup(problem);
    RDGroupAreaPair* pair = numberedGroup(document, words[1], problem);
    if (!pair)
        return ReportError(Status::NotSupported);
    // The pair is looked up by its number at the time this step runs, so after an insert, delete
    // or reorder the same number can mean another group.
    return ExecuteHistoryCommand(document, new (std::nothrow) RDDeleteGroupAreaPairCommand(&document, pair), outcome);
}

// Builds settings for every group with a summary, not just the one named, because the command
// takes them as one list. The other groups are given back their present sort fields and options.
uint32_t RunTopNStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    int32_t order = 0;
    int32_t count = 0;
    // The word count is tested first, which makes the later reads of words[0] to words[2] valid.
    if (words.size() != 3 || !ReadHistoryNumber(words[1], AllGroupsUnsorted, BottomNGroups, order)
        || !ReadHistoryNumber(words[2], 0, MaximumTopN, count))
        return RefuseHistoryStep(problem, std::string("topn takes ") + TopNStepOperands);
    RDGroupAreaPair* target = numberedGroup(document, words[0], problem);
    if (!target)
        return ReportError(Status::NotSupported);
    RDReportDefinition& definition = *document.getReportDefinition();
    // Every summarised group keeps its options and its entries; the group
    // named takes the new ones.
    std::vector<RDGroupOptions> options;
    std::vector<RDTopNGroupSettings> settings;
    // Each entry below keeps a pointer into this vector, so it must not move its elements. At most
    // one is added per group, so reserving the group count rules out a reallocation that would
    // leave those pointers dangling.
    options.reserve(static_cast<size_t>(definition.getNGroups()));
    for (int32_t n = 0; n < definition.getNGroups(); ++n) {
        RDGroupAreaPair* pair = definition.getGroupAreaPair(n);
        CSObArray summaries;
        // A group without summaries has nothing to sort on and is left out of the settings. For
        // the group named on the line that is an error, for others it is normal.
        if (!pair->collectGroupFields(summaries, false) || summaries.getSize() == 0) {
            if (pair == target)
                return RefuseHistoryStep(problem, "group " + words[0] + " has no summary to sort on");
            continue;
        }
        options.emplace_back(pair->getGroupOptions());
        RDTopNGroupSettings entry;
        RDFieldDefinitionInterface* sortedOn = nullptr;
        for (int32_t i = 0; i < definition.getNGroupSortFields(); ++i) {
            const RDSortField* sortField = definition.getGroupSortField(i);
            if (sortField->getGroupAreaPair() != pair)
                continue;
            // Keeps the first field the group is sorted on at present, so changing the order or
            // count of the target does not switch it to another summary. Its old entries are not
            // copied, as a new one replaces them below.
            sortedOn = sortedOn ? sortedOn : sortField->getField();
            if (pair != target)
                entry.sortFields.emplace_back(sortField->getField(), sortField->getDirection());
        }
        // For the unsorted order this part is skipped, so the target's entry keeps an empty list
        // of sort fields, which drops its summary sort.
        if (pair == target && order != AllGroupsUnsorted) {
            const std::vector<RDFieldDefinitionInterface*> placed = placedSummaries(*pair);
            if (!sortedOn && placed.empty())
                return RefuseHistoryStep(problem, "group " + words[0] + " shows no summary to sort on");
            // Top N takes the largest values first and bottom N the smallest. Sorting all groups
            // has no direction of its own and follows the group's: descending if the group is,
            // otherwise ascending.
            const bool groupDescending = pair->getGroupOptions().getSortDirection() == RDGroupOptions::Descending;
            const bool descending = order == TopNGroups || (order == AllGroupsSorted && groupDescending);
            entry.sortFields.emplace_back(sortedOn ? sortedOn : placed.front(),
                descending ? RDSortField::Descending : RDSortField::Ascending);
            // Sorting all groups limits nothing, so its count becomes 0 whatever was typed; top
            // and bottom N show at least one. Order 1 with count 5 gives 0, order 2 with count 0
            // gives 1, and order 2 with count 5 stays 5.
            count = order == AllGroupsSorted ? 0 : std::max(count, 1);
        }
        if (pair == target) {
            RDGroupOptions& changed = options.back();
            // Changes the copy in `options`, not the group itself. Whether the remaining groups
            // are discarded stays as it was, except for the unsorted order, which resets it along
            // with the count.
            changed.setGroupSortOptions(static_cast<int16_t>(order == AllGroupsUnsorted ? 0 : count),
                order == AllGroupsUnsorted ? 0 : changed.getDiscardOthers(), 0);
        }
        // Taken after the last change to this element; the pointer is to the copy, so `options`
        // has to outlive the use of `settings` in the command call below.
        entry.options = &options.back();
        settings.push_back(std::move(entry));
    }
    return ExecuteHistoryCommand(document, new (std::nothrow) RDChangeTopNCommand(&document, settings), outcome);
}

uint32_t RunSummaryStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    if (words.size() != 4 || words[0] != "insert")
        return RefuseHistoryStep(problem, std::string("summary takes ") + SummaryStepOperands);
    RDFieldDefinition* field = namedField(document, words[1], problem);
    if (!field)
        return ReportError(Status::NotSupported);
    // Starts at -1 because 0 is a valid operation code, so a negative value can only mean that no
    // operation matched.
    int32_t operation = -1;
    // The codes run from 0 without gaps as far as this loop goes: it ends at the first code for
    // which no entry is found.
    for (int32_t code = 0; const RDSummaryOperation* entry = FindSummaryOperation(code); ++code) {
        CString keyword(entry->keyword);
        // A keyword may end in " (", as it would be written in a formula; without it a keyword
        // such as "Sum (" equals the word "sum", as case is ignored.
        keyword.Replace(u" (", u"");
        // Operations that need a parameter or a second field are passed over, since the line has
        // no place for either and the command below is given none.
        if (keyword.CompareNoCase(CString::FromUtf8(words[2])) == 0 && !entry->hasParameter && !entry->hasSecondField)
            operation = code;
    }
    if (operation < 0)
        return RefuseHistoryStep(problem, "summary insert takes an operation of one field, such as sum, not "
            + words[2]);
    // The entry is there for certain, as the loop above took its code from one. This check needs
    // both the operation and the field, so it comes after both are known.
    if (FindSummaryOperation(operation)->numericOnly && !field->isNumericField())
        return RefuseHistoryStep(problem, words[2] + " takes a number, which " + words[1] + " is not");
    int32_t group = 0;
    // The range starts at 0 here, unlike numberedGroup, and the number goes to the command as it
    // is, without the step down to an index.
    if (!ReadHistoryNumber(words[3], 0, document.getReportDefinition()->getNGroups(), group))
        return RefuseHistoryStep(problem, "the report has no group " + words[3]);
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDInsertSummaryCommand(&document, group, field, operation, nullptr, 0,
            RDSummaryFieldOptions()),
        outcome);
}
