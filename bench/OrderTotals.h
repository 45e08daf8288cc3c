#pragma once
// The totals of the orders-by-country report, group by group, as the first
// pass made them (the lines of `lumora groups`, WriteGroupTree) and as its
// peers compute them (SQLite's or PostgreSQL's GROUP BY of the same SQL, a
// Python program's lines), so that a bench can check that they agree: the
// same groups with the same counts of order lines and sums of their
// amounts. A sum agrees to within a cent, as each side rounds it to two
// decimals: the report rounds a half cent up, printf to the nearest binary
// value.
#include "tools/reportsamples/DatabaseSamples.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ordertotals {

struct Group {
    int64_t count = 0;
    double sum = 0;
};

struct Totals {
    // By "LEVEL<TAB>COUNTRY<TAB>COMPANY": the report "0\t\t", a country
    // "1\tCOUNTRY\t", a customer "2\tCOUNTRY\tCOMPANY".
    std::map<std::string, Group> groups;

    bool operator==(const Totals& other) const
    {
        if (groups.size() != other.groups.size())
            return false;
        for (auto mine = groups.begin(), theirs = other.groups.begin(); mine != groups.end(); ++mine, ++theirs) {
            if (mine->first != theirs->first || mine->second.count != theirs->second.count
                || std::fabs(mine->second.sum - theirs->second.sum) > 0.0101)
                return false;
        }
        return true;
    }
};

inline std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// The groups of `lumora groups`' lines: "LEVEL NAME COUNT SUMMARY=VALUE...",
// separated by tabs, each country before its customers; the sum is the
// summary named "Sum of ...".
inline Totals fromGroupTree(const std::string& text)
{
    Totals totals;
    std::stringstream in(text);
    std::string country;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() < 3)
            continue;
        const std::string& level = fields[0];
        if (level == "1")
            country = fields[1];
        const std::string key = level + "\t" + (level == "0" ? "" : country) + "\t" + (level == "2" ? fields[1] : "");
        Group& group = totals.groups[key];
        group.count = std::atoll(fields[2].c_str());
        for (size_t index = 3; index < fields.size(); ++index) {
            const size_t equals = fields[index].find('=');
            if (fields[index].rfind("Sum of", 0) == 0 && equals != std::string::npos)
                group.sum = std::strtod(fields[index].c_str() + equals + 1, nullptr);
        }
    }
    return totals;
}

// The lines "LEVEL COUNTRY COMPANY COUNT SUM" of the Python peer.
inline Totals fromPeerLines(const std::string& text)
{
    Totals totals;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() != 5)
            continue;
        totals.groups[fields[0] + "\t" + fields[1] + "\t" + fields[2]]
            = Group{std::atoll(fields[3].c_str()), std::strtod(fields[4].c_str(), nullptr)};
    }
    return totals;
}

// The customers' totals by GROUP BY over the report's tables and selection,
// the line's discount and the condition on the year as a dialect writes
// them.
inline std::string groupBySql(const std::string& discount, const std::string& yearIsTheReports)
{
    return "SELECT c.country, c.company, count(l.line_number), sum(l.quantity * l.unit_price * (1 - " + discount
        + ")) FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
          " JOIN customers c ON c.customer_id = o.customer_id JOIN products p ON p.product_id = l.product_id"
          " WHERE "
        + yearIsTheReports + " GROUP BY c.country, c.company";
}

// SQLite's: its REAL is eight bytes, as the report's formula computes.
inline std::string sqliteGroupBySql()
{
    return groupBySql("l.discount",
        "CAST(strftime('%Y', o.order_date) AS INTEGER) = " + std::to_string(SampleDefaultYear));
}

// PostgreSQL's: its REAL is four bytes, which the ODBC driver hands over
// as the number of their shortest decimal text (0.05, not the four bytes'
// 0.0500000007), as a cast to numeric reads them.
inline std::string postgresGroupBySql()
{
    return groupBySql("l.discount::numeric", "extract(year FROM o.order_date) = " + std::to_string(SampleDefaultYear));
}

// A customer's row of a GROUP BY added to its own group, its country's and
// the report's.
inline void addCustomer(Totals& totals, const std::string& country, const std::string& company, int64_t count,
    double sum)
{
    const std::string keys[] = {"2\t" + country + "\t" + company, "1\t" + country + "\t", "0\t\t"};
    for (const std::string& key : keys) {
        Group& group = totals.groups[key];
        group.count += count;
        group.sum += sum;
    }
}

// The customers' rows "COUNTRY<TAB>COMPANY<TAB>COUNT<TAB>SUM" of a GROUP BY
// that a program printed (psql's unaligned rows), added up.
inline Totals fromCustomerRows(const std::string& text)
{
    Totals totals;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() == 4)
            addCustomer(totals, fields[0], fields[1], std::atoll(fields[2].c_str()),
                std::strtod(fields[3].c_str(), nullptr));
    }
    return totals;
}

// The customers' totals by SQLite's GROUP BY over the report's tables and
// selection, stepped to the last row through a new read-only connection,
// then added up into their countries' and the report's.
inline Totals byGroupBy(const std::filesystem::path& database)
{
    Totals totals;
    const std::string sql = sqliteGroupBySql();
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(database.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            addCustomer(totals, reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), sqlite3_column_int64(statement, 2),
                sqlite3_column_double(statement, 3));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return totals;
}

} // namespace ordertotals
