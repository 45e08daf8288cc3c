// Reading selection formulas for the selection dialogs: terms split at
// "and" and "or", constant operands matched to a field's value type, list
// values and range ends collected, the tree simplified bottom-up, and the
// fields a condition may be about.
#include "formula/selection/SelectionFormulaAnalysis.h"

#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/containers/CSDWordArray.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/formula/parser/ParserTestSupport.h"

#include <string>
#include <vector>

namespace {

// Gives the tests real parse trees: parse() runs formula text through a parser bound to the base
// class's environment and formula, and written() turns the resulting nodes into S-expressions, so
// that an expectation shows the structure and not just the number of nodes. Parameters are added
// to the same report, which lets a formula name them as {?Name}.
class SelectionFormulaAnalysisTest : public parsertest::ParserTest {
protected:
    void SetUp() override
    {
        ParserTest::SetUp();
        // The parser takes the environment that the base SetUp makes, so that call has to come
        // first, and init must succeed before anything is parsed.
        m_parser = std::make_unique<FLFormulaParser>(m_environment.get());
        ASSERT_TRUE(m_parser->init());
    }
    FLNodePtr parse(const char16_t* text)
    {
        // The one formula object is given new text for each parse. Trees from earlier calls stay
        // usable, which tests that hold several at once rely on.
        m_formula->setFormulaText(text, 0);
        FLNodePtr tree;
        EXPECT_EQ(m_parser->parse(m_formula, tree), 0u) << CString(text).ToUtf8();
        return tree;
    }
    static std::vector<std::string> written(const FLParseTreeNodeList& nodes)
    {
        std::vector<std::string> texts;
        for (const FLParseTreeNode* node : nodes)
            texts.push_back(ParseTreeToSExpression(node).ToUtf8());
        return texts;
    }
    RDPromptingVarFieldDefinition* addParameter(const char16_t* name, int32_t valueType, bool multiple)
    {
        // The field is handed to the report's field manager by addField, and the test keeps a
        // plain pointer. The counter gives each parameter of a test its own number.
        auto* parameter = new RDPromptingVarFieldDefinition(m_report.fields, name, m_nextParameter++, valueType);
        EXPECT_TRUE(m_report.fields->addField(parameter));
        parameter->setEnableMultipleValues(multiple ? 1 : 0);
        return parameter;
    }

    std::unique_ptr<FLFormulaParser> m_parser;
    uint16_t m_nextParameter = 1;
};

TEST_F(SelectionFormulaAnalysisTest, AndAndOrChainsSplitIntoTheirTermsLeftToRight)
{
    // The parentheses put one and below another, and the split has to go through both levels: four
    // terms come out, not three.
    FLNodePtr tree = parse(u"1 = 1 and (2 = 2 and 3 = 3) and 4 = 4");
    FLParseTreeNodeList terms;
    collectAndOperands(tree.get(), terms);
    EXPECT_EQ(written(terms), (std::vector<std::string>{"(= 1 1)", "(= 2 2)", "(= 3 3)", "(= 4 4)"}));

    // The list is emptied between calls so that each expectation sees the terms of one call alone.
    terms.clear();
    collectOrOperands(tree.get(), terms);
    EXPECT_EQ(terms.size(), 1u) << "a tree without or is its own one term";
    EXPECT_EQ(terms.front(), tree.get());

    // And binds tighter than or, so the middle term stays whole as an and node, and only the two
    // ors are split.
    FLNodePtr either = parse(u"1 = 1 or 2 = 2 and 3 = 3 or 4 = 4");
    terms.clear();
    collectOrOperands(either.get(), terms);
    EXPECT_EQ(written(terms), (std::vector<std::string>{"(= 1 1)", "(and (= 2 2) (= 3 3))", "(= 4 4)"}));

    terms.clear();
    collectAndOperands(nullptr, terms);
    EXPECT_TRUE(terms.empty());
}

// A selection's chains are walked by loops: 60,000 terms recursed once
// per term, far past any thread's stack.
TEST_F(SelectionFormulaAnalysisTest, ChainsOfAnyLengthAreWalkedWithoutRecursion)
{
    constexpr uint32_t Terms = 60000;
    const auto number = [](uint32_t value) {
        FLNodePtr node;
        // The node is given a hundred times the value, so number(1) reads back as 100 and
        // number(7) as 700.
        EXPECT_EQ(FLParseTreeNode::makeNumber(value * 100.0, false, 0, 1, node), 0u);
        return node;
    };
    // The children are moved into the new node, which owns them from then on; a sign passes null
    // as its second child.
    const auto joined = [](uint32_t kind, FLNodePtr first, FLNodePtr second) {
        FLNodePtr node;
        EXPECT_EQ(FLParseTreeNode::makeInner(kind, 0, 1, std::move(first), std::move(second), node), 0u);
        return node;
    };
    // One loop builds three shapes. The ands nest on the left, so the deepest node is the first
    // term. The list nests on the right and is built from its end: it starts with 59,999 and puts
    // 59,998 down to 0 in front, which gives values[0] = 0 and values[1] = 100. The signs form a
    // chain of single children around 7.
    FLNodePtr terms = number(0);
    FLNodePtr list = number(Terms - 1);
    FLNodePtr signs = number(7);
    for (uint32_t i = 1; i < Terms; ++i) {
        terms = joined(NK_And, std::move(terms), number(i));
        list = joined(NK_List, number(Terms - 1 - i), std::move(list));
        signs = joined(NK_Negate, std::move(signs), nullptr);
    }
    FLParseTreeNodeList operands;
    collectAndOperands(terms.get(), operands);
    ASSERT_EQ(operands.size(), Terms);
    EXPECT_EQ(operands.front()->getNumber(), 0);
    EXPECT_EQ(operands.back()->getNumber(), (Terms - 1) * 100.0);
    FLParseTreeNodeList values;
    EXPECT_TRUE(collectListValues(list.get(), RDFieldDefinition::NumberType, values));
    ASSERT_EQ(values.size(), Terms);
    EXPECT_EQ(values[1]->getNumber(), 100);
    // Each sign folds into the number below it, from the innermost out.
    simplifySelectionTree(signs, m_formula);
    ASSERT_EQ(signs->getKind(), NK_NumberConst);
    // The loop runs from 1 to 59,999 and so adds 59,999 signs; all but one cancel out, and 700
    // becomes -700.
    EXPECT_EQ(signs->getNumber(), -700) << "an odd count of signs";
    simplifySelectionTree(terms, m_formula);
    operands.clear();
    collectAndOperands(terms.get(), operands);
    EXPECT_EQ(operands.size(), Terms) << "nothing of a run of ands folds";
}

TEST_F(SelectionFormulaAnalysisTest, ConstantsFitTheValueTypesTheyStandFor)
{
    const int32_t number = RDFieldDefinition::NumberType;
    const int32_t currency = RDFieldDefinition::CurrencyType;
    const int32_t boolean = RDFieldDefinition::BooleanType;
    const int32_t date = RDFieldDefinition::DateType;
    const int32_t time = RDFieldDefinition::TimeType;
    const int32_t text = RDFieldDefinition::StringType;
    const int32_t dateTime = RDFieldDefinition::DateTimeType;
    // Each row names the types that fit, and the loop tries all seven, so a type left out must be
    // refused. Numbers and currency stand for each other. A date fits a date-time field, but a
    // date-time literal does not fit a date field. The range fits even text, because its ends are
    // not looked at here; collectRangeEnds checks them.
    const struct {
        const char16_t* formula;
        std::vector<int32_t> fitting;
    } cases[] = {
        {u"12", {number, currency}},
        {u"$12", {number, currency}},
        {u"true", {boolean}},
        {u"'west'", {text}},
        {u"#2005-01-01#", {dateTime}},
        {u"CDate(2005, 1, 1)", {date, dateTime}},
        {u"DateTime(2005, 1, 1, 10, 0, 0)", {dateTime}},
        {u"Time(10, 0, 0)", {time}},
        {u"1 to 5", {number, currency, boolean, date, time, text, dateTime}},
        {u"LastFullMonth", {date, dateTime}},
        {u"Sin(1)", {}},
    };
    const int32_t types[] = {number, currency, boolean, date, time, text, dateTime};
    for (const auto& item : cases) {
        FLNodePtr tree = parse(item.formula);
        // Folding comes first because CDate(2005, 1, 1) is parsed as a call and only becomes a
        // date constant when simplified. The simplifier may replace the root, so it takes the
        // owning pointer by reference.
        FLNodePtr folded = std::move(tree);
        simplifySelectionTree(folded, m_formula);
        for (int32_t type : types) {
            FLParseTreeNode* operand = nullptr;
            const bool expected = std::find(item.fitting.begin(), item.fitting.end(), type) != item.fitting.end();
            EXPECT_EQ(isConstantOperandFor(folded.get(), type, SelectionOperandMode::SingleValue, operand), expected)
                << CString(item.formula).ToUtf8() << " for type " << type;
        }
    }
    // This tree is not simplified, and the operand that comes back is a node inside it, valid only
    // as long as the tree lives.
    FLNodePtr call = parse(u"LastFullMonth");
    FLParseTreeNode* operand = nullptr;
    ASSERT_TRUE(isConstantOperandFor(call.get(), date, SelectionOperandMode::SingleValue, operand));
    EXPECT_EQ(operand, call->getFirst()) << "a call stands for its name node";
}

TEST_F(SelectionFormulaAnalysisTest, AParameterFitsByHowManyValuesItTakesAndItsType)
{
    addParameter(u"Single", RDFieldDefinition::NumberType, false);
    addParameter(u"Several", RDFieldDefinition::StringType, true);
    FLNodePtr single = parse(u"{?Single}");
    FLNodePtr several = parse(u"{?Several}");
    FLParseTreeNode* operand = nullptr;
    const int32_t text = RDFieldDefinition::StringType;
    // SingleValue refuses a parameter that takes several values, MultipleValues demands one, and
    // AnyParameter takes either. The type still has to fit in each mode, which is why the same
    // parameter fails as a number below.
    EXPECT_FALSE(isConstantOperandFor(several.get(), text, SelectionOperandMode::SingleValue, operand));
    EXPECT_TRUE(isConstantOperandFor(several.get(), text, SelectionOperandMode::MultipleValues, operand));
    EXPECT_TRUE(isConstantOperandFor(several.get(), text, SelectionOperandMode::AnyParameter, operand));
    EXPECT_FALSE(isConstantOperandFor(several.get(), RDFieldDefinition::NumberType,
                                      SelectionOperandMode::AnyParameter, operand));
    EXPECT_TRUE(isConstantOperandFor(single.get(), RDFieldDefinition::CurrencyType,
                                     SelectionOperandMode::AnyParameter, operand))
        << "a number parameter fits another numeric type";
    // The type matches exactly here, so the refusal comes from the mode alone: a parameter of one
    // value does not stand for a list.
    EXPECT_FALSE(isConstantOperandFor(single.get(), RDFieldDefinition::NumberType,
                                      SelectionOperandMode::MultipleValues, operand));
    FLNodePtr field = parse(u"{Orders.Amount}");
    EXPECT_FALSE(isConstantOperandFor(field.get(), RDFieldDefinition::NumberType,
                                      SelectionOperandMode::AnyParameter, operand))
        << "a database field is no constant";
}

TEST_F(SelectionFormulaAnalysisTest, ListsAndRangesCollectOnlyFittingValues)
{
    FLNodePtr list = parse(u"['east', 'west', 'north']");
    ASSERT_EQ(list->getKind(), NK_Array);
    FLParseTreeNodeList values;
    // The function is given the chain of elements below the array node, not the array node itself.
    EXPECT_TRUE(collectListValues(list->getFirst(), RDFieldDefinition::StringType, values));
    EXPECT_EQ(written(values), (std::vector<std::string>{"\"east\"", "\"west\"", "\"north\""}));

    FLNodePtr mixed = parse(u"['east', 3, 'north']");
    values.clear();
    // Collecting stops at the 3, so "north" is missing although it would fit. A caller that gets
    // false must not take the list for empty or complete.
    EXPECT_FALSE(collectListValues(mixed->getFirst(), RDFieldDefinition::StringType, values));
    EXPECT_EQ(written(values), (std::vector<std::string>{"\"east\""})) << "what came before the misfit stays";
    values.clear();
    // A null chain is an empty list and counts as success, since there is no value in it that
    // fails to fit.
    EXPECT_TRUE(collectListValues(nullptr, RDFieldDefinition::StringType, values));
    EXPECT_TRUE(values.empty());

    FLNodePtr range = parse(u"1 to 5");
    FLParseTreeNodeList ends;
    EXPECT_TRUE(collectRangeEnds(range.get(), RDFieldDefinition::NumberType, ends));
    EXPECT_EQ(written(ends), (std::vector<std::string>{"1", "5"}));
    ends.clear();
    // The type is checked against the ends themselves, so a range that isConstantOperandFor
    // accepts for text is refused here.
    EXPECT_FALSE(collectRangeEnds(range.get(), RDFieldDefinition::StringType, ends));
    EXPECT_TRUE(ends.empty());
}

TEST_F(SelectionFormulaAnalysisTest, SimplifyingDropsDoubleNegationsAndFoldsSignsAndConstantDates)
{
    const std::string january31 = "date:" + std::to_string(DateToDayNumber(2005, 1, 31));
    const std::string february3 = "date:" + std::to_string(DateToDayNumber(2005, 2, 3));
    // Pairs of nots cancel, so three leave one. A sign folds only into a constant, also through
    // parentheses as in -(2); in front of a field it stays a neg node, because the value is not
    // known until the records are read. CDate and DateSerial with constant arguments become day
    // numbers.
    const struct {
        const char16_t* formula;
        std::string simplified;
    } cases[] = {
        {u"not (not ({Orders.Amount} > 5))", "(> {Orders.Amount} 5)"},
        {u"{Orders.Amount} > -5", "(> {Orders.Amount} -5)"},
        {u"not not not ({Orders.Amount} = 1)", "(not (= {Orders.Amount} 1))"},
        {u"{Orders.Amount} in -1 to -(2)", "(in {Orders.Amount} (to -1 -2))"},
        {u"CDate(2005, 1, 31)", january31},
        {u"DateSerial(2005, 2, 3)", february3},
        {u"-{Orders.Amount}", "(neg {Orders.Amount})"},
    };
    for (const auto& item : cases) {
        FLNodePtr tree = parse(item.formula);
        simplifySelectionTree(tree, m_formula);
        EXPECT_EQ(ParseTreeToSExpression(tree.get()).ToUtf8(), item.simplified) << CString(item.formula).ToUtf8();
    }
    // An empty pointer is left empty, so callers need no check of their own.
    FLNodePtr none;
    simplifySelectionTree(none, m_formula);
    EXPECT_EQ(none, nullptr);
}

TEST_F(SelectionFormulaAnalysisTest, ASummaryCallBecomesAReferenceToItsSummaryField)
{
    ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), Status::Ok);
    RDFieldDefinitionInterface* region = FindFieldByFormulaName(m_report.fields, u"Orders.Region");
    ASSERT_NE(region, nullptr);
    region->addUse();
    // The summary by Orders.Region needs a group on that field. It is the only group in the
    // report, which is why the sum below reports group number 1.
    auto* byRegion = new RDGroupAreaPair(0, m_report.definition);
    byRegion->setGroupOptions(RDGroupOptions(region, 0, 0));
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(byRegion));
    const auto summaries = [&] { return m_report.fields->getNFields(RDFieldDefinitionInterface::SummaryKind); };
    const int32_t before = summaries();

    // This formula puts the rules together: the two nots cancel, both summary calls become fields,
    // and the sign before 2 folds into it. The sign before Count stays, because by then a field
    // stands below it and not a constant.
    FLNodePtr tree = parse(u"not not (Sum({Orders.Amount}, {Orders.Region}) > 100) and -Count({Orders.Region}) < -2");
    simplifySelectionTree(tree, m_formula);
    // (and (> summary 100) (< (neg summary) -2))
    ASSERT_EQ(tree->getKind(), static_cast<uint32_t>(NK_And));
    const FLParseTreeNode* greater = tree->getFirst();
    ASSERT_EQ(greater->getKind(), static_cast<uint32_t>(NK_Greater));
    const FLParseTreeNode* sum = greater->getFirst();
    ASSERT_EQ(sum->getKind(), static_cast<uint32_t>(NK_Field));
    ASSERT_TRUE(sum->getField()->isSummaryField());
    EXPECT_EQ(sum->getField()->getSummaryOperationCode(), 0) << "a sum";
    EXPECT_EQ(sum->getField()->getGroupNumberOfSummary(), 1) << "of the region's group, the first";
    const FLParseTreeNode* negated = tree->getSecond()->getFirst();
    ASSERT_EQ(negated->getKind(), static_cast<uint32_t>(NK_Negate));
    ASSERT_EQ(negated->getFirst()->getKind(), static_cast<uint32_t>(NK_Field));
    EXPECT_TRUE(negated->getFirst()->getField()->isSummaryField());
    // One new field for the sum by region and one for the count; neither summary existed before.
    EXPECT_EQ(summaries(), before + 2);

    // The same summary again names the same field; calls the compiler
    // refuses (a sum of strings) or keeps (a sum of an array) stay calls.
    for (const char16_t* formula : {u"Sum({Orders.Region}) > 1", u"Sum([1, 2]) > 1"}) {
        // The tree is written out before simplifying because the call works on it in place; the
        // two texts must be equal, so a call that cannot become a field is left exactly as parsed.
        FLNodePtr call = parse(formula);
        const std::string parsed = ParseTreeToSExpression(call.get()).ToUtf8();
        simplifySelectionTree(call, m_formula);
        EXPECT_EQ(ParseTreeToSExpression(call.get()).ToUtf8(), parsed) << CString(formula).ToUtf8();
        EXPECT_EQ(call->getFirst()->getKind(), static_cast<uint32_t>(NK_Call));
        // The compiler's refusal is an answer here and not a failure, so the error it raised must
        // not stay behind as the current one.
        EXPECT_EQ(GetCurrentError().getCode(), 0u);
    }
    FLNodePtr again = parse(u"Sum({Orders.Amount}, {Orders.Region}) > 5");
    simplifySelectionTree(again, m_formula);
    ASSERT_EQ(again->getFirst()->getKind(), static_cast<uint32_t>(NK_Field));
    // The fields are compared by address, and with the unchanged count this shows that the
    // existing summary was found and no twin was made. The first tree has to be alive still, since
    // sum points into it.
    EXPECT_EQ(again->getFirst()->getField(), sum->getField());
    EXPECT_EQ(summaries(), before + 2);
}

TEST_F(SelectionFormulaAnalysisTest, OnlyReadTimeFieldsOfPlainValuesAndGroupSummariesAreSelectable)
{
    ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Price", RDFieldDefinition::NumberType);
    // Type 12 is the memo type that the expectation below refuses.
    RDDatabaseFieldDefinition* notes = m_report.addDatabaseField(u"Orders", u"Notes", 12);
    RDSummaryFieldDefinition* groupSum = nullptr;
    RDSummaryFieldDefinition* reportSum = nullptr;
    // The two sums have the same field and operation and differ only in the area pair, one of a
    // group and one of the whole report, so the different answers below depend on that alone.
    ASSERT_EQ(m_report.fields->createSummaryField(group, amount, 0, nullptr, 0, groupSum, 0, 0, 0), Status::Ok);
    ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getReportAreaPair(), amount, 0, nullptr, 0,
                                                  reportSum, 0, 0, 0),
              Status::Ok);
    RDPromptingVarFieldDefinition* parameter = addParameter(u"Region", RDFieldDefinition::StringType, false);

    // With true as the second argument group summaries are shut out too, while a plain database
    // field passes.
    EXPECT_TRUE(isSelectableField(amount, true));
    EXPECT_FALSE(isSelectableField(notes, false)) << "no memo";
    EXPECT_FALSE(isSelectableField(parameter, false)) << "no parameter";
    EXPECT_TRUE(isSelectableField(groupSum, false));
    EXPECT_FALSE(isSelectableField(groupSum, true));
    EXPECT_FALSE(isSelectableField(reportSum, false));
    EXPECT_FALSE(isSelectableField(reportSum, true));
    EXPECT_FALSE(isSelectableField(nullptr, false));
}

TEST(SelectionValuesTest, ValuesAreAppendedInOrder)
{
    const uint32_t values[] = {7, 3, 9};
    CSDWordArray list;
    // The source is a plain array, so its length has to be passed along. A length of 0 adds
    // nothing, and the size stays at 3 after the second call.
    appendValues(values, list, 3);
    appendValues(values, list, 0);
    ASSERT_EQ(list.getSize(), 3);
    EXPECT_EQ(list.getAt(0), 7u);
    EXPECT_EQ(list.getAt(2), 9u);
}

} // namespace
