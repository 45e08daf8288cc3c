/*
 * Runs DiagnosticLogger against a log whose settings come from a test registry key, then compares
 * the whole log file with the expected text. The first tests use a log object owned by the
 * fixture, and those of SystemLogTest use the process-wide log from GetSystemDiagnosticLog. The
 * loggers live in an inner block, because their destructor may still write the elapsed-time row
 * and the file must be read after that. ManualCounter and a fixed EngineClock supply the times, so
 * the expected rows are exact.
 */
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/foundation/logging/LoggingFixture.h"

namespace {

class DiagnosticLoggerTest : public LoggingTest {
protected:
    // A log with the given settings, read from the registry.
    DiagnosticLog& logWith(const LogSettings& settings)
    {
        // The key has to be written before readSettings, which picks the values up from there.
        writeSettings(settings);
        m_log.readSettings();
        return m_log;
    }

    std::string line(const std::string& event, const std::string& data, const std::string& value) const
    {
        // Only the value is quoted: on thread 0x1a2b, event Print, data Elapsed Time and value 7
        // give 0x1a2b,Print,Elapsed Time,"7" and a newline.
        return threadHex() + "," + event + "," + data + ",\"" + value + "\"\n";
    }

    // The name has to match the last part of SystemLogKey and of systemLogFile(), or the log would
    // miss the test's settings and its file would not be found.
    DiagnosticLog m_log{u"Lumrun"};
};

constexpr const char* Header = "Thread,Event,Data,Value\n";

TEST_F(DiagnosticLoggerTest, ATraceWritesItsEntriesAndItsElapsedTime)
{
    // Position and errors-only stay out of the registry, so this also pins the default: an elapsed
    // time but no start time.
    logWith({1, std::nullopt, std::nullopt});
    {
        DiagnosticLogger logger(m_log);
        logger.start(u"Open report", 0);
        logger.writeEntry(u"File", u"a.rpt");
        logger.writeNumberEntry(u"Records", -5);
        // The highest 16-bit value has to come out unsigned, as 65535 and not as -1.
        logger.writeWordEntry(u"Pages", 65535);
        logger.writeBoolEntry(u"Saved data", 1);
        // Only the value 1 is expected as TRUE here; 2 is written as FALSE, so this is no plain
        // non-zero test.
        logger.writeBoolEntry(u"Subreport", 2);
        // SetUp left the counter at 0 and it runs at 1000 ticks a second, so the trace lasts 42
        // milliseconds.
        ManualCounter::now = 42;
    }
    EXPECT_EQ(readFile(systemLogFile()), Header + line("Open report", "File", "a.rpt") +
                                             line("Open report", "Records", "-5") +
                                             line("Open report", "Pages", "65535") +
                                             line("Open report", "Saved data", "TRUE") +
                                             line("Open report", "Subreport", "FALSE") +
                                             line("Open report", "Elapsed Time", "42"));
}

TEST_F(DiagnosticLoggerTest, PositionOneWritesTheStartTimeOnly)
{
    logWith({1, 1, std::nullopt});
    {
        DiagnosticLogger logger(m_log);
        logger.start(u"Print", 0);
    }
    EXPECT_EQ(readFile(systemLogFile()), Header + line("Print", "Start Time", "07:05:09"));
}

TEST_F(DiagnosticLoggerTest, PositionThreeWritesBothTimes)
{
    logWith({1, 3, std::nullopt});
    {
        DiagnosticLogger logger(m_log);
        logger.start(u"Print", 0);
        ManualCounter::now = 7;
    }
    EXPECT_EQ(readFile(systemLogFile()),
              Header + line("Print", "Start Time", "07:05:09") + line("Print", "Elapsed Time", "7"));
}

TEST_F(DiagnosticLoggerTest, StopSuppressesTheElapsedTime)
{
    logWith({1, 3, std::nullopt});
    {
        DiagnosticLogger logger(m_log);
        logger.start(u"Export", 0);
        // The STOP row takes the place of the closing row: position 3 would otherwise add an
        // elapsed time when the logger is destroyed.
        logger.stop(u"cancelled");
    }
    EXPECT_EQ(readFile(systemLogFile()),
              Header + line("Export", "Start Time", "07:05:09") + line("Export", "STOP", "cancelled"));
}

TEST_F(DiagnosticLoggerTest, ErrorsOnlySilencesEveryLoggerButErrorTraces)
{
    logWith({1, 3, 1});
    {
        // The second argument of start marks an error trace. This logger passes 0 and stays
        // silent; the next one passes 1 and writes its rows, with an elapsed time of 0 because the
        // counter is not moved.
        DiagnosticLogger quiet(m_log);
        quiet.start(u"Routine", 0);
        quiet.writeEntry(u"Value", u"1");
        DiagnosticLogger error(m_log);
        error.start(u"Failure", 1);
        error.writeEntry(u"Code", u"14594");
    }
    EXPECT_EQ(readFile(systemLogFile()), Header + line("Failure", "Start Time", "07:05:09") +
                                             line("Failure", "Code", "14594") +
                                             line("Failure", "Elapsed Time", "0"));
}

TEST_F(DiagnosticLoggerTest, WriteOnceWritesOneEntryAndNoTimes)
{
    logWith({1, 3, std::nullopt});
    {
        DiagnosticLogger logger(m_log);
        logger.start(u"First", 1);
        // The entry carries its own event name, Settings, not that of the open trace. The trace
        // First also ends without its elapsed time after this call.
        logger.writeOnce(u"Settings", u"Folder", u"/tmp");
        logger.writeBoolOnce(u"Settings", u"Cached", 1);
    }
    EXPECT_EQ(readFile(systemLogFile()), Header + line("First", "Start Time", "07:05:09") +
                                             line("Settings", "Folder", "/tmp") +
                                             line("Settings", "Cached", "TRUE"));
}

TEST_F(DiagnosticLoggerTest, WithTheLogOffALoggerWritesNothing)
{
    // m_log has read no settings here and is off. Debug output is switched on to show that it
    // opens no way to stderr for a log that is off.
    ScopedEnvironment debug("LUMORA_DEBUG_OUTPUT", "1");
    testing::internal::CaptureStderr();
    {
        DiagnosticLogger logger(m_log);
        logger.start(u"Open report", 1);
        logger.writeEntry(u"File", u"a.rpt");
        logger.writeOnce(u"Once", u"Label", u"Value");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Not even the folder may be created while the log is off.
    EXPECT_FALSE(std::filesystem::exists(m_state.path() / "lumora"));
}

// The system log, pointed at this test's folder and switched off again
// afterwards.
class SystemLogTest : public LoggingTest {
protected:
    void SetUp() override
    {
        LoggingTest::SetUp();
        // The system log outlives each test, so it is pointed again at the default folder, which
        // now follows this test's XDG_STATE_HOME.
        GetSystemDiagnosticLog().setFile(CSLog::getDefaultFolder(), TRUE);
    }
    void TearDown() override
    {
        // Destinations 0 turns the shared log off. It must be read before the base TearDown
        // deletes the key, or later tests in the same process would go on logging.
        writeSettings({0, 2, 0});
        GetSystemDiagnosticLog().readSettings();
        LoggingTest::TearDown();
    }
};

TEST_F(SystemLogTest, NewErrorRecordsAreLoggedButRoutineCodesAreNot)
{
    writeSettings({1, std::nullopt, std::nullopt});
    GetSystemDiagnosticLog().readSettings();
    ASSERT_TRUE(IsDiagnosticLogEnabled());

    // These five codes must leave no row, so the expected text holds just the two rows of 14594.
    for (uint32_t routine : {14543u, 14562u, 14563u, 14565u, 29833u})
        (void)ReportError(routine, 0, u"routine");
    (void)ReportError(14594, 0, u"detail");
    ClearCurrentError();

    std::string expected = std::string(Header) + threadHex() + ",Creating new error object,Code,\"14594\"\n" +
                           threadHex() + ",Creating new error object,Error message,\"" +
                           FormatErrorMessage(14594, u"detail").ToUtf8() + "\"\n";
    EXPECT_EQ(readFile(systemLogFile()), expected);
}

TEST_F(SystemLogTest, TheDefaultLoggerTracesIntoTheSystemLog)
{
    writeSettings({1, std::nullopt, std::nullopt});
    GetSystemDiagnosticLog().readSettings();
    {
        DiagnosticLogger logger;
        logger.start(u"Refresh", 0);
        ManualCounter::now = 3;
    }
    EXPECT_EQ(readFile(systemLogFile()), Header + threadHex() + ",Refresh,Elapsed Time,\"3\"\n");
}

TEST_F(SystemLogTest, InitInstanceReadsTheSystemLogsSettings)
{
    writeSettings({1, 3, std::nullopt});
    // The key is already written, but the log still holds its old state until InitInstance reads
    // it.
    ASSERT_EQ(GetSystemDiagnosticLog().getDestinations(), 0u);
    ASSERT_TRUE(m_app.InitInstance());
    EXPECT_EQ(GetSystemDiagnosticLog().getDestinations(), 1u);
    EXPECT_EQ(GetSystemDiagnosticLog().getPosition(), 3u);
    m_app.ExitInstance();
    m_app.attachThread(nullptr);
}

} // namespace
