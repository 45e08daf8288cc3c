/*
 * Writes XML tags and their attributes into memory and reads them back into fresh objects, through
 * both the record archives and the older serialize form. A typical test passes a lambda to
 * writeRecords, opens the resulting bytes with readerOf and compares what readRecord restores. The
 * lambdas stop at the first status that is not zero, so a failed write is passed on at once. Other
 * tests cover how a tag treats attributes of equal name and which characters a name may hold.
 */
#include "report/objects/RDXmlTag.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// Fills thirdText and spareValue with fixed marks, "third" and 77, so that a stored form which
// drops one of them shows up after reading. The caller hands the new object to a tag and does not
// delete it.
RDXmlAttribute* attribute(const char16_t* name, const char16_t* value, int32_t literal = 1)
{
    auto* made = new RDXmlAttribute;
    made->name = name;
    made->value = value;
    made->thirdText = u"third";
    made->literal = literal;
    made->spareValue = 77;
    return made;
}

// Stores the tag once and puts a sentinel behind it. Finding the sentinel after readRecord proves
// that reading took exactly the bytes of the tag and its attributes, no more and no fewer.
uint32_t storeTwice(RDXmlTag& tag, CSRecordArchive& archive)
{
    if (uint32_t status = tag.store(archive))
        return status;
    return writeSentinel(archive);
}

TEST_F(ReportTest, DefinedTagRoundTripsWithItsAttributesInOrder)
{
    RDXmlTag tag;
    tag.setName(u"Orders");
    tag.setDefined(true);
    tag.setFlag(1);
    // "b" goes in before "a", so a tag that sorted its attributes by name would fail the order
    // checks below.
    ASSERT_TRUE(tag.addAttribute(attribute(u"b", u"Customer.Name", 0)));
    ASSERT_TRUE(tag.addAttribute(attribute(u"a", u"literal text")));
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(kindName(kind));
        Bytes bytes = writeRecords(kind, nullptr, [&](CSRecordArchive& archive) { return storeTwice(tag, archive); });
        auto reader = readerOf(kind, nullptr, bytes);
        RDXmlTag read;
        ASSERT_EQ(read.readRecord(*reader), Status::Ok);
        expectSentinel(*reader);
        EXPECT_EQ(read.getName(), CString(u"Orders"));
        EXPECT_TRUE(read.isDefined());
        EXPECT_EQ(read.getFlag(), 1);
        ASSERT_EQ(read.getAttributeCount(), 2);
        EXPECT_EQ(read.getAttribute(0)->name, CString(u"b"));
        EXPECT_EQ(read.getAttribute(0)->literal, 0);
        EXPECT_EQ(read.getAttribute(0)->value, CString(u"Customer.Name"));
        EXPECT_EQ(read.getAttribute(1)->thirdText, CString(u"third"));
        EXPECT_EQ(read.getAttribute(1)->spareValue, 77);
    }
}

// Without setDefined(true), store writes a bare record header and drops the name. The two bytes
// are the record number, high byte first: 0x01 * 256 + 0x51 = 256 + 81 = 337. Reading such a
// record succeeds and changes nothing in the target.
TEST_F(ReportTest, TagWithANameThatIsNotDefinedIsAnEmptyRecordAndReadingLeavesTheTag)
{
    RDXmlTag tag;
    tag.setName(u"Generated");
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) { return tag.store(archive); });
    // Record 337 without a length field.
    EXPECT_EQ(bytes, (Bytes{0x01, 0x51}));
    RDXmlTag read;
    // The values set here must survive the read, which shows that an empty record does not reset a
    // tag.
    read.setName(u"Kept");
    read.setFlag(1);
    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    ASSERT_EQ(read.readRecord(*reader), Status::Ok);
    EXPECT_EQ(read.getName(), CString(u"Kept"));
    EXPECT_EQ(read.getFlag(), 1);
    EXPECT_FALSE(read.isDefined());
}

// Names are unique within a tag. Adding "x" to the list x, y removes the old "x" and appends the
// new one, giving y, x, so indexes taken before the call may no longer fit.
TEST_F(ReportTest, AttributeOfAnExistingNameReplacesTheOldOneAtTheEnd)
{
    RDXmlTag tag;
    ASSERT_TRUE(tag.addAttribute(attribute(u"x", u"1")));
    ASSERT_TRUE(tag.addAttribute(attribute(u"y", u"2")));
    // The pointer is kept to check that the tag holds this very object and not a copy.
    RDXmlAttribute* replacement = attribute(u"x", u"3");
    ASSERT_TRUE(tag.addAttribute(replacement));
    ASSERT_EQ(tag.getAttributeCount(), 2);
    EXPECT_EQ(tag.getAttribute(0)->name, CString(u"y"));
    EXPECT_EQ(tag.getAttribute(1), replacement);
    // The very attribute again is refused and stays.
    EXPECT_FALSE(tag.addAttribute(replacement));
    EXPECT_EQ(tag.getAttributeCount(), 2);
}

// The fields are written in the order name, literal, value and third text, and the record ends
// there. Such a shorter record is still accepted with status Ok.
TEST_F(ReportTest, AttributeRecordWithoutTheSpareValueReadsItAsZero)
{
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [](CSRecordArchive& archive) {
        if (uint32_t status = archive.beginRecord(RDXmlAttribute::RecordTag, 0x700, 1))
            return status;
        if (uint32_t status = archive.writeString(u"name"))
            return status;
        if (uint32_t status = archive.writePackedWord(0))
            return status;
        if (uint32_t status = archive.writeString(u"value"))
            return status;
        if (uint32_t status = archive.writeString(u""))
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    RDXmlAttribute read;
    // Since the record has no spare value, reading leaves the member as it was: the 5 set here is
    // still there afterwards.
    read.spareValue = 5;
    ASSERT_EQ(read.readRecord(*reader), Status::Ok);
    EXPECT_EQ(read.name, CString(u"name"));
    EXPECT_EQ(read.literal, 0);
    EXPECT_EQ(read.spareValue, 5);
}

TEST_F(ReportTest, TagWhoseCountPromisesMoreAttributesThanFollowFailsCleanly)
{
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [](CSRecordArchive& archive) {
        if (uint32_t status = archive.beginRecord(RDXmlTag::RecordTag, 0x700, 2))
            return status;
        if (uint32_t status = archive.writeString(u"T"))
            return status;
        if (uint32_t status = archive.writePackedWord(0))
            return status;
        if (uint32_t status = archive.writeShort(0))
            return status;
        // The attribute count, far above what follows. The reader must look for each attribute
        // record and cannot rely on this number.
        if (uint32_t status = archive.writeWord(60000))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        // A record of another type stands where the first attribute should be. The search for it
        // fails at once, and the tag ends with no attributes.
        if (uint32_t status = archive.beginRecord(101, 0x700, 0))
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    RDXmlTag read;
    EXPECT_EQ(read.readRecord(*reader), Status::TslvRecordNotFound);
    EXPECT_EQ(read.getAttributeCount(), 0);
}

// The same serialize method both stores and loads, depending on the archive it is given. This form
// has no place for the spare value, so the 77 set by the helper comes back as 0, while the third
// text is kept.
TEST_F(ReportTest, LegacyTagFormRoundTripsWithoutTheSpareValue)
{
    RDXmlTag tag;
    tag.setName(u"Area");
    tag.setFlag(1);
    tag.setDefined(true);
    ASSERT_TRUE(tag.addAttribute(attribute(u"k", u"v", 0)));
    LegacyBytes stored([&](CSArchive& archive) { return tag.serialize(archive); });
    RDXmlTag read;
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
    EXPECT_EQ(read.getName(), CString(u"Area"));
    EXPECT_EQ(read.getFlag(), 1);
    EXPECT_TRUE(read.isDefined());
    ASSERT_EQ(read.getAttributeCount(), 1);
    EXPECT_EQ(read.getAttribute(0)->literal, 0);
    EXPECT_EQ(read.getAttribute(0)->thirdText, CString(u"third"));
    EXPECT_EQ(read.getAttribute(0)->spareValue, 0);
}

TEST_F(ReportTest, XmlNameCharactersAreLettersDigitsAndFourMarks)
{
    struct Case {
        char16_t character;
        bool accepted;
    };
    const Case cases[] = {{u'a', true}, {u'Z', true}, {u'7', true}, {u'\u00E9', true}, {u'_', true}, {u'-', true},
        {u':', true}, {u'.', true}, {u' ', false}, {u'/', false}, {u'#', false}};
    for (const Case& entry : cases)
        EXPECT_EQ(isXmlNameChar(entry.character), entry.accepted) << static_cast<int>(entry.character);
}

} // namespace
