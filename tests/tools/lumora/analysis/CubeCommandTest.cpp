// `lumora cube`: a cube description's dimensions and levels, and the members
// of one level read from the sample database.
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string salesCube() { return std::string(LUMORA_SAMPLE_CUBES) + "/sales.xml"; }

// The arguments are pasted into a shell line as they are, so callers put quotes round their paths
// themselves. Error output is joined to the normal output, because the refusal test looks for its
// messages in the same string.
int runCube(const std::string& arguments, std::string& output)
{
    const std::string line =
        "'" + (testpaths::programFolder() / "lumora").string() + "' cube " + arguments + " 2>&1";
    return RunForOutput(line, output);
}

// A newline at the end of the text adds no empty line, so two lines that both end in a newline
// give two entries, and empty text gives none.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(CubeCommandTest, ListsTheDimensionsOfTheSalesCube)
{
    std::string output;
    ASSERT_EQ(runCube("'" + salesCube() + "'", output), 0) << output;
    std::vector<std::string> dimensions;
    for (const std::string& line : linesOf(output)) {
        // Searching backwards from position 0 can match at the start of the line alone, so the
        // indented level lines are passed over. The prefix is 10 characters long: "dimension Time"
        // leaves "Time".
        if (line.rfind("dimension ", 0) == 0)
            dimensions.push_back(line.substr(10));
    }
    EXPECT_EQ(dimensions, (std::vector<std::string>{"Time", "Geography", "Product"}));
    EXPECT_NE(output.find("  level 0 Country: customers.country"), std::string::npos) << output;
    EXPECT_NE(output.find("measure Net Sales: sum of quantity * unit_price * (1 - discount)"), std::string::npos);
}

TEST(CubeCommandTest, TheCountryLevelHoldsTheCountriesOfTheCustomers)
{
    std::string expected;
    // The sqlite3 command-line program gives the expected list independently of lumora. The
    // sorting matters, as the two lists are compared in order further down.
    ASSERT_EQ(RunForOutput("sqlite3 '" + std::string(LUMORA_SAMPLE_DATABASE) +
                               "' 'SELECT DISTINCT country FROM customers ORDER BY 1'",
                  expected),
        0);
    const std::vector<std::string> countries = linesOf(expected);
    // A fixed count keeps the comparison from passing on two empty lists.
    ASSERT_EQ(countries.size(), 12u);

    std::string output;
    ASSERT_EQ(runCube("'" + salesCube() + "' Geography Country --database '" + LUMORA_SAMPLE_DATABASE + "'", output),
        0)
        << output;
    std::vector<std::string> names;
    for (const std::string& line : linesOf(output)) {
        const size_t tab = line.find('\t');
        // Error text is part of the output too, so a stray message without a tab stops the test
        // here instead of being taken for a member.
        ASSERT_NE(tab, std::string::npos) << line;
        names.push_back(line.substr(0, tab));
        // A top-level member's path is just its own name in brackets: Spain would print as Spain,
        // a tab and [Spain].
        EXPECT_EQ(line.substr(tab + 1), "[" + names.back() + "]");
    }
    EXPECT_EQ(names, countries);

    // A lower level carries the path of the levels above it.
    ASSERT_EQ(runCube("'" + salesCube() + "' Time 1 --database '" + LUMORA_SAMPLE_DATABASE + "'", output), 0)
        << output;
    // The level is given here by its number, counted from 0 as in the listing, and not by its
    // name.
    const std::vector<std::string> quarters = linesOf(output);
    ASSERT_FALSE(quarters.empty());
    EXPECT_EQ(quarters.front().substr(0, 3), "Q1\t");
    // The closing bracket and dot before [Q1] show that at least one higher member stands in front
    // of it.
    EXPECT_NE(quarters.front().find("].[Q1]"), std::string::npos) << quarters.front();
}

TEST(CubeCommandTest, RefusesWhatIsNotThere)
{
    // The sample cube with a measure of a subquery, which no query may take.
    const TemporaryFolder folder;
    const std::string subquery = (folder.path() / "subquery.xml").string();
    {
        std::ifstream sample(salesCube());
        std::string text((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
        const std::string plain = "quantity * unit_price * (1 - discount)";
        // The sample cube has to contain this expression word for word: if it is not found, find
        // returns npos and replace throws, so the test cannot go on with an unchanged cube.
        text.replace(text.find(plain), plain.size(), "(select max(quantity) from order_lines)");
        // The unnamed stream is closed at the end of this statement, so the whole file is on disk
        // before the command reads it.
        std::ofstream(subquery) << text;
    }
    // Each row pairs the arguments with a piece of the message they must produce. The last one
    // asks for a level and names no database, and still has to be refused because of the measure.
    const struct {
        std::string arguments;
        const char* message;
    } rows[] = {
        {"'" + salesCube() + "' Weather", "no dimension Weather"},
        {"'" + salesCube() + "' Time Week", "no level Week"},
        {"/nonexistent/cube.xml", "cannot read"},
        {"'" + salesCube() + "' Time Year --database /nonexistent/db.sqlite", "cannot open the database"},
        {"'" + subquery + "'", "subquery.xml: measure \"Net Sales\": the expression \"(select max(quantity) from "
                               "order_lines)\" is not plain arithmetic of the fact table's columns: \"select\" begins "
                               "a subquery, which is not taken\n"},
        {"'" + subquery + "' Time Year", "measure \"Net Sales\""},
    };
    for (const auto& row : rows) {
        std::string output;
        // The status must be exactly 1, so a crash or a shell error with another status does not
        // pass as a refusal. A failed expectation lets the remaining rows run.
        EXPECT_EQ(runCube(row.arguments, output), 1) << row.arguments;
        EXPECT_NE(output.find(row.message), std::string::npos) << output;
    }
}

} // namespace
