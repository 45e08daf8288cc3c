// The formula language's services: a report's formulas and custom
// functions compile through the compiler, bare texts against a field
// manager's fields, and a report's engines keep its variables.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/compiler/FLTovrinCompiler.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/functions/FLFormattingContext.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/tree/ParseTreeConstants.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "report/formulas/FormulaValue.h"
#include "tests/formula/FormulaCompileRows.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace {

// Compiles formulas and custom functions of a small report through an installed
// FormulaLanguageServices and checks the status codes, the error places, the function
// descriptions, how long code is kept and what evaluation gives. SetUp installs the services and
// adds the fields Orders.Amount (number) and Orders.Region (string), which the formula texts name;
// TearDown puts the former services back. The two helpers store a text without asking for a
// compile, so a test then calls compile() itself or lets a use or a calling formula bring it
// about. The last test needs none of this and reads values straight from raw bytes.
class FormulaLanguageServicesTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // SetFormulaServices hands back the services installed before. They are kept because the
        // installed ones are shared state, which other tests also reach through
        // GetFormulaServices().
        m_previous = SetFormulaServices(&m_services);
        m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    }
    void TearDown() override
    {
        // m_services is a part of the fixture, so it must not stay installed once the fixture is
        // destroyed.
        SetFormulaServices(m_previous);
        ReportTest::TearDown();
    }

    // Creates a formula field of the given kind and stores its text uncompiled. The kind decides
    // which checks the later compile() makes: a record selection must give a Boolean, for example.
    RDFormulaFieldDefinition* formulaOfKind(const char16_t* name, uint32_t kind, const char16_t* text)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(m_report.fields->createFormulaField(name, formula, kind), 0u);
        formula->setFormulaText(text, 0);
        return formula;
    }

    RDCustomFunctionFieldDefinition* customFunction(const char16_t* name, const char16_t* text)
    {
        RDCustomFunctionFieldDefinition* function = nullptr;
        EXPECT_EQ(m_report.fields->createCustomFunctionField(name, function), 0u);
        function->setFormulaText(text, 0);
        return function;
    }

    // Declared before m_report, so it is destroyed after it: the report and its formulas never
    // outlive the services that compiled them.
    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport m_report;
};

TEST_F(FormulaLanguageServicesTest, AReportsFormulasCompileThroughTheEntryOfTheirKind)
{
    // The two failing rows differ from passing ones in one thing each. A record selection that
    // gives a number instead of a Boolean ends with 29220, and Abs with a string argument ends
    // with 29200. The value type 0 in those rows is a filler that is not compared.
    const struct {
        const char16_t* text;
        uint32_t kind;
        uint32_t status;
        int32_t valueType;
    } rows[] = {
        {u"{Orders.Amount} * 2", RDFieldDefinitionInterface::ReportFormula, 0, RDFieldDefinitionInterface::NumberType},
        {u"{Orders.Region} & 'x'", RDFieldDefinitionInterface::ReportFormula, 0,
            RDFieldDefinitionInterface::StringType},
        {u"{Orders.Amount} > 2", RDFieldDefinitionInterface::RecordSelection, 0,
            RDFieldDefinitionInterface::BooleanType},
        {u"{Orders.Amount}", RDFieldDefinitionInterface::RecordSelection, 29220, 0},
        {u"Abs({Orders.Amount})", RDFieldDefinitionInterface::ReportFormula, 0,
            RDFieldDefinitionInterface::NumberType},
        {u"Abs({Orders.Region})", RDFieldDefinitionInterface::ReportFormula, 29200, 0},
    };
    int made = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        // The counter gives the names F0, F1 and so on, so each row creates a field of its own in
        // the same report.
        const CString name = CString(u"F") + CString::FromUtf8(std::to_string(made++));
        RDFormulaFieldDefinition* formula = formulaOfKind(name, row.kind, row.text);
        EXPECT_EQ(formula->compile(), row.status);
        // A failing row leaves a current error behind. It is cleared here so that it cannot be
        // taken for an error of the next row.
        ClearCurrentError();
        EXPECT_EQ(formula->isCompiled(), row.status == 0);
        if (row.status == 0) {
            EXPECT_EQ(formula->getValueType(), row.valueType);
            // Each row that compiles names a database field, so the flag must be set in all of
            // them.
            EXPECT_EQ(formula->usesRecordData, 1);
        }
    }
}

TEST_F(FormulaLanguageServicesTest, AFormulaThatFailsKeepsThePlaceOfItsError)
{
    RDFormulaFieldDefinition* formula = formulaOfKind(u"mixed", RDFieldDefinitionInterface::ReportFormula,
        u"{Orders.Region} + 1");
    // The failed compile leaves its error record as the current error, so the place has to be read
    // before ClearCurrentError().
    ASSERT_EQ(formula->compile(), 29189u);
    const FLFormulaErrorInfo* record = AsFormulaErrorInfo(GetCurrentError().get());
    ASSERT_NE(record, nullptr);
    // Places count from 0 and the end is exclusive. "{Orders.Region}" fills 0 to 14 and the plus
    // sign stands at 16, so 18 to 19 is the operand "1", the number that does not fit the string
    // on its left.
    EXPECT_EQ(record->getStart(), 18u);
    EXPECT_EQ(record->getEnd(), 19u);
    ClearCurrentError();
}

TEST_F(FormulaLanguageServicesTest, ABareTextCompilesAgainstTheFieldsOfAManager)
{
    // No formula field is involved here: the manager is passed only to look up the names in
    // braces, and the status and place come back in the result.
    const FormulaCompileResult known = m_services.compile(u"{Orders.Amount} + 1", 0, m_report.fields);
    EXPECT_EQ(known.status, 0u);
    const FormulaCompileResult unknown = m_services.compile(u"1 + {Orders.Nothing}", 0, m_report.fields);
    EXPECT_EQ(unknown.status, 29134u);
    // The place covers the whole reference with its braces: "{" stands at 4 in "1 +
    // {Orders.Nothing}" and the reference is 16 characters long, so it ends before 20.
    EXPECT_EQ(unknown.start, 4u);
    EXPECT_EQ(unknown.end, 20u);
    const FormulaCompileResult mismatch = m_services.compile(u"{Orders.Region} + 1", 0, m_report.fields);
    EXPECT_EQ(mismatch.status, 29189u);
    // The same text gave the same status and start when it was compiled as a formula field above,
    // so both ways in must agree.
    EXPECT_EQ(mismatch.start, 18u);
    ClearCurrentError();
}

TEST_F(FormulaLanguageServicesTest, ACustomFunctionCompilesAndMayUseNoFields)
{
    ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u) << "the report's engines let it keep code";
    RDCustomFunctionFieldDefinition* function = customFunction(u"Twice", u"Function (numberVar x) x * 2");
    // The use stands in for a calling formula and is held until the end of the test. Without a
    // caller a function does not hold on to its code, as the test that releases its last caller
    // shows.
    function->addUse();
    ASSERT_EQ(function->compile(), 0u);
    const FLCustomFunctionInfo* info = function->getFunctionInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getReturnType(), FLType::Number);
    ASSERT_EQ(info->getNArguments(), 1);
    EXPECT_EQ(info->getArgumentName(0), CString(u"x"));
    EXPECT_EQ(info->getArgumentType(0), FLType::Number);
    // The parameter x has no default, so a call must supply it.
    EXPECT_EQ(info->getNRequiredArguments(), 1);
    EXPECT_NE(function->getCode(), nullptr) << "a custom function keeps its code for its callers";

    // The same field now gets a text that reads a database field. The compile must fail, and the
    // description made from the earlier good text must be gone too, or callers would be checked
    // against a signature that no longer holds.
    function->setFormulaText(u"Function (numberVar x) x * {Orders.Amount}", 0);
    EXPECT_EQ(function->compile(), 29267u);
    EXPECT_EQ(function->getFunctionInfo(), nullptr);
    ClearCurrentError();
    function->releaseUse();
}

TEST_F(FormulaLanguageServicesTest, CallsOfACustomFunctionAreCheckedAgainstItsParameters)
{
    // The function is only stored here; the rows below compile formulas that call it. With a
    // default for "by", one or two arguments are accepted.
    customFunction(u"Scaled", u"Function (numberVar x, optional numberVar by := 3) x * by");
    // Each row holds a text, the expected status and the place where the error starts. In "Scaled
    // (1, 2, 3)" the surplus third argument stands at 14, in "Scaled ('a')" the string of the
    // wrong type stands at 8, and a missing argument is reported at 0, where the call begins. The
    // rows that go on after the call show that its result is usable as a number.
    formulatest::ExpectFormulaCompileRows(m_report, {
        {u"Scaled (2)", 0, 0},
        {u"Scaled (2, 5)", 0, 0},
        {u"Scaled ()", 29217, 0},
        {u"Scaled (1, 2, 3)", 29216, 14},
        {u"Scaled ('a')", 29185, 8},
        {u"Scaled (2) & 'x'", 0, 0},
        {u"Scaled (2) + Scaled (1, 10)", 0, 0},
        {u"Scaled (2) + 1", 0, 0},
    });
}

TEST_F(FormulaLanguageServicesTest, AParameterDefaultMustBeAConstant)
{
    // The default of y reads the parameter x, whose value is known only in a call, so it cannot be
    // folded to a constant.
    RDCustomFunctionFieldDefinition* function
        = customFunction(u"Offset", u"Function (numberVar x, optional numberVar y := x + 1) x + y");
    EXPECT_EQ(function->compile(), 29268u);
    EXPECT_EQ(function->getFunctionInfo(), nullptr);
    ClearCurrentError();
    // The field that just failed is given a good text, so an earlier failure must not stop a later
    // compile.
    function->setFormulaText(u"Function (numberVar x, optional numberVar y := 1 + 2) x + y", 0);
    ASSERT_EQ(function->compile(), 0u) << "a default that folds to a constant is one";
    ASSERT_NE(function->getFunctionInfo(), nullptr);
    // Arguments count from 0, so 1 is y. Its default leaves x as the single required argument.
    EXPECT_TRUE(function->getFunctionInfo()->argumentHasDefault(1));
    EXPECT_EQ(function->getFunctionInfo()->getNRequiredArguments(), 1);
}

TEST_F(FormulaLanguageServicesTest, TheDescriptionKeepsEachDefaultsValue)
{
    // The three parameters cover the three cases of a default: none for x, a sum that folds for y,
    // and an array for z.
    RDCustomFunctionFieldDefinition* function = customFunction(u"Pick",
        u"Function (numberVar x, optional numberVar y := 1 + 2, optional stringVar array z := ['a', 'b']) x + y");
    ASSERT_EQ(function->compile(), 0u);
    const FLCustomFunctionInfo* info = function->getFunctionInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getNArguments(), 3);
    // A null default is how the description says that an argument has none.
    EXPECT_EQ(info->getArgumentDefault(0), nullptr);
    ASSERT_NE(info->getArgumentDefault(1), nullptr);
    EXPECT_EQ(ParseTreeToSExpression(info->getArgumentDefault(1)).ToUtf8(), "3") << "folded as the code has it";
    ASSERT_NE(info->getArgumentDefault(2), nullptr);
    EXPECT_EQ(info->getArgumentDefault(2)->getKind(), NK_Array);
    // A whole copy of the description shares the values.
    const FLCustomFunctionInfo copy(*info);
    // The pointers themselves are compared, not the values: the copy must refer to the very same
    // node.
    EXPECT_EQ(copy.getArgumentDefault(1), info->getArgumentDefault(1));
    EXPECT_EQ(copy.getNRequiredArguments(), 1);
    // A clone is the signature alone: no values, every argument required.
    std::unique_ptr<FLCustomFunctionInfo> clone(CloneCustomFunctionInfo(info));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->getNArguments(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(clone->getArgumentName(i), info->getArgumentName(i));
        EXPECT_EQ(clone->getArgumentType(i), info->getArgumentType(i));
        EXPECT_EQ(clone->getArgumentDefault(i), nullptr);
    }
    EXPECT_EQ(clone->getNRequiredArguments(), 3);
}

TEST_F(FormulaLanguageServicesTest, AFormulaCallingACustomFunctionRunsItsCode)
{
    ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
    // As in a report that has finished loading: a use compiles at once.
    m_report.definition->setChangingStructure(false);
    // The function is stored without a compile of its own. It gets its code when the formula that
    // calls it is compiled.
    RDCustomFunctionFieldDefinition* function
        = customFunction(u"Scaled", u"Function (numberVar x, optional numberVar by := 3) x * by");
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Total", u"Scaled (2) + Scaled (1, 10)");
    // No compile() follows: with the structure no longer changing, adding the use is what compiles
    // the formula.
    formula->addUse();
    ASSERT_TRUE(formula->isCompiled());
    EXPECT_NE(function->getCode(), nullptr) << "the formula's use of the function gave it its code";
    FormulaValue value;
    ASSERT_EQ(EvaluateCompiledFormula(*formula, nullptr, {}, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::Number);
    EXPECT_DOUBLE_EQ(value.number, 1600) << "2 x 3 + 1 x 10, in hundredths";
    formula->releaseUse();
    EXPECT_EQ(function->getCode(), nullptr) << "the last caller gone, the function keeps no code";
}

TEST_F(FormulaLanguageServicesTest, StringsCompareAsTheReportSaysAndTheGridCellArgumentsMustBeNone)
{
    ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
    m_report.definition->setChangingStructure(false);
    // The two texts differ only in the case of their first letter, so the compare mode alone
    // decides the result.
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Same", u"stringVar s := 'north'; s = 'North'");
    formula->addUse();
    ASSERT_TRUE(formula->isCompiled());
    const struct {
        int32_t compareMode;
        bool equal;
    } rows[] = {
        {0, false}, // compared with case
        {1, true},  // without
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.compareMode);
        // The formula is compiled once, before the loop, and the mode changes between evaluations.
        // The comparison therefore has to follow the report's present mode and not one fixed at
        // compile time.
        m_report.definition->setStringCompareMode(row.compareMode);
        FormulaValue value;
        ASSERT_EQ(GetFormulaServices().evaluateFormula(*formula, nullptr, nullptr, 0, 0, value), 0u);
        ASSERT_EQ(value.kind, FormulaValue::Kind::Boolean);
        EXPECT_EQ(value.boolean, row.equal);
    }
    // Each pair sets one of the two last arguments and leaves the other 0, so either of them alone
    // must be refused. The loop above shows that 0 and 0 pass.
    for (const auto& [a, b] : {std::pair<uint32_t, uint32_t>{1, 0}, {0, 7}}) {
        // The value starts as a number so that None afterwards proves that the refused call reset
        // it, rather than left it untouched.
        FormulaValue value = FormulaValue::ofNumber(1);
        EXPECT_EQ(GetFormulaServices().evaluateFormula(*formula, nullptr, nullptr, a, b, value), Status::NotSupported);
        EXPECT_EQ(value.kind, FormulaValue::Kind::None);
        ClearCurrentError();
    }
    formula->releaseUse();
}

TEST_F(FormulaLanguageServicesTest, AReportsEnginesHoldAVariableManager)
{
    compilertest::CompilerEnvironment environment(m_report.fields);
    ASSERT_EQ(environment.init(0), 0u);
    // No formula has been compiled in this environment, so the manager must be there without any
    // variable having been declared.
    ASSERT_NE(environment.getVariableManager(), nullptr);
    EXPECT_EQ(environment.getVariableManager()->getParent(), &environment);
}

// Visits the formula fields of one report.
class ReportFormulasEnvironment : public compilertest::CompilerEnvironment {
public:
    explicit ReportFormulasEnvironment(RDFieldManager* fields) : CompilerEnvironment(fields), m_fields(fields) {}
    // Hands the formula fields to the visitor in index order. The first status that is not 0 ends
    // the walk and is returned; a walk to the end, or over no formulas, gives 0.
    uint32_t forEachFormula(FormulaVisitor visitor, void* context) override
    {
        for (int32_t i = 0; i < m_fields->getNFields(RDFieldDefinitionInterface::FormulaKind); ++i) {
            if (uint32_t status = visitor(m_fields->getField(RDFieldDefinitionInterface::FormulaKind, i), context))
                return status;
        }
        return 0;
    }

private:
    RDFieldManager* m_fields;
};

TEST_F(FormulaLanguageServicesTest, ANewCompilerFacadeHasEveryFormulaCompiledAgain)
{
    RDFormulaFieldDefinition* formula = formulaOfKind(u"Total", 0, u"{Orders.Amount} + 1");
    // The formula has to be compiled beforehand, or the check below that it lost its compiled form
    // would prove nothing.
    ASSERT_EQ(formula->compile(), 0u);
    ASSERT_TRUE(formula->isCompiled());
    // Declared before the facade, which is given its address, so that it is destroyed after it.
    ReportFormulasEnvironment environment(m_report.fields);
    // Creating the facade already drops the compiled form of the formulas the environment visits:
    // the text of "Total" is untouched, yet it no longer counts as compiled afterwards.
    std::unique_ptr<FLFormulaCompiler> facade(CreateFormulaCompiler(&environment));
    ASSERT_NE(facade, nullptr);
    EXPECT_TRUE(facade->isInitialised());
    EXPECT_FALSE(formula->isCompiled());
    FormulaCompilation compilation;
    // The result goes into the compilation passed in, from which the value type is read.
    EXPECT_EQ(facade->compile(*formula, compilation), 0u);
    EXPECT_EQ(compilation.valueType, RDFieldDefinitionInterface::NumberType);
    // The same formula gives a number, which is no condition, so it ends with the status that a
    // record selection of that type gets.
    EXPECT_EQ(facade->compileCondition(*formula, compilation), 29220u);
    ClearCurrentError();
}

// The value a format formula formats, read from the bytes of its type:
// integers as they are, numbers and currency in their hundredths, texts up
// to their end; BLOBs and unknown types have no value.
TEST(ReadFieldDataValueTest, EachTypeIsReadFromItsOwnLayout)
{
    const int8_t small = -5;
    // The samples show a wrong width or sign. 60000 read as a signed word would be -5536, -70000
    // does not fit into 16 bits, and -5 read as an unsigned byte would be 251.
    const uint16_t word = 60000;
    const int32_t whole = -70000;
    const double hundredths = 1234.5;
    const uint16_t yes = 1;
    const uint32_t day = 738000;
    // A date-time is two words, the date first and then the time. The time case points at the
    // second word of the same pair.
    const uint32_t pair[2] = {738001, 3600};
    const char16_t text[] = u"East";
    const uint8_t blob[4] = {1, 2, 3, 4};
    // Each row fills in the members its type carries; the others are expected at 0, false or
    // empty, so a value written to the wrong member shows up.
    const struct {
        const char* name;
        int32_t type;
        const void* bytes;
        bool read;
        double number;
        bool boolean;
        uint32_t date;
        uint32_t time;
        const char16_t* text;
    } cases[] = {
        {"a signed byte", 0, &small, true, -5, false, 0, 0, u""},
        {"an unsigned word", 3, &word, true, 60000, false, 0, 0, u""},
        {"a signed long", 4, &whole, true, -70000, false, 0, 0, u""},
        {"a number", 6, &hundredths, true, 1234.5, false, 0, 0, u""},
        {"currency", 7, &hundredths, true, 1234.5, false, 0, 0, u""},
        {"a boolean", 8, &yes, true, 0, true, 0, 0, u""},
        {"a date", 9, &day, true, 0, false, 738000, 0, u""},
        {"a time", 10, &pair[1], true, 0, false, 0, 3600, u""},
        {"a string", 11, text, true, 0, false, 0, 0, u"East"},
        {"a memo", 13, text, true, 0, false, 0, 0, u"East"},
        {"a date-time", 15, pair, true, 0, false, 738001, 3600, u""},
        {"a BLOB", 14, blob, false, 0, false, 0, 0, u""},
        {"an unknown type", 16, blob, false, 0, false, 0, 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FLFieldDataValue value;
        ASSERT_EQ(ReadFieldDataValue(c.type, c.bytes, value), c.read);
        // When nothing was read, the contents of the value are left unchecked.
        if (!c.read)
            continue;
        EXPECT_EQ(value.valueType, c.type);
        // Compared exactly, because the stored double is handed on unscaled: 1234.5 hundredths
        // stays 1234.5 and does not become 12.345.
        EXPECT_EQ(value.number, c.number);
        EXPECT_EQ(value.boolean, c.boolean);
        EXPECT_EQ(value.date, c.date);
        EXPECT_EQ(value.time, c.time);
        EXPECT_EQ(value.text, CString(c.text));
    }
}

} // namespace
