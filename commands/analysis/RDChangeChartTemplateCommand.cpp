/*
 * Switches a chart between two graph holders, along with the subtitle and the flag that says
 * whether it is automatic. Setup gathers both sets of values through the chart interface, and
 * perform and undo each pass one set to the same install routine. The command keeps a count on
 * both holders for its lifetime, so either graph can be installed again.
 */
#include "commands/analysis/RDChangeChartTemplateCommand.h"

#include "analysis/chart/ChartGraphHolder.h"
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSChartInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"

IMPLEMENT_DYNAMIC(RDChangeChartTemplateCommand, RDChangeObjectCommand)

RDChangeChartTemplateCommand::RDChangeChartTemplateCommand(RDReportDocument* document, RDChartObject* chart,
    ChartGraphHolder* newHolder)
    : RDChangeObjectCommand(document, NameId, chart), m_newHolder(newHolder)
{
    if (m_newHolder)
        m_newHolder->addCount();
}

RDChangeChartTemplateCommand::~RDChangeChartTemplateCommand()
{
    // Null when setup did not get as far as taking its count, so only counts really taken are
    // dropped.
    if (m_oldHolder)
        m_oldHolder->dropCount();
    if (m_newHolder)
        m_newHolder->dropCount();
}

RDChartObject* RDChangeChartTemplateCommand::getChart() const
{
    return dynamic_cast<RDChartObject*>(getTargetObject());
}

uint32_t RDChangeChartTemplateCommand::setup()
{
    RDChartObject* chart = getChart();
    RDChartStyle* style = chart ? chart->getStyle() : nullptr;
    DSChartInterface* bridge = getDocument()->getChartInterface();
    if (!style || !style->getGraphHolder() || !m_newHolder || !bridge)
        return ReportError(Status::NotSupported);
    m_oldHolder = style->getGraphHolder();
    // Without this count the old graph could go away once the style takes the new holder, leaving
    // undo nothing to install.
    m_oldHolder->addCount();
    bridge->setCurrentGraph(m_oldHolder->graph());
    m_oldSubtitle = bridge->getSubTitle();
    bridge->setCurrentGraph(m_newHolder->graph());
    m_newSubtitle = bridge->getSubTitle();
    m_oldAutomaticSubtitle = style->isTitleByDefault(RDChartStyle::SubTitleText);
    // Equal subtitles keep the old flag, so an automatic one stays automatic. If they differ, the
    // flag is 0 and the new graph's text counts as set by hand.
    m_newAutomaticSubtitle = m_oldSubtitle == m_newSubtitle ? m_oldAutomaticSubtitle : 0;
    return 0;
}

uint32_t RDChangeChartTemplateCommand::install(ChartGraphHolder* holder, const CString& subtitle,
    uint16_t automatic)
{
    RDChartObject* chart = getChart();
    RDChartStyle* style = chart ? chart->getStyle() : nullptr;
    DSChartInterface* bridge = getDocument()->getChartInterface();
    if (!style || !holder || !bridge)
        return ReportError(Status::NotSupported);
    (void)bridge->setChartKey(nullptr);
    // The chart key is detached before the holder changes and attached again once the new graph is
    // current.
    style->setGraphHolder(holder);
    bridge->setCurrentGraph(holder->graph());
    (void)bridge->setChartKey(chart->getKey());
    bridge->takeGraphSettings(*style);
    // Set after takeGraphSettings so that the recorded subtitle and flag are the ones that stand,
    // and before updateDefaultTitles, which works on this style.
    style->setSubTitle(subtitle);
    style->setTitleByDefault(RDChartStyle::SubTitleText, automatic);
    (void)chart->getChartDefinition()->updateDefaultTitles(style, nullptr);
    markModified();
    RDChangeObjectContentsData record(chart);
    getDocument()->fireChange(nullptr, RDEditHints::ObjectContents, &record);
    return 0;
}

uint32_t RDChangeChartTemplateCommand::perform()
{
    return install(m_newHolder, m_newSubtitle, m_newAutomaticSubtitle);
}

uint32_t RDChangeChartTemplateCommand::undo()
{
    return install(m_oldHolder, m_oldSubtitle, m_oldAutomaticSubtitle);
}
