#pragma once
// What the chart expert's Axes page edits: per axis its major and minor
// gridlines, and per data axis its automatic scale and range, fixed minimum
// and maximum, number format and divisions. The page keeps one set of
// choices for two-dimensional charts (group, data and Data2 axes) and one
// for three-dimensional charts (group, series and data axes); only the set
// that fits the style's type is saved, the other keeps its values.
#include <cstdint>

class RDChartStyle;

// A row of two gridline checks; the style's code is major × 2 + minor.
struct ChartGridlineChecks {
    int32_t major = 0;
    int32_t minor = 0;

    static ChartGridlineChecks fromCode(uint32_t code);
    uint32_t code() const { return static_cast<uint32_t>((major ? 2 : 0) + (minor ? 1 : 0)); }
};

// The "Data values" and "Number of divisions" rows of one data axis.
struct ChartAxisValueChoices {
    static constexpr uint32_t MostDivisions = 100;

    int32_t autoScale = 0;
    int32_t autoRange = 1;
    double minimum = 0;
    double maximum = 0;
    // A list index of the number-format samples (12: "Custom").
    int32_t numberFormatIndex = 0;
    // 0 automatic, 1 manual.
    int32_t divisionMethod = 0;
    uint32_t divisionCount = 1;

    // A minimum typed above the maximum takes the maximum with it.
    void changeMinimum(double value);
    // A maximum left below the minimum takes the minimum with it.
    void leaveMaximum(double value);
    // A division count left beyond 100 becomes 100.
    void leaveDivisionCount(uint32_t value);
    // The fixed range and the number format are edited only without an
    // automatic range; the automatic scale only with one.
    bool rangeEditable() const { return autoRange == 0; }
    bool autoScaleEditable() const { return autoRange != 0; }
    bool divisionCountEditable() const { return divisionMethod == 1; }
};

class VChartExpertAxesPageModel {
public:
    struct TwoDChoices {
        ChartGridlineChecks groupGridlines;
        ChartGridlineChecks dataGridlines;
        ChartGridlineChecks data2Gridlines;
        ChartAxisValueChoices dataAxis;
        ChartAxisValueChoices data2Axis;
    };
    struct ThreeDChoices {
        ChartGridlineChecks groupGridlines;
        ChartGridlineChecks seriesGridlines;
        ChartGridlineChecks dataGridlines;
        ChartAxisValueChoices dataAxis;
    };

    // Both sets of choices loaded from the style.
    void load(RDChartStyle& style);
    // The set that fits the style's type written into it.
    void save();
    RDChartStyle* getStyle() const { return m_style; }
    bool isThreeD() const;
    // The Data2 controls are shown for a bar or line chart without subtype.
    bool showsData2Axis() const;

    TwoDChoices twoD;
    ThreeDChoices threeD;

private:
    RDChartStyle* m_style = nullptr;
};
