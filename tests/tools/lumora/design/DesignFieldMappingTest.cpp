// The designer asks for field mappings only while `lumora design` runs: a
// command run after it in the same process maps as the command line does,
// automatically and without a dialog.
#include "database/verify/DBFieldMappingHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DesignFieldMappingTest, SetLocationAfterTheDesignerStillMapsAutomatically)
{
    TemporaryFolder folder;
    ScopedEnvironment registry{"LUMORA_REGISTRY_DIR", (folder.path() / "registry").c_str()};
    const std::string shop = (folder.path() / "shop.sqlite").string();
    const std::string other = (folder.path() / "other.sqlite").string();
    const std::string report = (folder.path() / "shop.rpt").string();
    ChangeSqliteDatabase(shop,
        "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60));"
        "CREATE TABLE orders (order_id INTEGER PRIMARY KEY,"
        " \"[customer_id]\" INTEGER REFERENCES customers (customer_id),"
        " \"`ship_to`\" INTEGER REFERENCES customers (customer_id));");
    // The link to ship_to is of another type in the other database: it stays
    // unmapped, which the designer would ask the user about.
    ChangeSqliteDatabase(other,
        "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60));"
        "CREATE TABLE orders (order_id INTEGER PRIMARY KEY,"
        " CUSTOMER_ID INTEGER REFERENCES customers (customer_id), ship_to VARCHAR(8));");
    std::string printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "new", report}, printed), 0) << printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "add-table", report, shop, "orders", "customers"}, printed), 0)
        << printed;

    IDBFieldMappingHost* before = &GetFieldMappingHost();
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "design", "--list"}, printed), 0) << printed;
    EXPECT_EQ(&GetFieldMappingHost(), before) << "the designer's host is gone with the designer";

    ASSERT_EQ(RunCommandLineInProcess({"lumora", "set-location", report, other}, printed), 0) << printed;
    EXPECT_EQ(printed,
        "orders.`ship_to`: dropped\n"
        "orders: in the new database\n"
        "customers: in the new database\n"
        "saved "
            + report + "\n");
}

} // namespace
