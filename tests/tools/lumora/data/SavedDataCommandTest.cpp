// A report run and saved with its data, as the built program does it:
// `lumora run --save` writes the totaller and saved-record streams beside
// the data sources' stream, `lumora info` lists them with their sizes, the
// saved data opens with the database gone, `lumora groups --saved` prints
// from it the groups the run made, and a new run without the database
// fails on it; data read with parameter values is refused, not dropped in
// silence. The groups are the same with spilled totals forced on and off.
// Texts past 32,767 characters come back whole from the saved data.
#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The streams `lumora info` lists under a data source: "NAME Nl: B bytes".
std::vector<std::pair<std::string, unsigned long>> savedDataStreamsListed(const std::string& output)
{
    std::vector<std::pair<std::string, unsigned long>> streams;
    const std::regex line(R"(^\s+(\w+) \d+l: (\d+) bytes$)");
    for (const std::string& text : linesOf(output)) {
        std::smatch match;
        if (std::regex_match(text, match, line))
            streams.emplace_back(match[1].str(), std::stoul(match[2].str()));
    }
    return streams;
}

class SavedDataCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        fs::copy_file(LUMORA_SAMPLE_DATABASE, m_database);
        SetSampleDatabasePath(m_database.string());
        for (const fs::path& report : {m_report, m_withParameters}) {
            const SampleReport* sample = FindSampleReport(report.filename().string().c_str());
            ASSERT_NE(sample, nullptr) << report;
            ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u) << report;
        }
    }
    void TearDown() override { SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE); }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_database = m_folder.path() / "sample.sqlite";
    fs::path m_report = m_folder.path() / "product-pictures.rpt";
    fs::path m_withParameters = m_folder.path() / "orders-by-country.rpt";
};

TEST_F(SavedDataCommandTest, ARunSavedWithItsDataOpensWithoutTheDatabase)
{
    const ProgramRun before = RunLumoraOutputOnly("info " + Quoted(m_report.string()));
    ASSERT_EQ(before.status, 0) << before.output;
    EXPECT_TRUE(savedDataStreamsListed(before.output).empty()) << before.output;

    const ProgramRun saved = RunLumora("run " + Quoted(m_report.string()) + " --save");
    ASSERT_EQ(saved.status, 0) << saved.output;
    EXPECT_EQ(saved.output.find("without saved data"), std::string::npos) << saved.output;

    // The database goes; the saved data stays readable.
    fs::rename(m_database, m_folder.path() / "moved.sqlite");
    const ProgramRun info = RunLumoraOutputOnly("info " + Quoted(m_report.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("saved data: yes"), std::string::npos) << info.output;
    const std::vector<std::pair<std::string, unsigned long>> streams = savedDataStreamsListed(info.output);
    // The constant record holds the run's special values (print date,
    // record counts), so it has a stream of its own.
    ASSERT_EQ(streams.size(), 3u) << info.output;
    EXPECT_EQ(streams[0].first, "ConstantRecordsStream");
    EXPECT_EQ(streams[1].first, "TotallerStream");
    EXPECT_EQ(streams[2].first, "SavedRecordsStream");
    for (const auto& [name, bytes] : streams)
        EXPECT_GT(bytes, 0u) << name;
    EXPECT_NE(info.output.find("  TotallerStream "), std::string::npos) << "an element of the file: " << info.output;

    const ProgramRun again = RunLumora("run " + Quoted(m_report.string()));
    EXPECT_NE(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("unable to open database file"), std::string::npos) << again.output;
}

TEST_F(SavedDataCommandTest, SavingAgainKeepsOneCopyOfTheSavedData)
{
    for (int round = 0; round < 2; ++round) {
        const ProgramRun saved = RunLumora("run " + Quoted(m_report.string()) + " --save");
        ASSERT_EQ(saved.status, 0) << round << ": " << saved.output;
    }
    const ProgramRun info = RunLumoraOutputOnly("info " + Quoted(m_report.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(savedDataStreamsListed(info.output).size(), 3u) << info.output;
    // The file's own elements: one of each, the first save's gone.
    size_t totallers = 0;
    for (const std::string& line : linesOf(info.output))
        totallers += line.rfind("  TotallerStream ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(totallers, 1u) << info.output;
}

TEST_F(SavedDataCommandTest, DataReadWithParameterValuesIsNotSavedAsIfItWere)
{
    const ProgramRun saved = RunLumora("run " + Quoted(m_withParameters.string()) + " --save");
    EXPECT_NE(saved.status, 0) << saved.output;
    EXPECT_NE(saved.output.find("nothing was saved"), std::string::npos) << saved.output;
    const ProgramRun info = RunLumoraOutputOnly("info " + Quoted(m_withParameters.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_TRUE(savedDataStreamsListed(info.output).empty()) << info.output;
    EXPECT_EQ(info.output.find("saved data: yes"), std::string::npos) << info.output;
}

TEST_F(SavedDataCommandTest, TheGroupsOfTheSavedDataAreTheGroupsOfTheRun)
{
    const ProgramRun unsaved = RunLumora("groups " + Quoted(m_report.string()) + " --saved");
    EXPECT_EQ(unsaved.status, 1) << unsaved.output;
    EXPECT_NE(unsaved.output.find("was not saved with its data"), std::string::npos) << unsaved.output;

    const ProgramRun live = RunLumoraOutputOnly("groups " + Quoted(m_report.string()));
    ASSERT_EQ(live.status, 0) << live.output;
    ASSERT_FALSE(live.output.empty());
    const ProgramRun saved = RunLumora("run " + Quoted(m_report.string()) + " --save");
    ASSERT_EQ(saved.status, 0) << saved.output;

    fs::rename(m_database, m_folder.path() / "moved.sqlite");
    const ProgramRun fromFile = RunLumoraOutputOnly("groups " + Quoted(m_report.string()) + " --saved");
    ASSERT_EQ(fromFile.status, 0) << fromFile.output;
    EXPECT_EQ(fromFile.output, live.output);
    const ProgramRun reading = RunLumora("groups " + Quoted(m_report.string()));
    EXPECT_NE(reading.status, 0) << reading.output;
    EXPECT_NE(reading.output.find("unable to open database file"), std::string::npos) << reading.output;

    const ProgramRun withParameters = RunLumora("groups " + Quoted(m_report.string()) + " --saved --param Year=2020");
    EXPECT_EQ(withParameters.status, 2) << withParameters.output;
}

// The texts `lumora rows` printed for the report's first column, one a row:
// "VT_I4 N<TAB>VT_BSTR TEXT" gives TEXT.
std::vector<std::string> savedDataRowTexts(const std::string& output)
{
    std::vector<std::string> texts;
    for (const std::string& line : linesOf(output)) {
        const size_t at = line.find("\tVT_BSTR ");
        if (at != std::string::npos)
            texts.push_back(line.substr(at + 9));
    }
    return texts;
}

TEST_F(SavedDataCommandTest, TextsLongerThan32767CharactersReopenWholeFromTheSavedData)
{
    const std::string notes = (m_folder.path() / "notes.sqlite").string();
    ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(notes,
        "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
        "INSERT INTO notes VALUES (1, 'short'),"
        " (2, replace(hex(zeroblob(20000)), '00', 'ab') || 'end'),"
        " (3, replace(hex(zeroblob(32768)), '00', 'cd') || 'last');"));
    const std::vector<std::vector<std::string>> stored = ReadSqliteRows(notes, "SELECT body FROM notes ORDER BY id");
    ASSERT_EQ(stored.size(), 3u);
    ASSERT_EQ(stored[2][0].size(), 65540u);
    const std::string report = (m_folder.path() / "notes.rpt").string();
    const std::string withBody = (m_folder.path() / "notes-body.rpt").string();
    for (const std::string& step : {"new " + Quoted(report), "add-table " + Quoted(report) + " " + Quoted(notes) + " notes",
             "add-object " + Quoted(report) + " --section D --field {notes.id} --output " + Quoted(withBody),
             "add-object " + Quoted(withBody) + " --section D --field {notes.body} --left 2000 --output "
                 + Quoted(report),
             "run " + Quoted(report) + " --save"}) {
        const ProgramRun run = RunLumora(step);
        ASSERT_EQ(run.status, 0) << step << ": " << run.output;
    }
    const std::vector<std::string> expected = {stored[0][0], stored[1][0], stored[2][0].substr(0, 65534)};
    const ProgramRun live = RunLumoraOutputOnly("rows " + Quoted(report));
    ASSERT_EQ(live.status, 0) << live.output.substr(0, 400);
    ASSERT_EQ(savedDataRowTexts(live.output), expected) << "as the database gives them";
    // Without the database the rows come from the saved records, whose
    // long texts lie beside the records.
    fs::rename(notes, m_folder.path() / "moved.sqlite");
    const ProgramRun saved = RunLumora("rows " + Quoted(report));
    ASSERT_EQ(saved.status, 0) << saved.output.substr(0, 400);
    EXPECT_EQ(saved.output.find("sql:"), std::string::npos) << "read from the saved data";
    EXPECT_EQ(savedDataRowTexts(saved.output), expected);
}

TEST_F(SavedDataCommandTest, GroupsAreTheSameWithSpilledTotalsForcedOnAndOff)
{
    std::vector<std::string> outputs;
    for (const DWORD spilling : {DWORD{2}, DWORD{1}, DWORD{0}}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr),
            ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, u"SpillTotals", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&spilling),
                      sizeof spilling),
            ERROR_SUCCESS);
        RegCloseKey(key);
        for (const char* depth : {"", " --depth 1"}) {
            const ProgramRun run = RunLumoraOutputOnly("groups " + Quoted(m_withParameters.string()) + depth);
            ASSERT_EQ(run.status, 0) << spilling << depth << ": " << run.output;
            outputs.push_back(run.output);
        }
        // Only a spilled tree has a saved form while the run lasts.
        const ProgramRun statistics = RunLumoraOutputOnly("run " + Quoted(m_withParameters.string()));
        ASSERT_EQ(statistics.status, 0) << statistics.output;
        EXPECT_EQ(statistics.output.find("Size of Saved Group Tree: 0 bytes") == std::string::npos, spilling == 1)
            << spilling << ": " << statistics.output;
    }
    // Countries and their customers, each with its sums.
    EXPECT_GT(linesOf(outputs[0]).size(), 20u) << outputs[0];
    EXPECT_LT(linesOf(outputs[1]).size(), linesOf(outputs[0]).size()) << outputs[1];
    for (size_t i = 2; i < outputs.size(); ++i)
        EXPECT_EQ(outputs[i], outputs[i % 2]) << "setting " << i / 2;
}

} // namespace
