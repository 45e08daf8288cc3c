#pragma once
// The chart object and its style as a chart's instances see them (the
// totals layer reaches charts only through these faces): its value grid's
// kind and level, its style, its size, and the styles of single printings
// read from saved data.
#include "totals/instances/DSChartInstance.h"

#include <memory>

class RDChartObject;
class RDChartStyle;
class RDReportDefinition;

// A chart style held by the instance that uses it. Each reference of the
// face is one of the style's; the last release deletes the face.
class RDChartInstanceStyle final : public DSChartInstanceStyle {
public:
    // Starts with one reference, for the caller.
    explicit RDChartInstanceStyle(RDChartStyle& style);
    RDChartInstanceStyle(const RDChartInstanceStyle&) = delete;
    RDChartInstanceStyle& operator=(const RDChartInstanceStyle&) = delete;

    void addReference() override;
    void release() override;
    uint32_t getGraphType() const override;
    uint32_t getGraphSubtype() const override;
    bool showsLabels() const override;
    bool appendsGroupName() const override;
    CString getTitle() const override;
    IChartStyle* getInterface() override;
    // The style keeps no settings of its own printing that a change of the
    // object's settings would alter.
    void applySettingsChange(int32_t change) override { (void)change; }
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeToArchive(CSArchive& archive) override;

    RDChartStyle& getStyle() const { return m_style; }

private:
    ~RDChartInstanceStyle() override = default;

    RDChartStyle& m_style;
    uint32_t m_references = 1;
};

class RDChartInstanceDefinition final : public DSChartInstanceDefinition {
public:
    explicit RDChartInstanceDefinition(const RDChartObject& chart);
    ~RDChartInstanceDefinition() override;
    RDChartInstanceDefinition(const RDChartInstanceDefinition&) = delete;
    RDChartInstanceDefinition& operator=(const RDChartInstanceDefinition&) = delete;

    uint16_t getGroupLevel() const override;
    uint32_t getValueGridKind() const override;
    bool hasSingleSeries() const override;
    int32_t getConditionFieldCount() const override;
    // A face of the chart definition's style, made again when the
    // definition changed its style; none without one.
    DSChartInstanceStyle* getStyle() override;
    void setStyle(DSChartInstanceStyle* style) override;
    void getObjectSize(int32_t& width, int32_t& height) const override;
    void tieStyle(DSChartInstanceStyle& style) override;
    [[nodiscard]] uint32_t loadStyleFromArchive(CSArchive& archive, DSChartInstanceStyle*& style) override;
    void prepareLoadedStyle(DSChartInstanceStyle& style) override;

private:
    void dropStyleFace();

    const RDChartObject& m_chart;
    RDChartInstanceStyle* m_styleFace = nullptr;
};

// The maker of the definitions (none for an object that is no chart) and
// the reader of own styles the chart instances take.
std::unique_ptr<DSChartInstanceDefinition> MakeChartInstanceDefinition(const CSObject& chart);
[[nodiscard]] uint32_t ReadChartInstanceStyle(CSRecordArchive& archive, DSChartInstanceStyle*& style);
