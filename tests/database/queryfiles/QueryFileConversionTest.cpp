// The text a query-file connection takes for a file: the engine's text form
// as it is, a binary query file turned into it, and the statuses of what
// cannot run here.
#include "database/queryfiles/QueryFileConversion.h"

#include "database/legacy/LegacyStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "tests/database/queryfiles/QueryFileWriter.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using namespace QueryFileWriting;
using namespace QueryFileTags;

// Each test writes its bytes to a file in the temporary folder, because the conversion takes a
// path and its outcome depends on the file name as well as the content. Failing conversions can
// leave a current error behind, so it is cleared after each test.
class QueryFileConversionTest : public ::testing::Test {
protected:
    void TearDown() override { ClearCurrentError(); }
    // The stream closes when this returns, so all bytes are on disk before the caller hands the
    // path to the conversion.
    CString write(const char* name, const std::vector<uint8_t>& bytes)
    {
        // Binary mode keeps line feeds in the bytes from being expanded on Windows, which would
        // corrupt a binary query file and the text comparison.
        std::ofstream out(m_folder.path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return CString(FromUtf8((m_folder.path() / name).string()));
    }

    TestModule m_module;
    TemporaryFolder m_folder;
};

// Two linked tables of a SQLite file, with `extra` written after the
// dictionary section's header and its tables.
std::vector<uint8_t> linkedTables(std::string_view serverType, const std::function<void(Writer&)>& extra = {})
{
    Writer file;
    file.header(1, 0, 'A', 1);
    file.table(1, 2, 1, 0, "", "o", "orders").field(1, 4, 4, "order_id").field(2, 4, 4, "customer_id").index(3, {1});
    file.table(4, 2, 1, 0, "", "c", "customers").field(5, 4, 4, "customer_id").field(6, 11, 60, "company").index(7, {5});
    file.query(2, 0).queryTable(1, 1, 0).queryTable(2, 4, 0);
    // An empty std::function tests false, so the header announces one selection record exactly
    // when a callback is given. The callback therefore has to write one selection.
    const bool selection = static_cast<bool>(extra);
    file.dictionary(2, 1, 1, selection ? 1 : 0, 0, 0, "q", "Main");
    file.queryTable(1, 1, 1).fieldColumn(1, 1, "order_id").queryTable(2, 4, 2).fieldColumn(2, 6, "company");
    // The last 5 is the summary code and comes out as COUNT. The two plain columns then have to
    // appear in GROUP BY.
    file.fieldColumn(3, 5, "customer_id", 5);
    // The link runs from field 2 of table 1 to index 7, whose key is field 5 of table 4. That
    // gives customer_id = customer_id, and join code 4 becomes LEFT OUTER JOIN. The sort names
    // column 2, company, and its final 1 means descending.
    file.link(1, 1, 4, {2}, {7}, 4).sort(1, 2, 1);
    if (extra)
        extra(file);
    file.logon({serverType, "", "shop.sqlite", ""});
    return file.bytes();
}

TEST_F(QueryFileConversionTest, TheTextFormStaysAsItIs)
{
    // The signature is in mixed case, with a trailing space and CRLF line ends, so this also shows
    // that recognised text is neither normalised nor rewritten.
    const std::string text = "#LUMORA-query 1 \r\nProperty: Database=a.sqlite\r\nSQL:\r\nSELECT 1\r\n";
    CString read;
    ASSERT_EQ(ReadQueryFileAsText(write("text.qry", std::vector<uint8_t>(text.begin(), text.end())), read), Status::Ok);
    EXPECT_EQ(read, CString(FromUtf8(text)));
}

TEST_F(QueryFileConversionTest, LinkedTablesBecomeTheSqlOfACommand)
{
    CString text;
    ASSERT_EQ(ReadQueryFileAsText(write("linked.qry", linkedTables("SQLite")), text), Status::Ok);
    // The summed column keeps its source name as its alias, while grouped columns need none.
    EXPECT_EQ(text, CString(u"#lumora-query 1\nName: Query\nProperty: Database=shop.sqlite\nSQL:\n"
                            u"SELECT \"o\".\"order_id\", \"c\".\"company\", COUNT(\"c\".\"customer_id\") AS "
                            u"\"customer_id\" FROM \"orders\" AS \"o\" LEFT OUTER JOIN \"customers\" AS \"c\" ON "
                            u"\"o\".\"customer_id\" = \"c\".\"customer_id\" GROUP BY \"o\".\"order_id\", "
                            u"\"c\".\"company\" ORDER BY \"c\".\"company\" DESC\n"));
}

TEST_F(QueryFileConversionTest, PromptReferencesTakeTheirValuesAsLiterals)
{
    Writer file;
    file.header(1, 0, 'A', 1).query(0, 0).dictionary(0, 0, 0, 0, 0, 0, "q", "s");
    file.text(SqlText, "SELECT * FROM t WHERE a = {?Name} AND b = {?name}").logon({"SQLite", "db.sqlite"});
    // The value holds a quote on purpose: it must be doubled inside the literal, giving 'O''Neil',
    // or the SQL would end the string early.
    file.prompt("Name", "?", 11, true, textBytes("O'Neil"));
    CString text;
    ASSERT_EQ(ReadQueryFileAsText(write("prompted.qry", file.bytes()), text), Status::Ok);
    EXPECT_NE(text.Find(u"SQL:\nSELECT * FROM t WHERE a = 'O''Neil' AND b = 'O''Neil'\n"), -1)
        << "names compare ignoring case";
    EXPECT_NE(text.Find(u"Property: Database=db.sqlite\n"), -1) << "the server name when no database name";
}

TEST_F(QueryFileConversionTest, WhatCannotRunHereGivesAStatus)
{
    // The .dct row has the same bytes that convert under a .qry name, so there the name alone
    // decides the status.
    const struct {
        const char* why;
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t status;
    } cases[] = {
        {"another driver", "oracle.qry", linkedTables("Oracle Server"), Status::LegacyDriverUnavailable},
        {"no driver", "none.qry", linkedTables(""), Status::LegacyDriverUnavailable},
        {"a record selection", "selected.qry",
            linkedTables("SQLite", [](Writer& file) { file.selection(1, 1, 0, {"1"}); }), Status::NotSupported},
        {"a binary file of another name", "linked.dct", linkedTables("SQLite"), Status::NotImplemented},
        {"a damaged file", "damaged.qry", {1, 2, 3}, Status::NotSupported},
        {"a prompt without a value", "empty.qry", [] {
             Writer file;
             file.header(1, 0, 'A', 1).query(0, 0).dictionary(0, 0, 0, 0, 0, 0, "q", "s");
             file.text(SqlText, "SELECT {?p}").logon({"SQLite", "", "db.sqlite"}).prompt("p", "?", 11, false);
             return file.bytes();
         }(), Status::NotSupported},
    };
    for (const auto& test : cases) {
        // The output starts non-empty to prove that a failed conversion clears it instead of
        // leaving the caller's old text.
        CString text = u"left over";
        EXPECT_EQ(ReadQueryFileAsText(write(test.name, test.bytes), text), test.status) << test.why;
        EXPECT_TRUE(text.IsEmpty()) << test.why;
        // TearDown runs once after the whole loop, so each case clears its own error here.
        ClearCurrentError();
    }
}

} // namespace
