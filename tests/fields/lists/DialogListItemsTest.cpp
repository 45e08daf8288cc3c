// The dialog list items: equality by text with case, the uses a field item
// takes of its field, the field that goes while an item still shows it,
// the summaries' descriptions and which items can list their values.
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "fields/lists/SortFieldItem.h"
#include "fields/lists/VCrossTabGroupItem.h"
#include "fields/lists/VCrossTabSummarizedFieldListItem.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/lists/VGroupAreaPairItem.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>

using namespace reporttest;

namespace {

// Gives each test a report of its own to fill with fields, so use counts and summary counts in one
// test cannot be moved by another. The items under test are locals of the test bodies, so they are
// destroyed while the report and its fields still exist, and can hand back the uses they hold.
class DialogListItemsTest : public ReportTest {
protected:
    RDFieldManager& fields() { return *m_report.fields; }

    // Members are built in declaration order and destroyed in reverse, so the module is there
    // before the report and outlives it. Keep this order.
    TestModule m_module;
    TestReport m_report;
};

TEST_F(DialogListItemsTest, TextsThatDifferOnlyInCaseAreNotEqual)
{
    const VDialogListItem lower(u"france");
    const VDialogListItem upper(u"France");
    const VDialogListItem again(u"France");
    EXPECT_FALSE(lower.isEqual(&upper));
    EXPECT_FALSE(upper.isEqual(&lower));
    EXPECT_TRUE(upper.isEqual(&again));
    EXPECT_TRUE(upper.isEqual(&upper));
    // Exactly one of the two calls may answer true. A comparison that ignored case would answer
    // false both ways and fail here. Which spelling comes first is left open.
    EXPECT_NE(lower.isLessThan(&upper), upper.isLessThan(&lower)) << "case decides the order both ways";
    EXPECT_FALSE(upper.isLessThan(&again));
    // Group options can be passed to isEqual as well, so the item has to check what kind of object
    // it was given before comparing texts.
    const RDGroupOptions notAnItem;
    EXPECT_FALSE(upper.isEqual(&notAnItem)) << "only another list item can be equal";
}

TEST_F(DialogListItemsTest, APlainItemIsNeverChoosableAFieldItemOnlyWithAFieldAndAText)
{
    RDFieldDefinition* country = m_report.addDatabaseField(u"customers", u"country", RDFieldDefinition::StringType);
    EXPECT_FALSE(VFieldListItem(u"Report Fields", 0).isChoosable());
    EXPECT_TRUE(VReportFieldListItem(u"country", country).isChoosable());
    // This line and the next each take away one of the two conditions: first the text is empty
    // with a real field, then the text is there and the field is null. Either alone is enough to
    // refuse.
    EXPECT_FALSE(VReportFieldListItem(u"", country).isChoosable()) << "an empty text is not choosable";
    EXPECT_FALSE(VReportFieldListItem(u"none", nullptr).isChoosable());
    EXPECT_TRUE(VDBFieldItem(&fields(), u"customers", u"city", RDFieldDefinition::StringType, 2).isChoosable());
    EXPECT_FALSE(VDBSourceItem(&fields(), u"sample").isChoosable());
    const VDialogListItem copied(VDialogListItem(u"x", false));
    EXPECT_FALSE(copied.isChoosable()) << "a copy keeps the choosability";
}

TEST_F(DialogListItemsTest, ADatabaseFieldItemTakesAUseAndGivesItBackAFormulaItemTakesNone)
{
    RDFieldDefinition* country = m_report.addDatabaseField(u"customers", u"country", RDFieldDefinition::StringType);
    // An item leaves an unused field unused, as the summary test below shows, so the field must be
    // in use before the item is built, or the rise by one could not be relied on.
    country->addUse();
    RDFormulaFieldDefinition* total = m_report.addFormula(u"total", u"1");
    // With a use already in place, an unchanged count for the formula comes from its kind and not
    // from its being unused.
    total->addUse();
    // The counts are compared with these starting values, so the test does not depend on how many
    // uses the set-up leaves behind. For the country the steps run n, n+1, n+1, n, n+1 and, after
    // the block, n again.
    const uint16_t countryUses = country->getUseCount();
    const uint16_t totalUses = total->getUseCount();
    {
        VReportFieldListItem countryItem(u"country", country);
        VReportFieldListItem totalItem(u"total", total);
        EXPECT_EQ(country->getUseCount(), countryUses + 1);
        EXPECT_EQ(total->getUseCount(), totalUses);
        countryItem.setField(country);
        EXPECT_EQ(country->getUseCount(), countryUses + 1) << "the same field again takes no second use";
        countryItem.setField(total);
        EXPECT_EQ(country->getUseCount(), countryUses) << "a new field lets the old one go";
        // Takes the country once more so that the item holds a use when the block ends. Without
        // this the check after the block would not exercise the destructor's release.
        countryItem.setField(country);
    }
    EXPECT_EQ(country->getUseCount(), countryUses);
    EXPECT_EQ(total->getUseCount(), totalUses);
}

TEST_F(DialogListItemsTest, ShowingAFieldNobodyUsesLeavesItUnusedAndInTheReport)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"orders", u"amount", RDFieldDefinition::NumberType);
    amount->addUse();
    RDSummaryFieldDefinition* summary = nullptr;
    ASSERT_EQ(fields().createSummaryField(m_report.definition->getReportAreaPair(), amount, 0, nullptr, 0, summary,
                  0, 0, 0),
        Status::Ok);
    // The case needs a summary with no use at all. If creation ever took one, the item would be
    // free to add another and the checks below would test something else.
    ASSERT_EQ(summary->getUseCount(), 0);
    // Counted before the item exists, because the danger lies in its end: taking a first use and
    // then giving it back would drop the count to zero again, and that must not cost the report
    // its summary.
    const int32_t summaries = fields().getNFields(RDFieldDefinition::SummaryKind);
    {
        VReportFieldListItem item(u"Sum", summary);
        EXPECT_EQ(summary->getUseCount(), 0) << "no first use, so no insertion is announced";
    }
    EXPECT_EQ(fields().getNFields(RDFieldDefinition::SummaryKind), summaries) << "the summary is still there";
}

TEST_F(DialogListItemsTest, AnItemWhoseFieldIsDestroyedAnswersNone)
{
    // The field is created outside the report, so the test owns it and can delete it at a chosen
    // moment.
    auto* city = new RDDatabaseFieldDefinition(nullptr, u"customers", u"city", RDFieldDefinition::StringType);
    VReportFieldListItem item(u"city", city);
    EXPECT_EQ(item.getFieldDefinition(false), city);
    EXPECT_EQ(item.getValueType(), RDFieldDefinition::StringType);
    // The item still points at the field here and must learn that it is gone. Otherwise each call
    // below would read freed memory instead of giving the empty answers: null, NoValueType, an
    // empty text and false.
    delete city;
    EXPECT_EQ(item.getFieldDefinition(false), nullptr);
    EXPECT_EQ(item.getFieldDefinition(true), nullptr);
    EXPECT_EQ(item.getValueType(), VFieldListItem::NoValueType);
    EXPECT_TRUE(item.getFieldText(true).IsEmpty());
    EXPECT_FALSE(item.canBrowseData());
}

TEST_F(DialogListItemsTest, TheKindTestsAnswerTrueOnlyInTheirOwnKind)
{
    RDFieldDefinition* country = m_report.addDatabaseField(u"customers", u"country", RDFieldDefinition::StringType);
    auto* pair = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(pair));
    // The country becomes the pair's group field, so two items reach it by different routes: the
    // group item through the pair, the cross-tab item through the options handed to its
    // constructor.
    pair->setGroupOptions(RDGroupOptions(country, 0, 0));

    VFieldListItem heading(u"Report Fields", 0);
    VReportFieldListItem report(u"country", country);
    VDBFieldItem database(&fields(), u"customers", u"city", RDFieldDefinition::StringType, 2);
    VGroupAreaPairItem group(pair);
    VCrossTabGroupItem crossTab(u"customers.country", pair->getGroupOptions(), 0xFFFFFF, u"", 0);
    // The first four flags are the kinds, of which an item has at most one. The last is a separate
    // question: the cross-tab group item counts as field-like, while the group item does not,
    // although it too leads to a field.
    struct Case {
        VFieldListItem* item;
        bool database, report, group, crossTab, fieldLike;
    };
    // The values follow the order in which the struct declares its members. Reordering the flags
    // there without changing these rows would still compile and test the wrong thing.
    const Case cases[] = {
        {&heading, false, false, false, false, false},
        {&report, false, true, false, false, true},
        {&database, true, false, false, false, true},
        {&group, false, false, true, false, false},
        {&crossTab, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        const std::string name = c.item->getText().ToUtf8();
        EXPECT_EQ(c.item->isDatabaseFieldItem(), c.database) << name;
        EXPECT_EQ(c.item->isReportFieldItem(), c.report) << name;
        EXPECT_EQ(c.item->isGroupItem(), c.group) << name;
        EXPECT_EQ(c.item->isCrossTabGroupItem(), c.crossTab) << name;
        EXPECT_EQ(c.item->isFieldLike(), c.fieldLike) << name;
    }
    EXPECT_EQ(group.getGroupAreaPair(), pair);
    EXPECT_EQ(group.getFieldDefinition(false), country);
    EXPECT_EQ(crossTab.getFieldDefinition(false), country) << "the field of its own copy of the options";
    EXPECT_EQ(crossTab.getValueType(), RDFieldDefinition::StringType);
}

TEST_F(DialogListItemsTest, OnlyFieldsWhoseValuesTheDatabaseHoldsCanBeBrowsed)
{
    RDFieldDefinition* country = m_report.addDatabaseField(u"customers", u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* notes = m_report.addDatabaseField(u"customers", u"notes", RDFieldDefinition::PersistentMemoType);
    RDFieldDefinition* since = m_report.addDatabaseField(u"customers", u"since", RDFieldDefinition::DateTimeType);
    RDFormulaFieldDefinition* uncompiled = m_report.addFormula(u"uncompiled", u"1");
    EXPECT_TRUE(VReportFieldListItem(u"country", country).canBrowseData());
    EXPECT_FALSE(VReportFieldListItem(u"notes", notes).canBrowseData()) << "memos are never browsed";
    EXPECT_TRUE(VReportFieldListItem(u"since", since).canBrowseData()) << "a date-time is, though its type is 15";
    EXPECT_FALSE(VReportFieldListItem(u"uncompiled", uncompiled).canBrowseData());
    EXPECT_TRUE(VDBFieldItem(&fields(), u"customers", u"city", RDFieldDefinition::StringType, 2).canBrowseData());
    // Differs from the item above in its field name and type, with the same table, so the blob
    // type is what rules it out. These items get their type as an argument, without a field added
    // to the report.
    EXPECT_FALSE(VDBFieldItem(&fields(), u"customers", u"photo", RDFieldDefinition::BlobType, 2).canBrowseData());
    EXPECT_FALSE(VFieldListItem(u"Report Fields", 0).canBrowseData());
}

TEST_F(DialogListItemsTest, SummaryDescriptionsFollowTheOperationsTexts)
{
    RDFieldDefinition* freight = m_report.addDatabaseField(u"orders", u"freight", RDFieldDefinition::NumberType);
    RDFieldDefinition* weight = m_report.addDatabaseField(u"orders", u"weight", RDFieldDefinition::NumberType);
    // The names are asked of the fields and not written out, so the expected texts stay right
    // whatever form a formula name takes.
    const CString name = freight->getFormulaName();
    const CString name2 = weight->getFormulaName();
    struct Case {
        int32_t operation;
        // Shown only by operations 14, 15, 16 and 18. The other rows pass 0, and no number appears
        // in their texts.
        uint16_t n;
        CString expected;
    };
    // Texts are compared exactly, so the blank at the end of operation 15 is part of what is
    // expected; operation 16 has none.
    const Case cases[] = {
        {0, 0, u"Sum of " + name},
        {6, 0, u"Count of " + name},
        {9, 0, u"DistinctCount of " + name},
        {10, 0, u"Cor of " + name + u" with " + name2},
        {12, 0, u"Weighted avg of " + name + u" with " + name2},
        {13, 0, u"Median of " + name},
        {14, 90, u"Pth percentile (P = 90) of " + name},
        {15, 3, u"Nth largest (N = 3) of " + name + u" "},
        {16, 2, u"Nth smallest (N = 2) of " + name},
        {17, 0, u"Mode of " + name},
        {18, 4, u"Nth most freq (N = 4) of " + name},
    };
    for (const Case& c : cases) {
        // The second field is passed for every operation, yet only 10 and 12 may name it. The
        // other rows prove that it is left out even when present.
        VCrossTabSummarizedFieldListItem item(u"shown", freight, c.operation, c.n, weight);
        EXPECT_EQ(item.getFieldText(true), c.expected) << "operation " << c.operation;
        EXPECT_EQ(item.getFieldText(false), name) << "without the formula name the field alone";
    }
}

TEST_F(DialogListItemsTest, APercentageWrapsTheOperationEvenForARunningTotal)
{
    RDFieldDefinition* freight = m_report.addDatabaseField(u"orders", u"freight", RDFieldDefinition::NumberType);
    RDRunningTotalFieldDefinition* running = nullptr;
    // The new field comes back through the last argument and is dereferenced right after, so a
    // failure must end the test here.
    ASSERT_EQ(fields().createRunningTotalField(freight, 0, nullptr, 0, u"RunningFreight", nullptr, nullptr, 0,
                  running),
        Status::Ok);
    const CString runningName = running->getFormulaName();

    // Operation 0 on a plain field reads "Sum of" and the name, as the test above shows. For a
    // running total that prefix is dropped as long as the percentage mode is 0.
    VCrossTabSummarizedFieldListItem plain(u"shown", running, 0, 0, nullptr);
    EXPECT_EQ(plain.getFieldText(true), runningName) << "a running total is its name alone";
    EXPECT_EQ(plain.getPercentageMode(), 0);
    EXPECT_EQ(plain.getPercentageBase(), 0);

    VCrossTabSummarizedFieldListItem percentage(u"shown", running, 0, 0, nullptr);
    // A mode other than 0 brings the operation text back: "Sum of" and the name, with "Percentage
    // of" in front. Mode 2 below gives the same wrapping.
    percentage.setPercentageMode(1);
    EXPECT_EQ(percentage.getFieldText(true), u"Percentage of Sum of " + runningName);

    // Operation 15 needs no second field, so null is fine. Its text is built first, with N = 3 and
    // the closing blank, and then gets the prefix.
    VCrossTabSummarizedFieldListItem largest(u"shown", freight, 15, 3, nullptr);
    largest.setPercentageMode(2);
    EXPECT_EQ(largest.getFieldText(true), u"Percentage of Nth largest (N = 3) of " + freight->getFormulaName() + u" ")
        << "the number keeps its place inside the percentage text";
}

TEST_F(DialogListItemsTest, TheSecondFieldsUseMovesWithIt)
{
    RDFieldDefinition* freight = m_report.addDatabaseField(u"orders", u"freight", RDFieldDefinition::NumberType);
    RDFieldDefinition* weight = m_report.addDatabaseField(u"orders", u"weight", RDFieldDefinition::NumberType);
    RDFieldDefinition* volume = m_report.addDatabaseField(u"orders", u"volume", RDFieldDefinition::NumberType);
    const uint16_t weightUses = weight->getUseCount();
    const uint16_t volumeUses = volume->getUseCount();
    {
        VCrossTabSummarizedFieldListItem item(u"shown", freight, 10, 0, weight);
        EXPECT_EQ(weight->getUseCount(), weightUses + 1);
        // One call has to do both halves: give back the use of the weight and take one of the
        // volume. Missing the first would leave the weight counted for good.
        item.setSecondField(volume);
        EXPECT_EQ(weight->getUseCount(), weightUses);
        EXPECT_EQ(volume->getUseCount(), volumeUses + 1);
        EXPECT_EQ(item.getSecondField(), volume);
    }
    EXPECT_EQ(volume->getUseCount(), volumeUses) << "the item gives its use back as it goes";
}

TEST_F(DialogListItemsTest, ValueAndSortItemsLeadToTheirValueAndField)
{
    const char16_t text[] = u"France";
    // The size is in bytes and includes the terminator: six letters and the closing zero make 7
    // units of 2 bytes, 14 in all. The next check reads the value up to that zero, so a size
    // without it would let the read run on.
    const DataValueItem value(u"France", RDFieldDefinition::StringType, text, sizeof text);
    ASSERT_NE(value.getDataValue(), nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value.getDataValue())), u"France");
    EXPECT_NE(value.getDataValue(), static_cast<const void*>(text)) << "the item keeps its own copy";
    // No value answers null, both for a data item built from null with size 0 and for the plain
    // list item below, so callers must test the pointer before reading.
    EXPECT_EQ(DataValueItem(u"", RDFieldDefinition::StringType, nullptr, 0).getDataValue(), nullptr);
    EXPECT_EQ(VDialogListItem(u"x").getDataValue(), nullptr);

    RDFieldDefinition* country = m_report.addDatabaseField(u"customers", u"country", RDFieldDefinition::StringType);
    // Text and sort field are passed separately; the field and the direction are read back from
    // the sort field.
    RecordSortItem sort(u"A - customers.country", RDSortField(country, RDSortField::Descending));
    EXPECT_EQ(sort.getFieldDefinition(false), country);
    EXPECT_EQ(sort.getDirection(), RDSortField::Descending);
    EXPECT_TRUE(sort.isChoosable());
    // Text and field are not enough for this kind: the record sort item above has the same field
    // and is choosable, this one is not.
    EXPECT_FALSE(GroupSectionFieldItem(u"group", RDSortField(country, 0), nullptr).isChoosable());
}

} // namespace
