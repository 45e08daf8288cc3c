/*
 * Holds the chart settings behind IChartStyle in plain fields. The interface's setters store a
 * code unchecked, and the getters copy it out. The size setters write the given value and its
 * derived step together, so the two agree as long as changes go through them. The family tests
 * read the stored codes afresh at each call.
 */
#include "chartbridge/chart/ChartBridgeStyle.h"

ChartBridgeStyle::ChartBridgeStyle() = default;

HRESULT ChartBridgeStyle::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    // Only IUnknown is answered; a refused caller finds its pointer already nulled.
    if (iid != IID_IUnknown)
        return E_NOINTERFACE;
    *object = static_cast<IChartStyle*>(this);
    AddRef();
    return S_OK;
}

HRESULT ChartBridgeStyle::getGraphType(uint32_t* family)
{
    if (!family)
        return E_POINTER;
    *family = static_cast<uint32_t>(graphFamily);
    return S_OK;
}

HRESULT ChartBridgeStyle::setGraphType(uint32_t family)
{
    graphFamily = static_cast<int32_t>(family);
    return S_OK;
}

HRESULT ChartBridgeStyle::getGraphSubtype(uint32_t* code)
{
    if (!code)
        return E_POINTER;
    *code = static_cast<uint32_t>(graphCode);
    return S_OK;
}

HRESULT ChartBridgeStyle::setGraphSubtype(uint32_t code)
{
    graphCode = static_cast<int32_t>(code);
    return S_OK;
}

// Success comes with a null alias, so callers must test the pointer, not the result.
HRESULT ChartBridgeStyle::getLegendAlias(const char16_t*, IChartLegendAlias** alias)
{
    if (alias)
        *alias = nullptr;
    return S_OK;
}

HRESULT ChartBridgeStyle::getGraphHandle(ChartWord* graph)
{
    if (!graph)
        return E_POINTER;
    *graph = graphHandle;
    return S_OK;
}

// Tested from the top down: 80 gives 2, 81 gives 3.
void ChartBridgeStyle::setBarWidthPercent(int16_t percent)
{
    m_barWidthPercent = percent;
    m_barSize = percent >= 99 ? 4 : percent >= 81 ? 3 : percent >= 51 ? 2 : percent >= 36 ? 1 : 0;
}

void ChartBridgeStyle::setPieSizePercent(int16_t percent)
{
    m_pieSizePercent = percent;
    m_pieSize = percent;
}

void ChartBridgeStyle::setMarkerSizeUnits(int16_t units)
{
    m_markerSizeUnits = units;
    switch (units) {
    case 250: m_markerSize = 0; break;
    case 500: m_markerSize = 1; break;
    case 750: m_markerSize = 2; break;
    case 1000: m_markerSize = 3; break;
    case 1250: m_markerSize = 4; break;
    // Sizes match exactly, not by nearness: 600 gives 2, not 1.
    default: m_markerSize = 2; break;
    }
}

bool ChartBridgeStyle::isAxisFamily() const
{
    switch (graphFamily) {
    case 0: case 1: case 2: case 7: case 8: case 9: case 10: case 11: case 13:
        return true;
    default:
        return false;
    }
}

bool ChartBridgeStyle::isMultiplePie() const
{
    // These codes count only within a pie family.
    return isPieFamily() && (graphCode == 32 || graphCode == 33 || graphCode == 41 || graphCode == 42);
}
