/*
 * Gives a chart a new style together with its new value-grid definition, building on the base
 * command for the snapshot and the move. Setup must run first, as it writes both styles to memory
 * images from which later performs and undos make fresh ones. Perform and undo follow one pattern:
 * get the style ready, run the base step, install style and definition in the chart definition,
 * then announce the change. m_newStyle is null between an undo and the next perform, which is how
 * perform knows that it must load the image.
 */
#include "commands/analysis/RDChangeChartObjectCommand.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "report/datasources/DSChartInterface.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeChartObjectCommand, RDChangeAnalysisObjectCommand)

namespace {

constexpr int ChartStyleArchiveBuffer = 4096;
// The chart's dependants hear that its detail data must be read again.
constexpr int32_t DetailDataChangedHint = 2006;

} // namespace

RDChangeChartObjectCommand::RDChangeChartObjectCommand(RDReportDocument* document, RDChartObject* chart,
    RDValueGridDefinitionBase* newDefinition, RDChartStyle* newStyle, RDSection* targetSection)
    : RDChangeAnalysisObjectCommand(document, chart, newDefinition, targetSection, NameId), m_newStyle(newStyle)
{
}

RDChangeChartObjectCommand::~RDChangeChartObjectCommand()
{
    // A style never installed is the command's.
    if (m_newStyle && m_newStyle->getReferenceCount() == 0)
        delete m_newStyle;
}

RDChartObject* RDChangeChartObjectCommand::getChart() const
{
    return dynamic_cast<RDChartObject*>(getTargetObject());
}

// The image is emptied first, because a shorter style written over a longer one would leave a
// tail: 900 bytes over 1300 would keep 400 old ones. An error on closing counts as a failed store.
uint32_t RDChangeChartObjectCommand::storeStyle(RDChartStyle& style, CSMemFile& image)
{
    (void)image.getFileObject()->SetLength(0);
    CSArchive archive(image.getFileObject(), CArchive::store, ChartStyleArchiveBuffer);
    uint32_t status = style.writeToArchive(archive);
    if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
        status = closed;
    return status;
}

// The image is rewound before reading, so it can be loaded any number of times. The style returned
// is held by nobody yet: the caller has to install or delete it. On failure `style` is null.
uint32_t RDChangeChartObjectCommand::loadStyle(CSMemFile& image, RDChartStyle*& style)
{
    style = nullptr;
    RDChartObject* chart = getChart();
    RDChartDefinition* definition = chart ? chart->getChartDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    auto* made = new (std::nothrow) RDChartStyle(definition->getReportDefinition());
    if (!made)
        return ReportError(Status::MemoryFull);
    (void)image.getFileObject()->SeekToBegin();
    uint32_t status = 0;
    {
        CSArchive archive(image.getFileObject(), CArchive::load, ChartStyleArchiveBuffer);
        status = made->readFromArchive(archive);
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
    }
    if (status) {
        delete made;
        return status;
    }
    style = made;
    return 0;
}

uint32_t RDChangeChartObjectCommand::setup()
{
    RDChartObject* chart = getChart();
    RDChartStyle* oldStyle = chart ? chart->getStyle() : nullptr;
    DSChartInterface* bridge = getDocument()->getChartInterface();
    if (!oldStyle || !m_newStyle || !bridge)
        return ReportError(Status::NotSupported);
    if (uint32_t status = storeStyle(*oldStyle, m_oldStyleImage))
        return status;
    // The bridge works on its current graph, so the new style's graph must be selected before the
    // style is applied.
    bridge->setCurrentGraph(m_newStyle->getGraphHandle());
    bridge->applyStyle(*m_newStyle);
    // With the same graph direction in both styles the request is 6, otherwise 14. It is set
    // before the new image is written, so that the image is taken from the finished style.
    m_newStyle->pendingLayout
        = m_newStyle->graphDirection == oldStyle->graphDirection ? KeepElementsLayout : PlaceElementsLayout;
    if (uint32_t status = storeStyle(*m_newStyle, m_newStyleImage))
        return status;
    return RDChangeAnalysisObjectCommand::setup();
}

uint32_t RDChangeChartObjectCommand::perform()
{
    RDChartObject* chart = getChart();
    DSChartInterface* bridge = getDocument()->getChartInterface();
    if (!chart || !chart->getChartDefinition() || !bridge)
        return ReportError(Status::NotSupported);
    // What can fail is done before the base changes anything.
    RDChartStyle* style = m_newStyle;
    if (!style) {
        if (uint32_t status = loadStyle(m_newStyleImage, style))
            return status;
    }
    if (uint32_t status = RDChangeAnalysisObjectCommand::perform()) {
        // Only a style loaded in this call is deleted. The constructor's style stays in m_newStyle
        // for another attempt, or for the destructor.
        if (style != m_newStyle)
            delete style;
        return status;
    }
    chart = getChart();
    RDChartDefinition* definition = chart->getChartDefinition();
    definition->setStyle(style);
    // Recorded only now that the base has succeeded; on a redo this fills the pointer that undo
    // cleared.
    m_newStyle = style;
    definition->setValueGridDefinition(getNewDefinition());
    // The chart definition owns the value-grid definition from here. Without the release, the
    // destructor would delete it a second time.
    releaseNewDefinition();
    chart->buildSampleGrid();
    const SIZE size = chart->getSize();
    bridge->layoutChart(chart->getKey(), size.cx, size.cy, style->pendingLayout);
    // The request is good for one layout, so it is cleared once used.
    style->pendingLayout = 0;
    finishChange(*chart);
    return 0;
}

uint32_t RDChangeChartObjectCommand::undo()
{
    // The old style is loaded before the base's undo, so an unreadable image stops the undo while
    // the report is still unchanged.
    RDChartStyle* style = nullptr;
    if (uint32_t status = loadStyle(m_oldStyleImage, style))
        return status;
    if (uint32_t status = RDChangeAnalysisObjectCommand::undo()) {
        delete style;
        return status;
    }
    RDChartObject* chart = getChart();
    RDChartDefinition* definition = chart ? chart->getChartDefinition() : nullptr;
    if (!definition) {
        delete style;
        return ReportError(Status::NotSupported);
    }
    definition->setStyle(style);
    // The chart definition has let go of the new style, so the pointer may no longer be valid.
    // Clearing it keeps the destructor away from it and makes the next perform load the image.
    m_newStyle = nullptr;
    definition->setValueGridDefinition(getOldDefinition());
    releaseOldDefinition();
    chart->buildSampleGrid();
    finishChange(*chart);
    return 0;
}

// Called last by perform and undo, so that whoever is notified finds the new state in place.
// Dependents hear the detail data hint only for a detail chart whose saved data is stale; the
// report is marked and told of the change in each case.
void RDChangeChartObjectCommand::finishChange(RDChartObject& chart)
{
    DSDataSourceManager* manager = getDocument()->getDataSourceManager();
    if (manager && manager->isSavedDataStale() && chart.isDetailKind())
        chart.notifyDependents(DetailDataChangedHint, nullptr);
    markModified();
    RDChangeObjectContentsData record(&chart);
    getDocument()->fireChange(nullptr, RDEditHints::ObjectContents, &record);
}
