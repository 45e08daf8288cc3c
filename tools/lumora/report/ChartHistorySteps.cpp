/*
 * Runs the chart steps of a history script by turning their words into undoable document commands.
 * RunChartStep picks the step by its first word; runType prepares a changed copy of a chart's
 * graph, and runInsert prepares a value grid and a style for a new chart. Both check their words
 * before building anything and end in ExecuteHistoryCommand, which receives the command and the
 * outcome. Bad words or names leave an explanation in `problem`, while engine and memory failures
 * come back as a status.
 */
#include "tools/lumora/report/ChartHistorySteps.h"

#include "analysis/chart/ChartGraphHolder.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "commands/analysis/RDChangeChartTemplateCommand.h"
#include "commands/analysis/RDInsertChartObjectCommand.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSChartInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <memory>
#include <new>

namespace {

using Words = std::vector<std::string>;

// The chart's size when it is inserted: four inches by two.
constexpr int32_t InsertedChartWidth = 5760;
// Both sizes are in twips, 1440 to the inch: 2880 is two inches and 5760 is four.
constexpr int32_t InsertedChartHeight = 2880;

uint32_t refuseChart(std::string& problem)
{
    return RefuseHistoryStep(problem, std::string("chart takes ") + ChartStepOperands);
}

// "FAMILY,CODE" of two whole numbers below 100 and 1000.
bool readChartType(const std::string& word, uint32_t& family, uint32_t& code)
{
    // "3,12" gives family 3 and code 12. The outputs are written only after both halves are
    // accepted, so a refused word leaves them as they were.
    const size_t comma = word.find(',');
    int32_t first = 0;
    int32_t second = 0;
    if (comma == std::string::npos || !ReadHistoryNumber(word.substr(0, comma), 0, 99, first)
        || !ReadHistoryNumber(word.substr(comma + 1), 0, 999, second))
        return false;
    family = static_cast<uint32_t>(first);
    code = static_cast<uint32_t>(second);
    return true;
}

// The chart engine's type dialog, without its window: a copy of the
// chart's graph takes the new type, the rest of the chart's look kept.
uint32_t runType(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome, std::string& problem)
{
    uint32_t family = 0;
    uint32_t code = 0;
    if (words.size() != 3 || !readChartType(words[2], family, code))
        return refuseChart(problem);
    // The cast yields null both for a name that was not found and for an object that is no chart,
    // so the two cases share one message.
    auto* chart = dynamic_cast<RDChartObject*>(FindHistoryObject(document, words[1]));
    RDChartStyle* style = chart ? chart->getStyle() : nullptr;
    if (!style)
        return RefuseHistoryStep(problem, "the report has no chart " + words[1]);
    DSChartInterface* bridge = document.getChartInterface();
    if (!bridge)
        return ReportError(Status::NotSupported);
    // The type is tried on a clone, which leaves the chart's own graph as it is until the command
    // runs.
    const ChartGraphHandle copy = bridge->cloneGraph(style->getGraphHandle());
    if (!copy)
        return ReportError(Status::MemoryFull);
    auto* holder = new (std::nothrow) ChartGraphHolder(copy, bridge);
    if (!holder) {
        // Without a holder nothing else would release the copied graph, so this path does it by
        // hand.
        bridge->releaseGraph(copy);
        return ReportError(Status::MemoryFull);
    }
    // The style belongs to the chart in the document, so it carries the new type just while
    // applyStyle reads it and then gets its old type back. For a chart of type 0,0 changed to
    // 3,12, the copy is styled as 3,12 and the style reads 0,0 again before the command is made.
    const uint32_t keptFamily = style->graphType;
    const uint32_t keptCode = style->graphSubtype;
    style->graphType = family;
    style->graphSubtype = code;
    // applyStyle takes no graph handle, so the copy has to be made the current graph first.
    bridge->setCurrentGraph(copy);
    bridge->applyStyle(*style);
    style->graphType = keptFamily;
    style->graphSubtype = keptCode;
    return ExecuteHistoryCommand(document, new (std::nothrow) RDChangeChartTemplateCommand(&document, chart, holder),
        outcome);
}

// The sum of the field by the group, as a group chart's value grid.
uint32_t groupGrid(RDReportDefinition& definition, const Words& words, std::unique_ptr<RDValueGridDefinitionBase>& grid,
    std::string& problem)
{
    int32_t group = 0;
    auto* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    // The script counts groups from 1 and the definition from 0, hence the group - 1 below: GROUP
    // 1 is pair 0. In a report without groups the range 1 to 0 is empty, so no number is accepted.
    if (!ReadHistoryNumber(words[5], 1, definition.getNGroups(), group) || !fields)
        return RefuseHistoryStep(problem, "chart insert: GROUP is a group of the report, from 1");
    RDGroupAreaPair* pair = definition.getGroupAreaPair(group - 1);
    RDFieldDefinition* field = nullptr;
    // The lookup has to report success and also deliver a field; either one missing refuses the
    // step.
    if (fields->findFieldByFormulaName(CString::FromUtf8(words[6]), field) || !field)
        return RefuseHistoryStep(problem, "chart insert: the report has no field " + words[6]);
    RDSummaryFieldDefinition* sum = nullptr;
    if (const uint32_t status = fields->createSummaryField(pair, field, RDSummaryFieldDefinition::SumOperation,
            nullptr, 0, sum, 0, 0, 0))
        return status;
    auto made = std::unique_ptr<RDGroupValueGridDefinition>(new (std::nothrow) RDGroupValueGridDefinition(&definition));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->addGroup(pair->getGroupOptions()))
        return status;
    made->addSummaryField(sum);
    // The caller's grid is set only here, once the group and the sum are both in it; an earlier
    // return leaves it empty.
    grid = std::move(made);
    return 0;
}

uint32_t runInsert(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome, std::string& problem)
{
    RDReportDefinition& definition = *document.getReportDefinition();
    // The word count is checked before words[1] is read. With too few words the section stays
    // null, and the condition below then stops before it reaches words[2] and words[3].
    RDSection* section = words.size() >= 6 ? FindHistorySection(document, words[1]) : nullptr;
    int32_t x = 0;
    int32_t y = 0;
    // The two forms differ in length as well as in keyword: group needs GROUP and FIELD, seven
    // words in all, and crosstab needs one NAME, six in all.
    const bool byGroup = words.size() == 7 && words[4] == "group";
    const bool byCrossTab = words.size() == 6 && words[4] == "crosstab";
    if (!section || !ReadHistoryNumber(words[2], 0, HistoryMaximumTwips, x)
        || !ReadHistoryNumber(words[3], 0, HistoryMaximumTwips, y) || (!byGroup && !byCrossTab))
        return refuseChart(problem);
    std::unique_ptr<RDValueGridDefinitionBase> grid;
    if (byGroup) {
        if (const uint32_t status = groupGrid(definition, words, grid, problem))
            return status;
    } else {
        auto* crossTab = dynamic_cast<RDCrossTabObject*>(FindHistoryObject(document, words[5]));
        if (!crossTab)
            return RefuseHistoryStep(problem, "the report has no cross-tab " + words[5]);
        grid.reset(new (std::nothrow) RDCrossTabValueGridDefinition(&definition, crossTab, 0, 0, 0));
        if (!grid)
            return ReportError(Status::MemoryFull);
    }
    // A bar chart, as the chart expert starts one.
    auto* style = new (std::nothrow) RDChartStyle(&definition);
    if (!style)
        return ReportError(Status::MemoryFull);
    style->graphType = 0;
    style->graphSubtype = 0;
    // Comes after the type is set, because the defaults applied are those of the type the style
    // holds.
    style->applyTypeDefaults();
    // X and Y give the top left corner: 1440 and 720 place the chart from there to 7200 and 3600.
    const RECT placed{x, y, x + InsertedChartWidth, y + InsertedChartHeight};
    auto* command = new (std::nothrow) RDInsertChartObjectCommand(&document, grid.get(), style, section, placed, 0);
    if (!command) {
        // The style is a raw pointer and has to be deleted here, while the grid is still owned by
        // its unique_ptr and goes with it.
        delete style;
        return ReportError(Status::MemoryFull);
    }
    // Given up only now that the command exists and holds the grid; releasing it earlier would
    // leak it if the allocation failed, and keeping it would delete it under the command.
    grid.release();
    return ExecuteHistoryCommand(document, command, outcome);
}

} // namespace

uint32_t RunChartStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    // An empty step matches neither word and is refused with the list of operands.
    if (!words.empty() && words[0] == "type")
        return runType(document, words, outcome, problem);
    if (!words.empty() && words[0] == "insert")
        return runInsert(document, words, outcome, problem);
    return refuseChart(problem);
}
