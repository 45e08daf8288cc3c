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
#include "formula/tree/ParseTreeLists.h"
#include "formula/variables/FLFormulaEngines.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaServices.h"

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

// What the checker does to a bare declared variable read as a statement:
// a value node over it.
inline void makeVariableValue(FLParseTreeNode& holder)
{
    FLParseTreeNode* first = holder.getFirst();
    if (!first || first->getKind() != NK_Variable)
        return;
    FLNodePtr variable = holder.takeFirst();
    FLNodePtr value;
    const uint32_t start = variable->getStart();
    const uint32_t end = variable->getEnd();
    const FLValueType type = variable->getValueType();
    ASSERT_EQ(FLParseTreeNode::makeInner(NK_VariableValue, start, end, std::move(variable), nullptr, value), 0u);
    value->setValueType(type);
    holder.setFirst(std::move(value));
}

// The step 1 the checker adds to a `for` header without one.
inline void addMissingStep(FLParseTreeNode& header)
{
    if (header.getKind() != NK_List || !header.getSecond() || header.getSecond()->getKind() == NK_List)
        return;
    FLNodePtr end = header.takeSecond();
    const uint32_t start = end->getStart();
    const uint32_t stop = end->getEnd();
    FLNodePtr step;
    ASSERT_EQ(FLParseTreeNode::makeNumber(100, false, start, stop, step), 0u);
    FLNodePtr rest;
    ASSERT_EQ(FLParseTreeNode::makeInner(NK_List, start, stop, std::move(end), std::move(step), rest), 0u);
    header.setSecond(std::move(rest));
}

// Types an untyped parsed tree the way the checker would for the node
// kinds the tests use; constants and declared variables keep their types.
inline void typeTree(FLParseTreeNode* node)
{
    if (!node || !NodeKindOwnsChildren(node->getKind()))
        return;
    if (node->getKind() == NK_Sequence)
        makeVariableValue(*node);
    if (node->getKind() == NK_For && node->getFirst())
        addMissingStep(*node->getFirst());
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

// Services that make the formula language's own engines, so that a
// formula interface has a variable manager; the rest as built in.
class EngineServices : public FormulaServices {
public:
    FormulaCompileResult compile(const CString& text, uint32_t syntax, const RDFieldManagerInterface* manager) override
    {
        return GetBuiltInFormulaServices().compile(text, syntax, manager);
    }
    uint32_t findFields(const CString& text, uint32_t syntax, const RDFieldManagerInterface* manager,
                        std::vector<RDFieldDefinitionInterface*>& fields) override
    {
        return GetBuiltInFormulaServices().findFields(text, syntax, manager, fields);
    }
    std::unique_ptr<FormulaEngines> createEngines(FLFormulaInterface& owner, uint32_t argument,
                                                  uint32_t& status) override
    {
        return CreateFormulaEngines(owner, argument, status);
    }
    FLFormulaState* createFormulaState(int32_t kind) override
    {
        return GetBuiltInFormulaServices().createFormulaState(kind);
    }
};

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
