#pragma once
// A file buffer that either compresses a whole temporary file into a
// destination file, or serves as a readable, seekable file whose content is
// the inflated form of a compressed range of another file. The compressed
// form is that of CSZCompressor: the zlib format of deflate level 3, when
// asked enciphered as one continuous AES-128 CFB stream.
//
// The buffer part stands over the input file: the uncompressed temporary
// file when compressing, the compressed file when reading. One object serves
// one compression or one read session.
#include "foundation/files/CSFileBuffer.h"
#include "foundation/codecs/ZlibStream.h"

#include <array>
#include <cstdint>
#include <memory>

class CFBCipherStream;
class RijndaelEncryption;

class CSZFileBufferCompressor : public CSFileBuffer {
    DECLARE_DYNAMIC(CSZFileBufferCompressor)
public:
    static constexpr uint32_t KeyLength = 16;
    // The inflated bytes kept at the start of the output buffer at each
    // refill, so that a seek back of up to this many bytes stays in memory.
    static constexpr uint32_t KeptBytes = 100;

    // For compressing `temporaryFile` into `destination`; neither is owned.
    CSZFileBufferCompressor(CSFileBase* temporaryFile, CSFileBase* destination);
    // For reading the compressed range of `compressedFile` (not owned) that
    // starts at `startOffset` and runs to the end of its zlib stream. (A
    // literal offset 0 is written uint32_t{0}, not to read as a null file.)
    CSZFileBufferCompressor(CSFileBase* compressedFile, uint32_t startOffset);
    // Ends the zlib stream when it is still open.
    ~CSZFileBufferCompressor() override;

    // Compresses the whole temporary file and appends the result to the end
    // of the destination; `compressedSize` receives the bytes appended.
    // `key` and `initialVector` are needed only with `encipher`. 14596 "Not
    // supported." without both files (or a key when enciphering), 14594
    // "Memory full." for a buffer or zlib failure or a temporary file that
    // gives fewer or more bytes than its length; file statuses as they are.
    [[nodiscard]] uint32_t compressInto(uint32_t& compressedSize, bool encipher, const uint8_t* key,
        const uint8_t* initialVector);

    // Starts a read session at the start offset. Call setKeys after it when
    // the range is enciphered. 14596 for an object made for compressing,
    // 14594 when the buffers or the stream cannot be had.
    [[nodiscard]] uint32_t openForReading();
    // Takes the 16-byte key and initialisation vector and builds the key
    // schedule and the CFB decryptor; deciphering starts at
    // the first compressed byte not yet read. 14594 when they cannot be
    // built, 14596 for a null key or vector.
    [[nodiscard]] uint32_t setKeys(const uint8_t* key, const uint8_t* initialVector);

    // Reading: inflated bytes, fewer than asked only at the end of the
    // content. 14570 "The compressed data is damaged." for a range that is
    // damaged, cut off or enciphered under another key, 14594 for a zlib
    // failure, 14596 outside a read session. Any failure ends the session.
    // Compressing: the temporary file's bytes.
    [[nodiscard]] uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override;
    // Compressing: into the temporary file. Reading: 14593 "Not
    // implemented.", so the compressed file is never written over.
    [[nodiscard]] uint32_t write(const void* buffer, uint32_t count) override;
    // Moves `count` inflated bytes forward, stopping at the end of the
    // content; statuses as read.
    [[nodiscard]] uint32_t skip(uint32_t count);
    // Within the inflated content, from the start or the current position;
    // a target past the end stops at the end. A target before the output
    // buffer inflates again from the start of the range. 14593 "Not
    // implemented." from the end or while compressing; 14538 "Invalid seek
    // address." before the start; statuses as read.
    [[nodiscard]] uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) override;
    // Reading: the inflated offset of the output buffer plus the cursor.
    uint32_t getPosition() override;

    // End the zlib stream and release the buffers. 14594 when zlib reports
    // a failure at the end (a compression that was not finished); 0 when
    // nothing is open.
    [[nodiscard]] uint32_t endCompression();
    [[nodiscard]] uint32_t endReading();

private:
    bool isCompressing() const { return m_destination != nullptr; }
    // Keeps the last KeptBytes of the output buffer at its start and
    // inflates into the rest.
    [[nodiscard]] uint32_t refillOutput();
    // Inflates into `room` until it is full or the stream ends; `made`
    // receives the bytes inflated. Any failure ends the session.
    [[nodiscard]] uint32_t inflateInto(uint8_t* room, uint32_t size, uint32_t& made);
    // A read of a buffer's worth or more while the buffer is used up:
    // inflates straight into the caller's `out`, which saves copying every
    // byte once more, and keeps its last KeptBytes in the buffer as a refill
    // would.
    [[nodiscard]] uint32_t inflateStraightInto(uint8_t* out, uint32_t count, uint32_t& made);
    // Starts inflation afresh at the start offset, deciphering from the
    // initialisation vector again.
    [[nodiscard]] uint32_t restartReading();
    // A fresh decryptor from the key and vector, when keys are set.
    [[nodiscard]] uint32_t restartDecryption();
    // Ends the session after a failure and returns `status`.
    uint32_t failReading(uint32_t status);
    uint32_t failCompression(uint32_t status);
    void releaseBuffers();

    CSFileBase* m_destination = nullptr;
    // The inflated offset of the output buffer's first byte; when
    // compressing, the destination position where the output began.
    uint32_t m_outputOffset = 0;
    std::unique_ptr<uint8_t[]> m_output;
    uint32_t m_outputSize = 0;
    uint32_t m_outputCursor = 0;
    uint32_t m_outputCount = 0;
    uint32_t m_startOffset = 0;
    ZlibStream m_stream;
    std::array<uint8_t, KeyLength> m_key{};
    std::array<uint8_t, KeyLength> m_initialVector{};
    std::unique_ptr<RijndaelEncryption> m_cipher;
    std::unique_ptr<CFBCipherStream> m_decryptor;
    // The bytes taken from the buffer part for one deflate or inflate
    // step; compressed bytes are deciphered here, so the buffer part keeps
    // the file's own bytes and a restart can read them again.
    std::unique_ptr<uint8_t[]> m_input;
    uint32_t m_inputSize = 0;
    bool m_reading = false;
    bool m_streamEnded = false;
};
