#pragma once
// The module's one application object: start-up and end of the library,
// the list of live automation application objects, the shared query-engine
// session and map-control bridge, the can-close test and the engine-wide
// tear-down when the last application object leaves.
#include "foundation/module/CSModule.h"
#include "foundation/containers/CSPtrArray.h"
#include "platform/com/Bstr.h"
#include "platform/com/IUnknown.h"
#include "platform/kernel/Threads.h"
#include "typelib/Lumora/LMPrintingProgress.h"
#include "typelib/Lumora/LMWorkingEnvironment.h"

class DSMapInterfaceBase;

// What the module needs of a live automation application object; the
// automation layer's application class implements it.
class PEApplicationObject {
public:
    // The number of report documents the application holds.
    virtual int32_t getReportCount() const = 0;
    // Report `index`: whether it has a report definition and, when it has,
    // its printing progress (LMPrintingProgress). A failure is a status.
    [[nodiscard]] virtual uint32_t getReportPrintingProgress(int32_t index, bool& hasDefinition, int32_t& progress) = 0;
    // Offers the help context to the command-help sinks in turn; the first
    // non-zero answer, else 0.
    virtual int32_t fireCommandHelp(DWORD helpContext) = 0;

protected:
    ~PEApplicationObject() = default;
};

// The database layer's creation of the query engine's session component:
// 0 with the component in `session`, else a status it has reported (the
// pointer may then hold a reference, which the caller releases).
using EngineSessionCreator = uint32_t (*)(IUnknown** session);
// Installs the creator (null: none, the build has no query engine); returns
// the previous one.
EngineSessionCreator SetEngineSessionCreator(EngineSessionCreator creator);

// The chart bridge's map-control bridge, reached through these so that the
// module need not know its class: `create` builds an empty bridge (null
// when memory runs out), `initialize` returns its status, `destroy`
// deletes it.
struct MapInterfaceHooks {
    DSMapInterfaceBase* (*create)() = nullptr;
    uint32_t (*initialize)(DSMapInterfaceBase* bridge) = nullptr;
    void (*destroy)(DSMapInterfaceBase* bridge) = nullptr;
};
// Installs the hooks (all null: no map control in this build); returns the
// previous ones.
MapInterfaceHooks SetMapInterfaceHooks(const MapInterfaceHooks& hooks);

class PEApp : public CSModule {
    DECLARE_DYNAMIC(PEApp)
public:
    PEApp();
    ~PEApp() override;
    PEApp(const PEApp&) = delete;
    PEApp& operator=(const PEApp&) = delete;

    // The start-up steps in order; false (the library does not load) when
    // string 21207 is missing or the module base's start-up fails.
    BOOL InitInstance() override;
    // The first start-up step: the key the module's settings live under
    // (HKLM and HKCU "SOFTWARE\<registry key>\<profile name from string
    // 21207>"); false when the string is missing. A host that makes the
    // module's object itself takes this step before reading any setting.
    BOOL nameSettings();
    // The map bridge released, then the module base's exit. Does not tear
    // the engine down.
    int ExitInstance() override;

    // The module keeps no recent-file list.
    void AddToRecentFileList(const char16_t* path) override;
    // The help context goes to the most recently created application
    // object's command-help sinks; nothing without one. `command` is
    // ignored.
    virtual void WinHelp(DWORD_PTR helpContext, UINT command);
    virtual void WinHelpInternal(DWORD_PTR helpContext, UINT command);

    void getResourceDLLPrefix(CString& prefix) const override;
    GUID getLIBID() const override;

    // Appends the application (the caller holds the applications lock);
    // the first one makes the engine session. 0 when the append failed or
    // the session could not be made, else 1.
    int16_t addApplication(PEApplicationObject* application);
    // Why the last addApplication failed: 14594 when the append failed, the
    // creator's status when the engine session could not be made; 0 after
    // a success and in a build without a query engine.
    uint32_t getEngineCreationStatus() const { return m_engineCreationStatus; }
    // Removes the application (without deleting it); when it was the last
    // one, ShutdownEngine runs.
    void removeApplication(PEApplicationObject* application);
    int32_t getApplicationCount() const { return m_applications.getSize(); }

    // Under the printing-scan lock: `canClose` becomes 0 when any report of
    // any application is being printed, else 1. A failure while asking a
    // report ends the walk with its status and `canClose` untouched.
    [[nodiscard]] uint32_t canCloseAllReports(int16_t& canClose);

    // The shared map bridge, built and initialised on first call; null when
    // that fails (the next call tries again).
    DSMapInterfaceBase* getMapInterface();
    void releaseMapInterface();

    // The query engine's session component (no reference added), or null.
    IUnknown* getEngineSession() const { return m_engineSession; }
    void releaseEngineSession();

    // The engine-wide tear-down: the session, then every registered step of
    // ShutdownSteps.h in order. Returns 1.
    BOOL ShutdownEngine();
    // How often ShutdownEngine has run in this process, for diagnostics.
    uint32_t getShutdownCount() const { return m_shutdownCount; }

    uint16_t getWorkingEnvironment() const { return m_workingEnvironment; }
    // Under the process-wide automation lock.
    void setWorkingEnvironment(uint16_t environment);

    CRITICAL_SECTION& getApplicationsLock() { return m_applicationsLock; }

    // The work of the module's exported entry points.
    HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** object);
    HRESULT canUnloadNow();
    HRESULT registerServer();
    HRESULT unregisterServer();
    // The help string of a type library entry: the string whose id is the
    // context (a null BSTR when there is none); E_INVALIDARG without `text`;
    // S_OK at once, `text` untouched, under the lmVS7 environment.
    HRESULT getDocumentation(DWORD helpStringContext, BSTR* text);

private:
    PEApplicationObject* applicationAt(int32_t index) const;
    // The module's own file path, at most 260 characters; empty when it
    // cannot be had.
    CString moduleFilePath() const;

    IUnknown* m_engineSession = nullptr;
    DSMapInterfaceBase* m_mapInterface = nullptr;
    void (*m_destroyMapInterface)(DSMapInterfaceBase* bridge) = nullptr;
    CSPtrArray m_applications;
    CRITICAL_SECTION m_printingScanLock;
    uint16_t m_workingEnvironment = lmVB;
    CRITICAL_SECTION m_applicationsLock;
    uint32_t m_shutdownCount = 0;
    uint32_t m_engineCreationStatus = 0;
};

// The one PEApp of the process, or null when none is constructed.
PEApp* GetTheApp();

// The process-wide lock that serialises automation calls.
std::recursive_mutex& GetAutomationLock();

// Registers the event-log source `name` with `messageFile` as its message
// file under HKEY_LOCAL_MACHINE's event-log key; false when it cannot.
bool RegisterEventSourceName(const char16_t* name, const char16_t* messageFile);
