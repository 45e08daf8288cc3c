// Runs arbitrary bytes as formula byte code. The instructions that decode
// are written again with their refs pointing at live objects of the kind
// each opcode names (a field, a variable, an alert, a custom function whose
// body is the same code), since code names objects by address; the loop
// limits are capped at 1000 passes so that every input ends. Whatever the
// code does, the evaluation must end with a status, no value left behind
// and the stack empty; and it must end the same, status, result and loop
// passes, whether the evaluator fuses instructions or runs them plain.
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/code/FLCodeWriter.h"
#include "formula/code/FLInstructionDecoder.h"
#include "formula/interpreter/FLEvaluator.h"
#include "formula/variables/FLFormulaVariable.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/alerts/RDReportAlert.h"
#include "report/formulas/FLFormulaInterface.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr uint32_t MaxLoopPasses = 1000;

class Program final : public FLRunnableFormula {
public:
    explicit Program(const RDFieldDefinitionInterface* definition) : m_definition(definition) {}
    const RDFieldDefinitionInterface* getDefinition() const override { return m_definition; }
    bool hasCode() const override { return true; }
    std::span<const uint8_t> getCode() const override { return code; }
    uint32_t getStringCapacity() const override { return 64; }
    bool convertsNullsToDefaults() const override { return nullsToDefaults; }
    FLFormulaResult& getResult() override { return result; }
    std::span<const FLFormulaVariable* const> getReferencedVariables() const override { return variables; }
    uint64_t getCodeSerial() const override { return serial; }

    std::vector<uint8_t> code;
    // A new one whenever the code changes; 0 for code found by its bytes.
    uint64_t serial = 0;
    bool nullsToDefaults = false;
    FLFormulaResult result;
    std::span<const FLFormulaVariable* const> variables;

private:
    const RDFieldDefinitionInterface* m_definition;
};

// Every other read of a field is null, and every fifth fails with an
// error of its own, as a record source's does when its row is gone.
class AlternatingFields : public FLFormulaInterface {
public:
    AlternatingFields() { m_value.kind = FLEvalKind::Number; m_value.amount = 1250; }
    uint32_t getFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = (++m_reads % 2) ? &m_value : nullptr;
        if (m_reads % 5 == 0) {
            value = nullptr;
            return ReportError(31811);
        }
        return 0;
    }
    uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        return getFieldValue(field, value);
    }
    uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        return getFieldValue(field, value);
    }

private:
    FLEvalValue m_value;
    uint32_t m_reads = 0;
};

struct World : FLFormulaCatalog {
    World()
    {
        fuzzhost::startHost();
        document = fuzzhost::documentWithFields();
        auto* fields = static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
        field = new RDDatabaseFieldDefinition(fields, u"Orders", u"Amount", RDFieldDefinition::NumberType);
        if (!fields->addField(field))
            __builtin_trap();
        field->addHold();
        RDFormulaFieldDefinition* conditionField = nullptr;
        if (fields->createFormulaField(u"Condition", conditionField, RDFormulaFieldDefinition::ReportFormula) ||
            fields->createCustomFunctionField(u"Again", function))
            __builtin_trap();
        alert = new RDReportAlert(document->getReportDefinition());
        alert->setEnabled(1);
        alert->setConditionFormula(conditionField);
        condition = std::make_unique<Program>(conditionField);
        // The condition is true.
        condition->code.resize(FLInstructionHeaderWidth + 1);
        FLCodeWriter writer(condition->code.data(), condition->code.size());
        writer.instruction(opPushBoolean, 0, 0);
        writer.u8(1);
        condition->serial = NextCodeSerial();
        // The body's failures read the field for the values in play.
        CSObjectArray referenced;
        if (!referenced.add(field) || !function->setReferencedFields(referenced))
            __builtin_trap();
        body = std::make_unique<Program>(function);
        body->variables = variables;
    }

    FLRunnableFormula* findFormula(const RDFieldDefinitionInterface* definition) override
    {
        if (definition == function)
            return body.get();
        if (condition && definition == condition->getDefinition())
            return condition.get();
        return nullptr;
    }

    const void* refFor(uint8_t opcode, uint64_t seed) const
    {
        switch (opcode) {
        case opPushPreviousField:
        case opPushField:
        case opPushNextField:
        case opPreviousIsNull:
        case opIsNull:
        case opNextIsNull:
            return field;
        case opIsAlertEnabled:
        case opIsAlertTriggered:
        case opAlertMessage:
            return alert;
        case opCall:
            return function;
        case opPushZero:
            return nullptr;
        default:
            return variables[seed % std::size(variables)];
        }
    }

    std::unique_ptr<RDReportDocument> document;
    RDDatabaseFieldDefinition* field = nullptr;
    RDCustomFunctionFieldDefinition* function = nullptr;
    RDReportAlert* alert = nullptr;
    std::unique_ptr<Program> condition;
    std::unique_ptr<Program> body;
    FLFormulaVariable number{nullptr, u"n", FLType::Number, FLVariableScope::Local, nullptr};
    FLFormulaVariable text{nullptr, u"s", FLType::String, FLVariableScope::Global, nullptr};
    FLFormulaVariable numbers{nullptr, u"a", FLType::NumberArray, FLVariableScope::Global, nullptr};
    FLFormulaVariable dates{nullptr, u"d", FLType::DateRangeArray, FLVariableScope::Global, nullptr};
    FLFormulaVariable range{nullptr, u"r", FLType::StringRange, FLVariableScope::Local, nullptr};
    const FLFormulaVariable* variables[5] = {&number, &text, &numbers, &dates, &range};
};

World& world()
{
    static World made;
    return made;
}

void writeOperand(FLCodeWriter& writer, const FLOperand& operand, const void* ref, uint8_t opcode)
{
    switch (operand.kind) {
    case FLOperandKind::U8:
    case FLOperandKind::Flags:
        writer.u8(static_cast<uint8_t>(operand.integer));
        break;
    case FLOperandKind::U16:
        writer.u16(static_cast<uint16_t>(operand.integer));
        break;
    case FLOperandKind::U32:
    case FLOperandKind::Date:
    case FLOperandKind::Time: {
        uint32_t value = static_cast<uint32_t>(operand.integer);
        if (opcode == opSetLoopLimit)
            value = std::min(value, MaxLoopPasses);
        writer.u32(value);
        break;
    }
    case FLOperandKind::F64:
        writer.f64(operand.number);
        break;
    case FLOperandKind::Text:
        writer.text(operand.text);
        break;
    default:
        writer.ref(ref);
        break;
    }
}

// The decodable instructions of `data`, refs made live, loop passes capped.
// Each instruction keeps its size, so it moves by the prefix's size alone;
// a jump to where no instruction starts ends the run instead, since bytes
// read from the middle of an instruction would be taken for refs.
uint32_t rewrite(std::span<const uint8_t> data, FLCodeBlock& block)
{
    const World& objects = world();
    std::vector<FLInstruction> instructions;
    std::vector<bool> starts(data.size() + 1, false);
    FLInstructionDecoder decoder(data);
    FLInstruction instruction;
    while (!decoder.atEnd() && decoder.decode(instruction) == 0) {
        starts[instruction.offset] = true;
        instructions.push_back(instruction);
    }
    starts[decoder.getPosition()] = true;
    const auto isJump = [](uint8_t opcode) {
        return (opcode >= opJumpIfFalse && opcode <= opForTest) || opcode == opJumpAlso;
    };
    return BuildCodeBlock(
        [&](FLCodeWriter& writer) -> uint32_t {
            writer.instruction(opSetLoopLimit, 0, 0);
            writer.u32(MaxLoopPasses);
            writer.instruction(opPop, 0, 0);
            const uint32_t shift = static_cast<uint32_t>(writer.position());
            for (const FLInstruction& decoded : instructions) {
                writer.instruction(static_cast<FLOpcode>(decoded.opcode), decoded.start, decoded.end);
                for (const FLOperand& operand : decoded.operands) {
                    if (isJump(decoded.opcode) && operand.kind == FLOperandKind::U32) {
                        const uint64_t target = operand.integer;
                        writer.u32(target < starts.size() && starts[target] ? static_cast<uint32_t>(target + shift)
                                                                            : UINT32_MAX);
                        continue;
                    }
                    writeOperand(writer, operand, objects.refFor(decoded.opcode, operand.integer), decoded.opcode);
                }
            }
            return 0;
        },
        block);
}

} // namespace

namespace {

// What one evaluation of the input leaves.
struct Outcome {
    uint32_t status = 0;
    uint32_t resultKind = 0;
    std::vector<uint8_t> result;
    uint32_t loopPasses = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome evaluate(Program& program, uint8_t options, bool fusing)
{
    World& objects = world();
    AlternatingFields fields;
    FLVariableValueTable values;
    FLEvaluator evaluator(&fields, &objects, &values);
    evaluator.setInstructionFusion(fusing);
    evaluator.getRandom().seed(20261228);
    if (!evaluator.initialize())
        __builtin_trap();
    program.result.clear();
    const bool caseSensitive = (options & 2) != 0;
    Outcome outcome;
    // Twice on one evaluator: the second run finds the formula run last
    // again, by its serial when it has one.
    for (int run = (options & 8) ? 2 : 1; run > 0; --run) {
        if (options & 4) {
            bool result = false;
            outcome.status = evaluator.evaluateCondition(program, caseSensitive, result);
        } else {
            outcome.status = evaluator.evaluateFormula(program, caseSensitive);
        }
    }
    outcome.resultKind = program.result.kind;
    outcome.result = program.result.block;
    outcome.loopPasses = evaluator.getLoopPasses();
    if (evaluator.getTop() != -1)
        __builtin_trap();
    if (evaluator.getLoopPasses() > 64 * MaxLoopPasses)
        __builtin_trap();
    ClearCurrentError();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& objects = world();
    FLCodeBlock block;
    if (size < 1 || rewrite(std::span<const uint8_t>(data + 1, size - 1), block) != 0)
        return 0;
    const std::span<const uint8_t> bytes = block.getBytes();
    objects.body->code.assign(bytes.begin(), bytes.end());
    const bool serials = (data[0] & 16) != 0;
    objects.body->serial = serials ? NextCodeSerial() : 0;
    Program program(nullptr);
    program.code = objects.body->code;
    program.serial = serials ? NextCodeSerial() : 0;
    program.nullsToDefaults = (data[0] & 1) != 0;
    program.variables = objects.variables;
    if (!(evaluate(program, data[0], true) == evaluate(program, data[0], false)))
        __builtin_trap();
    return 0;
}
