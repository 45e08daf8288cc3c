// The rows an OLAP grid's page asks for, and the height an empty formatted
// section heading takes for the space left.
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "formatting/grid/PFFormattedOlapGridWindow.h"
#include "formatting/grid/PFFormattedOlapSectHeadObject.h"

#include <gtest/gtest.h>

namespace {

struct OlapWindowCase {
    int32_t bottom;
    int32_t smallestRowHeight;
    int32_t visibleRows;
    int32_t startRow;
    int32_t firstRow;
    int32_t lastRow;
};

class OlapRowWindowTest : public ::testing::TestWithParam<OlapWindowCase> {};

TEST_P(OlapRowWindowTest, AsksForTheRowsThePageHoldsAfterThoseRead)
{
    const OlapWindowCase& c = GetParam();
    const PFOlapRowWindow window = ComputeOlapRowWindow(c.bottom, c.smallestRowHeight, c.visibleRows, c.startRow);
    EXPECT_EQ(window.firstRow, c.firstRow);
    EXPECT_EQ(window.lastRow, c.lastRow);
    EXPECT_EQ(window.startRow, c.startRow);
}

INSTANTIATE_TEST_SUITE_P(Windows, OlapRowWindowTest,
    ::testing::Values(
        // 1000 twips at rows of 200: five rows after none read.
        OlapWindowCase{1000, 200, 0, 0, 1, 5},
        // A part row does not count: 999 / 200 is 4.
        OlapWindowCase{999, 200, 3, 2, 4, 7},
        // No row has a height: no rows are asked (last before first).
        OlapWindowCase{15000, 0x7FFFFFFF, 4, 0, 5, 4},
        // No room at all.
        OlapWindowCase{0, 200, 2, 0, 3, 2}));

struct EmptyHeadingCase {
    int32_t bottom;
    int32_t height;
};

class EmptyOlapHeadingTest : public ::testing::TestWithParam<EmptyHeadingCase> {};

// A heading without rows has only its framing spacing: the whole spacing
// when it fits, the space left when only that spacing overflows.
TEST_P(EmptyOlapHeadingTest, TakesItsSpacingOrTheSpaceLeft)
{
    RDOlapGridSectionHeadingObject model;
    PFFormattedOlapSectHeadObject heading(&model);
    uint16_t discard = 1;
    ASSERT_EQ(heading.formatHeading(discard, 10000, GetParam().bottom, nullptr, nullptr, nullptr, nullptr, 1,
                  nullptr, 0, 0),
        0u);
    EXPECT_EQ(discard, 0);
    EXPECT_EQ(heading.height, GetParam().height);
    EXPECT_EQ(heading.continuesOnNextPage, 0);
    EXPECT_EQ(heading.rows.getSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(Spaces, EmptyOlapHeadingTest,
    ::testing::Values(EmptyHeadingCase{650, 100}, EmptyHeadingCase{100, 100}, EmptyHeadingCase{60, 60}));

TEST(FormattedOlapHeadingTest, HitOutsideTheHeadingAnswersNothingAndInsideTheHeadingItself)
{
    RDOlapGridSectionHeadingObject model;
    PFFormattedOlapSectHeadObject heading(&model);
    heading.x = 100;
    heading.y = 200;
    heading.width = 1000;
    heading.height = 300;
    int32_t index = 7;
    uint32_t second = 0;
    PFFormattedReportObjectBase* hit = &heading;
    EXPECT_EQ(heading.hitTest(50, 250, index, second, hit), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(heading.hitTest(150, 250, index, second, hit), 1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(hit, &heading);
    EXPECT_EQ(heading.findObjectFor(&model), &heading);
    EXPECT_EQ(heading.findObjectFor(nullptr), nullptr);
}

} // namespace
