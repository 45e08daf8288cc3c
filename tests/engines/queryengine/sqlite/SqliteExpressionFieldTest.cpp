// SQL expression fields made by a connection over an SQLite file: what they
// answer, the tables they are given, validate asking the database for the
// value's type, and a query that selects them over their own tables.
#include "engines/queryengine/sqlite/SqliteExpressionField.h"

#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEValues.h"
#include "tests/engines/queryengine/VariantValues.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

using namespace sqlitetest;
namespace valuetype = qevalues::ValueType;

namespace {

// Wraps an interface pointer for a call without adding a reference. The caller must keep the
// object alive while the VARIANT is in use and must not pass it to VariantClear, which would
// release a reference that was never taken.
VARIANT dispatchItem(IDispatch* object)
{
    VARIANT item;
    VariantInit(&item);
    item.vt = VT_DISPATCH;
    item.pdispVal = object;
    return item;
}

// Starting at -1 keeps an unwritten type from passing for a real one; a failed call is reported,
// but the calling test goes on.
LONG expressionType(IQEFieldBase* field)
{
    LONG type = -1;
    EXPECT_EQ(field->getValueType(&type), S_OK);
    return type;
}

LONG expressionLength(IQEFieldBase* field)
{
    LONG length = -1;
    EXPECT_EQ(field->getLength(&length), S_OK);
    return length;
}

// Gives -1 when the collection can't be had, which matches no expected count, so the caller's
// comparison fails instead of a null pointer being used.
LONG expressionTableCount(IQEExpressionField* field)
{
    ComPtr<IQEExpressionTables> tables;
    EXPECT_EQ(field->getTables(tables.out()), S_OK);
    LONG count = -1;
    if (tables)
        tables->getCount(&count);
    return count;
}

// Takes a copy and sorts it, so two results can be compared whatever order their rows came in. SQL
// promises no order without ORDER BY, while duplicate rows still count.
Rows sortedRows(Rows rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A file of two tables a note refers across (one note to no item) and an
// empty third, on a connection with items and notes added.
class SqliteExpressionFieldTest : public ::testing::Test {
protected:
    // The file is made with plain SQLite first because the engine opens it read-only by default
    // and couldn't create it. The tables are then added through the connection under test. An
    // assertion that fails here keeps GoogleTest from running the test body.
    void SetUp() override
    {
        m_path = m_folder.path() / "expressions.sqlite";
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &database), SQLITE_OK);
        // The data is chosen for the joins: lamp has one note, chair has two, desk has none, and
        // the fourth note refers to item 9, which doesn't exist.
        const char* schema =
            "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, price REAL, stock INTEGER);"
            "INSERT INTO items VALUES (1, 'lamp', 12.5, 4), (2, 'desk', 80, 1), (3, 'chair', 35.25, 0);"
            "CREATE TABLE notes (id INTEGER PRIMARY KEY, item_id INTEGER, body VARCHAR(40));"
            "INSERT INTO notes VALUES (1, 1, 'warm light'), (2, 3, 'oak'), (3, 3, 'padded'), (4, 9, 'orphan');"
            "CREATE TABLE untouched (x INTEGER);";
        // The result is kept and checked only after the handle is closed, so a faulty script
        // doesn't leave the file open when the assertion returns.
        const int executed = sqlite3_exec(database, schema, nullptr, nullptr, nullptr);
        sqlite3_close(database);
        ASSERT_EQ(executed, SQLITE_OK);
        HRESULT connected = E_FAIL;
        m_connection = connectTo(m_engine.get(), path(), &connected);
        ASSERT_EQ(connected, S_OK);
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"items", u"", 1, 0, m_items.out()), S_OK);
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"notes", u"", 1, 0, m_notes.out()), S_OK);
        ASSERT_EQ(m_engine->newQuery(m_query.out()), S_OK);
    }

    std::u16string path() const { return FromUtf8(m_path.string()); }

    // An expression of the connection, given `tables` through its
    // collection's VARIANT add.
    ComPtr<IQEExpressionField> expression(const std::u16string& text, std::initializer_list<IQETable*> tables = {},
        LONG type = valuetype::Other, LONG length = 0, const char16_t* name = nullptr)
    {
        // An empty pointer is returned when the connection refuses the expression, so tests check
        // the result before using it.
        ComPtr<IQEExpressionField> made;
        EXPECT_EQ(m_connection->createExpressionField(text.c_str(), name, type, length, 0, 0, made.out()), S_OK);
        if (!made)
            return made;
        ComPtr<IQEExpressionTables> held;
        EXPECT_EQ(made->getTables(held.out()), S_OK);
        for (IQETable* table : tables) {
            ComPtr<IDispatch> added;
            EXPECT_EQ(held->add(dispatchItem(table), added.out()), S_OK);
            // The collection answers with the table that was passed in, not with a wrapper or a
            // copy.
            EXPECT_EQ(added.get(), static_cast<IDispatch*>(table));
        }
        return made;
    }

    // A failed assertion in a helper returns from the helper only; the test carries on and fails
    // later on the SQL or the rows.
    void addResult(IDispatch* field)
    {
        ComPtr<IQECollection> results;
        m_query->getResultFields(results.out());
        ASSERT_EQ(results->add(field), S_OK);
    }
    void addSort(IQETable* table, const std::u16string& name)
    {
        ComPtr<IQECollection> sorts;
        m_query->getSortFields(sorts.out());
        ASSERT_EQ(sorts->add(fieldOf(table, name).get()), S_OK);
    }

    std::u16string sql()
    {
        BSTR text = nullptr;
        EXPECT_EQ(m_query->getSqlText(-1, &text), S_OK) << ToUtf8(errorInfoText());
        return taken(text);
    }

    // Gives no rows when the query can't be opened, so the caller's comparison fails with the
    // engine's error text already logged, rather than a null rowset being read.
    Rows run()
    {
        ComPtr<IQERowset> rowset;
        EXPECT_EQ(m_query->open(4, rowset.out()), S_OK) << ToUtf8(errorInfoText());
        return rowset ? engineRows(rowset.get()) : Rows();
    }

    // Members are destroyed in reverse order of declaration, so the query, the tables, the
    // connection and the engine are all released before the folder that holds their file. Keep the
    // folder first.
    TemporaryFolder m_folder;
    std::filesystem::path m_path;
    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_items;
    ComPtr<IQETable> m_notes;
    ComPtr<IQEQuery> m_query;
};

TEST_F(SqliteExpressionFieldTest, ANamedExpressionAnswersWithItsNameTextTypeAndLength)
{
    // Made without tables: name, text, type and length are answered from what was given at
    // creation, without asking the database.
    ComPtr<IQEExpressionField> named =
        expression(u"items.price * 2", {}, valuetype::Currency, 8, u"Doubled");
    ASSERT_TRUE(named);
    BSTR text = nullptr;
    ASSERT_EQ(named->getName(&text), S_OK);
    EXPECT_EQ(taken(text), u"Doubled");
    ASSERT_EQ(named->getAlternateName(&text), S_OK);
    EXPECT_EQ(taken(text), u"Doubled");
    // Two getters of the base interface share one check through pointers to members: both give the
    // expression's text, not its name, even though this expression has one.
    for (HRESULT (IQEFieldBase::*read)(BSTR*) : {&IQEFieldBase::getMatchText, &IQEFieldBase::getDescription}) {
        ASSERT_EQ(((*named).*read)(&text), S_OK);
        EXPECT_EQ(taken(text), u"items.price * 2");
    }
    ASSERT_EQ(named->getText(&text), S_OK);
    EXPECT_EQ(taken(text), u"items.price * 2");
    EXPECT_EQ(expressionType(named.get()), valuetype::Currency);
    EXPECT_EQ(expressionLength(named.get()), 8);
    VARIANT_BOOL flag = VARIANT_FALSE;
    ASSERT_EQ(named->getFlag(&flag), S_OK);
    EXPECT_TRUE(flag) << "a computed value may be null";

    // The same object is the query's kind of field, which no table owns.
    auto asField = ComPtr<IQEField>::query(named.get(), IID_IQEField);
    ASSERT_TRUE(asField);
    // The flag still holds true from the call above, so false here has to have been written by
    // this call.
    ASSERT_EQ(asField->getColumnFlag(&flag), S_OK);
    EXPECT_FALSE(flag);
    ComPtr<IQETable> owner;
    EXPECT_EQ(named->getTable(owner.out()), E_FAIL) << "no table given yet";
    EXPECT_FALSE(owner);

    // Without a name it goes by its text and has no second name.
    ComPtr<IQEExpressionField> unnamed = expression(u"upper(items.name)");
    ASSERT_TRUE(unnamed);
    ASSERT_EQ(unnamed->getName(&text), S_OK);
    EXPECT_EQ(taken(text), u"upper(items.name)");
    ASSERT_EQ(unnamed->getAlternateName(&text), S_OK);
    EXPECT_EQ(taken(text), u"");
    EXPECT_EQ(expressionType(unnamed.get()), valuetype::Other);
    EXPECT_EQ(expressionLength(unnamed.get()), 0);
}

TEST_F(SqliteExpressionFieldTest, AConnectionRefusesAnExpressionWithoutTextOrWithoutAPlaceForIt)
{
    ComPtr<IQEExpressionField> made;
    // The other arguments are valid, so the missing out-pointer alone is what this call is refused
    // for.
    EXPECT_EQ(m_connection->createExpressionField(u"1", nullptr, 255, 0, 0, 0, nullptr), E_POINTER);
    // The cast gives both elements one type; a bare nullptr beside a string literal would leave
    // the list's element type undeducible.
    for (const char16_t* text : {static_cast<const char16_t*>(nullptr), u""}) {
        EXPECT_EQ(m_connection->createExpressionField(text, u"name", 255, 0, 0, 0, made.out()), E_INVALIDARG);
        EXPECT_FALSE(made);
    }
}

TEST_F(SqliteExpressionFieldTest, TheTablesAreTablesOfTheConnectionEachOnce)
{
    ComPtr<IQEExpressionField> field = expression(u"items.price");
    ASSERT_TRUE(field);
    ComPtr<IQEExpressionTables> tables;
    ASSERT_EQ(field->getTables(tables.out()), S_OK);
    ComPtr<IDispatch> added;
    ASSERT_EQ(tables->add(dispatchItem(m_items.get()), added.out()), S_OK);
    EXPECT_EQ(added.get(), static_cast<IDispatch*>(m_items.get()));
    // The out-pointer is optional, and adding a table again succeeds without doing anything. The
    // third call checks the same through addTable, so both ways in share the rule.
    ASSERT_EQ(tables->add(dispatchItem(m_items.get()), nullptr), S_OK);
    ASSERT_EQ(tables->addTable(m_items.get()), S_OK);
    EXPECT_EQ(expressionTableCount(field.get()), 1) << "a table already there is not added again";
    ASSERT_EQ(tables->addTable(m_notes.get()), S_OK);
    EXPECT_EQ(expressionTableCount(field.get()), 2);

    ComPtr<IQETable> at;
    ASSERT_EQ(tables->getItem(0, at.out()), S_OK);
    EXPECT_EQ(at.get(), m_items.get());
    ASSERT_EQ(tables->getItem(1, at.out()), S_OK);
    EXPECT_EQ(at.get(), m_notes.get());
    // One past the end and one before the start. The variable held the notes table until now, so
    // finding it empty shows that a failed lookup leaves no stale table behind.
    for (LONG past : {2, -1}) {
        EXPECT_EQ(tables->getItem(past, at.out()), DISP_E_BADINDEX) << past;
        EXPECT_FALSE(at);
    }
    ASSERT_EQ(field->getTable(at.out()), S_OK);
    EXPECT_EQ(at.get(), m_items.get()) << "the first table given";

    // Anything but a table of this connection is refused, and nothing is
    // added for it.
    ComPtr<IQEConnection> other = connectTo(m_engine.get(), path());
    ComPtr<IQETable> otherItems;
    ASSERT_EQ(other->addTable(nullptr, nullptr, u"items", u"", 1, 0, otherItems.out()), S_OK);
    ComPtr<IDispatch> column = fieldOf(m_items.get(), u"price");
    VARIANT number = indexKey(0);
    // In turn: another connection's table, a column of the right table, a null object, and a
    // VARIANT that holds a number instead of an object.
    const VARIANT refusedItems[] = {dispatchItem(otherItems.get()), dispatchItem(column.get()),
        dispatchItem(nullptr), number};
    for (const VARIANT& item : refusedItems) {
        EXPECT_EQ(tables->add(item, added.out()), E_INVALIDARG) << item.vt;
        EXPECT_FALSE(added);
    }
    EXPECT_EQ(tables->addTable(otherItems.get()), E_INVALIDARG);
    EXPECT_EQ(tables->addTable(column.get()), E_INVALIDARG);
    // A null pointer passed directly is a pointer error, while the null inside a VARIANT above
    // counts as an invalid argument.
    EXPECT_EQ(tables->addTable(nullptr), E_POINTER);
    EXPECT_EQ(expressionTableCount(field.get()), 2);

    ASSERT_EQ(tables->clear(), S_OK);
    EXPECT_EQ(expressionTableCount(field.get()), 0);
    // The table an expression reports is simply the first in its collection, so clearing the
    // collection takes it back to the failure of an expression that was given none.
    EXPECT_EQ(field->getTable(at.out()), E_FAIL);
}

struct LearntTypeCase {
    std::u16string text;
    // Says whether the expression is given notes in addition to items, which it needs when its
    // text names a column of notes.
    bool overNotes;
    LONG type;
    LONG length;
};

TEST_F(SqliteExpressionFieldTest, ValidateGivesAnUntypedExpressionTheTypeTheDatabaseDescribes)
{
    // A column keeps its declared type; a computed value is typed by the
    // first row's value, and as text when there is no row.
    const LearntTypeCase cases[] = {
        {u"items.stock", false, valuetype::Int32s, 4},
        {u"items.name", false, valuetype::String, qevalues::TextByteLength(qevalues::MaxTextLength)},
        {u"notes.body", true, valuetype::String, 82},
        {u"items.price * 2", false, valuetype::Number, 8},
        {u"items.stock + 1", false, valuetype::Number, 8},
        {u"upper(items.name) || '!'", false, valuetype::String, qevalues::TextByteLength(qevalues::MaxTextLength)},
        {u"items.price + notes.id", true, valuetype::Number, 8},
        {u"(SELECT count(*) FROM untouched)", false, valuetype::Number, 8},
    };
    // Compare stock, Int32s of 4 bytes from its declaration, with stock + 1, Number of 8, because
    // a computed value has no declared type. The length 82 for VARCHAR(40) is 2 * (40 + 1). The
    // count over the empty table is still typed as a number, since the subquery yields a value, 0,
    // for each item.
    for (const LearntTypeCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        ComPtr<IQEExpressionField> field =
            c.overNotes ? expression(c.text, {m_items.get(), m_notes.get()}) : expression(c.text, {m_items.get()});
        ASSERT_TRUE(field);
        ASSERT_EQ(field->validate(), S_OK) << ToUtf8(errorInfoText());
        EXPECT_EQ(expressionType(field.get()), c.type);
        EXPECT_EQ(expressionLength(field.get()), c.length);
        // The query's result type is the one learnt.
        EXPECT_EQ(dynamic_cast<SqliteExpressionField*>(field.get())->valueType(), c.type);
    }

    ComPtr<IQETable> empty;
    ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"untouched", u"", 1, 0, empty.out()), S_OK);
    // The same form as stock + 1 above, which came out as a number. What differs is that this
    // table has no row to take a value from.
    ComPtr<IQEExpressionField> overNoRow = expression(u"untouched.x + 1", {empty.get()});
    ASSERT_EQ(overNoRow->validate(), S_OK) << ToUtf8(errorInfoText());
    EXPECT_EQ(expressionType(overNoRow.get()), valuetype::String);
}

TEST_F(SqliteExpressionFieldTest, ValidateKeepsATypeTheExpressionWasMadeWith)
{
    // The same text without a type is learnt as Number in the test above, so Currency here can
    // only come from the creation arguments.
    ComPtr<IQEExpressionField> field = expression(u"items.price * 2", {m_items.get()}, valuetype::Currency, 8);
    ASSERT_EQ(field->validate(), S_OK) << ToUtf8(errorInfoText());
    EXPECT_EQ(expressionType(field.get()), valuetype::Currency);
    EXPECT_EQ(expressionLength(field.get()), 8);
    // Validated again, it stays.
    ASSERT_EQ(field->validate(), S_OK);
    EXPECT_EQ(expressionType(field.get()), valuetype::Currency);
}

struct RefusedExpressionCase {
    std::u16string text;
    // False leaves the expression without any table, which is refused even though the column it
    // names exists.
    bool withTable;
    // A piece of the failure's text, the database's own where it has one.
    std::u16string says;
};

TEST_F(SqliteExpressionFieldTest, ValidateFailsWithTheReasonForWhatTheDatabaseCannotCompute)
{
    const RefusedExpressionCase cases[] = {
        {u"items.missing + 1", true, u"no such column"},
        {u"nosuch(items.price)", true, u"no such function"},
        {u"items.price +", true, u"syntax error"},
        {u"notes.body", true, u"no such column"},
        {u"items.price); DELETE FROM items; SELECT (1", true, u""},
        {u"items.price -- the rest", true, u""},
        {u"items.price", false, u"no table"},
    };
    for (const RefusedExpressionCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        ComPtr<IQEExpressionField> field = c.withTable ? expression(c.text, {m_items.get()}) : expression(c.text);
        ASSERT_TRUE(field);
        // Clears any error left by an earlier case, so the reason read below must come from this
        // validate call.
        SetErrorInfo(0, nullptr);
        EXPECT_TRUE(FAILED(field->validate()));
        const std::u16string reason = errorInfoText();
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason.find(c.says), std::u16string::npos) << ToUtf8(reason);
        // The expression stays as it was made, so it can be validated again later and still learn
        // a type.
        EXPECT_EQ(expressionType(field.get()), valuetype::Other) << "no type is learnt from a failure";
        EXPECT_EQ(expressionLength(field.get()), 0);
    }
    // One of the cases closes the parenthesis and carries a DELETE after it. Reading the file
    // directly shows that all three items are still there, so validating didn't run it.
    EXPECT_EQ(sqliteRows(path(), u"SELECT count(*) FROM items"), (Rows{{"3"}}));

    // An expression the engine made, over columns, has no connection to
    // ask.
    ComPtr<IQEField> ofTheEngine;
    // It offers the same interface as a connection's expression, so the query below succeeds; the
    // lack of a connection shows only when validate is called.
    ASSERT_EQ(m_engine->newExpressionField(u"items.price", 255, 0, 0, nullptr, ofTheEngine.out()), S_OK);
    auto checked = ComPtr<IQEExpressionField>::query(ofTheEngine.get(), IID_IQEExpressionField);
    ASSERT_TRUE(checked);
    EXPECT_TRUE(FAILED(checked->validate()));
}

TEST_F(SqliteExpressionFieldTest, ValidateOnAClosedDatabaseAsksForALogonAndLearnsNothing)
{
    ComPtr<IQEExpressionField> field = expression(u"items.price * 2", {m_items.get()});
    // The expression and its table were made while the connection was open and outlive the
    // disconnect. After connecting again the same objects work, with nothing added anew.
    ASSERT_EQ(m_connection->disconnect(), S_OK);
    EXPECT_EQ(field->validate(), QE_E_LOGON_REQUIRED);
    EXPECT_FALSE(errorInfoText().empty());
    EXPECT_EQ(expressionType(field.get()), valuetype::Other);
    ASSERT_EQ(m_connection->connect(QEConnectNormal), S_OK);
    ASSERT_EQ(field->validate(), S_OK) << ToUtf8(errorInfoText());
    EXPECT_EQ(expressionType(field.get()), valuetype::Number);
}

TEST_F(SqliteExpressionFieldTest, AnExpressionAloneIsSelectedOverItsOwnTable)
{
    ComPtr<IQEExpressionField> field = expression(u"upper(notes.body) || '/' || notes.item_id", {m_notes.get()});
    ASSERT_EQ(field->validate(), S_OK) << ToUtf8(errorInfoText());
    addResult(field.get());
    // The text goes into the query unchanged, in parentheses so that operators around it can't
    // regroup it. No column is selected, so the FROM clause can come only from the expression's
    // own table.
    EXPECT_EQ(sql(), u"SELECT (upper(notes.body) || '/' || notes.item_id) FROM \"notes\" AS \"notes\"");
    const Rows rows = run();
    EXPECT_EQ(rows, (Rows{{"WARM LIGHT/1"}, {"OAK/3"}, {"PADDED/3"}, {"ORPHAN/9"}}));
    // SQLite's own answer, read from the file without the engine, confirms the literal rows above.
    // The expected order is that of the row ids, in which SQLite scans a plain table.
    EXPECT_EQ(rows, sqliteRows(path(), u"SELECT upper(body) || '/' || item_id FROM notes ORDER BY rowid"));
}

TEST_F(SqliteExpressionFieldTest, AnExpressionsTableJoinsTheTablesOfTheOtherFields)
{
    // Linked: the link joins the expression's table to the column's.
    ComPtr<IQEExpressionField> body = expression(u"notes.body", {m_notes.get()});
    addResult(fieldOf(m_items.get(), u"name").get());
    addResult(body.get());
    ComPtr<IQELink> link;
    m_engine->newLink(link.out());
    // The link names columns, not tables: from the item's id to the note's item_id. The expression
    // is joined because its table, notes, is the one at the far end.
    link->setFromField(fieldOf(m_items.get(), u"id").get());
    link->setToField(fieldOf(m_notes.get(), u"item_id").get());
    link->setLinkType(QELinkInner);
    ComPtr<IQECollection> links;
    m_query->getLinks(links.out());
    ASSERT_EQ(links->add(link.get()), S_OK);
    const std::u16string linked = sql();
    EXPECT_NE(linked.find(u"FROM \"items\" AS \"items\" INNER JOIN \"notes\" AS \"notes\" ON"), std::u16string::npos)
        << ToUtf8(linked);
    // An inner join drops both unmatched sides: desk, which has no note, and the orphan note,
    // whose item 9 is missing.
    const Rows expected{{"lamp", "warm light"}, {"chair", "oak"}, {"chair", "padded"}};
    EXPECT_EQ(sortedRows(run()), sortedRows(expected));
    EXPECT_EQ(sortedRows(sqliteRows(path(), u"SELECT items.name, notes.body FROM items JOIN notes ON items.id = "
                                            u"notes.item_id")),
        sortedRows(expected));

    // Unlinked: every item with every note.
    ASSERT_EQ(links->clear(), S_OK);
    EXPECT_NE(sql().find(u"CROSS JOIN \"notes\" AS \"notes\""), std::u16string::npos) << ToUtf8(sql());
    const Rows crossed = run();
    // 3 items times 4 notes; with no link between them, desk and the orphan note are back in the
    // result.
    EXPECT_EQ(crossed.size(), 12u);
    EXPECT_EQ(sortedRows(crossed), sortedRows(sqliteRows(path(), u"SELECT items.name, notes.body FROM items, notes")));
}

TEST_F(SqliteExpressionFieldTest, ATableTheQueryHasAlreadyIsNamedOnce)
{
    ComPtr<IQEExpressionField> value = expression(u"items.price * items.stock", {m_items.get()});
    // The learnt type has the rowset read numbers.
    ASSERT_EQ(value->validate(), S_OK) << ToUtf8(errorInfoText());
    addResult(fieldOf(m_items.get(), u"name").get());
    addResult(value.get());
    // The sort column isn't selected, yet it fixes the row order, which is why the rows below are
    // compared without sorting.
    addSort(m_items.get(), u"id");
    EXPECT_EQ(sql(), u"SELECT \"items\".\"name\", (items.price * items.stock) FROM \"items\" AS \"items\" ORDER BY "
                     u"\"items\".\"id\"");
    // Worked from the data: 12.5 * 4 = 50, 80 * 1 = 80 and 35.25 * 0 = 0. Whole results come out
    // without a decimal part.
    EXPECT_EQ(run(), (Rows{{"lamp", "50"}, {"desk", "80"}, {"chair", "0"}}));
}

TEST_F(SqliteExpressionFieldTest, AnExpressionsTableUnderTheAliasOfAnotherTableIsRefused)
{
    ComPtr<IQETable> notesAsItems;
    // The connection allows two tables to answer to the same alias; the clash matters only once a
    // single query uses both.
    ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"notes", u"items", 1, 0, notesAsItems.out()), S_OK);
    ComPtr<IQEExpressionField> body = expression(u"items.body", {notesAsItems.get()});
    addResult(fieldOf(m_items.get(), u"name").get());
    addResult(body.get());
    BSTR text = nullptr;
    // Within the query, items would mean two different tables, and the expression's text can't be
    // rewritten to tell them apart, so the query is refused instead of choosing one.
    EXPECT_EQ(m_query->getSqlText(-1, &text), E_INVALIDARG);
    EXPECT_NE(errorInfoText().find(u"alias"), std::u16string::npos);
    ComPtr<IQERowset> rowset;
    // Opening fails with the same code as asking for the text, and no rowset is handed out.
    EXPECT_EQ(m_query->open(4, rowset.out()), E_INVALIDARG);
    EXPECT_FALSE(rowset);
}

} // namespace
