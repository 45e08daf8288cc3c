/*
 * Fills the report wizard's page registry with one factory for each page id listed, so that a page
 * is built only when its factory is called with the wizard's dialog.
 */
#include "designer/experts/ReportWizardPages.h"

#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/VReportWizardPageRegistry.h"
#include "designer/experts/VRptWizChartPage.h"
#include "designer/experts/VRptWizCrossTabChartPage.h"
#include "designer/experts/VRptWizCrossTabPage.h"
#include "designer/experts/VRptWizCrossTabStylePage.h"
#include "designer/experts/VRptWizGroupsSheetPage.h"
#include "designer/experts/VRptWizLabelPage.h"
#include "designer/experts/VRptWizSelectPage.h"
#include "designer/experts/VRptWizStylePage.h"
#include "designer/experts/VRptWizTopNPage.h"
#include "designer/experts/VRptWizTotalsPage.h"

#include <new>

namespace {

// `Page` must derive from VReportWizardPage and be constructible from the dialog. The lambda
// captures nothing, so the factory holds no state and can be kept for as long as the registry
// needs it. The caller owns the page it gets; when memory runs out the pointer is empty, so it has
// to be tested before use.
template <typename Page>
VReportWizardPageRegistry::Factory reportWizardPageFactory()
{
    return [](VReportWizardDlg& sheet) { return std::unique_ptr<VReportWizardPage>(new (std::nothrow) Page(sheet)); };
}

} // namespace

void RegisterReportWizardPages()
{
    // The registry is one shared instance. Results are dropped, so a registration that is turned
    // down goes unnoticed here.
    VReportWizardPageRegistry& registry = VReportWizardPageRegistry::instance();
    (void)registry.registerPage(GroupsPageId, reportWizardPageFactory<VRptWizGroupsSheetPage>());
    (void)registry.registerPage(SelectPageId, reportWizardPageFactory<VRptWizSelectPage>());
    (void)registry.registerPage(StylePageId, reportWizardPageFactory<VRptWizStylePage>());
    (void)registry.registerPage(LabelPageId, reportWizardPageFactory<VRptWizLabelPage>());
    (void)registry.registerPage(TotalsPageId, reportWizardPageFactory<VRptWizTotalsPage>());
    (void)registry.registerPage(TopNPageId, reportWizardPageFactory<VRptWizTopNPage>());
    (void)registry.registerPage(ChartPageId, reportWizardPageFactory<VRptWizChartPage>());
    (void)registry.registerPage(CrossTabPageId, reportWizardPageFactory<VRptWizCrossTabPage>());
    (void)registry.registerPage(CrossTabStylePageId, reportWizardPageFactory<VRptWizCrossTabStylePage>());
    (void)registry.registerPage(CrossTabChartPageId, reportWizardPageFactory<VRptWizCrossTabChartPage>());
}
