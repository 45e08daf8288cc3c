#pragma once
// The SQLite databases the tests make and change for the built program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

// Runs `sql` on the database file at `path`, which it makes when there is
// none. A file that cannot be opened is a fatal failure, to be caught with
// ASSERT_NO_FATAL_FAILURE where the caller must stop.
inline void ChangeSqliteDatabase(const std::string& path, const std::string& sql)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}
