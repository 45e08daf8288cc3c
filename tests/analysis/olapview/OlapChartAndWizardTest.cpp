// The dimensions a chart takes from an OLAP grid, the copy of a grid's
// settings, and the report wizard's OLAP data.
#include "analysis/olapview/OlapChartDimensions.h"
#include "analysis/olapview/OlapGridSettings.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "analysis/olapview/OlapReportUpdates.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "analysis/olapview/ReportWizardOlapData.h"
#include "database/olap/OlapStatus.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "tests/analysis/olapview/OlapGridFixture.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// Adds to the grid fixture the sections that a test has put a grid into, so that they can be
// emptied again before the fixture is torn down.
class OlapChartAndWizardTest : public olapviewtest::OlapGridFixture {
protected:
    // A selection of `dimension` whose first index is `first`.
    static RDOlapDimensionSelection* indexed(const CString& dimension, int16_t first)
    {
        RDOlapDimensionSelection* made = selection(dimension, 0);
        // The second index, 99, turns up in no expected number, so a chart that read it in place
        // of the first would fail the test.
        made->setIndexes(first, 99);
        return made;
    }
    void TearDown() override
    {
        // The objects are held by smart pointers in made, while the sections were given raw ones.
        // They are taken out of the sections first, before the base class tears down, so that no
        // section is left with an object that is held elsewhere.
        for (RDSection* placed : placedIn)
            for (const auto& object : made)
                placed->removeObject(object.get());
        OlapGridFixture::TearDown();
    }
    // The grid placed among the objects of `where`.
    RDOlapGridObject* placedGrid(RDSection* where)
    {
        RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}}, {});
        where->insertObjectAt(object, 0);
        placedIn.push_back(where);
        return object;
    }
    // The data with the wizard's use of the document; the test keeps one
    // of its own, so that giving back the wizard's closes nothing.
    std::unique_ptr<ReportWizardOlapData> wizardData()
    {
        report.document->hold();
        report.document->hold();
        return std::make_unique<ReportWizardOlapData>(report.document);
    }
    std::vector<RDSection*> placedIn;
};

TEST_F(OlapChartAndWizardTest, TheLayoutKindChoosesTheChartsDimensions)
{
    // The first list gives the columns and the second the rows. Each dimension has an index of its
    // own, 7, 9, 2 or 5, so a number in the result tells which dimension it came from.
    RDOlapGridObject* full = grid({{u"Geography", indexed(u"Geography", 7)}, {u"Measures", indexed(u"Measures", 9)}},
        {{u"Time", indexed(u"Time", 2)}, {u"Product", indexed(u"Product", 5)}});
    RDOlapGridObject* noColumns = grid({}, {{u"Time", indexed(u"Time", 2)}, {u"Product", indexed(u"Product", 5)}});
    RDOlapGridObject* oneRow =
        grid({{u"Geography", indexed(u"Geography", 7)}, {u"Measures", indexed(u"Measures", 9)}},
            {{u"Time", indexed(u"Time", 2)}});
    struct Case {
        RDOlapGridObject* grid;
        uint32_t kind;
        // Turns the second dimension on or off for kinds 0 and 1, where both names come from the
        // same axis. Kinds 2 and 3 take one name from each axis and give both even when this is 0.
        uint16_t second;
        // With 1 the numbers come out as 0 even though the previous names match; with 0 they are
        // worked out from the index and any number kept for the name.
        uint32_t mode;
        std::vector<CString> previousNames;
        std::vector<uint32_t> previousNumbers;
        std::vector<CString> names;
        std::vector<uint32_t> numbers;
    };
    // Kind 0 takes two rows, 1 two columns, 2 a row then a column, 3 a column then a row, and 4
    // nothing. The result has two entries in each case, with an empty name and 0 where a dimension
    // is absent. A kept number is added to the index: Geography, found at position 1, gives 200 +
    // 7 = 207, and Time, at position 0, gives 100 + 2 = 102.
    const Case cases[] = {
        {full, 0, 1, 0, {}, {}, {u"Time", u"Product"}, {2, 5}},
        {full, 0, 0, 0, {}, {}, {u"Time", u""}, {2, 0}},
        {oneRow, 0, 1, 0, {}, {}, {u"Time", u""}, {2, 0}},
        {full, 1, 1, 0, {}, {}, {u"Geography", u"Measures"}, {7, 9}},
        {full, 1, 0, 0, {}, {}, {u"Geography", u""}, {7, 0}},
        {full, 2, 1, 0, {}, {}, {u"Time", u"Geography"}, {2, 7}},
        {noColumns, 2, 0, 0, {}, {}, {u"Time", u""}, {2, 0}},
        {full, 3, 1, 0, {}, {}, {u"Geography", u"Time"}, {7, 2}},
        {noColumns, 3, 0, 0, {}, {}, {u"", u"Time"}, {0, 2}},
        {full, 4, 1, 0, {}, {}, {u"", u""}, {0, 0}},
        {full, 2, 0, 1, {u"Time", u"Geography"}, {100, 200}, {u"Time", u"Geography"}, {0, 0}},
        // A name kept at position 1 gives its number as the base.
        {full, 3, 0, 0, {u"Time", u"Geography"}, {100, 200}, {u"Geography", u"Time"}, {207, 102}},
        // Names are exact, and a position the numbers lack is no match.
        {full, 3, 0, 0, {u"time", u"Geography"}, {100}, {u"Geography", u"Time"}, {7, 2}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The cases carry no text of their own, so the index is what names a failing one.
        SCOPED_TRACE(i);
        std::vector<uint32_t> numbers;
        std::vector<CString> names;
        ChooseOlapChartDimensions(c.kind, *c.grid, c.second, c.mode, c.previousNames, c.previousNumbers, numbers,
            names);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(OlapChartAndWizardTest, CapturedSettingsHoldCopiesAndTheBoundView)
{
    RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}}, {{u"Product", selection(u"Product", 0)}});
    RDOlapGridQualifyDimCondition* condition = slicer(object, u"Geography", u"[Canada]", 1);
    OlapGridSettings settings;
    ASSERT_EQ(CaptureOlapGridSettings(settings, *object), Status::Ok);
    ASSERT_EQ(settings.getQualifyDimConditions().getSize(), 1);
    EXPECT_NE(settings.getQualifyDimConditions().condition(0), condition) << "a copy";
    EXPECT_EQ(settings.getQualifyDimConditions().condition(0)->getMemberName(), CString(u"[Canada]"));
    IUnknown* held = nullptr;
    settings.getView(held);
    // The raw pointer is adopted so that the reference getView handed out is released when the
    // test ends.
    ComPtr<IUnknown> view = ComPtr<IUnknown>::adopt(held);
    EXPECT_EQ(view.get(), static_cast<IUnknown*>(sales->view.get()));
    const std::vector<olapviewtest::Names> bound = axes();
    // The three lists are the columns, the rows and the slicers, in that order.
    EXPECT_EQ(bound, (std::vector<olapviewtest::Names>{{u"Time"}, {u"Product"}, {u"Geography"}}));
    // The layout description follows the grid: one key per row and column,
    // each the dimension's matching name and the generation, the grid's
    // colour and alias with it.
    object->getOlapGridDefinition()->getColumnGrouping(0)->setColour(0x00123456);
    object->getOlapGridDefinition()->getColumnGrouping(0)->setAlias(u"Years");
    object->getOlapGridDefinition()->getStyle()->rowLabelIndent = 360;
    // The colour, alias and indent were set on the grid after the first capture, so this second
    // one is needed to bring them into the layout.
    ASSERT_EQ(CaptureOlapGridSettings(settings, *object), Status::Ok);
    VGridObjectLayoutDesc& layout = settings.getLayout();
    ASSERT_EQ(layout.getRowKeyCount(), 1);
    ASSERT_EQ(layout.getColumnKeyCount(), 1);
    CString key;
    // Starts with a colour the grid does not have, so the check below proves that getColumnGroup
    // wrote it.
    uint32_t colour = 0x00FFFFFF;
    CString alias;
    ASSERT_TRUE(layout.getColumnGroup(0, key, colour, alias));
    EXPECT_EQ(key, CString(u"[Time]0")) << "generation 1 is the first, counted from 0";
    EXPECT_EQ(colour, 0x00123456u);
    EXPECT_EQ(alias, CString(u"Years"));
    ASSERT_TRUE(layout.getRowGroup(0, key, colour, alias));
    EXPECT_EQ(key, CString(u"[Product]0"));
    EXPECT_EQ(layout.getIndentWidth(), 360u);

    // Again on the bound view: the view is left alone, the copies renewed.
    ASSERT_EQ(CaptureOlapGridSettings(settings, *object), Status::Ok);
    EXPECT_EQ(axes(), bound);
    // Three captures of a grid with one slicer still leave one condition, so each capture replaces
    // the earlier copies and does not add to them.
    EXPECT_EQ(settings.getQualifyDimConditions().getSize(), 1);
}

// The heading's placement, row spacing, label gap and extra option, and
// the names of the dimensions its labels show.
struct HeadingSettings {
    std::array<uint32_t, 4> values;
    std::vector<CString> dimensions;
    // The defaulted comparison covers both members, so a difference in the order of the dimensions
    // counts as well.
    bool operator==(const HeadingSettings&) const = default;
};

HeadingSettings headingSettings(const RDOlapSectHeadLayout& layout)
{
    HeadingSettings out{{layout.placement, layout.rowSpacing, layout.labelGap, layout.extraOption}, {}};
    // The elements are cast without a check, so the layout's list must hold field definitions and
    // nothing else.
    for (int32_t i = 0; i < layout.dimensions.getSize(); ++i)
        out.dimensions.push_back(static_cast<RDFieldDefinition*>(layout.dimensions.getAt(i))->getName());
    return out;
}

TEST_F(OlapChartAndWizardTest, CapturedSettingsTakeTheSectionHeadingsValuesAndDimensions)
{
    RDOlapGridObject* bare = grid({{u"Time", selection(u"Time", 0)}}, {});
    slicer(bare, u"Geography", u"[Canada]", 1);
    RDOlapGridObject* headed = grid({{u"Time", selection(u"Time", 0)}}, {});
    slicer(headed, u"Geography", u"[Canada]", 1);
    // The slicers are made as Geography then Product, and the heading below lists Product then
    // Geography. The expected names follow the heading, which shows that the order is not taken
    // from the slicers.
    slicer(headed, u"Product", u"[Bikes]", 1);
    RDOlapSectHeadLayout layout;
    layout.placement = RDOlapGridHeading::Beside;
    layout.rowSpacing = 150;
    layout.labelGap = 60;
    layout.extraOption = 1;
    ASSERT_EQ(layout.dimensions.add(dimensionField(u"Product")), 1);
    ASSERT_EQ(layout.dimensions.add(dimensionField(u"Geography")), 1);
    heading(headed, layout);
    // What a capture gives for a grid without a heading: placement 1, row spacing and label gap
    // 100, extra option 0 and no dimensions. New settings start with the same values.
    const HeadingSettings defaults{{1, 100, 100, 0}, {}};
    const HeadingSettings shown{{RDOlapGridHeading::Beside, 150, 60, 1}, {u"Product", u"Geography"}};

    OlapGridSettings settings;
    EXPECT_TRUE(headingSettings(settings.getHeading()) == defaults) << "as made";
    struct Step {
        RDOlapGridObject* grid;
        HeadingSettings heading;
    };
    // Each capture replaces what the one before took.
    const Step steps[] = {
        {headed, shown},
        {bare, defaults},
        {headed, shown},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        sales->view = GetOlapGridView(*steps[i].grid->getOlapGridDefinition());
        ASSERT_EQ(CaptureOlapGridSettings(settings, *steps[i].grid), Status::Ok);
        EXPECT_TRUE(headingSettings(settings.getHeading()) == steps[i].heading);
    }
    // The heading itself is left as it was.
    auto* kept = static_cast<RDOlapGridSectionHeadingObject*>(headed->getSectionHeading());
    EXPECT_EQ(kept->getPlacement(), RDOlapGridHeading::Beside);
    EXPECT_EQ(kept->getElementCount(), 2);
}

TEST_F(OlapChartAndWizardTest, AFailingBindingLeavesTheCopiesWithoutAView)
{
    RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}}, {});
    // The cube has no Customer dimension, so binding this slicer is what makes the capture fail.
    slicer(object, u"Customer", u"[Ann]", 0);
    OlapGridSettings settings;
    RDOlapSectHeadLayout layout;
    // Differs from the default of 100, so a heading taken over in spite of the failure would show.
    layout.rowSpacing = 150;
    heading(object, layout);
    EXPECT_EQ(CaptureOlapGridSettings(settings, *object), OlapStatus::MetaDataFailed);
    // The condition is copied before the view is bound, so the copy is there although the capture
    // failed. The heading comes after the binding and keeps its defaults.
    EXPECT_EQ(settings.getQualifyDimConditions().getSize(), 1);
    EXPECT_EQ(settings.getHeading().rowSpacing, 100u) << "the heading is not reached";
    IUnknown* held = nullptr;
    settings.getView(held);
    // No view is given out after a failed binding, so there is no reference to release here.
    EXPECT_EQ(held, nullptr);
}

TEST_F(OlapChartAndWizardTest, TheWizardFindsTheOlapGridNearestTheDetails)
{
    RDAreaPair* reportPair = report.definition->getReportAreaPair();
    RDSection* before = reportPair->getHeaderArea()->getSection(0);
    RDSection* after = reportPair->getFooterArea()->getSection(0);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    std::unique_ptr<ReportWizardOlapData> wizard = wizardData();
    ReportWizardOlapData& data = *wizard;
    RDOlapGridObject* found = nullptr;
    EXPECT_EQ(data.findOlapGridObject(found), 0);
    EXPECT_EQ(found, nullptr);
    // Placed first and left in the report, so that the later search has a grid on each side of the
    // details to choose from.
    RDOlapGridObject* below = placedGrid(after);
    EXPECT_EQ(data.findOlapGridObject(found), 1);
    EXPECT_EQ(found, below) << "the one after the details when there is none before";
    RDOlapGridObject* above = placedGrid(before);
    // Two grids are in the report now and the result is still 1, so it tells that a grid was
    // found, not how many there are.
    EXPECT_EQ(data.findOlapGridObject(found), 1);
    EXPECT_EQ(found, above) << "one before the details' last section comes first";
}

TEST_F(OlapChartAndWizardTest, TheWizardsDataHoldsItsCubeAndFindsGroupsOfAField)
{
    RDDatabaseFieldDefinition* grouped = report.addDatabaseField(u"customers", u"country", 11);
    RDDatabaseFieldDefinition* other = report.addDatabaseField(u"customers", u"city", 11);
    auto* pair = new RDGroupAreaPair(0, report.definition);
    pair->setGroupOptions(RDGroupOptions(grouped, 0, 0));
    ASSERT_TRUE(report.definition->insertGroupAreaPair(pair));
    std::unique_ptr<ReportWizardOlapData> wizard = wizardData();
    ReportWizardOlapData& data = *wizard;
    EXPECT_EQ(data.findGroupAreaPairForField(grouped), pair);
    // A field that no group is on gives the report's own area pair and not null, so a caller
    // cannot use a null check to tell that there is no group.
    EXPECT_EQ(data.findGroupAreaPairForField(other), report.definition->getReportAreaPair());

    // The cube may already be in use by the fixture, so the checks are made against this count and
    // not against a fixed number.
    const int32_t uses = cube.getUseCount();
    RDOlapCubeInfo second;
    EXPECT_EQ(data.setCubeInfo(&cube), Status::Ok);
    EXPECT_EQ(cube.getUseCount(), uses + 1);
    // Setting another cube gives back the use of the first and takes one of the second, so the
    // counts go to uses and 1.
    EXPECT_EQ(data.setCubeInfo(&second), Status::Ok);
    EXPECT_EQ(cube.getUseCount(), uses);
    EXPECT_EQ(second.getUseCount(), 1);
    // The second cube is a local declared after the wizard and is therefore destroyed before it.
    // Releasing here gives back its use while it still exists.
    data.release();
    EXPECT_EQ(second.getUseCount(), 0);
    EXPECT_EQ(data.getSettings(), nullptr);
    // A repeated release must do no harm, as the data has nothing left to give back.
    data.release();
}

} // namespace

namespace {

TEST_F(OlapChartAndWizardTest, ChartSlicerMembersAreBoundOnceForOleDbAndEveryTimeForEssbase)
{
    struct Case {
        const char16_t* serverType;
        const char16_t* stored;
        const char16_t* bound;
        // True where each call binds the name again, false where a call binds it just once after
        // the chart has taken its layout from the grid.
        bool boundAgain;
    };
    const Case cases[] = {
        {u"OLE DB for OLAP", u"[Canada]", u"[Geography].[Canada]", false},
        {u"Hyperion Essbase", u"Canada@Toronto", u"[Canada].[Toronto]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.serverType).ToUtf8());
        ComPtr<IOlapCube> connection;
        ComPtr<IOlapView> opened;
        olaptest::SalesCube::open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", connection, opened);
        // The server has to be set before the grid is made, because the grid goes on a copy of the
        // cube as it is listed at that time.
        useServer(c.serverType, connection.get());
        RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}}, {});
        EXPECT_EQ(object->getOlapGridDefinition()->getCubeInfo()->isEssbaseServer(), cube.isEssbaseServer())
            << "the grid is on the listed copy of this server's cube";
        RDOlapValueGridDefinition chart(report.definition);
        chart.setGridObject(object);
        auto* condition = new RDOlapGridQualifyDimCondition;
        condition->setDimension(dimensionField(u"Geography"));
        ASSERT_TRUE(condition->setMemberName(c.stored, 0));
        ASSERT_TRUE(chart.addCondition(condition, u"Geography"));

        // The chart has not taken a layout yet. For OLE DB the call gives Ok and leaves "[Canada]"
        // as stored, while for Essbase "Canada@Toronto" already becomes "[Canada].[Toronto]".
        EXPECT_EQ(BindOlapChartSlicerMembers(chart), Status::Ok) << "not rebuilt";
        EXPECT_EQ(condition->getMemberName(), CString(c.boundAgain ? c.bound : c.stored));
        // The stored name is put back before each further call. Otherwise the name bound by the
        // call before would hide whether the next one did anything.
        ASSERT_TRUE(condition->setMemberName(c.stored, 0));
        chart.recomputeDimensions();
        EXPECT_EQ(BindOlapChartSlicerMembers(chart), Status::Ok);
        EXPECT_EQ(condition->getMemberName(), CString(c.bound)) << "after the chart took its layout from the grid";
        ASSERT_TRUE(condition->setMemberName(c.stored, 0));
        // The call before used up the one binding that OLE DB gets for a rebuilt layout, so here
        // "[Canada]" stays as stored. Essbase binds once more.
        EXPECT_EQ(BindOlapChartSlicerMembers(chart), Status::Ok);
        EXPECT_EQ(condition->getMemberName(), CString(c.boundAgain ? c.bound : c.stored));
        // The chart is a local and the grid belongs to the fixture, so the link between them is
        // undone before the chart goes.
        chart.setGridObject(nullptr);
    }
}

TEST_F(OlapChartAndWizardTest, AChartOfAGridWithoutCubeOrDimensionIsRefused)
{
    RDOlapValueGridDefinition chart(report.definition);
    EXPECT_EQ(BindOlapChartSlicerMembers(chart), Status::NotSupported) << "no grid";
    RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}}, {});
    chart.setGridObject(object);
    auto* condition = new RDOlapGridQualifyDimCondition;
    condition->setDimension(dimensionField(u"Customer"));
    ASSERT_TRUE(condition->setMemberName(u"[Ann]", 0));
    ASSERT_TRUE(chart.addCondition(condition, u"Customer"));
    // An OLE DB chart binds its members after this step and not before. Without it the call could
    // give Ok without having looked for the Customer dimension.
    chart.recomputeDimensions();
    EXPECT_EQ(BindOlapChartSlicerMembers(chart), OlapStatus::MetaDataFailed);
    chart.setGridObject(nullptr);
}

} // namespace

namespace {

TEST_F(OlapChartAndWizardTest, AChartTakesItsDimensionsWhenItTakesItsLayoutFromTheGrid)
{
    RDOlapGridObject* object = grid({{u"Geography", indexed(u"Geography", 7)}}, {{u"Time", indexed(u"Time", 2)}});
    // The chooser is set through a free function and outlives the test, so the previous one is
    // kept and put back at the end.
    const RDOlapChartDimensionChooser previous = SetOlapChartDimensionChooser(&ChooseOlapChartDimensionsOfGrid);
    RDOlapValueGridDefinition chart(report.definition);
    chart.setGridObject(object);
    chart.setDimensionNames({u"Geography", u"Time"});
    chart.setDimensionLevels({100, 200});
    // Layout kind 0 (rows), second dimension off, numbers kept by name.
    chart.setLayout(0);
    chart.recomputeDimensions();
    EXPECT_EQ(chart.getDimensionNamesList(), (std::vector<CString>{u"Time", u""}));
    // Time was kept at position 1 with 200, and its index 2 makes 202. The second dimension is
    // off, which gives the empty name and 0.
    EXPECT_EQ(chart.getDimensionLevels(), (std::vector<uint32_t>{202, 0}));
    EXPECT_TRUE(chart.testAndClearChanged());
    // Kind 3 (a column then a row) now: Time's number was kept at 0.
    chart.setLayout(3);
    chart.recomputeDimensions();
    EXPECT_EQ(chart.getDimensionNamesList(), (std::vector<CString>{u"Geography", u"Time"}));
    // The second step works from the result of the first, not from the names set at the start.
    // Time now stands at position 0 with 202 and becomes 202 + 2 = 204. Geography was dropped in
    // the first step along with its 100, so it has its index 7 alone.
    EXPECT_EQ(chart.getDimensionLevels(), (std::vector<uint32_t>{7, 204}));
    chart.setGridObject(nullptr);
    SetOlapChartDimensionChooser(previous);
}

} // namespace
