#pragma once
// Writes instructions. The encoder runs its emitting code twice through
// BuildCodeBlock: once with a writer that only measures, then with one over
// a buffer of exactly the measured size, so the two passes cannot disagree
// unnoticed.
#include "formula/code/FLCodeBlock.h"
#include "formula/code/FLOpcode.h"
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class FLCodeWriter {
public:
    // A measuring writer.
    FLCodeWriter() = default;
    // A writer over `capacity` bytes at `buffer`.
    FLCodeWriter(uint8_t* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

    // The opcode and the span of one instruction; its operands follow.
    void instruction(FLOpcode opcode, uint32_t start, uint32_t end);
    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    void f64(double value);
    void text(const CString& value);
    // The address of `object`, written bare: the code holds nothing. The
    // encoder writes only the fields, custom-function definitions and
    // alerts the formula references and the formula variables it names,
    // and the compilation lists each of them (fields and custom functions
    // in `fields`, each with a hold, alerts in `alerts`, variables in
    // `variables` as uses). The formula that stores the code takes them
    // over with it as its referenced fields, alerts and variable uses, and
    // keeps them while it keeps the code: a formula without uses drops
    // both, a new compile replaces both. Nothing the compile alone owns (a
    // tree node, the encoder's tables) may have its address written.
    void ref(const void* object);
    // Overwrites the u32 at `offset` (a jump target written earlier);
    // nothing while measuring.
    void patchU32(size_t offset, uint32_t value);

    // Bytes written (or measured) so far: the offset of the next byte.
    size_t position() const { return m_position; }
    bool isMeasuring() const { return m_buffer == nullptr; }
    // A write went past the buffer; nothing was written there.
    bool overflowed() const { return m_overflowed; }

private:
    void put(const void* bytes, size_t count);

    uint8_t* m_buffer = nullptr;
    size_t m_capacity = 0;
    size_t m_position = 0;
    bool m_overflowed = false;
};

// Runs `emit` to measure, then to write, and makes the block. The status
// `emit` returns stops the build; 29301 "Error encoding parse tree" when
// the two passes wrote different lengths or the code would pass 4 GB,
// 14594 without memory.
[[nodiscard]] uint32_t BuildCodeBlock(const std::function<uint32_t(FLCodeWriter&)>& emit, FLCodeBlock& block);
