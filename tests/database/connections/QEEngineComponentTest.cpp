/*
 * Tests how the query engine component is created, told its language and settings, and then kept
 * for the process. Most tests register an engine class, ask for the component, and read the
 * outcome from the status, the error chain and the engine's global properties. TestComponent
 * stands between the code under test and a real SQLite engine, so single steps can fail while the
 * rest works as usual. The registered class, the kept component and the recorded errors outlive a
 * test, so the fixture resets them before and after each one.
 */
#include "database/connections/QEEngineComponent.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DatabaseGlobals.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/ShutdownSteps.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/RunnableObject.h"
#include "platform/kernel/Atoms.h"
#include "platform/nls/Locale.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a global property of the component holds: found, and its value.
struct EngineProperty {
    bool found = false;
    VARTYPE type = VT_EMPTY;
    // Holds a VT_I4 as it is and a VT_BOOL as its raw VARIANT_BOOL, so a true setting reads as
    // VARIANT_TRUE, which is -1 and not 1.
    LONG number = 0;
    std::u16string text;
};

// Looks the property up by name in the engine's global collection and copies its value out. A
// missing collection, a failed lookup, an item that is no property or a failed getValue leaves
// `found` false, so a test can tell an absent property from one that holds 0.
EngineProperty readEngineProperty(IQEEngine* engine, const char16_t* name)
{
    EngineProperty read;
    ComPtr<IQECollection> properties;
    if (FAILED(engine->getGlobalProperties(properties.out())) || !properties)
        return read;
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(name);
    ComPtr<IDispatch> item;
    const HRESULT lookup = properties->getItem(key, item.out());
    // Frees the key's string as soon as the lookup is over, ahead of the early returns below. The
    // lookup result was kept in its own variable for the check that follows.
    VariantClear(&key);
    auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
    if (FAILED(lookup) || !property)
        return read;
    VARIANT value;
    VariantInit(&value);
    if (FAILED(property->getValue(&value)))
        return read;
    read.found = true;
    read.type = value.vt;
    // A value of another type is reported by its type alone, with number and text left at their
    // defaults. The text is taken by its BSTR length, so an embedded null character would not cut
    // it short.
    if (value.vt == VT_I4)
        read.number = value.lVal;
    else if (value.vt == VT_BOOL)
        read.number = value.boolVal;
    else if (value.vt == VT_BSTR && value.bstrVal)
        read.text = std::u16string(value.bstrVal, SysStringLen(value.bstrVal));
    // Releases the string in the variant, which is why the text had to be copied into `read`
    // first.
    VariantClear(&value);
    return read;
}

LONG propertyCount(IQEEngine* engine)
{
    ComPtr<IQECollection> properties;
    // Stays -1 when the collection cannot be had, so that failure is not mistaken for an empty
    // collection, which counts 0.
    LONG count = -1;
    if (SUCCEEDED(engine->getGlobalProperties(properties.out())) && properties)
        (void)properties->getCount(&count);
    return count;
}

// Sets the COM error object of the calling thread, the way a failing automation object describes
// its error. The ASSERT inside leaves only this helper, not the test that called it.
void leaveErrorText(const char16_t* text)
{
    ComPtr<ICreateErrorInfo> created;
    ASSERT_EQ(CreateErrorInfo(created.out()), S_OK);
    created->SetDescription(text);
    auto info = ComPtr<IErrorInfo>::query(created.get(), IID_IErrorInfo);
    SetErrorInfo(0, info.get());
}

// A property whose naming or valuing fails.
class RefusingProperty final : public QEObject<ComInterface<IQEProperty, IID_IQEProperty, IID_IDispatch>> {
public:
    // Returned by setName and, for the next field, by setValue. Both start as S_OK, so a fresh
    // object refuses nothing until a test changes one of them.
    HRESULT nameResult = S_OK;
    HRESULT valueResult = S_OK;
    int valueCalls = 0;

    HRESULT getName(BSTR* name) override { return HandOutText(u"", name); }
    HRESULT setDisplayName(LPCOLESTR) override { return S_OK; }
    HRESULT setName(LPCOLESTR) override { return nameResult; }
    HRESULT setDescription(LPCOLESTR) override { return S_OK; }
    HRESULT getValue(VARIANT* value) override
    {
        VariantInit(value);
        return S_OK;
    }
    HRESULT setType(LONG) override { return S_OK; }
    HRESULT getAttributes(LONG* attributes) override { return HandOutNumber(0, attributes); }
    HRESULT setAttributes(LONG) override { return S_OK; }
    HRESULT setValue(const VARIANT&) override
    {
        ++valueCalls;
        return valueResult;
    }
    HRESULT getDisplayName(BSTR* name) override { return HandOutText(u"", name); }
    HRESULT getDescription(BSTR* description) override { return HandOutText(u"", description); }
    HRESULT getChildProperties(IQECollection**) override { return E_NOTIMPL; }
    HRESULT getType(LONG*) override { return E_NOTIMPL; }

private:
    // Private, so the object cannot be put on the stack or deleted from outside; it ends through
    // its reference count. The other fakes here with a private destructor follow the same rule.
    ~RefusingProperty() override = default;
};

// Our engine behind a component whose steps can be made to fail, that
// counts being run, and that answers its engine interface only when told.
class TestComponent final : public QEObject<ComInterface<IQEEngine, IID_IQEEngine, IID_IDispatch>,
                                ComInterface<IRunnableObject, IID_IRunnableObject>> {
public:
    // Owns a real engine of its own. Properties set through the component land in that engine's
    // collection, where readEngineProperty and propertyCount find them again.
    TestComponent() : m_inner(ComPtr<SqliteEngine>::adopt(SqliteEngine::create())) {}

    HRESULT runResult = S_OK;
    // Counts every call of Run, failed ones included, so tests can tell both that the component
    // was run and how many times it was made.
    int runCalls = 0;
    bool answersEngine = true;
    HRESULT localeResult = S_OK;
    HRESULT propertiesResult = S_OK;
    HRESULT newPropertyResult = S_OK;
    int newPropertyCalls = 0;
    // Handed out by newProperty in place of the engine's own.
    ComPtr<RefusingProperty> madeProperty;

    // Denies only the engine interface, and only while answersEngine is false. IRunnableObject is
    // still answered, so the component can be run first and turn out to be no engine afterwards.
    // The out pointer is set to null, as COM requires of a refused query.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IQEEngine && !answersEngine) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return QEObject::QueryInterface(iid, object);
    }

    HRESULT GetRunningClass(CLSID* clsid) override
    {
        *clsid = CLSID_QEEngine;
        return S_OK;
    }
    HRESULT Run(IBindCtx*) override
    {
        ++runCalls;
        return runResult;
    }
    BOOL IsRunning() override { return runCalls > 0; }
    HRESULT LockRunning(BOOL, BOOL) override { return S_OK; }
    HRESULT SetContainedObject(BOOL) override { return S_OK; }

    HRESULT getConnections(IQECollection** connections) override { return m_inner->getConnections(connections); }
    HRESULT findMatchingConnection(IQEConnection* connection, LONG match, IQEConnection** shared) override
    {
        return m_inner->findMatchingConnection(connection, match, shared);
    }
    HRESULT setLocale(LPCOLESTR locale) override
    {
        // The error text is left before returning, so the caller can pick it up as the detail of
        // its own error. The inner engine is not told the locale in this case, and so no Locale
        // property appears.
        if (FAILED(localeResult)) {
            leaveErrorText(u"no such language");
            return localeResult;
        }
        return m_inner->setLocale(locale);
    }
    HRESULT newConnection(IQEConnection** connection) override { return m_inner->newConnection(connection); }
    HRESULT getGlobalProperties(IQECollection** properties) override
    {
        // Fails before the inner engine is asked, which makes the whole collection unreachable for
        // the code that sets properties.
        if (FAILED(propertiesResult)) {
            *properties = nullptr;
            return propertiesResult;
        }
        return m_inner->getGlobalProperties(properties);
    }
    HRESULT newQuery(IQEQuery** query) override { return m_inner->newQuery(query); }
    HRESULT newLink(IQELink** link) override { return m_inner->newLink(link); }
    HRESULT newSessionWriter(IQESessionWriter** writer) override { return m_inner->newSessionWriter(writer); }
    HRESULT newSessionReader(IQESessionReader** reader) override { return m_inner->newSessionReader(reader); }
    HRESULT newProperty(IQEProperty** property) override
    {
        // Counted ahead of each outcome, so a refused request counts too. After that a set failure
        // comes first, then the prepared madeProperty, and the inner engine's own property only
        // when neither is set.
        ++newPropertyCalls;
        *property = nullptr;
        if (FAILED(newPropertyResult))
            return newPropertyResult;
        if (madeProperty) {
            *property = madeProperty.handOut();
            return S_OK;
        }
        return m_inner->newProperty(property);
    }
    HRESULT refreshDrivers() override { return m_inner->refreshDrivers(); }
    HRESULT newBoundValue(void* buffer, LONG length, LPCOLESTR name, IQEValue** value) override
    {
        return m_inner->newBoundValue(buffer, length, name, value);
    }
    HRESULT newCondition(IQECondition** condition) override { return m_inner->newCondition(condition); }
    HRESULT newSelection(IQESelection** selection) override { return m_inner->newSelection(selection); }
    HRESULT newExpressionField(LPCOLESTR text, LONG valueType, LONG length, LONG fieldCount,
        IDispatch* const* fields, IQEField** field) override
    {
        return m_inner->newExpressionField(text, valueType, length, fieldCount, fields, field);
    }
    HRESULT newRange(IQEParameterRange** range) override { return m_inner->newRange(range); }
    HRESULT newSummaryField(IQESummaryField** field) override { return m_inner->newSummaryField(field); }

private:
    ~TestComponent() override = default;
    ComPtr<SqliteEngine> m_inner;
};

// Hands out the one component it was given instead of creating an object per call. Its counters
// therefore add up over several creations, and a test can inspect the very object the code under
// test received.
class TestComponentFactory final : public ComObject<ComInterface<IClassFactory, IID_IClassFactory>> {
public:
    explicit TestComponentFactory(TestComponent* component) : m_component(component) {}
    HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override
    {
        // Goes through the component's own QueryInterface, so a request for the engine interface
        // is refused here too when answersEngine is false.
        return m_component->QueryInterface(iid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~TestComponentFactory() override = default;
    ComPtr<TestComponent> m_component;
};

class EngineComponent : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        SetErrorInfo(0, nullptr);
        // Drops a component kept by an earlier test; GetEngineComponent would otherwise return
        // that one and never look at the class registered now.
        ReleaseEngineComponent();
        // A null factory takes the class away, so each test starts without an engine and has to
        // install the one it needs.
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
    }
    void TearDown() override
    {
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
        SetErrorInfo(0, nullptr);
    }
    // `component` becomes the registered engine class.
    static void install(TestComponent* component)
    {
        auto factory = ComPtr<IClassFactory>::adopt(new TestComponentFactory(component));
        RegisterQueryEngineClass(CLSID_QEEngine, factory.get());
    }
    static CSErrorInfoRef chain() { return GetCurrentError(); }

    TestModule m_module;
    // No host language unless a test adds one; the user's is English (United
    // States).
    ScopedEnvironment m_all{"LC_ALL", "en_US.UTF-8"};
};

TEST_F(EngineComponent, WithoutARegisteredEngineNothingIsMadeAndTheChainHoldsTheFailureAlone)
{
    (void)ReportError(Status::LogonFailed, 0, u"earlier");
    // Both this text and the error reported above are older than the call. The new error must have
    // neither of them, hence the empty detail and the null cause below.
    leaveErrorText(u"left from before");
    ComPtr<IQEEngine> engine;
    EXPECT_EQ(CreateEngineComponent(engine), Status::FailedToCreateQueryEngine);
    EXPECT_FALSE(engine);
    ASSERT_TRUE(chain());
    EXPECT_EQ(chain().getCode(), Status::FailedToCreateQueryEngine);
    EXPECT_TRUE(chain()->getDetail().IsEmpty());
    EXPECT_EQ(chain()->getCause(), nullptr);
}

TEST_F(EngineComponent, OurEngineIsToldTheLanguageAndTheTwoSettings)
{
    InstallSqliteQueryEngine();
    ComPtr<IQEEngine> engine;
    ASSERT_EQ(CreateEngineComponent(engine), Status::Ok);
    ASSERT_TRUE(engine);
    // Success must also leave the error chain empty, since a failing locale still returns Ok and
    // shows only in the chain.
    EXPECT_FALSE(chain());

    const EngineProperty locale = readEngineProperty(engine.get(), u"Locale");
    EXPECT_TRUE(locale.found);
    EXPECT_EQ(locale.type, VT_BSTR);
    EXPECT_EQ(locale.text, u"ENU");
    const EngineProperty location = readEngineProperty(engine.get(), u"Runtime Location");
    EXPECT_TRUE(location.found);
    EXPECT_EQ(location.type, VT_I4);
    EXPECT_EQ(location.number, 1);
    const EngineProperty threadSafe = readEngineProperty(engine.get(), u"ThreadSafe Mode");
    EXPECT_TRUE(threadSafe.found);
    EXPECT_EQ(threadSafe.type, VT_BOOL);
    EXPECT_EQ(threadSafe.number, VARIANT_FALSE);
    // Exactly the locale and the two settings: creating the component adds no other global
    // property.
    EXPECT_EQ(propertyCount(engine.get()), 3);
}

TEST_F(EngineComponent, TheLanguageIsTheHostsBeforeTheUsers)
{
    InstallSqliteQueryEngine();
    // The host announces its language through a global atom whose name ends in the language
    // number. Here that is 7, the primary language German, so DEU is expected although LC_ALL says
    // English.
    const ATOM atom = GlobalAddAtomW(u"LMWLCID7");
    ComPtr<IQEEngine> engine;
    ASSERT_EQ(CreateEngineComponent(engine), Status::Ok);
    GlobalDeleteAtom(atom);
    EXPECT_EQ(readEngineProperty(engine.get(), u"Locale").text, u"DEU");
}

TEST_F(EngineComponent, TheLocaleTextIsTheLanguagesAbbreviationOrEnglish)
{
    // Full language ids give the three-letter abbreviation, and so does the bare primary language
    // 9. LANG_USER_DEFAULT resolves through the fixture's LC_ALL to ENU. The unknown 0x7777 ends
    // in the fallback, which is the plain "en" and not an abbreviation.
    const struct {
        LANGID language;
        const char16_t* text;
    } cases[] = {
        {0x0409, u"ENU"}, {0x0407, u"DEU"}, {0x040C, u"FRA"}, {0x0C0A, u"ESN"}, {9, u"ENU"},
        {LANG_USER_DEFAULT, u"ENU"}, {0x7777, u"en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(EngineLocaleText(c.language).GetString()), c.text) << std::hex << c.language;
}

TEST_F(EngineComponent, TheComponentIsRunBeforeItIsUsedAndRefusedWhenItCannotRunOrIsNoEngine)
{
    struct Case {
        const char* name;
        HRESULT runResult;
        bool answersEngine;
        uint32_t status;
    };
    const Case cases[] = {
        {"runs", S_OK, true, Status::Ok},
        {"cannot run", E_FAIL, true, Status::FailedToCreateQueryEngine},
        {"is no engine", S_OK, false, Status::FailedToCreateQueryEngine},
    };
    for (const Case& c : cases) {
        // A new component for each case, so runCalls starts from 0 and the expected 1 holds in
        // every round.
        auto component = ComPtr<TestComponent>::adopt(new TestComponent);
        component->runResult = c.runResult;
        component->answersEngine = c.answersEngine;
        install(component.get());
        ComPtr<IQEEngine> engine;
        EXPECT_EQ(CreateEngineComponent(engine), c.status) << c.name;
        // Holds for the component that is no engine as well: it is run once even though its engine
        // interface is then refused.
        EXPECT_EQ(component->runCalls, 1) << c.name;
        EXPECT_EQ(static_cast<bool>(engine), c.status == Status::Ok) << c.name;
        if (c.status != Status::Ok) {
            EXPECT_EQ(chain().getCode(), Status::FailedToCreateQueryEngine) << c.name;
        }
        // Without this the chain checked in the next failing case could be the one left by this
        // case.
        ClearCurrentError();
    }
}

TEST_F(EngineComponent, AFailingLocaleIsToldButTheComponentIsMadeWithItsSettings)
{
    auto component = ComPtr<TestComponent>::adopt(new TestComponent);
    component->localeResult = MakeHResult(0x80049003u);
    install(component.get());
    ComPtr<IQEEngine> engine;
    // A failing locale is not fatal. The call returns Ok with a usable engine, and the failure is
    // found only in the chain, with the text the component left as its detail.
    ASSERT_EQ(CreateEngineComponent(engine), Status::Ok);
    ASSERT_TRUE(chain());
    EXPECT_EQ(chain().getCode(), Status::QueryEngineError);
    EXPECT_EQ(std::u16string(chain()->getDetail().GetString()), u"no such language");
    EXPECT_FALSE(readEngineProperty(engine.get(), u"Locale").found);
    // The settings are still applied after the locale has failed, so one failing step does not
    // skip those after it.
    EXPECT_EQ(readEngineProperty(engine.get(), u"Runtime Location").number, 1);
    EXPECT_TRUE(readEngineProperty(engine.get(), u"ThreadSafe Mode").found);
}

TEST_F(EngineComponent, AKnownPropertyOnlyTakesTheValueAndANewOneIsMadeNamedAndAdded)
{
    auto component = ComPtr<TestComponent>::adopt(new TestComponent);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 7;
    // Works on the component directly, without installing or creating it, so its collection starts
    // empty and the counts below come from these calls alone.
    ASSERT_EQ(SetEngineProperty(component.get(), u"Fetch Size", value), Status::Ok);
    EXPECT_EQ(component->newPropertyCalls, 1);
    EXPECT_EQ(propertyCount(component.get()), 1);
    EXPECT_EQ(readEngineProperty(component.get(), u"Fetch Size").number, 7);

    value.lVal = 9;
    // The same name in lower case finds the property made above: the value goes from 7 to 9 while
    // both the count and newPropertyCalls stay at 1.
    ASSERT_EQ(SetEngineProperty(component.get(), u"fetch size", value), Status::Ok);
    EXPECT_EQ(component->newPropertyCalls, 1) << "a known name makes no property";
    EXPECT_EQ(propertyCount(component.get()), 1);
    EXPECT_EQ(readEngineProperty(component.get(), u"Fetch Size").number, 9);

    ASSERT_EQ(SetThreadSafeMode(component.get(), true), Status::Ok);
    EXPECT_EQ(readEngineProperty(component.get(), u"ThreadSafe Mode").number, VARIANT_TRUE);
    EXPECT_FALSE(chain());
}

TEST_F(EngineComponent, EachFailingStepOfSettingAPropertyIsItsStatus)
{
    struct Case {
        const char* name;
        HRESULT propertiesResult;
        HRESULT newPropertyResult;
        HRESULT nameResult;
        HRESULT valueResult;
        uint32_t status;
    };
    // Each row lets exactly one step fail, in the order the steps are taken, and names the status
    // its HRESULT becomes. DISP_E_BADINDEX from setting the value, for example, is reported as a
    // property not found.
    const Case cases[] = {
        {"the collection", E_ACCESSDENIED, S_OK, S_OK, S_OK, Status::DataObjectUnavailable},
        {"a new property", S_OK, E_OUTOFMEMORY, S_OK, S_OK, Status::MemoryFull},
        {"its name", S_OK, S_OK, E_INVALIDARG, S_OK, Status::InvalidArgument},
        {"its value", S_OK, S_OK, S_OK, DISP_E_BADINDEX, Status::QueryEnginePropertyNotFound},
    };
    for (const Case& c : cases) {
        auto component = ComPtr<TestComponent>::adopt(new TestComponent);
        component->propertiesResult = c.propertiesResult;
        component->newPropertyResult = c.newPropertyResult;
        // Set in every case, but handed out only when newProperty succeeds, so the first two rows
        // never reach it.
        component->madeProperty = ComPtr<RefusingProperty>::adopt(new RefusingProperty);
        component->madeProperty->nameResult = c.nameResult;
        component->madeProperty->valueResult = c.valueResult;
        EXPECT_EQ(SetRuntimeLocation(component.get(), 1), c.status) << c.name;
        // The failure must be reported as well as returned, with the same code in both places.
        EXPECT_EQ(chain().getCode(), c.status) << c.name;
        // A property that could not be named is not added.
        if (c.nameResult != S_OK) {
            EXPECT_EQ(propertyCount(component.get()), 0) << c.name;
        }
        ClearCurrentError();
    }
    // A null engine is refused with a status instead of being used.
    EXPECT_EQ(SetEngineProperty(nullptr, u"Runtime Location", VARIANT{}), Status::InvalidArgument);
    EXPECT_EQ(SetEngineLocale(nullptr), Status::InvalidArgument);
}

TEST_F(EngineComponent, TheProcessComponentIsMadeOnceAndKept)
{
    ComPtr<IQEEngine> engine;
    // A failed attempt must not be remembered: the same call succeeds below once an engine is
    // installed.
    EXPECT_EQ(GetEngineComponent(engine), Status::FailedToCreateQueryEngine);
    EXPECT_FALSE(engine);

    auto memory = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
    InstallMemoryQueryEngine(memory.get());
    ASSERT_EQ(GetEngineComponent(engine), Status::Ok);
    ComPtr<IQEEngine> again;
    ASSERT_EQ(GetEngineComponent(again), Status::Ok);
    EXPECT_EQ(engine.get(), again.get());
    // The kept component is the installed engine object itself, not a wrapper around it.
    EXPECT_EQ(engine.get(), static_cast<IQEEngine*>(memory.get()));
    EXPECT_EQ(readEngineProperty(engine.get(), u"Runtime Location").number, 1);

    // With the class gone nothing new could be created, so the Ok below can come only from the
    // kept component.
    InstallMemoryQueryEngine(nullptr);
    ASSERT_EQ(GetEngineComponent(again), Status::Ok) << "kept for the process once made";
}

TEST_F(EngineComponent, AfterTheGlobalsAreClearedTheNextUseMakesANewComponent)
{
    auto component = ComPtr<TestComponent>::adopt(new TestComponent);
    install(component.get());
    ComPtr<IQEEngine> first;
    ComPtr<IQEEngine> again;
    ASSERT_EQ(GetEngineComponent(first), Status::Ok);
    ASSERT_EQ(GetEngineComponent(again), Status::Ok);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(component->runCalls, 1) << "made once";

    GetDatabaseGlobals().clear();
    EXPECT_FALSE(GetDatabaseGlobals().engineComponent());
    ComPtr<IQEEngine> made;
    ASSERT_EQ(GetEngineComponent(made), Status::Ok);
    // The factory hands out the same object each time, so comparing pointers could not show a
    // second creation. The run count going from 1 to 2 does.
    EXPECT_EQ(component->runCalls, 2) << "made again after the globals were cleared";
    EXPECT_EQ(GetDatabaseGlobals().engineComponent().get(), made.get());
}

TEST_F(EngineComponent, TheEnginesTearDownEmptiesTheRegistryAndLetsGoOfTheComponent)
{
    auto memory = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
    memory->installDriver(u"lmdb_odbc");
    InstallMemoryQueryEngine(memory.get());
    ComPtr<IQEEngine> engine;
    ASSERT_EQ(GetEngineComponent(engine), Status::Ok);
    // Puts one open connection into the registry, so that the count of 0 after the step shows it
    // was emptied and not just unused.
    ASSERT_EQ(DBDatabaseConnection(nullptr, memory->addConnection(u"lmdb_odbc.dll")).registerOpenConnection(), 0u);
    // Taken away before the tear-down, so the last call can succeed only with a kept component.
    // Its failure then proves that the component was let go.
    InstallMemoryQueryEngine(nullptr);

    // Registering null takes the current step out and returns it, which lets the test run the real
    // one by hand. It is registered again afterwards, so the real shutdown still has it.
    const ShutdownFunction step = registerShutdownStep(ShutdownStep::ClearDatabaseGlobals, nullptr);
    ASSERT_NE(step, nullptr);
    step();
    registerShutdownStep(ShutdownStep::ClearDatabaseGlobals, step);
    EXPECT_EQ(DBConnectionRegistry::instance().getRegisteredCount(), 0);
    EXPECT_EQ(GetEngineComponent(engine), Status::FailedToCreateQueryEngine);
}

} // namespace
