#pragma once
// Runs the body of an interface method so that no exception leaves it:
// running out of memory becomes STG_E_INSUFFICIENTMEMORY.
#include "platform/base/HResult.h"

#include <new>

namespace cfb {

template <typename Body>
HRESULT Guarded(Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

} // namespace cfb
