#pragma once
// The compiler's test report and environment, with the answers the
// simplifier asks for set by each test: the case setting, whether a data
// context lets parameters and read-time fields fold, and the current value
// of fields. Formulas compile through the whole pipeline, folding included.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/simplifier/FLSimplifier.h"
#include "formula/values/FLEvalValueList.h"
#include "formula/values/FLEvalValuePool.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

#include <map>
#include <memory>

namespace simplifiertest {

class FoldingEnvironment : public compilertest::CompilerEnvironment {
public:
    using CompilerEnvironment::CompilerEnvironment;
    ~FoldingEnvironment() override
    {
        for (auto& [field, value] : m_values)
            m_pool.freeValue(value);
    }

    bool isCaseSensitive() override { return caseSensitive; }
    bool canFoldParameters(bool) override { return parametersFold; }
    bool canFoldReadTimeFields(bool) override { return readTimeFieldsFold; }
    uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override
    {
        // Only whether the list holds a value is asked: the value is read
        // as the field's single value.
        values = m_values.count(field) != 0 ? &m_oneValue : &m_noValue;
        return Status::Ok;
    }
    uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        const auto found = m_values.find(field);
        value = found != m_values.end() ? found->second : nullptr;
        return Status::Ok;
    }

    // The number `amount` as the current value of `field`.
    void setNumber(RDFieldDefinition* field, double amount)
    {
        FLEvalValue* value = nullptr;
        ASSERT_EQ(m_pool.allocValue(FLEvalKind::Number, 0, value), Status::Ok);
        value->amount = amount * 100;
        m_values[field] = value;
    }

    bool caseSensitive = false;
    bool parametersFold = false;
    bool readTimeFieldsFold = false;

private:
    FLEvalValuePool m_pool;
    FLEvalValueList m_noValue;
    FLEvalValueList m_oneValue = oneValue();

    static FLEvalValueList oneValue()
    {
        FLEvalValueList list;
        auto value = std::make_unique<FLEvalValue>();
        value->kind = FLEvalKind::Number;
        EXPECT_EQ(list.addValue(std::move(value)), Status::Ok);
        return list;
    }
    std::map<const RDFieldDefinition*, FLEvalValue*> m_values;
};

class SimplifierTest : public compilertest::CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        // The compiler's environment gives way to one with the answers above.
        services.reset();
        auto folding = std::make_unique<FoldingEnvironment>(m_report.fields);
        folds = folding.get();
        environment = std::move(folding);
        services = std::make_unique<compilertest::CompilerServicesDouble>(environment.get());
        ASSERT_EQ(environment->init(0), Status::Ok);
        rate = new RDPromptingVarFieldDefinition(m_report.fields, u"Rate", 1, RDFieldDefinition::NumberType);
        ASSERT_TRUE(m_report.fields->addField(rate));
    }

    // The tree a compile of `text` leaves for the encoder.
    std::string treeOf(const char16_t* text, uint32_t syntax = 0)
    {
        const compilertest::Outcome outcome = compile(text, RDFieldDefinitionInterface::ReportFormula, syntax);
        EXPECT_EQ(outcome.status, 0u) << CString(text).ToUtf8();
        return outcome.tree;
    }

    FoldingEnvironment* folds = nullptr;
    RDPromptingVarFieldDefinition* rate = nullptr;
};

} // namespace simplifiertest
