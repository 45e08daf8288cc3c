#pragma once
// Tag-length-value items over a disk file.
#include "foundation/files/CSFile.h"
#include "foundation/files/TLVByteStream.h"

class TLVFile : public TLVByteStream {
    DECLARE_DYNAMIC(TLVFile)
public:
    TLVFile() = default;

    // Opens the file with the framework open flags.
    [[nodiscard]] virtual uint32_t open(const CString& path, UINT openFlags);
    // Closes the file.
    [[nodiscard]] uint32_t close() override;
    // The file's read; fewer bytes than asked at the end of the file, and
    // 14543 when none is left.
    [[nodiscard]] uint32_t rawRead(uint32_t count, uint32_t& countRead, void* buffer) override;
    // The full count as written on success, 0 on failure.
    [[nodiscard]] uint32_t rawWrite(uint32_t count, uint32_t& countWritten, const void* data) override;
    [[nodiscard]] uint32_t seek(uint32_t origin, int32_t offset, uint32_t& position) override;

    CSFile& getFile() { return m_file; }

private:
    CSFile m_file;
};
