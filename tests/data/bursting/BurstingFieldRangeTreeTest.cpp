// Range trees answered from bursting indexes: the distinct-value pairs of
// a range (bounds on and between stored values, the 500 / 33 × rule), the
// pruning and the filter state, negation bit by bit, and the records of
// random selections against those SQLite selects from the same records
// with the equivalent WHERE clause.
#include "data/bursting/BurstingFieldRangeTree.h"

#include "data/bursting/SRBurstingIndexManager.h"
#include "tests/data/bursting/BurstingTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <sstream>

using namespace burstingtest;
using namespace reporttest;

namespace {

namespace Op = FieldRangeOperator;
namespace Kind = FieldRangeNodeKind;

// Wraps one operator on one field, with its constants, in a range node. The null tests take no
// constants, so the list may stay empty.
FieldRangeNodePtr treeLeaf(RDFieldDefinitionInterface* field, int32_t op, std::vector<FieldRangeValue> values = {})
{
    auto node = std::make_unique<FieldRangeNode>();
    node->kind = Kind::Range;
    node->range = std::make_unique<FieldRange>(field, op, std::move(values));
    return node;
}

FieldRangeNodePtr treeNode(int32_t kind, std::vector<FieldRangeNodePtr> children)
{
    auto node = std::make_unique<FieldRangeNode>();
    node->kind = kind;
    node->children = std::move(children);
    return node;
}

// Moves both nodes in one after the other: a braced vector initializer would have to copy its
// elements, and owning pointers can only be moved.
std::vector<FieldRangeNodePtr> treeList(FieldRangeNodePtr a, FieldRangeNodePtr b)
{
    std::vector<FieldRangeNodePtr> list;
    list.push_back(std::move(a));
    list.push_back(std::move(b));
    return list;
}

// The records of one fixture: an optional number, text and date each.
struct TreeRow {
    std::optional<int32_t> number;
    std::optional<std::u16string> text;
    std::optional<int32_t> day;
};

// Fixture with three indexed fields and one without an index. A test calls indexRows first, then
// either evaluateTree or a tree of its own over the same manager.
class BurstingTreeTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_number = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_text = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_day = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::DateType);
        // Left out of the source below, so it has no index; the pruning test depends on that.
        m_plain = m_report.addDatabaseField(u"Orders", u"Note", RDFieldDefinition::NumberType);
        // The numbers 0, 1 and 2 are the ones indexRows passes with each value. Both places must
        // change together, or values land in another field's index.
        m_source.addBurstingField(m_number, 0);
        m_source.addBurstingField(m_text, 1);
        m_source.addBurstingField(m_day, 2);
    }

    // Indexes `rows` in batches of 1000 and completes.
    void indexRows(const std::vector<TreeRow>& rows)
    {
        // Kept because evaluateTree takes the record total and the batch counts from it, so a tree
        // is always measured against the rows indexed last.
        m_rows = rows;
        for (size_t start = 0; start < rows.size(); start += 1000) {
            // Batches are numbered from 0 in record order: 3217 rows give batches 0 to 3, the last
            // with 217 records.
            TestBatch batch(static_cast<uint16_t>(start / 1000));
            for (size_t i = start; i < std::min(rows.size(), start + 1000); ++i) {
                TestRecord record;
                // An empty optional adds nothing to the record. The field is then null there and
                // counts under position 0 of its index.
                if (rows[i].number)
                    record.number(0, *rows[i].number);
                if (rows[i].text)
                    record.text(1, *rows[i].text);
                if (rows[i].day)
                    record.date(2, *rows[i].day);
                batch.add(record);
            }
            (void)m_manager.indexBatch(SRBursting::DatabaseGroup, batch);
        }
        ASSERT_EQ(m_manager.completeAll(), Status::Ok);
    }

    // Runs the whole sequence on a fresh tree: root, update from the index, filter state, bitmap.
    // An empty result stands both for no bitmap and for no record selected, so callers check
    // `state` too. The checks are EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    std::vector<uint32_t> evaluateTree(FieldRangeNodePtr root, uint16_t& state, bool anyField = false)
    {
        const std::vector<uint32_t> counts = BatchCounts(static_cast<uint32_t>(m_rows.size()));
        BurstingFieldRangeTree tree(&m_manager, static_cast<uint16_t>(counts.size()), anyField,
            static_cast<uint32_t>(m_rows.size()));
        tree.setRoot(std::move(root));
        EXPECT_EQ(tree.updateFilterFromBurstingIndex(), Status::Ok);
        state = tree.getFilterState();
        const uint8_t* bitmap = nullptr;
        EXPECT_EQ(tree.evaluate(bitmap, counts), Status::Ok);
        if (!bitmap)
            return {};
        // Turned into record numbers while the tree is still alive; no pointer to the bitmap
        // leaves this method.
        return RecordsOf(bitmap, counts);
    }

    TestReport m_report;
    TestBurstingSource m_source;
    SRBurstingIndexManager m_manager{m_source};
    RDDatabaseFieldDefinition* m_number = nullptr;
    RDDatabaseFieldDefinition* m_text = nullptr;
    RDDatabaseFieldDefinition* m_day = nullptr;
    RDDatabaseFieldDefinition* m_plain = nullptr;
    std::vector<TreeRow> m_rows;
};

TEST_F(BurstingTreeTest, BoundsOnAndBetweenStoredValuesPickTheirPositions)
{
    std::vector<TreeRow> rows;
    for (int32_t v : {10, 20, 30, 40})
        rows.push_back({v, std::nullopt, std::nullopt});
    // The record without a number puts the null value into the index, which moves the stored
    // numbers to positions 1 to 4.
    rows.push_back({std::nullopt, std::nullopt, std::nullopt});
    indexRows(rows);
    SRFieldBurstingIndex* index = m_manager.findIndex(m_number);
    ASSERT_NE(index, nullptr);
    ASSERT_TRUE(index->isUsable());
    // Positions: 0 null, 1 → 10, 2 → 20, 3 → 30, 4 → 40.
    using V = FieldRangeValue;
    // `pairs` holds the expected first and last positions, both included. No pairs means that no
    // stored value fits.
    struct Case {
        const char* name;
        int32_t op;
        std::vector<FieldRangeValue> values;
        BurstingFieldRangeTree::ValuePairs pairs;
    };
    // Bounds become positions: above 20 up to 40 starts after position 2 and ends at 4, giving {3,
    // 4}. InRanges reads its constants two by two: 0 to 10 gives {1, 1}, and 25 with an open end
    // gives {3, 4}. Is null and is not null give the same pair, so the negation has to be applied
    // later, on the bitmap.
    const Case cases[] = {
        {"exclusive lower at a stored value", Op::Between, {V::ofNumber(20, false), V::ofNumber(40, true)}, {{3, 4}}},
        {"inclusive upper not stored", Op::Between, {V::ofNumber(10, true), V::ofNumber(35, true)}, {{1, 3}}},
        {"exclusive upper at a stored value", Op::Between, {V::ofNumber(10, true), V::ofNumber(30, false)}, {{1, 2}}},
        {"open lower skips the null value", Op::LessThan, {V::ofNumber(30)}, {{1, 2}}},
        {"open upper", Op::GreaterOrEqual, {V::ofNumber(25)}, {{3, 4}}},
        {"greater than the last", Op::GreaterThan, {V::ofNumber(40)}, {}},
        {"below the first", Op::LessOrEqual, {V::ofNumber(5)}, {}},
        {"equal", Op::EqualTo, {V::ofNumber(30)}, {{3, 3}}},
        {"equal to nothing stored", Op::EqualTo, {V::ofNumber(31)}, {}},
        {"a list", Op::OneOf, {V::ofNumber(10), V::ofNumber(11), V::ofNumber(40)}, {{1, 1}, {4, 4}}},
        {"pairs", Op::InRanges, {V::ofNumber(0), V::ofNumber(10), V::ofNumber(25), V::open()}, {{1, 1}, {3, 4}}},
        {"equal exclusive ends", Op::Between, {V::ofNumber(20, false), V::ofNumber(20, false)}, {}},
        {"is null", Op::IsNull, {}, {{0, 0}}},
        {"is not null: the null value, negated", Op::IsNotNull, {}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        BurstingFieldRangeTree::ValuePairs pairs;
        // Starts as the opposite of the expected result, here and in the loop below, so a call
        // that leaves it unset fails the test.
        bool usable = false;
        ASSERT_EQ(BurstingFieldRangeTree::computeValuePairs(FieldRange(m_number, c.op, c.values), *index, 5, pairs, usable),
            Status::Ok)
            << c.name;
        EXPECT_TRUE(usable) << c.name;
        EXPECT_EQ(pairs, c.pairs) << c.name;
    }
    // Operators the index cannot answer, and one outside the operators.
    for (int32_t op : {0, 13, 17, 21, 25}) {
        // Ok with `usable` false means the selection is valid but the index cannot answer it.
        // Operator 28 below is refused with NotSupported instead.
        BurstingFieldRangeTree::ValuePairs pairs;
        bool usable = true;
        EXPECT_EQ(BurstingFieldRangeTree::computeValuePairs(FieldRange(m_number, op, {V::ofNumber(1)}), *index, 5, pairs,
                      usable),
            Status::Ok);
        EXPECT_FALSE(usable) << op;
    }
    BurstingFieldRangeTree::ValuePairs pairs;
    bool usable = true;
    EXPECT_EQ(BurstingFieldRangeTree::computeValuePairs(FieldRange(m_number, 28, {}), *index, 5, pairs, usable),
        Status::NotSupported);
    // A constant of another kind, and a comparison with another field.
    EXPECT_EQ(BurstingFieldRangeTree::computeValuePairs(FieldRange(m_number, Op::EqualTo, {V::ofString(u"10")}), *index,
                  5, pairs, usable),
        Status::Ok);
    EXPECT_FALSE(usable);
    EXPECT_EQ(BurstingFieldRangeTree::computeValuePairs(FieldRange(m_number, Op::EqualTo, {V::ofField(m_day)}), *index,
                  5, pairs, usable),
        Status::Ok);
    EXPECT_FALSE(usable);
}

// Each record holds its own number, so the range 0 to `last` covers `last` + 1 distinct values and
// the same number of records. That makes the value count easy to set on either side of 500.
TEST_F(BurstingTreeTest, MoreThanFiveHundredValuesAreUsedOnlyWhenAScanCostsMore)
{
    struct Case {
        uint32_t records;
        bool used;
    };
    // 501 × 33 = 16,533.
    const Case cases[] = {{16000, false}, {20000, true}};
    for (const Case& c : cases) {
        TestReport report;
        TestBurstingSource source;
        RDDatabaseFieldDefinition* field = report.addDatabaseField(u"Orders", u"Id", RDFieldDefinition::NumberType);
        source.addBurstingField(field, 0);
        SRBurstingIndexManager manager(source);
        for (uint32_t start = 0; start < c.records; start += 1000) {
            TestBatch batch(static_cast<uint16_t>(start / 1000));
            // The upper end needs no clamp as long as the record counts above are multiples of
            // 1000.
            for (uint32_t r = start; r < start + 1000; ++r)
                batch.add(TestRecord().number(0, r));
            ASSERT_EQ(manager.indexBatch(SRBursting::DatabaseGroup, batch), Status::Ok);
        }
        ASSERT_EQ(manager.completeAll(), Status::Ok);
        const std::vector<uint32_t> counts = BatchCounts(c.records);
        // 499 gives exactly 500 values, which are used whatever the record count. 500 gives 501
        // values, whose cost of 16,533 is above 16,000 records but below 20,000, so only the
        // larger set uses the index.
        for (uint32_t last : {499u, 500u}) {
            BurstingFieldRangeTree tree(&manager, static_cast<uint16_t>(counts.size()), false, c.records);
            tree.setRoot(treeLeaf(field, Op::Between, {FieldRangeValue::ofNumber(0), FieldRangeValue::ofNumber(last)}));
            ASSERT_EQ(tree.updateFilterFromBurstingIndex(), Status::Ok);
            const bool used = last == 499 || c.used;
            // State 0 means the bitmap is the exact answer; state 3 means the index gives none and
            // the selection is left to the caller.
            EXPECT_EQ(tree.getFilterState(), used ? 0 : 3) << c.records << " records, " << last + 1 << " values";
            if (!used)
                continue;
            const uint8_t* bitmap = nullptr;
            ASSERT_EQ(tree.evaluate(bitmap, counts), Status::Ok);
            const std::vector<uint32_t> records = RecordsOf(bitmap, counts);
            ASSERT_EQ(records.size(), last + 1);
            // Record number and value are equal, so a count of `last` + 1 ending in `last` leaves
            // only the records 0 to `last`.
            EXPECT_EQ(records.back(), last);
        }
    }
}

// All records hold 1, so "not equal to 5" must select each of them. Any bit set beyond a batch's
// record count would stand for a record that does not exist.
TEST_F(BurstingTreeTest, NegationInvertsOnlyTheRecordsOfEachBatch)
{
    std::vector<TreeRow> rows(1013, TreeRow{1, std::nullopt, std::nullopt});
    indexRows(rows);
    const std::vector<uint32_t> counts = BatchCounts(1013);
    ASSERT_EQ(counts, (std::vector<uint32_t>{1000, 13}));
    BurstingFieldRangeTree tree(&m_manager, 2, false, 1013);
    tree.setRoot(treeLeaf(m_number, Op::NotEqualTo, {FieldRangeValue::ofNumber(5)}));
    ASSERT_EQ(tree.updateFilterFromBurstingIndex(), Status::Ok);
    ASSERT_EQ(tree.getFilterState(), 0);
    const uint8_t* bitmap = nullptr;
    ASSERT_EQ(tree.evaluate(bitmap, counts), Status::Ok);
    // Each batch has a fixed slot of 1000 bits, or 125 bytes, even when it is short: 2 × 125 =
    // 250.
    ASSERT_EQ(tree.getBitmapSize(), 250u);
    for (uint32_t i = 0; i < 125; ++i)
        ASSERT_EQ(bitmap[i], 0xFF) << i;
    // The second batch starts at byte 125. Its 13 records fill that byte and the low 5 bits of the
    // next, 0x1F; the rest of the slot must stay 0 after the inversion.
    EXPECT_EQ(bitmap[125], 0xFF);
    EXPECT_EQ(bitmap[126], 0x1F) << "5 bits kept of the second byte";
    for (uint32_t i = 127; i < 250; ++i)
        ASSERT_EQ(bitmap[i], 0) << i;
}

// No update runs here: state 3 is what a new tree reports. Evaluating still gives a bitmap, with
// the full 250 bytes set although the second batch counts one record. Readers must therefore go by
// the batch counts, not by the set bits alone.
TEST_F(BurstingTreeTest, ATreeWithoutRootSelectsEverything)
{
    indexRows({{1, std::nullopt, std::nullopt}});
    BurstingFieldRangeTree tree(&m_manager, 2, false, 1);
    EXPECT_EQ(tree.getFilterState(), 3);
    const uint8_t* bitmap = nullptr;
    ASSERT_EQ(tree.evaluate(bitmap, {1000, 1}), Status::Ok);
    ASSERT_EQ(tree.getBitmapSize(), 250u);
    for (uint32_t i = 0; i < 250; ++i)
        ASSERT_EQ(bitmap[i], 0xFF);
}

TEST_F(BurstingTreeTest, AFieldWithoutIndexIsPrunedUnlessAnyFieldKeepsIt)
{
    std::vector<TreeRow> rows;
    for (int32_t i = 0; i < 30; ++i)
        rows.push_back({i % 3, std::nullopt, std::nullopt});
    indexRows(rows);
    // Builds a new tree for each run, because setRoot takes the nodes over and a tree can be
    // handed in only once.
    auto makeAnd = [&] {
        return treeNode(Kind::And, treeList(treeLeaf(m_number, Op::EqualTo, {FieldRangeValue::ofNumber(1)}),
                                       treeLeaf(m_plain, Op::EqualTo, {FieldRangeValue::ofNumber(7)})));
    };
    // The numbers repeat 0, 1, 2, so the value 1 is at records 1, 4, 7 and so on up to 28.
    std::vector<uint32_t> ones;
    for (uint32_t i = 1; i < 30; i += 3)
        ones.push_back(i);
    struct Case {
        bool anyField;
        uint16_t state;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 1}}) {
        uint16_t state = 0;
        // Either way a superset: the other field's test is left to the
        // caller, and under any-field the leaf selects every record.
        EXPECT_EQ(evaluateTree(makeAnd(), state, c.anyField), ones) << c.anyField;
        EXPECT_EQ(state, c.state);
    }
    // Alone, the unindexed leaf is removed, or selects every record.
    uint16_t state = 0;
    // The records are ignored: in state 3 only the state has a meaning for the caller.
    evaluateTree(treeLeaf(m_plain, Op::EqualTo, {FieldRangeValue::ofNumber(7)}), state, false);
    EXPECT_EQ(state, 3);
    const std::vector<uint32_t> all = evaluateTree(treeLeaf(m_plain, Op::EqualTo, {FieldRangeValue::ofNumber(7)}), state, true);
    EXPECT_EQ(all.size(), 30u);
    EXPECT_EQ(state, 3) << "a leaf kept as it is: the root is no and/or";
    // An "or" that loses a condition would select too few: no answer.
    evaluateTree(treeNode(Kind::Or, treeList(treeLeaf(m_number, Op::EqualTo, {FieldRangeValue::ofNumber(1)}),
                                        treeLeaf(m_plain, Op::EqualTo, {FieldRangeValue::ofNumber(7)}))),
        state);
    EXPECT_EQ(state, 3);
}

// --- random selections against SQLite ---

class TreeSql {
public:
    // The database lives in memory as long as this object. `num` is REAL because the constants
    // include halves, and the id is the record number, so selected ids compare directly with the
    // records of a bitmap.
    TreeSql()
    {
        EXPECT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        exec("CREATE TABLE t(id INTEGER PRIMARY KEY, num REAL, txt TEXT, day INTEGER)");
    }
    ~TreeSql() { sqlite3_close(m_db); }
    void exec(const std::string& sql)
    {
        // sqlite3_exec allocates the message on failure and leaves null on success. It must be
        // released with sqlite3_free, which accepts null.
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << (error ? error : "");
        sqlite3_free(error);
    }
    void insert(uint32_t id, const TreeRow& row)
    {
        std::ostringstream sql;
        sql << "INSERT INTO t VALUES(" << id << ",";
        if (row.number)
            sql << *row.number;
        else
            sql << "NULL";
        sql << ",";
        // Narrowing each character and quoting without escapes works only because the words are
        // plain ASCII without apostrophes.
        if (row.text)
            sql << "'" << std::string(row.text->begin(), row.text->end()) << "'";
        else
            sql << "NULL";
        sql << ",";
        if (row.day)
            sql << *row.day;
        else
            sql << "NULL";
        sql << ")";
        exec(sql.str());
    }
    std::vector<uint32_t> select(const std::string& where)
    {
        std::vector<uint32_t> ids;
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "SELECT id FROM t WHERE " + where + " ORDER BY id";
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        // A failed prepare leaves the statement null, so the loop is skipped and the result is
        // empty.
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            ids.push_back(static_cast<uint32_t>(sqlite3_column_int(statement, 0)));
        // Must come before the object is destroyed: sqlite3_close refuses to close a connection
        // that still has open statements.
        sqlite3_finalize(statement);
        return ids;
    }

private:
    sqlite3* m_db = nullptr;
};

// Lower-case ASCII only, so a bytewise order, SQLite's default, and one that ignores case agree on
// these words. The count of 8 is repeated where words are picked.
const char16_t* const kTreeWords[] = {u"alder", u"birch", u"cedar", u"elm", u"fir", u"hazel", u"larch", u"oak"};

// Builds each range tree and its WHERE clause side by side from the same random draws. The
// generator is the caller's and is shared by reference, so draws made before change the trees that
// follow.
class TreeSelections {
public:
    TreeSelections(std::mt19937& random, RDFieldDefinitionInterface* number, RDFieldDefinitionInterface* text,
        RDFieldDefinitionInterface* day)
        : m_random(random), m_fields{number, text, day}
    {
    }

    // A random leaf and its WHERE clause.
    FieldRangeNodePtr leaf(std::string& where)
    {
        const uint32_t which = pick(3);
        // Only operators the index can answer are listed, which is why the test may demand state
        // 0. The 14 below must match the length of this list.
        static const int32_t ops[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 26, 27};
        const int32_t op = ops[pick(14)];
        const std::string column = which == 0 ? "num" : which == 1 ? "txt" : "day";
        std::vector<FieldRangeValue> values;
        // The clause before any negation. For the negated operators 2, 8, 10 and 12 the NOT is
        // added at the end.
        std::string positive;
        auto one = [&](bool inclusive, std::string& sql) {
            FieldRangeValue v = constant(which, inclusive, sql);
            return v;
        };
        switch (op) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: {
            std::string sql;
            values.push_back(one(true, sql));
            // Indexed by the operator number, with slot 0 unused. Operator 2 has "=" like operator
            // 1, since its negation follows later.
            static const char* const compare[] = {"", "=", "=", "<", ">", "<=", ">="};
            positive = column + " " + compare[op] + " " + sql;
            break;
        }
        case 9:
        case 10: {
            // One to three constants, drawn independently, so a list may hold duplicates.
            const uint32_t count = 1 + pick(3);
            positive = column + " IN (";
            for (uint32_t i = 0; i < count; ++i) {
                std::string sql;
                values.push_back(one(true, sql));
                positive += (i ? "," : "") + sql;
            }
            positive += ")";
            break;
        }
        case 7:
        case 8:
        case 11:
        case 12: {
            // Operators 7 and 8 take a single pair, 11 and 12 one to three, and these may overlap.
            // One end in five is open.
            const uint32_t count = op == 7 || op == 8 ? 1 : 1 + pick(3);
            positive = "(";
            for (uint32_t i = 0; i < count; ++i) {
                std::string low;
                std::string high;
                FieldRangeValue a = pick(5) == 0 ? FieldRangeValue::open() : one(pick(2) == 0, low);
                FieldRangeValue b = pick(5) == 0 ? FieldRangeValue::open() : one(pick(2) == 0, high);
                int order = 0;
                // Puts the smaller bound first. The SQL texts are swapped along with the values,
                // while the inclusive flag travels inside the value. Drawing 12 and then 4 gives a
                // range from 4 to 12. Equal bounds with an exclusive end stay and select nothing.
                if (!a.isOpen() && !b.isOpen() && CompareFieldRangeValues(a, b, order) && order > 0) {
                    std::swap(a, b);
                    std::swap(low, high);
                }
                // Without this, a range open at both ends would have no condition at all and would
                // take in null, which ranges leave out.
                std::string term = column + " IS NOT NULL";
                if (!a.isOpen())
                    term += " AND " + column + (a.inclusive ? " >= " : " > ") + low;
                if (!b.isOpen())
                    term += " AND " + column + (b.inclusive ? " <= " : " < ") + high;
                positive += (i ? " OR (" : "(") + term + ")";
                values.push_back(a);
                values.push_back(b);
            }
            positive += ")";
            break;
        }
        case 26:
            positive = column + " IS NULL";
            break;
        default:
            positive = column + " IS NOT NULL";
            break;
        }
        // The outer null test is needed for the ranges: for a null column their "IS NOT NULL AND
        // ..." is false, so NOT alone would make it true and select the record. Operator 27 is not
        // listed, as its clause is already complete.
        const bool negated = op == 2 || op == 8 || op == 10 || op == 12;
        // A negated list excludes the null value too.
        where = negated ? "(" + column + " IS NOT NULL AND NOT (" + positive + "))" : "(" + positive + ")";
        return treeLeaf(m_fields[which], op, std::move(values));
    }

    // A tree of one to three leaves under "and" and "or".
    FieldRangeNodePtr tree(std::string& where, uint32_t depth = 0)
    {
        // Depth 2 always ends in a leaf, so two levels of two or three children give at most 9
        // leaves. Above that, one node in three is a leaf.
        if (depth >= 2 || pick(3) == 0)
            return leaf(where);
        const int32_t kind = pick(2) == 0 ? Kind::And : Kind::Or;
        std::vector<FieldRangeNodePtr> children;
        const uint32_t count = 2 + pick(2);
        where = "(";
        for (uint32_t i = 0; i < count; ++i) {
            // Each part comes back in its own parentheses, so mixed "and" and "or" never depend on
            // SQL precedence.
            std::string part;
            children.push_back(tree(part, depth + 1));
            where += (i ? (kind == Kind::And ? " AND " : " OR ") : "") + part;
        }
        where += ")";
        return treeNode(kind, std::move(children));
    }

private:
    // Gives 0 to n - 1. `n` must be at least 1: 0 would wrap to the largest uint32_t. The
    // distribution's algorithm is up to the standard library, so the same seed may give other
    // trees elsewhere.
    uint32_t pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(m_random); }

    // Returns the constant and writes the same value as an SQL literal, so both sides compare with
    // the same thing.
    FieldRangeValue constant(uint32_t which, bool inclusive, std::string& sql)
    {
        // pick(50) gives 0 to 49, so the number runs from -3 to 21.5 in steps of one half. The
        // stored numbers are 0 to 19, so bounds also fall below and above them.
        if (which == 0) {
            // Halves too, between the stored whole numbers.
            const double v = static_cast<double>(pick(50)) / 2.0 - 3;
            std::ostringstream text;
            text << v;
            sql = text.str();
            return FieldRangeValue::ofNumber(v, inclusive);
        }
        if (which == 1) {
            const std::u16string word = kTreeWords[pick(8)];
            // Also a word no record holds.
            const std::u16string value = pick(4) == 0 ? word + u"x" : word;
            sql = "'" + std::string(value.begin(), value.end()) + "'";
            return FieldRangeValue::ofString(CString(value.c_str()), inclusive);
        }
        // Days 45000 to 45039, while the records hold only 45000 to 45029: some constants lie past
        // the last stored day.
        const uint32_t day = 45000 + pick(40);
        sql = std::to_string(day);
        return FieldRangeValue::ofDate(day, inclusive);
    }

    std::mt19937& m_random;
    RDFieldDefinitionInterface* m_fields[3];
};

TEST_F(BurstingTreeTest, RandomSelectionsSelectWhatSqliteSelects)
{
    std::mt19937 random(20261229);
    std::vector<TreeRow> rows;
    TreeSql sql;
    // One transaction around all the inserts, instead of a separate one for each row.
    sql.exec("BEGIN");
    // Three batches and a short one; values in clusters and scattered, so
    // that entries are ranges and bitmaps.
    for (uint32_t i = 0; i < 3217; ++i) {
        TreeRow row;
        // About one number in ten is null. The others come in runs of 97 equal values: records 0
        // to 96 hold 0, the next 97 hold 1, and after 19 it starts again.
        if (random() % 10 != 0)
            row.number = static_cast<int32_t>(i / 97 % 20);
        if (random() % 8 != 0)
            row.text = kTreeWords[random() % 8];
        if (random() % 12 != 0)
            row.day = static_cast<int32_t>(45000 + random() % 30);
        rows.push_back(row);
        sql.insert(i, row);
    }
    sql.exec("COMMIT");
    indexRows(rows);

    TreeSelections selections(random, m_number, m_text, m_day);
    uint32_t partial = 0;
    for (uint32_t trial = 0; trial < 300; ++trial) {
        std::string where;
        FieldRangeNodePtr root = selections.tree(where);
        // A value no test expects as a state, so the check below passes only if the state was
        // really written.
        uint16_t state = 9;
        const std::vector<uint32_t> records = evaluateTree(std::move(root), state);
        // Every leaf is on an indexed field with at most 30 values: the
        // answer is exact.
        ASSERT_EQ(state, 0) << where;
        ASSERT_EQ(records, sql.select(where)) << where;
        // Selecting nothing or everything would agree too easily, so only the selections in
        // between are counted.
        if (!records.empty() && records.size() < rows.size())
            ++partial;
    }
    // Most selections pick some records and leave others.
    EXPECT_GT(partial, 150u);
}

// First shows that the intact index gives the same records as SQLite, then that a failed index
// turns into "no answer" and not into a wrong one.
TEST_F(BurstingTreeTest, AFailedValueFallsBackToEvaluatingTheSelection)
{
    std::vector<TreeRow> rows;
    TreeSql sql;
    for (uint32_t i = 0; i < 2500; ++i) {
        TreeRow row{static_cast<int32_t>(i % 7), std::nullopt, std::nullopt};
        rows.push_back(row);
        sql.insert(i, row);
    }
    auto selection = [&] { return treeLeaf(m_number, Op::OneOf, {FieldRangeValue::ofNumber(2), FieldRangeValue::ofNumber(5)}); };
    const std::vector<uint32_t> expected = sql.select("num IN (2, 5)");

    indexRows(rows);
    uint16_t state = 9;
    EXPECT_EQ(evaluateTree(selection(), state), expected);
    EXPECT_EQ(state, 0);

    // The same records again, the 1234th value failing: the index gives no
    // answer, and the caller's evaluation of the selection selects the
    // same records.
    TestBurstingSource source;
    source.addBurstingField(m_number, 0);
    SRBurstingIndexManager manager(source);
    // Set before indexing. With one value in each record, the failure falls into the second of the
    // three batches.
    manager.failValueForTesting(1234);
    bool anyFailure = false;
    for (uint32_t start = 0; start < rows.size(); start += 1000) {
        TestBatch batch(static_cast<uint16_t>(start / 1000));
        for (uint32_t i = start; i < std::min<uint32_t>(2500, start + 1000); ++i)
            batch.add(TestRecord().number(0, *rows[i].number));
        // The call stands left of the "or" on purpose: the other way round, a first failure would
        // stop the later batches from being indexed.
        anyFailure = manager.indexBatch(SRBursting::DatabaseGroup, batch) != Status::Ok || anyFailure;
    }
    EXPECT_TRUE(anyFailure);
    EXPECT_NE(manager.completeAll(), Status::Ok);
    EXPECT_FALSE(manager.isUsableFor(m_number));
    BurstingFieldRangeTree tree(&manager, 3, false, 2500);
    tree.setRoot(selection());
    // A failed index is no error for the tree: the update returns Ok, and state 3 hands the
    // selection back to the caller.
    ASSERT_EQ(tree.updateFilterFromBurstingIndex(), Status::Ok);
    ASSERT_EQ(tree.getFilterState(), 3);
    // Plays the caller's part by testing the rows directly.
    std::vector<uint32_t> evaluated;
    for (uint32_t i = 0; i < rows.size(); ++i)
        if (*rows[i].number == 2 || *rows[i].number == 5)
            evaluated.push_back(i);
    EXPECT_EQ(evaluated, expected);
}

} // namespace
