#include "foundation/codecs/CSCompressor.h"

#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/codecs/ProgressTicks.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFastStreamOutput.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/utilities/CSStatusSink.h"

#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CSCompressor, CSObject)

namespace {

template <typename Byte>
bool allocateOnce(std::unique_ptr<Byte[]>& buffer, uint32_t size)
{
    if (!buffer)
        buffer.reset(new (std::nothrow) Byte[size]);
    if (buffer)
        return true;
    (void)ReportError(Status::MemoryFull);
    return false;
}

// The stream writer of an expansion: a 64 KB buffer, pre-extending the file
// by growing steps from 0x20000 bytes up to 0xA00000 when asked.
constexpr uint32_t ExpansionBufferSize = 0x10000;
constexpr uint32_t ExpansionGrowthStep = 0x20000;
constexpr uint32_t ExpansionMaximumStep = 0xA00000;

} // namespace

CSCompressorBufferGroup& CSCompressorBufferGroup::instance()
{
    static CSCompressorBufferGroup group;
    return group;
}

bool CSCompressorBufferGroup::ensureImplodeBuffers()
{
    return allocateOnce(implodeWork, ImplodeWorkSize) && allocateOnce(input, IOBufferSize)
        && allocateOnce(output, IOBufferSize);
}

bool CSCompressorBufferGroup::ensureExplodeBuffers()
{
    return allocateOnce(explodeWork, ExplodeWorkSize) && allocateOnce(input, IOBufferSize);
}

void CSCompressorBufferGroup::release()
{
    explodeWork.reset();
    implodeWork.reset();
    input.reset();
    output.reset();
}

CSCompressor::CSCompressor(CSFileBase* source, CSFileBase* destination, CSStatusSink* statusSink,
    uint32_t progressContext)
    : m_source(source), m_destination(destination), m_statusSink(statusSink), m_progressContext(progressContext)
{
    if (m_statusSink)
        m_statusSink->addRef();
}

CSCompressor::~CSCompressor()
{
    delete m_streamOutput;
    if (m_statusSink)
        m_statusSink->release(&m_statusSink);
}

bool CSCompressor::compress(CSFileBase* source, CSFileBase* destination)
{
    if (!LoadImplodeLibrary())
        return false;
    CSCompressorBufferGroup& buffers = CSCompressorBufferGroup::instance();
    if (!buffers.ensureImplodeBuffers())
        return false;
    if (source)
        m_source = source;
    if (destination)
        m_destination = destination;
    if (!hasSource() || !hasDestination())
        return false;
    (void)resetBuffers();
    m_total = getSourceLength();
    m_consumed = 0;
    m_fileFailed = false;
    uint32_t startPosition = m_destination->getPosition();
    uint32_t startLength = m_destination->getLength();
    uint32_t type = ImplodeBinaryMode;
    uint32_t dictionary = DictionarySize;
    int32_t result = CallImplode(readCallback, writeCallback, buffers.implodeWork.get(), this, &type, &dictionary);
    if (result == ImplodeOk && !m_fileFailed && flushOutput())
        return true;
    // Nothing of a failed stream stays behind in the destination.
    uint32_t position = 0;
    (void)m_destination->setLength(startLength);
    (void)m_destination->seek(static_cast<int32_t>(startPosition), CSFileBase::begin, position);
    return false;
}

bool CSCompressor::decompress(CSFileBase* source, CSFileBase* destination, bool outputOption, uint32_t outputContext)
{
    if (!LoadImplodeLibrary())
        return false;
    CSCompressorBufferGroup& buffers = CSCompressorBufferGroup::instance();
    if (!buffers.ensureExplodeBuffers())
        return false;
    if (source)
        m_source = source;
    if (destination)
        m_destination = destination;
    if (!hasSource() || !hasDestination())
        return false;
    (void)resetBuffers();
    m_total = getSourceLength();
    m_consumed = 0;
    m_explodedLength = 0;
    m_fileFailed = false;
    delete m_streamOutput;
    m_streamOutput = new (std::nothrow) CSFastStreamOutput(m_destination, ExpansionBufferSize, outputContext,
        outputOption ? ExpansionGrowthStep : 0, 1, ExpansionMaximumStep);
    if (!m_streamOutput) {
        (void)ReportError(Status::MemoryFull);
        return false;
    }
    int32_t result = CallExplode(readCallback, writeCallback, buffers.explodeWork.get(), this);
    bool closed = m_streamOutput->close() == Status::Ok;
    delete m_streamOutput;
    m_streamOutput = nullptr;
    return result == ImplodeOk && !m_fileFailed && closed;
}

uint32_t CSCompressor::getSourceLength()
{
    return m_source ? m_source->getLength() : 0;
}

uint32_t CSCompressor::resetBuffers()
{
    m_inputCursor = 0;
    m_inputAvailable = 0;
    m_outputPending = 0;
    return 0;
}

void CSCompressor::appendOutput(const uint8_t* bytes, uint32_t count)
{
    std::memcpy(CSCompressorBufferGroup::instance().output.get() + m_outputPending, bytes, count);
    m_outputPending += count;
}

int32_t CSCompressor::takeInput(uint8_t* buffer, uint32_t count)
{
    const uint8_t* input = CSCompressorBufferGroup::instance().input.get();
    if (!input)
        return -1;
    uint32_t taken = count < m_inputAvailable ? count : m_inputAvailable;
    std::memcpy(buffer, input + m_inputCursor, taken);
    m_inputCursor += taken;
    m_inputAvailable -= taken;
    return static_cast<int32_t>(taken);
}

bool CSCompressor::flushOutput()
{
    if (m_outputPending == 0)
        return true;
    uint32_t status = m_destination->write(CSCompressorBufferGroup::instance().output.get(), m_outputPending);
    m_outputPending = 0;
    return status == Status::Ok;
}

void CSCompressor::fillInput()
{
    uint8_t* input = CSCompressorBufferGroup::instance().input.get();
    if (m_inputAvailable != 0 || !input || !m_source)
        return;
    m_inputCursor = 0;
    m_inputAvailable = 0;
    // Reading at the end is a status of the file; the end is not a failure.
    uint32_t position = m_source->getPosition();
    uint32_t length = m_source->getLength();
    if (position >= length)
        return;
    uint32_t wanted = length - position < CSCompressorBufferGroup::IOBufferSize ? length - position
                                                                                : CSCompressorBufferGroup::IOBufferSize;
    uint32_t countRead = 0;
    if (m_source->read(input, wanted, countRead) != Status::Ok) {
        m_fileFailed = true;
        countRead = 0;
    }
    m_inputAvailable = countRead;
}

bool CSCompressor::hasSource()
{
    return m_source != nullptr;
}

bool CSCompressor::hasDestination()
{
    return m_destination != nullptr;
}

uint32_t CSCompressor::readCallback(char* buffer, uint32_t* size, void* parameter)
{
    return static_cast<CSCompressor*>(parameter)->read(reinterpret_cast<uint8_t*>(buffer), *size);
}

uint32_t CSCompressor::writeCallback(char* buffer, uint32_t* size, void* parameter)
{
    return static_cast<CSCompressor*>(parameter)->write(reinterpret_cast<const uint8_t*>(buffer), *size);
}

uint32_t CSCompressor::read(uint8_t* buffer, uint32_t size)
{
    if (m_inputAvailable == 0)
        fillInput();
    int32_t taken = takeInput(buffer, size);
    if (taken < 0)
        return 0;
    uint32_t given = static_cast<uint32_t>(taken);
    if (given < size) {
        fillInput();
        int32_t rest = takeInput(buffer + given, size - given);
        if (rest > 0)
            given += static_cast<uint32_t>(rest);
    }
    reportProgress(given);
    return given;
}

uint32_t CSCompressor::write(const uint8_t* buffer, uint32_t size)
{
    if (m_streamOutput) {
        if (size > GetImplodeLimits().maxExplodedLength - m_explodedLength) {
            m_fileFailed = true;
            return 0;
        }
        if (m_streamOutput->write(buffer, size) != Status::Ok) {
            m_fileFailed = true;
            return 0;
        }
        m_explodedLength += size;
        return size;
    }
    uint32_t room = CSCompressorBufferGroup::IOBufferSize - m_outputPending;
    if (size <= room) {
        appendOutput(buffer, size);
        return size;
    }
    appendOutput(buffer, room);
    if (!flushOutput()) {
        m_fileFailed = true;
        return 0;
    }
    // The library hands over at most a few KB at a time, well under a buffer.
    uint32_t rest = size - room;
    if (rest > CSCompressorBufferGroup::IOBufferSize) {
        m_fileFailed = true;
        return 0;
    }
    appendOutput(buffer + room, rest);
    return size;
}

void CSCompressor::reportProgress(uint32_t count)
{
    if (m_total == 0)
        return;
    m_consumed += count;
    m_currentTime = ProgressTickCount();
    if (!m_statusSink || m_currentTime - m_lastProgressTime < ProgressInterval)
        return;
    m_lastProgressTime = m_currentTime;
    m_statusSink->reportProgress(m_consumed, m_total, m_progressContext, 0);
}
