// The enciphered, deflated body of a report file read back by an independent
// AES-CFB and zlib implementation, so that a writer and a reader sharing the
// same mistake cannot pass together.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include "foundation/DocumentKey.h"
#include "foundation/RunProgram.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace recordtest;

namespace {

constexpr const char16_t* kPython = u"/usr/bin/python3";

// Takes the initialisation vector from the stored header record (bytes 16 to
// 31, scrambled with 0xFF), deciphers everything after the 34-byte header
// record with the key given in hex and inflates it. Fails when the zlib
// stream does not end exactly where the file does.
constexpr const char* kInflateScript =
    "import sys,zlib\n"
    "from cryptography.hazmat.primitives.ciphers import Cipher,algorithms,modes\n"
    "a=sys.argv;d=open(a[1],'rb').read()\n"
    "x=Cipher(algorithms.AES(bytes.fromhex(a[2])),modes.CFB(bytes(b^255 for b in d[16:32]))).decryptor()\n"
    "z=zlib.decompressobj();b=z.decompress(x.update(d[34:])+x.finalize())\n"
    "if not z.eof or z.unused_data:sys.exit(3)\n"
    "open(a[3],'wb').write(b)\n";

bool cipherPackageAvailable()
{
    if (!std::filesystem::exists("/usr/bin/python3"))
        return false;
    int32_t exitStatus = -1;
    const std::vector<CString> arguments = {u"-c", u"import cryptography.hazmat.primitives.ciphers"};
    return RunProgram(kPython, arguments, 0, true, &exitStatus) && exitStatus == 0;
}

std::string hex(const DocumentKeyBytes& key)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : key) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes)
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
void writeRecords(CSRecordArchive& archive)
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
    if (!cipherPackageAvailable())
        GTEST_SKIP() << "/usr/bin/python3 with the cryptography package is needed";

    Writer plain(Kind::reportFile);
    writeRecords(*plain.archive);
    const Bytes expected = plain.bytes();

    CSRecordArchiveDocument document;
    Writer enciphered(Kind::reportFile);
    enciphered.archive->setDocument(&document);
    ASSERT_EQ(enciphered.archive->writeHeader(), Status::Ok);
    writeRecords(*enciphered.archive);
    ASSERT_EQ(enciphered.archive->finishCompressedWrite(), Status::Ok);
    const Bytes stored = enciphered.bytes();
    // The script relies on the header record's fixed layout: a 1-byte length
    // of 24, so the body starts at byte 34.
    ASSERT_GT(stored.size(), 34u + 65536u);
    ASSERT_EQ(stored[9], 0x18);
    ASSERT_GT(expected.size(), 150000u);

    const std::filesystem::path input = m_folder.path() / "b";
    const std::filesystem::path output = m_folder.path() / "o";
    writeFile(input, stored);
    const std::vector<CString> arguments = {u"-c", CString::FromUtf8(kInflateScript),
        CString::FromUtf8(input.string()), CString::FromUtf8(hex(GetDocumentKey())),
        CString::FromUtf8(output.string())};
    int32_t exitStatus = -1;
    ASSERT_TRUE(RunProgram(kPython, arguments, 0, true, &exitStatus))
        << "the script and its arguments must fit in one command line";
    ASSERT_EQ(exitStatus, 0);
    const Bytes inflated = readFile(output);
    ASSERT_EQ(inflated.size(), expected.size());
    EXPECT_TRUE(inflated == expected);
}

} // namespace
