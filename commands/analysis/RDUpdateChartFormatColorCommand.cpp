/*
 * Saves a chart's highlighting items in setup, lets the chart's definition check its current items
 * in perform and hands the saved ones back in undo. setup must come before perform, which may drop
 * items. The definition is looked up afresh at each step, so no pointer to it is held between
 * them.
 */
#include "commands/analysis/RDUpdateChartFormatColorCommand.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"

IMPLEMENT_DYNAMIC(RDUpdateChartFormatColorCommand, RDChangeObjectCommand)
IMPLEMENT_DYNAMIC(RDUpdateChartFormatColorCommandList, CSObjectArray)

RDUpdateChartFormatColorCommand::RDUpdateChartFormatColorCommand(RDReportDocument* document, RDReportObject* chart)
    : RDChangeObjectCommand(document, NameId, chart)
{
}

RDUpdateChartFormatColorCommand::~RDUpdateChartFormatColorCommand() = default;

RDChartDefinition* RDUpdateChartFormatColorCommand::getChartDefinition() const
{
    auto* chart = dynamic_cast<RDChartObject*>(getTargetObject());
    return chart ? chart->getChartDefinition() : nullptr;
}

uint32_t RDUpdateChartFormatColorCommand::setup()
{
    m_savedItems.clear();
    RDChartDefinition* definition = getChartDefinition();
    RDChartStyle* style = definition ? definition->getStyle() : nullptr;
    return style ? m_savedItems.copyFrom(style->getHighlightingItems()) : 0;
}

uint32_t RDUpdateChartFormatColorCommand::perform()
{
    if (RDChartDefinition* definition = getChartDefinition())
        definition->checkHighlighting();
    return 0;
}

uint32_t RDUpdateChartFormatColorCommand::undo()
{
    // An empty saved list is passed as null, which stands for a chart without items.
    if (RDChartDefinition* definition = getChartDefinition())
        definition->replaceHighlightingItems(m_savedItems.getSize() > 0 ? &m_savedItems : nullptr);
    return 0;
}
