// What a view selects of a dimension kept as a stored selection: every
// member (or none) gives value 0, a part of them value 1 with a member path
// per member, a member all of whose children are selected written once as
// expanded; the stored form applied to the view again selects exactly the
// members it selected. A grid bound to its view, or rebuilt from a new one,
// gives its rows and columns what the view selects.
#include "analysis/olap/members/OlapViewSelection.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/analysis/olapview/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::u16string, uint32_t>>;

std::set<std::u16string> selectedMembers(IOlapDimension* dimension)
{
    const std::vector<std::u16string> identifiers = olaptest::SelectedIdentifiers(dimension);
    return std::set<std::u16string>(identifiers.begin(), identifiers.end());
}

Entries entriesOf(const RDOlapDimensionSelection& selection)
{
    Entries entries;
    for (int32_t i = 0; i < selection.getMembers().getCount(); ++i) {
        const RDOlapFieldInfo* item = selection.getMembers().getItem(i);
        entries.emplace_back(static_cast<const char16_t*>(item->name), item->value);
    }
    return entries;
}

class OlapViewSelectionTest : public olapviewtest::OlapGridFixture {};

// The fixture's Time: 2020, its Q1 and month 01; 2021, its Q2 and month 04.
TEST_F(OlapViewSelectionTest, TheViewsSelectionIsKeptAndGivesTheSameMembersBack)
{
    enum Step { Clear, All, Top, Drill0, Drill1, Add2020, AddQ1, Add01, Add2021 };
    struct Case {
        std::vector<Step> steps;
        uint32_t value;
        Entries entries;
    };
    const Case cases[] = {
        {{Clear}, 0, {}},
        {{All}, 0, {}},
        {{Top}, 1, {{u"2020", 0}, {u"2021", 0}}},
        {{Top, Drill0}, 1, {{u"2020", 1}, {u"2021", 1}}},
        {{Top, Drill0, Drill1}, 0, {}},
        {{Clear, AddQ1, Add2021}, 1, {{u"2020\\\\Q1", 0}, {u"2021", 0}}},
        // Q1 under an expanded year is written only because it is expanded
        // itself; month 01 comes back with it.
        {{Clear, Add2020, AddQ1, Add01, Add2021}, 1, {{u"2020", 1}, {u"2020\\\\Q1", 1}, {u"2021", 0}}},
    };
    ComPtr<IOlapDimension> time = sales->dimension(u"Time");
    ComPtr<IOlapSelection> selection;
    ASSERT_EQ(time->getSelection(selection.out()), S_OK);
    const char16_t* added[] = {u"[2020]", u"[2020].[Q1]", u"[2020].[Q1].[01]", u"[2021]"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        for (Step step : cases[i].steps) {
            if (step >= Add2020) {
                EXPECT_EQ(AddOlapMemberByName(selection.get(), CString(added[step - Add2020])), S_OK);
                continue;
            }
            const HRESULT result = step == Clear ? selection->clear()
                : step == All                    ? selection->selectAll()
                : step == Top                    ? selection->reset()
                                                 : selection->drillDown(step == Drill0 ? 0 : 1);
            EXPECT_EQ(result, S_OK);
        }
        const std::set<std::u16string> before = selectedMembers(time.get());
        RDOlapDimensionSelection* kept = nullptr;
        ASSERT_EQ(ReadOlapViewSelection(time.get(), kept), Status::Ok);
        EXPECT_EQ(kept->getDimensionName(), CString(u"Time"));
        EXPECT_EQ(kept->getSelectionValue(), cases[i].value);
        EXPECT_EQ(entriesOf(*kept), cases[i].entries);
        ASSERT_EQ(selection->clear(), S_OK);
        ASSERT_EQ(ApplyDimensionSelection(kept, time.get(), cube), Status::Ok);
        if (cases[i].value != 0)
            EXPECT_EQ(selectedMembers(time.get()), before) << "the kept selection selects the same members";
        else
            EXPECT_EQ(selectedMembers(time.get()).size(), 6u) << "value 0 selects every member";
        kept->release();
    }
}

TEST_F(OlapViewSelectionTest, AnObjectThatIsNoDimensionIsRefused)
{
    RDOlapDimensionSelection* kept = nullptr;
    EXPECT_EQ(ReadOlapViewSelection(nullptr, kept), OlapStatus::MetaDataFailed);
    EXPECT_EQ(ReadOlapViewSelection(sales->view.get(), kept), OlapStatus::MetaDataFailed);
    EXPECT_EQ(kept, nullptr);
}

// The layout gives the view the stored selection and takes it back from the
// groups; bound, every row and column holds again what the view selects.
TEST_F(OlapViewSelectionTest, ABoundGridsGroupsHoldWhatTheirViewSelects)
{
    RDOlapGridObject* object = grid({{u"Geography", selection(u"Geography", 0)}},
        {{u"Time", selection(u"Time", 1, {{u"\\\\2021", 1}})}});
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    ASSERT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
    const RDOlapDimensionSelection* rows = definition->getRowDimensionSelection(0);
    const RDOlapDimensionSelection* columns = definition->getColumnDimensionSelection(0);
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(rows->getSelectionValue(), 1u);
    EXPECT_EQ(entriesOf(*rows), (Entries{{u"2021", 1}})) << "2021 and its quarter, as stored";
    EXPECT_EQ(columns->getSelectionValue(), 0u);
    EXPECT_EQ(definition->getRowDimensionSelection(1), nullptr) << "one selection for the dimension's run";
}

} // namespace
