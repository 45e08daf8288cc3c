/*
 * Deflates the bytes given to it, enciphers them if a key was given, and writes them to a
 * destination file one buffer at a time. The order of calls is start(), any number of write()
 * calls, then finish(). Compressed bytes gather in m_output, and writeOutput() enciphers and
 * passes them on when the buffer is full or the stream ends. Failures once work has begun go
 * through fail(), which drops the stream and the cipher objects.
 */
#include "foundation/codecs/ZlibDeflateWriter.h"

#include "foundation/codecs/CFBCipherStream.h"
#include "foundation/codecs/CSZCompressor.h"
#include "foundation/codecs/Rijndael.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"

#include <new>

namespace {

constexpr uint32_t DeflateWriterBufferSize = CSZCompressor::BufferSize;

} // namespace

ZlibDeflateWriter::ZlibDeflateWriter() = default;

ZlibDeflateWriter::~ZlibDeflateWriter() = default;

uint32_t ZlibDeflateWriter::start(CSFileBase* destination, const uint8_t* key, const uint8_t* initialVector)
{
    // Key and initial vector must come together or not at all. A refused call returns before
    // anything is changed, so a stream already under way is left alone.
    if (!destination || !key != !initialVector || isStarted())
        return ReportError(Status::NotSupported);
    m_destination = destination;
    m_encryptor.reset();
    m_cipher.reset();
    if (key) {
        m_cipher.reset(new (std::nothrow) RijndaelEncryption(key, KeyLength));
        // If the cipher could not be allocated, m_encryptor stays null too, so the one check below
        // covers both.
        if (m_cipher)
            m_encryptor.reset(new (std::nothrow) CFBCipherStream(*m_cipher, initialVector, 0));
        if (!m_encryptor)
            return fail(ReportError(Status::MemoryFull));
    }
    // abandon() keeps this buffer, so a later start() uses it again.
    if (!m_output)
        m_output.reset(new (std::nothrow) uint8_t[DeflateWriterBufferSize]);
    if (!m_output || m_stream.startDeflate(CSZCompressor::CompressionLevel) != ZlibAnswer::Ok)
        return fail(ReportError(Status::MemoryFull));
    m_stream.setOutput(m_output.get(), DeflateWriterBufferSize);
    return Status::Ok;
}

uint32_t ZlibDeflateWriter::write(const uint8_t* bytes, uint32_t count)
{
    if (!isStarted())
        return ReportError(Status::NotSupported);
    m_stream.setInput(bytes, count);
    // A step leaves input only when it has filled the output.
    while (m_stream.availableInput() != 0) {
        if (m_stream.deflateStep(false) == ZlibAnswer::Error)
            return fail(ReportError(Status::MemoryFull));
        // A partly filled buffer stays for the next write() or for finish().
        if (m_stream.availableOutput() == 0) {
            if (const uint32_t status = writeOutput(DeflateWriterBufferSize))
                return fail(status);
        }
    }
    return Status::Ok;
}

uint32_t ZlibDeflateWriter::finish(uint32_t& compressedSize)
{
    compressedSize = 0;
    if (!isStarted())
        return ReportError(Status::NotSupported);
    m_stream.setInput(nullptr, 0);
    for (;;) {
        const int32_t answer = m_stream.deflateStep(true);
        if (answer == ZlibAnswer::Error)
            return fail(ReportError(Status::MemoryFull));
        if (answer == ZlibAnswer::StreamEnd)
            break;
        if (m_stream.availableOutput() == 0) {
            if (const uint32_t status = writeOutput(DeflateWriterBufferSize))
                return fail(status);
        }
    }
    // Sends what is left: nothing if the buffer is empty, all of it if the stream ended just as it
    // filled.
    if (const uint32_t status = writeOutput(DeflateWriterBufferSize - m_stream.availableOutput()))
        return fail(status);
    // Read before endDeflate() and abandon() close the stream.
    compressedSize = m_stream.totalOutput();
    const bool ended = m_stream.endDeflate() == ZlibAnswer::Ok;
    abandon();
    return ended ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t ZlibDeflateWriter::writeOutput(uint32_t count)
{
    // Only the stream's output position is set back; the bytes in the buffer are still there to
    // encipher and write.
    m_stream.setOutput(m_output.get(), DeflateWriterBufferSize);
    if (count == 0)
        return Status::Ok;
    if (m_encryptor)
        m_encryptor->encryptInPlace(m_output.get(), count);
    return m_destination->write(m_output.get(), count);
}

void ZlibDeflateWriter::abandon()
{
    m_stream.end();
    // The encryptor was built on *m_cipher, so it goes first.
    m_encryptor.reset();
    m_cipher.reset();
}

uint32_t ZlibDeflateWriter::fail(uint32_t status)
{
    abandon();
    return status;
}
