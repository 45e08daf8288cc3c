// The descriptor texts of an older report's tables and indexes, which the
// file-based drivers take as a table's definition, and the logon setters.
#include "database/legacy/LegacyModelTexts.h"

#include "foundation/errors/StatusCodes.h"

#include <gtest/gtest.h>

namespace {

// Sets just the name, type and length. What is left at its default shows in the descriptor as an
// empty description and zeros, which the expected texts rely on. The length is written out as
// given, without doubling.
LegacyField stringField(const char16_t* name, uint16_t length)
{
    LegacyField field;
    field.name = name;
    field.valueType = 11;
    field.length = length;
    return field;
}

TEST(LegacyModelTexts, ATableDescriptorListsItsFields)
{
    LegacyTable orders;
    orders.kind = 1;
    orders.tableName = u"ORDERS";
    orders.fields = {stringField(u"NAME", 20)};
    CString text;
    ASSERT_EQ(DescribePreQETable(&orders, text), Status::Ok);
    EXPECT_EQ(text, CString(u"1;ORDERS;0;1;NAME;11;20;;0;0;0;0;0;0;0;0;0;0;0;0;0;0;"));
}

TEST(LegacyModelTexts, TableDescriptorCases)
{
    struct Case {
        const char* what;
        std::vector<LegacyField> fields;
        const char16_t* name;
        const char16_t* expected;
    };
    // Each stored word has its own value so that the order can be read from the result:
    // 1;2;7;3;4;5. The native type 7 goes between the third and fourth stored words, and four
    // zeros complete the ten values after the description.
    LegacyField numbered = stringField(u"B", 4);
    numbered.valueType = 6;
    numbered.storedWords = {9, 1, 2, 3, 4, 5};
    numbered.nativeType = 7;
    // In the last case the name a;b\c becomes a\;b\\c. The backslash is escaped as well as the
    // separator; otherwise a name ending in a backslash would swallow the separator after it. C++
    // literals double each backslash once more.
    const Case cases[] = {
        {"no fields: five zeros close it", {}, u"T", u"1;T;0;0;0;0;0;0;"},
        // Stored word 1 is never written; fields come in list order.
        {"two fields in list order", {numbered, stringField(u"A", 2)}, u"T",
            u"1;T;0;2;B;6;4;;1;2;7;3;4;5;0;0;0;0;A;11;2;;0;0;0;0;0;0;0;0;0;0;0;0;0;0;"},
        {"a separator in a name is escaped", {stringField(u"x;y", 2)}, u"a;b\\c",
            u"1;a\\;b\\\\c;0;1;x\\;y;11;2;;0;0;0;0;0;0;0;0;0;0;0;0;0;0;"},
    };
    for (const Case& one : cases) {
        // The kind is not set, yet each expected text begins with 1, so 1 is the default kind of a
        // new table.
        LegacyTable table;
        table.tableName = one.name;
        table.fields = one.fields;
        CString text;
        ASSERT_EQ(DescribePreQETable(&table, text), Status::Ok) << one.what;
        EXPECT_EQ(text, CString(one.expected)) << one.what;
    }
    // A null table is refused before anything is written, so the caller's text keeps its old
    // contents.
    CString untouched(u"kept");
    EXPECT_EQ(DescribePreQETable(nullptr, untouched), Status::NotSupported);
    EXPECT_EQ(untouched, CString(u"kept"));
}

CString zeros(int count)
{
    CString text;
    for (int index = 0; index < count; ++index)
        text += u"0;";
    return text;
}

TEST(LegacyModelTexts, IndexDescriptors)
{
    LegacyIndex keyed;
    keyed.number = 4;
    keyed.keyFields = {3, 5};
    // Must not appear in the result. When an index has key fields, their count and numbers are
    // written (2;3;5) and the place of the expression stays empty.
    keyed.expression = u"ignored";
    CString text;
    DescribePreQEIndex(keyed, text);
    EXPECT_EQ(text, CString(u"4;2;3;5;;0;1;1;1;;;1;1;"));

    LegacyIndex expression;
    expression.number = 1;
    expression.expression = u"{t.a};x";
    expression.expressionWord = 2;
    // The default for this flag is 1, as the keyed index shows. Setting it to 0 makes its place
    // visible: in 2;1;0;1; the 2 is expressionWord and the 0 is this flag.
    expression.firstFlag = 0;
    expression.firstText = u"first";
    // The second text has a place in the descriptor, right after "first", but that place is left
    // empty whatever the index holds.
    expression.secondText = u"not written";
    text = CString();
    DescribePreQEIndex(expression, text);
    EXPECT_EQ(text, CString(u"1;0;{t.a}\\;x;2;1;0;1;first;;1;1;"));

    CString none;
    ASSERT_EQ(DescribePreQEIndexes({}, none), Status::Ok);
    CString expected(u"0;");
    // The block of 257 zeros has a fixed size. It is the same after no index and after one index,
    // so it does not shrink as indexes are added.
    expected += zeros(257);
    EXPECT_EQ(none, expected);

    CString one;
    ASSERT_EQ(DescribePreQEIndexes({keyed}, one), Status::Ok);
    expected = CString(u"1;4;2;3;5;;0;1;1;1;;;1;1;");
    expected += zeros(257);
    EXPECT_EQ(one, expected);
}

TEST(LegacyModelTexts, LogonSettersAndDriverText)
{
    LegacyLogon logon;
    EXPECT_TRUE(logon.getServerName().IsEmpty());
    // The words "lmwnull" and "NULL" stand for a missing value and are stored as empty texts, not
    // as names.
    logon.setServerInfo(u"ODBC - Sales", u"Sales", u"lmwnull", u"NULL");
    EXPECT_EQ(logon.getServerType(), CString(u"ODBC - Sales"));
    EXPECT_EQ(logon.getServerName(), CString(u"Sales"));
    EXPECT_TRUE(logon.server.databaseName.IsEmpty());
    EXPECT_TRUE(logon.server.userId.IsEmpty());

    logon.setConnectionText(u"DSN=x", true);
    ASSERT_TRUE(logon.block);
    // The text is stored with its terminator: 5 characters and a zero, 6 units of 2 bytes each,
    // make 12. The narrow form below takes 6 bytes.
    EXPECT_EQ(logon.block->data.size(), 12u);
    EXPECT_EQ(logon.textIsWide, 1);
    EXPECT_EQ(logon.block->hasText, 1);
    logon.setConnectionText(u"DSN=x", false);
    EXPECT_EQ(logon.block->data, (std::vector<uint8_t>{'D', 'S', 'N', '=', 'x', 0}));
    EXPECT_EQ(logon.textIsWide, 0);
    // The argument points at the logon's own block. The setter has to cope with that: clearing the
    // old block before copying would lose the data.
    logon.setConnectionBlock(&*logon.block);
    ASSERT_TRUE(logon.block);
    EXPECT_EQ(logon.block->data.size(), 6u);
    logon.setConnectionBlock(nullptr);
    EXPECT_FALSE(logon.block);

    LegacyTable table;
    CString text(u"before");
    table.getDriverText(text);
    EXPECT_EQ(text, CString(u"before"));
    // The record claims 3 bytes but holds only 2, so it is passed over and the text keeps what it
    // had, just as when there is no record.
    table.driverRecord = PreQEDriverRecord{3, {'S', 0}};
    table.getDriverText(text);
    EXPECT_EQ(text, CString(u"before"));
    // The length is right this time. The text ends at the first zero, so the 'x' behind it is left
    // out.
    table.driverRecord = PreQEDriverRecord{5, {'S', 'Q', 'L', 0, 'x'}};
    table.getDriverText(text);
    EXPECT_EQ(text, CString(u"SQL"));
    table.dropDriverRecord();
    EXPECT_FALSE(table.driverRecord);
}

TEST(LegacyModelTexts, FindOrAddKeepsBlocksOfValueOneApart)
{
    PreQEDatabase database;
    const LegacyServerInfo server{u"ODBC - A", u"A", u"", u"u"};
    EXPECT_EQ(FindOrAddPreQELogon(database, server, nullptr, u"QDSODBC.DLL"), 0);
    database.logons[0].block = PreQEConnectionBlock{0, {'a'}, 1};
    const PreQEConnectionBlock same{0, {'a'}, 1};
    const PreQEConnectionBlock other{0, {'b'}, 1};
    const PreQEConnectionBlock otherValueZero{0, {'b'}, 0};
    EXPECT_EQ(FindOrAddPreQELogon(database, server, &same, u"QDSODBC.DLL"), 0);
    // The bytes differ, but this block has the value 0, so the server texts alone decide and logon
    // 0 is found. The next call has the same bytes with the value 1 and gets a logon of its own.
    EXPECT_EQ(FindOrAddPreQELogon(database, server, &otherValueZero, u"QDSODBC.DLL"), 0);
    EXPECT_EQ(FindOrAddPreQELogon(database, server, &other, u"QDSODBC.DLL"), 1);
    ASSERT_EQ(database.logons.size(), 2u);
    EXPECT_EQ(database.logons[1].block->data, (std::vector<uint8_t>{'b'}));
    EXPECT_EQ(AddPreQELogon(database, u"ODBC - A", u"A", u"", u"v", nullptr, u"x"), 2);
}

} // namespace
