// `lumora records` of every stream of every sample report, and of a report
// with tables of the sample database: the record archives print no record
// their archive does not write, and the streams of other formats are named
// as such.
#include "platform/mfc/core/CString.h"
#include "platform/storage/StorageApi.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The stream names of a report file and whether each holds a record
// archive, as the engine writes them.
struct StreamKind {
    const char* name;
    bool recordArchive;
};

const StreamKind streamKinds[] = {
    {"Contents", true},
    {"ReportInfo", true},
    {"QESession", false},
    {"\x05SummaryInformation", false},
    {"\x02OlePres000", false},
    {"CONTENTS", false},
};

// The numbered streams of a BLOB field object's saved picture and of a
// chart's graph.
const StreamKind pictureStreams{"BLOB", false};
const StreamKind chartStreams{"CHART", false};

const StreamKind* kindOf(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    for (const StreamKind& kind : streamKinds) {
        if (name == kind.name)
            return &kind;
    }
    for (const char* prefix : {"zlibBLOB ", "BLOB "}) {
        if (name.rfind(prefix, 0) == 0 && name.back() == 'l')
            return &pictureStreams;
    }
    if (name.rfind("CHART ", 0) == 0 && name.back() == 'l')
        return &chartStreams;
    return nullptr;
}

std::vector<std::string> streamsOf(const fs::path& file)
{
    storagetest::Ref<IStorage> root;
    EXPECT_EQ(StgOpenStorage(CString::FromUtf8(file.string()), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                  root.out()),
        S_OK);
    std::vector<std::string> streams;
    if (!root)
        return streams;
    for (const auto& [path, bytes] : storagetest::TreeOf(root.get())) {
        if (path.back() != '/')
            streams.push_back(path);
    }
    return streams;
}

// The first byte of a record's header, from its line.
unsigned flagsOf(const std::string& line)
{
    const size_t at = line.find(" flags 0x");
    return at == std::string::npos ? 0x100 : static_cast<unsigned>(std::strtoul(line.c_str() + at + 9, nullptr, 16));
}

class RecordsOfSampleReportsTest : public ::testing::Test {
protected:
    std::vector<fs::path> writeReports()
    {
        std::vector<fs::path> files;
        for (const SampleReport& sample : GetSampleReports()) {
            files.push_back(m_folder.path() / sample.fileName);
            EXPECT_EQ(WriteSampleReport(sample, CString::FromUtf8(files.back().string())), 0u) << sample.fileName;
        }
        // A report of tables added by the command as well as the samples'.
        files.push_back(m_folder.path() / "tables.rpt");
        const std::string report = Quoted(files.back().string());
        const ProgramRun made = RunLumora("new " + report);
        EXPECT_EQ(made.status, 0) << made.output;
        const ProgramRun added = RunLumora("add-table " + report + " " + Quoted(LUMORA_SAMPLE_DATABASE) +
                                           " customers orders");
        EXPECT_EQ(added.status, 0) << added.output;
        return files;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
};

TEST_F(RecordsOfSampleReportsTest, EveryStreamIsPrintedAsTheEngineWroteIt)
{
    bool sawSession = false;
    for (const fs::path& file : writeReports()) {
        for (const std::string& stream : streamsOf(file)) {
            SCOPED_TRACE(file.filename().string() + ": " + stream);
            const StreamKind* kind = kindOf(stream);
            ASSERT_NE(kind, nullptr) << "a stream of no known kind";
            sawSession = sawSession || stream == "QESession";
            const ProgramRun run = RunLumora("records " + Quoted(file.string()) + " " + Quoted(stream));
            ASSERT_EQ(run.status, 0) << run.output;
            if (!kind->recordArchive) {
                EXPECT_NE(run.output.find("\n  not a record archive: a stream of its own format, "), std::string::npos)
                    << run.output;
                EXPECT_EQ(run.output.find("tag "), std::string::npos) << run.output;
                continue;
            }
            // Every record of these archives carries its version word,
            // counted strings and scrambling, so that a line without them
            // is bytes of a field taken for a record.
            std::istringstream lines(run.output);
            size_t records = 0;
            for (std::string line; std::getline(lines, line);) {
                if (line.find(" flags 0x") == std::string::npos)
                    continue;
                ++records;
                EXPECT_EQ(flagsOf(line) & 0x38u, 0x38u) << line;
            }
            EXPECT_GT(records, 0u) << run.output;
        }
    }
    EXPECT_TRUE(sawSession);
}

} // namespace
