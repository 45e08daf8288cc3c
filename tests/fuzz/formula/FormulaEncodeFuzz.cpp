// Parses arbitrary text in both formula syntaxes, types what parsed with
// the encoder tests' stand-in for the type checker, declares its variables
// in a variable manager, and encodes and sizes it. Whatever encodes must
// decode back instruction by instruction, end with opEnd, and jump only to
// instruction starts or to its end; whatever fails must fail with a status.
#include "formula/code/FLCodeBlock.h"
#include "formula/code/FLInstructionDecoder.h"
#include "formula/encoder/FLEncoder.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/strings/FLDeducer.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/formulas/FLFormulaInterface.h"
#include "tests/formula/encoder/EngineServices.h"
#include "tests/formula/encoder/TrivialTyping.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Environment : public FLFormulaInterface {
public:
    Environment() = default;
};

// Declares every variable of the tree that the manager does not have yet,
// walking with a list of its own so that no depth can exhaust the stack.
void declareVariables(FLParseTreeNode* root, FLFormulaVariableManager& manager, FLFormulaVariableSet& set)
{
    std::vector<FLParseTreeNode*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        FLParseTreeNode* node = pending.back();
        pending.pop_back();
        if (node->getKind() == NK_Variable) {
            FLFormulaVariable* variable = manager.findVariable(node->getText(), node->getScope(), nullptr);
            if (!variable)
                variable = manager.createVariable(node->getText(), node->getValueType(), node->getScope(), nullptr);
            if (variable)
                set.addVariable(variable);
            continue;
        }
        if (!NodeKindOwnsChildren(node->getKind()))
            continue;
        if (node->getFirst())
            pending.push_back(node->getFirst());
        if (node->getSecond())
            pending.push_back(node->getSecond());
    }
}

void checkCode(const FLCodeBlock& code)
{
    std::set<uint32_t> starts;
    std::vector<uint32_t> targets;
    FLInstructionDecoder decoder(code.getBytes());
    FLInstruction instruction;
    while (!decoder.atEnd()) {
        starts.insert(decoder.getPosition());
        if (decoder.decode(instruction) != 0)
            __builtin_trap();
        const uint8_t op = instruction.opcode;
        if ((op >= opJumpIfFalse && op <= opForTest) || op == opJumpAlso)
            targets.push_back(static_cast<uint32_t>(instruction.operands[0].integer));
    }
    if (code.isEmpty() || instruction.opcode != opEnd)
        __builtin_trap();
    for (uint32_t target : targets) {
        if (target != code.getLength() && !starts.count(target))
            __builtin_trap();
    }
}

void encodeEveryWay(const CString& text, Environment& environment)
{
    FLFormulaParser parser(nullptr);
    if (!parser.init())
        return;
    for (uint32_t syntax : {0u, 1u}) {
        FLNodePtr tree;
        if (parser.parseText(text, syntax, nullptr, tree) != 0 || !tree) {
            ClearCurrentError();
            continue;
        }
        encodertest::typeTree(tree.get());
        FLFormulaVariableSet variables;
        declareVariables(tree.get(), *environment.getVariableManager(), variables);
        FLEncoder encoder(&environment);
        FLCodeBlock code;
        if (encoder.encode(nullptr, tree.get(), code) == 0)
            checkCode(code);
        else if (!code.isEmpty())
            __builtin_trap();
        FLDeducer deducer;
        (void)deducer.deduce(&environment, nullptr, &variables, tree.get(), nullptr);
        ClearCurrentError();
    }
}

Environment* makeEnvironment()
{
    static encodertest::EngineServices services;
    static Environment environment;
    FormulaServices* previous = SetFormulaServices(&services);
    const uint32_t status = environment.init(0);
    SetFormulaServices(previous);
    return status == 0 && environment.getVariableManager() ? &environment : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Environment* environment = makeEnvironment();
    if (!environment)
        return 0;
    encodeEveryWay(CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)), *environment);
    return 0;
}
