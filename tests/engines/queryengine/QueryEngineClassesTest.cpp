/*
 * Creates query engine objects by class and interface id, using the in-memory engine and query
 * objects as the registered classes. What is installed outlives a single call and is shared by the
 * tests, so each test installs what it needs, creates through it and uninstalls at its end. The
 * first test relies on this, as it starts by expecting no engine to be registered.
 */
#include "engines/queryengine/QueryEngineClasses.h"

#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/IQEQueryFile.h"
#include "tests/support/memoryengine/MemoryEngine.h"
#include "tests/support/memoryengine/MemoryQueryFile.h"

#include <gtest/gtest.h>

namespace {

TEST(QueryEngineClassesTest, TheEngineIsMadeThroughItsRegisteredClassObject)
{
    IQEEngine* engine = nullptr;
    EXPECT_EQ(CreateQueryEngineObject(CLSID_QEEngine, IID_IQEEngine, reinterpret_cast<void**>(&engine)),
        QE_E_CLASS_NOT_REGISTERED);
    // A failed creation leaves the caller's pointer null.
    EXPECT_EQ(engine, nullptr);

    auto memory = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
    InstallMemoryQueryEngine(memory.get());
    ASSERT_EQ(CreateQueryEngineObject(CLSID_QEEngine, IID_IQEEngine, reinterpret_cast<void**>(&engine)), S_OK);
    EXPECT_EQ(engine, static_cast<IQEEngine*>(memory.get()));
    // The creation handed out a reference of its own, and a raw pointer does not give it back by
    // itself; `memory` still holds the engine afterwards.
    engine->Release();

    // The class is registered but its object lacks this interface, which gives a different error
    // from an unknown class.
    IQEConnection* notAnEngine = nullptr;
    EXPECT_EQ(CreateQueryEngineObject(CLSID_QEEngine, IID_IQEConnection, reinterpret_cast<void**>(&notAnEngine)),
        E_NOINTERFACE);

    // Installing null takes the registration away again, so the same call fails as it did at the
    // start.
    InstallMemoryQueryEngine(nullptr);
    EXPECT_EQ(CreateQueryEngineObject(CLSID_QEEngine, IID_IQEEngine, reinterpret_cast<void**>(&engine)),
        QE_E_CLASS_NOT_REGISTERED);
}

TEST(QueryEngineClassesTest, TheClassObjectsServeInProcessOnly)
{
    auto memory = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
    InstallMemoryQueryEngine(memory.get());
    struct Case {
        DWORD context;
        HRESULT expected;
    };
    // The context is a set of bits, and only the in-process server bit counts. CLSCTX_ALL and
    // CLSCTX_SERVER contain it and succeed; the handler bit alone, the local and remote bits
    // together, and 0 do not.
    const Case cases[] = {
        {CLSCTX_ALL, S_OK},
        {CLSCTX_SERVER, S_OK},
        {CLSCTX_INPROC_SERVER, S_OK},
        {CLSCTX_INPROC_HANDLER, QE_E_CLASS_NOT_REGISTERED},
        {CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER, QE_E_CLASS_NOT_REGISTERED},
        {0, QE_E_CLASS_NOT_REGISTERED},
    };
    for (const Case& c : cases) {
        ComPtr<IUnknown> made;
        EXPECT_EQ(CreateQueryEngineInstance(CLSID_QEEngine, c.context, IID_IUnknown, reinterpret_cast<void**>(made.out())),
            c.expected)
            << c.context;
        // The pointer is set exactly when the call succeeds.
        EXPECT_EQ(made.get() != nullptr, c.expected == S_OK) << c.context;
    }
    EXPECT_EQ(CreateQueryEngineInstance(CLSID_QEEngine, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);
    InstallMemoryQueryEngine(nullptr);
}

TEST(QueryEngineClassesTest, QueryFilesAndDefinitionsAreNewObjectsOfTheirClasses)
{
    InstallMemoryQueryObjects(true);
    ComPtr<IQEQueryFile> first;
    ComPtr<IQEQueryFile> second;
    ASSERT_EQ(CreateQueryEngineObject(CLSID_QEQueryFile, IID_IQEQueryFile, reinterpret_cast<void**>(first.out())), S_OK);
    ASSERT_EQ(CreateQueryEngineObject(CLSID_QEQueryFile, IID_IQEQueryFile, reinterpret_cast<void**>(second.out())), S_OK);
    // Each creation makes a separate object, unlike the engine class, which hands out the one
    // installed engine.
    EXPECT_NE(first.get(), second.get());

    ComPtr<IQEQueryDefinition> definition;
    ASSERT_EQ(CreateQueryEngineObject(CLSID_QEQueryDefinition, IID_IQEQueryDefinition,
                  reinterpret_cast<void**>(definition.out())),
        S_OK);
    EXPECT_EQ(definition->setQuery(nullptr), E_INVALIDARG);
    EXPECT_EQ(definition->setQuery(first.get()), S_OK);

    InstallMemoryQueryObjects(false);
    EXPECT_EQ(CreateQueryEngineObject(CLSID_QEQueryFile, IID_IQEQueryFile, reinterpret_cast<void**>(first.out())),
        QE_E_CLASS_NOT_REGISTERED);
}

} // namespace
