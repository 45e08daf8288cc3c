#include "engines/queryengine/sqlite/SqliteStatementGuard.h"

#include "engines/queryengine/sqlite/SqliteLibrary.h"

#include <cstddef>

namespace {

struct DefensiveSetting {
    int option;
    int value;
    const char16_t* name;
};

constexpr DefensiveSetting DefensiveSettings[] = {
    {SQLITE_DBCONFIG_DEFENSIVE, 1, u"defensive mode"},
    // On, fts3_tokenizer(name, address) installs a tokenizer at any address.
    {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, u"the FTS3 tokenizer setting off"},
    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, u"distrust of the schema"},
    {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, u"extension loading off"},
};

// Functions no report needs that hand out or take addresses, or load files.
constexpr const char* RefusedFunctions[] = {
    // With one argument it answers a tokenizer's address even when the
    // setting above is off.
    "fts3_tokenizer",
    "load_extension",
    // Hands the FTS5 interface's address to whoever binds a pointer.
    "fts5",
};

// The pragmas the engine's own statements run: pragma_table_info,
// pragma_foreign_key_list, pragma_index_list and pragma_index_info read
// through them; each only reads the schema.
constexpr const char* EnginePragmas[] = {"table_info", "foreign_key_list", "index_list", "index_info"};

thread_local unsigned guardRefusals = 0;

template <size_t Count> bool isNamedIn(const char* name, const char* const (&names)[Count])
{
    for (const char* known : names)
        if (name && Sqlite().sqlite3_stricmp(name, known) == 0)
            return true;
    return false;
}

int allowReading(int action, const char* first, const char* second)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        return isNamedIn(second, RefusedFunctions) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_PRAGMA:
        // An FTS3 table asks the page size when it is connected; asking it
        // sets nothing.
        if (!second && first && Sqlite().sqlite3_stricmp(first, "page_size") == 0)
            return SQLITE_OK;
        return isNamedIn(first, EnginePragmas) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_UPDATE:
        // Connecting a virtual table, pragma_table_info among them, asks to
        // update the schema table as it declares the table's columns. No
        // statement can write that table itself: SQLite keeps it read-only
        // without writable_schema, whose pragma is refused.
        return first && Sqlite().sqlite3_stricmp(first, "sqlite_master") == 0 ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

int authorizeReading(void*, int action, const char* first, const char* second, const char*, const char*)
{
    const int answer = allowReading(action, first, second);
    if (answer == SQLITE_DENY)
        ++guardRefusals;
    return answer;
}

} // namespace

HRESULT GuardSqliteStatements(sqlite3* handle, std::u16string& failure)
{
    for (const DefensiveSetting& setting : DefensiveSettings) {
        int applied = -1;
        if (Sqlite().sqlite3_db_config(handle, setting.option, setting.value, &applied) != SQLITE_OK
            || applied != setting.value) {
            failure = std::u16string(u"SQLite does not take ") + setting.name + u" on the connection.";
            return E_FAIL;
        }
    }
    if (Sqlite().sqlite3_set_authorizer(handle, authorizeReading, nullptr) != SQLITE_OK) {
        failure = u"SQLite does not take the engine's authorizer on the connection.";
        return E_FAIL;
    }
    return S_OK;
}

unsigned SqliteGuardRefusals()
{
    return guardRefusals;
}
