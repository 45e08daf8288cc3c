/*
 * Checks how guidelines mark object edges, measure the line they carry, move what lies below and
 * survive an archive. Tests place objects in the detail section, attach them and look at the
 * connection from both ends, since guideline and object each list it. The archive tests read back
 * against the same live report, so a connection read from bytes has to find the very object it was
 * stored for. Damaged records must fail and hand out no ruler or connection.
 */
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

using namespace reporttest;

namespace {

class GuidelineTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The pairs come first so that the lookups below find sections. A fatal assertion here
        // also keeps the test body from running on a null m_detail.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        m_pageHeader = m_report.definition->getSection(1, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
        m_detail->setHeight(3000);
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
    RDSection* m_pageHeader = nullptr;
};

// An object can meet a guideline in more than one way, but markEdge fills one slot and the
// baseline wins. In the second case the bottom at 1440 lands in the Baseline slot and Bottom stays
// NotSet.
TEST_F(GuidelineTest, HorizontalGuidelineMarksTheBaselineBeforeTheOtherEdges)
{
    struct Case {
        const char* what;
        RECT bounds;
        // An offset from the object's top, not a position: top 1200 plus 240 gives 1440. In the
        // last three cases the offset of 100 puts the baseline at 1540 or 1100, off the guideline,
        // so another edge can match.
        int32_t baseline;
        int32_t guideline;
        RDGuidelinePositions::Entry entry;
    };
    // The middle drops the half: 1000 + 1881 = 2881, and 2881 / 2 gives 1440.
    const Case cases[] = {
        {"baseline offset 240 from top 1200", RECT{0, 1200, 100, 1500}, 240, 1440, RDGuidelinePositions::Baseline},
        {"no baseline: the bottom counts as baseline", RECT{0, 1200, 100, 1440}, RDReportObject::NoPosition, 1440,
            RDGuidelinePositions::Baseline},
        {"top", RECT{0, 1440, 100, 1700}, 100, 1440, RDGuidelinePositions::Top},
        {"bottom", RECT{0, 1000, 100, 1440}, 100, 1440, RDGuidelinePositions::Bottom},
        {"middle", RECT{0, 1000, 100, 1881}, 100, 1440, RDGuidelinePositions::Middle},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        TestObject object(m_detail, entry.bounds, TestObject::Kind::text, entry.baseline);
        RDHorizontalGuideline guideline;
        guideline.setPosition(entry.guideline);
        RDGuidelinePositions record;
        guideline.markEdge(object, record);
        for (int i = 0; i < RDGuidelinePositions::Count; ++i)
            EXPECT_EQ(record.values[i], i == entry.entry ? entry.guideline : RDGuidelinePositions::NotSet) << i;
    }
}

// The object spans 100 to 301, so its centre is 401 / 2 = 200 with the half dropped. A guideline
// at 200 marks Centre, and at 201 it marks nothing.
TEST_F(GuidelineTest, VerticalGuidelineCentreUsesIntegerDivision)
{
    struct Case {
        int32_t x;
        // An index into the record's values; -1 equals no index, so NotSet is then expected in
        // every slot.
        int entry;
    };
    TestObject object(m_detail, RECT{100, 0, 301, 50});
    for (const Case& entry : {Case{100, RDGuidelinePositions::Left}, Case{301, RDGuidelinePositions::Right},
             Case{200, RDGuidelinePositions::Centre}, Case{201, -1}}) {
        RDVerticalGuideline guideline;
        guideline.setPosition(entry.x);
        RDGuidelinePositions record;
        guideline.markEdge(object, record);
        for (int i = 0; i < RDGuidelinePositions::Count; ++i)
            EXPECT_EQ(record.values[i], i == entry.entry ? entry.x : RDGuidelinePositions::NotSet) << entry.x;
    }
}

TEST_F(GuidelineTest, EmptyLineHasTheDefaultMetrics)
{
    RDHorizontalGuideline* guideline = m_detail->addGuideline(500);
    ASSERT_NE(guideline, nullptr);
    EXPECT_EQ(guideline->getAscent(), 220);
    EXPECT_EQ(guideline->getDescent(), 0);
    guideline->setOverrides(300, 40);
    EXPECT_EQ(guideline->getAscent(), 300);
    EXPECT_EQ(guideline->getDescent(), 40);
}

// The guideline takes the largest ascent and the largest descent separately, each with the
// object's border added. The first object rests with its baseline at 800 + 200 = 1000, the second
// with its bottom at 1000. Here the first supplies both maxima.
TEST_F(GuidelineTest, AscentAndDescentComeFromTheConnectedObjectsAndTheirBorders)
{
    RDHorizontalGuideline* guideline = m_detail->addGuideline(1000);
    TestObject* first = place(m_detail, RECT{0, 800, 100, 1050}, TestObject::Kind::text, 200);
    first->setBorder(15);
    TestObject* second = place(m_detail, RECT{200, 900, 300, 1000}, TestObject::Kind::field);
    ASSERT_TRUE(first->attachToGuideline(guideline));
    ASSERT_TRUE(second->attachToGuideline(guideline));
    // Above: 15 + 200 and 0 + 100; below: 15 + (250 - 200) and 0 + 0.
    EXPECT_EQ(guideline->getAscent(), 215);
    EXPECT_EQ(guideline->getDescent(), 65);
    EXPECT_EQ(guideline->getConnectionCount(), 2);
    EXPECT_EQ(first->getConnections().getSize(), 1);
}

// The distance of a sole guideline is measured from the top of the section. At 100 it is below the
// default of 220, so it is raised to that and true is returned; 300 is left alone and gives false.
TEST_F(GuidelineTest, LineExtentsGrowToTheDefaultOnlyWhenTheLineIsBelowIt)
{
    struct Case {
        int32_t distance;
        bool changes;
        int32_t after;
    };
    for (const Case& entry : {Case{100, true, 220}, Case{300, false, 300}}) {
        SCOPED_TRACE(entry.distance);
        RDVerticalRulerDefinition* ruler = m_detail->ensureVerticalRuler();
        RDHorizontalGuideline* guideline = m_detail->addGuideline(entry.distance);
        guideline->setOverrides(0, 0);
        // Zero ascent and descent through the overrides of a line whose
        // objects rest nowhere: the default only applies below it.
        EXPECT_EQ(guideline->setLineExtents(0, 0, nullptr, 0), entry.changes);
        EXPECT_EQ(guideline->getDistanceFromPrevious(), entry.after);
        // Deleting a guideline takes it out of its ruler but leaves the ruler, so the next case
        // measures from the section's top again.
        delete guideline;
        EXPECT_EQ(ruler->getGuidelineCount(), 0);
    }
}

// The distance counts from the guideline at 400, so 900 puts the lower one at 1300, a move of 300.
// The object at 1200 moves by the same 300 although it is attached to nothing, while what lies
// above the moved guideline stays.
TEST_F(GuidelineTest, DistanceFromPreviousShiftsTheObjectsAndGuidelinesBelow)
{
    // With free-form placement off every object below moves, not only those
    // on guidelines.
    m_detail->getDesignOptions().freeFormPlacement = 0;
    RDHorizontalGuideline* upper = m_detail->addGuideline(400);
    RDHorizontalGuideline* lower = m_detail->addGuideline(1000);
    TestObject* above = place(m_detail, RECT{0, 100, 50, 300}, TestObject::Kind::text);
    TestObject* below = place(m_detail, RECT{0, 1200, 50, 1300}, TestObject::Kind::plain);
    lower->setDistanceFromPrevious(900, nullptr, 0);
    EXPECT_EQ(lower->getPosition(), 1300);
    EXPECT_EQ(upper->getPosition(), 400);
    EXPECT_EQ(above->getTopLeft().y, 100);
    EXPECT_EQ(below->getTopLeft().y, 1500);
}

// The constructor itself enters the guideline in the ruler's list. Both -1 and an index past the
// end append, and 0 goes ahead of the two already there. No positions are set, so the index
// decides the order.
TEST_F(GuidelineTest, GuidelineMadeWithAnIndexPastTheRulerIsAppended)
{
    RDVerticalRulerDefinition* ruler = m_detail->ensureVerticalRuler();
    auto* first = new RDHorizontalGuideline(ruler, -1);
    auto* second = new RDHorizontalGuideline(ruler, 7);
    auto* front = new RDHorizontalGuideline(ruler, 0);
    ASSERT_EQ(ruler->getGuidelineCount(), 3);
    EXPECT_EQ(ruler->getGuidelineAt(0), front);
    EXPECT_EQ(ruler->getGuidelineAt(1), first);
    EXPECT_EQ(ruler->getGuidelineAt(2), second);
}

// A vertical ruler holds horizontal guidelines. Object a rests with its baseline at 200 + 150 =
// 350 and b with its bottom at 900, which read back as the attachments 3 and 1.
TEST_F(GuidelineTest, SectionRulerRoundTripsWithConnectionsToTheSectionsObjects)
{
    TestObject* a = place(m_detail, RECT{0, 200, 100, 400}, TestObject::Kind::text, 150);
    TestObject* b = place(m_detail, RECT{0, 700, 100, 900}, TestObject::Kind::field);
    RDHorizontalGuideline* first = m_detail->addGuideline(350);
    RDHorizontalGuideline* second = m_detail->addGuideline(900);
    first->setOverrides(11, 22);
    ASSERT_TRUE(a->attachToGuideline(first));
    ASSERT_TRUE(b->attachToGuideline(second));
    RDVerticalRulerDefinition* ruler = m_detail->getVerticalRuler();
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(kindName(kind));
        Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = ruler->store(archive))
                return status;
            // The marker right after the ruler shows that reading stops exactly at the ruler's
            // end, with nothing left over and nothing taken too far.
            return writeSentinel(archive);
        });
        auto reader = readerOf(kind, &m_report, bytes);
        RDVerticalRulerDefinition* read = nullptr;
        ASSERT_EQ(LoadVerticalRulerDefinition(*reader, m_detail, read), Status::Ok);
        std::unique_ptr<RDVerticalRulerDefinition> owner(read);
        expectSentinel(*reader);
        ASSERT_EQ(read->getGuidelineCount(), 2);
        auto* readFirst = static_cast<RDHorizontalGuideline*>(read->getGuidelineAt(0));
        EXPECT_EQ(readFirst->getPosition(), 350);
        EXPECT_EQ(readFirst->getAscentOverride(), 11);
        EXPECT_EQ(readFirst->getDescentOverride(), 22);
        ASSERT_EQ(readFirst->getConnectionCount(), 1);
        RDGuidelineConnection* connection = readFirst->getConnections().connection(0);
        EXPECT_EQ(connection->getObject(), a);
        EXPECT_EQ(connection->getVerticalAttachment(), 3);
        EXPECT_EQ(read->getGuidelineAt(1)->getConnections().connection(0)->getObject(), b);
        EXPECT_EQ(read->getGuidelineAt(1)->getConnections().connection(0)->getVerticalAttachment(), 1);
        // Each read connection joined its object too.
        EXPECT_EQ(a->getConnections().getSize(), 2);
        // Deleting the read ruler also takes its connections out of the objects' lists, so a is
        // back to the one with the section's own guideline.
        owner.reset();
        EXPECT_EQ(a->getConnections().getSize(), 1);
    }
}

// The loader is given no section here, so the connection's object has to be found through the
// report the reader was opened on. The guideline at 720 meets the object's left edge, which reads
// back as attachment 0.
TEST_F(GuidelineTest, ReportRulerConnectionsNameObjectsThroughTheDefinition)
{
    m_report.definition->rebuildSectionList();
    TestObject* object = place(m_pageHeader, RECT{720, 0, 1000, 200});
    RDHorizontalRulerDefinition* ruler = m_report.definition->ensureHorizontalRuler();
    RDGuideline* guideline = nullptr;
    ASSERT_EQ(ruler->createGuideline(guideline), Status::Ok);
    guideline->setPosition(720);
    ASSERT_TRUE(object->attachToGuideline(guideline));
    Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) { return ruler->store(archive); });
    auto reader = readerOf(ArchiveKind::reportFile, &m_report, bytes);
    RDHorizontalRulerDefinition* read = nullptr;
    ASSERT_EQ(createHorizontalRulerFromRecord(*reader, read), Status::Ok);
    std::unique_ptr<RDHorizontalRulerDefinition> owner(read);
    EXPECT_EQ(read->getReportDefinition(), m_report.definition);
    ASSERT_EQ(read->getGuidelineCount(), 1);
    EXPECT_TRUE(read->getGuidelineAt(0)->isVertical());
    RDGuidelineConnection* connection = read->getGuidelineAt(0)->getConnections().connection(0);
    EXPECT_EQ(connection->getObject(), object);
    EXPECT_EQ(connection->getHorizontalAttachment(), 0);
}

TEST_F(GuidelineTest, ConnectionWithoutObjectStoresUnusedIdentityWordsAndReadsBackWithout)
{
    RDHorizontalGuideline* guideline = m_detail->addGuideline(100);
    auto* connection = new RDGuidelineConnection(nullptr, 1, 0, guideline, 5, 6);
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return connection->store(archive); });
    // Record 274 around 273: 0xFFFF twice, the values 5 and 6, the
    // attachments, then four more 0xFFFF.
    ASSERT_EQ(bytes.size(), 6u + 4 + 8 + 2 + 8);
    // The first two identity words take bytes 6 to 9 of the 28, so these checks look at the first
    // and last byte of that pair.
    EXPECT_EQ(bytes[6], 0xFF);
    EXPECT_EQ(bytes[9], 0xFF);
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    RDGuidelineConnection* read = nullptr;
    ASSERT_EQ(readGuidelineConnection(*reader, guideline, m_detail, read), Status::Ok);
    EXPECT_EQ(read->getObject(), nullptr);
    EXPECT_EQ(read->getFirstValue(), 5);
    EXPECT_EQ(read->getSecondValue(), 6);
    EXPECT_EQ(read->getHorizontalAttachment(), 1);
    // The connection made above and the one just read both joined the guideline, although neither
    // has an object.
    EXPECT_EQ(guideline->getConnectionCount(), 2);
}

// A connection without any object can be stored, but one whose object lies in no section is
// refused, as there is no section to name it by.
TEST_F(GuidelineTest, ConnectionOfAnObjectOutsideAnySectionCannotBeStored)
{
    TestObject loose(nullptr, RECT{0, 0, 10, 10});
    RDHorizontalGuideline guideline;
    // Declared last, so it is destroyed first, while the object and the guideline it refers to
    // still exist.
    RDGuidelineConnection connection(&loose, 2, 0, &guideline, 0, 0);
    writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        EXPECT_EQ(connection.store(archive), Status::NotSupported);
        // The refusal is expected and already checked, so Ok is returned to keep it from reaching
        // writeRecords as a failed write.
        return Status::Ok;
    });
}

// The record is written by hand, because a connection made in the program refers to an object that
// exists. The section holds a single object, so the words 0 and 42 lead to none.
TEST_F(GuidelineTest, ConnectionNamingAMissingObjectFailsTheRead)
{
    place(m_detail, RECT{0, 0, 10, 10}, TestObject::Kind::text);
    RDHorizontalGuideline* guideline = m_detail->addGuideline(10);
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        if (uint32_t status = archive.beginRecord(RDGuidelineConnection::RecordTag, 0x700, 1))
            return status;
        if (uint32_t status = archive.beginRecord(RDConnection::RecordTag, 0x700, 1))
            return status;
        for (int16_t word : {int16_t{0}, int16_t{42}}) {
            if (uint32_t status = archive.writeShort(word))
                return status;
        }
        for (int i = 0; i < 2; ++i) {
            if (uint32_t status = archive.writeLong(0))
                return status;
        }
        for (int i = 0; i < 2; ++i) {
            if (uint32_t status = archive.writePackedWord(2))
                return status;
        }
        if (uint32_t status = archive.endRecord())
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    RDGuidelineConnection* read = nullptr;
    EXPECT_EQ(readGuidelineConnection(*reader, guideline, m_detail, read), Status::NotSupported);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(guideline->getConnectionCount(), 0);
}

// A ruler cut short anywhere fails with the read's status and gives no
// definition: the part read (guidelines and their connections included)
// is deleted, which the leak check of the sanitizer build holds it to.
TEST_F(GuidelineTest, ARulerCutShortAnywhereGivesNoDefinition)
{
    TestObject* object = place(m_detail, RECT{0, 200, 100, 400}, TestObject::Kind::text, 150);
    RDHorizontalGuideline* guideline = m_detail->addGuideline(350);
    m_detail->addGuideline(900);
    ASSERT_TRUE(object->attachToGuideline(guideline));
    const Bytes whole = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        return m_detail->getVerticalRuler()->store(archive);
    });
    ASSERT_GT(whole.size(), 8u);
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        auto reader = readerOf(ArchiveKind::plain, &m_report, cut);
        RDVerticalRulerDefinition before(m_detail);
        // Starting from a live ruler instead of null shows that the loader itself clears the
        // result. It must not delete what it finds there, since this ruler is on the stack.
        RDVerticalRulerDefinition* read = &before;
        EXPECT_NE(LoadVerticalRulerDefinition(*reader, m_detail, read), Status::Ok);
        EXPECT_EQ(read, nullptr);
        ClearCurrentError();
    }
    EXPECT_EQ(guideline->getConnectionCount(), 1) << "the section's own ruler is untouched";
}

// The count promises 65535 guidelines, the most a 16-bit word holds, and the ruler record ends
// right after it. The read has to fail at the missing guideline and not settle for a shorter
// ruler.
TEST_F(GuidelineTest, RulerWhoseCountPromisesMissingGuidelinesFails)
{
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [](CSRecordArchive& archive) {
        if (uint32_t status = archive.beginRecord(RDVerticalRulerDefinition::RecordTag, 0x700, 1))
            return status;
        if (uint32_t status = archive.beginRecord(RDRulerDefinition::CountRecordTag, 0x700, 1))
            return status;
        if (uint32_t status = archive.writeWord(65535))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    RDVerticalRulerDefinition* read = nullptr;
    EXPECT_NE(LoadVerticalRulerDefinition(*reader, m_detail, read), Status::Ok);
    EXPECT_EQ(read, nullptr);
}

// With its baseline on the line at 200 the text would start at 200 - 250 = -50, above the section.
// As growing is asked for, the guideline moves down to 250 and the text starts at 0.
TEST_F(GuidelineTest, SnappingPutsTheBaselineOnTheLineAndGrowsItWhenAsked)
{
    RDHorizontalGuideline* guideline = m_detail->addGuideline(200);
    TestObject* text = place(m_detail, RECT{0, 900, 100, 1200}, TestObject::Kind::text, 250);
    TestObject* box = place(m_detail, RECT{0, 900, 100, 1200}, TestObject::Kind::box);
    EXPECT_EQ(guideline->snapObject(text, true), Status::Ok);
    EXPECT_EQ(guideline->getPosition(), 250);
    EXPECT_EQ(text->getTopLeft().y, 0);
    ASSERT_NE(text->findGuidelineConnection(guideline), nullptr);
    EXPECT_EQ(text->findGuidelineConnection(guideline)->getVerticalAttachment(), 3);
    // A box takes no guideline: the call still returns Ok, but the box is neither moved nor
    // connected.
    EXPECT_EQ(guideline->snapObject(box, true), Status::Ok);
    EXPECT_EQ(box->getTopLeft().y, 900);
    EXPECT_EQ(box->findGuidelineConnection(guideline), nullptr);
}

// loadGuidelinesLegacy fills a ruler that already exists, whereas the record loaders make one. The
// copy is given the same section, so the connection it reads finds the same text.
TEST_F(GuidelineTest, LegacySnapshotOfASectionsGuidelinesRebuildsTheConnections)
{
    TestObject* text = place(m_detail, RECT{0, 100, 100, 300}, TestObject::Kind::text);
    RDHorizontalGuideline* guideline = m_detail->addGuideline(300);
    guideline->setOverrides(5, 6);
    ASSERT_TRUE(text->attachToGuideline(guideline));
    LegacyBytes stored([&](CSArchive& archive) { return m_detail->getVerticalRuler()->storeGuidelinesLegacy(archive); });
    RDVerticalRulerDefinition copy(m_detail);
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return copy.loadGuidelinesLegacy(archive); }), Status::Ok);
    ASSERT_EQ(copy.getGuidelineCount(), 1);
    auto* read = static_cast<RDHorizontalGuideline*>(copy.getGuidelineAt(0));
    EXPECT_EQ(read->getPosition(), 300);
    EXPECT_EQ(read->getAscentOverride(), 5);
    ASSERT_EQ(read->getConnectionCount(), 1);
    EXPECT_EQ(read->getConnections().connection(0)->getObject(), text);
    // Without a baseline the object rests on the guideline with its bottom.
    EXPECT_EQ(read->getConnections().connection(0)->getVerticalAttachment(), 1);
}

} // namespace
