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

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// The sample report written into a temporary folder.
class SectionsCommandTest : public ::testing::Test {
protected:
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
    const ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::string m_report;
};

// The area letters of an area `lumora info` names by its pair's kind and
// whether it is the header.
std::string sectionsInfoAreaLetters(const std::string& pairKind, int groupIndex, bool header)
{
    if (pairKind == "page")
        return header ? "PH" : "PF";
    if (pairKind == "report")
        return header ? "RH" : "RF";
    if (pairKind == "group")
        return (header ? "GH" : "GF") + std::to_string(groupIndex + 1);
    return header ? "D" : "?";
}

// Every section `lumora info` lists, by the name the sections collection
// gives it, with its height.
std::map<std::string, int> sectionsListedByInfo(const std::string& info)
{
    const std::regex pairLine(R"(^    (\w+), group index (\d+): )");
    const std::regex areaLine(R"(^      (header|footer) area: )");
    const std::regex sectionLine(R"(^        section (\d+): height (-?\d+) twips)");
    std::map<std::string, int> sections;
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
    ASSERT_FALSE(expected.empty()) << info.output;
    std::map<std::string, int> listed;
    std::vector<std::string> areaOrder;
    const std::vector<std::string> lines = linesOf(sections.output);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::regex fields(R"(^([A-Z]+\d*)([a-z]+)\t(\d+)\t(-?\d+)(\t.*)?$)");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, fields));
        EXPECT_EQ(std::stoul(match[3]), i) << "Number counts from 0 down the list";
        listed[std::string(match[1]) + std::string(match[2])] = std::stoi(match[4]);
        if (areaOrder.empty() || areaOrder.back() != match[1])
            areaOrder.push_back(match[1]);
    }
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
    const ProgramRun missing = RunLumora("sections");
    EXPECT_EQ(missing.status, 2) << missing.output;
}

} // namespace
