/*
 * Runs a report's first pass, or opens its saved data, and prints or exports the group tree of its
 * totaller. runGroups checks the options, fills a ReportRun and passes it to WriteGroupTreeFile or
 * its data source to WriteGroupTree. groupTreeRoot hides whether the tree is a plain or a spilled
 * one by giving its root as a common base class; writeGroup recurses from there, while
 * FindGroupOfPath follows a single path. These helpers return a status, 0 for success, and the
 * text is collected in a string first, so a failure prints no partial tree.
 */
#include "tools/lumora/data/GroupsCommand.h"

#include "tools/lumora/data/GroupTreeFiles.h"

#include "data/sources/source/DSDataSource.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/SummaryValueText.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "totals/spilled/DSSpilledDataSourceTotaller.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerNode.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A group and, down to `depth`, its children, from a tree node or a spilled
// one.
uint32_t writeGroup(const DSTotallerInfo* info, const DSTotallerNodeBase& node, int32_t depth, std::string& out)
{
    // Level 0 is the whole report, which is not asked for a name, so its name column stays empty.
    // A level 1 group France with 12 records begins its line with "1", "France" and "12",
    // separated by tabs.
    const uint16_t level = node.getLevel();
    std::u16string name;
    if (level > 0) {
        if (const uint32_t status = node.getGroupName(name))
            return status;
    }
    out += std::to_string(level);
    out += '\t';
    AppendTerminalSafe(out, CString(std::u16string_view(name)).ToUtf8(), Backslash::Doubled);
    out += '\t';
    out += std::to_string(node.getRecordCount());
    // What is totalled is described level by level. Without a description or summaries for this
    // level, the line ends after the record count.
    const DSSubtotalInfo* subtotal = info ? info->getSubtotalInfo(level) : nullptr;
    const DSSummaryInfoList* summaries = subtotal ? subtotal->getSummaryInfos() : nullptr;
    std::unique_ptr<DSSummaryUnion> values;
    if (summaries && summaries->getSize() > 0) {
        if (const uint32_t status = node.copySummaryUnion(values))
            return status;
    }
    // `values` is tested first: it is set only when there are summaries, so a null list is not
    // touched here.
    for (uint16_t i = 0; values && i < summaries->getSize(); ++i) {
        const DSSummaryInfo* summary = summaries->getAt(i);
        RDFieldDefinition* field = summary ? summary->getSummaryFieldDefinition() : nullptr;
        // A summary without a field has no name to print and leaves no column, so columns are to
        // be told apart by name and not by position.
        if (!field)
            continue;
        // Starts as null, so that SummaryValueText does not get an unset pointer when no result is
        // found.
        const void* value = nullptr;
        (void)values->getResultPointer(field, value);
        out += '\t';
        AppendTerminalSafe(out, field->getFormulaName().ToUtf8(), Backslash::Doubled);
        out += '=';
        out += SummaryValueText(summary->getResultType(), value, FindShownFieldFormat(field));
    }
    out += '\n';
    // A negative depth sets no limit. With depth 1 the report's line is written, 0 >= 1 fails and
    // its groups follow; in those 1 >= 1 holds and the recursion ends.
    if (depth >= 0 && level >= depth)
        return Status::Ok;
    for (uint32_t i = 0; i < node.getChildCount(); ++i) {
        // Each child is released before the next is fetched, so only the nodes on the way down to
        // the current group are held at once.
        std::unique_ptr<DSTotallerNodeBase> child;
        if (const uint32_t failed = node.getChildNode(i, child))
            return failed;
        // A missing child ends this group's list without making the command fail.
        if (!child)
            break;
        if (const uint32_t failed = writeGroup(info, *child, depth, out))
            return failed;
    }
    return Status::Ok;
}

int runGroups(const CommandArguments& arguments)
{
    int32_t depth = -1;
    if (arguments.has("--depth")) {
        const std::string text = arguments.value("--depth");
        char* end = nullptr;
        // The number has to reach the end of the text, so "3x" is refused just as an empty value
        // is. A number too large for long comes back as the largest long, which the range check
        // then refuses.
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || end == text.c_str() || *end != '\0' || value < 0 || value > GroupPath::MaxCount)
            return ReportUsageError("--depth needs a whole number from 0 to 25, not '" + text + "'");
        depth = static_cast<int32_t>(value);
    }
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    const bool saved = arguments.has("--saved");
    if (saved && !options.parameters.empty())
        return ReportUsageError("--saved answers from the saved data, which takes no --param");
    const std::string format = arguments.value("--format");
    if (arguments.has("--format") && format != "etf" && format != "html")
        return ReportUsageError("--format needs etf or html, not '" + format + "'");
    // The option and the second operand must come together. The two sides differ when only one is
    // given, and the message then names the missing one.
    if (arguments.has("--format") != (arguments.operands().size() == 2))
        return ReportUsageError(arguments.has("--format") ? "--format needs OUT, the file to write"
                                                          : "OUT is written only with --format");
    // Comes after the option checks, so a wrong option costs no run of the report.
    ReportRun report;
    if (const int code = saved ? report.openSaved(arguments.operand(0)) : report.run(arguments.operand(0), options))
        return code;
    if (arguments.has("--format"))
        return WriteGroupTreeFile(report, arguments, format, depth);
    DSDataSource* dataSource = report.dataSource();
    std::string out;
    const uint32_t status = dataSource ? WriteGroupTree(*dataSource, depth, out) : ReportError(Status::NotSupported);
    if (status) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace

const std::vector<HostCommand>& GroupsCommands()
{
    static const std::vector<HostCommand> commands = {
        { "groups", "REPORT [OUT]",
            { { "--param", "NAME=VALUE", true }, { "--depth", "N" }, { "--saved" }, { "--format", "etf|html" } },
            "Runs the first pass of REPORT (its parameters answered as by params, each --param giving one) and "
            "prints the groups its totaller made, depth first in print order, one line a group: the level (0 the "
            "report), the group's name, its record count and its summary values as NAME=VALUE, separated by tabs. "
            "A number is rounded to the decimals and by the rounding of the field object that shows its summary on "
            "the report, as the pages show it but without thousands separators; two decimals where none shows it. "
            "With --depth N only the groups down to level N. With --saved nothing is read: the groups come from the "
            "data the report was saved with (lumora run --save), without its database. With --format the tree "
            "is rendered as an automation host asks the report's page engine for it, into OUT: etf a totaller "
            "stream, html an HTML page of nested lists, each group with its record count.",
            runGroups, CommandOutput{.operand = 1, .inputs = {0}}, CommandDatabases::Connects },
    };
    return commands;
}

namespace {

// The root of the group tree the first pass made, from the tree or from the
// spilled totaller, with what its groups total.
uint32_t groupTreeRoot(DSDataSource& dataSource, std::unique_ptr<DSTotallerNodeBase>& root, const DSTotallerInfo*& info)
{
    // Totals saved with the report are read on their first use.
    if (const uint32_t status = dataSource.loadTotallerFromStream(nullptr))
        return status;
    // Asked only after the loading above, which can bring in saved totals.
    if (!dataSource.isTotallerValid())
        return ReportError(Status::NotSupported);
    DSDataSourceTotaller* made = dataSource.getDataSourceTotaller();
    // The cast gives null for the other kind of totaller. An adapter that holds no tree also goes
    // on to the spilled test below.
    if (auto* adapter = dynamic_cast<DSDataSourceTotallerAdapter*>(made); adapter && adapter->getTotaller()) {
        const DSTotaller& totaller = *adapter->getTotaller();
        std::unique_ptr<DSTotallerNode> node;
        // The empty path stands for the root. The node has its own type here because the call
        // fills a pointer of exactly that type; it is moved into the base pointer afterwards.
        if (const uint32_t status = totaller.getNodeForPath(DSGroupPath(), node))
            return status;
        info = totaller.getTotallerInfo();
        root = std::move(node);
        // Both callers use the root without testing it, so a missing one must become an error
        // here.
        return root ? Status::Ok : ReportError(Status::NotSupported);
    }
    auto* spilledTotaller = dynamic_cast<DSSpilledDataSourceTotaller*>(made);
    DSSpilledTotaller* spilled = spilledTotaller ? spilledTotaller->getSpilledTotaller() : nullptr;
    if (!spilled)
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSSpilledTotallerNode> node;
    if (const uint32_t status = spilled->getNodeForPath(DSGroupPath(), node))
        return status;
    info = spilled->getTotallerInfo();
    root = std::move(node);
    return root ? Status::Ok : ReportError(Status::NotSupported);
}

} // namespace

// Text is appended to `out`, which may hold some of the groups when a later one fails, so it is of
// use only with status Ok. Running out of memory while the text grows is turned into a status like
// the other failures.
uint32_t WriteGroupTree(DSDataSource& dataSource, int32_t depth, std::string& out)
{
    try {
        std::unique_ptr<DSTotallerNodeBase> root;
        const DSTotallerInfo* info = nullptr;
        if (const uint32_t status = groupTreeRoot(dataSource, root, info))
            return status;
        return writeGroup(info, *root, depth, out);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

// Levels count from 1 and stop at the smaller of `levels` and the path's length. The path 2, 0, 5
// gives "2/0" for two levels and an empty text for none.
std::string GroupPathText(const GroupPath& path, uint16_t levels)
{
    std::string text;
    for (uint16_t level = 1; level <= levels && level <= path.getCount(); ++level)
        text += (level > 1 ? "/" : "") + std::to_string(path.getEntry(level));
    return text;
}

// Walks down from the root by one index a level; an empty path names the report itself and
// succeeds. `why` is filled only together with PathOutOfRange, so it stays empty for the other
// failures.
uint32_t FindGroupOfPath(DSDataSource& dataSource, const GroupPath& path, std::string& why)
{
    why.clear();
    try {
        std::unique_ptr<DSTotallerNodeBase> node;
        const DSTotallerInfo* info = nullptr;
        if (const uint32_t status = groupTreeRoot(dataSource, node, info))
            return status;
        for (uint16_t level = 1; level <= path.getCount(); ++level) {
            const uint32_t count = node->getChildCount();
            const uint32_t index = path.getEntry(level);
            if (index < count) {
                std::unique_ptr<DSTotallerNodeBase> child;
                if (const uint32_t status = node->getChildNode(index, child))
                    return status;
                if (!child)
                    return ReportError(Status::NotSupported);
                // Releases the parent and makes the child the node in which the next index is
                // looked up.
                node = std::move(child);
                continue;
            }
            // Names the last group that was reached, by the entries before the failing one. For
            // the path 0/7, where group 0 holds 5 groups, the failure is at level 2 and the text
            // becomes "the group 0 holds 5 groups, 0 to 4"; with a single group it ends in "1
            // group, 0".
            const std::string parent = level == 1 ? "the report" : "the group " + GroupPathText(path, level - 1);
            if (count == 0)
                why = parent + (level == 1 ? " has no groups" : " has no groups inside it");
            else
                why = parent + " holds " + std::to_string(count) + (count == 1 ? " group, 0" : " groups, 0 to ")
                    + (count == 1 ? "" : std::to_string(count - 1));
            return DSTotallerStatus::PathOutOfRange;
        }
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}
