/*
 * Checks the texts a summary or running total gives for itself (formula forms, display names,
 * qualified name, stored description record), along with equality, string comparison and single
 * use of a field. One fixture builds a report with five database fields and four groups. The tests
 * make summaries at a chosen place in that report, set their key and compare the answers with
 * literal texts. The running total tests derive from the same fixture and so share its fields and
 * its way of choosing options.
 */
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <utility>

using namespace reporttest;

namespace {

using SummaryPtr = std::unique_ptr<RDSummaryFieldDefinition>;

// Where a summary is taken: the report, one of the four groups (Region,
// Customer, Date by month, a group without field) or nowhere.
enum class At { report, region, customer, month, fieldless, nowhere };

// The values of a summary key that vary between cases, given by position: {0, false, 0, 1, 2} is
// operation 0, no second field, parameter 0, percentage on, denominator group 2. A new member has
// to go at the end or the case tables shift their meaning.
struct Options {
    int32_t operation = 0;
    bool withSecond = false;
    int32_t parameter = 0;
    // With 0 the summary is a plain one and percentageGroup has no effect on its texts or on
    // equality; the tests turn the percentage on with 1.
    int16_t percentageFlag = 0;
    // Counts groups from one, unlike the index given to getGroupAreaPair: 1 is Region, 2 is
    // Customer, and 0 stands for the grand total.
    int32_t percentageGroup = 0;
};

class SummaryNamesTest : public ReportTest {
protected:
    // A failed ASSERT ends this method early, and the test framework then skips the test body, so
    // no test meets a report with part of its groups.
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_weight = m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_customer = m_report.addDatabaseField(u"Orders", u"Customer", RDFieldDefinition::StringType);
        m_date = m_report.addDatabaseField(u"Orders", u"Date", RDFieldDefinition::DateType);
        // The order is a contract with pairAt, which finds Region at index 0, Customer at 1, the
        // date group at 2 and the one without field at 3. The percentage cases also count on it,
        // since a denominator has to lie above the summary's own group.
        const RDGroupOptions groups[] = {
            RDGroupOptions(m_region, 0, 0),
            RDGroupOptions(m_customer, 0, 0),
            RDGroupOptions(m_date, MonthlyCondition, 0),
            RDGroupOptions(),
        };
        uint16_t index = 0;
        for (const RDGroupOptions& options : groups) {
            // The group goes to the report definition as a raw pointer and is not deleted here.
            // The index runs from 0 to 3, so each group is put behind those already inserted.
            auto* group = new RDGroupAreaPair(index++, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
            // Options are set once the group is part of the report, so the insertion itself sees a
            // group that has not yet got its field.
            group->setGroupOptions(options);
        }
    }

    // Turns a place into the area pair that a summary is built with. A null result is a valid
    // place: it makes a summary outside the report's areas, such as one in a cross-tab.
    RDAreaPair* pairAt(At at) const
    {
        switch (at) {
        case At::report:
            return m_report.definition->getReportAreaPair();
        case At::region:
            return m_report.definition->getGroupAreaPair(0);
        case At::customer:
            return m_report.definition->getGroupAreaPair(1);
        case At::month:
            return m_report.definition->getGroupAreaPair(2);
        case At::fieldless:
            return m_report.definition->getGroupAreaPair(3);
        case At::nowhere:
            break;
        }
        return nullptr;
    }

    // A summary of `field` that the test owns (the field manager does not
    // list it, so it never deletes itself).
    SummaryPtr summary(RDFieldDefinition* field, At at, const Options& options = {}) const
    {
        // The name is left empty because the texts under test are made from the field, the key and
        // the area pair.
        auto made = std::make_unique<RDSummaryFieldDefinition>(m_report.fields, CString(), field, pairAt(at));
        // setKey takes the percentage group before the flag, the reverse of their order in
        // Options. Swapping them would still compile, and {0, false, 0, 1, 0} would become a plain
        // summary with group 1.
        made->setKey(options.operation, options.withSecond ? m_weight : nullptr, options.parameter,
            options.percentageGroup, options.percentageFlag);
        return made;
    }

    // The condition given to the date group; it shows up in formula forms as the extra argument
    // "monthly".
    static constexpr int32_t MonthlyCondition = 4;

    // Summaries and totals are locals of the test bodies, so they are destroyed before this report
    // and the fields they refer to.
    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_weight = nullptr;
    RDFieldDefinition* m_region = nullptr;
    RDFieldDefinition* m_customer = nullptr;
    RDFieldDefinition* m_date = nullptr;
};

// Fixes the wording for the operations 0 to 18. The display name uses the short field name
// (Amount), the formula name the long one (Orders.Amount), and the formula form puts the long name
// in braces.
TEST_F(SummaryNamesTest, EveryOperationHasItsKeywordNamesAndArguments)
{
    // shortName comes last and defaults to null so that rows whose short name equals the display
    // name can leave it out. Only 10, 11 and 12, the operations with a second field, fill it in.
    struct Case {
        int32_t operation;
        const char16_t* formulaForm;
        const char16_t* displayName;
        const char16_t* formulaName;
        // The short name takes the second field's long name; the same as
        // the display name when there is none.
        const char16_t* shortName = nullptr;
    };
    // Every summary has the parameter 5 and the second field Weight; only
    // the operations that print them show them.
    const Case cases[] = {
        {0, u"Sum ({Orders.Amount})", u"Sum of Amount", u"Sum of Orders.Amount"},
        {1, u"Average ({Orders.Amount})", u"Avg of Amount", u"Avg of Orders.Amount"},
        {2, u"Variance ({Orders.Amount})", u"Var of Amount", u"Var of Orders.Amount"},
        {3, u"StdDev ({Orders.Amount})", u"StdDev of Amount", u"StdDev of Orders.Amount"},
        {4, u"Maximum ({Orders.Amount})", u"Max of Amount", u"Max of Orders.Amount"},
        {5, u"Minimum ({Orders.Amount})", u"Min of Amount", u"Min of Orders.Amount"},
        {6, u"Count ({Orders.Amount})", u"Count of Amount", u"Count of Orders.Amount"},
        {7, u"PopulationVariance ({Orders.Amount})", u"PopVar of Amount", u"PopVar of Orders.Amount"},
        {8, u"PopulationStdDev ({Orders.Amount})", u"PopStdDev of Amount", u"PopStdDev of Orders.Amount"},
        {9, u"DistinctCount ({Orders.Amount})", u"DistinctCount of Amount", u"DistinctCount of Orders.Amount"},
        {10, u"Correlation ({Orders.Amount}, {Orders.Weight})", u"Cor of Amount with Weight",
            u"Cor of Orders.Amount with Orders.Weight", u"Cor of Amount with Orders.Weight"},
        {11, u"Covariance ({Orders.Amount}, {Orders.Weight})", u"Cov of Amount with Weight",
            u"Cov of Orders.Amount with Orders.Weight", u"Cov of Amount with Orders.Weight"},
        {12, u"WeightedAverage ({Orders.Amount}, {Orders.Weight})", u"Weighted avg of Amount with Weight",
            u"Weighted avg of Orders.Amount with Orders.Weight", u"Weighted avg of Amount with Orders.Weight"},
        {13, u"Median ({Orders.Amount})", u"Median of Amount", u"Median of Orders.Amount"},
        {14, u"PthPercentile (5, {Orders.Amount})", u"Pth percentile (P = 5) of Amount",
            u"Pth percentile (P = 5) of Orders.Amount"},
        {15, u"NthLargest (5, {Orders.Amount})", u"Nth largest (N = 5) of Amount ",
            u"Nth largest (N = 5) of Orders.Amount "},
        {16, u"NthSmallest (5, {Orders.Amount})", u"Nth smallest (N = 5) of Amount",
            u"Nth smallest (N = 5) of Orders.Amount"},
        {17, u"Mode ({Orders.Amount})", u"Mode of Amount", u"Mode of Orders.Amount"},
        {18, u"NthMostFrequent (5, {Orders.Amount})", u"Nth most freq (N = 5) of Amount",
            u"Nth most freq (N = 5) of Orders.Amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // No percentage values are given, so they stay 0 and the plain names are asked for. At
        // report level the formula form has no group argument.
        SummaryPtr made = summary(m_amount, At::report, {c.operation, true, 5});
        EXPECT_EQ(made->getFormulaForm(), CString(c.formulaForm));
        // Texts are compared character by character, so the space that ends the names of operation
        // 15 is part of what is expected.
        EXPECT_EQ(made->getDisplayName(), CString(c.displayName));
        EXPECT_EQ(made->getSummaryShortName(), CString(c.shortName ? c.shortName : c.displayName));
        EXPECT_EQ(made->getFormulaName(), CString(c.formulaName));
        // Short and long name of the field both give the formula name here; the shorter texts come
        // from getSummaryShortName and getDisplayName.
        EXPECT_EQ(made->getShortName(), CString(c.formulaName));
        EXPECT_EQ(made->getLongName(), CString(c.formulaName));
        // This form leaves the operation out: with true it gives just the name of the summarized
        // field, whatever the key says.
        EXPECT_EQ(made->getSummaryDisplayName(true), CString(u"Amount"));
    }
}

TEST_F(SummaryNamesTest, FormulaFormNamesTheGroupItIsTakenAt)
{
    struct Case {
        const char* what;
        At at;
        Options options;
        bool withField;
        const char16_t* expected;
    };
    // The group argument follows the summarized field, and a date group adds its condition after
    // its own field. The whole form is empty when a part it cannot do without is missing: a group
    // with no field, no area pair, no summarized field, or operation 19, which is one past the
    // last known.
    const Case cases[] = {
        {"report-level sum", At::report, {}, true, u"Sum ({Orders.Amount})"},
        {"group sum", At::customer, {}, true, u"Sum ({Orders.Amount}, {Orders.Customer})"},
        {"date group by month", At::month, {}, true, u"Sum ({Orders.Amount}, {Orders.Date}, \"monthly\")"},
        {"parameter before the field", At::customer, {15, false, 5}, true,
            u"NthLargest (5, {Orders.Amount}, {Orders.Customer})"},
        {"correlation without second field", At::report, {10}, true, u"Correlation ({Orders.Amount}, )"},
        {"group without group text", At::fieldless, {}, true, u""},
        {"cross-tab or value grid", At::nowhere, {}, true, u""},
        {"no summarized field", At::customer, {}, false, u""},
        {"unknown operation", At::report, {19}, true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SummaryPtr made = summary(c.withField ? m_amount : nullptr, c.at, c.options);
        EXPECT_EQ(made->getFormulaForm(), CString(c.expected));
    }
}

TEST_F(SummaryNamesTest, NamesAreEmptyWithoutFieldOrKnownOperation)
{
    // The first pair spells out its type, which the bare braces of the second then take on. It
    // covers a missing field with a known operation, then a present field with an unknown one.
    for (const auto& [field, operation] : {std::pair<RDFieldDefinition*, int32_t>{nullptr, 0}, {m_amount, 19}}) {
        SummaryPtr made = summary(field, At::report, {operation});
        EXPECT_EQ(made->getFormulaName(), CString());
        EXPECT_EQ(made->getDisplayName(), CString());
        EXPECT_EQ(made->getLongName(), CString());
    }
}

// A percentage has three texts: the full form, the same operation at the summary's own group, and
// the operation at the denominator's group. They are made separately, so one can be empty while
// the others are not.
TEST_F(SummaryNamesTest, PercentageFormsNameOwnGroupAndDenominator)
{
    struct Case {
        const char* what;
        At at;
        int32_t operation;
        int32_t percentageGroup;
        const char16_t* formulaForm;
        const char16_t* ownLevel;
        const char16_t* percentageOf;
    };
    // For a summary at Customer (group 2), denominator 1 gives Region as the last argument, while
    // 0 means the grand total and adds none. Denominator 2 is not above the own group, so the text
    // for the denominator is empty though the full form still names it. The month condition
    // appears in the full form but not in the own-level one. Operation 13 has no percentage
    // keyword, which empties the full form and leaves the two parts.
    const Case cases[] = {
        {"of the region total", At::customer, 0, 1, u"PercentOfSum ({Orders.Amount}, {Orders.Customer}, {Orders.Region})",
            u"Sum ({Orders.Amount}, {Orders.Customer})", u"Sum ({Orders.Amount}, {Orders.Region})"},
        {"of the grand total", At::customer, 0, 0, u"PercentOfSum ({Orders.Amount}, {Orders.Customer})",
            u"Sum ({Orders.Amount}, {Orders.Customer})", u"Sum ({Orders.Amount})"},
        {"month group keeps its condition", At::month, 6, 1,
            u"PercentOfCount ({Orders.Amount}, {Orders.Date}, \"monthly\", {Orders.Region})",
            u"Count ({Orders.Amount}, {Orders.Date})", u"Count ({Orders.Amount}, {Orders.Region})"},
        {"denominator not above the own group", At::customer, 0, 2,
            u"PercentOfSum ({Orders.Amount}, {Orders.Customer}, {Orders.Customer})",
            u"Sum ({Orders.Amount}, {Orders.Customer})", u""},
        {"own group without text", At::fieldless, 9, 2, u"", u"DistinctCount ({Orders.Amount})",
            u"DistinctCount ({Orders.Amount}, {Orders.Customer})"},
        {"report level", At::report, 4, 0, u"PercentOfMaximum ({Orders.Amount})", u"Maximum ({Orders.Amount})", u""},
        {"median has no percentage keyword", At::customer, 13, 1, u"", u"Median ({Orders.Amount}, {Orders.Customer})",
            u"Median ({Orders.Amount}, {Orders.Region})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SummaryPtr made = summary(m_amount, c.at, {c.operation, false, 0, 1, c.percentageGroup});
        EXPECT_EQ(made->getFormulaForm(), CString(c.formulaForm));
        EXPECT_EQ(made->getOwnLevelFormulaForm(), CString(c.ownLevel));
        EXPECT_EQ(made->getPercentageOfFormulaForm(), CString(c.percentageOf));
    }
    // The flag decides, not the group: with flag 0 and group 1 both parts are empty.
    SummaryPtr plain = summary(m_amount, At::customer, {0, false, 0, 0, 1});
    EXPECT_EQ(plain->getOwnLevelFormulaForm(), CString());
    EXPECT_EQ(plain->getPercentageOfFormulaForm(), CString());
}

// "Percentage of " is put before the finished operation name, which is kept whole with its
// parameter and its ending.
TEST_F(SummaryNamesTest, PercentageNamesWrapTheOperationName)
{
    SummaryPtr share = summary(m_amount, At::customer, {0, false, 0, 1, 1});
    EXPECT_EQ(share->getDisplayName(), CString(u"Percentage of Sum of Amount"));
    EXPECT_EQ(share->getFormulaName(), CString(u"Percentage of Sum of Orders.Amount"));
    SummaryPtr largest = summary(m_amount, At::customer, {15, false, 3, 1, 1});
    EXPECT_EQ(largest->getDisplayName(), CString(u"Percentage of Nth largest (N = 3) of Amount "));
    // A cross-tab percentage is named as a percentage without the flag.
    SummaryPtr crossTab = summary(m_amount, At::nowhere, {6});
    // The direction alone makes this a percentage; the key was set with flag 0 and the summary has
    // no area pair.
    crossTab->setCrossTabPercentageDirection(1);
    EXPECT_EQ(crossTab->getDisplayName(), CString(u"Percentage of Count of Amount"));
}

TEST_F(SummaryNamesTest, QualifiedNamePutsTheAreaPairFirst)
{
    SummaryPtr grand = summary(m_amount, At::report);
    EXPECT_EQ(grand->getQualifiedName(), CString(u"Report Area: Sum of Orders.Amount"));
    // Without an area pair there is no prefix at all, not even the colon.
    SummaryPtr loose = summary(m_amount, At::nowhere);
    EXPECT_EQ(loose->getQualifiedName(), CString(u"Sum of Orders.Amount"));
    SummaryPtr group = summary(m_amount, At::region);
    // The group's name is asked from the pair, so this test does not depend on how groups are
    // named. The ASSERT rules out an empty name, with which the comparison would no longer show
    // that the group is named.
    const CString pairName = pairAt(At::region)->getName();
    ASSERT_FALSE(pairName.IsEmpty());
    EXPECT_EQ(group->getQualifiedName(), pairName + u": Sum of Orders.Amount");
}

TEST_F(SummaryNamesTest, ComparesStringsForOrderingOperationsOverStrings)
{
    struct Case {
        int32_t operation;
        bool stringField;
        bool expected;
    };
    // Both conditions have to hold: a string field and an operation that yields one of its values
    // (4, 5 and 15 to 18). Sum and the two counts are false over strings, and 4 and 17 are false
    // over numbers.
    const Case cases[] = {
        {4, true, true}, {5, true, true}, {15, true, true}, {16, true, true}, {17, true, true}, {18, true, true},
        {0, true, false}, {6, true, false}, {9, true, false}, {4, false, false}, {17, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        SummaryPtr made = summary(c.stringField ? m_customer : m_amount, At::report, {c.operation});
        EXPECT_EQ(made->comparesStrings(), c.expected);
    }
    // Without a summarized field the answer is false, even for an operation that orders strings.
    EXPECT_FALSE(summary(nullptr, At::report, {4})->comparesStrings());
}

TEST_F(SummaryNamesTest, UsesDatabaseFieldOnlyOnceAsksTheSummarizedField)
{
    SummaryPtr first = summary(m_weight, At::report);
    EXPECT_TRUE(first->usesDatabaseFieldOnlyOnce());
    // Nothing is asked of the second summary; that it exists over the same field is enough to turn
    // the first one's answer to false, though the two sit at different places. It must stay alive
    // until the check below.
    SummaryPtr second = summary(m_weight, At::region);
    EXPECT_FALSE(first->usesDatabaseFieldOnlyOnce());
    EXPECT_FALSE(summary(nullptr, At::report)->usesDatabaseFieldOnlyOnce());
    EXPECT_FALSE(summary(nullptr, At::report)->isTemplateField());
}

// Equality takes in the location as well as the key, with one exception: the denominator group
// counts only when the summary is a percentage.
TEST_F(SummaryNamesTest, EqualityComparesLocationFieldsAndOptions)
{
    struct Case {
        const char* what;
        At at;
        Options options;
        bool expected;
    };
    // Sum with Weight as second field, parameter 2, no percentage, denominator 1. Each case below
    // that uses other options changes a single value of this, so a failure points at the one that
    // was not compared.
    const Options base{0, true, 2, 0, 1};
    const Case cases[] = {
        {"same", At::customer, base, true},
        {"percentage group ignored without percentage", At::customer, {0, true, 2, 0, 3}, true},
        {"other group", At::region, base, false},
        {"other operation", At::customer, {1, true, 2, 0, 1}, false},
        {"no second field", At::customer, {0, false, 2, 0, 1}, false},
        {"other parameter", At::customer, {0, true, 3, 0, 1}, false},
        {"percentage", At::customer, {0, true, 2, 1, 1}, false},
    };
    SummaryPtr reference = summary(m_amount, At::customer, base);
    EXPECT_TRUE(reference->isEqual(reference.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SummaryPtr other = summary(m_amount, c.at, c.options);
        EXPECT_EQ(reference->isEqual(other.get()) != FALSE, c.expected);
    }
    // With the flag on, denominators 1 and 0 make two different summaries, while the table above
    // treats 1 and 3 as the same with the flag off.
    SummaryPtr percentage = summary(m_amount, At::customer, {0, true, 2, 1, 1});
    SummaryPtr otherLevel = summary(m_amount, At::customer, {0, true, 2, 1, 0});
    EXPECT_FALSE(percentage->isEqual(otherLevel.get()));
    // hasSameSummaryOptions leaves the location out: the same key at Customer and at Region agrees
    // here, where isEqual would say they differ.
    EXPECT_TRUE(percentage->hasSameSummaryOptions(*summary(m_amount, At::region, {0, true, 2, 1, 1})));
    // isEqual accepts any field, and one that is not a summary is simply unequal.
    EXPECT_FALSE(reference->isEqual(m_amount));
}

// The description record as the summary and the running total write it: the
// description fields, then the in-use byte.
Bytes expectedDescription(uint16_t tag, const CString& formulaName, const CString& shortName, int32_t type,
    uint32_t length, const CString& displayText, uint8_t used)
{
    return writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(tag, 0x550, 2);
        // A status of zero means success. After a failure the remaining writes are skipped and
        // that first status is returned, so endRecord is reached only when the whole record was
        // written.
        if (!status)
            status = archive.writeString(formulaName);
        if (!status)
            status = archive.writeString(shortName);
        // Type and length are packed words between the strings; the order of these writes is the
        // layout being compared, so it may not be changed on its own.
        if (!status)
            status = archive.writePackedWord(static_cast<uint32_t>(type));
        if (!status)
            status = archive.writePackedWord(length);
        if (!status)
            status = archive.writeString(displayText);
        if (!status)
            status = archive.writeByte(used);
        return status ? status : archive.endRecord();
    });
}

TEST_F(SummaryNamesTest, DescriptionRecordCarriesNamesAndUse)
{
    SummaryPtr made = summary(m_amount, At::customer);
    // The record holds the value type and its length, so these are brought up to date first: a sum
    // over a number gives NumberType with length 8.
    ASSERT_EQ(made->refreshValueType(), Status::Ok);
    // 0 has to come first, because the use added in the second round is not taken back until after
    // the loop. The two records then differ in their last byte alone.
    for (uint8_t used : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(used);
        if (used)
            made->addUse();
        const Bytes written = writeRecords(
            ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) { return made->storeDescription(archive); });
        EXPECT_EQ(written, expectedDescription(RDSummaryFieldDefinition::DescriptionRecordTag,
                               u"Sum of Orders.Amount", u"Sum of Orders.Amount", RDFieldDefinition::NumberType, 8,
                               u"Sum of Orders.Amount", used));
    }
    // Unlisted, the summary stays alive when its last use goes.
    made->releaseUse();
}

class RunningTotalNamesTest : public SummaryNamesTest {
protected:
    // The total takes the evaluate condition over from a raw pointer, so a caller must not delete
    // it. The reset condition is null in these tests, and so is the second field unless the
    // options ask for Weight.
    std::unique_ptr<RDRunningTotalFieldDefinition> total(const CString& name, RDFieldDefinition* field,
        const Options& options, RDRTotalConditionRef* evaluate = nullptr) const
    {
        return std::make_unique<RDRunningTotalFieldDefinition>(m_report.fields, field, options.operation,
            options.withSecond ? m_weight : nullptr, options.parameter, name, evaluate, nullptr,
            options.percentageFlag);
    }
};

TEST_F(RunningTotalNamesTest, LongNameIsFormulaNameAndSummaryName)
{
    struct Case {
        const char16_t* name;
        bool withField;
        Options options;
        const char16_t* expected;
    };
    // The long name is "#", the name, ": " and then the formula name a summary with the same key
    // would have, so percentages and second fields show up in it too. Without a field it is empty
    // altogether, while the formula form still reads {#Empty}.
    const Case cases[] = {
        {u"Balance", true, {}, u"#Balance: Sum of Orders.Amount"},
        {u"Top", true, {16, false, 3}, u"#Top: Nth smallest (N = 3) of Orders.Amount"},
        {u"Spread", true, {11, true}, u"#Spread: Cov of Orders.Amount with Orders.Weight"},
        {u"Share", true, {6, false, 0, 1}, u"#Share: Percentage of Count of Orders.Amount"},
        {u"Empty", false, {}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        auto made = total(c.name, c.withField ? m_amount : nullptr, c.options);
        CString name;
        // Starts at -1 so that the comparison below notices a call that leaves the type unwritten.
        int32_t type = -1;
        EXPECT_EQ(made->getLongNameAndValueType(name, type), made->getValueType());
        EXPECT_EQ(type, made->getValueType());
        EXPECT_EQ(name, CString(c.expected));
        EXPECT_EQ(made->getFormulaForm(), u"{#" + CString(c.name) + u"}");
    }
}

TEST_F(RunningTotalNamesTest, ComparesStringsAlsoThroughItsConditions)
{
    EXPECT_TRUE(total(u"Last", m_customer, {4})->comparesStrings());
    EXPECT_FALSE(total(u"Sum", m_amount, {})->comparesStrings());
    // A condition watching a maximum of strings makes the total compare
    // strings as well.
    SummaryPtr watched = summary(m_region, At::report, {4});
    // The condition goes to the total below, which sums numbers and so would not compare strings
    // on its own account. Operation 4 over Region is what makes the answer true.
    auto* condition = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfField, watched.get(), nullptr, nullptr);
    condition->activate();
    auto made = total(u"Watch", m_amount, {}, condition);
    EXPECT_TRUE(made->comparesStrings());
    // Destroying the total also ends its condition's hold on the watched summary, which the use
    // count of 0 shows. This has to come before the summary itself goes.
    made.reset();
    EXPECT_EQ(watched->getUseCount(), 0);
}

TEST_F(RunningTotalNamesTest, DescriptionRecordCarriesNamesAndUse)
{
    auto made = total(u"Balance", m_amount, {});
    const Bytes written = writeRecords(
        ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) { return made->storeDescription(archive); });
    // The two names carry the "#" while the display text does not. No refresh was needed
    // beforehand: the total already has its type and length.
    EXPECT_EQ(written, expectedDescription(RDRunningTotalFieldDefinition::DescriptionRecordTag, u"#Balance",
                           u"#Balance", RDFieldDefinition::NumberType, 8, u"Balance", 0));
}

} // namespace
