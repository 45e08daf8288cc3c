#pragma once
// The temporary file of one rendering: created exclusively (mode 0600) in
// the engine's private temporary folder, written whole, and removed when
// the object goes unless the rendering kept it for its caller. A kept file
// is the caller's to remove (RemoveFileWithoutAllocating).
#include "foundation/files/CTempFile.h"

#include <cstdint>
#include <vector>

class RenderedFile {
public:
    RenderedFile() : m_file(0) {}
    ~RenderedFile();
    RenderedFile(const RenderedFile&) = delete;
    RenderedFile& operator=(const RenderedFile&) = delete;

    // A new file whose name begins with `prefix` ("epf", "etf", "htm"); the
    // file error's status otherwise.
    [[nodiscard]] uint32_t create(const char16_t* prefix);
    // The bytes into the file, closed after; a status.
    [[nodiscard]] uint32_t write(const uint8_t* bytes, size_t size);
    [[nodiscard]] uint32_t write(const std::vector<uint8_t>& bytes) { return write(bytes.data(), bytes.size()); }
    // The file stays; its path.
    CString keep();

private:
    CTempFile m_file;
    bool m_kept = false;
};
