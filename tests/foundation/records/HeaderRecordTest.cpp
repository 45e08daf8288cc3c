// The header record and the deflated, enciphered body after it.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include "foundation/records/DocumentKey.h"
#include "platform/registry/Registry.h"

#include <string>

using namespace recordtest;

namespace {

// The key under HKEY_LOCAL_MACHINE where the tests put the values that GetDocumentKey and the
// other getters look up.
constexpr const char16_t* kKeyPath = u"Software\\Orvanta\\10.5\\Lumora Reports";

void setBinaryValue(const char16_t* name, const Bytes& value)
{
    HKEY key = nullptr;
    // Opens the key when an earlier call has already made it, so several values can be set one
    // after the other. The ASSERT leaves this helper only, not the test that called it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // An EXPECT, so that the key is closed even when the value cannot be set.
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_BINARY, value.data(), static_cast<DWORD>(value.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

void setKeyValue(const Bytes& value)
{
    setBinaryValue(u"DocumentKey", value);
}

// A report file with the header record and two records with fields.
Bytes writeReportFile(CSRecordArchiveDocument& document, std::array<uint8_t, 16>& vector, uint32_t filler = 3000)
{
    Writer writer(Kind::reportFile);
    writer.archive->setDocument(&document);
    // The header goes first: what is written after it becomes the deflated, enciphered body.
    EXPECT_EQ(writer.archive->writeHeader(), Status::Ok);
    EXPECT_EQ(writer.archive->beginRecord(100, 0x700, 4), Status::Ok);
    EXPECT_EQ(writer.archive->writeString(u"Quarterly sales"), Status::Ok);
    // Opened while record 100 is still open, so it nests inside it; the two endRecord calls after
    // the loop close the inner record, then the outer.
    EXPECT_EQ(writer.archive->beginRecord(0x160, 0x700, 4), Status::Ok);
    for (uint32_t i = 0; i < filler; ++i)
        EXPECT_EQ(writer.archive->writeDword(i * 7), Status::Ok);
    EXPECT_EQ(writer.archive->endRecord(), Status::Ok);
    EXPECT_EQ(writer.archive->endRecord(), Status::Ok);
    EXPECT_EQ(writer.archive->beginRecord(101, 0x700, 0), Status::Ok);
    EXPECT_EQ(writer.archive->endRecord(), Status::Ok);
    // The body has to be finished before the bytes are taken, or the stored stream would lack its
    // end.
    EXPECT_EQ(writer.archive->finishCompressedWrite(), Status::Ok);
    writer.archive->getInitVector(vector.data());
    return writer.bytes();
}

// Reads back what writeReportFile wrote, in the same order; `filler` must be the count given
// there. Its ASSERTs end this helper but not the calling test.
void expectReportFile(const Bytes& stored, CSRecordArchiveDocument& document, uint32_t filler = 3000)
{
    auto archive = reader(Kind::reportFile, stored);
    archive->setDocument(&document);
    bool found = false;
    ASSERT_EQ(archive->isHeaderRecordNext(found), Status::Ok);
    ASSERT_TRUE(found);
    ASSERT_EQ(archive->readHeader(), Status::Ok);
    EXPECT_TRUE(archive->isCompressed());
    EXPECT_EQ(archive->getTrailerWord(), 1);
    uint16_t version = 0x700;
    uint32_t length = 0;
    ASSERT_EQ(archive->findRecord(100, version, 101, length), Status::Ok);
    CString title;
    ASSERT_EQ(archive->readString(title), Status::Ok);
    EXPECT_EQ(title, CString(u"Quarterly sales"));
    // Positions count from the start of the inflated body, not of the file, so the 34 header bytes
    // are not in it: 8 bytes of record header, 4 of string length and 16 of text, which is fifteen
    // characters and a terminator.
    EXPECT_EQ(archive->getPosition(), 8u + 4 + 16);
    // Searched for inside record 100, which is still open; hence the two endRecordRead calls
    // below, inner record first.
    ASSERT_EQ(archive->findRecord(0x160, version, 101, length), Status::Ok);
    ASSERT_EQ(length, filler * 4);
    for (uint32_t i = 0; i < filler; ++i) {
        uint32_t value = 0;
        ASSERT_EQ(archive->readDword(value), Status::Ok);
        // An ASSERT, so that a wrong body stops at its first bad value instead of reporting
        // thousands.
        ASSERT_EQ(value, i * 7);
    }
    ASSERT_EQ(archive->endRecordRead(), Status::Ok);
    ASSERT_EQ(archive->endRecordRead(), Status::Ok);
    ASSERT_EQ(archive->findRecord(101, version, 101, length), Status::Ok);
    ASSERT_EQ(archive->endRecordRead(), Status::Ok);
    EXPECT_EQ(archive->endCompressedRead(), Status::Ok);
}

TEST_F(RecordArchiveTest, HeaderRecordBytes)
{
    CSRecordArchiveDocument document;
    std::array<uint8_t, 16> vector{};
    const Bytes stored = writeReportFile(document, vector);
    EXPECT_EQ(document.formatWord, 256);
    EXPECT_EQ(document.encipheredWord, 1);

    // The first ten bytes are the record's own header: flags, tag FFFF, version 0700 and the
    // length 0x18. The 24 bytes of content are scrambled with 0xFF, so FF FE is 1, FE FF is 256
    // and FF FE is 1 again. With the vector's 16 bytes and the closing word, that is 2 + 2 + 2 +
    // 16 + 2 = 24.
    Bytes expected = {0xFC, 0x00, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x18, 0xFF, 0xFE, 0xFE, 0xFF, 0xFF, 0xFE};
    // getInitVector gives the vector unscrambled, while the header stores it scrambled like the
    // other content.
    for (uint8_t byte : vector)
        expected.push_back(byte ^ 0xFF);
    expected.push_back(0xFF);
    expected.push_back(0xFE);
    ASSERT_GT(stored.size(), expected.size());
    // Ten bytes of record header and 24 of content make 34, the place where the body starts.
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 34), expected);
    // The 12000 bytes of counting words are deflated.
    EXPECT_LT(stored.size(), 34u + 8000);
}

TEST_F(RecordArchiveTest, CompressedBodyReadsBack)
{
    CSRecordArchiveDocument written;
    std::array<uint8_t, 16> vector{};
    const Bytes stored = writeReportFile(written, vector);
    CSRecordArchiveDocument read;
    // A value the file does not hold, so that the 1 expected below can only have come from reading
    // the header.
    read.secondHeaderWord = 9;
    expectReportFile(stored, read);
    EXPECT_EQ(read.encipheredWord, 1);
    EXPECT_EQ(read.formatWord, 256);
    EXPECT_EQ(read.secondHeaderWord, 1);
}

TEST_F(RecordArchiveTest, EveryHeaderHasItsOwnInitVector)
{
    CSRecordArchiveDocument document;
    std::array<uint8_t, 16> first{};
    std::array<uint8_t, 16> second{};
    // Both files have the same records, key and document, so the vector alone can make their
    // bodies differ.
    const Bytes one = writeReportFile(document, first, 10);
    const Bytes two = writeReportFile(document, second, 10);
    EXPECT_NE(first, second);
    // Compared from byte 34 on, because the headers hold the vectors and would differ in any case.
    EXPECT_NE(Bytes(one.begin() + 34, one.end()), Bytes(two.begin() + 34, two.end()));
}

TEST_F(RecordArchiveTest, StreamWithoutHeaderIsReadUncompressed)
{
    Writer writer(Kind::reportFile);
    ASSERT_EQ(writer.archive->beginRecord(100, 0x700, 4), Status::Ok);
    ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
    auto archive = reader(Kind::reportFile, writer.bytes());
    // Starts as true, so that the false below must have been set by the call.
    bool found = true;
    ASSERT_EQ(archive->isHeaderRecordNext(found), Status::Ok);
    EXPECT_FALSE(found);
    // Looking for the header consumes nothing; otherwise findRecord would start past the first
    // record.
    EXPECT_EQ(archive->getPosition(), 0u);
    uint16_t version = 0x700;
    uint32_t length = 0;
    EXPECT_EQ(archive->findRecord(100, version, 101, length), Status::Ok);
}

TEST_F(RecordArchiveTest, DocumentKeyComesFromTheRegistry)
{
    // Holds only while the registry has no DocumentKey value, so it comes before the first
    // setKeyValue.
    EXPECT_EQ(GetDocumentKey(), DefaultDocumentKey());
    Bytes key(16);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(0xA0 + i);
    setKeyValue(key);
    const DocumentKeyBytes read = GetDocumentKey();
    EXPECT_EQ(Bytes(read.begin(), read.end()), key);
    // Replaces the good value with one that is a byte short. The default comes back whole, neither
    // padded nor mixed with the 0x11 bytes, and the key read a moment ago is not kept.
    setKeyValue(Bytes(15, 0x11));
    EXPECT_EQ(GetDocumentKey(), DefaultDocumentKey());
}

TEST_F(RecordArchiveTest, PictureCipherSettingsComeFromTheRegistryEachOnItsOwn)
{
    const PictureCipherSettings defaults = DefaultPictureCipherSettings();
    EXPECT_EQ(GetPictureCipherSettings().key, defaults.key);
    EXPECT_EQ(GetPictureCipherSettings().initialRegister, defaults.initialRegister);
    EXPECT_NE(defaults.key, DefaultDocumentKey()) << "pictures have a key of their own";
    EXPECT_NE(defaults.key, defaults.initialRegister);
    const Bytes key(16, 0x42);
    setBinaryValue(u"PictureKey", key);
    // A good key beside a vector one byte short: the key is taken and the vector alone falls back
    // to its default.
    setBinaryValue(u"PictureInitialRegister", Bytes(15, 0x43));
    const PictureCipherSettings read = GetPictureCipherSettings();
    EXPECT_EQ(Bytes(read.key.begin(), read.key.end()), key);
    EXPECT_EQ(read.initialRegister, defaults.initialRegister) << "a value of another size is not taken";
    EXPECT_EQ(GetDocumentKey(), DefaultDocumentKey()) << "the document key is a setting apart";
    const Bytes initialRegister(16, 0x44);
    // Now of the right size, the same value is taken, which shows that the size was what kept it
    // out before.
    setBinaryValue(u"PictureInitialRegister", initialRegister);
    const PictureCipherSettings both = GetPictureCipherSettings();
    EXPECT_EQ(Bytes(both.initialRegister.begin(), both.initialRegister.end()), initialRegister);
}

TEST_F(RecordArchiveTest, SavedDataCipherSettingsComeFromTheRegistryEachOnItsOwn)
{
    const SavedDataCipherSettings defaults = DefaultSavedDataCipherSettings();
    EXPECT_EQ(GetSavedDataCipherSettings().key, defaults.key);
    EXPECT_EQ(GetSavedDataCipherSettings().initialVector, defaults.initialVector);
    EXPECT_NE(defaults.key, DefaultDocumentKey()) << "saved data has a key of its own";
    EXPECT_NE(defaults.key, DefaultPictureCipherSettings().key);
    EXPECT_NE(defaults.key, defaults.initialVector);
    const Bytes key(16, 0x52);
    setBinaryValue(u"SavedDataKey", key);
    // One byte too long this time: the value is refused, not cut down to 16.
    setBinaryValue(u"SavedDataInitialVector", Bytes(17, 0x53));
    const SavedDataCipherSettings read = GetSavedDataCipherSettings();
    EXPECT_EQ(Bytes(read.key.begin(), read.key.end()), key);
    EXPECT_EQ(read.initialVector, defaults.initialVector) << "a value of another size is not taken";
    // Setting the saved data key leaves the picture key at its default.
    EXPECT_EQ(GetPictureCipherSettings().key, DefaultPictureCipherSettings().key);
    const Bytes vector(16, 0x54);
    setBinaryValue(u"SavedDataInitialVector", vector);
    const SavedDataCipherSettings both = GetSavedDataCipherSettings();
    EXPECT_EQ(Bytes(both.initialVector.begin(), both.initialVector.end()), vector);
}

TEST_F(RecordArchiveTest, TheTotallerImageVectorComesFromTheRegistryBesideTheKey)
{
    const DocumentKeyBytes defaults = DefaultTotallerImageInitialVector();
    EXPECT_EQ(GetTotallerImageInitialVector(), defaults);
    EXPECT_NE(defaults, DefaultSavedDataCipherSettings().initialVector);
    EXPECT_NE(defaults, DefaultDocumentKey());
    // A short value comes first, while the default is still in force, so taking any part of it
    // would show.
    setBinaryValue(u"TotallerImageInitialVector", Bytes(15, 0x61));
    EXPECT_EQ(GetTotallerImageInitialVector(), defaults) << "a value of another size is not taken";
    const Bytes vector(16, 0x62);
    setBinaryValue(u"TotallerImageInitialVector", vector);
    const DocumentKeyBytes read = GetTotallerImageInitialVector();
    EXPECT_EQ(Bytes(read.begin(), read.end()), vector);
    // Both are initial vectors, but setting one must not change the other.
    EXPECT_EQ(GetSavedDataCipherSettings().initialVector, DefaultSavedDataCipherSettings().initialVector);
}

TEST_F(RecordArchiveTest, BodyNeedsTheKeyItWasWrittenWith)
{
    Bytes key(16, 0x5C);
    setKeyValue(key);
    CSRecordArchiveDocument document;
    std::array<uint8_t, 16> vector{};
    const Bytes stored = writeReportFile(document, vector, 200);
    // Reading under the same key has to work first, so that the failure below can be put down to
    // the changed key.
    expectReportFile(stored, document, 200);

    setKeyValue(Bytes(16, 0x5D));
    auto archive = reader(Kind::reportFile, stored);
    archive->setDocument(&document);
    // The header is scrambled but not enciphered, so it reads well under any key; the wrong key
    // shows only once the body is read.
    ASSERT_EQ(archive->readHeader(), Status::Ok);
    uint16_t version = 0x700;
    uint32_t length = 0;
    // Deciphered with 0x5D bytes instead of 0x5C, the body is no longer the deflated stream that
    // was written. Only the failure is pinned, not which status it gives.
    EXPECT_NE(archive->findRecord(100, version, 101, length), Status::Ok);
}

// Reads the records writeReportFile wrote; the first failure.
uint32_t readEverything(CSRecordArchive& archive)
{
    // Each status is returned as soon as it is not zero, which relies on Status::Ok being zero. No
    // gtest checks in here, since the caller expects a failure somewhere along the way.
    uint16_t version = 0x700;
    uint32_t length = 0;
    CString title;
    if (const uint32_t status = archive.findRecord(100, version, 101, length))
        return status;
    if (const uint32_t status = archive.readString(title))
        return status;
    if (const uint32_t status = archive.findRecord(0x160, version, 101, length))
        return status;
    // Goes by the bytes left rather than a count, so it suits any `filler`; the record holds whole
    // dwords, so the count reaches exactly zero.
    while (archive.bytesLeftInRecord() != 0) {
        uint32_t value = 0;
        if (const uint32_t status = archive.readDword(value))
            return status;
    }
    if (const uint32_t status = archive.endRecordRead())
        return status;
    if (const uint32_t status = archive.endRecordRead())
        return status;
    // Looking for the last record carries the reading on past record 100, so damage near the end
    // of the records is met too.
    return archive.findRecord(101, version, 101, length);
}

TEST_F(RecordArchiveTest, DamagedOrCutBodyFailsWithAStatus)
{
    CSRecordArchiveDocument document;
    std::array<uint8_t, 16> vector{};
    const Bytes stored = writeReportFile(document, vector);
    // Keeps the whole header and half of the body, so that the header reads and the data runs out
    // later.
    Bytes cut(stored.begin(), stored.begin() + 34 + (stored.size() - 34) / 2);
    Bytes flipped = stored;
    // The seventh byte of the body, past the two bytes of the zlib header. In cipher feedback mode
    // the changed bit flips the same bit of the deciphered byte and garbles bytes that follow it.
    flipped[40] ^= 0x01;
    for (const Bytes* damaged : {&cut, &flipped}) {
        auto archive = reader(Kind::reportFile, *damaged);
        archive->setDocument(&document);
        // Both damaged copies still have all 34 header bytes intact, so the failure must come from
        // the body.
        ASSERT_EQ(archive->readHeader(), Status::Ok);
        EXPECT_NE(readEverything(*archive), Status::Ok);
    }
}

TEST_F(RecordArchiveTest, EncapsulatedPageNeverWritesTheHeader)
{
    Writer writer(Kind::page);
    // Reports Ok although it stores nothing, as does finishCompressedWrite below, so a caller need
    // not treat pages apart.
    ASSERT_EQ(writer.archive->writeHeader(), Status::Ok);
    ASSERT_EQ(writer.archive->beginRecord(5, PFEncapsulatedPageArchive::DefaultVersion, 1), Status::Ok);
    ASSERT_EQ(writer.archive->writeByte(1), Status::Ok);
    ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
    ASSERT_EQ(writer.archive->finishCompressedWrite(), Status::Ok);
    // Only the record is there: two bytes of flags and tag, a one-byte length of 1, and the value,
    // stored unscrambled.
    EXPECT_EQ(writer.bytes(), (Bytes{0x40, 0x05, 0x01, 0x01}));
}

// Whatever string form the page's options give the archive, the flag
// option stays off.
TEST_F(RecordArchiveTest, EncapsulatedPageNeverHasTheFlagOptionSet)
{
    for (const uint16_t form : {uint16_t{0}, uint16_t{1}}) {
        PFEncapsulatedPageArchive archive(new CSMemFile(64));
        archive.setWriteStringForm(form);
        EXPECT_FALSE(archive.isFlagOptionSet()) << form;
    }
}

TEST_F(RecordArchiveTest, DataSourceArchiveTakesTheReportFileSettings)
{
    Writer writer(Kind::dataSource);
    EXPECT_EQ(writer.archive->getOptionWord(), 0x1001);
    ASSERT_EQ(writer.archive->beginRecord(5, PlainVersion, 1), Status::Ok);
    ASSERT_EQ(writer.archive->writeString(u"a"), Status::Ok);
    ASSERT_EQ(writer.archive->endRecord(), Status::Ok);
    // The header takes eight bytes: F8 05, the version word 03 00 and the length 6, in four bytes
    // although a length size of 1 was asked for. The content is scrambled with the tag, 5: the
    // string length 2 is stored as 05 05 05 07, then come the letter and its terminator.
    EXPECT_EQ(writer.bytes(), (Bytes{0xF8, 0x05, 0x03, 0x00, 0x00, 0x00, 0x00, 0x06, 0x05, 0x05, 0x05, 0x07,
                                  0x61 ^ 0x05, 0x05}));
}

} // namespace
