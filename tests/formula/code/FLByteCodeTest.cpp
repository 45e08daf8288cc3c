// Formula byte code: the opcode table, the writer's two passes, decoding
// every opcode back, refusing bad and cut code, and the listing of a block.
#include "formula/code/CodeBlockListing.h"
#include "formula/code/FLCodeWriter.h"
#include "formula/code/FLInstructionDecoder.h"

#include "formula/errors/FormulaErrorIds.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FLByteCodeTest : public reporttest::ReportTest {};

// A distinct value for operand `index` of `opcode`, the same each time.
uint64_t operandValue(uint32_t opcode, size_t index, FLOperandKind kind)
{
    const uint64_t seed = opcode * 131 + index * 7 + 1;
    switch (kind) {
    case FLOperandKind::U8:
    case FLOperandKind::Flags:
        return seed & 0xFF;
    case FLOperandKind::U16:
        // Small, so that a parameter count stays cheap.
        return seed % 5;
    case FLOperandKind::Ref:
        return 0x1122334455667700ull + seed;
    default:
        return seed * 1000003 & 0xFFFFFFFF;
    }
}

CString operandText(uint32_t opcode, size_t index)
{
    return CString::FromUtf8(std::string(index + opcode % 3, 'a' + static_cast<char>(index)));
}

// Every opcode once, each operand with its distinct value.
uint32_t emitEveryOpcode(FLCodeWriter& writer)
{
    for (uint32_t opcode = 0; opcode < FLOpcodeCount; ++opcode) {
        const FLOpcodeInfo* info = GetOpcodeInfo(opcode);
        if (!info)
            continue;
        writer.instruction(static_cast<FLOpcode>(opcode), opcode, opcode + 2);
        for (size_t i = 0; i < info->operandCount; ++i) {
            const FLOperandKind kind = info->operands[i];
            const uint64_t value = operandValue(opcode, i, kind);
            switch (kind) {
            case FLOperandKind::U8:
            case FLOperandKind::Flags:
                writer.u8(static_cast<uint8_t>(value));
                break;
            case FLOperandKind::U16:
                writer.u16(static_cast<uint16_t>(value));
                break;
            case FLOperandKind::F64:
                writer.f64(static_cast<double>(value) + 0.25);
                break;
            case FLOperandKind::Text:
                writer.text(operandText(opcode, i));
                break;
            case FLOperandKind::Ref:
                writer.ref(reinterpret_cast<const void*>(static_cast<uintptr_t>(value)));
                break;
            case FLOperandKind::RefPerParameter:
                for (uint64_t p = 0; p < operandValue(opcode, 0, FLOperandKind::U16); ++p)
                    writer.ref(reinterpret_cast<const void*>(static_cast<uintptr_t>(0xABC0 + p)));
                break;
            default:
                writer.u32(static_cast<uint32_t>(value));
                break;
            }
        }
    }
    return 0;
}

TEST_F(FLByteCodeTest, TheTableHas152OpcodesAndNo59)
{
    uint32_t named = 0;
    for (uint32_t opcode = 0; opcode < 260; ++opcode) {
        const FLOpcodeInfo* info = GetOpcodeInfo(opcode);
        if (opcode == FLInvalidOpcode || opcode >= FLOpcodeCount) {
            EXPECT_EQ(info, nullptr) << opcode;
            continue;
        }
        ASSERT_NE(info, nullptr) << opcode;
        EXPECT_EQ(std::string(info->name).rfind("op", 0), 0u) << opcode;
        ++named;
    }
    EXPECT_EQ(named, 152u);
    const std::pair<uint32_t, uint32_t> sharedRows[] = {{62, 63}, {66, 67}, {70, 71}, {73, 74}, {144, 149}};
    for (const auto& [first, second] : sharedRows)
        EXPECT_STREQ(GetOpcodeInfo(first)->name, GetOpcodeInfo(second)->name);
    EXPECT_STREQ(GetOpcodeInfo(opCall)->name, "opCall");
    EXPECT_EQ(GetOpcodeInfo(opPushDateTimeRange)->operandCount, 5);
    EXPECT_EQ(GetOpcodeInfo(opPushDateTimeRange)->operands[4], FLOperandKind::Flags);
    EXPECT_EQ(GetOpcodeInfo(opCall)->operands[2], FLOperandKind::U8);
    EXPECT_EQ(GetOpcodeInfo(opPopN)->operands[0], FLOperandKind::U8);
    EXPECT_EQ(GetOpcodeInfo(opMakeArray)->operandCount, 2);
}

TEST_F(FLByteCodeTest, EveryOpcodeIsWrittenAsMeasuredAndDecodesBack)
{
    FLCodeBlock block;
    ASSERT_EQ(BuildCodeBlock(emitEveryOpcode, block), Status::Ok);
    FLInstructionDecoder decoder(block.getBytes());
    for (uint32_t opcode = 0; opcode < FLOpcodeCount; ++opcode) {
        const FLOpcodeInfo* info = GetOpcodeInfo(opcode);
        if (!info)
            continue;
        SCOPED_TRACE(info->name);
        FLInstruction instruction;
        ASSERT_EQ(decoder.decode(instruction), Status::Ok);
        EXPECT_EQ(instruction.opcode, opcode);
        EXPECT_EQ(instruction.start, opcode);
        EXPECT_EQ(instruction.end, opcode + 2);
        EXPECT_EQ(instruction.next, decoder.getPosition());
        size_t index = 0;
        for (size_t i = 0; i < info->operandCount; ++i) {
            const FLOperandKind kind = info->operands[i];
            if (kind == FLOperandKind::RefPerParameter) {
                const uint64_t parameters = operandValue(opcode, 0, FLOperandKind::U16);
                ASSERT_EQ(instruction.operands.size(), index + parameters);
                for (uint64_t p = 0; p < parameters; ++p)
                    EXPECT_EQ(instruction.operands[index + p].integer, 0xABC0 + p);
                index += parameters;
                continue;
            }
            ASSERT_LT(index, instruction.operands.size());
            const FLOperand& operand = instruction.operands[index++];
            EXPECT_EQ(operand.kind, kind);
            if (kind == FLOperandKind::F64)
                EXPECT_EQ(operand.number, static_cast<double>(operandValue(opcode, i, kind)) + 0.25);
            else if (kind == FLOperandKind::Text)
                EXPECT_EQ(operand.text, operandText(opcode, i));
            else
                EXPECT_EQ(operand.integer, operandValue(opcode, i, kind));
        }
        EXPECT_EQ(index, instruction.operands.size());
    }
    EXPECT_TRUE(decoder.atEnd());
}

TEST_F(FLByteCodeTest, AnEmptyPushStringTakesElevenBytes)
{
    FLCodeBlock block;
    ASSERT_EQ(BuildCodeBlock(
                  [](FLCodeWriter& writer) {
                      writer.instruction(opPushString, 0, 2);
                      writer.text(CString());
                      return 0u;
                  },
                  block),
              Status::Ok);
    EXPECT_EQ(block.getLength(), 11u);
}

TEST_F(FLByteCodeTest, PassesThatDisagreeAreRefused)
{
    FLCodeBlock block;
    EXPECT_EQ(BuildCodeBlock(
                  [](FLCodeWriter& writer) {
                      writer.instruction(opPop, 0, 0);
                      if (!writer.isMeasuring())
                          writer.instruction(opPop, 0, 0);
                      return 0u;
                  },
                  block),
              29301u);
    EXPECT_TRUE(block.isEmpty());
    EXPECT_EQ(BuildCodeBlock([](FLCodeWriter&) { return FormulaError::TooComplex; }, block), FormulaError::TooComplex);
}

TEST_F(FLByteCodeTest, AJumpTargetIsPatchedWhereItWasWritten)
{
    FLCodeBlock block;
    ASSERT_EQ(BuildCodeBlock(
                  [](FLCodeWriter& writer) {
                      writer.instruction(opJump, 0, 1);
                      const size_t target = writer.position();
                      writer.u32(0);
                      writer.instruction(opPop, 0, 1);
                      writer.patchU32(target, static_cast<uint32_t>(writer.position()));
                      return 0u;
                  },
                  block),
              Status::Ok);
    FLInstructionDecoder decoder(block.getBytes());
    FLInstruction jump;
    ASSERT_EQ(decoder.decode(jump), Status::Ok);
    EXPECT_EQ(jump.operands[0].integer, block.getLength());
}

std::vector<uint8_t> everyOpcodeBytes()
{
    FLCodeBlock block;
    EXPECT_EQ(BuildCodeBlock(emitEveryOpcode, block), Status::Ok);
    return std::vector<uint8_t>(block.getBytes().begin(), block.getBytes().end());
}

TEST_F(FLByteCodeTest, BadOpcodesAndCutInstructionsAreBadCode)
{
    for (uint8_t opcode : {uint8_t{59}, uint8_t{153}, uint8_t{200}, uint8_t{255}}) {
        const std::vector<uint8_t> code = {opcode, 0, 0, 0, 0, 0, 0, 0, 0};
        FLInstructionDecoder decoder(code);
        FLInstruction instruction;
        EXPECT_EQ(decoder.decode(instruction), FormulaError::BadFormulaCode) << int(opcode);
        EXPECT_EQ(decoder.getPosition(), 0u);
    }
    // Every cut of the block inside an instruction is found.
    const std::vector<uint8_t> whole = everyOpcodeBytes();
    std::vector<uint32_t> boundaries;
    {
        FLInstructionDecoder decoder(whole);
        FLInstruction instruction;
        while (!decoder.atEnd()) {
            boundaries.push_back(decoder.getPosition());
            ASSERT_EQ(decoder.decode(instruction), Status::Ok);
        }
        boundaries.push_back(decoder.getPosition());
    }
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        FLInstructionDecoder decoder(part);
        FLInstruction instruction;
        uint32_t status = Status::Ok;
        while (!decoder.atEnd() && status == Status::Ok)
            status = decoder.decode(instruction);
        const bool onBoundary = std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end();
        EXPECT_EQ(status, onBoundary ? Status::Ok : FormulaError::BadFormulaCode) << cut;
    }
}

TEST_F(FLByteCodeTest, AParameterCountPastTheBlockIsRefusedBeforeReading)
{
    std::vector<uint8_t> code = {opBindParameters, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    code.resize(code.size() + 8 * 3);
    FLInstructionDecoder decoder(code);
    FLInstruction instruction;
    EXPECT_EQ(decoder.decode(instruction), FormulaError::BadFormulaCode);
}

TEST_F(FLByteCodeTest, AWrittenBlockNeedsItsExactLength)
{
    FLCodeBlock block;
    const std::vector<uint8_t> good = {2, 0, 0, 0, 20, 0};
    EXPECT_EQ(ReadCodeBlock(good, block), 0u);
    EXPECT_EQ(block.getLength(), 2u);
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{3, 0, 0, 0, 20, 0}, std::vector<uint8_t>{1, 0, 0, 0, 20, 0},
                                            std::vector<uint8_t>{0, 0, 0}, std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}})
        EXPECT_EQ(ReadCodeBlock(bad, block), FormulaError::BadFormulaCode);
}

TEST_F(FLByteCodeTest, HexDigitsBecomeBytes)
{
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ParseHexBytes("0a FF 10\n7c", bytes), 0u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x0A, 0xFF, 0x10, 0x7C}));
    for (const char* bad : {"0", "0g", "0 a", "12 3", "x1"})
        EXPECT_EQ(ParseHexBytes(bad, bytes), FormulaError::BadFormulaCode) << bad;
}

TEST_F(FLByteCodeTest, AListingShowsOneInstructionALine)
{
    FLCodeBlock block;
    ASSERT_EQ(BuildCodeBlock(
                  [](FLCodeWriter& writer) {
                      writer.instruction(opPushNumber, 0, 3);
                      writer.f64(150);
                      writer.instruction(opPushString, 4, 9);
                      writer.text(u"a\"b");
                      writer.instruction(opMakeRange, 0, 9);
                      writer.u8(3);
                      writer.instruction(opPushDate, 10, 12);
                      writer.u32(0xFFFFFFFF);
                      writer.instruction(opEnd, 0, 12);
                      return 0u;
                  },
                  block),
              Status::Ok);
    std::string listing;
    ASSERT_EQ(ListCodeBlock(block, listing), Status::Ok);
    EXPECT_EQ(listing, "     0    2 opPushNumber                             0-3 150\n"
                       "    17    9 opPushString                             4-9 \"a\\\"b\"\n"
                       "    34  130 opMakeRange                              0-9 flags:0x03\n"
                       "    44    6 opPushDate                               10-12 date:null\n"
                       "    57    0 opEnd                                    0-12\n");
}

TEST_F(FLByteCodeTest, AListingStopsAtBadCodeAndSaysWhere)
{
    const FLCodeBlock block(std::vector<uint8_t>{opPop, 1, 0, 0, 0, 2, 0, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0, 0});
    std::string listing;
    EXPECT_EQ(ListCodeBlock(block, listing), FormulaError::BadFormulaCode);
    EXPECT_EQ(listing, "     0   20 opPop                                    1-2\n");
    EXPECT_EQ(GetCurrentError().getCode(), FormulaError::BadFormulaCode);
}

} // namespace
