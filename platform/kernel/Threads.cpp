/*
 * Maps thread calls onto the kernel, pthreads and the C++ library: a slot's index is its pthread
 * key, and a critical section locks the recursive mutex inside its struct.
 */
#include "platform/kernel/Threads.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(syscall(SYS_gettid));
}

DWORD TlsAlloc()
{
    pthread_key_t key;
    // Without a destructor, whatever a slot still points to when its thread exits is not freed.
    if (pthread_key_create(&key, nullptr) != 0)
        return TLS_OUT_OF_INDEXES;
    return static_cast<DWORD>(key);
}

BOOL TlsFree(DWORD index)
{
    return pthread_key_delete(static_cast<pthread_key_t>(index)) == 0;
}

void* TlsGetValue(DWORD index)
{
    return pthread_getspecific(static_cast<pthread_key_t>(index));
}

BOOL TlsSetValue(DWORD index, void* value)
{
    return pthread_setspecific(static_cast<pthread_key_t>(index), value) == 0;
}

// Nothing to do here: the mutex is constructed and destroyed with its struct.
void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}

void EnterCriticalSection(CRITICAL_SECTION* section)
{
    section->mutex.lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section)
{
    section->mutex.unlock();
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
