// lumora automation opens a report through the application object and
// drives IReport by member names: each --get and --put prints its path,
// HRESULT and value or error, and --save writes the changed copy elsewhere
// once every put succeeded.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include "platform/mfc/com/COleObjectFactory.h"
#include "tests/tools/lumora/InProcessCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class AutomationCommandTest : public SampleReportAutomationTest {
protected:
    // Gives the path as a string of its own, so that it can be used both in a command's arguments
    // and in the output expected from it.
    std::string inFolder(const char* name) const { return (m_folder.path() / name).string(); }
};

// What lumora info says of the report itself, from its "report" line on:
// the stream list before it names the file and its streams' numbers, which
// every save renews, and the timings vary from run to run.
std::string automationReportDescription(const std::string& file)
{
    const ProgramRun run = RunLumora("info " + storagetest::Quoted(file));
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    std::string description;
    bool inReport = false;
    for (std::string line; std::getline(lines, line);) {
        // Stays true once the "report" line has been met, and that line is itself part of the
        // description. Lines ending in " ms" are the timings, dropped wherever they follow.
        inReport = inReport || line == "report";
        if (inReport && !line.ends_with(" ms"))
            description += line + '\n';
    }
    return description;
}

// Reads in binary mode, so that comparing two results compares the files byte by byte.
std::string automationFileBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A failed get still prints its line, with the error's name where the value would be, and the
// failure shows in the exit status.
TEST_F(AutomationCommandTest, AnUnknownMemberIsDispUnknownNameAndExitsOne)
{
    const ProgramRun run = automation("--get NoSuch");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "NoSuch\t0x80020006\tDISP_E_UNKNOWNNAME\n");
}

TEST_F(AutomationCommandTest, GetsWalkObjectsAndCallsInTheOrderGiven)
{
    // Single quotes keep the shell from taking the parentheses and blanks. The path is printed
    // back as typed, so "Item( 1 )" keeps its blanks. An object prints as its interface name and a
    // missing one as Nothing.
    const ProgramRun run = automation("--get Database.Tables.Count --get 'Database.Tables.Item(1).Name' "
                                      "--get 'Areas.Item( 1 )' --get 'Areas.Item(99)' --get Parent");
    // The bad index sets the exit status but does not stop the command: the get after it is still
    // answered.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output,
        "Database.Tables.Count\t0x00000000\t4\n"
        "Database.Tables.Item(1).Name\t0x00000000\torders\n"
        "Areas.Item( 1 )\t0x00000000\tIArea\n"
        "Areas.Item(99)\t0x8002000B\tDISP_E_BADINDEX\n"
        "Parent\t0x00000000\tNothing\n");
}

// VerifyOnEveryPrint is a boolean, so there is no object on which Name could be looked up. The
// error is therefore a type mismatch and not an unknown name.
TEST_F(AutomationCommandTest, AStepBeforeTheLastThatGivesNoObjectIsATypeMismatch)
{
    const ProgramRun run = automation("--get VerifyOnEveryPrint.Name");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "VerifyOnEveryPrint.Name\t0x80020005\tDISP_E_TYPEMISMATCH\n");
}

TEST_F(AutomationCommandTest, WithoutAPutTheSavedCopyDescribesTheSameReport)
{
    const std::string copy = inFolder("copy.rpt");
    const ProgramRun run = automation("--save " + storagetest::Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "saved " + copy + "\n");
    // The descriptions are compared and not the bytes, because even a save without changes gives
    // the streams new numbers.
    EXPECT_EQ(automationReportDescription(copy), automationReportDescription(m_report));
}

TEST_F(AutomationCommandTest, APutShowsInALaterGetAndInTheSavedCopy)
{
    const std::string copy = inFolder("changed.rpt");
    const std::string before = automationFileBytes(m_report);
    // The get before the put shows that the value really changes, from True to False; the put
    // prints the value in the same form as a get.
    const ProgramRun run = automation("--get VerifyOnEveryPrint --put VerifyOnEveryPrint=false "
                                      "--get VerifyOnEveryPrint --save " + storagetest::Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
        "VerifyOnEveryPrint\t0x00000000\tTrue\n"
        "VerifyOnEveryPrint\t0x00000000\tFalse\n"
        "VerifyOnEveryPrint\t0x00000000\tFalse\n"
        "saved " + copy + "\n");
    // A second command opens the copy, so this value comes from the file and not from the objects
    // that the first command changed.
    const ProgramRun saved = automationOf(copy, "--get VerifyOnEveryPrint");
    EXPECT_EQ(saved.output, "VerifyOnEveryPrint\t0x00000000\tFalse\n");
    // The input is never written.
    EXPECT_EQ(automationFileBytes(m_report), before);
    const ProgramRun original = automation("--get VerifyOnEveryPrint");
    EXPECT_EQ(original.output, "VerifyOnEveryPrint\t0x00000000\tTrue\n");
}

// The first put succeeds and only the second fails, so this shows that one failure is enough to
// hold back the save, even with a change already made.
TEST_F(AutomationCommandTest, AFailedPutWritesNoCopy)
{
    const std::string copy = inFolder("never.rpt");
    const ProgramRun run = automation("--put VerifyOnEveryPrint=false --put NoSuch=1 --save "
        + storagetest::Quoted(copy));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("NoSuch\t0x80020006\tDISP_E_UNKNOWNNAME\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("not written, as a put failed"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(copy));
}

// The put is one that works elsewhere in these tests, so the failure can come only from the file
// named for the copy.
TEST_F(AutomationCommandTest, TheReportItselfIsRefusedAsTheCopy)
{
    const std::string before = automationFileBytes(m_report);
    const ProgramRun run = automation("--put VerifyOnEveryPrint=false --save " + storagetest::Quoted(m_report));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("which the command reads; nothing was written"), std::string::npos) << run.output;
    EXPECT_EQ(automationFileBytes(m_report), before);
}

// The value a "NAME: VALUE" line of `output` gives; empty without one.
std::string automationLineValue(const std::string& output, const std::string& name)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // rfind from position 0 is a test for a prefix. For the name "pages" the line "pages: 12"
        // gives "12", the 2 being the length of ": "; the name "read" does not match a line
        // "records read: 40".
        if (line.rfind(name + ": ", 0) == 0)
            return line.substr(name.size() + 2);
    }
    return std::string();
}

// The page count formats the whole report: its records are read first, so
// it is the count lumora pages gives, and the command ends with the report
// released (under the sanitizer build a report left behind fails the
// process in its leak check).
TEST_F(AutomationCommandTest, ThePageCountIsThatOfTheReadReportAndNothingIsLeftBehind)
{
    // The run that supplies the expected numbers is given --progress, and both its page count and
    // its count of records read are taken from the output.
    const ProgramRun pages = RunLumora("pages " + storagetest::Quoted(m_report) + " --progress");
    ASSERT_EQ(pages.status, 0) << pages.output;
    const std::string count = automationLineValue(pages.output, "pages");
    const std::string records = automationLineValue(pages.output, "records read");
    ASSERT_FALSE(count.empty()) << pages.output;
    ASSERT_FALSE(records.empty()) << pages.output;
    // The page count is asked for first, so the progress and the record count are read after the
    // formatting. Asking for it again at the end checks that reading them did not alter it.
    const ProgramRun run = automation("--get PrintingStatus.NumberOfPages --get PrintingStatus.Progress "
                                      "--get PrintingStatus.NumberOfRecordRead --get PrintingStatus.NumberOfPages");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
        "PrintingStatus.NumberOfPages\t0x00000000\t" + count + "\n"
        "PrintingStatus.Progress\t0x00000000\t3\n"
        "PrintingStatus.NumberOfRecordRead\t0x00000000\t" + records + "\n"
        "PrintingStatus.NumberOfPages\t0x00000000\t" + count + "\n");
}

// Run inside this process, as tests that go on in it run commands, each
// command that opens the report through the automation objects gives back
// every lock on the module it took: its application and report go with
// it, whatever their page jobs formatted.
TEST_F(AutomationCommandTest, RunInThisProcessACommandLeavesNoLockOnTheModule)
{
    // A path without an extension; the two exports add their own, so they do not write to the same
    // file.
    const std::string out = inFolder("out");
    const std::vector<std::vector<std::string>> commands = {
        {"automation", m_report, "--get", "PrintingStatus.NumberOfPages", "--get", "PrintingStatus.Progress"},
        {"export", m_report, "--format", "csv", out + ".csv"},
        {"export", m_report, "--format", "pdf", out + ".pdf"},
        {"rows", m_report, "--count", "3"},
        {"pages", m_report, "--progress"},
    };
    for (const std::vector<std::string>& command : commands) {
        // Uses the words at index 0 and 2, as in "rows --count", so each command in the list needs
        // at least three words.
        SCOPED_TRACE(command[0] + " " + command[2]);
        // The count belongs to the whole process, so it is compared with its value just before the
        // command and not with zero: locks that the test process already holds do not matter.
        const LONG locks = AfxOleGetLockCount();
        // The command line begins with the program's name, as argv does, so it is put in front of
        // the words.
        std::vector<std::string> words{"lumora"};
        words.insert(words.end(), command.begin(), command.end());
        std::string printed;
        EXPECT_EQ(RunCommandLineInProcess(words, printed), 0) << printed;
        EXPECT_EQ(AfxOleGetLockCount(), locks);
    }
}

// `arguments` follows the report on the command line and is quoted for the shell; `problem` is a
// fragment of the message expected.
struct AutomationUsageCase {
    const char* arguments;
    const char* problem;
};

// Derives from the command fixture to reuse its sample report and automation(), and takes the case
// from gtest's parameter interface.
class AutomationCommandUsageTest : public AutomationCommandTest,
                                   public ::testing::WithParamInterface<AutomationUsageCase> {};

TEST_P(AutomationCommandUsageTest, IsAUsageErrorBeforeTheReportOpens)
{
    const ProgramRun run = automation(GetParam().arguments);
    // Status 2 marks a command line that could not be read, apart from the 1 of a get, put or save
    // that failed.
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().problem), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("usage: lumora automation REPORT"), std::string::npos) << run.output;
}

// Each case breaks one rule of the path or option syntax. The single quotes are for the shell,
// which strips them: the last case passes an empty argument to --save, not a missing one.
INSTANTIATE_TEST_SUITE_P(Paths, AutomationCommandUsageTest,
    ::testing::Values(AutomationUsageCase{"--put VerifyOnEveryPrint", "no '=' between the path and the value"},
        AutomationUsageCase{"--get 'Item(\"open'", "a string without its closing quote"},
        AutomationUsageCase{"--get 'Item(1'", "an argument list without its ')'"},
        AutomationUsageCase{"--get 'Item(word)'", "an argument is an integer, true, false or a quoted string"},
        AutomationUsageCase{"--get Database..Count", "a name expected"},
        AutomationUsageCase{"--put 'Name=\"x\" y'", "text after the closing quote"},
        AutomationUsageCase{"--save ''", "--save needs a file name"}));

TEST(AutomationCommandHelpTest, HelpPrintsTheUsageAndExitsZero)
{
    // rfind with position 0 demands that the output begins with this usage line, while the text
    // after it is left open.
    const ProgramRun run = RunLumora("automation --help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("usage: lumora automation REPORT [--get PATH]... [--put PATH=VALUE]... "
                               "[--call METHOD [ARG...]]... [--object SECTION/NAME]... [--field {FIELD}]... "
                               "[--script FILE] [--save OUT] [--logon TEXT]\n",
                  0),
        0u)
        << run.output;
    const ProgramRun listed = RunLumora("help");
    EXPECT_NE(listed.output.find("automation"), std::string::npos);
}

// The missing file is a failure while running and not a usage error, so the status is 1. Only the
// upper half of the HRESULT is matched, 0x8004 being a failure of the interface facility; the
// lower half is left open.
TEST(AutomationCommandHelpTest, AReportThatCannotBeOpenedFailsWithItsHResult)
{
    const ProgramRun run = RunLumora("automation no-such-report.rpt --get Parent");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output.rfind("lumora: automation: no-such-report.rpt: ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("(0x8004"), std::string::npos) << run.output;
}

} // namespace
