#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"

#include "analysis/gridobject/RDGridObject.h"
#include "analysis/valuegrid/ValueGridWarnings.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RDCrossTabValueGridDefinition, RDValueGridDefinitionBase)

namespace {

// A cross-tab's first row and column are its grand totals, not groupings.
int32_t rowGroupings(const RDGridObject& crossTab)
{
    return std::max(crossTab.getRowCount() - 1, 0);
}

int32_t columnGroupings(const RDGridObject& crossTab)
{
    return std::max(crossTab.getColumnCount() - 1, 0);
}

} // namespace

RDCrossTabValueGridDefinition::RDCrossTabValueGridDefinition(RDReportDefinition* definition, RDGridObject* crossTab,
    uint16_t summaryIndex, uint32_t layout, uint16_t subdivide)
    : RDValueGridDefinitionBase(definition), m_summaryIndex(summaryIndex), m_subdivide(subdivide ? 1 : 0)
{
    setLayout(layout);
    setGridObject(crossTab);
    refreshSummaryField();
}

RDCrossTabValueGridDefinition::~RDCrossTabValueGridDefinition()
{
    setGridObject(nullptr);
}

void RDCrossTabValueGridDefinition::setGridObject(RDGridObject* crossTab)
{
    if (crossTab == m_gridObject)
        return;
    if (m_gridObject)
        m_gridObject->removeDependent(this);
    m_gridObject = crossTab;
    m_hasGridObject = crossTab ? 1 : 0;
    if (crossTab) {
        crossTab->addDependent(this);
        m_gridIndex = crossTab->getGridNumber8();
    } else {
        m_summaryField = nullptr;
    }
}

void RDCrossTabValueGridDefinition::refreshSummaryField()
{
    const RDGridObjectDefinition* definition = m_gridObject ? m_gridObject->getDefinition() : nullptr;
    m_summaryField = definition && m_summaryIndex < definition->getSummaryCount()
        ? definition->getSummaryField(m_summaryIndex)
        : nullptr;
}

void RDCrossTabValueGridDefinition::setSummaryIndex(uint16_t index)
{
    m_summaryIndex = index;
    refreshSummaryField();
}

uint16_t RDCrossTabValueGridDefinition::findSummaryIndex() const
{
    const RDGridObjectDefinition* definition = m_gridObject ? m_gridObject->getDefinition() : nullptr;
    if (!definition)
        return 0;
    for (int16_t i = 0; i < definition->getSummaryCount(); ++i) {
        if (definition->getSummaryField(i) == m_summaryField)
            return static_cast<uint16_t>(i);
    }
    return 0;
}

uint8_t RDCrossTabValueGridDefinition::storedGridIndex() const
{
    return m_gridObject ? m_gridObject->getGridNumber8() : 0;
}

void RDCrossTabValueGridDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    if (!m_gridObject || sender != static_cast<CSObject*>(m_gridObject))
        return;
    if (hint == 2) {
        // The object is going away: it is not touched again.
        m_gridObject = nullptr;
        m_hasGridObject = 0;
        m_summaryField = nullptr;
        return;
    }
    if (hint == SummaryReplacedHint && reinterpret_cast<intptr_t>(data) == m_summaryIndex)
        refreshSummaryField();
}

bool RDCrossTabValueGridDefinition::hasSingleSeries() const
{
    if (!m_gridObject)
        return !m_subdivide;
    return !(m_subdivide && rowGroupings(*m_gridObject) + columnGroupings(*m_gridObject) >= 2);
}

uint32_t RDCrossTabValueGridDefinition::getLayout() const
{
    const uint32_t layout = getStoredLayout();
    if (!m_gridObject)
        return layout;
    const int32_t rows = rowGroupings(*m_gridObject);
    const int32_t columns = columnGroupings(*m_gridObject);
    switch (layout) {
    case 0:
        if (columns > 0) {
            if (rows == 0)
                return 1;
            if (rows == 1 && m_subdivide)
                return 2;
        }
        return 0;
    case 1:
        if (rows > 0) {
            if (columns == 0)
                return 0;
            if (columns == 1 && m_subdivide)
                return 3;
        }
        return 1;
    case 2:
    case 3:
        if (columns == 0)
            return rows == 0 ? 1 : 0;
        if (rows == 0)
            return 1;
        return layout;
    default:
        return layout;
    }
}

uint32_t RDCrossTabValueGridDefinition::resolveReferences()
{
    if (m_gridObject) {
        refreshSummaryField();
        return 0;
    }
    if (!m_hasGridObject)
        return 0;
    RDReportDefinition* report = getReportDefinition();
    const int32_t count = report ? report->getCrossTabObjectCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* crossTab = dynamic_cast<RDGridObject*>(report->getCrossTabObjectAt(i));
        if (!crossTab)
            return ReportError(Status::NotSupported);
        if (crossTab->getGridNumber8() == m_gridIndex) {
            setGridObject(crossTab);
            refreshSummaryField();
            return 0;
        }
    }
    // No cross-tab of that number: the chart stays without data rather
    // than showing another cross-tab's.
    m_hasGridObject = 0;
    ValueGridWarnings::objectNotFound(u"cross-tab", m_gridIndex);
    return 0;
}

void RDCrossTabValueGridDefinition::visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool, bool, bool)
{
    if (m_gridObject)
        m_gridObject->visitFieldReferences(visitor);
}

uint32_t RDCrossTabValueGridDefinition::store(CSRecordArchive& archive)
{
    const RDGridObjectDefinition* definition = m_gridObject ? m_gridObject->getDefinition() : nullptr;
    if (definition && definition->getSummaryCount() > 0)
        m_summaryIndex = findSummaryIndex();
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    status = status ? status : archive.writeByte(storedGridIndex());
    status = status ? status : archive.writePackedWord(getStoredLayout());
    status = status ? status : archive.writeWord(m_summaryIndex);
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_subdivide));
    status = status ? status : archive.writeShort(m_gridObject ? 1 : 0);
    status = status ? status : archive.endRecord();
    status = status ? status : archive.beginRecord(EndTag, RecordVersion, 4);
    return status ? status : archive.endRecord();
}

uint32_t RDCrossTabValueGridDefinition::loadRecord(CSRecordArchive& archive, uint32_t)
{
    uint8_t gridIndex = 0;
    uint16_t layout = 0;
    uint16_t summaryIndex = 0;
    int16_t subdivide = 0;
    int16_t hasGridObject = 1;
    uint32_t status = archive.readByte(gridIndex);
    status = status ? status : archive.readPackedWord(layout);
    status = status ? status : archive.readWord(summaryIndex);
    status = status ? status : archive.readShort(subdivide);
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readShort(hasGridObject);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    m_gridIndex = gridIndex;
    setLayout(layout);
    m_summaryIndex = summaryIndex;
    m_subdivide = subdivide ? 1 : 0;
    m_hasGridObject = hasGridObject ? 1 : 0;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if ((status = archive.findRecord(EndTag, version, StopTag, length)))
        return status;
    return archive.endRecordRead();
}

uint32_t RDCrossTabValueGridDefinition::storeLegacy(CSArchive& archive)
{
    const RDGridObjectDefinition* definition = m_gridObject ? m_gridObject->getDefinition() : nullptr;
    if (definition && definition->getSummaryCount() > 0)
        m_summaryIndex = findSummaryIndex();
    uint32_t status = archive.writeShortSafe(static_cast<int16_t>(getLevel()));
    status = status ? status : archive.writeByteSafe(storedGridIndex());
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(getStoredLayout()));
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(m_summaryIndex));
    status = status ? status : archive.writeWordSafe(m_subdivide);
    return status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_gridObject ? 1 : 0));
}

uint32_t RDCrossTabValueGridDefinition::loadLegacy(CSArchive& archive)
{
    int16_t level = 0;
    uint8_t gridIndex = 0;
    int32_t layout = 0;
    int16_t summaryIndex = 0;
    uint16_t subdivide = 0;
    uint16_t hasGridObject = 0;
    uint32_t status = archive.readShortSafe(level);
    status = status ? status : archive.readByteSafe(gridIndex);
    status = status ? status : archive.readShortAsLongSafe(layout);
    status = status ? status : archive.readShortSafe(summaryIndex);
    status = status ? status : archive.readWordSafe(subdivide);
    status = status ? status : archive.readWordSafe(hasGridObject);
    if (status)
        return status;
    setLevel(static_cast<uint16_t>(level));
    m_gridIndex = gridIndex;
    setLayout(static_cast<uint32_t>(layout));
    m_summaryIndex = static_cast<uint16_t>(summaryIndex);
    m_subdivide = subdivide ? 1 : 0;
    m_hasGridObject = hasGridObject ? 1 : 0;
    return resolveReferences();
}
