// The record set a host fills: columns first, then rows whose values take
// their column's type; whatever does not fit is refused with 31853.
#include "database/datasets/DBRecordSet.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

// The value lies inside the VARIANT itself, so unlike text() nothing has to be freed afterwards.
VARIANT integer(LONG value)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_I4;
    made.lVal = value;
    return made;
}

// Owns its BSTR; clear it with VariantClear.
VARIANT text(const char16_t* value)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_BSTR;
    made.bstrVal = SysAllocString(value);
    return made;
}

// VariantInit leaves VT_EMPTY, which is a different type from VT_NULL, so the type has to be set
// by hand.
VARIANT null()
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_NULL;
    return made;
}

// Each test gets its own empty set, with limits small enough to reach in a few calls: three
// columns and two rows.
class RecordSetFilling : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_set = ComPtr<DBRecordSet>::adopt(DBRecordSet::create({3, 2, 8}));
        // A fatal failure here keeps the test body from running, so the tests can use m_set
        // without checking it.
        ASSERT_TRUE(m_set);
    }
    // Many tests end on a refused call; its error must not still be current when the next test
    // starts.
    void TearDown() override { ClearCurrentError(); }
    // Declared before m_set and so destroyed after it: the record set is released while the module
    // still exists.
    TestModule m_module;
    ComPtr<DBRecordSet> m_set;
};

TEST_F(RecordSetFilling, ColumnsThatCannotBeAreRefused)
{
    // Gives "ID" a name to clash with, and leaves two of the three places free so that the column
    // limit cannot be what refuses the cases below.
    ASSERT_EQ(m_set->addColumn(u"Id", 4), 0u);
    struct Case {
        const char16_t* name;
        int32_t type;
        int32_t length;
        const char* why;
    };
    const Case refused[] = {
        {u"", 4, 0, "no name"},
        {u"ID", 4, 0, "a name in use, ignoring case"},
        {u"TooLongName", 11, 10, "a name past the limit"},
        {u"Memo", 12, 0, "the transient memo is no column type"},
        {u"Odd", 16, 0, "no such type"},
        {u"Odd", -1, 0, "no such type"},
        {u"Negative", 11, -1, "a negative length"},
        {u"Huge", 11, 70000, "a text longer than any"},
    };
    for (const Case& column : refused) {
        EXPECT_EQ(m_set->addColumn(column.name, column.type, column.length), Status::InvalidArgument) << column.why;
        ClearCurrentError();
    }
    // Had the eight refusals used up places, these two would not fit: one column before the loop
    // and two here make exactly three.
    ASSERT_EQ(m_set->addColumn(u"Name", 11, 5), 0u);
    ASSERT_EQ(m_set->addColumn(u"Added", 9), 0u);
    // Type 4 was accepted for "Id" and the name is new, so only the count can be the reason.
    EXPECT_EQ(m_set->addColumn(u"Fourth", 4), Status::InvalidArgument) << "past the column limit";
    EXPECT_EQ(m_set->getColumnCount(), 3u);
}

TEST_F(RecordSetFilling, ValuesTakeTheirColumnsType)
{
    ASSERT_EQ(m_set->addColumn(u"Id", 4), 0u);
    ASSERT_EQ(m_set->addColumn(u"Name", 11, 5), 0u);
    // Each value has the other column's type, so both must be converted: the text "42" to a number
    // and the number 7 to a text.
    VARIANT first[] = {text(u"42"), integer(7)};
    ASSERT_EQ(m_set->addRow({first[0], first[1]}), 0u);
    VARIANT second[] = {null(), null()};
    ASSERT_EQ(m_set->addRow({second[0], second[1]}), 0u);
    for (VARIANT& value : first)
        VariantClear(&value);

    VARIANT value;
    ASSERT_EQ(m_set->getValue(0, 0, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 42);
    ASSERT_EQ(m_set->getValue(0, 1, &value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(value.bstrVal), u"7");
    // Frees the BSTR before the variable is filled again; the number read before it held nothing
    // to free.
    VariantClear(&value);
    ASSERT_EQ(m_set->getValue(1, 1, &value), S_OK);
    EXPECT_EQ(value.vt, VT_NULL);
    // Indexes count from zero, so with two rows and two columns (1, 1) is the last valid pair.
    EXPECT_EQ(m_set->getValue(2, 0, &value), DISP_E_BADINDEX);
    EXPECT_EQ(m_set->getValue(0, 2, &value), DISP_E_BADINDEX);
    EXPECT_EQ(m_set->getValue(-1, 0, &value), DISP_E_BADINDEX);

    LONG count = 0;
    ASSERT_EQ(m_set->getRowCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    BSTR name = nullptr;
    LONG type = 0;
    LONG length = 0;
    ASSERT_EQ(m_set->getColumn(1, &name, &type, &length), S_OK);
    EXPECT_EQ(std::u16string(name), u"Name");
    EXPECT_EQ(type, 11);
    EXPECT_EQ(length, 5);
    // The name comes back as a BSTR that the caller has to free.
    SysFreeString(name);
    EXPECT_EQ(m_set->getColumn(2, &name, &type, &length), DISP_E_BADINDEX);
}

TEST_F(RecordSetFilling, RowsThatDoNotFitAreRefusedWhole)
{
    ASSERT_EQ(m_set->addColumn(u"Id", 4), 0u);
    ASSERT_EQ(m_set->addColumn(u"Name", 11, 5), 0u);
    VARIANT word = text(u"seven");
    VARIANT longer = text(u"sixsix");
    VARIANT number = integer(1);
    struct Case {
        // Copying a VARIANT copies only its BSTR pointer, so these vectors own nothing; word and
        // longer are cleared once, at the end of the test.
        std::vector<VARIANT> values;
        const char* why;
    };
    // "seven" has exactly the five characters that Name allows, so {word, word} fails on the Id
    // column alone; "sixsix" is one character too long.
    const Case refused[] = {
        {{number}, "too few values"},
        {{number, word, number}, "too many values"},
        {{word, word}, "a text that is no number"},
        {{number, longer}, "a text longer than its column"},
    };
    for (const Case& row : refused) {
        EXPECT_EQ(m_set->addRow(row.values), Status::InvalidArgument) << row.why;
        ClearCurrentError();
    }
    // Nothing is left of a refused row, not even of {number, longer}, whose first value would have
    // fitted.
    EXPECT_EQ(m_set->getRowCount(), 0u);
    ASSERT_EQ(m_set->addRow({number, word}), 0u);
    // Only two of the three columns are in use, so it is the existing row that refuses this one.
    EXPECT_EQ(m_set->addColumn(u"Late", 4), Status::InvalidArgument) << "no column once rows exist";
    ClearCurrentError();
    ASSERT_EQ(m_set->addRow({number, word}), 0u);
    EXPECT_EQ(m_set->addRow({number, word}), Status::InvalidArgument) << "past the row limit";
    EXPECT_EQ(m_set->getRowCount(), 2u);
    VariantClear(&word);
    VariantClear(&longer);
}

TEST_F(RecordSetFilling, ARecordSetWithoutColumnsTakesNoRow)
{
    // An empty row has as many values as the set has columns, none, so comparing the counts would
    // not refuse it.
    EXPECT_EQ(m_set->addRow({}), Status::InvalidArgument);
    EXPECT_EQ(m_set->getRowCount(), 0u);
}

} // namespace
