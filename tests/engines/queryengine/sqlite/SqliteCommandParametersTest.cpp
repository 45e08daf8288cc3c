// The parameters of a SQLite command table: found in the command's text,
// bound (never spliced into the text) when a query reads the table, a
// range binding its two ends.
#include "engines/queryengine/sqlite/SqliteParameter.h"

#include "engines/queryengine/IQEParameterObjects.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "engines/queryengine/sqlite/SqliteQuery.h"
#include "platform/com/OleDates.h"
#include "platform/com/SafeArray.h"
#include "tests/engines/queryengine/VariantValues.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sqlitetest;

namespace {

// Each case lists its names in the order the markers first appear in the text, so `?2` before `?1`
// gives Parameter2 first.
TEST(SqliteCommandMarkers, EachMarkerNamesItsParameterOutsideQuotesAndComments)
{
    // `names` and `ranges` run in parallel with one entry for each distinct parameter, while
    // `markers` counts the places in the text: `?2`, `?1`, `?2` makes two names and three markers.
    struct Case {
        const char16_t* command;
        std::vector<std::u16string> names;
        std::vector<bool> ranges;
        size_t markers;
    };
    // A name keeps its first spelling and matches without regard to case, so `:Who` and `:who` are
    // one parameter. Span stands once after BETWEEN and once after an equals sign, and so takes no
    // range; where its only marker follows BETWEEN it does, whatever the case of the keyword or
    // the line break between them. Doubled quotes stay inside their string, and the colons of
    // `x::text` and `z:w` mark nothing.
    const Case cases[] = {
        {u"SELECT 1 WHERE a = ? AND b = ?", {u"Parameter1", u"Parameter2"}, {false, false}, 2},
        {u"SELECT 1 WHERE a = ?2 OR b = ?1 OR c = ?2", {u"Parameter2", u"Parameter1"}, {false, false}, 3},
        {u"SELECT 1 WHERE a = :Who OR b = :who", {u"Who"}, {false}, 2},
        {u"SELECT '?', \"@x\", [:y] -- :z ?\n WHERE c = @city /* $no */", {u"city"}, {false}, 1},
        {u"SELECT 1 WHERE a BETWEEN {?Span} AND b = $Span", {u"Span"}, {false}, 2},
        {u"SELECT 1 WHERE a between\n {?Span}", {u"Span"}, {true}, 1},
        {u"SELECT 1 WHERE a = 'it''s ?'", {}, {}, 0},
        {u"SELECT x::text WHERE y=z:w", {}, {}, 0},
    };
    for (const Case& test : cases) {
        const SqliteCommandMarkers found = FindCommandMarkers(test.command);
        EXPECT_EQ(found.names, test.names) << ToUtf8(test.command);
        EXPECT_EQ(found.takesRange, test.ranges) << ToUtf8(test.command);
        EXPECT_EQ(found.markers.size(), test.markers) << ToUtf8(test.command);
    }
    // A range marker turns into two NULLs joined by AND, since BETWEEN needs both ends to parse; a
    // marker for one value turns into a single NULL.
    EXPECT_EQ(DescribedCommand(u"SELECT 1 WHERE a BETWEEN :r AND b = ?"),
        u"SELECT 1 WHERE a BETWEEN NULL AND NULL AND b = NULL");
}

// A VT_ARRAY | VT_VARIANT of `values`.
struct ValueArray {
    // SafeArrayPutElement copies each element, so the caller still owns `values` and clears them
    // itself; clearing `array` in the destructor frees the copies with the array.
    explicit ValueArray(const std::vector<VARIANT>& values)
    {
        VariantInit(&array);
        array.vt = VT_ARRAY | VT_VARIANT;
        array.parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
        for (LONG index = 0; index < static_cast<LONG>(values.size()); ++index)
            SafeArrayPutElement(array.parray, &index, &values[static_cast<size_t>(index)]);
    }
    ~ValueArray() { VariantClear(&array); }
    VARIANT array;
};

// A range object from `lower` to `upper` (VT_EMPTY: open), its lower end
// included as asked.
VARIANT range(const VARIANT& lower, const VARIANT& upper, bool lowerIncluded = true)
{
    ComPtr<IQEParameterRange> made;
    EXPECT_EQ(CreateQueryEngineObject(CLSID_QEParameterRange, IID_IQEParameterRange,
                  reinterpret_cast<void**>(made.out())),
        S_OK);
    made->setLowerBound(lower);
    made->setLowerIncluded(lowerIncluded ? VARIANT_TRUE : VARIANT_FALSE);
    made->setUpperBound(upper);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    // The reference goes into the VARIANT, so whoever receives the value must clear it, as the
    // tests below do.
    value.pdispVal = made.handOut();
    return value;
}

// Holds a fresh engine, a connection to the sample database and one command table for each test. A
// test sets the command's text first, since that text decides the parameters, then gives values
// with give() and reads the outcome through orderIds().
class SqliteCommandParameters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // range() creates its object by class id, so the parameter classes are registered before a
        // test body can call it.
        RegisterQEParameterClasses();
        m_connection = connectTo(m_engine.get(), sampleDatabase());
        ASSERT_EQ(m_connection->addTable(u"c", nullptr, u"c", u"Picked", 7, 0, m_command.out()), S_OK);
    }
    // The order ids the query over the command's "order_id" reads; with
    // `given`, a value the query gives the command's first parameter.
    Rows orderIds(HRESULT* opened = nullptr, const VARIANT* given = nullptr)
    {
        // A new query for each call keeps a value given to one query from reaching the next.
        ComPtr<IQEQuery> query;
        m_engine->newQuery(query.out());
        if (given) {
            ComPtr<IQECollection> parameters;
            EXPECT_EQ(query->getParameters(parameters.out()), S_OK);
            // The value goes into the query's own collection and not into the command table's, so
            // the table's values stay as give() left them.
            EXPECT_EQ(parameters->setItemValue(firstParameter().get(), *given), S_OK);
        }
        ComPtr<IQECollection> results;
        query->getResultFields(results.out());
        // The result field is what makes the query read the command table at all.
        results->add(fieldOf(m_command.get(), u"order_id").get());
        ComPtr<IQERowset> rowset;
        const HRESULT result = query->open(4, rowset.out());
        if (opened)
            *opened = result;
        // A failed open and an empty result both come back as no rows; a caller that must tell
        // them apart passes `opened`.
        return rowset ? engineRows(rowset.get()) : Rows();
    }
    // Values go by position, one for each parameter in the order parameterNames() lists them. The
    // array is destroyed on return, before a query runs, so the table has to keep what it needs of
    // it.
    HRESULT give(const std::vector<VARIANT>& values)
    {
        ValueArray array(values);
        return m_command->setParameterValues(array.array, nullptr, nullptr, nullptr, nullptr);
    }
    // Fetched anew on each call, because the parameters follow from the command text, which the
    // test sets after SetUp.
    ComPtr<IDispatch> firstParameter()
    {
        ComPtr<IQECollection> parameters;
        EXPECT_EQ(m_command->getParameters(parameters.out()), S_OK);
        VARIANT first = number(0);
        ComPtr<IDispatch> item;
        EXPECT_EQ(parameters->getItem(first, item.out()), S_OK);
        return item;
    }
    std::vector<std::u16string> parameterNames()
    {
        ComPtr<IQECollection> parameters;
        EXPECT_EQ(m_command->getParameters(parameters.out()), S_OK);
        LONG count = 0;
        parameters->getCount(&count);
        std::vector<std::u16string> names;
        for (LONG index = 0; index < count; ++index) {
            VARIANT key = number(index);
            ComPtr<IDispatch> item;
            parameters->getItem(key, item.out());
            auto field = ComPtr<IQEFieldBase>::query(item.get(), IID_IQEFieldBase);
            BSTR name = nullptr;
            field->getName(&name);
            // The name is copied by its stored length before the BSTR is freed.
            names.emplace_back(name, SysStringLen(name));
            SysFreeString(name);
        }
        return names;
    }

    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_command;
};

TEST_F(SqliteCommandParameters, ValuesReachTheQueryAndSelectItsRows)
{
    ASSERT_EQ(m_command->setCommandText(
                  u"SELECT order_id FROM orders WHERE customer_id = :customer AND employee_id <> :employee"),
        S_OK);
    EXPECT_EQ(parameterNames(), (std::vector<std::u16string>{u"customer", u"employee"}));
    ASSERT_EQ(give({number(5), number(3)}), S_OK);
    const Rows rows = orderIds();
    // Two empty results would also be equal, so the comparison that follows proves something only
    // when rows came back.
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(rows, sqliteRows(sampleDatabase(), u"SELECT order_id FROM orders WHERE customer_id = 5 "
                                                 u"AND employee_id <> 3"));
    ASSERT_EQ(give({number(6), number(3)}), S_OK);
    EXPECT_EQ(orderIds(), sqliteRows(sampleDatabase(), u"SELECT order_id FROM orders WHERE customer_id = 6 "
                                                       u"AND employee_id <> 3"))
        << "new values, new rows";
    VARIANT none;
    VariantInit(&none);
    none.vt = VT_NULL;
    // `customer_id = NULL` is never true in SQL, so the null value selects no order.
    ASSERT_EQ(give({none, number(3)}), S_OK);
    EXPECT_TRUE(orderIds().empty()) << "a null value is SQL's NULL";
}

TEST_F(SqliteCommandParameters, AQuerysOwnValueTakesThePlaceOfTheTablesForItsReadingOnly)
{
    ASSERT_EQ(m_command->setCommandText(u"SELECT order_id FROM orders WHERE customer_id = :customer"), S_OK);
    const Rows fifth = sqliteRows(sampleDatabase(), u"SELECT order_id FROM orders WHERE customer_id = 5");
    const Rows sixth = sqliteRows(sampleDatabase(), u"SELECT order_id FROM orders WHERE customer_id = 6");
    // The later checks tell whose value was used by the rows alone, so the two customers must have
    // different orders.
    ASSERT_NE(fifth, sixth);
    ASSERT_EQ(give({number(5)}), S_OK);
    const VARIANT six = number(6);
    EXPECT_EQ(orderIds(nullptr, &six), sixth);
    EXPECT_EQ(orderIds(), fifth) << "the table keeps its own value";
    VARIANT empty;
    VariantInit(&empty);
    EXPECT_EQ(orderIds(nullptr, &empty), fifth) << "an empty value gives none";

    // Only this engine's parameters take values.
    ComPtr<IQEQuery> query;
    m_engine->newQuery(query.out());
    ComPtr<IQECollection> parameters;
    ASSERT_EQ(query->getParameters(parameters.out()), S_OK);
    // A table and a null are refused before anything is stored, which the count of 0 below
    // confirms.
    EXPECT_EQ(parameters->setItemValue(m_command.get(), six), E_INVALIDARG);
    EXPECT_EQ(parameters->setItemValue(nullptr, six), E_INVALIDARG);
    LONG count = -1;
    ASSERT_EQ(parameters->getCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(parameters->setItemValue(firstParameter().get(), six), S_OK);
    // The parameter is fetched again here, yet its entry is found and replaced instead of a second
    // one being added.
    ASSERT_EQ(parameters->setItemValue(firstParameter().get(), number(7)), S_OK);
    ASSERT_EQ(parameters->getCount(&count), S_OK);
    EXPECT_EQ(count, 1) << "a parameter given twice is listed once";
}

TEST_F(SqliteCommandParameters, ARangeBindsItsTwoEnds)
{
    // Rows are compared in order, so the command sorts them itself.
    ASSERT_EQ(m_command->setCommandText(u"SELECT order_id FROM orders WHERE order_id BETWEEN {?Ids} ORDER BY 1"),
        S_OK);
    ComPtr<IQECollection> parameters;
    m_command->getParameters(parameters.out());
    VARIANT first = number(0);
    ComPtr<IDispatch> item;
    parameters->getItem(first, item.out());
    auto parameter = ComPtr<IQEParameter>::query(item.get(), IID_IQEParameter);
    VARIANT_BOOL ranges = VARIANT_FALSE;
    parameter->allowsRange(&ranges);
    EXPECT_EQ(ranges, VARIANT_TRUE);

    VARIANT span = range(number(10), number(14));
    ASSERT_EQ(give({span}), S_OK);
    // The range is released before the query runs, so the table must hold on to it by itself.
    VariantClear(&span);
    EXPECT_EQ(orderIds(), (Rows{{"10"}, {"11"}, {"12"}, {"13"}, {"14"}}));
    // A single 7 is bound to both ends, giving BETWEEN 7 AND 7.
    ASSERT_EQ(give({number(7)}), S_OK);
    EXPECT_EQ(orderIds(), (Rows{{"7"}})) << "one value is the range from it to it";
}

TEST_F(SqliteCommandParameters, ValuesOfAnotherFormAreRefused)
{
    // The first parameter takes one value and the second a range, so each kind can be offered in
    // the wrong place.
    ASSERT_EQ(m_command->setCommandText(u"SELECT order_id FROM orders WHERE order_id = ? OR order_id BETWEEN :r ORDER BY 1"),
        S_OK);
    VARIANT open;
    VariantInit(&open);
    VARIANT openRange = range(number(1), open);
    VARIANT excluding = range(number(1), number(3), false);
    VARIANT closed = range(number(1), number(3));
    struct Case {
        const char* what;
        std::vector<VARIANT> values;
    };
    // Each case breaks one rule and keeps the others: the count, the kind at a position, a closed
    // upper end, an included lower end.
    const Case cases[] = {
        {"one value too few", {number(1)}},
        {"a range for a parameter of one value", {closed, number(1)}},
        {"an open range", {number(1), openRange}},
        {"a range without its lower end", {number(1), excluding}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(give(test.values), E_INVALIDARG) << test.what;
    // None of the refused calls may have left values behind, so opening the query still fails.
    HRESULT opened = S_OK;
    EXPECT_TRUE(orderIds(&opened).empty());
    EXPECT_EQ(opened, E_INVALIDARG) << "a parameter without a value cannot be read";
    EXPECT_EQ(give({number(2), closed}), S_OK);
    // Order 2 from the first condition lies within 1 to 3 as well, and is returned once.
    EXPECT_EQ(orderIds(&opened), (Rows{{"1"}, {"2"}, {"3"}}));
    for (VARIANT* value : {&openRange, &excluding, &closed})
        VariantClear(value);
}

TEST_F(SqliteCommandParameters, ADateOutsideTheRepresentableDaysCannotBeBound)
{
    // The second condition would return order 1 if a bad date were quietly bound as NULL, so an
    // empty result shows that the open was refused.
    ASSERT_EQ(m_command->setCommandText(u"SELECT order_id FROM orders WHERE order_date = ? OR order_id = 1"), S_OK);
    // The two limits are themselves outside the allowed days; the valid dates lie strictly between
    // them.
    for (const double date : {OleDateLowerLimit, OleDateUpperLimit, 1e300, -1e300, std::nan("")}) {
        SCOPED_TRACE(date);
        VARIANT day;
        VariantInit(&day);
        day.vt = VT_DATE;
        day.date = date;
        // The table accepts the date; it is refused only when the query opens and has to bind it.
        ASSERT_EQ(give({day}), S_OK);
        HRESULT opened = S_OK;
        EXPECT_TRUE(orderIds(&opened).empty());
        EXPECT_EQ(opened, E_INVALIDARG);
    }
    VARIANT representable;
    VariantInit(&representable);
    representable.vt = VT_DATE;
    // Half a day below the upper limit can be bound. No order has that date, so order 1 comes back
    // through the second condition alone.
    representable.date = OleDateUpperLimit - 0.5;
    ASSERT_EQ(give({representable}), S_OK);
    EXPECT_EQ(orderIds(), (Rows{{"1"}}));
}

} // namespace
