// Fused instructions: which runs of instructions fuse, and that code runs
// exactly as its plain instructions run it (results, variables, errors and
// their spans, loop passes), on the fast paths and where a fused
// instruction leaves the work to its parts.
#include "formula/interpreter/FLEvaluator.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/variables/FLFormulaVariable.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace evaltest;

namespace {

// The fused instructions met along the code's straight line from 0, each
// stepped over with the parts that follow it there.
std::set<uint8_t> fusedAlongTheCode(const std::vector<uint8_t>& bytes)
{
    // Walks by offset and never follows a jump, so code that a run would skip is looked at too. A
    // failing decode or a missing instruction ends the walk with what was found so far, which is
    // why a wrong set may also mean the walk stopped early.
    std::set<uint8_t> found;
    FLDecodedCode code(bytes);
    for (uint32_t offset = 0; offset < code.getLength();) {
        const FLInstruction* run = nullptr;
        if (code.runInstructionAt(offset, run) || !run)
            break;
        offset = run->next;
        if (run->opcode >= FLFusedOpcode::First) {
            found.insert(run->opcode);
            // The cast holds because opcodes from First upwards belong to fused instructions,
            // which the check above has established.
            const std::span<const FLInstruction* const> parts =
                static_cast<const FLFusedInstruction&>(*run).partList();
            // Only parts lying next to each other are stepped over. A part reached through a jump,
            // such as an end shared by two branches, has an offset that does not continue the run,
            // so the walk resumes right after the last adjoining part and still visits the code in
            // between.
            offset = parts[0]->next;
            for (size_t k = 1; k < parts.size() && parts[k]->offset == offset; ++k)
                offset = parts[k]->next;
        }
    }
    return found;
}

// Turns a value into text that can be compared and printed. Array elements are described
// recursively, each with its subscript, before the array's own line; a variable with no value
// becomes "none", so a missing record differs from a zero one.
std::string describeEvalValue(const FLEvalValue* value)
{
    if (!value)
        return "none";
    std::ostringstream text;
    for (uint16_t i = 0; value->kind == FLEvalKind::Array && i < value->count; ++i)
        text << "[" << i << "] " << describeEvalValue(value->elements[i]) << "; ";
    // The amount is shown by its bit pattern, so results that compare equal or print alike still
    // differ here: 0 and -0, or two amounts one unit in the last place apart. A NaN, which equals
    // nothing, can be compared this way too.
    uint64_t bits = 0;
    std::memcpy(&bits, &value->amount, sizeof(bits));
    text << "kind " << value->kind << " amount " << std::hex << bits << std::dec << " rounded " << value->rounded
         << " integer " << value->integer << " boolean " << value->boolean << " date " << value->date
         << " time " << value->time << " span " << value->start << "-"
         << value->end << " " << valueToLiteral(value).ToUtf8();
    return text.str();
}

// One run of a program, everything it leaves that can be observed.
struct Outcome {
    // The status, result and counts come from the run's end. The error span and the values in play
    // are filled only when the status is not 0, so two successful runs compare them as empty.
    uint32_t status = 0;
    uint32_t resultKind = 0;
    std::vector<uint8_t> resultBlock;
    uint32_t errorStart = 0;
    uint32_t errorEnd = 0;
    uint32_t loopPasses = 0;
    // Counts calls to read a field, over all evaluations of the run, so that a fused instruction
    // reading twice or skipping a read is noticed even when the result is right.
    int fieldReads = 0;
    std::vector<std::string> variables;
    // Those of an error: the values on the stack, named by their spans.
    std::vector<std::string> valuesInPlay;

    // The defaulted comparison takes in every member. A test that expects one of them to differ,
    // such as the field reads of a folded null test, has to level it before comparing.
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    // The result block is printed by its size only. When two outcomes print the same but compare
    // as different, the difference lies in the bytes of that block.
    out << "status " << outcome.status << " result kind " << outcome.resultKind << " (" << outcome.resultBlock.size()
        << " bytes) error span " << outcome.errorStart << "-" << outcome.errorEnd << " passes " << outcome.loopPasses
        << " field reads " << outcome.fieldReads;
    for (const std::string& variable : outcome.variables)
        out << "\n  " << variable;
    for (const std::string& value : outcome.valuesInPlay)
        out << "\n  in play: " << value;
    return out;
}

// Gives every test the same fields and variables and one way to run code bytes, with or without
// fusion. The tests write a program once, run it both ways and compare the two outcomes, so the
// plain run is the reference for what the fused one must do.
class FLFusedInstructionTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_huge = m_report.addDatabaseField(u"Orders", u"Huge", RDFieldDefinition::NumberType);
        // No run sets a value for this field, which makes it the null one.
        m_null = m_report.addDatabaseField(u"Orders", u"Missing", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_flagged = m_report.addDatabaseField(u"Orders", u"Flagged", RDFieldDefinition::NumberType);
        m_definition = m_report.addFormula(u"Fused", spanNames());
        // The definition is held in use for the whole test, and TearDown gives that use back
        // before the base class takes its own state down.
        m_definition->addUse();
    }
    void TearDown() override
    {
        m_definition->releaseUse();
        ReportTest::TearDown();
    }
    // A formula text in which every span SpannedCode gives names a word of
    // its own, so that each value in play is listed under its own name.
    static CString spanNames()
    {
        // The leading space puts the first word at position 1. Each word is four letters and a
        // space, so the word for instruction n begins at 5n - 4, exactly where SpannedCode starts
        // that instruction's span.
        std::u16string text = u" ";
        for (uint32_t word = 0; word < 4000; ++word) {
            // Writes the word number in base 26, lowest digit first: word 0 is "aaaa", word 4 is
            // "eaaa", word 26 is "abaa". Four letters are more than 4000 words need, so no two
            // instructions within that range share a name.
            for (uint32_t digit = 0, rest = word; digit < 4; ++digit, rest /= 26)
                text += static_cast<char16_t>(u'a' + rest % 26);
            text += u' ';
        }
        return CString(text);
    }

    // `readStatus`: what every field read fails with (0: none fails);
    // `evaluations`: how often the formula is evaluated, the outcome the
    // last one's (a result slot that has its room takes some values
    // straight).
    Outcome run(const std::vector<uint8_t>& bytes, bool fusing, bool nullsToDefaults = false, uint32_t readStatus = 0,
                int evaluations = 1)
    {
        // An error left by an earlier run would otherwise still be current and could be taken for
        // this one's.
        ClearCurrentError();
        FieldValues fields;
        fields.status = readStatus;
        fields.setNumber(m_amount, 41.5);
        fields.setNumber(m_huge, 1e300);
        // An amount whose record carries more than its amount, which every
        // copy of it carries too.
        fields.setNumber(m_flagged, 2.5);
        // Marks the record as more than a bare amount. Code that copies only the kind and the
        // amount loses these two members, and describeEvalValue shows the loss.
        FLEvalValue& flagged = *fields.values[m_flagged->asFieldDefinition()];
        flagged.rounded = 1;
        flagged.time = 7;
        FLEvalValue* region = nullptr;
        // The text value comes from the pool of the fields object, and the table below only points
        // to it, so both live until the run returns.
        EXPECT_EQ(fields.pool.allocValue(FLEvalKind::String, 0, region), 0u);
        region->text = u"North";
        fields.values[m_region->asFieldDefinition()] = region;
        // A new table for each run means that variables start unwritten; within the run it is
        // shared by all evaluations, so the globals keep what an earlier evaluation stored.
        FLVariableValueTable values;
        FLEvaluator evaluator(m_withoutInterface ? nullptr : &fields, nullptr, &values);
        evaluator.setInstructionFusion(fusing);
        EXPECT_TRUE(evaluator.initialize());
        TestFormula formula(m_definition);
        formula.code = bytes;
        formula.nullsToDefaults = nullsToDefaults;
        Outcome outcome;
        // The same evaluator and formula are used again, so the second evaluation meets a result
        // slot that already has its block. Status, result and loop passes are those of the last
        // evaluation, while field reads add up.
        for (int k = 0; k < evaluations; ++k)
            outcome.status = evaluator.evaluateFormula(formula, false);
        outcome.resultKind = formula.result.kind;
        outcome.resultBlock = formula.result.block;
        outcome.loopPasses = evaluator.getLoopPasses();
        outcome.fieldReads = fields.reads;
        // Only a failed run has an error to read; its span and the values on the stack are copied
        // out before anything clears them.
        if (outcome.status)
            readCurrentFormulaError(outcome.errorStart, outcome.errorEnd, outcome.valuesInPlay);
        // The order fixes the index of each variable in the outcome: a, b, t, n, e from 0 to 4.
        // The IIf test relies on t being number 2.
        for (const FLFormulaVariable* variable : {&m_a, &m_b, &m_text, &m_integer, &m_array})
            outcome.variables.push_back(describeEvalValue(values.lendValue(*variable)));
        return outcome;
    }

    reporttest::TestReport m_report;
    // Runs evaluate without a formula interface: no field can be read.
    bool m_withoutInterface = false;
    RDFormulaFieldDefinition* m_definition = nullptr;
    RDFieldDefinitionInterface* m_amount = nullptr;
    RDFieldDefinitionInterface* m_huge = nullptr;
    RDFieldDefinitionInterface* m_null = nullptr;
    RDFieldDefinitionInterface* m_region = nullptr;
    RDFieldDefinitionInterface* m_flagged = nullptr;
    // All five are global, so their values live in the table passed to the evaluator and can be
    // read back after the run.
    FLFormulaVariable m_a{nullptr, u"a", FLType::Number, FLVariableScope::Global, nullptr};
    FLFormulaVariable m_b{nullptr, u"b", FLType::Number, FLVariableScope::Global, nullptr};
    FLFormulaVariable m_text{nullptr, u"t", FLType::String, FLVariableScope::Global, nullptr};
    FLFormulaVariable m_integer{nullptr, u"n", FLType::Number, FLVariableScope::Global, nullptr};
    FLFormulaVariable m_array{nullptr, u"e", FLType::NumberArray, FLVariableScope::Global, nullptr};
};

// Spans that differ per instruction, so that an error's span tells which
// part raised it: the nth instruction spans 5n - 4 to 5n.
class SpannedCode : public Code {
public:
    SpannedCode& at(FLOpcode opcode)
    {
        // The span is four characters long and the next starts five further on, which matches the
        // four letters and a space of spanNames: the third instruction spans 11 to 15.
        op(opcode, m_next, m_next + 4);
        m_next += 5;
        return *this;
    }
    // Takes the number in units, as a formula's author would write it; amounts are kept in
    // hundredths, which tests that need an exact stored value write with opPushNumber and f64
    // instead.
    SpannedCode& num(double units)
    {
        number(units, m_next, m_next + 4);
        m_next += 5;
        return *this;
    }
    SpannedCode& str(const char16_t* text)
    {
        string(text, m_next, m_next + 4);
        m_next += 5;
        return *this;
    }
    // An opcode followed by the reference it works on: a variable, or a field for the field pushes
    // and null tests.
    SpannedCode& var(FLOpcode opcode, const void* variable)
    {
        at(opcode).ref(variable);
        return *this;
    }
    // Operands belong to the instruction before them, so neither this method nor its siblings
    // advance the span counter.
    SpannedCode& u8(uint8_t value)
    {
        Code::u8(value);
        return *this;
    }
    SpannedCode& u32(uint32_t value)
    {
        Code::u32(value);
        return *this;
    }
    SpannedCode& f64(double value)
    {
        Code::f64(value);
        return *this;
    }
    SpannedCode& u16(uint16_t value)
    {
        Code::u16(value);
        return *this;
    }
    // Writes a jump whose target is not known yet. The zero is a placeholder: the offset returned
    // is that of the operand, and a later call of target with it fills in the position reached by
    // then.
    size_t forward(FLOpcode opcode)
    {
        at(opcode);
        const size_t operand = here();
        u32(0);
        return operand;
    }

private:
    // Starts at 1, not 0, because the formula text opens with a space.
    uint32_t m_next = 1;
};

// One row of the large table: the code, the exact set of fused opcodes expected along it and the
// conditions of the run. An empty set is an expectation too, namely that nothing fuses.
struct Program {
    const char* name;
    std::function<void(SpannedCode&)> write;
    std::set<uint8_t> fused;
    bool nullsToDefaults = false;
    uint32_t readStatus = 0;
};

// Each program is checked in two ways: that the expected runs of instructions fuse, and that the
// fused run cannot be told from the plain one. The first check matters because a program that
// stopped fusing would pass the second without testing anything.
TEST_F(FLFusedInstructionTest, ProgramsRunAsTheirPlainInstructionsRunThem)
{
    using namespace FLFusedOpcode;
    const void* a = &m_a;
    const void* b = &m_b;
    const void* t = &m_text;
    const void* n = &m_integer;
    const void* amount = m_amount;
    const void* huge = m_huge;
    const void* missing = m_null;
    const void* region = m_region;
    const void* flagged = m_flagged;
    const void* e = &m_array;
    // Redim e (`size`).
    const auto redim = [e](SpannedCode& c, double size) { c.num(size).var(opRedim, e).at(opPop); };
    // select `subject` case `first`: 1 case 2, 3: 2 case 4 to 8: 3
    // default: 4, as the compiler writes it: the value kept in `kept`, each
    // case's labels an array tested against it.
    const auto selectOn = [](const std::function<void(SpannedCode&)>& subject, const void* kept, double first) {
        // Everything is captured by copy, since the returned writer runs later, when the arguments
        // of selectOn are gone.
        return [=](SpannedCode& c) {
            std::vector<size_t> toEnd;
            const auto next = [&](double result) {
                // A failed test skips the case's result and its jump. The position after both is
                // where the next case starts, so the placeholder is filled in there, and the jump
                // to the common end is collected for later.
                const size_t otherwise = c.forward(opJumpIfFalse);
                c.num(result);
                toEnd.push_back(c.forward(opJump));
                c.target(otherwise);
            };
            subject(c);
            // The store keeps the value on the stack, which the first case tests directly. Later
            // cases push the kept variable again, because each array test uses up its subject.
            // That difference gives the first case another fused opcode than the ones after it.
            c.var(opStoreVariable, kept);
            c.num(first).at(opMakeArray).u16(FLType::NumberArray).u16(1).at(opInNumberArray);
            next(1);
            c.var(opPushVariable, kept).num(2).num(3).at(opMakeArray).u16(FLType::NumberArray).u16(2);
            c.at(opInNumberArray);
            next(2);
            // The bounds are hundredths, so 400 and 800 are the range 4 to 8, both ends included.
            c.var(opPushVariable, kept).at(opPushNumberRange).f64(400).f64(800).u8(FLRangeFlag::Closed);
            c.at(opMakeArray).u16(FLType::NumberRangeArray).u16(1).at(opInNumberRangeArray);
            next(3);
            c.num(4);
            // All matched cases meet at one end instruction, placed after the default.
            for (size_t at : toEnd)
                c.target(at);
            c.at(opEnd);
        };
    };
    const auto select = [a, &selectOn](double value) {
        return selectOn([value](SpannedCode& c) { c.num(value); }, a, 1);
    };
    const auto field = [](FLOpcode push, const void* ref) {
        return [push, ref](SpannedCode& c) { c.var(push, ref); };
    };
    // for b := 1 to `end` step `step` do `body`; then `after`.
    const auto forLoop = [b](SpannedCode& c, const std::function<void()>& end, double step,
                             const std::function<void()>& body) {
        // The store leaves the counter's first value on the stack; the end value and the step join
        // it and stay there during all passes. These three are what the PopN after the loop
        // removes, so a body has to leave the stack as it found it.
        c.num(1).var(opStoreVariable, b);
        end();
        c.num(step);
        // The step jumps back to this test, not to the pushes above, which run only once.
        const uint32_t test = c.here();
        const size_t exit = c.forward(opForTest);
        body();
        c.var(opForStep, b).at(opJumpAlso).u32(test);
        c.target(exit);
        c.at(opPopN).u8(3);
    };
    // a := 0; while a < `bound` do a := a + 1; a
    const auto countWhileBelow = [a](SpannedCode& c, double bound) {
        // The loop is left by opLoopJumpIfFalse, the jump that counts passes against the loop
        // limit; an ordinary opJumpIfFalse counts none. The offset of the condition is kept so
        // that the jump at the bottom evaluates it again.
        c.num(0).var(opStoreVariable, a).at(opPop);
        const uint32_t top = c.here();
        c.var(opPushVariable, a).num(bound).at(opLessNumber);
        const size_t exit = c.forward(opLoopJumpIfFalse);
        c.var(opPushVariable, a).num(1).at(opAddNumber).var(opStoreVariable, a).at(opPop);
        c.at(opJump).u32(top);
        c.target(exit);
        c.var(opPushVariable, a).at(opEnd);
    };
    const Program programs[] = {
        {"a for loop summing its counter",
         [&](SpannedCode& c) {
             // The variable is global and keeps its value between evaluations, so the store of 0
             // gives each evaluation the same start. The loop then adds 1 to 10, which makes 55.
             c.num(0).var(opStoreVariable, a).at(opPop);
             forLoop(c, [&] { c.num(10); }, 1, [&] {
                 c.var(opPushVariable, a).var(opPushVariable, b).at(opAddNumber).var(opStoreVariable, a).at(opPop);
             });
             c.var(opPushVariable, a).at(opEnd);
         },
         {ForNext, UpdateByVariable + UpdateOperation::Add, StoreConstantAndPop}},
        {"a loop counting down by a fraction, the variable doubled",
         [&](SpannedCode& c) {
             c.num(0.01).var(opStoreVariable, a).at(opPop);
             // The counter takes 1, 0.25, -0.5, -1.25 and -2, so the variable doubles five times,
             // from 0.01 to 0.32. The doubling pushes one variable twice, so the update's operand
             // is the very value it overwrites.
             forLoop(c, [&] { c.num(-2); }, -0.75, [&] {
                 c.var(opPushVariable, a).var(opPushVariable, a).at(opAddNumber).var(opStoreVariable, a).at(opPop);
             });
             c.var(opPushVariable, a).at(opEnd);
         },
         {ForNext, UpdateByVariable + UpdateOperation::Add, StoreConstantAndPop}},
        {"currency updated by a constant",
         [&](SpannedCode& c) {
             c.num(2.5).at(opNumberToCurrency).var(opStoreVariable, a).at(opPop);
             // The conversion stands between the constant and the multiplication, so this
             // statement is no update by a constant and only its store and pop fuse. The
             // subtraction on the next line has nothing in between and fuses whole.
             c.var(opPushVariable, a).num(1.25).at(opNumberToCurrency);
             c.at(opMultiplyCurrency).var(opStoreVariable, a).at(opPop);
             c.var(opPushVariable, a).num(3).at(opSubtractCurrency).var(opStoreVariable, a).at(opPop);
             c.var(opPushVariable, a).at(opEnd);
         },
         {StoreAndPop, UpdateByConstant + UpdateOperation::Subtract}},
        {"a product that overflows",
         [&](SpannedCode& c) {
             c.num(1e300).var(opStoreVariable, a).at(opPop);
             // The product lies beyond the largest double, about 1.8e308. The fused update has to
             // leave the variable at 1e300 and report the multiplication's span, as the plain
             // multiplication fails before the store is reached.
             c.var(opPushVariable, a).num(1e300).at(opMultiplyNumber).var(opStoreVariable, a).at(opPop);
             c.var(opPushVariable, a).at(opEnd);
         },
         {UpdateByConstant + UpdateOperation::Multiply, StoreConstantAndPop}},
        {"an integer variable updated, and compared",
         [&](SpannedCode& c) {
             // Gives the variable a value of integer kind instead of an amount, which the fused
             // update and comparison meet only when they run, as fusing looks at the instructions
             // alone.
             c.at(opPushInteger).u32(7).var(opStoreVariable, n).at(opPop);
             c.var(opPushVariable, n).num(1).at(opAddNumber).var(opStoreVariable, n).at(opPop);
             c.var(opPushVariable, n).num(8).at(opEqualNumber).at(opEnd);
         },
         {StoreAndPop, UpdateByConstant + UpdateOperation::Add, VariableConstantOperand}},
        {"a variable and a constant in expressions, the second overflowing",
         [&](SpannedCode& c) {
             c.num(1e300).var(opStoreVariable, a).at(opPop);
             // The first product fits and is dropped, the second does not, so one program takes
             // the same fused opcode through success and through failure.
             c.var(opPushVariable, a).num(4).at(opMultiplyNumber).at(opPop);
             c.var(opPushVariable, a).num(1e300).at(opMultiplyNumber).at(opEnd);
         },
         {VariableConstantOperand, StoreConstantAndPop}},
        {"a string where an amount is fused",
         [&](SpannedCode& c) {
             c.string(u"x");
             c.var(opStoreVariable, t).at(opPop);
             // The variable holds a text, yet the instructions have the shape of an amount update
             // and fuse. The fused instruction has to notice the kind at run time and let its
             // parts report the error.
             c.var(opPushVariable, t).var(opPushVariable, t).at(opAddNumber).var(opStoreVariable, t).at(opPop);
             c.at(opEnd);
         },
         {StoreAndPop, UpdateByVariable + UpdateOperation::Add}},
        {"conditions on constants and variables, both ways",
         [&](SpannedCode& c) {
             c.num(0.1).num(0.2).at(opAddNumber).var(opStoreVariable, a).at(opPop);
             // a = 0.3 only once rounded; the variable itself stays as it is.
             c.var(opPushVariable, a).num(0.3).at(opEqualNumber);
             const size_t otherwise = c.forward(opJumpIfFalse);
             c.num(4).var(opStoreVariable, b).at(opPop);
             c.target(otherwise);
             c.var(opPushVariable, b).num(4).at(opLessNumber);
             const size_t small = c.forward(opJumpIfFalse);
             c.num(5).var(opStoreVariable, b).at(opPop);
             c.target(small);
             // With the constant first and the variable second this is not the
             // variable-then-constant shape of the tests above, so only the variable push and the
             // comparison fuse, as VariableOperand.
             c.num(3).var(opPushVariable, b).at(opGreaterNumber);
             const size_t over = c.forward(opJumpIfFalse);
             c.num(6).var(opStoreVariable, b).at(opPop);
             c.target(over);
             c.var(opPushVariable, a).var(opPushVariable, b).at(opMultiplyNumber).at(opEnd);
         },
         {StoreAndPop, VariableOperand, VariableCompareAndJump, AmountExpression, StoreConstantAndPop}},
        {"strings compared where amounts are fused",
         [&](SpannedCode& c) {
             c.string(u"x");
             c.string(u"y");
             c.at(opEqualNumber);
             const size_t otherwise = c.forward(opJumpIfFalse);
             c.num(1).at(opEnd);
             c.target(otherwise);
             c.num(2).at(opEnd);
         },
         {CompareAndJump, LiteralResult}},
        {"a while loop past its loop limit",
         [&](SpannedCode& c) {
             c.at(opSetLoopLimit).u32(10).at(opPop);
             // The bound of 1000 is far above the limit of 10, so the limit ends the loop, and the
             // pass count and the value reached by the variable must agree in both runs.
             countWhileBelow(c, 1000);
         },
         {VariableCompareAndJump, UpdateByConstant + UpdateOperation::Add, StoreConstantAndPop}},
        {"a while loop within its loop limit", [&](SpannedCode& c) { countWhileBelow(c, 20); },
         {VariableCompareAndJump, UpdateByConstant + UpdateOperation::Add, StoreConstantAndPop}},
        {"a for loop past the loop limit",
         [&](SpannedCode& c) {
             // No limit is set here, so the evaluator's own one applies, which 200000 passes
             // exceed. The empty body leaves only test, step and jump.
             forLoop(c, [&] { c.num(200000); }, 1, [] {});
             c.num(1).at(opEnd);
         },
         {ForNext, LiteralResult}},
        {"a for loop to an integer end",
         [&](SpannedCode& c) {
             forLoop(c, [&] { c.at(opPushInteger).u32(3); }, 1, [] {});
             c.var(opPushVariable, b).at(opEnd);
         },
         {ForNext}},
        // A statement that is its loop's whole body runs the loop's passes.
        {"a one-statement loop past its loop limit",
         [&](SpannedCode& c) {
             c.at(opSetLoopLimit).u32(10).at(opPop);
             c.num(0).var(opStoreVariable, a).at(opPop);
             forLoop(c, [&] { c.num(100); }, 1, [&] {
                 c.var(opPushVariable, a).var(opPushVariable, b).at(opAddNumber).var(opStoreVariable, a).at(opPop);
             });
             c.var(opPushVariable, a).at(opEnd);
         },
         {ForNext, UpdateByVariable + UpdateOperation::Add, StoreConstantAndPop}},
        {"a one-statement loop to an integer end",
         [&](SpannedCode& c) {
             c.num(0).var(opStoreVariable, a).at(opPop);
             forLoop(c, [&] { c.at(opPushInteger).u32(3); }, 1, [&] {
                 c.var(opPushVariable, a).var(opPushVariable, b).at(opSubtractNumber).var(opStoreVariable, a);
                 c.at(opPop);
             });
             c.var(opPushVariable, a).at(opEnd);
         },
         {ForNext, UpdateByVariable + UpdateOperation::Subtract, StoreConstantAndPop}},
        {"a one-statement loop whose product overflows on its fourth pass",
         [&](SpannedCode& c) {
             c.num(1).var(opStoreVariable, a).at(opPop);
             forLoop(c, [&] { c.num(10); }, 1, [&] {
                 // In hundredths the variable goes from 100 to 1e100, 1e198 and 1e296; the fourth
                 // product would be 1e394, which no double holds. The first three stores must
                 // remain visible after the error.
                 c.var(opPushVariable, a).at(opPushNumber).f64(1e100).at(opMultiplyNumber);
                 c.var(opStoreVariable, a).at(opPop);
             });
             c.var(opPushVariable, a).at(opEnd);
         },
         {ForNext, UpdateByConstant + UpdateOperation::Multiply, StoreConstantAndPop}},
        {"a one-statement loop whose counter overflows",
         [&](SpannedCode& c) {
             forLoop(c, [&] { c.at(opPushNumber).f64(1e308); }, 1, [&] {
                 // The body adds to the counter itself. After one pass it is about 1e308, and a
                 // second addition would make 2e308, beyond the largest double.
                 c.var(opPushVariable, b).at(opPushNumber).f64(1e308).at(opAddNumber);
                 c.var(opStoreVariable, b).at(opPop);
             });
             c.var(opPushVariable, b).at(opEnd);
         },
         {UpdateByConstant + UpdateOperation::Add, ForNext}},
        {"a one-statement loop whose counter overflows on its third pass",
         [&](SpannedCode& c) {
             c.num(0).var(opStoreVariable, a).at(opPop);
             c.at(opPushNumber).f64(0).var(opStoreVariable, b);
             // End and step are written in hundredths. The counter takes 0, 0.8e308 and 1.6e308,
             // and the step after the third pass would make 2.4e308, so the failure lies in the
             // step and not in the body's addition.
             c.at(opPushNumber).f64(1.7e308).at(opPushNumber).f64(0.8e308);
             const uint32_t test = c.here();
             const size_t exit = c.forward(opForTest);
             c.var(opPushVariable, a).num(1).at(opAddNumber).var(opStoreVariable, a).at(opPop);
             c.var(opForStep, b).at(opJumpAlso).u32(test);
             c.target(exit);
             c.at(opPopN).u8(3).var(opPushVariable, a).at(opEnd);
         },
         {ForNext, UpdateByConstant + UpdateOperation::Add, StoreConstantAndPop}},
        {"a one-statement loop counting down its own counter",
         [&](SpannedCode& c) {
             forLoop(c, [&] { c.num(-20); }, -1, [&] {
                 // The body doubles the variable that the loop step also counts, so a fused
                 // statement running the passes by itself has to let each of the two writes see
                 // the other.
                 c.var(opPushVariable, b).num(2).at(opMultiplyNumber).var(opStoreVariable, b).at(opPop);
             });
             c.var(opPushVariable, b).at(opEnd);
         },
         {UpdateByConstant + UpdateOperation::Multiply, ForNext}},
        {"elements summed by a one-statement loop that runs past the array",
         [&](SpannedCode& c) {
             redim(c, 3);
             c.num(0).var(opStoreVariable, a).at(opPop);
             forLoop(c, [&] { c.num(5); }, 1, [&] {
                 // The array has three elements and the loop asks for five, so the subscript fails
                 // at 4. The sum of the first three passes has to be stored by then, just as the
                 // plain passes leave it.
                 c.var(opPushVariable, a).var(opPushVariable, b).var(opVariableElement, e).at(opAddNumber);
                 c.var(opStoreVariable, a).at(opPop);
             });
             c.var(opPushVariable, a).at(opEnd);
         },
         {ForNext, UpdateByElement + UpdateOperation::Add, RedimAndPop, StoreConstantAndPop}},
        {"a one-statement loop writing past the array's end",
         [&](SpannedCode& c) {
             redim(c, 3);
             forLoop(c, [&] { c.num(5); }, 1, [&] {
                 // Subscript and value are both the counter, the subscript being pushed first.
                 // Elements 1 to 3 are written before the fourth pass fails.
                 c.var(opPushVariable, b).var(opPushVariable, b).var(opStoreArrayElement, e).at(opPop);
             });
             c.var(opPushVariable, e).at(opEnd);
         },
         {RedimAndPop, StoreElementAndPop, ForNext}},
        {"a one-statement loop writing a string, left to its parts",
         [&](SpannedCode& c) {
             redim(c, 3);
             c.string(u"x");
             c.var(opStoreVariable, t).at(opPop);
             forLoop(c, [&] { c.num(3); }, 1, [&] {
                 // A text cannot go into a number array by the fused path, so the very first pass
                 // is handed to the parts.
                 c.var(opPushVariable, b).var(opPushVariable, t).var(opStoreArrayElement, e).at(opPop);
             });
             c.var(opPushVariable, e).at(opEnd);
         },
         {RedimAndPop, StoreAndPop, StoreElementAndPop, ForNext}},
        {"a one-statement loop writing elements past its loop limit",
         [&](SpannedCode& c) {
             // The limit of 4 is reached while the array still has room for nine, so it is the
             // pass count and not the subscript that stops the writing.
             c.at(opSetLoopLimit).u32(4).at(opPop);
             redim(c, 9);
             forLoop(c, [&] { c.num(9); }, 1, [&] {
                 c.var(opPushVariable, b).var(opPushVariable, b).var(opStoreArrayElement, e).at(opPop);
             });
             c.var(opPushVariable, e).at(opEnd);
         },
         {RedimAndPop, StoreElementAndPop, ForNext}},
        {"a one-statement loop writing elements to an integer end",
         [&](SpannedCode& c) {
             redim(c, 4);
             forLoop(c, [&] { c.at(opPushInteger).u32(3); }, 1, [&] {
                 c.var(opPushVariable, b).var(opPushVariable, b).var(opStoreArrayElement, e).at(opPop);
             });
             c.var(opPushVariable, e).at(opEnd);
         },
         {RedimAndPop, StoreElementAndPop, ForNext}},
        {"a for step whose jump goes forward, left plain",
         [&](SpannedCode& c) {
             c.num(1).var(opStoreVariable, b).num(3).num(1);
             const uint32_t top = c.here();
             // The step comes first and its jump leads only to the instruction after it, while
             // another jump closes the loop. ForNext needs the step's own jump to go back to the
             // test, so nothing here may fuse.
             c.var(opForStep, b);
             c.target(c.forward(opJump));
             const size_t exit = c.forward(opForTest);
             c.at(opJump).u32(top);
             c.target(exit);
             c.at(opPopN).u8(3).var(opPushVariable, b).at(opEnd);
         },
         {}},
        {"a for step reached before its test",
         [&](SpannedCode& c) {
             c.num(1).var(opStoreVariable, b).num(3).num(1);
             // The loop is entered at its step, so the counter is stepped once before it is ever
             // tested. The fused step must work without having seen the test run first.
             const size_t toStep = c.forward(opJump);
             const uint32_t test = c.here();
             const size_t exit = c.forward(opForTest);
             c.target(toStep);
             c.var(opForStep, b).at(opJump).u32(test);
             c.target(exit);
             c.at(opPopN).u8(3).var(opPushVariable, b).at(opEnd);
         },
         {ForNext}},
        {"a jump back that no loop pass counts",
         [&](SpannedCode& c) {
             // The comparison is false, so the jump returns to offset 0 and the same comparison
             // would run for ever. No loop jump counts these passes, so the evaluator has to stop
             // them by other means, and both runs must do so alike.
             c.num(1).num(2).at(opGreaterNumber).at(opJumpIfFalse).u32(0);
             c.num(1).at(opEnd);
         },
         {ConstantCompareAndJump, LiteralResult}},
        {"a jump into the middle of a fused run",
         [&](SpannedCode& c) {
             // The jump lands on the addition, past the two pushes that begin the fused run. It
             // must therefore add the 5 and 7 already on the stack and store 12, and not start the
             // update from its beginning.
             c.num(5).num(7);
             const size_t inside = c.forward(opJump);
             c.var(opPushVariable, a).num(1);
             c.target(inside);
             c.at(opAddNumber).var(opStoreVariable, a).at(opPop);
             c.var(opPushVariable, a).at(opEnd);
         },
         {UpdateByConstant + UpdateOperation::Add}},
        // Amount expressions, on their fast path and every way out of it.
        {"an expression of variables and currency",
         [&](SpannedCode& c) {
             c.num(2.5).var(opStoreVariable, a).at(opPop);
             c.num(4).at(opNumberToCurrency).var(opStoreVariable, b).at(opPop);
             // In units: 2.5 * 4 = 10, less 1.25 is 8.75, plus a pushed zero stays 8.75; then 4 +
             // 2.5 * 0.5 = 5.25 is taken away and 3.5 remains. Number and currency operators
             // alternate, so the kind of each partial result counts as well as its amount.
             c.var(opPushVariable, a).var(opPushVariable, b).at(opMultiplyCurrency);
             c.at(opPushCurrency).f64(125).at(opSubtractCurrency).var(opPushZero, amount).at(opAddNumber);
             c.var(opPushVariable, b).var(opPushVariable, a).num(0.5).at(opMultiplyNumber).at(opAddCurrency);
             c.at(opSubtractNumber).at(opEnd);
         },
         {StoreAndPop, AmountExpression, StoreConstantAndPop}},
        {"an expression of previous and next fields",
         [&](SpannedCode& c) {
             c.var(opPushPreviousField, amount).var(opPushNextField, amount).var(opPushField, amount);
             c.at(opMultiplyNumber).at(opSubtractNumber).at(opEnd);
         },
         {AmountExpression}},
        {"an expression whose variable holds a string",
         [&](SpannedCode& c) {
             c.string(u"x");
             c.var(opStoreVariable, t).at(opPop);
             // When the text turns up, 6 and 4 are already waiting as operands. An expression
             // computing outside the stack has to put them back there with their spans, or the
             // error would list other values in play.
             c.num(2).num(3).at(opMultiplyNumber).num(4).var(opPushVariable, t).at(opAddNumber);
             c.at(opSubtractNumber).at(opEnd);
         },
         {StoreAndPop, AmountExpression}},
        {"an expression whose variable holds an integer",
         [&](SpannedCode& c) {
             c.at(opPushInteger).u32(7).var(opStoreVariable, n).at(opPop);
             c.num(2).num(3).at(opAddNumber).var(opPushVariable, n).at(opMultiplyNumber).num(1).at(opAddNumber);
             c.at(opEnd);
         },
         {StoreAndPop, AmountExpression}},
        {"an expression whose variable was never written",
         [&](SpannedCode& c) {
             // Nothing in this program writes the variable, so its push meets a variable for which
             // no store has made a value.
             c.num(2).num(3).at(opAddNumber).var(opPushVariable, a).at(opMultiplyNumber).num(1).at(opAddNumber);
             c.at(opEnd);
         },
         {AmountExpression}},
        {"an expression on a string field",
         [&](SpannedCode& c) {
             c.var(opPushField, amount).num(2).at(opMultiplyNumber).var(opPushField, region).at(opAddNumber);
             c.var(opPushField, amount).at(opSubtractNumber).at(opEnd);
         },
         {AmountExpression}},
        {"an expression on an amount that carries more than its amount",
         [&](SpannedCode& c) {
             // The field's record is marked as rounded. Both stores keep a result, so any
             // difference in what the fused operators carry over or clear shows in the variables.
             c.var(opPushField, flagged).num(2).at(opMultiplyNumber).var(opStoreVariable, a).at(opPop);
             c.var(opPushField, flagged).var(opPushField, amount).at(opMultiplyNumber).num(1).at(opAddNumber);
             c.var(opPushField, flagged).at(opSubtractNumber).var(opStoreVariable, b).at(opPop);
             c.var(opPushVariable, a).num(3).at(opMultiplyNumber).num(1).at(opAddNumber).at(opEnd);
         },
         {FieldConstantOperand, StoreAndPop, AmountExpression}},
        {"an expression that stops on a null field",
         [&](SpannedCode& c) {
             // The null field stops the formula after a product has been computed; the fused run
             // has to stop at the same read and with the same state.
             c.var(opPushField, amount).num(2).at(opMultiplyNumber).var(opPushField, missing).at(opAddNumber);
             c.num(1).at(opSubtractNumber).at(opEnd);
         },
         {AmountExpression}},
        {"an expression on a null field read as its default",
         [&](SpannedCode& c) {
             c.var(opPushField, amount).num(2).at(opMultiplyNumber).var(opPushField, missing).at(opAddNumber);
             c.num(1).at(opSubtractNumber).at(opEnd);
         },
         {AmountExpression}, true},
        {"an expression whose field reads fail",
         [&](SpannedCode& c) {
             // Every field read of this run fails with the status given in the row. The product
             // and the 4 are then in play and have to be listed.
             c.num(2).num(3).at(opMultiplyNumber).num(4).var(opPushField, amount).at(opAddNumber);
             c.at(opSubtractNumber).at(opEnd);
         },
         {AmountExpression}, false, Status::MemoryFull},
        {"an expression that overflows half-way",
         [&](SpannedCode& c) {
             // The second product overflows while the first one waits below it, so the error
             // leaves values of both a finished operator and two plain pushes on the stack.
             c.var(opPushField, amount).num(2).at(opMultiplyNumber).var(opPushField, huge).var(opPushField, huge);
             c.at(opMultiplyNumber).at(opAddNumber).num(1).at(opSubtractNumber).at(opEnd);
         },
         {AmountExpression}},
        {"an expression on a constant that is not a number",
         [&](SpannedCode& c) {
             // NaN is written as a raw constant, since a literal in units could not express it. It
             // must not be taken for an overflow by one run and for a value by the other.
             c.num(1).at(opPushNumber).f64(std::nan("")).at(opAddNumber).num(2).at(opMultiplyNumber).at(opEnd);
         },
         {AmountExpression}},
        {"an expression on an infinite constant",
         [&](SpannedCode& c) {
             // Infinity times 0 is NaN, so the non-finite value arises inside the expression as
             // well as being pushed into it.
             c.num(1).num(2).at(opAddNumber).at(opPushNumber).f64(HUGE_VAL).num(0).at(opMultiplyNumber);
             c.at(opSubtractNumber).at(opEnd);
         },
         {AmountExpression}},
        {"an expression nested deeper than it keeps, then one longer than it keeps",
         [&](SpannedCode& c) {
             // 1 + (2 + (3 + ...)), then 1 - 2 - 3 - ...
             for (int i = 1; i <= 20; ++i)
                 c.num(i);
             // The twenty values are all pushed before the first operator, so the depth needed is
             // twenty. The second half never needs more than one waiting value but has a hundred
             // constants. What does not fit in one expression goes on as constant and operator
             // pairs, hence ConstantOperand in the expected set.
             for (int i = 1; i < 20; ++i)
                 c.at(i % 2 ? opAddNumber : opSubtractNumber);
             for (int i = 1; i <= 100; ++i) {
                 c.num(i);
                 if (i > 1)
                     c.at(i % 3 ? opSubtractNumber : opMultiplyNumber);
             }
             c.at(opAddNumber).at(opEnd);
         },
         {AmountExpression, ConstantOperand}},
        {"an expression reached in the middle by a jump",
         [&](SpannedCode& c) {
             // The jump skips 7 * 8 and the 9 and lands on the addition with 4, 5 and 6 on the
             // stack: 5 + 6 = 11, times 3 is 33, and 4 - 33 = -29. Entering at the expression's
             // start would compute something else.
             c.num(4).num(5).num(6);
             const size_t inside = c.forward(opJump);
             c.num(7).num(8).at(opMultiplyNumber).num(9);
             c.target(inside);
             c.at(opAddNumber).num(3).at(opMultiplyNumber).at(opSubtractNumber).at(opEnd);
         },
         {AmountExpression}},
        {"an expression with room for all but one of its values",
         [&](SpannedCode& c) {
             // Two places are left free and the expression pushes three values before its first
             // operator, so the third push fails. An expression that computes without using the
             // stack must still notice this. The filling uses integer pushes because number pushes
             // could become part of the expression itself.
             for (int16_t i = 0; i + 2 < FLEvaluator::StackCapacity; ++i)
                 c.at(opPushInteger).u32(static_cast<uint32_t>(i));
             c.num(1).num(2).num(3).at(opMultiplyNumber).at(opAddNumber).at(opEnd);
         },
         {AmountExpression}},
        {"an expression with room for its values",
         [&](SpannedCode& c) {
             // Three places are free, exactly what the three pushes need, so the expression itself
             // goes through. Together with the program above this pins the room check to the exact
             // count.
             for (int16_t i = 0; i + 3 < FLEvaluator::StackCapacity; ++i)
                 c.at(opPushInteger).u32(static_cast<uint32_t>(i));
             c.num(1).num(2).num(3).at(opMultiplyNumber).at(opAddNumber).at(opEnd);
         },
         {AmountExpression}},
        {"fields in arithmetic",
         [&](SpannedCode& c) {
             // In units: 41.5 * 41.5 + 41.5 * 0.1 - 3 = 1722.25 + 4.15 - 3 = 1723.4.
             c.var(opPushField, amount).var(opPushField, amount).at(opMultiplyNumber);
             c.var(opPushField, amount).num(0.1).at(opMultiplyNumber).at(opAddNumber);
             c.num(3).at(opSubtractNumber).at(opEnd);
         },
         {AmountExpression}},
        {"fields compared, on both sides and against constants",
         [&](SpannedCode& c) {
             // The three lines differ in where the field stands and in what follows the
             // comparison. A field on the right fuses with the operator alone, a field before a
             // constant takes the constant along, and a jump after that joins as well.
             c.num(50).var(opPushField, amount).at(opGreaterNumber).at(opPop);
             c.var(opPushNextField, amount).num(41.5).at(opEqualNumber).at(opPop);
             c.var(opPushPreviousField, amount).num(40).at(opLessNumber);
             const size_t small = c.forward(opJumpIfFalse);
             c.num(2).at(opEnd);
             c.target(small);
             c.num(3).at(opEnd);
         },
         {FieldOperand, FieldConstantOperand, FieldCompareAndJump, LiteralResult}},
        {"a product of fields that overflows",
         [&](SpannedCode& c) {
             c.var(opPushField, huge).var(opPushField, huge).at(opMultiplyNumber).at(opEnd);
         },
         {AmountExpression}},
        {"a field and a constant that overflow",
         [&](SpannedCode& c) { c.var(opPushField, huge).num(1e300).at(opMultiplyNumber).at(opEnd); },
         {FieldConstantOperand}},
        {"a null field stops the formula",
         [&](SpannedCode& c) {
             c.var(opPushField, missing).num(1).at(opAddNumber).at(opEnd);
         },
         {FieldConstantOperand}},
        {"a null field read as its default",
         [&](SpannedCode& c) {
             // Reads the null field once in a comparison and, if the jump is taken, once more in
             // an expression, so both fused forms have to apply the setting that turns nulls into
             // defaults.
             c.var(opPushField, missing).num(1).at(opEqualNumber);
             const size_t otherwise = c.forward(opJumpIfFalse);
             c.num(1).at(opEnd);
             c.target(otherwise);
             c.num(7).var(opPushField, missing).at(opSubtractNumber).at(opEnd);
         },
         {FieldCompareAndJump, AmountExpression, LiteralResult}, true},
        {"a string field where amounts are fused",
         [&](SpannedCode& c) {
             c.var(opPushField, region).num(1).at(opEqualNumber);
             const size_t otherwise = c.forward(opJumpIfFalse);
             c.num(1).at(opEnd);
             c.target(otherwise);
             c.num(2).at(opEnd);
         },
         {FieldCompareAndJump, LiteralResult}},
        {"a loop on a field past its loop limit",
         [&](SpannedCode& c) {
             c.at(opSetLoopLimit).u32(10).at(opPop);
             const uint32_t top = c.here();
             // The field's 41.5 stays below 1000, so only the loop limit ends the loop; each pass
             // reads the field again and the number of reads is compared too.
             c.var(opPushField, amount).num(1000).at(opLessNumber);
             const size_t exit = c.forward(opLoopJumpIfFalse);
             c.at(opJump).u32(top);
             c.target(exit);
             c.num(1).at(opEnd);
         },
         {FieldCompareAndJump, LiteralResult}},
        {"null tests of a value, of none, of a text and of the records around",
         [&](SpannedCode& c) {
             std::vector<size_t> skips;
             double result = 1;
             // The result is counted up for every row whether or not its test holds when run, so
             // the number left in the variable tells which test held last. The last row is a null
             // field, hence 5.
             for (const auto& [test, field] : std::initializer_list<std::pair<FLOpcode, const void*>>{
                      {opIsNull, amount}, {opIsNull, region}, {opPreviousIsNull, missing},
                      {opNextIsNull, flagged}, {opIsNull, missing}}) {
                 c.var(test, field);
                 skips.push_back(c.forward(opJumpIfFalse));
                 c.num(result++).var(opStoreVariable, a).at(opPop);
                 c.target(skips.back());
             }
             c.var(opPushVariable, a).at(opEnd);
         },
         {FieldIsNullAndJump, StoreConstantAndPop}},
        {"a null test that fails to read",
         [&](SpannedCode& c) {
             // The 1 below the test has to be listed among the values in play when the read fails.
             c.num(1).var(opIsNull, amount);
             const size_t otherwise = c.forward(opJumpIfFalse);
             c.num(2).at(opEnd);
             c.target(otherwise);
             c.num(3).at(opEnd);
         },
         {FieldIsNullAndJump, LiteralResult}, false, Status::MemoryFull},
        {"a null test that jumps back with no loop pass counted",
         [&](SpannedCode& c) {
             const uint32_t top = c.here();
             c.num(1).at(opPop);
             // The field has a value, so the test is false and the jump goes back every time. As
             // no loop jump counts the passes, both runs have to be stopped in the same way.
             c.var(opIsNull, amount).at(opJumpIfFalse).u32(top);
             c.num(2).at(opEnd);
         },
         {FieldIsNullAndJump, LiteralResult}},
        {"a null test in a loop's condition, left to its parts",
         [&](SpannedCode& c) {
             c.at(opSetLoopLimit).u32(3).at(opPop);
             const uint32_t top = c.here();
             c.var(opIsNull, missing);
             // Only the ordinary conditional jump fuses with a null test; the loop jump counts a
             // pass, so it stays apart and the set holds the literal at the end alone.
             const size_t exit = c.forward(opLoopJumpIfFalse);
             c.at(opJump).u32(top);
             c.target(exit);
             c.num(1).at(opEnd);
         },
         {LiteralResult}},
        {"a null test with no room for its value",
         [&](SpannedCode& c) {
             // The stack is full, so the test has nowhere to put its Boolean. A fused test and
             // jump needs no place for it but must fail all the same. The jump's target of 0 is
             // never used.
             for (int16_t i = 0; i < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             c.var(opIsNull, missing).at(opJumpIfFalse).u32(0).at(opEnd);
         },
         {FieldIsNullAndJump}},
        {"a null test with room for its value",
         [&](SpannedCode& c) {
             // One place is free, which is enough for the Boolean; the program goes on to its end.
             for (int16_t i = 0; i + 1 < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             c.var(opIsNull, missing);
             const size_t otherwise = c.forward(opJumpIfFalse);
             c.num(2).at(opEnd);
             c.target(otherwise);
             c.num(3).at(opEnd);
         },
         {FieldIsNullAndJump, LiteralResult}},
        {"an array filled and summed",
         [&](SpannedCode& c) {
             redim(c, 5);
             forLoop(c, [&] { c.num(5); }, 1, [&] {
                 // Element k gets the value k, so the second loop adds 1 to 5 and ends with 15.
                 // One loop is closed by a fused element write and the other by a fused update by
                 // an element.
                 c.var(opPushVariable, b).var(opPushVariable, b).var(opStoreArrayElement, e).at(opPop);
             });
             c.num(0).var(opStoreVariable, a).at(opPop);
             forLoop(c, [&] { c.num(5); }, 1, [&] {
                 c.var(opPushVariable, a).var(opPushVariable, b).var(opVariableElement, e).at(opAddNumber);
                 c.var(opStoreVariable, a).at(opPop);
             });
             c.var(opPushVariable, a).at(opEnd);
         },
         {ForNext, StoreElementAndPop, UpdateByElement + UpdateOperation::Add, RedimAndPop, StoreConstantAndPop}},
        {"elements read from the end and past it",
         [&](SpannedCode& c) {
             redim(c, 3);
             c.num(-1).var(opStoreVariable, b).at(opPop);
             c.num(7).var(opPushVariable, b).var(opStoreArrayElement, e).at(opPop);
             c.var(opPushVariable, b).var(opVariableElement, e).at(opPop);
             c.num(4).var(opStoreVariable, b).at(opPop);
             c.var(opPushVariable, b).var(opVariableElement, e).at(opEnd);
         },
         {ElementOperand, RedimAndPop, StoreConstantAndPop}},
        {"an element written past the array's end",
         [&](SpannedCode& c) {
             redim(c, 3);
             c.num(4).var(opStoreVariable, b).at(opPop);
             c.var(opPushVariable, b).var(opPushVariable, b).var(opStoreArrayElement, e).at(opPop).at(opEnd);
         },
         {StoreElementAndPop, RedimAndPop, StoreConstantAndPop}},
        {"a string written into a number array",
         [&](SpannedCode& c) {
             redim(c, 3);
             c.num(1).var(opStoreVariable, b).at(opPop);
             // The subscript 1 is valid, so it is the kind of the value, and not its place, that
             // stops the write.
             c.string(u"x");
             c.var(opStoreVariable, t).at(opPop);
             c.var(opPushVariable, b).var(opPushVariable, t).var(opStoreArrayElement, e).at(opPop);
             c.var(opPushVariable, e).at(opEnd);
         },
         {StoreAndPop, StoreElementAndPop, RedimAndPop, StoreConstantAndPop}},
        {"an array written with an element of its own",
         [&](SpannedCode& c) {
             redim(c, 2);
             c.num(2).var(opStoreVariable, b).at(opPop);
             c.var(opPushVariable, b).var(opPushVariable, e).var(opStoreArrayElement, e).at(opPop);
             c.at(opEnd);
         },
         {StoreElementAndPop, RedimAndPop, StoreConstantAndPop}},
        {"an array made smaller, then larger, then read",
         [&](SpannedCode& c) {
             redim(c, 4);
             c.num(7).var(opStoreVariable, b).at(opPop);
             c.var(opPushVariable, b).var(opPushVariable, b).var(opStoreArrayElement, e).at(opPop);
             redim(c, 2);
             redim(c, 3.4);
             c.var(opPushVariable, e).at(opEnd);
         },
         {StoreElementAndPop, RedimAndPop, StoreConstantAndPop}},
        {"a Redim to no elements", [&](SpannedCode& c) { redim(c, 0); c.at(opEnd); }, {RedimAndPop}},
        {"a Redim past the largest array", [&](SpannedCode& c) { redim(c, 1001); c.at(opEnd); }, {RedimAndPop}},
        {"a Redim to the largest array", [&](SpannedCode& c) { redim(c, 1000); c.var(opPushVariable, e).at(opEnd); },
         {RedimAndPop}},
        {"a Redim by a text", [&](SpannedCode& c) { c.str(u"2").var(opRedim, e).at(opPop).at(opEnd); },
         {RedimAndPop}},
        {"a Redim with nothing to size it", [&](SpannedCode& c) { c.var(opRedim, e).at(opPop).at(opEnd); },
         {RedimAndPop}},
        {"a Redim of a single value",
         [&](SpannedCode& c) { c.num(2).var(opRedim, a).at(opPop).var(opPushVariable, a).at(opEnd); },
         {RedimAndPop}},
        {"a Redim kept on the stack, not fused",
         [&](SpannedCode& c) { c.num(2).var(opRedim, e).at(opEnd); }, {}},
        {"a select on its first case", select(1), {ConstantArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on its second case", select(3),
         {ConstantArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on its range", select(8), {ConstantArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on its default", select(8.5),
         {ConstantArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on a field's first case", selectOn(field(opPushField, amount), a, 41.5),
         {FieldStoreArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on a field past its first case", selectOn(field(opPushField, amount), a, 1),
         {FieldStoreArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on a field whose record carries more than its amount", selectOn(field(opPushField, flagged), a, 2.5),
         {FieldStoreArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on a null field", selectOn(field(opPushField, missing), a, 0),
         {FieldStoreArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on a null field read as its default", selectOn(field(opPushField, missing), a, 0),
         {FieldStoreArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}, true},
        {"a select on a string field", selectOn(field(opPushField, region), a, 1),
         {FieldStoreArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on a field whose read fails", selectOn(field(opPushField, amount), a, 1),
         {FieldStoreArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}, false, Status::MemoryFull},
        {"a select on a field kept in a string variable",
         [&](SpannedCode& c) {
             // The variable keeping the value has a text type and already holds a text, so the
             // fused store of the field's amount cannot simply overwrite an amount.
             c.string(u"x");
             c.var(opStoreVariable, t).at(opPop);
             selectOn(field(opPushField, amount), t, 41.5)(c);
         },
         {StoreAndPop, FieldStoreArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on the previous record's field", selectOn(field(opPushPreviousField, amount), a, 41.5),
         {ConstantArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a select on a field with room for the field but not its label",
         [&](SpannedCode& c) {
             // One place is left. The field fits and is stored, but the label pushed after it does
             // not, so the store must have happened when the error is raised at the label.
             for (int16_t i = 0; i + 1 < FLEvaluator::StackCapacity; ++i)
                 c.at(opPushInteger).u32(static_cast<uint32_t>(i));
             selectOn(field(opPushField, amount), a, 41.5)(c);
         },
         {FieldStoreArrayTestAndJump, VariableArrayTestAndJump, LiteralResult}},
        {"a loop on a field's case past its loop limit",
         [&](SpannedCode& c) {
             c.at(opSetLoopLimit).u32(10).at(opPop);
             const uint32_t top = c.here();
             // The variable takes the field's value in every pass and the list holds just that
             // value, so the condition stays true and the limit of 10 ends the loop.
             c.var(opPushField, amount).var(opStoreVariable, a);
             c.num(41.5).at(opMakeArray).u16(FLType::NumberArray).u16(1).at(opInNumberArray);
             const size_t exit = c.forward(opLoopJumpIfFalse);
             c.at(opJump).u32(top);
             c.target(exit);
             c.num(1).at(opEnd);
         },
         {FieldStoreArrayTestAndJump, LiteralResult}},
        {"a loop on a list past its loop limit",
         [&](SpannedCode& c) {
             c.at(opSetLoopLimit).u32(10).at(opPop);
             c.num(0).var(opStoreVariable, a).at(opPop);
             const uint32_t top = c.here();
             // The variable is 0 and the list is 0 and 1, so this condition never fails either;
             // here the subject is a variable and the list has two labels.
             c.var(opPushVariable, a).num(0).num(1).at(opMakeArray).u16(FLType::NumberArray).u16(2);
             c.at(opInNumberArray);
             const size_t exit = c.forward(opLoopJumpIfFalse);
             c.at(opJump).u32(top);
             c.target(exit);
             c.num(1).at(opEnd);
         },
         {VariableArrayTestAndJump, LiteralResult, StoreConstantAndPop}},
        {"a store with nothing to store",
         [&](SpannedCode& c) { c.var(opStoreVariable, a).at(opPop).num(1).at(opEnd); },
         {StoreAndPop, LiteralResult}},
        {"an operator on a constant with a full stack",
         [&](SpannedCode& c) {
             for (int16_t i = 0; i < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             // Keeps the last two constants from making an expression.
             c.at(opNegateNumber);
             // The stack is still full after the negation, which replaces its operand, so pushing
             // the 1 fails before the addition is reached.
             c.num(1).at(opAddNumber).at(opEnd);
         },
         {ConstantOperand}},
        {"constants stored over a number, a currency amount and a text",
         [&](SpannedCode& c) {
             // Each store but the first into a variable finds an earlier value. The second text
             // store is a number over a text, where the kind changes and the fused store cannot
             // just replace an amount.
             c.num(0.5).var(opStoreVariable, a).at(opPop);
             c.at(opPushCurrency).f64(1234).var(opStoreVariable, a).at(opPop);
             c.str(u"x").var(opStoreVariable, t).at(opPop);
             c.num(2).var(opStoreVariable, t).at(opPop);
             c.num(3).var(opStoreVariable, n).at(opPop);
             c.var(opPushVariable, a).at(opEnd);
         },
         {StoreConstantAndPop, StoreAndPop}},
        {"a constant stored over a rounded amount and kept",
         [&](SpannedCode& c) {
             // The field puts its rounded mark into the variable, and the constant written over it
             // must not inherit it. The 7 is stored without a pop, so it stays on the stack and 7
             // + 4 = 11 is the result.
             c.var(opPushField, flagged).var(opStoreVariable, b).at(opPop);
             c.num(4).var(opStoreVariable, b).at(opPop);
             c.num(7).var(opStoreVariable, a).var(opPushVariable, b).at(opAddNumber).at(opEnd);
         },
         {StoreAndPop, StoreConstantAndPop, VariableOperand}},
        {"a constant store with no room for the constant",
         [&](SpannedCode& c) {
             // The stack is full, so the plain push of the 5 fails and the store never runs. The
             // fused store needs no stack place but must leave the variable unwritten too.
             for (int16_t i = 0; i < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             c.num(5).var(opStoreVariable, a).at(opPop).at(opEnd);
         },
         {StoreConstantAndPop}},
        {"a constant store with room for the constant",
         [&](SpannedCode& c) {
             for (int16_t i = 0; i + 1 < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             c.num(5).var(opStoreVariable, a).at(opPop).at(opEnd);
         },
         {StoreConstantAndPop}},
        {"an update with room for one of its two values",
         [&](SpannedCode& c) {
             c.num(0).var(opStoreVariable, a).at(opPop);
             // One place is left: the variable's push fits and the constant's does not, so the
             // error belongs to the second part of the update and the variable keeps its 0.
             for (int16_t i = 0; i + 1 < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             c.var(opPushVariable, a).num(1).at(opAddNumber).var(opStoreVariable, a).at(opPop).at(opEnd);
         },
         {UpdateByConstant + UpdateOperation::Add, StoreConstantAndPop}},
        {"an update with room for its two values",
         [&](SpannedCode& c) {
             c.num(0).var(opStoreVariable, a).at(opPop);
             // Two places are left, enough for both operands, so the update goes through.
             for (int16_t i = 0; i + 2 < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             c.var(opPushVariable, a).num(1).at(opAddNumber).var(opStoreVariable, a).at(opPop).at(opEnd);
         },
         {UpdateByConstant + UpdateOperation::Add, StoreConstantAndPop}},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        SpannedCode code;
        program.write(code);
        const std::vector<uint8_t> bytes = code.bytes();
        // The whole set is compared, so a fusion that appears unexpectedly fails the test just as
        // a missing one does.
        EXPECT_EQ(fusedAlongTheCode(bytes), program.fused);
        // The second evaluation runs with the result's block already in place, the state in which
        // a result may be written straight to it, and with the variables the first one left.
        for (const int evaluations : {1, 2}) {
            const Outcome plain = run(bytes, false, program.nullsToDefaults, program.readStatus, evaluations);
            const Outcome fused = run(bytes, true, program.nullsToDefaults, program.readStatus, evaluations);
            EXPECT_EQ(fused, plain) << evaluations << " evaluations, fused:\n" << fused << "\nplain:\n" << plain;
        }
    }
}

// Crosses every starting state with every operand form and every operator, so that no combination
// of form and fallback goes untested. The statement under test is always a := a op operand
// followed by a read of a.
TEST_F(FLFusedInstructionTest, UpdatesRunAsTheirPartsInEveryFormAndWayOut)
{
    using namespace FLFusedOpcode;
    const void* a = &m_a;
    const void* b = &m_b;
    const void* n = &m_integer;
    const void* e = &m_array;
    // Number and currency operators map to one operation each, so six opcodes share three fused
    // operations; the fused instruction has to keep apart which of the two it stands for.
    const struct {
        FLOpcode arithmetic;
        uint8_t operation;
    } operators[] = {
        {opAddNumber, UpdateOperation::Add},           {opAddCurrency, UpdateOperation::Add},
        {opSubtractNumber, UpdateOperation::Subtract}, {opSubtractCurrency, UpdateOperation::Subtract},
        {opMultiplyNumber, UpdateOperation::Multiply}, {opMultiplyCurrency, UpdateOperation::Multiply},
    };
    // What a, b, n and the array e hold before a := a op (k, b or e[n]):
    // amounts on the fast path, and each way out of it.
    const auto amount = [](SpannedCode& c, double hundredths) { c.at(opPushNumber).f64(hundredths); };
    // The pop is part of the shape: without it the store would leave its value on the stack and
    // the update would not fuse.
    const auto store = [](SpannedCode& c, const void* variable) { c.var(opStoreVariable, variable).at(opPop); };
    const auto values = [&](double left, double right, double element, bool redim) {
        // The numbers are captured by copy since the writer outlives this call; the two helpers
        // are captured by reference, which holds because they live as long as the table of starts.
        return [=, &amount, &store](SpannedCode& c) {
            amount(c, left);
            store(c, a);
            amount(c, right);
            store(c, b);
            c.num(1);
            store(c, n);
            if (redim) {
                // Makes e with two elements and writes element 1, the one n names. Without this
                // step e is never given any elements, which is the last start's case.
                c.num(2).var(opRedim, e).at(opPop);
                c.var(opPushVariable, n);
                amount(c, element);
                c.var(opStoreArrayElement, e).at(opPop);
            }
        };
    };
    const struct {
        const char* name;
        std::function<void(SpannedCode&)> write;
        double constant;
    } starts[] = {
        {"amounts", values(700, 150, 250, true), 250},
        {"a currency amount updated",
         [&](SpannedCode& c) {
             values(700, 150, 250, true)(c);
             // Replaces the number 7 by the same amount as currency, so the update meets a left
             // operand of the other kind.
             c.var(opPushVariable, a).at(opNumberToCurrency);
             store(c, a);
         },
         250},
        {"results that overflow", values(1.5e308, 1.5e308, 1.5e308, true), 1.5e308},
        {"an integer updated",
         [&](SpannedCode& c) {
             values(700, 150, 250, true)(c);
             c.at(opPushInteger).u32(7);
             store(c, a);
         },
         250},
        {"a string updated",
         [&](SpannedCode& c) {
             values(700, 150, 250, true)(c);
             c.string(u"x");
             store(c, a);
         },
         250},
        {"a string operand and subscript",
         [&](SpannedCode& c) {
             // Texts in b and n spoil the operand for the variable form and the subscript for the
             // element form; the constant form is untouched by them and should succeed.
             values(700, 150, 250, true)(c);
             c.string(u"x");
             store(c, b);
             c.string(u"1");
             store(c, n);
         },
         250},
        {"a subscript past the array",
         [&](SpannedCode& c) {
             // The array has two elements, so subscript 3 is the first one past its end.
             values(700, 150, 250, true)(c);
             c.num(3);
             store(c, n);
         },
         250},
        {"no array", values(700, 150, 250, false), 250},
    };
    // The fused opcode is the form's base plus the operation, which is how the expected opcode is
    // computed in the loop below.
    const struct {
        const char* name;
        uint8_t form;
        std::function<void(SpannedCode&, double constant)> push;
    } operands[] = {
        {"by a constant", UpdateByConstant, [&](SpannedCode& c, double constant) { amount(c, constant); }},
        {"by a variable", UpdateByVariable, [&](SpannedCode& c, double) { c.var(opPushVariable, b); }},
        {"by an element", UpdateByElement,
         [&](SpannedCode& c, double) { c.var(opPushVariable, n).var(opVariableElement, e); }},
    };
    for (const auto& start : starts) {
        for (const auto& operand : operands) {
            for (const auto& op : operators) {
                SCOPED_TRACE(std::string(start.name) + ", " + operand.name + ", opcode " + std::to_string(op.arithmetic));
                SpannedCode code;
                start.write(code);
                code.var(opPushVariable, a);
                operand.push(code, start.constant);
                code.at(op.arithmetic).var(opStoreVariable, a).at(opPop);
                code.var(opPushVariable, a).at(opEnd);
                const std::vector<uint8_t> bytes = code.bytes();
                // Only the presence of the update is asked for here, since the starting code
                // contributes fused stores of its own that vary from start to start.
                EXPECT_EQ(fusedAlongTheCode(bytes).count(static_cast<uint8_t>(operand.form + op.operation)), 1u);
                const Outcome plain = run(bytes, false);
                const Outcome fused = run(bytes, true);
                EXPECT_EQ(fused, plain) << "fused:\n" << fused << "\nplain:\n" << plain;
            }
        }
    }
}

// The range stands as a literal in the code, so push and test fuse into one instruction that never
// makes a range value. It must give the pushed range's answer for included and excluded ends,
// reversed bounds, open ends and the tests for above and below.
TEST_F(FLFusedInstructionTest, ValuesTestAgainstLiteralRangesAsThePushedRangeTestsThem)
{
    using namespace FLRangeFlag;
    // The bounds are in units. A value equal to a bound is tried with that bound's flag missing,
    // where being in or out depends on the flag alone: 4 in 4 to 8 with only the upper end
    // included, and 8 with only the lower.
    const struct {
        double value;
        double lower;
        double upper;
        uint8_t flags;
        FLOpcode test;
        bool currency;
        uint32_t status = 0;
    } cases[] = {
        {5, 4, 8, Closed, opInNumberRange, false},
        {4, 4, 8, UpperIncluded, opInNumberRange, false},
        {8, 4, 8, LowerIncluded, opInNumberRange, false},
        {6, 8, 4, LowerIncluded, opInNumberRange, false},
        {3, 0, 5, NoLowerBound | Closed, opInNumberRange, false},
        {9, 5, 0, NoUpperBound | Closed, opAboveNumberRange, false},
        {2, 4, 8, Closed, opBelowNumberRange, false},
        {0.1 + 0.2, 0.3, 1, Closed, opInNumberRange, false},
        {7.5, 7.5, 7.5, Closed, opInCurrencyRange, true},
        // The push refuses a range without bounds.
        {1, 4, 8, NoLowerBound | NoUpperBound, opInNumberRange, false, FormulaError::BadFormulaCode},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        SpannedCode code;
        code.num(row.value);
        if (row.currency)
            code.at(opNumberToCurrency);
        // The multiplication turns units into the hundredths the code holds. Subject, push and
        // test all follow the row's kind, as a currency value is tested by the currency opcodes.
        code.at(row.currency ? opPushCurrencyRange : opPushNumberRange).f64(row.lower * 100).f64(row.upper * 100);
        code.u8(row.flags).at(row.test).at(opEnd);
        const std::vector<uint8_t> bytes = code.bytes();
        EXPECT_EQ(fusedAlongTheCode(bytes), std::set<uint8_t>{FLFusedOpcode::LiteralRangeOperand});
        const Outcome plain = run(bytes, false);
        EXPECT_EQ(run(bytes, true), plain);
        // Holding the plain run to the stated status, after the fused one has been found equal to
        // it, settles both.
        EXPECT_EQ(plain.status, row.status);
    }
    // A string tested against a number range is refused as the parts refuse it.
    SpannedCode text;
    text.string(u"x");
    // The shape fuses although the subject is a text, which shows only at run time. The refusal
    // has to come with the same error and the same values in play.
    text.at(opPushNumberRange).f64(0).f64(100).u8(Closed).at(opInNumberRange).at(opEnd);
    const Outcome refused = run(text.bytes(), false);
    EXPECT_NE(refused.status, 0u);
    EXPECT_EQ(run(text.bytes(), true), refused);
}

// Labels known from the code are tested without making the array. The rows look for places where
// such a shortcut could part from the made array: rounding, NaN, excluded and reversed bounds,
// kinds the fast path does not take, and lists that may not fuse at all.
TEST_F(FLFusedInstructionTest, ValuesTestAgainstConstantArraysAsTheMadeArrayTestsThem)
{
    using namespace FLRangeFlag;
    struct Range {
        double lower;
        double upper;
        uint8_t flags;
    };
    // Pushes the labels, then makes an array whose type and number of elements are operands, then
    // tests the subject below it. Push, array type and test have to agree on number or currency.
    const auto numbers = [](SpannedCode& c, std::initializer_list<double> values, bool currency) {
        for (double value : values)
            c.at(currency ? opPushCurrency : opPushNumber).f64(value * 100);
        c.at(opMakeArray).u16(currency ? FLType::CurrencyArray : FLType::NumberArray);
        c.u16(static_cast<uint16_t>(values.size()));
        c.at(currency ? opInCurrencyArray : opInNumberArray);
    };
    // Each range is pushed with flags of its own, so included, excluded and open ends can be mixed
    // in one array.
    const auto ranges = [](SpannedCode& c, std::initializer_list<Range> values) {
        for (const Range& range : values)
            c.at(opPushNumberRange).f64(range.lower * 100).f64(range.upper * 100).u8(range.flags);
        c.at(opMakeArray).u16(FLType::NumberRangeArray).u16(static_cast<uint16_t>(values.size()));
        c.at(opInNumberRangeArray);
    };
    // The flag says whether ConstantArrayTest is expected, so the rows that must stay plain are
    // checked as strictly as those that fuse.
    const struct {
        const char* name;
        std::function<void(SpannedCode&)> write;
        bool fused;
    } cases[] = {
        {"a number in a list", [&](SpannedCode& c) { c.num(5); numbers(c, {1, 5, 7}, false); }, true},
        {"a number not in a list", [&](SpannedCode& c) { c.num(4); numbers(c, {1, 5, 7}, false); }, true},
        {"a sum in a list once rounded", [&](SpannedCode& c) {
             c.num(0.1).num(0.2).at(opAddNumber);
             numbers(c, {0.3}, false);
         }, true},
        {"currency in a list", [&](SpannedCode& c) {
             c.num(2.5).at(opNumberToCurrency);
             numbers(c, {1, 2.5}, true);
         }, true},
        {"a number in ranges", [&](SpannedCode& c) {
             c.num(6);
             ranges(c, {{1, 3, Closed}, {8, 4, Closed}});
         }, true},
        {"a number on an excluded bound and past open ranges", [&](SpannedCode& c) {
             // The 8 is the first range's excluded end, and the other two, up to 2 and from 9 on,
             // lie on either side of it, so it is in none of them.
             c.num(8);
             ranges(c, {{4, 8, LowerIncluded}, {0, 2, NoLowerBound | Closed}, {9, 0, NoUpperBound | Closed}});
         }, true},
        {"a number matching the last of a list", [&](SpannedCode& c) { c.num(7); numbers(c, {1, 5, 7}, false); }, true},
        {"a number on the bounds of reversed ranges", [&](SpannedCode& c) {
             c.num(4);
             ranges(c, {{8, 4, LowerIncluded}, {4, 2, UpperIncluded}});
         }, true},
        {"a number on an included bound of a reversed range", [&](SpannedCode& c) {
             c.num(8);
             ranges(c, {{8, 4, UpperIncluded}});
         }, true},
        {"a number below an open range's excluded bound", [&](SpannedCode& c) {
             c.num(-3);
             ranges(c, {{-3, 0, NoUpperBound}, {0, -3, NoLowerBound}});
         }, true},
        {"not a number in a list", [&](SpannedCode& c) {
             c.at(opPushNumber).f64(std::nan(""));
             numbers(c, {1}, false);
         }, true},
        {"not a number in ranges with excluded bounds", [&](SpannedCode& c) {
             // Comparisons with NaN are all false. A test written as "not at or below the bound"
             // would let NaN in, and one written as "above the bound" keeps it out, so the fused
             // test has to be phrased as the made array's is.
             c.at(opPushNumber).f64(std::nan(""));
             ranges(c, {{3, 0, NoUpperBound}, {0, 3, NoLowerBound}});
         }, true},
        {"not a number in a closed range", [&](SpannedCode& c) {
             c.at(opPushNumber).f64(std::nan(""));
             ranges(c, {{1, 2, Closed}});
         }, true},
        {"a number above an excluded bound that is not a number", [&](SpannedCode& c) {
             c.num(1);
             // Here it is the bound that is NaN and the subject an ordinary number, so the same
             // question arises from the other side.
             c.at(opPushNumberRange).f64(std::nan("")).f64(100).u8(UpperIncluded);
             c.at(opMakeArray).u16(FLType::NumberRangeArray).u16(1).at(opInNumberRangeArray);
         }, true},
        {"a number below an excluded bound that is not a number", [&](SpannedCode& c) {
             c.num(3);
             c.at(opPushNumberRange).f64(200).f64(std::nan("")).u8(LowerIncluded);
             c.at(opMakeArray).u16(FLType::NumberRangeArray).u16(1).at(opInNumberRangeArray);
         }, true},
        {"an amount with digits past the fifteenth against ranges", [&](SpannedCode& c) {
             c.num(0.1).num(0.2).at(opAddNumber);
             ranges(c, {{0, 0.3, LowerIncluded}, {0.3, 1, UpperIncluded}});
         }, true},
        {"an integer, left to the parts", [&](SpannedCode& c) {
             // The subject has integer kind, which fusing cannot see from the instructions; the
             // fused test has to pass it on to the parts.
             c.at(opPushInteger).u32(5);
             numbers(c, {5}, false);
         }, true},
        {"a string, refused as the parts refuse it", [&](SpannedCode& c) {
             c.string(u"5");
             numbers(c, {5}, false);
         }, true},
        {"a range without bounds, refused by its push", [&](SpannedCode& c) {
             // The push of a range with neither bound raises an error, so fusing it away would
             // lose that error.
             c.num(1);
             ranges(c, {{0, 0, NoLowerBound | NoUpperBound}});
         }, false},
        {"a list the array's type does not take", [&](SpannedCode& c) {
             // A number is pushed for a currency array, which the array's type does not accept, so
             // the run is left as it stands.
             c.num(1).num(1).at(opMakeArray).u16(FLType::CurrencyArray).u16(1).at(opInCurrencyArray);
         }, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        SpannedCode code;
        row.write(code);
        code.at(opEnd);
        const std::vector<uint8_t> bytes = code.bytes();
        EXPECT_EQ(fusedAlongTheCode(bytes).count(FLFusedOpcode::ConstantArrayTest), row.fused ? 1u : 0u);
        const Outcome plain = run(bytes, false);
        EXPECT_EQ(run(bytes, true), plain);
    }
    // Stated, not only compared: 5 is in [1, 5, 7], 4 is not.
    for (const auto& [value, expected] : {std::pair{5.0, true}, std::pair{4.0, false}}) {
        SpannedCode code;
        code.num(value);
        numbers(code, {1, 5, 7}, false);
        code.at(opEnd);
        const Outcome outcome = run(code.bytes(), true);
        ASSERT_EQ(outcome.status, 0u);
        // A Boolean result takes two bytes with the answer in the first, so 5 gives 1, 0 and 4
        // gives 0, 0.
        EXPECT_EQ(outcome.resultBlock, (std::vector<uint8_t>{static_cast<uint8_t>(expected), 0}));
    }
}

// Concentrates on the subject instead of the labels. An amount is rounded before it is compared,
// and a shortcut that skips the rounding for some amounts must pick exactly those it would not
// change.
TEST_F(FLFusedInstructionTest, SelectsOnAmountsThatRoundOrNotTestAsTheirPartsTestThem)
{
    // select v case first: 1 case 2, 3: 2 case 4 to 8: 3 default: 4, v an
    // amount in hundredths: amounts the comparison leaves, amounts it
    // rounds (onto a label or not) and amounts it cannot round.
    const double amounts[] = {
        0.0, -0.0, 100.0, 100.0 / 97 * 97, 299.99999999999997, 800.0000000000001, 99999999999999.95,
        123456789012345.67, 999999999999999.0, 1e15 + 1, 9.3e18, 1e300, 4.9e-324, -250.0,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan(""),
    };
    for (const double amount : amounts) {
        // The second label is the amount itself, turned into units and back, so that the first
        // case is tried with a label at or right beside the subject. NaN still matches nothing.
        for (const double first : {1.0, amount / 100}) {
            SCOPED_TRACE(std::to_string(amount) + " first case " + std::to_string(first));
            SpannedCode code;
            std::vector<size_t> toEnd;
            const auto next = [&](double result) {
                const size_t otherwise = code.forward(opJumpIfFalse);
                code.num(result);
                toEnd.push_back(code.forward(opJump));
                code.target(otherwise);
            };
            // The amount is pushed as raw hundredths, so no conversion from units disturbs its
            // last digits before the test.
            code.at(opPushNumber).f64(amount).var(opStoreVariable, &m_a);
            code.num(first).at(opMakeArray).u16(FLType::NumberArray).u16(1).at(opInNumberArray);
            next(1);
            code.var(opPushVariable, &m_a).num(2).num(3).at(opMakeArray).u16(FLType::NumberArray).u16(2);
            code.at(opInNumberArray);
            next(2);
            code.var(opPushVariable, &m_a).at(opPushNumberRange).f64(400).f64(800).u8(FLRangeFlag::Closed);
            code.at(opMakeArray).u16(FLType::NumberRangeArray).u16(1).at(opInNumberRangeArray);
            next(3);
            code.num(4);
            for (size_t at : toEnd)
                code.target(at);
            code.at(opEnd);
            const std::vector<uint8_t> bytes = code.bytes();
            EXPECT_EQ(fusedAlongTheCode(bytes),
                      (std::set<uint8_t>{FLFusedOpcode::ConstantArrayTestAndJump,
                                         FLFusedOpcode::VariableArrayTestAndJump, FLFusedOpcode::LiteralResult}));
            const Outcome plain = run(bytes, false);
            // None of these amounts is an error, not even NaN or an infinity; without this check
            // two equal failures would pass unnoticed.
            EXPECT_EQ(plain.status, 0u);
            const Outcome fused = run(bytes, true);
            EXPECT_EQ(fused, plain) << "fused:\n" << fused << "\nplain:\n" << plain;
        }
    }
}

// One fused test can go on through the cases after it when they test the same variable. The rows
// check how far each such chain reaches and that the outcome stays that of the plain tests
// wherever a chain matches, ends or runs out of stack.
TEST_F(FLFusedInstructionTest, SelectsTestTheirLaterCasesAsTheirPartsTestThem)
{
    // select `subject` case ...: k for the kth case, default: 0, the value
    // kept in a, as the compiler writes it; a case tests a list of amounts
    // or of ranges from each label to half a unit above it, on a unless it
    // names another variable, and leaves by `jump`. The code writes a and
    // b first, as an earlier select would, so that the store lends their
    // records to the fused instructions.
    struct Case {
        // A label stands for itself in a list, and in a range case for the range from it to half a
        // unit above: 41 covers 41 to 41.5 and so holds the field's 41.5.
        std::vector<double> labels;
        bool ranges = false;
        // Null means the variable the select stores to. Another variable breaks the chain, since
        // the value being carried along is not the one that case tests.
        const void* variable = nullptr;
        FLOpcode jump = opJumpIfFalse;
    };
    const void* a = &m_a;
    const auto field = [this](SpannedCode& c) { c.var(opPushField, m_amount); };
    const auto constant = [](SpannedCode& c) { c.num(41.5); };
    const auto fill = [](int16_t free) {
        // Leaves exactly the given number of places free. With three, the subject and the first
        // label fit, but the second case's variable and its four labels need five.
        return [free](SpannedCode& c) {
            for (int16_t i = 0; i + free < FLEvaluator::StackCapacity; ++i)
                c.at(opPushInteger).u32(static_cast<uint32_t>(i));
        };
    };
    const auto nothing = [](SpannedCode&) {};
    // Leaves a one-element array of ranges below the subject, for the rows whose code has no end
    // instruction.
    const auto rangeArray = [](SpannedCode& c) {
        c.at(opPushNumberRange).f64(100).f64(200).u8(FLRangeFlag::Closed);
        c.at(opMakeArray).u16(FLType::NumberRangeArray).u16(1);
    };
    // Cases 1 to `count`, the kth with the label k, but `holding` with 41.5.
    const auto numbered = [](size_t count, size_t holding) {
        std::vector<Case> cases;
        for (size_t k = 1; k <= count; ++k)
            cases.push_back({{k == holding ? 41.5 : static_cast<double>(k)}});
        return cases;
    };
    // The later cases each case's instruction tests: as many as follow it,
    // up to the most one instruction tests.
    const auto chainsOf = [](size_t count) {
        // Cases near the start are followed by more than one instruction can take, so they all
        // have the maximum; then the number falls by one for each case, down to 0 for the last.
        std::vector<size_t> chains;
        for (size_t k = 1; k <= count; ++k)
            chains.push_back(std::min(count - k, FLFusedInstruction::MaxLaterCases));
        return chains;
    };
    // Eight cases more than the longest chain, so that the first instruction cannot reach the last
    // cases and another one has to take over.
    const size_t manyCases = FLFusedInstruction::MaxLaterCases + 8;
    // For a constant subject the first number is 0, because the first case then is a constant
    // array test, which is not one of the two opcodes the check below asks for chains.
    const struct {
        const char* name;
        std::function<void(SpannedCode&)> before;
        std::function<void(SpannedCode&)> subject;
        std::vector<Case> cases;
        // The later cases of the instruction at each case's start.
        std::vector<size_t> chains;
        // Without a default and an end, the last case's test goes past the
        // end of the code.
        bool ends = true;
        bool written = true;
    } rows[] = {
        {"a field in the first case", nothing, field, {{{41.5}}, {{2, 3}}, {{4}, true}}, {2, 1, 0}},
        {"a field in the second case", nothing, field, {{{1}}, {{2, 41.5}}, {{4}, true}}, {2, 1, 0}},
        {"a field in the last case's range", nothing, field, {{{1}}, {{2, 3}}, {{4, 41}, true}}, {2, 1, 0}},
        {"a field in no case", nothing, field, {{{1}}, {{2, 3}}, {{4}, true}}, {2, 1, 0}},
        {"a constant in the third case", nothing, constant, {{{1}}, {{2}}, {{41.5}}, {{4}}}, {0, 2, 1, 0}},
        {"a constant in no case", nothing, constant, {{{1}}, {{2}}, {{3}}, {{4}}}, {0, 2, 1, 0}},
        {"a field past a case on another variable", nothing, field, {{{1}}, {{2}, false, &m_b}, {{41.5}}},
         {0, 0, 0}},
        {"a field past a case that counts a loop pass", nothing, field,
         {{{1}}, {{2}, false, nullptr, opLoopJumpIfFalse}, {{41.5}}}, {0, 1, 0}},
        {"a field with room for the first case's labels only", fill(3), field,
         {{{1}}, {{2, 3, 4, 41.5}}, {{41.5}}}, {2, 1, 0}},
        {"a field with room for the second case's labels only", fill(4), field,
         {{{1}}, {{2, 3}}, {{3, 4, 5, 41.5}}}, {2, 1, 0}},
        {"a field in a case past the most one instruction tests", nothing, field, numbered(manyCases, manyCases - 1),
         chainsOf(manyCases)},
        {"a field in a case within the most one instruction tests", nothing, field, numbered(manyCases, 20),
         chainsOf(manyCases)},
        {"a field in the last case, past the end of the code", rangeArray, field, {{{1}}, {{41.5}}}, {1, 0}, false},
        {"a field in no case, past the end of the code", rangeArray, field, {{{1}}, {{2}}}, {1, 0}, false},
        {"a field in the third case, kept in a variable not written before", nothing, field,
         {{{1}}, {{2}}, {{41.5}}}, {2, 1, 0}, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SpannedCode code;
        if (row.written) {
            for (const void* variable : {a, static_cast<const void*>(&m_b)})
                code.num(0).var(opStoreVariable, variable).at(opPop);
        }
        row.before(code);
        std::vector<uint32_t> starts;
        std::vector<size_t> toEnd;
        // Taken after the code that comes before the select, so the first start is the subject's
        // push and each later one is the push of the case's variable.
        starts.push_back(code.here());
        row.subject(code);
        code.var(opStoreVariable, a);
        for (size_t k = 0; k < row.cases.size(); ++k) {
            const Case& written = row.cases[k];
            // The first case uses the value that the store left on the stack; the others push
            // theirs.
            if (k > 0) {
                starts.push_back(code.here());
                code.var(opPushVariable, written.variable ? written.variable : a);
            }
            for (const double label : written.labels) {
                // The bounds are written in hundredths, so the added 50 is half a unit.
                if (written.ranges)
                    code.at(opPushNumberRange).f64(label * 100).f64(label * 100 + 50).u8(FLRangeFlag::Closed);
                else
                    code.num(label);
            }
            code.at(opMakeArray).u16(written.ranges ? FLType::NumberRangeArray : FLType::NumberArray);
            code.u16(static_cast<uint16_t>(written.labels.size()));
            code.at(written.ranges ? opInNumberRangeArray : opInNumberArray);
            const size_t otherwise = code.forward(written.jump);
            code.num(static_cast<double>(k + 1));
            toEnd.push_back(code.forward(opJump));
            code.target(otherwise);
        }
        if (row.ends)
            code.num(0);
        // Without an end instruction these jumps, and the last case's failed test, lead to the
        // position just after the last byte of the code.
        for (const size_t at : toEnd)
            code.target(at);
        if (row.ends)
            code.at(opEnd);
        const std::vector<uint8_t> bytes = code.bytes();
        FLDecodedCode decoded(bytes);
        std::vector<size_t> chains;
        // Looks at the decoded form itself, as the outcome alone would not tell whether a chain
        // was used. A start with no instruction, or with another opcode, counts as 0.
        for (const uint32_t start : starts) {
            const FLInstruction* run = nullptr;
            ASSERT_EQ(decoded.runInstructionAt(start, run), 0u);
            const bool tests = run && (run->opcode == FLFusedOpcode::FieldStoreArrayTestAndJump ||
                                       run->opcode == FLFusedOpcode::VariableArrayTestAndJump);
            chains.push_back(tests ? static_cast<const FLFusedInstruction&>(*run).laterCases.size() : 0);
        }
        EXPECT_EQ(chains, row.chains);
        const Outcome plain = run(bytes, false);
        const Outcome fused = run(bytes, true);
        EXPECT_EQ(fused, plain) << "fused:\n" << fused << "\nplain:\n" << plain;
    }
}

// The two literal pushes and the call fuse into one choice, so the literal not chosen is never
// made. What has to stay is everything the plain pushes would have done: their need for room, the
// refusal of a wrong condition and the cleared members of the result.
TEST_F(FLFusedInstructionTest, IIfChoosesBetweenTwoLiteralsAsItsPushesAndCallChoose)
{
    using Write = std::function<void(SpannedCode&)>;
    // Every literal kind a push makes, each pair as IIf's second and third
    // arguments; the texts one within a short string's buffer and one past it.
    const struct {
        const char* name;
        Write first;
        Write second;
    } pairs[] = {
        {"numbers", [](SpannedCode& c) { c.num(2.5); }, [](SpannedCode& c) { c.num(-0.001); }},
        {"currency and zero", [](SpannedCode& c) { c.at(opPushCurrency).f64(1234); },
         [](SpannedCode& c) { c.at(opPushZero).ref(nullptr); }},
        {"integers", [](SpannedCode& c) { c.at(opPushInteger).u32(static_cast<uint32_t>(-7)); },
         [](SpannedCode& c) { c.at(opPushInteger).u32(40000); }},
        {"booleans", [](SpannedCode& c) { c.at(opPushBoolean).u8(0); },
         [](SpannedCode& c) { c.at(opPushBoolean).u8(1); }},
        {"a date and a time", [](SpannedCode& c) { c.at(opPushDate).u32(45000); },
         [](SpannedCode& c) { c.at(opPushTime).u32(3600); }},
        {"a date-time and a null one",
         [](SpannedCode& c) { c.at(opPushDateTime).u32(45000).u32(7200); },
         [](SpannedCode& c) { c.at(opPushDateTime).u32(FLNullDateTimeWord).u32(FLNullDateTimeWord); }},
        {"texts", [](SpannedCode& c) { c.str(u"large"); },
         [](SpannedCode& c) { c.str(u"small, in more words than a short text holds"); }},
        {"a text and a number", [](SpannedCode& c) { c.str(u""); }, [](SpannedCode& c) { c.num(1e300); }},
    };
    // The condition, and what stands below it. A comparison's Boolean
    // keeps its left operand's amount in the record it reuses, which the
    // choice must clear.
    const struct {
        const char* name;
        Write write;
        uint32_t status = 0;
    } conditions[] = {
        {"true", [](SpannedCode& c) { c.at(opPushBoolean).u8(1); }},
        {"false", [](SpannedCode& c) { c.at(opPushBoolean).u8(0); }},
        {"a comparison that holds", [](SpannedCode& c) { c.num(5).num(3).at(opGreaterNumber); }},
        {"a comparison that fails", [](SpannedCode& c) { c.num(5).num(3).at(opLessNumber); }},
        {"a number", [](SpannedCode& c) { c.num(1); }, FormulaError::BadFormulaCode},
        {"none", [](SpannedCode&) {}, FormulaError::BadFormulaCode},
        {"true, with room for both pushes",
         [](SpannedCode& c) {
             // Filling, condition and the two literals come to exactly the stack's capacity.
             for (int16_t i = 0; i + 3 < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             c.at(opPushBoolean).u8(1);
         },
         // The end refuses the values left below the result.
         FormulaError::BadFormulaCode},
        {"true, with room for one push",
         [](SpannedCode& c) {
             // One value more than in the row above, so the second literal's push fails, although
             // a choice made in place would need no room at all.
             for (int16_t i = 0; i + 2 < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             c.at(opPushBoolean).u8(1);
         },
         FormulaError::TooComplex},
    };
    for (const auto& condition : conditions) {
        for (const auto& pair : pairs) {
            SCOPED_TRACE(std::string(condition.name) + ", " + pair.name);
            // The choice stored, so that its record's every field and span
            // shows in the variable, and the formula's result.
            SpannedCode code;
            condition.write(code);
            pair.first(code);
            pair.second(code);
            // The call's second operand, 3, is its number of arguments: the condition and the two
            // literals.
            code.at(opCall).u16(83).u16(3).u8(0).ref(nullptr);
            // The same text variable takes the choice whatever its kind, so every pair is also
            // tried against a variable of one fixed type.
            code.var(opStoreVariable, &m_text).at(opEnd);
            const std::vector<uint8_t> bytes = code.bytes();
            EXPECT_EQ(fusedAlongTheCode(bytes).count(FLFusedOpcode::ChooseLiteral), 1u);
            const Outcome plain = run(bytes, false);
            EXPECT_EQ(plain.status, condition.status);
            const Outcome fused = run(bytes, true);
            EXPECT_EQ(fused, plain) << "fused:\n" << fused << "\nplain:\n" << plain;
        }
    }
    // Stated, not only compared: the second argument for true, the third
    // for false, with the call's span.
    for (const bool holds : {true, false}) {
        SpannedCode code;
        code.at(opPushBoolean).u8(holds ? 1 : 0).str(u"large").str(u"small");
        code.at(opCall).u16(83).u16(3).u8(0).ref(nullptr);
        code.var(opStoreVariable, &m_text).at(opEnd);
        const Outcome outcome = run(code.bytes(), true);
        ASSERT_EQ(outcome.status, 0u);
        // Index 2 is the text variable, by the order in which run lists them.
        const std::string& chosen = outcome.variables[2];
        EXPECT_NE(chosen.find(holds ? "\"large\"" : "\"small\""), std::string::npos) << chosen;
        // The call is the fourth instruction, so its span is 5 * 4 - 4 = 16 to 20: the chosen
        // value bears the call's span and not that of its own push.
        EXPECT_NE(chosen.find("span 16-20"), std::string::npos) << chosen;
    }
}

// The label under test is in the third case, reached only through the chain of the second. The
// fourth case takes 4 and 8, so a bound the third case excludes gives 4 and not the default.
TEST_F(FLFusedInstructionTest, LaterCasesTestEveryKindOfLabelAsTheirArraysTestIt)
{
    using namespace FLRangeFlag;
    // select v case 1: 1 case 2: 2 case `label`: 3 case 4, 8: 4 default: 0,
    // the third case tested by the second's instruction, on values at and
    // around the labels' bounds, NaN and the infinities among them.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // Each row writes one label or one list of labels; whether they are ranges and how many there
    // are goes into the array made from them.
    const struct {
        const char* name;
        std::function<void(SpannedCode&)> label;
        bool ranges = true;
        uint16_t count = 1;
    } labels[] = {
        {"4 to 8", [](SpannedCode& c) { c.at(opPushNumberRange).f64(400).f64(800).u8(Closed); }},
        {"4 to_ 8", [](SpannedCode& c) { c.at(opPushNumberRange).f64(400).f64(800).u8(LowerIncluded); }},
        {"4 _to 8", [](SpannedCode& c) { c.at(opPushNumberRange).f64(400).f64(800).u8(UpperIncluded); }},
        {"4 _to_ 8", [](SpannedCode& c) { c.at(opPushNumberRange).f64(400).f64(800).u8(0); }},
        {"8 to 4", [](SpannedCode& c) { c.at(opPushNumberRange).f64(800).f64(400).u8(LowerIncluded); }},
        {"upto 8", [](SpannedCode& c) { c.at(opPushNumberRange).f64(0).f64(800).u8(NoLowerBound | UpperIncluded); }},
        {"upto_ 8", [](SpannedCode& c) { c.at(opPushNumberRange).f64(0).f64(800).u8(NoLowerBound); }},
        {"upfrom 4", [](SpannedCode& c) { c.at(opPushNumberRange).f64(400).f64(0).u8(NoUpperBound | LowerIncluded); }},
        {"upfrom_ 4", [](SpannedCode& c) { c.at(opPushNumberRange).f64(400).f64(0).u8(NoUpperBound); }},
        {"NaN to 8", [nan](SpannedCode& c) { c.at(opPushNumberRange).f64(nan).f64(800).u8(Closed); }},
        {"NaN _to 8", [nan](SpannedCode& c) { c.at(opPushNumberRange).f64(nan).f64(800).u8(UpperIncluded); }},
        {"4 to_ infinity", [inf](SpannedCode& c) { c.at(opPushNumberRange).f64(400).f64(inf).u8(LowerIncluded); }},
        {"NaN", [nan](SpannedCode& c) { c.at(opPushNumber).f64(nan); }, false},
        {"-infinity, 0.1 + 0.2", [inf](SpannedCode& c) { c.at(opPushNumber).f64(-inf).num(0.3000000000000000444); },
         false, 2},
    };
    // These are hundredths. With 4 _to 8, the value 400 misses the excluded lower end and gives
    // case 4, while 800 is included and gives case 3; with 4 to_ 8 it is the other way round. 399,
    // 799 and 850 lie just off the bounds.
    const double values[] = {nan, -inf, -100, 0, 30.000000000000004, 399, 400, 425, 799, 800, 850, inf, 1e300};
    for (const auto& label : labels) {
        for (const double value : values) {
            SCOPED_TRACE(std::string(label.name) + " holding " + std::to_string(value));
            SpannedCode code;
            std::vector<size_t> toEnd;
            const auto next = [&](double result) {
                const size_t otherwise = code.forward(opJumpIfFalse);
                code.num(result);
                toEnd.push_back(code.forward(opJump));
                code.target(otherwise);
            };
            // Writes the variable once before the select, so that the fused tests find a record of
            // it already there.
            code.num(0).var(opStoreVariable, &m_a).at(opPop);
            code.at(opPushNumber).f64(value).var(opStoreVariable, &m_a);
            code.num(1).at(opMakeArray).u16(FLType::NumberArray).u16(1).at(opInNumberArray);
            next(1);
            // The offset of the second case's push, where the chain under test has to begin.
            const size_t second = code.here();
            code.var(opPushVariable, &m_a).num(2).at(opMakeArray).u16(FLType::NumberArray).u16(1);
            code.at(opInNumberArray);
            next(2);
            code.var(opPushVariable, &m_a);
            label.label(code);
            code.at(opMakeArray).u16(label.ranges ? FLType::NumberRangeArray : FLType::NumberArray).u16(label.count);
            code.at(label.ranges ? opInNumberRangeArray : opInNumberArray);
            next(3);
            code.var(opPushVariable, &m_a).num(4).num(8).at(opMakeArray).u16(FLType::NumberArray).u16(2);
            code.at(opInNumberArray);
            next(4);
            code.num(0);
            for (const size_t at : toEnd)
                code.target(at);
            code.at(opEnd);
            const std::vector<uint8_t> bytes = code.bytes();
            FLDecodedCode decoded(bytes);
            const FLInstruction* tests = nullptr;
            ASSERT_EQ(decoded.runInstructionAt(static_cast<uint32_t>(second), tests), 0u);
            ASSERT_EQ(tests->opcode, FLFusedOpcode::VariableArrayTestAndJump);
            // Two later cases, the label's and the one with 4 and 8. If the label had broken the
            // chain, the comparison below would test only the plain parts.
            EXPECT_EQ(static_cast<const FLFusedInstruction&>(*tests).laterCases.size(), 2u);
            const Outcome plain = run(bytes, false);
            // Odd labels and subjects are values like others here, so each program has to succeed.
            EXPECT_EQ(plain.status, 0u);
            const Outcome fused = run(bytes, true);
            EXPECT_EQ(fused, plain) << "fused:\n" << fused << "\nplain:\n" << plain;
        }
    }
}

// A literal whose next step is the end can be stored as the result at once. Every literal kind is
// combined with each way to the end and each state of the stack below it, as the end also refuses
// values left over and the push still needs its room.
TEST_F(FLFusedInstructionTest, LiteralsThatEndTheCodeEndItAsTheirPushAndTheEndDo)
{
    using Write = std::function<void(SpannedCode&)>;
    // Every literal kind a push makes; texts within a short string's buffer
    // and past it.
    const Write literals[] = {
        [](SpannedCode& c) { c.num(2.5); },
        [](SpannedCode& c) { c.at(opPushCurrency).f64(1234); },
        [](SpannedCode& c) { c.at(opPushZero).ref(nullptr); },
        [](SpannedCode& c) { c.at(opPushInteger).u32(static_cast<uint32_t>(-7)); },
        [](SpannedCode& c) { c.at(opPushBoolean).u8(1); },
        [](SpannedCode& c) { c.at(opPushDate).u32(45000); },
        [](SpannedCode& c) { c.at(opPushTime).u32(3600); },
        [](SpannedCode& c) { c.at(opPushDateTime).u32(45000).u32(7200); },
        [](SpannedCode& c) { c.str(u""); },
        [](SpannedCode& c) { c.str(u"few"); },
        [](SpannedCode& c) { c.str(u"many, in more words than a short text holds"); },
    };
    // How the literal reaches the end, and whether that fuses.
    const struct {
        const char* name;
        std::function<void(SpannedCode&, const Write&)> write;
        bool fuses;
    } endings[] = {
        {"straight", [](SpannedCode& c, const Write& literal) { literal(c); c.at(opEnd); }, true},
        {"by a jump",
         [](SpannedCode& c, const Write& literal) {
             // The pop and end that follow are skipped, so the literal's parts do not lie side by
             // side in the code.
             literal(c);
             const size_t end = c.forward(opJump);
             c.at(opPop).at(opEnd);
             c.target(end);
             c.at(opEnd);
         },
         true},
        {"by the other jump",
         [](SpannedCode& c, const Write& literal) {
             literal(c);
             const size_t end = c.forward(opJumpAlso);
             c.target(end);
             c.at(opEnd);
         },
         true},
        {"by a jump to another instruction",
         [](SpannedCode& c, const Write& literal) {
             literal(c);
             // The jump leads to a negation, so the literal is not the result yet and must not be
             // stored as one.
             const size_t negation = c.forward(opJump);
             c.at(opPop).at(opEnd);
             c.target(negation);
             c.at(opNegateNumber).at(opEnd);
         },
         false},
        {"by a jump back that no loop pass counts",
         [](SpannedCode& c, const Write& literal) {
             const size_t over = c.forward(opJump);
             // The end lies before the literal, so reaching it takes a jump backwards, which is
             // subject to the rule on jumps that no loop pass counts and therefore stays plain.
             const uint32_t end = c.here();
             c.at(opEnd);
             c.target(over);
             literal(c);
             c.at(opJump).u32(end);
         },
         false},
        {"by a jump past the end of the code",
         [](SpannedCode& c, const Write& literal) {
             literal(c);
             // The target is the position after the last instruction, where there is no end to
             // fuse with.
             const size_t past = c.forward(opJump);
             c.at(opEnd);
             c.target(past);
         },
         false},
    };
    // What stands below the literal. A full stack is tried with a number
    // and a text alone, its values in play costing a lot to list.
    const struct {
        const char* name;
        Write write;
        bool everyLiteral = true;
    } belows[] = {
        {"nothing", [](SpannedCode&) {}},
        // The end refuses it, with the literal in play.
        {"a value", [](SpannedCode& c) { c.num(9); }},
        {"room for the literal", [](SpannedCode& c) {
             // Leaves one place, which the literal takes; the end then finds the other values
             // below it.
             for (int16_t i = 0; i + 1 < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
         }, false},
        // The push fails.
        {"no room", [](SpannedCode& c) {
             for (int16_t i = 0; i < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
         }, false},
    };
    for (const auto& below : belows) {
        for (const auto& ending : endings) {
            for (size_t k = 0; k < std::size(literals); ++k) {
                // Literals 0 and 9 are the number 2.5 and the text "few".
                if (!below.everyLiteral && k != 0 && k != 9)
                    continue;
                SCOPED_TRACE(std::string(below.name) + ", " + ending.name + ", literal " + std::to_string(k));
                SpannedCode code;
                below.write(code);
                ending.write(code, literals[k]);
                const std::vector<uint8_t> bytes = code.bytes();
                EXPECT_EQ(fusedAlongTheCode(bytes).count(FLFusedOpcode::LiteralResult), ending.fuses ? 1u : 0u);
                // The second evaluation finds the block left by the first, which a literal may be
                // written into directly; the first has to make it.
                for (const int evaluations : {1, 2}) {
                    const Outcome plain = run(bytes, false, false, 0, evaluations);
                    const Outcome fused = run(bytes, true, false, 0, evaluations);
                    EXPECT_EQ(fused, plain) << evaluations << " evaluations, fused:\n" << fused << "\nplain:\n" << plain;
                }
            }
        }
    }
    // Stated, not only compared: the text, and the end's span on the error
    // of a value left below it.
    SpannedCode few;
    // Instruction 1 is the text and 2 the jump over the unused number and end.
    const size_t end = few.str(u"few").forward(opJump);
    few.num(1).at(opEnd);
    few.target(end);
    few.at(opEnd);
    const Outcome text = run(few.bytes(), true);
    ASSERT_EQ(text.status, 0u);
    // Three UTF-16 units, low byte first, and the two-byte terminator make eight bytes.
    EXPECT_EQ(text.resultBlock, (std::vector<uint8_t>{'f', 0, 'e', 0, 'w', 0, 0, 0}));
    SpannedCode left;
    // The 9 is left below the result. The refusal is the end's, whose span starts at 5 * 3 - 4 =
    // 11, and not the literal's.
    left.num(9).str(u"few").at(opEnd);
    const Outcome refused = run(left.bytes(), true);
    EXPECT_EQ(refused.status, FormulaError::BadFormulaCode);
    EXPECT_EQ(refused.errorStart, 11u) << "the third instruction";
}

// If IsNull (f) then k else k gives k without reading f, a database field
// of the current record, once the result goes straight to its slot; any
// other shape, or a run that cannot store it so, runs the test as it is.
TEST_F(FLFusedInstructionTest, ANullTestWhoseBranchesGiveOneLiteralGivesItWithoutTheRead)
{
    using Write = std::function<void(SpannedCode&)>;
    const void* amount = m_amount;
    const void* missing = m_null;
    const void* formula = m_definition;
    // if `test` (f) then `whenNull` else `otherwise`, each branch ending
    // at the one end.
    const auto choice = [](FLOpcode test, const void* field, const Write& whenNull, const Write& otherwise) {
        // The arguments are copied into the writer, as it runs after this call has returned. The
        // true branch jumps over the other one to a single end, which both share.
        return [=](SpannedCode& c) {
            c.var(test, field);
            const size_t elseAt = c.forward(opJumpIfFalse);
            whenNull(c);
            const size_t endAt = c.forward(opJump);
            c.target(elseAt);
            otherwise(c);
            c.target(endAt);
            c.at(opEnd);
        };
    };
    const auto number = [](double units) { return [units](SpannedCode& c) { c.num(units); }; };
    const auto currency = [](double units) {
        return [units](SpannedCode& c) { c.at(opPushCurrency).f64(units * 100.0); };
    };
    const auto text = [](const char16_t* words) { return [words](SpannedCode& c) { c.str(words); }; };
    // The flag says whether the read may be left out. Rows that do not fold change one condition
    // each: the literals, the record read, the kind of field, the end or the stack.
    const struct {
        const char* name;
        Write write;
        bool folds;
    } programs[] = {
        {"a number, of a field with a value", choice(opIsNull, amount, number(2), number(2)), true},
        {"a number, of a null field", choice(opIsNull, missing, number(2), number(2)), true},
        {"a text", choice(opIsNull, amount, text(u"few"), text(u"few")), true},
        {"two numbers", choice(opIsNull, amount, number(2), number(3)), false},
        {"two texts", choice(opIsNull, amount, text(u"few"), text(u"fee")), false},
        {"a number and a currency amount", choice(opIsNull, amount, number(2), currency(2)), false},
        {"zero and minus zero", choice(opIsNull, amount, number(0), number(-0.0)), false},
        {"the record before's field", choice(opPreviousIsNull, amount, number(2), number(2)), false},
        {"the record after's field", choice(opNextIsNull, amount, number(2), number(2)), false},
        {"a formula field", choice(opIsNull, formula, number(2), number(2)), false},
        {"branches with ends of their own",
         [&](SpannedCode& c) {
             c.var(opIsNull, amount);
             const size_t elseAt = c.forward(opJumpIfFalse);
             c.num(2).at(opEnd);
             c.target(elseAt);
             c.num(2).at(opEnd);
         },
         false},
        {"a value below the result",
         [&](SpannedCode& c) {
             c.num(1);
             choice(opIsNull, amount, number(2), number(2))(c);
         },
         false},
        {"a full stack",
         [&](SpannedCode& c) {
             for (int16_t i = 0; i < FLEvaluator::StackCapacity; ++i)
                 c.num(i);
             choice(opIsNull, missing, number(2), number(2))(c);
         },
         false},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        SpannedCode code;
        program.write(code);
        const std::vector<uint8_t> bytes = code.bytes();
        // With one evaluation the fused run has to read like the plain one; from the second on a
        // folded test reads no more, and a third shows that this lasts.
        for (const int evaluations : {1, 2, 3}) {
            SCOPED_TRACE(evaluations);
            const Outcome plain = run(bytes, false, false, 0, evaluations);
            Outcome fused = run(bytes, true, false, 0, evaluations);
            // The plain run reads once per evaluation, even where the stack is full, so the count
            // is a firm measure for the fused run.
            ASSERT_EQ(plain.fieldReads, evaluations);
            if (!program.folds) {
                EXPECT_EQ(fused, plain) << "fused:\n" << fused << "\nplain:\n" << plain;
                continue;
            }
            // The first run makes the result slot's room and runs the test.
            EXPECT_EQ(fused.fieldReads, 1);
            // The reads are the one permitted difference. Levelling them lets the comparison below
            // demand that everything else is the same.
            fused.fieldReads = plain.fieldReads;
            EXPECT_EQ(fused, plain) << "fused:\n" << fused << "\nplain:\n" << plain;
        }
    }

    // Without an interface the test fails as it would, even for a result
    // slot given its room by an earlier run.
    SpannedCode code;
    choice(opIsNull, amount, number(2), number(2))(code);
    for (const bool fusing : {false, true}) {
        SCOPED_TRACE(fusing ? "fused" : "plain");
        TestFormula formula(m_definition);
        formula.code = code.bytes();
        FieldValues fields;
        FLVariableValueTable values;
        // The formula object is shared by both rounds, so its result slot has its block when the
        // evaluator without an interface runs. Leaving out the read must not leave out the check
        // that an interface is there.
        FLFormulaInterface* const interfaces[] = {&fields, nullptr};
        for (FLFormulaInterface* interface : interfaces) {
            FLEvaluator evaluator(interface, nullptr, &values);
            evaluator.setInstructionFusion(fusing);
            ASSERT_TRUE(evaluator.initialize());
            ClearCurrentError();
            const uint32_t status = evaluator.evaluateFormula(formula, false);
            EXPECT_EQ(status, interface ? 0u : FormulaError::BadFormulaCode);
        }
        // The one read belongs to the first round; the second fails before it could reach the
        // fields.
        EXPECT_EQ(fields.reads, 1);
    }
}

// Only a code that is one literal result to its end, found by its serial,
// gives one literal; the answer follows the code its serial names now.
TEST_F(FLFusedInstructionTest, OnlyACodeThatIsOneLiteralResultGivesOneLiteral)
{
    using Write = std::function<void(SpannedCode&)>;
    const void* amount = m_amount;
    // The same shape as a folded null test; only when both branches give equal numbers does the
    // code have one literal result.
    const auto nullTest = [amount](double whenNull, double otherwise) {
        return [=](SpannedCode& c) {
            c.var(opIsNull, amount);
            const size_t elseAt = c.forward(opJumpIfFalse);
            c.num(whenNull);
            const size_t endAt = c.forward(opJump);
            c.target(elseAt);
            c.num(otherwise);
            c.target(endAt);
            c.at(opEnd);
        };
    };
    const struct {
        const char* name;
        Write write;
        bool literal;
    } programs[] = {
        {"a number", [](SpannedCode& c) { c.num(2).at(opEnd); }, true},
        {"a text", [](SpannedCode& c) { c.str(u"few").at(opEnd); }, true},
        {"a null test whose branches give one number", nullTest(2, 2), true},
        {"a null test whose branches give two numbers", nullTest(2, 3), false},
        {"a field", [amount](SpannedCode& c) { c.var(opPushField, amount).at(opEnd); }, false},
        {"an amount expression",
         [amount](SpannedCode& c) { c.num(2).var(opPushField, amount).at(opMultiplyNumber).at(opEnd); }, false},
        {"a literal after a statement", [](SpannedCode& c) { c.num(1).at(opPop).num(2).at(opEnd); }, false},
        {"a literal with more after it", [](SpannedCode& c) { c.num(1).num(2).at(opAddNumber).at(opEnd); }, false},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        SpannedCode code;
        program.write(code);
        for (const bool fusing : {true, false}) {
            SCOPED_TRACE(fusing ? "fused" : "plain");
            FieldValues fields;
            fields.setNumber(m_amount, 41.5);
            FLVariableValueTable values;
            FLEvaluator evaluator(&fields, nullptr, &values);
            evaluator.setInstructionFusion(fusing);
            ASSERT_TRUE(evaluator.initialize());
            TestFormula formula(m_definition);
            formula.code = code.bytes();
            // The serial names this code to the evaluator, which keeps decoded forms and finds
            // them by it.
            formula.serial = NextCodeSerial();
            // The question is answered from the decoded form, and there is none until the code has
            // run.
            EXPECT_FALSE(evaluator.givesOneLiteral(formula)) << "before its first run";
            ASSERT_EQ(evaluator.evaluateFormula(formula, false), 0u);
            // Without fusion no literal result instruction is made, so even a code that is one
            // literal answers no.
            EXPECT_EQ(evaluator.givesOneLiteral(formula), program.literal && fusing);
            // Without a serial its form is not found by one.
            TestFormula unnamed(m_definition);
            unnamed.code = code.bytes();
            ASSERT_EQ(evaluator.evaluateFormula(unnamed, false), 0u);
            EXPECT_FALSE(evaluator.givesOneLiteral(unnamed));
        }
    }

    // The same formula given other code under a new serial answers for it.
    FieldValues fields;
    fields.setNumber(m_amount, 41.5);
    FLVariableValueTable values;
    FLEvaluator evaluator(&fields, nullptr, &values);
    ASSERT_TRUE(evaluator.initialize());
    TestFormula formula(m_definition);
    SpannedCode literal;
    literal.num(2).at(opEnd);
    formula.code = literal.bytes();
    formula.serial = NextCodeSerial();
    ASSERT_EQ(evaluator.evaluateFormula(formula, false), 0u);
    EXPECT_TRUE(evaluator.givesOneLiteral(formula));
    SpannedCode field;
    field.var(opPushField, amount).at(opEnd);
    // The bytes change together with the serial. The earlier answer belongs to the old serial and
    // must not be given for the new one.
    formula.code = field.bytes();
    formula.serial = NextCodeSerial();
    EXPECT_FALSE(evaluator.givesOneLiteral(formula)) << "the new code not run yet";
    ASSERT_EQ(evaluator.evaluateFormula(formula, false), 0u);
    EXPECT_FALSE(evaluator.givesOneLiteral(formula));
}

// The steps of a code that is one amount expression of constants and the
// record's fields, copied from its decoded form, compute the result its
// run stores, bit for bit; a field not read as a bare amount, an operator
// that overflows and any other code are left to the run.
TEST_F(FLFusedInstructionTest, CopiedAmountStepsComputeWhatTheRunStores)
{
    using Write = std::function<void(SpannedCode&)>;
    const void* amount = m_amount;
    const void* huge = m_huge;
    const void* missing = m_null;
    const void* flagged = m_flagged;
    const void* a = &m_a;
    // Computes: the steps are copied and give the result. LeftToTheRun: they may be copied but
    // must decline to compute. NotCopied: the code is not of the form at all.
    enum Expect { Computes, LeftToTheRun, NotCopied };
    const struct {
        const char* name;
        Write write;
        Expect expect;
    } programs[] = {
        {"a field by a constant less one",
         [=](SpannedCode& c) { c.var(opPushField, amount).num(3).at(opMultiplyNumber).num(1).at(opSubtractNumber).at(opEnd); },
         Computes},
        {"a constant by a difference of fields",
         [=](SpannedCode& c) {
             // 2 * (41.5 - 41.5 * 0.25) = 62.25 in units; three operands wait before the inner
             // product, so the steps need a small stack of their own.
             c.num(2).var(opPushField, amount).var(opPushField, amount).num(0.25).at(opMultiplyNumber);
             c.at(opSubtractNumber).at(opMultiplyNumber).at(opEnd);
         },
         Computes},
        {"a currency sum",
         [=](SpannedCode& c) { c.at(opPushCurrency).f64(250).var(opPushField, amount).at(opAddCurrency).at(opEnd); },
         Computes},
        {"an overflowing product",
         [=](SpannedCode& c) { c.var(opPushField, huge).var(opPushField, huge).at(opMultiplyNumber).at(opEnd); },
         LeftToTheRun},
        {"a null field", [=](SpannedCode& c) { c.var(opPushField, amount).var(opPushField, missing).at(opAddNumber).at(opEnd); },
         LeftToTheRun},
        {"an amount that carries more",
         [=](SpannedCode& c) { c.var(opPushField, flagged).num(2).at(opAddNumber).at(opEnd); }, LeftToTheRun},
        {"the record before's field",
         [=](SpannedCode& c) { c.var(opPushPreviousField, amount).num(2).at(opAddNumber).at(opEnd); }, NotCopied},
        {"a variable", [=](SpannedCode& c) { c.var(opPushVariable, a).var(opPushField, amount).at(opAddNumber).at(opEnd); },
         NotCopied},
        {"an expression with more code after it",
         [=](SpannedCode& c) { c.var(opPushField, amount).num(2).at(opMultiplyNumber).num(1).at(opPop).at(opEnd); },
         NotCopied},
        {"a literal", [](SpannedCode& c) { c.num(2).at(opEnd); }, NotCopied},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        SpannedCode code;
        program.write(code);
        for (const bool fusing : {true, false}) {
            SCOPED_TRACE(fusing ? "fused" : "plain");
            ClearCurrentError();
            FieldValues fields;
            fields.setNumber(m_amount, 41.5);
            fields.setNumber(m_huge, 1e300);
            fields.setNumber(m_flagged, 2.5);
            fields.values[m_flagged->asFieldDefinition()]->rounded = 1;
            FLVariableValueTable values;
            FLEvaluator evaluator(&fields, nullptr, &values);
            evaluator.setInstructionFusion(fusing);
            ASSERT_TRUE(evaluator.initialize());
            TestFormula formula(m_definition);
            formula.code = code.bytes();
            formula.serial = NextCodeSerial();
            // Stays empty after a refused copy, which the check further down compares with the
            // returned flag.
            std::vector<FLAmountStep> steps;
            EXPECT_FALSE(evaluator.copyAmountSteps(formula, steps)) << "before its first run";
            const uint32_t status = evaluator.evaluateFormula(formula, false);
            const bool copied = evaluator.copyAmountSteps(formula, steps);
            // A run that left its expression to the parts may have left
            // its form so; copied or not, its steps do not compute.
            if (program.expect == Computes) {
                // The plain evaluator has no amount expression to copy from, so a copy is expected
                // only with fusion on.
                EXPECT_EQ(copied, fusing);
            } else if (program.expect == NotCopied || !fusing) {
                EXPECT_FALSE(copied);
            }
            EXPECT_EQ(copied, !steps.empty());
            if (!copied)
                continue;
            int reads = 0;
            // Stands in for a caller's own field access. It returns false for a missing value, a
            // kind other than number or currency and a rounded amount, and the steps must then
            // give no result. The counter shows that fields are read through this function.
            const auto read = [&](const FLAmountStep& step, double& units, uint32_t& kind) {
                ++reads;
                const auto found = fields.values.find(step.definition);
                const FLEvalValue* value = found == fields.values.end() ? nullptr : found->second;
                if (!value || (value->kind != FLEvalKind::Number && value->kind != FLEvalKind::Currency) ||
                    value->rounded)
                    return false;
                units = value->amount;
                kind = value->kind;
                return true;
            };
            double computed = 0;
            uint32_t kind = 0;
            const bool computes = ComputeAmountSteps(steps, read, computed, kind);
            EXPECT_GT(reads, 0);
            // Only copied steps get here, so this separates the programs that compute from those
            // whose overflow, null or rounded field sends the caller back to the run.
            ASSERT_EQ(computes, program.expect == Computes);
            if (!computes)
                continue;
            ASSERT_EQ(status, 0u);
            ASSERT_EQ(formula.result.block.size(), sizeof(computed));
            // Compared as bytes, so that a result differing only in its last bit, or a zero of the
            // other sign, is not accepted.
            EXPECT_EQ(std::memcmp(formula.result.block.data(), &computed, sizeof(computed)), 0);
            EXPECT_EQ(kind, formula.result.kind);
        }
    }
}

// The fused reads meet a null reference, or an evaluator with no interface to read through. Each
// has to fail as the plain push does, with that push's span and the values below it in play.
TEST_F(FLFusedInstructionTest, FieldReadsWithoutAReferenceOrAnInterfaceFailAsTheirPushesDo)
{
    using namespace FLFusedOpcode;
    // Each program's field push fails.
    const void* a = &m_a;
    // Five programs put the failing push into five fused shapes. Each has a value below it, so a
    // fused instruction that fails without restoring the stack is noticed. The jumps' target of 0
    // is not reached, as the push fails first.
    const auto programs = [a](const void* field) {
        const std::vector<std::function<void(SpannedCode&)>> writes = {
            [field](SpannedCode& c) {
                c.num(2).num(3).at(opMultiplyNumber).var(opPushField, field).num(0.1).at(opMultiplyNumber);
                c.at(opAddNumber).at(opEnd);
            },
            [field](SpannedCode& c) {
                c.num(1).var(opPushField, field).num(2).at(opAddNumber).at(opPop).at(opEnd);
            },
            [field](SpannedCode& c) {
                c.num(1).var(opPushField, field).num(5).at(opLessNumber).at(opJumpIfFalse).u32(0);
                c.at(opEnd);
            },
            [field, a](SpannedCode& c) {
                c.num(1).var(opPushField, field).var(opStoreVariable, a);
                c.num(5).at(opMakeArray).u16(FLType::NumberArray).u16(1).at(opInNumberArray);
                c.at(opJumpIfFalse).u32(0).at(opEnd);
            },
            [field](SpannedCode& c) { c.num(1).var(opIsNull, field).at(opJumpIfFalse).u32(0).at(opEnd); },
        };
        return writes;
    };
    // One set per program, in the order in which they are written.
    const std::set<uint8_t> expected[] = {
        {AmountExpression}, {FieldConstantOperand}, {FieldCompareAndJump}, {FieldStoreArrayTestAndJump},
        {FieldIsNullAndJump}};
    for (const bool withoutInterface : {false, true}) {
        m_withoutInterface = withoutInterface;
        // Only one thing is missing at a time: a valid field when the interface is absent, a null
        // reference when it is present.
        const void* field = withoutInterface ? m_amount : nullptr;
        const auto writes = programs(field);
        for (size_t i = 0; i < writes.size(); ++i) {
            SCOPED_TRACE(std::to_string(i) + (withoutInterface ? " without an interface" : " without a reference"));
            SpannedCode code;
            writes[i](code);
            const std::vector<uint8_t> bytes = code.bytes();
            EXPECT_EQ(fusedAlongTheCode(bytes), expected[i]);
            const Outcome plain = run(bytes, false);
            EXPECT_EQ(plain.status, FormulaError::BadFormulaCode);
            // In the first program the push is the fourth instruction, 5 * 4 - 4 = 16; in the
            // others it is the second, 5 * 2 - 4 = 6.
            EXPECT_EQ(plain.errorStart, i == 0 ? 16u : 6u) << "the field push's span";
            const Outcome fused = run(bytes, true);
            EXPECT_EQ(fused, plain) << "fused:\n" << fused << "\nplain:\n" << plain;
        }
    }
}

TEST_F(FLFusedInstructionTest, TheProgramsTakeThePathsTheyAreMeantFor)
{
    // A few of the outcomes above, stated: the plain instructions are the
    // reference, but the reference itself must be right where it matters.
    SpannedCode overflow;
    overflow.num(1e300).var(opStoreVariable, &m_a).at(opPop);
    overflow.var(opPushVariable, &m_a).num(1e300).at(opMultiplyNumber).var(opStoreVariable, &m_a).at(opPop);
    const Outcome product = run(overflow.bytes(), true);
    EXPECT_EQ(product.status, FormulaError::NumericOverflow);
    // The multiplication's span: the sixth instruction.
    EXPECT_EQ(product.errorStart, 26u);

    SpannedCode limit;
    limit.at(opSetLoopLimit).u32(10).at(opPop);
    const uint32_t top = limit.here();
    limit.num(1).num(2).at(opLessNumber);
    const size_t exit = limit.forward(opLoopJumpIfFalse);
    limit.at(opJump).u32(top);
    limit.target(exit);
    limit.num(1).at(opEnd);
    const Outcome loop = run(limit.bytes(), true);
    SpannedCode fields;
    fields.var(opPushField, m_amount).var(opPushField, m_amount).at(opMultiplyNumber);
    fields.var(opPushField, m_amount).num(0.1).at(opMultiplyNumber).at(opAddNumber).at(opEnd);
    const Outcome sum = run(fields.bytes(), true);
    EXPECT_EQ(sum.status, 0u);
    // Three pushes of one field give three reads: neither a second read after falling back to the
    // parts nor a value shared between pushes.
    EXPECT_EQ(sum.fieldReads, 3) << "each field read once";
    double amount = 0;
    // The outcome keeps only kind and bytes, so a result is put together again from them to use
    // its own reader.
    FLFormulaResult result;
    result.kind = sum.resultKind;
    result.block = sum.resultBlock;
    ASSERT_TRUE(result.readNumber(amount));
    EXPECT_DOUBLE_EQ(amount, 172640.0) << "41.5 * 41.5 + 4.15, in hundredths";
    // {amount} * 2 + {huge} * {huge} - 1 fails on the second product with
    // the three values before it in play.
    SpannedCode halfway;
    // The product 83 and the two pushes of the huge field are the three values in play; the
    // failing multiplication is the sixth instruction, 5 * 6 - 4 = 26.
    halfway.var(opPushField, m_amount).num(2).at(opMultiplyNumber).var(opPushField, m_huge);
    halfway.var(opPushField, m_huge).at(opMultiplyNumber).at(opAddNumber).num(1).at(opSubtractNumber).at(opEnd);
    const Outcome overflowed = run(halfway.bytes(), true);
    EXPECT_EQ(overflowed.status, FormulaError::NumericOverflow);
    EXPECT_EQ(overflowed.errorStart, 26u) << "the sixth instruction";
    EXPECT_EQ(overflowed.fieldReads, 3);
    EXPECT_EQ(overflowed.valuesInPlay.size(), 3u);
    EXPECT_EQ(loop.status, FormulaError::LoopLimitExceeded);
    // The limit is 10, so it is the eleventh pass that goes over it and is counted when the error
    // is raised.
    EXPECT_EQ(loop.loopPasses, 11u);
    // The loop test's span, the sixth instruction.
    EXPECT_EQ(loop.errorStart, 26u);
    // Word 4 of the formula text, "eaaa", is the span of the fifth instruction, the comparison.
    // Its Boolean is still listed although the loop jump has raised the error.
    EXPECT_EQ(loop.valuesInPlay, std::vector<std::string>{"eaaa = true"}) << "the condition of the fifth instruction";
}

} // namespace
