#pragma once
// The functions of SQLite that the lmdb_sqlite driver calls, from the
// library opened on the first SQLite database: linked, SQLite would load
// into every process and bind some fifteen hundred of its own symbols at
// each start, which a command that reads no database never needs.
#include <sqlite3.h>

struct SqliteLibrary {
    decltype(&::sqlite3_bind_blob) sqlite3_bind_blob;
    decltype(&::sqlite3_bind_blob64) sqlite3_bind_blob64;
    decltype(&::sqlite3_bind_double) sqlite3_bind_double;
    decltype(&::sqlite3_bind_int) sqlite3_bind_int;
    decltype(&::sqlite3_bind_int64) sqlite3_bind_int64;
    decltype(&::sqlite3_bind_null) sqlite3_bind_null;
    decltype(&::sqlite3_bind_parameter_count) sqlite3_bind_parameter_count;
    decltype(&::sqlite3_bind_text) sqlite3_bind_text;
    decltype(&::sqlite3_bind_text16) sqlite3_bind_text16;
    decltype(&::sqlite3_close) sqlite3_close;
    decltype(&::sqlite3_column_blob) sqlite3_column_blob;
    decltype(&::sqlite3_column_bytes) sqlite3_column_bytes;
    decltype(&::sqlite3_column_bytes16) sqlite3_column_bytes16;
    decltype(&::sqlite3_column_count) sqlite3_column_count;
    decltype(&::sqlite3_column_decltype16) sqlite3_column_decltype16;
    decltype(&::sqlite3_column_double) sqlite3_column_double;
    decltype(&::sqlite3_column_int64) sqlite3_column_int64;
    decltype(&::sqlite3_column_name16) sqlite3_column_name16;
    decltype(&::sqlite3_column_text) sqlite3_column_text;
    decltype(&::sqlite3_column_text16) sqlite3_column_text16;
    decltype(&::sqlite3_column_type) sqlite3_column_type;
    decltype(&::sqlite3_column_value) sqlite3_column_value;
    decltype(&::sqlite3_complete16) sqlite3_complete16;
    decltype(&::sqlite3_db_config) sqlite3_db_config;
    decltype(&::sqlite3_db_handle) sqlite3_db_handle;
    decltype(&::sqlite3_errmsg) sqlite3_errmsg;
    decltype(&::sqlite3_exec) sqlite3_exec;
    decltype(&::sqlite3_finalize) sqlite3_finalize;
    decltype(&::sqlite3_open_v2) sqlite3_open_v2;
    decltype(&::sqlite3_prepare16_v2) sqlite3_prepare16_v2;
    decltype(&::sqlite3_progress_handler) sqlite3_progress_handler;
    decltype(&::sqlite3_reset) sqlite3_reset;
    decltype(&::sqlite3_set_authorizer) sqlite3_set_authorizer;
    decltype(&::sqlite3_step) sqlite3_step;
    decltype(&::sqlite3_stmt_readonly) sqlite3_stmt_readonly;
    decltype(&::sqlite3_stricmp) sqlite3_stricmp;
    decltype(&::sqlite3_value_double) sqlite3_value_double;
    decltype(&::sqlite3_value_int64) sqlite3_value_int64;
    decltype(&::sqlite3_value_text) sqlite3_value_text;
    decltype(&::sqlite3_value_bytes) sqlite3_value_bytes;
    decltype(&::sqlite3_value_type) sqlite3_value_type;
};

// The functions, resolved on the first call; null when libsqlite3.so.0 or
// one of them is missing.
const SqliteLibrary* LoadSqliteLibrary();

// The functions, for code holding a database or statement the library
// gave, which is therefore loaded.
inline const SqliteLibrary& Sqlite()
{
    return *LoadSqliteLibrary();
}
