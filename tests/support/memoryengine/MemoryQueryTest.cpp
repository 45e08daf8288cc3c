/*
 * Checks that a query, its options, bound values and conditions keep what they are given. Each
 * object comes from the engine as an interface pointer and is mostly written through it, then cast
 * to its concrete class to read state back. Each test gets its own engine from the fixture.
 */
#include "tests/support/memoryengine/MemoryQuery.h"

#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/common/QECondition.h"
#include "tests/support/memoryengine/MemoryEngine.h"

#include <gtest/gtest.h>

namespace {

class MemoryQueryTest : public ::testing::Test {
protected:
    ComPtr<MemoryEngine> m_engine = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
};

TEST_F(MemoryQueryTest, AQueryKeepsItsOptionsAndOpensARowsetThatCanBeCancelled)
{
    ComPtr<IQEQuery> query;
    ASSERT_EQ(m_engine->newQuery(query.out()), S_OK);
    // An unchecked cast, valid only as long as the engine's newQuery makes a MemoryQuery.
    auto* memory = static_cast<MemoryQuery*>(query.get());
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 7;
    query->setOption(3, value);
    query->setDistinct(VARIANT_TRUE);
    EXPECT_EQ(memory->option(3), 7);
    // Option 4 was never set, so it reads as 0.
    EXPECT_EQ(memory->option(4), 0);
    EXPECT_TRUE(memory->isDistinct());

    ComPtr<IQEQueryOptions> options;
    ASSERT_EQ(query->getOptions(options.out()), S_OK);
    options->setSecondReportSwitch(VARIANT_TRUE);
    options->setProcessingOption(2, value);
    auto* memoryOptions = static_cast<MemoryQueryOptions*>(options.get());
    // Switches are indexed from 0, so the second one is at index 1 and the first must still be
    // off.
    EXPECT_FALSE(memoryOptions->reportSwitch(0));
    EXPECT_TRUE(memoryOptions->reportSwitch(1));
    EXPECT_EQ(memoryOptions->processingOption(2), 7);
    ComPtr<IQELogonOverride> logonOverride;
    ASSERT_EQ(options->getLogonOverride(logonOverride.out()), S_OK);
    logonOverride->setEntry2SecondText(u"ann");
    // Entry 2's second text is likewise entry(1).texts[1].
    EXPECT_EQ(static_cast<MemoryLogonOverride*>(logonOverride.get())->entry(1).texts[1], u"ann");

    ComPtr<IQERowset> rowset;
    ASSERT_EQ(query->open(0, rowset.out()), S_OK);
    VARIANT_BOOL ready = VARIANT_FALSE;
    rowset->isReady(&ready);
    EXPECT_EQ(ready, VARIANT_TRUE);
    rowset->cancel();
    // `ready` was true before the cancel, so this second call must overwrite it with false.
    rowset->isReady(&ready);
    EXPECT_EQ(ready, VARIANT_FALSE);
    EXPECT_EQ(rowset->rewind(), E_UNEXPECTED);
}

TEST_F(MemoryQueryTest, BoundValuesAndConditionsKeepWhatTheyAreGiven)
{
    // The bound value keeps this address, not a copy, so `slot` is declared first and outlives
    // `value`.
    double slot = 0;
    ComPtr<IQEValue> value;
    EXPECT_EQ(m_engine->newBoundValue(nullptr, 8, u"x", value.out()), E_INVALIDARG);
    ASSERT_EQ(m_engine->newBoundValue(&slot, sizeof slot, u"Rate", value.out()), S_OK);
    auto* bound = static_cast<MemoryBoundValue*>(value.get());
    EXPECT_EQ(bound->buffer(), &slot);
    EXPECT_EQ(bound->length(), 8);
    EXPECT_EQ(bound->name(), u"Rate");
    EXPECT_EQ(value->setValueType(6), S_OK);
    EXPECT_EQ(value->setValueType(16), E_INVALIDARG);
    // The refused 16 must not have replaced the 6.
    EXPECT_EQ(bound->valueType(), 6);

    ComPtr<IQECondition> condition;
    ASSERT_EQ(m_engine->newCondition(condition.out()), S_OK);
    condition->setFirstField(value.get());
    condition->setNumber(3);
    condition->setThirdFlag(1);
    auto* kept = static_cast<QECondition*>(condition.get());
    // Compared as IDispatch pointers, the form in which the condition returns its field.
    EXPECT_EQ(kept->firstField(), static_cast<IDispatch*>(value.get()));
    EXPECT_EQ(kept->secondField(), nullptr);
    EXPECT_EQ(kept->comparison(), 3);
    // The third flag is index 2.
    EXPECT_EQ(kept->flag(2), 1);
}

} // namespace
