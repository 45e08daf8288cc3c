#pragma once
// Compresses one file object into another with the implode library, or
// expands one into another, reporting progress to a status sink. The
// compressed form is the library's (binary mode, 4096-byte dictionary).
//
// Every operation answers a boolean: false when the library cannot be
// loaded, a buffer cannot be had (then "Memory full." is the current
// error), the library fails, a file operation fails, or an expansion would
// pass the ImplodeLimits. A failed compress takes back what it wrote to the
// destination.
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>

class CSFastStreamOutput;
class CSFileBase;
class CSStatusSink;

// The buffers the implode operations share, one process-wide group,
// allocated on first need and kept until shut-down.
class CSCompressorBufferGroup {
public:
    static constexpr uint32_t IOBufferSize = 65280;

    static CSCompressorBufferGroup& instance();

    // Allocates what is missing; false (with "Memory full." as the current
    // error) when a buffer cannot be had.
    bool ensureImplodeBuffers();
    bool ensureExplodeBuffers();
    void release();

    std::unique_ptr<char[]> explodeWork;
    std::unique_ptr<char[]> implodeWork;
    std::unique_ptr<uint8_t[]> input;
    std::unique_ptr<uint8_t[]> output;
};

class CSCompressor : public CSObject {
    DECLARE_DYNAMIC(CSCompressor)
public:
    static constexpr uint32_t DictionarySize = 4096;
    // The least time between two progress reports.
    static constexpr uint32_t ProgressInterval = 500;

    // The files (not owned, or null) must outlive the compressor; the sink
    // (or null) receives progress with `progressContext` and is held with a
    // reference.
    CSCompressor(CSFileBase* source, CSFileBase* destination, CSStatusSink* statusSink, uint32_t progressContext);
    ~CSCompressor() override;
    CSCompressor(const CSCompressor&) = delete;
    CSCompressor& operator=(const CSCompressor&) = delete;

    // Implodes the source from its position to its end and writes the
    // result at the destination's position. Files given here replace those
    // of the construction.
    virtual bool compress(CSFileBase* source, CSFileBase* destination);
    // Explodes the source from its position and appends the bytes to the
    // destination through a stream writer that reserves `outputContext`
    // bytes and, with `outputOption`, grows the file in 0x20000-byte steps.
    virtual bool decompress(CSFileBase* source, CSFileBase* destination, bool outputOption, uint32_t outputContext);
    // The source's length, 0 without a source.
    virtual uint32_t getSourceLength();
    virtual uint32_t resetBuffers();
    // Copies into the output buffer; the caller keeps to its room.
    virtual void appendOutput(const uint8_t* bytes, uint32_t count);
    // Takes what is asked, or what the input buffer holds; -1 without the
    // buffer group.
    virtual int32_t takeInput(uint8_t* buffer, uint32_t count);
    // Writes the pending output to the destination; true when there was
    // nothing to write.
    virtual bool flushOutput();
    // Reads up to a buffer of the source when the input buffer is empty.
    virtual void fillInput();
    virtual bool hasSource();
    virtual bool hasDestination();

    // The bytes an expansion has produced so far.
    uint32_t getExplodedLength() const { return m_explodedLength; }

protected:
    CSFileBase* m_source;
    CSFileBase* m_destination;
    uint32_t m_inputCursor = 0;
    uint32_t m_inputAvailable = 0;
    uint32_t m_outputPending = 0;
    CSStatusSink* m_statusSink;
    uint32_t m_total = 0;
    uint32_t m_consumed = 0;
    uint32_t m_lastProgressTime = 0;
    uint32_t m_currentTime = 0;
    uint32_t m_progressContext;
    CSFastStreamOutput* m_streamOutput = nullptr;

private:
    static uint32_t readCallback(char* buffer, uint32_t* size, void* parameter);
    static uint32_t writeCallback(char* buffer, uint32_t* size, void* parameter);
    uint32_t read(uint8_t* buffer, uint32_t size);
    uint32_t write(const uint8_t* buffer, uint32_t size);
    void reportProgress(uint32_t count);

    uint32_t m_explodedLength = 0;
    // A read or write of a file failed during the library's call.
    bool m_fileFailed = false;
};
