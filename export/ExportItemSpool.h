#pragma once
// The bytes a format library writes to one output item, kept until
// delivery in a private scratch file (never in its folder, or removed from
// it as soon as it is made), so that an export's memory does not grow with
// its output.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ExportItemSpool {
public:
    ExportItemSpool() = default;
    ~ExportItemSpool();
    ExportItemSpool(const ExportItemSpool&) = delete;
    ExportItemSpool& operator=(const ExportItemSpool&) = delete;

    // Writes `length` bytes at `position` (a gap before it reads as
    // zeros); the file is made on the first write. False when it cannot be
    // made or written.
    [[nodiscard]] bool write(uint64_t position, const uint8_t* bytes, size_t length);
    // The bytes written so far, up to the farthest written.
    uint64_t size() const { return m_size; }
    // Writes every byte to `file` from its position; false on a failed
    // read or write.
    [[nodiscard]] bool copyTo(int file) const;
    // Gives the scratch file a name of its own beside `path`, whose last
    // six characters "XXXXXX" are replaced as mkstemp replaces them, instead
    // of copying the bytes to a new file; `path` then names it. The item
    // keeps its bytes, and a later write or emptying leaves the named file
    // as it was. False (nothing named) where the scratch file cannot be
    // named: the caller copies.
    [[nodiscard]] bool nameAs(std::string& path);
    // Every byte, read back (empty when it cannot be read).
    std::vector<uint8_t> bytes() const;
    // Empties the item.
    [[nodiscard]] bool clear();

private:
    [[nodiscard]] bool open();
    // A file of its own again for an item whose file was given a name:
    // its bytes copied into a new scratch file.
    [[nodiscard]] bool unshare();
    [[nodiscard]] bool writeOut(uint64_t position, const uint8_t* bytes, size_t length) const;
    // Writes the bytes held back; false when they cannot be written.
    [[nodiscard]] bool flush() const;

    int m_file = -1;
    uint64_t m_size = 0;
    // The file was made without a name, so that it can be given one.
    bool m_nameable = false;
    // The file has been given a name that must keep its bytes.
    bool m_named = false;
    // A format writes in many small pieces, one after the other: they are
    // held back here and written together.
    mutable std::vector<uint8_t> m_pending;
    mutable uint64_t m_pendingAt = 0;
    mutable bool m_failed = false;
};
