#pragma once
// The report the renamer tests rewrite: the parser tests' fields and custom
// function, and besides them a formula, a parameter, a running total and an
// SQL expression that formulas refer to.
#include "fields/definitions/RDPromptingVarFieldDefinition.h"
#include "fields/definitions/RDRunningTotalFieldDefinition.h"
#include "fields/definitions/RDSQLExpressionFieldDefinition.h"
#include "tests/formula/parser/ParserTestSupport.h"

#include <string>

namespace renamertest {

inline std::string utf8(const CString& text)
{
    return text.ToUtf8();
}

class RenamerTest : public parsertest::ParserTest {
protected:
    void SetUp() override
    {
        ParserTest::SetUp();
        m_price = m_report.addFormula(u"Price", u"10");
        m_report.addFormula(u"Priced", u"11");
        ASSERT_TRUE(m_report.fields->addField(
            new RDPromptingVarFieldDefinition(m_report.fields, u"Price", 1, RDFieldDefinition::NumberType)));
        auto* total = new RDRunningTotalFieldDefinition(m_report.fields);
        total->setName(u"Balance");
        ASSERT_TRUE(m_report.fields->addField(total));
        RDSQLExpressionFieldDefinition* expression = nullptr;
        ASSERT_EQ(m_report.fields->createSQLExpressionField(u"Upper", expression), Status::Ok);
    }

    RDFormulaFieldDefinition* m_price = nullptr;
};

} // namespace renamertest
