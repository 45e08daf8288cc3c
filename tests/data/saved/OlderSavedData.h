#pragma once
// Saved records as the formats before batches wrote them, for the tests
// that load them: each part one imploded block in a stream of its own, and
// the description records 44, 45 and 46 that place the blocks. Also the
// record archive over bytes in memory that the saved-data tests share.
#include "data/saved/SRSavedRecords.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "foundation/codecs/CSCompressor.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/interfaces/IStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace savedtest {

// A record archive of the engine's over bytes held in memory.
class SavedArchiveBytes {
public:
    static std::vector<uint8_t> write(const std::function<void(CSRecordArchive&)>& writer)
    {
        auto* file = new CSMemFile(1 << 12);
        CSRecordArchive archive(file, 0x701, 0);
        writer(archive);
        EXPECT_EQ(archive.flush(), Status::Ok);
        return std::vector<uint8_t>(file->data(), file->data() + file->getLength());
    }
    static std::unique_ptr<CSRecordArchive> reader(const std::vector<uint8_t>& bytes)
    {
        auto* file = new CSMemFile(1 << 12);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        return std::make_unique<CSRecordArchive>(file, 0x701, 0);
    }
};

// `plain` as the implode library compresses it.
inline std::vector<uint8_t> implodedBytes(const std::vector<uint8_t>& plain)
{
    CSMemFile source;
    if (!plain.empty()) {
        EXPECT_EQ(source.write(plain.data(), static_cast<uint32_t>(plain.size())), Status::Ok);
    }
    EXPECT_EQ(source.seekToBegin(), Status::Ok);
    CSMemFile destination;
    CSCompressor compressor(&source, &destination, nullptr, 0);
    EXPECT_TRUE(compressor.compress(nullptr, nullptr));
    return std::vector<uint8_t>(destination.data(), destination.data() + destination.getLength());
}

// Writes stream `name` `number` of `target`: `lead` bytes of other data,
// then `bytes`.
inline void writeOlderStream(DSPmtStreamMgr& permanent, CSDoc* document, IStorage* target, uint32_t number,
    const char16_t* name, const std::vector<uint8_t>& bytes, uint32_t lead)
{
    CSFileBase* file = permanent.openPermStream(number, name, DSPmtStreamMgr::CreateMode, document, target);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(permanent.addRef(number, name, target), Status::Ok);
    std::vector<uint8_t> all(lead, 0xEE);
    all.insert(all.end(), bytes.begin(), bytes.end());
    if (!all.empty()) {
        EXPECT_EQ(file->write(all.data(), static_cast<uint32_t>(all.size())), Status::Ok);
    }
    EXPECT_EQ(permanent.releasePermStream(number, name, target, document, false), Status::Ok);
}

// Where a block of older saved data lies: its stream's number (0: none),
// the block's offset in it and its length.
struct OlderStream {
    uint32_t number = 0;
    uint32_t first = 0;
    uint32_t length = 0;
};

struct OlderStreams {
    OlderStream records;
    OlderStream formulas;
    OlderStream index;
};

// Records 44, 45 and 46 as the formats before batches wrote them: the
// narrow lengths, no memo values, the stream table and the placements, no
// batch headers.
inline std::vector<uint8_t> olderDescription(uint16_t recordLength, uint16_t formulaLength, uint32_t count,
    const OlderStreams& streams, int16_t inReadingOrder = 1)
{
    return SavedArchiveBytes::write([&](CSRecordArchive& archive) {
        EXPECT_EQ(archive.beginRecord(SRSavedRecords::SortRecordTag, 0x701, 4), Status::Ok);
        EXPECT_EQ(archive.writeWord(0), Status::Ok);
        EXPECT_EQ(archive.endRecord(), Status::Ok);
        EXPECT_EQ(archive.beginRecord(SRSavedRecords::DescriptionTag, 0x701, 4), Status::Ok);
        EXPECT_EQ(archive.writeWord(recordLength), Status::Ok);
        EXPECT_EQ(archive.writeWord(0), Status::Ok);
        EXPECT_EQ(archive.writeWord(formulaLength), Status::Ok);
        EXPECT_EQ(archive.writeDword(count), Status::Ok);
        for (int16_t flag : {inReadingOrder, int16_t{0}, int16_t{1}, int16_t{1}, int16_t{0}}) {
            EXPECT_EQ(archive.writeShort(flag), Status::Ok);
        }
        EXPECT_EQ(archive.writeWord(0), Status::Ok);
        // Record, memo, formula, index.
        for (uint32_t number : {streams.records.number, 0u, streams.formulas.number, streams.index.number}) {
            EXPECT_EQ(archive.writeDword(number), Status::Ok);
            EXPECT_EQ(archive.writeWord(0x702), Status::Ok);
        }
        EXPECT_EQ(archive.writeShort(streams.index.number != 0 ? 1 : 0), Status::Ok);
        // Record, formula, index, memo; then the memo block.
        for (const OlderStream* stream : {&streams.records, &streams.formulas, &streams.index}) {
            EXPECT_EQ(archive.writeDword(stream->first), Status::Ok);
            EXPECT_EQ(archive.writeDword(stream->length), Status::Ok);
        }
        for (int value = 0; value < 4; ++value) {
            EXPECT_EQ(archive.writeDword(0), Status::Ok);
        }
        EXPECT_EQ(archive.endRecord(), Status::Ok);
        EXPECT_EQ(archive.beginRecord(SRSavedRecords::EndTag, 0x701, 0), Status::Ok);
        EXPECT_EQ(archive.endRecord(), Status::Ok);
    });
}

} // namespace savedtest
