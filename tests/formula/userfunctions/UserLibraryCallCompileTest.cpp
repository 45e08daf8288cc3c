// Formulas of a report that call functions of the user libraries: the
// names resolve through the report's user function manager, and each call
// is checked against the description its library gives.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "tests/formula/FormulaCompileRows.h"
#include "tests/formula/userfunctions/UserFunctionTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Compiles formulas against a report whose formula interface is set up for each test. The base
// fixture is set up first and torn down last, so its work surrounds everything done here. The
// tests then add formulas to the report and check the error code, the recorded function ids or the
// value length that compiling gives.
class UserLibraryCallCompileTest : public userfunctiontest::UserFunctionTest {
protected:
    void SetUp() override
    {
        UserFunctionTest::SetUp();
        // The call hands back the services in force before. They are kept for TearDown, because
        // m_services ends with the fixture and must not stay installed after it.
        m_previous = SetFormulaServices(&m_services);
        ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
        ASSERT_EQ(m_report.document->getFormulaInterface()->init(0), 0u);
        m_report.definition->setChangingStructure(false);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        UserFunctionTest::TearDown();
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport m_report;
};

TEST_F(UserLibraryCallCompileTest, ArgumentsMustHaveTheTypesTheLibraryDeclares)
{
    // Each row gives the text, the expected error code (0 when it compiles) and the offset of the
    // error. A wrong type is reported at the argument, so the 7 for Echo1 ('a') is the opening
    // quote. A surplus argument is reported at itself, offset 10 for the 2, but a missing one at
    // the start of the call, offset 0.
    formulatest::ExpectFormulaCompileRows(m_report, {
        {u"Echo1 (2) + 1", 0, 0},
        {u"Echo3 (2) + Echo3 ($2)", 0, 0},
        {u"Echo7 ('a') & 'b'", 0, 0},
        {u"Echo1 ('a')", 29185, 7},
        {u"UBound (Echo21 (['a']))", 0, 0},
        {u"Echo21 ([1])", 29198, 8},
        {u"Echo23 (Time (1, 2, 3))", 0, 0},
        {u"Echo1 ()", 29217, 0},
        {u"Echo1 (1, 2)", 29216, 10},
    });
}

TEST_F(UserLibraryCallCompileTest, AFormulaInUseRemembersTheLibraryFunctionsItCalls)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Total", u"Echo1 (1) + LastNodeType () + Echo1 (2)");
    // Taking a use is enough to have the formula compiled, so there is no compile call here. The
    // releaseUse at the end balances it.
    formula->addUse();
    ASSERT_TRUE(formula->isCompiled());
    const FLUserFunctionManager* manager = m_report.document->getFormulaInterface()->getUserFunctionManager();
    ASSERT_NE(manager, nullptr);
    // Echo1 is called twice but listed once. The ids are the manager's indexes, whose order does
    // not follow from the names, hence the sort.
    std::vector<uint16_t> expected{indexOf(*manager, u"Echo1"), indexOf(*manager, u"LastNodeType")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(formula->getUserFunctionIds(), expected) << "each once, in increasing order";
    EXPECT_TRUE(formula->getUsesUserFunctions());
    formula->releaseUse();
}

TEST_F(UserLibraryCallCompileTest, AStringResultIsSizedByTheLibrarysDescription)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Text", u"Echo7 ('a') & 'b'");
    ASSERT_EQ(formula->compile(), 0u);
    EXPECT_EQ(formula->getValueLength(), 510u + 2u) << "510 bytes for the library's text, 2 for 'b'";
}

TEST_F(UserLibraryCallCompileTest, AStringResultWithASizeCalculationIsSizedByTheLibrarysAnswer)
{
    // Lengths are in bytes, two for each character. In the first row the 3 characters of 'abc' and
    // the 4 asked for make 7, so 14 bytes; in the second 10 and 2 make 12, so 24.
    const struct {
        const char16_t* text;
        uint32_t length;
    } rows[] = {
        // Twice the characters the library answers.
        {u"Padded ('abc', 4)", 14},
        {u"Padded ('abcdefghij', 2)", 24},
        // A count that is no constant: the library answers 40.
        {u"local numbervar n := 2; Padded ('abc', n)", 80},
        // At most 255 characters.
        {u"Padded ('abc', 300)", 510},
        // A library that fails leaves the default.
        {u"Padded ('abc', -1)", 510},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        // All rows add their formula to the same report, so each gets a name of its own: Sized1,
        // Sized2 and so on.
        const CString name = CString(u"Sized") + CString::FromUtf8(std::to_string(++number));
        RDFormulaFieldDefinition* formula = m_report.addFormula(name, row.text);
        ASSERT_EQ(formula->compile(), 0u);
        EXPECT_EQ(formula->getValueLength(), row.length);
    }
}

} // namespace
