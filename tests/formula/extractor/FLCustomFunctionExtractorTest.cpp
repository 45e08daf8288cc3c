// The custom-function extractor: the functions a custom function may not
// use and the variables that forbid it, the default argument names and
// their checks, and the function and call texts of both syntaxes, with a
// blank put in where an argument name would run into a neighbouring word.
#include "formula/extractor/FLCustomFunctionExtractor.h"
#include "formula/names/FormulaReservedWords.h"
#include "formula/parser/FLTovrinParser.h"
#include "tests/formula/renamers/RenamerTestSupport.h"
#include "tests/report/FormulaServicesDouble.h"

#include <vector>

using namespace renamertest;

namespace {

// Checks a new function name as the report does for reserved words.
class NamingEnvironment : public parsertest::FieldsEnvironment {
public:
    using FieldsEnvironment::FieldsEnvironment;
    uint32_t validateCustomFunctionName(const CString& name) override
    {
        // Counted before the name is judged, so accepted and refused names both add to checks.
        ++checks;
        return IsReservedWord(name) ? ReportError(18103, 0, name) : 0;
    }
    int checks = 0;
};

// Sets up the fields the formulas refer to and scripts what compiling each formula text finds, so
// a test decides the field list and the variable flags itself.
class ExtractorTest : public RenamerTest {
protected:
    void SetUp() override
    {
        // Has to run first: Orders.Amount and Orders.Region are looked up below, not added, so
        // they must already be among the report's fields.
        RenamerTest::SetUp();
        m_paid = m_report.addDatabaseField(u"Orders", u"Paid", RDFieldDefinition::BooleanType);
        m_amount = FindFieldByFormulaName(m_report.fields, u"Orders.Amount");
        m_region = FindFieldByFormulaName(m_report.fields, u"Orders.Region");
        m_naming = std::make_unique<NamingEnvironment>(m_report.fields);
        auto* dates = new RDPromptingVarFieldDefinition(m_report.fields, u"Dates", 2, RDFieldDefinition::DateType);
        // Together with the next call this makes {?Dates} hold several date ranges, which the
        // extractor declares as "dateVar range array" or, in Basic, as "() As Date Range".
        dates->setEnableMultipleValues(1);
        dates->setDiscreteOrRangeKind(0, 1, 0);
        ASSERT_TRUE(m_report.fields->addField(dates));
        m_dates = dates;
    }

    // A formula in use whose compile finds `fields` and the variable flags.
    RDFormulaFieldDefinition* formula(const char16_t* text, uint32_t syntax,
        std::vector<RDFieldDefinitionInterface*> fields, bool global = false, bool shared = false)
    {
        // The compile result is keyed by the formula's text and must be registered before the
        // formula gets that text and is put in use, as either step could lead to a compile.
        FormulaCompilation compilation;
        compilation.fields = std::move(fields);
        compilation.referencesGlobalVariable = global;
        compilation.referencesSharedVariable = shared;
        m_services.compilesTo(text, compilation);
        RDFormulaFieldDefinition* made = m_report.addFormula(u"Source");
        made->setFormulaText(text, syntax);
        made->addUse();
        // The formula may already be compiled once it is in use; it is compiled here only if it is
        // not. Without a compiled formula the extractor reports status 25886.
        if (!made->isCompiled()) {
            EXPECT_EQ(made->compile(), Status::Ok);
        }
        return made;
    }

    static std::vector<std::string> names(const std::vector<CString>& texts)
    {
        std::vector<std::string> result;
        for (const CString& text : texts)
            result.push_back(utf8(text));
        return result;
    }

    reporttest::FormulaServicesDouble m_services;
    // Plain pointers to fields found or added in SetUp; this class does not delete them.
    RDFieldDefinitionInterface* m_paid = nullptr;
    RDFieldDefinitionInterface* m_amount = nullptr;
    RDFieldDefinitionInterface* m_region = nullptr;
    RDFieldDefinitionInterface* m_dates = nullptr;
    std::unique_ptr<NamingEnvironment> m_naming;
};

// One formula with the function and call texts expected from it. The order of the letters in
// fields is the order in which v1, v2 and so on are given out.
struct TextCase {
    const char* what;
    uint32_t syntax;
    const char16_t* text;
    // Fields the compiled formula refers to: a Amount, r Region, p Paid,
    // d a parameter of several date ranges, t the custom function Tax.
    const char* fields;
    const char16_t* functionText;
    const char16_t* callText;
};

// The default syntax leaves the function's name out, hence the two blanks after Function, while
// Basic writes it in the header and in place of each Formula variable. Without the added blanks
// "not{Orders.Paid}then" would turn into the single word "notv1then". Quoted text and comments are
// left alone, so the literal "Formula" survives in the Basic row.
const TextCase kTextCases[] = {
    {"one field", 0, u"{Orders.Amount} * 2", "a", u"Function  (numberVar v1)\r\nv1 * 2", u"Twice ({Orders.Amount})"},
    {"two fields and a custom function that stays a call", 0, u"Tax({Orders.Amount}) & {Orders.Region}", "atr",
        u"Function  (numberVar v1, stringVar v2)\r\nTax(v1) & v2", u"Twice ({Orders.Amount}, {Orders.Region})"},
    {"a reference between two words gets a blank on each side", 0, u"if not{Orders.Paid}then 1 else 2", "p",
        u"Function  (booleanVar v1)\r\nif not v1 then 1 else 2", u"Twice ({Orders.Paid})"},
    {"a literal and a comment keep the braced name", 0, u"{Orders.Region} & \"{Orders.Region}\" // {Orders.Region}",
        "r", u"Function  (stringVar v1)\r\nv1 & \"{Orders.Region}\" // {Orders.Region}",
        u"Twice ({Orders.Region})"},
    {"Basic: the result variable becomes the function's name", 1, u"Formula = {Orders.Amount} * 2", "a",
        u"Function Twice (v1 As Number)\r\nTwice = v1 * 2\r\nEnd Function\r\n",
        u"formula = Twice ({Orders.Amount})"},
    {"Basic: word joins and the result variable in any case", 1,
        u"If Not{Orders.Paid}Then formula = {Orders.Region} Else FORMULA = \"Formula\"", "pr",
        u"Function Twice (v1 As Boolean, v2 As String)\r\n"
        u"If Not v1 Then Twice = v2 Else Twice = \"Formula\"\r\nEnd Function\r\n",
        u"formula = Twice ({Orders.Paid}, {Orders.Region})"},
    {"a range array argument", 0, u"CurrentDate in {?Dates}", "d",
        u"Function  (dateVar range array v1)\r\nCurrentDate in v1", u"Twice ({?Dates})"},
    {"Basic: a range array argument", 1, u"Formula = CurrentDate In {?Dates}", "d",
        u"Function Twice (v1 ()  As Date Range)\r\nTwice = CurrentDate In v1\r\nEnd Function\r\n",
        u"formula = Twice ({?Dates})"},
};

TEST_F(ExtractorTest, BuildsTheFunctionAndCallTextsOfBothSyntaxes)
{
    // A custom function field that exists only to have each built text parsed as its own.
    RDCustomFunctionFieldDefinition* twice = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Twice", twice), Status::Ok);
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.what);
        std::vector<RDFieldDefinitionInterface*> fields;
        // Turns the letters into fields. A letter other than a, r, p or d falls through to the
        // custom function, so a new letter needs its own branch here.
        for (const char* f = c.fields; *f; ++f)
            fields.push_back(*f == 'a'   ? m_amount
                             : *f == 'r' ? m_region
                             : *f == 'p' ? m_paid
                             : *f == 'd' ? m_dates
                                         : m_function);
        FLCustomFunctionExtractor extractor(m_environment.get(), formula(c.text, c.syntax, fields));
        ASSERT_TRUE(extractor.prepare());
        ASSERT_EQ(extractor.getStatus(), 0u);
        EXPECT_EQ(extractor.getSyntax(), c.syntax);
        // The name must be set before the texts are built, since the call text contains it in both
        // syntaxes and the function text in Basic.
        extractor.setFunctionName(u"Twice");
        CString functionText;
        CString callText;
        ASSERT_EQ(extractor.buildFunctionText(functionText), 0u);
        ASSERT_EQ(extractor.buildCallText(callText), 0u);
        EXPECT_EQ(utf8(functionText), utf8(c.functionText));
        EXPECT_EQ(utf8(callText), utf8(c.callText));
        // The function text is one the parser reads as the function's own.
        twice->setFormulaText(functionText, c.syntax);
        // Comparing strings would not show that the result is valid syntax, so each text is also
        // parsed in the syntax it was written for.
        FLFormulaParser parser(m_environment.get());
        ASSERT_TRUE(parser.init());
        FLNodePtr tree;
        EXPECT_EQ(parser.parse(twice, tree), 0u);
        ClearCurrentError();
    }
}

// The custom function stands between the two fields in the compiled list but gets no mapping and
// uses up no number: Amount is v2, not v3.
TEST_F(ExtractorTest, TwoFieldsAndACustomFunctionGiveTwoMappingsInReferenceOrder)
{
    FLCustomFunctionExtractor extractor(m_environment.get(),
        formula(u"{Orders.Region} & Tax({Orders.Amount})", 0, {m_region, m_function, m_amount}));
    ASSERT_TRUE(extractor.prepare());
    const FLFieldMappingArray& mappings = extractor.getMappings();
    ASSERT_EQ(mappings.getSize(), 2);
    EXPECT_EQ(mappings.mapping(0)->getField(), m_region);
    EXPECT_EQ(utf8(mappings.mapping(0)->getArgumentName()), "v1");
    EXPECT_EQ(mappings.mapping(1)->getField(), m_amount);
    EXPECT_EQ(utf8(mappings.mapping(1)->getArgumentName()), "v2");
}

// Names are matched without regard to case, so Rnd and rnd give one entry, and entries follow the
// order of the formula. The Sum over a field and the custom function Tax are not listed.
TEST_F(ExtractorTest, FunctionsNotAllowedInCustomFunctionsAreListedOnceEach)
{
    FLCustomFunctionExtractor extractor(m_environment.get(),
        formula(u"Rnd() + OnFirstRecord + rnd() + Sum({Orders.Amount}) + ONFIRSTRECORD + Tax(1)", 0,
            {m_amount, m_function}));
    // prepare() succeeds even though extraction is forbidden; the reason is given by getStatus().
    // Callers need to check both.
    ASSERT_TRUE(extractor.prepare());
    EXPECT_EQ(names(extractor.getForbiddenFunctions()), (std::vector<std::string>{"Rnd", "OnFirstRecord"}));
    EXPECT_EQ(extractor.getStatus(), 25885u);
    EXPECT_EQ(extractor.getMappings().getSize(), 0) << "no mappings for a formula that cannot be extracted";
    ClearCurrentError();
}

TEST_F(ExtractorTest, GlobalAndSharedVariablesAreReportedTheSharedWithTheGlobalAsCause)
{
    // The text is a bare 1, so the two findings can come only from the flags of the scripted
    // compilation.
    FLCustomFunctionExtractor extractor(m_environment.get(), formula(u"1", 0, {}, true, true));
    ASSERT_TRUE(extractor.prepare());
    EXPECT_EQ(extractor.getStatus(), 25888u);
    // The reference is held in a local so that the chain can be examined link by link: the outer
    // error is 25888 for the shared variable and its cause is 25887 for the global one.
    const CSErrorInfoRef chain = GetCurrentError();
    ASSERT_TRUE(chain.get() && chain.get()->getCause());
    EXPECT_EQ(chain.get()->getCause()->getCode(), 25887u);
    ClearCurrentError();
}

TEST_F(ExtractorTest, FormulasWithoutCodeOrNotCompiledCannotBeExtracted)
{
    struct StatusCase {
        const char* what;
        const char16_t* text;
        bool compiles;
        uint32_t status;
    };
    // A formula of comments alone counts as having no code, the same as an empty one. The text 1 +
    // 1 parses, so only its failed compile can account for 25886.
    const StatusCase cases[] = {
        {"no text", u"", true, 25896},
        {"comments only", u"// nothing here", true, 25896},
        {"not compiled", u"1 + 1", false, 25886},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.what);
        RDFormulaFieldDefinition* source = m_report.addFormula(u"Source");
        if (!c.compiles)
            m_services.failsToCompile(c.text, 29134);
        source->setFormulaText(c.text, 0);
        (void)source->compile();
        // Removes whatever the compile recorded, so that the extractor starts without an earlier
        // error.
        ClearCurrentError();
        FLCustomFunctionExtractor extractor(m_environment.get(), source);
        ASSERT_TRUE(extractor.prepare());
        EXPECT_EQ(extractor.getStatus(), c.status);
        ClearCurrentError();
    }
    // Unlike the cases above, a text that cannot be parsed makes prepare() itself return false.
    RDFormulaFieldDefinition* broken = m_report.addFormula(u"Broken", u"1 +");
    FLCustomFunctionExtractor extractor(m_environment.get(), broken);
    EXPECT_FALSE(extractor.prepare()) << "a formula that does not parse";
    ClearCurrentError();
}

TEST_F(ExtractorTest, ArgumentAndFunctionNamesAreChecked)
{
    // Uses the counting environment, which also refuses reserved words. The formula declares a
    // variable named total for the later name clashes.
    FLCustomFunctionExtractor extractor(m_naming.get(),
        formula(u"numberVar total := {Orders.Amount}; total", 0, {m_amount}));
    ASSERT_TRUE(extractor.prepare());
    ASSERT_EQ(extractor.getMappings().getSize(), 1);
    extractor.setFunctionName(u"Twice");
    struct NameCase {
        const char16_t* name;
        uint32_t status;
    };
    // The argument may not be empty, start with a digit, be a reserved word, or match the
    // function's name or a variable of the formula. The last two ignore case: TWICE clashes with
    // Twice, and Total with total.
    const NameCase cases[] = {
        {u"amount", 0},
        {u"", 25893},
        {u"TWICE", 25895},
        {u"1st", 25894},
        {u"if", 18103},
        {u"Total", 18104},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(utf8(c.name));
        extractor.getMappings().mapping(0)->setArgumentName(c.name);
        EXPECT_EQ(extractor.validateArgumentName(0), c.status);
        ClearCurrentError();
    }
    // There is one mapping, so index 1 is just past the end; it is answered with a status.
    EXPECT_EQ(extractor.validateArgumentName(1), Status::NotSupported);
    ClearCurrentError();

    EXPECT_EQ(extractor.validateFunctionName(), 0u);
    extractor.setFunctionName(u"total");
    EXPECT_EQ(extractor.validateFunctionName(), 18104u);
    extractor.setFunctionName(u"If");
    EXPECT_EQ(extractor.validateFunctionName(), 18103u);
    // Three is the number of validateFunctionName() calls above. If argument checks began to ask
    // the environment too, the count would rise.
    EXPECT_EQ(m_naming->checks, 3);
    ClearCurrentError();
}

TEST_F(ExtractorTest, ArgumentNamesThatDifferOnlyInCaseAreRepeated)
{
    FLCustomFunctionExtractor extractor(m_environment.get(),
        formula(u"{Orders.Amount} + Length({Orders.Region})", 0, {m_amount, m_region}));
    ASSERT_TRUE(extractor.prepare());
    int32_t index = -1;
    // The default names v1 and v2 are distinct, so the first check finds nothing.
    EXPECT_EQ(extractor.findRepeatedArgumentName(index), 0u);
    extractor.getMappings().mapping(0)->setArgumentName(u"Value");
    extractor.getMappings().mapping(1)->setArgumentName(u"VALUE");
    EXPECT_EQ(extractor.findRepeatedArgumentName(index), 25883u);
    // The index names the later argument of the pair, the one that repeats an earlier name.
    EXPECT_EQ(index, 1);
    ClearCurrentError();
}

} // namespace
