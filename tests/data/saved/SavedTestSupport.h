#pragma once
// Shared by the tests of the saved-record batches: a manager whose kind,
// capacity, item size, layout, memory answer and protection document a test
// sets, items of known bytes, and memory files.
#include "data/saved/SRBatch.h"
#include "data/saved/SRBatchManager.h"
#include "data/saved/SRZCompressorState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchiveDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace savedtest {

using Bytes = std::vector<uint8_t>;

class TestBatchManager : public SRBatchManager {
public:
    TestBatchManager(uint32_t kind, uint32_t capacity, uint32_t itemSize, uint32_t memoryLimit = 0)
        : SRBatchManager(kind, capacity, itemSize, memoryLimit)
    {
    }
    bool isOverMemoryLimit() override { return overLimit; }
    const SRItemLayout* getItemLayout() const override { return layout.elements.empty() ? nullptr : &layout; }
    const CSRecordArchiveDocument* getProtectionDocument() const override { return &document; }

    bool overLimit = false;
    SRItemLayout layout;
    CSRecordArchiveDocument document;
};

class TestPointerManager : public SRPointerBatchManager {
public:
    TestPointerManager(uint32_t kind, uint32_t capacity, uint32_t itemSize, bool keep = false)
        : SRPointerBatchManager(kind, capacity, itemSize, 0), keep(keep)
    {
    }
    bool isOverMemoryLimit() override { return overLimit; }
    bool keepBatchesInMemory(uint32_t) const override { return keep; }
    const SRItemLayout* getItemLayout() const override { return layout.elements.empty() ? nullptr : &layout; }
    const CSRecordArchiveDocument* getProtectionDocument() const override { return &document; }

    bool overLimit = false;
    bool keep;
    SRItemLayout layout;
    CSRecordArchiveDocument document;
};

// A pointer manager whose batches are record batches, as the record
// managers make them.
class TestRecordManager : public TestPointerManager {
public:
    using TestPointerManager::TestPointerManager;

protected:
    SRBatch* createFillBatch(const SRBatch::Creation& creation) override
    {
        return SRRecordBatch::create(creation, m_fillBuffer, nullptr);
    }
};

// Item `number` of `size` bytes: every byte from the number and its place,
// so that no two items and no two places agree.
inline Bytes itemBytes(uint32_t number, uint32_t size)
{
    Bytes bytes(size);
    for (uint32_t at = 0; at < size; ++at)
        bytes[at] = static_cast<uint8_t>(number * 31 + at * 7 + (number >> 8));
    return bytes;
}

// An item of std::malloc for the pointer managers, which take it over.
inline uint8_t* mallocItem(const Bytes& bytes)
{
    auto* item = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(item, bytes.data(), bytes.size());
    return item;
}

inline void appendBytes(SRBatchManager& manager, const Bytes& bytes)
{
    Bytes copy = bytes;
    uint8_t* item = copy.data();
    ASSERT_EQ(manager.appendItem(item, false), Status::Ok);
}

inline void appendPointer(SRBatchManager& manager, const Bytes& bytes)
{
    uint8_t* item = mallocItem(bytes);
    ASSERT_EQ(manager.appendItem(item, true), Status::Ok);
    EXPECT_EQ(item, nullptr) << "the manager takes the item over";
}

// Item `number` read back through the manager, empty on failure.
inline Bytes readItem(SRBatchManager& manager, uint32_t number)
{
    Bytes bytes(manager.getItemSize());
    uint8_t* buffer = bytes.data();
    uint32_t size = static_cast<uint32_t>(bytes.size());
    if (manager.getItemByNumber(number, buffer, size, nullptr) != Status::Ok)
        return {};
    if (buffer != bytes.data())
        return {};
    return bytes;
}

inline void putLittle(Bytes& bytes, uint32_t value, int size)
{
    for (int byte = 0; byte < size; ++byte)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * byte)));
}

// A batch image written out by hand: header, index area, then the items as
// given.
inline Bytes handImage(uint16_t kind, uint32_t count, uint32_t fullItemSize, uint32_t capacity,
    const std::vector<uint16_t>& table, const std::vector<Bytes>& items)
{
    Bytes image;
    putLittle(image, kind, 2);
    putLittle(image, count, 4);
    putLittle(image, fullItemSize, 4);
    putLittle(image, capacity, 4);
    putLittle(image, table.empty() ? 0 : count, 4);
    for (uint32_t entry = 0; entry < count; ++entry)
        putLittle(image, table.empty() ? 0 : table[entry], 2);
    for (const Bytes& item : items)
        image.insert(image.end(), item.begin(), item.end());
    return image;
}

inline std::unique_ptr<CSMemFile> memoryFile(const Bytes& bytes = {})
{
    auto file = std::make_unique<CSMemFile>(1 << 16);
    if (!bytes.empty()) {
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    return file;
}

inline Bytes contentOf(CSMemFile& file)
{
    const BYTE* data = file.data();
    return data ? Bytes(data, data + file.getLength()) : Bytes();
}

// The whole image of a batch as the compressor reads it.
inline Bytes imageOf(SRBatch& batch, bool squeezed)
{
    Bytes image(batch.imageSize(squeezed));
    SRZCompressorState cursor;
    uint32_t done = 0;
    while (done < image.size()) {
        const uint32_t got =
            batch.readImageBytes(image.data() + done, static_cast<uint32_t>(image.size()) - done, squeezed, cursor);
        if (got == 0)
            break;
        done += got;
    }
    image.resize(done);
    return image;
}

// A UTF-16 string element of `size` bytes holding `text`, zero-filled.
inline Bytes stringElement(const char* text, uint32_t size)
{
    Bytes bytes(size, 0);
    for (uint32_t at = 0; text[at] != 0 && 2 * at + 1 < size; ++at)
        bytes[2 * at] = static_cast<uint8_t>(text[at]);
    return bytes;
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace savedtest
