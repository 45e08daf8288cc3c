#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(ExportCommandsTest, ExportFormatsListsTheLibrariesAndSaysWhyOthersAreLeftOut)
{
    TemporaryFolder data;
    ScopedEnvironment environment("XDG_DATA_HOME", data.path().c_str());
    const std::filesystem::path folder = data.path() / "lumora" / "exportlibs";
    std::filesystem::create_directories(folder);
    const std::filesystem::path fixtures = testpaths::programFolder() / "exportfixtures";
    std::filesystem::copy_file(fixtures / "exportfixture_format_plain.so", folder / "lmxf_fixture.so");
    std::filesystem::copy_file(fixtures / "exportfixture_format_plain.so", folder / "report.so");
    chmod((folder / "lmxf_fixture.so").c_str(), 0755);
    chmod(folder.c_str(), 0775);

    // The PDF, separated-values and text formats beside the engine are
    // usable; the user's library in a folder others may write to is not,
    // and is not listed as a format.
    ProgramRun run = RunLumora("export-formats");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("report.so: unknown prefix"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("lmxf_fixture.so: its folder is writable by others"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("lmxf_pdf.so\n  format 0: PDF\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("lmxf_csv.so\n  format 0: Separated values\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("lmxf_text.so\n  format 0: Text\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\nformat library " + (folder / "lmxf_fixture.so").string()), std::string::npos)
        << run.output;

    chmod(folder.c_str(), 0755);
    run = RunLumora("export-formats");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("format library " + (folder / "lmxf_fixture.so").string() + "\n  format 3: Fixture text\n"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("xpddisk.so\n  destination 0: Disk file\n"), std::string::npos) << run.output;
}

} // namespace
