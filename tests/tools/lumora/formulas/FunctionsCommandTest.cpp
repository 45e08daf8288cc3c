// `lumora functions`: the function tree a line an item, one category of it,
// the Basic syntax, the operator trees, a formatting formula's constants,
// and the wrong arguments.
#include "tests/tools/lumora/InProcessCommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the functions command inside the test process and compares the lines it prints. Each test
// passes options through functionsCommandRun, which collects the output and returns the exit code,
// and most then split that output into lines here. The line feed that ends the output adds no
// empty last line, so the line counts equal the printed items, headings included.
std::vector<std::string> functionsCommandLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream text(output);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// Takes the options by value, so that the program and command names can be put in front without
// changing the caller's table.
int functionsCommandRun(std::vector<std::string> options, std::string& output)
{
    options.insert(options.begin(), {"lumora", "functions"});
    return RunCommandLineInProcess(std::move(options), output);
}

TEST(FunctionsCommandTest, TheTreeIsPrintedIndentedWithInsertedTextsAndHelpNumbers)
{
    std::string output;
    ASSERT_EQ(functionsCommandRun({}, output), 0) << output;
    const std::vector<std::string> lines = functionsCommandLines(output);
    ASSERT_EQ(lines.size(), 551u) << "547 catalogue rows and the 4 of the alerts";
    EXPECT_EQ(lines[0], "Functions");
    EXPECT_EQ(lines[1], "  Math");
    EXPECT_EQ(lines[2], "    Abs (x)  \"Abs (!)\"  help 1");
    EXPECT_EQ(lines.back(), "    AlertMessage (alertName)  \"AlertMessage (!)\"  help 574");
}

TEST(FunctionsCommandTest, OptionsChooseTheTreeAndTheCategory)
{
    struct Case {
        std::vector<std::string> options;
        // The first lines expected, indentation included: a chosen category starts at the left
        // margin, while in a whole tree it is indented below the root.
        std::vector<std::string> head;
        // The count of all lines with the heading, so an item added to or lost from the category
        // shows even beyond the head.
        size_t lines;
    };
    const std::vector<Case> cases = {
        {{"--category", "ranges"},
         {"Ranges", "  HasLowerBound (x)  \"HasLowerBound (!)\"  help 399"}, 5},
        {{"--basic", "--category", "Print State"},
         {"Print State", "  PreviousValue (fld)  \"PreviousValue (!)\"  help 433",
          "  NextValue (fld)  \"NextValue (!)\"  help 435"}, 17},
        {{"--operators", "--category", "Arithmetic"},
         {"Arithmetic", "  Add ( x + y )  \" + !\"  help 1", "  Subtract ( x - y )  \" - !\"  help 2"}, 10},
        {{"--operators", "--basic", "--category", "Control Structures"},
         {"Control Structures", "  If c Then s1 Else s2  \"If ! Then Else \"  help 70",
          "  If c1 Then s1 ElseIf c2 Then s2 Else sn End If  \"If ! Then \\nElseIf Then \\nElse \\nEnd If\"  help 53"},
         13},
        {{"--sql"}, {"Operators", "  Arithmetic", "    Add ( x + y )  \" + !\"  help 1"}, 11},
        {{"--format-kind", "2", "--category", "Color Constants"},
         {"Color Constants", "  Color (red, green, blue)  \"Color (!, , )\"  help 463"}, 19},
        {{"--format-kind", "1", "--basic", "--category", "Color Constants"},
         {"Color Constants", "  RGB (red, green, blue)  \"RGB (!, , )\"  help 481"}, 18},
        {{"--custom-function", "--operators", "--category", "Scope"}, {"Scope", "  Local  \"Local !\"  help 82"}, 2},
    };
    for (const Case& c : cases) {
        std::string output;
        ASSERT_EQ(functionsCommandRun(c.options, output), 0) << c.options.back() << output;
        const std::vector<std::string> lines = functionsCommandLines(output);
        // Checked before the head is cut out below, because the iterators would run past the end
        // if fewer lines came back than the head has.
        ASSERT_EQ(lines.size(), c.lines) << c.options.back() << "\n" << output;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(c.head.size())), c.head)
            << c.options.back();
    }
    std::string output;
    ASSERT_EQ(functionsCommandRun({"--operators", "--category", "Arithmetic"}, output), 0);
    // In the output the name has one backslash and the inserted text two; the C++ literal doubles
    // each of them again.
    EXPECT_NE(output.find("  Integer divide ( x \\ y )  \" \\\\ !\"  help 5\n"), std::string::npos)
        << "a backslash of an inserted text is doubled";
}

TEST(FunctionsCommandTest, AnUnknownCategoryOrKindFails)
{
    std::string output;
    // A category that does not exist exits with 1 and prints nothing, while a bad kind counts as a
    // wrong argument and exits with 2.
    EXPECT_EQ(functionsCommandRun({"--category", "Astrology"}, output), 1);
    EXPECT_TRUE(output.empty()) << output;
    // Two numbers that are not accepted, a word, and a digit followed by a letter, which a parser
    // that stops at the first non-digit would take for 3.
    for (const char* kind : {"37", "-1", "two", "3x"})
        EXPECT_EQ(functionsCommandRun({"--format-kind", kind}, output), 2) << kind;
}

} // namespace
