/*
 * Runs the application object: start-up and shut-down, a state for each attached thread, the list
 * of loaded libraries and the steps of the message loop. The constructor publishes the object in
 * theModule, through which the static methods and the error code reach it. A thread's state sits
 * in a TLS slot that attachThread allocates when there is none; detachThread gives the state up
 * and must run before the slot is freed. InitInstance locks the type library cache and attaches
 * its thread, and ExitInstance undoes both after unloading the libraries.
 */
#include "foundation/module/CSModule.h"

#include "foundation/module/CSDLL.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/errors/ErrorReportingHooks.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "platform/base/HResult.h"
#include "platform/com/TypeInfo.h"
#include "platform/kernel/Threads.h"
#include "platform/mfc/com/CTypeLibCache.h"
#include "platform/nls/Locale.h"
#include "platform/registry/Registry.h"
#include "platform/user/Messages.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <new>

namespace {
std::atomic<CSModule*> theModule{nullptr};
constexpr LCID EnglishLanguage = 9;

// Error reporting keeps the current error in the thread's state, attaching
// the thread when it has none yet.
CSErrorInfoRef* currentErrorInThreadState()
{
    // Looked up first because attachThread clears the current error of a thread that is already
    // attached, which would lose the very error asked for.
    CS_THREAD_STATE* state = CSModule::getCurrentThreadState();
    if (!state) {
        CSModule* module = CSModule::getModule();
        if (!module || !module->attachThread(nullptr))
            return nullptr;
        state = CSModule::getCurrentThreadState();
    }
    return state ? &state->m_currentError : nullptr;
}
} // namespace

CS_THREAD_STATE::CS_THREAD_STATE(DWORD threadId) : m_threadId(threadId), m_locale(GetUserDefaultLCID()) {}

// The two symbolic defaults are replaced by real ids before storing, so LOCALE_USER_DEFAULT
// becomes 0x0407 for a German user, and that is also what the caller gets back.
LCID CS_THREAD_STATE::setLocale(LCID locale)
{
    if (locale == LOCALE_USER_DEFAULT)
        locale = GetUserDefaultLCID();
    else if (locale == LOCALE_SYSTEM_DEFAULT)
        locale = GetSystemDefaultLCID();
    m_locale = locale;
    return locale;
}

void CS_THREAD_STATE::addUse()
{
    InterlockedIncrement(&m_useCount);
}

void CS_THREAD_STATE::release()
{
    // The state deletes itself with its last use, so it must come from new and is not to be
    // touched afterwards by whoever gave up that use.
    if (InterlockedDecrement(&m_useCount) <= 0)
        delete this;
}

IMPLEMENT_DYNAMIC(CSModule, CWinApp)

CSModule::CSModule(const char16_t* helpKey) : m_helpKey(helpKey)
{
    theModule.store(this);
    InstallCurrentErrorSlot(&currentErrorInThreadState);
}

CSModule::~CSModule()
{
    // Nothing is left to do after ExitInstance, which resets the slot. Otherwise this releases the
    // state of the destroying thread only.
    if (m_threadSlot != TLS_OUT_OF_INDEXES) {
        detachThread();
        TlsFree(m_threadSlot);
        m_threadSlot = TLS_OUT_OF_INDEXES;
    }
    // The pointer is cleared only while it still names this object, so a module constructed later
    // stays published. The exchange takes a variable because it writes the value it found into it
    // on a mismatch.
    CSModule* self = this;
    theModule.compare_exchange_strong(self, nullptr);
}

CSModule* CSModule::getModule()
{
    return theModule.load();
}

CS_THREAD_STATE* CSModule::getCurrentThreadState()
{
    CSModule* module = getModule();
    return module ? static_cast<CS_THREAD_STATE*>(module->getThreadValue()) : nullptr;
}

UINT CSModule::GetTypeInfoCount() const
{
    return 1;
}

CTypeLibCache* CSModule::GetTypeLibCache() const
{
    const GUID libid = getLIBID();
    return AfxGetTypeLibCache(&libid);
}

// A missing module, a missing cache and a failed lookup all give the same code, with *typeInfo
// null; only a null typeInfo is answered differently.
HRESULT CSModule::lookupTypeInfo(LCID locale, REFGUID iid, ITypeInfo** typeInfo)
{
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = nullptr;
    CSModule* module = getModule();
    CTypeLibCache* cache = module ? module->GetTypeLibCache() : nullptr;
    if (!cache)
        return TYPE_E_ELEMENTNOTFOUND;
    // A library that cannot be loaded has no type for anybody either.
    if (FAILED(cache->LookupTypeInfo(locale, iid, typeInfo)) || !*typeInfo) {
        *typeInfo = nullptr;
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return S_OK;
}

HRESULT CSModule::GetTypeLib(LCID, void** typeLib) const
{
    if (typeLib)
        *typeLib = nullptr;
    return TYPE_E_CANTLOADLIBRARY; // type information always comes from the cache
}

BOOL CSModule::InitInstance()
{
    if (!CWinApp::InitInstance())
        return FALSE;
    if (!PreloadOutOfMemoryTexts())
        return FALSE;
    if (!onInitInstance())
        return FALSE;
    // Locked, the library stays loaded until ExitInstance.
    if (CTypeLibCache* cache = GetTypeLibCache(); cache && !m_typeLibCacheLocked) {
        cache->Lock();
        // Pairs one Lock with one Unlock, and is set before attachThread can fail, so that
        // ExitInstance still unlocks the cache then.
        m_typeLibCacheLocked = true;
    }
    // If an error was reported during onInitInstance, the thread may be attached by now, and this
    // call then only clears that error.
    if (!attachThread(nullptr))
        return FALSE;
    GetSystemDiagnosticLog().readSettings();
    return TRUE;
}

int CSModule::ExitInstance()
{
    // Last loaded first: a library may depend on one loaded before it.
    while (!m_libraries.isEmpty()) {
        // The last index is worked out afresh on each pass, because unload shortens the list
        // through removeDLL.
        CSDLL* library = m_libraries.getDLL(m_libraries.getSize() - 1);
        (void)library->unload();
        removeDLL(library); // in case an override of unload kept it listed
        // The module deletes what is listed, so a library still loaded at this point must have
        // come from new.
        delete library;
    }
    if (m_typeLibCacheLocked) {
        if (CTypeLibCache* cache = GetTypeLibCache())
            cache->Unlock();
        m_typeLibCacheLocked = false;
    }
    // The state has to go while the slot can still be read, since nothing leads to it after
    // TlsFree. Other threads detach themselves.
    detachThread();
    if (m_threadSlot != TLS_OUT_OF_INDEXES) {
        TlsFree(m_threadSlot);
        m_threadSlot = TLS_OUT_OF_INDEXES;
    }
    return CWinApp::ExitInstance();
}

// Gives the calling thread the state passed in, or a new one for null. A thread that is already
// attached keeps its state without a further use; its current error is cleared and the argument is
// ignored.
BOOL CSModule::attachThread(CS_THREAD_STATE* state)
{
    if (m_threadSlot == TLS_OUT_OF_INDEXES) {
        m_threadSlot = TlsAlloc();
        if (m_threadSlot == TLS_OUT_OF_INDEXES)
            return FALSE;
    }
    if (auto* current = static_cast<CS_THREAD_STATE*>(getThreadValue())) {
        current->m_currentError = nullptr;
        return TRUE;
    }
    bool created = state == nullptr;
    if (created) {
        state = new (std::nothrow) CS_THREAD_STATE(GetCurrentThreadId());
        if (!state)
            return FALSE;
    }
    // A use is counted only once the slot holds the state. On failure a state made here is
    // deleted, while one passed in stays with the caller.
    if (!setThreadValue(state)) {
        if (created)
            delete state;
        return FALSE;
    }
    state->addUse();
    return TRUE;
}

BOOL CSModule::detachThread()
{
    if (m_threadSlot == TLS_OUT_OF_INDEXES)
        return TRUE;
    if (auto* state = static_cast<CS_THREAD_STATE*>(getThreadValue()))
        state->release();
    return setThreadValue(nullptr);
}

void* CSModule::getThreadValue() const
{
    return m_threadSlot == TLS_OUT_OF_INDEXES ? nullptr : TlsGetValue(m_threadSlot);
}

BOOL CSModule::setThreadValue(void* value)
{
    return m_threadSlot != TLS_OUT_OF_INDEXES && TlsSetValue(m_threadSlot, value);
}

BOOL CSModule::getHelpName(CString& name) const
{
    if (m_helpKey.IsEmpty())
        return FALSE;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, m_helpKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    CString user = AbbreviatedLanguageName(LOCALE_USER_DEFAULT);
    CString english = AbbreviatedLanguageName(EnglishLanguage);
    // With DEU and ENU as the two names, the values tried are DEU, DE, ENU and EN, so the user's
    // language comes before English.
    const CString candidates[] = {user, user.Left(2), english, english.Left(2)};
    BOOL found = FALSE;
    for (const CString& valueName : candidates) {
        if (valueName.IsEmpty())
            continue;
        char16_t buffer[128] = {};
        DWORD type = 0;
        DWORD size = 255; // the longest help name read, in bytes
        if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS && type == REG_SZ) {
            // Registry text need not end in a null, so one is added. At most 255 bytes are read,
            // which is 127 whole characters, leaving the last of the 128 places for it; a longer
            // value fails the query and the next name is tried.
            size_t length = std::min<size_t>(size / sizeof(char16_t), std::size(buffer) - 1);
            buffer[length] = 0;
            name = CString(buffer);
            found = TRUE;
            break;
        }
    }
    RegCloseKey(key);
    return found;
}

BOOL CSModule::onInitInstance()
{
    return TRUE;
}

void CSModule::addDLL(CSDLL* library)
{
    (void)m_libraries.add(library);
}

void CSModule::removeDLL(CSDLL* library)
{
    // A library that is not listed is ignored, which lets ExitInstance call this again after
    // unload has done the same.
    int32_t index = m_libraries.find(library);
    if (index >= 0)
        m_libraries.removeAt(index);
}

BOOL CSModule::pumpMessage()
{
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT, so FALSE tells the caller that the loop should end.
    if (!GetMessageW(&msg, nullptr, 0, 0))
        return FALSE;
    // The kick-idle message only wakes the loop; it has no receiver.
    if (msg.message != WM_KICKIDLE && !PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return TRUE;
}

bool CSModule::isMessageWaiting()
{
    MSG msg;
    // PM_NOREMOVE leaves the message in the queue for pumpMessage to fetch.
    return PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

void CSModule::idleWhileNoMessage()
{
    // OnIdle receives 0, 1, 2 and so on until it returns zero for no more work. The queue is
    // tested before each call, so a message waits for one idle step at most.
    LONG count = 0;
    while (!isMessageWaiting() && OnIdle(count++)) {
    }
}

int CSModule::idleThenPumpAll()
{
    idleWhileNoMessage();
    while (isMessageWaiting())
        pumpMessage();
    return 0;
}

// Takes one message, or idles when there is none. The result says whether another message is
// waiting now, not whether anything was done.
BOOL CSModule::pumpOrIdle()
{
    if (isMessageWaiting())
        pumpMessage();
    else
        idleWhileNoMessage();
    return isMessageWaiting();
}

void CSModule::idleUntilDone()
{
    // Unlike idleWhileNoMessage, this loop does not look at the queue, so a waiting message does
    // not cut it short.
    LONG count = 0;
    while (OnIdle(count++)) {
    }
}
