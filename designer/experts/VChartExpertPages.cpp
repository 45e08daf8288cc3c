#include "designer/experts/VChartExpertPages.h"

#include "designer/experts/VChartExpertAxesPage.h"
#include "designer/experts/VChartExpertDataOlapOptions.h"
#include "designer/experts/VChartExpertOptionsPage.h"
#include "designer/experts/VChartExpertTextPage.h"
#include "designer/experts/VChartExpertTypePage.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

IMPLEMENT_DYNAMIC(VChartExpertPlainPage, VChartExpertStylePage)
IMPLEMENT_DYNAMIC(VChartExpertDataPlainOlapOptions, VAnalysisExpertDataOptionsBase)

ChartExpertStylePages CreateChartExpertStylePages()
{
    ChartExpertStylePages pages;
    pages.type.reset(new (std::nothrow) VChartExpertTypePage);
    pages.axes.reset(new (std::nothrow) VChartExpertAxesPage);
    pages.options.reset(new (std::nothrow) VChartExpertOptionsPage);
    pages.text.reset(new (std::nothrow) VChartExpertTextPage);
    return pages;
}

std::unique_ptr<VAnalysisExpertDataOptionsBase> CreateChartExpertOlapOptions()
{
    return std::unique_ptr<VAnalysisExpertDataOptionsBase>(new (std::nothrow) VChartExpertDataOlapOptions);
}

VChartExpertPlainPage::VChartExpertPlainPage(const char16_t* caption) : VChartExpertStylePage(TemplateId)
{
    m_strCaption = caption;
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_strCaption.GetString();
}

void VChartExpertDataPlainOlapOptions::initialize(RDReportObject*, RDValueGridDefinitionBase* definition,
    RDReportDefinition* report)
{
    setContext(report, definition);
    m_available = 0;
}

uint32_t VChartExpertDataPlainOlapOptions::buildDefinition(RDValueGridDefinitionBase*& out)
{
    out = nullptr;
    return ReportError(Status::NotSupported);
}
