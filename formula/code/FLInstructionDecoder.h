#pragma once
// Reads instructions of a code block: the step that the interpreter and the
// disassembler share. Nothing read from the code is trusted: every operand
// is checked against the bytes that remain, so a damaged block gives 29331
// "Error in formula code.  Please contact Pellaris." and never a read past
// its end.
#include "formula/code/FLOpcode.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <span>
#include <vector>

struct FLOperand {
    FLOperandKind kind = FLOperandKind::U8;
    // U8, U16, U32, Date, Time, Flags and Ref (the address).
    uint64_t integer = 0;
    double number = 0;
    CString text;
};

struct FLInstruction {
    uint8_t opcode = 0;
    // Where the instruction begins, and where the next one does.
    uint32_t offset = 0;
    uint32_t next = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    // In the order of the opcode table; opBindParameters has one Ref per
    // parameter after its two counts.
    std::vector<FLOperand> operands;
};

class FLInstructionDecoder {
public:
    explicit FLInstructionDecoder(std::span<const uint8_t> code) : m_code(code) {}

    // The program counter: the offset of the next instruction.
    uint32_t getPosition() const { return m_position; }
    // Jumps; a target past the end ends the run at the next step.
    void setPosition(uint32_t position) { m_position = position; }
    bool atEnd() const { return m_position >= m_code.size(); }

    // Decodes the instruction at the program counter and advances past it.
    // 29331 (not recorded: the caller records it at its span) for opcode 59,
    // one above 152, or an instruction that does not fit in the block; the
    // program counter then stays where it was.
    [[nodiscard]] uint32_t decode(FLInstruction& instruction);

private:
    bool read(void* bytes, size_t count, uint32_t& position) const;
    bool readOperand(FLOperandKind kind, uint32_t& position, FLOperand& operand) const;

    std::span<const uint8_t> m_code;
    uint32_t m_position = 0;
};
