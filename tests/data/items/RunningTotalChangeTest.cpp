// The running-total item's change test: a setting that differs from the
// definition, or a field the total rests on among the changed fields,
// found through the conditions and through the formulas they refer to.
#include "data/items/DSFieldDependencies.h"
#include "data/items/DSRunningTotalFieldOffsetItem.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "tests/data/items/FieldItemTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

using namespace itemtest;

namespace {

// Makes one running total over the report's fields, builds its offset item, and asks the item
// whether the definition or a list of changed fields means a change. The total evaluates on
// m_outer, which refers to m_inner, which refers to m_weight, so a field has to be found through
// two formulas. One test alters the definition after the item was made and passes an empty list;
// another leaves the definition alone and varies the list, so each source of change is seen by
// itself. The last two tests call the field search and the condition comparison directly.
class RunningTotalChangeTest : public FieldItemTest {
protected:
    void SetUp() override
    {
        FieldItemTest::SetUp();
        m_note = m_report.addDatabaseField(u"Orders", u"Note", RDFieldDefinition::StringType);
        m_inner = m_report.addFormula(u"Inner", u"{Orders.Weight} > 1");
        m_outer = m_report.addFormula(u"Outer", u"{@Inner}");
    }

    // Makes `formula` refer to `fields` alone.
    static void refersTo(RDFormulaFieldDefinition* formula, const std::vector<RDFieldDefinition*>& fields)
    {
        CSObjectArray list;
        for (RDFieldDefinition* field : fields)
            ASSERT_TRUE(list.add(field));
        ASSERT_TRUE(formula->setReferencedFields(list));
        list.setSize(0);
    }

    // Evaluated while the outer formula holds, reset on a change of the
    // region; used once.
    RDRunningTotalFieldDefinition* usedTotal()
    {
        // The evaluate condition is the first argument and the reset condition the second; the
        // cases below rely on this when they replace one or the other.
        RDRunningTotalFieldDefinition* total =
            addRunningTotal(condition(RDRTotalConditionRef::OnFormula, nullptr, m_outer),
                condition(RDRTotalConditionRef::OnChangeOfField, m_region, nullptr));
        total->addUse();
        // The formulas belong to the fixture while each call makes a new total, so repeated calls
        // set the same two links again and the chain stays m_outer, m_inner, m_weight.
        refersTo(m_outer, {m_inner});
        refersTo(m_inner, {m_weight});
        return total;
    }

    static std::unique_ptr<CSObjectArray> changedList(const std::vector<RDFieldDefinition*>& fields)
    {
        auto list = std::make_unique<CSObjectArray>();
        // ASSERT_TRUE can only stand in a function returning void, so this helper, which returns
        // the list, uses EXPECT_TRUE.
        for (RDFieldDefinition* field : fields)
            EXPECT_TRUE(list->add(field));
        return list;
    }

    RDFieldDefinition* m_note = nullptr;
    RDFormulaFieldDefinition* m_inner = nullptr;
    RDFormulaFieldDefinition* m_outer = nullptr;
};

TEST_F(RunningTotalChangeTest, ASettingThatDiffersFromTheDefinitionIsAChange)
{
    struct Case {
        const char* what;
        std::function<void(RDRunningTotalFieldDefinition&)> change;
        int32_t changed;
    };
    const Case cases[] = {
        {"nothing", [](RDRunningTotalFieldDefinition&) {}, 0},
        {"the operation", [](RDRunningTotalFieldDefinition& t) { t.setSummaryOperation(4, false); }, 1},
        {"the summarized field", [&](RDRunningTotalFieldDefinition& t) { t.setSummarizedField(m_weight); }, 1},
        {"the second field", [&](RDRunningTotalFieldDefinition& t) { t.setSecondSummarizedField(m_weight); }, 1},
        {"the parameter", [](RDRunningTotalFieldDefinition& t) { t.setOperationParameter(3); }, 1},
        {"the option flag", [](RDRunningTotalFieldDefinition& t) { t.setPercentageFlag(1); }, 1},
        {"the evaluate condition's kind",
            [&](RDRunningTotalFieldDefinition& t) {
                // This replaces a condition on a formula by one on a field, so both the kind and
                // what is watched differ.
                t.setEvaluateCondition(condition(RDRTotalConditionRef::OnChangeOfField, m_note, nullptr));
            },
            1},
        {"the reset condition's field",
            [&](RDRunningTotalFieldDefinition& t) {
                // The kind stays OnChangeOfField here and only the watched field goes from
                // m_region to m_note.
                t.setResetCondition(condition(RDRTotalConditionRef::OnChangeOfField, m_note, nullptr));
            },
            1},
        {"a new reset condition watching the same field",
            [&](RDRunningTotalFieldDefinition& t) {
                // The condition is another object with the same kind and field. The expected 0
                // means conditions are compared by content, not by pointer.
                t.setResetCondition(condition(RDRTotalConditionRef::OnChangeOfField, m_region, nullptr));
            },
            0},
    };
    // With no changed field given, a result of 1 can only come from a setting.
    const CSObjectArray nothingChanged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own total, otherwise the change of one case would still be there in
        // the next.
        RDRunningTotalFieldDefinition* total = usedTotal();
        // The item has to be made before the change: it holds the settings of that moment, and
        // hasChanged compares them with the definition as it is later.
        DSRunningTotalFieldOffsetItem item(total);
        c.change(*total);
        EXPECT_EQ(item.hasChanged(total, nothingChanged), c.changed);
    }
}

TEST_F(RunningTotalChangeTest, AFieldTheTotalRestsOnAmongTheChangedFieldsIsAChange)
{
    // One total and one item serve all cases, since nothing here alters the definition and a 1 can
    // only come from the list.
    RDRunningTotalFieldDefinition* total = usedTotal();
    DSRunningTotalFieldOffsetItem item(total);
    struct Case {
        const char* what;
        std::vector<RDFieldDefinition*> changed;
        int32_t result;
    };
    // For {m_weight} the search starts at the evaluate condition's formula m_outer, goes on to
    // m_inner and finds m_weight there, giving 1. m_note is reached from nowhere and gives 0.
    const Case cases[] = {
        {"no field", {}, 0},
        {"a field it does not use", {m_note}, 0},
        {"the summarized field", {m_amount}, 1},
        // The evaluate condition is a formula; the reset condition watches
        // the region.
        {"the reset condition's field", {m_region}, 1},
        {"the evaluate condition's formula", {m_outer}, 1},
        {"a formula the condition's formula refers to", {m_inner}, 1},
        {"a field found through two formulas", {m_weight}, 1},
        {"one used field among others", {m_note, m_region}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is a temporary that lives until the end of the whole expression, long enough
        // for the call.
        EXPECT_EQ(item.hasChanged(total, *changedList(c.changed)), c.result);
    }
}

TEST_F(RunningTotalChangeTest, FormulasThatReferToEachOtherEndTheSearch)
{
    refersTo(m_outer, {m_inner});
    // m_inner leads back to m_outer before it names m_note. The search therefore has to leave a
    // formula it has already visited and still look at the remaining references.
    refersTo(m_inner, {m_outer, m_note});
    // m_amount is nowhere in the ring, so the search must run through all of it and stop with
    // false.
    EXPECT_FALSE(FieldDependsOnChangedField(m_outer, *changedList({m_amount})));
    EXPECT_TRUE(FieldDependsOnChangedField(m_outer, *changedList({m_note})));
    // A null field depends on nothing and gives false.
    EXPECT_FALSE(FieldDependsOnChangedField(nullptr, *changedList({m_note})));
    // The search goes on through formulas only: a summary's own fields are
    // not looked into.
    RDSummaryFieldDefinition* summary = addSummary(m_note, group(0));
    // The summary is made over m_note, yet it is neither in the list itself nor a formula to
    // follow.
    EXPECT_FALSE(FieldDependsOnChangedField(summary, *changedList({m_note})));
    // A set of fields serves as the list too.
    RDFieldDefinitionSet set;
    ASSERT_TRUE(set.add(m_note));
    // m_inner still refers to m_note directly from the links set above.
    EXPECT_TRUE(FieldDependsOnChangedField(m_inner, set));
}

TEST_F(RunningTotalChangeTest, ConditionsAreTheSameByWhatTheyWatch)
{
    RDRTotalConditionRef* region = condition(RDRTotalConditionRef::OnChangeOfField, m_region, nullptr);
    RDRTotalConditionRef* regionAgain = condition(RDRTotalConditionRef::OnChangeOfField, m_region, nullptr);
    RDRTotalConditionRef* note = condition(RDRTotalConditionRef::OnChangeOfField, m_note, nullptr);
    RDRTotalConditionRef* formula = condition(RDRTotalConditionRef::OnFormula, nullptr, m_inner);
    RDRTotalConditionRef* none = condition(RDRTotalConditionRef::NoCondition, nullptr, nullptr);
    EXPECT_TRUE(SameRunningTotalCondition(region, regionAgain));
    EXPECT_FALSE(SameRunningTotalCondition(region, note));
    EXPECT_FALSE(SameRunningTotalCondition(region, formula));
    // A condition of the kind NoCondition counts as equal to having no condition object at all.
    EXPECT_TRUE(SameRunningTotalCondition(none, nullptr));
    EXPECT_FALSE(SameRunningTotalCondition(formula, nullptr));
    // None of these conditions was handed to a running total, so the test takes and gives back a
    // reference on each one itself.
    for (RDRTotalConditionRef* made : {region, regionAgain, note, formula, none}) {
        made->addReference();
        made->releaseReference();
    }
}

} // namespace
