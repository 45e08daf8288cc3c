#pragma once
// Compresses saved-record batches, memo batches, spilled fields, a caller's
// buffer or a stream into saved data, and counts progress over a whole save.
//
// The framing and the cipher are the foundation compressor's: a zlib stream
// (deflate level 3), every byte of it enciphered as one AES-128 CFB stream
// with 128-bit feedback segments. A batch's key is the document's saved-data
// key; its initialisation vector is the batch's four describing values
// (capacity, count, full item size, batch number), each 32-bit
// little-endian, in that order. A buffer uses the engine's built-in
// saved-data key and vector (GetSavedDataCipherSettings).
#include "data/saved/SRZCompressorState.h"
#include "foundation/codecs/CSZCompressor.h"

#include <cstdint>

class CSFileBase;
class CSStatusSink;
class SRBatch;

class SRZCompressor : public CSZCompressor {
    DECLARE_DYNAMIC(SRZCompressor)
public:
    // One job without progress.
    SRZCompressor();
    // A whole save of `total` bytes; `progress` (or null) hears the position
    // across every piece compressed by this object.
    SRZCompressor(CSStatusSink* progress, uint32_t total);

    // The job total when set, else the current call's.
    uint32_t getTotal() const override;
    // The current call's bytes plus those of the pieces before it.
    uint32_t getDone() const override;
    // The length of the current source: the batch's squeezed image, the
    // buffer, or the stream.
    uint32_t getSourceLength() override;
    // Reads the next piece of the source: across a batch's image, from the
    // buffer, or from the stream.
    uint32_t readSource(uint8_t* buffer, uint16_t count, void* callerData) override;
    // A stream, a buffer or a batch is set.
    bool hasSource() const override;
    bool hasDestination() const override;
    // Tells the progress sink the position, when there is one.
    virtual void progress();

    // Compresses `length` bytes of `buffer` at the position of `outStream`,
    // under the built-in saved-data key and vector.
    [[nodiscard]] uint32_t compressBuffer(const uint8_t* buffer, uint32_t length, CSFileBase* outStream,
        uint32_t& outLength);
    // The foundation's compress with every argument of the caller.
    [[nodiscard]] uint32_t compressStream(CSFileBase* source, uint32_t sourceOffset, uint32_t sourceLength,
        CSFileBase* outStream, uint32_t& outLength, const uint8_t* key, const uint8_t* initialVector, bool encipher);
    // Compresses the squeezed image of `batch` at the position of
    // `outStream` under the document's 16-byte saved-data `key` and the
    // batch's describing values.
    [[nodiscard]] uint32_t compressBatch(SRBatch* batch, CSFileBase* outStream, uint32_t& outLength,
        const uint8_t* key);
    // Counts `bytes` more as done before the current piece.
    void addDone(uint32_t bytes);

    // The sixteen bytes of a batch's initialisation vector.
    static void batchInitialVector(const SRBatch& batch, uint8_t vector[16]);

private:
    // Counts the call just ended as a piece done and reports the position.
    void endPiece();

    SRBatch* m_batch = nullptr;
    const uint8_t* m_buffer = nullptr;
    uint32_t m_bufferLength = 0;
    CSStatusSink* m_progress = nullptr;
    uint32_t m_jobTotal = 0;
    uint32_t m_doneBefore = 0;
    uint16_t m_sourceIsBatch = 0;
    SRZCompressorState m_state;
};
