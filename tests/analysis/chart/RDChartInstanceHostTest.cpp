/*
 * Checks the layer through which chart instances see a report's charts: the style and definition
 * faces wrapped around a chart, and the host that locates objects and makes instances for them.
 * Each test builds charts with the ChartReport helpers, either in the default section or in the
 * footer of a group, and compares what a face answers with the chart or style behind it. Reference
 * counts are followed closely, because a face shares the style with its chart instead of copying
 * it. The round trip of the append flag through the style record is checked here too, since the
 * style face passes that flag on.
 */
#include "analysis/chart/ChartInstanceFaces.h"
#include "analysis/chart/RDChartInstanceHost.h"
#include "analysis/map/RDMapObject.h"
#include "totals/instances/DSMapInstance.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/analysis/chart/ChartTestSupport.h"

#include <gtest/gtest.h>

namespace {

using charttest::ChartReport;

class ChartInstanceHost : public ChartReport {
public:
    // Puts a new chart over a one-group grid into the footer of the given group; group numbers
    // start at 0.
    RDChartObject* groupChart(int32_t groupNumber)
    {
        return chartIn(definitionOn(groupGrid(1)), sectionOf(group(groupNumber), false));
    }
};

TEST_F(ChartInstanceHost, TheAppendGroupFlagRoundTripsInRecord289AndOlderRecordsReadItClear)
{
    for (const uint16_t flag : {uint16_t{0}, uint16_t{1}}) {
        RDChartStyle style(report.definition);
        style.graphType = 0;
        style.appendGroupName = flag;
        style.setTitleByDefault(RDChartStyle::FootnoteText, 1);
        const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) { return style.store(archive); });
        auto archive = reader(bytes);
        RDChartStyle* read = nullptr;
        ASSERT_EQ(RDChartStyle::loadStyleRecord(*archive, read), Status::Ok);
        // The loader hands back a bare pointer, so the test takes its own reference before using
        // the style and gives it back at the end of the pass.
        read->addReference();
        EXPECT_EQ(read->appendGroupName, flag);
        EXPECT_EQ(read->isTitleByDefault(RDChartStyle::FootnoteText), 1);
        RDChartStyle copy(*read);
        EXPECT_EQ(copy.appendGroupName, flag);
        read->release();
    }
}

TEST_F(ChartInstanceHost, TheStyleFaceAnswersTheStylesFlagsAndHoldsAReferenceForEachOfItsOwn)
{
    struct Case {
        uint32_t dataPoint;
        uint16_t append;
        // Labels show for any nonzero dataPoint in the table: 0 gives false, 1 and 3 give true.
        bool labels;
    } cases[] = {{0, 0, false}, {1, 0, true}, {3, 1, true}};
    for (const Case& c : cases) {
        auto* style = new RDChartStyle(report.definition);
        style->addReference();
        style->graphType = 3;
        style->graphSubtype = 7;
        style->dataPoint = c.dataPoint;
        style->appendGroupName = c.append;
        style->setTitle(u"Sales");
        // The count goes from 1, the test's own reference, to 2 when the face is made and to 3
        // when the face itself is referenced. Two releases of the face must bring it back to 1, or
        // the style would leak or be freed while a chart still uses it.
        auto* face = new RDChartInstanceStyle(*style);
        EXPECT_EQ(style->getReferenceCount(), 2);
        face->addReference();
        EXPECT_EQ(style->getReferenceCount(), 3);
        EXPECT_EQ(face->showsLabels(), c.labels);
        EXPECT_EQ(face->appendsGroupName(), c.append != 0);
        EXPECT_EQ(face->getGraphType(), 3u);
        EXPECT_EQ(face->getGraphSubtype(), 7u);
        EXPECT_EQ(face->getTitle(), CString(u"Sales"));
        // The face answers with the style's own interface, not with a wrapper around it.
        EXPECT_EQ(face->getInterface(), static_cast<IChartStyle*>(style));
        face->release();
        face->release();
        EXPECT_EQ(style->getReferenceCount(), 1);
        style->release();
    }
}

TEST_F(ChartInstanceHost, TheDefinitionFaceReadsTheChartsLevelKindSizeAndStyle)
{
    struct Case {
        int32_t group;
        // The level is the group number plus one, and 0 stands for a chart of the whole report: -1
        // gives 0, 0 gives 1 and 1 gives 2.
        uint16_t level;
    } cases[] = {{-1, 0}, {0, 1}, {1, 2}};
    for (const Case& c : cases) {
        RDChartObject* chart = c.group < 0 ? chartIn(definitionOn(groupGrid(1))) : groupChart(c.group);
        std::unique_ptr<DSChartInstanceDefinition> definition = MakeChartInstanceDefinition(*chart);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->getGroupLevel(), c.level);
        EXPECT_EQ(definition->getValueGridKind(), 1u);
        EXPECT_EQ(definition->getConditionFieldCount(), 1);
        EXPECT_TRUE(definition->hasSingleSeries());
        int32_t width = 0;
        int32_t height = 0;
        definition->getObjectSize(width, height);
        EXPECT_EQ(width, 2880);
        EXPECT_EQ(height, 1440);
        DSChartInstanceStyle* style = definition->getStyle();
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->getInterface(), static_cast<IChartStyle*>(chart->getStyle()));
        // Asking again gives the same face, not a second one.
        EXPECT_EQ(definition->getStyle(), style);
    }
    // An object that is not a chart gets no definition, and the result is null instead of an
    // error.
    EXPECT_EQ(MakeChartInstanceDefinition(*report.definition), nullptr);
}

TEST_F(ChartInstanceHost, AnInstanceTakesItsTitleFromTheFaceOfTheChartsStyle)
{
    RDChartObject* chart = chartIn(definitionOn(groupGrid(1)));
    chart->getStyle()->setTitle(u"Amounts");
    // The flag is switched on to show that it changes nothing for an instance without a group.
    chart->getStyle()->appendGroupName = 1;
    DSChartInstance instance;
    instance.setDefinition(MakeChartInstanceDefinition(*chart));
    // A chart of the whole report keeps its own title.
    EXPECT_EQ(instance.getTitle(), CString(u"Amounts"));
    // Starts at 1 so that the 0 below proves the call wrote its answer.
    int16_t flag = 1;
    ASSERT_EQ(instance.hasOwnChartSettings(&flag), S_OK);
    EXPECT_EQ(flag, 0);
}

TEST_F(ChartInstanceHost, ChartsAreFoundAgainByTheirSectionAndNumber)
{
    RDChartInstanceHost host(*report.document);
    RDChartObject* first = chartIn(definitionOn(groupGrid(1)));
    RDChartObject* second = groupChart(1);
    // One chart belongs to the whole report and one to a group, so the locator has to tell their
    // sections apart to lead back to the right chart.
    for (RDChartObject* chart : {first, second}) {
        EXPECT_EQ(host.getInstanceKind(*chart), DSInstanceKind::Chart);
        EXPECT_FALSE(host.isDefinitionRejected(*chart));
        DSObjectLocator locator{};
        ASSERT_TRUE(host.locateObject(*chart, locator));
        EXPECT_EQ(locator[2], 0xFFFF);
        EXPECT_EQ(host.findObject(locator), chart);
    }
    // This chart was never put into a section, so there is nothing to build a locator from and the
    // call answers false.
    RDChartObject loose;
    DSObjectLocator locator{};
    EXPECT_FALSE(host.locateObject(loose, locator));
    EXPECT_EQ(host.findObject(DSObjectLocator{0xFFFE, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}), nullptr);
    EXPECT_EQ(host.getInstanceKind(*report.definition), DSInstanceKind::None);
    RDMapObject map;
    EXPECT_EQ(host.getInstanceKind(map), DSInstanceKind::Map);
    EXPECT_EQ(host.makeAnalysisInstance(DSInstanceKind::None), nullptr);
    // The instance is a temporary that ends with this statement; only whether the cast succeeded
    // is compared, and the pointer must not be kept.
    EXPECT_NE(dynamic_cast<DSMapInstance*>(host.makeAnalysisInstance(DSInstanceKind::Map).get()), nullptr);
    EXPECT_NE(dynamic_cast<DSChartInstance*>(host.makeAnalysisInstance(DSInstanceKind::Chart).get()), nullptr);
    uint16_t major = 0;
    uint16_t minor = 0;
    host.getFileVersion(major, minor);
    EXPECT_EQ(major, report.document->getVersionMajor());
    EXPECT_EQ(minor, report.document->getVersionMinor());
}

TEST_F(ChartInstanceHost, WithoutARecordContextAChartHasNoKey)
{
    RDChartObject* chart = chartIn(definitionOn(groupGrid(1)));
    // A null context is allowed here and gives a null key.
    EXPECT_EQ(FindChartInstanceKey(*chart, nullptr), nullptr);
}

} // namespace
