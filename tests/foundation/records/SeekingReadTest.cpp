// Records read in any order, by seeking to where each began: long strings
// and byte blocks, short records and skipped ones read back the same from a
// plain stream and from the compressed body (where offsets count in the
// inflated body), however far each seek goes back or forward.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include <random>
#include <string>

using namespace recordtest;

namespace {

enum class Content { text, block, numbers };

struct Stored {
    uint16_t tag;
    Content content;
    std::u16string text;
    Bytes block;
    uint32_t position = 0;
};

std::vector<Stored> makeRecords(std::mt19937& random)
{
    std::vector<Stored> records;
    for (uint16_t i = 0; i < 120; ++i) {
        Stored record{static_cast<uint16_t>(10 + i), static_cast<Content>(random() % 3), {}, {}};
        // Now and then longer than what is read ahead at a time.
        const uint32_t size = random() % 4 == 0 ? 3000 + random() % 9000 : random() % 40;
        if (record.content == Content::text) {
            for (uint32_t k = 0; k < size; ++k)
                record.text.push_back(k % 7 == 6 ? u'\u00E9' : static_cast<char16_t>(u'a' + (k + i) % 26));
        } else {
            for (uint32_t k = 0; k < size; ++k)
                record.block.push_back(static_cast<uint8_t>(k * 31 + i));
        }
        records.push_back(std::move(record));
    }
    return records;
}

void writeStoredRecords(CSRecordArchive& archive, std::vector<Stored>& records)
{
    for (Stored& record : records) {
        record.position = archive.getPosition();
        ASSERT_EQ(archive.beginRecord(record.tag, PlainVersion, 4), Status::Ok);
        switch (record.content) {
        case Content::text:
            ASSERT_EQ(archive.writeString(record.text.c_str()), Status::Ok);
            break;
        case Content::block:
            ASSERT_EQ(archive.writeDword(static_cast<uint32_t>(record.block.size())), Status::Ok);
            ASSERT_EQ(archive.writeBytes(record.block.data(), static_cast<uint32_t>(record.block.size())), Status::Ok);
            break;
        case Content::numbers:
            for (uint32_t k = 0; k < 5; ++k)
                ASSERT_EQ(archive.writeDword(record.tag * 1000u + k), Status::Ok);
            break;
        }
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    }
    ASSERT_EQ(archive.beginRecord(CSRecordArchive::EndTag, PlainVersion, 0), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
}

void readRecord(CSRecordArchive& archive, const Stored& record)
{
    uint16_t version = PlainVersion;
    uint32_t length = 0;
    ASSERT_EQ(archive.findRecord(record.tag, version, CSRecordArchive::EndTag, length), Status::Ok);
    switch (record.content) {
    case Content::text: {
        const char16_t* text = nullptr;
        uint32_t units = 0;
        ASSERT_EQ(archive.readWideString(text, units), Status::Ok);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text, units - 1), record.text);
        // Terminated where it ends, whatever longer text was read before.
        EXPECT_EQ(std::u16string(text), record.text);
        break;
    }
    case Content::block: {
        uint32_t count = 0;
        ASSERT_EQ(archive.readDword(count), Status::Ok);
        ASSERT_EQ(count, record.block.size());
        const uint8_t* data = nullptr;
        ASSERT_EQ(archive.readBytes(data, count), Status::Ok);
        EXPECT_TRUE(count == 0 || Bytes(data, data + count) == record.block);
        break;
    }
    case Content::numbers:
        for (uint32_t k = 0; k < 5; ++k) {
            uint32_t value = 0;
            ASSERT_EQ(archive.readDword(value), Status::Ok);
            EXPECT_EQ(value, record.tag * 1000u + k);
        }
        break;
    }
    EXPECT_EQ(archive.bytesLeftInRecord(), 0u);
    ASSERT_EQ(archive.endRecordRead(), Status::Ok);
}

TEST_F(RecordArchiveTest, RecordsReadInAnyOrderBySeeking)
{
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        std::mt19937 random(compressed ? 71 : 17);
        std::vector<Stored> records = makeRecords(random);
        CSRecordArchiveDocument document;
        Writer writer(Kind::plain);
        writer.archive->setDocument(&document);
        if (compressed) {
            ASSERT_EQ(writer.archive->writeHeader(), Status::Ok);
        }
        writeStoredRecords(*writer.archive, records);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(writer.archive->finishCompressedWrite(), Status::Ok);

        auto archive = reader(Kind::plain, writer.bytes());
        archive->setDocument(&document);
        if (compressed) {
            ASSERT_EQ(archive->readHeader(), Status::Ok);
        }
        // In order first; every third record is left for the search of the
        // next one to skip whole.
        for (size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "record " << i);
            if (i % 3 == 2)
                continue;
            if (i % 3 == 1) {
                EXPECT_EQ(archive->getPosition(), records[i].position);
            }
            readRecord(*archive, records[i]);
            ASSERT_FALSE(HasFatalFailure());
        }
        // Then in any order, near and far.
        for (int step = 0; step < 300; ++step) {
            const Stored& record = records[random() % records.size()];
            SCOPED_TRACE(testing::Message() << "step " << step << " tag " << record.tag);
            const auto target = static_cast<int32_t>(record.position);
            if (step % 2 == 0) {
                ASSERT_EQ(archive->seek(target, CSFileBase::begin), Status::Ok);
            } else {
                ASSERT_EQ(archive->seek(target - static_cast<int32_t>(archive->getPosition()), CSFileBase::current),
                    Status::Ok);
            }
            ASSERT_EQ(archive->getPosition(), static_cast<uint32_t>(target));
            bool found = false;
            ASSERT_EQ(archive->peekRecordTag(record.tag, found), Status::Ok);
            EXPECT_TRUE(found);
            EXPECT_EQ(archive->getPosition(), static_cast<uint32_t>(target));
            readRecord(*archive, record);
            ASSERT_FALSE(HasFatalFailure());
        }
        // A seek that fails leaves the position where it was.
        const uint32_t before = archive->getPosition();
        EXPECT_EQ(archive->seek(-1, CSFileBase::begin), Status::InvalidSeekAddress);
        EXPECT_EQ(archive->getPosition(), before);
        EXPECT_EQ(archive->endCompressedRead(), Status::Ok);
    }
}

} // namespace
