/*
 * Hands out the chart interface of the installed maker, or this drawing-free one, and follows a
 * chart key through its style to the graph.
 */
#include "report/datasources/DSChartInterface.h"

#include "foundation/object/InstalledMaker.h"
#include "platform/mfc/core/CString.h"

namespace {

InstalledMaker<DSChartInterface::Maker> installedMaker;

} // namespace

std::unique_ptr<DSChartInterface> DSChartInterface::create(RDReportDefinition* definition)
{
    if (Maker maker = installedMaker.get())
        return maker(definition);
    return std::make_unique<DSChartInterface>(definition);
}

DSChartInterface::Maker DSChartInterface::setMaker(Maker maker)
{
    return installedMaker.exchange(maker);
}

HRESULT DSChartInterface::setChartKey(IChartKey* key)
{
    m_key = key;
    // Without a key the previous graph stays current.
    if (!key)
        return S_OK;
    IChartStyle* style = nullptr;
    // The style comes with a counted reference, so it is released even when its graph cannot be
    // read.
    if (SUCCEEDED(key->getChartStyle(&style)) && style) {
        ChartGraphHandle graph = 0;
        if (SUCCEEDED(style->getGraphHandle(&graph)))
            m_currentGraph = graph;
        style->Release();
    }
    return S_OK;
}

CString DSChartInterface::getSubTitle()
{
    return CString();
}
