// Charts on a page: chart data only outside the details area, drawing
// through the document's chart bridge, tooltips that say when they change,
// the group a click on a bar opens and its hot spot, which charts drill
// down at all, the chart's page record and its never-split fitting.
#include "formatting/pictures/PFFormattedChartObject.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/datasources/DSChartInterface.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "tests/formatting/pictures/AnalysisPictureRecordCheck.h"
#include "tests/report/ReportTestSupport.h"
#include "totals/valuegrids/DSGridKey.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The chart bridge the test's documents make: it records what it is asked
// and answers tooltips from a list.
class PageChartBridge : public DSChartInterface {
public:
    // Each new bridge makes itself the current one, which lets a test reach the instance that the
    // document owns.
    explicit PageChartBridge(RDReportDefinition* definition) : DSChartInterface(definition) { made() = this; }
    ~PageChartBridge() override
    {
        // Clears the pointer only if it still names this bridge, so destroying an older one does
        // not hide a newer one.
        if (made() == this)
            made() = nullptr;
    }
    // Returns a reference so that the constructor and destructor can assign through it; null while
    // no bridge exists.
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
        // Recorded and then passed on, so the base class still works with the key as it would
        // without the recording.
        keys.push_back(key);
        return DSChartInterface::setChartKey(key);
    }
    void paintChart(CSPort&, const RECT& rectangle) override { painted.push_back(rectangle); }
    // Each call uses up the first entry of `tips`, so the list must follow the order of the calls.
    // With an empty list, or an empty entry, the text is empty and the answer is false.
    bool tooltipAt(CSPort&, POINT point, const RECT& rectangle, CString& text) override
    {
        asked.push_back({point, rectangle});
        text = tips.empty() ? CString() : CString(tips.front().c_str());
        if (!tips.empty())
            tips.erase(tips.begin());
        return !text.IsEmpty();
    }
    bool drillDownAt(CSPort&, POINT point, const RECT& rectangle, int32_t& group, int32_t& series) override
    {
        // The click is recorded even when it misses. On a miss `group` and `series` are left as
        // the caller had them.
        clicked.push_back({point, rectangle});
        if (!hit)
            return false;
        group = hitGroup;
        series = hitSeries;
        return true;
    }
    std::vector<IChartKey*> keys;
    std::vector<std::pair<POINT, RECT>> clicked;
    bool hit = false;
    int32_t hitGroup = 0;
    int32_t hitSeries = 0;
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
    // The count is fixed and Release never deletes: the key is a member or a local variable, and
    // its scope alone decides how long it lives.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // Two keys are the same only when they are the same object.
    HRESULT isSameKey(IAnalyzerKey* other, int16_t* same) override { *same = other == this; return S_OK; }
    HRESULT getSubTitleText(BSTR* text) override { *text = nullptr; return S_OK; }
    HRESULT hasSingleSeries(int32_t* flag) override { *flag = 0; return S_OK; }
    HRESULT checkDataPoint(int32_t*, int32_t*, int16_t* valid) override { *valid = 0; return S_OK; }
    HRESULT hasDetachedSlice(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT getDimensions(int32_t* rows, int32_t* columns) override { *rows = *columns = 0; return S_OK; }
    // Without a grid there are no rows or columns to open, so drill-down tests use GridPageKey
    // instead.
    HRESULT getValueGrid(IDSValueGrid** grid) override { *grid = nullptr; return E_FAIL; }
    HRESULT getChartStyle(IChartStyle** style) override { *style = nullptr; return E_FAIL; }
    HRESULT getSize(int32_t* width, int32_t* height) override { *width = *height = 0; return S_OK; }
    HRESULT isBarOrLineChart(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT hasDataRange(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT hasOwnChartSettings(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT getDataRange(int32_t* a, int32_t* b, int32_t* c, int32_t* d) override { *a = *b = *c = *d = 0; return S_OK; }
    HRESULT setDataRange(int32_t, int32_t, int32_t, int32_t) override { return E_FAIL; }
};

// Chart data whose value grid is a real chart grid of a level.
class GridPageKey : public PageKey {
public:
    GridPageKey() : grid(nullptr) { grid.setKey(std::make_unique<DSGridKey>(0, 1, nullptr, nullptr)); }
    HRESULT getValueGrid(IDSValueGrid** out) override
    {
        // COM's rule for a returned interface: the caller gets a reference of its own and releases
        // it when done.
        grid.AddRef();
        *out = &grid;
        return S_OK;
    }
    DSChartValueGrid grid;
};

// The data source behind the section: the group it finds for a chart
// element, and what it was asked.
class ChartElementGroups : public PFDataContextSource {
public:
    struct Asked {
        uint16_t level;
        const DSGroupValueGrid* grid;
        uint32_t groupIndex, valueIndex, record;
    };
    uint32_t createDataContext(std::unique_ptr<PFFormattingDataContext>& made) override
    {
        // No data context can be had from this source. The drill-down tests pass without one,
        // since the group comes from getChartDrillDownValue.
        made.reset();
        return 14596;
    }
    uint16_t getPendingGroupLevel() const override { return 2; }
    FLFormulaState* getInitialSharedState() override { return nullptr; }
    uint32_t getChartDrillDownValue(uint16_t level, const DSGroupValueGrid* grid, uint32_t groupIndex,
        uint32_t valueIndex, uint32_t recordNumber, PFGroupValueEntry& entry, bool& found) override
    {
        // Every question is recorded, including those no group is found for, so the size of
        // `asked` tells how often the chart came this far.
        asked.push_back({level, grid, groupIndex, valueIndex, recordNumber});
        // The grid row is the index into `groups`: with two groups, row 1 finds the second and row
        // 5 finds none and clears the entry.
        found = groupIndex < groups.size();
        entry = found ? groups[groupIndex] : PFGroupValueEntry();
        return status;
    }

    std::vector<PFGroupValueEntry> groups;
    uint32_t status = 0;
    std::vector<Asked> asked;
};

// The finder is a plain function and gets its answer from this global. A test that points it at a
// local key sets it back to the fixture's key before that local goes.
IChartKey* foundKey = nullptr;
IChartKey* findKey(RDChartObject&, DSDataContext*)
{
    // The same key for every chart, whatever its area; a chart that ends up without chart data was
    // therefore held back by the formatted object.
    return foundKey;
}

class FormattedChartTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        // Maker and finder are settings of the whole process. The previous ones are kept and put
        // back in TearDown, so other tests are not affected.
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
        // 3000 wide and 2000 high, with its top at 200.
        chart->setBounds(RECT{100, 200, 3100, 2200});
        // Held by pointer, so a section stays at its address when the vector grows and the charts
        // that point to it remain valid.
        m_sections.push_back(std::make_unique<PFFormattedSection>(section, 0));
        return chart;
    }
    uint32_t formatChart(PFFormattedChartObject& formatted)
    {
        formatted.setObjectFormat(new RDReportObjectFormatInstance);
        // Takes the section added last. With several charts, format one before making the next if
        // each has to sit in its own section.
        formatted.formattedSection = m_sections.back().get();
        uint16_t discard = 0;
        // Both extents are 1048576, far beyond the chart's 3000 by 2000, so lack of space plays no
        // part in the result.
        return formatted.format(discard, 1 << 20, 1 << 20, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, 0);
    }
    PageChartBridge& bridge()
    {
        // Asking the document for its chart interface comes first, as made() is null until a
        // bridge has been constructed.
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
        // Both areas are offered the same key by the finder, so the area alone decides whether the
        // chart takes it.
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
    // Without a finder even a chart of the report area formats successfully, just with no chart
    // data.
    SetFormattedChartKeyFinder(nullptr);
    PFFormattedChartObject without(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(without), 0u);
    EXPECT_EQ(without.getChartKey(), nullptr);
}

TEST_F(FormattedChartTest, FormattingIsTimedAsChartFormatting)
{
    RDPerformanceCollector* collector = m_report.document->getPerformanceCollector();
    ASSERT_NE(collector, nullptr);
    // The test compares with the count taken here, so whatever the collector counted earlier does
    // not matter.
    const uint32_t before = collector->getCount(RDPerformanceCollector::FormatChart);
    PFFormattedChartObject formatted(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(formatted), 0u);
    EXPECT_EQ(collector->getCount(RDPerformanceCollector::FormatChart), before + 1);
}

TEST_F(FormattedChartTest, TheChartDataIsDrawnThroughTheBridgeAndNothingWithoutIt)
{
    CSPort port;
    // A chart of the details area has no chart data: drawing it succeeds but must not reach the
    // bridge.
    PFFormattedChartObject empty(chartIn(4), nullptr);
    ASSERT_EQ(formatChart(empty), 0u);
    ASSERT_EQ(empty.draw(port, nullptr, 0, 0, 0, 0), 0u);
    EXPECT_TRUE(bridge().painted.empty());

    PFFormattedChartObject formatted(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(formatted), 0u);
    ASSERT_EQ(formatted.draw(port, nullptr, 1000, 50, 0, 0), 0u);
    ASSERT_EQ(bridge().painted.size(), 1u);
    const RECT content = formatted.getContentRect();
    // The content rectangle is moved by the offsets given to draw: 1000 across and 50 down.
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
    // One entry for each round of the loop below, in the same order.
    bridge().tips = {u"BC: 300", u"BC: 300", u"ON: 400", u""};
    struct Case {
        const char16_t* text;
        // The first "BC: 300" differs from the empty last tooltip and gives 1, its repeat gives 0,
        // "ON: 400" gives 1. For the empty text the flag is not written at all and keeps the 7 it
        // had before the call.
        uint16_t changed;
    } cases[] = {{u"BC: 300", 1}, {u"BC: 300", 0}, {u"ON: 400", 1}, {u"", 7}};
    CSPort port;
    for (const Case& c : cases) {
        CString text(u"stale");
        uint16_t changed = 7;
        ASSERT_EQ(formatted.getTooltipAt(port, POINT{500, 600}, text, changed), 0u);
        EXPECT_EQ(std::u16string(text.GetString()), c.text);
        EXPECT_EQ(changed, c.changed) << std::string(CString(c.text).ToUtf8());
        // The remembered text follows every answer, the empty one included, so the next tooltip is
        // compared with what was given last.
        EXPECT_EQ(std::u16string(formatted.getLastTooltip().GetString()), c.text);
    }
    ASSERT_FALSE(bridge().asked.empty());
    EXPECT_EQ(bridge().asked[0].first.x, 500);
}

TEST_F(FormattedChartTest, AClickOnABarOpensTheGroupOfItsGridRowNamedByItsLabel)
{
    // Declared before the formatted chart that holds it, so the chart is destroyed first.
    GridPageKey key;
    foundKey = &key;
    // Two groups; the second's row has no label, its series column has.
    ASSERT_TRUE(key.grid.insertRow(0));
    ASSERT_TRUE(key.grid.insertRow(1));
    ASSERT_TRUE(key.grid.insertColumn(0));
    key.grid.setRowLabel(0, u"Canada");
    key.grid.setColumnLabel(0, u"Sum of amount");
    PFFormattedChartObject formatted(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(formatted), 0u);
    ChartElementGroups source;
    // The first entry's name ends in a blank while the label expected for it does not; the second
    // entry has no name, and the label expected is the one of the series column.
    source.groups = {{u"Canada ", 2, u"/region[West]/country[Canada]"}, {u"", 2, u"/region[West]/country[Peru]"}};
    PFSectionDataBinding binding;
    binding.records = &source;
    // This record number must arrive unchanged in the question to the data source.
    binding.currentRecord = 17;
    m_sections.back()->setDataBinding(&binding);
    const POINT click{900, 1300};

    struct Case {
        bool hit;
        int32_t group, series;
        const char16_t* label;
        const char16_t* path;
    };
    const Case cases[] = {
        {true, 0, 65535, u"Canada", u"/region[West]/country[Canada]"},
        {true, 1, 0, u"Sum of amount", u"/region[West]/country[Peru]"},
        // A cell the data source finds no group for opens nothing.
        {true, 5, 65535, nullptr, nullptr},
        // The background, an axis: the bridge hits no data element.
        {false, 0, 0, nullptr, nullptr},
    };
    CSPort port;
    for (const Case& c : cases) {
        bridge().hit = c.hit;
        bridge().hitGroup = c.group;
        bridge().hitSeries = c.series;
        // Starts with leftover text, which has to be gone whether or not a group is opened.
        PFHyperlinkInfo info;
        info.text = u"stale";
        const uint32_t status = formatted.getHyperlinkText(port, click.x, click.y, info);
        // A null path marks the cases that open nothing. A bridge that misses and a source that
        // finds no group end in the same status, 14597.
        if (!c.path) {
            EXPECT_EQ(status, 14597u) << c.group;
            EXPECT_TRUE(info.text.IsEmpty());
            EXPECT_TRUE(info.thirdText.IsEmpty());
            continue;
        }
        ASSERT_EQ(status, 0u) << c.group;
        EXPECT_TRUE(info.text.IsEmpty());
        EXPECT_EQ(info.kind, PFHyperlinkKind::Drilldown);
        EXPECT_EQ(info.flag, 2u);
        EXPECT_EQ(info.secondText, CString(c.label)) << c.group;
        EXPECT_EQ(info.thirdText, CString(c.path)) << c.group;
        EXPECT_EQ(info.value, 0u);
        EXPECT_EQ(info.centreX, PFHyperlinkInfo::NotSet);
        EXPECT_EQ(info.centreY, PFHyperlinkInfo::NotSet);
    }
    // The bridge is asked at the click within the chart's rectangle on the
    // page; the data source with the grid's level, the grid, the cell and
    // the section's record.
    ASSERT_FALSE(bridge().clicked.empty());
    EXPECT_EQ(bridge().clicked[0].first.x, click.x);
    const POINT origin = formatted.getSectionOrigin();
    // The rectangle is the chart's own place moved by its section's origin, so it is in the same
    // coordinates as the click.
    EXPECT_EQ(bridge().clicked[0].second.left, formatted.x + origin.x);
    EXPECT_EQ(bridge().clicked[0].second.bottom, formatted.y + formatted.height + origin.y);
    // Three questions for four clicks: the last case misses at the bridge, so the data source is
    // not asked.
    ASSERT_EQ(source.asked.size(), 3u);
    // The second question belongs to the case with group 1 and series 0, which become groupIndex 1
    // and valueIndex 0.
    EXPECT_EQ(source.asked[1].level, 1);
    EXPECT_EQ(source.asked[1].grid, static_cast<const DSGroupValueGrid*>(&key.grid));
    EXPECT_EQ(source.asked[1].groupIndex, 1u);
    EXPECT_EQ(source.asked[1].valueIndex, 0u);
    EXPECT_EQ(source.asked[1].record, 17u);
    // The page asks without a port: the one the chart was formatted on,
    // and none is none.
    uint32_t level = 9;
    CString path(u"stale");
    // Having no port to ask on is not an error: the call returns 0 and clears both outputs, and
    // the count of questions stays at three.
    ASSERT_EQ(formatted.getDrillDownInfo(static_cast<uint32_t>(click.x), static_cast<uint32_t>(click.y), level, path,
                  0),
        0u);
    EXPECT_EQ(level, 0u);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(source.asked.size(), 3u);
    // `key` ends with this test, so the finder must not go on handing it out.
    foundKey = &m_key;
}

TEST_F(FormattedChartTest, OnlyChartsOfTheReportAreaOpenAGroupHere)
{
    GridPageKey key;
    foundKey = &key;
    ASSERT_TRUE(key.grid.insertRow(0));
    struct Case {
        uint32_t area;
        bool opens;
    } cases[] = {{1, false}, {2, true}, {4, false}};
    CSPort port;
    for (const Case& c : cases) {
        PFFormattedChartObject formatted(chartIn(c.area), nullptr);
        ASSERT_EQ(formatChart(formatted), 0u);
        ChartElementGroups source;
        source.groups = {{u"Peru", 1, u"/country[Peru]"}};
        PFSectionDataBinding binding;
        binding.records = &source;
        m_sections.back()->setDataBinding(&binding);
        bridge().hit = true;
        bridge().hitGroup = 0;
        PFGroupValueEntry target;
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // really writes it.
        bool found = !c.opens;
        ASSERT_EQ(formatted.drillDownTarget(port, POINT{500, 500}, target, found), 0u) << c.area;
        EXPECT_EQ(found, c.opens) << c.area;
        EXPECT_EQ(target.groupPath, CString(c.opens ? u"/country[Peru]" : u"")) << c.area;
        // In the areas that open nothing the source is not asked at all, although the bridge
        // reports a hit and the source has a group to give.
        EXPECT_EQ(source.asked.size(), c.opens ? 1u : 0u) << c.area;
    }
    foundKey = &m_key;
}

TEST_F(FormattedChartTest, AHyperlinkOrAGridOfDetailsCrossTabOrCubeStopsTheDrillDown)
{
    struct Case {
        const char* name;
        // Allocated for each case up front and then handed to that case's chart definition.
        RDValueGridDefinitionBase* grid;
        const char16_t* link;
        bool formula;
        bool drills;
    };
    const Case cases[] = {
        {"group chart", new RDGroupValueGridDefinition(m_report.definition), u"", false, true},
        {"hyperlink", new RDGroupValueGridDefinition(m_report.definition), u"https://example.org", false, false},
        {"hyperlink formula", new RDGroupValueGridDefinition(m_report.definition), u"", true, false},
        {"detail chart", new RDDetailValueGridDefinition(m_report.definition), u"", false, false},
        {"cross-tab chart", new RDCrossTabValueGridDefinition(m_report.definition), u"", false, false},
    };
    for (const Case& c : cases) {
        RDSection* section = m_report.definition->getSection(2, 0, 0, true);
        auto* style = new RDChartStyle(m_report.definition);
        auto* chart = new RDChartObject(section, new RDChartDefinition(m_report.definition, c.grid, style));
        ASSERT_EQ(section->addObject(chart), 1);
        RDReportObjectFormat format;
        format.setHyperlinkText(CString(c.link));
        // This case has an empty link text, so the formula alone must stop the drill-down.
        if (c.formula) {
            RDFieldDefinitionInterface* link = m_report.addFormula(u"", u"\"https://example.org\"");
            link->addUse();
            format.setHyperlinkConditionFormula(link);
        }
        ASSERT_EQ(chart->setObjectFormat(format), 0u);
        // Not formatted and without chart data: canDrillDown is answered from the chart's
        // definition and its format, which is set before this object is made.
        PFFormattedChartObject formatted(chart, nullptr);
        EXPECT_EQ(formatted.canDrillDown(), c.drills) << c.name;
        EXPECT_TRUE(formatted.isAnalysisObject());
    }
}

TEST_F(FormattedChartTest, AChartIsNeverSplitUnlessItMustBe)
{
    PFFormattedChartObject formatted(chartIn(2), nullptr);
    ASSERT_EQ(formatChart(formatted), 0u);
    const int32_t height = formatted.height;
    struct Case {
        uint16_t mustSplit;
        uint16_t fits;
        // Worked out once from the y found after formatting. With y at 200, the cut at 700 leaves
        // 700 - 200 = 500 of the chart's height.
        int32_t height;
    } cases[] = {{0, 0, height}, {1, 1, 700 - formatted.y}};
    for (const Case& c : cases) {
        // A forced split shortens the chart, so each round starts again from the full height.
        formatted.height = height;
        uint16_t fits = 9;
        // When nothing forces a split the chart reports that it does not fit and keeps its height;
        // when it must split it reports a fit and ends exactly at 700.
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
    // The check gives `registered` the image index 5 itself. `unregistered` never gets one, which
    // is why it is expected to write no bytes.
    picturetest::CheckAnalysisPictureRecord(registered, unregistered, PFFormattedChartObject::ChartRecord, 5);
}

} // namespace
