// The signatures of the built-in functions, the named constants and the
// common steps of every call, read off the compile's status, error span
// and checked tree.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "formula/names/FormulaNameTables.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

// Runs calls through the compiler and checks the result type of those it accepts and the status,
// sometimes with the error span, of those it refuses. Tables of rows go through expectRows,
// grouped by how a function picks its signature: fixed arguments, forms chosen by the first
// argument, or values that must share a type. Named constants and bound tests are checked on the
// printed tree. The last tests cover which functions a custom function may call, and walk the
// whole name table for ids without a rule.
struct CallRow {
    const char16_t* text;
    uint32_t status;
    // The result's field type when the status is 0; the error's span else.
    int32_t fieldType;
    // Offsets into the text, with the end exclusive: in "Sin(1, 2)" the extra argument 2 is 7 to
    // 8. A row that leaves the end at 0 does not have its span checked.
    uint32_t start = 0;
    uint32_t end = 0;
};

// Short names for the field types, in the integer type that the rows and the outcome use, to keep
// the tables readable.
constexpr int32_t NumberField = RDFieldDefinitionInterface::NumberType;
constexpr int32_t CurrencyField = RDFieldDefinitionInterface::CurrencyType;
constexpr int32_t BooleanField = RDFieldDefinitionInterface::BooleanType;
constexpr int32_t DateField = RDFieldDefinitionInterface::DateType;
constexpr int32_t TimeField = RDFieldDefinitionInterface::TimeType;
constexpr int32_t DateTimeField = RDFieldDefinitionInterface::DateTimeType;
constexpr int32_t StringField = RDFieldDefinitionInterface::StringType;

// The trees are read as the call rules leave them, before any folding.
class CallRulesTest : public CompilerTest {
protected:
    CallRulesTest() { simplifies = false; }

    void expectRows(std::initializer_list<CallRow> rows)
    {
        for (const CallRow& row : rows) {
            SCOPED_TRACE(CString(row.text).ToUtf8());
            const Outcome outcome = compile(row.text);
            EXPECT_EQ(outcome.status, row.status);
            if (row.status == 0) {
                // Compared for accepted calls alone, so a refused row may leave the field type at
                // 0.
                EXPECT_EQ(outcome.fieldType, row.fieldType);
            } else if (row.end != 0) {
                EXPECT_EQ(outcome.start, row.start);
                EXPECT_EQ(outcome.end, row.end);
            }
        }
    }
};

TEST_F(CallRulesTest, ArgumentCountsRaiseTooManyAtTheFirstExtraCellAndTooFewAtTheCall)
{
    // Surplus arguments are marked from the first extra one through the last: in "Sin(1, 2, 3)"
    // that is "2, 3", 7 to 11. Missing arguments have no place of their own, so the span covers
    // the whole call, as in "1 + Roman()" with 4 to 11. An argument of the wrong type is marked by
    // itself.
    expectRows({
        {u"Sin(1)", 0, NumberField},
        {u"Sin(1, 2)", 29216, 0, 7, 8},
        {u"Sin(1, 2, 3)", 29216, 0, 7, 11},
        {u"Sin()", 29217, 0, 0, 5},
        {u"Roman(1, 2, 3)", 29216, 0, 12, 13},
        {u"1 + Roman()", 29217, 0, 4, 11},
        {u"CurrentDate(1)", 29216, 0, 12, 13},
        {u"lmRed(1)", 29216, 0, 6, 7},
        {u"Sin('a')", 29185, 0, 4, 7},
        {u"Sin([1, 2])", 29223, 0, 4, 10},
    });
}

// One row per ordinary function id: a call it accepts and one it refuses.
TEST_F(CallRulesTest, EveryOrdinaryFunctionChecksItsSignature)
{
    // Some results follow the first argument: Remainder, Abs and Round give a currency for a
    // currency. Array arguments differ in what they hold: MIRR takes currencies while FVSchedule
    // refuses them, with a span of 0 to 10 that covers just the function's name. UBound and Join
    // around a call that gives an array reduce it to a single value, whose type the row can state.
    expectRows({
        {u"Remainder(7, 2)", 0, NumberField},
        {u"Remainder($7, 2)", 0, CurrencyField},
        {u"Remainder(7, $2)", 29185},
        {u"Abs($2)", 0, CurrencyField},
        {u"Abs('a')", 29200},
        {u"Int(2.5)", 0, NumberField},
        {u"Sgn($2)", 0, NumberField},
        {u"Sgn(true)", 29200},
        {u"Sqr(4)", 0, NumberField},
        {u"Log($4)", 29185},
        {u"Rnd()", 0, NumberField},
        {u"Rnd(1, 2)", 29216},
        {u"Roman(4, 1)", 0, StringField},
        {u"DDB(100, 10, 5, 1)", 0, NumberField},
        {u"DDB(100, 10, 5)", 29217},
        {u"FV(0.1, 5, $100, 0, 1)", 0, NumberField},
        {u"FV(0.1, 5, $100, 0, 1, 2)", 29216},
        {u"IPmt(0.1, 1, 5, 100)", 0, NumberField},
        {u"IRR([1, -2, 3])", 0, NumberField},
        {u"IRR(1)", 29204},
        {u"MIRR([$1, $2], 0.1, 0.1)", 0, NumberField},
        {u"NPer(0.1, 10, 100)", 0, NumberField},
        {u"NPV(0.1, [1, 2])", 0, NumberField},
        {u"NPV(0.1, ['a'])", 29204},
        {u"Pmt(0.1, 5, 100)", 0, NumberField},
        {u"PPmt(0.1, 1, 5, 100, 0, 1)", 0, NumberField},
        {u"PV(0.1, 5, 100)", 0, NumberField},
        {u"Rate(5, 10, 100, 0, 1, 0.1)", 0, NumberField},
        {u"Rate(5, 10, 100, 0, 1, 0.1, 1)", 29216},
        {u"SLN(100, 10, 5)", 0, NumberField},
        {u"DB(100, 10, 5, 1, 12)", 0, NumberField},
        {u"Effect(0.1, 4)", 0, NumberField},
        {u"Nominal(0.1)", 29217},
        {u"CUMIPMT(0.1, 5, 100, 1, 2, 0)", 0, NumberField},
        {u"FVSchedule(100, [0.1, 0.2])", 0, NumberField},
        {u"FVSchedule(100, [$1])", 29194, 0, 0, 10},
        {u"IntRate(Date(2020,1,1), Date(2021,1,1), 100, 110)", 0, NumberField},
        {u"CoupDays(Date(2020,1,1), Date(2021,1,1), 2)", 0, NumberField},
        {u"CoupNCD(Date(2020,1,1), Date(2021,1,1), 2)", 0, DateField},
        {u"CoupNum(Date(2020,1,1), Date(2021,1,1), 2)", 0, NumberField},
        {u"CoupNum(1, Date(2021,1,1), 2)", 29188},
        {u"DollarFR(1.5, 8)", 0, NumberField},
        {u"ISPMT(0.1, 1, 5, 100)", 0, NumberField},
        {u"XIRR([1, -2], [Date(2020,1,1), Date(2021,1,1)])", 0, NumberField},
        {u"XIRR([1, -2], [1, 2])", 29251},
        {u"XNPV(0.1, [1, -2], [Date(2020,1,1), Date(2021,1,1)])", 0, NumberField},
        {u"DISC(Date(2020,1,1), Date(2021,1,1), 99, 100)", 0, NumberField},
        {u"TBillEq(Date(2020,1,1), Date(2021,1,1), 0.1)", 0, NumberField},
        {u"TBillYield(Date(2020,1,1), Date(2021,1,1), $99)", 0, NumberField},
        {u"ACCRINT(Date(2020,1,1), Date(2020,6,1), Date(2021,1,1), 0.1, 100, 2)", 0, NumberField},
        {u"ACCRINTM(Date(2020,1,1), Date(2021,1,1), 0.1, 100)", 0, NumberField},
        {u"DAYS360(Date(2020,1,1), Date(2021,1,1), true)", 0, NumberField},
        {u"DAYS360(Date(2020,1,1), Date(2021,1,1), 1)", 29187},
        {u"Received(Date(2020,1,1), Date(2021,1,1), 100, 0.1)", 0, NumberField},
        {u"Duration(Date(2020,1,1), Date(2021,1,1), 0.1, 0.1, 2)", 0, NumberField},
        {u"Price(Date(2020,1,1), Date(2021,1,1), 0.1, 0.1, 100, 2)", 0, NumberField},
        {u"PriceMat(Date(2020,1,1), Date(2021,1,1), Date(2019,1,1), 0.1, 0.1)", 0, NumberField},
        {u"Yield(Date(2020,1,1), Date(2021,1,1), 0.1, 99, 100, 2)", 0, NumberField},
        {u"YieldMat(Date(2020,1,1), Date(2021,1,1), Date(2019,1,1), 0.1, 99)", 0, NumberField},
        {u"YearFrac(Date(2020,1,1), Date(2021,1,1))", 0, NumberField},
        {u"AmorLINC(100, Date(2020,1,1), Date(2020,6,1), 10, 1, 0.1)", 0, NumberField},
        {u"OddFPrice(Date(2020,1,1), Date(2025,1,1), Date(2019,1,1), Date(2020,6,1), 0.1, 0.1, 100, 2)", 0,
            NumberField},
        {u"OddLYield(Date(2020,1,1), Date(2021,1,1), Date(2019,6,1), 0.1, 99, 100, 2)", 0, NumberField},
        {u"SYD(100, 10, 5, 1)", 0, NumberField},
        {u"Round($2.345, 2)", 0, CurrencyField},
        {u"Truncate(2.345)", 0, NumberField},
        {u"Truncate(2.345, 'a')", 29185},
        {u"MonthName(1, true)", 0, StringField},
        {u"WeekdayName(1, true, 1)", 0, StringField},
        {u"DateAdd('d', 1, Date(2020,1,1))", 0, DateTimeField},
        {u"DateDiff('d', Date(2020,1,1), Date(2021,1,1))", 0, NumberField},
        {u"DatePart('d', Date(2020,1,1), 1, 1)", 0, NumberField},
        {u"DateSerial(2020, 1, 1)", 0, DateField},
        {u"TimeSerial(1, 2, 3)", 0, TimeField},
        {u"Timer", 0, NumberField},
        {u"Hour(CurrentTime)", 0, NumberField},
        {u"Hour(CurrentDate)", 29244},
        {u"Year(CurrentDateTime)", 0, NumberField},
        {u"DayOfWeek(CurrentDate, 2)", 0, NumberField},
        {u"Length('abc')", 0, NumberField},
        {u"Trim(1)", 29189},
        {u"IsNumeric('1')", 0, BooleanField},
        {u"CBool($1)", 0, BooleanField},
        {u"ToWords(12, 2)", 0, StringField},
        {u"ReplicateString('a', 3)", 0, StringField},
        {u"Mid('abc', 2, 1)", 0, StringField},
        {u"Space(3)", 0, StringField},
        {u"StrCmp('a', 'b', 1)", 0, NumberField},
        {u"Left('abc', 2)", 0, StringField},
        {u"Left('abc')", 29217},
        {u"Join(Filter(Split('a b'), 'a', true, 1), ',')", 0, StringField},
        {u"Join('a')", 29198},
        {u"Replace('abc', 'b', 'c', 1, 1, 0)", 0, StringField},
        {u"UBound([1, 2])", 0, NumberField},
        {u"UBound(1)", 29263},
        {u"InStrRev('abc', 'b')", 0, NumberField},
        {u"StrReverse('abc')", 0, StringField},
        {u"Val('12') + Asc('a') + AscW('a')", 0, NumberField},
        {u"Chr(65) & ChrW(66)", 0, StringField},
        {u"UBound(NextNBusinessDays(3))", 0, NumberField},
        {u"IsBusinessDay(CurrentDate)", 0, BooleanField},
        {u"IsBusinessDay(CurrentDateTime)", 29188},
        {u"CurrentDate in LastFullWeek", 0, BooleanField},
        {u"Color(255, 0, 0)", 0, NumberField},
        {u"Color(255, 0)", 29217},
    });
}

TEST_F(CallRulesTest, ConversionsAcceptTheirForms)
{
    // The first argument picks the form, and the form decides how many more are needed. CDate with
    // a number wants year, month and day, so two numbers are too few, while a string stands alone
    // and a second argument is too many. A form good for one conversion may be refused by another:
    // CDate accepts a date-time, CDateTime does not.
    expectRows({
        {u"CDate(2020, 1, 1)", 0, DateField},
        {u"CDate(2020, 1)", 29217},
        {u"CDate(CurrentDateTime)", 0, DateField},
        {u"CDate('2020-01-01', 1)", 29216},
        {u"CDate(true)", 29245},
        {u"CTime(1, 2, 3)", 0, TimeField},
        {u"CDateTime(2020, 1, 1, 2, 3, 4)", 0, DateTimeField},
        {u"CDateTime(2020, 1, 1, 2)", 29217},
        {u"CDateTime(CurrentDate, CurrentTime)", 0, DateTimeField},
        {u"CDateTime(CurrentDate, 1)", 29244},
        {u"CDateTime(CurrentDate, CurrentTime, 1)", 29216},
        {u"CDateTime(CurrentDateTime)", 29188},
        {u"CDateTime('2020-01-01')", 0, DateTimeField},
        {u"IsDate('a') and IsTime(1) and IsDateTime('b')", 0, BooleanField},
        {u"IsDate(true)", 29189},
        {u"IsDate(['a'])", 29223},
        {u"ToNumber(true) + ToNumber('1') + ToNumber($1)", 0, NumberField},
        {u"ToNumber(CurrentDate)", 29189},
        {u"ToNumber([true])", 29223},
        {u"CCur('1')", 0, CurrencyField},
        {u"CCur(true)", 29189},
    });
}

TEST_F(CallRulesTest, ToTextAndInStrTakeTheFormsOfTheirFirstArgument)
{
    // ToText of a string or a Boolean takes nothing more. For a number, a format string in second
    // place makes room for one more argument: with '#.##' five are accepted, while without it the
    // fifth is the extra one, at 25 to 28. InStr shifts in the same way: a leading number is the
    // start position, so four arguments fit, but when the text comes first the fourth is refused.
    expectRows({
        {u"ToText('a')", 0, StringField},
        {u"ToText('a', 1)", 29216, 0, 12, 13},
        {u"ToText(true, 'x')", 29216},
        {u"ToText(1.5, 2, ',', '.')", 0, StringField},
        {u"ToText(1.5, 2, ',', '.', 'x')", 29216, 0, 25, 28},
        {u"ToText($1.5, '#.##', 2, ',', '.')", 0, StringField},
        {u"ToText(1.5, '#.##', 'x')", 29185},
        {u"ToText(1.5, true)", 29189},
        {u"ToText(1.5, [1])", 29223},
        {u"ToText(CurrentDate, 'yyyy')", 0, StringField},
        {u"ToText(CurrentDate, 'yyyy', 'x')", 29216},
        {u"ToText(CurrentDateTime, 'd', 'a', 'p')", 0, StringField},
        {u"ToText(CurrentTime, 1)", 29189},
        {u"ToText([1, 2])", 29223},
        {u"ToText(1 to 2)", 29199},
        {u"InStr('abc', 'b')", 0, NumberField},
        {u"InStr('abc', 'b', 1)", 0, NumberField},
        {u"InStr('abc', 'b', 1, 2)", 29216, 0, 21, 22},
        {u"InStr(2, 'abc', 'b', 1)", 0, NumberField},
        {u"InStr(2, 'abc')", 29217, 0, 0, 15},
        {u"InStr(2, 'abc', 1)", 29189},
        {u"InStr(true, 'abc')", 29189},
    });
}

TEST_F(CallRulesTest, VDBTakesABooleanSixthArgumentAsItsLast)
{
    // The sixth argument may be a number, with a Boolean seventh after it, or the Boolean itself,
    // which then ends the list. After a Boolean sixth, a further argument fails with 29185 at its
    // own place, 28 to 33, and not with the too-many status 29216 that an eighth argument gets.
    expectRows({
        {u"VDB(100, 10, 5, 0, 1)", 0, NumberField},
        {u"VDB(100, 10, 5, 0, 1, 2, true)", 0, NumberField},
        {u"VDB(100, 10, 5, 0, 1, true)", 0, NumberField},
        {u"VDB(100, 10, 5, 0, 1, true, false)", 29185, 0, 28, 33},
        {u"VDB(100, 10, 5, 0, 1, 2, 3)", 29187},
        {u"VDB(100, 10, 5, 0, 1, 2, true, 1)", 29216},
    });
}

TEST_F(CallRulesTest, ChooseIIfAndSwitchCountTheirValuesAndGiveThemOneType)
{
    std::u16string many = u"Choose(1";
    // With the index that is already there, 999 more make 1000 arguments, the largest accepted
    // count.
    for (int i = 0; i < 999; ++i)
        many += u", 1";
    // Copied before the closing bracket is added to `many`, so this text has 1001 arguments. The
    // rows keep bare pointers from c_str(), so neither string may change or go away until
    // expectRows returns.
    const std::u16string tooMany = many + u", 1)";
    many += u")";
    // The values are brought to one type where a conversion exists: 1 and $2 give a currency, 1
    // and 'a' are refused. Switch takes condition and value in pairs, so an odd count is too few,
    // even with three arguments.
    expectRows({
        {u"Choose(2, 1, $2)", 0, CurrencyField},
        {u"Choose(1)", 29217},
        {u"Choose('a', 1)", 29185},
        {u"Choose(1, 1, 'a')", 29185},
        {many.c_str(), 0, NumberField},
        {tooMany.c_str(), 29216},
        {u"IIf(true, 'a', 'b')", 0, StringField},
        {u"IIf(1, 'a', 'b')", 29187},
        {u"IIf(true, 'a')", 29217},
        {u"Switch(true, 1, false, 2)", 0, NumberField},
        {u"Switch(true)", 29217},
        {u"Switch(true, 1, false)", 29217},
        {u"Switch(1, 1)", 29187},
        {u"UBound(MakeArray(1, 2, 3))", 0, NumberField},
        {u"MakeArray(1, 'a')", 29185},
    });
}

TEST_F(CallRulesTest, BoundTestsOfAValueAreTrueAndOfARangeStayCalls)
{
    // A plain value has no open end, so the answer is known without running the formula: the call
    // is replaced by True, even though folding is off in this fixture.
    const Outcome value = compile(u"HasLowerBound(1)");
    EXPECT_EQ(value.status, 0u);
    EXPECT_EQ(value.tree, "True");
    const Outcome range = compile(u"HasLowerBound(1 to 2)");
    EXPECT_EQ(range.status, 0u);
    EXPECT_EQ(range.fieldType, BooleanField);
    // The range's tree is not spelled out; it is enough that the call was not replaced by the
    // constant.
    EXPECT_NE(range.tree, "True");
    EXPECT_EQ(compile(u"IncludesUpperBound(['a' to 'b'])").fieldType, BooleanField);
    EXPECT_EQ(compile(u"HasLowerBound(true)").status, 29202u);
}

TEST_F(CallRulesTest, NamedConstantsCompileToTheirValues)
{
    // Different names may share a value, as lmTopAligned and lmDefaultVerAligned do with 6. The
    // value of lmNoColor prints as a positive number, not as -1. The product in the last row stays
    // unfolded because simplifying is off, which lets the value of lmPi be read in place as an
    // operand.
    const struct {
        const char16_t* text;
        const char* tree;
    } rows[] = {
        {u"lmRed", "255"},
        {u"lmTopAligned", "6"},
        {u"lmDefaultVerAligned", "6"},
        {u"lmNoColor", "4294967295"},
        {u"lmSaturday", "7"},
        {u"lmBoldItalic", "3"},
        {u"lmLongMonth", "3"},
        {u"lmNoLeadingDay", "2"},
        {u"lmNumericSecond", "1"},
        {u"lmDayOfWeekInFWSquareBrackets", "4"},
        {u"lmRightToLeftTextReadingOrder", "1"},
        {u"lmPi * 0", "(* 3.14159265358979 0)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const Outcome outcome = compile(row.text);
        EXPECT_EQ(outcome.status, 0u);
        EXPECT_EQ(outcome.tree, row.tree);
        EXPECT_EQ(outcome.fieldType, NumberField);
    }
}

TEST_F(CallRulesTest, CustomFunctionsMayNotCallFunctionsOfTheReportsState)
{
    // The ids here and in the next list are neighbours, such as 12 and 13, 101 and 102, or 24, 25
    // and 26. A limit moved by one in the rule therefore makes one of the two loops fail.
    for (uint32_t id : {0u, 12u, 25u, 102u, 116u, 321u, 344u, 346u, 347u})
        EXPECT_FALSE(MayCallInCustomFunction(id)) << id;
    for (uint32_t id : {13u, 24u, 26u, 101u, 117u, 320u, 345u, 348u, 349u})
        EXPECT_TRUE(MayCallInCustomFunction(id)) << id;
    // The ban holds wherever the call stands: as an operand, or as a statement whose result is
    // dropped. An ordinary function and a named constant are still allowed.
    const struct {
        const char16_t* text;
        uint32_t status;
    } rows[] = {
        {u"Function (numberVar x) Rnd() + x", 29266},
        {u"Function (numberVar x) WhilePrintingRecords; x", 29266},
        {u"Function (numberVar x) Abs(x) + lmRed", 0},
    };
    RDCustomFunctionFieldDefinition* function = nullptr;
    // One function field serves the three rows. The assertion ends the test if it could not be
    // made, before the pointer is used.
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Tax", function), 0u);
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        // The text has to be set before the request is made from the function on the next line, so
        // that the request is for this row's text.
        function->setFormulaText(row.text, 0);
        EXPECT_EQ(run(FLCompileRequest::of(*function)).status, row.status);
    }
}

// Every name of the function table compiles or fails with a message, and
// never with the parse-tree error of an id that has no rule.
TEST_F(CallRulesTest, EveryFunctionIdHasARule)
{
    // The table has no stored length; a row with a null name ends it.
    for (const FLNameRow* row = FLBuiltInFunctionNames; row->name; ++row) {
        SCOPED_TRACE(CString(row->name).ToUtf8());
        // The call has no arguments, so a function that needs some fails with an ordinary message,
        // which is accepted here. The joined string is a temporary that lives until the end of
        // this statement, long enough for compile to read the pointer.
        const Outcome outcome = compile((CString(row->name) + CString(u"()")).GetString());
        EXPECT_NE(outcome.status, 29238u);
    }
}

} // namespace
} // namespace compilertest
