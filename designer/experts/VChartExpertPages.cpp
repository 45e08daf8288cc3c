/*
 * Creates the chart expert's style pages and OLAP options and hands their ownership to the caller.
 */
#include "designer/experts/VChartExpertPages.h"

#include "designer/experts/VChartExpertAxesPage.h"
#include "designer/experts/VChartExpertDataOlapOptions.h"
#include "designer/experts/VChartExpertOptionsPage.h"
#include "designer/experts/VChartExpertTextPage.h"
#include "designer/experts/VChartExpertTypePage.h"

#include <new>

ChartExpertStylePages CreateChartExpertStylePages()
{
    ChartExpertStylePages pages;
    // With the nothrow form a slot is left null when its allocation fails, so users of these
    // pointers have to test them before use.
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
