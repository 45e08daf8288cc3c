/*
 * Runs the chart expert in two steps, the dialog and then the applying of its answers, and reports
 * success only when both succeed.
 */
#include "automation/designer/DesignerChartExpert.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"

bool RunChartExpert(RDReportDocument& document, RDReportObject* forObject, RDChartStyle& style,
    RDChartDefinition* chart, ChartExpertAnswers& answers, int32_t flag)
{
    // Clears leftovers from an earlier run, so a cancel returns empty answers.
    answers = ChartExpertAnswers();
    ChartExpertRequest request;
    request.forObject = forObject;
    request.chart = chart;
    request.style = &style;
    request.definition = document.getReportDefinition();
    request.flag = flag;
    IDesignerReportExperts& experts = GetDesignerReportExperts();
    if (experts.runChartExpert(request) != IDOK)
        return false;
    if (experts.applyChartExpert(request, answers) != 0) {
        // A failed apply may already have made a grid; the caller gets false and would not take it
        // over.
        delete answers.grid;
        answers.grid = nullptr;
        return false;
    }
    if (answers.graphTypeChanged)
        style.applyGraphType();
    return true;
}
