#include "database/engine/DBLegacyDriverNames.h"

#include <gtest/gtest.h>

namespace {

TEST(LegacyDriverNames, NamesMapToTheDriverLibraryOfTheirFamily)
{
    const struct {
        const char16_t* name;
        const char16_t* library;
    } cases[] = {
        {u"lmdb_sqlite", u"lmdb_sqlite.dll"},
        {u"LMDB_ODBC.DLL", u"lmdb_odbc.dll"},
        {u"lmdb_odbc.so", u"lmdb_odbc.dll"},
        {u"  lmdb_query.dll ", u"lmdb_query.dll"},
        {u"sqlite", u"lmdb_sqlite.dll"},
        {u"ODBC (RDO)", u"lmdb_odbc.dll"},
        {u"Microsoft SQL Server", u"lmdb_odbc.dll"},
        {u"qdssql11.dll", u"lmdb_odbc.dll"},
        {u"Q2SSQL.DLL", u"lmdb_odbc.dll"},
        {u"q2s", u""},
        {u"lmdb_sqlite_extra", u""},
        {u"../lmdb_odbc.dll", u""},
        {u".dll", u""},
        {u"", u""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(MapLegacyDriverName(test.name), CString(test.library)) << CString(test.name).ToUtf8();
}

} // namespace
