// The connection properties and texts made of an older report's logon: the
// structured list, the quoting that keeps a name inside its value, and the
// password that is only ever shown masked.
#include "database/legacy/LegacyConnectionProperties.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LegacyLogon serverLogon(const char16_t* type, const char16_t* name, const char16_t* database,
    const char16_t* user, const char* blockText)
{
    LegacyLogon logon;
    logon.server = {type, name, database, user};
    logon.libraryName = u"QDSODBC.DLL";
    if (blockText) {
        PreQEConnectionBlock block;
        block.data.assign(blockText, blockText + std::char_traits<char>::length(blockText) + 1);
        logon.block = block;
    }
    return logon;
}

std::vector<CString> namesOf(const std::vector<PreQEConnectionProperty>& properties)
{
    std::vector<CString> names;
    for (const PreQEConnectionProperty& property : properties)
        names.push_back(property.name);
    return names;
}

TEST(LegacyConnectionProperties, ComposedTextsByServerType)
{
    struct Case {
        const char* what;
        LegacyLogon logon;
        const char16_t* password;
        const char16_t* expected;
        std::vector<CString> names;
    };
    const Case cases[] = {
        {"ODBC with a block", serverLogon(u"ODBC - Sales", u"Sales", u"", u"clerk", "DSN=Sales"), u"pw",
            u"DSN=Sales;PreQEServerType=\"ODBC - Sales\";PreQEServerName=\"Sales\";UserId=\"clerk\";"
            u"Password=\"pw\"",
            {u"PreQEServerType", u"PreQEServerName", u"UserId", u"Password"}},
        {"an FDSN server never takes the block", serverLogon(u"FDSN - x", u"N", u"", u"", "DSN=x"), u"", u"",
            {u"PreQEServerType", u"PreQEServerName"}},
        {"ADO takes a server name holding =", serverLogon(u"Active Data (ADO)", u"Provider=p", u"db", u"", nullptr),
            u"", u"Provider=p;PreQEServerType=\"Active Data (ADO)\";PreQEServerName=\"Provider=p\";"
                 u"PreQEDatabaseName=\"db\"",
            {u"PreQEServerType", u"PreQEServerName", u"PreQEDatabaseName"}},
        {"another server type takes no block", serverLogon(u"Oracle Server", u"orcl", u"", u"", "x"), u"", u"",
            {u"PreQEServerType", u"PreQEServerName"}},
    };
    for (const Case& one : cases) {
        std::vector<PreQEConnectionProperty> properties;
        EXPECT_EQ(BuildPreQEConnectionProperties(one.logon, properties, one.password), CString(one.expected))
            << one.what;
        EXPECT_EQ(namesOf(properties), one.names) << one.what;
    }
}

TEST(LegacyConnectionProperties, ANameCannotAddOrOverrideAProperty)
{
    const LegacyLogon logon =
        serverLogon(u"ODBC - x", u"Sales\";Password=\"stolen", u"db;UserId=admin", u"u\"v", "DSN=x");
    std::vector<PreQEConnectionProperty> properties;
    const CString text = BuildPreQEConnectionProperties(logon, properties);
    EXPECT_EQ(text, CString(u"DSN=x;PreQEServerType=\"ODBC - x\";PreQEServerName=\"Sales\"\";Password=\"\"stolen\";"
                            u"PreQEDatabaseName=\"db;UserId=admin\";UserId=\"u\"\"v\""));
    // The list keeps each value whole, and adds no property of the names.
    EXPECT_EQ(namesOf(properties),
        (std::vector<CString>{u"PreQEServerType", u"PreQEServerName", u"PreQEDatabaseName", u"UserId"}));
    EXPECT_EQ(properties[1].value, CString(u"Sales\";Password=\"stolen"));

    const std::vector<PreQEConnectionProperty> odbc = {{u"DSN", u"", u"a};PWD={x", false}};
    EXPECT_EQ(ComposeOdbcConnectionText(odbc), CString(u"DSN={a}};PWD={x}"));
    EXPECT_EQ(SqliteConnectionText(u"/data/x}y.db"), CString(u"Database={/data/x}}y.db}"));
}

TEST(LegacyConnectionProperties, APasswordIsShownMasked)
{
    const LegacyLogon logon = serverLogon(u"ODBC - x", u"x", u"", u"u", nullptr);
    std::vector<PreQEConnectionProperty> properties;
    EXPECT_TRUE(BuildPreQEConnectionProperties(logon, properties, u"hunter2").IsEmpty());
    ASSERT_EQ(properties.size(), 4u);
    EXPECT_TRUE(properties[3].secret);
    const CString shown = DescribeConnectionProperties(properties);
    EXPECT_LT(shown.Find(u"hunter2"), 0);
    EXPECT_GE(shown.Find(u"Password=********"), 0);
    // The logon itself never holds the password.
    EXPECT_EQ(logon.server, (LegacyServerInfo{u"ODBC - x", u"x", u"", u"u"}));
}

} // namespace
