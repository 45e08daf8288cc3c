#pragma once
// The report the renamer tests rewrite: the parser tests' fields and custom
// function, and besides them a formula, a parameter, a running total and an
// SQL expression that formulas refer to.
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "report/alerts/RDReportAlert.h"
#include "report/formulas/FormulaServices.h"
#include "tests/formula/parser/ParserTestSupport.h"

#include <string>
#include <utility>
#include <vector>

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

// A renamer test whose formulas compile as the test says through the
// formula-services double `Services`, with alerts it lets go at the end.
template <typename Services>
class FormulaReferenceTest : public RenamerTest {
protected:
    void TearDown() override
    {
        for (RDReportAlert* alert : m_alerts)
            alert->releaseReference();
        RenamerTest::TearDown();
    }

    // A report formula in use whose compile finds `fields` and `alerts`
    // (a formula keeps its references only while it is in use).
    RDFormulaFieldDefinition* formulaReferring(const char16_t* name, const char16_t* text, uint32_t syntax,
        std::vector<RDFieldDefinitionInterface*> fields, std::vector<RDReportAlert*> alerts = {})
    {
        FormulaCompilation compilation;
        compilation.fields = std::move(fields);
        compilation.alerts = std::move(alerts);
        m_services.compilesTo(text, compilation);
        RDFormulaFieldDefinition* formula = m_report.addFormula(name);
        formula->setFormulaText(text, syntax);
        formula->addUse();
        // A formula compiled while another compiles waits for its code.
        if (!formula->isCompiled()) {
            EXPECT_EQ(formula->compile(), Status::Ok);
        }
        return formula;
    }

    RDReportAlert* alertNamed(const char16_t* name)
    {
        auto* alert = new RDReportAlert(m_report.definition);
        alert->setName(name);
        alert->addReference();
        m_alerts.push_back(alert);
        return alert;
    }

    Services m_services;
    std::vector<RDReportAlert*> m_alerts;
};

} // namespace renamertest
