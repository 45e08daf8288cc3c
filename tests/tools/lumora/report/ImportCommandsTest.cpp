// lumora import-design: a design with its files beside it made a new
// report, the log printed; a report already there is never replaced; a
// FIFO among the files beside the design is neither read nor written.
#include "tests/database/designimport/DesignFixtureTexts.h"
#include "tests/database/designimport/DesignFixtureWriter.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

// Runs the import-design command as a separate program on a small design built in a temporary
// folder, and checks its exit status, its printed text, its log and the report it makes. SetUp
// writes a complete design with its database beside it, and the first test shows that it imports.
// The other tests start from the same files and take one away or put a FIFO in its place, so a
// failure can be laid to that one change.
class ImportDesignCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace df = designfixture;
        // The connection string in the cache file below names this copy without a folder.
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_folder.path() / "sample.sqlite");
        df::writeFile(m_folder.path() / "DataReport1.dsr", df::reportText("\"DataReport1.dsx\":0000", "\"DataReport1.dsx\":40"));
        df::Bytes companion = df::dataSourceBlock("DataEnvironment1");
        // Pads the first block with zeros so that the picture begins at byte 0x40, the place that
        // ":40" in the report's text refers to. A first block of more than 64 bytes would be cut
        // by the same call.
        companion.resize(0x40, 0);
        const df::Bytes picture = df::bitmapFile(8, 8);
        const df::Bytes block = df::pictureBlock(picture, static_cast<uint32_t>(picture.size()));
        companion.insert(companion.end(), block.begin(), block.end());
        df::writeFile(m_folder.path() / "DataReport1.dsx", companion);
        df::writeFile(m_folder.path() / "DataEnvironment1.dsr", df::environmentText());
        df::writeFile(m_folder.path() / "DataEnvironment1.DCA",
            df::cacheFile("DataEnvironment1", {{u"Connection1", u"Provider=SQLite;Data Source=sample.sqlite"}},
                {{u"Command1", u"orders", u"Connection1"}}));
    }
    std::string quoted(const char* name) const { return storagetest::Quoted((m_folder.path() / name).string()); }

    TemporaryFolder m_folder;
};

TEST_F(ImportDesignCommand, MakesTheReportAndPrintsTheLog)
{
    // Standard error is thrown away because the output is compared as a whole.
    const ProgramRun run = RunLumoraSendingErrors(
        "import-design " + quoted("DataReport1.dsr") + " " + quoted("orders.rpt"), "2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "DSR Import finished successfully.\ncreated " + (m_folder.path() / "orders.rpt").string() + "\n");
    const designfixture::Bytes log = designfixture::readFile(m_folder.path() / "DataReport1.log");
    // The log holds the same sentence as the output, but without a line end.
    EXPECT_EQ(std::string(log.begin(), log.end()), "DSR Import finished successfully.");
    const ProgramRun tables = RunLumora("tables " + quoted("orders.rpt"));
    ASSERT_EQ(tables.status, 0) << tables.output;
    // The table's alias joins the names of the environment and the command; the database's own
    // name for it follows in brackets.
    EXPECT_NE(tables.output.find("DataEnvironment1_Command1 (orders)"), std::string::npos) << tables.output;
    const ProgramRun info = RunLumora("info " + quoted("orders.rpt"));
    ASSERT_EQ(info.status, 0) << info.output;
    for (const char* line : {"group, group index 0: Group #1: DataEnvironment1_Command1.customer_id - A",
             "object 0: Field SumFreight1, at 6000, 0, size 1500 x 300 twips",
             "object 3: OLE Picture1, at 7000, 60, size 1000 x 600 twips",
             "object 0: Line Line1, at 0, 240, size 9000 x 15 twips"})
        EXPECT_NE(info.output.find(line), std::string::npos) << line << "\n" << info.output;
}

TEST_F(ImportDesignCommand, NeverReplacesAFileAndSavesNothingOnFailure)
{
    designfixture::writeFile(m_folder.path() / "taken.rpt", std::string("keep"));
    const ProgramRun taken = RunLumora("import-design " + quoted("DataReport1.dsr") + " " + quoted("taken.rpt"));
    EXPECT_EQ(taken.status, 1);
    EXPECT_NE(taken.output.find("never replaces a file"), std::string::npos) << taken.output;
    // Removed only after the first refusal, so that one cannot have come from the missing file.
    std::filesystem::remove(m_folder.path() / "DataEnvironment1.DCA");
    const ProgramRun failed = RunLumora("import-design " + quoted("DataReport1.dsr") + " " + quoted("none.rpt"));
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("Missing DataEnvironment DCA File"), std::string::npos) << failed.output;
    EXPECT_NE(failed.output.find("nothing was saved"), std::string::npos) << failed.output;
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "none.rpt"));
    // A missing argument gives status 2, apart from the 1 of an import that was refused or failed.
    const ProgramRun usage = RunLumora("import-design " + quoted("DataReport1.dsr"));
    EXPECT_EQ(usage.status, 2);
}

// Opening a FIFO blocks until a process opens its other end, which none
// does: the import hung on a FIFO at the log's name, and on one at the
// name of a file it reads. The time-out only stops a hang.
TEST_F(ImportDesignCommand, AFifoBesideTheDesignIsNeitherReadNorWritten)
{
    struct Case {
        const char* name;
        int status;
        const char* output;
    };
    // Only the log can be done without: with a FIFO at its name the import still succeeds, while
    // one in place of any file it reads makes it fail.
    const Case cases[] = {
        {"DataReport1.log", 0, "DSR Import finished successfully.\ncreated "},
        {"DataReport1.dsr", 1, "nothing was saved"},
        {"DataReport1.dsx", 1, "nothing was saved"},
        {"DataEnvironment1.dsr", 1, "nothing was saved"},
        {"DataEnvironment1.DCA", 1, "Missing DataEnvironment DCA File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path fifo = m_folder.path() / c.name;
        const std::filesystem::path saved = m_folder.path() / "saved";
        // Moves the real file aside. The log has none yet, as no import has run in this test's
        // folder.
        if (std::filesystem::exists(fifo))
            std::filesystem::rename(fifo, saved);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const std::filesystem::path out = m_folder.path() / "orders.rpt";
        ProgramRun run;
        // The timeout program ends with status 124 when it stops a command, which matches neither
        // expected status, so a hang shows as a failure.
        run.status = RunForOutput("timeout 60 " + storagetest::Quoted((testpaths::programFolder() / "lumora").string()) +
                                      " import-design " + quoted("DataReport1.dsr") + " " + quoted("orders.rpt") +
                                      " 2>&1",
            run.output);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
        EXPECT_EQ(std::filesystem::exists(out), c.status == 0);
        struct stat status {};
        // lstat looks at the name without opening it, so it cannot block, and it shows that the
        // FIFO was not replaced by a plain file.
        ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        std::filesystem::remove(fifo);
        // A report left here would make the next import refuse to replace it.
        std::filesystem::remove(out);
        // Puts the real file back, so the next case again has a whole design but for its own FIFO.
        if (std::filesystem::exists(saved))
            std::filesystem::rename(saved, fifo);
    }
}

} // namespace
