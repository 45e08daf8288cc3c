// Charts on a page: chart data only outside the details area, drawing
// through the document's chart bridge, tooltips that say when they change,
// the chart's page record and its never-split fitting.
#include "formatting/pictures/PFFormattedChartObject.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "formatting/pages/PFFormattedSection.h"
#include "objects/formats/RDReportObjectFormat.h"
#include "report/datasources/DSChartInterface.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The chart bridge the test's documents make: it records what it is asked
// and answers tooltips from a list.
class PageChartBridge : public DSChartInterface {
public:
    explicit PageChartBridge(RDReportDefinition* definition) : DSChartInterface(definition) { made() = this; }
    ~PageChartBridge() override
    {
        if (made() == this)
            made() = nullptr;
    }
    static PageChartBridge*& made()
    {
        static PageChartBridge* bridge = nullptr;
        return bridge;
    }
    static std::unique_ptr<DSChartInterface> make(RDReportDefinition* definition)
    {
        return std::make_unique<PageChartBridge>(definition);
    }
    HRESULT setChartKey(IChartKey* key) override
    {
        keys.push_back(key);
        return DSChartInterface::setChartKey(key);
    }
    void paintChart(CSPort&, const RECT& rectangle) override { painted.push_back(rectangle); }
    bool tooltipAt(CSPort&, POINT point, const RECT& rectangle, CString& text) override
    {
        asked.push_back({point, rectangle});
        text = tips.empty() ? CString() : CString(tips.front().c_str());
        if (!tips.empty())
            tips.erase(tips.begin());
        return !text.IsEmpty();
    }
    std::vector<IChartKey*> keys;
    std::vector<RECT> painted;
    std::vector<std::pair<POINT, RECT>> asked;
    std::vector<std::u16string> tips;
};

// The chart data a finder hands out: a key without grid or style.
class PageKey : public IChartKey {
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT isSameKey(IAnalyzerKey* other, int16_t* same) override { *same = other == this; return S_OK; }
    HRESULT getSubTitleText(BSTR* text) override { *text = nullptr; return S_OK; }
    HRESULT hasSingleSeries(int32_t* flag) override { *flag = 0; return S_OK; }
    HRESULT checkDataPoint(int32_t*, int32_t*, int16_t* valid) override { *valid = 0; return S_OK; }
    HRESULT hasDetachedSlice(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT getDimensions(int32_t* rows, int32_t* columns) override { *rows = *columns = 0; return S_OK; }
    HRESULT getValueGrid(IDSValueGrid** grid) override { *grid = nullptr; return E_FAIL; }
    HRESULT getChartStyle(IChartStyle** style) override { *style = nullptr; return E_FAIL; }
    HRESULT getSize(int32_t* width, int32_t* height) override { *width = *height = 0; return S_OK; }
    HRESULT isBarOrLineChart(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT hasDataRange(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT hasOwnChartSettings(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT getDataRange(int32_t* a, int32_t* b, int32_t* c, int32_t* d) override { *a = *b = *c = *d = 0; return S_OK; }
    HRESULT setDataRange(int32_t, int32_t, int32_t, int32_t) override { return E_FAIL; }
};

IChartKey* foundKey = nullptr;
IChartKey* findKey(RDChartObject&, DSDataContext*)
{
    return foundKey;
}

class FormattedChartTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        m_previousMaker = DSChartInterface::setMaker(&PageChartBridge::make);
        m_previousFinder = SetFormattedChartKeyFinder(&findKey);
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), 0u);
        foundKey = &m_key;
    }
    void TearDown() override
    {
        SetFormattedChartKeyFinder(m_previousFinder);
        foundKey = nullptr;
        reporttest::ReportTest::TearDown();
        DSChartInterface::setMaker(m_previousMaker);
    }
    // A chart in the section of area `kind` (2 report, 4 details), with
    // its formatted instance in a formatted section of that section.
    RDChartObject* chartIn(uint32_t kind)
    {
        RDSection* section = m_report.definition->getSection(kind, 0, 0, true);
        EXPECT_NE(section, nullptr);
        auto* style = new RDChartStyle(m_report.definition);
        style->graphType = 0;
        style->graphSubtype = 0;
        auto* definition = new RDChartDefinition(m_report.definition, new RDGroupValueGridDefinition(m_report.definition),
            style);
        auto* chart = new RDChartObject(section, definition);
        EXPECT_EQ(section->addObject(chart), 1);
        chart->setBounds(RECT{100, 200, 3100, 2200});
        m_sections.push_back(std::make_unique<PFFormattedSection>(section, 0));
        return chart;
    }
    uint32_t formatChart(PFFormattedChartObject& formatted)
    {
        formatted.setObjectFormat(new RDReportObjectFormatInstance);
        formatted.formattedSection = m_sections.back().get();
        uint16_t discard = 0;
        return formatted.format(discard, 1 << 20, 1 << 20, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, 0);
    }
    PageChartBridge& bridge()
    {
        EXPECT_NE(m_report.document->getChartInterface(), nullptr);
        return *PageChartBridge::made();
    }

    reporttest::TestReport m_report;
    std::vector<std::unique_ptr<PFFormattedSection>> m_sections;
    PageKey m_key;
    DSChartInterface::Maker m_previousMaker = nullptr;
    PFChartKeyFinder m_previousFinder = nullptr;
};

TEST_F(FormattedChartTest, OnlyAChartOutsideTheDetailsAreaFindsItsChartData)
{
    struct Case {
        uint32_t area;
        bool found;
    } cases[] = {{2, true}, {4, false}};
    for (const Case& c : cases) {
        PFFormattedChartObject formatted(chartIn(c.area), nullptr);
        ASSERT_EQ(formatChart(formatted), 0u);
        EXPECT_EQ(formatted.getChartKey() != nullptr, c.found) << c.area;
        EXPECT_EQ(formatted.getImageOptionKey(), 4);
        // The engine paints on the device's surface: pages keep a bitmap.
        EXPECT_FALSE(formatted.canDrawIntoMetafile());
        EXPECT_FALSE(formatted.canSupplyOwnBitmap());
    }
    SetFormattedChartKeyFinder(nullptr);
    PFFormattedChartObject without(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(without), 0u);
    EXPECT_EQ(without.getChartKey(), nullptr);
}

TEST_F(FormattedChartTest, FormattingIsTimedAsChartFormatting)
{
    RDPerformanceCollector* collector = m_report.document->getPerformanceCollector();
    ASSERT_NE(collector, nullptr);
    const uint32_t before = collector->getCount(RDPerformanceCollector::FormatChart);
    PFFormattedChartObject formatted(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(formatted), 0u);
    EXPECT_EQ(collector->getCount(RDPerformanceCollector::FormatChart), before + 1);
}

TEST_F(FormattedChartTest, TheChartDataIsDrawnThroughTheBridgeAndNothingWithoutIt)
{
    CSPort port;
    PFFormattedChartObject empty(chartIn(4), nullptr);
    ASSERT_EQ(formatChart(empty), 0u);
    ASSERT_EQ(empty.draw(port, nullptr, 0, 0, 0, 0), 0u);
    EXPECT_TRUE(bridge().painted.empty());

    PFFormattedChartObject formatted(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(formatted), 0u);
    ASSERT_EQ(formatted.draw(port, nullptr, 1000, 50, 0, 0), 0u);
    ASSERT_EQ(bridge().painted.size(), 1u);
    const RECT content = formatted.getContentRect();
    EXPECT_EQ(bridge().painted[0].left, content.left + 1000);
    EXPECT_EQ(bridge().painted[0].top, content.top + 50);
    EXPECT_EQ(bridge().painted[0].right, content.right + 1000);
    ASSERT_FALSE(bridge().keys.empty());
    EXPECT_EQ(bridge().keys.back(), foundKey);
}

TEST_F(FormattedChartTest, ATooltipSaysChangedOnlyWhenItsTextDiffers)
{
    PFFormattedChartObject formatted(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(formatted), 0u);
    bridge().tips = {u"BC: 300", u"BC: 300", u"ON: 400", u""};
    struct Case {
        const char16_t* text;
        uint16_t changed;
    } cases[] = {{u"BC: 300", 1}, {u"BC: 300", 0}, {u"ON: 400", 1}, {u"", 7}};
    CSPort port;
    for (const Case& c : cases) {
        CString text(u"stale");
        uint16_t changed = 7;
        ASSERT_EQ(formatted.getTooltipAt(port, POINT{500, 600}, text, changed), 0u);
        EXPECT_EQ(std::u16string(text.GetString()), c.text);
        EXPECT_EQ(changed, c.changed) << std::string(CString(c.text).ToUtf8());
        EXPECT_EQ(std::u16string(formatted.getLastTooltip().GetString()), c.text);
    }
    ASSERT_FALSE(bridge().asked.empty());
    EXPECT_EQ(bridge().asked[0].first.x, 500);
}

TEST_F(FormattedChartTest, AChartIsNeverSplitUnlessItMustBe)
{
    PFFormattedChartObject formatted(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(formatted), 0u);
    const int32_t height = formatted.height;
    struct Case {
        uint16_t mustSplit;
        uint16_t fits;
        int32_t height;
    } cases[] = {{0, 0, height}, {1, 1, 700 - formatted.y}};
    for (const Case& c : cases) {
        formatted.height = height;
        uint16_t fits = 9;
        ASSERT_EQ(formatted.fitIntoSpaceLeft(fits, POINT{0, 700}, nullptr, nullptr, c.mustSplit, nullptr), 0u);
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(formatted.height, c.height);
    }
}

TEST_F(FormattedChartTest, RecordSixtyThreeIsWrittenForARegisteredChartOnly)
{
    PFFormattedChartObject registered(chartIn(2), nullptr);
    PFFormattedChartObject unregistered(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(registered), 0u);
    ASSERT_EQ(formatChart(unregistered), 0u);
    registered.setImageIndex(5);
    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive(file);
    ASSERT_EQ(unregistered.writeToArchive(archive, 0, 0), 0u);
    ASSERT_EQ(archive.flush(), 0u);
    EXPECT_EQ(file->getLength(), 0u);
    ASSERT_EQ(registered.writeToArchive(archive, 10, 20), 0u);
    ASSERT_EQ(archive.flush(), 0u);
    auto* copy = new CSMemFile(1 << 12);
    ASSERT_EQ(copy->write(file->data(), file->getLength()), 0u);
    ASSERT_EQ(copy->seekToBegin(), 0u);
    PFEncapsulatedPageArchive reading(copy);
    uint16_t version = PFEncapsulatedPageArchive::DefaultVersion;
    uint32_t length = 0;
    ASSERT_EQ(reading.findRecord(PFFormattedChartObject::ChartRecord, version, 0xFFFF, length), 0u);
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(reading.readPackedPair(x, y), 0u);
    ASSERT_EQ(reading.readPackedPair(width, height), 0u);
    EXPECT_EQ(x, registered.x + 10);
    EXPECT_EQ(y, registered.y + 20);
    EXPECT_EQ(width, registered.width);
    EXPECT_EQ(height, registered.height);
    uint32_t image = 0;
    ASSERT_EQ(reading.readPackedWord(image), 0u);
    EXPECT_EQ(image, 5u);
    CString toolTip, link;
    ASSERT_EQ(reading.readString(toolTip), 0u);
    ASSERT_EQ(reading.readString(link), 0u);
    EXPECT_EQ(reading.endRecordRead(), 0u);
}

} // namespace
