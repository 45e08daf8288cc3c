/*
 * Holds a chart's family, code and size settings and hands them out through COM-style getters and
 * setters that return an HRESULT. The family and code setters store what they are given without a
 * range check; the family and pie tests read those fields afresh at each call. The size setters
 * keep the caller's number and derive a second value from it, so the two change together.
 */
#include "chartbridge/chart/RDChartStyle.h"

RDChartStyle::RDChartStyle() = default;

HRESULT RDChartStyle::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (iid != IID_IUnknown)
        return E_NOINTERFACE;
    *object = static_cast<IChartStyle*>(this);
    AddRef();
    return S_OK;
}

HRESULT RDChartStyle::getGraphFamily(int32_t* family)
{
    if (!family)
        return E_POINTER;
    *family = graphFamily;
    return S_OK;
}

HRESULT RDChartStyle::setGraphFamily(int32_t family)
{
    graphFamily = family;
    return S_OK;
}

HRESULT RDChartStyle::getGraphCode(int32_t* code)
{
    if (!code)
        return E_POINTER;
    *code = graphCode;
    return S_OK;
}

HRESULT RDChartStyle::setGraphCode(int32_t code)
{
    graphCode = code;
    return S_OK;
}

HRESULT RDChartStyle::getGraphHandle(ChartWord* graph)
{
    if (!graph)
        return E_POINTER;
    *graph = graphHandle;
    return S_OK;
}

void RDChartStyle::setBarWidthPercent(int16_t percent)
{
    m_barWidthPercent = percent;
    // Tested from the top down, so each bound is the lowest percent of its step: 99 and up gives
    // 4, 81 to 98 gives 3, 51 to 80 gives 2, 36 to 50 gives 1, and less, negatives included, gives
    // 0.
    m_barSize = percent >= 99 ? 4 : percent >= 81 ? 3 : percent >= 51 ? 2 : percent >= 36 ? 1 : 0;
}

void RDChartStyle::setPieSizePercent(int16_t percent)
{
    m_pieSizePercent = percent;
    m_pieSize = percent;
}

void RDChartStyle::setMarkerSizeUnits(int16_t units)
{
    m_markerSizeUnits = units;
    switch (units) {
    case 250: m_markerSize = 0; break;
    case 500: m_markerSize = 1; break;
    case 750: m_markerSize = 2; break;
    case 1000: m_markerSize = 3; break;
    case 1250: m_markerSize = 4; break;
    // Other values are not rounded to the nearest step: 600 gives 2, just as 750 does.
    default: m_markerSize = 2; break;
    }
}

bool RDChartStyle::isAxisFamily() const
{
    switch (graphFamily) {
    case 0: case 1: case 2: case 7: case 8: case 9: case 10: case 11: case 13:
        return true;
    default:
        return false;
    }
}

bool RDChartStyle::isMultiplePie() const
{
    return isPieFamily() && (graphCode == 32 || graphCode == 33 || graphCode == 41 || graphCode == 42);
}
