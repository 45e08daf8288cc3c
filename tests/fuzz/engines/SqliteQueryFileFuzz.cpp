// Reads arbitrary bytes as a query file or dictionary of the SQLite engine:
// every input must end with a result, never a crash; a file that reads must
// stay within the limits and read back the same from its own encoding.
#include "engines/queryengine/sqlite/SqliteQueryFile.h"
#include "platform/base/Utf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SqliteQueryFileLimits limits;
    limits.maxLineUnits = 512;
    limits.maxProperties = 16;
    limits.maxTables = 16;
    limits.maxFieldsPerTable = 16;
    limits.maxCommandUnits = 4096;
    const std::u16string text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    SqliteQueryFileImage image;
    std::u16string failure;
    if (FAILED(ParseSqliteQueryFile(text, image, failure, limits))) {
        if (failure.empty())
            std::abort();
        return 0;
    }
    if (image.properties.size() > limits.maxProperties || image.tables.size() > limits.maxTables
        || image.command.size() > limits.maxCommandUnits)
        std::abort();
    SqliteQueryFileImage again;
    SqliteQueryFileLimits roomy;
    if (FAILED(ParseSqliteQueryFile(EncodeSqliteQueryFile(image), again, failure, roomy)) || again.kind != image.kind
        || again.properties != image.properties || again.tables.size() != image.tables.size()
        || again.name != image.name)
        std::abort();
    return 0;
}
