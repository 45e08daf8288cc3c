// A document's parameter set takes the values its tables keep for a stored
// procedure's parameter when it is prepared for prompting; other
// parameters are still asked for.
#include "data/parameters/DSDataSourceParameters.h"
#include "tests/database/MemoryReportFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ProcedureValue = DSPromptingVarValue::Value;

// Numbers are held in hundredths, so 42 is kept as 4200. A value also has to be marked as not null
// to count as a number.
ProcedureValue hundredthsOf(double amount)
{
    ProcedureValue value;
    value.isNull = false;
    value.number = amount * 100;
    return value;
}

// Adds parameters to the document's own field list under fixed ids, so a test can look a value up
// by its id afterwards.
class ProcedureParameterSets : public MemoryReportFixture {
protected:
    RDPromptingVarFieldDefinition* usedParameter(const char16_t* name, uint16_t id, uint32_t type)
    {
        auto* field = new RDPromptingVarFieldDefinition(m_fields, name, id, 6);
        field->setParameterType(type);
        // The list takes over the field once it is added; the returned pointer is only borrowed.
        EXPECT_TRUE(m_fields->addField(field));
        field->addUse();
        return field;
    }
};

TEST_F(ProcedureParameterSets, AProceduresParameterTakesTheValuesItsTableKeeps)
{
    RDPromptingVarFieldDefinition* id =
        usedParameter(u"@Id", 1300, RDPromptingVarFieldDefinition::StoredProcedureParameter);
    RDPromptingVarFieldDefinition* plain = usedParameter(u"Plain", 1301, RDPromptingVarFieldDefinition::ReportParameter);
    const ProcedureValue kept = hundredthsOf(42);
    auto* keptId = new DSPromptingVarValue(id);
    ASSERT_EQ(keptId->setValue(&kept), 0u);
    // Both parameters keep the same value in the same group, so only their type can explain why
    // one takes it and the other is asked for.
    auto* keptPlain = new DSPromptingVarValue(plain);
    ASSERT_EQ(keptPlain->setValue(&kept), 0u);
    auto* group = new DSPromptingVarInfo;
    group->add(keptId);
    group->add(keptPlain);
    m_data->addPromptingVarGroup(u"Orders", group);

    struct Case {
        const char* what;
        bool held;
    } cases[] = {{"made from the kept values", false}, {"replacing what it held", true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new set for each case, so the value taken in the first can't make the second pass.
        DSDataSourceParameters set(m_document.get(), nullptr);
        if (test.held) {
            auto* held = new DSPromptingVarValue(id);
            // The set starts with 100 and must end with the table's 4200: the kept value wins over
            // one already held.
            const ProcedureValue one = hundredthsOf(1);
            ASSERT_EQ(held->setValue(&one), 0u);
            ASSERT_TRUE(set.addParameter(held));
        }
        std::vector<DSPromptingVarValue*> collected;
        ASSERT_EQ(set.prepareForPrompting(true, true, &collected, nullptr), 0u);
        // Checked first, because the next line dereferences the result.
        ASSERT_NE(set.getParameterValue(1300), nullptr);
        EXPECT_EQ(*set.getParameterValue(1300), kept);
        // Only a procedure's parameter takes them; the other is asked for.
        ASSERT_EQ(collected.size(), 1u);
        EXPECT_EQ(collected[0]->getParameterFieldId(), 1301);
    }
}

} // namespace
