#pragma once
// New GUIDs: random ones (version 4, RFC 4122 variant).
#include "platform/base/Guid.h"
#include "platform/com/IUnknown.h"

// E_INVALIDARG for a null `guid`; E_FAIL when the system gives no random
// bytes.
HRESULT CoCreateGuid(GUID* guid);
