// Grouped samples listed by `lumora pages --all` with the totals kept in
// memory and spilled to their image ("SpillTotals" forcing it): the pages
// read every group's totals, in the sections and in the print-time
// formulas of subreports, from the spilled image as from the tree, so the
// two listings are the same, and the group footers show totals.
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SpilledTotalsSetting.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The listing of `report` with the totals kept as `kept` says.
std::string spilledPagesListing(const fs::path& report, TotalsKept kept)
{
    const ScopedTotalsKept setting{kept};
    EXPECT_TRUE(setting.written());
    const ProgramRun run = RunLumoraSendingErrors("pages " + Quoted(report.string()) + " --all", "2>&1");
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
    return run.output;
}

// The group footer fields of a listing, and how many of them show a value.
struct FooterFields {
    int fields = 0;
    int shown = 0;
};

FooterFields spilledFooterFields(const std::string& listing)
{
    FooterFields counted;
    std::istringstream input(listing);
    std::string line;
    bool inFooter = false;
    while (std::getline(input, line)) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        if (line.compare(indent, 8, "section ") == 0) {
            inFooter = line.compare(indent + 8, 2, "GF") == 0;
            continue;
        }
        if (inFooter && line.compare(indent, 6, "field ") == 0) {
            ++counted.fields;
            counted.shown += line.back() == '"' ? 1 : 0;
        }
    }
    return counted;
}

// The first line at which two listings differ, both lines shown; empty
// when they are the same.
std::string spilledFirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream left(expected);
    std::istringstream right(actual);
    std::string one;
    std::string other;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(left, one));
        const bool moreOther = static_cast<bool>(std::getline(right, other));
        if (!more && !moreOther)
            return "";
        if (more != moreOther || one != other)
            return "line " + std::to_string(line) + ": in memory '" + (more ? one : "(end)") + "', spilled '"
                + (moreOther ? other : "(end)") + "'";
    }
}

class SpilledTotalsPagesTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport(GetParam());
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / GetParam();
};

} // namespace

// The orders by country (sums and counts in its group footers) and the
// customers with their orders grouped by employee in subreports (counts
// in print-time formulas of the subreports' group footers).
INSTANTIATE_TEST_SUITE_P(Samples, SpilledTotalsPagesTest,
    ::testing::Values("orders-by-country.rpt", "customer-orders-shared.rpt"),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string name;
        for (const char* c = info.param; *c && *c != '.'; ++c)
            name += *c == '-' ? '_' : *c;
        return name;
    });

TEST_P(SpilledTotalsPagesTest, SpilledTotalsListTheSamePagesAsTotalsInMemory)
{
    const std::string inMemory = spilledPagesListing(m_report, TotalsKept::InMemory);
    const std::string spilled = spilledPagesListing(m_report, TotalsKept::Spilled);
    const FooterFields footers = spilledFooterFields(inMemory);
    ASSERT_GT(footers.fields, 0) << inMemory.substr(0, 2000);
    EXPECT_EQ(footers.shown, footers.fields);
    EXPECT_EQ(spilledFooterFields(spilled).shown, footers.shown);
    EXPECT_EQ(spilledFirstDifference(inMemory, spilled), "");
}

// The text export reads each group footer's summaries for the records it
// hands the format library, from the spilled image as from the tree.
TEST_P(SpilledTotalsPagesTest, SpilledTotalsExportTheSameGroupFootersAsTotalsInMemory)
{
    const auto exported = [&](TotalsKept kept) {
        const ScopedTotalsKept setting{kept};
        EXPECT_TRUE(setting.written());
        const fs::path out = m_folder.path() / (kept == TotalsKept::Spilled ? "spilled.txt" : "memory.txt");
        const ProgramRun run = RunLumoraSendingErrors(
            "export " + Quoted(m_report.string()) + " " + Quoted(out.string()) + " --format text", "2>&1");
        EXPECT_EQ(run.status, 0) << run.output;
        std::ifstream file(out);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string inMemory = exported(TotalsKept::InMemory);
    // A footer line holds summaries only: the room of the detail fields
    // before them is blank, and a value follows.
    int footers = 0;
    std::istringstream lines(inMemory);
    for (std::string line; std::getline(lines, line);) {
        const size_t shown = line.find_first_not_of(' ');
        footers += shown != std::string::npos && shown >= 20 && std::isdigit(static_cast<unsigned char>(line[shown]));
    }
    ASSERT_GT(footers, 0) << inMemory.substr(0, 2000);
    EXPECT_EQ(spilledFirstDifference(inMemory, exported(TotalsKept::Spilled)), "");
}
