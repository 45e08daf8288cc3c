#include "database/engine/QEFailures.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "tests/support/memoryengine/MemoryEngine.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBDatabaseConnection.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/module/ShutdownSteps.h"
#include "platform/com/ErrorInfo.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

struct ResultCase {
    uint32_t result;
    uint32_t status;
};

TEST(QEFailuresTest, EachResultMapsByTheTable)
{
    const ResultCase cases[] = {
        {0, 0}, {1, 0}, {0x80004001u, 14593}, {0x8007000Eu, 14594}, {0x80070005u, 31833}, {0x80070057u, 31853},
        {0x80040154u, 31820}, {0x8002000Bu, 31840}, {0x80049000u, 31816}, {0x80049001u, 31837},
        {0x80049002u, 31826}, {0x80049003u, 31810}, {0x80049005u, 31820}, {0x80049009u, 31810},
        {0x8004900Au, 31809}, {0x8004900Fu, 31809}, {0x80049010u, 31810}, {0x80049023u, 31810},
        {0x80049024u, 31826}, {0x80049025u, 31854}, {0x80049100u, 31833}, {0x80049106u, 31810},
        {0x80049107u, 31809}, {0x80049204u, 31833}, {0x80049206u, 31833}, {0x80049209u, 31857},
        {0x80049211u, 31809}, {0x80049301u, 31842}, {0x80049303u, 31844}, {0x80049309u, 31850},
        {0x800D3010u, 31851}, {0x800D3012u, 31855}, {0x800D3015u, 31860}, {0x800D4000u, 31862},
        {0x800D4004u, 31866}, {0x80004005u, 31809},
    };
    for (const ResultCase& result : cases)
        EXPECT_EQ(QEResultToStatus(MakeHResult(result.result)), result.status) << std::hex << result.result;
}

TEST(QEFailuresTest, AFailureKeepsTheEnginesOwnWords)
{
    TestModule module;
    ICreateErrorInfo* created = nullptr;
    ASSERT_EQ(CreateErrorInfo(&created), S_OK);
    created->SetDescription(u"driver said no");
    IErrorInfo* info = nullptr;
    created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    SetErrorInfo(0, info);
    info->Release();
    created->Release();

    EXPECT_EQ(ReportQEFailure(QE_E_LOGON_REQUIRED), Status::LogonFailed);
    CString text;
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), text), Status::LogonFailed);
    EXPECT_NE(text.Find(u"driver said no"), -1);
    EXPECT_EQ(ReportQEFailure(S_OK), 0u);
    ClearCurrentError();
}

TEST(QEEngineComponentTest, TheComponentIsMadeOnceAndIsMissingWithoutAnEngine)
{
    TestModule module;
    ReleaseEngineComponent();
    ComPtr<IQEEngine> engine;
    EXPECT_EQ(GetEngineComponent(engine), Status::FailedToCreateQueryEngine);
    EXPECT_FALSE(engine);

    auto memory = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
    InstallMemoryQueryEngine(memory.get());
    ASSERT_EQ(GetEngineComponent(engine), 0u);
    ComPtr<IQEEngine> again;
    ASSERT_EQ(GetEngineComponent(again), 0u);
    EXPECT_EQ(engine.get(), again.get());
    EXPECT_EQ(engine.get(), static_cast<IQEEngine*>(memory.get()));

    InstallMemoryQueryEngine(nullptr);
    ASSERT_EQ(GetEngineComponent(again), 0u) << "kept for the process once made";
    ReleaseEngineComponent();
    ClearCurrentError();
}

TEST(QEEngineComponentTest, TheEnginesTearDownEmptiesTheRegistryAndLetsGoOfTheComponent)
{
    TestModule module;
    auto memory = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
    memory->installDriver(u"lmdb_odbc");
    InstallMemoryQueryEngine(memory.get());
    ComPtr<IQEEngine> engine;
    ASSERT_EQ(GetEngineComponent(engine), 0u);
    ASSERT_EQ(DBDatabaseConnection(nullptr, memory->addConnection(u"lmdb_odbc.dll")).registerOpenConnection(), 0u);
    InstallMemoryQueryEngine(nullptr);

    const ShutdownFunction step = registerShutdownStep(ShutdownStep::ClearDatabaseGlobals, nullptr);
    ASSERT_NE(step, nullptr);
    step();
    registerShutdownStep(ShutdownStep::ClearDatabaseGlobals, step);
    EXPECT_EQ(DBConnectionRegistry::instance().getRegisteredCount(), 0);
    EXPECT_EQ(GetEngineComponent(engine), Status::FailedToCreateQueryEngine);
    ClearCurrentError();
}

} // namespace
