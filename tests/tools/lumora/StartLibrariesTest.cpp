// The libraries the program leaves unloaded until a command uses them: the
// dynamic loader's trace of a run (LD_DEBUG=files) names every shared object
// it maps, those named at link time and those opened later alike.
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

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

// Libraries the version report has no use for, by the start of their soname.
constexpr const char* unusedAtVersion[] = {"libcups.so",  "libtiff.so",     "libtidy.so",       "libodbc.so",
                                           "libcairo.so", "libharfbuzz.so", "libfontconfig.so", "libfreetype.so"};

TEST_F(StartLibrariesTest, VersionLoadsNoLibraryItDoesNotUse)
{
    const std::string trace = loaderTrace("--version");
    for (const char* library : unusedAtVersion)
        EXPECT_EQ(trace.find(std::string("file=") + library), std::string::npos) << library << " loaded:\n" << trace;
}

} // namespace
