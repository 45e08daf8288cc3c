/*
 * Connects the designer's editor factory to the modal chart sheet. RegisterChartExpert hands the
 * factory runChartExpertSheet, which lets the sheet edit the chart and fills in its place only
 * after OK and a successful result.
 */
#include "designer/experts/ChartExperts.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/VChartExpertSheet.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "platform/mfc/windows/CWnd.h"
#include "report/document/RDReportDocument.h"

namespace {

int runChartExpertSheet(HWND owner, RDReportDocument& document, RDChartObject& chart, RDChartStyle& style,
    ChartExpertPlace& place)
{
    RDReportDefinition* definition = document.getReportDefinition();
    // Without a report definition the sheet is never opened.
    if (!definition)
        return IDCANCEL;
    VChartExpertSheet sheet(CWnd::FromHandle(owner));
    sheet.initialize(&chart, chart.getValueGridDefinition(), style, definition);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    RDValueGridDefinitionBase* grid = nullptr;
    uint16_t level = 0;
    int16_t inHeader = 1;
    // A nonzero result ends as a cancel, so place keeps its old values.
    if (sheet.getResult(grid, level, inHeader) != 0)
        return IDCANCEL;
    if (sheet.isStyleChanged())
        style.applyGraphTypeKeepingSettings();
    place.group = level;
    place.header = inHeader != 0;
    place.grid = grid;
    return IDOK;
}

} // namespace

void RegisterChartExpert()
{
    VDesignerEditorFactory::instance().registerChartExpert(runChartExpertSheet);
}
