/*
 * Runs the chart expert sheet on a separate style, then turns its result into one command that the
 * document executes. The kind of the selected object decides the path: a chart is changed through
 * a copy of its style, and anything else, null included, goes to the insert path as the object to
 * base a new chart on. Both paths keep one order: initialize the sheet, choose its start page, run
 * it, fetch the grid and placement, describe them, build the command. Only a command that
 * succeeded sets the changed flag.
 */
#include "tools/lumora/design/ChartExpertDialog.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "commands/analysis/RDChangeChartObjectCommand.h"
#include "commands/analysis/RDInsertChartObjectCommand.h"
#include "designer/experts/VChartExpertDataPage.h"
#include "designer/experts/VChartExpertSheet.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <memory>
#include <new>
#include <string>

namespace {

const char* const chartExpertLayoutNames[] = {"advanced", "group", "cross-tab", "olap"};

// The first section of the area the expert chose: the report's (level 0)
// or group n's, header or footer.
RDSection* chartExpertSection(const RDReportDefinition& definition, uint16_t level, bool header)
{
    // With three groups, level 3 takes group area pair 2, since those count from 0, and level 4
    // gives null. The cast gives the branches a common pointer type.
    RDAreaPair* pair = level == 0 ? definition.getReportAreaPair()
        : level <= definition.getNGroups() ? static_cast<RDAreaPair*>(definition.getGroupAreaPair(level - 1))
                                           : nullptr;
    RDArea* area = pair ? pair->getArea(header) : nullptr;
    // An area without sections gives null as well, so callers have to expect no section.
    return area && area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
}

void describeChartExpertResult(VChartExpertSheet& sheet, uint16_t level, int16_t inHeader, DesignOutcome& outcome)
{
    VChartExpertDataPage& page = *sheet.getDataPage();
    const int32_t layout = page.getLayout();
    // A layout outside 0 to 3 prints as a question mark instead of indexing past the four names.
    outcome.chosen.push_back(std::string("layout: ") + (layout >= 0 && layout < 4 ? chartExpertLayoutNames[layout] : "?"));
    outcome.chosen.push_back("placement: " + std::to_string(level) + (inHeader ? " header" : " footer"));
    for (int32_t k = 0; k < page.getOnChangeCount(); ++k)
        outcome.chosen.push_back("on change of: " + TerminalSafe(page.getOnChangeName(k).ToUtf8()));
    const CString values = page.getValuesDescription();
    if (!values.IsEmpty())
        outcome.chosen.push_back("show: " + TerminalSafe(values.ToUtf8()));
    outcome.chosen.push_back("graph type: " + std::to_string(sheet.getStyle()->graphType));
}

void noteChartExpertUndo(RDReportDocument& document, DesignOutcome& outcome)
{
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
}

// Releases a chart style's reference at the end of the run.
struct ChartExpertStyleHold {
    // A null style is accepted, so the result of a failed allocation can be held first and tested
    // afterwards.
    explicit ChartExpertStyleHold(RDChartStyle* held) : style(held)
    {
        if (style)
            style->addReference();
    }
    ~ChartExpertStyleHold()
    {
        if (style)
            style->release();
    }
    // A copy would release a reference it had not added.
    ChartExpertStyleHold(const ChartExpertStyleHold&) = delete;
    ChartExpertStyleHold& operator=(const ChartExpertStyleHold&) = delete;
    RDChartStyle* style;
};

// Opens the sheet on the page --page names (Data, Type, Axes, Options or
// Text, as the chart shows them); false after the error of a page it lacks.
bool chooseChartExpertPage(VChartExpertSheet& sheet, const std::string& name)
{
    if (name.empty())
        return true;
    std::string present;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        auto* page = dynamic_cast<CSPropertyPage*>(sheet.GetPage(i));
        if (!page)
            continue;
        // The data page is matched as "Data" whatever its caption says. The comparison is exact,
        // case included.
        const std::string caption = page == sheet.getDataPage() ? std::string("Data") : page->m_strCaption.ToUtf8();
        if (caption == name) {
            sheet.m_startPageId = page->m_templateId;
            return true;
        }
        present += (present.empty() ? "" : ", ") + caption;
    }
    ReportCommandError("the chart expert on this chart has no page '%s'; its pages: %s", TerminalSafe(name).c_str(),
        present.c_str());
    return false;
}

int changeChart(RDReportDocument& document, RDChartObject& chart, const std::string& page, DesignOutcome& outcome)
{
    RDReportDefinition& definition = *document.getReportDefinition();
    // The sheet gets this copy and not the chart's own style, so leaving without OK drops the
    // edits with the copy. It is declared before the sheet, so an early return destroys the sheet
    // first.
    std::unique_ptr<RDChartStyle> style(new (std::nothrow) RDChartStyle(*chart.getStyle()));
    if (!style) {
        ReportHostFailure("copying the chart's style", Status::MemoryFull, NothingSaved);
        return 1;
    }
    VChartExpertSheet sheet;
    sheet.initialize(&chart, chart.getValueGridDefinition(), *style, &definition);
    // A chart in a read-only section may be looked at, not changed.
    sheet.setPagesDisabled(chart.getSection() && chart.getSection()->isReadOnly());
    if (!chooseChartExpertPage(sheet, page))
        return 1;
    outcome.result = sheet.DoModal();
    if (outcome.result != IDOK)
        return 0;
    // Filled by getResult. From then on the grid belongs to this function until a command has been
    // made with it.
    RDValueGridDefinitionBase* grid = nullptr;
    uint16_t level = 0;
    int16_t inHeader = 1;
    if (const uint32_t status = sheet.getResult(grid, level, inHeader)) {
        ReportHostFailure("building the chart's data", status, NothingSaved);
        return 1;
    }
    describeChartExpertResult(sheet, level, inHeader, outcome);
    // Has to come before the command is built, which is handed this style.
    if (sheet.isStyleChanged())
        style->applyGraphType();
    RDSection* target = chartExpertSection(definition, level, inHeader != 0);
    // A chart already in the chosen area stays in its section.
    if (target && chart.getSection() && target->getArea() == chart.getSection()->getArea())
        target = chart.getSection();
    // If the allocation fails, the grid is deleted here and the unique_ptr frees the style. If it
    // succeeds, the release below gives the style up, and neither is freed here any more, even
    // when the execution fails.
    auto* command = new (std::nothrow) RDChangeChartObjectCommand(&document, &chart, grid, style.get(), target);
    if (!command) {
        delete grid;
        ReportHostFailure("changing the chart", Status::MemoryFull, NothingSaved);
        return 1;
    }
    (void)style.release();
    if (const uint32_t status = document.executeCommand(command)) {
        ReportHostFailure("changing the chart", status, NothingSaved);
        return 1;
    }
    // Has to follow executeCommand, or the name read would be that of an earlier step.
    noteChartExpertUndo(document, outcome);
    outcome.changed = true;
    return 0;
}

int insertChart(RDReportDocument& document, RDReportObject* basedOn, const std::string& page, DesignOutcome& outcome)
{
    RDReportDefinition& definition = *document.getReportDefinition();
    // Declared before the sheet, so the hold gives its reference back after the sheet is
    // destroyed, on the early returns too.
    const ChartExpertStyleHold hold(new (std::nothrow) RDChartStyle(&definition));
    if (!hold.style) {
        ReportHostFailure("making the chart's style", Status::MemoryFull, NothingSaved);
        return 1;
    }
    VChartExpertSheet sheet;
    // The null stands where changeChart passes the chart's grid: a new chart has none yet.
    sheet.initialize(basedOn, nullptr, *hold.style, &definition);
    if (!chooseChartExpertPage(sheet, page))
        return 1;
    outcome.result = sheet.DoModal();
    if (outcome.result != IDOK)
        return 0;
    RDValueGridDefinitionBase* grid = nullptr;
    uint16_t level = 0;
    int16_t inHeader = 1;
    if (const uint32_t status = sheet.getResult(grid, level, inHeader)) {
        ReportHostFailure("building the chart's data", status, NothingSaved);
        return 1;
    }
    describeChartExpertResult(sheet, level, inHeader, outcome);
    RDSection* section = chartExpertSection(definition, level, inHeader != 0);
    // The section is tested before the allocation, so without one no command is made and the grid
    // is still this function's to delete.
    auto* command = section ? new (std::nothrow) RDInsertChartObjectCommand(&document, grid, hold.style, section,
                                  RDInsertChartObjectCommand::NewChartRectangle, 1)
                            : nullptr;
    // One test serves two causes: without a section the status is NotSupported, and with one the
    // allocation failed and it is MemoryFull.
    if (!command) {
        delete grid;
        ReportHostFailure("inserting the chart", section ? Status::MemoryFull : Status::NotSupported, NothingSaved);
        return 1;
    }
    if (const uint32_t status = document.executeCommand(command)) {
        ReportHostFailure("inserting the chart", status, NothingSaved);
        return 1;
    }
    // The name comes from the last chart in the definition's list, index 2 when there are three,
    // and not from the command.
    if (const int32_t charts = definition.getChartObjectCount(); charts > 0)
        if (RDReportObject* made = definition.getChartObjectAt(charts - 1))
            outcome.chosen.push_back("chart: " + TerminalSafe(made->getName().ToUtf8()));
    noteChartExpertUndo(document, outcome);
    outcome.changed = true;
    return 0;
}

} // namespace

int RunChartExpertDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    if (auto* chart = dynamic_cast<RDChartObject*>(context.object)) {
        // changeChart copies the style without a test of its own, so a missing one has to be
        // stopped here.
        if (!chart->getStyle() || !chart->getValueGridDefinition()) {
            ReportCommandError("the chart has no style or data to change");
            return 1;
        }
        return changeChart(document, *chart, context.page, outcome);
    }
    return insertChart(document, context.object, context.page, outcome);
}
