#pragma once
// The interfaces through which the chart bridge reaches a chart while it
// draws: IChartKey (the chart: the designer's chart object or a chart
// instance of the running report), IChartStyle (the style that holds the
// chart's graph), IChartLegendAlias (a text the legend shows instead of
// another) and IDSValueGrid (the values a chart shows). Their methods are
// in their virtual-table order after IUnknown's; every one returns an
// HRESULT. The interface ids are shared by the report model, the data
// engine and the bridge.
#include "report/datasources/IDSValueGrid.h"
#include "platform/com/Bstr.h"
#include "platform/com/IUnknown.h"
#include "platform/com/Variant.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

// A graph of the chart engine, as the engine hands it out.
using ChartGraphHandle = intptr_t;

// {f1ebfc7a-8e12-44d3-bf94-36708c968255}
constexpr IID IID_IAnalyzerKey = {0xf1ebfc7a, 0x8e12, 0x44d3, {0xbf, 0x94, 0x36, 0x70, 0x8c, 0x96, 0x82, 0x55}};
// {5eadd134-c6a9-4d7d-95a3-a6a428fe0753}
constexpr IID IID_IChartKey = {0x5eadd134, 0xc6a9, 0x4d7d, {0x95, 0xa3, 0xa6, 0xa4, 0x28, 0xfe, 0x07, 0x53}};
// {3f0b6a14-7c44-4d0e-9a61-2b8e5d4c7a01}
constexpr IID IID_IChartStyle = {0x3f0b6a14, 0x7c44, 0x4d0e, {0x9a, 0x61, 0x2b, 0x8e, 0x5d, 0x4c, 0x7a, 0x01}};
// {3f0b6a15-7c44-4d0e-9a61-2b8e5d4c7a01}
constexpr IID IID_IChartLegendAlias = {0x3f0b6a15, 0x7c44, 0x4d0e, {0x9a, 0x61, 0x2b, 0x8e, 0x5d, 0x4c, 0x7a, 0x01}};

// {3f0b6a16-7c44-4d0e-9a61-2b8e5d4c7a01}
constexpr IID IID_IChartSeriesNames = {0x3f0b6a16, 0x7c44, 0x4d0e, {0x9a, 0x61, 0x2b, 0x8e, 0x5d, 0x4c, 0x7a, 0x01}};
// {3f0b6a17-7c44-4d0e-9a61-2b8e5d4c7a01}
constexpr IID IID_IChartColumnHeadings = {0x3f0b6a17, 0x7c44, 0x4d0e, {0x9a, 0x61, 0x2b, 0x8e, 0x5d, 0x4c, 0x7a, 0x01}};

struct IChartLegendAlias : IUnknown {
    virtual HRESULT getLegendText(BSTR* text) = 0;
    virtual HRESULT putLegendText(const char16_t* text) = 0;
    virtual HRESULT getAliasText(BSTR* text) = 0;
    virtual HRESULT putAliasText(const char16_t* text) = 0;
};

struct IChartStyle : IUnknown {
    virtual HRESULT getGraphType(uint32_t* type) = 0;
    virtual HRESULT setGraphType(uint32_t type) = 0;
    virtual HRESULT getGraphSubtype(uint32_t* subtype) = 0;
    virtual HRESULT setGraphSubtype(uint32_t subtype) = 0;
    // The engine handle of the style's graph, or 0.
    virtual HRESULT getGraphHandle(ChartGraphHandle* graph) = 0;
    // The alias of a legend text with a reference added, or null.
    virtual HRESULT getLegendAlias(const char16_t* legendText, IChartLegendAlias** alias) = 0;
};

struct IAnalyzerKey : IUnknown {
    virtual HRESULT isSameKey(IAnalyzerKey* key, int16_t* same) = 0;
};

struct IChartKey : IAnalyzerKey {
    virtual HRESULT getSubTitleText(BSTR* text) = 0;
    virtual HRESULT hasSingleSeries(int32_t* single) = 0;
    virtual HRESULT checkDataPoint(int32_t* row, int32_t* column, int16_t* valid) = 0;
    virtual HRESULT hasDetachedSlice(int16_t* detached) = 0;
    virtual HRESULT getDimensions(int32_t* rows, int32_t* columns) = 0;
    // Counted references, released by the caller.
    virtual HRESULT getValueGrid(IDSValueGrid** grid) = 0;
    virtual HRESULT getChartStyle(IChartStyle** style) = 0;
    virtual HRESULT getSize(int32_t* width, int32_t* height) = 0;
    virtual HRESULT isBarOrLineChart(int16_t* flag) = 0;
    virtual HRESULT hasDataRange(int16_t* flag) = 0;
    virtual HRESULT hasOwnChartSettings(int16_t* flag) = 0;
    virtual HRESULT getDataRange(int32_t* firstRow, int32_t* firstColumn, int32_t* lastRow, int32_t* lastColumn) = 0;
    virtual HRESULT setDataRange(int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn) = 0;
};

// Asked of a chart key: the summary key under which the legend aliases of
// a series (a grid row that is one of the chart's summaries) are stored;
// an empty text when the row is no summary.
struct IChartSeriesNames : IUnknown {
    virtual HRESULT getSeriesSummaryName(int32_t row, BSTR* name) = 0;
};

// Asked of a value grid by numeric-axis charts: the group value object of a
// column, whose value becomes the X coordinate. `present` is 0 when the
// column has no heading object; a heading without a value gives VT_NULL.
struct IChartColumnHeadings : IUnknown {
    virtual HRESULT getColumnHeading(int32_t column, int16_t* present, VARIANT* value) = 0;
};
