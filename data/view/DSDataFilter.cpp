/*
 * Packs one pass bit per record into zeroed blocks, finds, flips and counts those bits, and moves
 * the blocks and their sizes to and from storage. A new filter derives its sizes from the batch
 * counts and allocates at once; a loaded one reads its sizes, is checked against the saved
 * records, allocates, and then reads its blocks, in that order. Bit access goes through one lookup
 * that turns a batch number into an address, or null outside the blocks. Single-bit changes keep
 * the pass count in step, while bulk changes adjust it on request or leave it to a recount.
 */
#include "data/view/DSDataFilter.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/records/CSRecordArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(DSDataFilter, CSObject)

namespace {

// The sizes a filter takes for batches of `batchCounts` records.
struct FilterShape {
    uint32_t recordCount = 0;
    uint32_t bytesPerBatch = 0;
    uint32_t batchesPerBlock = 0;
    uint32_t blockSize = 0;
    uint32_t blockCount = 0;
    uint32_t lastBlockSize = 0;
};

// Each batch gets as many bytes as the largest needs, so a batch's address is plain arithmetic.
// Counts of 1000, 1000 and 300 give 2300 records, 125 bytes a batch, 524 batches a block and one
// block, whose size is 3 x 125 = 375 bytes.
FilterShape filterShape(const std::vector<uint16_t>& batchCounts)
{
    FilterShape shape;
    uint32_t largest = 0;
    for (const uint16_t count : batchCounts) {
        shape.recordCount += count;
        largest = std::max<uint32_t>(largest, count);
    }
    shape.bytesPerBatch = (largest + 7) / 8;
    // With no batches, or only empty ones, bytesPerBatch is 0; the test avoids dividing by it and
    // the filter gets no blocks.
    shape.batchesPerBlock = shape.bytesPerBatch ? DSDataFilter::MostBlockBytes / shape.bytesPerBatch : 0;
    shape.blockSize = shape.bytesPerBatch * shape.batchesPerBlock;
    if (shape.batchesPerBlock != 0 && !batchCounts.empty()) {
        const uint32_t batches = static_cast<uint32_t>(batchCounts.size());
        shape.blockCount = (batches + shape.batchesPerBlock - 1) / shape.batchesPerBlock;
        // Only the last block is cut to the batches it holds: 600 batches of 125 bytes make blocks
        // of 524 and 76 batches, the last of 9,500 bytes.
        shape.lastBlockSize = shape.bytesPerBatch * (batches - (shape.blockCount - 1) * shape.batchesPerBlock);
    }
    return shape;
}

} // namespace

uint32_t DSDataFilter::allocateBlocks(uint32_t batches)
{
    // The batch and block sizes must be set before this call, since the loop below divides the
    // batches by them.
    m_blocks.clear();
    m_lastBlockSize = 0;
    if (m_batchesPerBlock == 0 || batches == 0)
        return Status::Ok;
    try {
        uint32_t left = batches;
        while (left > 0) {
            const uint32_t here = std::min(left, m_batchesPerBlock);
            m_blocks.emplace_back(size_t{here} * m_bytesPerBatch, uint8_t{0});
            left -= here;
        }
    } catch (const std::bad_alloc&) {
        // No partial set is kept, so the filter has either all of its blocks or none.
        m_blocks.clear();
        return ReportError(Status::MemoryFull);
    }
    m_lastBlockSize = static_cast<uint32_t>(m_blocks.back().size());
    return Status::Ok;
}

uint32_t DSDataFilter::init(const std::vector<uint16_t>& batchCounts)
{
    for (const uint16_t count : batchCounts)
        if (count > MostBatchRecords)
            return ReportError(Status::NotSupported);
    const FilterShape shape = filterShape(batchCounts);
    m_recordCount = shape.recordCount;
    m_passCount = 0;
    // With this at 0, allocateLoaded does nothing to a filter sized here.
    m_loadedBatches = 0;
    m_bytesPerBatch = shape.bytesPerBatch;
    m_batchesPerBlock = shape.batchesPerBlock;
    m_blockSize = shape.blockSize;
    return allocateBlocks(static_cast<uint32_t>(batchCounts.size()));
}

bool DSDataFilter::fits(const std::vector<uint16_t>& batchCounts) const
{
    const FilterShape shape = filterShape(batchCounts);
    // Works before and after the blocks are allocated: without blocks the batch and block counts
    // come from m_loadedBatches, with them from the blocks themselves.
    return shape.recordCount == m_recordCount && shape.bytesPerBatch == m_bytesPerBatch
        && shape.batchesPerBlock == m_batchesPerBlock && shape.blockSize == m_blockSize
        && shape.blockCount == (m_blocks.empty() ? blockCountFor(m_loadedBatches) : m_blocks.size())
        && (m_blocks.empty() ? m_loadedBatches : batchCount()) == batchCounts.size()
        && shape.lastBlockSize == m_lastBlockSize
        && m_passCount <= m_recordCount;
}

uint32_t DSDataFilter::batchCount() const
{
    if (m_blocks.empty() || m_bytesPerBatch == 0)
        return 0;
    // All blocks but the last are full, so blocks of 65,500 and 9,500 bytes at 125 bytes a batch
    // hold 524 + 76 = 600 batches.
    return static_cast<uint32_t>((m_blocks.size() - 1) * m_batchesPerBlock + m_blocks.back().size() / m_bytesPerBatch);
}

uint64_t DSDataFilter::totalBytes() const
{
    uint64_t total = 0;
    for (const std::vector<uint8_t>& block : m_blocks)
        total += block.size();
    return total;
}

const uint8_t* DSDataFilter::batchBytes(uint32_t batch) const
{
    if (m_batchesPerBlock == 0)
        return nullptr;
    // At 524 batches a block, batch 530 is the seventh of block 1, at byte 6 x 125 = 750.
    const uint32_t block = batch / m_batchesPerBlock;
    if (block >= m_blocks.size())
        return nullptr;
    const size_t offset = size_t{batch % m_batchesPerBlock} * m_bytesPerBatch;
    // The last block can be short, so a batch may fall in an existing block and still lie past its
    // bytes.
    if (offset + m_bytesPerBatch > m_blocks[block].size())
        return nullptr;
    return m_blocks[block].data() + offset;
}

uint8_t* DSDataFilter::bitByte(uint32_t batch, uint32_t position, uint8_t& mask)
{
    // Without this test a position past the batch's bytes would reach into the bits of the next
    // batch.
    if (position / 8 >= m_bytesPerBatch)
        return nullptr;
    auto* bytes = const_cast<uint8_t*>(batchBytes(batch));
    if (!bytes)
        return nullptr;
    mask = static_cast<uint8_t>(1u << (position % 8));
    return bytes + position / 8;
}

bool DSDataFilter::testBit(uint32_t batch, uint32_t position) const
{
    uint8_t mask = 0;
    // The cast only borrows the address lookup; the byte is read, not written.
    const uint8_t* byte = const_cast<DSDataFilter*>(this)->bitByte(batch, position, mask);
    return byte && (*byte & mask) != 0;
}

bool DSDataFilter::setBit(uint32_t batch, uint32_t position)
{
    uint8_t mask = 0;
    uint8_t* byte = bitByte(batch, position, mask);
    // A bit that is already set returns here, so m_passCount counts a record once.
    if (!byte || (*byte & mask) != 0)
        return false;
    *byte = static_cast<uint8_t>(*byte | mask);
    ++m_passCount;
    return true;
}

bool DSDataFilter::clearBit(uint32_t batch, uint32_t position)
{
    uint8_t mask = 0;
    uint8_t* byte = bitByte(batch, position, mask);
    if (!byte || (*byte & mask) == 0)
        return false;
    *byte = static_cast<uint8_t>(*byte & ~mask);
    --m_passCount;
    return true;
}

uint32_t DSDataFilter::countBatch(uint32_t batch, uint32_t count) const
{
    const uint8_t* bytes = batchBytes(batch);
    if (!bytes)
        return 0;
    // Keeps the walk inside the batch's own bytes.
    count = std::min(count, m_bytesPerBatch * 8);
    uint32_t passing = 0;
    for (uint32_t byte = 0; byte < count / 8; ++byte)
        passing += static_cast<uint32_t>(std::popcount(bytes[byte]));
    // A count of 11 takes byte 0 whole and, under the mask 7, the low three bits of byte 1.
    if (count % 8 != 0)
        passing += static_cast<uint32_t>(std::popcount(static_cast<uint8_t>(bytes[count / 8] & ((1u << (count % 8)) - 1))));
    return passing;
}

int32_t DSDataFilter::findPassing(uint32_t batch, uint32_t m, uint32_t count) const
{
    const uint8_t* bytes = batchBytes(batch);
    if (!bytes)
        return -1;
    count = std::min(count, m_bytesPerBatch * 8);
    for (uint32_t byte = 0; byte * 8 < count; ++byte) {
        const uint32_t here = static_cast<uint32_t>(std::popcount(bytes[byte]));
        // Whole bytes are skipped by their bit counts. With bytes 0x05 and 0x12 and m = 3, the
        // first byte holds two set bits and leaves m = 1; the second has bits 1 and 4 set, so the
        // answer is 8 + 4 = 12.
        if (m >= here) {
            m -= here;
            continue;
        }
        for (uint32_t bit = 0; bit < 8 && byte * 8 + bit < count; ++bit) {
            if ((bytes[byte] & (1u << bit)) == 0)
                continue;
            if (m == 0)
                return static_cast<int32_t>(byte * 8 + bit);
            --m;
        }
        // The bit looked for is in this byte but at or past `count`, so fewer than m + 1 records
        // pass.
        return -1;
    }
    return -1;
}

void DSDataFilter::setBatchBits(uint32_t batch, const uint8_t* bytes, bool adjustCount)
{
    auto* target = const_cast<uint8_t*>(batchBytes(batch));
    if (!target || !bytes)
        return;
    // The old bits must come off the count before they are overwritten. Both counts take in the
    // batch's bytes whole, including bits past its last record.
    if (adjustCount)
        m_passCount -= countBatch(batch, m_bytesPerBatch * 8);
    std::memcpy(target, bytes, m_bytesPerBatch);
    if (adjustCount)
        m_passCount += countBatch(batch, m_bytesPerBatch * 8);
}

void DSDataFilter::recount()
{
    // Bits past a batch's last record would be counted too, which is why the data view's
    // setPassBits clears them before calling this.
    uint32_t passing = 0;
    for (const std::vector<uint8_t>& block : m_blocks)
        for (const uint8_t byte : block)
            passing += static_cast<uint32_t>(std::popcount(byte));
    m_passCount = passing;
}

void DSDataFilter::clearAll()
{
    for (std::vector<uint8_t>& block : m_blocks)
        std::fill(block.begin(), block.end(), uint8_t{0});
    m_passCount = 0;
}

uint32_t DSDataFilter::writeBlocks(CSFileBase& stream, uint32_t offset, uint32_t& size) const
{
    size = 0;
    uint32_t position = 0;
    if (const uint32_t status = stream.seek(static_cast<int32_t>(offset), CSFileBase::begin, position))
        return status;
    for (const std::vector<uint8_t>& block : m_blocks) {
        if (const uint32_t status = stream.write(block.data(), static_cast<uint32_t>(block.size())))
            return status;
        size += static_cast<uint32_t>(block.size());
    }
    return Status::Ok;
}

uint32_t DSDataFilter::readBlocks(CSFileBase& stream, uint32_t offset)
{
    // The blocks must already be allocated, since their sizes decide how much is read.
    for (size_t index = 0; index < m_blocks.size(); ++index) {
        const uint64_t at = uint64_t{offset} + uint64_t{m_blockSize} * index;
        // seek takes a signed 32-bit offset, so a larger one is refused before the cast.
        if (at > 0x7FFFFFFF)
            return ReportError(Status::InvalidTlvRecord);
        uint32_t position = 0;
        if (const uint32_t status = stream.seek(static_cast<int32_t>(at), CSFileBase::begin, position))
            return status;
        std::vector<uint8_t>& block = m_blocks[index];
        uint32_t read = 0;
        if (const uint32_t status = stream.read(block.data(), static_cast<uint32_t>(block.size()), read))
            return status;
        if (read != block.size())
            return ReportError(Status::InvalidTlvRecord);
    }
    return Status::Ok;
}

uint32_t DSDataFilter::store(CSRecordArchive& archive)
{
    // The block count is stored in 16 bits.
    if (m_blocks.size() > 0xFFFF)
        return ReportError(Status::NotSupported);
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    // loadFields takes these six back by index, so both orders must stay the same.
    const uint32_t values[] = {m_recordCount, m_passCount, m_blockSize, m_batchesPerBlock, m_bytesPerBatch,
        m_lastBlockSize};
    for (const uint32_t value : values)
        if (status == Status::Ok)
            status = archive.writeDword(value);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_blocks.size()));
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSDataFilter::loadFields(CSRecordArchive& archive)
{
    uint32_t values[6] = {};
    uint16_t blocks = 0;
    uint32_t status = Status::Ok;
    for (uint32_t& value : values)
        if (status == Status::Ok)
            status = archive.readDword(value);
    if (status == Status::Ok)
        status = archive.readWord(blocks);
    if (status == Status::ReadPastEndOfTslvRecord || status == Status::EndOfFile)
        return ReportError(Status::InvalidTlvRecord, status);
    if (status != Status::Ok)
        return status;
    const uint32_t recordCount = values[0];
    const uint32_t passCount = values[1];
    const uint32_t blockSize = values[2];
    const uint32_t batchesPerBlock = values[3];
    const uint32_t bytesPerBatch = values[4];
    const uint32_t lastBlockSize = values[5];
    // The sizes must describe blocks of whole batches of at most 1000
    // records before any room is taken for them.
    const bool empty = blocks == 0;
    // The batches per block must be the number init would derive, and the last block must end on a
    // batch boundary; the arithmetic of batchBytes and batchCount rests on both.
    const bool shaped = bytesPerBatch >= 1 && bytesPerBatch <= SourceBytesPerBatch
        && batchesPerBlock == MostBlockBytes / bytesPerBatch && blockSize == bytesPerBatch * batchesPerBlock
        && lastBlockSize != 0 && lastBlockSize <= blockSize && lastBlockSize % bytesPerBatch == 0;
    // Two blocks of 524 batches with a last block of 9,500 bytes at 125 a batch give 524 + 76 =
    // 600 batches, so at most 600,000 records.
    const uint64_t batches = empty ? 0 : uint64_t{blocks - 1u} * batchesPerBlock + (shaped ? lastBlockSize / bytesPerBatch : 0);
    if (passCount > recordCount || (!empty && !shaped) || uint64_t{recordCount} > batches * MostBatchRecords
        || (empty && recordCount != 0))
        return ReportError(Status::InvalidTlvRecord);
    m_recordCount = recordCount;
    m_passCount = passCount;
    m_blockSize = empty ? 0 : blockSize;
    m_batchesPerBlock = empty ? 0 : batchesPerBlock;
    m_bytesPerBatch = empty ? 0 : bytesPerBatch;
    m_blocks.clear();
    m_loadedBatches = static_cast<uint32_t>(batches);
    m_lastBlockSize = empty ? 0 : lastBlockSize;
    return Status::Ok;
}

uint32_t DSDataFilter::allocateLoaded()
{
    if (!m_blocks.empty() || m_loadedBatches == 0)
        return Status::Ok;
    const uint32_t batches = m_loadedBatches;
    m_loadedBatches = 0;
    return allocateBlocks(batches);
}

size_t DSDataFilter::blockCountFor(uint32_t batches) const
{
    // Rounds up: 600 batches at 524 a block need 2 blocks.
    return m_batchesPerBlock ? (size_t{batches} + m_batchesPerBlock - 1) / m_batchesPerBlock : 0;
}
