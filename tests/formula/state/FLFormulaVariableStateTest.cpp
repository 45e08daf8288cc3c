/*
 * Exercises the state that holds a formula's variable values between evaluations: one slot per
 * variable, plus the states of function libraries. Slots are reference counted and shared between
 * states until one of them writes, and a shared variable lives in the parent state when there is
 * one. The fixture makes variables in one manager and moves values in and out of slots through a
 * value pool. Later tests store states as records, read them back, and load hand-written records
 * and the older archive form, both well formed and malformed.
 */
#include "formula/errors/FormulaErrorIds.h"
#include "formula/services/FLFormulaEngines.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/values/FLEvalValuePool.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "tests/formula/state/ParentStateOwner.h"
#include "tests/formula/variables/VariableTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <string>
#include <vector>

using namespace reporttest;
using namespace variabletest;

namespace {

// A state taken with one reference and released at the end of the test.
class HeldState {
public:
    // A new state starts without references, so the first one is taken here and giving it back in
    // the destructor may delete the state. Null is accepted, so the result of a refused load can
    // be held without a check.
    explicit HeldState(FLFormulaVariableState* state) : m_state(state)
    {
        if (m_state)
            m_state->addRef();
    }
    explicit HeldState(int32_t kind) : HeldState(new FLFormulaVariableState(kind)) {}
    ~HeldState()
    {
        if (m_state)
            m_state->release();
    }
    // A copy would release a reference it had never taken, and the state could go while another
    // holder still uses it.
    HeldState(const HeldState&) = delete;
    HeldState& operator=(const HeldState&) = delete;
    FLFormulaVariableState* operator->() const { return m_state; }
    FLFormulaVariableState& operator*() const { return *m_state; }
    FLFormulaVariableState* get() const { return m_state; }

private:
    FLFormulaVariableState* m_state;
};

class VariableStateTest : public ReportTest {
protected:
    // A local variable belongs to a formula, so it is made with m_owner, and the other scopes with
    // none. The use added here keeps the variable alive; the test of deletion gives it back with
    // releaseUse.
    FLFormulaVariable* variable(const char16_t* name, FLValueType type, uint32_t scope = FLVariableScope::Global)
    {
        const RDFieldDefinitionInterface* owner = scope == FLVariableScope::Local ? m_owner : nullptr;
        FLFormulaVariable* made = m_manager.createVariable(name, type, scope, owner);
        EXPECT_NE(made, nullptr);
        made->addUse();
        return made;
    }

    // The amount is stored as given, with no scaling to hundredths. The value comes from the pool
    // and belongs to the caller until it is passed to set or freed.
    FLEvalValue* number(double amount)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(FLEvalKind::Number, 0, value), Status::Ok);
        value->amount = amount;
        return value;
    }

    FLEvalValue* text(const char16_t* characters)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(FLEvalKind::String, 0, value), Status::Ok);
        value->text = characters;
        return value;
    }

    // Uses the value up: the slot writes its own form of it, then the value goes back to the pool,
    // so callers must not touch it afterwards. The slot is asked for anew at each write, because
    // getVarValueForWrite may replace a slot shared with another state.
    void set(FLFormulaVariableState& state, FLFormulaVariable* variable, FLEvalValue* value)
    {
        FLFormulaVarValue* slot = state.getVarValueForWrite(variable);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->writeValue(m_pool, *value), Status::Ok);
        m_pool.freeValue(value);
    }

    // A missing value gives -1, which keeps it apart from the 0 that an empty number slot reads
    // as.
    double amountIn(FLFormulaVariableState& state, FLFormulaVariable* variable)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(state.getVarValue(variable)->readValue(m_pool, value), Status::Ok);
        const double amount = value ? value->amount : -1;
        m_pool.freeValue(value);
        return amount;
    }

    // A sentinel follows the state's records. Reading it back afterwards shows that the load
    // consumed exactly what the store wrote. The first status other than 0 ends the writing.
    Bytes stored(const FLFormulaVariableState& state)
    {
        return writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
            uint32_t status = state.storeRecords(archive, m_manager);
            return status ? status : writeSentinel(archive);
        });
    }

    // The state read back from what `stored` wrote, and the sentinel after it.
    FLFormulaVariableState* readBack(const Bytes& bytes)
    {
        // The same manager must be used as for storing, since the records name variables by index
        // and not by name. The state is returned without a reference, so the caller has to hold
        // it.
        auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
        FLFormulaVariableState* read = nullptr;
        // Starts as true so that the load has to clear it; a flag the load never touched would
        // fail the check below.
        bool dropped = true;
        EXPECT_EQ(FLFormulaVariableState::load(*reader, m_manager, read, dropped), Status::Ok);
        expectSentinel(*reader);
        EXPECT_FALSE(dropped);
        return read;
    }

    FLFormulaVariableManager m_manager{nullptr};
    FLEvalValuePool m_pool;
    TestReport m_report;
    // Has to stay below m_report, because members are initialised in the order of their
    // declaration and this one is made by the report.
    RDFormulaFieldDefinition* m_owner = m_report.addFormula(u"Owner");
};

TEST_F(VariableStateTest, WritingASharedSlotChangesOnlyTheStateWrittenThrough)
{
    FLFormulaVariable* total = variable(u"total", FLType::Number);
    HeldState first(FLStateKind::DataSource);
    set(*first, total, number(500));
    // Creating a state from another takes references to the same slots and copies no values, hence
    // one slot with a count of 2.
    HeldState second(FLFormulaVariableState::create(*first, FLStateKind::DataSource, nullptr));
    ASSERT_NE(second.get(), nullptr);
    EXPECT_EQ(first->findVarValue(total), second->findVarValue(total));
    EXPECT_EQ(first->findVarValue(total)->getReferenceCount(), 2u);

    set(*second, total, number(700));
    EXPECT_NE(first->findVarValue(total), second->findVarValue(total));
    EXPECT_EQ(amountIn(*first, total), 500);
    EXPECT_EQ(amountIn(*second, total), 700);
    // The write through the second state gave it a slot of its own and dropped its reference to
    // the old one, so the count goes from 2 to 1 and the first state keeps 500.
    EXPECT_EQ(first->findVarValue(total)->getReferenceCount(), 1u);
    // A private slot is written in place.
    FLFormulaVarValue* own = second->findVarValue(total);
    // Asking again returns the same slot: a copy is made only while another state still refers to
    // it.
    EXPECT_EQ(second->getVarValueForWrite(total), own);
}

TEST_F(VariableStateTest, ASharedVariableSetFromASubreportIsVisibleInTheMainReportsState)
{
    FLFormulaVariable* shared = variable(u"shared", FLType::Number, FLVariableScope::Shared);
    FLFormulaVariable* global = variable(u"global", FLType::Number);
    HeldState main(FLStateKind::FormulaInterface);
    HeldState sub(FLStateKind::FormulaInterface);
    // The owner is the link to the parent: the state asks it for the parent state, so it must be
    // set before the writes. A shared variable then goes to the main state and leaves no slot in
    // the subreport's, while a global one stays where it was written.
    ParentStateOwner owner;
    owner.parent = main.get();
    sub->setOwner(&owner);
    set(*sub, shared, number(4200));
    set(*sub, global, number(1));
    EXPECT_EQ(sub->findVarValue(shared), nullptr);
    ASSERT_NE(main->findVarValue(shared), nullptr);
    EXPECT_EQ(amountIn(*main, shared), 4200);
    EXPECT_EQ(main->findVarValue(global), nullptr);
    EXPECT_NE(sub->findVarValue(global), nullptr);
}

TEST_F(VariableStateTest, EachKindTakesTheSlotsOfItsVariables)
{
    FLFormulaVariable* before = variable(u"before", FLType::Number);
    // The use counts decide which states take a variable. Each of the first three variables is
    // counted in one phase, so each shows the rule for that phase on its own.
    before->adjustUseCountBeforeReading(true);
    FLFormulaVariable* reading = variable(u"reading", FLType::Number);
    reading->adjustUseCountWhileReading(true);
    FLFormulaVariable* printing = variable(u"printing", FLType::Number);
    printing->adjustUseCountWhilePrinting(true);
    FLFormulaVariable* shared = variable(u"shared", FLType::Number, FLVariableScope::Shared);
    FLFormulaVariable* local = variable(u"local", FLType::Number, FLVariableScope::Local);
    FLFormulaVariable* all[] = {before, reading, printing, shared, local};
    HeldState source(FLStateKind::DataSource);
    for (FLFormulaVariable* each : all)
        set(*source, each, number(1));
    // The same library state is passed on by reference to the states made from source; the kind
    // decides whether it goes along.
    FLUFLStateList libraries;
    ASSERT_TRUE(libraries.hold(new FLUFLState(u"xplwords")));
    ASSERT_EQ(source->setUFLStates(libraries), Status::Ok);

    // takes[i] answers for all[i]. A reading state thus takes the variables used before and while
    // reading but neither the shared nor the local one, and SharedOnly is the one kind here that
    // leaves the library states behind.
    struct Case {
        int32_t kind;
        bool takes[5];
        int32_t libraryStates;
    };
    const Case cases[] = {
        {FLStateKind::Reading, {true, true, false, false, false}, 1},
        {FLStateKind::Printing, {false, false, true, false, false}, 1},
        {FLStateKind::SharedOnly, {false, false, false, true, false}, 0},
        {FLStateKind::DataSource, {true, true, true, true, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        HeldState made(FLFormulaVariableState::create(*source, c.kind, nullptr));
        ASSERT_NE(made.get(), nullptr);
        EXPECT_EQ(made->getKind(), c.kind);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(made->findVarValue(all[i]) != nullptr, c.takes[i]) << i;
        EXPECT_EQ(made->getUFLStates().getSize(), c.libraryStates);
    }
    // A list takes exactly its variables, locals too.
    FLFormulaVariableSet list;
    // Neither variable would be taken by the kind Reading on its own: one is local and the other
    // is used while printing. The list overrides the choice by use and scope.
    ASSERT_TRUE(list.addVariable(local));
    ASSERT_TRUE(list.addVariable(printing));
    HeldState listed(FLFormulaVariableState::create(*source, FLStateKind::Reading, &list));
    EXPECT_EQ(listed->getValues().getSize(), 2);
    EXPECT_TRUE(listed->hasValuesFor(&list));
    // The three references are those of the list made above, of source, and of listed. The states
    // made in the loop have already been released at the end of their turns.
    EXPECT_EQ(source->getUFLStates().stateAt(0)->getReferenceCount(), 3u);
}

TEST_F(VariableStateTest, APrintingStateTakesTheParentsSharedSlotsToo)
{
    FLFormulaVariable* shared = variable(u"shared", FLType::Number, FLVariableScope::Shared);
    HeldState main(FLStateKind::DataSource);
    set(*main, shared, number(9));
    HeldState sub(FLStateKind::DataSource);
    ParentStateOwner owner;
    owner.parent = main.get();
    sub->setOwner(&owner);
    // The subreport's state has no slot for the shared variable, so the printing state must fetch
    // it from the parent. It also takes over the owner, and its slot is the parent's own and not a
    // copy.
    HeldState printing(FLFormulaVariableState::create(*sub, FLStateKind::Printing, nullptr));
    EXPECT_EQ(printing->getOwner(), &owner);
    EXPECT_EQ(printing->findVarValue(shared), main->findVarValue(shared));
}

TEST_F(VariableStateTest, CopyingFromAPrintingStateKeepsTheValuesUsedOnlyWhileReading)
{
    FLFormulaVariable* reading = variable(u"reading", FLType::Number);
    reading->adjustUseCountWhileReading(true);
    FLFormulaVariable* printing = variable(u"printing", FLType::Number);
    printing->adjustUseCountWhilePrinting(true);
    HeldState target(FLStateKind::DataSource);
    set(*target, reading, number(11));
    set(*target, printing, number(12));
    // A printing state knows nothing of variables used only while reading, so copying from it must
    // leave them alone: reading stays 11 while printing goes from 12 to 22.
    HeldState source(FLStateKind::Printing);
    set(*source, printing, number(22));
    ASSERT_EQ(target->copyFrom(source.get()), Status::Ok);
    EXPECT_EQ(amountIn(*target, reading), 11);
    EXPECT_EQ(amountIn(*target, printing), 22);
    // A copy, not a share.
    EXPECT_NE(target->findVarValue(printing), source->findVarValue(printing));
    set(*source, printing, number(33));
    EXPECT_EQ(amountIn(*target, printing), 22);

    // From a reading state everything is replaced; from none nothing stays.
    HeldState other(FLStateKind::Reading);
    set(*other, printing, number(44));
    // The kind of the source makes the difference. A reading state replaces everything, so the
    // variable it does not hold loses its slot here.
    ASSERT_EQ(target->copyFrom(other.get()), Status::Ok);
    EXPECT_EQ(target->findVarValue(reading), nullptr);
    EXPECT_EQ(amountIn(*target, printing), 44);
    ASSERT_EQ(target->copyFrom(nullptr), Status::Ok);
    EXPECT_FALSE(target->hasValuesFor(nullptr));
}

TEST_F(VariableStateTest, CopyingIntoASlotSharedWithAnotherStateLeavesThatStateAlone)
{
    FLFormulaVariable* total = variable(u"total", FLType::Number);
    HeldState target(FLStateKind::DataSource);
    set(*target, total, number(1));
    // Shares the target's slot, so the copy that follows must give the target a new slot and not
    // write into the common one. Otherwise the bystander would read 2 as well.
    HeldState bystander(FLFormulaVariableState::create(*target, FLStateKind::DataSource, nullptr));
    HeldState source(FLStateKind::DataSource);
    set(*source, total, number(2));
    ASSERT_EQ(target->copyFrom(source.get()), Status::Ok);
    EXPECT_EQ(amountIn(*target, total), 2);
    EXPECT_EQ(amountIn(*bystander, total), 1);
    EXPECT_TRUE(target->equals(*source));
    EXPECT_FALSE(target->equals(*bystander));
}

TEST_F(VariableStateTest, DeletingAVariableDropsTheStatesValues)
{
    // The use added by variable() is the only one, so releasing it deletes the variable; gone must
    // not be used after that. The state drops all its values and not just that variable's, which
    // is why kept loses its dependent too.
    FLFormulaVariable* gone = variable(u"gone", FLType::Number);
    FLFormulaVariable* kept = variable(u"kept", FLType::Number);
    HeldState state(FLStateKind::DataSource);
    set(*state, gone, number(1));
    set(*state, kept, number(2));
    EXPECT_EQ(gone->getDependentCount(), 1);
    gone->releaseUse();
    EXPECT_EQ(state->getValues().getSize(), 0);
    EXPECT_EQ(kept->getDependentCount(), 0);
}

TEST_F(VariableStateTest, ResetVariableDropsOneSlot)
{
    FLFormulaVariable* local = variable(u"l", FLType::Number, FLVariableScope::Local);
    HeldState state(FLStateKind::DataSource);
    set(*state, local, number(3));
    // Removing the slot also unregisters the state from the variable, so the dependent count
    // returns to 0. Reading the variable afterwards makes an empty slot again.
    state->resetVariable(local);
    EXPECT_EQ(state->findVarValue(local), nullptr);
    EXPECT_EQ(local->getDependentCount(), 0);
    // An empty slot reads its type's default.
    EXPECT_EQ(amountIn(*state, local), 0);
}

TEST_F(VariableStateTest, ValuesOfEveryShapeGoInAndOutThroughEvaluatorValues)
{
    FLFormulaVariable* range = variable(u"r", FLType::DateRange);
    FLFormulaVariable* array = variable(u"a", FLType::StringArray);
    FLFormulaVariable* rangeArray = variable(u"ra", FLType::NumberRangeArray);
    HeldState state(FLStateKind::DataSource);

    // A single date where a range is: a closed range of it.
    FLEvalValue* date = nullptr;
    // The value's kind is not the variable's: the slot has to widen the single date to a range
    // whose two bounds are both 730000, with both ends included.
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Date, 0, date), Status::Ok);
    date->date = 730000;
    set(*state, range, date);
    FLEvalValue* read = nullptr;
    ASSERT_EQ(state->getVarValue(range)->readValue(m_pool, read), Status::Ok);
    ASSERT_EQ(read->kind, FLEvalKind::Range);
    EXPECT_EQ(read->lower->date, 730000u);
    EXPECT_EQ(read->upper->date, 730000u);
    EXPECT_EQ(read->flags, FLRangeFlag::Closed);
    m_pool.freeValue(read);

    FLEvalValue* strings = nullptr;
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Array, 2, strings), Status::Ok);
    strings->elementKind = FLEvalKind::String;
    strings->elements[0] = text(u"one");
    strings->elements[1] = text(u"two");
    set(*state, array, strings);
    EXPECT_EQ(state->findVarValue(array)->getCount(), 2);
    ASSERT_EQ(state->getVarValue(array)->readValue(m_pool, read), Status::Ok);
    ASSERT_EQ(read->count, 2);
    EXPECT_EQ(read->elements[1]->text, CString(u"two"));
    m_pool.freeValue(read);

    // A number where a range array is: one closed range.
    set(*state, rangeArray, number(250));
    // The widening goes two steps here: the number 250 becomes a closed range from 250 to 250, and
    // that becomes an array of one element.
    ASSERT_EQ(state->getVarValue(rangeArray)->readValue(m_pool, read), Status::Ok);
    ASSERT_EQ(read->count, 1);
    EXPECT_EQ(read->elementKind, FLEvalKind::Range);
    EXPECT_EQ(read->elements[0]->upper->amount, 250);
    m_pool.freeValue(read);

    // An array where a single value is: refused.
    FLEvalValue* numbers = nullptr;
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Array, 0, numbers), Status::Ok);
    numbers->elementKind = FLEvalKind::Number;
    FLEvalValue* bad = number(1);
    // writeValue is called directly because set expects success. An array cannot be narrowed to
    // one value, so the slot refuses it with an error status, and that error is cleared at the
    // end.
    EXPECT_EQ(state->getVarValueForWrite(range)->writeValue(m_pool, *numbers), FormulaError::BadFormulaCode);
    m_pool.freeValue(numbers);
    m_pool.freeValue(bad);
    ClearCurrentError();
}

TEST_F(VariableStateTest, SlotsAndLibraryStatesAreStoredInTheirByteLayout)
{
    // Locals are not stored, and the stored indexes pass over them: although this variable was
    // made first, the next two get the indexes 0 and 1.
    FLFormulaVariable* local = variable(u"l", FLType::Number, FLVariableScope::Local);
    FLFormulaVariable* amount = variable(u"n", FLType::Number);
    FLFormulaVariable* strings = variable(u"s", FLType::StringArray, FLVariableScope::Shared);
    HeldState state(FLStateKind::Reading);
    set(*state, local, number(1));
    set(*state, amount, number(150));
    FLEvalValue* array = nullptr;
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Array, 2, array), Status::Ok);
    array->elementKind = FLEvalKind::String;
    array->elements[0] = text(u"a");
    array->elements[1] = text(u"");
    set(*state, strings, array);
    FLUFLStateList libraries;
    auto* library = new FLUFLState(u"xplwords");
    const uint8_t bytes[] = {7, 8, 9};
    ASSERT_EQ(library->setStateBytes(bytes, 3), Status::Ok);
    ASSERT_TRUE(libraries.hold(library));
    ASSERT_EQ(state->setUFLStates(libraries), Status::Ok);

    // The layout is a file format, so the bytes are spelled out in full. A round trip alone would
    // not notice a change made to both the writer and the reader. The last five bytes are the
    // sentinel added by stored.
    const Bytes expected = {
        // 55, its version word 0x701 before the length: kind 1, two slots (the local is not stored),
        // one library state, flag 1.
        0x60, 0x37, 0x07, 0x01, 0x07, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01,
        // 57: variable 0, size 8, count 0, 150.0.
        0xC0, 0x39, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00,
        0x40, 0x62, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
        // 57: variable 1, size 8 (two strings of 4), count 2, "a" and "".
        0xC0, 0x39, 0x00, 0x00, 0x00, 0x09, 0x00, 0x01, 0x00, 0x08, 0x00, 0x02, 'a', 0x00, 0x00,
        // 58 (version 0x701): "xplwords", size 3, the bytes.
        0xE0, 0x3A, 0x07, 0x01, 0x00, 0x00, 0x00, 0x10, 'x', 'p', 'l', 'w', 'o', 'r', 'd', 's', 0x00,
        0x00, 0x00, 0x00, 0x03, 0x07, 0x08, 0x09,
        // 56 (version 0x701).
        0x60, 0x38, 0x07, 0x01, 0x00,
        0x42, 0x58, 0x02, 0xBE, 0xEF,
    };
    EXPECT_EQ(stored(*state), expected);
}

TEST_F(VariableStateTest, AStoredStateReadsBackEqual)
{
    // The three variables cover different things to keep: a range with just one end included, a
    // slot without a value, and a Boolean.
    FLFormulaVariable* range = variable(u"r", FLType::CurrencyRange);
    FLFormulaVariable* dates = variable(u"d", FLType::DateTimeRangeArray);
    FLFormulaVariable* flag = variable(u"b", FLType::Boolean);
    HeldState state(FLStateKind::Printing);
    FLEvalValue* value = nullptr;
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Range, 0, value), Status::Ok);
    value->elementKind = FLEvalKind::Currency;
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Currency, 0, value->lower), Status::Ok);
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Currency, 0, value->upper), Status::Ok);
    value->lower->amount = -5;
    value->upper->amount = 1e6;
    value->flags = FLRangeFlag::LowerIncluded;
    set(*state, range, value);
    // Reading a variable that has no slot makes an empty one. It must be stored as empty and come
    // back as a slot without a value, not vanish.
    ASSERT_NE(state->getVarValue(dates), nullptr);
    FLEvalValue* yes = nullptr;
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Boolean, 0, yes), Status::Ok);
    yes->boolean = 1;
    set(*state, flag, yes);

    const Bytes bytes = stored(*state);
    HeldState held(readBack(bytes));
    ASSERT_NE(held.get(), nullptr);
    EXPECT_TRUE(held->equals(*state));
    EXPECT_TRUE(state->equals(*held));
    EXPECT_FALSE(held->findVarValue(dates)->hasValue());
    // Storing the state read back must give the same bytes again, which also catches differences
    // that equals does not look at.
    EXPECT_EQ(stored(*held), bytes);
}

// One bound of each base type with a value seeded by `seed`; the other
// fields stay 0 as a block read from a file has them.
void fillBound(FLValueType base, uint16_t seed, FLVarValueBound& bound)
{
    switch (base) {
    case FLType::Number:
    case FLType::Currency:
        // Seed 1 gives negative zero, which compares equal to zero but has other bytes, so a copy
        // that normalises it shows up when the stored bytes are compared. Seed 2 gives 12347.5.
        bound.amount = seed == 1 ? -0.0 : 12345.5 + seed;
        break;
    case FLType::Boolean:
        // A word neither 0 nor 1 is true, and is saved again as it was.
        bound.boolean = seed == 0 ? 2 : seed % 2;
        break;
    case FLType::Date:
        // Seed 1 is the null date, which has to go through as the special word it is and not as a
        // day number.
        bound.date = seed == 1 ? FLNullDateTimeWord : 730000 + seed;
        break;
    case FLType::Time:
        bound.time = 3600u * seed + 1;
        break;
    case FLType::DateTime:
        bound.date = 730000 + seed;
        // Here seed 1 sets a real date with a null time, so the two halves must be handled
        // separately.
        bound.time = seed == 1 ? FLNullDateTimeWord : 60u * seed;
        break;
    default:
        // The text has as many characters as the seed says: 3 gives xxx. Texts of different
        // lengths show that each one's own length is kept.
        bound.text = CString(std::u16string(seed, u'x').c_str());
        break;
    }
}

TEST_F(VariableStateTest, AValueKeptAsALentRecordIsSavedComparedAndCopiedAsItsBlock)
{
    HeldState state(FLStateKind::DataSource);
    std::vector<FLFormulaVariable*> variables;
    // One set of flags for each of the three entries, so an open, a half-open and a closed range
    // all occur.
    const uint8_t rangeFlags[] = {FLRangeFlag::NoLowerBound | FLRangeFlag::UpperIncluded, FLRangeFlag::LowerIncluded,
        FLRangeFlag::Closed};
    for (FLValueType type = FLType::Number; type <= FLType::StringRangeArray; ++type) {
        // The loop runs over the numbers of the value types, and some of them name no type a block
        // can hold.
        if (!FLVarValueBlock::holdsValueType(type))
            continue;
        const std::u16string name = u"v" + std::u16string(1, static_cast<char16_t>(u'a' + type));
        FLFormulaVariable* each = variable(name.c_str(), type);
        std::unique_ptr<FLVarValueBlock> block = FLVarValueBlock::make(type, 3);
        ASSERT_NE(block, nullptr);
        // The count is asked of the block and not taken as 3, because a block for a single value
        // need not have as many entries as were asked for.
        for (uint16_t i = 0; i < block->getEntryCount(); ++i) {
            FLVarValueEntry& entry = block->entry(i);
            fillBound(BaseValueType(type), i, entry.lower);
            if (IsRangeValueType(type)) {
                // The upper bounds use the seeds 5 to 7, so the special values of seeds 0 and 1
                // occur in lower bounds alone.
                fillBound(BaseValueType(type), static_cast<uint16_t>(i + 5), entry.upper);
                entry.flags = rangeFlags[i];
            }
        }
        // The block passes to the slot and must not be used after this. The count tells how many
        // elements an array has and is 0 for a single value, the same rule the stored records
        // follow.
        state->getVarValueForWrite(each)->takeValue(std::move(block), IsArrayValueType(type) ? 3 : 0);
        variables.push_back(each);
    }
    // Must be taken before any slot lends its record: these bytes are what the lent slots are
    // measured against, and the state read from them keeps its values as blocks.
    const Bytes before = stored(*state);
    HeldState neverLent(readBack(before));
    ASSERT_NE(neverLent.get(), nullptr);

    for (FLFormulaVariable* each : variables) {
        SCOPED_TRACE(each->getValueType());
        FLFormulaVarValue* slot = state->findVarValue(each);
        // Lending turns the slot's value from a block into a record, so getBlock gives null from
        // here on. Code that wants the value must go through readValue or be ready for either
        // form.
        ASSERT_NE(slot->lendRecord(), nullptr);
        EXPECT_EQ(slot->getBlock(), nullptr);
        FLEvalValue* fromRecord = nullptr;
        FLEvalValue* fromBlock = nullptr;
        ASSERT_EQ(slot->readValue(m_pool, fromRecord), Status::Ok);
        ASSERT_EQ(neverLent->findVarValue(each)->readValue(m_pool, fromBlock), Status::Ok);
        // The two values are separate objects from the pool, so they are compared by their printed
        // form.
        EXPECT_EQ(valueToLiteral(fromRecord), valueToLiteral(fromBlock));
        m_pool.freeValue(fromRecord);
        m_pool.freeValue(fromBlock);
    }
    EXPECT_EQ(stored(*state), before);
    // Comparison is checked from both sides, because each state takes a turn at being the one
    // whose slots hold records.
    EXPECT_TRUE(state->equals(*neverLent));
    EXPECT_TRUE(neverLent->equals(*state));

    HeldState copied(FLStateKind::DataSource);
    ASSERT_EQ(copied->copyFrom(state.get()), Status::Ok);
    EXPECT_EQ(stored(*copied), before);
    // A slot copied before a write takes the record along.
    HeldState sharing(FLFormulaVariableState::create(*state, FLStateKind::DataSource, nullptr));
    for (FLFormulaVariable* each : variables) {
        // The slot is shared with state, so asking to write makes a copy. That copy has to keep
        // the record form, and no write follows, so the values must still be the old ones.
        FLFormulaVarValue* own = sharing->getVarValueForWrite(each);
        ASSERT_NE(own, state->findVarValue(each));
        EXPECT_EQ(own->getBlock(), nullptr);
    }
    EXPECT_EQ(stored(*sharing), before);
}

// Records 55, one 57 and 56 as a writer might have laid them out.
struct SlotRecord {
    // Counts the variables that are not local, in the order they were made.
    int16_t index = 0;
    // The bytes the values claim to take. It is written apart from them, so a test can give a size
    // that does not match what entries writes.
    uint16_t size = 0;
    uint16_t count = 0;
    std::function<uint32_t(CSRecordArchive&)> entries;
};

// Writes the records by hand so that tests can store what the state itself would not write. Each
// step runs only while status is 0, so the first failure is what the caller gets. The slot count
// in the head is the real number of slots given.
Bytes handWrittenStateRecords(int32_t kind, bool withFlag, const std::vector<SlotRecord>& slots, const char16_t* library = nullptr)
{
    return writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(FLFormulaVariableState::HeadTag, 0x701, 1);
        status = status ? status : archive.writePackedWord(kind);
        status = status ? status : archive.writeWord(static_cast<uint16_t>(slots.size()));
        status = status ? status : archive.writeWord(library ? 1 : 0);
        // Leaving this word out makes the head of an older state, which the reader has to
        // recognise by the record's shorter length.
        if (withFlag)
            status = status ? status : archive.writeShort(1);
        status = status ? status : archive.endRecord();
        for (const SlotRecord& slot : slots) {
            status = status ? status : archive.beginRecord(FLFormulaVariableState::SlotTag, 0x700, 2);
            status = status ? status : archive.writeShort(slot.index);
            status = status ? status : archive.writeWord(slot.size);
            status = status ? status : archive.writeWord(slot.count);
            if (slot.entries)
                status = status ? status : slot.entries(archive);
            status = status ? status : archive.endRecord();
        }
        if (library) {
            status = status ? status : archive.beginRecord(FLFormulaVariableState::LibraryStateTag, 0x701, 2);
            status = status ? status : archive.writeString(library);
            // The library state is one byte long, and its value 5 follows.
            status = status ? status : archive.writeDword(1);
            status = status ? status : archive.writeByte(5);
            status = status ? status : archive.endRecord();
        }
        status = status ? status : archive.beginRecord(FLFormulaVariableState::EndTag, 0x701, 1);
        return status ? status : archive.endRecord();
    });
}

// Writes the two bounds of a number range, 16 bytes, and leaves out the flags byte that would
// follow them.
uint32_t twoAmounts(CSRecordArchive& archive)
{
    uint32_t status = archive.writeDouble(100);
    return status ? status : archive.writeDouble(200);
}

TEST_F(VariableStateTest, ASlotRecordWithoutFlagsBytesReadsItsRangesClosed)
{
    variable(u"r", FLType::NumberRange);
    variable(u"ra", FLType::NumberRangeArray);
    // The size says 17, two doubles and one flags byte, but twoAmounts writes 16 bytes. Count 0
    // marks the single range and count 1 an array with one range in it.
    const std::vector<SlotRecord> slots = {
        {0, 17, 0, twoAmounts},
        {1, 17, 1, twoAmounts},
    };
    auto reader = readerOf(ArchiveKind::plain, nullptr, handWrittenStateRecords(FLStateKind::DataSource, true, slots));
    FLFormulaVariableState* read = nullptr;
    bool dropped = false;
    ASSERT_EQ(FLFormulaVariableState::load(*reader, m_manager, read, dropped), Status::Ok);
    HeldState held(read);
    for (int32_t i = 0; i < 2; ++i) {
        const FLVarValueBlock* block = held->findVarValue(m_manager.variableAt(i, true))->getBlock();
        ASSERT_NE(block, nullptr);
        // With the flags missing, both ends count as included; taking them as 0 would change what
        // the range contains.
        EXPECT_EQ(block->entry(0).flags, FLRangeFlag::Closed);
        EXPECT_EQ(block->entry(0).upper.amount, 200);
    }
}

TEST_F(VariableStateTest, ReadingRefusesIndexesCountsSizesAndNamesThatDoNotFit)
{
    // There are two variables, so 0 and 1 are the valid indexes: 0 is a single number, whose count
    // must be 0, and 1 is an array. An index of 2 is the first one past the end.
    variable(u"n", FLType::Number);
    variable(u"a", FLType::NumberArray);
    const auto oneAmount = [](CSRecordArchive& archive) { return archive.writeDouble(1); };
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<SlotRecord> slots;
        const char16_t* library;
        uint32_t status;
    };
    // Each refused row departs from the good one in one respect. In the row with 1000 elements
    // size and count agree, at 8 bytes each, but the record holds one double, so the count must be
    // checked against the bytes really there.
    const Case cases[] = {
        {"a good one", 0, {{0, 8, 0, oneAmount}}, u"xplwords", Status::Ok},
        {"an index past the variables", 0, {{2, 8, 0, oneAmount}}, nullptr, Status::InvalidTlvRecord},
        {"a negative index", 0, {{-1, 8, 0, oneAmount}}, nullptr, Status::InvalidTlvRecord},
        {"one variable twice", 0, {{0, 8, 0, oneAmount}, {0, 8, 0, oneAmount}}, nullptr, Status::InvalidTlvRecord},
        {"a size not of the type", 0, {{0, 4, 0, oneAmount}}, nullptr, Status::InvalidTlvRecord},
        {"a count for a single value", 0, {{0, 8, 1, oneAmount}}, nullptr, Status::InvalidTlvRecord},
        {"a count beyond the record", 0, {{1, 8000, 1000, oneAmount}}, nullptr, Status::InvalidTlvRecord},
        {"an unknown kind", 5, {}, nullptr, Status::InvalidTlvRecord},
        {"a library name with a folder", 0, {}, u"../xplwords", Status::InvalidTlvRecord},
        {"a library name with a backslash", 0, {}, u"a\\b", Status::InvalidTlvRecord},
        {"more slots counted than stored", 0, {}, nullptr, Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reader = readerOf(ArchiveKind::plain, nullptr, handWrittenStateRecords(c.kind, true, c.slots, c.library));
        FLFormulaVariableState* read = nullptr;
        bool dropped = false;
        EXPECT_EQ(FLFormulaVariableState::load(*reader, m_manager, read, dropped), c.status);
        // A refused load must hand out no state, not even one filled in part.
        EXPECT_EQ(read != nullptr, c.status == Status::Ok);
        HeldState held(read);
        // Each refusal sets the current error, which would otherwise still stand when the next
        // case runs.
        ClearCurrentError();
    }
}

// A state in the older archive form, written field by field: the version
// word, kind and slots, then (from 0x501 on) the library states.
struct LegacySlot {
    int16_t index;
    // The older form stores no size for a slot, so the count and the variable's type are all the
    // reader has to go by.
    uint16_t count;
    std::function<uint32_t(CSArchive&)> entries;
};

struct LegacyLibrary {
    const char16_t* name;
    // Kept apart from the length of bytes, so a test can claim more than it writes.
    uint32_t size;
    std::vector<uint8_t> bytes;
};

// The two counts are written as given and not taken from the vectors, so a test can announce more
// slots or libraries than follow. For a well-formed state the caller must make them agree.
LegacyBytes legacyState(uint16_t version, uint16_t kind, uint16_t slotCount, const std::vector<LegacySlot>& slots,
    uint16_t libraryCount = 0, const std::vector<LegacyLibrary>& libraries = {})
{
    // The arguments are captured by value, so the function can run after the caller's temporary
    // vectors have gone.
    return LegacyBytes([=](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(version);
        status = status ? status : archive.writeWordSafe(kind);
        status = status ? status : archive.writeWordSafe(slotCount);
        for (const LegacySlot& slot : slots) {
            status = status ? status : archive.writeShortSafe(slot.index);
            status = status ? status : archive.writeWordSafe(slot.count);
            status = status ? status : slot.entries(archive);
        }
        // Below 0x501 the form ends with the slots, so any libraries passed in are not written.
        if (version < 0x501)
            return status;
        status = status ? status : archive.writeWordSafe(libraryCount);
        for (const LegacyLibrary& library : libraries) {
            status = status ? status : archive.writeStringSafe(library.name);
            status = status ? status : archive.writeDwordSafe(library.size);
            for (uint8_t byte : library.bytes)
                status = status ? status : archive.writeByteSafe(byte);
        }
        return status;
    });
}

// Writes the doubles one after another and stops at the first failure, whose status it returns.
uint32_t amounts(CSArchive& archive, std::initializer_list<double> values)
{
    for (double value : values) {
        if (uint32_t status = archive.writeDoubleSafe(value))
            return status;
    }
    return 0;
}

TEST_F(VariableStateTest, TheOlderArchiveFormReadsKindSlotsAndLibraryStates)
{
    // The local comes first to show that indexes pass over it: n is 0, s is 1 and r is 2 in the
    // slots below.
    variable(u"l", FLType::Number, FLVariableScope::Local);
    FLFormulaVariable* amount = variable(u"n", FLType::Number);
    FLFormulaVariable* strings = variable(u"s", FLType::StringArray, FLVariableScope::Shared);
    FLFormulaVariable* range = variable(u"r", FLType::NumberRange);
    const std::vector<LegacySlot> slots = {
        {0, 0, [](CSArchive& archive) { return amounts(archive, {150}); }},
        {1, 2,
            [](CSArchive& archive) {
                uint32_t status = archive.writeStringSafe(u"a");
                return status ? status : archive.writeStringSafe(u"bc");
            }},
        {2, 0,
            [](CSArchive& archive) {
                uint32_t status = amounts(archive, {100, 200});
                // After its two bounds a range has one byte of flags, which is read back unchanged
                // as 1.
                return status ? status : archive.writeByteSafe(uint8_t{1});
            }},
    };
    // Both versions are given the same arguments, library included; for 0x500 it is left out of
    // the bytes, and the reader must not look for it.
    for (uint16_t version : {uint16_t{0x500}, uint16_t{0x501}}) {
        SCOPED_TRACE(version);
        LegacyBytes legacy = legacyState(version, FLStateKind::Printing, 3, slots, 1, {{u"xplwords", 3, {7, 8, 9}}});
        FLFormulaVariableState* read = nullptr;
        ASSERT_EQ(legacy.read([&](CSArchive& archive) { return FLFormulaVariableState::loadLegacy(archive, m_manager, read); }),
            Status::Ok);
        HeldState state(read);
        EXPECT_EQ(state->getKind(), FLStateKind::Printing);
        ASSERT_EQ(state->getValues().getSize(), 3);
        EXPECT_EQ(amountIn(*state, amount), 150);
        const FLFormulaVarValue* texts = state->findVarValue(strings);
        ASSERT_NE(texts, nullptr);
        ASSERT_EQ(texts->getCount(), 2);
        EXPECT_EQ(texts->getBlock()->entry(1).lower.text, CString(u"bc"));
        const FLVarValueEntry& bounds = state->findVarValue(range)->getBlock()->entry(0);
        EXPECT_EQ(bounds.lower.amount, 100);
        EXPECT_EQ(bounds.upper.amount, 200);
        EXPECT_EQ(bounds.flags, 1);
        // Library states came only with 0x501.
        ASSERT_EQ(state->getUFLStates().getSize(), version == 0x501 ? 1 : 0);
        if (version == 0x501) {
            EXPECT_EQ(state->getUFLStates().stateAt(0)->getLibraryName(), CString(u"xplwords"));
            EXPECT_EQ(state->getUFLStates().stateAt(0)->getStateSize(), 3u);
            EXPECT_EQ(state->getUFLStates().stateAt(0)->getStateBytes()[2], 9);
        }
    }
}

TEST_F(VariableStateTest, TheOlderArchiveFormRefusesVersionsKindsAndCountsThatDoNotFit)
{
    variable(u"n", FLType::Number);
    variable(u"a", FLType::NumberArray);
    const auto one = [](CSArchive& archive) { return amounts(archive, {1}); };
    // One double for variable 0, which is a single number. Using it twice in a row gives the
    // repeated index, which is refused though each slot is sound by itself.
    const LegacySlot good = {0, 0, one};
    struct Case {
        const char* what;
        uint16_t version;
        uint16_t kind;
        uint16_t slotCount;
        std::vector<LegacySlot> slots;
        uint16_t libraryCount;
        std::vector<LegacyLibrary> libraries;
        uint32_t status;
    };
    // The accepted versions are 0x500 and 0x501, so the neighbours on either side are refused,
    // with BadVersion. The huge counts and sizes stand before a few bytes of input: they must be
    // refused from what is left to read, before memory is set aside for them.
    const Case cases[] = {
        {"a good one", 0x501, 0, 1, {good}, 1, {{u"xplwords", 1, {5}}}, Status::Ok},
        {"a newer version", 0x502, 0, 1, {good}, 0, {}, Status::BadVersion},
        {"an older version", 0x4FF, 0, 1, {good}, 0, {}, Status::BadVersion},
        {"an unknown kind", 0x500, 5, 0, {}, 0, {}, Status::InvalidTlvRecord},
        {"an index past the variables", 0x500, 0, 1, {{2, 0, one}}, 0, {}, Status::InvalidTlvRecord},
        {"a negative index", 0x500, 0, 1, {{-1, 0, one}}, 0, {}, Status::InvalidTlvRecord},
        {"one variable twice", 0x500, 0, 2, {good, good}, 0, {}, Status::InvalidTlvRecord},
        {"a count for a single value", 0x500, 0, 1, {{0, 1, one}}, 0, {}, Status::InvalidTlvRecord},
        {"an array count beyond the input", 0x500, 0, 1, {{1, 60000, one}}, 0, {}, Status::InvalidTlvRecord},
        {"a slot count beyond the input", 0x500, 0, 60000, {good}, 0, {}, Status::InvalidTlvRecord},
        {"a library count beyond the input", 0x501, 0, 0, {}, 60000, {}, Status::InvalidTlvRecord},
        {"a library size beyond the input", 0x501, 0, 0, {}, 1, {{u"xplwords", 0x7FFFFFFF, {1}}},
            Status::InvalidTlvRecord},
        {"a library name with a folder", 0x501, 0, 0, {}, 1, {{u"../xplwords", 0, {}}}, Status::InvalidTlvRecord},
        {"an empty library name", 0x501, 0, 0, {}, 1, {{u"", 0, {}}}, Status::InvalidTlvRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacyBytes legacy = legacyState(c.version, c.kind, c.slotCount, c.slots, c.libraryCount, c.libraries);
        FLFormulaVariableState* read = nullptr;
        EXPECT_EQ(legacy.read([&](CSArchive& archive) { return FLFormulaVariableState::loadLegacy(archive, m_manager, read); }),
            c.status);
        // The status returned and the current error must agree, for the good case too, where both
        // are Ok.
        EXPECT_EQ(currentErrorCode(), c.status);
        EXPECT_EQ(read != nullptr, c.status == Status::Ok);
        HeldState held(read);
        ClearCurrentError();
    }
}

TEST_F(VariableStateTest, TheOlderArchiveFormEndingEarlyIsTheArchivesFailureAndIsNeverWritten)
{
    variable(u"s", FLType::StringArray);
    // Two strings counted, one written.
    LegacyBytes legacy = legacyState(0x500, 0, 1, {{0, 2, [](CSArchive& archive) { return archive.writeStringSafe(u"a"); }}});
    FLFormulaVariableState* read = nullptr;
    const uint32_t status
        = legacy.read([&](CSArchive& archive) { return FLFormulaVariableState::loadLegacy(archive, m_manager, read); });
    // The exact status is the archive's own and is not fixed here; what matters is that the load
    // fails and leaves no state.
    EXPECT_NE(status, Status::Ok);
    EXPECT_EQ(read, nullptr);
    ClearCurrentError();
    CSMemFile file;
    // An archive opened for storing is refused with NotSupported, since this form is only ever
    // read.
    CSArchive storing(&file, CArchive::store, 4096);
    EXPECT_EQ(FLFormulaVariableState::loadLegacy(storing, m_manager, read), Status::NotSupported);
    storing.Abort();
    ClearCurrentError();
}

TEST_F(VariableStateTest, AnOlderStateOfAReportWithLocalsIsReadWithoutValues)
{
    FLFormulaVariable* both = variable(u"n", FLType::Number);
    variable(u"l", FLType::Number, FLVariableScope::Local);
    // The double for variable 0 is well formed and the library state is too, so neither is dropped
    // for being malformed.
    const std::vector<SlotRecord> slots = {{0, 8, 0, [](CSRecordArchive& archive) { return archive.writeDouble(1); }}};
    struct Case {
        bool printingAndReading;
        bool dropped;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.printingAndReading);
        both->adjustUseCountWhilePrinting(c.printingAndReading);
        both->adjustUseCountWhileReading(c.printingAndReading);
        // Passing false leaves the flag word out of the head. Together with the local variable
        // this makes the stored values unusable, so the state comes back without slots and library
        // states, yet with status Ok.
        auto reader = readerOf(ArchiveKind::plain, nullptr, handWrittenStateRecords(FLStateKind::DataSource, false, slots, u"xpl"));
        FLFormulaVariableState* read = nullptr;
        // Starts as the opposite of what is expected, so the load has to set it in both cases.
        bool dropped = !c.dropped;
        ASSERT_EQ(FLFormulaVariableState::load(*reader, m_manager, read, dropped), Status::Ok);
        HeldState held(read);
        // The caller is told of dropped values only when a variable is used both while reading and
        // while printing.
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_EQ(held->getValues().getSize(), 0);
        EXPECT_EQ(held->getUFLStates().getSize(), 0);
    }
}

TEST_F(VariableStateTest, AnInterfacesStateClimbsThroughItsEnginesToTheParentTheInterfaceNames)
{
    FLFormulaVariable* shared = variable(u"shared", FLType::Number, FLVariableScope::Shared);
    HeldState main(FLStateKind::FormulaInterface);
    TestFormulaInterface subInterface;
    subInterface.parentState = main.get();
    // The path to the parent runs from the state to its owner, the engines, and from there to the
    // interface, which names the parent state. The engines refer to the interface, so it is
    // declared before them and outlives them.
    FLFormulaEngines engines(subInterface);
    HeldState sub(FLStateKind::FormulaInterface);
    sub->setOwner(&engines);
    EXPECT_EQ(sub->getParentState(), main.get());
    set(*sub, shared, number(5));
    EXPECT_NE(main->findVarValue(shared), nullptr);
    // A parent that is no variable state is no parent.
    auto* plain = new FLFormulaState(FLStateKind::FormulaInterface);
    plain->addRef();
    subInterface.parentState = plain;
    EXPECT_EQ(sub->getParentState(), nullptr);
    plain->release();
}

TEST_F(VariableStateTest, TheInterfacesOwnStateIsOwnedByTheLatestEnginesWhileTheyLive)
{
    TestFormulaInterface owner;
    FLFormulaVariableState* own = new FLFormulaVariableState(FLStateKind::FormulaInterface);
    own->addRef();
    owner.ownState = own;
    uint32_t status = 0;
    std::unique_ptr<FormulaEngines> first = CreateFormulaEngines(owner, 0, status);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(own->getOwner(), static_cast<FLFormulaEngines*>(first.get()));
    // One reference is the test's, standing for the interface's own, and the other is held by the
    // engines.
    EXPECT_EQ(own->getReferenceCount(), 2);
    // Engines made again (as a load makes them) take over.
    std::unique_ptr<FormulaEngines> second = CreateFormulaEngines(owner, 0, status);
    // The first engines go after the second have taken over. They must not clear the owner on
    // their way out, since it is no longer them.
    first.reset();
    EXPECT_EQ(own->getOwner(), static_cast<FLFormulaEngines*>(second.get()));
    // The interface lets its state go first; the engines keep it until
    // they go, leaving it without owner.
    own->release();
    // The state outlives the interface's release on the engines' reference, and own can still be
    // used until the second engines go.
    EXPECT_EQ(own->getReferenceCount(), 1);
    EXPECT_EQ(own->getOwner(), static_cast<FLFormulaEngines*>(second.get()));
    second.reset();
}

TEST(CreateFormulaStateTest, MakesTheFormulaLanguagesStateOfTheKind)
{
    FLFormulaState* state = CreateFormulaState(FLStateKind::Printing);
    // The function returns the base type, so the check is that the object behind it is a variable
    // state.
    ASSERT_NE(FLFormulaVariableState::from(state), nullptr);
    EXPECT_EQ(state->getKind(), FLStateKind::Printing);
    state->addRef();
    // The state comes without a reference. The one added here is thus the only one, and giving it
    // back brings the count to 0 and ends the state.
    EXPECT_EQ(state->release(), 0);
}

} // namespace
