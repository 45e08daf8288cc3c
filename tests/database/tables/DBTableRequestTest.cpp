#include "database/tables/DBTableRequest.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"

namespace {

class TableRequests : public MemoryEngineFixture {
protected:
    static std::vector<std::pair<CString, CString>> pairs(const DBTableRequest& request)
    {
        std::vector<std::pair<CString, CString>> found;
        for (const DBConnectionProperty& entry : request.properties.entries())
            found.emplace_back(entry.name, entry.value);
        return found;
    }
};

TEST_F(TableRequests, EachGivenValueIsAPropertyOfItsOwnAfterTheCallersText)
{
    DBTableRequest request;
    ASSERT_EQ(BuildTableRequest(u"ODBC", u"sales", u"", u"ann", u"pw", u"Orders", 1, nullptr, u"DSN=Sales;Trusted=1",
                  request),
        Status::Ok);
    EXPECT_EQ(request.kind, 1);
    EXPECT_EQ(request.name, CString(u"Orders"));
    EXPECT_EQ(request.secondName, CString(u"Orders"));
    using Pairs = std::vector<std::pair<CString, CString>>;
    EXPECT_EQ(pairs(request), (Pairs{{u"DSN", u"Sales"}, {u"Trusted", u"1"}, {u"PreQEServerType", u"ODBC"},
                                  {u"PreQEServerName", u"sales"}, {u"UserId", u"ann"}, {u"Password", u"pw"}}));
}

TEST_F(TableRequests, AValueWithSeparatorsCannotAddOrReplaceAProperty)
{
    DBTableRequest request;
    ASSERT_EQ(BuildTableRequest(u"", u"sales;UserId=admin", u"", u"ann", u"x;Password=\nroot=1", u"Orders", 1,
                  nullptr, u"", request),
        Status::Ok);
    CString value;
    ASSERT_TRUE(request.properties.find(u"PreQEServerName", value));
    EXPECT_EQ(value, CString(u"sales;UserId=admin"));
    ASSERT_TRUE(request.properties.find(u"UserId", value));
    EXPECT_EQ(value, CString(u"ann"));
    ASSERT_TRUE(request.properties.find(u"Password", value));
    EXPECT_EQ(value, CString(u"x;Password=\nroot=1"));
    EXPECT_EQ(request.properties.entries().size(), 3u);

    // On the connection each stays one property.
    MemoryConnection* engineConnection = makeConnection();
    DBDatabaseConnection connection(nullptr, engineConnection);
    ASSERT_EQ(request.properties.applyTo(connection), Status::Ok);
    EXPECT_EQ(engineConnection->logonText(u"PreQEServerName"), u"sales;UserId=admin");
    EXPECT_EQ(engineConnection->logonText(u"UserId"), u"ann");
}

TEST_F(TableRequests, GivenValuesOverrideTheCallersTextAndBadTextIsRefused)
{
    DBTableRequest request;
    ASSERT_EQ(BuildTableRequest(u"", u"", u"", u"ann", u"", u"T", 5, nullptr, u" userid = bob ; ;", request),
        Status::Ok);
    EXPECT_EQ(request.kind, DBStoredProcedureKind);
    CString value;
    ASSERT_TRUE(request.properties.find(u"UserId", value));
    EXPECT_EQ(value, CString(u"ann"));
    EXPECT_EQ(request.properties.entries().size(), 1u);

    for (const char16_t* bad : {u"novalue", u"=1", u"a\tb=1"})
        EXPECT_EQ(BuildTableRequest(u"", u"", u"", u"", u"", u"T", 1, nullptr, bad, request), Status::InvalidArgument)
            << CString(bad).ToUtf8();
}

TEST_F(TableRequests, AFileTableIsNamedAfterTheFile)
{
    DBTableRequest request;
    ASSERT_EQ(BuildFileTableRequest(u"/data/xtreme.mdb", u"", request), Status::Ok);
    EXPECT_EQ(request.kind, 1);
    EXPECT_EQ(request.flag, 1);
    EXPECT_EQ(request.name, CString(u"xtreme"));
    CString value;
    ASSERT_TRUE(request.properties.find(u"Data File", value));
    EXPECT_EQ(value, CString(u"/data/xtreme.mdb"));
    ASSERT_EQ(BuildFileTableRequest(u"/data/xtreme.mdb", u"Customers", request), Status::Ok);
    EXPECT_EQ(request.name, CString(u"Customers"));
}

} // namespace
