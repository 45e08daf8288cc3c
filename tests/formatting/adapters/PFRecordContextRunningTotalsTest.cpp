// The running totals the page formatter's record context carries: a union
// set on it is what it answers, as a copy of its own; a union without a
// running total gives it none; and a page-start state made from what it
// answers starts another context with the same totals.
#include "formatting/adapters/PFRecordContext.h"

#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "tests/totals/TotalsTestSupport.h"
#include "totals/summaries/DSRunningTotalSummaryUnion.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using totalstest::makeInfoList;
using totalstest::numberBytes;
using totalstest::TestRecord;

// The value of `total` in `totals` (in hundredths); none without one.
std::optional<double> carriedTotal(const DSRunningTotalSummaryUnion* totals, const RDFieldDefinition* total)
{
    if (!totals)
        return std::nullopt;
    DSCachedDataValue* value = nullptr;
    if (const_cast<DSRunningTotalSummaryUnion*>(totals)->getResultValue(total, value) != 0 || !value)
        return std::nullopt;
    const void* bytes = nullptr;
    std::optional<double> read;
    if (value->getValuePointer(bytes) == 0 && bytes)
        read = totalstest::readDouble(bytes);
    value->release();
    return read;
}

class RecordContextRunningTotalsTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_amount = m_report.addDatabaseField(u"t", u"amount", DSValueType::Number);
        m_total = std::make_unique<RDRunningTotalFieldDefinition>(m_report.fields, m_amount, 0, nullptr, 0,
            u"Balance", nullptr, nullptr, 0);
        m_total->refreshValueType();
    }

    // A union of the running total with `amounts` (hundredths) added.
    std::unique_ptr<DSRunningTotalSummaryUnion> unionOf(const std::vector<double>& amounts, bool withTotal = true)
    {
        std::vector<RDSummaryFieldDefinitionBase*> summaries;
        if (withTotal)
            summaries.push_back(m_total.get());
        DSSummaryInfoList* list = makeInfoList(summaries);
        auto made = std::make_unique<DSRunningTotalSummaryUnion>();
        EXPECT_EQ(made->initialize(list), 0u);
        list->release();
        for (const double amount : amounts) {
            TestRecord record;
            record.set(m_amount, numberBytes(amount));
            EXPECT_EQ(made->accumulate(0, record, false), 0u);
        }
        return made;
    }

    reporttest::TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    std::unique_ptr<RDRunningTotalFieldDefinition> m_total;
    DSDataSource m_dataSource{DSDataSourceBase::KindDataSource, nullptr, nullptr};
};

TEST_F(RecordContextRunningTotalsTest, AContextAnswersTheTotalsLastSetAsACopyOfItsOwn)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> set;
        bool lastHasTotal;
        std::optional<double> answered;
    };
    const Case cases[] = {
        {"none set", {}, true, std::nullopt},
        {"one union", {{1250.0, 300.0}}, true, 1550.0},
        {"the second replaces the first", {{1250.0}, {40.0, 2.0}}, true, 42.0},
        {"a union without a running total leaves none", {{1250.0}, {}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PFRecordContext context(m_dataSource);
        ASSERT_TRUE(context.isReady());
        std::unique_ptr<DSRunningTotalSummaryUnion> given;
        for (size_t i = 0; i < c.set.size(); ++i) {
            given = unionOf(c.set[i], i + 1 < c.set.size() || c.lastHasTotal);
            context.setRunningTotals(*given);
        }
        EXPECT_EQ(carriedTotal(context.getRunningTotals(), m_total.get()), c.answered);
        EXPECT_EQ(context.getDataContext().getRunningTotaller() != nullptr, c.answered.has_value());
        if (!given || !c.answered)
            continue;
        // What the context carries is its own: the union it was given goes on.
        EXPECT_NE(context.getRunningTotals(), given.get());
        TestRecord later;
        later.set(m_amount, numberBytes(1000.0));
        ASSERT_EQ(given->accumulate(0, later, false), 0u);
        EXPECT_EQ(carriedTotal(context.getRunningTotals(), m_total.get()), c.answered);
    }
}

TEST_F(RecordContextRunningTotalsTest, APageStartStateStartsAnotherContextWithTheSameTotals)
{
    PFRecordContext formatting(m_dataSource);
    const std::unique_ptr<DSRunningTotalSummaryUnion> given = unionOf({500.0, 250.0, 125.0});
    formatting.setRunningTotals(*given);
    ASSERT_NE(formatting.getRunningTotals(), nullptr);

    PFPrintTimeState* state = PFPrintTimeState::create();
    ASSERT_NE(state, nullptr);
    state->addRef();
    ASSERT_EQ(state->setRunningTotals(*formatting.getRunningTotals()), 0u);
    EXPECT_EQ(carriedTotal(state->getRunningTotals(), m_total.get()), 875.0);

    PFRecordContext next(m_dataSource);
    next.setRunningTotals(*state->getRunningTotals());
    EXPECT_EQ(carriedTotal(next.getRunningTotals(), m_total.get()), 875.0);
    // The state keeps its totals however the context it started goes on.
    EXPECT_NE(next.getRunningTotals(), state->getRunningTotals());
    state->release();
}

} // namespace
