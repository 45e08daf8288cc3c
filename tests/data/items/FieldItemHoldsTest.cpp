// What the field items hold: one hold and one dependant registration on
// their definition (and a summary's or running total's fields and
// conditions), moved on replacement, taken again by copies, given back by
// destruction, and dropped when a definition goes away.
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "data/items/DSRunningTotalFieldOffsetItem.h"
#include "data/items/DSSpecialVarFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "platform/com/IUnknown.h"
#include "tests/data/items/FieldItemTestSupport.h"

#include <functional>
#include <memory>
#include <typeinfo>

using namespace itemtest;

namespace {

// An interface that only counts its references.
class ItemHoldsCountedInterface : public IUnknown {
public:
    // Refuses every request and nulls the out pointer, as COM requires on failure. The count can
    // therefore change only through AddRef and Release.
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    // Does not delete at zero, so a test can keep the object on its stack and read the count after
    // the items have let go. The count is unsigned, so one release too many would show as a huge
    // number.
    ULONG Release() override { return --references; }

    // Starts at one for the test's own reference: an item that attaches it makes 2, and a clone of
    // that item makes 3.
    ULONG references = 1;
};

// The hold count and dependant count of a field.
struct ItemHoldsCounts {
    // Sixteen bits wide, so the expected values are cast back after the addition. `holds + 1` is
    // an int, and braces refuse to narrow it silently.
    uint16_t holds;
    int32_t dependants;
    // Lets one EXPECT_EQ check both counts, so a hold given back without its registration, or the
    // reverse, fails the test.
    bool operator==(const ItemHoldsCounts& other) const
    {
        return holds == other.holds && dependants == other.dependants;
    }
};

// Takes a snapshot by value. The tests compare later counts with such a snapshot instead of fixed
// numbers, since the definitions may already be held by others.
ItemHoldsCounts itemHoldsCountsOf(const RDFieldDefinition* field)
{
    return {field->getHoldCount(), field->getDependentCount()};
}

class FieldItemHoldsTest : public FieldItemTest {};

// Walks one item through set, set again, replace, clear and destroy. At each step the old
// definition must be back at its snapshot and the new one exactly one above.
TEST_F(FieldItemHoldsTest, SettingADefinitionHoldsItAndReplacingItReleasesItFirst)
{
    const ItemHoldsCounts amount = itemHoldsCountsOf(m_amount);
    const ItemHoldsCounts weight = itemHoldsCountsOf(m_weight);
    {
        DSFieldItem item(m_amount);
        EXPECT_EQ(itemHoldsCountsOf(m_amount), (ItemHoldsCounts{uint16_t(amount.holds + 1), amount.dependants + 1}));
        // Setting the definition the item already has must leave the counts at one above the
        // snapshot, not two.
        item.setFieldDefinition(m_amount);
        EXPECT_EQ(itemHoldsCountsOf(m_amount), (ItemHoldsCounts{uint16_t(amount.holds + 1), amount.dependants + 1}));
        item.setFieldDefinition(m_weight);
        EXPECT_EQ(itemHoldsCountsOf(m_amount), amount);
        EXPECT_EQ(itemHoldsCountsOf(m_weight), (ItemHoldsCounts{uint16_t(weight.holds + 1), weight.dependants + 1}));
        EXPECT_TRUE(item.matches(m_weight));
        EXPECT_FALSE(item.matches(m_amount));
        item.setFieldDefinition(nullptr);
        EXPECT_EQ(itemHoldsCountsOf(m_weight), weight);
        // An item without a definition matches nothing, not even a null definition, although both
        // sides are null here.
        EXPECT_FALSE(item.matches(nullptr));
        // Gives the item a definition again, so that the closing brace tests the destructor. After
        // the null above there would be nothing left to give back.
        item.setFieldDefinition(m_weight);
    }
    EXPECT_EQ(itemHoldsCountsOf(m_weight), weight);
}

TEST_F(FieldItemHoldsTest, EveryNoticeSetsTheChangeFlagAndOnlyHintTwoDropsTheField)
{
    DSDataFieldOffsetItem item(m_amount, 0, 0);
    EXPECT_FALSE(item.isChanged());
    m_amount->notifyDependents(RDFieldDefinition::DescriptionChangedHint, nullptr);
    EXPECT_TRUE(item.isChanged());
    EXPECT_EQ(item.getFieldDefinition(), m_amount);
    // Cleared so that the check further down can be satisfied only by the second notice.
    item.setChanged(false);
    // Hint 2 from another object is a notice like any other.
    m_weight->addDependent(&item);
    // The item is registered here by hand, while its definition is still m_amount. The hint number
    // alone must not make it drop a field that did not send the notice.
    m_weight->notifyDependents(2, nullptr);
    m_weight->removeDependent(&item);
    EXPECT_TRUE(item.isChanged());
    EXPECT_EQ(item.getFieldDefinition(), m_amount);
}

// Runs the same checks for five item kinds through the base pointer, so `clone` has to pick the
// right kind by itself.
TEST_F(FieldItemHoldsTest, ClonesAreOfTheSameKindAndTakeTheirOwnHolds)
{
    RDSummaryFieldDefinition* summary = addSummary(m_amount, group(0), 0, m_weight);
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Net", u"");
    RDSpecialVarFieldDefinition* page = specialField(RDSpecialVarFieldDefinition::PageNumber);
    ItemHoldsCountedInterface attached;
    struct Case {
        const char* what;
        std::function<DSFieldOffsetItem*()> make;
        // The field whose counts are watched. It need not be the item's definition: the summary
        // case watches m_weight, the second field, to show that a copy holds those fields too.
        RDFieldDefinition* held;
    };
    const Case cases[] = {
        {"an offset item", [&] { return new DSFieldOffsetItem(m_region, 70000, 4); }, m_region},
        {"a data item", [&] { return new DSDataFieldOffsetItem(m_region, 8, 2); }, m_region},
        {"a formula item", [&] { return new DSFormulaFieldOffsetItem(formula, 8, 2, 1); }, formula},
        {"a summary item", [&] { return new DSSummaryFieldOffsetItem(summary); }, m_weight},
        {"a special variable item", [&] { return new DSSpecialVarFieldOffsetItem(page, 0, 1); }, page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<DSFieldOffsetItem> item(c.make());
        // These values are set after construction, so a clone that merely repeated the constructor
        // call would lose them.
        item->setValueIndex(6);
        item->setSecondaryFlag(1);
        item->setMemoIndex(2);
        item->setAttachedInterface(&attached);
        // Taken while the original item exists, so its hold is already included and the copy
        // accounts for exactly one more.
        const ItemHoldsCounts before = itemHoldsCountsOf(c.held);
        {
            std::unique_ptr<DSFieldOffsetItem> copy(item->clone());
            ASSERT_NE(copy, nullptr);
            // On a reference to a polymorphic object typeid gives the dynamic type. Applied to the
            // base pointers it would compare the same static type twice and prove nothing.
            const DSFieldOffsetItem& made = *copy;
            const DSFieldOffsetItem& original = *item;
            EXPECT_EQ(typeid(made), typeid(original));
            EXPECT_EQ(copy->getFieldDefinition(), item->getFieldDefinition());
            EXPECT_EQ(copy->getValueIndex(), 6);
            EXPECT_EQ(copy->getRecordOffset(), item->getRecordOffset());
            EXPECT_EQ(copy->getFieldNumber(), item->getFieldNumber());
            EXPECT_EQ(copy->getSecondaryFlag(), 1);
            EXPECT_EQ(copy->getMemoIndex(), 2);
            EXPECT_EQ(copy->getAttachedInterface(), &attached);
            // One reference each for the test, the item and the copy.
            EXPECT_EQ(attached.references, 3u);
            EXPECT_EQ(itemHoldsCountsOf(c.held),
                (ItemHoldsCounts{uint16_t(before.holds + 1), before.dependants + 1}));
        }
        EXPECT_EQ(itemHoldsCountsOf(c.held), before);
        EXPECT_EQ(attached.references, 2u);
        // Destroys the original inside the loop, so that the shared counter is back at 1 before
        // the next case starts from it.
        item.reset();
        EXPECT_EQ(attached.references, 1u);
    }
}

// An item whose two fields are one and the same must add 1 to that field's counts, not 2, and must
// also give back just 1.
TEST_F(FieldItemHoldsTest, ASummaryWhoseFieldsAreTheSameHoldsThemOnce)
{
    for (bool same : {true, false}) {
        SCOPED_TRACE(same ? "one field twice" : "two fields");
        RDSummaryFieldDefinition* summary = addSummary(m_amount, group(1), 12, same ? m_amount : m_weight);
        // Taken after the summary definition was made, so that whatever that definition does to
        // the counts is not charged to the item.
        const ItemHoldsCounts amount = itemHoldsCountsOf(m_amount);
        const ItemHoldsCounts weight = itemHoldsCountsOf(m_weight);
        {
            DSSummaryFieldOffsetItem item(summary);
            EXPECT_EQ(item.getSummarizedField(), m_amount);
            EXPECT_EQ(item.getSecondField(), same ? m_amount : m_weight);
            EXPECT_EQ(item.getGroupIndex(), m_report.definition->getAreaPairIndex(group(1)));
            // Without this check, a lookup that failed in the same way on both sides of the
            // comparison above would pass unnoticed.
            EXPECT_GT(item.getGroupIndex(), 0);
            EXPECT_EQ(itemHoldsCountsOf(m_amount),
                (ItemHoldsCounts{uint16_t(amount.holds + 1), amount.dependants + 1}));
            // When m_amount stands in both places, m_weight has no part in the item and must stay
            // at its snapshot.
            const ItemHoldsCounts expectedWeight =
                same ? weight : ItemHoldsCounts{uint16_t(weight.holds + 1), weight.dependants + 1};
            EXPECT_EQ(itemHoldsCountsOf(m_weight), expectedWeight);
        }
        EXPECT_EQ(itemHoldsCountsOf(m_amount), amount);
        EXPECT_EQ(itemHoldsCountsOf(m_weight), weight);
    }
}

// The items outlive the definition here. A pointer left in one of them would be used again when
// that item is destroyed at the end of the test.
TEST_F(FieldItemHoldsTest, DestroyingADefinitionClearsItFromEveryItem)
{
    RDSummaryFieldDefinition* summary = addSummary(m_amount, group(0), 12, m_region);
    const ItemHoldsCounts amount = itemHoldsCountsOf(m_amount);
    DSFieldItem plain(m_region);
    DSDataFieldOffsetItem data(m_region, 0, 0);
    DSSummaryFieldOffsetItem total(summary);
    ASSERT_TRUE(m_report.fields->deleteField(m_region));
    EXPECT_EQ(plain.getFieldDefinition(), nullptr);
    EXPECT_EQ(data.getFieldDefinition(), nullptr);
    EXPECT_TRUE(plain.isChanged());
    // Losing one field empties both: m_region was just the second field, yet the summarized field
    // m_amount is dropped with it.
    EXPECT_EQ(total.getSummarizedField(), nullptr);
    EXPECT_EQ(total.getSecondField(), nullptr);
    EXPECT_TRUE(total.isChanged());
    // The summarized field that stays is given back as well.
    EXPECT_EQ(m_amount->getHoldCount(), amount.holds);
}

TEST_F(FieldItemHoldsTest, ARunningTotalItemHoldsItsFieldsAndReferencesItsConditions)
{
    RDFormulaFieldDefinition* big = m_report.addFormula(u"Big", u"{Orders.Amount} > 100");
    RDRTotalConditionRef* evaluate = condition(RDRTotalConditionRef::OnFormula, nullptr, big);
    RDRTotalConditionRef* reset = condition(RDRTotalConditionRef::OnChangeOfField, m_region, nullptr);
    RDRunningTotalFieldDefinition* total = addRunningTotal(evaluate, reset);
    total->addUse();
    // Makes both fields of the running total the same, so the single hold expected below covers
    // this kind as well.
    total->setSecondSummarizedField(m_amount);
    const uint16_t evaluateReferences = evaluate->getReferenceCount();
    const uint16_t resetReferences = reset->getReferenceCount();
    const ItemHoldsCounts amount = itemHoldsCountsOf(m_amount);
    {
        DSRunningTotalFieldOffsetItem item(total);
        EXPECT_EQ(item.getFieldDefinition(), total);
        EXPECT_EQ(item.getSummarizedField(), m_amount);
        EXPECT_EQ(item.getSecondField(), m_amount);
        EXPECT_EQ(item.getEvaluateCondition(), evaluate);
        EXPECT_EQ(item.getResetCondition(), reset);
        // Conditions are counted by reference instead of by holds and dependants, so they are
        // compared with snapshots of their own.
        EXPECT_EQ(evaluate->getReferenceCount(), evaluateReferences + 1);
        EXPECT_EQ(reset->getReferenceCount(), resetReferences + 1);
        EXPECT_EQ(itemHoldsCountsOf(m_amount), (ItemHoldsCounts{uint16_t(amount.holds + 1), amount.dependants + 1}));
        std::unique_ptr<DSRunningTotalFieldOffsetItem> copy(item.clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(evaluate->getReferenceCount(), evaluateReferences + 2);
        // One hold for the item and one for the copy, although each of them names m_amount twice.
        EXPECT_EQ(itemHoldsCountsOf(m_amount), (ItemHoldsCounts{uint16_t(amount.holds + 2), amount.dependants + 2}));
    }
    // The copy and then the item have been destroyed at the brace, so fields and conditions must
    // all be back at their snapshots.
    EXPECT_EQ(evaluate->getReferenceCount(), evaluateReferences);
    EXPECT_EQ(reset->getReferenceCount(), resetReferences);
    EXPECT_EQ(itemHoldsCountsOf(m_amount), amount);
}

TEST_F(FieldItemHoldsTest, ASummaryOfARunningTotalKeepsAnItemOfThatRunningTotal)
{
    RDRunningTotalFieldDefinition* running = addRunningTotal(nullptr, nullptr);
    running->addUse();
    RDSummaryFieldDefinition* summary = addSummary(running, group(0), 4, m_weight);
    DSSummaryFieldOffsetItem item(summary);
    ASSERT_NE(item.getSummarizedRunningTotal(), nullptr);
    EXPECT_EQ(item.getSummarizedRunningTotal()->getFieldDefinition(), running);
    EXPECT_EQ(item.getSummarizedRunningTotal()->getSummarizedField(), m_amount);
    // The nested item depends on what the field is: m_weight is not a running total, so no item is
    // kept for it.
    EXPECT_EQ(item.getSecondRunningTotal(), nullptr);
    std::unique_ptr<DSSummaryFieldOffsetItem> copy(item.clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getSummarizedRunningTotal(), nullptr);
    // The copy must have a nested item of its own for the same definition. A shared one would tie
    // the lifetimes of the two items together.
    EXPECT_NE(copy->getSummarizedRunningTotal(), item.getSummarizedRunningTotal());
    EXPECT_EQ(copy->getSummarizedRunningTotal()->getFieldDefinition(), running);
}

TEST_F(FieldItemHoldsTest, TheEvaluationTimeIsTheDefinitionsExceptForFormulas)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Net", u"");
    struct Case {
        const char* what;
        const RDFieldDefinitionInterface* definition;
        // The expected time: 0 is before reading, 1 is with the records, 2 is print time, and -1
        // stands for no definition.
        int32_t time;
    };
    const Case cases[] = {
        {"no definition", nullptr, -1},
        {"a print-time special variable", specialField(RDSpecialVarFieldDefinition::PageNumber), 2},
        {"a special variable known before reading", specialField(RDSpecialVarFieldDefinition::PrintDate), 0},
        {"a formula without evaluation flags", formula, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetFieldEvaluationTime(c.definition), c.time);
    }
    formula->setUsesRecordData(1);
    EXPECT_EQ(GetFieldEvaluationTime(formula), 1);
    // The base item reports the definition's time, which the flag has just moved from 0 to 1.
    EXPECT_EQ(DSFieldOffsetItem(formula, 0, 0).getEvaluationTime(), 1);
    // A formula item keeps the time it was constructed with, so it answers 2 while its definition
    // still says 1.
    DSFormulaFieldOffsetItem item(formula, 0, 0, 2);
    EXPECT_EQ(item.getEvaluationTime(), 2);
    EXPECT_TRUE(item.isEarlyPrintTime());
    // Takes away just the early mark. An item at time 2 starts out early, as the line before
    // shows.
    item.setEarly(false);
    EXPECT_FALSE(item.isEarlyPrintTime());
}

} // namespace
