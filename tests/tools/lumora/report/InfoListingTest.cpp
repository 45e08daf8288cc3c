// `lumora info` lists the tree of the storage its open holds: for every
// sample report the listing must be the one `lumora ls` makes by opening the
// file on its own, line for line, before the report's own lines.
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class InfoListingTest : public ::testing::Test {
protected:
    TemporaryFolder m_folder;
    TestModule m_module;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(InfoListingTest, TheListingOfTheOpenStorageIsTheListingOfTheFile)
{
    for (const SampleReport& sample : GetSampleReports()) {
        SCOPED_TRACE(sample.fileName);
        const fs::path report = m_folder.path() / sample.fileName;
        ASSERT_EQ(WriteSampleReport(sample, CString::FromUtf8(report.string())), 0u);
        const ProgramRun listed = RunLumoraOutputOnly("ls '" + report.string() + "'");
        ASSERT_EQ(listed.status, 0);
        // The file's own name, then at least one stream.
        ASSERT_EQ(listed.output.rfind(report.string() + "\n  ", 0), 0u) << listed.output;
        const ProgramRun info = RunLumoraOutputOnly("info '" + report.string() + "'");
        ASSERT_EQ(info.status, 0);
        EXPECT_EQ(info.output.substr(0, listed.output.size() + 7), listed.output + "report\n") << info.output;
    }
}

} // namespace
