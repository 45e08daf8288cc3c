// The field manager refreshes the report's repository custom functions
// through the formula services and marks the report changed only when a
// function changed; without the formula language there is nothing to
// refresh.
#include "formula/services/FormulaLanguageServices.h"
#include "tests/formula/repository/RepositoryTestSupport.h"

namespace repositorytest {
namespace {

// The formula language's services while the test runs.
class LanguageServices final : public FormulaLanguageServices {
public:
    LanguageServices() : m_previous(SetFormulaServices(this)) {}
    ~LanguageServices() override { SetFormulaServices(m_previous); }
    LanguageServices(const LanguageServices&) = delete;
    LanguageServices& operator=(const LanguageServices&) = delete;

private:
    FormulaServices* m_previous;
};

class FieldManagerRefreshTest : public RepositoryTest {
protected:
    RDCustomFunctionFieldDefinition* connectedFunction()
    {
        StoredFunction stored;
        stored.title = u"Tax";
        stored.text = u"Function () 2";
        repository().store(stored);
        RDCustomFunctionFieldDefinition* function = addFunction(u"Tax", u"Function () 1");
        CustomFunctionProperties block = function->getProperties();
        block.fromRepository = 1;
        function->setProperties(block);
        m_report.document->setModified(FALSE, FALSE);
        return function;
    }
};

TEST_F(FieldManagerRefreshTest, AChangedFunctionMarksTheReportModified)
{
    LanguageServices services;
    RDCustomFunctionFieldDefinition* function = connectedFunction();

    ASSERT_EQ(m_report.fields->refreshCustomFunctions(), 0u);
    EXPECT_EQ(textOf(function->getFormulaText()), u"Function () 2");
    EXPECT_TRUE(m_report.document->IsModified());

    m_report.document->setModified(FALSE, FALSE);
    ASSERT_EQ(m_report.fields->refreshCustomFunctions(), 0u);
    EXPECT_FALSE(m_report.document->IsModified()) << "nothing changed the second time";
}

TEST_F(FieldManagerRefreshTest, WithoutTheFormulaLanguageNothingIsRefreshed)
{
    RDCustomFunctionFieldDefinition* function = connectedFunction();

    ASSERT_EQ(m_report.fields->refreshCustomFunctions(), 0u);
    EXPECT_EQ(textOf(function->getFormulaText()), u"Function () 1");
    EXPECT_FALSE(m_report.document->IsModified());
}

} // namespace
} // namespace repositorytest
