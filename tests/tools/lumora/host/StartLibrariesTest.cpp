// The libraries the program leaves unloaded until a command uses them: the
// dynamic loader's trace of a run (LD_DEBUG=files) names every shared object
// it maps, those named at link time and those opened later alike.
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StartLibrariesTest : public ::testing::Test {
protected:
    // What the loader traced while `lumora ARGUMENTS` ran.
    std::string loaderTrace(const std::string& arguments) const
    {
        const std::string program = storagetest::Quoted((testpaths::programFolder() / "lumora").string());
        std::string output;
        const int status = RunForOutput("LD_DEBUG=files " + program + " " + arguments + " 2>&1", output);
        EXPECT_EQ(status, 0) << output;
        // The trace is there at all: without it every library looks unloaded.
        EXPECT_NE(output.find("file=libc.so.6 "), std::string::npos) << output;
        return output;
    }

    TemporaryFolder m_folder;
    TestModule m_module;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

// Libraries that neither the version report nor the description of a
// report without objects has a use for, by the start of their soname. The
// description does not ask for the report's printer, which would ask the
// print system (CUPS) and make a device context (cairo), and lays out no
// text, so neither the font libraries nor HarfBuzz (with GLib, Graphite,
// PCRE2 and libpng beneath them) are mapped.
constexpr const char* unusedAtStart[] = {"libcups.so", "libtiff.so", "libtidy.so", "libodbc.so", "libcairo.so",
    "libjpeg.so", "libsqlite3.so", "libfontconfig.so", "libfreetype.so", "libharfbuzz.so", "libglib-2.0.so",
    "libgraphite2.so", "libpcre2-8.so", "libpng16.so"};

void expectNoneLoaded(const std::string& trace)
{
    for (const char* library : unusedAtStart)
        EXPECT_EQ(trace.find(std::string("file=") + library), std::string::npos) << library << " loaded:\n" << trace;
}

TEST_F(StartLibrariesTest, VersionLoadsNoLibraryItDoesNotUse)
{
    expectNoneLoaded(loaderTrace("--version"));
}

TEST_F(StartLibrariesTest, InfoOfABlankReportLoadsNoLibraryItDoesNotUse)
{
    const SampleReport* blank = FindSampleReport("blank.rpt");
    ASSERT_NE(blank, nullptr);
    const std::filesystem::path report = m_folder.path() / "blank.rpt";
    ASSERT_EQ(WriteSampleReport(*blank, CString::FromUtf8(report.string())), 0u);
    const std::string trace = loaderTrace("info " + storagetest::Quoted(report.string()));
    // The trace is of a description at all, not of a refusal.
    EXPECT_NE(trace.find("area pairs: 3"), std::string::npos) << trace;
    expectNoneLoaded(trace);
}

} // namespace
