#pragma once
// The chart settings of the report model that the chart bridge reads and
// writes, in their least form: the values themselves, the setters that
// derive a second value, the family tests, and IChartStyle over them with
// the handle of the style's graph. The style is owned by its chart; its
// reference count never deletes it.
#include "chartbridge/chart/ChartInterfaces.h"

#include <string>

class ChartBridgeStyle : public IChartStyle {
public:
    enum Font { TitleFont, SubTitleFont, FootnoteFont, GroupsTitleFont, DataTitleFont, SeriesTitleFont, LegendFont,
        GroupLabelFont, DataLabelFont, SeriesLabelFont, FontCount };
    enum Title { TitleText, SubTitleText, FootnoteText, GroupsTitleText, DataTitleText, SeriesTitleText, TitleCount };

    ChartBridgeStyle();
    virtual ~ChartBridgeStyle() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override { return m_references ? --m_references : 0; }
    HRESULT getGraphType(uint32_t* family) override;
    HRESULT setGraphType(uint32_t family) override;
    HRESULT getGraphSubtype(uint32_t* code) override;
    HRESULT setGraphSubtype(uint32_t code) override;
    HRESULT getGraphHandle(ChartWord* graph) override;
    // The bridge's settings keep no legend aliases: always null.
    HRESULT getLegendAlias(const char16_t* legendText, IChartLegendAlias** alias) override;

    // The handle of the style's graph (the graph holder's), not owned here.
    ChartWord graphHandle = 0;

    int32_t graphFamily = 100;
    int32_t graphCode = 1000;
    std::u16string titles[TitleCount];
    int16_t titleByDefault[TitleCount] = {1, 1, 1, 1, 1, 1};
    LOGFONTW fonts[FontCount] = {};
    int16_t enableShowLegend = 1;
    int32_t legendPosition = 0;
    int16_t graphDirection = 0;
    int32_t legendLayout = 0;
    int32_t markerShape = 0;
    int32_t sliceDetachment = 0;
    int32_t groupAxisGridline = 0, seriesAxisGridline = 0, dataAxisGridline = 2, data2AxisGridline = 0;
    double minDataAxisValue = 0, maxDataAxisValue = 0, minData2AxisValue = 0, maxData2AxisValue = 0;
    int32_t dataAxisNumberFormat = 0, data2AxisNumberFormat = 0;
    int16_t autoRangeDataAxis = 1, autoRangeData2Axis = 1, enableAutoScaleDataAxis = 1, enableAutoScaleData2Axis = 1;
    int32_t dataAxisDivisionMethod = 0, data2AxisDivisionMethod = 0;
    int32_t dataAxisDivisionNumber = 1, data2AxisDivisionNumber = 1;
    int32_t dataPoint = 0;
    int32_t dataValueNumberFormat = 0;
    int32_t viewingAngle = 1;
    int32_t graphColor = 0;
    int16_t attribute563 = 0;

    void setTitle(Title which, const std::u16string& text) { titles[which] = text; }
    // Setting the bar width derives BarSize: 99 or more 4, 81 or more 3, 51
    // or more 2, 36 or more 1, else 0.
    void setBarWidthPercent(int16_t percent);
    int16_t barWidthPercent() const { return m_barWidthPercent; }
    int32_t barSize() const { return m_barSize; }
    // Setting the pie size also sets PieSize to the same value.
    void setPieSizePercent(int16_t percent);
    int16_t pieSizePercent() const { return m_pieSizePercent; }
    int32_t pieSize() const { return m_pieSize; }
    // Setting the marker size in engine units derives MarkerSize: 250, 500,
    // 750, 1000, 1250 give 0 to 4, any other value 2.
    void setMarkerSizeUnits(int16_t units);
    int16_t markerSizeUnits() const { return m_markerSizeUnits; }
    int32_t markerSize() const { return m_markerSize; }

    bool isAxisFamily() const;
    bool isThreeDFamily() const { return graphFamily == 5 || graphFamily == 6; }
    bool isPieFamily() const { return graphFamily == 3 || graphFamily == 4; }
    bool isMultiplePie() const;
    bool isOpenBarOrLine() const { return graphCode == 1000 && (graphFamily == 0 || graphFamily == 1); }

private:
    ULONG m_references = 0;
    int16_t m_barWidthPercent = 60;
    int32_t m_barSize = 2;
    int16_t m_pieSizePercent = 80;
    int32_t m_pieSize = 80;
    int16_t m_markerSizeUnits = 500;
    int32_t m_markerSize = 1;
};
