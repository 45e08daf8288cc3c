/*
 * Lets chart tests run without the real chart engine. ChartReport installs RecordingBridge::make
 * as the maker before the base fixture builds its report, so the document's chart interface is the
 * recording double. The double logs the calls it gets as text and keeps saved graphs in a map,
 * which the tests read afterwards. The fixture's builders are used in a row: a grid, a definition
 * that joins it with a new style, and a chart object placed in a section.
 */
#pragma once
// What the chart tests share: a chart bridge double that records the calls
// it is given and keeps the graph bytes saved under each object number, a
// report of three groups (the value-grid tests' report) whose document
// makes that double, and charts built on it.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "report/datasources/DSChartInterface.h"
#include "tests/analysis/valuegrid/ValueGridTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace charttest {

// Most overrides add one text to the call list, in order and with arguments where tests need them.
// Freed graphs go to a list of their own, and reading the engine state word leaves no trace, so an
// empty call list does not rule out either.
class RecordingBridge : public DSChartInterface {
public:
    explicit RecordingBridge(RDReportDefinition* definition) : DSChartInterface(definition) { current() = this; }
    ~RecordingBridge() override
    {
        // A newer bridge may have taken the place meanwhile, and destroying an older one must not
        // clear it.
        if (current() == this)
            current() = nullptr;
    }
    // The bridge the last document made.
    static RecordingBridge*& current()
    {
        // A static local in an inline function is one object for the whole program, so each test
        // source that includes this header sees the same pointer.
        static RecordingBridge* made = nullptr;
        return made;
    }
    static std::unique_ptr<DSChartInterface> make(RDReportDefinition* definition)
    {
        return std::make_unique<RecordingBridge>(definition);
    }

    ChartGraphHandle allocateGraph() override
    {
        calls.push_back("allocateGraph");
        // Handles start at 101 and differ for each allocation or clone, so a test can tell which
        // graph was freed, and none of them looks like the null graph.
        return ++lastGraph;
    }
    ChartGraphHandle cloneGraph(ChartGraphHandle) override
    {
        calls.push_back("cloneGraph");
        return ++lastGraph;
    }
    // Kept out of the call list so that tests can require that nothing but the free reached the
    // engine.
    void releaseGraph(ChartGraphHandle graph) override { released.push_back(graph); }
    bool saveGraphStream(RDReportDocument*, uint32_t objectNumber, const uint8_t*) override
    {
        calls.push_back("saveGraphStream");
        // The attempt is logged before the failure is answered, and the stored graphs stay as they
        // were.
        if (failSaves)
            return false;
        // The first byte is the low byte of the object number, which lets a test see whose graph
        // it reads back: object 258 stores 2 and 0x47.
        graphs[objectNumber] = {static_cast<uint8_t>(objectNumber), 0x47};
        return true;
    }
    bool loadGraphStream(RDReportDocument*, uint32_t objectNumber, int32_t, uint16_t, const uint8_t*) override
    {
        calls.push_back("loadGraphStream");
        // Succeeds only for a number saved earlier on this same bridge.
        return graphs.count(objectNumber) != 0;
    }
    bool readGraphStreamBytes(RDReportDocument*, uint32_t objectNumber, uint16_t, const uint8_t*,
        std::vector<uint8_t>& bytes) override
    {
        calls.push_back("readGraphStreamBytes");
        const auto stored = graphs.find(objectNumber);
        // On a miss the caller's buffer is emptied as well, so bytes from an earlier read cannot
        // pass for a result.
        bytes = stored == graphs.end() ? std::vector<uint8_t>() : stored->second;
        return stored != graphs.end();
    }
    bool saveGraphStreamBytes(RDReportDocument*, uint32_t objectNumber, const uint8_t*,
        const std::vector<uint8_t>& bytes) override
    {
        calls.push_back("saveGraphStreamBytes");
        if (failSaves)
            return false;
        graphs[objectNumber] = bytes;
        return true;
    }
    bool loadGraphBytes(const uint8_t*, uint32_t size) override
    {
        calls.push_back("loadGraphBytes");
        return size != 0;
    }
    bool saveGraphToMemory(std::vector<uint8_t>& bytes) override
    {
        calls.push_back("saveGraphToMemory");
        // These three bytes are what loadGraphFromMemory accepts, so a round trip works and other
        // data is refused.
        bytes = {1, 2, 3};
        return true;
    }
    bool loadGraphFromMemory(const uint8_t* bytes, uint32_t size) override
    {
        calls.push_back("loadGraphFromMemory");
        // The size is tested first, so the pointer is not read for an empty buffer.
        return size == 3 && bytes[0] == 1;
    }
    bool loadTemplateForType(uint32_t type, uint32_t subtype, uint32_t) override
    {
        calls.push_back("loadTemplateForType " + std::to_string(type) + "/" + std::to_string(subtype));
        return true;
    }
    void applyLegendFont(RDChartStyle&) override { calls.push_back("applyLegendFont"); }
    void applyStyle(RDChartStyle&) override { calls.push_back("applyStyle"); }
    void readStyle(RDChartStyle& style) override
    {
        calls.push_back("readStyle");
        // Lets a test play the settings stored in a graph. An empty function must not be called,
        // hence the check.
        if (graphSettings)
            graphSettings(style);
    }
    void readFontsIntoStyle(RDChartStyle&) override { calls.push_back("readFontsIntoStyle"); }
    void setLegendShown(bool shown) override { calls.push_back(shown ? "setLegendShown 1" : "setLegendShown 0"); }
    void applyDataPointSetting(uint32_t point, uint32_t) override
    {
        calls.push_back("applyDataPointSetting " + std::to_string(point));
    }
    uint16_t getEngineStateWord() override { return 0x1234; }
    void layoutChart(IChartKey*, int32_t width, int32_t height, uint32_t pending) override
    {
        calls.push_back("layoutChart " + std::to_string(width) + "x" + std::to_string(height) + " "
            + std::to_string(pending));
    }
    bool drawChart() override
    {
        calls.push_back("drawChart");
        // The call is logged and then the base class still does its own part, unlike the other
        // overrides, which replace the base.
        return DSChartInterface::drawChart();
    }
    void paintChart(CSPort&, const RECT& rectangle) override
    {
        painted.push_back(rectangle);
        calls.push_back("paintChart");
    }
    void fixAxisTitleLocation(CSPort&, const RECT&, RDChartStyle&) override { calls.push_back("fixAxisTitleLocation"); }

    bool called(const std::string& call) const
    {
        for (const std::string& made : calls) {
            // Compares the whole text: a layout is found only as "layoutChart 2880x1440 0" or the
            // like, not by its name alone.
            if (made == call)
                return true;
        }
        return false;
    }

    std::vector<std::string> calls;
    std::vector<ChartGraphHandle> released;
    std::vector<RECT> painted;
    std::map<uint32_t, std::vector<uint8_t>> graphs;
    // What readStyle finds in the graph; none leaves the style alone.
    std::function<void(RDChartStyle&)> graphSettings;
    bool failSaves = false;
    ChartGraphHandle lastGraph = 100;
};

class ChartReport : public valuegridtest::GroupedReport {
public:
    void SetUp() override
    {
        // The maker has to be in place before the base SetUp, because that is where the document
        // that asks for a bridge is made.
        m_previousMaker = DSChartInterface::setMaker(&RecordingBridge::make);
        valuegridtest::GroupedReport::SetUp();
        installChartObjectKind();
    }
    void TearDown() override
    {
        // Undone in reverse: the report goes first, then the earlier maker returns, so later tests
        // in the process do not get the recording bridge.
        valuegridtest::GroupedReport::TearDown();
        DSChartInterface::setMaker(m_previousMaker);
    }
    // The status a store into a fresh archive of the report answers.
    uint32_t storeStatus(const std::function<uint32_t(CSRecordArchive&)>& writer)
    {
        auto archive = reporttest::makeArchive(reporttest::ArchiveKind::plain, new CSMemFile(1 << 12));
        // The archive gets the report's state before the writer runs, so what is stored belongs to
        // this document.
        archive->setDocument(&report.document->getArchiveState());
        return writer(*archive);
    }
    RecordingBridge& bridge()
    {
        // A failed EXPECT does not stop the test, so a missing interface is reported and then
        // still dereferenced. The cast holds because the fixture's maker creates nothing but
        // RecordingBridge.
        EXPECT_NE(report.document->getChartInterface(), nullptr);
        return *static_cast<RecordingBridge*>(report.document->getChartInterface());
    }

    // A group grid on the first `groups` report groups with one sum of the
    // amount at the report footer.
    RDGroupValueGridDefinition* groupGrid(int32_t groups)
    {
        auto* grid = new RDGroupValueGridDefinition(report.definition);
        // Copies the options of the report's own groups, of which there are three, so the argument
        // may be at most 3. EXPECT is used because ASSERT cannot appear in a function that returns
        // a value.
        for (int32_t n = 0; n < groups; ++n)
            EXPECT_EQ(grid->addGroup(group(n)->getGroupOptions()), Status::Ok);
        grid->addSummaryField(summary(reportPair(), amount));
        return grid;
    }
    // A detail grid with `summaries` sums and `groups` groups of its own.
    RDDetailValueGridDefinition* detailGrid(int32_t summaries, int32_t groups, bool forAllRecords)
    {
        auto* grid = new RDDetailValueGridDefinition(report.definition);
        for (int32_t n = 0; n < groups; ++n)
            EXPECT_EQ(grid->addGroup(RDGroupOptions(groupFields[static_cast<size_t>(n)], 0, 0)), Status::Ok);
        // Four fields, so at most four summaries. Both the field and the last argument of summary
        // alternate, so neighbouring sums differ: amount with 0, quantity with 1, amount with 0
        // again.
        RDFieldDefinition* fields[] = {amount, quantity, amount, quantity};
        for (int32_t n = 0; n < summaries; ++n)
            grid->addSummaryField(summary(reportPair(), fields[n], n % 2));
        grid->setForAllRecords(forAllRecords ? 1 : 0);
        return grid;
    }
    RDChartDefinition* definitionOn(RDValueGridDefinitionBase* grid, uint32_t type = 0, uint32_t subtype = 0)
    {
        // Each definition gets a new style, so titles or types set for one chart do not reach
        // another.
        auto* style = new RDChartStyle(report.definition);
        style->graphType = type;
        style->graphSubtype = subtype;
        return new RDChartDefinition(report.definition, grid, style);
    }
    // A chart made in `section` (the report footer's first by default).
    RDChartObject* chartIn(RDChartDefinition* definition, RDSection* section = nullptr)
    {
        RDSection* into = section ? section : sectionOf(reportPair(), false);
        auto* chart = new RDChartObject(into, definition);
        // The constructor takes the section but does not add the chart to it; that is a step of
        // its own, and 1 is the answer for success.
        EXPECT_EQ(into->addObject(chart), 1);
        chart->setSize(SIZE{2880, 1440});
        return chart;
    }

private:
    // Held from SetUp to TearDown only to be put back.
    DSChartInterface::Maker m_previousMaker = nullptr;
};

} // namespace charttest
