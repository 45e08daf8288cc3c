#pragma once
// Resources other than strings (bitmaps, raw data) of a module, found by
// type and by name or integer id as on the platform. A module's image
// registers the resources it carries; the data stays the registrar's copy
// for the life of the process.
#include "platform/base/WinTypes.h"

#include <cstdint>

// An integer resource name or type travels in the pointer's low 16 bits.
inline LPCWSTR MAKEINTRESOURCEW(WORD id)
{
    return reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCWSTR name)
{
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}

inline LPCWSTR const RT_BITMAP = MAKEINTRESOURCEW(2);
inline LPCWSTR const RT_DIALOG = MAKEINTRESOURCEW(5);
inline LPCWSTR const RT_RCDATA = MAKEINTRESOURCEW(10);

struct HRSRC__;
using HRSRC = HRSRC__*;
// What LoadResource gives: the resource's bytes themselves, which
// LockResource hands back. Not a global memory block.
using HGLOBAL_RESOURCE = const void*;

// Adds (or replaces) a resource of module; the bytes are copied. String
// names and types compare with ASCII letters in either case. False for a
// null module, type or name.
bool RegisterBinaryResource(HMODULE module, LPCWSTR type, LPCWSTR name, const void* data, DWORD size);
// Forgets every resource of module registered so far.
void UnregisterBinaryResources(HMODULE module);
// `registrar` registers resources of module when they are first needed: as
// the module's first resource is looked up or registered, before either, on
// whichever thread comes first (the others wait for it). A start that looks
// none up copies none. Unregistering the module drops it unrun.
void RegisterBinaryResourcesOnFirstUse(HMODULE module, void (*registrar)(HMODULE));

// Null (GetLastError ERROR_RESOURCE_NAME_NOT_FOUND) when module has no such
// resource.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL_RESOURCE LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL_RESOURCE data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
