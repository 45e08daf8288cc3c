// An OLAP grid checked against the three axes of the sales cube's view
// (conditions made for filter-only dimensions, rows and columns whose
// dimension left told by 0x01, conditions whose dimension left dropped with
// 0x02), the grid object answering the report's refresh, and the move to
// another cube, which keeps the grid where it was when a dimension is
// missing on the new one and refreshes it there when it moves.
#include "analysis/olap/object/RDOlapGridObject.h"
#include "database/olap/OlapOrientations.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/FontManager.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "tests/analysis/olap/OlapRebuildSupport.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The grid definition, its owner, the sales cube and the cube infos come from the base fixture.
// The tests arrange the cube's view with `m_sales.place`, build the grid from it, and then either
// check the grid against a changed view or move it to a cube opened from an edited file.
class OlapGridAxisChecks : public olaptest::OlapRebuildTest {
protected:
    // Checks the grid against the view as it stands now. `flags` receives what was lost: 0x01 for
    // a row or column dimension, 0x02 for a dropped condition.
    uint32_t synchronize(uint8_t& flags)
    {
        return m_definition->synchronizeWithViewpoint(m_sales.view.get(), *report.fields, flags);
    }
    // The names come in brackets, "[Geography]", unlike the bare names used to place dimensions on
    // the view.
    std::vector<CString> conditionNames() const
    {
        std::vector<CString> out;
        RDOlapGridQualifyDimConditionList& list = m_definition->getQualifyDimConditions();
        for (int32_t i = 0; i < list.getSize(); ++i)
            out.push_back(list.condition(i)->getDimensionFirstName());
        return out;
    }
    // A copy of the sales cube's file without the dimensions named, opened.
    ComPtr<IOlapCube> cubeWithout(const std::vector<std::string>& missing, const char* file)
    {
        std::ifstream in(LUMORA_SAMPLE_CUBES "/sales.xml");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& name : missing) {
            const size_t start = text.find("<dimension name=\"" + name + "\">");
            const std::string closing = "</dimension>";
            // The search for the closing tag begins at this dimension's opening tag, so it cannot
            // hit the end of an earlier dimension. The erase then covers everything from the
            // opening tag through the closing one.
            const size_t end = text.find(closing, start);
            EXPECT_NE(start, std::string::npos);
            text.erase(start, end + closing.size() - start);
        }
        const std::string path = (m_folder.path() / file).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened as a cube below.
        std::ofstream(path) << text;
        ComPtr<IOlapCube> cube;
        ComPtr<IOlapView> view;
        // Opening gives a cube and a view; the view is released on return, since a moved grid has
        // to get its own. With nothing in `missing` the result is a plain copy of the same shape.
        olaptest::SalesCube::open(std::u16string(path.begin(), path.end()), cube, view);
        return cube;
    }
    // Returns nothing because a fatal assertion needs a void function; a failure here ends this
    // helper but not the test that called it. The descriptive strings are the same whichever file
    // the cube came from.
    void initCube(RDOlapCubeInfo& info, IOlapCube* cube)
    {
        ASSERT_TRUE(info.init(cube, cube, {u"OLE DB for OLAP", u"Sales", nullptr, nullptr, nullptr, u"other.xml", nullptr}));
    }
};

// Only the filter dimension gets a condition; Product and Time sit on axes and get none. The
// second run finds the condition already there and must neither add another nor set a flag.
TEST_F(OlapGridAxisChecks, FilterOnlyDimensionsGetConditionsOnce)
{
    // The order of the arguments is columns, rows, filter.
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    uint8_t flags = 0;
    ASSERT_EQ(synchronize(flags), 0u);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(conditionNames(), std::vector<CString>{CString(u"[Geography]")});
    ASSERT_EQ(synchronize(flags), 0u);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(conditionNames(), std::vector<CString>{CString(u"[Geography]")});
}

// Each case moves dimensions on the view behind the grid's back and checks three results together:
// the flags, the conditions left, and the hint sent to the owner. In the third case Time leaves
// the rows (0x01) and gets a condition, while Geography leaves the filter for the rows and loses
// its own (0x02), so both flags are set and only [Time] remains.
TEST_F(OlapGridAxisChecks, TheFlagsTellWhatLeftItsAxis)
{
    struct Case {
        std::vector<std::u16string> columns;
        std::vector<std::u16string> rows;
        std::vector<std::u16string> slicer;
        uint8_t flags;
        std::vector<CString> conditions;
    };
    // The grid has rows of Time, columns of Product and a condition on
    // Geography before each case.
    const Case cases[] = {
        {{u"Product"}, {u"Time"}, {u"Geography"}, 0, {u"[Geography]"}},
        // Product left the columns for the filter: told, and given a condition.
        {{}, {u"Time"}, {u"Geography", u"Product"}, 0x01, {u"[Geography]", u"[Product]"}},
        // Time left the rows; the column check still runs and finds Product.
        {{u"Product"}, {u"Geography"}, {u"Time"}, 0x01 | 0x02, {u"[Time]"}},
        // Geography left the filter: its condition goes.
        {{u"Product"}, {u"Time", u"Geography"}, {}, 0x02, {}},
    };
    for (const Case& c : cases) {
        m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
        // Conditions of the previous case, such as [Product] after the second one, must not be
        // carried into the next.
        m_definition->getQualifyDimConditions().destroyAll();
        ASSERT_EQ(rebuild(), 0u);
        uint8_t flags = 0;
        // This first run makes the Geography condition the cases start from. The hints it causes
        // are cleared next, so that only those of the second run are counted.
        ASSERT_EQ(synchronize(flags), 0u);
        m_owner.hints.clear();
        m_sales.place(c.columns, c.rows, c.slicer);
        flags = 0;
        ASSERT_EQ(synchronize(flags), 0u);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(conditionNames(), c.conditions);
        // Hint 13 is expected exactly when the list of conditions changed. As each case starts
        // with one condition, more than one afterwards means one was added: the second case has
        // two and expects the hint, the first keeps its one and expects none.
        const bool dropped = (c.flags & 0x02) != 0;
        EXPECT_EQ(std::count(m_owner.hints.begin(), m_owner.hints.end(), 13) > 0,
            dropped || c.conditions.size() > 1);
    }
}

// The axis is found from the view the grid is attached to. A null dimension is on no axis, and
// without a view the questions answer false while the list getter fails with 31776.
TEST_F(OlapGridAxisChecks, AxisQueriesAnswerByName)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    ComPtr<IOlapDimension> time = m_sales.dimension(u"Time");
    ComPtr<IOlapDimension> product = m_sales.dimension(u"Product");
    EXPECT_TRUE(m_definition->isOnRowAxis(time.get()));
    EXPECT_FALSE(m_definition->isOnColumnAxis(time.get()));
    EXPECT_TRUE(m_definition->isOnColumnAxis(product.get()));
    EXPECT_FALSE(m_definition->isOnRowAxis(nullptr));
    IOlapDimensionList* rows = nullptr;
    ASSERT_EQ(m_definition->getRowAxisDimensions(rows), 0u);
    LONG count = 0;
    EXPECT_EQ(rows->getCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    // The list is handed out with a reference that the caller has to give back.
    rows->Release();
    m_definition->setViewpoint(nullptr);
    EXPECT_EQ(m_definition->getColumnAxisDimensions(rows), 31776u);
    EXPECT_FALSE(m_definition->isOnRowAxis(time.get()));
}

// Moving to the cube the grid is already on succeeds and leaves the very same view object
// attached.
TEST_F(OlapGridAxisChecks, TheSameCubeChangesNothing)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    EXPECT_EQ(m_definition->changeCube(*report.fields, &m_cubeInfo), 0u);
    IUnknown* viewpoint = nullptr;
    m_definition->getViewpoint(viewpoint);
    EXPECT_EQ(viewpoint, static_cast<IUnknown*>(m_sales.view.get()));
    // `getViewpoint` hands out a counted reference, so each successful call in these tests is
    // paired with a release.
    viewpoint->Release();
    // The missing report is noticed before the shortcut for an unchanged cube: the same call that
    // returned 0 above now gives 14596.
    m_owner.withReport = false;
    EXPECT_EQ(m_definition->changeCube(*report.fields, &m_cubeInfo), 14596u);
}

// The new cube lacks the column dimension, so the move is given up as a whole: cube info, view,
// generation field, dimension object and fetched data must all be as before.
TEST_F(OlapGridAxisChecks, AMissingDimensionKeepsTheGridOnItsCube)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    ComPtr<IOlapCube> other = cubeWithout({"Product"}, "noproduct.xml");
    RDOlapCubeInfo& info = m_otherCube;
    initCube(info, other.get());
    const auto* column = static_cast<const RDOlapGridColumn*>(m_definition->getColumnGrouping(0));
    // Remembered before the attempt; finding the same pointer afterwards shows that the column was
    // not given another field on the way.
    const RDOlapGenerationFieldDefinition* level = column->getGenerationField();
    const int32_t drops = m_owner.drops;
    EXPECT_EQ(m_definition->changeCube(*report.fields, &info), 31796u);
    EXPECT_EQ(m_owner.drops, drops) << "a grid left on its cube keeps what it fetched";
    // Code 31796 alone does not tell whether the grid moved. Here a cause of 29464 lies beneath it
    // and the grid stayed; when only a condition is lost, the same code comes without a cause and
    // the grid has moved.
    const CSErrorInfoRef chain = GetCurrentError();
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain.getCode(), 31796u);
    ASSERT_NE(chain->getCause(), nullptr);
    EXPECT_EQ(chain->getCause()->getCode(), 29464u);
    EXPECT_EQ(m_definition->getCubeInfo(), &m_cubeInfo);
    EXPECT_EQ(column->getGenerationField(), level);
    IUnknown* viewpoint = nullptr;
    m_definition->getViewpoint(viewpoint);
    EXPECT_EQ(viewpoint, static_cast<IUnknown*>(m_sales.view.get()));
    viewpoint->Release();
    IUnknown* object = nullptr;
    column->getDimensionObject(object);
    ASSERT_NE(object, nullptr);
    object->Release();
}

// A successful move has to carry over the row keys, the selected members, the conditions and the
// axes, while replacing the view, the cube info and the fields that the headings show.
TEST_F(OlapGridAxisChecks, AnotherCubeOfTheSameShapeTakesTheGrid)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ComPtr<IOlapSelection> years;
    ASSERT_EQ(m_sales.dimension(u"Time")->getSelection(years.out()), S_OK);
    // The selection is reset before the grid is built, which leaves the years 2020 and 2021
    // selected; the new view is checked for the same two below.
    ASSERT_EQ(years->reset(), S_OK);
    ASSERT_EQ(rebuild(), 0u);
    uint8_t flags = 0;
    ASSERT_EQ(synchronize(flags), 0u);
    ComPtr<IOlapCube> other = cubeWithout({}, "copy.xml");
    RDOlapCubeInfo& info = m_otherCube;
    initCube(info, other.get());
    // Taken before the move, because afterwards the keys come from the rows on the new cube.
    const std::vector<CString> rowKeys = keys(true);
    const int32_t drops = m_owner.drops;
    ASSERT_EQ(m_definition->changeCube(*report.fields, &info), 0u);
    EXPECT_EQ(m_owner.drops, drops + 1) << "what was fetched from the old cube goes";
    EXPECT_EQ(m_definition->getCubeInfo(), &info);
    EXPECT_EQ(keys(true), rowKeys);
    IUnknown* viewpoint = nullptr;
    m_definition->getViewpoint(viewpoint);
    ASSERT_NE(viewpoint, nullptr);
    // The grid must have a view of the new cube, not the one it was built from.
    EXPECT_NE(viewpoint, static_cast<IUnknown*>(m_sales.view.get()));
    ComPtr<IOlapDimension> time;
    ASSERT_EQ(FindOlapViewDimension(ComPtr<IOlapView>::query(viewpoint, IID_IOlapView).get(), CString(u"Time"), time),
        0u);
    ASSERT_TRUE(time);
    EXPECT_EQ(olaptest::SelectedIdentifiers(time.get()), (std::vector<std::u16string>{u"[2020]", u"[2021]"}))
        << "the new view selects the years the old one did";
    viewpoint->Release();
    // A row reaches the new cube in two ways: through its dimension's cube info and through the
    // field its heading shows. A heading still on the old field would no longer match the row's
    // generation field.
    for (int32_t i = 0; i < m_definition->getRowGroupingCount(); ++i) {
        const auto* row = static_cast<const RDOlapGridRow*>(m_definition->getRowGrouping(i));
        EXPECT_EQ(row->getDimension()->getCubeInfo(), &info);
        const auto* heading = dynamic_cast<const RDFieldObject*>(row->getHeading());
        ASSERT_NE(heading, nullptr) << i;
        EXPECT_EQ(heading->getField(), row->getGenerationField()) << "row " << i << " shows the new cube's level";
    }
    ASSERT_EQ(m_definition->getQualifyDimConditions().getSize(), 1);
    // The new view keeps the axes: nothing left its place.
    flags = 0;
    // Checking the grid against its new view must find nothing lost, which shows that the
    // dimensions were put on the same axes there.
    IUnknown* current = nullptr;
    m_definition->getViewpoint(current);
    ASSERT_EQ(m_definition->synchronizeWithViewpoint(current, *report.fields, flags), 0u);
    current->Release();
    EXPECT_EQ(flags, 0);
    // Points the definition back at the fixture's own cube info before the test ends.
    m_definition->setCubeInfo(&m_cubeInfo);
}

// A condition is not worth giving up the move for: the grid goes to the new cube, the condition is
// dropped, and the nonzero result only tells of the loss. Callers therefore cannot take an error
// code as a sign that the grid stayed.
TEST_F(OlapGridAxisChecks, AConditionOnAMissingDimensionIsDroppedAndTold)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    uint8_t flags = 0;
    ASSERT_EQ(synchronize(flags), 0u);
    ASSERT_EQ(conditionNames(), std::vector<CString>{CString(u"[Geography]")});
    ComPtr<IOlapCube> other = cubeWithout({"Geography"}, "nogeography.xml");
    RDOlapCubeInfo& info = m_otherCube;
    initCube(info, other.get());
    m_owner.hints.clear();
    EXPECT_EQ(m_definition->changeCube(*report.fields, &info), 31796u);
    const CSErrorInfoRef chain = GetCurrentError();
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain.getCode(), 31796u);
    EXPECT_EQ(chain->getCause(), nullptr);
    // The rows and columns found their dimensions: the grid moved.
    EXPECT_EQ(m_definition->getCubeInfo(), &info);
    EXPECT_TRUE(conditionNames().empty());
    // One dropped condition sends one hint; the hints from building the grid were cleared before
    // the move.
    EXPECT_EQ(std::count(m_owner.hints.begin(), m_owner.hints.end(), 13), 1);
    m_definition->setCubeInfo(&m_cubeInfo);
}

// The grid object as the report's refresh sees it.
class OlapGridRefreshTargetTest : public reporttest::ReportTest {
protected:
    // Stands for a cube with a single grid. Its info is always available, so the refresh goes on
    // to the grid. The grid is only borrowed and must outlive this object.
    class OneCube : public RDOlapCubeRefreshTarget {
    public:
        explicit OneCube(RDOlapGridRefreshTarget* grid) : m_grid(grid) {}
        uint32_t makeInfoAvailable() override { return 0; }
        std::vector<RDOlapGridRefreshTarget*> getGrids() override { return {m_grid}; }

    private:
        RDOlapGridRefreshTarget* m_grid;
    };
};

// A refresh that finds dimensions gone still does its work; the loss is reported afterwards. The
// grid itself returns 0 and sets bits in `losses`, and `RefreshOlapGrids` turns such bits into
// error codes.
TEST_F(OlapGridRefreshTargetTest, LostDimensionsAreToldAfterTheRefresh)
{
    installFieldObjectFormatServices();
    reporttest::TestReport report;
    ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
    RDSection* section = report.definition->getSection(4, 0, 0, true);
    ASSERT_NE(section, nullptr);
    if (!report.definition->getFontManager())
        report.definition->setFontManager(std::make_unique<FontManager>());
    // The cube info has no live cube behind it; the grid works on the view of `sales`, which is
    // attached by hand before the rebuild that reads it.
    RDOlapCubeInfo cube;
    ASSERT_TRUE(cube.init(nullptr, nullptr, {u"OLE DB for OLAP", u"Sales", nullptr, nullptr, nullptr, u"sales.xml", nullptr}));
    olaptest::SalesCube sales;
    std::unique_ptr<RDOlapGridObject> grid(
        RDOlapGridObject::createNew(section, &cube, new RDOlapGridStyle, nullptr, nullptr, nullptr));
    ASSERT_NE(grid, nullptr);
    RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
    definition->setViewpoint(sales.view.get());
    sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(definition->rebuildFromViewpoint(*report.fields), 0u);
    OneCube target(grid.get());
    // A refresh without losses returns 0, and the Geography condition that the cases depend on is
    // in place after it.
    EXPECT_EQ(RefreshOlapGrids({&target}), 0u);
    ASSERT_EQ(definition->getQualifyDimConditions().getSize(), 1);

    struct Case {
        std::vector<std::u16string> columns;
        std::vector<std::u16string> rows;
        std::vector<std::u16string> slicer;
        uint32_t result;
        uint32_t cause;
        uint32_t losses;
    };
    // A lost row or column dimension gives 29464, a lost filter dimension 29478. When both happen,
    // as in the last case, 29478 is on top and 29464 becomes its cause, so neither loss is hidden.
    const Case cases[] = {
        {{}, {u"Time"}, {u"Geography", u"Product"}, 29464, 0, RDOlapGridRefreshTarget::DimensionsMissing},
        {{u"Product"}, {u"Time", u"Geography"}, {}, 29478, 0, RDOlapGridRefreshTarget::SliceDimensionRemoved},
        {{u"Product"}, {u"Geography"}, {u"Time"}, 29478, 29464,
            RDOlapGridRefreshTarget::DimensionsMissing | RDOlapGridRefreshTarget::SliceDimensionRemoved},
    };
    // Each case causes the same loss twice: first on the grid directly, to see the bits, then
    // through the report's refresh, to see the error codes.
    for (const Case& c : cases) {
        sales.place({u"Product"}, {u"Time"}, {u"Geography"});
        uint32_t losses = 0;
        ASSERT_EQ(grid->refreshFromServer(losses), 0u);
        sales.place(c.columns, c.rows, c.slicer);
        ASSERT_EQ(grid->refreshFromServer(losses), 0u);
        EXPECT_EQ(losses, c.losses);
        // Returns to the starting layout and lets the grid follow it, so that the second run again
        // has something to lose.
        sales.place({u"Product"}, {u"Time"}, {u"Geography"});
        ASSERT_EQ(grid->refreshFromServer(losses), 0u);
        sales.place(c.columns, c.rows, c.slicer);
        EXPECT_EQ(RefreshOlapGrids({&target}), c.result);
        const CSErrorInfoRef chain = GetCurrentError();
        const CSErrorInfo* cause = chain ? chain->getCause() : nullptr;
        EXPECT_EQ(cause ? cause->getCode() : 0u, c.cause);
        // Errors are cleared so that the next case does not find this one's chain.
        ClearCurrentError();
    }
}

} // namespace

namespace {

// A heading that counts how often it followed its grid to another cube.
class FollowingHeading : public RDOlapGridHeading {
public:
    explicit FollowingHeading(uint32_t result) : m_result(result) {}
    int32_t getPlacement() const override { return NotPlaced; }
    void rebuildRows() override {}
    uint32_t followRelocatedGrid() override
    {
        // Counted before the result is decided, so a heading that fails still shows that it was
        // asked.
        ++follows;
        return m_result ? ReportError(m_result) : 0;
    }
    int32_t getOuterWidth() const override { return 0; }
    int32_t getOuterHeight() const override { return 0; }
    RECT placeAt(int32_t x, int32_t y) override { return RECT{x, y, x, y}; }
    bool hitTest(int32_t, int32_t, uint32_t&) const override { return false; }
    int follows = 0;

private:
    uint32_t m_result;
};

// The grid object moved to another cube by the command that updates the
// locations of a report's OLAP grids.
class OlapGridLocation : public OlapGridAxisChecks {
protected:
    // The refresh hook is exchanged for a recording one, and the previous hook is kept for
    // `TearDown`. The records are static and outlive a single test, so they are emptied here.
    void SetUp() override
    {
        OlapGridAxisChecks::SetUp();
        if (!report.definition->getFontManager())
            report.definition->setFontManager(std::make_unique<FontManager>());
        s_refreshed.clear();
        s_refreshResult = 0;
        m_previousRefresh = SetOlapGridCubeRefresh(&recordRefresh);
    }
    void TearDown() override
    {
        SetOlapGridCubeRefresh(m_previousRefresh);
        // The grids stand in a section of the base fixture's report, so they go before the base
        // fixture is torn down.
        m_grids.clear();
        OlapGridAxisChecks::TearDown();
    }
    // A grid object on the sales cube, Product on the columns, Time on the
    // rows and a condition for Geography, with a heading answering `heading`.
    RDOlapGridObject* salesGrid(uint32_t heading, FollowingHeading*& following)
    {
        RDOlapGridObject* grid =
            RDOlapGridObject::createNew(m_owner.section, &m_cubeInfo, new RDOlapGridStyle, nullptr, nullptr, nullptr);
        EXPECT_NE(grid, nullptr);
        // The fixture owns the grid; the pointer returned is borrowed and stays good until
        // `TearDown`.
        m_grids.emplace_back(grid);
        RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
        // Creating the grid puts it on the copy of the cube info that the report lists, not on the
        // one passed in. Tests must therefore take the current cube from the definition instead of
        // comparing with `m_cubeInfo`.
        EXPECT_NE(definition->getCubeInfo(), &m_cubeInfo);
        EXPECT_TRUE(isListed(definition->getCubeInfo())) << "the grid is on the report's listed copy of its cube";
        definition->setViewpoint(m_sales.view.get());
        m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
        EXPECT_EQ(definition->rebuildFromViewpoint(*report.fields), 0u);
        uint8_t flags = 0;
        EXPECT_EQ(definition->synchronizeWithViewpoint(m_sales.view.get(), *report.fields, flags), 0u);
        auto made = std::make_unique<FollowingHeading>(heading);
        // The raw pointer is taken before ownership passes to the grid, and it is valid as long as
        // the grid keeps this heading.
        following = made.get();
        grid->setSectionHeading(std::move(made));
        return grid;
    }
    // Whether `info` is one of the report's listed cubes.
    bool isListed(const RDOlapCubeInfo* info) const
    {
        // Compares addresses, not contents: an equal info that is not in the list does not count.
        const RDOlapCubeInfoList& listed = report.definition->getOlapCubeManager()->getCubes();
        for (int32_t i = 0; i < listed.getSize(); ++i)
            if (listed.getInfo(i) == info)
                return true;
        return false;
    }
    // The report's list holds it, so that it outlives the fields made on it.
    RDOlapCubeInfo& otherCube(const std::vector<std::string>& missing, const char* file)
    {
        RDOLAPCubeManager* manager = report.definition->getOlapCubeManager();
        auto* info = new RDOlapCubeInfo(manager);
        initCube(*info, cubeWithout(missing, file).get());
        EXPECT_TRUE(manager->add(info));
        return *info;
    }
    // A static function has no fixture to write to, hence the static records. The cube is noted
    // before any failure is reported, so a refresh that fails is recorded too.
    static uint32_t recordRefresh(RDOlapCubeInfo& cube, RDOlapGridObject&)
    {
        s_refreshed.push_back(&cube);
        return s_refreshResult ? ReportError(s_refreshResult) : 0;
    }

    static inline std::vector<RDOlapCubeInfo*> s_refreshed;
    // When not 0, the next refreshes fail with this code.
    static inline uint32_t s_refreshResult = 0;

private:
    RDOlapGridCubeRefresh m_previousRefresh = nullptr;
    std::vector<std::unique_ptr<RDOlapGridObject>> m_grids;
};

// Follows one move from end to end: the change of cube, the refresh on the new cube, then the
// heading. Each case fails at a different step and shows which later steps still run and which
// error is left.
TEST_F(OlapGridLocation, TheMoveRefreshesTheGridOnItsNewCubeAndTheHeadingFollows)
{
    struct Case {
        const char* name;
        std::vector<std::string> missing;
        uint32_t heading;
        uint32_t refresh;
        uint32_t result;
        uint32_t cause;
        bool moved;
        int follows;
    };
    // A failed refresh ends the command before the heading is asked, hence 0 follows in the last
    // case. A grid that stays put is not refreshed, but its heading is still asked once. If the
    // heading fails after a condition was lost, its 14596 takes the place of 31796 and no cause is
    // kept.
    const Case cases[] = {
        {"SameShape", {}, 0, 0, 0, 0, true, 1},
        {"ColumnDimensionMissing", {"Product"}, 0, 0, 31796, 29464, false, 1},
        {"ConditionDimensionMissing", {"Geography"}, 0, 0, 31796, 0, true, 1},
        {"HeadingFails", {}, 14596, 0, 14596, 0, true, 1},
        {"HeadingFailsOverAMissingDimension", {"Geography"}, 14596, 0, 14596, 0, true, 1},
        {"RefreshFails", {}, 0, 31779, 31779, 0, true, 0},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowingHeading* heading = nullptr;
        RDOlapGridObject* grid = salesGrid(c.heading, heading);
        // Needed for the case that does not move: the grid must still be on exactly this info.
        RDOlapCubeInfo* const before = grid->getOlapGridDefinition()->getCubeInfo();
        // The counter gives each case a file of its own, from moved1.xml to moved6.xml, so no cube
        // is written over one opened earlier.
        RDOlapCubeInfo& target = otherCube(c.missing, ("moved" + std::to_string(++file) + ".xml").c_str());
        s_refreshed.clear();
        s_refreshResult = c.refresh;
        ClearCurrentError();
        EXPECT_EQ(grid->updateLocation(&target), c.result);
        const CSErrorInfoRef chain = GetCurrentError();
        EXPECT_EQ(chain ? chain.getCode() : 0u, c.result);
        const CSErrorInfo* cause = chain ? chain->getCause() : nullptr;
        EXPECT_EQ(cause ? cause->getCode() : 0u, c.cause);
        EXPECT_EQ(grid->getOlapGridDefinition()->getCubeInfo(), c.moved ? &target : before);
        // Comparing the whole vector checks both that the refresh ran once and that it was given
        // the target cube.
        EXPECT_EQ(s_refreshed, c.moved ? std::vector<RDOlapCubeInfo*>{&target} : std::vector<RDOlapCubeInfo*>{})
            << "refreshed once on the new cube, never while the grid stays";
        EXPECT_EQ(heading->follows, c.follows);
        ClearCurrentError();
    }
}

// Updating to the cube the grid is already on skips the refresh but still asks the heading to
// follow, so a heading must cope with being called when nothing has moved.
TEST_F(OlapGridLocation, TheCurrentCubeNeedsNoRefresh)
{
    FollowingHeading* heading = nullptr;
    RDOlapGridObject* grid = salesGrid(0, heading);
    RDOlapCubeInfo* const current = grid->getOlapGridDefinition()->getCubeInfo();
    EXPECT_EQ(grid->updateLocation(current), 0u);
    EXPECT_EQ(grid->getOlapGridDefinition()->getCubeInfo(), current);
    EXPECT_TRUE(s_refreshed.empty());
    EXPECT_EQ(heading->follows, 1);
}

} // namespace
