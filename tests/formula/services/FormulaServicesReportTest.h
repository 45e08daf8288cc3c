#pragma once
// A report test with the formula language's services installed for as
// long as it runs, so that the report's formulas compile and evaluate.
#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"

class FormulaServicesReportTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previous = SetFormulaServices(&m_services);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        ReportTest::TearDown();
    }

private:
    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
};
