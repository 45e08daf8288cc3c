#pragma once
// Trees for the encoder tests and their code as text. A parsed tree is
// typed by TrivialTyping.h; the code is listed
// one instruction a string: its name and operands, a jump target as the
// index of the instruction it lands on ("@end" past the last), and refs by
// the labels the test gives them.
#include "formula/code/FLCodeBlock.h"
#include "formula/code/FLInstructionDecoder.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/tree/FLParseTreeNode.h"
#include "formula/tree/ParseTreeLists.h"
#include "tests/formula/encoder/EngineServices.h"
#include "tests/formula/encoder/TrivialTyping.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/formulas/FLFormulaInterface.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace encodertest {

// Parses `text` as the text of `formula` (failing the test when it does
// not parse) and types it.
inline FLNodePtr parseTyped(const char16_t* text, uint32_t syntax = 0, RDFieldDefinitionInterface* formula = nullptr)
{
    FLFormulaParser parser(nullptr);
    EXPECT_TRUE(parser.init());
    FLNodePtr tree;
    EXPECT_EQ(parser.parseText(text, syntax, formula, tree), 0u) << CString(text).ToUtf8();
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

class VariablesEnvironment : public FLFormulaInterface {
public:
    VariablesEnvironment() = default;
};

// A formula interface with engines, made while the services above are
// installed.
class EnvironmentWithVariables {
public:
    EnvironmentWithVariables()
    {
        FormulaServices* previous = SetFormulaServices(&m_services);
        EXPECT_EQ(m_environment.init(0), 0u);
        SetFormulaServices(previous);
    }

    FLFormulaInterface* get() { return &m_environment; }
    FLFormulaVariableManager& variables() { return *m_environment.getVariableManager(); }

private:
    EngineServices m_services;
    VariablesEnvironment m_environment;
};

} // namespace encodertest
