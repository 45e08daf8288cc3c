// A formula state as the interpreter's variable store: the records it
// lends to be read and written in place, array elements written in place,
// and the copy-on-write sharing between states kept through both.
#include "formula/interpreter/FLVariableStore.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"
#include "tests/formula/state/ParentStateOwner.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace evaltest;
using reporttest::Bytes;

namespace {

// States are reference counted, so the handle gives back its reference with release() instead of
// deleting the state; another holder may still be using it.
struct ReleaseState {
    void operator()(FLFormulaVariableState* state) const { state->release(); }
};
using StateHandle = std::unique_ptr<FLFormulaVariableState, ReleaseState>;

// Takes a reference of its own for the handle, so each hold() is matched by exactly one release()
// when the handle goes. It wraps states made with new and states made by create() alike.
StateHandle hold(FLFormulaVariableState* state)
{
    EXPECT_NE(state, nullptr);
    state->addRef();
    return StateHandle(state);
}

// Fixture shared by the tests: one variable manager, one value pool, and one state with a store
// over it. Tests that compare two ways of doing something add further states beside m_state, keyed
// by the same variables, and compare the results through stored() or by reading values back.
class FLStateVariablesTest : public reporttest::ReportTest {
protected:
    FLFormulaVariable* variable(const char16_t* name, FLValueType type)
    {
        FLFormulaVariable* made = m_manager.createVariable(name, type, FLVariableScope::Global, nullptr);
        EXPECT_NE(made, nullptr);
        made->addUse();
        return made;
    }

    // Values made by the test's pool; the caller frees them.
    FLEvalValue* make(uint32_t kind, uint16_t count = 0)
    {
        // The helpers that return something check with EXPECT, because a gtest ASSERT can only
        // stand in a function returning void.
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(kind, count, value), 0u);
        return value;
    }
    // Amounts are held in hundredths: number(500) is the value 5 and number(200), used as a
    // subscript, picks the second element. Code::number in the programs below takes the unscaled
    // value instead.
    FLEvalValue* number(double amount)
    {
        FLEvalValue* value = make(FLEvalKind::Number);
        value->amount = amount;
        return value;
    }
    FLEvalValue* text(const char16_t* characters)
    {
        FLEvalValue* value = make(FLEvalKind::String);
        value->text = characters;
        return value;
    }
    // Integers are unscaled, unlike amounts: an integer 6 stored in a number variable reads back
    // as the amount 600.
    FLEvalValue* integer(int32_t whole)
    {
        FLEvalValue* value = make(FLEvalKind::Integer);
        value->integer = whole;
        return value;
    }
    // A date or date-time of `day` at 01:00.
    FLEvalValue* date(uint32_t day, uint32_t kind = FLEvalKind::Date)
    {
        FLEvalValue* value = make(kind);
        value->date = day;
        // Counted in seconds, so 3600 is one hour past midnight. It is set for both kinds, a plain
        // date's record included.
        value->time = 3600;
        return value;
    }
    // The two bounds are records of their own that become part of the range; callers free the
    // range alone. The flags say which bounds belong to it.
    FLEvalValue* range(double lower, double upper, uint8_t flags)
    {
        FLEvalValue* value = make(FLEvalKind::Range);
        value->elementKind = FLEvalKind::Number;
        value->lower = number(lower);
        value->upper = number(upper);
        value->flags = flags;
        return value;
    }
    // The elements are handed over to the array, and callers free only the array. A null element
    // is put in as it is, which one of the failing cases below relies on.
    FLEvalValue* array(uint32_t elementKind, std::initializer_list<FLEvalValue*> elements)
    {
        FLEvalValue* value = make(FLEvalKind::Array, static_cast<uint16_t>(elements.size()));
        value->elementKind = elementKind;
        uint16_t i = 0;
        for (FLEvalValue* element : elements)
            value->elements[i++] = element;
        return value;
    }

    // Consumes the value: it goes back to the pool right after the write, so a caller must not use
    // it again, and whatever the store reports later has to come from what the store itself kept.
    void write(FLVariableStore& store, const FLFormulaVariable& target, FLEvalValue* value)
    {
        EXPECT_EQ(store.writeVariable(target, m_pool, *value), 0u);
        m_pool.freeValue(value);
    }
    // Gives -1 when the read produced no value. No test here expects -1 as an amount, so a missing
    // value cannot pass for a stored one.
    double amountIn(FLVariableStore& store, const FLFormulaVariable& source)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(store.readVariable(source, m_pool, value), 0u);
        const double amount = value ? value->amount : -1;
        m_pool.freeValue(value);
        return amount;
    }
    // The bytes the state would be saved as. Two states are compared through these, which shows
    // whether a slot kept as a record and one kept as a block save alike, whatever their form in
    // memory.
    Bytes stored(const FLFormulaVariableState& state)
    {
        return reporttest::writeRecords(reporttest::ArchiveKind::plain, nullptr,
                                        [&](CSRecordArchive& archive) { return state.storeRecords(archive, m_manager); });
    }
    // Runs `code` with an evaluator of its own over `store`.
    uint32_t run(FLEvaluator& evaluator, const Code& code)
    {
        // One formula object serves every run: its code is replaced here, and the result of the
        // latest run stays in it for resultNumber() to pick up.
        m_formula.code = code.bytes();
        return evaluator.evaluateFormula(m_formula, false);
    }

    // Declared first and so destroyed last: the state below, which is keyed by the manager's
    // variables, is released before them.
    FLFormulaVariableManager m_manager{nullptr};
    FLEvalValuePool m_pool;
    TestCatalog m_catalog;
    TestFormula m_formula;
    // Has to stay above m_values, which is built from *m_state; members are initialised in the
    // order they are declared.
    StateHandle m_state = hold(new FLFormulaVariableState(FLStateKind::DataSource));
    FLStateVariables m_values{*m_state};
};

// Follows one slot through its forms: no value, a block after a write, a record once lent, then
// changes made straight through the lent pointer, a new write over it and a reset. After each step
// the ordinary read or the saved bytes must agree with what the pointer shows.
TEST_F(FLStateVariablesTest, TheLentRecordIsWhereTheStateKeepsTheValue)
{
    FLFormulaVariable* total = variable(u"total", FLType::Number);
    // Lending must leave an unset variable untouched. A read behaves differently, since it may
    // leave an empty slot behind.
    EXPECT_EQ(m_values.lendValue(*total), nullptr) << "no value, no record";
    EXPECT_EQ(m_state->findVarValue(total), nullptr) << "and no slot made for it";

    write(m_values, *total, number(500));
    // This first loan turns the slot's block into a record that the slot goes on keeping; later
    // loans return the same pointer as long as nothing replaces the record.
    FLEvalValue* lent = m_values.lendValue(*total);
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->amount, 500);
    EXPECT_EQ(m_state->findVarValue(total)->getBlock(), nullptr) << "the slot keeps the record instead of its block";
    EXPECT_EQ(amountIn(m_values, *total), 500);
    EXPECT_EQ(m_values.lendValue(*total), lent) << "reading leaves the record where it is";

    FLEvalValue* seven = number(700);
    // Changes the slot's value without going through the store. The source is freed straight
    // afterwards, so the lent record cannot depend on it.
    ASSERT_TRUE(FLEvalValuePool::assignPlainValue(*lent, *seven));
    m_pool.freeValue(seven);
    EXPECT_EQ(amountIn(m_values, *total), 700);
    // A second state that reaches the same value through writeVariable and is never lent, so it
    // still holds a block. Equal bytes show that a record changed in place is saved just as a
    // block is.
    StateHandle written = hold(new FLFormulaVariableState(FLStateKind::DataSource));
    FLStateVariables writtenValues(*written);
    write(writtenValues, *total, number(700));
    EXPECT_EQ(stored(*m_state), stored(*written)) << "saved as if written through writeVariable";

    // An integer written in place reads as a number, as the block made of
    // it holds one.
    FLEvalValue* six = make(FLEvalKind::Integer);
    // The integer 6 becomes the amount 600 when read, as amounts are in hundredths.
    six->integer = 6;
    ASSERT_TRUE(FLEvalValuePool::assignPlainValue(*lent, *six));
    m_pool.freeValue(six);
    FLEvalValue* read = nullptr;
    ASSERT_EQ(m_values.readVariable(*total, m_pool, read), 0u);
    EXPECT_EQ(read->kind, FLEvalKind::Number);
    EXPECT_EQ(read->amount, 600);
    m_pool.freeValue(read);

    // The slot is in record form by now, so this covers a whole write over a lent value. The
    // pointer is asked for again instead of reusing the old one.
    write(m_values, *total, number(900));
    ASSERT_NE(m_values.lendValue(*total), nullptr);
    EXPECT_EQ(m_values.lendValue(*total)->amount, 900);
    // A reset takes the record away with the slot's value, so the pointers lent earlier must not
    // be used after it.
    m_values.resetVariable(*total);
    EXPECT_EQ(m_values.lendValue(*total), nullptr);
}

// A state found each slot by walking all of them, so that a formula of
// thousands of variables took a walk on every read and write; each is now
// found by its variable, through sharing, copying on write and resetting.
TEST_F(FLStateVariablesTest, TenThousandVariablesKeepTheirOwnSlots)
{
    constexpr int count = 10000;
    std::vector<FLFormulaVariable*> variables;
    for (int i = 0; i < count; ++i) {
        const std::string digits = std::to_string(i);
        // Copying char by char into char16_t is enough here, as the digits are ASCII: 42 gives the
        // name v42.
        const std::u16string name = u"v" + std::u16string(digits.begin(), digits.end());
        variables.push_back(variable(name.c_str(), FLType::Number));
        write(m_values, *variables.back(), number(i));
    }
    // The copy begins by sharing all 10000 slots with m_state; a slot is duplicated only when one
    // of the two states writes it.
    StateHandle copy = hold(FLFormulaVariableState::create(*m_state, FLStateKind::DataSource, nullptr));
    FLStateVariables copyValues(*copy);
    // Only the even variables are written in the copy. For i = 4 the original keeps 4 and the copy
    // holds -4, while variable 3 stays shared. Variable 0 gets the value it already had, yet its
    // slot is still expected to become the copy's own.
    for (int i = 0; i < count; i += 2)
        write(copyValues, *variables[i], number(-i));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // ASSERT ends the test at the first wrong slot, with its index from the trace, instead of
        // reporting thousands of them.
        ASSERT_EQ(amountIn(m_values, *variables[i]), i);
        ASSERT_EQ(amountIn(copyValues, *variables[i]), i % 2 ? i : -i);
        ASSERT_EQ(copy->findVarValue(variables[i]) == m_state->findVarValue(variables[i]), i % 2 == 1)
            << "a written slot is the copy's own, the others stay shared";
    }
    // Resets a variable whose slot is still shared (1 is odd). This state gives up its hold on the
    // slot, while the copy's hold keeps the value alive.
    m_state->resetVariable(variables[1]);
    EXPECT_EQ(m_state->findVarValue(variables[1]), nullptr);
    EXPECT_EQ(amountIn(copyValues, *variables[1]), 1) << "the copy keeps the slot it shared";
    // The last variable is looked up after the removal, to show that taking one slot out leaves
    // the others findable.
    EXPECT_EQ(amountIn(m_values, *variables[count - 1]), count - 1);
}

// Lending counts as writing, because the borrower may change the record through the pointer
// without the state hearing of it. The slot therefore has to stop being shared before the pointer
// is handed out, or a write in one state would show in the other.
TEST_F(FLStateVariablesTest, ASharedSlotBecomesTheLendersOwnBeforeItIsLent)
{
    FLFormulaVariable* total = variable(u"total", FLType::Number);
    write(m_values, *total, number(500));
    StateHandle second = hold(FLFormulaVariableState::create(*m_state, FLStateKind::DataSource, nullptr));
    FLStateVariables secondValues(*second);
    // The premise of the test: both states point at one slot until the loan.
    ASSERT_EQ(second->findVarValue(total), m_state->findVarValue(total));

    FLEvalValue* lent = secondValues.lendValue(*total);
    ASSERT_NE(lent, nullptr);
    EXPECT_NE(second->findVarValue(total), m_state->findVarValue(total));
    // The lending state has let go of the old slot, so the first state is left as its only holder.
    EXPECT_EQ(m_state->findVarValue(total)->getReferenceCount(), 1u);
    FLEvalValue* seven = number(700);
    ASSERT_TRUE(FLEvalValuePool::assignPlainValue(*lent, *seven));
    m_pool.freeValue(seven);
    EXPECT_EQ(amountIn(secondValues, *total), 700);
    EXPECT_EQ(amountIn(m_values, *total), 500) << "the state that shared the slot keeps its value";
    // The first state lends a record of its own, never the one the second state already lent.
    EXPECT_NE(m_values.lendValue(*total), lent);

    // A slot that keeps a record is copied with it.
    StateHandle third = hold(FLFormulaVariableState::create(*second, FLStateKind::DataSource, nullptr));
    // This time the shared slot is already in record form, not a block, so separating it has to
    // copy the record itself. Copying just the pointer would let the write of 800 below reach the
    // second state.
    FLStateVariables thirdValues(*third);
    FLEvalValue* copied = thirdValues.lendValue(*total);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, lent);
    EXPECT_EQ(copied->amount, 700);
    // Written straight into the field, with no call that could give the state another chance to
    // separate the slot.
    copied->amount = 800;
    EXPECT_EQ(amountIn(secondValues, *total), 700);
    EXPECT_EQ(amountIn(thirdValues, *total), 800);
}

// A sub-state reaches its parent through its owner. For a variable of shared scope both must lend
// the same record, the one in the parent, so that a write made through either is seen by both.
TEST_F(FLStateVariablesTest, ASharedVariableIsLentFromTheOutermostState)
{
    FLFormulaVariable* shared = m_manager.createVariable(u"shared", FLType::Number, FLVariableScope::Shared, nullptr);
    ASSERT_NE(shared, nullptr);
    shared->addUse();
    StateHandle sub = hold(new FLFormulaVariableState(FLStateKind::FormulaInterface));
    ParentStateOwner owner;
    owner.parent = m_state.get();
    sub->setOwner(&owner);
    FLStateVariables subValues(*sub);
    // The value is written only through the parent; the sub-state has to find it by going up.
    write(m_values, *shared, number(500));

    FLEvalValue* lent = subValues.lendValue(*shared);
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent, m_values.lendValue(*shared));
    lent->amount = 900;
    EXPECT_EQ(amountIn(m_values, *shared), 900);
    // The loan leaves no slot behind in the sub-state, which would otherwise be a second copy able
    // to drift from the parent's.
    EXPECT_EQ(sub->findVarValue(shared), nullptr);
    // The owner is declared after the sub-state and so destroyed before it. Clearing the link
    // keeps the sub-state from holding a pointer to an owner that has gone.
    sub->setOwner(nullptr);
}

TEST_F(FLStateVariablesTest, AnElementWrittenInALoopChangesTheArrayInPlace)
{
    constexpr int Size = 200;
    FLFormulaVariable* numbers = variable(u"a", FLType::NumberArray);
    FLFormulaVariable* counter = variable(u"i", FLType::Number);
    {
        // The array is sized by an evaluator of its own, in a scope that ends before the loop
        // runs, so the records used for it do not count in the free list measured below.
        FLEvaluator sizing{nullptr, &m_catalog, &m_values};
        ASSERT_TRUE(sizing.initialize());
        Code redim;
        redim.number(Size).op(opRedim).ref(numbers).op(opEnd);
        ASSERT_EQ(run(sizing, redim), 0u);
    }
    // for i := 1 to Size do a[i] := i * 3; a[Size]
    Code loop;
    // Storing leaves the stored value on the stack, so from here on three values lie there for the
    // length of the loop: the start, the limit and the step.
    loop.number(1).op(opStoreVariable).ref(counter).number(Size).number(1);
    const uint32_t top = loop.here();
    const size_t exit = loop.jump(opForTest);
    // Pushes the subscript i first and then the value i * 3, the order the element store takes
    // them in.
    loop.op(opPushVariable).ref(counter).op(opPushVariable).ref(counter).number(3).op(opMultiplyNumber);
    // The element store leaves its value behind as well. Without this pop the stack would grow by
    // one each round and the loop's three values would no longer be on top.
    loop.op(opStoreArrayElement).ref(numbers).op(opPop);
    loop.op(opForStep).ref(counter).op(opJump).u32(top);
    // The exit jump was written before its destination was known; this fills it in. Both the limit
    // and the step are still on the stack here, which is why three values are popped next.
    loop.target(exit);
    loop.op(opPopN).u8(3).number(Size).op(opVariableElement).ref(numbers).op(opEnd);

    // Lent before the loop runs, so the array is in record form throughout and the pointer can be
    // compared afterwards.
    const FLEvalValue* lent = m_values.lendValue(*numbers);
    ASSERT_NE(lent, nullptr);
    FLEvaluator evaluator{nullptr, &m_catalog, &m_values};
    ASSERT_TRUE(evaluator.initialize());
    ASSERT_EQ(run(evaluator, loop), 0u);
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), Size * 3);
    // Checked with ASSERT before anything is read through the old pointer: had the record been
    // replaced, reading it would not be valid.
    ASSERT_EQ(m_values.lendValue(*numbers), lent) << "the array stays where it was";
    ASSERT_EQ(lent->count, Size);
    // Element k was written when the counter was k + 1: times 3 for the formula and times 100 for
    // the hundredths, so the first holds 300 and the last 60000.
    for (int k = 0; k < Size; ++k)
        ASSERT_EQ(lent->elements[k]->amount, (k + 1) * 300.0) << k;
    // A copy of the array per write would have left its records on the
    // evaluator's free list.
    FLEvalValuePool& pool = evaluator.getPool();
    // One copy of the array would take 201 records, the array and its 200 elements, ten times this
    // bound.
    EXPECT_LT(pool.getFreeCount(), 20u);
    // With spare records on the evaluator's free list, a record of its pool
    // kept by the slot would show as one spare fewer.
    std::vector<FLEvalValue*> spare(2 * Size);
    for (FLEvalValue*& value : spare)
        ASSERT_EQ(pool.allocValue(FLEvalKind::Number, 0, value), 0u);
    for (FLEvalValue* value : spare)
        pool.freeValue(value);
    const size_t freeBefore = pool.getFreeCount();
    // Five runs make 1000 element writes, so even one record kept or lost per write would move the
    // count clearly.
    for (int again = 0; again < 5; ++again)
        ASSERT_EQ(run(evaluator, loop), 0u);
    EXPECT_EQ(pool.getFreeCount(), freeBefore)
        << "each element the slot takes comes from its own pool, each it drops goes back there";
}

// What lets an evaluator keep the records it was lent across the element
// writes of a loop: a single value written leaves them all where they are,
// in a state of its own, in one whose slots another state shared before
// they were lent, and in the evaluator's own table.
TEST_F(FLStateVariablesTest, ElementWritesLeaveEveryLentRecordWhereItIs)
{
    FLFormulaVariable* numbers = variable(u"a", FLType::NumberArray);
    FLFormulaVariable* total = variable(u"total", FLType::Number);
    write(m_values, *numbers, array(FLEvalKind::Number, {number(100), number(200)}));
    write(m_values, *total, number(500));
    StateHandle second = hold(FLFormulaVariableState::create(*m_state, FLStateKind::DataSource, nullptr));
    FLStateVariables secondValues(*second);
    FLVariableValueTable table;
    write(table, *numbers, array(FLEvalKind::Number, {number(100), number(200)}));
    write(table, *total, number(500));
    // The order of the rows matters. The second state goes first while its slots are still shared;
    // its loans separate them, so by the second row m_state is the only holder of its own.
    const struct {
        const char* name;
        FLVariableStore& store;
    } stores[] = {{"a state sharing its slots", secondValues}, {"a state", m_values}, {"a table", table}};
    for (const auto& row : stores) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.store.keepsLentRecordsOnElementWrites());
        FLEvalValue* lentArray = row.store.lendValue(*numbers);
        // Both records are borrowed before the write, so the check covers the variable next to the
        // array as well as the array itself.
        FLEvalValue* lentTotal = row.store.lendValue(*total);
        ASSERT_NE(lentArray, nullptr);
        ASSERT_NE(lentTotal, nullptr);
        // Amount 200 is subscript 2, which is elements[1] in the record.
        FLEvalValue* subscript = number(200);
        FLEvalValue* value = number(900);
        EXPECT_EQ(row.store.writeArrayElement(*numbers, m_pool, *subscript, *value), 0u);
        m_pool.freeValue(subscript);
        m_pool.freeValue(value);
        // Asking again must give the same pointers. An evaluator that keeps them across the loop
        // would otherwise go on using records the store had replaced.
        EXPECT_EQ(row.store.lendValue(*numbers), lentArray);
        EXPECT_EQ(row.store.lendValue(*total), lentTotal);
        ASSERT_EQ(lentArray->count, 2);
        EXPECT_EQ(lentArray->elements[1]->amount, 900);
    }
}

// An array filled and summed in loops, the bench's formula, over states:
// fused as plain, the saved states alike.
TEST_F(FLStateVariablesTest, ArrayLoopsOverAStateRunFusedAsPlain)
{
    FLFormulaVariable* numbers = variable(u"a", FLType::NumberArray);
    FLFormulaVariable* sum = variable(u"s", FLType::Number);
    FLFormulaVariable* counter = variable(u"i", FLType::Number);
    Code code;
    // Wraps a body in a for loop from 1 to 12 with the counter in i. The body must leave the stack
    // as it found it, because the start, limit and step lie beneath it until the final pop of
    // three.
    const auto loop = [&](const std::function<void()>& body) {
        code.number(1).op(opStoreVariable).ref(counter).number(12).number(1);
        const uint32_t top = code.here();
        const size_t exit = code.jump(opForTest);
        body();
        code.op(opForStep).ref(counter).op(opJump).u32(top);
        code.target(exit);
        code.op(opPopN).u8(3);
    };
    code.number(12).op(opRedim).ref(numbers).op(opPop);
    // The filling loop, a[i] := i.
    loop([&] { code.op(opPushVariable).ref(counter).op(opPushVariable).ref(counter).op(opStoreArrayElement).ref(numbers).op(opPop); });
    code.number(0).op(opStoreVariable).ref(sum).op(opPop);
    // The summing loop, s := s + a[i]. Reading and adding go through the same state that the first
    // loop wrote.
    loop([&] {
        code.op(opPushVariable).ref(sum).op(opPushVariable).ref(counter).op(opVariableElement).ref(numbers);
        code.op(opAddNumber).op(opStoreVariable).ref(sum).op(opPop);
    });
    code.op(opPushVariable).ref(sum).op(opEnd);
    StateHandle plainState = hold(new FLFormulaVariableState(FLStateKind::DataSource));
    FLStateVariables plainValues(*plainState);
    double results[2] = {0, 0};
    // Each mode gets a state of its own, so the second run does not start from what the first left
    // and the two can be compared at the end.
    for (const bool fusing : {true, false}) {
        FLEvaluator evaluator{nullptr, &m_catalog, fusing ? &m_values : &plainValues};
        evaluator.setInstructionFusion(fusing);
        ASSERT_TRUE(evaluator.initialize());
        // Later rounds meet slots already written by the earlier ones. The formula sizes the array
        // and zeroes the sum each time, so every round must come to 78 again.
        for (int again = 0; again < 3; ++again)
            ASSERT_EQ(run(evaluator, code), 0u);
        results[fusing ? 0 : 1] = resultNumber(m_formula);
    }
    EXPECT_DOUBLE_EQ(results[0], 78.0) << "1 + ... + 12";
    EXPECT_EQ(results[0], results[1]);
    // Goes beyond the result: the array, the sum and the counter left in each state have to be
    // saved alike.
    EXPECT_EQ(stored(*m_state), stored(*plainState));
}

// Writing an element must not force a block into record form. The block is the same object before
// and after, with just the one entry changed.
TEST_F(FLStateVariablesTest, AnElementIsWrittenInTheBlockOfASlotNeverLent)
{
    FLFormulaVariable* numbers = variable(u"a", FLType::NumberArray);
    write(m_values, *numbers, array(FLEvalKind::Number, {number(100), number(200)}));
    // Taken through findVarValue, which leaves the slot's form alone; a loan at this point would
    // turn the block into a record and there would be nothing to test.
    const FLVarValueBlock* block = m_state->findVarValue(numbers)->getBlock();
    ASSERT_NE(block, nullptr);
    FLEvalValue* subscript = number(200);
    FLEvalValue* value = number(900);
    EXPECT_EQ(m_values.writeArrayElement(*numbers, m_pool, *subscript, *value), 0u);
    m_pool.freeValue(subscript);
    m_pool.freeValue(value);
    EXPECT_EQ(m_state->findVarValue(numbers)->getBlock(), block);
    EXPECT_EQ(block->entry(0).lower.amount, 100);
    EXPECT_EQ(block->entry(1).lower.amount, 900);
}

// Each element write against the general path, which reads the whole array,
// changes the copy and writes it back: the same status and the same saved
// state after it, whether the slot keeps its block or a lent record; a
// state that shared the slot before keeps the old value, and a write that
// fails copies no slot.
TEST_F(FLStateVariablesTest, ElementWritesDoWhatWritingTheWholeArrayDid)
{
    FLFormulaVariable* numbers = variable(u"n", FLType::NumberArray);
    FLFormulaVariable* texts = variable(u"s", FLType::StringArray);
    FLFormulaVariable* flags = variable(u"b", FLType::BooleanArray);
    FLFormulaVariable* dates = variable(u"d", FLType::DateArray);
    FLFormulaVariable* ranges = variable(u"r", FLType::NumberRangeArray);
    FLFormulaVariable* single = variable(u"x", FLType::Number);
    FLFormulaVariable* unset = variable(u"u", FLType::NumberArray);
    // Hides the fixture's helper of the same name, hence the explicit this-> in the body. It fixes
    // the flags so that the lower bound alone is included.
    const auto range = [&](double lower, double upper) {
        return this->range(lower, upper, FLRangeFlag::LowerIncluded);
    };
    const auto yes = [&] {
        FLEvalValue* value = make(FLEvalKind::Boolean);
        value->boolean = 1;
        return value;
    };
    // The values are given as functions, since every use needs fresh records: write() frees what
    // it is given and each case is run four times. An empty `before` means the variable is never
    // written.
    struct Case {
        const char* name;
        FLFormulaVariable* target;
        std::function<FLEvalValue*()> before;
        // In plain units and scaled by 100 where it is used, so 2.5 becomes the amount 250.
        double subscript;
        std::function<FLEvalValue*()> value;
        uint32_t status;
    };
    const auto threeNumbers = [&] { return array(FLEvalKind::Number, {number(100), number(200), number(300)}); };
    // For three elements, -1 names the third, while 0 and 4 are out of range. An unset array
    // reports the subscript as out of range too, while a value that cannot be converted or a
    // target that is no array reports bad formula code.
    const Case cases[] = {
        {"a number", numbers, threeNumbers, 2, [&] { return number(900); }, 0},
        {"the last, counted from the end", numbers, threeNumbers, -1, [&] { return number(900); }, 0},
        {"a subscript rounded", numbers, threeNumbers, 2.5, [&] { return number(900); }, 0},
        {"an integer into numbers", numbers, threeNumbers, 1, [&] { return integer(4); }, 0},
        {"subscript 0", numbers, threeNumbers, 0, [&] { return number(900); }, FormulaError::ArraySubscriptOutOfRange},
        {"past the end", numbers, threeNumbers, 4, [&] { return number(900); },
         FormulaError::ArraySubscriptOutOfRange},
        {"a text into numbers", numbers, threeNumbers, 1, [&] { return text(u"x"); }, FormulaError::BadFormulaCode},
        {"an array as an element", numbers, threeNumbers, 1,
         [&] { return array(FLEvalKind::Number, {number(1)}); }, FormulaError::BadFormulaCode},
        {"a range into numbers", numbers, threeNumbers, 1, [&] { return range(1, 2); }, FormulaError::BadFormulaCode},
        {"a text", texts, [&] { return array(FLEvalKind::String, {text(u"a"), text(u"b")}); }, 1,
         [&] { return text(u"zz"); }, 0},
        {"a boolean", flags, [&] { return array(FLEvalKind::Boolean, {make(FLEvalKind::Boolean)}); }, 1, yes, 0},
        {"a date-time into dates", dates, [&] { return array(FLEvalKind::Date, {date(730000), date(730001)}); }, 2,
         [&] { return date(740000, FLEvalKind::DateTime); }, 0},
        {"a number into ranges, a closed range of it", ranges,
         [&] { return array(FLEvalKind::Range, {range(1, 2), range(3, 4)}); }, 1, [&] { return number(500); }, 0},
        {"a range into ranges", ranges, [&] { return array(FLEvalKind::Range, {range(1, 2), range(3, 4)}); }, 2,
         [&] { return range(7, 8); }, 0},
        {"a single value", single, [&] { return number(1); }, 1, [&] { return number(900); },
         FormulaError::BadFormulaCode},
        {"an array without a value", unset, nullptr, 1, [&] { return number(900); },
         FormulaError::ArraySubscriptOutOfRange},
    };
    // The two bits of form give the four combinations: 0 is a block held alone, 1 a lent record
    // held alone, 2 a shared block and 3 a shared record.
    for (const int form : {0, 1, 2, 3}) {
        const bool lent = (form & 1) != 0;
        const bool shared = (form & 2) != 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lent ? "lent, " : "block, ") + (shared ? "shared: " : "own: ") + c.name);
            StateHandle inPlace = hold(new FLFormulaVariableState(FLStateKind::DataSource));
            StateHandle whole = hold(new FLFormulaVariableState(FLStateKind::DataSource));
            FLStateVariables inPlaceValues(*inPlace);
            FLStateVariables wholeValues(*whole);
            if (c.before) {
                write(inPlaceValues, *c.target, c.before());
                write(wholeValues, *c.target, c.before());
            }
            // The general path's state keeps its block, so that a lent
            // record is checked against the block form too.
            if (lent)
                (void)inPlaceValues.lendValue(*c.target);
            // Taken after any loan and before the write, as the yardstick for both the failed
            // writes and the state sharing the slot.
            const Bytes original = stored(*inPlace);
            // Made only after the loan. Lending from a slot already shared would separate it
            // first, and the write below would then find nothing shared.
            StateHandle witness =
                shared ? hold(FLFormulaVariableState::create(*inPlace, FLStateKind::DataSource, nullptr)) : nullptr;
            const FLFormulaVarValue* sharedSlot = inPlace->findVarValue(c.target);

            FLEvalValue* subscript = number(c.subscript * 100);
            FLEvalValue* value = c.value();
            const uint32_t status = inPlaceValues.writeArrayElement(*c.target, m_pool, *subscript, *value);
            // Clears the error a failing write may leave, so that it cannot carry over into the
            // next call.
            ClearCurrentError();
            // Naming the base class bypasses the state's own override and runs the general path on
            // the second state, with the same subscript and value.
            EXPECT_EQ(status, wholeValues.FLVariableStore::writeArrayElement(*c.target, m_pool, *subscript, *value));
            ClearCurrentError();
            m_pool.freeValue(subscript);
            m_pool.freeValue(value);
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(stored(*inPlace), stored(*whole));
            if (witness) {
                // The witness is never written, so it must save as before whether the element
                // write succeeded or failed.
                EXPECT_EQ(stored(*witness), original);
            }
            // Reading a variable without a value makes its empty slot, as
            // reading always did.
            if (status != 0 && c.before) {
                EXPECT_EQ(stored(*inPlace), original) << "the variable as it was";
                // A write that fails has to find out before it separates the slot; the same slot
                // object must still be in place afterwards.
                EXPECT_EQ(inPlace->findVarValue(c.target), sharedSlot) << "still shared";
            }
        }
    }
}

// A slot lent once keeps its record when the whole value is written again:
// the same status, saved bytes and value read as a slot that keeps its
// block, and the value as it was after a write that fails.
TEST_F(FLStateVariablesTest, AWholeValueWrittenToALentSlotIsWhatItsBlockWouldBe)
{
    FLFormulaVariable* numbers = variable(u"n", FLType::NumberArray);
    FLFormulaVariable* texts = variable(u"s", FLType::StringArray);
    FLFormulaVariable* ranges = variable(u"r", FLType::NumberRangeArray);
    FLFormulaVariable* amount = variable(u"x", FLType::Currency);
    FLFormulaVariable* span = variable(u"g", FLType::NumberRange);
    FLFormulaVariable* dates = variable(u"d", FLType::DateArray);
    // Hides the fixture's helper again, here with only the upper bound included.
    const auto range = [&](double lower, double upper) {
        return this->range(lower, upper, FLRangeFlag::UpperIncluded);
    };
    struct Case {
        const char* name;
        FLFormulaVariable* target;
        std::function<FLEvalValue*()> before;
        std::function<FLEvalValue*()> value;
        uint32_t status;
    };
    const auto twoNumbers = [&] { return array(FLEvalKind::Number, {number(100), number(200)}); };
    // The cases cover a changed element count, conversions between kinds, a single value becoming
    // an array of one, and texts both too long for a small buffer and empty. The failing ones
    // include arrays whose first element is fine and whose second is not, so a write that stored
    // as it went would leave the value half changed.
    const Case cases[] = {
        {"more elements", numbers, twoNumbers,
         [&] { return array(FLEvalKind::Number, {number(1), number(2), number(3)}); }, 0},
        {"fewer elements", numbers, twoNumbers, [&] { return array(FLEvalKind::Number, {number(7)}); }, 0},
        {"integers into numbers", numbers, twoNumbers,
         [&] { return array(FLEvalKind::Integer, {integer(4), integer(-5)}); }, 0},
        {"a single value, an array of one", numbers, twoNumbers, [&] { return number(900); }, 0},
        {"a text into numbers", numbers, twoNumbers, [&] { return array(FLEvalKind::String, {text(u"x")}); },
         FormulaError::BadFormulaCode},
        {"a range among numbers", numbers, twoNumbers,
         [&] { return array(FLEvalKind::Number, {number(1), range(2, 3)}); }, FormulaError::BadFormulaCode},
        {"date-times into dates", dates, [&] { return array(FLEvalKind::Date, {date(730000, FLEvalKind::Date)}); },
         [&] { return array(FLEvalKind::DateTime, {date(740000, FLEvalKind::DateTime), date(1, FLEvalKind::Date)}); },
         0},
        {"a null element", numbers, twoNumbers,
         [&] { return array(FLEvalKind::Number, {number(1), nullptr}); }, FormulaError::BadFormulaCode},
        {"texts", texts, [&] { return array(FLEvalKind::String, {text(u"a")}); },
         [&] { return array(FLEvalKind::String, {text(u"long enough to leave the small buffer"), text(u"")}); }, 0},
        {"ranges and a number among them", ranges, [&] { return array(FLEvalKind::Range, {range(1, 2)}); },
         [&] { return array(FLEvalKind::Range, {range(3, 4), number(500)}); }, 0},
        {"an integer into currency", amount, [&] { return number(100); }, [&] { return integer(12); }, 0},
        {"an array into a single value", amount, [&] { return number(100); }, twoNumbers,
         FormulaError::BadFormulaCode},
        {"a number into a range, closed", span, [&] { return range(1, 2); }, [&] { return number(300); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHandle lentState = hold(new FLFormulaVariableState(FLStateKind::DataSource));
        StateHandle blockState = hold(new FLFormulaVariableState(FLStateKind::DataSource));
        FLStateVariables lentValues(*lentState);
        FLStateVariables blockValues(*blockState);
        write(lentValues, *c.target, c.before());
        write(blockValues, *c.target, c.before());
        // The loan is the only difference between the two states: from here one keeps a record and
        // the other still its block.
        ASSERT_NE(lentValues.lendValue(*c.target), nullptr);
        const Bytes original = stored(*lentState);

        FLEvalValue* value = c.value();
        // The same value goes to both states in turn, so it is freed only after the second write.
        const uint32_t status = lentValues.writeVariable(*c.target, m_pool, *value);
        ClearCurrentError();
        EXPECT_EQ(status, blockValues.writeVariable(*c.target, m_pool, *value));
        ClearCurrentError();
        m_pool.freeValue(value);
        EXPECT_EQ(status, c.status);
        // After a failure the lent state must save as it did before the write; after a success it
        // must save as the state in block form does.
        EXPECT_EQ(stored(*lentState), status ? original : stored(*blockState));
        EXPECT_EQ(lentState->findVarValue(c.target)->getCount(), blockState->findVarValue(c.target)->getCount());
        if (status == 0) {
            EXPECT_EQ(lentState->findVarValue(c.target)->getBlock(), nullptr) << "kept as a record";
            FLEvalValue* fromRecord = nullptr;
            FLEvalValue* fromBlock = nullptr;
            EXPECT_EQ(lentValues.readVariable(*c.target, m_pool, fromRecord), 0u);
            EXPECT_EQ(blockValues.readVariable(*c.target, m_pool, fromBlock), 0u);
            // Stops before the kinds are read through the pointers if either read gave nothing.
            ASSERT_TRUE(fromRecord && fromBlock);
            EXPECT_EQ(fromRecord->kind, fromBlock->kind);
            EXPECT_EQ(fromRecord->count, fromBlock->count);
            // Compares a slot in record form with one in block form, so equality must not depend
            // on how a slot keeps its value.
            EXPECT_TRUE(lentState->findVarValue(c.target)->equals(*blockState->findVarValue(c.target)));
            m_pool.freeValue(fromRecord);
            m_pool.freeValue(fromBlock);
        }
    }
}

// Everything a record holds but its span, its elements' included.
std::string contentsOf(const FLEvalValue* value)
{
    // A missing record gets a text of its own, so that one null and one real record compare as
    // different instead of being read through.
    if (!value)
        return "none";
    std::string text = std::to_string(value->kind) + " " + std::to_string(value->amount) + " " +
                       std::to_string(value->rounded) + " " + std::to_string(value->integer) + " " +
                       std::to_string(value->boolean) + " " + std::to_string(value->date) + " " +
                       std::to_string(value->time) + " " + std::to_string(value->elementKind) + " " +
                       std::to_string(value->elementRangeKind) + " " + std::to_string(value->flags) + " " +
                       std::to_string(value->count) + " " + value->text.ToUtf8();
    // Recurses into the elements, each in brackets. Pointers are left out of the text, so records
    // from different states can be compared by what they hold.
    for (uint16_t i = 0; i < value->count && value->elements; ++i)
        text += " [" + contentsOf(value->elements[i]) + "]";
    return text;
}

// An array of amounts written over a lent one of their kind is written in
// the records there: what a record made from the value holds, stamped with
// the writer's span; any other array takes the general path, with the
// same contents.
TEST_F(FLStateVariablesTest, AnArrayWrittenOverALentOneHoldsWhatANewRecordWould)
{
    FLFormulaVariable* numbers = variable(u"n", FLType::NumberArray);
    FLFormulaVariable* amounts = variable(u"c", FLType::CurrencyArray);
    // Fills fields besides the amount with values that stand out. If writing into the existing
    // records treated these fields differently from making new ones, contentsOf() would show it.
    const auto marked = [&](FLEvalValue* value) {
        value->rounded = 1;
        value->integer = 5;
        value->time = 7;
        return value;
    };
    // Builds an array of amounts of the given kind. The elements are made as numbers and then
    // relabelled, so currency amounts sit in the same field, and each element is marked.
    const auto amountsOf = [&](uint32_t kind, std::initializer_list<double> list) {
        std::vector<FLEvalValue*> elements;
        for (double amount : list) {
            FLEvalValue* element = marked(number(amount));
            element->kind = kind;
            elements.push_back(element);
        }
        FLEvalValue* value = make(FLEvalKind::Array, static_cast<uint16_t>(elements.size()));
        value->elementKind = kind;
        for (size_t i = 0; i < elements.size(); ++i)
            value->elements[i] = elements[i];
        return value;
    };
    struct Case {
        const char* name;
        FLFormulaVariable* target;
        std::function<FLEvalValue*()> before;
        std::function<FLEvalValue*()> value;
        // Whether the slot is expected to keep the very record lent before the write, or to have
        // another one after it.
        bool inPlace;
    };
    const auto twoNumbers = [&] { return amountsOf(FLEvalKind::Number, {100, 200}); };
    // The record stays when the value is an array of the same kind as the lent one, even if the
    // count goes from 2 to 4 or down to 1. A conversion or a single value takes the other way.
    const Case cases[] = {
        {"as many numbers", numbers, twoNumbers, [&] { return amountsOf(FLEvalKind::Number, {5, 6}); }, true},
        {"more numbers", numbers, twoNumbers, [&] { return amountsOf(FLEvalKind::Number, {1, 2, 3, 4}); }, true},
        {"fewer numbers", numbers, twoNumbers, [&] { return amountsOf(FLEvalKind::Number, {9}); }, true},
        {"currency amounts", amounts, [&] { return amountsOf(FLEvalKind::Currency, {100}); },
         [&] { return amountsOf(FLEvalKind::Currency, {7, 8}); }, true},
        {"numbers into currency amounts", amounts, [&] { return amountsOf(FLEvalKind::Currency, {100}); },
         [&] { return amountsOf(FLEvalKind::Number, {7, 8}); }, false},
        {"integers into numbers", numbers, twoNumbers,
         [&] { return array(FLEvalKind::Integer, {integer(4), integer(-5)}); }, false},
        {"a single number", numbers, twoNumbers, [&] { return number(900); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHandle lentState = hold(new FLFormulaVariableState(FLStateKind::DataSource));
        StateHandle freshState = hold(new FLFormulaVariableState(FLStateKind::DataSource));
        FLStateVariables lentValues(*lentState);
        FLStateVariables freshValues(*freshState);
        // Only this state gets the earlier value. The other is written once, so its record is made
        // from the new value alone and serves as the model.
        write(lentValues, *c.target, c.before());
        const FLEvalValue* lent = lentValues.lendValue(*c.target);
        ASSERT_NE(lent, nullptr);
        // Set after the earlier value was made and before the new one. Records reused in place
        // were stamped before this, so they show 30 to 34 only if the write stamps them again.
        m_pool.setCurrentSpan(30, 34);
        FLEvalValue* value = c.value();
        EXPECT_EQ(lentValues.writeVariable(*c.target, m_pool, *value), 0u);
        EXPECT_EQ(freshValues.writeVariable(*c.target, m_pool, *value), 0u);
        m_pool.freeValue(value);
        m_pool.setCurrentSpan(0, 0);
        const FLEvalValue* written = lentValues.lendValue(*c.target);
        ASSERT_NE(written, nullptr);
        // The old pointer is compared as an address and not read, since the record behind it may
        // have been given up.
        EXPECT_EQ(written == lent, c.inPlace) << "the record kept";
        EXPECT_EQ(contentsOf(written), contentsOf(freshValues.lendValue(*c.target)));
        EXPECT_EQ(stored(*lentState), stored(*freshState));
        EXPECT_EQ(lentState->findVarValue(c.target)->getCount(), written->count);
        // Runs for the single number as well, which is stored in the array variable as an array of
        // one.
        for (uint16_t i = 0; i < written->count; ++i) {
            EXPECT_EQ(written->elements[i]->start, 30u) << i;
            EXPECT_EQ(written->elements[i]->end, 34u) << i;
        }
        EXPECT_EQ(written->start, 30u);
    }
}

// Everything a record holds, its span and its elements' included.
std::string recordOf(const FLEvalValue* value)
{
    // Puts the span after the contents and then repeats this for each element. contentsOf() has
    // already listed the elements without their spans, so they appear twice, which does no harm in
    // a comparison.
    if (!value)
        return "none";
    std::string text = contentsOf(value) + " span " + std::to_string(value->start) + "-" + std::to_string(value->end);
    for (uint16_t i = 0; i < value->count && value->elements; ++i)
        text += " [" + recordOf(value->elements[i]) + "]";
    return text;
}

// Element stores over a state, fused (into the array record the state
// lends, where the value needs no conversion) as plain, with the array in
// its block and then lent: the same status, saved state and records. The
// fused store borrows the array's record at once where the plain one
// writes the block until the array is pushed, so the spans of the elements
// (which no copy of an element keeps) are compared once both write the
// record.
TEST_F(FLStateVariablesTest, ElementStoresOverAStateRunFusedAsPlain)
{
    FLFormulaVariable* numbers = variable(u"e", FLType::NumberArray);
    FLFormulaVariable* amounts = variable(u"m", FLType::CurrencyArray);
    FLFormulaVariable* counter = variable(u"b", FLType::Number);
    // Hides the fixture's number() helper for the rest of the test; values enter through the
    // formula's own push instructions instead.
    FLFormulaVariable* number = variable(u"v", FLType::Number);
    FLFormulaVariable* amount = variable(u"w", FLType::Currency);
    FLFormulaVariable* whole = variable(u"k", FLType::Number);
    struct Case {
        const char* name;
        FLFormulaVariable* array;
        FLFormulaVariable* value;
        // The value's push.
        std::function<void(Code&, uint32_t)> push;
        // The loop's upper limit. The array always has 3 elements, so with 4 the first three
        // stores succeed and the fourth fails, and both modes must leave the same elements and
        // status behind.
        double end;
    };
    const auto pushNumber = [](Code& c, uint32_t at) { c.number(2.5, at, at + 1); };
    const auto pushCurrency = [](Code& c, uint32_t at) { c.op(opPushCurrency, at, at + 1).f64(1234); };
    const auto pushInteger = [](Code& c, uint32_t at) { c.op(opPushInteger, at, at + 1).u32(7); };
    // Pairs in which the value has the array's own kind stand beside pairs that need a conversion,
    // so that both ways of storing an element are compared.
    const Case cases[] = {
        {"numbers into numbers", numbers, number, pushNumber, 3},
        {"currency amounts into currency", amounts, amount, pushCurrency, 3},
        {"currency amounts into numbers", numbers, amount, pushCurrency, 3},
        {"numbers into currency", amounts, number, pushNumber, 3},
        {"an integer into numbers", numbers, whole, pushInteger, 3},
        {"past the end", numbers, number, pushNumber, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Redim a (3); v := value; for b := 1 to end do a[b] := v; a
        Code code;
        uint32_t at = 1;
        // Each call moves on by 3, so no two of the instructions share a start. A record stamped
        // by the wrong instruction then shows in recordOf().
        const auto span = [&] {
            at += 3;
            return at;
        };
        code.number(3, span(), at + 1).op(opRedim, span(), at + 1).ref(c.array).op(opPop, span(), at + 1);
        c.push(code, span());
        code.op(opStoreVariable, span(), at + 1).ref(c.value).op(opPop, span(), at + 1);
        code.number(1, span(), at + 1).op(opStoreVariable, span(), at + 1).ref(counter);
        code.number(c.end, span(), at + 1).number(1, span(), at + 1);
        const uint32_t top = code.here();
        const size_t exit = code.jump(opForTest);
        code.op(opPushVariable, span(), at + 1).ref(counter).op(opPushVariable, span(), at + 1).ref(c.value);
        code.op(opStoreArrayElement, span(), at + 1).ref(c.array).op(opPop, span(), at + 1);
        code.op(opForStep, span(), at + 1).ref(counter).op(opJump, span(), at + 1).u32(top);
        code.target(exit);
        code.op(opPopN, span(), at + 1).u8(3).op(opPushVariable, span(), at + 1).ref(c.array).op(opEnd);

        // One state for each mode, kept outside the mode loop so that their saved bytes can be
        // compared once both have run.
        StateHandle states[2] = {hold(new FLFormulaVariableState(FLStateKind::DataSource)),
                               hold(new FLFormulaVariableState(FLStateKind::DataSource))};
        std::vector<std::string> outcomes[2];
        for (const bool fusing : {true, false}) {
            FLStateVariables values(*states[fusing ? 0 : 1]);
            FLEvaluator evaluator{nullptr, &m_catalog, &values};
            evaluator.setInstructionFusion(fusing);
            ASSERT_TRUE(evaluator.initialize());
            std::vector<std::string>& outcome = outcomes[fusing ? 0 : 1];
            // The first run writes the block, the second the record lent
            // since the first.
            for (int again = 0; again < 2; ++again) {
                // The case past the end leaves an error behind, which must not reach the next run.
                ClearCurrentError();
                outcome.push_back(std::to_string(run(evaluator, code)));
                // Besides giving the text to compare, this loan is what turns the array into
                // record form for the second run.
                const FLEvalValue* record = values.lendValue(*c.array);
                outcome.push_back(again == 0 ? contentsOf(record) : recordOf(record));
            }
        }
        // Each list holds the status and the array after both runs, so a difference between the
        // modes in either run is caught even if the final states agree.
        EXPECT_EQ(outcomes[0], outcomes[1]);
        EXPECT_EQ(stored(*states[0]), stored(*states[1]));
    }
}

} // namespace
