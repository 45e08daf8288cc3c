#include "formula/code/FLInstructionDecoder.h"

#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"

#include <cstring>
#include <new>

namespace {

template <typename Integer>
Integer fromLittleEndian(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(Integer); ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return static_cast<Integer>(value);
}

size_t widthOf(FLOperandKind kind)
{
    switch (kind) {
    case FLOperandKind::U8:
    case FLOperandKind::Flags:
        return 1;
    case FLOperandKind::U16:
        return 2;
    case FLOperandKind::U32:
    case FLOperandKind::Date:
    case FLOperandKind::Time:
        return 4;
    case FLOperandKind::F64:
    case FLOperandKind::Ref:
        return 8;
    default:
        return 0;
    }
}

} // namespace

bool FLInstructionDecoder::read(void* bytes, size_t count, uint32_t& position) const
{
    if (position > m_code.size() || count > m_code.size() - position)
        return false;
    std::memcpy(bytes, m_code.data() + position, count);
    position += static_cast<uint32_t>(count);
    return true;
}

bool FLInstructionDecoder::readOperand(FLOperandKind kind, uint32_t& position, FLOperand& operand) const
{
    operand.kind = kind;
    if (kind == FLOperandKind::Text) {
        std::u16string text;
        for (;;) {
            uint8_t unit[2];
            if (!read(unit, sizeof(unit), position))
                return false;
            const char16_t character = fromLittleEndian<uint16_t>(unit);
            if (character == 0)
                break;
            text.push_back(character);
        }
        operand.text = CString(std::move(text));
        return true;
    }
    uint8_t bytes[8];
    const size_t width = widthOf(kind);
    if (width == 0 || !read(bytes, width, position))
        return false;
    switch (width) {
    case 1:
        operand.integer = bytes[0];
        break;
    case 2:
        operand.integer = fromLittleEndian<uint16_t>(bytes);
        break;
    case 4:
        operand.integer = fromLittleEndian<uint32_t>(bytes);
        break;
    default: {
        const uint64_t bits = fromLittleEndian<uint64_t>(bytes);
        if (kind == FLOperandKind::F64)
            std::memcpy(&operand.number, &bits, sizeof(bits));
        else
            operand.integer = bits;
    }
    }
    return true;
}

uint32_t FLInstructionDecoder::decode(FLInstruction& instruction)
{
    uint32_t position = m_position;
    instruction.offset = position;
    instruction.operands.clear();
    uint8_t header[FLInstructionHeaderWidth];
    if (!read(header, sizeof(header), position))
        return FormulaError::BadFormulaCode;
    const FLOpcodeInfo* info = GetOpcodeInfo(header[0]);
    if (!info)
        return FormulaError::BadFormulaCode;
    instruction.opcode = header[0];
    instruction.start = fromLittleEndian<uint32_t>(header + 1);
    instruction.end = fromLittleEndian<uint32_t>(header + 5);
    try {
        for (uint8_t i = 0; i < info->operandCount; ++i) {
            const FLOperandKind kind = info->operands[i];
            if (kind != FLOperandKind::RefPerParameter) {
                FLOperand operand;
                if (!readOperand(kind, position, operand))
                    return FormulaError::BadFormulaCode;
                instruction.operands.push_back(std::move(operand));
                continue;
            }
            // The parameter count is the first operand; its refs must fit
            // in what remains before any is read.
            const uint64_t parameters = instruction.operands.front().integer;
            if (parameters * FLRefWidth > m_code.size() - position)
                return FormulaError::BadFormulaCode;
            for (uint64_t p = 0; p < parameters; ++p) {
                FLOperand operand;
                if (!readOperand(FLOperandKind::Ref, position, operand))
                    return FormulaError::BadFormulaCode;
                instruction.operands.push_back(std::move(operand));
            }
        }
    } catch (const std::bad_alloc&) {
        return Status::MemoryFull;
    }
    instruction.next = position;
    m_position = position;
    return Status::Ok;
}
