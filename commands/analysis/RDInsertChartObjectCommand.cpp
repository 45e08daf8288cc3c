/*
 * Inserts a chart built from a value-grid definition and a chart style. setup applies the style
 * through the document's chart interface, createObject wraps the value grid in a chart definition
 * and a chart, and perform has the inserted chart laid out. Ownership of the value grid passes
 * from the command to the chart definition inside createObject.
 */
#include "commands/analysis/RDInsertChartObjectCommand.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSChartInterface.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDInsertChartObjectCommand, RDInsertAnalysisObjectCommand)

RDInsertChartObjectCommand::RDInsertChartObjectCommand(RDReportDocument* document,
    RDValueGridDefinitionBase* definition, RDChartStyle* style, RDSection* section, const RECT& rectangle,
    uint16_t keepSection)
    : RDInsertAnalysisObjectCommand(document, definition, section, rectangle, NameId, keepSection), m_style(style)
{
    if (m_style)
        m_style->addReference();
}

RDInsertChartObjectCommand::~RDInsertChartObjectCommand()
{
    if (m_style)
        m_style->release();
}

uint32_t RDInsertChartObjectCommand::setup()
{
    // Checked before the base's setup, so a refusal here comes before a section can be made.
    DSChartInterface* bridge = getDocument()->getChartInterface();
    if (!bridge || !m_style)
        return ReportError(Status::NotSupported);
    bridge->setCurrentGraph(m_style->getGraphHandle());
    bridge->applyStyle(*m_style);
    return RDInsertAnalysisObjectCommand::setup();
}

uint32_t RDInsertChartObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDSection* section = getTargetSection();
    if (!section || !getValueGridDefinition())
        return ReportError(Status::NotSupported);
    auto* definition = new (std::nothrow) RDChartDefinition(getReportDefinition(), getValueGridDefinition(), m_style);
    if (!definition)
        return ReportError(Status::MemoryFull);
    // The chart definition holds the value grid from here on, made or not.
    releaseValueGridDefinition();
    auto* chart = new (std::nothrow) RDChartObject(section, definition);
    if (!chart) {
        // No chart took the new definition, so a reference is taken and dropped to let its own
        // counting dispose of it.
        definition->addReference();
        definition->release();
        return ReportError(Status::MemoryFull);
    }
    chart->refreshDefaultTexts();
    object = chart;
    return 0;
}

uint32_t RDInsertChartObjectCommand::perform()
{
    // Tested before the insert, so a missing interface leaves the report untouched.
    DSChartInterface* bridge = getDocument()->getChartInterface();
    if (!bridge)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDInsertAnalysisObjectCommand::perform())
        return status;
    // The layout needs the chart's key and size, so it follows the insert.
    if (auto* chart = dynamic_cast<RDChartObject*>(getInsertedObject())) {
        const SIZE size = chart->getSize();
        bridge->layoutChart(chart->getKey(), size.cx, size.cy, NewChartLayout);
    }
    return 0;
}
