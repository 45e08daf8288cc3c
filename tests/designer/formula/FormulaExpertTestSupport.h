#pragma once
// What the formula expert's tests share: a report under the formula
// language with the fields Orders.Price (a number) and Orders.Customer (a
// string), the custom function Scaled (x, optional by := 3) and the
// formula Target; and a repository function of one number argument.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/RepositoryDouble.h"

#include <gtest/gtest.h>

namespace formulaexperttest {

class ExpertReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetFormulaServices(&m_services);
        report.definition->setChangingStructure(false);
        ASSERT_EQ(report.document->createDefaultFormulaInterface(), 0u);
        report.addDatabaseField(u"Orders", u"Price", RDFieldDefinition::NumberType);
        report.addDatabaseField(u"Orders", u"Customer", RDFieldDefinition::StringType);
        scaled = function(u"Scaled", u"Function (numberVar x, optional numberVar by := 3) x * by");
        target = report.addFormula(u"Target");
    }
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        ClearCurrentError();
    }
    RDCustomFunctionFieldDefinition* function(const char16_t* name, const char16_t* text)
    {
        RDCustomFunctionFieldDefinition* made = nullptr;
        EXPECT_EQ(report.fields->createCustomFunctionField(name, made), 0u);
        made->setFormulaText(text, 0);
        return made;
    }
    int32_t undoSteps()
    {
        CSStringArray names;
        return report.document->getUndoNames(names);
    }

    TestModule module;
    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport report;
    RDCustomFunctionFieldDefinition* scaled = nullptr;
    RDFormulaFieldDefinition* target = nullptr;
};

// Stores `title` of `text` in the repository with one number argument x.
inline void storeOneArgumentFunction(repositorytest::MemoryRepositoryHandle& repository, const char16_t* title,
    const char16_t* text)
{
    repositorytest::StoredFunction stored;
    stored.title = title;
    stored.text = text;
    repository.store(stored);
    auto argument = repositorytest::adopt(new repositorytest::MemoryPropertySet);
    argument->texts[u"ArgumentName"] = u"x";
    argument->texts[u"ArgumentType"] = u"number";
    repository.objectTitled(title)->properties->records[u"ArgumentList"].push_back(argument);
}

} // namespace formulaexperttest
