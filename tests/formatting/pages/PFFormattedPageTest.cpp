// The formatted page: sections placed level by level, blank sections left
// out and remembered, underlays, footers at the bottom limit, unprinted
// details dropped before a header, hit tests, horizontal pages, drawing;
// and the manager that keeps page 1, the last page and three recent pages.
#include "formatting/pages/PFFormattedPage.h"

#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFLineAndBoxFormatter.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using pagestest::DrawingObjectDouble;
using pagestest::ObjectProbe;

constexpr uint32_t PageArea = RDAreaPairCode::PageKind;
constexpr uint32_t ReportArea = RDAreaPairCode::ReportKind;
constexpr uint32_t GroupArea = RDAreaPairCode::GroupKind;
constexpr uint32_t DetailsArea = RDAreaPairCode::DetailKind;

// Report sections and formatted sections made for one page of a report of
// one group (levels 0 page, 1 report, 2 the group, 3 the details).
class PagePlacementTest : public ::testing::Test {
protected:
    ~PagePlacementTest() override { page->release(); }

    RDSection* reportSection(uint32_t kind, bool header, uint16_t group = 0)
    {
        auto& made = sections.emplace_back(std::make_unique<RDSection>());
        made->setSectionCode(RDSectionCode(RDAreaCode(kind, group, header ? 1 : 0), 0));
        return made.get();
    }
    PFFormattedSection* make(uint32_t kind, bool header, int32_t height, uint16_t notPrinted = 0)
    {
        auto* section = new PFFormattedSection(reportSection(kind, header), notPrinted);
        section->height = height;
        section->width = 9000;
        return section;
    }
    // Places the section and answers its y; -1 when it was discarded.
    int32_t place(PFFormattedSection* section, int32_t* printed = nullptr)
    {
        section->addRef();
        uint16_t discard = 0;
        EXPECT_EQ(page->placeSection(section, discard, printed), 0u);
        const int32_t y = discard ? -1 : section->y;
        section->release();
        return y;
    }

    std::vector<std::unique_ptr<RDSection>> sections;
    PFFormattedPage* page = [] {
        auto* made = new PFFormattedPage(1, 9000, 10000, 1, 9000);
        made->addRef();
        return made;
    }();
};

TEST_F(PagePlacementTest, SectionsStackByLevelAndThePageFooterGoesToTheBottom)
{
    struct Step {
        uint32_t kind;
        bool header;
        int32_t height;
        int32_t y;
        int32_t cursorAfter;
    };
    const Step steps[] = {{PageArea, true, 500, 0, 500}, {ReportArea, true, 300, 500, 800},
        {GroupArea, true, 200, 800, 1000}, {DetailsArea, true, 100, 1000, 1100}, {DetailsArea, true, 100, 1100, 1200},
        {GroupArea, false, 150, 1200, 1350}, {PageArea, false, 400, 10000, 10400}};
    for (const Step& step : steps) {
        EXPECT_EQ(place(make(step.kind, step.header, step.height)), step.y) << step.kind << step.header;
        EXPECT_EQ(page->currentY, step.cursorAfter) << step.kind << step.header;
    }
    EXPECT_EQ(page->getSectionCount(), 7);
    EXPECT_EQ(page->firstPrintedSection, page->getSection(1));
    EXPECT_EQ(page->firstPrintedSectionY, 500);
    EXPECT_EQ(page->getContentHeight(), 10400);
    EXPECT_EQ(page->currentLevel, 0);
    // Every level up to the details reached the last details' bottom.
    EXPECT_EQ(page->getColumnY(3), 1200);
    EXPECT_EQ(page->maxColumnY(1), 10400);
}

TEST_F(PagePlacementTest, ABlankSectionSuppressedWhenBlankIsLeftOutAndRemembered)
{
    auto* options = new RDSectionOptionsInstance(DetailsArea, 1, 1);
    options->addUse();
    options->suppressBlankSection = 1;
    struct Case {
        bool withContent;
        uint16_t blank;
        bool discarded;
    };
    const Case cases[] = {{true, 1, true}, {false, 1, false}, {true, 0, false}};
    for (const Case& c : cases) {
        PFFormattedSection* details = make(DetailsArea, true, 100);
        details->setSectionOptions(options);
        details->isBlank = c.blank;
        RDReportObject* held = c.withContent ? new RDReportObject : new DrawingObjectDouble;
        details->section->addObject(held);
        const int32_t before = page->getSectionCount();
        EXPECT_EQ(place(details) < 0, c.discarded);
        EXPECT_EQ(page->getSectionCount(), before + (c.discarded ? 0 : 1));
    }
    // The details bit (group count + 1) was set by the first and handed to
    // the next printed section, which cleared the page's set.
    EXPECT_EQ(page->getSection(0)->suppressedAreas, 1u << 2);
    EXPECT_EQ(page->getSection(1)->suppressedAreas, 0u);
    EXPECT_EQ(page->suppressedAreas, 0u);
    options->releaseUse();
}

TEST_F(PagePlacementTest, AnUnderlayKeepsTheCursorForWhatFollows)
{
    auto* underlay = new RDSectionOptionsInstance(ReportArea, 1, 1);
    underlay->underlaySection = 1;
    PFFormattedSection* first = make(ReportArea, true, 2000);
    first->setSectionOptions(underlay);
    EXPECT_EQ(place(first), 0);
    EXPECT_EQ(page->currentY, 0);
    EXPECT_EQ(place(make(ReportArea, true, 300)), 0);
    EXPECT_EQ(page->currentY, 300);
    // A later section of the same level below the underlay's bottom goes
    // past the recorded y only when it is on another side.
    EXPECT_EQ(place(make(ReportArea, false, 100)), 2000);
}

TEST_F(PagePlacementTest, AHeaderDropsAnUnprintedDetailsSectionBeforeIt)
{
    int32_t printed = 3;
    EXPECT_EQ(place(make(DetailsArea, true, 100)), 0);
    PFFormattedSection* hidden = make(DetailsArea, true, 100, 1);
    EXPECT_EQ(place(hidden, &printed), 100);
    EXPECT_EQ(page->getSectionCount(), 2);
    EXPECT_EQ(place(make(GroupArea, true, 200), &printed), 100);
    EXPECT_EQ(page->getSectionCount(), 2);
    EXPECT_EQ(printed, 2);
    // A footer leaves it.
    EXPECT_EQ(place(make(DetailsArea, true, 100, 1), &printed), 300);
    EXPECT_EQ(place(make(GroupArea, false, 50), &printed), 300);
    EXPECT_EQ(page->getSectionCount(), 4);
}

TEST_F(PagePlacementTest, AContinuingSectionFillsThePageAndTheLevelLimitCaps)
{
    EXPECT_EQ(place(make(DetailsArea, true, 400)), 0);
    page->levelLimitActive = 1;
    page->levelLimit = 3;
    PFFormattedSection* details = make(DetailsArea, true, 100);
    details->continuesOnNextPage = 1;
    EXPECT_EQ(place(details), 400);
    EXPECT_EQ(page->isFull, 1);
    EXPECT_EQ(page->currentLevel, 2);
    EXPECT_EQ(page->levelLimitActive, 0);
    EXPECT_EQ(page->levelLimit, page->getLevelCount());
}

TEST_F(PagePlacementTest, TheHitTestPrefersTheLaterSectionAndTheTopmostObject)
{
    PFFormattedSection* first = make(ReportArea, true, 1000);
    ObjectProbe* lower = new ObjectProbe(nullptr, first, RECT{0, 0, 500, 500});
    ASSERT_EQ(first->addObject(lower), 0u);
    EXPECT_EQ(place(first), 0);
    // An underlay-like overlap: the second section placed over the first.
    page->currentY = 200;
    PFFormattedSection* second = make(ReportArea, true, 1000);
    second->height = 1000;
    ObjectProbe* under = new ObjectProbe(nullptr, second, RECT{100, 0, 400, 200});
    ObjectProbe* over = new ObjectProbe(nullptr, second, RECT{200, 0, 600, 200});
    ASSERT_EQ(second->addObject(under), 0u);
    ASSERT_EQ(second->addObject(over), 0u);
    EXPECT_EQ(place(second), 200);
    struct Case {
        int32_t x;
        int32_t y;
        PFFormattedReportObjectBase* expected;
    };
    const Case cases[] = {{50, 50, lower}, {250, 250, over}, {150, 250, under}, {50, 300, lower},
        {700, 300, nullptr}, {9500, 100, nullptr}};
    for (const Case& c : cases) {
        PFFormattedSection* hit = nullptr;
        EXPECT_EQ(page->hitTest(c.x, c.y, &hit), c.expected) << c.x << "," << c.y;
        if (c.expected) {
            EXPECT_EQ(hit, c.expected == lower ? first : second);
        }
    }
    RDReportObject shown;
    over->reportObject = &shown;
    RDReportObject* found = nullptr;
    ASSERT_EQ(page->getObjectAt(250, 250, found), 0u);
    EXPECT_EQ(found, &shown);
    EXPECT_EQ(page->getObjectAt(700, 300, found), 31565u);
    EXPECT_EQ(found, nullptr);
    int32_t index = 7;
    EXPECT_EQ(page->getSectionAt(700, 300, index), second);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(page->getSectionAt(700, 100, index), first);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(page->getSectionAt(9500, 100, index), nullptr);
    EXPECT_EQ(index, -1);
    over->reportObject = nullptr;
}

TEST_F(PagePlacementTest, HorizontalPagesCloneOnlyWhenTheContentIsWider)
{
    PFFormattedSection* section = make(ReportArea, true, 500);
    section->width = 9000;
    ObjectProbe* repeating = new ObjectProbe(nullptr, section, RECT{100, 0, 600, 200});
    repeating->repeats = true;
    ASSERT_EQ(section->addObject(repeating), 0u);
    EXPECT_EQ(place(section), 0);
    EXPECT_EQ(page->repeatForHorizontalPages(), 1);
    EXPECT_EQ(section->getObjectCount(), 1);
    section->width = 20000;
    EXPECT_EQ(page->repeatForHorizontalPages(), 3);
    EXPECT_EQ(section->width, 27000);
    ASSERT_EQ(section->getObjectCount(), 3);
    EXPECT_EQ(section->getObjects().object(2)->x, 18100);
    EXPECT_EQ(static_cast<ObjectProbe*>(section->getObjects().object(2))->horizontalPage, 3u);
    EXPECT_EQ(page->getContentWidth(), 27000);
}

TEST_F(PagePlacementTest, DrawingPaintsBackgroundsThenObjectsOfPrintedSections)
{
    porttest::Canvas canvas(100, 80);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    auto* options = new RDSectionOptionsInstance(ReportArea, 1, 1);
    options->addUse();
    options->backColour = RGB(0, 200, 0);
    PFFormattedSection* shown = make(ReportArea, true, 300);
    shown->width = 600;
    shown->setSectionOptions(options);
    ObjectProbe* object = new ObjectProbe(nullptr, shown, RECT{150, 150, 300, 300});
    object->fill = RGB(255, 0, 0);
    ASSERT_EQ(shown->addObject(object), 0u);
    PFFormattedSection* hidden = make(ReportArea, true, 300, 1);
    hidden->setSectionOptions(options);
    EXPECT_EQ(place(shown), 0);
    EXPECT_EQ(place(hidden), 300);
    ASSERT_EQ(page->draw(port, 0, 0, 0), 0u);
    EXPECT_EQ(canvas.pixel(2, 2), RGB(0, 200, 0));
    EXPECT_EQ(canvas.pixel(12, 12), RGB(255, 0, 0));
    // The unprinted section below (pixels 20 to 40 down) is not painted.
    EXPECT_EQ(canvas.pixel(2, 25), RGB(255, 255, 255));
    EXPECT_EQ(object->drawnAt.size(), 1u);
    options->releaseUse();
}

class PageManagerTest : public ::testing::Test {
protected:
    ~PageManagerTest() override
    {
        manager.reset();
        for (PFFormattedPage* page : pages)
            page->release();
    }
    // A page the test holds a use of, so that it can see the manager's.
    PFFormattedPage* make(uint32_t number, bool last = false)
    {
        auto* page = new PFFormattedPage(number, 9000, 10000, 0, 9000);
        page->isLastPage = last ? 1 : 0;
        page->addRef();
        pages.push_back(page);
        return page;
    }
    bool kept(const PFFormattedPage* page) const { return page->getUseCount() == 2; }

    std::vector<PFFormattedPage*> pages;
    std::unique_ptr<PFFormattedPageManager> manager = std::make_unique<PFFormattedPageManager>();
};

TEST_F(PageManagerTest, PageOneTheLastPageAndThreeRecentPagesStay)
{
    PFFormattedPage* first = make(1);
    PFFormattedPage* last = make(9, true);
    PFFormattedPage* recent[] = {make(2), make(3), make(4), make(5)};
    manager->addPage(first);
    manager->addPage(last);
    for (PFFormattedPage* page : recent)
        manager->addPage(page);
    EXPECT_TRUE(kept(first));
    EXPECT_TRUE(kept(last));
    EXPECT_FALSE(kept(recent[0]));
    EXPECT_EQ(manager->getRecentPageCount(), 3);
    EXPECT_EQ(manager->findPage(1), first);
    EXPECT_EQ(manager->findPage(9), last);
    EXPECT_EQ(manager->findPage(2), nullptr);
    // Asking for page 3 makes it the most recent: page 4 goes next.
    EXPECT_EQ(manager->findPage(3), recent[1]);
    manager->addPage(make(6));
    EXPECT_TRUE(kept(recent[1]));
    EXPECT_FALSE(kept(recent[2]));
    EXPECT_TRUE(kept(recent[3]));
    EXPECT_EQ(manager->getNextPage(*recent[3]), pages.back());
    EXPECT_EQ(manager->getNextPage(*pages.back()), nullptr);
}

TEST_F(PageManagerTest, ASecondFirstOrLastPageIsLetGoAtOnce)
{
    PFFormattedPage* first = make(1);
    PFFormattedPage* again = make(1);
    PFFormattedPage* last = make(7, true);
    PFFormattedPage* otherLast = make(8, true);
    for (PFFormattedPage* page : {first, again, last, otherLast})
        manager->addPage(page);
    EXPECT_TRUE(kept(first));
    EXPECT_FALSE(kept(again));
    EXPECT_TRUE(kept(last));
    EXPECT_FALSE(kept(otherLast));
    EXPECT_EQ(manager->findPage(8), nullptr);
}

TEST_F(PageManagerTest, DiscardingFromAPageLetsGoOfItAndWhatFollows)
{
    struct Case {
        uint32_t from;
        std::vector<bool> keptAfter; // pages 1, 3, 4, 5, last 6
    };
    const Case cases[] = {{4, {true, true, false, false, false}}, {6, {true, true, true, true, false}},
        {2, {true, false, false, false, false}}, {1, {false, false, false, false, false}},
        {0, {false, false, false, false, false}}};
    for (const Case& c : cases) {
        manager = std::make_unique<PFFormattedPageManager>();
        PFFormattedPage* made[] = {make(1), make(3), make(4), make(5), make(6, true)};
        for (PFFormattedPage* page : made)
            manager->addPage(page);
        manager->discardPagesFrom(c.from);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(kept(made[i]), c.keptAfter[i]) << "from " << c.from << " page " << made[i]->pageNumber;
    }
}

} // namespace

namespace {

TEST_F(PagePlacementTest, RewindingRemovesAndRestacksSections)
{
    EXPECT_EQ(place(make(ReportArea, true, 300)), 0);
    EXPECT_EQ(place(make(PageArea, true, 200)), 300);
    EXPECT_EQ(place(make(PageArea, true, 100)), 500);
    EXPECT_EQ(place(make(DetailsArea, true, 400)), 600);
    EXPECT_EQ(place(make(DetailsArea, true, 400, 1)), 1000);
    EXPECT_EQ(page->getPageHeaderHeight(), 300);
    EXPECT_EQ(page->printedOrdinal(4), 3);
    EXPECT_EQ(page->printedOrdinal(0), 0);
    EXPECT_EQ(page->heightOfSectionsFrom(page->getSection(3)), 800);
    page->removeSectionsFrom(4);
    EXPECT_EQ(page->getSectionCount(), 4);
    EXPECT_EQ(page->currentY, 1000);
    page->moveSectionsToBottom(page->getSection(2));
    EXPECT_EQ(page->getSection(3)->y, 9600);
    EXPECT_EQ(page->getSection(2)->y, 9500);
    EXPECT_EQ(page->getSection(1)->y, 300);
    EXPECT_EQ(page->currentY, 10000);
    // A full page is left as it is.
    page->isFull = 1;
    page->moveSectionsToBottom(page->getSection(0));
    EXPECT_EQ(page->getSection(0)->y, 0);
}

TEST_F(PagePlacementTest, ARepeatedGroupHeaderTakesBackWhatFollowedTheFirst)
{
    EXPECT_EQ(place(make(GroupArea, true, 200)), 0);
    EXPECT_EQ(place(make(DetailsArea, true, 100, 1)), 200);
    EXPECT_EQ(place(make(DetailsArea, true, 100, 1)), 200);
    PFFormattedSection* again = make(GroupArea, true, 200);
    again->addRef();
    EXPECT_TRUE(page->removeRepeatedHeaderSections(*again));
    EXPECT_EQ(page->getSectionCount(), 1);
    // A printed details section stops the walk.
    EXPECT_EQ(place(make(DetailsArea, true, 100)), 200);
    EXPECT_FALSE(page->removeRepeatedHeaderSections(*again));
    EXPECT_EQ(page->getSectionCount(), 2);
    again->release();
}

TEST_F(PagePlacementTest, BandDrawingTakesTheSectionsInTheBandAndTheFooters)
{
    porttest::Canvas canvas(100, 100);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    PFFormattedSection* top = make(ReportArea, true, 300);
    PFFormattedSection* middle = make(DetailsArea, true, 300);
    PFFormattedSection* footer = make(PageArea, false, 300);
    ObjectProbe* inTop = new ObjectProbe(nullptr, top, RECT{0, 0, 100, 100});
    ObjectProbe* inMiddle = new ObjectProbe(nullptr, middle, RECT{0, 0, 100, 100});
    ObjectProbe* inFooter = new ObjectProbe(nullptr, footer, RECT{0, 0, 100, 100});
    ASSERT_EQ(top->addObject(inTop), 0u);
    ASSERT_EQ(middle->addObject(inMiddle), 0u);
    ASSERT_EQ(footer->addObject(inFooter), 0u);
    EXPECT_EQ(place(top), 0);
    EXPECT_EQ(place(middle), 300);
    EXPECT_EQ(place(footer), 10000);
    ASSERT_EQ(page->drawInBand(port, RECT{0, 400, 9000, 500}, 0, 0), 0u);
    EXPECT_TRUE(inTop->drawnAt.empty());
    EXPECT_EQ(inMiddle->drawnAt.size(), 1u);
    EXPECT_EQ(inFooter->drawnAt.size(), 1u);
    inMiddle->drawStatus = 14596;
    EXPECT_EQ(page->drawInBand(port, RECT{0, 400, 9000, 500}, 0, 0), 29778u);
}

TEST_F(PageManagerTest, PagesHandedOutHaveTheirLinesAndBoxes)
{
    PFLineAndBoxModel model;
    manager->setLineAndBoxModel(&model);
    PFFormattedPage* first = make(1);
    PFFormattedPage* third = make(3);
    manager->addPage(first);
    manager->addPage(third);
    EXPECT_EQ(first->linesAndBoxesDone, 0);
    EXPECT_EQ(manager->findPage(1), first);
    EXPECT_EQ(first->linesAndBoxesDone, 1);
    EXPECT_EQ(third->linesAndBoxesDone, 0);
    EXPECT_EQ(manager->findPage(3), third);
    EXPECT_EQ(third->linesAndBoxesDone, 1);
}

} // namespace
