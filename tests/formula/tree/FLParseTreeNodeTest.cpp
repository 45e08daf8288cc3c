// Parse-tree nodes: what each maker sets, who owns what, holds on field
// definitions, deep copies bounded in depth, and freeing trees of any depth.
#include "formula/tree/FLParseTreeNode.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/tree/FormulaTreeLimits.h"
#include "formula/tree/ParseTreeCopy.h"
#include "tests/formula/tree/ParseTreeBuilding.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace treetest;

// Gives each test a report with one number field, whose hold count tells how many nodes refer to
// it. The report is a member of the fixture, so it outlives the trees that the tests keep as
// locals.
class FLParseTreeNodeTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so that has to be called by hand, and it runs
        // before the field is added.
        ReportTest::SetUp();
        m_field = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    }

    // Each call makes a new node with a hold of its own, so a tree with three of them raises the
    // count by 3.
    FLNodePtr fieldNode()
    {
        FLNodePtr node;
        EXPECT_EQ(FLParseTreeNode::makeField(m_field, 3, 18, node), Status::Ok);
        return node;
    }

    reporttest::TestReport m_report;
    // Borrowed from m_report; the nodes only add holds to it and release them.
    RDDatabaseFieldDefinition* m_field = nullptr;
};

// Sets the tree limits in force for one scope.
class TreeDepthInForce {
public:
    // SetFormulaTreeLimits returns the limits it replaces, and these are kept for the destructor.
    explicit TreeDepthInForce(uint32_t depth) : m_previous(SetFormulaTreeLimits({depth})) {}
    // Runs also when an ASSERT leaves the test early, so a low limit does not reach the next test.
    ~TreeDepthInForce() { SetFormulaTreeLimits(m_previous); }
    // A copy would put the old limits back a second time, at the end of its own life.
    TreeDepthInForce(const TreeDepthInForce&) = delete;
    TreeDepthInForce& operator=(const TreeDepthInForce&) = delete;

private:
    FormulaTreeLimits m_previous;
};

// Every maker is given the span 2 to 5 and must store it. Only the text has a size, (3 + 1) x 2 =
// 8 for "abc"; even the string array variable starts at 0. An empty node has kind 0 and no type.
TEST_F(FLParseTreeNodeTest, MakersSetKindTypeSizeAndSpan)
{
    struct MakerCase {
        const char* what;
        std::function<uint32_t(FLNodePtr&)> make;
        uint32_t kind;
        FLValueType type;
        uint32_t size;
    };
    const MakerCase cases[] = {
        {"number", [](FLNodePtr& n) { return FLParseTreeNode::makeNumber(150, false, 2, 5, n); }, NK_NumberConst, FLType::Number, 0},
        {"currency", [](FLNodePtr& n) { return FLParseTreeNode::makeNumber(150, true, 2, 5, n); }, NK_CurrencyConst, FLType::Currency, 0},
        {"boolean", [](FLNodePtr& n) { return FLParseTreeNode::makeBoolean(1, 2, 5, n); }, NK_BooleanConst, FLType::Boolean, 0},
        {"string", [](FLNodePtr& n) { return FLParseTreeNode::makeString(u"abc", 2, 5, n); }, NK_StringConst, FLType::String, 8},
        {"date", [](FLNodePtr& n) { return FLParseTreeNode::makeDateOrTime(2451545, true, 2, 5, n); }, NK_DateConst, FLType::Date, 0},
        {"time", [](FLNodePtr& n) { return FLParseTreeNode::makeDateOrTime(60, false, 2, 5, n); }, NK_TimeConst, FLType::Time, 0},
        {"date-time", [](FLNodePtr& n) { return FLParseTreeNode::makeDateTime(2451545, 60, 2, 5, n); }, NK_DateTimeConst, FLType::DateTime, 0},
        {"variable", [](FLNodePtr& n) { return FLParseTreeNode::makeVariable(u"x", FLType::StringArray, FLScope::Global, 2, 5, n); }, NK_Variable, FLType::StringArray, 0},
        {"empty", [](FLNodePtr& n) { return FLParseTreeNode::makeEmpty(2, 5, n); }, 0, FLType::None, 0},
    };
    for (const MakerCase& c : cases) {
        SCOPED_TRACE(c.what);
        FLNodePtr node;
        ASSERT_EQ(c.make(node), Status::Ok);
        EXPECT_EQ(node->getKind(), c.kind);
        EXPECT_EQ(node->getValueType(), c.type);
        EXPECT_EQ(node->getValueSize(), c.size);
        EXPECT_EQ(node->getStart(), 2u);
        EXPECT_EQ(node->getEnd(), 5u);
    }
}

TEST_F(FLParseTreeNodeTest, AFieldReferenceHoldsItsFieldAndOnlyReleasesIt)
{
    // The count is read before any node exists, so the checks compare differences and do not
    // depend on holds taken elsewhere.
    const uint16_t holds = m_field->getHoldCount();
    {
        FLNodePtr node = fieldNode();
        EXPECT_EQ(m_field->getHoldCount(), holds + 1);
        FLNodePtr copy;
        ASSERT_EQ(FLParseTreeNode::makeCopy(*node, copy), Status::Ok);
        EXPECT_EQ(copy->getField(), m_field);
        EXPECT_EQ(m_field->getHoldCount(), holds + 2);
    }
    // Both nodes ended with the block, and each gave back just its own hold.
    EXPECT_EQ(m_field->getHoldCount(), holds);
    EXPECT_EQ(m_field->getValueType(), RDFieldDefinition::NumberType) << "the field lives on";
}

TEST_F(FLParseTreeNodeTest, FreeingASequenceFreesTheWholeTreeAndItsHolds)
{
    const uint16_t holds = m_field->getHoldCount();
    // The field nodes sit at different depths on both sides of the sequence, so the count returns
    // to its start only if every branch is freed.
    FLNodePtr assign = inner(NK_Assign, stringNode(u"x"), inner(NK_Add, fieldNode(), numberNode(2)));
    FLNodePtr tree = inner(NK_Sequence, std::move(assign), inner(NK_Multiply, fieldNode(), fieldNode()));
    EXPECT_EQ(m_field->getHoldCount(), holds + 3);
    tree.reset();
    EXPECT_EQ(m_field->getHoldCount(), holds);
}

TEST_F(FLParseTreeNodeTest, ADeepCopyCopiesEveryOwnedChildWithHoldsOfItsOwn)
{
    const uint16_t holds = m_field->getHoldCount();
    FLNodePtr range;
    ASSERT_EQ(FLParseTreeNode::makeEmpty(4, 9, range), Status::Ok);
    range->setKind(NK_StringRangeConst);
    range->setStringRange(u"a", u"m", 0x02);
    FLNodePtr tree = inner(NK_If, inner(NK_In, fieldNode(), std::move(range)),
                           inner(NK_ThenElse, numberNode(1), stringNode(u"none")));
    FLNodePtr copy;
    ASSERT_EQ(DeepCopyNode(tree.get(), copy), Status::Ok);
    // The original goes before the copy is looked at, so a child or hold shared between the two
    // would show in the checks below.
    tree.reset();
    // The one hold left is the copy's own.
    EXPECT_EQ(m_field->getHoldCount(), holds + 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getKind(), NK_If);
    const FLParseTreeNode* test = copy->getFirst();
    EXPECT_EQ(test->getFirst()->getField(), m_field);
    EXPECT_EQ(test->getSecond()->getLowText(), CString(u"a"));
    EXPECT_EQ(test->getSecond()->getHighText(), CString(u"m"));
    EXPECT_EQ(test->getSecond()->getBoundByte(), 0x02);
    EXPECT_EQ(test->getSecond()->getStart(), 4u);
    EXPECT_EQ(copy->getSecond()->getFirst()->getNumber(), 100);
    EXPECT_EQ(copy->getSecond()->getSecond()->getText(), CString(u"none"));
    FLNodePtr none;
    // Null is a valid tree to copy: it gives Ok and a null result.
    EXPECT_EQ(DeepCopyNode(nullptr, none), Status::Ok);
    EXPECT_EQ(none, nullptr);
}

// A chain of `depth` negations over a number.
FLNodePtr negations(uint32_t depth)
{
    // The number is itself the first level and the loop starts at 1, so negations(3) is two
    // negations over a number, with height 3.
    FLNodePtr tree = numberNode(1);
    for (uint32_t i = 1; i < depth; ++i)
        tree = inner(NK_Negate, std::move(tree));
    return tree;
}

TEST_F(FLParseTreeNodeTest, ACopyDeeperThanTheLimitIsTooComplexAndLeavesNothing)
{
    // It has to be a named object, since a temporary would put the old limit back at once.
    const TreeDepthInForce limit(50);
    FLNodePtr copy;
    // A tree exactly at the limit passes; the one below, a single level deeper, does not.
    ASSERT_EQ(DeepCopyNode(negations(50).get(), copy), Status::Ok);
    EXPECT_NE(copy, nullptr);
    EXPECT_EQ(DeepCopyNode(negations(51).get(), copy), FormulaError::TooComplex);
    // The output still held the first copy when the second call began, so a refused copy must
    // clear it as well.
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(GetCurrentError().getCode(), FormulaError::TooComplex);
}

TEST_F(FLParseTreeNodeTest, TheDefaultLimitStopsAHostileDepthAndFreeingNeedsNoStack)
{
    EXPECT_EQ(GetFormulaTreeLimits().maxDepth, 2000u);
    // Deep enough to overflow any stack if it were walked by recursion.
    FLNodePtr tree = negations(200000);
    FLNodePtr copy;
    EXPECT_EQ(DeepCopyNode(tree.get(), copy), FormulaError::TooComplex);
    FLNodePtr list;
    std::vector<FLNodePtr> items;
    // A list this long has to be freed at the end of the test as well, under the same condition.
    for (int i = 0; i < 200000; ++i)
        items.push_back(numberNode(i));
    list = listOf(std::move(items));
    EXPECT_EQ(CountListItems(list.get()), 200000u);
}

// `count` statements as the parsers join them, nested to the left.
FLNodePtr statementRun(uint32_t count)
{
    // The first statement ends up as the innermost first child. Each later one is the second child
    // of its own sequence, so 3 statements take 2 sequences.
    FLNodePtr run = numberNode(0);
    for (uint32_t i = 1; i < count; ++i)
        run = inner(NK_Sequence, std::move(run), numberNode(i));
    return run;
}

// A whole run of sequences, or all the cells of a list, adds one level in total, so 500 statements
// have height 2. An operator adds one to its deeper child: a list over negations(4) has height 5,
// and the negation above it makes 6.
TEST_F(FLParseTreeNodeTest, ANodeKnowsItsHeightAsTheWalksCountIt)
{
    const struct {
        const char* shape;
        std::function<FLNodePtr()> make;
        uint32_t height;
    } rows[] = {
        {"leaf", [] { return numberNode(1); }, 1},
        {"negations", [] { return negations(30); }, 30},
        {"sum over a deeper first", [] { return inner(NK_Add, negations(5), numberNode(1)); }, 6},
        {"sum over a deeper second", [] { return inner(NK_Add, numberNode(1), negations(7)); }, 8},
        {"run of statements", [] { return statementRun(500); }, 2},
        {"run over a deep statement", [] { return inner(NK_Sequence, statementRun(50), negations(9)); }, 10},
        {"list cells", [] { std::vector<FLNodePtr> items;
             for (int i = 0; i < 500; ++i)
                 items.push_back(numberNode(i));
             return listOf(std::move(items)); }, 2},
        {"a list under a negation", [] { return inner(NK_Negate, listOf(nodes(numberNode(1), negations(4)))); }, 6},
        {"a run under a sum", [] { return inner(NK_Add, statementRun(40), numberNode(1)); }, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape);
        EXPECT_EQ(row.make()->getHeight(), row.height);
    }
}

// The height has to follow each change of children: a second child of height 10 gives 11, taking
// it out leaves only the number and gives 2, and with no children the node counts as a leaf.
TEST_F(FLParseTreeNodeTest, AHeightFollowsTheChildrenPutInAndTakenOut)
{
    FLNodePtr sum = inner(NK_Add, numberNode(1), numberNode(2));
    EXPECT_EQ(sum->getHeight(), 2u);
    sum->setSecond(negations(10));
    EXPECT_EQ(sum->getHeight(), 11u);
    FLNodePtr taken = sum->takeSecond();
    EXPECT_EQ(sum->getHeight(), 2u);
    sum->freeChildren();
    EXPECT_EQ(sum->getHeight(), 1u);
}

// Runs under the default limit of 2000 levels, which 10000 statements or items stay within because
// a run or list counts as one level.
TEST_F(FLParseTreeNodeTest, LongRunsAndListsAreCopiedWhateverTheirLength)
{
    // Each was refused past 2,000 cells when the copy counted every cell.
    std::vector<FLNodePtr> items;
    for (int i = 0; i < 10000; ++i)
        items.push_back(numberNode(i));
    const FLNodePtr list = listOf(std::move(items));
    const FLNodePtr run = statementRun(10000);
    for (const FLParseTreeNode* tree : {list.get(), run.get()}) {
        FLNodePtr copy;
        ASSERT_EQ(DeepCopyNode(tree, copy), Status::Ok);
        EXPECT_EQ(copy->getKind(), tree->getKind());
        EXPECT_EQ(CountListItems(copy.get()), CountListItems(tree));
    }
    FLNodePtr copiedRun;
    ASSERT_EQ(DeepCopyNode(run.get(), copiedRun), Status::Ok);
    // Goes down the first children in a loop, past 9999 sequences, to reach statement 0. This
    // shows that the copy kept the order and the nesting to the left.
    const FLParseTreeNode* first = copiedRun.get();
    while (first->getKind() == NK_Sequence)
        first = first->getFirst();
    EXPECT_EQ(first->getNumber(), 0);
    // The last statement is the number 9999, held in hundredths.
    EXPECT_EQ(copiedRun->getSecond()->getNumber(), 9999 * 100);
}

TEST_F(FLParseTreeNodeTest, ChildrenCanBeTakenReplacedAndSwapped)
{
    FLNodePtr node = inner(NK_Subtract, numberNode(1), numberNode(2));
    // The children were 1 and 2, held as 100 and 200, so the first now reads 200.
    node->swapChildren();
    EXPECT_EQ(node->getFirst()->getNumber(), 200);
    FLNodePtr taken = node->takeSecond();
    EXPECT_EQ(node->getSecond(), nullptr);
    EXPECT_EQ(taken->getNumber(), 100);
    // The 1 replaces the 2 in first place, while second place stays empty after the take.
    node->setFirst(std::move(taken));
    EXPECT_EQ(node->getFirst()->getNumber(), 100);
}

TEST(FLNodeKindTest, ConstantAndLeafKindsAreTheListedOnes)
{
    for (uint32_t kind = 0; kind < 150; ++kind) {
        SCOPED_TRACE(kind);
        // The kinds are written as numbers and not with their NK_ names, so a kind that changes
        // its number or its group fails here.
        const bool constant = (kind >= 3 && kind <= 6) || (kind >= 94 && kind <= 104);
        EXPECT_EQ(IsConstantNodeKind(kind), constant);
        const bool leaf = constant || kind == 7 || kind == 8 || kind == 11 || kind == 14 || kind == 115;
        EXPECT_EQ(IsLeafNodeKind(kind), leaf);
        // Owning children is the exact opposite of being a leaf. That includes kind 0, so an empty
        // node counts as one that can own children.
        EXPECT_EQ(NodeKindOwnsChildren(kind), !leaf);
    }
}

} // namespace
