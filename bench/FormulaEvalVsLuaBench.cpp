// The interpreter against Lua 5.4 on the same small formulas, in one run:
// arithmetic over two fields, a string joined with IIf, a loop summing 1
// to n, a select over cases, an array written and summed in loops, and a
// constant, which shows the fixed cost of an evaluation. Our side runs
// hand-written byte code, as the encoder would write it, through a full
// evaluation (result slot included); Lua's side calls a compiled chunk's
// function with the same inputs. The array loops run a second time over a
// formula state's values, the store a report's formulas use. Both sides
// fold every value they yield into a digest that the harness compares
// (bench/SideBySide.h), so that a round in which one formula's value
// differs from Lua's ends the run, and the table gives the time per
// evaluation of each side, median and spread, and their ratio.
// Arguments: a text that runs only the formulas whose name holds it (for
// profiling), then the number of rounds.
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/code/FLCodeWriter.h"
#include "formula/interpreter/FLEvaluator.h"
#include "formula/interpreter/FLVariableStore.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/variables/FLFormulaVariable.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FLFormulaInterface.h"
#include "SideBySide.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int DefaultRounds = 21;
constexpr int EvaluationsPerRound = 100000;

// What a round of evaluations yielded, folded as both sides fold it: the
// numbers summed in millionths (Lua's 96 * 0.1 is 9.600000000000001, ours
// is 9.6 in hundredths), the texts hashed unit by unit, and the failures.
struct Digest {
    int64_t numbers = 0;
    uint64_t texts = 14695981039346656037ull;
    uint32_t failures = 0;

    void number(double value) { numbers += std::llround(value * 1e6); }
    template <typename Unit>
    void text(const Unit* units, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
            texts = (texts ^ static_cast<uint16_t>(units[i])) * 1099511628211ull;
    }
    bool operator==(const Digest&) const = default;
};

class Code {
public:
    Code() : m_buffer(1 << 12), m_writer(m_buffer.data(), m_buffer.size()) {}
    Code& op(FLOpcode opcode) { m_writer.instruction(opcode, 0, 0); return *this; }
    // Counts the labels of a case written since the count was last read.
    Code& label() { ++m_labels; return *this; }
    int labelCount() { const int count = m_labels; m_labels = 0; return count; }
    Code& ref(const void* object) { m_writer.ref(object); return *this; }
    Code& u8(uint8_t value) { m_writer.u8(value); return *this; }
    Code& u16(uint16_t value) { m_writer.u16(value); return *this; }
    Code& number(double units) { op(opPushNumber); m_writer.f64(units * 100.0); return *this; }
    Code& string(const char16_t* text) { op(opPushString); m_writer.text(CString(text)); return *this; }
    // A constant range with both bounds included, as the simplifier folds `a to b`.
    Code& numberRange(double lower, double upper)
    {
        op(opPushNumberRange);
        m_writer.f64(lower * 100.0);
        m_writer.f64(upper * 100.0);
        m_writer.u8(3);
        return *this;
    }
    size_t jump(FLOpcode opcode) { op(opcode); const size_t at = m_writer.position(); m_writer.u32(0); return at; }
    void jumpTo(FLOpcode opcode, uint32_t target) { op(opcode); m_writer.u32(target); }
    void target(size_t operand) { m_writer.patchU32(operand, here()); }
    uint32_t here() const { return static_cast<uint32_t>(m_writer.position()); }
    std::vector<uint8_t> bytes() const { return {m_buffer.begin(), m_buffer.begin() + static_cast<long>(here())}; }

private:
    std::vector<uint8_t> m_buffer;
    FLCodeWriter m_writer;
    int m_labels = 0;
};

class Program : public FLRunnableFormula {
public:
    const RDFieldDefinitionInterface* getDefinition() const override { return nullptr; }
    bool hasCode() const override { return true; }
    std::span<const uint8_t> getCode() const override { return code; }
    uint32_t getStringCapacity() const override { return 256; }
    bool convertsNullsToDefaults() const override { return false; }
    FLFormulaResult& getResult() override { return result; }
    uint64_t getCodeSerial() const override { return serial; }
    std::vector<uint8_t> code;
    // Given once the code is in place, as a formula's program has one.
    uint64_t serial = 0;
    FLFormulaResult result;
};

// A report with two number fields.
struct Report {
    Report()
    {
        RDFieldManager::installMakers();
        document = new RDReportDocument;
        auto* definition = new RDReportDefinition(document);
        document->setReportDefinition(definition);
        auto* fields = new RDFieldManager(definition);
        definition->setFieldManager(fields);
        for (auto [slot, name] : {std::pair{&amount, u"Amount"}, std::pair{&quantity, u"Quantity"}}) {
            *slot = new RDDatabaseFieldDefinition(fields, u"Orders", name, RDFieldDefinition::NumberType);
            if (fields->addField(*slot))
                (*slot)->addHold();
        }
    }
    ~Report() { delete document; }
    RDReportDocument* document;
    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* quantity = nullptr;
};

Report& report()
{
    static Report made;
    return made;
}

// The two fields' values, changed between evaluations as records would be.
class Record : public FLFormulaInterface {
public:
    uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        value = field == m_amount ? &amount : &quantity;
        return 0;
    }
    static RDFieldDefinition* amountField() { return report().amount; }
    static RDFieldDefinition* quantityField() { return report().quantity; }
    void next(int i)
    {
        amount.amount = 100.0 * (i % 97);
        quantity.amount = 100.0 * (i % 13);
    }
    FLEvalValue amount = numberValue();
    FLEvalValue quantity = numberValue();

private:
    // Kept as a data source keeps its columns.
    RDFieldDefinition* const m_amount = amountField();

    static FLEvalValue numberValue()
    {
        FLEvalValue value;
        value.kind = FLEvalKind::Number;
        return value;
    }
};

struct Case {
    const char* name;
    std::vector<uint8_t> code;
    const char* lua;
    // Over a formula state's values instead of the evaluator's own table.
    bool inState = false;
};

// 1: what an evaluation costs beyond its instructions.
std::vector<uint8_t> constant()
{
    Code c;
    c.number(1).op(opEnd);
    return c.bytes();
}

// {amount} * {quantity} + {amount} * 0.1 - 3
std::vector<uint8_t> arithmetic()
{
    Code c;
    c.op(opPushField).ref(Record::amountField()).op(opPushField).ref(Record::quantityField()).op(opMultiplyNumber);
    c.op(opPushField).ref(Record::amountField()).number(0.1).op(opMultiplyNumber).op(opAddNumber);
    c.number(3).op(opSubtractNumber).op(opEnd);
    return c.bytes();
}

// "Order " + IIf ({amount} > 50, "large", "small")
std::vector<uint8_t> joinedByIIf()
{
    constexpr uint16_t IIfId = 83;
    Code c;
    c.string(u"Order ").op(opPushField).ref(Record::amountField()).number(50).op(opGreaterNumber);
    c.string(u"large").string(u"small");
    c.op(opCall);
    c.u16(IIfId).u16(3).u8(0).ref(nullptr);
    c.op(opConcatStrings).op(opEnd);
    return c.bytes();
}

// s := 0; for i := 1 to {quantity} + 10 do s := s + i; s
std::vector<uint8_t> loopSum(const FLFormulaVariable& s, const FLFormulaVariable& i)
{
    Code c;
    c.number(0).op(opStoreVariable).ref(&s).op(opPop);
    c.number(1).op(opStoreVariable).ref(&i).op(opPushField).ref(Record::quantityField()).number(10).op(opAddNumber);
    c.number(1);
    const uint32_t loop = c.here();
    const size_t exit = c.jump(opForTest);
    c.op(opPushVariable).ref(&s).op(opPushVariable).ref(&i).op(opAddNumber).op(opStoreVariable).ref(&s).op(opPop);
    c.op(opForStep).ref(&i);
    c.jumpTo(opJump, loop);
    c.target(exit);
    c.op(opPopN).u8(3).op(opPushVariable).ref(&s).op(opEnd);
    return c.bytes();
}

// Redim a ({quantity} + 10); for i := 1 to {quantity} + 10 do a[i] := i;
// s := 0; for i := 1 to {quantity} + 10 do s := s + a[i]; s
std::vector<uint8_t> arrayLoops(const FLFormulaVariable& a, const FLFormulaVariable& s, const FLFormulaVariable& i)
{
    Code c;
    const auto size = [&] { c.op(opPushField).ref(Record::quantityField()).number(10).op(opAddNumber); };
    const auto loop = [&](const std::function<void()>& body) {
        c.number(1).op(opStoreVariable).ref(&i);
        size();
        c.number(1);
        const uint32_t top = c.here();
        const size_t exit = c.jump(opForTest);
        body();
        c.op(opForStep).ref(&i);
        c.jumpTo(opJump, top);
        c.target(exit);
        c.op(opPopN).u8(3);
    };
    size();
    c.op(opRedim).ref(&a).op(opPop);
    loop([&] { c.op(opPushVariable).ref(&i).op(opPushVariable).ref(&i).op(opStoreArrayElement).ref(&a).op(opPop); });
    c.number(0).op(opStoreVariable).ref(&s).op(opPop);
    loop([&] {
        c.op(opPushVariable).ref(&s).op(opPushVariable).ref(&i).op(opVariableElement).ref(&a).op(opAddNumber);
        c.op(opStoreVariable).ref(&s).op(opPop);
    });
    c.op(opPushVariable).ref(&s).op(opEnd);
    return c.bytes();
}

// select {quantity} case 1: "one" case 2, 3: "few" case 4 to 8: "some" default: "many"
// as the compiler writes it: the value kept in a variable, each case's
// labels an array the value is tested against.
std::vector<uint8_t> selectCases(const FLFormulaVariable& selected)
{
    Code c;
    std::vector<size_t> toEnd;
    const auto test = [&](const std::function<void()>& labels, uint16_t arrayType, FLOpcode in,
                          const char16_t* result) {
        labels();
        c.op(opMakeArray).u16(arrayType).u16(static_cast<uint16_t>(c.labelCount()));
        c.op(in);
        const size_t next = c.jump(opJumpIfFalse);
        c.string(result);
        toEnd.push_back(c.jump(opJump));
        c.target(next);
    };
    constexpr uint16_t NumberArrayType = 15;
    constexpr uint16_t NumberRangeArrayType = 22;
    c.op(opPushField).ref(Record::quantityField()).op(opStoreVariable).ref(&selected);
    test([&] { c.label().number(1); }, NumberArrayType, opInNumberArray, u"one");
    const auto selectedValue = [&] { c.op(opPushVariable).ref(&selected); };
    test([&] { selectedValue(); c.label().number(2).label().number(3); }, NumberArrayType, opInNumberArray, u"few");
    test([&] { selectedValue(); c.label().numberRange(4, 8); }, NumberRangeArrayType, opInNumberRangeArray, u"some");
    c.string(u"many");
    for (size_t at : toEnd)
        c.target(at);
    c.op(opEnd);
    return c.bytes();
}

const char* const luaChunk = R"(
function arithmetic(amount, quantity) return amount * quantity + amount * 0.1 - 3 end
function joined(amount, quantity) return "Order " .. (amount > 50 and "large" or "small") end
function loopsum(amount, quantity) local s = 0 for i = 1, quantity + 10 do s = s + i end return s end
function arrays(amount, quantity)
  local a, n = {}, quantity + 10
  for i = 1, n do a[i] = 0 end
  for i = 1, n do a[i] = i end
  local s = 0 for i = 1, n do s = s + a[i] end return s
end
function constant(amount, quantity) return 1 end
function select(amount, quantity)
  if quantity == 1 then return "one" elseif quantity == 2 or quantity == 3 then return "few"
  elseif quantity >= 4 and quantity <= 8 then return "some" else return "many" end
end
)";

// Our formula's value, read from its result slot.
void digestResult(const FLFormulaResult& result, Digest& digest)
{
    double amount = 0;
    if (result.readNumber(amount)) {
        digest.number(amount / 100.0);
    } else if (result.kind == FLEvalKind::String) {
        const auto* units = reinterpret_cast<const char16_t*>(result.block.data());
        digest.text(units, std::char_traits<char16_t>::length(units));
    } else {
        ++digest.failures;
    }
}

// Lua's value, on top of its stack.
void digestLuaResult(lua_State* lua, Digest& digest)
{
    if (lua_type(lua, -1) == LUA_TNUMBER) {
        digest.number(lua_tonumber(lua, -1));
    } else if (lua_type(lua, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(lua, -1, &length);
        digest.text(text, length);
    } else {
        ++digest.failures;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* only = argc > 1 && argv[1][0] ? argv[1] : nullptr;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : DefaultRounds;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: formula_lua_bench [NAME [ROUNDS]]\n");
        return 2;
    }
    FLFormulaVariable sum(nullptr, u"s", FLType::Number, FLVariableScope::Global, nullptr);
    FLFormulaVariable counter(nullptr, u"i", FLType::Number, FLVariableScope::Global, nullptr);
    FLFormulaVariable array(nullptr, u"a", FLType::NumberArray, FLVariableScope::Global, nullptr);
    FLFormulaVariable selected(nullptr, u"__selectExprVar1", FLType::Number, FLVariableScope::Global, nullptr);
    const Case cases[] = {
        {"arithmetic over fields", arithmetic(), "arithmetic"},
        {"string joined with IIf", joinedByIIf(), "joined"},
        {"loop summing 1..n", loopSum(sum, counter), "loopsum"},
        {"select over cases", selectCases(selected), "select"},
        {"a constant (the fixed cost)", constant(), "constant"},
        {"array written and summed (table)", arrayLoops(array, sum, counter), "arrays"},
        {"array written and summed (state)", arrayLoops(array, sum, counter), "arrays", true},
    };

    Record record;
    FLVariableValueTable variables;
    FLEvaluator evaluator(&record, nullptr, &variables);
    auto* state = new FLFormulaVariableState(FLStateKind::DataSource);
    state->addRef();
    FLStateVariables stateVariables(*state);
    FLEvaluator stateEvaluator(&record, nullptr, &stateVariables);
    lua_State* lua = luaL_newstate();
    if (!evaluator.initialize() || !stateEvaluator.initialize() || !lua)
        return 1;
    luaL_openlibs(lua);
    if (luaL_dostring(lua, luaChunk) != LUA_OK) {
        std::fprintf(stderr, "lua: %s\n", lua_tostring(lua, -1));
        return 1;
    }

    sidebyside::Comparison comparison("formula evaluation", "ours", "Lua 5.4");
    for (const Case& c : cases) {
        if (only && !std::strstr(c.name, only))
            continue;
        Program program;
        program.code = c.code;
        program.serial = NextCodeSerial();
        FLEvaluator& runner = c.inState ? stateEvaluator : evaluator;
        lua_getglobal(lua, c.lua);
        const int function = luaL_ref(lua, LUA_REGISTRYINDEX);
        comparison.run(
            {c.name, rounds, EvaluationsPerRound},
            [&](sidebyside::Stopwatch&) {
                Digest digest;
                for (int i = 0; i < EvaluationsPerRound; ++i) {
                    record.next(i);
                    if (runner.evaluateFormula(program, false) != 0)
                        ++digest.failures;
                    else
                        digestResult(program.result, digest);
                }
                return digest;
            },
            [&](sidebyside::Stopwatch&) {
                Digest digest;
                for (int i = 0; i < EvaluationsPerRound; ++i) {
                    lua_rawgeti(lua, LUA_REGISTRYINDEX, function);
                    lua_pushnumber(lua, i % 97);
                    lua_pushnumber(lua, i % 13);
                    if (lua_pcall(lua, 2, 1, 0) != LUA_OK)
                        ++digest.failures;
                    else
                        digestLuaResult(lua, digest);
                    lua_pop(lua, 1);
                }
                return digest;
            });
        luaL_unref(lua, LUA_REGISTRYINDEX, function);
    }
    comparison.print();
    lua_close(lua);
    state->release();
    return 0;
}
