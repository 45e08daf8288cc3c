/*
 * Feeds a batch image, a memory buffer or a stream through the base compressor and adds the pieces
 * up into one running position. Each compress call rewinds the read state, marks its source in the
 * members where it is a batch or a buffer, runs the base compress and clears the marks again; the
 * overrides choose the source from those marks. One object therefore handles one piece at a time,
 * while its count of finished bytes carries over to the next.
 */
#include "data/saved/SRZCompressor.h"

#include "data/saved/SRBatch.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/utilities/CSStatusSink.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(SRZCompressor, CSZCompressor)

SRZCompressor::SRZCompressor() : CSZCompressor(nullptr, 0) {}

SRZCompressor::SRZCompressor(CSStatusSink* progress, uint32_t total)
    : CSZCompressor(progress, 0), m_progress(progress), m_jobTotal(total)
{
}

uint32_t SRZCompressor::getTotal() const
{
    return m_jobTotal != 0 ? m_jobTotal : CSZCompressor::getTotal();
}

uint32_t SRZCompressor::getDone() const
{
    return CSZCompressor::getDone() + m_doneBefore;
}

uint32_t SRZCompressor::getSourceLength()
{
    if (m_sourceIsBatch)
        return m_batch ? m_batch->imageSize(true) : 0;
    if (m_buffer)
        return m_bufferLength;
    return CSZCompressor::getSourceLength();
}

uint32_t SRZCompressor::readSource(uint8_t* buffer, uint16_t count, void* callerData)
{
    if (m_sourceIsBatch) {
        if (!m_batch)
            return 0;
        // One read of the image may give fewer bytes than asked, so reading goes on until the
        // request is filled; only a read of zero bytes ends it early.
        uint32_t delivered = 0;
        while (delivered < count) {
            const uint32_t got = m_batch->readImageBytes(buffer + delivered, count - delivered, true, m_state);
            if (got == 0)
                break;
            delivered += got;
        }
        return delivered;
    }
    if (m_buffer) {
        // The min keeps the subtraction from wrapping below zero. With 10 bytes in the buffer, 8
        // used and 4 asked for, 2 are copied, and the next call returns 0.
        const uint32_t left = m_bufferLength - std::min(m_state.used, m_bufferLength);
        const uint32_t taken = std::min<uint32_t>(count, left);
        std::memcpy(buffer, m_buffer + m_state.used, taken);
        m_state.used += taken;
        return taken;
    }
    return CSZCompressor::readSource(buffer, count, callerData);
}

bool SRZCompressor::hasSource() const
{
    return CSZCompressor::hasSource() || m_buffer != nullptr || m_batch != nullptr;
}

bool SRZCompressor::hasDestination() const
{
    return CSZCompressor::hasDestination();
}

void SRZCompressor::progress()
{
    if (m_progress)
        m_progress->reportProgress(getDone(), getTotal(), 0, 0);
}

uint32_t SRZCompressor::compressBuffer(const uint8_t* buffer, uint32_t length, CSFileBase* outStream,
    uint32_t& outLength)
{
    outLength = 0;
    if (!buffer && length != 0)
        return ReportError(Status::NotSupported);
    const SavedDataCipherSettings settings = GetSavedDataCipherSettings();
    m_state.reset();
    // An empty buffer still compresses: a non-null pointer marks the source.
    static const uint8_t nothing = 0;
    m_buffer = buffer ? buffer : &nothing;
    m_bufferLength = length;
    const uint32_t status = CSZCompressor::compress(nullptr, 0, 0, outStream, outLength, nullptr, settings.key.data(),
        settings.initialVector.data(), true);
    endPiece();
    // The marks are cleared on failure too, which is why the status is held until the end: a mark
    // left behind would make the next compressStream read this buffer instead of its stream.
    m_buffer = nullptr;
    m_bufferLength = 0;
    m_state.reset();
    return status;
}

uint32_t SRZCompressor::compressStream(CSFileBase* source, uint32_t sourceOffset, uint32_t sourceLength,
    CSFileBase* outStream, uint32_t& outLength, const uint8_t* key, const uint8_t* initialVector, bool encipher)
{
    m_state.reset();
    // No batch or buffer is marked here, so readSource falls through to the base's stream reading.
    const uint32_t status = CSZCompressor::compress(source, sourceOffset, sourceLength, outStream, outLength, nullptr,
        key, initialVector, encipher);
    endPiece();
    m_state.reset();
    return status;
}

uint32_t SRZCompressor::compressBatch(SRBatch* batch, CSFileBase* outStream, uint32_t& outLength, const uint8_t* key)
{
    outLength = 0;
    if (!batch)
        return ReportError(Status::NotSupported);
    m_state.reset();
    // The stored item size the image is read in is settled before its
    // length is asked.
    batch->computeSqueeze();
    m_sourceIsBatch = 1;
    m_batch = batch;
    uint8_t vector[16];
    batchInitialVector(*batch, vector);
    const uint32_t status = CSZCompressor::compress(nullptr, 0, 0, outStream, outLength, nullptr, key, vector, true);
    endPiece();
    m_batch = nullptr;
    m_sourceIsBatch = 0;
    m_state.reset();
    return status;
}

void SRZCompressor::addDone(uint32_t bytes)
{
    m_doneBefore += bytes;
}

void SRZCompressor::batchInitialVector(const SRBatch& batch, uint8_t vector[16])
{
    uint32_t values[4];
    batch.describe(values);
    // Shifting fixes the byte order on every machine: a second value of 1000 fills vector[4] to
    // vector[7] with E8 03 00 00.
    for (int value = 0; value < 4; ++value)
        for (int byte = 0; byte < 4; ++byte)
            vector[value * 4 + byte] = static_cast<uint8_t>(values[value] >> (8 * byte));
}

void SRZCompressor::endPiece()
{
    // The count moves to the finished pieces and is zeroed before the report, because getDone adds
    // both. After pieces of 300 and 200 bytes the reports are 300 and 500.
    addDone(m_done);
    m_done = 0;
    progress();
}
