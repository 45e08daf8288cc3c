#pragma once
// A report with fields of every kind the compiler types, a test double of
// the report environment that finds them by formula name and makes its
// special and summary fields as the report does, and the
// working compiler. Referenced formulas compile on demand through the same
// compiler and environment.
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "formula/compiler/FLFormCompiler.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/formulas/FormulaServices.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace compilertest {

// The report environment: fields and custom functions by formula name
// (the lookup the report's environments share), and the alert constancy
// answers a test sets.
class CompilerEnvironment : public RDReportFormulaInterface {
public:
    // Without `definition` the report answers nothing of groups and makes
    // no fields.
    explicit CompilerEnvironment(RDFieldManagerInterface* fields, RDReportDefinition* definition = nullptr)
        : RDReportFormulaInterface(definition), m_fields(fields)
    {
    }

    uint32_t findFieldByFormulaName(const CString& name, RDFieldDefinition*& field) override
    {
        RDFieldDefinitionInterface* found = FindFieldForFormulaLexer(m_fields, name);
        field = found ? found->asFieldDefinition() : nullptr;
        return field ? 0 : 29134;
    }
    bool isConstantOverAlertGroup(RDFieldDefinitionInterface*, const RDFieldDefinitionSet&) override
    {
        return constantOverAlertGroup;
    }
    bool isConstantForOtherFormulas(RDFieldDefinitionInterface*, RDFieldDefinitionInterface*) override
    {
        return constantForOtherFormulas;
    }

    bool getGridGroupValueType(FormulaObjectQueries*, const CString& group, int32_t& valueType) override
    {
        valueType = RDFieldDefinitionInterface::NumberType;
        return group == gridGroup;
    }

    bool constantOverAlertGroup = true;
    bool constantForOtherFormulas = true;
    // The one grid group, of numbers, that every formatted field has.
    CString gridGroup = u"Quarter";

private:
    RDFieldManagerInterface* m_fields;
};

// The compiler with constant folding that a test may turn off, to read the
// tree as the checker left it.
class FoldingSwitchCompiler : public FLFormCompiler {
public:
    using FLFormCompiler::FLFormCompiler;

    bool simplifies = true;

protected:
    bool simplifyTree() override { return !simplifies || FLFormCompiler::simplifyTree(); }
};

// Runs the entry of the request's use kind on `compiler`.
inline uint32_t runEntry(FLFormCompiler& compiler, const FLCompileRequest& request, FormulaCompilation& compilation)
{
    return compiler.compileThrough(request.entry(), request, request.valueType, compilation);
}

// Formula definitions of the test report compile through the test
// compiler in the test environment.
class CompilerServicesDouble : public FormulaLanguageServices {
public:
    explicit CompilerServicesDouble(FLFormulaInterface* environment)
        : m_environment(environment), m_previous(SetFormulaServices(this))
    {
    }
    ~CompilerServicesDouble() override { SetFormulaServices(m_previous); }
    CompilerServicesDouble(const CompilerServicesDouble&) = delete;
    CompilerServicesDouble& operator=(const CompilerServicesDouble&) = delete;

    uint32_t compileFormula(const RDFieldDefinitionInterface& formula, FormulaCompileEntry, int32_t,
        FormulaCompilation& compilation) override
    {
        FLFormCompiler compiler(m_environment, FLFormCompiler::active());
        EXPECT_TRUE(compiler.init());
        return runEntry(compiler, FLCompileRequest::of(formula), compilation);
    }

private:
    FLFormulaInterface* m_environment;
    FormulaServices* m_previous;
};

// What a compile gave.
struct Outcome {
    uint32_t status = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    int32_t fieldType = 0;
    uint32_t length = 0;
    std::string tree;
    FLCompileFlags flags;
    uint32_t evaluationTime = 0;
    std::vector<FLReferencedVariable> variables;
    FormulaCompilation compilation;
};

class CompilerTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_report.addDatabaseField(u"Orders", u"Price", RDFieldDefinition::CurrencyType);
        m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_report.addDatabaseField(u"Orders", u"Ordered", RDFieldDefinition::DateType);
        m_report.addDatabaseField(u"Orders", u"Packed", RDFieldDefinition::TimeType);
        m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::DateTimeType);
        m_report.addDatabaseField(u"Orders", u"Notes", RDFieldDefinition::PersistentMemoType);
        m_report.addDatabaseField(u"Orders", u"Photo", RDFieldDefinition::BlobType);
        environment = std::make_unique<CompilerEnvironment>(m_report.fields, m_report.definition);
        services = std::make_unique<CompilerServicesDouble>(environment.get());
        // Variables live in the environment's variable manager, where the
        // encoder finds them again.
        ASSERT_EQ(environment->init(0), Status::Ok);
    }
    void TearDown() override
    {
        services.reset();
        ReportTest::TearDown();
    }

    // Compiles `text` as a formula of `kind` (value type `valueType` for
    // the typed kinds) in `syntax`.
    Outcome compile(const char16_t* text, uint32_t kind = RDFieldDefinitionInterface::ReportFormula,
        uint32_t syntax = 0, int32_t valueType = RDFieldDefinitionInterface::BooleanType)
    {
        FLCompileRequest request = FLCompileRequest::ofText(CString(text), syntax);
        request.kind = kind;
        request.valueType = valueType;
        return run(request);
    }

    Outcome run(const FLCompileRequest& request)
    {
        FoldingSwitchCompiler compiler(environment.get(), nullptr);
        compiler.simplifies = simplifies;
        EXPECT_TRUE(compiler.init());
        Outcome outcome;
        outcome.status = runEntry(compiler, request, outcome.compilation);
        outcome.start = outcome.compilation.result.start;
        outcome.end = outcome.compilation.result.end;
        outcome.fieldType = outcome.compilation.valueType;
        outcome.length = outcome.compilation.valueLength;
        outcome.tree = ParseTreeToSExpression(compiler.getCheckedTree()).ToUtf8();
        outcome.flags = compiler.getFlags();
        outcome.evaluationTime = compiler.getEvaluationTime();
        outcome.variables = compiler.getReferencedVariables();
        ClearCurrentError();
        return outcome;
    }

    // A report group on `field`, which takes a use of it; the last group.
    RDGroupAreaPair* addGroupOn(RDFieldDefinitionInterface* field)
    {
        EXPECT_NE(field, nullptr);
        field->addUse();
        auto* pair = new RDGroupAreaPair(0, m_report.definition);
        pair->setGroupOptions(RDGroupOptions(field, 0, 0));
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(pair));
        return pair;
    }

    // A formula field of the report with `text`, in use.
    RDFormulaFieldDefinition* addFormula(const CString& name, const CString& text)
    {
        RDFormulaFieldDefinition* formula = m_report.addFormula(name, text);
        formula->addUse();
        return formula;
    }

    reporttest::TestReport m_report;
    // Whether the compiles of `run` fold constants and drop dead code.
    bool simplifies = true;
    RDDatabaseFieldDefinition* amount = nullptr;
    std::unique_ptr<CompilerEnvironment> environment;
    std::unique_ptr<CompilerServicesDouble> services;
};

} // namespace compilertest
