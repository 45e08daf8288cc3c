/*
 * Checks which driver names a catalog allows, first with its default list and then with a list
 * given to its constructor. Names match in any case and with one library ending, but never as part
 * of a path.
 */
#include "engines/queryengine/QEDriverCatalog.h"

#include <gtest/gtest.h>

namespace {

struct DriverNameCase {
    std::u16string name;
    bool allowed;
};

TEST(QEDriverCatalogTest, OnlyTheAllowListNamesADriverAndNoPathGetsThrough)
{
    const QEDriverCatalog catalog;
    // The last name has 11 units with a NUL at index 9; cut there, it would read as plain
    // lmdb_odbc.
    const DriverNameCase cases[] = {
        {u"lmdb_sqlite", true},
        {u"lmdb_odbc.dll", true},
        {u"LMDB_ODBC.DLL", true},
        {u"lmdb_sqlite.so", true},
        {u"lmdb_odbc.dll.dll", false},
        {u"lmdb_ado.dll", false},
        {u"", false},
        {u"../lmdb_odbc.dll", false},
        {u"/usr/lib/lmdb_odbc.so", false},
        {u"drivers\\lmdb_odbc.dll", false},
        {u"C:lmdb_odbc.dll", false},
        {std::u16string(u"lmdb_odbc\0x", 11), false},
    };
    for (const DriverNameCase& driver : cases)
        EXPECT_EQ(catalog.isAllowed(driver.name), driver.allowed) << std::string(driver.name.begin(), driver.name.end());
}

TEST(QEDriverCatalogTest, AnEngineOfOtherDriversAllowsOnlyThose)
{
    // The given list replaces the default one instead of adding to it.
    const QEDriverCatalog catalog({u"lmdb_memory"});
    EXPECT_TRUE(catalog.isAllowed(u"LMDB_MEMORY.so"));
    EXPECT_FALSE(catalog.isAllowed(u"lmdb_sqlite"));
}

} // namespace
