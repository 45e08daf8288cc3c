// Summary infos: what they take from their summary, the definitions they
// hold and forget, the summaries they refuse, and the shared lists of
// infos.
#include "totals/summaries/DSSummaryInfo.h"

#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "totals/summaries/TotallerStatus.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

using namespace reporttest;
using namespace totalstest;

namespace {

// Sets up one field each of a number, an integer and a text type, so the tests can tell numeric
// from non-numeric summaries and a first field from a second one by its type.
class SummaryInfoTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_amount = m_report.addDatabaseField(u"t", u"amount", DSValueType::Number);
        m_weight = m_report.addDatabaseField(u"t", u"weight", DSValueType::Int32);
        m_text = m_report.addDatabaseField(u"t", u"text", DSValueType::String);
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_weight = nullptr;
    RDFieldDefinition* m_text = nullptr;
};

TEST_F(SummaryInfoTest, AnInfoTakesItsSummarysOperationAndFields)
{
    // Operation, second field and parameter all differ from the defaults, so a value that was not
    // carried over would show.
    auto weighted = makeSummary(m_report, m_amount, 12, m_weight, 7);
    DSSummaryInfo* info = nullptr;
    ASSERT_EQ(DSSummaryInfo::create(weighted.get(), CompareStringValuesNoCase, 42, info), Status::Ok);
    info->addRef();
    EXPECT_EQ(info->getOperation(), 12);
    EXPECT_EQ(info->getOperationParameter(), 7u);
    EXPECT_EQ(info->getSummarizedField(), m_amount);
    EXPECT_EQ(info->getSecondField(), m_weight);
    EXPECT_EQ(info->getSecondType(), DSValueType::Int32);
    EXPECT_TRUE(info->isNumeric());
    EXPECT_EQ(info->getCompareRoutine(), CompareStringValuesNoCase);
    EXPECT_EQ(info->getCompareContext(), 42u);
    EXPECT_EQ(info->getResultType(), weighted->getValueType());
    EXPECT_EQ(info->getDerivationKind(), DSSummaryInfo::FromRecords);
    info->release();

    // The same operation code can summarize numbers or texts; isNumeric follows the field and not
    // the operation.
    auto ofText = makeSummary(m_report, m_text, 4);
    ASSERT_EQ(DSSummaryInfo::create(ofText.get(), nullptr, 0, info), Status::Ok);
    EXPECT_FALSE(info->isNumeric());
    info->release();
}

TEST_F(SummaryInfoTest, AnInfoHoldsItsDefinitionsAndForgetsThoseThatGo)
{
    auto weighted = makeSummary(m_report, m_amount, 12, m_weight);
    // The counts are taken after the summary is made, so whatever it holds itself is already in
    // them and each difference below belongs to the info.
    const uint16_t amountHolds = m_amount->getHoldCount();
    const uint16_t weightHolds = m_weight->getHoldCount();
    const uint16_t summaryHolds = weighted->getHoldCount();
    DSSummaryInfo* info = nullptr;
    ASSERT_EQ(DSSummaryInfo::create(weighted.get(), nullptr, 0, info), Status::Ok);
    info->addRef();
    EXPECT_EQ(m_amount->getHoldCount(), amountHolds + 1);
    EXPECT_EQ(m_weight->getHoldCount(), weightHolds + 1);
    EXPECT_EQ(weighted->getHoldCount(), summaryHolds + 1);
    // The weight announces that it goes: both fields are forgotten, and only
    // the one that stays is given back.
    m_weight->notifyDependents(2, nullptr);
    EXPECT_EQ(info->getSummarizedField(), nullptr);
    EXPECT_EQ(info->getSecondField(), nullptr);
    EXPECT_EQ(m_amount->getHoldCount(), amountHolds);
    // The weight still counts the info's hold: a definition that is going is only forgotten, while
    // the amount, which stays, gets its hold back at once.
    EXPECT_EQ(m_weight->getHoldCount(), weightHolds + 1);
    weighted->notifyDependents(2, nullptr);
    EXPECT_EQ(info->getSummaryField(), nullptr);
    info->release();
    // Releasing the info must not touch the summary it has already forgotten, so the hold count
    // stays one above the start. A drop here would mean that the info still kept the pointer.
    EXPECT_EQ(weighted->getHoldCount(), summaryHolds + 1);
}

TEST_F(SummaryInfoTest, OneFieldInBothPlacesIsHeldOnce)
{
    auto withItself = makeSummary(m_report, m_amount, 10, m_amount);
    const uint16_t holds = m_amount->getHoldCount();
    DSSummaryInfo* info = nullptr;
    ASSERT_EQ(DSSummaryInfo::create(withItself.get(), nullptr, 0, info), Status::Ok);
    info->addRef();
    // One more hold and not two, although the field is both the first and the second. The release
    // must match, which the last line checks: a second give-back would leave the count one too
    // low.
    EXPECT_EQ(m_amount->getHoldCount(), holds + 1);
    info->release();
    EXPECT_EQ(m_amount->getHoldCount(), holds);
}

TEST_F(SummaryInfoTest, SummariesOfPrintTimeValuesAreRefusedButRunningTotalsOverThemAreNot)
{
    auto* late = new PrintTimeFormula(m_report.fields, u"Late");
    ASSERT_TRUE(m_report.fields->addField(late));
    late->setValueType(DSValueType::Number);
    // The refusals below mean something only if this field really is a print-time one, so that is
    // made sure of first.
    ASSERT_TRUE(late->isWhilePrintingRecords());
    auto ofLate = makeSummary(m_report, late, 0);
    // The print-time field is only the second field here, which must be enough to refuse the
    // summary even though the first one is an ordinary database field.
    auto secondLate = makeSummary(m_report, m_amount, 10, late);
    DSSummaryInfo* info = nullptr;
    EXPECT_EQ(DSSummaryInfo::create(ofLate.get(), nullptr, 0, info), DSTotallerStatus::SummaryOfPrintTimeField);
    EXPECT_EQ(DSSummaryInfo::create(secondLate.get(), nullptr, 0, info), DSTotallerStatus::SummaryOfPrintTimeField);
    // Gives the same answer as create without making an info, so a caller can ask beforehand.
    EXPECT_FALSE(DSSummaryInfo::canSummarize(*ofLate));
    auto* running = new RDRunningTotalFieldDefinition(m_report.fields, late, 0, nullptr, 0, u"Running", nullptr,
        nullptr, 0);
    // A running total over the very same print-time field is accepted: the rule concerns ordinary
    // summaries, not totals that run while printing.
    ASSERT_TRUE(m_report.fields->addField(running));
    EXPECT_TRUE(DSSummaryInfo::canSummarize(*running));
    // What create refuses can still stand in its place, never computed.
    ASSERT_EQ(DSSummaryInfo::createNotComputed(ofLate.get(), nullptr, 0, info), Status::Ok);
    EXPECT_EQ(info->getDerivationKind(), DSSummaryInfo::NotComputed);
    info->release();
    EXPECT_EQ(DSSummaryInfo::create(nullptr, nullptr, 0, info), Status::NotSupported);
}

TEST_F(SummaryInfoTest, ABaseCopyIsNotItselfAPercentage)
{
    // The final 1 makes the summary a percentage; the arguments before it leave out the second
    // field and the parameter.
    auto shown = makeSummary(m_report, m_amount, 0, nullptr, 0, nullptr, 0, 1);
    DSSummaryInfo* info = nullptr;
    ASSERT_EQ(DSSummaryInfo::create(shown.get(), CompareStringValues, 3, info), Status::Ok);
    info->addRef();
    // The override and the derivation are set to values a fresh info does not have, so that the
    // checks further down can show they were not copied.
    info->setOverride(m_weight, 2, 5);
    info->setDerivationKind(DSSummaryInfo::FromDeeperLevel);
    DSSummaryInfo* copy = nullptr;
    ASSERT_EQ(info->createCopy(copy), Status::Ok);
    copy->addRef();
    EXPECT_TRUE(info->isPercentageSummary());
    // Copying alone does not change the kind of summary. Only the mark set on the next line stops
    // the copy from counting as a percentage, which keeps a base from asking for a base of its
    // own.
    EXPECT_TRUE(copy->isPercentageSummary());
    copy->setPercentageBaseCopy(true);
    EXPECT_FALSE(copy->isPercentageSummary());
    // The copy keeps the summary and its comparison, not how it is fed.
    EXPECT_EQ(copy->getSummaryField(), shown.get());
    EXPECT_EQ(copy->getCompareRoutine(), CompareStringValues);
    EXPECT_EQ(copy->getCompareContext(), 3u);
    EXPECT_EQ(copy->getOverrideField(), nullptr);
    EXPECT_EQ(copy->getDerivationKind(), DSSummaryInfo::FromRecords);
    copy->release();
    info->release();
}

TEST_F(SummaryInfoTest, ListsHoldAUseOfEachInfoAndAreSharedByUseCount)
{
    auto first = makeSummary(m_report, m_amount, 0);
    auto second = makeSummary(m_report, m_amount, 1);
    auto third = makeSummary(m_report, m_amount, 2);
    DSSummaryInfoList* list = makeInfoList({first.get(), second.get()});
    EXPECT_EQ(list->getSize(), 2u);
    EXPECT_EQ(list->find(second.get()), 1);
    EXPECT_EQ(list->find(third.get()), -1);
    // Looking for null gives -1 like any summary that is not in the list, and an index past the
    // end gives null, so neither needs a check beforehand.
    EXPECT_EQ(list->find(nullptr), -1);
    EXPECT_EQ(list->getAt(2), nullptr);
    DSSummaryInfo* kept = list->getAt(0);
    // A use of its own keeps this info alive when the list lets it go below, so that its count can
    // still be read.
    kept->addRef();
    EXPECT_EQ(kept->getUseCount(), 2u);
    DSSummaryInfo* replacement = nullptr;
    ASSERT_EQ(DSSummaryInfo::create(third.get(), nullptr, 0, replacement), Status::Ok);
    list->replaceAt(0, replacement);
    // The list had one use and gave it back when the entry was replaced, so only the use taken
    // above is left.
    EXPECT_EQ(kept->getUseCount(), 1u);
    EXPECT_EQ(list->find(third.get()), 0);
    kept->release();
    list->addRef();
    list->release();
    EXPECT_EQ(list->getUseCount(), 1u);
    // No use was taken here for the replacement, so this single one belongs to the list. A second
    // holder of the list adds uses to the list and not to its infos.
    EXPECT_EQ(replacement->getUseCount(), 1u);
    list->release();
}

} // namespace
