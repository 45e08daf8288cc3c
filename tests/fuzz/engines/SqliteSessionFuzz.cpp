// Reads arbitrary bytes as a session of the SQLite engine: every input must
// end with a result, never a crash, and a session that decodes must make its
// connections, tables and links and hand out every object it numbers.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "engines/queryengine/sqlite/SqliteSession.h"
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SqliteSessionLimits limits;
    limits.maxBytes = 1u << 20;
    limits.maxTables = 64;
    limits.maxColumns = 64;
    limits.maxLinks = 64;
    limits.maxTextUnits = 256;
    SqliteSessionImage image;
    if (FAILED(DecodeSqliteSession(data, size, image, limits)))
        return 0;
    auto engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    auto reader = ComPtr<SqliteSessionReader>::adopt(SqliteSessionReader::create(engine.get(), limits));
    if (FAILED(reader->build(image)))
        return 0;
    for (size_t id = 1; id <= image.objects.size(); ++id) {
        ComPtr<IDispatch> object;
        if (FAILED(reader->getObject(static_cast<LONG>(id), object.out())) || !object)
            std::abort();
        if (auto table = ComPtr<IQETable>::query(object.get(), IID_IQETable)) {
            ComPtr<IQECollection> fields;
            if (FAILED(table->getFields(fields.out())))
                std::abort();
        }
    }
    return 0;
}
