#pragma once
// What the chart expert's Options page edits: colour or black and white,
// the data-point labels and values with their number format, the
// transparent background, marker size and shape, the pie, bar or viewing
// angle size list that fits the type, pie slice detachment and the legend.
// Each list setting is held as its list index; a stored value no entry
// stands for leaves the index as it was.
#include <cstdint>

class RDChartStyle;

class VChartExpertOptionsPageModel {
public:
    static constexpr int32_t NoEntry = -1;
    // What the page's first size list offers.
    enum class SizeList { None, ViewingAngle, PieSize, BarSize };

    void load(RDChartStyle& style);
    void save();
    RDChartStyle* getStyle() const { return m_style; }

    // ---- what the chart type offers ----
    bool labelApplies() const;
    bool valueApplies() const;
    bool isThreeD() const;
    SizeList firstSizeList() const;
    SizeList secondSizeList() const;
    // The detach check and slice radios: single pies and doughnuts.
    bool showsSliceDetachment() const;
    // The legend layout: single pies and doughnuts and funnels.
    bool showsLegendLayout() const;
    bool legendCheckEnabled() const { return !isThreeD(); }
    bool legendListsEnabled() const { return !isThreeD() && showLegend != 0; }
    bool colourRadiosEnabled() const;
    // The number format follows a ticked value.
    bool numberFormatEnabled() const { return valueApplies() && valueTicked; }
    // A bubble chart with its value ticked ticks its label and holds it.
    bool labelLocked() const;
    // The "Custom" entries shown after the lists' own.
    bool showsCustomNumberFormat() const;
    bool showsCustomMarkerShape() const;
    bool showsCustomLegendPlacement() const;

    // ---- events ----
    // The checks ticked from the data points, as the page shows them on
    // activation.
    void activate();
    void setLabelTicked(bool ticked);
    void setValueTicked(bool ticked);
    // The first list's entry: a viewing angle for 3D, else a pie size.
    void chooseFirstSize(int32_t entry);
    // The second list's entry: the bar size, but not for 3D charts.
    void chooseSecondSize(int32_t entry);

    int32_t showLegend = 0;
    int32_t detachSlice = 0;
    int32_t colourMode = 0;
    int32_t dataPoints = 0;
    int32_t largestSlice = 0;
    int32_t markerShapeIndex = NoEntry;
    int32_t markerSizeIndex = NoEntry;
    int32_t numberFormatIndex = 0;
    int32_t legendPlacementIndex = 0;
    int32_t legendLayoutIndex = 0;
    int32_t transparentBackground = 0;
    int32_t pieSizeIndex = NoEntry;
    int32_t barSizeIndex = NoEntry;
    int32_t viewingAngleIndex = NoEntry;
    bool labelTicked = false;
    bool valueTicked = false;

private:
    void updateDataPoints();

    RDChartStyle* m_style = nullptr;
};
