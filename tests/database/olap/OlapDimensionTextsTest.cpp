/*
 * Checks how dimensions, levels and members of an OLAP view are found, shown as text and selected.
 * Most tests take a view of the cube and look up its dimensions by name, and some attach a second
 * view, the grid, on top of it. Both views then hold their own object for a dimension, and names
 * link the two. Display modes are stored on a dimension and read back before a text is built.
 * Calls that take the undo manager open a scope on it, and the scopes must close innermost first.
 */
#include "database/olap/OlapDimensionTexts.h"

#include "database/olap/OlapMemberTexts.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapUndoScope.h"
#include "engines/olap/IOlapDimensionLevels.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/olap/OlapStandInFixture.h"

#include <vector>

namespace {

// Each test has to fill m_view before it calls dimensionNamed, which searches that view and no
// other. The undo manager comes from the base fixture.
class OlapDimensionTextsTest : public olaptest::OlapStandInTest {
protected:
    // A name that is not found is no failure: the status is still Ok and the returned pointer is
    // empty, so callers check the pointer.
    ComPtr<IOlapDimension> dimensionNamed(const char16_t* name)
    {
        ComPtr<IOlapDimension> found;
        EXPECT_EQ(FindOlapViewDimension(m_view.get(), CString(name), found), Status::Ok);
        return found;
    }
    // Takes the getter as a pointer to member, so one helper reads every counter. The result stays
    // at -1 if the getter writes nothing.
    LONG counter(HRESULT (IOlapUndoManager::*read)(LONG*))
    {
        LONG value = -1;
        ((*m_undo).*read)(&value);
        return value;
    }
    // The member of `dimension` at `path`, as an axis shows it.
    static ComPtr<IOlapAxisMember> axisMember(IOlapDimension* dimension, const char16_t* path)
    {
        ComPtr<IOlapMemberCollection> members;
        ComPtr<IOlapMember> member;
        EXPECT_EQ(dimension->getMembers(members.out()), S_OK);
        EXPECT_EQ(members->getMember(path, member.out()), S_OK);
        // A member that was not found gives an empty pointer instead of a query on null.
        return member ? ComPtr<IOlapAxisMember>::query(member.get(), IID_IOlapAxisMember) : ComPtr<IOlapAxisMember>();
    }
    // Position 1 is the front of an orientation, and the tests pass -1 when the place on the
    // slicer does not matter.
    static void moveTo(IOlapView* view, IOlapDimension* dimension, SHORT orientation, LONG position)
    {
        VARIANT moved;
        VariantInit(&moved);
        moved.vt = VT_UNKNOWN;
        // The variant only borrows the pointer: no reference is added and the variant is never
        // cleared. Clearing it would release a reference that the caller still holds.
        moved.punkVal = dimension;
        VARIANT where;
        VariantInit(&where);
        where.vt = VT_I2;
        where.iVal = orientation;
        ASSERT_EQ(view->moveDimension(moved, where, position), S_OK);
    }
    // The names of the levels in `list`, top first.
    static std::vector<CString> levelNames(IOlapLevelList* list)
    {
        std::vector<CString> names;
        LONG count = 0;
        EXPECT_EQ(list->getCount(&count), S_OK);
        // Items are counted from 1 but level numbers from 0, so item 1 must report number 0.
        // Mixing the two would shift the names by one level.
        for (LONG i = 1; i <= count; ++i) {
            VARIANT at;
            VariantInit(&at);
            at.vt = VT_I4;
            at.lVal = i;
            ComPtr<IOlapLevel> level;
            EXPECT_EQ(list->getItem(at, level.out()), S_OK);
            BSTR name = nullptr;
            LONG number = -1;
            EXPECT_EQ(level->getNumber(&number), S_OK);
            EXPECT_EQ(number, i - 1);
            EXPECT_EQ(level->getName(&name), S_OK);
            // The name is copied into the list before its BSTR is freed. A null name becomes an
            // empty text, and SysFreeString accepts null.
            names.emplace_back(name ? name : u"");
            SysFreeString(name);
        }
        return names;
    }
    ComPtr<IOlapView> m_view = ComPtr<IOlapView>();
};

TEST_F(OlapDimensionTextsTest, TheFirstRowDimensionGivesItsLevelsAsTheCubeDescribesThem)
{
    m_view = cubeView();
    ComPtr<IOlapLevelList> levels;
    ASSERT_EQ(GetFirstRowDimensionObject(m_view.get(), levels), Status::Ok);
    ASSERT_TRUE(levels);
    // Time is the first dimension on the rows of a new cube view, so its three levels are
    // expected.
    EXPECT_EQ(levelNames(levels.get()), (std::vector<CString>{u"Year", u"Quarter", u"Month"}));

    // Geography put before Time on the rows comes first.
    moveTo(m_view.get(), dimensionNamed(u"Geography").get(), OlapRows, 1);
    // The same output pointer is used again, so an earlier result must be replaced by the new
    // list.
    ASSERT_EQ(GetFirstRowDimensionObject(m_view.get(), levels), Status::Ok);
    EXPECT_EQ(levelNames(levels.get()), (std::vector<CString>{u"Country", u"City"}));

    // A view over the grid's view answers for its own rows.
    ComPtr<IOlapView> grid = newView();
    ASSERT_EQ(AttachOlapViewSource(m_view.get(), grid.get()), Status::Ok);
    ASSERT_EQ(GetFirstRowDimensionObject(grid.get(), levels), Status::Ok);
    // Two levels mean Geography, which the grid has taken over as first on the rows from the view
    // below. Time would give three.
    EXPECT_EQ(levelNames(levels.get()).size(), 2u);

    // Rows left empty, and no view at all, are a failed read.
    for (const char16_t* name : {u"Geography", u"Time"})
        moveTo(m_view.get(), dimensionNamed(name).get(), OlapSlicer, -1);
    // Both row dimensions have gone to the slicer, so there is no first one to read. This is
    // reported as an error, and the error is cleared so that the null view is tried from a fresh
    // state.
    EXPECT_EQ(GetFirstRowDimensionObject(m_view.get(), levels), OlapStatus::MetaDataFailed);
    EXPECT_TRUE(GetCurrentError());
    ClearCurrentError();
    EXPECT_EQ(GetFirstRowDimensionObject(nullptr, levels), OlapStatus::MetaDataFailed);
}

TEST_F(OlapDimensionTextsTest, AxisMembersShowTheTextsTheirDimensionsModeChooses)
{
    m_view = cubeView();
    ComPtr<IOlapDimension> time = dimensionNamed(u"Time");
    ASSERT_TRUE(time);
    ComPtr<IOlapAxisMember> member = axisMember(time.get(), u"[2020].[Q2]");
    ASSERT_TRUE(member);
    struct Case {
        const char16_t* setting;
        bool captionDefault;
        const char16_t* expected;
    };
    // Mode 2 shows the caption and mode 4 the unique name, whatever the default says. The default
    // counts only when the attribute or the whole setting is missing or empty, as the pairs with
    // true and false show.
    const Case cases[] = {
        {u"<AxisInfo MemberDisplayValue=\"2\"/>", false, u"Q2"},
        {u"<AxisInfo MemberDisplayValue=\"4\"/>", true, u"[Time].[2020].[Q2]"},
        // A missing or empty mode keeps the default: the caption or the unique name.
        {u"<AxisInfo/>", true, u"Q2"},
        {u"<AxisInfo/>", false, u"[Time].[2020].[Q2]"},
        {u"<AxisInfo MemberDisplayValue=\"\"/>", false, u"[Time].[2020].[Q2]"},
        {u"", true, u"Q2"},
        // A mode of no meaning leaves the text.
        {u"<AxisInfo MemberDisplayValue=\"5\"/>", true, u"kept"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(time->setDisplaySettings(c.setting), S_OK);
        int32_t mode = 0;
        GetDimensionDisplayMode(time.get(), mode, c.captionDefault);
        // Preset so that mode 5 can be seen to write nothing. The call still returns Ok then, so
        // the status alone does not tell whether a text was given.
        CString text(u"kept");
        EXPECT_EQ(GetAxisMemberDisplayText(member.get(), mode, text), Status::Ok);
        EXPECT_EQ(text, c.expected) << CString(c.setting).ToUtf8();
    }
    // Both texts, the caption first; a year's name is its value.
    SetDimensionDisplayMode(time.get(), 3);
    CString text;
    // The mode is passed directly here, so the dimension's setting plays no part. The second half
    // is the short name, not the unique name with its brackets.
    EXPECT_EQ(GetAxisMemberDisplayText(axisMember(time.get(), u"[2021]").get(), OlapDisplayCaptionAndName, text),
        Status::Ok);
    EXPECT_EQ(text, u"2021 : 2021");
    EXPECT_EQ(GetAxisMemberDisplayText(nullptr, 1, text), Status::NotSupported);
    ClearCurrentError();
}

TEST_F(OlapDimensionTextsTest, AnAxisMemberShowsAsTheGridsOwnDimensionSays)
{
    m_view = cubeView();
    ComPtr<IOlapView> grid = newView();
    ASSERT_EQ(AttachOlapViewSource(m_view.get(), grid.get()), Status::Ok);
    // Time exists twice now, once in each view. Giving the two different modes, caption below and
    // unique name in the grid, makes the text show which of them was read.
    ComPtr<IOlapDimension> below = dimensionNamed(u"Time");
    ComPtr<IOlapDimension> own;
    ASSERT_EQ(FindOlapViewDimension(grid.get(), CString(u"Time"), own), Status::Ok);
    ASSERT_TRUE(own);
    SetDimensionDisplayMode(below.get(), 2);
    SetDimensionDisplayMode(own.get(), 4);
    ComPtr<IOlapAxisMember> member = axisMember(below.get(), u"[2020].[Q2]");
    struct Case {
        IOlapDimension* dimension;
        IOlapView* gridView;
        const char16_t* expected;
    };
    // Whichever view's dimension is given, the grid's mode decides; the
    // view below shows by its own when it is the grid.
    const Case cases[] = {{below.get(), grid.get(), u"[Time].[2020].[Q2]"},
        {own.get(), grid.get(), u"[Time].[2020].[Q2]"}, {below.get(), m_view.get(), u"Q2"}};
    // The member comes from the dimension below in each case. Only the view passed as the grid
    // changes the result: the unique name for the grid, "Q2" when the lower view takes that role.
    for (const Case& c : cases) {
        CString text;
        EXPECT_EQ(GetAxisMemberDisplayTextForGrid(c.dimension, member.get(), text, c.gridView, true), Status::Ok);
        EXPECT_EQ(text, c.expected);
    }
    CString text(u"kept");
    // Without a dimension the call fails before it writes, so the former text survives.
    EXPECT_EQ(GetAxisMemberDisplayTextForGrid(nullptr, member.get(), text, grid.get(), true),
        OlapStatus::OpenCubeFailed);
    EXPECT_EQ(text, u"kept");
    ClearCurrentError();
}

TEST_F(OlapDimensionTextsTest, DimensionsAreFoundByEitherDescriptorTextOnEveryOrientation)
{
    m_view = cubeView();
    struct Case {
        const char16_t* name;
        const char16_t* text1;
    };
    // Time on the rows, Geography on the columns, Product on the slicer.
    const Case cases[] = {{u"Time", u"Time"}, {u"[Geography]", u"Geography"}, {u"Product", u"Product"}};
    // The first text is the plain name and the second the same name in brackets. A search accepts
    // either: "[Geography]" finds the dimension whose first text is "Geography".
    for (const Case& c : cases) {
        ComPtr<IOlapDimension> found = dimensionNamed(c.name);
        ASSERT_TRUE(found) << CString(c.name).ToUtf8();
        CString text;
        EXPECT_EQ(GetOlapObjectText1(found.get(), text), Status::Ok);
        EXPECT_EQ(text, c.text1);
        CString other;
        EXPECT_EQ(GetOlapObjectText2(found.get(), other), Status::Ok);
        EXPECT_EQ(other, CString(u"[") + text + u"]");
        EXPECT_EQ(GetOlapSubobjectText(found.get(), other), Status::Ok);
        EXPECT_EQ(other, text);
    }
    // Case matters, so "time" does not find "Time". Neither miss leaves an error behind, which
    // lets callers search for a name that may be absent.
    EXPECT_FALSE(dimensionNamed(u"time"));
    EXPECT_FALSE(dimensionNamed(u"Nothing"));
    EXPECT_FALSE(GetCurrentError());
    const struct {
        ComPtr<IOlapDimensionList> list;
        const char16_t* first;
    } lists[] = {{GetOlapRowDimensionList(m_view.get()), u"Time"},
        {GetOlapColumnDimensionList(m_view.get()), u"Geography"}};
    for (const auto& entry : lists) {
        ASSERT_TRUE(entry.list);
        ComPtr<IOlapDimension> first;
        // Searches one orientation's list directly, where the earlier lookups went through the
        // whole view.
        EXPECT_EQ(FindOlapDimensionInList(CString(entry.first), entry.list.get(), first), Status::Ok);
        EXPECT_TRUE(first);
    }
    // A null view gives an empty list pointer, while an orientation number outside the known ones
    // is a reported failure.
    EXPECT_FALSE(GetOlapRowDimensionList(nullptr));
    ComPtr<IOlapOrientation> orientation;
    EXPECT_EQ(GetOlapOrientation(m_view.get(), 4, orientation), OlapStatus::MetaDataFailed);
}

TEST_F(OlapDimensionTextsTest, DimensionsMapToTheGridViewByName)
{
    m_view = cubeView();
    ComPtr<IOlapView> grid = newView();
    ASSERT_EQ(AttachOlapViewSource(m_view.get(), grid.get()), Status::Ok);
    ComPtr<IOlapDimension> own;
    ASSERT_EQ(FindOlapViewDimension(grid.get(), CString(u"Product"), own), Status::Ok);
    ComPtr<IOlapDimension> mapped;
    // A dimension that already belongs to the grid maps to itself.
    ASSERT_EQ(MapDimensionToGridView(grid.get(), own.get(), mapped), Status::Ok);
    EXPECT_EQ(mapped.get(), own.get());
    ComPtr<IOlapDimension> below = dimensionNamed(u"Product");
    // The dimension below is another object with the same name, so the grid's own object has to
    // come back. Comparing pointers proves this where comparing names could not.
    ASSERT_EQ(MapDimensionToGridView(grid.get(), below.get(), mapped), Status::Ok);
    EXPECT_EQ(mapped.get(), own.get());
    // Moving a dimension changes where it is found, not what it is.
    VARIANT dimension;
    VariantInit(&dimension);
    dimension.vt = VT_UNKNOWN;
    // Borrowed without an added reference, so the variant must not be cleared.
    dimension.punkVal = own.get();
    VARIANT orientation;
    VariantInit(&orientation);
    orientation.vt = VT_I2;
    orientation.iVal = OlapRows;
    ASSERT_EQ(grid->moveDimension(dimension, orientation, 1), S_OK);
    ComPtr<IOlapDimension> first;
    // The list is a temporary that lives until the call has ended, which is as long as its raw
    // pointer is used.
    ASSERT_EQ(FindOlapDimensionInList(CString(u"Product"), GetOlapRowDimensionList(grid.get()).get(), first),
        Status::Ok);
    EXPECT_EQ(first.get(), own.get());
}

TEST_F(OlapDimensionTextsTest, LevelsAncestorsAndTextsOfMembers)
{
    m_view = cubeView();
    ComPtr<IOlapDimension> time = dimensionNamed(u"Time");
    ASSERT_TRUE(time);
    struct Case {
        const char16_t* member;
        int32_t level;
    };
    // The level is the number of path parts less one: "[2020].[Q2].[05]" has three parts and is on
    // level 2.
    const Case cases[] = {{u"[2020]", 0}, {u"[2020].[Q2]", 1}, {u"[2020].[Q2].[05]", 2}};
    for (const Case& c : cases) {
        int32_t level = -1;
        EXPECT_EQ(GetMemberLevelNumber(time.get(), CString(c.member), level, m_undo.get()), Status::Ok);
        EXPECT_EQ(level, c.level) << CString(c.member).ToUtf8();
    }
    CString text(u"unchanged");
    CString identifier(u"unchanged");
    // Climbs from the month on level 2 to level 0 and returns the year both as its shown text,
    // "2020", and as its identifier, "[2020]".
    EXPECT_EQ(GetAncestorDisplayText(time.get(), m_undo.get(), CString(u"[2020].[Q2].[05]"), 0, text, identifier),
        Status::Ok);
    EXPECT_EQ(text, u"2020");
    EXPECT_EQ(identifier, u"[2020]");
    // Below the member's own level: unreported 14596, outputs unchanged.
    ClearCurrentError();
    CString kept(u"kept");
    // "[Q2]" is on level 1, so it has no ancestor on level 2.
    EXPECT_EQ(GetAncestorDisplayText(time.get(), m_undo.get(), CString(u"[2020].[Q2]"), 2, kept, identifier),
        Status::NotSupported);
    EXPECT_EQ(kept, u"kept");
    EXPECT_FALSE(GetCurrentError());
    int32_t level = 0;
    // A member that does not exist is a failed read, unlike a dimension that is not found.
    EXPECT_EQ(GetMemberLevelNumber(time.get(), CString(u"[1800]"), level, m_undo.get()), OlapStatus::MetaDataFailed);
    ClearCurrentError();

    // Display modes through the dimension's setting.
    SetDimensionDisplayMode(time.get(), 3);
    int32_t mode = 0;
    GetDimensionDisplayMode(time.get(), mode, false);
    EXPECT_EQ(mode, 3);
    // The last argument asks for the caption by default, but the stored mode 3 takes precedence
    // and both texts appear.
    EXPECT_EQ(GetMemberDisplayTextByName(time.get(), CString(u"[2020].[Q2]"), text, true), Status::Ok);
    EXPECT_EQ(text, u"Q2 : Q2");
    SetDimensionDisplayMode(time.get(), 4);
    EXPECT_EQ(GetMemberDisplayTextByName(time.get(), CString(u"[2020].[Q2]"), text, true), Status::Ok);
    // Here the name is the one passed in, without the "[Time]" in front that the text of an axis
    // member carries.
    EXPECT_EQ(text, u"[2020].[Q2]");
    // Every scope was closed, none left open.
    EXPECT_EQ(counter(&IOlapUndoManager::getOpenCount), 0);
    // A lower bound, so that an added scope inside one of the calls does not break the test. It
    // shows that scopes were really opened and that the zero before it is no accident.
    EXPECT_GE(counter(&IOlapUndoManager::getClosedCount), 4);
    // A scope cannot be opened without a manager, and the lookup gives up with that error even
    // though the member exists.
    EXPECT_EQ(GetMemberLevelNumber(time.get(), CString(u"[2020]"), level, nullptr), OlapStatus::UndoFailed);
}

TEST_F(OlapDimensionTextsTest, SelectionsAndTheirLevelRange)
{
    m_view = cubeView();
    ComPtr<IOlapDimension> time = dimensionNamed(u"Time");
    ASSERT_TRUE(time);
    int32_t lowest = -1;
    int32_t highest = -1;
    // The selection a new view starts with lies wholly on level 0, so both ends of the range are
    // 0.
    EXPECT_EQ(GetSelectedLevelRange(time.get(), lowest, highest, m_undo.get()), Status::Ok);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 0);

    struct Case {
        std::vector<const char16_t*> members;
        int32_t lowest;
        int32_t highest;
    };
    // The first case has levels 1, 2 and 1, which gives 1 to 2. The last two hold the same members
    // in opposite order, so the range cannot depend on which was selected first.
    const Case cases[] = {{{u"[2020].[Q1]", u"[2020].[Q1].[03]", u"[2021].[Q3]"}, 1, 2},
        {{u"[2020]", u"[2021].[Q2].[04]"}, 0, 2}, {{u"[2021].[Q2].[04]", u"[2020]"}, 0, 2}};
    for (const Case& c : cases) {
        // Replaces the selection instead of adding to it. If the starting member on level 0
        // stayed, the first case could not have 1 as its lowest level.
        SelectSingleMember(time.get(), CString(c.members.front()));
        ComPtr<IOlapSelection> selection;
        ASSERT_EQ(time->getSelection(selection.out()), S_OK);
        // Starts at 1 because the first member is already selected.
        for (size_t i = 1; i < c.members.size(); ++i) {
            VARIANT name;
            VariantInit(&name);
            name.vt = VT_BSTR;
            name.bstrVal = SysAllocString(c.members[i]);
            VARIANT missing;
            ASSERT_EQ(selection->addByName(name, &missing), S_OK);
            // An empty variant here means that the name was found and added. A misspelled path
            // would otherwise make the range wrong without a hint.
            EXPECT_EQ(missing.vt, VT_EMPTY);
            // Frees the string made for this round, which the selection no longer needs once the
            // call has returned.
            VariantClear(&name);
        }
        EXPECT_EQ(GetSelectedLevelRange(time.get(), lowest, highest, m_undo.get()), Status::Ok);
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
    }

    // The whole member list but one, and one member by position.
    ComPtr<IOlapDimension> product = dimensionNamed(u"Product");
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> list;
    ASSERT_EQ(product->getMembers(members.out()), S_OK);
    ASSERT_EQ(members->getMemberList(list.out()), S_OK);
    LONG count = 0;
    list->getCount(&count);
    // Leaving one out must still leave several, and position 2 is used further down, so a very
    // short list would prove little.
    ASSERT_GT(count, 2);
    ASSERT_EQ(SelectMemberListExcept(product.get(), 1), Status::Ok);
    ComPtr<IOlapSelection> selection;
    ASSERT_EQ(product->getSelection(selection.out()), S_OK);
    ComPtr<IOlapSelectedMembers> selected;
    ComPtr<IOlapMemberCursor> cursor;
    // Counts by walking a cursor, fetched anew on each call so that it starts at the front of the
    // present selection.
    const auto selectedCount = [&] {
        selection->getSelectedMembers(selected.out());
        selected->getCursor(cursor.out());
        LONG n = 0;
        // Starts as true, so the loop ends at once if the first isAtEnd writes nothing.
        VARIANT_BOOL end = VARIANT_TRUE;
        for (cursor->isAtEnd(&end); !end; cursor->isAtEnd(&end)) {
            LONG ignored = 0;
            cursor->moveNext(&ignored);
            ++n;
        }
        return n;
    };
    // Only the member at position 1 is missing from the selection.
    EXPECT_EQ(selectedCount(), count - 1);
    selection->clear();
    // The selection is emptied first, so what is counted next comes from this call alone. A
    // position one past the end is accepted with Ok and selects nothing.
    EXPECT_EQ(SelectLevelSetMember(product.get(), count + 1), Status::Ok);
    EXPECT_EQ(selectedCount(), 0);
    EXPECT_EQ(SelectLevelSetMember(product.get(), 2), Status::Ok);
    EXPECT_EQ(selectedCount(), 1);
}

TEST_F(OlapDimensionTextsTest, UndoScopesNestAndCloseInOrder)
{
    OlapUndoScope outer;
    // The outer scope must be opened first, because scopes on one manager close in the reverse of
    // their opening order.
    ASSERT_EQ(outer.open(m_undo.get()), Status::Ok);
    {
        OlapUndoScope inner;
        ASSERT_EQ(inner.open(m_undo.get()), Status::Ok);
        // Both scopes are open on the same manager, so it counts two at this point.
        EXPECT_EQ(counter(&IOlapUndoManager::getOpenCount), 2);
        // Only the innermost scope may close.
        EXPECT_EQ(outer.close(), OlapStatus::UndoFailed);
        ClearCurrentError();
    }
    // The depth is a high mark and not the present count: it remains two although the inner scope
    // has already left its block.
    EXPECT_EQ(counter(&IOlapUndoManager::getDeepestNesting), 2);
}

} // namespace
