#pragma once
// Threads, thread-local slots and critical sections.
#include "platform/base/WinTypes.h"

#include <mutex>

constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFF;

DWORD GetCurrentThreadId();

// Thread-local slots: every thread sees its own value, null at first.
DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
void* TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, void* value);

// A lock that its owning thread may enter again.
struct CRITICAL_SECTION {
    std::recursive_mutex mutex;
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

void Sleep(DWORD milliseconds);
