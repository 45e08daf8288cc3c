// A report saved with its data whose saved totals are damaged inside:
// `lumora groups --saved` fails saying so and prints no group, for a count
// of the image set wrong or the stream cut short; the undamaged image
// prints what a fresh run prints, and the damaged report still runs.
#include "foundation/files/CSMemFile.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/RootStreams.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/spilled/DSSpilledImageStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;
using Bytes = std::vector<uint8_t>;

// SetUp reads the root stream of this name and the test replaces it, so both work on the same
// saved totals.
constexpr const char16_t* TotallerStream = u"TotallerStream 2l";

// Unpacks a stream as it lies in the report into the plain image, by way of two memory files. The
// checks are EXPECT and not ASSERT because a function that returns a value cannot use the fatal
// kind.
Bytes inflated(const Bytes& saved)
{
    CSMemFile source;
    CSMemFile spill;
    EXPECT_EQ(source.write(saved.data(), static_cast<uint32_t>(saved.size())), 0u);
    uint32_t base = 0;
    uint32_t length = 0;
    // The default-made cipher here must match the one deflated() stores with, or an image packed
    // by one could not be read by the other.
    EXPECT_EQ(DSSpilledImageStore::expand(source, 0, static_cast<uint32_t>(saved.size()), spill, DSSpilledImageCipher{},
                  1u << 24, base, length),
        0u);
    // The image is the length bytes from base, both filled in by expand, and not simply the whole
    // spill file.
    return Bytes(spill.data() + base, spill.data() + base + length);
}

// The way back from inflated(): a changed image is packed again, so that the stream itself expands
// and the damage lies in the image's numbers.
Bytes deflated(const Bytes& image)
{
    CSMemFile spill;
    CSMemFile target;
    EXPECT_EQ(spill.write(image.data(), static_cast<uint32_t>(image.size())), 0u);
    uint32_t start = 0;
    uint32_t length = 0;
    EXPECT_EQ(DSSpilledImageStore::store(spill, 0, static_cast<uint32_t>(image.size()), target, DSSpilledImageCipher{},
                  start, length),
        0u);
    return Bytes(target.data() + start, target.data() + start + length);
}

// Reads four bytes, lowest first: 2C 01 00 00 gives 300. Nothing checks the range, so at + 3 must
// lie inside bytes.
uint32_t u32At(const Bytes& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Writes in the order u32At reads: 0x7FFFFFFF becomes FF FF FF 7F. The four bytes must already
// exist, as the image is never made longer.
void putU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (uint32_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

class DamagedSavedTotalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layer and the path must be set before the sample report is written and run, and the
        // path must name the copy in the temporary folder.
        InstallSampleDatabaseLayer();
        fs::copy_file(LUMORA_SAMPLE_DATABASE, m_database);
        SetSampleDatabasePath(m_database.string());
        const SampleReport* sample = FindSampleReport("customer-orders-shared.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // Taken before the report is run with --save, so it is the output of a pass that had no
        // saved totals from this test to draw on.
        m_fresh = RunLumoraOutputOnly("groups " + Quoted(m_report.string()));
        ASSERT_EQ(m_fresh.status, 0) << m_fresh.output;
        const ProgramRun saved = RunLumora("run " + Quoted(m_report.string()) + " --save");
        ASSERT_EQ(saved.status, 0) << saved.output;
        m_saved = ReadRootStream(m_report, TotallerStream);
        ASSERT_FALSE(m_saved.empty());
        m_image = inflated(m_saved);
        // The test reads and changes fields of a 38-byte header's two following 44-byte level
        // headers, so the image must be longer than 126 bytes before u32At may touch them.
        ASSERT_GT(m_image.size(), 38u + 2 * 44);
    }
    // The path is shared by the whole process, so it is put back before the folder with the copy
    // goes away.
    void TearDown() override { SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE); }

    TestModule m_module;
    // Declared before the registry and the two paths, whose initialisers call m_folder.path().
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_database = m_folder.path() / "sample.sqlite";
    fs::path m_report = m_folder.path() / "customer-orders-shared.rpt";
    ProgramRun m_fresh;
    Bytes m_saved;
    Bytes m_image;
};

TEST_F(DamagedSavedTotalsTest, DamagedSavedTotalsAreRefusedAndTheUndamagedOnesPrintTheRunsGroups)
{
    const ProgramRun undamaged = RunLumoraOutputOnly("groups " + Quoted(m_report.string()) + " --saved");
    ASSERT_EQ(undamaged.status, 0) << undamaged.output;
    EXPECT_EQ(undamaged.output, m_fresh.output);

    // The report's level header, then the first group level's.
    const size_t level1 = 38 + 44;
    // level1 is 82, so this reads the four bytes at 94. The number found is itself a position in
    // the image, where the level's groups begin.
    const size_t groups = u32At(m_image, level1 + 12);
    const size_t reportGroup = u32At(m_image, 38 + 12);
    struct Damage {
        const char* name;
        // Counted from the start of the image, as u32At and putU32 take it.
        size_t at;
    };
    // Groups follow each other at steps of 16 bytes, so groups + 16 is the second one. The header
    // fields are direct offsets, the group count for example at 82 + 8 = 90.
    const Damage damages[] = {
        {"report record count", reportGroup + 8},
        {"group count", level1 + 8},
        {"range count", level1 + 16},
        {"summary length", level1 + 28},
        {"first group's record count", groups + 8},
        {"second group's first position", groups + 16 + 4},
        {"second group's record number", groups + 16},
    };
    std::vector<std::pair<std::string, Bytes>> streams;
    for (const Damage& damage : damages)
        for (const uint32_t value : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            // A new copy for each value, so that a stream carries exactly one damage.
            Bytes image = m_image;
            // Writing the value that is already there would leave the image whole, and the command
            // would rightly succeed on it.
            if (u32At(image, damage.at) == value)
                continue;
            putU32(image, damage.at, value);
            streams.emplace_back(std::string(damage.name) + " = " + std::to_string(value), deflated(image));
        }
    // These cuts are made in the packed stream, not in the image: one byte, half of it, and all
    // but the last byte.
    for (const size_t kept : {size_t{1}, m_saved.size() / 2, m_saved.size() - 1})
        streams.emplace_back("cut to " + std::to_string(kept) + " bytes",
            Bytes(m_saved.begin(), m_saved.begin() + static_cast<std::ptrdiff_t>(kept)));
    for (const auto& [what, stream] : streams) {
        // The whole stream is replaced each time, so no damage is left over from the turn before.
        ASSERT_EQ(ReplaceRootStream(m_report, TotallerStream, stream), S_OK) << what;
        const ProgramRun run = RunLumora("groups " + Quoted(m_report.string()) + " --saved");
        EXPECT_EQ(run.status, 1) << what << ": " << run.output;
        EXPECT_NE(run.output.find("The totals saved with this report are damaged"), std::string::npos)
            << what << ": " << run.output;
        // The message and the status alone would not show whether some groups had been printed
        // before the damage was noticed.
        EXPECT_EQ(run.output.find("0\t\t"), std::string::npos) << what << ": no group: " << run.output;
    }
    // The totals are made again by a new pass.
    const ProgramRun rerun = RunLumoraOutputOnly("groups " + Quoted(m_report.string()));
    ASSERT_EQ(rerun.status, 0) << rerun.output;
    // The report still holds the last cut stream at this point, so equal output shows that a run
    // without --saved does not depend on it.
    EXPECT_EQ(rerun.output, m_fresh.output);
}

} // namespace
