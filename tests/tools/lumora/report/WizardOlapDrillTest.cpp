// An OLAP report grouped on a field of a dimension's lower level: the build
// resets the view's members to the top and drills the grid's dimension from
// the tied condition's preferred (or default) members down to the group's
// level, so its view selects the members of each level down
// to that one (the sample database's countries and cities, as sqlite3 reads
// them over the cube's joins); grouped on the top level's field the view
// stays at the top. The grid's condition stays tied to the group fields,
// also through the grid commands, their undo and redo and a save.
// Saved and opened again, the grid keeps that selection (the countries, each
// expanded when grouped on the cities) and prints exactly those members.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/style/VGridObjectLayoutDesc.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "automation/designer/ReportWizardInfo.h"
#include "commands/analysis/RDChangeOlapGridMultipleCommand.h"
#include "commands/analysis/RDInsertOlapGridObjectCommand.h"
#include "database/olap/OlapMemberDrill.h"
#include "database/olap/OlapOrientations.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tools/lumora/analysis/OlapGridPrint.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/report/WizardStateCommands.h"
#include "tools/lumora/report/WizardStateFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The customers' countries and cities the cube's fact rows reach.
// The same members as the printed grid heads its rows and columns.
constexpr const char* CountryHeadings = "SELECT DISTINCT '[' || c.country || ']' "
                                        "FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id "
                                        "JOIN customers AS c ON o.customer_id = c.customer_id";
constexpr const char* CityHeadings = "SELECT DISTINCT '[' || c.country || '].[' || c.city || ']' "
                                     "FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id "
                                     "JOIN customers AS c ON o.customer_id = c.customer_id";
constexpr const char* YearHeadings = "SELECT DISTINCT '[' || strftime('%Y', o.order_date) || ']' "
                                     "FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id";

constexpr const char* LevelCounts = "SELECT COUNT(DISTINCT c.country), COUNT(DISTINCT c.country || '/' || c.city) "
                                    "FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id "
                                    "JOIN customers AS c ON o.customer_id = c.customer_id "
                                    "JOIN products AS p ON l.product_id = p.product_id";

// The first country by name and how many of its cities the fact rows reach.
constexpr const char* FirstCountry = "SELECT c.country, COUNT(DISTINCT c.city) "
                                     "FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id "
                                     "JOIN customers AS c ON o.customer_id = c.customer_id "
                                     "JOIN products AS p ON l.product_id = p.product_id "
                                     "GROUP BY c.country ORDER BY c.country LIMIT 1";

class WizardOlapDrillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_folder.path() / "registry");
        fs::create_directories(m_folder.path() / "cubes");
        fs::create_directories(m_folder.path() / "database");
        fs::copy_file(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml", m_folder.path() / "cubes" / "sales.xml");
        fs::copy_file(LUMORA_SAMPLE_DATABASE, m_database);
    }
    // A report grouped on `field`, Geography on the grid's rows tied to the
    // country and city fields, built by `lumora new --wizard` and opened,
    // then (with `takeUpAgain`) built again in this process so the grid's
    // live view can be read. With `onSlicer` Time and Product take the rows
    // and columns and Geography is left to the slicer.
    void build(const std::string& field, bool takeUpAgain = true, bool onSlicer = false)
    {
        WizardStateFile state;
        state.kind = ReportWizardInfo::OlapKind;
        state.tables = {{m_database.string(), "customers"}};
        state.fields = {"customers.company"};
        state.groups = {{field, 0, 0, {}, ""}};
        state.hasOlap = true;
        state.olap = {"cubes/sales.xml", "database/sample.sqlite", "Sales",
            {onSlicer ? "Time" : "Geography"}, {onSlicer ? "Product" : "Time"},
            {{"Geography", "", "", {"customers.country", "customers.city"}}}};
        const fs::path statePath = m_folder.path() / "state.json";
        std::ofstream(statePath) << WriteWizardStateFile(state);
        std::string printed;
        ASSERT_EQ(RunCommandLineInProcess({"lumora", "new", m_file.string(), "--wizard", statePath.string()}, printed),
            0)
            << printed;
        m_document = MakeHostDocument();
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(m_file.string()), CSDoc::OpenReadWrite, FALSE), 0u);
        if (!takeUpAgain)
            return;
        ReportWizardInfo again;
        again.kind = ReportWizardInfo::OlapKind;
        ASSERT_EQ(again.readFromReport(m_document.get()), 1);
        // The group and fields come back from the report; the state adds
        // only its OLAP part.
        state.fields.clear();
        state.groups.clear();
        std::string error;
        ASSERT_TRUE(FillWizardInfo(state, *m_document, again, error)) << error;
        again.olapReport->previousGrid = grid();
        ReportWizardBuilder builder(*m_document, *m_document->getReportDefinition());
        ASSERT_EQ(builder.build(again), 0u) << GetCurrentError()->getDetail().ToUtf8();
        ASSERT_NE(grid(), nullptr) << "the earlier grid is taken up, not joined by a second";
    }
    RDOlapGridObject* grid()
    {
        RDReportDefinition& definition = *m_document->getReportDefinition();
        return definition.getOlapGridObjectCount() == 1
            ? dynamic_cast<RDOlapGridObject*>(definition.getOlapGridObjectAt(0))
            : nullptr;
    }
    std::vector<RDOlapGridObject*> grids()
    {
        std::vector<RDOlapGridObject*> all;
        RDReportDefinition& definition = *m_document->getReportDefinition();
        for (int32_t i = 0; i < definition.getOlapGridObjectCount(); ++i)
            all.push_back(dynamic_cast<RDOlapGridObject*>(definition.getOlapGridObjectAt(i)));
        return all;
    }
    // The member fields of the Geography condition of `of` (the only grid
    // when none), by name.
    std::vector<std::string> tiedFields(RDOlapGridObject* of = nullptr)
    {
        std::vector<std::string> names;
        const RDOlapGridQualifyDimConditionList& conditions =
            (of ? of : grid())->getOlapGridDefinition()->getQualifyDimConditions();
        for (int32_t i = 0; i < conditions.getSize(); ++i) {
            const RDOlapGridQualifyDimCondition* condition = conditions.condition(i);
            if (!condition || !condition->hasDimensionName(CString(u"Geography")))
                continue;
            for (int32_t f = 0; f < condition->getMemberFields().getSize(); ++f)
                names.push_back(condition->getMemberFields().field(f)->getFormulaName().ToUtf8());
        }
        return names;
    }
    // The document saved under another name and opened again.
    void saveAndReopen()
    {
        const fs::path saved = m_folder.path() / "saved.rpt";
        ASSERT_TRUE(m_document->OnSaveDocument(CString::FromUtf8(saved.string())));
        m_document = MakeHostDocument();
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(saved.string()), CSDoc::OpenReadWrite, FALSE), 0u);
    }
    // How many members of each level the grid's view selects on Geography.
    // The grid's view's Geography dimension (none, with a failure, when the
    // view does not have it).
    ComPtr<IOlapDimension> geography()
    {
        IUnknown* viewpoint = nullptr;
        grid()->getOlapGridDefinition()->getViewpoint(viewpoint);
        const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(viewpoint);
        auto view = ComPtr<IOlapView>::query(held.get(), IID_IOlapView);
        ComPtr<IOlapDimension> dimension;
        EXPECT_TRUE(view);
        if (!view || FindOlapViewDimension(view.get(), CString(u"Geography"), dimension) || !dimension)
            ADD_FAILURE() << "the grid's view has no Geography dimension";
        return dimension;
    }
    std::map<LONG, int> selectedPerLevel()
    {
        std::map<LONG, int> counts;
        ComPtr<IOlapDimension> dimension = geography();
        ComPtr<IOlapSelection> selection;
        ComPtr<IOlapSelectedMembers> selected;
        ComPtr<IOlapMemberCursor> cursor;
        if (!dimension || FAILED(dimension->getSelection(selection.out()))
            || FAILED(selection->getSelectedMembers(selected.out())) || FAILED(selected->getCursor(cursor.out()))) {
            ADD_FAILURE() << "the grid's view has no Geography selection";
            return counts;
        }
        for (VARIANT_BOOL end = VARIANT_FALSE; SUCCEEDED(cursor->isAtEnd(&end)) && end == VARIANT_FALSE;
             cursor->moveNext(nullptr)) {
            LONG level = -1;
            EXPECT_EQ(cursor->getLevelNumber(&level), S_OK);
            ++counts[level];
        }
        return counts;
    }

    // The headings of the printed grid's rows (`rows`) or columns, each once.
    std::set<std::string> printedHeadings(bool rows)
    {
        std::string printed;
        EXPECT_EQ(PrintOlapGrid(*m_document, *grid(), printed), 0u) << GetCurrentError()->getDetail().ToUtf8();
        std::set<std::string> headings;
        std::istringstream lines(printed);
        std::string line;
        for (bool first = true; std::getline(lines, line); first = false) {
            if (rows && !first)
                headings.insert(line.substr(0, line.find('\t')));
            for (size_t at = line.find('\t'); !rows && first && at != std::string::npos;) {
                const size_t next = line.find('\t', at + 1);
                headings.insert(line.substr(at + 1, next == std::string::npos ? next : next - at - 1));
                at = next;
            }
        }
        return headings;
    }
    std::set<std::string> sqliteHeadings(const std::vector<const char*>& queries)
    {
        std::set<std::string> headings;
        for (const char* query : queries)
            for (const std::vector<std::string>& row : ReadSqliteRows(m_database.string(), query))
                headings.insert(row.at(0));
        return headings;
    }

    TemporaryFolder m_folder;
    fs::path m_file = m_folder.path() / "olap.rpt";
    fs::path m_database = m_folder.path() / "database" / "sample.sqlite";
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ReportHost m_host;
    std::unique_ptr<RDReportDocument> m_document;
};

TEST_F(WizardOlapDrillTest, AGroupOnTheCityLevelDrillsTheGridDownToTheCities)
{
    const std::vector<std::vector<std::string>> counts = ReadSqliteRows(m_database.string(), LevelCounts);
    ASSERT_EQ(counts.size(), 1u);
    const int countries = std::stoi(counts[0][0]);
    const int cities = std::stoi(counts[0][1]);
    ASSERT_GT(countries, 1);
    ASSERT_NO_FATAL_FAILURE(build("customers.city"));
    const std::map<LONG, int> selected = selectedPerLevel();
    EXPECT_EQ(selected, (std::map<LONG, int>{{0, countries}, {1, cities}}));
}

TEST_F(WizardOlapDrillTest, AGroupOnTheTopLevelLeavesTheGridAtTheCountries)
{
    const std::vector<std::vector<std::string>> counts = ReadSqliteRows(m_database.string(), LevelCounts);
    ASSERT_EQ(counts.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(build("customers.country"));
    EXPECT_EQ(selectedPerLevel(), (std::map<LONG, int>{{0, std::stoi(counts[0][0])}}))
        << "nothing below the countries is selected";
}

// The grid commands hand the conditions over with the fields they are tied
// to: the saved grid keeps the tie to both, also once its view is bound for
// a printing.
TEST_F(WizardOlapDrillTest, TheGridKeepsItsTieToTheGroupFieldsSavedAndBound)
{
    ASSERT_NO_FATAL_FAILURE(build("customers.city", false));
    ASSERT_NE(grid(), nullptr);
    const std::vector<std::string> tie{"customers.country", "customers.city"};
    EXPECT_EQ(tiedFields(), tie) << "saved and opened again";
    ASSERT_EQ(PrepareOlapGridView(*grid()), 0u) << GetCurrentError()->getDetail().ToUtf8();
    EXPECT_EQ(tiedFields(), tie) << "bound to its view";
}

// On the slicer the tied condition is bound to its dimension's member as
// the grid takes it, and still keeps its fields.
TEST_F(WizardOlapDrillTest, AGridTiedOnTheSlicerKeepsItsTie)
{
    ASSERT_NO_FATAL_FAILURE(build("customers.country", false, true));
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(tiedFields(), (std::vector<std::string>{"customers.country", "customers.city"}));
}

// The members a condition stands for, drilled on the built grid's view: a
// named country opens to its own cities only, the dimension's name (its
// default) to every country's; a member the dimension lacks is refused.
TEST_F(WizardOlapDrillTest, TheDrillStartsFromTheMembersTheConditionNames)
{
    const std::vector<std::vector<std::string>> counts = ReadSqliteRows(m_database.string(), LevelCounts);
    const std::vector<std::vector<std::string>> first = ReadSqliteRows(m_database.string(), FirstCountry);
    ASSERT_EQ(counts.size(), 1u);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(build("customers.city", false));
    ASSERT_NE(grid(), nullptr);
    ASSERT_EQ(PrepareOlapGridView(*grid()), 0u) << GetCurrentError()->getDetail().ToUtf8();
    const ComPtr<IOlapDimension> dimension = geography();
    ASSERT_TRUE(dimension);
    // The grid's condition ties Geography to fields and names no member: it
    // stands for the dimension's default. The other names the first country.
    RDOlapGridQualifyDimCondition* tied = nullptr;
    ASSERT_TRUE(grid()->getOlapGridDefinition()->getQualifyDimConditions().findByDimensionName(
        CString(u"Geography"), tied));
    RDOlapGridQualifyDimCondition named;
    named.setDimension(tied->getDimension());
    ASSERT_TRUE(named.setMemberName(CString::FromUtf8(first[0][0]), 0));
    struct Case {
        const RDOlapGridQualifyDimCondition* condition;
        int32_t level;
        std::map<LONG, int> selected;
    };
    const int countries = std::stoi(counts[0][0]);
    const int cities = std::stoi(counts[0][1]);
    const int ownCities = std::stoi(first[0][1]);
    ASSERT_LT(ownCities, cities);
    const std::vector<Case> cases{
        {&named, 1, {{0, 1}, {1, ownCities}}},
        {&named, 0, {{0, 1}}},
        {tied, 1, {{0, countries}, {1, cities}}},
        {tied, 0, {{0, countries}}},
    };
    for (const Case& c : cases) {
        const std::string name = c.condition->getPreferredOrDefault().ToUtf8();
        std::vector<ComPtr<IOlapMember>> members;
        ASSERT_EQ(CollectOlapMembers(dimension.get(), c.condition->getPreferredOrDefault(), members), 0u) << name;
        ASSERT_EQ(DrillOlapMembers(dimension.get(), members, c.level), 0u) << name;
        EXPECT_EQ(selectedPerLevel(), c.selected) << name << " drilled to level " << c.level;
    }
    std::vector<ComPtr<IOlapMember>> members;
    EXPECT_EQ(CollectOlapMembers(dimension.get(), CString(u"Atlantis"), members), OlapStatus::MetaDataFailed);
    EXPECT_TRUE(members.empty());
    ClearCurrentError();
}

// The grid's state as its commands take it: its view, parameters and
// (tied) conditions, which the lists own.
struct GridState {
    explicit GridState(RDOlapGridObject& grid)
    {
        IUnknown* viewpoint = nullptr;
        EXPECT_EQ(grid.getOlapGridDefinition()->getViewpointState(viewpoint, parameters, conditions), 0u);
        view = ComPtr<IUnknown>::adopt(viewpoint);
        EXPECT_EQ(grid.getOlapGridDefinition()->fillLayoutFromDefinition(layout), 0u);
    }
    ~GridState()
    {
        parameters.deleteAll();
        conditions.destroyAll();
    }
    GridState(const GridState&) = delete;
    GridState& operator=(const GridState&) = delete;

    ComPtr<IUnknown> view;
    RDOlapGridRowColumnParameterList parameters;
    RDOlapGridQualifyDimConditionList conditions;
    VGridObjectLayoutDesc layout;
};

TEST_F(WizardOlapDrillTest, AGridInsertedWithATiedConditionKeepsTheTieThroughUndoRedoAndASave)
{
    ASSERT_NO_FATAL_FAILURE(build("customers.city", false));
    RDOlapGridObject* source = grid();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(PrepareOlapGridView(*source), 0u) << GetCurrentError()->getDetail().ToUtf8();
    const std::vector<std::string> tie{"customers.country", "customers.city"};
    {
        GridState state(*source);
        const int32_t top = source->getBounds().bottom + 240;
        ASSERT_EQ(m_document->executeCommand(new RDInsertOlapGridObjectCommand(m_document.get(),
                      *source->getOlapGridDefinition()->getCubeInfo(), state.view.get(), state.parameters,
                      state.conditions, state.layout, nullptr, source->getSection(), RECT{0, top, 1460, top + 220})),
            0u)
            << GetCurrentError()->getDetail().ToUtf8();
    }
    ASSERT_EQ(grids().size(), 2u);
    EXPECT_EQ(tiedFields(grids()[1]), tie) << "inserted";
    ASSERT_EQ(m_document->undoCommand(), 0u);
    ASSERT_EQ(grids().size(), 1u);
    ASSERT_EQ(m_document->redoCommand(), 0u);
    ASSERT_EQ(grids().size(), 2u);
    EXPECT_EQ(tiedFields(grids()[1]), tie) << "redone";
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    ASSERT_EQ(grids().size(), 2u);
    EXPECT_EQ(tiedFields(grids()[0]), tie) << "the first grid, saved and opened again";
    EXPECT_EQ(tiedFields(grids()[1]), tie) << "the inserted grid, saved and opened again";
}

// A pivot that also ties Geography to the country alone: undo gives the
// grid its tie to both fields back, redo the tie to the country.
TEST_F(WizardOlapDrillTest, AGridChangedToAnotherTieKeepsEachTieThroughUndoRedoAndASave)
{
    ASSERT_NO_FATAL_FAILURE(build("customers.city", false));
    RDOlapGridObject* target = grid();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(PrepareOlapGridView(*target), 0u) << GetCurrentError()->getDetail().ToUtf8();
    const std::vector<std::string> both{"customers.country", "customers.city"};
    const std::vector<std::string> country{"customers.country"};
    {
        GridState state(*target);
        RDOlapGridQualifyDimCondition* geography = nullptr;
        ASSERT_TRUE(state.conditions.findByDimensionName(CString(u"Geography"), geography));
        ASSERT_EQ(geography->getMemberFields().getSize(), 2) << "the built grid is tied to both fields";
        RDUseFieldDefinitionList countryOnly;
        ASSERT_EQ(countryOnly.add(geography->getMemberFields().field(0)), 1);
        ASSERT_TRUE(geography->setMemberFields(countryOnly));
        const ComPtr<IOlapView> view = GetOlapGridView(*target->getOlapGridDefinition());
        ComPtr<IOlapCommand> exchange;
        ASSERT_TRUE(view);
        ASSERT_EQ(CreateOlapComponentObject(CLSID_OlapAxesExchange, CLSCTX_INPROC_SERVER, IID_IOlapCommand,
                      reinterpret_cast<void**>(exchange.out())),
            S_OK);
        ASSERT_EQ(exchange->setTarget(view.get()), S_OK);
        ASSERT_EQ(exchange->execute(), S_OK);
        ASSERT_EQ(m_document->executeCommand(new RDChangeOlapGridMultipleCommand(m_document.get(), target,
                      state.view.get(), state.parameters, state.conditions, &state.layout, exchange.get(), nullptr,
                      1)),
            0u)
            << GetCurrentError()->getDetail().ToUtf8();
    }
    EXPECT_EQ(tiedFields(), country) << "changed";
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(tiedFields(), both) << "undone";
    ASSERT_EQ(m_document->redoCommand(), 0u);
    EXPECT_EQ(tiedFields(), country) << "redone";
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    EXPECT_EQ(tiedFields(), country) << "saved and opened again";
}

} // namespace

namespace {

// Saved and opened again, the grid's rows keep the view's selection and
// print exactly the members sqlite3 finds over the cube's joins: for a group
// on the cities every member of Geography (the whole dimension, kept as all
// members), for one on the countries only the countries (kept one by one);
// the columns print the years, the Time dimension left at its top.
TEST_F(WizardOlapDrillTest, TheSavedGridPrintsExactlyTheMembersItsViewSelected)
{
    struct Case {
        const char* field;
        std::vector<const char*> rows;
        bool allMembers;
    };
    const Case cases[] = {
        {"customers.city", {CountryHeadings, CityHeadings}, true},
        {"customers.country", {CountryHeadings}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_NO_FATAL_FAILURE(build(c.field, false));
        ASSERT_NE(grid(), nullptr);
        const RDOlapDimensionSelection* kept = grid()->getOlapGridDefinition()->getRowDimensionSelection(0);
        ASSERT_NE(kept, nullptr) << "the opened grid keeps a selection for Geography";
        EXPECT_EQ(kept->getSelectionValue(), c.allMembers ? 0u : 1u);
        const std::set<std::string> countries = c.allMembers ? std::set<std::string>() : sqliteHeadings({CountryHeadings});
        ASSERT_EQ(kept->getMembers().getCount(), static_cast<int32_t>(countries.size()));
        for (int32_t i = 0; i < kept->getMembers().getCount(); ++i) {
            const RDOlapFieldInfo* entry = kept->getMembers().getItem(i);
            EXPECT_EQ(countries.count("[" + entry->name.ToUtf8() + "]"), 1u) << entry->name.ToUtf8();
            EXPECT_EQ(entry->value, 0u) << "a country without its cities is not expanded";
        }
        const std::set<std::string> rows = sqliteHeadings(c.rows);
        ASSERT_GT(rows.size(), 1u) << "sqlite3 finds the members: the comparison proves something";
        EXPECT_EQ(printedHeadings(true), rows);
        EXPECT_EQ(printedHeadings(false), sqliteHeadings({YearHeadings}));
        m_document.reset();
        std::filesystem::remove(m_file);
    }
}

} // namespace
