// Reads arbitrary bytes as a serialized property set from a stream of a
// compound file in memory. A set that reads must write, and what it writes
// must read again and write to the same bytes: whatever the reader accepts,
// the writer turns into a stream the reader accepts without loss. Every
// property is also read as a summary text, wide or of whatever code page
// the set names, as the summary members of a report read them.
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/StorageApi.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr DWORD kStreamMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

bool newStream(IStorage* storage, const char16_t* name, ComPtr<IStream>& stream)
{
    return SUCCEEDED(storage->CreateStream(name, kStreamMode, 0, 0, stream.out()));
}

std::vector<uint8_t> bytesOf(IStream* stream)
{
    ULARGE_INTEGER end{};
    if (FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end)) ||
        FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr)))
        std::abort();
    std::vector<uint8_t> bytes(static_cast<size_t>(end.QuadPart));
    ULONG read = 0;
    if (!bytes.empty() && (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) ||
                              read != bytes.size()))
        std::abort();
    return bytes;
}

// The bytes `set` writes into a fresh stream.
std::vector<uint8_t> written(IStorage* storage, const char16_t* name, CSPropertySet& set, ComPtr<IStream>& stream)
{
    if (!newStream(storage, name, stream) || !set.writeTo(stream.get()))
        std::abort();
    return bytesOf(stream.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    ComPtr<ILockBytes> bytes;
    ComPtr<IStorage> storage;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out())) ||
        FAILED(StgCreateDocfileOnILockBytes(bytes.get(), kStreamMode, 0, storage.out())))
        return 0;
    ComPtr<IStream> input;
    if (!newStream(storage.get(), u"Input", input))
        return 0;
    ULONG put = 0;
    if (size != 0 && (FAILED(input->Write(data, static_cast<ULONG>(size), &put)) || put != size))
        return 0;

    CSSummaryInfo set;
    if (!set.readFrom(input.get()))
        return 0;
    constexpr uint32_t lastSummaryProperty = 31;
    for (uint32_t identifier = 0; identifier <= lastSummaryProperty; ++identifier) {
        CString text;
        (void)set.getText(identifier, text);
    }
    ComPtr<IStream> first;
    const std::vector<uint8_t> once = written(storage.get(), u"First", set, first);
    CSPropertySet again;
    if (!again.readFrom(first.get()) || again.getSectionCount() != set.getSectionCount())
        std::abort();
    ComPtr<IStream> second;
    if (written(storage.get(), u"Second", again, second) != once)
        std::abort();
    return 0;
}
