#include "designer/formula/ReportWizardPages.h"

#include "designer/formula/VRptWizFieldsPage.h"

void InstallReportWizardPages()
{
    RegisterReportWizardFieldsPage();
}
