/*
 * Drives the container references, which give a report object its place as an offset from a
 * section, a grid, a heading's grid, a text object or the report. One group of tests writes
 * references as tagged records and reads them back through readContainerRef; another changes the
 * thing referred to and watches getPosition follow it. The last group feeds the legacy archive
 * form, a version word with or without an offset behind it, to serialize. A sentinel record or
 * word after the data shows that a reader took exactly its own part.
 */
#include "report/objects/RDContainerRef.h"
#include "report/objects/RDReportObject.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// A grid object that holds others; the heading anchor answers it.
class AnchorObject : public RDReportObject {
public:
    // The grid is borrowed, so it has to outlive this object; the test declares it first for that
    // reason.
    explicit AnchorObject(RDReportObject* grid) : m_grid(grid) {}
    RDReportObject* getContainingGrid() const override { return m_grid; }

private:
    RDReportObject* m_grid;
};

TEST_F(ReportTest, EachStoredKindIsReadBackAsItsOwnKindWithItsOffset)
{
    struct Case {
        std::function<RDContainerRef*()> make;
        uint16_t tag;
        POINT offset;
        POINT expected;
    };
    // Negative coordinates come back as 0, each axis on its own: {-5, 30} gives {0, 30} and {7,
    // -1} gives {7, 0}. The x of 40000 is above 32767, so an offset squeezed into a signed 16-bit
    // value would fail here.
    const Case cases[] = {
        {[] { return new RDSectionContainerRef; }, 190, POINT{-5, 30}, POINT{0, 30}},
        {[] { return new RDGridObjectContainerRef; }, 330, POINT{7, -1}, POINT{7, 0}},
        {[] { return new RDGridSectionHeadingContainerRef; }, 331, POINT{40000, 2}, POINT{40000, 2}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.tag);
        std::unique_ptr<RDContainerRef> written(entry.make());
        written->setPosition(entry.offset);
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
            if (uint32_t status = written->store(archive))
                return status;
            return writeSentinel(archive);
        });
        ASSERT_GE(bytes.size(), 2u);
        // The second byte is the low byte of the tag: 330 is 0x14A, so 0x4A is expected, and 331
        // gives 0x4B.
        EXPECT_EQ(bytes[1], entry.tag & 0xFF);
        auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
        RDContainerRef* read = nullptr;
        ASSERT_EQ(readContainerRef(*reader, read), Status::Ok);
        std::unique_ptr<RDContainerRef> owner(read);
        // The sentinel is readable only if the reference's record was consumed to its end and no
        // further.
        expectSentinel(*reader);
        ASSERT_EQ(read->GetRuntimeClass(), written->GetRuntimeClass());
        // Starts at a value no case expects, so a kind that matches none of the casts fails the
        // comparison. The two grid kinds are asked for their raw offset, because their getPosition
        // adds the place of a grid.
        POINT offset{-1, -1};
        if (auto* section = dynamic_cast<RDSectionContainerRef*>(read))
            offset = section->getPosition();
        else if (auto* grid = dynamic_cast<RDGridObjectContainerRef*>(read))
            offset = grid->getOffset();
        else if (auto* heading = dynamic_cast<RDGridSectionHeadingContainerRef*>(read))
            offset = heading->getOffset();
        EXPECT_EQ(offset.x, entry.expected.x);
        EXPECT_EQ(offset.y, entry.expected.y);
    }
}

TEST_F(ReportTest, SectionOffsetMinusFiveThirtyIsStoredAsZeroThirty)
{
    // The offset arrives through the constructor here, so the negative x must become 0 without any
    // call to setPosition.
    RDSectionContainerRef reference(nullptr, POINT{-5, 30});
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) { return reference.store(archive); });
    // Record 190 with a 1-byte length: the two packed longs 0 and 30.
    EXPECT_EQ(bytes, (Bytes{0x40, 190, 4, 0, 0, 0, 30}));
}

TEST_F(ReportTest, GridObjectReferenceMeasuresFromItsGridObject)
{
    RDReportObject grid(nullptr);
    grid.setTopLeft(POINT{1440, 720});
    // The position is worked out on each call as grid corner plus offset: 1440 + 100 = 1540 and
    // 720 + 50 = 770. After the grid moves to {0, 10}, the same offset gives 100 and 60.
    RDGridObjectContainerRef reference(&grid, POINT{100, 50});
    EXPECT_EQ(reference.getPosition().x, 1540);
    EXPECT_EQ(reference.getPosition().y, 770);
    grid.setTopLeft(POINT{0, 10});
    EXPECT_EQ(reference.getPosition().x, 100);
    EXPECT_EQ(reference.getPosition().y, 60);
    // The grid's left is 0 by now, so the offset 3 is also the position.
    reference.setLeft(3);
    EXPECT_EQ(reference.getPosition().x, 3);
}

TEST_F(ReportTest, HeadingReferenceMeasuresFromTheGridHoldingItsAnchor)
{
    RDReportObject grid(nullptr);
    grid.setTopLeft(POINT{200, 300});
    // The reference gets the anchor, not the grid, and reaches the grid through getContainingGrid:
    // 200 + 5 = 205 and 300 + 6 = 306.
    AnchorObject anchor(&grid);
    RDGridSectionHeadingContainerRef reference(&anchor, POINT{5, 6});
    EXPECT_EQ(reference.getPosition().x, 205);
    EXPECT_EQ(reference.getPosition().y, 306);
}

TEST_F(ReportTest, ReportAndTextReferencesIgnoreSetPositionButTakeSetXAndSetY)
{
    RDReportObject text(nullptr);
    text.setTopLeft(POINT{10, 20});
    RDTextContainerRef textReference;
    textReference.setTextObject(&text);
    // This call must leave the offset at zero, so x stays the text's own 10. The single-axis
    // setters do store an offset: 10 + 4 = 14 and 20 + 5 = 25.
    textReference.setPosition(POINT{500, 500});
    EXPECT_EQ(textReference.getPosition().x, 10);
    textReference.setLeft(4);
    textReference.setTop(5);
    EXPECT_EQ(textReference.getPosition().x, 14);
    EXPECT_EQ(textReference.getPosition().y, 25);

    RDReportContainerRef reportReference;
    // Ignored as well, so x stays 0, while setTop below is taken.
    reportReference.setPosition(POINT{9, 9});
    EXPECT_EQ(reportReference.getPosition().x, 0);
    reportReference.setTop(8);
    EXPECT_EQ(reportReference.getPosition().y, 8);
}

TEST_F(ReportTest, TextReferenceAnswersTheTextObjectsSectionWhateverItWasGiven)
{
    TestReport report;
    ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
    RDSection* detail = report.definition->getSection(4, 0, 0, true);
    RDSection* other = report.definition->getSection(1, 0, 0, true);
    ASSERT_TRUE(detail && other);
    auto* text = new RDReportObject(detail);
    detail->addObject(text);
    RDTextContainerRef reference;
    reference.setTextObject(text);
    // Has no visible effect: getSection goes by the text object, which lies in the detail section.
    reference.setSection(other);
    EXPECT_EQ(reference.getSection(), detail);
}

TEST_F(ReportTest, ReportAndTextReferencesAreNotStored)
{
    for (RDContainerRef* reference : std::initializer_list<RDContainerRef*>{new RDReportContainerRef, new RDTextContainerRef}) {
        std::unique_ptr<RDContainerRef> owner(reference);
        RDReportObject object;
        // The object takes the reference over, hence the release; keeping it in owner too would
        // delete it twice.
        object.setContainerRef(owner.release());
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
            EXPECT_EQ(object.storePlacement(archive), Status::NotImplemented);
            // The lambda reports success so that writeRecords finishes, and the empty result then
            // proves that no part of a record was begun before the refusal.
            return Status::Ok;
        });
        EXPECT_TRUE(bytes.empty());
    }
}

TEST_F(ReportTest, RecordOfAnotherTagInPlaceOfAReferenceIsSkippedAndRefused)
{
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [](CSRecordArchive& archive) {
        // A well-formed record with tag 191 and one long inside. It has to be complete, because
        // the reader is expected to step over it as a whole.
        if (uint32_t status = archive.beginRecord(191, 0x700, 1))
            return status;
        if (uint32_t status = archive.writeLong(1))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        return writeSentinel(archive);
    });
    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    RDContainerRef sentinel;
    // Starts non-null, so the null check below proves that the refusal clears the out parameter.
    RDContainerRef* read = &sentinel;
    EXPECT_EQ(readContainerRef(*reader, read), Status::NotSupported);
    EXPECT_EQ(read, nullptr);
    expectSentinel(*reader);
}

TEST_F(ReportTest, LegacyReferencesTurnNegativeOffsetsToZeroExceptTextReferences)
{
    // Builds a writer for the legacy layout: the version word 0x500, a null object, then x and y
    // as longs.
    auto legacyOffset = [](int32_t x, int32_t y) {
        return [x, y](CSArchive& archive) {
            if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x500)))
                return status;
            if (uint32_t status = archive.writeObjectSafe(nullptr))
                return status;
            if (uint32_t status = archive.writeLongSafe(x))
                return status;
            return archive.writeLongSafe(y);
        };
    };
    LegacyBytes stored(legacyOffset(-7, 12));
    RDSectionContainerRef section;
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return section.serialize(archive); }), Status::Ok);
    EXPECT_EQ(section.getPosition().x, 0);
    EXPECT_EQ(section.getPosition().y, 12);
    RDGridObjectContainerRef grid;
    // The same stored bytes serve all three kinds, since each reads the same layout; what differs
    // is the treatment of -7.
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return grid.serialize(archive); }), Status::Ok);
    EXPECT_EQ(grid.getOffset().x, 0);
    RDTextContainerRef text;
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return text.serialize(archive); }), Status::Ok);
    // No text object is set, so nothing is added and the position is the offset itself, still -7.
    EXPECT_EQ(text.getPosition().x, -7);
}

TEST_F(ReportTest, LegacyHeadingReferenceReadsOnlyTheVersionWord)
{
    LegacyBytes stored([](CSArchive& archive) {
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x500)))
            return status;
        // Stands right behind the version word. If the heading reference read an object or an
        // offset as its siblings do, this word would be swallowed and the check on it would fail.
        return archive.writeWordSafe(static_cast<uint16_t>(0x1234));
    });
    RDGridSectionHeadingContainerRef heading;
    uint16_t after = 0;
    ASSERT_EQ(stored.read([&](CSArchive& archive) {
        if (uint32_t status = heading.serialize(archive))
            return status;
        return archive.readWordSafe(after);
    }),
        Status::Ok);
    EXPECT_EQ(after, 0x1234);
}

TEST_F(ReportTest, LegacyReferenceNeedsALoadingArchiveAndVersion0x500)
{
    RDSectionContainerRef reference;
    LegacyBytes storing([&](CSArchive& archive) {
        // Checked inside the writer, where the archive is a storing one; serialize has to refuse
        // it.
        EXPECT_EQ(reference.serialize(archive), Status::NotSupported);
        return Status::Ok;
    });
    LegacyBytes badVersion([](CSArchive& archive) { return archive.writeWordSafe(static_cast<uint16_t>(0x501)); });
    EXPECT_EQ(badVersion.read([&](CSArchive& archive) { return reference.serialize(archive); }), Status::BadVersion);
}

} // namespace
