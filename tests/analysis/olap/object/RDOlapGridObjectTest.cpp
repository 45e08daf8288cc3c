// The OLAP grid object: at most 255 in a report, its size with the section
// heading above, beside or not placed, the indented row-header width, and
// the member conditions its load writes for both kinds of server.
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "report/fields/RDValueRange.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/analysis/olap/OlapGridFields.h"
#include "tests/analysis/olap/OlapGridReportTest.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <vector>

namespace {

// A heading whose placement and size are fixed by the constructor, so the tests can work out the
// grid's expected bounds by hand. It also counts rebuildRows calls and remembers the rectangle it
// was last given. hitTest reads that rectangle, so placeAt has to run before any point can hit.
class FixedHeading : public RDOlapGridHeading {
public:
    FixedHeading(int32_t placement, int32_t width, int32_t height)
        : m_placement(placement), m_width(width), m_height(height)
    {
    }
    int32_t getPlacement() const override { return m_placement; }
    void rebuildRows() override { ++rebuilds; }
    int32_t getOuterWidth() const override { return m_width; }
    int32_t getOuterHeight() const override { return m_height; }
    // The right and bottom edges are exclusive: placed at (100, 50) with size 400 by 200, the
    // heading covers x 100 to 499 and y 50 to 249.
    RECT placeAt(int32_t x, int32_t y) override
    {
        placed = RECT{x, y, x + m_width, y + m_height};
        return placed;
    }
    // Its left half is one label, the rest the heading itself.
    bool hitTest(int32_t x, int32_t y, uint32_t& element) const override
    {
        // Before placeAt the rectangle is empty, and an x is either below 0 or at least 0, so this
        // test turns away any point.
        if (x < placed.left || x >= placed.right || y < placed.top || y >= placed.bottom)
            return false;
        // With a width of 400, offsets 0 to 199 from the left edge give label 0 and offsets 200 to
        // 399 give 0xFFFFFFFF, which stands for the heading itself rather than a label.
        element = x < placed.left + m_width / 2 ? 0 : 0xFFFFFFFF;
        return true;
    }
    int rebuilds = 0;
    RECT placed{0, 0, 0, 0};

private:
    int32_t m_placement;
    int32_t m_width;
    int32_t m_height;
};

// Builds the grids the tests share on top of the base fixture's report, section and cube. The
// pointers the helpers return are not for the caller to delete: the objects live in `made`, and
// clearing or popping that list ends them.
class OlapGridObjectTest : public olaptest::OlapGridReportTest {
protected:
    // A grid of rows of the given dimensions and one column.
    RDOlapGridObject* grid(const std::vector<std::pair<CString, int16_t>>& rows)
    {
        RDOlapGridObject* object = make();
        RDOlapGridDefinition* definition = object->getOlapGridDefinition();
        for (const auto& [dimension, generation] : rows) {
            auto* row = new RDOlapGridRow(definition, 0);
            row->setGenerationField(level(dimension, generation));
            // A helper that returns a value cannot use ASSERT_*, which needs a void function, so a
            // refused row is reported here and the building goes on.
            EXPECT_EQ(definition->addRow(row), Status::Ok);
        }
        auto* column = new RDOlapGridColumn(definition, 0);
        column->setGenerationField(level(u"Product", 1));
        EXPECT_EQ(definition->addColumn(column), Status::Ok);
        return object;
    }

    // A grid with column selections and a condition on Geography whose
    // member field is `member`, listing Canada, France (level 0) and Paris
    // (level 1); none when a part cannot be made.
    RDOlapGridObject* gridWithMemberField(RDFieldDefinition* member)
    {
        RDOlapGridObject* object = grid({{u"Time", 1}});
        RDOlapGridDefinition* definition = object->getOlapGridDefinition();
        RDOlapDimensionSelection* columns = RDOlapDimensionSelection::createNamed(u"Product");
        static_cast<RDOlapGridColumn*>(definition->getColumnGrouping(0))->setSelection(columns);
        // The column has been given the selection by now, so the reference that came with
        // createNamed is given up here. The condition's selection further down gets no such
        // release, because adoptSelection takes that reference over.
        columns->release();
        auto* condition = new RDOlapGridQualifyDimCondition;
        condition->setDimension(level(u"Geography", 1)->getDimension());
        RDUseFieldDefinitionList members;
        RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(u"Geography");
        // The chain stops at the first part that fails, leaving `filled` false. A member's level
        // is its number of steps less one: \\Canada has one step and is level 0, \\France\\Paris
        // has two and is level 1.
        const bool filled = members.add(member) == 1 && condition->setMemberFields(members) &&
            selection->getMembers().setItem(0, u"\\\\Canada", 1) &&
            selection->getMembers().setItem(1, u"\\\\France", 2) &&
            selection->getMembers().setItem(2, u"\\\\France\\\\Paris", 3);
        // Adopting comes before the check of `filled`, so on failure the selection already belongs
        // to the condition and the condition is all that has to be deleted.
        condition->adoptSelection(selection);
        // The list takes the condition over when add succeeds. When something failed earlier, add
        // is not called at all, and the condition still belongs to this function.
        if (!filled || !definition->getQualifyDimConditions().add(condition)) {
            delete condition;
            return nullptr;
        }
        return object;
    }

};

TEST_F(OlapGridObjectTest, AReportHoldsAtMost255OlapGrids)
{
    // ASSERT stops at the first grid that cannot be made, with its index in the message, so the
    // count below is checked only when all 255 exist.
    for (int32_t i = 0; i < 255; ++i)
        ASSERT_NE(make(), nullptr) << i;
    EXPECT_EQ(report.definition->getOlapGridObjectCount(), 255);
    // The style is kept in a variable because a refused createNew does not take it over: the test
    // still owns it and deletes it below.
    RDOlapGridStyle* style = new RDOlapGridStyle;
    EXPECT_EQ(RDOlapGridObject::createNew(section, &cube, style, nullptr, nullptr, nullptr), nullptr)
        << "the 256th is refused";
    delete style;
    EXPECT_EQ(report.definition->getOlapGridObjectCount(), 255) << "and nothing left behind";
    // Removing the last entry destroys its grid, which brings the report down to 254 and lets the
    // next make() succeed.
    made.pop_back();
    EXPECT_NE(make(), nullptr) << "a place freed is taken again";
    EXPECT_EQ(made.back()->getObjectTypeCode(), 3);
    EXPECT_EQ(made.back()->getDescriptiveText(), CString(u"OLAP Grid"));
    EXPECT_EQ(RDOlapGridObject::createNew(section, &cube, nullptr, nullptr, nullptr, nullptr), nullptr)
        << "no style, no grid";
    // The grids share the report's listed copy: a use each and the list's.
    EXPECT_EQ(cube.getUseCount(), 0);
    // 255 grids are alive again at this point, since one was removed and one made; with the list's
    // own use that gives 256.
    EXPECT_EQ(made.back()->getOlapGridDefinition()->getCubeInfo()->getUseCount(), 256);
}

// The body is measured first without a heading, and those two numbers are the base for the
// expected sizes. Above the body, widths take the larger value and heights add up; beside it,
// widths add up and heights take the larger value; a heading that is not placed changes nothing.
TEST_F(OlapGridObjectTest, TheHeadingPlacementGivesTheObjectsSize)
{
    RDOlapGridObject* object = grid({{u"Time", 1}});
    // A corner away from the origin matters for the getGridTopLeft checks: at (0, 0) a result that
    // left out the object's own position would still pass.
    object->setLeft(120);
    object->setTop(60);
    object->layout();
    EXPECT_EQ(object->getRightBorderWidth(), 0) << "no border";
    const int32_t bodyWidth = object->getGridWidth();
    const int32_t bodyHeight = object->getGridHeight();
    ASSERT_GT(bodyWidth, 0);
    ASSERT_GT(bodyHeight, 0);
    // `extent` is how far the heading pushes the body from the object's corner: down by its height
    // when above, right by its width when beside.
    struct Case {
        int32_t placement;
        int32_t width;
        int32_t height;
        int32_t expectedWidth;
        int32_t expectedHeight;
        POINT extent;
    };
    // Both placements come with a heading larger than the body in the shared direction and with
    // one smaller. For a body 2000 wide, a heading above it of 2500 gives a width of 2500, and one
    // of 10 leaves it at 2000.
    const Case cases[] = {
        {RDOlapGridHeading::Above, bodyWidth + 500, 300, bodyWidth + 500, bodyHeight + 300, {0, 300}},
        {RDOlapGridHeading::Above, 10, 300, bodyWidth, bodyHeight + 300, {0, 300}},
        {RDOlapGridHeading::Beside, 400, bodyHeight + 700, bodyWidth + 400, bodyHeight + 700, {400, 0}},
        {RDOlapGridHeading::Beside, 400, 10, bodyWidth + 400, bodyHeight, {400, 0}},
        {RDOlapGridHeading::NotPlaced, 4000, 4000, bodyWidth, bodyHeight, {0, 0}},
    };
    for (const Case& c : cases) {
        object->setSectionHeading(std::make_unique<FixedHeading>(c.placement, c.width, c.height));
        // The sizes are read after a new layout, because the heading has just been exchanged and
        // the previous layout was made for another one.
        object->layout();
        EXPECT_EQ(object->getWidth(), c.expectedWidth) << "placement " << c.placement;
        EXPECT_EQ(object->getHeight(), c.expectedHeight) << "placement " << c.placement;
        // The grid's own width must stay that of the body alone; the heading may show up in the
        // object's width but not here.
        EXPECT_EQ(object->getGridWidth(), bodyWidth);
        EXPECT_EQ(object->getHeadingExtent().x, c.extent.x);
        EXPECT_EQ(object->getHeadingExtent().y, c.extent.y);
        EXPECT_EQ(object->getBodyOffset().x, object->getRowHeadingWidth() + c.extent.x);
        EXPECT_EQ(object->getBodyOffset().y, object->getColumnHeadingHeight() + c.extent.y);
        EXPECT_EQ(object->getGridTopLeft().x, object->getTopLeft().x + c.extent.x);
        EXPECT_EQ(object->getGridTopLeft().y, object->getTopLeft().y + c.extent.y);
        // A fresh heading is made for each case, so its counter starts at 0, and one layout must
        // rebuild its rows exactly once.
        EXPECT_EQ(static_cast<FixedHeading*>(object->getSectionHeading())->rebuilds, 1);
    }
}

// Rows of one dimension share a column of labels when indented, so their widths are not added: the
// widest one, indent included, counts. Different dimensions still stand side by side and do add
// up.
TEST_F(OlapGridObjectTest, IndentedRowHeadersSumTheWidestRowOfEachDimension)
{
    RDOlapGridObject* object = grid({{u"Time", 1}, {u"Time", 2}, {u"Geography", 1}});
    RDOlapGridDefinition* definition = object->getOlapGridDefinition();
    RDGridStyle* style = definition->getStyle();
    style->indentRowLabels = 1;
    style->rowLabelIndent = 300;
    object->layout();
    int32_t time = 0;
    // k is the row's place within the Time run, and its indent is k times 300. With label areas of
    // 1000 and 900 the run needs max(1000, 900 + 300) = 1200, so the narrower second row can
    // decide the width.
    for (int32_t k = 0; k < 2; ++k)
        time = std::max(time, definition->getRowGrouping(k)->getHeadingAreaWidth() + k * 300);
    // Geography starts a run of its own, so its first row has no indent although it is the grid's
    // third row.
    const int32_t geography = definition->getRowGrouping(2)->getHeadingAreaWidth();
    const int32_t lines = object->getGridLineWidth(0) + object->getGridLineWidth(5) + object->getGridLineWidth(4);
    EXPECT_EQ(object->getRowHeaderWidth(), time + geography + lines);
    // No layout follows this change: getRowHeaderWidth has to go by the style as it is now, and
    // without indenting it must equal the plain row heading width.
    style->indentRowLabels = 0;
    EXPECT_EQ(object->getRowHeaderWidth(), object->getRowHeadingWidth());
}

// For OLE DB for OLAP the steps of a path become bracketed names joined by dots after the
// dimension's name; for the other server they are joined by @. The depth is read from the path
// alone and does not depend on the server.
TEST_F(OlapGridObjectTest, MemberConditionsForBothKindsOfServer)
{
    struct Case {
        const char16_t* path;
        bool oleDb;
        const char16_t* condition;
        int32_t depth;
    };
    // Depth is the number of steps less one, so \\2020\\Q1 gives 1 and \\2020 gives 0, while a
    // path already in brackets has no such steps and gives -1. In that bracketed path the $1 of
    // Q$1 is dropped. A quote inside a name is doubled, so "hi" ends in three quotes: two for its
    // own and one closing the string.
    const Case cases[] = {
        {u"\\\\2020\\\\Q1", true, u"{Time, Level 1} = \"[Time].[2020].[Q1]\"", 1},
        {u"\\\\2020", true, u"{Time, Level 1} = \"[Time].[2020]\"", 0},
        {u"[2020].[Q$1]", true, u"{Time, Level 1} = \"[Time].[2020].[Q]\"", -1},
        {u"\\\\2020\\\\Q1", false, u"{Time, Level 1} = \"Time@2020@Q1\"", 1},
        {u"\\\\Say \"hi\"", false, u"{Time, Level 1} = \"Time@Say \"\"hi\"\"\"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeOlapMemberCondition(u"{Time, Level 1}", u"Time", c.path, c.oleDb), CString(c.condition))
            << (c.oleDb ? "OLE DB for OLAP" : "other server");
        EXPECT_EQ(OlapMemberPathDepth(c.path), c.depth);
    }
}

// Loading goes through the members of the condition's selection and puts a range for each one of
// the field's level into the group on that field. Ranges already there are matched by their
// condition, not by their name.
TEST_F(OlapGridObjectTest, LoadingWritesMemberRangesIntoGroupsOnMemberFields)
{
    for (bool oleDb : {true, false}) {
        SCOPED_TRACE(oleDb ? "OLE DB for OLAP" : "other server");
        // The grids of the previous pass go before the cube is set up again for the other kind of
        // server.
        made.clear();
        ASSERT_TRUE(cube.init(nullptr, nullptr,
            {oleDb ? u"OLE DB for OLAP" : u"Hyperion Essbase", u"Sales", nullptr, nullptr, nullptr, u"x", nullptr}));
        RDDatabaseFieldDefinition* country = report.addDatabaseField(u"customers", u"country0", 11);
        RDDatabaseFieldDefinition* city = report.addDatabaseField(u"customers", u"city", 11);
        auto* group = new RDGroupAreaPair(0, report.definition);
        RDGroupOptions options(country, 0, 0);
        RDValueRangeList existing;
        // The text is exactly the condition loading writes for France on this server, so the range
        // called "old France" is recognised by it and ends up with the member path as its name.
        const CString kept = oleDb ? CString(u"{customers.country0} = \"[Geography].[France]\"")
                                   : CString(u"{customers.country0} = \"Geography@France\"");
        ASSERT_TRUE(existing.addRange(u"old France", kept));
        // A range whose condition names no member must survive loading and keep its place behind
        // the member ranges.
        ASSERT_TRUE(existing.addRange(u"Others", u"true"));
        options.setValueRangeList(&existing);
        group->setGroupOptions(options);
        ASSERT_TRUE(report.definition->insertGroupAreaPair(group));
        // A second group on a field that the condition does not list, to show that loading touches
        // groups on member fields and no others.
        auto* other = new RDGroupAreaPair(0, report.definition);
        other->setGroupOptions(RDGroupOptions(city, 0, 0));
        ASSERT_TRUE(report.definition->insertGroupAreaPair(other));

        // The field's name ends in 0, so members of level 0 belong to it: Canada and France match,
        // Paris at level 1 does not.
        RDOlapGridObject* object = gridWithMemberField(country);
        ASSERT_NE(object, nullptr);

        // The groups have to be in the report before this call, since it looks among them for
        // those on the member field.
        ASSERT_EQ(object->resolveAfterLoad(), Status::Ok);
        // The list is fetched from the group again, because `existing` is the test's own list and
        // shows nothing of what loading did to the group's options.
        const RDValueRangeList* ranges = group->getGroupOptions().getValueRangeList();
        ASSERT_NE(ranges, nullptr);
        // Canada is new, France takes over the old range and Others stays: 2 ranges before, 3
        // after.
        ASSERT_EQ(ranges->getCount(), 3) << "Paris is of another level";
        const CString canada = oleDb ? CString(u"{customers.country0} = \"[Geography].[Canada]\"")
                                     : CString(u"{customers.country0} = \"Geography@Canada\"");
        EXPECT_EQ(ranges->ranges.range(0)->name, CString(u"\\\\Canada")) << "a new member goes first";
        EXPECT_EQ(ranges->ranges.range(0)->condition, canada);
        EXPECT_EQ(ranges->ranges.range(1)->name, CString(u"\\\\France")) << "the range naming it is replaced";
        EXPECT_EQ(ranges->ranges.range(1)->condition, kept);
        EXPECT_EQ(ranges->ranges.range(2)->name, CString(u"Others"));
        EXPECT_EQ(other->getGroupOptions().getValueRangeList(), nullptr) << "a group on no member field is left";
        // The grid is dropped before the groups its member field points to, and the groups are
        // deleted so that the next pass meets none of them.
        made.clear();
        ASSERT_EQ(report.definition->deleteGroupAreaPair(other), Status::Ok);
        ASSERT_EQ(report.definition->deleteGroupAreaPair(group), Status::Ok);
    }
}

} // namespace

// The point passed in is where the heading stands, and it need not be the object's corner. Moving
// it moves the right or bottom edge of the result, while left and top stay those of the object.
TEST_F(OlapGridObjectTest, BoundsWithTheHeadingPlacedAtThePoint)
{
    RDOlapGridObject* object = grid({{u"Time", 1}});
    object->layout();
    const int32_t bodyWidth = object->getGridWidth();
    const int32_t bodyHeight = object->getGridHeight();
    const POINT corner = object->getTopLeft();
    struct Case {
        int32_t placement, width, height, x, y;
        int32_t right, bottom;
    };
    // In the second case the heading starts 40 below the corner and is 300 high, so the body ends
    // at corner.y + 340 + bodyHeight. In the fourth it starts 60 to the right and is 400 wide,
    // which puts the right edge at corner.x + 460 + bodyWidth.
    const Case cases[] = {
        {RDOlapGridHeading::Above, bodyWidth + 500, 300, corner.x, corner.y, corner.x + bodyWidth + 500,
            corner.y + 300 + bodyHeight},
        {RDOlapGridHeading::Above, 10, 300, corner.x, corner.y + 40, corner.x + bodyWidth,
            corner.y + 340 + bodyHeight},
        {RDOlapGridHeading::Beside, 400, bodyHeight + 700, corner.x, corner.y, corner.x + 400 + bodyWidth,
            corner.y + bodyHeight + 700},
        {RDOlapGridHeading::Beside, 400, 10, corner.x + 60, corner.y, corner.x + 460 + bodyWidth,
            corner.y + bodyHeight},
    };
    for (const Case& c : cases) {
        object->setSectionHeading(std::make_unique<FixedHeading>(c.placement, c.width, c.height));
        object->layout();
        const RECT bounds = object->getBoundsWithHeading(c.x, c.y, false);
        EXPECT_EQ(bounds.right, c.right) << c.placement << " " << c.width;
        EXPECT_EQ(bounds.bottom, c.bottom) << c.placement << " " << c.width;
        EXPECT_EQ(bounds.left, object->getBounds().left);
        EXPECT_EQ(bounds.top, object->getBounds().top);
        // Asking for borders widens the same rectangle by the right border and by the gap between
        // outer and plain bounds at the bottom.
        const RECT bordered = object->getBoundsWithHeading(c.x, c.y, true);
        EXPECT_EQ(bordered.right, c.right + object->getRightBorderWidth());
        EXPECT_EQ(bordered.bottom, c.bottom + object->getOuterBounds().bottom - object->getBounds().bottom);
    }
    // A size of 900 by 900 would show in the bounds if a heading that is not placed were counted.
    object->setSectionHeading(std::make_unique<FixedHeading>(RDOlapGridHeading::NotPlaced, 900, 900));
    object->layout();
    const RECT plain = object->getBoundsWithHeading(corner.x, corner.y, false);
    EXPECT_EQ(plain.right, object->getBounds().right) << "not placed: the plain rectangle";
    EXPECT_EQ(plain.bottom, object->getBounds().bottom);
}

TEST_F(OlapGridObjectTest, HitsOnTheHeadingAnswerNineOrTenBeforeTheBody)
{
    RDOlapGridObject* object = grid({{u"Time", 1}});
    object->setSectionHeading(std::make_unique<FixedHeading>(RDOlapGridHeading::Above, 400, 200));
    object->layout();
    const POINT corner = object->getTopLeft();
    // Called for its effect, not its result: it places the heading at the corner, and FixedHeading
    // answers no hit until it has a rectangle.
    static_cast<void>(object->getBoundsWithHeading(corner.x, corner.y, false));
    // Starting from 7 shows that the hit writes the label's index 0 and does not merely leave the
    // variable alone.
    int32_t row = 7;
    int32_t column = 7;
    RDReportObject* hit = nullptr;
    // The heading is 400 wide, so its label half ends at offset 200: an offset of 10 falls on the
    // label and 300, further down, on the heading itself.
    EXPECT_EQ(object->hitTest(corner.x + 10, corner.y + 10, row, column, hit), RDOlapGridObject::HeadingLabelHit);
    EXPECT_EQ(row, 0) << "the label's index";
    EXPECT_EQ(object->hitTest(corner.x + 300, corner.y + 10, row, column, hit), RDOlapGridObject::HeadingHit);
    // Below the heading the grid body answers, as it does without a heading.
    const POINT body = object->getGridTopLeft();
    const int32_t withHeading = object->hitTest(body.x + 5, body.y + 5, row, column, hit);
    EXPECT_NE(withHeading, RDOlapGridObject::HeadingHit);
    EXPECT_NE(withHeading, RDOlapGridObject::HeadingLabelHit);
    // Naming the base class skips the override, so this is the answer of the body alone, and both
    // must agree below the heading.
    EXPECT_EQ(withHeading, object->RDGridObject::hitTest(body.x + 5, body.y + 5, row, column, hit));
}

namespace {

// "Unable to open OLAP cube."
constexpr uint32_t CubeNotOpened = 31776;
// The hook is a plain function with no state of its own, so the call count and the status it is to
// return are kept at file level; a test sets both before relying on them.
int g_refreshes = 0;
uint32_t g_refreshStatus = 0;

// Takes the place of the cube refresh: it opens nothing, counts the call and returns the chosen
// status, where 0 lets the caller go on.
uint32_t countingRefresh(RDOlapCubeInfo&, RDOlapGridObject&)
{
    ++g_refreshes;
    return g_refreshStatus;
}

} // namespace

// The refresh has to come before any change to the grid, so that a cube that cannot be opened
// leaves rows, columns and style as they were.
TEST_F(OlapGridObjectTest, PivotRebuildsFromTheCubeFirstAndStaysWhenThatFails)
{
    RDOlapGridObject* object = grid({{u"Time", 1}, {u"Time", 2}});
    // The previous hook is kept and put back below, as the setting is shared by the whole program
    // and would otherwise reach later tests.
    const RDOlapGridCubeRefresh previous = SetOlapGridCubeRefresh(countingRefresh);
    RDGridStyle* style = object->getOlapGridDefinition()->getStyle();
    ASSERT_NE(style, nullptr);
    style->suppressEmptyRows = 1;
    style->columnTotalsOnTop = 1;
    g_refreshes = 0;
    g_refreshStatus = CubeNotOpened;
    EXPECT_EQ(object->pivot(), CubeNotOpened);
    EXPECT_EQ(g_refreshes, 1);
    EXPECT_EQ(object->getOlapGridDefinition()->getRowGroupingCount(), 2) << "unpivoted when the refresh fails";
    EXPECT_EQ(style->suppressEmptyRows, 1);
    // With the refresh succeeding, the 2 rows and 1 column of the grid become 1 row and 2 columns.
    g_refreshStatus = 0;
    EXPECT_EQ(object->pivot(), Status::Ok);
    EXPECT_EQ(g_refreshes, 2);
    EXPECT_EQ(object->getOlapGridDefinition()->getRowGroupingCount(), 1);
    EXPECT_EQ(object->getOlapGridDefinition()->getColumnGroupingCount(), 2);
    // Each setting moves to its counterpart: suppressEmptyRows 1 becomes suppressEmptyColumns 1,
    // and columnTotalsOnTop 1 becomes rowTotalsOnLeft 1, with the old ones taking the 0 of the
    // other side.
    EXPECT_EQ(style->suppressEmptyRows, 0) << "the style's row and column settings swap too";
    EXPECT_EQ(style->suppressEmptyColumns, 1);
    EXPECT_EQ(style->columnTotalsOnTop, 0);
    EXPECT_EQ(style->rowTotalsOnLeft, 1);
    SetOlapGridCubeRefresh(previous);

    // Given a definition, the grid lacks nothing but a report, so the refusal cannot come from a
    // missing definition.
    RDOlapGridObject loose;
    ASSERT_EQ(loose.createDefinition(), Status::Ok);
    EXPECT_EQ(loose.pivot(), Status::NotSupported) << "outside a report";
}

TEST_F(OlapGridObjectTest, MemberTextsOfEveryPositionAlongAnAxis)
{
    olaptest::SalesCube sales;
    // Product goes on the column axis and Time and Geography on the row axis. collectMemberTexts
    // takes 0 for the columns and 1 for the rows, while sales.dimensions numbers the same axes 1
    // and 2.
    sales.place({u"Product"}, {u"Time", u"Geography"}, {});
    RDOlapGridObject* object = grid({{u"Time", 1}});
    std::vector<CString> texts;
    EXPECT_EQ(object->collectMemberTexts(texts, 0), 31781u) << "no viewpoint";
    EXPECT_TRUE(texts.empty());
    object->getOlapGridDefinition()->setViewpoint(sales.view.get());
    object->getOlapGridDefinition()->setFetchOption(1);

    ASSERT_EQ(object->collectMemberTexts(texts, 0), Status::Ok);
    EXPECT_EQ(texts, olaptest::MemberCaptions(sales.dimensions(1).get(), 1)) << "one dimension: one member per position";

    // Two dimensions: item 2 outermost, item 1 (innermost) turning fastest.
    const std::vector<CString> inner = olaptest::MemberCaptions(sales.dimensions(2).get(), 1);
    const std::vector<CString> outer = olaptest::MemberCaptions(sales.dimensions(2).get(), 2);
    std::vector<CString> expected;
    // One text per dimension is expected for every position. Outer members A, B and inner members
    // x, y give A x A y B x B y, which is 8 texts for 4 positions.
    for (const CString& o : outer) {
        for (const CString& i : inner) {
            expected.push_back(o);
            expected.push_back(i);
        }
    }
    // Empty lists would make the comparison below pass without showing anything, and the later
    // checks index outer[0] and divide by inner.size().
    ASSERT_FALSE(inner.empty());
    ASSERT_FALSE(outer.empty());
    texts.clear();
    ASSERT_EQ(object->collectMemberTexts(texts, 1), Status::Ok);
    EXPECT_EQ(texts, expected);

    const RDOlapGridCubeRefresh previous = SetOlapGridCubeRefresh(countingRefresh);
    // The viewpoint is still set, so the failing refresh is the one thing that can stop the
    // collecting here.
    g_refreshStatus = CubeNotOpened;
    texts.clear();
    EXPECT_EQ(object->collectMemberTexts(texts, 1), CubeNotOpened);
    EXPECT_TRUE(texts.empty()) << "nothing collected when the refresh fails";
    SetOlapGridCubeRefresh(previous);
    g_refreshStatus = 0;

    // The cell set: one position per column member, the row pairs as above.
    RDOlapGridDefinition::CellSet cells;
    bool hasData = false;
    ASSERT_EQ(object->fetchGridData(cells, false, hasData), Status::Ok);
    EXPECT_TRUE(hasData);
    const std::vector<CString> columns = olaptest::MemberCaptions(sales.dimensions(1).get(), 1);
    ASSERT_EQ(cells.columns.size(), columns.size());
    // A single dimension lies on the columns, so every column position holds a list of exactly one
    // text.
    for (size_t c = 0; c < columns.size(); ++c)
        EXPECT_EQ(cells.columns[c], std::vector<CString>{columns[c]});
    ASSERT_EQ(cells.rows.size(), inner.size() * outer.size());
    // The innermost dimension turns first, so the second row still has the first outer member.
    EXPECT_EQ(cells.rows[1], (std::vector<CString>{outer[0], inner[1 % inner.size()]}));
    // The cube's view is rearranged with nothing left on the columns, and the grid picks that up
    // through the viewpoint it already has.
    sales.place({}, {u"Product"}, {});
    ASSERT_EQ(object->fetchGridData(cells, false, hasData), Status::Ok);
    EXPECT_TRUE(cells.columns.empty());
    EXPECT_FALSE(hasData) << "no columns, no data";
    // The second argument tells fetchGridData to go on although there are no columns, which
    // changes hasData from false to true for the same view.
    ASSERT_EQ(object->fetchGridData(cells, true, hasData), Status::Ok);
    EXPECT_TRUE(hasData) << "unless the caller goes on";
    // `sales` ends with this test body while the grid lives on in the fixture, so the viewpoint is
    // taken away before it goes.
    object->getOlapGridDefinition()->setViewpoint(nullptr);
}

namespace {

// The data layer's managers as far as invalidating a grid calls them.
class DroppedInstances : public DSGridRecordsManager, public DSObjectInstanceOperations, public DSObjectGridOperations {
public:
    uint32_t store(CSRecordArchive&) override { return 0; }
    uint32_t load(CSRecordArchive&) override { return 0; }
    uint32_t passToInstances(const CSObject*, int32_t) override { return 0; }
    // Records the object with the value passed and answers with discardStatus, so a test can make
    // this first step fail.
    uint32_t discardInstances(const CSObject* object, int32_t value) override
    {
        calls.emplace_back(object, value);
        return discardStatus;
    }
    uint32_t resetInstances(const CSObject*, bool) override { return 0; }
    uint32_t storeInstances(const CSObject*, CSArchive&) override { return 0; }
    uint32_t restoreInstances(const CSObject*, CSArchive&) override { return 0; }
    uint32_t takeOlapGridValues(const CString&, const CSObject*, void*, bool) override { return 0; }
    // Noted in the same list with -1 as its value, which tells it apart from an instance discard
    // and keeps the order of the two visible.
    uint32_t discardGrids(const CSObject* object) override
    {
        calls.emplace_back(object, -1);
        return 0;
    }
    void* findOlapGridValues(const CString&, const CSObject*) override { return nullptr; }

    std::vector<std::pair<const CSObject*, int32_t>> calls;
    uint32_t discardStatus = 0;
};

// Not owned: it points to a local of the test that sets it, which must clear it again before that
// local ends.
DroppedInstances* g_dropped = nullptr;

// Hands out the same object as both managers, so discarding instances and discarding value grids
// end up in one list of calls.
class ManagerDroppingInstances : public DSDataSourceManager {
public:
    explicit ManagerDroppingInstances(RDReportDocument* document) : DSDataSourceManager(document) {}
    DSGridRecordsManager* getObjectInstanceManager() override { return g_dropped; }
    DSGridRecordsManager* getGridManager() override { return g_dropped; }
};

TEST_F(OlapGridObjectTest, AMemberFieldsLevelIsTheNumberItsNameEndsIn)
{
    // Members at level 0 (one step) and 1 (two steps); the field's level is
    // the whole number its name ends in, and a name without one has none.
    struct Case {
        const char16_t* field;
        int32_t ranges;
    };
    // With Canada and France at level 0 and Paris at level 1, country0 gets 2 ranges and city1
    // gets 1. region10 means level 10, where there are no members; reading just its last digit
    // would wrongly give 2.
    const Case cases[] = {{u"country0", 2}, {u"city1", 1}, {u"region10", 0}, {u"city", 0}};
    ASSERT_TRUE(cube.init(nullptr, nullptr, {u"Hyperion Essbase", u"Sales", nullptr, nullptr, nullptr, u"x", nullptr}));
    for (const Case& c : cases) {
        made.clear();
        RDDatabaseFieldDefinition* member = report.addDatabaseField(u"customers", c.field, 11);
        auto* group = new RDGroupAreaPair(0, report.definition);
        group->setGroupOptions(RDGroupOptions(member, 0, 0));
        ASSERT_TRUE(report.definition->insertGroupAreaPair(group));
        RDOlapGridObject* object = gridWithMemberField(member);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->resolveAfterLoad(), Status::Ok);
        const RDValueRangeList* ranges = group->getGroupOptions().getValueRangeList();
        // A group that received no ranges may have no list at all, which counts as 0 here.
        EXPECT_EQ(ranges ? ranges->getCount() : 0, c.ranges) << std::u16string(c.field).size();
        made.clear();
        ASSERT_EQ(report.definition->deleteGroupAreaPair(group), Status::Ok);
    }
}

} // namespace

TEST_F(OlapGridObjectTest, InvalidatingDropsTheInstancesThenTheValueGrids)
{
    RDOlapGridObject loose;
    EXPECT_EQ(loose.invalidateInstances(0), Status::NotSupported) << "outside a report";
    EXPECT_EQ(make()->invalidateInstances(0), Status::Ok) << "a manager that keeps none";

    DroppedInstances dropped;
    g_dropped = &dropped;
    // The maker has to be in place before the report below is created, so that its document gets
    // the manager that records the calls.
    const DSDataSourceManager::Maker previous = DSDataSourceManager::setMaker(
        [](RDReportDocument* document) -> std::unique_ptr<DSDataSourceManager> {
            return std::make_unique<ManagerDroppingInstances>(document);
        });
    {
        // A report of its own is needed, as the fixture's report was set up before the maker was
        // exchanged.
        reporttest::TestReport withData;
        ASSERT_EQ(withData.definition->createDefaultAreaPairs(), Status::Ok);
        RDSection* own = withData.definition->getSection(4, 0, 0, true);
        std::unique_ptr<RDOlapGridObject> object(
            RDOlapGridObject::createNew(own, &cube, new RDOlapGridStyle, nullptr, nullptr, nullptr));
        ASSERT_NE(object, nullptr);
        // The calls are recorded as CSObject pointers, so the grid's address is converted to that
        // type for the comparison.
        const CSObject* self = object.get();
        EXPECT_EQ(object->invalidateInstances(3), Status::Ok);
        // The value 3 must reach the instance discard unchanged, and the value grids come second.
        EXPECT_EQ(dropped.calls, (std::vector<std::pair<const CSObject*, int32_t>>{{self, 3}, {self, -1}}));
        // Emptied so that the count below covers the failing call alone.
        dropped.calls.clear();
        dropped.discardStatus = Status::MemoryFull;
        EXPECT_EQ(object->invalidateInstances(0), Status::MemoryFull);
        EXPECT_EQ(dropped.calls.size(), 1u) << "a failure stops before the value grids";
        object.reset();
    }
    // The grid and its report are gone by the end of the block above, so nothing still uses the
    // recording manager when the maker is put back and the pointer cleared.
    DSDataSourceManager::setMaker(previous);
    g_dropped = nullptr;
}

TEST_F(OlapGridObjectTest, SelectionsAreConsistentWhenEveryDimensionRunHasItsSaveInfo)
{
    RDOlapGridObject loose;
    EXPECT_FALSE(loose.hasConsistentSelections()) << "no definition";
    EXPECT_TRUE(make()->hasConsistentSelections()) << "no rows or columns, nothing to match";
    // The two Time rows follow each other and form one run of a dimension. grid() sets their
    // fields but gives them no save info, so the check must fail.
    RDOlapGridObject* object = grid({{u"Time", 1}, {u"Time", 2}});
    EXPECT_FALSE(object->hasConsistentSelections()) << "rows without save infos";
}
