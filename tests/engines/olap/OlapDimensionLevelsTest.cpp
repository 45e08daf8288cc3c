// A dimension of the stand-in's view opened to a level: its positions are
// the members of that level, and the cell set sums each position over the
// facts below it; an axis without dimensions is one position.
#include "engines/olap/IOlapCellSet.h"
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

// Time's members, and the facts of a cell query on Time alone (its three
// levels and the measure).
class TimeFacts final : public olap::RowSource {
public:
    // The column count alone tells the queries apart: 3 is Time's year, quarter and month, 4 adds
    // the measure, and another width gets one row of two fields. Measures are text like the rest,
    // so "10" has to come out of the cell set as the number 10.
    HRESULT readRows(const std::u16string&, const std::u16string&, size_t columns, olap::Rows& rows) override
    {
        if (columns == 3)
            rows = {{u"2020", u"Q1", u"01"}, {u"2020", u"Q2", u"04"}, {u"2021", u"Q1", u"02"}};
        else if (columns == 4)
            rows = {{u"2020", u"Q1", u"01", u"10"}, {u"2020", u"Q2", u"04", u"5"}, {u"2021", u"Q1", u"02", u"7"}};
        else
            rows = {{u"France", u"Paris"}};
        return S_OK;
    }
};

// Holds a plain number, so nothing has to be cleared after use.
VARIANT numberVariant(LONG number)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = number;
    return at;
}

std::u16string captionOf(IOlapMember* member)
{
    // The BSTR belongs to the caller and is freed once copied; a null one counts as an empty
    // caption.
    BSTR text = nullptr;
    EXPECT_EQ(member->getCaption(&text), S_OK);
    std::u16string out = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return out;
}

class OlapDimensionLevelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The source goes in before the cube opens, and TearDown takes it out again because it
        // points at a member of this fixture.
        olap::InstallRowSource(&m_rows);
        olaptest::SalesCube::open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", m_cube, m_view);
        // A fatal assertion in a called helper ends that helper and not the setup, so failures are
        // asked for here.
        ASSERT_FALSE(HasFailure()) << "the sample cube opens on a query view";
        // Time alone on the rows; Geography goes to the slicer.
        ComPtr<IOlapDimension> geography = axisDimension(1);
        ASSERT_TRUE(geography);
        VARIANT moved;
        VariantInit(&moved);
        moved.vt = VT_UNKNOWN;
        // Borrowed from geography without a reference of its own, so this variant must not be
        // cleared.
        moved.punkVal = geography.get();
        ASSERT_EQ(m_view->moveDimension(moved, numberVariant(3), -1), S_OK);
        ComPtr<IOlapDimension> time = axisDimension(2);
        ASSERT_TRUE(time);
        m_time = ComPtr<IOlapDimensionLevels>::query(time.get(), IID_IOlapDimensionLevels);
        ASSERT_TRUE(m_time);
    }
    void TearDown() override { olap::InstallRowSource(nullptr); }

    // The first dimension of orientation `index`; none when it has none.
    ComPtr<IOlapDimension> axisDimension(LONG index)
    {
        ComPtr<IOlapOrientations> orientations;
        ComPtr<IOlapOrientation> orientation;
        ComPtr<IOlapDimensionList> list;
        ComPtr<IOlapDimension> found;
        LONG count = 0;
        EXPECT_EQ(m_view->getOrientations(orientations.out()), S_OK);
        EXPECT_EQ(orientations->getItem(numberVariant(index), orientation.out()), S_OK);
        EXPECT_EQ(orientation->getDimensions(list.out()), S_OK);
        EXPECT_EQ(list->getCount(&count), S_OK);
        // An empty orientation gives a null pointer without asking for item 1; the lists count
        // from 1.
        if (count > 0) {
            EXPECT_EQ(list->getItem(numberVariant(1), found.out()), S_OK);
        }
        return found;
    }
    std::vector<std::u16string> positionCaptions()
    {
        ComPtr<IOlapMemberList> members;
        EXPECT_EQ(m_time->getPositionMembers(members.out()), S_OK);
        LONG count = 0;
        EXPECT_EQ(members->getCount(&count), S_OK);
        std::vector<std::u16string> captions;
        for (LONG i = 1; i <= count; ++i) {
            ComPtr<IOlapMember> member;
            EXPECT_EQ(members->getItem(numberVariant(i), member.out()), S_OK);
            captions.push_back(captionOf(member.get()));
        }
        return captions;
    }
    // The cell set's rows and columns and its values in ordinal order
    // (-1 for a null cell).
    void cells(LONG& rows, LONG& columns, std::vector<double>& values)
    {
        // A new cell set is opened on each call, so it takes the level that is open at that
        // moment. Orientation 2 gives the rows and 1 the columns. The results go out through
        // references because a fatal assertion needs a function that returns void.
        ComPtr<IOlapCellSet> set;
        ASSERT_EQ(CreateOlapComponentObject(CLSID_OlapCellSet, CLSCTX_INPROC_SERVER, IID_IOlapCellSet,
                      reinterpret_cast<void**>(set.out())),
            S_OK);
        ASSERT_EQ(set->open(m_view.get()), S_OK);
        ASSERT_EQ(set->getPositionCount(2, &rows), S_OK);
        ASSERT_EQ(set->getPositionCount(1, &columns), S_OK);
        ComPtr<IOlapCellEnumerator> enumerator;
        ASSERT_EQ(set->getCells(enumerator.out()), S_OK);
        VARIANT_BOOL end = VARIANT_FALSE;
        values.clear();
        while (enumerator->isAtEnd(&end) == S_OK && end == VARIANT_FALSE) {
            VARIANT value;
            VariantInit(&value);
            ASSERT_EQ(enumerator->getValue(&value), S_OK);
            // The facts are all positive, so -1 cannot be mistaken for a sum.
            values.push_back(value.vt == VT_R8 ? value.dblVal : -1.0);
            ASSERT_EQ(enumerator->moveNext(), S_OK);
        }
    }

    // Declared first and so destroyed last, after the objects that may still refer to it.
    TimeFacts m_rows;
    ComPtr<IOlapCube> m_cube;
    ComPtr<IOlapView> m_view;
    ComPtr<IOlapDimensionLevels> m_time;
};

TEST_F(OlapDimensionLevelsTest, AnOpenedLevelIsThePositionsAndTheirSums)
{
    struct Case {
        LONG level;
        std::vector<std::u16string> captions;
        std::vector<double> sums;
    };
    // Level 0 shows the whole tree, parents before children: 2020 is 10 + 5 = 15, then its Q1 with
    // 10 and month 01 with 10. A level from 1 to 3 shows that depth alone. At level 2 the Q1 of
    // 2020 and the Q1 of 2021 stay two positions, 10 and 7, and are not merged into 17.
    const Case cases[] = {
        {0, {u"2020", u"Q1", u"01", u"Q2", u"04", u"2021", u"Q1", u"02"}, {15, 10, 10, 5, 5, 7, 7, 7}},
        {1, {u"2020", u"2021"}, {15, 7}},
        {2, {u"Q1", u"Q2", u"Q1"}, {10, 5, 7}},
        {3, {u"01", u"04", u"02"}, {10, 5, 7}},
    };
    for (const Case& each : cases) {
        ASSERT_EQ(m_time->openToLevel(each.level), S_OK) << each.level;
        // Starts at a value no level has, so a result that was not written shows.
        LONG opened = -1;
        ASSERT_EQ(m_time->getOpenedLevel(&opened), S_OK);
        EXPECT_EQ(opened, each.level);
        EXPECT_EQ(positionCaptions(), each.captions) << each.level;
        LONG rows = 0;
        LONG columns = 0;
        std::vector<double> values;
        cells(rows, columns, values);
        EXPECT_EQ(rows, static_cast<LONG>(each.captions.size())) << each.level;
        EXPECT_EQ(columns, 1) << "the empty column axis is one position";
        EXPECT_EQ(values, each.sums) << each.level;
    }
}

TEST_F(OlapDimensionLevelsTest, ALevelOutsideTheDimensionIsRefused)
{
    // Level 2 is opened first so that a refused call has something to disturb; -1 and 4 lie just
    // outside the accepted 0 to 3.
    ASSERT_EQ(m_time->openToLevel(2), S_OK);
    for (LONG level : {-1L, 4L, 100L})
        EXPECT_EQ(m_time->openToLevel(level), E_INVALIDARG) << level;
    LONG opened = 0;
    ASSERT_EQ(m_time->getOpenedLevel(&opened), S_OK);
    EXPECT_EQ(opened, 2) << "a refused level changes nothing";
    EXPECT_EQ(m_time->getOpenedLevel(nullptr), E_POINTER);
    EXPECT_EQ(m_time->getPositionMembers(nullptr), E_POINTER);
}

} // namespace
