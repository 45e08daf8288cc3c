// The names of the user libraries beyond the calls the lexer resolves: a
// loaded library's function names are reserved words, a name the report
// records as a function of a library this machine lacks is reported as
// that library missing, and library calls are checked in both syntaxes and
// refused in custom functions as the built-in functions of a report's
// state are.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/names/FormulaReservedWords.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "tests/formula/userfunctions/UserFunctionTestSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using userfunctiontest::RecordedLibrary;

// Replaces what `manager` records the report to have used, as a report
// saved where other libraries were installed would.
void recordLibraries(FLUserFunctionManager& manager, std::initializer_list<RecordedLibrary> libraries)
{
    UFUsedFunctionsInUFLArray list;
    userfunctiontest::AddRecordedLibraries(list, libraries);
    ASSERT_EQ(manager.setUsedFunctions(list), 0u);
}

// One formula text, its syntax, and its first error: the code, where it
// lies, and the library the message names (none for other codes).
struct NameRow {
    const char16_t* text;
    uint32_t syntax;
    uint32_t status;
    uint32_t start;
    uint32_t end;
    const char16_t* library;
};

class UserLibraryNamesTest : public userfunctiontest::UserFunctionTest {
protected:
    void SetUp() override
    {
        UserFunctionTest::SetUp();
        m_previous = SetFormulaServices(&m_services);
        ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
        ASSERT_EQ(mainInterface()->init(0), 0u);
        m_report.definition->setChangingStructure(false);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        UserFunctionTest::TearDown();
    }

    RDReportFormulaInterface* mainInterface() const { return m_report.document->getFormulaInterface(); }
    FLUserFunctionManager& mainManager() const { return *mainInterface()->getUserFunctionManager(); }

    // Compiles each row as a formula of `report` and checks its error.
    void expectRows(reporttest::TestReport& report, std::initializer_list<NameRow> rows)
    {
        for (const NameRow& row : rows) {
            SCOPED_TRACE(CString(row.text).ToUtf8());
            const CString name = CString(u"Name") + CString::FromUtf8(std::to_string(++m_made));
            RDFormulaFieldDefinition* formula = report.addFormula(name);
            formula->setFormulaText(row.text, row.syntax);
            EXPECT_EQ(formula->compile(), row.status);
            if (row.status != 0) {
                const FLFormulaErrorInfo* error = AsFormulaErrorInfo(GetCurrentError().get());
                ASSERT_NE(error, nullptr);
                EXPECT_EQ(error->getStart(), row.start);
                EXPECT_EQ(error->getEnd(), row.end);
                const std::vector<FLErrorArgument>& arguments = error->getArguments();
                if (row.library) {
                    ASSERT_EQ(arguments.size(), 1u);
                    EXPECT_EQ(arguments[0].text, CString(row.library));
                    const CString quoted = CString(u"'") + row.library + u".dll'";
                    EXPECT_GE(error->getMessage().Find(quoted), 0) << error->getMessage().ToUtf8();
                } else if (row.status == 29157 || row.status == 29158) {
                    EXPECT_TRUE(arguments.empty());
                }
            }
            ClearCurrentError();
        }
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport m_report;
    int m_made = 0;
};

TEST_F(UserLibraryNamesTest, ALoadedLibrarysFunctionsAreReservedWords)
{
    const struct {
        const char16_t* name;
        bool reserved;
    } rows[] = {
        {u"Echo1", true},
        {u"ECHO7", true},
        {u"padded", true},
        {u"LastNodeType", true},
        {u"Echo", false},
        {u"Echo1x", false},
        {u"Total", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsReservedWord(row.name), row.reserved) << CString(row.name).ToUtf8();

    // A name only recorded for the report is no function of this machine.
    recordLibraries(mainManager(), {{u"xplgone", {u"Vanished"}}});
    EXPECT_FALSE(IsReservedWord(u"Vanished"));

    UnloadUserFunctionManagerDLL();
    EXPECT_FALSE(IsReservedWord(u"Echo1")) << "no library is loaded any more";
    EXPECT_TRUE(IsReservedWord(u"ToText"));
}

TEST_F(UserLibraryNamesTest, ANameOfALibraryTheReportRecordsButThisMachineLacksSaysWhichLibraryIsMissing)
{
    recordLibraries(mainManager(), {{u"xplgone", {u"Vanished", u"Echo1"}}, {u"XplCom", {u"VbOnly"}}});
    expectRows(m_report, {
        // Nothing parses at the name: 29138 becomes 29157 at the name.
        {u"Vanished (1)", 0, 29157, 0, 8, u"xplgone"},
        {u"vanished := 1", 0, 29157, 0, 8, u"xplgone"},
        // An operand expected (29133) at the name.
        {u"1 + Vanished (1)", 0, 29157, 4, 12, u"xplgone"},
        // The rest of the text not part of the formula (29138): the error
        // spans the name only, not the rest of the text.
        {u"1 + 2 Vanished + 3", 0, 29157, 6, 14, u"xplgone"},
        // The library of the Basic syntax's functions has its own message.
        {u"VbOnly (2)", 0, 29158, 0, 6, nullptr},
        {u"formula = 1 + VBONLY", 1, 29158, 14, 20, nullptr},
        {u"formula = Vanished (1)", 1, 29157, 10, 18, u"xplgone"},
        // A function name expected (29144).
        {u"Call Vanished (1)", 1, 29157, 5, 13, u"xplgone"},
        // Other errors at the name stay as they are.
        {u"Let Vanished = 1", 1, 29137, 4, 12, nullptr},
        // Names nobody records stay unknown.
        {u"Unheard (1)", 0, 29138, 0, 11, nullptr},
        {u"1 + Unheard", 0, 29133, 4, 11, nullptr},
        {u"Call Unheard", 1, 29144, 5, 12, nullptr},
        // A library that is loaded gives the function, whatever is recorded;
        // a variable hides the recorded name.
        {u"Echo1 (1)", 0, 0, 0, 0, nullptr},
        {u"numbervar Vanished := 1; Vanished + 1", 0, 0, 0, 0, nullptr},
    });
}

TEST_F(UserLibraryNamesTest, ASubreportsFormulaFindsTheLibrariesTheMainReportRecords)
{
    reporttest::TestReport subreport;
    ASSERT_EQ(subreport.document->createDefaultFormulaInterface(), 0u);
    RDReportFormulaInterface* sub = subreport.document->getFormulaInterface();
    ASSERT_EQ(sub->init(0), 0u);
    sub->setMainReportInterface(mainInterface());
    subreport.definition->setChangingStructure(false);
    recordLibraries(mainManager(), {{u"xplgone", {u"Vanished"}}});
    // The subreport's own records are not read while it has a main report.
    recordLibraries(*sub->getUserFunctionManager(), {{u"xplown", {u"OwnOnly"}}});
    expectRows(subreport, {
        {u"1 + Vanished", 0, 29157, 4, 12, u"xplgone"},
        {u"1 + OwnOnly", 0, 29133, 4, 11, nullptr},
    });
    sub->setMainReportInterface(nullptr);
    expectRows(subreport, {
        {u"1 + OwnOnly", 0, 29157, 4, 11, u"xplown"},
        {u"1 + Vanished", 0, 29133, 4, 12, nullptr},
    });
}

TEST_F(UserLibraryNamesTest, LibraryCallsAreCheckedInBothSyntaxes)
{
    expectRows(m_report, {
        {u"formula = Echo1 (2) + 1", 1, 0, 0, 0, nullptr},
        {u"formula = echo7 (\"a\") & \"b\"", 1, 0, 0, 0, nullptr},
        {u"formula = Echo1 (\"a\")", 1, 29185, 17, 20, nullptr},
        {u"formula = Echo1 (1, 2)", 1, 29216, 20, 21, nullptr},
        {u"formula = Echo1 ()", 1, 29217, 10, 18, nullptr},
        {u"Echo1 (Echo1 (3))", 0, 0, 0, 0, nullptr},
        {u"Echo1 (Echo7 ('a'))", 0, 29185, 7, 18, nullptr},
    });
}

TEST_F(UserLibraryNamesTest, ACustomFunctionMayNotCallALibraryFunction)
{
    const struct {
        const char16_t* text;
        uint32_t syntax;
        uint32_t status;
        uint32_t start;
    } rows[] = {
        {u"Function (numberVar x) Echo1 (x)", 0, 29266, 23},
        {u"Function (numberVar x) x + ECHO1 (x)", 0, 29266, 27},
        {u"Function f (x As Number) As Number\nf = Echo1 (x)\nEnd Function", 1, 29266, 39},
        {u"Function (numberVar x) Abs (x)", 0, 0, 0},
    };
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"f", function), 0u);
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        function->setFormulaText(row.text, row.syntax);
        EXPECT_EQ(function->compile(), row.status);
        if (row.status != 0) {
            const FLFormulaErrorInfo* error = AsFormulaErrorInfo(GetCurrentError().get());
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->getStart(), row.start);
        }
        ClearCurrentError();
    }
}

} // namespace
