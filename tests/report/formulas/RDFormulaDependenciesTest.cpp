/*
 * Checks how a report definition judges whether a field's value can be relied on together with a
 * set of other fields, given the report's groups. The tests build up: first the evaluation time of
 * each kind of field, then the group scope shared by two fields, then checkFormulaDependencies()
 * on plain fields, on formulas through their references, and on formulas that refer to each other.
 * The last test puts the same questions through RDReportFormulaInterface. Formula flags and
 * references are set by hand, so the outcome depends on them and not on compiling a text.
 */
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <initializer_list>

using namespace reporttest;

namespace {

// Two groups, on Region and then on City, with fields of every kind the
// check distinguishes.
class FormulaDependenciesTest : public ReportTest {
protected:
    // The order matters: the summaries are made with pointers to the area pairs, so the default
    // pairs and both groups must exist by then.
    void SetUp() override
    {
        ReportTest::SetUp();
        RDReportDefinition* definition = m_report.definition;
        ASSERT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
        m_region = m_report.addDatabaseField(u"Customer", u"Region", RDFieldDefinition::StringType);
        m_city = m_report.addDatabaseField(u"Customer", u"City", RDFieldDefinition::StringType);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        // Region gets index 0 and is the outer group, City gets index 1 and lies within it. The
        // scope tests depend on this nesting.
        for (uint16_t index : {0, 1}) {
            auto* group = new RDGroupAreaPair(index, definition);
            ASSERT_TRUE(definition->insertGroupAreaPair(group));
            group->setGroupOptions(RDGroupOptions(index == 0 ? m_region : m_city, 0, 0));
        }
        // The three totals differ in their area pair alone, so different answers for them come
        // from where they lie and not from what they sum.
        m_regionTotal = addSummary(u"RegionTotal", definition->getGroupAreaPair(0));
        m_cityTotal = addSummary(u"CityTotal", definition->getGroupAreaPair(1));
        m_grandTotal = addSummary(u"GrandTotal", definition->getReportAreaPair());
        m_regionName = own(new RDGroupNameFieldDefinition(m_report.fields, 0, 0, nullptr));
        m_parameter = own(new RDPromptingVarFieldDefinition(m_report.fields, u"Year", 1, RDFieldDefinition::NumberType));
        // The two special variables stand on either side of the line: kind 0 is known before any
        // record is read, kind 7 while printing.
        m_printDate = own(new RDSpecialVarFieldDefinition(m_report.fields, 0));
        m_pageNumber = own(new RDSpecialVarFieldDefinition(m_report.fields, 7));
    }

    // Adds a field to the report's manager and returns it with its own type, so that it can be
    // assigned directly. The tests do not delete what they pass through here.
    template <typename Field> Field* own(Field* field)
    {
        EXPECT_TRUE(m_report.fields->addField(field));
        return field;
    }

    RDSummaryFieldDefinition* addSummary(const CString& name, RDAreaPair* pair)
    {
        return own(new RDSummaryFieldDefinition(m_report.fields, name, m_amount, pair));
    }

    // A formula read with the records that refers to `referenced`.
    RDFormulaFieldDefinition* recurringFormula(const CString& name, std::initializer_list<RDFieldDefinition*> referenced)
    {
        RDFormulaFieldDefinition* formula = m_report.addFormula(name);
        // Set by hand, since the formula gets no text here. This flag gives the formula evaluation
        // time 1, like a database field.
        formula->usesRecordData = 1;
        refer(formula, referenced);
        return formula;
    }

    // Separate from recurringFormula() so that references can be set after the formula exists; two
    // formulas that refer to each other cannot be made otherwise.
    static void refer(RDFormulaFieldDefinition* formula, std::initializer_list<RDFieldDefinition*> referenced)
    {
        CSObjectArray fields;
        for (RDFieldDefinition* field : referenced)
            fields.add(field);
        EXPECT_TRUE(formula->setReferencedFields(fields));
    }

    static void fill(RDFieldDefinitionSet& set, std::initializer_list<RDFieldDefinition*> fields)
    {
        for (RDFieldDefinition* field : fields)
            set.add(field);
    }

    // Asks about one field against a new set, so nothing carries over between calls. The two sides
    // are not interchangeable: the first is judged, the others are what it is judged against.
    bool check(const RDFieldDefinition* field, std::initializer_list<RDFieldDefinition*> fields) const
    {
        RDFieldDefinitionSet set;
        fill(set, fields);
        return m_report.definition->checkFormulaDependencies(field, set);
    }

    TestReport m_report;
    RDFieldDefinition* m_region = nullptr;
    RDFieldDefinition* m_city = nullptr;
    RDFieldDefinition* m_amount = nullptr;
    RDSummaryFieldDefinition* m_regionTotal = nullptr;
    RDSummaryFieldDefinition* m_cityTotal = nullptr;
    RDSummaryFieldDefinition* m_grandTotal = nullptr;
    RDGroupNameFieldDefinition* m_regionName = nullptr;
    RDPromptingVarFieldDefinition* m_parameter = nullptr;
    RDSpecialVarFieldDefinition* m_printDate = nullptr;
    RDSpecialVarFieldDefinition* m_pageNumber = nullptr;
};

// The times are 0 for a value known without records, 1 for one read with the records and 2 for one
// known while printing.
TEST_F(FormulaDependenciesTest, EachKindAnswersWhenItsValueIsKnown)
{
    RDFormulaFieldDefinition* constant = m_report.addFormula(u"Constant");
    RDFormulaFieldDefinition* recurring = recurringFormula(u"Recurring", {m_amount});
    RDFormulaFieldDefinition* printed = m_report.addFormula(u"Printed");
    printed->usesRecordData = 1;
    // Both flags are set on purpose: running totals outweigh record data, so the time is 2 and not
    // 1.
    printed->usesRunningTotals = 1;
    struct Case {
        const char* name;
        const RDFieldDefinition* field;
        int32_t time;
    };
    const Case cases[] = {
        {"database field", m_amount, 1},
        {"formula without flags", constant, 0},
        {"formula over records", recurring, 1},
        {"formula over running totals", printed, 2},
        {"summary", m_regionTotal, 2},
        {"group name", m_regionName, 2},
        {"parameter", m_parameter, 0},
        {"print date", m_printDate, 0},
        {"page number", m_pageNumber, 2},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(entry.field->getEvaluationTime(), entry.time) << entry.name;
}

TEST_F(FormulaDependenciesTest, SpecialVariablesOfPrintingAreTheOnlyPrintTimeKinds)
{
    // Walks through the whole range of kinds, so a kind added to the manager is tested as well and
    // must give 0 unless the condition below is extended.
    for (uint32_t kind = 0; kind < RDFieldManager::SpecialKindCount; ++kind) {
        // Made without a manager and on the stack, as the evaluation time depends on the kind
        // alone.
        RDSpecialVarFieldDefinition field(nullptr, kind);
        const bool printed = (kind >= 6 && kind <= 9) || kind == 17;
        EXPECT_EQ(field.getEvaluationTime(), printed ? 2 : 0) << "special kind " << kind;
    }
}

// The order of the two fields counts. A city total lies within one region, so the region's field
// is fixed for it, whereas a region total spans several cities and gives false for City.
TEST_F(FormulaDependenciesTest, SameGroupScopeFollowsTheGroupsASummaryLiesIn)
{
    struct Case {
        const char* name;
        const RDFieldDefinition* a;
        const RDFieldDefinition* b;
        bool same;
    };
    // A constant on either side gives true whatever the groups: the parameter passes even with
    // m_amount, which no group is based on. A summary as the second field gives false, though the
    // dependency check further down accepts the same pair.
    const Case cases[] = {
        {"city total over its own group's field", m_cityTotal, m_city, true},
        {"city total over the outer group's field", m_cityTotal, m_region, true},
        {"region total over the inner group's field", m_regionTotal, m_city, false},
        {"grand total lies in no group", m_grandTotal, m_region, false},
        {"group name of the region group", m_regionName, m_region, true},
        {"a plain database field", m_amount, m_region, false},
        {"a constant first field", m_parameter, m_amount, true},
        {"a constant second field", m_regionTotal, m_printDate, true},
        {"a second field that is not recurring", m_regionTotal, m_cityTotal, false},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(m_report.definition->sameGroupScope(entry.a, entry.b), entry.same) << entry.name;
}

TEST_F(FormulaDependenciesTest, FieldsThatAreNotFormulas)
{
    RDFormulaFieldDefinition* regionText = recurringFormula(u"RegionText", {m_region});
    RDFormulaFieldDefinition* amountText = recurringFormula(u"AmountText", {m_amount});
    EXPECT_TRUE(check(m_parameter, {m_regionTotal})) << "constant";
    EXPECT_TRUE(check(m_printDate, {m_regionTotal})) << "a constant special variable";
    // Fails even against an empty set, so the printing time alone decides and nothing has to
    // conflict with it.
    EXPECT_FALSE(check(m_pageNumber, {})) << "a printed special variable";
    EXPECT_TRUE(check(m_region, {m_regionTotal})) << "the group's own field";
    EXPECT_FALSE(check(m_amount, {m_regionTotal})) << "a field that changes within the group";
    // The same pair as above with the sides exchanged: the total is now judged and the group's
    // field is in the set. Region holds still within its group and passes; Amount changes from
    // record to record and fails.
    EXPECT_TRUE(check(m_regionTotal, {m_region}));
    EXPECT_FALSE(check(m_regionTotal, {m_amount}));
    EXPECT_TRUE(check(m_regionTotal, {regionText})) << "through a formula over the group's field";
    EXPECT_FALSE(check(m_regionTotal, {amountText}));
    EXPECT_TRUE(check(m_regionTotal, {m_cityTotal})) << "summaries are judged where they are printed";
}

// A formula takes its answer from the fields it refers to: one over Region passes beside the
// region total, one over Amount does not.
TEST_F(FormulaDependenciesTest, FormulasAreJudgedThroughWhatTheyReferTo)
{
    RDFormulaFieldDefinition* regionText = recurringFormula(u"RegionText", {m_region});
    RDFormulaFieldDefinition* amountText = recurringFormula(u"AmountText", {m_amount});
    // Refers to Region just as regionText does, which passes, so the flag set next is the one
    // thing that makes this formula fail.
    RDFormulaFieldDefinition* assigning = recurringFormula(u"Assigning", {m_region});
    assigning->sharedVariableAssigned = 1;
    // Has no references at all; the use of summaries moves it to printing time, and that is enough
    // for a refusal.
    RDFormulaFieldDefinition* printed = m_report.addFormula(u"Printed");
    printed->usesSummaries = 1;
    RDFormulaFieldDefinition* constant = m_report.addFormula(u"Constant");

    EXPECT_TRUE(check(regionText, {m_regionTotal}));
    EXPECT_FALSE(check(amountText, {m_regionTotal}));
    // The same formula fails one line earlier against a summary. With nothing but record fields in
    // the set there is no group value to disagree with.
    EXPECT_TRUE(check(amountText, {m_amount})) << "recurring fields alone";
    EXPECT_FALSE(check(assigning, {m_regionTotal})) << "assigns a variable";
    EXPECT_FALSE(check(printed, {m_regionTotal})) << "evaluated while printing";
    EXPECT_TRUE(check(constant, {m_regionTotal}));
}

TEST_F(FormulaDependenciesTest, FormulasReferringToEachOtherEndTheCheck)
{
    // Begins without references because the second formula does not exist yet; the circle is
    // closed by the call to refer() below.
    RDFormulaFieldDefinition* first = recurringFormula(u"First", {});
    RDFormulaFieldDefinition* second = recurringFormula(u"Second", {first});
    refer(first, {second});
    // The check has to stop by itself and answer false, where following the references blindly
    // would never end. The circle is entered from both sides, as the field judged and as a member
    // of the set.
    EXPECT_FALSE(check(first, {m_regionTotal}));
    EXPECT_FALSE(check(m_regionTotal, {first}));
}

// Repeats the Region and Amount pair of the earlier tests through the interface, which must give
// the definition's answers.
TEST_F(FormulaDependenciesTest, TheFormulaInterfaceAsksTheDefinition)
{
    RDReportFormulaInterface formulas(m_report.definition);
    RDFormulaFieldDefinition* regionText = recurringFormula(u"RegionText", {m_region});
    // Names the same field that the reference list already holds, so text and references agree
    // whichever of them is consulted.
    regionText->setFormulaText(u"UpperCase({Customer.Region})", 0);
    RDFormulaFieldDefinition* amountText = recurringFormula(u"AmountText", {m_amount});
    amountText->setFormulaText(u"ToText({Orders.Amount})", 0);
    RDFieldDefinitionSet overRegion;
    fill(overRegion, {regionText});
    RDFieldDefinitionSet overAmount;
    fill(overAmount, {amountText});
    EXPECT_TRUE(formulas.isConstantOverAlertGroup(m_regionTotal, overRegion));
    EXPECT_FALSE(formulas.isConstantOverAlertGroup(m_regionTotal, overAmount));
    // Takes one formula where the call above takes a set, and must come to the same answers: true
    // over Region, false over Amount.
    EXPECT_TRUE(formulas.isConstantForOtherFormulas(m_regionTotal, regionText));
    EXPECT_FALSE(formulas.isConstantForOtherFormulas(m_regionTotal, amountText));
}

} // namespace
