// A chart style's titles set back to their automatic texts: the chart
// definition knows what the chart shows, the style keeps the text.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartStyle.h"

void RDChartStyle::setDefaultTitle(RDChartDefinition& definition)
{
    static_cast<void>(definition.updateTitle(this, nullptr));
}

void RDChartStyle::setDefaultSubTitle(RDChartDefinition& definition)
{
    static_cast<void>(definition.updateSubTitle(this, nullptr));
}

void RDChartStyle::setDefaultFootnote(RDChartDefinition& definition)
{
    static_cast<void>(definition.updateFootnote(this, nullptr));
}

void RDChartStyle::setDefaultGroupsTitle(RDChartDefinition& definition)
{
    static_cast<void>(definition.updateGroupsTitle(this, nullptr));
}

void RDChartStyle::setDefaultDataTitle(RDChartDefinition& definition)
{
    static_cast<void>(definition.updateDataTitle(this, nullptr));
}

void RDChartStyle::setDefaultSeriesTitle(RDChartDefinition& definition)
{
    static_cast<void>(definition.updateSeriesTitle(this, nullptr));
}
