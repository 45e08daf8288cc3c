#pragma once
// A compiled formula: instructions back to back (FLOpcode.h), the program
// counter a byte offset from the first instruction byte. Refs in the code
// are addresses of live objects, so a block is valid only while they live
// and is never stored: formulas are saved as text and compiled again.
#include <cstdint>
#include <span>
#include <vector>

class FLCodeBlock {
public:
    FLCodeBlock() = default;
    explicit FLCodeBlock(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    // The number of instruction bytes.
    uint32_t getLength() const { return static_cast<uint32_t>(m_bytes.size()); }
    std::span<const uint8_t> getBytes() const { return m_bytes; }
    bool isEmpty() const { return m_bytes.empty(); }

private:
    std::vector<uint8_t> m_bytes;
};

// The written form of a block (a u32 length, then that many bytes), as the
// host's disassembler reads it: 29331 when the length does not match the
// bytes that follow, 14594 without memory.
[[nodiscard]] uint32_t ReadCodeBlock(std::span<const uint8_t> written, FLCodeBlock& block);
// Appends the written form of `block` to `written`.
void WriteCodeBlock(const FLCodeBlock& block, std::vector<uint8_t>& written);
