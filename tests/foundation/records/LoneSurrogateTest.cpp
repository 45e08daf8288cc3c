// Text with surrogates that are not part of a pair reads back exactly as it
// was written, with the fields after it, in every string form and in the
// compressed body.
#include "tests/foundation/records/RecordArchiveTestSupport.h"
#include "tests/support/GrinningFace.h"

#include <string>

using namespace recordtest;

namespace {


const std::u16string kTexts[] = {
    {GrinHigh, u'a', u'b'},
    {GrinLow, u'a', u'b'},
    {u'a', GrinHigh, u'b'},
    {u'a', GrinLow, u'b'},
    {u'a', u'b', GrinHigh},
    {u'a', u'b', GrinLow},
    {u'a', GrinHigh, GrinLow, u'b'},      // a pair
    {GrinLow, GrinHigh, u'x'},            // the halves the wrong way round
    {GrinHigh, GrinHigh, GrinLow, GrinLow},       // a pair between two lone halves
    {u'\u00E9', 0xDBFF, u'\u20AC', 0xDC00},
    // Longer than a file buffer's window can take in one piece.
    [] {
        std::u16string text;
        for (int i = 0; i < 30000; ++i)
            text.push_back(i % 5 == 0 ? GrinHigh : i % 7 == 0 ? GrinLow : static_cast<char16_t>(u'a' + i % 26));
        return text;
    }(),
};

enum class Body { plain, scrambled, counted, compressed };

struct StringLayout {
    const char* name;
    Kind kind;
    Body body;
};

const StringLayout kLayouts[] = {
    {"terminated strings", Kind::plain, Body::plain},
    {"scrambled terminated strings", Kind::plain, Body::scrambled},
    {"counted strings", Kind::plain, Body::counted},
    {"report file, compressed", Kind::reportFile, Body::compressed},
};

constexpr uint16_t kStringTag = 7;

uint16_t versionOf(Kind kind)
{
    return kind == Kind::reportFile ? RDReportFileArchive::DefaultVersion : PlainVersion;
}

TEST_F(RecordArchiveTest, LoneSurrogatesReadBackAsWritten)
{
    for (const StringLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        CSRecordArchiveDocument document;
        Writer writer(layout.kind);
        writer.archive->setDocument(&document);
        if (layout.body == Body::counted)
            writer.archive->setWriteStringForm(1);
        writer.archive->setScramble(layout.body == Body::scrambled);
        if (layout.body == Body::compressed) {
            ASSERT_EQ(writer.archive->writeHeader(), Status::Ok);
        }
        const uint16_t version = versionOf(layout.kind);
        ASSERT_EQ(writer.archive->beginRecord(kStringTag, version, 4), Status::Ok);
        uint32_t marker = 0;
        for (const std::u16string& text : kTexts) {
            ASSERT_EQ(writer.archive->writeString(text.c_str()), Status::Ok);
            ASSERT_EQ(writer.archive->writeDword(++marker), Status::Ok);
        }
        ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
        ASSERT_EQ(writer.archive->finishCompressedWrite(), Status::Ok);

        auto archive = reader(layout.kind, writer.bytes());
        archive->setDocument(&document);
        if (layout.body == Body::compressed) {
            ASSERT_EQ(archive->readHeader(), Status::Ok);
        }
        uint16_t readVersion = version;
        uint32_t length = 0;
        ASSERT_EQ(archive->findRecord(kStringTag, readVersion, CSRecordArchive::EndTag, length), Status::Ok);
        marker = 0;
        for (const std::u16string& text : kTexts) {
            SCOPED_TRACE(testing::Message() << "text " << marker);
            const char16_t* read = nullptr;
            uint32_t units = 0;
            ASSERT_EQ(archive->readWideString(read, units), Status::Ok);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(std::u16string(read, units - 1), text);
            EXPECT_EQ(read[units - 1], u'\0');
            uint32_t value = 0;
            ASSERT_EQ(archive->readDword(value), Status::Ok);
            EXPECT_EQ(value, ++marker);
        }
        EXPECT_EQ(archive->bytesLeftInRecord(), 0u);
        EXPECT_EQ(archive->endRecordRead(), Status::Ok);
    }
}

TEST_F(RecordArchiveTest, EachLoneSurrogateIsStoredAsItsOwnThreeBytes)
{
    Writer writer(Kind::plain);
    ASSERT_EQ(writer.archive->beginRecord(kStringTag, PlainVersion, 1), Status::Ok);
    const std::u16string text = {u'a', 0xD800, GrinHigh, GrinLow, 0xDFFF};
    ASSERT_EQ(writer.archive->writeString(text.c_str()), Status::Ok);
    ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
    const Bytes bytes = writer.bytes();
    ASSERT_EQ(bytes.size(), 3u + 12);
    EXPECT_EQ(Bytes(bytes.begin() + 3, bytes.end()),
        (Bytes{0x61, 0xED, 0xA0, 0x80, 0xF0, 0x9F, 0x98, 0x80, 0xED, 0xBF, 0xBF, 0x00}));
}

} // namespace
