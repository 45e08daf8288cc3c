#pragma once
// The foundation's module base: per-thread state, the list of loaded
// libraries, the resource language and library, message pumping.
#include "foundation/CSDLLArray.h"
#include "foundation/CSErrorInfo.h"
#include "platform/base/Guid.h"
#include "platform/mfc/CWinApp.h"

class CSResourceDLL;

// One per attached thread, reached through the module's thread slot.
class CS_THREAD_STATE {
public:
    explicit CS_THREAD_STATE(DWORD threadId);
    virtual ~CS_THREAD_STATE() = default;
    // Stores the locale; the user and system default ids (1024, 2048) are
    // resolved first. Returns the stored value.
    virtual LCID setLocale(LCID locale);

    void addUse();
    // Drops one use; deletes the state at zero.
    void release();

    DWORD m_threadId;
    CSErrorInfoRef m_currentError;
    volatile LONG m_useCount = 0;
    LCID m_locale;
};

class CSModule : public CWinApp {
    DECLARE_DYNAMIC(CSModule)
public:
    // `helpKey`: the HKLM key whose values name the help files by language.
    explicit CSModule(const char16_t* helpKey);
    ~CSModule() override;

    static CSModule* getModule();
    // The calling thread's state; null without a module or when the thread
    // is not attached.
    static CS_THREAD_STATE* getCurrentThreadState();

    virtual UINT GetTypeInfoCount() const;
    virtual HRESULT GetTypeLib(LCID locale, void** typeLib) const;

    BOOL InitInstance() override;
    int ExitInstance() override;

    virtual BOOL attachThread(CS_THREAD_STATE* state);
    virtual BOOL detachThread();
    virtual void* getThreadValue() const;
    virtual BOOL setThreadValue(void* value);
    virtual BOOL getHelpName(CString& name) const;
    virtual void getResourceDLLPrefix(CString& prefix) const = 0;
    virtual GUID getLIBID() const = 0;
    virtual BOOL onInitInstance();

    void addDLL(CSDLL* library);
    void removeDLL(CSDLL* library);
    const CSDLLArray& getDLLs() const { return m_libraries; }

    // Searches for and loads the language resource library; see the
    // resource-language search in CSModuleResources.cpp.
    [[nodiscard]] uint32_t loadResourceDLL(const CString& prefix, uint32_t requiredVersion, LANGID language);
    LANGID getResourceLanguage() const { return m_resourceLanguage; }

    BOOL pumpMessage();
    int idleThenPumpAll();
    BOOL pumpOrIdle();
    void idleUntilDone();

protected:
    DWORD m_threadSlot = 0xFFFFFFFF;
    CSDLLArray m_libraries;
    LANGID m_resourceLanguage = 0x1009;
    CString m_helpKey;
};

// The language whose atom ("LMWLCID7" ...) a host added, else 0.
LANGID GetAtomLanguage();
