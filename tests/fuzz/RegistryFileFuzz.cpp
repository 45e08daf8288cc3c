// Reads arbitrary bytes as a hive file; whatever tree results must write
// back and read again to the same text.
#include "platform/registry/RegistryFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryKey root = ReadRegistryText(text, RegistryLocalMachineName);
    std::string written = WriteRegistryText(root, RegistryLocalMachineName);
    RegistryKey again = ReadRegistryText(written, RegistryLocalMachineName);
    if (WriteRegistryText(again, RegistryLocalMachineName) != written)
        std::abort();
    return 0;
}
