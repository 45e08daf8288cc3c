// `lumora records`: the record tree of an archive stream in a compound file,
// as the built program prints it.
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "foundation/records/RecordArchiveLimits.h"
#include "platform/base/AddressSanitizer.h"
#include "platform/storage/StorageApi.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ArchiveStreams.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#ifdef LUMORA_ADDRESS_SANITIZER
extern "C" void __sanitizer_purge_allocator();
#endif

namespace {

// Gives the memory freed so far back to the system, where the sanitizer
// would otherwise hold it in quarantine.
void releaseFreedMemory()
{
#ifdef LUMORA_ADDRESS_SANITIZER
    __sanitizer_purge_allocator();
#endif
}

using Bytes = std::vector<uint8_t>;

// Two nested records and a record of plain data, then the closing record;
// none of the data contents parses as records.
void writeRecords(CSRecordArchive& archive)
{
    ASSERT_EQ(archive.beginRecord(100, PlainVersion + 1, 1), Status::Ok);
    ASSERT_EQ(archive.beginRecord(0x160, PlainVersion, 1), Status::Ok);
    ASSERT_EQ(archive.writeWord(0x1234), Status::Ok);
    ASSERT_EQ(archive.writeByte(0x56), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.beginRecord(5, PlainVersion, 1), Status::Ok);
    ASSERT_EQ(archive.writeString(u"abc"), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.beginRecord(7, PlainVersion, 1), Status::Ok);
    ASSERT_EQ(archive.writeString(u"Quarterly sales"), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.beginRecord(CSRecordArchive::EndTag, PlainVersion, 0), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
}

const char* const plainTree =
    "  tag 100 version 0x301 length 13 flags 0x60\n"
    "    tag 352 version default length 3 flags 0x40 data 3 bytes\n"
    "      0000  12 34 56\n"
    "    tag 5 version default length 4 flags 0x40 data 4 bytes\n"
    "      0000  61 62 63 00\n"
    "  tag 7 version default length 16 flags 0x40 data 16 bytes\n"
    "    0000  51 75 61 72 74 65 72 6C 79 20 73 61 6C 65 73 00\n"
    "  tag 101 version default length 0 flags 0x00\n";

// Every record of the report file carries its version, a 4-byte length
// unless it has none, and counted strings, and is scrambled.
const char* const compressedTree =
    "  tag 65535 version 0x700 length 24 flags 0xFC header, body of 67 bytes inflated\n"
    "  tag 100 version 0x301 length 27 flags 0xF8\n"
    "    tag 352 version 0x300 length 3 flags 0xF8 data 3 bytes\n"
    "      0000  12 34 56\n"
    "    tag 5 version 0x300 length 8 flags 0xF8 data 8 bytes\n"
    "      0000  00 00 00 04 61 62 63 00\n"
    "  tag 7 version 0x300 length 20 flags 0xF8 data 20 bytes\n"
    "    0000  00 00 00 10 51 75 61 72 74 65 72 6C 79 20 73 61\n"
    "    0010  6C 65 73 00\n"
    "  tag 101 version 0x300 length 0 flags 0x38\n";

struct RecordsRun {
    int status;
    std::string output;
};

class RecordsCommandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.path().empty()); }

    std::string fileName() const { return (m_folder.path() / "report.lum").string(); }

    // A compound file with `bytes` as the stream Reports/Contents.
    void writeCompoundFile(const Bytes& bytes)
    {
        const std::string path = fileName();
        std::u16string name(path.begin(), path.end());
        IStorage* root = nullptr;
        ASSERT_EQ(StgCreateDocfile(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root), S_OK);
        IStorage* folder = nullptr;
        IStream* stream = nullptr;
        HRESULT hr = root->CreateStorage(u"Reports", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &folder);
        if (SUCCEEDED(hr))
            hr = folder->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
        if (SUCCEEDED(hr) && !bytes.empty())
            hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
        if (stream)
            stream->Release();
        if (folder)
            folder->Release();
        if (SUCCEEDED(hr))
            hr = root->Commit(STGC_DEFAULT);
        root->Release();
        ASSERT_EQ(hr, S_OK);
    }

    RecordsRun records(const std::string& stream = "Reports/Contents", const std::string& options = "") const
    {
        const std::string command = "'" + (testpaths::programFolder() / "lumora").string() + "' records '" +
                                    fileName() + "' '" + stream + "' " + options + " 2>&1";
        RecordsRun run{-1, {}};
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            run.output.append(buffer, got);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    // The program run directly with `arguments`, without a shell, and the
    // peak memory waited for. That peak starts from this process's size
    // when forked (the kernel counts the copy until the program replaces
    // it), which grows with the tests run before, so the memory the
    // sanitizer keeps back from earlier tests is given back first, and a
    // caller compares with a run of the program that does next to nothing.
    RecordsRun programMeasured(const std::vector<std::string>& arguments, long& peakKilobytes) const
    {
        releaseFreedMemory();
        RecordsRun run{-1, {}};
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return run;
        const std::string program = (testpaths::programFolder() / "lumora").string();
        std::vector<char*> words{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            words.push_back(const_cast<char*>(argument.c_str()));
        words.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            dup2(pipeEnds[1], 1);
            dup2(pipeEnds[1], 2);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            execv(program.c_str(), words.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
            run.output.append(buffer, static_cast<size_t>(got));
        close(pipeEnds[0]);
        int status = 0;
        struct rusage usage {};
        if (child > 0 && wait4(child, &status, 0, &usage) == child) {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            peakKilobytes = usage.ru_maxrss;
        }
        return run;
    }

    std::string heading() const { return fileName() + ": Reports/Contents\n"; }

    TestModule m_module;
    TemporaryFolder m_folder;
};

TEST_F(RecordsCommandTest, PrintsTheTreeOfAPlainArchive)
{
    writeCompoundFile(plainArchive(writeRecords));
    const RecordsRun run = records();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, heading() + plainTree);
}

// The tree goes to the standard output through the C library's stream, as
// std::cout wrote it: one that cannot be written fails the command.
TEST_F(RecordsCommandTest, ATreeThatCannotReachTheOutputFails)
{
    writeCompoundFile(plainArchive(writeRecords));
    const std::string program = "'" + (testpaths::programFolder() / "lumora").string() + "'";
    const std::string records = program + " records '" + fileName() + "' Reports/Contents";
    const int full = std::system((records + " >/dev/full 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(full));
    EXPECT_EQ(WEXITSTATUS(full), 1);
    const int written = std::system((records + " >/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(written));
    EXPECT_EQ(WEXITSTATUS(written), 0);
}

TEST_F(RecordsCommandTest, DeciphersAndInflatesTheBodyAfterTheHeaderRecord)
{
    writeCompoundFile(compressedArchive(writeRecords));
    const RecordsRun run = records("/Reports//Contents");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, fileName() + ": /Reports//Contents\n" + compressedTree);
}

TEST_F(RecordsCommandTest, AnEmptyStreamHasNoRecords)
{
    writeCompoundFile({});
    const RecordsRun run = records();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, heading());
}

TEST_F(RecordsCommandTest, ContentNestedTooDeepIsShownAsData)
{
    constexpr int levels = 300;
    constexpr size_t shownLevels = 256;
    auto* file = new CSMemFile(1 << 16);
    CSRecordArchive archive(file, PlainVersion, 0);
    for (int i = 0; i < levels; ++i)
        ASSERT_EQ(archive.beginRecord(9, PlainVersion, 4), Status::Ok);
    ASSERT_EQ(archive.writeByte(1), Status::Ok);
    for (int i = 0; i < levels; ++i)
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    writeCompoundFile(archiveBytes(archive, file));
    const RecordsRun run = records();
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 500);
    std::vector<std::string> lines;
    for (size_t start = 0, end = 0; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(run.output.substr(start, end - start));
    // The heading, a line per level shown, then the first 64 bytes of the
    // deepest one's data in four lines and the count of the rest.
    const size_t dataSize = (levels - shownLevels) * 6 + 1;
    ASSERT_EQ(lines.size(), shownLevels + 1 + 5);
    EXPECT_EQ(lines[shownLevels], std::string(shownLevels * 2, ' ') + "tag 9 version default length " +
                                      std::to_string(dataSize) + " flags 0xC0 data " + std::to_string(dataSize) +
                                      " bytes");
    EXPECT_EQ(lines.back(), std::string((shownLevels + 1) * 2, ' ') + "... " + std::to_string(dataSize - 64) +
                                " bytes more");
}

// Deep nesting around a large content used to cost the content's size at
// every level: 250 levels of 4 MB needed a gigabyte and minutes. Read in
// one pass it costs the stream and a line per level.
TEST_F(RecordsCommandTest, DeepNestingAroundALargeContentIsReadInOnePass)
{
    constexpr int levels = 250;
    constexpr size_t contentSize = 4'000'000;
    // Above what `lumora --version` takes when started the same way: far
    // below the content copied at every level (1 GB), far above the stream
    // read once (its 4 MB, a few times), sanitizers included.
    constexpr long growthBoundKilobytes = 256 * 1024;
    auto* file = new CSMemFile(1 << 20);
    CSRecordArchive archive(file, PlainVersion, 0);
    for (int i = 0; i < levels; ++i)
        ASSERT_EQ(archive.beginRecord(9, PlainVersion, 4), Status::Ok);
    // Bytes that never parse as a record, so the innermost content is data.
    const std::vector<uint8_t> content(contentSize, 0xFF);
    ASSERT_EQ(archive.writeBytes(content.data(), static_cast<uint32_t>(content.size())), Status::Ok);
    for (int i = 0; i < levels; ++i)
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    writeCompoundFile(archiveBytes(archive, file));
    long startKilobytes = 0;
    ASSERT_EQ(programMeasured({"--version"}, startKilobytes).status, 0);
    long peakKilobytes = 0;
    const RecordsRun run = programMeasured({"records", fileName(), "Reports/Contents"}, peakKilobytes);
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 500);
    std::string expected = heading();
    for (int level = 1; level <= levels; ++level) {
        const size_t length = contentSize + 6 * static_cast<size_t>(levels - level);
        expected += std::string(2 * level, ' ') + "tag 9 version default length " + std::to_string(length) +
                    " flags 0xC0" + (level == levels ? " data " + std::to_string(length) + " bytes" : "") + "\n";
    }
    // The first 64 bytes of the content, then the count of the rest.
    std::string ffLine;
    for (int i = 0; i < 16; ++i)
        ffLine += " FF";
    const std::string dataIndent(2 * (levels + 1), ' ');
    for (const char* offset : {"0000", "0010", "0020", "0030"})
        expected += dataIndent + offset + " " + ffLine + "\n";
    expected += dataIndent + "... " + std::to_string(contentSize - 64) + " bytes more\n";
    EXPECT_EQ(run.output, expected);
    EXPECT_GT(startKilobytes, 0);
    EXPECT_LT(peakKilobytes, startKilobytes + growthBoundKilobytes) << "started at " << startKilobytes << " KB";
}

// A compressed stream of a few kilobytes inflates to millions of tiny
// records; listed whole, it printed gigabytes. The listing stops at the
// limit, --all-data or not, and its last line counts what it left out.
TEST_F(RecordsCommandTest, AStreamOfVeryManyTinyRecordsIsListedUpToTheLimit)
{
    constexpr uint32_t written = 250'000;
    const uint32_t limit = RecordArchiveLimits().maxListedRecords;
    ASSERT_LT(limit, written);
    const Bytes stream = compressedArchive([](CSRecordArchive& archive) {
        for (uint32_t i = 0; i < written; ++i) {
            ASSERT_EQ(archive.beginRecord(2, PlainVersion, 0), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        }
    });
    // Each record is a flag word and a version word.
    constexpr uint64_t recordBytes = 4;
    ASSERT_LT(stream.size(), written * recordBytes / 20);
    writeCompoundFile(stream);
    const std::string record = "  tag 2 version 0x300 length 0 flags 0x38";
    const std::string last = "... " + std::to_string(written - limit) + " more records not listed (the last " +
                             std::to_string((written - limit) * recordBytes) +
                             " bytes of the body): a listing stops at " + std::to_string(limit) + " records";
    for (const char* options : {"", "--all-data"}) {
        SCOPED_TRACE(options);
        const RecordsRun run = records("Reports/Contents", options);
        ASSERT_EQ(run.status, 0) << run.output.substr(0, 500);
        std::vector<std::string> lines;
        for (size_t start = 0, end = 0; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(run.output.substr(start, end - start));
        // The heading, the header record's line, the records listed and the
        // count of the rest.
        ASSERT_EQ(lines.size(), 2 + size_t{limit} + 1) << run.output.substr(run.output.size() - 500);
        EXPECT_EQ(lines[1].substr(0, 19), "  tag 65535 version");
        EXPECT_EQ(lines[2], record);
        EXPECT_EQ(lines[lines.size() - 2], record);
        EXPECT_EQ(lines.back(), last);
    }
}

struct Damage {
    const char* name;
    bool compressed;
    // Changes the stored bytes.
    void (*apply)(Bytes& bytes);
    const char* message;
};

const Damage damages[] = {
    {"cut in the last record", false, [](Bytes& bytes) { bytes.resize(bytes.size() - 3); }, "damaged record at offset 18"},
    {"length past the end", false, [](Bytes& bytes) { bytes[4] = 0xF0; }, "damaged record at offset 0"},
    {"one stray byte", false, [](Bytes& bytes) { bytes.push_back(0x40); }, "damaged record at offset 39"},
    {"header record cut", true, [](Bytes& bytes) { bytes.resize(12); }, "damaged record at offset 0"},
    {"body flipped", true, [](Bytes& bytes) { bytes[40] ^= 0x5A; }, "damaged at the compressed body"},
    {"body cut", true, [](Bytes& bytes) { bytes.resize(bytes.size() - 5); }, "damaged at the compressed body"},
};

TEST_F(RecordsCommandTest, DamagedStreamsFailWithAMessage)
{
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Bytes bytes = damage.compressed ? compressedArchive(writeRecords) : plainArchive(writeRecords);
        damage.apply(bytes);
        writeCompoundFile(bytes);
        const RecordsRun run = records();
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(damage.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("tag "), std::string::npos) << run.output;
    }
}

TEST_F(RecordsCommandTest, AMissingStreamOrFileFails)
{
    const RecordsRun noFile = records();
    EXPECT_EQ(noFile.status, 1) << noFile.output;
    EXPECT_NE(noFile.output.find("cannot read the stream"), std::string::npos) << noFile.output;
    writeCompoundFile(plainArchive(writeRecords));
    const RecordsRun missing = records("Reports/Other");
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("cannot read the stream Reports/Other"), std::string::npos) << missing.output;
    const RecordsRun storage = records("Reports");
    EXPECT_EQ(storage.status, 1) << storage.output;
    const RecordsRun noPath = records("/");
    EXPECT_EQ(noPath.status, 2) << noPath.output;
}

} // namespace
