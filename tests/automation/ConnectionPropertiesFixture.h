#pragma once
// A new report document whose one table ("orders") is on the sample
// database through the SQLite driver, the process's engine component a new
// SQLite engine, and the table connection's property bag as a host reaches
// it: a CMConnectionProperties on the document and the bag.
#include "automation/database/CMConnectionProperties.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The test module with the type library of the automation objects.
class AutomationTestModule : public TestModule {
public:
    GUID getLIBID() const override { return LIBID_LumoraDesignRunTime; }
};

class ConnectionPropertiesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        m_previousMaker = RDDataInterfaceBase::setMaker(nullptr);
        DBDataInterface::installMaker();
        m_document = std::make_unique<RDReportDocument>();
        m_document->setReportErrors(false);
        ASSERT_TRUE(m_document->OnNewDocument());
        ComPtr<IQEConnection> connection;
        ASSERT_EQ(m_engine->newConnection(connection.out()), S_OK);
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        ASSERT_EQ(connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(connection->connect(0), S_OK);
        ComPtr<IQETable> orders;
        ASSERT_EQ(connection->addTable(nullptr, nullptr, u"orders", u"", 1, 0, orders.out()), S_OK);
        ASSERT_EQ(data()->addTable(orders.get()), Status::Ok);
        // As the table object hands it out: the bag of the table's engine
        // connection.
        DBDatabaseConnection tableConnection(data());
        ASSERT_EQ(data()->getTables().getTable(0)->getConnection(tableConnection), Status::Ok);
        ASSERT_EQ(tableConnection.getPropertyBag(m_bag), Status::Ok);
        ASSERT_EQ(CMConnectionProperties::create(m_document.get(), m_bag.get(), m_pairs.out()), S_OK);
    }
    void TearDown() override
    {
        m_pairs.reset();
        m_bag.reset();
        m_document.reset();
        RDDataInterfaceBase::setMaker(m_previousMaker);
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
    }
    DBDataInterface* data() const
    {
        return dynamic_cast<DBDataInterface*>(m_document->getReportDefinition()->getDataInterface());
    }

    AutomationTestModule m_module;
    ComPtr<IQEEngine> m_engine;
    RDDataInterfaceBase::Maker m_previousMaker = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
    ComPtr<IQECollection> m_bag;
    ComPtr<INameValuePairs> m_pairs;
};
