/*
 * Fills a table of function pointers from the SQLite shared library at run time, so the program
 * need not link against it. The resolver pairs each member with its exported name, and the loader
 * keeps one table for the whole process.
 */
#include "engines/queryengine/sqlite/SqliteLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

// A function added to the struct needs its line here too, or its pointer is never looked up. The
// compiler cannot check the names: sqlite3_column_bytes and sqlite3_column_bytes16 have the same
// signature, so swapping their strings would still build and only give wrong sizes at run time.
void resolveSqliteLibrary(SystemLibrary& library, SqliteLibrary& functions)
{
    library.resolve(functions.sqlite3_bind_blob, "sqlite3_bind_blob");
    library.resolve(functions.sqlite3_bind_blob64, "sqlite3_bind_blob64");
    library.resolve(functions.sqlite3_bind_double, "sqlite3_bind_double");
    library.resolve(functions.sqlite3_bind_int, "sqlite3_bind_int");
    library.resolve(functions.sqlite3_bind_int64, "sqlite3_bind_int64");
    library.resolve(functions.sqlite3_bind_null, "sqlite3_bind_null");
    library.resolve(functions.sqlite3_bind_parameter_count, "sqlite3_bind_parameter_count");
    library.resolve(functions.sqlite3_bind_text, "sqlite3_bind_text");
    library.resolve(functions.sqlite3_bind_text16, "sqlite3_bind_text16");
    library.resolve(functions.sqlite3_close, "sqlite3_close");
    library.resolve(functions.sqlite3_column_blob, "sqlite3_column_blob");
    library.resolve(functions.sqlite3_column_bytes, "sqlite3_column_bytes");
    library.resolve(functions.sqlite3_column_bytes16, "sqlite3_column_bytes16");
    library.resolve(functions.sqlite3_column_count, "sqlite3_column_count");
    library.resolve(functions.sqlite3_column_decltype16, "sqlite3_column_decltype16");
    library.resolve(functions.sqlite3_column_double, "sqlite3_column_double");
    library.resolve(functions.sqlite3_column_int64, "sqlite3_column_int64");
    library.resolve(functions.sqlite3_column_name16, "sqlite3_column_name16");
    library.resolve(functions.sqlite3_column_text, "sqlite3_column_text");
    library.resolve(functions.sqlite3_column_text16, "sqlite3_column_text16");
    library.resolve(functions.sqlite3_column_type, "sqlite3_column_type");
    library.resolve(functions.sqlite3_column_value, "sqlite3_column_value");
    library.resolve(functions.sqlite3_complete16, "sqlite3_complete16");
    library.resolve(functions.sqlite3_db_config, "sqlite3_db_config");
    library.resolve(functions.sqlite3_db_handle, "sqlite3_db_handle");
    library.resolve(functions.sqlite3_errmsg, "sqlite3_errmsg");
    library.resolve(functions.sqlite3_exec, "sqlite3_exec");
    library.resolve(functions.sqlite3_finalize, "sqlite3_finalize");
    library.resolve(functions.sqlite3_open_v2, "sqlite3_open_v2");
    library.resolve(functions.sqlite3_prepare16_v2, "sqlite3_prepare16_v2");
    library.resolve(functions.sqlite3_progress_handler, "sqlite3_progress_handler");
    library.resolve(functions.sqlite3_reset, "sqlite3_reset");
    library.resolve(functions.sqlite3_set_authorizer, "sqlite3_set_authorizer");
    library.resolve(functions.sqlite3_step, "sqlite3_step");
    library.resolve(functions.sqlite3_stmt_readonly, "sqlite3_stmt_readonly");
    library.resolve(functions.sqlite3_stricmp, "sqlite3_stricmp");
    library.resolve(functions.sqlite3_value_double, "sqlite3_value_double");
    library.resolve(functions.sqlite3_value_int64, "sqlite3_value_int64");
    library.resolve(functions.sqlite3_value_text, "sqlite3_value_text");
    library.resolve(functions.sqlite3_value_bytes, "sqlite3_value_bytes");
    library.resolve(functions.sqlite3_value_type, "sqlite3_value_type");
}

} // namespace

const SqliteLibrary* LoadSqliteLibrary()
{
    // A local static is initialized once, on the first call, even when several threads arrive
    // together; later calls reuse the table.
    static const SystemLibraryTable<SqliteLibrary> table("libsqlite3.so.0", resolveSqliteLibrary);
    // The result must be tested for null before any SQLite call. Sqlite() dereferences it
    // untested, so it is only for code that runs after a successful load.
    return table.functions();
}
