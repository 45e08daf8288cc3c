/*
 * Formats a report, finds the object at a point of one page and prints what a click there does.
 * The page number is checked before the report is opened, the point only afterwards. The page's
 * hit test picks the object; printHit() then describes it and tries its hyperlink before its
 * drill-down. A failing status goes back to runHit(), which reports it.
 */
#include "tools/lumora/pages/HitCommand.h"

#include "data/parameters/GroupPath.h"
#include "data/sources/source/DSDataSource.h"
#include "data/totals/DSTotalsAccess.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pictures/PFFormattedChartObject.h"
#include "formatting/pictures/PFFormattedMapObject.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportObject.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/lumora/pages/PageObjects.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The whole text has to be a number: "12" passes, while "12x", an empty text, a value too large
// for 32 bits and "-1" fail. `value` may already be changed when this returns false, as it is for
// "-1".
bool coordinate(const std::string& text, int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// "I/J/...", as lumora drill takes a group path.
std::string drillPathOf(const GroupPath& path)
{
    std::string text;
    // Levels count from 1, so entries 3, 0 and 2 give "3/0/2", and a path without entries gives an
    // empty text.
    for (uint16_t level = 1; level <= path.getCount(); ++level) {
        if (level > 1)
            text += '/';
        text += std::to_string(path.getEntry(level));
    }
    return text;
}

// What a drill-down into the group of `level` and `pathText` opens.
void printDrillDown(FormattedReport& report, uint32_t level, const CString& pathText)
{
    std::printf("drill-down group \"%s\" level %u", TerminalSafe(pathText.ToUtf8()).c_str(), level);
    DSGroupDescriptor group;
    // The path and record count are added only when the data source finds the group; otherwise the
    // line ends after the level.
    if (report.run.dataSource()->findGroupOfPathText(pathText, group))
        std::printf(" path %s records %u", drillPathOf(group.path).c_str(), group.recordCount);
    std::printf("\n");
}

// The element of the object under the point, and what a click there does;
// the first failure.
uint32_t printHit(FormattedReport& report, PFFormattedReportObjectBase& object, POINT point,
    const std::string& reportFile)
{
    std::printf("%s", PageObjectKind(object));
    if (object.reportObject)
        std::printf(" \"%s\"", TerminalSafe(CString(object.reportObject->getName()).ToUtf8()).c_str());
    const std::string text = PageObjectText(object);
    if (!text.empty())
        std::printf(" showing \"%s\"", text.c_str());
    std::printf("\n");
    // Maps and charts get one extra line for the part under the point; the hyperlink and
    // drill-down checks below still follow for them.
    if (auto* map = dynamic_cast<PFFormattedMapObject*>(&object)) {
        CString region;
        if (map->regionAt(point, region))
            std::printf("region \"%s\"\n", TerminalSafe(region.ToUtf8()).c_str());
        else
            std::printf("no region\n");
    } else if (auto* chart = dynamic_cast<PFFormattedChartObject*>(&object)) {
        int32_t group = -1;
        int32_t series = -1;
        if (chart->drillDownAt(*report.device.port(), point, group, series)) {
            std::printf("element group %d", group);
            // NoChartValue marks an element that has a group but no series, so only the group is
            // printed.
            if (series != static_cast<int32_t>(DSDataSource::NoChartValue))
                std::printf(" series %d", series);
            std::printf("\n");
        } else
            std::printf("no element\n");
    }
    // A hyperlink wins over a drill-down: when there is one, the function returns without asking
    // for the group.
    const CString hyperlink = object.resolveHyperlinkText(CString::FromUtf8(reportFile));
    if (!hyperlink.IsEmpty()) {
        std::printf("hyperlink \"%s\"\n", TerminalSafe(hyperlink.ToUtf8()).c_str());
        return Status::Ok;
    }
    if (!object.canDrillDown()) {
        std::printf("no drill-down\n");
        return Status::Ok;
    }
    uint32_t level = 0;
    CString path;
    // The object fills in `level` and `path` for this point; a nonzero status is returned
    // unprinted.
    if (const uint32_t status = object.getDrillDownInfo(static_cast<uint32_t>(point.x),
            static_cast<uint32_t>(point.y), level, path, 0))
        return status;
    // An object that can drill down may still give no group for this point, seen as level 0 or an
    // empty path.
    if (level == 0 || path.IsEmpty())
        std::printf("no drill-down\n");
    else
        printDrillDown(report, level, path);
    return Status::Ok;
}

int runHit(const CommandArguments& arguments)
{
    // The number is parsed as unsigned, so "-1" already fails to parse, and 0 is refused by its
    // own test.
    uint32_t asked = 1;
    if (arguments.has("--page")) {
        const std::string& value = arguments.value("--page");
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), asked);
        if (error != std::errc() || end != value.data() + value.size() || asked == 0)
            return ReportUsageError("--page needs a page number of at least 1, not '" + value + "'");
    }
    FormattedReport report;
    if (const int code = report.open(arguments))
        return code;
    // The report first: a file that cannot be read is that failure,
    // whatever the point says.
    int32_t x = 0;
    int32_t y = 0;
    if (!coordinate(arguments.operand(1), x) || !coordinate(arguments.operand(2), y))
        return ReportUsageError("X and Y need positions of at least 0 in twips, not '" + arguments.operand(1) + "' '"
            + arguments.operand(2) + "'");
    // getPage() takes the number by reference and may change it, so `asked` keeps the request for
    // comparison. If 9 is asked and 4 comes back, the command fails with "the report has 4 pages,
    // no page 9".
    uint32_t number = asked;
    PFFormattedPage* page = nullptr;
    if (const uint32_t status = report.pages->getPage(number, page)) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    if (!page || number != asked) {
        ReportCommandError("the report has %u pages, no page %u", number, asked);
        return 1;
    }
    std::printf("page %u x %d y %d\n", number, x, y);
    PFFormattedReportObjectBase* object = page->hitTest(x, y);
    if (!object) {
        // Puts out the page line already printed before the error is reported.
        std::fflush(stdout);
        ReportCommandError("no object at x %d y %d on page %u", x, y, number);
        return 1;
    }
    if (const uint32_t status = printHit(report, *object, POINT{x, y}, arguments.operand(0))) {
        std::fflush(stdout);
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    // A successful hit still gives exit code 1 when its output cannot be flushed.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& HitCommands()
{
    static const std::vector<HostCommand> commands = {
        {"hit", "REPORT X Y", {{"--param", "NAME=VALUE", true}, {"--page", "N"}},
            "Formats the report REPORT as lumora pages does and clicks page N (page 1 without --page) at X, Y: "
            "twips from the page's printable corner, as lumora pages gives a section's position plus its "
            "object's. Prints the object found there by its own hit test (its kind, name and text; for a map "
            "the region under the point, for a chart the element), then what the click does: its hyperlink, "
            "or the group a drill-down opens with its level, its path as lumora drill takes it and how many "
            "records it holds, or that it does nothing. A point on no object fails.",
            runHit, {}, CommandDatabases::Connects},
    };
    return commands;
}
