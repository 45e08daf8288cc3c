// `lumora text layout`: the lines of a text as the layout breaks them, the
// picture of them, and the arguments refused with exit code 2.
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class TextCommandsTest : public ::testing::Test {
protected:
    int run(const std::string& arguments, std::string& output) const
    {
        const std::string line = "'" + (testpaths::programFolder() / "lumora").string() + "' text layout " +
                                 arguments + " 2>&1";
        return RunForOutput(line, output);
    }
    // The "characters A-B" of each printed line.
    static std::vector<std::string> ranges(const std::string& output)
    {
        std::vector<std::string> found;
        for (size_t at = output.find("characters "); at != std::string::npos;
             at = output.find("characters ", at + 1)) {
            const size_t from = at + 11;
            found.push_back(output.substr(from, output.find(' ', from) - from));
        }
        return found;
    }
};

TEST_F(TextCommandsTest, PrintsTheLinesOfTheText)
{
    const struct {
        const char* arguments;
        std::vector<std::string> ranges;
    } rows[] = {
        {"'a b c' --width 100000", {"0-5"}},
        {"'one two three' --width 100000 --font 'DejaVu Sans,12'", {"0-13"}},
        {"'aaaa bbbb' --width 600", {"0-5", "5-9"}},
        {"'one\ntwo' --width 100000", {"0-3", "0-3"}},
        {"'' --width 1000", {"0-0"}},
        {"'6.5 inches without a width'", {"0-26"}},
    };
    for (const auto& row : rows) {
        std::string output;
        EXPECT_EQ(run(row.arguments, output), 0) << row.arguments << "\n" << output;
        EXPECT_EQ(ranges(output), row.ranges) << row.arguments << "\n" << output;
    }
}

TEST_F(TextCommandsTest, LinesStackByTheirHeights)
{
    std::string output;
    ASSERT_EQ(run("'aaaa bbbb cccc' --width 600", output), 0) << output;
    // line 1's top is line 0's height.
    const size_t height = output.find("height ");
    const size_t secondTop = output.find("top ", output.find("line 1:"));
    ASSERT_NE(height, std::string::npos);
    ASSERT_NE(secondTop, std::string::npos);
    EXPECT_EQ(std::stoi(output.substr(height + 7)), std::stoi(output.substr(secondTop + 4)));
}

TEST_F(TextCommandsTest, DrawsThePicture)
{
    // A folder of its own: other runs of the tests share the temporary folder.
    const TemporaryFolder folder;
    const std::filesystem::path picture = folder.path() / "layout.png";
    std::string output;
    ASSERT_EQ(run("'Total 1,234.50' --width 2880 --png '" + picture.string() + "'", output), 0) << output;
    std::ifstream in(picture, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(TextCommandsTest, RefusesWrongArguments)
{
    for (const char* arguments : {"'x' --width 0", "'x' --width ten", "'x' --width 100 --font Sans",
                                  "'x' --width 100 --font 'Sans,0'", "--width 100"}) {
        std::string output;
        EXPECT_EQ(run(arguments, output), 2) << arguments << "\n" << output;
        EXPECT_NE(output.find("usage: lumora text layout"), std::string::npos) << arguments;
    }
}

} // namespace
