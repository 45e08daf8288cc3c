// The formatted page: sections placed level by level, blank sections left
// out and remembered, underlays, footers at the bottom limit, unprinted
// details dropped before a header, hit tests, horizontal pages, drawing;
// and the manager that keeps page 1, the last page and three recent pages.
#include "formatting/pages/PFFormattedPage.h"

#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFHyperlinks.h"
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

// Kinds for the first part of an area code. The tests pair them with a header flag, and details
// sections are mostly made with the flag on, so two details sections count as lying on the same
// side.
constexpr uint32_t PageArea = RDAreaPairCode::PageKind;
constexpr uint32_t ReportArea = RDAreaPairCode::ReportKind;
constexpr uint32_t GroupArea = RDAreaPairCode::GroupKind;
constexpr uint32_t DetailsArea = RDAreaPairCode::DetailKind;

// Report sections and formatted sections made for one page of a report of
// one group (levels 0 page, 1 report, 2 the group, 3 the details).
class PagePlacementTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the report sections that the formatted
    // sections point to are still there while the page lets its sections go.
    ~PagePlacementTest() override { page->release(); }

    // The vector holds pointers, so an RDSection stays at its address when later calls make the
    // vector grow. Formatted sections can therefore keep the raw pointer until the fixture ends.
    // The section number is 0 for each one; only kind, group and side differ.
    RDSection* reportSection(uint32_t kind, bool header, uint16_t group = 0)
    {
        auto& made = sections.emplace_back(std::make_unique<RDSection>());
        made->setSectionCode(RDSectionCode(RDAreaCode(kind, group, header ? 1 : 0), 0));
        return made.get();
    }
    // The section comes back with no use counted. Either place() hands it to the page, or the
    // caller must take a use and release it, as the tests do for sections they only ask about. The
    // width of 9000 equals the page's, so by default one horizontal page is enough.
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
        // This use keeps the section alive when the page discards it, so that y can still be read.
        // It is given back only after y has been copied.
        section->addRef();
        uint16_t discard = 0;
        EXPECT_EQ(page->placeSection(section, discard, printed), 0u);
        const int32_t y = discard ? -1 : section->y;
        section->release();
        return y;
    }

    std::vector<std::unique_ptr<RDSection>> sections;
    // Page number 1, bottom limit 10000 and one group, hence four levels. The fixture takes a use
    // of its own at once, because a new page starts without one.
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
    // Each y is the cursor left by the row before, until the page footer: the cursor stands at
    // 1350, yet the footer goes to the limit of 10000 and leaves the cursor at 10400. The rows
    // build on each other, so their order matters.
    const Step steps[] = {{PageArea, true, 500, 0, 500}, {ReportArea, true, 300, 500, 800},
        {GroupArea, true, 200, 800, 1000}, {DetailsArea, true, 100, 1000, 1100}, {DetailsArea, true, 100, 1100, 1200},
        {GroupArea, false, 150, 1200, 1350}, {PageArea, false, 400, 10000, 10400}};
    for (const Step& step : steps) {
        EXPECT_EQ(place(make(step.kind, step.header, step.height)), step.y) << step.kind << step.header;
        EXPECT_EQ(page->currentY, step.cursorAfter) << step.kind << step.header;
    }
    EXPECT_EQ(page->getSectionCount(), 7);
    // The page header at index 0 does not count as the first printed section. The report header
    // does, at y 500, just below the 500 twips of the page header.
    EXPECT_EQ(page->firstPrintedSection, page->getSection(1));
    EXPECT_EQ(page->firstPrintedSectionY, 500);
    // The height takes in the footer below the limit, 10000 + 400, so it can exceed the page's own
    // 10000.
    EXPECT_EQ(page->getContentHeight(), 10400);
    // The page footer came last and its level is 0, so the current level falls back from the
    // details' 3.
    EXPECT_EQ(page->currentLevel, 0);
    // Every level up to the details reached the last details' bottom.
    EXPECT_EQ(page->getColumnY(3), 1200);
    // The page footer's bottom counts here, while level 3 above still holds 1200: a footer of an
    // outer level does not move the record of the details.
    EXPECT_EQ(page->maxColumnY(1), 10400);
}

TEST_F(PagePlacementTest, ABlankSectionSuppressedWhenBlankIsLeftOutAndRemembered)
{
    // One options instance serves three sections in turn, so the test holds a use until the end
    // and gives it back in the last line.
    auto* options = new RDSectionOptionsInstance(DetailsArea, 1, 1);
    options->addUse();
    options->suppressBlankSection = 1;
    struct Case {
        bool withContent;
        uint16_t blank;
        bool discarded;
    };
    // Only the first row is left out. In the second the section is marked blank too, but its one
    // object is a DrawingObjectDouble, and that keeps it on the page. In the third the section is
    // not blank.
    const Case cases[] = {{true, 1, true}, {false, 1, false}, {true, 0, false}};
    for (const Case& c : cases) {
        PFFormattedSection* details = make(DetailsArea, true, 100);
        details->setSectionOptions(options);
        details->isBlank = c.blank;
        RDReportObject* held = c.withContent ? new RDReportObject : new DrawingObjectDouble;
        // The object goes into the report section, not the formatted one: whether a blank section
        // may be left out depends on what the report section holds.
        details->section->addObject(held);
        const int32_t before = page->getSectionCount();
        // place() answers -1 for a discarded section, so a negative y stands for "left out".
        EXPECT_EQ(place(details) < 0, c.discarded);
        EXPECT_EQ(page->getSectionCount(), before + (c.discarded ? 0 : 1));
    }
    // The details bit (group count + 1) was set by the first and handed to
    // the next printed section, which cleared the page's set.
    EXPECT_EQ(page->getSection(0)->suppressedAreas, 1u << 2);
    // The second printed section gets an empty set, because the page's own set was cleared when
    // the first one took it.
    EXPECT_EQ(page->getSection(1)->suppressedAreas, 0u);
    EXPECT_EQ(page->suppressedAreas, 0u);
    // The section that took the set tells which areas were left out.
    struct Asked {
        int32_t sectionIndex;
        uint32_t kind;
        bool header;
        bool expected;
    };
    // With one group the bits are report 0, group 1, details 2 and page 3, so the set of 4 held by
    // section 0 answers yes for the details alone. Header and footer of an area share one bit,
    // which is why both details rows expect true.
    const Asked asked[] = {{0, DetailsArea, true, true}, {0, DetailsArea, false, true}, {0, GroupArea, true, false},
        {0, PageArea, false, false}, {0, ReportArea, true, false}, {1, DetailsArea, true, false}};
    // Each question uses a newly made report section, so the answer depends on the area code and
    // not on which section object was left out.
    for (const Asked& a : asked)
        EXPECT_EQ(page->getSection(a.sectionIndex)->wasAreaSuppressed(*reportSection(a.kind, a.header)), a.expected)
            << a.sectionIndex << " " << a.kind << " " << a.header;
    // A section no page placed has nothing left out.
    PFFormattedSection unplaced(nullptr, 0);
    // Even with all bits set the answer is no: which bit belongs to an area depends on the group
    // count of the page, and this section has no page.
    unplaced.suppressedAreas = ~0u;
    EXPECT_FALSE(unplaced.wasAreaSuppressed(*reportSection(DetailsArea, true)));
    options->releaseUse();
}

TEST_F(PagePlacementTest, AnUnderlayKeepsTheCursorForWhatFollows)
{
    auto* underlay = new RDSectionOptionsInstance(ReportArea, 1, 1);
    underlay->underlaySection = 1;
    PFFormattedSection* first = make(ReportArea, true, 2000);
    first->setSectionOptions(underlay);
    // The underlay is placed at 0 like a normal section. Its bottom of 2000 is recorded for its
    // level, but the cursor stays at 0, so the next header is printed over it.
    EXPECT_EQ(place(first), 0);
    EXPECT_EQ(page->currentY, 0);
    EXPECT_EQ(place(make(ReportArea, true, 300)), 0);
    // The second header is no underlay and moves the cursor by its own height, to 300, not to the
    // underlay's bottom at 2000.
    EXPECT_EQ(page->currentY, 300);
    // A later section of the same level below the underlay's bottom goes
    // past the recorded y only when it is on another side.
    EXPECT_EQ(place(make(ReportArea, false, 100)), 2000);
}

TEST_F(PagePlacementTest, AHeaderDropsAnUnprintedDetailsSectionBeforeIt)
{
    // The count passed to placeSection is both read and changed. It starts at 3 to show a
    // decrease: once the group header has pushed the hidden details out, it is 2.
    int32_t printed = 3;
    EXPECT_EQ(place(make(DetailsArea, true, 100)), 0);
    PFFormattedSection* hidden = make(DetailsArea, true, 100, 1);
    // The unprinted section gets y 100 and is held by the page, but it takes no room, so the group
    // header below is placed at 100 as well.
    EXPECT_EQ(place(hidden, &printed), 100);
    EXPECT_EQ(page->getSectionCount(), 2);
    EXPECT_EQ(place(make(GroupArea, true, 200), &printed), 100);
    // Still two sections: the group header came in and the hidden details went out. Indexes taken
    // before such a placement may therefore point to another section afterwards.
    EXPECT_EQ(page->getSectionCount(), 2);
    EXPECT_EQ(printed, 2);
    // A footer leaves it.
    EXPECT_EQ(place(make(DetailsArea, true, 100, 1), &printed), 300);
    // The footer is placed at 300, the same y as the unprinted details before it, and both stay.
    // The page then holds details, group header, hidden details and group footer.
    EXPECT_EQ(place(make(GroupArea, false, 50), &printed), 300);
    EXPECT_EQ(page->getSectionCount(), 4);
}

TEST_F(PagePlacementTest, AContinuingSectionFillsThePageAndTheLevelLimitCaps)
{
    EXPECT_EQ(place(make(DetailsArea, true, 400)), 0);
    // The limit takes effect only while the flag is set; the value alone does nothing.
    page->levelLimitActive = 1;
    page->levelLimit = 3;
    PFFormattedSection* details = make(DetailsArea, true, 100);
    // A section that goes on to the next page leaves no room for others, so placing it marks the
    // page full even though only 500 of the 10000 twips are used.
    details->continuesOnNextPage = 1;
    EXPECT_EQ(place(details), 400);
    EXPECT_EQ(page->isFull, 1);
    // The details are at level 3, but the limit of 3 caps the current level at one less, 2.
    EXPECT_EQ(page->currentLevel, 2);
    // The limit serves one placement. Afterwards the flag is off and the limit is back at the
    // level count, where it cuts nothing off.
    EXPECT_EQ(page->levelLimitActive, 0);
    EXPECT_EQ(page->levelLimit, page->getLevelCount());
}

TEST_F(PagePlacementTest, TheHitTestPrefersTheLaterSectionAndTheTopmostObject)
{
    PFFormattedSection* first = make(ReportArea, true, 1000);
    // Object bounds are relative to their section. This section is placed at 0, so here they are
    // also page positions, 0 to 500 both ways.
    ObjectProbe* lower = new ObjectProbe(nullptr, first, RECT{0, 0, 500, 500});
    ASSERT_EQ(first->addObject(lower), 0u);
    EXPECT_EQ(place(first), 0);
    // An underlay-like overlap: the second section placed over the first.
    page->currentY = 200;
    // Placed at 200, this section covers 200 to 1200 and overlaps the first one, which covers 0 to
    // 1000. Its two objects then lie between 200 and 400 on the page.
    PFFormattedSection* second = make(ReportArea, true, 1000);
    second->height = 1000;
    ObjectProbe* under = new ObjectProbe(nullptr, second, RECT{100, 0, 400, 200});
    // It overlaps the object before it between x 200 and 400. Added later, it lies on top there.
    ObjectProbe* over = new ObjectProbe(nullptr, second, RECT{200, 0, 600, 200});
    ASSERT_EQ(second->addObject(under), 0u);
    ASSERT_EQ(second->addObject(over), 0u);
    EXPECT_EQ(place(second), 200);
    struct Case {
        int32_t x;
        int32_t y;
        PFFormattedReportObjectBase* expected;
    };
    // At 250,250 both objects of the second section are hit and the later one wins; at 150,250
    // only the earlier one is there. At 50,300 the second section has no object, so the search
    // goes on to the first section and finds its object. The last two rows hit no object, and 9500
    // is also beyond the section width.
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
    // The address of a local variable, so the link is cleared in the last line: the page and its
    // objects live on until the fixture is destroyed.
    over->reportObject = &shown;
    RDReportObject* found = nullptr;
    ASSERT_EQ(page->getObjectAt(250, 250, found), 0u);
    EXPECT_EQ(found, &shown);
    // With no object at the point the call answers status 31565 and sets the result to null,
    // overwriting the object found before.
    EXPECT_EQ(page->getObjectAt(700, 300, found), 31565u);
    EXPECT_EQ(found, nullptr);
    int32_t index = 7;
    // Sections are found by their area alone, with or without an object at the point. Where the
    // two overlap the later one wins; above 200 only the first is there.
    EXPECT_EQ(page->getSectionAt(700, 300, index), second);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(page->getSectionAt(700, 100, index), first);
    EXPECT_EQ(index, 0);
    // Outside each section the index is set to -1, so an old index is never left standing.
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
    // The content is as wide as the page, 9000, so one page is enough and the repeating object is
    // not copied.
    EXPECT_EQ(page->repeatForHorizontalPages(), 1);
    EXPECT_EQ(section->getObjectCount(), 1);
    section->width = 20000;
    // 20000 twips need three pages of 9000. The section is widened to whole pages, 27000, and the
    // object gets one copy for each further page.
    EXPECT_EQ(page->repeatForHorizontalPages(), 3);
    EXPECT_EQ(section->width, 27000);
    ASSERT_EQ(section->getObjectCount(), 3);
    // Copies are shifted by whole page widths: 100 + 2 * 9000 = 18100 for the third page. Pages
    // count from 1, so this copy carries 3.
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
    // Both sections share the options, so the test keeps a use until it has finished drawing.
    options->addUse();
    options->backColour = RGB(0, 200, 0);
    PFFormattedSection* shown = make(ReportArea, true, 300);
    // At 15 twips a pixel the section covers 40 by 20 pixels and its object pixels 10 to 20 both
    // ways. Pixel 2,2 therefore shows only the background, and pixel 12,12 shows the object
    // painted over it.
    shown->width = 600;
    shown->setSectionOptions(options);
    ObjectProbe* object = new ObjectProbe(nullptr, shown, RECT{150, 150, 300, 300});
    object->fill = RGB(255, 0, 0);
    ASSERT_EQ(shown->addObject(object), 0u);
    // It has the same background colour as the first section, so any painting of it would show at
    // pixel 2,25.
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
        // The manager goes first and gives back its uses, so that the releases below are the last
        // ones.
        manager.reset();
        for (PFFormattedPage* page : pages)
            page->release();
    }
    // A page the test holds a use of, so that it can see the manager's.
    PFFormattedPage* make(uint32_t number, bool last = false)
    {
        // A page with no groups; only its number and the last-page flag matter to the manager.
        auto* page = new PFFormattedPage(number, 9000, 10000, 0, 9000);
        page->isLastPage = last ? 1 : 0;
        page->addRef();
        pages.push_back(page);
        return page;
    }
    // One use is the fixture's and the second the manager's. When the manager lets a page go the
    // count falls to 1, and the page can still be looked at.
    bool kept(const PFFormattedPage* page) const { return page->getUseCount() == 2; }

    std::vector<PFFormattedPage*> pages;
    std::unique_ptr<PFFormattedPageManager> manager = std::make_unique<PFFormattedPageManager>();
};

TEST_F(PageManagerTest, PageOneTheLastPageAndThreeRecentPagesStay)
{
    PFFormattedPage* first = make(1);
    PFFormattedPage* last = make(9, true);
    PFFormattedPage* recent[] = {make(2), make(3), make(4), make(5)};
    // Page 1 and the last page are held apart from the recent ones, so pages 2 to 5 compete for
    // three places and adding 5 pushes out 2.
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
    // After page 3 was asked for, the order from oldest is 4, 5, 3. Page 6 takes the place of 4;
    // without the question it would have been 3.
    manager->addPage(make(6));
    EXPECT_TRUE(kept(recent[1]));
    EXPECT_FALSE(kept(recent[2]));
    EXPECT_TRUE(kept(recent[3]));
    // The next page is the one whose number is higher by one. Page 5 leads to 6, but 6 leads to
    // nothing, since 7 is not held; the last page, 9, is not offered instead.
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
    // The page that came first keeps its place; a newcomer does not replace it.
    EXPECT_FALSE(kept(again));
    EXPECT_TRUE(kept(last));
    EXPECT_FALSE(kept(otherLast));
    // The second last page does not move to the recent pages either, so it cannot be found by its
    // number.
    EXPECT_EQ(manager->findPage(8), nullptr);
}

TEST_F(PageManagerTest, DiscardingFromAPageLetsGoOfItAndWhatFollows)
{
    struct Case {
        uint32_t from;
        std::vector<bool> keptAfter; // pages 1, 3, 4, 5, last 6
    };
    // Pages with the given number or a higher one go, wherever they are held: from 4, the recent
    // pages 4 and 5 and the last page 6. Page 2 is not held, yet 3 and later still go. With 1 or 0
    // nothing is left.
    const Case cases[] = {{4, {true, true, false, false, false}}, {6, {true, true, true, true, false}},
        {2, {true, false, false, false, false}}, {1, {false, false, false, false, false}},
        {0, {false, false, false, false, false}}};
    for (const Case& c : cases) {
        // The old manager is destroyed here and gives back its uses, so each case starts with
        // nothing held. Pages of earlier cases stay in the fixture's list until the end.
        manager = std::make_unique<PFFormattedPageManager>();
        // Pages 3, 4 and 5 just fill the three recent places, so nothing is pushed out before the
        // discard.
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
    // The two page headers together, 200 + 100. The report header above them does not count.
    EXPECT_EQ(page->getPageHeaderHeight(), 300);
    // Ordinals start at 0 and skip unprinted sections. Index 4 is unprinted and gets the ordinal
    // of the printed section before it, 3.
    EXPECT_EQ(page->printedOrdinal(4), 3);
    EXPECT_EQ(page->printedOrdinal(0), 0);
    // Here the unprinted section does count: 400 + 400 = 800.
    EXPECT_EQ(page->heightOfSectionsFrom(page->getSection(3)), 800);
    page->removeSectionsFrom(4);
    EXPECT_EQ(page->getSectionCount(), 4);
    // The cursor goes back to the bottom of the last section left, 600 + 400.
    EXPECT_EQ(page->currentY, 1000);
    // The sections from index 2 on are stacked upwards from the limit: the details at 10000 - 400
    // = 9600, the page header above them at 9600 - 100 = 9500. Sections before the given one keep
    // their place, and the cursor ends at the limit.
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
    // This header is never placed, so the test holds the only use and frees it at the end.
    again->addRef();
    // The walk goes back from the end of the page, takes out the two unprinted details sections
    // and stops at the first header of the same group, which stays.
    EXPECT_TRUE(page->removeRepeatedHeaderSections(*again));
    EXPECT_EQ(page->getSectionCount(), 1);
    // A printed details section stops the walk.
    EXPECT_EQ(place(make(DetailsArea, true, 100)), 200);
    // The walk fails at once and removes nothing, so the count stays at 2.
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
    // The footer lies at the limit of 10000, far outside the band used below, which makes it plain
    // that footers are drawn whatever the band.
    EXPECT_EQ(place(footer), 10000);
    // The band covers y 400 to 500. The first section ends at 300 and is left out, while the
    // details from 300 to 600 overlap it.
    ASSERT_EQ(page->drawInBand(port, RECT{0, 400, 9000, 500}, 0, 0), 0u);
    EXPECT_TRUE(inTop->drawnAt.empty());
    EXPECT_EQ(inMiddle->drawnAt.size(), 1u);
    EXPECT_EQ(inFooter->drawnAt.size(), 1u);
    inMiddle->drawStatus = 14596;
    // A failing object stops the drawing with a status of the page's own: the object's 14596 comes
    // back as 29778.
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
    // Adding a page does not do this work. It is done when findPage hands the page out, and only
    // for that page, so page 3 stays undone until it is asked for.
    EXPECT_EQ(first->linesAndBoxesDone, 0);
    EXPECT_EQ(manager->findPage(1), first);
    EXPECT_EQ(first->linesAndBoxesDone, 1);
    EXPECT_EQ(third->linesAndBoxesDone, 0);
    EXPECT_EQ(manager->findPage(3), third);
    EXPECT_EQ(third->linesAndBoxesDone, 1);
}

// An object that answers a hyperlink with a given status and keeps what
// it was asked with.
class LinkProbe : public ObjectProbe {
public:
    LinkProbe(PFFormattedSection* section, RECT bounds, bool drills, uint32_t status)
        : ObjectProbe(nullptr, section, bounds), m_drills(drills), m_status(status)
    {
    }
    // The page asks this first, and the answer decides which arguments getHyperlinkText gets.
    bool canDrillDown() const override { return m_drills; }
    uint32_t getHyperlinkText(uint32_t a, uint32_t b, uint32_t c, PFHyperlinkInfo& info) override
    {
        asked = {a, b, c};
        // Written even when the status is a failure, so the test can see that the page leaves the
        // text in place.
        info.text = u"link";
        return m_status;
    }
    std::vector<uint32_t> asked;

private:
    bool m_drills;
    uint32_t m_status;
};

TEST_F(PagePlacementTest, TheHyperlinkAtAPointWrapsFailuresAndPassesACancelOn)
{
    struct Case {
        bool drills;
        uint32_t objectStatus;
        uint32_t expected;
        std::vector<uint32_t> asked;
    };
    // An object that does not drill down is asked with zeros, one that does with 1 and the point.
    // Status 14597 is passed on as it is, while 29765 turns into the page's own 31559.
    const Case cases[] = {{false, 0, 0, {0, 0, 0}}, {true, 0, 0, {1, 150, 250}}, {true, 14597, 14597, {1, 150, 250}},
        {false, 29765, 31559, {0, 0, 0}}};
    for (const Case& c : cases) {
        // A fresh page for each case.
        page->release();
        page = new PFFormattedPage(1, 9000, 10000, 1, 9000);
        page->addRef();
        // The section is placed at 0, so the point 150,250 falls inside the probe's bounds of 100
        // to 400.
        PFFormattedSection* section = make(ReportArea, true, 1000);
        auto* probe = new LinkProbe(section, RECT{100, 100, 400, 400}, c.drills, c.objectStatus);
        ASSERT_EQ(section->addObject(probe), 0u);
        EXPECT_EQ(place(section), 0);
        PFHyperlinkInfo info;
        EXPECT_EQ(page->getHyperlinkAt(150, 250, info), c.expected) << c.drills << " " << c.objectStatus;
        EXPECT_EQ(probe->asked, c.asked);
        EXPECT_TRUE(info.text == CString(u"link"));
        // Nothing there: the record comes back empty.
        EXPECT_EQ(page->getHyperlinkAt(600, 250, info), 31560u);
        EXPECT_TRUE(info.text.IsEmpty());
    }
}

TEST_F(PagePlacementTest, TheSpaceLeftIsBelowWherePlacingWouldPutTheSection)
{
    EXPECT_EQ(place(make(ReportArea, true, 300)), 0);
    EXPECT_EQ(place(make(DetailsArea, true, 400)), 300);
    // As if an underlay had kept the cursor up: the levels say 700.
    page->currentY = 500;
    // The width left is 9000 - 3000 = 6000 in each case, whatever the section or the height.
    page->currentX = 3000;
    struct Case {
        uint32_t kind;
        bool header;
        uint16_t notPrinted;
        int32_t cursorY;
        uint16_t limitActive;
        int32_t expectedHeight;
    };
    // The expected heights are 10000 less either the cursor or the recorded level bottom, which is
    // 700: 10000 - 500 = 9500 and 10000 - 700 = 9300. The two near the end test the rounding,
    // since half a pixel is 7.5 twips.
    const Case cases[] = {
        {DetailsArea, true, 0, 500, 0, 9500},  // same level and side: keeps the cursor
        {DetailsArea, false, 0, 500, 0, 9300}, // the other side: below the level
        {GroupArea, false, 0, 500, 0, 9300},   // a footer of another level
        {ReportArea, false, 0, 500, 0, 9300},
        {PageArea, true, 0, 500, 0, 9500},     // a header of another level keeps it
        {DetailsArea, false, 1, 500, 0, 9500}, // not printed: the cursor as it is
        {DetailsArea, true, 0, 500, 1, 9300},  // the level limit reaches back
        {DetailsArea, true, 0, 9992, 0, 8},    // 8 twips: more than half a pixel
        {DetailsArea, true, 0, 9993, 0, 0},    // 7 twips: less
        {DetailsArea, true, 0, 10200, 0, 0},   // past the bottom
    };
    for (const Case& c : cases) {
        PFFormattedSection* section = make(c.kind, c.header, 100, c.notPrinted);
        // The section is asked about but never placed, so the test takes the use and its release
        // frees it.
        section->addRef();
        page->currentY = c.cursorY;
        page->levelLimitActive = c.limitActive;
        // Set in each case, but it changes the answer only in the row that makes the limit active.
        page->levelLimit = 3;
        // 15 is the size of a pixel in twips. Space of less than half a pixel is reported as 0,
        // and so is a cursor below the limit, never a negative height.
        const SIZE left = page->getSpaceLeft(*section, 15);
        EXPECT_EQ(left.cx, 6000);
        EXPECT_EQ(left.cy, c.expectedHeight) << c.kind << " " << c.header << " " << c.cursorY;
        // Asking moves nothing.
        EXPECT_EQ(page->currentY, c.cursorY);
        EXPECT_EQ(page->levelLimitActive, c.limitActive);
        section->release();
    }
}

TEST_F(PagePlacementTest, SectionsAreFoundByTheirRecordNumbers)
{
    int source = 0;
    const auto bound = [&](uint32_t kind, bool header, uint32_t record, uint16_t notPrinted) {
        PFFormattedSection* section = make(kind, header, 100, notPrinted);
        PFSectionDataBinding binding;
        binding.dataSource = &source;
        binding.currentRecord = record;
        section->setDataBinding(&binding);
        place(section);
        // The page holds the section after placing, so the pointer stays good for the comparisons
        // below.
        return section;
    };
    PFFormattedSection* pageHeader = bound(PageArea, true, 5, 0);
    PFFormattedSection* groupHeader = bound(GroupArea, true, 5, 1);
    PFFormattedSection* details5 = bound(DetailsArea, true, 5, 0);
    PFFormattedSection* details7 = bound(DetailsArea, true, 7, 0);
    PFFormattedSection* reportFooter = bound(ReportArea, false, 9, 0);
    // A section without records has no record number to be found by.
    place(make(ReportArea, false, 100));
    // All six are still there. The unprinted group header was not dropped, as only unprinted
    // details are taken out before a header.
    ASSERT_EQ(page->getSectionCount(), 6);
    // The last section placed has no records, and that sets the page's number back to 0.
    EXPECT_EQ(page->recordNumber, 0u);

    struct ByNumber {
        uint32_t record;
        uint16_t level;
        PFFormattedSection* expected;
    };
    // The page header carries record 5 but is passed over, and the unprinted group header is
    // found. Level 1 still accepts the group header; level 2 goes on to the details. The report
    // footer is found even with level 3.
    const ByNumber byNumber[] = {{5, 0, groupHeader}, {5, 1, groupHeader}, {5, 2, details5}, {7, 0, details7},
        {9, 3, reportFooter}, {11, 0, nullptr}, {0, 0, nullptr}};
    for (const ByNumber& c : byNumber)
        EXPECT_EQ(page->findSectionByRecordNumber(c.record, c.level), c.expected) << c.record << " " << c.level;

    struct ForRecord {
        uint32_t record;
        bool skipUnprinted;
        bool countPrintedOnly;
        PFFormattedSection* expected;
        int32_t ordinal;
    };
    // The ordinal is the section's place on the page, counted from 0. For the details of record 5
    // it is 2, or 1 when the unprinted group header is not counted. The report footer of record 9
    // is not found by this search, unlike the one above.
    const ForRecord forRecord[] = {{5, false, false, groupHeader, 1}, {5, true, false, details5, 2},
        {5, true, true, details5, 1}, {7, false, true, details7, 2}, {9, false, false, nullptr, -1},
        {11, true, true, nullptr, -1}};
    for (const ForRecord& c : forRecord) {
        // A value no row expects, so that the -1 of a failed search is seen to be written.
        int32_t ordinal = 99;
        EXPECT_EQ(page->findSectionForRecord(c.record, c.skipUnprinted, c.countPrintedOnly, ordinal), c.expected)
            << c.record << " " << c.skipUnprinted << " " << c.countPrintedOnly;
        EXPECT_EQ(ordinal, c.ordinal);
    }
    EXPECT_NE(pageHeader, nullptr);
}

TEST_F(PagePlacementTest, PlacingRemembersTheRecordOfTheLastSection)
{
    PFSectionDataBinding binding;
    int source = 0;
    binding.dataSource = &source;
    // The last number is lower than the two before, which shows that the page keeps the latest
    // record and not the highest.
    for (uint32_t record : {4u, 12u, 3u}) {
        PFFormattedSection* section = make(DetailsArea, true, 100);
        binding.currentRecord = record;
        section->setDataBinding(&binding);
        place(section);
        EXPECT_EQ(page->recordNumber, record);
    }
}

TEST_F(PagePlacementTest, AReformatKeepsTheUnmarkedSectionsAndRestacksTheCursor)
{
    EXPECT_EQ(place(make(ReportArea, true, 300)), 0);
    PFFormattedSection* marked = make(PageArea, true, 200);
    marked->formatterMark = 1;
    EXPECT_EQ(place(marked), 300);
    EXPECT_EQ(place(make(DetailsArea, true, 400)), 500);
    page->currentX = 2000;
    page->columnTop = 900;
    EXPECT_EQ(page->getContentWidth(), 9000);
    // One use is the page's and one the test's, so the section can outlast its removal and the
    // release after the reset tells whether the page gave its use back.
    EXPECT_EQ(marked->addRef(), 2u);
    page->resetForReformat();
    // The page let go of the marked section.
    EXPECT_EQ(marked->release(), 0u);
    ASSERT_EQ(page->getSectionCount(), 2);
    EXPECT_TRUE(page->getSection(0)->isReportArea());
    EXPECT_TRUE(page->getSection(1)->isDetailsArea());
    // The heights of the two sections left, 300 + 400. The 200 of the marked one no longer count.
    EXPECT_EQ(page->currentY, 700);
    EXPECT_EQ(page->currentX, 0);
    EXPECT_EQ(page->columnTop, 0);
    // Only the cursor is worked out again; the levels' records start from 0 although sections
    // remain.
    for (uint16_t level = 0; level < page->getLevelCount(); ++level)
        EXPECT_EQ(page->getColumnY(level), 0) << level;
}

TEST_F(PagePlacementTest, TheSearchWalksThePrintedSectionsInPageOrder)
{
    // Each section gets one object with one text, so a section index stands for a text below.
    const auto withText = [&](const char16_t* text, uint16_t notPrinted) {
        PFFormattedSection* section = make(ReportArea, true, 300, notPrinted);
        auto* probe = new ObjectProbe(nullptr, section, RECT{0, 0, 100, 100});
        probe->text = text;
        EXPECT_EQ(section->addObject(probe), 0u);
        place(section);
    };
    withText(u"my cat", 0);
    withText(u"cat cat", 1);
    withText(u"cat, cat and cat", 0);
    struct Step {
        bool matched;
        int32_t sectionIndex;
        uint32_t found;
    };
    struct Case {
        uint16_t forward;
        std::vector<Step> steps;
    };
    // A step answers one match per section. In "cat, cat and cat" the matches are at 0, 5 and 13:
    // backward gives 13, forward gives 0, and the next step already goes to another section.
    const Case cases[] = {
        // Backward: the last section's third match first, the unprinted one
        // passed over.
        {0, {{true, 2, 13}, {true, 0, 3}, {false, 0x7FFFFFFF, 0}}},
        {1, {{true, 0, 3}, {true, 2, 0}, {false, 0x7FFFFFFF, 0}}},
    };
    for (const Case& c : cases) {
        // The position carries the search from one step to the next, so each direction needs a new
        // one.
        PFPageSearchPosition position;
        for (const Step& step : c.steps) {
            EXPECT_EQ(page->findText(u"cat", position, c.forward), step.matched) << c.forward;
            // When the sections run out the index is 0x7FFFFFFF, and the found offset is then not
            // checked.
            EXPECT_EQ(position.sectionIndex, step.sectionIndex) << c.forward;
            if (step.matched) {
                EXPECT_EQ(position.found, step.found) << c.forward;
            }
        }
    }
    PFPageSearchPosition position;
    EXPECT_FALSE(page->findText(u"dog", position, 1));
    EXPECT_EQ(position.sectionIndex, 0x7FFFFFFF);
}

TEST(PageAreaBitTest, EveryAreaHasABitOfItsOwn)
{
    // Three groups: the report area, the groups by level, the details,
    // the page area.
    PFFormattedPage* page = new PFFormattedPage(1, 9000, 10000, 3, 9000);
    page->addRef();
    struct Case {
        uint32_t kind;
        uint16_t group;
        uint32_t bit;
    };
    // The details follow the last group, at group count + 1 = 4, and the page area comes after
    // them at 5. The positions shift with the group count, so a set of bits has meaning only
    // together with its page.
    const Case cases[] = {{ReportArea, 0, 0}, {GroupArea, 0, 1}, {GroupArea, 1, 2}, {GroupArea, 2, 3},
        {DetailsArea, 0, 4}, {PageArea, 0, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(page->areaBit(c.kind, c.group), 1u << c.bit) << c.kind << " " << c.group;
    page->release();
}

} // namespace
