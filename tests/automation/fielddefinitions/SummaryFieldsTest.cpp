// A report's summaries as a host reaches them: IReport's SummaryFields, the
// collection's Add and Delete, and each summary's ISummaryFieldDefinition;
// then checked on the report's field manager.
#include "automation/fielddefinitions/CMSummaryFieldDefinitions.h"
#include "automation/fielddefinitions/RDSummaryFieldDefinitionProxy.h"
#include "automation/fielddefinitions/SummaryOperationRules.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/automation/fielddefinitions/FieldDefinitionsFixture.h"
#include "typelib/Lumora/ISummaryFieldDefinition.h"
#include "typelib/Lumora/ISummaryFieldDefinitions.h"

using namespace fielddefinitionstest;

namespace {

// Adds, changes and deletes summaries through automation and reads the results back from the model
// object behind each interface. Placement follows the level given to Add: 0 is the whole report, a
// group number is that group, and other levels are the details. Much of the checking concerns
// percentages, which are built on two summaries, a numerator and a denominator, and hold uses of
// them. A fourth argument left out by the caller is imitated in the way automation marks one, as
// VT_ERROR with DISP_E_PARAMNOTFOUND.
VARIANT missingArgument()
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ERROR;
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

class SummaryFieldsTest : public FieldDefinitionsTest {
protected:
    // The two groups are added before any summary is, so that levels 1 and 2 name groups and 3
    // already falls outside them.
    void SetUp() override
    {
        FieldDefinitionsTest::SetUp();
        addGroups(2);
        ASSERT_EQ(report->get_SummaryFields(summaries.out()), S_OK);
        ASSERT_TRUE(summaries);
    }
    LONG count()
    {
        LONG value = -1;
        EXPECT_EQ(summaries->get_Count(&value), S_OK);
        return value;
    }
    // Add over a field named by its formula form, or given as an object.
    HRESULT add(LONG level, VARIANT field, LMSummaryType type, VARIANT fourth,
        ComPtr<ISummaryFieldDefinition>& summary)
    {
        // Takes over both arguments and clears them after the call, so callers can build them in
        // place and must not clear or reuse them.
        const HRESULT result = summaries->Add(level, field, type, fourth, summary.out());
        VariantClear(&field);
        VariantClear(&fourth);
        return result;
    }
    // For operations that need no fourth argument. A failure is recorded but does not stop the
    // test, so a caller that goes on to use the result may check it first.
    ComPtr<ISummaryFieldDefinition> added(LONG level, const char16_t* field, LMSummaryType type)
    {
        ComPtr<ISummaryFieldDefinition> summary;
        EXPECT_EQ(add(level, textArgument(field), type, missingArgument(), summary), S_OK);
        return summary;
    }
    // Gives null when the interface belongs to a field of another kind, which is why the
    // percentage tests check the result before using it.
    static RDSummaryFieldDefinition* modelOf(ISummaryFieldDefinition* summary)
    {
        return dynamic_cast<RDSummaryFieldDefinition*>(FieldDefinitionFromInterface(summary));
    }
    // Takes the group number as the interface counts it, from 1, and turns it into the index from
    // 0 used by the report definition.
    RDAreaPair* group(int32_t number) { return document->getReportDefinition()->getGroupAreaPair(number - 1); }

    ComPtr<ISummaryFieldDefinitions> summaries;
};

TEST_F(SummaryFieldsTest, AddPlacesTheSummaryByItsLevelAndFindsItAgain)
{
    RDReportDefinition* definition = document->getReportDefinition();
    // With two groups, level 3 is the first that names no group and therefore lands in the
    // details.
    const struct {
        LONG level;
        RDAreaPair* place;
    } cases[] = {{0, definition->getReportAreaPair()}, {1, group(1)}, {2, group(2)}, {3, definition->getDetailArea()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        markQuiet();
        // Read again for each row, because the summaries of the earlier rows stay in the report.
        const LONG before = count();
        ComPtr<ISummaryFieldDefinition> summary = added(c.level, u"{orders.amount}", lmSTSum);
        ASSERT_TRUE(summary);
        EXPECT_EQ(modelOf(summary.get())->getAreaPair(), c.place);
        EXPECT_EQ(count(), before + 1);
        ASSERT_FALSE(view.hints.empty());
        // Only the last hint is compared, so an add may send others before it.
        EXPECT_EQ(view.hints.back(), CMSummaryFieldDefinitions::HintSummariesChanged);
        EXPECT_TRUE(document->IsModified());
        EXPECT_FALSE(hasUndo()) << "a summary added by automation cannot be undone";
        view.hints.clear();
        // The same request again: the same summary, nothing added.
        ComPtr<ISummaryFieldDefinition> again = added(c.level, u"{orders.amount}", lmSTSum);
        // The same object comes back, which makes Add a lookup when field, level and operation
        // match an existing summary.
        EXPECT_EQ(again.get(), summary.get());
        EXPECT_EQ(count(), before + 1);
        EXPECT_TRUE(view.hints.empty()) << "finding a summary changes nothing";
    }
    // Any level that is no group's is the details'.
    ComPtr<ISummaryFieldDefinition> details = added(3, u"{orders.amount}", lmSTSum);
    // Both -1 and 99 have to find the summary made for level 3, which shows that they lead to the
    // same place and not to summaries of their own.
    EXPECT_EQ(added(-1, u"{orders.amount}", lmSTSum).get(), details.get());
    EXPECT_EQ(added(99, u"{orders.amount}", lmSTSum).get(), details.get());
}

TEST_F(SummaryFieldsTest, AddChecksTheFourthArgumentAndTheOperationAgainstTheField)
{
    ComPtr<ISummaryFieldDefinition> summary;
    // The Nth largest needs its N as the fourth argument; leaving it out is an error and does not
    // fall back to some default.
    EXPECT_EQ(add(1, textArgument(u"{orders.amount}"), lmSTDNthLargest, missingArgument(), summary), E_INVALIDARG);
    ASSERT_EQ(add(1, textArgument(u"{orders.amount}"), lmSTDNthLargest, integerArgument(3, VT_I2), summary), S_OK);
    LONG parameter = 0;
    ASSERT_EQ(summary->get_SummaryOperationParameter(&parameter), S_OK);
    EXPECT_EQ(parameter, 3);

    ComPtr<ISummaryFieldDefinition> sum = added(1, u"{orders.amount}", lmSTSum);
    // A correlation takes its second field from the fourth argument, and that must not be a
    // summary. The column named in the next call is accepted.
    EXPECT_EQ(add(1, textArgument(u"{orders.amount}"), lmSTDCorrelation, dispatchArgument(sum.get()), summary),
        E_INVALIDARG);
    ASSERT_EQ(add(1, textArgument(u"{orders.amount}"), lmSTDCorrelation, textArgument(u"{orders.amount}"), summary),
        S_OK);
    EXPECT_EQ(modelOf(summary.get())->getSecondField(), amount);

    // The operation has to suit the field: a text column has no average but does have a maximum,
    // as the add after the error check shows.
    EXPECT_EQ(add(1, textArgument(u"{orders.city}"), lmSTAverage, missingArgument(), summary),
        messageResult(InvalidSummaryTypeStatus));
    EXPECT_EQ(lastFieldDefinitionsError(), "Error in File %1s:\nInvalid summary type.");
    EXPECT_EQ(add(1, textArgument(u"{orders.city}"), lmSTMaximum, missingArgument(), summary), S_OK);
    EXPECT_EQ(add(1, textArgument(u"{orders.amount}"), static_cast<LMSummaryType>(20), missingArgument(), summary),
        messageResult(InvalidSummaryTypeStatus));
    EXPECT_EQ(add(1, textArgument(u"{orders.nothing}"), lmSTSum, missingArgument(), summary), E_INVALIDARG);
    // A percentage needs a summary, and any other operation a field that is none.
    EXPECT_EQ(add(2, textArgument(u"{orders.amount}"), lmSTDPercentage, integerArgument(1), summary),
        messageResult(InvalidSummaryTypeStatus));
    EXPECT_EQ(add(2, dispatchArgument(sum.get()), lmSTSum, missingArgument(), summary), E_INVALIDARG);
    // The percentage needs a level above its base.
    EXPECT_EQ(add(1, dispatchArgument(sum.get()), lmSTDPercentage, integerArgument(1), summary), E_INVALIDARG);
}

TEST_F(SummaryFieldsTest, APercentageOfGroupTwoOverGroupOneHoldsBothOfItsSummaries)
{
    // The sum is made at group 2 first; the percentage given the same level and field then has a
    // numerator to find.
    ComPtr<ISummaryFieldDefinition> sum = added(2, u"{orders.amount}", lmSTSum);
    ComPtr<ISummaryFieldDefinition> share;
    ASSERT_EQ(add(2, dispatchArgument(sum.get()), lmSTDPercentage, integerArgument(1), share), S_OK);
    RDSummaryFieldDefinition* percentage = modelOf(share.get());
    ASSERT_NE(percentage, nullptr);
    EXPECT_EQ(percentage->getAreaPair(), group(2));
    EXPECT_EQ(percentage->getPercentageFlag(), 1);
    EXPECT_EQ(percentage->getPercentageGroupNumber(), 1);
    // The model still records the column that is summed, whereas the interface below reports the
    // numerator summary as the summarized field.
    EXPECT_EQ(percentage->getSummarizedField(), amount);
    LMSummaryType type{};
    ASSERT_EQ(share->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, lmSTDPercentage);
    // The summary that was passed in stays a plain sum, since the percentage is a separate
    // summary.
    ASSERT_EQ(sum->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, lmSTSum);

    ComPtr<IDispatch> numerator;
    ComPtr<IDispatch> denominator;
    ASSERT_EQ(share->get_SummarizedField(numerator.out()), S_OK);
    ASSERT_EQ(share->get_SecondarySummarizedField(denominator.out()), S_OK);
    ASSERT_TRUE(numerator);
    ASSERT_TRUE(denominator);
    auto* over = dynamic_cast<RDSummaryFieldDefinition*>(FieldDefinitionFromInterface(numerator.get()));
    auto* under = dynamic_cast<RDSummaryFieldDefinition*>(FieldDefinitionFromInterface(denominator.get()));
    ASSERT_NE(over, nullptr);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(over, modelOf(sum.get())) << "the sum at group 2 is the numerator";
    EXPECT_EQ(under->getAreaPair(), group(1));
    // The denominator repeats the numerator's operation, 0 for a sum, one level higher. The test
    // did not add it itself; it came with the percentage.
    EXPECT_EQ(under->getOperation(), 0);
    EXPECT_GE(under->getUseCount(), 1u) << "the percentage holds its denominator";
    // Held summaries cannot be deleted.
    LONG position = 0;
    // Delete works by position or name, so the denominator's position is found by comparing model
    // objects. Positions run from 1 up to and including the count.
    for (LONG i = 1; i <= count(); ++i) {
        ComPtr<ISummaryFieldDefinition> item;
        ASSERT_EQ(summaries->get_Item(i, item.out()), S_OK);
        if (modelOf(item.get()) == under)
            position = i;
    }
    ASSERT_GT(position, 0) << "the denominator is one of the report's summaries";
    VARIANT index = integerArgument(position);
    // The percentage's use of its denominator is what blocks this deletion.
    EXPECT_EQ(summaries->Delete(index), messageResult(CMSummaryFieldDefinitions::FieldInUseStatus));

    // Leaving the percentage gives both back.
    EXPECT_EQ(share->put_SummaryType(lmSTAverage), S_OK);
    EXPECT_EQ(percentage->getPercentageFlag(), 0);
    EXPECT_EQ(percentage->getOperation(), 1);
    ASSERT_EQ(share->get_SummarizedField(numerator.out()), S_OK);
    EXPECT_EQ(FieldDefinitionFromInterface(numerator.get()), amount);
}

TEST_F(SummaryFieldsTest, ASumBecomesAPercentageAndTakesItsBaseFromTheSummaryItIsGiven)
{
    ComPtr<ISummaryFieldDefinition> sum = added(2, u"{orders.amount}", lmSTSum);
    RDSummaryFieldDefinition* model = modelOf(sum.get());
    // Here an existing sum is converted in place, so no base level is ever given and the
    // denominator has to be chosen for it.
    ASSERT_EQ(sum->put_SummaryType(lmSTDPercentage), S_OK);
    EXPECT_EQ(model->getPercentageFlag(), 1);
    EXPECT_EQ(model->getOperation(), 0) << "the operation stays; the flag makes the percentage";
    ComPtr<IDispatch> denominator;
    ASSERT_EQ(sum->get_SecondarySummarizedField(denominator.out()), S_OK);
    auto* base = dynamic_cast<RDSummaryFieldDefinition*>(FieldDefinitionFromInterface(denominator.get()));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getAreaPair(), document->getReportDefinition()->getReportAreaPair())
        << "without a base level the report's total is the base";

    // A summary of group 1 becomes the base.
    ComPtr<ISummaryFieldDefinition> groupOne = added(1, u"{orders.amount}", lmSTSum);
    VARIANT given = dispatchArgument(groupOne.get());
    ASSERT_EQ(sum->SetSecondarySummarizedField(given), S_OK);
    VariantClear(&given);
    // The base level is taken from the place of the summary that was given: one of group 1 sets it
    // to 1.
    EXPECT_EQ(model->getPercentageGroupNumber(), 1);
    ASSERT_EQ(sum->get_SecondarySummarizedField(denominator.out()), S_OK);
    EXPECT_EQ(FieldDefinitionFromInterface(denominator.get()), modelOf(groupOne.get()));
    EXPECT_GE(modelOf(groupOne.get())->getUseCount(), 1u);
    // A field that is no summary does not fit a percentage; no field at all
    // falls back to the report.
    VARIANT column = textArgument(u"{orders.amount}");
    EXPECT_EQ(sum->SetSecondarySummarizedField(column), E_INVALIDARG);
    VariantClear(&column);
    VARIANT none;
    VariantInit(&none);
    none.vt = VT_NULL;
    EXPECT_EQ(sum->SetSecondarySummarizedField(none), S_OK);
    // A base group number of 0 stands for the whole report, the same base the sum had right after
    // its conversion.
    EXPECT_EQ(model->getPercentageGroupNumber(), 0);
    ASSERT_EQ(sum->get_SecondarySummarizedField(denominator.out()), S_OK);
    base = dynamic_cast<RDSummaryFieldDefinition*>(FieldDefinitionFromInterface(denominator.get()));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getAreaPair(), document->getReportDefinition()->getReportAreaPair());

    // The percentage takes another summary's field and operation.
    ComPtr<ISummaryFieldDefinition> largest = added(2, u"{orders.amount}", lmSTMaximum);
    VARIANT other = dispatchArgument(largest.get());
    ASSERT_EQ(sum->SetSummarizedField(other), S_OK);
    VariantClear(&other);
    // The operation moves from the sum's 0 to the maximum's 4 because it is copied from the
    // summary given. The column is the same for both, so it stays.
    EXPECT_EQ(model->getOperation(), 4);
    EXPECT_EQ(model->getSummarizedField(), amount);
    VARIANT plain = textArgument(u"{orders.amount}");
    EXPECT_EQ(sum->SetSummarizedField(plain), E_INVALIDARG) << "a percentage is of a summary";
    VariantClear(&plain);
}

TEST_F(SummaryFieldsTest, SummaryTypePutsFollowTheFieldAndTellTheViews)
{
    ComPtr<ISummaryFieldDefinition> sum = added(1, u"{orders.amount}", lmSTSum);
    ComPtr<ISummaryFieldDefinition> text = added(1, u"{orders.city}", lmSTCount);
    ComPtr<ISummaryFieldDefinition> memo = added(1, u"{orders.notes}", lmSTCount);
    // Comes after the three adds, so that the empty hint list below speaks for the put alone.
    markQuiet();
    EXPECT_EQ(sum->put_SummaryType(lmSTSum), S_OK);
    EXPECT_TRUE(view.hints.empty()) << "the same type changes nothing";
    EXPECT_EQ(sum->put_SummaryType(static_cast<LMSummaryType>(20)), messageResult(InvalidSummaryTypeStatus));
    const HRESULT cannot = messageResult(CannotConvertSummaryTypeStatus);
    // A distinct count suits the text column but not the notes column, which accepts a plain count
    // and refuses the others tried here.
    const struct {
        ISummaryFieldDefinition* summary;
        LMSummaryType type;
        HRESULT expected;
    } cases[] = {
        {text.get(), lmSTAverage, cannot},
        {text.get(), lmSTDistinctCount, S_OK},
        {memo.get(), lmSTMaximum, cannot},
        {memo.get(), lmSTDistinctCount, cannot},
        {sum.get(), lmSTDMedian, S_OK},
    };
    for (const auto& c : cases) {
        view.hints.clear();
        EXPECT_EQ(c.summary->put_SummaryType(c.type), c.expected) << c.type;
        // An accepted change sends exactly one hint and a refused one sends none.
        EXPECT_EQ(view.hints.size(), c.expected == S_OK ? 1u : 0u) << c.type;
        LMSummaryType type{};
        ASSERT_EQ(c.summary->get_SummaryType(&type), S_OK);
        // Compares two truths: the type read back equals the one requested exactly when the put
        // was accepted, so a refused put must have kept the old type.
        EXPECT_EQ(type == c.type, c.expected == S_OK) << c.type;
    }
    // Repeated because the last row of the table succeeded; the error text read next then belongs
    // to a refusal that has just happened.
    EXPECT_EQ(memo->put_SummaryType(lmSTMaximum), cannot);
    EXPECT_EQ(lastFieldDefinitionsError(), "Cannot convert summary type.");
}

TEST_F(SummaryFieldsTest, NumbersOutsideTheirRangesAreRefused)
{
    ComPtr<ISummaryFieldDefinition> summary;
    ASSERT_EQ(add(1, textArgument(u"{orders.amount}"), lmSTDNthLargest, integerArgument(2), summary), S_OK);
    markQuiet();
    // Cut to 16 bits, 70000 would become 4464 and look valid, so it has to be refused and not
    // shortened.
    for (const LONG refused : {70000L, -1L})
        EXPECT_EQ(summary->put_SummaryOperationParameter(refused), E_INVALIDARG);
    EXPECT_EQ(summary->put_HierarchicalSummaryType(static_cast<LMHierarchicalSummaryType>(5)), E_INVALIDARG);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_EQ(summary->put_SummaryOperationParameter(4), S_OK);
    EXPECT_EQ(modelOf(summary.get())->getOperationParameter(), 4);
    EXPECT_EQ(summary->put_HierarchicalSummaryType(lmSummaryAcrossHierarchy), S_OK);
    EXPECT_EQ(modelOf(summary.get())->getHierarchicalSummaryType(), 1u);
    // Both accepted puts send the same hint, once each; the refused ones before them added
    // nothing.
    EXPECT_EQ(view.hints, (std::vector<int32_t>{RDSummaryFieldDefinitionProxy::HintSummaryChanged,
                              RDSummaryFieldDefinitionProxy::HintSummaryChanged}));
}

TEST_F(SummaryFieldsTest, FieldsAndAreasOfAReportSummary)
{
    ComPtr<ISummaryFieldDefinition> weighted;
    ASSERT_EQ(add(1, textArgument(u"{orders.amount}"), lmSTDWeightedAvg, textArgument(u"{orders.amount}"), weighted),
        S_OK);
    VARIANT none;
    VariantInit(&none);
    none.vt = VT_NULL;
    // For a summary that is no percentage, no field really means none: the second field becomes
    // null and nothing takes its place.
    EXPECT_EQ(weighted->SetSecondarySummarizedField(none), S_OK);
    EXPECT_EQ(modelOf(weighted.get())->getSecondField(), nullptr);

    ComPtr<ISummaryFieldDefinition> other = added(1, u"{orders.amount}", lmSTSum);
    VARIANT summaryObject = dispatchArgument(other.get());
    // Summarizing a summary is left to percentages; a weighted average has to be given a field
    // that is none.
    EXPECT_EQ(weighted->SetSummarizedField(summaryObject), E_INVALIDARG);
    VariantClear(&summaryObject);
    VARIANT unknown = textArgument(u"{orders.nothing}");
    EXPECT_EQ(weighted->SetSummarizedField(unknown), E_INVALIDARG);
    VariantClear(&unknown);

    // Starts as true, so that the expected false must have been written by the getter.
    VARIANT_BOOL crossTab = VARIANT_TRUE;
    ASSERT_EQ(weighted->get_ForCrossTab(&crossTab), S_OK);
    EXPECT_EQ(crossTab, VARIANT_FALSE);
    LMFieldKind kind{};
    ASSERT_EQ(weighted->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmSummaryField);
}

TEST_F(SummaryFieldsTest, DeleteRefusesWhatIsUsedAndNamesThatAreNoReportSummary)
{
    // Summaries of the whole report have a formula form of their own.
    ComPtr<ISummaryFieldDefinition> first = added(0, u"{orders.amount}", lmSTSum);
    ComPtr<ISummaryFieldDefinition> second = added(0, u"{orders.amount}", lmSTMaximum);
    // Needed further down, where this formula form is the name by which the second summary is
    // deleted.
    ASSERT_FALSE(modelOf(second.get())->getFormulaForm().IsEmpty());
    const HRESULT invalid = messageResult(CMSummaryFieldDefinitions::InvalidNameStatus);
    // With two summaries, positions 0 and 3 are out of range. The column's own name is refused
    // because it names no summary, and a floating point 1 is not accepted as a position.
    for (auto c : {std::pair{integerArgument(0), DISP_E_BADINDEX}, std::pair{integerArgument(3), DISP_E_BADINDEX},
             std::pair{textArgument(u"{orders.amount}"), invalid}, std::pair{integerArgument(1, VT_R8), invalid}}) {
        EXPECT_EQ(summaries->Delete(c.first), c.second);
        VariantClear(&c.first);
    }
    EXPECT_EQ(count(), 2);
    RDSummaryFieldDefinition* used = modelOf(first.get());
    // Stands for something in the report that uses the first summary, and is released at the end
    // of the test.
    used->addUse();
    VARIANT position = integerArgument(1);
    EXPECT_EQ(summaries->Delete(position), messageResult(CMSummaryFieldDefinitions::FieldInUseStatus));
    EXPECT_EQ(lastFieldDefinitionsError(), "Error in File %1s:\nField is in use.");
    markQuiet();
    // The string is copied into the argument while the summary still exists, since its formula
    // form goes away with it.
    VARIANT byName = textArgument(CString(modelOf(second.get())->getFormulaForm()).GetString());
    EXPECT_EQ(summaries->Delete(byName), S_OK);
    VariantClear(&byName);
    EXPECT_EQ(count(), 1);
    ASSERT_FALSE(view.hints.empty());
    EXPECT_EQ(view.hints.back(), CMSummaryFieldDefinitions::HintSummariesChanged);
    EXPECT_FALSE(hasUndo());
    LMSummaryType type{};
    // The test still holds the interface of the deleted summary; calling it answers with an error
    // instead of reaching the model that is gone.
    EXPECT_EQ(second->get_SummaryType(&type), E_POINTER);
    used->releaseUse();
}

} // namespace
