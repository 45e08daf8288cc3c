// lumora labels on the sheets installed beside the program, each line
// checked against the label file read independently here.
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The records of the installed English label file: a line beginning with a
// quote, its two quoted names and eight numbers of points.
struct LabelsCommandSheet {
    std::string name;
    // Empty when the second pair of quotes encloses nothing; the name is then shown without
    // brackets.
    std::string secondName;
    // In file order: top, left, bottom and right margin, label width and height, then the two
    // gaps.
    std::vector<double> points;
};

std::vector<LabelsCommandSheet> labelsCommandSheets()
{
    std::ifstream file(testpaths::programFolder() / "labels_EN.txt", std::ios::binary);
    std::vector<LabelsCommandSheet> sheets;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] != '"')
            continue;
        LabelsCommandSheet sheet;
        // Finds the closing quote of the first name and both quotes of the second. For "Ab" "C"
        // they are at 3, 5 and 7, so the names are the 2 characters from 1 and the 1 character
        // from 6.
        const size_t nameEnd = line.find('"', 1);
        const size_t secondStart = line.find('"', nameEnd + 1);
        const size_t secondEnd = line.find('"', secondStart + 1);
        sheet.name = line.substr(1, nameEnd - 1);
        sheet.secondName = line.substr(secondStart + 1, secondEnd - secondStart - 1);
        std::istringstream numbers(line.substr(secondEnd + 1));
        // The count is tested before the extraction, so reading stops after eight numbers, or
        // earlier at text that is no number.
        for (double value = 0; sheet.points.size() < 8 && numbers >> value;)
            sheet.points.push_back(value);
        sheets.push_back(sheet);
    }
    return sheets;
}

int labelsCommandTwips(double points)
{
    // A point is 20 twips, and the cast cuts off the rest: 13.5 gives 270, 10.07 gives 201. The
    // tiny addition keeps a product that lands just below a whole number from losing a twip.
    return static_cast<int>(points * 20 + 1e-9);
}

TEST(LabelsCommand, ListsEverySheetInTwips)
{
    const std::vector<LabelsCommandSheet> sheets = labelsCommandSheets();
    // A label file that cannot be opened yields no sheets; without this minimum the loop would
    // have nothing to compare.
    ASSERT_GE(sheets.size(), 5u);
    const ProgramRun run = RunLumoraOutputOnly("labels");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = linesOf(run.output);
    // Equal counts make it valid to index both lists with i.
    ASSERT_EQ(lines.size(), sheets.size()) << run.output;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const LabelsCommandSheet& sheet = sheets[i];
        // Has to come before p[0] to p[7] are read, since a short record holds fewer numbers.
        ASSERT_EQ(sheet.points.size(), 8u) << sheet.name;
        const auto& p = sheet.points;
        const std::string shown = sheet.secondName.empty() ? sheet.name : sheet.name + " (" + sheet.secondName + ")";
        // Left, right, top, bottom from the file's top, left, bottom, right.
        const std::string expected = shown + ": margins " + std::to_string(labelsCommandTwips(p[1])) + " "
            + std::to_string(labelsCommandTwips(p[3])) + " " + std::to_string(labelsCommandTwips(p[0])) + " "
            + std::to_string(labelsCommandTwips(p[2])) + ", label " + std::to_string(labelsCommandTwips(p[4]))
            + " x " + std::to_string(labelsCommandTwips(p[5])) + ", gaps " + std::to_string(labelsCommandTwips(p[6]))
            + " " + std::to_string(labelsCommandTwips(p[7]));
        EXPECT_EQ(lines[i], expected);
    }
    // One line written out in full, independent of the parser above, so that an error shared by
    // both readings would still be noticed. Its 270 is 13.5 points and its 3780 is 189.
    EXPECT_NE(run.output.find("Address Letter (3 x 10) (30 per page): margins 270 270 720 720, label 3780 x 1440, "
                              "gaps 180 0"),
        std::string::npos);
}

TEST(LabelsCommand, AnotherLanguageFallsBackToTheEnglishSheets)
{
    // The English run is the reference, so the test needs no knowledge of the sheets themselves.
    const ProgramRun english = RunLumoraOutputOnly("labels");
    const ProgramRun german = RunLumoraOutputOnly("labels --language deu");
    EXPECT_EQ(german.status, 0);
    EXPECT_EQ(german.output, english.output);
}

TEST(LabelsCommand, ALanguageThatIsNoAbbreviationIsRefused)
{
    // Too short, not made of letters, and too long.
    for (const char* given : {"EN", "../x", "ENUS"}) {
        const ProgramRun run = RunLumora(std::string("labels --language '") + given + "'");
        EXPECT_NE(run.status, 0) << given;
        EXPECT_NE(run.output.find("three-letter language abbreviation"), std::string::npos) << run.output;
    }
}

} // namespace
