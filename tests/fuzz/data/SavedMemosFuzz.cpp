// Reads arbitrary bytes as the memo values of saved records: entry blocks
// in batch images of kind 3, as older saved data holds them, over a memo
// data stream of u32 lengths and bytes. Every input must end with a status,
// never a crash, a read past a buffer or an allocation the input's size
// does not account for; a value that reads must store and read back the
// same through a fresh store.
//
// The input: a mode byte, a memo-count byte, the length of the entry
// images (4 bytes, little-endian), the entry images, then the memo data.
// Mode 0 reads the offsets from the data's start; mode 1 first turns every
// batch relative to its base, and then places each batch's data anew; mode
// 2 moves each base to a word taken from the data.
#include "data/records/DSMemoValue.h"
#include "data/saved/SRMemos.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kMostRecordsRead = 3000;

std::unique_ptr<CSMemFile> memoFileOf(const uint8_t* data, size_t size)
{
    auto file = std::make_unique<CSMemFile>(4096);
    if (size != 0 && file->write(data, static_cast<uint32_t>(size)) != 0)
        return nullptr;
    if (file->seekToBegin() != 0)
        return nullptr;
    return file;
}

uint32_t memoWordAt(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16)
        | (static_cast<uint32_t>(at[3]) << 24);
}

// The loaded bytes of a value read back.
std::vector<uint8_t> bytesOf(DSMemoValue& value)
{
    uint32_t size = 0;
    const auto* bytes = static_cast<const uint8_t*>(value.getLoadedBytes(size));
    if (!bytes)
        return {};
    if (size > value.getValueSize())
        size = value.getValueSize();
    return std::vector<uint8_t>(bytes, bytes + size);
}

// Stores the first `count` values read back into a fresh store and reads
// them again.
void storeAgain(const std::vector<std::unique_ptr<DSMemoValue>>& all, size_t count)
{
    std::vector<DSMemoValue*> values;
    for (size_t index = 0; index < count; ++index)
        values.push_back(all[index].get());
    std::unique_ptr<SRMemos> again(
        SRMemos::createMemos(nullptr, static_cast<uint16_t>(values.size()), SRMemos::FormulaMemoKind, nullptr));
    std::unique_ptr<CSMemFile> data = memoFileOf(nullptr, 0);
    if (!again || !data)
        return;
    again->setDataStream(data.get());
    if (again->addRecordMemos(values.data(), static_cast<uint32_t>(values.size())) != 0)
        return;
    std::vector<std::unique_ptr<DSMemoValue>> back;
    std::vector<DSMemoValue*> backPointers;
    for (DSMemoValue* value : values) {
        back.push_back(std::make_unique<DSMemoValue>());
        back.back()->setMemoIndex(value->getMemoIndex());
        backPointers.push_back(back.back().get());
    }
    if (again->readRecordMemos(0, backPointers.data(), static_cast<uint32_t>(backPointers.size())) != 0)
        std::abort();
    // Values of one field read alike: the first entry of a field wins.
    for (size_t index = 0; index < values.size(); ++index) {
        size_t first = index;
        for (size_t other = 0; other < index; ++other)
            if (values[other]->getMemoIndex() == values[index]->getMemoIndex()) {
                first = other;
                break;
            }
        if (bytesOf(*back[index]) != bytesOf(*values[first]))
            std::abort();
    }
}

void readEverything(SRMemos& memos, bool storeBack)
{
    SRMemoBatches& batches = memos.getBatches();
    for (uint32_t batch = 0; batch <= batches.getBatchCount(); ++batch)
        (void)memos.getBatchDataSize(batch);
    const uint32_t records = memos.getRecordCount() < kMostRecordsRead ? memos.getRecordCount() : kMostRecordsRead;
    std::vector<uint8_t> block(memos.getEntryBlockSize());
    for (uint32_t record = 0; record < records; ++record) {
        uint8_t* target = block.data();
        uint32_t size = static_cast<uint32_t>(block.size());
        if (batches.getItemByNumber(record, target, size, nullptr) != 0 || target != block.data())
            continue;
        std::vector<std::unique_ptr<DSMemoValue>> values;
        std::vector<DSMemoValue*> pointers;
        // One value per entry, by the field the entry names, and one of a
        // field that may be none's.
        for (uint32_t slot = 0; slot <= memos.getMemoCount(); ++slot) {
            values.push_back(std::make_unique<DSMemoValue>());
            const uint32_t at = slot < memos.getMemoCount() ? slot * SRMemos::EntrySize : 0;
            const uint16_t field = static_cast<uint16_t>(block[at] | (block[at + 1] << 8));
            values.back()->setMemoIndex(static_cast<int16_t>(slot < memos.getMemoCount() ? field : field + 1));
            pointers.push_back(values.back().get());
        }
        const uint32_t count = static_cast<uint32_t>(pointers.size());
        if (memos.readRecordMemos(record, pointers.data(), count - 1) == 0) {
            for (auto& value : values)
                if (value->getValueSize() > 0 && bytesOf(*value).size() != value->getValueSize() && value->isLoaded())
                    std::abort();
            if (storeBack && record < 64)
                storeAgain(values, values.size() - 1);
        }
        (void)memos.readRecordMemos(record, pointers.data(), static_cast<uint32_t>(pointers.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module(u"Lumora Fuzz");
    if (size < 6 || size > (1u << 16))
        return 0;
    const uint32_t mode = data[0] % 3;
    const uint16_t memoCount = static_cast<uint16_t>(data[1] % 32 + 1);
    uint32_t entryBytes = memoWordAt(data + 2);
    if (entryBytes > size - 6)
        entryBytes = static_cast<uint32_t>(size - 6);
    const uint8_t* entries = data + 6;
    const uint8_t* memo = entries + entryBytes;
    const size_t memoBytes = size - 6 - entryBytes;
    ClearCurrentError();
    std::unique_ptr<CSMemFile> entryStream = memoFileOf(entries, entryBytes);
    std::unique_ptr<CSMemFile> dataStream = memoFileOf(memo, memoBytes);
    std::unique_ptr<SRMemos> memos(SRMemos::createMemos(nullptr, memoCount, SRMemos::DatabaseMemoKind, nullptr));
    if (!entryStream || !dataStream || !memos)
        return 0;
    memos->getBatches().setStream(entryStream.get());
    memos->setDataStream(dataStream.get());
    if (memos->loadBatches() == 0) {
        if (mode >= 1) {
            for (uint32_t batch = 0; batch < memos->getBatches().getBatchCount(); ++batch)
                (void)memos->relocateBatch(batch, true);
        }
        if (mode == 2) {
            for (uint32_t batch = 0; batch < memos->getBatches().getBatchCount(); ++batch) {
                const size_t at = (size_t{batch} * 4) % (memoBytes < 4 ? 1 : memoBytes - 3);
                const uint32_t base = memoBytes >= 4 ? memoWordAt(memo + at) : batch;
                (void)memos->setBatchBase(batch, base);
            }
        }
        readEverything(*memos, mode == 0);
        if (mode == 1) {
            // Each batch's data read out and placed anew at the end.
            std::vector<uint8_t> bytes;
            for (uint32_t batch = 0; batch < memos->getBatches().getBatchCount(); ++batch) {
                if (memos->readBatchData(batch, bytes) == 0) {
                    if (bytes.size() != memos->getBatchDataSize(batch))
                        std::abort();
                    (void)memos->placeBatchData(batch, bytes.data(), static_cast<uint32_t>(bytes.size()));
                }
            }
            readEverything(*memos, false);
        }
        if (mode >= 1) {
            for (uint32_t batch = 0; batch < memos->getBatches().getBatchCount(); ++batch)
                (void)memos->relocateBatch(batch, false);
            readEverything(*memos, false);
        }
    }
    ClearCurrentError();
    return 0;
}
