#pragma once
// Shared by the compressor tests: report-like and random bytes, memory files
// holding them, an inflater that knows nothing of the engine, a file that
// counts and fails its transfers, and a zlib allocator that runs out.
#include "foundation/codecs/CFBCipherStream.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/codecs/Rijndael.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/codecs/ZlibStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace deflatetest {

using Bytes = std::vector<uint8_t>;

inline const uint8_t Key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf,
    0x4f, 0x3c};
inline const uint8_t InitialVector[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b,
    0x0c, 0x0d, 0x0e, 0x0f};
inline const uint8_t OtherKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09,
    0xcf, 0x4f, 0x3d};

// Lines of a printed report: repeated words and changing numbers, as the
// engine's saved records and report bodies look.
inline Bytes reportLikeBytes(size_t size)
{
    static const char* const regions[] = {"North", "South", "East", "West", "Central"};
    Bytes bytes;
    bytes.reserve(size + 128);
    uint32_t state = 12345;
    for (uint32_t line = 0; bytes.size() < size; ++line) {
        state = state * 1103515245 + 12345;
        char text[128];
        const int length = std::snprintf(text, sizeof text, "%06u  Customer %05u  %-8s  Order %07u  Amount %9.2f\r\n",
            line, (state >> 8) % 5000, regions[(state >> 20) % 5], line * 7 + 1000, ((state >> 4) % 100000) / 100.0);
        bytes.insert(bytes.end(), text, text + length);
    }
    bytes.resize(size);
    return bytes;
}

// Bytes that deflate cannot shrink, so the compressed form is as long as
// the input.
inline Bytes randomBytes(size_t size, uint32_t seed = 0x9E3779B9)
{
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525 + 1013904223;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

inline std::unique_ptr<CSMemFile> memoryFile(const Bytes& bytes = {})
{
    auto file = std::make_unique<CSMemFile>(1 << 16);
    if (!bytes.empty()) {
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    return file;
}

inline Bytes contentOf(CSMemFile& file)
{
    const BYTE* data = file.data();
    return data ? Bytes(data, data + file.getLength()) : Bytes();
}

inline Bytes concat(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline Bytes cfb(const Bytes& bytes, const uint8_t* key, const uint8_t* initialVector, bool encipher)
{
    RijndaelEncryption cipher(key, 16);
    CFBCipherStream stream(cipher, initialVector, 16);
    Bytes out(bytes.size());
    if (encipher)
        stream.encrypt(out.data(), bytes.data(), bytes.size());
    else
        stream.decrypt(out.data(), bytes.data(), bytes.size());
    return out;
}

// Inflates a zlib stream with zlib's own one-call inflater; fails the test
// unless it gives exactly `expectedSize` bytes.
inline Bytes independentInflate(const Bytes& compressed, size_t expectedSize)
{
    Bytes out(expectedSize + 1);
    uLongf length = static_cast<uLongf>(out.size());
    const int result = uncompress(out.data(), &length, compressed.data(), static_cast<uLong>(compressed.size()));
    EXPECT_EQ(result, Z_OK);
    EXPECT_EQ(length, expectedSize);
    out.resize(result == Z_OK ? length : 0);
    return out;
}

// zlib at level 3 in one call, the peer our output is compared with.
inline Bytes zlibLevel3(const Bytes& plain)
{
    Bytes out(compressBound(static_cast<uLong>(plain.size())));
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(compress2(out.data(), &length, plain.data(), static_cast<uLong>(plain.size()), 3), Z_OK);
    out.resize(length);
    return out;
}

// A file over another that counts reads and can fail its writes.
class ProbeFile : public CSFileBase {
public:
    explicit ProbeFile(CSFileBase& inner) : m_inner(inner) {}

    uint32_t reads = 0;
    // Writes after this many fail with 14542 "Disk full.".
    uint32_t writesAllowed = 0xFFFFFFFF;

    uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override
    {
        ++reads;
        return m_inner.read(buffer, count, countRead);
    }
    uint32_t write(const void* buffer, uint32_t count) override
    {
        if (writesAllowed == 0)
            return ReportError(Status::FileExceptionBase + CFileException::diskFull);
        --writesAllowed;
        return m_inner.write(buffer, count);
    }
    uint32_t close() override { return m_inner.close(); }
    uint32_t abort() override { return m_inner.abort(); }
    uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) override
    {
        return m_inner.seek(offset, origin, newPosition);
    }
    uint32_t seekToBegin() override { return m_inner.seekToBegin(); }
    uint32_t seekToEnd(uint32_t& length) override { return m_inner.seekToEnd(length); }
    uint32_t getPosition() override { return m_inner.getPosition(); }
    uint32_t getLength() override { return m_inner.getLength(); }
    uint32_t setLength(uint32_t length) override { return m_inner.setLength(length); }
    CFile* getFileObject() override { return m_inner.getFileObject(); }
    bool isOpen() override { return m_inner.isOpen(); }

private:
    CSFileBase& m_inner;
};

// While it lives, zlib streams that start get memory for only the first
// `allowed` allocations.
class ZlibMemoryLimit {
public:
    explicit ZlibMemoryLimit(int allowed) : m_allowed(allowed)
    {
        ZlibAllocator limited;
        limited.allocate = &ZlibMemoryLimit::allocate;
        limited.release = &ZlibMemoryLimit::release;
        limited.opaque = this;
        m_previous = SetZlibAllocator(limited);
    }
    ~ZlibMemoryLimit() { SetZlibAllocator(m_previous); }
    ZlibMemoryLimit(const ZlibMemoryLimit&) = delete;
    ZlibMemoryLimit& operator=(const ZlibMemoryLimit&) = delete;

    int refused() const { return m_refused; }

private:
    static void* allocate(void* opaque, uint32_t items, uint32_t size)
    {
        auto* limit = static_cast<ZlibMemoryLimit*>(opaque);
        if (limit->m_allowed <= 0) {
            ++limit->m_refused;
            return nullptr;
        }
        --limit->m_allowed;
        return std::calloc(items, size);
    }
    static void release(void*, void* address) { std::free(address); }

    int m_allowed;
    int m_refused = 0;
    ZlibAllocator m_previous;
};

// The shown text of the thread's current error.
inline std::u16string currentErrorText()
{
    CString text;
    static_cast<void>(GetErrorMessage(GetCurrentError(), text));
    return std::u16string(text.view());
}

inline uint32_t currentErrorCode()
{
    return GetCurrentError().getCode();
}

} // namespace deflatetest
