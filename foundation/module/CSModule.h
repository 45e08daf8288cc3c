#pragma once
// The foundation's module base: per-thread state, the list of loaded
// libraries, the resource language and library, message pumping.
#include "foundation/module/CSDLLArray.h"
#include "foundation/errors/CSErrorInfo.h"
#include "platform/base/Guid.h"
#include "platform/mfc/app/CWinApp.h"

class CSResourceDLL;
class CTypeLibCache;
struct ITypeInfo;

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
    // The framework's type-library cache of getLIBID.
    virtual CTypeLibCache* GetTypeLibCache() const;
    virtual HRESULT GetTypeLib(LCID locale, void** typeLib) const;

    // The module's type information for `iid` in `locale`, with a reference;
    // TYPE_E_ELEMENTNOTFOUND when there is no module, no cache or no such type.
    static HRESULT lookupTypeInfo(LCID locale, REFGUID iid, ITypeInfo** typeInfo);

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

    // Searches the module's folder for the language resource library
    // prefix + language abbreviation + ".dll" (see CSModuleResources.cpp);
    // on success its resources are used first.
    [[nodiscard]] uint32_t loadResourceDLL(const CString& prefix, uint32_t requiredVersion, LANGID language);
    LANGID getResourceLanguage() const { return m_resourceLanguage; }

    // Takes the next message, waiting for one; FALSE for the quit message.
    // Kick-idle and messages PreTranslateMessage consumes are not dispatched.
    BOOL pumpMessage();
    // Idles (OnIdle 0, 1, 2 ...) while no message waits, then pumps every
    // waiting message. Returns 0.
    int idleThenPumpAll();
    // Pumps one message when one waits, else idles; TRUE when a message
    // waits afterwards.
    BOOL pumpOrIdle();
    // OnIdle 0, 1, 2 ... until it asks for no more; messages are not looked at.
    void idleUntilDone();

protected:
    DWORD m_threadSlot = 0xFFFFFFFF;
    CSDLLArray m_libraries;
    LANGID m_resourceLanguage = 0x1009;
    CString m_helpKey;

private:
    // Whether InitInstance locked the type-library cache, for ExitInstance.
    bool m_typeLibCacheLocked = false;

    static bool isMessageWaiting();
    void idleWhileNoMessage();
};

// The language whose atom ("LMWLCID7" ...) a host added, else 0.
LANGID GetAtomLanguage();
