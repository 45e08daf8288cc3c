// An OLAP printing's key applied to the stand-in's cube: each bound
// parameter's dimension stands at the member its key value names, and a
// parameter's values select their members in their order.
#include "analysis/olap/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/RDOlapKeyApplication.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"

#include <string>
#include <vector>

namespace {

// Holds a report whose fields supply the parameters; the tests make their own cubes, since
// selections and current members change as they run.
class OlapKeyApplication : public reporttest::ReportTest {
protected:
    RDPromptingVarFieldDefinition* addParameter(const CString& name)
    {
        // The report's fields take the parameter over, so the tests do not delete it.
        auto* parameter = new RDPromptingVarFieldDefinition(report.fields, name, 1, RDFieldDefinition::StringType);
        EXPECT_TRUE(report.fields->addField(parameter));
        return parameter;
    }
    static std::u16string currentCaption(IOlapDimension* dimension)
    {
        ComPtr<IOlapMember> member;
        // A marker that no caption in the rows equals, so a missing current member is not mistaken
        // for one with an empty caption.
        if (FAILED(dimension->getCurrentMember(member.out())) || !member)
            return u"(none)";
        BSTR caption = nullptr;
        EXPECT_EQ(member->getCaption(&caption), S_OK);
        std::u16string text = caption ? caption : u"";
        SysFreeString(caption);
        return text;
    }
    // The level of each selected member, in selection order.
    static std::vector<LONG> selectedLevels(IOlapDimension* dimension)
    {
        ComPtr<IOlapSelection> selection;
        ComPtr<IOlapSelectedMembers> selected;
        ComPtr<IOlapMemberCursor> cursor;
        EXPECT_EQ(dimension->getSelection(selection.out()), S_OK);
        EXPECT_EQ(selection->getSelectedMembers(selected.out()), S_OK);
        EXPECT_EQ(selected->getCursor(cursor.out()), S_OK);
        std::vector<LONG> levels;
        VARIANT_BOOL end = VARIANT_FALSE;
        while (SUCCEEDED(cursor->isAtEnd(&end)) && end == VARIANT_FALSE) {
            // Stays -1 if the level cannot be read, which fails the comparison with the expected
            // levels.
            LONG level = -1;
            EXPECT_EQ(cursor->getLevelNumber(&level), S_OK);
            levels.push_back(level);
            LONG ignored = 0;
            // Stops a cursor that cannot advance from repeating one member without end.
            if (FAILED(cursor->moveNext(&ignored)))
                break;
        }
        return levels;
    }

    reporttest::TestReport report;
};

TEST_F(OlapKeyApplication, EachBoundParameterStandsAtTheMemberItsKeyValueNames)
{
    olaptest::SalesCube sales;
    sales.place({u"Time"}, {u"Geography"}, {u"Product"});
    RDPromptingVarFieldDefinition* region = addParameter(u"Region");
    RDOlapGridRowColumnParameterList parameters;
    // Key values are matched to parameters by position: the first to Geography, the second to
    // Time, the third to Missing. Time has no parameter field and Missing names no dimension of
    // the cube, so both take up a value but are skipped, leaving an empty caption in their place.
    ASSERT_TRUE(parameters.add(new RDOlapGridRowColumnParameter(1, u"[Geography]", region)));
    ASSERT_TRUE(parameters.add(new RDOlapGridRowColumnParameter(0, u"[Time]", nullptr)));
    ASSERT_TRUE(parameters.add(new RDOlapGridRowColumnParameter(1, u"[Missing]", region)));

    struct Case {
        const char* what;
        std::vector<CString> key;
        uint32_t status;
        bool changed;
        std::u16string geography;
        std::vector<CString> captions;
    };
    // The cases run in order on one cube, and each starts from the member the last one left. The
    // second moves Geography to Canada, and the third and fourth expect Canada because they move
    // nothing. Reordering them changes the expected captions.
    const Case cases[] = {
        {"a value per parameter", {u"[France].[Paris]", u"[2021]", u"x"}, Status::Ok, true, u"Paris",
            {u"Paris", u"", u""}},
        {"a value named by its own text", {u"Canada", u"", u""}, Status::Ok, true, u"Canada", {u"Canada", u"", u""}},
        {"too few values: nothing", {u"[Canada].[Toronto]"}, Status::Ok, false, u"Canada", {}},
        {"a member the dimension lacks", {u"[Nowhere]", u"", u""}, 31779u, true, u"Canada", {}},
    };
    // Taken once and used for all cases, so it shows the changes the key makes through the view.
    ComPtr<IOlapDimension> geography = sales.dimension(u"Geography");
    for (const Case& each : cases) {
        // Starts as the opposite of the expected answer, so the check fails if the call leaves it
        // unwritten.
        bool changed = !each.changed;
        std::vector<CString> captions;
        EXPECT_EQ(ApplyOlapKeyToCube(sales.view.get(), parameters, each.key, changed, captions), each.status)
            << each.what;
        // The failing case still expects true here, so `changed` alone does not tell that a key
        // was applied; the status has to be looked at too.
        EXPECT_EQ(changed, each.changed) << each.what;
        EXPECT_EQ(currentCaption(geography.get()), each.geography) << each.what;
        // After a failure the captions are left unchecked, as nothing is promised about them.
        if (each.status == Status::Ok) {
            EXPECT_EQ(captions, each.captions) << each.what;
        }
    }
    bool changed = false;
    std::vector<CString> captions;
    // The key has the right number of values here, so the missing view alone causes the failure.
    EXPECT_EQ(ApplyOlapKeyToCube(nullptr, parameters, {u"a", u"b", u"c"}, changed, captions), 31779u)
        << "no viewpoint";
    parameters.deleteAll();
}

TEST_F(OlapKeyApplication, DiscreteValuesSelectTheirMembersInTheirOrder)
{
    olaptest::SalesCube sales;
    ComPtr<IOlapDimension> geography = sales.dimension(u"Geography");
    // Paris is a city (level 1), Canada a country (level 0).
    ASSERT_EQ(SelectOlapMembers(geography.get(), {u"Paris", u"Nowhere", u"[Canada]"}), Status::Ok);
    // The order is that of the values, not of the cube: Paris first gives level 1, then Canada
    // gives 0. Nowhere is passed over without failing the call, and names work with or without
    // brackets.
    EXPECT_EQ(selectedLevels(geography.get()), (std::vector<LONG>{1, 0}));
    ASSERT_EQ(SelectOlapMembers(geography.get(), {u"Toronto"}), Status::Ok);
    EXPECT_EQ(selectedLevels(geography.get()), (std::vector<LONG>{1})) << "the earlier selection cleared";
    // A missing dimension is a failure, unlike a value that names no member.
    EXPECT_EQ(SelectOlapMembers(nullptr, {u"Paris"}), 31779u);
}

TEST_F(OlapKeyApplication, RangeValuesSelectTheMembersBetweenTheirEnds)
{
    using namespace OlapRangeFlags;
    struct Case {
        const char* what;
        const char16_t* dimension;
        CString start;
        CString end;
        uint8_t flags;
        std::vector<LONG> levels;
        uint32_t status;
    };
    // Geography lists Canada, Toronto, France, Paris; Time 2020, Q1, 01,
    // 2021, Q2, 04.
    const Case cases[] = {
        {"both ends included, at their level", u"Geography", u"Canada", u"France",
            IncludeLowerBound | IncludeUpperBound, {0, 0}, Status::Ok},
        {"the lower end left out", u"Geography", u"Canada", u"France", IncludeUpperBound, {0}, Status::Ok},
        {"no upper bound: every later city", u"Geography", u"Toronto", u"", IncludeLowerBound | NoUpperBound,
            {1, 1}, Status::Ok},
        {"no lower bound: from the first year", u"Time", u"", u"[2021]", NoLowerBound, {0}, Status::Ok},
        {"open at both ends: everything", u"Time", u"", u"", NoLowerBound | NoUpperBound, {0, 1, 2, 0, 1, 2},
            Status::Ok},
        {"a bound that names no member", u"Time", u"[1990]", u"[2021]", IncludeLowerBound, {}, 31779u},
    };
    for (const Case& each : cases) {
        // A new cube for each case, so that one range does not add to the selection of the one
        // before.
        olaptest::SalesCube sales;
        ComPtr<IOlapDimension> dimension = sales.dimension(each.dimension);
        // Members are taken at the level of the ends: Canada to France passes over Toronto and
        // gives {0, 0}, and without the lower bound's flag just France, {0}. Toronto with no upper
        // bound gives Toronto and Paris, {1, 1}. Up to [2021] without IncludeUpperBound leaves
        // 2020 alone. With both ends open there is no level to keep to, so all six Time members
        // come.
        EXPECT_EQ(AddOlapMemberRange(dimension.get(), each.start, each.end, each.flags), each.status) << each.what;
        // Checked for the failing case as well: a bound that names no member leaves nothing
        // selected.
        EXPECT_EQ(selectedLevels(dimension.get()), each.levels) << each.what;
    }
}

} // namespace
