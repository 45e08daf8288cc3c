// lumora sections lists a report's sections as ISections hands them out:
// the same sections that lumora info lists from the model, with the same
// heights, in the report's order of areas that lumora areas shows.
#include "automation/areas/SectionNames.h"
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

// The sample report written into a temporary folder.
class SectionsCommandTest : public ::testing::Test {
protected:
    // The constructor can use the temporary folder because the members are built before its body
    // runs. It checks with EXPECT, as GoogleTest's ASSERT macros return from the function and
    // cannot be used in a constructor; the test for a null sample therefore has to guard the write
    // itself.
    SectionsCommandTest()
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        m_report = (m_folder.path() / "orders.rpt").string();
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        EXPECT_NE(sample, nullptr);
        if (sample) {
            EXPECT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report)), 0u);
        }
    }
    std::string quotedReport() const { return storagetest::Quoted(m_report); }

    const TestModule m_module;
    const TemporaryFolder m_folder;
    // Must stay declared after m_folder: members are initialized in the order of their
    // declaration, and this one's value is built from the folder's path.
    const ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::string m_report;
};

// The area letters of an area `lumora info` names by its pair's kind and
// whether it is the header.
std::string sectionsInfoAreaLetters(const std::string& pairKind, int groupIndex, bool header)
{
    // The page and report pairs occur without a number in their names, so the group index is
    // ignored for them.
    if (pairKind == "page")
        return header ? "PH" : "PF";
    if (pairKind == "report")
        return header ? "RH" : "RF";
    // Group indexes count from 0 and area names from 1: index 0 gives GH1 for the header, index 1
    // gives GF2 for the footer.
    if (pairKind == "group")
        return (header ? "GH" : "GF") + std::to_string(groupIndex + 1);
    // Any other kind is taken for the details, whose one area is expected as a header. A footer
    // here yields "?", which no listed name can begin with, so the comparison of the maps fails
    // instead of passing over it.
    return header ? "D" : "?";
}

// Every section `lumora info` lists, by the name the sections collection
// gives it, with its height.
std::map<std::string, int> sectionsListedByInfo(const std::string& info)
{
    // The number of leading blanks tells the levels apart: four for a pair, six for an area, eight
    // for a section. A line indented deeper matches none of the three, so the patterns have to
    // follow any change to the indentation of the info output.
    const std::regex pairLine(R"(^    (\w+), group index (\d+): )");
    const std::regex areaLine(R"(^      (header|footer) area: )");
    const std::regex sectionLine(R"(^        section (\d+): height (-?\d+) twips)");
    std::map<std::string, int> sections;
    // A section line carries only its number and height. The pair and area it belongs to are
    // remembered from the last such lines above it, which is why the lines must be read in order.
    std::string kind;
    int groupIndex = 0;
    bool header = true;
    for (const std::string& line : linesOf(info)) {
        std::smatch match;
        if (std::regex_search(line, match, pairLine)) {
            kind = match[1];
            groupIndex = std::stoi(match[2]);
        } else if (std::regex_search(line, match, areaLine)) {
            header = match[1] == "header";
        } else if (std::regex_search(line, match, sectionLine)) {
            // Info numbers the sections of an area from 0, while the letters are made from a
            // number that starts at 1. Section 2 of the report footer becomes 3, then c, and is
            // stored as RFc.
            const std::string letters = CString(MakeSectionLetters(std::stoi(match[1]) + 1).c_str()).ToUtf8();
            sections[sectionsInfoAreaLetters(kind, groupIndex, header) + letters] = std::stoi(match[2]);
        }
    }
    return sections;
}

TEST_F(SectionsCommandTest, TheSampleListsTheSectionsOfInfoWithTheirHeightsInTheReportsOrder)
{
    const ProgramRun sections = RunLumoraOutputOnly("sections " + quotedReport());
    ASSERT_EQ(sections.status, 0) << sections.output;
    const ProgramRun info = RunLumoraOutputOnly("info " + quotedReport());
    ASSERT_EQ(info.status, 0) << info.output;
    const ProgramRun areas = RunLumoraOutputOnly("areas " + quotedReport());
    ASSERT_EQ(areas.status, 0) << areas.output;

    const std::map<std::string, int> expected = sectionsListedByInfo(info.output);
    // Guards the comparison further down: if the patterns no longer matched the info output, an
    // empty map could equal an empty listing.
    ASSERT_FALSE(expected.empty()) << info.output;
    std::map<std::string, int> listed;
    std::vector<std::string> areaOrder;
    const std::vector<std::string> lines = linesOf(sections.output);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // Capitals and digits form the area, the small letters after them the section, so GH1a
        // splits into GH1 and a. The whole line must match, with anything after the height allowed
        // only behind another tab.
        const std::regex fields(R"(^([A-Z]+\d*)([a-z]+)\t(\d+)\t(-?\d+)(\t.*)?$)");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, fields));
        EXPECT_EQ(std::stoul(match[3]), i) << "Number counts from 0 down the list";
        listed[std::string(match[1]) + std::string(match[2])] = std::stoi(match[4]);
        // An area is noted only when it differs from the one on the line before. If an area's
        // sections were split by another area, its name would be noted twice and the order would
        // no longer equal that of the areas command.
        if (areaOrder.empty() || areaOrder.back() != match[1])
            areaOrder.push_back(match[1]);
    }
    // Maps compare names and heights but not the order of the lines, and a name listed twice would
    // merge into one entry. The area order and the count of lines below cover those two cases.
    EXPECT_EQ(listed, expected);
    std::vector<std::string> areasShown;
    for (const std::string& line : linesOf(areas.output))
        areasShown.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(areaOrder, areasShown) << "areas in the report's order, each area's sections together";
    // The sample's three report footer sections, in their order.
    EXPECT_EQ(lines.size(), expected.size());
    EXPECT_EQ(listed.count("RFc"), 1u);
}

TEST_F(SectionsCommandTest, AReportThatCannotBeOpenedFailsAndHelpShowsTheCommand)
{
    const ProgramRun run = RunLumora("sections no-such.rpt");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("lumora: sections: no-such.rpt"), std::string::npos) << run.output;
    const ProgramRun help = RunLumora("help sections");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("sections REPORT"), std::string::npos) << help.output;
    // Leaving out the report gives status 2, apart from the 1 of a report that cannot be opened.
    const ProgramRun missing = RunLumora("sections");
    EXPECT_EQ(missing.status, 2) << missing.output;
}

// The on-demand sample, whose subreport object lies in its details, written
// into a temporary folder.
class SectionsDispatchCommandTest : public SectionsCommandTest {
protected:
    // The base constructor has already run, so the folder and the sample database are set up when
    // this second sample is written beside the first.
    SectionsDispatchCommandTest()
    {
        m_onDemand = (m_folder.path() / "on-demand.rpt").string();
        const SampleReport* sample = FindSampleReport("customer-orders-on-demand.rpt");
        EXPECT_NE(sample, nullptr);
        if (sample) {
            EXPECT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_onDemand)), 0u);
        }
    }
    std::string m_onDemand;
};

// The names and heights of the main report's sections as `lumora info`
// lists them, in its order.
std::vector<std::pair<std::string, int>> sectionsDispatchInfoNames(const std::string& info)
{
    // Exactly eight blanks before the word keep sections printed at a deeper level out of the
    // result.
    const std::regex sectionLine(R"(^        section \d+: height (-?\d+) twips, name (\w+),)");
    std::vector<std::pair<std::string, int>> sections;
    for (const std::string& line : linesOf(info)) {
        std::smatch match;
        if (std::regex_search(line, match, sectionLine))
            sections.emplace_back(match[2], std::stoi(match[1]));
    }
    return sections;
}

TEST_F(SectionsDispatchCommandTest, DispatchListsMainSectionsFrom16384ThenTheSubreportsWithItsPrefix)
{
    const ProgramRun run = RunLumoraOutputOnly("sections " + storagetest::Quoted(m_onDemand) + " --dispatch");
    ASSERT_EQ(run.status, 0) << run.output;
    const ProgramRun info = RunLumoraOutputOnly("info " + storagetest::Quoted(m_onDemand));
    ASSERT_EQ(info.status, 0) << info.output;
    const std::vector<std::pair<std::string, int>> mainSections = sectionsDispatchInfoNames(info.output);
    ASSERT_EQ(mainSections.size(), 5u) << info.output;

    std::vector<std::string> names;
    const std::vector<std::string> lines = linesOf(run.output);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::regex fields(R"(^([^\t]+)\t(\d+)$)");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, fields));
        // The first line has 16384. With five main sections, the first section of the subreport is
        // on line index 5 and has 16389.
        EXPECT_EQ(std::stoul(match[2]), 16384 + i) << "DISPIDs from 16384 on without gaps";
        names.push_back(match[1]);
    }
    // More names than main sections are needed twice over: the range copied below must lie inside
    // the list, and the loop over the subreport's names must have something to check.
    ASSERT_GT(names.size(), mainSections.size());
    std::vector<std::string> mainNames;
    for (const auto& section : mainSections)
        mainNames.push_back(section.first);
    std::vector<std::string> listedMain(names.begin(), names.begin() + static_cast<long>(mainNames.size()));
    // Only the set of names is compared here, so both copies are sorted. The list in names keeps
    // its printed order for the checks on its first entry and on the prefix.
    std::sort(listedMain.begin(), listedMain.end());
    std::sort(mainNames.begin(), mainNames.end());
    EXPECT_EQ(listedMain, mainNames) << "the main report's sections come first";
    EXPECT_EQ(names.front(), "ReportHeaderSection1") << "in the report's order of areas";
    // The subreport's sections under the name of the object that shows it.
    std::smatch object;
    const std::regex subreportObject(R"(object \d+: Subreport (\w+),)");
    ASSERT_TRUE(std::regex_search(info.output, object, subreportObject)) << info.output;
    // An object named Subreport1 would give the prefix Subreport1_ and so the name
    // Subreport1_DetailSection1.
    const std::string prefix = std::string(object[1]) + "_";
    for (size_t i = mainSections.size(); i < names.size(); ++i)
        EXPECT_TRUE(names[i].starts_with(prefix)) << names[i];
    EXPECT_NE(std::find(names.begin(), names.end(), prefix + "DetailSection1"), names.end());

    // lumora automation reaches the first section by that name, in any case,
    // with the height lumora info gives.
    const auto first = std::find_if(mainSections.begin(), mainSections.end(),
        [&](const auto& section) { return section.first == names.front(); });
    ASSERT_NE(first, mainSections.end());
    std::string upper = names.front();
    // The cast to unsigned char is required, as toupper is undefined for negative char values
    // other than EOF.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const ProgramRun height = RunLumoraOutputOnly("automation " + storagetest::Quoted(m_onDemand) + " --get "
        + names.front() + ".Height --get " + upper + ".Height");
    ASSERT_EQ(height.status, 0) << height.output;
    // Each answer repeats the name as it was typed, so the second line is expected in capitals
    // with the same height as the first.
    EXPECT_EQ(height.output, names.front() + ".Height\t0x00000000\t" + std::to_string(first->second) + "\n" + upper
            + ".Height\t0x00000000\t" + std::to_string(first->second) + "\n");
}

} // namespace
