#pragma once
// A table of formula texts compiled as formulas of a report: each row's
// status and, for a failure, where its error begins.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace formulatest {

struct FormulaCompileRow {
    const char16_t* text;
    uint32_t status;
    uint32_t start;
};

inline void ExpectFormulaCompileRows(reporttest::TestReport& report, std::initializer_list<FormulaCompileRow> rows)
{
    int made = 0;
    for (const FormulaCompileRow& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const CString name = CString(u"Row") + CString::FromUtf8(std::to_string(made++));
        RDFormulaFieldDefinition* formula = report.addFormula(name, row.text);
        EXPECT_EQ(formula->compile(), row.status);
        if (row.status) {
            const FLFormulaErrorInfo* error = AsFormulaErrorInfo(GetCurrentError().get());
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->getStart(), row.start);
        }
        ClearCurrentError();
    }
}

} // namespace formulatest
