// Selection formulas as trees of field ranges: comparisons become ranges,
// ranges of one field combine under "and" and "or", constants fold the
// tree, conditions that are no comparison restrict nothing, and the cut to
// what the server can do.
#include "data/ranges/FieldRangeTree.h"

#include "tests/data/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One selection and what both kinds of tree make of it. "" and "false" are opposites: the first
// lets every record through, the second none.
struct TreeCase {
    const char16_t* selection;
    // The simplified tree of each mode; "" the empty tree, none not
    // looked at.
    const char* databaseTree;
    const char* generalTree;
    // Whether the tree says everything the selection does. When it is false, the tree may let
    // through records that the selection itself would reject.
    bool expressesFully;
};

// A tree may be looser than its selection but must not lose records. For "a = 1 or Length(s) > 3",
// keeping only a = 1 would lose the records with a long s, so the database tree drops the whole
// "or". Under "and", dropping the Length condition merely lets more records through, so a = 1 can
// stay.
const TreeCase treeCases[] = {
    // The two ranges of b unite; the and keeps a beside them.
    {u"{orders.a} = 1 and ({orders.b} = 2 or {orders.b} = 3)", "AND({orders.a} = 1, {orders.b} in {2, 3})",
        "AND({orders.a} = 1, {orders.b} in {2, 3})", true},
    {u"False and {orders.a} = 1", "false", "false", true},
    {u"{orders.a} = 1 and False", "false", "false", true},
    {u"True or {orders.a} = 1", "", "", true},
    {u"True", "", "", true},
    {u"{orders.a} = 1 and True", "{orders.a} = 1", "{orders.a} = 1", true},
    {u"False or {orders.a} = 1", "{orders.a} = 1", "{orders.a} = 1", true},
    {u"False or False", "false", "false", true},
    // Intersections on one field.
    {u"{orders.a} > 5 and {orders.a} < 10", "{orders.a} in {(5 to 10)}", "{orders.a} in {(5 to 10)}", true},
    {u"{orders.a} >= 5 and {orders.a} <= 5", "{orders.a} = 5", "{orders.a} = 5", true},
    {u"{orders.a} = 1 and {orders.a} = 2", "false", "false", true},
    {u"{orders.a} in [1, 2, 3] and {orders.a} in [2, 3, 4]", "{orders.a} in {2, 3}", "{orders.a} in {2, 3}", true},
    {u"{orders.a} <> 1 and {orders.a} <> 2", "{orders.a} not in {1, 2}", "{orders.a} not in {1, 2}", true},
    {u"{orders.a} in 1 to 10 and {orders.a} <> 5", "{orders.a} in {[1 to 5), (5 to 10]}",
        "{orders.a} in {[1 to 5), (5 to 10]}", true},
    // Unions on one field.
    {u"{orders.a} < 3 or {orders.a} >= 3", "{orders.a} is not null", "{orders.a} is not null", true},
    {u"{orders.a} in 1 to 5 or {orders.a} in 4 to 8", "{orders.a} in {[1 to 8]}", "{orders.a} in {[1 to 8]}", true},
    {u"{orders.a} in 1 to 2 or {orders.a} in 4 to 5", "{orders.a} in {[1 to 2], [4 to 5]}",
        "{orders.a} in {[1 to 2], [4 to 5]}", true},
    {u"{orders.a} <> 1 or {orders.a} <> 2", "{orders.a} is not null", "{orders.a} is not null", true},
    {u"IsNull({orders.a}) or not IsNull({orders.a})", "", "", true},
    {u"IsNull({orders.a}) and {orders.a} = 1", "false", "false", true},
    {u"{orders.s} startsWith 'ab' or {orders.s} startsWith 'cd'", "{orders.s} starts with {\"ab\", \"cd\"}",
        "{orders.s} starts with {\"ab\", \"cd\"}", true},
    {u"not ({orders.s} startsWith 'ab') and not ({orders.s} startsWith 'cd')",
        "{orders.s} not starts with {\"ab\", \"cd\"}", "{orders.s} not starts with {\"ab\", \"cd\"}", true},
    // Ranges of the parse: a between written backwards is put in order,
    // negations, comparisons written the other way round.
    {u"{orders.a} in 10 to 1", "{orders.a} in {[1 to 10]}", "{orders.a} in {[1 to 10]}", true},
    {u"not ({orders.a} in [1, 2, 3])", "{orders.a} not in {1, 2, 3}", "{orders.a} not in {1, 2, 3}", true},
    {u"5 < {orders.a}", "{orders.a} > 5", "{orders.a} > 5", true},
    {u"{orders.a} <= 5", "{orders.a} <= 5", "{orders.a} <= 5", true},
    {u"{orders.a} >= 5", "{orders.a} >= 5", "{orders.a} >= 5", true},
    {u"{orders.a} <> 5", "{orders.a} <> 5", "{orders.a} <> 5", true},
    {u"{orders.a} = {orders.b}", "{orders.a} = {orders.b}", "{orders.a} = {orders.b}", true},
    {u"{orders.s} like 'a*'", "{orders.s} like \"a*\"", "{orders.s} like \"a*\"", true},
    {u"{orders.a} in [1, 2] and {orders.b} = 3 and ({orders.c} = 4 or {orders.c} = 5)",
        "AND({orders.a} in {1, 2}, {orders.b} = 3, {orders.c} in {4, 5})",
        "AND({orders.a} in {1, 2}, {orders.b} = 3, {orders.c} in {4, 5})", true},
    // Nested ands and ors flatten.
    {u"({orders.a} = 1 or {orders.b} = 2) or ({orders.c} = 3 or {orders.a} = 4)",
        "OR({orders.a} in {1, 4}, {orders.b} = 2, {orders.c} = 3)",
        "OR({orders.a} in {1, 4}, {orders.b} = 2, {orders.c} = 3)", true},
    // Conditions that are no comparison of a field: under an or the whole
    // or restricts nothing; under an and they go.
    {u"{orders.a} = 1 or Length({orders.s}) > 3", "", "OR({orders.a} = 1, unrestricted)", false},
    {u"{orders.a} = 1 and Length({orders.s}) > 3", "{orders.a} = 1", "AND({orders.a} = 1, unrestricted)", false},
    // The server knows no formula field.
    {u"{@f} = 2 and {orders.b} = 1", "{orders.b} = 1", nullptr, false},
};

class FieldRangeTreeTest : public rangetest::RangeTest {};

TEST_F(FieldRangeTreeTest, SelectionsBecomeTheirSimplifiedTreesInEachMode)
{
    for (const TreeCase& example : treeCases) {
        const std::string selection = CString(example.selection).ToUtf8();
        FLNodePtr parsed = parse(example.selection);
        // Building from a null parse tree succeeds and gives an empty tree, so a failed parse
        // would otherwise pass for a selection such as "True".
        ASSERT_TRUE(parsed) << selection;
        DatabaseFieldRangeTree database;
        bool fully = false;
        // The build only borrows the parse tree, which stays with the test and serves for the
        // general tree below as well.
        ASSERT_EQ(database.buildFromParseTree(parsed.get(), fully), 0u) << selection;
        EXPECT_EQ(database.describe(), example.databaseTree) << selection;
        EXPECT_EQ(fully, example.expressesFully) << selection;
        FieldRangeTree general;
        ASSERT_EQ(general.buildFromParseTree(parsed.get(), fully), 0u) << selection;
        // The case with the formula field gives no general tree, and a null pointer must not be
        // compared with a std::string.
        if (example.generalTree) {
            EXPECT_EQ(general.describe(), example.generalTree) << selection;
        }
        EXPECT_EQ(fully, example.expressesFully) << selection;
    }
}

// An always-false tree has a root of its own kind and is not empty. Confusing the two would turn
// "no record" into "every record".
TEST_F(FieldRangeTreeTest, AnAlwaysFalseSelectionIsARootOfKindNine)
{
    FLNodePtr parsed = parse(u"False and {orders.a} = 1");
    DatabaseFieldRangeTree tree;
    bool fully = false;
    ASSERT_EQ(tree.buildFromParseTree(parsed.get(), fully), 0u);
    // An empty tree has no root to look at, so the test stops here before it reads the kind.
    ASSERT_FALSE(tree.isEmpty());
    EXPECT_EQ(tree.getRoot()->kind, FieldRangeNodeKind::AlwaysFalse);
    EXPECT_TRUE(tree.isAlwaysFalse());

    FLNodePtr other = parse(u"{orders.a} = 1");
    ASSERT_EQ(tree.buildFromParseTree(other.get(), fully), 0u);
    EXPECT_FALSE(tree.isAlwaysFalse()) << "a new build replaces the tree";
    // No parse tree means no selection: the build succeeds, removes the earlier tree and leaves
    // one that is empty and not always false.
    ASSERT_EQ(tree.buildFromParseTree(nullptr, fully), 0u);
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_FALSE(tree.isAlwaysFalse());
}

// A selection, what the server can do, and the tree left after the cut. The last member tells
// whether anything was taken away, in which case the server may return more records than the
// selection allows.
struct ServerCase {
    const char16_t* selection;
    bool orSelections;
    bool nullTests;
    const char* tree;
    bool reduced;
};

// The cut follows the same rule as conditions that are no range: an operand of an "and" can go
// alone, an "or" goes as a whole. Without null tests, "not IsNull(a) or b = 1" leaves nothing,
// since b = 1 alone would lose records where a has a value.
const ServerCase serverCases[] = {
    {u"{orders.a} = 1 or {orders.b} = 2", false, true, "", true},
    {u"{orders.a} = 1 or {orders.b} = 2", true, true, "OR({orders.a} = 1, {orders.b} = 2)", false},
    {u"{orders.a} = 1 and ({orders.b} = 2 or {orders.c} = 3)", false, true, "{orders.a} = 1", true},
    {u"({orders.a} = 1 or {orders.c} = 2) and ({orders.b} = 2 or {orders.c} = 3)", false, true, "", true},
    // An or of one field is a range, which any server takes.
    {u"{orders.a} = 1 or {orders.a} = 2", false, true, "{orders.a} in {1, 2}", false},
    {u"IsNull({orders.a}) and {orders.b} = 1", true, false, "{orders.b} = 1", true},
    {u"IsNull({orders.a}) and {orders.b} = 1", true, true, "AND({orders.a} is null, {orders.b} = 1)", false},
    {u"not IsNull({orders.a}) or {orders.b} = 1", true, false, "", true},
    {u"{orders.a} = 1", false, false, "{orders.a} = 1", false},
};

TEST_F(FieldRangeTreeTest, TheDatabaseTreeIsCutToWhatTheServerCanDo)
{
    for (const ServerCase& example : serverCases) {
        const std::string selection = CString(example.selection).ToUtf8();
        FLNodePtr parsed = parse(example.selection);
        DatabaseFieldRangeTree tree;
        bool fully = false;
        ASSERT_EQ(tree.buildFromParseTree(parsed.get(), fully), 0u) << selection;
        rangetest::SetCapabilities server;
        // Capability 4 stands for "or" between conditions and 5 for null tests. The double answers
        // 1 for any other number, so only these two can cause a cut.
        server.flags = {{4, example.orSelections ? 1 : 0}, {5, example.nullTests ? 1 : 0}};
        // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
        // fails the case.
        bool reduced = !example.reduced;
        ASSERT_EQ(tree.adaptToServer(server, reduced), 0u) << selection;
        EXPECT_EQ(tree.describe(), example.tree) << selection;
        EXPECT_EQ(reduced, example.reduced) << selection;
    }
}

// The general tree is not cut for a server: adaptToServer succeeds, reports no reduction and does
// not even ask for a capability, though this server refuses both "or" and null tests.
TEST_F(FieldRangeTreeTest, TheGeneralTreeKeepsWhatTheServerCannotDo)
{
    FLNodePtr parsed = parse(u"{orders.a} = 1 or {orders.b} = 2");
    FieldRangeTree tree;
    bool fully = false;
    ASSERT_EQ(tree.buildFromParseTree(parsed.get(), fully), 0u);
    rangetest::SetCapabilities server;
    server.flags = {{4, 0}, {5, 0}};
    // Starts as true to show that the call itself clears it.
    bool reduced = true;
    ASSERT_EQ(tree.adaptToServer(server, reduced), 0u);
    EXPECT_FALSE(reduced);
    EXPECT_EQ(tree.describe(), "OR({orders.a} = 1, {orders.b} = 2)");
    EXPECT_TRUE(server.asked.empty());
}

TEST_F(FieldRangeTreeTest, AFailingCapabilityQueryIsReturned)
{
    // An "or" over two fields cannot become one range, so whether the server takes it has to be
    // asked.
    FLNodePtr parsed = parse(u"{orders.a} = 1 or {orders.b} = 2");
    DatabaseFieldRangeTree tree;
    bool fully = false;
    ASSERT_EQ(tree.buildFromParseTree(parsed.get(), fully), 0u);
    rangetest::SetCapabilities server;
    // The double still fills in the flag when it fails, so only the returned status shows the
    // failure. It has to come back unchanged.
    server.failure = 31812;
    bool reduced = false;
    EXPECT_EQ(tree.adaptToServer(server, reduced), 31812u);
}

TEST_F(FieldRangeTreeTest, RangesAddedUnderAndCombineWithTheTree)
{
    FLNodePtr parsed = parse(u"{orders.a} in 1 to 10 or {orders.b} = 2");
    DatabaseFieldRangeTree tree;
    bool fully = false;
    ASSERT_EQ(tree.buildFromParseTree(parsed.get(), fully), 0u);
    // The root is an "or", so the new range cannot simply join its operands: an "and" is put above
    // it with c = 7 as the second operand.
    ASSERT_EQ(tree.addRange(FieldRange(c, FieldRangeOperator::EqualTo, {FieldRangeValue::ofNumber(7)})), 0u);
    EXPECT_EQ(tree.describe(), "AND(OR({orders.a} in {[1 to 10]}, {orders.b} = 2), {orders.c} = 7)");
    // The range meets c = 7 within the existing "and" and is intersected with it instead of
    // becoming a third operand.
    ASSERT_EQ(tree.addRange(FieldRange(c, FieldRangeOperator::GreaterThan, {FieldRangeValue::ofNumber(3)})), 0u);
    EXPECT_EQ(tree.describe(), "AND(OR({orders.a} in {[1 to 10]}, {orders.b} = 2), {orders.c} = 7)")
        << "c > 3 holds wherever c = 7 does";
    // 7 is not below 5, so nothing is left for c. One operand that no record passes makes the
    // whole "and" false, whatever the "or" of a and b says.
    ASSERT_EQ(tree.addRange(FieldRange(c, FieldRangeOperator::LessThan, {FieldRangeValue::ofNumber(5)})), 0u);
    ASSERT_EQ(tree.simplify(), 0u);
    EXPECT_TRUE(tree.isAlwaysFalse()) << "c = 7 and c < 5";

    // An and subtree merges its children into an and root.
    DatabaseFieldRangeTree first;
    FLNodePtr one = parse(u"{orders.a} = 1 and {orders.b} = 2");
    ASSERT_EQ(first.buildFromParseTree(one.get(), fully), 0u);
    DatabaseFieldRangeTree second;
    // The field a occurs in both trees. On merging, a = 1 meets a in {1, 5} and stays a = 1 in its
    // old place, while c = 3 is appended.
    FLNodePtr two = parse(u"{orders.c} = 3 and {orders.a} in [1, 5]");
    ASSERT_EQ(second.buildFromParseTree(two.get(), fully), 0u);
    FieldRangeNodePtr root;
    // Detaching hands the nodes over to the caller and leaves the tree empty, so a second attempt
    // returns false.
    ASSERT_TRUE(second.detachRoot(root));
    EXPECT_TRUE(second.isEmpty());
    FieldRangeNodePtr none;
    EXPECT_FALSE(second.detachRoot(none));
    // The subtree is given up to the first tree here. Its operands join the existing "and"
    // directly, without a nested "and".
    ASSERT_EQ(first.mergeUnderAnd(std::move(root)), 0u);
    EXPECT_EQ(first.describe(), "AND({orders.a} = 1, {orders.b} = 2, {orders.c} = 3)");

    // An empty tree takes the subtree as it is.
    DatabaseFieldRangeTree empty;
    // The null test needs no values. With nothing to combine with, the range becomes the root
    // itself, with no "and" around it.
    ASSERT_EQ(empty.addRange(FieldRange(a, FieldRangeOperator::IsNull)), 0u);
    EXPECT_EQ(empty.describe(), "{orders.a} is null");
}

TEST_F(FieldRangeTreeTest, RangeFieldsAreCollectedOnceInTreeOrder)
{
    FLNodePtr parsed = parse(u"{orders.b} = 1 and ({orders.a} = 2 or {orders.c} = 3) and {orders.b} < 5");
    FieldRangeTree tree;
    bool fully = false;
    ASSERT_EQ(tree.buildFromParseTree(parsed.get(), fully), 0u);
    // The list already holds c, which must stay in front and not be added again when the tree
    // reaches it. b is compared twice but appears once, and a follows it in tree order.
    std::vector<RDFieldDefinitionInterface*> fields{c};
    tree.collectRangeFields(fields);
    EXPECT_EQ(fields, (std::vector<RDFieldDefinitionInterface*>{c, b, a}));
}

// Deep alternations of "and" and "or" stop being ranges past the depth
// limit rather than recursing without bound.
TEST_F(FieldRangeTreeTest, NestingPastTheDepthLimitRestrictsNothing)
{
    // Makes the parse nodes for "field = number" directly, so the deep tree does not depend on the
    // parser. The checks are EXPECT because ASSERT returns without a value, which a lambda
    // returning a node does not allow.
    const auto comparison = [](RDFieldDefinitionInterface* field, double value) {
        FLNodePtr name;
        FLNodePtr number;
        FLNodePtr node;
        EXPECT_EQ(FLParseTreeNode::makeField(field, 0, 1, name), 0u);
        EXPECT_EQ(FLParseTreeNode::makeNumber(value * 100, false, 0, 1, number), 0u);
        EXPECT_EQ(FLParseTreeNode::makeInner(NK_Equal, 0, 1, std::move(name), std::move(number), node), 0u);
        return node;
    };
    // One depth just within the limit and one well past it.
    for (const uint32_t levels : {FieldRangeTree::MaxDepth - 2, FieldRangeTree::MaxDepth + 50}) {
        FLNodePtr tree = comparison(a, 0);
        // Odd levels are "or" and even ones "and". Nested operators of the same kind are
        // flattened, so without the alternation the tree would not get deep.
        for (uint32_t level = 1; level <= levels; ++level) {
            FLNodePtr joined;
            ASSERT_EQ(FLParseTreeNode::makeInner(level % 2 ? NK_Or : NK_And, 0, 1, comparison(b, level),
                          std::move(tree), joined),
                0u);
            // The joined node now owns the former tree as its right operand and becomes the
            // operand of the next level.
            tree = std::move(joined);
        }
        FieldRangeTree ranges;
        bool fully = false;
        // Passing the limit is no error: the build still returns 0, and only the flag tells that
        // part of the selection is missing from the tree.
        ASSERT_EQ(ranges.buildFromParseTree(tree.get(), fully), 0u);
        EXPECT_EQ(fully, levels < FieldRangeTree::MaxDepth) << levels;
        // The general tree keeps what it cannot express as an unrestricted operand, so the levels
        // above the limit remain.
        EXPECT_FALSE(ranges.isEmpty());
    }
}

} // namespace
