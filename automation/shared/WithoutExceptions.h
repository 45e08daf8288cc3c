#pragma once
// Memory that runs out inside an automation member is E_OUTOFMEMORY, never
// an exception out of a COM method.
#include "platform/base/HResult.h"

#include <new>

// What `call()` answers, or E_OUTOFMEMORY when it runs out of memory.
template <class Call> HRESULT WithoutExceptions(Call&& call)
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
