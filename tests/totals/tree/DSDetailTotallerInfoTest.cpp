// The totaller of a detail-data grid: built from its analysis object's
// description, every summary folded from records, and kept in step with
// the object it watches.
#include "totals/tree/DSDetailTotallerInfo.h"

#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace reporttest;

namespace {

// Gives each test a fresh report with a number field to summarise and a string field to group by.
// The field pointers are filled in by SetUp() and never deleted here.
class DetailTotallerInfoTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    }

    // The operation reaches the summary as the first argument of setKey(); the tests use 0, 1 and
    // 4. The caller owns the result, while a description receives raw pointers, so the unique_ptr
    // must stay in scope until the info is released.
    std::unique_ptr<RDSummaryFieldDefinition> summaryOf(int32_t operation)
    {
        auto made = std::make_unique<RDSummaryFieldDefinition>(m_report.fields, CString(), m_amount, nullptr);
        made->setLocationKind(RDSummaryFieldDefinition::ValueGridLocation);
        made->setKey(operation, nullptr, 0, -1, 0);
        return made;
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_region = nullptr;
};

TEST_F(DetailTotallerInfoTest, AnAnalysisObjectsGridIsTotalledFromItsRecords)
{
    CSObjectWithDependencies object;
    auto sum = summaryOf(0);
    auto average = summaryOf(1);
    auto maximum = summaryOf(4);
    RDGroupOptions byRegion(m_region, 0, RDGroupOptions::Descending);
    // The sort runs on the summary itself, not on m_amount, which is why the record sort field is
    // later compared with sum.get().
    RDSortField byAmount(sum.get(), 1);
    std::vector<RDSummaryFieldDefinition*> current = {sum.get(), average.get()};
    DSDetailTotallerInfo::Description description;
    description.object = &object;
    description.summaries = current;
    description.groupings = {&byRegion};
    description.sortFields = {&byAmount};
    description.compareRoutine = CompareStringValuesNoCase;
    // Captures the vector by reference, so a later edit of current is what the info sees when it
    // asks again. The description's own summaries member is a separate copy and keeps the first
    // pair.
    description.currentSummaries = [&current] { return current; };
    DSDetailTotallerInfo* info = nullptr;
    ASSERT_EQ(DSDetailTotallerInfo::create(description, info), Status::Ok);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isDetailTotallerInfo());
    EXPECT_EQ(info->getAnalysisObject(), &object);
    EXPECT_EQ(info->getGroupCount(), 1u);
    // Level 0 is the grand total and level 1 the single grouping. The reference is used again
    // after the notification, so the update has to happen inside this same subtotal info.
    const DSSubtotalInfo& total = *info->getSubtotalInfo(0);
    ASSERT_EQ(total.getSummaryInfos()->getSize(), 2u);
    for (uint16_t i = 0; i < 2; ++i) {
        EXPECT_EQ(total.getSummaryInfos()->getAt(i)->getDerivationKind(), DSSummaryInfo::FromRecords);
        EXPECT_EQ(total.getSummaryInfos()->getAt(i)->getCompareRoutine(), CompareStringValuesNoCase);
    }
    EXPECT_EQ(total.getAccumulatedIndices().getSize(), 2);
    const DSGroupSubtotalInfo& group = *info->getGroupSubtotalInfo(1);
    EXPECT_EQ(group.getFirstGroupValueField(), m_region);
    EXPECT_EQ(group.getSortDirection(), RDGroupOptions::Descending);
    ASSERT_EQ(info->getRecordSortFields().size(), 1u);
    EXPECT_EQ(info->getRecordSortFields()[0]->getField(), sum.get());
    EXPECT_TRUE(info->needsGroupSort());

    // The object's second summary changes: its info is replaced, the first
    // stays.
    DSSummaryInfo* kept = total.getSummaryInfos()->getAt(0);
    // The slot is changed before the notification because the callback reads current when it is
    // called. Slot 0 still holds sum, so its info must come back as the identical pointer.
    current[1] = maximum.get();
    object.notifyDependents(DSDetailTotallerInfo::SummariesChangedHint, nullptr);
    EXPECT_EQ(total.getSummaryInfos()->getAt(0), kept);
    EXPECT_EQ(total.getSummaryInfos()->getAt(1)->getSummaryField(), maximum.get());
    EXPECT_EQ(total.getSummaryInfos()->getAt(1)->getCompareRoutine(), CompareStringValuesNoCase);

    // The object goes away: the info forgets it.
    object.notifyDependents(2, nullptr);
    // Only the link to the object is cut. The info itself lives on and still needs the release
    // that balances create().
    EXPECT_EQ(info->getAnalysisObject(), nullptr);
    info->release();
}

TEST_F(DetailTotallerInfoTest, TheInfoStopsWatchingWhenItGoes)
{
    CSObjectWithDependencies object;
    auto sum = summaryOf(0);
    DSDetailTotallerInfo::Description description;
    description.object = &object;
    description.summaries = {sum.get()};
    DSDetailTotallerInfo* info = nullptr;
    ASSERT_EQ(DSDetailTotallerInfo::create(description, info), Status::Ok);
    // This drops the only reference while the object is still alive. If the info stayed registered
    // as a dependent, the two notifications below would reach a destroyed object.
    info->release();
    // Nobody is told after the info is gone.
    object.notifyDependents(DSDetailTotallerInfo::SummariesChangedHint, nullptr);
    object.notifyDependents(2, nullptr);

    // 26 groupings are refused. Since info still holds the released pointer from above, the null
    // check afterwards proves that a failed create() clears its output.
    description.groupings.assign(26, nullptr);
    EXPECT_EQ(DSDetailTotallerInfo::create(description, info), Status::NotSupported);
    EXPECT_EQ(info, nullptr);
}

TEST_F(DetailTotallerInfoTest, AReportLevelHoldsAUseOfEachDetailGridPlacedInIt)
{
    ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    DSReportDefinitionTotallerSource source(*m_report.definition);
    DSTotallerInfo* report = nullptr;
    ASSERT_EQ(DSTotallerInfo::create(report, source, false, true, 0), Status::Ok);
    auto sum = summaryOf(0);
    DSDetailTotallerInfo::Description description;
    // No analysis object is set here; a description with only summaries is enough to create a
    // detail info.
    description.summaries = {sum.get()};
    DSDetailTotallerInfo* detail = nullptr;
    ASSERT_EQ(DSDetailTotallerInfo::create(description, detail), Status::Ok);
    // The report has no groups, so level 1 does not exist. The next call fails for another reason:
    // the report's info is not a detail info. Both refusals come before the successful call, so
    // the use count of 2 also shows that they took no reference.
    EXPECT_EQ(report->addDetail(1, detail), Status::NotSupported);
    EXPECT_EQ(report->addDetail(0, report), Status::NotSupported);
    ASSERT_EQ(report->addDetail(0, detail), Status::Ok);
    EXPECT_EQ(detail->getUseCount(), 2u);
    ASSERT_EQ(report->getSubtotalInfo(0)->getDetailInfos().size(), 1u);
    EXPECT_EQ(report->getSubtotalInfo(0)->getDetailInfos()[0], detail);
    // Releasing the report gives back the use it took in addDetail(), which leaves the one from
    // create() for the test to release.
    report->release();
    EXPECT_EQ(detail->getUseCount(), 1u);
    detail->release();
}

} // namespace
