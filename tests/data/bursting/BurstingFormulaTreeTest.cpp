// Selection formulas made into bursting range trees: parsed, trimmed to
// the indexes of the saved records, and evaluated into the records each
// formula selects.
#include "data/bursting/BurstingFieldRangeTree.h"

#include "tests/data/bursting/BurstingTestSupport.h"
#include "tests/data/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

using namespace burstingtest;

namespace {

class BurstingFormulaTreeTest : public rangetest::RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        // Only these two fields get an index, so a condition on {orders.b} finds none. The numbers
        // 0 and 1 match those used for the record values below.
        m_source.addBurstingField(a, 0);
        m_source.addBurstingField(s, 1);
        for (uint32_t start = 0; start < kFormulaRecords; start += 1000) {
            TestBatch batch(static_cast<uint16_t>(start / 1000));
            for (uint32_t i = start; i < std::min(kFormulaRecords, start + 1000); ++i) {
                TestRecord record;
                // Every ninth record, starting with record 0, has no number. The text is always
                // present, "east" at every fourth record.
                if (i % 9 != 0)
                    record.number(0, i % 6);
                record.text(1, i % 4 == 0 ? u"east" : u"west");
                batch.add(record);
            }
            ASSERT_EQ(m_manager.indexBatch(SRBursting::DatabaseGroup, batch), Status::Ok);
        }
        ASSERT_EQ(m_manager.completeAll(), Status::Ok);
    }

    static constexpr uint32_t kFormulaRecords = 2345;
    TestBurstingSource m_source;
    SRBurstingIndexManager m_manager{m_source};
};

TEST_F(BurstingFormulaTreeTest, EachFormulaSelectsItsRecordsOrLeavesThemToTheCaller)
{
    // Repeats the rule of SetUp, with -1 for null: record 9 gives -1, record 10 gives 4. Both must
    // change together.
    auto amount = [](uint32_t i) { return i % 9 != 0 ? static_cast<int32_t>(i % 6) : -1; };
    struct Case {
        const char16_t* selection;
        uint16_t state;
        // The records the bitmap must hold (a superset for states 1 and 2).
        std::function<bool(uint32_t)> selects;
    };
    // In the first case record 2 (2, "west") is selected and record 4 (4, "east") is not. With the
    // Length term, record 4 fails the formula, as "east" has 4 letters, yet stays in the bitmap:
    // hence state 1, and the caller must still test the formula.
    const Case cases[] = {
        {u"{orders.a} in [2 to 4] and not ({orders.s} = 'east')", 0,
            [&](uint32_t i) { return amount(i) >= 2 && amount(i) <= 4 && i % 4 != 0; }},
        {u"{orders.a} = 1 or {orders.a} = 5", 0, [&](uint32_t i) { return amount(i) == 1 || amount(i) == 5; }},
        {u"isnull({orders.a})", 0, [&](uint32_t i) { return amount(i) < 0; }},
        {u"{orders.a} <> 3", 0, [&](uint32_t i) { return amount(i) >= 0 && amount(i) != 3; }},
        {u"{orders.s} startswith 'ea'", 3, nullptr},
        {u"{orders.a} > 3 and {orders.b} = 2", 1, [&](uint32_t i) { return amount(i) > 3; }},
        {u"{orders.a} > 3 or {orders.b} = 2", 3, nullptr},
        // A term no range expresses: the ranges select more than the formula.
        {u"{orders.a} > 3 and Length({orders.s}) > 4", 1, [&](uint32_t i) { return amount(i) > 3; }},
        {u"{orders.a} > 3 and ({orders.s} = 'east' or Length({orders.s}) > 4)", 1,
            [&](uint32_t i) { return amount(i) > 3; }},
    };
    const std::vector<uint32_t> counts = BatchCounts(kFormulaRecords);
    for (const Case& c : cases) {
        const std::string text = CString(c.selection).ToUtf8();
        // Declared before the range tree, so the parsed formula outlives it.
        FLNodePtr parsed = parse(c.selection);
        ASSERT_NE(parsed, nullptr) << text;
        BurstingFieldRangeTree tree(&m_manager, static_cast<uint16_t>(counts.size()), false, kFormulaRecords);
        bool fully = false;
        // Takes the place of setting a root and updating it from the index: the filter state can
        // be read straight afterwards.
        ASSERT_EQ(tree.buildFromFormula(parsed.get(), fully), Status::Ok) << text;
        EXPECT_EQ(tree.getFilterState(), c.state) << text;
        // In state 3 the index gives no answer, so there are no records to compare.
        if (!c.selects)
            continue;
        const uint8_t* bitmap = nullptr;
        ASSERT_EQ(tree.evaluate(bitmap, counts), Status::Ok) << text;
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < kFormulaRecords; ++i)
            if (c.selects(i))
                expected.push_back(i);
        // Compared for equality in state 1 too: the superset must be just what the indexed
        // conditions select.
        EXPECT_EQ(RecordsOf(bitmap, counts), expected) << text;
    }
}

} // namespace
