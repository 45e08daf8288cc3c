// An ADO command of a data environment added as a report table: its
// connection goes through the ADO driver, a data-shape command's connection
// text through the data-shape provider, and the command's text is its shape
// text or else its name.
#include "database/interface/DBDataInterface.h"

#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComObject.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryCollection.h"

#include <map>
#include <memory>
#include <string>

namespace {

// An ADO command object with text properties; a property it lacks is an
// unknown name.
using Properties = std::map<std::u16string, std::u16string>;

class AdoCommand final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    explicit AdoCommand(Properties properties) : m_properties(std::move(properties)) {}
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        const auto found = m_properties.find(names[0]);
        if (found == m_properties.end())
            return DISP_E_UNKNOWNNAME;
        ids[0] = static_cast<DISPID>(std::distance(m_properties.begin(), found) + 1);
        return S_OK;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        auto at = m_properties.begin();
        std::advance(at, member - 1);
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(at->second.c_str());
        return S_OK;
    }

private:
    ~AdoCommand() override = default;
    Properties m_properties;
};

class AdoCommands : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        // An engine that has the ADO driver.
        m_engine = ComPtr<MemoryEngine>::adopt(MemoryEngine::create({u"lmdb_ado"}));
        m_engine->installDriver(u"lmdb_ado");
        InstallMemoryQueryEngine(m_engine.get());
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
    }
    void TearDown() override
    {
        m_report.reset();
        MemoryEngineFixture::TearDown();
        m_engine.reset();
    }
    MemoryConnection* lastConnection()
    {
        ComPtr<IQECollection> connections;
        m_engine->getConnections(connections.out());
        const auto& items = static_cast<MemoryCollection*>(connections.get())->items();
        return items.empty() ? nullptr : AsMemoryConnection(items.back().get());
    }
    static std::u16string textOf(MemoryConnection* connection, HRESULT (MemoryConnection::*read)(BSTR*))
    {
        BSTR text = nullptr;
        EXPECT_EQ((connection->*read)(&text), S_OK);
        std::u16string result = text ? text : u"";
        SysFreeString(text);
        return result;
    }
    uint32_t add(AdoCommand* command, const char16_t* connectionText, const char16_t* alias)
    {
        return m_report->addADOCommandTable(static_cast<IUnknown*>(m_connectionObject.get()),
            static_cast<IUnknown*>(command), connectionText, alias);
    }

    ComPtr<MemoryEngine> m_engine;
    std::unique_ptr<DBDataInterface> m_report;
    // The ADO connection object the host hands over beside the command.
    ComPtr<AdoCommand> m_connectionObject = ComPtr<AdoCommand>::adopt(new AdoCommand(Properties{}));
};

TEST_F(AdoCommands, ADataShapeCommandGoesThroughTheDataShapeProvider)
{
    auto command = ComPtr<AdoCommand>::adopt(new AdoCommand(Properties{{u"Name", u"Orders"}, {u"ShapeText", u"  SHAPE {SELECT * FROM orders} APPEND ({SELECT * FROM lines})"}}));
    ASSERT_EQ(add(command.get(), u"Provider=SQLOLEDB;Data Source=x", u"Sales_Orders"), 0u);
    MemoryConnection* made = lastConnection();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->givenConnectionText(), u"Provider=MSDataShape;Data Provider=SQLOLEDB;Data Source=x");
    // A provider is no key a saved connection may hold: it is not shown.
    EXPECT_EQ(textOf(made, &MemoryConnection::getConnectionText), u"Data Source=x;");
    EXPECT_EQ(textOf(made, &MemoryConnection::getDriverName), u"lmdb_ado.dll");
    EXPECT_EQ(made->logonText(u"PreQEServerType"), u"ADO");
    ASSERT_EQ(m_report->getNumberOfTables(), 1);
    const DBDatabaseTable& table = *m_report->getTables().getTable(0);
    EXPECT_EQ(table.getAlias(), u"Sales_Orders");
    EXPECT_EQ(table.getTableKind(), DBCommandTableKind);
    EXPECT_EQ(table.getName(), u"Orders");
}

TEST_F(AdoCommands, AnotherCommandKeepsTheConnectionTextAndRunsItsName)
{
    auto command = ComPtr<AdoCommand>::adopt(new AdoCommand(Properties{{u"Name", u"Customers"}}));
    ASSERT_EQ(add(command.get(), u"Provider=SQLOLEDB;Data Source=x", u"Sales_Customers"), 0u);
    MemoryConnection* made = lastConnection();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->givenConnectionText(), u"Provider=SQLOLEDB;Data Source=x");
    ASSERT_EQ(m_report->getNumberOfTables(), 1);
    EXPECT_EQ(m_report->getTables().getTable(0)->getAlias(), u"Sales_Customers");
}

TEST_F(AdoCommands, MissingObjectsAreNotSupported)
{
    auto command = ComPtr<AdoCommand>::adopt(new AdoCommand(Properties{{u"Name", u"Orders"}}));
    EXPECT_EQ(m_report->addADOCommandTable(nullptr, static_cast<IUnknown*>(command.get()), u"", u"a"),
        Status::NotSupported);
    EXPECT_EQ(m_report->addADOCommandTable(static_cast<IUnknown*>(command.get()), nullptr, u"", u"a"),
        Status::NotSupported);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
    EXPECT_EQ(m_report->getNumberOfTables(), 0);
}

} // namespace
