// Explodes arbitrary bytes as an implode stream, reading them whole and a
// byte at a time; a damaged stream must end in a result, with the output
// bounded by what the writer takes. What explodes is imploded again and must
// explode back to the same bytes.
#include "engines/implode/ImplodeApi.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// What the writer takes, as the engine's ImplodeLimits bound its callers.
constexpr size_t OutputLimit = 1 << 20;

struct Transfer {
    const uint8_t* input;
    size_t size;
    size_t position = 0;
    uint32_t piece;
    std::vector<uint8_t> output;

    static uint32_t read(char* buffer, uint32_t* size, void* parameter)
    {
        auto* transfer = static_cast<Transfer*>(parameter);
        size_t count = transfer->size - transfer->position;
        if (count > *size)
            count = *size;
        if (count > transfer->piece)
            count = transfer->piece;
        if (count)
            std::memcpy(buffer, transfer->input + transfer->position, count);
        transfer->position += count;
        return static_cast<uint32_t>(count);
    }

    static uint32_t write(char* buffer, uint32_t* size, void* parameter)
    {
        auto* transfer = static_cast<Transfer*>(parameter);
        if (*size > OutputLimit - transfer->output.size())
            return 0;
        transfer->output.insert(transfer->output.end(), buffer, buffer + *size);
        return *size;
    }
};

int32_t explodeInto(const uint8_t* data, size_t size, uint32_t piece, std::vector<uint8_t>& output)
{
    Transfer transfer{data, size, 0, piece, {}};
    std::vector<char> work(ExplodeWorkSize);
    int32_t result = explode(Transfer::read, Transfer::write, work.data(), &transfer);
    if (transfer.output.size() > OutputLimit)
        std::abort();
    output = std::move(transfer.output);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> whole;
    std::vector<uint8_t> byByte;
    int32_t result = explodeInto(data, size, 0xFFFFFFFF, whole);
    // Reading in pieces changes nothing but the number of reads.
    if (explodeInto(data, size, 1, byByte) != result || byByte != whole)
        std::abort();
    if (result != ImplodeOk)
        return 0;
    Transfer again{whole.data(), whole.size(), 0, 0xFFFFFFFF, {}};
    std::vector<char> work(ImplodeWorkSize);
    uint32_t type = ImplodeBinaryMode;
    uint32_t dictionary = ImplodeDictionary4K;
    if (implode(Transfer::read, Transfer::write, work.data(), &again, &type, &dictionary) != ImplodeOk)
        return 0;
    std::vector<uint8_t> back;
    if (explodeInto(again.output.data(), again.output.size(), 0xFFFFFFFF, back) != ImplodeOk || back != whole)
        std::abort();
    return 0;
}
