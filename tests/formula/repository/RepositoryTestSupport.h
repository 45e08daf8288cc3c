#pragma once
// What the repository client tests share: a report with a field manager,
// an installed in-memory repository, a connection around the report's
// repository object, and readers of what the connection lists.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "formula/repository/RepositoryCustomFunctionInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/RepositoryDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace repositorytest {

// Name, category, exposed flag and return type of a listed function.
using Listed = std::tuple<std::u16string, std::u16string, uint16_t, FLValueType>;

inline std::vector<Listed> listedOf(const RepositoryCustomFunctionInfoArray& functions)
{
    std::vector<Listed> result;
    for (int32_t i = 0; i < functions.getSize(); ++i) {
        const RepositoryCustomFunctionInfo* info = functions.entry(i);
        result.emplace_back(textOf(info->name), textOf(info->category), info->exposedInExperts, info->returnType);
    }
    return result;
}

inline CSStringArray stringsOf(const std::vector<std::u16string>& texts)
{
    CSStringArray strings;
    for (const std::u16string& text : texts)
        EXPECT_TRUE(strings.add(text.c_str()));
    return strings;
}

class RepositoryTest : public ::testing::Test {
protected:
    static constexpr const char16_t* Key = u"key:Central";

    // A report made in full: no structure change in progress, so edits
    // mark the document changed.
    RepositoryTest() { m_report.definition->setChangingStructure(false); }

    void TearDown() override { ClearCurrentError(); }

    MemoryRepositoryHandle& repository() { return *m_installed.handle(); }
    FLRepositoryConnection& connection() { return m_connection; }

    // The listing sorted by name, so that the map's order does not matter.
    std::vector<Listed> listed()
    {
        RepositoryCustomFunctionInfoArray functions;
        EXPECT_EQ(m_connection.listCustomFunctions(Key, functions), 0u);
        std::vector<Listed> result = listedOf(functions);
        std::sort(result.begin(), result.end());
        return result;
    }

    // A custom function of the report with text, category and arguments
    // (name and type each), kept as its stored function information.
    RDCustomFunctionFieldDefinition* addFunction(const CString& name, const CString& text,
        const std::vector<std::pair<std::u16string, FLValueType>>& arguments = {}, FLValueType returnType = 1)
    {
        RDCustomFunctionFieldDefinition* function = nullptr;
        EXPECT_EQ(m_report.fields->createCustomFunctionField(name, function), 0u);
        function->setFormulaText(text, 0);
        auto* info = new FLCustomFunctionInfo(static_cast<int32_t>(returnType));
        for (const auto& [argument, type] : arguments)
            EXPECT_TRUE(info->addArgument(argument.c_str(), static_cast<int32_t>(type)));
        function->setStoredFunctionInfo(info);
        return function;
    }

    TestModule m_module;
    reporttest::TestReport m_report;
    InstalledRepository m_installed;
    FLRepositoryConnection m_connection{nullptr};
};

} // namespace repositorytest
