// Inflates arbitrary bytes as a compressed body, plain and enciphered; a
// damaged body must end in a status, with a bounded output.
#include "foundation/files/CSMemFile.h"
#include "foundation/codecs/CSZCompressor.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static const uint8_t vector[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    std::vector<BYTE> bytes(data, data + size);
    for (bool decipher : {false, true}) {
        CSMemFile source;
        if (source.attach(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()), 0) != 0)
            return 0;
        CSMemFile destination;
        CSZCompressor compressor(nullptr, 0);
        uint32_t inflated = 0;
        (void)compressor.decompress(&source, 0, static_cast<uint32_t>(bytes.size()), &destination, inflated, false, 0,
            decipher, key, vector);
    }
    return 0;
}
