/*
 * Keeps two process-wide handles in atomics, so threads may read and set them without a lock;
 * string lookups try the resource handle and then the instance handle.
 */
#include "platform/mfc/core/AfxState.h"

#include "platform/kernel/Module.h"

#include <atomic>

namespace {
std::atomic<HINSTANCE> instanceHandle{nullptr};
std::atomic<HINSTANCE> resourceHandle{nullptr};
} // namespace

HINSTANCE AfxGetInstanceHandle() { return instanceHandle.load(); }
void AfxSetInstanceHandle(HINSTANCE instance) { instanceHandle.store(instance); }

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE resources = resourceHandle.load();
    // With no resource handle set, or after it is set back to null, the instance handle stands in.
    return resources ? resources : instanceHandle.load();
}

void AfxSetResourceHandle(HINSTANCE resources) { resourceHandle.store(resources); }

const char16_t* AfxFindStringResource(UINT id)
{
    if (const char16_t* text = FindStringResource(resourceHandle.load(), id))
        return text;
    return FindStringResource(instanceHandle.load(), id);
}
