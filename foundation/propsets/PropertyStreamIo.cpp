/*
 * Moves integers, GUIDs and raw bytes between memory and a COM stream, and converts texts between
 * a code page and UTF-16. Integers are built and split byte by byte, so the stored order does not
 * depend on the processor. The integer and GUID calls end in readBytes or writeBytes, where a
 * short transfer becomes false. After a failure the stream may stand in the middle of a value, as
 * nothing here steps it back.
 */
#include "foundation/propsets/PropertyStreamIo.h"

#include "platform/nls/CodePages.h"

#include <cstring>
#include <vector>

namespace PropertyStreamIo {

bool seekTo(IStream* stream, uint64_t target)
{
    // The stream takes a signed offset, so a larger target would turn negative.
    if (target > static_cast<uint64_t>(INT64_MAX))
        return false;
    LARGE_INTEGER move;
    move.QuadPart = static_cast<LONGLONG>(target);
    return SUCCEEDED(stream->Seek(move, STREAM_SEEK_SET, nullptr));
}

bool position(IStream* stream, uint64_t& result)
{
    ULARGE_INTEGER now;
    if (FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &now)))
        return false;
    result = now.QuadPart;
    return true;
}

bool length(IStream* stream, uint64_t& result)
{
    // The present position is kept and restored, so asking for the length does not disturb a
    // transfer in progress. If the way back fails the answer is false, although result is already
    // set.
    uint64_t current = 0;
    ULARGE_INTEGER end;
    if (!position(stream, current) || FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end)))
        return false;
    result = end.QuadPart;
    return seekTo(stream, current);
}

bool readBytes(IStream* stream, void* bytes, uint32_t count)
{
    // Nothing to read succeeds without touching the stream or the pointer.
    if (count == 0)
        return true;
    ULONG done = 0;
    return SUCCEEDED(stream->Read(bytes, count, &done)) && done == count;
}

bool readU16(IStream* stream, uint16_t& value)
{
    uint8_t bytes[2];
    if (!readBytes(stream, bytes, 2))
        return false;
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool readU32(IStream* stream, uint32_t& value)
{
    uint8_t bytes[4];
    if (!readBytes(stream, bytes, 4))
        return false;
    // Each byte is widened to 32 unsigned bits before its shift; as an int, a top byte of 0x80 or
    // more would reach the sign bit.
    value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

bool readGuid(IStream* stream, GUID& value)
{
    // The first three members are little-endian integers and the last is eight plain bytes. A
    // failure part-way leaves the earlier members already changed.
    return readU32(stream, value.Data1) && readU16(stream, value.Data2) && readU16(stream, value.Data3)
        && readBytes(stream, value.Data4, 8);
}

bool writeBytes(IStream* stream, const void* bytes, uint32_t count)
{
    if (count == 0)
        return true;
    ULONG done = 0;
    return SUCCEEDED(stream->Write(bytes, count, &done)) && done == count;
}

bool writeU16(IStream* stream, uint16_t value)
{
    uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return writeBytes(stream, bytes, 2);
}

bool writeU32(IStream* stream, uint32_t value)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return writeBytes(stream, bytes, 4);
}

bool writeGuid(IStream* stream, const GUID& value)
{
    return writeU32(stream, value.Data1) && writeU16(stream, value.Data2) && writeU16(stream, value.Data3)
        && writeBytes(stream, value.Data4, 8);
}

bool writePadding(IStream* stream, uint64_t written)
{
    static const uint8_t zeros[4] = {};
    // The outer remainder turns a full 4 into 0: 10 bytes written need 2 zeros, 12 need none.
    return writeBytes(stream, zeros, static_cast<uint32_t>((4 - written % 4) % 4));
}

CString wideFromAnsi(const char* bytes, uint32_t count)
{
    return wideFromCodePage(CP_ACP, bytes, count);
}

CString wideFromCodePage(UINT codePage, const char* bytes, uint32_t count)
{
    // memchr is not called for a count of 0, so bytes may then be null.
    const void* zero = count ? std::memchr(bytes, 0, count) : nullptr;
    // A count above INT_MAX without a zero byte turns negative here and is caught by the next test
    // as an empty text.
    int length = zero ? static_cast<int>(static_cast<const char*>(zero) - bytes) : static_cast<int>(count);
    if (length <= 0)
        return CString();
    // The first call only measures; the second converts into a buffer of exactly that size.
    int needed = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    if (needed <= 0)
        return CString();
    std::vector<char16_t> wide(static_cast<size_t>(needed));
    int done = MultiByteToWideChar(codePage, 0, bytes, length, wide.data(), needed);
    return CString(wide.data(), done > 0 ? done : 0);
}

std::string ansiFromWide(const CString& text)
{
    std::string result;
    int length = text.GetLength();
    if (length > 0) {
        const char16_t* units = static_cast<const char16_t*>(text);
        int needed = WideCharToMultiByte(CP_ACP, 0, units, length, nullptr, 0, nullptr, nullptr);
        if (needed > 0) {
            result.resize(static_cast<size_t>(needed));
            int done = WideCharToMultiByte(CP_ACP, 0, units, length, result.data(), needed, nullptr, nullptr);
            result.resize(static_cast<size_t>(done > 0 ? done : 0));
        }
    }
    // The terminator is part of the string's size, so two ANSI characters give a size of 3. An
    // empty text, or one that cannot be converted, gives a single zero byte.
    result.push_back('\0');
    return result;
}

} // namespace PropertyStreamIo
