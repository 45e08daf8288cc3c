/*
 * Turns the cross-tab grids of one report run into tab-separated text. runCrossTab checks the
 * options, picks the object and applies the cut in a callback that runs before the first pass, so
 * that the pass already totals the cut rows. printCrossTab then walks the totaller's group tree,
 * its spilled counterpart or, where the pass totalled nothing for the object, the printings one by
 * one; the three routes end in writeGrid. Text gathers in one string that reaches standard output
 * only after the whole print succeeded. Status values travel up unchanged, and anything but zero
 * ends the walk.
 */
#include "tools/lumora/analysis/CrossTabCommand.h"

#include "analysis/crosstabobject/CrossTabGridComputation.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "data/records/DSDataContext.h"
#include "data/records/GroupNameText.h"
#include "data/sources/reading/DSSecondPassCrossTabGrids.h"
#include "data/sources/source/DSDataSource.h"
#include "data/values/DSDataValue.h"
#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDGroupOptions.h"
#include "tools/lumora/analysis/OlapGridPrint.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/SummaryValueText.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/listings/OlapGridListing.h"
#include "totals/spilled/DSSpilledDataSourceTotaller.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// How the first row grouping is cut for this printing: by the first
// summary, largest first.
struct TopOptions {
    // Zero stands for no --top. runCrossTab admits 1 to 32767, which is what lets applyTop narrow
    // the value to 16 bits.
    int32_t count = 0;
    // Zero stands for no --percent; otherwise above 0 and at most 100, and then count is zero.
    double percentage = 0.0;
    // Like others, accepted only together with a count or a percentage.
    bool ties = false;
    bool others = false;
};

// The heading of a row or column: its group's value as the group shows it.
std::string headingText(const DSGridGroup& group, const RDGroupOptions* options)
{
    // Level 0 is the total of its direction and has no grouping condition, so it is answered
    // before the group's value is read.
    if (group.getLevel() == 0)
        return "Total";
    if (group.isOthers())
        return "Others";
    DSDataValue* value = group.getValue(1);
    const RDFieldDefinition* field = value ? value->getFieldDefinition() : nullptr;
    const void* bytes = nullptr;
    // A date group is named by the first day of its period, year first.
    if (field && options && (field->getValueType() == DSValueType::Date || field->getValueType() == DSValueType::DateTime) &&
        value->getValuePointer(bytes) == Status::Ok && bytes) {
        int32_t date = 0;
        int32_t time = 0;
        // The value is read as a 32-bit day number, followed in a date-time by a 32-bit time at
        // byte 4. Copying the bytes avoids relying on the alignment of the untyped pointer.
        std::memcpy(&date, bytes, 4);
        if (field->getValueType() == DSValueType::DateTime)
            std::memcpy(&time, static_cast<const uint8_t*>(bytes) + 4, 4);
        // Here the grouping condition is applied to the record's date before it is printed. When
        // this fails, the heading falls through to the general group text below.
        if (GroupDateValue(field->getValueType(), options->getCondition(), date, time) == Status::Ok) {
            int16_t year = 0;
            uint16_t month = 0;
            uint16_t day = 0;
            DayNumberToDate(date, year, month, day);
            // Year 2024, month 3, day 1 gives 2024-03-01. Even the widest 16-bit values need only
            // 18 characters and the terminator, so 32 bytes suffice.
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", year, month, day);
            return buffer;
        }
    }
    CString text;
    // A missing value, missing options or failed formatting leaves the heading empty; the row or
    // column itself is still printed, so the cells keep their places.
    if (!value || !options || FormatGroupValueText(text, nullptr, value, nullptr, *options, nullptr) != Status::Ok)
        return "";
    return TerminalSafe(text.view());
}

// The cell's summaries, ";" between them, each rounded as the cross-tab's
// cell of those levels shows it; empty for a crossing without records.
std::string cellText(DSGridCell* cell, const DSSummaryInfoList& summaries, const RDCrossTabDefinition& definition,
    int32_t rowLevel, int32_t columnLevel)
{
    // The cast turns a null cell into null again, so writeGrid can pass nullptr for a crossing it
    // did not find.
    auto* crossTabCell = dynamic_cast<DSCrossTabGridCell*>(cell);
    if (!crossTabCell || crossTabCell->getSummaryUnion().getState() == DSSummaryUnion::Empty)
        return "";
    std::string text;
    for (uint16_t i = 0; i < summaries.getSize(); ++i) {
        const DSSummaryInfo* info = summaries.getAt(i);
        const RDFieldDefinition* field = info->getSummaryFieldDefinition();
        const void* bytes = nullptr;
        (void)cell->getValue(field, bytes);
        // The separator goes before every value but the first, in the order of the summary list:
        // values 5, 7 and 9 read 5;7;9.
        if (i > 0)
            text += ';';
        text += SummaryValueText(info->getResultType(), bytes,
            FindCrossTabCellFormat(definition, rowLevel, columnLevel, field));
    }
    return text;
}

// Appends a heading line and one line per row. Each line carries one tab per column, so with three
// columns the heading line starts with an empty field and every row has its heading and three
// cells. Nothing is appended when the grid has no summary list.
uint32_t writeGrid(DSCrossTabGrid& grid, const RDCrossTabDefinition& definition, std::string& out)
{
    const DSSummaryInfoList* summaries = grid.getSummaryInfoList();
    if (!summaries)
        return ReportError(Status::NotSupported);
    const int32_t rowLevels = definition.countRowGroupings();
    // Finds the grouping condition behind a heading, null for a total. With two row groupings, row
    // levels 1 and 2 read row conditions 0 and 1, while column level 3 reads column condition 3 -
    // 1 - 2 = 0.
    auto options = [&definition, rowLevels](const DSGridGroup& group, bool row) -> const RDGroupOptions* {
        const int32_t level = group.getLevel();
        if (level == 0)
            return nullptr;
        return row ? definition.getRowGroupCondition(level - 1) : definition.getColumnGroupCondition(level - 1 - rowLevels);
    };
    for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
        const DSGridColumn* column = grid.getColumn(c, false);
        out += '\t';
        AppendTerminalSafe(out, headingText(*column, options(*column, false)), Backslash::Doubled);
    }
    out += '\n';
    // The value grid numbers column levels after the row groupings; the
    // definition's cells number each direction from 0, the totals.
    auto columnLevel = [rowLevels](const DSGridGroup& column) {
        // With two row groupings, column levels 3 and 4 become 1 and 2, and the total's level 0
        // stays 0. Without this shift the format lookup would use the wrong cell of the
        // definition.
        const int32_t level = column.getLevel();
        return level > rowLevels ? level - rowLevels : level;
    };
    for (int32_t r = 0; r < grid.getRowCount(); ++r) {
        DSGridRow* row = grid.getRow(r, false);
        AppendTerminalSafe(out, headingText(*row, options(*row, true)), Backslash::Doubled);
        for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
            // The cell handed back counts only when its own column index is c. Otherwise the
            // crossing prints empty, with its tab kept, so that later values stay under their
            // headings.
            DSGridCell* cell = row->findCell(c);
            out += '\t';
            out += cellText(cell && cell->getColumnIndex() == c ? cell : nullptr, *summaries, definition,
                row->getLevel(), columnLevel(*grid.getColumn(c, false)));
        }
        out += '\n';
    }
    return Status::Ok;
}

// The first row grouping cut for this printing, before the pass totals
// the cross-tab.
uint32_t applyTop(RDCrossTabObject& object, const TopOptions& top)
{
    RDCrossTabDefinition* definition = object.getCrossTabDefinition();
    // Without a cut the definition stays untouched, and the report's own sorting of the groups
    // applies.
    if (top.count == 0 && top.percentage == 0.0)
        return Status::Ok;
    if (!definition || definition->countRowGroupings() == 0)
        return ReportError(Status::NotSupported);
    // Dereferenced without a test, which relies on the check above that at least one row grouping
    // exists.
    RDGroupOptions& first = *definition->getRowGroupCondition(0);
    CSDWordPairArray& keys = first.getSortKeys();
    // The report's own sort keys are dropped, because the cut keeps the leading groups of the
    // sorted order. The one key left ranks them descending by summary 0; a second key in front of
    // it would change which groups are kept.
    keys.setSize(0);
    if (!keys.addPair(RDGroupOptions::Descending, 0))
        return ReportError(Status::MemoryFull);
    // The flag is the reverse of --others: 1 discards the groups outside the cut, 0 keeps them as
    // one row.
    const int16_t discard = top.others ? 0 : 1;
    const int16_t ties = top.ties ? 1 : 0;
    // Exactly one of the two is set at this point, as runCrossTab refuses both together and the
    // case of neither has returned above.
    if (top.count > 0)
        first.setGroupSortOptions(static_cast<int16_t>(top.count), discard, ties);
    else
        first.setGroupSortPercent(top.percentage, discard, ties);
    return Status::Ok;
}

// The grid of every group of `level` below `group`, in print order; a
// group's grid after a line "Group" and its name, level by level.
uint32_t writeGroupGrids(const DSTotaller& totaller, const DSSubtotaller& group, uint16_t level,
    RDCrossTabObject& object, std::string& out)
{
    // The recursion starts at the root and stops descending at the wanted level. For level 0 that
    // is the root itself, whose single grid covers the report and gets no name line.
    if (group.getLevel() == level) {
        if (level > 0) {
            CString name;
            if (const uint32_t status = group.getGroupName(name, true))
                return status;
            out += "Group\t";
            AppendTerminalSafe(out, TerminalSafe(name.view()), Backslash::Doubled);
            out += '\n';
        }
        DSCrossTabGrid* grid = nullptr;
        // A group without records ends here, after its name line, since it has no first record by
        // which a grid could be looked up. An empty report at level 0 therefore prints nothing and
        // still succeeds.
        if (group.getRecordCount() == 0)
            return Status::Ok;
        // The totaller finds the grid by the level and the position of the group's first record.
        if (const uint32_t status = totaller.getGroupCrossTabGrid(level, group.getFirstPosition(), &object, grid))
            return status;
        if (!grid)
            return ReportError(Status::NotSupported);
        return writeGrid(*grid, *object.getCrossTabDefinition(), out);
    }
    // A group without a subgroup node adds nothing. Children are visited in index order, and the
    // first failure stops the walk.
    const DSSubgroupNode* node = group.getSubgroupNode();
    for (uint32_t i = 0; node && i < node->getChildCount(); ++i)
        if (const uint32_t status = writeGroupGrids(totaller, *node->getChild(i), level, object, out))
            return status;
    return Status::Ok;
}

// The same from a spilled totaller: the groups of the level one after the
// other by their positions, each grid read from the image.
uint32_t writeSpilledGrids(DSSpilledTotaller& totaller, uint16_t level, RDCrossTabObject& object, std::string& out)
{
    // The loop has no step of its own: position moves at the end of the body to the record after
    // the group. A group that starts at 0 and has 40 records puts the next lookup at 40.
    for (uint32_t position = 0; position < totaller.getRecordCount();) {
        std::unique_ptr<DSSpilledTotallerNode> node;
        if (const uint32_t status = totaller.getNodeForRecord(level, position, node))
            return status;
        // A node with no records would leave position where it is and repeat the same lookup
        // without end, so it is treated as an error.
        if (!node || node->getRecordCount() == 0)
            return ReportError(Status::NotSupported);
        if (level > 0) {
            std::u16string name;
            if (const uint32_t status = node->getGroupName(name))
                return status;
            out += "Group\t";
            AppendTerminalSafe(out, TerminalSafe(name), Backslash::Doubled);
            out += '\n';
        }
        DSCrossTabGrid* grid = nullptr;
        if (const uint32_t status = totaller.getGroupCrossTabGrid(level, position, &object, grid))
            return status;
        if (!grid)
            return ReportError(Status::NotSupported);
        if (const uint32_t status = writeGrid(*grid, *object.getCrossTabDefinition(), out))
            return status;
        position = node->getFirstPosition() + node->getRecordCount();
    }
    return Status::Ok;
}

// The grids of a cross-tab the first pass did not total, as formatting
// reaches them: a data context at the first record of each group the
// cross-tab prints for asks for its grid, which the document's cross-tab
// grid manager computes from the group's records and keeps.
uint32_t writePrintingGrids(DSDataSource& dataSource, RDCrossTabObject& object, std::string& out)
{
    const uint32_t records = dataSource.getRecordsSaved();
    // Each round handles one printing and then jumps past its records, so a group is printed once
    // however many records it has.
    for (uint32_t position = 0; position < records;) {
        DSCrossTabPrinting printing;
        if (const uint32_t status = FindCrossTabPrinting(dataSource, object, position, printing))
            return status;
        // The last name is the innermost group's. A printing at level 0, or one without names,
        // gets no name line.
        if (printing.level > 0 && !printing.groupNames.empty()) {
            out += "Group\t";
            AppendTerminalSafe(out, TerminalSafe(printing.groupNames.back().view()), Backslash::Doubled);
            out += '\n';
        }
        // The context is what ties the request to a printing: its record must stand on position
        // before the grid is asked for. A fresh one is made for each group.
        auto record = std::make_shared<DSContextRecord>(&dataSource);
        record->setIndex(position);
        DSDataContext context(record, &dataSource, nullptr, nullptr);
        CSObject* handed = nullptr;
        if (const uint32_t status = context.getCrossTabGrid(&object, handed))
            return status;
        auto* grid = dynamic_cast<DSCrossTabGrid*>(handed);
        if (!grid)
            return ReportError(Status::NotSupported);
        if (const uint32_t status = writeGrid(*grid, *object.getCrossTabDefinition(), out))
            return status;
        // A printing with first record 12 and 5 records leads to 17. The test below demands real
        // progress, so an empty printing, or a sum that wraps around, ends with an error and not
        // in an endless loop.
        const uint32_t next = printing.firstRecord + printing.recordCount;
        if (next <= position)
            return ReportError(Status::NotSupported);
        position = next;
    }
    return Status::Ok;
}

// Prints the grids the report's totaller computed for `object` during the
// first pass, in memory or spilled; a cross-tab the pass did not total
// prints the grids its printings compute.
uint32_t printCrossTab(ReportRun& report, RDCrossTabObject& object, std::string& out)
{
    DSDataSource* dataSource = report.dataSource();
    // May be null when no totaller was made. Both casts below then give null too, and the call
    // ends in writePrintingGrids.
    DSDataSourceTotaller* made = dataSource ? dataSource->getDataSourceTotaller() : nullptr;
    if (!dataSource || !object.getCrossTabDefinition())
        return ReportError(Status::NotSupported);
    uint16_t level = 0;
    if (auto* spilled = dynamic_cast<DSSpilledDataSourceTotaller*>(made)) {
        DSSpilledTotaller* totaller = spilled->getSpilledTotaller();
        if (!totaller)
            return ReportError(Status::NotSupported);
        // The lookup also fills in level, the group level whose groups each own a grid. When it
        // finds nothing, the pass did not total this cross-tab, and its grids are computed from
        // the records instead.
        if (!totaller->getTotallerInfo()->findCrossTabLevel(&object, level))
            return writePrintingGrids(*dataSource, object, out);
        return writeSpilledGrids(*totaller, level, object, out);
    }
    auto* adapter = dynamic_cast<DSDataSourceTotallerAdapter*>(made);
    const DSTotaller* totaller = adapter ? adapter->getTotaller() : nullptr;
    // The order of the tests matters: the totaller must be known to exist before its info is asked
    // for the level.
    if (!totaller || !totaller->getTotallerInfo()->findCrossTabLevel(&object, level))
        return writePrintingGrids(*dataSource, object, out);
    if (!totaller->getRoot())
        return ReportError(Status::NotSupported);
    return writeGroupGrids(*totaller, *totaller->getRoot(), level, object, out);
}

// The cross-tab named `wanted` (the first without a name).
RDCrossTabObject* findCrossTab(RDReportDocument& document, const std::string& wanted)
{
    RDReportDefinition* definition = document.getReportDefinition();
    // Without a definition the loop does not run and the result is null. Names are compared
    // exactly, as UTF-8, and of several equal names the first in the definition's order wins.
    for (int32_t i = 0; definition && i < definition->getCrossTabObjectCount(); ++i) {
        auto* crossTab = dynamic_cast<RDCrossTabObject*>(definition->getCrossTabObjectAt(i));
        if (crossTab && (wanted.empty() || CString(crossTab->getName()).ToUtf8() == wanted))
            return crossTab;
    }
    return nullptr;
}

// The option checks come first, so a usage error is reported before the report is run.
int runCrossTab(const CommandArguments& arguments)
{
    TopOptions top;
    if (arguments.has("--top")) {
        const std::string text = arguments.value("--top");
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // Text after the number, as in 5x, leaves end on the x and is refused. A number too large
        // for long is clamped by strtol and so still falls outside the range.
        if (text.empty() || *end != '\0' || value < 1 || value > 32767)
            return ReportUsageError("--top needs a whole number from 1 to 32767, not '" + text + "'");
        top.count = static_cast<int32_t>(value);
    }
    if (arguments.has("--percent")) {
        const std::string text = arguments.value("--percent");
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // The range test is negated as a whole so that nan, which strtod accepts, is refused too:
        // each comparison with it is false.
        if (text.empty() || *end != '\0' || !(value > 0.0 && value <= 100.0))
            return ReportUsageError("--percent needs a number above 0 and at most 100, not '" + text + "'");
        if (top.count > 0)
            return ReportUsageError("--top and --percent cut the rows in two ways; give one");
        top.percentage = value;
    }
    top.ties = arguments.has("--ties");
    top.others = arguments.has("--others");
    if ((top.ties || top.others) && top.count == 0 && top.percentage == 0.0)
        return ReportUsageError("--ties and --others go with --top or --percent");
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    const std::string& file = arguments.operand(0);
    const std::string wanted = arguments.operands().size() > 1 ? arguments.operand(1) : std::string();
    // Both pointers are set by the callback during the run and read after it. At most one is set,
    // since the OLAP grid is looked for only when no cross-tab matches.
    RDCrossTabObject* chosen = nullptr;
    RDOlapGridObject* olapGrid = nullptr;
    // The cut has to be made here, as the totals are computed in the pass that follows. Finding
    // neither object still returns Ok; that case is reported after the run, with the name that was
    // asked for.
    options.beforePass = [&](RDReportDocument& document) -> uint32_t {
        chosen = findCrossTab(document, wanted);
        olapGrid = chosen ? nullptr : FindOlapGrid(document.getReportDefinition(), wanted);
        // A cut works on a cross-tab's row grouping, so a run that would print an OLAP grid with
        // one is refused before the pass.
        if (olapGrid && (top.count > 0 || top.percentage > 0.0))
            return ReportError(Status::NotSupported);
        return chosen ? applyTop(*chosen, top) : Status::Ok;
    };
    ReportRun report;
    if (const int code = report.run(file, options))
        return code;
    if (!chosen && !olapGrid) {
        std::fprintf(stderr, "lumora: crosstab: %s has no cross-tab or OLAP grid%s%s\n", TerminalSafe(file).c_str(),
            wanted.empty() ? "" : " named ", TerminalSafe(wanted).c_str());
        return 1;
    }
    std::string out;
    const uint32_t printed =
        chosen ? printCrossTab(report, *chosen, out) : PrintOlapGrid(*report.document(), *olapGrid, out);
    if (const uint32_t status = printed) {
        ReportHostFailure(file, status);
        return 1;
    }
    // Written by length and not as a format string, so percent signs in headings come out as they
    // are.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace

uint32_t ComputeRunCrossTabGrid(ReportRun& report, RDCrossTabObject& object, DSCrossTabGrid*& grid)
{
    // Cleared first, so that the early return below leaves the caller with null and not with an
    // old pointer.
    grid = nullptr;
    DSDataSource* dataSource = report.dataSource();
    if (!dataSource)
        return ReportError(Status::NotSupported);
    return ComputeCrossTabGrid(object, *dataSource, grid);
}

const std::vector<HostCommand>& CrossTabCommands()
{
    // Built on the first call and kept for the life of the program, which keeps the returned
    // reference valid.
    static const std::vector<HostCommand> commands = {
        { "crosstab", "REPORT [NAME]",
            { { "--param", "NAME=VALUE", true }, { "--top", "N" }, { "--percent", "P" }, { "--ties" }, { "--others" } },
            "Runs the first pass of REPORT (its parameters answered as by params, each --param giving one), in "
            "which the report's groups total its cross-tab NAME (the first one without NAME), and prints the grid "
            "tab separated: a line of the column headings, then a line per row with its heading and its cells, the "
            "column totals in the last column and the row totals in the line \"Total\" at the end. A cross-tab in "
            "a group section has a grid per group, each after a line \"Group\" and the group's name; so has a cross-tab "
            "in the details section, which no group totals while the records are read: each grid is totalled from "
            "its group's records when it is first asked for (of the innermost group). A cell holds the "
            "values of the cross-tab's summaries, each rounded as the cross-tab's cell shows it (without thousands "
            "separators), separated by ';', and is empty where no record falls. With --top "
            "N only the N row groups of the largest first summary are kept (of the outer row grouping), with "
            "--percent P those that make up P percent of it; --ties keeps the groups equal to the last one kept, "
            "--others shows the rest as one row \"Others\". Without a cross-tab of that name, the OLAP grid NAME "
            "(the first one without NAME) is printed from its cube, with the members the grid keeps selected (all "
            "of a dimension it selects all of): a line of the columns' member paths, then a "
            "line per row with its member path (after its outer dimensions' member path) and the cube's values "
            "with two decimals, empty where the cube has none; --top and --percent do not apply to it.",
            runCrossTab, {}, CommandDatabases::Connects },
    };
    return commands;
}
