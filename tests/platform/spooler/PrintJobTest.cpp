/*
 * Submits print jobs and judges them by what is then on disk and by the last error. The fixture
 * writes a small job file into a temporary folder; submit() sends it to a given output file or,
 * without one, to the print folder, which comes from an environment variable, a registry value or
 * the user's data folder. Tests of failures set the last error to 0 first, so that a code left by
 * an earlier call cannot pass for the expected one. The last test needs no fixture and covers how
 * a title becomes a file name.
 */
#include "platform/spooler/JobFiles.h"

#include "platform/base/Utf.h"
#include "platform/registry/Registry.h"
#include "tests/platform/spooler/SpoolerFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string fileContent(const fs::path& path)
{
    // Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty
    // string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeContent(const fs::path& path, const std::string& content)
{
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the caller goes on. An existing file is truncated.
    std::ofstream(path, std::ios::binary) << content;
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    // Throws if the folder does not exist. Comparing the whole set of names also reveals temporary
    // files left beside the expected ones.
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class PrintJobs : public SpoolerFixture {
protected:
    PrintJobs()
    {
        fs::create_directories(m_work.path() / "out");
        m_pdf = m_work.path() / "job.pdf";
        writeContent(m_pdf, "%PDF-1.5\nfirst job\n%%EOF\n");
    }

    // Without an output the job goes to the print folder, and a null device means the default
    // printer. The path is taken from m_pdf even after a test has removed the file, which is how a
    // missing job file is tried.
    bool submit(const char16_t* title, const fs::path* output = nullptr, const char16_t* device = nullptr)
    {
        std::u16string pdf = FromUtf8(m_pdf.string());
        std::u16string target = output ? FromUtf8(output->string()) : std::u16string();
        return SubmitPrintJob(device, pdf.c_str(), title, output ? target.c_str() : nullptr);
    }

    TemporaryFolder m_work;
    fs::path m_pdf;
};

TEST_F(PrintJobs, AnOutputFileIsReplacedWhole)
{
    fs::path target = m_work.path() / "out" / "report.pdf";
    writeContent(target, "old content");
    ASSERT_TRUE(submit(u"Report", &target));
    EXPECT_EQ(fileContent(target), fileContent(m_pdf));
    EXPECT_EQ(namesIn(m_work.path() / "out"), std::set<std::string>{"report.pdf"});
}

TEST_F(PrintJobs, AFailedCopyLeavesTheOldFile)
{
    fs::path target = m_work.path() / "out" / "report.pdf";
    writeContent(target, "old content");
    fs::remove(m_pdf);
    SetLastError(0);
    EXPECT_FALSE(submit(u"Report", &target));
    // 2 is ERROR_FILE_NOT_FOUND: the job file is missing, not the target.
    EXPECT_EQ(GetLastError(), 2u);
    EXPECT_EQ(fileContent(target), "old content");
    EXPECT_EQ(namesIn(m_work.path() / "out"), std::set<std::string>{"report.pdf"});
}

TEST_F(PrintJobs, AnOutputFileInAMissingFolderFails)
{
    fs::path target = m_work.path() / "missing" / "report.pdf";
    SetLastError(0);
    EXPECT_FALSE(submit(u"Report", &target));
    // 3 is ERROR_PATH_NOT_FOUND: the folder of an output file is not created, unlike the print
    // folder.
    EXPECT_EQ(GetLastError(), 3u);
}

TEST_F(PrintJobs, AnOutputFileInAFolderWithoutWriteRightFails)
{
    // Permission bits do not hold back root, so the submission would succeed there.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes anywhere";
    fs::path locked = m_work.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    fs::path target = locked / "report.pdf";
    SetLastError(0);
    EXPECT_FALSE(submit(u"Report", &target));
    // 5 is ERROR_ACCESS_DENIED.
    EXPECT_EQ(GetLastError(), 5u);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(namesIn(locked).empty());
}

TEST_F(PrintJobs, TheBuiltInPrinterWritesIntoThePrintFolder)
{
    fs::path folder = m_work.path() / "print" / "jobs";
    ScopedEnvironment output("LUMORA_PRINT_OUTPUT_DIR", folder.string().c_str());
    ASSERT_TRUE(submit(u"Sales Report"));
    ASSERT_TRUE(submit(u"Sales Report"));
    ASSERT_TRUE(submit(u"../Q1/Q2"));
    // A repeated title gets a number instead of replacing the first job. In "../Q1/Q2" the slashes
    // turn into underscores and the leading dots go, which leaves "_Q1_Q2" inside the folder.
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Sales Report.pdf", "Sales Report (2).pdf", "_Q1_Q2.pdf"}));
    EXPECT_EQ(fileContent(folder / "Sales Report (2).pdf"), fileContent(m_pdf));
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    // The mask drops the file type bits; the new folder is open to its owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(PrintJobs, ThePrintFolderFromTheRegistryAndTheDefault)
{
    ScopedEnvironment noOverride("LUMORA_PRINT_OUTPUT_DIR", nullptr);
    ScopedEnvironment data("XDG_DATA_HOME", (m_work.path() / "data").string().c_str());
    // With neither the variable nor a registry value, the data folder decides; a null title
    // becomes "Document".
    ASSERT_TRUE(submit(nullptr));
    EXPECT_EQ(namesIn(m_work.path() / "data" / "lumora" / "print"), std::set<std::string>{"Document.pdf"});

    fs::path chosen = m_work.path() / "chosen";
    std::u16string value = FromUtf8(chosen.string());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Orvanta\\10.5\\Lumora Reports\\Printing", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminator: a path of 10 units is stored as 22 bytes.
    ASSERT_EQ(RegSetValueExW(key, u"OutputFolder", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * 2)),
              ERROR_SUCCESS);
    // XDG_DATA_HOME is still set here, so the registry value comes before the default folder.
    ASSERT_TRUE(submit(u"Chosen"));
    EXPECT_EQ(namesIn(chosen), std::set<std::string>{"Chosen.pdf"});
    RegDeleteValueW(key, u"OutputFolder");
    RegCloseKey(key);
}

TEST_F(PrintJobs, JobsThatCannotBeDelivered)
{
    fs::path folder = m_work.path() / "print";
    ScopedEnvironment output("LUMORA_PRINT_OUTPUT_DIR", folder.string().c_str());
    SetLastError(0);
    EXPECT_FALSE(submit(u"Report", nullptr, u"Nobody"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    fs::path target = m_work.path() / "out" / "report.pdf";
    SetLastError(0);
    // The printer name is checked even when an output file is given and no print folder is needed.
    EXPECT_FALSE(submit(u"Report", &target, u"Nobody"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);

    fs::remove(m_pdf);
    SetLastError(0);
    EXPECT_FALSE(submit(u"Report"));
    EXPECT_EQ(GetLastError(), 2u);
    EXPECT_FALSE(fs::exists(folder)) << "nothing is made for a job without its file";

    // The print folder's place is taken by a file.
    writeContent(m_pdf, "%PDF");
    writeContent(folder, "not a folder");
    SetLastError(0);
    EXPECT_FALSE(submit(u"Report"));
    EXPECT_EQ(GetLastError(), 3u);
    EXPECT_EQ(fileContent(folder), "not a folder");

    SetLastError(0);
    EXPECT_FALSE(SubmitPrintJob(nullptr, nullptr, u"Report", nullptr));
    // 87 is ERROR_INVALID_PARAMETER, for a null path to the job file.
    EXPECT_EQ(GetLastError(), 87u);
}

TEST(JobFileName, TitlesBecomeFileNames)
{
    struct NameCase {
        const char16_t* title;
        const char* expected;
    };
    // Spaces and dots are stripped from both ends, and a title with nothing left becomes
    // "Document". The slash and control characters turn into underscores, but a backslash stays,
    // being an ordinary character in a POSIX file name.
    const NameCase cases[] = {
        {u"Sales", "Sales"},
        {u"", "Document"},
        {u"...", "Document"},
        {u" .hidden ", "hidden"},
        {u"a/b\\c", "a_b\\c"},
        {u"tab\there\n", "tab_here_"},
        {u"Umsatz \u00FC\u00DF", "Umsatz \xC3\xBC\xC3\x9F"},
    };
    for (const NameCase& each : cases)
        EXPECT_EQ(JobFileName(each.title), each.expected);

    // 199 ASCII bytes then a two-byte letter: the letter does not fit whole.
    std::u16string longTitle(199, u'x');
    longTitle += u"\u00E9\u00E9";
    // The cut falls before the letter: half of its two bytes would not be valid UTF-8.
    EXPECT_EQ(JobFileName(longTitle), std::string(199, 'x'));
}

} // namespace
