/*
 * Wraps a chart object and its style in the faces that chart instances work with. The definition
 * face asks the chart for its answers at each call and caches only the face of the current style.
 * A style face counts each of its references on the style as well, so the style cannot go away
 * while a face is held. Styles read from saved data are handed out as new faces whose first
 * reference belongs to the caller.
 */
#include "analysis/chart/ChartInstanceFaces.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

// ---- the style ----

RDChartInstanceStyle::RDChartInstanceStyle(RDChartStyle& style) : m_style(style)
{
    m_style.addReference();
}

void RDChartInstanceStyle::addReference()
{
    ++m_references;
    m_style.addReference();
}

void RDChartInstanceStyle::release()
{
    // The style's reference goes first, while this object still exists. With two references on the
    // face, two are held on the style; after the second release both are given back and the face
    // deletes itself.
    m_style.release();
    if (--m_references == 0)
        delete this;
}

uint32_t RDChartInstanceStyle::getGraphType() const
{
    return m_style.graphType;
}

uint32_t RDChartInstanceStyle::getGraphSubtype() const
{
    return m_style.graphSubtype;
}

bool RDChartInstanceStyle::showsLabels() const
{
    return m_style.showsDataLabels();
}

bool RDChartInstanceStyle::appendsGroupName() const
{
    return m_style.appendGroupName != 0;
}

CString RDChartInstanceStyle::getTitle() const
{
    return m_style.getTitle(RDChartStyle::TitleText);
}

IChartStyle* RDChartInstanceStyle::getInterface()
{
    return &m_style;
}

uint32_t RDChartInstanceStyle::store(CSRecordArchive& archive)
{
    return m_style.store(archive);
}

uint32_t RDChartInstanceStyle::storeToArchive(CSArchive& archive)
{
    return m_style.writeToArchive(archive);
}

// ---- the chart ----

namespace {

RDChartInstanceStyle* makeFace(RDChartStyle& style)
{
    // The face's first reference is the holder's; the style counts it too.
    auto* face = new (std::nothrow) RDChartInstanceStyle(style);
    // The failure is reported here, so callers only pass on MemoryFull and do not report it again.
    if (!face)
        static_cast<void>(ReportError(Status::MemoryFull));
    return face;
}

const RDValueGridDefinitionBase* valueGridOf(const RDChartObject& chart)
{
    return chart.getValueGridDefinition();
}

} // namespace

RDChartInstanceDefinition::RDChartInstanceDefinition(const RDChartObject& chart) : m_chart(chart) {}

RDChartInstanceDefinition::~RDChartInstanceDefinition()
{
    dropStyleFace();
}

void RDChartInstanceDefinition::dropStyleFace()
{
    if (m_styleFace)
        m_styleFace->release();
    m_styleFace = nullptr;
}

uint16_t RDChartInstanceDefinition::getGroupLevel() const
{
    // A negative pair level becomes 0, because a cast of -1 to 16 bits would give 65535.
    return static_cast<uint16_t>(std::max(m_chart.getAreaPairLevel(), 0));
}

uint32_t RDChartInstanceDefinition::getValueGridKind() const
{
    return m_chart.getValueGridKind();
}

bool RDChartInstanceDefinition::hasSingleSeries() const
{
    const RDValueGridDefinitionBase* valueGrid = valueGridOf(m_chart);
    return valueGrid && valueGrid->hasSingleSeries();
}

int32_t RDChartInstanceDefinition::getConditionFieldCount() const
{
    const RDValueGridDefinitionBase* valueGrid = valueGridOf(m_chart);
    // A chart without a value grid counts as having no condition fields.
    return valueGrid ? valueGrid->getDimensionCount() : 0;
}

DSChartInstanceStyle* RDChartInstanceDefinition::getStyle()
{
    RDChartStyle* style = m_chart.getStyle();
    // Faces are compared by the style they wrap. When the definition has another style, the old
    // face loses this object's reference, but an instance that added its own keeps it alive.
    if (m_styleFace && &m_styleFace->getStyle() == style)
        return m_styleFace;
    dropStyleFace();
    if (style)
        m_styleFace = makeFace(*style);
    // The pointer is borrowed: no reference is added for the caller, who must add one to keep the
    // face beyond the next change of style.
    return m_styleFace;
}

void RDChartInstanceDefinition::setStyle(DSChartInstanceStyle* style)
{
    RDChartDefinition* definition = m_chart.getChartDefinition();
    auto* face = dynamic_cast<RDChartInstanceStyle*>(style);
    // A null style, or one that is no RDChartInstanceStyle, clears the definition's style.
    if (definition)
        definition->setStyle(face ? &face->getStyle() : nullptr);
}

void RDChartInstanceDefinition::getObjectSize(int32_t& width, int32_t& height) const
{
    width = m_chart.getWidth();
    height = m_chart.getHeight();
}

void RDChartInstanceDefinition::tieStyle(DSChartInstanceStyle& style)
{
    if (auto* face = dynamic_cast<RDChartInstanceStyle*>(&style))
        face->getStyle().setOwner(m_chart.getReportDefinition());
}

uint32_t RDChartInstanceDefinition::loadStyleFromArchive(CSArchive& archive, DSChartInstanceStyle*& style)
{
    style = nullptr;
    auto* read = new (std::nothrow) RDChartStyle(m_chart.getReportDefinition());
    if (!read)
        return ReportError(Status::MemoryFull);
    // This temporary reference keeps the style alive until a face takes its own; if reading or
    // making the face fails, the release below gives up the only one.
    read->addReference();
    uint32_t status = read->readFromArchive(archive);
    RDChartInstanceStyle* face = status ? nullptr : makeFace(*read);
    if (!status && !face)
        status = Status::MemoryFull;
    // The face holds the style now, or nothing does.
    read->release();
    style = face;
    return status;
}

void RDChartInstanceDefinition::prepareLoadedStyle(DSChartInstanceStyle& style)
{
    auto* face = dynamic_cast<RDChartInstanceStyle*>(&style);
    // Only detail charts have their conditions bound to the value grid, as loadChartRecords does
    // for the definition's own style.
    if (face && m_chart.isDetailKind())
        face->getStyle().bindHighlightingItems(m_chart.getValueGridDefinition());
}

std::unique_ptr<DSChartInstanceDefinition> MakeChartInstanceDefinition(const CSObject& chart)
{
    const auto* object = dynamic_cast<const RDChartObject*>(&chart);
    if (!object)
        return nullptr;
    return std::unique_ptr<DSChartInstanceDefinition>(new (std::nothrow) RDChartInstanceDefinition(*object));
}

uint32_t ReadChartInstanceStyle(CSRecordArchive& archive, DSChartInstanceStyle*& style)
{
    style = nullptr;
    RDChartStyle* read = nullptr;
    if (const uint32_t status = RDChartStyle::loadStyleRecord(archive, read))
        return status;
    read->addReference();
    // The face takes its reference before the temporary one is released; in the other order the
    // style could be destroyed in between.
    RDChartInstanceStyle* face = makeFace(*read);
    read->release();
    style = face;
    return face ? Status::Ok : Status::MemoryFull;
}
