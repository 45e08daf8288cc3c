// The query reference of an older report based on a query file or
// dictionary: which file it is, the host's choice of another, the private
// copy of the file saved in the report, and the definition bytes after it.
#include "database/legacy/LegacyDatabaseReader.h"
#include "database/legacy/LegacyStatusCodes.h"

#include "foundation/codecs/CSCompressor.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/foundation/codecs/DeflateTestSupport.h"
#include "tests/foundation/codecs/ImplodeTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using LegacyTestStreams::ItemWriter;
using Bytes = std::vector<uint8_t>;

// The zero fill ends the path, and the copy stops one byte short of the payload to keep that
// terminator, so `size` must be at least 1. From 684 bytes up the path starts at offset 164, which
// leaves room for 519 characters. A smaller payload holds it from offset 0.
Bytes referencePayload(const std::string& path, size_t size = 684)
{
    Bytes payload(size, 0);
    const size_t offset = size >= 684 ? 164 : 0;
    std::memcpy(payload.data() + offset, path.data(), std::min(path.size(), size - offset - 1));
    return payload;
}

// Compresses through two in-memory files, so the embedded item carries a stream that the reader
// has to expand again. A failed compression is reported, but the function still returns whatever
// was written.
Bytes implodedCopy(const Bytes& plain)
{
    auto source = deflatetest::memoryFile(plain);
    auto destination = deflatetest::memoryFile();
    CSCompressor compressor(source.get(), destination.get(), nullptr, 0);
    EXPECT_TRUE(compressor.compress(nullptr, nullptr));
    return deflatetest::contentOf(*destination);
}

// A file that can't be opened gives empty bytes, so comparing the result with a non-empty copy
// also proves that the file exists.
Bytes fileBytes(const CString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LegacyQueryReference : public ImplodeLibraryFixture {
protected:
    // A query-based definition naming `path`, with an embedded copy of
    // `copy` when it is not empty, and after it a driver record.
    static Bytes definition(const Bytes& reference, const Bytes& copy)
    {
        ItemWriter out;
        out.item(LegacyTags::Header, {1, 0, 1, 0, 0, 0, 'T'});
        // The tags 0x3001 and 0x3002 belong to the definition itself: the tests expect these two
        // items back unchanged in `definitionBytes`.
        out.item(0x3001, reference);
        out.words(0x3002, {7, 8});
        // An empty `copy` leaves the item out altogether instead of writing one with an empty
        // payload, which is how the tests describe a report without a saved query file.
        if (!copy.empty())
            out.item(LegacyTags::EmbeddedQueryFile, implodedCopy(copy));
        out.text(LegacyTags::DriverLibrary, "QDSODBC.DLL");
        out.text(LegacyTags::Qualifier, "q");
        return out.bytes();
    }

    // Returns the reader's status without checking it, since one test expects a failure. The
    // descriptor works on the counted block, so it is closed before the block is freed.
    uint32_t read(const Bytes& bytes, PreQEDatabase& database, const LegacyReadHost* host = nullptr)
    {
        uint8_t* block = nullptr;
        EXPECT_TRUE(AllocCountedBlock(block, static_cast<uint32_t>(bytes.size())));
        std::memcpy(block, bytes.data(), bytes.size());
        TLVDescriptor* descriptor = nullptr;
        EXPECT_EQ(CreateMemoryDescriptor(block, descriptor), Status::Ok);
        const uint32_t status = ReadPreQEDatabase(*descriptor, database, LegacyDatabaseLimits::defaults(), host);
        EXPECT_EQ(CloseDescriptor(descriptor), Status::Ok);
        FreeCountedBlock(block);
        return status;
    }

    // The result of each removal is ignored, so a path whose file is already gone does no harm.
    void TearDown() override
    {
        for (const CString& path : m_made)
            std::remove(path.ToUtf8().c_str());
        ImplodeLibraryFixture::TearDown();
    }

    // Extracted copies outlive the read. A test that gets a `temporaryPath` adds it here so that
    // `TearDown` deletes the file.
    std::vector<CString> m_made;
};

// Every case embeds the same saved copy, so the dictionary cases show that the ending alone
// prevents the extraction, not the lack of a copy.
TEST_F(LegacyQueryReference, TheEndingOfThePathSaysWhetherItIsAQuery)
{
    const Bytes copy = {'s', 'a', 'v', 'e', 'd'};
    struct Case {
        const char* what;
        std::string path;
        uint16_t flag;
        bool extracted;
    };
    const Case cases[] = {
        {"a missing query file: the saved copy", "/nowhere/orders.qry", 1, true},
        {"a dictionary in capitals: never asked, nothing extracted", "/nowhere/ORDERS.DCT", 0, false},
        {"another dictionary ending", "/nowhere/a.dc5", 0, false},
    };
    for (const Case& one : cases) {
        int asked = 0;
        LegacyReadHost host;
        // The callback only counts and leaves both output arguments as they came. The query case
        // therefore also shows the default outcome: the stored path is kept and the saved copy is
        // used.
        host.chooseQuery = [&](const CString&, CString&, bool&) { ++asked; };
        PreQEDatabase database;
        ASSERT_EQ(read(definition(referencePayload(one.path), copy), database, &host), Status::Ok) << one.what;
        EXPECT_EQ(database.queryFileFlag, one.flag) << one.what;
        EXPECT_EQ(database.queryFilePath, CString::FromUtf8(one.path)) << one.what;
        // The flag doubles as the expected number of questions: 1 for the query, 0 for each
        // dictionary.
        EXPECT_EQ(asked, one.flag) << one.what;
        EXPECT_EQ(!database.temporaryPath.IsEmpty(), one.extracted) << one.what;
        if (one.extracted) {
            m_made.push_back(database.temporaryPath);
            EXPECT_EQ(fileBytes(database.temporaryPath), copy) << one.what;
        }
    }
}

TEST_F(LegacyQueryReference, TheDefinitionBytesEndBeforeTheDriverRecords)
{
    PreQEDatabase database;
    const Bytes reference = referencePayload("/nowhere/x.dct");
    ASSERT_EQ(read(definition(reference, {}), database), Status::Ok);
    // The expected bytes hold neither the header before the definition nor the driver library and
    // qualifier after it.
    ItemWriter expected;
    expected.item(0x3001, reference);
    expected.words(0x3002, {7, 8});
    EXPECT_EQ(database.definitionBytes, expected.bytes());

    // Without a driver record the bytes end before the first qualifier.
    ItemWriter out;
    out.item(LegacyTags::Header, {1, 0, 1, 0, 0, 0, 'T'});
    // At 100 bytes the reference is below 684, so the path sits at its very start.
    out.item(0x3001, referencePayload("/nowhere/x.dct", 100));
    out.words(0x3002, {1});
    out.text(LegacyTags::Qualifier, "q");
    // This item follows the qualifier and must be missing from the result, which shows that the
    // reader stops at the qualifier rather than skipping over it.
    out.words(0x3003, {2});
    PreQEDatabase shorter;
    ASSERT_EQ(read(out.bytes(), shorter), Status::Ok);
    ItemWriter before;
    before.item(0x3001, referencePayload("/nowhere/x.dct", 100));
    before.words(0x3002, {1});
    EXPECT_EQ(shorter.definitionBytes, before.bytes());
    // A short reference gives the path from the first name.
    EXPECT_EQ(shorter.queryFilePath, CString(u"/nowhere/x.dct"));
}

TEST_F(LegacyQueryReference, TheHostMayChooseAnotherQueryFile)
{
    TemporaryFolder folder;
    const std::filesystem::path chosen = folder.path() / "other.qry";
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the reader looks for it.
    std::ofstream(chosen) << "query";
    LegacyReadHost host;
    host.reportFolder = CString::FromUtf8(folder.path().string());
    host.chooseQuery = [&](const CString& saved, CString& path, bool& useSavedCopy) {
        EXPECT_EQ(saved, CString(u"/nowhere/orders.qry"));
        path = CString::FromUtf8(chosen.string());
        // The definition does embed a copy, {'x'}. Declining it here is what leaves
        // `temporaryPath` empty below.
        useSavedCopy = false;
    };
    PreQEDatabase database;
    ASSERT_EQ(read(definition(referencePayload("/nowhere/orders.qry"), {'x'}), database, &host), Status::Ok);
    EXPECT_EQ(database.queryFileFlag, 1);
    EXPECT_EQ(database.queryFilePath, CString::FromUtf8(chosen.string()));
    EXPECT_TRUE(database.temporaryPath.IsEmpty());
}

// The ending .old is neither a query's nor a dictionary's, so the content of the saved copy
// decides. With the 0x502d item the flag is 1, without it 0, and in both cases the copy stays
// extracted.
TEST_F(LegacyQueryReference, AnotherEndingIsExaminedForADictionarySection)
{
    ItemWriter dictionary;
    dictionary.words(0x5000, {1});
    dictionary.words(0x502d, {0});
    const Bytes withSection = dictionary.bytes();
    ItemWriter plain;
    plain.words(0x5000, {1});
    for (const auto& [copy, flag] : {std::pair{withSection, uint16_t(1)}, std::pair{plain.bytes(), uint16_t(0)}}) {
        PreQEDatabase database;
        ASSERT_EQ(read(definition(referencePayload("/nowhere/orders.old"), copy), database), Status::Ok);
        EXPECT_EQ(database.queryFileFlag, flag);
        // This stops the test before an empty path could get onto the list of files to delete.
        ASSERT_FALSE(database.temporaryPath.IsEmpty());
        m_made.push_back(database.temporaryPath);
    }
    // Without a saved copy to examine the read fails with the search's status.
    PreQEDatabase database;
    EXPECT_NE(read(definition(referencePayload("/nowhere/orders.old"), {}), database), Status::Ok);
    // The failure above was intended, so an error it may have recorded must not carry over into
    // later tests.
    ClearCurrentError();
}

} // namespace
