// The section and object infos of a report instance: both object orders of
// a section, the infos of an area pair's sections and their reset.
#include "formatting/state/PFReportFormatInfo.h"

#include "objects/formats/RDReportObjectFormat.h"
#include "report/objects/RDReportObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Placed {
    int32_t top;
    int32_t bottom;
    bool grows;
};

// Objects of the section as given, in that order.
std::vector<RDReportObject*> placeObjects(RDSection& section, const std::vector<Placed>& placed)
{
    std::vector<RDReportObject*> objects;
    for (const Placed& p : placed) {
        auto* object = new RDReportObject(&section);
        object->setBounds(RECT{0, p.top, 1440, p.bottom});
        if (auto* format = dynamic_cast<RDReportObjectFormat*>(
                const_cast<RDReportObjectFormatInterface*>(object->getObjectFormat())))
            format->setCanGrowFlag(p.grows ? 1 : 0);
        EXPECT_GE(section.addObject(object), 0);
        objects.push_back(object);
    }
    return objects;
}

TEST(ReportFormatInfoTest, TheSplitOrderPutsGrowableObjectsFirstThenTheLowestBottom)
{
    struct Case {
        const char* name;
        std::vector<Placed> placed;
        std::vector<int32_t> sortedOrder;
    };
    const Case cases[] = {
        {"oneTextTwoFields", {{0, 300, false}, {0, 200, true}, {100, 500, false}}, {1, 2, 0}},
        {"allFixed", {{0, 100, false}, {0, 400, false}, {0, 250, false}}, {1, 2, 0}},
        {"twoGrowable", {{0, 100, true}, {0, 400, false}, {0, 250, true}}, {2, 0, 1}},
        {"equalBottomsKeepTheirOrder", {{0, 100, false}, {50, 100, false}}, {0, 1}},
    };
    for (const Case& c : cases) {
        RDSection section;
        const std::vector<RDReportObject*> objects = placeObjects(section, c.placed);
        ASSERT_TRUE(objects[0]->getObjectFormat()) << "object formats are installed for these tests";
        PFSectionInfo info(section);
        ASSERT_EQ(info.build(), 0u);
        const PFReportObjectAndFormatList& inOrder = info.getObjects(false);
        const PFReportObjectAndFormatList& sorted = info.getObjects(true);
        ASSERT_EQ(inOrder.getSize(), static_cast<int32_t>(objects.size())) << c.name;
        ASSERT_EQ(sorted.getSize(), static_cast<int32_t>(objects.size())) << c.name;
        for (size_t i = 0; i < objects.size(); ++i) {
            EXPECT_EQ(inOrder.getAt(static_cast<int32_t>(i))->object, objects[i]) << c.name << " " << i;
            EXPECT_EQ(sorted.getAt(static_cast<int32_t>(i))->object, objects[static_cast<size_t>(c.sortedOrder[i])])
                << c.name << " " << i;
        }
        bool anyGrows = false;
        for (const Placed& p : c.placed)
            anyGrows = anyGrows || p.grows;
        EXPECT_EQ(info.hasGrowableObjects != 0, anyGrows) << c.name;
    }
}

TEST(ReportFormatInfoTest, ASectionWithoutAnAreaPairHasNoInfoAndResetEmptiesAll)
{
    RDSection section;
    placeObjects(section, {{0, 100, false}});
    PFReportFormatInfo report;
    uint32_t status = 1;
    EXPECT_EQ(report.findOrCreateSectionInfo(section, status), nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(report.getSectionInfoCount(), 0);
    report.reset();
    EXPECT_EQ(report.getAreaInfoCount(), 0);
}

// An object of the kind given; a cross-tab validates as told.
class KindOfObject : public RDReportObject {
public:
    enum class Kind { Chart, Map, CrossTab, Plain };
    KindOfObject(RDSection* section, Kind made, bool valid = true) : RDReportObject(section), kind(made), m_valid(valid)
    {
    }
    bool isChartObject() const override { return kind == Kind::Chart; }
    bool isMapObject() const override { return kind == Kind::Map; }
    bool isCrossTabObject() const override { return kind == Kind::CrossTab; }
    uint32_t validateGridDefinition() override { return m_valid ? 0 : 14596; }

    Kind kind;

private:
    bool m_valid;
};

TEST(ReportFormatInfoTest, AnAreaKeepsItsChartsMapsAndTheCrossTabsThatValidate)
{
    reporttest::TestReport report;
    ASSERT_EQ(report.definition->createDefaultAreaPairs(), 0u);
    RDSection* header = report.definition->getSection(2, 0, 0, true);
    RDSection* footer = report.definition->getSection(2, 0, 0, false);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    using Kind = KindOfObject::Kind;
    auto* chart = new KindOfObject(header, Kind::Chart);
    auto* invalid = new KindOfObject(header, Kind::CrossTab, false);
    auto* plain = new KindOfObject(header, Kind::Plain);
    auto* crossTab = new KindOfObject(footer, Kind::CrossTab);
    auto* map = new KindOfObject(footer, Kind::Map);
    for (KindOfObject* object : {chart, invalid, plain})
        EXPECT_GE(header->addObject(object), 0);
    for (KindOfObject* object : {crossTab, map})
        EXPECT_GE(footer->addObject(object), 0);

    PFReportFormatInfo info;
    uint32_t status = 1;
    PFAreaFormatInfo* area = info.findOrCreateAreaInfo(*header->getAreaPair(), status);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(area->getAnalysisObjects(), (std::vector<RDReportObject*>{chart, map}));
    EXPECT_EQ(area->getCrossTabs(), std::vector<RDReportObject*>{crossTab});
    // Another area pair keeps none of them.
    RDSection* details = report.definition->getSection(4, 0, 0, true);
    ASSERT_NE(details, nullptr);
    PFAreaFormatInfo* detailArea = info.findOrCreateAreaInfo(*details->getAreaPair(), status);
    ASSERT_NE(detailArea, nullptr);
    EXPECT_TRUE(detailArea->getAnalysisObjects().empty());
    EXPECT_TRUE(detailArea->getCrossTabs().empty());
}

} // namespace
