// Builds a SQLite database from a file of SQL statements: the statements run
// in one transaction into a new file beside the target, which replaces the
// target only when every statement succeeded.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "build-sample-database: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: build-sample-database SQL-FILE DATABASE");
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
        return fail(std::string("cannot read ") + argv[1]);
    std::ostringstream text;
    text << input.rdbuf();

    const std::filesystem::path target = argv[2];
    std::filesystem::path building = target;
    building += ".building";
    std::error_code error;
    std::filesystem::remove(building, error);

    sqlite3* database = nullptr;
    if (sqlite3_open_v2(building.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        return fail("cannot create " + building.string());
    }
    const std::string script = "BEGIN;\n" + text.str() + "\nCOMMIT;";
    char* failure = nullptr;
    const int result = sqlite3_exec(database, script.c_str(), nullptr, nullptr, &failure);
    const std::string message = failure ? failure : "";
    sqlite3_free(failure);
    if (sqlite3_close(database) != SQLITE_OK || result != SQLITE_OK) {
        std::filesystem::remove(building, error);
        return fail(std::string(argv[1]) + ": " + message);
    }
    std::filesystem::rename(building, target, error);
    return error ? fail("cannot replace " + target.string()) : 0;
}
