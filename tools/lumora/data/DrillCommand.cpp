/*
 * Prints the records of one group of a report, chosen by a path of group indexes. The report's
 * first pass runs first, then the path is parsed and checked against the group tree, and only then
 * is a printing supervisor asked for the drill-down source. That order matters, because the check
 * and the supervisor both work from the finished run. The text gathers in one string that reaches
 * standard output only once the whole window has been read, so a failure midway prints no partial
 * records.
 */
#include "tools/lumora/data/DrillCommand.h"

#include "automation/pages/CMPageLocator.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "data/records/DSRecurringRecord.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tools/lumora/data/GroupsCommand.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/SupervisedRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Tabs go between texts by position, not by content, so empty values keep their column: "a", ""
// and "c" give a, two tabs, c.
std::string joinedTexts(const std::vector<std::string>& texts)
{
    std::string line;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i)
            line += '\t';
        line += texts[i];
    }
    return line;
}

// Every record of the window, one line each.
uint32_t writeWindow(const ReportRun& report, DSDrillDownDataSource& drill, std::string& out)
{
    // A source with no drill-down group is refused before the names line is added.
    if (!drill.getDrillDownGroup())
        return ReportError(Status::NotSupported);
    std::vector<std::string> texts;
    for (const DSReadingField* field : report.fields())
        texts.push_back(ReportRun::fieldName(*field));
    out += joinedTexts(texts) + '\n';
    DSRecurringRecord record;
    for (uint32_t number = 0;; ++number) {
        // The wanted number goes in through a separate variable and is copied back at the end of
        // the pass. Should the call move it on, the loop continues after the record delivered.
        uint32_t read = number;
        bool pastEnd = false;
        if (const uint32_t status = drill.readRecord(read, record, pastEnd, nullptr, true, true))
            return status;
        if (pastEnd)
            break;
        const uint32_t status = report.recordTexts(record, texts);
        // The one record object serves every pass, so it is reset before the status is tested, on
        // failure as well as success.
        record.reset();
        if (status)
            return status;
        out += joinedTexts(texts) + '\n';
        number = read;
    }
    return Status::Ok;
}

// The drill-down of the group at `path` as the report's printing
// supervisor resolves a page locator naming it: a window onto the master,
// found or made by the data-source manager.
uint32_t writeDrillDown(const ReportRun& report, CMPrintingSupervisor& supervisor, const GroupPath& path,
    std::string& out)
{
    CMPageLocator locator;
    // Path entries are numbered from 1, while the group indexes they hold start at 0.
    for (uint16_t level = 1; level <= path.getCount(); ++level)
        locator.groupPath.push_back(path.getEntry(level));
    // One deeper than the path: 1/0 has two entries and gives level 3.
    locator.drillDownLevel = static_cast<uint16_t>(path.getCount() + 1);
    DSDataSourceBase* found = nullptr;
    DSReportParameters* parameters = nullptr;
    if (const uint32_t status = supervisor.selectViewState(&locator, found, parameters))
        return status;
    // The cast also turns a null result into the NotSupported failure below.
    auto* drill = dynamic_cast<DSDrillDownDataSource*>(found);
    if (!drill)
        return ReportError(Status::NotSupported);
    // The output grows with the window, so running out of memory here becomes an ordinary status
    // that the caller can report.
    try {
        return writeWindow(report, *drill, out);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

int runDrill(const CommandArguments& arguments)
{
    const std::string& file = arguments.operand(0);
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    ReportRun report;
    // The report first: a file that cannot be read is that failure, whatever
    // the path says.
    if (const int code = report.run(file, options))
        return code;
    GroupPath path;
    if (!ParseDrillGroupPath(arguments.operand(1), path))
        return ReportUsageError("GROUPPATH needs group numbers from 0 separated by '/', such as 0/2, not '"
            + arguments.operand(1) + "'");
    if (!ReportGroupOfPath(file, report, path))
        return 1;
    CMPrintingSupervisor* supervisor = ServeRunThroughSupervisor(report, file);
    if (!supervisor)
        return 1;
    std::string out;
    const uint32_t status = writeDrillDown(report, *supervisor, path, out);
    if (status) {
        ReportHostFailure(file, status);
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

// Returns true only when the tree holds the group; otherwise the failure has already been reported
// and the caller just exits. A run without a data source counts as NotSupported and leaves the
// reason empty, which selects the plain message.
bool ReportGroupOfPath(const std::string& file, const ReportRun& report, const GroupPath& path)
{
    std::string why;
    DSDataSource* dataSource = report.dataSource();
    const uint32_t status = dataSource ? FindGroupOfPath(*dataSource, path, why) : ReportError(Status::NotSupported);
    if (status == Status::Ok)
        return true;
    if (why.empty())
        ReportHostFailure(file, status);
    else
        ReportFailureText(TerminalSafe(file) + ": the group path " + GroupPathText(path, path.getCount())
                + " names no group: " + why,
            status);
    return false;
}

// Works on a local copy, so the caller's path changes only on success. "1/0" gives entry 1 = 1 and
// entry 2 = 0.
bool ParseDrillGroupPath(const std::string& text, GroupPath& path)
{
    GroupPath parsed;
    uint16_t count = 0;
    size_t at = 0;
    // The bound includes the end of the text, so "" and the end of "1/" each yield an empty item
    // and are refused.
    while (at <= text.size()) {
        const size_t slash = text.find('/', at);
        const std::string item = text.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        // Nine digits at most keep the value, up to 999999999, within 32 bits; signs and spaces
        // fail the digit test, which strtoul alone would accept.
        if (item.empty() || item.size() > 9 || item.find_first_not_of("0123456789") != std::string::npos
            || count == GroupPath::MaxCount)
            return false;
        ++count;
        // The count grows before the entry is set, so the index written lies within the path.
        parsed.setCount(count);
        parsed.setEntry(count, static_cast<uint32_t>(std::strtoul(item.c_str(), nullptr, 10)));
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    path = parsed;
    return count > 0;
}

const std::vector<HostCommand>& DrillCommands()
{
    static const std::vector<HostCommand> commands = {
        {"drill", "REPORT GROUPPATH", {{"--param", "NAME=VALUE", true}},
            "Runs the first pass of REPORT (its parameters answered as by params, each --param giving one) and "
            "prints the records of the group GROUPPATH through a drill-down data source, a window onto the "
            "report's records that reads nothing again: first the names of the fields, then one record a line, "
            "their values tab-separated, as lumora run --records prints them. GROUPPATH names the group by its "
            "index among its parent's groups at each level, from 0, separated by '/': 1/0 is the first group "
            "inside the second group of the outermost level, in the order lumora groups prints them. A GROUPPATH "
            "that names no group of the tree fails (30347), saying how many groups the level holds.",
            runDrill, {}, CommandDatabases::Connects},
    };
    return commands;
}
