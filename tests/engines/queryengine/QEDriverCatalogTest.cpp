#include "engines/queryengine/QEDriverCatalog.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct DriverNameCase {
    std::u16string name;
    bool allowed;
};

TEST(QEDriverCatalogTest, OnlyTheAllowListNamesADriverAndNoPathGetsThrough)
{
    const QEDriverCatalog catalog("/nowhere");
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

TEST(QEDriverCatalogTest, ADriverIsLoadedOnlyFromTheDriverFolder)
{
    TemporaryFolder folder;
    const QEDriverCatalog catalog(folder.path());
    std::filesystem::path module;

    EXPECT_EQ(catalog.locate(u"lmdb_sqlite.dll", module), QE_E_DRIVER_MISSING);
    std::ofstream(folder.path() / "lmdb_sqlite.so") << "module";
    ASSERT_EQ(catalog.locate(u"LMDB_SQLITE.DLL", module), S_OK);
    EXPECT_EQ(module, folder.path() / "lmdb_sqlite.so");

    std::ofstream(folder.path() / "lmdb_ado.so") << "module";
    EXPECT_EQ(catalog.locate(u"lmdb_ado.dll", module), E_INVALIDARG);
    EXPECT_EQ(catalog.locate(u"../lmdb_sqlite.dll", module), E_INVALIDARG);
}

} // namespace
