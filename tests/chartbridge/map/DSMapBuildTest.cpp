/*
 * Fills a grid, runs prepareMap and checks what it leaves behind: the engine's dataset, the stored
 * geoset, the name lists and the view's centre. Where a test needs rows or a changed definition,
 * it sets them before prepareMap, which returns 0 on success and 14596 for a dataset it can't
 * support. Several tests then call a single step of the control again, such as buildLayers or
 * centreOnData, on the state prepareMap built. The last two use a fixture with real files in a
 * temporary folder to check which layer names may be loaded.
 */
#include "tests/chartbridge/map/MapInstanceDoubles.h"

#include "engines/mapcontrol/MCGeoset.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using maptest::FillGrid;
using maptest::MapInstanceTest;

TEST_F(MapInstanceTest, TheDatasetHasTheNameFieldAndOneFieldPerColumn)
{
    FillGrid(grid, {u"Sum", u"", u"Count"}, {{u"France", {10, 1, 2}}, {u"Germany", {30, 3, 4}}});
    definition->average = true;
    ASSERT_EQ(grid.getNumberOfColumns(), 3);
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    mapcontrol::MCDataset* dataset = engineDataset();
    ASSERT_NE(dataset, nullptr);
    const auto& fields = dataset->fields()->items();
    ASSERT_EQ(grid.getNumberOfColumns(), 3);
    ASSERT_EQ(fields.size(), 4u);
    // The geographic name: code 5, no type; the values: an average of a
    // group grid is 1, numeric type 1; an empty column name is one blank.
    struct Expected {
        int32_t aggregation;
        int32_t type;
    };
    // Field 0 holds the row names, so the three grid columns become fields 1 to 3 and the dataset
    // has one field more than the grid.
    const Expected expected[] = {{5, 0}, {1, 1}, {1, 1}, {1, 1}};
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(fields[n]->aggregation(), expected[n].aggregation) << n;
        EXPECT_EQ(fields[n]->type(), expected[n].type) << n;
    }
    EXPECT_EQ(dataset->names(), (std::vector<std::u16string>{u"France", u"Germany"}));
    // Rows and fields count from 1 here, and field 1 is the name. Row 2, field 2 is therefore
    // Germany's first column (30), and field 4 is its third (4).
    EXPECT_DOUBLE_EQ(dataset->valueOf(2, 2), 30.0);
    EXPECT_DOUBLE_EQ(dataset->valueOf(2, 4), 4.0);
    EXPECT_EQ(instance.viewTaken, 1);
    EXPECT_EQ(control.currentLayer().GetName(), CString(u"Sample"));
    // The sample's squares are wider than high: 4 across, 3 down.
    EXPECT_DOUBLE_EQ(instance.viewFactor, (4 * 100 + 3 * 20) / (3 * 100 + 2 * 20.0));
    // The control found the geography: the geoset now keeps its layer.
    ASSERT_EQ(instance.getGeoset()->getLayerCount(), 1u);
    EXPECT_EQ(instance.getGeoset()->getLayer(0)->getKeyText(), CString(u"Sample"));
    EXPECT_EQ(instance.getGeoset()->getLayer(0)->getName(), CString(u"Sample.gst"));
}

TEST_F(MapInstanceTest, OlapAveragesAreSummedAndAGridWithoutColumnsGetsTheSummary)
{
    FillGrid(grid, {}, {{u"France", {}}});
    // Kind 3 is what changes the outcome: with average set, the value field has aggregation 0
    // here, while the group grid of the test above has 1.
    definition->kind = 3;
    definition->average = true;
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    const auto& fields = engineDataset()->fields()->items();
    // The grid came without columns, yet there are two fields: the name and one summary column,
    // which the grid itself now labels.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1]->aggregation(), 0);
    EXPECT_EQ(grid.getColumnLabel(0), CString(u"Sum of Amount"));
}

TEST_F(MapInstanceTest, WithoutDefinitionOrSummaryTheDatasetIsNotSupported)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {1}}});
    definition->hasSummary = false;
    EXPECT_EQ(control.prepareMap(&instance, 0), 14596u);
    definition->hasSummary = true;
    definition->kind = 7;
    // The summary is back by now, so this refusal comes from the unknown kind 7 alone. It is asked
    // of buildDataset directly, the step prepareMap's status depends on.
    EXPECT_EQ(control.buildDataset(true), 14596u);
}

TEST_F(MapInstanceTest, RequestsAnswerTheGridByRowAndFieldAndEndOutsideIt)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}, {u"Spain", {20}}, {u"Italy", {30}}});
    // Spain stands for itself: it is delivered as no name at all.
    instance.lists[3] = {u"France", u"Spain"};
    // Lists 3 and 4 run in parallel: the grid's name at an index in list 3 is replaced by the name
    // at the same index in list 4. Italy is in neither and goes out unchanged.
    instance.lists[4] = {u"Francia", u"Spain"};
    ASSERT_EQ(control.prepareMap(&instance, 1), 0u);
    struct Case {
        int32_t row;
        int16_t field;
        bool done;
        const char16_t* text;
        double number;
    };
    // Rows count from 1, field 1 is the name and field 2 the first column. With three rows and one
    // column, rows 0 and 4 and fields 0 and 3 lie outside and must report done.
    const Case cases[] = {
        {0, 1, true, nullptr, 0},
        {1, 1, false, u"Francia", 0},
        {2, 1, false, u"", 0},
        {3, 1, false, u"Italy", 0},
        {3, 2, false, nullptr, 30},
        {4, 1, true, nullptr, 0},
        // A field past the grid's columns, or field 0, ends the rows too.
        {1, 3, true, nullptr, 0},
        {1, 0, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        VARIANT value;
        // Each request starts from an empty variant, so a type left by the previous case can't
        // satisfy the checks below.
        VariantInit(&value);
        VARIANT_BOOL done = VARIANT_FALSE;
        control.onRequestData(u"d", c.row, c.field, &value, &done);
        EXPECT_EQ(done != 0, c.done) << c.row << "," << c.field;
        if (c.text) {
            ASSERT_EQ(value.vt, VT_BSTR);
            // Spain's empty name still has to arrive as a BSTR, not as an empty variant. That is
            // why the case holds an empty text and not a null one, which would skip this branch.
            EXPECT_EQ(std::u16string(value.bstrVal), c.text);
        } else if (!c.done) {
            ASSERT_EQ(value.vt, VT_R8);
            EXPECT_DOUBLE_EQ(value.dblVal, c.number);
        }
        // A name arrives as a string the caller owns; clearing the variant frees it before the
        // next case.
        VariantClear(&value);
    }
}

TEST_F(MapInstanceTest, TheBindChoiceTakesThePreferredLayerElseTheBestScores)
{
    auto* matches = new mapcontrol::MCFindMatches();
    // The first number decides and the second breaks a tie: North and South both have 10, and
    // South wins with 7 against 5. East's 9 in second place doesn't help it, as its first number
    // is lower.
    matches->add(new mapcontrol::MCFindMatch(u"North", 10, 5));
    matches->add(new mapcontrol::MCFindMatch(u"South", 10, 7));
    matches->add(new mapcontrol::MCFindMatch(u"East", 9, 9));
    VARIANT list;
    VariantInit(&list);
    list.vt = VT_DISPATCH;
    // The variant only borrows the pointer. It is never cleared, so the Release at the end of the
    // test is the one that gives up the test's reference.
    list.pdispVal = matches;
    ASSERT_EQ(control.prepareMap(&instance, 1), 0u);
    struct Row {
        const char16_t* preferred;
        int16_t choice;
    };
    // Choices count from 1. East is taken by name in spite of its lower score, while West matches
    // no candidate and falls back to the best one, number 2.
    for (const Row& row : {Row{u"", 2}, Row{u"East", 3}, Row{u"West", 2}}) {
        instance.wrapperText = row.preferred;
        int16_t choice = 0;
        VARIANT_BOOL cancel = VARIANT_FALSE;
        control.onResolveDataBind(0, 3, list, &choice, &cancel);
        EXPECT_EQ(choice, row.choice) << std::u16string(row.preferred).size();
        EXPECT_EQ(cancel, VARIANT_FALSE);
    }
    // Three calls were made, yet each name is listed once, in the order of the matches: a call
    // doesn't append to what the last one left.
    EXPECT_EQ(instance.lists[5], (std::vector<CString>{u"North", u"South", u"East"}));
    matches->Release();
}

TEST_F(MapInstanceTest, UnmatchedRowsAreListedAndTheMismatchFlagFollowsThem)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}, {u"Atlantis", {5}}, {u"Germany", {3}}});
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    EXPECT_EQ(instance.lists[2], (std::vector<CString>{u"Atlantis"}));
    // One row unmatched of three delivered rows: the dataset has all three,
    // so the list's length (1) differs from rows - dataset rows (0).
    EXPECT_EQ(instance.wrapperWord, 1);
}

TEST_F(MapInstanceTest, TheStoredGeosetIsRebuiltAndItsCombinedLayerSkipped)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}});
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    // The pointer is borrowed from the instance and is used below to add to the same geoset that
    // buildLayers reads.
    DSGeoset* geoset = instance.getGeoset();
    ASSERT_EQ(geoset->getLayerCount(), 1u);
    // A second layer captured under the combined name is kept but skipped.
    CMapXLayers layers = control.control().GetLayers();
    static_cast<void>(layers.Add(u"Sample.gst", 2));
    ASSERT_EQ(layers.GetCount(), 2);
    auto combined = std::make_unique<DSMapLayer>();
    CMapXLayer second = layers.Item(2);
    control.captureLayerSettings(second, *combined);
    // Capturing leaves the flag at 0, so it is the assignment below that marks the layer as the
    // combined one. Flag and key text are set before addLayer is given the layer.
    EXPECT_EQ(combined->isDataLayer, 0);
    combined->setKeyText(u"Combined Country");
    combined->isDataLayer = 1;
    ASSERT_EQ(geoset->addLayer(combined), 1);
    ASSERT_EQ(control.buildLayers(0), 0u);
    // The control held two layers before the rebuild. One is left because the flagged layer isn't
    // added again; only its key text survives, as the combined layer's name.
    EXPECT_EQ(control.control().GetLayers().GetCount(), 1);
    EXPECT_EQ(control.getCombinedLayerName(), CString(u"Combined Country"));
}

TEST_F(MapInstanceTest, AboveAThousandRowsTheMapIsNotRecentred)
{
    std::vector<std::pair<CString, std::vector<double>>> rows;
    // 1001 rows are just past the limit. Row 0 names a real region, so there would be something to
    // centre on if the number of rows didn't prevent it.
    for (int32_t n = 0; n < 1001; ++n)
        rows.push_back({n == 0 ? CString(u"Portugal") : CString(FromUtf8(std::to_string(n)).c_str()), {1.0}});
    FillGrid(grid, {u"Sum"}, rows);
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    const double x = control.control().GetCenterX();
    // The centre is moved by 7 first, so a recentring would show as a changed value.
    control.control().SetCenterX(x + 7);
    control.centreOnData();
    EXPECT_DOUBLE_EQ(control.control().GetCenterX(), x + 7);
}

TEST_F(MapInstanceTest, ASmallDatasetIsCentredOnItsRegionsInsideTheLayers)
{
    // Portugal alone: the first square of the top row, centre (50, 290);
    // half the layer (230 by 170) must stay inside the layers' extent.
    FillGrid(grid, {u"Sum"}, {{u"Portugal", {1.0}}});
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    // The layers' extent is 460 by 340. Portugal's x of 50 is raised to 230 and its y of 290
    // lowered to 170, so that half the layer fits on either side of the centre.
    EXPECT_DOUBLE_EQ(control.control().GetCenterX(), 230.0);
    EXPECT_DOUBLE_EQ(control.control().GetCenterY(), 170.0);
    // The geoset keeps the same centre, as whole numbers.
    EXPECT_EQ(instance.getGeoset()->pointX, 230);
    EXPECT_EQ(instance.getGeoset()->pointY, 170);
}

// Writes one small geoset to three places and makes only the data folder a map data folder. The
// folder list lives outside the fixture, so the old one is kept and put back for the tests that
// follow.
class MapDataFolder : public ::testing::Test {
public:
    void SetUp() override
    {
        // The process id keeps test runs at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("lumora-mapdata-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data" / "sub");
        mapcontrol::MCGeoset geoset;
        mapcontrol::MapRegion region;
        region.name = "Island";
        region.rings = {{{0, 0}, {10, 0}, {10, 10}}};
        geoset.addRegion(region);
        const std::vector<uint8_t> bytes = geoset.write();
        for (const auto& path : {root / "data" / "island.gst", root / "data" / "sub" / "island.gst", root / "outside.gst"})
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        // The link's name lies inside the data folder but its target doesn't, so a check of the
        // name's text alone would let it through.
        std::filesystem::create_symlink(root / "outside.gst", root / "data" / "link.gst");
        previous = mapcontrol::MapDataFolders();
        mapcontrol::SetMapDataFolders({(root / "data").u16string()});
    }
    void TearDown() override
    {
        mapcontrol::SetMapDataFolders(previous);
        // Removing the tree deletes the link itself and doesn't follow it.
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::vector<std::u16string> previous;
};

TEST_F(MapDataFolder, LayerFilesAreNamesInsideTheMapDataFoldersOnly)
{
    struct Case {
        std::u16string name;
        mapcontrol::GeosetStatus status;
    };
    // Any name with a parent step is refused, even sub/../island.gst, which would end up inside
    // the folder. A missing file has an acceptable name, so it gives Truncated and not Refused.
    // Sample.gst loads although SetUp writes no such file.
    const Case cases[] = {
        {u"island.gst", mapcontrol::GeosetStatus::Ok},
        {u"sub/island.gst", mapcontrol::GeosetStatus::Ok},
        {u"sub\\island.gst", mapcontrol::GeosetStatus::Ok},
        {u"../x", mapcontrol::GeosetStatus::Refused},
        {u"sub/../island.gst", mapcontrol::GeosetStatus::Refused},
        {u"..\\outside.gst", mapcontrol::GeosetStatus::Refused},
        {(root / "outside.gst").u16string(), mapcontrol::GeosetStatus::Refused},
        {u"C:island.gst", mapcontrol::GeosetStatus::Refused},
        {u"", mapcontrol::GeosetStatus::Refused},
        {u"link.gst", mapcontrol::GeosetStatus::Refused},
        {u"missing.gst", mapcontrol::GeosetStatus::Truncated},
        {u"Sample.gst", mapcontrol::GeosetStatus::Ok},
    };
    const mapcontrol::MCGeosetSource source;
    for (const Case& c : cases) {
        mapcontrol::MCGeoset geoset;
        EXPECT_EQ(source.load(c.name, geoset), c.status) << std::string(c.name.begin(), c.name.end());
    }
}

TEST_F(MapDataFolder, AReportsLayerOutsideTheFoldersIsNotAdded)
{
    DSMapXControl control;
    ASSERT_EQ(control.createControl(), 0u);
    // The layers are cleared first so that the counts below start from 0.
    control.removeAllLayers();
    CMapXLayers layers = control.control().GetLayers();
    // The refused name must fail before a layer is made: the count stays 0, and the same
    // collection still accepts a good name afterwards.
    EXPECT_THROW(static_cast<void>(layers.Add(u"../x", 1)), MapXException);
    EXPECT_EQ(layers.GetCount(), 0);
    EXPECT_FALSE(layers.Add(u"island.gst", 1).empty());
    EXPECT_EQ(layers.GetCount(), 1);
}

} // namespace
