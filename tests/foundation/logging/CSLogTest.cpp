/*
 * Checks the diagnostic log from its registry settings to the bytes it writes. A log is
 * constructed, given destinations by readSettings or addDestinations, and then writeLine sends one
 * entry to the file, to standard error, to both or to neither. Destination bit 1 is the file and
 * bit 2 the debugger output, which also needs the LUMORA_DEBUG_OUTPUT variable. The fixture
 * supplies the application object, the state folder and the expected paths; the append tests at
 * the end do without it.
 */
#include "foundation/logging/CSLog.h"
#include "foundation/logging/DiagnosticLog.h"
#include "tests/foundation/logging/LoggingFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SettingsCase {
    const char* what;
    // No value means that the key itself is absent, which differs from a key without values.
    std::optional<LogSettings> settings;
    uint32_t destinations;
    uint32_t position;
    bool errorsOnly;
};

// Position falls back to 2 when missing or 0, while 0 destinations is simply none. Any nonzero
// errors setting, such as 7, turns errors-only on.
const SettingsCase settingsCases[] = {
    {"no key", std::nullopt, 0, 2, false},
    {"empty key", LogSettings{}, 0, 2, false},
    {"file only", LogSettings{1, std::nullopt, std::nullopt}, 1, 2, false},
    {"zero position keeps the default", LogSettings{3, 0, 0}, 3, 2, false},
    {"start and elapsed times", LogSettings{2, 3, std::nullopt}, 2, 3, false},
    {"errors only", LogSettings{1, std::nullopt, 7}, 1, 2, true},
    {"explicit zero destinations", LogSettings{0, 1, 1}, 0, 1, true},
};

TEST_F(LoggingTest, SettingsAreReadFromTheApplicationsLoggingKey)
{
    for (const SettingsCase& test : settingsCases) {
        SCOPED_TRACE(test.what);
        // Removes what the previous case wrote, so that values it set cannot leak into a case that
        // leaves them out.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, SystemLogKey);
        if (test.settings)
            writeSettings(*test.settings);
        DiagnosticLog log(u"Lumrun");
        log.readSettings();
        EXPECT_EQ(log.getDestinations(), test.destinations);
        EXPECT_EQ(log.getPosition(), test.position);
        EXPECT_EQ(log.isErrorsOnly(), test.errorsOnly);
    }
}

TEST_F(LoggingTest, SettingsOfAnotherTypeOrWithoutAnApplicationKeyAreIgnored)
{
    writeSettings({3, 3, 1});
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, SystemLogKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // With its terminator this string takes 4 bytes, the size of a DWORD, so the value can be told
    // apart by its type but not by its length.
    const char16_t text[] = u"3";
    EXPECT_EQ(RegSetValueExW(key, u"Destinations", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    RegCloseKey(key);

    DiagnosticLog log(u"Lumrun");
    log.readSettings();
    // The mistyped value leaves destinations at 0, yet the position beside it is still read as 3.
    EXPECT_EQ(log.getDestinations(), 0u);
    EXPECT_EQ(log.getPosition(), 3u);

    // The stored settings are still there, but without an application key the log cannot find them
    // and keeps its defaults. A new log is needed because the first already holds position 3.
    m_app.m_pszRegistryKey = u"";
    DiagnosticLog withoutKey(u"Lumrun");
    withoutKey.readSettings();
    EXPECT_EQ(withoutKey.getPosition(), 2u);
    EXPECT_FALSE(withoutKey.isErrorsOnly());
}

TEST_F(LoggingTest, TheLogFileIsNamedAfterExecutableLogAndSubName)
{
    DiagnosticLog log(u"Lumrun");
    EXPECT_EQ(log.getFilePath().ToUtf8(), systemLogFile().string());

    CSLog unnamed(u"", u"", 2);
    // With both names empty the file is called "unknown" after the executable.
    EXPECT_EQ(unnamed.getFilePath().ToUtf8(), (logFolder() / (executableName() + ".unknown.log")).string());

    ScopedEnvironment noState("XDG_STATE_HOME", nullptr);
    ScopedEnvironment home("HOME", "/home/someone");
    // Without XDG_STATE_HOME the folder is built from HOME.
    EXPECT_EQ(CSLog::getDefaultFolder().ToUtf8(), "/home/someone/.local/state/lumora/logs");
}

struct FileCase {
    const char16_t* subName;
    const char16_t* path;
    // Chooses how the path is read: as a folder that receives the usual file name, or as the file
    // itself.
    BOOL asFolder;
    const char* expected; // "@" stands for the executable's name
};

// For a folder, a separator is added unless the path is empty or already ends in a slash or
// backslash. For a file, the sub-name goes before a trailing ".log", but a path that is nothing
// but ".log" is kept whole. A path without sub-name gets ".log" when it has no extension, so "a.b"
// stays as it is.
const FileCase fileCases[] = {
    {u"Lumrun", u"/var/x", TRUE, "/var/x/@.Diagnostics.Lumrun.log"},
    {u"Lumrun", u"/var/x/", TRUE, "/var/x/@.Diagnostics.Lumrun.log"},
    {u"Lumrun", u"C:\\logs\\", TRUE, "C:\\logs\\@.Diagnostics.Lumrun.log"},
    {u"Lumrun", u"", TRUE, "@.Diagnostics.Lumrun.log"},
    {u"", u"/var/x", TRUE, "/var/x/@.Diagnostics.log"},
    {u"Lumrun", u"/var/trace.log", FALSE, "/var/trace_Lumrun.log"},
    {u"Lumrun", u"/var/trace", FALSE, "/var/trace_Lumrun.log"},
    {u"Lumrun", u".log", FALSE, ".log_Lumrun.log"},
    {u"", u"/var/trace", FALSE, "/var/trace.log"},
    {u"", u"/var/trace.log", FALSE, "/var/trace.log"},
    {u"", u"a.b", FALSE, "a.b"},
};

TEST_F(LoggingTest, SetFileTakesAFolderOrAPath)
{
    for (const FileCase& test : fileCases) {
        std::string expected = test.expected;
        // Cases that give a file path have no "@" and are compared unchanged.
        if (size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, executableName());
        SCOPED_TRACE(expected);
        DiagnosticLog log(test.subName);
        log.setFile(test.path, test.asFolder);
        EXPECT_EQ(log.getFilePath().ToUtf8(), expected);
    }
}

TEST_F(LoggingTest, AddDestinationsOrsTheBitsAndReturnsThoseGiven)
{
    DiagnosticLog log(u"Lumrun");
    EXPECT_EQ(log.addDestinations(2), 2u);
    // The return value is the bits just passed, not the union, which is 3 by now.
    EXPECT_EQ(log.addDestinations(1), 1u);
    EXPECT_EQ(log.getDestinations(), 3u);
}

TEST_F(LoggingTest, WithoutDestinationsNothingIsWrittenAndNoFolderMade)
{
    // Debug output is switched on so that the silence checked below comes from the missing
    // destinations and not from the variable.
    ScopedEnvironment debug("LUMORA_DEBUG_OUTPUT", "1");
    DiagnosticLog log(u"Lumrun");
    log.readSettings();
    testing::internal::CaptureStderr();
    log.writeLine(1, u"Event", u"Data", u"Value");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(m_state.path() / "lumora"));
}

TEST_F(LoggingTest, FileLinesFollowAHeaderWrittenOncePerLog)
{
    DiagnosticLog log(u"Lumrun");
    log.addDestinations(CSLog::DestinationFile);
    log.writeLine(0x1a2b, u"Open report", u"Start Time", u"07:05:09");
    log.writeLine(0x1a2b, u"Open report", u"Elapsed Time", u"15");
    // The thread is written in hexadecimal and the value in quotes. Two calls on one log give one
    // header.
    EXPECT_EQ(readFile(systemLogFile()), "Thread,Event,Data,Value\n"
                                         "0x1a2b,Open report,Start Time,\"07:05:09\"\n"
                                         "0x1a2b,Open report,Elapsed Time,\"15\"\n");

    // A new log finds the file there and still heads its own lines.
    DiagnosticLog again(u"Lumrun");
    again.addDestinations(CSLog::DestinationFile);
    again.writeLine(7, u"E", u"D", u"V");
    EXPECT_EQ(readFile(systemLogFile()), "Thread,Event,Data,Value\n"
                                         "0x1a2b,Open report,Start Time,\"07:05:09\"\n"
                                         "0x1a2b,Open report,Elapsed Time,\"15\"\n"
                                         "Thread,Event,Data,Value\n"
                                         "0x7,E,D,\"V\"\n");
}

TEST_F(LoggingTest, DebuggerLinesGoToStandardErrorOnlyWhenAskedFor)
{
    DiagnosticLog log(u"Lumrun");
    log.addDestinations(CSLog::DestinationDebugger);

    testing::internal::CaptureStderr();
    log.writeLine(0xbeef, u"Open report", u"Elapsed Time", u"15");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Set after the log has already tried to write once: the same object must notice the change,
    // so the answer may not be kept from the first call.
    ScopedEnvironment debug("LUMORA_DEBUG_OUTPUT", "1");
    testing::internal::CaptureStderr();
    log.writeLine(0xbeef, u"Open report", u"Elapsed Time", u"15");
    // The event is padded to 35 characters and the data name to 30, so "Open report" with its 11
    // gets 24 spaces. Unlike in the file, the value has no quotes.
    std::string expected = "Thread: 0xbeef\t Event: Open report" + std::string(35 - 11, ' ') + " Elapsed Time" +
                           std::string(30 - 12, ' ') + ": 15\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    EXPECT_FALSE(std::filesystem::exists(systemLogFile()));
}

TEST_F(LoggingTest, BothDestinationsGetTheirOwnFormat)
{
    ScopedEnvironment debug("LUMORA_DEBUG_OUTPUT", "1");
    DiagnosticLog log(u"Lumrun");
    log.addDestinations(3);
    testing::internal::CaptureStderr();
    log.writeLine(1, u"A very long event name that is wider than its column", u"D", u"V");
    // An event wider than its column is not cut; just the single separating space follows it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Thread: 0x1\t Event: A very long event name that is wider than its column D" + std::string(29, ' ') +
                  ": V\n");
    EXPECT_EQ(readFile(systemLogFile()),
              "Thread,Event,Data,Value\n0x1,A very long event name that is wider than its column,D,\"V\"\n");
}

TEST_F(LoggingTest, ALogWithoutFormatsWritesNothing)
{
    ScopedEnvironment debug("LUMORA_DEBUG_OUTPUT", "1");
    // A plain CSLog with both destinations set still has no line format, so neither output appears
    // and the file is not created.
    CSLog log(u"Plain", u"", 2);
    log.addDestinations(3);
    testing::internal::CaptureStderr();
    log.writeLine(1, u"E", u"D", u"V");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(log.getFilePath().ToUtf8()));
}

TEST_F(LoggingTest, TheLogFolderIsPrivateToTheUser)
{
    DiagnosticLog log(u"Lumrun");
    log.addDestinations(CSLog::DestinationFile);
    log.writeLine(1, u"E", u"D", u"V");
    // Both levels are created by the log itself, so each must be open to the owner alone.
    for (const std::filesystem::path& folder : {m_state.path() / "lumora", logFolder()}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    struct stat info {};
    ASSERT_EQ(::stat(systemLogFile().c_str(), &info), 0);
    // For the file, the check is that group and others have no rights; the owner's bits are left
    // open.
    EXPECT_EQ(info.st_mode & 077, 0u);
}

std::string failureReport(const char* operation, int error, const std::string& line)
{
    // The entry keeps its own line end, so the closing bracket lands on the next line of the
    // report.
    return "Unexpected failure in file operation [" + std::string(operation) + "], errno is [" +
           std::to_string(error) + "], log entry string is [" + line + "]";
}

TEST_F(LoggingTest, AFileThatCannotBeOpenedIsReportedInTheFailedCompanion)
{
    // A folder where the file should be cannot be opened for writing.
    std::filesystem::create_directories(systemLogFile());
    DiagnosticLog log(u"Lumrun");
    log.addDestinations(CSLog::DestinationFile);
    log.writeLine(0x2a, u"Save", u"Data", u"Value");
    std::filesystem::path failed = systemLogFile().string() + ".FAILED";
    // The report quotes the entry but not the column header, and it is the whole content of the
    // companion file.
    EXPECT_EQ(readFile(failed), failureReport("open", EISDIR, "0x2a,Save,Data,\"Value\"\n"));
}

TEST_F(LoggingTest, ALinkPlantedAtTheLogsNameIsNotFollowed)
{
    std::filesystem::create_directories(logFolder());
    std::filesystem::path target = m_state.path() / "target.txt";
    { std::ofstream(target) << "kept"; }
    std::filesystem::create_symlink(target, systemLogFile());

    DiagnosticLog log(u"Lumrun");
    log.addDestinations(CSLog::DestinationFile);
    log.writeLine(3, u"E", u"D", u"V");
    // The link's target must be unchanged. Opening the link fails with ELOOP, and the entry goes
    // to the companion file instead.
    EXPECT_EQ(readFile(target), "kept");
    EXPECT_EQ(readFile(systemLogFile().string() + ".FAILED"), failureReport("open", ELOOP, "0x3,E,D,\"V\"\n"));
}

TEST(CSLogAppendTest, MissingPathOrTextIsAnIncorrectParameter)
{
    CSLogWriteError error;
    EXPECT_FALSE(CSLog::appendToFile(u"", u"text", error));
    EXPECT_EQ(error.operation, u"Incorrect parameters");
    EXPECT_EQ(error.errnoValue, 0u);
    // Cleared so that the second check cannot pass on what the first call left behind.
    error = {};
    EXPECT_FALSE(CSLog::appendToFile(u"/tmp/never-written", u"", error));
    EXPECT_EQ(error.operation, u"Incorrect parameters");
}

TEST(CSLogAppendTest, AppendsInTheAnsiCodePageAndReportsSuccess)
{
    TemporaryFolder folder;
    CString path = CString::FromUtf8((folder.path() / "out.log").string());
    // Starts with an old failure in it, to show that a successful append clears both fields.
    CSLogWriteError error{5, u"open"};
    EXPECT_TRUE(CSLog::appendToFile(path, u"caf\u00e9\n", error));
    EXPECT_TRUE(CSLog::appendToFile(path, u"2\n", error));
    EXPECT_TRUE(error.operation.IsEmpty());
    EXPECT_EQ(error.errnoValue, 0u);
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The accented letter is the single byte E9; UTF-8 would take two. The second append must
    // leave the first line in place.
    EXPECT_EQ(bytes, "caf\xe9\n2\n");
}

} // namespace
