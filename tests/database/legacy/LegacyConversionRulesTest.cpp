// The per-entry decisions of the conversion of older database information:
// link kinds and join kinds, table kinds from SQL text, aliases, name
// clean-up and the old driver libraries' names and families.
#include "database/legacy/LegacyConversionRules.h"

#include "engines/queryengine/IQELink.h"

#include <gtest/gtest.h>

namespace {

// The kind word picks the join type and the operator together, so each row pins a pair. Kinds 4
// and 6 give the same one, left outer with equal. Words outside 3 to 11, such as 0, 2, 12 and
// 0xFFFF, come back as an inner equal link instead of failing.
TEST(LegacyConversionRules, LinkKindsGiveTheirLinkTypeAndOperator)
{
    struct Case {
        uint16_t kind;
        LONG linkType;
        LONG comparison;
    };
    const Case cases[] = {{3, QELinkInner, QELinkEqual}, {4, QELinkLeftOuter, QELinkEqual},
        {5, QELinkRightOuter, QELinkEqual}, {6, QELinkLeftOuter, QELinkEqual}, {7, QELinkInner, QELinkGreaterThan},
        {8, QELinkInner, QELinkLessThan}, {9, QELinkInner, QELinkGreaterOrEqual},
        {10, QELinkInner, QELinkLessOrEqual}, {11, QELinkInner, QELinkNotEqual}, {0, QELinkInner, QELinkEqual},
        {2, QELinkInner, QELinkEqual}, {12, QELinkInner, QELinkEqual}, {0xFFFF, QELinkInner, QELinkEqual}};
    for (const Case& c : cases) {
        const LegacyJoin join = LegacyLinkKindToJoin(c.kind);
        EXPECT_EQ(join.linkType, c.linkType) << "kind " << c.kind;
        EXPECT_EQ(join.comparison, c.comparison) << "kind " << c.kind;
    }
}

// The values do not rise with the join kind: 1 gives 256 and 2 gives 128, so shifting 64 by the
// kind would swap the two. Kind 3 gives 0.
TEST(LegacyConversionRules, JoinKindsOfFileDatabaseLinksGiveTheFurtherTypes)
{
    EXPECT_EQ(LegacyJoinKindToLinkType(0), 64);
    EXPECT_EQ(LegacyJoinKindToLinkType(1), 256);
    EXPECT_EQ(LegacyJoinKindToLinkType(2), 128);
    EXPECT_EQ(LegacyJoinKindToLinkType(3), 0);
}

TEST(LegacyConversionRules, TableKindsComeFromTheSqlText)
{
    struct Case {
        const char16_t* sql;
        uint16_t kindWord;
        LONG kind;
        const char16_t* name;
        const char16_t* command;
    };
    // The word SELECT counts in either case, but "selection" is still a table name. Text decides
    // before the kind word does. With empty text the given name is kept, and the word alone
    // chooses between 1 and 5.
    const Case cases[] = {
        {u"SELECT * FROM Orders", 1, 7, u"Query", u"SELECT * FROM Orders"},
        {u"select id from t", 1, 7, u"Query", u"select id from t"},
        {u"(C)SELECT 1", 1, 7, u"Query", u"SELECT 1"},
        {u"(O)Orders", 1, 1, u"Orders", u""},
        // "(o)" is no marker: the text is the table's name as it stands.
        {u"(o)Orders", 1, 1, u"(o)Orders", u""},
        {u"selection", 1, 1, u"selection", u""},
        {u"", 1, 1, u"Query", u""},
        {u"", 2, 5, u"Query", u""},
    };
    for (const Case& c : cases) {
        const LegacyTableShape shape = LegacyTableShapeOf(c.sql, u"Query", c.kindWord);
        EXPECT_EQ(shape.kind, c.kind) << CString(c.sql).ToUtf8();
        EXPECT_EQ(shape.name, CString(c.name)) << CString(c.sql).ToUtf8();
        EXPECT_EQ(shape.commandText, CString(c.command)) << CString(c.sql).ToUtf8();
    }
}

TEST(LegacyConversionRules, AliasesTakeTheLastPartOfTheName)
{
    struct Case {
        const char16_t* name;
        const char16_t* serverType;
        const char16_t* alias;
    };
    // The part after the last dot is the alias, without its backquotes, unless the dot belongs to
    // the name. That is so for the file extensions here, for Outlook and for "Local File System".
    // The last is matched by exact case: its lower-case spelling cuts "c.Readme" to "Readme".
    const Case cases[] = {
        {u"dbo.Customers", u"ODBC - Sales", u"Customers"},
        {u"sales.dbo.Orders", u"ODBC - Sales", u"Orders"},
        {u"orders.dbf", u"", u"orders.dbf"},
        {u"ORDERS.DBF", u"", u"ORDERS.DBF"},
        {u"data.csv", u"", u"data.csv"},
        {u"archive.db", u"", u"archive.db"},
        {u"`Sales Data`", u"", u"Sales Data"},
        {u"dbo.`Sales Data`", u"", u"Sales Data"},
        {u"Customers", u"ODBC - Sales", u"Customers"},
        {u"Inbox.Mail", u"Outlook", u"Inbox.Mail"},
        {u"c.Readme", u"Local File System", u"c.Readme"},
        {u"c.Readme", u"local file system", u"Readme"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LegacyTableAlias(c.name, c.serverType, false, CString()), CString(c.alias))
            << CString(c.name).ToUtf8();
    // With the flag set, the alias comes from the file path, less its folder and extension, and
    // the table's name plays no part.
    EXPECT_EQ(LegacyTableAlias(u"dbo.Customers", u"", true, u"C:\\data\\Sales.ttx"), CString(u"Sales"));
}

TEST(LegacyConversionRules, NamesLoseProcedureWrappersAndQuotes)
{
    struct Case {
        const char16_t* name;
        const char16_t* driver;
        const char16_t* cleaned;
    };
    // The wrapper is cut out where it stands, so what surrounds it survives:
    // "dbo.Proc(GetSales);1" becomes "dbo.GetSales;1". A quote at one end only is dropped too. For
    // the OLAP driver the quotes stay part of the name.
    const Case cases[] = {
        {u"Proc(GetSales)", u"lmdb_odbc.dll", u"GetSales"},
        {u"dbo.Proc(GetSales);1", u"lmdb_odbc.dll", u"dbo.GetSales;1"},
        {u"\"Order Lines\"", u"lmdb_odbc.dll", u"Order Lines"},
        {u"'Orders", u"lmdb_odbc.dll", u"Orders"},
        {u"`Sales`", u"lmdb_odbc.dll", u"Sales"},
        {u"\"Cube\"", u"LMDB_OLAP.DLL", u"\"Cube\""},
        {u"Orders", u"lmdb_odbc.dll", u"Orders"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanLegacyTableName(c.name, c.driver), CString(c.cleaned)) << CString(c.name).ToUtf8();
}

TEST(LegacyConversionRules, OldLibrariesNameTheirDrivers)
{
    struct Case {
        const char16_t* library;
        const char16_t* driver;
    };
    // Libraries without a name of their own get "lmdb_" and a "q2" prefix, with the rest in the
    // case it was written: "QDBBTRV.DLL" gives "lmdb_q2BBTRV.DLL". The "ir" of "q2irxbse.dll"
    // turns into "b". An empty result means that no driver is named.
    const Case cases[] = {
        {u"QDSODBC.DLL", u"odbc"},
        {u"q2sodbc.dll", u"odbc"},
        {u"qdssql.dll", u"odbc"},
        {u"qdsora7.dll", u"oracle"},
        {u"qdsoledb.dll", u"ado"},
        {u"q2srfcfa.dll", u"infoset"},
        {u"q2srfc.dll", u"opensql"},
        {u"q2sevta.dll", u""},
        {u"q2ssyb10.dll", u"lmdb_q2ssyb10.dll"},
        {u"QDBBTRV.DLL", u"lmdb_q2BBTRV.DLL"},
        {u"q2irxbse.dll", u"lmdb_q2bxbse.dll"},
        {u"xdb.dll", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LegacyDllToDriverName(c.library), CString(c.driver)) << CString(c.library).ToUtf8();
}

TEST(LegacyConversionRules, ServerTypesNameTheirDriversBeforeTheLibrary)
{
    EXPECT_EQ(LegacyLogonDriverName(u"ODBC - Sales", u"qdbbtrv.dll"), CString(u"odbc"));
    // Both OLE DB types start alike but name different drivers, so the longer one must not be
    // taken for the shorter.
    EXPECT_EQ(LegacyLogonDriverName(u"OLE DB for OLAP", u"qdsoledb.dll"), CString(u"OLAP"));
    EXPECT_EQ(LegacyLogonDriverName(u"OLE DB", u"qdsodbc.dll"), CString(u"ado"));
    EXPECT_EQ(LegacyLogonDriverName(u"Active Data (RDO)", u""), CString(u"odbc"));
    // A type no rule names leaves the choice to the library.
    EXPECT_EQ(LegacyLogonDriverName(u"Oracle Server", u"qdsora7.dll"), CString(u"oracle"));
    // With no rule and no library to go by, the server type itself is the answer.
    EXPECT_EQ(LegacyLogonDriverName(u"Oracle Server", u""), CString(u"Oracle Server"));
}

TEST(LegacyConversionRules, FamiliesAreKnownByTheirPrefixIgnoringCase)
{
    for (const char16_t* library : {u"QDBBTRV.DLL", u"q2bxbse.dll", u"Q2IRDAO.DLL", u"qdirxbse.dll"}) {
        EXPECT_TRUE(IsLegacyPCDatabase(library)) << CString(library).ToUtf8();
        EXPECT_FALSE(IsLegacyServerDatabase(library)) << CString(library).ToUtf8();
    }
    for (const char16_t* library : {u"QDSORA7.DLL", u"q2ssql.dll", u"qdsodbc.dll", u"q2ssyb10.dll", u"QDSRFC.DLL"}) {
        EXPECT_TRUE(IsLegacyServerDatabase(library)) << CString(library).ToUtf8();
        EXPECT_FALSE(IsLegacyPCDatabase(library)) << CString(library).ToUtf8();
    }
    // "q2ssyb10.dll" is in the family and this one is not, so matching on "q2ssyb" alone would be
    // too wide.
    EXPECT_FALSE(IsLegacyServerDatabase(u"q2ssyb11.dll"));
    // An empty name belongs to neither family, so one test cannot stand in for the negation of the
    // other.
    EXPECT_FALSE(IsLegacyPCDatabase(u""));
    EXPECT_FALSE(IsLegacyServerDatabase(u""));
}

} // namespace
