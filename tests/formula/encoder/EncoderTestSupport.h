#pragma once
// Trees for the encoder tests and their code as text. The compiler's type
// checker is not here, so a parsed tree is typed by the few rules the
// encoder reads (operand types, the type of arrays); the code is listed
// one instruction a string: its name and operands, a jump target as the
// index of the instruction it lands on ("@end" past the last), and refs by
// the labels the test gives them.
#include "formula/code/FLCodeBlock.h"
#include "formula/code/FLInstructionDecoder.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/tree/FLParseTreeNode.h"
#include "foundation/errors/ErrorReporting.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace encodertest {

inline bool isComparisonOrLogic(uint32_t kind)
{
    switch (kind) {
    case NK_Equal:
    case NK_Less:
    case NK_Greater:
    case NK_In:
    case NK_Like:
    case NK_StartsWith:
    case NK_And:
    case NK_Or:
    case NK_Xor:
    case NK_Eqv:
    case NK_Imp:
    case NK_Not:
    case NK_WhileDo:
    case NK_WhileWend:
    case NK_DoWhile:
    case NK_For:
        return true;
    default:
        return false;
    }
}

// Types an untyped parsed tree the way the checker would for the node
// kinds the tests use; constants and declared variables keep their types.
inline void typeTree(FLParseTreeNode* node)
{
    if (!node || !NodeKindOwnsChildren(node->getKind()))
        return;
    typeTree(node->getFirst());
    typeTree(node->getSecond());
    const FLParseTreeNode* first = node->getFirst();
    const FLParseTreeNode* second = node->getSecond();
    const uint32_t kind = node->getKind();
    if (isComparisonOrLogic(kind))
        node->setValueType(FLType::Boolean);
    else if (kind == NK_Concat)
        node->setValueType(FLType::String);
    else if (kind == NK_ToCurrency)
        node->setValueType(FLType::Currency);
    else if (kind >= NK_RangeTo && kind <= NK_UpFrom_Excl && first)
        node->setValueType(ToRangeValueType(first->getValueType()));
    else if (kind == NK_Array && first)
        node->setValueType(ToArrayValueType(first->getKind() == NK_List && first->getFirst()
                                                ? first->getFirst()->getValueType()
                                                : first->getValueType()));
    else if ((kind == NK_Sequence || kind == NK_If || kind == NK_Assign) && second)
        node->setValueType(second->getValueType());
    else if (first && node->getValueType() == 0)
        node->setValueType(first->getValueType());
}

// Parses `text` (failing the test when it does not parse) and types it.
inline FLNodePtr parseTyped(const char16_t* text, uint32_t syntax = 0)
{
    FLFormulaParser parser(nullptr);
    EXPECT_TRUE(parser.init());
    FLNodePtr tree;
    EXPECT_EQ(parser.parseText(text, syntax, nullptr, tree), 0u) << CString(text).ToUtf8();
    typeTree(tree.get());
    return tree;
}

using RefLabels = std::map<uint64_t, std::string>;

inline std::vector<std::string> listCode(const FLCodeBlock& block, const RefLabels& labels = {})
{
    std::vector<FLInstruction> instructions;
    FLInstructionDecoder decoder(block.getBytes());
    while (!decoder.atEnd()) {
        FLInstruction instruction;
        if (decoder.decode(instruction) != 0) {
            ADD_FAILURE() << "undecodable code at " << decoder.getPosition();
            return {};
        }
        instructions.push_back(instruction);
    }
    const auto indexAt = [&](uint64_t offset) -> std::string {
        if (offset == block.getLength())
            return "@end";
        for (size_t i = 0; i < instructions.size(); ++i) {
            if (instructions[i].offset == offset)
                return "@" + std::to_string(i);
        }
        return "@bad:" + std::to_string(offset);
    };
    std::vector<std::string> lines;
    for (const FLInstruction& instruction : instructions) {
        std::string line = GetOpcodeInfo(instruction.opcode)->name;
        const bool jump = (instruction.opcode >= 143 && instruction.opcode <= 146) || instruction.opcode == 149;
        for (const FLOperand& operand : instruction.operands) {
            line += ' ';
            if (jump) {
                line += indexAt(operand.integer);
            } else if (operand.kind == FLOperandKind::F64) {
                char number[32];
                std::snprintf(number, sizeof(number), "%g", operand.number);
                line += number;
            } else if (operand.kind == FLOperandKind::Text) {
                line += '"' + operand.text.ToUtf8() + '"';
            } else if (operand.kind == FLOperandKind::Ref) {
                const auto label = labels.find(operand.integer);
                line += operand.integer == 0 ? "null" : label != labels.end() ? label->second : "ref?";
            } else {
                line += std::to_string(operand.integer);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

inline uint64_t refOf(const void* object)
{
    return reinterpret_cast<uintptr_t>(object);
}

// The first error of the thread's chain: its id and span.
struct RecordedError {
    uint32_t id = 0;
    uint32_t start = 0;
    uint32_t end = 0;
};

inline RecordedError takeRecordedError()
{
    RecordedError recorded;
    if (const FLFormulaErrorInfo* record = AsFormulaErrorInfo(GetCurrentError().get())) {
        recorded.id = record->getCode();
        recorded.start = record->getStart();
        recorded.end = record->getEnd();
    }
    ClearCurrentError();
    return recorded;
}

} // namespace encodertest
