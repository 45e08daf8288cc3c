// An OLAP printing's key applied to the stand-in's cube: each bound
// parameter's dimension stands at the member its key value names, and a
// parameter's values select their members in their order.
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/printing/RDOlapKeyApplication.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Google Test builds a new fixture for each test, so the report and the parameter fields added to
// it do not carry over.
class OlapKeyApplication : public reporttest::ReportTest {
protected:
    RDPromptingVarFieldDefinition* addParameter(const CString& name)
    {
        auto* parameter = new RDPromptingVarFieldDefinition(report.fields, name, 1, RDFieldDefinition::StringType);
        EXPECT_TRUE(report.fields->addField(parameter));
        return parameter;
    }
    static std::u16string currentCaption(IOlapDimension* dimension)
    {
        ComPtr<IOlapMember> member;
        // A failed call and a null member both become "(none)", so a test shows a readable
        // mismatch instead of using a null pointer.
        if (FAILED(dimension->getCurrentMember(member.out())) || !member)
            return u"(none)";
        BSTR caption = nullptr;
        EXPECT_EQ(member->getCaption(&caption), S_OK);
        // The text is copied before the BSTR is freed, as the caller owns a string that a COM
        // getter hands out. A null BSTR counts as empty, and SysFreeString accepts null.
        std::u16string text = caption ? caption : u"";
        SysFreeString(caption);
        return text;
    }

    reporttest::TestReport report;
};

TEST_F(OlapKeyApplication, EachBoundParameterStandsAtTheMemberItsKeyValueNames)
{
    olaptest::SalesCube sales;
    sales.place({u"Time"}, {u"Geography"}, {u"Product"});
    RDPromptingVarFieldDefinition* region = addParameter(u"Region");
    RDOlapGridRowColumnParameterList parameters;
    ASSERT_TRUE(parameters.add(new RDOlapGridRowColumnParameter(1, u"[Geography]", region)));
    // No field is bound here, so the key value at this position is passed over: in the first case
    // "[2021]" gives an empty caption and the status stays Ok.
    ASSERT_TRUE(parameters.add(new RDOlapGridRowColumnParameter(0, u"[Time]", nullptr)));
    // A field is bound, but the cube lacks the dimension. That too yields an empty caption and not
    // a failure.
    ASSERT_TRUE(parameters.add(new RDOlapGridRowColumnParameter(1, u"[Missing]", region)));

    struct Case {
        const char* what;
        std::vector<CString> key;
        uint32_t status;
        bool changed;
        std::u16string geography;
        std::vector<CString> captions;
    };
    // The rows share one cube, so their order counts. The second leaves Geography at Canada, and
    // the two after it expect to find it there: the third because one value for three parameters
    // applies nothing, the fourth because the lookup fails. That failing row still reports changed
    // as true.
    const Case cases[] = {
        {"a value per parameter", {u"[France].[Paris]", u"[2021]", u"x"}, Status::Ok, true, u"Paris",
            {u"Paris", u"", u""}},
        {"a value named by its own text", {u"Canada", u"", u""}, Status::Ok, true, u"Canada", {u"Canada", u"", u""}},
        {"too few values: nothing", {u"[Canada].[Toronto]"}, Status::Ok, false, u"Canada", {}},
        {"a member the dimension lacks", {u"[Nowhere]", u"", u""}, 31779u, true, u"Canada", {}},
    };
    ComPtr<IOlapDimension> geography = sales.dimension(u"Geography");
    for (const Case& each : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the check.
        bool changed = !each.changed;
        std::vector<CString> captions;
        EXPECT_EQ(ApplyOlapKeyToCube(sales.view.get(), parameters, each.key, changed, captions), each.status)
            << each.what;
        EXPECT_EQ(changed, each.changed) << each.what;
        EXPECT_EQ(currentCaption(geography.get()), each.geography) << each.what;
        if (each.status == Status::Ok) {
            EXPECT_EQ(captions, each.captions) << each.what;
        }
    }
    bool changed = false;
    std::vector<CString> captions;
    // Three values for three parameters, so the status comes from the null view and not from the
    // count, which would give Ok.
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
    // Paris comes before Canada although the cube lists Canada first, so the order is that of the
    // values. Two entries for three names mean the unknown one was skipped, whereas a key value
    // naming no member makes ApplyOlapKeyToCube fail.
    EXPECT_EQ(olaptest::SelectedLevels(geography.get()), (std::vector<LONG>{1, 0}));
    ASSERT_EQ(SelectOlapMembers(geography.get(), {u"Toronto"}), Status::Ok);
    EXPECT_EQ(olaptest::SelectedLevels(geography.get()), (std::vector<LONG>{1})) << "the earlier selection cleared";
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
        // Between Canada and France the cube also lists Toronto, but that is a city at level 1
        // while both ends are at level 0, so the result is {0, 0}. From Toronto on, France is
        // passed over in the same way, and Toronto and Paris give {1, 1}. With both ends open
        // there is no level to hold to, and all six Time members are taken.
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
        // A new cube for each row keeps one row's selection out of the next.
        olaptest::SalesCube sales;
        ComPtr<IOlapDimension> dimension = sales.dimension(each.dimension);
        EXPECT_EQ(AddOlapMemberRange(dimension.get(), each.start, each.end, each.flags), each.status) << each.what;
        EXPECT_EQ(olaptest::SelectedLevels(dimension.get()), each.levels) << each.what;
    }
}

TEST_F(OlapKeyApplication, EachParameterSelectsTheMembersOfItsValuesOnItsOwnAxis)
{
    using namespace OlapRangeFlags;
    RDOlapParameterValues paris;
    paris.values = {u"Paris", u"[Canada]"};
    RDOlapParameterValues ranged;
    // One flag entry takes two values, a start and an end. The pair gives {0, 0} for Canada and
    // France, and the default Toronto goes in front of it, which makes {1, 0, 0}.
    ranged.values = {u"Canada", u"France"};
    ranged.rangeFlags = {IncludeLowerBound | IncludeUpperBound};
    ranged.defaults = {u"Toronto"};
    RDOlapParameterValues unended;
    // A single value for a flag entry leaves the range without its end, which is refused with
    // NotSupported.
    unended.values = {u"Canada"};
    unended.rangeFlags = {IncludeLowerBound};
    RDOlapParameterValues years;
    years.values = {u"[2021]", u"[2020].[Q1]"};
    struct Case {
        const char* what;
        uint32_t axis;
        CString dimension;
        RDOlapParameterValues values;
        uint32_t sourceStatus;
        uint32_t status;
        // Geography's selection after the walk (Time's is checked below).
        std::vector<LONG> geography;
    };
    // Geography lies on the rows (axis 1), Time on the columns (axis 0).
    const Case cases[] = {
        {"discrete values in their order", 1, u"[Geography]", paris, Status::Ok, Status::Ok, {1, 0}},
        {"the defaults, then the range", 1, u"[Geography]", ranged, Status::Ok, Status::Ok, {1, 0, 0}},
        {"a parameter on the other axis is skipped", 0, u"[Geography]", paris, Status::Ok, Status::Ok, {}},
        {"a range without its end", 1, u"[Geography]", unended, Status::Ok, Status::NotSupported, {}},
        {"the value source's failure ends the walk", 1, u"[Geography]", paris, 31779u, 31779u, {}},
    };
    for (const Case& each : cases) {
        olaptest::SalesCube sales;
        sales.place({u"Time"}, {u"Geography"}, {u"Product"});
        RDOlapGridRowColumnParameterList parameters;
        ASSERT_TRUE(parameters.add(new RDOlapGridRowColumnParameter(each.axis, each.dimension, nullptr)));
        // Time comes second in the list, so its selection tells whether the walk got past the
        // first parameter: {0, 1} for 2021 and Q1 if it did, empty if it ended early.
        ASSERT_TRUE(parameters.add(new RDOlapGridRowColumnParameter(0, u"[Time]", nullptr)));
        std::map<std::u16string, RDOlapParameterValues> valuesOf = {
            {each.dimension.GetString(), each.values}, {u"[Time]", years}};
        std::vector<std::u16string> asked;
        const uint32_t status = ResolveOlapParameters(sales.view.get(), parameters,
            [&](const RDOlapGridRowColumnParameter& parameter, RDOlapParameterValues& values) {
                asked.push_back(parameter.getName().GetString());
                // The values are filled in even when a failure is returned. The last row shows
                // that they then go unused, as Geography stays without a selection.
                values = valuesOf[parameter.getName().GetString()];
                return parameter.getName() == each.dimension ? each.sourceStatus : Status::Ok;
            });
        EXPECT_EQ(status, each.status) << each.what;
        EXPECT_EQ(olaptest::SelectedLevels(sales.dimension(u"Geography").get()), each.geography) << each.what;
        const bool walked = each.status == Status::Ok;
        const std::vector<LONG> time = walked ? std::vector<LONG>{0, 1} : std::vector<LONG>();
        EXPECT_EQ(olaptest::SelectedLevels(sales.dimension(u"Time").get()), time) << each.what;
        // A skipped parameter is never asked for its values.
        EXPECT_EQ(asked.size(), each.axis == 0 ? 1u : (walked ? 2u : 1u)) << each.what;
        parameters.deleteAll();
    }
    // The list is empty and the null view is still refused, so the view is checked whether or not
    // there is a parameter to walk.
    EXPECT_EQ(ResolveOlapParameters(nullptr, RDOlapGridRowColumnParameterList(),
                  [](const RDOlapGridRowColumnParameter&, RDOlapParameterValues&) { return Status::Ok; }),
        31779u)
        << "no viewpoint";
}

} // namespace
