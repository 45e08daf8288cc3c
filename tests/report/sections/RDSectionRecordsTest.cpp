/*
 * Stores report sections as records and reads them back, both intact and damaged. The fixture
 * builds a report with the default area pairs and keeps its detail area and first section at hand;
 * tests put objects and guidelines into that section, store it, and read the bytes through
 * createSectionFromRecord or readRecord. Some tests write the record by hand to imitate other
 * versions, others change or cut the stored bytes. Throughout, a failed creation must leave the
 * section pointer null, and a successful one hands the caller a section to delete.
 */
#include "report/objects/RDXmlTag.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

#include <algorithm>

using namespace reporttest;

namespace {

class SectionRecordsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The area pairs have to exist before the detail area can be asked for. A failed assertion
        // here also keeps the test body from running, so the tests can use the pointers unchecked.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_area = m_report.definition->getDetailArea()->getArea(true);
        m_detail = m_area->getSection(0);
        // 3000 is 0x0BB8. Tests look for these bytes to find the start of the section's fields in
        // the stored data.
        m_detail->setHeight(3000);
    }

    // Record 140 written field by field: the fields every version has and,
    // when asked, the XML tag, the object flag and fields of a newer writer.
    Bytes record140(uint16_t version, bool withTag, bool withFlag, bool withNewerFields)
    {
        // The leading fields are the height, the ruler mark, the object count, the name and the
        // dispatch id. Their order is the format. The flag follows the tag, so withFlag makes
        // sense only together with withTag.
        return writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(RDSection::RecordTag, version, 4);
            status = status ? status : archive.writeLong(1500);
            // Zero here and in the next field promises no ruler and no objects, so no such records
            // have to follow.
            status = status ? status : archive.writeShort(0);
            status = status ? status : archive.writeWord(0);
            status = status ? status : archive.writeString(CString(u"Stored"));
            status = status ? status : archive.writeLong(77);
            if (withTag) {
                RDXmlTag tag;
                tag.setName(u"Shipping");
                tag.setDefined(true);
                status = status ? status : tag.store(archive);
            }
            if (withFlag)
                status = status ? status : archive.writeShort(5);
            // These go in before endRecord, so they count towards the record's length and the
            // reader can pass over them without knowing what they are.
            if (withNewerFields) {
                status = status ? status : archive.writeLong(0x12345678);
                status = status ? status : archive.writeString(CString(u"later"));
            }
            status = status ? status : archive.endRecord();
            return status ? status : writeSentinel(archive);
        });
    }

    Bytes storedDetail()
    {
        return writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return m_detail->store(archive); });
    }

    // The first place of `pattern` in `bytes`.
    static size_t find(const Bytes& bytes, const Bytes& pattern)
    {
        // The expectation does not stop the test: if the pattern is missing, the failure is
        // reported and the size of `bytes` is returned.
        auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
        EXPECT_NE(at, bytes.end());
        return static_cast<size_t>(at - bytes.begin());
    }

    // On success the caller owns `section`; on failure it is null. The fixture's area is passed as
    // the parent whatever the bytes came from.
    uint32_t readSection(const Bytes& bytes, RDSection*& section)
    {
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        return createSectionFromRecord(*reader, m_area, section);
    }

    TestReport m_report;
    // Both pointers are borrowed from the definition inside m_report and are never deleted here.
    RDArea* m_area = nullptr;
    RDSection* m_detail = nullptr;
};

TEST_F(SectionRecordsTest, OlderRecordsLeaveTheTagAndFlagAndNewerFieldsAreSkipped)
{
    // One section is read into twice. The first record fills the tag and the flag, so the second,
    // shorter one can show that missing fields keep their earlier values.
    RDDetailSection section;
    {
        auto reader = readerOf(ArchiveKind::plain, &m_report, record140(0x700, true, true, true));
        ASSERT_EQ(section.readRecord(*reader), Status::Ok);
        expectSentinel(*reader);
    }
    EXPECT_EQ(section.getHeight(), 1500);
    EXPECT_EQ(section.getName(), CString(u"Stored"));
    EXPECT_EQ(section.getXmlTag()->getName(), CString(u"Shipping"));
    EXPECT_EQ(section.getObjectXmlFlag(), 5);

    // A record that ends after the dispatch id changes neither.
    auto reader = readerOf(ArchiveKind::plain, &m_report, record140(0x700, false, false, false));
    ASSERT_EQ(section.readRecord(*reader), Status::Ok);
    expectSentinel(*reader);
    EXPECT_EQ(section.getXmlTag()->getName(), CString(u"Shipping"));
    EXPECT_EQ(section.getObjectXmlFlag(), 5);
}

// 0x700 is accepted and 0x701 is not, although the fields are the same. Added fields under a known
// version are skipped, but a higher version number is refused before they matter.
TEST_F(SectionRecordsTest, ARecordOfANewerVersionIsRefused)
{
    RDDetailSection section;
    auto reader = readerOf(ArchiveKind::plain, &m_report, record140(0x701, true, true, false));
    EXPECT_EQ(section.readRecord(*reader), Status::BadVersion);
    EXPECT_EQ(currentErrorCode(), Status::BadVersion);
}

// Walks every section of the definition, including those of the added group, so each section class
// has to be recreated from its own record.
TEST_F(SectionRecordsTest, EveryKindRoundTripsWithItsObjectsRulerAndLeftOrder)
{
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(new RDGroupAreaPair(0, m_report.definition)));
    m_detail->getXmlTag()->setName(u"Lines");
    m_detail->getXmlTag()->setDefined(true);
    // The object placed first lies further right, at 900 against 100. The order of placement and
    // the order by left edge are therefore opposite, which the check at the end relies on.
    place(m_detail, RECT{900, 100, 1000, 300}, TestObject::Kind::text);
    place(m_detail, RECT{100, 400, 600, 700});
    // 300 is the bottom edge of the first object, the one that is then attached.
    RDGuideline* guideline = m_detail->addGuideline(300);
    ASSERT_TRUE(m_detail->getObject(0)->attachToGuideline(guideline));
    const RDSectionList& sections = m_report.definition->getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* source = sections.section(i);
        SCOPED_TRACE(source->getName().ToUtf8());
        Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = source->store(archive))
                return status;
            return writeSentinel(archive);
        });
        auto reader = readerOf(ArchiveKind::reportFile, &m_report, bytes);
        RDSection* read = nullptr;
        ASSERT_EQ(createSectionFromRecord(*reader, source->getArea(), read), Status::Ok);
        // Takes ownership at once, so the section is freed even when an assertion below leaves the
        // test early.
        std::unique_ptr<RDSection> owned(read);
        expectSentinel(*reader);
        EXPECT_EQ(read->GetRuntimeClass(), source->GetRuntimeClass());
        EXPECT_EQ(read->getSectionCode(), source->getSectionCode());
        EXPECT_EQ(read->getHeight(), source->getHeight());
        EXPECT_EQ(read->getName(), source->getName());
        EXPECT_EQ(read->getXmlTag()->getName(), source->getXmlTag()->getName());
        ASSERT_EQ(read->getObjectCount(), source->getObjectCount());
        ASSERT_EQ(read->getGuidelineCount(), source->getGuidelineCount());
        for (int32_t j = 0; j < read->getObjectCount(); ++j) {
            EXPECT_EQ(read->getObject(j)->getBounds().left, source->getObject(j)->getBounds().left);
            // Objects must point to the new section and not to the one they were stored from.
            EXPECT_EQ(read->getObject(j)->getSection(), read);
        }
        if (source == m_detail) {
            // Read objects join the left-edge order at once.
            EXPECT_EQ(read->getObjectByLeftOrder(0), read->getObject(1));
            EXPECT_EQ(read->getObjectByLeftOrder(1), read->getObject(0));
            // The link has to be restored from both sides: the guideline counts one connection and
            // the object lists one.
            EXPECT_EQ(read->getGuidelineAt(0)->getConnectionCount(), 1);
            EXPECT_EQ(read->getObject(0)->getConnections().getSize(), 1);
        }
    }
}

// Whatever the damage, three things must agree: a status other than Ok, a null section, and a
// current error with the same code and a message.
TEST_F(SectionRecordsTest, DamagedSectionRecordsEndWithAStatusAndNoSection)
{
    place(m_detail, RECT{10, 20, 110, 220}, TestObject::Kind::text);
    // From `body`, bytes 0 to 3 are the height, 4 and 5 the ruler mark, 6 and 7 the object count,
    // high byte first. The four bytes before `body` are the record's length. The cases below
    // change single bytes by these offsets.
    const Bytes good = storedDetail();
    // Record 140's body starts with the height 3000, no ruler, one object.
    const size_t body = find(good, Bytes{0x00, 0x00, 0x0B, 0xB8, 0x00, 0x00, 0x00, 0x01});

    struct Case {
        const char* what;
        // Run only inside the loop, so each case starts from its own copy of the good bytes.
        std::function<Bytes()> make;
    };
    const Case cases[] = {
        {"a closing tag where the opening one belongs",
            [&] {
                return writeRecords(ArchiveKind::plain, &m_report, [](CSRecordArchive& archive) {
                    uint32_t status = archive.beginRecord(150, 0x700, 0);
                    return status ? status : archive.endRecord();
                });
            }},
        {"an unknown tag",
            [&] {
                return writeRecords(ArchiveKind::plain, &m_report, [](CSRecordArchive& archive) {
                    uint32_t status = archive.beginRecord(4242, 0x700, 1);
                    status = status ? status : archive.writeWord(1);
                    return status ? status : archive.endRecord();
                });
            }},
        {"record 140 claims more bytes than the file has",
            [&] {
                Bytes bytes = good;
                // Sets the length to 0x7F7F7F7F, far beyond the end of the data.
                for (size_t i = body - 4; i < body; ++i)
                    bytes[i] = 0x7F;
                return bytes;
            }},
        {"record 140 claims fewer bytes than its fields",
            [&] {
                Bytes bytes = good;
                // Makes the length 3, which is less than the four bytes of the height alone.
                bytes[body - 4] = 0;
                bytes[body - 3] = 0;
                bytes[body - 2] = 0;
                bytes[body - 1] = 3;
                return bytes;
            }},
        {"an object count with no objects behind it",
            [&] {
                Bytes bytes = good;
                // Raises the object count from 1 to 0xFFFF, or 65535, while one object is stored.
                bytes[body + 6] = 0xFF;
                bytes[body + 7] = 0xFF;
                return bytes;
            }},
        {"a ruler promised but missing",
            [&] {
                Bytes bytes = good;
                // Turns the ruler mark from 0 into 1, so the reader expects a ruler where the
                // object's record comes next.
                bytes[body + 5] = 1;
                return bytes;
            }},
        {"cut inside the object", [&] { return Bytes(good.begin(), good.end() - 12); }},
        {"nothing", [] { return Bytes(); }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Without this, an error left by the previous case could satisfy the checks below.
        ClearCurrentError();
        // Deliberately not null and never followed: the later null check proves that the call
        // itself cleared the pointer.
        RDSection* section = reinterpret_cast<RDSection*>(1);
        uint32_t status = readSection(entry.make(), section);
        EXPECT_NE(status, Status::Ok);
        EXPECT_EQ(section, nullptr);
        EXPECT_EQ(currentErrorCode(), status);
        CSErrorInfoRef error = GetCurrentError();
        ASSERT_TRUE(error);
        EXPECT_FALSE(error->getMessage().IsEmpty());
    }
}

TEST_F(SectionRecordsTest, AConnectionToAnObjectTheSectionDoesNotHoldIsLeftWithoutOne)
{
    place(m_detail, RECT{10, 20, 110, 300});
    place(m_detail, RECT{10, 20, 110, 600});
    // 600 is the bottom edge of the second object, so the stored connection belongs to that one.
    RDGuideline* guideline = m_detail->addGuideline(600);
    ASSERT_TRUE(m_detail->getObject(1)->attachToGuideline(guideline));
    Bytes bytes = storedDetail();
    // Record 140 promises only the first object: the connection names the
    // second, which the section now lacks.
    const size_t body = find(bytes, Bytes{0x00, 0x00, 0x0B, 0xB8, 0x00, 0x01, 0x00, 0x02});
    // Lowers the object count from 2 to 1. The ruler mark in the pattern is 1 this time because
    // the section has a guideline.
    bytes[body + 7] = 1;
    RDSection* section = nullptr;
    uint32_t status = readSection(bytes, section);
    std::unique_ptr<RDSection> owned(section);
    // Two outcomes are allowed. The read may succeed with one object and no connection, or fail
    // with a null section and a matching current error; a section with a dangling connection is
    // neither.
    if (status == Status::Ok) {
        ASSERT_EQ(section->getObjectCount(), 1);
        EXPECT_EQ(section->getObject(0)->getConnections().getSize(), 0);
    } else {
        EXPECT_EQ(section, nullptr);
        EXPECT_EQ(currentErrorCode(), status);
    }
}

// Tries each length from 0 up to one byte short of the whole, so every field boundary and every
// place inside a field is cut once. The guideline makes sure that ruler data is among what gets
// cut.
TEST_F(SectionRecordsTest, EveryCutOfAStoredSectionFails)
{
    place(m_detail, RECT{10, 20, 110, 220}, TestObject::Kind::field);
    m_detail->addGuideline(220);
    const Bytes good = storedDetail();
    for (size_t length = 0; length < good.size(); ++length) {
        RDSection* section = nullptr;
        EXPECT_NE(readSection(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), section),
            Status::Ok)
            << length;
        EXPECT_EQ(section, nullptr);
    }
    RDSection* section = nullptr;
    // The uncut bytes must still load; otherwise the failures above would prove nothing about the
    // cuts.
    ASSERT_EQ(readSection(good, section), Status::Ok);
    delete section;
}

} // namespace
