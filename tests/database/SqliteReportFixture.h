/*
 * Sets up a fresh engine and storage for each test and carries a report through a round trip.
 * Saving returns the database record as bytes and puts the session into m_storage; loading needs
 * both, so the bytes belong with the storage they were saved beside. A test may call useNewEngine
 * between the two, which replaces the engine and empties the connection registry but leaves the
 * storage alone.
 */
#pragma once
// A report's data interface on a fresh SQLite engine, installed as the
// process's engine component, with an in-memory compound file to save the
// report's session into and the means to save a report and load it again.
#include "data/parameters/DSPromptingVarValue.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class SqliteReportFixture : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override
    {
        useNewEngine();
        DSPromptingVarValue::installRecordReader();
        ILockBytes* bytes = nullptr;
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                      m_storage.out()),
            S_OK);
        // The storage keeps its own reference to the lock bytes, and the TRUE above frees their
        // memory with the last reference.
        bytes->Release();
    }
    void TearDown() override
    {
        m_storage.reset();
        // Connections leave the registry before the engine component is released, the same order
        // as in useNewEngine.
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
    }
    // The process's engine component becomes a new SQLite engine.
    void useNewEngine()
    {
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
    }
    static std::unique_ptr<DBDataInterface> create()
    {
        // Starts null, so a failed call that leaves it alone yields an empty pointer; otherwise
        // the caller owns the interface.
        DBDataInterface* made = nullptr;
        EXPECT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        return std::unique_ptr<DBDataInterface>(made);
    }
    // The database record; the session goes into the storage.
    Bytes save(DBDataInterface& report)
    {
        auto* file = new CSMemFile(1 << 12);
        CSRecordArchive archive(file, 0x700, 0);
        EXPECT_EQ(report.storeDatabase(archive, m_storage.get()), Status::Ok);
        // The flush comes before the length and data are read, so that records still buffered in
        // the archive are counted.
        EXPECT_EQ(archive.flush(), Status::Ok);
        EXPECT_EQ(report.releaseSessionWriter(), Status::Ok);
        const BYTE* data = file->data();
        // The bytes are copied while the archive is still open, and a null pointer becomes an
        // empty result.
        return data ? Bytes(data, data + file->getLength()) : Bytes();
    }
    uint32_t load(DBDataInterface& report, const Bytes& bytes)
    {
        auto* file = new CSMemFile(1 << 12);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        // Writing left the position at the end, and the archive has to read from the first byte.
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        CSRecordArchive archive(file, 0x700, 0);
        // The status goes back unchecked, so a test can also expect a load to fail.
        return report.loadDatabase(archive, m_storage.get());
    }

    TestModule m_module;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IStorage> m_storage;
};
