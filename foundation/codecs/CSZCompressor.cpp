#include "foundation/codecs/CSZCompressor.h"

#include "foundation/codecs/CFBCipherStream.h"
#include "foundation/codecs/ProgressTicks.h"
#include "foundation/files/CSFastStreamOutput.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/files/CSFileImpl.h"
#include "foundation/utilities/CSStatusSink.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/codecs/ZlibDeflateWriter.h"
#include "foundation/codecs/ZlibStream.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

IMPLEMENT_DYNAMIC(CSZCompressor, CSObject)

namespace {

constexpr uint32_t KeyLength = 16;
// The stream writer of an inflation: unbuffered, pre-extending the file by
// growing steps from 0x20000 bytes up to 0xA00000 when asked.
constexpr uint32_t WriterBufferSize = 0;
constexpr uint32_t WriterGrowthStep = 0x20000;
constexpr uint16_t WriterGeometricGrowth = 1;
constexpr uint32_t WriterMaximumStep = 0xA00000;


std::unique_ptr<uint8_t[]> allocateBuffer(uint32_t size = CSZCompressor::BufferSize)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

// The key schedule and the CFB stream of one call.
class CallCipher {
public:
    CallCipher(const uint8_t* key, const uint8_t* initialVector)
        : m_schedule(key, KeyLength), m_stream(m_schedule, initialVector, 0)
    {
    }
    CFBCipherStream& stream() { return m_stream; }

private:
    RijndaelEncryption m_schedule;
    CFBCipherStream m_stream;
};

// Where an inflation puts its bytes: straight into the room of a file held
// in memory, which saves copying each of them once more, else into a
// buffer that the stream writer writes to the file each time it fills.
class InflateOutput {
public:
    InflateOutput(CSFileBase* destination, bool outputOption, uint32_t outputContext)
        : m_memory(outputOption || outputContext != 0 ? nullptr : dynamic_cast<CSFileImpl*>(destination)),
          m_writer(destination, WriterBufferSize, outputContext, outputOption ? WriterGrowthStep : 0,
              WriterGeometricGrowth, WriterMaximumStep)
    {
    }

    // Gives the stream room for its next bytes.
    [[nodiscard]] uint32_t giveRoom(ZlibStream& stream)
    {
        if (m_memory) {
            uint8_t* room = nullptr;
            uint32_t count = CSZCompressor::InflateBufferSize;
            if (const uint32_t status = m_memory->memoryRoom(room, count))
                return status;
            if (room && count != 0) {
                m_room = count;
                stream.setOutput(room, count);
                return Status::Ok;
            }
            // Not in memory, or out of room there: the writer reports that.
            m_memory = nullptr;
        }
        if (!m_buffer)
            m_buffer = allocateBuffer(CSZCompressor::InflateBufferSize);
        if (!m_buffer)
            return ReportError(Status::MemoryFull);
        m_room = CSZCompressor::InflateBufferSize;
        stream.setOutput(m_buffer.get(), m_room);
        return Status::Ok;
    }

    // Appends what the stream has put in its room.
    [[nodiscard]] uint32_t keep(const ZlibStream& stream)
    {
        const uint32_t made = m_room - stream.availableOutput();
        m_room = stream.availableOutput();
        if (made == 0)
            return Status::Ok;
        if (m_memory) {
            m_memory->keepWritten(made);
            return Status::Ok;
        }
        return m_writer.write(m_buffer.get(), made);
    }

private:
    CSFileImpl* m_memory;
    CSFastStreamOutput m_writer;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_room = 0;
};

// The status of an inflate step's failure: a damaged stream says so, an
// allocation failure and any other zlib failure are "Memory full.".
uint32_t inflateFailure(int32_t answer)
{
    return ReportError(answer == ZlibAnswer::DataError ? Status::CompressedDataDamaged : Status::MemoryFull);
}

} // namespace

CSZCompressor::CSZCompressor(CSStatusSink* statusSink, uint32_t progressContext)
    : m_statusSink(statusSink), m_progressContext(progressContext)
{
    if (m_statusSink)
        m_statusSink->addRef();
}

CSZCompressor::~CSZCompressor()
{
    if (m_statusSink)
        m_statusSink->release(&m_statusSink);
}

uint32_t CSZCompressor::compress(CSFileBase* source, uint32_t sourceOffset, uint32_t sourceLength,
    CSFileBase* destination, uint32_t& compressedSize, void* callerData, const uint8_t* key,
    const uint8_t* initialVector, bool encipher)
{
    compressedSize = 0;
    m_source = source;
    m_destination = destination;
    m_done = 0;
    if (!hasDestination() || (encipher && (!key || !initialVector)))
        return ReportError(Status::NotSupported);
    // A subclass may have a source of its own (hasSource) that is no file:
    // only a file is positioned.
    if (m_source) {
        uint32_t position = 0;
        if (const uint32_t status = m_source->seek(static_cast<int32_t>(sourceOffset), CSFileBase::begin, position))
            return status;
        m_total = sourceLength;
    } else {
        m_total = getSourceLength();
    }

    std::unique_ptr<uint8_t[]> input = allocateBuffer();
    if (!input)
        return ReportError(Status::MemoryFull);
    ZlibDeflateWriter writer;
    if (const uint32_t status =
            writer.start(m_destination, encipher ? key : nullptr, encipher ? initialVector : nullptr))
        return status;
    for (uint32_t consumed = 0; consumed < m_total;) {
        const uint16_t chunk = static_cast<uint16_t>(std::min(BufferSize, m_total - consumed));
        const uint32_t count = readSource(input.get(), chunk, callerData);
        if (count != chunk)
            return ReportError(Status::MemoryFull);
        consumed += count;
        noteChunk(count);
        if (const uint32_t status = writer.write(input.get(), count))
            return status;
    }
    return writer.finish(compressedSize);
}

uint32_t CSZCompressor::decompress(CSFileBase* source, uint32_t sourceOffset, uint32_t compressedLength,
    CSFileBase* destination, uint32_t& inflatedSize, bool outputOption, uint32_t outputContext, bool decipher,
    const uint8_t* key, const uint8_t* initialVector)
{
    inflatedSize = 0;
    m_source = source;
    m_destination = destination;
    m_done = 0;
    if (!hasSource() || !hasDestination() || (decipher && (!key || !initialVector)))
        return ReportError(Status::NotSupported);
    uint32_t position = 0;
    if (const uint32_t status = m_destination->seekToEnd(position))
        return status;
    if (const uint32_t status = m_source->seek(static_cast<int32_t>(sourceOffset), CSFileBase::begin, position))
        return status;
    m_total = compressedLength;

    std::unique_ptr<uint8_t[]> input = allocateBuffer();
    ZlibStream stream;
    if (!input || stream.startInflate() != ZlibAnswer::Ok)
        return ReportError(Status::MemoryFull);
    std::optional<CallCipher> cipher;
    if (decipher)
        cipher.emplace(key, initialVector);
    InflateOutput output(m_destination, outputOption, outputContext);
    if (const uint32_t status = output.giveRoom(stream))
        return status;

    uint32_t consumed = 0;
    for (;;) {
        if (isCancelled())
            return ReportError(Status::UserCancelled);
        if (stream.availableInput() == 0 && consumed < m_total) {
            const uint16_t chunk = static_cast<uint16_t>(std::min(BufferSize, m_total - consumed));
            const uint32_t count = readSource(input.get(), chunk, nullptr);
            // The range is shorter than its given length: cut off.
            if (count != chunk)
                return ReportError(Status::CompressedDataDamaged);
            if (cipher)
                cipher->stream().decryptInPlace(input.get(), count);
            consumed += count;
            noteChunk(count);
            stream.setInput(input.get(), count);
        }
        const int32_t answer = stream.inflateStep();
        if (answer != ZlibAnswer::Ok && answer != ZlibAnswer::StreamEnd)
            return inflateFailure(answer);
        if (m_outputLimit != 0 && stream.totalOutput() > m_outputLimit)
            return ReportError(Status::CompressedDataDamaged);
        if (stream.availableOutput() == 0) {
            if (const uint32_t status = output.keep(stream))
                return status;
            if (const uint32_t status = output.giveRoom(stream))
                return status;
        } else if (answer == ZlibAnswer::Ok && stream.availableInput() == 0 && consumed == m_total) {
            // A step stops short of filling the room only when it has used
            // all input, and all of the range has been given.
            return ReportError(Status::CompressedDataDamaged);
        }
        if (answer == ZlibAnswer::StreamEnd)
            break;
    }
    if (const uint32_t status = output.keep(stream))
        return status;
    inflatedSize = stream.totalOutput();
    if (stream.endInflate() != ZlibAnswer::Ok)
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

uint32_t CSZCompressor::getTotal() const
{
    return m_total;
}

uint32_t CSZCompressor::getDone() const
{
    return m_done;
}

uint32_t CSZCompressor::getSourceLength()
{
    return m_source ? m_source->getLength() : 0;
}

bool CSZCompressor::hasSource() const
{
    return m_source != nullptr;
}

bool CSZCompressor::hasDestination() const
{
    return m_destination != nullptr;
}

uint32_t CSZCompressor::readSource(uint8_t* buffer, uint16_t count, void*)
{
    if (!m_source)
        return 0;
    uint32_t countRead = 0;
    if (m_source->read(buffer, count, countRead) != Status::Ok)
        return 0;
    return countRead;
}

bool CSZCompressor::isCancelled()
{
    return false;
}

void CSZCompressor::noteChunk(uint32_t count)
{
    if (getTotal() == 0)
        return;
    m_done += count;
    if (!m_statusSink)
        return;
    m_currentTime = ProgressTickCount();
    if (m_currentTime - m_lastReportTime < ProgressInterval)
        return;
    m_lastReportTime = m_currentTime;
    m_statusSink->reportProgress(getDone(), getTotal(), m_progressContext, 0);
}
