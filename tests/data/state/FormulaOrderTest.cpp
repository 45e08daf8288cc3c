// The order in which a list's formulas are evaluated: each after the
// formulas of its own time that it refers to, the others as the field
// manager lists them.
#include "tests/data/state/ReportStateTestSupport.h"

using namespace statetest;

namespace {

class FormulaOrderTest : public ReportStateTest {
protected:
    std::vector<const RDFieldDefinition*> recurringOrder()
    {
        EXPECT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
        return definitionsOf(m_state->getRecurringFormulas());
    }
};

using Order = std::vector<const RDFieldDefinition*>;

TEST_F(FormulaOrderTest, AFormulaFollowsTheOneItRefersTo)
{
    RDFormulaFieldDefinition* a = formula(u"A", 1);
    RDFormulaFieldDefinition* b = formula(u"B", 1);
    refer(a, {b, m_amount});
    EXPECT_EQ(recurringOrder(), (Order{b, a}));
    // The numbers and offsets stay where the field manager's order put
    // them: only the evaluation order changes.
    EXPECT_EQ(numbersOf(m_state->getRecurringFormulas()), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(offsetsOf(m_state->getRecurringFormulas()), (std::vector<uint32_t>{9, 1}));
}

TEST_F(FormulaOrderTest, AChainIsOrderedFromItsEnd)
{
    RDFormulaFieldDefinition* a = formula(u"A", 1);
    RDFormulaFieldDefinition* b = formula(u"B", 1);
    RDFormulaFieldDefinition* c = formula(u"C", 1);
    RDFormulaFieldDefinition* loose = formula(u"D", 1);
    RDFormulaFieldDefinition* e = formula(u"E", 1);
    refer(a, {b});
    refer(b, {c});
    refer(e, {c, a});
    EXPECT_EQ(recurringOrder(), (Order{c, b, a, loose, e}));
}

TEST_F(FormulaOrderTest, FormulasOfAnotherTimeImposeNoOrder)
{
    RDFormulaFieldDefinition* recurring = formula(u"A", 1);
    RDFormulaFieldDefinition* printed = formula(u"P", 2);
    RDFormulaFieldDefinition* constant = formula(u"C", 0);
    RDFormulaFieldDefinition* later = formula(u"B", 1);
    refer(recurring, {printed, constant});
    EXPECT_EQ(recurringOrder(), (Order{recurring, later}));
    EXPECT_EQ(definitionsOf(m_state->getConstantFormulas()), (Order{constant}));
}

TEST_F(FormulaOrderTest, FormulasThatReferToEachOtherAreEachPlacedOnce)
{
    RDFormulaFieldDefinition* a = formula(u"A", 1);
    RDFormulaFieldDefinition* b = formula(u"B", 1);
    RDFormulaFieldDefinition* c = formula(u"C", 1);
    refer(a, {b});
    refer(b, {a, c});
    EXPECT_EQ(recurringOrder(), (Order{c, b, a}));
}

TEST_F(FormulaOrderTest, ALongChainIsOrdered)
{
    // Each refers to the next, so the first waits for all the others.
    std::vector<RDFormulaFieldDefinition*> chain;
    for (int32_t i = 0; i < 400; ++i)
        chain.push_back(formula(CString(u"F") + CString::FromUtf8(std::to_string(i)), 0));
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        refer(chain[i], {chain[i + 1]});
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    const Order order = definitionsOf(m_state->getConstantFormulas());
    ASSERT_EQ(order.size(), chain.size());
    EXPECT_EQ(order.front(), chain.back());
    EXPECT_EQ(order.back(), chain.front());
}

} // namespace
