// Every OLAP grid on a cube that moved re-pointed at its new place: the
// grids on the old location, and only those, take the new cube information
// and read from the cube there.
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapReportGridRefresh.h"
#include "commands/RDUpdateAllOLAPGridLocations.h"
#include "database/olap/OlapViewChain.h"
#include "report/definition/RDOlapGridRefresh.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "tests/analysis/olapview/OlapGridFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class OlapGridLocationsTest : public olapviewtest::OlapGridFixture {
protected:
    void SetUp() override
    {
        OlapGridFixture::SetUp();
        m_previousProvider = GetOlapCubeProvider();
        m_previousRefresh = SetOlapGridCubeRefresh(nullptr);
        InstallOlapReportGridRefresh();
        fs::create_directories(oldPath.parent_path());
        fs::copy_file(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml", oldPath);
    }
    void TearDown() override
    {
        SetOlapCubeProvider(m_previousProvider);
        SetOlapGridCubeRefresh(m_previousRefresh);
        OlapGridFixture::TearDown();
    }
    // A cube information of the report's list on the cube described at
    // `path`, named by that path and the cube's name.
    RDOlapCubeInfo* listedCube(const fs::path& path, ComPtr<IOlapCube>& opened)
    {
        ComPtr<IOlapView> unused;
        olaptest::SalesCube::open(CString::FromUtf8(path.string()).str(), opened, unused);
        RDOLAPCubeManager* manager = report.definition->getOlapCubeManager();
        auto* listed = new RDOlapCubeInfo(manager);
        const CString server = CString::FromUtf8(path.string());
        EXPECT_TRUE(listed->init(opened.get(), opened.get(),
            {u"LMOLAP", nullptr, nullptr, server.GetString(), u"Sales", nullptr, nullptr}));
        EXPECT_TRUE(manager->add(listed));
        return listed;
    }
    RDOlapGridObject* gridOn(RDOlapCubeInfo* info, const CString& columns, const CString& rows)
    {
        RDOlapGridObject* object = grid({{columns, selection(columns, 0)}}, {{rows, selection(rows, 0)}});
        object->getOlapGridDefinition()->setCubeInfo(info);
        return object;
    }
    // The cube the grid's view reads from: the source of its chain's root.
    static IUnknown* cubeReadBy(const RDOlapGridObject& object)
    {
        IUnknown* held = nullptr;
        object.getOlapGridDefinition()->getViewpoint(held);
        const ComPtr<IUnknown> viewpoint = ComPtr<IUnknown>::adopt(held);
        const auto view = viewpoint ? ComPtr<IOlapView>::query(viewpoint.get(), IID_IOlapView) : ComPtr<IOlapView>();
        ComPtr<IOlapView> root;
        ComPtr<IUnknown> source;
        if (!view || GetRootOlapView(view.get(), root) || GetOlapItemObject(root.get(), source))
            return nullptr;
        return source.get();
    }

    TemporaryFolder folder;
    const fs::path oldPath = folder.path() / "old" / "sales.xml";
    const fs::path newPath = folder.path() / "new" / "moved-sales.xml";

private:
    RDOlapCubeProvider m_previousProvider = nullptr;
    RDOlapGridCubeRefresh m_previousRefresh = nullptr;
};

TEST_F(OlapGridLocationsTest, BothGridsOnTheMovedCubeReadFromItsNewPlace)
{
    ComPtr<IOlapCube> oldCube;
    ComPtr<IOlapCube> otherCube;
    RDOlapCubeInfo* before = listedCube(oldPath, oldCube);
    RDOlapCubeInfo* elsewhere = listedCube(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml", otherCube);
    RDOlapGridObject* first = gridOn(before, u"Time", u"Product");
    RDOlapGridObject* second = gridOn(before, u"Geography", u"Time");
    RDOlapGridObject* untouched = gridOn(elsewhere, u"Time", u"Geography");
    ASSERT_EQ(report.definition->refreshOlapGrids(), 0u);
    for (RDOlapGridObject* object : {first, second})
        ASSERT_EQ(cubeReadBy(*object), oldCube.get());

    fs::create_directories(newPath.parent_path());
    fs::rename(oldPath, newPath);
    ComPtr<IOlapCube> newCube;
    RDOlapCubeInfo* after = listedCube(newPath, newCube);
    // As a report opened from its file is.
    report.definition->setChangingStructure(false);
    report.document->SetModifiedFlag(FALSE);
    RDUpdateAllOLAPGridLocations command(report.document, CString::FromUtf8(oldPath.string()), u"Sales",
        after);
    ASSERT_EQ(command.perform(), 0u);
    EXPECT_FALSE(command.isUndoable());
    EXPECT_TRUE(report.document->IsModified());

    struct Case {
        RDOlapGridObject* grid;
        RDOlapCubeInfo* cube;
        IUnknown* reads;
    };
    const Case cases[] = {{first, after, newCube.get()}, {second, after, newCube.get()},
        {untouched, elsewhere, otherCube.get()}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.grid->getOlapGridDefinition()->getCubeInfo(), c.cube);
        EXPECT_EQ(cubeReadBy(*c.grid), c.reads);
    }
    // Refreshed from the report, the grids stay on their new place.
    ASSERT_EQ(report.definition->refreshOlapGrids(), 0u);
    for (const Case& c : cases)
        EXPECT_EQ(cubeReadBy(*c.grid), c.reads);
}

} // namespace
