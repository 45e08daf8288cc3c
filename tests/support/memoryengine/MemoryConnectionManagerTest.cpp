// The in-memory engine answers the connection manager's calls as the real
// engine does: its installed drivers, its open connections, the tables a
// connection lists as the fetch options choose them, and a logon
// description that never holds the password.
#include "tests/support/memoryengine/MemoryEngine.h"

#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/IQELogonDescription.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/base/Utf.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads any text getter of the interface through a member pointer and frees the BSTR it hands out.
// The length comes from SysStringLen, and a null text reads as empty.
std::u16string memoryManagerText(IQEDriverInfo* info, HRESULT (IQEDriverInfo::*read)(BSTR*))
{
    BSTR text = nullptr;
    EXPECT_EQ((info->*read)(&text), S_OK);
    std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return result;
}

// The key holds a plain number and owns nothing, so it can be passed inline and needs no
// VariantClear.
VARIANT memoryManagerKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

// The variant owns the string allocated here, so whoever calls this has to VariantClear it after
// use.
VARIANT memoryManagerName(const char16_t* name)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(name);
    return key;
}

// The names of the children of `info`'s last refresh.
std::vector<std::u16string> memoryManagerChildNames(IQEDriverInfo* info)
{
    std::vector<std::u16string> names;
    ComPtr<IQECollection> children;
    EXPECT_EQ(info->getChildren(children.out()), S_OK);
    LONG count = 0;
    children->getCount(&count);
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IDispatch> item;
        EXPECT_EQ(children->getItem(memoryManagerKey(i), item.out()), S_OK);
        auto child = ComPtr<IQEDriverInfo>::query(item.get(), IID_IQEDriverInfo);
        names.push_back(child ? memoryManagerText(child.get(), &IQEDriverInfo::getName) : u"<none>");
    }
    return names;
}

// The result of getItem is not checked here: a name that is not found is meant to come back as a
// null pointer, which the caller asserts on.
ComPtr<IQEProperty> memoryManagerChild(IQECollection* collection, const char16_t* name)
{
    VARIANT key = memoryManagerName(name);
    ComPtr<IDispatch> item;
    collection->getItem(key, item.out());
    VariantClear(&key);
    return ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
}

// Takes null and then answers null, so a lookup can be nested in the call and a missing property
// fails at the caller's assertion instead of crashing here.
ComPtr<IQECollection> memoryManagerChildrenOf(IQEProperty* property)
{
    ComPtr<IQECollection> children;
    if (property) {
        EXPECT_EQ(property->getChildProperties(children.out()), S_OK);
    }
    return children;
}

// Each test starts from an engine of its own, without drivers or connections from another test,
// and reaches the connection manager through the engine's source interface.
class MemoryConnectionManagerTest : public ::testing::Test {
protected:
    // Null when the engine does not offer the source interface, so each test asserts the result
    // before using it.
    ComPtr<IQEConnectionManager> manager()
    {
        auto source = ComPtr<IQEConnectionManagerSource>::query(m_engine.get(), IID_IQEConnectionManagerSource);
        ComPtr<IQEConnectionManager> made;
        if (source) {
            EXPECT_EQ(source->getConnectionManager(made.out()), S_OK);
        }
        return made;
    }
    // Attributes of 0 do not mark the property secret. The value is cleared right after the call,
    // so the property must have taken its own copy.
    static void setText(MemoryConnection* connection, const char16_t* name, const char16_t* text)
    {
        VARIANT value = memoryManagerName(text);
        connection->setLogonProperty(name, value, 0);
        VariantClear(&value);
    }

    ComPtr<MemoryEngine> m_engine = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
};

TEST_F(MemoryConnectionManagerTest, TheDriverListGivesTheInstalledDriversWithTheirModules)
{
    ComPtr<IQEConnectionManager> made = manager();
    ASSERT_TRUE(made);
    ComPtr<IQEDriverList> drivers;
    ASSERT_EQ(made->getDriverList(drivers.out()), S_OK);
    LONG count = -1;
    drivers->getCount(&count);
    EXPECT_EQ(count, 0) << "no driver is installed yet";
    m_engine->installDriver(u"lmdb_odbc");
    m_engine->installDriver(u"lmdb_sqlite.dll");
    // The list is asked for again after the installs, so the test does not depend on whether a
    // list handed out earlier follows the engine.
    ASSERT_EQ(made->getDriverList(drivers.out()), S_OK);
    drivers->getCount(&count);
    ASSERT_EQ(count, 2);
    // A driver installed without an ending is expected with .dll added, and one that already has
    // it unchanged.
    const char16_t* modules[] = {u"lmdb_odbc.dll", u"lmdb_sqlite.dll"};
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IQEDriverInfo> driver;
        ASSERT_EQ(drivers->getItem(i, driver.out()), S_OK);
        LONG type = -1;
        driver->getInfoType(&type);
        EXPECT_EQ(type, QEInfoDriver);
        EXPECT_EQ(memoryManagerText(driver.get(), &IQEDriverInfo::getDatabaseDllName), modules[i]);
    }
}

TEST_F(MemoryConnectionManagerTest, TheOpenConnectionsAreListedByTheFolderAndTheirDriver)
{
    MemoryConnection* odbc = m_engine->addConnection(u"lmdb_odbc.dll");
    odbc->setServerText(u"north");
    odbc->setState(QEConnectionConnected);
    MemoryConnection* sqlite = m_engine->addConnection(u"lmdb_sqlite.dll");
    sqlite->setServerText(u"south");
    sqlite->setState(QEConnectionConnected);
    // Never set to connected, so it must be missing from both listings below, although it uses the
    // same driver as north.
    m_engine->addConnection(u"lmdb_odbc.dll")->setServerText(u"closed");
    // Installed without the ending, while the connections name lmdb_odbc.dll: the driver finds
    // north only if both forms count as the same driver.
    m_engine->installDriver(u"lmdb_odbc");
    ComPtr<IQEConnectionManager> made = manager();
    ASSERT_TRUE(made);
    ComPtr<IQEDriverInfo> folder;
    ASSERT_EQ(made->getCurrentConnections(folder.out()), S_OK);
    ASSERT_EQ(folder->refresh(), S_OK);
    EXPECT_EQ(memoryManagerChildNames(folder.get()), (std::vector<std::u16string>{u"north", u"south"}));
    ComPtr<IQEDriverList> drivers;
    ASSERT_EQ(made->getDriverList(drivers.out()), S_OK);
    ComPtr<IQEDriverInfo> driver;
    ASSERT_EQ(drivers->getItem(0, driver.out()), S_OK);
    ASSERT_EQ(driver->refresh(), S_OK);
    // The folder lists the open connections of both drivers; the driver lists its own alone, so
    // south is missing here.
    EXPECT_EQ(memoryManagerChildNames(driver.get()), std::vector<std::u16string>{u"north"});
}

TEST_F(MemoryConnectionManagerTest, TheFetchOptionsLimitAndFilterAConnectionsTables)
{
    MemoryConnection* connection = m_engine->addConnection(u"lmdb_odbc.dll");
    connection->setState(QEConnectionConnected);
    // `name` is a pointer, and comparing it with a literal would compare addresses; the
    // std::u16string makes it a comparison of text.
    for (const char16_t* name : {u"Orders", u"Order Lines", u"Customers", u"Products"})
        connection->addTableNamed(name)->setDescription(name == std::u16string(u"Customers") ? u"Who buys" : u"");
    ComPtr<IQEConnectionManager> made = manager();
    ASSERT_TRUE(made);
    VARIANT handed;
    VariantInit(&handed);
    handed.vt = VT_DISPATCH;
    // The variant borrows the connection without adding a reference, so it must not be cleared:
    // VariantClear would release a reference it does not own.
    handed.pdispVal = connection;
    ComPtr<IQEDriverInfo> info;
    ASSERT_EQ(made->wrapConnection(handed, info.out()), S_OK);
    ComPtr<IQEFetchOptions> options;
    ASSERT_EQ(made->getFetchOptions(options.out()), S_OK);
    struct Case {
        LONG most;
        const char16_t* pattern;
        std::vector<std::u16string> expected;
    };
    // A maximum of 0 sets no limit. In a pattern % stands for any run of characters and _ for
    // exactly one, and case does not count. All four names end in s, so %s with a maximum of 1
    // leaves Orders, the first added. %line_ wants one character after line, as in Order Lines,
    // and a lone _ wants a name of one character, which no table has.
    const Case cases[] = {
        {0, u"", {u"Orders", u"Order Lines", u"Customers", u"Products"}},
        {3, u"", {u"Orders", u"Order Lines", u"Customers"}},
        {8000, u"order%", {u"Orders", u"Order Lines"}},
        {1, u"%s", {u"Orders"}},
        {8000, u"%line_", {u"Order Lines"}},
        {8000, u"_", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.most);
        ASSERT_EQ(options->setMaximumTables(c.most), S_OK);
        ASSERT_EQ(options->setTableNamePattern(c.pattern), S_OK);
        // The options are changed after the connection was wrapped, so refresh has to read them
        // anew. The same objects serve all the cases, which also shows that no setting of an
        // earlier case lingers.
        ASSERT_EQ(info->refresh(), S_OK);
        EXPECT_EQ(memoryManagerChildNames(info.get()), c.expected);
    }
    ASSERT_EQ(options->setTableNamePattern(u"c%"), S_OK);
    ASSERT_EQ(info->refresh(), S_OK);
    ComPtr<IQECollection> listed;
    ASSERT_EQ(info->getChildren(listed.out()), S_OK);
    ComPtr<IDispatch> first;
    ASSERT_EQ(listed->getItem(memoryManagerKey(0), first.out()), S_OK);
    auto customers = ComPtr<IQEDriverInfo>::query(first.get(), IID_IQEDriverInfo);
    ASSERT_TRUE(customers);
    EXPECT_EQ(memoryManagerText(customers.get(), &IQEDriverInfo::getDescription), u"Who buys") << "the table's own";
    connection->failTables(E_FAIL);
    // With the pattern emptied, a refresh that worked would list all four tables. Customers alone
    // afterwards proves that the failed one left the c% listing untouched.
    ASSERT_EQ(options->setTableNamePattern(u""), S_OK);
    EXPECT_EQ(info->refresh(), E_FAIL);
    EXPECT_EQ(memoryManagerChildNames(info.get()), std::vector<std::u16string>{u"Customers"})
        << "the last listing stays";
}

TEST_F(MemoryConnectionManagerTest, TheLogonDescriptionShowsTheUserAndNeverThePassword)
{
    MemoryConnection* connection = m_engine->addConnection(u"lmdb_odbc.dll");
    setText(connection, u"Server", u"north");
    setText(connection, u"UserId", u"ann");
    // Added as a caller adds it, and judged by the connection-key list; and
    // the engine's own, which no attribute makes secret.
    ComPtr<IQEProperty> added;
    ASSERT_EQ(m_engine->newProperty(added.out()), S_OK);
    ASSERT_EQ(added->setName(u"Password"), S_OK);
    VARIANT word = memoryManagerName(u"open-sesame");
    ASSERT_EQ(added->setValue(word), S_OK);
    VariantClear(&word);
    ComPtr<IQECollection> properties;
    ASSERT_EQ(connection->getLogonProperties(properties.out()), S_OK);
    ASSERT_EQ(properties->add(added.get()), S_OK);
    // The connection carries two COM interfaces, so the cast names the one the query starts from.
    auto logon = ComPtr<IQELogonDescription>::query(static_cast<IQEConnection*>(connection),
        IID_IQELogonDescription);
    ASSERT_TRUE(logon);
    ComPtr<IQECollection> description;
    ASSERT_EQ(logon->getLogonPropertyDescription(description.out()), S_OK);
    // Both tabs list the logon properties, so the password has to be withheld in each of them.
    for (const char16_t* tabName : {u"Connection", u"Advanced"}) {
        SCOPED_TRACE(ToUtf8(tabName));
        ComPtr<IQEProperty> tab = memoryManagerChild(description.get(), tabName);
        ASSERT_TRUE(tab);
        ComPtr<IQECollection> tabChildren = memoryManagerChildrenOf(tab.get());
        // The shown properties lie one level further down: the tab's children include
        // PropInfo_TabProperties, and its children are the properties themselves.
        ComPtr<IQECollection> shown
            = memoryManagerChildrenOf(memoryManagerChild(tabChildren.get(), u"PropInfo_TabProperties").get());
        ASSERT_TRUE(shown);
        ComPtr<IQEProperty> user = memoryManagerChild(shown.get(), u"UserId");
        ASSERT_TRUE(user);
        VARIANT value;
        VariantInit(&value);
        ASSERT_EQ(user->getValue(&value), S_OK);
        ASSERT_EQ(value.vt, VT_BSTR);
        EXPECT_EQ(std::u16string(value.bstrVal), u"ann");
        // Frees the user's text and leaves the variant empty for the password's getValue below.
        VariantClear(&value);
        ComPtr<IQEProperty> password = memoryManagerChild(shown.get(), u"Password");
        ASSERT_TRUE(password);
        LONG attributes = 0;
        password->getAttributes(&attributes);
        // Two separate promises: the property is marked secret, and reading its value is refused
        // outright instead of giving an empty or masked text.
        EXPECT_NE(attributes & QEPropertySecret, 0);
        EXPECT_EQ(password->getValue(&value), E_ACCESSDENIED);
    }
    EXPECT_TRUE(memoryManagerChild(description.get(), u"PropInfo_DialogCaption"));
}

} // namespace
