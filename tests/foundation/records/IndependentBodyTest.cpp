// The enciphered, deflated body of a record archive read back by an
// independent implementation.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include "tests/support/IndependentReportBody.h"
#include "tests/support/MissingTool.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace recordtest;

namespace {

void writeBytesFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Nested records with fields of every width, and a block of bytes that does
// not deflate, so the enciphered stream runs over several output chunks and
// the cipher must carry its state from one chunk to the next.
void writeIndependentRecords(CSRecordArchive& archive)
{
    ASSERT_EQ(archive.beginRecord(100, 0x700, 4), Status::Ok);
    ASSERT_EQ(archive.writeString(u"Regional totals \u00e9\u4e2d"), Status::Ok);
    ASSERT_EQ(archive.writeWord(0xBEEF), Status::Ok);
    ASSERT_EQ(archive.writeDouble(-2.5), Status::Ok);
    ASSERT_EQ(archive.beginRecord(0x160, 0x700, 4), Status::Ok);
    ASSERT_EQ(archive.writePackedLong(int32_t{123456}), Status::Ok);
    ASSERT_EQ(archive.writePackedRect(-1, 2, 300, 40000), Status::Ok);
    Bytes noise(150000);
    uint32_t state = 0x12345678;
    for (uint8_t& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 23);
    }
    ASSERT_EQ(archive.writeBytes(noise.data(), static_cast<uint32_t>(noise.size())), Status::Ok);
    ASSERT_EQ(archive.beginRecord(0x161, 0x700, 4), Status::Ok);
    ASSERT_EQ(archive.writeDword(0xCAFEF00D), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
    ASSERT_EQ(archive.beginRecord(CSRecordArchive::EndTag, 0x700, 0), Status::Ok);
    ASSERT_EQ(archive.endRecord(), Status::Ok);
}

TEST_F(RecordArchiveTest, IndependentImplementationInflatesTheEncipheredBody)
{
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-cryptography");

    Writer plain(Kind::reportFile);
    writeIndependentRecords(*plain.archive);
    const Bytes expected = plain.bytes();

    CSRecordArchiveDocument document;
    Writer enciphered(Kind::reportFile);
    enciphered.archive->setDocument(&document);
    ASSERT_EQ(enciphered.archive->writeHeader(), Status::Ok);
    writeIndependentRecords(*enciphered.archive);
    ASSERT_EQ(enciphered.archive->finishCompressedWrite(), Status::Ok);
    const Bytes stored = enciphered.bytes();
    // The script relies on the header record's fixed layout: a 1-byte length
    // of 24, so the body starts at byte 34.
    ASSERT_GT(stored.size(), 34u + 65536u);
    ASSERT_EQ(stored[9], 0x18);
    ASSERT_GT(expected.size(), 150000u);

    const std::filesystem::path input = m_folder.path() / "b";
    const std::filesystem::path output = m_folder.path() / "o";
    writeBytesFile(input, stored);
    ASSERT_EQ(independentbody::inflate(input, GetDocumentKey(), output), 0);
    const Bytes inflated = readFile(output);
    ASSERT_EQ(inflated.size(), expected.size());
    EXPECT_TRUE(inflated == expected);
}

} // namespace
