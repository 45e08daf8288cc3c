#pragma once
// The registry entries of a creatable automation object under
// HKEY_CLASSES_ROOT: its class id key with the in-process server and
// threading model, its version-independent and versioned ProgIDs and its
// type library. Every value is a REG_SZ; the functions answer only whether
// they succeeded.
#include "platform/base/Guid.h"
#include "platform/mfc/core/CString.h"
#include "platform/registry/Registry.h"

// "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", upper case.
CString GuidText(const GUID& guid);

// Writes, in order: the class key (RegisterClassKey); ProgID = prefix.name
// with its CLSID and CurVer subkeys; the versioned ProgID prefix.name.version
// with its CLSID subkey; the class key's VersionIndependentProgID, ProgID
// and TypeLib subkeys. Stops at the first failure with false.
bool RegisterAutomationObject(const char16_t* prefix, const char16_t* objectName, const char16_t* version,
    const GUID& typeLibId, const CLSID& classId);

// Removes the class's registration first, then writes CLSID\{class id}
// ("name Object") and its InprocServer32 subkey: the module's path and
// ThreadingModel "Apartment".
bool RegisterClassKey(const char16_t* objectName, const CLSID& classId);

// Deletes CLSID\{class id}, or only its InprocServer32 tree when a 16-bit
// server ("InprocServer") is registered under the same id; `wholeKeyRemoved`
// tells which. Returns whether the deletion succeeded.
bool UnregisterClassKey(const CLSID& classId, bool& wholeKeyRemoved);

// UnregisterClassKey; when the whole class key went, the trees of the ProgID
// and then of the versioned ProgID are deleted too (true only when both
// were). False when the class key could not be removed; true, ProgIDs kept,
// when only the 32-bit server went.
bool UnregisterAutomationObject(const char16_t* prefix, const char16_t* objectName, const char16_t* version,
    const CLSID& classId);

// Deletes `subKey` of `key` with everything below it; false when it cannot
// be opened or a part of it cannot be deleted.
bool DeleteRegistryTree(HKEY key, const char16_t* subKey);
