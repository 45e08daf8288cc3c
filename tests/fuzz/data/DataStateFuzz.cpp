// Reads arbitrary bytes as what the report state takes from saved data:
// the platform record (record 9, in the archive kind the first byte picks,
// stored again when it reads), its older archive form, and a record buffer
// saved with 8-bit strings together with the plan that converts it (buffer
// kind, code page, bitmap, values with their types, widths, offsets and
// bits, the new buffer's size, then the old buffer), converted into a
// buffer of its own and in place. Every reader must end with a status,
// never a crash, and write nothing outside the new buffer.
#include "data/state/DSDataSourcePlatformInfo.h"
#include "data/state/DSReportState.h"
#include "foundation/object/CSArchive.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kMaxStateFuzzFields = 64;
constexpr uint32_t kMaxStateFuzzBuffer = 4096;
// The new buffer sits between guard bytes that must stay as they are.
constexpr size_t kStateFuzzGuard = 16;
constexpr uint8_t kStateFuzzGuardByte = 0xA5;

// Takes big-endian values from the front of the input; 0 once it is used up.
class StateFuzzBytes {
public:
    StateFuzzBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte()
    {
        if (m_at >= m_size)
            return 0;
        return m_data[m_at++];
    }
    uint16_t word()
    {
        const uint16_t high = byte();
        return static_cast<uint16_t>((high << 8) | byte());
    }
    const uint8_t* rest() const { return m_data + std::min(m_at, m_size); }
    size_t restSize() const { return m_size - std::min(m_at, m_size); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void readPlatformRecord(const uint8_t* data, size_t size, RDReportDocument& document)
{
    const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, document);
    if (!archive)
        return;
    DSDataSourcePlatformInfo info;
    if (info.load(*archive) != 0)
        return;
    (void)info.isCurrentPlatform();
    auto* file = new CSMemFile(4096);
    CSRecordArchive out(file, 0x700, 0);
    out.setDocument(&document.getArchiveState());
    (void)info.store(out);
    (void)out.flush();
}

void readLegacyPlatform(const uint8_t* data, size_t size)
{
    CSMemFile file(4096);
    if ((size > 1 && file.write(data + 1, static_cast<uint32_t>(size - 1)) != 0) || file.seekToBegin() != 0)
        return;
    CSArchive archive(&file, CArchive::load, 4096);
    DSDataSourcePlatformInfo info;
    (void)info.serialize(archive);
    archive.Abort();
}

void convertBuffer(const uint8_t* data, size_t size, DSReportState& state)
{
    StateFuzzBytes input(data + 1, size - 1);
    const uint32_t kinds[] = {DSReportState::DatabaseRowBuffer, DSReportState::RecurringFormulaBuffer,
        DSReportState::ConstantDatabaseBuffer, DSReportState::ConstantFormulaBuffer, 3};
    const uint32_t codePages[] = {1252, 1251, 932, 950, 65001, 4711};
    const uint32_t kind = kinds[input.byte() % std::size(kinds)];
    state.setSavedDataCodePage(codePages[input.byte() % std::size(codePages)]);
    DSSavedBufferLayout layout;
    layout.bitmapCount = input.word();
    const size_t fieldCount = input.byte() % (kMaxStateFuzzFields + 1);
    for (size_t i = 0; i < fieldCount; ++i) {
        DSSavedBufferField field;
        field.valueType = (input.byte() & 1) ? RDFieldDefinition::StringType : RDFieldDefinition::NumberType;
        field.width = input.word();
        field.oldOffset = input.word();
        field.newOffset = input.word();
        field.nullIndex = input.word();
        layout.fields.push_back(field);
    }
    const uint32_t newSize = input.word() % (kMaxStateFuzzBuffer + 1);
    const uint8_t* old = input.rest();
    const auto oldSize = static_cast<uint32_t>(std::min<size_t>(input.restSize(), kMaxStateFuzzBuffer));

    std::vector<uint8_t> guarded(kStateFuzzGuard + newSize + kStateFuzzGuard, kStateFuzzGuardByte);
    (void)state.convertSavedBuffer(kind, layout, old, oldSize, guarded.data() + kStateFuzzGuard, newSize);
    for (size_t i = 0; i < kStateFuzzGuard; ++i) {
        if (guarded[i] != kStateFuzzGuardByte || guarded[kStateFuzzGuard + newSize + i] != kStateFuzzGuardByte)
            __builtin_trap();
    }

    // In place: the old bytes at the front of a buffer that holds both.
    std::vector<uint8_t> shared(std::max(oldSize, newSize));
    if (oldSize)
        std::memcpy(shared.data(), old, oldSize);
    (void)state.convertSavedBuffer(kind, layout, shared.data(), oldSize, shared.data(), newSize);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    readPlatformRecord(data, size, *document);
    readLegacyPlatform(data, size);
    DSReportState state(document->getReportDefinition());
    convertBuffer(data, size, state);
    return 0;
}
