// A formula cannot rest on itself through a field made from it: a running
// total that counts or resets on it, or a group name of a group on it.
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "formula/compiler/CompilerErrors.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

// Builds formulas and the running totals or group names that depend on them, then checks that
// compiling a formula which refers back to itself through such a field is refused. The order
// matters: the formula is added first because the derived field is created from it, and it is
// compiled last, once the field its text names exists. One test reads the dependency lists
// directly instead of compiling. Derived fields are held in m_held until TearDown.
class UsedFormulasTest : public CompilerTest {
protected:
    // A running total of `summarized`, counted when `evaluate` is true and
    // started again when `reset` is (each none: no condition).
    RDRunningTotalFieldDefinition* addRunningTotal(const CString& name, RDFieldDefinition* summarized,
        RDFormulaFieldDefinition* evaluate, RDFormulaFieldDefinition* reset)
    {
        // Turns a formula into an active condition on it, or into a null pointer when the total
        // should have no such condition.
        auto condition = [](RDFormulaFieldDefinition* formula) -> RDRTotalConditionRef* {
            if (!formula)
                return nullptr;
            auto* made = new RDRTotalConditionRef(RDRTotalConditionRef::OnFormula, nullptr, nullptr, formula);
            made->activate();
            return made;
        };
        RDRunningTotalFieldDefinition* total = nullptr;
        EXPECT_EQ(m_report.fields->createRunningTotalField(summarized, 0, nullptr, 0, name, condition(evaluate),
                      condition(reset), 0, total),
            Status::Ok);
        // This hold is matched by the releaseHold in TearDown, so a field put into m_held must
        // have been given a hold first.
        total->addHold();
        m_held.push_back(total);
        return total;
    }
    void TearDown() override
    {
        // The holds are given back before the base class tears down its own part of the fixture.
        for (RDFieldDefinitionInterface* field : m_held)
            field->releaseHold();
        CompilerTest::TearDown();
    }

    // One entry per hold taken by a test, for running totals and group name fields alike.
    std::vector<RDFieldDefinitionInterface*> m_held;
};

TEST_F(UsedFormulasTest, AFormulaCannotUseARunningTotalMadeFromIt)
{
    // The three flags say through which link the total rests on the formula: its summarized field,
    // its evaluate condition or its reset condition. One link is enough for a refusal. "Apart" has
    // none and compiles, although its text names the total just the same.
    const struct {
        const char16_t* name;
        bool summarizes;
        bool evaluates;
        bool resets;
        uint32_t status;
    } rows[] = {
        {u"Counted", false, true, false, CompilerError::RunningTotalUsesFormula},
        {u"Reset", false, false, true, CompilerError::RunningTotalUsesFormula},
        {u"Summed", true, false, false, CompilerError::RunningTotalUsesFormula},
        {u"Apart", false, false, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.name).ToUtf8());
        const CString totalName = CString(row.name) + u"Total";
        // For the row "Counted" the text is "{#CountedTotal} > 0 or {Orders.Amount} > 1". The
        // total it names is not made until addRunningTotal below. Both comparisons give a Boolean,
        // so the same formula can also serve as a condition.
        RDFormulaFieldDefinition* formula =
            addFormula(row.name, CString(u"{#") + totalName + u"} > 0 or {Orders.Amount} > 1");
        RDFormulaFieldDefinition* other = addFormula(CString(row.name) + u"Other", u"{Orders.Amount} > 2");
        addRunningTotal(totalName, row.summarizes ? static_cast<RDFieldDefinition*>(formula) : amount, row.evaluates ? formula : other,
            row.resets ? formula : nullptr);
        EXPECT_EQ(formula->compile(), row.status);
        EXPECT_EQ(formula->isCompiled(), row.status == 0);
        // The formula the total only counts on compiles.
        EXPECT_EQ(other->compile(), 0u);
        // Clears the error a refused row leaves, so that the next row starts without it.
        ClearCurrentError();
    }
}

TEST_F(UsedFormulasTest, RunningTotalsAndGroupNamesTellTheFormulasTheyAreMadeFrom)
{
    RDFormulaFieldDefinition* key = addFormula(u"Key", u"{Orders.Region}");
    RDFormulaFieldDefinition* when = addFormula(u"When", u"{Orders.Amount} > 2");
    // The formula `when` serves as both the evaluate and the reset condition, yet the expected
    // list names it once, after the summarized field.
    RDRunningTotalFieldDefinition* total = addRunningTotal(u"Total", key, when, when);
    std::vector<RDFieldDefinitionInterface*> used;
    total->getUsedFormulas(used);
    EXPECT_EQ(used, (std::vector<RDFieldDefinitionInterface*>{key, when}));

    addGroupOn(key);
    RDFieldDefinition* name = nullptr;
    ASSERT_EQ(environment->createGroupNameField(0, 0, name), Status::Ok);
    ASSERT_NE(name, nullptr);
    name->addHold();
    m_held.push_back(name);
    EXPECT_EQ(name->getGroupFormula(), key);
    // Emptied so that the next comparison sees just what the group name field reports.
    used.clear();
    name->getUsedFormulas(used);
    EXPECT_EQ(used, (std::vector<RDFieldDefinitionInterface*>{key}));
    // A group on a plain field is on no formula.
    EXPECT_EQ(amount->getGroupFormula(), nullptr);
}

TEST_F(UsedFormulasTest, AFormulaCannotUseTheNameOfAGroupOnItself)
{
    RDFormulaFieldDefinition* key = addFormula(u"Key", u"{Orders.Region}");
    addGroupOn(key);
    RDFieldDefinition* name = nullptr;
    ASSERT_EQ(environment->createGroupNameField(0, 0, name), Status::Ok);
    name->addHold();
    m_held.push_back(name);
    // The reference is built from the field's own formula name, so the test does not depend on how
    // group names are spelled.
    const CString reference = u"{" + name->getFormulaName() + u"}";
    // Both rows compile the same text. What differs is the formula that asks: the group's key
    // would rest on itself, while an unrelated formula may use the name.
    const struct {
        RDFormulaFieldDefinition* formula;
        uint32_t status;
    } rows[] = {
        {key, CompilerError::SelfReference},
        {addFormula(u"Caption", u""), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula->getName().ToUtf8());
        // The text is replaced in the request and not in the formula, so the key keeps
        // "{Orders.Region}" as its own text while the reference is tried. Joining with & gives a
        // string, hence the value type set below.
        FLCompileRequest request = FLCompileRequest::of(*row.formula);
        request.text = reference + u" & '!'";
        request.valueType = RDFieldDefinitionInterface::StringType;
        EXPECT_EQ(run(request).status, row.status);
    }
}

} // namespace
} // namespace compilertest
