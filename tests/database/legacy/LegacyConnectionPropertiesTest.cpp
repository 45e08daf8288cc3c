// The connection properties and texts made of an older report's logon: the
// structured list, the quoting that keeps a name inside its value, and the
// password that is only ever shown masked.
#include "database/legacy/LegacyConnectionProperties.h"

#include "database/olap/OlapConnectionCipher.h"
#include "foundation/codecs/PasswordScrambler.h"
#include "database/legacy/LegacyDatabaseReader.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// A null blockText leaves the logon without a connection block, which is not the same as an empty
// one. Otherwise the block holds the text and its ending zero: DSN=x takes 6 bytes.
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

// Keeps the order, so comparing with an expected list also checks the order of the properties.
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
    // The composed text and the property list are separate results: in the FDSN and Oracle cases
    // the text is empty and the list is still filled. Empty values are left out, so the first case
    // has no PreQEDatabaseName. Its text is the block, DSN=Sales, and then the four properties in
    // list order, their values in quotation marks.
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

// The older scrambled form of an 8-bit cube connection text.
CString scrambledCube(const std::string& plain)
{
    // Reserves 4 characters for a byte and 16 more, so the 13 bytes of Data Source=c get 68. The
    // result is read back up to its first zero, whatever the size of the buffer.
    std::vector<char> out(16 + 4 * plain.size());
    uint32_t size = static_cast<uint32_t>(out.size());
    EXPECT_TRUE(ScrambleBytes(reinterpret_cast<const uint8_t*>(plain.data()), static_cast<uint32_t>(plain.size()),
        out.data(), size));
    return CString::FromUtf8(std::string(out.data()));
}

// Reverses scrambledCube(), so the tests can compare plain texts. It also expects Ok, so the
// stored part has to be readable even where the connection is empty.
CString readCube(const CString& stored)
{
    CString plain;
    EXPECT_EQ(DecipherOlapConnectionString(stored, plain, OlapFormScrambled), Status::Ok);
    return plain;
}

// Puts the connection in one of two places: with blockText it is scrambled into a zero-ended
// block, and with null the caller has already put it in serverType.
LegacyLogon cubeLogon(const CString& serverType, const char16_t* database, const std::string* blockText)
{
    LegacyLogon logon;
    logon.server = {serverType, u"cubes", database, u""};
    logon.libraryName = u"P2SOLAP.DLL";
    if (blockText) {
        PreQEConnectionBlock block;
        const std::string text = scrambledCube(*blockText).ToUtf8();
        block.data.assign(text.begin(), text.end());
        block.data.push_back(0);
        logon.block = block;
    }
    return logon;
}

TEST(LegacyConnectionProperties, ACubeConnectionIsStoredAgainWithItsDatabaseAndNoPassword)
{
    TestModule module;
    const CString prefix(u"PreQEConnectionString=\"");
    struct Case {
        const char* what;
        std::string plain;
        bool inBlock;
        const char16_t* database;
        const char16_t* expected;
    };
    // The database follows the connection after a #, unless the text already names one, as Data
    // Source=cube#Old does, or there is none to add. The password pair is removed but the
    // semicolon before it stays, which gives Data Source=c;#Sales.
    const Case cases[] = {
        {"in a block, with the database appended", "Provider=MSOLAP;Data Source=cube", true, u"Sales",
            u"Provider=MSOLAP;Data Source=cube#Sales"},
        {"in a block that names its database", "Data Source=cube#Old", true, u"Sales", u"Data Source=cube#Old"},
        {"in the server type, its password dropped", "Data Source=c;Password=pw;", false, u"Sales",
            u"Data Source=c;#Sales"},
        {"in the server type, no database", "Data Source=c", false, u"", u"Data Source=c"},
    };
    for (const Case& one : cases) {
        const LegacyLogon logon = one.inBlock ? cubeLogon(u"OLAP", one.database, &one.plain)
                                              : cubeLogon(scrambledCube(one.plain), one.database, nullptr);
        std::vector<PreQEConnectionProperty> properties;
        const CString text = BuildPreQEConnectionProperties(logon, properties);
        // The stored connection is what stands before this name. A position above 0 means both
        // that the name was found and that something precedes it.
        const int separator = text.Find(u";PreQEServerType=");
        ASSERT_GT(separator, 0) << one.what;
        CString stored = text.Left(separator);
        if (one.inBlock) {
            // From a block the connection becomes a quoted PreQEConnectionString property; from
            // the server type it stands bare. The prefix has 23 characters, so a stored part of 60
            // holds 60 - 23 - 1 = 36 of scrambled text, the 1 being the closing mark.
            ASSERT_EQ(stored.Left(prefix.GetLength()), prefix) << one.what;
            ASSERT_EQ(stored.Right(1), CString(u"\"")) << one.what;
            stored = stored.Mid(prefix.GetLength(), stored.GetLength() - prefix.GetLength() - 1);
        }
        EXPECT_EQ(readCube(stored), CString(one.expected)) << one.what;
        ASSERT_FALSE(properties.empty()) << one.what;
        // The server type carried the connection: its property is empty.
        EXPECT_EQ(properties[0].value.IsEmpty(), !one.inBlock) << one.what;
    }
    // A text that does not unscramble gives an empty stored connection.
    std::vector<PreQEConnectionProperty> properties;
    const CString text = BuildPreQEConnectionProperties(cubeLogon(u"not scrambled", u"", nullptr), properties);
    // readCube() expects Ok here too: what is stored deciphers to an empty text, so the unreadable
    // input was not passed on.
    EXPECT_EQ(readCube(text.Left(text.Find(u";PreQEServerType="))), CString());
}

// The name=value pairs of a composed text as a reader of it splits them:
// ";" ends a pair outside quotation marks, and a doubled mark inside stands
// for one.
std::vector<std::pair<std::u16string, std::u16string>> splitComposed(const CString& text)
{
    // Walks the text once, with at as the start of the next name. In A="x"";y";B=1 the doubled
    // mark adds one mark, the semicolon inside belongs to the value and the single mark closes it,
    // so the pairs are A with x";y and B with 1. Text left without an = is dropped.
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    const std::u16string all(text.str());
    size_t at = 0;
    while (at < all.size()) {
        const size_t equals = all.find(u'=', at);
        if (equals == std::u16string::npos)
            break;
        std::u16string name = all.substr(at, equals - at);
        std::u16string value;
        at = equals + 1;
        if (at < all.size() && all[at] == u'"') {
            for (++at; at < all.size(); ++at) {
                // Has to be tested before the single mark below, or the first of two marks would
                // end the value. The extra step moves past the second one.
                if (all[at] == u'"' && at + 1 < all.size() && all[at + 1] == u'"') {
                    value += u'"';
                    ++at;
                } else if (all[at] == u'"') {
                    ++at;
                    break;
                } else {
                    value += all[at];
                }
            }
        } else {
            const size_t end = all.find(u';', at);
            value = all.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
            at = end == std::u16string::npos ? all.size() : end;
        }
        pairs.emplace_back(name, value);
        if (at < all.size() && all[at] == u';')
            ++at;
    }
    return pairs;
}

TEST(LegacyConnectionProperties, ANameReadFromAStreamCannotAddOrOverrideAProperty)
{
    TestModule module;
    LegacyTestStreams::Definition definition;
    LegacyTestStreams::Table table;
    table.library = "QDSODBC.DLL";
    table.alias = "Customers";
    table.name = "Customers";
    table.server = LegacyTestStreams::Server{"ODBC - x", "Sales\";Password=\"stolen", "db;UserId=admin", "u\"v",
        "DSN=x"};
    definition.tables = {table};
    const LegacyTestStreams::Bytes bytes = LegacyTestStreams::write(definition);
    uint8_t* block = nullptr;
    ASSERT_TRUE(AllocCountedBlock(block, static_cast<uint32_t>(bytes.size())));
    std::memcpy(block, bytes.data(), bytes.size());
    TLVDescriptor* descriptor = nullptr;
    ASSERT_EQ(CreateMemoryDescriptor(block, descriptor), Status::Ok);
    PreQEDatabase database;
    ASSERT_EQ(ReadPreQEDatabase(*descriptor, database), Status::Ok);
    // The descriptor was made over the block, so it is closed before the block is freed. The
    // logons are used after both are gone, so the database has to hold its own copies of the
    // names.
    EXPECT_EQ(CloseDescriptor(descriptor), Status::Ok);
    FreeCountedBlock(block);
    ASSERT_EQ(database.logons.size(), 1u);

    std::vector<PreQEConnectionProperty> properties;
    const CString text = BuildPreQEConnectionProperties(database.logons[0], properties);
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {{u"DSN", u"x"},
        {u"PreQEServerType", u"ODBC - x"}, {u"PreQEServerName", u"Sales\";Password=\"stolen"},
        {u"PreQEDatabaseName", u"db;UserId=admin"}, {u"UserId", u"u\"v"}};
    EXPECT_EQ(splitComposed(text), expected);
    ASSERT_EQ(properties.size(), 4u);
    // The text begins with the block's DSN pair, which is not in the list, so property 0 belongs
    // to expected pair 1, and 4 properties stand against 5 pairs.
    for (size_t index = 0; index < properties.size(); ++index) {
        EXPECT_EQ(std::u16string(properties[index].name.str()), expected[index + 1].first);
        EXPECT_EQ(std::u16string(properties[index].value.str()), expected[index + 1].second);
    }
}

TEST(LegacyConnectionProperties, ANameCannotAddOrOverrideAProperty)
{
    const LegacyLogon logon =
        serverLogon(u"ODBC - x", u"Sales\";Password=\"stolen", u"db;UserId=admin", u"u\"v", "DSN=x");
    std::vector<PreQEConnectionProperty> properties;
    const CString text = BuildPreQEConnectionProperties(logon, properties);
    // Marks inside a value are doubled and semicolons stay within the quotes: u"v becomes "u""v",
    // and the Password in the server name stays part of that name.
    EXPECT_EQ(text, CString(u"DSN=x;PreQEServerType=\"ODBC - x\";PreQEServerName=\"Sales\"\";Password=\"\"stolen\";"
                            u"PreQEDatabaseName=\"db;UserId=admin\";UserId=\"u\"\"v\""));
    // The list keeps each value whole, and adds no property of the names.
    EXPECT_EQ(namesOf(properties),
        (std::vector<CString>{u"PreQEServerType", u"PreQEServerName", u"PreQEDatabaseName", u"UserId"}));
    EXPECT_EQ(properties[1].value, CString(u"Sales\";Password=\"stolen"));

    // ODBC texts quote with braces instead of marks: a closing brace is doubled and an opening one
    // is left as it is, so a};PWD={x stays one value of DSN.
    const std::vector<PreQEConnectionProperty> odbc = {{u"DSN", u"", u"a};PWD={x", false}};
    EXPECT_EQ(ComposeOdbcConnectionText(odbc), CString(u"DSN={a}};PWD={x}"));
    EXPECT_EQ(SqliteConnectionText(u"/data/x}y.db"), CString(u"Database={/data/x}}y.db}"));
}

TEST(LegacyConnectionProperties, APasswordIsShownMasked)
{
    const LegacyLogon logon = serverLogon(u"ODBC - x", u"x", u"", u"u", nullptr);
    std::vector<PreQEConnectionProperty> properties;
    EXPECT_TRUE(BuildPreQEConnectionProperties(logon, properties, u"hunter2").IsEmpty());
    // These are type, name, user and password; the empty database adds none, which puts the
    // password at index 3. The composed text is empty because there is no block and the server
    // name holds no =.
    ASSERT_EQ(properties.size(), 4u);
    EXPECT_TRUE(properties[3].secret);
    const CString shown = DescribeConnectionProperties(properties);
    EXPECT_LT(shown.Find(u"hunter2"), 0);
    // The mask has 8 characters for a password of 7, so it does not stand for the password's
    // length.
    EXPECT_GE(shown.Find(u"Password=********"), 0);
    // The logon itself never holds the password.
    EXPECT_EQ(logon.server, (LegacyServerInfo{u"ODBC - x", u"x", u"", u"u"}));
}

} // namespace
