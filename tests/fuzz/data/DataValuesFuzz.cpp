// Reads arbitrary bytes as a run of typed values in one of the two stored
// forms. The first byte picks the form: bit 0 the record archive's (else
// the legacy archive's), bit 1 its 16-bit sizes of older records, bit 2 the
// record's header taken from the input too (else the input is the body of a
// record the target writes, scrambled when bit 3 is set). Each value is a type byte (-1 to 22, the types
// past both ends among them) followed by the value's stored form. Every
// input must end with a status, never a crash or a leak; a value that reads
// must write back to bytes that read as the same value, a read that fails
// must return none, and the record reader must count exactly the bytes it
// takes from the record.
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "data/values/ValueStoredForms.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr uint16_t kValueTag = 700;
constexpr uint16_t kVersion = 0x700;
// Values per input: enough to walk past every kind of value several times.
constexpr int kMaxValues = 256;

struct FreeValue {
    void operator()(void* value) const { FreeValueBuffer(value); }
};
using Value = std::unique_ptr<void, FreeValue>;

int32_t typeOf(uint8_t byte)
{
    return static_cast<int32_t>(byte % 24) - 1;
}

// Whether two values of `type` that read are the same value.
bool sameValue(int32_t type, const void* a, const void* b)
{
    if (!a || !b)
        return a == b;
    if (type == DSValueType::String) {
        const auto* left = static_cast<const char16_t*>(a);
        const auto* right = static_cast<const char16_t*>(b);
        return std::char_traits<char16_t>::length(left) == std::char_traits<char16_t>::length(right)
            && std::char_traits<char16_t>::compare(left, right, std::char_traits<char16_t>::length(left)) == 0;
    }
    const uint32_t size = FixedValueSize(type);
    return size != 0 && std::memcmp(a, b, size) == 0;
}

// A value that read is a string or of a fixed width; anything else, or a
// failed read that still hands out a value, is a fault of the reader.
void checkRead(int32_t type, uint32_t status, const void* value)
{
    if (status != 0 && value)
        std::abort();
    if (value && type != DSValueType::String && FixedValueSize(type) == 0)
        std::abort();
}

// Writes `value` in the legacy form and reads it back.
void legacyRoundTrip(int32_t type, const void* value)
{
    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        if (WriteValueLegacy(type, value, archive) != 0) {
            archive.Abort();
            return;
        }
        archive.Close();
    }
    if (file.seekToBegin() != 0)
        std::abort();
    CSArchive archive(&file, CArchive::load, 4096);
    void* again = nullptr;
    const uint32_t status = ReadValueLegacy(type, again, archive);
    Value held(again);
    archive.Abort();
    if (status != 0 || !sameValue(type, value, again))
        std::abort();
}

void readLegacy(const uint8_t* data, size_t size)
{
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CSArchive archive(&file, CArchive::load);
    for (int i = 0; i < kMaxValues; ++i) {
        uint8_t typeByte = 0;
        if (archive.readByteSafe(typeByte) != 0)
            break;
        const int32_t type = typeOf(typeByte);
        void* read = nullptr;
        const uint32_t status = ReadValueLegacy(type, read, archive);
        Value value(read);
        checkRead(type, status, read);
        if (status != 0)
            break;
        if (read)
            legacyRoundTrip(type, read);
    }
    archive.Abort();
}

// The bytes of one record of `body`, as the writer makes it (scrambled
// when asked); false when it cannot be written.
bool recordImage(const std::function<uint32_t(CSRecordArchive&)>& body, bool scramble, std::string& image)
{
    auto* file = new CSMemFile(1024);
    CSRecordArchive archive(file, kVersion, 0);
    archive.setScramble(scramble);
    if (archive.beginRecord(kValueTag, kVersion, 4) != 0 || body(archive) != 0 || archive.endRecord() != 0
        || archive.flush() != 0)
        return false;
    image.assign(reinterpret_cast<const char*>(file->data()), file->getLength());
    return true;
}

// An archive reading `image` from its start.
std::unique_ptr<CSRecordArchive> recordReader(const void* image, size_t size)
{
    auto* file = new CSMemFile(4096);
    if ((size > 0 && file->write(image, static_cast<uint32_t>(size)) != 0) || file->seekToBegin() != 0) {
        delete file;
        return nullptr;
    }
    return std::make_unique<CSRecordArchive>(file, kVersion, 0);
}

// Writes `value` in the record form and reads it back.
void recordRoundTrip(int32_t type, const void* value)
{
    std::string image;
    if (!recordImage([&](CSRecordArchive& archive) { return WriteValueToRecord(type, value, archive); }, false,
            image))
        return;
    std::unique_ptr<CSRecordArchive> archive = recordReader(image.data(), image.size());
    if (!archive)
        return;
    uint16_t version = kVersion;
    uint32_t length = 0;
    if (archive->findRecord(kValueTag, version, 0xFFFE, length) != 0)
        std::abort();
    uint32_t counter = 0;
    void* again = nullptr;
    const uint32_t status = ReadValueFromRecord(type, again, *archive, counter, true);
    Value held(again);
    if (status != 0 || !sameValue(type, value, again) || counter != length)
        std::abort();
}

void readRecordValues(CSRecordArchive& archive, bool longSize)
{
    for (int i = 0; i < kMaxValues && archive.bytesLeftInRecord() != 0; ++i) {
        uint32_t counter = 0;
        uint8_t typeByte = 0;
        if (archive.readByte(typeByte, counter) != 0)
            break;
        const int32_t type = typeOf(typeByte);
        const uint32_t before = archive.bytesLeftInRecord();
        counter = 0;
        void* read = nullptr;
        const uint32_t status = ReadValueFromRecord(type, read, archive, counter, longSize);
        Value value(read);
        checkRead(type, status, read);
        if (status != 0)
            break;
        if (before - archive.bytesLeftInRecord() != counter)
            std::abort();
        if (read)
            recordRoundTrip(type, read);
    }
}

void readRecord(const uint8_t* data, size_t size, bool longSize, bool rawHeader, bool scramble)
{
    std::string image;
    if (!rawHeader) {
        if (!recordImage(
                [&](CSRecordArchive& writer) { return writer.writeBytes(data, static_cast<uint32_t>(size)); },
                scramble, image))
            return;
        data = reinterpret_cast<const uint8_t*>(image.data());
        size = image.size();
    }
    std::unique_ptr<CSRecordArchive> archive = recordReader(data, size);
    if (!archive)
        return;
    uint16_t version = kVersion;
    uint32_t length = 0;
    if (archive->findRecord(kValueTag, version, 0xFFFE, length) != 0)
        return;
    readRecordValues(*archive, longSize);
    (void)archive->endRecordRead();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static TestModule module(u"Lumora Fuzz");
    ClearCurrentError();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 16))
        return 0;
    const uint8_t mode = data[0];
    if (mode & 1)
        readRecord(data + 1, size - 1, (mode & 2) == 0, (mode & 4) != 0, (mode & 8) != 0);
    else
        readLegacy(data + 1, size - 1);
    ClearCurrentError();
    return 0;
}
