/*
 * Transfer plays both the source and the sink: the library calls read and write with a pointer to
 * it, and it tracks how far the input was consumed and what was produced. implodeBytes and
 * explodeBytes each set up a fresh Transfer and work area for one call, then hand over the
 * collected output with the library's result code.
 */
#pragma once
// Drives the implode library's entry points over byte vectors, with reads
// cut into pieces of a chosen size, and runs Debian's independent expander
// (the `dynamite` tool) over a stream.
#include "engines/implode/ImplodeApi.h"
#include "tests/support/DynamiteProgram.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace implodetest {

using dynamite::dynamiteProgram;
using dynamite::explodeWithDynamite;

using Bytes = std::vector<uint8_t>;

struct Transfer {
    const Bytes* input = nullptr;
    size_t position = 0;
    uint32_t readPiece = 0xFFFFFFFF;
    Bytes output;
    // The writer takes nothing once this many bytes were written.
    size_t writeLimit = SIZE_MAX;

    static uint32_t read(char* buffer, uint32_t* size, void* parameter)
    {
        auto* transfer = static_cast<Transfer*>(parameter);
        size_t count = transfer->input->size() - transfer->position;
        // The smallest of what is left, what was asked for and readPiece wins: with 10 bytes left,
        // 4096 asked and a piece of 1, one byte is given. Zero tells the library that the input
        // has ended.
        count = std::min<size_t>({count, size_t{*size}, size_t{transfer->readPiece}});
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (count)
            std::memcpy(buffer, transfer->input->data() + transfer->position, count);
        transfer->position += count;
        return static_cast<uint32_t>(count);
    }

    static uint32_t write(char* buffer, uint32_t* size, void* parameter)
    {
        auto* transfer = static_cast<Transfer*>(parameter);
        // A write is taken whole or not at all, so output never exceeds writeLimit and the
        // subtraction cannot wrap. With a limit of 100 and 90 bytes held, a write of 20 is refused
        // and 90 remain.
        if (*size > transfer->writeLimit - transfer->output.size())
            return 0;
        transfer->output.insert(transfer->output.end(), buffer, buffer + *size);
        return *size;
    }
};

inline int32_t implodeBytes(const Bytes& plain, Bytes& stream, uint32_t dictionary = ImplodeDictionary4K,
    uint32_t readPiece = 0xFFFFFFFF)
{
    Transfer transfer;
    transfer.input = &plain;
    transfer.readPiece = readPiece;
    std::vector<char> work(ImplodeWorkSize);
    uint32_t type = ImplodeBinaryMode;
    int32_t result = implode(Transfer::read, Transfer::write, work.data(), &transfer, &type, &dictionary);
    // Done on failure too, so the caller sees whatever was written before the error.
    stream = std::move(transfer.output);
    return result;
}

inline int32_t explodeBytes(const Bytes& stream, Bytes& plain, uint32_t readPiece = 0xFFFFFFFF,
    size_t writeLimit = SIZE_MAX)
{
    Transfer transfer;
    transfer.input = &stream;
    transfer.readPiece = readPiece;
    transfer.writeLimit = writeLimit;
    std::vector<char> work(ExplodeWorkSize);
    int32_t result = explode(Transfer::read, Transfer::write, work.data(), &transfer);
    plain = std::move(transfer.output);
    return result;
}

} // namespace implodetest
