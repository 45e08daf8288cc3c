/*
 * Runs one zlib deflate or inflate stream at a time over buffers the caller supplies. A start
 * fills a heap-held z_stream with the current memory functions and sets m_kind; the caller then
 * sets input and output, steps until StreamEnd and ends the stream. m_kind decides which calls are
 * accepted, so a deflate step on an inflate stream answers Error without reaching zlib. The
 * allocator setting is shared by all streams and guarded by a mutex, while a stream itself has no
 * locking.
 */
#include "foundation/codecs/ZlibStream.h"

#include <mutex>
#include <new>
#include <type_traits>
#include <zlib.h>

// ZlibAllocator's allocate is assigned directly to zalloc, which takes uInt counts, so the two
// function types must be identical.
static_assert(std::is_same_v<uInt, uint32_t>, "the allocator seam passes zlib's counts as uint32_t");

struct ZlibStream::State {
    z_stream stream{};
};

namespace {

std::mutex allocatorLock;
ZlibAllocator currentAllocator;

// Returns a copy taken under the lock, so a new stream cannot pair one allocator's allocate with
// another's release.
ZlibAllocator allocatorForNewStream()
{
    std::lock_guard<std::mutex> guard(allocatorLock);
    return currentAllocator;
}

int32_t startAnswer(int result)
{
    switch (result) {
    case Z_OK:
        return ZlibAnswer::Ok;
    case Z_MEM_ERROR:
        return ZlibAnswer::NoMemory;
    default:
        return ZlibAnswer::Error;
    }
}

} // namespace

ZlibAllocator SetZlibAllocator(const ZlibAllocator& allocator)
{
    std::lock_guard<std::mutex> guard(allocatorLock);
    const ZlibAllocator previous = currentAllocator;
    // Half a pair is not accepted, because memory could then come from one heap and be released to
    // another.
    if (allocator.allocate && allocator.release)
        currentAllocator = allocator;
    else
        currentAllocator = ZlibAllocator();
    return previous;
}

ZlibStream::ZlibStream() = default;

ZlibStream::~ZlibStream()
{
    end();
}

int32_t ZlibStream::startDeflate(int32_t level)
{
    if (isStarted() || level < -1 || level > 9)
        return ZlibAnswer::Error;
    if (!m_state) {
        m_state.reset(new (std::nothrow) State);
        if (!m_state)
            return ZlibAnswer::NoMemory;
    }
    z_stream& stream = m_state->stream;
    // Clears the counters of an earlier stream. zlib uses zalloc, zfree and opaque during init, so
    // they are set before it.
    stream = z_stream{};
    const ZlibAllocator allocator = allocatorForNewStream();
    stream.zalloc = allocator.allocate;
    stream.zfree = allocator.release;
    stream.opaque = allocator.opaque;
    // The underscore function is called directly so that InterfaceVersion is passed instead of the
    // ZLIB_VERSION of the header; zlib also compares the structure size.
    const int32_t answer =
        startAnswer(deflateInit_(&stream, level, InterfaceVersion, static_cast<int>(sizeof(z_stream))));
    if (answer == ZlibAnswer::Ok)
        m_kind = Kind::Deflate;
    return answer;
}

int32_t ZlibStream::startInflate()
{
    if (isStarted())
        return ZlibAnswer::Error;
    if (!m_state) {
        m_state.reset(new (std::nothrow) State);
        if (!m_state)
            return ZlibAnswer::NoMemory;
    }
    z_stream& stream = m_state->stream;
    stream = z_stream{};
    const ZlibAllocator allocator = allocatorForNewStream();
    stream.zalloc = allocator.allocate;
    stream.zfree = allocator.release;
    stream.opaque = allocator.opaque;
    const int32_t answer = startAnswer(inflateInit_(&stream, InterfaceVersion, static_cast<int>(sizeof(z_stream))));
    // Set only on success: after a failed init there is no zlib state to end.
    if (answer == ZlibAnswer::Ok)
        m_kind = Kind::Inflate;
    return answer;
}

void ZlibStream::setInput(const uint8_t* bytes, uint32_t count)
{
    if (!isStarted())
        return;
    // zlib never writes through next_in; its type predates const.
    m_state->stream.next_in = const_cast<Bytef*>(bytes);
    m_state->stream.avail_in = count;
}

void ZlibStream::setOutput(uint8_t* room, uint32_t count)
{
    if (!isStarted())
        return;
    m_state->stream.next_out = room;
    m_state->stream.avail_out = count;
}

uint32_t ZlibStream::availableInput() const
{
    return isStarted() ? m_state->stream.avail_in : 0;
}

uint32_t ZlibStream::availableOutput() const
{
    return isStarted() ? m_state->stream.avail_out : 0;
}

int32_t ZlibStream::deflateStep(bool finish)
{
    if (m_kind != Kind::Deflate)
        return ZlibAnswer::Error;
    // Once finish is true, the caller repeats the step with fresh room until StreamEnd.
    switch (deflate(&m_state->stream, finish ? Z_FINISH : Z_NO_FLUSH)) {
    case Z_OK:
    case Z_BUF_ERROR: // no progress possible: the caller gives input or room
        return ZlibAnswer::Ok;
    case Z_STREAM_END:
        return ZlibAnswer::StreamEnd;
    default:
        return ZlibAnswer::Error;
    }
}

int32_t ZlibStream::inflateStep()
{
    if (m_kind != Kind::Inflate)
        return ZlibAnswer::Error;
    switch (inflate(&m_state->stream, Z_NO_FLUSH)) {
    case Z_OK:
    case Z_BUF_ERROR:
        return ZlibAnswer::Ok;
    case Z_STREAM_END:
        return ZlibAnswer::StreamEnd;
    case Z_DATA_ERROR:
    case Z_NEED_DICT: // the engine never deflates with a preset dictionary
        return ZlibAnswer::DataError;
    case Z_MEM_ERROR:
        return ZlibAnswer::NoMemory;
    default:
        return ZlibAnswer::Error;
    }
}

int32_t ZlibStream::endDeflate()
{
    if (m_kind != Kind::Deflate)
        return ZlibAnswer::Error;
    // Cleared first, so the stream counts as ended even when deflateEnd reports unfinished data.
    m_kind = Kind::None;
    return deflateEnd(&m_state->stream) == Z_OK ? ZlibAnswer::Ok : ZlibAnswer::Error;
}

int32_t ZlibStream::endInflate()
{
    if (m_kind != Kind::Inflate)
        return ZlibAnswer::Error;
    m_kind = Kind::None;
    return inflateEnd(&m_state->stream) == Z_OK ? ZlibAnswer::Ok : ZlibAnswer::Error;
}

void ZlibStream::end()
{
    if (m_kind == Kind::Deflate)
        endDeflate();
    else if (m_kind == Kind::Inflate)
        endInflate();
}

uint32_t ZlibStream::totalInput() const
{
    // Reads the kept record without asking isStarted, so the count outlives the end of the stream
    // until the next start clears it.
    return m_state ? static_cast<uint32_t>(m_state->stream.total_in) : 0;
}

uint32_t ZlibStream::totalOutput() const
{
    return m_state ? static_cast<uint32_t>(m_state->stream.total_out) : 0;
}
