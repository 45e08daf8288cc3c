/*
 * Ties a chart's value grid to one summary of a cross-tab. The summary is held both as an index,
 * which is what gets stored, and as a field pointer, which refreshSummaryField looks up from the
 * index once a cross-tab is attached. Saving goes the other way and takes the index from the
 * pointer. After loading, the base class finds the cross-tab with the help of the two overrides
 * that list the report's cross-tabs. The layout in use is worked out on request and the stored one
 * is left alone.
 */
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"

#include "analysis/gridobject/RDGridObject.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RDCrossTabValueGridDefinition, RDValueGridDefinitionBase)

namespace {

// A cross-tab's first row and column are its grand totals, not groupings.
int32_t rowGroupings(const RDGridObject& crossTab)
{
    // A count of 4 gives 3 groupings; a count of 1 or 0 gives none, the lower bound keeping an
    // empty cross-tab from yielding -1.
    return std::max(crossTab.getRowCount() - 1, 0);
}

int32_t columnGroupings(const RDGridObject& crossTab)
{
    return std::max(crossTab.getColumnCount() - 1, 0);
}

} // namespace

RDCrossTabValueGridDefinition::RDCrossTabValueGridDefinition(RDReportDefinition* definition, RDGridObject* crossTab,
    uint16_t summaryIndex, uint32_t layout, uint16_t subdivide)
    : RDGridObjectValueGridDefinition(definition), m_summaryIndex(summaryIndex), m_subdivide(subdivide ? 1 : 0)
{
    // The cross-tab is attached before the summary is looked up, because refreshSummaryField reads
    // it through getGridObject().
    setLayout(layout);
    setGridObject(crossTab);
    refreshSummaryField();
}

int32_t RDCrossTabValueGridDefinition::getReportGridObjectCount(const RDReportDefinition& report) const
{
    return report.getCrossTabObjectCount();
}

RDReportObject* RDCrossTabValueGridDefinition::getReportGridObjectAt(const RDReportDefinition& report,
    int32_t index) const
{
    return report.getCrossTabObjectAt(index);
}

void RDCrossTabValueGridDefinition::refreshSummaryField()
{
    const RDGridObjectDefinition* definition = getGridObject() ? getGridObject()->getDefinition() : nullptr;
    // An index past the last summary gives a null field, and isComplete() is then false until a
    // valid index or another cross-tab arrives.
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
    const RDGridObjectDefinition* definition = getGridObject() ? getGridObject()->getDefinition() : nullptr;
    if (!definition)
        return 0;
    // Matches by pointer, so the result follows the field when summaries were reordered and
    // m_summaryIndex is out of date.
    for (int16_t i = 0; i < definition->getSummaryCount(); ++i) {
        if (definition->getSummaryField(i) == m_summaryField)
            return static_cast<uint16_t>(i);
    }
    return 0;
}

void RDCrossTabValueGridDefinition::gridObjectChanged(int32_t hint, void* data)
{
    // For this hint `data` is not an address but the replaced summary's index itself, carried in
    // the pointer's value.
    if (hint == SummaryReplacedHint && reinterpret_cast<intptr_t>(data) == m_summaryIndex)
        refreshSummaryField();
}

bool RDCrossTabValueGridDefinition::hasSingleSeries() const
{
    const RDGridObject* crossTab = getGridObject();
    if (!crossTab)
        return !m_subdivide;
    // Several series need subdividing and at least two groupings in total. One row grouping plus
    // one column grouping is enough, as are two on the same side; a lone grouping leaves a single
    // series.
    return !(m_subdivide && rowGroupings(*crossTab) + columnGroupings(*crossTab) >= 2);
}

uint32_t RDCrossTabValueGridDefinition::getLayout() const
{
    // The stored layout is a wish that the cross-tab's present shape may not allow. Since the
    // adjusted value is just returned, the stored one applies again when the shape does.
    const uint32_t layout = getStoredLayout();
    const RDGridObject* crossTab = getGridObject();
    if (!crossTab)
        return layout;
    const int32_t rows = rowGroupings(*crossTab);
    const int32_t columns = columnGroupings(*crossTab);
    switch (layout) {
    case 0:
        // Layout 0 needs row groupings. With 0 rows and 3 columns it becomes 1; with 1 row, 2
        // columns and subdividing it becomes 2.
        if (columns > 0) {
            if (rows == 0)
                return 1;
            if (rows == 1 && m_subdivide)
                return 2;
        }
        return 0;
    case 1:
        // The mirror of layout 0: with 2 rows and 0 columns it becomes 0, and with 2 rows, 1
        // column and subdividing it becomes 3.
        if (rows > 0) {
            if (columns == 0)
                return 0;
            if (columns == 1 && m_subdivide)
                return 3;
        }
        return 1;
    case 2:
    case 3:
        // Layouts 2 and 3 use both sides, so one empty side falls back to the other: 2 rows and 0
        // columns give 0, 0 rows and 2 columns give 1. With neither the result is 1.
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
    // A cross-tab already attached is kept and the base class's search is skipped; just the
    // summary pointer is renewed from the index.
    if (getGridObject()) {
        refreshSummaryField();
        return 0;
    }
    return RDGridObjectValueGridDefinition::resolveReferences();
}

uint32_t RDCrossTabValueGridDefinition::store(CSRecordArchive& archive)
{
    const RDGridObjectDefinition* definition = getGridObject() ? getGridObject()->getDefinition() : nullptr;
    // The index is brought up to date from the field before it is written. Without a cross-tab or
    // summaries the loaded index is kept, so storing again does not lose it.
    if (definition && definition->getSummaryCount() > 0)
        m_summaryIndex = findSummaryIndex();
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    status = status ? status : archive.writeByte(storedGridIndex());
    status = status ? status : archive.writePackedWord(getStoredLayout());
    status = status ? status : archive.writeWord(m_summaryIndex);
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_subdivide));
    status = status ? status : archive.writeShort(getGridObject() ? 1 : 0);
    status = status ? status : archive.endRecord();
    return status ? status : storeEndRecord(archive, EndTag);
}

uint32_t RDCrossTabValueGridDefinition::loadRecord(CSRecordArchive& archive, uint32_t)
{
    uint8_t gridIndex = 0;
    uint16_t layout = 0;
    uint16_t summaryIndex = 0;
    int16_t subdivide = 0;
    // Stays 1 for a record that ends before this value, which then counts as having a cross-tab.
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
    // Members are set once the whole record has been read, so a failed read leaves them unchanged.
    // The summary field is not looked up here; that waits until the cross-tab is attached.
    setStoredGridObject(gridIndex, hasGridObject != 0);
    setLayout(layout);
    m_summaryIndex = summaryIndex;
    m_subdivide = subdivide ? 1 : 0;
    return skipToEndRecord(archive, EndTag);
}

uint32_t RDCrossTabValueGridDefinition::storeLegacy(CSArchive& archive)
{
    const RDGridObjectDefinition* definition = getGridObject() ? getGridObject()->getDefinition() : nullptr;
    if (definition && definition->getSummaryCount() > 0)
        m_summaryIndex = findSummaryIndex();
    // loadLegacy reads these values in the same order without tags or lengths, so a change here
    // has to be made there too. Unlike the record form, this one includes the level.
    uint32_t status = archive.writeShortSafe(static_cast<int16_t>(getLevel()));
    status = status ? status : archive.writeByteSafe(storedGridIndex());
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(getStoredLayout()));
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(m_summaryIndex));
    status = status ? status : archive.writeWordSafe(m_subdivide);
    return status ? status : archive.writeWordSafe(static_cast<uint16_t>(getGridObject() ? 1 : 0));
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
    setStoredGridObject(gridIndex, hasGridObject != 0);
    setLayout(static_cast<uint32_t>(layout));
    m_summaryIndex = static_cast<uint16_t>(summaryIndex);
    m_subdivide = subdivide ? 1 : 0;
    // The legacy form looks for its cross-tab right away, which needs the grid number, layout and
    // summary index set above.
    return resolveReferences();
}
