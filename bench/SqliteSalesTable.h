#pragma once
// The SQLite side of the benches that total records beside SQLite: an
// in-memory table "sales" of text group columns and an INTEGER amount,
// without an index, filled once in one transaction before the rounds, and
// queries stepped through the C API. Group values are a prefix and a
// three-digit number ("R007"), the same texts both sides total by.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace sqlitebench {

inline std::string groupText(const char* prefix, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s%03d", prefix, number);
    return text;
}

inline std::u16string groupKey(const char* prefix, int number)
{
    const std::string text = groupText(prefix, number);
    return std::u16string(text.begin(), text.end());
}

class SalesTable {
public:
    // The table with the text columns `columns` and then "amount".
    explicit SalesTable(const std::vector<std::string>& columns)
    {
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
            return;
        std::string create = "CREATE TABLE sales (";
        std::string insert = "INSERT INTO sales VALUES (";
        for (const std::string& column : columns) {
            create += column + " TEXT, ";
            insert += "?, ";
        }
        create += "amount INTEGER)";
        insert += "?)";
        m_columns = static_cast<int>(columns.size());
        m_open = sqlite3_exec(m_db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(m_db, insert.c_str(), -1, &m_insert, nullptr) == SQLITE_OK;
    }
    ~SalesTable()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    SalesTable(const SalesTable&) = delete;
    SalesTable& operator=(const SalesTable&) = delete;

    // One row: a text per column, then the amount.
    void add(const std::vector<std::string>& texts, int64_t amount)
    {
        if (!m_open || static_cast<int>(texts.size()) != m_columns)
            return;
        for (int i = 0; i < m_columns; ++i)
            sqlite3_bind_text(m_insert, i + 1, texts[i].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(m_insert, m_columns + 1, amount);
        m_open = sqlite3_step(m_insert) == SQLITE_DONE && sqlite3_reset(m_insert) == SQLITE_OK;
    }
    // After the last row.
    void commit()
    {
        sqlite3_finalize(m_insert);
        m_insert = nullptr;
        m_ready = m_open && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    bool ready() const { return m_ready; }

    // Steps `sql`, handing each result row to `row`; false when it cannot
    // be prepared.
    bool forEachRow(const char* sql, const std::function<void(sqlite3_stmt* result)>& row) const
    {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &query, nullptr) != SQLITE_OK)
            return false;
        while (sqlite3_step(query) == SQLITE_ROW)
            row(query);
        sqlite3_finalize(query);
        return true;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    int m_columns = 0;
    bool m_open = false;
    bool m_ready = false;
};

} // namespace sqlitebench
