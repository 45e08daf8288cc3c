// The failure lines of the commands that open or write a file, as the
// built program writes them: each command given each kind of bad input
// says what is wrong with it in one line, "lumora: COMMAND: FILE: message
// (status)", exits 1, prints nothing on the standard output and leaves the
// files as they were. A command that changes a report saves all of it or
// nothing, and says so.
#include "platform/mfc/core/CString.h"
#include "platform/storage/StorageApi.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/FileContents.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// A run: the words after "lumora" and the line it must write to the
// standard error. In both, the placeholders stand for the files the
// fixture makes (see ReportHostTest::expand).
struct FailureCase {
    std::string arguments;
    std::string errors;
};

class ReportHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(runLumora("new " + Quoted(m_report.string())).status, 0);
        writeFile(m_text, "Region,Sales\nNorth,12\n");
        fs::create_directory(m_directory);
        ASSERT_EQ(mkfifo(m_fifo.c_str(), 0600), 0);
        fs::copy_file(m_report, m_locked);
    }

    // The placeholders replaced by the fixture's files: {REPORT} a report,
    // {TEXT} a plain file, {DIR} a folder, {FIFO} a FIFO, {DEVICE} a
    // device made in the folder, {LOCKED} a report another open holds,
    // {DB} the sample database, {NODB} a database file that is not there,
    // {ORPHAN} a report of a table of {NODB}, {NEW} a name where nothing is.
    std::string expand(std::string text) const
    {
        const std::pair<const char*, std::string> names[] = {
            {"{REPORT}", m_report.string()},
            {"{TEXT}", m_text.string()},
            {"{DIR}", m_directory.string()},
            {"{FIFO}", m_fifo.string()},
            {"{DEVICE}", m_device.string()},
            {"{LOCKED}", m_locked.string()},
            {"{DB}", LUMORA_SAMPLE_DATABASE},
            {"{NODB}", (m_folder.path() / "gone.sqlite").string()},
            {"{ORPHAN}", m_orphan.string()},
            {"{NEW}", m_new.string()},
        };
        for (const auto& [placeholder, value] : names) {
            for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
                text.replace(at, std::string(placeholder).size(), value);
        }
        return text;
    }

    // Runs `lumora ARGUMENTS` after the shell words `before` (a tracer, a
    // limit), the standard error kept apart.
    SplitProgramRun runLumora(const std::string& arguments, const std::string& before = "")
    {
        SplitProgramRun run;
        const fs::path errors = m_folder.path() / ("errors" + std::to_string(m_runs++) + ".txt");
        run.status = RunForOutput(before + Quoted((testpaths::programFolder() / "lumora").string()) + " " +
                                      arguments + " 2>" + Quoted(errors.string()),
            run.output);
        run.errors = contentsOf(errors).value_or("");
        fs::remove(errors);
        return run;
    }

    // Runs each case and checks it: exit 1, nothing on the standard output,
    // exactly its line on the standard error. One after the other: two
    // commands that open one report for writing at once would meet.
    void expectFailures(const std::vector<FailureCase>& cases, const std::string& before = "")
    {
        for (const FailureCase& failure : cases) {
            SCOPED_TRACE(failure.arguments);
            const SplitProgramRun run = runLumora(expand(failure.arguments), before);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.output, "");
            EXPECT_EQ(run.errors, expand(failure.errors) + "\n");
        }
    }

    // The state of every file the cases may not change.
    std::vector<std::string> fileStates() const
    {
        struct stat fifo = {};
        const bool isFifo = ::lstat(m_fifo.c_str(), &fifo) == 0 && S_ISFIFO(fifo.st_mode);
        return {contentsOf(m_report).value_or("none"), contentsOf(m_text).value_or("none"),
            contentsOf(m_locked).value_or("none"), contentsOf(m_orphan).value_or("none"), fs::is_directory(m_directory) ? "folder" : "no folder",
            fs::is_empty(m_directory) ? "empty" : "not empty", isFifo ? "FIFO" : "no FIFO",
            fs::exists(fs::symlink_status(m_new)) ? "made" : "free"};
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    const fs::path m_report = m_folder.path() / "report.lum";
    const fs::path m_text = m_folder.path() / "figures.txt";
    const fs::path m_directory = m_folder.path() / "folder.lum";
    const fs::path m_fifo = m_folder.path() / "fifo.lum";
    const fs::path m_device = m_folder.path() / "device.lum";
    const fs::path m_locked = m_folder.path() / "locked.lum";
    const fs::path m_orphan = m_folder.path() / "orphan.lum";
    const fs::path m_new = m_folder.path() / "new.lum";
    unsigned m_runs = 0;
};

// Holds `file` open for writing, denying every other open, as the engine's
// storage does for a report open read-write in another process.
class HeldOpen {
public:
    explicit HeldOpen(const fs::path& file, DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE)
    {
        m_result = StgOpenStorage(CString::FromUtf8(file.string()), nullptr, mode, nullptr, 0, &m_storage);
    }
    ~HeldOpen()
    {
        if (m_storage)
            m_storage->Release();
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    HRESULT result() const { return m_result; }

private:
    IStorage* m_storage = nullptr;
    HRESULT m_result = S_OK;
};

// The commands that open a report, FILE standing for the report.
const char* const reportCommands[][2] = {
    {"info", "info FILE"},
    {"fields", "fields FILE"},
    {"tables", "tables FILE"},
    {"query", "query FILE"},
    {"verify", "verify FILE"},
    {"save", "save FILE {NEW}"},
    {"add-table", "add-table FILE {DB} orders"},
    {"set-location", "set-location FILE {DB}"},
    {"formula check", "formula check 1 --report FILE"},
    {"formula eval", "formula eval 1 --report FILE"},
};

// What each of them says of a bad FILE, after "lumora: COMMAND: ".
const char* const badReports[][2] = {
    {"{TEXT}", "{TEXT}: not a report file (14564)"},
    {"{DIR}", "{DIR}: is a folder (14667)"},
    {"{FIFO}", "{FIFO}: not a regular file but a FIFO (14667)"},
    {"/dev/null", "/dev/null: not a regular file but a device (14667)"},
    {"{LOCKED}", "{LOCKED} is in use by another process (14540)"},
};

std::string replaced(std::string text, const std::string& word, const std::string& by)
{
    const size_t at = text.find(word);
    return at == std::string::npos ? text : text.replace(at, word.size(), by);
}

TEST_F(ReportHostTest, EveryCommandSaysWhatIsWrongWithTheFileItWasGiven)
{
    const HeldOpen held(m_locked);
    ASSERT_EQ(held.result(), S_OK);
    fs::copy_file(LUMORA_SAMPLE_DATABASE, expand("{NODB}"));
    ASSERT_EQ(runLumora(expand("new {ORPHAN}")).status, 0);
    ASSERT_EQ(runLumora(expand("add-table {ORPHAN} {NODB} orders")).status, 0);
    fs::remove(expand("{NODB}"));
    const std::vector<std::string> before = fileStates();
    std::vector<FailureCase> cases;
    for (const auto& [name, arguments] : reportCommands) {
        for (const auto& [file, message] : badReports)
            cases.push_back({replaced(arguments, "FILE", file), std::string("lumora: ") + name + ": " + message});
    }
    const std::vector<FailureCase> others = {
        // Compound files of any kind; what is wrong is said without the
        // engine's status, as the structured storage gives none.
        {"ls {TEXT}", "lumora: ls: {TEXT}: not a compound file (0x80030050)"},
        {"ls {DIR}", "lumora: ls: {DIR}: is a folder"},
        {"ls {FIFO}", "lumora: ls: {FIFO}: not a regular file but a FIFO"},
        {"ls /dev/null", "lumora: ls: /dev/null: not a regular file but a device"},
        {"ls {LOCKED}", "lumora: ls: {LOCKED} is in use by another process (0x80030020)"},
        {"cat {DIR} Contents", "lumora: cat: {DIR}: is a folder"},
        {"cat {FIFO} Contents", "lumora: cat: {FIFO}: not a regular file but a FIFO"},
        {"cat {LOCKED} Contents", "lumora: cat: {LOCKED} is in use by another process (0x80030020)"},
        {"records {TEXT} Contents",
            "lumora: records: {TEXT}: cannot read the stream Contents: not a compound file (0x80030050)"},
        {"records {DIR} Contents", "lumora: records: {DIR}: is a folder"},
        {"records /dev/null Contents", "lumora: records: /dev/null: not a regular file but a device"},
        {"records {LOCKED} Contents", "lumora: records: {LOCKED} is in use by another process (0x80030020)"},
        // A target that is no regular file is never replaced.
        {"save {REPORT} {DIR}", "lumora: save: {DIR}: is a folder"},
        {"save {REPORT} {FIFO}", "lumora: save: {FIFO}: not a regular file but a FIFO"},
        {"new {FIFO}", "lumora: new: {FIFO}: not a regular file but a FIFO"},
        // Databases.
        {"add-table {REPORT} {NODB} orders", "lumora: add-table: {NODB}: no such database file (31816)"},
        {"set-location {REPORT} {NODB}", "lumora: set-location: {NODB}: no such database file (31816)"},
        {"add-table {REPORT} {DIR} orders", "lumora: add-table: {DIR}: is a folder (31816)"},
        {"add-table {REPORT} {FIFO} orders", "lumora: add-table: {FIFO}: not a regular file but a FIFO (31816)"},
        {"set-location {REPORT} /dev/null", "lumora: set-location: /dev/null: not a regular file but a device (31816)"},
        {"query {ORPHAN}", "lumora: query: {ORPHAN}: no such database file {NODB} (31816)"},
        {"verify {ORPHAN}", "lumora: verify: {ORPHAN}: no such database file {NODB} (31816); nothing was saved"},
        {"add-table {REPORT} {DB} no_such_table",
            "lumora: add-table: {REPORT}: no table no_such_table in {DB} (31840); nothing was saved"},
        // Code blocks, the arguments joined by a space.
        {"formula disasm 0g", "lumora: formula disasm: not hexadecimal at offset 1 (29331)"},
        {"formula disasm 01 02 zz", "lumora: formula disasm: not hexadecimal at offset 6 (29331)"},
        {"formula disasm '0a 1 02'", "lumora: formula disasm: half a byte at offset 3 (29331)"},
        {"formula disasm 010", "lumora: formula disasm: half a byte at offset 2 (29331)"},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    expectFailures(cases);
    EXPECT_EQ(fileStates(), before);
}

// A device made in the test's folder stands for one elsewhere: a save that
// did replace it would replace nothing of the machine's.
TEST_F(ReportHostTest, ASaveOntoADeviceLeavesIt)
{
    if (::mknod(m_device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device can be made here";
    expectFailures({{"save {REPORT} {DEVICE}", "lumora: save: {DEVICE}: not a regular file but a device"}});
    struct stat device = {};
    ASSERT_EQ(::lstat(m_device.c_str(), &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
}

// A report that another open reads, denying writes, cannot be saved in
// place: the same line and status as a report another open holds whole.
TEST_F(ReportHostTest, ASaveOfAReportAnotherOpenReadsSaysItIsInUse)
{
    ASSERT_EQ(runLumora(expand("add-table {LOCKED} {DB} orders")).status, 0);
    const HeldOpen held(m_locked, STGM_READ | STGM_SHARE_DENY_WRITE);
    ASSERT_EQ(held.result(), S_OK);
    const std::vector<std::string> before = fileStates();
    expectFailures({
        {"save {LOCKED}", "lumora: save: {LOCKED} is in use by another process (14540)"},
        {"add-table {LOCKED} {DB} customers",
            "lumora: add-table: {LOCKED} is in use by another process (14540); nothing was saved"},
    });
    EXPECT_EQ(fileStates(), before);
}

// A database the driver will not open, given to a command or named by a
// report's table, is refused with the driver's reason naming it, never as
// a cancelled logon or a cancelled verification.
TEST_F(ReportHostTest, ADatabaseTheDriverRefusesIsNamedWithTheReason)
{
    // Reports whose database became a FIFO, and a file that is no database.
    const fs::path fifoDatabase = m_folder.path() / "fifo.sqlite";
    const fs::path textDatabase = m_folder.path() / "text.sqlite";
    const fs::path onFifo = m_folder.path() / "on-fifo.lum";
    const fs::path onText = m_folder.path() / "on-text.lum";
    for (const auto& [report, database] : {std::pair{onFifo, fifoDatabase}, std::pair{onText, textDatabase}}) {
        fs::copy_file(LUMORA_SAMPLE_DATABASE, database);
        ASSERT_EQ(runLumora("new " + Quoted(report.string())).status, 0);
        const std::string added = "add-table " + Quoted(report.string()) + " " + Quoted(database.string()) + " orders";
        ASSERT_EQ(runLumora(added).status, 0);
        fs::remove(database);
    }
    ASSERT_EQ(mkfifo(fifoDatabase.c_str(), 0600), 0);
    writeFile(textDatabase, std::string(4096, 'x'));
    const std::string fifoRefused = "Logon failed. Details: lmdb_sqlite: " + fifoDatabase.string()
        + " is a FIFO, not a database file. (31816)";
    const std::string textRefused = "Logon failed. Details: lmdb_sqlite: " + textDatabase.string()
        + ": file is not a database (31816)";
    const std::string uri = "a file: URI is not taken as a database path; give the file's path (31816)";
    const std::string on = onFifo.string();
    const std::string text = onText.string();
    expectFailures({
        {"add-table {REPORT} file:{DB} orders", "lumora: add-table: file:{DB}: " + uri},
        {"set-location {REPORT} file:{DB}", "lumora: set-location: file:{DB}: " + uri},
        {"set-location {REPORT} 'Database={file:{DB}}'", "lumora: set-location: Database={file:{DB}}: Logon failed. "
                                                            "Details: lmdb_sqlite: file:{DB}: a file: URI is not taken "
                                                            "as a database path; give the file's path. (31816)"},
        {"query " + Quoted(on), "lumora: query: " + on + ": " + fifoRefused},
        {"verify " + Quoted(on), "lumora: verify: " + on + ": " + fifoRefused + "; nothing was saved"},
        {"verify --dry-run " + Quoted(on), "lumora: verify: " + on + ": " + fifoRefused + "; nothing was saved"},
        {"query " + Quoted(text), "lumora: query: " + text + ": " + textRefused},
        {"verify " + Quoted(text), "lumora: verify: " + text + ": " + textRefused + "; nothing was saved"},
    });
}

TEST_F(ReportHostTest, AddTableWithOneMissingTableAddsNoneAndSavesNothing)
{
    const std::vector<std::string> tableLists = {
        "no_such_table orders",
        "orders no_such_table",
        "orders customers no_such_table",
    };
    const std::string before = contentsOf(m_report).value_or("");
    std::vector<FailureCase> cases;
    for (const std::string& tables : tableLists)
        cases.push_back({"add-table {REPORT} {DB} " + tables,
            "lumora: add-table: {REPORT}: no table no_such_table in {DB} (31840); nothing was saved"});
    expectFailures(cases);
    EXPECT_EQ(contentsOf(m_report).value_or(""), before);
    const SplitProgramRun tables = runLumora(expand("tables {REPORT}"));
    ASSERT_EQ(tables.status, 0) << tables.errors;
    EXPECT_EQ(tables.output, "connections:\ntables:\nlinks:\nlink groups: 0\njoin order:\n");
}

// The disk fails a write or a flush (through the tracer's fault injection)
// or the file may grow no larger: the command says it could not write the
// file and, where it changes a report, that it saved nothing.
TEST_F(ReportHostTest, AWriteTheDiskFailsIsSaidAsSuchAndNothingSavedIsPrinted)
{
    if (std::system("strace -f -o /dev/null -e inject=getppid:error=ENOSYS:when=1 true >/dev/null 2>&1") != 0)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("strace") << " (it cannot inject faults here)";
    ASSERT_EQ(runLumora(expand("add-table {REPORT} {DB} orders")).status, 0);
    const std::vector<std::string> before = fileStates();
    struct Injected {
        const char* call;
        FailureCase failure;
    };
    const Injected cases[] = {
        {"pwrite64", {"save {REPORT} {NEW}", "lumora: save: cannot write {NEW}: Input/output error (14667)"}},
        {"fsync", {"save {REPORT}", "lumora: save: cannot write {REPORT}: Input/output error (14539)"}},
        {"fdatasync", {"save {REPORT}", "lumora: save: cannot write {REPORT}: Input/output error (14530)"}},
        {"pwrite64", {"new {NEW}", "lumora: new: cannot write {NEW}: Input/output error (14530)"}},
        {"pwrite64", {"add-table {REPORT} {DB} customers",
                         "lumora: add-table: cannot write {REPORT}: Input/output error (14667); nothing was saved"}},
        {"fsync", {"add-table {REPORT} {DB} customers",
                      "lumora: add-table: cannot write {REPORT}: Input/output error (14539); nothing was saved"}},
        {"pwrite64", {"pack {DIR} {NEW}", "lumora: pack: {NEW}: cannot write it: Input/output error (0x8003001D)"}},
    };
    for (const Injected& injected : cases) {
        SCOPED_TRACE(injected.call);
        // The address sanitizer's leak check cannot run under a tracer.
        expectFailures({injected.failure}, "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e inject=" +
                                               std::string(injected.call) + ":error=EIO:when=1 -- ");
        EXPECT_EQ(fileStates(), before);
    }
    // A file that may grow no larger than 4 KiB fails as a full disk.
    expectFailures({{"save {REPORT} {NEW}", "lumora: save: {NEW}: Disk full. (14542)"}}, "trap '' XFSZ; ulimit -f 4; ");
    EXPECT_EQ(fileStates(), before);
}

} // namespace
