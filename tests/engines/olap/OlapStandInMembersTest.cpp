// The stand-in's member trees, members and selections over rows of a fake
// row source: members come in the order of their values, each after its
// parent, whatever order and repetitions the rows have.
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/IOlapDimensionLevels.h"
#include "engines/olap/OlapRowSource.h"

#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "tests/analysis/olap/OlapSalesCube.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives three-column queries the time rows and any other width the two-field rows, counts the
// calls and keeps the last query text. With fail set it returns E_FAIL and leaves rows and
// lastSelect alone, though the call is still counted.
class FixedRows final : public olap::RowSource {
public:
    HRESULT readRows(const std::u16string&, const std::u16string& select, size_t columns, olap::Rows& rows) override
    {
        ++reads;
        if (fail)
            return E_FAIL;
        rows.clear();
        for (const auto& row : columns == 3 ? time : other)
            rows.push_back(row);
        lastSelect = select;
        return S_OK;
    }
    // The rows are unsorted and 2020, Q1, 02 comes twice, so five rows make four months and nine
    // members in all.
    olap::Rows time = {{u"2021", u"Q1", u"01"}, {u"2020", u"Q2", u"04"}, {u"2020", u"Q1", u"02"},
        {u"2020", u"Q1", u"01"}, {u"2020", u"Q1", u"02"}};
    // The empty first field makes a member with no value, found below as "[]".
    olap::Rows other = {{u"", u"x"}, {u"A", u"y"}};
    std::u16string lastSelect;
    int reads = 0;
    bool fail = false;
};

std::u16string taken(BSTR text)
{
    // Takes over the BSTR: it is copied by its length and then freed, so a caller must not use the
    // pointer again before another call has filled it. Null gives an empty string.
    std::u16string out = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return out;
}

class OlapStandInMembersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the cube opens; TearDown removes it before the fixture's members are
        // destroyed.
        olap::InstallRowSource(&m_rows);
        olaptest::SalesCube::open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", m_cube, m_view);
        ASSERT_FALSE(HasFailure()) << "the sample cube opens on a query view";
    }
    void TearDown() override { olap::InstallRowSource(nullptr); }

    // Dimension `position` of orientation `index`.
    ComPtr<IOlapDimension> dimension(SHORT index, LONG position = 1)
    {
        ComPtr<IOlapOrientations> orientations;
        ComPtr<IOlapOrientation> orientation;
        ComPtr<IOlapDimensionList> list;
        ComPtr<IOlapDimension> found;
        VARIANT at;
        VariantInit(&at);
        // The orientation is asked for with a 16-bit number and the dimension with a 32-bit one;
        // neither owns anything, so the same variant is filled again without clearing.
        at.vt = VT_I2;
        at.iVal = index;
        EXPECT_EQ(m_view->getOrientations(orientations.out()), S_OK);
        EXPECT_EQ(orientations->getItem(at, orientation.out()), S_OK);
        EXPECT_EQ(orientation->getDimensions(list.out()), S_OK);
        at.vt = VT_I4;
        at.lVal = position;
        EXPECT_EQ(list->getItem(at, found.out()), S_OK);
        return found;
    }
    // The level of each selected member, in the selection's order.
    static std::vector<LONG> selectedLevels(IOlapSelection* selection)
    {
        ComPtr<IOlapSelectedMembers> selected;
        ComPtr<IOlapMemberCursor> cursor;
        selection->getSelectedMembers(selected.out());
        selected->getCursor(cursor.out());
        std::vector<LONG> out;
        // Starts as true so that a call that writes nothing ends the loop at once. The end is
        // asked for before a level is read, which also covers an empty selection.
        VARIANT_BOOL end = VARIANT_TRUE;
        for (cursor->isAtEnd(&end); !end; cursor->isAtEnd(&end)) {
            LONG level = -1;
            cursor->getLevelNumber(&level);
            out.push_back(level);
            LONG ignored = 0;
            cursor->moveNext(&ignored);
        }
        return out;
    }
    std::vector<std::u16string> identifiers(IOlapDimension* of)
    {
        ComPtr<IOlapMemberCollection> members;
        ComPtr<IOlapMemberList> list;
        EXPECT_EQ(of->getMembers(members.out()), S_OK);
        EXPECT_EQ(members->getMemberList(list.out()), S_OK);
        return listed(list.get());
    }
    // The members the dimension shows along its axis.
    std::vector<std::u16string> positions(IOlapDimension* of)
    {
        // Unlike identifiers, which lists the whole dimension, this asks the levels interface,
        // whose answer depends on the selection.
        auto levels = ComPtr<IOlapDimensionLevels>::query(of, IID_IOlapDimensionLevels);
        ComPtr<IOlapMemberList> list;
        EXPECT_TRUE(levels);
        EXPECT_EQ(levels->getPositionMembers(list.out()), S_OK);
        return listed(list.get());
    }
    static std::vector<std::u16string> listed(IOlapMemberList* list)
    {
        LONG count = 0;
        list->getCount(&count);
        std::vector<std::u16string> out;
        for (LONG i = 1; i <= count; ++i) {
            VARIANT at;
            VariantInit(&at);
            at.vt = VT_I4;
            at.lVal = i;
            ComPtr<IOlapMember> member;
            EXPECT_EQ(list->getItem(at, member.out()), S_OK);
            BSTR text = nullptr;
            member->getIdentifier(&text);
            out.push_back(taken(text));
        }
        return out;
    }

    // Declared before the COM pointers, so it is destroyed after them.
    FixedRows m_rows;
    ComPtr<IOlapCube> m_cube;
    ComPtr<IOlapView> m_view;
};

// An axis shows the selected members in the dimension's order, whatever
// the order they were selected in; nothing selected shows every member.
TEST_F(OlapStandInMembersTest, AnAxisShowsTheSelectedMembersInTheDimensionsOrder)
{
    ComPtr<IOlapDimension> time = dimension(2);
    ComPtr<IOlapSelection> selection;
    ASSERT_TRUE(time);
    ASSERT_EQ(time->getSelection(selection.out()), S_OK);
    EXPECT_EQ(positions(time.get()), identifiers(time.get())) << "nothing selected";
    ASSERT_EQ(selection->reset(), S_OK);
    EXPECT_EQ(positions(time.get()), (std::vector<std::u16string>{u"[2020]", u"[2021]"}));
    ASSERT_EQ(selection->clear(), S_OK);
    // [2021].[Q1] is added first and without its parent: the axis puts it after [2020] and shows
    // it though [2021] is not selected.
    for (const char16_t* name : {u"[2021].[Q1]", u"[2020]"}) {
        VARIANT named;
        VariantInit(&named);
        named.vt = VT_BSTR;
        named.bstrVal = SysAllocString(name);
        VARIANT missing;
        EXPECT_EQ(selection->addByName(named, &missing), S_OK);
        // Frees the string, which the variant owns, before the next name.
        VariantClear(&named);
    }
    EXPECT_EQ(positions(time.get()), (std::vector<std::u16string>{u"[2020]", u"[2021].[Q1]"}));
    EXPECT_EQ(olaptest::SelectedIdentifiers(time.get()), (std::vector<std::u16string>{u"[2021].[Q1]", u"[2020]"}))
        << "the cursor hands out the members in the order they were selected";
}

TEST_F(OlapStandInMembersTest, MembersFollowTheirParentsInTheOrderOfTheirValues)
{
    ComPtr<IOlapDimension> time = dimension(2);
    ASSERT_TRUE(time);
    EXPECT_EQ(identifiers(time.get()),
        (std::vector<std::u16string>{u"[2020]", u"[2020].[Q1]", u"[2020].[Q1].[01]", u"[2020].[Q1].[02]",
            u"[2020].[Q2]", u"[2020].[Q2].[04]", u"[2021]", u"[2021].[Q1]", u"[2021].[Q1].[01]"}));
    // The rows are read once, by the deepest level's query.
    EXPECT_EQ(identifiers(time.get()).size(), 9u);
    EXPECT_EQ(m_rows.reads, 1);
    // The fake ignores the order clause and hands its rows out unsorted, so the sorted members
    // above do not owe their order to the query. Three columns in the clause mean the query of the
    // month level.
    EXPECT_NE(m_rows.lastSelect.find(u"ORDER BY 1, 2, 3"), std::u16string::npos);

    ComPtr<IOlapMemberCollection> members;
    ASSERT_EQ(time->getMembers(members.out()), S_OK);
    ComPtr<IOlapMember> member;
    ASSERT_EQ(members->getMember(u"[2021].[Q1].[01]", member.out()), S_OK);
    const char16_t* expected[] = {u"[2021].[Q1].[01]", u"[2021].[Q1]", u"[2021]"};
    // The member moves itself: each stepUp turns the same object into its parent. The identifier
    // is read before the step, so the third step is tried at [2021], which has no parent.
    for (const char16_t* identifier : expected) {
        BSTR text = nullptr;
        member->getIdentifier(&text);
        EXPECT_EQ(taken(text), identifier);
        LONG ignored = 0;
        member->stepUp(&ignored);
    }
    // A top member stays where it is.
    BSTR text = nullptr;
    member->getIdentifier(&text);
    EXPECT_EQ(taken(text), u"[2021]");
    // A bare value finds the first member that has it.
    ASSERT_EQ(members->getMember(u"Q1", member.out()), S_OK);
    // Q1 stands under both years; the one of 2020 comes first in the dimension's order.
    member->getIdentifier(&text);
    EXPECT_EQ(taken(text), u"[2020].[Q1]");
    EXPECT_EQ(members->getMember(u"[1999]", member.out()), E_INVALIDARG);
    // A failed lookup leaves no member behind, although this pointer held [2020].[Q1] before.
    EXPECT_FALSE(member);
}

TEST_F(OlapStandInMembersTest, AnEmptyValueIsCaptionedAndReadFailuresPassOn)
{
    ComPtr<IOlapDimension> geography = dimension(1);
    ComPtr<IOlapMemberCollection> members;
    ASSERT_EQ(geography->getMembers(members.out()), S_OK);
    ComPtr<IOlapMember> member;
    ASSERT_EQ(members->getMember(u"[]", member.out()), S_OK);
    BSTR text = nullptr;
    member->getCaption(&text);
    // The caption replaces the empty value with a text, while the name keeps it empty.
    EXPECT_EQ(taken(text), u"(none)");
    member->getName(&text);
    EXPECT_EQ(taken(text), u"");

    // Product's members are read, and fail, on first use.
    m_rows.fail = true;
    ComPtr<IOlapDimension> product = dimension(3);
    // Getting the collection succeeds even now; the failure shows at the lookup, as the source's
    // own E_FAIL and not as the E_INVALIDARG of an unknown name.
    ASSERT_EQ(product->getMembers(members.out()), S_OK);
    EXPECT_EQ(members->getMember(u"A", member.out()), E_FAIL);
    ComPtr<IOlapSelection> selection;
    ASSERT_EQ(product->getSelection(selection.out()), S_OK);
    EXPECT_EQ(selection->selectAll(), E_FAIL);
}

TEST_F(OlapStandInMembersTest, SelectionsExpandCollapseAndTakeMembersOnce)
{
    ComPtr<IOlapDimension> time = dimension(2);
    ComPtr<IOlapSelection> selection;
    ASSERT_EQ(time->getSelection(selection.out()), S_OK);
    // Reads the selection afresh on each call; levels count from 0, so [2020] is 0 and its
    // quarters are 1.
    const auto levels = [&] { return selectedLevels(selection.get()); };
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocString(u"[2020]");
    VARIANT missing;
    ASSERT_EQ(selection->addByName(name, &missing), S_OK);
    // VT_EMPTY says the name was found; an unknown one, as with [1999] below, still returns S_OK
    // and puts a string here.
    EXPECT_EQ(missing.vt, VT_EMPTY);
    ASSERT_EQ(selection->addByName(name, &missing), S_OK);
    EXPECT_EQ(levels(), (std::vector<LONG>{0}));
    // The last argument picks the direction: 1 adds the two quarters of 2020, giving 0, 1, 1, and
    // -1 takes them out again.
    ASSERT_EQ(selection->expand(name, -1, 1), S_OK);
    EXPECT_EQ(levels(), (std::vector<LONG>{0, 1, 1}));
    ASSERT_EQ(selection->expand(name, -1, -1), S_OK);
    EXPECT_EQ(levels(), (std::vector<LONG>{0}));
    VariantClear(&name);
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocString(u"[1999]");
    ASSERT_EQ(selection->addByName(name, &missing), S_OK);
    EXPECT_EQ(missing.vt, VT_BSTR);
    VariantClear(&missing);
    VariantClear(&name);

    // A related set of a member joins the selection; a member of another
    // dimension does not.
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMember> month;
    ComPtr<IUnknown> set;
    ASSERT_EQ(time->getMembers(members.out()), S_OK);
    ASSERT_EQ(members->getMember(u"[2021].[Q1].[01]", month.out()), S_OK);
    ASSERT_EQ(month->getRelatedSet(1, set.out()), S_OK);
    VARIANT added;
    VariantInit(&added);
    added.vt = VT_UNKNOWN;
    // Borrowed from set, so this variant is not cleared; further down it is pointed at a single
    // member the same way.
    added.punkVal = set.get();
    ASSERT_EQ(selection->add(added), S_OK);
    // [1999] added nothing: the list is still [2020], now followed by one month from the related
    // set.
    EXPECT_EQ(levels(), (std::vector<LONG>{0, 2}));
    ComPtr<IOlapMemberCollection> otherMembers;
    ComPtr<IOlapMember> other;
    ASSERT_EQ(dimension(1)->getMembers(otherMembers.out()), S_OK);
    ASSERT_EQ(otherMembers->getMember(u"A", other.out()), S_OK);
    added.punkVal = other.get();
    // A sits in the dimension of orientation 1, so neither Time's selection nor its current member
    // takes it.
    EXPECT_EQ(selection->add(added), E_INVALIDARG);
    EXPECT_EQ(time->setCurrentMember(other.get()), E_INVALIDARG);
    ASSERT_EQ(time->setCurrentMember(month.get()), S_OK);
    ComPtr<IOlapMember> current;
    ASSERT_EQ(time->getCurrentMember(current.out()), S_OK);
    BSTR text = nullptr;
    current->getIdentifier(&text);
    EXPECT_EQ(taken(text), u"[2021].[Q1].[01]");
    ASSERT_EQ(selection->clear(), S_OK);
    EXPECT_TRUE(levels().empty());
}

// A reset collapses the selection to the top members; each drill selects
// the children of the selected members of one level, beside them.
TEST_F(OlapStandInMembersTest, ResetCollapsesToTheTopAndDrillsGoDownOneLevelAtATime)
{
    ComPtr<IOlapDimension> time = dimension(2);
    ComPtr<IOlapSelection> selection;
    ASSERT_EQ(time->getSelection(selection.out()), S_OK);
    // Counts the selected members by level: index 0 years, 1 quarters, 2 months. EXPECT does not
    // stop the test, so the second check of the range keeps a bad level from indexing outside the
    // three counts.
    const auto perLevel = [&] {
        std::vector<int> counts(3);
        for (LONG level : selectedLevels(selection.get())) {
            EXPECT_TRUE(level >= 0 && level < 3) << level;
            if (level >= 0 && level < 3)
                ++counts[static_cast<size_t>(level)];
        }
        return counts;
    };
    // The rows hold 2020 (Q1 with 01 and 02, Q2 with 04) and 2021 (Q1 with 01).
    ASSERT_EQ(selection->selectAll(), S_OK);
    // Everything is selected beforehand, so the reset has to drop quarters and months and not
    // merely add the two years.
    ASSERT_EQ(selection->reset(), S_OK);
    EXPECT_EQ(perLevel(), (std::vector<int>{2, 0, 0}));
    ASSERT_EQ(selection->drillDown(1), S_OK);
    EXPECT_EQ(perLevel(), (std::vector<int>{2, 0, 0})) << "no quarter is selected to drill";
    ASSERT_EQ(selection->drillDown(0), S_OK);
    // The three quarters are Q1 and Q2 of 2020 and Q1 of 2021; the two years stay selected.
    EXPECT_EQ(perLevel(), (std::vector<int>{2, 3, 0}));
    ASSERT_EQ(selection->drillDown(0), S_OK);
    EXPECT_EQ(perLevel(), (std::vector<int>{2, 3, 0})) << "a member is selected once";
    ASSERT_EQ(selection->drillDown(1), S_OK);
    // Four months: 01, 02 and 04 of 2020 and 01 of 2021.
    EXPECT_EQ(perLevel(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(selection->drillDown(-1), E_INVALIDARG);
    ASSERT_EQ(selection->reset(), S_OK);
    EXPECT_EQ(perLevel(), (std::vector<int>{2, 0, 0}));
    m_rows.fail = true;
    ComPtr<IOlapDimension> product = dimension(3);
    ComPtr<IOlapSelection> failing;
    ASSERT_EQ(product->getSelection(failing.out()), S_OK);
    EXPECT_EQ(failing->reset(), E_FAIL) << "members that cannot be read fail the reset";
    EXPECT_EQ(failing->drillDown(0), E_FAIL);
}

} // namespace
