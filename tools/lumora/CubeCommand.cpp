/*
 * Reads a cube description and either prints its structure or lists the members of one dimension
 * level from a SQLite database. The number of operands decides between the two, and the
 * description is parsed before the database is touched, so printing the structure needs no
 * database. Listing runs a query built from the description on a read-only connection and turns
 * each row into a member name and its path.
 */
#include "tools/lumora/CubeCommand.h"

#include "engines/olap/OlapCubeDescription.h"
#include "engines/olap/OlapMemberQuery.h"
#include "engines/queryengine/sqlite/SqliteLibrary.h"
#include "platform/mfc/CString.h"
#include "tools/lumora/TerminalText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* partName(olap::LevelPart part)
{
    switch (part) {
    case olap::LevelPart::year:
        return " (year)";
    case olap::LevelPart::quarter:
        return " (quarter)";
    case olap::LevelPart::month:
        return " (month)";
    // A level that takes the plain column value gets no suffix.
    case olap::LevelPart::value:
        break;
    }
    return "";
}

void printCube(const olap::CubeDescription& cube)
{
    std::printf("cube %s over %s\n", cube.name.c_str(), cube.factTable.c_str());
    for (const olap::CubeDimension& dimension : cube.dimensions) {
        std::printf("dimension %s\n", dimension.name.c_str());
        // The index printed here is the number that runCube accepts as LEVEL.
        for (size_t i = 0; i < dimension.levels.size(); ++i) {
            const olap::CubeLevel& level = dimension.levels[i];
            std::printf("  level %zu %s: %s.%s%s\n", i, level.name.c_str(), level.table.c_str(), level.column.c_str(),
                partName(level.part));
        }
    }
    for (const olap::CubeMeasure& measure : cube.measures)
        std::printf("measure %s: sum of %s\n", measure.name.c_str(), measure.expression.c_str());
}

// The members of one level: the name, a tab and the member path. SQLite is
// the query engine's, opened on first use like the engine's own.
int printMembers(const olap::CubeDescription& cube, const olap::CubeDimension& dimension, size_t level,
    const std::string& database)
{
    const SqliteLibrary* sqlite = LoadSqliteLibrary();
    if (!sqlite) {
        ReportCommandError("the SQLite library cannot be loaded");
        return 1;
    }
    sqlite3* db = nullptr;
    if (sqlite->sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ReportCommandError("cannot open the database %s", TerminalSafe(database).c_str());
        // SQLite can hand back a handle even when opening fails, so it is closed on this path too;
        // closing a null handle does nothing.
        sqlite->sqlite3_close(db);
        return 1;
    }
    const std::u16string query = CString::FromUtf8(olap::BuildMemberQuery(cube, dimension, level)).str();
    sqlite3_stmt* statement = nullptr;
    if (sqlite->sqlite3_prepare16_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ReportCommandError("the cube does not fit the database: %s", TerminalSafe(sqlite->sqlite3_errmsg(db)).c_str());
        sqlite->sqlite3_close(db);
        return 1;
    }
    int result = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite->sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> values;
        // Columns 0 up to the level itself are read: level 2 reads columns 0, 1 and 2. The last
        // one is printed as the member's name, and all of them together make its path.
        for (int i = 0; i <= static_cast<int>(level); ++i) {
            // The text belongs to SQLite and is valid only until the next step, so it is copied at
            // once. A NULL column becomes an empty string, which keeps one value per level.
            const auto* text = static_cast<const char16_t*>(sqlite->sqlite3_column_text16(statement, i));
            values.push_back(text ? CString(text).ToUtf8() : std::string());
        }
        std::printf("%s\t%s\n", TerminalSafe(values.back()).c_str(), TerminalSafe(olap::MemberPath(values)).c_str());
    }
    // The loop ends on an error as well as after the last row, and only SQLITE_DONE means the rows
    // were read to the end. Rows printed before an error stay in the output. The message is
    // fetched before the close, because it belongs to the connection.
    if (step != SQLITE_DONE) {
        ReportCommandError("reading the members failed: %s", TerminalSafe(sqlite->sqlite3_errmsg(db)).c_str());
        result = 1;
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite->sqlite3_finalize(statement);
    sqlite->sqlite3_close(db);
    return result;
}

int runCube(const CommandArguments& arguments)
{
    const std::string& file = arguments.operand(0);
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        ReportCommandError("cannot read %s", file.c_str());
        return 1;
    }
    std::stringstream text;
    text << stream.rdbuf();
    olap::CubeDescription cube;
    std::string error;
    if (olap::ReadCubeDescription(text.str(), cube, error) != olap::DescriptionOk) {
        ReportCommandError("%s: %s", file.c_str(), error.c_str());
        return 1;
    }
    if (arguments.operands().size() == 1) {
        printCube(cube);
        return 0;
    }
    const olap::CubeDimension* dimension = cube.findDimension(arguments.operand(1));
    if (!dimension) {
        ReportCommandError("the cube has no dimension %s", arguments.operand(1).c_str());
        return 1;
    }
    size_t level = 0;
    if (arguments.operands().size() == 3) {
        const std::string& name = arguments.operand(2);
        // The level count marks "not found", as no index can equal it. The search runs to the end,
        // so the last match wins: with a level named "0" at index 2, the argument 0 picks index 2.
        // Numbers are compared as text, so "01" does not match index 1.
        size_t found = dimension->levels.size();
        for (size_t i = 0; i < dimension->levels.size(); ++i) {
            if (dimension->levels[i].name == name || std::to_string(i) == name)
                found = i;
        }
        if (found == dimension->levels.size()) {
            ReportCommandError("the dimension %s has no level %s", dimension->name.c_str(), name.c_str());
            return 1;
        }
        level = found;
    }
    // An empty value selects the default, which follows FILE and not the working directory:
    // samples/cubes/x leads to samples/cubes/../database/sample.sqlite.
    std::string database = arguments.value("--database");
    if (database.empty()) {
        // The installed layout: samples/cubes beside samples/database.
        database = (std::filesystem::path(file).parent_path() / ".." / "database" / "sample.sqlite").string();
    }
    return printMembers(cube, *dimension, level, database);
}

} // namespace

const std::vector<HostCommand>& CubeCommands()
{
    // Static, so the returned reference and pointers to the elements stay valid after the call.
    static const std::vector<HostCommand> commands = {
        {"cube", "FILE [DIMENSION [LEVEL]]", {{"--database", "DB"}},
            "Reads the cube description FILE and prints its dimensions with their levels and its measures. With a "
            "DIMENSION, prints the members of its LEVEL (a name or a number from 0, the top level when none is "
            "given): each member's name and its path, read from the SQLite database DB (by default "
            "../database/sample.sqlite beside FILE).",
            runCube},
    };
    return commands;
}
