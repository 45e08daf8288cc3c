/*
 * Writes report objects into binary records, reads them back, and also reads the older archive
 * form. The fixture's store and read helpers put a sentinel behind the object, so a reader that
 * takes too many or too few bytes is noticed. A hand-written record with the same layout allows
 * field values and lengths that a stored object would not give. Input that is damaged, cut or of
 * an unknown code must end with a status and no object, and a refused save must leave no bytes.
 */
#include "report/objects/RDReportObject.h"

#include "report/objects/RDContainerRef.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/objects/RDXmlTag.h"
#include "report/sections/RDSection.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>

using namespace reporttest;

namespace {

class ObjectRecordsTest : public ReportTest {
protected:
    // The section can be fetched only after the default area pairs exist. A fatal failure here
    // keeps the test body from running, so the tests use m_detail without checking it.
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    BoxDouble* placeBox(const RECT& bounds)
    {
        auto* box = new BoxDouble(m_detail);
        box->setBounds(bounds);
        m_detail->addObject(box);
        return box;
    }

    // The sentinel follows only a successful store; a failing status ends the writing and is
    // handed to writeRecords.
    Bytes stored(RDReportObject& object)
    {
        return writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = object.store(archive))
                return status;
            return writeSentinel(archive);
        });
    }

    // Takes ownership of whatever was made before looking at the status, so an object handed out
    // together with a failure would be seen by the tests and still be deleted. Callers with
    // damaged or refused bytes pass false for the sentinel, because the reader's position means
    // nothing there.
    uint32_t readBack(const Bytes& bytes, std::unique_ptr<RDReportObject>& read, bool sentinel = true)
    {
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDReportObject* made = nullptr;
        uint32_t status = createObjectFromRecord(*reader, m_detail, made);
        read.reset(made);
        if (status == 0 && sentinel)
            expectSentinel(*reader);
        return status;
    }

    // A box record around a hand-written record 158, then the placement.
    Bytes handWritten(const std::function<uint32_t(CSRecordArchive&)>& fields)
    {
        return writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            // Each step runs only while status is 0. The first failure is carried unchanged
            // through the remaining lines to the return, so nothing more is written after it.
            uint32_t status = archive.beginRecord(RDReportObjectKinds::BoxRecord, 0x700, 4);
            status = status ? status : archive.beginRecord(RDReportObject::RecordTag, 0x700, 4);
            status = status ? status : fields(archive);
            status = status ? status : archive.endRecord();
            // The first endRecord closes the inner common record and this one the box record. The
            // container reference, the object format and the border follow outside both, in the
            // order in which the reader takes them.
            status = status ? status : archive.endRecord();
            RDSectionContainerRef reference(m_detail, POINT{30, 40});
            status = status ? status : reference.store(archive);
            ObjectFormatDouble format;
            status = status ? status : format.store(archive);
            BorderDouble border;
            status = status ? status : border.store(archive);
            return status ? status : writeSentinel(archive);
        });
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
};

TEST_F(ObjectRecordsTest, AnObjectSavesAndReadsBackEveryPartOfRecord158)
{
    // These bounds span 1560 - 120 = 1440 by 480 - 240 = 240. The record holds the size, and the
    // position travels with the container reference.
    BoxDouble* box = placeBox(RECT{120, 240, 1560, 480});
    box->setLayoutRect(RECT{1, 2, 3, 4});
    ASSERT_TRUE(box->setName(u"Frame"));
    box->setDispatchId(77);
    box->getXmlTag()->setName(u"frame");
    box->getXmlTag()->setDefined(true);
    box->setRepositoryId(u"repo-1");
    box->setRepositoryValue1(9);
    ASSERT_EQ(box->setHyperlinkKind(RDHyperlinkReportObject), Status::Ok);
    box->getReportPartBookmark()->setReportObjectName(u"Chart1");
    box->getReportPartBookmark()->setDataContext(u"ctx");
    static_cast<ObjectFormatDouble*>(box->getDesignObjectFormat())->text = u"link";
    static_cast<BorderDouble*>(box->getDesignAdornmentType())->lines[RDAdornmentTypeInterface::Top] = 2;
    Bytes bytes = stored(*box);
    // The box leaves its section before it is deleted, so the section keeps no pointer to it. It
    // is also gone before its copy is read, so two objects named Frame never exist in this report
    // together.
    ASSERT_TRUE(m_detail->removeObject(box));
    delete box;

    std::unique_ptr<RDReportObject> read;
    ASSERT_EQ(readBack(bytes, read), Status::Ok);
    EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(BoxDouble));
    EXPECT_EQ(read->getBounds().left, 120);
    EXPECT_EQ(read->getBounds().bottom, 480);
    EXPECT_EQ(read->getLayoutRect().right, 3);
    EXPECT_EQ(read->getName(), CString(u"Frame"));
    EXPECT_EQ(read->getDispatchId(), 77);
    EXPECT_EQ(read->getXmlTag()->getName(), CString(u"frame"));
    CString id;
    EXPECT_TRUE(read->getRepositoryId(id));
    EXPECT_EQ(id, CString(u"repo-1"));
    EXPECT_EQ(read->getRepositoryValue1(), 9u);
    ASSERT_NE(read->getReportPartBookmark(), nullptr);
    EXPECT_EQ(read->getReportPartBookmark()->getReportObjectName(), CString(u"Chart1"));
    // The bookmark's object is the one that carries the bookmark, here the newly read box, and not
    // the target, which is known only by the name Chart1.
    EXPECT_EQ(read->getReportPartBookmark()->getReportObject(), read.get());
    EXPECT_EQ(read->getHyperlinkKind(), static_cast<uint32_t>(RDHyperlinkReportObject));
    EXPECT_EQ(read->getDesignAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Top), 2u);
    EXPECT_EQ(read->getSection(), m_detail);
    // Saving the read object gives the same bytes.
    EXPECT_EQ(stored(*read), bytes);
}

TEST_F(ObjectRecordsTest, ANegativeSizeIsReadAsItsAbsoluteValueAndAShortRecordKeepsDefaults)
{
    // The fields stop after the dispatch id 5. The XML tag, the repository values and the bookmark
    // are not in the record, so each must keep what a new object has, and the reader must still
    // find the placement behind the record.
    Bytes bytes = handWritten([](CSRecordArchive& archive) {
        uint32_t status = archive.writeLong(-300);
        status = status ? status : archive.writeLong(100);
        status = status ? status : archive.writePackedRect(0, 0, 0, 0);
        status = status ? status : archive.writeString(u"");
        return status ? status : archive.writeLong(5);
    });
    std::unique_ptr<RDReportObject> read;
    ASSERT_EQ(readBack(bytes, read), Status::Ok);
    EXPECT_EQ(read->getWidth(), 300);
    // The x of 30 comes from the container reference written after the record, which shows that
    // reading went on at the right place after the short record.
    EXPECT_EQ(read->getTopLeft().x, 30);
    EXPECT_EQ(read->getDispatchId(), 5);
    EXPECT_EQ(read->getReportPartBookmark(), nullptr);
    EXPECT_TRUE(read->getXmlTag()->getName().IsEmpty());
    CString id;
    EXPECT_FALSE(read->getRepositoryId(id));
    EXPECT_EQ(read->getRepositoryValue1(), 0u);
}

TEST_F(ObjectRecordsTest, ObjectsThatCannotBeReadBackAreNotSaved)
{
    struct Case {
        const char* what;
        // A factory rather than a finished object, so each object is made inside the loop and
        // owned there by a unique_ptr.
        std::function<RDReportObject*()> make;
    };
    const Case cases[] = {
        {"a plain object has no kind record", [this] { return new RDReportObject(m_detail); }},
        {"a kind whose class is not installed", [this] {
             struct Text : RDReportObject {
                 using RDReportObject::RDReportObject;
                 // Only the tag differs from a plain object. That is enough to pass for a text
                 // kind when saving, and the refusal then depends on whether a class for that tag
                 // is installed.
                 uint16_t getRecordTag() const override { return RDReportObjectKinds::TextRecord; }
             };
             return new Text(m_detail);
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RDReportObject> object(c.make());
        // The lambda answers Ok whatever store returned, so writeRecords itself does not fail and
        // the empty result proves that a refused store wrote nothing, not even the start of a
        // record.
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            EXPECT_EQ(object->store(archive), Status::NotSupported) << c.what;
            return Status::Ok;
        });
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
    // Without the formats subsystem a box has no formats to save.
    const auto* objectFormats = RDReportObjectFormatInterface::setMakers(nullptr);
    // Made while no makers are installed, the box gets no formats. The makers are static and
    // shared with other tests, so they are put back at once. The refusals below therefore come
    // from the formats this box lacks, not from makers that are absent at that moment.
    BoxDouble unformatted(m_detail);
    RDReportObjectFormatInterface::setMakers(objectFormats);
    writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        EXPECT_EQ(unformatted.store(archive), Status::NotSupported);
        return Status::Ok;
    });
    // The hyperlink kind is kept in the object format, so without one there is nowhere to put it.
    EXPECT_EQ(unformatted.setHyperlinkKind(RDHyperlinkWebsite), Status::NotSupported);
}

TEST_F(ObjectRecordsTest, RecordsOfOtherCodesAreRefusedWithAMessage)
{
    // The first tag is the common record without a kind record around it, the second is a kind
    // whose class is not installed, and the third is a code the object factory does not take.
    for (uint16_t tag : {uint16_t{RDReportObject::RecordTag}, uint16_t{RDReportObjectKinds::TextRecord}, uint16_t{600}}) {
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            if (uint32_t status = archive.beginRecord(tag, 0x700, 2))
                return status;
            if (uint32_t status = archive.writeLong(1))
                return status;
            return archive.endRecord();
        });
        std::unique_ptr<RDReportObject> read;
        EXPECT_EQ(readBack(bytes, read, false), Status::NotSupported) << tag;
        EXPECT_EQ(read, nullptr);
        // The check is fatal because the next line dereferences the error.
        ASSERT_NE(GetCurrentError().get(), nullptr) << tag;
        EXPECT_FALSE(GetCurrentError().get()->getDetail().IsEmpty()) << tag;
    }
}

TEST_F(ObjectRecordsTest, ASizeWithoutAMagnitudeIsRefusedAsDamaged)
{
    // A negative size is read as its magnitude, but that of INT32_MIN is 2147483648, one more than
    // an int32_t can hold. Width and height are tried separately and together, so a check on one
    // side alone would not pass.
    const SIZE sizes[] = {{INT32_MIN, 100}, {100, INT32_MIN}, {INT32_MIN, INT32_MIN}};
    for (const SIZE& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        Bytes bytes = handWritten([&](CSRecordArchive& archive) {
            uint32_t status = archive.writeLong(size.cx);
            status = status ? status : archive.writeLong(size.cy);
            status = status ? status : archive.writePackedRect(0, 0, 0, 0);
            status = status ? status : archive.writeString(u"");
            return status ? status : archive.writeLong(5);
        });
        std::unique_ptr<RDReportObject> read;
        EXPECT_EQ(readBack(bytes, read, false), Status::BadVersion);
        EXPECT_EQ(read, nullptr);
    }
    Bytes largest = handWritten([](CSRecordArchive& archive) {
        // The nearest values that must still be accepted: -2147483647 becomes 2147483647, so the
        // refusal begins exactly at INT32_MIN.
        uint32_t status = archive.writeLong(-INT32_MAX);
        status = status ? status : archive.writeLong(INT32_MAX);
        status = status ? status : archive.writePackedRect(0, 0, 0, 0);
        status = status ? status : archive.writeString(u"");
        return status ? status : archive.writeLong(5);
    });
    std::unique_ptr<RDReportObject> read;
    ASSERT_EQ(readBack(largest, read), Status::Ok);
    EXPECT_EQ(read->getDesignWidth(), INT32_MAX);
    EXPECT_EQ(read->getDesignHeight(), INT32_MAX);
}

TEST_F(ObjectRecordsTest, DamagedAndCutObjectRecordsEndWithAStatusAndLeaveNothing)
{
    BoxDouble* box = placeBox(RECT{0, 0, 100, 100});
    ASSERT_EQ(box->setHyperlinkKind(RDHyperlinkDrilldown), Status::Ok);
    box->getReportPartBookmark()->setReportObjectName(u"Target");
    box->getXmlTag()->setName(u"x");
    Bytes bytes = stored(*box);
    const uint8_t flips[] = {0x01, 0x80, 0xFF};
    // One byte is damaged in each pass, with the pattern chosen by its position: byte 0 loses or
    // gains its lowest bit, byte 1 its highest, byte 2 has all its bits inverted, and byte 3
    // starts over.
    for (size_t at = 0; at < bytes.size(); ++at) {
        Bytes damaged = bytes;
        damaged[at] ^= flips[at % 3];
        std::unique_ptr<RDReportObject> read;
        uint32_t status = readBack(damaged, read, false);
        // Some damage, for example in a letter of a name, still leaves a readable record, so no
        // fixed status can be expected. What must hold is that success comes with an object and
        // failure without one.
        EXPECT_EQ(status == Status::Ok, read != nullptr) << at;
    }
    // The stream ends with the sentinel, which is not read here, so a cut inside it could still
    // give Ok. At least 9 bytes are missing in each pass: of 100 bytes the longest piece has 91.
    // Adding 8 on the left avoids an unsigned subtraction that would wrap for a short stream.
    for (size_t length = 0; length + 8 < bytes.size(); ++length) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        std::unique_ptr<RDReportObject> read;
        EXPECT_NE(readBack(cut, read, false), Status::Ok) << length;
        EXPECT_EQ(read, nullptr);
    }
}

} // namespace

// An archived class that is no format.
class NotAFormat : public CObject {
    // The serial macros give the class a runtime class and let an archive create it by its stored
    // name, so reading gets as far as a real object and the refusal must come from the check of
    // its class.
    DECLARE_SERIAL(NotAFormat)
public:
    NotAFormat() = default;
};
IMPLEMENT_SERIAL(NotAFormat, CObject, 1)

namespace {

// Writes the fields in the order in which serialize reads them, so a change to the legacy reader
// has to be matched here. The caller chooses what stands in the slot of the object format; the
// border slot after it is null.
uint32_t writeLegacyObject(CSArchive& archive, const CObject* formatSlot, SIZE size = SIZE{-300, 200})
{
    uint32_t status = archive.writeStringSafe(u"OldBox");
    status = status ? status : archive.writeLongSafe(7);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x500));
    // No container reference, no connections, the dropped long.
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeLongSafe(0);
    status = status ? status : archive.writeLongSafe(0);
    status = status ? status : archive.writePairSafe(size.cx, size.cy);
    status = status ? status : archive.writeRectSafe(RECT{1, 2, 3, 4});
    status = status ? status : archive.writeObjectSafe(formatSlot);
    return status ? status : archive.writeObjectSafe(nullptr);
}

TEST_F(ObjectRecordsTest, TheLegacyFormReadsSizesLayoutAndArchivedFormats)
{
    LegacyBytes stored([](CSArchive& archive) { return writeLegacyObject(archive, nullptr); });
    RDReportObject object;
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return object.serialize(archive); }), Status::Ok);
    EXPECT_EQ(object.getName(), CString(u"OldBox"));
    // The stored width is -300, so the legacy form also reads a negative size as its magnitude.
    EXPECT_EQ(object.getDesignWidth(), 300);
    EXPECT_EQ(object.getDesignHeight(), 200);
    EXPECT_EQ(object.getLayoutRect().bottom, 4);
    // Stored without a format or border, it takes the defaults a new
    // object gets.
    EXPECT_NE(object.getDesignObjectFormat(), nullptr);
    EXPECT_NE(object.getDesignAdornmentType(), nullptr);

    // Another class where a format belongs is refused.
    NotAFormat notAFormat;
    LegacyBytes wrong([&](CSArchive& archive) { return writeLegacyObject(archive, &notAFormat); });
    RDReportObject refused;
    EXPECT_EQ(wrong.read([&](CSArchive& archive) { return refused.serialize(archive); }), Status::BadVersion);
    // After the refusal the object has no format at all: neither the foreign object nor the
    // default that an empty slot would have given.
    EXPECT_EQ(refused.getDesignObjectFormat(), nullptr);

    // One side is valid in each pair. The second pair has a good width of 300, and the checks show
    // that it is not applied either: both sides are examined before one is stored.
    for (const SIZE& size : {SIZE{INT32_MIN, 200}, SIZE{300, INT32_MIN}}) {
        LegacyBytes damaged([&](CSArchive& archive) { return writeLegacyObject(archive, nullptr, size); });
        RDReportObject sizeless;
        const SIZE before{sizeless.getDesignWidth(), sizeless.getDesignHeight()};
        EXPECT_EQ(damaged.read([&](CSArchive& archive) { return sizeless.serialize(archive); }), Status::BadVersion)
            << size.cx << " x " << size.cy;
        EXPECT_EQ(sizeless.getDesignWidth(), before.cx) << "a refused size leaves the object's as it was";
        EXPECT_EQ(sizeless.getDesignHeight(), before.cy);
    }

    LegacyBytes renamed([](CSArchive& archive) { return archive.writeStringSafe(u"New_Name"); });
    ASSERT_EQ(renamed.read([&](CSArchive& archive) { return object.loadNameLegacy(archive); }), Status::Ok);
    EXPECT_EQ(object.getName(), CString(u"New_Name"));
    // A name that begins with a digit is not taken, yet the reading still reports Ok, so a bad
    // name does not stop an old report from loading. The object keeps the name it had.
    LegacyBytes invalid([](CSArchive& archive) { return archive.writeStringSafe(u"9lives"); });
    ASSERT_EQ(invalid.read([&](CSArchive& archive) { return object.loadNameLegacy(archive); }), Status::Ok);
    EXPECT_EQ(object.getName(), CString(u"New_Name"));
}

} // namespace
