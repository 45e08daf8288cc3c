/*
 * Makes, describes and draws graph files through the chart engine module. Each command checks its
 * numbers and operands first, then opens a bridge, gets a graph from it (new or loaded from a
 * file), works on that graph and frees it through the same bridge. Commands that write a file pass
 * WriteBeside a callback that saves or exports to the path it is given. Strings and structures
 * reach the engine as words made by WordOf, so the buffers behind them must live through the call.
 */
#include "tools/lumora/analysis/ChartCommands.h"

#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "chartbridge/exports/ChartLibraryLoading.h"
#include "platform/base/Utf.h"
#include "tools/lumora/host/EngineFolders.h"
#include "tools/lumora/host/TerminalText.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace chartengine;

namespace {

// The most series and groups a graph made here takes.
constexpr size_t MaxCommandSheet = 1000;

// The chart engine's folder: "chartengine" in the first engine folder that has it.
void chooseChartEngineFolder()
{
    // The first folder holding the module wins, so the order of EngineFolders is the priority. The
    // error code overload keeps an unreadable folder from throwing; it counts as one without the
    // module. With no match the folder setting is left as it was.
    for (const std::string& folder : EngineFolders()) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "chartengine";
        std::error_code ignored;
        if (std::filesystem::exists(candidate / "chartengine.so", ignored)) {
            SetChartEngineFolder(FromUtf8(candidate.string()));
            return;
        }
    }
}

// A bridge with the engine loaded, or null (reported).
std::unique_ptr<DSChartBridge> openBridge()
{
    // Must come before init, so that the module is looked for in the chosen folder.
    chooseChartEngineFolder();
    auto bridge = std::make_unique<DSChartBridge>(nullptr);
    (void)bridge->init();
    // The result of init is dropped because this check decides whether the engine can be used; the
    // message names the folder that was tried.
    if (!bridge->engineAvailable()) {
        ReportCommandError("the chart engine module cannot be loaded from %s",
            TerminalSafe(ToUtf8(ChartEngineFolder())).c_str());
        return nullptr;
    }
    return bridge;
}

// Accepts a text only when all of it is one finite number. `value` may be overwritten even when
// the result is false, so callers must not use it then.
bool parseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an earlier failure would
    // otherwise reject a good number.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // "12x" fails as `end` stops at the x, "1e999" by errno, and "inf" or "nan", which strtod
    // accepts, by isfinite.
    return errno == 0 && end && *end == 0 && std::isfinite(value);
}

// Keeps empty parts, so positions survive: "10,,25" gives "10", "" and "25", and "10," gives "10"
// and "". An empty text gives one empty part, so the result has at least one element.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// "10,40,25;30,20,35": series separated by ';', their values by ','; an
// empty value leaves its cell empty.
bool parseSheet(const std::string& text, std::vector<std::vector<std::pair<bool, double>>>& sheet)
{
    for (const std::string& row : split(text, ';')) {
        std::vector<std::pair<bool, double>> values;
        for (const std::string& cell : split(row, ',')) {
            double value = 0;
            // An empty cell skips the parse and is stored as false with 0, which keeps the later
            // cells in their groups: "30,,35" still has 35 in group 2, counted from 0.
            if (!cell.empty() && !parseNumber(cell, value)) {
                ReportCommandError("the value '%s' is no number", TerminalSafe(cell).c_str());
                return false;
            }
            values.emplace_back(!cell.empty(), value);
        }
        sheet.push_back(std::move(values));
    }
    // Exactly 1000 is allowed. The limit on both dimensions also keeps the int16_t casts in
    // runChartNew within range.
    if (sheet.size() > MaxCommandSheet) {
        ReportCommandError("more than %zu series", MaxCommandSheet);
        return false;
    }
    for (const auto& row : sheet) {
        if (row.size() > MaxCommandSheet) {
            ReportCommandError("more than %zu groups", MaxCommandSheet);
            return false;
        }
    }
    return true;
}

// Checks the type, the values and the target file before loading the engine, so wrong input fails
// without a graph having been made.
int runChartNew(const CommandArguments& arguments)
{
    const std::string& file = arguments.operand(0);
    int32_t family = 0, code = 0;
    if (arguments.has("--type")) {
        const std::vector<std::string> parts = split(arguments.value("--type"), ',');
        double first = 0, second = 0;
        // The bounds come before the casts below, as converting a double outside the range of
        // int32_t is undefined. Without --type both numbers stay 0.
        if (parts.size() != 2 || !parseNumber(parts[0], first) || !parseNumber(parts[1], second)
            || std::fabs(first) > 1000 || std::fabs(second) > 10000) {
            return ReportUsageError("the type '" + TerminalSafe(arguments.value("--type"))
                + "' is no FAMILY,CODE pair, as 0,0 for side-by-side bars");
        }
        family = static_cast<int32_t>(first);
        code = static_cast<int32_t>(second);
    }
    std::vector<std::vector<std::pair<bool, double>>> sheet;
    if (!parseSheet(arguments.operand(1), sheet))
        return 1;
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) {
        ReportCommandError("%s exists already", TerminalSafe(file).c_str());
        return 1;
    }
    auto bridge = openBridge();
    if (!bridge)
        return 1;
    const ChartWord graph = bridge->newGraph();
    if (!graph) {
        ReportCommandError("the chart engine made no graph");
        return 1;
    }
    // From here on a failure sets `result` instead of returning, so that the graph is freed on
    // every path.
    int result = 0;
    if (!bridge->setGraphType(family, code)) {
        ReportCommandError("no chart type has family %d and code %d", family, code);
        result = 1;
    }
    if (result == 0) {
        size_t groups = 0;
        // The longest series sets the width: "10,40,25;30,20" makes 2 rows by 3 groups, and the
        // last cell of the second row is not set.
        for (const auto& row : sheet)
            groups = std::max(groups, row.size());
        uint8_t info[DataInfoSize] = {};
        // Read first, so that only the two sizes are replaced and the other fields go back as the
        // engine gave them.
        GetGraphDataInfo(graph, WordOf(info));
        WriteWordLE(info, DataInfoRows, static_cast<int16_t>(sheet.size()));
        WriteWordLE(info, DataInfoGroups, static_cast<int16_t>(groups));
        (void)SetGraphDataInfo(graph, WordOf(info));
        for (size_t row = 0; row < sheet.size(); ++row) {
            for (size_t group = 0; group < sheet[row].size(); ++group) {
                // An empty value is left out rather than written as 0, which would chart as a real
                // value.
                if (sheet[row][group].first)
                    (void)SetGraphRowColData(graph, static_cast<ChartWord>(row), static_cast<ChartWord>(group),
                        sheet[row][group].second);
            }
        }
    }
    if (result == 0 && arguments.has("--title")) {
        const std::u16string title = FromUtf8(arguments.value("--title"));
        (void)SetGraphTitle(graph, WordOf(title.c_str()));
    }
    if (result == 0) {
        // The callback must save to the path it is handed, not to `file`; its result tells
        // WriteBeside whether the engine succeeded.
        const bool written = WriteBeside(file, false, [&](const std::string& path) {
            const std::u16string wide = FromUtf8(path);
            return ChartSucceeded(Save_TIFFGraphPath(graph, WordOf(wide.c_str()), 0, 0, 0));
        });
        result = written ? 0 : 1;
    }
    (void)bridge->freeGraph(graph);
    return result;
}

// The graph of a file, attached to the bridge; 0 (reported) when it does not load.
ChartWord loadGraph(DSChartBridge& bridge, const std::string& file)
{
    const std::u16string wide = FromUtf8(file);
    // The caller must free a graph it gets from here. Attaching it to the bridge makes the
    // bridge's later queries, such as readGraphType, speak of this graph.
    const ChartWord graph = Load_TIFFGraphPath(WordOf(wide.c_str()), 0, 0);
    if (!graph)
        ReportCommandError("%s is not a graph file the chart engine reads", TerminalSafe(file).c_str());
    else
        (void)bridge.setGraph(graph);
    return graph;
}

int runChartInfo(const CommandArguments& arguments)
{
    auto bridge = openBridge();
    if (!bridge)
        return 1;
    const ChartWord graph = loadGraph(*bridge, arguments.operand(0));
    if (!graph)
        return 1;
    int32_t family, code;
    (void)bridge->readGraphType(family, code);
    int16_t type[2] = {};
    (void)bridge->getGraphAttribute(attr::GraphType, type);
    std::printf("type: family %d, code %d (engine type %d, %d)\n", family, code, type[0], type[1]);
    uint8_t info[DataInfoSize] = {};
    GetGraphDataInfo(graph, WordOf(info));
    // These counts are how much of the sheet holds values, which can be less than the sheet size
    // read from the data info above.
    int16_t series = 0, groups = 0;
    (void)GetSGCount(graph, 0, WordOf(&series), WordOf(&groups));
    std::printf("sheet: %d rows by %d groups, values in %d series and %d groups\n", ReadWordLE(info, DataInfoRows),
        ReadWordLE(info, DataInfoGroups), series, groups);
    // Zeroed, so the title prints as empty if the engine writes nothing.
    char16_t title[300] = {};
    (void)GetGraphTitle(graph, WordOf(title));
    std::printf("title: %s\n", TerminalSafe(ToUtf8(title)).c_str());
    std::printf("legend: %s\n", bridge->graphWord(attr::ShowLegend) ? "shown" : "hidden");
    for (int16_t index = 0; index < series; ++index) {
        const COLORREF colour = bridge->elementColour(ChartElement{objects::Riser, index, NoIndex});
        // Zero stands for no colour of its own. Any other value prints as a decimal COLORREF,
        // whose low byte is red, so 255 is pure red.
        std::printf("series %d colour: %s\n", index, colour ? std::to_string(colour).c_str() : "palette");
    }
    (void)bridge->freeGraph(graph);
    return 0;
}

int runChartDraw(const CommandArguments& arguments)
{
    double width = 640, height = 480;
    // A size that was not given keeps its default and passes the range test. The test precedes the
    // casts to ChartWord, so 640.5 becomes 640 and nothing above 8192 gets there.
    if ((arguments.has("--width") && !parseNumber(arguments.value("--width"), width))
        || (arguments.has("--height") && !parseNumber(arguments.value("--height"), height)) || width < 1
        || height < 1 || width > 8192 || height > 8192) {
        return ReportUsageError("the width and height are pixels from 1 to 8192");
    }
    auto bridge = openBridge();
    if (!bridge)
        return 1;
    const ChartWord graph = loadGraph(*bridge, arguments.operand(0));
    if (!graph)
        return 1;
    // Operand 0 was loaded as the graph; only operand 1 is written.
    const bool written = WriteBeside(arguments.operand(1), true, [&](const std::string& path) {
        const std::u16string wide = FromUtf8(path);
        return ChartSucceeded(ExportPNG(graph, WordOf(wide.c_str()), static_cast<ChartWord>(width),
            static_cast<ChartWord>(height), 0, 0));
    });
    (void)bridge->freeGraph(graph);
    return written ? 0 : 1;
}

// Unlike runChartNew it takes the type as a required operand and fills in no values: the graph is
// saved as applyGraphType leaves it.
int runChartTemplate(const CommandArguments& arguments)
{
    const std::vector<std::string> parts = split(arguments.operand(0), ',');
    double first = 0, second = 0;
    // The size check comes first in the chain, since parts[1] exists only when a comma was given.
    if (parts.size() != 2 || !parseNumber(parts[0], first) || !parseNumber(parts[1], second) || std::fabs(first) > 1000
        || std::fabs(second) > 10000) {
        ReportCommandError("the type '%s' is no FAMILY,CODE pair, as 0,0 for side-by-side bars",
            TerminalSafe(arguments.operand(0)).c_str());
        return 1;
    }
    const std::string& file = arguments.operand(1);
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) {
        ReportCommandError("%s exists already", TerminalSafe(file).c_str());
        return 1;
    }
    auto bridge = openBridge();
    if (!bridge)
        return 1;
    const ChartWord graph = bridge->newGraph();
    if (!graph) {
        ReportCommandError("the chart engine made no graph");
        return 1;
    }
    const int32_t family = static_cast<int32_t>(first);
    const int32_t colourMode = arguments.has("--black-and-white") ? 1 : 0;
    bridge->applyGraphType(family, static_cast<int32_t>(second), colourMode);
    // The name follows from family and colour mode alone, so two codes of one family print the
    // same template.
    std::printf("template: %s\n", ToUtf8(DSChartBridge::templateName(family, colourMode)).c_str());
    const bool written = WriteBeside(file, false, [&](const std::string& path) {
        const std::u16string wide = FromUtf8(path);
        return ChartSucceeded(Save_TIFFGraphPath(graph, WordOf(wide.c_str()), 0, 0, 0));
    });
    (void)bridge->freeGraph(graph);
    return written ? 0 : 1;
}

} // namespace

// Built once on the first call, so the returned reference stays valid. Operand numbers in
// CommandOutput count from 0: `chart draw` writes operand 1 and reads operand 0, while `chart
// info` names no output.
const std::vector<HostCommand>& ChartCommands()
{
    static const std::vector<HostCommand> commands = {
        {"chart new", "FILE VALUES", {{"--type", "FAMILY,CODE"}, {"--title", "TEXT"}},
            "Makes the graph file FILE (never over an existing file) with the chart engine, holding VALUES (series "
            "separated by ';', their values by ','; an empty value leaves its cell empty): of the chart type "
            "FAMILY,CODE as the report model numbers them (0,0 side-by-side bars, 1,10 lines, 3,30 a pie; 0,0 when "
            "not given), with the title TEXT.",
            runChartNew, CommandOutput{.operand = 0}},
        {"chart info", "FILE", {},
            "Prints the chart type of the graph file FILE as family and code and as the engine's type, the size of its "
            "data sheet and how much of it holds values, its title, whether it shows its legend, and the colour of "
            "each series that has one of its own.",
            runChartInfo},
        {"chart draw", "FILE PNG", {{"--width", "PIXELS"}, {"--height", "PIXELS"}},
            "Draws the graph file FILE with the chart engine into the picture PNG, 640 by 480 pixels unless given.",
            runChartDraw, CommandOutput{.operand = 1, .inputs = {0}}},
        {"chart template", "FAMILY,CODE FILE", {{"--black-and-white"}},
            "Makes the graph file FILE (never over an existing file) the way a new chart of the type FAMILY,CODE "
            "starts: from the template its family chooses (printed), in colour or, with --black-and-white, in black "
            "and white, with the type's defaults set.",
            runChartTemplate, CommandOutput{.operand = 1}},
    };
    return commands;
}
