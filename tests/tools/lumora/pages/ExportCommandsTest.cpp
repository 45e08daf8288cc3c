#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// A folder no file can be made in: its permissions say so and, for root,
// whom they do not stop, its immutable flag as well while the object
// lives. `reason` is the system's word for a file made there, empty when
// the file system let one be made all the same.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::filesystem::path& path) : m_path(path)
    {
        std::filesystem::create_directory(path);
        chmod(path.c_str(), 0555);
        if (probe() && setImmutable(true))
            m_immutable = true;
        const int failed = probe() ? 0 : errno;
        m_reason = failed ? std::strerror(failed) : "";
    }
    ~UnwritableFolder()
    {
        if (m_immutable)
            (void)setImmutable(false);
        chmod(m_path.c_str(), 0755);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    const std::string& reason() const { return m_reason; }

private:
    // Whether a file can be made in the folder; errno says why not.
    bool probe() const
    {
        const std::filesystem::path file = m_path / "probe";
        const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (made < 0)
            return false;
        ::close(made);
        ::unlink(file.c_str());
        return true;
    }
    bool setImmutable(bool on) const
    {
        const int folder = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return false;
        int flags = 0;
        bool set = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set = set && ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(folder);
        return set;
    }

    std::filesystem::path m_path;
    std::string m_reason;
    bool m_immutable = false;
};

// An output that cannot be written fails alike in every format: one line
// that names the output and says why, from the disk destination, exit 1,
// and no file there. The disk fills up (the tracer fails the flush of the
// output with ENOSPC) in a folder where nothing else is wrong.
TEST(ExportCommandsTest, AnOutputThatCannotBeWrittenIsNamedWithTheReasonInEveryFormat)
{
    if (std::system("strace -f -o /dev/null -e inject=getppid:error=ENOSYS:when=1 true >/dev/null 2>&1") != 0)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("strace") << " (it cannot inject faults here)";
    const TestModule module;
    const TemporaryFolder folder;
    const ScopedEnvironment registry("LUMORA_REGISTRY_DIR", (folder.path() / "registry").c_str());
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const std::filesystem::path report = folder.path() / "orders.rpt";
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    const UnwritableFolder readOnly(folder.path() / "read-only");
    const std::string fullDisk
        = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e inject=fsync:error=ENOSPC:when=1 -- ";
    struct Case {
        std::filesystem::path out;
        std::string before;
        std::string message;
    };
    std::vector<Case> cases = {
        {folder.path() / "missing" / "out", "", "cannot write beside OUT: No such file or directory"},
        {folder.path() / "out", fullDisk, "cannot write OUT: No space left on device"},
    };
    if (!readOnly.reason().empty())
        cases.push_back({folder.path() / "read-only" / "out", "", "cannot write beside OUT: " + readOnly.reason()});
    else
        std::printf("the file system lets a file be made in any folder: no read-only folder here\n");
    for (const char* format : {"pdf", "csv", "text"}) {
        for (const Case& c : cases) {
            const std::string out = c.out.string() + "." + format;
            SCOPED_TRACE(out);
            std::string output;
            const int status = RunForOutput(c.before
                    + storagetest::Quoted((testpaths::programFolder() / "lumora").string()) + " export "
                    + storagetest::Quoted(report.string()) + " " + storagetest::Quoted(out) + " --format " + format
                    + " 2>&1",
                output);
            std::string message = c.message;
            message.replace(message.find("OUT"), 3, out);
            EXPECT_EQ(status, 1);
            EXPECT_EQ(output, "lumora: export: " + message + " (30103)\n");
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

} // namespace
