// Each section's list of the print-time formulas it must evaluate in order,
// and the section item that watches its section and formula items.
#include "data/state/DSSectionFormulasItem.h"
#include "tests/data/state/ReportStateTestSupport.h"

using namespace statetest;

namespace {

class SectionFormulasTest : public ReportStateTest {
protected:
    // The definitions listed for `section` after a full build.
    std::vector<const RDFieldDefinition*> listedFor(RDSection* section)
    {
        const DSSectionFormulasItem* item = m_state->getSectionFormulas().findItem(section);
        EXPECT_NE(item, nullptr);
        return item ? definitionsOf(item->getFormulas()) : std::vector<const RDFieldDefinition*>();
    }

    DSFormulaFieldOffsetItem* printItemOf(const RDFormulaFieldDefinition* formula)
    {
        return m_state->getPrintTimeFormulas().findItem(formula);
    }

    RDSection* reportHeader() const
    {
        return m_report.definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true);
    }
};

using Listed = std::vector<const RDFieldDefinition*>;

TEST_F(SectionFormulasTest, EverySectionHasItsItemInSectionOrder)
{
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    const RDSectionList& sections = m_report.definition->getSections();
    ASSERT_EQ(m_state->getSectionFormulas().getSize(), sections.getSize());
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        EXPECT_EQ(m_state->getSectionFormulas().item(i)->getSection(), sections.section(i));
        EXPECT_TRUE(m_state->getSectionFormulas().item(i)->getFormulas().isEmpty());
    }
}

TEST_F(SectionFormulasTest, OnlyFormulasWithDependencyFlagsAreListedInTheirOrder)
{
    RDFormulaFieldDefinition* assigning = formula(u"Assigning", 2);
    assigning->sharedOrGlobalVariableAssigned = 1;
    RDFormulaFieldDefinition* plain = formula(u"Plain", 2);
    RDFormulaFieldDefinition* previous = formula(u"Previous", 2);
    previous->compilerFlagB = 1;
    // The flagged formula refers to the other two: the flagged one it
    // refers to comes first, the plain one is evaluated when asked for.
    refer(assigning, {plain, previous});
    show(assigning);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    EXPECT_EQ(listedFor(detail()), (Listed{previous, assigning}));
    EXPECT_TRUE(listedFor(reportHeader()).empty());
    EXPECT_FALSE(printItemOf(assigning)->isEarly());
    EXPECT_FALSE(printItemOf(previous)->isEarly());
    EXPECT_TRUE(printItemOf(plain)->isEarly());
    // The early ones take the first print-time places.
    EXPECT_EQ(printItemOf(plain)->getValueIndex(), 0);
    EXPECT_EQ(m_state->getRecordLayout()->earlyPrintCount, 1);
}

TEST_F(SectionFormulasTest, AFormulaTwoSectionsUseIsListedForBoth)
{
    RDFormulaFieldDefinition* counter = formula(u"Counter", 2);
    counter->referencesGlobalVariable = 1;
    show(counter);
    show(counter, reportHeader());
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    EXPECT_EQ(listedFor(detail()), (Listed{counter}));
    EXPECT_EQ(listedFor(reportHeader()), (Listed{counter}));
}

TEST_F(SectionFormulasTest, ASectionConditionAndItsAreaCount)
{
    RDFormulaFieldDefinition* bySection = formula(u"BySection", 2);
    bySection->referencesSharedVariable = 1;
    RDFormulaFieldDefinition* byArea = formula(u"ByArea", 2);
    byArea->referencesSharedVariable = 1;
    RDFormulaFieldDefinition* sectionCondition = formula(u"SectionCondition", 2, RDFieldDefinition::BooleanType, 2,
        RDFieldDefinition::FormatFormula);
    refer(sectionCondition, {bySection});
    RDFormulaFieldDefinition* areaCondition = formula(u"AreaCondition", 2, RDFieldDefinition::BooleanType, 2,
        RDFieldDefinition::FormatFormula);
    refer(areaCondition, {byArea});
    detail()->setConditionFormula(sectionCondition, RDSectionOptions::PrintedFormula);
    detail()->getArea()->setConditionFormula(areaCondition, RDSectionOptions::PrintedFormula);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    EXPECT_EQ(listedFor(detail()), (Listed{bySection, byArea}));
}

TEST_F(SectionFormulasTest, AMovedFormulaWithFlagsIsListed)
{
    // A while-reading formula that reads the next record, used only by
    // what a format formula uses, is evaluated where its section prints.
    RDFormulaFieldDefinition* next = formula(u"Next", 1);
    next->compilerFlagB = 1;
    RDFormulaFieldDefinition* colour = formula(u"Colour", 2);
    colour->compilerFlagB = 1;
    refer(colour, {next});
    RDFormulaFieldDefinition* format = formula(u"Format", 2, RDFieldDefinition::NumberType, 8,
        RDFieldDefinition::FormatFormula);
    refer(format, {colour});
    show(m_amount)->setFormatFormula(format);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    EXPECT_EQ(m_state->getEvaluationTime(next), 2);
    EXPECT_EQ(listedFor(detail()), (Listed{next, colour}));
}

TEST_F(SectionFormulasTest, TheItemWatchesItsSectionAndFormulas)
{
    RDFormulaFieldDefinition* flagged = formula(u"Flagged", 2);
    flagged->compilerFlagB = 1;
    show(flagged);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    DSSectionFormulasItem* item = m_state->getSectionFormulas().findItem(detail());
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChanged());
    EXPECT_FALSE(item->matches(reportHeader()));
    EXPECT_FALSE(item->matches(nullptr));
    EXPECT_FALSE(item->matchesKey(CString(u"Details")));

    // Any notice marks it changed.
    detail()->notifyDependents(1, nullptr);
    EXPECT_TRUE(item->isChanged());

    // A formula item that goes leaves the list, and a section that goes
    // leaves the item.
    m_state->clearChangeFlags();
    flagged->releaseUse();
    ASSERT_EQ(m_state->pruneFormulaList(2, m_state->getPrintTimeFormulas()), Status::Ok);
    EXPECT_TRUE(item->getFormulas().isEmpty());
    item->update(detail(), 2, nullptr);
    EXPECT_EQ(item->getSection(), nullptr);
    EXPECT_FALSE(item->matches(detail()));
}

TEST_F(SectionFormulasTest, TheSearchFollowsChangesOfTheListAndOfItsItems)
{
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    DSSectionFormulasList& list = m_state->getSectionFormulas();
    int32_t detailIndex = -1;
    DSSectionFormulasItem* detailItem = list.findItem(detail(), detailIndex);
    ASSERT_NE(detailItem, nullptr);
    ASSERT_GT(detailIndex, 0);

    // An item for the same section put in front is the one found first.
    DSSectionFormulasItem* front = list.item(0);
    DSSectionFormulasItem twin(detail());
    list.setAt(0, &twin);
    int32_t index = -1;
    EXPECT_EQ(list.findItem(detail(), index), &twin);
    EXPECT_EQ(index, 0);
    list.setAt(0, front);
    EXPECT_EQ(list.findItem(detail(), index), detailItem);
    EXPECT_EQ(index, detailIndex);

    // A section without an item in the list is found once one is added.
    ASSERT_EQ(list.findItem(reportHeader(), index), front);
    list.removeAt(index);
    EXPECT_EQ(list.findItem(reportHeader(), index), nullptr);
    EXPECT_EQ(index, -1);
    ASSERT_TRUE(list.add(front));
    EXPECT_EQ(list.findItem(reportHeader(), index), front);
    EXPECT_EQ(index, list.getSize() - 1);

    // An item whose section went is not found for it any more.
    EXPECT_EQ(list.findItem(detail()), detailItem);
    detailItem->update(detail(), 2, nullptr);
    EXPECT_EQ(list.findItem(detail(), index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(SectionFormulasTest, AnItemLetsGoOfWhatItWatches)
{
    RDFormulaFieldDefinition* flagged = formula(u"Flagged", 2);
    flagged->compilerFlagB = 1;
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    DSFormulaFieldOffsetItem* formulaItem = printItemOf(flagged);
    ASSERT_NE(formulaItem, nullptr);
    const int32_t sectionDependants = detail()->getDependentCount();
    const int32_t formulaDependants = formulaItem->getDependentCount();
    {
        DSSectionFormulasItem item(detail());
        ASSERT_TRUE(item.addFormula(formulaItem));
        EXPECT_FALSE(item.addFormula(nullptr));
        EXPECT_EQ(detail()->getDependentCount(), sectionDependants + 1);
        EXPECT_EQ(formulaItem->getDependentCount(), formulaDependants + 1);
    }
    EXPECT_EQ(detail()->getDependentCount(), sectionDependants);
    EXPECT_EQ(formulaItem->getDependentCount(), formulaDependants);
}

} // namespace
