#pragma once
// Compresses a range of one file object into another, or inflates one into
// another, reporting progress to a status sink. The compressed form is the
// zlib format of deflate level 3 with zlib's default window and memory
// settings; when enciphering is asked for, every byte of that stream is
// enciphered as one continuous AES-128 CFB stream (128-bit segments) under
// the caller's 16-byte key and 16-byte initialisation vector. Nothing of
// the engine's own surrounds it.
//
// Each call builds and releases its own zlib stream, buffers and cipher
// objects; an object is used by one thread at a time. Subclasses that
// compress from memory replace getTotal to isCancelled.
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSFileBase;
class CSStatusSink;

class CSZCompressor : public CSObject {
    DECLARE_DYNAMIC(CSZCompressor)
public:
    // Every chunk read, and every buffer of compressing, stays under the
    // 64 KB that 16-bit chunk counts allow.
    static constexpr uint32_t BufferSize = 64512;
    // Inflating writes in larger pieces: each inflate step copies the last
    // 32 KB it made into zlib's window, which costs half again over a piece
    // of BufferSize and little over one of a megabyte.
    static constexpr uint32_t InflateBufferSize = 16 * BufferSize;
    static constexpr int32_t CompressionLevel = 3;
    // The least time between two progress reports.
    static constexpr uint32_t ProgressInterval = 500;

    // `statusSink` (or null) receives progress with `progressContext`; the
    // compressor holds a reference to it while it lives.
    CSZCompressor(CSStatusSink* statusSink, uint32_t progressContext);
    ~CSZCompressor() override;
    CSZCompressor(const CSZCompressor&) = delete;
    CSZCompressor& operator=(const CSZCompressor&) = delete;

    // Compresses `sourceLength` bytes of `source` from `sourceOffset` and
    // appends the result at the destination's position; without a source
    // the total is getSourceLength and readSource, handed `callerData`,
    // supplies the bytes. `compressedSize` receives the bytes appended.
    // `key` and `initialVector` (16 bytes each) are needed only with
    // `encipher`. Statuses: 14596 "Not supported." without a destination, or
    // for enciphering without a key; 14594 "Memory full." for a buffer,
    // zlib failure or a source that gives fewer or more bytes than the
    // total; a file's status as it is.
    [[nodiscard]] virtual uint32_t compress(CSFileBase* source, uint32_t sourceOffset, uint32_t sourceLength,
        CSFileBase* destination, uint32_t& compressedSize, void* callerData, const uint8_t* key,
        const uint8_t* initialVector, bool encipher);
    // Inflates `compressedLength` bytes of `source` from `sourceOffset`
    // (deciphered first with `decipher`) and appends the result to the end
    // of `destination`, written through a stream writer that pre-extends
    // the file by 0x20000-byte steps when `outputOption` is set and reserves
    // `outputContext` bytes from the start; without either, a destination
    // held in memory takes the bytes in place, inflated straight into it. `inflatedSize` receives the
    // bytes appended. Statuses as compress, plus 14597 "User cancelled."
    // when isCancelled answers true before a step (the output of the steps
    // before stays appended) and 14570 "The compressed data is damaged."
    // for a range that is no complete zlib stream (damaged, truncated,
    // enciphered under another key).
    [[nodiscard]] virtual uint32_t decompress(CSFileBase* source, uint32_t sourceOffset, uint32_t compressedLength,
        CSFileBase* destination, uint32_t& inflatedSize, bool outputOption, uint32_t outputContext, bool decipher,
        const uint8_t* key, const uint8_t* initialVector);
    // The most bytes a decompress may append (0: no limit); a stream that
    // inflates to more is damaged (14570), which keeps a reader that knows
    // the inflated size from filling its disk with a forged stream.
    void setOutputLimit(uint32_t limit) { m_outputLimit = limit; }
    // The input bytes to process in the current call.
    virtual uint32_t getTotal() const;
    // The input bytes processed so far in the current call.
    virtual uint32_t getDone() const;
    // The source file's length, 0 without a source.
    virtual uint32_t getSourceLength();
    virtual bool hasSource() const;
    virtual bool hasDestination() const;
    // The next `count` (at most 65535) input bytes into `buffer`; answers
    // the number read, 0 on failure.
    virtual uint32_t readSource(uint8_t* buffer, uint16_t count, void* callerData);
    // Asked before each inflate step; false by default.
    virtual bool isCancelled();

protected:
    CSFileBase* m_source = nullptr;
    CSFileBase* m_destination = nullptr;
    uint32_t m_total = 0;
    uint32_t m_done = 0;
    CSStatusSink* m_statusSink = nullptr;
    // Milliseconds since system start.
    uint32_t m_lastReportTime = 0;
    uint32_t m_currentTime = 0;
    uint32_t m_progressContext = 0;
    uint32_t m_outputLimit = 0;

private:
    // Counts a chunk read and, at most once every ProgressInterval, reports
    // the progress to the status sink.
    void noteChunk(uint32_t count);
};
