// Reads arbitrary bytes as the saved data of batches: batch headers
// (record 109), the paged-out images of older saved data, and images with
// an index table and a squeeze list inflated from saved data. Every input
// must end with a status, never a crash, a read past a buffer or an
// allocation the input's size does not account for; a header that reads
// must store and read back the same.
//
// The input: a mode byte, a kind byte and an item-size byte, then
// - mode 0: a record archive of up to 16 batch headers, whose compressed
//   images are looked for in the same bytes;
// - mode 1: a stream of batch images of several kinds, as older saved data
//   holds them (the item size 0 takes the images' own);
// - mode 2: a count (2 bytes), a stored item size (2 bytes), a number of
//   squeeze triples (1 byte) and the triples (2 bytes per value), then a
//   batch image that the target compresses as saved data would hold it.
// Whatever loads is read item by item and image by image. A mode byte of
// 0x80 or more loads modes 0 and 1 into a record manager (database records
// for an even kind byte, formula records for an odd one) of records five
// times the item-size byte long, and every long string place of every
// record read is read as a spilled value too.
#include "data/saved/SRBatchManager.h"
#include "data/saved/SRRecordBatchManager.h"
#include "data/saved/SRZCompressor.h"
#include "data/saved/SRZCompressorState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/CSRecordArchiveDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kCapacity = 1000;
constexpr uint32_t kMostItemsRead = 70000;

class FuzzManager : public SRBatchManager {
public:
    FuzzManager(uint32_t kind, uint32_t itemSize) : SRBatchManager(kind, kCapacity, itemSize, 0)
    {
        document.hasDocumentKey = true;
        for (size_t at = 0; at < document.documentKey.size(); ++at)
            document.documentKey[at] = static_cast<uint8_t>(0x11 * at + 3);
    }
    bool isOverMemoryLimit() override { return false; }
    const CSRecordArchiveDocument* getProtectionDocument() const override { return &document; }

    CSRecordArchiveDocument document;
};

std::unique_ptr<CSMemFile> fileOf(const uint8_t* data, size_t size)
{
    auto file = std::make_unique<CSMemFile>(4096);
    if (size != 0 && file->write(data, static_cast<uint32_t>(size)) != 0)
        return nullptr;
    if (file->seekToBegin() != 0)
        return nullptr;
    return file;
}

// Every item and both images of whatever the manager loaded.
void readEverything(FuzzManager& manager)
{
    const uint32_t items = manager.getTotalItems() < kMostItemsRead ? manager.getTotalItems() : kMostItemsRead;
    std::vector<uint8_t> item(manager.getItemSize() + 1);
    for (uint32_t number = 0; number < items; ++number) {
        uint8_t* buffer = item.data();
        uint32_t size = manager.getItemSize();
        if (manager.getItemByNumber(number, buffer, size, nullptr) != 0)
            break;
    }
    for (const bool squeezed : {true, false}) {
        SRZCompressorState cursor;
        std::vector<uint8_t> piece(4096);
        uint64_t read = 0;
        const uint64_t total = manager.getTotalImageSize(squeezed);
        for (;;) {
            const uint32_t got = manager.readImageBytes(piece.data(), static_cast<uint32_t>(piece.size()), squeezed,
                cursor);
            read += got;
            if (got == 0 || read > total)
                break;
        }
        if (read > total)
            std::abort();
    }
}

class FuzzRecordManager : public SRRecordBatchManager {
public:
    FuzzRecordManager(bool formula, uint32_t recordLength)
        : SRRecordBatchManager(formula ? 5 : 2, formula ? FormulaSpillKind : DatabaseSpillKind, recordLength, 0)
    {
        document.hasDocumentKey = true;
        for (size_t at = 0; at < document.documentKey.size(); ++at)
            document.documentKey[at] = static_cast<uint8_t>(0x11 * at + 3);
        setProtectionDocument(&document);
    }

    CSRecordArchiveDocument document;
};

// Every record, and every place of a record that may hold a spill slot.
void readRecords(FuzzRecordManager& manager)
{
    const uint32_t records = manager.getTotalItems() < kMostItemsRead ? manager.getTotalItems() : kMostItemsRead;
    const uint32_t length = manager.getItemSize();
    std::vector<uint8_t> record(length + 1);
    std::vector<uint8_t> value;
    for (uint32_t number = 0; number < records; ++number) {
        uint8_t* buffer = record.data();
        uint32_t size = length;
        if (manager.getItemByNumber(number, buffer, size, nullptr) != 0)
            break;
        uint32_t batch = 0;
        uint32_t item = 0;
        manager.locateItem(number, batch, item);
        for (const uint32_t offset : {0u, 2u, 4u, 8u, 64u}) {
            if (offset >= length || length - offset <= SRRecordBatchManager::LongestKeptString)
                continue;
            // A value read lies inside its batch's spilled data.
            if (manager.readSpilledValue(batch, record.data(), offset, length - offset, value) == 0) {
                auto* records = dynamic_cast<SRRecordBatch*>(manager.getBatch(batch));
                const uint32_t spilled = records ? records->getSpillLength() : manager.getSpilledBytes();
                if (value.size() > spilled)
                    std::abort();
            }
        }
    }
}

template <typename Manager>
void loadHeaders(const uint8_t* data, size_t size, Manager& manager, CSMemFile& images, CSMemFile& stream)
{
    auto* file = new CSMemFile(4096);
    if (size != 0 && file->write(data, static_cast<uint32_t>(size)) != 0) {
        delete file;
        return;
    }
    if (file->seekToBegin() != 0) {
        delete file;
        return;
    }
    CSRecordArchive archive(file, 0x700, 0);
    SRBatchHeaderCollection headers;
    for (int index = 0; index < 16; ++index) {
        auto header = std::make_unique<SRBatchHeader>();
        if (header->load(archive) != 0)
            break;
        header->compressedStream = &images;
        header->compressedSpillStream = &images;
        headers.push_back(std::move(header));
    }
    manager.setStream(&stream);
    if (manager.loadFromHeaders(headers) != 0)
        manager.deleteAllBatches();
}

void recordsMode(const uint8_t* data, size_t size, bool older, bool formula, uint32_t recordLength)
{
    FuzzRecordManager manager(formula, recordLength);
    std::unique_ptr<CSMemFile> spill = fileOf(nullptr, 0);
    if (!spill)
        return;
    manager.setSpillStream(spill.get());
    if (older) {
        std::unique_ptr<CSMemFile> stream = fileOf(data, size);
        if (!stream)
            return;
        manager.setStream(stream.get());
        if (manager.loadFromStream() == 0)
            readRecords(manager);
        manager.deleteAllBatches();
        return;
    }
    std::unique_ptr<CSMemFile> images = fileOf(data, size);
    std::unique_ptr<CSMemFile> stream = fileOf(nullptr, 0);
    if (!images || !stream)
        return;
    loadHeaders(data, size, manager, *images, *stream);
    readRecords(manager);
    manager.deleteAllBatches();
}

uint16_t wordAt(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

void headersMode(const uint8_t* data, size_t size, FuzzManager& manager)
{
    std::unique_ptr<CSMemFile> images = fileOf(data, size);
    if (!images)
        return;
    auto* file = new CSMemFile(4096);
    if (size != 0 && file->write(data, static_cast<uint32_t>(size)) != 0) {
        delete file;
        return;
    }
    if (file->seekToBegin() != 0) {
        delete file;
        return;
    }
    CSRecordArchive archive(file, 0x700, 0);
    SRBatchHeaderCollection headers;
    for (int index = 0; index < 16; ++index) {
        auto header = std::make_unique<SRBatchHeader>();
        if (header->load(archive) != 0)
            break;
        auto* out = new CSMemFile(1024);
        CSRecordArchive stored(out, 0x700, 0);
        SRBatchHeader again;
        if (header->store(stored) == 0 && stored.flush() == 0 && stored.rewind() == 0) {
            if (again.load(stored) != 0 || again.count != header->count
                || again.storedItemSize != header->storedItemSize || again.squeezeList != header->squeezeList
                || again.compressedOffset != header->compressedOffset || again.spillPresent != header->spillPresent)
                std::abort();
        }
        header->compressedStream = images.get();
        headers.push_back(std::move(header));
    }
    std::unique_ptr<CSMemFile> stream = fileOf(nullptr, 0);
    manager.setStream(stream.get());
    if (manager.loadFromHeaders(headers) == 0)
        readEverything(manager);
    manager.deleteAllBatches();
}

void imagesMode(const uint8_t* data, size_t size, FuzzManager& manager)
{
    std::unique_ptr<CSMemFile> stream = fileOf(data, size);
    if (!stream)
        return;
    manager.setStream(stream.get());
    if (manager.loadFromStream() == 0)
        readEverything(manager);
    manager.deleteAllBatches();
}

void compressedMode(const uint8_t* data, size_t size, FuzzManager& manager)
{
    if (size < 5)
        return;
    const uint32_t count = wordAt(data);
    const uint32_t storedItemSize = wordAt(data + 2);
    const size_t triples = data[4];
    size_t at = 5;
    if (count > 8192 || size - at < triples * 6)
        return;
    auto header = std::make_unique<SRBatchHeader>();
    header->count = count;
    header->storedItemSize = storedItemSize;
    for (size_t value = 0; value < triples * 3; ++value, at += 2)
        header->squeezeList.push_back(wordAt(data + at));

    // The image compressed as saved data holds it: under the document's key
    // and the vector of the batch the header makes.
    std::unique_ptr<CSMemFile> image = fileOf(data + at, size - at);
    if (!image)
        return;
    auto saved = std::make_unique<CSMemFile>(4096);
    uint8_t vector[16];
    const uint32_t values[4] = {kCapacity, count, manager.getItemSize(), 0};
    for (int value = 0; value < 4; ++value)
        for (int byte = 0; byte < 4; ++byte)
            vector[value * 4 + byte] = static_cast<uint8_t>(values[value] >> (8 * byte));
    SRZCompressor compressor;
    if (compressor.compressStream(image.get(), 0, static_cast<uint32_t>(size - at), saved.get(),
            header->compressedLength, manager.document.documentKey.data(), vector, true)
        != 0)
        return;
    header->compressedStream = saved.get();
    std::unique_ptr<CSMemFile> stream = fileOf(nullptr, 0);
    manager.setStream(stream.get());
    SRBatchHeaderCollection headers;
    headers.push_back(std::move(header));
    if (manager.loadFromHeaders(headers) == 0)
        readEverything(manager);
    manager.deleteAllBatches();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module(u"Lumora Fuzz");
    if (size < 3 || size > (1u << 16))
        return 0;
    const uint32_t mode = data[0] % 3;
    const uint32_t kind = data[1] % 9;
    uint32_t itemSize = data[2];
    if (mode != 1 && itemSize == 0)
        itemSize = 1;
    ClearCurrentError();
    if (data[0] >= 0x80 && mode != 2) {
        recordsMode(data + 3, size - 3, mode == 1, (data[1] & 1) != 0, data[2] * 5u);
        ClearCurrentError();
        return 0;
    }
    FuzzManager manager(kind, itemSize);
    if (mode == 0)
        headersMode(data + 3, size - 3, manager);
    else if (mode == 1)
        imagesMode(data + 3, size - 3, manager);
    else
        compressedMode(data + 3, size - 3, manager);
    ClearCurrentError();
    return 0;
}
