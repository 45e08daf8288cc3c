// Binding an OLAP grid to its view over the stand-in's sales cube: the
// orientations and places the definition gives, stored selections and
// slicer members, a layout that fails part way, and the report's named
// groups rewritten to the server's member texts.
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "analysis/olapview/OlapReportUpdates.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDValueRange.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/analysis/olapview/OlapGridFixture.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using olapviewtest::Names;

// How many members of the dimension are selected.
size_t selectedCount(IOlapDimension* dimension)
{
    // Members of all levels count alike, so a year selected together with its quarter makes two.
    return olaptest::SelectedIdentifiers(dimension).size();
}

// A failed call and a missing member both give "(none)", which keeps them apart from a member
// whose identifier is null and comes out empty.
std::u16string currentMember(IOlapDimension* dimension)
{
    ComPtr<IOlapMember> member;
    if (FAILED(dimension->getCurrentMember(member.out())) || !member)
        return u"(none)";
    // The string belongs to the caller. It is copied before it is freed, and SysFreeString accepts
    // null.
    BSTR text = nullptr;
    member->getIdentifier(&text);
    const std::u16string out = text ? text : u"";
    SysFreeString(text);
    return out;
}

class OlapGridBindingTest : public olapviewtest::OlapGridFixture {};

// The view starts with its three dimensions on other axes than the definition wants, so each of
// them has to move. The test then checks the selections, the binding of the columns and that a
// second call leaves a bound view alone.
TEST_F(OlapGridBindingTest, TheViewTakesTheDefinitionsOrientationsAndPlaces)
{
    // Unbound, the stand-in puts Time on the rows, Geography on the columns
    // and Product on the slicer.
    RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 1, {{u"\\\\2021", 0}})},
                                        {u"Geography", selection(u"Geography", 0)}},
        {{u"Product", selection(u"Product", 0)}});
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    ASSERT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
    // The definition lists Time before Geography and the view's axis reads the other way round, so
    // the two orders must not be compared index by index.
    EXPECT_EQ(sales->names(1), (Names{u"Geography", u"Time"})) << "columns A, B end as B at 1 and A at 2";
    EXPECT_EQ(sales->names(2), (Names{u"Product"})) << "the slicer dimension used as a row reaches the rows";
    // All three dimensions of the cube are now used as columns or rows, which leaves none for the
    // slicer.
    EXPECT_TRUE(sales->names(3).empty());

    EXPECT_EQ(selectedCount(sales->dimension(u"Time").get()), 1u) << "only the stored member";
    // Four because both levels are counted: the two countries and the one town under each.
    EXPECT_EQ(selectedCount(sales->dimension(u"Geography").get()), 4u) << "value 0 selects every member";
    for (int32_t i = 0; i < definition->getColumnGroupingCount(); ++i) {
        auto* column = static_cast<RDOlapGridColumn*>(definition->getColumnGrouping(i));
        IUnknown* bound = nullptr;
        // The dimension comes back with a reference, which is adopted once it is known not to be
        // null.
        column->getDimensionObject(bound);
        ASSERT_NE(bound, nullptr) << "column " << i << " is bound to its dimension";
        ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(bound);
        auto dimension = ComPtr<IOlapDimension>::query(held.get(), IID_IOlapDimension);
        // The cube's matching name is the bracketed one, so the field's plain name is put in
        // brackets: Time becomes [Time].
        EXPECT_EQ(olaptest::SalesCube::matchingName(dimension.get()),
            u"[" + std::u16string(column->getDimension()->getDimensionName().GetString()) + u"]");
        // The stored selection went to the view; the column holds what the
        // view now selects: 2021 alone of Time, every member of Geography.
        const RDOlapDimensionSelection* kept = column->getSelection();
        ASSERT_NE(kept, nullptr) << "column " << i << " keeps its view's selection";
        // The index follows the definition, so 0 is Time with its one stored member and 1 is
        // Geography. A selection of all members has value 0 and lists no paths.
        EXPECT_EQ(kept->getSelectionValue(), i == 0 ? 1u : 0u);
        EXPECT_EQ(kept->getMembers().getCount(), i == 0 ? 1 : 0);
        ASSERT_NE(column->getSaveInfo(), nullptr) << "its selected levels are kept";
    }
    auto* time = static_cast<RDOlapGridColumn*>(definition->getColumnGrouping(0));
    // Levels count from 0 here, while the generation fields count from 1. The only selected
    // member, 2021, is a year, so the first and the last level are both 0.
    EXPECT_EQ(time->getSaveInfo()->getFirstGeneration(), 0);
    EXPECT_EQ(time->getSaveInfo()->getLastGeneration(), 0);
    EXPECT_EQ(definition->getStyle()->columnTotalsOnTop, 1);
    EXPECT_EQ(definition->getStyle()->rowTotalsOnLeft, 1);

    // Bound now: another call changes nothing.
    sales->place({}, {}, {u"Time"});
    // The line above moved the view away from what the definition says. A refresh that laid it out
    // again would therefore show as a change of the axes.
    const std::vector<Names> before = axes();
    EXPECT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
    EXPECT_EQ(axes(), before);
}

// With flag 0 the stored member becomes the slicer's current one and the condition's text is
// replaced by the view's name for it. With flag 1 both stay as they were. The member's name holds
// double quotes, which must come through both ways undoubled.
TEST_F(OlapGridBindingTest, ASlicerMemberIsAppliedOnlyWhileItsFlagIsZero)
{
    struct Case {
        uint32_t applyFlag;
        const char16_t* current;
        const char16_t* memberName;
    };
    // For flag 0 the text [Say "Hi"] gains its dimension and reads [Geography].[Say "Hi"]; for
    // flag 1 the slicer has no current member and the text is unchanged.
    const Case cases[] = {
        {0, u"[Say \"Hi\"]", u"[Geography].[Say \"Hi\"]"},
        {1, u"(none)", u"[Say \"Hi\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.applyFlag);
        // Each case gets a grid on a view of its own, so the member made current in the first
        // cannot show in the second.
        RDOlapGridObject* object =
            grid({{u"Time", selection(u"Time", 0)}}, {{u"Product", selection(u"Product", 0)}});
        RDOlapGridQualifyDimCondition* condition = slicer(object, u"Geography", u"[Say \"Hi\"]", c.applyFlag);
        ASSERT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
        // Geography is neither a column nor a row, and so it ends on the slicer.
        EXPECT_EQ(axes(), (std::vector<Names>{{u"Time"}, {u"Product"}, {u"Geography"}}));
        EXPECT_EQ(currentMember(sales->dimension(u"Geography").get()), c.current);
        EXPECT_EQ(condition->getMemberName(), CString(c.memberName));
        // Comes with a reference, released below. The binding to the dimension is made whatever
        // the flag says; the flag governs the member alone.
        IUnknown* bound = condition->getServerDimension();
        EXPECT_NE(bound, nullptr) << "the condition is bound to its dimension";
        if (bound)
            bound->Release();
    }
}

// A layout moves several dimensions one after another, so a failure in the middle must undo the
// moves already made. The same grid is then bound successfully, which shows that the failure cost
// the definition nothing.
TEST_F(OlapGridBindingTest, ALayoutFailingPartWayLeavesTheAxesAsTheyWere)
{
    RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}, {u"Geography", selection(u"Geography", 0)}},
        {{u"Product", selection(u"Product", 0)}});
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    // The columns and rows are moved before the slicer conditions are
    // reached, and this one names no dimension of the cube.
    slicer(object, u"Customer", u"[Ann]", 0);
    ComPtr<IOlapView> view = GetOlapGridView(*definition);
    // Attached by hand so that the starting axes can be read; the binding is then a fresh layout
    // of a view that already has its source.
    ASSERT_EQ(AttachOlapViewSource(sales->cube.get(), view.get()), Status::Ok);
    const std::vector<Names> attached = axes();
    // All three axes differ from what the definition asks for, so finding them again after the
    // failure means that the moves were taken back.
    ASSERT_EQ(attached, (std::vector<Names>{{u"Geography"}, {u"Time"}, {u"Product"}}));
    // Without this a view that has its source would be taken as bound and the refresh would not
    // reach the failing condition.
    definition->setViewLayoutPending(true);
    EXPECT_EQ(RefreshOlapGrid(&cube, object), OlapStatus::MetaDataFailed);
    EXPECT_EQ(axes(), attached) << "the axes are as they were";
    // The selections are handed to the view during a layout. They must still be here after a
    // failed one, as the next attempt reads them again.
    auto* column = static_cast<RDOlapGridColumn*>(definition->getColumnGrouping(0));
    EXPECT_NE(column->getSelection(), nullptr) << "the stored selections stay with the definition";

    // The next binding lays the view out again.
    definition->getQualifyDimConditions().destroyAll();
    // The pending mark is not set again: the failed layout has to leave it standing for this call
    // to do its work.
    EXPECT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
    EXPECT_EQ(axes(), (std::vector<Names>{{u"Geography", u"Time"}, {u"Product"}, {}}));
}

// A field kept under one name has to be matched to a dimension of the view and then completed from
// it. The condition's field, which has both names, shows that complete fields are left alone.
TEST_F(OlapGridBindingTest, ARowsDimensionWithoutItsUniqueNameTakesBothNamesFromTheView)
{
    RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}}, {});
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    // Kept by the server's bracketed name alone, as older reports keep it.
    RDOlapDimensionFieldDefinition* kept = nullptr;
    // The bracketed text goes in as the plain name, with null for the unique one.
    ASSERT_EQ(report.fields->findOrCreateDimensionField(&cube, u"[Product]", nullptr, kept), Status::Ok);
    ASSERT_FALSE(kept->hasUniqueName());
    RDOlapGenerationFieldDefinition* generation = nullptr;
    ASSERT_EQ(report.fields->findOrCreateGenerationField(kept, 1, generation), Status::Ok);
    // Built by hand instead of by grid(), because the row must stand on the field made above.
    auto* row = new RDOlapGridRow(definition, 0);
    row->setGenerationField(generation);
    RDOlapDimensionSelection* chosen = selection(u"[Product]", 0);
    row->setSelection(chosen);
    // The row holds its own reference after setSelection, so the one from creation is given up.
    chosen->release();
    ASSERT_EQ(definition->addRow(row), Status::Ok);
    RDOlapGridQualifyDimCondition* condition = slicer(object, u"Geography", u"[Canada]", 1);
    auto* conditionField = static_cast<RDOlapDimensionFieldDefinition*>(condition->getDimension()->asFieldDefinition());
    ASSERT_TRUE(conditionField->hasUniqueName());

    ASSERT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
    // The two names are sorted into their places: [Product], so far the plain name, becomes the
    // unique name, and the caption Product takes its place.
    EXPECT_EQ(kept->getDimensionName(), CString(u"Product"));
    EXPECT_TRUE(kept->hasUniqueName());
    EXPECT_EQ(kept->getUniqueName(), CString(u"[Product]"));
    EXPECT_EQ(kept->getName(), CString(u"Product"));
    EXPECT_EQ(conditionField->getDimensionName(), CString(u"Geography")) << "a field with both names keeps them";
    EXPECT_EQ(axes(), (std::vector<Names>{{u"Time"}, {u"Product"}, {u"Geography"}}));
}

// The dimension a condition is bound to, by its bracketed name; empty when
// it is bound to none.
std::u16string boundName(const RDOlapGridQualifyDimCondition& condition)
{
    // The condition hands over a reference, and adopting it keeps the comparison from leaking one.
    ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(condition.getServerDimension());
    auto dimension = ComPtr<IOlapDimension>::query(held.get(), IID_IOlapDimension);
    return dimension ? olaptest::SalesCube::matchingName(dimension.get()) : std::u16string();
}

// The labels of the section heading hold conditions that must follow the slicer: bound where it
// has their dimension, unbound where it no longer does.
TEST_F(OlapGridBindingTest, TheSectionHeadingsConditionsAreBoundToTheSlicersDimensions)
{
    RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}}, {});
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    slicer(object, u"Geography", u"[Canada]", 1);
    slicer(object, u"Product", u"[Bikes]", 1);
    RDOlapSectHeadLayout layout;
    // Product comes first here although the slicer conditions were added with Geography first. The
    // labels must therefore be bound by their dimension, as binding by position would cross them.
    // The add answers 1 both times, so it is a success flag and not an index.
    ASSERT_EQ(layout.dimensions.add(dimensionField(u"Product")), 1);
    ASSERT_EQ(layout.dimensions.add(dimensionField(u"Geography")), 1);
    RDOlapGridSectionHeadingObject* shown = heading(object, layout);
    ASSERT_EQ(shown->getElementCount(), 2);
    // The elements follow the layout's order, so 0 is Product and 1 is Geography.
    RDOlapGridQualifyDimCondition* product = shown->getElement(0)->condition;
    RDOlapGridQualifyDimCondition* geography = shown->getElement(1)->condition;
    // The second label's dimension kept by its caption alone.
    RDOlapDimensionFieldDefinition* kept = nullptr;
    ASSERT_EQ(report.fields->findOrCreateDimensionField(&cube, u"Geography", nullptr, kept), Status::Ok);
    ASSERT_FALSE(kept->hasUniqueName());
    geography->setDimension(kept);
    // Both start unbound, so the names found after the refresh come from it.
    ASSERT_EQ(boundName(*product), u"");
    ASSERT_EQ(boundName(*geography), u"");

    ASSERT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
    EXPECT_EQ(sales->names(3), (Names{u"Geography", u"Product"}));
    EXPECT_EQ(boundName(*product), u"[Product]");
    EXPECT_EQ(boundName(*geography), u"[Geography]");
    EXPECT_TRUE(kept->hasUniqueName()) << "a label's dimension kept by one name takes both";
    EXPECT_EQ(kept->getUniqueName(), CString(u"[Geography]"));

    // Laid out again with the first label on a dimension the slicer lacks:
    // its old binding goes.
    product->setDimension(dimensionField(u"Time"));
    // The view is bound by now, and without the pending mark the refresh would leave it and the
    // labels as they are.
    definition->setViewLayoutPending(true);
    ASSERT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
    // A dimension on another axis does not count as the slicer's, so the label ends unbound and
    // does not keep its old Product.
    EXPECT_EQ(boundName(*product), u"") << "Time stands on the columns";
    EXPECT_EQ(boundName(*geography), u"[Geography]");
}

// Runs stored selections of Time against the cube, whose two years have one quarter each and one
// member below each quarter. The second number of an entry is its action: 0 takes the member
// alone, 1 takes its children too, 2 drops what is selected below it.
TEST_F(OlapGridBindingTest, StoredSelectionsAreAddedExpandedAndCollapsed)
{
    struct Case {
        uint32_t value;
        std::vector<std::pair<CString, uint32_t>> members;
        size_t selected;
    };
    // The first case selects all six: two years, two quarters and two members below. In the
    // fourth, the quarter is added and then collapsed into 2020, which leaves one. In the last,
    // 1999 is not in the cube and is passed over without an error, which leaves 2020 and the 04
    // member of 2021.
    const Case cases[] = {
        {0, {{u"\\\\2020", 0}}, 6}, // all members; the entries are not read
        {1, {{u"\\\\2020", 0}}, 1},
        {1, {{u"\\\\2020", 1}}, 2}, // with its quarter
        {1, {{u"\\\\2020\\\\Q1", 0}, {u"\\\\2020", 2}}, 1}, // the quarter collapsed away
        {1, {{u"\\\\2020", 0}, {u"\\\\1999", 0}, {u"\\\\2021\\\\Q2\\\\04", 0}}, 2},
    };
    // One dimension serves all cases in turn, so each selection has to replace the one before: the
    // second case must come down from six to one.
    ComPtr<IOlapDimension> time = sales->dimension(u"Time");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        RDOlapDimensionSelection* stored = selection(u"Time", cases[i].value, cases[i].members);
        EXPECT_EQ(ApplyDimensionSelection(stored, time.get(), cube), Status::Ok);
        EXPECT_EQ(selectedCount(time.get()), cases[i].selected);
        stored->release();
    }
    // A null selection is a success that does nothing, so the two members of the last case are
    // still selected.
    EXPECT_EQ(ApplyDimensionSelection(nullptr, time.get(), cube), Status::Ok) << "no stored selection";
    EXPECT_EQ(selectedCount(time.get()), 2u) << "and nothing changed";
}

// A missing cube information or grid is refused as not supported, while a grid that is there but
// has no view fails as a cube that cannot be opened.
TEST_F(OlapGridBindingTest, BadArgumentsGetTheirStatus)
{
    RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}}, {});
    EXPECT_EQ(RefreshOlapGrid(nullptr, object), Status::NotSupported);
    EXPECT_EQ(RefreshOlapGrid(&cube, nullptr), Status::NotSupported);
    object->getOlapGridDefinition()->setViewpoint(nullptr);
    EXPECT_EQ(RefreshOlapGrid(&cube, object), OlapStatus::OpenCubeFailed);
}

// ---- named groups of the report ----

struct RangeCase {
    // The range's text before the update and the text it must have after it; equal texts mean that
    // the update has to leave the range alone.
    const char16_t* condition;
    const char16_t* rewritten;
};

// Puts a group with given range conditions into the report, runs the update on a grid whose view
// can look members up, and compares the ranges one by one. A test calls group and attachedGrid
// first, then the update, then expectRanges with the same cases.
class OlapGroupConditionsTest : public OlapGridBindingTest {
protected:
    // A specified-order group on the Geography level field holding one
    // range per case, a grid with a Geography condition on the attached
    // view, and UpdateOlapGroupConditions run on it.
    RDGroupAreaPair* group(const std::vector<RangeCase>& cases)
    {
        // Table and field name together give the {Geography.Geography, Level 1} that the
        // conditions are written with.
        RDDatabaseFieldDefinition* field = report.addDatabaseField(u"Geography", u"Geography, Level 1", 11);
        auto* pair = new RDGroupAreaPair(0, report.definition);
        RDGroupOptions options(field, 0, RDGroupOptions::SpecifiedOrder);
        RDValueRangeList ranges;
        // The names carry the index, so expectRanges can also see that the ranges kept their names
        // and their order.
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_TRUE(ranges.addRange(CString(u"group ") + CString::FromUtf8(std::to_string(i)), cases[i].condition));
        options.setValueRangeList(&ranges);
        pair->setGroupOptions(options);
        EXPECT_TRUE(report.definition->insertGroupAreaPair(pair));
        return pair;
    }
    // The group update is called directly, with no RefreshOlapGrid before it, so the view is given
    // its source here. sales->view is the view that grid() has just made.
    RDOlapGridObject* attachedGrid()
    {
        RDOlapGridObject* object = grid({{u"Time", selection(u"Time", 0)}}, {});
        slicer(object, u"Geography", u"[Canada]", 0);
        EXPECT_EQ(AttachOlapViewSource(sales->cube.get(), sales->view.get()), Status::Ok);
        return object;
    }
    // A failed assertion in here leaves this function alone; the calling test goes on with its
    // next line.
    static void expectRanges(const RDGroupAreaPair& pair, const std::vector<RangeCase>& cases)
    {
        const RDValueRangeList* ranges = pair.getGroupOptions().getValueRangeList();
        ASSERT_NE(ranges, nullptr);
        // The update rewrites ranges in place and must neither add nor drop one.
        ASSERT_EQ(ranges->getCount(), static_cast<int32_t>(cases.size()));
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(ranges->ranges.range(static_cast<int32_t>(i))->name,
                CString(u"group ") + CString::FromUtf8(std::to_string(i)));
            EXPECT_EQ(ranges->ranges.range(static_cast<int32_t>(i))->condition, CString(cases[i].rewritten))
                << CString(cases[i].condition).ToUtf8();
        }
    }
};

// Each quoted member text is looked up in the cube and replaced by the server's own text for it,
// while the part before the quote stays. The update runs once for a report definition, which the
// second half shows.
TEST_F(OlapGroupConditionsTest, OleDbForOlapConditionsTakeTheServersMemberTextsOnce)
{
    // [Geography].[Canada] loses its dimension and becomes [Canada]. The quotes inside [Say "Hi"]
    // are doubled, as a formula literal needs. [Canada].[Toronto] is already the server's text,
    // and true names no member, so both stay.
    const std::vector<RangeCase> cases = {
        {u"{Geography.Geography, Level 1} = \"[Geography].[Canada]\"",
            u"{Geography.Geography, Level 1} = \"[Canada]\""},
        {u"{Geography.Geography, Level 1} = \"[Say \"Hi\"]\"",
            u"{Geography.Geography, Level 1} = \"[Say \"\"Hi\"\"]\""},
        {u"{Geography.Geography, Level 1} = \"[Canada].[Toronto]\"",
            u"{Geography.Geography, Level 1} = \"[Canada].[Toronto]\""},
        {u"true", u"true"},
    };
    RDGroupAreaPair* pair = group(cases);
    // A group without specified ranges on the same dimension: the update has to pass over it,
    // although there is no range list to read.
    RDGroupAreaPair* ascending = new RDGroupAreaPair(0, report.definition);
    ascending->setGroupOptions(RDGroupOptions(report.addDatabaseField(u"Geography", u"Geography, Level 2", 11), 0, 0));
    ASSERT_TRUE(report.definition->insertGroupAreaPair(ascending));
    RDOlapGridObject* object = attachedGrid();
    ASSERT_EQ(UpdateOlapGroupConditions(*object->getOlapGridDefinition()), Status::Ok);
    expectRanges(*pair, cases);
    EXPECT_EQ(ascending->getGroupOptions().getValueRangeList(), nullptr);

    // Once per report definition: a second run changes nothing.
    const std::vector<RangeCase> again = {{u"{Geography.Geography, Level 1} = \"[Geography].[Canada]\"",
        u"{Geography.Geography, Level 1} = \"[Geography].[Canada]\""}};
    // The same text was rewritten in the first run, so finding it unchanged here shows that the
    // second run did no work.
    RDGroupAreaPair* later = group(again);
    EXPECT_EQ(UpdateOlapGroupConditions(*object->getOlapGridDefinition()), Status::Ok);
    expectRanges(*later, again);
    made.clear();
}

// On this server the conditions hold bare member names without brackets, so the lookup has to
// start from the text behind the quote.
TEST_F(OlapGroupConditionsTest, EssbaseConditionsAreLookedUpAfterTheQuote)
{
    // Must come before the grid is made, as the server type decides how the conditions are read.
    useServer(u"Hyperion Essbase");
    // Toronto is found below its country and gets the full path [Canada].[Toronto]. The comparison
    // with 3 holds no quoted text and is left alone.
    const std::vector<RangeCase> cases = {
        {u"{Geography.Geography, Level 1} = \"Canada\"", u"{Geography.Geography, Level 1} = \"[Canada]\""},
        {u"{Geography.Geography, Level 1} = \"Toronto\"",
            u"{Geography.Geography, Level 1} = \"[Canada].[Toronto]\""},
        {u"{Geography.Geography, Level 1} > 3", u"{Geography.Geography, Level 1} > 3"},
    };
    RDGroupAreaPair* pair = group(cases);
    RDOlapGridObject* object = attachedGrid();
    ASSERT_EQ(UpdateOlapGroupConditions(*object->getOlapGridDefinition()), Status::Ok);
    expectRanges(*pair, cases);
    made.clear();
}

// The update of a group is all or nothing. The first range could be rewritten to [Canada], but the
// second names a member that the cube lacks, so both keep their old texts and the status tells of
// the failure.
TEST_F(OlapGroupConditionsTest, AMemberTheServerLacksKeepsTheGroupsOptions)
{
    const std::vector<RangeCase> cases = {
        {u"{Geography.Geography, Level 1} = \"[Geography].[Canada]\"",
            u"{Geography.Geography, Level 1} = \"[Geography].[Canada]\""},
        {u"{Geography.Geography, Level 1} = \"[Atlantis]\"", u"{Geography.Geography, Level 1} = \"[Atlantis]\""},
    };
    RDGroupAreaPair* pair = group(cases);
    RDOlapGridObject* object = attachedGrid();
    EXPECT_EQ(UpdateOlapGroupConditions(*object->getOlapGridDefinition()), OlapStatus::OpenCubeFailed);
    expectRanges(*pair, cases);
    made.clear();
}

// Two grids with different servers and parameters stand in one report, and the test shows whether
// one of them is accepted for the update. A grid that does not qualify is passed over and the next
// one is asked.
TEST_F(OlapGroupConditionsTest, TheReportsGridsAreAskedInOrderForTheFirstThatQualifies)
{
    // Both lists start from the same text, so they differ only in whether the update took place.
    const std::vector<RangeCase> unchanged = {{u"{Geography.Geography, Level 1} = \"[Geography].[Canada]\"",
        u"{Geography.Geography, Level 1} = \"[Geography].[Canada]\""}};
    const std::vector<RangeCase> rewritten = {{u"{Geography.Geography, Level 1} = \"[Geography].[Canada]\"",
        u"{Geography.Geography, Level 1} = \"[Canada]\""}};
    // essbaseUpdate picks which of the two updates is run, and rewrites says whether a grid is
    // expected to qualify for it.
    struct Case {
        const char16_t* firstServer;
        bool firstHasParameter;
        const char16_t* secondServer;
        bool secondHasParameter;
        bool essbaseUpdate;
        bool rewrites;
    };
    // In the first case the first grid has a parameter but the wrong version, and the second the
    // right version but no parameter, so nothing is rewritten. In the third the first grid lacks
    // only the parameter and the second serves. In the fourth the parameter belongs to a grid of
    // the other server kind, which does not help the Essbase update.
    const Case cases[] = {
        // Only a version-8 OLE DB for OLAP grid with parameters qualifies.
        {u"OLE DB for OLAP", true, u"OLE DB for OLAP 8.0", false, false, false},
        {u"OLE DB for OLAP", true, u"OLE DB for OLAP 8.0", true, false, true},
        {u"OLE DB for OLAP 8.0", false, u"OLE DB for OLAP 8.0", true, false, true},
        // Essbase grids: the first with parameters.
        {u"Hyperion Essbase", false, u"OLE DB for OLAP 8.0", true, true, false},
        {u"OLE DB for OLAP 8.0", true, u"Hyperion Essbase", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.firstServer).ToUtf8() + " then " + CString(c.secondServer).ToUtf8());
        // A report of its own for each case, because the update is done once per report definition
        // and a shared one would leave the later cases without effect.
        reporttest::TestReport own;
        ASSERT_EQ(own.definition->createDefaultAreaPairs(), Status::Ok);
        RDDatabaseFieldDefinition* field = own.addDatabaseField(u"Geography", u"Geography, Level 1", 11);
        auto* pair = new RDGroupAreaPair(0, own.definition);
        RDGroupOptions options(field, 0, RDGroupOptions::SpecifiedOrder);
        RDValueRangeList ranges;
        ASSERT_TRUE(ranges.addRange(u"group 0", unchanged[0].condition));
        options.setValueRangeList(&ranges);
        pair->setGroupOptions(options);
        ASSERT_TRUE(own.definition->insertGroupAreaPair(pair));
        RDSection* where = own.definition->getSection(4, 0, 0, true);
        // Declared before the grids, so that on leaving the loop early the grids are destroyed
        // first and the cubes after them.
        std::vector<std::unique_ptr<RDOlapCubeInfo>> cubes;
        std::vector<std::unique_ptr<RDOlapGridObject>> grids;
        for (const auto& [server, parameter] : {std::pair{c.firstServer, c.firstHasParameter},
                 std::pair{c.secondServer, c.secondHasParameter}}) {
            // Each server is a connection of its own: the report lists one
            // cube per connection, and its grids share that listed copy.
            ComPtr<IOlapCube> connection;
            ComPtr<IOlapView> opened;
            olaptest::SalesCube::open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", connection, opened);
            cubes.push_back(std::make_unique<RDOlapCubeInfo>());
            ASSERT_TRUE(cubes.back()->init(connection.get(), connection.get(),
                {server, u"Sales", nullptr, nullptr, nullptr, u"x", nullptr}));
            grids.emplace_back(RDOlapGridObject::createNew(where, cubes.back().get(), new RDOlapGridStyle, nullptr,
                nullptr, nullptr));
            ASSERT_NE(grids.back(), nullptr);
            RDOlapGridDefinition* definition = grids.back()->getOlapGridDefinition();
            RDOlapCubeInfo* listed = definition->getCubeInfo();
            // The grid holds the report's listed copy and not the object passed in, so the field
            // below is made on the listed one.
            ASSERT_EQ(listed, own.definition->getOlapCubeManager()->findEquivalent(*cubes.back()));
            // The choice of a grid rests on these two answers, so the listed copy has to give the
            // same ones as the cube it was made from.
            EXPECT_EQ(listed->isOleDbForOlap8(), cubes.back()->isOleDbForOlap8());
            EXPECT_EQ(listed->isEssbaseServer(), cubes.back()->isEssbaseServer());
            ComPtr<IOlapView> view;
            ASSERT_EQ(CreateOlapQueryView(view), Status::Ok);
            // The update looks the members up through the grid's view, which therefore needs its
            // source although the grid is not refreshed here.
            ASSERT_EQ(AttachOlapViewSource(connection.get(), view.get()), Status::Ok);
            definition->setViewpoint(view.get());
            RDOlapDimensionFieldDefinition* dimension = nullptr;
            const CString matching(u"[Geography]");
            ASSERT_EQ(own.fields->findOrCreateDimensionField(listed, u"Geography", &matching, dimension), Status::Ok);
            auto* condition = new RDOlapGridQualifyDimCondition;
            condition->setDimension(dimension);
            ASSERT_TRUE(condition->setMemberName(u"[Canada]", 1));
            // A parameter name on the slicer condition is what makes this a grid with parameters.
            if (parameter)
                condition->setParameterName(u"Country");
            ASSERT_TRUE(definition->getQualifyDimConditions().add(condition));
        }
        // Finding no grid that qualifies is a success as well, so the status is the same in all
        // cases and the ranges alone show the difference.
        EXPECT_EQ(c.essbaseUpdate ? UpdateEssbaseGrids(own.definition) : UpdateReportOlapGroupConditions(own.definition),
            Status::Ok);
        expectRanges(*pair, c.rewrites ? rewritten : unchanged);
        // The grids go while the report and the cubes they stand on are still there.
        grids.clear();
    }
}

// The name is turned into a quoted literal and looked for in the conditions. The range that holds
// it gets the new condition and keeps its own name; when none does, a range with the given name is
// put in front.
TEST(OlapValueRanges, ANamedGroupsConditionIsReplacedOrANewGroupGoesFirst)
{
    struct Case {
        const char16_t* name;
        std::vector<std::pair<const char16_t*, const char16_t*>> after;
    };
    // C holds its quote doubled, as a formula writes it, and D has the literal at the very start
    // of its condition.
    const std::vector<std::pair<const char16_t*, const char16_t*>> before = {
        {u"A", u"{F} = \"x\""}, {u"B", u"{F} = \"y\""}, {u"C", u"{F} = \"q\"\"\""}, {u"D", u"\"z\" = {F}"}};
    // y is found as "y" in B. The name q" is quoted to "q""" and so matches C. The literal "z"
    // stands at position 0 of D, which does not count as found, so a new range z goes first and
    // the list grows from four to five.
    const Case cases[] = {
        {u"y", {{u"A", u"{F} = \"x\""}, {u"B", u"NEW"}, {u"C", u"{F} = \"q\"\"\""}, {u"D", u"\"z\" = {F}"}}},
        {u"q\"", {{u"A", u"{F} = \"x\""}, {u"B", u"{F} = \"y\""}, {u"C", u"NEW"}, {u"D", u"\"z\" = {F}"}}},
        // Only after the condition's first character.
        {u"z", {{u"z", u"NEW"}, {u"A", u"{F} = \"x\""}, {u"B", u"{F} = \"y\""}, {u"C", u"{F} = \"q\"\"\""},
                   {u"D", u"\"z\" = {F}"}}},
    };
    for (const Case& c : cases) {
        RDValueRangeList ranges;
        for (const auto& [name, condition] : before)
            ASSERT_TRUE(ranges.addRange(name, condition));
        ASSERT_EQ(ReplaceValueRangesForName(c.name, u"NEW", ranges), Status::Ok);
        ASSERT_EQ(ranges.getCount(), static_cast<int32_t>(c.after.size())) << CString(c.name).ToUtf8();
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(ranges.ranges.range(static_cast<int32_t>(i))->name, CString(c.after[i].first));
            EXPECT_EQ(ranges.ranges.range(static_cast<int32_t>(i))->condition, CString(c.after[i].second));
        }
    }
    // With no range to match, the new one becomes the whole list.
    RDValueRangeList empty;
    ASSERT_EQ(ReplaceValueRangesForName(u"x", u"NEW", empty), Status::Ok);
    ASSERT_EQ(empty.getCount(), 1);
    EXPECT_EQ(empty.ranges.range(0)->name, CString(u"x"));
}

// The text is put between double quotes and each quote inside it is doubled, which is how a
// formula tells a quote in the text from the end of the literal.
TEST(OlapValueRanges, QuotedTextsAreFormulaLiterals)
{
    // a"b becomes "a""b". A text of two quotes gives six: four for the doubled pair and two around
    // them.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"", u"\"\""}, {u"abc", u"\"abc\""}, {u"a\"b", u"\"a\"\"b\""}, {u"\"\"", u"\"\"\"\"\"\""}};
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(QuoteFormulaText(text), CString(quoted));
}

} // namespace
