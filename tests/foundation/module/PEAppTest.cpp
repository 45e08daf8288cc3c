/*
 * Drives PEApp from start-up to module end against fakes: an image with made string tables, a
 * scratch registry, applications, an engine session and map hooks. The fixture replaces the
 * process-wide shutdown steps with recorders and clears the session creator before a test, then
 * puts the old ones back. What the fakes see lands in file-level variables such as stepsRun,
 * sessionsMade and mapRecord, which the tests compare with what PEApp returns. Tests that read
 * strings set up a ScopedModuleImage before AfxDllInitModule, because the start-up looks its names
 * up in that image.
 */
#include "foundation/module/PEApp.h"

#include "foundation/module/AutomationRegistration.h"
#include "foundation/module/CreatableObjects.h"
#include "foundation/utilities/ProfileSettings.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/TypeLibRegistration.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/app/AfxDllEntry.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/com/COleObjectFactory.h"
#include "tests/support/MadeStringTable.h"
#include "tests/support/RegistryReading.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The two ids differ only in their first field (...C2 and ...C3), so a lookup has to compare that
// field to tell them apart. TestClass gets a factory below; OtherClass has none and stands for an
// unknown class.
constexpr CLSID TestClass = {0x1B7E40C2, 0x6D93, 0x4F5A, {0x8E, 0x21, 0x3C, 0x90, 0x47, 0xAD, 0x12, 0x5E}};
constexpr CLSID OtherClass = {0x1B7E40C3, 0x6D93, 0x4F5A, {0x8E, 0x21, 0x3C, 0x90, 0x47, 0xAD, 0x12, 0x5E}};

// An object a host creates through the test's class factory; it keeps the
// module loaded while it lives.
class TestCreatable : public CCmdTarget {
    DECLARE_DYNCREATE(TestCreatable)
    DECLARE_OLECREATE(TestCreatable)
public:
    TestCreatable() { EnableAutomation(); }

private:
    // A member, so the lock ends with the object: canUnloadNow answers S_FALSE while an instance
    // lives and S_OK after its last Release.
    COleAppLock m_moduleLock;
};

IMPLEMENT_DYNCREATE(TestCreatable, CCmdTarget)
IMPLEMENT_OLECREATE(TestCreatable, u"LumoraTest.Creatable.1", TestClass)

// The strings a start-up reads; the table lacking 21207 makes it fail.
const MadeStringTable fullTable{
    {14592, u"Lumora Reports: Error"},
    {14594, u"Memory full."},
    {21207, u"Lumora Reports Designer Component"},
    {57344, u"Lumora Reports ActiveX Designer"},
};
// Lacks 21207 alone, so the application name from 57344 is still found before the start-up fails.
const MadeStringTable tableWithout21207{
    {14592, u"Lumora Reports: Error"},
    {14594, u"Memory full."},
    {57344, u"Lumora Reports ActiveX Designer"},
};

// Makes an image with the given strings the module of the process for the
// life of the object (its file lies in a folder of the test, which holds
// no resource libraries).
class ScopedModuleImage {
public:
    // The initialisers save both handles before the body replaces them; the destructor could not
    // restore them otherwise.
    ScopedModuleImage(const std::filesystem::path& folder, const ResourceTable* strings)
        : m_oldInstance(AfxGetInstanceHandle()), m_oldResources(AfxGetResourceHandle())
    {
        const std::string file = (folder / "liblumdesign-test.so").string();
        // Widens byte by byte, one UTF-16 unit for each char, which gives the right path as long
        // as the folder name is plain ASCII.
        path = std::u16string(file.begin(), file.end());
        image = RegisterModuleImage(path, strings);
        AfxSetInstanceHandle(image);
        AfxSetResourceHandle(nullptr);
    }
    ~ScopedModuleImage()
    {
        AfxSetInstanceHandle(m_oldInstance);
        // A resource handle equal to the instance handle goes back as null, the value the
        // constructor also sets, instead of being fixed to one image.
        AfxSetResourceHandle(m_oldResources == m_oldInstance ? nullptr : m_oldResources);
    }
    ScopedModuleImage(const ScopedModuleImage&) = delete;
    ScopedModuleImage& operator=(const ScopedModuleImage&) = delete;

    // Compared with the EventMessageFile and InprocServer32 values that the module writes about
    // itself.
    std::u16string path;
    HMODULE image = nullptr;

private:
    HINSTANCE m_oldInstance;
    HINSTANCE m_oldResources;
};

// An application object of the automation layer, as the module sees it.
class FakeApplication final : public PEApplicationObject {
public:
    // One canned answer to getReportPrintingProgress. A nonzero status wins over the other two
    // fields.
    struct Report {
        bool hasDefinition;
        int32_t progress;
        uint32_t status;
    };

    int32_t getReportCount() const override { return static_cast<int32_t>(reports.size()); }
    // The index goes through at(), so one outside the list throws instead of reading past the end;
    // a negative index turns into a huge size_t and throws too.
    uint32_t getReportPrintingProgress(int32_t index, bool& hasDefinition, int32_t& progress) override
    {
        const Report& report = reports.at(static_cast<size_t>(index));
        ++asked;
        // Returns before the outputs are written, so on failure the caller's variables keep what
        // they held.
        if (report.status != 0)
            return report.status;
        hasDefinition = report.hasDefinition;
        progress = report.progress;
        return 0;
    }
    int32_t fireCommandHelp(DWORD helpContext) override
    {
        helpContexts.push_back(helpContext);
        return 0;
    }

    std::vector<Report> reports;
    std::vector<DWORD> helpContexts;
    int asked = 0;
};

// The query engine's session component as the module holds it.
class FakeSession final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count starts at 0 and Release never deletes, because the object has static storage. A
    // count of 0 therefore means that every reference handed out has come back, and the same
    // object can serve the next session.
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    ULONG references = 0;
};

// File-level because createSession is installed as a plain function and has no other way to reach
// its state. SetUp resets all three before each test.
FakeSession session;
uint32_t sessionStatus = 0;
int sessionsMade = 0;

// Hands out the session and a reference even when sessionStatus reports a failure, so that a
// caller which ignores the result on failure leaves references at 1.
uint32_t createSession(IUnknown** result)
{
    ++sessionsMade;
    session.AddRef();
    *result = &session;
    return sessionStatus;
}

std::vector<int> stepsRun;

// A shutdown function takes no arguments, so the step number is baked into the type: each
// instantiation has its own address and records its own step.
template <int Step>
void recordStep()
{
    stepsRun.push_back(Step);
}

// Registers one recorder per step and returns what was registered before. A braced list is
// evaluated left to right, so element N holds the earlier function of step N, which TearDown
// relies on when it restores by index.
template <int... Steps>
std::vector<ShutdownFunction> registerRecordingSteps(std::integer_sequence<int, Steps...>)
{
    return {registerShutdownStep(static_cast<ShutdownStep>(Steps), &recordStep<Steps>)...};
}

class PEAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stepsRun.clear();
        session.references = 0;
        sessionStatus = 0;
        sessionsMade = 0;
        m_previousSteps = registerRecordingSteps(std::make_integer_sequence<int, ShutdownStepCount>());
        // Starts without a creator, so addApplication makes no session unless a test installs one.
        m_previousCreator = SetEngineSessionCreator(nullptr);
    }
    void TearDown() override
    {
        for (int step = 0; step < ShutdownStepCount; ++step)
            registerShutdownStep(static_cast<ShutdownStep>(step), m_previousSteps[static_cast<size_t>(step)]);
        SetEngineSessionCreator(m_previousCreator);
        // Also covers a test that a failed ASSERT ended before its AfxDllTermModule; the factories
        // would otherwise stay registered for the next test.
        COleObjectFactory::RevokeAll();
    }

    // The whole shutdown sequence in the recording: every step after the
    // module's own engine-session step, in order.
    static std::vector<int> everyStep()
    {
        // Counts from 1 because step 0 does not reach the recording, even though SetUp offers a
        // recorder for it.
        std::vector<int> steps;
        for (int step = 1; step < ShutdownStepCount; ++step)
            steps.push_back(step);
        return steps;
    }

    ScratchRegistry m_registry;
    std::vector<ShutdownFunction> m_previousSteps;
    EngineSessionCreator m_previousCreator = nullptr;
};

// The start-up stops after the application name and before its lasting effects: profile name and
// registry key stay empty, no event source is written and no factory is registered.
TEST_F(PEAppTest, StartUpFailsWithoutTheComponentNameString)
{
    ScopedModuleImage image(m_registry.path(), tableWithout21207.get());
    PEApp app;
    EXPECT_FALSE(AfxDllInitModule(app));
    EXPECT_EQ(app.m_pszAppName, u"Lumora Reports ActiveX Designer");
    EXPECT_EQ(app.m_pszProfileName, u"");
    EXPECT_EQ(app.m_pszRegistryKey, u"");
    EXPECT_FALSE(registrytest::exists(HKEY_LOCAL_MACHINE,
        u"System\\CurrentControlSet\\Services\\EventLog\\Application\\Lumora_RDC"));
    EXPECT_FALSE(TestCreatable::factory.IsRegistered());
}

TEST_F(PEAppTest, StartUpNamesTheProfileAfterTheComponent)
{
    ScopedModuleImage image(m_registry.path(), fullTable.get());
    registrytest::createKey(HKEY_CURRENT_USER, u"Software\\Orvanta\\10.5\\Lumora Reports Designer Component");
    {
        PEApp app;
        ASSERT_TRUE(AfxDllInitModule(app));
        EXPECT_EQ(app.m_pszAppName, u"Lumora Reports ActiveX Designer");
        EXPECT_EQ(app.m_pszProfileName, u"Lumora Reports Designer Component");
        EXPECT_EQ(app.m_pszRegistryKey, u"Orvanta\\10.5");
        EXPECT_EQ(app.getResourceLanguage(), 0x1009);
        ASSERT_TRUE(WriteProfileNumber(u"Options", u"Zoom", 150));
        EXPECT_EQ(GetProfileNumber(u"Options", u"Zoom", 0), 150u);
        HKEY key = nullptr;
        // Opens the key directly to show where the profile call wrote: Software, then
        // m_pszRegistryKey, then m_pszProfileName, then the section name.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER,
                      u"Software\\Orvanta\\10.5\\Lumora Reports Designer Component\\Options", 0, KEY_READ, &key),
            ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(registrytest::text(HKEY_LOCAL_MACHINE,
                      u"System\\CurrentControlSet\\Services\\EventLog\\Application\\Lumora_RDC", u"EventMessageFile"),
            image.path);
        EXPECT_TRUE(TestCreatable::factory.IsRegistered());
        EXPECT_NE(CSModule::getCurrentThreadState(), nullptr);
        AfxDllTermModule(app);
        EXPECT_FALSE(TestCreatable::factory.IsRegistered());
    }
}

TEST_F(PEAppTest, TheEngineIsTornDownOnceWhenTheLastApplicationLeaves)
{
    // Runs both orders, since the tear-down depends on the list becoming empty and not on which
    // application goes last.
    for (bool firstLeavesFirst : {true, false}) {
        SCOPED_TRACE(firstLeavesFirst ? "first leaves first" : "second leaves first");
        stepsRun.clear();
        PEApp app;
        FakeApplication first;
        FakeApplication second;
        app.addApplication(&first);
        app.addApplication(&second);
        EXPECT_EQ(app.getApplicationCount(), 2);
        app.removeApplication(firstLeavesFirst ? &first : &second);
        EXPECT_EQ(app.getShutdownCount(), 0u);
        EXPECT_TRUE(stepsRun.empty());
        app.removeApplication(firstLeavesFirst ? &second : &first);
        EXPECT_EQ(app.getShutdownCount(), 1u);
        EXPECT_EQ(stepsRun, everyStep());
        // The list is already empty here, so finding it empty must not count as another shutdown.
        app.removeApplication(&first);
        EXPECT_EQ(app.getShutdownCount(), 1u) << "an object no longer listed changes nothing";
    }
}

TEST_F(PEAppTest, TheEngineSessionStepBelongsToTheModule)
{
    // SetUp has already offered recordStep<0> for this step. Getting null back here shows that the
    // offer was not kept, and the recording below accordingly starts at 1.
    EXPECT_EQ(registerShutdownStep(ShutdownStep::ReleaseEngineSession, &recordStep<0>), nullptr);
    PEApp app;
    EXPECT_TRUE(app.ShutdownEngine());
    EXPECT_EQ(stepsRun, everyStep());
}

TEST_F(PEAppTest, TheFirstApplicationMakesTheEngineSessionAndTheTearDownReleasesIt)
{
    SetEngineSessionCreator(&createSession);
    PEApp app;
    FakeApplication first;
    FakeApplication second;
    EXPECT_EQ(app.addApplication(&first), 1);
    EXPECT_EQ(app.getEngineSession(), &session);
    // The result says that a session exists, not that this call made one: the second application
    // gets 1 while sessionsMade stays at 1.
    EXPECT_EQ(app.addApplication(&second), 1);
    EXPECT_EQ(sessionsMade, 1);
    app.removeApplication(&first);
    app.removeApplication(&second);
    EXPECT_EQ(app.getEngineSession(), nullptr);
    // createSession added one reference and the tear-down gave it back. The test calls no Release
    // itself, so getEngineSession hands out a pointer the caller does not own.
    EXPECT_EQ(session.references, 0u);

    // A later application starts a new session.
    EXPECT_EQ(app.addApplication(&first), 1);
    EXPECT_EQ(sessionsMade, 2);
    app.removeApplication(&first);
    EXPECT_EQ(session.references, 0u);
}

TEST_F(PEAppTest, ASessionThatCannotBeMadeLeavesTheApplicationListed)
{
    PEApp app;
    FakeApplication application;
    EXPECT_EQ(app.addApplication(&application), 0) << "without a query engine";
    // Empties the list, so that the next addApplication is again that of a first application and
    // tries to make a session.
    app.removeApplication(&application);

    SetEngineSessionCreator(&createSession);
    sessionStatus = 31832;
    EXPECT_EQ(app.addApplication(&application), 0);
    // The return value 0 concerns the session only. The application is listed all the same and has
    // to be removed before it goes out of scope.
    EXPECT_EQ(app.getApplicationCount(), 1);
    EXPECT_EQ(app.getEngineSession(), nullptr);
    EXPECT_EQ(session.references, 0u) << "the failed creation's reference is released";
    app.removeApplication(&application);
}

TEST_F(PEAppTest, CanCloseAllReportsUnlessOneIsBeingPrinted)
{
    struct Case {
        const char* name;
        // Nested as applications, then their reports, then {hasDefinition, progress, status}.
        // Printing counts only where hasDefinition is true. In the last case the second report
        // fails, so the third, which is printing, no longer turns the answer into 0.
        std::vector<std::vector<FakeApplication::Report>> applications;
        uint32_t status;
        int16_t canClose;
    };
    const Case cases[] = {
        {"no applications", {}, 0, 1},
        {"no reports", {{}, {}}, 0, 1},
        {"nothing printing", {{{true, 0, 0}, {true, 1, 0}}, {{true, 3, 0}}}, 0, 1},
        {"printing in the second application", {{{true, 0, 0}}, {{true, 1, 0}, {true, lmPrintingInProgress, 0}}}, 0, 0},
        {"a report without a definition is not asked", {{{false, lmPrintingInProgress, 0}}}, 0, 1},
        {"a failure ends the walk", {{{true, 0, 0}, {true, 0, Status::MemoryFull}, {true, lmPrintingInProgress, 0}}},
            Status::MemoryFull, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PEApp app;
        // The app keeps raw pointers, so the fakes live on the heap, where a growing vector does
        // not move them. The vector is destroyed before the app, hence the removal loop at the
        // end.
        std::vector<std::unique_ptr<FakeApplication>> applications;
        for (const auto& reports : c.applications) {
            applications.push_back(std::make_unique<FakeApplication>());
            applications.back()->reports = reports;
            app.addApplication(applications.back().get());
        }
        // Starts at a value that is neither answer, so the failure case can show that the output
        // was left alone.
        int16_t canClose = -5;
        EXPECT_EQ(app.canCloseAllReports(canClose), c.status);
        EXPECT_EQ(canClose, c.canClose);
        for (auto& application : applications)
            app.removeApplication(application.get());
    }
}

TEST_F(PEAppTest, HelpGoesToTheMostRecentApplication)
{
    PEApp app;
    // With no application listed there is nobody to ask, and the call has to return quietly.
    app.WinHelp(7, 0);
    FakeApplication first;
    FakeApplication second;
    app.addApplication(&first);
    app.addApplication(&second);
    app.WinHelp(1234, 1);
    app.WinHelpInternal(99, 2);
    EXPECT_TRUE(first.helpContexts.empty());
    // Both entry points end in fireCommandHelp and pass on the context alone; the second argument
    // does not arrive.
    EXPECT_EQ(second.helpContexts, (std::vector<DWORD>{1234, 99}));
    app.removeApplication(&second);
    app.WinHelp(5, 0);
    EXPECT_EQ(first.helpContexts, (std::vector<DWORD>{5}));
    app.removeApplication(&first);
}

struct MapHooksRecord {
    int created = 0;
    int destroyed = 0;
    int initialised = 0;
    uint32_t initialiseStatus = 0;
};
// The hook lambdas below capture nothing, so they count in this variable.
MapHooksRecord mapRecord;

TEST_F(PEAppTest, TheMapBridgeIsTriedAgainAfterAFailedStart)
{
    mapRecord = {};
    // Four distinct non-null addresses pose as bridges and are never dereferenced. Static storage
    // lets the lambda use them without a capture.
    static char bridges[4];
    MapInterfaceHooks hooks;
    hooks.create = [] { return reinterpret_cast<DSMapInterfaceBase*>(&bridges[mapRecord.created++ % 4]); };
    hooks.initialize = [](DSMapInterfaceBase*) {
        ++mapRecord.initialised;
        return mapRecord.initialiseStatus;
    };
    hooks.destroy = [](DSMapInterfaceBase*) { ++mapRecord.destroyed; };
    const MapInterfaceHooks previous = SetMapInterfaceHooks(hooks);
    {
        PEApp app;
        // The failed start creates one bridge and destroys it again without remembering it, so the
        // next call creates a second: created is 2 and destroyed is 1 until the release.
        mapRecord.initialiseStatus = Status::MemoryFull;
        EXPECT_EQ(app.getMapInterface(), nullptr);
        EXPECT_EQ(mapRecord.destroyed, 1);
        mapRecord.initialiseStatus = 0;
        DSMapInterfaceBase* bridge = app.getMapInterface();
        EXPECT_NE(bridge, nullptr);
        EXPECT_EQ(app.getMapInterface(), bridge);
        EXPECT_EQ(mapRecord.created, 2);
        app.releaseMapInterface();
        EXPECT_EQ(mapRecord.destroyed, 2);
        // A second release finds no bridge and must not destroy one twice.
        app.releaseMapInterface();
        EXPECT_EQ(mapRecord.destroyed, 2);
        EXPECT_NE(app.getMapInterface(), nullptr);
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(mapRecord.destroyed, 3) << "the module's end releases the bridge";
    }
    SetMapInterfaceHooks(previous);
    // The earlier hooks are back in place, and with them no bridge can be made.
    PEApp withoutMapControl;
    EXPECT_EQ(withoutMapControl.getMapInterface(), nullptr);
}

TEST_F(PEAppTest, DocumentationStringsComeFromTheStringTable)
{
    ScopedModuleImage image(m_registry.path(), fullTable.get());
    BSTR untouched = SysAllocString(u"kept");
    struct Case {
        uint16_t environment;
        bool withOutput;
        DWORD context;
        HRESULT result;
        const char16_t* text; // null: a null BSTR; untouched: `untouched`
    };
    // Recognised by its address, not its text: it marks the cases in which the output must not be
    // written.
    const char16_t* const keep = u"<kept>";
    // The third context is 65536 + 21207 = 86743. Its low 16 bits are 21207, so a lookup that cut
    // the number to 16 bits would wrongly find the string. Under lmVS7 the call succeeds without
    // touching the output, so even a null pointer is accepted there, while lmVB rejects it.
    const Case cases[] = {
        {lmVB, true, 21207, S_OK, u"Lumora Reports Designer Component"},
        {lmVB, true, 21208, S_OK, nullptr},
        {lmVB, true, 0x10000 + 21207, S_OK, nullptr},
        {lmVB, false, 21207, E_INVALIDARG, keep},
        {lmVS7, true, 21207, S_OK, keep},
        {lmVS7, false, 21207, S_OK, keep},
    };
    PEApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        app.setWorkingEnvironment(c.environment);
        EXPECT_EQ(app.getWorkingEnvironment(), c.environment);
        // Every case starts from the same string, so an unchanged pointer proves that nothing was
        // written. The call must not free the old value either: later cases use it again, and it
        // is freed once after the loop.
        BSTR text = untouched;
        EXPECT_EQ(app.getDocumentation(c.context, c.withOutput ? &text : nullptr), c.result);
        if (c.text == keep) {
            EXPECT_EQ(text, untouched);
        } else if (!c.text) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::u16string(text), c.text);
            SysFreeString(text);
        }
    }
    SysFreeString(untouched);
}

TEST_F(PEAppTest, AFailedRegistrationLeavesNothingAndAFailedRemovalKeepsItWhole)
{
    ScopedModuleImage image(m_registry.path(), fullTable.get());
    PEApp app;
    ASSERT_TRUE(AfxDllInitModule(app));
    auto classKey = [](const CreatableObject& object) { return u"CLSID\\" + GuidToString(object.clsid); };
    // The test program's image is no loadable module, so its type library
    // cannot be loaded from the file: the objects written before are dropped.
    EXPECT_EQ(app.registerServer(), TYPE_E_CANTLOADLIBRARY);
    for (const CreatableObject& object : CreatableObjects)
        EXPECT_FALSE(registrytest::exists(HKEY_CLASSES_ROOT, classKey(object)));

    const GUID libid = app.getLIBID();
    // Writes the complete set by hand, as registerServer has just failed and left none; the
    // failing removal then has something to keep.
    for (const CreatableObject& object : CreatableObjects)
        ASSERT_TRUE(RegisterAutomationObject(AutomationPrefix, object.objectName, AutomationVersion, libid, object.clsid));
    EXPECT_EQ(app.unregisterServer(), TYPE_E_CANTLOADLIBRARY);
    for (const CreatableObject& object : CreatableObjects) {
        const std::u16string progId = std::u16string(u"LumoraDesignRunTime.") + object.objectName + u".10";
        // Checks one value from each end of an entry: the name, built as prefix, object name and
        // version, and the path of the image that was current when it was written.
        EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, classKey(object) + u"\\ProgID"), progId);
        EXPECT_EQ(registrytest::text(HKEY_CLASSES_ROOT, classKey(object) + u"\\InprocServer32"), image.path);
    }
    AfxDllTermModule(app);
}

TEST_F(PEAppTest, ClassObjectsComeFromTheActivatedFactories)
{
    ScopedModuleImage image(m_registry.path(), fullTable.get());
    PEApp app;
    IClassFactory* factory = nullptr;
    EXPECT_EQ(app.getClassObject(TestClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
        CLASS_E_CLASSNOTAVAILABLE) << "before the start-up activates the factories";
    ASSERT_TRUE(AfxDllInitModule(app));
    ASSERT_EQ(app.getClassObject(TestClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    // Released before the unload check, so that the object alone accounts for the S_FALSE.
    factory->Release();
    EXPECT_EQ(app.canUnloadNow(), S_FALSE);
    object->Release();
    EXPECT_EQ(app.canUnloadNow(), S_OK);
    // Starts non-null, so the null afterwards shows that a failed lookup clears the output.
    void* other = &app;
    EXPECT_EQ(app.getClassObject(OtherClass, IID_IClassFactory, &other), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
    AfxDllTermModule(app);
}

TEST_F(PEAppTest, TheEventSourceNamesTheMessageFile)
{
    // Needs neither an image nor a PEApp: the key is named after the first argument and the path
    // is stored exactly as given.
    EXPECT_TRUE(RegisterEventSourceName(u"Lumora_Test", u"/opt/lumora/liblumdesign.so"));
    EXPECT_EQ(registrytest::text(HKEY_LOCAL_MACHINE,
                  u"System\\CurrentControlSet\\Services\\EventLog\\Application\\Lumora_Test", u"EventMessageFile"),
        u"/opt/lumora/liblumdesign.so");
}

} // namespace
