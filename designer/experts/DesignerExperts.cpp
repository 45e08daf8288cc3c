/*
 * Connects the experts to the designer in one pass: the field value browser is handed over as a
 * callback, and the other experts are set up through their own install or register functions.
 */
#include "designer/experts/DesignerExperts.h"

#include "designer/experts/BrowseFieldValues.h"
#include "designer/experts/ChartExperts.h"
#include "designer/experts/RunningTotalDialog.h"
#include "designer/experts/SubreportExperts.h"
#include "designer/experts/SummaryDialogs.h"
#include "designer/experts/VCrossTabSheet.h"
#include "designer/experts/VDesignerReportExperts.h"
#include "designer/experts/VOlapGridSetLocationDialog.h"
#include "designer/format/FieldValueBrowseRequest.h"

void InstallDesignerExperts()
{
    SetFieldValueBrowser(BrowseFieldValues);
    InstallDesignerReportExperts();
    VOlapGridSetLocationDialog::install();
    RegisterSubreportExperts();
    RegisterCrossTabExpert();
    RegisterEditSummaryDialogs();
    RegisterRunningTotalDialog();
    RegisterChartExpert();
}
