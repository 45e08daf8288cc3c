/*
 * Checks the guideline operations of a section and the ruler queries behind them. A section gets
 * its ruler with its first guideline and loses it with the last one, so the queries must also
 * answer when there is no ruler. The guideline list keeps its own order, which need not follow the
 * positions, and several tests depend on that difference. Tests that loop over cases clear
 * guidelines and delete the object they placed, so that each case starts from the same section.
 */
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

#include <array>
#include <memory>
#include <vector>

using namespace reporttest;

namespace {

class SectionGuidelinesTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
        m_detail->setHeight(3000);
    }

    // Gives the positions in list order, unsorted, and an empty vector when the section has no
    // ruler.
    std::vector<int32_t> positions() const
    {
        std::vector<int32_t> result;
        for (int32_t i = 0; i < m_detail->getGuidelineCount(); ++i)
            result.push_back(m_detail->getGuidelineAt(i)->getPosition());
        return result;
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
};

// Among equal positions the first in the list wins. The maximum counts only positions above 0, so
// two guidelines at 0 have a minimum but no maximum. With three at 500, k = 0 and k = 2 both give
// the first and k = 1 gives none, so stepping through k need not visit each guideline once.
TEST_F(SectionGuidelinesTest, RulerQueriesBreakTiesByListOrderAndIgnorePositionZeroForTheMaximum)
{
    struct Case {
        const char* what;
        std::vector<int32_t> positions;
        int minIndex;
        int maxIndex;
        std::vector<int> inOrder; // index in the list for k = 0, 1 ...; -1 none
    };
    const Case cases[] = {
        {"only at 0", {0, 0}, 0, -1, {0, -1}},
        {"three at the same place", {500, 500, 500}, 0, 0, {0, -1, 0}},
        {"out of order", {900, 300, 600}, 1, 0, {1, 2, 0}},
        {"negative and zero", {-50, 0, 400}, 0, 2, {0, 1, 2}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDVerticalRulerDefinition ruler;
        std::vector<RDGuideline*> made;
        for (int32_t position : entry.positions) {
            RDGuideline* guideline = nullptr;
            ASSERT_EQ(ruler.createGuideline(guideline), Status::Ok);
            guideline->setPosition(position);
            made.push_back(guideline);
        }
        auto at = [&](int index) { return index < 0 ? nullptr : made[static_cast<size_t>(index)]; };
        EXPECT_EQ(ruler.getMinGuideline(), at(entry.minIndex));
        EXPECT_EQ(ruler.getMaxGuideline(), at(entry.maxIndex));
        for (size_t k = 0; k < entry.inOrder.size(); ++k)
            EXPECT_EQ(ruler.getGuidelineInOrder(static_cast<int16_t>(k)), at(entry.inOrder[k])) << k;
    }
}

// Neighbours are found by position, not list order: after 100 comes 250, though 400 is earlier in
// the list. Looking back from 100 skips the one at -20 and gives null, but looking forward from
// -100 does return it, so only the backward search leaves out negative positions.
TEST_F(SectionGuidelinesTest, PreviousAndNextSkipNegativePositions)
{
    RDVerticalRulerDefinition ruler;
    for (int32_t position : {-20, 100, 400, 250}) {
        RDGuideline* guideline = nullptr;
        ASSERT_EQ(ruler.createGuideline(guideline), Status::Ok);
        guideline->setPosition(position);
    }
    EXPECT_EQ(ruler.getPreviousGuideline(250)->getPosition(), 100);
    EXPECT_EQ(ruler.getPreviousGuideline(100), nullptr);
    EXPECT_EQ(ruler.getNextGuideline(100)->getPosition(), 250);
    EXPECT_EQ(ruler.getNextGuideline(-100)->getPosition(), -20);
    EXPECT_EQ(ruler.getNextGuideline(400), nullptr);
}

TEST_F(SectionGuidelinesTest, InsertedGuidelinesTakeTheDefaultSpacingBelowTheOneBefore)
{
    int32_t spacing = GetDefaultLineHeight(m_report.definition);
    RDGuideline* top = m_detail->insertGuideline(0);
    ASSERT_NE(top, nullptr);
    // At the top it moves to its own space above.
    EXPECT_EQ(top->getPosition(), top->getAscent());
    RDGuideline* lowest = m_detail->insertGuideline(-1);
    ASSERT_NE(lowest, nullptr);
    EXPECT_EQ(lowest->getPosition(), top->getPosition() + spacing);
    // k = 1 goes after the first in position order: it starts one twip
    // below it, and what lies below moves with it as it takes the spacing.
    RDGuideline* middle = m_detail->insertGuideline(1);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->getPosition(), top->getPosition() + spacing);
    // The new guideline starts at top + 1 and moves by spacing - 1 to reach top + spacing, and the
    // lowest moves by the same amount. With top at 220 and a spacing of 240, the middle goes from
    // 221 to 460 and the lowest from 460 to 699.
    EXPECT_EQ(lowest->getPosition(), top->getPosition() + 2 * spacing - 1);
    EXPECT_EQ(m_detail->getGuidelineIndex(middle), 1);
    EXPECT_EQ(m_detail->getGuidelineInOrder(2), lowest);
}

// Guidelines without any connection never win, so the answer is null even though two exist. Once
// both have one connection, the tie goes to the one added first.
TEST_F(SectionGuidelinesTest, TheMostConnectedGuidelineWinsAndTiesGoToTheFirst)
{
    EXPECT_EQ(m_detail->getMostConnectedGuideline(), nullptr);
    RDGuideline* first = m_detail->addGuideline(300);
    RDGuideline* second = m_detail->addGuideline(600);
    EXPECT_EQ(m_detail->getMostConnectedGuideline(), nullptr);
    EXPECT_TRUE(place(m_detail, RECT{0, 0, 100, 600})->attachToGuideline(second));
    EXPECT_EQ(m_detail->getMostConnectedGuideline(), second);
    EXPECT_TRUE(place(m_detail, RECT{0, 0, 100, 300})->attachToGuideline(first));
    EXPECT_EQ(m_detail->getMostConnectedGuideline(), first);
}

TEST_F(SectionGuidelinesTest, DeletingTheLastGuidelineDeletesTheRuler)
{
    RDGuideline* guideline = m_detail->addGuideline(300);
    ASSERT_NE(m_detail->getVerticalRuler(), nullptr);
    EXPECT_EQ(m_detail->moveGuideline(guideline, 450), 1);
    EXPECT_EQ(guideline->getPosition(), 450);
    EXPECT_EQ(m_detail->deleteGuideline(guideline), 1);
    // With the ruler gone, lookups by index answer null and the index of a guideline is -1, so
    // callers need not check for a ruler first.
    EXPECT_EQ(m_detail->getVerticalRuler(), nullptr);
    EXPECT_EQ(m_detail->getGuidelineAt(0), nullptr);
    EXPECT_EQ(m_detail->getGuidelineIndex(guideline), -1);
    EXPECT_EQ(m_detail->deleteGuideline(nullptr), 0);
}

// Without the all flag, unconnected guidelines go only when free-form placement is on; when it is
// off nothing is removed, yet the call still returns 1. With the flag set, everything goes in
// either mode, the connected guideline and the ruler included.
TEST_F(SectionGuidelinesTest, ClearingKeepsConnectedGuidelinesAndNeedsFreeFormPlacementForTheRest)
{
    struct Case {
        int16_t freeForm;
        bool all;
        std::vector<int32_t> left;
        bool ruler;
    };
    const Case cases[] = {
        {0, false, {300, 600, 900}, true},
        {1, false, {600}, true},
        {1, true, {}, false},
        {0, true, {}, false},
    };
    for (const Case& entry : cases) {
        // Gives each case its own number from 0 to 3, so a failure message tells which one it was.
        SCOPED_TRACE(entry.freeForm * 2 + entry.all);
        m_detail->clearGuidelines(true);
        m_detail->getDesignOptions().freeFormPlacement = entry.freeForm;
        m_detail->addGuideline(300);
        RDGuideline* connected = m_detail->addGuideline(600);
        m_detail->addGuideline(900);
        RDReportObject* object = place(m_detail, RECT{0, 400, 100, 600});
        ASSERT_TRUE(object->attachToGuideline(connected));
        EXPECT_EQ(m_detail->clearGuidelines(entry.all), 1);
        EXPECT_EQ(positions(), entry.left);
        EXPECT_EQ(m_detail->getVerticalRuler() != nullptr, entry.ruler);
        m_detail->deleteObject(object);
    }
}

// Refreshing clears as clearing does; a section left with no guideline
// gets the default ones, as filling from the top lays them.
TEST_F(SectionGuidelinesTest, RefreshingLaysTheDefaultGuidelinesWhereNoneIsLeft)
{
    m_detail->setHeight(1000);
    const int32_t spacing = GetDefaultLineHeight(m_report.definition);
    // Checked before the loop below, which would not end with a spacing of zero.
    ASSERT_GT(spacing, 80);
    std::vector<int32_t> defaults;
    // A guideline is added while the last one is more than 80 above the bottom, and the final step
    // is cut off at the bottom. A spacing of 240 gives 240, 480, 720 and 960; a spacing of 300
    // gives 300, 600, 900 and 1000.
    for (int32_t p = 0; p + 80 < 1000;) {
        p = std::min(1000, p + spacing);
        defaults.push_back(p);
    }
    struct Case {
        const char* what;
        bool all;
        bool connectedObject;
        std::vector<int32_t> left;
    };
    // The first case loses its unconnected guideline at 300, which shows that the section's design
    // options have free-form placement on without the test setting it.
    const Case cases[] = {
        {"one connected guideline stays", false, true, {600}},
        {"nothing connected", false, false, defaults},
        {"the ruler deleted", true, true, defaults},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        m_detail->clearGuidelines(true);
        m_detail->addGuideline(300);
        RDGuideline* connected = m_detail->addGuideline(600);
        RDReportObject* object = place(m_detail, RECT{0, 400, 100, 600});
        if (entry.connectedObject) {
            ASSERT_TRUE(object->attachToGuideline(connected));
        }
        EXPECT_EQ(m_detail->refreshGuidelines(entry.all), 1);
        EXPECT_EQ(positions(), entry.left);
        m_detail->deleteObject(object);
    }
}

// With no guideline the call returns 0. A shift of 300 below 999 then moves 1000 and 2900 but not
// 500, and the list order stays as it was. The lowest ends at 3200, past the height of 3000, so
// the section grows to reach it.
TEST_F(SectionGuidelinesTest, ShiftingMovesOnlyTheGuidelinesBelowAndGrowsTheSection)
{
    EXPECT_EQ(m_detail->shiftGuidelinesBelow(0, 100), 0);
    m_detail->addGuideline(500);
    m_detail->addGuideline(2900);
    m_detail->addGuideline(1000);
    EXPECT_EQ(m_detail->shiftGuidelinesBelow(999, 300), 1);
    EXPECT_EQ(positions(), (std::vector<int32_t>{500, 3200, 1300}));
    EXPECT_EQ(m_detail->getHeight(), 3200);
}

TEST_F(SectionGuidelinesTest, FillingLaysGuidelinesAtTheStandardSpacingToTheBottom)
{
    m_detail->setHeight(1000);
    int32_t spacing = GetDefaultLineHeight(m_report.definition);
    ASSERT_GT(spacing, 80);
    EXPECT_EQ(m_detail->fillGuidelines(0, false), 1);
    std::vector<int32_t> expected;
    // Filling from 0 puts the first guideline one spacing down and none at 0 itself.
    for (int32_t p = 0; p + 80 < 1000;) {
        p = std::min(1000, p + spacing);
        expected.push_back(p);
    }
    EXPECT_EQ(positions(), expected);
}

// The object's bottom at 700 is the limit: 300 and 600 stay, 1200 and 2000 go, and the height
// becomes 700. When guidelines are kept, the lowest one at 2000 sets the height. The undo indexes
// are places in the list before trimming, which is why the second case of deletion gives 0 to 3
// and not 0 four times.
TEST_F(SectionGuidelinesTest, TrimmingDeletesTheGuidelinesBelowTheLowestObjectAndNeverGoesBelow220)
{
    struct Case {
        const char* what;
        bool keep;
        RECT object;
        std::vector<int32_t> left;
        std::vector<int32_t> undoIndexes;
        int32_t height;
    };
    const Case cases[] = {
        {"delete below", false, RECT{0, 100, 50, 700}, {300, 600}, {2, 3}, 700},
        {"keep them", true, RECT{0, 100, 50, 700}, {300, 600, 1200, 2000}, {}, 2000},
        {"nothing tall", false, RECT{0, 10, 50, 40}, {}, {0, 1, 2, 3}, 220},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        m_detail->clearGuidelines(true);
        // The case before has trimmed the section, so its height has to be restored too.
        m_detail->setHeight(3000);
        for (int32_t position : {300, 600, 1200, 2000})
            m_detail->addGuideline(position);
        RDReportObject* object = place(m_detail, entry.object);
        std::vector<int32_t> indexes;
        std::vector<int32_t> undoPositions;
        m_detail->trimGuidelines(entry.keep, &indexes, &undoPositions);
        EXPECT_EQ(positions(), entry.left);
        EXPECT_EQ(indexes, entry.undoIndexes);
        EXPECT_EQ(undoPositions.size(), entry.undoIndexes.size());
        // The section must also hold the descent of its lowest guideline. The maximum is asked for
        // only when guidelines are left, since otherwise there is none to dereference.
        int32_t lowest = entry.left.empty() ? 0 : entry.left.back() + m_detail->getMaxGuideline()->getDescent();
        EXPECT_EQ(m_detail->getHeight(), std::max(entry.height, lowest));
        m_detail->deleteObject(object);
    }
}

// The first text rests at 100 + 200 = 300 and the one beside it at 340. They share the guideline
// at 300, so the second moves up by 40 to a top of 100. The field rests with its bottom at 1240.
TEST_F(SectionGuidelinesTest, GuidelinesBuiltFromObjectsSnapTheTextsOntoThem)
{
    using Kind = TestObject::Kind;
    // Two texts on one line (their resting lines 40 apart), one below, and
    // a box that takes no guideline.
    RDReportObject* first = place(m_detail, RECT{0, 100, 200, 340}, Kind::text, 200);
    RDReportObject* beside = place(m_detail, RECT{300, 140, 500, 380}, Kind::text, 200);
    RDReportObject* below = place(m_detail, RECT{0, 1000, 200, 1240}, Kind::field);
    RDReportObject* box = place(m_detail, RECT{0, 500, 200, 800}, Kind::box);
    m_detail->initGuidelinesFromObjects(false, false);
    ASSERT_EQ(positions(), (std::vector<int32_t>{300, 1240}));
    // Both texts rest on the first guideline by their baselines.
    for (RDReportObject* object : {first, beside}) {
        EXPECT_EQ(object->getTopLeft().y + 200, 300);
        ASSERT_EQ(object->getConnections().getSize(), 1);
        EXPECT_EQ(object->getConnections().connection(0)->getGuideline(), m_detail->getGuidelineAt(0));
    }
    EXPECT_EQ(below->getConnections().getSize(), 1);
    EXPECT_EQ(box->getConnections().getSize(), 0);
    EXPECT_EQ(box->getTopLeft().y, 500);

    // With gaps filled, the room above the first text and between the lines
    // gets guidelines of its own.
    m_detail->initGuidelinesFromObjects(true, false);
    EXPECT_GT(m_detail->getGuidelineCount(), 2);
    // Neighbours in the list must differ, so filling a gap may not put a second guideline where
    // one already is.
    for (int32_t i = 1; i < m_detail->getGuidelineCount(); ++i)
        EXPECT_NE(m_detail->getGuidelineAt(i)->getPosition(), m_detail->getGuidelineAt(i - 1)->getPosition());
}

// A slot keeps its current value only if that differs from the earlier one. Force also keeps the
// unchanged top at 50, but not the unchanged left at 100, so it applies to y values alone. A value
// that was set before and is not set now comes out as NotSet.
TEST_F(SectionGuidelinesTest, PositionDiffKeepsChangedValuesAndWithForceEverySetY)
{
    using P = RDGuidelinePositions;
    P before;
    P now;
    before.values[P::Left] = 100;
    now.values[P::Left] = 100;      // unchanged x
    now.values[P::Right] = 400;     // new x
    before.values[P::Top] = 50;
    now.values[P::Top] = 50;        // unchanged y
    now.values[P::Bottom] = 300;    // new y
    before.values[P::Middle] = 175; // gone: not set now
    struct Case {
        bool force;
        std::array<int32_t, P::Count> expected;
    };
    const Case cases[] = {
        {false, {P::NotSet, P::NotSet, P::NotSet, 400, P::NotSet, P::NotSet, P::NotSet, 300}},
        {true, {P::NotSet, P::NotSet, P::NotSet, 400, 50, P::NotSet, P::NotSet, 300}},
    };
    for (const Case& entry : cases) {
        P result;
        // Filled with a value no case expects, so a slot that diff does not write shows up.
        result.values.fill(7);
        result.diff(now, before, entry.force);
        EXPECT_EQ(result.values, entry.expected) << entry.force;
    }
}

TEST_F(SectionGuidelinesTest, AnEmptyRulerStoresItsCountAndClosingRecordAndReadsBackEmpty)
{
    RDVerticalRulerDefinition empty(m_detail);
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(kindName(kind));
        Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = empty.store(archive))
                return status;
            return writeSentinel(archive);
        });
        auto reader = readerOf(kind, &m_report, bytes);
        RDVerticalRulerDefinition* read = nullptr;
        ASSERT_EQ(LoadVerticalRulerDefinition(*reader, m_detail, read), Status::Ok);
        std::unique_ptr<RDVerticalRulerDefinition> owned(read);
        EXPECT_EQ(read->getGuidelineCount(), 0);
        EXPECT_EQ(read->getSection(), m_detail);
        expectSentinel(*reader);
    }
    // Without its closing record the ruler is refused and nothing is left.
    Bytes cut = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        // The qualified call stores the base part alone, so the ruler record ends without its
        // closing record. Once a step fails, its status is kept and the steps after it are
        // skipped.
        uint32_t status = archive.beginRecord(RDVerticalRulerDefinition::RecordTag, 0x700, 1);
        status = status ? status : empty.RDRulerDefinition::store(archive);
        return status ? status : archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, &m_report, cut);
    // Not a real ruler, only a value other than null. The loader has to overwrite it without
    // looking at it or deleting it.
    RDVerticalRulerDefinition* read = reinterpret_cast<RDVerticalRulerDefinition*>(1);
    EXPECT_NE(LoadVerticalRulerDefinition(*reader, m_detail, read), Status::Ok);
    EXPECT_EQ(read, nullptr);
}

} // namespace
