// Every OLAP grid on a cube that moved re-pointed at its new place: the
// grids on the old location, and only those, take the new cube information
// and read from the cube there.
#include "analysis/object/OlapDependentChartRefresh.h"
#include "analysis/object/RDAnalysisObject.h"
#include "analysis/object/RDAnalysisObjectDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapReportGridRefresh.h"
#include "analysis/valuegrid/OlapValueGridFilling.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "commands/analysis/RDUpdateAllOLAPGridLocations.h"
#include "commands/analysis/VOlapGridSetLocation.h"
#include "commands/sections/RDSectionCommands.h"
#include "database/olap/OlapViewChain.h"
#include "report/definition/RDOlapGridRefresh.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "tests/analysis/olapview/OlapGridFixture.h"
#include "tests/commands/framework/CommandTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Members of Time and Geography, and sales by year ten times as high in the
// database the cube moved to as in the one it left.
class PlacedFacts final : public olap::RowSource {
public:
    // Tells the queries apart by their text and width. A select without SUM asks for members, one
    // with it asks for sales, and the database name decides which of the two sets of figures is
    // given.
    HRESULT readRows(const std::u16string& database, const std::u16string& select, size_t columns,
        olap::Rows& rows) override
    {
        if (select.find(u"SUM(") == std::u16string::npos) {
            // Three columns are taken for the levels of Time; any other width gets the countries
            // and cities of Geography.
            rows = columns == 3 ? olap::Rows{{u"2020", u"Q1", u"01"}, {u"2021", u"Q2", u"04"}}
                                : olap::Rows{{u"Canada", u"Toronto"}, {u"France", u"Paris"}};
            return S_OK;
        }
        // The chart test opens its cubes on old.sqlite and new.sqlite, so this part of the name is
        // enough to tell them apart.
        const bool moved = database.find(u"new") != std::u16string::npos;
        rows.clear();
        // Three levels of Time and the sum make four columns. A sum query of another width
        // succeeds with no rows.
        if (columns == 4)
            rows = {{u"2020", u"Q1", u"01", moved ? u"70" : u"7"}, {u"2021", u"Q2", u"04", moved ? u"30" : u"3"}};
        return S_OK;
    }
};

// Gives each test a cube file of its own at oldPath, which it can rename to newPath, and the hooks
// through which the report's grids are refreshed. A test lists the cube, puts grids on it, binds
// them with refreshOlapGrids, then moves the file and runs the command.
class OlapGridLocationsTest : public olapviewtest::OlapGridFixture {
protected:
    void SetUp() override
    {
        OlapGridFixture::SetUp();
        m_previousProvider = GetOlapCubeProvider();
        // Setting null hands back the hook that was there. This and the provider must be read
        // before the install below, or the teardown would have the wrong ones to put back.
        m_previousRefresh = SetOlapGridCubeRefresh(nullptr);
        InstallOlapReportGridRefresh();
        fs::create_directories(oldPath.parent_path());
        fs::copy_file(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml", oldPath);
    }
    // Puts both hooks back first, so that what this fixture installed does not reach the tests
    // that follow.
    void TearDown() override
    {
        SetOlapCubeProvider(m_previousProvider);
        SetOlapGridCubeRefresh(m_previousRefresh);
        OlapGridFixture::TearDown();
    }
    // A cube information of the report's list on the cube described at
    // `path`, named by that path and the cube's name.
    RDOlapCubeInfo* listedCube(const fs::path& path, ComPtr<IOlapCube>& opened,
        const char16_t* database = u"unused.sqlite")
    {
        // The caller keeps the opened cube, because the tests compare its address with that of the
        // cube a grid reads from.
        EXPECT_EQ(CreateOlapComponentObject(CLSID_OlapCube, CLSCTX_INPROC_SERVER, IID_IOlapCube,
                      reinterpret_cast<void**>(opened.out())),
            S_OK);
        EXPECT_EQ(opened->open(CString::FromUtf8(path.string()).GetString(), database), S_OK);
        RDOLAPCubeManager* manager = report.definition->getOlapCubeManager();
        auto* listed = new RDOlapCubeInfo(manager);
        const CString server = CString::FromUtf8(path.string());
        // The path text and the cube's name are the same two texts that the tests give the command
        // as the old location, and the grids to move are found by them.
        EXPECT_TRUE(listed->init(opened.get(), opened.get(),
            {u"LMOLAP", nullptr, nullptr, server.GetString(), u"Sales", nullptr, nullptr}));
        EXPECT_TRUE(manager->add(listed));
        return listed;
    }
    // The grid is built as in the base fixture and then pointed at `info`. Its view has no source
    // yet, so refreshOlapGrids must run before cubeReadBy can tell anything.
    RDOlapGridObject* gridOn(RDOlapCubeInfo* info, const CString& columns, const CString& rows)
    {
        RDOlapGridObject* object = grid({{columns, selection(columns, 0)}}, {{rows, selection(rows, 0)}});
        object->getOlapGridDefinition()->setCubeInfo(info);
        return object;
    }
    // The cube the grid's view reads from: the source of its chain's root.
    static IUnknown* cubeReadBy(const RDOlapGridObject& object)
    {
        // getViewpoint hands over a reference; adopting it releases it at the end of this
        // function.
        IUnknown* held = nullptr;
        object.getOlapGridDefinition()->getViewpoint(held);
        const ComPtr<IUnknown> viewpoint = ComPtr<IUnknown>::adopt(held);
        const auto view = viewpoint ? ComPtr<IOlapView>::query(viewpoint.get(), IID_IOlapView) : ComPtr<IOlapView>();
        ComPtr<IOlapView> root;
        ComPtr<IUnknown> source;
        // A status other than zero is a failure, and a failure at any step gives null.
        if (!view || GetRootOlapView(view.get(), root) || GetOlapItemObject(root.get(), source))
            return nullptr;
        // The pointer is borrowed and meant for comparison alone: the reference behind it ends
        // here, and the cube lives on through the test's own pointer.
        return source.get();
    }

    // Must stand before the two paths, as members are initialised in the order of their
    // declaration and both paths are built from it.
    TemporaryFolder folder;
    const fs::path oldPath = folder.path() / "old" / "sales.xml";
    const fs::path newPath = folder.path() / "new" / "moved-sales.xml";

private:
    RDOlapCubeProvider m_previousProvider = nullptr;
    RDOlapGridCubeRefresh m_previousRefresh = nullptr;
};

// Two grids share the cube that moves and a third stands on another one. After the command the
// first two must have both the new cube information and the new source, and the third must have
// kept its own.
TEST_F(OlapGridLocationsTest, BothGridsOnTheMovedCubeReadFromItsNewPlace)
{
    ComPtr<IOlapCube> oldCube;
    ComPtr<IOlapCube> otherCube;
    RDOlapCubeInfo* before = listedCube(oldPath, oldCube);
    // The same cube name in a different place, so a match by name alone would wrongly move this
    // grid too.
    RDOlapCubeInfo* elsewhere = listedCube(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml", otherCube);
    RDOlapGridObject* first = gridOn(before, u"Time", u"Product");
    RDOlapGridObject* second = gridOn(before, u"Geography", u"Time");
    RDOlapGridObject* untouched = gridOn(elsewhere, u"Time", u"Geography");
    // Binds the three grids, so that the two to be moved demonstrably read the old cube before the
    // command runs.
    ASSERT_EQ(report.definition->refreshOlapGrids(), 0u);
    for (RDOlapGridObject* object : {first, second})
        ASSERT_EQ(cubeReadBy(*object), oldCube.get());

    fs::create_directories(newPath.parent_path());
    // From here on the old path names no file, and the cube at the new path has to be opened and
    // listed before the command can be given it.
    fs::rename(oldPath, newPath);
    ComPtr<IOlapCube> newCube;
    RDOlapCubeInfo* after = listedCube(newPath, newCube);
    // As a report opened from its file is.
    report.definition->setChangingStructure(false);
    // Cleared so that the flag found set afterwards can be put down to the command.
    report.document->SetModifiedFlag(FALSE);
    RDUpdateAllOLAPGridLocations command(report.document, CString::FromUtf8(oldPath.string()), u"Sales",
        after);
    // Performed directly and not through the document, so the history plays no part here.
    ASSERT_EQ(command.perform(), 0u);
    EXPECT_FALSE(command.isUndoable());
    EXPECT_TRUE(report.document->IsModified());

    struct Case {
        RDOlapGridObject* grid;
        RDOlapCubeInfo* cube;
        IUnknown* reads;
    };
    // What each grid must hold and read: the two on the old location change both, the untouched
    // one neither.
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

// The chart has no cube of its own but draws on a grid. Sales by year are read through it before
// and after the move, and the figures show which database answered.
TEST_F(OlapGridLocationsTest, AChartOnAMovedGridShowsTheDataOfTheCubesNewPlace)
{
    PlacedFacts facts;
    olap::InstallRowSource(&facts);
    // Takes out the earlier hook and keeps it, as the fixture does for the grids, before the real
    // refresh is installed.
    const RDOlapDependentChartRefresh previous = SetOlapDependentChartRefresh(nullptr);
    InstallOlapDependentChartRefresh();
    ComPtr<IOlapCube> oldCube;
    RDOlapCubeInfo* before = listedCube(oldPath, oldCube, u"old.sqlite");
    RDOlapGridObject* object = gridOn(before, u"Geography", u"Time");
    ASSERT_EQ(report.definition->refreshOlapGrids(), 0u);
    auto* definition = new RDAnalysisObjectDefinition(report.definition);
    auto* chart = new RDOlapValueGridDefinition(report.definition);
    definition->setValueGridDefinition(chart);
    // addObject answers with an index, so a negative number means that the chart was not added.
    ASSERT_GE(section->addObject(new RDAnalysisObject(section, definition)), 0);
    chart->setGridObject(object);
    // Names and levels stand in step: Time goes with level 1, which gives the chart one row per
    // year.
    chart->setDimensionNames({u"Time", u""});
    chart->setDimensionLevels({1, 0});
    // Fills a new value grid at each call, so no figure is left over from the call before. A cell
    // without a number is shown as -1, which makes a gap visible in the comparison.
    const auto yearlySales = [&] {
        DSChartValueGrid values(nullptr);
        EXPECT_EQ(FillOlapValueGrid(*chart, {}, values), Status::Ok);
        std::vector<double> sales;
        for (int32_t r = 0; r < values.getNumberOfRows(); ++r)
            sales.push_back(values.getNumberPointer(r, 0, 0) ? *values.getNumberPointer(r, 0, 0) : -1);
        return sales;
    };
    // 7 for 2020 and 3 for 2021, the figures of the old database.
    ASSERT_EQ(yearlySales(), (std::vector<double>{7, 3}));

    fs::create_directories(newPath.parent_path());
    fs::rename(oldPath, newPath);
    ComPtr<IOlapCube> newCube;
    RDOlapCubeInfo* after = listedCube(newPath, newCube, u"new.sqlite");
    report.definition->setChangingStructure(false);
    RDUpdateAllOLAPGridLocations command(report.document, CString::FromUtf8(oldPath.string()), u"Sales", after);
    ASSERT_EQ(command.perform(), 0u);
    // Ten times the earlier figures. A chart still on the old cube would give 7 and 3 again.
    EXPECT_EQ(yearlySales(), (std::vector<double>{70, 30})) << "the chart reads the moved cube";
    // The chart lets go of the grid before the teardown clears the grids.
    chart->setGridObject(nullptr);
    SetOlapDependentChartRefresh(previous);
    // The row source is a local of this test, so it is taken out before it goes out of scope.
    olap::InstallRowSource(nullptr);
}

// The cube information the set-location dialog hands out in these tests.
RDOlapCubeInfo* olapLocationsChosen = nullptr;

// Here the command is given no new cube information and has to ask for it. One round of questions
// and one choice in the dialog must serve both grids.
TEST_F(OlapGridLocationsTest, TheFirstGridAsksOnceAndTheDialogsChoiceMovesBoth)
{
    ComPtr<IOlapCube> oldCube;
    RDOlapCubeInfo* before = listedCube(oldPath, oldCube);
    RDOlapGridObject* first = gridOn(before, u"Time", u"Product");
    RDOlapGridObject* second = gridOn(before, u"Geography", u"Time");
    ASSERT_EQ(report.definition->refreshOlapGrids(), 0u);
    fs::create_directories(newPath.parent_path());
    fs::rename(oldPath, newPath);
    ComPtr<IOlapCube> newCube;
    // Set before the command runs, because the chooser below captures nothing and reads the choice
    // from this variable.
    olapLocationsChosen = listedCube(newPath, newCube);
    const VOlapGridSetLocation::Chooser previous = VOlapGridSetLocation::install(
        [](RDOlapGridObject&, HWND, RDOlapCubeInfo*& chosen) {
            chosen = olapLocationsChosen;
            return true;
        });
    commandtest::ScriptedMessageSink sink;
    // No to the first question and Yes to the second, after which the dialog's choice is taken.
    sink.answers = {IDNO, IDYES};
    commandtest::InstalledSink installed(sink);
    report.definition->setChangingStructure(false);
    const uint32_t status = report.document->executeCommand(new RDUpdateAllOLAPGridLocations(report.document,
        CString::FromUtf8(oldPath.string()), u"Sales", DBDatabaseConnection(), nullptr));
    // Put back before the first assertion on the outcome, so that a failing one cannot leave this
    // chooser installed for other tests.
    VOlapGridSetLocation::install(previous);
    ASSERT_EQ(status, 0u);
    // Two grids with two questions each would have shown four messages.
    ASSERT_EQ(sink.shown.size(), 2u) << "two questions for the first grid, none for the second";
    EXPECT_EQ(sink.shown[0].caption, u"Propagate Set Location");
    EXPECT_EQ(sink.shown[1].text.substr(0, 28), u"You have changed the relatio");
    for (RDOlapGridObject* grid : {first, second})
        EXPECT_EQ(grid->getOlapGridDefinition()->getCubeInfo(), olapLocationsChosen);
}

// A cancelled command must leave no trace: the grids keep their cube information, and the undo
// history keeps what it held.
TEST_F(OlapGridLocationsTest, NoToBothQuestionsCancelsWithTheGridsAndTheHistoryAsTheyWere)
{
    ComPtr<IOlapCube> oldCube;
    RDOlapCubeInfo* before = listedCube(oldPath, oldCube);
    RDOlapGridObject* first = gridOn(before, u"Time", u"Product");
    RDOlapGridObject* second = gridOn(before, u"Geography", u"Time");
    RDSection* detail = report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    // Puts a command into the history first; without one, a history emptied by the cancelled
    // command could not be told from one left alone.
    ASSERT_EQ(report.document->executeCommand(
                  new RDChangeSectionHeightCommand(report.document, detail, detail->getHeight() + 100, false)),
        0u);
    struct Case {
        std::deque<int> answers;
        size_t asked;
    };
    // The first case declines both questions. The second agrees to the second one and is then
    // cancelled by the dialog, so both ways ask twice.
    const Case cases[] = {{{IDNO, IDNO}, 2}, {{IDNO, IDYES}, 2}};
    for (const Case& c : cases) {
        commandtest::ScriptedMessageSink sink;
        sink.answers = c.answers;
        commandtest::InstalledSink installed(sink);
        // Without an installed dialog the dialog answers Cancel.
        EXPECT_EQ(report.document->executeCommand(new RDUpdateAllOLAPGridLocations(report.document,
                      CString::FromUtf8(oldPath.string()), u"Sales", DBDatabaseConnection(), nullptr)),
            Status::UserCancelled);
        EXPECT_EQ(sink.shown.size(), c.asked);
        // With both grids unchanged, the next case starts from the same state and needs no new
        // setup.
        for (RDOlapGridObject* grid : {first, second})
            EXPECT_EQ(grid->getOlapGridDefinition()->getCubeInfo(), before);
        CString undoName;
        EXPECT_TRUE(report.document->getUndoCommandName(undoName)) << "the history keeps its command";
    }
}

TEST(OlapGridLocationsTextTest, TheNewConnectionTextLosesItsSecretItems)
{
    // The kept items are written out again, each closed by a semicolon, so the first text gains
    // one at its end. PWD, User and Password go without being listed; further names come from
    // `secret` and match in any case, as token does Token. Braces hold a value together: {p;q}
    // goes as one item and leaves no q} behind.
    const struct {
        const char16_t* text;
        std::vector<CString> secret;
        const char16_t* kept;
    } cases[] = {
        {u"DATASOURCE=a.xml;DATABASE=s.sqlite;CUBE=Sales", {}, u"DATASOURCE=a.xml;DATABASE=s.sqlite;CUBE=Sales;"},
        {u"DATASOURCE=a.xml;PWD=x;User=me;Password={p;q}", {}, u"DATASOURCE=a.xml;"},
        {u"DATASOURCE=a.xml;Token=t;CUBE=Sales", {CString(u"token")}, u"DATASOURCE=a.xml;CUBE=Sales;"},
    };
    for (const auto& c : cases) {
        CString kept;
        ASSERT_EQ(RDUpdateAllOLAPGridLocations::stripSecretItems(c.text, c.secret, kept), 0u) << CString(c.text).ToUtf8();
        EXPECT_EQ(kept, CString(c.kept)) << CString(c.text).ToUtf8();
    }
    CString kept;
    // A brace that is not closed leaves the item without an end, and the text is refused.
    EXPECT_EQ(RDUpdateAllOLAPGridLocations::stripSecretItems(u"DATASOURCE={open", {}, kept), Status::NotSupported);
}

} // namespace
