// Reads arbitrary bytes as an older report's "Database (TLV)" stream, then
// takes every table read through the conversion rules that need no engine:
// also the descriptor texts and connection properties of what was read;
// every input must end with a status, never a crash or an allocation beyond
// the reader's limits.
#include "database/legacy/LegacyConnectionProperties.h"
#include "database/legacy/LegacyConversionRules.h"
#include "database/legacy/LegacyModelTexts.h"
#include "database/legacy/LegacyDatabaseReader.h"
#include "database/legacy/LegacyServerPlan.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/files/TLVDescriptor.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module(u"Lumora Fuzz");
    uint8_t* block = nullptr;
    if (!AllocCountedBlock(block, static_cast<uint32_t>(size)))
        return 0;
    if (size != 0)
        std::memcpy(block, data, size);
    TLVDescriptor* descriptor = nullptr;
    if (CreateMemoryDescriptor(block, descriptor) == 0) {
        PreQEDatabase database;
        (void)ReadPreQEDatabase(*descriptor, database);
        for (const LegacyTable& table : database.tables) {
            const LegacyTableShape shape = LegacyTableShapeOf(table.sqlText(), table.nameOrAlias(), table.kind);
            const LegacyTableLocation location = LocationOfLegacyTable(table);
            (void)LegacyTableAlias(shape.name, table.libraryName, location.fieldDefinitionsOnly, location.path);
            (void)CleanLegacyTableName(shape.name, LegacyDllToDriverName(table.libraryName));
            CString descriptor;
            (void)DescribePreQETable(&table, descriptor);
            (void)DescribePreQEIndexes(table.indexes, descriptor);
            CString driverText;
            table.getDriverText(driverText);
        }
        for (const LegacyLogon& logon : database.logons) {
            std::vector<PreQEConnectionProperty> properties;
            (void)BuildPreQEConnectionProperties(logon, properties);
        }
        // A saved query-file copy that was restored is not left behind.
        if (!database.temporaryPath.IsEmpty())
            (void)removeFile(database.temporaryPath);
        (void)CloseDescriptor(descriptor);
    }
    FreeCountedBlock(block);
    ClearCurrentError();
    return 0;
}
