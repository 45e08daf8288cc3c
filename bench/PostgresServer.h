#pragma once
// The PostgreSQL server an ODBC connection text names, as the benchmarks
// reach it beside the report: psql connected to the same socket folder,
// port, database and role (the private server of scripts/private-postgres
// lets that role on without a password), the orders and order lines of a
// grown SQLite copy loaded in place of the server's, and the report's
// totals by PostgreSQL's GROUP BY, run by psql -c as a user runs it. The
// programs run through the bench's launcher (ChildLauncher.h).
#include "bench/ChildLauncher.h"
#include "bench/OrderTotals.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace postgrespeer {

namespace fs = std::filesystem;

class PostgresServer {
public:
    // The server of `text`'s Servername (a socket folder, a path), Port
    // (5432 when it names none), Database and Username, the names in any
    // case; none when it names no socket folder, database or role.
    static std::optional<PostgresServer> fromConnectionText(const std::string& text)
    {
        PostgresServer server;
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = std::min(text.find(';', start), text.size());
            const std::string pair = text.substr(start, end - start);
            start = end + 1;
            const size_t equals = pair.find('=');
            if (equals == std::string::npos)
                continue;
            std::string name = pair.substr(0, equals);
            std::transform(name.begin(), name.end(), name.begin(),
                [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
            const std::string value = pair.substr(equals + 1);
            if (name == "servername")
                server.m_folder = value;
            else if (name == "port")
                server.m_port = value;
            else if (name == "database")
                server.m_database = value;
            else if (name == "username")
                server.m_role = value;
        }
        if (server.m_folder.empty() || server.m_folder[0] != '/' || server.m_database.empty() || server.m_role.empty())
            return std::nullopt;
        return server;
    }

    // The orders and order lines of the SQLite file `database` in place of
    // the server's (whose own are gone: a scratch database, such as the
    // private server's), through CSV files that sqlite3 writes into
    // `folder`, then vacuumed: the first read of rows just copied would
    // otherwise write their hint bits, in a timed round.
    bool loadGrownRows(childlauncher::Launcher& launcher, const cpu_set_t& cores, const fs::path& database,
        const fs::path& folder) const
    {
        struct Copied {
            const char* table;
            const char* select;
        };
        // An order moved from 29 February into a year without one keeps
        // that text, which PostgreSQL refuses; SQLite's date arithmetic
        // makes it 1 March.
        static const Copied copied[] = {
            {"orders", "SELECT order_id, customer_id, employee_id, date(order_date, '+0 days'), shipped_date,"
                       " freight FROM orders"},
            {"order_lines", "SELECT * FROM order_lines"},
        };
        std::vector<std::string> words = psql();
        words.insert(words.end(), {"-c", "TRUNCATE order_lines, orders"});
        for (const Copied& table : copied) {
            const std::string rows = (folder / (std::string(table.table) + ".csv")).string();
            if (!launcher.run({"sqlite3", "-csv", database.string(), table.select}, cores, rows).succeeded)
                return false;
            words.insert(words.end(),
                {"-c", std::string("\\copy ") + table.table + " FROM '" + rows + "' (FORMAT csv)"});
        }
        words.insert(words.end(), {"-c", "VACUUM (FREEZE, ANALYZE) orders, order_lines"});
        return launcher.run(words, cores).succeeded;
    }

    // psql running the report's GROUP BY, its rows unaligned
    // ("COUNTRY<TAB>COMPANY<TAB>COUNT<TAB>SUM", ordertotals::fromCustomerRows).
    std::vector<std::string> groupBy() const
    {
        std::vector<std::string> words = psql();
        words.insert(words.end(), {"-A", "-t", "-F", "\t", "-c", ordertotals::postgresGroupBySql()});
        return words;
    }

private:
    // Without a start-up file, quiet, ending at the first failure.
    std::vector<std::string> psql() const
    {
        return {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", m_folder, "-p", m_port, "-U", m_role, "-d",
            m_database};
    }

    std::string m_folder;
    std::string m_port = "5432";
    std::string m_database;
    std::string m_role;
};

} // namespace postgrespeer
