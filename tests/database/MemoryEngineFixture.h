#pragma once
// A fresh in-memory engine for each test, installed as the process's engine
// component (with its parameter objects' classes), with the open-connection
// registry, the logon host and the database options back at their defaults
// before and after, and the data subsystem's parameter values as the kind
// the data interface makes. A module
// object keeps the thread's error chain and the string table.
#include "data/parameters/DSPromptingVarValue.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBLogonHost.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryEngine.h"
#include "tests/support/memoryengine/MemoryTable.h"

#include <gtest/gtest.h>

class MemoryEngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetState();
        m_engine = ComPtr<MemoryEngine>::adopt(MemoryEngine::create({u"lmdb_sqlite", u"lmdb_odbc", u"lmdb_query",
            u"lmdb_dictionary", u"lmdb_qds", u"lmdb_q2s"}));
        for (const char16_t* driver : {u"lmdb_sqlite", u"lmdb_odbc", u"lmdb_query", u"lmdb_dictionary", u"lmdb_qds",
                 u"lmdb_q2s"})
            m_engine->installDriver(driver);
        InstallMemoryQueryEngine(m_engine.get());
        RegisterQEParameterClasses();
        DSPromptingVarValue::installRecordReader();
    }

    void TearDown() override
    {
        resetState();
        InstallMemoryQueryEngine(nullptr);
    }

    MemoryEngine& engine() { return *m_engine; }
    // A connection of the engine on `driver` with `server` as its server.
    MemoryConnection* makeConnection(const std::u16string& driver = u"lmdb_odbc.dll",
        const std::u16string& server = u"sales")
    {
        MemoryConnection* connection = m_engine->addConnection(driver);
        connection->setServerText(server);
        return connection;
    }
    static VARIANT textValue(const char16_t* text)
    {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text);
        return value;
    }
    // Sets a text logon property as the engine sees it.
    static void setLogonText(MemoryConnection* connection, const char16_t* name, const char16_t* text,
        LONG attributes = 0)
    {
        VARIANT value = textValue(text);
        connection->setLogonProperty(name, value, attributes);
        VariantClear(&value);
    }

private:
    static void resetState()
    {
        DBConnectionRegistry::instance().clear();
        DBConnectionRegistry::instance().setTickSource(nullptr);
        ReleaseEngineComponent();
        SetLogonHost(nullptr);
        GetHeadlessLogonHost().clear();
        GetHeadlessMessageSink().clear();
        DBDatabaseOptions::setMatchLogOnInfo(1);
        DBDatabaseOptions::setSortFieldNames(false);
        DBDatabaseOptions::setTableDisplayMode(0);
        ClearCurrentError();
    }

    TestModule m_module;
    ComPtr<MemoryEngine> m_engine;
};
