// Sections and groups edited through the definition: the section list
// keeps the report's display order, groups renumber and tell their
// dependants, and reordered groups list their sections as a reread report
// does.
#include "report/definition/RDInvalidatePagesControl.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"
#include "tests/report/HintListener.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <algorithm>
#include <string>

using namespace reporttest;

namespace {

// A section as the display order names it: kind, group, header, number.
std::string describe(const RDSection* section)
{
    // The name is made of positions and holds no pointer, so lists taken from two separate reports
    // can be compared, as the reorder test does with the report it reads back.
    const RDAreaPairCode& code = section->getAreaPair()->getAreaPairCode();
    return std::to_string(code.getKind()) + "/" + std::to_string(code.getGroupIndex()) + "/"
        + (section->getArea()->isHeader() ? "H" : "F") + std::to_string(section->getNumber());
}

std::vector<std::string> listed(const RDReportDefinition& definition)
{
    // The names are copied out as strings, so a later edit or rebuild of the definition leaves a
    // list taken earlier as it was.
    std::vector<std::string> names;
    for (int32_t i = 0; i < definition.getSections().getSize(); ++i)
        names.push_back(describe(definition.getSections().section(i)));
    return names;
}

// The order rebuildSectionList gives, which reading a report gives too.
std::vector<std::string> rebuilt(RDReportDefinition& definition)
{
    // The list as the edit left it has to be copied before rebuildSectionList replaces it. The
    // comparison below is the check most tests here end on: an edit must leave the same order as a
    // full rebuild.
    std::vector<std::string> before = listed(definition);
    definition.rebuildSectionList();
    std::vector<std::string> order = listed(definition);
    // EXPECT and not ASSERT, because the fatal googletest macros only compile in functions that
    // return void.
    EXPECT_EQ(before, order);
    return order;
}

class SectionEditsTest : public ReportTest {};

TEST_F(SectionEditsTest, InsertedSectionsTakeTheirPlaceInTheReportOrder)
{
    // The group is read only for GroupKind rows. The number is the place the new section must take
    // in its area: 0 puts it in front of the sections there, 1 behind the first of them.
    struct Case {
        const char* name;
        uint32_t kind;
        bool header;
        int32_t group;
        uint16_t number;
    };
    for (const Case& entry : {Case{"second detail", RDAreaPairCode::DetailKind, true, 0, 1},
             Case{"detail in front", RDAreaPairCode::DetailKind, true, 0, 0},
             Case{"outer group footer", RDAreaPairCode::GroupKind, false, 0, 1},
             Case{"inner group header in front", RDAreaPairCode::GroupKind, true, 1, 0},
             Case{"report header", RDAreaPairCode::ReportKind, true, 0, 1},
             Case{"page footer", RDAreaPairCode::PageKind, false, 0, 0}}) {
        SCOPED_TRACE(entry.name);
        // Each row edits a fresh report, so the numbers in one row don't depend on the insertions
        // of the rows before it.
        EditedReport report;
        // Group pairs are found by index. The other kinds are reached through a section they
        // already have, so that pair needs at least one section for the lookup to work. The header
        // flag of the row plays no part until createSection.
        RDAreaPair* pair = entry.kind == RDAreaPairCode::GroupKind
            ? report.definition().getGroupAreaPair(entry.group)
            : report.definition().getSection(entry.kind, 0, 0, true)->getAreaPair();
        RDSection* section = pair->createSection(entry.header, entry.number);
        ASSERT_EQ(report.definition().insertSection(section), Status::Ok);
        // Both views of the report are checked: the section's place in its own area, and its
        // presence in the definition's flat list, where a negative index means it isn't listed.
        EXPECT_EQ(pair->getArea(entry.header)->getSection(entry.number), section);
        EXPECT_GE(report.definition().getSectionIndex(section), 0);
        // The returned order isn't needed here, since rebuilt itself compares the list before and
        // after.
        rebuilt(report.definition());
    }
}

TEST_F(SectionEditsTest, TheOnlySectionOfAnEmptiedAreaGoesBetweenItsNeighbours)
{
    EditedReport report;
    RDGroupAreaPair* inner = report.definition().getGroupAreaPair(1);
    for (bool header : {true, false}) {
        RDArea* area = inner->getArea(header);
        // Removal takes index 0 each time because the remaining sections move up; the loop ends
        // when the area is empty.
        while (area->getSectionCount() > 0)
            ASSERT_EQ(report.definition().removeSection(area->getSection(0), true), Status::Ok);
    }
    // The footer goes in while the header area of the same pair is still empty, so its place has
    // to be worked out from sections of other areas. The header then follows with the footer
    // already there.
    for (bool header : {false, true}) {
        ASSERT_EQ(report.definition().insertSection(inner->createSection(header, 0)), Status::Ok);
        rebuilt(report.definition());
    }
}

TEST_F(SectionEditsTest, AreaInsertionListsTheSectionToo)
{
    EditedReport report;
    RDArea* detail = report.definition().getDetailArea()->getHeaderArea();
    RDSection* added = report.definition().getDetailArea()->createSection(true, 0);
    // This insertion goes through the area and not through the definition, yet the definition's
    // list must take the section in as well. The new section gets number 0, so it goes in front of
    // the existing detail section.
    ASSERT_TRUE(detail->insertSection(added));
    EXPECT_GE(report.definition().getSectionIndex(added), 0);
    rebuilt(report.definition());
    // Removing through the area only detaches the section. The pointer stays valid for the index
    // check below, and the test, as its owner again, deletes it at the end.
    ASSERT_TRUE(detail->removeSection(added));
    EXPECT_LT(report.definition().getSectionIndex(added), 0);
    delete added;
}

TEST_F(SectionEditsTest, RemovingASectionWithItsObjectsDeletesThem)
{
    EditedReport report;
    RDSection* section = report.definition().getDetailArea()->createSection(true, 1);
    ASSERT_EQ(report.definition().insertSection(section), Status::Ok);
    HintListener listener;
    TestObject* object = place(section, RECT{0, 0, 100, 100});
    listener.watched = object;
    // The listener has to be attached before the removal, because the object is deleted with its
    // section and what the listener heard is the only trace left to check.
    ASSERT_TRUE(object->addDependent(&listener));
    ASSERT_EQ(report.definition().removeSection(section, true), Status::Ok);
    // The whole list is compared, so a second notice for the same object would fail the test as
    // well as a missing one.
    EXPECT_EQ(listener.hints, std::vector<int32_t>{2});
    EXPECT_EQ(report.definition().getDetailArea()->getHeaderArea()->getSectionCount(), 1);
    rebuilt(report.definition());
}

TEST_F(SectionEditsTest, HeightBelowTheMinimumStopsThereUnlessForced)
{
    EditedReport report;
    RDSection* detail = report.detail();
    // The object's lower edge at 400 sets the section's minimum height. Asking for 100 without
    // force therefore gives 400, while the forced call gives 100 even though the object still
    // reaches down to 400.
    place(detail, RECT{0, 0, 100, 400});
    report.definition().changeSectionHeight(detail, 100, false);
    EXPECT_EQ(detail->getHeight(), 400);
    report.definition().changeSectionHeight(detail, 100, true);
    EXPECT_EQ(detail->getHeight(), 100);
}

TEST_F(SectionEditsTest, ShowingAndHidingInvertsThePrintedFlag)
{
    EditedReport report;
    RDSection* detail = report.detail();
    // The starting state is asserted first, since the two calls below only toggle the flag: 1
    // becomes 0, then 1 again.
    ASSERT_EQ(detail->getSectionOptions().visible, 1);
    ASSERT_EQ(report.definition().showHideSection(detail), 0u);
    EXPECT_EQ(detail->getSectionOptions().visible, 0);
    ASSERT_EQ(report.definition().showHideSection(detail), 0u);
    EXPECT_EQ(detail->getSectionOptions().visible, 1);

    RDArea* header = report.definition().getGroupAreaPair(0)->getHeaderArea();
    // The area's flag is read and not assumed, so the check holds whichever way the report starts
    // out.
    int16_t shown = header->getAreaOptions().showArea;
    ASSERT_EQ(report.definition().showHideArea(header), 0u);
    EXPECT_EQ(header->getAreaOptions().showArea, shown ? 0 : 1);
}

TEST_F(SectionEditsTest, DeletingTheMiddleGroupRenumbersTheLastAndTellsItsOldNumber)
{
    EditedReport report(3);
    RDGroupAreaPair* last = report.definition().getGroupAreaPair(2);
    // The data pointer is read as a number only under RenumberedHint; what it points to depends on
    // the hint, so the test of the hint must come before the cast.
    struct Renumbered : CSObject {
        void update(CSObject*, int32_t hint, void* data) override
        {
            if (hint == RDAreaPair::RenumberedHint)
                oldNumbers.push_back(*static_cast<int32_t*>(data));
        }
        std::vector<int32_t> oldNumbers;
    } listener;
    ASSERT_TRUE(last->addDependent(&listener));
    // Of groups 0, 1 and 2 the middle one goes, so the last moves from 2 to 1. The same pair
    // object is kept and renumbered, which is why the pointer taken above can still be used.
    ASSERT_EQ(report.definition().deleteGroupAreaPair(report.definition().getGroupAreaPair(1)), Status::Ok);
    EXPECT_EQ(report.definition().getNGroups(), 2);
    EXPECT_EQ(last->getAreaPairCode().getGroupIndex(), 1);
    // The notice carries the number the group had, 2, and not the new one, which the dependant can
    // ask the pair for.
    EXPECT_EQ(listener.oldNumbers, std::vector<int32_t>{2});
    rebuilt(report.definition());
    // The listener is declared after the report and so is destroyed before it; it has to be
    // detached while both still exist.
    last->removeDependent(&listener);
}

TEST_F(SectionEditsTest, ReorderedGroupsListTheirSectionsAsTheReadReportDoes)
{
    EditedReport report(3);
    RDReportDefinition& definition = report.definition();
    // Each pair gets a second footer section so that every area has more than one.
    for (int32_t n = 0; n < 3; ++n) {
        RDGroupAreaPair* pair = definition.getGroupAreaPair(n);
        ASSERT_EQ(definition.insertSection(pair->createSection(false, 1)), Status::Ok);
    }
    RDGroupAreaPair* a = definition.getGroupAreaPair(0);
    RDGroupAreaPair* b = definition.getGroupAreaPair(1);
    RDGroupAreaPair* c = definition.getGroupAreaPair(2);
    // The name is kept as a string of its own, to be compared later with that of a field belonging
    // to another report.
    const CString conditionOfC = c->getGroupOptions().getConditionField()->getName();
    // The insertions above were heard too; without this the check for a single hint would fail.
    report.view.heard.clear();
    // The position in the list becomes the group index: c goes from 2 to 0, a from 0 to 1 and b
    // from 1 to 2.
    ASSERT_EQ(definition.reorderGroups({c, a, b}), Status::Ok);
    EXPECT_EQ(report.view.hints(), std::vector<int32_t>{RDEditHints::GroupAreaPairs});
    EXPECT_EQ(c->getAreaPairCode().getGroupIndex(), 0);
    EXPECT_EQ(a->getAreaPairCode().getGroupIndex(), 1);
    EXPECT_EQ(b->getAreaPairCode().getGroupIndex(), 2);
    // Taken before any rebuild, so it shows the order that reorderGroups itself left behind.
    std::vector<std::string> order = listed(definition);

    // The records are saved from the reordered definition and read into a separate report, whose
    // section list is then built by reading alone.
    Bytes saved = report.records();
    TestReport reread;
    reread.document->setVersion(12, 0, 0);
    auto reader = readerOf(ArchiveKind::plain, &reread, saved);
    ASSERT_EQ(reread.definition->readRecords(*reader), Status::Ok);
    EXPECT_EQ(listed(*reread.definition), order);
    // Section names show only positions, so the condition field is what proves that group 0 of the
    // reread report is really c.
    EXPECT_EQ(reread.definition->getGroupAreaPair(0)->getGroupOptions().getConditionField()->getName(), conditionOfC);
    EXPECT_EQ(rebuilt(definition), order);
}

TEST_F(SectionEditsTest, ThePageAreaFoldsIntoTheReportArea)
{
    EditedReport report;
    RDReportDefinition& definition = report.definition();
    RDAreaPair* page = definition.getPageAreaPair();
    // With a second header section the fold has to keep the order of several sections as well as
    // move them.
    ASSERT_EQ(definition.insertSection(page->createSection(true, 1)), Status::Ok);
    // Each object is noted with the height its section must still have after the fold. The entries
    // come in the order header 0, header 1, footer 0, two for each section.
    std::vector<std::pair<TestObject*, int32_t>> moved;
    for (bool header : {true, false}) {
        RDArea* area = page->getArea(header);
        for (int32_t i = 0; i < area->getSectionCount(); ++i) {
            RDSection* section = area->getSection(i);
            // The height depends on the section's index, 400 for the first and 500 for the second,
            // so a mix-up of the two would show.
            definition.changeSectionHeight(section, 400 + 100 * i, true);
            for (int32_t left : {0, 900})
                moved.emplace_back(place(section, RECT{left, 10 * i, left + 500, 10 * i + 200}), 400 + 100 * i);
        }
    }
    // Lines and boxes keep ending where they ended: in the section that
    // takes the page section's place.
    RDArea* pageHeader = page->getHeaderArea();
    // Placed after the noted pairs, so that those keep object indices 0 and 1 in their section.
    // This line starts in the first page header section and ends in the second, while the box
    // below ends in the section it starts in.
    TestObject* spanning = place(pageHeader->getSection(0), RECT{100, 0, 100, 300}, TestObject::Kind::line);
    spanning->setEndSection(pageHeader->getSection(1));
    TestObject* local = place(pageHeader->getSection(0), RECT{200, 0, 400, 300}, TestObject::Kind::box);
    local->setEndSection(pageHeader->getSection(0));
    TestObject* outside = place(report.section(RDAreaPairCode::ReportKind, true), RECT{0, 0, 10, 10},
        TestObject::Kind::line);
    // Neither end of this line lies in a page section, so the fold must leave its end section
    // alone.
    outside->setEndSection(report.detail());
    RDArea* reportHeader = definition.getReportAreaPair()->getHeaderArea();
    RDArea* reportFooter = definition.getReportAreaPair()->getFooterArea();
    // The counts before the fold are also the indices at which the folded sections are expected,
    // since these go behind the ones already there.
    int32_t headers = reportHeader->getSectionCount();
    int32_t footers = reportFooter->getSectionCount();

    report.view.heard.clear();
    ASSERT_EQ(definition.foldPageAreaIntoReportArea(), Status::Ok);
    EXPECT_EQ(definition.getPageAreaPair(), nullptr);
    // The document was told its pages changed, once the objects had moved
    // and before the page sections went.
    auto pagesChanged = std::find_if(report.view.heard.begin(), report.view.heard.end(),
        [](const HeardChange& change) { return change.hint == RDReportDocument::HintInvalidatePages; });
    // Fatal, because the iterator is dereferenced next and also splits the notices into those
    // heard before and after it.
    ASSERT_NE(pagesChanged, report.view.heard.end());
    EXPECT_EQ(pagesChanged->record, RUNTIME_CLASS(RDInvalidatePagesControl));
    EXPECT_EQ(std::count_if(report.view.heard.begin(), report.view.heard.end(),
                  [](const HeardChange& change) { return change.hint == RDReportDocument::HintInvalidatePages; }),
        1);
    // The range stops short of the pages notice, so an insertion heard only after it wouldn't
    // count.
    EXPECT_TRUE(std::any_of(report.view.heard.begin(), pagesChanged,
        [](const HeardChange& change) { return change.hint == RDEditHints::ObjectInserted; }));
    EXPECT_TRUE(std::any_of(pagesChanged, report.view.heard.end(),
        [](const HeardChange& change) { return change.hint == RDEditHints::SectionRemoved; }));
    EXPECT_EQ(reportHeader->getSectionCount(), headers + 2);
    EXPECT_EQ(reportFooter->getSectionCount(), footers + 1);
    // Counted by index because the parity of k tells the two objects of a section apart: even for
    // the left one, odd for the right one.
    for (size_t k = 0; k < moved.size(); ++k) {
        auto [object, height] = moved[k];
        ASSERT_NE(object->getSection(), nullptr);
        EXPECT_EQ(object->getSection()->getAreaPair(), definition.getReportAreaPair());
        EXPECT_EQ(object->getSection()->getHeight(), height);
        // Drawing order kept: the left object stays in front of the right one.
        EXPECT_EQ(object->getSection()->getReportObjectIndex(object), static_cast<int32_t>(k % 2));
    }
    // One notice for each object: an object moved in several steps must not tell its dependants
    // more than once.
    for (const auto& entry : moved)
        EXPECT_EQ(entry.first->movedNotices, 1);
    EXPECT_EQ(moved[0].first->getSection(), reportHeader->getSection(headers));
    // The end section follows the fold: page header section 1 became the report header section at
    // headers + 1, where moved[2] is found too.
    EXPECT_EQ(spanning->getEndSection(), reportHeader->getSection(headers + 1));
    EXPECT_EQ(local->getEndSection(), reportHeader->getSection(headers));
    EXPECT_EQ(outside->getEndSection(), report.detail());
    EXPECT_EQ(moved[2].first->getSection(), reportHeader->getSection(headers + 1));
    EXPECT_EQ(moved[4].first->getSection(), reportFooter->getSection(footers));
    rebuilt(definition);
    // The page pair is gone by now, so a second fold is refused with a status.
    EXPECT_EQ(definition.foldPageAreaIntoReportArea(), Status::NotSupported);
}

// A designer host that notes the sections it was told are going.
class SectionWatchingHost : public RDDesignerHostInterface {
public:
    void sectionRemoving(RDSection* section) override
    {
        // Still in its area when the host hears of it.
        EXPECT_GE(section->getArea()->findSectionIndex(section), 0);
        going.push_back(section);
    }
    // Kept for comparing addresses only. A section may be deleted once the notice has returned, so
    // these pointers must not be followed later.
    std::vector<RDSection*> going;
};

TEST_F(SectionEditsTest, TheDesignerHostHearsOfEachSectionThatGoes)
{
    EditedReport report;
    RDReportDefinition& definition = report.definition();
    SectionWatchingHost host;
    report.report.document->setDesignerHost(&host);
    RDSection* extra = definition.getDetailArea()->createSection(true, 1);
    ASSERT_EQ(definition.insertSection(extra), Status::Ok);
    ASSERT_EQ(definition.removeSection(extra, true), Status::Ok);
    // The host was already set when the section was inserted, so this also shows that an insertion
    // isn't reported as a removal.
    EXPECT_EQ(host.going, std::vector<RDSection*>{extra});

    host.going.clear();
    RDGroupAreaPair* group = definition.getGroupAreaPair(1);
    // Gathered before the deletion, while the areas can still be asked, and in the order the
    // notices must come: header first, then footer.
    std::vector<RDSection*> ofGroup{group->getHeaderArea()->getSection(0), group->getFooterArea()->getSection(0)};
    ASSERT_EQ(definition.deleteGroupAreaPair(group), Status::Ok);
    EXPECT_EQ(host.going, ofGroup);

    // A subreport's sections go through the top-level document's host.
    auto* child = new RDReportDocument(report.report.document, 0);
    EXPECT_EQ(child->getDesignerHost(), &host);
    // The child follows the change without being told, so it looks the host up through its parent
    // at each call. Clearing it also matters for lifetime, as the host goes out of scope before
    // the report does.
    report.report.document->setDesignerHost(nullptr);
    EXPECT_EQ(child->getDesignerHost(), nullptr);
}

TEST_F(SectionEditsTest, ReorderingRefusesAnotherSetOfGroups)
{
    EditedReport report(2);
    RDGroupAreaPair* a = report.definition().getGroupAreaPair(0);
    // The first list has the right length but names a group twice, and the second is too short.
    // Both must be refused before anything is renumbered, which the last check confirms for group
    // 0.
    EXPECT_EQ(report.definition().reorderGroups({a, a}), Status::NotSupported);
    EXPECT_EQ(report.definition().reorderGroups({a}), Status::NotSupported);
    EXPECT_EQ(report.definition().getGroupAreaPair(0), a);
}

} // namespace
