// Builds a SQLite file from arbitrary bytes taken as schema statements and
// reads its schema as the engine does: the tables, their columns, foreign
// keys and index keys. Every read must end with a result, never a crash,
// and stay within the limits it was given, however the schema is made.
#include "engines/queryengine/sqlite/SqliteDatabase.h"
#include "engines/queryengine/sqlite/SqliteLibrary.h"
#include "platform/base/Utf.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A file of this process's own, made afresh for each input.
std::string schemaFile()
{
    return "/tmp/lumora-schema-fuzz-" + std::to_string(::getpid()) + ".sqlite";
}

bool build(const std::string& path, const std::string& statements)
{
    (void)std::remove(path.c_str());
    sqlite3* database = nullptr;
    if (Sqlite().sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        Sqlite().sqlite3_close(database);
        return false;
    }
    // Statements that fail leave what came before them.
    (void)Sqlite().sqlite3_exec(database, statements.c_str(), nullptr, nullptr, nullptr);
    Sqlite().sqlite3_close(database);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096 || !LoadSqliteLibrary())
        return 0;
    const std::string path = schemaFile();
    if (!build(path, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    SqliteSchemaLimits limits;
    limits.maxTables = 16;
    limits.maxColumns = 16;
    limits.maxForeignKeys = 16;
    limits.maxIndexColumns = 16;
    limits.maxNameUnits = 64;
    std::shared_ptr<SqliteDatabase> database;
    std::u16string failure;
    if (FAILED(SqliteDatabase::open(FromUtf8(path), false, database, failure, limits))) {
        (void)std::remove(path.c_str());
        return 0;
    }
    std::vector<QECatalogTable> tables;
    if (SUCCEEDED(database->catalogTables(tables)) && tables.size() > limits.maxTables)
        std::abort();
    for (const QECatalogTable& table : tables) {
        std::vector<QEColumnSchema> columns;
        if (SUCCEEDED(database->columns(table.name, columns)) && columns.size() > limits.maxColumns)
            std::abort();
        std::vector<QEForeignKey> foreign;
        if (SUCCEEDED(database->foreignKeys(table.name, foreign)) && foreign.size() > limits.maxForeignKeys)
            std::abort();
        std::vector<QEColumnKey> keys;
        if (SUCCEEDED(database->columnKeys(table.name, keys))) {
            if (keys.size() > limits.maxIndexColumns)
                std::abort();
            for (const QEColumnKey& key : keys)
                if (key.mark < QEColumnKey::Indexed || key.mark > QEColumnKey::Primary
                    || key.column.size() > limits.maxNameUnits)
                    std::abort();
        }
    }
    database.reset();
    (void)std::remove(path.c_str());
    return 0;
}
