/*
 * Checks the byte sizes that string deduction writes into formula trees, and the errors it raises
 * where it can give no size. The table tests parse and type a text, run a new deducer over the
 * tree and compare the size left on the root. A text of n characters takes (n + 1) x 2 bytes, so
 * 'ab' is 6, and 131070 stands for a size without a bound. Other tests turn parsed calls into
 * library or custom-function calls, for which TestSources answers the deducer and records what it
 * was asked.
 */
#include "formula/strings/FLDeducer.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/names/FormulaNameTables.h"
#include "formula/strings/FLStringSizeSources.h"
#include "formula/strings/UFStringSizeRequest.h"
#include "formula/tree/FormulaTreeLimits.h"
#include "formula/tree/ParseTreeConstants.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "tests/formula/encoder/EncoderTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace encodertest;

// Calls are typed as strings: the deducer sizes only string nodes.
void typeCallsAsStrings(FLParseTreeNode* node)
{
    // Leaf kinds stop the walk before their child slots are read. A null tree, as a failed parse
    // leaves it, returns here too.
    if (!node || !NodeKindOwnsChildren(node->getKind()))
        return;
    typeCallsAsStrings(node->getFirst());
    typeCallsAsStrings(node->getSecond());
    // Length becomes a string call like the rest, whatever it returns in a real formula. Without
    // this a row such as Length('abc') would have no string node at its root to size.
    if (node->getKind() == NK_Call)
        node->setValueType(FLType::String);
}

// A parsed tree whose function names carry their ids, as the lexer gives
// them, typed for the deducer.
FLNodePtr parseForSizes(const char16_t* text, uint32_t syntax = 0, RDFieldDefinitionInterface* formula = nullptr)
{
    FLNodePtr tree = parseTyped(text, syntax, formula);
    // Done before typeTree runs, so that pass already finds the calls marked as strings. The tree
    // may be null here, and callers that parse table rows test for it.
    typeCallsAsStrings(tree.get());
    typeTree(tree.get());
    return tree;
}

// Sources a test fills in: one user-library function, kept trees, a
// format measure, and the requests it was sent.
class TestSources : public FLStringSizeSources {
public:
    // A false answer means the function is unknown, and the deducer then refuses the call with
    // 29238. The index is recorded only for a described function, so askedIndex stays -1 until
    // then.
    bool getUserFunctionInfo(FLFormulaInterface*, uint16_t index, FLUserFunctionSizeInfo& info) override
    {
        if (!described)
            return false;
        askedIndex = index;
        info = description;
        return true;
    }
    // Plays the library's part in sizing: it notes the whole request, then answers with the size
    // and status the test has set. The answer counts characters, not bytes, so 40 turns into a
    // node size of 80.
    int32_t calculateUserFunctionSize(FLFormulaInterface*, uint16_t, UFSizeRecord& request) override
    {
        // One object serves several deductions in a row, so the arguments of the request before
        // are dropped first.
        arguments.clear();
        kind = request.kind;
        // The arguments come as a linked list in call order that ends in null. They are copied out
        // because the tests look at them after the deduction is over.
        for (const UFSizeArgumentNode* argument = request.firstDescription; argument; argument = argument->next) {
            Argument seen;
            seen.stringSize = argument->stringSize;
            seen.valueKind = argument->valueKind;
            seen.nodeType = argument->nodeType;
            seen.number = argument->value.numbers[0];
            // Node type 7 is a string constant. Only then is texts[0] read; for other arguments
            // the text stays empty.
            if (argument->nodeType == 7 && argument->valueKind == UF_SIZE_VALUE_CONSTANT)
                seen.text = argument->value.texts[0];
            // A missing flags pointer becomes -1, which keeps it apart from a real flag value such
            // as 0 or 1.
            seen.flags = argument->boundFlags ? *argument->boundFlags : -1;
            arguments.push_back(seen);
        }
        request.stringSize = answer;
        return status;
    }
    // Only keptFunction has a tree. The answer is a copy of kept, but the tree and the variables
    // it points to belong to the test and must outlive the deduction.
    bool getCustomFunctionTree(RDFieldDefinitionInterface* function, FLCustomFunctionTree& tree) override
    {
        if (function != keptFunction)
            return false;
        tree = kept;
        return true;
    }
    // Each character of the format counts as one character of output, so 'yyyy' measures 4 and the
    // expected size can be worked out by hand.
    uint32_t measureDateTimeFormat(FLValueType, const CString& format, uint32_t) override
    {
        return static_cast<uint32_t>(format.GetLength());
    }

    struct Argument {
        uint32_t stringSize = 0;
        uint32_t valueKind = 0;
        uint32_t nodeType = 0;
        double number = 0;
        std::string text;
        int flags = -1;
    };
    bool described = false;
    // The tests fill this as return type first, then whether the library calculates a size.
    FLUserFunctionSizeInfo description;
    uint16_t answer = 0;
    // A nonzero status, such as 7, makes the deducer drop the answer and use 510 instead.
    int32_t status = 0;
    int askedIndex = -1;
    // Starts as a kind the string test does not expect, so its check passes only once a request
    // has really come in.
    uint32_t kind = UF_SIZE_ARRAY_RESULT;
    std::vector<Argument> arguments;
    RDFieldDefinitionInterface* keptFunction = nullptr;
    FLCustomFunctionTree kept;
};

// The rows of a test share one environment and one variable set, but rootSize makes a new
// FLDeducer each time, so no deducer state passes from one row to the next.
class FLDeducerTest : public reporttest::ReportTest {
protected:
    // Creating the variable in the environment is not enough: deduce looks in the set it is given
    // and refuses a string variable that is not there. An owner is passed for variables that
    // belong to a custom function.
    FLFormulaVariable* declare(const CString& name, uint32_t scope, RDFieldDefinitionInterface* owner = nullptr,
                               FLValueType type = FLType::String)
    {
        FLFormulaVariable* variable = m_environment.variables().createVariable(name, type, scope, owner);
        EXPECT_NE(variable, nullptr);
        m_variables.addVariable(variable);
        return variable;
    }

    // The root's size, or 0 when the deduction failed.
    uint32_t rootSize(FLParseTreeNode* tree, RDFieldDefinitionInterface* formula = nullptr,
                      FLStringSizeSources* sources = nullptr)
    {
        FLDeducer deducer(sources);
        // The sizes are written into the nodes of the tree itself, which is why the root can be
        // asked for its size afterwards.
        const uint32_t status = deducer.deduce(m_environment.get(), formula, &m_variables, tree, nullptr);
        EXPECT_EQ(status, 0u);
        // Drops an error that a failed deduction recorded, so that it does not reach the next row.
        ClearCurrentError();
        // Zero matches no row, since the smallest size expected is 2.
        return status ? 0 : tree->getValueSize();
    }

    // A text that does not parse gives 0 as well and so shows up as a wrong size on its row. The
    // tree is freed on return.
    uint32_t sizeOfText(const char16_t* text, FLStringSizeSources* sources = nullptr)
    {
        FLNodePtr tree = parseForSizes(text);
        if (!tree)
            return 0;
        return rootSize(tree.get(), nullptr, sources);
    }

    reporttest::TestReport m_report;
    EnvironmentWithVariables m_environment;
    FLFormulaVariableSet m_variables;
};

struct SizeCase {
    const char16_t* text;
    uint32_t size;
};

// A join counts the closing character once, hence the minus 2. A choice takes its larger side, a
// sequence its last statement and an array its largest element. The range 2 to 3 covers two
// characters, (2 + 1) x 4 = 12, and the reversed range gives the same. A start below 1 falls back
// on the whole text, 14.
TEST_F(FLDeducerTest, OperatorsAndStatementsSizeTheirStrings)
{
    for (const SizeCase& row : std::initializer_list<SizeCase>{
             // Two characters each: 6 + 6 - 2.
             {u"'ab' + 'cd'", 10},
             {u"''", 2},
             {u"'ab' & 'c'", 8},
             // A number as text takes (75 + 1) x 4.
             {u"'a' & 1", 4 + 304 - 2},
             {u"if true then 'a' else 'abc'", 8},
             {u"1; 'abc'", 8},
             {u"['a', 'abc']", 8},
             {u"['a'] + ['abc', 'b']", 8},
             {u"'abcdef'[2]", 6},
             {u"'abcdef'[2 to 3]", 12},
             {u"'abcdef'[3 to 2]", 12},
             // A bound past the text leaves the text's size.
             {u"'ab'[1 to 5]", 6},
             {u"'abcdef'[-1 to 2]", 14},
         })
        EXPECT_EQ(sizeOfText(row.text), row.size) << CString(row.text).ToUtf8();
}

// A constant count gives a bound, while a computed one, even 1 + 2, gives 131070. Left with 3
// takes (3 + 1) x 4 = 16. Mid from 2 leaves five characters, (5 + 1) x 4 = 24, and Mid from past
// the end leaves none, so 4. In Replace, 'aaaa' can grow to 8 characters, 18 bytes, but a shorter
// replacement keeps the old size. IIf, Choose and Switch take the largest of their results.
TEST_F(FLDeducerTest, BuiltInFunctionsFollowTheirSizeRules)
{
    for (const SizeCase& row : std::initializer_list<SizeCase>{
             {u"UpperCase('abc')", 8},
             {u"Trim('abc')", 8},
             {u"Left('abcdef', 3)", 16},
             {u"Left('abcdef', 1 + 2)", 131070},
             {u"Mid('abcdef', 2, 3)", 16},
             {u"Mid('abcdef', 2)", 24},
             {u"Mid('abc', 5)", 4},
             {u"Mid('abcdef', 1 + 1)", 131070},
             {u"Replace('aaaa', 'a', 'bb')", 18},
             {u"Replace('abc', 'bb', 'b')", 8},
             {u"ReplicateString('ab', 3)", 14},
             {u"ReplicateString('ab', 1 + 2)", 131070},
             {u"Space(4)", 10},
             {u"Chr(65)", 6},
             {u"Roman(4)", 32},
             {u"MonthName(1)", 100},
             {u"ToWords(1)", 1400},
             {u"IIf(true, 'a', 'abc')", 8},
             {u"Choose(1, 'a', 'abcd', 'ab')", 10},
             {u"Switch(true, 'ab', false, 'abcd')", 10},
             {u"Maximum(['a', 'b'])", 131070},
             {u"Join(['a', 'b'])", 131070},
             // Every other function: its one argument's size.
             {u"Length('abc')", 8},
             {u"Length('abc', 'd')", 131070},
         })
        EXPECT_EQ(sizeOfText(row.text), row.size) << CString(row.text).ToUtf8();
}

// Apart from a string argument, which keeps its own size, the bounds are (characters + 1) x 4. Two
// stated decimals take the place of the 10 in the plain number case: 7 + 18 + 2 + 25 + 15 = 67,
// and 68 x 4 = 272. A currency comes to 80 characters, 81 x 4 = 324, and a boolean to 60, 61 x 4 =
// 244.
TEST_F(FLDeducerTest, ToTextBoundsTheTextOfEveryType)
{
    // Supplies the format measure, without which the 'yyyy' row would come out as 131070 instead
    // of 20.
    TestSources measuring;
    for (const SizeCase& row : std::initializer_list<SizeCase>{
             {u"ToText(true)", 244},
             // 7 + 18 + 10 + 5 x 5 + 15 characters.
             {u"ToText(1.5)", 304},
             {u"ToText(1.5, 2)", 272},
             // "#,##0.00": point at 5, 2 decimals, one separator and those
             // it repeats over a widened picture.
             {u"ToText(1.5, '#,##0.00')", (7 + 5 + 2 + 5 * (1 + 17) + 15 + 1) * 4},
             {u"ToText(1.5, 2, '', '.')", (7 + 18 + 2 + 0 + 1 + 1) * 4},
             {u"ToText($1.5)", 324},
             {u"ToText(#2020-01-01 10:00#)", (30 + 60 + 1) * 4},
             {u"ToText(#2020-01-01 10:00#, 'yyyy')", (4 + 1) * 4},
             {u"ToText('abc')", 8},
         })
        EXPECT_EQ(sizeOfText(row.text, &measuring), row.size) << CString(row.text).ToUtf8();
    // Without the evaluator's measure a format cannot be bounded.
    EXPECT_EQ(sizeOfText(u"ToText(#2020-01-01 10:00#, 'yyyy')"), 131070u);
}

// With a constant count the size of the field plays no part: 3 characters give (3 + 1) x 4 = 16,
// although the field takes 4000.
TEST_F(FLDeducerTest, ALeftOfAStringFieldDependsOnlyOnTheCount)
{
    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    FLNodePtr field;
    ASSERT_EQ(FLParseTreeNode::makeField(region, 5, 20, field), 0u);
    // Typed and sized by hand, because this node joins the tree only after parseForSizes has typed
    // it.
    field->setValueType(FLType::String);
    field->setValueSize(4000);
    FLNodePtr call = parseForSizes(u"Left('x', 3)");
    // The field takes the place of the 'x' as first argument, and the count 3 stays where it was.
    call->getSecond()->setFirst(std::move(field));
    EXPECT_EQ(rootSize(call.get()), 16u);
    // The deduction must leave the size of a field as it found it.
    EXPECT_EQ(call->getSecond()->getFirst()->getValueSize(), 4000u);
}

// A local variable starts empty at 2 bytes, while global and shared ones start without a bound.
// Outside loops and branches an assignment replaces the size, even with a smaller one: 'abc' and
// then 'a' ends at 4. It also gives a shared variable a bound, 6 for 'ab'.
TEST_F(FLDeducerTest, VariablesStartByScopeAndFollowTheirAssignments)
{
    declare(u"l", FLVariableScope::Local);
    declare(u"g", FLVariableScope::Global);
    declare(u"t", FLVariableScope::Shared);
    for (const SizeCase& row : std::initializer_list<SizeCase>{
             {u"local stringVar l; l", 2},
             {u"global stringVar g; g", 131070},
             {u"shared stringVar t; t", 131070},
             {u"shared stringVar t := 'ab'; t", 6},
             {u"local stringVar l := 'abc'; l := 'a'; l", 4},
             // In a loop anything but a constant makes the size unbounded.
             {u"local stringVar l := 'a'; while true do l := l + 'b'; l", 131070},
             {u"local stringVar l := 'a'; while true do l := 'abc'; l", 8},
             {u"local stringVar l := 'a'; do l := l + 'b' while false; l", 131070},
             // In a branch the larger size stays.
             {u"local stringVar l := 'abcdef'; if true then l := 'a'; l", 14},
             {u"local stringVar l := 'a'; if true then l := 'abcdef'; l", 14},
         })
        EXPECT_EQ(sizeOfText(row.text), row.size) << CString(row.text).ToUtf8();
}

// Writing one element must not shrink the size, as another may still hold the longer text, so
// 'abc' followed by a[1] := 'a' stays at 8. A redim drops the old elements and the size falls to
// 2; with preserve the 8 stays. An element read from the array has the size of the largest.
TEST_F(FLDeducerTest, ArrayVariablesKeepTheirLargestElement)
{
    declare(u"a", FLVariableScope::Local, nullptr, FLType::StringArray);
    for (const SizeCase& row : std::initializer_list<SizeCase>{
             {u"local stringVar array a := ['abc']; a[1] := 'a'; a", 8},
             {u"local stringVar array a := ['abc']; redim a[2]; a", 2},
             {u"local stringVar array a := ['abc']; redim preserve a[2]; a", 8},
             {u"local stringVar array a := ['abc']; a[1]", 8},
         })
        EXPECT_EQ(sizeOfText(row.text), row.size) << CString(row.text).ToUtf8();
}

// Covers both directions: what the library is told about each argument, and how its answer, its
// status and its description turn into the size of the call.
TEST_F(FLDeducerTest, UserLibraryFunctionsAreAskedThroughTheirSizeRequest)
{
    TestSources library;
    const FLNameRow* toText = FindNameRow(FLBuiltInFunctionNames, u"ToText");
    ASSERT_NE(toText, nullptr);
    // Gives each deduction a newly parsed call. Setting the library id and index on the name node
    // is what turns the ToText call into a library call.
    const auto libraryCall = [&]() {
        FLNodePtr call = parseForSizes(u"ToText('ab', 5, 7)");
        call->getFirst()->setFunction(FLUserLibraryFunctionId, 0x0102, nullptr);
        // The third argument becomes a whole number, which is no constant
        // to the library.
        EXPECT_TRUE(ConvertToIntegerConstant(*ListItemAt(call->getSecond(), 2)));
        return call;
    };
    // Without a description the call cannot be sized.
    FLNodePtr call = libraryCall();
    // At this point described is still false, so the source says that it does not know the
    // function.
    FLDeducer unknown(&library);
    EXPECT_EQ(unknown.deduce(m_environment.get(), nullptr, nullptr, call.get(), nullptr), 29238u);
    EXPECT_EQ(takeRecordedError().id, 29238u);

    library.described = true;
    library.description = {1, true};
    library.answer = 40;
    // The answer of 40 characters is doubled to 80 bytes, with nothing added for a closing
    // character.
    EXPECT_EQ(rootSize(libraryCall().get(), nullptr, &library), 80u);
    EXPECT_EQ(library.askedIndex, 0x0102);
    EXPECT_EQ(library.kind, uint32_t{UF_SIZE_STRING_RESULT});
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(library.arguments.size(), 3u);
    // A string argument is described with its size in bytes, while the number after it has size 0.
    EXPECT_EQ(library.arguments[0].stringSize, 6u);
    EXPECT_EQ(library.arguments[0].valueKind, 0u);
    EXPECT_EQ(library.arguments[0].nodeType, 7u);
    EXPECT_EQ(library.arguments[0].text, "ab");
    EXPECT_EQ(library.arguments[1].valueKind, 0u);
    EXPECT_EQ(library.arguments[1].nodeType, 1u);
    // Numbers are held in hundredths, so 5 arrives as 500.
    EXPECT_EQ(library.arguments[1].number, 500.0);
    EXPECT_EQ(library.arguments[1].stringSize, 0u);
    EXPECT_EQ(library.arguments[2].valueKind, 3u);

    struct LibraryCase {
        uint32_t returnType;
        bool sizeCalculation;
        uint16_t answer;
        int32_t status;
        uint32_t size;
    };
    // The answer 300 is held to 510, which is 255 x 2, while 3 gives 6. With a failed status, or
    // with no size calculation, the answer 3 is not used and the size is 510 again.
    for (const LibraryCase& row : {LibraryCase{1, true, 300, 0, 510}, LibraryCase{10, true, 3, 0, 6},
                                   LibraryCase{26, true, 3, 7, 510}, LibraryCase{9, false, 3, 0, 510}}) {
        library.description = {row.returnType, row.sizeCalculation};
        library.answer = row.answer;
        library.status = row.status;
        EXPECT_EQ(rootSize(libraryCall().get(), nullptr, &library), row.size) << row.returnType;
    }
    // A function that returns no string cannot be sized.
    library.description = {2, true};
    call = libraryCall();
    FLDeducer numeric(&library);
    EXPECT_EQ(numeric.deduce(m_environment.get(), nullptr, nullptr, call.get(), nullptr), 29238u);
    EXPECT_EQ(takeRecordedError().id, 29238u);
}

// The range 1 to 5 is parsed and then made into a single constant by hand, its ends held in
// hundredths as 100 and 500. The library must see one argument, not two.
TEST_F(FLDeducerTest, ARangeConstantIsDescribedWithItsBoundFlags)
{
    TestSources library;
    library.described = true;
    library.description = {1, true};
    FLNodePtr call = parseForSizes(u"ToText(1 to 5)");
    call->getFirst()->setFunction(FLUserLibraryFunctionId, 0, nullptr);
    FLParseTreeNode* range = call->getSecond();
    // Changes the node in place, so it remains the call's only argument. The numbers and the bound
    // byte are filled in after that.
    range->becomeConstant(NK_NumberRangeConst, FLType::NumberRange);
    range->setNumber(100, 0);
    range->setNumber(500, 1);
    range->setBoundByte(1);
    // A library that answers no characters still gets an empty string.
    EXPECT_EQ(rootSize(call.get(), nullptr, &library), 2u);
    ASSERT_EQ(library.arguments.size(), 1u);
    EXPECT_EQ(library.arguments[0].nodeType, 8u);
    EXPECT_EQ(library.arguments[0].valueKind, 0u);
    EXPECT_EQ(library.arguments[0].flags, 1);
}

// Each call gives s the size of its argument, and then the body s + s is sized: 8 + 8 - 2 = 14 for
// 'abc' and 18 + 18 - 2 = 34 for 'abcdefgh'. Both calls use the same kept tree, so a size left
// from the first must not show in the second.
TEST_F(FLDeducerTest, ACustomFunctionIsSizedAgainWithEachCallsArguments)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Twice", function), Status::Ok);
    // The parameters are owned by the function and go into a set of their own, apart from
    // m_variables, which rootSize passes for the calling formula.
    FLFormulaVariable* parameter =
        m_environment.variables().createVariable(u"s", FLType::String, FLVariableScope::Local, function);
    FLFormulaVariable* optional =
        m_environment.variables().createVariable(u"d", FLType::String, FLVariableScope::Local, function);
    FLFormulaVariableSet functionVariables;
    functionVariables.addVariable(parameter);
    functionVariables.addVariable(optional);
    FLNodePtr body = parseForSizes(u"function (stringVar s, optional stringVar d := 'xy') s + s", 0, function);
    ASSERT_NE(body, nullptr);
    TestSources sources;
    sources.keptFunction = function;
    // These are borrowed pointers: body and functionVariables stay with the test and must live as
    // long as sources is asked.
    sources.kept = {body.get(), &functionVariables};
    struct CallCase {
        const char16_t* argument;
        uint32_t size;
    };
    for (const CallCase& row : {CallCase{u"'abc'", 14}, CallCase{u"'abcdefgh'", 34}}) {
        FLNodePtr call = parseForSizes((std::u16string(u"Length(") + row.argument + u")").c_str());
        // Length only provides a parsed call with one argument; the new id sends it to the custom
        // function. The call leaves out the optional d.
        call->getFirst()->setFunction(FLCustomFunctionId, 0, function);
        EXPECT_EQ(rootSize(call.get(), nullptr, &sources), row.size) << CString(row.argument).ToUtf8();
    }
    // A custom function whose tree is not kept cannot be sized.
    sources.keptFunction = nullptr;
    FLNodePtr call = parseForSizes(u"Length('a')");
    call->getFirst()->setFunction(FLCustomFunctionId, 0, function);
    FLDeducer deducer(&sources);
    EXPECT_EQ(deducer.deduce(m_environment.get(), nullptr, nullptr, call.get(), nullptr), 29238u);
    EXPECT_EQ(takeRecordedError().id, 29238u);
}

// A plain local variable follows its last assignment, but the function's result keeps the largest
// text assigned to its name: 'abcdef' gives 14, and the later 'a' with 4 does not lower it.
TEST_F(FLDeducerTest, AnAssignmentToTheFunctionsOwnNameBoundsItsResult)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Greet", function), Status::Ok);
    declare(u"x", FLVariableScope::Local, function);
    // The function's own name is declared as a variable too, so that the assignments in the body
    // find it in m_variables.
    declare(u"Greet", FLVariableScope::Local, function);
    FLNodePtr tree = parseForSizes(u"Function Greet(x As String) As String\nGreet = \"abcdef\"\nGreet = \"a\"\n"
                                   u"End Function",
                                   1, function);
    ASSERT_NE(tree, nullptr);
    FLDeducer deducer;
    ASSERT_EQ(deducer.deduce(m_environment.get(), function, &m_variables, tree.get(), nullptr), 0u);
    EXPECT_EQ(deducer.getFunctionResultSize(), 14u);
    // The name last holds "a", but the result may be the longer one.
    EXPECT_EQ(tree->getValueSize(), 14u);
}

TEST_F(FLDeducerTest, WhatCannotBeSizedIsRefusedAtItsNode)
{
    // A string variable the formula's variables do not hold.
    FLNodePtr unknown = parseForSizes(u"stringVar q := 'a'");
    FLDeducer deducer;
    // Nothing was declared in this test, so m_variables is empty and q is not found.
    EXPECT_EQ(deducer.deduce(m_environment.get(), nullptr, &m_variables, unknown.get(), nullptr), 29238u);
    RecordedError error = takeRecordedError();
    EXPECT_EQ(error.id, 29238u);

    // A string node of a kind with no rule.
    FLNodePtr identifier;
    // The span 3 to 8 given here is what the recorded error must carry.
    ASSERT_EQ(FLParseTreeNode::makeEmpty(3, 8, identifier), 0u);
    identifier->setKind(NK_Identifier);
    identifier->setValueType(FLType::String);
    EXPECT_EQ(deducer.deduce(m_environment.get(), nullptr, nullptr, identifier.get(), nullptr), 29238u);
    error = takeRecordedError();
    EXPECT_EQ(error.id, 29238u);
    EXPECT_EQ(error.start, 3u);
    EXPECT_EQ(error.end, 8u);
}

TEST_F(FLDeducerTest, TreesPastTheLimitsAreTooComplexButLongRunsAreNot)
{
    // The 41 terms make a tree 41 levels deep, above the limit of 30 set below but well under the
    // default.
    std::u16string text = u"'a'";
    for (int i = 0; i < 40; ++i)
        text += u" + 'a'";
    // Parsed under the default limits: the parser refuses so deep a tree
    // under the lower one.
    FLNodePtr deep = parseForSizes(text.c_str());
    // The old limits are kept to be put back below. The checks in between are EXPECTs, which do
    // not leave the test, so the restore is reached even when one fails.
    const FormulaTreeLimits previous = SetFormulaTreeLimits({30});
    FLDeducer deducer;
    EXPECT_EQ(deducer.deduce(m_environment.get(), nullptr, nullptr, deep.get(), nullptr), 29322u);
    EXPECT_EQ(takeRecordedError().id, 29322u);
    SetFormulaTreeLimits(previous);
    // The tree refused above is now sized under the old limits: 41 letters x 2 plus 2 for the
    // closing character is 84.
    EXPECT_EQ(rootSize(deep.get()), 41u * 2 + 2);

    // A run of statements far longer than the depth limit, nested to the
    // left as the parsers build it.
    FLNodePtr run;
    ASSERT_EQ(FLParseTreeNode::makeNumber(100, false, 0, 1, run), 0u);
    // Only the last statement is a text. A sequence has the size of its last statement, so 'end'
    // gives the whole run (3 + 1) x 2 = 8.
    for (int i = 0; i < 100000; ++i) {
        FLNodePtr statement;
        if (i + 1 < 100000)
            ASSERT_EQ(FLParseTreeNode::makeNumber(100, false, 0, 1, statement), 0u);
        else
            ASSERT_EQ(FLParseTreeNode::makeString(u"end", 0, 1, statement), 0u);
        FLNodePtr sequence;
        // The new sequence takes over the run so far, which leaves run empty until the sequence is
        // moved back into it.
        ASSERT_EQ(FLParseTreeNode::makeInner(NK_Sequence, 0, 1, std::move(run), std::move(statement), sequence), 0u);
        // This tree does not go through typeTree, so each sequence is made a string by hand.
        sequence->setValueType(FLType::String);
        run = std::move(sequence);
    }
    EXPECT_EQ(rootSize(run.get()), 8u);
}

} // namespace
