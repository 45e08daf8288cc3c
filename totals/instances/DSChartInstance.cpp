/*
 * Answers a chart engine's questions about one printing of a chart: its title, size, style, data
 * dimensions and visible data window, and stores and loads that state. Most answers combine three
 * sources, each of which may be absent: the settings (own style or the definition's), the
 * definition and the attached value grid. The data window counts only for graph types 0 and 1,
 * while types 5 and 6 have their dimensions capped. Two saved forms exist, tagged records and a
 * plain archive, and they order their fields differently, so each store method must stay in step
 * with its own load method.
 */
#include "totals/instances/DSChartInstance.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <algorithm>
#include <atomic>
#include <cstring>

IMPLEMENT_DYNAMIC(DSChartInstance, DSObjectInstance)

namespace {

// Null until the setters below install something; atomic, so a swap and a read from different
// threads do not tear.
std::atomic<DSChartInstanceDefinitionMaker> installedDefinitionMaker{nullptr};
std::atomic<DSChartInstanceStyleReader> installedStyleReader{nullptr};

// Types 3 and 4 are pies; these subtypes draw them otherwise.
bool isPie(uint32_t type, uint32_t subtype)
{
    // For example, type 3 with subtype 30 is a pie, while type 3 with subtype 32 is not.
    return (type == 3 || type == 4) && subtype != 32 && subtype != 33 && subtype != 41 && subtype != 42;
}

constexpr int32_t MostThreeDRowsOrColumns = 700;
constexpr int32_t MostThreeDPoints = 5000;
constexpr int32_t CutThreeDRowsOrColumns = 100;
// The column of a data point that names no subgroup (the data source's
// "no chart value").
constexpr int32_t NoSubgroupColumn = 65535;

} // namespace

// Gives back the earlier maker, so a caller can put it back later; the style reader's setter works
// the same way.
DSChartInstanceDefinitionMaker SetDSChartInstanceDefinitionMaker(DSChartInstanceDefinitionMaker maker)
{
    return installedDefinitionMaker.exchange(maker);
}

DSChartInstanceStyleReader SetDSChartInstanceStyleReader(DSChartInstanceStyleReader reader)
{
    return installedStyleReader.exchange(reader);
}

// Four 16-bit values, first row and column and then last row and column; load reads them in this
// same order.
uint32_t DSChartDataRange::store(CSRecordArchive& archive) const
{
    for (const int16_t value : {firstRow, firstColumn, lastRow, lastColumn})
        if (const uint32_t status = archive.writeShort(value))
            return status;
    return Status::Ok;
}

uint32_t DSChartDataRange::load(CSRecordArchive& archive)
{
    for (int16_t* value : {&firstRow, &firstColumn, &lastRow, &lastColumn})
        if (const uint32_t status = archive.readShort(*value))
            return status;
    return Status::Ok;
}

DSChartInstance::~DSChartInstance()
{
    // Leaves the grid's dependents first, so the grid cannot notify a destroyed instance.
    // Dependents hear hint 2 last, when both the grid and the own style are gone.
    setValueGrid(nullptr);
    releaseOwnStyle();
    notifyDependents(2, nullptr);
}

DSChartInstance::StyleReader DSChartInstance::getStyleReader() const
{
    return installedStyleReader.load();
}

DSChartInstance::DefinitionMaker DSChartInstance::getDefinitionMaker() const
{
    return installedDefinitionMaker.load();
}

// Gives the style's title unless the style asks for the group name. In that case a chart at group
// level 0 still gets the title, and a chart inside a group gets the prefix and its group's name. A
// missing definition or group name gives an empty text.
CString DSChartInstance::getTitle() const
{
    const DSChartInstanceStyle* style = getChartSettings();
    const CString title = style ? style->getTitle() : CString();
    if (!style || !style->appendsGroupName())
        return title;
    if (!m_definition)
        return CString();
    const uint16_t level = m_definition->getGroupLevel();
    if (level == 0)
        return title;
    const std::vector<CString>& names = getKey().getGroupDisplayNames();
    // Levels count from 1 and names from 0: at level 2 with the names "East" and "Boston",
    // names[1] gives "For Boston" when the fallback prefix is used.
    if (names.size() < level || names[level - 1].IsEmpty())
        return CString();
    CSString prefix;
    if (!prefix.loadStringSafe(ForGroupString))
        prefix = CString(u"For ");
    return CString(prefix.str() + names[level - 1].str());
}

// The text is a new BSTR, which the caller must free.
HRESULT DSChartInstance::getSubTitleText(BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = SysAllocString(getTitle().GetString());
    return S_OK;
}

HRESULT DSChartInstance::hasSingleSeries(int32_t* single)
{
    if (!single)
        return E_POINTER;
    *single = m_definition && m_definition->hasSingleSeries() ? 1 : 0;
    return S_OK;
}

// Tests whether a point of the drawn chart leads to a group, and rewrites the column to the form
// that the data source expects. Without a definition, a grid or value grid kind 1, the answer is 0
// and the point is left unchanged.
HRESULT DSChartInstance::checkDataPoint(int32_t* row, int32_t* column, int16_t* valid)
{
    if (!row || !column || !valid)
        return E_POINTER;
    *valid = 0;
    if (!m_definition || m_definition->getValueGridKind() != 1 || !m_grid)
        return S_OK;
    // The group grid holds a row per group and, with a second condition, a
    // column per subgroup value; with one condition its columns are the
    // summaries, which name no group of their own.
    if (m_definition->getConditionFieldCount() == 1)
        *column = -1;
    // The column has no lower bound here because a negative one means "no subgroup". With one
    // condition field, row 2 of 5 and column 3 become row 2 and column 65535, valid. Row 5 of 5 is
    // invalid, and its column stays at -1.
    const bool ok = *row >= 0 && *row < m_grid->getNumberOfRows() && *column < m_grid->getNumberOfColumns();
    if (ok && *column < 0)
        *column = NoSubgroupColumn;
    *valid = ok ? 1 : 0;
    return S_OK;
}

bool DSChartInstance::isLabelledPie() const
{
    const DSChartInstanceStyle* style = getChartSettings();
    return style && isPie(style->getGraphType(), style->getGraphSubtype()) && style->showsLabels();
}

// The flag tells whether the chart is a pie that shows its labels; nothing about a single slice is
// looked at.
HRESULT DSChartInstance::hasDetachedSlice(int16_t* labelled)
{
    if (!labelled)
        return E_POINTER;
    *labelled = isLabelledPie() ? 1 : 0;
    return S_OK;
}

// Starts from the grid's size, 0 by 0 without a grid, and reduces it to what the graph type draws.
// Without settings the grid's size stands.
void DSChartInstance::getDataSize(int32_t& rows, int32_t& columns) const
{
    rows = m_grid ? m_grid->getNumberOfRows() : 0;
    columns = m_grid ? m_grid->getNumberOfColumns() : 0;
    const DSChartInstanceStyle* style = getChartSettings();
    if (!style)
        return;
    const uint32_t type = style->getGraphType();
    // A pie draws one series, so its columns shrink to one unless the definition already reports a
    // single series.
    if (isPie(type, style->getGraphSubtype()) && !(m_definition && m_definition->hasSingleSeries()))
        columns = 1;
    if (type == 5 || type == 6) {
        // A grid cut to 700 rows or columns keeps that size; one within
        // both is cut to 100 by 100 when it has more than 5,000 points.
        const bool cut = rows > MostThreeDRowsOrColumns || columns > MostThreeDRowsOrColumns;
        rows = std::min(rows, MostThreeDRowsOrColumns);
        columns = std::min(columns, MostThreeDRowsOrColumns);
        if (!cut && static_cast<int64_t>(rows) * columns > MostThreeDPoints) {
            rows = std::min(rows, CutThreeDRowsOrColumns);
            columns = std::min(columns, CutThreeDRowsOrColumns);
        }
    }
}

HRESULT DSChartInstance::getDimensions(int32_t* rows, int32_t* columns)
{
    if (!rows || !columns)
        return E_POINTER;
    getDataSize(*rows, *columns);
    return S_OK;
}

// The caller gets a counted reference, or null with S_OK when there are no settings.
HRESULT DSChartInstance::getChartStyle(IChartStyle** style)
{
    if (!style)
        return E_POINTER;
    DSChartInstanceStyle* settings = getChartSettings();
    *style = settings ? settings->getInterface() : nullptr;
    if (*style)
        (*style)->AddRef();
    return S_OK;
}

// Both sizes are 0 when no definition exists.
HRESULT DSChartInstance::getSize(int32_t* width, int32_t* height)
{
    if (!width || !height)
        return E_POINTER;
    *width = 0;
    *height = 0;
    if (m_definition)
        m_definition->getObjectSize(*width, *height);
    return S_OK;
}

bool DSChartInstance::isGraphType0or1() const
{
    const DSChartInstanceStyle* style = getChartSettings();
    return style && style->getGraphType() <= 1;
}

HRESULT DSChartInstance::isBarOrLineChart(int16_t* flag)
{
    if (!flag)
        return E_POINTER;
    *flag = isGraphType0or1() ? 1 : 0;
    return S_OK;
}

// A stored window is reported only for graph types 0 and 1; for other types m_hasDataRange keeps
// its value but is not shown.
HRESULT DSChartInstance::hasDataRange(int16_t* flag)
{
    if (!flag)
        return E_POINTER;
    *flag = isGraphType0or1() && m_hasDataRange ? 1 : 0;
    return S_OK;
}

HRESULT DSChartInstance::hasOwnChartSettings(int16_t* flag)
{
    if (!flag)
        return E_POINTER;
    *flag = hasOwnSettings() ? 1 : 0;
    return S_OK;
}

// Both ends are inclusive, so 10 rows give 0 to 9, and no rows give a last row of -1. A stored
// window replaces the full range for graph types 0 and 1.
HRESULT DSChartInstance::getDataRange(int32_t* firstRow, int32_t* firstColumn, int32_t* lastRow, int32_t* lastColumn)
{
    if (!firstRow || !firstColumn || !lastRow || !lastColumn)
        return E_POINTER;
    int32_t rows = 0;
    int32_t columns = 0;
    getDataSize(rows, columns);
    *firstRow = 0;
    *firstColumn = 0;
    *lastRow = rows - 1;
    *lastColumn = columns - 1;
    if (isGraphType0or1() && m_hasDataRange) {
        *firstRow = m_range.firstRow;
        *firstColumn = m_range.firstColumn;
        *lastRow = m_range.lastRow;
        *lastColumn = m_range.lastColumn;
    }
    return S_OK;
}

// Fits a requested window into the grid. Rows are simply clipped at both ends, while columns are
// shifted first and clipped only when the window is wider than the grid. The limits come from the
// grid itself, not from the reduced size of getDataSize.
HRESULT DSChartInstance::setDataRange(int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn)
{
    const int32_t lastGridRow = (m_grid ? m_grid->getNumberOfRows() : 0) - 1;
    const int32_t lastGridColumn = (m_grid ? m_grid->getNumberOfColumns() : 0) - 1;
    if (firstRow < 0)
        firstRow = 0;
    // A window moved inside the grid keeps its width.
    if (firstColumn < 0) {
        // Subtracting the negative start moves the end by the same amount: columns -2 to 3 become
        // 0 to 5.
        lastColumn -= firstColumn;
        firstColumn = 0;
    }
    if (lastRow > lastGridRow)
        lastRow = lastGridRow;
    if (lastColumn > lastGridColumn) {
        // With 10 columns, a window of 8 to 12 moves back by 3 and becomes 5 to 9. A window wider
        // than the grid would start below 0, so it begins at 0 and covers all columns.
        firstColumn += lastGridColumn - lastColumn;
        if (firstColumn < 0)
            firstColumn = 0;
        lastColumn = lastGridColumn;
    }
    m_range.firstRow = static_cast<int16_t>(firstRow);
    m_range.firstColumn = static_cast<int16_t>(firstColumn);
    m_range.lastRow = static_cast<int16_t>(lastRow);
    m_range.lastColumn = static_cast<int16_t>(lastColumn);
    return S_OK;
}

// Moves this instance from the old grid's dependents to the new one's; null only detaches.
// Registration matters because update learns through it that the grid is going away.
void DSChartInstance::setValueGrid(DSChartValueGrid* grid)
{
    if (m_grid)
        m_grid->removeDependent(this);
    m_grid = grid;
    // The own style is tied again at each change of grid, after m_grid already holds the new one.
    if (m_definition && m_ownStyle)
        m_definition->tieStyle(*m_ownStyle);
    if (m_grid)
        m_grid->addDependent(this);
}

uint32_t DSChartInstance::storeRecord(CSRecordArchive& archive)
{
    if (const uint32_t status = archive.beginRecord(InstanceTag, RecordVersion, 4))
        return status;
    // Eight reserved values and two empty lists.
    for (int i = 0; i < 10; ++i)
        if (const uint32_t status = archive.writeWord(0))
            return status;
    // loadRecord expects this order: the style flag, a word it skips, then the range flag, with
    // the four range values only when that flag is set.
    for (const uint16_t value : {static_cast<uint16_t>(m_ownStyle ? 1 : 0), uint16_t{0}, m_hasDataRange})
        if (const uint32_t status = archive.writeWord(value))
            return status;
    if (m_hasDataRange)
        if (const uint32_t status = m_range.store(archive))
            return status;
    if (const uint32_t status = archive.endRecord())
        return status;
    // The style writes records of its own, so the chart's record must be closed first.
    return m_ownStyle ? m_ownStyle->store(archive) : Status::Ok;
}

// Reads the chart's record and reports through `ownStyle` whether style records follow; the caller
// reads those.
uint32_t DSChartInstance::loadRecord(CSRecordArchive& archive, bool& ownStyle)
{
    ownStyle = false;
    uint16_t word = 0;
    for (int i = 0; i < 8; ++i)
        if (const uint32_t status = archive.readWord(word))
            return status;
    // Two lists of entries no longer used: three words and a double word
    // each, read and dropped.
    for (int list = 0; list < 2; ++list) {
        uint16_t count = 0;
        if (const uint32_t status = archive.readWord(count))
            return status;
        // An entry takes 10 bytes, three words of 2 and a double word of 4, so a count of 5 needs
        // 50 bytes left in the record. A count that cannot fit is refused before the loop starts.
        if (count > MaxDroppedEntries || static_cast<uint32_t>(count) * 10 > archive.bytesLeftInRecord())
            return ReportError(Status::InvalidTlvRecord);
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t dword = 0;
            for (int w = 0; w < 3; ++w)
                if (const uint32_t status = archive.readWord(word))
                    return status;
            if (const uint32_t status = archive.readDword(dword))
                return status;
        }
    }
    uint16_t hasStyle = 0;
    if (const uint32_t status = archive.readWord(hasStyle))
        return status;
    ownStyle = hasStyle != 0;
    // The fields from here on may be absent. A record that ends after the style flag loads as one
    // with no data range, hence the reset and the tests of the bytes left.
    m_hasDataRange = 0;
    if (archive.bytesLeftInRecord() >= 2)
        if (const uint32_t status = archive.readWord(word))
            return status;
    if (archive.bytesLeftInRecord() >= 2) {
        if (const uint32_t status = archive.readWord(m_hasDataRange))
            return status;
        if (m_hasDataRange)
            if (const uint32_t status = m_range.load(archive))
                return status;
    }
    return archive.endRecordRead();
}

void DSChartInstance::ownStyleLoaded()
{
    // m_ownStyle is null when setOwnStyle passed the loaded style to the definition; there is then
    // nothing to tie or prepare.
    if (m_definition && m_ownStyle) {
        m_definition->tieStyle(*m_ownStyle);
        m_definition->prepareLoadedStyle(*m_ownStyle);
    }
}

// Unlike in the record form, the range comes before the style flag here, and there are no reserved
// words.
uint32_t DSChartInstance::storeToArchive(CSArchive& archive)
{
    if (const uint32_t status = DSObjectInstance::storeToArchive(archive))
        return status;
    if (const uint32_t status = archive.writeWordSafe(m_hasDataRange))
        return status;
    if (m_hasDataRange)
        for (const int16_t value : {m_range.firstRow, m_range.firstColumn, m_range.lastRow, m_range.lastColumn})
            if (const uint32_t status = archive.writeShortSafe(value))
                return status;
    if (const uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_ownStyle ? 1 : 0)))
        return status;
    return m_ownStyle ? m_ownStyle->storeToArchive(archive) : Status::Ok;
}

uint32_t DSChartInstance::loadFromArchive(CSArchive& archive, const CSObject& reportObject,
    DSAnalysisInstanceHost& host)
{
    if (const uint32_t status = DSObjectInstance::loadFromArchive(archive, reportObject, host))
        return status;
    // Must come before the style is read, because loadOwnStyleFromArchive reads it through the
    // definition.
    makeDefinition(reportObject);
    if (const uint32_t status = archive.readWordSafe(m_hasDataRange))
        return status;
    if (m_hasDataRange)
        for (int16_t* value : {&m_range.firstRow, &m_range.firstColumn, &m_range.lastRow, &m_range.lastColumn})
            if (const uint32_t status = archive.readShortSafe(*value))
                return status;
    uint16_t ownStyle = 0;
    if (const uint32_t status = archive.readWordSafe(ownStyle))
        return status;
    return loadOwnStyleFromArchive(archive, ownStyle != 0);
}
