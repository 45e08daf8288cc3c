// The charted dimensions of an OLAP chart kept in step with its OLAP grid,
// and the axes of the query the OLAP server answers for the chart.
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"

#include "analysis/olap/RDOlapGridColumn.h"
#include "analysis/olap/RDOlapGridObject.h"
#include "analysis/olap/RDOlapGridRow.h"
#include "database/olap/OlapAxisDimensions.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Each dimension run of the grid's rows, then of its columns: its name and
// its number of levels.
std::vector<std::pair<CString, uint32_t>> gridDimensions(const RDOlapGridDefinition& definition)
{
    std::vector<std::pair<CString, uint32_t>> dimensions;
    for (bool rows : {true, false}) {
        const int32_t count = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
        const RDOlapDimensionFieldDefinition* previous = nullptr;
        for (int32_t i = 0; i < count; ++i) {
            const RDOlapGenerationFieldDefinition* generation = nullptr;
            if (rows) {
                const auto* row = dynamic_cast<const RDOlapGridRow*>(definition.getRowGrouping(i));
                generation = row ? row->getGenerationField() : nullptr;
            } else {
                const auto* column = dynamic_cast<const RDOlapGridColumn*>(definition.getColumnGrouping(i));
                generation = column ? column->getGenerationField() : nullptr;
            }
            const RDOlapDimensionFieldDefinition* dimension = generation ? generation->getDimension() : nullptr;
            if (!dimension)
                continue;
            if (dimension != previous)
                dimensions.emplace_back(dimension->getDimensionName(), 0);
            ++dimensions.back().second;
            previous = dimension;
        }
    }
    return dimensions;
}

VARIANT numberAt(LONG index)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = index;
    return at;
}

uint32_t moveDimension(IOlapView& view, IOlapDimension* dimension, LONG axis, LONG position)
{
    VARIANT what;
    VariantInit(&what);
    what.vt = VT_UNKNOWN;
    what.punkVal = dimension;
    return FAILED(view.moveDimension(what, numberAt(axis), position)) ? ReportError(OlapStatus::MetaDataFailed) : 0;
}

} // namespace

void RDOlapValueGridDefinition::validateDimensions()
{
    auto* grid = dynamic_cast<RDOlapGridObject*>(m_gridObject);
    const RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    if (!definition)
        return;
    m_dimensionNames.resize(2);
    m_dimensionLevels.resize(2, 0);
    const std::vector<std::pair<CString, uint32_t>> dimensions = gridDimensions(*definition);
    bool firstFound = false;
    bool secondFound = false;
    for (const auto& [name, levels] : dimensions) {
        if (name == m_dimensionNames[0]) {
            firstFound = true;
            m_dimensionLevels[0] = std::min(m_dimensionLevels[0], levels);
        }
        if (name == m_dimensionNames[1]) {
            secondFound = true;
            m_dimensionLevels[1] = std::min(m_dimensionLevels[1], levels);
        }
    }
    const bool hasRowDimension = definition->getRowDimensionCount() > 0 && !dimensions.empty();
    if (!firstFound && hasRowDimension) {
        m_dimensionNames[0] = dimensions.front().first;
        m_dimensionLevels[0] = dimensions.front().second;
        m_dimensionNames[1] = CString();
        m_dimensionLevels[1] = 0;
    }
    if (!secondFound
        || (m_dimensionNames[1] == m_dimensionNames[0] && m_dimensionLevels[1] == m_dimensionLevels[0])) {
        m_dimensionNames[1] = CString();
        m_dimensionLevels[1] = 0;
    }
}

uint32_t RDOlapValueGridDefinition::arrangeQueryAxes()
{
    ComPtr<IOlapView> view = m_query ? ComPtr<IOlapView>::query(m_query, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(Status::NotSupported);
    std::vector<ComPtr<IOlapDimension>> rows;
    std::vector<ComPtr<IOlapDimension>> columns;
    if (uint32_t status = GetOlapAxisDimensions(view.get(), 2, rows))
        return status;
    if (uint32_t status = GetOlapAxisDimensions(view.get(), 1, columns))
        return status;
    if (rows.size() == 2)
        if (uint32_t status = moveDimension(*view, rows[1].get(), 1, 2))
            return status;
    if (columns.size() == 2)
        if (uint32_t status = moveDimension(*view, columns[1].get(), 3, -1))
            return status;
    rows.clear();
    columns.clear();
    if (uint32_t status = GetOlapAxisDimensions(view.get(), 2, rows))
        return status;
    if (uint32_t status = GetOlapAxisDimensions(view.get(), 1, columns))
        return status;
    if (rows.empty() || columns.empty())
        return 0;
    CString name;
    if (uint32_t status = GetOlapObjectText1(columns.front().get(), name))
        return status;
    const CString first = m_dimensionNames.empty() ? CString() : m_dimensionNames[0];
    if (name == first)
        return 0;
    VARIANT one;
    VariantInit(&one);
    one.vt = VT_UNKNOWN;
    one.punkVal = rows.front().get();
    VARIANT other;
    VariantInit(&other);
    other.vt = VT_UNKNOWN;
    other.punkVal = columns.front().get();
    return FAILED(view->exchangeDimensions(one, other)) ? ReportError(OlapStatus::MetaDataFailed) : 0;
}
