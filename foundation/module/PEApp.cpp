#include "foundation/module/PEApp.h"

#include "foundation/module/AutomationRegistration.h"
#include "foundation/module/CreatableObjects.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/OsVersion.h"
#include "foundation/module/ShutdownSteps.h"
#include "platform/com/ComPtr.h"
#include "platform/com/TypeLibRegistration.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/com/COleObjectFactory.h"
#include "platform/base/Guid.h"
#include "platform/com/ErrorInfo.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryLocation.h"

#include <atomic>
#include <mutex>

namespace {

// Whether HKEY_CLASSES_ROOT\CLSID\{class id} is known to be missing: a class
// that was never registered needs no removal. A registry that cannot be
// read tells nothing, so its class is not missing.
bool classKeyMissing(const CLSID& classId)
{
    const std::u16string name = u"CLSID\\" + GuidToString(classId);
    HKEY key = nullptr;
    const LONG result = RegOpenKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_READ, &key);
    if (result == ERROR_SUCCESS)
        RegCloseKey(key);
    return result == ERROR_FILE_NOT_FOUND;
}

// What is wrong with the machine hive, where registration writes, as a
// sentence that names the file.
CString machineHiveProblem()
{
    const std::string problem = RegistryHiveProblem(HKEY_CLASSES_ROOT);
    if (!problem.empty())
        return CString::FromUtf8(problem);
    return CString::FromUtf8(
        "the registry hive " + RegistryHiveLocation(RegistryHiveKind::LocalMachine).file.string() + " cannot be changed");
}

// Leaves `description` in the thread's error information for the host
// and returns `result`: a failed registration says what failed and where.
HRESULT registrationFailure(HRESULT result, const char16_t* source, const CString& description)
{
    ComPtr<ICreateErrorInfo> created;
    if (SUCCEEDED(CreateErrorInfo(created.out()))) {
        (void)created->SetSource(source);
        (void)created->SetDescription(description);
        if (const auto info = ComPtr<IErrorInfo>::query(created.get(), IID_IErrorInfo))
            (void)SetErrorInfo(0, info.get());
    }
    return result;
}

constexpr UINT ProfileNameString = 21207;
constexpr uint32_t RequiredResourceVersion = 0x0A000000;
constexpr const char16_t* HelpKey = u"Software\\Orvanta\\10.5\\Lumora Reports\\Help";
constexpr const char16_t* RegistryKey = u"Orvanta\\10.5";
constexpr const char16_t* EventSource = u"Lumora_RDC";
constexpr const char16_t* EventLogKey = u"System\\CurrentControlSet\\Services\\EventLog\\Application\\";
// The longest module path the entry points take, as on the original
// platform.
constexpr DWORD MaxModulePath = 260;

std::atomic<PEApp*> theApp{nullptr};
std::atomic<EngineSessionCreator> engineSessionCreator{nullptr};

std::mutex mapHooksMutex;
MapInterfaceHooks mapHooks;

MapInterfaceHooks currentMapHooks()
{
    std::lock_guard<std::mutex> guard(mapHooksMutex);
    return mapHooks;
}

class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CriticalSectionLock() { LeaveCriticalSection(&m_section); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

} // namespace

EngineSessionCreator SetEngineSessionCreator(EngineSessionCreator creator)
{
    return engineSessionCreator.exchange(creator);
}

MapInterfaceHooks SetMapInterfaceHooks(const MapInterfaceHooks& hooks)
{
    std::lock_guard<std::mutex> guard(mapHooksMutex);
    MapInterfaceHooks previous = mapHooks;
    mapHooks = hooks;
    return previous;
}

PEApp* GetTheApp()
{
    return theApp.load();
}

std::recursive_mutex& GetAutomationLock()
{
    static std::recursive_mutex lock;
    return lock;
}

bool RegisterEventSourceName(const char16_t* name, const char16_t* messageFile)
{
    if (!IsWindowsNT())
        return false;
    // The key and its value in one rewrite of the hive.
    RegistryTransaction transaction;
    HKEY key = nullptr;
    const CString keyPath = CString(EventLogKey) + name;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const CString file(messageFile);
    const DWORD size = static_cast<DWORD>((file.GetLength() + 1) * sizeof(char16_t));
    const LONG result =
        RegSetValueExW(key, u"EventMessageFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(file.GetString()), size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && transaction.commit() == ERROR_SUCCESS;
}

IMPLEMENT_DYNAMIC(PEApp, CSModule)

PEApp::PEApp() : CSModule(HelpKey)
{
    InitializeCriticalSection(&m_printingScanLock);
    InitializeCriticalSection(&m_applicationsLock);
    theApp.store(this);
}

PEApp::~PEApp()
{
    // A host that never ran ExitInstance still frees the map bridge.
    releaseMapInterface();
    PEApp* self = this;
    theApp.compare_exchange_strong(self, nullptr);
    DeleteCriticalSection(&m_applicationsLock);
    DeleteCriticalSection(&m_printingScanLock);
}

BOOL PEApp::InitInstance()
{
    // The foundation's own start-up hook has nothing to do, and the host has
    // initialised OLE. Control-container support and the ATL module object
    // come with the control-hosting layer, which is not built yet; nothing
    // the library registers goes through them.
    if (!nameSettings())
        return FALSE;

    CString prefix;
    getResourceDLLPrefix(prefix);
    // Without a fitting library the module's own resources stay in use.
    (void)loadResourceDLL(prefix, RequiredResourceVersion, 0);

    const CString path = moduleFilePath();
    if (!path.IsEmpty())
        (void)RegisterEventSourceName(EventSource, path); // no right to the key: no event source

    if (!CSModule::InitInstance())
        return FALSE;
    COleObjectFactory::RegisterAll();
    return TRUE;
}

BOOL PEApp::nameSettings()
{
    CString profileName;
    if (!profileName.LoadString(ProfileNameString))
        return FALSE;
    // The framework names the profile after the application (its title
    // string); the settings live under the component's own name instead.
    SetRegistryKey(RegistryKey);
    m_pszProfileName = profileName;
    return TRUE;
}

int PEApp::ExitInstance()
{
    // Without the control-hosting layer there is no ATL module to end.
    releaseMapInterface();
    return CSModule::ExitInstance();
}

void PEApp::AddToRecentFileList(const char16_t*) {}

void PEApp::WinHelp(DWORD_PTR helpContext, UINT)
{
    const int32_t count = m_applications.getSize();
    if (count > 0)
        applicationAt(count - 1)->fireCommandHelp(static_cast<DWORD>(helpContext));
}

void PEApp::WinHelpInternal(DWORD_PTR helpContext, UINT command)
{
    PEApp::WinHelp(helpContext, command);
}

void PEApp::getResourceDLLPrefix(CString& prefix) const
{
    prefix = u"lumdesign_res_";
}

GUID PEApp::getLIBID() const
{
    return {0x503842AD, 0x32DC, 0x4323, {0x98, 0x26, 0xA6, 0x9C, 0x8B, 0x08, 0x12, 0x44}};
}

PEApplicationObject* PEApp::applicationAt(int32_t index) const
{
    return static_cast<PEApplicationObject*>(m_applications.getAt(index));
}

int16_t PEApp::addApplication(PEApplicationObject* application)
{
    m_engineCreationStatus = Status::Ok;
    if (!m_applications.add(application)) {
        m_engineCreationStatus = ReportError(Status::MemoryFull);
        return 0;
    }
    if (m_applications.getSize() != 1)
        return 1;
    EngineSessionCreator creator = engineSessionCreator.load();
    if (!creator)
        return 0; // this build has no query engine
    IUnknown* session = nullptr;
    if (const uint32_t status = creator(&session)) {
        if (session)
            session->Release();
        m_engineCreationStatus = status;
        return 0;
    }
    releaseEngineSession();
    m_engineSession = session;
    return 1;
}

void PEApp::removeApplication(PEApplicationObject* application)
{
    for (int32_t index = 0; index < m_applications.getSize(); ++index) {
        if (applicationAt(index) != application)
            continue;
        m_applications.removeAt(index);
        if (m_applications.getSize() == 0)
            ShutdownEngine();
        return;
    }
}

uint32_t PEApp::canCloseAllReports(int16_t& canClose)
{
    CriticalSectionLock lock(m_printingScanLock);
    for (int32_t app = 0; app < m_applications.getSize(); ++app) {
        PEApplicationObject* application = applicationAt(app);
        for (int32_t report = 0; report < application->getReportCount(); ++report) {
            bool hasDefinition = false;
            int32_t progress = 0;
            if (uint32_t status = application->getReportPrintingProgress(report, hasDefinition, progress))
                return status;
            if (hasDefinition && progress == lmPrintingInProgress) {
                canClose = 0;
                return 0;
            }
        }
    }
    canClose = 1;
    return 0;
}

DSMapInterfaceBase* PEApp::getMapInterface()
{
    if (m_mapInterface)
        return m_mapInterface;
    const MapInterfaceHooks hooks = currentMapHooks();
    if (!hooks.create || !hooks.initialize || !hooks.destroy)
        return nullptr;
    DSMapInterfaceBase* bridge = hooks.create();
    if (!bridge)
        return nullptr;
    if (hooks.initialize(bridge) != 0) {
        hooks.destroy(bridge);
        return nullptr;
    }
    m_mapInterface = bridge;
    m_destroyMapInterface = hooks.destroy;
    return bridge;
}

void PEApp::releaseMapInterface()
{
    if (!m_mapInterface)
        return;
    m_destroyMapInterface(m_mapInterface);
    m_mapInterface = nullptr;
    m_destroyMapInterface = nullptr;
}

void PEApp::releaseEngineSession()
{
    if (m_engineSession) {
        m_engineSession->Release();
        m_engineSession = nullptr;
    }
}

BOOL PEApp::ShutdownEngine()
{
    releaseEngineSession();
    runRegisteredShutdownSteps();
    ++m_shutdownCount;
    return TRUE;
}

void PEApp::setWorkingEnvironment(uint16_t environment)
{
    std::lock_guard<std::recursive_mutex> guard(GetAutomationLock());
    m_workingEnvironment = environment;
}

CString PEApp::moduleFilePath() const
{
    char16_t buffer[MaxModulePath];
    const DWORD length = GetModuleFileNameW(m_hInstance, buffer, MaxModulePath);
    return length == 0 ? CString() : CString(buffer, static_cast<int>(length));
}

HRESULT PEApp::getClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return AfxDllGetClassObject(clsid, iid, object);
}

HRESULT PEApp::canUnloadNow()
{
    return AfxDllCanUnloadNow();
}

HRESULT PEApp::registerServer()
{
    constexpr const char16_t* source = u"DllRegisterServer";
    // One commit for the whole registration: other processes see all of it
    // or none, and concurrent registrations do not lose each other's keys.
    // Any failure returns before the commit, so nothing of it is kept.
    RegistryTransaction transaction;
    const GUID libid = getLIBID();
    for (const CreatableObject& object : CreatableObjects)
        if (!RegisterAutomationObject(AutomationPrefix, object.objectName, AutomationVersion, libid, object.clsid))
            return registrationFailure(TYPE_E_REGISTRYACCESS, source,
                CString(u"cannot register the class ") + object.objectName + u": " + machineHiveProblem());
    const CString path = moduleFilePath();
    ComPtr<ITypeLib> typeLib;
    HRESULT result = LoadTypeLib(path, typeLib.out());
    if (FAILED(result))
        return registrationFailure(result, source, u"cannot load the type library of the module file " + path);
    result = RegisterTypeLib(typeLib.get(), path, nullptr);
    typeLib.reset();
    if (FAILED(result))
        return registrationFailure(result, source,
            u"cannot register the type library of the module file " + path + u": " + machineHiveProblem());
    // The start writes the event source too, but may not have been able to:
    // a registration is whole only with it.
    if (IsWindowsNT() && !RegisterEventSourceName(EventSource, path))
        return registrationFailure(TYPE_E_REGISTRYACCESS, source,
            CString(u"cannot register the event source ") + EventSource + u": " + machineHiveProblem());
    if (transaction.commit() != ERROR_SUCCESS)
        return registrationFailure(TYPE_E_REGISTRYACCESS, source,
            u"cannot save the registration: " + machineHiveProblem());
    return S_OK;
}

HRESULT PEApp::unregisterServer()
{
    constexpr const char16_t* source = u"DllUnregisterServer";
    // Like the registration, all or nothing: a failure keeps it whole.
    RegistryTransaction transaction;
    for (const CreatableObject& object : CreatableObjects)
        if (!UnregisterAutomationObject(AutomationPrefix, object.objectName, AutomationVersion, object.clsid) &&
            !classKeyMissing(object.clsid))
            return registrationFailure(TYPE_E_REGISTRYACCESS, source,
                CString(u"cannot remove the class ") + object.objectName + u": " + machineHiveProblem());
    const CString path = moduleFilePath();
    ComPtr<ITypeLib> typeLib;
    HRESULT result = LoadTypeLib(path, typeLib.out());
    if (FAILED(result))
        return registrationFailure(result, source, u"cannot load the type library of the module file " + path);
    TLIBATTR* attributes = nullptr;
    result = typeLib->GetLibAttr(&attributes);
    if (SUCCEEDED(result)) {
        // A library that was never registered needs no removal.
        (void)UnRegisterTypeLib(getLIBID(), attributes->wMajorVerNum, attributes->wMinorVerNum, attributes->lcid,
            attributes->syskind);
        typeLib->ReleaseTLibAttr(attributes);
    }
    typeLib.reset();
    if (FAILED(result))
        return registrationFailure(result, source, u"cannot read the type library of the module file " + path);
    if (transaction.commit() != ERROR_SUCCESS)
        return registrationFailure(TYPE_E_REGISTRYACCESS, source,
            u"cannot save the removal: " + machineHiveProblem());
    return S_OK;
}

HRESULT PEApp::getDocumentation(DWORD helpStringContext, BSTR* text)
{
    if (m_workingEnvironment == lmVS7)
        return S_OK;
    if (!text)
        return E_INVALIDARG;
    const char16_t* found = AfxFindStringResource(helpStringContext);
    *text = found ? SysAllocString(found) : nullptr;
    return found && !*text ? E_OUTOFMEMORY : S_OK;
}
