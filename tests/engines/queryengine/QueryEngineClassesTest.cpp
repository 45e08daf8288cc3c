#include "engines/queryengine/QueryEngineClasses.h"

#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/memory/MemoryEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(QueryEngineClassesTest, TheEngineIsMadeThroughItsRegisteredClassObject)
{
    IQEEngine* engine = nullptr;
    EXPECT_EQ(CreateQueryEngineObject(CLSID_QEEngine, IID_IQEEngine, reinterpret_cast<void**>(&engine)),
        QE_E_CLASS_NOT_REGISTERED);
    EXPECT_EQ(engine, nullptr);

    auto memory = QERef<MemoryEngine>::adopt(MemoryEngine::create());
    InstallMemoryQueryEngine(memory.get());
    ASSERT_EQ(CreateQueryEngineObject(CLSID_QEEngine, IID_IQEEngine, reinterpret_cast<void**>(&engine)), S_OK);
    EXPECT_EQ(engine, static_cast<IQEEngine*>(memory.get()));
    engine->Release();

    IQEConnection* notAnEngine = nullptr;
    EXPECT_EQ(CreateQueryEngineObject(CLSID_QEEngine, IID_IQEConnection, reinterpret_cast<void**>(&notAnEngine)),
        E_NOINTERFACE);

    InstallMemoryQueryEngine(nullptr);
    EXPECT_EQ(CreateQueryEngineObject(CLSID_QEEngine, IID_IQEEngine, reinterpret_cast<void**>(&engine)),
        QE_E_CLASS_NOT_REGISTERED);
}

} // namespace
