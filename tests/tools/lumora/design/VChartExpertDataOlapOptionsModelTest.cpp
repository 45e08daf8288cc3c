// The chart expert's OLAP layout on the OLAP chart sample (its years down
// the side, its countries across, its products sliced): which grid it
// charts, the level texts of the two lists, a stored layout restored, the
// definition written, and the saved chart printing the new dimension.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "designer/experts/VChartExpertDataOlapOptionsModel.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "platform/mfc/core/AfxState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "resources/ModuleResources.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/OlapSampleFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns the list texts into UTF-8 strings in the same order, so that a whole list can be compared
// with an OlapTexts literal.
std::vector<std::string> olapOptionsTexts(const std::vector<CString>& texts)
{
    std::vector<std::string> out;
    for (const CString& text : texts)
        out.push_back(text.ToUtf8());
    return out;
}

using OlapTexts = std::vector<std::string>;

// Each test works on its own copy of the report in a temporary folder, written together with its
// cube, so tests may move the grid, change it or save without affecting one another.
class VChartExpertDataOlapOptionsModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything that can fail: TearDown() also runs after a failed SetUp() and
        // then still puts the right handle back.
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        ASSERT_NO_FATAL_FAILURE(WriteOlapSampleBesideItsCube("sales-olap-chart.rpt", m_folder.path(), m_report));
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(m_report.string())));
        // Exactly one grid and one chart are required because grid() and chart() read index 0, and
        // one test relies on the grid being the report's only one.
        ASSERT_EQ(report().getOlapGridObjectCount(), 1);
        ASSERT_EQ(report().getChartObjectCount(), 1);
    }
    void TearDown() override { AfxSetResourceHandle(m_previousResources); }

    RDReportDefinition& report() { return *m_document.getReportDefinition(); }
    RDOlapGridObject* grid() { return dynamic_cast<RDOlapGridObject*>(report().getOlapGridObjectAt(0)); }
    RDChartObject* chart() { return dynamic_cast<RDChartObject*>(report().getChartObjectAt(0)); }
    // A new chart's layout for no object.
    void startNew(VChartExpertDataOlapOptionsModel& layout)
    {
        // The lists are filled by initControls() from what initialize() found, so a layout can be
        // questioned only after both calls, in this order.
        layout.initialize(nullptr, nullptr, &report());
        layout.initControls();
    }
    // The grid's Time dimension one level deeper on its rows.
    void addQuarterRows()
    {
        auto* fields = static_cast<RDFieldManager*>(report().getFieldManager());
        RDOlapGridDefinition* model = grid()->getOlapGridDefinition();
        const CString name(u"Time");
        const CString matching(u"[Time]");
        RDOlapDimensionFieldDefinition* dimension = nullptr;
        ASSERT_EQ(fields->findOrCreateDimensionField(model->getCubeInfo(), name, &matching, dimension), 0u);
        RDOlapGenerationFieldDefinition* level = nullptr;
        // Levels count from 1 here while the list texts count from 0: the second level shows up as
        // "Time, Level 1", below the "Time, Level 0" that the grid already has.
        ASSERT_EQ(fields->findOrCreateGenerationField(dimension, 2, level), 0u);
        auto row = std::make_unique<RDOlapGridRow>(model, 0);
        row->setGenerationField(level);
        RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(name);
        ASSERT_NE(selection, nullptr);
        row->setSelection(selection);
        // Drops the reference that came with creating the selection; by now the row has been given
        // it.
        selection->release();
        // The row is lent to addRow() and given up only after success. If the call fails, the
        // assertion leaves the helper and the unique_ptr still deletes the row.
        ASSERT_EQ(model->addRow(row.get()), 0u);
        static_cast<void>(row.release());
    }

    HINSTANCE m_previousResources = nullptr;
    // The order of these members matters: the registry folder and the report path are built from
    // the temporary folder. Destruction runs in reverse, so the document goes before the folder
    // that holds its file.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "sales-olap-chart.rpt";
    RDReportDocument m_document;
};

TEST_F(VChartExpertDataOlapOptionsModelTest, TheReportsOnlyGridIsUsedWhenNoneIsSelected)
{
    VChartExpertDataOlapOptionsModel layout;
    startNew(layout);
    // No object was passed to startNew(), so the grid can only have come from searching the
    // report.
    EXPECT_EQ(layout.getGridObject(), grid());
    EXPECT_TRUE(layout.isAvailable());
    EXPECT_TRUE(layout.isComplete());
    EXPECT_EQ(layout.getLayoutIndex(), 3);
    ASSERT_EQ(layout.getConditions().getSize(), 1) << "the sliced products";
    // Columns first, then rows, each dimension alone and at its levels.
    EXPECT_EQ(olapOptionsTexts(layout.getOnChangeEntries()),
        (OlapTexts{"Geography", "Geography, Level 0", "Time", "Time, Level 0"}));
    EXPECT_EQ(layout.getOnChangeSelection(), 1) << "a new layout takes the second entry";
    EXPECT_EQ(layout.getSubdividedSelection(), 0);
    // Entry 1 is "Geography, Level 0", and Geography has nothing deeper on the grid, so only the
    // Time entries can subdivide it.
    EXPECT_EQ(olapOptionsTexts(layout.getSubdividedEntries()), (OlapTexts{"None", "Time", "Time, Level 0"}));
}

TEST_F(VChartExpertDataOlapOptionsModelTest, AGridInTheDetailsIsNeverCharted)
{
    RDOlapGridObject* olap = grid();
    RDSection* header = olap->getSection();
    RDSection* details = report().getSection(RDSectionOptions::DetailKind, 0, 0, true);
    ASSERT_NE(details, nullptr);
    // Moves the same grid object to another section: removing takes it out without destroying it,
    // and a negative result from either call would mean that the move failed.
    ASSERT_GE(header->removeObject(olap), 0);
    ASSERT_GE(details->addObject(olap), 0);
    VChartExpertDataOlapOptionsModel layout;
    startNew(layout);
    EXPECT_EQ(layout.getGridObject(), nullptr);
    EXPECT_FALSE(layout.isAvailable());
    EXPECT_TRUE(layout.getOnChangeEntries().empty());

    // The first part covers the search through the report; this one passes the grid directly, and
    // the rule on the section must hold for it as well.
    layout.initialize(olap, nullptr, &report());
    EXPECT_EQ(layout.getGridObject(), nullptr) << "not even when it is the object chosen";
}

TEST_F(VChartExpertDataOlapOptionsModelTest, LevelTextsSplitAtTheirFirstComma)
{
    EXPECT_EQ(VOlapChartPageImpl::levelText(CString(u"Time"), 2).ToUtf8(), "Time, Level 2");
    struct Case {
        const char16_t* text;
        const char* name;
        int32_t level;
    };
    // Only the part after the first comma is read as a level. "Time, Level 3" gives "Time" and 3,
    // whereas "A, B, Level 1" gives "A" and, with "B, Level 1" left over, level 0. Text without a
    // comma also gives level 0.
    const Case cases[] = {
        {u"Time, Level 3", "Time", 3}, {u"Time", "Time", 0}, {u"A, B, Level 1", "A", 0}, {u"", "", 0}};
    for (const Case& each : cases) {
        CString name;
        // Starts at -1, a value no case expects, so a level of 0 must really have been written by
        // the call.
        int32_t level = -1;
        VOlapChartPageImpl::splitLevelText(CString(each.text), name, level);
        EXPECT_EQ(name.ToUtf8(), each.name);
        EXPECT_EQ(level, each.level);
    }
}

TEST_F(VChartExpertDataOlapOptionsModelTest, TheSubdivisionListOffersOtherDimensionsAndDeeperLevels)
{
    ASSERT_NO_FATAL_FAILURE(addQuarterRows());
    VChartExpertDataOlapOptionsModel layout;
    startNew(layout);
    const OlapTexts onChange = {"Geography", "Geography, Level 0", "Time", "Time, Level 0", "Time, Level 1"};
    ASSERT_EQ(olapOptionsTexts(layout.getOnChangeEntries()), onChange);
    struct Case {
        int32_t onChange;
        OlapTexts subdivided;
    };
    // Other dimensions are offered in full, the charted one only below its chosen level. "Time,
    // Level 0" therefore adds "Time, Level 1", while "Time, Level 1" is the deepest and adds
    // nothing. Plain "Time" offers none of its own levels.
    const Case cases[] = {
        {0, {"None", "Time", "Time, Level 0", "Time, Level 1"}},
        {2, {"None", "Geography", "Geography, Level 0"}},
        {3, {"None", "Geography", "Geography, Level 0", "Time, Level 1"}},
        {4, {"None", "Geography", "Geography, Level 0"}},
    };
    for (const Case& each : cases) {
        // A subdivision is chosen first, so that the selection of 0 afterwards shows a reset by
        // chooseOnChange() and not just an untouched list.
        layout.chooseSubdivided(1);
        layout.chooseOnChange(each.onChange);
        EXPECT_EQ(olapOptionsTexts(layout.getSubdividedEntries()), each.subdivided) << onChange[each.onChange];
        EXPECT_EQ(layout.getSubdividedSelection(), 0) << "back to None";
        EXPECT_EQ(layout.isSubdivided(), 0);
        EXPECT_EQ(layout.getOnChangeCount(), 1);
    }
    // The last case left "Time, Level 1" charted, whose list has three entries, so index 2 is
    // "Geography, Level 0".
    layout.chooseSubdivided(2);
    EXPECT_EQ(layout.isSubdivided(), 1);
    EXPECT_EQ(layout.getOnChangeCount(), 2);
    layout.chooseSubdivided(0);
    EXPECT_EQ(layout.isSubdivided(), 0);
}

TEST_F(VChartExpertDataOlapOptionsModelTest, NoneWritesNoSubdivisionAndALevelCountsFromOne)
{
    VChartExpertDataOlapOptionsModel layout;
    startNew(layout);
    layout.chooseOnChange(1);
    layout.chooseSubdivided(0);
    RDValueGridDefinitionBase* made = nullptr;
    ASSERT_EQ(layout.buildDefinition(made), 0u);
    std::unique_ptr<RDValueGridDefinitionBase> owned(made);
    auto* olap = dynamic_cast<RDOlapValueGridDefinition*>(made);
    ASSERT_NE(olap, nullptr);
    EXPECT_EQ(olap->getSecondDimension(), 0);
    EXPECT_EQ(olapOptionsTexts(olap->getDimensionNamesList()), (OlapTexts{"Geography", ""}));
    // The stored level is one more than the level in the text: "Geography, Level 0" is written as
    // 1. That leaves 0 for a dimension without a level, and also for the unused second place
    // beside its empty name.
    EXPECT_EQ(olap->getDimensionLevels(), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(olap->getGridObject(), grid());
    EXPECT_EQ(olap->getConditions().getSize(), 1);

    layout.chooseOnChange(0);
    layout.chooseSubdivided(2);
    // This layout can build more than once. The pointer is overwritten here, but the first
    // definition is still held by the unique_ptr until the reset below replaces it.
    ASSERT_EQ(layout.buildDefinition(made), 0u);
    owned.reset(made);
    olap = dynamic_cast<RDOlapValueGridDefinition*>(made);
    EXPECT_EQ(olap->getSecondDimension(), 1);
    EXPECT_EQ(olapOptionsTexts(olap->getDimensionNamesList()), (OlapTexts{"Geography", "Time"}));
    // Plain "Geography" gives 0, and entry 2 of the subdivision list, "Time, Level 0", gives 1.
    EXPECT_EQ(olap->getDimensionLevels(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(VChartExpertDataOlapOptionsModelTest, AStoredLayoutOpensWithItsDimensionsOrItsDeepestLevel)
{
    VChartExpertDataOlapOptionsModel layout;
    layout.initialize(chart(), chart()->getValueGridDefinition(), &report());
    layout.initControls();
    EXPECT_TRUE(layout.isAvailable());
    // The stored choice wins over the default of a new layout, which would be entry 1.
    ASSERT_EQ(layout.getOnChangeSelection(), 3);
    EXPECT_EQ(layout.getOnChangeText().ToUtf8(), "Time, Level 0") << "the sample's years";

    RDOlapValueGridDefinition stored(&report());
    stored.setGridObject(grid());
    stored.setDimensionNames({CString(u"Time"), CString(u"Product")});
    // Stored levels are one above those in the texts, so 5 asks for "Time, Level 4". The grid has
    // only Level 0, and the layout falls back to the deepest entry of Time.
    stored.setDimensionLevels({5, 1});
    layout.initialize(chart(), &stored, &report());
    layout.initControls();
    EXPECT_EQ(layout.getOnChangeText().ToUtf8(), "Time, Level 0") << "no level 4: the deepest text of Time";
    EXPECT_EQ(layout.getOnChangeSelection(), 3);
    // A stored name found on neither axis becomes None. The 'On change of' choice beside it is
    // restored all the same.
    EXPECT_EQ(layout.getSubdividedSelection(), 0) << "Product is not on the grid's axes";
    EXPECT_TRUE(layout.getSubdivisionText().IsEmpty());
}

TEST_F(VChartExpertDataOlapOptionsModelTest, ChartingOffTheEntireGridDisablesTheLists)
{
    VChartExpertDataOlapOptionsModel layout;
    startNew(layout);
    layout.chooseOnChange(2);
    ASSERT_TRUE(layout.listsEnabled());
    // The switch only disables the lists; their selections are kept and count again once it is
    // cleared.
    layout.setChartOffEntireGridChecked(true);
    EXPECT_FALSE(layout.listsEnabled());
    layout.setChartOffEntireGridChecked(false);
    EXPECT_TRUE(layout.listsEnabled());
    EXPECT_EQ(layout.getOnChangeSelection(), 2) << "the choice stays";

    layout.setChartOffEntireGridChecked(true);
    RDValueGridDefinitionBase* made = nullptr;
    ASSERT_EQ(layout.buildDefinition(made), 0u);
    std::unique_ptr<RDValueGridDefinitionBase> owned(made);
    auto* olap = dynamic_cast<RDOlapValueGridDefinition*>(made);
    EXPECT_EQ(olap->getChartOffEntireGrid(), 1);
    EXPECT_EQ(olap->getSecondDimension(), 1) << "the whole grid counts as subdivided";
    // While the whole grid is charted, the 'On change of' choice still kept by the layout is not
    // written: both names are stored empty.
    EXPECT_EQ(olapOptionsTexts(olap->getDimensionNamesList()), (OlapTexts{"", ""}));
}

TEST_F(VChartExpertDataOlapOptionsModelTest, TheSavedChartPrintsALinePerMemberOfTheNewDimension)
{
    VChartExpertDataOlapOptionsModel layout;
    layout.initialize(chart(), chart()->getValueGridDefinition(), &report());
    layout.initControls();
    // The stored chart opens on the years, entry 3; entry 1 is "Geography, Level 0", so the
    // printed labels must change from years to countries.
    layout.chooseOnChange(1);
    RDValueGridDefinitionBase* made = nullptr;
    ASSERT_EQ(layout.buildDefinition(made), 0u);
    // The chart takes over the definition, so the test does not wrap it in a unique_ptr as the
    // others do.
    chart()->getChartDefinition()->setValueGridDefinition(made);
    const fs::path saved = m_folder.path() / "by-country.rpt";
    ASSERT_TRUE(m_document.OnSaveDocument(CString::FromUtf8(saved.string())));
    // The open document keeps its file; the command reads a copy.
    const fs::path copy = m_folder.path() / "by-country-copy.rpt";
    fs::copy_file(saved, copy);

    // Error output is merged into the captured text, so a failed run shows its message in the
    // assertion below.
    const ProgramRun printed = RunLumoraSendingErrors("chart-data " + storagetest::Quoted(copy.string()) + " Graph1",
        "2>&1");
    ASSERT_EQ(printed.status, 0) << printed.output;
    const std::string& out = printed.output;
    std::istringstream lines(out);
    std::string line;
    // The first line is read and dropped because it is no data row; every line after it supplies a
    // label, the text up to its first tab.
    ASSERT_TRUE(std::getline(lines, line));
    std::vector<std::string> labels;
    while (std::getline(lines, line))
        labels.push_back(line.substr(0, line.find('\t')));

    sqlite3* database = nullptr;
    // The expected countries come straight from the database and not from the cube or the chart,
    // which makes them an independent check.
    ASSERT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT DISTINCT country FROM customers ORDER BY 1", -1, &statement,
                  nullptr),
        SQLITE_OK);
    std::vector<std::string> countries;
    while (sqlite3_step(statement) == SQLITE_ROW)
        countries.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    ASSERT_GE(countries.size(), 2u);
    // The labels arrive in the chart's order. Sorting them by bytes matches the order SQLite gives
    // by default, so the comparison checks which countries appear and how often, not their
    // sequence.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, countries) << out;
}

} // namespace
