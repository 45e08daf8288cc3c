// The OLAP grid's section heading: its labels wrapped in rows, the sizes a
// new layout gives, drags, the grid's hit test over it, and its records.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridReportTest.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A field definition that keeps every format change it is handed.
class FormatChangeField : public RDFieldDefinition {
public:
    // The base is built with a null argument, so the field stands alone and serves purely as a
    // recorder.
    FormatChangeField() : RDFieldDefinition(nullptr) {}
    // Stores the four arguments in call order and does not call the base, so a test can count the
    // calls as well as compare their values.
    void applyToAllFormats(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override { changes.push_back({a, b, c, d}); }

    std::vector<std::array<uint32_t, 4>> changes;
};

// Gives each test a fresh grid together with its section heading. The heading pointer is filled in
// by createHeadedGrid and belongs to that grid, so it dangles once the grid is reset or replaced.
class OlapSectionHeadingTest : public olaptest::OlapGridReportTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the grid is made, and TearDown undoes the two in
        // reverse order.
        OlapGridReportTest::SetUp();
        grid = createHeadedGrid(heading);
        ASSERT_NE(heading, nullptr);
    }
    void TearDown() override
    {
        // The grid has to go while the base fixture is still up. A test that has already reset it
        // is no problem, since resetting an empty unique_ptr does nothing.
        grid.reset();
        OlapGridReportTest::TearDown();
    }

    // A layout showing the first `count` conditions' dimensions.
    void showDimensions(int32_t count, uint32_t placement = RDOlapGridHeading::Above)
    {
        // Builds the layout from the grid's own condition list, so count may not exceed the number
        // of conditions. Applying a layout also remembers the looks of the labels that stood
        // before it: the first call on a new heading leaves no label formats, and a second call
        // leaves one for each label already shown. Several tests call this twice for that reason.
        RDOlapSectHeadLayout layout;
        layout.placement = placement;
        RDOlapGridQualifyDimConditionList& conditions = grid->getOlapGridDefinition()->getQualifyDimConditions();
        // A failed ASSERT leaves this helper but not the test that called it, so tests that index
        // elements afterwards check the element count themselves where it matters.
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(layout.dimensions.add(conditions.condition(i)->getDimension()->asFieldDefinition()), 1);
        ASSERT_EQ(heading->applyLayout(layout, true), Status::Ok);
    }
    void sizeLabels(int32_t width, int32_t height)
    {
        // Changes the labels alone. Rows, row heights and the heading's own size stay as they were
        // until arrangeRows is called.
        for (int32_t i = 0; i < heading->getElementCount(); ++i)
            heading->getElement(i)->label->setSize(SIZE{width, height});
    }

    // Owns the grid, and through it the heading, its elements and their labels.
    std::unique_ptr<RDOlapGridObject> grid;
    RDOlapGridSectionHeadingObject* heading = nullptr;
};

// A row starts with a used width of one gap, and each label adds its own width and one more gap. A
// label wraps when the used width plus its own width passes the wrap width less one gap. With
// labels of 300 and a wrap width of 1000, the row goes 100, 500, 900; the third label would reach
// 1200, past 900, and opens a new row.
TEST_F(OlapSectionHeadingTest, ArrangeRowsWrapsLabelsAtTheWrapWidth)
{
    // The first three members are the inputs. labelsPerRow and usedWidths run in parallel, one
    // entry per expected row, and width is the heading's width afterwards.
    struct Case {
        int32_t wrap, headingWidth, labelWidth;
        std::vector<size_t> labelsPerRow;
        std::vector<int32_t> usedWidths;
        int32_t width;
    };
    // Gap 100, rows of height 200.
    const Case cases[] = {
        // 100 + 400 + 500 exceeds 1000 - 100: one label a row.
        {1000, 1000, 400, {1, 1, 1}, {600, 600, 600}, 1000},
        // 100 + 300 + 400 fits in 900; the third label wraps.
        {1000, 1000, 300, {2, 1}, {900, 500}, 1000},
        // Everything in one row: the width and wrap width follow the row.
        {5000, 1000, 300, {3}, {1300}, 1300},
        // A first label wider than the wrap width less the gap leaves an
        // empty first row.
        {500, 1000, 600, {0, 1, 1, 1}, {100, 800, 800, 800}, 1000},
    };
    // Three labels serve all the cases. Only their sizes and the heading's widths change between
    // them.
    showDimensions(3);
    for (const Case& c : cases) {
        sizeLabels(c.labelWidth, 200);
        // All inputs are set again for each case, because arrangeRows writes the heading's size
        // and, when everything fits in one row, the wrap width too. After the one-row case the
        // wrap width is 1300, which would otherwise carry over into the next.
        heading->setSize(SIZE{c.headingWidth, 100});
        heading->setWrapWidth(c.wrap);
        heading->arrangeRows();
        // This has to be an ASSERT: the loop below uses the row number as an index into the
        // expected vectors, and a surplus row would read past their ends.
        ASSERT_EQ(heading->getRowCount(), static_cast<int32_t>(c.labelsPerRow.size())) << c.labelWidth;
        int32_t heights = 0;
        for (int32_t r = 0; r < heading->getRowCount(); ++r) {
            const RDSectHeadRow* row = heading->getRow(r);
            EXPECT_EQ(row->objects.size(), c.labelsPerRow[static_cast<size_t>(r)]) << c.labelWidth << " row " << r;
            EXPECT_EQ(row->usedWidth, c.usedWidths[static_cast<size_t>(r)]) << c.labelWidth << " row " << r;
            // An empty row has no height of its own, yet it still counts in the spacing below.
            EXPECT_EQ(row->height, row->objects.empty() ? 0 : 200);
            heights += row->height;
        }
        // The spacing stands above each row and once more below the last. Three rows of 200 give
        // 100 * 4 + 600 = 1000; the case with an empty first row gives 100 * 5 + 600 = 1100.
        EXPECT_EQ(heading->getHeight(), 100 * (heading->getRowCount() + 1) + heights) << c.labelWidth;
        EXPECT_EQ(heading->getWidth(), c.width) << c.labelWidth;
        // Just the one-row result pulls the wrap width in to the row's width; with several rows it
        // keeps the value that was set.
        EXPECT_EQ(heading->getWrapWidth(), c.labelsPerRow.size() == 1 ? c.width : c.wrap) << c.labelWidth;
    }
}

// Two ways to end with no rows: a heading without elements, and one whose labels exist but which
// is not placed. The second shows that the placement is tested apart from the element count.
TEST_F(OlapSectionHeadingTest, NoLabelsOrNoPlacementGiveNoRows)
{
    // A size other than zero beforehand, so that the zeros below must come from arrangeRows.
    heading->setSize(SIZE{900, 900});
    heading->arrangeRows();
    EXPECT_EQ(heading->getRowCount(), 0);
    EXPECT_EQ(heading->getWidth(), 0);
    EXPECT_EQ(heading->getHeight(), 0);
    showDimensions(2);
    heading->setPlacement(RDOlapGridHeading::NotPlaced);
    heading->arrangeRows();
    EXPECT_EQ(heading->getRowCount(), 0);
    EXPECT_EQ(heading->getHeight(), 0);
}

// The limit for a label is the heading's width less a gap on either side, here 1000 - 200 = 800,
// whatever the wrap width allows. The narrowed label then fills one row: 100 + 800 + 100 = 1000.
TEST_F(OlapSectionHeadingTest, ALabelWiderThanTheHeadingIsNarrowed)
{
    showDimensions(1);
    sizeLabels(2000, 200);
    heading->setSize(SIZE{1000, 100});
    // Far wider than the label, so wrapping plays no part and the narrowing is seen by itself.
    heading->setWrapWidth(5000);
    heading->arrangeRows();
    EXPECT_EQ(heading->getElement(0)->label->getWidth(), 1000 - 2 * 100);
    EXPECT_EQ(heading->getWidth(), 1000) << "one row of the narrowed label";
}

// A layout without dimensions still gives the heading a size. The placement decides the width, the
// height is the same for both, and the wrap width starts out equal to the width.
TEST_F(OlapSectionHeadingTest, ANewLayoutSizesTheHeadingByPlacement)
{
    grid->setGridSize(2000, 1000);
    struct Case {
        uint32_t placement;
        int32_t width, height;
    };
    // The second case is applied to the heading the first one left, so its smaller width shows
    // that a new layout replaces the old size and does not just grow it.
    const Case cases[] = {{RDOlapGridHeading::Above, 8640, 1440}, {RDOlapGridHeading::Beside, 1640, 1440}};
    for (const Case& c : cases) {
        RDOlapSectHeadLayout layout;
        layout.placement = c.placement;
        // Spacing and gap differ from each other, so a mix-up between the two in applyLayout or
        // getLayout would show when they are read back.
        layout.rowSpacing = 50;
        layout.labelGap = 70;
        layout.extraOption = 1;
        ASSERT_EQ(heading->applyLayout(layout, false), Status::Ok);
        EXPECT_EQ(heading->getWidth(), c.width) << c.placement;
        EXPECT_EQ(heading->getHeight(), c.height) << c.placement;
        EXPECT_EQ(heading->getWrapWidth(), c.width) << c.placement;
        // Read into a fresh layout, so that nothing set above can pass for a value that getLayout
        // returned.
        RDOlapSectHeadLayout read;
        ASSERT_EQ(heading->getLayout(read), Status::Ok);
        EXPECT_EQ(read.placement, c.placement);
        EXPECT_EQ(read.rowSpacing, 50U);
        EXPECT_EQ(read.labelGap, 70U);
        EXPECT_EQ(read.extraOption, 1U);
        EXPECT_EQ(read.dimensions.getSize(), 0);
    }
}

// Reapplying a layout must not lose what the user did to a label. Its size is remembered by
// dimension and given to the label that takes its place, while a dimension shown for the first
// time gets the default width.
TEST_F(OlapSectionHeadingTest, LayoutKeepsTheLabelsOfItsDimensionsAndTheirLooks)
{
    showDimensions(2);
    ASSERT_EQ(heading->getElementCount(), 2);
    CString text;
    ASSERT_TRUE(heading->getElement(1)->label->getPlainText(text));
    EXPECT_EQ(text, CString(u"Geography member"));
    // Set on the label directly; the heading takes note of it when the next layout is applied.
    heading->getElement(1)->label->setSize(SIZE{777, 333});
    showDimensions(3);
    ASSERT_EQ(heading->getElementCount(), 3);
    // Two and not three: the looks are taken from the labels that stood before this layout, and
    // the third dimension had none then.
    EXPECT_EQ(heading->getLabelFormatCount(), 2);
    EXPECT_EQ(heading->getElement(1)->label->getWidth(), 777) << "the remembered size";
    EXPECT_EQ(heading->getElement(1)->label->getHeight(), 333);
    EXPECT_EQ(heading->getElement(2)->label->getWidth(), RDOlapGridSectionHeadingObject::NewLabelWidth);
    RDOlapSectHeadLayout read;
    ASSERT_EQ(heading->getLayout(read), Status::Ok);
    ASSERT_EQ(read.dimensions.getSize(), 3);
    // Compared as pointers: the layout read back names the grid's own field definition, not a copy
    // of it.
    EXPECT_EQ(read.dimensions.field(2), grid->getOlapGridDefinition()->getQualifyDimConditions().condition(2)
                                            ->getDimension()->asFieldDefinition());
}

// resizeObject takes the drag by reference and cuts it to what the heading can hold, widens or
// narrows the label by the result, and arranges the rows again. A lone label may take the
// heading's width with it; with two labels the heading's width is the limit.
TEST_F(OlapSectionHeadingTest, DraggingALabelIsCutToTheHeading)
{
    struct Case {
        int32_t labels, dx, cutDx, labelWidth, headingWidth;
    };
    // Labels 400 wide in one row (gap 100): the heading is 600 wide with
    // one label, 1100 with two.
    const Case cases[] = {
        // The only label widens the heading with it, and narrows it.
        {1, 200, 200, 600, 800},
        {1, -100, -100, 300, 500},
        // Two labels: the drag is cut at 1100 - 200 - 400; the second label
        // then wraps and the heading keeps its width.
        {2, 1000, 500, 900, 1100},
        // 100 + 400 + 600 passes the wrap width 1100 less the gap: the
        // second label wraps too.
        {2, 100, 100, 500, 1100},
    };
    for (const Case& c : cases) {
        // Applying the layout again would bring back the width the previous drag left, so
        // sizeLabels must follow it to start each case from 400.
        showDimensions(c.labels);
        sizeLabels(400, 200);
        heading->setSize(SIZE{1000, 100});
        heading->setWrapWidth(5000);
        // Brings the heading to the width of its single row, and the wrap width with it. That
        // width is what limits the drag in the cases with two labels.
        heading->arrangeRows();
        const int32_t before = heading->getWidth();
        // A copy, because the call writes the cut distance back and the table's own value is
        // needed again below.
        int32_t dx = c.dx;
        const RECT bounds = heading->resizeObject(heading->getElement(0)->label, dx, 0);
        EXPECT_EQ(dx, c.cutDx) << c.labels << " " << c.dx;
        EXPECT_EQ(heading->getElement(0)->label->getWidth(), c.labelWidth) << c.labels << " " << c.dx;
        if (c.labels == 1) {
            EXPECT_EQ(heading->getWidth(), before + c.dx) << "the heading follows its only label";
        }
        // The rectangle returned covers the whole heading and not just the label, since the drag
        // can change the rows around it.
        EXPECT_EQ(bounds.right - bounds.left, heading->getOuterWidth());
        EXPECT_EQ(heading->getWidth(), c.headingWidth) << c.labels << " " << c.dx;
    }
}

// With a gap and spacing of 100, the labels span 100 to 500 and 600 to 1000 across, and 100 to 300
// down, counted from the grid's corner. The points fall in each label, in the gap between them and
// in the spacing above the row.
TEST_F(OlapSectionHeadingTest, TheGridHitsALabelOrTheHeading)
{
    showDimensions(2);
    sizeLabels(400, 200);
    heading->setSize(SIZE{2000, 100});
    heading->setWrapWidth(5000);
    heading->arrangeRows();
    // arrangeRows shares the labels out among rows and sizes the heading; positionRows then gives
    // them their places. Without this step the hit test would look for them where they stood
    // before.
    heading->positionRows();
    // The heading is placed above here, so its corner is the grid's corner and the points can be
    // given relative to that.
    const POINT corner = grid->getTopLeft();
    // The second label starts at gap + 400 + gap, the row at the spacing.
    struct Case {
        int32_t x, y, expected, row;
    };
    const Case cases[] = {
        {corner.x + 150, corner.y + 150, RDOlapGridObject::HeadingLabelHit, 0},
        {corner.x + 650, corner.y + 250, RDOlapGridObject::HeadingLabelHit, 1},
        {corner.x + 550, corner.y + 150, RDOlapGridObject::HeadingHit, -1},
        {corner.x + 150, corner.y + 50, RDOlapGridObject::HeadingHit, -1},
    };
    for (const Case& c : cases) {
        // The row starts at 0, so the -1 expected for a hit on the heading itself must be written
        // by the hit test. For a hit on a label it is the label's element index.
        int32_t row = 0, column = 0;
        RDReportObject* object = nullptr;
        EXPECT_EQ(grid->hitTest(c.x, c.y, row, column, object), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    uint32_t element = 0;
    // The heading is 100 * 2 + 200 = 400 high, so 10 further down is outside it.
    EXPECT_FALSE(heading->hitTest(corner.x + 150, corner.y + heading->getHeight() + 10, element)) << "below it";
}

// A locator for the heading carries the sectionHeading flag and uses the row as an element index,
// with the high values set aside for the heading itself. Finding an object and going back by its
// locator must agree in both directions.
TEST_F(OlapSectionHeadingTest, LocatorsFindTheLabelsAndTheHeadingAgain)
{
    showDimensions(3);
    ASSERT_EQ(heading->getElementCount(), 3);
    // Every label located through the grid comes back from its locator.
    for (int32_t i = 0; i < heading->getElementCount(); ++i) {
        RDReportObject* label = heading->getElement(i)->label;
        RDGridObjectLocator locator;
        ASSERT_TRUE(grid->locateObject(label, locator)) << i;
        EXPECT_TRUE(locator.sectionHeading);
        EXPECT_EQ(locator.row, static_cast<uint32_t>(i));
        EXPECT_EQ(grid->objectAtLocator(locator), label) << i;
    }
    RDGridObjectLocator itself;
    ASSERT_TRUE(grid->locateObject(heading, itself));
    EXPECT_TRUE(itself.sectionHeading);
    EXPECT_EQ(grid->objectAtLocator(itself), heading);

    // Built without a grid, so this grid must not claim it although it is of the right type.
    RDOlapGridSectionHeadingObject stranger;
    RDGridObjectLocator none;
    EXPECT_FALSE(grid->locateObject(&stranger, none));
    EXPECT_FALSE(grid->locateObject(nullptr, none));
    EXPECT_FALSE(heading->locateObject(heading, none)) << "the heading is no label of its own";
    // Failed searches leave the locator's flag unset, so a caller cannot take it for a place in
    // the heading.
    EXPECT_FALSE(none.sectionHeading);

    struct Case {
        uint32_t row;
        bool flag;
        int32_t element; // -1 none, -2 the heading
    };
    // Three elements make 0 to 2 valid. From 3 to 0xFFFE a row is an index past the end and finds
    // nothing; from 0xFFFF upwards it means the heading. Without the flag, neither an index nor
    // NoIndex leads into the heading.
    const Case cases[] = {
        {0, true, 0},
        {2, true, 2},
        {3, true, -1},
        {0xFFFE, true, -1},
        {0xFFFF, true, -2},
        {0x10000, true, -2},
        {RDGridObjectLocator::NoIndex, true, -2},
        {0, false, -1},
        {RDGridObjectLocator::NoIndex, false, -1},
    };
    for (const Case& c : cases) {
        RDGridObjectLocator locator;
        locator.row = c.row;
        locator.sectionHeading = c.flag;
        const RDReportObject* expected = c.element == -2 ? static_cast<RDReportObject*>(heading)
                                         : c.element >= 0 ? heading->getElement(c.element)->label
                                                          : nullptr;
        EXPECT_EQ(grid->objectAtLocator(locator), expected) << c.row << " " << c.flag;
    }
    // The heading alone answers by the row index, the flag aside.
    RDGridObjectLocator past;
    // Here the past-the-end index is asked of the heading directly, which answers with null and
    // not with its last label.
    past.row = 3;
    EXPECT_EQ(heading->objectAtLocator(past), nullptr);
    past.row = 1;
    EXPECT_EQ(heading->objectAtLocator(past), heading->getElement(1)->label);
}

// Any one of three things stops resizing: a size lock on the heading's own format, a size lock on
// the grid's, or a section that is read-only. Moving is refused in all cases, whether anything is
// locked or not.
TEST_F(OlapSectionHeadingTest, TheHeadingResizesAsItsOwnAndItsGridsFormatsAllow)
{
    // The casts are checked before use because the size lock is set through RDReportObjectFormat,
    // while the getter's result has to be cast to it.
    auto* own = dynamic_cast<RDReportObjectFormat*>(heading->getDesignObjectFormat());
    auto* grids = dynamic_cast<RDReportObjectFormat*>(grid->getDesignObjectFormat());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(grids, nullptr);
    struct Case {
        bool ownLocked, gridLocked, sectionReadOnly, expected;
    };
    const Case cases[] = {
        {false, false, false, true},
        {true, false, false, false},
        {false, true, false, false},
        {true, true, false, false},
        {false, false, true, false},
    };
    for (const Case& c : cases) {
        // Each case sets all three conditions, including those that are off, so no lock is left
        // over from the case before.
        own->setSizeLocked(c.ownLocked ? 1 : 0);
        grids->setSizeLocked(c.gridLocked ? 1 : 0);
        section->getDesignOptions().setReadOnly(c.sectionReadOnly ? 1 : 0);
        EXPECT_EQ(heading->canResize(), c.expected) << c.ownLocked << c.gridLocked << c.sectionReadOnly;
        EXPECT_FALSE(heading->canMove());
    }
    // The section belongs to the fixture and not to the grid, so it is made writable again before
    // the grid is torn down.
    section->getDesignOptions().setReadOnly(0);
}

// A label is the grid's: the heading is neither moved nor painted on its
// own, nor does it stand free in its section, while a text object there
// moves.
TEST_F(OlapSectionHeadingTest, TheHeadingAnswersTheDesignersQueriesAsPartOfItsGrid)
{
    showDimensions(1);
    // The queries go through a const reference to the base type, the way code that knows just
    // report objects would ask them.
    const RDReportObject& object = *heading;
    const RDReportObject& label = *heading->getElement(0)->label;
    EXPECT_TRUE(label.canMove());
    // The answers are taken while the table is being built; the loop afterwards merely compares
    // them, naming the query that failed.
    const struct {
        const char* query;
        bool answer;
        bool expected;
    } answers[] = {
        {"canMove", object.canMove(), false},
        {"canMoveHorizontally", object.canMoveHorizontally(), false},
        {"canMoveVertically", object.canMoveVertically(), false},
        {"isFreeStanding", object.isFreeStanding(), false},
        {"usesFormatPainter", object.usesFormatPainter(), false},
        {"isOlapGridSectionHeadingObject", object.isOlapGridSectionHeadingObject(), true},
        {"canResize", object.canResize(), true},
    };
    for (const auto& a : answers)
        EXPECT_EQ(a.answer, a.expected) << a.query;
    EXPECT_EQ(object.getContainingGrid(), grid.get());
}

// A format change goes to every field of every element, and only while the
// grid fetches with its fetch option.
TEST_F(OlapSectionHeadingTest, AFormatChangeReachesTheElementsFieldsWithTheFetchOption)
{
    showDimensions(2);
    // The elements keep plain pointers to these fields, which live on the test's stack and end
    // before TearDown runs. That is why the grid has to be reset inside the test and cannot be
    // left to the fixture.
    FormatChangeField first;
    FormatChangeField second;
    FormatChangeField third;
    ASSERT_EQ(heading->getElement(0)->fields.add(&first), 1);
    // Two fields on one element, so a walk that stopped at an element's first field would miss the
    // third.
    ASSERT_EQ(heading->getElement(1)->fields.add(&second), 1);
    ASSERT_EQ(heading->getElement(1)->fields.add(&third), 1);
    for (const uint16_t fetchOption : {0, 1, 2}) {
        SCOPED_TRACE(fetchOption);
        for (FormatChangeField* field : {&first, &second, &third})
            field->changes.clear();
        // Zero means the change goes nowhere; 1 and 2 both let it through, so the test is for
        // nonzero and not for one particular value.
        grid->getOlapGridDefinition()->setFetchOption(fetchOption);
        RDReportObject& object = *heading;
        object.applyToAllFormats(1, 2, 3, 4);
        // One entry, not several: each field must get the change once per call. This depends on
        // the lists being cleared at the start of each round.
        const std::vector<std::array<uint32_t, 4>> expected =
            fetchOption ? std::vector<std::array<uint32_t, 4>>{{1, 2, 3, 4}} : std::vector<std::array<uint32_t, 4>>{};
        for (FormatChangeField* field : {&first, &second, &third})
            EXPECT_EQ(field->changes, expected);
    }
    // The elements give their uses back before the fields go.
    grid.reset();
}

// Stores a heading with rows, uneven labels and remembered looks, loads it for the same grid and
// compares the two piece by piece.
TEST_F(OlapSectionHeadingTest, RecordsRoundTrip)
{
    showDimensions(3);
    sizeLabels(700, 240);
    // One label differs in both directions, so the two rows get different heights, and a mix-up of
    // labels or looks would show.
    heading->getElement(2)->label->setSize(SIZE{900, 300});
    heading->setSize(SIZE{2000, 100});
    heading->setWrapWidth(2000);
    heading->arrangeRows();
    heading->positionRows();
    // Applying the same dimensions again is what records the looks of the three labels just sized.
    showDimensions(3);
    ASSERT_EQ(heading->getLabelFormatCount(), 3);
    // The limit is 1800 - 100 = 1700. The row goes 100, 900, 1700 with the two labels of 700, and
    // the one of 900 wraps, which gives the two rows asserted below. With more than one row the
    // wrap width stays 1800.
    heading->setWrapWidth(1800);
    heading->arrangeRows();
    ASSERT_EQ(heading->getRowCount(), 2);
    const reporttest::Bytes bytes =
        reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &report, [&](CSRecordArchive& archive) {
            // Zero is success in these status chains. The sentinel is written straight after the
            // heading, so reading it back shows that the load took the heading's records and
            // nothing beyond them.
            uint32_t status = heading->store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
    auto reader = reporttest::readerOf(reporttest::ArchiveKind::reportFile, &report, bytes);
    std::unique_ptr<RDOlapGridSectionHeadingObject> loaded;
    // The grid is passed in because the elements are tied to its conditions while loading.
    ASSERT_EQ(RDOlapGridSectionHeadingObject::loadForGrid(*reader, grid.get(), loaded), Status::Ok);
    reporttest::expectSentinel(*reader);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPlacement(), heading->getPlacement());
    EXPECT_EQ(loaded->getLabelGap(), heading->getLabelGap());
    EXPECT_EQ(loaded->getRowSpacing(), heading->getRowSpacing());
    EXPECT_EQ(loaded->getWrapWidth(), 1800);
    EXPECT_EQ(loaded->getWidth(), heading->getWidth());
    EXPECT_EQ(loaded->getHeight(), heading->getHeight());
    ASSERT_EQ(loaded->getElementCount(), 3);
    // The counts are asserted before the loops, which index both headings with the same numbers.
    ASSERT_EQ(loaded->getRowCount(), heading->getRowCount());
    for (int32_t r = 0; r < loaded->getRowCount(); ++r) {
        EXPECT_EQ(loaded->getRow(r)->objects.size(), heading->getRow(r)->objects.size()) << r;
        EXPECT_EQ(loaded->getRow(r)->height, heading->getRow(r)->height) << r;
    }
    for (int32_t i = 0; i < 3; ++i) {
        const RDSectHeadElement* was = heading->getElement(i);
        const RDSectHeadElement* now = loaded->getElement(i);
        // The dimension is compared by pointer: the loaded element must refer to the very
        // dimension the grid uses, not to one that merely has the same name.
        EXPECT_EQ(now->condition->getDimension(), was->condition->getDimension()) << i;
        EXPECT_EQ(now->condition->getMemberName(), was->condition->getMemberName()) << i;
        EXPECT_EQ(now->label->getSize().cx, was->label->getSize().cx) << i;
        EXPECT_EQ(now->label->getSize().cy, was->label->getSize().cy) << i;
        CString text, before;
        ASSERT_TRUE(now->label->getPlainText(text));
        ASSERT_TRUE(was->label->getPlainText(before));
        EXPECT_EQ(text, before) << i;
    }
    ASSERT_EQ(loaded->getLabelFormatCount(), 3);
    for (int32_t f = 0; f < 3; ++f) {
        EXPECT_EQ(loaded->getLabelFormat(f)->dimensionName, heading->getLabelFormat(f)->dimensionName);
        EXPECT_EQ(loaded->getLabelFormat(f)->width, heading->getLabelFormat(f)->width);
        EXPECT_EQ(loaded->getLabelFormat(f)->height, heading->getLabelFormat(f)->height);
    }
}

// When the next record is the grid's stop record and no heading comes first, loading still
// succeeds and hands back a heading that is not placed and has no size. The grid's own part then
// keeps the full 3000 by 1200.
TEST_F(OlapSectionHeadingTest, AMissingHeadingRecordGivesAnUnplacedHeading)
{
    grid->setSize(SIZE{3000, 1200});
    const reporttest::Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &report,
        [&](CSRecordArchive& archive) {
            // An empty record with the stop tag, standing where the heading's record would
            // otherwise begin.
            uint32_t status = archive.beginRecord(RDOlapGridSectionHeadingObject::GridStopTag, 0x700, 0);
            return status ? status : archive.endRecord();
        });
    auto reader = reporttest::readerOf(reporttest::ArchiveKind::reportFile, &report, bytes);
    std::unique_ptr<RDOlapGridSectionHeadingObject> loaded;
    ASSERT_EQ(RDOlapGridSectionHeadingObject::loadForGrid(*reader, grid.get(), loaded), Status::Ok);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPlacement(), RDOlapGridHeading::NotPlaced);
    EXPECT_EQ(loaded->getWidth(), 0);
    EXPECT_EQ(loaded->getHeight(), 0);
    EXPECT_EQ(grid->getGridWidth(), 3000);
    EXPECT_EQ(grid->getGridHeight(), 1200);
}

// An element is stored by way of its condition in the grid's list. Once that condition has been
// taken out there is nothing to refer to, and store answers NotSupported.
TEST_F(OlapSectionHeadingTest, StoringADimensionTheGridNoLongerHasFails)
{
    showDimensions(2);
    RDOlapGridQualifyDimConditionList& conditions = grid->getOlapGridDefinition()->getQualifyDimConditions();
    // removeAt takes the condition off the list without deleting it, so the test holds on to the
    // pointer and deletes it at the end.
    RDOlapGridQualifyDimCondition* gone = conditions.condition(1);
    conditions.removeAt(1);
    const reporttest::Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &report,
        [&](CSRecordArchive& archive) {
            EXPECT_EQ(heading->store(archive), Status::NotSupported);
            // The failure is expected and checked inside the callback, which reports success so
            // that writeRecords can finish normally.
            return Status::Ok;
        });
    delete gone;
}

} // namespace

namespace {

// Reads the record item by item in the order it was written: position, size, a rectangle, label
// and name. The order is part of the format, so a change in the writer has to be matched here.
TEST_F(OlapSectionHeadingTest, ThePageRecordHoldsItsLayoutLabelAndName)
{
    showDimensions(1);
    heading->setSize(SIZE{3000, 700});
    // Position and name are noted before writing and compared with what the record holds.
    const POINT corner = heading->getTopLeft();
    const CString name = heading->getName();
    const reporttest::Bytes bytes =
        reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
            return heading->writeEncapsulatedDefinition(archive, nullptr);
        });
    auto reader = reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
    uint16_t version = 0x550;
    uint32_t length = 0;
    ASSERT_EQ(reader->findRecord(RDOlapGridSectionHeadingObject::EncapsulatedRecordTag, version, 0xFFFE, length),
        Status::Ok);
    EXPECT_EQ(version, 0x550);
    // The four sides of the rectangle are read to get past them to the strings; their values are
    // not checked.
    int32_t x = 0, y = 0, width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(reader->readPackedLong(x), Status::Ok);
    ASSERT_EQ(reader->readPackedLong(y), Status::Ok);
    ASSERT_EQ(reader->readPackedPair(width, height), Status::Ok);
    ASSERT_EQ(reader->readPackedRect(left, top, right, bottom), Status::Ok);
    CString label, stored;
    ASSERT_EQ(reader->readString(label), Status::Ok);
    ASSERT_EQ(reader->readString(stored), Status::Ok);
    EXPECT_EQ(x, corner.x);
    EXPECT_EQ(y, corner.y);
    EXPECT_EQ(width, 3000);
    EXPECT_EQ(height, 700);
    EXPECT_EQ(label, CString()) << "the format's own text, not the kind's label";
    EXPECT_EQ(stored, name);
    // No bytes may remain, so an item added at the end of the record would fail here.
    EXPECT_EQ(reader->bytesLeftInRecord(), 0U);
    EXPECT_EQ(heading->getObjectLabel(), CString(u"OLAP Labels"));
    EXPECT_EQ(heading->getObjectTypeCode(), 15);
}

} // namespace

namespace {

// Changes the grid's conditions behind the heading's back, then has the heading catch up. Elements
// whose dimension is gone are dropped along with their looks, and those that stay take over the
// new member name, in the condition and in the label's text. The argument decides whether the
// dropped labels are deleted at once or kept in the list of replaced labels.
TEST_F(OlapSectionHeadingTest, UpdatingFromTheGridFollowsItsConditions)
{
    for (bool deleteRemoved : {true, false}) {
        SCOPED_TRACE(deleteRemoved ? "deleting removed labels" : "keeping removed labels");
        // A new grid for each round, as the first one has lost two conditions. The heading pointer
        // is replaced in the same call, so nothing keeps pointing into the old grid.
        grid = createHeadedGrid(heading);
        ASSERT_NE(heading, nullptr);
        showDimensions(3);
        showDimensions(3);
        // Gives the heading rows, so that the row count of 0 at the end shows the update cleared
        // them. They have to be arranged again afterwards.
        heading->arrangeRows();
        ASSERT_EQ(heading->getLabelFormatCount(), 3);
        RDOlapGridQualifyDimConditionList& conditions = grid->getOlapGridDefinition()->getQualifyDimConditions();
        // The first two, adjacent, leave the grid; the third names another
        // member.
        for (int32_t i = 0; i < 2; ++i) {
            // Index 0 both times, because the list closes up after each removal. Deleting is the
            // test's task, as removeAt leaves the object alone.
            delete conditions.condition(0);
            conditions.removeAt(0);
        }
        ASSERT_TRUE(conditions.condition(0)->setMemberName(u"Another member", 0));
        ASSERT_EQ(heading->updateFromGrid(deleteRemoved), Status::Ok);
        ASSERT_EQ(heading->getElementCount(), 1);
        EXPECT_EQ(heading->getElement(0)->condition->getMemberName(), CString(u"Another member"));
        // The element must hold its own copy: the grid may delete a condition, as it was done
        // above, while the heading still uses its element.
        EXPECT_NE(heading->getElement(0)->condition, conditions.condition(0)) << "a copy of its own";
        CString text;
        ASSERT_TRUE(heading->getElement(0)->label->getPlainText(text));
        EXPECT_EQ(text, CString(u"Another member"));
        ASSERT_EQ(heading->getLabelFormatCount(), 1);
        EXPECT_EQ(heading->getLabelFormat(0)->dimensionName, conditions.condition(0)->getDimension()->getName());
        // The two removed labels are either gone or waiting in the list; the one that stayed is
        // not counted.
        EXPECT_EQ(heading->getReplacedLabelCount(), deleteRemoved ? 0 : 2);
        EXPECT_EQ(heading->getRowCount(), 0);
    }
}

// Validating leaves a matching heading untouched. As soon as one dimension is missing, it drops
// that element and all the remembered looks, including those of the dimension that remains,
// whereas updateFromGrid keeps the latter.
TEST_F(OlapSectionHeadingTest, ValidatingDropsTheLooksOnlyWhenADimensionLeft)
{
    showDimensions(2);
    // The second call remembers the looks of the labels the first one made, so there is something
    // to drop.
    showDimensions(2);
    ASSERT_EQ(heading->getLabelFormatCount(), 2);
    ASSERT_EQ(heading->validateAgainstGrid(), Status::Ok);
    EXPECT_EQ(heading->getLabelFormatCount(), 2) << "nothing left the grid";
    EXPECT_EQ(heading->getElementCount(), 2);
    RDOlapGridQualifyDimConditionList& conditions = grid->getOlapGridDefinition()->getQualifyDimConditions();
    delete conditions.condition(1);
    conditions.removeAt(1);
    ASSERT_EQ(heading->validateAgainstGrid(), Status::Ok);
    EXPECT_EQ(heading->getLabelFormatCount(), 0);
    EXPECT_EQ(heading->getElementCount(), 1);
    EXPECT_EQ(heading->getReplacedLabelCount(), 1) << "kept for the grid to discard";
}

// Two conditions share one parameter name. The value goes to the last element with that name, and
// copying back changes the matching condition in the grid and not the first one of that name.
TEST_F(OlapSectionHeadingTest, ParameterValuesGoToTheLastElementAndBackToTheGrid)
{
    RDOlapGridQualifyDimConditionList& conditions = grid->getOlapGridDefinition()->getQualifyDimConditions();
    // The names are set before the layout is applied, because the elements take copies of the
    // conditions and would not see a later change.
    conditions.condition(0)->setParameterName(u"Region");
    conditions.condition(2)->setParameterName(u"Region");
    showDimensions(3);
    heading->setParameterValue(u"Region", u"West");
    EXPECT_EQ(heading->getElement(2)->condition->getParameterValue(), CString(u"West")) << "the last one";
    EXPECT_EQ(heading->getElement(0)->condition->getParameterValue(), CString());
    // No element has this parameter name, so the call must change nothing; the checks below would
    // show the value if it had landed somewhere.
    heading->setParameterValue(u"Nothing", u"East");
    heading->copyParameterValuesToGrid(conditions);
    EXPECT_EQ(conditions.condition(2)->getParameterValue(), CString(u"West"));
    EXPECT_EQ(conditions.condition(0)->getParameterValue(), CString());
    EXPECT_EQ(conditions.condition(1)->getParameterValue(), CString());
}

} // namespace

namespace {

// Record 326 of an older version: placement 1, gap and spacing 100, one
// element naming condition `index`, no rows, and nothing after the index.
uint32_t writeShortHeadingRecord(CSRecordArchive& archive, uint16_t index, RDOlapGridSectionHeadingObject& heading)
{
    // Each step runs just while the status is still zero, so the first error is kept and returned.
    // The items must stay in this order, since the reader tells them apart by position alone.
    uint32_t status = archive.beginRecord(RDOlapGridSectionHeadingObject::RecordTag, 0x700, 4);
    // The qualified call writes the base class's record by itself, without the heading's own
    // store, whose longer form this function replaces.
    status = status ? status : heading.RDReportObject::storeRecord(archive);
    status = status ? status : archive.writePackedWord(uint32_t{1});
    status = status ? status : archive.writeLong(100);
    status = status ? status : archive.writeLong(100);
    status = status ? status : archive.writeWord(1);
    status = status ? status : archive.writeWord(0);
    status = status ? status : archive.writeWord(index);
    return status ? status : archive.endRecord();
}

// The items after the elements may be absent. The loader then falls back: the wrap width becomes
// the heading's width, there are no remembered looks, the extra option is 0, and an element
// without a stored label gets a new one with its condition's member name.
TEST_F(OlapSectionHeadingTest, AShortHeadingRecordLoadsWithoutItsTrailingItems)
{
    heading->setSize(SIZE{2500, 400});
    // Unlike the width of 2500, so that the check on the wrap width can tell the fallback from the
    // value the heading itself has.
    heading->setWrapWidth(9000);
    const reporttest::Bytes bytes =
        reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &report, [&](CSRecordArchive& archive) {
            uint32_t status = writeShortHeadingRecord(archive, 1, *heading);
            // After its main record a heading has its placement and then an end record. Both are
            // written in full here, so the record before them is the one thing that is short.
            status = status ? status : heading->storePlacement(archive);
            status = status ? status : archive.beginRecord(RDOlapGridSectionHeadingObject::EndRecordTag, 0x700, 0);
            status = status ? status : archive.endRecord();
            return status ? status : reporttest::writeSentinel(archive);
        });
    auto reader = reporttest::readerOf(reporttest::ArchiveKind::reportFile, &report, bytes);
    std::unique_ptr<RDOlapGridSectionHeadingObject> loaded;
    ASSERT_EQ(RDOlapGridSectionHeadingObject::loadForGrid(*reader, grid.get(), loaded), Status::Ok);
    reporttest::expectSentinel(*reader);
    EXPECT_EQ(loaded->getWrapWidth(), 2500) << "its width";
    EXPECT_EQ(loaded->getLabelFormatCount(), 0);
    EXPECT_EQ(loaded->getExtraOption(), 0);
    ASSERT_EQ(loaded->getElementCount(), 1);
    EXPECT_EQ(loaded->getElement(0)->condition->getMemberName(), CString(u"Geography member")) << "condition 1";
    CString text;
    ASSERT_NE(loaded->getElement(0)->label, nullptr) << "a label made for the element";
    ASSERT_TRUE(loaded->getElement(0)->label->getPlainText(text));
    EXPECT_EQ(text, CString(u"Geography member"));
}

// The grid's conditions are numbered 0 to 2, so index 3 is the first one past the end. The load
// must refuse it and hand back no heading, not one with an element that lacks its condition.
TEST_F(OlapSectionHeadingTest, AHeadingRecordNamingAConditionPastTheListFails)
{
    const reporttest::Bytes bytes =
        reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &report, [&](CSRecordArchive& archive) {
            return writeShortHeadingRecord(archive, 3, *heading);
        });
    auto reader = reporttest::readerOf(reporttest::ArchiveKind::reportFile, &report, bytes);
    std::unique_ptr<RDOlapGridSectionHeadingObject> loaded;
    EXPECT_EQ(RDOlapGridSectionHeadingObject::loadForGrid(*reader, grid.get(), loaded), Status::NotSupported);
    EXPECT_EQ(loaded, nullptr);
}

} // namespace

namespace {

// Sends the heading through the archive form used for copy and paste, once with rows arranged and
// positioned and once as the layout left it, and compares the pasted heading with the original.
TEST_F(OlapSectionHeadingTest, TheCopyFormRebuildsTheHeadingForItsGrid)
{
    for (bool withRows : {true, false}) {
        SCOPED_TRACE(withRows ? "with rows" : "without rows");
        showDimensions(3);
        showDimensions(3);
        sizeLabels(700, 240);
        heading->setSize(SIZE{2000, 100});
        heading->setWrapWidth(1800);
        if (withRows) {
            heading->arrangeRows();
            heading->positionRows();
        }
        // Declared outside the inner block so that it outlives the storing archive and can be read
        // afterwards.
        CSMemFile file;
        {
            CSArchive out(&file, CArchive::store, 4096);
            ASSERT_EQ(heading->storeLegacy(out), Status::Ok);
            // Closing writes out what is still in the archive's buffer; before that the file may
            // lack the end of the data.
            out.Close();
        }
        // With LUMORA_WRITE_OLAP_GRID_SEEDS naming a folder, a seed of the
        // grid object's fuzz target (first byte 2: a heading's copy form).
        if (const char* folder = std::getenv("LUMORA_WRITE_OLAP_GRID_SEEDS")) {
            // The file gets a name for each of the two forms, so the second round does not
            // overwrite the first. The folder must exist already, as ofstream does not create one.
            std::ofstream seed(std::string(folder) + (withRows ? "/heading-copy-rows" : "/heading-copy"),
                std::ios::binary);
            seed.put(2);
            seed.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.getLength()));
        }
        // Writing left the position at the end of the file, so it has to go back before loading.
        ASSERT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive in(&file, CArchive::load, 4096);
        const CRuntimeClass* kind = nullptr;
        UINT schema = 0;
        // The class comes first in the stream and has to be read before the object's contents;
        // loadLegacyForPaste carries on from there.
        ASSERT_EQ(in.readClassSafe(kind, schema), Status::Ok);
        EXPECT_EQ(kind, RUNTIME_CLASS(RDOlapGridSectionHeadingObject));
        // Made for the same grid, in whose conditions the pasted elements find their counterparts.
        RDOlapGridSectionHeadingObject copy(grid.get());
        ASSERT_EQ(copy.loadLegacyForPaste(in, nullptr, section), Status::Ok);
        in.Abort();
        EXPECT_EQ(copy.getPlacement(), heading->getPlacement());
        EXPECT_EQ(copy.getWrapWidth(), heading->getWrapWidth());
        EXPECT_EQ(copy.getWidth(), heading->getWidth());
        EXPECT_EQ(copy.getRowCount(), heading->getRowCount());
        EXPECT_EQ(copy.getLabelFormatCount(), 3);
        ASSERT_EQ(copy.getElementCount(), 3);
        for (int32_t i = 0; i < 3; ++i) {
            const RDSectHeadElement* was = heading->getElement(i);
            const RDSectHeadElement* now = copy.getElement(i);
            EXPECT_EQ(now->condition->getMemberName(), was->condition->getMemberName()) << i;
            ASSERT_NE(now->label, nullptr) << i;
            EXPECT_EQ(now->label->getTopLeft().x, was->label->getTopLeft().x) << i;
            EXPECT_EQ(now->label->getTopLeft().y, was->label->getTopLeft().y) << i;
            CString text;
            ASSERT_TRUE(now->label->getPlainText(text));
            EXPECT_EQ(text, was->condition->getMemberName()) << i;
            // The width is checked just for the form with rows, where the labels were arranged and
            // positioned at 700.
            if (withRows) {
                EXPECT_EQ(now->label->getWidth(), 700) << i;
            }
        }
    }
}

// The labels are objects with a section of their own, so setSection on the heading has to pass the
// new section on to each of them.
TEST_F(OlapSectionHeadingTest, MovingTheHeadingToASectionTakesItsLabelsAlong)
{
    showDimensions(3);
    RDSection* other = nullptr;
    // Tries the section kinds in turn and goes on past those that give null or the section the
    // heading is already in. The two ASSERTs after the loop cover the case that none of the eight
    // fits.
    for (int32_t kind = 1; kind <= 8 && (!other || other == section); ++kind)
        other = report.definition->getSection(kind, 0, 0, true);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, section);
    heading->setSection(other);
    EXPECT_EQ(heading->getSection(), other);
    for (int32_t i = 0; i < heading->getElementCount(); ++i)
        EXPECT_EQ(heading->getElement(i)->label->getSection(), other) << "label " << i;
}

// While drawing in the design view, a label shows its dimension's text in place of its own.
// Afterwards its own text must be back, or drawing would change the report.
TEST_F(OlapSectionHeadingTest, DrawingInTheDesignViewGivesEachLabelItsOwnTextBack)
{
    showDimensions(2);
    std::vector<CString> before;
    for (int32_t i = 0; i < heading->getElementCount(); ++i) {
        CString text;
        ASSERT_TRUE(heading->getElement(i)->label->getPlainText(text));
        before.push_back(text);
    }
    CSPort port(nullptr);
    heading->drawDesignContent(port, 0, 0, 0);
    for (int32_t i = 0; i < heading->getElementCount(); ++i) {
        CString text;
        ASSERT_TRUE(heading->getElement(i)->label->getPlainText(text));
        EXPECT_EQ(text, before[static_cast<size_t>(i)]) << "label " << i;
        // The text kept while the dimension's was shown.
        EXPECT_EQ(heading->getElement(i)->shownText, before[static_cast<size_t>(i)]) << "label " << i;
    }
}

// The references a COM object holds, asked without changing them.
ULONG headingReferencesOf(IUnknown* object)
{
    // AddRef and Release return the new count. With 3 references held, AddRef gives 4 and Release
    // gives 3 again, which is the number returned.
    object->AddRef();
    return object->Release();
}

// Takes the count once the heading is set up as a baseline, then repeats operations that ask for
// the server's dimension. Both a reference kept and one released too often would move the count.
TEST_F(OlapSectionHeadingTest, TheHeadingGivesBackEveryServerDimensionReferenceItTakes)
{
    olaptest::SalesCube sales;
    ComPtr<IOlapDimension> time = sales.dimension(u"Time");
    ASSERT_TRUE(time);
    // Set before the layout is applied, so that the element's copy of the condition is made with
    // the server dimension in place.
    grid->getOlapGridDefinition()->getQualifyDimConditions().condition(0)->setServerDimension(time.get());
    showDimensions(1);
    // Counted after showDimensions, so that references held for good by the conditions are part of
    // the baseline and are not taken for leaks.
    const ULONG held = headingReferencesOf(time.get());
    CSPort port(nullptr);
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"updating from the grid (the captions)", [&] { EXPECT_EQ(heading->updateFromGrid(true), Status::Ok); }},
        {"drawing in the design view (the dimension texts)", [&] { heading->drawDesignContent(port, 0, 0, 0); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Run three times, so that a reference lost on every pass adds up and cannot be mistaken
        // for one that is taken once and kept.
        for (int i = 0; i < 3; ++i)
            step.run();
        EXPECT_EQ(headingReferencesOf(time.get()), held);
    }
    // The conditions let go of the dimension before its cube goes.
    grid.reset();
}

} // namespace
