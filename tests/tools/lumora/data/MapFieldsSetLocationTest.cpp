// `lumora set-location` to a database whose link columns are named
// otherwise: the map fields dialog's automatic mapping matches a report
// field in [ ], " " or ` ` by its inside and "(expression)x" with
// "expressionx", in any letter case, and never a column of another type.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using storagetest::Quoted;

// Two databases hold the same two tables but spell the link columns of orders differently. A
// report built on the first is moved to the second, and the test checks both what set-location
// prints and the links a later tables command finds in the saved report.
TEST(MapFieldsSetLocation, MarkedNamesMapToTheirBareColumnsOfTheirType)
{
    TemporaryFolder folder;
    ScopedEnvironment registry{"LUMORA_REGISTRY_DIR", (folder.path() / "registry").c_str()};
    const std::string shop = (folder.path() / "shop.sqlite").string();
    const std::string other = (folder.path() / "other.sqlite").string();
    const std::string report = (folder.path() / "shop.rpt").string();
    // Inside a quoted SQL name a doubled quote stands for one, so the second link column is really
    // called "payer" with its quotes. The other three carry [ ], ` ` and the (expression) prefix
    // as part of their names.
    ChangeSqliteDatabase(shop,
        "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60));"
        "CREATE TABLE orders (order_id INTEGER PRIMARY KEY,"
        " \"[customer_id]\" INTEGER REFERENCES customers (customer_id),"
        " \"\"\"payer\"\"\" INTEGER REFERENCES customers (customer_id),"
        " \"`ship_to`\" INTEGER REFERENCES customers (customer_id),"
        " \"(expression)code\" INTEGER REFERENCES customers (customer_id));");
    // Three link columns differ from the first database only in marks and letter case. ship_to
    // also matches by name, but it is VARCHAR(8) here against INTEGER there, so it is the one that
    // must stay unmapped.
    ChangeSqliteDatabase(other,
        "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60));"
        "CREATE TABLE orders (order_id INTEGER PRIMARY KEY,"
        " CUSTOMER_ID INTEGER REFERENCES customers (customer_id),"
        " Payer INTEGER REFERENCES customers (customer_id),"
        " ship_to VARCHAR(8),"
        " expressionCODE INTEGER REFERENCES customers (customer_id));");
    ASSERT_EQ(RunLumora("new " + Quoted(report)).status, 0);
    const ProgramRun added = RunLumora("add-table " + Quoted(report) + " " + Quoted(shop) + " orders customers");
    ASSERT_EQ(added.status, 0) << added.output;

    const ProgramRun moved = RunLumora("set-location " + Quoted(report) + " " + Quoted(other));
    ASSERT_EQ(moved.status, 0) << moved.output;
    // The whole output is compared, so a dropped line for any of the other three columns would
    // fail the test too.
    EXPECT_EQ(moved.output,
        "orders.`ship_to`: dropped\n"
        "orders: in the new database\n"
        "customers: in the new database\n"
        "saved "
            + report + "\n")
        << "the number field is not mapped to the string column of its name";
    const ProgramRun tables = RunLumora("tables " + Quoted(report));
    ASSERT_EQ(tables.status, 0) << tables.output;
    for (const char* link : {"orders.CUSTOMER_ID -> customers.customer_id", "orders.Payer -> customers.customer_id",
             "orders.expressionCODE -> customers.customer_id"})
        EXPECT_NE(tables.output.find(link), std::string::npos) << link << "\n" << tables.output;
    EXPECT_EQ(tables.output.find("ship_to ->"), std::string::npos) << tables.output;
}

} // namespace
