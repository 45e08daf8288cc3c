// IDGraphObject: the chart engine's dialogs on a working copy of the
// chart's graph, and whether the chart is three-dimensional. The copy
// reaches the chart only through an "Edit Chart" command, so that a
// confirmed dialog is one step of the history and a cancelled one leaves
// the chart and the history as they were.
#include "automation/reportobjects/RDChartObjectProxy.h"

#include "analysis/chart/ChartGraphHolder.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "chartbridge/chart/ChartInterfaces.h"
#include "commands/analysis/RDChangeChartTemplateCommand.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSChartInterface.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

// The chart engine's dialogs, by the codes its dialog library knows them.
constexpr int32_t ChartTypeDialog = 2;
constexpr int32_t ChartOptionsDialog = 3;
constexpr int32_t ChartGridDialog = 6;
constexpr int32_t ChartViewingAngleDialog = 7;
constexpr int32_t ChartTitleDialog = 8;
// What the dialog library answers for OK.
constexpr int32_t ChartDialogConfirmed = 1;

// The style shows the working copy while the dialog runs, and its own graph
// again however the dialog ends.
class ChartWorkingCopyShown {
public:
    ChartWorkingCopyShown(RDChartStyle& style, ChartGraphHolder& copy) : m_style(style), m_kept(style.getGraphHolder())
    {
        m_kept->addCount();
        m_style.setGraphHolder(&copy);
    }
    ~ChartWorkingCopyShown()
    {
        m_style.setGraphHolder(m_kept);
        m_kept->dropCount();
    }
    ChartWorkingCopyShown(const ChartWorkingCopyShown&) = delete;
    ChartWorkingCopyShown& operator=(const ChartWorkingCopyShown&) = delete;

private:
    RDChartStyle& m_style;
    ChartGraphHolder* m_kept;
};

} // namespace

HRESULT RDChartObjectProxy::runChartDialog(LONG hWnd, int32_t dialogCode)
{
    return runGet([&] {
        ChartParts parts;
        if (const HRESULT reached = reachChart(parts); FAILED(reached))
            return reached;
        if (const HRESULT open = testSection(*asReportObject(parts), EditableSection); FAILED(open))
            return open;
        DSChartInterface* bridge = parts.document->getChartInterface();
        // Only the chart bridge over the engine has dialogs to show.
        auto* dialogs = dynamic_cast<IChartInterface*>(bridge);
        if (!dialogs || !parts.style->getGraphHolder())
            return SetAutomationErrorFromStatus(IID_IDGraphObject, ReportError(Status::NotSupported));
        // No chart stays attached: the dialog's OK would read the copy into
        // that chart's style before the command runs.
        (void)bridge->setChartKey(nullptr);
        bridge->setCurrentGraph(parts.style->getGraphHandle());
        // Without the engine there is no copy: a dialog confirmed on none
        // would leave the chart without a graph.
        const ChartGraphHandle copied = bridge->cloneGraph(parts.style->getGraphHandle());
        if (!copied)
            return SetAutomationErrorFromStatus(IID_IDGraphObject, ReportError(Status::NotSupported));
        auto* copy = new (std::nothrow) ChartGraphHolder(copied, bridge);
        if (!copy) {
            bridge->releaseGraph(copied);
            return E_OUTOFMEMORY;
        }
        // Ours until the command takes it; the last drop frees the copy.
        copy->addCount();
        int32_t result = 0;
        {
            const ChartWorkingCopyShown shown(*parts.style, *copy);
            ChartWord graph = copy->graph();
            (void)dialogs->showChartDialog(static_cast<int16_t>(dialogCode),
                reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd)), &graph, &result);
        }
        if (result != ChartDialogConfirmed) {
            copy->dropCount();
            // The bridge is bound to the chart's own graph again, as before.
            bridge->setCurrentGraph(parts.style->getGraphHandle());
            return S_OK;
        }
        if (dialogCode == ChartTypeDialog) {
            bridge->setCurrentGraph(copy->graph());
            bridge->applySeriesLayout(parts.valueGrid->hasSingleSeries());
        }
        auto* command = new (std::nothrow) RDChangeChartTemplateCommand(parts.document, parts.chart, copy);
        copy->dropCount();
        const HRESULT ran = runDesignerCommand(IID_IDGraphObject, command);
        // The chart's graph is the copy, or the old one when the command did
        // not run; the bridge is bound to it, as before.
        bridge->setCurrentGraph(parts.style->getGraphHandle());
        return ran;
    });
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDChartObjectProxy::XDesignerGraphObject::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDChartObjectProxy::XDesignerGraphObject::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartType(LONG hWnd)
{
    return outer()->runChartDialog(hWnd, ChartTypeDialog);
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartOptions(LONG hWnd)
{
    return outer()->runChartDialog(hWnd, ChartOptionsDialog);
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartGrid(LONG hWnd)
{
    return outer()->runChartDialog(hWnd, ChartGridDialog);
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartViewingAngle(LONG hWnd)
{
    return outer()->runChartDialog(hWnd, ChartViewingAngleDialog);
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartTitle(LONG hWnd)
{
    return outer()->runChartDialog(hWnd, ChartTitleDialog);
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::is3DChart(VARIANT_BOOL* answer)
{
    if (!answer)
        return E_POINTER;
    *answer = VARIANT_FALSE;
    return outer()->runGet([&] {
        ChartParts parts;
        if (const HRESULT reached = outer()->reachChart(parts); FAILED(reached))
            return reached;
        if (const HRESULT open = testSection(*asReportObject(parts), EditableSection); FAILED(open))
            return open;
        *answer = parts.style->isGraphTypeCode5or6() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}
