/*
 * Works in one of two modes, fixed by whether a destination was given at construction. Compressing
 * feeds the temporary file chunk by chunk through m_input to a ZlibDeflateWriter, which writes the
 * destination. Reading pulls compressed bytes through the base buffer into m_input, deciphers them
 * there when keys are set, and inflates them into m_output, a sliding window from which read, skip
 * and seek are served. Keys must be in place before the first read or skip, because input is
 * deciphered as it is fetched.
 */
#include "foundation/codecs/CSZFileBufferCompressor.h"

#include "foundation/codecs/CFBCipherStream.h"
#include "foundation/codecs/CSZCompressor.h"
#include "foundation/codecs/ZlibDeflateWriter.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/codecs/Rijndael.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string.h>

IMPLEMENT_DYNAMIC(CSZFileBufferCompressor, CSFileBuffer)

namespace {

constexpr uint32_t BufferSize = CSZCompressor::BufferSize;
// The buffers of a read session for the shortest compressed ranges, and the
// inflated bytes a compressed byte of a report's records likely makes (8 to
// 9 in the samples).
constexpr uint32_t MinimumInput = 512;
constexpr uint32_t MinimumOutput = 16384;
constexpr uint32_t LikelyRatio = 16;
constexpr uint32_t LastPosition = 0xFFFFFFFF;

// Contents are left uninitialised, and a failed allocation gives null instead of throwing, so
// callers must test the result.
std::unique_ptr<uint8_t[]> allocateFileBuffer(uint32_t size = BufferSize)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

} // namespace

// A null destination here makes the object behave as a reader from offset 0, because isCompressing
// tests nothing else.
CSZFileBufferCompressor::CSZFileBufferCompressor(CSFileBase* temporaryFile, CSFileBase* destination)
    : CSFileBuffer(temporaryFile, DefaultSize), m_destination(destination)
{
}

CSZFileBufferCompressor::CSZFileBufferCompressor(CSFileBase* compressedFile, uint32_t startOffset)
    : CSFileBuffer(compressedFile, DefaultSize), m_startOffset(startOffset)
{
}

CSZFileBufferCompressor::~CSZFileBufferCompressor()
{
    m_stream.end();
    // explicit_bzero rather than memset: a compiler may drop a plain clear of memory that is about
    // to die.
    explicit_bzero(m_key.data(), m_key.size());
    explicit_bzero(m_initialVector.data(), m_initialVector.size());
}

uint32_t CSZFileBufferCompressor::setKeys(const uint8_t* key, const uint8_t* initialVector)
{
    if (!key || !initialVector)
        return ReportError(Status::NotSupported);
    // The old decryptor was built on the old cipher, so it goes before the cipher is replaced.
    m_decryptor.reset();
    std::memcpy(m_key.data(), key, KeyLength);
    std::memcpy(m_initialVector.data(), initialVector, KeyLength);
    m_cipher.reset(new (std::nothrow) RijndaelEncryption(m_key.data(), KeyLength));
    if (m_cipher)
        m_decryptor.reset(new (std::nothrow) CFBCipherStream(*m_cipher, m_initialVector.data(), 0));
    if (!m_decryptor) {
        // Without this, a later restartDecryption would find a cipher and build a decryptor for
        // keys whose setting was reported as failed.
        m_cipher.reset();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// CFB deciphers each block with the enciphered block before it, so going back to the first byte
// means starting from the initialisation vector again. No cipher means a plain range, which is no
// error.
uint32_t CSZFileBufferCompressor::restartDecryption()
{
    if (!m_cipher)
        return Status::Ok;
    m_decryptor.reset(new (std::nothrow) CFBCipherStream(*m_cipher, m_initialVector.data(), 0));
    return m_decryptor ? Status::Ok : ReportError(Status::MemoryFull);
}

// Leaves m_outputOffset alone, so in reading mode getPosition afterwards gives the start of the
// last window. The zero m_outputSize also makes refillOutput refuse to run.
void CSZFileBufferCompressor::releaseBuffers()
{
    m_output.reset();
    m_input.reset();
    m_inputSize = 0;
    m_outputSize = 0;
    m_outputCursor = 0;
    m_outputCount = 0;
}

uint32_t CSZFileBufferCompressor::failCompression(uint32_t status)
{
    m_stream.end();
    releaseBuffers();
    return status;
}

// With m_reading cleared, later calls of read, skip and seek answer NotSupported until
// openForReading succeeds again.
uint32_t CSZFileBufferCompressor::failReading(uint32_t status)
{
    m_stream.end();
    releaseBuffers();
    m_reading = false;
    return status;
}

uint32_t CSZFileBufferCompressor::compressInto(uint32_t& compressedSize, bool encipher, const uint8_t* key,
    const uint8_t* initialVector)
{
    compressedSize = 0;
    if (!getFile() || !m_destination || (encipher && (!key || !initialVector)))
        return ReportError(Status::NotSupported);
    uint32_t position = 0;
    // The base class is named on purpose: this class's own seek refuses while compressing.
    if (const uint32_t status = CSFileBuffer::seek(0, begin, position))
        return status;
    if (const uint32_t status = m_destination->seekToEnd(m_outputOffset))
        return status;
    const uint32_t length = CSFileBuffer::getLength();

    m_stream.end();
    m_input = allocateFileBuffer();
    if (!m_input)
        return failCompression(ReportError(Status::MemoryFull));
    ZlibDeflateWriter writer;
    // Keys passed without encipher are dropped here, so the writer sees null pointers for a plain
    // stream.
    if (const uint32_t status =
            writer.start(m_destination, encipher ? key : nullptr, encipher ? initialVector : nullptr))
        return failCompression(status);
    // The count is 64-bit so that it cannot wrap past a length near 4 GB and slip through the
    // check below. For a length of 100000 the reads give 64512 and then 35488 bytes; a second full
    // chunk would make 129024 and fail. An empty file skips the loop and goes straight to finish.
    for (uint64_t consumed = 0; consumed < length;) {
        uint32_t count = 0;
        if (const uint32_t status = CSFileBuffer::read(m_input.get(), BufferSize, count))
            return failCompression(status);
        consumed += count;
        // The file must give exactly its length: no less, no more.
        if (count == 0 || consumed > length)
            return failCompression(ReportError(Status::MemoryFull));
        if (const uint32_t status = writer.write(m_input.get(), count))
            return failCompression(status);
    }
    if (const uint32_t status = writer.finish(compressedSize))
        return failCompression(status);
    return endCompression();
}

uint32_t CSZFileBufferCompressor::endCompression()
{
    const bool failed = m_stream.isStarted() && m_stream.endDeflate() != ZlibAnswer::Ok;
    releaseBuffers();
    return failed ? ReportError(Status::MemoryFull) : Status::Ok;
}

uint32_t CSZFileBufferCompressor::openForReading()
{
    if (isCompressing() || !getFile())
        return ReportError(Status::NotSupported);
    m_stream.end();
    m_reading = false;
    // Sized to the compressed range: the input holds all of a short one, and
    // the output what it likely inflates to; a refill that finds the output
    // too small grows it.
    const uint32_t length = CSFileBuffer::getLength();
    // Runs to the end of the file, so it may overestimate when the zlib stream ends earlier. A
    // start offset past the end gives 0 instead of wrapping.
    const uint32_t compressed = length > m_startOffset ? length - m_startOffset : 0;
    m_inputSize = std::clamp(compressed, MinimumInput, BufferSize);
    // A 10000-byte range gets 160000 bytes of output, a 100-byte one the minimum of 16384. The
    // product is 64-bit because 32 bits would overflow from 268435456 compressed bytes on.
    m_outputSize = static_cast<uint32_t>(
        std::clamp<uint64_t>(uint64_t{compressed} * LikelyRatio, MinimumOutput, CSZCompressor::InflateBufferSize));
    m_output = allocateFileBuffer(m_outputSize);
    m_input = allocateFileBuffer(m_inputSize);
    if (!m_output || !m_input)
        return failReading(ReportError(Status::MemoryFull));
    if (const uint32_t status = restartReading())
        return failReading(status);
    m_reading = true;
    return Status::Ok;
}

// File position, inflate state and cipher must go back together, or the next bytes would not fit
// the state that handles them. The buffers are kept, and a failure does not end the session here;
// both callers pass it to failReading.
uint32_t CSZFileBufferCompressor::restartReading()
{
    m_stream.end();
    uint32_t position = 0;
    if (const uint32_t status = CSFileBuffer::seek(static_cast<int32_t>(m_startOffset), begin, position))
        return status;
    if (m_stream.startInflate() != ZlibAnswer::Ok)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = restartDecryption())
        return status;
    m_outputOffset = 0;
    m_outputCursor = 0;
    m_outputCount = 0;
    m_streamEnded = false;
    return Status::Ok;
}

uint32_t CSZFileBufferCompressor::endReading()
{
    const bool failed = m_stream.isStarted() && m_stream.endInflate() != ZlibAnswer::Ok;
    releaseBuffers();
    m_reading = false;
    return failed ? ReportError(Status::MemoryFull) : Status::Ok;
}

// Expects the window to be used up, cursor equal to count, and keeps the content position
// unchanged. With offset 0 and a full window of 16384, the last 100 bytes move to the front of a
// 32768-byte buffer, the offset becomes 16284 and the cursor 100, which is still position 16384.
uint32_t CSZFileBufferCompressor::refillOutput()
{
    if (m_outputSize <= KeptBytes)
        return failReading(ReportError(Status::NotSupported));
    const uint32_t kept = std::min(KeptBytes, m_outputCount);
    // A stream that filled the output goes on in one twice the size, up to
    // the largest; where that cannot be had, in the one there is.
    if (!m_streamEnded && m_outputCount == m_outputSize && m_outputSize < CSZCompressor::InflateBufferSize) {
        const uint32_t grown = std::min(m_outputSize * 2, CSZCompressor::InflateBufferSize);
        if (std::unique_ptr<uint8_t[]> bigger = allocateFileBuffer(grown)) {
            std::memcpy(bigger.get(), m_output.get() + m_outputCount - kept, kept);
            m_output = std::move(bigger);
            m_outputSize = grown;
        } else {
            std::memmove(m_output.get(), m_output.get() + m_outputCount - kept, kept);
        }
    } else {
        // After inflateStraightInto the window holds just the kept bytes, so source and target are
        // the same address, which memcpy does not allow.
        std::memmove(m_output.get(), m_output.get() + m_outputCount - kept, kept);
    }
    m_outputOffset += m_outputCount - kept;
    m_outputCursor = kept;
    m_outputCount = kept;
    if (m_streamEnded)
        return Status::Ok;

    uint32_t made = 0;
    if (const uint32_t status = inflateInto(m_output.get() + kept, m_outputSize - kept, made))
        return status;
    m_outputCount = kept + made;
    return Status::Ok;
}

// Input left over from one call stays in m_input for the next, so a window may fill in the middle
// of a chunk.
uint32_t CSZFileBufferCompressor::inflateInto(uint8_t* room, uint32_t size, uint32_t& made)
{
    made = 0;
    m_stream.setOutput(room, size);
    for (;;) {
        // Fetch only when zlib has used up the chunk: it still points into m_input, and reading
        // sooner would overwrite bytes it needs.
        if (m_stream.availableInput() == 0) {
            uint32_t count = 0;
            if (const uint32_t status = CSFileBuffer::read(m_input.get(), m_inputSize, count))
                return failReading(status);
            // The file ends before the zlib stream does.
            if (count == 0)
                return failReading(ReportError(Status::CompressedDataDamaged));
            // Every chunk passes through once and in file order, as the running cipher state
            // requires.
            if (m_decryptor)
                m_decryptor->decryptInPlace(m_input.get(), count);
            m_stream.setInput(m_input.get(), count);
        }
        const int32_t answer = m_stream.inflateStep();
        // Tested before the room left, so a stream that ends just as the room fills is marked as
        // ended at once.
        if (answer == ZlibAnswer::StreamEnd) {
            m_streamEnded = true;
            break;
        }
        if (answer != ZlibAnswer::Ok)
            return failReading(
                ReportError(answer == ZlibAnswer::DataError ? Status::CompressedDataDamaged : Status::MemoryFull));
        if (m_stream.availableOutput() == 0)
            break;
    }
    made = size - m_stream.availableOutput();
    return Status::Ok;
}

// Like refillOutput, it needs a used-up window, since the position is taken from offset plus
// count. From position 5000 with 200000 bytes made, the last 100 are kept, the offset becomes
// 204900 and the cursor 100, giving position 205000.
uint32_t CSZFileBufferCompressor::inflateStraightInto(uint8_t* out, uint32_t count, uint32_t& made)
{
    const uint32_t position = m_outputOffset + m_outputCount;
    if (const uint32_t status = inflateInto(out, count, made))
        return status;
    const uint32_t kept = std::min(KeptBytes, made);
    std::memcpy(m_output.get(), out + made - kept, kept);
    m_outputOffset = position + made - kept;
    m_outputCursor = kept;
    m_outputCount = kept;
    return Status::Ok;
}

uint32_t CSZFileBufferCompressor::read(void* buffer, uint32_t count, uint32_t& countRead)
{
    if (isCompressing())
        return CSFileBuffer::read(buffer, count, countRead);
    // Also holds on failure: it then tells how many bytes reached the caller before the error.
    countRead = 0;
    if (!m_reading)
        return ReportError(Status::NotSupported);
    auto* out = static_cast<uint8_t*>(buffer);
    while (countRead < count) {
        if (m_outputCursor == m_outputCount) {
            if (m_streamEnded)
                break;
            // With a 160000-byte window holding 1000 unread bytes, a read of 500000 copies those
            // 1000 and inflates the other 499000 straight into the caller's buffer.
            if (count - countRead >= m_outputSize) {
                uint32_t made = 0;
                if (const uint32_t status = inflateStraightInto(out + countRead, count - countRead, made))
                    return status;
                countRead += made;
                continue;
            }
            if (const uint32_t status = refillOutput())
                return status;
            // Output can fill exactly before zlib has read the stream's closing check value. The
            // next refill then makes no bytes and only meets the end.
            if (m_outputCursor == m_outputCount)
                break;
        }
        const uint32_t step = std::min(count - countRead, m_outputCount - m_outputCursor);
        std::memcpy(out + countRead, m_output.get() + m_outputCursor, step);
        m_outputCursor += step;
        countRead += step;
    }
    return Status::Ok;
}

uint32_t CSZFileBufferCompressor::write(const void* buffer, uint32_t count)
{
    if (!isCompressing())
        return ReportError(Status::NotImplemented);
    return CSFileBuffer::write(buffer, count);
}

// Walks the windows as read does, without copying. Deflate data has no entry points, so everything
// passed over must still be inflated. Running into the end returns Ok, so a caller has to check
// the position to notice it.
uint32_t CSZFileBufferCompressor::skip(uint32_t count)
{
    if (!m_reading)
        return ReportError(Status::NotSupported);
    while (count > 0) {
        if (m_outputCursor == m_outputCount) {
            if (m_streamEnded)
                break;
            if (const uint32_t status = refillOutput())
                return status;
            if (m_outputCursor == m_outputCount)
                break;
        }
        const uint32_t step = std::min(count, m_outputCount - m_outputCursor);
        m_outputCursor += step;
        count -= step;
    }
    return Status::Ok;
}

// With the window at 16284 and the position at 16784, a target of 20000 skips 3216 bytes, 16300
// only sets the cursor to 16, and 100 restarts and skips 100. A far step back therefore costs
// inflating everything before the target again.
uint32_t CSZFileBufferCompressor::seek(int32_t offset, uint32_t origin, uint32_t& newPosition)
{
    newPosition = getPosition();
    if (isCompressing() || (origin != begin && origin != current))
        return ReportError(Status::NotImplemented);
    if (!m_reading)
        return ReportError(Status::NotSupported);
    const uint32_t position = m_outputOffset + m_outputCursor;
    // 64-bit, because position plus offset can leave the 32-bit range on either side. An offset
    // from the start reaches at most 2147483647; going further takes a seek from the current
    // position.
    const int64_t target = origin == begin ? int64_t{offset} : int64_t{position} + offset;
    if (target < 0 || target > int64_t{LastPosition})
        return ReportError(Status::InvalidSeekAddress);
    const auto wanted = static_cast<uint32_t>(target);
    uint32_t status = Status::Ok;
    if (wanted >= position) {
        status = skip(wanted - position);
    } else if (wanted >= m_outputOffset) {
        m_outputCursor = wanted - m_outputOffset;
    } else {
        status = restartReading();
        if (status)
            status = failReading(status);
        else
            status = skip(wanted);
    }
    // Asked again rather than set to the target, because skip may have stopped at the end of the
    // content.
    newPosition = getPosition();
    return status;
}

uint32_t CSZFileBufferCompressor::getPosition()
{
    // While reading, the base position would be a place in the compressed file, which says nothing
    // about the inflated content.
    if (isCompressing())
        return CSFileBuffer::getPosition();
    return m_outputOffset + m_outputCursor;
}
