// The details of a multi-column layout: cells as high as their sections
// (kind 2) or of the fixed column height (kind 1), across or down, new
// rows and columns, and the page full when no column fits.
#include "formatting/pages/PFFormattedPage.h"

#include "formatting/pages/PFFormattedSection.h"
#include "report/sections/RDSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct CellCase {
    const char* name;
    PFColumnLayout layout;
    int32_t pageHeight;
    std::vector<int32_t> heights;
    std::vector<POINT> expected;
    uint16_t fullAfter;
};

class PageColumnsTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(PageColumnsTest, CellsFollowTheLayout)
{
    const CellCase& c = GetParam();
    RDSection details;
    details.setSectionCode(RDSectionCode(RDAreaCode(RDAreaPairCode::DetailKind, 0, 1), 0));
    auto* page = new PFFormattedPage(1, 9000, c.pageHeight, 0, 9000);
    page->addRef();
    page->setColumnLayout(c.layout);
    std::vector<PFFormattedSection*> placed;
    for (int32_t height : c.heights) {
        auto* section = new PFFormattedSection(&details, 0);
        section->height = height;
        section->width = 4000;
        section->addRef();
        uint16_t discard = 0;
        ASSERT_EQ(page->placeSection(section, discard, nullptr), 0u);
        placed.push_back(section);
        page->moveToNextCell();
    }
    ASSERT_EQ(placed.size(), c.expected.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i]->x, c.expected[i].x) << c.name << " cell " << i;
        EXPECT_EQ(placed[i]->y, c.expected[i].y) << c.name << " cell " << i;
        placed[i]->release();
    }
    EXPECT_EQ(page->isFull, c.fullAfter) << c.name;
    page->release();
}

PFColumnLayout layout(uint16_t kind, uint16_t direction, int32_t columnHeight)
{
    PFColumnLayout made;
    made.kind = kind;
    made.direction = direction;
    made.columnWidth = 4000;
    made.columnHeight = columnHeight;
    made.horizontalGap = 500;
    made.verticalGap = 100;
    return made;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PageColumnsTest,
    ::testing::Values(
        // Two cells a row; the row is as low as its lowest cell and the gap.
        CellCase{"asHighAcross", layout(2, 0, 0), 10000, {300, 500, 200, 100},
            {{0, 0}, {4500, 0}, {0, 600}, {4500, 600}}, 0},
        // Down the column with the gap between cells, then the next column.
        CellCase{"asHighDown", layout(2, 1, 0), 1000, {400, 400, 300, 600},
            {{0, 0}, {0, 500}, {4500, 0}, {4500, 400}}, 1},
        // Fixed cells of 1000 with a gap of 100: two a row, then a row lower.
        CellCase{"fixedAcross", layout(1, 0, 1000), 10000, {300, 200, 400}, {{0, 0}, {4500, 0}, {0, 1100}}, 0},
        // Fixed cells down: two fit in 2500, then the next column, then full.
        CellCase{"fixedDown", layout(1, 1, 1000), 2500, {300, 300, 300, 300},
            {{0, 0}, {0, 1100}, {4500, 0}, {4500, 1100}}, 1}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST(PageColumnFitTest, AnotherColumnFitsWhenItsWidthIsLeft)
{
    struct Case {
        int32_t currentX;
        int32_t columnTop;
        uint16_t kind;
        bool fits;
    };
    const Case cases[] = {{0, 0, 2, true}, {4500, 0, 2, false}, {0, 0, 1, true}, {0, 9500, 1, false}};
    for (const Case& c : cases) {
        PFFormattedPage page(1, 9000, 10000, 0, 9000);
        page.setColumnLayout(layout(c.kind, 0, 1000));
        page.currentX = c.currentX;
        page.columnTop = c.columnTop;
        EXPECT_EQ(page.fitsAnotherColumn(), c.fits) << c.currentX << " " << c.columnTop << " " << c.kind;
    }
}

} // namespace
