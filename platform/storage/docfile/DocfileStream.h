#pragma once
// The stream object of a compound file: a seek position over a stream
// element. Streams are always direct: a write goes to the element at once
// and reaches the file with the next commit of the root.
#include "platform/com/ComObject.h"
#include "platform/storage/compound/OpenElement.h"
#include "platform/storage/interfaces/IStream.h"

namespace cfb {

// The largest buffer a copy between streams reads into at a time.
constexpr size_t StreamCopyChunk = 256 * 1024;

class DocfileStream final : public ComObject<ComInterface<IStream, IID_ISequentialStream, IID_IStream>>,
                            private OpenElement {
public:
    // A stream object with one reference; the caller holds the file's lock.
    static IStream* make(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode);

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER newSize) override;
    HRESULT CopyTo(IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read,
        ULARGE_INTEGER* written) override;
    HRESULT Commit(DWORD commitFlags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;
    HRESULT Clone(IStream** clone) override;

private:
    DocfileStream(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode);
    ~DocfileStream() override = default;

    uint64_t m_position = 0;
};

} // namespace cfb
