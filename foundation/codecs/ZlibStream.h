#pragma once
// The engine's thin layer over zlib: one deflate or inflate stream in the
// zlib format (RFC 1950) with zlib's default window and memory settings,
// over caller buffers. Answers are small numbers instead of zlib's codes so
// that callers map them to status codes in one place.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ZlibAnswer {
constexpr int32_t Ok = 0;        // started, or a step with more to do
constexpr int32_t StreamEnd = 1; // a step that reached the end of the stream
constexpr int32_t Error = 2;     // any other zlib failure
constexpr int32_t NoMemory = 3;  // zlib could not allocate its state or window
// An inflate step over bytes that are no valid zlib stream (bad header,
// bad block, wrong check value, a preset dictionary asked for).
constexpr int32_t DataError = 4;
} // namespace ZlibAnswer

// The memory functions zlib is started with, a seam for out-of-memory
// tests; each stream keeps the pair it was started with.
struct ZlibAllocator {
    void* (*allocate)(void* opaque, uint32_t items, uint32_t size) = nullptr;
    void (*release)(void* opaque, void* address) = nullptr;
    void* opaque = nullptr;
};
// Makes `allocator` the one later streams start with; a pair with a null
// function restores zlib's own. Returns the previous allocator.
ZlibAllocator SetZlibAllocator(const ZlibAllocator& allocator);

class ZlibStream {
public:
    // The interface version the engine starts its streams with; zlib
    // accepts it from every release of the same major version.
    static constexpr const char* InterfaceVersion = "1.1.3";

    ZlibStream();
    // Ends a stream that is still started.
    ~ZlibStream();
    ZlibStream(const ZlibStream&) = delete;
    ZlibStream& operator=(const ZlibStream&) = delete;

    // Start a stream: Ok, Error (a level outside -1 to 9, a version zlib
    // does not accept, a stream already started) or NoMemory. The stream's
    // record is allocated at the first start and kept for the next.
    [[nodiscard]] int32_t startDeflate(int32_t level);
    [[nodiscard]] int32_t startInflate();

    // The bytes the next step reads and the room it writes into; both must
    // stay valid until the step has run.
    // Nothing while no stream is started.
    void setInput(const uint8_t* bytes, uint32_t count);
    void setOutput(uint8_t* room, uint32_t count);
    uint32_t availableInput() const;
    uint32_t availableOutput() const;

    // One step over the caller buffers: Ok, StreamEnd or Error; inflate
    // also answers NoMemory and DataError. Ok with neither input used nor
    // output made means the step needs more input or more room.
    [[nodiscard]] int32_t deflateStep(bool finish);
    [[nodiscard]] int32_t inflateStep();

    // End the started stream: Ok, or Error when zlib reports a failure
    // (deflate ended while still taking input) or nothing was started. The
    // stream can then be started again.
    int32_t endDeflate();
    int32_t endInflate();
    // Ends whatever is started; nothing when nothing is.
    void end();

    bool isStarted() const { return m_kind != Kind::None; }
    // Bytes read and written since the stream started.
    uint32_t totalInput() const;
    uint32_t totalOutput() const;

private:
    enum class Kind { None, Deflate, Inflate };
    struct State;

    std::unique_ptr<State> m_state;
    Kind m_kind = Kind::None;
};
