// The report-wide refresh of OLAP grids as the application installs it:
// the report's cube list walked cube by cube, each grid on a listed cube
// bound to its view and checked against it, over the stand-in's sales cube.
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapReportGridRefresh.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDOlapGridRefresh.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olapview/OlapGridFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using olapviewtest::Names;

class OlapReportGridRefreshTest : public olapviewtest::OlapGridFixture {
protected:
    void SetUp() override
    {
        OlapGridFixture::SetUp();
        m_previousProvider = GetOlapCubeProvider();
        m_previousRefresh = SetOlapGridCubeRefresh(nullptr);
        InstallOlapReportGridRefresh();
    }
    void TearDown() override
    {
        SetOlapCubeProvider(m_previousProvider);
        SetOlapGridCubeRefresh(m_previousRefresh);
        OlapGridFixture::TearDown();
    }
    // A cube information of the report's own list over the sales cube.
    RDOlapCubeInfo* listedCube()
    {
        RDOLAPCubeManager* manager = report.definition->getOlapCubeManager();
        auto* listed = new RDOlapCubeInfo(manager);
        EXPECT_TRUE(listed->init(sales->cube.get(), sales->cube.get(),
            {u"OLE DB for OLAP", u"Sales", nullptr, nullptr, nullptr, u"x", nullptr}));
        EXPECT_TRUE(manager->add(listed));
        return listed;
    }
    // Time on the columns, Product on the rows, on `info` (the fixture's
    // unlisted cube when null: a grid made there, not through the report's
    // cube manager, which would hand it its listed copy).
    RDOlapGridObject* timeByProduct(RDOlapCubeInfo* info)
    {
        RDOlapGridObject* object =
            grid({{u"Time", selection(u"Time", 0)}}, {{u"Product", selection(u"Product", 0)}});
        object->getOlapGridDefinition()->setCubeInfo(info ? info : &cube);
        if (!info) {
            const RDOlapCubeInfoList& listed = report.definition->getOlapCubeManager()->getCubes();
            for (int32_t i = 0; i < listed.getSize(); ++i)
                EXPECT_NE(listed.getInfo(i), &cube);
        }
        return object;
    }
    // Whether the grid's first column was given its dimension of the view.
    static bool columnBound(const RDOlapGridObject& object)
    {
        const auto* column =
            static_cast<const RDOlapGridColumn*>(object.getOlapGridDefinition()->getColumnGrouping(0));
        IUnknown* bound = nullptr;
        column->getDimensionObject(bound);
        if (bound)
            bound->Release();
        return bound != nullptr;
    }
    static Names conditionNames(const RDOlapGridObject& object)
    {
        Names names;
        const auto& conditions = object.getOlapGridDefinition()->getQualifyDimConditions();
        for (int32_t i = 0; i < conditions.getSize(); ++i)
            names.emplace_back(conditions.condition(i)->getDimensionFirstName().GetString());
        return names;
    }

private:
    RDOlapCubeProvider m_previousProvider = nullptr;
    RDOlapGridCubeRefresh m_previousRefresh = nullptr;
};

TEST_F(OlapReportGridRefreshTest, AnOlderOlapReportsVerificationReachesItsGrid)
{
    RDOlapGridObject* object = timeByProduct(listedCube());
    report.definition->setCreationWizardKind(16);
    report.document->setVersion(7, 0, 0);
    report.addDatabaseField(u"customers", u"city", 11);
    ASSERT_FALSE(columnBound(*object));

    ASSERT_EQ(report.definition->verifyOldOlapReport(), 0u);
    EXPECT_EQ(report.definition->getDatabaseVerified(), 1);
    EXPECT_TRUE(columnBound(*object));
    // Time took the first column place, so Geography, which stood there,
    // went to Time's place on the rows.
    EXPECT_EQ(axes(), (std::vector<Names>{{u"Time"}, {u"Product", u"Geography"}, {}}))
        << "the grid's view was laid out from its definition";
}

TEST_F(OlapReportGridRefreshTest, OnlyGridsOnListedCubesAreRefreshedAndLossesAreTold)
{
    using Axes = std::vector<Names>;
    struct Case {
        const char* name;
        bool listed;
        // What the server shows before each further refresh; every refresh
        // but the last answers 0.
        std::vector<Axes> moves;
        uint32_t result;
        Names conditions;
        // The view's axes at the end; none for a view never bound.
        Axes axes;
    };
    const Axes slicedByGeography{{u"Time"}, {u"Product"}, {u"Geography"}};
    const std::vector<Case> cases = {
        {"Unmoved", true, {}, 0, {}, {{u"Time"}, {u"Product", u"Geography"}, {}}},
        {"SlicerGetsItsCondition", true, {slicedByGeography}, 0, {u"[Geography]"}, slicedByGeography},
        {"ColumnLeft", true, {{{}, {u"Product"}, {u"Geography", u"Time"}}}, 29464, {u"[Geography]", u"[Time]"},
            {{}, {u"Product"}, {u"Geography", u"Time"}}},
        {"SliceLeft", true, {slicedByGeography, {{u"Time"}, {u"Product", u"Geography"}, {}}}, 29478, {},
            {{u"Time"}, {u"Product", u"Geography"}, {}}},
        {"NotListed", false, {}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDOlapGridObject* object = timeByProduct(c.listed ? listedCube() : nullptr);
        uint32_t result = report.definition->refreshOlapGrids();
        for (const Axes& move : c.moves) {
            ASSERT_EQ(result, 0u);
            sales->place(move[0], move[1], move[2]);
            result = report.definition->refreshOlapGrids();
        }
        EXPECT_EQ(result, c.result);
        ClearCurrentError();
        EXPECT_EQ(conditionNames(*object), c.conditions);
        EXPECT_EQ(columnBound(*object), !c.axes.empty());
        if (!c.axes.empty()) {
            EXPECT_EQ(axes(), c.axes);
        }
        made.clear();
    }
}

TEST_F(OlapReportGridRefreshTest, AGridMovedToAnotherCubeIsRefreshedThereAndWalkedWithIt)
{
    RDOlapCubeInfo* first = listedCube();
    RDOlapGridObject* object = timeByProduct(first);
    ASSERT_EQ(report.definition->refreshOlapGrids(), 0u);
    sales->place({u"Time"}, {u"Product"}, {u"Geography"});
    ASSERT_EQ(report.definition->refreshOlapGrids(), 0u);
    ASSERT_EQ(conditionNames(*object), (Names{u"[Geography]"}));

    ComPtr<IOlapCube> otherCube;
    ComPtr<IOlapView> otherView;
    olaptest::SalesCube::open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", otherCube, otherView);
    RDOLAPCubeManager* manager = report.definition->getOlapCubeManager();
    auto* second = new RDOlapCubeInfo(manager);
    ASSERT_TRUE(second->init(otherCube.get(), otherCube.get(),
        {u"OLE DB for OLAP", u"Sales", nullptr, nullptr, nullptr, u"y", nullptr}));
    ASSERT_TRUE(manager->add(second));

    ASSERT_EQ(object->changeCube(second), 0u);
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    EXPECT_EQ(definition->getCubeInfo(), second);
    EXPECT_TRUE(columnBound(*object));
    EXPECT_EQ(conditionNames(*object), (Names{u"[Geography]"}));
    // The report's refresh finds the grid under its new cube: nothing left
    // its axis there.
    std::vector<std::unique_ptr<RDOlapCubeRefreshTarget>> cubes;
    ASSERT_EQ(CollectOlapReportCubes(*report.definition, cubes), 0u);
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_EQ(cubes[0]->getGrids(), std::vector<RDOlapGridRefreshTarget*>{object});
    EXPECT_EQ(report.definition->refreshOlapGrids(), 0u);
    EXPECT_EQ(conditionNames(*object), (Names{u"[Geography]"}));
}

TEST_F(OlapReportGridRefreshTest, WithoutTheOlapLayerAReportHasNoGridsToRefresh)
{
    RDOlapGridObject* object = timeByProduct(listedCube());
    SetOlapCubeProvider(nullptr);
    EXPECT_EQ(report.definition->refreshOlapGrids(), 0u);
    EXPECT_FALSE(columnBound(*object));
    EXPECT_TRUE(conditionNames(*object).empty());
}

} // namespace
