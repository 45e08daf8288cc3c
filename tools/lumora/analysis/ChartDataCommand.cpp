/*
 * Prints the value grid behind one chart of a report as tab-separated text. The command runs the
 * report, finds the chart by name and then fills a grid in one of three ways: from an OLAP cube,
 * from a cross-tab, or from the report's totaller. The first failing status is carried past the
 * remaining steps to one printing function, which reports it or writes the grid. The writer works
 * out the field and format behind each column, so that numbers come out rounded as the report
 * shows them.
 */
#include "tools/lumora/analysis/ChartDataCommand.h"

#include "analysis/chart/DataSourceGridRecords.h"
#include "analysis/chart/RDChartInstanceHost.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/OlapValueGridFilling.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "data/sources/source/DSDataSource.h"
#include "data/totals/DSTotalsAccess.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/analysis/OlapGridPrint.h"
#include "tools/lumora/data/DrillCommand.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/SummaryValueText.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "totals/chartgrids/DSChartGridFilling.h"
#include "totals/chartgrids/DSValueGridDefinitionView.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerNode.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The name must match exactly, case included, and the first match wins. Chart objects of another
// type are passed over by the cast.
RDChartObject* findChart(RDReportDefinition& definition, const std::string& name)
{
    for (int32_t i = 0; i < definition.getChartObjectCount(); ++i) {
        auto* chart = dynamic_cast<RDChartObject*>(definition.getChartObjectAt(i));
        if (chart && CString(chart->getName()).ToUtf8() == name)
            return chart;
    }
    return nullptr;
}

// The filled grid printed, or the failure that kept it from being filled.
int printChartGrid(const CommandArguments& arguments, uint32_t status, const DSGridValueBase& grid)
{
    // On a failure the grid may be unfilled or partly filled, so it is not read at all.
    if (status) {
        ReportHostFailure(arguments.operand(0), status);
        return 1;
    }
    // The whole text is built before anything is written, and fwrite takes its length rather than
    // relying on a terminator.
    std::string out;
    WriteChartGrid(grid, out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int runChartData(const CommandArguments& arguments)
{
    // Stays empty without --group; below, a count of 0 means the chart of the whole report.
    GroupPath path;
    if (arguments.has("--group") && !ParseDrillGroupPath(arguments.value("--group"), path))
        return ReportUsageError("--group needs group numbers from 0 separated by '/', such as 0/2, not '" +
                                TerminalSafe(arguments.value("--group")) + "'");
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    ReportRun report;
    // A nonzero result is already the exit code of the failed run and is passed on as it is.
    if (const int code = report.run(arguments.operand(0), options))
        return code;
    RDReportDefinition* definition = report.document() ? report.document()->getReportDefinition() : nullptr;
    RDChartObject* chart = definition ? findChart(*definition, arguments.operand(1)) : nullptr;
    if (!chart)
        return ReportUsageError("REPORT has no chart named '" + TerminalSafe(arguments.operand(1)) + "' (lumora info lists them)");
    // A chart on an OLAP grid takes its values from the grid's cube.
    if (auto* olap = dynamic_cast<RDOlapValueGridDefinition*>(chart->getValueGridDefinition())) {
        // This branch returns before the totaller is looked for, as the values come from the cube.
        DSChartValueGrid grid(chart);
        auto* olapGrid = dynamic_cast<RDOlapGridObject*>(olap->getGridObject());
        uint32_t status = olapGrid ? PrepareOlapGridView(*olapGrid) : ReportError(Status::NotSupported);
        // The fill runs only on a prepared view; an earlier failure is kept and not replaced by a
        // later one.
        status = status ? status : FillOlapValueGrid(*olap, {}, grid);
        return printChartGrid(arguments, status, grid);
    }
    if (path.getCount() > 0 && !ReportGroupOfPath(arguments.operand(0), report, path))
        return 1;
    DSDataSource* dataSource = report.dataSource();
    // A missing data source, a totaller of another type and an adapter without a totaller all end
    // as a null `totaller`, and so as NotSupported.
    auto* adapter = dataSource ? dynamic_cast<DSDataSourceTotallerAdapter*>(dataSource->getDataSourceTotaller())
                               : nullptr;
    const DSTotaller* totaller = adapter ? adapter->getTotaller() : nullptr;
    uint32_t status = totaller ? Status::Ok : ReportError(Status::NotSupported);
    // The chart of the named group: the output position of its first record.
    uint32_t position = 0;
    if (!status && path.getCount() > 0) {
        std::unique_ptr<DSTotallerNode> node;
        status = totaller->getNodeForPath(ToTreePath(path), node);
        // The lookup can succeed and still give no node, so the pointer needs its own test before
        // it is used.
        if (!status && !node)
            status = ReportError(Status::NotSupported);
        if (!status)
            position = node->getFirstPosition();
    }
    DSChartValueGrid grid(chart);
    auto* crossTab = dynamic_cast<RDCrossTabValueGridDefinition*>(chart->getValueGridDefinition());
    if (!status && crossTab) {
        // A null position asks for the grid of all records, which differs from a pointer to 0, the
        // group that starts at the first record. Dereferencing `dataSource` relies on the status:
        // it is Ok only when a totaller, and so a data source, was found.
        status = FillChartFromCrossTabGrid(*crossTab, *dataSource, path.getCount() > 0 ? &position : nullptr, grid);
    } else if (!status) {
        DataSourceGridRecords records(*dataSource);
        // The totaller takes a plain position, so without --group this is 0.
        status = totaller->fillValueGrid(position, grid, records);
    }
    return printChartGrid(arguments, status, grid);
}

// The field whose values fill a column of a chart's grid, and the format
// the report shows it with (none where no field object shows it).
struct ChartColumnField {
    // Both pointers are borrowed from the report definition and hold only while the report is
    // open.
    const RDFieldDefinition* field = nullptr;
    const RDFieldFormat* format = nullptr;
};

// One for each column: a group or detail chart with fewer than two "on
// change of" fields has a column a value field, else each column's first
// value is the first field's; a chart on a cross-tab charts one summary of
// the cells of the outer groups its layout takes (their totals unless
// subdivided).
std::vector<ChartColumnField> chartColumnFields(const DSGridValueBase& grid)
{
    // A negative column count would turn into a huge size, so it is raised to 0. Columns start
    // with neither field nor format, which is what the early returns below leave them with.
    std::vector<ChartColumnField> fields(static_cast<size_t>(std::max(grid.getNumberOfColumns(), 0)));
    const auto* chart = dynamic_cast<const RDChartObject*>(grid.getReportObject());
    RDValueGridDefinitionBase* definition = chart ? chart->getValueGridDefinition() : nullptr;
    if (auto* crossTabGrid = dynamic_cast<RDCrossTabValueGridDefinition*>(definition)) {
        auto* crossTab = dynamic_cast<RDCrossTabObject*>(crossTabGrid->getGridObject());
        const RDCrossTabDefinition* crossTabDefinition = crossTab ? crossTab->getCrossTabDefinition() : nullptr;
        const uint32_t layout = crossTabGrid->getLayout();
        // Layouts 1 and 3 chart by columns, 2 and 3 subdivide. The two numbers passed to
        // FindCrossTabCellFormat are then 1 and 0 for layout 0, 0 and 1 for layout 1, and 1 and 1
        // for layouts 2 and 3.
        const bool byColumns = layout == 1 || layout == 3;
        const bool subdivide = layout == 2 || layout == 3;
        const RDFieldDefinition* summary = crossTabGrid->getSummaryField();
        const RDFieldFormat* format = crossTabDefinition ? FindCrossTabCellFormat(*crossTabDefinition,
            byColumns && !subdivide ? 0 : 1, byColumns || subdivide ? 1 : 0, summary) : nullptr;
        // The grid charts a single summary, so every column gets the same field and format.
        for (ChartColumnField& column : fields)
            column = {summary, format};
        return fields;
    }
    const std::unique_ptr<DSValueGridDefinitionView> view = chart ? MakeValueGridDefinitionView(*chart) : nullptr;
    if (!view || view->getKind() == DSValueGridDefinitionView::CrossTabKind)
        return fields;
    // With one condition field and three value fields, columns 0, 1 and 2 show value fields 0, 1
    // and 2. With two condition fields the columns are the second field's groups, so all of them
    // show value field 0.
    const bool valueColumns = view->getConditionFieldCount() < 2;
    for (size_t c = 0; c < fields.size(); ++c) {
        const uint16_t index = valueColumns ? static_cast<uint16_t>(c) : 0;
        // A column past the last value field gets no field instead of reading out of range.
        const RDFieldDefinition* field = index < view->getValueFieldCount() ? view->getValueField(index) : nullptr;
        fields[c] = {field, FindShownFieldFormat(field)};
    }
    return fields;
}

} // namespace

// Appends to `out` without clearing it. The tab goes before each column, so the header starts with
// an empty cell above the row labels: columns A and B under it line up with the values of each
// row.
void WriteChartGrid(const DSGridValueBase& grid, std::string& out)
{
    const int32_t columns = grid.getNumberOfColumns();
    for (int32_t c = 0; c < columns; ++c) {
        out += '\t';
        AppendTerminalSafe(out, grid.getColumnLabel(c).ToUtf8(), Backslash::Doubled);
    }
    out += '\n';
    const std::vector<ChartColumnField> fields = chartColumnFields(grid);
    for (int32_t r = 0; r < grid.getNumberOfRows(); ++r) {
        AppendTerminalSafe(out, grid.getRowLabel(r).ToUtf8(), Backslash::Doubled);
        for (int32_t c = 0; c < columns; ++c) {
            // The index is in range because chartColumnFields sizes its result by the same column
            // count.
            const ChartColumnField& column = fields[static_cast<size_t>(c)];
            out += '\t';
            // A column without a field passes -1 as its value type, and a null format where none
            // was found.
            out += ChartNumberText(grid.getNumber(r, c, 0), column.field ? column.field->getValueType() : -1,
                column.format);
        }
        out += '\n';
    }
}

// One table built on the first call and shared by later ones. The empty braces after the handler
// declare no output file, as the grid goes to the standard output.
const std::vector<HostCommand>& ChartDataCommands()
{
    static const std::vector<HostCommand> commands = {
        { "chart-data", "REPORT NAME", { { "--param", "NAME=VALUE", true }, { "--group", "PATH" } },
            "Runs the first pass of REPORT (its parameters answered as by params, each --param giving one) and "
            "prints the value grid its totaller fills for the chart NAME (lumora info lists the charts): a header "
            "line of the series (the column labels, after an empty cell), then a line a group with its label and "
            "its value in each series, rounded as the report's field object of that value shows it (without "
            "thousands separators; two decimals where none shows it), separated by tabs. A chart with a grand "
            "total prints it "
            "first, with an empty label. With --group PATH (group numbers from 0 separated by '/', as drill takes "
            "them) the chart of that group, for a chart placed in a group section; a PATH that names no group fails as for drill. A chart on a cross-tab takes the "
            "cross-tab's grid: in a group section that group's (all records' without --group). A chart on an OLAP grid "
            "takes the grid's cube: a line a member of its first charted dimension, a series a member of the "
            "second.",
            runChartData, {}, CommandDatabases::Connects },
    };
    return commands;
}
