// The data source the page formatter's record context hands format
// formulas: a field's value is the one its data context gives (a
// parameter's value, which needs no record read), for the current record
// and the records around it, not the data source's own record's; without a
// data context every field is null.
#include "formatting/adapters/PFRecordContext.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/sources/source/DSDataSource.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/values/FLEvalValue.h"
#include "report/formulas/FormulaDataSource.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

class RecordFormulaSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RDPromptingVarFieldDefinition::Value given;
        given.isNull = false;
        given.number = RateHundredths;
        auto* parameter = new DSPromptingVarValue(&m_rate);
        ASSERT_EQ(parameter->addValue(&given), 0u);
        ASSERT_TRUE(m_parameters->addParameter(parameter));
    }

    static constexpr double RateHundredths = 375;
    TestModule m_module;
    RDPromptingVarFieldDefinition m_rate{nullptr, CString(u"Rate"), 4, DSValueType::Number};
    DSDataSourceParameters* m_parameters = new DSDataSourceParameters();
    DSDataSource m_source{DSDataSourceBase::KindDataSource, m_parameters, nullptr};
};

TEST_F(RecordFormulaSourceTest, FormulasReadTheFieldValuesTheDataContextGives)
{
    PFRecordContext context(m_source);
    ASSERT_TRUE(context.isReady());
    FormulaDataSource* formulas = context.getFormulaDataSource();
    ASSERT_NE(formulas, nullptr);
    using Read = uint32_t (FormulaDataSource::*)(RDFieldDefinition*, FLEvalValue*&);
    const struct {
        const char* name;
        Read read;
    } reads[] = {
        {"previous", &FormulaDataSource::getPreviousFieldValue},
        {"current", &FormulaDataSource::getFieldValue},
        {"next", &FormulaDataSource::getNextFieldValue},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        FLEvalValue* value = nullptr;
        ASSERT_EQ((formulas->*read.read)(&m_rate, value), 0u);
        ASSERT_NE(value, nullptr);
        EXPECT_DOUBLE_EQ(value->amount, RateHundredths);
    }
}

TEST_F(RecordFormulaSourceTest, WithoutADataContextEveryFieldIsNull)
{
    PFRecordFormulaSource formulas(m_source, nullptr);
    FLEvalValue* value = nullptr;
    ASSERT_EQ(formulas.getFieldValue(&m_rate, value), 0u);
    EXPECT_EQ(value, nullptr);
}

} // namespace
