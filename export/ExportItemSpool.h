#pragma once
// The bytes a format library writes to one output item, kept until
// delivery in a private scratch file (removed from its folder as soon as
// it is made), so that an export's memory does not grow with its output.
#include <cstddef>
#include <cstdint>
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
    // Every byte, read back (empty when it cannot be read).
    std::vector<uint8_t> bytes() const;
    // Empties the item.
    [[nodiscard]] bool clear();

private:
    [[nodiscard]] bool open();
    [[nodiscard]] bool writeOut(uint64_t position, const uint8_t* bytes, size_t length) const;
    // Writes the bytes held back; false when they cannot be written.
    [[nodiscard]] bool flush() const;

    int m_file = -1;
    uint64_t m_size = 0;
    // A format writes in many small pieces, one after the other: they are
    // held back here and written together.
    mutable std::vector<uint8_t> m_pending;
    mutable uint64_t m_pendingAt = 0;
    mutable bool m_failed = false;
};
