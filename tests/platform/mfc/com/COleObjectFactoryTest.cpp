/*
 * Runs class factories through the path a COM client takes: AfxDllGetClassObject finds the factory
 * for a class id, CreateInstance makes the object, and AfxDllCanUnloadNow reports whether anything
 * still holds the module. The fixture registers the factories before each test and revokes them
 * afterwards, checking that no object and no module lock is left. TestThing and TestCounted share
 * the counter thingsAlive and each hold a COleAppLock, so object lifetime shows in both the
 * counter and the lock count. The last test follows the start and end of a module through a
 * watched application.
 */
#include "platform/mfc/com/COleObjectFactory.h"

#include "platform/mfc/app/AfxDllEntry.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

namespace {

constexpr CLSID ThingClass = {0x7D3C1A60, 0x2E4B, 0x4C8F, {0xA1, 0x5D, 0x60, 0x7B, 0x92, 0x0E, 0x44, 0x31}};
constexpr CLSID CountedClass = {0x7D3C1A61, 0x2E4B, 0x4C8F, {0xA1, 0x5D, 0x60, 0x7B, 0x92, 0x0E, 0x44, 0x31}};
constexpr CLSID PlainClass = {0x7D3C1A62, 0x2E4B, 0x4C8F, {0xA1, 0x5D, 0x60, 0x7B, 0x92, 0x0E, 0x44, 0x31}};
constexpr CLSID NobodysClass = {0x7D3C1A6F, 0x2E4B, 0x4C8F, {0xA1, 0x5D, 0x60, 0x7B, 0x92, 0x0E, 0x44, 0x31}};

int thingsAlive = 0;

// A framework object: it starts with one reference of its own.
class TestThing : public CCmdTarget {
    DECLARE_DYNCREATE(TestThing)
    DECLARE_OLECREATE(TestThing)
public:
    TestThing()
    {
        EnableAutomation();
        ++thingsAlive;
    }
    ~TestThing() override { --thingsAlive; }

private:
    // Holds a module lock for as long as the object lives, which is why AfxDllCanUnloadNow answers
    // S_FALSE until the last release.
    COleAppLock m_moduleLock;
};

IMPLEMENT_DYNCREATE(TestThing, CCmdTarget)
IMPLEMENT_OLECREATE(TestThing, u"LumoraTest.Thing.1", ThingClass)

// An object that, as the engine's automation objects do, starts without
// references.
class TestCounted : public CCmdTarget {
    DECLARE_DYNCREATE(TestCounted)
    DECLARE_OLECREATE(TestCounted)
public:
    TestCounted()
    {
        // Drops the reference the base starts with. CreateInstance has to cope with both
        // beginnings, 1 for TestThing and 0 here, and hand the caller exactly one reference.
        m_dwRef = 0;
        EnableAutomation();
        ++thingsAlive;
    }
    ~TestCounted() override { --thingsAlive; }

private:
    COleAppLock m_moduleLock;
};

IMPLEMENT_DYNCREATE(TestCounted, CCmdTarget)
IMPLEMENT_OLECREATE(TestCounted, u"LumoraTest.Counted.1", CountedClass)

// A run-time class that makes no command target.
class NotATarget : public CObject {
    // Can be created by its run-time class but is no CCmdTarget, so plainFactory has a creation to
    // refuse: CreateInstance returns E_OUTOFMEMORY.
    DECLARE_DYNCREATE(NotATarget)
};
IMPLEMENT_DYNCREATE(NotATarget, CObject)
COleObjectFactory plainFactory(PlainClass, RUNTIME_CLASS(NotATarget), FALSE, u"LumoraTest.Plain.1");

class ObjectFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        thingsAlive = 0;
        ASSERT_EQ(AfxOleGetLockCount(), 0);
        COleObjectFactory::RegisterAll();
    }
    void TearDown() override
    {
        COleObjectFactory::RevokeAll();
        EXPECT_EQ(thingsAlive, 0);
        EXPECT_EQ(AfxOleGetLockCount(), 0);
    }

    // The caller owns the returned reference and must release it. A failed lookup is reported with
    // EXPECT because ASSERT needs a function returning void; callers therefore check for nullptr
    // themselves.
    static IClassFactory* classObject(REFCLSID clsid)
    {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(AfxDllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        return factory;
    }
};

TEST_F(ObjectFactoryTest, KeepsWhatItWasBuiltWith)
{
    EXPECT_EQ(TestThing::factory.GetClassID(), ThingClass);
    EXPECT_EQ(TestThing::guid, ThingClass);
    EXPECT_EQ(TestThing::factory.GetObjectClass(), RUNTIME_CLASS(TestThing));
    EXPECT_EQ(TestThing::factory.GetProgID(), u"LumoraTest.Thing.1");
    EXPECT_FALSE(TestThing::factory.IsMultiInstance());
    int listed = 0;
    COleObjectFactory::ForEach([&](COleObjectFactory& factory) {
        // Counts just these two, as the list can hold other factories, such as plainFactory.
        listed += &factory == &TestThing::factory || &factory == &TestCounted::factory ? 1 : 0;
    });
    EXPECT_EQ(listed, 2);
}

TEST_F(ObjectFactoryTest, OnlyActivatedFactoriesHandOutTheirClassObject)
{
    // SetUp has registered the factories, so this first returns to the state in which no class
    // object is available.
    COleObjectFactory::RevokeAll();
    // The variable's own address serves as a non-null start value, which shows that the failing
    // call clears the output.
    void* object = &object;
    EXPECT_EQ(AfxDllGetClassObject(ThingClass, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(TestThing::factory.Register());
    IClassFactory* factory = classObject(ThingClass);
    ASSERT_NE(factory, nullptr);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown, static_cast<IUnknown*>(factory));
    unknown->Release();
    factory->Release();
    factory->Release(); // a static class object outlives every release
    EXPECT_EQ(AfxDllGetClassObject(NobodysClass, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(AfxDllGetClassObject(ThingClass, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(ObjectFactoryTest, CreatesObjectsHoldingOnlyTheCallersReference)
{
    for (REFCLSID clsid : {ThingClass, CountedClass}) {
        IClassFactory* factory = classObject(clsid);
        ASSERT_NE(factory, nullptr);
        IDispatch* object = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&object)), S_OK);
        ASSERT_NE(object, nullptr);
        // Equal for both classes, although one starts with a reference and the other with none.
        EXPECT_EQ(CCmdTarget::FromIDispatch(object)->m_dwRef, 1);
        EXPECT_EQ(thingsAlive, 1);
        EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
        object->Release();
        EXPECT_EQ(thingsAlive, 0);
        EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);
        factory->Release();
    }
}

TEST_F(ObjectFactoryTest, RefusedCreationsLeaveNothingBehind)
{
    constexpr IID Unanswered = {0x7D3C1A70, 0x2E4B, 0x4C8F, {0xA1, 0x5D, 0x60, 0x7B, 0x92, 0x0E, 0x44, 0x31}};
    for (REFCLSID clsid : {ThingClass, CountedClass}) {
        IClassFactory* factory = classObject(clsid);
        ASSERT_NE(factory, nullptr);
        void* object = &object;
        EXPECT_EQ(factory->CreateInstance(nullptr, Unanswered, &object), E_NOINTERFACE);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(thingsAlive, 0);
        object = &object;
        // A non-null outer object asks for aggregation, which the factory refuses; the factory
        // merely serves as some IUnknown to pass.
        EXPECT_EQ(factory->CreateInstance(factory, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
        factory->Release();
    }
    IClassFactory* plain = classObject(PlainClass);
    ASSERT_NE(plain, nullptr);
    void* object = &object;
    EXPECT_EQ(plain->CreateInstance(nullptr, IID_IUnknown, &object), E_OUTOFMEMORY);
    EXPECT_EQ(object, nullptr);
    plain->Release();
}

TEST_F(ObjectFactoryTest, ServerLocksAreCounted)
{
    IClassFactory* factory = classObject(ThingClass);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(AfxOleGetLockCount(), 2);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(AfxOleGetLockCount(), 0) << "an unbalanced unlock does not go below zero";
    factory->Release();
}

// An application whose start-up and end a test watches.
class WatchedApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        nameAtStart = m_pszAppName;
        return startResult;
    }
    int ExitInstance() override
    {
        // Records the state during ExitInstance. True here and false after AfxDllTermModule means
        // the factories are not revoked before the application's own exit code has run.
        registeredAtExit = TestThing::factory.IsRegistered();
        return 7;
    }
    BOOL startResult = TRUE;
    CString nameAtStart;
    BOOL registeredAtExit = FALSE;
};

TEST_F(ObjectFactoryTest, TheModuleEntryNamesTheApplicationAndRevokesTheFactoriesAtTheEnd)
{
    // The handle is global state, so the previous one is kept and put back after the loop for the
    // tests that follow.
    const HINSTANCE previous = AfxGetInstanceHandle();
    AfxSetInstanceHandle(ModuleInstanceHandle());
    for (BOOL started : {TRUE, FALSE}) {
        WatchedApp app;
        app.startResult = started;
        EXPECT_EQ(AfxDllInitModule(app), started);
        EXPECT_EQ(app.nameAtStart, u"Lumora Reports ActiveX Designer");
        EXPECT_EQ(app.m_hInstance, ModuleInstanceHandle());
        // The AfxDllTermModule call of one pass revokes the factories, so the next pass has to
        // register them again for registeredAtExit to be true.
        COleObjectFactory::RegisterAll();
        EXPECT_EQ(AfxDllTermModule(app), 7);
        EXPECT_TRUE(app.registeredAtExit);
        EXPECT_FALSE(TestThing::factory.IsRegistered());
    }
    AfxSetInstanceHandle(previous);
}

} // namespace
