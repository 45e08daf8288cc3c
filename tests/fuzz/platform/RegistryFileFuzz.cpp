// Reads arbitrary bytes as a hive file; whatever tree results must write
// back and read again to the same keys, values and kept lines, and to the
// same text.
#include "platform/registry/RegistryFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool sameTree(const RegistryKey& a, const RegistryKey& b)
{
    if (a.name() != b.name() || a.keptLines() != b.keptLines() || a.values().size() != b.values().size()
        || a.subkeys().size() != b.subkeys().size())
        return false;
    for (size_t i = 0; i < a.values().size(); ++i) {
        const RegistryValue& x = a.values()[i];
        const RegistryValue& y = b.values()[i];
        if (x.name != y.name || x.type != y.type || x.data != y.data)
            return false;
    }
    for (size_t i = 0; i < a.subkeys().size(); ++i)
        if (!sameTree(a.subkeys()[i], b.subkeys()[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryKey root = ReadRegistryText(text, RegistryLocalMachineName);
    std::string written = WriteRegistryText(root, RegistryLocalMachineName);
    RegistryKey again = ReadRegistryText(written, RegistryLocalMachineName);
    if (!sameTree(again, root) || WriteRegistryText(again, RegistryLocalMachineName) != written)
        std::abort();
    return 0;
}
