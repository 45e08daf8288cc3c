// Deflate and inflate of 64 MiB of report-like text through CSZCompressor
// and CSZFileBufferCompressor against zlib called directly (compress2 at
// level 3, uncompress) on the same bytes, the two sides in turn through
// SideBySide. Both sides write into memory set aside before the clock
// starts, so that neither pays for growing its output.
//
// What each side made is checked by the other: after the clock stops, our
// deflated bytes are inflated by zlib and zlib's by our decompress, and a
// side's result is the text that came back, which must be the input; an
// inflating side's result is the text it made. The enciphered cases time
// the cipher on our side only, against zlib's plain work: the ratio shows
// what enciphering adds.
//
// deflate_bench [FILTER [ROUNDS]]: only the cases whose name holds FILTER,
// each over ROUNDS rounds (10 for deflating and 20 for inflating, which is
// shorter and so more easily disturbed).
#include "bench/SideBySide.h"
#include "foundation/codecs/CFBCipherStream.h"
#include "foundation/codecs/CSZCompressor.h"
#include "foundation/codecs/CSZFileBufferCompressor.h"
#include "foundation/codecs/Rijndael.h"
#include "foundation/files/CSMemFile.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using sidebyside::Stopwatch;

constexpr size_t PlainSize = size_t{64} << 20;
constexpr uint32_t FileGrowth = 16u << 20;

const uint8_t Key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f,
    0x3c};
const uint8_t InitialVector[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "deflate_bench: %s\n", what);
    std::exit(1);
}

// Lines of a printed report: repeated words and changing numbers.
const Bytes& plainText()
{
    static const Bytes plain = [] {
        static const char* const regions[] = {"North", "South", "East", "West", "Central"};
        Bytes bytes;
        bytes.reserve(PlainSize + 128);
        uint32_t state = 12345;
        for (uint32_t line = 0; bytes.size() < PlainSize; ++line) {
            state = state * 1103515245 + 12345;
            char text[128];
            const int length = std::snprintf(text, sizeof text,
                "%06u  Customer %05u  %-8s  Order %07u  Amount %9.2f\r\n", line, (state >> 8) % 5000,
                regions[(state >> 20) % 5], line * 7 + 1000, ((state >> 4) % 100000) / 100.0);
            bytes.insert(bytes.end(), text, text + length);
        }
        bytes.resize(PlainSize);
        return bytes;
    }();
    return plain;
}

std::unique_ptr<CSMemFile> fileWith(const Bytes& bytes)
{
    auto file = std::make_unique<CSMemFile>(FileGrowth);
    if (file->write(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0 || file->seekToBegin() != 0)
        fail("could not fill a memory file");
    return file;
}

// An empty memory file over `room`, which it cannot grow past.
void emptyOver(CSMemFile& file, Bytes& room)
{
    if (file.attach(room.data(), static_cast<UINT>(room.size()), 0) != 0 || file.setLength(0) != 0
        || file.seekToBegin() != 0)
        fail("could not prepare a destination");
}

Bytes contentsOf(CSMemFile& file)
{
    const BYTE* data = file.data();
    return data ? Bytes(data, data + file.getLength()) : Bytes();
}

uLongf zlibDeflate(const Bytes& plain, Bytes& room)
{
    uLongf length = static_cast<uLongf>(room.size());
    if (compress2(room.data(), &length, plain.data(), static_cast<uLong>(plain.size()), 3) != Z_OK)
        fail("compress2 failed");
    return length;
}

uLongf zlibInflate(const uint8_t* compressed, size_t size, Bytes& room)
{
    uLongf length = static_cast<uLongf>(room.size());
    if (uncompress(room.data(), &length, compressed, static_cast<uLong>(size)) != Z_OK)
        fail("uncompress failed");
    return length;
}

Bytes deciphered(const uint8_t* bytes, size_t count)
{
    Bytes plain(bytes, bytes + count);
    RijndaelEncryption cipher(Key, sizeof Key);
    CFBCipherStream stream(cipher, InitialVector, 0);
    stream.decryptInPlace(plain.data(), plain.size());
    return plain;
}

// Our decompress of a body, into a new vector.
Bytes oursInflated(const Bytes& body, bool decipher)
{
    auto source = fileWith(body);
    CSMemFile destination(FileGrowth);
    CSZCompressor compressor(nullptr, 0);
    uint32_t size = 0;
    if (compressor.decompress(source.get(), 0, static_cast<uint32_t>(body.size()), &destination, size, false, 0,
            decipher, Key, InitialVector)
        != 0)
        fail("decompress of the other side's bytes failed");
    return contentsOf(destination);
}

// What zlib inflates from our deflated bytes.
Bytes zlibInflated(const uint8_t* body, size_t size, bool decipher)
{
    Bytes room(PlainSize);
    const Bytes plainBody = decipher ? deciphered(body, size) : Bytes();
    const uLongf length =
        decipher ? zlibInflate(plainBody.data(), plainBody.size(), room) : zlibInflate(body, size, room);
    room.resize(length);
    return room;
}

const Bytes& zlibCompressed()
{
    static const Bytes compressed = [] {
        Bytes room(compressBound(static_cast<uLong>(PlainSize)));
        room.resize(zlibDeflate(plainText(), room));
        return room;
    }();
    return compressed;
}

// Our enciphered body of the text.
const Bytes& enciphered()
{
    static const Bytes body = [] {
        auto source = fileWith(plainText());
        CSMemFile destination(FileGrowth);
        CSZCompressor compressor(nullptr, 0);
        uint32_t size = 0;
        if (compressor.compress(source.get(), 0, static_cast<uint32_t>(PlainSize), &destination, size, nullptr, Key,
                InitialVector, true)
            != 0)
            fail("enciphered compression failed");
        return contentsOf(destination);
    }();
    return body;
}

// The text that came back, which must be the input.
Bytes checked(Bytes text)
{
    if (text != plainText())
        fail("a side's bytes did not inflate back to the input");
    return text;
}

class Cases {
public:
    Cases(const char* filter, int rounds) : m_filter(filter ? filter : ""), m_rounds(rounds) {}

    bool wanted(const std::string& name) const { return name.find(m_filter) != std::string::npos; }
    sidebyside::Case make(const std::string& name, int rounds) const
    {
        return {name, m_rounds > 0 ? m_rounds : rounds, 1};
    }

private:
    std::string m_filter;
    int m_rounds;
};

void compareDeflating(sidebyside::Comparison& deflating, const Cases& cases)
{
    const Bytes& plain = plainText();
    Bytes room(compressBound(static_cast<uLong>(PlainSize)) + 1024);
    Bytes peerRoom(room.size());
    // zlib's deflate, checked by our inflate.
    auto zlibSide = [&](Stopwatch& watch) {
        const uLongf length = zlibDeflate(plain, peerRoom);
        watch.stop();
        return checked(oursInflated(Bytes(peerRoom.begin(), peerRoom.begin() + length), false));
    };
    for (const bool encipher : {false, true}) {
        const std::string name = encipher ? "CSZCompressor compress + CFB" : "CSZCompressor compress";
        if (!cases.wanted(name))
            continue;
        auto source = fileWith(plain);
        deflating.run(cases.make(name, 10), [&](Stopwatch& watch) {
            CSMemFile destination;
            emptyOver(destination, room);
            if (source->seekToBegin() != 0)
                fail("seek failed");
            watch.restart();
            CSZCompressor compressor(nullptr, 0);
            uint32_t size = 0;
            if (compressor.compress(source.get(), 0, static_cast<uint32_t>(PlainSize), &destination, size, nullptr,
                    Key, InitialVector, encipher)
                != 0)
                fail("compress failed");
            watch.stop();
            return checked(zlibInflated(room.data(), size, encipher));
        }, zlibSide);
    }
    const std::string name = "CSZFileBufferCompressor compressInto";
    if (!cases.wanted(name))
        return;
    auto temporary = fileWith(plain);
    deflating.run(cases.make(name, 10), [&](Stopwatch& watch) {
        CSMemFile destination;
        emptyOver(destination, room);
        watch.restart();
        CSZFileBufferCompressor compressor(temporary.get(), &destination);
        uint32_t size = 0;
        if (compressor.compressInto(size, false, nullptr, nullptr) != 0)
            fail("compressInto failed");
        watch.stop();
        return checked(zlibInflated(room.data(), size, false));
    }, zlibSide);
}

void compareInflating(sidebyside::Comparison& inflating, const Cases& cases)
{
    Bytes room(PlainSize);
    Bytes peerRoom(PlainSize);
    // zlib's inflate of its own deflated text.
    auto zlibSide = [&](Stopwatch& watch) {
        const Bytes& body = zlibCompressed();
        const uLongf length = zlibInflate(body.data(), body.size(), peerRoom);
        watch.stop();
        return Bytes(peerRoom.begin(), peerRoom.begin() + length);
    };
    for (const bool decipher : {false, true}) {
        const std::string name = decipher ? "CSZCompressor decompress + CFB" : "CSZCompressor decompress";
        if (!cases.wanted(name))
            continue;
        // zlib's bytes through our inflate; our own enciphered ones for the
        // cipher.
        const Bytes& body = decipher ? enciphered() : zlibCompressed();
        auto source = fileWith(body);
        inflating.run(cases.make(name, 20), [&](Stopwatch& watch) {
            CSMemFile destination;
            emptyOver(destination, room);
            watch.restart();
            CSZCompressor compressor(nullptr, 0);
            uint32_t size = 0;
            if (compressor.decompress(source.get(), 0, static_cast<uint32_t>(body.size()), &destination, size, false,
                    0, decipher, Key, InitialVector)
                != 0)
                fail("decompress failed");
            watch.stop();
            return checked(contentsOf(destination));
        }, zlibSide);
    }
    const std::string name = "CSZFileBufferCompressor read";
    if (!cases.wanted(name))
        return;
    auto source = fileWith(zlibCompressed());
    inflating.run(cases.make(name, 20), [&](Stopwatch& watch) {
        CSZFileBufferCompressor reader(source.get(), uint32_t{0});
        uint32_t got = 0;
        if (reader.openForReading() != 0 || reader.read(room.data(), static_cast<uint32_t>(room.size()), got) != 0)
            fail("read failed");
        watch.stop();
        return checked(Bytes(room.begin(), room.begin() + got));
    }, zlibSide);
}

} // namespace

int main(int argc, char** argv)
{
    const Cases cases(argc > 1 ? argv[1] : nullptr, argc > 2 ? std::atoi(argv[2]) : 0);
    std::printf("64 MiB of report-like text, deflated by zlib to %zu bytes\n", zlibCompressed().size());
    sidebyside::Comparison deflating("Deflate", "ours", "zlib");
    compareDeflating(deflating, cases);
    deflating.print();
    sidebyside::Comparison inflating("Inflate", "ours", "zlib");
    compareInflating(inflating, cases);
    inflating.print();
    return 0;
}
