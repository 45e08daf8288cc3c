// `lumora formula rename` on a copy of the orders-by-country sample: the
// formula Amount renamed to LineAmount compiles under its new name in the
// saved copy, whose groups total as the sample's do; a refused name exits 1
// with the command's message and writes nothing.
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Every "@Amount" of a listing as "@LineAmount".
std::string withRenamedSummaries(std::string text)
{
    const std::string from = "@Amount";
    const std::string to = "@LineAmount";
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class FormulaRenameCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    const fs::path m_report = m_folder.path() / "orders-by-country.rpt";
};

TEST_F(FormulaRenameCommandTest, TheRenamedFormulaCompilesInTheCopyAndTheGroupsTotalAlike)
{
    const std::optional<std::string> original = contentsOf(m_report);
    ASSERT_TRUE(original);
    const fs::path saved = m_folder.path() / "renamed.rpt";
    const ProgramRun before = RunLumoraOutputOnly("groups " + Quoted(m_report.string()));
    ASSERT_EQ(before.status, 0) << before.output;
    ASSERT_NE(before.output.find("Sum of @Amount="), std::string::npos) << before.output;

    const ProgramRun run = RunLumora("formula rename " + Quoted(m_report.string()) + " Amount LineAmount "
        + Quoted(saved.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "saved " + saved.string() + "\n");
    EXPECT_EQ(contentsOf(m_report), original) << "the input is never written";

    const ProgramRun renamed = RunLumora("formula check --report " + Quoted(saved.string()) + " '{@LineAmount}'");
    EXPECT_EQ(renamed.status, 0) << renamed.output;
    EXPECT_NE(renamed.output.find("fields: {@LineAmount}"), std::string::npos) << renamed.output;
    const ProgramRun gone = RunLumora("formula check --report " + Quoted(saved.string()) + " '{@Amount}'");
    EXPECT_EQ(gone.status, 1) << gone.output;

    const ProgramRun after = RunLumoraOutputOnly("groups " + Quoted(saved.string()));
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(after.output, withRenamedSummaries(before.output));
}

TEST_F(FormulaRenameCommandTest, ARefusedNameExitsOneAndWritesNothing)
{
    struct Case {
        const char* oldName;
        const char* newName;
        // What the standard error says; the sample has no other formula
        // whose name could be taken (the command tests refuse that).
        std::string error;
    };
    const Case cases[] = {
        {"Amount", "''", "lumora: formula rename: A field name cannot be empty. (22730)\n"},
        {"Amount", "'Line{Amount'", "lumora: formula rename: A field name cannot hold a brace: Line{Amount (22732)\n"},
        {"Missing", "Other", "lumora: formula rename: the report has no formula Missing (14596)\n"},
    };
    const fs::path saved = m_folder.path() / "refused.rpt";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oldName) + " to " + c.newName);
        // Nothing on the standard output: the error alone.
        const ProgramRun run = RunLumora("formula rename " + Quoted(m_report.string()) + " " + c.oldName + " "
            + c.newName + " " + Quoted(saved.string()));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.error);
        EXPECT_FALSE(fs::exists(saved));
    }
}

} // namespace
