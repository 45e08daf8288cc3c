#pragma once
// A report with a few fields and a custom function, an environment that
// finds them by formula name, and parse helpers that give the tree as an
// S-expression or the first error with its span.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace parsertest {

// Answers formula names as the report does, custom functions by "!" and
// their name. (The field manager's own custom-function definitions give
// their bare name as formula name so far, so the "!" is taken off here.)
class FieldsEnvironment : public FLFormulaInterface {
public:
    explicit FieldsEnvironment(const RDFieldManagerInterface* fields) : m_fields(fields) {}

    uint32_t findFieldByFormulaName(const CString& name, RDFieldDefinition*& field) override
    {
        RDFieldDefinitionInterface* found = nullptr;
        if (!name.IsEmpty() && name[0] == u'!') {
            found = FindFieldByFormulaName(m_fields, name.Mid(1));
            if (found && !found->isCustomFunctionField())
                found = nullptr;
        } else {
            found = FindFieldByFormulaName(m_fields, name);
        }
        field = found ? found->asFieldDefinition() : nullptr;
        return field ? 0 : 29134;
    }

private:
    const RDFieldManagerInterface* m_fields;
};

// What a parse gave: the status, the tree written out, and the first
// error's span and message.
struct ParseOutcome {
    uint32_t status = 0;
    std::string tree;
    uint32_t start = 0;
    uint32_t end = 0;
    std::string message;
};

inline ParseOutcome describeParse(uint32_t status, const FLNodePtr& tree)
{
    ParseOutcome outcome;
    outcome.status = status;
    outcome.tree = ParseTreeToSExpression(tree.get()).ToUtf8();
    if (status != 0) {
        if (FLFormulaErrorInfo* record = AsFormulaErrorInfo(GetCurrentError().get())) {
            outcome.start = record->getStart();
            outcome.end = record->getEnd();
            outcome.message = record->getMessage().ToUtf8();
        }
        ClearCurrentError();
    }
    return outcome;
}

class ParserTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_formula = m_report.addFormula(u"Total");
        ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Tax", m_function), Status::Ok);
        m_environment = std::make_unique<FieldsEnvironment>(m_report.fields);
    }

    reporttest::TestReport m_report;
    RDFormulaFieldDefinition* m_formula = nullptr;
    RDCustomFunctionFieldDefinition* m_function = nullptr;
    std::unique_ptr<FieldsEnvironment> m_environment;
};

// A parser test of one syntax: `parse` runs that syntax's parser on a text
// of the test formula (or of `formula`).
template <typename Parser> class SyntaxParserTest : public ParserTest {
protected:
    ParseOutcome parse(const char16_t* text, RDFieldDefinitionInterface* formula = nullptr)
    {
        Parser parser(m_environment.get());
        FLNodePtr tree;
        const uint32_t status = parser.parseFormula(text, formula ? formula : m_formula, tree);
        return describeParse(status, tree);
    }
};

// A text and the tree it parses to.
struct TreeCase {
    const char16_t* text;
    const char* tree;
};

} // namespace parsertest
