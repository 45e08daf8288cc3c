#pragma once
// What the chart expert's Type page edits: the graph type (its list index),
// the pressed subtype button, the bar orientation and the automatic-options
// flag, loaded from and saved into a chart style.
#include <cstdint>

class RDChartStyle;

class VChartExpertTypePageModel {
public:
    // A style whose type the list cannot show.
    static constexpr int32_t CustomType = 50;
    static constexpr int32_t NoSubtypeIndex = -1;

    void load(RDChartStyle& style);
    // The members into the style: the subtype is type × 10 + button, or
    // 1000 with none pressed; a custom chart keeps the one it came with.
    void save();

    // List item `item` chosen; false when it is the type already shown.
    bool selectType(int32_t item);
    // Subtype button `index` pressed; false when it was pressed already.
    bool pressSubtype(int32_t index);
    void setHorizontal(bool horizontal) { m_horizontal = horizontal ? 1 : 0; }
    // The check and the style's flag at once.
    void setAutoOptions(bool on);

    // The buttons shown: the type's count, none for a custom chart.
    int32_t visibleSubtypeButtons() const;
    bool showsOrientation() const { return m_graphType >= 0 && m_graphType <= 2; }
    bool isUnavailableType() const { return m_graphType == CustomType; }
    int32_t subtypeImageIndex() const;
    // The description of the pressed subtype; 0 without one.
    uint32_t descriptionString() const;

    RDChartStyle* getStyle() const { return m_style; }
    int32_t getGraphType() const { return m_graphType; }
    int32_t getSubtypeIndex() const { return m_subtypeIndex; }
    uint32_t getGraphSubtype() const { return m_graphSubtype; }
    bool isHorizontal() const { return m_horizontal != 0; }
    bool getAutoOptions() const { return m_autoOptions != 0; }

private:
    // A pressed button past the type's count falls back to the first.
    void clampSubtype();

    RDChartStyle* m_style = nullptr;
    int32_t m_graphType = 0;
    int32_t m_subtypeIndex = NoSubtypeIndex;
    uint32_t m_graphSubtype = 0;
    int32_t m_horizontal = 0;
    uint16_t m_autoOptions = 0;
};
