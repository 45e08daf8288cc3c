/*
 * Prints what a cube description contains, or the members of one level of a dimension. runCube
 * parses the description and, when the file is the sole operand, hands it to printCube and ends
 * without opening a database. With a dimension it turns the level operand into an index and calls
 * printMembers, which opens the cube again by file name through the OLAP component interfaces and
 * filters the members by that index. Failures are reported where they happen and end the command
 * with 1; success is 0.
 */
#include "tools/lumora/analysis/CubeCommand.h"

#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapMemberTexts.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapQueryEngineRows.h"
#include "database/olap/OlapViewChain.h"
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/OlapCubeDescription.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The suffix is an empty string for a plain value, so printCube can pass it to %s for every level
// without testing for null.
const char* partName(olap::LevelPart part)
{
    switch (part) {
    case olap::LevelPart::year:
        return " (year)";
    case olap::LevelPart::quarter:
        return " (quarter)";
    case olap::LevelPart::month:
        return " (month)";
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
        // The number printed for a level is its index from 0, which is also what runCube accepts
        // in place of the level's name.
        for (size_t i = 0; i < dimension.levels.size(); ++i) {
            const olap::CubeLevel& level = dimension.levels[i];
            std::printf("  level %zu %s: %s.%s%s\n", i, level.name.c_str(), level.table.c_str(), level.column.c_str(),
                partName(level.part));
        }
    }
    for (const olap::CubeMeasure& measure : cube.measures)
        std::printf("measure %s: sum of %s\n", measure.name.c_str(), measure.expression.c_str());
}

// The members of one level through the OLAP stand-in: each member's display
// text, a tab and its path. The stand-in reads them through the query
// engine.
int printMembers(const std::string& file, const olap::CubeDimension& dimension, size_t level,
    const std::string& database)
{
    // Installed ahead of opening the cube, so the query engine is in place by the time members are
    // read further down.
    InstallOlapQueryEngineRows();
    ComPtr<IOlapCube> cube;
    // The || stops at the first failure, so open is called only on a cube that was created. Both
    // failures share one message.
    if (FAILED(CreateOlapComponentObject(CLSID_OlapCube, CLSCTX_INPROC_SERVER, IID_IOlapCube,
            reinterpret_cast<void**>(cube.out()))) ||
        FAILED(cube->open(CString::FromUtf8(file).GetString(), CString::FromUtf8(database).GetString()))) {
        ReportCommandError("cannot open the cube %s", TerminalSafe(file).c_str());
        return 1;
    }
    ComPtr<IOlapView> view;
    if (const uint32_t status = CreateOlapQueryView(view); status != Status::Ok) {
        ReportHostFailure(file, status);
        return 1;
    }
    if (const uint32_t status = AttachOlapViewSource(cube.get(), view.get()); status != Status::Ok) {
        ReportHostFailure(file, status);
        return 1;
    }
    ComPtr<IOlapDimension> found;
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> list;
    LONG count = 0;
    // Each pointer in this chain is used only after the call that fills it has succeeded. The
    // extra test of found covers a lookup that returns Ok but leaves the pointer empty. Either the
    // database or the dimension can be the cause, so the message names both.
    if (FindOlapViewDimension(view.get(), CString::FromUtf8(dimension.name), found) != Status::Ok || !found ||
        FAILED(found->getMembers(members.out())) || FAILED(members->getMemberList(list.out())) ||
        FAILED(list->getCount(&count))) {
        ReportCommandError("cannot open the database %s or read the members of %s", TerminalSafe(database).c_str(),
            TerminalSafe(dimension.name).c_str());
        return 1;
    }
    // The list counts from 1 and includes count itself: three members are fetched with 1, 2 and 3.
    // An empty list prints nothing and still returns 0.
    for (LONG position = 1; position <= count; ++position) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = position;
        ComPtr<IOlapMember> member;
        ComPtr<IOlapLevel> memberLevel;
        LONG number = -1;
        if (FAILED(list->getItem(index, member.out())) || FAILED(member->getLevel(memberLevel.out())) ||
            FAILED(memberLevel->getNumber(&number))) {
            ReportCommandError("reading the members of %s failed", TerminalSafe(dimension.name).c_str());
            return 1;
        }
        // The level filter is applied here, member by member: when level 1 is wanted, a member
        // whose level number is 0 or 2 is passed over before its texts are read.
        if (number != static_cast<LONG>(level))
            continue;
        CString text;
        CString identifier;
        // A failure here ends the command with 1, but the members printed on earlier turns of the
        // loop are already on stdout. Output from a failed run can therefore be a partial list.
        if (GetMemberDisplayTextForDimension(found.get(), member.get(), text, true) != Status::Ok ||
            GetMemberDisplayText(member.get(), OlapDisplayIdentifier, identifier) != Status::Ok) {
            ReportCommandError("reading the members of %s failed", TerminalSafe(dimension.name).c_str());
            return 1;
        }
        std::printf("%s\t%s\n", TerminalSafe(text.ToUtf8()).c_str(), TerminalSafe(identifier.ToUtf8()).c_str());
    }
    return 0;
}

// The number of operands picks the work: one prints the description, two print the members of
// level 0 of the dimension, three print those of the named or numbered level.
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
    // Both ways of running the command need a description that parses, so a bad one is refused
    // here with the parser's own message, before any component is created.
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
        // The number of levels serves as the mark for "not found", since no valid index can equal
        // it. With levels Year and Month, both "Month" and "1" give 1, while "01" matches neither
        // way because the index is compared as text. The loop runs to the end, so if several
        // levels match, the last one counts.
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
    std::string database = arguments.value("--database");
    // For samples/cubes/sales.xml the default becomes samples/cubes/../database/sample.sqlite. It
    // follows the description file and not the directory the command was started in.
    if (database.empty()) {
        // The installed layout: samples/cubes beside samples/database.
        database = (std::filesystem::path(file).parent_path() / ".." / "database" / "sample.sqlite").string();
    }
    return printMembers(file, *dimension, level, database);
}

} // namespace

const std::vector<HostCommand>& CubeCommands()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<HostCommand> commands = {
        {"cube", "FILE [DIMENSION [LEVEL]]", {{"--database", "DB"}},
            "Reads the cube description FILE and prints its dimensions with their levels and its measures. With a "
            "DIMENSION, prints the members of its LEVEL (a name or a number from 0, the top level when none is "
            "given): each member's display text and its path, read through the OLAP stand-in from the SQLite "
            "database DB (by default ../database/sample.sqlite beside FILE). A measure's expression must be "
            "arithmetic of the fact table's columns (column names, numbers, + - * / and parentheses); anything else, "
            "a subquery or a call among them, is refused, naming the measure and the reason.",
            runCube},
    };
    return commands;
}
