#include "foundation/CSModule.h"

#include "foundation/CSDLL.h"
#include "platform/base/HResult.h"
#include "platform/kernel/Threads.h"
#include "platform/nls/Locale.h"

#include <atomic>
#include <new>

namespace {
std::atomic<CSModule*> theModule{nullptr};
}

CS_THREAD_STATE::CS_THREAD_STATE(DWORD threadId) : m_threadId(threadId), m_locale(GetUserDefaultLCID()) {}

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
    if (InterlockedDecrement(&m_useCount) <= 0)
        delete this;
}

IMPLEMENT_DYNAMIC(CSModule, CWinApp)

CSModule::CSModule(const char16_t* helpKey) : m_helpKey(helpKey)
{
    theModule.store(this);
}

CSModule::~CSModule()
{
    if (m_threadSlot != TLS_OUT_OF_INDEXES) {
        detachThread();
        TlsFree(m_threadSlot);
        m_threadSlot = TLS_OUT_OF_INDEXES;
    }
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

HRESULT CSModule::GetTypeLib(LCID, void** typeLib) const
{
    if (typeLib)
        *typeLib = nullptr;
    return TYPE_E_CANTLOADLIBRARY; // type information always comes from the cache
}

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
    int32_t index = m_libraries.find(library);
    if (index >= 0)
        m_libraries.removeAt(index);
}
