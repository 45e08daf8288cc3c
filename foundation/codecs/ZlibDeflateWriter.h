#pragma once
// Deflates bytes handed to it piece by piece and appends the result to a
// file, in the compressed form of CSZCompressor: the zlib format of deflate
// level 3 with zlib's default window and memory settings, enciphered on
// request as one continuous AES-128 CFB stream (128-bit segments). The
// bytes written depend only on the bytes given, never on how they were
// split into pieces.
//
// The destination receives the output in chunks of up to
// CSZCompressor::BufferSize bytes, each as it fills.
#include "foundation/codecs/ZlibStream.h"

#include <cstdint>
#include <memory>

class CFBCipherStream;
class CSFileBase;
class RijndaelEncryption;

class ZlibDeflateWriter {
public:
    static constexpr uint32_t KeyLength = 16;

    ZlibDeflateWriter();
    // Ends the stream when it is still started; nothing more is written.
    ~ZlibDeflateWriter();
    ZlibDeflateWriter(const ZlibDeflateWriter&) = delete;
    ZlibDeflateWriter& operator=(const ZlibDeflateWriter&) = delete;

    // Starts a stream written at the destination's position; `destination`
    // (not owned) must outlive the stream. With `key` and `initialVector`
    // (16 bytes each) the output is enciphered, without them (both null) it
    // is not. 14596 "Not supported." without a destination, with only one of
    // key and vector, or when a stream is started; 14594 "Memory full." when
    // the buffer, the cipher or the zlib stream cannot be had.
    [[nodiscard]] uint32_t start(CSFileBase* destination, const uint8_t* key, const uint8_t* initialVector);
    // Deflates `count` bytes. 14596 outside a started stream, 14594 for a
    // zlib failure, a file's status as it is; any failure ends the stream.
    [[nodiscard]] uint32_t write(const uint8_t* bytes, uint32_t count);
    // Ends the zlib stream, writes what is left and ends the stream;
    // `compressedSize` receives the bytes written since start. Statuses as
    // write.
    [[nodiscard]] uint32_t finish(uint32_t& compressedSize);
    // Ends the stream without writing anything more.
    void abandon();

    bool isStarted() const { return m_stream.isStarted(); }

private:
    // Enciphers and writes the first `count` bytes of the output buffer and
    // gives the stream the whole buffer again.
    [[nodiscard]] uint32_t writeOutput(uint32_t count);
    // Abandons the stream and returns `status`.
    uint32_t fail(uint32_t status);

    CSFileBase* m_destination = nullptr;
    ZlibStream m_stream;
    std::unique_ptr<uint8_t[]> m_output;
    std::unique_ptr<RijndaelEncryption> m_cipher;
    std::unique_ptr<CFBCipherStream> m_encryptor;
};
