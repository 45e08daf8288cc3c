// Passing over a string (skipString) against reading it (readString): in
// both string forms, scrambled or not, in records of 1- and 4-byte lengths
// cut at every length from none to the whole, and in the compressed body,
// the same status, error, counter and position, and the same field after.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include <string>

using namespace recordtest;

namespace {

constexpr uint16_t Tag = 5;
constexpr uint16_t After = 0xBEEF;

// The UTF-8 of plain, accented, euro-sign and supplementary texts.
Bytes utf8Of(const std::u16string& text)
{
    Bytes bytes;
    for (char16_t unit : text) {
        if (unit < 0x80) {
            bytes.push_back(static_cast<uint8_t>(unit));
        } else if (unit < 0x800) {
            bytes.push_back(static_cast<uint8_t>(0xC0 | (unit >> 6)));
            bytes.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
        } else {
            bytes.push_back(static_cast<uint8_t>(0xE0 | (unit >> 12)));
            bytes.push_back(static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
            bytes.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
        }
    }
    return bytes;
}

// A record holding the string in `form`, then the word After; its length
// field says `declared` bytes.
Bytes recordOf(const std::u16string& text, uint16_t form, bool scrambled, uint16_t lengthSize, uint32_t declared)
{
    Bytes body = utf8Of(text);
    body.push_back(0);
    if (form == 1) {
        const auto count = static_cast<uint32_t>(body.size());
        body.insert(body.begin(), {static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16),
                                   static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
    }
    body.push_back(static_cast<uint8_t>(After >> 8));
    body.push_back(static_cast<uint8_t>(After & 0xFF));
    if (scrambled) {
        for (uint8_t& byte : body)
            byte ^= static_cast<uint8_t>(Tag);
    }
    const uint8_t flags = static_cast<uint8_t>((lengthSize == 1 ? 0x40 : 0xC0) | (form == 1 ? 0x10 : 0)
                                               | (scrambled ? 0x08 : 0));
    Bytes bytes = {flags, static_cast<uint8_t>(Tag)};
    for (int32_t shift = 8 * (lengthSize - 1); shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(declared >> shift));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

struct Outcome {
    uint32_t status = 0;
    uint32_t error = 0;
    uint32_t counter = 0;
    uint32_t position = 0;
    uint32_t wordStatus = 0;
    uint16_t word = 0;
};

void expectSame(const Outcome& skipped, const Outcome& read)
{
    EXPECT_EQ(skipped.status, read.status);
    EXPECT_EQ(skipped.error, read.error);
    EXPECT_EQ(skipped.counter, read.counter);
    EXPECT_EQ(skipped.position, read.position);
    EXPECT_EQ(skipped.wordStatus, read.wordStatus);
    EXPECT_EQ(skipped.word, read.word);
}

// Passes over or reads the string where the archive stands, then reads the
// word after it.
Outcome passString(CSRecordArchive& archive, bool skip)
{
    ClearCurrentError();
    Outcome outcome;
    CString text;
    outcome.status = skip ? archive.skipString(outcome.counter) : archive.readString(text, outcome.counter);
    outcome.error = currentErrorCode();
    outcome.position = archive.getPosition();
    if (outcome.status == Status::Ok)
        outcome.wordStatus = archive.readWord(outcome.word);
    return outcome;
}

Outcome passStringOfRecord(const Bytes& bytes, bool skip)
{
    auto archive = reader(Kind::plain, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (const uint32_t status = archive->readRecordHeader(tag, version, length))
        return {status, currentErrorCode()};
    return passString(*archive, skip);
}

const std::u16string Texts[] = {
    u"",
    u"a",
    u"Quarterly sales \u00e9 \u20ac",
    std::u16string(300, u'x'),
};

TEST_F(RecordArchiveTest, SkippingAStringIsReadingItInEveryFormAndAtEveryCut)
{
    for (uint16_t form : {0, 1}) {
        for (bool scrambled : {false, true}) {
            for (uint16_t lengthSize : {1, 4}) {
                for (const std::u16string& text : Texts) {
                    const auto whole = static_cast<uint32_t>(recordOf(text, form, scrambled, 4, 0).size() - 6);
                    const uint32_t longest = lengthSize == 1 ? std::min<uint32_t>(whole, 255) : whole;
                    for (uint32_t declared = 0; declared <= longest; ++declared) {
                        SCOPED_TRACE(::testing::Message() << "form " << form << " scrambled " << scrambled
                                                          << " length size " << lengthSize << " text of "
                                                          << text.size() << " declared " << declared);
                        const Bytes bytes = recordOf(text, form, scrambled, lengthSize, declared);
                        const Outcome read = passStringOfRecord(bytes, false);
                        const Outcome skipped = passStringOfRecord(bytes, true);
                        expectSame(skipped, read);
                        if (declared == whole) {
                            EXPECT_EQ(skipped.status, Status::Ok);
                            EXPECT_EQ(skipped.word, After);
                        }
                        // Cut inside a 4-byte length's string, the read fails.
                        if (lengthSize == 4 && declared + 2 < whole) {
                            EXPECT_NE(skipped.status, Status::Ok);
                        }
                    }
                }
            }
        }
    }
}

TEST_F(RecordArchiveTest, SkippingAStringIsReadingItInTheCompressedBody)
{
    for (uint16_t form : {0, 1}) {
        SCOPED_TRACE(form);
        CSRecordArchiveDocument document;
        Writer writer(Kind::reportFile);
        writer.archive->setDocument(&document);
        writer.archive->setWriteStringForm(form);
        ASSERT_EQ(writer.archive->writeHeader(), Status::Ok);
        ASSERT_EQ(writer.archive->beginRecord(Tag, 0x700, 4), Status::Ok);
        for (const std::u16string& text : Texts) {
            ASSERT_EQ(writer.archive->writeString(text.c_str()), Status::Ok);
            ASSERT_EQ(writer.archive->writeWord(After), Status::Ok);
        }
        ASSERT_EQ(writer.archive->writeString(nullptr), Status::Ok);
        ASSERT_EQ(writer.archive->writeWord(After), Status::Ok);
        ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
        ASSERT_EQ(writer.archive->beginRecord(CSRecordArchive::EndTag, 0x700, 0), Status::Ok);
        ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
        ASSERT_EQ(writer.archive->finishCompressedWrite(), Status::Ok);
        const Bytes stored = writer.bytes();

        std::unique_ptr<CSRecordArchive> archives[2];
        for (auto& archive : archives) {
            archive = reader(Kind::reportFile, stored);
            archive->setDocument(&document);
            ASSERT_EQ(archive->readHeader(), Status::Ok);
            uint16_t version = 0x700;
            uint32_t length = 0;
            ASSERT_EQ(archive->findRecord(Tag, version, CSRecordArchive::EndTag, length), Status::Ok);
        }
        for (size_t i = 0; i <= std::size(Texts); ++i) {
            SCOPED_TRACE(i);
            const Outcome read = passString(*archives[0], false);
            const Outcome skipped = passString(*archives[1], true);
            expectSame(skipped, read);
            EXPECT_EQ(skipped.status, Status::Ok);
            EXPECT_EQ(skipped.word, After);
        }
        // Past the record's end both fail alike.
        expectSame(passString(*archives[1], true), passString(*archives[0], false));
    }
}

} // namespace
