// Reads arbitrary bytes as the host's disassembler does: once as the
// hexadecimal text of a written code block, once as the written block
// itself, and lists what reads. Every listed instruction takes at least its
// nine header bytes, so more lines than that allows were listed from bytes
// read twice.
#include "formula/code/CodeBlockListing.h"
#include "foundation/errors/ErrorReporting.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

void list(std::span<const uint8_t> written)
{
    FLCodeBlock block;
    if (ReadCodeBlock(written, block) != 0)
        return;
    std::string listing;
    (void)ListCodeBlock(block, listing);
    const size_t lines = static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n'));
    if (lines > block.getLength() / 9)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes;
    if (ParseHexBytes(std::string_view(reinterpret_cast<const char*>(data), size), bytes) == 0) {
        if (bytes.size() > size / 2)
            __builtin_trap();
        list(bytes);
    }
    list(std::span<const uint8_t>(data, size));
    ClearCurrentError();
    return 0;
}
