// The batch compressor: a compressed batch read back by an independent
// AES-CFB and zlib implementation, buffers under the built-in saved-data
// settings, progress over a whole save, and the implode compressor of the
// older formats.
#include "data/saved/SRCompressor.h"
#include "data/saved/SRZCompressor.h"

#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/CSZCompressor.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/utilities/CSStatusSink.h"
#include "foundation/utilities/RunProgram.h"
#include "tests/data/saved/SavedTestSupport.h"
#include "tests/foundation/codecs/ImplodeTestSupport.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

using namespace savedtest;

namespace {

// Fills batches through a test manager, compresses them into memory files and compares the result
// with something made another way: an image put together by hand, the same batch compressed from a
// stream, or the input itself after inflation. Python takes the deciphering and inflating in the
// first test, so an error shared by both directions of the program's codecs would still show
// there. One fixed key serves the batch tests, and the vector follows from each batch's own
// numbers, which makes equal batches give equal bytes.
constexpr const char16_t* kCompressorPython = u"/usr/bin/python3";

// Deciphers the whole file with AES-128 in CFB mode (128-bit segments)
// under the key and vector given in hex, and inflates it; fails unless the
// zlib stream ends exactly where the file does.
constexpr const char* kDecipherInflate =
    "import sys,zlib\n"
    "from cryptography.hazmat.primitives.ciphers import Cipher,algorithms,modes\n"
    "a=sys.argv;d=open(a[1],'rb').read()\n"
    "x=Cipher(algorithms.AES(bytes.fromhex(a[2])),modes.CFB(bytes.fromhex(a[3]))).decryptor()\n"
    "z=zlib.decompressobj();b=z.decompress(x.update(d)+x.finalize())\n"
    "if not z.eof or z.unused_data:sys.exit(3)\n"
    "open(a[4],'wb').write(b)\n";

// The file is looked for first, so that no program is started where Python is absent. The import
// then proves both modules load: a failed import ends Python with a status other than 0, and the
// starting value of -1 keeps a run that sets no status from counting as success.
bool compressorPythonAvailable()
{
    if (!std::filesystem::exists("/usr/bin/python3"))
        return false;
    int32_t exitStatus = -1;
    const std::vector<CString> arguments = {u"-c", u"import zlib, cryptography.hazmat.primitives.ciphers"};
    return RunProgram(kCompressorPython, arguments, 0, true, &exitStatus) && exitStatus == 0;
}

// Gives two lower-case digits for each byte, high half first, the form that bytes.fromhex in the
// script reads: 0xA3 becomes "a3".
std::string hexOf(const uint8_t* bytes, size_t count)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t at = 0; at < count; ++at) {
        text += digits[bytes[at] >> 4];
        text += digits[bytes[at] & 0x0F];
    }
    return text;
}

// The vector as the batch's four values give it, written out by hand.
Bytes vectorBytes(uint32_t capacity, uint32_t count, uint32_t fullItemSize, uint32_t batchNumber)
{
    Bytes vector;
    // Four values of four little-endian bytes make the 16 bytes of one AES block. The order
    // matters: a capacity of 300 (0x12C) opens the vector with 2C 01 00 00.
    putLittle(vector, capacity, 4);
    putLittle(vector, count, 4);
    putLittle(vector, fullItemSize, 4);
    putLittle(vector, batchNumber, 4);
    return vector;
}

// Keeps the first two arguments of each progress report in order of arrival and drops the other
// two.
class RecordingSink : public CSStatusSink {
public:
    void reportProgress(uint32_t current, uint32_t total, uint32_t, uint32_t) override
    {
        reports.emplace_back(current, total);
    }
    std::vector<std::pair<uint32_t, uint32_t>> reports;
};

class SRZCompressorTest : public ::testing::Test {
protected:
    TemporaryFolder m_folder;
};

DocumentKeyBytes testKey()
{
    // Bytes run A0, A3, A6 and so on, so neighbours differ and a shifted or reversed key would not
    // pass for the right one.
    DocumentKeyBytes key{};
    for (size_t at = 0; at < key.size(); ++at)
        key[at] = static_cast<uint8_t>(0xA0 + at * 3);
    return key;
}

TEST_F(SRZCompressorTest, ACompressedBatchDeciphersAndInflatesElsewhereToItsImage)
{
    if (!compressorPythonAvailable())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-cryptography");

    // Two batches: one of plain items, and one whose string field is
    // squeezed to the longest value it holds ("abc": 8 of 16 bytes).
    struct Case {
        const char* name;
        bool withString;
        uint32_t kind;
        uint32_t capacity;
        uint32_t count;
    };
    // The plain batch is full, 300 of 300. The squeezed one is not, 37 of 50, so that capacity and
    // count swapped in the header or the vector would show.
    const Case cases[] = {{"plain", false, 8, 300, 300}, {"squeezed", true, 1, 50, 37}};
    const DocumentKeyBytes key = testKey();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // 20 bytes are the 16 of the string and the 4 of the element after it.
        const uint32_t itemSize = test.withString ? 20 : 12;
        TestBatchManager manager(test.kind, test.capacity, itemSize);
        std::vector<Bytes> stored;
        if (test.withString)
            manager.layout.elements = {{11, 0, 16}, {2, 16, 4}};
        for (uint32_t number = 0; number < test.count; ++number) {
            Bytes item = itemBytes(number, itemSize);
            if (test.withString) {
                const Bytes text = stringElement(number % 3 == 0 ? "abc" : "z", 16);
                std::copy(text.begin(), text.end(), item.begin());
                // The width is shared by the whole batch: "z" needs only 4 bytes but is stored in
                // 8 as well, the rest zero. With the last 4 bytes, each stored item has 12 bytes
                // instead of 20.
                stored.push_back(concat({Bytes(text.begin(), text.begin() + 8), Bytes(item.begin() + 16, item.end())}));
            } else {
                stored.push_back(item);
            }
            appendBytes(manager, item);
        }
        ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
        SRBatch* batch = manager.getBatch(0);
        ASSERT_NE(batch, nullptr);

        auto out = memoryFile();
        SRZCompressor compressor;
        uint32_t length = 0;
        ASSERT_EQ(compressor.compressBatch(batch, out.get(), length, key.data()), Status::Ok);
        const Bytes compressed = contentOf(*out);
        ASSERT_EQ(compressed.size(), length);

        const std::filesystem::path input = m_folder.path() / (std::string(test.name) + ".z");
        const std::filesystem::path output = m_folder.path() / (std::string(test.name) + ".image");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Python opens it.
        std::ofstream(input, std::ios::binary)
            .write(reinterpret_cast<const char*>(compressed.data()), static_cast<std::streamsize>(compressed.size()));
        // Built from the test's numbers and not asked of the batch. The item size is the full 20
        // even where the stored items have 12, and the batch number is 0 for the first batch.
        const Bytes vector = vectorBytes(test.capacity, test.count, itemSize, 0);
        const std::vector<CString> arguments = {u"-c", CString::FromUtf8(kDecipherInflate),
            CString::FromUtf8(input.string()), CString::FromUtf8(hexOf(key.data(), key.size())),
            CString::FromUtf8(hexOf(vector.data(), vector.size())), CString::FromUtf8(output.string())};
        int32_t exitStatus = -1;
        ASSERT_TRUE(RunProgram(kCompressorPython, arguments, 0, true, &exitStatus));
        // The script ends with 3 when the stream is cut short or followed by more bytes, and an
        // uncaught Python error ends it with 1.
        ASSERT_EQ(exitStatus, 0);
        std::ifstream in(output, std::ios::binary);
        const Bytes inflated{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The empty table gives an index count of 0 and a zero two-byte entry for each item. The
        // squeezed image thus has 18 + 37 * 2 + 37 * 12 = 536 bytes.
        EXPECT_EQ(inflated, handImage(static_cast<uint16_t>(test.kind), test.count, itemSize, test.capacity, {}, stored));
    }
}

TEST_F(SRZCompressorTest, ABufferRoundTripsUnderTheBuiltInSettings)
{
    // The shifted term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 0 ^ 2 = 2.
    Bytes plain(150000);
    for (size_t at = 0; at < plain.size(); ++at)
        plain[at] = static_cast<uint8_t>((at * 13) ^ (at >> 7));
    // An empty input is valid and still gives output, since a zlib stream has a header and a
    // checksum even without data.
    for (const Bytes& input : {plain, Bytes{}, Bytes(1, 0x5A)}) {
        auto out = memoryFile();
        SRZCompressor compressor;
        uint32_t length = 0;
        ASSERT_EQ(compressor.compressBuffer(input.data(), static_cast<uint32_t>(input.size()), out.get(), length),
            Status::Ok);
        ASSERT_EQ(out->getLength(), length);
        ASSERT_GT(length, 0u);

        const SavedDataCipherSettings settings = GetSavedDataCipherSettings();
        CSZCompressor inflater(nullptr, 0);
        auto back = memoryFile();
        uint32_t inflatedSize = 0;
        ASSERT_EQ(inflater.decompress(out.get(), 0, length, back.get(), inflatedSize, false, 0, true,
                      settings.key.data(), settings.initialVector.data()),
            Status::Ok);
        EXPECT_EQ(contentOf(*back), input);

        // It is enciphered: plain inflation, or another key, fails.
        auto plainBack = memoryFile();
        // Without key and vector the enciphered bytes reach the inflater as they are and form no
        // valid zlib stream.
        EXPECT_NE(inflater.decompress(out.get(), 0, length, plainBack.get(), inflatedSize, false, 0, false, nullptr,
                      nullptr),
            Status::Ok);
    }
    SRZCompressor compressor;
    uint32_t length = 0;
    // Null is refused here because the size says 4 bytes follow. The temporary file lives until
    // the call has returned.
    EXPECT_EQ(compressor.compressBuffer(nullptr, 4, memoryFile().get(), length), Status::NotSupported);
}

TEST_F(SRZCompressorTest, ProgressOverASaveAddsUpAcrossItsBatches)
{
    TestBatchManager manager(1, 400, 16);
    for (uint32_t number = 0; number < 700; ++number)
        appendBytes(manager, itemBytes(number, 16));
    // 700 items at 400 to a batch give one full batch and one of 300.
    ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
    ASSERT_EQ(manager.getBatchCount(), 2);
    SRBatch* first = manager.getBatch(0);
    SRBatch* second = manager.getBatch(1);
    const uint32_t firstSize = first->imageSize(true);
    const uint32_t total = firstSize + second->imageSize(true);
    // Without a layout nothing is squeezed: 18 header bytes, then 16 item bytes and a 2-byte index
    // entry for each item, 7218 in all. The second batch adds 18 + 300 * 18 = 5418, so the total
    // is 12636.
    EXPECT_EQ(firstSize, 18u + 400 * 18);

    auto* sink = new RecordingSink;
    // The test's own reference keeps the sink alive beyond the compressor's scope, where the
    // reports are read; the release at the end gives it up.
    sink->addRef();
    {
        // One compressor must serve both batches, because its count of bytes done runs on from the
        // first to the second.
        SRZCompressor compressor(sink, total);
        const DocumentKeyBytes key = testKey();
        auto out = memoryFile();
        uint32_t length = 0;
        ASSERT_EQ(compressor.compressBatch(first, out.get(), length, key.data()), Status::Ok);
        ASSERT_FALSE(sink->reports.empty());
        EXPECT_EQ(sink->reports.back(), std::make_pair(firstSize, total));
        ASSERT_EQ(compressor.compressBatch(second, out.get(), length, key.data()), Status::Ok);
        EXPECT_EQ(sink->reports.back(), std::make_pair(total, total));
        EXPECT_EQ(compressor.getDone(), total);
    }
    // Equal neighbours are allowed, but a count that falls back, as one starting anew with the
    // second batch would, fails.
    uint32_t previous = 0;
    for (const auto& [current, whole] : sink->reports) {
        EXPECT_EQ(whole, total);
        EXPECT_GE(current, previous);
        EXPECT_LE(current, total);
        previous = current;
    }
    sink->release();
}

TEST_F(SRZCompressorTest, ABatchCompressesTheSameInMemoryAndPagedOut)
{
    TestBatchManager manager(8, 64, 24);
    manager.layout.elements = {{11, 0, 20}, {2, 20, 4}};
    for (uint32_t number = 0; number < 64; ++number) {
        Bytes item = itemBytes(number, 24);
        const Bytes text = stringElement(number % 2 ? "hello" : "", 20);
        std::copy(text.begin(), text.end(), item.begin());
        appendBytes(manager, item);
    }
    ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
    SRBatch* batch = manager.getBatch(0);
    const DocumentKeyBytes key = testKey();
    auto inMemory = memoryFile();
    uint32_t length = 0;
    SRZCompressor compressor;
    // This first run must come before writeToStream, which takes the items out of memory.
    ASSERT_EQ(compressor.compressBatch(batch, inMemory.get(), length, key.data()), Status::Ok);

    // Five foreign bytes stand before the image, so a reader that started at 0 instead of the
    // image offset would compress the wrong bytes.
    auto stream = memoryFile(Bytes(5, 0xEE));
    ASSERT_EQ(batch->writeToStream(stream.get(), false), Status::Ok);
    ASSERT_FALSE(batch->hasItemsInMemory());
    EXPECT_EQ(batch->getImageOffset(), 5u);
    EXPECT_EQ(batch->getStoredItemSize(), 16u) << "\"hello\" and its terminator are 12 of the string's 20 bytes";
    auto pagedOut = memoryFile();
    ASSERT_EQ(compressor.compressBatch(batch, pagedOut.get(), length, key.data()), Status::Ok);
    // Enciphered bytes can be compared directly, since key, capacity, count, item size and batch
    // number are the same in both runs.
    EXPECT_EQ(contentOf(*pagedOut), contentOf(*inMemory));
    EXPECT_EQ(compressor.compressBatch(nullptr, pagedOut.get(), length, key.data()), Status::NotSupported);
}

class SRCompressorTest : public ImplodeLibraryFixture {};

TEST_F(SRCompressorTest, RoundTripsThroughTheImplodeCompressor)
{
    ASSERT_TRUE(LoadImplodeLibrary());
    Bytes plain(90000);
    // The 14 letters repeat, moved up by one every 5000 bytes: byte 5000 is letter 2, 'v', plus 1,
    // which is 'w'. Such input shrinks well, as the bound of half its size needs.
    for (size_t at = 0; at < plain.size(); ++at)
        plain[at] = static_cast<uint8_t>("saved records "[at % 14] + (at / 5000));
    auto source = memoryFile(plain);
    auto imploded = memoryFile();
    SRCompressor compressor(nullptr, nullptr, nullptr, 0);
    ASSERT_TRUE(compressor.compress(source.get(), imploded.get()));
    EXPECT_LT(imploded->getLength(), plain.size() / 2);

    // Writing left the place behind the last byte, so the file is wound back before it is read.
    ASSERT_EQ(imploded->seekToBegin(), Status::Ok);
    auto back = memoryFile();
    // Another class expands the data, which shows that the output is the common implode form.
    CSCompressor expander(nullptr, nullptr, nullptr, 0);
    ASSERT_TRUE(expander.decompress(imploded.get(), back.get(), false, 0));
    EXPECT_EQ(contentOf(*back), plain);
}

} // namespace
