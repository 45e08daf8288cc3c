#pragma once
// Type libraries as files and as registry entries. A module's type library
// is the table it carries (see TypeLibrary.h): loading the library "of a
// file" finds the table of the module at that path, registering writes
// HKEY_CLASSES_ROOT\TypeLib\{libid}\<version> with its path, and its
// interfaces under HKEY_CLASSES_ROOT\Interface.
#include "platform/com/TypeInfo.h"

// The marshaller class under which automation interfaces are registered.
constexpr CLSID CLSID_PSOAInterface = {0x00020424, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr HRESULT TYPE_E_REGISTRYACCESS = MakeHResult(0x8002801Cu);

// The exported function through which a module hands out its table.
constexpr const char* TypeLibraryTableSymbol = "LumoraTypeLibraryTable";

// The type library of the module file at `path`: the table that module
// registered, when it is the module calling (or a module already holding
// its table in this process's list), else the table its exported
// LumoraTypeLibraryTable answers (the module stays loaded for the life of
// the process). TYPE_E_CANTLOADLIBRARY when there is neither.
HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** typeLib);

// Writes the library's registry entries: TypeLib\{libid}\<major.minor>
// (version numbers in hexadecimal, as readers of the key expect) = its name,
// \<lcid>\win32 = `fullPath`, \FLAGS = its flags in decimal, \HELPDIR =
// `helpDir` (empty when null); and for every interface and dispatch
// interface Interface\{iid} = its name with ProxyStubClsid32 and
// TypeLib (its libid, value "Version").
HRESULT RegisterTypeLib(ITypeLib* typeLib, LPCOLESTR fullPath, LPCOLESTR helpDir);

// Removes what RegisterTypeLib wrote for that library, version, locale and
// system kind: the interfaces registered for it, then the version's key
// (and the library's key once no version remains).
// TYPE_E_REGISTRYACCESS when it is not registered.
HRESULT UnRegisterTypeLib(REFGUID libid, WORD majorVersion, WORD minorVersion, LCID locale, SYSKIND system);
