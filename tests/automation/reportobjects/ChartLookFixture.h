#pragma once
// The chart proxy fixture with a chart engine double: the report's chart
// interface records the whole-style pushes, the layouts and the marker
// settings told to it alone, with the graph each went to.
#include "report/datasources/DSChartInterface.h"
#include "tests/automation/reportobjects/ChartObjectProxyFixture.h"

#include <memory>
#include <vector>

class ChartLookEngine final : public DSChartInterface {
public:
    using DSChartInterface::DSChartInterface;

    static std::unique_ptr<DSChartInterface> make(RDReportDefinition* definition)
    {
        return std::make_unique<ChartLookEngine>(definition);
    }

    struct Told {
        ChartGraphHandle graph;
        int32_t value;
    };

    void applyStyle(RDChartStyle&) override { ++stylePushes; }
    void layoutChart(IChartKey* key, int32_t width, int32_t height, uint32_t flags) override
    {
        layouts.push_back({key, width, height, flags});
    }
    void setMarkerSize(int16_t size) override { markerSizes.push_back({getCurrentGraph(), size}); }
    void setMarkerShape(int16_t shape) override { markerShapes.push_back({getCurrentGraph(), shape}); }

    struct Layout {
        IChartKey* key;
        int32_t width;
        int32_t height;
        uint32_t flags;
    };
    int32_t stylePushes = 0;
    std::vector<Layout> layouts;
    std::vector<Told> markerSizes;
    std::vector<Told> markerShapes;
};

class ChartLookFixture : public ChartObjectProxyFixture {
protected:
    void SetUp() override
    {
        m_previousEngine = DSChartInterface::setMaker(&ChartLookEngine::make);
        ChartObjectProxyFixture::SetUp();
        chart = addChart(lmGroupGraph, model);
        ASSERT_TRUE(chart);
        engine().stylePushes = 0;
    }
    void TearDown() override
    {
        chart = ComPtr<IGraphObject>();
        ChartObjectProxyFixture::TearDown();
        DSChartInterface::setMaker(m_previousEngine);
    }

    ChartLookEngine& engine()
    {
        auto* made = dynamic_cast<ChartLookEngine*>(document->getChartInterface());
        EXPECT_NE(made, nullptr);
        return *made;
    }
    RDChartStyle& style() const { return styleOf(*model); }
    // The section holding the charts.
    RDSection& chartSection() const { return *reportHeader(); }
    // The chart leaves the report; its proxy is an orphan.
    void orphanChart()
    {
        ASSERT_EQ(definition->removeReportObject(model, false, false), 0u);
        ASSERT_EQ(GetModelObject(chart.get()), nullptr);
        model = nullptr;
    }

    ComPtr<IGraphObject> chart;
    RDChartObject* model = nullptr;

private:
    DSChartInterface::Maker m_previousEngine = nullptr;
};
